#pragma once
// The four archives of the game folder, shared by every loader. Start-up creates them and opens
// each whose file exists; until then (and in tests that set their own) they may be null.
#include "engine/storage.h"

extern TStorage* GraphArchive;  // "Graph.nsr"
extern TStorage* Graph2Archive; // "Graph2.nsr"
extern TStorage* SoundArchive;  // "Sound.nsr"
extern TStorage* TextArchive;   // "Text.nsr"

// Creates the four archives and opens those whose files exist in the game folder.
void OpenGameArchives();
// Frees them; the pointers become null.
void CloseGameArchives();
