#pragma once
// The record of one battle, reused for every battle of a faction phase, and the seam through
// which the strategy mode hands its combat steps to the driver above it.
#include "world/slg_objects.h"

#include <cstdint>

struct TCombatInfo {
    // 1 when the attacking camp is not the player's.
    uint8_t ComAttacker = 0;
    // [0] the attackers' class (0 land, 1 sea, 2 air, 3 missile); [1] the defenders' class.
    int32_t Formation[2] = {0, 0};
    // Row 0 the attackers, row 1 the defenders; slots 0-2 the front line, 3-5 the rear.
    TButai* Front[2][6] = {};
    TCamp* AttackerCamp = nullptr;
    TCamp* DefenderCamp = nullptr;
    TButaiList Attackers;
    TButaiList Defenders;
    TArea* TargetArea = nullptr;
    TInst* TargetInst = nullptr;

    void ClearFronts();
    // Everything that names a unit is dropped: the lists and the fronts.
    void ClearUnits();
    // A deleted unit leaves every place of the record.
    void Forget(const TButai* unit);
};

class TCombatDriver {
  public:
    virtual ~TCombatDriver() = default;
    // One step of the driver's state machine (the handler of 0x40B).
    virtual void Step() = 0;
};
