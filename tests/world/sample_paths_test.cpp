// Path searches and random orders on the generated sample world.
#include "engine/records.h"
#include "move_fuzz.h"
#include "support/sample_world.h"
#include "world/slg_world.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The cost of a link as the searches price it, for a unit whose start area has this owner.
int64_t LinkCost(TSLGWorld& w, const TCamp* startOwner, int32_t v, int32_t k, bool sea) {
    const TAreaRec& r = *w.AreaAt(v)->Row;
    const TArea* n = w.AreaAt(r.ConnIndex[k]);
    int64_t c = r.LinkValue[k];
    if (w.GetRelation(startOwner, n->Owner) & 2) c += 9999;
    if (sea && w.AreaAt(v)->IsSeaRoute(n)) c = 1;
    return c;
}

// Every area's path to every destination is a chain of neighbours, as cheap as the cheapest
// chain found by plain relaxation, and on equal chains it follows the area settled first
// (lower distance, then lower index).
void CheckAllPaths(TSLGWorld& w, bool sea) {
    const int32_t count = w.Tables().AreaCount;
    for (int32_t t = 0; t < count; ++t) {
        const TCamp* owner = w.AreaAt(t)->Owner;
        for (int32_t s = 0; s < count; ++s) {
            if (w.AreaAt(s)->Owner != owner) continue; // priced by the start's owner
            std::vector<int64_t> d(static_cast<std::size_t>(count), INT64_MAX);
            d[static_cast<std::size_t>(t)] = 0;
            for (bool changed = true; changed;) {
                changed = false;
                for (int32_t v = 0; v < count; ++v) {
                    if (d[v] == INT64_MAX) continue;
                    for (int32_t k = 0; k < MaxConnections; ++k) {
                        const int32_t n = w.AreaAt(v)->Row->ConnIndex[k];
                        if (n < 0) break;
                        const int64_t c = LinkCost(w, owner, v, k, sea);
                        if (c >= 0 && d[v] + c < d[n]) {
                            d[n] = d[v] + c;
                            changed = true;
                        }
                    }
                }
            }
            TSLGWorld::TPathBuffer path;
            path.fill(-1);
            for (TArea* a : w.Areas)
                if (a) a->PathCached = 0;
            if (sea)
                w.FindSeaPath(1, s, path, t);
            else
                w.FindLandPath(1, s, path, t);
            if (s == t || d[s] == INT64_MAX) {
                EXPECT_EQ(path[0], -1) << s << "->" << t;
                continue;
            }
            int64_t cost = 0;
            int32_t at = s;
            for (int32_t step : path) {
                if (step < 0) break;
                // The search runs from the destination: the link priced is step -> at.
                int32_t k = 0;
                while (k < MaxConnections && w.AreaAt(step)->Row->ConnIndex[k] != at)
                    ++k;
                ASSERT_LT(k, MaxConnections) << s << "->" << t << " breaks at " << at;
                const int64_t c = LinkCost(w, owner, step, k, sea);
                cost += c;
                // Tie-break: no predecessor settled before `step` reaches `at` as cheaply.
                for (int32_t p = 0; p < count; ++p) {
                    if (p == step || d[p] == INT64_MAX) continue;
                    for (int32_t j = 0; j < MaxConnections; ++j) {
                        if (w.AreaAt(p)->Row->ConnIndex[j] < 0) break;
                        if (w.AreaAt(p)->Row->ConnIndex[j] != at) continue;
                        const int64_t cp = LinkCost(w, owner, p, j, sea);
                        const bool earlier = d[p] < d[step] || (d[p] == d[step] && p < step);
                        EXPECT_FALSE(cp >= 0 && d[p] + cp == d[at] && earlier && d[p] < d[at])
                            << s << "->" << t << " at " << at << " via " << step << " not " << p;
                    }
                }
                at = step;
            }
            EXPECT_EQ(at, t) << s << "->" << t;
            EXPECT_EQ(cost, d[s]) << s << "->" << t;
        }
    }
}

TEST(SamplePaths, EveryLandPathIsShortestWithTheTieBreak) {
    auto w = LoadSampleWorld();
    CheckAllPaths(*w, false);
}

TEST(SamplePaths, EverySeaPathIsShortestWithTheTieBreak) {
    auto w = LoadSampleWorld();
    CheckAllPaths(*w, true);
}

TEST(SamplePaths, RandomOrdersKeepEveryInvariant) {
    auto w = LoadSampleWorld();
    GameState.ButaiSerial = 1000;
    move_fuzz::Run(*w, 1942, 4000);
}

} // namespace
