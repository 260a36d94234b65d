/*
 * Keeps TopIndex, the first visible entry, and the slider's place in step with each other. Steps
 * and SetCount change TopIndex and move the slider after it, while a drag moves the slider and
 * derives TopIndex from it. Release then snaps the slider to the exact place of the entry reached.
 */
#include "strategy_ui/widgets/scroll_list.h"

#include "engine/compositor.h"
#include "engine/sprite.h"
#include "platform/arith.h"

#include <algorithm>

void TScrollList::ScrollUp() {
    if (TopIndex <= 0) return;
    --TopIndex;
    FollowTopIndex();
    Redraw();
}

void TScrollList::ScrollDown() {
    if (TopIndex >= Range()) return;
    ++TopIndex;
    FollowTopIndex();
    Redraw();
}

void TScrollList::SetCount(int32_t N) {
    Count = std::max(0, N);
    // Count has to be set first, since Range is computed from it.
    TopIndex = std::clamp(TopIndex, 0, Range());
    FollowTopIndex();
}

void TScrollList::SliderDown(int32_t Y) {
    lastY_ = Y;
    dragging_ = true;
}

void TScrollList::DragTo(int32_t Y) {
    if (!dragging_ || Count <= VisibleRows || !Slider) return;
    // The upper limit is raised to SliderTop where needed, because std::clamp requires its limits
    // in order.
    const int32_t y =
        std::clamp(Slider->Y + (Y - lastY_), SliderTop, std::max(SliderTop, SliderBottom));
    // The pointer's own Y is kept even when the slider stops at a limit, so the slider moves back
    // as soon as the pointer turns round.
    lastY_ = Y;
    MoveSlider(y);
    // A track no longer than the slider leaves nowhere to drag to.
    if (SliderBottom <= SliderTop) return;
    if (Truncates) {
        // With limits 120 and 270, a range of 10 and y at 194, 10 * 74 / 150 truncates to 4, where
        // the rounding below gives 5.
        TopIndex = std::clamp(Range() * (y - SliderTop) / (SliderBottom - SliderTop), 0, Range());
        return;
    }
    const long double f = static_cast<long double>(y - SliderTop) / (SliderBottom - SliderTop);
    TopIndex = std::clamp(platform::Round(f * Range()), 0, Range());
}

void TScrollList::Release() {
    if (!dragging_) return;
    dragging_ = false;
    // This also keeps Range, the divisor below, above 0.
    if (Count > VisibleRows) {
        const long double span = SliderBottom - SliderTop;
        if (Truncates)
            MoveSlider(SliderTop + TopIndex * (SliderBottom - SliderTop) / Range());
        else
            MoveSlider(SliderTop + platform::Round(span * TopIndex / Range()));
    }
    Redraw();
}

void TScrollList::FollowTopIndex() {
    // A list that has shrunk to one page puts the slider at the top.
    if (Range() == 0) {
        MoveSlider(SliderTop);
        return;
    }
    const long double span = SliderBottom - SliderTop;
    if (SpanFirst)
        MoveSlider(SliderTop + platform::Round(span * TopIndex / Range()));
    else
        MoveSlider(SliderTop +
                   platform::Round(static_cast<long double>(TopIndex) / Range() * span));
}

void TScrollList::MoveSlider(int32_t Y) {
    if (!Slider) return;
    Slider->SetY(Y);
    if (Slider->Compositor) Slider->Compositor->Dirty = 1;
}
