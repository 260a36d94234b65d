/*
 * Checks at start-up that a short list of required files can be found, and stops the start if not.
 * MissingGameData looks for each one as a loose file, then in up to two archives, and
 * CheckGameData turns the names it returns into a log line and a StartupStop. The archives must be
 * opened before the check, or files held only in them are reported missing.
 */
#include "engine/game_data_check.h"

#include "engine/archives.h"
#include "platform/cp932.h"
#include "platform/file_resolver.h"
#include "platform/log.h"

using platform::operator""_sj;

namespace {

// Holds the addresses of the archive variables, not their values, so the static table sees
// whatever archives are open when the check runs.
struct Needed {
    const char* folder;
    const char* name;
    // Where the loaders look after the loose file, in their order.
    TStorage* const* archive;
    TStorage* const* secondArchive;
};

// The title's pictures, the opening, the main scenario and the five world tables. Pictures come
// from Graph2 or Graph, as the picture loader takes them.
const Needed kNeeded[] = {
    {"graph\\", "title.jpg", &Graph2Archive, &GraphArchive},
    {"graph\\", "ttlbtn.png", &Graph2Archive, &GraphArchive},
    {"text\\", "opening.txt", &TextArchive, nullptr},
    {"text\\", "mainscr.txt", &TextArchive, nullptr},
    {"text\\", "mainsrf.txt", &TextArchive, nullptr},
    {"text\\", "AreaData.csv", &TextArchive, nullptr},
    {"text\\", "CampData.csv", &TextArchive, nullptr},
    {"text\\", "InstData.csv", &TextArchive, nullptr},
    {"text\\", "ArmsData.csv", &TextArchive, nullptr},
    {"text\\", "ButaiData.csv", &TextArchive, nullptr},
};

bool HoldsEntry(TStorage* const* archive, const char* name) {
    // Covers both a row with no second archive and an archive variable that is still null.
    return archive && *archive && (*archive)->Exists(name);
}

} // namespace

std::vector<std::string> MissingGameData() {
    std::vector<std::string> missing;
    for (const Needed& n : kNeeded) {
        const std::string loose = std::string(n.folder) + n.name;
        // The loose file is asked for with its folder, the archives by bare name; one hit is
        // enough.
        if (platform::StoredFileExists(loose) || HoldsEntry(n.archive, n.name) ||
            HoldsEntry(n.secondArchive, n.name))
            continue;
        missing.push_back(loose);
    }
    return missing;
}

void CheckGameData() {
    const std::vector<std::string> missing = MissingGameData();
    if (missing.empty()) return;
    std::string names;
    for (const std::string& name : missing)
        names += " " + name;
    platform::Log("The game data is incomplete or damaged (Graph.nsr, Graph2.nsr, Text.nsr or "
                  "the graph and text folders). Not found:" +
                  names);
    // The names in the table are plain ASCII, so they can be joined to the converted Shift-JIS
    // text as they are.
    throw StartupStop("ゲームのデータが足りないか、壊れているため、ゲームを始められません。\n"_sj +
                      "見つからないファイル:"_sj + names + "\n" +
                      "Graph.nsr、Graph2.nsr、Text.nsr と graph、text フォルダを元に戻すか、"_sj +
                      "ゲームを入れ直してください。"_sj);
}
