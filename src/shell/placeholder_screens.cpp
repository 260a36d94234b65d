#include "shell/placeholder_screens.h"

#include "shell/main_form.h"

namespace {
// The state protocol every screen follows: 1 builds, 99 frees on the next Tick.
bool FreeIfClosing(TMode& mode) {
    if (mode.State != 99) return false;
    mode.Free();
    return true;
}
} // namespace

TTitleMode::TTitleMode(TMode* Owner) : TMode(Owner) {
    ModeName = "TitleMode";
    State = 1;
}

void TTitleMode::Tick(TObject* /*Sender*/, int32_t /*Lag*/) {
    if (FreeIfClosing(*this)) return;
    if (State == 1) State = 2; // nothing to build yet; wait
}

TWaitingMode::TWaitingMode(TMode* Owner, std::string name) : TMode(Owner) {
    ModeName = std::move(name);
    State = 1;
}

void TWaitingMode::Tick(TObject* /*Sender*/, int32_t /*Lag*/) {
    if (FreeIfClosing(*this)) return;
    if (State == 1) State = 2;
}

TWaitingStrategyMode::TWaitingStrategyMode(TMode* Owner) : TStrategyMode(Owner) {
    ModeName = "SlgMode";
    State = 1;
}

TWaitingStrategyMode::~TWaitingStrategyMode() {
    if (MainForm && MainForm->SLGMode == this) MainForm->SLGMode = nullptr;
    if (RootMode && RootMode != this) RootMode->Result = ResultGameEnded;
    if (ParentMode) ParentMode->Result = ResultGameEnded;
}

void TWaitingStrategyMode::Tick(TObject* /*Sender*/, int32_t /*Lag*/) {
    if (FreeIfClosing(*this)) return;
    if (State == 1) State = 2;
}

TRootScreens DefaultRootScreens() {
    TRootScreens screens;
    screens.Title = [](TMode* owner) -> TMode* { return new TTitleMode(owner); };
    screens.Selection = [](TMode* owner) -> TMode* {
        return new TWaitingMode(owner, "SelHeadTutor");
    };
    screens.Strategy = [](TMode* owner) -> TStrategyMode* {
        return new TWaitingStrategyMode(owner);
    };
    return screens;
}
