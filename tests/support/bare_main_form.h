#pragma once
// A main form with nothing of the shell around it: no screen mode, no timers, and closing does
// nothing. Screens and dialogs open over its root and are stepped by hand. NoSounds finds no
// sound, so a sound front-end over it only records what was asked to play.
#include "engine/main_form_base.h"
#include "engine/sound_source.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class BareMainForm : public TMainFormBase {
  public:
    explicit BareMainForm(platform::Window& window) : TMainFormBase(window) { MainForm = this; }
    ~BareMainForm() override {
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
