#pragma once
// A strategy mode on the sample world with its dialogs and services faked: posted messages queue
// up, script events and dialogs answer at once, and each hand-over is recorded.
#include "engine/app_state.h"
#include "engine/records.h"
#include "platform/file_resolver.h"
#include "support/sample_game_folder.h"
#include "world/strategy_mode.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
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
    class FakeDialogs : public TNullSLGDialogs {
      public:
        explicit FakeDialogs(StrategyFixture& f) : TNullSLGDialogs(*f.mode), f_(f) {}
        void ShowInfoDialog() override {
            f_.dialogs.push_back(ResultInfoDlg);
            TNullSLGDialogs::ShowInfoDialog();
        }
        void OpenMessageDialog(int32_t subCode, bool paged) override {
            f_.dialogs.push_back(subCode);
            TNullSLGDialogs::OpenMessageDialog(subCode, paged);
        }

      private:
        StrategyFixture& f_;
    };
    // Messages queue up, script events are recorded, and the computer players plan only when
    // a test asks for them.
    class FakeServices : public TNullSLGServices {
      public:
        explicit FakeServices(StrategyFixture& f) : TNullSLGServices(*f.mode), f_(f) {}
        void Post(uint32_t message) override { f_.posted.push_back(message); }
        void ActivateAdventure() override {
            f_.events.push_back({f_.mode->Phase, GameProgress.EventCode()});
            TNullSLGServices::ActivateAdventure();
        }
        void CombatStep() override { f_.combatStep(); }
        void EconomyAI() override {
            if (f_.computerPlayers) TNullSLGServices::EconomyAI();
        }
        void MilitaryAI() override {
            if (f_.computerPlayers) TNullSLGServices::MilitaryAI();
        }
        int32_t RouteAirDefence(const TButai& unit) override {
            return f_.routeAirDefence ? f_.routeAirDefence(unit) : 0;
        }

      private:
        StrategyFixture& f_;
    };

    void SetUp() override {
        platform::SetGameRoot(SampleGameData());
        TurnHistory = std::make_unique<platform::MemoryStream>();
        mode = std::make_unique<TSLGMode>(nullptr);
        mode->SetDialogs(std::make_unique<FakeDialogs>(*this));
        mode->SetServices(std::make_unique<FakeServices>(*this));
        combatStep = [this] {
            ++combatSteps;
            mode->CombatQueue.Clear();
            mode->Phase = phase::kMove;
            posted.push_back(WM_SLGCOMMAND);
        };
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
                if (m == WM_SLGCOMMAND) {
                    steps.push_back(mode->Phase);
                    // Left queued, so that the next Play goes on with the next turn.
                    if (mode->Phase == phase::kTurnStart && GameProgress.Turn() == last) return;
                    posted.pop_front();
                    mode->StepPhase();
                } else {
                    posted.pop_front();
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
    // What the faked services do for a battle step and a computer unit's route.
    std::function<void()> combatStep;
    std::function<int32_t(const TButai&)> routeAirDefence;
    bool computerPlayers = false;
};
