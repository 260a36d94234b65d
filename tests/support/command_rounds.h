#pragma once
// Rounds of the story's strategy-world commands over a running game, then a save of it read back:
// random statements of every world command, with arguments drawn from what each takes (names
// of the world's rows and names that name nothing, numbers from the int32 bounds to 0, any
// "#N" destination), a few turns of the computer players, a save, and the save read over a
// world freshly built from the tables. Every save the game writes must load, and once loaded
// must be written out as it was read. The property test and the fuzz target share it.
#include "engine/app_state.h"
#include "engine/records.h"
#include "frontend/save_file.h"
#include "platform/cp932.h"
#include "scenario/adv_mode.h"
#include "scenario/script_restore.h"
#include "scenario/xcript.h"
#include "support/strategy_turns.h"
#include "world/slg_world.h"
#include "world/strategy_mode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace command_rounds {

using platform::operator""_sj;

// Draws a number below n (n > 0).
using Draw = std::function<uint32_t(uint32_t n)>;

// The argument kinds of the commands.
enum class Arg {
    Area,
    Camp,
    Arms,
    InstType,
    Number,
    Variable,
    Letter,
    Text,
    CampKey, // GETCAMPPARA's and SETCAMPPARA's keys
    AreaKey,
    ArmsKey,
    Word, // "CHEAT", "PREFERENCE", "海" and the like
};

struct Command {
    const char* Name;
    std::vector<Arg> Args;
};

// Every world command of the story, with its arguments as the script writes them.
inline const std::vector<Command>& WorldCommands() {
    using A = Arg;
    static const std::vector<Command> commands = {
        {"CREATEBUTAI", {A::Area, A::Arms, A::Word, A::Camp}},
        {"CHANGEAREA", {A::Area, A::Camp}},
        {"SETALLIANCE", {A::Camp, A::Number}},
        {"SETANTIWAR", {A::Camp, A::Number}},
        {"SETINSTHP", {A::Area, A::Number, A::Number}},
        {"RESETCAPITAL", {A::Camp, A::Area}},
        {"BUILDINST", {A::Area, A::InstType, A::Word}},
        {"ADDPRODUCT", {A::Camp, A::Arms}},
        {"DELPRODUCT", {A::Camp, A::Arms}},
        {"CHECKINSTISEXISTS", {A::Area, A::InstType}},
        {"ENFORCEDBUTAI", {A::Area, A::Camp}},
        {"CHECKIFF", {A::Variable, A::Camp, A::Variable}},
        {"GETPOWER", {A::Variable, A::Area, A::Camp, A::Letter}},
        {"COMMANDBUTAI", {A::Area, A::Camp, A::Letter, A::Number, A::Area, A::Text}},
        {"COUNTBUTAI", {A::Variable, A::Camp}},
        {"COUNTAREA", {A::Variable, A::Camp}},
        {"CREATEBUTAICAT", {A::Area, A::Letter, A::Camp, A::Number}},
        {"CHECKINVADED", {A::Camp, A::Camp}},
        {"RESETCAPITALSUITE", {A::Camp, A::Area, A::Word}},
        {"SETUNION", {A::Camp, A::Number}},
        {"GETCAMPPARA", {A::Variable, A::Camp, A::CampKey}},
        {"SETCAMPPARA", {A::Camp, A::CampKey, A::Number}},
        {"GETAREAPARA", {A::Variable, A::Area, A::AreaKey}},
        {"SETAREAPARA", {A::Area, A::AreaKey, A::Number}},
        {"GETSYSFLAG", {A::Variable, A::Number}},
        {"SETSYSFLAG", {A::Number, A::Number}},
        {"DRAWLICENSE", {}},
        {"SUMFORCE", {A::Variable, A::Camp, A::Area, A::Area, A::Area}},
        {"PRODUCTDOUBLE", {A::Area, A::Number}},
        {"CHECKAREAISCAMP", {A::Camp, A::Area, A::Area, A::Area}},
        {"CHECKAREAISALLIED", {A::Camp, A::Area, A::Area}},
        {"GETARMSINFO", {A::Variable, A::Arms, A::ArmsKey}},
        {"SETARMSINFO", {A::Arms, A::ArmsKey, A::Number}},
        {"CAPTUREBUTAI", {A::Area, A::Camp, A::Camp, A::Word}},
        {"CAPTUREBUTAIALL", {A::Camp, A::Camp}},
        {"CHANGEAISYO", {A::Camp, A::Camp, A::Number}},
        {"REFRESHAREACOLOR", {}},
        {"BANNED", {}},
        {"CHECKODDS", {A::Variable, A::Area, A::Camp}},
        {"TRANSFERBUTAI", {A::Area, A::Camp, A::Area}},
        {"PRODUCTBUTAICAT", {A::Area, A::Letter, A::Camp, A::Word, A::Number}},
        {"COMMANDEACHBUTAI", {A::Area, A::Camp, A::Arms, A::Area, A::Text}},
        {"COUNTEACHBUTAI", {A::Variable, A::Area, A::Camp, A::Arms}},
        {"ISENABLEPRD", {A::Variable, A::Area}},
    };
    return commands;
}

// Numbers at the edges: the int32 bounds, zero, small and large values around the game's own.
inline int32_t DrawNumber(const Draw& draw) {
    static const int32_t edges[] = {0,
                                    1,
                                    -1,
                                    2,
                                    3,
                                    4,
                                    5,
                                    24,
                                    49,
                                    50,
                                    99,
                                    100,
                                    101,
                                    150,
                                    -50,
                                    1000,
                                    9999,
                                    65535,
                                    999999,
                                    1000000,
                                    1000001,
                                    -1000000,
                                    -1000001,
                                    16711680,
                                    2000000000,
                                    -2000000000,
                                    std::numeric_limits<int32_t>::max(),
                                    std::numeric_limits<int32_t>::min()};
    if (draw(6) == 0) return static_cast<int32_t>(draw(0xFFFFFFFFu) - 0x7FFFFFFFu);
    return edges[draw(std::size(edges))];
}

inline std::string NameFrom(const Draw& draw, const std::vector<std::string>& names) {
    static const std::string nothing[] = {"", "-1", "A_EXIT", "無い名"_sj, "#5"};
    if (names.empty() || draw(5) == 0) return nothing[draw(std::size(nothing))];
    return names[draw(static_cast<uint32_t>(names.size()))];
}

// The names of the world's rows.
struct WorldNames {
    std::vector<std::string> Areas, Camps, Arms, InstTypes;
    explicit WorldNames(const TSLGWorld& w) {
        const WorldTables& t = w.Tables();
        for (int32_t i = 0; i < t.AreaCount; ++i)
            Areas.push_back(t.AreaRows[static_cast<std::size_t>(i)].Name.Str());
        for (int32_t i = 0; i < t.CampCount; ++i)
            Camps.push_back(t.CampRows[static_cast<std::size_t>(i)].Name.Str());
        for (int32_t i = 0; i < t.ArmsCount; ++i)
            Arms.push_back(t.ArmsRows[static_cast<std::size_t>(i)].Name.Str());
        for (int32_t i = 0; i < t.InstTypeCount; ++i)
            InstTypes.push_back(t.InstTypeRows[static_cast<std::size_t>(i)].Name.Str());
    }
};

inline std::string DrawArg(const Draw& draw, Arg kind, const WorldNames& n) {
    static const std::string campKeys[] = {"MONEY", "INDUS", "DEVEL",   "DOUMEI", "FUSEN",
                                           "COLOR", "money", "CAPITAL", "X"};
    static const std::string areaKeys[] = {"DEF", "def", "CAMP", "X"};
    static const std::string armsKeys[] = {"NEEDDVP", "TECH", "DEVELOPED", "ATK0", "ATK1", "ATK2",
                                           "ATK3",    "ATK4", "PRY",       "DEF",  "atk1", "X"};
    static const std::string words[] = {"CHEAT", "cheat",      "PREFERENCE", "海"_sj,
                                        "PROTO", "CSAIRBORNE", "",           "X"};
    static const std::string letters[] = {"陸"_sj, "海"_sj, "空"_sj, "輸"_sj, "戦"_sj,
                                          "艦"_sj, "兵"_sj, "ミ"_sj, "x",     ""};
    static const std::string texts[] = {"", "移<3", "移<0", "移<99999", "x"};
    static const std::string ops[] = {"", "", "+", "-", "*", "/", "&", "^"};
    switch (kind) {
    case Arg::Area:
        return NameFrom(draw, n.Areas);
    case Arg::Camp:
        return NameFrom(draw, n.Camps);
    case Arg::Arms:
        return NameFrom(draw, n.Arms);
    case Arg::InstType:
        return NameFrom(draw, n.InstTypes);
    case Arg::Number:
        // An operator in front for SETCAMPPARA, a variable, or a weapon type's name for
        // NEEDDVP; the other commands read what they can of it.
        switch (draw(8)) {
        case 0:
            return ops[draw(std::size(ops))] + "#" + std::to_string(draw(1310));
        case 1:
            return NameFrom(draw, n.Arms);
        default:
            return ops[draw(std::size(ops))] + std::to_string(DrawNumber(draw));
        }
    case Arg::Variable:
        // Any element, the ones the program reads and writes included, and some past the end.
        return "#" + std::to_string(draw(8) == 0 ? 1000 + draw(40) : draw(1310));
    case Arg::Letter:
        return letters[draw(std::size(letters))];
    case Arg::CampKey:
        // A key that names an installation type or a faction counts them.
        if (draw(6) == 0) return NameFrom(draw, draw(2) ? n.InstTypes : n.Camps);
        return campKeys[draw(std::size(campKeys))];
    case Arg::AreaKey:
        return areaKeys[draw(std::size(areaKeys))];
    case Arg::ArmsKey:
        return armsKeys[draw(std::size(armsKeys))];
    case Arg::Word:
        return words[draw(std::size(words))];
    case Arg::Text:
        return texts[draw(std::size(texts))];
    }
    return "";
}

inline std::string DrawStatement(const Draw& draw, const WorldNames& names) {
    const auto& all = WorldCommands();
    const Command& c = all[draw(static_cast<uint32_t>(all.size()))];
    std::string line = c.Name;
    for (Arg a : c.Args)
        line += " " + DrawArg(draw, a, names);
    return line;
}

// Runs the statement as the interpreter would, frame by frame until it finishes.
inline void RunStatement(TAdvMode& adv, const std::string& line) {
    TXcriptStatement st;
    TXcript::ParseStatement(line, st);
    TXcriptOperation* op = adv.Script.FindOperation(st.Name);
    if (!op) return;
    op->Execute(st.Fields());
    for (int frames = 1; op->IsPending() && frames < 10; ++frames)
        op->Execute(op->Fields);
}

// How the story stood when the game was saved.
enum class StoryEnd {
    HandedBack,     // a hand-back statement ran
    RestoreGivenUp, // a restore found no hand-back where the save said
    NeverHandsBack, // a script whose whole pass does nothing
};

// What rounds may share, made once: an adventure mode of no strategy mode of its own, lent to
// each round's game, and a world built from the tables that each save is read over, as a load
// in a running game reads it.
struct Shared {
    TAdvMode* Adv = nullptr;
    TSLGWorld* Reader = nullptr;
};

// A new game over the tables, the statements run in its first Prepare phase, `turns` turns of
// the computer players, and the save then read back. An empty answer when the save loads and
// comes back as written; else what went wrong.
inline std::string PlayRound(const TableSources& tables, const std::vector<std::string>& lines,
                             int turns, StoryEnd end, const Shared& shared = {}) {
    strategy_turns::ResetGameRecords();
    AdvScreenState = {};
    SavedIfResults = {};
    SavedIfLinks = {};
    IsRestoring = 0;
    ScriptFileName.clear();
    SerifFileName.clear();
    std::deque<uint32_t> posted;
    auto mode = std::make_unique<TSLGMode>(nullptr);
    mode->SetServices(std::make_unique<strategy_turns::QueuedServices>(*mode, posted));
    if (!strategy_turns::StartNewGame(*mode, tables)) return "the tables do not load";
    // The resident adventure mode, handed back at once as the strategy mode's start leaves it.
    TAdvMode* adv = shared.Adv;
    if (adv) {
        adv->Parent = mode.get();
    } else {
        adv = new TAdvMode(mode.get()); // owned by the strategy mode
        mode->ModeState = mode_state::kBuildScreen;
        mode->Result = -1;
    }
    struct Unlend {
        TAdvMode* adv;
        ~Unlend() {
            if (adv) adv->Parent = nullptr;
        }
    } unlend{shared.Adv};
    const WorldNames names(mode->World());
    bool ran = false;
    strategy_turns::Play(*mode, posted, turns, [&](TSLGMode&) {
        if (!ran)
            for (const std::string& line : lines)
                RunStatement(*adv, line);
        ran = true;
        return false;
    });
    if (!ran) return "the game never reached the player's phase";
    GameState.ScriptPC = 7; // after a hand-back
    if (end == StoryEnd::RestoreGivenUp) {
        // A save that stood at the top of the script, read back: no hand-back to run again.
        IsRestoring = 1;
        GameState.ScriptPC = -1;
        RebuildRestoredScript(adv->Script, "mainscr.txt");
    } else if (end == StoryEnd::NeverHandsBack) {
        adv->ScriptEnd();
        adv->ScriptEnd();
    }
    std::tm at{};
    at.tm_year = 126;
    at.tm_mday = 1;
    const std::vector<uint8_t> bytes =
        BuildSaveBytes(mode->World(), MakeSaveHeader(mode->World(), at));
    const GameProgressRecord progress = GameProgress;

    TSLGWorld own;
    TSLGWorld& fresh = shared.Reader ? *shared.Reader : own;
    if (!shared.Reader) {
        int32_t serial = 0;
        if (own.LoadTables(tables, serial)) return "the tables do not load again";
        own.BuildWorld();
    }
    std::string error;
    if (!ReadSaveBytes(bytes, fresh, &error)) return "refused: " + error;
    if (!(GameProgress.Values == progress.Values)) return "the progress record read back differs";
    IsRestoring = 1; // the position stays as read until the story runs
    std::vector<uint8_t> again = BuildSaveBytes(fresh, MakeSaveHeader(fresh, at));
    IsRestoring = 0;
    if (again.size() != bytes.size()) return "written back at another size";
    // Each restored unit counts a serial, as the restore does.
    const std::size_t serialAt = 136 + offsetof(GameStateRecord, ButaiSerial);
    std::memcpy(again.data() + serialAt, bytes.data() + serialAt, 4);
    if (std::memcmp(again.data(), bytes.data(), bytes.size()) == 0) return "";
    const auto apart = std::mismatch(again.begin(), again.end(), bytes.begin()).first;
    return "written back apart at byte " + std::to_string(apart - again.begin());
}

} // namespace command_rounds
