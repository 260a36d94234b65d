#include "shell/strategy_parts.h"

#include "frontend/saved_game_services.h"
#include "frontend/strategy_menu_dialogs.h"
#include "scenario/adventure_services.h"
#include "strategy_ui/combat/combat_driver.h"
#include "strategy_ui/screen/strategy_screen.h"
#include "strategy_ui/war_dialogs.h"
#include "world/strategy_mode.h"

TSLGMode* NewStrategyMode(TMode* owner) {
    auto* mode = new TSLGMode(owner);
    // Each library above the world installs its part here (SetScreen, SetDialogs, SetServices).
    // The front end's screens (menu, save, load, settings) sit over the war's dialogs.
    auto screen = std::make_unique<TStrategyScreen>(*mode);
    auto dialogs =
        std::make_unique<TStrategyMenuDialogs>(*mode, std::make_unique<TWarDialogs>(*mode));
    dialogs->BeforeSave = [view = screen.get()] { view->DrawMapThumbnail(); };
    mode->SetScreen(std::move(screen));
    mode->SetDialogs(std::move(dialogs));
    // The story's hand-over, with the front end's save reader over it.
    mode->SetServices(
        std::make_unique<TSavedGameServices>(*mode, std::make_unique<TAdventureServices>(*mode)));
    InstallCombatDriver(*mode);
    return mode;
}
