#pragma once
// The script's strategy-world commands: diplomacy, units, areas and installations, production
// lists and weapon types, faction and area values, counts and tests, and the weapon offers of
// allied factions.
class TAdvMode;

void RegisterWorldCommands(TAdvMode& Adv);
