#pragma once
// The adventure screen: owns the scenario interpreter, the script and dialogue texts and the
// story's sprites, turns clicks and keys into message advances, skip, backlog and window hiding,
// and runs the script step by step, one frame per Tick.
#include "engine/mode.h"
#include "engine/mode_results.h"
#include "engine/stg_bitmap.h"
#include "engine/stg_loaders.h"
#include "scenario/xcript.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TButtonSprite;

// The interpreter of the adventure mode.
class TVornXcript : public TXcript {
  public:
    bool Step() override { return TXcript::Step(); }
};

class TAdvMode : public TMode {
  public:
    static constexpr int kSerifIdCapacity = 8192;
    static constexpr int kSceneSpriteCount = 24;
    static constexpr int kBackground = 0;
    static constexpr int kWindow = 19;
    static constexpr int kSkipButton = 20;
    static constexpr int kBacklogButton = 21;
    static constexpr int kHideButton = 22;
    static constexpr int kConfigButton = 23;

    // States of the machine in Tick.
    static constexpr int32_t kBuildScene = 0;
    static constexpr int32_t kLoadScript = 1;
    static constexpr int32_t kRunning = 2;
    static constexpr int32_t kWindowHidden = 7;
    static constexpr int32_t kHandBack = 10;
    static constexpr int32_t kReactivated = 11;
    static constexpr int32_t kClosing = 99;

    explicit TAdvMode(TMode* Owner);
    ~TAdvMode() override;

    void Tick(TObject* Sender, int32_t Lag) override;
    void KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) override;
    void KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift) override;
    void Click(TModeSprite* Sprite) override;
    void RightClick(TModeSprite* Sprite) override;

    void ShowMessageWindow(bool Show);
    // The interpreter's admission of a file appended with "ADD".
    bool AddScriptFile(const std::string& FileName);
    void ResetScene();
    void LoadScript();
    // Reads the script again for a loaded game: while restoring, as it stood when saved
    // (RebuildForRestore); otherwise its lines from ScriptFileName.
    void ReloadScriptLines();
    void ScriptEnd();
    // The scene sprite with that script number; null for a number without a sprite.
    TModeSprite* SceneSprite(int32_t Number) const;
    // After a save has been read: the script (with its added files and IF arrays) and the
    // dialogue list as they stood when the game was saved, so that the saved position names
    // its hand-back statement. A position that does not gives the restore up.
    void RebuildForRestore();

    // Input handlers of the scene's sprites.
    void BackgroundClick();
    void BackgroundAction();
    void SkipButtonClick();
    void BacklogButtonClick();
    void HideButtonClick();
    void ConfigButtonClick();
    void ADVRestart();

    // Set when the owner is the strategy mode; the world commands work on it.
    TMode* Parent = nullptr;
    // Called while the mode is freed, so that whoever keeps a reference to it can drop it.
    std::function<void()> OnFreed;
    TVornXcript Script;
    TStgStringList ScriptLines;
    TStgStringList SerifLines;
    std::vector<int32_t> SerifIds = std::vector<int32_t>(kSerifIdCapacity, 0);
    std::vector<std::string> BacklogTexts;
    int32_t BacklogPos = 0;
    uint8_t BacklogRequest = 0;
    int32_t TypeCounter = 0;
    // Whether the script ran past its end since the mode was activated (so that the pass since
    // then was a whole one from the top), and the script's effect count then.
    uint8_t EndedThisActivation = 0;
    uint64_t EffectCountAtEnd = 0;
    std::array<TModeSprite*, kSceneSpriteCount> SceneSprites{};
    TModeSprite* CaptureSprite = nullptr;
    uint32_t WaitStart = 0;
    // The image-list slot of the background's coming picture, which a rule transition loads.
    int32_t BackgroundNextIndex = -1;
    std::unique_ptr<TStgBitmap> SpareImage;
    std::unique_ptr<TABitmap> RuleBitmap;
    // Creates the settings screen over this mode; the shell sets it (null: no settings screen,
    // and the settings button shows disabled).
    static std::function<void(TMode* Owner)> CreateConfigMode;
    // Command groups of the layers that add their own commands after the built-in ones.
    static std::vector<std::function<void(TAdvMode&)>>& ExtraCommandGroups();

  private:
    void BuildScene();
    void PlaceButtons();
    void ReadSerifIds();
    void HandBack();
    void Close();
    void ChildClosed();
    void StopVoiceAndEffect();
    TButtonSprite* Button(int Number) const;
};
