#include "archive_writer.h"

#include <fstream>
#include <stdexcept>

namespace makedata {

// Until the archive format is written, entries go into the loose folder the game also reads.
void WriteArchive(const std::filesystem::path& path, const std::map<std::string, Bytes>& entries) {
    (void)path;
    if (!entries.empty()) throw std::runtime_error("archive packing is not available yet");
}

} // namespace makedata
