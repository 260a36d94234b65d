#pragma once
// Where the sound front-end finds its files: a loose file in the folder "sound\" first, then
// the entry of the sound archive.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TStorage;

class TSoundSource {
  public:
    virtual ~TSoundSource() = default;
    // The whole file of that name, or nullopt when it is found nowhere.
    virtual std::optional<std::vector<uint8_t>> LoadSound(const std::string& fileName) = 0;
};

// The game's sound loader: the loose folder, then the archive. The archive is named by the
// variable that holds it (&SoundArchive), so one opened after start-up is found too.
class TStgSoundSource : public TSoundSource {
  public:
    explicit TStgSoundSource(TStorage* const* archive, std::string folder = "sound\\")
        : archive_(archive), folder_(std::move(folder)) {}
    std::optional<std::vector<uint8_t>> LoadSound(const std::string& fileName) override;

  private:
    TStorage* const* archive_;
    std::string folder_;
};
