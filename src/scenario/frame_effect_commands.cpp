/*
 * Runs the script's window-frame and whole-screen effects as operations that are called again
 * until they report Done. Between calls an effect keeps its place in op.Phase, while a shake or
 * flash also keeps its start time in adv.WaitStart and its visible state in the compositor. The
 * last phase of each puts the compositor back. ResetScreenEffects does similar work from outside
 * the operation, for an effect that never got to its last phase.
 */
#include "scenario/frame_effect_commands.h"

#include "engine/compositor.h"
#include "engine/sprite.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "scenario/adv_mode.h"
#include "scenario/adventure_values.h"
#include "scenario/scene_command_support.h"

#include <array>

namespace {

constexpr uint32_t kHideFrameMs = 1000;
// HideFrame's phases after 0: the fade is running, then the window is to be hidden.
constexpr int32_t kStarted = 1, kFinishing = 2;
// The timed screen effects count frames in their phase until this one ends them.
constexpr int32_t kEffectEnd = 9999;

struct Offset {
    int32_t X, Y;
};
// Picked by phase modulo 5. The first moving phase is 1, so a shake opens with {-3, 1}, reaches
// {0, 0} at phase 4 and {-1, -1} at phase 5.
constexpr std::array<Offset, 5> kShake = {{{-1, -1}, {-3, 1}, {1, -3}, {1, 1}, {0, 0}}};

constexpr int kFrameSprites[] = {TAdvMode::kWindow, TAdvMode::kSkipButton, TAdvMode::kBacklogButton,
                                 TAdvMode::kHideButton, TAdvMode::kConfigButton};

void PlaceWindow(TAdvMode& adv, TXcriptOperation& op, const XcriptFields& f) {
    scene::MarkDirty(adv);
    const auto x = scene::Coordinate(f[1]), y = scene::Coordinate(f[2]);
    TModeSprite* window = adv.SceneSprite(TAdvMode::kWindow);
    // Both coordinates must parse before either is set, so a bad y never leaves the window moved
    // in x alone.
    if (x && y && window) {
        window->SetX(*x);
        window->SetY(*y);
    } else {
        platform::Log("SETMESFRMXY: needs x and y: " + f[1] + " " + f[2]);
    }
    op.Done();
}

// Fades the frame's sprites out over several calls, and hides the window only in the call after
// the fade is seen to have ended.
void HideFrame(TAdvMode& adv, TXcriptOperation& op) {
    scene::MarkDirty(adv);
    if (scene::SkippedAsRead(op)) return;
    // Outside the running state the command ends without fading or hiding anything.
    if (adv.State != TAdvMode::kRunning) return op.Done();
    TModeSprite* window = adv.SceneSprite(TAdvMode::kWindow);
    if (op.Phase == 0) {
        for (int n : kFrameSprites)
            if (TModeSprite* s = adv.SceneSprite(n)) s->FadeTo(255, 0, kHideFrameMs);
        op.Phase = kStarted;
    } else if (op.Phase == kStarted) {
        // Only the window's fade is watched, as all the sprites get the same duration. A missing
        // window counts as faded, or the script would wait here forever.
        if (!window || !window->Fading) op.Phase = kFinishing;
    } else {
        adv.ShowMessageWindow(false);
        op.Done();
    }
}

void ShowFrame(TAdvMode& adv, TXcriptOperation& op, const XcriptFields& f) {
    if (scene::SkippedAsRead(op)) return;
    // The argument "2" finishes the command without touching the window; any other value reloads
    // its picture and shows it.
    if (f[1] != "2") {
        if (TModeSprite* window = adv.SceneSprite(TAdvMode::kWindow))
            adv.ReplaceSpriteImage(window, "MWFRM.jpg", -1, -1, -1, 255, false, true);
        adv.ShowMessageWindow(true);
    }
    op.Done();
}

bool EffectOver(const TAdvMode& adv, int32_t ms) {
    // The negative test comes first because -1 cast to unsigned would be a wait of about 49 days.
    // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
    // gives 32 ms.
    return ms < 0 || platform::GetTickCount() - adv.WaitStart > static_cast<uint32_t>(ms);
}

void ScreenShake(TAdvMode& adv, TXcriptOperation& op, const XcriptFields& f) {
    scene::MarkDirty(adv);
    if (scene::SkippedAsRead(op)) return;
    const auto ms = scene::Decimal(f[1]);
    TABmpSprite* screen = adv.Compositor;
    if (!ms) platform::Log("SCREENSHAKE: needs a time: " + f[1]);
    if (!ms || !screen) return op.Done();
    if (op.Phase == 0) {
        adv.WaitStart = platform::GetTickCount();
        op.Phase = 1;
    } else if (op.Phase < kEffectEnd) {
        // The frame is moved before the time is checked, so even a time of 0 shows one offset.
        const Offset& o = kShake[static_cast<std::size_t>(op.Phase) % kShake.size()];
        screen->OutX = o.X;
        screen->OutY = o.Y;
        ++op.Phase;
        // The phase also reaches kEffectEnd by counting alone, which limits a shake to 9998 moves
        // whatever its time.
        if (EffectOver(adv, *ms)) op.Phase = kEffectEnd;
    } else {
        screen->OutX = 0;
        screen->OutY = 0;
        op.Done();
    }
}

void ScreenFlash(TAdvMode& adv, TXcriptOperation& op, const XcriptFields& f) {
    TABmpSprite* screen = adv.Compositor;
    // Skipping can begin while phase 0 has the screen frozen, so the freeze is lifted before the
    // command ends.
    if (SceneAlreadyRead) {
        if (screen) screen->Frozen = 0;
        return op.Done();
    }
    scene::MarkDirty(adv);
    const auto colour = scene::Decimal(f[1]), ms = scene::Decimal(f[2]);
    if (!colour || !ms) platform::Log("SCREENFLASH: needs a colour and a time: " + f[1]);
    if (!colour || !ms || !screen) return op.Done();
    if (op.Phase == 0) {
        adv.WaitStart = platform::GetTickCount();
        screen->BackColor = static_cast<TColor>(*colour);
        op.Phase = 1;
        screen->Frozen = 1; // the next frame is the colour alone
    } else if (op.Phase < kEffectEnd) {
        ++op.Phase;
        // Lifts the freeze one call after it was set. The back colour stays until the last phase.
        screen->Frozen = 0;
        if (EffectOver(adv, *ms)) op.Phase = kEffectEnd;
    } else {
        screen->BackColor = clBlack;
        // Setting BackColor does not repaint the buffer here, so it is filled with opaque black as
        // well.
        screen->BackBuffer.Fill(0, 0, 0, 255);
        op.Done();
    }
}

} // namespace

void ResetScreenEffects(TAdvMode& Adv) {
    TABmpSprite* screen = Adv.Compositor;
    if (!screen) return;
    screen->OutX = 0;
    screen->OutY = 0;
    screen->Frozen = 0;
    screen->BackColor = clBlack;
}

void RegisterFrameEffectCommands(TAdvMode& Adv) {
    // The handlers outlive this function, so they capture the pointer by value.
    TAdvMode* adv = &Adv;
    TXcript& x = Adv.Script;
    auto add = [&](const char* name, XcriptHandler handler) {
        x.RegisterOperation(name, scene::Guarded(name, std::move(handler)));
    };
    add("ERASEMSG", [adv](TXcriptOperation& op, const XcriptFields&) {
        adv->ShowMessageWindow(false);
        op.Done();
    });
    add("SETMESFRMXY",
        [adv](TXcriptOperation& op, const XcriptFields& f) { PlaceWindow(*adv, op, f); });
    add("HIDEFRAME", [adv](TXcriptOperation& op, const XcriptFields&) { HideFrame(*adv, op); });
    add("SHOWFRAME",
        [adv](TXcriptOperation& op, const XcriptFields& f) { ShowFrame(*adv, op, f); });
    add("SCREENSHAKE",
        [adv](TXcriptOperation& op, const XcriptFields& f) { ScreenShake(*adv, op, f); });
    add("SCREENFLASH",
        [adv](TXcriptOperation& op, const XcriptFields& f) { ScreenFlash(*adv, op, f); });
}
