#include "platform/sdl/window.h"

#include "platform/cp932.h"
#include "platform/log.h"
#include "platform/sdl/event_route.h"
#include "platform/sdl/frame_placement.h"
#include "platform/sdl/screen.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace platform {
namespace {
std::atomic<bool> closeSignalled{false};
extern "C" void OnCloseSignal(int) {
    closeSignalled = true;
}
} // namespace

void CatchCloseSignals() {
    struct sigaction action {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

uint16_t VirtualKeyFromSdl(int32_t key) {
    if (key >= 'a' && key <= 'z') return static_cast<uint16_t>(key - 'a' + 'A');
    if (key >= '0' && key <= '9') return static_cast<uint16_t>(key);
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint16_t>(kVkF1 + (key - SDLK_F1));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<uint16_t>(97 + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_BACKSPACE:
        return kVkBack;
    case SDLK_TAB:
        return kVkTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return kVkReturn;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return kVkShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return kVkControl;
    case SDLK_LALT:
    case SDLK_RALT:
        return kVkMenu;
    case SDLK_PAUSE:
        return kVkPause;
    case SDLK_CAPSLOCK:
        return kVkCapital;
    case SDLK_ESCAPE:
        return kVkEscape;
    case SDLK_SPACE:
        return kVkSpace;
    case SDLK_PAGEUP:
        return kVkPrior;
    case SDLK_PAGEDOWN:
        return kVkNext;
    case SDLK_END:
        return kVkEnd;
    case SDLK_HOME:
        return kVkHome;
    case SDLK_LEFT:
        return kVkLeft;
    case SDLK_UP:
        return kVkUp;
    case SDLK_RIGHT:
        return kVkRight;
    case SDLK_DOWN:
        return kVkDown;
    case SDLK_INSERT:
        return kVkInsert;
    case SDLK_DELETE:
        return kVkDelete;
    case SDLK_KP_0:
        return 96;
    case SDLK_KP_MULTIPLY:
        return 106;
    case SDLK_KP_PLUS:
        return 107;
    case SDLK_KP_MINUS:
        return 109;
    case SDLK_KP_PERIOD:
        return 110;
    case SDLK_KP_DIVIDE:
        return 111;
    case SDLK_SEMICOLON:
        return 186;
    case SDLK_EQUALS:
        return 187;
    case SDLK_COMMA:
        return 188;
    case SDLK_MINUS:
        return 189;
    case SDLK_PERIOD:
        return 190;
    case SDLK_SLASH:
        return 191;
    case SDLK_BACKQUOTE:
        return 192;
    case SDLK_LEFTBRACKET:
        return 219;
    case SDLK_BACKSLASH:
        return 220;
    case SDLK_RIGHTBRACKET:
        return 221;
    case SDLK_QUOTE:
        return 222;
    default:
        return 0;
    }
}

namespace {

// The game's pointer: a 32x32 arrow, black outline on a pale gold fill, hot spot at the tip.
SDL_Cursor* MakeGameCursor() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    const int pitch = surface->pitch / 4;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Inside the arrow: a wedge 0 <= x <= y/2+y/4 for y < 20, plus a short tail.
            const bool wedge = y < 20 && x <= (y * 3) / 4;
            const bool tail = y >= 14 && y < 26 && x >= (y - 14) / 2 + 4 && x <= (y - 14) / 2 + 7;
            const bool inside = wedge || tail;
            uint32_t colour = 0;
            if (inside) {
                const bool edge =
                    x == 0 || (wedge && (x == (y * 3) / 4 || y == 19)) ||
                    (tail && !wedge && (x == (y - 14) / 2 + 4 || x == (y - 14) / 2 + 7 || y == 25));
                colour = edge ? 0xFF000000u : 0xFFF0D890u;
            }
            pixels[y * pitch + x] = colour;
        }
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, 0, 0);
    SDL_FreeSurface(surface);
    return cursor;
}

// A number a hint of SDL's holds, or the default SDL takes without one.
int HintOr(const char* name, int fallback) {
    const char* hint = SDL_GetHint(name);
    return hint && *hint ? SDL_atoi(hint) : fallback;
}

ShiftState ModifierShift(uint16_t modifiers) {
    ShiftState s = 0;
    if (modifiers & KMOD_SHIFT) s |= kShiftShift;
    if (modifiers & KMOD_ALT) s |= kShiftAlt;
    if (modifiers & KMOD_CTRL) s |= kShiftCtrl;
    return s;
}

} // namespace

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlScreen> screen;
    SDL_Cursor* cursor = nullptr;
    std::deque<InputEvent> pending;
    ShiftState buttons = 0;
    float wheel = 0;
    bool fullScreen = false;
    // Where the pointer is in window pixels, as the events and the game's placements left it.
    WindowPoint pointer;
    // The last press of each button (left, right, middle), for the click count of the next.
    struct Press {
        bool valid = false;
        uint32_t time = 0;
        WindowPoint at;
        uint8_t clicks = 0;
    };
    std::array<Press, 3> presses;

    std::function<void(const void*)> otherWindows;

    ShiftState Shift() const { return ModifierShift(SDL_GetModState()) | buttons; }
    // Input for another of the program's windows goes to that window's handler.
    bool Ours(uint32_t windowId, const SDL_Event& e) {
        if (windowId == 0 || windowId == SDL_GetWindowID(window)) return true;
        if (otherWindows) otherWindows(&e);
        return false;
    }
    // A window point as a frame point: the same in a window, scaled back in full screen.
    WindowPoint ToFrame(int32_t x, int32_t y) const {
        if (!fullScreen) return {x, y};
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return FrameFromWindow({x, y}, Letterbox(w, h));
    }
    bool Translate(const SDL_Event& e);
    uint8_t Clicks(const SDL_MouseButtonEvent& press, Press& last) const;
    void PointerPlaced(WindowPoint at);
};

// SDL counts a press as the next click of a multi-click only while the pointer stays within a
// few pixels of the last press, and a pointer the game placed (a menu or a dialog putting it on
// its first item) has left them although the player's hand has not moved: the placement moves
// the last presses along with the pointer, and a press near where they went, within the
// double-click time, is counted as the next click all the same.
uint8_t SdlWindow::Impl::Clicks(const SDL_MouseButtonEvent& press, Press& last) const {
    uint8_t clicks = std::max<uint8_t>(press.clicks, 1);
    const int radius = HintOr(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, 32);
    const uint32_t time = static_cast<uint32_t>(HintOr(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, 500));
    if (last.valid && press.timestamp - last.time < time &&
        std::abs(press.x - last.at.x) <= radius && std::abs(press.y - last.at.y) <= radius)
        clicks = std::max<uint8_t>(clicks, last.clicks == 255 ? 255 : last.clicks + 1);
    last = Press{true, press.timestamp, {press.x, press.y}, clicks};
    return clicks;
}

void SdlWindow::Impl::PointerPlaced(WindowPoint at) {
    for (Press& p : presses) {
        p.at.x += at.x - pointer.x;
        p.at.y += at.y - pointer.y;
    }
    pointer = at;
}

SdlWindow::SdlWindow(const std::string& sjisCaption) : impl_(std::make_unique<Impl>()) {
    // Events posted while the queue is drained come out in the same drain.
    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    // The window's own surface (shared memory on X) rather than one SDL backs with a GL
    // texture: it shows a frame several times faster on a software GL such as llvmpipe.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Full screen stays up when another window (a message box, the debug window) takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
    impl_->window = SDL_CreateWindow(SjisToUtf8(sjisCaption).c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, kFrameWidth, kFrameHeight, 0);
    if (!impl_->window) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
    try {
        impl_->screen = OpenSurfaceScreen(impl_->window);
        if (!impl_->screen) impl_->screen = OpenRendererScreen(impl_->window);
    } catch (...) {
        SDL_DestroyWindow(impl_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw;
    }
}

SdlWindow::~SdlWindow() {
    if (impl_->cursor) SDL_FreeCursor(impl_->cursor);
    impl_->screen.reset();
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindow::Impl::Translate(const SDL_Event& e) {
    if (ClaimedElsewhere(e)) return false; // the program's other windows take their own events
    InputEvent out;
    switch (e.type) {
    case SDL_QUIT:
        out.type = InputEvent::Type::Close;
        break;
    case SDL_WINDOWEVENT:
        out.windowId = e.window.windowID;
        if (e.window.windowID != SDL_GetWindowID(window) && otherWindows) otherWindows(&e);
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.type = InputEvent::Type::FocusGained;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.type = InputEvent::Type::FocusLost;
            break;
        // A window iconified and shown again keeps its focus as far as the window system is
        // concerned, and no focus gain follows the restore: the two are told apart from focus.
        case SDL_WINDOWEVENT_MINIMIZED:
            out.type = e.window.windowID == SDL_GetWindowID(window) ? InputEvent::Type::Minimized
                                                                    : InputEvent::Type::FocusLost;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (e.window.windowID != SDL_GetWindowID(window)) return false;
            out.type = InputEvent::Type::Restored;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            screen->Show(); // the window system lost our pixels; the game repaints its frame too
            out.type = InputEvent::Type::Expose;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            if (e.window.windowID != SDL_GetWindowID(window)) return false; // not the game's
            out.type = InputEvent::Type::Close;
            break;
        default:
            return false;
        }
        break;
    case SDL_MOUSEMOTION: {
        if (!Ours(e.motion.windowID, e)) return false;
        out.type = InputEvent::Type::MouseMove;
        pointer = {e.motion.x, e.motion.y};
        const WindowPoint at = ToFrame(e.motion.x, e.motion.y);
        out.x = at.x;
        out.y = at.y;
        out.shift = Shift();
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (!Ours(e.button.windowID, e)) return false;
        ShiftState bit = 0;
        std::size_t index = 0;
        switch (e.button.button) {
        case SDL_BUTTON_LEFT:
            out.button = MouseButton::Left, bit = kShiftLeft, index = 0;
            break;
        case SDL_BUTTON_RIGHT:
            out.button = MouseButton::Right, bit = kShiftRight, index = 1;
            break;
        case SDL_BUTTON_MIDDLE:
            out.button = MouseButton::Middle, bit = kShiftMiddle, index = 2;
            break;
        default:
            return false;
        }
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        buttons = down ? (buttons | bit) : (buttons & ~bit);
        out.type = down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
        pointer = {e.button.x, e.button.y};
        const WindowPoint at = ToFrame(e.button.x, e.button.y);
        out.x = at.x;
        out.y = at.y;
        // The second and later clicks of a multi-click are told apart.
        const bool later = down && Clicks(e.button, presses[index]) >= 2;
        out.shift = Shift() | (later ? kShiftDouble : 0);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (!Ours(e.wheel.windowID, e)) return false;
        // Cut into notches; a smooth wheel adds up until a whole notch is reached.
        float y = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        wheel += y;
        int x = 0, yPos = 0;
        SDL_GetMouseState(&x, &yPos);
        const WindowPoint at = ToFrame(x, yPos);
        while (std::fabs(wheel) >= 1.0f) {
            InputEvent notch;
            notch.type = wheel > 0 ? InputEvent::Type::WheelUp : InputEvent::Type::WheelDown;
            notch.x = at.x;
            notch.y = at.y;
            notch.shift = Shift();
            pending.push_back(notch);
            wheel += wheel > 0 ? -1.0f : 1.0f;
        }
        return false;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (!Ours(e.key.windowID, e)) return false;
        out.key = VirtualKeyFromSdl(e.key.keysym.sym);
        if (out.key == 0) return false;
        out.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        out.shift = ModifierShift(e.key.keysym.mod) | buttons;
        break;
    default:
        return false;
    }
    pending.push_back(out);
    return true;
}

void SdlWindow::SetOtherWindowHandler(std::function<void(const void* sdlEvent)> handler) {
    impl_->otherWindows = std::move(handler);
}

bool SdlWindow::PollEvent(InputEvent& event) {
    if (closeSignalled.exchange(false)) {
        event = InputEvent{};
        event.type = InputEvent::Type::Close;
        return true;
    }
    SDL_Event e;
    while (impl_->pending.empty() && SDL_PollEvent(&e))
        impl_->Translate(e);
    if (impl_->pending.empty()) return false;
    event = impl_->pending.front();
    impl_->pending.pop_front();
    return true;
}

void SdlWindow::WaitEvent(uint32_t timeoutMs) {
    if (!impl_->pending.empty()) return;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs));
}

void SdlWindow::SetCaption(const std::string& sjisCaption) {
    SDL_SetWindowTitle(impl_->window, SjisToUtf8(sjisCaption).c_str());
}

void SdlWindow::Present(const uint8_t* pixels, int32_t outX, int32_t outY) {
    impl_->screen->Present(pixels, outX, outY);
}

void SdlWindow::SetBordered(bool bordered) {
    SDL_SetWindowBordered(impl_->window, bordered ? SDL_TRUE : SDL_FALSE);
}

bool SdlWindow::EnterFullScreen() {
    impl_->screen->SetScaled(true);
    if (SDL_SetWindowFullscreen(impl_->window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log(std::string("Full screen refused: ") + SDL_GetError());
        impl_->screen->SetScaled(false);
        return false;
    }
    impl_->fullScreen = true;
    impl_->screen->Show();
    // The window manager may take the focus away while it re-frames the window: ask for it back
    // so that input works at once.
    SDL_RaiseWindow(impl_->window);
    return true;
}

void SdlWindow::LeaveFullScreen() {
    SDL_SetWindowFullscreen(impl_->window, 0);
    SDL_SetWindowSize(impl_->window, kFrameWidth, kFrameHeight);
    SDL_SetWindowPosition(impl_->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    impl_->fullScreen = false;
    impl_->screen->SetScaled(false);
    impl_->screen->Show();
    SDL_RaiseWindow(impl_->window);
}

WindowPoint SdlWindow::DesktopSize() {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {kFrameWidth, kFrameHeight};
    return {mode.w, mode.h};
}

WindowPoint SdlWindow::OuterPosition() {
    int x = 0, y = 0, top = 0, left = 0;
    SDL_GetWindowPosition(impl_->window, &x, &y);
    if (SDL_GetWindowBordersSize(impl_->window, &top, &left, nullptr, nullptr) != 0) top = left = 0;
    return {x - left, y - top};
}

void SdlWindow::MoveTo(int32_t left, int32_t top) {
    int borderTop = 0, borderLeft = 0;
    if (SDL_GetWindowBordersSize(impl_->window, &borderTop, &borderLeft, nullptr, nullptr) != 0)
        borderTop = borderLeft = 0;
    SDL_SetWindowPosition(impl_->window, left + borderLeft, top + borderTop);
}

int32_t SdlWindow::CaptionHeight() {
    int top = 0, left = 0;
    if (SDL_GetWindowBordersSize(impl_->window, &top, &left, nullptr, nullptr) == 0 && top > left)
        return top - left;
    return 19; // a classic Windows caption, when the window manager tells none
}

void SdlWindow::ShowGameCursor() {
    if (!impl_->cursor) impl_->cursor = MakeGameCursor();
    if (impl_->cursor) SDL_SetCursor(impl_->cursor);
}

void SdlWindow::PlaceCursor(int32_t frameX, int32_t frameY) {
    WindowPoint at{frameX, frameY};
    if (impl_->fullScreen) {
        int w = 0, h = 0;
        SDL_GetWindowSize(impl_->window, &w, &h);
        at = WindowFromFrame(at, Letterbox(w, h));
    }
    impl_->PointerPlaced(at);
    SDL_WarpMouseInWindow(impl_->window, at.x, at.y);
}

bool SdlWindow::KeyHeld(uint16_t virtualKey) {
    const SDL_Keymod mod = SDL_GetModState();
    switch (virtualKey) {
    case kVkShift:
        return mod & KMOD_SHIFT;
    case kVkControl:
        return mod & KMOD_CTRL;
    case kVkMenu:
        return mod & KMOD_ALT;
    default:
        break;
    }
    SDL_Keycode key = SDLK_UNKNOWN;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        key = virtualKey - 'A' + 'a';
    else if ((virtualKey >= '0' && virtualKey <= '9') || virtualKey == kVkSpace ||
             virtualKey == kVkReturn || virtualKey == kVkEscape)
        key = virtualKey;
    if (key == SDLK_UNKNOWN) return false;
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    return state[SDL_GetScancodeFromKey(key)] != 0;
}

bool SdlWindow::KeyToggled(uint16_t virtualKey) {
    if (virtualKey == kVkCapital) return SDL_GetModState() & KMOD_CAPS;
    return false;
}

} // namespace platform
