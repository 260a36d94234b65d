// Writes the input as the settings file, reads it as the game does at start, and plays the
// screens that use what it holds, on a stepped clock: the opening story's message pages (text
// speed, animation, message font, read labels), the title's menu, the settings screen
// with every arrow, switch and thumb used and then closed with OK (which writes the file back),
// the game menu (the pointer placed for a window or the full screen) and the gallery (the seen
// flags). None of the values may overflow, index out of bounds or stall a screen.
// The opening's screen is made once and played again for each input, and every picture is
// decoded once: what every input shares is not built again.
#include "engine/app_state.h"
#include "engine/mode_form.h"
#include "engine/records.h"
#include "engine/settings_file.h"
#include "frontend/config_mode.h"
#include "frontend/gallery_mode.h"
#include "frontend/game_menu_mode.h"
#include "frontend/title_mode.h"
#include "fuzz_game_setup.h"
#include "platform/cp932.h"
#include "scenario/adv_mode.h"
#include "scenario/adventure_values.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

using platform::operator""_sj;

namespace {

class Stage {
  public:
    void Play(const uint8_t* data, size_t size) {
        std::ofstream(game_.Folder() / "Save" / "config.sav", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        GameProgress = {};
        GameState = {};
        AdvScreenState = {};
        CtrlSkip = 0;
        LoadConfig();
        form_->TitleMenuShown = 0;

        PlayOpening();
        // The title skipped to its menu.
        auto* title = new TTitleMode(Root());
        Frames(2);
        title->RightClick(nullptr);
        Frames(8);
        Close(title);

        auto* config = new TConfigMode(Root());
        Frames(3);
        UseSettingsScreen(*config);
        Frames(6);
        config->OkClick();
        Frames(6);
        Close(config);

        Close(Open(new TGameMenuMode(Root()), 4));
        Close(Open(new TGalleryMode(Root()), 12));
    }

  private:
    TMode* Root() { return form_->RootMode.get(); }

    // The opening story as the title plays it, to its end. Its screen is built once and played
    // again for each input, from its first statement with the input's settings; its last
    // command would free it, so there it is handed back instead, as the strategy mode keeps
    // the story's screen between events.
    void PlayOpening() {
        ScriptFileName = "opening.txt";
        SerifFileName = "srfオープニング.txt"_sj;
        if (opening_) {
            GameFontName = "ＭＳ ゴシック"_sj; // as making the screen anew sets it
            fuzz::ActivateAgain(*opening_);
        } else {
            opening_ = new TAdvMode(Root());
        }
        for (int i = 0; i < kOpeningFrames && form_->CurrentMode == opening_; ++i) {
            Frame(i, kOpeningFrames);
            if (opening_->State == TAdvMode::kClosing) opening_->State = TAdvMode::kHandBack;
        }
        if (form_->CurrentMode == opening_) {
            opening_->State = TAdvMode::kHandBack;
            opening_->Tick(nullptr, 0);
        }
        if (form_->CurrentMode != Root()) {
            // Something it opened over itself is still up: it goes, and the next input makes
            // the screen anew.
            opening_->Free();
            Frames(1);
            opening_ = nullptr;
        }
    }

    TMode* Open(TMode* mode, int frames) {
        Frames(frames);
        return mode;
    }

    // Frees the screen if it is still open, with what it opened over itself.
    void Close(TMode* mode) {
        for (TMode* m = form_->CurrentMode; m; m = m->ParentMode)
            if (m == mode) {
                mode->Free();
                return;
            }
    }

    // The story's pages are clicked on every second frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame(i, n);
    }
    void Frame(int i, int n) {
        if (i % 2 == 1)
            if (auto* adv = dynamic_cast<TAdvMode*>(form_->CurrentMode)) adv->BackgroundClick();
        game_.Frame(i, i == n - 1);
    }

    static void UseSettingsScreen(TConfigMode& config) {
        for (int32_t s = 0; s < 3; ++s) {
            config.VolumeUp(s);
            config.VolumeDown(s);
            config.VolumeThumbDown(s, config.VolumeThumbX(Settings[s]));
            config.MouseMove(nullptr, 0, config.SliderMax + 40, 300);
            config.MouseUp(nullptr, TMouseButton::Left, 0, config.SliderMax + 40, 300);
        }
        config.SpeedUp();
        config.SpeedDown();
        config.SpeedThumbDown(config.SpeedThumbX(Settings.TextSpeed()));
        config.MouseMove(nullptr, 0, config.SliderMin - 40, 300);
        config.MouseUp(nullptr, TMouseButton::Left, 0, config.SliderMin - 40, 300);
        for (int32_t tag = 6; tag < 10; ++tag)
            config.ToggleClick(tag);
    }

    static constexpr int kOpeningFrames = 400;

    fuzz::GameSetup game_{"settings"};
    BareMainForm* form_ = &game_.Form();
    TAdvMode* opening_ = nullptr;
};

std::unique_ptr<Stage> stage;

} // namespace

// The stage is made before the first input: its set-up is no input's work.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stage = std::make_unique<Stage>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    stage->Play(data, size);
    return 0;
}
