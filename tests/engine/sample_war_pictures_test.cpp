// The generated sample game holds every picture of the war's screens and dialogs with the size,
// cell layout and mask that the screens cut and place it by.
#include "engine/archives.h"
#include "engine/image_list.h"
#include "platform/cp932.h"
#include "platform/file_resolver.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Want {
    std::string name; // UTF-8
    int cols, rows, cellW, cellH;
    bool masked;
};

// Rows of a UTF-8 source table of the sample world, comments dropped.
std::vector<std::vector<std::string>> SourceRows(const std::string& table) {
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/../../data/world/" + table);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cols;
        std::stringstream ss(line);
        std::string col;
        while (std::getline(ss, col, ','))
            cols.push_back(col);
        rows.push_back(cols);
    }
    return rows;
}

std::vector<Want> FixedPictures() {
    return {
        // Shared by the war's screens.
        {"Mj14.png", 16, 1, 10, 14, true},
        {"Mj14r.png", 16, 1, 10, 14, true},
        {"Mj12.png", 16, 1, 8, 12, true},
        {"pic00000.jpg", 1, 1, 800, 600, true},
        {"dlg_rep01A.jpg", 1, 1, 488, 240, false},
        {"dlg_rep01B.jpg", 1, 1, 488, 240, false},
        {"dlg_rep06A.jpg", 1, 1, 488, 240, false},
        {"dlg_rep06B.jpg", 1, 1, 488, 240, false},
        {"Btn_DlRep.jpg", 4, 1, 140, 40, false},
        {"Dlg_Confirm.jpg", 1, 1, 304, 88, false},
        {"Dlg_ConfirmYN.jpg", 1, 1, 304, 88, false},
        {"Btn_dl000.jpg", 4, 1, 64, 30, false},
        {"Btn_Yes.jpg", 4, 1, 64, 30, false},
        {"Btn_No.jpg", 4, 1, 64, 30, false},
        // The strategy screen.
        {"Pnl_Top.jpg", 1, 1, 256, 29, false},
        {"Pnl_Area.jpg", 1, 1, 256, 66, false},
        {"Pnl_Inst.jpg", 1, 1, 256, 79, false},
        {"Pnl_Bti_pp.jpg", 1, 1, 256, 372, false},
        {"Pnl_Bti_cm.jpg", 1, 1, 256, 372, false},
        {"Pnl_ButaiTag.jpg", 4, 1, 80, 52, false},
        {"Pnl_Tag0.jpg", 4, 1, 80, 52, true},
        {"Pnl_BtiDetail.jpg", 1, 1, 340, 130, false},
        {"Pnl_Bar.jpg", 1, 1, 800, 65, true},
        {"Btn_Menu.jpg", 4, 1, 76, 50, false},
        {"Btn_Bar01.jpg", 4, 1, 54, 48, false},
        {"Btn_Bar02.jpg", 4, 1, 54, 48, false},
        {"Btn_Phase_pp.jpg", 4, 1, 170, 42, false},
        {"Btn_Phase_cm.jpg", 4, 1, 170, 42, false},
        {"Btn_tl000.jpg", 4, 1, 34, 30, false},
        {"Btn_tl_Sel.jpg", 4, 1, 34, 30, false},
        {"Btn_tl_Sply.jpg", 4, 1, 34, 30, false},
        {"Btn_tl_Cust.jpg", 4, 1, 34, 30, false},
        {"Btn_tl_Trash.jpg", 4, 1, 34, 30, false},
        {"Btn_tl_Trans.jpg", 4, 1, 34, 30, false},
        {"Btn_tl_Blt.jpg", 4, 1, 34, 30, false},
        {"Btn_tl_Prod.jpg", 4, 1, 34, 30, false},
        {"Btn_tl_Devl.jpg", 4, 1, 34, 30, false},
        {"Btn_tl_Destr.jpg", 4, 1, 34, 30, false},
        {"Ic_ANull.png", 4, 1, 40, 40, true},
        {"IC_ANullmini.png", 4, 1, 20, 20, true},
        {"Ic_Break.png", 1, 1, 40, 40, true},
        {"Lb_Built.png", 1, 1, 40, 40, true},
        {"Lb_Develop.png", 1, 1, 40, 40, true},
        {"Lb_Custom.png", 1, 1, 40, 40, true},
        {"Lb_Product.png", 1, 1, 40, 40, true},
        {"Lb_end.png", 1, 1, 40, 40, true},
        {"Lb_unDevelop.png", 1, 1, 40, 40, true},
        {"ss_Mkr.png", 1, 1, 24, 12, true},
        {"mk_plane.png", 1, 1, 8, 8, true},
        {"mk_inf.png", 1, 1, 8, 8, true},
        {"mk_nil.png", 1, 1, 8, 8, true},
        {"lbl_tousai.jpg", 1, 1, 24, 14, false},
        {"Campname_s.jpg", 1, 32, 32, 10, true},
        {"tile01.png", 1, 1, 8, 8, false},
        {"tile02.png", 1, 1, 8, 8, false},
        {"MK_port.png", 1, 1, 14, 14, true},
        {"lbl_Arrow1.jpg", 1, 1, 32, 32, true},
        {"lbl_Arrow2.jpg", 1, 1, 32, 32, true},
        {"lbl_Arrow3.jpg", 1, 1, 32, 32, true},
        {"lbl_Arrow4.jpg", 1, 1, 32, 32, true},
        {"lbl_Arrow6.jpg", 1, 1, 32, 32, true},
        {"lbl_Arrow7.jpg", 1, 1, 32, 32, true},
        {"lbl_Arrow8.jpg", 1, 1, 32, 32, true},
        {"lbl_Arrow9.jpg", 1, 1, 32, 32, true},
        // The charts and the lists' scroll parts.
        {"Chrt_Arms.jpg", 1, 1, 800, 192, false},
        {"Chrt_Butai.jpg", 1, 1, 544, 192, false},
        {"Chrt_Pnl01.png", 1, 1, 768, 18, false},
        {"Chrt_Pnl02.png", 1, 1, 512, 18, false},
        {"Chrt_Frm.png", 1, 1, 768, 18, true},
        {"Chrt_Frm2.png", 1, 1, 512, 18, true},
        {"ScBtn_UP.png", 4, 1, 24, 14, false},
        {"ScBtn_DW.png", 4, 1, 24, 14, false},
        {"ScBtn_Slider.png", 4, 1, 24, 24, false},
        {"ScBtn_Line.png", 1, 1, 4, 127, false},
        {"ScBtn_LinePrd.png", 1, 1, 4, 198, false},
        {"ScBtn_LineDvl.png", 1, 1, 4, 174, false},
        {"ScBtn_Line_CP.png", 1, 1, 4, 270, false},
        {"ScBtn_Line144.png", 1, 1, 4, 144, false},
        {"Btn_Close.png", 4, 1, 24, 24, false},
        // The economy's dialogs.
        {"Dlg_Custom00.jpg", 1, 1, 320, 400, false},
        {"Dlg_Custom01.jpg", 1, 1, 280, 52, false},
        {"Dlg_Custom02.jpg", 1, 1, 282, 82, true},
        {"Dlg_ArmsDetailC.jpg", 1, 1, 240, 420, false},
        {"Dlg_ArmsDetail.jpg", 1, 1, 240, 420, false},
        {"Btn_CusStart.jpg", 4, 1, 160, 34, false},
        {"Btn_DevStart.jpg", 4, 1, 160, 34, false},
        {"Btn_PrdStart.jpg", 4, 1, 160, 34, false},
        {"Btn_BldStart.jpg", 4, 1, 160, 34, false},
        {"Dlg_Develop.jpg", 1, 1, 320, 400, false},
        {"DlPnl_ArmsItem2.png", 4, 1, 286, 22, false},
        {"Dlg_Arr0.png", 1, 1, 64, 28, true},
        {"Dlg_Arr1.png", 1, 1, 156, 20, true},
        {"Dlg_Arr2.png", 1, 1, 36, 30, true},
        {"Dlg_Arr3.png", 1, 1, 92, 30, true},
        {"Dlg_Arr4.png", 1, 1, 80, 86, true},
        {"Dlg_Arr5.png", 1, 1, 40, 42, true},
        {"Dlg_Detail.jpg", 1, 1, 484, 340, false},
        {"Dlg_Product.jpg", 1, 1, 530, 330, false},
        {"DlPnl_Butai.png", 1, 1, 300, 220, false},
        {"DlPnl_ArmsItem.png", 4, 1, 190, 18, false},
        {"Dlg_Built.jpg", 1, 1, 320, 400, false},
        {"Dlg_InstDetail.jpg", 1, 1, 240, 250, false},
        // Force selection, weapon offers and carrier loading.
        {"Dlg_Combat.jpg", 1, 1, 800, 410, false},
        {"Btn_CmbOK.jpg", 4, 1, 80, 32, false},
        {"Pnl_cp_TGI.jpg", 1, 1, 236, 90, false},
        {"Pnl_cb_Pl_Van.png", 1, 1, 160, 11, false},
        {"Pnl_cb_Pl_Rear.png", 1, 1, 160, 12, false},
        {"Pnl_cb_En_Van.png", 1, 1, 160, 11, false},
        {"Pnl_cb_En_Rear.png", 1, 1, 160, 11, false},
        {"Pnl_cb_DefInst.png", 1, 1, 160, 11, true},
        {"Pnl_cp_tag0.jpg", 1, 1, 70, 258, true},
        {"Pnl_cp_tag1.jpg", 1, 1, 70, 258, true},
        {"Pnl_cp_tag2.jpg", 1, 1, 70, 258, true},
        {"DlPnl_BuFrm.png", 1, 1, 44, 44, false},
        {"Dlg_License.jpg", 1, 1, 560, 300, false},
        {"DlPnl_LicList.jpg", 1, 1, 505, 216, false},
        {"Btn_LicOK.jpg", 4, 1, 150, 36, false},
        {"Btn_LicClose.jpg", 4, 1, 150, 36, false},
        {"Dlg_Carrier.jpg", 1, 1, 370, 310, false},
        {"Pnl_Cry.jpg", 1, 1, 138, 42, false},
        {"Frm_Cry.jpg", 1, 1, 138, 42, true},
        {"Btn_CryIn.jpg", 4, 1, 38, 48, false},
        {"Btn_CryOut.jpg", 4, 1, 38, 48, false},
        // The battle dialog.
        {"DlPnl_RollMsg.png", 1, 1, 480, 336, false},
        {"Lb_ATK.png", 1, 1, 70, 18, true},
        {"lb_Bkdn.png", 1, 1, 80, 52, true},
    };
}

// One picture per value of the world tables.
std::vector<Want> ComposedPictures() {
    std::vector<Want> wants;
    std::set<std::string> icons;
    for (const auto& w : SourceRows("arms.csv"))
        if (icons.insert(w.at(5)).second) {
            wants.push_back({"Ic_A" + w[5] + ".png", 4, 1, 40, 40, true});
            wants.push_back({"Il_A" + w[5] + ".jpg", 1, 1, 128, 96, false});
        }
    for (const auto& r : SourceRows("insts.csv"))
        wants.push_back({"Ic_B" + r.at(0) + ".png", 4, 1, 40, 40, true});
    const auto camps = SourceRows("camps.csv");
    for (std::size_t i = 0; i < camps.size(); ++i) {
        wants.push_back({"IC_N" + camps[i].at(0) + ".png", 1, 4, 64, 40, false});
        if (i < 9) wants.push_back({"Ic_NM" + camps[i][0] + ".png", 1, 1, 36, 22, false});
    }
    return wants;
}

TEST(SampleWarPictures, EveryPictureHasItsSizeCellsAndMask) {
    const auto previous = platform::GameRoot();
    platform::SetGameRoot(GAME_DATA_DIR);
    OpenGameArchives();
    std::vector<Want> wants = FixedPictures();
    const std::vector<Want> composed = ComposedPictures();
    ASSERT_GT(composed.size(), 100u);
    wants.insert(wants.end(), composed.begin(), composed.end());
    TSprImageList images;
    for (const Want& w : wants) {
        const std::string name = platform::Utf8ToSjis(w.name);
        const TStgBitmap& whole = images.Items(images.Add(name));
        EXPECT_EQ(whole.Width(), w.cols * w.cellW) << w.name;
        EXPECT_EQ(whole.Height(), w.rows * w.cellH) << w.name;
        EXPECT_EQ(whole.HasAlpha, w.masked) << w.name;
    }
    CloseGameArchives();
    platform::SetGameRoot(previous);
}

// Reads the generated war pictures by their UTF-8 names, one archive opening for a test.
class SampleWarLooks : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = platform::GameRoot();
        platform::SetGameRoot(GAME_DATA_DIR);
        OpenGameArchives();
    }
    void TearDown() override {
        CloseGameArchives();
        platform::SetGameRoot(previous_);
    }
    const TStgBitmap& Picture(const std::string& utf8) {
        return images_.Items(images_.Add(platform::Utf8ToSjis(utf8)));
    }
    static int Luma(const TStgBitmap& p, int x, int y) {
        uint8_t r = 0, g = 0, b = 0;
        p.GetRGB(x, y, r, g, b);
        return (30 * r + 59 * g + 11 * b) / 100;
    }
    // Mean luma of the box [x, x + w) x [y, y + h).
    static int MeanLuma(const TStgBitmap& p, int x, int y, int w, int h) {
        long sum = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                sum += Luma(p, i, j);
        return static_cast<int>(sum / (static_cast<long>(w) * h));
    }

  private:
    std::string previous_;
    TSprImageList images_;
};

// The battle log writes a line every 16 rows in 14-pixel glyphs from its picture's left edge:
// its rows are told apart without ruled lines, its sheet runs on to the left of the text in the
// window under it, and the title band ends above the first row of cards (at y 35).
TEST_F(SampleWarLooks, TheBattleLogAndItsWindowLeaveTheTextRoom) {
    const TStgBitmap& log = Picture("DlPnl_RollMsg.png");
    const TStgBitmap& window = Picture("Dlg_Combat.jpg");
    ASSERT_EQ(log.Width(), 480);
    ASSERT_EQ(window.Width(), 800);
    for (int row = 0; row < 20; ++row) { // the report shows its last 20 lines
        int lo = 255, hi = 0;
        for (int y = row * 16; y < row * 16 + 16; ++y) {
            const int m = MeanLuma(log, 8, y, log.Width() - 16, 1);
            lo = std::min(lo, m), hi = std::max(hi, m);
        }
        EXPECT_LT(hi - lo, 8) << "a rule inside the log's row " << row;
    }
    const int sheet = MeanLuma(log, 0, 0, 8, log.Height());
    EXPECT_NEAR(MeanLuma(window, 302 - 8, 36, 8, log.Height()), sheet, 10)
        << "the log's sheet ends at the text";
    EXPECT_LT(MeanLuma(window, 12, 28, 228, 7), 120) << "the title band reaches the cards";
}

// A class tab that cannot be used is drawn 128 levels darker: its label keeps no outline that
// would then close the gaps of its strokes, and stays lighter than the darkened ear.
TEST_F(SampleWarLooks, ADarkenedClassTabStaysReadable) {
    for (int i = 0; i < 3; ++i) {
        const TStgBitmap& tab = Picture("Pnl_cp_tag" + std::to_string(i) + ".jpg");
        const int earY = 100 + 54 * i;
        ASSERT_GE(tab.Height(), earY + 50);
        const int ear = MeanLuma(tab, 8, earY + 8, 6, 34);
        int darkest = 255, lightest = 0;
        for (int y = earY + 10; y < earY + 40; ++y)
            for (int x = 10; x < 60; ++x)
                darkest = std::min(darkest, Luma(tab, x, y)),
                lightest = std::max(lightest, Luma(tab, x, y));
        EXPECT_GT(darkest, ear - 40) << "tab " << i << " has an outlined label";
        EXPECT_GT(lightest - 128, std::max(ear - 128, 0) + 60) << "tab " << i;
    }
}

// The installation row's divider stands also over a battle without an installation: it names
// nothing, a rule with see-through rows above and below it, and it ends on the rows' bed (the
// battle draws it at x 106, the bed ends at x 244).
TEST_F(SampleWarLooks, TheInstallationDividerNamesNothing) {
    const TStgBitmap& divider = Picture("Pnl_cb_DefInst.png");
    ASSERT_TRUE(divider.HasAlpha);
    for (int y = 0; y < divider.Height(); ++y)
        for (int x = 0; x < divider.Width(); ++x)
            if (y < 4 || y > 7 || x >= 244 - 106) {
                ASSERT_EQ(divider.GetAlpha(x, y), 255) << x << "," << y; // see-through
            }
}

// The caption of the refit and building windows lies inside their frames; the refit window,
// whose name band the dialog leaves empty, carries its title there.
TEST_F(SampleWarLooks, CandidateWindowsKeepTheirCaptionsInside) {
    for (const char* name : {"Dlg_Built.jpg", "Dlg_Custom00.jpg"}) {
        const TStgBitmap& w = Picture(name);
        for (int y = 0; y < 12; ++y)
            for (int x = 60; x < 316; ++x)
                ASSERT_LT(Luma(w, x, y), 180) << name << " " << x << "," << y;
    }
    const TStgBitmap& refit = Picture("Dlg_Custom00.jpg");
    int lightest = 0;
    for (int y = 20; y < 40; ++y)
        for (int x = 62; x < 200; ++x)
            lightest = std::max(lightest, Luma(refit, x, y));
    EXPECT_GT(lightest, 200) << "the refit window's name band is empty";
}

// No installation's tile is brass, the colour of the highlights: beside the others such a
// tile would look lit, like a target already chosen.
TEST_F(SampleWarLooks, NoInstallationTileLooksLit) {
    for (const auto& r : SourceRows("insts.csv")) {
        const TStgBitmap& icon = Picture("Ic_B" + r.at(0) + ".png");
        int sum[3] = {0, 0, 0};
        for (int y = 5; y < 9; ++y)
            for (int x = 5; x < 9; ++x) {
                uint8_t c[3] = {0, 0, 0};
                icon.GetRGB(x, y, c[0], c[1], c[2]);
                for (int k = 0; k < 3; ++k)
                    sum[k] += c[k];
            }
        const int brass[3] = {186, 152, 84};
        int d2 = 0;
        for (int k = 0; k < 3; ++k)
            d2 += (sum[k] / 16 - brass[k]) * (sum[k] / 16 - brass[k]);
        EXPECT_GT(d2, 45 * 45) << r[0];
    }
}

// A hovered icon only lightens: a frame round it would look like the outline of a chosen
// target. Its edges keep the bevel, light on the left and dark on the right.
TEST_F(SampleWarLooks, AHoveredIconHasNoFrame) {
    int checked = 0;
    for (const auto& r : SourceRows("insts.csv")) {
        const TStgBitmap& icon = Picture("Ic_B" + r.at(0) + ".png");
        ASSERT_EQ(icon.Width(), 160) << r[0];
        EXPECT_GT(Luma(icon, 40 + 3, 20) - Luma(icon, 40 + 36, 20), 40) << r[0];
        ++checked;
    }
    EXPECT_GT(checked, 5);
}

} // namespace
