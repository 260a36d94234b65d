/*
 * Feeds gallery lists to the parser and checks the global tables and counters it fills.
 * ParseCGList looks for the section markers, splits the rows between them into cells and replaces
 * what an earlier call left; LoadCGList does the same from a file in the game folder. Because that
 * state is global, a test parses or clears before it reads. The seen flags are a separate flat
 * array addressed by row and column.
 */
#include "engine/gallery_list.h"
#include "support/temp_game_folder.h"

#include <string>
#include <vector>

namespace {

platform::StringList Lines(const std::vector<std::string>& v) {
    platform::StringList l;
    for (const auto& s : v)
        l.Add(s);
    return l;
}

// Builds a row of 18 picture cells, numbered from 10000 and filled up with "-1", and puts the
// caption behind them as cell 18. PictureRow(2, "a") starts "10000,10001,-1,".
std::string PictureRow(int pictures, const std::string& caption) {
    std::string row;
    for (int c = 0; c < 18; ++c)
        row += (c < pictures ? std::to_string(10000 + c) : std::string("-1")) + ",";
    return row + caption;
}

TEST(GalleryList, ReadsBothSectionsInAnyOrderAndCase) {
    ParseCGList(Lines({
        "// events come first here",
        "x #evelist x",
        "op,scr_op.txt,srf_op.txt,*op,Opening",
        "ev2,scr2.txt,srf2.txt,*ev2,Second",
        "#End",
        "between sections",
        "#CgList",
        PictureRow(13, "Caption"),
        PictureRow(1, "One"),
        "-- #END --",
        PictureRow(18, "after the end"),
    }));
    // The markers count in any letter case and with other text around them. Rows before, between
    // and after the sections are skipped, so the row behind "-- #END --" adds nothing.
    EXPECT_EQ(CGCount, 2);
    EXPECT_EQ(CGImageCount, 14); // 13 + 1: "-1" cells are no pictures
    EXPECT_EQ(CGTable[0][12], "10012");
    EXPECT_EQ(CGTable[0][13], "-1");
    EXPECT_EQ(CGTable[0][18], "Caption");
    EXPECT_EQ(EventCount, 2);
    EXPECT_EQ(EventTable[1][0], "ev2");
    EXPECT_EQ(EventTable[1][3], "*ev2");
    EXPECT_EQ(EventTable[1][4], "Second");
}

TEST(GalleryList, BadListsStayInsideLinesAndTables) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int cgCount, imageCount, eventCount;
    } cases[] = {
        {"no markers", {"a,b", "c"}, 0, 0, 0},
        {"no #END: up to the last line",
         {"#CGLIST", PictureRow(2, "a"), PictureRow(3, "b")},
         2,
         5,
         0},
        {"marker on the last line", {"#EVELIST"}, 0, 0, 0},
        {"short and blank rows", {"#CGLIST", "1,2", "", "#END"}, 2, 2, 0},
    };
    // The checks after the loop read the tables of the last case, so "short and blank rows" has to
    // stay last.
    for (const auto& c : cases) {
        ParseCGList(Lines(c.lines));
        EXPECT_EQ(CGCount, c.cgCount) << c.name;
        EXPECT_EQ(CGImageCount, c.imageCount) << c.name;
        EXPECT_EQ(EventCount, c.eventCount) << c.name;
    }
    // The blank row is a row of empty cells, not a repeat of the row before it.
    EXPECT_EQ(CGTable[1][0], "-1");
    // A missing picture cell reads "-1", but a missing caption stays empty.
    EXPECT_EQ(CGTable[1][18], "");
    EXPECT_EQ(CGTable[0][2], "-1");
}

TEST(GalleryList, RowsPastTheTablesAreLeftOut) {
    std::vector<std::string> lines = {"#CGLIST"};
    // Five rows more than either table holds. The first 40 and 100 are kept, and pictures in
    // dropped rows are not counted; the event section must still be found after the overflow.
    for (int i = 0; i < 45; ++i)
        lines.push_back(PictureRow(1, "r" + std::to_string(i)));
    lines.push_back("#END");
    lines.push_back("#EVELIST");
    for (int i = 0; i < 105; ++i)
        lines.push_back("k" + std::to_string(i) + ",s,d,l,c");
    ParseCGList(Lines(lines));
    EXPECT_EQ(CGCount, 40);
    EXPECT_EQ(CGImageCount, 40);
    EXPECT_EQ(CGTable[39][18], "r39");
    EXPECT_EQ(EventCount, 100);
    EXPECT_EQ(EventTable[99][0], "k99");
}

TEST(GalleryList, CellsAreCutToThirtyTwoBytesAndBlanksSplit) {
    // 2 + 29 + 2 = 33 bytes, one more than a cell keeps.
    const std::string longCaption = "\x82\xA0" + std::string(29, 'x') + "\x82\xA2"; // あ..い
    ParseCGList(Lines({"#CGLIST", PictureRow(1, longCaption), PictureRow(1, "two words"), "#END"}));
    ASSERT_EQ(CGTable[0][18].size(), 32u);
    EXPECT_EQ(CGTable[0][18].back(), '\x82'); // the cut splits い
    EXPECT_EQ(CGTable[1][18], "two");
}

TEST(GalleryList, SeenFlagsOfNeighbouringRowsShareElements) {
    // The flags outlive a test, so start from zero.
    CGSeenFlags.fill(0);
    // The index is row * 10 + column although a row has 18 picture cells, so columns 10 and up
    // overlap the next row: 0 * 10 + 12 and 1 * 10 + 2 are both 12.
    EXPECT_EQ(CGSeenFlagIndex(0, 12), 12);
    EXPECT_EQ(CGSeenFlagIndex(1, 2), 12);
    ASSERT_TRUE(SetCGSeenFlag(0, 12, 10012));
    EXPECT_EQ(CGSeenFlags[12], 10012u);
    EXPECT_EQ(CGSeenFlagIndex(39, 9), 399);
    EXPECT_FALSE(SetCGSeenFlag(39, 10, 1)); // would be element 400
    // Index 18 would fit the array; the column itself is what gets refused.
    EXPECT_FALSE(SetCGSeenFlag(0, 18, 1));  // the caption has no flag
    EXPECT_FALSE(SetCGSeenFlag(-1, 0, 1));
}

class GalleryFileTest : public TempGameFolder {};

TEST_F(GalleryFileTest, LoadsTheLooseListAndEmptiesTablesWithoutIt) {
    Write("text/cglist.CSV", "#CGLIST\r\n" + PictureRow(2, "a") + "\r\n#END\r\n");
    LoadCGList();
    EXPECT_EQ(CGCount, 1);
    EXPECT_EQ(CGImageCount, 2);
    std::filesystem::remove_all(root_ / "text");
    LoadCGList();
    EXPECT_EQ(CGCount, 0);
    EXPECT_EQ(CGImageCount, 0);
    // Without a list the cells are empty, not the "-1" that a parsed row has for a missing
    // picture.
    EXPECT_EQ(CGTable[0][0], "");
}

} // namespace
