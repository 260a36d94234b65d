/*
 * Shows, hides and fades the standing pictures held by scene sprites 1 to 3. DRAWFADESTD loads a
 * picture into a sprite and fades it over several calls; it takes other scene sprites too, but
 * only those three reach the screen record. The two erase commands act on all three at once. Fades
 * advance through Phase, and each polling call looks at the sprite's Fading.
 */
#include "scenario/standing_commands.h"

#include "engine/records.h"
#include "engine/sprite.h"
#include "platform/log.h"
#include "scenario/adv_mode.h"
#include "scenario/adventure_values.h"
#include "scenario/scene_command_support.h"

#include <optional>

namespace {

constexpr uint32_t kStandingFadeMs = 300;
constexpr int32_t kStarted = 1, kFinishing = 2;
// Where the slots stand when the scene is built.
constexpr int32_t kSlotHomeX[scene::kStandingSlots] = {0, -200, 200};

// A slot without a sprite is skipped. The callback gets the slot from 1 on, so arrays that start
// at 0 need slot - 1.
template <typename Each> void ForEachStanding(TAdvMode& adv, Each each) {
    for (int32_t slot = 1; slot <= scene::kStandingSlots; ++slot)
        if (TModeSprite* s = adv.SceneSprite(slot)) each(*s, slot);
}

void HideStanding(TAdvMode& adv) {
    ForEachStanding(adv, [](TModeSprite& s, int32_t) { s.SetVisible(false); });
    // The record is derived from the sprites, so it can only be tidied once they are hidden.
    scene::TidyStanding(adv);
}

struct StandingArgs {
    int32_t X, Y, From;
};

// Only x, y and the starting alpha are required; a missing end alpha in f[6] is replaced by the
// start in StartStanding.
std::optional<StandingArgs> ReadStandingArgs(const XcriptFields& f) {
    const auto x = scene::Coordinate(f[3]), y = scene::Coordinate(f[4]);
    const auto from = scene::Decimal(f[5]);
    if (!x || !y || !from) return std::nullopt;
    return StandingArgs{*x, *y, *from};
}

void StartStanding(TAdvMode& adv, TXcriptOperation& op, const XcriptFields& f, TModeSprite& s) {
    const auto args = ReadStandingArgs(f);
    const std::string name = scene::StandingName(f[2]);
    // Everything is checked before the record or the sprite is touched, so a refused command
    // leaves the old picture and its entry as they were.
    if (!args || !scene::IsPlainFileName(name, platform::NamePlace::Whole, "DRAWFADESTD")) {
        platform::Log("DRAWFADESTD: needs a picture, x, y, from and to: " + f[2]);
        return op.Done();
    }
    // Slot 0 stands for a sprite that is no standing picture; it gets its image below but no entry
    // in the record.
    if (const int32_t slot = scene::StandingSlotOf(f[1])) {
        const auto k = static_cast<std::size_t>(slot - 1);
        AdvScreenState.Standing[k] = scene::DecimalOr(f[2], 0);
        AdvScreenState.StandingPos[k] = {static_cast<uint16_t>(args->X),
                                         static_cast<uint16_t>(args->Y)};
    }
    adv.ReplaceSpriteImage(&s, name, args->X, args->Y, -1, args->From, true, true);
    op.Phase = kStarted;
    // The two fields are compared as text. Equal ones leave nothing to fade, so the command ends
    // in this call and the picture keeps its starting alpha.
    if (f[5] == f[6]) return op.Done();
    s.FadeTo(args->From, scene::DecimalOr(f[6], args->From), kStandingFadeMs);
}

void DrawFadeStd(TAdvMode& adv, TXcriptOperation& op, const XcriptFields& f) {
    // While skipping, the picture is neither loaded nor recorded.
    if (scene::SkippedAsRead(op)) return;
    const auto number = scene::Decimal(f[1]);
    // -1 or text that is no number ends the command quietly, before SpriteArg would log it.
    if (!number || *number == -1) return op.Done();
    scene::MarkDirty(adv);
    TModeSprite* s = scene::SpriteArg(adv, f[1], "DRAWFADESTD");
    if (!s) return op.Done();
    if (op.Phase == 0) return StartStanding(adv, op, f, *s);
    if (op.Phase == kStarted) {
        // The call that finds the fade over only moves the phase on; Done comes with the next
        // call.
        if (!s->Fading) op.Phase = kFinishing;
        return;
    }
    op.Done();
}

void FadeEraseStdAll(TAdvMode& adv, TXcriptOperation& op) {
    scene::MarkDirty(adv);
    // Tested on every call, not just the first, so a fade under way is cut short as soon as
    // skipping sets in.
    if (SceneAlreadyRead) {
        // The record follows, or the next page showing the same picture would leave it hidden.
        HideStanding(adv);
        return op.Done();
    }
    bool fading = false;
    switch (op.Phase) {
    case 0:
        // Each fade starts from the sprite's own alpha, so a half-transparent picture does not
        // jump to full strength first.
        ForEachStanding(adv,
                        [](TModeSprite& s, int32_t) { s.FadeTo(s.Alpha, 0, kStandingFadeMs); });
        op.Phase = kStarted;
        break;
    case kStarted:
        // One picture still fading is enough to hold the command, so the flag gathers over all
        // slots and starts as false in each call.
        ForEachStanding(adv, [&](TModeSprite& s, int32_t) { fading = fading || s.Fading; });
        if (!fading) op.Phase = kFinishing;
        break;
    default:
        HideStanding(adv);
        // The sprites go home only after they are hidden, so the jump is not seen: slot 2 returns
        // to x -200. Their y stays as it was.
        ForEachStanding(adv, [](TModeSprite& s, int32_t slot) { s.SetX(kSlotHomeX[slot - 1]); });
        op.Done();
        break;
    }
}

} // namespace

void RegisterStandingCommands(TAdvMode& Adv) {
    TAdvMode* adv = &Adv;
    TXcript& x = Adv.Script;
    x.RegisterOperation("DRAWFADESTD", scene::Guarded("DRAWFADESTD", [adv](TXcriptOperation& op,
                                                                           const XcriptFields& f) {
                            DrawFadeStd(*adv, op, f);
                        }));
    x.RegisterOperation(
        "ERASESPRSTDALL",
        scene::Guarded("ERASESPRSTDALL", [adv](TXcriptOperation& op, const XcriptFields&) {
            // Hides at once in a single call, whether or not the scene is being skipped.
            HideStanding(*adv);
            op.Done();
        }));
    x.RegisterOperation(
        "FADEERASESTDALL",
        scene::Guarded("FADEERASESTDALL", [adv](TXcriptOperation& op, const XcriptFields&) {
            FadeEraseStdAll(*adv, op);
        }));
}
