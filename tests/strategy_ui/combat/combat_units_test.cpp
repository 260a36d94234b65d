/*
 * Builds combat views from two world units, fights a quick battle on those views until the
 * resolver finishes, then writes the outcome back and compares the world units with it.
 */
#include "platform/random.h"
#include "strategy_ui/combat/combat_units.h"
#include "support/small_world.h"

#include <gtest/gtest.h>

namespace {

using namespace small_world;

TEST(CombatViews, BattleOnWorldUnitsIsWrittenBack) {
    auto w = Build();
    TArea* target = w->AreaAt(L2);
    TButai* tank = w->NewButai(w->AreaAt(L1)->Slots[0], Tank);
    TButai* guard = w->NewButai(target->Slots[0], Infantry);
    tank->CombatPending = 1;
    tank->Rec.Morale = 80;
    // Each inner list names one unit, so the other five places of each side are null and count as
    // empty.
    TButai* front[2][6] = {{tank}, {guard}};
    CombatBattle info;
    info.AttackerCamp = A;
    info.DefenderCamp = C;
    TCombatViews views;
    views.Build(*w, front, target, target->Slots[0], info);
    EXPECT_TRUE(views.World.Allied(A, B));
    EXPECT_FALSE(views.World.Allied(A, C));
    ASSERT_NE(info.Front[0][0], nullptr);
    EXPECT_EQ(info.Front[0][0]->Count, tank->Rec.Count);
    EXPECT_EQ(info.TargetArea->Owner, C);

    platform::SetRandSeed(11);
    TEffectQueue effects;
    CombatResolver r(info, views.World, true, effects);
    r.PrepareActions();
    while (!r.Finished())
        r.ResolveAction();
    views.WriteBack();
    EXPECT_EQ(tank->Fatigue, 1);
    EXPECT_EQ(guard->Fatigue, 1);
    EXPECT_EQ(tank->CombatPending, 0);
    EXPECT_EQ(guard->Rec.Count, info.Front[1][0]->Count);
    EXPECT_EQ(tank->Rec.Morale, info.Front[0][0]->Morale);
    // The tank starts at 80 and pays 2 for acting. Since a quick battle leaves a target's morale
    // alone, the guard's fire takes nothing more.
    EXPECT_EQ(tank->Rec.Morale, 78); // one action: fatigue 1 + 1
    EXPECT_EQ(guard->Side, 1);
}

} // namespace
