#pragma once
// The title screen: on its first showing the logo pictures with their crossfades and the
// opening story, then the title picture with its five buttons (new game, load, gallery,
// settings, end). Its result goes into the root mode.
#include "engine/mode.h"
#include "engine/sprite.h"

#include <array>
#include <cstdint>
#include <string>

struct TTitleSequenceEntry {
    const char* Name;
    int32_t Milliseconds;
};
// Ends with a (nullptr, -1) entry; entry 3 is the title picture.
extern const std::array<TTitleSequenceEntry, 5> TitleSequence;

class TTitleMode : public TMode {
  public:
    explicit TTitleMode(TMode* Owner);

    void Tick(TObject* Sender, int32_t Lag) override;
    void KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) override;
    void RightClick(TModeSprite* Sprite) override;
    void Build();
    void ButtonClick(int32_t Tag);

    int32_t SeqIndex = 0;
    int32_t NextState = 0;
    uint32_t StartTick = 0;
    int32_t Progress = 0;
    TModeSprite* PictureSprite = nullptr;
    std::array<TButtonSprite*, 5> Buttons{};

  private:
    void ShowPicture(int32_t Slot, const char* Name);
    void SkipToMenu();
    void ReadChildResult();
    void ShowMenu();
    void StepCrossfade();
    void OpenChild(TMode* Child);

    // The picture name each of the two slots holds while nothing has drawn into it, else "".
    std::string* LoadedName(int32_t Slot);

    int32_t pictureSlot_ = 0;
    std::array<std::string, 2> loaded_;
};
