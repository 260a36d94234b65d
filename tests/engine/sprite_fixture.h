/*
 * Runs sprites without a display: input and frames enter through the form's own handlers, and time
 * stands still until a test sets the clock. SetUp installs that clock before it creates the
 * screen, and TearDown uninstalls it. A test places pictures, moves the clock, updates a sprite or
 * runs a frame, then checks the sprite or the screen's log.
 */
#pragma once
// A form over a headless window with one screen pushed over the root, and a clock the tests
// step by hand.
#include "engine/app_state.h"
#include "engine/compositor.h"
#include "engine/mode.h"
#include "engine/mode_form.h"
#include "engine/sprite.h"
#include "engine/stg_bitmap.h"
#include "platform/clock.h"
#include "platform/headless_window.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ScreenMode : public TMode {
  public:
    explicit ScreenMode(TMode* owner) : TMode(owner) { ModeName = "Screen"; }
    void Click(TModeSprite* s) override { log.push_back("mode click " + Name(s)); }
    void RightClick(TModeSprite* s) override { log.push_back("mode right " + Name(s)); }
    void Tick(TObject* Sender, int32_t Lag) override {
        TMode::Tick(Sender, Lag);
        // The hook is empty until a test sets it, and calling an empty std::function throws.
        if (onTick) onTick();
    }
    static std::string Name(TModeSprite* s) { return s ? std::to_string(s->Tag) : "nil"; }
    std::vector<std::string> log;
    std::function<void()> onTick;
};

struct SpriteTest : ::testing::Test {
    void SetUp() override {
        platform::InstallClock(&clock);
        clock.Set(1000);
        screen = new ScreenMode(form.RootMode.get());
        form.ResetInput();
    }
    void TearDown() override { platform::InstallClock(nullptr); }
    // A picture the test owns, placed in the screen.
    TModeSprite* Place(TModeSprite* s, TABitmap& picture, int x, int y, int z = 0, int alpha = 255,
                       bool keyed = false) {
        return screen->AddSpriteImage(s, &picture, x, y, z, alpha, keyed, true);
    }
    // Offsets count from the 1000 ms set in SetUp, so At(250) puts the clock at 1250.
    void At(uint32_t ms) { clock.Set(1000 + ms); }
    void Frame() { form.DoFrame(nullptr, 0); }
    void Move(int x, int y) { form.DoMouseMove(nullptr, 0, x, y); }
    void Down(int x, int y, TMouseButton b = TMouseButton::Left) {
        form.DoMouseDown(nullptr, b, 0, x, y);
    }
    void Up(int x, int y, TMouseButton b = TMouseButton::Left) {
        form.DoMouseUp(nullptr, b, 0, x, y);
    }

    platform::ManualClock clock;
    platform::HeadlessWindow window;
    // Built on a reference to window, so it must stay declared after it; it is then also destroyed
    // first.
    TModeForm form{window};
    ScreenMode* screen = nullptr;
};
