// The faction phase: orders for idle units, the fighters kept home, bombing groups and the
// attack order of the queue.
#include "engine/debug_log.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "platform/random.h"
#include "strategy_fixture.h"
#include "world/domain_tables.h"

#include <functional>
#include <string>
#include <vector>

using platform::operator""_sj;

namespace {

// Cases look up arms and areas by their properties instead of fixed indices, place units with Unit
// and call FactionPhase2 directly.
class FactionPhase : public StrategyFixture {
  protected:
    void SetUp() override {
        StrategyFixture::SetUp();
        // The first tick creates the world and sets PlayerCamp. W(), Area() and the helpers below
        // need both.
        mode->Tick(nullptr, 0);
        ASSERT_TRUE(mode->PlayerCamp);
        // The sample world's own units stay out of the way.
        for (TButai* u : W().ButaiList.Items())
            u->Rec.Count = 0, u->Rec.State = 3;
    }
    // Scans in table order, so a predicate picks the same arms in each case that uses it. The
    // result is -1 when no row matches.
    int32_t FindArms(const std::function<bool(const TArmsRec&)>& pred) {
        const WorldTables& t = W().Tables();
        for (int32_t i = 0; i < t.ArmsCount; ++i)
            if (pred(t.ArmsRows[static_cast<std::size_t>(i)])) return i;
        return -1;
    }
    // A unit of the faction at the main installation of the area.
    TButai* Unit(int32_t area, int32_t arms, TCamp* camp) {
        // Slots[0] must exist. ForeignArea and OwnArea return an area only when it does, so their
        // results can be passed here once -1 is ruled out.
        TButai* u = W().NewButai(Area(area)->Slots[0], arms);
        EXPECT_TRUE(u);
        u->SetCamp(camp);
        // State 0 makes the unit available for orders, unlike the sample units that SetUp puts
        // into state 3.
        u->Rec.State = 0;
        return u;
    }
    TCamp* Player() { return mode->PlayerCamp; }
    // An area of a faction with index above 2 that is not allied with `camp`.
    int32_t ForeignArea(const TCamp* camp) {
        for (int32_t a = 28; a < W().Tables().AreaCount; ++a) {
            const TCamp* owner = Area(a)->Owner;
            // Not allied is weaker than hostile: the owner may be neutral to `camp`. A case that
            // needs real enemies has to test IsHostile itself.
            if (owner && owner->Index > 2 && !camp->IsAllied(owner) && Area(a)->Slots[0]) return a;
        }
        return -1;
    }
    int32_t OwnArea(const TCamp* camp) {
        for (int32_t a = 28; a < W().Tables().AreaCount; ++a)
            if (Area(a)->Owner == camp && Area(a)->Slots[0]) return a;
        return -1;
    }
};

// Three units without orders take three different ways through the phase: the player's land unit
// on foreign ground targets the area it stands in, the player's aircraft at home gets nothing, and
// a computer aircraft at home is sent over its own area.
TEST_F(FactionPhase, IdleUnitsAttackForeignGroundAndComputerAircraftPatrol) {
    const int32_t land = FindArms([](const TArmsRec& r) { return r.Domain == DomainLand; });
    // Not a fighter: computer fighters are kept at home.
    const int32_t air = FindArms([](const TArmsRec& r) {
        return r.Domain == DomainAir && r.Atk[0] <= r.Atk[1] && r.Evasion < 51;
    });
    ASSERT_GE(land, 0);
    ASSERT_GE(air, 0);
    const int32_t foreign = ForeignArea(Player());
    const int32_t home = OwnArea(Player());
    ASSERT_GE(foreign, 0);
    ASSERT_GE(home, 0);
    TButai* invader = Unit(foreign, land, Player());
    TButai* playerPlane = Unit(home, air, Player());
    // Taking the faction that owns the invaded area puts the computer's aircraft over its own
    // ground and next to the invader.
    TCamp* computer = Area(foreign)->Owner;
    TButai* computerPlane = Unit(foreign, air, computer);
    mode->FactionPhase2();
    EXPECT_EQ(invader->Rec.Target, foreign);
    EXPECT_EQ(invader->Rec.Route[0], foreign);
    EXPECT_EQ(playerPlane->Rec.Target, -1);
    EXPECT_EQ(computerPlane->Rec.Target, foreign);
    // The patrol is aimed at slot 0, the main installation.
    EXPECT_EQ(computerPlane->Rec.TargetSlot, 0);
    // The invader meets a foreign owner and fights; the patrol over its own ground does not.
    EXPECT_EQ(combatSteps, 1);
}

TEST_F(FactionPhase, OrdersOnlyBetweenAlliesGoStraightToTheMovePhase) {
    const int32_t land = FindArms([](const TArmsRec& r) { return r.Domain == DomainLand; });
    const int32_t home = OwnArea(Player());
    TButai* u = Unit(home, land, Player());
    // Both the target and the route name the area the unit already stands in, so no enemy is
    // involved and the order has nothing to do.
    u->Rec.Target = home;
    u->Rec.Route[0] = home;
    u->Rec.Route[1] = home;
    mode->FactionPhase2();
    EXPECT_EQ(u->Rec.Target, -1); // an order on its own area is dropped
    EXPECT_EQ(mode->CombatQueue.Count(), 0);
    EXPECT_EQ(mode->Phase, phase::kMove);
    // With an empty queue the phase moves on by posting a single command, and no combat step runs.
    EXPECT_EQ(posted, (std::deque<uint32_t>{WM_SLGCOMMAND}));
    EXPECT_EQ(combatSteps, 0);
}

TEST_F(FactionPhase, BombingGroupsFlyInSixesAgainstStrongAirDefence) {
    // The arms must not count as a fighter. Otherwise the unit could lose its order by being kept
    // at home, and the recalls counted below would no longer come from the air defence alone.
    const int32_t bomber = FindArms([](const TArmsRec& r) {
        return r.Domain == DomainAir && r.Atk[0] <= r.Atk[1] && r.Evasion < 51;
    });
    ASSERT_GE(bomber, 0);
    TCamp* computer = W().Camps[4];
    const int32_t home = OwnArea(computer);
    const int32_t target = ForeignArea(computer);
    ASSERT_GE(home, 0);
    ASSERT_GE(target, 0);
    // Up to a defence of 20 a group of any size here flies. From 21 on only full sixes do: 7
    // leaves 1 behind, 6 leaves none, and 3 never make a six, so all 3 are recalled.
    struct Case {
        int size;
        int32_t defence;
        int recalled;
    } cases[] = {{7, 20, 0}, {7, 21, 1}, {6, 21, 0}, {3, 21, 3}};
    for (const Case& c : cases) {
        std::vector<TButai*> group;
        for (int i = 0; i < c.size; ++i) {
            TButai* u = Unit(home, bomber, computer);
            // The weakest is neither first nor last in the group, so a recall that simply took an
            // end of the list would be noticed.
            u->Rec.Count = i == 1 ? 1 : u->Rec.FullCount; // the second is the weakest
            u->Rec.Target = target;
            u->Rec.TargetSlot = 0;
            u->Rec.Route[0] = target;
            u->StrikeFlag = 1;
            group.push_back(u);
        }
        // The hook answers with the case's number, so the result does not depend on which areas
        // lie between home and target.
        routeAirDefence = [&](const TButai&) { return c.defence; };
        mode->FactionPhase2();
        int recalled = 0;
        for (TButai* u : group) {
            if (u->Rec.Target == -1) ++recalled;
            // StrikeFlag was set to 1 above. A unit that keeps its order must come out of the
            // phase with the flag cleared.
            EXPECT_TRUE(u->Rec.Target == -1 || u->StrikeFlag == 0);
        }
        EXPECT_EQ(recalled, c.recalled) << c.size << " " << c.defence;
        if (c.recalled == 1) {
            EXPECT_EQ(group[1]->Rec.Target, -1);
        }
        // A group left standing could be counted together with the next case's units and change
        // its sixes.
        for (TButai* u : group)
            W().DeleteButai(u);
    }
}

TEST_F(FactionPhase, QueueRunsByClassWithTheSeededSpread) {
    const int32_t land = FindArms([](const TArmsRec& r) { return r.Domain == DomainLand; });
    const int32_t air = FindArms([](const TArmsRec& r) {
        return r.Domain == DomainAir && r.Atk[0] <= r.Atk[1] && r.Evasion < 51;
    });
    const int32_t foreign = ForeignArea(Player());
    TButai* ground = Unit(foreign, land, Player());
    TButai* plane = Unit(foreign, air, Player());
    // This step only counts. The queue therefore stays as the phase built it and can be read
    // afterwards.
    combatStep = [this] { ++combatSteps; };
    // The draw is made once here to learn its value, then the seed is set back so that the phase
    // draws the same number. This holds only while no other draw comes before it in the phase.
    platform::SetRandSeed(4242);
    const int32_t r = platform::Random(256);
    platform::SetRandSeed(4242);
    mode->FactionPhase2();
    EXPECT_EQ(combatSteps, 1);
    ASSERT_EQ(mode->CombatQueue.Count(), 2);
    // The aircraft was created second but runs first. Its key lies in 65536 to 65791 and the land
    // unit's in 196608 to 196863; the spread stays below 256 and cannot carry a unit into another
    // class.
    EXPECT_EQ(mode->CombatQueue.Get(0), plane);
    EXPECT_EQ(mode->CombatQueue.Get(1), ground);
    // The test never sets a slot. The phase chose it, so it is read back to work out the expected
    // key.
    const int32_t slot = ground->Rec.TargetSlot;
    EXPECT_EQ(ground->Rec.CombatKey, (foreign * slot * r) % 256 + 3 * 65536);
    EXPECT_EQ(plane->Rec.CombatKey, (foreign * plane->Rec.TargetSlot * r) % 256 + 65536);
    EXPECT_EQ(ground->Marked, 1);
    EXPECT_EQ(ground->CombatPending, 1);
}

// The queue's log line of the unit whose short name and target appear in it.
std::string LineOf(const std::vector<std::string>& lines, const TButai* u) {
    // A line is recognised by faction name and arms short name at its start, and the first match
    // wins. Two units of one faction with the same arms could not be told apart, so the case below
    // uses different factions.
    for (const std::string& l : lines)
        if (u->Camp &&
            l.starts_with(u->Camp->Row->Name.Str() + " " + u->Arms->ShortName.Str() + " "))
            return l;
    // A missing line comes back empty, which fails the checks that a phrase is present.
    return {};
}

TEST_F(FactionPhase, QueuedLinesNameWhatTheMissionMeets) {
    const int32_t land = FindArms([](const TArmsRec& r) { return r.Domain == DomainLand; });
    const int32_t air = FindArms([](const TArmsRec& r) {
        return r.Domain == DomainAir && r.Atk[0] <= r.Atk[1] && r.Evasion < 51;
    });
    int32_t hostile = -1;
    // A hostile owner is required here, not just one that is not allied, because the patrol's line
    // has to report the invader as an enemy unit.
    for (int32_t a = 28; a < W().Tables().AreaCount && hostile < 0; ++a)
        if (Area(a)->Owner && Area(a)->Owner->Index > 2 && Player()->IsHostile(Area(a)->Owner))
            hostile = a;
    ASSERT_GE(hostile, 0);
    TCamp* computer = Area(hostile)->Owner;
    const int32_t computerHome = OwnArea(computer);
    ASSERT_GE(computerHome, 0);
    TButai* invader = Unit(hostile, land, Player());
    TButai* patrol = Unit(hostile, air, computer);
    std::vector<std::string> lines;
    const uint8_t debug = DebugMode;
    DebugMode = 1;
    // The sink holds a reference to the local `lines`, so the previous one must be back before the
    // test returns. DebugMode is restored too, because it is global and would affect later tests.
    auto previous = platform::SetLogSink([&](const std::string& l) { lines.push_back(l); });
    mode->FactionPhase2();
    platform::SetLogSink(previous);
    DebugMode = debug;
    const std::string invaderLine = LineOf(lines, invader), patrolLine = LineOf(lines, patrol);
    EXPECT_NE(invaderLine.find("@敵地 "_sj), std::string::npos) << invaderLine;
    EXPECT_EQ(invaderLine.find("@自陣哨戒 "_sj), std::string::npos) << invaderLine;
    // The patrol flies over its own ground, where the invader stands.
    EXPECT_NE(patrolLine.find("@自陣哨戒 "_sj), std::string::npos) << patrolLine;
    EXPECT_NE(patrolLine.find("@敵性部隊 "_sj), std::string::npos) << patrolLine;
    // An aircraft over its own area is logged neither as bombing nor as being on enemy ground.
    EXPECT_EQ(patrolLine.find("@爆撃 "_sj), std::string::npos) << patrolLine;
    EXPECT_EQ(patrolLine.find("@敵地 "_sj), std::string::npos) << patrolLine;
}

} // namespace
