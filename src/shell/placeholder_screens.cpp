#include "shell/placeholder_screens.h"

#include "shell/main_form.h"

#include "engine/sprite.h"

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
    if (State != 1) return;
    // The title picture and its five menu buttons (normal, hover, pressed, disabled cells);
    // the buttons do nothing yet.
    AddSprite(new TModeSprite, AddImage("title.jpg", 0, 0), 0, 0, 0, 255, false, true);
    const int32_t cells = AddImage("ttlbtn.png", 4, 5);
    for (int32_t i = 0; i < 5; ++i) {
        auto* button = static_cast<TButtonSprite*>(
            AddSprite(new TButtonSprite, cells + 4 * i, 320, 300 + 50 * i, 10, 255, false, true));
        button->NormalImage = &Images.Items(cells + 4 * i);
        button->HoverImage = &Images.Items(cells + 4 * i + 1);
        button->OnImage = &Images.Items(cells + 4 * i + 2);
        button->DisabledImage = &Images.Items(cells + 4 * i + 3);
        button->HoverEffect = 1;
    }
    State = 2;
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
