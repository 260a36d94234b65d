#pragma once
// A player at the game's real window: SDL events as the window system makes them, with their
// timestamps, the pointer's positions and SDL's click counts, go through the game's SDL window
// (the dummy driver's) into the harness's game, each once the game's clock reaches its time.
// Presses land where the pointer is when they are made; the game's pointer placements move the
// pointer and send the motion a window system sends after one. A press is counted as SDL counts
// it: the next click of a multi-click when it follows the last press of its button within the
// double-click time and no further than its radius from it, wherever the pointer went between.
// The headless window's own queue (the harness's Key and Click) still comes first.
#include "game_harness.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace platform {
class SdlWindow;
}

class SdlPlayer {
  public:
    // SDL's defaults: a multi-click's presses lie within 500 ms and 32 pixels of each other.
    static constexpr uint32_t kDoubleClickMs = 500;
    static constexpr int32_t kDoubleClickRadius = 32;
    // xdotool's "click --repeat 2 --delay 80".
    static constexpr uint32_t kDoubleClickDelay = 80;

    explicit SdlPlayer(GameHarness& game);
    ~SdlPlayer();
    SdlPlayer(const SdlPlayer&) = delete;
    SdlPlayer& operator=(const SdlPlayer&) = delete;

    // The game clock, in milliseconds.
    uint32_t Now() const;

    // What the player does at a time of the game clock (not before the present).
    void MoveTo(uint32_t at, int32_t x, int32_t y);
    void Press(uint32_t at, uint8_t button = SDL_BUTTON_LEFT);
    void Release(uint32_t at, uint8_t button = SDL_BUTTON_LEFT);
    // A press and its release in the same instant, where the pointer is (xdotool's click).
    void Click(uint32_t at, uint8_t button = SDL_BUTTON_LEFT);
    void DoubleClick(uint32_t at, uint32_t delay = kDoubleClickDelay);
    void Key(uint32_t at, SDL_Keycode key);

    // Lets the game run until its clock reads `until`, each event going into SDL's queue at its
    // time; Play lets ms pass.
    void PlayUntil(uint32_t until);
    void Play(uint32_t ms) { PlayUntil(Now() + ms); }
    // Every event made so far has gone to the window.
    bool Done() const { return scheduled_.empty(); }

    // Where the pointer is, in frame pixels (the window is not in full screen).
    SDL_Point pointer{0, 0};
    // The click counts of the presses sent, in order.
    std::vector<uint8_t> clickCounts;

  private:
    enum class Act { Move, Press, Release, Key };
    struct Action {
        Act act = Act::Move;
        int32_t x = 0, y = 0;
        uint8_t button = SDL_BUTTON_LEFT;
        SDL_Keycode key = SDLK_UNKNOWN;
    };
    struct LastPress {
        bool valid = false;
        uint32_t time = 0;
        SDL_Point at{0, 0};
        uint8_t clicks = 0;
    };

    void Schedule(uint32_t at, const Action& action);
    // Sends the actions due by now to SDL's queue.
    void SendDue();
    void Send(uint32_t time, const Action& action);
    void Push(SDL_Event& event);

    GameHarness& game_;
    std::unique_ptr<platform::SdlWindow> window_;
    // In time order; actions of one instant in the order they were made.
    std::multimap<uint32_t, Action> scheduled_;
    std::array<LastPress, 3> presses_{};
    uint32_t buttonsHeld_ = 0;
};
