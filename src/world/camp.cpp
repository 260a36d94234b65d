/*
 * Answers questions about a camp from the relation table and its product list. Relations are bits
 * (1 allied, 2 non-aggression, 4 neutral), and hostile means that none is set, so it is compared
 * with 0.
 */
#include "world/slg_world.h"

bool TCamp::IsAllied(const TCamp* other) const {
    return (Mode->GetRelation(this, other) & 1) != 0;
}
bool TCamp::IsNonAggression(const TCamp* other) const {
    return (Mode->GetRelation(this, other) & 2) != 0;
}
bool TCamp::IsNeutralPair(const TCamp* other) const {
    return (Mode->GetRelation(this, other) & 4) != 0;
}
bool TCamp::IsHostile(const TCamp* other) const {
    return Mode->GetRelation(this, other) == 0;
}

bool TCamp::HasArms(int32_t armsIndex) const {
    const WorldTables& t = Mode->Tables();
    if (armsIndex < 0 || armsIndex >= t.ArmsCount) return false;
    // Products are held by name, so the index is turned into a name first.
    const TName32& name = t.ArmsRows[static_cast<std::size_t>(armsIndex)].Name;
    for (const auto& p : Row->Products)
        if (p == name.View()) return true;
    return false;
}

bool TCamp::HasDevelopedKind8() const {
    const WorldTables& t = Mode->Tables();
    for (const auto& p : Row->Products) {
        const int32_t i = t.ArmsIndexByName(p.View());
        // Product names without a matching type are passed over.
        if (i < 0) continue;
        const TArmsRec& w = t.ArmsRows[static_cast<std::size_t>(i)];
        if (w.DevState == 1 && w.FactoryNeed == 8) return true;
    }
    return false;
}
