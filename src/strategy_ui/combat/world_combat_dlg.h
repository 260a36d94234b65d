#pragma once
// The battle dialog over the world: it fights on views of the battle record's units and writes
// what the battle did back into the world when it closes.
#include "strategy_ui/combat/combat_dialog.h"
#include "strategy_ui/combat/combat_units.h"

struct TCombatInfo;
class TSLGMode;

// The views must exist before the dialog binds its rules to them.
struct TCombatViewsHolder {
    TCombatViews Views;
};

class TWorldCombatDlgMode : private TCombatViewsHolder, public TCombatDlgMode {
  public:
    // Without a screen the battle is fought as a quick one: nothing would play its report.
    TWorldCombatDlgMode(TSLGMode& mode, TCombatInfo& combat, bool quick, TCombatScreen* screen);

  private:
    void WriteBack();

    TCombatInfo& combat_;
};
