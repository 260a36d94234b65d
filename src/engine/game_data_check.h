#pragma once
// The few files without which the game cannot even show its title: checked once at start-up, so
// that a missing or damaged archive says so instead of leaving a black window or an opening
// that never ends.
#include <string>
#include <vector>

// The names (with their folder, "graph\\" or "text\\") found neither loose nor in their archive.
std::vector<std::string> MissingGameData();

// Throws std::runtime_error naming every missing file; the start-up error reports it.
void CheckGameData();
