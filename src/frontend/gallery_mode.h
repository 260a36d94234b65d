#pragma once
// The gallery: the pictures and story events already seen, in two tabs of pages of six
// thumbnails, with a page counter and the share seen. A seen picture row opens a full-screen
// viewer that steps through its pictures; a seen event is replayed by an adventure mode.
#include "engine/bitmap.h"
#include "engine/gallery_list.h"
#include "engine/mode.h"
#include "engine/sprite.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TGalleryMode : public TMode {
  public:
    static constexpr int32_t kThumbnails = 6;

    explicit TGalleryMode(TMode* Owner);
    ~TGalleryMode() override;

    void Tick(TObject* Sender, int32_t Lag) override;
    void RightClick(TModeSprite* Sprite) override;

    void Build();
    void DrawHeader();
    void DrawPage();
    void TabClick(int32_t Tag);
    void PageClick(int32_t Tag);
    void ThumbnailClick(int32_t Tag);
    void ShowCGImage();
    void ViewerClick();

    // The adventure mode that replays an event over the gallery (ScriptFileName, SerifFileName
    // and StartLabel are set); none: the replay ends at once.
    std::function<TMode*(TMode* Owner)> Replay;

    int32_t CGPages = 1;
    int32_t EventPages = 1;
    // Whether the last event thumbnail drawn came from a saved screenshot: one value for the
    // whole page, which decides for every event opened from it.
    uint8_t LastThumbnailFromScreenshot = 0;
    uint8_t SavedSkipSuppressed = 0;
    int32_t Tab = 0;
    int32_t ImageCell = 0;
    int32_t Entry = 0;
    std::array<int32_t, 2> Page{};

    TModeSprite* Background = nullptr;
    std::array<TButtonSprite*, 2> TabButtons{};
    TButtonSprite* PrevButton = nullptr;
    TButtonSprite* NextButton = nullptr;
    std::array<TButtonSprite*, kThumbnails> Thumbnails{};
    TModeSprite* Viewer = nullptr;

  private:
    TButtonSprite* AddButton(const std::string& Name, int32_t X, int32_t Y, int32_t Z, int32_t Tag);
    void ShowTab();
    void BackToGrid();
    void PlaySE(int32_t Number);
    void PlayBGM(int32_t Number);
    void MarkDirty();
    int32_t EntryCount() const;

    std::array<std::unique_ptr<TABitmap>, kThumbnails> thumbnailPictures_;
    std::unique_ptr<TABitmap> screenshot_;
    int32_t backgroundIndex_ = -1;
    int32_t viewerIndex_ = -1;
};

// "0.00%" .. "100%": the share of seen pictures (tab 0) or events (tab 1).
std::string CompletionText(int32_t Tab);
