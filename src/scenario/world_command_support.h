#pragma once
// What the strategy-world commands share: the strategy mode they act on, their "#N"
// destinations, numbers and words, and the registration that finishes each of them in its frame.
#include "scenario/xcript_statement.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class TAdvMode;
class TArea;
class TCamp;
class TSLGMode;

// The strategy mode the adventure runs under; none in the opening and in gallery replays.
TSLGMode* StrategyModeOf(const TAdvMode& Adv);

using WorldCommand = std::function<void(TSLGMode& Slg, const XcriptFields& Fields)>;
// Registers a command that works on the world and finishes in the frame it runs in. Without a
// strategy mode it finishes at once and changes nothing.
void RegisterWorldCommand(TAdvMode& Adv, const std::string& Name, WorldCommand Body);

// Stores into the variable a "#N" argument names; a destination without "#" or outside the
// variables stores nothing (logged) and gives false.
bool StoreResult(const std::string& Command, const std::string& Dest, int32_t Value);
// The value of the variable a "#N" argument names; nullopt, logged, for any other argument.
std::optional<int32_t> VariableArg(const std::string& Command, const std::string& Text);
// A number argument; the fallback for a missing or malformed one.
int32_t NumberArg(const std::string& Text, int32_t Fallback);
// A number without a default: nullopt, logged, when it is missing or malformed.
std::optional<int32_t> RequiredNumber(const std::string& Command, const std::string& Text);
// The chance test of the commands with a percentage: an empty argument always acts; otherwise
// one draw of Random(100) and the command acts unless the percentage is below it.
bool PassesChance(const std::string& Percentage);

// Sets an attack, defence, evasion or defence-bonus value; one the battles cannot count with
// changes nothing (logged) and gives false.
bool SetCombatValue(const std::string& Command, int32_t& Field, int32_t Value);

TCamp* CampNamed(TSLGMode& Slg, const std::string& Name);
TArea* AreaNamed(TSLGMode& Slg, const std::string& Name);
// The weapon type row with that name, -1 when none.
int32_t ArmsNamed(TSLGMode& Slg, const std::string& Name);

// The families of commands; RegisterWorldCommands registers them all.
void RegisterDiplomacyCommands(TAdvMode& Adv);
void RegisterUnitCommands(TAdvMode& Adv);
void RegisterAreaCommands(TAdvMode& Adv);
void RegisterProductCommands(TAdvMode& Adv);
void RegisterValueCommands(TAdvMode& Adv);
