#pragma once
// The battle views of the world's units, area and installation, and the write-back of what a
// battle changed. The views live as long as this object.
#include "strategy_ui/combat/combat_resolution.h"

#include <deque>

class TSLGWorld;
class TButai;
class TArea;
class TInst;

class TCombatViews {
  public:
    // Fills Info's fronts, area and installation with views of the given world objects and
    // binds World to the world's relations and unit moves.
    void Build(TSLGWorld& world, TButai* const (&front)[2][6], TArea* area, TInst* inst,
               CombatBattle& info);
    // Copies counts, morale, the combat fields, riders' counts and the installation's hit points
    // and capture mark back into the world objects.
    void WriteBack();

    CombatWorld World;

  private:
    CombatUnit* View(TButai* unit);

    TSLGWorld* world_ = nullptr;
    std::deque<CombatArms> arms_;
    std::deque<CombatUnit> units_;
    CombatArea area_;
    CombatInst inst_;
    TArea* areaSource_ = nullptr;
    TInst* instSource_ = nullptr;
};
