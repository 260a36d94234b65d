/*
 * Empties the battle record, or takes a single unit out of both lists and both rows.
 */
#include "world/combat_info.h"

void TCombatInfo::ClearFronts() {
    for (auto& row : Front)
        for (TButai*& slot : row)
            slot = nullptr;
}

void TCombatInfo::ClearUnits() {
    ClearFronts();
    Attackers.Clear();
    Defenders.Clear();
}

void TCombatInfo::Forget(const TButai* unit) {
    // Repeats until no entry is left, so a duplicate goes too.
    while (Attackers.IndexOf(unit) >= 0)
        Attackers.Remove(unit);
    while (Defenders.IndexOf(unit) >= 0)
        Defenders.Remove(unit);
    for (auto& row : Front)
        for (TButai*& slot : row)
            if (slot == unit) slot = nullptr;
}
