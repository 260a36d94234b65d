#pragma once
// Silhouettes for icons and illustrations: one outline per kind of weapon and per kind of
// installation, designed on a 40 x 40 grid and drawn at any scale with smoothed edges.
#include "engine/bitmap.h"
#include "sample_drawing.h"

#include <string>
#include <vector>

namespace makedata {

enum class Emblem {
    Fighter,
    RocketFighter,
    Attack,
    Bomber,
    FlyingBoat,
    CarrierPlane,
    AirTransport,
    Tank,
    AssaultGun,
    AAGun,
    Artillery,
    Mortar,
    Rocket,
    Infantry,
    MechInfantry,
    Destroyer,
    Battleship,
    Carrier,
    Freighter,
    Submarine,
    Boat,
    Missile,
    // Installations.
    City,
    Port,
    NavalBase,
    Anchorage,
    Airfield,
    AirBase,
    Factory,
    TankFactory,
    Shipyard,
    AircraftFactory,
    Lab,
    WeaponsLab,
    SpecialFactory,
    OilField,
    Mine,
    Fortress,
    Construction,
    Farm,
    Island,
    Sea,
    Vacant,
    // Marks.
    Star
};

// The emblem of a weapon type by its domain and kind letters (UTF-8, as in data/world).
Emblem WeaponEmblem(const std::string& domain, const std::string& kind);
// The emblem of an installation type by its name (UTF-8).
Emblem InstallationEmblem(const std::string& name);
// Air, sea, boat, missile or land: what ground an illustration shows.
enum class Ground { Sky, Sea, Land };
Ground GroundOf(Emblem e);

// Draws the emblem with its design grid's top left at (x, y), `scale` pixels per grid unit.
void DrawEmblem(TABitmap& p, double x, double y, double scale, Emblem e, Rgb c);

} // namespace makedata
