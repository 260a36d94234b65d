// The battle rules' camp-against-camp table, which tests may change.
#include "strategy_ui/combat/combat_resolution.h"
#include "support/process_reset.h"

namespace {

[[maybe_unused]] const bool added = support::AddProcessReset(ResetCampAisyo);

} // namespace
