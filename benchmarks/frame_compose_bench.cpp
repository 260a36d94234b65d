// One full 800x600 frame drawn the way the compositor draws it, with fifty lines of message
// text, against a memcpy of the same back buffer. Runs last, so its ratio is the last line of
// ./bench.
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_registry.h"
#include "engine/bitmap.h"
#include "engine/canvas.h"
#include "engine/text_draw.h"
#include "frame_copy.h"
#include "platform/cp932.h"

namespace {

TABitmap Picture(int w, int h, uint32_t seed, bool transparent) {
    TABitmap b;
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = b.ScanLine(y);
        for (size_t i = 0; i < b.RowBytes(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            row[i] = static_cast<uint8_t>(seed >> 24);
        }
        if (!transparent)
            for (int x = 0; x < w; ++x)
                row[4 * x + 3] = 0;
    }
    return b;
}

// An icon with a key-green border, as the game's colour-keyed icons have.
TABitmap Icon(uint32_t seed) {
    TABitmap icon = Picture(40, 40, seed, false);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (x < 4 || y < 4 || x >= 36 || y >= 36) icon.SetPixel(x, y, clLime);
    return icon;
}

void FrameCompose() {
    const TABitmap background = Picture(800, 600, 1, false);
    const TABitmap overlay = Picture(800, 600, 2, true);
    std::vector<TABitmap> icons;
    for (int i = 0; i < 10; ++i)
        icons.push_back(Icon(10 + i));
    TABitmap back;
    back.SetSize(800, 600);
    using platform::operator""_sj;
    TFont font;
    font.Name = "ＭＳ ゴシック"_sj;
    font.Height = 16;
    font.Color = clWhite;
    // Fifty different lines, the same ones every frame, as a screen redraws its text.
    std::vector<std::string> lines;
    for (int i = 0; i < 50; ++i)
        lines.push_back("帝国軍の第"_sj + std::to_string(i + 1) +
                        "艦隊が北方の海峡を越えて進撃を開始した。"_sj);
    int fresh = 0; // numbers never drawn before, for lines the text drawing has not seen

    auto text = [&] {
        for (int i = 0; i < 50; ++i)
            DrawTextAA(back, (i / 25) * 400, (i % 25) * 24, font, lines[i]);
    };
    auto newText = [&] {
        for (int i = 0; i < 50; ++i)
            DrawTextAA(back, (i / 25) * 400, (i % 25) * 24, font,
                       "帝国軍の第"_sj + std::to_string(1000 + fresh++) + "艦隊が北方へ。"_sj);
    };
    auto frame = [&] {
        CanvasCopyRect(back, 0, 0, 800, 600, background, 0, 0);
        overlay.DrawAlphaOpacity(0, 0, 800, 600, 0, 0, back, 255);
        for (int i = 0; i < 100; ++i)
            icons[i % 10].DrawKeyed((i % 20) * 40, (i / 20) * 48 + 100, 40, 40, 0, 0, back, clLime);
        text();
        bench::KeepAlive(back.ScanLine(0));
    };
    const auto copy = bench::FrameCopy();
    for (int i = 0; i < 5; ++i)
        frame(), copy(); // warm the caches and the page tables
    // The baseline alternates with the frame alone; the parts are timed apart.
    const auto medians = bench::MedianNanoseconds(201, {frame, copy});
    const double textMedian = bench::MedianNanoseconds(201, {text})[0];
    // Last, as new lines push the frame's own out of the text drawing's cache.
    const double newTextMedian = bench::MedianNanoseconds(51, {newText})[0];
    std::printf("frame compose (800x600: copy, alpha blend, 100 keyed icons, 50 text lines): %.1f "
                "us median\n",
                medians[0] / 1000.0);
    std::printf("  of which the 50 text lines alone: %.1f us median\n", textMedian / 1000.0);
    std::printf("  (50 text lines never drawn before: %.1f us median)\n", newTextMedian / 1000.0);
    std::printf("memcpy 800x600x4: %.1f us median\n", medians[1] / 1000.0);
    std::printf("compose/memcpy = %.2f\n", medians[1] > 0 ? medians[0] / medians[1] : 0.0);
}

} // namespace

GAME_BENCH("frame compose", 1000, FrameCompose);
