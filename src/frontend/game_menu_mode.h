#pragma once
// The in-game menu over the strategy screen: five items, each closing the menu with
// ResultMenu + its tag; a right click resumes.
#include "engine/mode.h"
#include "engine/sprite.h"

#include <array>
#include <cstdint>

class TGameMenuMode : public TMode {
  public:
    explicit TGameMenuMode(TMode* Owner);
    ~TGameMenuMode() override;

    void Tick(TObject* Sender, int32_t Lag) override;
    void RightClick(TModeSprite* Sprite) override;
    void Build();
    void ItemClick(int32_t Tag);

    TModeSprite* Dialog = nullptr;
    std::array<TButtonSprite*, 5> ItemButtons{};
};
