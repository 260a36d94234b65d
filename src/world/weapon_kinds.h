/*
 * Numbers the weapon kinds without gaps from 0 and ends with their count, so that a kind can serve
 * directly as an index into a table of KindCount entries.
 */
#pragma once
// The weapon kinds (TArmsRec.Kind), in the order of KindNames and KindLetters.
#include <cstdint>

// A kind moved or inserted here shifts the numbers after it, and the lists in the same order must
// follow.
constexpr int32_t KindFighter = 0;
constexpr int32_t KindRocketPlane = 1;
constexpr int32_t KindAttacker = 2;
constexpr int32_t KindBomber = 3;
constexpr int32_t KindCarrierAircraft = 4;
constexpr int32_t KindFlyingBoat = 5;
constexpr int32_t KindTransportPlane = 6;
constexpr int32_t KindMissile = 7;
constexpr int32_t KindTank = 8;
constexpr int32_t KindTankDestroyer = 9;
constexpr int32_t KindAntiAir = 10;
constexpr int32_t KindArtillery = 11;
constexpr int32_t KindMortar = 12;
constexpr int32_t KindRocketLauncher = 13;
constexpr int32_t KindInfantry = 14;
constexpr int32_t KindArmouredInfantry = 15;
constexpr int32_t KindDestroyer = 16;
constexpr int32_t KindWarship = 17;
constexpr int32_t KindCarrier = 18;
constexpr int32_t KindSubmarine = 19;
constexpr int32_t KindTransportShip = 20;
// One more than the last kind, 20.
constexpr int32_t KindCount = 21;
