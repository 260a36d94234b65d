#pragma once
#include "data_sink.h"

namespace makedata {

// Writes one archive file from its entries (CP932 names to contents).
void WriteArchive(const std::filesystem::path& path, const std::map<std::string, Bytes>& entries);

} // namespace makedata
