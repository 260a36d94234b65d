// The world operations the script calls, on the small world (and, where they look at land areas
// from index 28 on or at the fixed home areas, on the sample world).
#include "engine/app_state.h"
#include "engine/debug_log.h"
#include "engine/records.h"
#include "platform/file_resolver.h"
#include "platform/log.h"
#include "support/small_world.h"
#include "world/strategy_mode.h"
#include "world/world_operations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace small_world;

namespace {

// Each test gets a new mode and world, but the debug switch, the log sink and the progress record
// are global. The first two are saved and put back, the last is reset.
class WorldOps : public ::testing::Test {
  protected:
    void SetUp() override {
        previousDebug_ = DebugMode;
        DebugMode = 1;
        previousSink_ = platform::SetLogSink([this](const std::string& l) { log.push_back(l); });
        GameProgress = {};
        // The City is made a category 1 installation because the Tank needs factory 1: without
        // that pair the category orders below would find nothing to build. A request slot with -1
        // is free, and a product list ends with "-1".
        Fill(mode.World(), [](WorldTables& t) {
            t.InstTypeRows[City].HP = t.InstTypeRows[City].MaxHP = 10;
            t.InstTypeRows[City].Category = 1;
            t.ArmsRows[Tank].FactoryNeed = 1;
            t.ArmsRows[Tank].ProdTurns = 2;
            t.ArmsRows[Carrier].Kind = 18;
            for (int c = 0; c < CampTotal; ++c)
                for (auto& slot : t.CampRows[c].RequestSlots)
                    slot = {-1, 0};
            for (int i = 0; i < ArmsTotal; ++i) {
                t.ArmsRows[i].DevState = 1;
                t.ArmsRows[i].OwnerCamp.Set("A");
            }
            t.CampRows[A].Products[0].Set("Inf");
            t.CampRows[A].Products[1].Set("Tank");
            t.CampRows[A].Products[2].Set("-1");
        });
    }
    void TearDown() override {
        platform::SetLogSink(previousSink_);
        DebugMode = previousDebug_;
    }

    TSLGWorld& W() { return mode.World(); }
    TCampRec& Row(int camp) { return *W().CampAt(camp)->Row; }
    // The unit is created in the area's slot 0 and then given its faction explicitly, so it may
    // belong to someone other than the area's owner.
    TButai* Put(int area, int arms, int camp, int32_t count = 1) {
        TButai* u = W().NewButai(W().AreaAt(area)->Slots[0], arms);
        u->SetCamp(W().CampAt(camp));
        u->Rec.Count = count;
        return u;
    }
    bool Logged(const std::string& line) const {
        for (const auto& l : log)
            if (l == line) return true;
        return false;
    }
    // Stops at the first empty name and not at "-1", so that end marks and gaps show up in the
    // compared lists.
    std::vector<std::string> Products(int camp) {
        std::vector<std::string> names;
        for (const auto& p : Row(camp).Products) {
            if (p.View().empty()) break;
            names.push_back(p.Str());
        }
        return names;
    }

    TSLGMode mode{nullptr};
    std::vector<std::string> log;
    platform::LogSink previousSink_;
    uint8_t previousDebug_ = 0;
};

// A bloc is a single bit: 1, 2 and 4 have leaders, factions 3, 4 and 5. The value 3 is two bits
// and so no bloc, which gives an empty name, and 8 gives faction 0. A row of home areas shorter
// than the table ends with -1.
TEST(WorldOpTables, BlocLeadersCampsAndHomeAreas) {
    EXPECT_EQ(BlocLeaderName(1), "ドイツ"_sj);
    EXPECT_EQ(BlocLeaderName(2), "イギリス"_sj);
    EXPECT_EQ(BlocLeaderName(4), "ソ連"_sj);
    EXPECT_EQ(BlocLeaderName(3), "");
    EXPECT_EQ(BlocCamp(1), 3);
    EXPECT_EQ(BlocCamp(2), 4);
    EXPECT_EQ(BlocCamp(4), 5);
    EXPECT_EQ(BlocCamp(8), 0);
    EXPECT_EQ(HomeAreas[0][7], 58);
    EXPECT_EQ(HomeAreas[2][8], 87);
    EXPECT_EQ(HomeAreas[5][0], 88);
    EXPECT_EQ(HomeAreas[5][1], -1);
}

// A positive number joins a bloc and a negative one leaves it. The rows run on one world and build
// on each other: A is at 0 after leaving and back at 1 after joining, and C's second bloc is added
// to its first, 2 + 4 = 6.
TEST_F(WorldOps, AlliancesJoinLeaveAndRefuse) {
    struct Case {
        const char* camp;
        int32_t bloc;
        int camp_index;
        int32_t doumei;
    };
    const Case cases[] = {
        {"C", 2, C, 2},  // already in the bloc
        {"C", -1, C, 2}, // not in the bloc it leaves
        {"A", -1, A, 0}, // leaves
        {"A", 1, A, 1},  // joins again
        {"C", 4, C, 6},  // joins a second bloc
        {"B", 3, B, 1},  // no such bloc
    };
    for (const Case& c : cases) {
        mode.SetAlliance(c.camp, c.bloc);
        EXPECT_EQ(Row(c.camp_index).Doumei, c.doumei) << c.camp << " " << c.bloc;
    }
    mode.SetAlliance("nobody", 1);
    EXPECT_TRUE(Logged("Err:Not Match Name @ SetAlliance"));
}

// D joins the bloc and so does C, which was not named: it shares bit 8 with the leader A and must
// not be left outside. Bits held before stay set, so D ends at 4 + 1 and C at 8 + 1.
TEST_F(WorldOps, JoiningABlocTakesTheLeadersAlliesAlong) {
    Row(A).Doumei = 1 | 8;
    Row(C).Doumei = 8; // allied with the leader A through another bit
    mode.SetAlliance("D", 1);
    EXPECT_EQ(Row(D).Doumei, 4 | 1);
    EXPECT_EQ(Row(C).Doumei, 8 | 1);
    EXPECT_EQ(Row(B).Doumei, 1);
    EXPECT_TRUE(Logged("Dはドイツと同盟しました。"_sj));
    EXPECT_TRUE(Logged("D-A:3"));
    EXPECT_TRUE(Logged("CはAと同盟しました。1"_sj));
}

// Works like the alliances, with a positive mask to set and a negative one to clear. Clearing a
// bit that is not set changes nothing, so D keeps its 1.
TEST_F(WorldOps, NonAggressionMasks) {
    mode.SetAntiWar("B", 2);
    EXPECT_EQ(Row(B).Fusen, 2);
    mode.SetAntiWar("A", -1);
    EXPECT_EQ(Row(A).Fusen, 0);
    mode.SetAntiWar("D", -2); // not set: nothing
    EXPECT_EQ(Row(D).Fusen, 1);
    mode.SetAntiWar("C", 8);
    EXPECT_EQ(W().GetRelation(W().CampAt(C), W().CampAt(A)), 2); // now neutral
}

// The third argument is read for flags that go into the new unit's record: proto sets Proto and
// csAirborne sets state 6. A new unit is appended to the list, which is why the tests look at the
// last entry.
TEST_F(WorldOps, CreateButaiTakesFlagsAndFaction) {
    mode.CreateButai("L1", "Tank", "proto", "B");
    TButai* u = W().ButaiList.Get(W().ButaiList.Count() - 1);
    EXPECT_EQ(u->Area, W().AreaAt(L1));
    EXPECT_EQ(u->Camp, W().CampAt(B));
    EXPECT_EQ(u->Rec.Proto, 1);
    EXPECT_EQ(u->Rec.ScriptCreated, 1);

    mode.CreateButai("L0", "Ftr", "csAirborne", "");
    u = W().ButaiList.Get(W().ButaiList.Count() - 1);
    EXPECT_EQ(u->Rec.State, 6);
    EXPECT_EQ(u->Camp, W().CampAt(A)); // the area's owner

    // Neither call may leave a half-made unit behind: an aircraft needs an airfield in the area,
    // and an unknown type name only logs an error.
    const int32_t before = W().ButaiList.Count();
    mode.CreateButai("L1", "Ftr", "", "A"); // no airfield
    mode.CreateButai("L1", "nothing", "", "A");
    EXPECT_EQ(W().ButaiList.Count(), before);
    EXPECT_TRUE(Logged("Err:Not Match Name @ CreateButai"));
}

// Creating a carrier fills the first free request slot of its faction, which goes from -1 to 4.
TEST_F(WorldOps, ACarrierAsksItsFactionForAircraft) {
    mode.CreateButai("L0", "CV", "", "B");
    EXPECT_EQ(Row(B).RequestSlots[0].Value, 4);
    EXPECT_EQ(Row(B).RequestSlots[0].Param, 0);
    // Without a faction the request goes to the area's owner, never to a row that is not there.
    mode.CreateButai("L0", "CV", "", "nobody");
    EXPECT_EQ(Row(A).RequestSlots[0].Value, 4);
}

// Goes through the faction's product list, scores the types of the wanted category and creates the
// best one. A best score of 0 means that nothing is created, not that the first entry is taken.
TEST_F(WorldOps, CreateButaiCatPicksTheBestOwnProduct) {
    mode.CreateButaiCat("L1", "呂"_sj, "A"); // kind 1: the tank
    TButai* u = W().ButaiList.Get(W().ButaiList.Count() - 1);
    EXPECT_EQ(u->Arms->Index, Tank);
    EXPECT_EQ(u->Camp, W().CampAt(A));
    EXPECT_EQ(u->Rec.ScriptCreated, 1);

    const int32_t before = W().ButaiList.Count();
    W().Tables().ArmsRows[Tank].FactoryNeed = 7; // no such factory in L1: scores 0
    mode.CreateButaiCat("L1", "呂"_sj, "A");
    W().Tables().ArmsRows[Tank].FactoryNeed = 1;
    // The Tank's owner is A, so B does not get it even though it stands in B's own list.
    Row(B).Products[0].Set("Tank"); // a faction below 9 takes only its own types
    mode.CreateButaiCat("I0", "呂"_sj, "B");
    EXPECT_EQ(W().ButaiList.Count(), before);
}

// Unlike CreateButaiCat this places an order: the unit starts in state 3 with the Tank's two
// production turns to go, and the faction pays 100 funds and 50 industry at once.
TEST_F(WorldOps, ProductButaiCatOrdersAndCharges) {
    mode.ProductButaiCat("L0", "呂"_sj, false, "A");
    TButai* u = W().ButaiList.Get(W().ButaiList.Count() - 1);
    EXPECT_EQ(u->Rec.State, 3);
    EXPECT_EQ(u->Rec.TurnsLeft, 2);
    EXPECT_EQ(Row(A).Money, 9900);
    EXPECT_EQ(Row(A).Indus, 9950);

    Row(A).Money = 0;
    const int32_t before = W().ButaiList.Count();
    mode.ProductButaiCat("L0", "呂"_sj, false, "A"); // cannot pay
    // The cheat lifts only the check of the means. Production in an area the faction does not own
    // is still refused.
    mode.ProductButaiCat("L2", "呂"_sj, true, "A");  // not its area
    EXPECT_EQ(W().ButaiList.Count(), before);
    mode.ProductButaiCat("L0", "呂"_sj, true, "A"); // the cheat pays into debt
    EXPECT_EQ(W().ButaiList.Count(), before + 1);
    EXPECT_EQ(Row(A).Money, -100);
}

// Even at 100 percent only two of the five tanks get the target, the ones with 5 and 4. The rest,
// though not sent, are marked ScriptOrdered as well.
TEST_F(WorldOps, MoveByDomainDrawsAmongTheLargest) {
    std::vector<TButai*> tanks;
    for (int32_t count : {1, 5, 2, 4, 3})
        tanks.push_back(Put(L0, Tank, A, count));
    mode.MoveButaiByDomain("L0", "A", "", "L1", 100, "陸"_sj);
    for (TButai* u : tanks) {
        EXPECT_EQ(u->Rec.ScriptOrdered, 1);
        const bool ordered = u->Rec.Target == L1;
        EXPECT_EQ(ordered, u->Rec.Count >= 4) << u->Rec.Count;
    }
    // Percentage 0 still orders one; a range limit below every range leaves no candidate.
    for (TButai* u : tanks)
        u->ClearOrders();
    // The orders are cleared between the rounds, because a target left from the round before would
    // be counted as a new one.
    mode.MoveButaiByDomain("L0", "A", "", "L1", 0, "陸"_sj);
    int ordered = 0;
    for (TButai* u : tanks)
        ordered += u->Rec.Target == L1;
    EXPECT_EQ(ordered, 1);
    for (TButai* u : tanks)
        u->ClearOrders();
    mode.MoveButaiByDomain("L0", "A", "移<2"_sj, "L1", 100, "陸"_sj);
    for (TButai* u : tanks)
        EXPECT_NE(u->Rec.Target, L1);
}

// The owner is kept twice, in the area and in the progress record, and ChangeArea has to update
// both.
TEST_F(WorldOps, AreasChangeHandsAndTakeHitPoints) {
    mode.ChangeArea("L1", "C");
    EXPECT_EQ(W().AreaAt(L1)->Owner, W().CampAt(C));
    EXPECT_EQ(GameProgress.AreaOwner(L1), C);
    mode.ChangeArea("L1", "nobody");
    EXPECT_TRUE(Logged("Err:Not Match Name @ ChangeArea"));

    struct Case {
        int32_t slot, hp;
        bool applies;
    };
    // Hit points are taken as given, from 0 up to 5000, without a cap. Slot 3 of L0 and the
    // indexes 9 and -1 are refused with a log line.
    for (const Case& c : {Case{1, 0, true}, Case{1, 5000, true}, Case{3, 7, false},
                          Case{9, 7, false}, Case{-1, 7, false}}) {
        // Emptied for each case, so an error logged for an earlier slot is not taken for this
        // one's.
        log.clear();
        const int32_t old = c.slot >= 0 && c.slot < 5 ? W().AreaAt(L0)->Slots[c.slot]->Data.HP : 0;
        mode.SetInstHP("L0", c.slot, c.hp);
        if (c.slot >= 0 && c.slot < 5) {
            EXPECT_EQ(W().AreaAt(L0)->Slots[c.slot]->Data.HP, c.applies ? c.hp : old);
        }
        EXPECT_EQ(Logged("Err @ SetInstHP"), !c.applies) << c.slot;
    }
}

// A new capital also clears the loss mark and its turn. With the mark left set, the loss of the
// new capital would pass as already announced. An unknown area name must leave the old capital in
// place.
TEST_F(WorldOps, CapitalsAndTheirLoss) {
    GameProgress.CapitalLost(A) = 1;
    GameProgress.CapitalLostTurn(A) = 12;
    mode.ResetCapital("A", "L1");
    EXPECT_EQ(Row(A).Capital.View(), "L1");
    EXPECT_EQ(GameProgress.CapitalLost(A), 0);
    EXPECT_EQ(GameProgress.CapitalLostTurn(A), 0);
    mode.ResetCapital("A", "nowhere");
    EXPECT_EQ(Row(A).Capital.View(), "L1");
    EXPECT_TRUE(Logged("Err:Not Match Name @ ResetCapital"));
}

// An installation shot down to 0 hit points counts as not there, although its slot still holds it.
TEST_F(WorldOps, InstallationTestsAndQueries) {
    EXPECT_TRUE(mode.CheckInstIsExists("L0", "港"_sj));
    W().AreaAt(L0)->Slots[1]->Data.HP = 0;
    EXPECT_FALSE(mode.CheckInstIsExists("L0", "港"_sj));
    EXPECT_FALSE(mode.CheckInstIsExists("L0", "nothing"));
    EXPECT_TRUE(Logged("Err:Not Match Name @ CheckInstIsExists"));

    W().AreaAt(L0)->Power = 77;
    W().AreaAt(L0)->Slots[0]->Data.Category = 1;
    W().AreaAt(L0)->Slots[2]->Data.Category = 4;
    Put(L2, Tank, A); // hostile to L2's owner C
    struct Case {
        const char* query;
        int32_t answer;
    };
    // A query is "@A", three digits for the area, "?" and a name. IsPrd combines the categories of
    // the slots, here 1 and 4, to 5. A wrong letter, an area out of range, an unknown name and a
    // text cut short all answer 0 and must not read past the string.
    for (const Case& c : {Case{"@A000?Pwr", 77}, Case{"@A000?IsPrd", 5}, Case{"@A002?IsEnemy", 1},
                          Case{"@A001?IsEnemy", 0}, Case{"@B000?Pwr", 0}, Case{"@A099?Pwr", 0},
                          Case{"@A000?Other", 0}, Case{"@A00", 0}, Case{"", 0}})
        EXPECT_EQ(mode.QueryForScript(c.query), c.answer) << c.query;
}

// Deleting writes "-1" over the entry and does not close the gap, so names may follow an end mark.
// Adding takes the first "-1" or empty place, and a new mark is written behind it only where no
// other product stands.
TEST_F(WorldOps, ProductListsKeepTheirEndMark) {
    using Names = std::vector<std::string>;
    EXPECT_TRUE(mode.AddProduct("A", "Ftr"));
    EXPECT_EQ(Products(A), (Names{"Inf", "Tank", "Ftr", "-1"}));
    mode.DelProduct("A", "Tank");
    EXPECT_EQ(Products(A), (Names{"Inf", "-1", "Ftr", "-1"}));
    EXPECT_TRUE(mode.AddProduct("A", "DD")); // fills the gap without losing Ftr
    EXPECT_EQ(Products(A), (Names{"Inf", "DD", "Ftr", "-1"}));
    EXPECT_TRUE(mode.AddProduct("B", "DD")); // a faction with no list at all
    EXPECT_EQ(Products(B), (Names{"DD", "-1"}));
    // With every place taken there is no mark to replace, and AddProduct must say false instead of
    // overwriting a product.
    for (auto& p : Row(C).Products)
        p.Set("Inf");
    EXPECT_FALSE(mode.AddProduct("C", "DD")); // full
    EXPECT_FALSE(mode.AddProduct("A", "nothing"));
    EXPECT_TRUE(Logged("Err:Not Match Name @ AddProduct"));
    mode.DelProduct("nobody", "DD");
    EXPECT_TRUE(Logged("Err:Not Match Name @ DelProduct"));
}

// The sample world: its land areas start at 28 and its home areas are the table's.
class SampleWorldOps : public ::testing::Test {
  protected:
    // Loads the game's own data through Start. The restore flag and the progress record are global
    // and may hold what an earlier test left, so both are reset before it.
    void SetUp() override {
        platform::SetGameRoot(GAME_DATA_DIR);
        IsRestoring = 0;
        GameProgress = {};
        ASSERT_TRUE(mode.Start());
    }
    TSLGWorld& W() { return mode.World(); }
    // The source text is UTF-8 and the tables hold Shift-JIS, so a name has to be converted before
    // the lookup or it would match nothing.
    TCamp* Camp(const char* utf8) {
        return W().CampAt(W().CampIndexByName(platform::Utf8ToSjis(utf8)));
    }
    TArea* Area(const char* utf8) {
        return W().AreaAt(W().AreaIndexByName(platform::Utf8ToSjis(utf8)));
    }

    TSLGMode mode{nullptr};
};

// The same call is made twice, first with the foreign unit in Berlin and then without it. Only the
// guest differs, so it alone must be the reason for the refusal.
TEST_F(SampleWorldOps, JoiningIsRefusedWhileANonAggressionPartyStandsInTheLand) {
    TCamp* germany = Camp("ドイツ");
    const int32_t doumei = germany->Row->Doumei;
    TButai* guest = W().NewButai(Area("ベルリン")->Slots[0], 0);
    guest->SetCamp(Camp("イタリア")); // shares Germany's non-aggression bit
    mode.SetAlliance("ドイツ"_sj, 2);
    EXPECT_EQ(germany->Row->Doumei, doumei);
    guest->Delete();
    mode.SetAlliance("ドイツ"_sj, 2);
    EXPECT_EQ(germany->Row->Doumei, doumei | 2);
}

// Takes the same signed bloc numbers as SetAlliance. The first two checks mask one bit, since
// Britain may hold others, while Spain must end up in bloc 4 alone.
TEST_F(SampleWorldOps, UnionsGoThroughTheBlocsLeader) {
    TCamp* britain = Camp("イギリス");
    TCamp* spain = Camp("スペイン");
    mode.SetUnion("イギリス"_sj, 1); // the leader of bloc 1 is Germany: Britain joins
    EXPECT_EQ(britain->Row->Doumei & 1, 1);
    mode.SetUnion("イギリス"_sj, -2); // Britain leads bloc 2 and cannot leave it
    EXPECT_EQ(britain->Row->Doumei & 2, 2);
    mode.SetUnion("スペイン"_sj, 4);
    EXPECT_EQ(spain->Row->Doumei, 4);
}

// The first name is the invaded faction and the second the invader: the answer is yes once the
// invader owns one of the other's home areas.
TEST_F(SampleWorldOps, InvasionOfTheHomeAreas) {
    const int32_t home = HomeAreas[0][4]; // one of faction 3's
    TArea* area = W().AreaAt(home);
    ASSERT_NE(area, nullptr);
    const std::string germany = W().CampAt(3)->Row->Name.Str();
    const std::string britain = W().CampAt(4)->Row->Name.Str();
    EXPECT_FALSE(mode.CheckInvaded(germany, britain));
    mode.ChangeArea(area->Row->Name.View(), britain);
    EXPECT_TRUE(mode.CheckInvaded(germany, britain));
    EXPECT_FALSE(mode.CheckInvaded(germany, "nobody"));
    // Row 0 of the table belongs to faction 3 and row 5 to faction 8. Factions 2 and 9 lie just
    // outside, and the answer has to be false without reading beyond the rows.
    EXPECT_FALSE(mode.CheckInvaded(W().CampAt(2)->Row->Name.View(), britain));
    EXPECT_FALSE(mode.CheckInvaded(W().CampAt(9)->Row->Name.View(), britain));
}

// The last argument turns the meaning of the area around: with false the named area is the one to
// avoid and the best other land area of the faction is chosen, with true the named area itself
// becomes the capital.
TEST_F(SampleWorldOps, ACapitalMovesToTheBestOtherArea) {
    TCamp* germany = Camp("ドイツ");
    mode.ResetCapitalSuite("ドイツ"_sj, "ベルリン"_sj, false);
    const TArea* capital = W().AreaAt(W().AreaIndexByName(germany->Row->Capital.View()));
    ASSERT_NE(capital, nullptr);
    EXPECT_NE(capital, Area("ベルリン"));
    EXPECT_EQ(capital->Owner, germany);
    EXPECT_GE(capital->Index, FirstLandArea);
    mode.ResetCapitalSuite("ドイツ"_sj, "ベルリン"_sj, true);
    EXPECT_EQ(germany->Row->Capital.View(), "ベルリン"_sj);
}

// An ordered building only sets the slot's UpgradeTarget and takes the funds now. An instant one
// is there at once, in the slot and in the area's SlotSpec.
TEST_F(SampleWorldOps, BuildsOrderedOrInstant) {
    TArea* berlin = Area("ベルリン");
    const TCamp* germany = Camp("ドイツ");
    // Finds the first empty or vacant slot in the same order BuildInst has to follow. The check
    // below would otherwise look at the wrong slot.
    int32_t free = -1;
    for (int32_t s = 0; s < SlotCount && free < 0; ++s)
        if (berlin->Slots[s]->IsNone() || berlin->Slots[s]->IsVacant()) free = s;
    ASSERT_GE(free, 0);
    const int32_t money = germany->Row->Money;
    const int32_t port = W().InstTypeIndexByName("港"_sj);
    ASSERT_GE(port, 0);
    mode.BuildInst(berlin->Row->Name.View(), "港"_sj, false);
    EXPECT_EQ(berlin->Slots[free]->Data.UpgradeTarget, port);
    EXPECT_EQ(germany->Row->Money, money - W().Tables().InstTypeRows[port].FundsCost);

    TArea* rome = Area("ローマ");
    int32_t slot = -1;
    for (int32_t s = 0; s < SlotCount && slot < 0; ++s)
        if (rome->Slots[s]->IsNone() || rome->Slots[s]->IsVacant()) slot = s;
    ASSERT_GE(slot, 0);
    mode.BuildInst(rome->Row->Name.View(), "港"_sj, true);
    EXPECT_EQ(rome->Slots[slot]->Data.Name.View(), "港"_sj);
    EXPECT_EQ(rome->Row->SlotSpec[slot].View(), "港"_sj);
    // The instant building replaces the slot's whole record, so the area and slot indexes have to
    // be filled in again.
    EXPECT_EQ(rome->Slots[slot]->Data.AreaIndex, rome->Index);
    EXPECT_EQ(rome->Slots[slot]->Data.SlotIndex, slot);
}

} // namespace
