#pragma once
// The battle dialog over the world: it fights on views of the battle record's units and writes
// what the battle did back into the world when it closes.
#include "strategy_ui/combat/combat_dialog.h"
#include "strategy_ui/combat/combat_units.h"

#include <memory>

struct TCombatInfo;
class TSLGMode;

// The views must exist before the dialog binds its rules to them.
struct TCombatViewsHolder {
    TCombatViews Views;
};

class TWorldCombatDlgMode : private TCombatViewsHolder, public TCombatDlgMode {
  public:
    // An animated battle draws itself on its own screen; a quick one has none.
    TWorldCombatDlgMode(TSLGMode& mode, TCombatInfo& combat, bool quick);

  private:
    void WriteBack();

    TCombatInfo& combat_;
    std::unique_ptr<TCombatScreen> screen_;
};
