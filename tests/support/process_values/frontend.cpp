// The front end's process-wide values.
#include "frontend/front_end_children.h"
#include "support/process_reset.h"

namespace {

void ResetFrontEndValues() {
    SaveScreenIsSave = 0;
}

[[maybe_unused]] const bool added = support::AddProcessReset(ResetFrontEndValues);

} // namespace
