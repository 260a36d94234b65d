#include "scenario/screenshot_commands.h"

#include "engine/canvas.h"
#include "engine/compositor.h"
#include "engine/gallery_list.h"
#include "engine/picture_io.h"
#include "engine/settings_file.h"
#include "platform/log.h"
#include "scenario/adv_mode.h"
#include "scenario/scene_command_support.h"

namespace {

constexpr const char* kEventScreenshotMark = "@SS";
// "@SS" and the one character after it come before the name.
constexpr std::size_t kEventScreenshotNameAt = 4;

bool WriteScreenshot(const std::string& name, const std::string& suffix, const TABitmap& picture) {
    if (!IsSafeGalleryKey(name)) {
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
    return WriteScreenshot(Name, "", Adv.Compositor->BackBuffer);
}

void SaveEventThumbnail(const TAdvMode& Adv, const std::string& Extra) {
    if (Extra.find(kEventScreenshotMark) == std::string::npos || !Adv.Compositor) return;
    const std::string name =
        Extra.size() > kEventScreenshotNameAt ? Extra.substr(kEventScreenshotNameAt) : "";
    TABitmap thumbnail;
    thumbnail.SetSize(kEventThumbnailWidth, kEventThumbnailHeight);
    CanvasStretchDraw(thumbnail, 0, 0, kEventThumbnailWidth, kEventThumbnailHeight,
                      Adv.Compositor->BackBuffer);
    WriteScreenshot(name, "s", thumbnail);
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
