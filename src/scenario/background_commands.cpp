/*
 * Carries out the script's background changes as small state machines: a handler is entered again
 * until it calls op.Done(), and op.Phase says which step is due. The first step prepares a picture
 * and starts an effect on the background sprite; later steps wait for the sprite's effect flags to
 * clear. Blends go through the mode's spare picture and must end by copying it into the sprite's
 * picture, while rule transitions use a second image-list slot and end by showing that slot.
 */
#include "scenario/background_commands.h"

#include "engine/app_state.h"
#include "engine/archives.h"
#include "engine/canvas.h"
#include "engine/compositor.h"
#include "engine/gallery_list.h"
#include "engine/picture_io.h"
#include "engine/picture_source.h"
#include "engine/records.h"
#include "engine/sprite.h"
#include "engine/stg_loaders.h"
#include "platform/bare_file_name.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/file_resolver.h"
#include "platform/log.h"
#include "platform/memory_stream.h"
#include "scenario/adv_mode.h"
#include "scenario/scene_command_support.h"
#include "scenario/xcript_statement.h"

#include <string>
#include <utility>

using platform::operator""_sj;

namespace {

constexpr uint32_t kFadeMs = 500;
// Used when DRAWTRANSBG's third argument is not a decimal number.
constexpr int32_t kDefaultRuleMs = 1000;
// CROSSFADEBG loads this as the picture to blend to, not as a mask for a rule transition.
constexpr const char* kCrossFadeRule = "rule001.jpg";
constexpr uint32_t kCrossFadeBlendMs = 1000, kCrossFadeHoldMs = 1000, kCrossFadeOutMs = 1000;

// The waiting phases the timed background commands share.
constexpr int32_t kStarted = 1, kFinishing = 2;

// Usable only once the scene has its background sprite, because SceneSprite returns null for a
// missing one and the result is dereferenced here.
TModeSprite& Background(TAdvMode& adv) {
    return *adv.SceneSprite(TAdvMode::kBackground);
}

// Goes by ImageIndex rather than by the sprite's Image pointer, which may be on the spare picture
// or on the slot a rule transition ended with.
TStgBitmap& OwnPicture(TAdvMode& adv) {
    return adv.Images.Items(Background(adv).ImageIndex);
}

// The picture the blend moved to becomes the background's own: the spare picture itself is
// never shown, so the next blend cannot load into the picture on screen.
void KeepSparePicture(TAdvMode& adv) {
    TModeSprite& bg = Background(adv);
    if (!bg.Image || bg.Image == adv.SpareImage.get()) bg.SetImage(&OwnPicture(adv));
    bg.Image->Assign(*adv.SpareImage);
    bg.SetImage(bg.Image);
}

void RecordBackground(int32_t number, bool markSeen) {
    AdvScreenState.Background = number;
    scene::SetCurrentBackground(number);
    if (markSeen) scene::MarkBackgroundSeen(number);
}

// Finishes in one step. Without a valid number nothing is recorded, but the command still ends so
// that the script can go on.
void DrawBg(TXcriptOperation& op, const XcriptFields& f) {
    if (const auto number = scene::BackgroundNumber(f[1])) RecordBackground(*number, true);
    op.Done();
}

// The rule picture as one byte per pixel over the whole screen; a smaller one is stretched so
// the transition never reads outside it. False when there is none: the change is then a cut.
bool LoadRuleAnew(const std::string& mask, TABitmap& out) {
    TStgMemoryStream stream;
    stream.Archive = GraphArchive;
    stream.Folder = "graph\\";
    TABitmap rule;
    std::string error;
    if (!stream.LoadEntry(mask + ".bmp")) {
        platform::Log("DRAWTRANSBG: no rule picture " + mask + ".bmp");
        return false;
    }
    if (!DecodeIntoBitmap(platform::PictureKind::Bmp, stream.Bytes(), rule, error)) {
        platform::Log("DRAWTRANSBG: rule picture " + mask + ".bmp: " + error);
        return false;
    }
    if (rule.Width() != TABmpSprite::kWidth || rule.Height() != TABmpSprite::kHeight) {
        TABitmap full;
        full.SetSize(TABmpSprite::kWidth, TABmpSprite::kHeight);
        CanvasStretchDraw(full, 0, 0, TABmpSprite::kWidth, TABmpSprite::kHeight, rule);
        rule = std::move(full);
    }
    // Converted after any stretching, so the result has both the full screen size and one byte per
    // pixel.
    To8Bit(rule, out);
    return true;
}

// Replaces RuleBitmap before anything can fail, so no earlier rule is left over. The old bitmap is
// destroyed here, which is why the caller must set the sprite's RuleImage again after each call.
bool LoadRule(TAdvMode& adv, const std::string& mask) {
    adv.RuleBitmap = std::make_unique<TABitmap>();
    if (!scene::IsPlainFileName(mask, platform::NamePlace::Joined, "DRAWTRANSBG")) return false;
    TMadePicture made;
    // The archive's name keeps equal mask names from different archives apart, and the zero byte
    // marks where it ends: without it "a" with "bc" and "ab" with "c" would make the same key.
    const std::string key = "rule:" + (GraphArchive ? GraphArchive->FileName : "") + '\0' + mask;
    if (!MakePicture(
            key, [&](TMadePicture& out) { return LoadRuleAnew(mask, out.Picture); }, made))
        return false;
    *adv.RuleBitmap = std::move(made.Picture);
    return true;
}

void StartRuleTransition(TAdvMode& adv, int32_t number, const XcriptFields& f) {
    TModeSprite& bg = Background(adv);
    bg.SetVisible(true);
    AdvScreenState.Background = number;
    TStgBitmap& own = OwnPicture(adv);
    bg.SetImage(&own);
    // The transition starts from what is on screen now, so the composed frame is copied into the
    // background's own slot before the next picture is loaded.
    if (adv.Compositor) adv.Compositor->CopyTo(own);
    bg.RuleImage = LoadRule(adv, f[2]) ? adv.RuleBitmap.get() : nullptr;
    // The pointer is taken before the load, so LoadGridInto has to fill this slot's picture in
    // place. Using a separate slot leaves the copied frame intact as the starting picture.
    bg.NextImage = &adv.Images.Items(adv.BackgroundNextIndex);
    adv.Images.LoadGridInto(adv.BackgroundNextIndex, scene::BackgroundName(number), 1, 1);
    adv.DrawParent = 0;
    const int32_t ms = scene::DecimalOr(f[3], kDefaultRuleMs);
    // A negative duration becomes 0; cast directly, -200 would turn into 4294967096 ms.
    bg.RuleTransitionTo(0, 255, static_cast<uint32_t>(std::max(ms, 0)));
    scene::SetCurrentBackground(number);
    scene::MarkBackgroundSeen(number);
}

// Phase 0 starts the transition, phase 1 waits for it, and the last phase swaps the pictures one
// step after the end was noticed. A bad number ends the command without touching the sprite.
void DrawTransBg(TAdvMode& adv, TXcriptOperation& op, const XcriptFields& f) {
    scene::MarkDirty(adv);
    if (scene::SkippedAsRead(op)) return;
    const auto number = scene::BackgroundNumber(f[1]);
    if (!number) return op.Done();
    TModeSprite& bg = Background(adv);
    if (op.Phase == 0) {
        StartRuleTransition(adv, *number, f);
        op.Phase = kStarted;
    } else if (op.Phase == kStarted) {
        if (!bg.RuleTransition) op.Phase = kFinishing;
    } else {
        // From here the sprite shows the next slot itself. StartRuleTransition moves it back to
        // its own slot before loading into the next one again.
        bg.SetImage(bg.NextImage);
        op.Done();
    }
}

// Blend (any mode but "0") or fade ("0") of the background, then the blend's picture kept.
void WaitForFadeOrBlend(TAdvMode& adv, TXcriptOperation& op, const std::string& mode) {
    TModeSprite& bg = Background(adv);
    if (op.Phase == kStarted) {
        if (!bg.Fading && !bg.Blending) op.Phase = kFinishing;
        return;
    }
    // Tests the same argument that chose the effect at the start. After a fade the spare picture
    // was not filled by this command, so copying it would bring up a stale image.
    if (mode != "0") KeepSparePicture(adv);
    op.Done();
}

// The caller must have filled the spare picture already. The sprite is moved off it first, since a
// blend whose source and target are the same picture would show no change.
void StartBlend(TAdvMode& adv, const XcriptFields& f) {
    TModeSprite& bg = Background(adv);
    if (bg.Image == adv.SpareImage.get()) bg.SetImage(&OwnPicture(adv));
    bg.NextImage = adv.SpareImage.get();
    bg.BlendTo(scene::DecimalOr(f[2], 0), scene::DecimalOr(f[3], 255), kFadeMs);
}

// f[2] and f[3] are the start and end levels, 0 and 255 unless given, and f[4] picks the effect:
// "0" fades, while anything else, even an empty field, blends.
void DrawFadeBg(TAdvMode& adv, TXcriptOperation& op, const XcriptFields& f) {
    scene::MarkDirty(adv);
    if (scene::SkippedAsRead(op)) return;
    const auto number = scene::BackgroundNumber(f[1]);
    if (!number) return op.Done();
    if (op.Phase != 0) return WaitForFadeOrBlend(adv, op, f[4]);
    AdvScreenState.Background = *number;
    const std::string name = scene::BackgroundName(*number);
    TModeSprite& bg = Background(adv);
    if (f[4] != "0") {
        adv.SpareImage->LoadImage(name);
        StartBlend(adv, f);
    } else {
        // A fade replaces the sprite's picture at once and only then brings it in, whereas the
        // blend above keeps the old one visible while the spare holds the new one.
        adv.ReplaceSpriteImage(&bg, name, 0, 0, -1, 255, false, true);
        bg.FadeTo(scene::DecimalOr(f[2], 0), scene::DecimalOr(f[3], 255), kFadeMs);
    }
    scene::SetCurrentBackground(*number);
    op.Phase = kStarted;
    scene::MarkBackgroundSeen(*number);
}

// A missing file fails without a log line; one that exists but cannot be read or decoded is
// logged.
bool LoadScreenshot(const std::string& storedName, TABitmap& into) {
    const auto path = platform::ResolveExisting(storedName);
    if (!path) return false;
    platform::MemoryStream file;
    std::string error;
    if (!file.LoadFromFile(*path) ||
        !DecodeIntoBitmap(platform::PictureKind::Jpeg, file.Bytes(), into, error)) {
        platform::Log("DRAWFADESS: " + storedName + " cannot be read " + error);
        return false;
    }
    return true;
}

// Uses f[1] twice, as a number for the scene's records and as written for the file name: "007"
// records 7 but opens SSS007.jpg. Unlike DRAWFADEBG it marks no background as seen.
void DrawFadeSs(TAdvMode& adv, TXcriptOperation& op, const XcriptFields& f) {
    scene::MarkDirty(adv);
    if (scene::SkippedAsRead(op)) return;
    if (op.Phase != 0) return WaitForFadeOrBlend(adv, op, f[4]);
    const int32_t number = scene::DecimalOr(f[1], 0);
    AdvScreenState.Background = number;
    if (!platform::IsBareFileName(
            f[1], kXcriptFieldBytes,
            platform::NamePlace::Joined)) { // as a missing file: nothing shown
        platform::Log("DRAWFADESS: refused the screenshot name " + f[1]);
        return op.Done();
    }
    // Decoded into a local picture, so a failed load leaves the background's image untouched.
    TABitmap shot;
    if (!LoadScreenshot("Save\\SSS" + f[1] + ".jpg", shot)) return op.Done();
    TModeSprite& bg = Background(adv);
    if (f[4] == "0") {
        if (bg.Image == adv.SpareImage.get()) bg.SetImage(&OwnPicture(adv));
        bg.Image->Assign(shot);
        bg.SetImage(bg.Image);
        bg.FadeTo(scene::DecimalOr(f[2], 0), scene::DecimalOr(f[3], 255), kFadeMs);
    } else {
        adv.SpareImage->Assign(shot);
        StartBlend(adv, f);
    }
    scene::SetCurrentBackground(number);
    op.Phase = kStarted;
}

// Copies the background's present picture into the capture sprite and ends in the same step; if
// either is absent, only the command's end remains.
void Trans2Off(TAdvMode& adv, TXcriptOperation& op) {
    const TModeSprite& bg = Background(adv);
    if (adv.CaptureSprite && bg.Image) {
        adv.CaptureSprite->Image->Assign(*bg.Image);
        adv.CaptureSprite->SetImage(adv.CaptureSprite->Image);
    }
    op.Done();
}

// Phases of the crossfade, which run in the order 0, 4, 5, 1, 2.
constexpr int32_t kCrossHold = 1, kCrossFadeOut = 2, kCrossBlend = 4, kCrossBlending = 5;

// Blends for 1000 ms, holds for just over 1000 ms and fades out for 1000 ms, so the whole takes a
// little over three seconds, as each change of phase waits for a further step.
void CrossFadeBg(TAdvMode& adv, TXcriptOperation& op) {
    scene::MarkDirty(adv);
    if (scene::SkippedAsRead(op)) return;
    TModeSprite& bg = Background(adv);
    const uint32_t now = platform::GetTickCount();
    switch (op.Phase) {
    case 0:
        adv.SpareImage->LoadImage(kCrossFadeRule);
        adv.SpareImage->Font.Color = clBlack;
        adv.SpareImage->Font.Name = "MS ゴシック"_sj;
        adv.SpareImage->Font.SetSize(32);
        if (bg.Image == adv.SpareImage.get()) bg.SetImage(&OwnPicture(adv));
        bg.NextImage = adv.SpareImage.get();
        op.Phase = kCrossBlend;
        // With instant text the picture is put up at once, but the later phases and their waits
        // still run.
        if (InstantText) KeepSparePicture(adv);
        break;
    case kCrossBlend:
        bg.BlendTo(0, 255, kCrossFadeBlendMs);
        op.Phase = kCrossBlending;
        break;
    case kCrossBlending:
        if (bg.Blending) break;
        adv.WaitStart = now;
        op.Phase = kCrossHold;
        break;
    case kCrossHold:
        // Unsigned subtraction stays right when the tick counter wraps: from 4294967040 to 745 is
        // 1001 ms, which ends the hold, while exactly 1000 still waits.
        if (now - adv.WaitStart <= kCrossFadeHoldMs) break;
        bg.FadeTo(255, 0, kCrossFadeOutMs);
        op.Phase = kCrossFadeOut;
        break;
    default:
        if (bg.Fading) break;
        // The sprite stays hidden after the command; StartRuleTransition is one place that shows
        // it again.
        bg.SetVisible(false);
        op.Done();
        break;
    }
}

} // namespace

// The handlers keep a pointer to the mode and are stored in that mode's own interpreter, so they
// must not be moved to one that outlives it.
void RegisterBackgroundCommands(TAdvMode& Adv) {
    TAdvMode* adv = &Adv;
    TXcript& x = Adv.Script;
    auto add = [&](const char* name, XcriptHandler handler) {
        x.RegisterOperation(name, scene::Guarded(name, std::move(handler)));
    };
    add("DRAWBG", DrawBg);
    add("DRAWTRANSBG",
        [adv](TXcriptOperation& op, const XcriptFields& f) { DrawTransBg(*adv, op, f); });
    add("DRAWFADEBG",
        [adv](TXcriptOperation& op, const XcriptFields& f) { DrawFadeBg(*adv, op, f); });
    add("DRAWFADESS",
        [adv](TXcriptOperation& op, const XcriptFields& f) { DrawFadeSs(*adv, op, f); });
    add("TRANS2OFF", [adv](TXcriptOperation& op, const XcriptFields&) { Trans2Off(*adv, op); });
    add("CROSSFADEBG", [adv](TXcriptOperation& op, const XcriptFields&) { CrossFadeBg(*adv, op); });
}
