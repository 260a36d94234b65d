#include "platform/png_writer.h"

#include "platform/log.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace platform {

bool WritePng(const std::filesystem::path& path, const uint8_t* pixels, int width, int height,
              size_t rowBytes) {
    if (width <= 0 || height <= 0 || rowBytes < static_cast<size_t>(width) * 4) return false;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = pixels + static_cast<size_t>(y) * rowBytes;
        uint8_t* dst = rgb.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 2];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 0];
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
        Log("PNG " + path.string() + ": " + image.message);
        return false;
    }
    return true;
}

} // namespace platform
