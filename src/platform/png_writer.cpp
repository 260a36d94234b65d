/*
 * Copies a caller's pixel rows into a packed Picture, has EncodePng compress it in memory and
 * writes the result to a file in one go.
 */
#include "platform/png_writer.h"

#include "platform/log.h"
#include "platform/picture.h"

#include <cstring>
#include <fstream>

namespace platform {

bool WritePng(const std::filesystem::path& path, const uint8_t* pixels, int width, int height,
              size_t rowBytes) {
    // rowBytes may exceed width * 4: the copy below steps by it and leaves out the padding at the
    // end of each row.
    if (width <= 0 || height <= 0 || rowBytes < static_cast<size_t>(width) * 4) return false;
    Picture picture;
    picture.Resize(width, height);
    for (int y = 0; y < height; ++y)
        std::memcpy(picture.Row(y), pixels + static_cast<size_t>(y) * rowBytes,
                    static_cast<size_t>(width) * 4);
    const std::vector<uint8_t> bytes = EncodePng(picture);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // An empty encoding is tested too, because writing zero bytes leaves the stream in a good
    // state.
    if (bytes.empty() || !out) {
        Log("PNG " + path.string() + ": cannot be written");
        return false;
    }
    return true;
}

} // namespace platform
