#pragma once
// The program's one form: start-up, the frame, activation, the posted step messages, the global
// keys, full screen, the root flow between the front-end screens and the strategy game, and
// shut-down. It is the message loop's handler; the loop belongs to it.
#include "engine/main_form_base.h"
#include "engine/mode_results.h"
#include "platform/audio_device.h"
#include "platform/debug_ui.h"
#include "platform/event_loop.h"
#include "platform/window.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The screens the root flow opens, each created with the root as owner; the game's are
// DefaultRootScreens' (default_root_screens.cpp), a test may put its own in.
struct TRootScreens {
    std::function<TMode*(TMode* owner)> Title;
    std::function<TMode*(TMode* owner)> Selection;
    std::function<TStrategyMode*(TMode* owner)> Strategy;
};
TRootScreens DefaultRootScreens();

class TMainForm : public TMainFormBase, public platform::LoopHandler {
  public:
    // The window outlives the form. The form becomes MainForm.
    explicit TMainForm(platform::Window& window, TRootScreens screens = DefaultRootScreens());
    ~TMainForm() override;

    // The whole start-up, each step after those it uses. Arguments exclude the program name.
    // Missing optional data is logged and start-up goes on; any other failure throws.
    void FormCreate(const std::vector<std::string>& arguments);
    // Shut-down; runs once (the destructor calls it when nobody did).
    void FormDestroy();
    // Runs the message loop until the form is closed.
    void Run() { loop_->Run(); }
    platform::EventLoop& Loop() { return *loop_; }

    void DoFrame(TObject* Sender, int32_t Lag) override;
    void ApplyScreenMode() override;
    void SetFrameTimerEnabled(bool enabled) override { frameTimerEnabled_ = enabled; }
    bool FrameTimerEnabled() const { return frameTimerEnabled_; }
    void SetTimer1Enabled(bool enabled) override { loop_->SetInactiveTimer(enabled); }
    bool Timer1Enabled() const { return loop_->InactiveTimerEnabled(); }
    void Close() override { loop_->Quit(); }

    void FormPaint();
    void AppActivate();
    void AppDeactivate();
    void Timer1Timer();
    void WMSlgCommand();
    void WMSlgCommand2();
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void SetDisplayMode(int32_t Width, int32_t Height);
    // One step of the root flow (the frame runs it while the root mode is current).
    void RootFlowStep();

    // Opens the debug window's desktop window at start-up with "-debug"; unset (as in the
    // tests), the debug window keeps its log and labels without one.
    std::function<std::unique_ptr<platform::DebugUi>(int32_t left, int32_t top)> OpenDebugUi;

    // The message loop's events.
    void HandlePosted(const platform::PostedMessage& message) override;
    void HandleInput(const platform::InputEvent& event) override;
    void IdleFrame() override;
    void InactiveTimer() override { Timer1Timer(); }
    void Paint() override { FormPaint(); }
    void Activated() override { AppActivate(); }
    void Deactivated() override { AppDeactivate(); }
    void CloseRequested() override { Close(); }
    // An error the player was told of in the game's words (platform::PlayerError) is shown as it
    // is, any other under the game's line.
    void Failed(const std::exception& error) override;

  private:
    void ReadCommandLine(const std::vector<std::string>& arguments);
    void CreateHintSprite();
    void OpenSound();
    void StartStrategyGame();
    void PaceStartUp();

    TRootScreens screens_;
    std::unique_ptr<platform::EventLoop> loop_;
    bool frameTimerEnabled_ = true;
    bool created_ = false;
    bool destroyed_ = false;
    bool settingsRead_ = false;
    bool startUpPaced_ = false;
    int32_t startUpFrames_ = 0;
};

// The window caption: the product name and its subtitle (CP932).
const std::string& MainFormCaption();

// The error box of an error the game did not word for the player: the player's line (CP932), and
// beneath it what the program reports, for a report.
std::string UnforeseenErrorText(const std::string& sjisLine, const std::exception& error);
