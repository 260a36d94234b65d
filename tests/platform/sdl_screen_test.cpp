#include "platform/event_loop.h"
#include "platform/sdl/frame_placement.h"
#include "platform/sdl/screen.h"
#include "platform/sdl/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using platform::kFrameHeight;
using platform::kFrameWidth;
using platform::PixelRect;
using platform::WindowPoint;

// A frame whose every pixel tells where it comes from: its position and which frame it is.
std::vector<uint8_t> MarkedFrame(uint8_t mark) {
    std::vector<uint8_t> frame(size_t(kFrameWidth) * kFrameHeight * 4);
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            uint8_t* p = &frame[(size_t(y) * kFrameWidth + x) * 4];
            p[0] = uint8_t(x), p[1] = uint8_t((x >> 8) | (y << 2)), p[2] = mark ^ uint8_t(y >> 6);
            p[3] = 0xFF;
        }
    return frame;
}

uint32_t FramePixel(const std::vector<uint8_t>& frame, int x, int y) {
    const uint8_t* p = &frame[(size_t(y) * kFrameWidth + x) * 4];
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

uint32_t SurfacePixel(SDL_Surface* surface, int x, int y) {
    uint32_t value = 0;
    std::memcpy(&value, static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4,
                4);
    return value & 0xFFFFFF;
}

TEST(FramePlacement, TheLetterboxKeepsTheFrameCentredAtFourToThree) {
    struct Case {
        int w, h;
        PixelRect box;
    } cases[] = {
        {800, 600, {0, 0, 800, 600}},       {1024, 768, {0, 0, 1024, 768}},
        {1920, 1080, {240, 0, 1440, 1080}}, {1280, 1024, {0, 32, 1280, 960}},
        {1366, 768, {171, 0, 1024, 768}},   {0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const PixelRect box = platform::Letterbox(c.w, c.h);
        EXPECT_EQ(box.x, c.box.x) << c.w << "x" << c.h;
        EXPECT_EQ(box.y, c.box.y) << c.w << "x" << c.h;
        EXPECT_EQ(box.w, c.box.w) << c.w << "x" << c.h;
        EXPECT_EQ(box.h, c.box.h) << c.w << "x" << c.h;
    }
}

TEST(FramePlacement, EveryFramePixelHasAWindowPixelThatMapsBackToIt) {
    for (const auto& size : {WindowPoint{800, 600}, WindowPoint{1024, 768}, WindowPoint{1920, 1080},
                             WindowPoint{1280, 1024}}) {
        const PixelRect box = platform::Letterbox(size.x, size.y);
        for (int f = 0; f < kFrameWidth; ++f) {
            const WindowPoint at = platform::WindowFromFrame({f, f % kFrameHeight}, box);
            const WindowPoint back = platform::FrameFromWindow(at, box);
            ASSERT_EQ(back.x, f) << size.x << "x" << size.y;
            ASSERT_EQ(back.y, f % kFrameHeight) << size.x << "x" << size.y;
            ASSERT_GE(at.x, box.x);
            ASSERT_LT(at.x, box.x + box.w);
        }
        // The bars lie outside the frame.
        const WindowPoint left = platform::FrameFromWindow({box.x - 1, box.y - 1}, box);
        const WindowPoint right = platform::FrameFromWindow({box.x + box.w, box.y + box.h}, box);
        EXPECT_LT(left.x, 0);
        EXPECT_LT(left.y, 0);
        EXPECT_GE(right.x, kFrameWidth);
        EXPECT_GE(right.y, kFrameHeight);
    }
}

TEST(FramePlacement, AShiftedFrameCoversOnlyWhatLandsInTheClientArea) {
    struct Case {
        int outX, outY;
        PixelRect covered;
    } cases[] = {
        {0, 0, {0, 0, 800, 600}},   {4, -4, {4, 0, 796, 596}}, {-10, 20, {0, 20, 790, 580}},
        {800, 0, {800, 0, 0, 600}}, {0, -600, {0, 0, 800, 0}}, {-5000, 9000, {0, 600, 0, 0}},
    };
    for (const auto& c : cases) {
        const PixelRect r = platform::CoveredArea(c.outX, c.outY);
        if (c.covered.Empty()) {
            EXPECT_TRUE(r.Empty()) << c.outX << "," << c.outY;
            continue;
        }
        EXPECT_EQ(r.x, c.covered.x) << c.outX << "," << c.outY;
        EXPECT_EQ(r.y, c.covered.y) << c.outX << "," << c.outY;
        EXPECT_EQ(r.w, c.covered.w) << c.outX << "," << c.outY;
        EXPECT_EQ(r.h, c.covered.h) << c.outX << "," << c.outY;
    }
}

TEST(FramePlacement, TheScaledPictureShowsTheFramePixelTheMouseMapsTo) {
    const auto frame = MarkedFrame(0x40);
    const int w = 1920, h = 1080, pitch = w * 4 + 16;
    std::vector<uint8_t> window(size_t(pitch) * h, 0xEE);
    platform::DrawLetterboxed(frame.data(), window.data(), w, h, pitch);
    const PixelRect box = platform::Letterbox(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t shown = 0;
            std::memcpy(&shown, &window[size_t(y) * pitch + size_t(x) * 4], 4);
            const WindowPoint f = platform::FrameFromWindow({x, y}, box);
            const bool inside = x >= box.x && x < box.x + box.w;
            const uint32_t expected = inside ? FramePixel(frame, f.x, f.y) : 0;
            ASSERT_EQ(shown & 0xFFFFFF, expected) << x << "," << y;
        }
}

// A window of the dummy driver with one of the two screens over it.
class ScreenOnDummy : public testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("screen", 0, 0, kFrameWidth, kFrameHeight, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        screen_ = GetParam() ? platform::OpenSurfaceScreen(window_)
                             : platform::OpenRendererScreen(window_);
        ASSERT_NE(screen_, nullptr);
    }
    void TearDown() override {
        screen_.reset();
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_Surface* Shown() {
        SDL_PumpEvents();
        return SDL_GetWindowSurface(window_);
    }
    // Expects the client area (800x600, in a window or scaled into the box) to show `expected`.
    void ExpectShown(const std::function<uint32_t(int, int)>& expected) {
        SDL_Surface* surface = Shown();
        ASSERT_NE(surface, nullptr);
        const PixelRect box = platform::Letterbox(surface->w, surface->h);
        for (int y = 0; y < surface->h; y += 3)
            for (int x = 0; x < surface->w; x += 3) {
                const WindowPoint f = platform::FrameFromWindow({x, y}, box);
                const bool inside = f.x >= 0 && f.x < kFrameWidth && f.y >= 0 && f.y < kFrameHeight;
                ASSERT_EQ(SurfacePixel(surface, x, y), inside ? expected(f.x, f.y) : 0u)
                    << "window " << x << "," << y << " frame " << f.x << "," << f.y;
            }
    }
    SDL_Window* window_ = nullptr;
    std::unique_ptr<platform::SdlScreen> screen_;
};

TEST_P(ScreenOnDummy, AShiftedFrameLeavesTheUncoveredStripAsItWas) {
    ExpectShown([](int, int) { return 0u; }); // black until the first frame
    const auto first = MarkedFrame(0x10), second = MarkedFrame(0x20);
    screen_->Present(first.data(), 0, 0);
    screen_->Present(second.data(), 4, -4);
    auto shifted = [&](int x, int y) {
        return x >= 4 && y < kFrameHeight - 4 ? FramePixel(second, x - 4, y + 4)
                                              : FramePixel(first, x, y);
    };
    ExpectShown(shifted);
    screen_->Present(first.data(), -900, 0); // covers nothing
    ExpectShown(shifted);
    screen_->Show(); // a repaint after the window system lost the pixels
    ExpectShown(shifted);
}

TEST_P(ScreenOnDummy, FullScreenShowsTheClientAreaScaledAndKeepsItOnTheWayBack) {
    const auto first = MarkedFrame(0x10), second = MarkedFrame(0x30);
    screen_->Present(first.data(), 0, 0);
    screen_->SetScaled(true);
    ASSERT_EQ(SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP), 0);
    screen_->Show();
    ASSERT_GT(Shown()->w, kFrameWidth);
    ExpectShown([&](int x, int y) { return FramePixel(first, x, y); });
    screen_->Present(second.data(), 0, 10);
    auto shifted = [&](int x, int y) {
        return y >= 10 ? FramePixel(second, x, y - 10) : FramePixel(first, x, y);
    };
    ExpectShown(shifted);
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, kFrameWidth, kFrameHeight);
    screen_->SetScaled(false);
    screen_->Show();
    ASSERT_EQ(Shown()->w, kFrameWidth);
    ExpectShown(shifted);
    screen_->Present(first.data(), 0, 0);
    ExpectShown([&](int x, int y) { return FramePixel(first, x, y); });
}

INSTANTIATE_TEST_SUITE_P(SurfaceAndRenderer, ScreenOnDummy, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "Surface" : "Renderer";
                         });

TEST(SdlWindow, FullScreenMapsTheMouseBackToFramePixels) {
    platform::SdlWindow window("Tolvek");
    platform::InputEvent event;
    auto moveTo = [&](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        while (window.PollEvent(event))
            if (event.type == platform::InputEvent::Type::MouseMove)
                return WindowPoint{event.x, event.y};
        return WindowPoint{-99, -99};
    };
    EXPECT_EQ(moveTo(512, 384).x, 512); // in a window, window pixels are frame pixels
    ASSERT_TRUE(window.EnterFullScreen());
    ASSERT_EQ(window.DesktopSize().x, 1024); // the dummy driver's desktop, 1.28 times the frame
    const WindowPoint centre = moveTo(512, 384);
    EXPECT_EQ(centre.x, 400);
    EXPECT_EQ(centre.y, 300);
    const WindowPoint corner = moveTo(1023, 767);
    EXPECT_EQ(corner.x, 799);
    EXPECT_EQ(corner.y, 599);
    // The pointer placed over a frame pixel comes back as that pixel.
    for (const auto& f : {WindowPoint{0, 0}, WindowPoint{123, 457}, WindowPoint{799, 599}}) {
        window.PlaceCursor(f.x, f.y);
        platform::InputEvent moved;
        bool seen = false;
        while (window.PollEvent(moved))
            if (moved.type == platform::InputEvent::Type::MouseMove) seen = true, event = moved;
        ASSERT_TRUE(seen);
        EXPECT_EQ(event.x, f.x);
        EXPECT_EQ(event.y, f.y);
    }
    window.LeaveFullScreen();
    EXPECT_EQ(moveTo(512, 384).y, 384);
}

// The window events a switch of the display mode may bring, and whether the game takes input
// afterwards: a window iconified and shown again during the switch keeps its focus, and no focus
// gain follows the restore.
TEST(SdlWindow, TheApplicationIsActiveAfterTheWindowEventsOfADisplaySwitch) {
    platform::SdlWindow window("Tolvek");
    uint32_t id = 0;
    for (uint32_t i = 1; i < 4096; ++i)
        if (SDL_GetWindowFromID(i)) id = i;
    ASSERT_NE(id, 0u);
    platform::LoopHandler handler;
    platform::EventLoop loop(window, handler);
    auto send = [id](SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = static_cast<uint8_t>(what);
        SDL_PushEvent(&e);
    };
    struct Case {
        std::vector<SDL_WindowEventID> events;
        bool active;
    };
    const Case cases[] = {
        {{SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, true},
        {{SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_SHOWN}, true},
        {{SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
         true},
        {{SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED}, false},
        {{SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST}, false},
    };
    for (const Case& c : cases) {
        for (SDL_WindowEventID what : c.events) {
            send(what);
            loop.ProcessMessages(); // each arrives in its own batch
        }
        EXPECT_EQ(loop.Active(), c.active)
            << c.events.size() << " events, last " << c.events.back();
        // Back to a focused, shown window for the next case.
        send(SDL_WINDOWEVENT_RESTORED);
        send(SDL_WINDOWEVENT_FOCUS_GAINED);
        loop.ProcessMessages();
    }
}

// A press is told as the second or later click of a multi-click as SDL counts them, and also when
// SDL counts it as a first only because the game placed the pointer elsewhere between the clicks
// (a menu putting it on an item): the player's hand stayed where it was.
TEST(SdlWindow, APointerPlacedByTheGameBetweenTwoClicksLeavesThemADoubleClick) {
    platform::SdlWindow window("Tolvek");
    platform::InputEvent event;
    while (window.PollEvent(event)) {
    }
    // Whether the press at (x, y) at time t, with SDL's click count, came as a later click.
    auto later = [&](uint32_t t, int x, int y, uint8_t clicks, uint8_t button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.timestamp = t;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PeepEvents(&e, 1, SDL_ADDEVENT, 0, 0);
        for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            e = SDL_Event{};
            e.type = type;
            e.button.timestamp = t;
            e.button.button = button;
            e.button.clicks = clicks;
            e.button.x = x;
            e.button.y = y;
            SDL_PeepEvents(&e, 1, SDL_ADDEVENT, 0, 0);
        }
        bool seen = false, isLater = false;
        while (window.PollEvent(event))
            if (event.type == platform::InputEvent::Type::MouseDown) {
                seen = true;
                isLater = (event.shift & platform::kShiftDouble) != 0;
            }
        EXPECT_TRUE(seen);
        return isLater;
    };
    // SDL's own count.
    EXPECT_FALSE(later(1000, 45, 567, 1));
    EXPECT_TRUE(later(1080, 45, 567, 2));
    EXPECT_TRUE(later(1160, 45, 567, 3));
    // The game places the pointer between two clicks: SDL counts the second as a first.
    EXPECT_FALSE(later(3000, 45, 567, 1));
    window.PlaceCursor(424, 197);
    EXPECT_TRUE(later(3080, 424, 197, 1));
    EXPECT_TRUE(later(3160, 430, 190, 1)); // within the radius, a third
    // Not once the double-click time has passed, nor when the hand moved on, nor for another
    // button.
    EXPECT_FALSE(later(5000, 45, 567, 1));
    window.PlaceCursor(424, 197);
    EXPECT_FALSE(later(5600, 424, 197, 1));
    EXPECT_FALSE(later(7000, 45, 567, 1));
    window.PlaceCursor(424, 197);
    EXPECT_FALSE(later(7080, 500, 197, 1));
    EXPECT_FALSE(later(9000, 45, 567, 1));
    window.PlaceCursor(424, 197);
    EXPECT_FALSE(later(9080, 424, 197, 1, SDL_BUTTON_RIGHT));
}

} // namespace
