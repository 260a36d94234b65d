/*
 * Opens its screens as overlay children of the strategy mode. Saving and loading share one opener
 * and differ in the flag passed and in the hook that runs before saving.
 */
#include "frontend/strategy_menu_dialogs.h"

#include "frontend/config_mode.h"
#include "frontend/front_end_children.h"
#include "frontend/game_menu_mode.h"
#include "frontend/save_load_mode.h"
#include "world/strategy_mode.h"

TStrategyMenuDialogs::TStrategyMenuDialogs(TSLGMode& mode, std::unique_ptr<TSLGDialogs> war)
    : mode_(mode), war_(std::move(war)) {
    if (!war_) war_ = std::make_unique<TNullSLGDialogs>(mode);
}

void TStrategyMenuDialogs::OpenGameMenu() {
    mode_.OverlayChild(new TGameMenuMode(&mode_));
}

void TStrategyMenuDialogs::OpenSaveLoad(bool save) {
    SaveScreenIsSave = save ? 1 : 0;
    auto* screen = new TSaveLoadMode(&mode_, save);
    // The world is set before the screen is overlaid, so it is in place by the time the screen
    // runs.
    screen->Game = &mode_.World();
    mode_.OverlayChild(screen);
}

void TStrategyMenuDialogs::OpenSave() {
    if (BeforeSave) BeforeSave();
    OpenSaveLoad(true);
}

void TStrategyMenuDialogs::OpenLoad() {
    OpenSaveLoad(false);
}

void TStrategyMenuDialogs::OpenConfig() {
    SaveScreenIsSave = 0;
    mode_.OverlayChild(new TConfigMode(&mode_));
}
