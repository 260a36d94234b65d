/*
 * Gives the progress record its storage, with the elements starting at zero.
 */
#include "world/game_progress.h"

std::array<int32_t, GameProgressSize> GameProgress{};
