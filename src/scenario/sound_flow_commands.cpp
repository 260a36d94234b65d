/*
 * Registers the script operations for sound, waiting and the ways a story ends. An operation stays
 * pending until its handler calls Done; WAIT uses this to span several calls, keeping its start
 * tick in the mode and its step in Phase, while the others end in their first call. Commands that
 * leave the story do so by setting State in the mode. MainForm may be null: each use tests it, and
 * the command then ends without the sound or timer change.
 */
#include "scenario/sound_flow_commands.h"

#include "engine/app_state.h"
#include "engine/gallery_list.h"
#include "engine/main_form_base.h"
#include "engine/records.h"
#include "engine/settings_file.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/random.h"
#include "scenario/adv_mode.h"
#include "scenario/adventure_values.h"
#include "scenario/world_command_support.h"
#include "world/strategy_mode.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

namespace {

std::optional<int32_t> DecimalInteger(const std::string& text) {
    // The length limit also protects the stoll below, which throws on a number too large for it;
    // with the sign and digit tests it only sees text it can convert.
    if (text.empty() || text.size() > 11) return std::nullopt;
    std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    for (std::size_t k = i; k < text.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return std::nullopt;
    const long long v = std::stoll(text);
    if (v > INT32_MAX || v < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(v);
}

// Only the ASCII letters a to z change, whatever the locale, and the caller's string is untouched
// because s is a copy.
std::string Upper(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Effect, wait and music commands finish at once while an already read scene is skipped.
bool SkippedAsRead(TXcriptOperation& op) {
    if (!SceneAlreadyRead) return false;
    op.Done();
    return true;
}

void PlaySe(TXcriptOperation& op, const XcriptFields& f) {
    if (SkippedAsRead(op)) return;
    const auto number = DecimalInteger(f[1]);
    // A missing number or -1 plays nothing, yet the command still ends. The second argument counts
    // in either case of letters, so "true" and "TRUE" are alike; anything else, an empty field
    // included, passes false.
    if (number && *number != -1 && MainForm) MainForm->PlaySE(*number, Upper(f[2]) == "TRUE");
    op.Done();
}

void PlayBgm(TXcriptOperation& op, const XcriptFields& f) {
    if (SkippedAsRead(op)) return;
    const auto number = DecimalInteger(f[1]);
    if (!number) {
        platform::Log("PLAYBGM: no music number: " + f[1]);
        op.Done();
        return;
    }
    // Only the exact lower-case "false" passes false here; an empty field passes true, the reverse
    // of PLAYSE.
    if (MainForm) MainForm->PlayBGMEx(*number, f[2] != "false");
    // The music is recorded even when there is no form to play it. The record keeps sixteen bits,
    // so -1 is stored as 65535.
    AdvScreenState.Bgm = static_cast<uint16_t>(*number);
    op.Done();
}

void GalleryEnd(TAdvMode& adv, TXcriptOperation& op, const XcriptFields& f) {
    // In run mode 1 the command only closes the story: no seen flag changes and nothing is saved.
    if (adv.Script.RunMode == 1) {
        adv.State = TAdvMode::kClosing;
        op.Done();
        return;
    }
    // k indexes both the event table and the seen flags, so the count is held to the table's size
    // here and the loop also stops at the end of the flags.
    const int32_t count =
        std::clamp<int32_t>(EventCount, 0, static_cast<int32_t>(EventTable.size()));
    // Every row whose first cell equals the argument is marked, not just the first one. The + 1
    // keeps the flag nonzero when the random draw is 0.
    for (int32_t k = 0; k < count && k < static_cast<int32_t>(EventSeenFlags.size()); ++k)
        if (EventTable[static_cast<std::size_t>(k)][0] == f[1])
            EventSeenFlags[static_cast<std::size_t>(k)] =
                static_cast<uint32_t>(platform::Random(65535)) + 1;
    // The settings are written even when no row matched.
    SaveConfig();
    op.Done();
}

} // namespace

void RegisterSoundFlowCommands(TAdvMode& Adv) {
    TAdvMode* adv = &Adv;
    TXcript& x = Adv.Script;
    x.RegisterOperation("PLAYSE", PlaySe);
    x.RegisterOperation("PLAYBGM", PlayBgm);
    // The voice channel is switched off and the story goes on: a command that waited here
    // would hold a story whose window is hidden for good.
    x.RegisterOperation("PLAYVOICE", [adv](TXcriptOperation& op, const XcriptFields&) {
        if (MainForm) MainForm->PlayLoop("");
        adv->WaitStart = platform::GetTickCount();
        op.Done();
    });
    // Accepted without effect, so a script that contains the command goes on to its next
    // statement.
    x.RegisterOperation("CHANGETICKSOUND",
                        [](TXcriptOperation& op, const XcriptFields&) { op.Done(); });
    x.RegisterOperation("WAIT", [adv](TXcriptOperation& op, const XcriptFields& f) {
        if (SkippedAsRead(op)) return;
        const uint32_t now = platform::GetTickCount();
        // The first call only notes the tick, so even a wait of 0 ms needs a later call to end.
        if (op.Phase == 0) {
            adv->WaitStart = now;
            op.Phase = 1;
            return;
        }
        const int32_t ms = DecimalInteger(f[1]).value_or(0);
        // The unsigned difference stays right when the tick counter wraps: a start of 4294967290
        // and a now of 10 give 16. The comparison is strict, so 500 ms ends at a difference of
        // 501. A negative time must be tested first, since the cast would turn it into a wait of
        // weeks.
        if (ms < 0 || now - adv->WaitStart > static_cast<uint32_t>(ms)) op.Done();
    });
    x.RegisterOperation("STOP", [](TXcriptOperation& op, const XcriptFields&) {
        if (MainForm) MainForm->SetFrameTimerEnabled(false);
        op.Done();
    });
    // RebuildRestoredScript expects this name at the saved position by default, so a change of the
    // name has to be made there too.
    x.RegisterOperation("RETURN2TITLE", [adv](TXcriptOperation& op, const XcriptFields&) {
        adv->State = TAdvMode::kHandBack;
        op.Done();
    });
    x.RegisterOperation("EXITADV", [adv](TXcriptOperation& op, const XcriptFields&) {
        adv->State = TAdvMode::kClosing;
        op.Done();
    });
    x.RegisterOperation("ENDING", [adv](TXcriptOperation& op, const XcriptFields&) {
        if (MainForm) MainForm->PlayBGM(0);
        // Only a story told inside a strategy game has a war to end.
        if (TSLGMode* slg = StrategyModeOf(*adv)) slg->GameEnded = 1;
        // The story closes whether or not a strategy game was found.
        adv->State = TAdvMode::kClosing;
        op.Done();
    });
    x.RegisterOperation("GALLERYEND", [adv](TXcriptOperation& op, const XcriptFields& f) {
        GalleryEnd(*adv, op, f);
    });
    x.RegisterOperation("GAMECLEAR", [](TXcriptOperation& op, const XcriptFields&) {
        GameProgress.GameOverReason() = 4;
        op.Done();
    });
    x.RegisterOperation("SYSTEMMESSAGE", [](TXcriptOperation& op, const XcriptFields& f) {
        SystemMessages.Add(f[1]);
        op.Done();
    });
    x.RegisterOperation("DISPSELECTION",
                        [](TXcriptOperation& op, const XcriptFields&) { op.Done(); });
    // There are no choice sprites on this screen, so there is nothing to choose from.
    x.RegisterOperation("SELECTCOMMAND",
                        [](TXcriptOperation& op, const XcriptFields&) { op.Done(); });
}
