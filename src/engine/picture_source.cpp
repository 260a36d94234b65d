/*
 * In the fuzz build, keeps one replaceable picture source and sends MakePicture through it,
 * calling the maker directly while none is installed.
 */
#include "engine/picture_source.h"

#if defined(GAME_FUZZ)
#include <utility>

namespace {

TPictureSource& Installed() {
    static TPictureSource source;
    return source;
}

} // namespace

void InstallPictureSource(TPictureSource source) {
    Installed() = std::move(source);
}

bool MakePicture(const std::string& key, const TPictureMaker& make, TMadePicture& out) {
    const TPictureSource& source = Installed();
    return source ? source(key, make, out) : make(out);
}
#endif
