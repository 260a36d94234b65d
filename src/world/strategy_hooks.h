#pragma once
// What the strategy mode calls on the parts of the game that sit above the world: the strategy
// screen, the dialogs, the adventure mode, the combat driver, the computer players, the save
// reader and the main window's message queue. Each is a plain function slot; an empty slot does
// nothing, and DefaultStrategyHooks fills the slots whose screens do not exist yet so that the
// game still runs on (a dialog answers at once, a script event returns at once).
#include <cstdint>
#include <functional>
#include <string>

class TArea;
class TButai;
class TSLGMode;

struct TSLGHooks {
    // Strategy screen.
    std::function<void()> BuildScreen;
    std::function<void()> PlaceMap;
    std::function<void()> RecolourMap;
    std::function<void()> DrawBottomBar;
    std::function<void()> DrawChart;
    std::function<void()> CloseChart;
    std::function<bool()> ChartOpen;
    // Map offset after centring on a point; the screen clamps it to its map picture.
    std::function<void(int32_t anchorX, int32_t anchorY)> CentreMap;
    // Phase 2 or 4: the phase's button and panel pictures; 0: the pictures stay.
    std::function<void(int32_t phase)> SetPhasePictures;
    // The phase, menu and two chart buttons; disabling also hides the unit list's scroll buttons.
    std::function<void(bool enabled)> SetButtonsEnabled;
    std::function<void(TArea* area, int32_t slot, int32_t flag)> ShowSelection;
    std::function<void(TArea* area, int32_t slot)> DisplayInstDetail;
    std::function<void()> DisplayButaiDetail;
    std::function<void()> HideUnitTools;

    // Dialogs over the strategy mode (the mode sets its ModeState -1 after each).
    // A message box of the given result class and sub-code showing MessageLines.
    std::function<void(int32_t resultClass, int32_t subCode, bool paged)> OpenMessageDialog;
    // The turn report (closes with 0x10000 + 0x1000).
    std::function<void()> ShowInfoDialog;
    // The in-game menu's items 1 save, 2 load, 3 settings.
    std::function<void(int32_t item)> OpenMenuItem;
    // The question dialog's answers.
    std::function<void()> ConfirmYes;
    std::function<void()> ConfirmNo;

    // Adventure mode: created once (it then runs the opening event), handed every script event.
    std::function<void()> CreateAdventure;
    std::function<void()> ActivateAdventure;
    std::function<void()> DeactivateAdventure;
    std::function<void()> ReloadScript;

    // The combat driver's step (the handler of 0x40B calls it too).
    std::function<void()> CombatStep;
    // Computer players.
    std::function<void()> EconomyAI;
    std::function<void()> MilitaryAI;
    // The air defence a unit meets along its route (the computer's military planning); none
    // without it, so that every bombing group flies.
    std::function<int32_t(const TButai* unit)> RouteAirDefence;

    // Reads a save file over the freshly built world; false when it could not be read.
    std::function<bool(const std::string& fileName)> ReadSaveFile;

    // Posts 0x40A or 0x40B to the main window.
    std::function<void(uint32_t message)> Post;
    std::function<void(int32_t number)> PlayBGM;
};

// Hooks for a mode running inside the program: messages to the main window, music through the
// main form, and dialogs and script events that answer at once until their screens exist.
TSLGHooks DefaultStrategyHooks(TSLGMode& mode);
// Gives the computer players their economy and military steps and the route air defence.
void SetComputerPlayerHooks(TSLGMode& mode, TSLGHooks& hooks);
