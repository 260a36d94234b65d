#pragma once
// A private folder over the generated sample game: every entry is linked, except "Save", which
// is the folder's own (empty, or a copy of the sample's saves), so a test may write there.
#include <filesystem>
#include <string>

class SampleGameFolder {
  public:
    enum class Saves { Empty, Copied };
    // tag names the folder in the temporary directory, for a maintainer looking there.
    explicit SampleGameFolder(const std::string& tag, Saves saves = Saves::Empty);
    ~SampleGameFolder();
    SampleGameFolder(const SampleGameFolder&) = delete;
    SampleGameFolder& operator=(const SampleGameFolder&) = delete;

    const std::filesystem::path& Path() const { return folder_; }

  private:
    std::filesystem::path folder_;
};

// The sample's folder `name` is linked into `game`; it becomes a folder of the game's own, its
// files still linked, so that a test may put a changed file into it (removing the link first).
std::filesystem::path OwnFolder(const std::filesystem::path& game, const char* name);

// The generated sample game itself, which no test writes to.
std::filesystem::path SampleGameData();
