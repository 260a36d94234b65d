#pragma once
// World tables and saves at the edges of what their readers accept: the bounded columns of the
// five tables with their lowest and highest accepted values, the values a save may hold at its
// bounds, and the story's world commands with extreme arguments. The bounds world test and the
// fuzz targets' seeds share it.
#include "support/command_rounds.h"
#include "world/slg_world.h"
#include "world/table_loader.h"
#include "world/value_bounds.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace bounds_world {

namespace B = value_bounds;
using platform::operator""_sj;

enum class Table { Area, Camp, Inst, Arms, Butai };
enum class Extreme { Lowest, Highest };

inline TableLines& Lines(TableSources& t, Table table) {
    switch (table) {
    case Table::Area:
        return t.Area;
    case Table::Camp:
        return t.Camp;
    case Table::Inst:
        return t.Inst;
    case Table::Arms:
        return t.Arms;
    case Table::Butai:
        return t.Butai;
    }
    return t.Area;
}

inline constexpr int kLoPast = 1, kHiPast = 2, kBothPast = 3;

// A unit's count reads as its type's full strength, which it may not exceed.
inline void CountsFull(TableSources& t);

// A column the table reader keeps within bounds, in every row of its section. `Columns` lists
// the columns that share the bound; empty, every column from `From` on (one per area or faction).
struct Column {
    Table In;
    const char* Section;
    std::vector<std::size_t> Columns;
    int32_t Lo, Hi;
    const char* What;
    // The bounds that the reader refuses a step past (a wider value is read otherwise).
    int Past = kBothPast;
    std::size_t From = 0;
    // What the other tables need for the value to be accepted.
    void (*Also)(TableSources&) = nullptr;
};

inline std::vector<std::size_t> Every(std::size_t first, std::size_t step, std::size_t count) {
    std::vector<std::size_t> cols;
    for (std::size_t k = 0; k < count; ++k)
        cols.push_back(first + k * step);
    return cols;
}

// Every bounded column of the five tables. Left out are the columns that give the world its
// shape (neighbour counts, slots, a faction's index, carry capacity) and a unit's count, whose
// bound is its type's full strength.
inline const std::vector<Column>& BoundedColumns() {
    using T = Table;
    constexpr int32_t amount = B::kAmount, points = B::kPoints;
    const B::Bound combat = B::kCombatValue;
    static const std::vector<Column> columns = {
        {T::Area, "#AREAINFO", {2, 3}, -amount, amount, "area anchor"},
        {T::Area, "#AREAINFO", {4, 5}, -amount, amount, "area minimap anchor"},
        {T::Area, "#AREAINFO", {6, 7}, -amount, amount, "area port mark"},
        {T::Area, "#AREAINFO", {8, 9}, -amount, amount, "area mask position"},
        {T::Area, "#AREACONNECT", Every(5, 2, 12), -1, B::kLinkValue, "link values"},
        {T::Area, "#AREAARROW", Every(2, 4, 12), -amount, amount, "arrow x"},
        {T::Area, "#AREAARROW", Every(3, 4, 12), -amount, amount, "arrow y"},
        // Kept in 16 bits, whatever the text holds.
        {T::Area, "#AREADIST", {}, 0, 65535, "distances", 0, 1},
        {T::Camp, "#CAMPINFO", {1}, -points, points, "funds"},
        {T::Camp, "#CAMPINFO", {2}, -points, points, "industry"},
        {T::Camp, "#CAMPINFO", {3}, -points, points, "development points"},
        {T::Camp, "#CAMPINFO", {4, 5}, 0, B::kWeight, "threat reserve and invasion margin"},
        {T::Camp, "#CAMPINFO", {6, 7, 8}, 0, B::kWeight, "economy weights"},
        {T::Camp, "#CAMPRELATION", {}, -amount, amount, "relations", kBothPast, 1},
        {T::Inst, "#INSTINFO", {2, 3, 4}, -amount, amount, "incomes"},
        {T::Inst, "#INSTINFO", {5}, 0, B::kStrength, "capacity"},
        {T::Inst, "#INSTINFO", {6}, -amount, amount, "installation defence"},
        {T::Inst, "#INSTINFO", {9, 10}, 0, B::kCost, "building costs"},
        {T::Inst, "#INSTINFO", {11}, 0, B::kTurns, "build turns"},
        // 0 only for the empty and the vacant slot.
        {T::Inst, "#INSTINFO", {14}, 1, amount, "maximum hit points"},
        {T::Arms, "#ARMINFO", {7}, 0, B::kCost, "development cost"},
        {T::Arms, "#ARMINFO", {8, 9}, 0, amount, "production costs"},
        {T::Arms, "#ARMINFO", {10}, 0, B::kLinkValue, "range"},
        {T::Arms, "#ARMINFO", {11}, combat.Lo, combat.Hi, "defence"},
        {T::Arms, "#ARMINFO", {12}, combat.Lo, combat.Hi, "evasion"},
        {T::Arms, "#ARMINFO", {11, 12}, combat.Lo, combat.Hi, "defence and evasion"},
        {T::Arms, "#ARMINFO", Every(13, 1, 5), combat.Lo, combat.Hi, "attacks"},
        {T::Arms, "#ARMINFO", {18}, 1, B::kStrength, "full strength", kBothPast, 0, CountsFull},
        {T::Arms, "#ARMINFO", {19, 20}, 0, B::kTurns, "production and development turns"},
        {T::Arms, "#ARMINFO", {23}, -amount, amount, "speed"},
        {T::Arms, "#ARMINFO", {24}, -amount, amount, "breakdown"},
        // Below the lowest, -1 reads as no override.
        {T::Butai, "#BUTAIINFO", {5}, 0, B::kCost, "development cost override", kHiPast},
        {T::Butai, "#BUTAIINFO", {6, 7}, 0, amount, "production cost overrides", kHiPast},
        {T::Butai, "#BUTAIINFO", {8}, 0, B::kLinkValue, "range override", kHiPast},
        {T::Butai, "#BUTAIINFO", {9, 10}, combat.Lo, combat.Hi, "defence and evasion overrides"},
        {T::Butai, "#BUTAIINFO", Every(11, 1, 5), combat.Lo, combat.Hi, "attack overrides"},
        // -1 reads as no fraction given.
        {T::Butai, "#BUTAIINFO", {17}, 0, 1, "production fraction", kHiPast},
        {T::Butai, "#BUTAIINFO", {23}, -amount, amount, "morale"},
    };
    return columns;
}

// The numeric columns the table reader takes any whole number in: marks, bit sets and
// orders that the rules compare, test bits of or keep.
inline const std::vector<Column>& AnyValueColumns() {
    using T = Table;
    constexpr int32_t lo = std::numeric_limits<int32_t>::min();
    constexpr int32_t hi = std::numeric_limits<int32_t>::max();
    static const std::vector<Column> columns = {
        {T::Area, "#AREAINFO", {10}, lo, hi, "cold wave mark", 0},
        {T::Area, "#AREAARROW", Every(4, 4, 12), lo, hi, "arrow direction", 0},
        {T::Camp, "#CAMPNEGO", {1, 2}, lo, hi, "blocs and pacts", 0},
        {T::Inst, "#INSTINFO", {1, 7, 8, 15}, lo, hi, "features, flags, category", 0},
        {T::Arms, "#ARMINFO", {0, 31, 32}, lo, hi, "number, tier, factory need", 0},
        {T::Butai, "#BUTAIINFO", {22}, lo, hi, "unit mark", 0},
    };
    return columns;
}

inline std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> cols(1);
    for (char ch : line) {
        if (ch == ',')
            cols.emplace_back();
        else
            cols.back() += ch;
    }
    return cols;
}

inline std::string Join(const std::vector<std::string>& cols) {
    std::string s;
    for (std::size_t i = 0; i < cols.size(); ++i)
        s += (i ? "," : "") + cols[i];
    return s;
}

inline bool Holds(const std::string& line, const std::string& word) {
    std::string upper = line;
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return upper.find(word) != std::string::npos;
}

// Sets `cols` (or every column from `from` on) of every row of the section to what `text`
// gives for each cell.
template <class Text>
void SetEachCell(std::vector<std::string>& lines, const std::string& section,
                 const std::vector<std::size_t>& cols, Text text, std::size_t from = 0) {
    std::size_t i = 0;
    while (i < lines.size() && !Holds(lines[i], section))
        ++i;
    for (++i; i < lines.size() && !Holds(lines[i], "#END"); ++i) {
        std::vector<std::string> row = Split(lines[i]);
        if (cols.empty())
            for (std::size_t c = from; c < row.size(); ++c)
                row[c] = text();
        for (std::size_t c : cols)
            if (c < row.size()) row[c] = text();
        lines[i] = Join(row);
    }
}

inline void SetEveryRow(std::vector<std::string>& lines, const std::string& section,
                        const std::vector<std::size_t>& cols, const std::string& text,
                        std::size_t from = 0) {
    SetEachCell(
        lines, section, cols, [&text] { return text; }, from);
}
inline void SetEveryRow(std::vector<std::string>& lines, const std::string& section,
                        std::size_t col, const std::string& text) {
    SetEveryRow(lines, section, std::vector<std::size_t>{col}, text);
}

inline void SetValue(TableSources& t, const Column& c, int64_t value) {
    SetEveryRow(*Lines(t, c.In), c.Section, c.Columns, std::to_string(value), c.From);
    if (c.Also) c.Also(t);
}

inline void CountsFull(TableSources& t) {
    SetEveryRow(*t.Butai, "#BUTAIINFO", 16, "0");
}

inline void Set(TableSources& t, const Column& c, Extreme e) {
    SetValue(t, c, e == Extreme::Lowest ? c.Lo : c.Hi);
}

// Every column at once at one extreme.
inline void SetAll(TableSources& t, Extreme e) {
    for (const Column& c : BoundedColumns())
        Set(t, c, e);
}

// Every cell of every bounded column at one of its two extremes, drawn from `seed`: a strong
// attacker meets a target of the lowest defence, a high evasion a low one.
inline void SetMixed(TableSources& t, uint32_t seed) {
    uint32_t x = seed * 2654435761u + 1;
    for (const Column& c : BoundedColumns()) {
        SetEachCell(
            *Lines(t, c.In), c.Section, c.Columns,
            [&] {
                x = x * 1103515245u + 12345u;
                return std::to_string((x >> 16) & 1 ? c.Hi : c.Lo);
            },
            c.From);
        if (c.Also) c.Also(t);
    }
}

// Which values of a save SetSavedValues sets: those the save reader keeps within a bound, or
// the numbers it takes as they are.
enum class Saved { Bounded, Unbounded };

// The values of the world's rows and units that a save holds, of one kind, at one extreme:
// a bounded value at its bound, any other number at int32's.
inline void SetSavedValues(TSLGWorld& w, Saved which, Extreme e) {
    const bool hi = e == Extreme::Highest;
    WorldTables& t = w.Tables();
    if (which == Saved::Unbounded) {
        const int32_t any =
            hi ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
        // The most extra units an order may make, in the first bloc leader's capital alone:
        // in every area it makes each one produce to its capacity, some 180,000 units in a
        // few turns, which play clean but take minutes under the sanitizers.
        const int32_t doubled =
            t.CampCount > 3 ? t.AreaIndexByName(t.CampRows[3].Capital.View()) : -1;
        for (int32_t i = 0; i < t.AreaCount; ++i) {
            TAreaRec& a = t.AreaRows[static_cast<std::size_t>(i)];
            a.ColdWave = any;
            a.ProductDouble = hi && i != doubled ? 0 : any;
        }
        for (int32_t i = 0; i < t.CampCount; ++i) {
            TCampRec& c = t.CampRows[static_cast<std::size_t>(i)];
            c.Money = c.Indus = c.Devel = any;
        }
        for (int32_t i = 0; i < t.ArmsCount; ++i)
            t.ArmsRows[static_cast<std::size_t>(i)].DevCost = any;
        return;
    }
    const auto at = [hi](int32_t lo, int32_t high) { return hi ? high : lo; };
    const auto sym = [hi](int32_t bound) { return hi ? bound : -bound; };
    const B::Bound combat = B::kCombatValue;
    for (int32_t i = 0; i < t.AreaCount; ++i) {
        TAreaRec& a = t.AreaRows[static_cast<std::size_t>(i)];
        for (TPoint32* p : {&a.Anchor, &a.MiniAnchor, &a.PortMark})
            p->X = p->Y = sym(B::kAmount);
        for (auto& arrow : a.Arrow)
            arrow.X = arrow.Y = sym(B::kAmount);
        for (auto& link : a.LinkValue)
            link = at(-1, B::kLinkValue);
        a.DefenceBonus = at(combat.Lo, combat.Hi);
    }
    for (int32_t i = 0; i < t.CampCount; ++i) {
        TCampRec& c = t.CampRows[static_cast<std::size_t>(i)];
        for (int32_t* v :
             {&c.ThreatReserve, &c.InvadeMargin, &c.FundsWeight, &c.IndusWeight, &c.DevelWeight})
            *v = at(0, B::kWeight);
        for (int32_t j = 0; j < t.CampCount; ++j)
            c.Relation[j] = sym(B::kAmount);
        c.AlarmValue = sym(B::kAmount);
        for (auto& r : c.RequestSlots)
            r.Param = sym(B::kAmount);
    }
    for (int32_t i = 0; i < t.ArmsCount; ++i) {
        TArmsRec& a = t.ArmsRows[static_cast<std::size_t>(i)];
        a.ProdFunds = a.ProdIndus = at(0, B::kAmount);
        a.Range = at(0, B::kLinkValue);
        a.Defence = a.Evasion = at(combat.Lo, combat.Hi);
        for (int32_t& v : a.Atk)
            v = at(combat.Lo, combat.Hi);
        a.FullCount = at(1, B::kStrength);
        a.ProdTurns = a.DevTurns = at(0, B::kTurns);
        a.DevCountdown = sym(B::kTurns);
        a.Speed = a.Breakdown = sym(B::kAmount);
    }
    for (int32_t i = 0; i < w.InstList.Count(); ++i) {
        TInstRec& d = w.InstList.Get(i)->Data;
        d.FundsIncome = d.IndusIncome = d.DevelIncome = d.Defence = sym(B::kAmount);
        d.Capacity = at(0, B::kStrength);
        d.FundsCost = d.IndusCost = at(0, B::kCost);
        d.BuildTurns = at(0, B::kTurns);
        d.HP = at(combat.Lo, combat.Hi);
        d.MaxHP = at(0, B::kAmount);
        d.Countdown = at(0, B::kTurns);
    }
    for (TButai* u : w.ButaiList.Items()) {
        TButaiRec& r = u->Rec;
        r.Count = r.SavedCount = at(0, B::kStrength);
        r.FullCount = at(1, B::kStrength);
        r.Bonus = r.Morale = r.TurnsLeft = sym(B::kAmount);
        r.MovePointsUsed = r.CombatKey = sym(B::kPoints);
    }
}

// Every world command of the story once with each extreme number in all its number arguments
// (as it is and behind each operator SETCAMPPARA takes) and each key it takes, over names of
// the world's rows.
inline std::vector<std::string> ExtremeStatements(const TSLGWorld& w) {
    using command_rounds::Arg;
    command_rounds::WorldNames names(w);
    // The first bloc leader's capital first, where the commands that make units make them.
    const WorldTables& t = w.Tables();
    if (t.CampCount > 3) names.Areas.insert(names.Areas.begin(), t.CampRows[3].Capital.Str());
    const auto first = [](const std::vector<std::string>& n, std::size_t i) {
        return n.empty() ? std::string("-1") : n[std::min(i, n.size() - 1)];
    };
    const std::vector<int64_t> numbers = {std::numeric_limits<int32_t>::min(),
                                          -B::kPoints - 1,
                                          -B::kAmount - 1,
                                          -B::kAmount,
                                          -1,
                                          0,
                                          1,
                                          B::kAmount,
                                          B::kAmount + 1,
                                          B::kPoints + 1,
                                          std::numeric_limits<int32_t>::max()};
    const std::vector<std::string> campKeys = {"MONEY", "INDUS", "DEVEL",  "DOUMEI",
                                               "FUSEN", "COLOR", "CAPITAL"};
    const std::vector<std::string> armsKeys = {"NEEDDVP", "TECH", "DEVELOPED", "ATK0", "ATK1",
                                               "ATK2",    "ATK3", "ATK4",      "PRY",  "DEF"};
    std::vector<std::string> lines;
    for (const command_rounds::Command& c : command_rounds::WorldCommands()) {
        const std::vector<std::string>* keys = nullptr;
        for (Arg a : c.Args) {
            if (a == Arg::CampKey) keys = &campKeys;
            if (a == Arg::ArmsKey) keys = &armsKeys;
        }
        const std::size_t keyCount = keys ? keys->size() : 1;
        for (int64_t n : numbers)
            for (const char* op : {"", "+", "-", "*", "/"})
                for (std::size_t k = 0; k < keyCount; ++k) {
                    std::string line = c.Name;
                    std::size_t areas = 0;
                    for (Arg a : c.Args) {
                        line += " ";
                        switch (a) {
                        case Arg::Area:
                            // The first areas, so that a command naming several names several.
                            line += first(names.Areas, areas++);
                            break;
                        case Arg::Camp:
                            line += first(names.Camps, 3);
                            break;
                        case Arg::Arms:
                            line += first(names.Arms, 0);
                            break;
                        case Arg::InstType:
                            line += first(names.InstTypes, 2);
                            break;
                        case Arg::Number:
                            line += op + std::to_string(n);
                            break;
                        case Arg::Variable:
                            line += "#100";
                            break;
                        case Arg::Letter:
                            line += "陸"_sj;
                            break;
                        case Arg::Text:
                            line += "移<" + std::to_string(n);
                            break;
                        case Arg::CampKey:
                        case Arg::ArmsKey:
                            line += (*keys)[k];
                            break;
                        case Arg::AreaKey:
                            line += "DEF";
                            break;
                        case Arg::Word:
                            line += "CHEAT";
                            break;
                        }
                    }
                    lines.push_back(line);
                }
    }
    return lines;
}

} // namespace bounds_world
