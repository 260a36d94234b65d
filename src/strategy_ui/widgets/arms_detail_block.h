#pragma once
// The figures of a weapon type as the production, development, refit dialogs and the weapon
// sheet show them: the five attacks, defence, evasion and range, drawn from a digit strip.
#include <array>
#include <cstdint>

class TABitmap;
struct TArmsRec;

// The eight figures in the order the sheets list them.
std::array<int32_t, 8> ArmsFigures(const TArmsRec& Arms);

// The whole illustration "Il_A" + icon + ".jpg" at (X, Y).
void DrawArmsIllustration(TABitmap& Dest, int32_t X, int32_t Y, const TArmsRec& Arms);

// The production panel and the weapon sheet set the figures in two columns from (X, Y): the
// attacks two to a row with the fifth alone, defence beside evasion, and range alone below.
struct TFigureGrid {
    int32_t X, Y, ColumnStep, RowStep;
};
void DrawFigureGrid(TABitmap& Dest, const TABitmap& Strip, const TArmsRec& Arms,
                    const TFigureGrid& Grid);

// The development and refit panels give each figure a row of its own: plain numbers, or with
// Old the change from Old's figures to Arms' (the signs in Dest's font).
void DrawFigureColumn(TABitmap& Dest, const TABitmap& Strip, const TArmsRec& Arms,
                      const TArmsRec* Old);
