// Shortest chains over the area graph: route distances for the computer players, land and sea
// paths for move orders, and the single next step toward a goal.
#include "engine/debug_log.h"
#include "platform/cp932.h"
#include "world/domain_tables.h"
#include "world/slg_world.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <utility>

using platform::operator""_sj;

namespace {

// Stands both for an area that no path reaches and for a link that may not be taken.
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

// The open areas of a path search by distance: a tournament over a power of two of leaves,
// each match won by the nearer area and, between equals, by the lower index.
class NearestOpenArea {
  public:
    explicit NearestOpenArea(int32_t count) : count_(count) {
        // With every distance infinite each match is a tie, and a tie goes to the lower index, so
        // the left winner can be copied up without playing the matches.
        std::fill(std::begin(dist_), std::end(dist_), Infinite);
        for (int32_t i = 0; i < kLeaves; ++i)
            winner_[kLeaves + i] = i;
        for (int32_t node = kLeaves - 1; node >= 1; --node)
            winner_[node] = winner_[2 * node];
    }
    // Opens the area or brings it nearer.
    void Set(int32_t area, int32_t distance) {
        dist_[area] = distance;
        Replay(area);
    }
    // The nearest open area, closed now; -1 when none is open.
    int32_t Take() {
        const int32_t best = winner_[1];
        // A tournament with nothing open still has a winner, area 0 at infinite distance, so it is
        // the distance that tells there is nothing to take.
        if (best >= count_ || dist_[best] == Infinite) return -1;
        dist_[best] = Infinite;
        Replay(best);
        return best;
    }

  private:
    static constexpr int32_t kLeaves = 128;
    static_assert(kLeaves >= MaxAreas);
    int32_t Better(int32_t a, int32_t b) const {
        if (dist_[b] < dist_[a]) return b;
        if (dist_[a] < dist_[b]) return a;
        return a < b ? a : b;
    }
    // Only the matches between the area's leaf and the top can change. Area 5 sits at leaf 133, so
    // nodes 66, 33, 16, 8, 4, 2 and 1 are replayed.
    void Replay(int32_t area) {
        for (int32_t node = (kLeaves + area) / 2; node >= 1; node /= 2)
            winner_[node] = Better(winner_[2 * node], winner_[2 * node + 1]);
    }
    int32_t count_;
    int32_t dist_[kLeaves];
    int32_t winner_[2 * kLeaves];
};

} // namespace

// Asks for the relation once per area, so that pricing can look it up for every link leading
// there. A missing area keeps 0.
std::array<int32_t, MaxAreas> TSLGWorld::RelationsToOwners(const TCamp* camp, int32_t count) const {
    std::array<int32_t, MaxAreas> relations{};
    for (int32_t i = 0; i < count; ++i)
        if (Areas[i]) relations[static_cast<std::size_t>(i)] = GetRelation(camp, Areas[i]->Owner);
    return relations;
}

// A hit needs the same root, the same area count and a link table equal byte for byte. It restores
// all that the search would have left behind: the distances, the root's PathPrev and the Visited
// marks.
bool TSLGWorld::RecallPathSearch(TArea* root, int32_t* distance, int32_t count) {
    const int32_t r = root->Index;
    if (r < 0 || r >= MaxAreas) return false;
    const std::size_t first = static_cast<std::size_t>(r) * kPathMemoWays;
    if (first >= pathMemo_.size()) return false;
    for (std::size_t w = first; w < first + kPathMemoWays; ++w) {
        const TPathMemo& m = pathMemo_[w];
        if (!m.Valid || m.Count != count || std::memcmp(m.Links, LinkTable, sizeof LinkTable) != 0)
            continue;
        std::copy(std::begin(m.Distance), std::end(m.Distance), distance);
        std::copy(std::begin(m.Prev), std::end(m.Prev), root->PathPrev);
        for (int32_t i = 0; i < count; ++i)
            if (Areas[i]) Areas[i]->Visited = m.Visited[i];
        return true;
    }
    return false;
}

// Must run right after the search, while LinkTable, PathPrev and the Visited marks still belong to
// this root.
void TSLGWorld::RememberPathSearch(const TArea* root, const int32_t* distance, int32_t count) {
    const int32_t r = root->Index;
    if (r < 0 || r >= MaxAreas) return;
    // Room for the roots searched so far only: a small world needs a few of the 110.
    const std::size_t needed = (static_cast<std::size_t>(r) + 1) * kPathMemoWays;
    if (pathMemo_.size() < needed) pathMemo_.resize(needed);
    // The ways of a root are replaced in turn.
    uint8_t& next = pathMemoNext_[static_cast<std::size_t>(r)];
    TPathMemo& m = pathMemo_[static_cast<std::size_t>(r) * kPathMemoWays + next];
    next = static_cast<uint8_t>((next + 1) % kPathMemoWays);
    m.Valid = true;
    m.Count = count;
    std::memcpy(m.Links, LinkTable, sizeof LinkTable);
    std::copy(distance, distance + MaxAreas, m.Distance);
    std::copy(std::begin(root->PathPrev), std::end(root->PathPrev), m.Prev);
    for (int32_t i = 0; i < MaxAreas; ++i)
        m.Visited[i] = i < count && Areas[i] ? Areas[i]->Visited : 0;
}

// Dijkstra's search outward from root over LinkTable, which must be filled beforehand. PathPrev[n]
// gets the area from which n was reached, which is the next step from n back toward root. Areas
// never reached keep Infinite and -1.
void TSLGWorld::RunPathSearch(TArea* root, int32_t* distance) {
    const int32_t count = std::clamp<int32_t>(Tables().AreaCount, 0, MaxAreas);
    if (RecallPathSearch(root, distance, count)) return;
    for (int32_t i = 0; i < MaxAreas; ++i) {
        distance[i] = Infinite;
        root->PathPrev[i] = -1;
    }
    for (int32_t i = 0; i < count; ++i)
        if (Areas[i]) Areas[i]->Visited = 0;
    distance[root->Index] = 0;
    // The next area is the nearest unvisited one, the lowest index among equals, as a scan of
    // every area would pick it: a tournament over the areas keeps that choice at its root.
    NearestOpenArea open(count);
    if (root->Index >= 0 && root->Index < count && Areas[root->Index]) open.Set(root->Index, 0);
    for (int32_t v = open.Take(); v >= 0; v = open.Take()) {
        Areas[v]->Visited = 1;
        for (const TLink& link : LinkTable[v]) {
            const int32_t n = link.Area;
            if (n < 0) break;
            // A visited area keeps its distance: no cost, however low, can lead back into it.
            if (n >= count || !Areas[n] || Areas[n]->Visited) continue;
            const int32_t cost = link.Cost;
            if (cost == Infinite || cost < 0) continue;
            // The sum is taken in 64 bits so that it cannot overflow. It is stored only when below
            // the known distance, so it fits in 32 bits again, and of two equally long ways the
            // first one found is kept.
            const int64_t through = static_cast<int64_t>(distance[v]) + cost;
            if (through < distance[n]) {
                distance[n] = static_cast<int32_t>(through);
                root->PathPrev[n] = v;
                open.Set(n, distance[n]);
            }
        }
    }
    RememberPathSearch(root, distance, count);
}

// Prices each link of area i by the relation to the owner of the area it leads to. A link value of
// 3 costs 3 with bit 1 or 4 set, 13 at relation 0 and 10002 with bit 2; from the root the same
// links cost 1, 11 and 9999. Bit 2 is tested last and wins over the others.
void TSLGWorld::PriceRouteRow(int32_t i, const std::array<int32_t, MaxAreas>& relations,
                              int32_t count, bool isRoot) {
    // Bytes of 0xFF make every entry -1, which ends the row for the search. They also give unused
    // entries one fixed content, so that the memo can compare whole tables with memcmp.
    std::memset(LinkTable[i], 0xFF, sizeof LinkTable[i]);
    const TArea* from = Areas[i];
    if (!from) return;
    const int32_t end = RangeEnd(from);
    for (int32_t k = 0; k < end; ++k) {
        const int32_t n = from->Row->ConnIndex[k];
        const TArea* to = AreaAt(n);
        if (n < 0 || n >= count || !to) break;
        const int32_t relation = relations[static_cast<std::size_t>(n)];
        const int32_t value = from->Row->LinkValue[k];
        int64_t cost = value;
        if (relation & (1 | 4)) cost = isRoot ? 1 : value;
        if (relation == 0) cost = isRoot ? 11 : static_cast<int64_t>(value) + 10;
        if (relation & 2) cost = isRoot ? 9999 : static_cast<int64_t>(value) + 9999;
        // Comes after the relation prices so that a link value of -1 stays closed even from the
        // root, where the value is otherwise ignored.
        if (value == -1 || cost >= Infinite) cost = Infinite;
        LinkTable[i][k] = {n, static_cast<int32_t>(cost)};
    }
}

// Rows priced without a root serve every root, so they can be held per faction and copied back
// while the count and the relations are unchanged. Link values and neighbour lists are not
// compared: a change to them during a hold calls for HoldRouteLinks again.
void TSLGWorld::PriceRouteLinks(const TCamp* camp, const TArea* root, int32_t count) {
    const std::array<int32_t, MaxAreas> relations = RelationsToOwners(camp, count);
    TRouteLinks* held = nullptr;
    if (holdRouteLinks_ && camp && camp->Index >= 0 && camp->Index < MaxCamps) {
        if (heldRouteLinks_.empty()) heldRouteLinks_.resize(MaxCamps);
        held = &heldRouteLinks_[static_cast<std::size_t>(camp->Index)];
    }
    if (held && held->Valid && held->Count == count && held->Relations == relations) {
        std::memcpy(LinkTable, held->Links, sizeof LinkTable);
    } else {
        for (int32_t i = 0; i < count; ++i)
            PriceRouteRow(i, relations, count, false);
        for (int32_t i = count; i < MaxAreas; ++i)
            std::memset(LinkTable[i], 0xFF, sizeof LinkTable[i]);
        // Saved before the root's row is priced, since a table with one root's prices would be
        // wrong for the next root.
        if (held) {
            held->Valid = true;
            held->Count = count;
            held->Relations = relations;
            std::memcpy(held->Links, LinkTable, sizeof LinkTable);
        }
    }
    // The root's own links are priced apart: one step to any neighbour a unit may enter.
    for (int32_t i = 0; i < count; ++i)
        if (Areas[i] == root) PriceRouteRow(i, relations, count, true);
}

// Drops the held tables on switching either way, so each hold begins with freshly priced links.
void TSLGWorld::HoldRouteLinks(bool hold) {
    holdRouteLinks_ = hold;
    for (TRouteLinks& h : heldRouteLinks_)
        h.Valid = false;
}

void TSLGWorld::ComputeRouteDistances(TCamp* camp, TArea* area) {
    if (!area) return;
    const bool allied = (GetRelation(camp, area->Owner) & 1) != 0;
    // An earlier result is reused only for a faction with Doumei set and an allied owner; other
    // calls search again.
    const bool cached = camp && camp->Row->Doumei != 0 && allied && area->RouteCached;
    if (!cached) {
        if (allied) area->RouteCached = 1;
        PriceRouteLinks(camp, area, std::clamp<int32_t>(Tables().AreaCount, 0, MaxAreas));
        RunPathSearch(area, area->RouteDistance);
    }
    const int32_t end = RangeEnd(area);
    // Neighbours count as one step whatever their link costs, even a closed one. The area itself
    // is set to 0 after them, which holds even if its own list names it.
    for (int32_t k = 0; k < end; ++k) {
        const int32_t n = area->Row->ConnIndex[k];
        if (n >= 0 && n < MaxAreas) area->RouteDistance[n] = 1;
    }
    area->RouteDistance[area->Index] = 0;
    std::copy(std::begin(area->RouteDistance), std::end(area->RouteDistance),
              LastRouteDistance.begin());
}

// Unlike the route prices, this table takes all the connections of an area, land and sea alike,
// and only relation bit 2 makes a link dearer.
void TSLGWorld::BuildLinkTableForPath(const TCamp* startOwner, bool naval) {
    std::memset(LinkTable, 0xFF, sizeof LinkTable);
    const int32_t count = std::clamp<int32_t>(Tables().AreaCount, 0, MaxAreas);
    const std::array<int32_t, MaxAreas> relations = RelationsToOwners(startOwner, count);
    for (int32_t i = 0; i < count; ++i) {
        const TArea* from = Areas[i];
        if (!from) continue;
        for (int32_t k = 0; k < MaxConnections; ++k) {
            const int32_t n = from->Row->ConnIndex[k];
            const TArea* to = AreaAt(n);
            if (n < 0 || n >= count || !to) break;
            int64_t cost = from->Row->LinkValue[k];
            // Added before the naval rule, which replaces the whole cost, so a ship's hop costs 1
            // even where bit 2 is set.
            if (relations[static_cast<std::size_t>(n)] & 2) cost += 9999;
            // A ship's hop between a coast and its sea costs one step.
            if (naval && from->IsSeaRoute(to)) cost = 1;
            LinkTable[i][k] = {n, static_cast<int32_t>(std::min<int64_t>(cost, Infinite))};
        }
    }
}

// Searches from dest, so that PathPrev leads toward it, then walks those steps from start. path
// receives the areas after start, dest included: for the chain 4, 9, 2 it holds 9 and 2. Later
// entries are left as they were, so the caller fills path with -1 first; equal ends write nothing.
void TSLGWorld::FindPath(int32_t hostile, int32_t start, TPathBuffer& path, int32_t dest,
                         bool naval) {
    TArea* s = AreaAt(start);
    TArea* t = AreaAt(dest);
    if (!s || !t) return;
    if (hostile != 0 || !t->PathCached) {
        if (hostile == 0) t->PathCached = 1;
        BuildLinkTableForPath(s->Owner, naval);
        RunPathSearch(t, t->PathDistance);
    }
    if (s == t) return;
    int32_t at = start;
    for (std::size_t k = 0; k < path.size(); ++k) {
        const int32_t next = t->PathPrev[at];
        path[k] = next;
        // Without a route the first step is -1, which is written and ends the walk. A chain longer
        // than the buffer is cut off.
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

// Appends to names without clearing it. When there is no route, only the start's name is added.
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

// For land and sea, goal->RouteDistance must already have been filled by ComputeRouteDistances;
// the air case reads AreaDist instead. range matters only in the air, and null means that there is
// no step to take.
TArea* TSLGWorld::NextStepToward(TCamp* camp, TArea* from, int32_t range, int32_t domain,
                                 TArea* goal) {
    if (from == goal) return from;
    if (!from || !goal) return nullptr;
    // The commentary is built only for the debug log.
    std::string line;
    if (DebugMode)
        line = "移動陣営："_sj + NameOf(camp) + "出発地"_sj + NameOf(from) + "目的地"_sj +
               NameOf(goal);
    TArea* step = nullptr;
    const auto nearestNeighbour = [&](int32_t end) {
        int32_t best = Infinite;
        for (int32_t k = 0; k < end; ++k) {
            TArea* n = AreaAt(from->Row->ConnIndex[k]);
            if (!n) continue;
            const int32_t d = goal->RouteDistance[n->Index];
            // Strictly less, so the earlier connection wins a tie and a neighbour at infinite
            // distance is never chosen.
            if (d < best) {
                best = d;
                step = n;
            }
        }
    };
    const auto& dist = Tables().AreaDist;
    switch (domain) {
    case DomainLand:
        if (DebugMode) line += "(陸)"_sj;
        nearestNeighbour(LandRangeEnd(from));
        break;
    case DomainSea:
        if (DebugMode) line += "(海)"_sj;
        nearestNeighbour(SeaRangeEnd(from));
        break;
    case DomainAir: {
        if (DebugMode) line += "(空)"_sj;
        const int32_t g = goal->Index;
        const int32_t d0 = dist[from->Index][g];
        const int32_t count = std::clamp<int32_t>(Tables().AreaCount, 0, MaxAreas);
        TArea* best = from;
        for (int32_t c = 0; c < count; ++c) {
            TArea* cand = Areas[c];
            // A stop must lie nearer the goal than the start does, have an airfield slot and
            // belong to an owner whose relation to camp is exactly 0.
            if (!cand || dist[c][g] >= d0 || cand->LastAirfieldSlot() == -1 ||
                GetRelation(cand->Owner, camp) != 0)
                continue;
            if (dist[c][from->Index] < 2 * static_cast<int64_t>(range) &&
                dist[c][from->Index] < dist[best->Index][g])
                best = cand;
        }
        // If no candidate was taken, best is still from, so the step is the starting area when it
        // has an airfield slot and null otherwise.
        if (best->LastAirfieldSlot() != -1) step = best;
        break;
    }
    default:
        break;
    }
    if (DebugMode) DebugLog(line + (step ? " 移動先:"_sj + NameOf(step) : " 移動先なし"_sj));
    return step;
}
