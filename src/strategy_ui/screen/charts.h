#pragma once
// The weapon chart and the unit chart: a window over the lower part of the map with eight rows
// of a list, scrolled by buttons, the wheel and a slider, sorted by a click on a column's
// header. A weapon row opens the weapon's details; a unit row centres the map on the unit.
//
// The unit chart holds no unit beyond a call: units are disbanded and lost while it is open,
// so every draw, sort and click first drops the entries that are no longer the player's live
// units, and a clicked row acts only for the unit it shows.
#include "engine/input_types.h"
#include "strategy_ui/widgets/scroll_list.h"

#include <array>
#include <cstdint>
#include <vector>

class TButai;
class TButtonSprite;
class TModeSprite;
class TSLGMode;
struct TArmsRec;

// What a chart asks of the screen under it.
class TChartHost {
  public:
    virtual ~TChartHost() = default;
    // The map centred on the unit's area above the chart, the area's hover mask shown and the
    // area and the unit's slot selected.
    virtual void ShowChartUnit(TButai& unit) = 0;
    // The chart has closed: the map and everything that follows it back inside the screen, the
    // hover mask shown again.
    virtual void ChartClosed() = 0;
};

class TCharts {
  public:
    static constexpr int32_t kRows = 8;
    static constexpr int32_t kWindowY = 372;
    static constexpr int32_t kHeight = 192;
    enum Kind : int32_t { kArms = 0, kUnits = 1 };

    TCharts(TSLGMode& mode, TChartHost& host);

    // The chart's sprites on the mode, hidden; once, when the screen is built.
    void Build();
    void OpenArmsChart();
    void OpenButaiChart();
    void CloseChart();
    bool IsOpen() const { return open_; }
    void DrawChart();
    // One row up or down; a press of a button or the wheel plays the scroll sound.
    void ScrollUp(bool pressed);
    void ScrollDown(bool pressed);
    void RowEnter(int32_t row);
    void RowClick(int32_t row);
    // A release over the window at screen X: the base order, then the column's.
    void SortClick(int32_t x);
    void SliderDown(int32_t y);
    // The mode's mouse handlers pass them on: a drag of the slider, its release anywhere.
    void MouseMove(int32_t y);
    void MouseUp();

    int32_t ChartTop() const { return list_.TopIndex; }
    int32_t ChartKind = kArms;
    // The entries of the open chart, in the order shown.
    std::vector<TArmsRec*> ArmsList;
    std::vector<TButai*> ChartButaiList;

    TModeSprite* Window = nullptr;
    std::array<TModeSprite*, kRows + 1> Rows{};
    TModeSprite* RowFrame = nullptr;
    TButtonSprite* UpButton = nullptr;
    TButtonSprite* DownButton = nullptr;
    TButtonSprite* Slider = nullptr;
    TModeSprite* Track = nullptr;
    TButtonSprite* CloseButton = nullptr;

  private:
    void Open(int32_t kind);
    void ShowParts(bool shown);
    // Drops the units that are no longer the player's live units; the top row stays in range.
    void DropLostUnits();
    int32_t EntryCount() const;
    void DrawArmsRow(TModeSprite& row, TArmsRec& arms);
    void DrawUnitRow(TModeSprite& row, TButai& unit);
    void SortArms(int32_t x);
    void SortUnits(int32_t x);
    void PlaySE(int32_t number) const;

    TSLGMode& mode_;
    TChartHost& host_;
    TScrollList list_{kRows};
    bool open_ = false;
    // The serial of each listed unit, to tell a unit from a later one at the same address.
    std::vector<int32_t> serials_;
    // The unit each row shows (none for a blank row), and its serial.
    std::array<TButai*, kRows> rowUnits_{};
    std::array<int32_t, kRows> rowSerials_{};
};
