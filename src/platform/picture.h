#pragma once
// Picture files in memory: decoding PNG, JPEG and BMP into a plain 32-bit buffer and writing
// them back. The engine's bitmaps are filled from these buffers; nothing here knows the game.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Pixels row by row from the top, four bytes each in the order B, G, R, A. The fourth byte
// follows the game's convention: a transparency, 0 opaque. Decoders write 0 unless the file
// itself carries a fourth byte (32-bit BMP).
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;

    bool Empty() const { return Width <= 0 || Height <= 0; }
    uint8_t* Row(int y) { return Pixels.data() + static_cast<std::size_t>(y) * Width * 4; }
    const uint8_t* Row(int y) const {
        return Pixels.data() + static_cast<std::size_t>(y) * Width * 4;
    }
    void Resize(int width, int height); // zero-filled
};

// Pictures larger than this are refused before anything is allocated.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = 16 * 1024 * 1024;
// True when a picture of this size may be allocated.
bool PictureSizeAllowed(std::int64_t width, std::int64_t height);

enum class PictureKind { Unknown, Bmp, Png, Jpeg };
// The kind by a file name's extension, ignoring letter case (".BMP", ".PNG", ".JPG").
PictureKind PictureKindOfName(const std::string& name);

// Decoders: false with a readable reason in error for a truncated, corrupt or oversized file;
// out is then left empty.
bool DecodePng(std::span<const uint8_t> data, Picture& out, std::string& error);
bool DecodeJpeg(std::span<const uint8_t> data, Picture& out, std::string& error);
// 1, 4 and 8 bits with a palette (RLE4, RLE8), 16 bits (5-5-5, bit fields), 24 and 32 bits
// (plain, bit fields), bottom-up or top-down, core or later headers.
bool DecodeBmp(std::span<const uint8_t> data, Picture& out, std::string& error);
bool DecodePicture(PictureKind kind, std::span<const uint8_t> data, Picture& out,
                   std::string& error);

// The JPEG image's own default quality, used where the game gives none.
inline constexpr int kDefaultJpegQuality = 90;

// Encoders; the fourth byte is dropped except by the 32-bit BMP writer. Empty on failure.
std::vector<uint8_t> EncodePng(const Picture& picture);
std::vector<uint8_t> EncodeJpeg(const Picture& picture, int quality);
std::vector<uint8_t> EncodeBmp(const Picture& picture, int bitsPerPixel = 24); // 24 or 32

} // namespace platform
