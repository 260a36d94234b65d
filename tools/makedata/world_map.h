#pragma once
// The sample world's one source of truth: the area points of data/world/areas.csv. Every map
// pixel belongs to the nearest point; an area's points make its region; neighbours, sea links,
// distances, arrows, port marks, mask positions and all map pictures are derived from that, so
// the tables and the pictures cannot disagree.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace makedata {

constexpr int MapWidth = 1472;
constexpr int MapHeight = 992;
// The minimap stands in for the map window, as wide as it and as high as the part of it that
// the bottom bar leaves in view, so that the line the screen writes at the picture's foot shows;
// the whole map is drawn in it at one scale, with the picture's own frame round it.
constexpr int MiniWidth = 544;
constexpr int MiniHeight = 535;

enum class AreaKind { Sea, Land, Island };

struct WorldPoint {
    int X, Y;
    int Area; // -1: open water of no area
};

struct SourceArea {
    std::string Name, Owner; // UTF-8
    AreaKind Kind = AreaKind::Land;
    int X = 0, Y = 0;
    int ColdWave = 0;
    std::vector<std::string> Slots; // five
};

// Rows of a UTF-8 source table: comment lines ("#") and blank lines dropped, split at ",".
std::vector<std::vector<std::string>> ReadSourceRows(const std::filesystem::path& file);

struct WorldMap {
    std::vector<SourceArea> Areas;
    std::vector<WorldPoint> Points;
    // Per map pixel: area index or -1; border pixels are those next to another area.
    std::vector<int16_t> Owner;
    std::vector<uint8_t> Border;
    std::vector<int16_t> MiniOwner; // -2 outside the drawn map
    std::vector<uint8_t> MiniIdle;  // land pixels no minimap fill reaches
    int MiniMapX = 0, MiniMapY = 0, MiniMapW = 0, MiniMapH = 0; // the map inside the minimap
    std::vector<uint8_t> MiniBorder;

    // Derived, per area.
    std::vector<std::vector<int>> Conn; // neighbour entries in order (at most 12)
    std::vector<int> IslandLinks, SeaNeighbours;
    std::vector<std::vector<int>> LandConn;
    std::vector<std::vector<uint16_t>> Dist;
    struct Arrow {
        int X, Dir, Y;
    };
    std::vector<std::vector<Arrow>> Arrows;
    std::vector<int> MiniX, MiniY, PortX, PortY, MaskX, MaskY, MaskW, MaskH;

    int OwnerAt(int x, int y) const { return Owner[static_cast<std::size_t>(y) * MapWidth + x]; }
    bool Inside(int area, int x, int y) const {
        const std::size_t i = static_cast<std::size_t>(y) * MapWidth + x;
        return Owner[i] == area && !Border[i];
    }
};

// Reads the areas and builds everything; throws std::runtime_error when the data break a rule
// the game relies on (an area split apart, a seed outside its region, too many neighbours).
// instRows are the rows of data/world/insts.csv (a type's flags decide which ports are shared).
WorldMap BuildWorldMap(const std::filesystem::path& dataDir,
                       const std::vector<std::vector<std::string>>& instRows);

// Whether a slot list of an area has an installation type that shares its port (flags 3).
bool HasSharedPort(const std::vector<std::string>& slots,
                   const std::vector<std::vector<std::string>>& instRows);

// The 4-connected component of the region pixels of `area` that holds (x, y), as a mask.
std::vector<uint8_t> RegionAt(const WorldMap& map, int x, int y);

} // namespace makedata
