// The war hands its events to the story: a new game's first turn plays the turn-start scene over
// the map, and the turn goes on once the story hands back.
#include "engine/app_state.h"
#include "engine/records.h"
#include "engine/sprite.h"
#include "game_harness.h"
#include "scenario/adv_mode.h"
#include "title_menu.h"
#include "world/strategy_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Strings = std::vector<std::string>;

// Frames until the condition holds, turning the story's pages with Space as a reader does.
template <typename Condition> bool ReadUntil(GameHarness& game, Condition done, int limit = 20000) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        const TMode* current = game.Current();
        if (current && current->ModeName == "AdvMode" && i % 8 == 0) game.Key(32);
        game.Frame();
    }
    return done();
}

// Pixels of two pictures compared on a grid, each channel within tolerance (an opaque sprite is
// drawn through the blend, which may round a channel by one); the first that differs is reported.
::testing::AssertionResult SamePicture(const TABitmap& a, const TABitmap& b, int maxY = 600,
                                       int tolerance = 0) {
    for (int y = 0; y < maxY; y += 7)
        for (int x = 0; x < 800; x += 7) {
            uint8_t ra, ga, ba, rb, gb, bb;
            a.GetRGB(x, y, ra, ga, ba);
            b.GetRGB(x, y, rb, gb, bb);
            if (std::abs(ra - rb) > tolerance || std::abs(ga - gb) > tolerance ||
                std::abs(ba - bb) > tolerance)
                return ::testing::AssertionFailure() << "differs at " << x << "," << y;
        }
    return ::testing::AssertionSuccess();
}

TEST(StoryHandOver, TheFirstTurnPlaysItsSceneOverTheMapAndGoesOn) {
    GameHarness game;
    ASSERT_TRUE(ReachTitleMenu(game));
    ClickAt(game, 680, 374); // new game
    ASSERT_EQ(game.Stack(), (Strings{"Root", "SelHeadTutor"}));
    ClickAt(game, 737 + 28, 543 + 28); // hard
    ClickAt(game, 91 + 28, 543 + 28);  // the second side
    game.Frames(2);

    // The opening event runs first, in the adventure mode the strategy mode keeps.
    auto* slg = static_cast<TSLGMode*>(game.form->SLGMode);
    ASSERT_NE(slg, nullptr);
    ASSERT_EQ(game.Stack(), (Strings{"Root", "SlgMode", "AdvMode"}));
    EXPECT_EQ(GameProgress.EventCode(), -1);
    auto* adv = static_cast<TAdvMode*>(game.Current());
    EXPECT_EQ(adv->Parent, slg);

    // Then the turn-start event, over the strategy screen.
    ASSERT_TRUE(
        ReadUntil(game, [&] { return game.Current() == adv && GameProgress.EventCode() == 0; }));
    EXPECT_EQ(game.Stack(), (Strings{"Root", "SlgMode", "AdvMode"}));
    EXPECT_EQ(GameProgress.Turn(), 1);
    EXPECT_EQ(slg->Phase, phase::kTurnStart);
    TABitmap map;
    map.SetSize(800, 600);
    slg->DrawSprites(map);
    ASSERT_NE(adv->CaptureSprite, nullptr);
    EXPECT_TRUE(SamePicture(*adv->CaptureSprite->Image, map));
    game.Frames(2);
    EXPECT_TRUE(SamePicture(game.BackBuffer(), map, 472, 1)); // above the message window

    // The scene's messages are read, the story hands back and the turn's info phase follows.
    const std::size_t before = adv->BacklogTexts.size();
    ASSERT_TRUE(ReadUntil(game, [&] { return game.Current() != adv; }));
    EXPECT_GE(adv->BacklogTexts.size(), before + 2);
    game.Frames(3);
    EXPECT_EQ(slg->Phase, phase::kInfo);
    EXPECT_EQ(GameProgress.Turn(), 1);
    const Strings stack = game.Stack();
    ASSERT_GE(stack.size(), 2u);
    EXPECT_EQ(stack[1], "SlgMode");
    EXPECT_NE(stack.back(), "AdvMode");
    ASSERT_FALSE(slg->OwnedModes().empty());
    EXPECT_EQ(slg->OwnedModes().front(), adv); // still resident
}

} // namespace
