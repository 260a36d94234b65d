// Plays the input as the story's script in the adventure mode, with every command the mode
// registers, over the sample game's pictures and dialogue and a new sample world for the world
// commands and queries: up to 100 frames of 100 ms on a stepped clock, the player clicking every
// second frame and holding Ctrl now and then. What the commands do with the script's numbers
// and names may not crash, overflow or hang.
// The adventure mode is made once and then, as under the strategy mode, handed back and
// activated again for each input (a fresh one would spend most of the time building its
// statement records and scene); one still busy after the frames is handed back as its last
// command would, or freed when it has a screen open over it. The world tables are read once
// too, and each input's world is built from a copy of their rows; every picture is decoded once.
#include "engine/app_state.h"
#include "engine/debug_log.h"
#include "engine/mode_form.h"
#include "engine/records.h"
#include "fuzz_game_setup.h"
#include "scenario/adv_mode.h"
#include "scenario/adventure_values.h"
#include "support/strategy_turns.h"
#include "world/strategy_mode.h"
#include "world/table_sources.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

namespace {

class Stage {
  public:
    Stage() {
        // A parent named as the strategy mode keeps the adventure for the next event.
        parent_ = new TMode(form_->RootMode.get());
        parent_->ModeName = "SlgMode";
        tables_ = std::make_unique<strategy_turns::ReadTables>(LoadTableSources());
        // A command that ends the story frees the mode; it says so to its parent as it goes.
        parent_->OnNotify = [this](TObject*, const TModeMessage& m) {
            if (m.Sender == adv_) adv_ = nullptr;
        };
    }

    void Play(const std::string& script) {
        std::ofstream(game_.Folder() / "text" / "mainscr.txt", std::ios::binary | std::ios::trunc)
            << script;
        NewStory();
        // The world commands and "@" queries work on a new sample world of their own.
        auto world = std::make_unique<TSLGMode>(nullptr);
        world->SetServices(std::make_unique<strategy_turns::QueuedServices>(*world, posted_));
        const bool built = tables_->StartNewGame(*world);
        if (adv_)
            fuzz::ActivateAgain(*adv_);
        else
            adv_ = new TAdvMode(parent_);
        if (built) {
            adv_->Parent = world.get();
            adv_->Script.OnAtOperand = [w = world.get()](const std::string& query) {
                return w->QueryForScript(query);
            };
        }
        for (int frame = 0; frame < kFrames && form_->CurrentMode != parent_; ++frame) {
            CtrlSkip = frame % 32 >= 24 ? 1 : 0;
            if (frame % 2 == 1 && form_->CurrentMode == adv_) adv_->BackgroundClick();
            game_.Frame(frame, frame == kFrames - 1);
            if (adv_) parsed_ = std::max(parsed_, adv_->Script.StatementCount());
        }
        if (adv_ && form_->CurrentMode == adv_) HandBack(); // as its last command would
        if (adv_ && form_->CurrentMode != parent_) {
            adv_->Free(); // and what it opened over itself
            adv_ = nullptr;
        }
        if (adv_) {
            adv_->Parent = nullptr;
            ForgetStory(*adv_);
        } else {
            // The input that ended the mode makes the next one, so that no input is charged
            // with one its predecessor left (which would run it again to look for a leak).
            adv_ = new TAdvMode(parent_);
            form_->DoFrame(nullptr, 0);
            HandBack();
            ForgetStory(*adv_);
        }
        posted_.clear();
    }

  private:
    void HandBack() {
        adv_->State = TAdvMode::kHandBack;
        form_->DoFrame(nullptr, 0);
    }

    // The input's script and backlog go with it: an input that leaves more behind than it found
    // is run again and checked for leaks, which costs more than the input. A script read again
    // shorter leaves the statements of the longer one behind it, so every statement the input
    // parsed goes.
    void ForgetStory(TAdvMode& adv) {
        adv.BacklogTexts = {};
        parsed_ = std::max(parsed_, adv.Script.StatementCount());
        // Moved out (the old statement goes with the returned one), as assigning a short
        // string would keep the long one's buffer.
        for (int i = 0; i < parsed_; ++i)
            std::exchange(adv.Script.Statements[static_cast<std::size_t>(i)], {});
        parsed_ = 0;
        adv.Script.Lines->Strings = {};
    }

    static void NewStory() {
        GameProgress = {};
        GameState = {};
        AdvScreenState = {};
        Settings = {};
        Settings.TextAnimation() = 1;
        Settings.TextSpeed() = 5;
        Settings.LoopVolume() = Settings.BgmVolume() = Settings.SeVolume() = 20000;
        ScriptFileName = "mainscr.txt";
        SerifFileName = "mainsrf.txt";
        SystemMessages.Clear();
        CtrlSkip = 0;
        ClickCount = 0;
        SceneAlreadyRead = 0;
        InstantText = 0;
        DebugMode = 0;
    }

    static constexpr int kFrames = 100;

    fuzz::GameSetup game_{"adventure"};
    BareMainForm* form_ = &game_.Form();
    TMode* parent_ = nullptr;
    TAdvMode* adv_ = nullptr;
    std::deque<uint32_t> posted_;
    std::unique_ptr<strategy_turns::ReadTables> tables_;
    int parsed_ = 0; // the most statements the input's script had at once
};

std::unique_ptr<Stage> stage;

} // namespace

// The stage is made before the first input: its set-up is no input's work.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stage = std::make_unique<Stage>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    stage->Play(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
