#pragma once
// The save/load screen over a bare main form: a headless window, an injected clock, a private
// game folder (the sample data's files with an empty "Save" folder of its own) and the sound
// front-end over an in-memory device that records the last sound asked for.
#include "engine/app_state.h"
#include "engine/archives.h"
#include "engine/main_form_base.h"
#include "engine/records.h"
#include "frontend/save_load_mode.h"
#include "platform/clock.h"
#include "platform/file_resolver.h"
#include "platform/headless_window.h"
#include "platform/soft_audio_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

class SaveScreenForm : public TMainFormBase {
  public:
    explicit SaveScreenForm(platform::Window& window) : TMainFormBase(window) { MainForm = this; }
    ~SaveScreenForm() override {
        FreeModeStack();
        MainForm = nullptr;
    }
    void ApplyScreenMode() override {}
    void SetFrameTimerEnabled(bool) override {}
    void SetTimer1Enabled(bool) override {}
    void Close() override {}
};

class SilentSounds : public TSoundSource {
  public:
    std::optional<std::vector<uint8_t>> LoadSound(const std::string&) override {
        return std::nullopt;
    }
};

class SaveScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        static int serial = 0;
        folder_ = fs::temp_directory_path() /
                  ("tolvek-saves-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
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
        LoadFileName.clear();
        form = std::make_unique<SaveScreenForm>(window);
        form->Sound = std::make_unique<TSoundFrontEnd>(
            std::make_unique<platform::SoftAudioDevice>(platform::SoftAudioDevice::Notify::Inline),
            std::make_unique<SilentSounds>());
    }
    void TearDown() override {
        form.reset();
        CloseGameArchives();
        platform::InstallClock(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    TMode& Root() { return *form->RootMode; }
    void Frame() {
        clock.Advance(16);
        form->DoFrame(nullptr, 0);
    }
    // Opens the screen over the root and lets it build.
    TSaveLoadMode* Open(bool isSave) {
        auto* screen = new TSaveLoadMode(&Root(), isSave);
        Frame();
        return screen;
    }
    int32_t LastSE() const { return form->Sound->CurrentSE; }
    std::filesystem::path Path(const std::string& rel) const { return folder_ / rel; }

    platform::ManualClock clock;
    platform::HeadlessWindow window;
    std::unique_ptr<SaveScreenForm> form;

  private:
    std::filesystem::path folder_;
};
