/*
 * Moves pixels between TABitmap and the platform's picture codecs, and writes encoded bytes to
 * disk. Decoding hands the pixel storage over without a copy, while the encoders work on a 32-bit
 * copy from PictureOf, so the bitmap given to them stays unchanged.
 */
#include "engine/picture_io.h"

#include "platform/file_resolver.h"
#include "platform/log.h"

#include <cstring>
#include <fstream>
#include <utility>

void AssignPicture(TABitmap& dest, platform::Picture&& picture) {
    dest.TakePixels(picture.Width, picture.Height, std::move(picture.Pixels));
    // Resetting the source keeps it from claiming a size whose pixels have moved away.
    picture = platform::Picture{};
}

bool DecodeIntoBitmap(platform::PictureKind kind, std::span<const uint8_t> bytes, TABitmap& dest,
                      std::string& error) {
    // Decoding into a local picture means a failure never touches dest.
    platform::Picture picture;
    if (!platform::DecodePicture(kind, bytes, picture, error)) return false;
    AssignPicture(dest, std::move(picture));
    return true;
}

platform::Picture PictureOf(const TABitmap& bitmap) {
    platform::Picture picture;
    if (!bitmap.HasPixels()) return picture;
    // The recursion goes one level deep, because the forced copy is already 32-bit. A bitmap
    // without pixels has returned an empty picture by now.
    if (bitmap.PixelFormat() != TPixelFormat::pf32bit) {
        TABitmap copy = bitmap;
        copy.Force32();
        return PictureOf(copy);
    }
    picture.Resize(bitmap.Width(), bitmap.Height());
    for (int y = 0; y < bitmap.Height(); ++y)
        std::memcpy(picture.Row(y), bitmap.ScanLine(y), bitmap.RowBytes());
    return picture;
}

std::vector<uint8_t> EncodeBitmapJpeg(const TABitmap& bitmap, int quality) {
    return platform::EncodeJpeg(PictureOf(bitmap), quality);
}

std::vector<uint8_t> EncodeBitmapPng(const TABitmap& bitmap) {
    return platform::EncodePng(PictureOf(bitmap));
}

std::vector<uint8_t> EncodeBitmapBmp(const TABitmap& bitmap, int bitsPerPixel) {
    return platform::EncodeBmp(PictureOf(bitmap), bitsPerPixel);
}

bool WriteStoredFile(const std::string& storedName, std::span<const uint8_t> bytes) {
    const auto path = platform::ResolveForWrite(storedName);
    if (!path) {
        platform::Log("Cannot write " + storedName);
        return false;
    }
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends up here, since writing to an unopened stream leaves it in a failed
    // state.
    if (!out) {
        platform::Log("Writing failed: " + storedName);
        return false;
    }
    return true;
}
