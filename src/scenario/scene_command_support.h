#pragma once
// What the picture, sprite and screen commands share: reading their arguments, finding the
// scene sprite a number names, keeping the scene record in line with the sprites, the gallery's
// seen marks, and a guard that ends a failing command instead of leaving it pending.
#include "platform/bare_file_name.h"
#include "scenario/xcript_operation.h"

#include <cstdint>
#include <optional>
#include <string>

class TAdvMode;
class TModeSprite;

namespace scene {

inline constexpr int32_t kStandingSlots = 3;
inline constexpr int32_t kFirstBackgroundOfProgress = 1;
inline constexpr int32_t kLastBackgroundOfProgress = 36;

// A decimal integer of 32 bits; nullopt for anything else.
std::optional<int32_t> Decimal(const std::string& Text);
// The argument as a decimal integer, else Default (a missing or malformed argument).
int32_t DecimalOr(const std::string& Text, int32_t Default);

// A place on the screen from the script, bounded far off screen so that no sprite arithmetic
// can overflow; nullopt when the text is no number.
inline constexpr int32_t kMaxCoordinate = 100000;
std::optional<int32_t> Coordinate(const std::string& Text);
int32_t CoordinateOr(const std::string& Text, int32_t Default);

// The compositor composes the next frame.
void MarkDirty(TAdvMode& Adv);

// The scene sprite the argument numbers; null, with a log line naming the command, when the
// argument is no number or names no sprite.
TModeSprite* SpriteArg(TAdvMode& Adv, const std::string& Text, const char* Command);
// 1..3 for the standing-picture arguments "1", "2" and "3" exactly; 0 otherwise.
int32_t StandingSlotOf(const std::string& Text);

// A background argument holds "#" or is a decimal integer other than -1; its number is then
// the argument read as a decimal (0 when it is not one). nullopt: not a background argument.
std::optional<int32_t> BackgroundNumber(const std::string& Text);
// "pic" + the number in five digits + ".jpg".
std::string BackgroundName(int32_t Number);
// "std" + the last five characters of "00000" + Text + ".jpg".
std::string StandingName(const std::string& Text);
// Picture names built from a script field stay inside their folder (platform::IsBareFileName
// with the field's length). False, with a log line naming the command, for one that would not.
bool IsPlainFileName(const std::string& Name, platform::NamePlace Place, const char* Command);

// The background number, when it lies in 1..36, becomes GameProgress.CurrentBackground.
void SetCurrentBackground(int32_t Number);
// Every gallery picture cell reading as the number is marked seen, the settings written each
// time; cells whose flag lies past the flag array are left alone.
void MarkBackgroundSeen(int32_t Number);

// The scene record follows the sprites: a hidden or transparent background records 0, a
// hidden or transparent standing picture "no picture" in its slot.
void TidyScene(TAdvMode& Adv);
void TidyStanding(TAdvMode& Adv);

// Commands marked so end at once while an already read scene is skipped.
bool SkippedAsRead(TXcriptOperation& Operation);

// The handler with its failures caught: a thrown error is logged and the command ends, so it
// never stays pending and fails again every frame.
XcriptHandler Guarded(const char* Command, XcriptHandler Handler);

} // namespace scene
