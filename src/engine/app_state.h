#pragma once
// Process-wide values that the shell sets at start-up and every layer reads.
#include "engine/stg_bitmap.h"
#include "platform/memory_stream.h"
#include "platform/string_list.h"

#include <cstdint>
#include <memory>
#include <string>

// 1 with the switch "-auto" (the strategy mode then plays every side itself).
extern uint8_t AutoPlay;
// The folder of the program file, with its trailing separator.
extern std::string ExeDir;
// The height of a window caption, for placing the pointer on dialogs.
extern int32_t CaptionHeight;
// 1 while the display runs full screen because the settings asked for it.
extern uint8_t FullScreenActive;
// The face of the game's texts (CP932): "ＭＳ ゴシック".
extern std::string GameFontName;
// Set while the text-animation option is off: transitions and messages finish at once.
extern uint8_t InstantText;
// The settings screen sets it when the music volume changed.
extern uint8_t BgmVolumeChanged;

// The script, the dialogue file and the start label for the next adventure mode.
extern std::string ScriptFileName;
extern std::string SerifFileName;
extern std::string StartLabel;
// Set while the gallery lives: its replays never skip read text, whatever Settings.SkipRead
// says (the setting stays as the player chose it, so the settings file never stores the
// override).
extern uint8_t SkipReadSuppressed;
// The restore flag (position of the chosen save + 1, 0 when not restoring) and its file.
extern int32_t IsRestoring;
extern std::string LoadFileName;

// Lines the script queues for the strategy side, and the weapon offers of allies.
extern platform::StringList SystemMessages;
extern platform::StringList OfferList;

// One 123-byte record per turn, saved at the end of every save file.
extern std::unique_ptr<platform::MemoryStream> TurnHistory;
// The 130x100 picture of the map that the strategy screen fills before a save.
extern std::unique_ptr<TStgBitmap> MapThumbnail;
