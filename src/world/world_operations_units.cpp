// The script's units: units created outright or put into production by weapon kind, and units
// sent off by domain.
#include "engine/debug_log.h"
#include "engine/general_routines.h"
#include "engine/records.h"
#include "engine/request_method.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/quicksort.h"
#include "platform/random.h"
#include "world/ai_assessment.h"
#include "world/csv_text.h"
#include "world/domain_tables.h"
#include "world/sort_orders.h"
#include "world/strategy_mode.h"

#include <cmath>
#include <optional>

using platform::operator""_sj;

namespace {

// The place of 母 in KindLetters, counted from 0; it must move with that table.
constexpr int32_t kCarrierKind = 18;
constexpr int32_t kCarrierAircraftRequest = 4;
constexpr int32_t kStateInProduction = 3;
constexpr int32_t kStateAirborne = 6;

// A carrier asks its faction for aircraft to carry.
void RequestCarrierAircraft(TCamp* camp) {
    if (!camp) return;
    // The list works on its own slot type, so the row's slots are copied in, changed by Add and
    // copied back; without the copy back the request would be lost.
    RequestSlot slots[TRequestMethod::kSlots];
    for (int i = 0; i < TRequestMethod::kSlots; ++i)
        slots[i] = {camp->Row->RequestSlots[i].Value, camp->Row->RequestSlots[i].Param};
    TRequestMethod list;
    list.Slots = slots;
    list.Add(kCarrierAircraftRequest, 0);
    for (int i = 0; i < TRequestMethod::kSlots; ++i)
        camp->Row->RequestSlots[i] = {slots[i].Value, slots[i].Parameter};
}

// What a script-made unit of the type is worth: land units by defence and land attack, the
// others by their attacks. A defence below 0 scores as 0.
int32_t KindScore(const TArmsRec& type) {
    if (type.Domain == DomainLand) {
        // The floor of 1 keeps the logarithm defined and at least 0. Defence 7 with Atk[1] 40
        // gives log2(8) * 40 * 0.25 = 30 before the other attacks are added, while defence 0 makes
        // Atk[1] count for nothing.
        const long double defence = std::max<long double>(type.Defence + 1.0L, 1.0L);
        return platform::ClampToInt32(std::log2(defence) * type.Atk[1] * 0.25L + 0.5L +
                                      static_cast<long double>(type.Atk[0]) + type.Atk[3] +
                                      type.Atk[4]);
    }
    // Each attack is divided on its own and loses its remainder: 19 and 9 add 1 + 0. When all four
    // are below 10 the score is not above 0, so BestOfKind cannot choose the type.
    return type.Atk[0] / 10 + type.Atk[1] / 10 + type.Atk[3] / 10 + type.Atk[4] / 10;
}

// The faction's best developed product of the kind that the area has room for; with
// `needFactory` only types whose factory category the area offers score. The first of the best
// wins; none when no score is above 0.
std::optional<int32_t> BestOfKind(const TSLGWorld& w, const TCamp& camp, TArea& area, int32_t kind,
                                  bool needFactory) {
    const WorldTables& t = w.Tables();
    std::optional<int32_t> best;
    int32_t bestScore = 0;
    for (const TName32& product : camp.Row->Products) {
        if (product.View().empty() || product == "-1") continue;
        const int32_t i = t.ArmsIndexByName(product.View());
        if (i < 0) continue;
        const TArmsRec& type = t.ArmsRows[static_cast<std::size_t>(i)];
        if (type.Kind != kind || type.DevState != 1) continue;
        // Factions 0 to 8 get only types whose OwnerCamp is their own name; from 9 up, a listed
        // product of another owner counts too.
        if (camp.Index < 9 && !(type.OwnerCamp == camp.Row->Name.View())) continue;
        if (!area.HasRoomForMask(DomainBit(type.Domain))) continue;
        int32_t score = KindScore(type);
        if (needFactory && !area.HasInstCategory(type.FactoryNeed)) score = 0;
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

} // namespace

// A wrong area or type name and a lack of room are logged and end the call. An unknown faction is
// no error: SetCamp is then left out.
void TSLGMode::CreateButai(std::string_view area, std::string_view arms, std::string_view flag,
                           std::string_view camp) {
    TSLGWorld& w = World();
    TArea* a = w.AreaAt(w.AreaIndexByName(area));
    const int32_t type = w.ArmsIndexByName(arms);
    // The type is tested before it serves as an index, because -1 cast to size_t lies far outside
    // ArmsRows.
    if (!a || type < 0 ||
        !a->HasRoomForMask(DomainBit(w.Tables().ArmsRows[static_cast<std::size_t>(type)].Domain))) {
        DebugLog("Err:Not Match Name @ CreateButai");
        return;
    }
    TButai* unit = w.NewButai(a->Slots[0], type);
    if (!unit) return;
    const std::string f = UpperAscii(flag);
    if (f == "PROTO") unit->Rec.Proto = 1;
    if (f == "CSAIRBORNE") unit->Rec.State = kStateAirborne;
    TCamp* owner = w.CampAt(w.CampIndexByName(camp));
    // The request goes to the faction the carrier will serve.
    if (unit->Arms->Kind == kCarrierKind) RequestCarrierAircraft(owner ? owner : a->Owner);
    unit->Rec.ScriptCreated = 1;
    if (owner) unit->SetCamp(owner);
}

void TSLGMode::CreateButaiCat(std::string_view area, std::string_view kind, std::string_view camp) {
    TSLGWorld& w = World();
    TArea* a = w.AreaAt(w.AreaIndexByName(area));
    TCamp* f = w.CampAt(w.CampIndexByName(camp));
    if (!a || !f) {
        DebugLog("Err:Not Match Name @ CreateButaiCat");
        return;
    }
    // The area must offer the type's factory category although the unit is created outright.
    // BestOfKind has also checked the room, so no such test follows here.
    const auto best = BestOfKind(w, *f, *a, LetterNumber(kind, KindLetters()), true);
    if (!best) return;
    TButai* unit = w.NewButai(a->Slots[0], *best);
    if (!unit) return;
    if (unit->Arms->Kind == kCarrierKind) RequestCarrierAircraft(f);
    unit->Rec.ScriptCreated = 1;
    unit->SetCamp(f);
    if (unit->Domain() == DomainLand && a->IsSea()) unit->EmbarkOnTransport(true);
}

// Starts production instead of creating a finished unit. Factory, capacity and means are checked
// for the one type chosen; when it fails a check, the next best is not tried.
void TSLGMode::ProductButaiCat(std::string_view area, std::string_view kind, bool cheat,
                               std::string_view camp) {
    TSLGWorld& w = World();
    TArea* a = w.AreaAt(w.AreaIndexByName(area));
    TCamp* f = w.CampAt(w.CampIndexByName(camp));
    if (!a || !f || a->Owner != f) return;
    const auto best = BestOfKind(w, *f, *a, LetterNumber(kind, KindLetters()), false);
    if (!best) return;
    const TArmsRec& type = w.Tables().ArmsRows[static_cast<std::size_t>(*best)];
    if (FindFactorySlot(w, *a, *best) < 0) return;
    a->Recount();
    const int32_t g = DomainGroup(type.Domain);
    if (g < 0 || a->ButaiCount[g] >= a->Capacity[g]) return;
    TCampRec& row = *f->Row;
    // The means must exceed the cost: 500 against a price of 500 is refused, 501 passes and leaves
    // 1. With cheat the test is skipped but the cost is still taken, so 100 less 300 becomes -200.
    if (!cheat && !(type.ProdFunds < row.Money && type.ProdIndus < row.Indus)) return;
    row.Money = platform::WrapSub(row.Money, type.ProdFunds);
    row.Indus = platform::WrapSub(row.Indus, type.ProdIndus);
    TButai* unit = w.NewButai(a->Slots[0], *best);
    if (!unit) return;
    unit->Rec.State = kStateInProduction;
    unit->Rec.TurnsLeft = type.ProdTurns;
    DebugLog(type.ShortName.Str() + " S生産"_sj);
}

namespace {

// The number after the condition's first three bytes ("移<" + number); 0 when there is none.
int32_t ConditionNumber(std::string_view condition) {
    // On a text shorter than three bytes substr would throw. In Shift-JIS 移 is two bytes and the
    // sign one, so "移<12" yields 12.
    if (condition.size() <= 3) return 0;
    return StrToIntDef(condition.substr(3), 0);
}

} // namespace

void TSLGMode::MoveButaiByDomain(std::string_view from, std::string_view camp,
                                 std::string_view condition, std::string_view to,
                                 int32_t percentage, std::string_view domainLetter) {
    TSLGWorld& w = World();
    const WorldTables& t = w.Tables();
    TArea* source = w.AreaAt(w.AreaIndexByName(from));
    const TCamp* f = w.CampAt(w.CampIndexByName(camp));
    const TArea* dest = w.AreaAt(w.AreaIndexByName(to));
    if (!source || !f || !dest) return;
    const int32_t distance = t.AreaDist[source->Index][dest->Index];
    const int32_t domain = LetterNumber(domainLetter, DomainLetters());
    const int32_t limit = ConditionNumber(condition);
    const bool below = condition.find("移<"_sj) != std::string_view::npos;
    const bool above = condition.find("移>"_sj) != std::string_view::npos;

    std::vector<TButai*> candidates;
    for (TButai* u : source->MainUnits()) {
        if (u->Camp != f || !u->Arms || u->Domain() != domain) continue;
        const int32_t range = u->Arms->Range;
        // The range must cover the distance and also meet the condition, whose limits are strict:
        // with distance 5 and "移<8", ranges 5 to 7 pass. Without either sign only the distance
        // counts.
        if (range < distance || (below && !(range < limit)) || (above && !(range > limit)))
            continue;
        u->Rec.ScriptOrdered = 1;
        candidates.push_back(u);
    }
    if (candidates.empty()) return;
    // The sort decides who can be drawn, because the index below stays under n / 2: with 10
    // candidates, only the first five.
    platform::ListQuickSort(candidates, CompareCountDesc);
    const int64_t n = static_cast<int64_t>(candidates.size());
    // Each order is a path search: a script's percentage gives at most a hundred rounds per unit.
    const int64_t orders = std::min<int64_t>(n * percentage / 100, n * 100);
    int64_t given = 0;
    // At least one order is given, even when the percentage works out at 0; 10 units at 35 percent
    // get 3. Units can be drawn again, so this counts orders, not different units.
    do {
        TButai* u =
            candidates[static_cast<std::size_t>(platform::Random(static_cast<int32_t>(n / 2)))];
        u->Rec.AIGoal = -1;
        // Cleared before the new move, since clearing after OrderMove would wipe it.
        u->ClearOrders();
        u->OrderMove(dest->Index, 0);
        ++given;
    } while (given < orders);
}
