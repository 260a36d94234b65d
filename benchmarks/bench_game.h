#pragma once
// The real main form on the generated sample game, over a window that shows nothing and a clock
// that only moves when told, stepped frame by frame: the timing programs reach a screen the way
// a player does and then time one part of it.
#include "platform/clock.h"
#include "platform/headless_window.h"
#include "shell/main_form.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace bench {

// Keeps what the game presents out of the timings: the frame stays in the back buffer.
class OffscreenWindow : public platform::HeadlessWindow {
  public:
    void Present(const uint8_t* pixels, int32_t, int32_t) override;
};

// A private folder over the generated game, with a Save folder of its own, so that nothing
// timed writes into the game.
std::filesystem::path PlayFolder();

class BenchGame {
  public:
    BenchGame();
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    void Frame();
    void Frames(int n);
    void Wait(uint32_t ms);
    void Click(int32_t x, int32_t y);
    void Key(uint16_t virtualKey);
    // Through the logos and the opening to the title's idle menu.
    bool ReachTitleMenu();
    // A new game for the first side, run to the player's first prepare phase.
    bool StartNewGame();

    platform::ManualClock clock;
    OffscreenWindow window;
    std::unique_ptr<TMainForm> form;

  private:
    std::filesystem::path folder_;
};

} // namespace bench
