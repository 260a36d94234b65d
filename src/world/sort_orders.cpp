/*
 * Three-way comparisons that put units, areas and arms rows in order. Nearly all reduce each
 * argument to one key and pass both keys to Ascending or Descending, which alone decide the
 * direction; names go through CompareBytes instead. Keys that need a lookup or a calculation are
 * worked out afresh on every call, so the objects must not change while a sort runs.
 */
#include "world/sort_orders.h"

#include "world/domain_tables.h"

#include <algorithm>

namespace {

// Subtracting the two tests yields -1, 0 or 1 without overflow, which a - b could not promise for
// distant values: 3 and 7 give 0 - 1 = -1.
template <typename T> int Ascending(T a, T b) {
    return (a > b) - (a < b);
}
// Swapping the arguments turns the order round and still leaves equal keys at 0.
template <typename T> int Descending(T a, T b) {
    return Ascending(b, a);
}

// A unit without Arms reads as 0 and so ties with a row whose field is 0.
int32_t ArmsField(const TButai* u, int32_t TArmsRec::*field) {
    return u->Arms ? u->Arms->*field : 0;
}

// Added in 64 bits and then clamped: two entries of 2,000,000,000 come out as 2,147,483,647
// instead of wrapping to a negative sum.
int32_t AtkSum(const TArmsRec& r) {
    int64_t s = 0;
    for (const int32_t v : r.Atk)
        s += v;
    return static_cast<int32_t>(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

// Empty slots are skipped, so an area without installations is worth 0. A rate of 50 over costs of
// 300 and 200 gives 25,000.
int64_t CapitalValue(const TArea* a) {
    int64_t funds = 0;
    for (const TInst* inst : a->Slots)
        if (inst) funds += inst->Data.FundsCost;
    return static_cast<int64_t>(a->ControlRate()) * funds;
}

} // namespace

int CompareBytes(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Plain char may be signed; a CP932 lead byte such as 0x83 would then be negative and sort
        // before ASCII.
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return Ascending(a.size(), b.size());
}

int CompareCombatKey(const TButai* a, const TButai* b) {
    return Ascending(a->Rec.CombatKey, b->Rec.CombatKey);
}
int CompareCountDesc(const TButai* a, const TButai* b) {
    return Descending(a->Rec.Count, b->Rec.Count);
}
int CompareArmour(const TButai* a, const TButai* b) {
    const auto armour = [](const TButai* u) {
        // Widened before multiplying, since 100,000 * 50,000 does not fit in 32 bits.
        return static_cast<int64_t>(ArmsField(u, &TArmsRec::Defence)) *
               ArmsField(u, &TArmsRec::Evasion);
    };
    return Descending(armour(a), armour(b));
}
int CompareButaiPower(const TButai* a, const TButai* b) {
    return Ascending(a->Power(), b->Power());
}
int CompareButaiCamp(const TButai* a, const TButai* b) {
    // Units without a camp get -1, ahead of index 0.
    const auto index = [](const TButai* u) { return u->Camp ? u->Camp->Index : -1; };
    return Ascending(index(a), index(b));
}
int CompareButaiKind(const TButai* a, const TButai* b) {
    return Ascending(ArmsField(a, &TArmsRec::Kind), ArmsField(b, &TArmsRec::Kind));
}
int CompareButaiState(const TButai* a, const TButai* b) {
    return Ascending(a->Rec.State, b->Rec.State);
}
int CompareButaiArmsName(const TButai* a, const TButai* b) {
    const auto name = [](const TButai* u) {
        return u->Arms ? u->Arms->Name.View() : std::string_view();
    };
    return CompareBytes(name(a), name(b));
}
int CompareButaiCount(const TButai* a, const TButai* b) {
    return Ascending(a->Rec.Count, b->Rec.Count);
}

// This order and the two rank orders below read values stored on the area, which must be current
// before sorting.
int CompareThreat(const TArea* a, const TArea* b) {
    return Descending(a->MaxThreat, b->MaxThreat);
}
int CompareRankKeyB(const TArea* a, const TArea* b) {
    return Ascending(a->SortDistance, b->SortDistance);
}
int CompareRankKeyA(const TArea* a, const TArea* b) {
    return Ascending(a->SortKey, b->SortKey);
}
int CompareCapitalValue(const TArea* a, const TArea* b) {
    return Descending(CapitalValue(a), CapitalValue(b));
}

int CompareArmsIndex(const TArmsRec* a, const TArmsRec* b) {
    return Ascending(a->Index, b->Index);
}
int CompareArmsKind(const TArmsRec* a, const TArmsRec* b) {
    return Ascending(a->Kind, b->Kind);
}
int CompareArmsName(const TArmsRec* a, const TArmsRec* b) {
    return CompareBytes(a->Name.View(), b->Name.View());
}
int CompareArmsDevCost(const TArmsRec* a, const TArmsRec* b) {
    return Ascending(a->DevCost, b->DevCost);
}
int CompareDevCost(const TArmsRec* a, const TArmsRec* b) {
    return CompareArmsDevCost(a, b);
}
int CompareArmsFunds(const TArmsRec* a, const TArmsRec* b) {
    return Ascending(a->ProdFunds, b->ProdFunds);
}
int CompareArmsIndus(const TArmsRec* a, const TArmsRec* b) {
    return Ascending(a->ProdIndus, b->ProdIndus);
}
int CompareArmsRange(const TArmsRec* a, const TArmsRec* b) {
    return Descending(a->Range, b->Range);
}
int CompareArmsDefence(const TArmsRec* a, const TArmsRec* b) {
    return Descending(a->Defence, b->Defence);
}
int CompareArmsEvasion(const TArmsRec* a, const TArmsRec* b) {
    return Descending(a->Evasion, b->Evasion);
}
int CompareArmsAtk0(const TArmsRec* a, const TArmsRec* b) {
    return Descending(a->Atk[0], b->Atk[0]);
}
int CompareArmsAtk1(const TArmsRec* a, const TArmsRec* b) {
    return Descending(a->Atk[1], b->Atk[1]);
}
int CompareArmsAtk2(const TArmsRec* a, const TArmsRec* b) {
    return Descending(a->Atk[2], b->Atk[2]);
}
int CompareArmsAtk3(const TArmsRec* a, const TArmsRec* b) {
    return Descending(a->Atk[3], b->Atk[3]);
}
int CompareArmsAtk4(const TArmsRec* a, const TArmsRec* b) {
    return Descending(a->Atk[4], b->Atk[4]);
}
int CompareArmsSize(const TArmsRec* a, const TArmsRec* b) {
    // A sea row counts as 1 whatever its FullCount, so sea rows tie with each other.
    const auto size = [](const TArmsRec* r) { return r->Domain == DomainSea ? 1 : r->FullCount; };
    return Descending(size(a), size(b));
}

// Indexes outside the table count as 0. The range test must come before the cast, which would turn
// -1 into a huge index.
int CompareAtkSum::operator()(int32_t a, int32_t b) const {
    const auto sum = [this](int32_t i) {
        return i >= 0 && i < Tables->ArmsCount
                   ? AtkSum(Tables->ArmsRows[static_cast<std::size_t>(i)])
                   : 0;
    };
    return Descending(sum(a), sum(b));
}
