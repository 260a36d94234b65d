/*
 * Fills a list of lines or a byte stream from a loose file in Folder, or else from the entry of
 * the same bare name in Archive. Archive->Load leaves the entry's bytes in the archive object
 * itself, so they are taken straight after it.
 */
#include "engine/stg_loaders.h"

#include "engine/archives.h"
#include "platform/file_resolver.h"
#include "platform/log.h"

#include <filesystem>
#include <optional>

namespace {

std::optional<std::filesystem::path> LooseFile(const std::string& storedName) {
    // A directory of that name does not count, and a failed check gives false through ec instead
    // of throwing.
    auto path = platform::ResolveExisting(storedName);
    std::error_code ec;
    if (path && std::filesystem::is_regular_file(*path, ec)) return path;
    return std::nullopt;
}

} // namespace

TStgStringList::TStgStringList() : Archive(TextArchive) {}

bool TStgStringList::LoadEntry(const std::string& Name) {
    if (const auto path = LooseFile(Folder + Name)) {
        // A loose file that exists but cannot be read ends the load; the archive entry is not
        // tried.
        if (LoadFromFile(*path)) return true;
        platform::Log("Cannot read " + Folder + Name);
        return false;
    }
    if (!Archive || !Archive->Load(Name)) return false;
    const auto bytes = Archive->Bytes();
    SetText(std::span<const char>(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return true;
}

bool TStgMemoryStream::LoadEntry(const std::string& Name) {
    if (const auto path = LooseFile(Folder + Name)) {
        if (LoadFromFile(*path)) return true;
        platform::Log("Cannot read " + Folder + Name);
        return false;
    }
    if (!Archive || !Archive->Load(Name)) return false;
    LoadFromBytes(Archive->Bytes());
    return true;
}
