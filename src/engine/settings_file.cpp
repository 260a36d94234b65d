/*
 * Moves the settings, seen flags, message font name and visited labels between the global
 * variables and one flat byte image of the settings file. SaveConfig builds that image with
 * BuildConfigBytes and passes it to platform::ReplaceFile; LoadConfig reads a bounded number of
 * bytes, spreads them with ReadConfigBytes and then logs values out of range. A missing or
 * unreadable file leads to SetDefaults instead. The write and read sides share no table, so the
 * append order in BuildConfigBytes must keep matching the offset constants.
 */
#include "engine/settings_file.h"

#include "engine/debug_log.h"
#include "engine/gallery_list.h"
#include "engine/records.h"
#include "platform/cp932.h"
#include "platform/file_resolver.h"
#include "platform/log.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

using platform::operator""_sj;

std::string MessageFontName;
platform::StringList ReadLabels;

namespace {

const char* const kConfigName = "Save\\config.sav";

// The writer lives in a function-local static returned by reference, so SaveConfig and
// SetConfigWriter work on the same object.
platform::FileWriter& Writer() {
    static platform::FileWriter writer = platform::WriteNewFile;
    return writer;
}

// Copies the object's bytes exactly as they lie in memory, so T must be trivially copyable and
// free of padding, or the later blocks would miss their offsets.
template <typename T> void Append(std::vector<uint8_t>& out, const T& block) {
    const auto* p = reinterpret_cast<const uint8_t*>(&block);
    out.insert(out.end(), p, p + sizeof(T));
}

// Copies into block the bytes of the file that fall inside [at, at + sizeof(block)).
template <typename T> void FillPartly(T& block, const std::vector<uint8_t>& bytes, std::size_t at) {
    // Bytes the file lacks leave the block as it was. A file of 200 bytes fills all 128 bytes of
    // Settings, then 200 - 128 = 72 bytes, or 18 flags, of CGSeenFlags, and does not touch
    // EventSeenFlags.
    if (bytes.size() <= at) return;
    const std::size_t n = std::min(sizeof(T), bytes.size() - at);
    std::memcpy(reinterpret_cast<uint8_t*>(&block), bytes.data() + at, n);
}

void ReadFontName(const std::vector<uint8_t>& bytes) {
    // The length byte itself must be present; this test also keeps the subtraction below from
    // wrapping under zero.
    if (bytes.size() <= kConfigFontNameAt) return;
    // A damaged length byte must not take the name past its field or past the file.
    const std::size_t present = std::min(kFontNameBytes, bytes.size() - kConfigFontNameAt - 1);
    // With a length byte of 200 in a file of 2139 bytes, present is min(32, 2139 - 2128 - 1) = 10,
    // so the name gets 10 bytes.
    const std::size_t length = std::min<std::size_t>(bytes[kConfigFontNameAt], present);
    const auto* name = reinterpret_cast<const char*>(bytes.data() + kConfigFontNameAt + 1);
    MessageFontName.assign(name, length);
}

// SetText runs even when the file ends before the labels, so the old list is replaced, not kept.
void ReadLabelText(const std::vector<uint8_t>& bytes) {
    std::string text;
    if (bytes.size() > kConfigLabelsAt)
        text.assign(reinterpret_cast<const char*>(bytes.data() + kConfigLabelsAt),
                    bytes.size() - kConfigLabelsAt);
    std::erase(text, '\0'); // labels never hold a zero byte; a stray one must not end the list
    ReadLabels.SetText(text);
}

// Where they are used, values outside what the settings screen can store count as the nearest
// valid ones (records.h); a file that holds such values is named once in the log.
void LogDamagedSettings() {
    constexpr int32_t kMaxStoredVolume = 65535;
    struct Range {
        const char* name;
        int32_t value, low, high;
    } ranges[] = {{"loop volume", Settings.LoopVolume(), 0, kMaxStoredVolume},
                  {"music volume", Settings.BgmVolume(), 0, kMaxStoredVolume},
                  {"effect volume", Settings.SeVolume(), 0, kMaxStoredVolume},
                  {"text speed", Settings.TextSpeed(), 0, SettingsRecord::kMaxTextSpeed},
                  {"full screen", Settings.FullScreen(), 0, 1}};
    std::string damaged;
    // Builds one line for all bad values, such as "text speed -3, full screen 7"; the values in
    // Settings are not changed here.
    for (const Range& r : ranges)
        if (r.value < r.low || r.value > r.high)
            damaged +=
                (damaged.empty() ? "" : ", ") + std::string(r.name) + " " + std::to_string(r.value);
    if (!damaged.empty())
        platform::Log("config.sav: " + damaged + " outside the valid range; the nearest valid " +
                      "value is used");
}

void SetDefaults() {
    Settings.Values.fill(0);
    CGSeenFlags.fill(0);
    EventSeenFlags.fill(0);
    MessageFontName = "ＭＳ ゴシック"_sj;
}

} // namespace

// The blocks before the name add up to 128 + 1600 + 400 = 2128 bytes, which is kConfigFontNameAt.
// Nothing checks this at run time, so a new or resized block needs new offsets as well.
std::vector<uint8_t> BuildConfigBytes() {
    std::vector<uint8_t> out;
    Append(out, Settings.Values);
    Append(out, CGSeenFlags);
    Append(out, EventSeenFlags);
    const std::size_t length = std::min(MessageFontName.size(), kFontNameBytes);
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), MessageFontName.begin(), MessageFontName.begin() + length);
    // A 13-byte name ends at 2128 + 1 + 13 = 2142, so 19 zeros follow and the labels start at
    // 2161.
    out.resize(kConfigLabelsAt, 0); // the name's unused bytes are written as zeros
    const std::string labels = ReadLabels.Text();
    out.insert(out.end(), labels.begin(), labels.end());
    return out;
}

void ReadConfigBytes(const std::vector<uint8_t>& bytes) {
    FillPartly(Settings.Values, bytes, kConfigSettingsAt);
    FillPartly(CGSeenFlags, bytes, kConfigCGFlagsAt);
    FillPartly(EventSeenFlags, bytes, kConfigEventFlagsAt);
    ReadFontName(bytes);
    ReadLabelText(bytes);
}

void SaveConfig() {
    DebugLog("SaveConfig");
    const std::vector<uint8_t> bytes = BuildConfigBytes();
    const auto path = platform::ResolveForWrite(kConfigName);
    // A path that cannot be resolved and a write that fails are reported alike; ReplaceFile is not
    // called without a path.
    if (!path || !platform::ReplaceFile(*path, bytes, Writer())) {
        DebugLog("EFCreateError");
        platform::Log("config.sav: the settings could not be written; the old file is kept");
    }
}

bool EnsureSaveFolder() {
    std::error_code ec;
    // Something named Save that is not a directory falls through to create_directories, whose own
    // error then decides the result. That call clears ec on success, so an error left by
    // is_directory does not count.
    if (const auto found = platform::ResolveExisting("Save"))
        if (std::filesystem::is_directory(*found, ec)) return true;
    std::filesystem::create_directories(platform::GameRoot() / "Save", ec);
    if (ec) platform::Log("Save: the folder cannot be made: " + ec.message());
    return !ec;
}

void LoadConfig() {
    DebugLog("LoadConfig");
    std::error_code ec;
    const auto path = platform::ResolveExisting(kConfigName);
    if (!path || !std::filesystem::is_regular_file(*path, ec)) {
        SetDefaults();
        return;
    }
    const auto size = std::filesystem::file_size(*path, ec);
    std::ifstream in(*path, std::ios::binary);
    // One test covers both a failed size query and a failed open, so size is not used unless it is
    // valid.
    if (ec || !in) {
        platform::Log("config.sav: cannot be read; using the defaults");
        SetDefaults();
        return;
    }
    if (size > kConfigMaxBytes) platform::Log("config.sav: too long; the rest is not read");
    // The limit is applied in the file size's own wide type before anything is allocated, so the
    // buffer holds at most 8 MiB.
    std::vector<uint8_t> bytes(std::min<std::uintmax_t>(size, kConfigMaxBytes));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Shrinks the buffer to what was really read. Without this, a short read would leave zeros
    // that pass for stored values.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    ReadConfigBytes(bytes);
    LogDamagedSettings();
}

// Handing back the old writer lets the caller put it back afterwards.
platform::FileWriter SetConfigWriter(platform::FileWriter writer) {
    return std::exchange(Writer(), std::move(writer));
}
