/*
 * Builds a small TSLGWorld from rows written in code instead of loaded tables. Build creates the
 * world and Fill writes the camps, then the installation types, then the areas, because SetArea
 * copies names out of the first two. Weapon rows follow, the caller's adjustment runs, and only
 * then are the distances and the world itself derived from the rows. Put adds units to a finished
 * world.
 */
#pragma once
// A seven-area world built straight into the row tables, small enough to reason about:
//
//   L0 (A, city, port, airfield) - L1 (A, city) - L2 (C, city, port, airfield) - L3 (D, city)
//    |                                             |
//   S0 (sea) -------------------------------------S1 (sea) - I0 (B, island with a port)
//
// Factions: 3 A (the player), 4 B (allied with A), 5 C (hostile to all), 6 D (non-aggression
// with A, hostile to the others). L0's port also shows as slot 1 of S0, L2's as slot 1 of S1.
#include "engine/records.h"
#include "platform/cp932.h"
#include "world/slg_world.h"

#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace small_world {

using platform::operator""_sj;

// These values index the area rows, and their order must match areaNames in SetArea, which turns a
// neighbour's value into its name.
enum Area { L0, L1, L2, L3, S0, S1, I0, AreaTotal };
// The order must match the camps, doumei and fusen lists in Fill, which are indexed by it.
enum Camp { Minor0, Unaffiliated, Minor2, A, B, C, D, CampTotal };
enum Inst { None, City, Port, Airfield, Sea, Island };
enum Arms { Infantry, Tank, Destroyer, Fighter, Rocket, Boat, Transport, Carrier, ArmsTotal };

inline void SetArms(TArmsRec& r, int32_t index, const char* name, int32_t domain, int32_t kind,
                    int32_t full, std::initializer_list<int32_t> atk) {
    r.Index = index;
    r.Name.Set(name);
    r.ShortName.Set(name);
    r.Domain = domain;
    r.Kind = kind;
    r.FullCount = full;
    int k = 0;
    for (int32_t v : atk)
        r.Atk[k++] = v;
    r.Range = 3;
    r.ProdFunds = 100;
    r.ProdIndus = 50;
}

inline void SetInst(TInstRec& r, const std::string& name, int32_t flags, int32_t capacity) {
    r.Name.Set(name);
    r.Flags = flags;
    r.Capacity = capacity;
    // Types with flags get 10 hit points and the others none: Port with flags 3 has 10, City with
    // flags 0 has 0.
    r.HP = r.MaxHP = flags ? 10 : 0;
}

struct Neighbour {
    Area area;
    int32_t link;
};

inline void SetArea(WorldTables& t, Area a, const char* name, Camp owner,
                    std::initializer_list<Inst> slots, std::initializer_list<Neighbour> conns,
                    int32_t seaLink, int32_t seaNeighbours, int32_t islandLinks = 0) {
    static const char* const areaNames[] = {"L0", "L1", "L2", "L3", "S0", "S1", "I0"};
    TAreaRec& r = t.AreaRows[a];
    r.Name.Set(name);
    r.OwnerName = t.CampRows[owner].Name;
    int k = 0;
    for (Inst s : slots)
        r.SlotSpec[k++] = t.InstTypeRows[s].Name;
    // Unused slots get "-1", which is also the name of the None type, so {City} and {City, None,
    // None} give the same specification.
    for (; k < SlotCount; ++k)
        r.SlotSpec[k].Set("-1");
    k = 0;
    for (const Neighbour& n : conns) {
        r.ConnName[k].Set(areaNames[n.area]);
        r.ConnIndex[k] = n.area;
        r.LinkValue[k] = n.link;
        ++k;
    }
    // The -1 index marks a free entry, which FillDistances skips.
    for (; k < MaxConnections; ++k) {
        r.ConnName[k].Set("-1");
        r.ConnIndex[k] = -1;
        r.LinkValue[k] = -1;
    }
    r.SeaLink = seaLink;
    r.SeaNeighbours = seaNeighbours;
    r.IslandLinks = islandLinks;
}

// Hop counts over every neighbour entry.
inline void FillDistances(WorldTables& t) {
    // Breadth-first search from each area; 999 means not reached yet, and stays for an area with
    // no path. Areas are reached in order of distance, so the first value written is the shortest.
    // From L0, L1 and S0 get 1, L2 and S1 get 2, and L3 and I0 get 3. Link values play no part.
    for (int32_t from = 0; from < t.AreaCount; ++from) {
        for (int32_t b = 0; b < t.AreaCount; ++b)
            t.AreaDist[from][b] = 999;
        t.AreaDist[from][from] = 0;
        std::deque<int32_t> todo{from};
        while (!todo.empty()) {
            const int32_t v = todo.front();
            todo.pop_front();
            for (int32_t n : t.AreaRows[v].ConnIndex)
                if (n >= 0 && t.AreaDist[from][n] == 999) {
                    t.AreaDist[from][n] = static_cast<uint16_t>(t.AreaDist[from][v] + 1);
                    todo.push_back(n);
                }
        }
    }
}

// Fills the tables of `world` and builds it; `adjust` may change rows before the world is built
// from them.
template <typename Adjust> void Fill(TSLGWorld& world, Adjust adjust) {
    WorldTables& t = world.Tables();
    const char* const camps[] = {"独立勢力", "無所属", "中立", "A", "B", "C", "D"};
    // A and B share the value 1, which makes them allies; C and D each have their own. In the next
    // list A and D share 1 for their non-aggression.
    const int32_t doumei[] = {0, 0, 0, 1, 1, 2, 4};
    const int32_t fusen[] = {0, 0, 0, 1, 0, 0, 1};
    t.CampCount = CampTotal;
    for (int c = 0; c < CampTotal; ++c) {
        TCampRec& r = t.CampRows[c];
        r.Id = c;
        r.Name.Set(platform::Utf8ToSjis(camps[c]));
        r.Doumei = doumei[c];
        r.Fusen = fusen[c];
        r.Money = r.Indus = 10000;
        r.Capital.Set("-1");
    }
    t.InstTypeCount = 6;
    SetInst(t.InstTypeRows[None], "-1", 0, 0);
    SetInst(t.InstTypeRows[City], "都市"_sj, 0, 0);
    SetInst(t.InstTypeRows[Port], "港"_sj, 3, 2);
    SetInst(t.InstTypeRows[Airfield], "飛行場"_sj, 4, 2);
    SetInst(t.InstTypeRows[Sea], "海"_sj, 0, 0);
    SetInst(t.InstTypeRows[Island], "島"_sj, 0, 0);

    t.AreaCount = AreaTotal;
    SetArea(t, L0, "L0", A, {City, Port, Airfield}, {{L1, 1}, {S0, 1}}, 2, 0);
    SetArea(t, L1, "L1", A, {City}, {{L0, 1}, {L2, 1}}, 2, 0);
    SetArea(t, L2, "L2", C, {City, Port, Airfield}, {{L1, 1}, {L3, 1}, {S1, 1}}, 3, 0);
    SetArea(t, L3, "L3", D, {City}, {{L2, 1}}, 1, 0);
    SetArea(t, S0, "S0", Unaffiliated, {Sea, None, None}, {{S1, 1}, {L0, 1}}, 0, 1);
    SetArea(t, S1, "S1", Unaffiliated, {Sea, None, None}, {{S0, 1}, {L2, 1}, {I0, 1}}, 0, 1);
    SetArea(t, I0, "I0", B, {Island, Port}, {{S1, 1}}, 1, 0, 1);

    t.ArmsCount = ArmsTotal;
    SetArms(t.ArmsRows[Infantry], Infantry, "Inf", 0, 14, 10, {10, 40, 0, 0, 0});
    t.ArmsRows[Infantry].Defence = 9;
    SetArms(t.ArmsRows[Tank], Tank, "Tank", 0, 1, 10, {20, 60, 0, 0, 0});
    SetArms(t.ArmsRows[Destroyer], Destroyer, "DD", 1, 10, 1, {50, 0, 30, 80, 0});
    SetArms(t.ArmsRows[Fighter], Fighter, "Ftr", 2, 0, 10, {60, 10, 0, 0, 0});
    SetArms(t.ArmsRows[Rocket], Rocket, "Msl", 3, 5, 1, {0, 0, 90, 0, 0});
    SetArms(t.ArmsRows[Boat], Boat, "Boat", 4, 12, 3, {10, 30, 0, 20, 0});
    SetArms(t.ArmsRows[Transport], Transport, "Tpt", 1, 20, 1, {0, 0, 0, 0, 0});
    SetArms(t.ArmsRows[Carrier], Carrier, "CV", 1, 11, 1, {20, 0, 0, 20, 0});
    t.ArmsRows[Carrier].CarryCapacity = 4;
    // The cargo kinds are Kind values given to SetArms above, not Arms indices: 0 for Fighter and
    // 14 for Infantry.
    t.ArmsRows[Carrier].CargoKind = 0; // fighters
    t.ArmsRows[Tank].CarryCapacity = 1;
    t.ArmsRows[Tank].CargoKind = 14; // infantry
    t.ArmsRows[Fighter].Loadable = t.ArmsRows[Infantry].Loadable = 1;
    t.TransportShipArms = Transport;
    // Runs before the distances are computed, so changed connections count; a distance written
    // here for a counted area would be overwritten.
    adjust(t);
    FillDistances(t);
    world.BuildWorld();
    world.PlayerCamp = world.CampAt(A);
    // GameState is shared by the whole process, so a value left from earlier is cleared here.
    GameState.ColdWave = 0;
}

template <typename Adjust> std::unique_ptr<TSLGWorld> Build(Adjust adjust) {
    auto world = std::make_unique<TSLGWorld>();
    Fill(*world, adjust);
    return world;
}

inline std::unique_ptr<TSLGWorld> Build() {
    return Build([](WorldTables&) {});
}

// A new unit of the given weapon type in an area's slot.
inline TButai* Put(TSLGWorld& w, int32_t area, int32_t slot, int32_t arms, int32_t camp = A) {
    // The camp is set apart from the area's owner: by default the unit is A's even when the area
    // is C's, as L2 is.
    TButai* u = w.NewButai(w.AreaAt(area)->Slots[slot], arms);
    u->SetCamp(w.CampAt(camp));
    return u;
}

} // namespace small_world
