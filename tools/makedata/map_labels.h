#pragma once
// The areas' names on the map picture: land names in cream with a dark outline, sea names in the
// sea's pale blue. A land name's pixels leave the region mask, so the owner colouring floods
// around its letters and never recolours them; no name comes near an anchor, a port mark or a
// fixed seed, where the screen fills and writes.
#include "platform/picture.h"
#include "world_map.h"

namespace makedata {

void DrawAreaNames(const WorldMap& m, platform::Picture& map, platform::Picture& region);

} // namespace makedata
