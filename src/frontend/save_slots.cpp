/*
 * Keeps a list of the saves found on disk and converts between list positions and a two-column
 * grid with its scroll thumb. A scan probes every save number, reads the header of each file
 * found, adds one entry to all four lists and finally sorts by date text. Adding, swapping and
 * erasing touch the four lists together, because an index must mean the same save in each.
 * Deleting handles the files first and the lists second.
 */
#include "frontend/save_slots.h"

#include "frontend/save_file.h"
#include "platform/arith.h"
#include "platform/file_resolver.h"
#include "platform/log.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <utility>

void TSaveSlots::Add(std::string title, std::string fileName, std::string fileDate,
                     std::string key) {
    Titles.push_back(std::move(title));
    FileNames.push_back(std::move(fileName));
    FileDates.push_back(std::move(fileDate));
    Keys.push_back(std::move(key));
}

void TSaveSlots::Scan(const std::function<void()>& between) {
    Titles.clear();
    FileNames.clear();
    FileDates.clear();
    Keys.clear();
    RemoveLeftoverSaveFiles();
    for (int32_t n = 0; n < kSaveNumbers; ++n) {
        const std::string name = SaveFileName(n);
        if (!platform::StoredFileExists(name)) continue;
        const auto header = ReadSaveHeader(name);
        // A file too short for a header still shows (and can be deleted), under no key.
        const TSaveHeaderRec h = header.value_or(TSaveHeaderRec{});
        Add(h.Title.Get() + "," + h.SavedAt.Get(), name, FileDateText(name),
            header ? VersionKey(h.Version) : std::string());
        if (between) between();
    }
    SortNewestFirst();
}

// An exchange sort on the date text alone. An unknown date is empty text, compares below any other
// and so ends up last; entries with equal dates are not ordered further.
void TSaveSlots::SortNewestFirst() {
    const int32_t n = Count();
    for (int32_t i = 0; i + 1 < n; ++i)
        for (int32_t j = i; j < n; ++j)
            if (FileDates[static_cast<std::size_t>(i)] < FileDates[static_cast<std::size_t>(j)]) {
                std::swap(Titles[static_cast<std::size_t>(i)], Titles[static_cast<std::size_t>(j)]);
                std::swap(FileNames[static_cast<std::size_t>(i)],
                          FileNames[static_cast<std::size_t>(j)]);
                std::swap(FileDates[static_cast<std::size_t>(i)],
                          FileDates[static_cast<std::size_t>(j)]);
                std::swap(Keys[static_cast<std::size_t>(i)], Keys[static_cast<std::size_t>(j)]);
            }
}

void TSaveSlots::Remove(int32_t index) {
    if (index < 0 || index >= Count()) return;
    const auto at = static_cast<std::ptrdiff_t>(index);
    Titles.erase(Titles.begin() + at);
    FileNames.erase(FileNames.begin() + at);
    FileDates.erase(FileDates.begin() + at);
    Keys.erase(Keys.begin() + at);
}

void TSaveSlots::Delete(int32_t index) {
    if (index < 0 || index >= Count()) return;
    const std::string& name = FileNames[static_cast<std::size_t>(index)];
    for (const std::string& stored : {name, ThumbnailNameOf(name)})
        if (const auto path = platform::ResolveExisting(stored)) {
            // With an error code the removal does not throw, and a file already gone returns false
            // without an error, so only real failures are logged.
            std::error_code ec;
            if (!std::filesystem::remove(*path, ec) && ec)
                platform::Log("Err:cannot delete " + stored);
        }
    // This comes last because name refers into FileNames and erasing the entry would leave it
    // dangling.
    Remove(index);
}

int32_t FreeSaveNumber() {
    // Asks the files, not the lists, so the answer holds even before a scan.
    for (int32_t n = 0; n < kSaveNumbers; ++n)
        if (!platform::StoredFileExists(SaveFileName(n))) return n;
    return -1;
}

std::string FileDateText(const std::string& storedName) {
    const auto path = platform::ResolveExisting(storedName);
    if (!path) return {};
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(*path, ec);
    if (ec) return {};
    const auto system = std::chrono::file_clock::to_sys(written);
    // The cast is needed because the file clock may count in a different unit from the one
    // to_time_t takes.
    const std::time_t t = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
    std::tm local{};
    localtime_r(&t, &local);
    return DateTimeText(local);
}

// Rounds up, so an odd last entry gets its own row: 9 entries give 5 rows.
int32_t SlotRows(int32_t entries) {
    return (entries + 1) / 2;
}

// With 12 entries (6 rows, span 4), a track from 100 to 300 and top index 4, the row is 2 and the
// thumb stands at 100 + 2 * 200 / 4 = 200.
int32_t ThumbYFor(int32_t topIndex, int32_t entries, int32_t top, int32_t bottom) {
    const int32_t span = SlotRows(entries) - 2;
    if (entries <= kSlotPanels || span <= 0) return top;
    return top + platform::Trunc(static_cast<long double>(topIndex / 2) * (bottom - top) / span);
}

// The inverse of ThumbYFor: 200 on that track is half way, half of span 4 is row 2, and doubling
// gives index 4. Doubling after the truncation keeps the index even, so a row starts with its left
// entry.
int32_t TopIndexForThumb(int32_t thumbY, int32_t entries, int32_t top, int32_t bottom) {
    if (bottom <= top) return 0;
    const long double f = static_cast<long double>(thumbY - top) / (bottom - top);
    return platform::Trunc((SlotRows(entries) - 2) * f) * 2;
}
