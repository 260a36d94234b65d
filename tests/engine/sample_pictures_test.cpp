// The generated sample game's archives hold the title pictures the way the screens load them.
#include "engine/archives.h"
#include "engine/image_list.h"
#include "engine/text_draw.h"
#include "platform/cp932.h"
#include "platform/file_resolver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// The generated game's archives, open for one test with the game root at their folder.
class SampleArchives {
  public:
    SampleArchives() : previous_(platform::GameRoot()) {
        platform::SetGameRoot(GAME_DATA_DIR);
        OpenGameArchives();
    }
    ~SampleArchives() {
        CloseGameArchives();
        platform::SetGameRoot(previous_);
    }
    SampleArchives(const SampleArchives&) = delete;
    SampleArchives& operator=(const SampleArchives&) = delete;

  private:
    std::filesystem::path previous_;
};

TEST(SamplePictures, TitlePicturesLoadFromTheArchives) {
    const SampleArchives archives;
    TSprImageList images;
    const int title = images.Add("title.jpg");
    const int buttons = images.AddGrid("ttlbtn.png", 4, 5);

    EXPECT_EQ(images.Items(title).Width(), 800);
    EXPECT_EQ(images.Items(title).Height(), 600);
    EXPECT_FALSE(images.Items(title).HasAlpha);
    ASSERT_EQ(images.Count(), buttons + 20);
    const TStgBitmap& cell = images.Items(buttons + 19);
    EXPECT_EQ(cell.Width(), 160);
    EXPECT_EQ(cell.Height(), 40);
    EXPECT_TRUE(cell.HasAlpha);
    EXPECT_EQ(cell.GetAlpha(0, 0), 255); // cut corner
    EXPECT_EQ(cell.GetAlpha(80, 20), 0);
}

} // namespace

namespace {

TEST(SamplePictures, BattleDialogPicturesLoadWithTheSizesItPlacesThem) {
    const SampleArchives archives;
    struct Want {
        const char* name;
        int cols, width, height;
    };
    const Want wants[] = {{"Dlg_Combat.jpg", 1, 800, 410},    {"DlPnl_RollMsg.png", 1, 480, 336},
                          {"Pnl_cb_DefInst.png", 1, 160, 11}, {"Pnl_cb_En_Rear.png", 1, 160, 11},
                          {"Pnl_cb_En_Van.png", 1, 160, 11},  {"Pnl_cb_Pl_Van.png", 1, 160, 11},
                          {"Pnl_cb_Pl_Rear.png", 1, 160, 12}, {"Pnl_ButaiTag.jpg", 4, 80, 52},
                          {"Btn_CmbOK.jpg", 4, 80, 32},       {"Lb_ATK.png", 1, 70, 18},
                          {"lb_Bkdn.png", 1, 80, 52},         {"Ic_Break.png", 1, 40, 40}};
    TSprImageList images;
    for (const Want& w : wants) {
        const int first = images.AddGrid(w.name, w.cols, 1);
        ASSERT_EQ(images.Count(), first + w.cols) << w.name;
        EXPECT_EQ(images.Items(first).Width(), w.width) << w.name;
        EXPECT_EQ(images.Items(first).Height(), w.height) << w.name;
    }
}

// A row header's name (its cream pixels) stays in the rows its dialog leaves free at each place
// the dialog draws it: between the icons or cards above and below, which lie over the window
// picture the header is drawn on, and below the strip's own top edge. The force selection's slots
// and the other side's icons are 40 high, the battle's cards 52.
TEST(SamplePictures, RowHeadersKeepTheirNamesBetweenTheRowsTheyName) {
    const SampleArchives archives;
    struct Place {
        const char* name;
        int y, clearFrom, clearTo;
    };
    const Place places[] = {
        // Force selection, attacking an area held by the defenders (window rows).
        {"Pnl_cb_Pl_Van.png", 180, 0, 198},
        {"Pnl_cb_Pl_Rear.png", 236, 238, 254},
        // Force selection, any other battle.
        {"Pnl_cb_En_Rear.png", 80, 76, 92},
        {"Pnl_cb_En_Van.png", 134, 132, 186},
        {"Pnl_cb_Pl_Van.png", 186, 145, 198},
        {"Pnl_cb_Pl_Rear.png", 242, 238, 254},
        {"Pnl_cb_DefInst.png", 296, 294, 310},
        // Battle, the player attacking (dialog rows).
        {"Pnl_cb_DefInst.png", 90, 87, 101},
        {"Pnl_cb_En_Rear.png", 156, 153, 167},
        {"Pnl_cb_En_Van.png", 222, 219, 233},
        {"Pnl_cb_Pl_Van.png", 233, 233, 245},
        {"Pnl_cb_Pl_Rear.png", 299, 297, 311},
        // Battle, the computer attacking.
        {"Pnl_cb_En_Rear.png", 90, 87, 101},
        {"Pnl_cb_En_Van.png", 156, 153, 167},
        {"Pnl_cb_Pl_Van.png", 167, 167, 179},
        {"Pnl_cb_Pl_Rear.png", 233, 231, 245},
        {"Pnl_cb_DefInst.png", 299, 297, 311},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(p.y));
        TStgBitmap header;
        ASSERT_TRUE(header.LoadImage(p.name));
        int first = -1, last = -1;
        for (int y = 0; y < header.Height(); ++y)
            for (int x = 0; x < header.Width(); ++x) {
                uint8_t r = 0, g = 0, b = 0;
                header.GetRGB(x, y, r, g, b);
                if (r + g + b <= 550) continue; // the strip and its bevel are darker
                if (first < 0) first = y;
                last = y;
            }
        ASSERT_GE(first, 0);
        EXPECT_GT(first, 0); // below the strip's lit top edge
        EXPECT_GE(p.y + first, p.clearFrom);
        EXPECT_LT(p.y + last, p.clearTo);
    }
}

// The count (at 56, 18) and the name (at 4, 41) that the port writes on a unit card in the card's
// font, 11 pixels high, lie with a pixel round them on the card's plain body in every look, not
// on its frame, its bevel or a rule: "x100" reaches within three pixels of the right edge and a
// name fills the rows from 41 to 50. Above each text cell lie the bars and the icon's bed, where
// the positions put them.
TEST(SamplePictures, UnitCardsLeaveTheirCountAndNameOnThePlainBody) {
    const SampleArchives archives;
    TSprImageList images;
    const int first = images.AddGrid("Pnl_ButaiTag.jpg", 4, 1);
    ASSERT_EQ(images.Count(), first + 4);
    TFont font;
    font.Height = 11;
    font.Color = clBlack;
    struct Text {
        int x, y;
        const char* text;
        int refX, refY; // a point of the body beside the text
    };
    const Text texts[] = {{56, 18, "x100", 60, 30},
                          {56, 18, "x999", 60, 30},
                          {4, 41, "国防軍歩兵", 70, 46},
                          {4, 41, "Bf109F", 70, 46}};
    for (const Text& t : texts) {
        TABitmap ink;
        ink.SetSize(80, 52);
        ink.Fill(255, 255, 255, 255);
        DrawTextAAAlpha(ink, t.x, t.y, font, platform::Utf8ToSjis(t.text));
        for (int look = 0; look < 4; ++look) {
            SCOPED_TRACE(std::string(t.text) + " look " + std::to_string(look));
            const TStgBitmap& card = images.Items(first + look);
            ASSERT_EQ(card.Width(), 80);
            ASSERT_EQ(card.Height(), 52);
            uint8_t br = 0, bg = 0, bb = 0;
            card.GetRGB(t.refX, t.refY, br, bg, bb);
            int off = 0;
            for (int y = 0; y < 52; ++y)
                for (int x = 0; x < 80; ++x) {
                    uint8_t r = 0, g = 0, b = 0;
                    ink.GetRGB(x, y, r, g, b);
                    if (r == 255 && g == 255 && b == 255) continue; // no ink
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int cx = x + dx, cy = y + dy;
                            if (cy < t.y) continue;
                            ASSERT_TRUE(cx >= 0 && cy >= 0 && cx < 80 && cy < 52)
                                << cx << "," << cy;
                            card.GetRGB(cx, cy, r, g, b);
                            off += std::abs(r - br) > 32 || std::abs(g - bg) > 32 ||
                                   std::abs(b - bb) > 32;
                        }
                }
            EXPECT_EQ(off, 0);
        }
    }
}

} // namespace

namespace {

// The American side selection names the governments in exile among its friends, as the
// briefing does: their line stands between the allies and the enemies, in the light ink of the
// plate's lines. The picture is a JPEG, so its strokes are told by their mean against the line's.
TEST(SamplePictures, TheAmericanSideSelectionNamesTheGovernmentsInExile) {
    const SampleArchives archives;
    TSprImageList images;
    const TStgBitmap& picture = images.Items(images.Add("PlSelBG05.jpg"));
    ASSERT_EQ(picture.Width(), 800);
    ASSERT_EQ(picture.Height(), 600);
    TFont font;
    font.Height = 14;
    font.Color = clBlack;
    const std::string line =
        platform::Utf8ToSjis("　　　国を追われた自由フランスと亡命政府も味方。");
    constexpr int kX = 150, kY = 188; // the plate's third line
    const int width = TextWidth(font, line);
    TABitmap ink;
    ink.SetSize(800, 14);
    ink.Fill(255, 255, 255, 255);
    DrawTextAAAlpha(ink, kX, 0, font, line);
    int64_t strokes = 0, strokeSum = 0, rest = 0, restSum = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = kX; x < kX + width; ++x) {
            uint8_t r = 0, g = 0, b = 0;
            ink.GetRGB(x, y, r, g, b);
            const bool stroke = r < 64;
            picture.GetRGB(x, kY + y, r, g, b);
            (stroke ? strokes : rest) += 1;
            (stroke ? strokeSum : restSum) += r + g + b;
        }
    ASSERT_GT(strokes, 200);
    ASSERT_GT(rest, 0);
    const int64_t strokeMean = strokeSum / 3 / strokes, restMean = restSum / 3 / rest;
    EXPECT_GT(strokeMean, restMean + 40) << "strokes " << strokeMean << ", the rest " << restMean;
}

} // namespace
