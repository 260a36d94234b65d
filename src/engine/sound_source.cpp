#include "engine/sound_source.h"

#include "platform/file_resolver.h"
#include "platform/log.h"

#include <fstream>

namespace {
// Sound files are small; a larger file is taken as damaged rather than read whole.
constexpr std::uintmax_t kMaxSoundFile = 64u << 20;
} // namespace

std::optional<std::vector<uint8_t>> TFolderSoundSource::LoadSound(const std::string& fileName) {
    if (auto path = platform::ResolveExisting(folder_ + fileName)) {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(*path, ec);
        if (!ec && size <= kMaxSoundFile) {
            std::ifstream in(*path, std::ios::binary);
            std::vector<uint8_t> bytes(static_cast<size_t>(size));
            if (in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
                return bytes;
        }
        platform::Log("sound: cannot read " + folder_ + fileName);
    }
    if (archive_) return archive_(fileName);
    return std::nullopt;
}
