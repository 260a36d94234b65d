// The generated sample game's archives hold the title pictures the way the screens load them.
#include "engine/archives.h"
#include "engine/image_list.h"
#include "platform/file_resolver.h"

#include <gtest/gtest.h>

namespace {

TEST(SamplePictures, TitlePicturesLoadFromTheArchives) {
    const auto previous = platform::GameRoot();
    platform::SetGameRoot(GAME_DATA_DIR);
    OpenGameArchives();
    TSprImageList images;
    const int title = images.Add("title.jpg");
    const int buttons = images.AddGrid("ttlbtn.png", 4, 5);
    CloseGameArchives();
    platform::SetGameRoot(previous);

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
    const auto previous = platform::GameRoot();
    platform::SetGameRoot(GAME_DATA_DIR);
    OpenGameArchives();
    struct Want {
        const char* name;
        int cols, width, height;
    };
    const Want wants[] = {{"Dlg_Combat.jpg", 1, 800, 410},    {"DlPnl_RollMsg.png", 1, 480, 336},
                          {"Pnl_cb_DefInst.png", 1, 160, 11}, {"Pnl_cb_En_Rear.png", 1, 160, 11},
                          {"Pnl_cb_En_Van.png", 1, 160, 11},  {"Pnl_cb_Pl_Van.png", 1, 160, 11},
                          {"Pnl_cb_Pl_Rear.png", 1, 160, 11}, {"Pnl_ButaiTag.jpg", 4, 80, 52},
                          {"Btn_CmbOK.jpg", 4, 80, 32},       {"Lb_ATK.png", 1, 70, 18},
                          {"lb_Bkdn.png", 1, 80, 52},         {"Ic_Break.png", 1, 40, 40}};
    TSprImageList images;
    for (const Want& w : wants) {
        const int first = images.AddGrid(w.name, w.cols, 1);
        ASSERT_EQ(images.Count(), first + w.cols) << w.name;
        EXPECT_EQ(images.Items(first).Width(), w.width) << w.name;
        EXPECT_EQ(images.Items(first).Height(), w.height) << w.name;
    }
    CloseGameArchives();
    platform::SetGameRoot(previous);
}

} // namespace
