/*
 * Holds a strategy mode that only waits: its first Tick moves state 1 to 2, where it stays until
 * state 99 makes the next Tick free it, and its destructor then reports the game as ended.
 */
#include "shell/placeholder_screens.h"

#include "shell/main_form.h"

#include "frontend/sel_head_tutor_mode.h"
#include "frontend/title_mode.h"
#include "shell/strategy_parts.h"
#include "world/strategy_mode.h"

namespace {
// The state protocol every screen follows: 1 builds, 99 frees on the next Tick.
bool FreeIfClosing(TMode& mode) {
    if (mode.State != 99) return false;
    mode.Free();
    return true;
}
} // namespace

TWaitingStrategyMode::TWaitingStrategyMode(TMode* Owner) : TStrategyMode(Owner) {
    ModeName = "SlgMode";
    State = 1;
}

TWaitingStrategyMode::~TWaitingStrategyMode() {
    // In its waiting state RootFlowStep answers this result by going back to the title.
    if (RootMode && RootMode != this) RootMode->Result = ResultGameEnded;
    if (ParentMode) ParentMode->Result = ResultGameEnded;
}

void TWaitingStrategyMode::Tick(TObject* /*Sender*/, int32_t /*Lag*/) {
    // Nothing may touch the mode once it has been freed, hence the immediate return.
    if (FreeIfClosing(*this)) return;
    if (State == 1) State = 2;
}

TRootScreens DefaultRootScreens() {
    TRootScreens screens;
    screens.Title = [](TMode* owner) -> TMode* { return new TTitleMode(owner); };
    screens.Selection = [](TMode* owner) -> TMode* { return new TSelHeadTutorMode(owner); };
    screens.Strategy = [](TMode* owner) -> TStrategyMode* { return NewStrategyMode(owner); };
    return screens;
}
