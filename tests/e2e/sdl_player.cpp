/*
 * Plays timed mouse and key actions into SDL's event queue and makes the SDL window the event
 * source of the harness's game. Actions wait in scheduled_ by game-clock time; SendDue takes out
 * those that are due, Send builds their events and Push queues them. SendDue runs when the game
 * polls for an event and at the end of PlayUntil. The pointer and the press records change as
 * actions are sent, not as they are scheduled, so a press lands where the earlier sent actions
 * left the pointer.
 */
#include "sdl_player.h"

#include "platform/sdl/window.h"

#include <gtest/gtest.h>

#include <cstdlib>

SdlPlayer::SdlPlayer(GameHarness& game)
    : game_(game), window_(std::make_unique<platform::SdlWindow>("Tolvek")) {
    // What the dummy driver says of its new window (shown, focus) is no part of the play.
    platform::InputEvent ignored;
    while (window_->PollEvent(ignored)) {
    }
    // Due actions are queued before the poll, so the same poll can already return them.
    game_.window.eventSource = [this](platform::InputEvent& event) {
        SendDue();
        return window_->PollEvent(event);
    };
    game_.window.cursorPlaced = [this](int32_t x, int32_t y) {
        // The window system moves the pointer and tells of it with a motion, as for a hand.
        window_->PlaceCursor(x, y);
        Action move;
        move.act = Act::Move;
        move.x = x;
        move.y = y;
        // Sent at once, not scheduled, so a press sent later lands at the new place.
        Send(Now(), move);
    };
}

SdlPlayer::~SdlPlayer() {
    // Both callbacks hold this player's address, and the harness may outlive it.
    game_.window.eventSource = nullptr;
    game_.window.cursorPlaced = nullptr;
}

uint32_t SdlPlayer::Now() const {
    return game_.clock.Now();
}

void SdlPlayer::Schedule(uint32_t at, const Action& action) {
    // A failed check does not stop here: the action is still stored and goes out with the next
    // SendDue.
    EXPECT_GE(at, Now()) << "an event in the past";
    scheduled_.emplace(at, action);
}

void SdlPlayer::MoveTo(uint32_t at, int32_t x, int32_t y) {
    Action a;
    a.act = Act::Move;
    a.x = x;
    a.y = y;
    Schedule(at, a);
}

void SdlPlayer::Press(uint32_t at, uint8_t button) {
    Action a;
    a.act = Act::Press;
    a.button = button;
    Schedule(at, a);
}

void SdlPlayer::Release(uint32_t at, uint8_t button) {
    Action a;
    a.act = Act::Release;
    a.button = button;
    Schedule(at, a);
}

void SdlPlayer::Click(uint32_t at, uint8_t button) {
    // Equal times keep their order of insertion, so the press must be scheduled first.
    Press(at, button);
    Release(at, button);
}

void SdlPlayer::DoubleClick(uint32_t at, uint32_t delay) {
    Click(at);
    Click(at + delay);
}

void SdlPlayer::Key(uint32_t at, SDL_Keycode key) {
    Action a;
    a.act = Act::Key;
    a.key = key;
    Schedule(at, a);
}

void SdlPlayer::PlayUntil(uint32_t until) {
    while (Now() < until) {
        game_.clock.Advance(1);
        game_.form->Loop().Iterate();
    }
    // Catches actions due at `until` that no poll has fetched, also when the loop did not run.
    SendDue();
}

void SdlPlayer::SendDue() {
    while (!scheduled_.empty() && scheduled_.begin()->first <= Now()) {
        // Copied, because the erase destroys the map's entry before Send uses it.
        const auto [time, action] = *scheduled_.begin();
        scheduled_.erase(scheduled_.begin());
        Send(time, action);
    }
}

void SdlPlayer::Push(SDL_Event& event) {
    // Added as they are, with their own timestamps (SDL_PushEvent would stamp them anew).
    ASSERT_EQ(SDL_PeepEvents(&event, 1, SDL_ADDEVENT, 0, 0), 1) << SDL_GetError();
}

void SdlPlayer::Send(uint32_t time, const Action& action) {
    SDL_Event e{};
    switch (action.act) {
    case Act::Move:
        e.type = SDL_MOUSEMOTION;
        e.motion.timestamp = time;
        e.motion.x = action.x;
        e.motion.y = action.y;
        // Taken before pointer changes: from (100, 50) to (130, 40) gives 30 and -10.
        e.motion.xrel = action.x - pointer.x;
        e.motion.yrel = action.y - pointer.y;
        e.motion.state = buttonsHeld_;
        pointer = SDL_Point{action.x, action.y};
        break;
    case Act::Press:
    case Act::Release: {
        const bool down = action.act == Act::Press;
        const std::size_t index = action.button == SDL_BUTTON_LEFT    ? 0
                                  : action.button == SDL_BUTTON_RIGHT ? 1
                                                                      : 2;
        LastPress& last = presses_[index];
        if (down) {
            // SDL's count: reset by the time or by the pointer's distance from the last press,
            // however the pointer got there.
            const bool next = last.valid && time - last.time < kDoubleClickMs &&
                              std::abs(pointer.x - last.at.x) <= kDoubleClickRadius &&
                              std::abs(pointer.y - last.at.y) <= kDoubleClickRadius;
            // Measured from the last press, not the first: presses at 0, 400 and 800 ms on one
            // spot count 1, 2, 3, and one at 1300 counts 1 again. Stops at 255, where a uint8_t
            // would wrap to 0.
            last.clicks =
                next ? static_cast<uint8_t>(last.clicks == 255 ? 255 : last.clicks + 1) : 1;
            last.valid = true;
            last.time = time;
            last.at = pointer;
            clickCounts.push_back(last.clicks);
            buttonsHeld_ |= SDL_BUTTON(action.button);
        } else {
            buttonsHeld_ &= ~SDL_BUTTON(action.button);
        }
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.timestamp = time;
        e.button.button = action.button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        // A release leaves the record alone, so it carries its press's count.
        e.button.clicks = last.clicks;
        e.button.x = pointer.x;
        e.button.y = pointer.y;
        break;
    }
    case Act::Key: {
        for (const bool down : {true, false}) {
            SDL_Event k{};
            k.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            k.key.timestamp = time;
            k.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            k.key.keysym.sym = action.key;
            k.key.keysym.scancode = SDL_GetScancodeFromKey(action.key);
            Push(k);
        }
        // Both key events are already queued; going on would push the empty e too.
        return;
    }
    }
    Push(e);
}
