// The title's menu buttons react to the pointer through the whole game loop: the
// hover, pressed and hover-again cells appear in the composed frame.
#include "frontend/title_mode.h"
#include "game_harness.h"
#include "title_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

bool Near(TColor a, TColor b) {
    return std::abs(ColorRed(a) - ColorRed(b)) <= 1 &&
           std::abs(ColorGreen(a) - ColorGreen(b)) <= 1 &&
           std::abs(ColorBlue(a) - ColorBlue(b)) <= 1;
}

TEST(TitleButtons, HoverPressAndReleaseShowTheirCellsInTheFrame) {
    GameHarness game;
    game.MoveMouse(5, 5);
    ASSERT_TRUE(ReachTitleMenu(game));
    // The release stays on the title: the new-game button's action is taken away.
    auto* title = static_cast<TTitleMode*>(game.Current());
    title->Buttons[0]->OnClick = nullptr;
    const TColor normal = RGBColor(92, 100, 60), hover = RGBColor(134, 138, 94),
                 pressed = RGBColor(58, 66, 26);
    // Inside the first button, left of its label.
    auto inside = [&] { return game.BackBuffer().GetColor(612, 374); };
    EXPECT_TRUE(Near(inside(), normal));
    game.MoveMouse(680, 374);
    game.Frames(2);
    EXPECT_TRUE(Near(inside(), hover));
    platform::InputEvent e;
    e.x = 680;
    e.y = 374;
    e.type = platform::InputEvent::Type::MouseDown;
    game.Queue(e);
    game.Frames(2);
    EXPECT_TRUE(Near(inside(), pressed));
    e.type = platform::InputEvent::Type::MouseUp;
    game.Queue(e);
    game.Frames(2);
    EXPECT_TRUE(Near(inside(), hover));
    game.MoveMouse(10, 10);
    game.Frames(2);
    EXPECT_TRUE(Near(inside(), normal));
}

} // namespace
