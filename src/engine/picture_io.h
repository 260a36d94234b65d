#pragma once
// Pictures in files and in memory, as bitmaps: decoding a file's bytes into a TABitmap and
// writing a bitmap as JPEG, PNG or BMP.
#include "engine/bitmap.h"
#include "platform/picture.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The bitmap becomes the 32-bit picture; false with a reason, the bitmap unchanged, when the
// bytes do not decode.
bool DecodeIntoBitmap(platform::PictureKind kind, std::span<const uint8_t> bytes, TABitmap& dest,
                      std::string& error);
// The bitmap takes over the picture's pixels.
void AssignPicture(TABitmap& dest, platform::Picture&& picture);
// A 32-bit copy of the bitmap's pixels (other formats are converted on a copy).
platform::Picture PictureOf(const TABitmap& bitmap);

std::vector<uint8_t> EncodeBitmapJpeg(const TABitmap& bitmap,
                                      int quality = platform::kDefaultJpegQuality);
std::vector<uint8_t> EncodeBitmapPng(const TABitmap& bitmap);
std::vector<uint8_t> EncodeBitmapBmp(const TABitmap& bitmap, int bitsPerPixel = 24);

// Writes bytes to a stored name under the game folder ("Save\\SSSname.jpg"), replacing a file of
// that name; false with a log line when the name is refused or the write fails.
bool WriteStoredFile(const std::string& storedName, std::span<const uint8_t> bytes);
