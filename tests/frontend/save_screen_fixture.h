#pragma once
// The save/load screen over a bare main form: a headless window, an injected clock, a private
// game folder (the sample data's files with an empty "Save" folder of its own) and the sound
// front-end over an in-memory device that records the last sound asked for.
#include "front_end_fixture.h"
#include "frontend/save_load_mode.h"

#include <filesystem>
#include <string>

class SaveScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetGameRoot(folder_.Path());
        platform::InstallClock(&clock);
        OpenGameArchives();
        Settings.LoopVolume() = Settings.BgmVolume() = Settings.SeVolume() = 20000;
        form = std::make_unique<BareMainForm>(window);
        form->Sound = std::make_unique<TSoundFrontEnd>(
            std::make_unique<platform::SoftAudioDevice>(platform::SoftAudioDevice::Notify::Inline),
            std::make_unique<NoSounds>());
    }
    void TearDown() override {
        form.reset();
        CloseGameArchives();
        platform::InstallClock(nullptr);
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
    std::filesystem::path Path(const std::string& rel) const { return folder_.Path() / rel; }

    platform::ManualClock clock;
    platform::HeadlessWindow window;
    std::unique_ptr<BareMainForm> form;

  private:
    SampleGameFolder folder_{"saves"};
};
