/*
 * Saves JPEG pictures of the compositor's back buffer, either the whole frame for the script's
 * command or a shrunk copy with an "s" suffix for an event. Both paths meet in WriteScreenshot,
 * which checks the name, then makes sure of the folder, then encodes and writes. Without a
 * compositor neither path writes anything.
 */
#include "scenario/screenshot_commands.h"

#include "engine/canvas.h"
#include "engine/compositor.h"
#include "engine/gallery_list.h"
#include "engine/picture_io.h"
#include "engine/settings_file.h"
#include "platform/bare_file_name.h"
#include "platform/log.h"
#include "scenario/adv_mode.h"
#include "scenario/scene_command_support.h"
#include "scenario/xcript_statement.h"

#include <cstddef>

namespace {

constexpr const char* kEventScreenshotMark = "@SS";
// "@SS" and the one character after it come before the name.
constexpr std::size_t kEventScreenshotNameAt = 4;

// The frame shrunk by averaging each block of pixels, so the thumbnail keeps its colours.
TABitmap Shrunk(const TABitmap& frame, int width, int height) {
    TABitmap out;
    out.SetSize(width, height);
    CanvasStretchDraw(out, 0, 0, width, height, frame, TStretchMode::Average);
    return out;
}

bool WriteScreenshot(const std::string& name, std::size_t maxBytes, const std::string& suffix,
                     const TABitmap& picture) {
    // The name is checked alone, before folder, prefix and suffix are joined to it, so a refused
    // name never becomes part of a path.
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
    // "@SS:ev01" gives "ev01" and so the file "Save\SSSev01s.jpg". Text of four characters or
    // fewer gives an empty name, which is left to the check in WriteScreenshot.
    const std::string name =
        Extra.size() > kEventScreenshotNameAt ? Extra.substr(kEventScreenshotNameAt) : "";
    // The dialogue's extra field has no length of its own.
    WriteScreenshot(
        name, std::string::npos, "s",
        Shrunk(Adv.Compositor->BackBuffer, kEventThumbnailWidth, kEventThumbnailHeight));
}

void RegisterScreenshotCommands(TAdvMode& Adv) {
    // The handler keeps this pointer, so Adv must stay in place for as long as its script can run
    // the command.
    const TAdvMode* adv = &Adv;
    Adv.Script.RegisterOperation(
        "SAVESCREENSHOT",
        scene::Guarded("SAVESCREENSHOT", [adv](TXcriptOperation& op, const XcriptFields& f) {
            // The answer is dropped: the command ends whether or not a file was written.
            SaveScreenshot(*adv, f[1]);
            op.Done();
        }));
}
