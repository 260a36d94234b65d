#include "support/small_world.h"

#include <gtest/gtest.h>

using namespace small_world;

namespace {

std::vector<int32_t> LandPath(TSLGWorld& w, int32_t hostile, int32_t from, int32_t to) {
    TSLGWorld::TPathBuffer path;
    path.fill(-1);
    w.FindLandPath(hostile, from, path, to);
    std::vector<int32_t> out;
    for (int32_t a : path) {
        if (a < 0) break;
        out.push_back(a);
    }
    return out;
}

std::vector<int32_t> SeaPath(TSLGWorld& w, int32_t from, int32_t to) {
    TSLGWorld::TPathBuffer path;
    path.fill(-1);
    w.FindSeaPath(1, from, path, to);
    std::vector<int32_t> out;
    for (int32_t a : path) {
        if (a < 0) break;
        out.push_back(a);
    }
    return out;
}

constexpr int32_t Inf = TSLGWorld::InfiniteCost;

TEST(RouteDistances, PriceEachEnteredAreaByItsOwner) {
    auto w = Build();
    w->ComputeRouteDistances(w->CampAt(A), w->AreaAt(L0));
    // Hostile L2 costs 1 + 10, D's L3 1 + 9999; I0 lies outside S1's sea range.
    const int32_t expected[] = {0, 1, 12, 10012, 1, 2, Inf};
    for (int a = 0; a < AreaTotal; ++a)
        EXPECT_EQ(w->AreaAt(L0)->RouteDistance[a], expected[a]) << "area " << a;
    EXPECT_EQ(w->LastRouteDistance[L2], 12);
}

TEST(RouteDistances, LinksOutOfTheRootHaveFixedPrices) {
    auto w = Build([](WorldTables& t) {
        t.AreaRows[L1].LinkValue[1] = 5; // L1 -> L2, hostile: 11 out of the root, not 15
        t.AreaRows[L2].LinkValue[1] = 5; // L2 -> L3, non-aggression: 5 + 9999
    });
    w->ComputeRouteDistances(w->CampAt(A), w->AreaAt(L1));
    EXPECT_EQ(w->AreaAt(L1)->RouteDistance[L3], 11 + 5 + 9999);
    EXPECT_EQ(w->AreaAt(L1)->RouteDistance[L2], 1); // a direct neighbour
}

TEST(RouteDistances, UnusableLinkIsNeverTakenButNeighboursCountOne) {
    auto w = Build([](WorldTables& t) {
        t.AreaRows[L0].LinkValue[0] = -1; // L0 -> L1
        t.AreaRows[L0].LinkValue[1] = 5;  // L0 -> S0
    });
    w->ComputeRouteDistances(w->CampAt(A), w->AreaAt(L0));
    const TArea* root = w->AreaAt(L0);
    EXPECT_EQ(root->RouteDistance[L1], 1);
    EXPECT_EQ(root->RouteDistance[S0], 1);
    // From the root the S0 entry costs 1 whatever its value; L1 is not a way through.
    EXPECT_EQ(root->RouteDistance[S1], 2);
    EXPECT_EQ(root->RouteDistance[L2], 13);
}

// Past the root the same holds: a -1 link, and an entry whose name is no area (which also ends
// its row), leave L1 no way on to L2, which is then reached by sea: 1 + 1 + 11, and L3 behind it
// for 9999 + 1 more.
TEST(RouteDistances, UnusableEntriesOutOfOtherAreasAreNeverTaken) {
    struct Case {
        const char* what;
        void (*adjust)(WorldTables&);
    } cases[] = {
        {"link value -1", [](WorldTables& t) { t.AreaRows[L1].LinkValue[1] = -1; }},
        {"a name of no area before the link",
         [](WorldTables& t) {
             t.AreaRows[L1].ConnName[0].Set("Nowhere");
             t.AreaRows[L1].ConnIndex[0] = -1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = Build(c.adjust);
        w->ComputeRouteDistances(w->CampAt(A), w->AreaAt(L0));
        const int32_t expected[] = {0, 1, 13, 10013, 1, 2, Inf};
        for (int a = 0; a < AreaTotal; ++a)
            EXPECT_EQ(w->AreaAt(L0)->RouteDistance[a], expected[a]) << "area " << a;
    }
}

TEST(RouteDistances, AlliedResultIsCachedOnlyForAnAlliance) {
    auto w = Build();
    TCamp* a = w->CampAt(A);
    w->ComputeRouteDistances(a, w->AreaAt(L0));
    EXPECT_EQ(w->AreaAt(L0)->RouteCached, 1);
    w->Tables().AreaRows[L1].LinkValue[1] = 50; // L1 -> L2
    w->ComputeRouteDistances(a, w->AreaAt(L0));
    EXPECT_EQ(w->AreaAt(L0)->RouteDistance[L2], 12);
    w->ComputeRouteDistances(a, w->AreaAt(L2)); // hostile: searched, never cached
    EXPECT_EQ(w->AreaAt(L2)->RouteCached, 0);
    a->Row->Doumei = 0;
    w->ComputeRouteDistances(a, w->AreaAt(L0));
    EXPECT_EQ(w->AreaAt(L0)->RouteDistance[L2], 13); // now through the sea
}

TEST(LandPath, ShortestRouteAndTieBreak) {
    struct Case {
        const char* name;
        int32_t l1ToL0;
        int32_t from, to;
        std::vector<int32_t> path;
    } cases[] = {
        {"along the land", 1, L0, L3, {L1, L2, L3}},
        {"equal routes: the area settled first leads", 2, L0, L2, {L1, L2}},
        {"the sea way when shorter", 3, L0, L2, {S0, S1, L2}},
        {"start is destination", 1, L2, L2, {}},
    };
    for (const Case& c : cases) {
        auto w = Build([&](WorldTables& t) { t.AreaRows[L1].LinkValue[0] = c.l1ToL0; });
        EXPECT_EQ(LandPath(*w, 1, c.from, c.to), c.path) << c.name;
    }
}

TEST(LandPath, NonAggressionOnlyWhenNothingElseLeadsThere) {
    auto w = Build([](WorldTables& t) {
        // D also holds L1: A's way from L0 to L2 goes around by sea.
        t.AreaRows[L1].OwnerName = t.CampRows[D].Name;
    });
    EXPECT_EQ(LandPath(*w, 1, L0, L2), (std::vector<int32_t>{S0, S1, L2}));
    EXPECT_EQ(LandPath(*w, 1, L0, L1), (std::vector<int32_t>{L1}));
}

TEST(LandPath, FriendlyTreeIsReusedWithinTheTurnHostileIsNot) {
    auto w = Build();
    EXPECT_EQ(LandPath(*w, 0, L2, L0), (std::vector<int32_t>{L1, L0}));
    w->Tables().AreaRows[L1].LinkValue[1] = 50; // L1 -> L2, used from the root L0
    EXPECT_EQ(LandPath(*w, 0, L2, L0), (std::vector<int32_t>{L1, L0}));
    EXPECT_EQ(LandPath(*w, 1, L2, L0), (std::vector<int32_t>{S1, S0, L0}));
}

TEST(LandPath, NegativeLinksMakeNoCycle) {
    auto w = Build([](WorldTables& t) {
        t.AreaRows[L1].LinkValue[1] = -1; // L1 -> L2
        t.AreaRows[L2].LinkValue[0] = -1; // L2 -> L1
        t.AreaRows[L2].OwnerName = t.CampRows[D].Name;
    });
    EXPECT_EQ(LandPath(*w, 1, L0, L3), (std::vector<int32_t>{S0, S1, L2, L3}));
    EXPECT_EQ(LandPath(*w, 1, L3, L0), (std::vector<int32_t>{L2, S1, S0, L0}));
    // An area that no chain reaches gives an empty path.
    auto cut = Build([](WorldTables& t) { t.AreaRows[L2].ConnIndex[1] = -1; });
    EXPECT_EQ(LandPath(*cut, 1, L3, L0), std::vector<int32_t>{});
}

TEST(SeaPath, NavalLinksCostOne) {
    auto w = Build([](WorldTables& t) {
        for (int k = 0; k < 3; ++k)
            t.AreaRows[S1].LinkValue[k] = t.AreaRows[S0].LinkValue[k] = 7;
    });
    EXPECT_EQ(SeaPath(*w, S0, I0), (std::vector<int32_t>{S1, I0}));
    EXPECT_EQ(SeaPath(*w, S0, L2), (std::vector<int32_t>{S1, L2}));
    EXPECT_EQ(LandPath(*w, 1, S0, L2), (std::vector<int32_t>{L0, L1, L2}));
}

TEST(RouteNames, StartThenEveryStep) {
    auto w = Build();
    std::vector<std::string> names;
    w->GetRouteNames(names, L3, L0);
    EXPECT_EQ(names, (std::vector<std::string>{"L0", "L1", "L2", "L3"}));
    names.clear();
    w->GetRouteNames(names, L0, L0);
    EXPECT_TRUE(names.empty());
}

TEST(NextStep, ByDomain) {
    auto w = Build();
    TCamp* a = w->CampAt(A);
    w->ComputeRouteDistances(a, w->AreaAt(L0));
    const auto step = [&](int32_t from, int32_t range, int32_t domain, int32_t goal) {
        TArea* s = w->NextStepToward(a, w->AreaAt(from), range, domain, w->AreaAt(goal));
        return s ? s->Index : -1;
    };
    EXPECT_EQ(step(L2, 3, 0, L0), L1);
    EXPECT_EQ(step(S1, 3, 1, L0), S0);
    EXPECT_EQ(step(L0, 3, 0, L0), L0);
    EXPECT_EQ(step(L0, 3, 3, L2), -1);
    EXPECT_EQ(step(L0, 3, 4, L2), -1);
    // Air: a hostile airfield nearer the goal and within reach; else the start when it has one.
    EXPECT_EQ(step(L0, 3, 2, L3), L2);
    EXPECT_EQ(step(L0, 1, 2, L3), L0);
    EXPECT_EQ(step(S0, 1, 2, L3), -1);
}

} // namespace
