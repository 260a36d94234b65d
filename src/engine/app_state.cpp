/*
 * Holds the single definitions of the shared globals: flags and numbers start at zero, texts and
 * lists empty, and both owned pointers null until assigned.
 */
#include "engine/app_state.h"

uint8_t AutoPlay = 0;
std::string ExeDir;
int32_t CaptionHeight = 0;
uint8_t FullScreenActive = 0;
std::string GameFontName;
uint8_t InstantText = 0;
uint8_t BgmVolumeChanged = 0;
std::string ScriptFileName;
std::string SerifFileName;
std::string StartLabel;
uint8_t SkipReadSuppressed = 0;
int32_t IsRestoring = 0;
std::string LoadFileName;
platform::StringList SystemMessages;
platform::StringList OfferList;
std::unique_ptr<platform::MemoryStream> TurnHistory;
std::unique_ptr<TStgBitmap> MapThumbnail;
