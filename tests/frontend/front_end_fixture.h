#pragma once
// A bare main form for the front-end screens: a headless window, an injected clock, a private
// copy of the sample game's folder, and the sound front-end over an in-memory device whose
// sounds are found nowhere (it still records what was asked to play). Screens are opened over
// the root and stepped by hand.
#include "engine/app_state.h"
#include "engine/archives.h"
#include "engine/main_form_base.h"
#include "engine/records.h"
#include "platform/clock.h"
#include "platform/file_resolver.h"
#include "platform/headless_window.h"
#include "platform/soft_audio_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

class TestMainForm : public TMainFormBase {
  public:
    explicit TestMainForm(platform::Window& window) : TMainFormBase(window) { MainForm = this; }
    ~TestMainForm() override {
        FreeModeStack();
        MainForm = nullptr;
    }
    void ApplyScreenMode() override { ++screenModeApplied; }
    void SetFrameTimerEnabled(bool) override {}
    void SetTimer1Enabled(bool) override {}
    void Close() override {}
    int screenModeApplied = 0;
};

class NoSounds : public TSoundSource {
  public:
    std::optional<std::vector<uint8_t>> LoadSound(const std::string&) override {
        return std::nullopt;
    }
};

class FrontEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        static int serial = 0;
        folder_ = fs::temp_directory_path() /
                  ("tolvek-fe-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "Save");
        for (const auto& entry : fs::directory_iterator(GAME_DATA_DIR))
            if (entry.path().filename() != "Save")
                fs::create_symlink(entry.path(), folder_ / entry.path().filename());
        platform::SetGameRoot(folder_);
        platform::InstallClock(&clock);
        OpenGameArchives();
        Settings = SettingsRecord{};
        Settings.LoopVolume() = Settings.BgmVolume() = Settings.SeVolume() = 20000;
        IsRestoring = 0;
        CaptionHeight = window.CaptionHeight();
        BgmVolumeChanged = 0;
        form = std::make_unique<TestMainForm>(window);
        auto device =
            std::make_unique<platform::SoftAudioDevice>(platform::SoftAudioDevice::Notify::Inline);
        audio = device.get();
        form->Sound =
            std::make_unique<TSoundFrontEnd>(std::move(device), std::make_unique<NoSounds>());
    }
    void TearDown() override {
        form.reset();
        CloseGameArchives();
        platform::InstallClock(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    TMode& Root() { return *form->RootMode; }
    // One frame (hover, the current mode's Tick, composition) after ms of the clock.
    void Frame(uint32_t ms = 1) {
        clock.Advance(ms);
        form->DoFrame(nullptr, 0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    int32_t LastSE() const { return form->Sound->CurrentSE; }
    int32_t LastBGM() const { return form->Sound->CurrentBGM; }
    bool Exists(const std::string& rel) const { return std::filesystem::exists(folder_ / rel); }

    platform::ManualClock clock;
    platform::HeadlessWindow window;
    std::unique_ptr<TestMainForm> form;
    platform::SoftAudioDevice* audio = nullptr;

  private:
    std::filesystem::path folder_;
};
