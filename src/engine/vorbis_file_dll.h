#pragma once
// The Ogg Vorbis decoder library, loaded once at start-up and used by every Ogg source.
#include "engine/ogg_decoder.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class VorbisFileLibrary;
}

// The system's decoder library, looked up through the system library path only.
inline constexpr const char* kVorbisLibraryName = "libvorbisfile.so.3";

class TVorbisFileDLL {
  public:
    // Loads the library and binds its entry points; throws std::runtime_error with the game's
    // message (CP932) when the library or one of its entry points is missing.
    TVorbisFileDLL(const std::string& fileName, bool detectCPU);
    ~TVorbisFileDLL();

    // A decoder over the bytes from `start` on, or nullptr when they are not Ogg Vorbis.
    std::unique_ptr<TOggDecoder> OpenDecoder(std::vector<uint8_t> bytes, size_t start) const;

  private:
    std::unique_ptr<platform::VorbisFileLibrary> library_;
};

// Creates the one instance when none exists yet; a second call does nothing.
void InitVorbisDLL(const std::string& fileName);
// The instance, or nullptr before InitVorbisDLL succeeded.
TVorbisFileDLL* VorbisDLL();
// The decoder factory the game's Ogg sources use: the instance's decoder.
std::unique_ptr<TOggDecoder> OpenVorbisDecoder(std::vector<uint8_t> bytes, size_t start);
