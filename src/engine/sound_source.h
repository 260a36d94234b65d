#pragma once
// Where the sound front-end finds its files: a loose file in the folder "sound\" first, then
// the entry of the sound archive.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TSoundSource {
  public:
    virtual ~TSoundSource() = default;
    // The whole file of that name, or nullopt when it is found nowhere.
    virtual std::optional<std::vector<uint8_t>> LoadSound(const std::string& fileName) = 0;
};

// Loose files in a folder of the game ("sound\"), and then an archive lookup when one is given.
class TFolderSoundSource : public TSoundSource {
  public:
    using ArchiveLookup = std::function<std::optional<std::vector<uint8_t>>(const std::string&)>;
    explicit TFolderSoundSource(std::string folder, ArchiveLookup archive = {})
        : folder_(std::move(folder)), archive_(std::move(archive)) {}
    std::optional<std::vector<uint8_t>> LoadSound(const std::string& fileName) override;

  private:
    std::string folder_;
    ArchiveLookup archive_;
};
