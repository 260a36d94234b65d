#include "engine/gallery_list.h"
#include "engine/mode_results.h"
#include "engine/picture_io.h"
#include "engine/settings_file.h"
#include "engine/stg_bitmap.h"
#include "frontend/gallery_mode.h"
#include "save_screen_fixture.h"
#include "scenario/adv_mode.h"
#include "scenario/adventure_values.h"
#include "support/pictures.h"

#include <filesystem>
#include <fstream>

namespace {

class Gallery : public SaveScreenTest {
  protected:
    void SetUp() override {
        SaveScreenTest::SetUp();
        for (auto& row : CGTable)
            row.fill("-1");
        // Row 0: three pictures; row 1: all 18 cells; 7 rows make two pages.
        CGTable[0][0] = "00101", CGTable[0][1] = "00102", CGTable[0][2] = "00103";
        for (int c = 0; c < 18; ++c)
            CGTable[1][static_cast<std::size_t>(c)] = "00201";
        CGTable[1][18] = "caption";
        CGCount = 7;
        CGImageCount = 21;
        EventTable[0] = {"ev01", "mainscr.txt", "mainsrf.txt", "EVENT01", "first"};
        EventTable[1] = {"ev02", "b.txt", "c.txt", "EVENT02", "second"};
        EventTable[2] = {"../x", "b.txt", "c.txt", "EVENT03", "third"};
        EventCount = 3;
    }
    TGalleryMode* Open() {
        auto* g = new TGalleryMode(&Root());
        Frame();
        return g;
    }
};

TEST_F(Gallery, CompletionShares) {
    EXPECT_EQ(CompletionText(0), "0.00%");
    EXPECT_EQ(CompletionText(1), "0.00%");
    EventSeenFlags[1] = 1;
    EXPECT_EQ(CompletionText(1), "33.33%");
    EventSeenFlags[0] = EventSeenFlags[2] = 1;
    EXPECT_EQ(CompletionText(1), "100%");
    for (int i = 0; i < 21; ++i)
        CGSeenFlags[static_cast<std::size_t>(i)] = 1;
    EXPECT_EQ(CompletionText(0), "100%");
    CGImageCount = 0;
    EventCount = 0;
    EXPECT_EQ(CompletionText(0), "0.00%");
    EXPECT_EQ(CompletionText(1), "0.00%");
}

TEST_F(Gallery, PagesWrapAroundAndUnseenEntriesCannotBeOpened) {
    CGSeenFlags[10] = 1; // row 1
    TGalleryMode* g = Open();
    EXPECT_EQ(g->ModeName, "gALLERYMode");
    ASSERT_NE(g->Background->Image, nullptr);
    EXPECT_EQ(g->Background->Image->Width(), 800);
    EXPECT_NE(g->TabButtons[1]->DisabledImage, nullptr);
    EXPECT_EQ(g->Thumbnails[0]->Image->Width(), 212);
    EXPECT_EQ(g->CGPages, 2);
    EXPECT_EQ(g->EventPages, 1);
    EXPECT_FALSE(g->Thumbnails[0]->Enabled);
    EXPECT_TRUE(g->Thumbnails[1]->Enabled);
    g->PageClick(4); // previous on the first page: the last
    EXPECT_EQ(g->Page[0], 1);
    EXPECT_TRUE(g->Thumbnails[0]->Visible);
    EXPECT_FALSE(g->Thumbnails[1]->Visible); // row 7 does not exist
    g->PageClick(5);
    EXPECT_EQ(g->Page[0], 0);
    g->TabClick(2);
    g->PageClick(4); // one page: stays
    EXPECT_EQ(g->Page[1], 0);
    EXPECT_FALSE(g->Thumbnails[3]->Visible);
}

TEST_F(Gallery, TheViewerStepsThroughEveryPictureCellThenReturns) {
    CGSeenFlags[10] = 1;
    TGalleryMode* g = Open();
    g->ThumbnailClick(7);
    EXPECT_EQ(g->State, 4);
    EXPECT_EQ(g->Entry, 1);
    EXPECT_TRUE(g->Viewer->Visible);
    EXPECT_EQ(g->Viewer->Image->Width(), 800); // the sample data's "pic00201.jpg"
    int steps = 0;
    while (g->State == 4 && steps < 30) {
        g->ViewerClick();
        ++steps;
    }
    EXPECT_EQ(steps, 18); // cells 1..17, then the grid; the caption is never shown
    EXPECT_EQ(g->ImageCell, 17);
    EXPECT_FALSE(g->Viewer->Visible);
    g->ThumbnailClick(6); // not seen
    EXPECT_EQ(g->State, 2);
}

TEST_F(Gallery, ASeenEventWithoutPictureIsReplayedAndTheGridComesBack) {
    EventSeenFlags[1] = EventSeenFlags[2] = 1;
    TGalleryMode* g = Open();
    g->TabClick(2);
    EXPECT_TRUE(g->Thumbnails[1]->Enabled);
    EXPECT_TRUE(g->Thumbnails[2]->Enabled); // a refused key shows no picture but still replays
    g->ThumbnailClick(7);
    EXPECT_EQ(g->State, 5);
    Frame();
    EXPECT_EQ(ScriptFileName, "b.txt");
    EXPECT_EQ(SerifFileName, "c.txt");
    EXPECT_EQ(StartLabel, "EVENT02");
    Frame(); // no adventure mode: the replay ends at once
    EXPECT_EQ(g->State, 2);
    EXPECT_EQ(g->Tab, 1);
    g->RightClick(nullptr);
    EXPECT_EQ(Root().Result, ResultClosed);
    Frame();
    EXPECT_EQ(form->CurrentMode, &Root());
}

// A player who plays with "skip read" on sees a replay played out, though its scene was read:
// its pages wait for clicks. Outside the gallery the same scene is skipped again.
TEST_F(Gallery, AReplayIsPlayedOutWithSkipReadOnAndTheOptionStaysAsChosen) {
    EventTable[1] = {"ev01", "replay.txt", "mainsrf.txt", "EVENT01", "second"};
    EventSeenFlags[1] = 1;
    Settings.SkipRead() = 1;
    ReadLabels.Add("EVENT01:");
    TGalleryMode* g = Open();
    g->Replay = [](TMode* over) -> TMode* { return new TAdvMode(over); };
    g->TabClick(2);
    g->ThumbnailClick(7);
    Frame();
    auto* replay = dynamic_cast<TAdvMode*>(form->CurrentMode);
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(SceneAlreadyRead, 0);
    // The scene's first page comes up and stays until the player clicks.
    TModeSprite* page = nullptr;
    for (int i = 0; i < 300 && !(page && page->Visible); ++i) {
        Frame();
        page = replay->SceneSprite(TAdvMode::kWindow);
    }
    ASSERT_TRUE(page && page->Visible);
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(form->CurrentMode, replay);
    EXPECT_EQ(g->State, -1);
    int clicks = 0;
    for (; clicks < 400 && g->State != 2; ++clicks) {
        if (form->CurrentMode == replay) replay->BackgroundClick();
        for (int i = 0; i < 4; ++i)
            Frame();
    }
    EXPECT_EQ(g->State, 2);
    EXPECT_GT(clicks, 3);
    g->RightClick(nullptr);
    Frame();
    EXPECT_EQ(form->CurrentMode, &Root());
    EXPECT_EQ(Settings.SkipRead(), 1);

    ScriptFileName = "replay.txt";
    StartLabel = "EVENT01";
    auto* again = new TAdvMode(&Root());
    EXPECT_EQ(SceneAlreadyRead, 1);
    again->Free();
    Frame();
}

TEST_F(Gallery, ARightClickInTheViewerGoesBackToTheGrid) {
    CGSeenFlags[0] = 1;
    TGalleryMode* g = Open();
    g->ThumbnailClick(6);
    g->RightClick(nullptr);
    EXPECT_EQ(g->State, 2);
    EXPECT_FALSE(g->Viewer->Visible);
    EXPECT_EQ(Root().Result, -1);
}

// The script's screenshot of an event, as "SAVESCREENSHOT" leaves it; its bytes.
std::vector<uint8_t> WriteShot(const std::filesystem::path& file, const TABitmap& picture) {
    const auto bytes = EncodeBitmapJpeg(picture, 90);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return bytes;
}
// One of a size of its own.
void WriteShot(const std::filesystem::path& file, int width) {
    WriteShot(file, Solid(width, width * 3 / 4, {0, 0, 200, 0}));
}

// An event whose thumbnail is its screenshot lends the viewer that picture; a picture row
// opened afterwards in the same visit shows its own pictures, not the screenshot.
TEST_F(Gallery, AfterAScreenshotEventTheViewerShowsTheRowsPictures) {
    WriteShot(Path("Save/SSSev02.jpg"), 320);
    EventSeenFlags[1] = 1; // "ev02": no thumbnail in the archive
    CGSeenFlags[0] = CGSeenFlags[10] = 1;
    TGalleryMode* g = Open();
    g->TabClick(2);
    g->ThumbnailClick(7);
    ASSERT_TRUE(g->Viewer->Visible);
    EXPECT_EQ(g->Viewer->Image->Width(), 320);
    Frame();
    Frame(); // the replay ends at once
    EXPECT_EQ(g->State, 2);
    g->TabClick(1);
    for (const int32_t tag : {6, 7}) {
        g->ThumbnailClick(tag);
        ASSERT_TRUE(g->Viewer->Visible) << tag;
        EXPECT_EQ(g->Viewer->Image->Width(), 800) << tag;
        EXPECT_NE(dynamic_cast<TStgBitmap*>(g->Viewer->Image), nullptr) << tag;
        g->RightClick(nullptr);
    }
}

// Whether an opened event shows a screenshot is one value for the page, set by the last event
// thumbnail drawn: a thumbnail from the archive clears it, one from a screenshot sets it, and a
// missing screenshot of the event opened shows nothing.
TEST_F(Gallery, TheLastEventThumbnailDrawnDecidesWhetherTheScreenshotIsShown) {
    struct Case {
        const char* first;
        const char* second;
        bool firstShot;
        uint8_t byte;
        int width; // of the picture the viewer shows for the first event; 0: none
    } cases[] = {{"ev01", "ev02", true, 1, 400},
                 {"ev01", "ev02", false, 1, 0},
                 {"ev02", "ev01", true, 0, 0}};
    for (const Case& c : cases) {
        std::filesystem::remove(Path("Save/SSSev01.jpg"));
        WriteShot(Path("Save/SSSev02.jpg"), 320);
        if (c.firstShot) WriteShot(Path(std::string("Save/SSS") + c.first + ".jpg"), 400);
        EventTable[0] = {c.first, "b.txt", "c.txt", "A", "one"};
        EventTable[1] = {c.second, "b.txt", "c.txt", "B", "two"};
        EventSeenFlags[0] = EventSeenFlags[1] = EventSeenFlags[2] = 1;
        TGalleryMode* g = Open();
        g->TabClick(2);
        EXPECT_EQ(g->LastThumbnailFromScreenshot, c.byte) << c.first;
        g->ThumbnailClick(6);
        EXPECT_EQ(g->State, 5);
        EXPECT_EQ(g->Viewer->Visible != 0, c.width != 0) << c.first << c.firstShot;
        if (c.width) {
            EXPECT_EQ(g->Viewer->Image->Width(), c.width) << c.first;
        }
        g->Free();
        Frame();
    }
}

// The event's whole screenshot shrunk into its thumbnail is the picture's box-filtered mean,
// not bands and noise.
TEST_F(Gallery, AScreenshotThumbnailIsThePictureShrunkByAveraging) {
    const auto bytes = WriteShot(Path("Save/SSSev02.jpg"), Photo(800, 600));
    TABitmap shot;
    std::string error;
    ASSERT_TRUE(DecodeIntoBitmap(platform::PictureKind::Jpeg, bytes, shot, error)) << error;
    EventSeenFlags[1] = 1;
    TGalleryMode* g = Open();
    g->TabClick(2);
    ASSERT_EQ(g->LastThumbnailFromScreenshot, 1);
    EXPECT_EQ(LargestDifference(*g->Thumbnails[1]->Image, BoxShrunk(shot, 4), 6, 6), 0);
}

TEST_F(Gallery, AKeyWithBlanksAndDotsShowsItsScreenshot) {
    WriteShot(Path("Save/SSSev 0.2.jpg"), 320);
    EventTable[1][0] = "ev 0.2";
    EventSeenFlags[1] = 1;
    TGalleryMode* g = Open();
    g->TabClick(2);
    EXPECT_EQ(g->LastThumbnailFromScreenshot, 1);
    g->ThumbnailClick(7);
    ASSERT_TRUE(g->Viewer->Visible);
    EXPECT_EQ(g->Viewer->Image->Width(), 320);
}

} // namespace
