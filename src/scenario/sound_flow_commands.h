#pragma once
// The script's sound, wait and flow commands: effects and music, waits, the ends of a script,
// gallery unlocks and lines for the strategy side.
class TAdvMode;

void RegisterSoundFlowCommands(TAdvMode& Adv);
