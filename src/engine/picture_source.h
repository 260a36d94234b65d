#pragma once
// Every picture the game makes from a named file and keeps whole (a screen's picture with its
// mask, a transition's rule picture) is made through MakePicture: `key` says which file from
// where, `make` reads and decodes it into the bitmap. The game makes it anew each time. Only the
// fuzz build (GAME_FUZZ) lets a harness install its own source, which may hand out a copy of a
// picture it made before; everywhere else this costs nothing.
#include "engine/bitmap.h"

#include <functional>
#include <string>

// A picture as made from its file, and whether its transparency was set (by a mask or as an
// opaque "PIC" picture).
struct TMadePicture {
    TABitmap Picture;
    bool SetsAlpha = false;
};
using TPictureMaker = std::function<bool(TMadePicture& out)>;

#if defined(GAME_FUZZ)
// Answers what `make` would: true with the picture in `out`, false leaving `out` as it was.
using TPictureSource =
    std::function<bool(const std::string& key, const TPictureMaker& make, TMadePicture& out)>;
// An empty source gives back the game's own.
void InstallPictureSource(TPictureSource source);
bool MakePicture(const std::string& key, const TPictureMaker& make, TMadePicture& out);
#else
inline bool MakePicture(const std::string& /*key*/, const TPictureMaker& make, TMadePicture& out) {
    return make(out);
}
#endif
