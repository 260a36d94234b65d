/*
 * Loads a named sound through TStgMemoryStream and returns a copy of its bytes.
 */
#include "engine/sound_source.h"

#include "engine/stg_loaders.h"

std::optional<std::vector<uint8_t>> TStgSoundSource::LoadSound(const std::string& fileName) {
    TStgMemoryStream stream;
    // Either archive_ or the pointer it points to may be null; both give the stream a null
    // Archive.
    stream.Archive = archive_ ? *archive_ : nullptr;
    stream.Folder = folder_;
    if (!stream.LoadEntry(fileName)) return std::nullopt;
    return std::vector<uint8_t>(stream.Memory(), stream.Memory() + stream.Size());
}
