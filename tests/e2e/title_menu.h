#pragma once
// Runs the game until the title shows its idle menu (through the logos and the opening on the
// first showing).
#include "game_harness.h"

#include <gtest/gtest.h>

inline bool ReachTitleMenu(GameHarness& game, int frameLimit = 20000) {
    for (int i = 0; i < frameLimit; ++i) {
        TMode* current = game.Current();
        if (current && current->ModeName == "TitleMode" && current->State == 2) {
            // The buttons fade in over 500 ms after the menu opens.
            game.Wait(600);
            return true;
        }
        // The opening story: the reader presses Space to turn each page.
        if (current && current->ModeName == "AdvMode" && i % 8 == 0) game.Key(32);
        game.Frame();
    }
    return false;
}

// A click as a player makes it: the pointer moves there first, so the sprite under it is known.
inline void ClickAt(GameHarness& game, int32_t x, int32_t y,
                    platform::MouseButton button = platform::MouseButton::Left) {
    game.MoveMouse(x, y);
    game.Frame();
    game.Click(x, y, button);
    game.Frames(2);
}
