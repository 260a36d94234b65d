#pragma once
// In-place filters over a picture's colour bytes. None of them touches the alpha byte.
#include <cstdint>

#include "engine/bitmap.h"

// Rows Y.. and columns X.. of the rectangle, cut at the right and bottom edges, become
// 255 minus their colour bytes.
void InvertRect(int X, int Y, int Width, int Height, TABitmap& Bitmap);
// Sets the picture to 32 bits, then adds Delta to every colour byte, clamped to 0..255.
void AdjustBrightness(TABitmap& Bitmap, int16_t Delta);
// Every pixel's colour bytes become their truncated mean.
void GreyScale(TABitmap& Bitmap);
// Tints through one black -> colour -> white ramp per channel, indexed by luminance.
void ToneMap(TABitmap& Bitmap, uint8_t Red, uint8_t Green, uint8_t Blue);
