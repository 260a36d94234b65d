// When the strategy screen's tool buttons are enabled, on the small world (A, the player, holds
// L0 and L1; B is allied; C is hostile).
#include "strategy_ui/screen/tool_rules.h"
#include "support/small_world.h"
#include "world/order_states.h"
#include "world/strategy_mode.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace small_world;

// One row of the table: setUp changes the common starting place, then the four flags say which
// buttons InstToolsFor must enable in the given phase.
struct InstCase {
    const char* name;
    std::function<void(TSLGWorld&, TInst&)> setUp;
    int32_t phase;
    bool build, produce, develop, dismantle;
};

class InstTools : public ::testing::TestWithParam<InstCase> {};

TEST_P(InstTools, FollowTheRulesOfTheirPlace) {
    const InstCase& c = GetParam();
    auto world = Build();
    TInst& inst = *world->AreaAt(L0)->Slots[0];
    // The common start: an upgrade target, category 1 and some HP, set before the case's setUp so
    // that each case states only its difference. Left as it is in the prepare phase, it allows
    // building and producing.
    inst.Data.UpgradeTo[0].Set("港"_sj);
    inst.Data.Category = 1;
    inst.Data.HP = 10;
    c.setUp(*world, inst);
    const TInstTools t = InstToolsFor(*world, c.phase, *inst.Area, inst);
    EXPECT_EQ(t.Build, c.build);
    EXPECT_EQ(t.Produce, c.produce);
    EXPECT_EQ(t.Develop, c.develop);
    EXPECT_EQ(t.Dismantle, c.dismantle);
}

// A named no-op, because calling an empty std::function would throw.
void Nothing(TSLGWorld&, TInst&) {}

const InstCase kInstCases[] = {
    {"idle factory", Nothing, phase::kPrepare, true, true, false, false},
    {"command phase", Nothing, phase::kCommand, false, false, false, false},
    {"producing: produce only",
     [](TSLGWorld&, TInst& i) {
         i.Data.Activity = 0x20000;
         i.Data.Features = 4;
     },
     phase::kPrepare, false, true, false, false},
    {"lab without development income keeps produce",
     [](TSLGWorld&, TInst& i) { i.Data.Features = 2; }, phase::kPrepare, true, true, false, true},
    {"idle lab develops in place of producing",
     [](TSLGWorld&, TInst& i) {
         // With Features 2 alone, the case above, the lab produces. An income of 5 turns Produce
         // off and Develop on, leaving Build and Dismantle as they were.
         i.Data.Features = 2;
         i.Data.DevelIncome = 5;
     },
     phase::kPrepare, true, false, true, true},
    {"developing lab",
     [](TSLGWorld&, TInst& i) {
         i.Data.Features = 2;
         i.Data.DevelIncome = 5;
         // The same lab with an Activity set: Develop gives way to Produce again, and Build and
         // Dismantle go off.
         i.Data.Activity = 0x10003;
     },
     phase::kPrepare, false, true, false, false},
    {"feature bit 1 blocks dismantling", [](TSLGWorld&, TInst& i) { i.Data.Features = 1 | 4; },
     phase::kPrepare, true, true, false, false},
    {"feature bit 16 blocks dismantling", [](TSLGWorld&, TInst& i) { i.Data.Features = 16 | 4; },
     phase::kPrepare, true, true, false, false},
    {"no upgrade target", [](TSLGWorld&, TInst& i) { i.Data.UpgradeTo[0].Set(""); },
     phase::kPrepare, false, true, false, false},
    {"under construction", [](TSLGWorld&, TInst& i) { i.Data.Countdown = 2; }, phase::kPrepare,
     false, false, false, false},
    {"destroyed", [](TSLGWorld&, TInst& i) { i.Data.HP = 0; }, phase::kPrepare, false, false, false,
     false},
    {"foreign owner", [](TSLGWorld& w, TInst& i) { i.Area->Owner = w.CampAt(B); }, phase::kPrepare,
     false, false, false, false},
    {"hostile units in the area",
     [](TSLGWorld& w, TInst& i) { w.NewButai(&i, Tank)->SetCamp(w.CampAt(C)); }, phase::kPrepare,
     false, false, false, false},
};

// Each row becomes its own test with a world of its own from Build, so changes made by one setUp
// do not reach the next row.
INSTANTIATE_TEST_SUITE_P(Cases, InstTools, ::testing::ValuesIn(kInstCases));

TEST(UnitTools, DisbandRefitAndLoadFollowTheMarkingAndTheUnit) {
    auto world = Build();
    TSLGWorld& w = *world;
    // The tank has a refit target, while -1 in the name field means none. The two types thus tell
    // a refusal by the unit from one by the marking.
    w.Tables().ArmsRows[Tank].RefitName[0].Set("Tank2");
    w.Tables().ArmsRows[Infantry].RefitName[0].Set("-1");
    TInst& inst = *w.AreaAt(L0)->Slots[0];
    TButai& tank = *w.NewButai(&inst, Tank);
    TButai& infantry = *w.NewButai(&inst, Infantry);

    // The marking is set by hand, so MarkedArms and MarkedCount must be kept in step with the unit
    // passed in.
    w.MarkedArms = Tank;
    w.MarkedCount = 1;
    TUnitTools t = UnitToolsFor(w, phase::kPrepare, tank);
    EXPECT_TRUE(t.Refit && t.Disband && t.Load);

    w.MarkedArms = -2; // mixed types: no refit
    w.MarkedCount = 2; // more than one: no load
    t = UnitToolsFor(w, phase::kPrepare, tank);
    EXPECT_FALSE(t.Refit);
    EXPECT_TRUE(t.Disband);
    EXPECT_FALSE(t.Load);

    w.MarkedArms = Infantry;
    w.MarkedCount = 1;
    t = UnitToolsFor(w, phase::kPrepare, infantry);
    EXPECT_FALSE(t.Refit); // no refit target
    EXPECT_FALSE(t.Load);  // carries nothing
    EXPECT_TRUE(t.Disband);

    tank.Rec.State = order_state::kOrdered;
    t = UnitToolsFor(w, phase::kPrepare, tank);
    EXPECT_FALSE(t.Refit || t.Disband || t.Load);
    // Back to standby, so that the command phase is the only thing left to refuse the tools.
    tank.Rec.State = order_state::kStandby;
    t = UnitToolsFor(w, phase::kCommand, tank);
    EXPECT_FALSE(t.Refit || t.Disband || t.Load);

    // The tank is idle and the phase is right again, so the hostile unit beside it is what turns
    // all three off.
    w.NewButai(&inst, Tank)->SetCamp(w.CampAt(C));
    t = UnitToolsFor(w, phase::kPrepare, tank);
    EXPECT_FALSE(t.Refit || t.Disband || t.Load);
}

TEST(UnitTools, SupplyNeedsAnAlliedAreaFundsAndNoEnemy) {
    auto world = Build();
    TSLGWorld& w = *world;
    TCampRec& a = *w.CampAt(A)->Row;
    a.Money = 100;
    a.Indus = 50;
    EXPECT_TRUE(SupplyEnabled(w, phase::kPrepare, *w.AreaAt(L0), 100, 50)); // exactly affordable
    EXPECT_FALSE(SupplyEnabled(w, phase::kPrepare, *w.AreaAt(L0), 101, 50));
    EXPECT_FALSE(SupplyEnabled(w, phase::kPrepare, *w.AreaAt(L0), 100, 51));
    // A cost of 0 fits within 100 and 50, so from here on a refusal comes from the phase, the
    // area's owner or an enemy, not from funds.
    EXPECT_FALSE(SupplyEnabled(w, phase::kCommand, *w.AreaAt(L0), 0, 0));
    EXPECT_TRUE(SupplyEnabled(w, phase::kPrepare, *w.AreaAt(I0), 0, 0));  // an ally's area
    EXPECT_FALSE(SupplyEnabled(w, phase::kPrepare, *w.AreaAt(L2), 0, 0)); // a hostile one
    w.NewButai(w.AreaAt(L0)->Slots[0], Tank)->SetCamp(w.CampAt(C));
    EXPECT_FALSE(SupplyEnabled(w, phase::kPrepare, *w.AreaAt(L0), 0, 0));
}

} // namespace
