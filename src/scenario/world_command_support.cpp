/*
 * Gives the strategy-world commands their common ground: a wrapper turns a command body into a
 * script operation, finds the strategy mode each time it runs and completes the operation in the
 * same frame. Inside a body, the helpers turn argument text into numbers, variables and world
 * objects. The number and variable helpers that take a command name log a failure and return false
 * or nullopt, so a body can stop before it changes anything.
 */
#include "scenario/world_command_support.h"

#include "engine/debug_log.h"
#include "engine/records.h"
#include "platform/random.h"
#include "scenario/adv_mode.h"
#include "scenario/script_text.h"
#include "scenario/world_commands.h"
#include "world/strategy_mode.h"
#include "world/value_bounds.h"

TSLGMode* StrategyModeOf(const TAdvMode& Adv) {
    return dynamic_cast<TSLGMode*>(Adv.Parent);
}

void RegisterWorldCommand(TAdvMode& Adv, const std::string& Name, WorldCommand Body) {
    TAdvMode* adv = &Adv;
    // The body gets its strategy mode at each run, not at registration, so one registration serves
    // with or without a strategy game. Adv is captured by address and must stay in place while the
    // operation exists.
    Adv.Script.RegisterOperation(
        Name, [adv, Name, body = std::move(Body)](TXcriptOperation& op, const XcriptFields& f) {
            if (TSLGMode* slg = StrategyModeOf(*adv))
                body(*slg, f);
            else
                DebugLog(Name + ": no strategy game; nothing changes");
            // Done is called on both paths; without it the operation would stay pending and Step
            // would run it again every frame instead of moving on.
            op.Done();
        });
}

bool StoreResult(const std::string& Command, const std::string& Dest, int32_t Value) {
    const std::size_t hash = Dest.find('#');
    // Text before the "#" is ignored, so "#12" and "X#12" both name variable 12.
    const auto index =
        hash == std::string::npos ? std::nullopt : ParseScriptInt(Dest.substr(hash + 1));
    if (!index || !GameProgress.Set(*index, Value)) {
        DebugLog(Command + ": no variable " + Dest);
        return false;
    }
    return true;
}

std::optional<int32_t> VariableArg(const std::string& Command, const std::string& Text) {
    const std::size_t hash = Text.find('#');
    const auto index =
        hash == std::string::npos ? std::nullopt : ParseScriptInt(Text.substr(hash + 1));
    if (!index || !GameProgressRecord::InRange(*index)) {
        DebugLog(Command + ": no variable " + Text);
        return std::nullopt;
    }
    return GameProgress.Get(*index);
}

int32_t NumberArg(const std::string& Text, int32_t Fallback) {
    return ParseScriptInt(Text).value_or(Fallback);
}

std::optional<int32_t> RequiredNumber(const std::string& Command, const std::string& Text) {
    const auto value = ParseScriptInt(Text);
    if (!value) DebugLog(Command + ": \"" + Text + "\" is not a number; nothing changes");
    return value;
}

bool PassesChance(const std::string& Percentage) {
    if (Percentage.empty()) return true;
    const int32_t p = NumberArg(Percentage, 0);
    // With "30", draws up to 30 pass and 31 fails. Malformed text counts as 0, which passes only
    // on a draw of 0 or less. An empty argument returns earlier and uses up no draw.
    return !(p < platform::Random(100));
}

bool SetCombatValue(const std::string& Command, int32_t& Field, int32_t Value) {
    if (!value_bounds::kCombatValue.Admits(Value)) {
        DebugLog(Command + ": " + std::to_string(Value) + " is outside " +
                 std::to_string(value_bounds::kCombatValue.Lo) + ".." +
                 std::to_string(value_bounds::kCombatValue.Hi) + "; nothing changes");
        return false;
    }
    Field = Value;
    return true;
}

TCamp* CampNamed(TSLGMode& Slg, const std::string& Name) {
    // Callers test the pointer for null before they use the faction.
    return Slg.World().CampAt(Slg.World().CampIndexByName(Name));
}

TArea* AreaNamed(TSLGMode& Slg, const std::string& Name) {
    return Slg.World().AreaAt(Slg.World().AreaIndexByName(Name));
}

int32_t ArmsNamed(TSLGMode& Slg, const std::string& Name) {
    return Slg.World().ArmsIndexByName(Name);
}

void RegisterWorldCommands(TAdvMode& Adv) {
    // FindOperation takes the first operation with a matching name, so if two families registered
    // the same name, the earlier call here would win.
    RegisterDiplomacyCommands(Adv);
    RegisterUnitCommands(Adv);
    RegisterAreaCommands(Adv);
    RegisterProductCommands(Adv);
    RegisterValueCommands(Adv);
}
