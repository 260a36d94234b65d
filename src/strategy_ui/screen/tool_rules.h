#pragma once
// When the tool buttons of the strategy screen are enabled, apart from any picture.
#include <cstdint>

class TArea;
class TButai;
class TInst;
class TSLGWorld;

struct TInstTools {
    bool Build = false;
    // The second place holds the develop tool when it is enabled, else the produce tool.
    bool Produce = false;
    bool Develop = false;
    bool Dismantle = false;
};

struct TUnitTools {
    bool Refit = false;
    bool Disband = false;
    bool Load = false;
};

// The installation tools for an installation of the area in the given phase.
TInstTools InstToolsFor(const TSLGWorld& world, int32_t phase, const TArea& area,
                        const TInst& inst);
// The refit, disband and load tools for a unit (with the world's marking counts).
TUnitTools UnitToolsFor(const TSLGWorld& world, int32_t phase, const TButai& unit);
// The supply tool for the marked units of the area and their summed costs.
bool SupplyEnabled(const TSLGWorld& world, int32_t phase, const TArea& area, int32_t funds,
                   int32_t indus);
