#pragma once
// The script's strategy-world commands: diplomacy, units, areas and installations, production
// lists and weapon types, faction and area values, counts and tests, and the weapon offers of
// allied factions.
#include <functional>

class TAdvMode;

void RegisterWorldCommands(TAdvMode& Adv);

// Opens the weapon-offer dialog over the adventure mode for the names in OfferList; its close
// ends the offer. Empty while the game has no such dialog: the offer is then passed over.
extern std::function<void(TAdvMode& Adv)> OpenWeaponOfferDialog;
