// The combat phase driver on the small world: the notices, dialogs and script events of each
// kind of battle, the values the script reads, and units deleted while the lists hold them.
#include "engine/app_state.h"
#include "engine/debug_log.h"
#include "strategy_ui/combat/combat_driver.h"
#include "strategy_ui/combat/combat_lines.h"
#include "support/small_world.h"
#include "world/domain_tables.h"
#include "world/strategy_mode.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

using namespace small_world;

// Notice sub-codes such as 0x1100 lie far above the letter codes, so one number can hold either
// kind. The defaulted comparison lets whole lists be checked with EXPECT_EQ.
struct Opened {
    int32_t Kind; // a notice's sub-code, 'S' the force selection, 'C' or 'Q' a battle
    bool operator==(const Opened&) const = default;
};

// Runs the driver without a window. The dialog and service overrides note each call and pass most
// of them on to the null base classes, and Pump then delivers the posted messages and dialog
// results until the driver hands the phase back. Tests steer a run through placeOnSelection and
// duringBattle.
class CombatDriver : public ::testing::Test {
  protected:
    class Dialogs : public TNullSLGDialogs {
      public:
        Dialogs(CombatDriver& f) : TNullSLGDialogs(*f.mode), f_(f) {}
        void OpenMessageDialog(int32_t sub, bool paged) override {
            f_.opened.push_back({sub});
            // Copied at the moment of opening, since MessageLines is shared and may hold other
            // text later.
            f_.noticeLines.push_back(MessageLines.Strings);
            TNullSLGDialogs::OpenMessageDialog(sub, paged);
        }
        void OpenSelectButaiDialog(TCombatInfo& c) override {
            f_.opened.push_back({'S'});
            // The player takes what the computer would.
            if (f_.placeOnSelection) {
                if (c.AttackerCamp == f_.mode->PlayerCamp)
                    ChooseFrontLine(*f_.mode, c, c.Attackers, 0);
                else
                    ChooseDefenceFormation(*f_.mode, c);
            }
            TNullSLGDialogs::OpenSelectButaiDialog(c);
        }
        void OpenCombatDialog(TCombatInfo& c, bool quick) override {
            f_.opened.push_back({quick ? 'Q' : 'C'});
            // The hook runs before the base class gets the call, while the battle record still
            // holds its units.
            if (f_.duringBattle) f_.duringBattle(c);
            TNullSLGDialogs::OpenCombatDialog(c, quick);
        }

      private:
        CombatDriver& f_;
    };
    class Services : public TNullSLGServices {
      public:
        Services(CombatDriver& f) : TNullSLGServices(*f.mode), f_(f) {}
        // Only queued here. Pump delivers the message after the current step has returned, so
        // CombatStep is not entered again from inside itself.
        void Post(uint32_t m) override { f_.posted.push_back(m); }
        void ActivateAdventure() override {
            f_.events.push_back(GameProgress.EventCode());
            // Taken before the base class runs the event, to show that the script can still read
            // the attackers at that point.
            f_.preparedDuringEvent.push_back(mode_.PreparedAttackers != nullptr);
            TNullSLGServices::ActivateAdventure();
        }
        void PlayBGM(int32_t) override {}

      private:
        CombatDriver& f_;
    };

    void SetUp() override {
        // The mode must exist first, because the dialogs and services bind to it when they are
        // built. A test may call SetUp again for a fresh world, but the recorded lists live in the
        // fixture and have to be cleared by hand.
        mode = std::make_unique<TSLGMode>(nullptr);
        Fill(mode->World(), [](WorldTables&) {});
        mode->SetDialogs(std::make_unique<Dialogs>(*this));
        mode->SetServices(std::make_unique<Services>(*this));
        InstallCombatDriver(*mode);
        // Only the presence of the variable counts: CDBG=0 turns debug mode on too.
        DebugMode = getenv("CDBG") ? 1 : 0;
        mode->Phase = phase::kFaction;
        mode->ModeState = mode_state::kRunning;
        GameProgress.EventCode() = event_code::kFaction;
    }

    TSLGWorld& W() { return mode->World(); }
    // Units go into the first slot of the area, so several calls for one area stack up there.
    TButai* Put(Area area, Camp camp, Arms arms, int32_t count = 5) {
        TButai* u = W().NewButai(W().AreaAt(area)->Slots[0], arms);
        u->SetCamp(W().CampAt(camp));
        u->Rec.Count = count;
        u->Rec.Morale = 100;
        return u;
    }
    // An attack order on the queue: the route leads into `to`.
    TButai* Attack(Area from, Camp camp, Arms arms, Area to, int32_t count = 5) {
        TButai* u = Put(from, camp, arms, count);
        u->Rec.Route[0] = to;
        // -1 ends the route, making the target a single step away.
        u->Rec.Route[1] = -1;
        u->Rec.Target = to;
        u->Rec.TargetSlot = 0;
        // The flag and the queue entry are set together; the tests expect the run to have cleared
        // the flag.
        u->CombatPending = 1;
        mode->CombatQueue.Add(u);
        return u;
    }
    // The faction phase's start of the driver, then the messages and results as the main
    // window would deliver them, until the phase is handed back.
    void Run() {
        mode->ChildMode = 0;
        mode->CombatStep();
        Pump();
    }
    void Pump() {
        for (int guard = 0; guard < 1000; ++guard) {
            // A dialog's answer goes before any posted message, as the driver is waiting for it. A
            // result of -1 means no answer yet.
            if (mode->ModeState == mode_state::kWaitChild && mode->Result != -1) {
                mode->DispatchChildResult();
                continue;
            }
            // Nothing left to deliver ends the loop without setting handedBack, so a stalled
            // driver shows up in the tests that check it.
            if (posted.empty()) return;
            const uint32_t m = posted.front();
            posted.pop_front();
            if (m == WM_SLGCOMMAND) {
                handedBack = true;
                return;
            }
            mode->CombatStep();
        }
        FAIL() << "the driver did not settle";
    }
    // Relations have a direction: this is how camp a regards camp b, read from a's own row.
    int32_t Relation(Camp a, Camp b) { return W().CampAt(a)->Row->Relation[b]; }

    std::unique_ptr<TSLGMode> mode;
    std::deque<uint32_t> posted;
    std::vector<int32_t> events;
    std::vector<bool> preparedDuringEvent;
    std::vector<Opened> opened;
    std::vector<std::vector<std::string>> noticeLines;
    std::function<void(TCombatInfo&)> duringBattle;
    bool handedBack = false;
    bool placeOnSelection = true;
};

// Each case runs in a fresh world. Both script events must come in all of them, even where a
// notice or nothing at all replaces the battle, and the phase must still move on.
TEST_F(CombatDriver, EachKindOfBattleShowsItsNoticeAndDialogsBetweenTheTwoEvents) {
    struct Case {
        const char* what;
        Area from;
        Camp camp;
        Arms arms;
        Area to;
        Camp garrison; // a tank of that camp stands at the target
        std::vector<Opened> opened;
    } cases[] = {
        {"the player attacks", L1, A, Tank, L2, C, {{0x1200}, {'S'}, {'C'}}},
        {"the player's area is attacked", L2, C, Fighter, L0, A, {{0x1100}, {'S'}, {'C'}}},
        {"the player's empty area is attacked", L2, C, Fighter, L0, Minor0, {{0x1100}, {'C'}}},
        {"two computer camps", S1, C, Destroyer, I0, B, {{'Q'}}},
        {"a non-aggression partner's area", L1, A, Tank, L3, D, {{0x1400}}},
        {"nothing to fight and no installation attack", L1, A, Tank, L2, Minor0, {}},
        {"the player places no unit", L1, A, Tank, L2, C, {{0x1200}, {'S'}}},
    };
    for (const Case& c : cases) {
        SetUp();
        events.clear();
        opened.clear();
        handedBack = false;
        // Off only when the expected list is exactly a notice and the force selection. The empty
        // area case also has two entries, but its second is 'C', so placing stays on. The size
        // test comes first and keeps shorter lists from being indexed.
        placeOnSelection = c.opened.size() != 2 || c.opened[1].Kind != 'S';
        if (c.garrison != Minor0) Put(c.to, c.garrison, Tank);
        TButai* u = Attack(c.from, c.camp, c.arms, c.to);
        Run();
        EXPECT_EQ(opened, c.opened) << c.what;
        EXPECT_EQ(events,
                  (std::vector<int32_t>{event_code::kBeforeBattle, event_code::kAfterBattle}))
            << c.what;
        EXPECT_EQ(preparedDuringEvent, (std::vector<bool>{true, true})) << c.what;
        EXPECT_TRUE(handedBack) << c.what;
        EXPECT_EQ(mode->Phase, phase::kMove) << c.what;
        EXPECT_EQ(GameProgress.CombatArea(), c.to) << c.what;
        EXPECT_EQ(GameProgress.CombatAttacker(), c.camp) << c.what;
        EXPECT_EQ(GameProgress.BattleScene(),
                  DomainClassBit(AttackClass(W().Tables().ArmsRows[c.arms].Domain)))
            << c.what;
        // No unit pointer may stay in the shared battle record, since units can be deleted before
        // the next battle.
        EXPECT_EQ(mode->PreparedAttackers, nullptr) << c.what;
        EXPECT_EQ(mode->CurrentCombat.Attackers.Count(), 0) << c.what;
        EXPECT_EQ(mode->CurrentCombat.Front[0][0], nullptr) << c.what;
        EXPECT_EQ(u->CombatPending, 0) << c.what;
        preparedDuringEvent.clear();
    }
}

TEST_F(CombatDriver, AnAttackOnThePlayerBringsTheRelationPenaltiesAndTheNoticeLines) {
    Put(L0, A, Tank);
    Attack(L2, C, Fighter, L0);
    const int32_t before = Relation(C, A);
    // A third camp's view of the attacker suffers as well: D's relation to C goes from 20 to 18,
    // while C's own relation to A drops by 10 but not below 0.
    W().CampAt(D)->Row->Relation[C] = 20;
    Run();
    EXPECT_EQ(Relation(C, A), std::max(0, before - 10));
    EXPECT_EQ(Relation(D, C), 18);
    ASSERT_EQ(noticeLines.size(), 1u);
    EXPECT_EQ(noticeLines[0],
              (std::vector<std::string>{std::string("C") + "軍が"_sj,
                                        std::string("L0") + "に進攻してきました"_sj}));
}

TEST_F(CombatDriver, AttackersAllDestroyedOnTheWayFightNoBattleButTheEventAfterStillRuns) {
    // A count of 0 leaves the unit in the queue with nobody to fight, so the step must pass over
    // the battle without skipping the second event.
    TButai* u = Attack(L1, A, Tank, L2, 0);
    Run();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(events, (std::vector<int32_t>{event_code::kBeforeBattle, event_code::kAfterBattle}));
    EXPECT_EQ(u->Marked, 0);
    EXPECT_EQ(mode->Phase, phase::kMove);
}

TEST_F(CombatDriver, AUnitDeletedDuringABattleLeavesTheQueueAndTheBattleRecord) {
    TButai* first = Attack(L1, A, Tank, L2);
    TButai* second = Attack(L1, A, Tank, L2);
    duringBattle = [&](TCombatInfo& c) {
        ASSERT_EQ(c.Attackers.Count(), 2);
        W().DeleteButai(second);
        // From here on second is only compared as an address, never read through.
        EXPECT_EQ(c.Attackers.IndexOf(second), -1);
        EXPECT_EQ(mode->CombatQueue.IndexOf(second), -1);
        for (auto& row : c.Front)
            for (TButai* slot : row)
                EXPECT_NE(slot, second);
    };
    Run();
    EXPECT_TRUE(handedBack);
    EXPECT_EQ(first->CombatPending, 0);
    W().CollectFreedButai();
}

TEST_F(CombatDriver, AnEmptiedQueueEndsThePhaseInsteadOfStalling) {
    TButai* u = Attack(L1, A, Tank, L2);
    mode->ChildMode = 0;
    mode->CombatStep(); // set up, event 14 answered
    // The steps of Run are written out here so that the deletion falls between the first event and
    // the rest of the phase.
    W().DeleteButai(u); // the script took the unit away
    Pump();
    EXPECT_TRUE(handedBack);
    EXPECT_EQ(mode->Phase, phase::kMove);
}

} // namespace
