#include "engine/screen_helpers.h"

#include "engine/app_state.h"
#include "engine/mode_form.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace {
TABitmap* Cell(TMode& mode, int32_t first, int32_t offset) {
    if (offset < 0) return nullptr;
    const int32_t i = first + offset;
    if (i < 0 || i >= mode.Images.Count()) return nullptr;
    return &mode.Images.Items(i);
}
} // namespace

void SetButtonCells(TMode& Mode, TButtonSprite& Button, int32_t First, int32_t Normal,
                    int32_t Hover, int32_t On, int32_t Disabled) {
    Button.NormalImage = Cell(Mode, First, Normal);
    Button.HoverImage = Cell(Mode, First, Hover);
    Button.OnImage = Cell(Mode, First, On);
    Button.DisabledImage = Cell(Mode, First, Disabled);
    if (Button.NormalImage) Button.Image = Button.NormalImage;
}

void PlacePointer(TMode& Mode, int32_t X, int32_t Y) {
    if (!Mode.Form) return;
    // The places are measured from a captioned window's outer corner, which lies a caption
    // above the frame; in full screen the form's top is the frame's, less the same caption.
    // Either way the point in the frame is a caption higher, whatever the desktop draws.
    Mode.Form->Canvas().PlaceCursor(X, Y - CaptionHeight);
}

uint32_t Now() {
    return platform::GetTickCount();
}
