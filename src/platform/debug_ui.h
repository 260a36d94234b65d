#pragma once
// A developer's tool window drawn in immediate mode: every frame its owner calls BeginFrame, then
// the widgets from top to bottom, then EndFrame. A widget returns true in the frame in which the
// user acted on it. Texts are CP932 bytes like all game text; an id keeps two widgets with the
// same caption apart. The window is a second desktop window beside the game's; focus moving
// between the two keeps the application active.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform {

class DebugUi {
  public:
    virtual ~DebugUi() = default;

    // False when there is nothing to draw this frame: no widget calls and no EndFrame then.
    // ContentChanged says the owner's texts changed since the last frame.
    virtual bool BeginFrame(bool contentChanged) = 0;
    virtual void EndFrame() = 0;

    virtual void Label(const std::string& text) = 0;
    // The next widget goes on the same row as the previous one: right after it, or from AtX.
    virtual void SameLine(int32_t atX) = 0;
    virtual bool Button(const std::string& caption, const std::string& id) = 0;
    // A number field with up/down arrows, kept within [min, max]; true when the value changed.
    virtual bool SpinEdit(const std::string& id, int32_t& value, int32_t min, int32_t max) = 0;
    // True when clicked; Checked then holds the new state.
    virtual bool CheckBox(const std::string& caption, const std::string& id, bool& checked) = 0;
    // Items laid out in Columns; true when an item was clicked (Index holds it then).
    virtual bool RadioGroup(const std::string& id, const std::vector<std::string>& items,
                            int32_t columns, int32_t& index) = 0;
    // Columns x Rows read-only text cells, row by row.
    virtual void Grid(const std::string& id, int32_t columns, int32_t rows,
                      const std::vector<std::string>& cells) = 0;
    // A read-only multi-line text with a vertical scroll bar, kept at its end when lines arrive.
    virtual void Memo(const std::string& id, const std::deque<std::string>& lines, int32_t width,
                      int32_t height, bool scrollToEnd) = 0;
    virtual void TextEdit(const std::string& id, std::string& text) = 0;

    // Tab pages: when BeginPages is true, Page is called for every page and EndPages after them;
    // a Page that returns true is shown and its widgets follow, closed by EndPage.
    virtual bool BeginPages(const std::string& id) = 0;
    virtual bool Page(const std::string& caption, bool shownFirst) = 0;
    virtual void EndPage() = 0;
    virtual void EndPages() = 0;

    // A click on the window's free area (no widget took it) in this frame.
    virtual bool FreeAreaClicked() = 0;
    // The pointer moved over the window in this frame.
    virtual bool PointerMoved() = 0;
    // The outer top-left corner of the window on the screen.
    virtual void MoveTo(int32_t left, int32_t top) = 0;
};

} // namespace platform
