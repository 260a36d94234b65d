/*
 * Keeps the list of resets in a function-local static, so files registering during static
 * initialisation find it built whatever their order.
 */
#include "support/process_reset.h"

#include <vector>

namespace support {

namespace {

std::vector<ProcessReset>& Resets() {
    static std::vector<ProcessReset> resets;
    return resets;
}

} // namespace

bool AddProcessReset(ProcessReset reset) {
    Resets().push_back(reset);
    return true;
}

void ResetProcessValues() {
    for (ProcessReset reset : Resets())
        reset();
}

} // namespace support
