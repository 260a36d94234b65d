/*
 * Draws the eight figures of a weapon type, either as a two-column grid or as one column that can
 * compare two types. ArmsFigures fixes the order once, and both layouts walk that array by index,
 * so a change of order there must be matched in kGridCells.
 */
#include "strategy_ui/widgets/arms_detail_block.h"

#include "engine/draw_helpers.h"
#include "engine/image_list.h"
#include "platform/format.h"
#include "strategy_ui/widgets/dialog_frame.h"
#include "strategy_ui/widgets/unit_card.h"
#include "world/world_records.h"

#include <cstddef>

namespace {
// A place in the grid, counted in steps and not pixels: figure 5, the defence, has cell {0, 3} and
// lands at Grid.X, Grid.Y + 3 * RowStep.
struct TCell {
    int32_t Column, Row;
};
// The grid cell of each figure, in the order of ArmsFigures.
constexpr std::array<TCell, 8> kGridCells = {
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {0, 3}, {1, 3}, {0, 4}}};

constexpr int32_t kColumnTop = 171, kColumnStep = 18;
constexpr int32_t kPlainX = 176, kChangeX = 88;

void DrawFigure(TABitmap& Dest, int32_t X, int32_t Y, const TABitmap& Strip, int32_t Value) {
    // The format pads to three characters, so 7 is passed on as two blanks and the digit.
    DrawDigits(Dest, X, Y, Strip, platform::Format("%3d", {Value}));
}
} // namespace

std::array<int32_t, 8> ArmsFigures(const TArmsRec& Arms) {
    return {Arms.Atk[0], Arms.Atk[1],  Arms.Atk[2],  Arms.Atk[3],
            Arms.Atk[4], Arms.Defence, Arms.Evasion, Arms.Range};
}

void DrawArmsIllustration(TABitmap& Dest, int32_t X, int32_t Y, const TArmsRec& Arms) {
    DrawImageFile(Dest, X, Y, DataPictureName("Il_A", Arms.Icon.Str(), ".jpg"));
}

void DrawFigureGrid(TABitmap& Dest, const TABitmap& Strip, const TArmsRec& Arms,
                    const TFigureGrid& Grid) {
    const std::array<int32_t, 8> figures = ArmsFigures(Arms);
    for (std::size_t k = 0; k < figures.size(); ++k)
        DrawFigure(Dest, Grid.X + Grid.ColumnStep * kGridCells[k].Column,
                   Grid.Y + Grid.RowStep * kGridCells[k].Row, Strip, figures[k]);
}

void DrawFigureColumn(TABitmap& Dest, const TABitmap& Strip, const TArmsRec& Arms,
                      const TArmsRec* Old) {
    const std::array<int32_t, 8> figures = ArmsFigures(Arms);
    // Without Old this is a mere copy that the loop never reads.
    const std::array<int32_t, 8> olds = Old ? ArmsFigures(*Old) : figures;
    for (std::size_t k = 0; k < figures.size(); ++k) {
        // The first row is at 171 and the eighth at 171 + 18 * 7 = 297.
        const int32_t y = kColumnTop + kColumnStep * static_cast<int32_t>(k);
        if (Old)
            DrawValueChange(Dest, kChangeX, y, Strip, olds[k], figures[k]);
        else
            DrawFigure(Dest, kPlainX, y, Strip, figures[k]);
    }
}
