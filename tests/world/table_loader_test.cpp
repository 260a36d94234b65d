#include "platform/log.h"
#include "support/table_lines_world.h"
#include "world/csv_text.h"
#include "world/table_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using fixture::Sources;
using platform::operator""_sj;

// Holds what one load can change. The serial starts at 7 rather than 0, so a loader that ignored
// the caller's value and numbered units from 0 would be noticed; a refused load must leave it at
// 7.
struct Loaded {
    std::unique_ptr<WorldTables> tables = std::make_unique<WorldTables>();
    std::optional<TableLoadError> error;
    int32_t serial = 7;
    std::vector<std::string> log;
};

// Loads into cleared tables while collecting the log lines. The sink refers to the local result,
// so the earlier sink is put back before returning; left in place, it would write into an object
// that no longer exists.
Loaded Load(const TableSources& sources) {
    Loaded r;
    r.tables->Clear();
    auto old = platform::SetLogSink([&](const std::string& line) { r.log.push_back(line); });
    r.error = LoadWorldTables(sources, *r.tables, r.serial);
    platform::SetLogSink(old);
    return r;
}

// A default other than 0 tells a refused text from a parsed zero. 2147483648 is one past the int32
// range and gives the default 5, while -2147483648 just fits. A stray letter spoils the whole
// cell: "12x" gives 100, not 12. A decimal comma and "nan" yield no value at all, and upper-casing
// must leave the double-byte character unchanged.
TEST(CsvText, ConversionsTakeTheTablesNumberForms) {
    EXPECT_EQ(StrToIntDef("42", 0), 42);
    EXPECT_EQ(StrToIntDef(" -7", 0), -7);
    EXPECT_EQ(StrToIntDef("$1F", 0), 31);
    EXPECT_EQ(StrToIntDef("0x10", 0), 16);
    EXPECT_EQ(StrToIntDef("2147483648", 5), 5);
    EXPECT_EQ(StrToIntDef("-2147483648", 5), INT32_MIN);
    EXPECT_EQ(StrToIntDef("12x", 100), 100);
    EXPECT_EQ(StrToIntDef("", 100), 100);
    EXPECT_EQ(HexColour("FF8040"), 0xFF8040);
    EXPECT_EQ(HexColour("-1"), 0);
    EXPECT_EQ(HexColour("zz"), 0);
    EXPECT_EQ(StrToFloat("0.5"), 0.5L);
    EXPECT_FALSE(StrToFloat("0,5"));
    EXPECT_FALSE(StrToFloat("x"));
    EXPECT_FALSE(StrToFloat("nan"));
    EXPECT_EQ(UpperAscii("#areainfo ソ"_sj), "#AREAINFO ソ"_sj);
}

// A letter's number is its place in the list, counted in whole double-byte letters. 0 is
// ambiguous: it stands for the first letter and also for an empty, unknown or out-of-order text.
// Code that needs to know whether a letter is present at all must use LetterOccurs.
TEST(CsvText, LettersAreNumberedByBytePosition) {
    const std::string& kinds = KindLetters();
    EXPECT_EQ(LetterNumber("戦"_sj, kinds), 0);
    EXPECT_EQ(LetterNumber("輸"_sj, kinds), 20);
    EXPECT_EQ(LetterNumber("", kinds), 0);
    EXPECT_EQ(LetterNumber("?", kinds), 0);
    EXPECT_EQ(LetterNumber("戦呂"_sj, kinds), 0); // two neighbours in order: the first
    EXPECT_EQ(LetterNumber("呂戦"_sj, kinds), 0); // not in order: none
    EXPECT_EQ(LetterNumber("艇"_sj, DomainLetters()), 4);
    EXPECT_TRUE(LetterOccurs("砲"_sj, IndirectLetters()));
    EXPECT_FALSE(LetterOccurs("兵"_sj, IndirectLetters()));
    EXPECT_EQ(KindNames(8), "戦車　　"_sj);
    EXPECT_EQ(KindNames(21), "");
}

TEST(TableLoader, LoadsTheFixtureWithItsDerivedFields) {
    const Loaded r = Load(Sources());
    // Stops the test here on a failed load, since the rows read below would mean nothing; the
    // description tells which line was refused.
    ASSERT_FALSE(r.error) << r.error->Describe();
    const WorldTables& t = *r.tables;
    EXPECT_EQ(t.AreaCount, 5);
    EXPECT_EQ(t.CampCount, 7);
    EXPECT_EQ(t.InstTypeCount, 8);
    EXPECT_EQ(t.ArmsCount, 5);
    const TAreaRec& land = t.AreaRows[2];
    EXPECT_EQ(land.SeaLink, 2);
    // Neighbour names are resolved to row numbers: Inland is row 4 and SeaA is row 0. Entries past
    // the listed neighbours hold -1, so a reader must test for it before indexing.
    EXPECT_EQ(land.ConnIndex[0], 4);
    EXPECT_EQ(land.ConnIndex[1], 0);
    EXPECT_EQ(land.ConnIndex[2], -1);
    EXPECT_TRUE(land.LandConn[11] == "-1");
    EXPECT_EQ(land.Arrow[1].X, 10);
    EXPECT_EQ(land.Arrow[1].Y, 1);
    EXPECT_EQ(land.Arrow[1].Dir, 6);
    EXPECT_EQ(t.AreaDist[4][1], 3);
    EXPECT_EQ(t.AreaMaskPosY[4], 40);
    EXPECT_EQ(t.CampRows[3].Color, 0x0000FF);
    EXPECT_EQ(t.CampRows[3].Relation[6], 50);
    EXPECT_EQ(t.CampRows[3].RequestSlots[0].Value, -1);
    EXPECT_EQ(t.CampRows[3].RequestSlots[31].Value, -1);
    // The vacant type is built from nothing; the factory and the field from vacant land.
    EXPECT_TRUE(t.InstTypeRows[0].UpgradeTo[0] == "Field");
    EXPECT_TRUE(t.InstTypeRows[0].UpgradeTo[1] == "Factory");
    EXPECT_EQ(t.InstTypeRows[4].HP, 1000);
    EXPECT_EQ(t.InstTypeRows[4].Reserved424, 100);
    EXPECT_EQ(t.InstTypeRows[7].Reserved352, 7);
    // This index is found by the loader, not read from a column: row 4 is the weapon type of kind
    // 20, the number that the letter 輸 gets in the conversion test.
    EXPECT_EQ(t.TransportShipArms, 4);
    EXPECT_EQ(t.ArmsRows[0].DevState, 1);
    EXPECT_EQ(t.ArmsRows[4].Kind, 20);
    EXPECT_EQ(t.ArmsRows[2].Domain, 4);
    ASSERT_EQ(t.InitialUnits.size(), 3u);
    const TButaiRec& u = t.InitialUnits[1];
    // The three units take serials 7, 8 and 9 in file order, so the second one has 8 and the
    // caller's counter is left at 10, the next free number.
    EXPECT_EQ(u.Serial, 8);
    EXPECT_EQ(r.serial, 10);
    EXPECT_EQ(u.Count, 4);
    EXPECT_EQ(u.State, 3);
    EXPECT_EQ(u.TurnsLeft, 2);              // 4 turns, half done
    EXPECT_EQ(t.InitialUnits[0].Count, 10); // -1: full strength
    EXPECT_EQ(t.InitialUnits[0].Target, -1);
    EXPECT_EQ(t.InitialUnits[0].Route[99], -1);
    EXPECT_EQ(t.InitialUnits[0].CarrierSerial, -1);
    // The unchanged tables must log nothing, because later tests compare the whole log with the
    // warnings they provoke.
    EXPECT_TRUE(r.log.empty());
}

TEST(TableLoader, SectionRules) {
    TableSources s = Sources();
    // A lower-case header with text around it opens the section; "#end" anywhere closes it.
    (*s.Inst)[0] = "types: #instinfo here";
    (*s.Inst)[9] = "that is all #End";
    // Sections may stand in any order.
    std::vector<std::string>& area = *s.Area;
    // The first seven lines are the #AREAINFO section: its header, five areas and its end mark.
    // Moving them to the back puts the connections ahead of the areas they name.
    std::vector<std::string> reordered(area.begin() + 7, area.end());
    reordered.insert(reordered.end(), area.begin(), area.begin() + 7);
    area = reordered;
    const Loaded r = Load(s);
    ASSERT_FALSE(r.error) << r.error->Describe();
    EXPECT_EQ(r.tables->InstTypeCount, 8);
    // Still 4, as in the original order: neighbour names must be resolved after all sections are
    // read, or Inland would not be known yet.
    EXPECT_EQ(r.tables->AreaRows[2].ConnIndex[0], 4);
}

// Changes several tables at once and loads them together, so the edits must stay independent of
// each other; a refusal of one would hide the results of the rest.
TEST(TableLoader, ColumnConversionsAndFallbacks) {
    TableSources s = Sources();
    auto& butai = *s.Butai;
    // Col 6 overrides the weapon type's funds for every unit; 0.3 of 4 turns leaves 3.
    butai[2] = fixture::Join({"0",  "-1",  "-1", "Inf",  "0",    "-1", "500", "-1",
                              "-1", "-1",  "-1", "-1",   "-1",   "-1", "-1",  "-1",
                              "0",  "0.3", "U",  "Blue", "Isle", "0",  "0",   "brave"});
    // A #CAMPPRODUCT row stops after its "-1"; a row without one gets it.
    (*s.Camp)[18] = "Red,Inf,Ship,-1,Boat";
    (*s.Area)[15] = "SeaA,0,1,1,1,70000,99"; // extra columns ignored, 16-bit store
    // A name longer than its field is cut.
    (*s.Arms)[1] = fixture::Join({"1",   "Red", "陸"_sj, "兵"_sj, "Inf", "ABCDEFGHIJKLMNOPQRS",
                                  "Inf", "0",   "100",   "50",    "2",   "9",
                                  "20",  "10",  "2",     "5",     "3",   "0",
                                  "10",  "4",   "3",     "0",     "",    "10",
                                  "1",   "-1",  "-1",    "-1",    "-1",  "-1",
                                  "-1",  "0",   "1",     "1"});
    const Loaded r = Load(s);
    ASSERT_FALSE(r.error) << r.error->Describe();
    const WorldTables& t = *r.tables;
    EXPECT_EQ(t.ArmsRows[0].ProdFunds, 500);
    // With 0.3 of 4 turns done, 1.2 turns have passed and 2.8 remain, which is stored as 3.
    EXPECT_EQ(t.InitialUnits[1].TurnsLeft, 3);
    EXPECT_EQ(t.InitialUnits[1].Count, 10); // count 0: full
    // The morale cell says "brave", which is no number, so the default of 100 is used instead of
    // 0.
    EXPECT_EQ(t.InitialUnits[1].Morale, 100);
    EXPECT_TRUE(t.CampRows[3].Products[2] == "-1");
    // "Boat" stands after the end mark in Red's row and must not reach the list.
    EXPECT_TRUE(t.CampRows[3].Products[3].Empty());
    EXPECT_TRUE(t.CampRows[4].Products[3] == "-1");
    // The distance is kept in 16 bits, so 70000 wraps round to 70000 - 65536 = 4464 without an
    // error.
    EXPECT_EQ(t.AreaDist[0][4], 4464);
    // Of the 19 letters the field keeps the first 15.
    EXPECT_TRUE(t.ArmsRows[0].ShortName == "ABCDEFGHIJKLMNO");
}

TEST(TableLoader, DevelopmentTreeCosts) {
    TableSources s = Sources();
    // Builds a weapon type row in which only the name, the development cost (column 7) and the
    // parent (column 25) vary. The name also fills columns 5 and 6, and the remaining cells are
    // small values the loader accepts.
    auto row = [](const std::string& name, const std::string& dev, const std::string& parent) {
        return fixture::Join({"1",  "Red", "陸"_sj, "兵"_sj, name, name, name, dev,    "1",
                              "1",  "1",   "1",     "1",     "1",  "1",  "1",  "1",    "1",
                              "1",  "1",   "1",     "0",     "",   "1",  "1",  parent, "-1",
                              "-1", "-1",  "-1",    "-1",    "0",  "1",  "1"});
    };
    // A child before its parent resolves in a later pass; a cycle stays unresolved.
    auto& arms = *s.Arms;
    // Inserted after the header and the five existing types but before the end mark, so the new
    // rows become types 5 to 8 and the indices of the old ones stay as they were.
    arms.insert(arms.begin() + 6, {row("Child", "30", "Root"), row("Root", "100", "-1"),
                                   row("LoopA", "5", "LoopB"), row("LoopB", "5", "LoopA")});
    const Loaded r = Load(s);
    ASSERT_FALSE(r.error) << r.error->Describe();
    // The cost of a type includes its ancestors: 30 of its own plus 100 for Root.
    EXPECT_EQ(r.tables->ArmsRows[5].TreeCost, 130);
    EXPECT_EQ(r.tables->ArmsRows[5].DevState, 0);
    EXPECT_EQ(r.tables->ArmsRows[6].TreeCost, 100);
    // LoopA waits for LoopB and LoopB for LoopA, so neither gets a cost. The passes must end once
    // nothing more can be resolved, or this load would never return.
    EXPECT_EQ(r.tables->ArmsRows[7].TreeCost, -1);
}

TEST(TableLoader, NoTransportTypeKeepsTheEarlierOne) {
    TableSources s = Sources();
    s.Arms->erase(s.Arms->begin() + 5);
    // Load() is not used here because it clears the tables itself, leaving no moment to set the
    // earlier index of 3.
    Loaded r;
    r.tables->Clear();
    r.tables->TransportShipArms = 3;
    ASSERT_FALSE(LoadWorldTables(s, *r.tables, r.serial));
    EXPECT_EQ(r.tables->TransportShipArms, 3);
}

// A link of -1 (never taken by the route distances) and neighbour or land-connection names that
// are no area (no index) are values with a meaning: kept, each name logged once.
TEST(TableLoader, KeepsMinusOneLinksAndNamesOfNoArea) {
    TableSources s = Sources();
    (*s.Area)[10] = fixture::Connect("Land", {"Lnad", "SeaA"}, 0, 0);
    (*s.Area)[12] = fixture::Connect("Inland", {"Land"}, 0, 0).replace(18, 1, "-1");
    (*s.Area)[23] = "Inland,Lnad,Land,-1,-1,-1,-1,-1,-1,-1,-1,-1";
    const Loaded r = Load(s);
    ASSERT_FALSE(r.error) << r.error->Describe();
    const WorldTables& t = *r.tables;
    EXPECT_TRUE(t.AreaRows[2].ConnName[0] == "Lnad");
    // The unknown name gives -1 in its own place; the next neighbour stays at index 1 instead of
    // moving up.
    EXPECT_EQ(t.AreaRows[2].ConnIndex[0], -1);
    EXPECT_EQ(t.AreaRows[2].ConnIndex[1], 0);
    EXPECT_EQ(t.AreaRows[4].LinkValue[0], -1);
    EXPECT_EQ(t.AreaRows[4].ConnIndex[0], 2);
    EXPECT_TRUE(t.AreaRows[4].LandConn[0] == "Lnad");
    EXPECT_TRUE(t.AreaRows[4].LandConn[1] == "Land");
    // Comparing the whole log also proves that the link of -1 gives no warning. "Lnad" is reported
    // once for each of the two sections that use it.
    EXPECT_EQ(r.log, (std::vector<std::string>{
                         "Wrn:LoadTables AreaData.csv #AREACONNECT line 11: neighbour (column 4) "
                         "names no area",
                         "Wrn:LoadTables AreaData.csv #LANDCONNECT line 24: neighbour (column 1) "
                         "names no area"}));
}

// What a table may hold at its edges: a full product list closed by its end mark, and a name
// longer than its field named in full by another section (its row keeps it cut).
TEST(TableLoader, TakesAFullProductListAndLongNames) {
    {
        // The row holds MaxProducts names followed by "-1", one cell more than there are products
        // to keep.
        TableSources s = Sources();
        std::string row = "Red";
        for (int i = 0; i < MaxProducts; ++i)
            row += ",Inf";
        (*s.Camp)[18] = row + ",-1";
        const Loaded r = Load(s);
        ASSERT_FALSE(r.error) << r.error->Describe();
        // The last place holds a product, so code walking a full list cannot count on meeting "-1"
        // and has to stop at MaxProducts as well.
        EXPECT_TRUE(r.tables->CampRows[3].Products[MaxProducts - 1] == "Inf");
    }
    {
        TableSources s = Sources();
        const std::string name = "ThirdFactionWithANameLongerThanItsField";
        // Renames the faction in each section whose row starts with it, so that the sections still
        // agree on the full name.
        for (std::string& line : *s.Camp)
            if (line.starts_with("Third,")) line.replace(0, 5, name);
        const Loaded r = Load(s);
        ASSERT_FALSE(r.error) << r.error->Describe();
        // The name has 39 characters and the field keeps 32. Matching rows of other sections
        // against the cut field would fail, so the full name has to be remembered during the load.
        EXPECT_TRUE(r.tables->CampRows[2].Name == name.substr(0, 32));
        EXPECT_EQ(r.tables->CampRows[2].Doumei, 1);
    }
}

// Values every rule that reads them passes over, and transports built as such: a capital of no
// area (a faction without one), a parent of no weapon type (never developed), arrow directions
// that pick none of the nine arrows (none is drawn), a unit of the transport kind and the
// transport type among a faction's products.
TEST(TableLoader, TakesValuesTheRulesPassOverAndTransportsOfTheirOwn) {
    TableSources s = Sources();
    // Finds the line by its whole text, so it depends on the fixture holding exactly what
    // Arrows("Inland", 1) builds; without such a line there would be nothing to refer to.
    std::string& arrows = *std::find(s.Area->begin(), s.Area->end(), fixture::Arrows("Inland", 1));
    arrows = fixture::Arrows("Inland", 0);
    arrows.replace(arrows.find(",0,10,1,0,"), 10, ",0,10,1,12,");
    (*s.Camp)[4] = "Red,1,1,1,1,1,1,1,1,0,Atlantis";
    std::string& arms = (*s.Arms)[3];
    // Six cells of -1 in a row are searched for to hit the parent column, and just the first of
    // them is replaced.
    arms = arms.replace(arms.find(",-1,-1,-1,-1,-1,-1,"), 4, ",Zz,");
    (*s.Butai)[1] = (*s.Butai)[1].replace((*s.Butai)[1].find("Inf"), 3, "Trans");
    (*s.Camp)[18] = "Red,Inf,Trans,-1";
    const Loaded r = Load(s);
    ASSERT_FALSE(r.error) << r.error->Describe();
    const WorldTables& t = *r.tables;
    EXPECT_TRUE(t.CampRows[3].Capital == "Atlantis");
    EXPECT_TRUE(t.ArmsRows[2].Parent == "Zz");
    // An unknown parent ends with the same -1 as a cycle in the development tree.
    EXPECT_EQ(t.ArmsRows[2].TreeCost, -1);
    EXPECT_EQ(t.InitialUnits[0].ArmsIndex, t.TransportShipArms);
    EXPECT_TRUE(t.CampRows[3].Products[1] == "Trans");
    const int32_t inland = t.AreaIndexByName("Inland");
    // Checked before the casts below, which would turn a -1 for "not found" into a huge index.
    ASSERT_GE(inland, 0);
    EXPECT_EQ(t.AreaRows[static_cast<std::size_t>(inland)].Arrow[0].Dir, 0);
    EXPECT_EQ(t.AreaRows[static_cast<std::size_t>(inland)].Arrow[1].Dir, 12);
}

// Damaged files: each gives one error naming the file, section and line, and changes nothing.
TEST(TableLoader, DamagedFilesGiveOneClearError) {
    struct Case {
        const char* what;
        void (*damage)(TableSources&);
        std::string file, section;
        int line;
    };
    const Case cases[] = {
        {"missing file", [](TableSources& s) { s.Camp.reset(); }, "CampData.csv", "", 0},
        {"missing section", [](TableSources& s) { (*s.Area)[21] = "LANDCONNECT"; }, "AreaData.csv",
         "#LANDCONNECT", 0},
        {"no #END", [](TableSources& s) { s.Butai->pop_back(); }, "ButaiData.csv", "#BUTAIINFO", 0},
        {"short row", [](TableSources& s) { (*s.Inst)[3] = "x,1,2"; }, "InstData.csv", "#INSTINFO",
         4},
        {"blank line in a section", [](TableSources& s) { (*s.Camp)[2] = ""; }, "CampData.csv",
         "#CAMPINFO", 3},
        {"unknown owner",
         [](TableSources& s) { (*s.Area)[4] = (*s.Area)[4].replace(5, 4, "Nobody"); },
         "AreaData.csv", "#AREAINFO", 5},
        {"slot of no type",
         [](TableSources& s) {
             (*s.Area)[5] = "Inland,Red,10,50,1,5,-1,-1,0,40,0,Castle,-1,-1,-1,-1";
         },
         "AreaData.csv", "#AREAINFO", 6},
        {"neighbour count over 12",
         [](TableSources& s) {
             (*s.Area)[12] = fixture::Connect("Inland", {"Land"}, 0, 0).replace(7, 1, "13");
         },
         "AreaData.csv", "#AREACONNECT", 13},
        {"secondary row of no area",
         [](TableSources& s) { (*s.Area)[22] = "Nowhere,Land,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1"; },
         "AreaData.csv", "#LANDCONNECT", 23},
        {"unit faction of no row",
         [](TableSources& s) {
             (*s.Butai)[1] = (*s.Butai)[1].replace((*s.Butai)[1].find("Red"), 3, "Pink");
         },
         "ButaiData.csv", "#BUTAIINFO", 2},
        {"unit slot 5",
         [](TableSources& s) {
             (*s.Butai)[1] = (*s.Butai)[1].replace((*s.Butai)[1].find(",0,0,100"), 8, ",5,0,100");
         },
         "ButaiData.csv", "#BUTAIINFO", 2},
        {"production fraction no number",
         [](TableSources& s) {
             (*s.Butai)[2] = (*s.Butai)[2].replace((*s.Butai)[2].find("0.5"), 3, "abc");
         },
         "ButaiData.csv", "#BUTAIINFO", 3},
        {"full strength 0",
         [](TableSources& s) {
             std::string& row = (*s.Arms)[2];
             // The pattern spans several cells so that it finds the right column: full strength,
             // then production turns. Only the 10 becomes 0.
             row = row.replace(row.find(",10,4,3,"), 8, ",0,4,3,");
         },
         "ArmsData.csv", "#ARMINFO", 3},
        {"counted type without hit points",
         [](TableSources& s) {
             std::string& row = (*s.Inst)[5];
             row = row.replace(row.find(",1000,"), 6, ",0,");
         },
         "InstData.csv", "#INSTINFO", 6},
        {"loadable carrier",
         [](TableSources& s) {
             std::string& row = (*s.Arms)[1];
             row = row.replace(row.find(",0,,10,"), 7, ",2,,10,");
         },
         "ArmsData.csv", "#ARMINFO", 2},
        // Values that later rules would use as bounds, indices or int32 terms.
        {"funds at the top of int32",
         [](TableSources& s) { (*s.Camp)[4] = "Red,2147483647,800,50,30,110,3,3,2,0000FF,Land"; },
         "CampData.csv", "#CAMPINFO", 5},
        {"industry far below zero",
         [](TableSources& s) {
             (*s.Camp)[5] = "Blue,1000,-2000000000,50,30,110,3,3,2,FF0000,Isle";
         },
         "CampData.csv", "#CAMPINFO", 6},
        {"link value -2",
         [](TableSources& s) {
             (*s.Area)[12] = fixture::Connect("Inland", {"Land"}, 0, 0).replace(18, 1, "-2");
         },
         "AreaData.csv", "#AREACONNECT", 13},
        {"negative unit count",
         [](TableSources& s) {
             (*s.Butai)[2] = (*s.Butai)[2].replace((*s.Butai)[2].find(",4,0.5,"), 7, ",-4,0.5,");
         },
         "ButaiData.csv", "#BUTAIINFO", 3},
        {"unit count over full strength",
         [](TableSources& s) {
             (*s.Butai)[2] = (*s.Butai)[2].replace((*s.Butai)[2].find(",4,0.5,"), 7, ",11,0.5,");
         },
         "ButaiData.csv", "#BUTAIINFO", 3},
        {"production fraction over 1",
         [](TableSources& s) {
             (*s.Butai)[2] = (*s.Butai)[2].replace((*s.Butai)[2].find("0.5"), 3, "1e9");
         },
         "ButaiData.csv", "#BUTAIINFO", 3},
        {"unit override of funds past the bound",
         [](TableSources& s) {
             std::string& row = (*s.Butai)[1];
             // Eight cells of -1 in a row first occur at column 5, as the shorter run near the
             // start of the row does not match. Five characters, two cells, are replaced, so the
             // large number lands in column 6, the funds override.
             row = row.replace(row.find("-1,-1,-1,-1,-1,-1,-1,-1"), 5, "-1,16711680");
         },
         "ButaiData.csv", "#BUTAIINFO", 2},
        {"full strength of 16711680",
         [](TableSources& s) {
             std::string& row = (*s.Arms)[2];
             row = row.replace(row.find(",10,4,3,"), 8, ",16711680,4,3,");
         },
         "ArmsData.csv", "#ARMINFO", 3},
        {"negative production turns",
         [](TableSources& s) {
             std::string& row = (*s.Arms)[1];
             // Leaves the full strength at 10 and makes the 4 turns after it negative, so the
             // refusal comes from the turns alone.
             row = row.replace(row.find(",10,4,3,"), 8, ",10,-4,3,");
         },
         "ArmsData.csv", "#ARMINFO", 2},
        {"negative port capacity",
         [](TableSources& s) {
             std::string& row = (*s.Inst)[6];
             row = row.replace(row.find(",2,20,3,"), 8, ",-2,20,3,");
         },
         "InstData.csv", "#INSTINFO", 7},
        {"installation income past the bound",
         [](TableSources& s) {
             std::string& row = (*s.Inst)[5];
             // The value still fits an int32, so it is read as a number and must be refused by the
             // range check, not by the conversion.
             row = row.replace(row.find(",40,20,"), 7, ",2000000000,20,");
         },
         "InstData.csv", "#INSTINFO", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableSources s = Sources();
        c.damage(s);
        // Written out instead of calling Load(), because a marker has to be set between clearing
        // the tables and loading them.
        Loaded r;
        r.tables->Clear();
        r.tables->AreaCount = 99; // the live tables must keep what they had
        auto old = platform::SetLogSink([&](const std::string& line) { r.log.push_back(line); });
        r.error = LoadWorldTables(s, *r.tables, r.serial);
        platform::SetLogSink(old);
        // Guards the reads of the error below. A failure here leaves the whole test, so the cases
        // after it do not run.
        ASSERT_TRUE(r.error);
        EXPECT_EQ(r.error->File, c.file);
        EXPECT_EQ(r.error->Section, c.section);
        EXPECT_EQ(r.error->Line, c.line) << r.error->Describe();
        EXPECT_EQ(r.tables->AreaCount, 99);
        // No serial may be used up by a refused load, even when the damage lies in a later table
        // than the units.
        EXPECT_EQ(r.serial, 7);
        ASSERT_EQ(r.log.size(), 1u);
        EXPECT_NE(r.log[0].find(c.file), std::string::npos);
    }
}

// A column that should be a number and is none keeps the runtime's reading (0, morale 100) and
// is logged once for its file.
TEST(TableLoader, NonNumbersAreReadAsTheDefaultAndLoggedOncePerFile) {
    // The value function picks the field to check, which may belong to another row than the one in
    // the log line.
    struct Case {
        const char* what;
        void (*damage)(TableSources&);
        int32_t (*value)(const WorldTables&);
        int32_t expected;
        std::string logLine;
    };
    const Case cases[] = {
        {"funds no number",
         [](TableSources& s) {
             (*s.Camp)[4] = "Red,lots,800,50,30,110,3,3,2,0000FF,Land";
             (*s.Camp)[5] = "Blue,many,800,50,30,110,3,3,2,FF0000,Isle";
         },
         [](const WorldTables& t) { return t.CampRows[4].Money; }, 0,
         "Wrn:LoadTables CampData.csv #CAMPINFO line 5: column 1 is no whole number, read as 0"},
        {"funds past int32",
         [](TableSources& s) { (*s.Camp)[4] = "Red,99999999999,800,50,30,110,3,3,2,0000FF,Land"; },
         [](const WorldTables& t) { return t.CampRows[3].Money; }, 0,
         "Wrn:LoadTables CampData.csv #CAMPINFO line 5: column 1 is no whole number, read as 0"},
        {"colour no number",
         [](TableSources& s) { (*s.Camp)[4] = "Red,1000,800,50,30,110,3,3,2,blue,Land"; },
         [](const WorldTables& t) { return t.CampRows[3].Color; }, 0,
         "Wrn:LoadTables CampData.csv #CAMPINFO line 5: column 9 is no whole number, read as 0"},
        {"morale no number",
         [](TableSources& s) {
             (*s.Butai)[1] = (*s.Butai)[1].replace((*s.Butai)[1].find(",100"), 4, ",brave");
         },
         [](const WorldTables& t) { return t.InitialUnits[0].Morale; }, 100,
         "Wrn:LoadTables ButaiData.csv #BUTAIINFO line 2: column 23 is no whole number, read as "
         "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableSources s = Sources();
        c.damage(s);
        const Loaded r = Load(s);
        ASSERT_FALSE(r.error) << r.error->Describe();
        EXPECT_EQ(c.value(*r.tables), c.expected);
        // One entry exactly, and checked first because the next line reads it.
        ASSERT_EQ(r.log.size(), 1u);
        EXPECT_EQ(r.log[0], c.logLine);
    }
}

// A cell that ends in half a double-byte character keeps its separator: the row has all its
// columns, and what is refused is the cell itself.
TEST(TableLoader, ACellEndingInALoneLeadByteEndsAtItsComma) {
    TableSources s = Sources();
    std::string& row = (*s.Arms)[1];
    // 0x83 opens a double-byte character, but the comma after it cannot be its second byte. A
    // reader that skipped two bytes there would swallow the comma and shift Icon and all later
    // columns.
    row.replace(row.find(",Inf,Inf,Inf,"), 13, ",Inf,Inf\x83,Inf,");
    Loaded r = Load(s);
    ASSERT_FALSE(r.error) << r.error->Describe();
    EXPECT_TRUE(r.tables->ArmsRows[0].ShortName == "Inf\x83");
    EXPECT_TRUE(r.tables->ArmsRows[0].Icon == "Inf");
    // Edits the same row again, so the second load contains both damaged cells. "10" with the
    // stray byte is no number and reads as 0, which is outside the range for full strength; that
    // is why the message below speaks of 0.
    row.replace(row.find(",10,4,3,"), 8, ",10\x83,4,3,");
    r = Load(s);
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->Line, 2);
    // rfind with position 0 tests that the message starts with this text, leaving the rest of its
    // wording free.
    EXPECT_EQ(r.error->Message.rfind("full strength (column 18) 0 outside", 0), 0u)
        << r.error->Describe();
}

TEST(TableLoader, UnquotedBlankShiftsColumnsAndQuotesKeepThem) {
    TableSources s = Sources();
    (*s.Camp)[4] = "\"Red Army\",1000,800,50,30,110,3,3,2,0000FF,Land";
    (*s.Camp)[12] = "\"Red Army\",1,1";
    (*s.Camp)[18] = "\"Red Army\",Inf,-1";
    (*s.Camp)[22] = "\"Red Army\",0,0,0,100,20,30,50";
    (*s.Butai)[1] = (*s.Butai)[1].replace((*s.Butai)[1].find("Red"), 3, "\"Red Army\"");
    (*s.Area)[3] = (*s.Area)[3].replace((*s.Area)[3].find("Red"), 3, "\"Red Army\"");
    (*s.Area)[5] = (*s.Area)[5].replace((*s.Area)[5].find("Red"), 3, "\"Red Army\"");
    Loaded r = Load(s);
    ASSERT_FALSE(r.error) << r.error->Describe();
    // The quotes keep the blank inside the cell and are not part of the stored name.
    EXPECT_TRUE(r.tables->CampRows[3].Name == "Red Army");
    (*s.Camp)[4] = "Red Army,1000,800,50,30,110,3,3,2,0000FF,Land";
    r = Load(s);
    ASSERT_TRUE(r.error); // every later column one place too far: the capital is "0000FF"
    // The shifted row is itself accepted, as text in a number column reads as 0 and a capital of
    // no area is allowed. The faction is now just "Red", so the trouble is reported from a later
    // section and not from #CAMPINFO, where the blank stands.
    EXPECT_EQ(r.error->Section, "#CAMPNEGO");
}

} // namespace
