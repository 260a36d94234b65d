// The adventure side's process-wide values and the hook the layers above install.
#include "scenario/adv_mode.h"
#include "scenario/adventure_values.h"
#include "support/process_reset.h"

namespace {

void ResetScenarioValues() {
    CtrlSkip = 0;
    ClickCount = 0;
    SceneAlreadyRead = 0;
    TAdvMode::CreateConfigMode = nullptr;
}

[[maybe_unused]] const bool added = support::AddProcessReset(ResetScenarioValues);

} // namespace
