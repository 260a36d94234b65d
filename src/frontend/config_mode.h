#pragma once
// The settings screen: three volume sliders (loop and voice, music, sound effects), the
// text-speed slider, four on/off switches and OK. It changes Settings as the player works,
// previews volumes at once, and on closing saves the settings file, applies the screen mode and
// reports ResultClosed.
#include "engine/mode.h"
#include "engine/records.h"
#include "engine/sprite.h"

#include <array>
#include <cstdint>

// Volumes run 0..32767 everywhere on this screen, the range playback uses.
inline constexpr int32_t kConfigVolumeMax = 32767;
inline constexpr int32_t kConfigVolumeStep = 1000;
inline constexpr int32_t kConfigSpeedMax = SettingsRecord::kMaxTextSpeed;

class TConfigMode : public TMode {
  public:
    explicit TConfigMode(TMode* Owner);
    ~TConfigMode() override;

    void Tick(TObject* Sender, int32_t Lag) override;
    void MouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                 int32_t Y) override;
    void RightClick(TModeSprite* Sprite) override;
    void Build();

    void VolumeDown(int32_t Slider);
    void VolumeUp(int32_t Slider);
    void SpeedDown();
    void SpeedUp();
    void VolumeThumbDown(int32_t Slider, int32_t X);
    void SpeedThumbDown(int32_t X);
    void ToggleClick(int32_t Tag);
    void OkClick();

    // Where a thumb stands for a value, and the value a thumb position stands for.
    int32_t VolumeThumbX(int32_t Value) const;
    int32_t SpeedThumbX(int32_t Value) const;
    int32_t VolumeAt(int32_t ThumbX) const;
    int32_t SpeedAt(int32_t ThumbX) const;

    std::array<int32_t, 11> OldSettings{};
    int32_t RememberedBgmVolume = 0;
    int32_t DraggedVolume = -1;
    uint8_t DraggingSpeed = 0;
    int32_t DragX = 0;
    int32_t SliderMin = 0;
    int32_t SliderMax = 0;
    int32_t OnPictures = 0;
    int32_t OffPictures = 0;
    TModeSprite* Dialog = nullptr;
    std::array<TButtonSprite*, 4> Switches{};
    TModeSprite* Veil = nullptr;
    TButtonSprite* SpeedDownButton = nullptr;
    TButtonSprite* SpeedThumb = nullptr;
    TButtonSprite* SpeedUpButton = nullptr;
    TButtonSprite* OkButton = nullptr;
    struct TVolumeSlider {
        TButtonSprite* Left = nullptr;
        TButtonSprite* Right = nullptr;
        TButtonSprite* Thumb = nullptr;
    };
    std::array<TVolumeSlider, 3> VolumeSliders{};

  private:
    TButtonSprite* AddButton(int32_t Cells, int32_t X, int32_t Y, int32_t Z, int32_t Tag);
    void ReleaseThumb(TButtonSprite& Thumb);
    void ShowSwitch(TButtonSprite& Switch, bool On);
    void MoveThumb(TButtonSprite& Thumb, int32_t X);
    void Close(bool WithSound);
    void MarkDirty();
};

// Sets a volume on the sound output at once, while the settings screen is dragged: slider 0 the
// loop and voice channel, 1 the music channel, 2 the sound-effect channel.
void PreviewVolume(int32_t Slider, int32_t Value);
