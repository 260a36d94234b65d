#include "engine/game_data_check.h"

#include "engine/archives.h"
#include "platform/file_resolver.h"

#include <stdexcept>

namespace {

struct Needed {
    const char* folder;
    const char* name;
    TStorage* const* archive;
};

// The title's pictures, the opening, the main scenario and the five world tables.
const Needed kNeeded[] = {
    {"graph\\", "title.jpg", &GraphArchive},  {"graph\\", "ttlbtn.png", &GraphArchive},
    {"text\\", "opening.txt", &TextArchive},  {"text\\", "mainscr.txt", &TextArchive},
    {"text\\", "mainsrf.txt", &TextArchive},  {"text\\", "AreaData.csv", &TextArchive},
    {"text\\", "CampData.csv", &TextArchive}, {"text\\", "InstData.csv", &TextArchive},
    {"text\\", "ArmsData.csv", &TextArchive}, {"text\\", "ButaiData.csv", &TextArchive},
};

} // namespace

std::vector<std::string> MissingGameData() {
    std::vector<std::string> missing;
    for (const Needed& n : kNeeded) {
        const std::string loose = std::string(n.folder) + n.name;
        const TStorage* archive = *n.archive;
        if (platform::StoredFileExists(loose) || (archive && archive->Exists(n.name))) continue;
        missing.push_back(loose);
    }
    return missing;
}

void CheckGameData() {
    const std::vector<std::string> missing = MissingGameData();
    if (missing.empty()) return;
    std::string text = "The game data is incomplete or damaged (Graph.nsr, Text.nsr or the "
                       "graph and text folders). Not found:";
    for (const std::string& name : missing)
        text += " " + name;
    throw std::runtime_error(text);
}
