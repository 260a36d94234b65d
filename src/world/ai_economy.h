#pragma once
// The computer factions' preparation step: garrisons, emergency and planned production,
// development, building, refits, supply and loading, with its running commentary.
#include "world/slg_world.h"

#include <cstdint>
#include <functional>

// The production mix the factions aim at, by weapon kind.
extern const int32_t DesiredMix[KindCount];

// The whole step. `showArea` is called after each area's armament pass (the screen shows the
// minimap there when Caps Lock is off); the caller hides and shows the map sprites around it.
void EconomyAI(TSLGWorld& world, const std::function<void(TArea&)>& showArea = {});

// Best quickly produced type for emergency production; -1 none.
int32_t ChooseBestArms(TSLGWorld& world, TCamp& camp, int32_t mask);
// Type to produce from the mix deficits and the requests; -1 none.
int32_t ReviewProduction(TSLGWorld& world, TCamp& camp, int32_t mask);
// Sets DevTarget; answers the number of candidates.
int32_t ChooseDevelopment(TSLGWorld& world, TCamp& camp);
// What to build or upgrade in the area: an installation type index or -1.
int32_t ChooseBuildType(TSLGWorld& world, TArea& area);
// Puts the unit aboard the carrier; False when the carrier is full.
bool LoadButai(TButai& carrier, TButai& unit);

// Helpers shared with the military step.
// A unit of the weapon type made at the installation and put into production.
TButai* OrderButai(TSLGWorld& world, TInst& inst, int32_t arms);
// The weapon type row named by a product entry; none for "", "-1" or an unknown name.
TArmsRec* ProductArms(TSLGWorld& world, std::string_view name);
