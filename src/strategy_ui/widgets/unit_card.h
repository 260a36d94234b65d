#pragma once
// A unit's card (icon, faction mark, strength and morale bars, count or damage word, cargo marks,
// name), drawn by the strategy screen's unit list, the force selection and the battle dialog, and
// the small drawing routines the strategy panels share.
#include "engine/bitmap.h"

#include <array>
#include <cstdint>
#include <string>

class TButai;
class TCamp;
class TModeSprite;
class TSLGWorld;

// Card flags: the marking frame and the state labels; the count or damage word.
inline constexpr int32_t kCardMarks = 1;
inline constexpr int32_t kCardCount = 2;

// Damage words of ships, worst first; a full-strength ship shows the blank.
extern const std::array<std::string, 5> PanelDamageNames;

// The damage word's index for a count of a full strength. A full strength of 0 or less counts
// as an empty unit, and counts beyond it stay at the blank.
int32_t DamageWordIndex(int32_t count, int32_t fullCount);
// The strength bar's width in pixels (0..32); 0 for a full strength of 0 or less.
int32_t StrengthBarWidth(int32_t count, int32_t fullCount);

// The relation bit mask of two factions, as the world's GetRelation has it.
int32_t CampRelation(const TSLGWorld& world, const TCamp* a, const TCamp* b);

// Draws the unit's card onto the label's current picture and makes the unit the label's Data.
void DrawButaiList(TSLGWorld& world, TModeSprite& label, TButai& unit, int32_t flags);

// Alpha-draws cell k of the named picture cut into cols x rows at (x, y); cells run down the
// columns, a count of 0 counts as 1, and a cell outside the picture draws nothing.
void DrawImageCell(TABitmap& dest, int32_t x, int32_t y, int32_t k, int32_t cols, int32_t rows,
                   const std::string& fileName);

// A picture name composed from table or save data: "" when it would reach outside the game's
// picture folder (logged once per name), else the name itself.
std::string DataPictureName(const std::string& prefix, const std::string& value,
                            const std::string& suffix);
