#pragma once
// Texts and data streams loaded by their bare names: a loose file in the loader's folder when it
// exists, else the entry of the loader's archive.
#include "engine/storage.h"
#include "platform/memory_stream.h"
#include "platform/string_list.h"

#include <string>

class TStgStringList : public platform::StringList {
  public:
    TStgStringList();

    TStorage* Archive = nullptr; // "Text.nsr"
    std::string Folder = "text\\";

    // Reads the lines of Folder + Name, else of the archive entry Name; found nowhere, the list
    // is left as it was. Answers whether the text was found.
    bool LoadEntry(const std::string& Name);
};

class TStgMemoryStream : public platform::MemoryStream {
  public:
    // The creator sets both: the sound loader uses SoundArchive with "sound\\", rule pictures
    // GraphArchive with "graph\\".
    TStorage* Archive = nullptr;
    std::string Folder;

    // The stream gets the bytes of Folder + Name, else of the archive entry Name (position 0);
    // false, the stream unchanged, when neither exists.
    bool LoadEntry(const std::string& Name);
};
