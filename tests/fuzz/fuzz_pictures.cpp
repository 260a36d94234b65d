// Decodes the input as each picture kind (a decoded picture must match its claimed size), then
// loads it through the picture loader with a mask made of its second half.
#include "engine/stg_bitmap.h"
#include "platform/file_resolver.h"
#include "platform/log.h"
#include "platform/picture.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

const std::filesystem::path& Root() {
    // Runs once, on the first call, so the game root is set before the loader looks for a file.
    // The process id keeps fuzzers running side by side out of each other's files.
    static const std::filesystem::path root = [] {
        auto r = std::filesystem::temp_directory_path() /
                 ("fuzz_pictures_" + std::to_string(::getpid()));
        std::filesystem::create_directories(r / "graph");
        platform::SetGameRoot(r);
        platform::SetLogSink([](const std::string&) {});
        return r;
    }();
    return root;
}

void WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size) {
    // Truncating drops a longer earlier input's tail; the stream closes on return, so the loader
    // reads complete files.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    for (auto kind :
         {platform::PictureKind::Bmp, platform::PictureKind::Png, platform::PictureKind::Jpeg}) {
        platform::Picture picture;
        std::string error;
        // Four bytes a pixel; the cast comes first so that the product is taken in size_t.
        if (platform::DecodePicture(kind, bytes, picture, error) &&
            picture.Pixels.size() != static_cast<size_t>(picture.Width) * picture.Height * 4)
            __builtin_trap();
    }
    // The loader part needs a byte to choose the format and at least one more for the files.
    if (size < 2) return 0;
    static const char* const kNames[][2] = {
        {"f.bmp", "f_m.BMP"}, {"f.png", "f_m.PNG"}, {"f.jpg", "f_m.JPG"}};
    const auto& names = kNames[data[0] % 3];
    // For 10 bytes, half is 4: the picture gets bytes 1 to 4 and the mask bytes 5 to 9.
    const size_t half = (size - 1) / 2;
    WriteFile(Root() / "graph" / names[0], data + 1, half);
    WriteFile(Root() / "graph" / names[1], data + 1 + half, size - 1 - half);
    TStgBitmap bitmap;
    // A refused picture is fine, but a loaded one must be 32 bit, and one with alpha must have
    // pixels.
    if (bitmap.LoadImage(names[0]) &&
        (bitmap.PixelFormat() != TPixelFormat::pf32bit || (bitmap.HasAlpha && !bitmap.HasPixels())))
        __builtin_trap();
    return 0;
}
