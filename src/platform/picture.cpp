/*
 * Sizes picture buffers, checks dimensions against the limits, and picks the decoder for a
 * picture's kind, which can be had from its file name.
 */
#include "platform/picture.h"

#include <string>

namespace platform {

void Picture::Resize(int width, int height) {
    // A negative side counts as 0, so the byte count below cannot wrap to a huge size.
    Width = width > 0 ? width : 0;
    Height = height > 0 ? height : 0;
    Pixels.assign(static_cast<std::size_t>(Width) * Height * 4, 0);
}

bool PictureSizeAllowed(std::int64_t width, std::int64_t height) {
    // The sides are checked first, which keeps the product from overflowing. 16384 by 1024 is
    // exactly the pixel limit and passes; 16384 by 1025 does not.
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

PictureKind PictureKindOfName(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return PictureKind::Unknown;
    // The extension keeps its dot and must match whole, so "a.jpg" is a JPEG but "a.jpeg" is
    // Unknown.
    std::string ext = name.substr(dot);
    for (char& c : ext)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (ext == ".BMP") return PictureKind::Bmp;
    if (ext == ".PNG") return PictureKind::Png;
    if (ext == ".JPG") return PictureKind::Jpeg;
    return PictureKind::Unknown;
}

bool DecodePicture(PictureKind kind, std::span<const uint8_t> data, Picture& out,
                   std::string& error) {
    switch (kind) {
    case PictureKind::Bmp:
        return DecodeBmp(data, out, error);
    case PictureKind::Png:
        return DecodePng(data, out, error);
    case PictureKind::Jpeg:
        return DecodeJpeg(data, out, error);
    case PictureKind::Unknown:
        break;
    }
    // No decoder ran for this kind, so out is emptied here to keep the rule that a failure leaves
    // no picture.
    out = Picture{};
    error = "not a picture kind";
    return false;
}

} // namespace platform
