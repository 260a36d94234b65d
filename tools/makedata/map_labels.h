#pragma once
// The areas' names on the map picture: land names in cream with a dark outline, sea names in the
// sea's pale blue. A land name's pixels leave the region mask, so the owner colouring floods
// around its letters and never recolours them; no name comes near an anchor, a port mark or a
// fixed seed, where the screen fills and writes.
#include "platform/picture.h"
#include "world_map.h"

namespace makedata {

// Where the names lie, per map pixel: the area whose name covers it (-1 none) and how much of the
// pixel is the name's fill rather than its outline (0..100).
struct NameLayer {
    std::vector<int16_t> Area;
    std::vector<uint8_t> Fill;
};

NameLayer DrawAreaNames(const WorldMap& m, platform::Picture& map, platform::Picture& region);

} // namespace makedata
