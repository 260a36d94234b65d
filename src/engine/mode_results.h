#pragma once
// Every code a mode leaves in its parent's Result, with the states that read them: the root
// flow's states and the combat driver's steps (TSLGMode::ChildMode). A dialog's code is its class
// (bits 16-23) + a sub-code chosen by its opener (bits 8-15) + the answer (bits 0-7).
#include <cstdint>

// ---- Class 0: whole screens
// Into the root mode, from the title and the strategy game's end.
inline constexpr int32_t ResultNewGame = 0;
inline constexpr int32_t ResultLoadGame = 1;
inline constexpr int32_t ResultQuit = 4;
inline constexpr int32_t ResultGameEnded = 10;
// From the save/load screen, the gallery and the settings screen.
inline constexpr int32_t ResultLoadChosen = 20;
inline constexpr int32_t ResultClosed = 21;
// The weapon offer's close, whatever the player bought.
inline constexpr int32_t ResultLicenseClosed = 1;

// ---- Classes of the strategy mode's children
inline constexpr int32_t ResultInfoDlg = 0x10000;
inline constexpr int32_t ResultConfirmOk = 0x20000;
inline constexpr int32_t ResultConfirmYesNo = 0x30000;
inline constexpr int32_t ResultCombat = 0x40000;
inline constexpr int32_t ResultBuild = 0x50000;
inline constexpr int32_t ResultProduct = 0x60000;
inline constexpr int32_t ResultDevelop = 0x70000;
inline constexpr int32_t ResultCustom = 0x90000;
inline constexpr int32_t ResultSelectButai = 0x100000;
inline constexpr int32_t ResultCarrier = 0x110000;
// The adventure mode's hand-back (also to the title and the gallery).
inline constexpr int32_t ResultAdvReturn = 0x400000;
// The in-game menu: the class + the item.
inline constexpr int32_t ResultMenu = 0x800000;

// The three parts of a code.
namespace result_part {
inline constexpr int32_t kClass = 0xFF0000;
inline constexpr int32_t kSubCode = 0xFF00;
inline constexpr int32_t kAnswer = 0xFF;
} // namespace result_part

// Items of the in-game menu (the answers of ResultMenu).
namespace menu_item {
inline constexpr int32_t kSave = 1;
inline constexpr int32_t kLoad = 2;
inline constexpr int32_t kConfig = 3;
inline constexpr int32_t kResume = 4;
inline constexpr int32_t kLeave = 5;
} // namespace menu_item
inline constexpr int32_t ResultMenuSave = ResultMenu + menu_item::kSave;
inline constexpr int32_t ResultMenuLoad = ResultMenu + menu_item::kLoad;
inline constexpr int32_t ResultMenuConfig = ResultMenu + menu_item::kConfig;
inline constexpr int32_t ResultMenuResume = ResultMenu + menu_item::kResume;
inline constexpr int32_t ResultMenuLeave = ResultMenu + menu_item::kLeave;

// Answers of the question box (ResultConfirmYesNo); OK answers 0.
namespace confirm_answer {
inline constexpr int32_t kYes = 1;
inline constexpr int32_t kNo = 2;
} // namespace confirm_answer

// Sub-codes of the message boxes (ResultConfirmOk) and the turn report (ResultInfoDlg).
namespace message_box {
inline constexpr int32_t kFactionEnd = 0x100;     // surrender lines after the move phase
inline constexpr int32_t kReport = 0x1000;        // turn report; game-over notice
inline constexpr int32_t kPlayerDefends = 0x1100; // battle notices of the combat driver
inline constexpr int32_t kPlayerAttacks = 0x1200;
inline constexpr int32_t kBattleInPlayerArea = 0x1300;
inline constexpr int32_t kOperationCancelled = 0x1400;
inline constexpr int32_t kQueuedLines = 0x2100; // lines queued by the info phase
inline constexpr int32_t kSystemLines = 0xFF00; // the script's system messages
} // namespace message_box

// The values of TSLGMode::ChildMode: the combat driver's steps, one battle at a time.
namespace child_mode {
inline constexpr int32_t kSetUp = 0;           // the next battle from the queue; event 14
inline constexpr int32_t kEncounter = 4;       // defenders found, the kind of battle chosen
inline constexpr int32_t kPlayerPart = 11;     // force selection, or missiles aimed
inline constexpr int32_t kAnimatedBattle = 14; // the battle with the player
inline constexpr int32_t kQuickBattle = 21;    // computer factions among themselves
inline constexpr int32_t kNoBattle = 22;
inline constexpr int32_t kAfterBattle = 33; // after event 13: moves, queue clean-up
inline constexpr int32_t kNotice = 35;      // the pending battle notice
inline constexpr int32_t kBattleEnded = 36; // event 13
inline constexpr int32_t kGameLoaded = 99;  // a save loaded over the running game
} // namespace child_mode

// The root mode's states (its Result is read in kWaitChild).
namespace root_state {
inline constexpr int32_t kWaitChild = -1;
inline constexpr int32_t kStartUp = 1;
inline constexpr int32_t kTitle = 3;
inline constexpr int32_t kSelection = 4;
inline constexpr int32_t kLoadGame = 5;
inline constexpr int32_t kQuit = 8;
inline constexpr int32_t kSelectionClosed = 9;
inline constexpr int32_t kScreenOpen = 99;
} // namespace root_state
