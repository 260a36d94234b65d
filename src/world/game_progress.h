#pragma once
// The progress record: the script's variables and the strategy side's saved progress at once.
#include <array>
#include <cstdint>

constexpr int GameProgressSize = 1300;
extern std::array<int32_t, GameProgressSize> GameProgress;

// Element numbers the world side writes.
namespace progress {
constexpr int AreaOwner = 0; // 0..109: TCampRec.Id of each area's owner
} // namespace progress
