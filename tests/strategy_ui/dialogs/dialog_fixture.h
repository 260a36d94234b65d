#pragma once
// A bare main form for the dialogs: a headless window, an injected clock, the sound front-end
// over an in-memory device (it records what was asked to play), and a scratch game folder with
// the dialogs' pictures drawn as plain blocks of known sizes. Dialogs open over the root and are
// stepped a frame at a time.
#include "engine/app_state.h"
#include "engine/records.h"
#include "platform/clock.h"
#include "platform/file_resolver.h"
#include "platform/headless_window.h"
#include "platform/picture.h"
#include "platform/soft_audio_device.h"
#include "support/bare_main_form.h"
#include "support/temp_game_folder.h"
#include "world/strategy_mode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class DialogTest : public TempGameFolder {
  protected:
    void SetUp() override {
        TempGameFolder::SetUp();
        WritePictures();
        platform::InstallClock(&clock);
        Settings.SeVolume() = 20000;
        CaptionHeight = window.CaptionHeight();
        form = std::make_unique<BareMainForm>(window);
        form->ResetInput();
        form->Sound = std::make_unique<TSoundFrontEnd>(
            std::make_unique<platform::SoftAudioDevice>(platform::SoftAudioDevice::Notify::Inline),
            std::make_unique<NoSounds>());
    }
    void TearDown() override {
        form.reset();
        MessageLines.Clear();
        platform::InstallClock(nullptr);
        TempGameFolder::TearDown();
    }

    TMode& Root() { return *form->RootMode; }
    void Frame() {
        clock.Advance(1);
        form->DoFrame(nullptr, 0);
    }
    void Lines(std::initializer_list<const char*> lines) {
        MessageLines.Clear();
        for (const char* l : lines)
            MessageLines.Add(l);
    }
    void ClearSE() { form->Sound->PlaySE(0, false); }
    int32_t LastSE() const { return form->Sound->CurrentSE; }

    // A picture of one colour; JPEG or PNG by the name.
    void WritePicture(const std::string& name, int width, int height, uint8_t grey) {
        platform::Picture p;
        p.Resize(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* px = p.Row(y) + 4 * x;
                px[0] = px[1] = px[2] = grey;
                px[3] = 0;
            }
        const bool jpeg = platform::PictureKindOfName(name) == platform::PictureKind::Jpeg;
        const auto bytes = jpeg ? platform::EncodeJpeg(p, 95) : platform::EncodePng(p);
        Write("graph/" + name, bytes);
    }

    platform::ManualClock clock;
    platform::HeadlessWindow window;
    std::unique_ptr<BareMainForm> form;

  private:
    void WritePictures() {
        WritePicture("pic00000.jpg", 800, 600, 40);
        WritePicture("dlg_rep01A.jpg", 488, 240, 60);
        WritePicture("dlg_rep01B.jpg", 488, 240, 70);
        WritePicture("dlg_rep06A.jpg", 480, 236, 80);
        WritePicture("dlg_rep06B.jpg", 480, 236, 90);
        WritePicture("Btn_DlRep.jpg", 560, 32, 100);
        WritePicture("Dlg_Confirm.jpg", 300, 90, 60);
        WritePicture("Dlg_ConfirmYN.jpg", 300, 92, 60);
        WritePicture("Btn_dl000.jpg", 256, 32, 100);
        WritePicture("Btn_Yes.jpg", 256, 32, 100);
        WritePicture("Btn_No.jpg", 256, 32, 100);
        WritePicture("ScBtn_UP.png", 64, 16, 100);
        WritePicture("ScBtn_DW.png", 64, 16, 100);
        WritePicture("ScBtn_Slider.png", 64, 24, 100);
        WritePicture("ScBtn_LinePrd.png", 8, 180, 100);
        WritePicture("Mj14.png", 160, 14, 0);
        WritePicture("Mj14r.png", 160, 14, 0);
    }
};
