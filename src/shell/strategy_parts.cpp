#include "shell/strategy_parts.h"

#include "strategy_ui/dialogs/war_dialogs.h"
#include "world/strategy_mode.h"

TSLGMode* NewStrategyMode(TMode* owner) {
    auto* mode = new TSLGMode(owner);
    // Each library above the world installs its part here with one call (SetScreen, SetDialogs,
    // SetServices); until then the mode's null parts carry the game on.
    InstallWarDialogs(*mode);
    return mode;
}
