#include "scenario/screenshot_commands.h"

#include "engine/compositor.h"
#include "engine/gallery_list.h"
#include "engine/picture_io.h"
#include "engine/settings_file.h"
#include "platform/bare_file_name.h"
#include "platform/log.h"
#include "scenario/adv_mode.h"
#include "scenario/scene_command_support.h"
#include "scenario/xcript_statement.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr const char* kEventScreenshotMark = "@SS";
// "@SS" and the one character after it come before the name.
constexpr std::size_t kEventScreenshotNameAt = 4;

// The frame shrunk by averaging each block of pixels, so the thumbnail keeps its colours.
TABitmap Shrunk(const TABitmap& frame, int width, int height) {
    TABitmap out;
    out.SetSize(width, height);
    if (!frame.HasPixels()) return out;
    for (int y = 0; y < height; ++y) {
        const int y0 = y * frame.Height() / height;
        const int y1 = std::max(y0 + 1, (y + 1) * frame.Height() / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * frame.Width() / width;
            const int x1 = std::max(x0 + 1, (x + 1) * frame.Width() / width);
            uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx, ++n) {
                    uint8_t pr, pg, pb;
                    frame.GetRGB(sx, sy, pr, pg, pb);
                    r += pr;
                    g += pg;
                    b += pb;
                }
            out.SetPixel(x, y, RGBColor(uint8_t(r / n), uint8_t(g / n), uint8_t(b / n)));
        }
    }
    return out;
}

bool WriteScreenshot(const std::string& name, std::size_t maxBytes, const std::string& suffix,
                     const TABitmap& picture) {
    if (!platform::IsBareFileName(name, maxBytes, platform::NamePlace::Joined)) {
        platform::Log("Screenshot: refused the name " + name);
        return false;
    }
    if (!EnsureSaveFolder()) return false;
    return WriteStoredFile("Save\\SSS" + name + suffix + ".jpg",
                           EncodeBitmapJpeg(picture, kScreenshotJpegQuality));
}

} // namespace

bool SaveScreenshot(const TAdvMode& Adv, const std::string& Name) {
    if (!Adv.Compositor) return false;
    return WriteScreenshot(Name, kXcriptFieldBytes, "", Adv.Compositor->BackBuffer);
}

void SaveEventThumbnail(const TAdvMode& Adv, const std::string& Extra) {
    if (Extra.find(kEventScreenshotMark) == std::string::npos || !Adv.Compositor) return;
    const std::string name =
        Extra.size() > kEventScreenshotNameAt ? Extra.substr(kEventScreenshotNameAt) : "";
    // The dialogue's extra field has no length of its own.
    WriteScreenshot(
        name, std::string::npos, "s",
        Shrunk(Adv.Compositor->BackBuffer, kEventThumbnailWidth, kEventThumbnailHeight));
}

void RegisterScreenshotCommands(TAdvMode& Adv) {
    const TAdvMode* adv = &Adv;
    Adv.Script.RegisterOperation(
        "SAVESCREENSHOT",
        scene::Guarded("SAVESCREENSHOT", [adv](TXcriptOperation& op, const XcriptFields& f) {
            SaveScreenshot(*adv, f[1]);
            op.Done();
        }));
}
