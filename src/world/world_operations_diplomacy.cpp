// The script's diplomacy: joining and leaving blocs, unions behind a bloc's leader, and
// non-aggression masks. Every change writes the relations it leads to into the debug log.
#include "engine/debug_log.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "world/strategy_mode.h"
#include "world/world_operations.h"

using platform::operator""_sj;

// The strings are static, so the returned references stay valid after the call.
const std::string& BlocLeaderName(int32_t bloc) {
    static const std::string germany = "ドイツ"_sj, britain = "イギリス"_sj, soviet = "ソ連"_sj,
                             none;
    switch (bloc) {
    case 1:
        return germany;
    case 2:
        return britain;
    case 4:
        return soviet;
    default:
        return none;
    }
}

int32_t BlocCamp(int32_t bloc) {
    switch (bloc) {
    case 1:
        return 3;
    case 2:
        return 4;
    case 4:
        return 5;
    default:
        return 0;
    }
}

namespace {

// Every major faction's relation with the bloc's leader.
void LogRelations(const TSLGWorld& world, int32_t bloc) {
    // An index without a camp logs nothing.
    const TCamp* leader = world.CampAt(BlocCamp(bloc));
    if (!leader) return;
    for (int32_t i = 3; i < world.Tables().CampCount; ++i) {
        const TCamp* c = world.CampAt(i);
        if (!c) continue;
        DebugLog(c->Row->Name.Str() + "-" + leader->Row->Name.Str() + ":" +
                 std::to_string(world.GetRelation(c, leader)));
    }
}

// A faction that shares one of its land areas with a non-aggression party may not change sides.
bool HostsNonAggressionParty(const TSLGWorld& world, const TCamp* camp) {
    // Starts at the first land area, so a party met at sea does not bind the faction.
    for (int32_t a = FirstLandArea; a < world.Tables().AreaCount; ++a) {
        const TArea* area = world.AreaAt(a);
        if (area && area->Owner == camp && area->HasNonAggressionParty(camp)) return true;
    }
    return false;
}

// True only if every requested bit is there: mask 5 contains 4 but not 6. For bits of 0 it is true
// with every mask.
bool AllBitsSet(int32_t mask, int32_t bits) {
    return (mask & bits) == bits;
}

} // namespace

// The sign selects the action: 2 joins bloc 2, -2 leaves it. Requests that would change nothing
// return without a log entry.
void TSLGMode::SetAlliance(std::string_view camp, int32_t bloc) {
    TSLGWorld& w = World();
    TCamp* f = w.CampAt(w.CampIndexByName(camp));
    if (!f) {
        DebugLog("Err:Not Match Name @ SetAlliance");
        return;
    }
    // WrapNeg keeps the negation of the smallest int32 defined. A bloc of 0 stays 0 and is refused
    // by the test below.
    const int32_t b = bloc < 1 ? platform::WrapNeg(bloc) : bloc;
    if (!IsBlocValue(b)) {
        DebugLog("Err:Not Bloc @ SetAlliance " + std::to_string(bloc));
        return;
    }
    TCampRec& row = *f->Row;
    if (bloc < 1) {
        if (!AllBitsSet(row.Doumei, b)) return;
        // Clears this bloc's bit alone: a Doumei of 5 that leaves bloc 4 becomes 1. The test for
        // non-aggression parties applies to joining only.
        row.Doumei &= ~b;
        DebugLog(row.Name.Str() + "は"_sj + BlocLeaderName(b) + "と同盟破棄しました。"_sj);
        LogRelations(w, b);
        return;
    }
    if (HostsNonAggressionParty(w, f) || AllBitsSet(row.Doumei, b)) return;
    row.Doumei |= b;
    DebugLog(row.Name.Str() + "は"_sj + BlocLeaderName(b) + "と同盟しました。"_sj);
    LogRelations(w, b);
    // The leader's other allies join the bloc with it.
    const TCamp* leader = w.CampAt(BlocCamp(b));
    if (!leader) return;
    // Runs after the faction's own bit is set. The leader and the faction itself are skipped; the
    // others get the bit if their relation with the leader already has the ally bit.
    for (int32_t i = 3; i < w.Tables().CampCount; ++i) {
        TCamp* c = w.CampAt(i);
        if (!c || c == leader || c == f || !(w.GetRelation(c, leader) & 1)) continue;
        c->Row->Doumei |= b;
        DebugLog(c->Row->Name.Str() + "は"_sj + leader->Row->Name.Str() + "と同盟しました。"_sj +
                 std::to_string(w.GetRelation(c, leader)));
    }
}

// Refuses the bloc's leader itself and leaves the rest to SetAlliance. The original signed value
// is passed on, so a negative bloc still means leaving.
void TSLGMode::SetUnion(std::string_view camp, int32_t bloc) {
    const TSLGWorld& w = World();
    const int32_t b = bloc < 0 ? platform::WrapNeg(bloc) : bloc;
    const TCamp* leader = w.CampAt(w.CampIndexByName(BlocLeaderName(b)));
    if (!leader || leader->Row->Name == camp) return;
    SetAlliance(camp, bloc);
}

// Works on Fusen as SetAlliance does on Doumei, but takes a mask that may hold several bits: a
// positive value sets them, a negative one clears them.
void TSLGMode::SetAntiWar(std::string_view camp, int32_t value) {
    TSLGWorld& w = World();
    TCamp* f = w.CampAt(w.CampIndexByName(camp));
    if (!f) {
        DebugLog("Err:Not Match Name @ SetAntiWar");
        return;
    }
    if (value == 0) return; // no bits to change
    TCampRec& row = *f->Row;
    if (value < 1) {
        const int32_t bits = platform::WrapNeg(value);
        // Clears only if the whole mask is set: with Fusen 12, -4 leaves 8, while -6 changes
        // nothing because bit 2 is missing.
        if (!AllBitsSet(row.Fusen, bits)) return;
        row.Fusen &= ~bits;
        LogRelations(w, bits);
        return;
    }
    // A mask that is only partly set passes this test, and its missing bits are added.
    if (HostsNonAggressionParty(w, f) || AllBitsSet(row.Fusen, value)) return;
    row.Fusen |= value;
    LogRelations(w, value);
}
