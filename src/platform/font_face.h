#pragma once
// Inside the font rasteriser: the faces fontconfig chose, opened once with FreeType.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>
#include <string>

namespace platform::font_detail {

struct Face {
    FT_Face face = nullptr;
    std::string file;
    int32_t unitsPerEm = 2048;
    int32_t ascent = 1802; // font units above the baseline
    int32_t descent = 246; // font units below it
    int32_t underlinePosition = -246;
    int32_t underlineThickness = 104;
    int32_t strikeoutPosition = 858;
    int32_t strikeoutSize = 160;
};

// Everything in the rasteriser runs under this lock (FreeType objects are not shared safely).
std::mutex& FontMutex();

// The face for a family name, or nullptr when no font at all could be opened. Caller holds the
// lock; the face lives until the end of the process.
const Face* FaceFor(const std::string& family);

} // namespace platform::font_detail
