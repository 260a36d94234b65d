/*
 * Works out the figures the computer steps plan from and leaves them in the area and faction
 * objects. AssessThreat turns each neighbour's hostile power into a threat, weighted by the
 * owner's attitude, and keeps the greatest and least of them. CountFrontLines and SumCampPower
 * clear or overwrite their fields, so they can be run again at will. ShuffledAreaOrder and
 * FindFactorySlot change nothing in the world. The factory search reads the area's unit counts
 * without refreshing them, so a caller that has just added units must recount first.
 */
#include "world/ai_assessment.h"

#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/random.h"
#include "world/domain_tables.h"

#include <algorithm>
#include <array>

using platform::operator""_sj;

std::vector<int32_t> ShuffledAreaOrder(const TSLGWorld& world) {
    const int32_t n = std::clamp(world.Tables().AreaCount, 0, MaxAreas);
    std::vector<int32_t> order(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        order[static_cast<std::size_t>(i)] = i;
    // The partner is drawn from the whole range, not from the entries still ahead, and there are
    // exactly n draws; another shuffle would give different orders from the same random sequence.
    for (int32_t i = 0; i < n; ++i) {
        const int32_t j = platform::Random(n);
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    }
    return order;
}

int32_t Attitude(const TCamp* of, const TCamp* toward) {
    if (!of || !toward || toward->Index < 0 || toward->Index >= MaxCamps) return 0;
    return of->Row->Relation[toward->Index];
}

TArea* AreaNamed(const TSLGWorld& world, std::string_view name) {
    if (name == "-1") return nullptr;
    return world.AreaAt(world.AreaIndexByName(name));
}

int32_t ClampEntries(int32_t count) {
    return std::clamp(count, 0, MaxConnections);
}

namespace {

// (100 - attitude) × threat div 100, kept inside int32.
int32_t Weighted(int32_t attitude, int32_t threat) {
    // The product is taken in 64 bits before the division. Attitude 30 and threat 250 give 70 ×
    // 250 / 100 = 175; attitude 100 gives 0.
    const int64_t w = static_cast<int64_t>(100 - attitude) * threat / 100;
    return static_cast<int32_t>(std::clamp<int64_t>(w, INT32_MIN, INT32_MAX));
}

int32_t NeighbourThreat(const TSLGWorld& world, const TCamp* owner, const TArea& n) {
    // An unallied land neighbour starts at 1, so it still counts as a small threat with no units
    // in it.
    int32_t t = (!owner->IsAllied(n.Owner) && n.IsLand()) ? 1 : 0;
    for (const TButai* u : n.MainUnits()) {
        const int32_t rel = world.GetRelation(u->Camp, owner);
        if (rel == 0 || rel == 4) t = platform::WrapAdd(t, u->Power());
    }
    return t;
}

} // namespace

void AssessThreat(TSLGWorld& world, TArea& a) {
    // The fields are reset before the owner is tested, so an area without an owner ends with no
    // threat and no neighbour indices.
    a.MaxThreat = 0;
    a.MinThreat = NoThreat;
    int32_t landMin = NoThreat, seaMin = NoThreat;
    a.WeakThreat = 0;
    a.MaxThreatArea = a.MinThreatArea = -1;
    a.WeakestLandNeighbour = a.WeakestSeaNeighbour = -1;
    const TCamp* owner = a.Owner;
    if (!owner) return;

    const int32_t entries = ClampEntries(a.Row->SeaLink);
    for (int32_t k = 0; k < entries; ++k) {
        const TArea* n = AreaNamed(world, a.Row->ConnName[k].View());
        if (!n) continue;
        const int32_t t = NeighbourThreat(world, owner, *n);
        // A neighbour without power is dropped unless its owner's relation is 0; an empty hostile
        // sea area therefore stays in and can set the minimum to 0.
        if (t <= 0 && world.GetRelation(n->Owner, owner) != 0) continue;
        const int32_t att = Attitude(owner, n->Owner);
        const int32_t w = Weighted(att, t);
        if (w > a.MaxThreat) {
            a.MaxThreat = w;
            a.MaxThreatArea = n->Index;
        }
        // Well-liked neighbours may raise the maximum above, but from attitude 66 on they can't be
        // the minimum or a weakest neighbour.
        if (att >= 66) continue;
        if (w < a.MinThreat) {
            a.MinThreat = w;
            a.MinThreatArea = n->Index;
        }
        if (w != 0 && w < landMin && !n->IsSea()) {
            landMin = w;
            a.WeakestLandNeighbour = n->Index;
        }
        if (w < seaMin && n->IsSea()) {
            seaMin = w;
            a.WeakestSeaNeighbour = n->Index;
        }
    }
    // Units that can walk in over a land connection only raise the greatest threat.
    for (const auto& name : a.Row->LandConn) {
        const TArea* n = AreaNamed(world, name.View());
        if (!n) continue;
        const int32_t w = Weighted(Attitude(owner, n->Owner), n->EnemyPower(owner));
        if (w > a.MaxThreat) {
            a.MaxThreat = w;
            a.MaxThreatArea = n->Index;
        }
    }
    // Both indices start at -1, so without the first test an area with no threat would compare as
    // equal.
    a.WeakThreat = (a.WeakestLandNeighbour != -1 && a.WeakestLandNeighbour == a.MaxThreatArea);
}

void CountFrontLines(TSLGWorld& world) {
    const WorldTables& t = world.Tables();
    for (int32_t c = 0; c < t.CampCount && c < MaxCamps; ++c)
        if (TCamp* camp = world.CampAt(c)) camp->FrontLength = 0;
    for (TArea* a : world.Areas)
        if (a) a->HostileNeighbours = 0;
    // Each area counts from its own neighbour list, so the other side of a border gets its share
    // when its own list is walked.
    for (TArea* a : world.Areas) {
        if (!a || !a->Owner) continue;
        // One entry past the neighbours in use is counted too, never past the twelfth.
        const int32_t last = std::min(std::max(a->Row->SeaLink, 0), MaxConnections - 1);
        for (int32_t k = 0; k <= last; ++k) {
            const TArea* n = AreaNamed(world, a->Row->ConnName[k].View());
            if (!n || !n->Owner) continue;
            if (world.GetRelation(a->Owner, n->Owner) != 0) continue;
            ++a->HostileNeighbours;
            ++a->Owner->FrontLength;
        }
    }
}

int32_t SumCampPower(TSLGWorld& world, TCamp& camp) {
    int32_t sum = 0;
    for (const TButai* u : world.ButaiList.Items())
        if (u->Camp == &camp && !u->IsFreed()) sum = platform::WrapAdd(sum, u->Power());
    camp.TotalPower = sum;
    return sum;
}

int32_t FindFactorySlot(const TSLGWorld& world, const TArea& area, int32_t arms) {
    const WorldTables& t = world.Tables();
    if (arms < 0 || arms >= t.ArmsCount) return -1;
    const TArmsRec& type = t.ArmsRows[static_cast<std::size_t>(arms)];
    const int32_t g = DomainGroup(type.Domain);
    if (g < 0 || g > 2) return -1;
    for (int32_t s = 0; s < SlotCount; ++s) {
        const TInst* inst = area.Slots[s];
        if (!inst || inst->IsNone()) continue;
        if (inst->Data.Category != type.FactoryNeed) continue;
        // Room is counted per domain group for the whole area, not per slot, so a full group gives
        // -1 whichever slot matches.
        if (area.ButaiCount[g] < area.Capacity[g]) return s;
    }
    return -1;
}
