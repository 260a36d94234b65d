#pragma once
// A strategy mode on the sample world with every hook faked: posted messages queue up, script
// events and dialogs answer at once, and each hand-over is recorded.
#include "engine/app_state.h"
#include "engine/records.h"
#include "platform/file_resolver.h"
#include "world/strategy_mode.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

struct ScriptEvent {
    int32_t Phase;
    int32_t EventCode;
    bool operator==(const ScriptEvent&) const = default;
};

class StrategyFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetGameRoot(GAME_DATA_DIR);
        IsRestoring = 0;
        AutoPlay = 0;
        SystemMessages.Clear();
        TurnHistory = std::make_unique<platform::MemoryStream>();
        TSLGHooks h;
        h.Post = [this](uint32_t m) { posted.push_back(m); };
        h.ActivateAdventure = [this] {
            events.push_back({mode->Phase, GameProgress.EventCode()});
            mode->Result = ResultAdvReturn;
        };
        h.OpenMessageDialog = [this](int32_t cls, int32_t sub, bool) {
            dialogs.push_back(sub);
            mode->Result = cls + sub;
        };
        h.ShowInfoDialog = [this] {
            dialogs.push_back(ResultInfoDlg);
            mode->Result = ResultInfoDlg + message_box::kReport;
        };
        h.CombatStep = [this] {
            ++combatSteps;
            mode->CombatQueue.Clear();
            mode->Phase = phase::kMove;
            posted.push_back(WM_SLGCOMMAND);
        };
        mode = std::make_unique<TSLGMode>(nullptr, h);
    }
    void TearDown() override {
        mode.reset();
        TurnHistory.reset();
    }

    // Runs the mode as the main window would, pressing the phase button in the player's
    // phases, until `turns` turns have ended or the game stops.
    void Play(int turns) {
        const int32_t last = GameProgress.Turn() + turns;
        for (int guard = 0; guard < 10000; ++guard) {
            if (!posted.empty()) {
                const uint32_t m = posted.front();
                posted.pop_front();
                if (m == WM_SLGCOMMAND) {
                    steps.push_back(mode->Phase);
                    if (mode->Phase == phase::kTurnStart && GameProgress.Turn() == last) return;
                    mode->StepPhase();
                } else {
                    mode->CombatStep();
                }
                continue;
            }
            const int32_t s = mode->ModeState;
            if (s == mode_state::kStart || s == mode_state::kBuildScreen ||
                s == mode_state::kFirstTurn || s == mode_state::kWaitChild) {
                if (s == mode_state::kWaitChild && mode->Result == -1) return;
                mode->Tick(nullptr, 0);
                continue;
            }
            if (s == mode_state::kRunning &&
                (mode->Phase == phase::kPrepare || mode->Phase == phase::kCommand)) {
                mode->PhaseButtonClick();
                continue;
            }
            return;
        }
        FAIL() << "the turn machine did not settle";
    }

    TSLGWorld& W() { return mode->World(); }
    TArea* Area(int a) { return W().AreaAt(a); }

    std::unique_ptr<TSLGMode> mode;
    std::deque<uint32_t> posted;
    std::vector<ScriptEvent> events;
    std::vector<int32_t> dialogs;
    std::vector<int32_t> steps;
    int combatSteps = 0;
};
