// Opens the input as an archive file and loads every entry its directory names; each load
// must give the size its record claims.
#include "engine/storage.h"
#include "platform/log.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("fuzz_archive_" + std::to_string(::getpid()));
    static const bool quiet = (platform::SetLogSink([](const std::string&) {}), true);
    (void)quiet;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TStorage storage;
    storage.OpenPath(path);
    const TSolidList directory = storage.Directory;
    for (const auto& record : directory) {
        if (!storage.Exists(record.Name)) __builtin_trap();
        if (!storage.Load(record.Name)) continue;
        // The first record of that name is the one loaded.
        for (const auto& first : directory)
            if (ArchiveNamesEqual(first.Name, record.Name)) {
                if (storage.Size() != first.Size) __builtin_trap();
                break;
            }
    }
    storage.Load("missing.png");
    return 0;
}
