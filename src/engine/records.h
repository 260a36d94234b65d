#pragma once
// The process-wide fixed-layout records. Save files and the settings file store them as raw
// little-endian blocks, so every offset and size here is a file format and is pinned below.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

static_assert(std::endian::native == std::endian::little,
              "the records are stored as raw little-endian blocks");

// A length-prefixed string of at most N bytes: one length byte, then N bytes of which the first
// `length` are the text. Bytes past the length are not significant. Text is cut by bytes.
template <std::size_t N> struct ShortString {
    static_assert(N <= 255);
    uint8_t length = 0;
    char bytes[N] = {};

    // A stored length over N (a damaged file) reads as N.
    std::string Get() const { return std::string(bytes, std::min<std::size_t>(length, N)); }
    void Set(std::string_view text) {
        const std::size_t n = std::min(text.size(), N);
        if (n) std::memcpy(bytes, text.data(), n);
        std::memset(bytes + n, 0, N - n);
        length = static_cast<uint8_t>(n);
    }
    bool Empty() const { return length == 0; }
};
static_assert(sizeof(ShortString<16>) == 17 && alignof(ShortString<16>) == 1);
static_assert(sizeof(ShortString<32>) == 33);

// The shared array of the script's variables (#N) and the strategy side's progress record.
struct GameProgressRecord {
    static constexpr int kSize = 1300;

    // Element indexes the program owns. Ranges give their first element.
    static constexpr int kAreaOwner = 0;         // 0..109, by area
    static constexpr int kCampBlocs = 400;       // 400..449, by camp
    static constexpr int kCapitalLostTurn = 450; // 450..499
    static constexpr int kCapitalLost = 500;     // 500..549
    static constexpr int kAirRouteCount = 600;   // 600..709, by area
    static constexpr int kRouteCount = 750;      // 750..859, by area
    static constexpr int kAttackedBy = 950;      // 950..999, by camp
    static constexpr int kPlayerCamp = 1000;
    static constexpr int kTurn = 1001;
    static constexpr int kEventCode = 1002;
    static constexpr int kStartDate = 1004;
    static constexpr int kGameOverReason = 1005;
    static constexpr int kHoldPhase = 1007;
    static constexpr int kActiveCamps = 1008;
    static constexpr int kCurrentBackground = 1009;
    static constexpr int kFrameRandom = 1010;
    static constexpr int kCombatArea = 1012;
    static constexpr int kCombatAttacker = 1015;
    static constexpr int kCombatDefender = 1016;
    static constexpr int kBattleScene = 1019;
    static constexpr int kCheckResult = 1021;
    static constexpr int kDifficulty = 1029;
    static constexpr int kAreaCountByCamp = 1050; // 1050..1099, by camp
    static constexpr int kMessageValues = 1100;   // 1100..1199, by variable code 00..99
    static constexpr int kOfferWait = 1100;       // 1100 + camp, camps 9..30
    static constexpr int kAreaBlocs = 1150;       // 1150..1259, by area
    static constexpr int kKeptFrom = 1280;        // 1280..1299 survive the new-game reset

    static constexpr int kAreaSlots = 110;
    static constexpr int kCampSlots = 50;
    static constexpr int32_t kStartDateValue = 194203;

    std::array<int32_t, kSize> Values{};

    static constexpr bool InRange(int64_t i) { return i >= 0 && i < kSize; }
    // Indexed use by the program; an index outside the array throws std::out_of_range.
    int32_t& operator[](int64_t i) { return Values.at(static_cast<std::size_t>(i)); }
    int32_t operator[](int64_t i) const { return Values.at(static_cast<std::size_t>(i)); }
    // The script's access by "#N": outside the array a read gives 0 and a write is ignored.
    int32_t Get(int64_t i) const { return InRange(i) ? Values[static_cast<std::size_t>(i)] : 0; }
    // What the script may store: anything, but the player's faction, which a restored game
    // takes as the index of its faction row, is none (-1) or one of the 50 rows. The save
    // reader admits the same.
    static constexpr bool Admits(int64_t i, int32_t v) {
        return i != kPlayerCamp || (v >= -1 && v < kCampSlots);
    }
    bool Set(int64_t i, int32_t v) {
        if (!InRange(i) || !Admits(i, v)) return false;
        Values[static_cast<std::size_t>(i)] = v;
        return true;
    }

    int32_t& AreaOwner(int area) { return (*this)[kAreaOwner + InBlock(area, kAreaSlots)]; }
    int32_t& CampBlocs(int camp) { return (*this)[kCampBlocs + InBlock(camp, kCampSlots)]; }
    int32_t& CapitalLostTurn(int camp) {
        return (*this)[kCapitalLostTurn + InBlock(camp, kCampSlots)];
    }
    int32_t& CapitalLost(int camp) { return (*this)[kCapitalLost + InBlock(camp, kCampSlots)]; }
    int32_t& AirRouteCount(int area) { return (*this)[kAirRouteCount + InBlock(area, kAreaSlots)]; }
    int32_t& RouteCount(int area) { return (*this)[kRouteCount + InBlock(area, kAreaSlots)]; }
    int32_t& AttackedBy(int camp) { return (*this)[kAttackedBy + InBlock(camp, kCampSlots)]; }
    int32_t& AreaCountByCamp(int camp) {
        return (*this)[kAreaCountByCamp + InBlock(camp, kCampSlots)];
    }
    int32_t& MessageValue(int n) { return (*this)[kMessageValues + InBlock(n, 100)]; }
    int32_t& OfferWait(int camp) { return (*this)[kOfferWait + InBlock(camp, kCampSlots)]; }
    int32_t& AreaBlocs(int area) { return (*this)[kAreaBlocs + InBlock(area, kAreaSlots)]; }

    int32_t& PlayerCamp() { return Values[kPlayerCamp]; }
    int32_t& Turn() { return Values[kTurn]; }
    int32_t& EventCode() { return Values[kEventCode]; }
    int32_t& StartDate() { return Values[kStartDate]; }
    int32_t& GameOverReason() { return Values[kGameOverReason]; }
    int32_t& HoldPhase() { return Values[kHoldPhase]; }
    int32_t& ActiveCamps() { return Values[kActiveCamps]; }
    int32_t& CurrentBackground() { return Values[kCurrentBackground]; }
    int32_t& FrameRandom() { return Values[kFrameRandom]; }
    int32_t& CombatArea() { return Values[kCombatArea]; }
    int32_t& CombatAttacker() { return Values[kCombatAttacker]; }
    int32_t& CombatDefender() { return Values[kCombatDefender]; }
    int32_t& BattleScene() { return Values[kBattleScene]; }
    int32_t& CheckResult() { return Values[kCheckResult]; }
    int32_t& Difficulty() { return Values[kDifficulty]; }

    // Elements 0..1279 become 0; 1280..1299 keep their values.
    void ClearForNewGame() { std::fill(Values.begin(), Values.begin() + kKeptFrom, 0); }

  private:
    // i itself when 0 <= i < slots; otherwise throws std::out_of_range, so that one block's
    // index never reaches the next block.
    static int InBlock(int i, int slots);
};
static_assert(sizeof(GameProgressRecord) == 5200);

// The event the adventure mode is run for (GameProgress.EventCode).
namespace event_code {
inline constexpr int32_t kOpening = -1;     // opening event of a new game
inline constexpr int32_t kTurnStart = 0;    // turn start, and after a restore
inline constexpr int32_t kPrepare = 1;      // start and end of the Prepare phase
inline constexpr int32_t kCommand = 3;      // start and end of the Command phase
inline constexpr int32_t kFaction = 4;      // start of the Faction phase; a battle's event returned
inline constexpr int32_t kTurnEnd = 5;      // end of turn
inline constexpr int32_t kFactionEnd = 6;   // faction end, after the move phase
inline constexpr int32_t kStayPrepare = 10; // written by the script only
inline constexpr int32_t kStayCommand = 12; // written by the script only
inline constexpr int32_t kAfterBattle = 13;
inline constexpr int32_t kBeforeBattle = 14;
} // namespace event_code

// The reasons GameProgress.GameOverReason holds.
namespace game_over {
inline constexpr int32_t kRunning = 0;
inline constexpr int32_t kAlliesHoldAll = 1;
inline constexpr int32_t kTurnLimit = 2;
inline constexpr int32_t kNoAreaLeft = 3;
inline constexpr int32_t kGameClear = 4;
} // namespace game_over

// The player's settings, stored as the first block of the settings file.
struct SettingsRecord {
    static constexpr int kSize = 32;
    static constexpr int kLoopVolume = 0;
    static constexpr int kBgmVolume = 1;
    static constexpr int kSeVolume = 2;
    static constexpr int kTextSpeed = 4;
    static constexpr int kVoiceWait = 5;
    static constexpr int kTextAnimation = 6;
    static constexpr int kFullScreen = 7;
    static constexpr int kSkipRead = 8;
    static constexpr int kSysFlags = 20; // 20..31: the script's flag n is element 20 + n
    static constexpr int kSysFlagCount = 12;
    static constexpr int32_t kMaxAudibleVolume = 32767;

    std::array<int32_t, kSize> Values{};

    int32_t& operator[](int64_t i) { return Values.at(static_cast<std::size_t>(i)); }
    int32_t operator[](int64_t i) const { return Values.at(static_cast<std::size_t>(i)); }

    int32_t& LoopVolume() { return Values[kLoopVolume]; }
    int32_t& BgmVolume() { return Values[kBgmVolume]; }
    int32_t& SeVolume() { return Values[kSeVolume]; }
    int32_t& TextSpeed() { return Values[kTextSpeed]; }
    int32_t& VoiceWait() { return Values[kVoiceWait]; }
    int32_t& TextAnimation() { return Values[kTextAnimation]; }
    int32_t& FullScreen() { return Values[kFullScreen]; }
    int32_t& SkipRead() { return Values[kSkipRead]; }
    // Script flag n (0..11); an index outside the twelve throws std::out_of_range.
    int32_t& SysFlag(int n);

    // The settings screen can store up to 65535 and a damaged file anything; where a volume is
    // used it counts as 0..32767, while the stored value is kept for the file.
    static int32_t UsableVolume(int32_t stored) {
        return std::clamp<int32_t>(stored, 0, kMaxAudibleVolume);
    }
    // The text speed runs from 0 to 10; a damaged file's value counts as the nearest of those.
    static constexpr int32_t kMaxTextSpeed = 10;
    int32_t UsableTextSpeed() const {
        return std::clamp<int32_t>(Values[kTextSpeed], 0, kMaxTextSpeed);
    }
    // Anything but 1 is a window, so only 1 lifts a placed pointer by the caption's height.
    bool IsFullScreen() const { return Values[kFullScreen] == 1; }
    // The settings screen's four switches (elements 5 to 8) as the game reads them: the voice
    // wait and the text animation are on when not 0, full screen and the read skip only at 1.
    bool SwitchOn(int element) const {
        const int32_t v = (*this)[element];
        return element == kFullScreen || element == kSkipRead ? v == 1 : v != 0;
    }
};
static_assert(sizeof(SettingsRecord) == 128);

// The scenario state record: where the script stands and the strategy side's counters.
struct GameStateRecord {
    static constexpr int kAddedScriptSlots = 8;

    int32_t ScriptPC = 0;
    int32_t SerifLine = 0;
    uint8_t Reserved8[64] = {};
    ShortString<16> AddedScripts[kAddedScriptSlots] = {};
    ShortString<16> SerifFile = {};
    uint8_t Reserved225[3] = {};
    int32_t SwitchValue = 0;
    uint8_t Reserved232[8] = {};
    int32_t ButaiCount = 0;
    int32_t InstCount = 0;
    int32_t ColdWave = 0;
    int32_t ButaiSerial = 0;
    uint8_t Reserved256[1024] = {};
};
static_assert(sizeof(GameStateRecord) == 1280);
static_assert(offsetof(GameStateRecord, ScriptPC) == 0);
static_assert(offsetof(GameStateRecord, SerifLine) == 4);
static_assert(offsetof(GameStateRecord, AddedScripts) == 72);
static_assert(offsetof(GameStateRecord, SerifFile) == 208);
static_assert(offsetof(GameStateRecord, SwitchValue) == 228);
static_assert(offsetof(GameStateRecord, ButaiCount) == 240);
static_assert(offsetof(GameStateRecord, InstCount) == 244);
static_assert(offsetof(GameStateRecord, ColdWave) == 248);
static_assert(offsetof(GameStateRecord, ButaiSerial) == 252);
static_assert(offsetof(GameStateRecord, Reserved256) == 256);

// What the adventure screen shows, so that a restore can put it back.
struct AdvScreenStateRecord {
    static constexpr int32_t kNoPicture = 65535;
    struct Position {
        uint16_t x = 0;
        uint16_t y = 0;
    };

    int32_t Background = 0;
    int32_t Standing[3] = {}; // slots 1, 2 and 3
    uint8_t Reserved16[8] = {};
    Position StandingPos[3] = {}; // coordinates kept as their low 16 bits
    uint8_t Reserved36[8] = {};
    uint16_t Bgm = 0;
    uint8_t Reserved46[2] = {};
};
static_assert(sizeof(AdvScreenStateRecord) == 48);
static_assert(offsetof(AdvScreenStateRecord, Standing) == 4);
static_assert(offsetof(AdvScreenStateRecord, StandingPos) == 24);
static_assert(offsetof(AdvScreenStateRecord, Bgm) == 44);

// The script's statement capacity, which is also the length of the two saved IF arrays.
inline constexpr int kScriptStatementCapacity = 13000;
// The IF results and IF owners of every statement index, as a save file stores them: filled by
// reading a save, copied into the statements when a restored script is prepared.
using SavedIfResultsRecord = std::array<uint8_t, kScriptStatementCapacity>;
using SavedIfLinksRecord = std::array<int32_t, kScriptStatementCapacity>;
static_assert(sizeof(SavedIfResultsRecord) == 13000);
static_assert(sizeof(SavedIfLinksRecord) == 52000);

// Raw block access for the file readers and writers.
template <typename Record> std::span<uint8_t, sizeof(Record)> RecordBytes(Record& r) {
    return std::span<uint8_t, sizeof(Record)>(reinterpret_cast<uint8_t*>(&r), sizeof(Record));
}
template <typename Record> std::span<const uint8_t, sizeof(Record)> RecordBytes(const Record& r) {
    return std::span<const uint8_t, sizeof(Record)>(reinterpret_cast<const uint8_t*>(&r),
                                                    sizeof(Record));
}

// The process-wide instances, zero at process start.
extern GameProgressRecord GameProgress;
extern SettingsRecord Settings;
extern GameStateRecord GameState;
extern AdvScreenStateRecord AdvScreenState;
extern SavedIfResultsRecord SavedIfResults;
extern SavedIfLinksRecord SavedIfLinks;
// A new story from its first statement: the script and dialogue positions, no background,
// standing picture or music.
void ResetStoryPosition();
// Year, turn offset and the first month of the cold-wave window: set at start-up to (1942, 19, 1).
extern std::array<int32_t, 3> CalendarStart;
inline constexpr std::array<int32_t, 3> kCalendarStartValue = {1942, 19, 1};
