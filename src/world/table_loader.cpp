/*
 * Turns the text lines of five CSV files into one filled WorldTables, or into a single error. A
 * Loader reads areas, factions, installation types, weapon types and units in that order, since
 * later files are checked against names and counts from earlier ones; references that point
 * forward wait for a last pass. Each file is wrapped in a TableFile, which cuts out sections as
 * Row objects whose accessors convert and bound the columns. The first refusal throws LoadFailure
 * up to LoadWorldTables, so the readers can write freely into a scratch copy that is moved out on
 * success.
 */
#include "world/table_loader.h"

#include "engine/general_routines.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "world/csv_text.h"
#include "world/order_states.h"
#include "world/value_bounds.h"

#include <algorithm>
#include <memory>
#include <string_view>

using platform::operator""_sj;

const char* const AreaDataFile = "AreaData.csv";
const char* const CampDataFile = "CampData.csv";
const char* const InstDataFile = "InstData.csv";
const char* const ArmsDataFile = "ArmsData.csv";
const char* const ButaiDataFile = "ButaiData.csv";

// Parts that are not known are left out, so a missing file reads "CampData.csv: file not found",
// with neither section nor line.
std::string TableLoadError::Describe() const {
    std::string s = File;
    if (!Section.empty()) s += " " + Section;
    if (Line > 0) s += " line " + std::to_string(Line);
    return s + ": " + Message;
}

// Leaves out Message, which is meant for the log. Without a section, a space takes the place of
// the bracketed section name.
std::string TableLoadError::PlayerText() const {
    std::string where = File;
    if (Line > 0) where += " の "_sj + std::to_string(Line) + "行目"_sj;
    where += Section.empty() ? std::string(" ") : "（"_sj + Section + "）"_sj;
    return "戦略データ "_sj + where + "を読み込めないため、ゲームを始められません。\n"_sj +
           "このファイルを元に戻すか、ゲームを入れ直してください。"_sj;
}

namespace {

// Thrown from any depth of the readers and caught in LoadWorldTables, so no reader has to hand an
// error back.
struct LoadFailure {
    TableLoadError error;
};

class TableFile;

// A name as the row that defines it keeps it, cut to its field: a longer name still finds that
// row where another section names it in full.
std::string_view AsStored(const std::string& text) {
    // The result is a view into `text`, so it must not outlive the row it came from. A shorter
    // text comes back whole.
    return std::string_view(text).substr(0, sizeof(TName32::bytes));
}

namespace B = value_bounds;

// The bounds a value read from the tables is refused outside (value_bounds.h says why).
constexpr B::Bound Points{-B::kPoints, B::kPoints};
constexpr B::Bound Amount{-B::kAmount, B::kAmount};
constexpr B::Bound Cost{0, B::kCost};
constexpr B::Bound Turns{0, B::kTurns};
constexpr B::Bound Weight{0, B::kWeight};
// Zero passes this bound. Installation types that need at least 1 hit point are checked for that
// separately in ReadInstTypes.
constexpr B::Bound Positive{0, B::kAmount};
constexpr B::Bound Strength{0, B::kStrength};
constexpr B::Bound LinkValue{-1, B::kLinkValue};

// One split line that knows where it came from, so its accessors can log or fail with the right
// place. File points at the TableFile that made the row, which must stay alive as long as the row
// is read. Indexing has no range check: it relies on the column minimum given to
// TableFile::Section.
struct Row {
    int Line;
    const char* Section;
    const TableFile* File;
    std::vector<std::string> Cols;
    const std::string& operator[](std::size_t i) const { return Cols[i]; }
    // A whole number; a text that is none gives `def`, and the file logs it.
    int32_t Int(std::size_t i, int32_t def = 0) const;
    // The same, refused outside `bound`; `what` names the value where the file is blamed.
    int32_t In(std::size_t i, const char* what, B::Bound bound) const;
    int32_t Hex(std::size_t i) const;
};

// The text that stands for "no entry" in name columns and name lists, and for "keep the type's
// value" in the unit overrides.
const std::string& NoneMark() {
    static const std::string none = "-1";
    return none;
}

// One file being read: finds its sections and blames its lines.
std::vector<std::string> SplitRow(const std::string& line) {
    platform::StringList fields;
    SplitDelimited(line, ',', fields);
    // The move is needed because a member of a local object would otherwise be copied on return.
    return std::move(fields.Strings);
}

// Keeps a reference to the lines, not a copy, so the TableSources must outlive it.
class TableFile {
  public:
    TableFile(const char* name, const TableLines& lines) : name_(name), lines_(lines) {
        // Checked at construction, so Section can use the lines without asking again.
        if (!lines_) Fail("", 0, "file not found");
    }

    [[noreturn]] void Fail(const std::string& section, int line, const std::string& message) const {
        throw LoadFailure{TableLoadError{name_, section, line, message}};
    }

    // The runtime read such a column as its default; that stays, but the first in each file
    // is logged so that a damaged table says so.
    void NoteNoNumber(const Row& r, std::size_t col, int32_t def) const {
        // The flag belongs to this object, so the limit of one message covers all sections read
        // through it. It is mutable because rows hold a const pointer to the file.
        if (notedNoNumber_) return;
        notedNoNumber_ = true;
        platform::Log("Wrn:LoadTables " +
                      TableLoadError{name_, r.Section, r.Line,
                                     "column " + std::to_string(col) +
                                         " is no whole number, read as " + std::to_string(def)}
                          .Describe());
    }

    // The rows from the line after the first one holding the keyword up to the first one
    // holding "#END" (letter case ignored); every line between is a row.
    std::vector<Row> Section(const char* keyword, std::size_t minColumns) const {
        // The search starts at the top on each call, so the sections may stand in any order in the
        // file.
        const auto& lines = *lines_;
        std::size_t i = 0;
        // Only the line is turned to upper case, so `keyword` itself must be passed in upper case.
        // It may stand anywhere in the line.
        while (i < lines.size() && UpperAscii(lines[i]).find(keyword) == std::string::npos)
            ++i;
        if (i == lines.size()) Fail(keyword, 0, "section not found");
        std::vector<Row> rows;
        for (++i;; ++i) {
            // A section that runs into the end of the file is refused; otherwise a file cut short
            // would pass as a shorter table.
            if (i == lines.size()) Fail(keyword, 0, "no #END line");
            if (UpperAscii(lines[i]).find("#END") != std::string::npos) break;
            Row row{static_cast<int>(i + 1), keyword, this, SplitRow(lines[i])};
            // This is the one check of the column count. A minimum of 16 lets the readers use r[0]
            // to r[15] freely; extra columns are accepted.
            if (row.Cols.size() < minColumns)
                Fail(keyword, row.Line,
                     "needs " + std::to_string(minColumns) + " columns, has " +
                         std::to_string(row.Cols.size()));
            rows.push_back(std::move(row));
        }
        return rows;
    }

    const char* Name() const { return name_; }

  private:
    const char* name_;
    const TableLines& lines_;
    mutable bool notedNoNumber_ = false;
};

int32_t Row::Int(std::size_t i, int32_t def) const {
    const auto value = StrToInt(Cols[i]);
    if (!value) File->NoteNoNumber(*this, i, def);
    return value.value_or(def);
}

// Text that is no number arrives here as 0 and is then held to the bound. Where the bound includes
// 0 it passes with a log line; where it starts at 1, as for full strength, it ends the load.
int32_t Row::In(std::size_t i, const char* what, B::Bound bound) const {
    const int32_t v = Int(i);
    if (!bound.Admits(v))
        File->Fail(Section, Line,
                   std::string(what) + " (column " + std::to_string(i) + ") " + std::to_string(v) +
                       " outside " + std::to_string(bound.Lo) + ".." + std::to_string(bound.Hi));
    return v;
}

int32_t Row::Hex(std::size_t i) const {
    const auto value = HexColourValue(Cols[i]);
    if (!value) File->NoteNoNumber(*this, i, 0);
    return value.value_or(0);
}

// The weapon type's plain values in column order from 7 (#ARMINFO) or 5 (#BUTAIINFO overrides).
struct ArmsValue {
    // A pointer to the member lets #ARMINFO and the #BUTAIINFO overrides fill the same fields from
    // this one list, with the same names and bounds.
    int32_t TArmsRec::*Field;
    std::size_t Column;
    const char* What;
    B::Bound Bound;
};
// The order matters: ReadUnits ignores Column and reads entry k from column 5 + k. The range,
// entry 3, comes from column 10 in #ARMINFO and from column 8 in #BUTAIINFO, so a new or moved
// entry shifts the unit columns.
const ArmsValue ArmsValues[] = {
    {&TArmsRec::DevCost, 7, "development cost", Cost},
    {&TArmsRec::ProdFunds, 8, "production funds", Positive},
    {&TArmsRec::ProdIndus, 9, "production industry", Positive},
    {&TArmsRec::Range, 10, "range", {0, 65535}},
    {&TArmsRec::Defence, 11, "defence", B::kCombatValue},
    {&TArmsRec::Evasion, 12, "evasion", B::kCombatValue},
};

class Loader {
  public:
    Loader(const TableSources& src, WorldTables& t, int32_t serial)
        : src_(src), t_(t), serial_(serial) {}

    // The order is a dependency chain. Installation types check their faction index against
    // CampCount, units look up weapon types, factions and areas, and CheckReferences needs the
    // factions and installation types that were not yet read when the areas were.
    void Run() {
        ReadAreas();
        ReadCamps();
        ReadInstTypes();
        ReadArms();
        ReadUnits();
        CheckReferences();
    }
    // The next unused serial, meaningful for the caller once Run has returned.
    int32_t Serial() const { return serial_; }

  private:
    // #AREAINFO must come first: it creates the areas, and the other sections find their row by
    // the area name in column 0.
    void ReadAreas() {
        TableFile f(AreaDataFile, src_.Area);
        const auto info = f.Section("#AREAINFO", 16);
        // Tested before any row is written; info[MaxAreas] is the first row too many, so its line
        // gets the blame.
        if (info.size() > MaxAreas) f.Fail("#AREAINFO", info[MaxAreas].Line, "more than 110 areas");
        for (std::size_t i = 0; i < info.size(); ++i) {
            const Row& r = info[i];
            TAreaRec& a = t_.AreaRows[i];
            a.Name.Set(r[0]);
            a.OwnerName.Set(r[1]);
            a.Anchor = {r.In(2, "anchor x", Amount), r.In(3, "anchor y", Amount)};
            a.MiniAnchor = {r.In(4, "minimap x", Amount), r.In(5, "minimap y", Amount)};
            a.PortMark = {r.In(6, "port mark x", Amount), r.In(7, "port mark y", Amount)};
            t_.AreaMaskPosX[i] = r.In(8, "mask x", Amount);
            t_.AreaMaskPosY[i] = r.In(9, "mask y", Amount);
            a.ColdWave = r.Int(10);
            for (int k = 0; k < SlotCount; ++k)
                a.SlotSpec[k].Set(r[11 + static_cast<std::size_t>(k)]);
            // Kept in step with AreaRows, so that CheckReferences can still name the line of area
            // i after the other files are read.
            areaLines_.push_back(r.Line);
        }
        // Needed before #AREADIST, whose column minimum and inner loop depend on it.
        t_.AreaCount = static_cast<int32_t>(info.size());

        // The 28 columns are the area name, three counts and twelve pairs of neighbour name and
        // link value.
        for (const Row& r : f.Section("#AREACONNECT", 28)) {
            TAreaRec& a = AreaRow(f, "#AREACONNECT", r);
            a.SeaLink = r.Int(1);
            a.IslandLinks = r.Int(2);
            a.SeaNeighbours = r.Int(3);
            if (a.SeaLink < 0 || a.SeaLink > MaxConnections)
                f.Fail("#AREACONNECT", r.Line, "neighbour count outside 0..12");
            if (a.IslandLinks < 0 || a.IslandLinks > MaxConnections)
                f.Fail("#AREACONNECT", r.Line, "island link count outside 0..12");
            // This limit is one lower than the two above: 12 is accepted for them and refused
            // here.
            if (a.SeaNeighbours < 0 || a.SeaNeighbours >= MaxConnections)
                f.Fail("#AREACONNECT", r.Line, "sea neighbour count outside 0..11");
            // Names and values alternate from column 4 on, so k = 2 reads its name from column 8
            // and its value from column 9.
            for (std::size_t k = 0; k < MaxConnections; ++k) {
                a.ConnName[k].Set(r[4 + 2 * k]);
                // It stands in for a distance, which the table keeps in 16 bits; -1 marks a link
                // the route distances never take.
                a.LinkValue[k] = r.In(5 + 2 * k, "link value", LinkValue);
            }
            // The lookup uses the name as stored, already cut to its field, so it compares like
            // with like against the area names.
            for (std::size_t k = 0; k < MaxConnections; ++k)
                a.ConnIndex[k] = NeighbourIndex(f, r, a.ConnName[k].View(), 4 + 2 * k);
        }

        for (const Row& r : f.Section("#AREADIST", static_cast<std::size_t>(t_.AreaCount) + 1)) {
            const int32_t from = AreaIndex(f, "#AREADIST", r);
            // Column b + 1 belongs to area b in #AREAINFO order, so three areas need four columns.
            // The value is kept in 16 unsigned bits, which turns -1 into 65535.
            for (int32_t b = 0; b < t_.AreaCount; ++b)
                t_.AreaDist[from][b] =
                    static_cast<uint16_t>(r.Int(static_cast<std::size_t>(b) + 1));
        }

        for (const Row& r : f.Section("#LANDCONNECT", 12)) {
            TAreaRec& a = AreaRow(f, "#LANDCONNECT", r);
            for (std::size_t k = 0; k < 11; ++k) {
                a.LandConn[k].Set(r[1 + k]);
                // The index is not stored for land links; the call is made for the log line it
                // writes about an unknown name.
                NeighbourIndex(f, r, a.LandConn[k].View(), 1 + k);
            }
            // The file has columns for eleven names. The twelfth entry gets the end mark, so the
            // list is closed even when all eleven are used.
            a.LandConn[11].Set(NoneMark());
        }

        for (const Row& r : f.Section("#AREAARROW", 49)) {
            TAreaRec& a = AreaRow(f, "#AREAARROW", r);
            // Each arrow has a group of four columns starting at 4k + 1, of which the last three
            // are read. For k = 1, x is column 6, y is column 7 and the direction is column 8; the
            // direction goes between the two in the record.
            for (std::size_t k = 0; k < MaxConnections; ++k) {
                // The direction picks one of nine arrow pictures; the map draws no arrow for one
                // that picks none of them, so any value is kept.
                a.Arrow[k] = {r.In(4 * k + 2, "arrow x", Amount), r.Int(4 * k + 4),
                              r.In(4 * k + 3, "arrow y", Amount)};
            }
        }
    }

    void ReadCamps() {
        TableFile f(CampDataFile, src_.Camp);
        const auto info = f.Section("#CAMPINFO", 11);
        if (info.size() > MaxCamps)
            f.Fail("#CAMPINFO", info[MaxCamps].Line, "more than 50 factions");
        for (std::size_t i = 0; i < info.size(); ++i) {
            const Row& r = info[i];
            TCampRec& c = t_.CampRows[i];
            // The id is the position in the table. The columns of #CAMPRELATION and the faction
            // index in #INSTINFO count in the same order.
            c.Id = static_cast<int32_t>(i);
            c.Name.Set(r[0]);
            c.Money = r.In(1, "funds", Points);
            c.Indus = r.In(2, "industry", Points);
            c.Devel = r.In(3, "development points", Points);
            c.ThreatReserve = r.In(4, "threat reserve", Weight);
            c.InvadeMargin = r.In(5, "invasion margin", Weight);
            c.FundsWeight = r.In(6, "funds weight", Weight);
            c.IndusWeight = r.In(7, "industry weight", Weight);
            c.DevelWeight = r.In(8, "development weight", Weight);
            c.Color = r.Hex(9);
            c.Capital.Set(r[10]);
            // Every production-request slot starts free.
            for (auto& slot : c.RequestSlots)
                slot = {-1, 0};
        }
        // Must be set before #CAMPRELATION, which needs one column per faction, and before
        // ReadInstTypes checks its faction indexes.
        t_.CampCount = static_cast<int32_t>(info.size());

        for (const Row& r : f.Section("#CAMPNEGO", 3)) {
            TCampRec& c = CampRow(f, "#CAMPNEGO", r);
            c.Doumei = r.Int(1);
            c.Fusen = r.Int(2);
        }

        // The rows vary in length, so only the faction name is required. A row with nothing after
        // it gives a list holding just the end mark.
        for (const Row& r : f.Section("#CAMPPRODUCT", 1)) {
            TCampRec& c = CampRow(f, "#CAMPPRODUCT", r);
            std::size_t n = 0;
            bool ended = false;
            for (; n + 1 < r.Cols.size(); ++n) {
                // A full list may still close with the end mark.
                if (n == MaxProducts && r[n + 1] == NoneMark()) break;
                // Reached when 101 names are stored and the next column is neither missing nor the
                // end mark.
                if (n == MaxProducts) f.Fail("#CAMPPRODUCT", r.Line, "more than 101 products");
                c.Products[n].Set(r[n + 1]);
                // The mark has just been stored as the last entry, and any columns after it are
                // ignored.
                if (r[n + 1] == NoneMark()) {
                    ended = true;
                    break;
                }
            }
            // The list always ends in its mark when there is room, so additions find it.
            if (!ended && n < MaxProducts) c.Products[n].Set(NoneMark());
        }

        for (const Row& r :
             f.Section("#CAMPRELATION", static_cast<std::size_t>(t_.CampCount) + 1)) {
            TCampRec& c = CampRow(f, "#CAMPRELATION", r);
            // Entry j is this faction's relation to faction j. Each row fills its own direction,
            // and nothing here makes the two directions agree.
            for (int32_t j = 0; j < t_.CampCount; ++j)
                c.Relation[j] = r.In(static_cast<std::size_t>(j) + 1, "relation", Amount);
        }
    }

    void ReadInstTypes() {
        TableFile f(InstDataFile, src_.Inst);
        const auto info = f.Section("#INSTINFO", 18);
        if (info.size() > MaxInstTypes)
            f.Fail("#INSTINFO", info[MaxInstTypes].Line, "more than 30 installation types");
        for (std::size_t i = 0; i < info.size(); ++i) {
            const Row& r = info[i];
            TInstRec& s = t_.InstTypeRows[i];
            s.Name.Set(r[0]);
            s.Features = r.Int(1);
            s.FundsIncome = r.In(2, "funds income", Amount);
            s.IndusIncome = r.In(3, "industry income", Amount);
            s.DevelIncome = r.In(4, "development income", Amount);
            s.Capacity = r.In(5, "capacity", Strength);
            s.Defence = r.In(6, "defence", B::kCombatValue);
            s.Flags = r.Int(7);
            s.Category = r.Int(8);
            s.FundsCost = r.In(9, "funds cost", Cost);
            s.IndusCost = r.In(10, "industry cost", Cost);
            s.BuildTurns = r.In(11, "build turns", Turns);
            s.UpgradeFrom.Set(r[12]);
            s.Remark.Set(r[13]);
            s.MaxHP = r.In(14, "maximum hit points", Positive);
            s.Reserved352 = r.Int(15);
            s.OnlyCamp = r.Int(16);
            s.Caption.Set(r[17]);
            // Emptied first, because the linking loop below takes an empty name as a free entry.
            for (auto& up : s.UpgradeTo)
                up.Clear();
            s.Reserved424 = 100;
            s.Captured = 0;
            // Must follow the reading of MaxHP, so that the type starts at full hit points.
            s.HP = s.MaxHP;
            // A slot of any type but the empty and vacant ones counts toward the control rate,
            // which divides by the hit points.
            if (s.MaxHP < 1 && !(s.Name == NoneMark()) && !(s.Name == "空き地"_sj))
                f.Fail("#INSTINFO", r.Line, "maximum hit points below 1");
            // With four factions, 0 to 3 pass. The lower limit of one keeps index 0 acceptable
            // when the faction table is empty.
            if (s.OnlyCamp < 0 || s.OnlyCamp >= std::max<int32_t>(t_.CampCount, 1))
                f.Fail("#INSTINFO", r.Line, "faction index (column 16) names no faction");
        }
        t_.InstTypeCount = static_cast<int32_t>(info.size());
        // Turns each type's "upgraded from" name into a forward list on the type it names: if B
        // and C both name A, the list of A becomes B, C in table order. This waits until all rows
        // are read, because a row may name a type defined further down.
        for (int32_t i = 0; i < t_.InstTypeCount; ++i) {
            TInstRec& from = t_.InstTypeRows[i];
            for (int32_t j = 0; j < t_.InstTypeCount; ++j) {
                if (!(t_.InstTypeRows[j].UpgradeFrom == from.Name.View())) continue;
                for (auto& up : from.UpgradeTo)
                    if (up.Empty()) {
                        up.Set(t_.InstTypeRows[j].Name.View());
                        break;
                    }
            }
        }
    }

    void ReadArms() {
        TableFile f(ArmsDataFile, src_.Arms);
        const auto info = f.Section("#ARMINFO", 34);
        if (info.size() > MaxArms)
            f.Fail("#ARMINFO", info[MaxArms].Line, "more than 500 weapon types");
        for (std::size_t i = 0; i < info.size(); ++i) {
            const Row& r = info[i];
            TArmsRec& w = t_.ArmsRows[i];
            w.Index = static_cast<int32_t>(i);
            w.Number = r.Int(0);
            w.OwnerCamp.Set(r[1]);
            w.Domain = LetterNumber(r[2], DomainLetters());
            w.Kind = LetterNumber(r[3], KindLetters());
            // Column 3 is used twice: its letter gives the kind above, and here it decides whether
            // the type counts as indirect.
            w.Indirect = LetterOccurs(r[3], IndirectLetters()) ? 1 : 0;
            w.Name.Set(r[4]);
            w.ShortName.Set(r[5]);
            w.Icon.Set(r[6]);
            for (std::size_t k = 0; k < std::size(ArmsValues); ++k)
                w.*ArmsValues[k].Field =
                    r.In(ArmsValues[k].Column, ArmsValues[k].What, ArmsValues[k].Bound);
            for (std::size_t k = 0; k < 5; ++k)
                w.Atk[k] = r.In(13 + k, "attack", B::kCombatValue);
            // The bound starts at 1, so a zero or unreadable full strength ends the load.
            w.FullCount = r.In(18, "full strength", {1, B::kStrength});
            w.ProdTurns = r.In(19, "production turns", Turns);
            w.DevTurns = r.In(20, "development turns", Turns);
            w.CarryCapacity = r.Int(21);
            w.CargoKind = LetterNumber(r[22], KindLetters());
            w.Speed = r.In(23, "speed", Amount);
            w.Breakdown = r.In(24, "breakdown", Amount);
            w.Parent.Set(r[25]);
            for (std::size_t k = 0; k < 5; ++k)
                w.RefitName[k].Set(r[26 + k]);
            w.Tier = r.Int(31);
            w.FactoryNeed = r.Int(32);
            w.Loadable = r.Int(33);
            // Marks the tree cost as not yet worked out; the passes after the loop replace it
            // where the chain of parents can be followed.
            w.TreeCost = -1;
            w.DevState = w.DevCost == 0 ? 1 : 0;
            // With several such types the last row wins. With none, the value put in by
            // LoadWorldTables stays.
            if (w.Kind == KindTransportShip) t_.TransportShipArms = w.Index;
            if (w.CarryCapacity < 0 || w.CarryCapacity > 4)
                f.Fail("#ARMINFO", r.Line, "carry capacity outside 0..4");
            // A carrier that could be loaded could end up aboard itself.
            if (w.CarryCapacity > 0 && w.Loadable == 1)
                f.Fail("#ARMINFO", r.Line, "a type that carries units is loadable");
        }
        t_.ArmsCount = static_cast<int32_t>(info.size());
        // A parent that names no weapon type is kept: such a type is never developed (its tree
        // cost stays -1) and the development rules skip it, as the story's NEEDDVP may set it.
        for (int pass = 0; pass < 11; ++pass)
            for (int32_t i = 0; i < t_.ArmsCount; ++i) {
                // The tree cost is the development cost of a type plus that of all its ancestors:
                // costs of 100, 50 and 30 from root to grandchild give 100, 150 and 180. Where
                // children stand above their parents in the table, each pass settles one more
                // level, so eleven passes cover eleven levels in any order. Parents that form a
                // ring stay at -1, and the fixed number of passes still ends the loop.
                TArmsRec& w = t_.ArmsRows[i];
                if (w.TreeCost != -1) continue;
                if (w.Parent == NoneMark()) {
                    w.TreeCost = w.DevCost;
                } else {
                    const int32_t p = t_.ArmsIndexByName(w.Parent.View());
                    // A parent without a cost yet is left for a later pass; adding to its -1 would
                    // give a wrong sum that is never recomputed.
                    if (p >= 0 && t_.ArmsRows[p].TreeCost != -1)
                        w.TreeCost = platform::WrapAdd(t_.ArmsRows[p].TreeCost, w.DevCost);
                }
            }
    }

    // Each row does two jobs: it may change its weapon type, and it adds one initial unit.
    void ReadUnits() {
        TableFile f(ButaiDataFile, src_.Butai);
        const char* const sec = "#BUTAIINFO";
        for (const Row& r : f.Section(sec, 24)) {
            const int32_t armsIndex = t_.ArmsIndexByName(AsStored(r[3]));
            if (armsIndex < 0) f.Fail(sec, r.Line, "weapon type (column 3) names no weapon type");
            // A reference into the table, so the overrides change the type itself and not just
            // this unit. When two rows override the same field of one type, the later row wins.
            TArmsRec& w = t_.ArmsRows[armsIndex];
            // In an override column "-1" means that the value read from #ARMINFO stays.
            const auto given = [&](std::size_t col) { return !(r[col] == NoneMark()); };
            if (given(1)) w.Domain = LetterNumber(r[1], DomainLetters());
            if (given(2)) w.Kind = LetterNumber(r[2], KindLetters());
            // The overrides hold the weapon type's own bounds (columns 5-10 as 7-12).
            for (std::size_t k = 0; k < std::size(ArmsValues); ++k)
                if (given(5 + k))
                    w.*ArmsValues[k].Field = r.In(5 + k, ArmsValues[k].What, ArmsValues[k].Bound);
            for (std::size_t k = 0; k < 5; ++k)
                if (given(11 + k)) w.Atk[k] = r.In(11 + k, "attack", B::kCombatValue);
            // A unit of the transport type is a ship built as one: it never lands.
            TButaiRec u{};
            u.ArmsIndex = armsIndex;
            // A count of 0 passes here and becomes full strength below, just like "-1". With a
            // full strength of 10, a 6 stays 6, while 0 and "-1" both give 10.
            if (given(16)) u.Count = r.In(16, "count", {0, w.FullCount});
            if (given(17)) {
                const auto fraction = StrToFloat(r[17]);
                if (!fraction) f.Fail(sec, r.Line, "production fraction (column 17) is no number");
                // Written as a negated test so that a value that is not a number, for which every
                // comparison is false, is refused too.
                if (!(*fraction >= 0 && *fraction <= 1))
                    f.Fail(sec, r.Line, "production fraction (column 17) outside 0..1");
                u.State = order_state::kInProduction;
                // The fraction is the part already done, with its turns rounded down: 0.5 of 5
                // turns counts as 2 done and leaves 3. A fraction of 1 leaves 0.
                u.TurnsLeft = platform::WrapSub(
                    w.ProdTurns,
                    platform::Trunc(*fraction * static_cast<long double>(w.ProdTurns)));
            }
            u.Name.Set(r[18]);
            u.CampName.Set(r[19]);
            u.AreaName.Set(r[20]);
            u.SlotIndex = r.Int(21);
            u.Reserved192 = r.Int(22);
            // Read with Int because unreadable text should mean 100 here, while In would make it
            // 0. The bound is therefore checked by hand.
            u.Morale = r.Int(23, 100);
            if (!Amount.Admits(u.Morale))
                f.Fail(sec, r.Line, "morale (column 23) outside -1000000..1000000");
            // This name is accepted without a matching faction row, as "A_EXIT" is accepted below
            // without an area row.
            if (!(u.CampName == "無所属"_sj) && t_.CampIndexByName(u.CampName.View()) < 0)
                f.Fail(sec, r.Line, "faction (column 19) names no faction");
            if (!(u.AreaName == "A_EXIT") && t_.AreaIndexByName(u.AreaName.View()) < 0)
                f.Fail(sec, r.Line, "area (column 20) names no area");
            if (u.SlotIndex < -1 || u.SlotIndex >= SlotCount)
                f.Fail(sec, r.Line, "slot (column 21) outside -1..4");
            u.FullCount = w.FullCount;
            if (u.Count == 0) u.Count = u.FullCount;
            u.CarrierSerial = -1;
            u.EnforcedArea = -1;
            u.AIGoal = -1;
            // A fresh unit has no order, as one made during play.
            u.Target = -1;
            for (auto& step : u.Route)
                step = -1;
            // Serials follow row order: starting at 20, three rows get 20, 21 and 22, and the
            // counter is left at 23.
            u.Serial = serial_;
            serial_ = platform::WrapAdd(serial_, 1);
            t_.InitialUnits.push_back(u);
        }
    }

    // Names that other rows and the world build index by.
    void CheckReferences() {
        // Opened again just to have the file's name for failures; ReadAreas has already proved
        // that it is there.
        TableFile area(AreaDataFile, src_.Area);
        for (int32_t i = 0; i < t_.AreaCount; ++i) {
            const TAreaRec& a = t_.AreaRows[i];
            if (t_.CampIndexByName(a.OwnerName.View()) < 0)
                area.Fail("#AREAINFO", areaLines_[i], "owner (column 1) names no faction");
            for (int k = 0; k < SlotCount; ++k) {
                // The type name is the part before the first colon, so "X:80" looks up "X".
                // Without a colon, find gives npos and the whole text is used.
                const std::string_view spec = a.SlotSpec[k].View();
                if (t_.InstTypeIndexByName(spec.substr(0, spec.find(':'))) < 0)
                    area.Fail("#AREAINFO", areaLines_[i],
                              "slot " + std::to_string(k) + " names no installation type");
            }
        }
        // A capital that names no area is kept as a faction without one: every rule that
        // looks it up finds no area and passes over it, as at "-1".
    }

    // A neighbour name that is no area is kept and has no index: every reader of the entry
    // stops or skips there, as at "-1".
    int32_t NeighbourIndex(const TableFile& f, const Row& r, std::string_view name,
                           std::size_t col) const {
        // The end mark is an expected empty entry and gives -1 quietly, while an unknown name is
        // logged as well.
        if (name == NoneMark()) return -1;
        const int32_t i = t_.AreaIndexByName(name);
        if (i < 0)
            platform::Log(
                "Wrn:LoadTables " +
                TableLoadError{f.Name(), r.Section, r.Line,
                               "neighbour (column " + std::to_string(col) + ") names no area"}
                    .Describe());
        return i;
    }

    // Finds the area a row belongs to by its first column. Unlike an unknown neighbour, an unknown
    // name here ends the load, since the row would have nowhere to go.
    int32_t AreaIndex(const TableFile& f, const char* sec, const Row& r) const {
        const int32_t i = t_.AreaIndexByName(AsStored(r[0]));
        if (i < 0) f.Fail(sec, r.Line, "names no area");
        return i;
    }
    TAreaRec& AreaRow(const TableFile& f, const char* sec, const Row& r) {
        return t_.AreaRows[AreaIndex(f, sec, r)];
    }
    TCampRec& CampRow(const TableFile& f, const char* sec, const Row& r) {
        const int32_t i = t_.CampIndexByName(AsStored(r[0]));
        if (i < 0) f.Fail(sec, r.Line, "names no faction");
        return t_.CampRows[i];
    }

    const TableSources& src_;
    WorldTables& t_;
    int32_t serial_;
    std::vector<int> areaLines_;
};

} // namespace

std::optional<TableLoadError> LoadWorldTables(const TableSources& sources, WorldTables& tables,
                                              int32_t& butaiSerial) {
    auto scratch = std::make_unique<WorldTables>();
    scratch->Clear();
    // ReadArms writes this field only on meeting a transport ship, so the old value has to be in
    // the scratch copy beforehand.
    scratch->TransportShipArms = tables.TransportShipArms;
    Loader loader(sources, *scratch, butaiSerial);
    // Only LoadFailure is turned into a returned error. Any other exception, such as running out
    // of memory, passes to the caller, with the live tables still untouched at this point.
    try {
        loader.Run();
    } catch (const LoadFailure& failure) {
        platform::Log("Err:LoadTables " + failure.error.Describe());
        return failure.error;
    }
    // Reached only after every check has passed. The tables and the serial are handed over
    // together, so the new units' serials and the counter agree.
    tables = std::move(*scratch);
    butaiSerial = loader.Serial();
    return std::nullopt;
}
