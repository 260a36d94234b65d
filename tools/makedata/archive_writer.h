#pragma once
#include "data_sink.h"

namespace makedata {

// The archive file's bytes for these entries (CP932 names to contents), in name order; throws
// std::runtime_error for a name the format cannot hold.
Bytes PackArchive(const std::map<std::string, Bytes>& entries);
// Writes one archive file from its entries.
void WriteArchive(const std::filesystem::path& path, const std::map<std::string, Bytes>& entries);

} // namespace makedata
