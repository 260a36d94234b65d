// The fixed tables of the battle rules.
#include "strategy_ui/combat/combat_resolution.h"
#include "world/weapon_kinds.h"

#include <array>

namespace {

// Camp numbers 0 to 49 have a row and a column.
constexpr int kAisyoCamps = 50;

struct AisyoCell {
    int row, column, value;
};
// Each pair works in one direction only: camp 3 against 4 has 15, while 4 against 3 has 8. Pairs
// not listed keep the 10 that MakeAisyo fills in first.
constexpr AisyoCell kAisyoDefaults[] = {{3, 4, 15}, {3, 6, 15}, {3, 9, 17}, {4, 3, 8}, {6, 3, 8},
                                        {6, 7, 12}, {7, 6, 8},  {8, 32, 8}, {9, 3, 8}, {32, 8, 13}};

using AisyoTable = std::array<std::array<uint8_t, kAisyoCamps>, kAisyoCamps>;

AisyoTable MakeAisyo() {
    AisyoTable t{};
    for (auto& row : t)
        row.fill(10);
    for (const AisyoCell& c : kAisyoDefaults)
        t[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)] =
            static_cast<uint8_t>(c.value);
    return t;
}

// Built at first use and kept for the life of the program, so changed values carry over from
// battle to battle until ResetCampAisyo.
AisyoTable& Aisyo() {
    static AisyoTable table = MakeAisyo();
    return table;
}

bool InAisyo(int32_t row, int32_t column) {
    return row >= 0 && row < kAisyoCamps && column >= 0 && column < kAisyoCamps;
}

struct HomeRange {
    int first, last, camp;
};
// Both ends of a range belong to it, and the ranges join without gaps from 0 to 109. Area 100
// falls in 99 to 101 and gives 31.
constexpr HomeRange kHomeRanges[] = {
    {0, 27, 0},    {28, 31, 4},   {32, 38, 3},   {39, 46, 5},  {47, 49, 0},  {50, 56, 6},
    {57, 61, 7},   {62, 62, 0},   {63, 65, 4},   {66, 66, 3},  {67, 67, 12}, {68, 68, 18},
    {69, 70, 16},  {71, 74, 11},  {75, 75, 17},  {76, 76, 4},  {77, 80, 0},  {81, 81, 4},
    {82, 82, 21},  {83, 85, 0},   {86, 86, 20},  {87, 94, 0},  {95, 95, 5},  {96, 98, 8},
    {99, 101, 31}, {102, 103, 8}, {104, 104, 4}, {105, 109, 0}};

} // namespace

int32_t KindAttackColumn(int32_t kind) {
    // The range tests rely on the order of the kind constants: a kind inserted between two bounds
    // joins that column.
    if (kind >= KindFighter && kind <= KindMissile) return 0;
    if (kind >= KindTank && kind <= KindArmouredInfantry) return 1;
    if (kind == KindDestroyer || kind == KindWarship || kind == KindCarrier ||
        kind == KindTransportShip)
        return 3;
    if (kind == KindSubmarine) return 4;
    return -1;
}

int32_t CampAisyo(int32_t row, int32_t column) {
    if (!InAisyo(row, column)) return 10;
    return Aisyo()[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// Cells are single bytes, so value has to lie in 0 to 255. A camp outside the table is ignored.
void SetCampAisyo(int32_t row, int32_t column, int32_t value) {
    if (!InAisyo(row, column)) return;
    Aisyo()[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
        static_cast<uint8_t>(value);
}

void ResetCampAisyo() {
    Aisyo() = MakeAisyo();
}

int32_t AreaHomeCamp(int32_t areaIndex) {
    for (const HomeRange& r : kHomeRanges)
        if (areaIndex >= r.first && areaIndex <= r.last) return r.camp;
    return 0;
}
