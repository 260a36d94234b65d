#pragma once
// The scrolling rules of a dialog's list: VisibleRows rows over Count entries from TopIndex on,
// moved a row at a time by the up and down buttons and the wheel, or by dragging the slider
// between its limits. The slider shows the position; the rows are redrawn by OnRedraw.
#include <cstdint>
#include <functional>

class TModeSprite;

class TScrollList {
  public:
    explicit TScrollList(int32_t Visible) : VisibleRows(Visible) {}

    // One row up or down, within the bounds; the slider follows and the rows are redrawn.
    void ScrollUp();
    void ScrollDown();
    // Pressing the slider starts a drag at the pointer's Y.
    void SliderDown(int32_t Y);
    // While dragging, the slider follows the pointer between its limits and TopIndex follows
    // the slider; the rows wait for the release.
    void DragTo(int32_t Y);
    // The left button released anywhere ends a drag: the slider snaps to TopIndex's place and
    // the rows are redrawn.
    void Release();
    bool Dragging() const { return dragging_; }
    // A list that has grown or shrunk: TopIndex stays within the new bounds and the slider
    // follows it; the rows wait for the caller.
    void SetCount(int32_t N);
    // Entries past the last full page (0 when every entry fits).
    int32_t Range() const { return Count > VisibleRows ? Count - VisibleRows : 0; }

    const int32_t VisibleRows;
    int32_t Count = 0;
    int32_t TopIndex = 0;
    // The slider's highest and lowest Y.
    int32_t SliderTop = 0;
    int32_t SliderBottom = 0;
    // The slider's place after a step as span x TopIndex / range rather than TopIndex / range x
    // span; the two can round a half apart.
    bool SpanFirst = false;
    // The drag and the snap on release truncate instead of rounding.
    bool Truncates = false;
    TModeSprite* Slider = nullptr; // not owned
    std::function<void()> OnRedraw;

  private:
    void FollowTopIndex();
    void MoveSlider(int32_t Y);
    void Redraw() {
        if (OnRedraw) OnRedraw();
    }
    bool dragging_ = false;
    int32_t lastY_ = 0;
};
