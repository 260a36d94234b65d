#pragma once
// Input as the game sees it: Windows virtual-key codes, the three mouse buttons and a shift-state
// set (keys, buttons, double click) with each event. The window layers turn their own events into
// these.
#include <cstdint>

namespace platform {

// The shift-state set; compared as a whole ("exactly Ctrl"), so every member counts.
using ShiftState = uint8_t;
constexpr ShiftState kShiftShift = 0x01;
constexpr ShiftState kShiftAlt = 0x02;
constexpr ShiftState kShiftCtrl = 0x04;
constexpr ShiftState kShiftLeft = 0x08;
constexpr ShiftState kShiftRight = 0x10;
constexpr ShiftState kShiftMiddle = 0x20;
// On a press: the second or later click of a multi-click, as the window system counts them (a
// pointer the game placed in between counts as not moved).
constexpr ShiftState kShiftDouble = 0x40;

enum class MouseButton : uint8_t { Left, Right, Middle };

// Virtual-key codes the game compares against. Letters and digits are their upper-case ASCII.
constexpr uint16_t kVkBack = 8;
constexpr uint16_t kVkTab = 9;
constexpr uint16_t kVkReturn = 13;
constexpr uint16_t kVkShift = 16;
constexpr uint16_t kVkControl = 17;
constexpr uint16_t kVkMenu = 18; // Alt
constexpr uint16_t kVkPause = 19;
constexpr uint16_t kVkCapital = 20; // Caps Lock
constexpr uint16_t kVkEscape = 27;
constexpr uint16_t kVkSpace = 32;
constexpr uint16_t kVkPrior = 33;
constexpr uint16_t kVkNext = 34;
constexpr uint16_t kVkEnd = 35;
constexpr uint16_t kVkHome = 36;
constexpr uint16_t kVkLeft = 37;
constexpr uint16_t kVkUp = 38;
constexpr uint16_t kVkRight = 39;
constexpr uint16_t kVkDown = 40;
constexpr uint16_t kVkInsert = 45;
constexpr uint16_t kVkDelete = 46;
constexpr uint16_t kVkF1 = 112;

// One event from a window, already in the game's terms.
struct InputEvent {
    enum class Type : uint8_t {
        MouseMove,
        MouseDown,
        MouseUp,
        WheelUp,   // one notch
        WheelDown, // one notch
        KeyDown,   // auto-repeat arrives as further key-downs
        KeyUp,
        FocusGained,
        FocusLost,
        Minimized, // the game's window is iconified; its focus is told apart
        Restored,  // shown again after Minimized
        Expose,    // the window needs repainting
        Close,     // the user asked to close the window
    };
    Type type = Type::MouseMove;
    int32_t x = 0, y = 0; // client pixels of the 800x600 frame
    MouseButton button = MouseButton::Left;
    uint16_t key = 0;
    ShiftState shift = 0;
    uint32_t windowId = 0;
};

} // namespace platform
