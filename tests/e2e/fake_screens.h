#pragma once
// Screens for the harness tests: each records what happens to it and closes with a result when
// told to, following the state protocol (result to the parent, state 99, freed on the next Tick).
#include "engine/main_form_base.h"
#include "shell/main_form.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FakeScreen : public TStrategyMode {
  public:
    FakeScreen(TMode* owner, std::string name, std::vector<std::string>* log)
        : TStrategyMode(owner), log_(log) {
        ModeName = std::move(name);
        State = 1;
        Log("open");
    }
    ~FakeScreen() override {
        if (writeOnFree) ParentMode->Result = closeWith;
        Log("freed");
    }

    void Tick(TObject*, int32_t) override {
        ++ticks;
        if (onTick) onTick();
        if (State == 99) {
            Free();
            return;
        }
        if (closing) {
            ParentMode->Result = closeWith;
            State = 99;
            closing = false;
        }
    }
    void StepPhase() override {
        Log("step");
        if (onStep) onStep();
    }
    void CombatStep() override { Log("combat"); }
    void ResetButtonImages() override { Log("reset buttons"); }
    void KeyDown(TObject*, uint16_t& key, TShiftState) override {
        Log("key " + std::to_string(key));
    }

    void Close(int32_t result) {
        closeWith = result;
        closing = true;
    }
    void Log(const std::string& what) {
        if (log_) log_->push_back(ModeName + " " + what);
    }

    int ticks = 0;
    bool closing = false;
    bool writeOnFree = false;
    int32_t closeWith = -1;
    std::function<void()> onTick;
    std::function<void()> onStep;

  private:
    std::vector<std::string>* log_;
};

// The question dialog's keys as the main form sees them.
class FakeQuestion : public FakeScreen, public TYesNoDialog {
  public:
    FakeQuestion(TMode* owner, std::vector<std::string>* log, bool yes, bool no)
        : FakeScreen(owner, "ConfirmDlg", log), yes_(yes), no_(no) {}
    bool YesButtonVisible() const override { return yes_; }
    bool NoButtonVisible() const override { return no_; }
    void PressYes() override { Log("yes"); }
    void PressNo() override { Log("no"); }

  private:
    bool yes_, no_;
};

// Root screens that open fake screens and remember the last of each kind.
struct FakeRootScreens {
    std::vector<std::string> log;
    FakeScreen* title = nullptr;
    FakeScreen* selection = nullptr;
    FakeScreen* strategy = nullptr;

    TRootScreens Screens() {
        TRootScreens s;
        s.Title = [this](TMode* owner) -> TMode* {
            return title = new FakeScreen(owner, "TitleMode", &log);
        };
        s.Selection = [this](TMode* owner) -> TMode* {
            return selection = new FakeScreen(owner, "SelHeadTutor", &log);
        };
        s.Strategy = [this](TMode* owner) -> TStrategyMode* {
            return strategy = new FakeScreen(owner, "SlgMode", &log);
        };
        return s;
    }
};
