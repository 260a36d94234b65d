/*
 * Runs the gallery through State: 1 builds the screen, 2 is the grid, 4 the picture viewer, 5
 * starts an event replay, -1 handles its end and 99 frees the mode. Tab, Page and the thumbnail's
 * slot together give an entry number, which indexes CGTable or EventTable and finds the seen
 * flags. DrawPage paints the six thumbnail bitmaps and enables the seen ones; ThumbnailClick then
 * opens the viewer or moves on to the replay. SkipReadSuppressed is held at 1 for as long as the
 * mode lives.
 */
#include "frontend/gallery_mode.h"

#include "engine/app_state.h"
#include "engine/archives.h"
#include "engine/canvas.h"
#include "engine/compositor.h"
#include "engine/gallery_list.h"
#include "engine/main_form_base.h"
#include "engine/mode_results.h"
#include "engine/picture_io.h"
#include "engine/screen_helpers.h"
#include "engine/stg_bitmap.h"
#include "engine/storage.h"
#include "engine/text_draw.h"
#include "platform/bare_file_name.h"
#include "platform/cp932.h"
#include "platform/file_resolver.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/memory_stream.h"

namespace {
constexpr int32_t kClickSound = 102, kPageSound = 107;
constexpr int32_t kFirstThumbnailTag = 6;
// In a CGTable row cells 0 to 17 can name pictures; cell 18 is the caption.
constexpr int32_t kLastPictureCell = 17;

// Rounds up, so 13 entries need 3 pages. No entries still make one page, which keeps the counter
// at 1/1 and gives PageClick a valid page to wrap to.
int32_t PagesOf(int32_t count) {
    return count <= 0 ? 1 : (count + 5) / 6;
}

// A screenshot under "Save\"; false when missing, refused or undecodable.
bool LoadScreenshot(const std::string& storedName, TABitmap& into) {
    const auto path = platform::ResolveExisting(storedName);
    platform::MemoryStream file;
    if (!path || !file.LoadFromFile(*path)) return false;
    std::string error;
    if (!DecodeIntoBitmap(platform::PictureKind::Jpeg, file.Bytes(), into, error)) {
        platform::Log("Err:gallery screenshot " + storedName + ": " + error);
        return false;
    }
    return true;
}

// Starts a thumbnail afresh with the empty frame; if that picture can't be loaded, the bitmap
// keeps what it held.
void LoadNull(TABitmap& into) {
    TStgBitmap null;
    null.GraphArchive_ = GraphArchive;
    null.Graph2Archive_ = Graph2Archive;
    if (null.LoadImage("GrlyNull.jpg")) into.Assign(null);
}
} // namespace

// Each picture row owns ten flags in a row, so row 3 has flags 30 to 39. With 3 seen out of 8 the
// text is "37.50%". The total is tested first, so an empty list never divides by zero, and the
// full share is found by comparing whole numbers, not a rounded fraction.
std::string CompletionText(int32_t Tab) {
    int32_t seen = 0, total = 0;
    if (Tab == 0) {
        total = CGImageCount;
        for (int32_t row = 0; row < CGCount && row < kCGRows; ++row)
            for (int32_t c = 0; c < 10; ++c) {
                const int32_t i = row * 10 + c;
                if (i < kCGSeenFlagCount && CGSeenFlags[static_cast<std::size_t>(i)]) ++seen;
            }
    } else {
        total = EventCount;
        for (int32_t i = 0; i < EventCount && i < kEventSeenFlagCount; ++i)
            if (EventSeenFlags[static_cast<std::size_t>(i)]) ++seen;
    }
    if (total <= 0) return "0.00%";
    if (seen == total) return "100%";
    const double share = static_cast<double>(seen) / total;
    return platform::Format("%2.2f", {share * 100}) + "%";
}

TGalleryMode::TGalleryMode(TMode* Owner) : TMode(Owner) {
    State = 1;
    ModeName = "gALLERYMode";
    CGPages = PagesOf(CGCount);
    EventPages = PagesOf(EventCount);
    // Saved before it is overwritten; the destructor puts the old value back.
    SavedSkipSuppressed = SkipReadSuppressed;
    SkipReadSuppressed = 1;
    OnClick = [this](TObject*) { ViewerClick(); };
    screenshot_ = std::make_unique<TABitmap>();
}

TGalleryMode::~TGalleryMode() {
    SkipReadSuppressed = SavedSkipSuppressed;
    MarkDirty();
    if (ParentMode) ParentMode->SubMode = nullptr;
}

void TGalleryMode::MarkDirty() {
    if (Compositor) Compositor->Dirty = 1;
}
void TGalleryMode::PlaySE(int32_t Number) {
    if (MainForm) MainForm->PlaySE(Number);
}
void TGalleryMode::PlayBGM(int32_t Number) {
    if (MainForm) MainForm->PlayBGM(Number);
}

// Limits the counts to the rows the tables have, so an index below this is valid in CGTable or
// EventTable.
int32_t TGalleryMode::EntryCount() const {
    return Tab == 0 ? std::min(CGCount, kCGRows) : std::min(EventCount, kEventRows);
}

void TGalleryMode::Tick(TObject* /*Sender*/, int32_t /*Lag*/) {
    switch (State) {
    case 1:
        PlayBGM(0);
        Build();
        State = 2;
        break;
    // Reached one tick after the click on an event. The three names are set before Replay is
    // called, as the mode it makes works from them.
    case 5: {
        const EventRow& row = EventTable[static_cast<std::size_t>(Entry)];
        ScriptFileName = row[1];
        SerifFileName = row[2];
        StartLabel = row[3];
        TMode* replay = Replay ? Replay(this) : nullptr;
        if (replay) {
            OverlayChild(replay);
        } else {
            // Nothing to replay with: the replay ends at once.
            State = -1;
            Result = ResultAdvReturn;
        }
        break;
    }
    case -1:
        MarkDirty();
        // The replay may have changed the music and the viewer may still show the event's
        // screenshot, so both are reset before the grid takes clicks again.
        if (Result == ResultAdvReturn) {
            PlayBGM(0);
            Viewer->Visible = 0;
            State = 2;
        }
        break;
    case 99:
        Free();
        break;
    default:
        break;
    }
}

TButtonSprite* TGalleryMode::AddButton(const std::string& Name, int32_t X, int32_t Y, int32_t Z,
                                       int32_t Tag) {
    const int32_t first = AddImage(Name, 4, 1);
    auto* button = new TButtonSprite;
    AddSprite(button, first, X, Y, Z, 255, true, true);
    button->Tag = Tag;
    // A button needs four cells in a row, first to first + 3; if the picture gave fewer, the cells
    // are left unset instead of reaching past the end of Images.
    if (first >= 0 && first + 3 < Images.Count()) SetButtonCells(*this, *button, first, 0, 1, 2, 3);
    return button;
}

void TGalleryMode::Build() {
    backgroundIndex_ = AddImage("Glry.jpg", 0, 0);
    Background = AddSprite(new TModeSprite, backgroundIndex_, 0, 0, 0, 255, false, true);
    for (int32_t t = 0; t < 2; ++t) {
        TButtonSprite* b = AddButton(t == 0 ? "Glry_Tag01.jpg" : "Glry_Tag02.jpg",
                                     t == 0 ? 330 : 550, 9, 1, t + 1);
        b->OnClick = [this, t](TObject*) { TabClick(t + 1); };
        TabButtons[static_cast<std::size_t>(t)] = b;
    }
    PrevButton = AddButton("ScBtn_Lf.png", 586, 558, 2, 4);
    PrevButton->OnClick = [this](TObject*) { PageClick(4); };
    NextButton = AddButton("ScBtn_Rt.png", 694, 558, 2, 5);
    NextButton->OnClick = [this](TObject*) { PageClick(5); };
    for (int32_t k = 0; k < kThumbnails; ++k) {
        // Three columns and two rows: k = 4 is row 1, column 1, at x 300 and y 338.
        const int32_t row = k / 3, column = k % 3;
        auto picture = std::make_unique<TABitmap>();
        LoadNull(*picture);
        auto* b = new TButtonSprite;
        AddSpriteImage(b, picture.get(), 86 + column * 214, 96 + row * 242, 1, 255, false, true);
        b->Tag = kFirstThumbnailTag + k;
        // All four button states share one bitmap, so hovering or pressing doesn't change the
        // thumbnail and DrawPage has just one picture to paint.
        b->NormalImage = b->HoverImage = b->OnImage = b->DisabledImage = picture.get();
        b->OnClick = [this, k](TObject*) { ThumbnailClick(kFirstThumbnailTag + k); };
        Thumbnails[static_cast<std::size_t>(k)] = b;
        // The sprite keeps plain pointers to this bitmap. Moving the unique_ptr leaves the bitmap
        // where it is, so they stay valid as long as thumbnailPictures_ holds it.
        thumbnailPictures_[static_cast<std::size_t>(k)] = std::move(picture);
    }
    viewerIndex_ = AddImage("pic00000.jpg", 0, 0);
    Viewer = AddSprite(new TModeSprite, viewerIndex_, 0, 0, 10, 255, false, false);
    Viewer->OnClick = [this](TObject*) { ViewerClick(); };
    if (Background->Image) {
        Background->Image->Font.Color = clWhite;
        Background->Image->Font.Height = 24;
    }
    DrawHeader();
    DrawPage();
}

void TGalleryMode::DrawHeader() {
    if (backgroundIndex_ >= 0 && backgroundIndex_ < Images.Count()) {
        TStgBitmap& bg = Images.Items(backgroundIndex_);
        // The texts are drawn right into the background picture, so it is loaded again each time;
        // otherwise the new page number and share would be painted over the old ones.
        bg.LoadImage("GLRY.jpg");
        TFont font = bg.Font;
        font.Color = clWhite;
        font.Height = 16;
        const int32_t pages = Tab == 0 ? CGPages : EventPages;
        DrawTextHard(bg, 636, 561, font,
                     std::to_string(Page[static_cast<std::size_t>(Tab)] + 1) + "/" +
                         std::to_string(pages));
        DrawTextAA(bg, 392, 561, font, CompletionText(Tab));
    }
    for (int32_t t = 0; t < 2; ++t) {
        TButtonSprite* b = TabButtons[static_cast<std::size_t>(t)];
        b->Toggled = t == Tab ? 1 : 0;
        b->Image = t == Tab ? b->OnImage : b->NormalImage;
    }
    MarkDirty();
}

void TGalleryMode::DrawPage() {
    TFont font;
    font.Color = clWhite;
    font.Height = 16;
    const int32_t page = Page[static_cast<std::size_t>(Tab)];
    for (int32_t k = 0; k < kThumbnails; ++k) {
        const auto kk = static_cast<std::size_t>(k);
        TButtonSprite* b = Thumbnails[kk];
        TABitmap& picture = *thumbnailPictures_[kk];
        // Slot 1 on page 2 is entry 13. Slots past the last entry are hidden, which happens on a
        // last page that isn't full.
        const int32_t i = page * kThumbnails + k;
        if (i >= EntryCount()) {
            b->Visible = 0;
            continue;
        }
        b->Visible = 1;
        // Wipes the thumbnail and caption of the page shown before, as the bitmaps are used again
        // for each page.
        LoadNull(picture);
        bool seen = false;
        std::string caption;
        if (Tab == 0) {
            const CGRow& row = CGTable[static_cast<std::size_t>(i)];
            // The first of the row's ten flags decides for the whole row: until that picture is
            // seen, the thumbnail stays empty and can't be opened.
            seen = CGSeenFlags[static_cast<std::size_t>(i * 10)] != 0;
            caption = row[18];
            if (seen) {
                TStgBitmap thumb;
                thumb.GraphArchive_ = GraphArchive;
                thumb.Graph2Archive_ = Graph2Archive;
                // The cell becomes part of a file name, so it is used only if it is a bare name
                // without a path.
                if (platform::IsBareFileName(row[0], kGalleryCellBytes,
                                             platform::NamePlace::Joined) &&
                    thumb.LoadImage("Thm" + row[0] + ".jpg"))
                    thumb.DrawBlend(6, 6, thumb.Width(), thumb.Height(), 0, 0, picture, 256);
            }
        } else {
            const EventRow& row = EventTable[static_cast<std::size_t>(i)];
            seen = EventSeenFlags[static_cast<std::size_t>(i)] != 0;
            caption = row[4];
            const std::string& key = row[0];
            if (seen &&
                platform::IsBareFileName(key, kGalleryCellBytes, platform::NamePlace::Joined)) {
                TStgBitmap thumb;
                thumb.GraphArchive_ = GraphArchive;
                thumb.Graph2Archive_ = Graph2Archive;
                TABitmap shot;
                // A thumbnail in the archive comes first, then the small screenshot, then the full
                // one. If none is found, the empty frame stays and LastThumbnailFromScreenshot
                // keeps its earlier value.
                if (GraphArchive && GraphArchive->Exists("Thm" + key + ".jpg") &&
                    thumb.LoadImage("Thm" + key + ".jpg")) {
                    thumb.DrawBlend(6, 6, thumb.Width(), thumb.Height(), 0, 0, picture, 256);
                    LastThumbnailFromScreenshot = 0;
                } else if (LoadScreenshot("Save\\SSS" + key + "s.jpg", shot) ||
                           LoadScreenshot("Save\\SSS" + key + ".jpg", shot)) {
                    // Averaged: a photo's neighbouring pixels AND-ed together turn to noise.
                    CanvasStretchDraw(picture, 6, 6, 200, 150, shot, TStretchMode::Average);
                    LastThumbnailFromScreenshot = 1;
                }
            }
        }
        DrawTextAA(picture, 8, 166, font, caption);
        // ThumbnailClick relies on this to refuse entries not yet seen.
        b->Enabled = seen ? 1 : 0;
        b->Image = &picture;
    }
    MarkDirty();
}

void TGalleryMode::ShowTab() {
    PrevButton->Visible = NextButton->Visible = 1;
    DrawHeader();
    DrawPage();
}

void TGalleryMode::TabClick(int32_t Tag) {
    PlaySE(kClickSound);
    Tab = Tag == 2 ? 1 : 0;
    PlayBGM(0);
    ShowTab();
}

// Wraps at both ends: with 3 pages, back from page 0 goes to 2 and forward from 2 goes to 0. The
// reference changes just the current tab's page, so the other tab keeps its place.
void TGalleryMode::PageClick(int32_t Tag) {
    PlaySE(kPageSound);
    const int32_t pages = Tab == 0 ? CGPages : EventPages;
    int32_t& page = Page[static_cast<std::size_t>(Tab)];
    page = Tag == 4 ? (page <= 0 ? pages - 1 : page - 1) : (page + 1 >= pages ? 0 : page + 1);
    ShowTab();
}

void TGalleryMode::ThumbnailClick(int32_t Tag) {
    const int32_t k = Tag - kFirstThumbnailTag;
    if (k < 0 || k >= kThumbnails || !Thumbnails[static_cast<std::size_t>(k)]->Enabled) return;
    State = 4;
    Entry = k + Page[static_cast<std::size_t>(Tab)] * kThumbnails;
    if (Tab == 0) {
        ImageCell = 0;
        ShowCGImage();
        return;
    }
    const std::string& key = EventTable[static_cast<std::size_t>(Entry)][0];
    // The screenshot fills the viewer until the replay takes over. It is loaded into screenshot_,
    // a member, because the viewer keeps a pointer to it after this method returns.
    if (LastThumbnailFromScreenshot &&
        platform::IsBareFileName(key, kGalleryCellBytes, platform::NamePlace::Joined) &&
        LoadScreenshot("Save\\SSS" + key + ".jpg", *screenshot_)) {
        Viewer->Image = screenshot_.get();
        Viewer->Visible = 1;
        MarkDirty();
    }
    State = 5;
}

// A cell of "-1" or one that isn't a bare file name leaves the viewer as it was.
void TGalleryMode::ShowCGImage() {
    const std::string& cell =
        CGTable[static_cast<std::size_t>(Entry)][static_cast<std::size_t>(ImageCell)];
    if (cell == "-1" ||
        !platform::IsBareFileName(cell, kGalleryCellBytes, platform::NamePlace::Joined))
        return;
    // An event may have lent the viewer its screenshot; the picture goes into the viewer's own.
    if (viewerIndex_ >= 0 && viewerIndex_ < Images.Count())
        Viewer->SetImage(&Images.Items(viewerIndex_));
    ReplaceSpriteImage(Viewer, "pic" + cell + ".jpg", 0, 0, 10, 255, false, true);
    Viewer->Visible = 1;
    MarkDirty();
}

void TGalleryMode::BackToGrid() {
    State = 2;
    Viewer->Visible = 0;
    Entry = 0;
    MarkDirty();
}

// Both the mode and the viewer sprite send their clicks here, so clicks outside the viewer state
// are ignored. With pictures in cells 0 to 2 and "-1" in cell 3, two clicks step on and the third
// returns to the grid. The limit of 17 stops the step before the caption in cell 18.
void TGalleryMode::ViewerClick() {
    if (State != 4) return;
    const CGRow& row = CGTable[static_cast<std::size_t>(Entry)];
    if (ImageCell < kLastPictureCell && row[static_cast<std::size_t>(ImageCell + 1)] != "-1") {
        ++ImageCell;
        ShowCGImage();
    } else {
        BackToGrid();
    }
}

// In the viewer this goes back one level, to the grid; in other states it closes the gallery,
// telling the parent before Tick frees the mode.
void TGalleryMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    if (State == 4) {
        BackToGrid();
        return;
    }
    Notify(TModeMessage{this, ParentMode, ResultClosed});
    PlayBGM(0);
    State = 99;
}
