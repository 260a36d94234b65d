/*
 * Turns the text fields of script commands into numbers, sprites and picture names, and keeps
 * AdvScreenState and the gallery marks in step with what the scene shows. A malformed field comes
 * back as nullopt, null or a default, so callers decide whether to end the command or go on. The
 * tidy functions read the sprites and write the record, so they have to run after a command has
 * changed a sprite. Guarded wraps a whole handler and is applied when the command is registered.
 */
#include "scenario/scene_command_support.h"

#include "engine/compositor.h"
#include "engine/gallery_list.h"
#include "engine/records.h"
#include "engine/settings_file.h"
#include "engine/sprite.h"
#include "platform/bare_file_name.h"
#include "platform/cp932.h"
#include "platform/format.h"
#include "platform/log.h"
#include "scenario/adv_mode.h"
#include "scenario/adventure_values.h"
#include "scenario/xcript_statement.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace scene {

std::optional<int32_t> Decimal(const std::string& Text) {
    // Eleven characters hold a sign and ten digits, as in "-2147483648", so the sum below cannot
    // overflow a long long. Twelve characters are refused even when they are leading zeros.
    if (Text.empty() || Text.size() > 11) return std::nullopt;
    const std::size_t first = (Text[0] == '-' || Text[0] == '+') ? 1 : 0;
    if (first == Text.size()) return std::nullopt;
    long long v = 0;
    for (std::size_t k = first; k < Text.size(); ++k) {
        if (Text[k] < '0' || Text[k] > '9') return std::nullopt;
        v = v * 10 + (Text[k] - '0');
    }
    if (Text[0] == '-') v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return std::nullopt;
    return static_cast<int32_t>(v);
}

int32_t DecimalOr(const std::string& Text, int32_t Default) {
    return Decimal(Text).value_or(Default);
}

std::optional<int32_t> Coordinate(const std::string& Text) {
    const auto v = Decimal(Text);
    if (!v) return std::nullopt;
    // "250000" becomes 100000 and still counts as a place; only text that is no number gives
    // nullopt.
    return std::clamp(*v, -kMaxCoordinate, kMaxCoordinate);
}

int32_t CoordinateOr(const std::string& Text, int32_t Default) {
    return Coordinate(Text).value_or(Default);
}

void MarkDirty(TAdvMode& Adv) {
    if (Adv.Compositor) Adv.Compositor->Dirty = 1;
}

TModeSprite* SpriteArg(TAdvMode& Adv, const std::string& Text, const char* Command) {
    const auto number = Decimal(Text);
    TModeSprite* sprite = number ? Adv.SceneSprite(*number) : nullptr;
    if (!sprite) platform::Log(std::string(Command) + ": no scene sprite " + Text);
    return sprite;
}

int32_t StandingSlotOf(const std::string& Text) {
    // The text itself is compared, so "01" gives 0 although Decimal reads it as 1.
    if (Text == "1") return 1;
    if (Text == "2") return 2;
    if (Text == "3") return 3;
    return 0;
}

std::optional<int32_t> BackgroundNumber(const std::string& Text) {
    // Decimal accepts no "#", so such an argument comes out as 0: "#12" gives 0, "12" gives 12 and
    // "-1" gives nullopt.
    if (Text.find('#') != std::string::npos) return Decimal(Text).value_or(0);
    const auto number = Decimal(Text);
    if (!number || *number == -1) return std::nullopt;
    return number;
}

std::string BackgroundName(int32_t Number) {
    return "pic" + platform::Format("%0.5d", {static_cast<int64_t>(Number)}) + ".jpg";
}

std::string StandingName(const std::string& Text) {
    // The zeros guarantee at least five characters, so the start of the cut cannot fall below 0.
    // "12" becomes "0000012" and then "00012"; a longer "123456" loses its front and gives
    // "23456".
    const std::string padded = "00000" + Text;
    return "std" + padded.substr(padded.size() - 5) + ".jpg";
}

bool IsPlainFileName(const std::string& Name, platform::NamePlace Place, const char* Command) {
    const bool plain = platform::IsBareFileName(Name, kXcriptFieldBytes, Place);
    if (!plain) platform::Log(std::string(Command) + ": refused the file name " + Name);
    return plain;
}

void SetCurrentBackground(int32_t Number) {
    if (Number >= kFirstBackgroundOfProgress && Number <= kLastBackgroundOfProgress)
        GameProgress.CurrentBackground() = Number;
}

void MarkBackgroundSeen(int32_t Number) {
    // The clamp keeps the row index below kCGRows whatever the count says, and a negative count
    // visits no row.
    const int32_t rows = std::clamp<int32_t>(CGCount, 0, kCGRows);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < kCGPictureCells; ++c) {
            // Cells are compared as numbers, so "007" matches 7 and an empty cell matches nothing.
            // The walk goes on after a match, since a number may stand in several cells.
            const auto cell =
                Decimal(CGTable[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            if (!cell || *cell != Number) continue;
            if (SetCGSeenFlag(r, c, static_cast<uint32_t>(Number))) SaveConfig();
        }
}

namespace {
bool Shows(const TModeSprite* sprite) {
    // A missing sprite counts as not shown, so its entry in the record is cleared as well.
    return sprite && sprite->Visible && sprite->Alpha != 0;
}
} // namespace

void TidyStanding(TAdvMode& Adv) {
    for (int32_t slot = 1; slot <= kStandingSlots; ++slot)
        if (!Shows(Adv.SceneSprite(slot)))
            AdvScreenState.Standing[slot - 1] = AdvScreenStateRecord::kNoPicture;
}

void TidyScene(TAdvMode& Adv) {
    if (!Shows(Adv.SceneSprite(TAdvMode::kBackground))) AdvScreenState.Background = 0;
    TidyStanding(Adv);
}

bool SkippedAsRead(TXcriptOperation& Operation) {
    if (!SceneAlreadyRead) return false;
    Operation.Done();
    return true;
}

XcriptHandler Guarded(const char* Command, XcriptHandler Handler) {
    // The closure owns the handler but keeps only the pointer to the command's name, so callers
    // must pass text that outlives the registration, such as a literal.
    return [Command, handler = std::move(Handler)](TXcriptOperation& op, const XcriptFields& f) {
        try {
            handler(op, f);
        } catch (const std::exception& e) {
            // What the handler changed before it threw stays changed; only the command is ended.
            platform::Log(std::string(Command) + ": " + e.what());
            op.Done();
        }
    };
}

} // namespace scene
