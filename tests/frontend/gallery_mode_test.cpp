#include "engine/gallery_list.h"
#include "engine/mode_results.h"
#include "frontend/gallery_mode.h"
#include "save_screen_fixture.h"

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
    Settings.SkipRead() = 1;
    TGalleryMode* g = Open();
    EXPECT_EQ(SkipReadSuppressed, 1);
    EXPECT_EQ(Settings.SkipRead(), 1);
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
    EXPECT_EQ(SkipReadSuppressed, 0);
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

TEST(GalleryKeys, OnlyPlainNamesBecomeFileNames) {
    for (const char* ok : {"ev01", "A_b-9"})
        EXPECT_TRUE(IsSafeGalleryKey(ok)) << ok;
    for (const char* bad : {"", "..", "a/b", "a\\b", "c:", "a b", "\x01", "\x83"})
        EXPECT_FALSE(IsSafeGalleryKey(bad)) << bad;
    EXPECT_FALSE(IsSafeGalleryKey(std::string(33, 'a')));
    EXPECT_TRUE(IsSafeGalleryKey("\x83\x5C")); // a double-byte character whose trail is "\"
}

} // namespace
