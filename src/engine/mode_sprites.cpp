// A mode's pictures and sprites: loading pictures, placing sprites and drawing them.
#include "engine/canvas.h"
#include "engine/compositor.h"
#include "engine/mode.h"
#include "engine/mode_form.h"
#include "engine/sprite.h"
#include "engine/sprite_draws.h"
#include "engine/stg_bitmap.h"
#include "platform/log.h"
#include "platform/quicksort.h"

#include <algorithm>

// Both counts must be nonzero for the grid route: 4 by 0 is added as one picture, just as 0 by 0
// is.
int32_t TMode::AddImage(const std::string& Name, int32_t Cols, int32_t Rows) {
    if (Cols != 0 && Rows != 0) return Images.AddGrid(Name, Cols, Rows);
    return Images.Add(Name);
}

// Ownership is lifted out into raw pointers, sorted and put back into the same slots. The slots
// are null in between, so nothing called from the comparison may look at Sprites.
void TMode::SortSprites() {
    std::vector<TModeSprite*> order;
    order.reserve(Sprites.size());
    for (auto& s : Sprites)
        order.push_back(s.release());
    // Sprites of equal Z get whatever order this sort leaves them in. Another sort could change
    // which of them is drawn on top and which SpriteAt hits first.
    platform::ListQuickSort(order, CompareSpriteZ);
    for (std::size_t i = 0; i < order.size(); ++i)
        Sprites[i].reset(order[i]);
}

// The common end of AddSprite, NewSprite and AddSpriteImage: it resets the sprite's picture and
// frame state, takes ownership and restores the Z order.
void TMode::Place(TModeSprite* Sprite, TABitmap* Picture, int32_t X, int32_t Y, int32_t Z,
                  int32_t Alpha, bool ColorKeyed, bool Visible) {
    Sprite->SetImage(Picture);
    Sprite->NormalImage = Picture;
    Sprite->FrameCount = 0;
    Sprite->FrameInterval = 1;
    Sprite->OwnerMode = this;
    // Taken literally: -1 is a coordinate here, not a request to keep the old one.
    Sprite->SetX(X);
    Sprite->SetY(Y);
    Sprite->Z = Z; // sorted below, once the sprite is in the list
    Sprite->HitTest = 1;
    Sprite->Compositor = Compositor;
    // Out-of-range opacity is pulled to the nearest end: 300 becomes 255, -5 becomes 0.
    Sprite->Alpha = std::clamp(Alpha, 0, 255);
    if (Compositor) Sprite->KeyColor = Compositor->KeyColor;
    Sprite->ColorKeyed = ColorKeyed ? 1 : 0;
    Sprite->Form = Form;
    Sprite->SetVisible(Visible);
    // A sprite may be placed again. A second unique_ptr to it would delete it twice, so only one
    // not yet in the list is added.
    const bool owned = std::any_of(Sprites.begin(), Sprites.end(),
                                   [Sprite](const auto& s) { return s.get() == Sprite; });
    if (!owned) Sprites.emplace_back(Sprite);
    SortSprites();
    if (Compositor) Compositor->Dirty = 1;
}

TModeSprite* TMode::AddSprite(TModeSprite* Sprite, int32_t Index, int32_t X, int32_t Y, int32_t Z,
                              int32_t Alpha, bool ColorKeyed, bool Visible) {
    // With three pictures, index 3 or -1 is logged and the sprite is still placed, with a null
    // picture; drawing and hit-testing skip it while it has none.
    TABitmap* picture = nullptr;
    if (Index >= 0 && Index < Images.Count())
        picture = &Images.Items(Index);
    else
        platform::Log("AddSprite: no picture " + std::to_string(Index) + " in " + ModeName);
    Sprite->ImageIndex = Index;
    Sprite->FirstFrame = Index;
    Place(Sprite, picture, X, Y, Z, Alpha, ColorKeyed, Visible);
    return Sprite;
}

// Place hands the new sprite to Sprites, so the returned pointer is borrowed and the caller must
// not delete it.
TModeSprite* TMode::NewSprite(TABitmap* Picture, int32_t X, int32_t Y, int32_t Z, int32_t Alpha,
                              bool ColorKeyed, bool Visible) {
    auto* sprite = new TModeSprite;
    Place(sprite, Picture, X, Y, Z, Alpha, ColorKeyed, Visible);
    return sprite;
}

TModeSprite* TMode::AddSpriteImage(TModeSprite* Sprite, TABitmap* Picture, int32_t X, int32_t Y,
                                   int32_t Z, int32_t Alpha, bool ColorKeyed, bool Visible) {
    Place(Sprite, Picture, X, Y, Z, Alpha, ColorKeyed, Visible);
    return Sprite;
}

// The file is loaded into the picture object the sprite already has, so any other sprite pointing
// at that object is affected too.
void TMode::ReplaceImage(TModeSprite* Sprite, const std::string& Name, int32_t X, int32_t Y,
                         int32_t Z, int32_t Alpha, bool ColorKeyed, bool Visible, bool alwaysMove) {
    // The cast gives null for a sprite without a picture as well as for another kind of bitmap.
    // Either way only the loading is skipped; position, opacity and visibility are still applied.
    if (auto* picture = dynamic_cast<TStgBitmap*>(Sprite->Image))
        picture->LoadImage(Name);
    else
        platform::Log("ReplaceSpriteImage: the sprite has no loaded picture for " + Name);
    Sprite->SetImage(Sprite->Image); // the new picture's size
    if (alwaysMove || X != -1) Sprite->SetX(X);
    if (alwaysMove || Y != -1) Sprite->SetY(Y);
    // Z of -1 keeps the old depth even when alwaysMove is set.
    if (Z != -1) Sprite->SetZ(Z);
    Sprite->Alpha = std::clamp(Alpha, 0, 255);
    Sprite->ColorKeyed = ColorKeyed ? 1 : 0;
    Sprite->SetVisible(Visible);
    const int32_t w = Sprite->Image ? Sprite->Image->Width() : 0;
    const int32_t h = Sprite->Image ? Sprite->Image->Height() : 0;
    TRect r{X, Y, X + w, Y + h};
    // Overrides Visible: a picture placed at X 900 lies wholly outside the 800 by 600 area and is
    // hidden.
    if (!RectsIntersect(r, TRect{0, 0, 800, 600})) Sprite->SetVisible(false);
    if (Compositor) Compositor->Dirty = 1;
}

TModeSprite* TMode::ReplaceSpriteImage(TModeSprite* Sprite, const std::string& Name, int32_t X,
                                       int32_t Y, int32_t Z, int32_t Alpha, bool ColorKeyed,
                                       bool Visible) {
    ReplaceImage(Sprite, Name, X, Y, Z, Alpha, ColorKeyed, Visible, false);
    return Sprite;
}

// X or Y of -1 is a real position here, whereas ReplaceSpriteImage leaves the sprite where it is
// on that axis.
TModeSprite* TMode::ReplaceSpriteImageAt(TModeSprite* Sprite, const std::string& Name, int32_t X,
                                         int32_t Y, int32_t Z, int32_t Alpha, bool ColorKeyed,
                                         bool Visible) {
    ReplaceImage(Sprite, Name, X, Y, Z, Alpha, ColorKeyed, Visible, true);
    return Sprite;
}

// Points the sprite at another picture without changing the old one. Unlike Place it neither adds
// the sprite to the list nor touches NormalImage or the frame fields.
TModeSprite* TMode::SetSpriteImage(TModeSprite* Sprite, TABitmap* Picture, int32_t X, int32_t Y,
                                   int32_t Z, int32_t Alpha, bool ColorKeyed, bool Visible) {
    Sprite->SetImage(Picture);
    if (X != -1) Sprite->SetX(X);
    if (Y != -1) Sprite->SetY(Y);
    // Written directly, so the list is out of order until SortSprites below.
    if (Z != -1) Sprite->Z = Z;
    Sprite->Alpha = std::clamp(Alpha, 0, 255);
    Sprite->ColorKeyed = ColorKeyed ? 1 : 0;
    Sprite->SetVisible(Visible);
    SortSprites();
    if (Compositor) Compositor->Dirty = 1;
    return Sprite;
}

namespace {

// The drawing rule of a sprite: by alpha for a masked picture, blended below full opacity,
// else a plain or colour-keyed copy.
void AddSpriteDraw(const TModeSprite& s, TSpriteDraws& draws) {
    // The visible part, in the picture's coordinates, narrowed to where it holds anything.
    TRect part{s.SrcX, s.SrcY, s.SrcX + s.VisWidth, s.SrcY + s.VisHeight};
    // On overlap, part shrinks to the shared area; with none there is nothing to draw.
    if (!RectsIntersect(part, s.ContentRect)) return;
    TSpriteDraw d;
    d.Picture = s.Image;
    d.Width = part.Right - part.Left, d.Height = part.Bottom - part.Top;
    // The target moves by as much as the source was trimmed: SrcX 10, content starting at 25 and
    // DestX 100 give 115.
    d.DestX = s.DestX + part.Left - s.SrcX, d.DestY = s.DestY + part.Top - s.SrcY;
    d.SrcX = part.Left, d.SrcY = part.Top;
    d.Key = s.KeyColor;
    d.Alpha = s.Alpha;
    using K = TSpriteDraw::TKind;
    // The order decides: a masked picture ignores the colour key, and the keyed blend must be
    // tested before the plain one, whose condition it also meets.
    if (s.ImageHasAlpha())
        d.Kind = K::AlphaOpacity;
    else if (s.Alpha != 255 && s.ColorKeyed)
        d.Kind = K::BlendKeyed;
    else if (s.Alpha != 255)
        d.Kind = K::Blend;
    else if (!s.ColorKeyed)
        d.Kind = K::Copy;
    else
        d.Kind = K::Keyed;
    draws.Add(d);
}

// An opaque, unblended picture drawn over every pixel of Dest.
bool CoversWhole(const TModeSprite& s, const TABitmap& dest) {
    const TRect& c = s.ContentRect;
    // The source area must lie inside both the picture and its content, or some pixels of Dest
    // would stay unwritten. The colour key is left to the callers, and Image must not be null.
    return !s.ImageHasAlpha() && s.Alpha == 255 && s.DestX == 0 && s.DestY == 0 &&
           s.VisWidth >= dest.Width() && s.VisHeight >= dest.Height() &&
           s.SrcX + s.VisWidth <= s.Image->Width() && s.SrcY + s.VisHeight <= s.Image->Height() &&
           c.Left <= s.SrcX && c.Top <= s.SrcY && c.Right >= s.SrcX + s.VisWidth &&
           c.Bottom >= s.SrcY + s.VisHeight && s.Image->PixelFormat() == TPixelFormat::pf32bit;
}

} // namespace

bool TPendingBackground::DrawWith(const TModeSprite& Sprite, const TABitmap& Dest,
                                  TSpriteDraws& Draws) {
    // Only the first drawn sprite can qualify, since Done is set from then on.
    if (Done || !Sprite.ColorKeyed || !CoversWhole(Sprite, Dest)) return false;
    Done = true;
    TSpriteDraw d;
    d.Kind = TSpriteDraw::TKind::KeyedOnColour;
    d.Picture = Sprite.Image;
    d.Width = Sprite.VisWidth, d.Height = Sprite.VisHeight;
    d.SrcX = Sprite.SrcX, d.SrcY = Sprite.SrcY;
    d.Key = Sprite.KeyColor;
    d.Back = Color;
    Draws.Add(d);
    return true;
}

void TPendingBackground::Before(const TModeSprite* Sprite, const TABitmap& Dest,
                                TSpriteDraws& Draws) {
    if (Done) return;
    // Set even when the fill is skipped below, because the covering sprite takes its place.
    Done = true;
    // A plain copy over the whole picture writes every byte the fill would have written.
    if (Sprite && !Sprite->ColorKeyed && CoversWhole(*Sprite, Dest)) return;
    TSpriteDraw d;
    d.Kind = TSpriteDraw::TKind::Fill;
    d.Back = Color;
    Draws.Add(d);
}

void TMode::CollectOwnSprites(TSpriteDraws& Draws, const TABitmap& Dest,
                              TPendingBackground* Background) {
    // By index: an update may add sprites to the list.
    for (std::size_t i = 0; i < Sprites.size(); ++i) {
        // The reference is to the sprite itself, not its slot, so it survives the list growing
        // during Update.
        TModeSprite& s = *Sprites[i];
        // Comes before the test below because it may change what the sprite shows.
        s.Update();
        // DrawWith goes first: when it succeeds it has recorded both fill and sprite, and a
        // separate draw would repeat the work.
        if (s.Visible && s.Image && !(Background && Background->DrawWith(s, Dest, Draws))) {
            if (Background) Background->Before(&s, Dest, Draws);
            AddSpriteDraw(s, Draws);
        }
        // Runs for hidden sprites too, and after the draw, so its changes show from the next
        // collection.
        s.AnimateFrames();
    }
}

void TMode::CollectSprites(TSpriteDraws& Draws, const TABitmap& Dest,
                           TPendingBackground* Background) {
    // Later draws land on top. All three passes share Background, so the fill is settled once, by
    // whichever sprite is drawn first.
    CollectOwnSprites(Draws, Dest, Background);
    if (SubMode) SubMode->CollectOwnSprites(Draws, Dest, Background);
    // The root is skipped when it is the mode being drawn, or its sprites would be drawn and
    // animated twice.
    if (RootMode && RootMode != this) RootMode->CollectOwnSprites(Draws, Dest, Background);
}

void TMode::DrawSprites(TABitmap& Dest, TPendingBackground* Background) {
    TSpriteDraws draws;
    CollectSprites(draws, Dest, Background);
    // Still fills Dest when no sprite was drawn; otherwise Done makes this do nothing.
    if (Background) Background->Before(nullptr, Dest, draws);
    draws.DrawOnto(Dest);
}
