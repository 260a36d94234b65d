/*
 * Checks the list of saves on disk and the arithmetic of the slot grid without opening a screen.
 * MakeSave puts files with chosen times into a temporary folder, Scan reads them into parallel
 * lists, and Delete changes folder and lists together. FreeSaveNumber works from the folder, so it
 * sees each file as soon as it is written or removed. The grid functions depend on their arguments
 * alone.
 */
#include "frontend/save_file.h"
#include "frontend/save_slots.h"
#include "support/temp_game_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace {

class SaveSlotFiles : public TempGameFolder {
  protected:
    // A save of the given number whose file was last written `minutes` after a fixed moment.
    void MakeSave(int32_t number, int minutes, const std::string& title = "t") {
        TSaveHeaderRec h;
        h.Title.Set(title);
        h.SavedAt.Set("s");
        for (int i = 0; i < 3; ++i)
            h.Version[i] = SaveFormatVersion[static_cast<std::size_t>(i)];
        std::string bytes(sizeof h, '\0');
        std::memcpy(bytes.data(), &h, sizeof h);
        const std::string rel =
            "Save/Tolvek" + std::string(number < 10 ? "00" : "0") + std::to_string(number) + ".sav";
        Write(rel, bytes);
        Write(rel.substr(0, rel.size() - 4) + ".jpg", "jpg");
        // Set after the writes, since writing the file would change its time again.
        const auto base = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
        std::filesystem::last_write_time(root_ / rel, base + std::chrono::minutes(minutes));
    }
};

TEST_F(SaveSlotFiles, NewSavesFillTheLowestFreeNumber) {
    std::filesystem::create_directories(root_ / "Save");
    EXPECT_EQ(FreeSaveNumber(), 0);
    MakeSave(0, 1);
    MakeSave(1, 2);
    MakeSave(3, 3);
    // Numbers 0, 1 and 3 are taken, so the gap at 2 comes before 4.
    EXPECT_EQ(FreeSaveNumber(), 2);
    MakeSave(2, 4);
    EXPECT_EQ(FreeSaveNumber(), 4);
}

TEST_F(SaveSlotFiles, ListedNewestFirstByFileTimeNotByNumber) {
    MakeSave(0, 30, "a");
    MakeSave(1, 10, "b");
    MakeSave(2, 20, "c");
    TSaveSlots slots;
    slots.Scan();
    ASSERT_EQ(slots.Count(), 3);
    EXPECT_EQ(slots.FileNames,
              (std::vector<std::string>{"Save\\Tolvek000.sav", "Save\\Tolvek002.sav",
                                        "Save\\Tolvek001.sav"}));
    // The listed title is the header's title and its save time joined by a comma.
    EXPECT_EQ(slots.Titles[0], "a,s");
    EXPECT_EQ(slots.Keys[1], "030100");
    EXPECT_LT(slots.FileDates[1], slots.FileDates[0]);
}

TEST_F(SaveSlotFiles, DeleteRemovesBothFilesAndKeepsTheOthersInOrder) {
    MakeSave(0, 30);
    MakeSave(1, 20);
    MakeSave(2, 10);
    TSaveSlots slots;
    slots.Scan();
    slots.Delete(1);
    EXPECT_FALSE(std::filesystem::exists(root_ / "Save/Tolvek001.sav"));
    EXPECT_FALSE(std::filesystem::exists(root_ / "Save/Tolvek001.jpg"));
    EXPECT_EQ(slots.FileNames,
              (std::vector<std::string>{"Save\\Tolvek000.sav", "Save\\Tolvek002.sav"}));
    // The lists share one index, so Delete must shorten each of them or later entries would be
    // paired with the wrong file.
    EXPECT_EQ(slots.Keys.size(), 2u);
    EXPECT_EQ(FreeSaveNumber(), 1);
}

TEST(SaveSlotGrid, ThumbAndDragArithmetic) {
    // 9 entries: 5 rows, the thumb covers rows 0..3 at the top of the grid.
    EXPECT_EQ(SlotRows(9), 5);
    // The top row runs from 0 to rows - 2, here 0 to 3, over 300 pixels of travel. Top index 2 is
    // row 1, so the thumb stands at 100 + 300 / 3 = 200.
    EXPECT_EQ(ThumbYFor(0, 9, 100, 400), 100);
    EXPECT_EQ(ThumbYFor(2, 9, 100, 400), 200);
    EXPECT_EQ(ThumbYFor(6, 9, 100, 400), 400);
    EXPECT_EQ(ThumbYFor(4, 8, 100, 400), 100); // no scrolling with 8 or fewer
    EXPECT_EQ(TopIndexForThumb(100, 9, 100, 400), 0);
    EXPECT_EQ(TopIndexForThumb(299, 9, 100, 400), 2); // Trunc(3 * 0.663) rows
    EXPECT_EQ(TopIndexForThumb(300, 9, 100, 400), 4);
    EXPECT_EQ(TopIndexForThumb(400, 9, 100, 400), 6); // the last two rows at the top
    // With equal limits the thumb has no travel, and the result must be 0 rather than a division
    // by zero.
    EXPECT_EQ(TopIndexForThumb(250, 9, 100, 100), 0);
}

} // namespace
