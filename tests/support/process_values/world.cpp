// The strategy side's process-wide values.
#include "support/process_reset.h"
#include "world/strategy_mode.h"

namespace {

void ResetWorldValues() {
    MessageLines.Clear();
}

[[maybe_unused]] const bool added = support::AddProcessReset(ResetWorldValues);

} // namespace
