#pragma once
// The picture of the world both computer steps plan from: threats around every area, front
// lengths and total power per faction, the shuffled area order, and the factory search.
// All of it is scratch in the world objects, recomputed by the steps and never saved.
#include "world/slg_world.h"
#include "world/weapon_kinds.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t NoThreat = 999999;

// order[i] := i, then AreaCount exchanges with Random(AreaCount), in that order.
std::vector<int32_t> ShuffledAreaOrder(const TSLGWorld& world);

// The faction's attitude (0..100) toward another; 0 toward no faction.
int32_t Attitude(const TCamp* of, const TCamp* toward);
// The area a stored name stands for; none for "-1" or a name that is no area.
TArea* AreaNamed(const TSLGWorld& world, std::string_view name);
// How many of the area's neighbour entries a rule may read: count clamped to 0..12.
int32_t ClampEntries(int32_t count);

// Recomputes the threat fields of the area from its neighbours.
void AssessThreat(TSLGWorld& world, TArea& area);
// FrontLength of every faction and HostileNeighbours of every area.
void CountFrontLines(TSLGWorld& world);
// TotalPower := the power of all the faction's units, which is also returned.
int32_t SumCampPower(TSLGWorld& world, TCamp& camp);
// The slot 0..4 where a unit of the weapon type can be produced now, -1 none. The counts are
// taken as they stand.
int32_t FindFactorySlot(const TSLGWorld& world, const TArea& area, int32_t arms);
