// The turn and phase machine on the sample world with faked screens, dialogs and script.
#include "platform/cp932.h"
#include "platform/random.h"
#include "strategy_fixture.h"
#include "world/turn_history.h"

#include <algorithm>

namespace {

using platform::operator""_sj;

// A code outside the chain comes back unchanged, and 25 is one of them. The table therefore never
// leads to 7, 9 or back to 1, though a played turn passes through all three: those changes are
// made elsewhere in the machine, not by NextPhase.
TEST(PhaseTable, AdvancesThroughTheTurnAndLeavesOtherPhases) {
    const std::pair<int32_t, int32_t> cases[] = {
        {1, 21},  {21, -18}, {-18, 2}, {2, 22}, {22, -16}, {-16, 4},   {4, 24}, {24, -15},
        {-15, 5}, {5, 25},   {25, 25}, {7, 7},  {9, 9},    {101, 101}, {0, 0}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NextPhase(in), out) << in;
}

// Steps the mode by hand, one Tick at a time, so that a test can look at the state between two
// steps. StartGame stops just before the first turn, with the world built and no phase of the turn
// run yet.
class TurnMachine : public StrategyFixture {
  protected:
    // A new game up to the first turn's start.
    void StartGame() {
        mode->Tick(nullptr, 0); // 0: world, opening event
        ASSERT_EQ(mode->ModeState, mode_state::kBuildScreen);
        mode->Tick(nullptr, 0); // 2: screen
        ASSERT_EQ(mode->ModeState, mode_state::kFirstTurn);
    }
    // Acts as a child screen that has just closed with the given result: the mode is put back into
    // its waiting state and one Tick handles the result. Only the posted messages are cleared
    // first. Dialogs, events and message lines pile up over several calls unless the test clears
    // them.
    void Dispatch(int32_t result) {
        posted.clear();
        mode->ModeState = mode_state::kWaitChild;
        mode->Result = result;
        mode->Tick(nullptr, 0);
    }
};

// Dirties the progress record, the game state and the turn history before the start, to show that
// a new game resets them. Values[1290] is the exception and must keep its 7.
TEST_F(TurnMachine, NewGameSetsUpTheWorldAndThePlayer) {
    GameProgress.Values[1290] = 7; // survives the reset
    GameProgress.Turn() = 55;
    GameState.ColdWave = 2;
    TurnHistory->Write("x", 1);
    StartGame();
    EXPECT_EQ(mode->Phase, phase::kNewWorld);
    EXPECT_EQ(GameProgress.EventCode(), event_code::kOpening);
    ASSERT_TRUE(mode->PlayerCamp);
    EXPECT_EQ(mode->PlayerCamp->Index, 3); // side 1 without a main form
    EXPECT_EQ(GameProgress.PlayerCamp(), 3);
    EXPECT_EQ(GameProgress.Turn(), 0);
    EXPECT_EQ(GameProgress.Values[1290], 7);
    EXPECT_EQ(GameProgress.StartDate(), 194203);
    EXPECT_EQ(GameState.ColdWave, 0);
    EXPECT_EQ(TurnHistory->Size(), 0);
    EXPECT_EQ(GameState.ButaiSerial, W().ButaiList.Count());
    // The set-up ticks post nothing. The first command message comes with the tick that starts the
    // first turn, and posting it earlier would set the phases going on a world that is not ready.
    EXPECT_TRUE(posted.empty());
    mode->Tick(nullptr, 0); // 199: the first turn starts
    EXPECT_EQ(mode->ModeState, mode_state::kRunning);
    EXPECT_EQ(mode->Phase, phase::kTurnStart);
    EXPECT_EQ(posted, (std::deque<uint32_t>{WM_SLGCOMMAND}));
}

// A turn takes twelve steps and raises seven script events. The events' second number does not
// follow the phase code, so the pairs are compared whole and in order.
TEST_F(TurnMachine, TwoTurnsRunThePhasesAndScriptEventsInOrder) {
    StartGame();
    Play(2);
    const std::vector<int32_t> turn = {1, 21, -18, 2, 22, -16, 4, 24, -15, 5, 7, 9};
    std::vector<int32_t> expected = turn;
    expected.insert(expected.end(), turn.begin(), turn.end());
    // The third turn's start is noted as a step, but its work has not run: the turn counter still
    // reads 2 and no third {1, 0} event is expected.
    expected.push_back(1);
    EXPECT_EQ(steps, expected);
    const std::vector<ScriptEvent> turnEvents = {{1, 0}, {-18, 1}, {2, 1}, {-16, 3},
                                                 {4, 3}, {-15, 4}, {7, 6}};
    std::vector<ScriptEvent> expectedEvents = turnEvents;
    expectedEvents.insert(expectedEvents.end(), turnEvents.begin(), turnEvents.end());
    EXPECT_EQ(events, expectedEvents);
    EXPECT_EQ(GameProgress.Turn(), 2);
    EXPECT_EQ(GameProgress.EventCode(), event_code::kTurnEnd);
    EXPECT_EQ(TurnHistory->Size(), 2 * 123);
}

// Runs the turns with the computer factions switched on. The outcome is checked loosely, by a
// changed unit count and at least one foreign unit with a target, so the test does not depend on
// particular draws.
TEST_F(TurnMachine, ComputerPlayersTakeTheirStepsInTheTurns) {
    computerPlayers = true;
    StartGame();
    const size_t before = W().ButaiList.Items().size();
    Play(3);
    EXPECT_EQ(GameProgress.Turn(), 3);
    // The computer factions order units into production and give the others orders.
    EXPECT_NE(W().ButaiList.Items().size(), before);
    int ordered = 0;
    // A Target of -1 means no order. The player's own units are left out, since an order on them
    // would say nothing about the computer factions.
    for (const TButai* u : W().ButaiList.Items())
        if (u->Camp != W().PlayerCamp && u->Rec.Target != -1) ++ordered;
    EXPECT_GT(ordered, 0);
}

// Covers two kinds of unit at the turn's start: state 4 with a target goes back to 0 and loses the
// target, while state 7 becomes 5 instead of being cleared. The bloc masks are copied into the
// progress record for factions and for areas, the latter through the area's owner.
TEST_F(TurnMachine, TurnStartClearsOrdersAndCopiesTheBlocs) {
    StartGame();
    TButai* u = W().ButaiList.Get(0);
    u->Rec.Target = 40;
    u->Rec.State = 4;
    TButai* v = W().ButaiList.Get(1);
    v->Rec.State = 7;
    mode->ModeState = mode_state::kRunning;
    mode->Phase = phase::kTurnStart;
    mode->StepPhase();
    EXPECT_EQ(u->Rec.Target, -1);
    EXPECT_EQ(u->Rec.State, 0);
    EXPECT_EQ(v->Rec.State, 5);
    EXPECT_EQ(GameProgress.Turn(), 1);
    EXPECT_EQ(GameProgress.CampBlocs(3), W().Camps[3]->Row->Doumei);
    EXPECT_EQ(GameProgress.AreaBlocs(40), Area(40)->Owner->Row->Doumei);
    EXPECT_EQ(events, (std::vector<ScriptEvent>{{1, 0}}));
    // The script event raised at the turn's start holds the machine here. The next phase has to
    // wait until that child returns.
    EXPECT_EQ(mode->ModeState, mode_state::kWaitChild);
}

// The reasons are tested one after another and a later one replaces an earlier one. Turn 9999 with
// no area left meets both the turn limit and the loss, and kNoAreaLeft is what remains.
TEST_F(TurnMachine, GameOverTestLaterReasonsWin) {
    StartGame();
    const WorldTables& t = W().Tables();
    TCamp* player = mode->PlayerCamp;
    // A faction that is neither allied to the player nor flagged neutral.
    TCamp* other = nullptr;
    // Bit 1 of the relation is the alliance. An allied faction would count on the player's side
    // and spoil the area counts in the table, so the first faction without that bit and without
    // Fusen bit 8 is taken.
    for (int c = 3; c < t.CampCount && !other; ++c)
        if (!(W().GetRelation(W().Camps[c], player) & 1) && !(W().Camps[c]->Row->Fusen & 8))
            other = W().Camps[c];
    ASSERT_TRUE(other);
    // Deals out the whole map: areas with an index below playerAreas go to the player, the rest to
    // the other faction. No third owner remains to blur the counts.
    auto give = [&](int playerAreas) {
        for (int a = 0; a < t.AreaCount; ++a)
            Area(a)->SetOwnerCamp(a < playerAreas ? player : other);
    };
    // At turn 9999, 78 areas give kAlliesHoldAll in place of the turn limit, while 77 and 79 areas
    // at turn 5 leave the game running. With autoPlay set, even a player without any area plays
    // on.
    struct Case {
        int32_t turn;
        int playerAreas;
        uint8_t autoPlay;
        int32_t reason;
    } cases[] = {
        {9999, 10, 0, game_over::kTurnLimit}, {9999, 0, 0, game_over::kNoAreaLeft},
        {5, 0, 1, game_over::kRunning},       {9999, 78, 0, game_over::kAlliesHoldAll},
        {5, 79, 0, game_over::kRunning},      {5, 77, 0, game_over::kRunning},
    };
    for (const Case& c : cases) {
        give(c.playerAreas);
        GameProgress.Turn() = c.turn;
        // Cleared for each case, because a reason left by the row before would look like a result
        // of this one.
        GameProgress.GameOverReason() = 0;
        AutoPlay = c.autoPlay;
        mode->CheckGameOver();
        EXPECT_EQ(GameProgress.GameOverReason(), c.reason) << c.turn << " " << c.playerAreas;
        EXPECT_EQ(GameProgress.AreaCountByCamp(player->Index), c.playerAreas);
    }
    // Leaves AutoPlay off for whatever runs next, also if a row with autoPlay set is ever put last
    // in the table.
    AutoPlay = 0;
}

// A message box answers with a base code plus its own number, so ResultConfirmOk + kSystemLines
// and ResultConfirmOk + kPlayerAttacks are told apart by the sum. Each row gives the mode state
// and the exact messages expected after that one result.
TEST_F(TurnMachine, ChildResultsAreDispatched) {
    StartGame();
    struct Case {
        const char* name;
        int32_t result;
        int32_t state;
        std::deque<uint32_t> posts;
    } cases[] = {
        {"system lines read", ResultConfirmOk + message_box::kSystemLines, 99, {WM_SLGCOMMAND}},
        {"battle notice", ResultConfirmOk + message_box::kPlayerAttacks, -1, {WM_SLGCOMMAND2}},
        {"combat", ResultCombat, 99, {WM_SLGCOMMAND2}},
        {"select units", ResultSelectButai, 99, {WM_SLGCOMMAND2}},
        {"build", ResultBuild, 99, {}},
        {"screen closed", ResultClosed, 99, {}},
        {"unknown", 0x123456, -1, {}},
        {"yes/no", ResultConfirmYesNo + confirm_answer::kYes, 99, {}},
    };
    for (const Case& c : cases) {
        Dispatch(c.result);
        EXPECT_EQ(mode->ModeState, c.state) << c.name;
        EXPECT_EQ(posted, c.posts) << c.name;
    }
    // In the table combat and unit selection give the same state and the same message. ChildMode
    // is what tells the next step which of the two it was, so it is checked separately.
    Dispatch(ResultCombat);
    EXPECT_EQ(mode->ChildMode, child_mode::kBattleEnded);
    Dispatch(ResultSelectButai);
    EXPECT_EQ(mode->ChildMode, child_mode::kAnimatedBattle);

    // Confirming the faction end box moves on to the turn's end and posts the command that runs
    // it.
    mode->Phase = phase::kMove;
    Dispatch(ResultConfirmOk + message_box::kFactionEnd);
    EXPECT_EQ(mode->Phase, phase::kTurnEnd);
    EXPECT_EQ(posted, (std::deque<uint32_t>{WM_SLGCOMMAND}));

    // Resuming from the menu puts back the state saved before the menu opened, here kHalted,
    // rather than simply running on.
    mode->SavedModeState = mode_state::kHalted;
    Dispatch(ResultMenuResume);
    EXPECT_EQ(mode->ModeState, mode_state::kHalted);
    // GameEnded stays set for the dispatches below. A closed screen then halts the mode where it
    // would otherwise go on, and leaving through the menu still gives kLeave, whatever state was
    // saved.
    mode->GameEnded = 1;
    Dispatch(ResultClosed);
    EXPECT_EQ(mode->ModeState, mode_state::kHalted);
    mode->SavedModeState = mode_state::kRunning;
    Dispatch(ResultMenuLeave);
    EXPECT_EQ(mode->ModeState, mode_state::kLeave);
}

// An accepted menu choice opens a screen and the mode waits for it. A refused save opens nothing,
// so the mode must fall back to the saved state or it would wait for a screen that never answers.
// Loading is accepted in kFaction, where saving is not.
TEST_F(TurnMachine, TheMenusScreensAreWaitedForAndSavingIsOnlyInThePlayersPhases) {
    StartGame();
    mode->SavedModeState = mode_state::kRunning;
    const struct {
        int32_t phase, result, state;
    } cases[] = {
        {phase::kPrepare, ResultMenuSave, mode_state::kWaitChild},
        {phase::kCommand, ResultMenuSave, mode_state::kWaitChild},
        {phase::kFaction, ResultMenuSave, mode_state::kRunning}, // refused
        {phase::kInfo, ResultMenuSave, mode_state::kRunning},
        {phase::kFaction, ResultMenuLoad, mode_state::kWaitChild},
        {phase::kPrepare, ResultMenuConfig, mode_state::kWaitChild},
    };
    for (const auto& c : cases) {
        mode->Phase = c.phase;
        Dispatch(c.result);
        EXPECT_EQ(mode->ModeState, c.state) << c.phase << " " << c.result;
    }
}

// A failed load must not touch the game in progress: units, phase and all progress values are
// compared with what they were before the attempt.
TEST_F(TurnMachine, ARefusedLoadKeepsTheRunningGame) {
    StartGame();
    mode->Phase = phase::kPrepare;
    const int32_t units = W().ButaiList.Count();
    ASSERT_GT(units, 0);
    // A full copy, not a reference, so that the comparison at the end is against the values from
    // before the load.
    const GameProgressRecord progress = GameProgress;
    // Raised as if a restore were under way. The refusal has to lower it again, or the mode would
    // go on as though a save were being read.
    IsRestoring = 1;
    LoadFileName = "Save\\Tolvek000.sav";
    Dispatch(ResultLoadChosen); // the null services refuse every save
    EXPECT_EQ(mode->ModeState, mode_state::kRunning);
    EXPECT_EQ(IsRestoring, 0);
    EXPECT_EQ(W().ButaiList.Count(), units);
    EXPECT_EQ(mode->Phase, phase::kPrepare);
    EXPECT_EQ(GameProgress.Values, progress.Values);
}

// Closing the report does not advance the phase while lines are queued. They are moved to
// MessageLines and shown in a box of their own, and only the answer to that box leads from kInfo
// to kBeforePrepare and posts the next command.
TEST_F(TurnMachine, ReportQueuedLinesComeInASecondBoxBeforeThePhaseAdvances) {
    StartGame();
    mode->Phase = phase::kInfo;
    mode->QueuedMessages.Add("a");
    Dispatch(ResultInfoDlg + message_box::kReport);
    EXPECT_EQ(dialogs, (std::vector<int32_t>{message_box::kQueuedLines}));
    EXPECT_EQ(MessageLines.Strings, (std::vector<std::string>{"a"}));
    EXPECT_EQ(mode->Phase, phase::kInfo);
    mode->Tick(nullptr, 0); // the box answered
    EXPECT_EQ(mode->Phase, phase::kBeforePrepare);
    EXPECT_EQ(posted, (std::deque<uint32_t>{WM_SLGCOMMAND}));
}

// The same result takes different ways depending on the event code the script left behind.
// kStayPrepare only turns into kPrepare: the phase stays and nothing is posted.
TEST_F(TurnMachine, AdventureReturnByEventCode) {
    StartGame();
    mode->Phase = phase::kBeforePrepare;
    GameProgress.EventCode() = event_code::kStayPrepare;
    Dispatch(ResultAdvReturn);
    EXPECT_EQ(GameProgress.EventCode(), event_code::kPrepare);
    EXPECT_EQ(mode->Phase, phase::kBeforePrepare);
    EXPECT_TRUE(posted.empty());

    // After a battle the mode goes back to the battle's own sequence: ChildMode is set, the event
    // code moves on to kFaction, and WM_SLGCOMMAND2 is posted, not the phase command.
    GameProgress.EventCode() = event_code::kAfterBattle;
    Dispatch(ResultAdvReturn);
    EXPECT_EQ(mode->ChildMode, child_mode::kAfterBattle);
    EXPECT_EQ(GameProgress.EventCode(), event_code::kFaction);
    EXPECT_EQ(posted, (std::deque<uint32_t>{WM_SLGCOMMAND2}));

    GameProgress.EventCode() = event_code::kPrepare;
    // HoldPhase keeps the phase where it is although the event code would allow it to advance. The
    // mode runs on but posts nothing.
    GameProgress.HoldPhase() = 1;
    Dispatch(ResultAdvReturn);
    EXPECT_EQ(mode->Phase, phase::kBeforePrepare);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(mode->ModeState, mode_state::kRunning);

    // With the hold released the phase advances. The waiting system line moves to MessageLines for
    // the box, and the source list is emptied so that the line is not shown again on the next
    // return.
    GameProgress.HoldPhase() = 0;
    SystemMessages.Add("s1");
    Dispatch(ResultAdvReturn);
    EXPECT_EQ(mode->Phase, phase::kPrepare);
    EXPECT_EQ(dialogs, (std::vector<int32_t>{message_box::kSystemLines}));
    EXPECT_EQ(MessageLines.Strings, (std::vector<std::string>{"s1"}));
    EXPECT_EQ(SystemMessages.Count(), 0);

    mode->GameEnded = 1;
    Dispatch(ResultAdvReturn);
    EXPECT_EQ(mode->ModeState, mode_state::kHalted);
}

// A capital is lost when another faction owns its area. CapitalLost marks the loss as announced
// and CapitalLostTurn keeps the turn, so the next pass over the same situation stays silent.
TEST_F(TurnMachine, FactionEndAnnouncesEachLostCapitalOnce) {
    StartGame();
    const WorldTables& t = W().Tables();
    TCamp* loser = W().Camps[4];
    // The capital is kept by name in the faction's row, so the area has to be looked up. The
    // assertion also guards the slot 0 that is read further down.
    TArea* capital = Area(t.AreaIndexByName(loser->Row->Capital.View()));
    ASSERT_TRUE(capital && capital->Slots[0]);
    // Capitals the sample world already gives to others are announced first.
    GameProgress.EventCode() = event_code::kFactionEnd;
    Dispatch(ResultAdvReturn);
    ASSERT_EQ(GameProgress.CapitalLost(4), 0);
    dialogs.clear();
    capital->SetOwnerCamp(W().Camps[3]);
    GameProgress.Turn() = 6;
    SystemMessages.Add("sys");
    GameProgress.EventCode() = event_code::kFactionEnd;
    Dispatch(ResultAdvReturn);
    // Waiting system lines come first and the surrender after them, both in one box. The exact
    // count of two shows that no other faction's loss was announced along with this one.
    ASSERT_EQ(MessageLines.Count(), 2);
    EXPECT_EQ(MessageLines[0], "sys");
    EXPECT_EQ(MessageLines[1], loser->Row->Name.Str() + "は降伏しました。"_sj);
    EXPECT_EQ(GameProgress.CapitalLost(4), 1);
    EXPECT_EQ(GameProgress.CapitalLostTurn(4), 6);
    // The loss also takes away the capacity that slot 0 holds as a capital.
    EXPECT_EQ(capital->Slots[0]->Data.Capacity, 0);
    EXPECT_EQ(dialogs, (std::vector<int32_t>{message_box::kFactionEnd}));

    // The second pass finds nothing new to announce, so no box opens and the machine goes straight
    // on to the turn's end.
    GameProgress.EventCode() = event_code::kFactionEnd;
    mode->Result = -1;
    Dispatch(ResultAdvReturn);
    EXPECT_EQ(mode->Phase, phase::kTurnEnd);
    EXPECT_EQ(posted, (std::deque<uint32_t>{WM_SLGCOMMAND}));
}

// The reason is shown in a report box first, and the mode leaves only on the tick after it. No
// command is posted, because that would start another turn of a finished game.
TEST_F(TurnMachine, GameOverNoticeAtTurnEndThenTheGameEnds) {
    StartGame();
    mode->ModeState = mode_state::kRunning;
    mode->Phase = phase::kTurnEnd;
    GameProgress.GameOverReason() = game_over::kNoAreaLeft;
    mode->StepPhase();
    EXPECT_EQ(MessageLines.Strings, (std::vector<std::string>{"全てのエリアを失いました。"_sj}));
    EXPECT_EQ(dialogs, (std::vector<int32_t>{message_box::kReport}));
    EXPECT_EQ(mode->ModeState, mode_state::kWaitChild);
    mode->Tick(nullptr, 0);
    EXPECT_EQ(mode->ModeState, mode_state::kLeave);
    EXPECT_TRUE(posted.empty());
}

} // namespace

namespace {

// One whole turn of the sample world from a fixed seed: the draws it makes and what it leaves.
TEST_F(TurnMachine, SeededTurnIsReproducible) {
    StartGame();
    // Seeded only after StartGame, so the numbers below depend on the turn's own draws and not on
    // how many the set-up makes.
    platform::SetRandSeed(20261218);
    Play(1);
    const TCampRec& p = *mode->PlayerCamp->Row;
    // The generator's state pins the sequence of draws: an added or dropped draw shows here even
    // when money and unit count happen to come out the same.
    EXPECT_EQ(platform::RandSeed(), 711914715u);
    EXPECT_EQ(p.Money, 7040);
    EXPECT_EQ(p.Indus, 4870);
    EXPECT_EQ(p.Devel, 340);
    EXPECT_EQ(W().ButaiList.Count(), 76);
    EXPECT_EQ(GameState.ColdWave, 0);
    // Must be an assertion: std::equal below reads 123 bytes from the history and would run past
    // the end of a shorter one.
    ASSERT_EQ(TurnHistory->Size(), 123);
    // The stored record is compared with one built now, after the turn. They can only match if
    // nothing the record holds changes once it has been written.
    const TTurnRecord expected = BuildTurnRecord(1, &p, GameProgress);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), TurnHistory->Bytes().begin()));
}

} // namespace
