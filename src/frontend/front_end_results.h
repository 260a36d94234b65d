#pragma once
// Result codes the front-end screens leave in their parents.
#include <cstdint>

// Into the root mode, from the title (and the strategy game's end).
inline constexpr int32_t ResultNewGame = 0;
inline constexpr int32_t ResultLoadGame = 1;
inline constexpr int32_t ResultQuit = 4;
inline constexpr int32_t ResultGameEnded = 10;
// From the save/load screen, the gallery and the settings screen.
inline constexpr int32_t ResultLoadChosen = 20;
inline constexpr int32_t ResultClosed = 21;
// The adventure mode's hand-back carries this class in bits 16 to 23.
inline constexpr int32_t ResultAdventureClass = 0x400000;
// The in-game menu: 0x800000 + the item's tag.
inline constexpr int32_t ResultMenuSave = 0x800001;
inline constexpr int32_t ResultMenuLoad = 0x800002;
inline constexpr int32_t ResultMenuConfig = 0x800003;
inline constexpr int32_t ResultMenuResume = 0x800004;
inline constexpr int32_t ResultMenuItem5 = 0x800005;
