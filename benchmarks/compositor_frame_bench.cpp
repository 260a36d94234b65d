// A strategy-screen-like frame composed by the compositor itself from a fully dirty state: a
// full-screen map, ten masked panels, 150 sprites (100 colour-keyed icons, 20 below full
// opacity, 30 plain) and 40 text sprites, against a memcpy of the 800x600x4 buffer.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench_registry.h"
#include "engine/compositor.h"
#include "engine/mode.h"
#include "engine/mode_form.h"
#include "engine/sprite.h"
#include "engine/stg_bitmap.h"
#include "engine/text_draw.h"
#include "frame_copy.h"
#include "platform/cp932.h"
#include "platform/headless_window.h"

namespace {

// The ratio is of the composition alone; the copy to the window is timed on its own line.
class OffscreenWindow : public platform::HeadlessWindow {
  public:
    void Present(const uint8_t* pixels, int32_t, int32_t) override { bench::KeepAlive(pixels); }
};

// Fills the picture from a linear congruential sequence that wraps at 32 bits, so a given seed
// gives the same pixels in every run. The colour bytes come from the upper 24 bits of the seed,
// and the fourth byte is the same alpha throughout.
void Noise(TABitmap& b, int w, int h, uint32_t seed, uint8_t alpha) {
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = b.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[4 * x] = static_cast<uint8_t>(seed >> 24);
            row[4 * x + 1] = static_cast<uint8_t>(seed >> 16);
            row[4 * x + 2] = static_cast<uint8_t>(seed >> 8);
            row[4 * x + 3] = alpha;
        }
    }
}

// The mode's image list takes ownership of the bitmap; the caller gets a reference for filling it
// in.
TStgBitmap& NewPicture(TMode& mode) {
    const int i = mode.Images.Append(std::make_unique<TStgBitmap>());
    return mode.Images.Items(i);
}

void Place(TMode& mode, TABitmap& picture, int x, int y, int z, int alpha, bool keyed) {
    mode.AddSpriteImage(new TModeSprite, &picture, x, y, z, alpha, keyed, true);
}

void CompositorFrame() {
    OffscreenWindow window;
    TModeForm form(window);
    // Each kind of sprite below gets its own z, from 0 for the map to 50 for the text.
    auto* screen = new TMode(form.RootMode.get());

    TStgBitmap& map = NewPicture(*screen);
    Noise(map, 800, 600, 1, 0);
    Place(*screen, map, 0, 0, 0, 255, false);
    for (int i = 0; i < 10; ++i) {
        TStgBitmap& panel = NewPicture(*screen);
        // Alpha climbs by 20 a panel, from 0 for the first to 180 for the tenth, so the blend
        // meets different strengths.
        Noise(panel, 200, 120, 100 + i, static_cast<uint8_t>(i * 20));
        panel.HasAlpha = true;
        Place(*screen, panel, (i % 4) * 200, (i / 4) * 200, 10, 255, false);
    }
    for (int i = 0; i < 100; ++i) {
        TStgBitmap& icon = NewPicture(*screen);
        Noise(icon, 32, 32, 200 + i, 0);
        // Paints a border three pixels wide in the key colour, leaving 26x26 pixels of noise to
        // draw.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (x < 3 || y < 3 || x >= 29 || y >= 29) icon.SetPixel(x, y, clLime);
        // Twenty icons to a row, five rows: icon 99 lands at x 760, y 480.
        Place(*screen, icon, (i % 20) * 40, 80 + (i / 20) * 100, 20, 255, true);
    }
    for (int i = 0; i < 20; ++i) {
        TStgBitmap& veil = NewPicture(*screen);
        Noise(veil, 64, 64, 400 + i, 0);
        // All twenty are drawn at opacity 160, and the even ones are colour-keyed as well, so both
        // paths below full opacity are used.
        Place(*screen, veil, (i % 10) * 80, 300 + (i / 10) * 120, 30, 160, i % 2 == 0);
    }
    for (int i = 0; i < 30; ++i) {
        TStgBitmap& plain = NewPicture(*screen);
        Noise(plain, 48, 48, 500 + i, 0);
        // Fifteen to a row: the last lands at x 728, y 560, and its bottom 8 rows fall outside the
        // 600-line frame.
        Place(*screen, plain, (i % 15) * 52, 520 + (i / 15) * 40, 40, 255, false);
    }
    using platform::operator""_sj;
    TFont font;
    font.Name = "ＭＳ ゴシック"_sj;
    font.Height = 12;
    font.Color = clWhite;
    for (int i = 0; i < 40; ++i) {
        TStgBitmap& label = NewPicture(*screen);
        label.SetSize(160, 16);
        label.Fill(0, 0, 0, 0); // fully transparent until the text is drawn
        DrawTextAAAlpha(label, 0, 0, font, "歩兵師団　戦力１２０"_sj);
        label.HasAlpha = true;
        // Five to a row, eight rows: label 39 lands at x 640, y 488.
        Place(*screen, label, (i % 5) * 160, 40 + (i / 5) * 64, 50, 255, false);
    }
    form.Compositor->FullRedraw = 0;

    auto frame = [&] {
        // Set again before every render, so that each sample composes the picture anew and none
        // finds it already up to date.
        form.Compositor->Dirty = 1;
        form.Compositor->Render(window);
        bench::KeepAlive(form.Compositor->BackBuffer.ScanLine(0));
    };
    // Five untimed rounds touch the buffers and caches first, so the samples don't include
    // first-use costs.
    const auto copy = bench::FrameCopy();
    for (int i = 0; i < 5; ++i)
        frame(), copy();
    // The baseline alternates with the frame alone; the headless window's copy is timed apart.
    const auto medians = bench::MedianNanoseconds(201, {frame, copy});
    platform::HeadlessWindow realWindow;
    auto present = [&] { realWindow.Present(form.Compositor->BackBuffer.ScanLine(0), 0, 0); };
    const double presentMedian = bench::MedianNanoseconds(201, {present})[0];
    std::printf("compositor frame (map, 10 panels, 150 sprites, 40 text sprites): %.1f us median\n",
                medians[0] / 1000.0);
    std::printf("  and its copy to the (headless) window: %.1f us median\n",
                presentMedian / 1000.0);
    std::printf("frame/memcpy = %.2f\n", medians[1] > 0 ? medians[0] / medians[1] : 0.0);
}

} // namespace

// Rank 990 places this after the other screen timings and just before the frame compose benchmark
// at 1000.
GAME_BENCH("compositor frame", 990, CompositorFrame);
