/*
 * Drives the save/load screen through its own handlers, without a visible window, and checks what
 * it leaves behind. MakeSave writes files into the test's private folder, and this comes before
 * the screen opens, because the list is read while the screen builds in its first frame. The tests
 * then call SlotClick, Execute, DeleteClick and the like directly, and read the outcome from
 * Root().Result, IsRestoring, LoadFileName and the last sound. After a close, one more Frame runs
 * before the root is checked to be the current mode again.
 */
#include "engine/mode_results.h"
#include "frontend/save_file.h"
#include "platform/event_loop.h"
#include "save_screen_fixture.h"
#include "support/small_world.h"
#include "world/slg_world.h"
#include "world/table_sources.h"

#include <chrono>
#include <cstring>
#include <fstream>

using namespace small_world;

namespace {

class SaveLoadScreen : public SaveScreenTest {
  protected:
    // A save of the sample game's first Prepare phase as the tables build it.
    static std::vector<uint8_t> SampleSave(const TSaveHeaderRec& h) {
        TSLGWorld world;
        int32_t serial = 0;
        // An ASSERT macro returns without a value, so it cannot be used in a function that returns
        // one. A failed load is therefore recorded, and the build still goes on.
        EXPECT_FALSE(world.LoadTables(LoadTableSources(), serial));
        world.BuildWorld();
        world.PlaceButai(true);
        // These values live outside the local world and stay set after the call, so a test that
        // needs other progress must set it after its last whole MakeSave.
        GameProgress.PlayerCamp() = 3;
        GameProgress.EventCode() = event_code::kPrepare;
        GameProgress.Turn() = 1;
        GameState.ScriptPC = 1;
        return BuildSaveBytes(world, h);
    }
    // A save numbered n, its file written `minutes` after a fixed moment, with a version; a
    // damaged one is its header alone.
    void MakeSave(int32_t n, int minutes, int32_t minor = SaveFormatVersion[1], bool whole = true) {
        TSaveHeaderRec h;
        h.Title.Set("Camp" + std::to_string(n) + ",x,date,phase");
        // The same text goes into each save, so the order of the list cannot come from it; only
        // the file time set below tells the saves apart.
        h.SavedAt.Set("2026/01/01 00:00:00");
        h.Version[0] = SaveFormatVersion[0];
        h.Version[1] = minor;
        // The number is padded to three digits, which holds for 0 to 99: 4 gives Tolvek004.sav and
        // 10 gives Tolvek010.sav.
        const auto path =
            Path("Save/Tolvek" + std::string(n < 10 ? "00" : "0") + std::to_string(n) + ".sav");
        std::vector<uint8_t> bytes(sizeof h);
        std::memcpy(bytes.data(), &h, sizeof h);
        if (whole) bytes = SampleSave(h);
        // The stream is a temporary, so the file is closed at the end of this statement. The time
        // must be set after that, or the final write would replace it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // The base is taken anew on each call and moves with the clock, so two saves keep their
        // order only while their minutes differ by more than the time between the calls.
        const auto base = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
        std::filesystem::last_write_time(path, base + std::chrono::minutes(minutes));
    }
    static std::tm FixedTime() {
        // Years count from 1900 and months from 0, so this is 2026/01/01 00:00:00. The day counts
        // from 1 and has to be set, as zero would mean the last day of the month before.
        std::tm tm{};
        tm.tm_year = 126;
        tm.tm_mday = 1;
        return tm;
    }
};

TEST_F(SaveLoadScreen, WithNoSaveEveryPanelIsDisabledAndExecuteCloses) {
    TSaveLoadMode* screen = Open(false);
    ASSERT_EQ(form->CurrentMode, screen);
    EXPECT_EQ(screen->ModeName, "SaveLoadMode");
    // Every picture of the screen is in the sample data.
    for (const TModeSprite* s :
         {screen->Dialog, screen->Background, screen->Track, screen->Question, screen->Notice})
        EXPECT_GT(s->Image ? s->Image->Width() : 0, 0);
    for (const TButtonSprite* b : {screen->SaveButton, screen->DeleteButton, screen->OkButton,
                                   screen->UpButton, screen->DownButton, screen->Thumb,
                                   screen->YesButton, screen->NoButton, screen->NoticeOkButton})
        EXPECT_NE(b->DisabledImage, nullptr);
    EXPECT_EQ(screen->Panels[0]->Image->Width(), 285);
    // Down button Y less up button Y, the up button's height (14) and the thumb's (24).
    EXPECT_EQ(screen->ThumbBottom - screen->ThumbTop, 422 - 36 - 14 - 24);
    for (TButtonSprite* panel : screen->Panels)
        EXPECT_FALSE(panel->Enabled);
    // With nothing to load, Execute closes the screen instead of showing the notice.
    screen->Execute();
    EXPECT_EQ(Root().Result, ResultClosed);
    EXPECT_EQ(LastSE(), 110);
    Frame();
    EXPECT_EQ(form->CurrentMode, &Root());
}

TEST_F(SaveLoadScreen, ASecondClickOnTheSelectedPanelLoadsIt) {
    MakeSave(0, 10);
    MakeSave(4, 20); // newer: listed first
    TSaveLoadMode* screen = Open(false);
    ASSERT_EQ(screen->Slots.Count(), 2);
    EXPECT_TRUE(screen->Panels[1]->Enabled);
    EXPECT_FALSE(screen->Panels[2]->Enabled);
    // Panel 1 holds save 000, since the newer 004 takes panel 0. The first click only selects, and
    // the root's result stays at -1.
    screen->SlotClick(1);
    EXPECT_EQ(screen->Selected, 1);
    EXPECT_EQ(LastSE(), 904);
    EXPECT_EQ(Root().Result, -1);
    screen->SlotClick(1);
    EXPECT_EQ(Root().Result, ResultLoadChosen);
    // The value is the entry's index plus one: entry 1 gives 2. Zero is thus left to mean that no
    // load was chosen.
    EXPECT_EQ(IsRestoring, 2);
    EXPECT_EQ(LoadFileName, "Save\\Tolvek000.sav");
}

TEST_F(SaveLoadScreen, ASlotsTextKeepsClearOfTheThumbnailAndTheBorder) {
    MakeSave(0, 10);
    TSaveLoadMode* screen = Open(false);
    ASSERT_EQ(screen->Slots.Count(), 1);
    // Panel 0 holds the one save and panel 1 is empty, so a pixel that differs between the two was
    // drawn for the entry.
    const TABitmap& drawn = *screen->Panels[0]->NormalImage;
    const TABitmap& blank = *screen->Panels[1]->NormalImage;
    // The save time "2026/01/01 00:00:00" is the widest line; the thumbnail (none here) ends at
    // x 133.
    for (int32_t y = 0; y < drawn.Height(); ++y) {
        for (int32_t x = 133; x < 137; ++x)
            ASSERT_EQ(drawn.GetColor(x, y), blank.GetColor(x, y)) << x << "," << y;
        // The last four columns belong to the border; in a panel 285 wide these are x 281 to 284.
        for (int32_t x = drawn.Width() - 4; x < drawn.Width(); ++x)
            ASSERT_EQ(drawn.GetColor(x, y), blank.GetColor(x, y)) << x << "," << y;
    }
    // Counts the differing pixels in the band where the save time is drawn. Without this check, a
    // panel with no text at all would pass the comparisons above.
    int timeInk = 0;
    for (int32_t y = 84; y < 100; ++y)
        for (int32_t x = 139; x < drawn.Width() - 4; ++x)
            if (drawn.GetColor(x, y) != blank.GetColor(x, y)) ++timeInk;
    EXPECT_GT(timeInk, 100);
}

TEST_F(SaveLoadScreen, TheButtonsShowTheirHoverPictureOnlyWhileThePointerIsOnThem) {
    MakeSave(0, 10);
    TSaveLoadMode* screen = Open(false);
    for (TButtonSprite* b : {screen->DeleteButton, screen->OkButton}) {
        b->MouseEnter();
        EXPECT_EQ(b->Image, b->HoverImage);
        // A whole press and release takes place between entering and leaving, so a click must not
        // leave the button stuck on another picture. The point lies two pixels inside the button's
        // corner.
        b->MouseDown(nullptr, TMouseButton::Left, 0, b->X + 2, b->Y + 2);
        b->MouseUp(nullptr, TMouseButton::Left, 0, b->X + 2, b->Y + 2);
        b->MouseLeave();
        EXPECT_EQ(b->Image, b->NormalImage);
    }
}

TEST_F(SaveLoadScreen, AnOldVersionOrADamagedSaveShowsTheNoticeAndLoadsNothing) {
    MakeSave(0, 10, 0);
    MakeSave(1, 20, SaveFormatVersion[1], false); // the current key, but cut after its header
    TSaveLoadMode* screen = Open(false);
    // Panel 0 is the damaged save 1, which is newer, and panel 1 is the old version. Both must end
    // in the same notice, and closing it must make the screen usable for the second pass.
    for (int32_t panel : {0, 1}) {
        screen->SlotClick(panel);
        screen->Execute();
        EXPECT_EQ(LastSE(), 110);
        EXPECT_TRUE(screen->Notice->Visible);
        EXPECT_FALSE(screen->OkButton->Enabled);
        EXPECT_FALSE(screen->Panels[0]->Enabled);
        EXPECT_EQ(IsRestoring, 0);
        EXPECT_EQ(Root().Result, -1);
        // State 2 is the screen waiting for input; it is 1 while the saves are read and 99 once
        // the screen is closing.
        EXPECT_EQ(screen->State, 2);
        screen->CloseNotice();
        EXPECT_FALSE(screen->Notice->Visible);
        EXPECT_TRUE(screen->OkButton->Enabled);
        EXPECT_TRUE(screen->Panels[0]->Enabled);
    }
}

TEST_F(SaveLoadScreen, DeleteAsksThenRemovesTheEntryAndClearsTheSelection) {
    MakeSave(0, 30);
    MakeSave(1, 20);
    MakeSave(2, 10);
    // MakeSave writes no picture, so one is added by hand to show that deleting removes it along
    // with the save.
    std::ofstream(Path("Save/Tolvek001.jpg")) << "x";
    TSaveLoadMode* screen = Open(false);
    screen->DeleteClick(); // nothing selected
    EXPECT_EQ(LastSE(), 110);
    EXPECT_FALSE(screen->Question->Visible);
    screen->SlotClick(1);
    screen->DeleteClick();
    EXPECT_TRUE(screen->Question->Visible);
    // Answering no keeps the selection as well as the files: the next DeleteClick asks about the
    // same entry without another SlotClick.
    screen->AnswerDelete(false);
    EXPECT_EQ(screen->Slots.Count(), 3);
    screen->DeleteClick();
    screen->AnswerDelete(true);
    EXPECT_FALSE(std::filesystem::exists(Path("Save/Tolvek001.sav")));
    EXPECT_FALSE(std::filesystem::exists(Path("Save/Tolvek001.jpg")));
    EXPECT_EQ(screen->Slots.FileNames,
              (std::vector<std::string>{"Save\\Tolvek000.sav", "Save\\Tolvek002.sav"}));
    EXPECT_EQ(screen->Selected, -1);
    EXPECT_FALSE(screen->Panels[2]->Enabled);
    EXPECT_EQ(screen->State, 2);
}

TEST_F(SaveLoadScreen, SavingTakesTheLowestFreeNumberOrKeepsTheSelectedOne) {
    auto world = Build();
    GameProgress = {};
    GameProgress.PlayerCamp() = A;
    MakeSave(0, 10);
    MakeSave(2, 20);
    TSaveLoadMode* screen = Open(true);
    // The world to save and the clock are handed over after opening and before SaveClick, which
    // needs both to write the file.
    screen->Game = world.get();
    screen->LocalTime = FixedTime;
    EXPECT_TRUE(screen->SaveButton->Visible);
    EXPECT_FALSE(screen->DeleteButton->Visible);
    // Nothing is selected and numbers 0 and 2 are taken, so the save goes to number 1.
    screen->SaveClick();
    EXPECT_EQ(Root().Result, ResultClosed);
    EXPECT_EQ(ReadSaveHeader(SaveFileName(1))->SavedAt.Get(), "2026/01/01 00:00:00");
    Frame();

    screen = Open(true);
    screen->Game = world.get();
    screen->LocalTime = FixedTime;
    // The save just written is the newest and stands at index 0, so index 1 is Tolvek002.sav. With
    // 0, 1 and 2 all taken, a new number would be 3, which is why the absence of 003 proves the
    // overwrite.
    const std::string second = screen->Slots.FileNames[1];
    screen->SlotClick(1);
    screen->Execute();
    EXPECT_EQ(Root().Result, ResultClosed);
    EXPECT_EQ(VersionKey(ReadSaveHeader(second)->Version), "030100");
    EXPECT_FALSE(std::filesystem::exists(Path("Save/Tolvek003.sav")));
}

TEST_F(SaveLoadScreen, ScrollingAndAThumbDragReleasedAnywhereRefreshThePanels) {
    for (int32_t n = 0; n < 11; ++n)
        MakeSave(n, 100 - n); // number order is newest first
    TSaveLoadMode* screen = Open(false);
    screen->ScrollUp();
    EXPECT_EQ(screen->TopIndex, 0);
    // Each step moves one row of two entries and needs an entry at TopIndex + 8, the first one
    // below the eight panels: 0 to 2 needs entry 8, and 2 to 4 needs entry 10.
    screen->ScrollDown();
    screen->ScrollDown();
    EXPECT_EQ(screen->TopIndex, 4);
    EXPECT_EQ(LastSE(), 114);
    screen->ScrollDown(); // no entry at 12
    EXPECT_EQ(screen->TopIndex, 4);
    EXPECT_FALSE(screen->Panels[7]->Enabled); // entry 11 does not exist
    screen->ScrollUp();
    screen->ScrollUp();
    EXPECT_EQ(screen->TopIndex, 0);

    screen->SlotClick(0);
    screen->ThumbDown(0);
    screen->MouseMove(nullptr, 0, 0, 10000); // held to the bottom limit
    EXPECT_EQ(screen->Thumb->Y, screen->ThumbBottom);
    EXPECT_EQ(screen->TopIndex, 8); // (6 rows - 2) * 2: further than the down button goes
    // The release comes far below the thumb and must still end the drag, drop the selection and
    // refresh the panels. With the top at 8, panels 0 to 2 show entries 8 to 10.
    screen->MouseUp(nullptr, TMouseButton::Left, 0, 0, 10000);
    EXPECT_EQ(screen->Selected, -1);
    EXPECT_TRUE(screen->Panels[2]->Enabled);
    EXPECT_FALSE(screen->Panels[3]->Enabled);
    screen->SlotClick(2);
    screen->Execute();
    EXPECT_EQ(LoadFileName, "Save\\Tolvek010.sav");
    EXPECT_EQ(IsRestoring, 11);
}

// Reading the saves takes a while: the window's messages are handled between them, and a right
// click handled then closes the screen as at any other time.
TEST_F(SaveLoadScreen, ReadingTheSavesHandlesTheWindowsMessagesMeanwhile) {
    MakeSave(0, 30, SaveFormatVersion[1], false);
    MakeSave(1, 20, SaveFormatVersion[1], false);
    struct Handler : platform::LoopHandler {
        TMode* screen = nullptr;
        std::vector<int32_t> states; // the screen's state at each posted message
        bool rightClick = false;
        void HandlePosted(const platform::PostedMessage&) override {
            states.push_back(screen->State);
            if (rightClick) screen->RightClick(nullptr);
        }
    } handler;
    // The loop refers to the handler, so the handler is declared first and outlives it.
    platform::EventLoop loop(window, handler);
    for (bool rightClick : {false, true}) {
        handler.states.clear();
        handler.rightClick = rightClick;
        // The message is posted before the screen exists and waits until the screen handles
        // messages between two saves, hence exactly one recorded state of 1.
        loop.Post(0x40A);
        // Open is not used here, because the handler must know the screen before the frame that
        // reads the saves.
        auto* screen = new TSaveLoadMode(&Root(), false);
        handler.screen = screen;
        // The second pass would otherwise start with the ResultClosed left by the first.
        Root().Result = -1;
        Frame();
        EXPECT_EQ(handler.states, std::vector<int32_t>{1}) << rightClick;
        EXPECT_EQ(screen->State, rightClick ? 99 : 2);
        // Closing in the middle of the reading does not cut it short: both saves are still listed.
        EXPECT_EQ(screen->Slots.Count(), 2);
        if (!rightClick) screen->RightClick(nullptr);
        EXPECT_EQ(Root().Result, ResultClosed);
        Frame();
        EXPECT_EQ(form->CurrentMode, &Root());
    }
}

TEST_F(SaveLoadScreen, ARightClickCloses) {
    TSaveLoadMode* screen = Open(false);
    screen->RightClick(nullptr);
    EXPECT_EQ(Root().Result, ResultClosed);
    Frame();
    EXPECT_EQ(form->CurrentMode, &Root());
}

} // namespace
