// The generated sample game's gallery list and settings file load as the game reads them.
#include "engine/archives.h"
#include "engine/gallery_list.h"
#include "engine/records.h"
#include "engine/settings_file.h"
#include "platform/file_resolver.h"

#include <gtest/gtest.h>

namespace {

// The root has to be set before the archives open, and they stay open while both lists load. The
// loaders leave their results in globals, which are checked only after the archives are closed and
// the previous root is back for later tests.
TEST(SampleData, GalleryListAndSettingsFileLoad) {
    const auto previous = platform::GameRoot();
    platform::SetGameRoot(GAME_DATA_DIR);
    OpenGameArchives();
    LoadCGList();
    LoadConfig();
    CloseGameArchives();
    platform::SetGameRoot(previous);

    EXPECT_EQ(CGCount, 3);
    EXPECT_EQ(CGImageCount, 9);
    EXPECT_EQ(EventCount, 4);
    EXPECT_EQ(CGTable[2][3], "00304");
    EXPECT_EQ(EventTable[0][3], "OPENING");
    EXPECT_GT(SettingsRecord::UsableVolume(Settings.BgmVolume()), 0);
    EXPECT_EQ(Settings.TextAnimation(), 1);
    EXPECT_EQ(Settings.FullScreen(), 0);
    EXPECT_TRUE(ReadLabels.Strings.empty());
}

} // namespace
