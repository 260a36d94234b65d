#pragma once
// The headless game: the real main form over a headless window, an injected clock and a private
// copy of the sample game's folder, stepped frame by frame. When a test fails, the last frame is
// written as a PNG next to the test program.
#include "engine/mode.h"
#include "platform/clock.h"
#include "platform/headless_window.h"
#include "platform/message_box.h"
#include "shell/main_form.h"
#include "support/sample_game_folder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Under the sanitizers a turn of the war costs ten times as much, so the longest wars play fewer
// turns there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif

class GameHarness {
  public:
    // Starts the game as "tolvek <arguments>"; the screens default to the game's own.
    explicit GameHarness(std::vector<std::string> arguments = {},
                         TRootScreens screens = DefaultRootScreens(), bool start = true);
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    void Start();
    // Lets time pass until the loop has run one frame (or n frames).
    void Frame();
    void Frames(int n);
    // Lets ms pass and runs whatever the loop has due.
    void Wait(uint32_t ms);

    void MoveMouse(int32_t x, int32_t y);
    void Click(int32_t x, int32_t y, platform::MouseButton button = platform::MouseButton::Left);
    void Key(uint16_t virtualKey, platform::ShiftState shift = 0);
    void Focus(bool gained);
    void Queue(const platform::InputEvent& event) { window.Queue(event); }

    // The mode names from the root to the current mode, following the parents.
    std::vector<std::string> Stack() const;
    TMode& Root() const { return *form->RootMode; }
    TMode* Current() const { return form->CurrentMode; }
    const TABitmap& BackBuffer() const { return form->Compositor->BackBuffer; }

    platform::ManualClock clock;
    platform::HeadlessWindow window;
    std::unique_ptr<TMainForm> form;
    std::vector<std::string> messageBoxes;
    // The game's own folder over the sample data, removed with the harness.
    SampleGameFolder folder{"e2e", SampleGameFolder::Saves::Copied};
    const std::filesystem::path gameFolder = folder.Path();

  private:
    std::vector<std::string> arguments_;
};
