/*
 * Runs five script commands on numbered scene sprites, registered from one table and each wrapped
 * in the guard. Fade and MoveSprite span several calls: phase 0 starts the change, kStarted polls
 * the sprite until it stops, and one further call ends the command. The other three end in their
 * first call. Arguments are read again on every call, so a sprite that has gone missing ends even
 * a running command.
 */
#include "scenario/sprite_commands.h"

#include "engine/records.h"
#include "engine/sprite.h"
#include "engine/text_draw.h"
#include "platform/log.h"
#include "scenario/adv_mode.h"
#include "scenario/scene_command_support.h"

#include <algorithm>
#include <optional>

namespace {

constexpr uint32_t kFirstFadeMs = 3000, kSecondFadeMs = 300;
constexpr int32_t kDefaultSlideMs = 300;
constexpr int32_t kStarted = 1, kFinishing = 2;

struct Point {
    int32_t X, Y;
};

// Both parts must be readable, so a sprite is never moved along one axis with a made-up value for
// the other.
std::optional<Point> ReadPoint(const std::string& x, const std::string& y) {
    const auto px = scene::Coordinate(x), py = scene::Coordinate(y);
    if (!px || !py) return std::nullopt;
    return Point{*px, *py};
}

void DrawText(TAdvMode& adv, TXcriptOperation& op, const XcriptFields& f) {
    // An unreadable number means sprite 0 here, whereas SpriteArg in the other commands refuses
    // it.
    TModeSprite* s = adv.SceneSprite(scene::DecimalOr(f[1], 0));
    if (!s) platform::Log("DRAWTEXT: no scene sprite " + f[1]);
    // A sprite without a picture is passed over with no log line; only a missing sprite is logged.
    if (s && s->Image)
        DrawTextHard(*s->Image, scene::CoordinateOr(f[2], 0), scene::CoordinateOr(f[3], 0),
                     s->Image->Font, f[4]);
    op.Done();
}

void EraseSprite(TAdvMode& adv, TXcriptOperation& op, const XcriptFields& f) {
    if (TModeSprite* s = scene::SpriteArg(adv, f[1], "ERASESPR")) s->SetVisible(false);
    // TidyScene reads the sprites' visibility, so it has to follow the hiding.
    scene::TidyScene(adv);
    op.Done();
}

// One sprite over 3000 ms and, when a fourth argument is given, a second over 300 ms.
void Fade(TAdvMode& adv, TXcriptOperation& op, const XcriptFields& f) {
    // Marked on every call, so that a new frame is composed for as long as the fade is polled.
    scene::MarkDirty(adv);
    TModeSprite* first = scene::SpriteArg(adv, f[1], "FADE");
    if (!first) return op.Done();
    TModeSprite* second = f[4].empty() ? nullptr : scene::SpriteArg(adv, f[4], "FADE");
    switch (op.Phase) {
    case 0:
        // A missing start or end takes the sprite's present alpha, so a field f[3] of 0 with an
        // empty f[2] fades from what is on screen down to 0.
        first->FadeTo(scene::DecimalOr(f[2], first->Alpha), scene::DecimalOr(f[3], first->Alpha),
                      kFirstFadeMs);
        if (second)
            second->FadeTo(scene::DecimalOr(f[5], second->Alpha),
                           scene::DecimalOr(f[6], second->Alpha), kSecondFadeMs);
        op.Phase = kStarted;
        break;
    case kStarted:
        // Both sprites must have stopped; the shorter second fade does not end the command while
        // the first still runs.
        if (!first->Fading && !(second && second->Fading)) op.Phase = kFinishing;
        break;
    default:
        // The record is settled only after the fade, when a sprite that reached alpha 0 counts as
        // hidden.
        scene::TidyScene(adv);
        op.Done();
        break;
    }
}

void MoveSprite(TAdvMode& adv, TXcriptOperation& op, const XcriptFields& f) {
    scene::MarkDirty(adv);
    TModeSprite* s = scene::SpriteArg(adv, f[1], "MOVESPR");
    const auto to = ReadPoint(f[2], f[3]);
    if (!s || !to) return op.Done();
    if (op.Phase == 0) {
        // The target is recorded before the slide starts, so the record already holds the final
        // place while the sprite is under way. Coordinates are stored in sixteen bits: -200
        // becomes 65336. Sprites other than the three standing ones are not recorded.
        if (const int32_t slot = scene::StandingSlotOf(f[1]))
            AdvScreenState.StandingPos[static_cast<std::size_t>(slot - 1)] = {
                static_cast<uint16_t>(to->X), static_cast<uint16_t>(to->Y)};
        const int32_t ms = scene::DecimalOr(f[4], kDefaultSlideMs);
        // A negative time would become a huge unsigned one, so it is raised to 0 first.
        s->SlideTo(to->X, to->Y, static_cast<uint32_t>(std::max(ms, 0)));
        op.Phase = kStarted;
    } else if (op.Phase == kStarted) {
        if (!s->Sliding) op.Phase = kFinishing;
    } else {
        op.Done();
    }
}

void PlaceSprite(TAdvMode& adv, TXcriptOperation& op, const XcriptFields& f) {
    scene::MarkDirty(adv);
    TModeSprite* s = scene::SpriteArg(adv, f[1], "SETSPRITEXY");
    const auto at = ReadPoint(f[2], f[3]);
    if (s && at) {
        s->SetX(at->X);
        s->SetY(at->Y);
    } else if (s) {
        // Only the bad point is logged here, since SpriteArg has already logged a missing sprite.
        platform::Log("SETSPRITEXY: needs x and y: " + f[2] + " " + f[3]);
    }
    op.Done();
}

} // namespace

void RegisterSpriteCommands(TAdvMode& Adv) {
    TAdvMode* adv = &Adv;
    TXcript& x = Adv.Script;
    using Command = void (*)(TAdvMode&, TXcriptOperation&, const XcriptFields&);
    const struct {
        const char* name;
        Command run;
    } commands[] = {
        {"DRAWTEXT", DrawText},  {"ERASESPR", EraseSprite},    {"FADE", Fade},
        {"MOVESPR", MoveSprite}, {"SETSPRITEXY", PlaceSprite},
    };
    for (const auto& c : commands) {
        // The function pointer is copied because the table ends with this function while the
        // handlers live on. The names are literals, so the pointer that Guarded keeps stays valid.
        const Command run = c.run;
        x.RegisterOperation(
            c.name, scene::Guarded(c.name, [adv, run](TXcriptOperation& op, const XcriptFields& f) {
                run(*adv, op, f);
            }));
    }
}
