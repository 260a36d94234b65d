#pragma once
// The script's sound, wait and flow commands: effects and music, waits, the ends of a script,
// gallery unlocks and lines for the strategy side.
#include <functional>

class TAdvMode;
class TMode;

// Marks the story as ended on the strategy mode ("ENDING"); the strategy side sets it.
extern std::function<void(TMode* StrategyMode)> MarkStoryEnded;

void RegisterSoundFlowCommands(TAdvMode& Adv);
