/*
 * Builds a temporary game folder out of symbolic links to the sample's entries and removes it on
 * destruction; OwnFolder swaps a linked folder for a real one with linked files.
 */
#include "support/sample_game_folder.h"

#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

SampleGameFolder::SampleGameFolder(const std::string& tag, Saves saves) {
    static int serial = 0;
    // Process id and counter keep folders apart between and within test programs.
    folder_ = fs::temp_directory_path() /
              ("tolvek-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    for (const auto& entry : fs::directory_iterator(SampleGameData())) {
        const fs::path target = folder_ / entry.path().filename();
        if (entry.path().filename() != "Save")
            fs::create_symlink(entry.path(), target);
        else if (saves == Saves::Copied)
            fs::copy(entry.path(), target, fs::copy_options::recursive);
    }
    fs::create_directories(folder_ / "Save");
}

SampleGameFolder::~SampleGameFolder() {
    std::error_code ignored;
    // Removes the links, not their targets; the error code keeps the destructor from throwing.
    fs::remove_all(folder_, ignored);
}

fs::path OwnFolder(const fs::path& game, const char* name) {
    // The target must be read before the link is removed.
    const fs::path linked = game / name, sample = fs::read_symlink(linked);
    fs::remove(linked);
    fs::create_directories(linked);
    for (const auto& file : fs::directory_iterator(sample))
        fs::create_symlink(file.path(), linked / file.path().filename());
    return linked;
}

fs::path SampleGameData() {
    return GAME_DATA_DIR;
}
