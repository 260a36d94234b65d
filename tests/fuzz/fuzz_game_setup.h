#pragma once
// What the targets that play the game's screens share: a game folder of their own over the
// sample game, a stepped clock, the archives open, and a bare main form over a window that
// shows nothing, with a sound output that plays nothing. Made once, before the first input.
#include "fuzz_game_folder.h"
#include "platform/clock.h"
#include "platform/headless_window.h"
#include "support/bare_main_form.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class TAdvMode;

namespace fuzz {

// Drops every log line: the damaged inputs would fill the output with them.
void QuietLog();

// Hands an adventure mode made for an earlier input its next story: no command of that input
// goes on into this one, and it runs from its first statement as an activation by the strategy
// mode starts it.
void ActivateAgain(TAdvMode& adv);

// Frames are composed as on screen but shown nowhere: copying each one out would cost more
// than everything an input does.
class UnseenWindow : public platform::HeadlessWindow {
  public:
    void Present(const uint8_t*, int32_t, int32_t) override {}
};

class GameSetup {
  public:
    explicit GameSetup(const std::string& tag);
    GameSetup(const GameSetup&) = delete;
    GameSetup& operator=(const GameSetup&) = delete;

    const std::filesystem::path& Folder() const { return folder_.Path(); }
    BareMainForm& Form() { return *form_; }

    // Frame i of a screen: the clock moves on 100 ms and the screen is ticked. Composing costs
    // more than all the rest, so only every thirty-second frame and the last of a screen are
    // composed; what moves by the clock (a fade, a blend, a blink, a transition) goes on as the
    // sprites are collected for a frame, so they are collected, undrawn, every eighth frame
    // while something moves and every sixteenth otherwise.
    void Frame(int i, bool last);

  private:
    void MoveSprites();

    FuzzGameFolder folder_;
    platform::ManualClock clock_;
    UnseenWindow window_;
    std::unique_ptr<BareMainForm> form_;
};

} // namespace fuzz
