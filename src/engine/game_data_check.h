#pragma once
// The few files without which the game cannot even show its title: checked once at start-up, so
// that a missing or damaged archive says so instead of leaving a black window or an opening
// that never ends.
#include <stdexcept>
#include <string>
#include <vector>

// The names (with their folder, "graph\\" or "text\\") found neither loose nor in their archive.
std::vector<std::string> MissingGameData();

// A start-up that cannot go on: what() is the box's text for the player, in the game's language
// (Shift-JIS); the technical line is in the log.
class StartupStop : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws StartupStop naming every missing file; the start-up error reports it.
void CheckGameData();
