#pragma once
// The strategy screen drawn over the strategy mode: the map window on the left, the date, area,
// installation and unit panels on the right, the bottom bar, the hover detail panel, and what
// the mouse and the keys do on them. The mode owns the sprites and pictures; this object keeps
// the pointers to them and the screen-side state, and the mode reaches it as its TSLGScreen.
#include "engine/input_types.h"
#include "engine/stg_bitmap.h"
#include "strategy_ui/screen/charts.h"
#include "world/slg_screen.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TArea;
class TButai;
class TButtonSprite;
class TInst;
class TModeSprite;
class TSLGMode;
class TSLGWorld;
struct TSLGObj;

// The date line of the date panel for a turn.
std::string DateText(int32_t turn);

class TStrategyScreen : public TSLGScreen, public TChartHost {
  public:
    static constexpr int32_t kUnitRows = 18;
    static constexpr int32_t kMapWindowWidth = 544;
    static constexpr int32_t kMapWindowHeight = 563;
    static constexpr int32_t kChartHeight = 192;

    explicit TStrategyScreen(TSLGMode& mode);
    ~TStrategyScreen() override;

    // ---- TSLGScreen
    void BuildScreen() override;
    void PlaceMap() override;
    void RecolourMap() override;
    void CentreMap(int32_t anchorX, int32_t anchorY) override;
    void DrawBottomBar() override;
    void DrawChart() override;
    void CloseChart() override;
    bool ChartOpen() const override;
    void HideHoverMask() override;
    void SetPhasePictures(int32_t phase) override;
    void ForgetHover() override;
    void SetButtonsEnabled(bool enabled) override;
    void EnableMenu() override;
    void ShowSelection(TArea* area, int32_t slot, int32_t keep) override;
    void DisplayInstDetail(TArea* area, int32_t slot) override;
    void DisplayButaiDetail() override;
    void HideUnitTools() override;
    void ShowMinimapArea(int32_t areaIndex) override;
    void ShowPlanningArea(int32_t areaIndex) override;
    void HideMinimap() override;
    void HideMap() override;

    // ---- TChartHost
    void ShowChartUnit(TButai& unit) override;
    void ChartClosed() override;

    // ---- Layout and panels
    void ShowSelection(int32_t area, int32_t slot, int32_t keep);
    void ShowInstSelection(int32_t area, int32_t slot, int32_t keep);
    void DisplayAreaInfo(int32_t area);
    void DisplayInstInfo(int32_t area, int32_t slot);
    void DisplayInstDetail(int32_t area, int32_t slot);
    void DisplayButaiDetail(int32_t listIndex);
    void DrawDate();
    void ButaiRowEnter(TModeSprite* row);
    void ButaiRowLeave();

    // ---- Map
    void MapMouseDown(int32_t x, int32_t y);
    void MapMouseUp();
    void MapClick(TModeSprite* sprite);
    void MouseMove(int32_t x, int32_t y);
    // The area number under a screen point of the map (1..106), 0 for none.
    int32_t PickAt(int32_t screenX, int32_t screenY) const;
    // The area's hover mask shown at its place on the map.
    void ShowHoverMask(int32_t area);
    void DrawMoveOverlay(int32_t from);
    void DrawRouteArrows(TButai* unit);
    void DrawDistanceMap(int32_t area);
    // The whole map picture shrunk into MapThumbnail.
    void DrawMapThumbnail();

    // ---- Input and tools
    void InstOnClick(TModeSprite* button);
    void ButaiRowClick(TModeSprite* row);
    void ButaiRowRightClick(TModeSprite* row);
    void MarkAllButai();
    void RightClick();
    void ButaiListUp();
    void ButaiListDown();
    void MouseWheel(bool up, bool& handled);
    void KeyDown(uint16_t key);
    void PhaseButtonClick();
    void MenuButtonClick();
    void SupplyMarkedButai();
    void ToolBuildClick();
    void ToolProductClick();
    void ToolDevelopClick();
    void ToolCustomClick();
    void OpenCarrierDialog();
    void ConfirmDismantleInst();
    void ConfirmDisbandButai();
    void OpenConfig();
    void OpenSave();
    void OpenLoad();

    TSLGMode& Mode() { return mode_; }
    TSLGWorld& World();

    // ---- Screen-side state
    uint8_t MapDragging = 0;
    int32_t MapX = 0, MapY = 0;
    int32_t MouseX = 0, MouseY = 0;
    TStgBitmap PickImage;
    TStgBitmap RegionMask;
    int32_t SupplyFunds = 0, SupplyIndus = 0;
    TSLGObj* DetailSubject = nullptr;
    int32_t ListTop = 0;
    uint8_t RouteAllowed = 1;
    int32_t Digits14 = -1, Digits12 = -1, ArrowImages = -1;
    TABitmap BlankUnitLabel;

    // ---- Sprites (owned by the mode)
    TModeSprite* MapSprite = nullptr;
    TModeSprite* RangeSprite = nullptr;
    TModeSprite* RouteOverlay = nullptr;
    TModeSprite* MinimapSprite = nullptr;
    TModeSprite* HoverMask = nullptr;
    TModeSprite* TopPanel = nullptr;
    TModeSprite* AreaPanel = nullptr;
    TModeSprite* InstPanel = nullptr;
    TModeSprite* UnitPanel = nullptr;
    TModeSprite* DetailPanel = nullptr;
    TModeSprite* BottomBar = nullptr;
    TButtonSprite* MenuButton = nullptr;
    TButtonSprite* ArmsChartButton = nullptr;
    TButtonSprite* UnitChartButton = nullptr;
    TButtonSprite* PhaseButton = nullptr;
    std::array<TButtonSprite*, 5> SlotIcons{};
    std::array<TButtonSprite*, kUnitRows> UnitRows{};
    std::array<TModeSprite*, kUnitRows> UnitLabels{};
    // Select all, supply, refit, disband, load.
    std::array<TButtonSprite*, 5> UnitTools{};
    // Build, produce or develop, dismantle.
    std::array<TButtonSprite*, 3> InstTools{};
    TButtonSprite* ListUp = nullptr;
    TButtonSprite* ListDown = nullptr;
    // The weapon and unit charts over the lower part of the map.
    std::unique_ptr<TCharts> Charts;

  private:
    TButtonSprite* AddButton(const std::string& picture, int32_t x, int32_t y, int32_t z,
                             bool keyed, bool visible);
    // Reloads a button's four state pictures from a four-cell picture.
    void LoadButtonCells(TButtonSprite& button, const std::string& picture);
    void ResetTool(TButtonSprite& tool);
    void EnableTool(TButtonSprite& tool, const std::string& picture, const char* hint,
                    std::function<void()> click);
    void DrawSlotIcons(int32_t area);
    void FillUnitRows(TArea& area);
    void EnableSelectAndSupply(int32_t area);
    void DrawFlagAndNames(TArea& area, int32_t ownerY, int32_t nameY);
    void DrawCountLine(TArea& area);
    void MoveMapSprites();
    void ShowMapAgain();
    void ClampMap();
    void HideRoute();
    void UnmarkShownList();
    TButai* ShownUnit(int32_t listIndex) const;
    // The unit the unit tools were shown for, while it still stands in the shown list.
    TButai* DetailUnit() const;
    TInst* ShownInst() const;
    void RecountPlanning(TButai* toggled);
    void PlanRoute(int32_t n);
    bool RouteTarget(int32_t t) const;
    void HideTooltipAndClick();
    void WaitForChild();
    void PlaySE(int32_t number);
    TStgBitmap& Picture(TModeSprite* sprite);

    TSLGMode& mode_;
    // DetailSubject when it is a unit; compared, never read, until it is found in the list.
    TButai* detailUnit_ = nullptr;
    // Where the map's press went down, and whether the pointer has left it since: a drag.
    int32_t pressX_ = 0, pressY_ = 0;
    bool mapDragged_ = false;
    // The selected area's mask was showing when the press went down.
    bool maskBeforeDrag_ = false;
    // The hover mask was hidden when the minimap replaced the map, to come back with the map.
    bool hoverMaskWaiting_ = false;
};
