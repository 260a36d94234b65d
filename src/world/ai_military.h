#pragma once
// The computer factions' command step: garrisons, retreats, defence of the capital and of
// attacked allies, invasions, air missions and carriers, all as ordinary move orders.
#include "world/slg_world.h"

#include <cstdint>
#include <functional>

// The whole step. `showArea` is called after each area (the screen shows the minimap there when
// Caps Lock is off); the caller hides and shows the map sprites around it.
void MilitaryAI(TSLGWorld& world, const std::function<void(TArea&)>& showArea = {});

// Orders an attack by the unit's domain toward area t (-1: the weakest neighbour); False when
// no order was given.
bool InvadeOrder(TSLGWorld& world, TButai& u, int32_t t);
// The slot of area T that faction F attacks.
int32_t FindTargetSlot(TSLGWorld& world, const TCamp* f, const TArea& t);
void Retreat(TSLGWorld& world, TButai& u);
TArea* FindRetreatArea(TSLGWorld& world, TCamp* f, TArea& a);
TArea* NearestBaseFor(TSLGWorld& world, const TButai& u);
TArea* NearestHostileLandArea(TSLGWorld& world, const TButai& u);
TArea* FindWeakHostileLandNeighbour(TSLGWorld& world, const TArea& a, const TCamp* f, int32_t y);
void FindMoveTarget(TSLGWorld& world, TButai& u);
TArea* FindRepairPort(TSLGWorld& world, TButai& u);
void PlanPatrol(TSLGWorld& world, TButai& u);
int32_t FindCarrierHome(TSLGWorld& world, const TButai& u);
int32_t FindGarrisonTarget(TSLGWorld& world, TButai& u);
int32_t FindAirRedeployArea(TSLGWorld& world, const TButai& u);
int32_t FindCarrierFor(TSLGWorld& world, const TButai& u);
int32_t FindStrikeTarget(TSLGWorld& world, const TButai& u);
// Air defence of the hostile areas along the unit's route.
int32_t RouteAirDefence(const TSLGWorld& world, const TButai& u);
