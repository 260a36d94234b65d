// Decodes the input as each picture kind; a decoded picture must match its claimed size.
#include "platform/picture.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    for (auto kind :
         {platform::PictureKind::Bmp, platform::PictureKind::Png, platform::PictureKind::Jpeg}) {
        platform::Picture picture;
        std::string error;
        if (platform::DecodePicture(kind, bytes, picture, error) &&
            picture.Pixels.size() != static_cast<size_t>(picture.Width) * picture.Height * 4)
            __builtin_trap();
    }
    return 0;
}
