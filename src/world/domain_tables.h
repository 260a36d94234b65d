#pragma once
// What a weapon type's domain (TArmsRec.Domain: 0 land, 1 sea, 2 air, 3 missile, 4 boat) means
// to the rules. A domain outside 0..4 maps to the values of no group (-1 or 0).
#include <cstdint>

constexpr int32_t DomainLand = 0;
constexpr int32_t DomainSea = 1;
constexpr int32_t DomainAir = 2;
constexpr int32_t DomainMissile = 3;
constexpr int32_t DomainBoat = 4;

// Capacity group: land 0, sea 1, air 2, missile 0, boat 1.
int32_t DomainGroup(int32_t domain);
// Mask bit: land 1, sea 2, air 4, missile 8, boat 16.
int32_t DomainBit(int32_t domain);
// Strike class bit: land 1, sea 2, air, missile and boat 4.
int32_t DomainClassBit(int32_t domain);
// Combat class: land 0, sea 1, air 2, missile 3, boat 2.
int32_t AttackClass(int32_t domain);
