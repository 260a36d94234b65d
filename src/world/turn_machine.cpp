// The turn and phase machine: one step per posted 0x40A, the hand-over to the script, the
// end-of-turn test and the reactions to the results of child modes.
#include "engine/app_state.h"
#include "engine/debug_log.h"
#include "engine/records.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "world/order_states.h"
#include "world/strategy_mode.h"

using platform::operator""_sj;

namespace {
// Areas that the allies must hold for the all-areas victory, fixed by the map.
constexpr int32_t kVictoryAreas = 78;
constexpr int32_t kLastTurn = 9999;

void Unmark(TButai* u) {
    u->Marked = 0;
}

std::string TurnLine(const char* phaseName) {
    return "Turn ***" + std::to_string(GameProgress.Turn()) + "*** " + phaseName;
}
} // namespace

// Gives the straight-line successor of a phase. The round is not closed here: kTurnEnd has no
// entry and comes back unchanged, because it is set directly once the lines of the faction end are
// dealt with, and StepTurnEnd itself sets kTurnStart.
int32_t NextPhase(int32_t p) {
    switch (p) {
    case phase::kTurnStart:
        return phase::kInfo;
    case phase::kInfo:
        return phase::kBeforePrepare;
    case phase::kBeforePrepare:
        return phase::kPrepare;
    case phase::kPrepare:
        return phase::kEconomy;
    case phase::kEconomy:
        return phase::kBeforeCommand;
    case phase::kBeforeCommand:
        return phase::kCommand;
    case phase::kCommand:
        return phase::kMilitary;
    case phase::kMilitary:
        return phase::kBeforeFaction;
    case phase::kBeforeFaction:
        return phase::kFaction;
    case phase::kFaction:
        return phase::kNoStep;
    default:
        return p;
    }
}

// Changes Phase only. The caller has to post WM_SLGCOMMAND as well to have the new phase run.
void TSLGMode::AdvancePhaseState() {
    Phase = NextPhase(Phase);
}

// Runs the current phase once. A phase ends its step by raising EventPending for the script, by
// advancing and posting the next step itself, or by just returning to wait for the player or a
// dialog. After a script event the advance is left to ReactToAdventureReturn.
void TSLGMode::StepPhase() {
    const WorldTables& t = World().Tables();
    // Camps with Status 6 are left out. The count is taken before the phase does its work, so a
    // status changed by the phase shows up only at the next step.
    int32_t active = 0;
    for (int32_t c = 0; c <= t.CampCount - 3; ++c)
        if (t.CampRows[static_cast<std::size_t>(c)].Status != 6) ++active;
    GameProgress.ActiveCamps() = active;

    switch (Phase) {
    // Only prepares the script's event. Phase stays at kBeforePrepare while the script runs, and
    // its return, unless the script holds the phase, advances to kPrepare, where the player acts.
    // The command phase has the same pair.
    case phase::kBeforePrepare:
        GameProgress.EventCode() = event_code::kPrepare;
        EventPending = 1;
        break;
    case phase::kBeforeCommand:
        GameProgress.EventCode() = event_code::kCommand;
        EventPending = 1;
        break;
    case phase::kBeforeFaction:
        GameProgress.EventCode() = event_code::kFaction;
        EventPending = 1;
        break;
    case phase::kTurnStart:
        StepTurnStart();
        break;
    case phase::kPrepare:
        StepPlayerPhase(phase::kPrepare);
        break;
    case phase::kCommand:
        StepPlayerPhase(phase::kCommand);
        break;
    case phase::kFaction:
        screen_->SetButtonsEnabled(false);
        screen_->PlaceMap();
        screen_->RecolourMap();
        platform::Log(TurnLine("Faction Phase"));
        FactionPhase2();
        break;
    case phase::kMove:
        platform::Log(TurnLine("Move Phase"));
        MovePhase();
        // The areas are counted after the moves, and the reason found is stored before the script
        // starts. It is acted on only later, in StepTurnEnd.
        CheckGameOver();
        GameProgress.EventCode() = event_code::kFactionEnd;
        EventPending = 1;
        platform::Log(TurnLine("FactionEnd Phase"));
        break;
    case phase::kTurnEnd:
        StepTurnEnd();
        break;
    case phase::kInfo:
        screen_->RecolourMap();
        InfoPhase();
        break;
    // Needs no input, so it advances and posts within the same step: from here the machine goes on
    // to kBeforeCommand.
    case phase::kEconomy:
        services_->EconomyAI();
        AdvancePhaseState();
        Post(WM_SLGCOMMAND);
        break;
    case phase::kMilitary:
        services_->MilitaryAI();
        AdvancePhaseState();
        Post(WM_SLGCOMMAND);
        break;
    default:
        break;
    }
    // Tested after the switch, so the script starts only when the phase has finished its work and
    // set its event code.
    if (EventPending) HandOverToScript();
}

// The waiting state is set and the flag cleared before the start, so a later step does not start
// the same event a second time.
void TSLGMode::HandOverToScript() {
    ModeState = mode_state::kWaitChild;
    EventPending = 0;
    // The adventure side captures the strategy screen it starts over.
    services_->ActivateAdventure();
}

// Opens a turn: raises the turn number, drops the orders of the last turn and copies the blocs of
// camps and areas into GameProgress. The copies hold the state at this moment; a Doumei changed
// later in the turn reaches them at the next turn start.
void TSLGMode::StepTurnStart() {
    if (!GameEnded) PlayBGM(2);
    GameProgress.EventCode() = event_code::kTurnStart;
    // The addition wraps instead of overflowing, which would be undefined for a signed number.
    GameProgress.Turn() = platform::WrapAdd(GameProgress.Turn(), 1);
    EventPending = 1;
    for (TButai* u : World().ButaiList.Items()) {
        u->Rec.Target = -1;
        Unmark(u);
        // Orders last one turn: an ordered unit falls back to standby, one ordered while carried
        // falls back to carried.
        if (u->Rec.State == order_state::kOrdered) u->Rec.State = order_state::kStandby;
        if (u->Rec.State == order_state::kOrderedCarried) u->Rec.State = order_state::kCarried;
    }
    const WorldTables& t = World().Tables();
    // Bounded twice, because the table's camp count and the number of slots in GameProgress are
    // independent.
    for (int32_t c = 3; c < t.CampCount && c < GameProgressRecord::kCampSlots; ++c)
        GameProgress.CampBlocs(c) = t.CampRows[static_cast<std::size_t>(c)].Doumei;
    for (int32_t a = 0; a < t.AreaCount; ++a) {
        const TArea* area = World().AreaAt(a);
        // An area without an owner gets 0, so the bloc of a former owner does not linger.
        GameProgress.AreaBlocs(a) = area && area->Owner ? area->Owner->Row->Doumei : 0;
    }
    if (screen_->ChartOpen()) screen_->DrawChart();
    platform::Log(TurnLine("Info Phase"));
}

// Shows the selected installation again after the screen has changed; without a selected area, or
// with an empty slot selected, it does nothing.
void TSLGMode::ReSelect() {
    TSLGWorld& w = World();
    if (w.SelectedArea && w.SelectedInst && !w.SelectedInst->IsNone())
        screen_->ShowSelection(w.SelectedArea, w.SelectedInst->SlotNo, 0);
}

// Posts nothing and raises no event: the phase lasts until PhaseButtonClick hands over to the
// script.
void TSLGMode::StepPlayerPhase(int32_t which) {
    screen_->SetPhasePictures(which);
    screen_->SetButtonsEnabled(true);
    platform::Log(TurnLine(which == phase::kPrepare ? "Prepare Phase" : "Command Phase"));
    ReSelect();
}

void TSLGMode::StepTurnEnd() {
    screen_->PlaceMap();
    screen_->RecolourMap();
    // With a reason set, the report opens and the function returns before Phase is changed or a
    // step posted, so no new turn begins from here.
    if (GameProgress.GameOverReason() != game_over::kRunning) {
        MessageLines.Clear();
        switch (GameProgress.GameOverReason()) {
        case game_over::kAlliesHoldAll:
            MessageLines.Add("全域を勢力下に収めました。"_sj);
            break;
        case game_over::kTurnLimit:
            MessageLines.Add("ターンオーバーです。"_sj);
            break;
        case game_over::kNoAreaLeft:
            MessageLines.Add("全てのエリアを失いました。"_sj);
            break;
        case game_over::kGameClear:
            MessageLines.Add("ゲームクリアです。"_sj);
            break;
        default:
            break;
        }
        OpenMessageDialog(message_box::kReport, false);
        return;
    }
    GameProgress.EventCode() = event_code::kTurnEnd;
    // This closes the round: the posted step runs StepTurnStart, which raises the turn number.
    Phase = phase::kTurnStart;
    Post(WM_SLGCOMMAND);
}

// Recounts the areas of each camp and tests the ends of the game. The tests run in rising
// priority, as a later one overwrites an earlier one: holding everything beats having no area
// left, which beats the turn limit. If none applies, a reason set before stays.
void TSLGMode::CheckGameOver() {
    const TSLGWorld& w = World();
    const WorldTables& t = w.Tables();
    if (GameProgress.Turn() == kLastTurn) GameProgress.GameOverReason() = game_over::kTurnLimit;
    for (int32_t c = 0; c < GameProgressRecord::kCampSlots; ++c)
        GameProgress.AreaCountByCamp(c) = 0;
    int32_t allied = 0, neutral = 0;
    for (int32_t a = 0; a < t.AreaCount; ++a) {
        const TArea* area = w.AreaAt(a);
        // Unowned areas enter no count, so a single one of the areas needed is enough to keep the
        // all-areas victory away.
        if (!area || !area->Owner) continue;
        GameProgress.AreaCountByCamp(area->Owner->Index) += 1;
        // Bit 1 of the relation marks an ally of the player's camp; bit 8 of the owner's Fusen
        // makes its area count as neutral.
        if (w.GetRelation(area->Owner, PlayerCamp) & 1) ++allied;
        if (area->Owner->Row->Fusen & 8) ++neutral;
    }
    // Losing every area ends the game only for a human player; under AutoPlay, or without a player
    // camp, the game runs on.
    if (!AutoPlay && PlayerCamp && GameProgress.AreaCountByCamp(PlayerCamp->Index) == 0)
        GameProgress.GameOverReason() = game_over::kNoAreaLeft;
    // Neutral areas lower the number needed: with 6 of them, 72 allied areas give the victory.
    if (allied == kVictoryAreas - neutral)
        GameProgress.GameOverReason() = game_over::kAlliesHoldAll;
}

// Ends a player phase or a held one. The buttons are disabled first, so a second click cannot
// start the script again while it runs.
void TSLGMode::PhaseButtonClick() {
    screen_->SetButtonsEnabled(false);
    for (TButai* u : World().ButaiList.Items())
        Unmark(u);
    // Cleared before the script starts; otherwise its return would find the old hold and stop at
    // the same phase again. The script can still set a new one.
    GameProgress.HoldPhase() = 0;
    ModeState = mode_state::kWaitChild;
    // The event code stays: the script sees the end of the same phase.
    services_->ActivateAdventure();
}

// Takes the result a child left in Result, splits it into class, sub code and answer, and picks
// the reaction. The branches set ModeState themselves, since it decides whether the mode runs on,
// waits for another child, halts or leaves.
void TSLGMode::DispatchChildResult() {
    const int32_t result = Result;
    // -1 means that no result is waiting. It is tested before the split, because its bits are all
    // set and would fill each part.
    if (result == -1) return;
    const int32_t cls = result & result_part::kClass;
    const int32_t sub = result & result_part::kSubCode;
    const int32_t answer = result & result_part::kAnswer;
    // The result is taken: a dialog opened by a reaction leaves its own.
    Result = -1;
    TSLGWorld& w = World();
    if (cls == 0 && sub == 0 && answer == ResultLoadChosen) {
        if (!Restore(true)) {
            // A refused save leaves the running game as it was, not restoring anything.
            IsRestoring = 0;
            PlayBGM(2);
            ModeState = GameEnded ? mode_state::kHalted : mode_state::kRunning;
            return;
        }
        ModeState = mode_state::kRunning;
    } else if (cls == 0 && sub == 0 && answer == ResultClosed) {
        PlayBGM(2);
        ModeState = GameEnded ? mode_state::kHalted : mode_state::kRunning;
    } else if (cls == ResultInfoDlg && sub == message_box::kReport) {
        AfterReportClosed();
    } else if (cls == ResultConfirmOk) {
        switch (sub) {
        // ReactToAdventureReturn had already advanced the phase before it opened these lines, so
        // only the step is posted. Advancing here too would skip a phase.
        case message_box::kSystemLines:
            ModeState = mode_state::kRunning;
            Post(WM_SLGCOMMAND);
            break;
        // Here the advance is still due: AfterReportClosed returned before advancing when it
        // opened the queued lines.
        case message_box::kQueuedLines:
            ModeState = mode_state::kRunning;
            screen_->DrawBottomBar();
            AdvancePhaseState();
            Post(WM_SLGCOMMAND);
            break;
        // The notices from here to kOperationCancelled leave ModeState and Phase alone and go on
        // through WM_SLGCOMMAND2, as the battle results below do, instead of stepping the phase.
        case message_box::kPlayerDefends:
        case message_box::kPlayerAttacks:
        case message_box::kBattleInPlayerArea:
        case message_box::kOperationCancelled:
            Post(WM_SLGCOMMAND2);
            break;
        // Goes where ReactToFactionEnd goes by itself when it has no lines to show.
        case message_box::kFactionEnd:
            Phase = phase::kTurnEnd;
            Post(WM_SLGCOMMAND);
            break;
        case message_box::kReport:
            ModeState = mode_state::kLeave;
            break;
        default:
            // An unknown sub code is put back, so the result is not lost.
            Result = result;
            break;
        }
    } else if (cls == ResultConfirmYesNo) {
        // Set before the handlers run, so that a handler which opens another child can put its own
        // state in place. An answer without a handler just resumes the game.
        ModeState = mode_state::kRunning;
        if (answer == confirm_answer::kYes && ConfirmYesHandler) ConfirmYesHandler();
        if (answer == confirm_answer::kNo && ConfirmNoHandler) ConfirmNoHandler();
    } else if (cls == ResultCombat) {
        ModeState = mode_state::kRunning;
        ChildMode = child_mode::kBattleEnded;
        Post(WM_SLGCOMMAND2);
    } else if (cls == ResultBuild || cls == ResultProduct || cls == ResultDevelop) {
        ModeState = mode_state::kRunning;
        screen_->ShowSelection(w.SelectedArea, 0, 0);
        if (cls == ResultBuild)
            screen_->DisplayInstDetail(w.SelectedArea, w.SelectedInst ? w.SelectedInst->SlotNo : 0);
        screen_->DrawBottomBar();
    } else if (cls == ResultCustom) {
        ModeState = mode_state::kRunning;
        // The marks are cleared before the redraw, so the screen is drawn from units without them.
        if (w.SelectedInst)
            for (TButai* u : w.SelectedInst->Butais.Items())
                Unmark(u);
        screen_->DisplayButaiDetail();
        screen_->ShowSelection(w.SelectedArea, 0, 0);
        screen_->DrawBottomBar();
    } else if (cls == ResultSelectButai) {
        ModeState = mode_state::kRunning;
        ChildMode = child_mode::kAnimatedBattle;
        Post(WM_SLGCOMMAND2);
    } else if (cls == ResultCarrier) {
        ModeState = mode_state::kRunning;
        // Here only the units in slot 0 of the area lose their marks, where the branch for
        // ResultCustom clears those of the selected installation.
        if (w.SelectedArea && w.SelectedArea->Slots[0])
            for (TButai* u : w.SelectedArea->Slots[0]->Butais.Items())
                Unmark(u);
        screen_->HideUnitTools();
        screen_->ShowSelection(w.SelectedArea, 0, 0);
    } else if (cls == ResultAdvReturn) {
        ReactToAdventureReturn();
    } else if ((result & ~result_part::kAnswer) == ResultMenu) {
        // Everything outside the answer bits matched ResultMenu, so the answer is the chosen menu
        // item.
        ReactToMenu(answer);
    } else {
        // Unknown: the game goes on through input and posted messages.
        Result = result;
    }
}

// Continues after a report. Queued messages are shown first, and the phase then advances only when
// that second dialog closes.
void TSLGMode::AfterReportClosed() {
    ModeState = mode_state::kRunning;
    if (QueuedMessages.Count() > 0) {
        MessageLines.Strings = QueuedMessages.Strings;
        OpenMessageDialog(message_box::kQueuedLines, true);
        return;
    }
    screen_->DrawBottomBar();
    AdvancePhaseState();
    Post(WM_SLGCOMMAND);
}

void TSLGMode::ReactToMenu(int32_t item) {
    // Restores the state the mode had before the menu. Resuming and a refused save keep it; the
    // other items replace it below.
    ModeState = SavedModeState;
    // The screens opened here report to the mode, which waits for them as for every child.
    switch (item) {
    case menu_item::kSave:
        if (!CanSave()) break;
        dialogs_->OpenSave();
        ModeState = mode_state::kWaitChild;
        break;
    case menu_item::kLoad:
        dialogs_->OpenLoad();
        ModeState = mode_state::kWaitChild;
        break;
    case menu_item::kConfig:
        dialogs_->OpenConfig();
        ModeState = mode_state::kWaitChild;
        break;
    case menu_item::kLeave:
        ModeState = mode_state::kLeave;
        break;
    default:
        break; // kResume
    }
}

// Continues after the script. The event code, which the script may have changed, decides: the
// special codes return early, and the others fall through to the hold test and the ordinary
// advance.
void TSLGMode::ReactToAdventureReturn() {
    ModeState = mode_state::kRunning;
    if (!GameEnded) PlayBGM(Phase == phase::kFaction ? 3 : 2);
    platform::Log("Return From ADV");
    if (GameEnded) {
        // The turns stop for good; the in-game menu still saves, loads and leaves the game.
        ModeState = mode_state::kHalted;
        screen_->EnableMenu();
        return;
    }
    switch (GameProgress.EventCode()) {
    case event_code::kFactionEnd:
        ReactToFactionEnd();
        return;
    case event_code::kStayPrepare:
        // The stay code is turned back into the plain one, so the phase button starts the script
        // with the normal event and its next return can advance the phase.
        GameProgress.EventCode() = event_code::kPrepare;
        // The held phase waits for the phase button, which must then work.
        screen_->SetPhasePictures(phase::kPrepare);
        screen_->SetButtonsEnabled(true);
        return;
    case event_code::kStayCommand:
        GameProgress.EventCode() = event_code::kCommand;
        screen_->SetPhasePictures(phase::kCommand);
        screen_->SetButtonsEnabled(true);
        return;
    case event_code::kAfterBattle:
        // Battles belong to the faction phase, so its code is restored before the battle goes on
        // at the stage set in ChildMode.
        GameProgress.EventCode() = event_code::kFaction;
        ChildMode = child_mode::kAfterBattle;
        Post(WM_SLGCOMMAND2);
        return;
    case event_code::kBeforeBattle:
        GameProgress.EventCode() = event_code::kFaction;
        ChildMode = child_mode::kEncounter;
        Post(WM_SLGCOMMAND2);
        return;
    default:
        break;
    }
    if (GameProgress.HoldPhase() != 0) {
        // Held by the script: the player moves on with the phase button.
        screen_->SetButtonsEnabled(true);
        return;
    }
    // Advances before the system messages are shown; their dialog only posts the step when it
    // closes.
    AdvancePhaseState();
    screen_->DrawBottomBar();
    TSLGWorld& w = World();
    if (w.SelectedArea)
        screen_->ShowSelection(w.SelectedArea, w.SelectedInst ? w.SelectedInst->SlotNo : 0, 0);
    if (SystemMessages.Count() == 0) {
        Post(WM_SLGCOMMAND);
        return;
    }
    // Copied before the clear, since the dialog shows MessageLines and the source must be empty
    // for the next event.
    MessageLines.Strings = SystemMessages.Strings;
    SystemMessages.Clear();
    OpenMessageDialog(message_box::kSystemLines, true);
}

// Announces the camps whose capital has changed hands, puts waiting system messages in front, and
// moves on to the turn end, at once or after the dialog closes.
void TSLGMode::ReactToFactionEnd() {
    TSLGWorld& w = World();
    const WorldTables& t = w.Tables();
    MessageLines.Clear();
    for (int32_t c = 3; c < t.CampCount && c < GameProgressRecord::kCampSlots; ++c) {
        const TCampRec& row = t.CampRows[static_cast<std::size_t>(c)];
        // "-1" in the table stands for a camp without a capital.
        if (row.Capital == "-1") continue;
        TArea* capital = w.AreaAt(t.AreaIndexByName(row.Capital.View()));
        // CapitalLost keeps the announcement to one per loss; ResetCapital clears it, after which
        // a new capital can be lost in turn.
        if (!capital || capital->Owner == w.CampAt(c) || GameProgress.CapitalLost(c) != 0) continue;
        MessageLines.Add(row.Name.Str() + "は降伏しました。"_sj);
        GameProgress.CapitalLost(c) = 1;
        GameProgress.CapitalLostTurn(c) = GameProgress.Turn();
        // Takes the capital's values from the installation in slot 0; BuildInst writes 2, 1 and 1
        // into the same fields for a capital.
        if (TInst* seat = capital->Slots[0]) {
            seat->Data.Capacity = 0;
            seat->Data.Category = 0;
            seat->Data.Flags = 0;
        }
    }
    // System messages come first: with A waiting and B announced above, the dialog shows A, then
    // B.
    MessageLines.Strings.insert(MessageLines.Strings.begin(), SystemMessages.Strings.begin(),
                                SystemMessages.Strings.end());
    SystemMessages.Clear();
    if (MessageLines.Count() == 0) {
        Phase = phase::kTurnEnd;
        Post(WM_SLGCOMMAND);
        return;
    }
    OpenMessageDialog(message_box::kFactionEnd, true);
}
