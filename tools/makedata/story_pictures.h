#pragma once
// The story's backgrounds, drawn with depth: skies graded from the horizon, layers of hills,
// skylines and ships fading into haze, lamps and windows lit. The gallery shows the same
// pictures, so both pieces take them from here.
#include "engine/bitmap.h"

#include <optional>
#include <string>

namespace makedata {

// Background picture n (pic + five digits) of the story; nullopt for a number it does not use.
std::optional<TABitmap> StoryBackground(int number);
// The background a replayed scene opens with, by its gallery key; nullopt for another key.
std::optional<int> SceneBackground(const std::string& eventKey);
// A picture shrunk by averaging, for thumbnails.
TABitmap Shrink(const TABitmap& source, int width, int height);

} // namespace makedata
