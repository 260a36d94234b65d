#pragma once
// What both computer steps share: the texts of their running commentary, small readings of
// units, and the counts the production rules ask for.
#include "world/slg_world.h"

#include <cstdint>
#include <string>

namespace ai {
inline std::string S(int32_t v) {
    return std::to_string(v);
}
inline std::string Name(const TArea& a) {
    return a.Row->Name.Str();
}
inline std::string Name(const TArea* a) {
    return a ? Name(*a) : std::string();
}
inline std::string Name(const TCamp* c) {
    return c ? c->Row->Name.Str() : std::string();
}
inline bool IsPlayers(const TSLGWorld& world, const TButai& u) {
    return world.PlayerCamp && u.Camp == world.PlayerCamp;
}
} // namespace ai

// The faction's units of the weapon type; deleted units not yet freed do not count.
int32_t CountButaiOfArms(const TSLGWorld& world, const TCamp* camp, int32_t arms);
// The cargo kind a new ship of the kind asks for: carrier aircraft for a carrier, else infantry.
int32_t CargoKindFor(int32_t kind);
