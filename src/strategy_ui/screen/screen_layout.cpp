// The strategy screen's sprites, the bottom bar, the date and the phase pictures.
#include "strategy_ui/screen/strategy_screen.h"

#include "engine/app_state.h"
#include "engine/compositor.h"
#include "engine/draw_helpers.h"
#include "engine/mode_form.h"
#include "engine/records.h"
#include "engine/sprite.h"
#include "engine/text_draw.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/format.h"
#include "platform/log.h"
#include "world/strategy_mode.h"

#include <algorithm>

using platform::operator""_sj;

namespace {
// Left edge of the panels on the right. The detail panel ends at this edge, over the map.
constexpr int32_t kPanelX = 544;
// The unit list's cards: three columns of six rows.
int32_t RowX(int32_t r) {
    // Cards fill a row from left to right before the next row begins. Card 7 is column 1, row 2,
    // so it stands at x 632 and y 317.
    return 550 + 82 * (r % 3);
}
int32_t RowY(int32_t r) {
    return 211 + 53 * (r / 3);
}
const char* const kArrowPictures[9] = {"lbl_Arrow1.jpg", "lbl_Arrow2.jpg", "lbl_Arrow3.jpg",
                                       "lbl_Arrow4.jpg", "lbl_Arrow4.jpg", "lbl_Arrow6.jpg",
                                       "lbl_Arrow7.jpg", "lbl_Arrow8.jpg", "lbl_Arrow9.jpg"};
} // namespace

// Only the charts object is made here. The sprites and handlers come with BuildScreen.
TStrategyScreen::TStrategyScreen(TSLGMode& mode)
    : Charts(std::make_unique<TCharts>(mode, *this)), mode_(mode) {}

TStrategyScreen::~TStrategyScreen() {
    // BuildScreen gave the world a callback that captures this object. It has to go before the
    // screen does, or the world would call into freed memory.
    World().ShowSelection = nullptr;
}

TSLGWorld& TStrategyScreen::World() {
    return mode_.World();
}

// The cast is unchecked: the sprite must have an image, and that image must really be a
// TStgBitmap.
TStgBitmap& TStrategyScreen::Picture(TModeSprite* sprite) {
    return static_cast<TStgBitmap&>(*sprite->Image);
}

TButtonSprite* TStrategyScreen::AddButton(const std::string& picture, int32_t x, int32_t y,
                                          int32_t z, bool keyed, bool visible) {
    auto* button = new TButtonSprite;
    const int32_t cells = mode_.AddImage(picture, 4, 1);
    mode_.AddSprite(button, cells, x, y, z, 255, keyed, visible);
    // Must follow AddSprite, because the cells are found through the button's ImageIndex. The
    // empty name keeps the pictures just loaded and only connects them to the button states.
    LoadButtonCells(*button, "");
    button->HoverEffect = 1;
    return button;
}

// A button uses four consecutive images in the order normal, hover, on, disabled. With a first
// index of 10 these are 10 to 13. Given a picture name, the new cells are loaded into the same
// places, so the index stays valid.
void TStrategyScreen::LoadButtonCells(TButtonSprite& button, const std::string& picture) {
    const int32_t first = button.ImageIndex;
    if (first < 0 || first + 3 >= mode_.Images.Count()) return;
    if (!picture.empty()) mode_.Images.LoadGridInto(first, picture, 4, 1);
    // Read before the pointers are set again below, since it compares against the old disabled
    // image. A button that shows the disabled picture keeps that look even if Enabled is true.
    const bool disabled = button.Image && button.Image == button.DisabledImage;
    button.NormalImage = &mode_.Images.Items(first);
    button.HoverImage = &mode_.Images.Items(first + 1);
    button.OnImage = &mode_.Images.Items(first + 2);
    button.DisabledImage = &mode_.Images.Items(first + 3);
    button.Image = button.Enabled && !disabled ? button.NormalImage : button.DisabledImage;
    if (mode_.Compositor) mode_.Compositor->Dirty = 1;
}

void TStrategyScreen::BuildScreen() {
    TSLGMode& m = mode_;
    MapSprite =
        m.AddSprite(new TModeSprite, m.AddImage("EuropeMap.bmp", 0, 0), 0, 0, 0, 255, true, true);
    MapSprite->Tag = 0;
    RangeSprite =
        m.AddSprite(new TModeSprite, m.AddImage("EuropeMap_I.bmp", 0, 0), 0, 0, 1, 96, true, false);
    RangeSprite->Tag = 1;
    RouteOverlay = m.AddSprite(new TModeSprite, m.AddImage("EuropeMap_I.bmp", 0, 0), 0, 0, 2, 255,
                               true, false);
    // The overlay lies above the map and the range picture. With hit testing off, presses reach
    // those sprites.
    RouteOverlay->HitTest = 0;
    // Its alpha bytes carry the arrows; without the flag it would be copied opaque and black.
    Picture(RouteOverlay).HasAlpha = true;
    // The range picture covers the map while it is visible, so both need the same handlers.
    // MapClick is told which of them was hit.
    for (TModeSprite* s : {MapSprite, RangeSprite}) {
        s->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int32_t x, int32_t y) {
            MapMouseDown(x, y);
        };
        s->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
            MapMouseUp();
        };
        s->OnClick = [this, s](TObject*) { MapClick(s); };
    }
    MinimapSprite = m.AddSprite(new TModeSprite, m.AddImage("EuropeMapMini_o.bmp", 0, 0), 0, 0, 1,
                                255, false, false);
    HoverMask =
        m.AddSprite(new TModeSprite, m.AddImage("Mask023.jpg", 0, 0), 0, 0, 1, 255, false, false);
    // The selected area's mask takes the presses on that area: the map is dragged from there
    // too, and a click on it stays without effect.
    HoverMask->OnMouseDown = MapSprite->OnMouseDown;
    HoverMask->OnMouseUp = MapSprite->OnMouseUp;
    TopPanel = m.AddSprite(new TModeSprite, m.AddImage("Pnl_Top.jpg", 0, 0), kPanelX, 0, 5, 255,
                           false, true);
    AreaPanel = m.AddSprite(new TModeSprite, m.AddImage("Pnl_Area.jpg", 0, 0), kPanelX, 29, 5, 255,
                            false, true);
    InstPanel = m.AddSprite(new TModeSprite, m.AddImage("Pnl_Inst.jpg", 0, 0), kPanelX, 95, 5, 255,
                            false, true);
    // InstOnClick reads the icon's tag when it is clicked, so the tag can change later without a
    // new handler.
    for (int32_t s = 0; s < 5; ++s) {
        TButtonSprite* icon = AddButton("Ic_B空き地.png"_sj, 563 + 44 * s, 98, 6, true, true);
        icon->OnClick = [this, icon](TObject*) { InstOnClick(icon); };
        SlotIcons[static_cast<std::size_t>(s)] = icon;
    }
    for (int32_t t = 0; t < 3; ++t) {
        TButtonSprite* tool = AddButton("Btn_tl000.jpg", 563 + 36 * t, 141, 7, false, true);
        tool->SetEnabled(false);
        tool->OnClick = [](TObject*) { platform::Log("ToolBtnonClick"); };
        InstTools[static_cast<std::size_t>(t)] = tool;
    }
    UnitPanel = m.AddSprite(new TModeSprite, m.AddImage("Pnl_Bti_pp.jpg", 0, 0), kPanelX, 174, 5,
                            255, false, true);
    // The rows start hidden. Their clicks have no effect until a tag with a kRowTag bit is set,
    // because ButaiRowClick tests for it.
    for (int32_t r = 0; r < kUnitRows; ++r) {
        TButtonSprite* row = AddButton("Pnl_ButaiTag.jpg", RowX(r), RowY(r), 6, true, false);
        row->OnClick = [this, row](TObject*) { ButaiRowClick(row); };
        row->OnRightClick = [this, row](TObject*) { ButaiRowRightClick(row); };
        row->OnMouseEnter = [this, row](TObject*) { ButaiRowEnter(row); };
        row->OnMouseLeave = [this](TObject*) { ButaiRowLeave(); };
        UnitRows[static_cast<std::size_t>(r)] = row;
    }
    // The order matters to the keyboard: KeyDown tests entry 0 for marking the list and entry 1
    // for supply.
    for (int32_t t = 0; t < 5; ++t) {
        TButtonSprite* tool = AddButton("Btn_tl000.jpg", 610 + 36 * t, 174, 6, false, true);
        tool->SetEnabled(false);
        UnitTools[static_cast<std::size_t>(t)] = tool;
    }
    ListUp = AddButton("ScBtn_UP.png", 558, 534, 7, true, true);
    ListUp->SetEnabled(false);
    ListUp->OnClick = [this](TObject*) { ButaiListUp(); };
    ListDown = AddButton("ScBtn_DW.png", 585, 534, 7, true, true);
    ListDown->SetEnabled(false);
    ListDown->OnClick = [this](TObject*) { ButaiListDown(); };
    for (int32_t r = 0; r < kUnitRows; ++r) {
        TModeSprite* label = m.AddSprite(new TModeSprite, m.AddImage("Pnl_Tag0.jpg", 4, 1), RowX(r),
                                         RowY(r), 25, 255, true, false);
        // The label stands exactly over its row at a higher depth. Without this it would take the
        // clicks meant for the row.
        label->HitTest = 0;
        UnitLabels[static_cast<std::size_t>(r)] = label;
        UnitRows[static_cast<std::size_t>(r)]->LinkedSprite = label;
    }
    // The copy is taken before any unit is drawn on the label, and ButaiRowClick restores labels
    // from it.
    if (UnitLabels[0]->Image) BlankUnitLabel = *UnitLabels[0]->Image;
    BottomBar = m.AddSprite(new TModeSprite, m.AddImage("Pnl_Bar.jpg", 0, 0), 0, 535, 110, 255,
                            false, true);
    MenuButton = AddButton("Btn_Menu.jpg", 7, 542, 111, false, true);
    MenuButton->OnClick = [this](TObject*) { MenuButtonClick(); };
    ArmsChartButton = AddButton("Btn_Bar01.jpg", 90, 543, 111, false, true);
    ArmsChartButton->OnClick = [this](TObject*) { Charts->OpenArmsChart(); };
    UnitChartButton = AddButton("Btn_Bar02.jpg", 147, 543, 111, false, true);
    UnitChartButton->OnClick = [this](TObject*) { Charts->OpenButaiChart(); };
    PhaseButton = AddButton("Btn_Phase_pp.jpg", 622, 552, 111, false, true);
    PhaseButton->OnClick = [this](TObject*) { PhaseButtonClick(); };
    // The picture is loaded first because its size gives the position: the panel's lower right
    // corner meets the panel edge and the bottom of the map window. A picture 200 wide starts at x
    // 344.
    const int32_t detail = m.AddImage("Pnl_BtiDetail.jpg", 0, 0);
    const TABitmap& detailPicture = m.Images.Items(detail);
    DetailPanel = m.AddSprite(new TModeSprite, detail, kPanelX - detailPicture.Width(),
                              kMapWindowHeight - detailPicture.Height(), 111, 0, false, false);
    DetailPanel->HitTest = 0;
    Digits14 = m.AddImage("Mj14.png", 0, 0);
    Digits12 = m.AddImage("Mj12.png", 0, 0);
    // Only the first index is kept. The other eight arrows are loaded straight after it, so arrow
    // d lies at ArrowImages + d as long as no other image is added in between.
    ArrowImages = m.AddImage(kArrowPictures[0], 0, 0);
    for (int32_t d = 1; d < 9; ++d)
        m.AddImage(kArrowPictures[d], 0, 0);
    PickImage.LoadImageNoMask("EuropeMap_C.png");
    RegionMask.LoadImage("EuropeMap_I.bmp");
    World().ShowSelection = [this](int32_t area, int32_t slot, int32_t keep) {
        ShowSelection(area, slot, keep);
    };
    Charts->Build();
    // The charts take the movement first and need only y for their slider. The map gets the same
    // event afterwards.
    m.OnMouseMove = [this](TObject*, TShiftState, int32_t x, int32_t y) {
        Charts->MouseMove(y);
        MouseMove(x, y);
    };
    // A release anywhere ends the slider's drag and the map's.
    m.OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
        Charts->MouseUp();
        MapMouseUp();
    };
    m.OnRightClick = [this](TObject*) { RightClick(); };
    m.OnMouseWheelUp = [this](TObject*, TShiftState, TPoint, bool& handled) {
        MouseWheel(true, handled);
    };
    m.OnMouseWheelDown = [this](TObject*, TShiftState, TPoint, bool& handled) {
        MouseWheel(false, handled);
    };
    m.OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { KeyDown(key); };
}

void TStrategyScreen::SetPhasePictures(int32_t phase) {
    if (!PhaseButton) return;
    const bool command = phase == phase::kCommand;
    // In any other phase the pictures and the map stay as they are.
    if (phase != phase::kPrepare && !command) return;
    // The player's phase shows the map in place of the computer players' minimap.
    ShowMapAgain();
    LoadButtonCells(*PhaseButton, command ? "Btn_Phase_cm.jpg" : "Btn_Phase_pp.jpg");
    mode_.ReplaceSpriteImage(UnitPanel, command ? "Pnl_Bti_cm.jpg" : "Pnl_Bti_pp.jpg", -1, -1, -1,
                             255, false, true);
}

void TStrategyScreen::SetButtonsEnabled(bool enabled) {
    for (TButtonSprite* b : {PhaseButton, MenuButton, ArmsChartButton, UnitChartButton})
        if (b) b->SetEnabled(enabled);
    // Enabling does not touch the paging buttons, because whether they can be used depends on the
    // list's position and length and not on the phase.
    if (!enabled) {
        if (ListUp) ListUp->SetEnabled(false);
        if (ListDown) ListDown->SetEnabled(false);
    }
}

void TStrategyScreen::EnableMenu() {
    if (MenuButton) MenuButton->SetEnabled(true);
}

void TStrategyScreen::DrawBottomBar() {
    if (!BottomBar) return;
    // Loading the bare picture again wipes the old figures, which are drawn straight into it.
    mode_.ReplaceSpriteImage(BottomBar, "Pnl_Bar.jpg", -1, -1, -1, 255, false, true);
    const TCamp* player = World().PlayerCamp;
    if (player && Digits14 >= 0) {
        const TABitmap& strip = mode_.Images.Items(Digits14);
        TABitmap& bar = *BottomBar->Image;
        // The width of eight pads with spaces on the left, so 1234 becomes four spaces and the
        // digits, and the figures line up on the right.
        DrawDigits(bar, 266, 39, strip, platform::Format("%8d", {player->Row->Money}));
        DrawDigits(bar, 392, 39, strip, platform::Format("%8d", {player->Row->Devel}));
        DrawDigits(bar, 518, 39, strip, platform::Format("%8d", {player->Row->Indus}));
    }
    DrawDate();
}

namespace {
// The x value serves twice: as the left start of the date and as the margin kept free at the right
// edge.
constexpr int32_t kDateX = 16, kDateY = 6;

// The text without its trailing ideographic spaces, which draw nothing.
std::string TrimmedRight(std::string text) {
    const std::string space = "　"_sj;
    // Removes one whole ideographic space at a time, by its length in bytes. The size test ends
    // the loop on a text that is empty or shorter than one space.
    while (text.size() >= space.size() &&
           text.compare(text.size() - space.size(), space.size(), space) == 0)
        text.resize(text.size() - space.size());
    return text;
}
} // namespace

std::string DateText(int32_t turn) {
    // The turn is script-writable: any value gives some date.
    const int32_t t = platform::WrapAdd(turn, CalendarStart[1]);
    // A turn is half a month, so 24 make a year. For t = 29 the year is one past the start, 29 %
    // 24 = 5 gives month 3, and the odd value means its second half.
    const int32_t year = t / 24 + CalendarStart[0];
    const int32_t month = (t % 24) / 2 + 1;
    // DrawDate searches for exactly this run of spaces to separate the year from the month, so
    // both strings must keep the same length.
    const std::string spaces10 = "　　　　　　　　　　"_sj;
    return platform::Format("%2d", {year}) + "年"_sj + spaces10 + platform::Format("%2d", {month}) +
           "月"_sj + (t % 2 == 0 ? "上旬　"_sj : "下旬　"_sj) + "　"_sj;
}

void TStrategyScreen::DrawDate() {
    if (!TopPanel) return;
    mode_.ReplaceSpriteImage(TopPanel, "Pnl_Top.jpg", -1, -1, -1, 255, false, true);
    TFont font;
    font.Name = GameFontName;
    font.Height = 15;
    font.Color = clBlack;
    // Taken after ReplaceSpriteImage, so the text goes onto the fresh picture and not onto the one
    // it replaced.
    TABitmap& panel = *TopPanel->Image;
    // The ten spaces put the month at the panel's right; at height 15 they would push the half
    // month past its edge, so the month ends a margin before the edge when it has to.
    const std::string text = DateText(GameProgress.Turn());
    const std::string gap = "　　　　　　　　　　"_sj;
    const std::size_t at = text.find(gap);
    if (at == std::string::npos) {
        DrawTextStyled(tsOutline, kDateX, kDateY, text, font, clWhite, panel);
        return;
    }
    const std::string year = text.substr(0, at), month = text.substr(at + gap.size());
    DrawTextStyled(tsOutline, kDateX, kDateY, year, font, clWhite, panel);
    const int32_t spaced = kDateX + TextWidth(font, year + gap);
    // The trailing spaces are left out of the width, or they would push the month further left
    // than needed. With a panel 256 wide and a month of 60, the limit is 256 - 16 - 60 = 180, and
    // a spaced position of 200 is drawn at 180.
    const int32_t fitted = panel.Width() - kDateX - TextWidth(font, TrimmedRight(month));
    DrawTextStyled(tsOutline, std::min(spaced, fitted), kDateY, month, font, clWhite, panel);
}
