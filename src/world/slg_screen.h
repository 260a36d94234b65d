#pragma once
// What the strategy mode asks of the strategy screen that is drawn over it: the map, the panels,
// the charts and the buttons. The mode runs its turns without one (TNullSLGScreen), so the rules
// stay headless; the screen library installs the real one.
#include <cstdint>

class TArea;

class TSLGScreen {
  public:
    virtual ~TSLGScreen() = default;

    // Sprites, panels and handlers of the screen, built once when the world is ready.
    virtual void BuildScreen() = 0;
    // The map picture and its unit markers placed again from the world.
    virtual void PlaceMap() = 0;
    // The areas coloured again by their owners.
    virtual void RecolourMap() = 0;
    // Map offset after centring on a point; the screen clamps it to its map picture.
    virtual void CentreMap(int32_t anchorX, int32_t anchorY) = 0;
    virtual void DrawBottomBar() = 0;
    virtual void DrawChart() = 0;
    virtual void CloseChart() = 0;
    virtual bool ChartOpen() const = 0;
    // The selected area's mask taken off the map, which is about to move or change under it.
    virtual void HideHoverMask() = 0;
    // Phase 2 or 4: the phase's button and panel pictures.
    virtual void SetPhasePictures(int32_t phase) = 0;
    // The pointer's hover and the popups it feeds (the unit detail panel, the tooltip)
    // forgotten: the world under them has been replaced. The pointer enters afresh.
    virtual void ForgetHover() = 0;
    // The phase, menu and two chart buttons; disabling also hides the unit list's scroll buttons.
    virtual void SetButtonsEnabled(bool enabled) = 0;
    // The menu button alone enabled again: after the ending the menu is the way out.
    virtual void EnableMenu() = 0;
    virtual void ShowSelection(TArea* area, int32_t slot, int32_t flag) = 0;
    virtual void DisplayInstDetail(TArea* area, int32_t slot) = 0;
    // The unit shown in the detail panel, drawn again.
    virtual void DisplayButaiDetail() = 0;
    // The five unit tool buttons hidden.
    virtual void HideUnitTools() = 0;
    // The minimap over the map with the area highlighted: the area a battle is fought for.
    virtual void ShowMinimapArea(int32_t areaIndex) = 0;
    // The area a computer player works on, on the minimap and drawn at once, unless Caps Lock is
    // toggled on.
    virtual void ShowPlanningArea(int32_t areaIndex) = 0;
    // The minimap hidden and the map shown again.
    virtual void HideMinimap() = 0;
    // The map hidden while the turn's battles are resolved.
    virtual void HideMap() = 0;
};

// No screen: every call does nothing, and no chart is ever open.
class TNullSLGScreen : public TSLGScreen {
  public:
    void BuildScreen() override {}
    void PlaceMap() override {}
    void RecolourMap() override {}
    void CentreMap(int32_t, int32_t) override {}
    void DrawBottomBar() override {}
    void DrawChart() override {}
    void CloseChart() override {}
    bool ChartOpen() const override { return false; }
    void HideHoverMask() override {}
    void SetPhasePictures(int32_t) override {}
    void ForgetHover() override {}
    void SetButtonsEnabled(bool) override {}
    void EnableMenu() override {}
    void ShowSelection(TArea*, int32_t, int32_t) override {}
    void DisplayInstDetail(TArea*, int32_t) override {}
    void DisplayButaiDetail() override {}
    void HideUnitTools() override {}
    void ShowMinimapArea(int32_t) override {}
    void ShowPlanningArea(int32_t) override {}
    void HideMinimap() override {}
    void HideMap() override {}
};
