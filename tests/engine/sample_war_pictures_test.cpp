// The generated sample game holds every picture of the war's screens and dialogs with the size,
// cell layout and mask that the screens cut and place it by.
#include "engine/archives.h"
#include "engine/image_list.h"
#include "platform/cp932.h"
#include "platform/file_resolver.h"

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

} // namespace
