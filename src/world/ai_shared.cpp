/*
 * Counts a faction's unfreed units of one weapon type and picks a new ship's cargo kind for the
 * computer steps.
 */
#include "world/ai_shared.h"

#include "world/weapon_kinds.h"

int32_t CountButaiOfArms(const TSLGWorld& world, const TCamp* camp, int32_t arms) {
    int32_t n = 0;
    for (const TButai* u : world.ButaiList.Items())
        if (u->Camp == camp && u->Rec.ArmsIndex == arms && !u->IsFreed()) ++n;
    return n;
}

int32_t CargoKindFor(int32_t kind) {
    return kind == KindCarrier ? KindCarrierAircraft : KindInfantry;
}
