// Shortest chains over the area graph: route distances for the computer players, land and sea
// paths for move orders, and the single next step toward a goal.
#include "engine/debug_log.h"
#include "platform/cp932.h"
#include "world/domain_tables.h"
#include "world/slg_world.h"

#include <algorithm>
#include <cstring>

using platform::operator""_sj;

namespace {

constexpr int32_t Infinite = TSLGWorld::InfiniteCost;

// Entries 0 .. SeaLink-1, never beyond the twelfth.
int32_t LandRangeEnd(const TArea* a) {
    return std::clamp<int32_t>(a->Row->SeaLink, 0, MaxConnections);
}
// Entries 0 .. SeaNeighbours, the bound included.
int32_t SeaRangeEnd(const TArea* a) {
    return std::clamp<int32_t>(a->Row->SeaNeighbours + 1, 0, MaxConnections);
}
int32_t RangeEnd(const TArea* a) {
    return a->IsSea() ? SeaRangeEnd(a) : LandRangeEnd(a);
}

std::string NameOf(const TCamp* c) {
    return c ? c->Row->Name.Str() : std::string();
}
std::string NameOf(const TArea* a) {
    return a ? a->Row->Name.Str() : std::string();
}

} // namespace

void TSLGWorld::RunPathSearch(TArea* root, int32_t* distance, bool naval) {
    const int32_t count = std::clamp<int32_t>(Tables().AreaCount, 0, MaxAreas);
    for (int32_t i = 0; i < MaxAreas; ++i) {
        distance[i] = Infinite;
        root->PathPrev[i] = -1;
    }
    for (int32_t i = 0; i < count; ++i)
        if (Areas[i]) Areas[i]->Visited = 0;
    distance[root->Index] = 0;
    for (;;) {
        int32_t v = -1;
        for (int32_t i = 0; i < count; ++i)
            if (Areas[i] && !Areas[i]->Visited && distance[i] < Infinite &&
                (v < 0 || distance[i] < distance[v]))
                v = i;
        if (v < 0) break;
        Areas[v]->Visited = 1;
        for (const TLink& link : LinkTable[v]) {
            const int32_t n = link.Area;
            if (n < 0) break;
            // A visited area keeps its distance: no cost, however low, can lead back into it.
            if (n >= count || !Areas[n] || Areas[n]->Visited) continue;
            int32_t cost = link.Cost;
            if (naval && Areas[v]->IsSeaRoute(Areas[n])) cost = 1;
            if (cost == Infinite || cost < 0) continue;
            const int64_t through = static_cast<int64_t>(distance[v]) + cost;
            if (through < distance[n]) {
                distance[n] = static_cast<int32_t>(through);
                root->PathPrev[n] = v;
            }
        }
    }
}

void TSLGWorld::ComputeRouteDistances(TCamp* camp, TArea* area) {
    if (!area) return;
    const bool allied = (GetRelation(camp, area->Owner) & 1) != 0;
    const bool cached = camp && camp->Row->Doumei != 0 && allied && area->RouteCached;
    if (!cached) {
        if (allied) area->RouteCached = 1;
        std::memset(LinkTable, 0xFF, sizeof LinkTable);
        const int32_t count = std::clamp<int32_t>(Tables().AreaCount, 0, MaxAreas);
        for (int32_t i = 0; i < count; ++i) {
            const TArea* from = Areas[i];
            if (!from) continue;
            const bool isRoot = from == area;
            const int32_t end = RangeEnd(from);
            for (int32_t k = 0; k < end; ++k) {
                const int32_t n = from->Row->ConnIndex[k];
                const TArea* to = AreaAt(n);
                if (n < 0 || n >= count || !to) break;
                const int32_t relation = GetRelation(camp, to->Owner);
                const int32_t value = from->Row->LinkValue[k];
                int64_t cost = value;
                if (relation & (1 | 4)) cost = isRoot ? 1 : value;
                if (relation == 0) cost = isRoot ? 11 : static_cast<int64_t>(value) + 10;
                if (relation & 2) cost = isRoot ? 9999 : static_cast<int64_t>(value) + 9999;
                if (value == -1 || cost >= Infinite) cost = Infinite;
                LinkTable[i][k] = {n, static_cast<int32_t>(cost)};
            }
        }
        RunPathSearch(area, area->RouteDistance, false);
    }
    const int32_t end = RangeEnd(area);
    for (int32_t k = 0; k < end; ++k) {
        const int32_t n = area->Row->ConnIndex[k];
        if (n >= 0 && n < MaxAreas) area->RouteDistance[n] = 1;
    }
    area->RouteDistance[area->Index] = 0;
    std::copy(std::begin(area->RouteDistance), std::end(area->RouteDistance),
              LastRouteDistance.begin());
}

void TSLGWorld::BuildLinkTableForPath(const TCamp* startOwner, bool /*naval*/) {
    std::memset(LinkTable, 0xFF, sizeof LinkTable);
    const int32_t count = std::clamp<int32_t>(Tables().AreaCount, 0, MaxAreas);
    for (int32_t i = 0; i < count; ++i) {
        const TArea* from = Areas[i];
        if (!from) continue;
        for (int32_t k = 0; k < MaxConnections; ++k) {
            const int32_t n = from->Row->ConnIndex[k];
            const TArea* to = AreaAt(n);
            if (n < 0 || n >= count || !to) break;
            int64_t cost = from->Row->LinkValue[k];
            if (GetRelation(startOwner, to->Owner) & 2) cost += 9999;
            LinkTable[i][k] = {n, static_cast<int32_t>(std::min<int64_t>(cost, Infinite))};
        }
    }
}

void TSLGWorld::FindPath(int32_t hostile, int32_t start, TPathBuffer& path, int32_t dest,
                         bool naval) {
    TArea* s = AreaAt(start);
    TArea* t = AreaAt(dest);
    if (!s || !t) return;
    if (hostile != 0 || !t->PathCached) {
        if (hostile == 0) t->PathCached = 1;
        BuildLinkTableForPath(s->Owner, naval);
        RunPathSearch(t, t->PathDistance, naval);
    }
    if (s == t) return;
    int32_t at = start;
    for (std::size_t k = 0; k < path.size(); ++k) {
        const int32_t next = t->PathPrev[at];
        path[k] = next;
        if (next == dest || next < 0 || next >= MaxAreas) break;
        at = next;
    }
}

void TSLGWorld::FindLandPath(int32_t hostile, int32_t start, TPathBuffer& path, int32_t dest) {
    FindPath(hostile, start, path, dest, false);
}

void TSLGWorld::FindSeaPath(int32_t hostile, int32_t start, TPathBuffer& path, int32_t dest) {
    FindPath(hostile, start, path, dest, true);
}

void TSLGWorld::GetRouteNames(std::vector<std::string>& names, int32_t dest, int32_t start) {
    const TArea* s = AreaAt(start);
    const TArea* t = AreaAt(dest);
    if (dest == start || !s || !t) return;
    const int32_t hostile = (GetRelation(t->Owner, PlayerCamp) & 1) ? 0 : 1;
    TPathBuffer path;
    path.fill(-1);
    FindLandPath(hostile, start, path, dest);
    names.push_back(NameOf(s));
    for (const int32_t a : path) {
        if (a < 0) break;
        names.push_back(NameOf(AreaAt(a)));
    }
}

TArea* TSLGWorld::NextStepToward(TCamp* camp, TArea* from, int32_t range, int32_t domain,
                                 TArea* goal) {
    if (from == goal) return from;
    if (!from || !goal) return nullptr;
    std::string line =
        "移動陣営："_sj + NameOf(camp) + "出発地"_sj + NameOf(from) + "目的地"_sj + NameOf(goal);
    TArea* step = nullptr;
    const auto nearestNeighbour = [&](int32_t end) {
        int32_t best = Infinite;
        for (int32_t k = 0; k < end; ++k) {
            TArea* n = AreaAt(from->Row->ConnIndex[k]);
            if (!n) continue;
            const int32_t d = goal->RouteDistance[n->Index];
            if (d < best) {
                best = d;
                step = n;
            }
        }
    };
    const auto& dist = Tables().AreaDist;
    switch (domain) {
    case DomainLand:
        line += "(陸)"_sj;
        nearestNeighbour(LandRangeEnd(from));
        break;
    case DomainSea:
        line += "(海)"_sj;
        nearestNeighbour(SeaRangeEnd(from));
        break;
    case DomainAir: {
        line += "(空)"_sj;
        const int32_t g = goal->Index;
        const int32_t d0 = dist[from->Index][g];
        const int32_t count = std::clamp<int32_t>(Tables().AreaCount, 0, MaxAreas);
        TArea* best = from;
        for (int32_t c = 0; c < count; ++c) {
            TArea* cand = Areas[c];
            if (!cand || dist[c][g] >= d0 || cand->LastAirfieldSlot() == -1 ||
                GetRelation(cand->Owner, camp) != 0)
                continue;
            if (dist[c][from->Index] < 2 * static_cast<int64_t>(range) &&
                dist[c][from->Index] < dist[best->Index][g])
                best = cand;
        }
        if (best->LastAirfieldSlot() != -1) step = best;
        break;
    }
    default:
        break;
    }
    line += step ? " 移動先:"_sj + NameOf(step) : " 移動先なし"_sj;
    DebugLog(line);
    return step;
}
