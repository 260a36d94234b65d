#pragma once
// The game folder a consumer target plays in: the sample game's archives linked, with "text"
// and "Save" folders of its own, so an input may be written as a loose file that the game reads
// before the archives. scripts/fuzz names the generated sample game in TOLVEK_FUZZ_GAME; without
// it (or without the data) the game plays with its files missing.
#include "platform/file_resolver.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

class FuzzGameFolder {
  public:
    explicit FuzzGameFolder(const std::string& tag) {
        namespace fs = std::filesystem;
        folder_ =
            fs::temp_directory_path() / ("tolvek-fuzz-" + tag + "-" + std::to_string(::getpid()));
        std::error_code ec;
        fs::remove_all(folder_, ec);
        fs::create_directories(folder_ / "text");
        fs::create_directories(folder_ / "Save");
        const char* data = std::getenv("TOLVEK_FUZZ_GAME");
        if (data && fs::is_directory(data, ec))
            for (const auto& entry : fs::directory_iterator(data)) {
                const std::string name = entry.path().filename().string();
                if (name == "text") {
                    for (const auto& file : fs::directory_iterator(entry.path()))
                        fs::create_symlink(file.path(), folder_ / "text" / file.path().filename());
                } else if (name != "Save") {
                    fs::create_symlink(entry.path(), folder_ / name);
                }
            }
        platform::SetGameRoot(folder_);
    }
    ~FuzzGameFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    FuzzGameFolder(const FuzzGameFolder&) = delete;
    FuzzGameFolder& operator=(const FuzzGameFolder&) = delete;

    const std::filesystem::path& Path() const { return folder_; }

  private:
    std::filesystem::path folder_;
};
