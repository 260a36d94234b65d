// Whole games with battles: turns played with the phase button while the computer factions
// attack, every battle opening its dialog and leaving the world as it reported.
#include "strategy_screen_fixture.h"

#include "strategy_ui/combat/combat_dialog.h"

#include <map>

namespace {

class Battles : public StrategyScreen {
  protected:
    struct Watch {
        std::map<TButai*, int32_t> counts;
        TInst* inst = nullptr;
        int32_t hp = 0;
    };

    // Plays to the next player phase p, looking at every battle dialog on the way.
    bool PlayTo(int32_t p) {
        for (int i = 0; i < 20000; ++i) {
            TMode* current = game.Current();
            const bool inBattle = current && current->ModeName == "TCombatDlgMode";
            if (inBattle && !watching_) Begin(static_cast<TCombatDlgMode&>(*current));
            if (!inBattle && watching_) End();
            if (current && current->ModeName == "TCombatDlgMode" && i % 8 == 0) game.Key(32);
            if (Mode().Phase == phase::kFaction)
                maxQueue_ = std::max(maxQueue_, Mode().CombatQueue.Count());
            if (WaitForPhase(p, 1)) return true;
        }
        return false;
    }

    void Begin(TCombatDlgMode&) {
        watching_ = true;
        ++battles;
        watch_ = {};
        const TCombatInfo& c = Mode().CurrentCombat;
        for (const auto& row : c.Front)
            for (TButai* u : row)
                if (u) watch_.counts[u] = u->Rec.Count;
        watch_.inst = c.TargetInst;
        if (c.TargetInst) watch_.hp = c.TargetInst->Data.HP;
    }

    // Nothing a battle does raises a count or an installation's hit points, and the battle
    // record keeps no unit the world has let go.
    void End() {
        watching_ = false;
        for (const auto& [u, before] : watch_.counts) {
            if (u->IsFreed()) continue;
            EXPECT_GE(u->Rec.Count, 0);
            EXPECT_LE(u->Rec.Count, before);
            if (u->Rec.Count < before) ++losses;
        }
        if (watch_.inst) {
            EXPECT_LE(watch_.inst->Data.HP, watch_.hp);
        }
        for (const auto& row : Mode().CurrentCombat.Front)
            for (const TButai* u : row)
                if (u) {
                    EXPECT_FALSE(u->IsFreed());
                }
        for (const TButai* u : Mode().CombatQueue.Items())
            EXPECT_FALSE(u->IsFreed());
    }

    int battles = 0, losses = 0;
    int32_t maxQueue_ = 0;

  private:
    bool watching_ = false;
    Watch watch_;
};

TEST_F(Battles, TurnsWithAttackOrdersFightTheirBattlesAndTheGameGoesOn) {
    int turnsWithOrders = 0;
    for (int turn = 0; turn < 6; ++turn) {
        const int32_t t = GameProgress.Turn();
        ClickSprite(*Screen().PhaseButton);
        ASSERT_TRUE(PlayTo(phase::kCommand)) << "turn " << t;
        const int before = battles;
        maxQueue_ = 0;
        ClickSprite(*Screen().PhaseButton);
        ASSERT_TRUE(PlayTo(phase::kPrepare)) << "turn " << t;
        EXPECT_EQ(GameProgress.Turn(), t + 1);
        if (maxQueue_ > 0) ++turnsWithOrders;
        EXPECT_EQ(Mode().CurrentCombat.Attackers.Count(), 0) << "turn " << t;
        EXPECT_EQ(Mode().PreparedAttackers, nullptr) << "turn " << t;
        (void)before;
    }
    EXPECT_GT(turnsWithOrders, 0);
    EXPECT_GT(battles, 0);
}

} // namespace
