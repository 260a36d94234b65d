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
#include "support/bare_main_form.h"
#include "support/sample_game_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

class FrontEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetGameRoot(folder_.Path());
        platform::InstallClock(&clock);
        OpenGameArchives();
        Settings.LoopVolume() = Settings.BgmVolume() = Settings.SeVolume() = 20000;
        CaptionHeight = window.CaptionHeight();
        form = std::make_unique<BareMainForm>(window);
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
    bool Exists(const std::string& rel) const {
        return std::filesystem::exists(folder_.Path() / rel);
    }

    platform::ManualClock clock;
    platform::HeadlessWindow window;
    std::unique_ptr<BareMainForm> form;
    platform::SoftAudioDevice* audio = nullptr;

  private:
    SampleGameFolder folder_{"fe"};
};
