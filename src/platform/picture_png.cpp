// PNG through libpng's simplified interface, which keeps its own error recovery.
#include "platform/picture.h"

#include <png.h>

#include <cstring>

namespace platform {

// Leaves out empty on every failure: it is cleared at the start, and the decoded picture is moved
// into it only after the whole file has been read.
bool DecodePng(std::span<const uint8_t> data, Picture& out, std::string& error) {
    out = Picture{};
    png_image image;
    // libpng requires a zeroed structure with its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        error = std::string("PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // Only the header has been read so far, so the limit is checked before Resize takes memory for
    // the pixels.
    if (!PictureSizeAllowed(image.width, image.height)) {
        error = "PNG: picture too large";
        png_image_free(&image);
        return false;
    }
    // Asking for this format makes libpng convert palette, grey and RGB files alike to four bytes
    // in blue, green, red, alpha order. The row stride of 0 passed below means rows packed without
    // gaps.
    image.format = PNG_FORMAT_BGRA;
    Picture picture;
    picture.Resize(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, picture.Pixels.data(), 0, nullptr)) {
        error = std::string("PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // The game takes transparency from mask pictures, never from the file.
    for (std::size_t i = 3; i < picture.Pixels.size(); i += 4)
        picture.Pixels[i] = 0;
    out = std::move(picture);
    return true;
}

// Gives an empty vector for an empty picture, for a pixel buffer shorter than its size calls for,
// or when libpng fails.
std::vector<uint8_t> EncodePng(const Picture& picture) {
    if (picture.Empty() ||
        picture.Pixels.size() < static_cast<std::size_t>(picture.Width) * picture.Height * 4)
        return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width);
    image.height = static_cast<png_uint_32>(picture.Height);
    image.format = PNG_FORMAT_BGR;
    // The fourth byte is dropped here, so the file carries no alpha channel. Widening Width first
    // keeps the product out of int arithmetic.
    std::vector<uint8_t> bgr(static_cast<std::size_t>(picture.Width) * picture.Height * 3);
    for (std::size_t i = 0, j = 0; j < bgr.size(); i += 4, j += 3) {
        bgr[j] = picture.Pixels[i];
        bgr[j + 1] = picture.Pixels[i + 1];
        bgr[j + 2] = picture.Pixels[i + 2];
    }
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes nothing and only reports the bytes needed; the second call
    // fills a buffer of that size and sets size to what it used.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bgr.data(), 0, nullptr)) return {};
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, bgr.data(), 0, nullptr))
        return {};
    bytes.resize(size);
    return bytes;
}

} // namespace platform
