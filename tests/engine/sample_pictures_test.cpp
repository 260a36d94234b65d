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
