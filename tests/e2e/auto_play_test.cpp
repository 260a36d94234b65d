// With "-auto" the first faction is the player's: the same clicks as in a normal game, on the
// turn report's OK and on the phase button, keep the war going turn after turn.
#include "strategy_screen_fixture.h"
#include "strategy_ui/widgets/dialog_frame.h"

namespace {

struct AutoPlayGame : ::testing::Test {
    GameHarness game{{"-auto"}};

    TSLGMode* Mode() { return static_cast<TSLGMode*>(game.form->SLGMode); }

    void ClickSprite(const TModeSprite& s) {
        ASSERT_TRUE(s.Image && s.Image->HasPixels());
        ClickAt(game, s.X + s.Image->Width() / 2, s.Y + s.Image->Height() / 2);
    }

    // Clicks the OK of every report and message box, and through the story's scenes, on the
    // way, as a player does.
    bool ReachPhase(int32_t p) {
        for (int i = 0; i < 3000; ++i) {
            TMode* current = game.Current();
            if (auto* dlg = dynamic_cast<TDialogFrame*>(current);
                dlg && dlg->OkButton && dlg->OkButton->Visible && dlg->OkButton->Image &&
                dlg->OkButton->Image->HasPixels()) {
                ClickSprite(*dlg->OkButton);
                continue;
            }
            // The story's scenes between the turns: a click turns the page.
            if (current && current->ModeName == "AdvMode" && i % 8 == 0) game.Click(400, 300);
            TSLGMode* mode = Mode();
            if (mode && mode->Phase == p && mode->ModeState == mode_state::kRunning &&
                current == mode) {
                auto& screen = static_cast<TStrategyScreen&>(mode->Screen());
                if (screen.PhaseButton && screen.PhaseButton->Enabled) return true;
            }
            game.Frame();
        }
        return false;
    }
};

constexpr int32_t kTurns = kSanitizedBuild ? 1 : 4; // a whole turn of war costs minutes there

TEST_F(AutoPlayGame, TheReportsOkAndThePhaseButtonPlayTurnAfterTurn) {
    ASSERT_TRUE(ReachTitleMenu(game));
    ClickAt(game, kNewGameX, kNewGameY);
    game.Frames(2);
    ClickAt(game, kFirstSideX, kSideY);
    ASSERT_TRUE(ReachPhase(phase::kPrepare));
    ASSERT_TRUE(Mode()->World().PlayerCamp);
    EXPECT_EQ(Mode()->World().PlayerCamp->Index, 0);
    for (int32_t turn = 1; turn <= kTurns; ++turn) {
        ASSERT_EQ(GameProgress.Turn(), turn);
        auto& screen = static_cast<TStrategyScreen&>(Mode()->Screen());
        ClickSprite(*screen.PhaseButton);
        ASSERT_TRUE(ReachPhase(phase::kCommand)) << "turn " << turn;
        ClickSprite(*screen.PhaseButton);
        ASSERT_TRUE(ReachPhase(phase::kPrepare)) << "turn " << turn;
    }
    EXPECT_EQ(GameProgress.Turn(), kTurns + 1);
}

} // namespace
