// The info phase's income, report lines, production, development and cold wave.
#include "platform/cp932.h"
#include "platform/random.h"
#include "strategy_fixture.h"

namespace {

using platform::operator""_sj;

// InfoPhase is run on a world without income or funds, so each amount a case finds afterwards
// comes from what that case put in.
class InfoPhase : public StrategyFixture {
  protected:
    void SetUp() override {
        StrategyFixture::SetUp();
        mode->Tick(nullptr, 0);
        ASSERT_TRUE(mode->PlayerCamp);
        // No income anywhere, no money anywhere: each case adds what it measures.
        const WorldTables& t = W().Tables();
        for (int a = 0; a < t.AreaCount; ++a)
            for (TInst* inst : Area(a)->Slots)
                if (inst)
                    inst->Data.FundsIncome = inst->Data.IndusIncome = inst->Data.DevelIncome = 0;
        for (int c = 0; c < t.CampCount; ++c) {
            TCampRec& r = *W().Camps[c]->Row;
            r.Money = r.Indus = r.Devel = 0;
        }
        GameProgress.Turn() = 12; // outside the cold-wave window
    }
    // The area's first installation that counts, with every counted slot at half its HP.
    TInst* HalfControlled(TArea* area) {
        // With 50 of 100 HP in each counted slot, the area's ControlRate is 50 however many slots
        // it has. The result is null when no slot counts, so callers assert it.
        TInst* first = nullptr;
        for (TInst* inst : area->Slots) {
            if (!inst || inst->IsNone() || inst->IsVacant()) continue;
            inst->Data.MaxHP = 100;
            inst->Data.HP = 50;
            if (!first) first = inst;
        }
        return first;
    }
};

TEST_F(InfoPhase, IncomeScalesByControlAndRate) {
    // A computer faction's area on hard: 7 at 50 % with rate 1.5 gives Round(525) div 100 = 5.
    TArea* area = Area(60);
    TCamp* owner = W().Camps[6];
    area->SetOwnerCamp(owner);
    TInst* inst = HalfControlled(area);
    ASSERT_TRUE(inst);
    ASSERT_EQ(area->ControlRate(), 50);
    inst->Data.FundsIncome = 7;
    inst->Data.IndusIncome = 7;
    GameProgress.Difficulty() = 1;
    mode->InfoPhase();
    EXPECT_EQ(owner->Row->Money, 5);
    EXPECT_EQ(owner->Row->Indus, 5);
    EXPECT_DOUBLE_EQ(owner->IncomeRate, 1.5);
    // Hard difficulty raises the rate of the computer faction only; the player's stays at 1.0.
    EXPECT_DOUBLE_EQ(mode->PlayerCamp->IncomeRate, 1.0);

    // Easy difficulty, and an installation without HP earns nothing.
    owner->Row->Money = 0;
    GameProgress.Difficulty() = 0;
    mode->InfoPhase();
    EXPECT_EQ(owner->Row->Money, 3); // Round(350) div 100
    // Income is added to the funds already there, so they go back to 0 before each run that is
    // measured.
    owner->Row->Money = 0;
    // Only this installation loses its HP. Other counted slots of the area keep theirs, so the
    // case looks at the installation's own state and not just at the area's control.
    inst->Data.HP = 0;
    mode->InfoPhase();
    EXPECT_EQ(owner->Row->Money, 0);
}

// The lines come in the order funds, development, industry. With no income the clamp alone changes
// the values: -50 to 0 reports 50, 4 stays and reports 0, -3 to 0 reports 3. Short numbers are
// padded to six characters.
TEST_F(InfoPhase, ReportsThePlayersDifferencesAfterTheClamp) {
    TCampRec& p = *mode->PlayerCamp->Row;
    p.Money = -50;
    p.Devel = 4;
    p.Indus = -3;
    mode->InfoPhase();
    ASSERT_GE(MessageLines.Count(), 3);
    EXPECT_EQ(MessageLines[0], "    50");
    EXPECT_EQ(MessageLines[1], "     0");
    EXPECT_EQ(MessageLines[2], "     3");
    EXPECT_EQ(p.Money, 0);
    EXPECT_EQ(dialogs, (std::vector<int32_t>{ResultInfoDlg}));
    EXPECT_EQ(mode->ModeState, mode_state::kWaitChild);
}

TEST_F(InfoPhase, ProductionFinishesAtTheMainInstallation) {
    TArea* area =
        Area(mode->World().Tables().AreaIndexByName(mode->PlayerCamp->Row->Capital.View()));
    ASSERT_TRUE(area);
    TInst* side = nullptr;
    // The search starts at 1 because slot 0 is the main installation, where the finished unit is
    // expected to end up. Starting there would hide the transfer.
    for (int k = 1; k < SlotCount && !side; ++k)
        if (area->Slots[k] && !area->Slots[k]->IsNone() && area->Slots[k]->Data.HP > 0)
            side = area->Slots[k];
    ASSERT_TRUE(side);
    TButai* u = W().ButaiList.Get(0);
    u->SetArea(area);
    u->SetInst(side);
    u->Rec.SlotIndex = side->SlotNo;
    u->Rec.State = 3;
    // Two turns left need two phases. The first only counts down to 1 and keeps state 3; the
    // second reaches 0, sets state 0 and moves the unit to slot 0.
    u->Rec.TurnsLeft = 2;
    mode->InfoPhase();
    EXPECT_EQ(u->Rec.TurnsLeft, 1);
    EXPECT_EQ(u->Rec.State, 3);
    mode->InfoPhase();
    EXPECT_EQ(u->Rec.State, 0);
    EXPECT_EQ(u->Rec.TurnsLeft, 0);
    EXPECT_EQ(u->Inst, area->Slots[0]);
    EXPECT_EQ(u->Rec.ScriptOrdered, -1);
}

TEST_F(InfoPhase, DevelopmentCompletesWithItsMessage) {
    WorldTables& t = W().Tables();
    TArea* area = Area(t.AreaIndexByName(mode->PlayerCamp->Row->Capital.View()));
    ASSERT_TRUE(area && area->Slots[0]);
    area->Slots[0]->Data.HP = std::max(area->Slots[0]->Data.HP, 1);
    TArmsRec& own = t.ArmsRows[0];
    own.OwnerCamp = mode->PlayerCamp->Row->Name;
    // The underscore in the short name has to appear as a space in the message checked below.
    own.ShortName.Set("A_b");
    own.DevState = 2;
    own.DevArea = area->Index;
    own.DevSlot = 0;
    // With a countdown of 1 a single phase finishes the work, and DevState goes from 2 to 1.
    own.DevCountdown = 1;
    area->Slots[0]->Data.Activity = 0x10000 + 0;
    mode->InfoPhase();
    EXPECT_EQ(own.DevState, 1);
    EXPECT_EQ(own.DevCountdown, 0);
    EXPECT_EQ(area->Slots[0]->Data.Activity, 0);
    // The whole list is searched, because the phase may queue other messages before or after this
    // one.
    EXPECT_NE(std::find(mode->QueuedMessages.Strings.begin(), mode->QueuedMessages.Strings.end(),
                        "A b"_sj + "の開発が完了しました"_sj),
              mode->QueuedMessages.Strings.end());
}

TEST(ColdWave, DrawsOnlyWhatTheRollNeeds) {
    // Turn 5 lies in the window (2..9); turn 12 does not.
    struct Case {
        int32_t counter, turn;
        bool reported;
        int draws; // Random calls the roll makes
    } cases[] = {{1, 5, true, 0}, {2, 12, false, 0}, {1, 29, true, 0}};
    // A counter above 0 is decided by the turn alone: inside the window it is reported and kept,
    // outside it falls back to 0. The unchanged seed shows that no random number was drawn.
    for (const Case& c : cases) {
        platform::SetRandSeed(1234);
        int32_t counter = c.counter;
        EXPECT_EQ(StepColdWave(counter, c.turn), c.reported) << c.turn;
        EXPECT_EQ(counter, c.reported ? c.counter : 0) << c.turn;
        EXPECT_EQ(platform::RandSeed(), 1234u) << c.turn;
    }
    // A counter at 0 draws Random(3); a start inside the window then draws Random(2).
    for (uint32_t seed = 1; seed < 40; ++seed) {
        platform::SetRandSeed(seed);
        // Both draws are replayed in the order StepColdWave makes them, then the seed is set back.
        // The second is made here even when the first is 0, which does no harm because of that
        // reset.
        const int32_t r3 = platform::Random(3);
        const int32_t r2 = platform::Random(2);
        platform::SetRandSeed(seed);
        int32_t counter = 0;
        const bool reported = StepColdWave(counter, 5);
        EXPECT_EQ(reported, r3 != 0) << seed;
        // A first draw of 0 starts nothing and leaves the counter at 0. Otherwise the counter
        // becomes 1 or 2: draws of 2 and 1, for example, give 2.
        EXPECT_EQ(counter, r3 != 0 ? r2 + 1 : 0) << seed;
    }
}

TEST_F(InfoPhase, IncomeStopsAtTheTopOfTheRangeInsteadOfWrapping) {
    TArea* area = Area(60);
    TCamp* owner = W().Camps[6];
    area->SetOwnerCamp(owner);
    TInst* inst = HalfControlled(area);
    ASSERT_TRUE(inst);
    inst->Data.FundsIncome = inst->Data.IndusIncome = inst->Data.DevelIncome = 1000;
    // The totals already stand at the largest int32_t, so any income at all would overflow a plain
    // addition.
    owner->Row->Money = owner->Row->Indus = owner->Row->Devel = 2147483647;
    TCampRec& p = *mode->PlayerCamp->Row;
    // The smallest int32_t is written as a subtraction because 2147483648 does not fit an int
    // literal. Clamping it to 0 is a difference of 2147483648, one too many for the type, so the
    // report shows 2147483647.
    p.Money = -2147483647 - 1; // the report's difference must not wrap either
    mode->InfoPhase();
    EXPECT_EQ(owner->Row->Money, 2147483647);
    EXPECT_EQ(owner->Row->Indus, 2147483647);
    EXPECT_EQ(owner->Row->Devel, 2147483647);
    EXPECT_EQ(p.Money, 0);
    ASSERT_GE(MessageLines.Count(), 1);
    EXPECT_EQ(MessageLines[0], "2147483647");
}

} // namespace
