#pragma once
// A minimal PNG writer for looking at frames (the test harness saves a failing frame).
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace platform {

// Writes rows of 32-bit pixels (bytes blue, green, red, ignored) as an opaque RGB picture.
bool WritePng(const std::filesystem::path& path, const uint8_t* pixels, int width, int height,
              size_t rowBytes);

} // namespace platform
