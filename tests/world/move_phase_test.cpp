// The move phase's clean-up steps and the hand-over of an area.
#include "platform/cp932.h"
#include "strategy_fixture.h"
#include "world/domain_tables.h"

#include <functional>

namespace {

using platform::operator""_sj;

// Most cases clear the player's capital with QuietArea, add the few units they need and run the
// whole move phase, so changes in that area can be traced to those units.
class MovePhase : public StrategyFixture {
  protected:
    void SetUp() override {
        StrategyFixture::SetUp();
        mode->Tick(nullptr, 0);
        ASSERT_TRUE(mode->PlayerCamp);
        GameProgress.Turn() = 1;
    }
    int32_t FindArms(const std::function<bool(const TArmsRec&)>& pred) {
        const WorldTables& t = W().Tables();
        for (int32_t i = 0; i < t.ArmsCount; ++i)
            if (pred(t.ArmsRows[static_cast<std::size_t>(i)])) return i;
        return -1;
    }
    TButai* Unit(TArea* area, int32_t arms, TCamp* camp) {
        TButai* u = W().NewButai(area->Slots[0], arms);
        EXPECT_TRUE(u);
        u->SetCamp(camp);
        u->Rec.State = 0;
        return u;
    }
    // A land area of the player's with its units removed and every slot intact.
    TArea* QuietArea() {
        TArea* area =
            W().AreaAt(W().Tables().AreaIndexByName(mode->PlayerCamp->Row->Capital.View()));
        for (TInst* inst : area->Slots) {
            if (!inst) continue;
            // The loop runs over a copy, because deleting a unit changes the installation's own
            // list.
            for (TButai* u : std::vector<TButai*>(inst->Butais.Items()))
                W().DeleteButai(u);
            inst->Data.MaxHP = inst->Data.HP = 100;
        }
        return area;
    }
    // Only the pointer is compared and the unit is not read, so this can be asked about a unit
    // that has already been deleted.
    bool Alive(const TButai* u) { return W().ButaiList.IndexOf(u) >= 0; }
    int32_t Infantry() {
        return FindArms([](const TArmsRec& r) { return r.Kind == 14 && r.Domain == DomainLand; });
    }
};

TEST_F(MovePhase, SunkCarrierTakesItsCargo) {
    TArea* area = QuietArea();
    TButai* carrier = Unit(area, Infantry(), mode->PlayerCamp);
    TButai* cargo = Unit(area, Infantry(), mode->PlayerCamp);
    carrier->Carried[0] = cargo;
    cargo->Carrier = carrier;
    // Only the carrier is wiped out. The cargo keeps its strength, so its loss can come only from
    // the carrier's.
    carrier->Rec.Count = 0;
    mode->MovePhase();
    EXPECT_FALSE(Alive(carrier));
    EXPECT_FALSE(Alive(cargo));
}

TEST_F(MovePhase, AnnihilatedUnitIsReplacedOnlyWhileItsFactionIsNear) {
    TArea* area = QuietArea();
    TArea* neighbour = W().AreaAt(W().Tables().AreaIndexByName(area->Row->ConnName[0].View()));
    ASSERT_TRUE(neighbour && neighbour->Slots[0]);
    const int32_t arms = Infantry();
    for (bool near : {false, true}) {
        // The player's units are cleared from the main installation of each connected area, so
        // that `near` alone decides whether the faction stands next door. The second round also
        // starts without leftovers from the first.
        for (const auto& name : area->Row->ConnName) {
            TArea* n = W().AreaAt(W().Tables().AreaIndexByName(name.View()));
            if (!n || !n->Slots[0]) continue;
            for (TButai* u : std::vector<TButai*>(n->Slots[0]->Butais.Items()))
                if (u->Camp == mode->PlayerCamp) W().DeleteButai(u);
        }
        if (near) Unit(neighbour, arms, mode->PlayerCamp);
        TButai* lost = Unit(area, arms, mode->PlayerCamp);
        lost->Rec.Count = 0;
        lost->Rec.EnforcedArea = area->Index;
        const int32_t before = W().ButaiList.Count();
        mode->MovePhase();
        EXPECT_FALSE(Alive(lost));
        // `before` includes the lost unit. Without a neighbour the count falls by one; with one,
        // the replacement makes up for the loss and the count stays the same.
        EXPECT_EQ(W().ButaiList.Count(), before - (near ? 0 : 1)) << near;
        if (near) {
            // A new unit is found at the end of the list. It takes over the enforced area and
            // starts at full strength.
            TButai* fresh = W().ButaiList.Get(W().ButaiList.Count() - 1);
            EXPECT_EQ(fresh->Rec.EnforcedArea, area->Index);
            EXPECT_EQ(fresh->Camp, mode->PlayerCamp);
            EXPECT_EQ(fresh->Rec.Count, fresh->Rec.FullCount);
        }
    }
}

TEST_F(MovePhase, AreaWithoutControlGoesToTheCaptorOnlyWhenItStandsThere) {
    TArea* area = QuietArea();
    for (TInst* inst : area->Slots)
        if (inst) inst->Data.HP = 0;
    TCamp* captor = W().Camps[5];
    // The captor is only named here; none of its units is placed in the area. The area therefore
    // goes to faction 1 and not to faction 5.
    area->CaptorCamp = captor->Index;
    mode->MovePhase();
    EXPECT_EQ(area->Owner, W().Camps[1]);
    EXPECT_EQ(area->Slots[0]->Data.HP, 1);
    // GameProgress stores the faction's Row->Id, not its index in Camps.
    EXPECT_EQ(GameProgress.AreaOwner(area->Index), W().Camps[1]->Row->Id);
}

TEST_F(MovePhase, InfantryRepairsTheDamagedSlotsInTurn) {
    TArea* area = QuietArea();
    for (int k = 0; k < SlotCount; ++k)
        ASSERT_TRUE(area->Slots[k]);
    area->Slots[1]->Data.HP = 90; // needs 3
    area->Slots[3]->Data.HP = 95; // needs 2
    TButai* a = Unit(area, Infantry(), mode->PlayerCamp);
    TButai* b = Unit(area, Infantry(), mode->PlayerCamp);
    a->Rec.Count = 10;
    b->Rec.Count = 6;
    mode->MovePhase();
    // Slot 1 gets the 3 it needs and rises from 90 to 93, then slot 3 gets its 2 and rises from 95
    // to 97. One phase does not restore either to 100, and the intact slot 0 is left alone.
    EXPECT_EQ(area->Slots[1]->Data.HP, 93);
    EXPECT_EQ(area->Slots[3]->Data.HP, 97);
    EXPECT_EQ(area->Slots[0]->Data.HP, 100);
}

TEST_F(MovePhase, ThePointerWrapsWithinAUnitsSearchSoEveryInfantryUnitRepairs) {
    TArea* area = QuietArea();
    area->Slots[1]->Data.HP = 50; // needs 11, more than the three units bring
    for (int i = 0; i < 3; ++i)
        Unit(area, Infantry(), mode->PlayerCamp)->Rec.Count = 4; // 2 each
    mode->MovePhase();
    // The second unit searches from slot 2, finds nothing up to 4 and goes on at 0 and 1.
    EXPECT_EQ(area->Slots[1]->Data.HP, 56);
}

TEST_F(MovePhase, MoraleRecoversAmongAlliesAndWearsElsewhere) {
    TArea* area = QuietArea();
    TButai* u = Unit(area, Infantry(), mode->PlayerCamp);
    // From 40 the unit gains 35 with no enemy present but only 25 beside one. Morale stays at its
    // top of 100, and 96 beside an enemy comes out unchanged.
    struct Case {
        int32_t before;
        bool hostile;
        int32_t after;
    } cases[] = {{40, false, 75}, {40, true, 65}, {100, false, 100}, {96, true, 96}};
    TCamp* enemy = nullptr;
    for (int c = 3; c < W().Tables().CampCount && !enemy; ++c)
        if (W().Camps[c]->IsHostile(mode->PlayerCamp)) enemy = W().Camps[c];
    ASSERT_TRUE(enemy);
    for (const Case& c : cases) {
        TButai* foe = c.hostile ? Unit(area, Infantry(), enemy) : nullptr;
        // One man is enough to make the area contested. At 0 the phase would treat the enemy as
        // annihilated.
        if (foe) foe->Rec.Count = 1;
        u->Rec.Morale = c.before;
        mode->MovePhase();
        EXPECT_EQ(u->Rec.Morale, c.after) << c.before << " " << c.hostile;
        // The phase may already have removed the enemy, so it is deleted only if it is still
        // listed. The owner is set again because the phase may have changed it, and the next case
        // needs the player's own ground.
        if (foe && Alive(foe)) W().DeleteButai(foe);
        area->SetOwnerCamp(mode->PlayerCamp);
    }
}

TEST_F(MovePhase, WritesTheTurnsHistoryRecord) {
    GameProgress.Turn() = 1;
    mode->PlayerCamp->Row->Money = 300;
    mode->MovePhase();
    // One record is 123 bytes: 13 for the turn, funds, development and industry, then one owner
    // byte for each of 110 areas.
    ASSERT_EQ(TurnHistory->Size(), 123);
    EXPECT_EQ(TurnHistory->Bytes()[0], 1);
    // Funds are stored low byte first: 300 is 44 + 256 * 1.
    EXPECT_EQ(TurnHistory->Bytes()[1] + 256 * TurnHistory->Bytes()[2], 300);
    EXPECT_EQ(TurnHistory->Bytes()[13 + 40], GameProgress.AreaOwner(40) & 0xFF);
}

TEST_F(MovePhase, HandOverStopsTheOldOwnersWork) {
    TArea* area = QuietArea();
    TCamp* old = mode->PlayerCamp;
    TButai* building = Unit(area, Infantry(), old);
    // State 3 and state 1 are treated differently at the hand-over: the unit still being built is
    // deleted, while the refitting one stays and returns to state 0.
    building->Rec.State = 3;
    TButai* refitting = Unit(area, Infantry(), old);
    refitting->Rec.State = 1;
    area->Slots[0]->Data.Countdown = 4;
    area->Row->DefenceBonus = 9;
    TArmsRec& dev = W().Tables().ArmsRows[0];
    dev.DevState = 2;
    // The development is tied to this area, which is why losing the area must end it.
    dev.DevArea = area->Index;

    mode->AreaHandOver(old, area); // to its own owner: nothing changes
    EXPECT_TRUE(Alive(building));
    EXPECT_EQ(area->Row->DefenceBonus, 9);
    EXPECT_EQ(dev.DevState, 2);

    TCamp* enemy = nullptr;
    // An ally would not do as the new owner, so the search takes the first faction from index 3 on
    // that is not allied with the old one.
    for (int c = 3; c < W().Tables().CampCount && !enemy; ++c)
        if (!W().Camps[c]->IsAllied(old)) enemy = W().Camps[c];
    ASSERT_TRUE(enemy);
    mode->AreaHandOver(enemy, area);
    EXPECT_FALSE(Alive(building));
    EXPECT_EQ(refitting->Rec.State, 0);
    EXPECT_EQ(area->Slots[0]->Data.Countdown, 0);
    EXPECT_TRUE(area->Slots[0]->Data.OwnerName == enemy->Row->Name.View());
    EXPECT_EQ(area->Row->DefenceBonus, 0);
    // Development is broken off and goes to 0, not to 1 as it does when it is completed.
    EXPECT_EQ(dev.DevState, 0);
    EXPECT_EQ(area->Owner, enemy);
    EXPECT_EQ(GameProgress.AreaOwner(area->Index), enemy->Row->Id);
}

} // namespace
