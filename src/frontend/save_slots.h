#pragma once
// The saves the save/load screen lists: one entry per save file found, newest first, with the
// arithmetic of its two-column grid and scroll thumb.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TSaveSlots {
    // Four parallel lists, one entry per save: "title,saved at", the stored file name, the
    // file's modification time as "YYYY/MM/DD hh:mm:ss", the version key.
    std::vector<std::string> Titles, FileNames, FileDates, Keys;

    int32_t Count() const { return static_cast<int32_t>(FileNames.size()); }
    // Lists every save numbered 0..999 that exists, then orders them newest first; `between`
    // runs after each save read. The temporaries of saves stopped on their way are removed.
    void Scan(const std::function<void()>& between = {});
    // The newest-first order by the file dates (a date text compares as its time).
    void SortNewestFirst();
    void Add(std::string title, std::string fileName, std::string fileDate, std::string key);
    void Remove(int32_t index);
    // Deletes the entry's save and thumbnail and removes it from the lists.
    void Delete(int32_t index);
};

// The number a new save takes: the lowest without a file; -1 when all 1000 are used.
int32_t FreeSaveNumber();
// The modification time of an existing stored file as date-time text; empty when unknown.
std::string FileDateText(const std::string& storedName);

// The grid shows two entries a row, four rows; the thumb runs between top and bottom.
inline constexpr int32_t kSlotPanels = 8;
int32_t SlotRows(int32_t entries);
// Where the thumb stands for a top index (only with more than 8 entries).
int32_t ThumbYFor(int32_t topIndex, int32_t entries, int32_t top, int32_t bottom);
// The top index a thumb position stands for while dragging.
int32_t TopIndexForThumb(int32_t thumbY, int32_t entries, int32_t top, int32_t bottom);
