#pragma once
// The frame compositor shared by all modes: it owns the 800x600 back buffer, decides when a frame
// is composed and copies it to the window.
#include <cstdint>
#include <vector>

class TMode;

namespace platform {
class Window;
}

// A colour value as the form library stores it: 0x00BBGGRR.
using TColor = uint32_t;
constexpr TColor RGB(uint32_t r, uint32_t g, uint32_t b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}

class TABmpSprite {
  public:
    static constexpr int32_t kWidth = 800;
    static constexpr int32_t kHeight = 600;

    TABmpSprite();

    // Composes and copies the frame when a redraw is asked for.
    void Render(platform::Window& canvas);

    // The back buffer: kWidth x kHeight pixels, 0xAARRGGBB where AA is the transparency byte.
    const uint32_t* BackBufferPixels() const { return backBuffer_.data(); }
    uint32_t* BackBufferPixels() { return backBuffer_.data(); }

    TMode* Mode = nullptr;
    TColor KeyColor = RGB(0, 255, 0);
    uint8_t FullRedraw = 1;
    uint8_t Dirty = 0;
    uint8_t Animating = 0;
    uint8_t Enabled = 1;
    int32_t OutX = 0;
    int32_t OutY = 0;
    uint8_t Frozen = 0;
    TColor BackColor = RGB(0, 0, 0);

  private:
    void Fill(TColor color);

    std::vector<uint32_t> backBuffer_;
};
