#include "sprite_fixture.h"

#include "engine/canvas.h"

#include <cstdint>
#include <cstring>

namespace {

using CompositorTest = SpriteTest;

// One sprite of each kind over a grey back buffer; the pixel shows which rule drew it.
TEST_F(CompositorTest, EachKindOfSpriteIsDrawnByItsRule) {
    TStgBitmap masked;
    static_cast<TABitmap&>(masked) = Solid(4, 4, {200, 0, 0, 128});
    masked.HasAlpha = true;
    TABitmap plain = Solid(4, 4, {200, 0, 0, 128});
    TABitmap keyed = Solid(4, 4, {200, 0, 0, 0});
    Put(keyed, 1, 0, {0, 255, 0, 0}); // the key colour
    struct Case {
        const char* what;
        TABitmap* pic;
        int alpha;
        bool keyColor;
        Pixel at0, at1;
    } cases[] = {
        // By alpha: t = 128 div 2 + 1 weighting, w = ((255 - A) * (Op + 1)) div 256.
        {"masked", &masked, 255, false, {(200 * 127 + 100 * 128) / 256, 25, 25, 0}, {}},
        {"keyed blend",
         &keyed,
         128,
         true,
         {(200 * 128 + 100 * 128) / 256, 25, 25, 0},
         {100, 50, 50, 0}},
        {"blend", &plain, 128, false, {150, 25, 25, 64}, {150, 25, 25, 64}},
        {"copy", &plain, 255, false, {200, 0, 0, 128}, {200, 0, 0, 128}},
        {"keyed", &keyed, 255, true, {200, 0, 0, 0}, {100, 50, 50, 0}},
    };
    form.Compositor->BackColor = RGBColor(50, 50, 100);
    for (const auto& c : cases) {
        screen->Sprites.clear();
        TModeSprite* s = Place(new TModeSprite, *c.pic, 10, 10, 0, c.alpha, c.keyColor);
        (void)s;
        form.Compositor->Dirty = 1;
        Frame();
        const TABitmap& back = form.Compositor->BackBuffer;
        EXPECT_EQ(::At(back, 10, 10)[0], c.at0[0]) << c.what;
        EXPECT_EQ(::At(back, 10, 10)[1], c.at0[1]) << c.what;
        if (c.at1 != Pixel{}) {
            EXPECT_EQ(::At(back, 11, 10)[0], c.at1[0]) << c.what;
            EXPECT_EQ(::At(back, 11, 10)[1], c.at1[1]) << c.what;
        }
        EXPECT_EQ(::At(back, 9, 9)[0], 100) << c.what; // outside: the back colour
    }
}

// The shortcuts of a full frame draw the same bytes as the plain way: a keyed picture over the
// whole window drawn with the back colour in one pass, and a large layer drawn only where its
// content rectangle says it holds anything.
TEST_F(CompositorTest, KeyedFullWindowPicturesAndContentRectanglesDrawTheSameBytes) {
    TABitmap map = Noise(900, 700, 3);
    for (int x = 0; x < 900; x += 7)
        Put(map, x, x % 700, {0, 255, 0, 9}); // the key colour
    TStgBitmap layer;
    static_cast<TABitmap&>(layer) = Solid(900, 700, {0, 0, 0, 255}); // transparent
    layer.HasAlpha = true;
    for (int y = 300; y < 340; ++y)
        for (int x = 500; x < 548; ++x)
            Put(layer, x, y, {uint8_t(x), uint8_t(y), 90, uint8_t(x * y)});
    form.Compositor->BackColor = RGBColor(50, 60, 70);
    Place(new TModeSprite, map, -40, -30, 0, 255, true);
    TModeSprite* l = Place(new TModeSprite, layer, -40, -30, 1);
    const auto frame = [&] {
        form.Compositor->Dirty = 1;
        Frame();
        return form.Compositor->BackBuffer;
    };
    l->ContentRect = {500, 300, 548, 340};
    const TABitmap fast = frame();
    TABitmap slow;
    slow.SetSize(800, 600);
    slow.Fill(50, 60, 70, 255);
    map.DrawKeyed(0, 0, 800, 600, 40, 30, slow, clLime);
    layer.DrawAlphaOpacity(0, 0, 800, 600, 40, 30, slow, 255);
    for (int y = 0; y < 600; ++y)
        ASSERT_EQ(std::memcmp(fast.ScanLine(y), slow.ScanLine(y), 800 * 4), 0) << "row " << y;
    l->ContentRect = {600, 0, 610, 10}; // a rectangle over nothing of the layer draws nothing
    const TABitmap empty = frame();
    TABitmap mapOnly = slow;
    mapOnly.Fill(50, 60, 70, 255);
    map.DrawKeyed(0, 0, 800, 600, 40, 30, mapOnly, clLime);
    for (int y = 0; y < 600; ++y)
        ASSERT_EQ(std::memcmp(empty.ScanLine(y), mapOnly.ScanLine(y), 800 * 4), 0) << "row " << y;
}

// A map with a movement range blended over it, opaque panels over part of both and a masked
// card across a panel's edge: the frame is drawn band by band, leaves out what the panels
// cover and keeps the map and range flattened, yet every byte is the plain way's. The
// flattened pair is made again only when a picture or a parameter changes, not on a scroll.
TEST_F(CompositorTest, LayeredFramesDrawThePlainWaysBytesAndFlattenOnlyOnChange) {
    TABitmap map = Noise(1000, 800, 5);
    TABitmap range = Noise(1000, 800, 6);
    for (int x = 0; x < 1000; x += 5) {
        Put(map, x, (x * 3) % 800, {0, 255, 0, 9}); // the key colour in both
        Put(range, x, (x * 7) % 800, {0, 255, 0, 1});
    }
    TABitmap panel = Noise(256, 300, 7), lowPanel = Noise(256, 250, 8);
    TStgBitmap card;
    static_cast<TABitmap&>(card) = Noise(80, 52, 9);
    card.HasAlpha = true;
    for (int y = 0; y < 52; ++y)
        for (int x = 0; x < 80; ++x)
            card.ScanLine(y)[4 * x + 3] = x < 8 ? 255 : (x < 70 ? 0 : uint8_t(x * y));
    form.Compositor->BackColor = RGBColor(20, 30, 40);
    TModeSprite* m = Place(new TModeSprite, map, -100, -50, 0, 255, true);
    TModeSprite* r = Place(new TModeSprite, range, -100, -50, 1, 96, true);
    Place(new TModeSprite, panel, 544, 0, 2);
    Place(new TModeSprite, lowPanel, 544, 300, 2);
    Place(new TModeSprite, card, 500, 280, 3);
    const auto frame = [&] {
        form.Compositor->Dirty = 1;
        Frame();
        return form.Compositor->BackBuffer;
    };
    const auto plain = [&](int mapX, int mapY) {
        TABitmap want;
        want.SetSize(800, 600);
        want.Fill(20, 30, 40, 255);
        map.DrawKeyed(0, 0, 800, 600, -mapX, -mapY, want, clLime);
        range.DrawBlendKeyed(0, 0, 800, 600, -mapX, -mapY, want, clLime, 96);
        CanvasCopyRect(want, 544, 0, 256, 300, panel, 0, 0);
        CanvasCopyRect(want, 544, 300, 256, 250, lowPanel, 0, 0);
        card.DrawAlphaOpacity(500, 280, 80, 52, 0, 0, want, 255);
        return want;
    };
    const auto same = [](const TABitmap& got, const TABitmap& want, const char* what) {
        for (int y = 0; y < 600; ++y)
            ASSERT_EQ(std::memcmp(got.ScanLine(y), want.ScanLine(y), 800 * 4), 0)
                << what << ", row " << y;
    };
    same(frame(), plain(-100, -50), "first frame");
    EXPECT_EQ(form.Compositor->Layers.Builds(), 1);
    same(frame(), plain(-100, -50), "second frame");
    m->SetX(-130), r->SetX(-130);
    m->SetY(-20), r->SetY(-20);
    same(frame(), plain(-130, -20), "scrolled");
    EXPECT_EQ(form.Compositor->Layers.Builds(), 1) << "a scroll keeps the flattened pair";
    for (int x = 0; x < 1000; ++x)
        range.ScanLine(400)[4 * x] = 200;
    same(frame(), plain(-130, -20), "range written");
    EXPECT_EQ(form.Compositor->Layers.Builds(), 2);
    range = Noise(1000, 800, 10);
    same(frame(), plain(-130, -20), "range replaced");
    r->Alpha = 150;
    TABitmap want = plain(-130, -20);
    want.Fill(20, 30, 40, 255);
    map.DrawKeyed(0, 0, 800, 600, 130, 20, want, clLime);
    range.DrawBlendKeyed(0, 0, 800, 600, 130, 20, want, clLime, 150);
    CanvasCopyRect(want, 544, 0, 256, 300, panel, 0, 0);
    CanvasCopyRect(want, 544, 300, 256, 250, lowPanel, 0, 0);
    card.DrawAlphaOpacity(500, 280, 80, 52, 0, 0, want, 255);
    same(frame(), want, "other opacity");
    EXPECT_EQ(form.Compositor->Layers.Builds(), 4);
}

TEST_F(CompositorTest, FrozenFramesShowOnlyTheBackColourAndStopAnimations) {
    TABitmap pic = Solid(4, 4, {9, 9, 9, 0});
    TModeSprite* s = Place(new TModeSprite, pic, 0, 0);
    s->SetVisible(false);
    int updates = 0;
    s->OnUpdate = [&](TObject*) { ++updates; };
    Frame();
    EXPECT_EQ(updates, 1); // hidden sprites are updated too
    form.Compositor->Frozen = 1;
    s->SetVisible(true);
    Frame();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(::At(form.Compositor->BackBuffer, 0, 0)[0], 0);
}

TEST_F(CompositorTest, ADialogDrawsOverItsParentAndTheRootOverBoth) {
    TABitmap red = Solid(10, 10, {0, 0, 255, 0});
    TABitmap blue = Solid(10, 10, {255, 0, 0, 0});
    TABitmap green = Solid(4, 4, {0, 200, 0, 0});
    Place(new TModeSprite, red, 0, 0, 50);
    auto* dialog = new TMode(screen);
    dialog->AddSpriteImage(new TModeSprite, &blue, 5, 0, 0, 255, false, true);
    form.RootMode->AddSpriteImage(new TModeSprite, &green, 8, 0, 0, 255, false, true);
    screen->OverlayChild(dialog);
    Frame();
    const TABitmap& back = form.Compositor->BackBuffer;
    EXPECT_EQ(::At(back, 2, 0)[2], 255); // parent
    EXPECT_EQ(::At(back, 6, 0)[0], 255); // dialog over parent
    EXPECT_EQ(::At(back, 9, 0)[1], 200); // root over both
}

TEST_F(CompositorTest, HitTestIsPerPixelFromTheTopDown) {
    TABitmap pic = Solid(50, 20, {1, 1, 1, 0});
    Put(pic, 5, 5, {0, 255, 0, 0});                                        // key colour
    Put(pic, 6, 5, {1, 1, 1, 128});                                        // half transparent
    TModeSprite* low = Place(new TModeSprite, pic, 100, 100, 1, 0, false); // opacity 0 still hits
    low->Tag = 1;
    auto hitAt = [&](int x, int y) {
        form.MouseX = x;
        form.MouseY = y;
        TModeSprite* s = form.SpriteAt();
        return s ? s->Tag : -1;
    };
    EXPECT_EQ(hitAt(149, 119), 1);
    EXPECT_EQ(hitAt(150, 119), -1);
    EXPECT_EQ(hitAt(106, 105), -1); // alpha byte 128
    EXPECT_EQ(hitAt(105, 105), 1);  // not keyed: green is solid
    low->ColorKeyed = 1;
    EXPECT_EQ(hitAt(105, 105), -1);
    TModeSprite* high = Place(new TModeSprite, pic, 100, 100, 5);
    high->Tag = 2;
    EXPECT_EQ(hitAt(120, 110), 2);
    high->HitTest = 0;
    EXPECT_EQ(hitAt(120, 110), 1);
    low->SetVisible(false);
    EXPECT_EQ(hitAt(120, 110), -1);
    // The root's sprites are never hit.
    form.RootMode->AddSpriteImage(new TModeSprite, &pic, 0, 0, 0, 255, false, true);
    EXPECT_EQ(hitAt(1, 1), -1);
}

TEST_F(CompositorTest, HoveringASpriteAtY32MovesItTo33InTheSameFrame) {
    TABitmap pic = Solid(20, 20, {1, 1, 1, 0});
    TModeSprite* s = Place(new TModeSprite, pic, 10, 32);
    int enters = 0, leaves = 0;
    s->OnMouseEnter = [&](TObject*) { ++enters; };
    s->OnMouseLeave = [&](TObject*) { ++leaves; };
    Move(15, 33);
    Frame();
    EXPECT_EQ(s->Y, 33);
    EXPECT_EQ(enters, 1);
    Frame();
    EXPECT_EQ(enters, 1);
    s->SetX(100); // moving away under a still mouse
    Frame();
    EXPECT_EQ(leaves, 1);
}

TEST_F(CompositorTest, ReplacingAPictureHidesItOnlyWhenPlacedOffScreen) {
    TABitmap placeholder = Solid(50, 10, {0, 0, 0, 0});
    auto loaded = std::make_unique<TStgBitmap>();
    static_cast<TABitmap&>(*loaded) = placeholder;
    const int index = screen->Images.Append(std::move(loaded));
    TModeSprite* s = screen->AddSprite(new TModeSprite, index, 10, 20, 3, 255, false, true);
    screen->ReplaceSpriteImage(s, "none.png", 900, 0, -1, 255, false, true);
    EXPECT_EQ(s->Visible, 0);
    EXPECT_EQ(s->X, 900);
    EXPECT_EQ(s->Z, 3);
    screen->ReplaceSpriteImage(s, "none.png", -1, -1, 7, 255, false, true);
    EXPECT_EQ(s->Visible, 1);
    EXPECT_EQ(s->X, 900);
    EXPECT_EQ(s->Z, 7);
    screen->ReplaceSpriteImageAt(s, "none.png", -1, -1, -1, 255, false, true);
    EXPECT_EQ(s->X, -1);
    EXPECT_EQ(s->Y, -1);
}

} // namespace
