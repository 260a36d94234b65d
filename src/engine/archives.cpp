/*
 * One table ties each global archive pointer to its file name, and both opening and closing walk
 * it, so they cover the same archives.
 */
#include "engine/archives.h"

#include "platform/file_resolver.h"

TStorage* GraphArchive = nullptr;
TStorage* Graph2Archive = nullptr;
TStorage* SoundArchive = nullptr;
TStorage* TextArchive = nullptr;

namespace {

struct ArchiveSlot {
    TStorage** archive;
    const char* fileName;
};

constexpr ArchiveSlot kSlots[] = {{&GraphArchive, "Graph.nsr"},
                                  {&Graph2Archive, "Graph2.nsr"},
                                  {&SoundArchive, "Sound.nsr"},
                                  {&TextArchive, "Text.nsr"}};

} // namespace

void OpenGameArchives() {
    // Frees the storages of an earlier call, which would leak once the pointers are overwritten;
    // deleting null does nothing, so the first call passes through.
    CloseGameArchives();
    for (const auto& slot : kSlots) {
        *slot.archive = new TStorage;
        // A missing archive is no error: its storage stays empty and loose files serve.
        if (platform::StoredFileExists(slot.fileName)) (*slot.archive)->Open(slot.fileName);
    }
}

void CloseGameArchives() {
    for (const auto& slot : kSlots) {
        delete *slot.archive;
        *slot.archive = nullptr;
    }
}
