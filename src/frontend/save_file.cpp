#include "frontend/save_file.h"

#include "engine/app_state.h"
#include "engine/picture_io.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/file_resolver.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/memory_stream.h"
#include "scenario/script_text.h"
#include "world/saved_rows_check.h"
#include "world/slg_world.h"
#include "world/table_sources.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

using platform::operator""_sj;

namespace {

// One turn's record in the history at the end of a save.
constexpr int64_t kTurnRecordSize = 123;

// Cuts text to at most n bytes without splitting a double-byte character.
std::string CutText(const std::string& text, std::size_t n) {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t step =
            platform::IsSjisLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + step > n) break;
        i += step;
    }
    return text.substr(0, std::min(i, text.size()));
}

template <typename Record> void Put(std::vector<uint8_t>& out, const Record& r) {
    const auto bytes = RecordBytes(r);
    const std::size_t at = out.size();
    out.resize(at + bytes.size());
    std::memcpy(out.data() + at, bytes.data(), bytes.size());
}

// A bounded cursor over the file's bytes; the caller has checked the total length.
class BlockReader {
  public:
    explicit BlockReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    template <typename Record> void Get(Record& r) {
        auto dest = RecordBytes(r);
        std::memcpy(dest.data(), bytes_.data() + pos_, dest.size());
        pos_ += dest.size();
    }
    std::span<const uint8_t> Rest() const { return bytes_.subspan(pos_); }

  private:
    std::span<const uint8_t> bytes_;
    std::size_t pos_ = 0;
};

template <std::size_t N> bool LengthFits(const ShortString<N>& s) {
    return s.length <= N;
}

// Everything a save holds, read into copies so that a refused file changes nothing.
struct SaveContents {
    TSaveHeaderRec Header;
    GameStateRecord State;
    AdvScreenStateRecord Screen;
    GameProgressRecord Progress;
    std::array<TAreaRec, MaxAreas> Areas;
    std::array<TCampRec, MaxCamps> Camps;
    std::array<TArmsRec, MaxArms> Arms;
    std::vector<TInstRec> Insts;
    std::vector<TButaiRec> Units;
    SavedIfResultsRecord IfResults;
    SavedIfLinksRecord IfLinks;
    std::vector<uint8_t> History;
};

bool Refuse(std::string* error, const std::string& why) {
    platform::Log("Err:save file refused: " + why);
    if (error) *error = why;
    return false;
}

// The scenario records and the progress values that the program itself indexes by.
std::optional<std::string> CheckScenario(const SaveContents& c) {
    const GameStateRecord& s = c.State;
    // The names are loaded through the loaders, which keep to the game's folders; an added
    // script that is not a bare name is passed over there.
    for (const auto& name : s.AddedScripts)
        if (!LengthFits(name)) return "an added script's name";
    if (!LengthFits(s.SerifFile)) return "the dialogue file's name";
    // The saved position stands after the statement that handed control back; 0 when none did
    // (a restore given up, a script that never hands back), and the next event then starts
    // from the top.
    if (s.ScriptPC < 0 || s.ScriptPC > kScriptStatementCapacity)
        return "script position " + std::to_string(s.ScriptPC);
    // The dialogue position is counted from an entry forwards.
    if (s.SerifLine < 0) return "dialogue line " + std::to_string(s.SerifLine);
    // The player's faction is a row of the faction table (or none); the same bound holds for
    // the script's writes. The turn, event code and difficulty take any value the script
    // stores.
    const int32_t player = c.Progress.Values[GameProgressRecord::kPlayerCamp];
    if (!GameProgressRecord::Admits(GameProgressRecord::kPlayerCamp, player))
        return "player faction " + std::to_string(player);
    return std::nullopt;
}

// IF results are booleans and IF owners statement indexes (-1 none): unit bytes read in their
// place, as a wrong unit count gives, are neither.
std::optional<std::string> CheckIfBlocks(const SaveContents& c) {
    for (uint8_t r : c.IfResults)
        if (r > 1) return "an IF result of " + std::to_string(r);
    for (int32_t owner : c.IfLinks)
        if (owner < -1 || owner >= kScriptStatementCapacity)
            return "an IF owner of " + std::to_string(owner);
    return std::nullopt;
}

// Reads and checks every block; false with the reason when anything does not fit the world.
bool Parse(std::span<const uint8_t> bytes, const TSLGWorld& world, SaveContents& c,
           std::string* error) {
    namespace L = save_layout;
    const auto size = static_cast<int64_t>(bytes.size());
    if (size < L::kInstData) return Refuse(error, "file too short");
    BlockReader in(bytes);
    in.Get(c.Header);
    if (VersionKey(c.Header.Version) != CurrentVersionKey())
        return Refuse(error, "version " + VersionKey(c.Header.Version));
    in.Get(c.State);
    in.Get(c.Screen);
    in.Get(c.Progress);
    for (auto& r : c.Areas)
        in.Get(r);
    for (auto& r : c.Camps)
        in.Get(r);
    for (auto& r : c.Arms)
        in.Get(r);

    const int64_t insts = c.State.InstCount, units = c.State.ButaiCount;
    if (insts != world.InstList.Count())
        return Refuse(error, "installation count " + std::to_string(insts) + ", world has " +
                                 std::to_string(world.InstList.Count()));
    if (units < 0 || units > (size - L::kInstData) / L::kButaiSize)
        return Refuse(error, "unit count " + std::to_string(units));
    const int64_t historyAt = L::IfResultsAt(insts, units) + L::kIfBlocks;
    if (size < historyAt) return Refuse(error, "file too short for its units");
    if ((size - historyAt) % kTurnRecordSize != 0)
        return Refuse(error, "turn history of " + std::to_string(size - historyAt) + " bytes");
    if (!LengthFits(c.Header.Title) || !LengthFits(c.Header.SavedAt))
        return Refuse(error, "the header's texts are longer than their fields");
    if (auto why = CheckScenario(c)) return Refuse(error, *why);
    c.Insts.resize(static_cast<std::size_t>(insts));
    for (auto& r : c.Insts)
        in.Get(r);
    c.Units.resize(static_cast<std::size_t>(units));
    for (auto& r : c.Units)
        in.Get(r);
    in.Get(c.IfResults);
    in.Get(c.IfLinks);
    if (auto why = CheckIfBlocks(c)) return Refuse(error, *why);
    if (auto why = CheckSavedRows({c.Areas, c.Camps, c.Arms, c.Insts, c.Units}, world))
        return Refuse(error, *why);
    const auto rest = in.Rest();
    c.History.assign(rest.begin(), rest.end());
    return true;
}

// Puts checked contents over the running game.
void Apply(const SaveContents& c, TSLGWorld& world) {
    GameState = c.State;
    AdvScreenState = c.Screen;
    GameProgress = c.Progress;
    WorldTables& t = world.Tables();
    // All rows, those past the tables' counts too, so that the next save gives them back.
    t.AreaRows = c.Areas;
    t.CampRows = c.Camps;
    t.ArmsRows = c.Arms;
    t.ForgetNames();
    for (std::size_t i = 0; i < c.Insts.size(); ++i)
        world.InstList.Get(static_cast<int32_t>(i))->Data = c.Insts[i];
    for (const TButaiRec& r : c.Units)
        world.RestoreButai(r);
    SavedIfResults = c.IfResults;
    SavedIfLinks = c.IfLinks;
    if (!TurnHistory) TurnHistory = std::make_unique<platform::MemoryStream>();
    TurnHistory->Clear();
    if (!c.History.empty()) TurnHistory->Write(c.History.data(), c.History.size());
    // The restored script runs again the statement that handed control back when saving.
    GameState.ScriptPC = static_cast<int32_t>(static_cast<uint32_t>(GameState.ScriptPC) - 1);
}

void RemoveFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::remove(path, ec) && ec)
        platform::Log("Err:cannot remove " + platform::Utf8ToSjis(path.string()));
}

// The temporary of a numbered save or of its thumbnail, "Tolvek" + three digits + ".sav.tmp" or
// ".jpg.tmp" in any letter case; nothing else the folder holds (the settings, the story's
// screenshots) is one.
bool IsSlotLeftover(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const std::string_view n = name;
    if (n.size() != std::string_view("tolvek000.sav.tmp").size() || !n.starts_with("tolvek") ||
        !n.ends_with(".tmp"))
        return false;
    for (std::size_t i = 6; i < 9; ++i)
        if (n[i] < '0' || n[i] > '9') return false;
    return n.substr(9, 4) == ".sav" || n.substr(9, 4) == ".jpg";
}

} // namespace

std::string SaveFileName(int32_t number) {
    return "Save\\Tolvek" + platform::Format("%0.3d", {number}) + ".sav";
}

std::string ThumbnailNameOf(const std::string& saveFileName) {
    const std::size_t dot = saveFileName.rfind('.');
    const std::size_t sep = saveFileName.find_last_of("\\/");
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return saveFileName + ".jpg";
    return saveFileName.substr(0, dot) + ".jpg";
}

std::string VersionKey(const int32_t (&v)[3]) {
    return platform::Format("%0.2d%0.2d%0.2d", {v[0], v[1], v[2]});
}

std::string CurrentVersionKey() {
    const int32_t v[3] = {SaveFormatVersion[0], SaveFormatVersion[1], SaveFormatVersion[2]};
    return VersionKey(v);
}

std::string SaveTitle(const TSLGWorld& world) {
    const WorldTables& t = world.Tables();
    const int32_t player = GameProgress.Values[GameProgressRecord::kPlayerCamp];
    std::string camp;
    if (player >= 0 && player < t.CampCount)
        camp = CutText(t.CampRows[static_cast<std::size_t>(player)].Name.Str(), 8);
    const int32_t d =
        platform::WrapAdd(GameProgress.Values[GameProgressRecord::kTurn], CalendarStart[1]);
    std::string date = platform::Format("%2d", {d / 24 + 1942}) + "年"_sj +
                       platform::Format("%2d", {(d % 24) / 2 + 1}) + "月"_sj +
                       (d % 2 == 0 ? "上旬　"_sj : "下旬　"_sj) + "　"_sj;
    const int32_t code = GameProgress.Values[GameProgressRecord::kEventCode];
    const std::string phase = code == event_code::kPrepare   ? "軍備"_sj
                              : code == event_code::kCommand ? "作戦"_sj
                                                             : std::string(17, ' ');
    const std::string difficulty =
        GameProgress.Values[GameProgressRecord::kDifficulty] == 1 ? "難"_sj : "易"_sj;
    return CutText(camp + "," + difficulty + "," + date + "," + phase, 36);
}

std::string DateTimeText(const std::tm& tm) {
    return platform::Format(
        "%0.4d/%0.2d/%0.2d %0.2d:%0.2d:%0.2d",
        {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec});
}

TSaveHeaderRec MakeSaveHeader(const TSLGWorld& world, const std::tm& savedAt) {
    TSaveHeaderRec h;
    for (int i = 0; i < 3; ++i)
        h.Version[i] = SaveFormatVersion[static_cast<std::size_t>(i)];
    h.Title.Set(SaveTitle(world));
    h.SavedAt.Set(DateTimeText(savedAt));
    return h;
}

std::vector<uint8_t> BuildSaveBytes(TSLGWorld& world, const TSaveHeaderRec& header) {
    std::vector<const TButai*> units;
    for (const TButai* u : world.ButaiList.Items())
        if (!u->IsFreed()) units.push_back(u);
    GameState.ButaiCount = static_cast<int32_t>(units.size());
    GameState.InstCount = world.InstList.Count();

    std::vector<uint8_t> out;
    out.reserve(static_cast<std::size_t>(
        save_layout::IfResultsAt(GameState.InstCount, GameState.ButaiCount) +
        save_layout::kIfBlocks + (TurnHistory ? TurnHistory->Size() : 0)));
    Put(out, header);
    // Until the restored story has run its hand-back again, the position read stays lowered;
    // the file keeps the value as it was read, so that loading it lowers it once.
    GameStateRecord state = GameState;
    if (IsRestoring != 0) state.ScriptPC = platform::WrapAdd(state.ScriptPC, 1);
    Put(out, state);
    Put(out, AdvScreenState);
    Put(out, GameProgress);
    const WorldTables& t = world.Tables();
    for (const auto& r : t.AreaRows)
        Put(out, r);
    for (const auto& r : t.CampRows)
        Put(out, r);
    for (const auto& r : t.ArmsRows)
        Put(out, r);
    for (int32_t i = 0; i < GameState.InstCount; ++i)
        Put(out, world.InstList.Get(i)->Data);
    for (const TButai* u : units)
        Put(out, u->Rec);
    Put(out, SavedIfResults);
    Put(out, SavedIfLinks);
    if (TurnHistory) {
        const auto history = TurnHistory->Bytes();
        const std::size_t at = out.size();
        out.resize(at + history.size());
        if (!history.empty()) std::memcpy(out.data() + at, history.data(), history.size());
    }
    return out;
}

bool WriteSaveFile(const std::string& saveFileName, TSLGWorld& world, const std::tm& savedAt,
                   const platform::FileWriter& writer, const platform::FileRenamer& renamer,
                   const platform::FolderSyncer& syncer) {
    const auto path = platform::ResolveForWrite(saveFileName);
    if (!path) {
        platform::Log("Err:cannot write the save " + saveFileName);
        return false;
    }
    const std::string thumbnailName = ThumbnailNameOf(saveFileName);
    // What an earlier save of this slot, stopped on its way, left behind.
    for (const std::string& stored : {saveFileName, thumbnailName})
        if (const auto left = platform::ResolveExisting(stored + ".tmp")) RemoveFile(*left);
    const std::vector<uint8_t> bytes = BuildSaveBytes(world, MakeSaveHeader(world, savedAt));
    std::vector<platform::FileReplacement> files{{*path, bytes}};
    std::vector<uint8_t> thumbnail;
    const auto thumbnailPath = platform::ResolveForWrite(thumbnailName);
    if (MapThumbnail && MapThumbnail->Width() > 0 && thumbnailPath) {
        thumbnail = EncodeBitmapJpeg(*MapThumbnail);
        if (!thumbnail.empty()) files.push_back({*thumbnailPath, thumbnail});
    }
    // A save without a thumbnail of its own must not show the old one; it goes only once the
    // new save is written, with the old save it belongs to.
    if (files.size() == 1)
        if (const auto old = platform::ResolveExisting(thumbnailName))
            files.push_back({*old, {}, true});
    switch (platform::ReplaceFiles(files, writer, renamer, syncer)) {
    case platform::ReplaceOutcome::Replaced:
        return true;
    case platform::ReplaceOutcome::CompanionsMissing:
        platform::Log("Err:the save " + saveFileName +
                      " is written without its thumbnail, whose rename failed");
        return true;
    case platform::ReplaceOutcome::Failed:
        break;
    }
    platform::Log("Err:writing the save failed " + saveFileName);
    return false;
}

void RemoveLeftoverSaveFiles() {
    const auto folder = platform::ResolveExisting("Save"); // the folder of SaveFileName
    if (!folder) return;
    std::vector<std::filesystem::path> leftovers;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(*folder, ec), end; !ec && it != end;
         it.increment(ec))
        if (IsSlotLeftover(it->path().filename().string())) leftovers.push_back(it->path());
    for (const auto& p : leftovers)
        RemoveFile(p);
}

std::optional<TSaveHeaderRec> ReadSaveHeader(const std::string& saveFileName) {
    const auto path = platform::ResolveExisting(saveFileName);
    platform::MemoryStream file;
    if (!path || !file.LoadFromFile(*path) || file.Size() < save_layout::kGameState)
        return std::nullopt;
    TSaveHeaderRec h;
    BlockReader(file.Bytes()).Get(h);
    return h;
}

bool CheckSaveBytes(std::span<const uint8_t> bytes, const TSLGWorld& world, std::string* error) {
    auto contents = std::make_unique<SaveContents>();
    return Parse(bytes, world, *contents, error);
}

bool CheckSaveFile(const std::string& saveFileName, const TSLGWorld* world, std::string* error) {
    const auto path = platform::ResolveExisting(saveFileName);
    platform::MemoryStream file;
    if (!path || !file.LoadFromFile(*path)) return Refuse(error, "cannot open " + saveFileName);
    if (world) return CheckSaveBytes(file.Bytes(), *world, error);
    // From the title: against the world that the restore will build from the tables. Building
    // it marks the area owners in the progress record, which stays as it was.
    const GameProgressRecord progress = GameProgress;
    TSLGWorld fresh;
    int32_t serial = 0;
    bool ok = false;
    if (fresh.LoadTables(LoadTableSources(), serial)) {
        Refuse(error, "the world tables cannot be read");
    } else {
        fresh.BuildWorld();
        ok = CheckSaveBytes(file.Bytes(), fresh, error);
    }
    GameProgress = progress;
    return ok;
}

bool ReadSaveBytes(std::span<const uint8_t> bytes, TSLGWorld& world, std::string* error) {
    auto contents = std::make_unique<SaveContents>();
    if (!Parse(bytes, world, *contents, error)) return false;
    // Only an accepted save takes the running game's units away.
    world.RemoveAllButai();
    Apply(*contents, world);
    return true;
}

bool ReadSaveFile(const std::string& saveFileName, TSLGWorld& world, std::string* error) {
    const auto path = platform::ResolveExisting(saveFileName);
    platform::MemoryStream file;
    if (!path || !file.LoadFromFile(*path)) return Refuse(error, "cannot open " + saveFileName);
    return ReadSaveBytes(file.Bytes(), world, error);
}
