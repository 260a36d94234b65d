/*
 * Builds small pictures and archives in a temporary game folder, loads them through the engine's
 * loaders and checks which source won and what the picture holds afterwards. The fixture points
 * the global archive variables at its own storages, and a test fills these through Archives and
 * adds loose files with Write. A loose file is preferred to an archive entry. A pixel's alpha is
 * its transparency here: 0 is opaque and 255 invisible. Each expected colour is chosen so that the
 * source, or the cell of a grid, can be read from one pixel.
 */
#include "support/archive_bytes.h"
#include "support/temp_game_folder.h"

#include "engine/archives.h"
#include "engine/image_list.h"
#include "engine/stg_bitmap.h"
#include "engine/stg_loaders.h"
#include "platform/cp932.h"
#include "platform/picture.h"
#include "platform/string_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace archive_bytes;
using platform::operator""_sj;

namespace {

// A picture of one colour; the left half of column 0 gets a marker so cells can be told apart.
Bytes Solid(platform::PictureKind kind, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    platform::Picture p;
    p.Resize(w, h);
    // A pixel is four bytes in the order blue, green, red and a fourth that is not set here.
    for (std::size_t i = 0; i < p.Pixels.size(); i += 4)
        p.Pixels[i] = b, p.Pixels[i + 1] = g, p.Pixels[i + 2] = r;
    // Any kind other than Png is written as a BMP.
    return kind == platform::PictureKind::Png ? platform::EncodePng(p) : platform::EncodeBmp(p);
}
Bytes Png(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    return Solid(platform::PictureKind::Png, w, h, r, g, b);
}
Bytes Bmp(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    return Solid(platform::PictureKind::Bmp, w, h, r, g, b);
}
// Columns x get red byte x, so a cell's origin shows in its first pixel.
Bytes Ramp(int w, int h) {
    platform::Picture p;
    p.Resize(w, h);
    // The row goes into the green byte as the column goes into the red one. Both wrap at 256, so
    // column 300 reads 44.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.Row(y)[4 * x + 2] = static_cast<uint8_t>(x), p.Row(y)[4 * x + 1] = y;
    return platform::EncodePng(p);
}

// Gives each test its own four archives behind the engine's global pointers. The sound archive is
// never opened; it is there so that no global is left null while a test runs.
class LoaderTest : public TempGameFolder {
  protected:
    void SetUp() override {
        // The base class goes first here and last in TearDown, so the folder exists for as long as
        // the globals are set.
        TempGameFolder::SetUp();
        GraphArchive = &graph_;
        Graph2Archive = &graph2_;
        TextArchive = &text_;
        SoundArchive = &sound_;
    }
    void TearDown() override {
        // The globals point at members of this object, so they must be cleared before it is
        // destroyed.
        GraphArchive = Graph2Archive = TextArchive = SoundArchive = nullptr;
        TempGameFolder::TearDown();
    }
    // Writes and opens the three archives; a list left out gives an archive without entries. A
    // test may call this again to replace the contents. A failed ASSERT in here ends just this
    // helper, not the test that called it.
    void Archives(const std::vector<Entry>& graph, const std::vector<Entry>& graph2 = {},
                  const std::vector<Entry>& text = {}) {
        Write("Graph.nsr", ArchiveBytes(graph));
        Write("Graph2.nsr", ArchiveBytes(graph2));
        Write("Text.nsr", ArchiveBytes(text));
        ASSERT_TRUE(graph_.Open("Graph.nsr"));
        ASSERT_TRUE(graph2_.Open("Graph2.nsr"));
        ASSERT_TRUE(text_.Open("Text.nsr"));
    }
    // Reads the top left pixel, which is enough for the one-colour pictures and for the origin of
    // a ramp's cell.
    static uint8_t Red(const TABitmap& b) {
        uint8_t r, g, bl;
        b.GetRGB(0, 0, r, g, bl);
        return r;
    }
    TStorage graph_, graph2_, text_, sound_;
};

TEST_F(LoaderTest, LooseFileBeatsTheArchiveAndTakesOnlyALooseMask) {
    Archives({{"a.png", Png(4, 2, 10, 0, 0)}, {"a_m.PNG", Png(4, 2, 255, 255, 255)}});
    Write("graph/a.png", Png(4, 2, 20, 0, 0));
    TStgBitmap pic;
    // The archive has both a picture and a mask by these names. Red 20 shows that the loose
    // picture was taken, and the missing alpha that the archive's mask was not paired with it.
    ASSERT_TRUE(pic.LoadImage("a.png"));
    EXPECT_EQ(Red(pic), 20);
    EXPECT_FALSE(pic.HasAlpha);
    EXPECT_EQ(pic.GetAlpha(0, 0), 0);
}

TEST_F(LoaderTest, GraphTwoBeatsGraphForPictureAndMask) {
    Archives({{"a.png", Png(4, 2, 10, 0, 0)},
              {"b.png", Png(4, 2, 10, 0, 0)},
              {"b_m.PNG", Png(4, 2, 255, 255, 255)}},
             {{"a.png", Png(4, 2, 30, 0, 0)},
              {"a_m.PNG", Png(4, 2, 0, 0, 128)},
              {"b.png", Png(4, 2, 40, 0, 0)},
              {"only2.bmp", Bmp(3, 3, 50, 0, 0)}});
    TStgBitmap a, b, only2;
    // Entry names match in any letter case: the archive has "a.png".
    ASSERT_TRUE(a.LoadImage("A.PNG"));
    EXPECT_EQ(Red(a), 30);
    EXPECT_TRUE(a.HasAlpha);
    EXPECT_EQ(a.GetAlpha(0, 0), 128);
    // b's mask exists only in Graph, not in the archive its picture came from.
    ASSERT_TRUE(b.LoadImage("b.png"));
    EXPECT_EQ(Red(b), 40);
    EXPECT_FALSE(b.HasAlpha);
    // A picture that Graph lacks is still found in Graph2.
    ASSERT_TRUE(only2.LoadImage("only2.bmp"));
    EXPECT_EQ(Red(only2), 50);
}

// A loose mask is greyed (mean of the colour bytes); an archive mask gives its blue byte.
TEST_F(LoaderTest, MaskTransparencyByWhereTheMaskCameFrom) {
    Archives({{"r.png", Png(2, 2, 9, 9, 9)},
              {"r_m.PNG", Png(2, 2, 255, 0, 0)},
              {"w.png", Png(2, 2, 9, 9, 9)},
              {"w_m.PNG", Png(2, 2, 255, 255, 255)}});
    Write("graph/lr.bmp", Bmp(2, 2, 9, 9, 9));
    Write("graph/lr_m.bmp", Bmp(2, 2, 255, 0, 0)); // found although asked for as "lr_m.BMP"
    struct Case {
        const char* name;
        uint8_t alpha;
    } cases[] = {{"lr.bmp", 85}, {"r.png", 0}, {"w.png", 255}};
    // The same red mask gives (255 + 0 + 0) / 3 = 85 when loose, but 0 from the archive, where its
    // blue byte counts. On a white mask the two rules could not be told apart.
    for (const auto& c : cases) {
        TStgBitmap pic;
        ASSERT_TRUE(pic.LoadImage(c.name)) << c.name;
        EXPECT_TRUE(pic.HasAlpha) << c.name;
        EXPECT_EQ(pic.GetAlpha(1, 1), c.alpha) << c.name;
        EXPECT_EQ(Red(pic), 9) << c.name;
    }
    // "_m" goes in before the last dot and the extension is put in capitals, so a dot earlier in
    // the name stays where it is.
    EXPECT_EQ(MaskNameOf("x.png"), "x_m.PNG");
    EXPECT_EQ(MaskNameOf("a.b.Jpg"), "a.b_m.JPG");
}

TEST_F(LoaderTest, PicturesNamedPicAreOpaqueByAlphaAndTheFlagSticks) {
    Archives({{"pic00000.png", Png(8, 6, 1, 2, 3)},
              {"EuropeMap.bmp", Bmp(8, 6, 1, 2, 3)},
              {"m.png", Png(8, 6, 1, 2, 3)},
              {"m_m.PNG", Png(8, 6, 255, 255, 255)}});
    TStgBitmap pic, map;
    // There is no mask for this name, yet the alpha flag is set with every pixel opaque. The
    // capital P shows that letter case does not matter for the prefix.
    ASSERT_TRUE(pic.LoadImage("Pic00000.png"));
    EXPECT_TRUE(pic.HasAlpha);
    EXPECT_EQ(pic.GetAlpha(7, 5), 0);
    ASSERT_TRUE(map.LoadImage("EuropeMap.bmp"));
    EXPECT_FALSE(map.HasAlpha);

    // A 32-bit file's own alpha bytes give way too; the canvas font is not the picture's.
    platform::Picture seeThrough;
    seeThrough.Resize(8, 6);
    // Starts at 3 to reach the fourth byte of each pixel.
    for (std::size_t i = 3; i < seeThrough.Pixels.size(); i += 4)
        seeThrough.Pixels[i] = 200;
    Write("graph/PIC_b.bmp", platform::EncodeBmp(seeThrough, 32));
    TStgBitmap event;
    event.Font.Height = 33;
    ASSERT_TRUE(event.LoadImage("PIC_b.bmp"));
    EXPECT_EQ(event.GetAlpha(3, 2), 0);
    EXPECT_EQ(event.Font.Height, 33);

    // The second picture has no mask, so its pixels must be opaque again, but the flag set by the
    // first load stays on. HasAlpha on a reused bitmap therefore does not prove that the current
    // picture came with a mask.
    TStgBitmap reused;
    ASSERT_TRUE(reused.LoadImage("m.png"));
    ASSERT_EQ(reused.GetAlpha(0, 0), 255);
    ASSERT_TRUE(reused.LoadImage("EuropeMap.bmp"));
    EXPECT_TRUE(reused.HasAlpha);
    EXPECT_EQ(reused.GetAlpha(0, 0), 0);
}

// A mask larger than its picture gives the picture's pixels their transparency from its top left
// part; the picture keeps its own size.
TEST_F(LoaderTest, AMaskLargerThanItsPictureIsCombined) {
    platform::Picture mask;
    mask.Resize(5, 3);
    // The values differ from pixel to pixel, so swapped axes would show: (1, 0) gives 10 where (0,
    // 1) would give 1.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            mask.Row(y)[4 * x] = static_cast<uint8_t>(10 * x + y); // the blue byte
    Archives({{"wide.png", Png(2, 2, 60, 0, 0)}, {"wide_m.PNG", platform::EncodePng(mask)}});
    TStgBitmap pic;
    // The log must be empty before the load, because the test also demands that a larger mask is
    // not reported.
    log_.clear();
    ASSERT_TRUE(pic.LoadImage("wide.png"));
    EXPECT_TRUE(log_.empty()) << log_;
    EXPECT_EQ(pic.Width(), 2);
    EXPECT_EQ(pic.Height(), 2);
    EXPECT_TRUE(pic.HasAlpha);
    EXPECT_EQ(Red(pic), 60);
    EXPECT_EQ(pic.GetAlpha(0, 0), 0);
    EXPECT_EQ(pic.GetAlpha(1, 1), 11);
    EXPECT_EQ(pic.GetAlpha(1, 0), 10);
}

// Whatever cannot be loaded leaves the picture as it was, with a log line for real faults.
TEST_F(LoaderTest, UnloadablePicturesLeaveThePictureAsItWas) {
    Bytes cut = Png(8, 6, 1, 2, 3);
    // Half of the bytes leaves a file that begins as a PNG but cannot be decoded to its end.
    cut.resize(cut.size() / 2);
    Archives({{"keep.png", Png(5, 5, 77, 0, 0)},
              {"cut.png", cut},
              {"big.png", Png(8, 6, 1, 2, 3)},
              {"big_m.PNG", Png(4, 6, 0, 0, 0)},
              {"a.gif", Png(8, 6, 1, 2, 3)}});
    // A name that is found nowhere is an ordinary answer and is not logged. The other three are: a
    // damaged file, a mask 4 pixels wide for a picture of 8, and an extension that is refused
    // although the bytes are a good PNG.
    struct Case {
        const char* name;
        bool logged;
    } cases[] = {{"missing.png", false}, {"cut.png", true}, {"big.png", true}, {"a.gif", true}};
    for (const auto& c : cases) {
        TStgBitmap pic;
        // Each case starts from a loaded picture, so a loader that cleared or resized it before
        // failing would be caught.
        ASSERT_TRUE(pic.LoadImage("keep.png"));
        log_.clear();
        EXPECT_FALSE(pic.LoadImage(c.name)) << c.name;
        EXPECT_EQ(pic.Width(), 5) << c.name;
        EXPECT_EQ(Red(pic), 77) << c.name;
        EXPECT_FALSE(pic.HasAlpha) << c.name;
        EXPECT_EQ(!log_.empty(), c.logged) << c.name << ": " << log_;
    }
}

TEST_F(LoaderTest, NoMaskLoaderReadsOnlyLooseOrGraph) {
    Archives({{"pick.png", Png(4, 4, 10, 0, 0)}, {"pick_m.PNG", Png(4, 4, 255, 255, 255)}},
             {{"pick.png", Png(4, 4, 20, 0, 0)}, {"two.png", Png(4, 4, 20, 0, 0)}});
    TStgBitmap pic;
    // The usual order is turned round: Graph answers with 10 although Graph2 has the picture too,
    // and the mask next to it is ignored.
    ASSERT_TRUE(pic.LoadImageNoMask("pick.png"));
    EXPECT_EQ(Red(pic), 10);
    EXPECT_EQ(pic.GetAlpha(0, 0), 0);
    EXPECT_FALSE(pic.HasAlpha);
    // A picture found only in Graph2 counts as missing here, and the one loaded before stays.
    EXPECT_FALSE(pic.LoadImageNoMask("two.png"));
    EXPECT_EQ(Red(pic), 10);
}

TEST_F(LoaderTest, GridsCutCellsRowByRow) {
    Archives({{"strip.png", Ramp(400, 30)},
              {"grid.png", Ramp(40, 20)},
              {"btn.png", Png(8, 2, 1, 1, 1)},
              {"btn_m.PNG", Png(8, 2, 255, 255, 255)}});
    TSprImageList list;
    // AddGrid returns the index of the first new cell, and the others follow it row by row. 400
    // pixels in 4 columns make cells 100 wide, with origins at red 0, 100, 200 and 300 - 256 = 44.
    EXPECT_EQ(list.AddGrid("strip.png", 4, 1), 0);
    ASSERT_EQ(list.Count(), 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(list.Items(k).Width(), 100);
        EXPECT_EQ(list.Items(k).Height(), 30);
        EXPECT_EQ(Red(list.Items(k)), (100 * k) % 256);
    }
    EXPECT_EQ(list.AddGrid("strip.png", 3, 0), 4); // Rows 0 counts as 1
    // 400 / 3 is rounded down to 133, so the last pixel column belongs to no cell. The third cell
    // starts at 2 * 133 = 266, which reads as red 10.
    EXPECT_EQ(list.Items(6).Width(), 133);
    EXPECT_EQ(Red(list.Items(6)), 266 % 256);

    const int grid = list.AddGrid("grid.png", 2, 2);
    uint8_t r, g, b;
    // Cell 3 of a 2x2 grid is the second column of the second row; with cells of 20x10 it starts
    // at (20, 10).
    list.Items(grid + 3).GetRGB(0, 0, r, g, b);
    EXPECT_EQ(r, 20);
    EXPECT_EQ(g, 10);

    // Zero columns and rows count as one each, so the whole picture becomes a single cell, and its
    // mask comes along.
    const int masked = list.AddGrid("btn.png", 0, 0);
    EXPECT_TRUE(list.Items(masked).HasAlpha);
    EXPECT_EQ(list.Items(masked).Width(), 8);

    // A missing picture still gives its cells, so later indexes stay where the screen expects.
    const int missing = list.AddGrid("none.png", 4, 1);
    EXPECT_EQ(list.Count(), missing + 4);
    EXPECT_EQ(list.Items(missing + 3).Width(), 0);
    EXPECT_EQ(list.Add("strip.png"), missing + 4);

    // Cell 9 does not exist in a 4x1 grid, so item 0 is emptied instead of keeping its old
    // picture. The loaders that overwrite items answer the list's count, not an index.
    EXPECT_EQ(list.LoadCell(0, "strip.png", 4, 1, 9), list.Count());
    EXPECT_EQ(list.Items(0).Width(), 0);
    // Two cells of 40 / 2 = 20 pixels replace items 0 and 1; the list does not grow.
    EXPECT_EQ(list.LoadGridInto(0, "grid.png", 2, 1), list.Count());
    EXPECT_EQ(list.Items(1).Width(), 20);
    EXPECT_EQ(Red(list.Items(1)), 20);
    EXPECT_THROW(list.Items(list.Count()), platform::ListIndexError);
    // The second cell would land behind the last item. That is an index error, where AddGrid would
    // have appended.
    EXPECT_THROW(list.LoadGridInto(list.Count() - 1, "grid.png", 2, 1), platform::ListIndexError);
}

// A picture smaller than its grid has no pixel for a cell: refused as a damaged one, its cells
// empty, with one log line for the picture.
TEST_F(LoaderTest, APictureTooSmallForItsCellsIsRefused) {
    Archives({{"dot.png", Png(1, 1, 9, 9, 9)}, {"low.png", Png(8, 1, 9, 9, 9)}});
    TSprImageList list;
    // The cases share one list and depend on their order: the first two append four cells each,
    // and the last two overwrite items from 0 on, which exist by then.
    struct Case {
        const char* what;
        std::function<int()> cut; // the first cell cut
        int cells;
    } cases[] = {
        {"four-cell button of 1x1", [&] { return list.AddGrid("dot.png", 4, 1); }, 4},
        {"a grid two cells high of 8x1", [&] { return list.AddGrid("low.png", 2, 2); }, 4},
        {"into a list", [&] { return list.LoadGridInto(0, "dot.png", 4, 1), 0; }, 4},
        {"one cell", [&] { return list.LoadCell(0, "dot.png", 4, 1, 2), 0; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that the count of newlines below is the count of log lines for
        // this picture alone.
        log_.clear();
        const int first = c.cut();
        EXPECT_EQ(std::count(log_.begin(), log_.end(), '\n'), 1) << log_;
        EXPECT_NE(log_.find("is too small for"), std::string::npos) << log_;
        // 1 / 4 columns gives width 0 and 1 / 2 rows gives height 0, so the product is tested and
        // not one particular side.
        for (int k = 0; k < c.cells; ++k)
            EXPECT_EQ(list.Items(first + k).Width() * list.Items(first + k).Height(), 0);
    }
    TABitmap cell;
    log_.clear();
    // The loader that works without a list refuses in the same way and names the picture, its size
    // and the grid in the log.
    LoadImageCell("dot.png", cell, 4, 1, 3);
    EXPECT_EQ(cell.Width() * cell.Height(), 0);
    EXPECT_NE(log_.find("Picture dot.png (1x1) is too small for 4x1 cells"), std::string::npos);
}

TEST_F(LoaderTest, DrawImageFileBlendsByTheMask) {
    Archives({{"icon.png", Png(2, 1, 200, 0, 0)}, {"icon_m.PNG", Png(2, 1, 255, 255, 255)}});
    Write("graph/icon_m.PNG", Png(2, 1, 0, 0, 0)); // a loose mask is not the archive's
    TABitmap dest;
    dest.SetSize(4, 4);
    DrawImageFile(dest, 1, 1, "icon.png");
    // The picture is drawn from (1, 1), so the corner keeps its black.
    EXPECT_EQ(Red(dest), 0);
    uint8_t r, g, b;
    dest.GetRGB(1, 1, r, g, b);
    // Had the loose black mask been used, the icon would be opaque and this pixel would show red.
    EXPECT_EQ(r, 0); // fully transparent by the archive mask
    // Replaces the archives by one whose picture has no mask and is therefore drawn opaque. Even
    // so the source does not arrive in full: 200 * 127 / 128 is 198.
    Archives({{"solid.png", Png(2, 1, 200, 0, 0)}});
    DrawImageFile(dest, 1, 1, "solid.png");
    dest.GetRGB(1, 1, r, g, b);
    EXPECT_EQ(r, 200 * 127 / 128);         // opaque: t = 1, (s * 127 + d) div 128
    DrawImageFile(dest, 0, 0, "none.png"); // nothing to draw
}

// A text list and a raw stream follow the same rules: a loose file comes first, letter case is
// ignored, a load replaces the old contents and a failed load leaves them alone.
TEST_F(LoaderTest, TextAndDataLoadersPreferLooseFiles) {
    Archives({{"rule.bmp", Text("archive")}}, {},
             {{"a.txt", Text("x\r\ny")}, {"b.txt", Text("archive")}});
    Write("text/B.TXT", Text("loose\n"));
    TStgStringList list;
    ASSERT_TRUE(list.LoadEntry("a.txt"));
    EXPECT_EQ(list.Strings, (std::vector<std::string>{"x", "y"}));
    EXPECT_FALSE(list.LoadEntry("none.txt"));
    // Still the two lines of a.txt.
    EXPECT_EQ(list.Count(), 2);
    ASSERT_TRUE(list.LoadEntry("b.txt"));
    EXPECT_EQ(list.Strings, (std::vector<std::string>{"loose"}));

    TStgMemoryStream stream;
    // The stream has to be told which archive and loose folder to search before LoadEntry; the
    // text list above needed neither.
    stream.Archive = GraphArchive;
    stream.Folder = "graph\\";
    ASSERT_TRUE(stream.LoadEntry("RULE.bmp"));
    // The seven bytes of "archive", taken from the entry because no loose file exists yet.
    EXPECT_EQ(stream.Size(), 7);
    EXPECT_FALSE(stream.LoadEntry("none.bmp"));
    EXPECT_EQ(stream.Size(), 7);
    // The loose file appears after the first load and wins on the next one, so the choice is made
    // anew at each call.
    Write("graph/rule.bmp", Text("xy"));
    ASSERT_TRUE(stream.LoadEntry("rule.bmp"));
    EXPECT_EQ(stream.Size(), 2);
}

} // namespace
