/*
 * Shows a battle as sprites of the battle dialog. Build has to come first: it lays out the panels
 * by who attacks, hides or shows their rows and paints one saved card per unit. DrawPanels then
 * remakes each visible panel from its saved card plus the unit's present count, morale and break
 * mark, so the cards themselves are painted once. The label methods move two shared sprites over a
 * panel, and the end of a blink reports back to the dialog through LabelDone. Changes to pictures
 * or positions end in Dirty, which asks the compositor for a repaint.
 */
#include "strategy_ui/combat/combat_screen.h"

#include "engine/bitmap.h"
#include "engine/canvas.h"
#include "engine/compositor.h"
#include "engine/image_list.h"
#include "engine/screen_helpers.h"
#include "engine/sprite.h"
#include "engine/text_draw.h"
#include "platform/format.h"
#include "strategy_ui/widgets/unit_card.h"
#include "world/slg_objects.h"
#include "world/slg_world.h"

#include <algorithm>

namespace {

// The layout numbers below are relative to this origin, so the whole battle window moves with
// these two values.
constexpr int32_t kOriginX = 0, kOriginY = 135;
constexpr int32_t kBackgroundZ = 100;
constexpr int32_t kPanelZ = kBackgroundZ + 10;
// Above kPanelZ (110), so that a label placed on a card is not hidden by it.
constexpr int32_t kLabelZ = 200;
constexpr int32_t kHeaderX = 67, kInstHeaderX = 106;
constexpr int32_t kReportStep = 16;
constexpr int32_t kBlinkInterval = 4, kBlinkMs = 500;
constexpr int32_t kSeaDomain = 1;
constexpr TColor kBarBack = RGBColor(255, 0, 0);
constexpr TColor kBarFill = RGBColor(0, 128, 0);

// The y of each row of the screen, by who attacks; -1 is not drawn.
struct RowLayout {
    // Rows are listed from the top of the screen down: the other side with its rear farthest away,
    // then the player's van, rear and installation.
    int32_t enemyInst, enemyInstHeader, enemyRear, enemyRearHeader, enemyVan, enemyVanHeader;
    int32_t playerVanHeader, playerVan, playerRearHeader, playerRear, playerInstHeader, playerInst;
};
// Both layouts keep the two vans facing each other in the middle. Only the defender has an
// installation row, and it lies behind the defender's rear; when the player attacks it takes the
// top, which pushes each other row down by 66, as the enemy van from 101 to 167.
constexpr RowLayout kPlayerDefends = {-1, -1, 35, 90, 101, 156, 167, 179, 233, 245, 299, 311};
constexpr RowLayout kPlayerAttacks = {35, 90, 101, 156, 167, 222, 233, 245, 299, 311, -1, -1};

const RowLayout& Layout(bool playerAttacks) {
    return playerAttacks ? kPlayerAttacks : kPlayerDefends;
}

TFont Font(int32_t height) {
    TFont f;
    f.Height = height;
    f.Color = clBlack;
    return f;
}

std::string AreaName(TSLGWorld& world, const CombatArea* area) {
    const TArea* a = area ? world.AreaAt(area->Index) : nullptr;
    return a && a->Row ? a->Row->Name.Str() : std::string();
}

// The red back spans x 45 to 77, so width is a share of 32 pixels. The green part is laid over it
// from the left; at a width of 0 or less the bar stays red.
void DrawBar(TABitmap& card, int32_t y, int32_t width) {
    CanvasRectangle(card, 45, y, 77, y + 2, kBarBack);
    if (width > 0) CanvasRectangle(card, 45, y, 45 + width, y + 2, kBarFill);
}

// The count, or for a ship its damage word: sunk only at a count of 0.
std::string CountText(const CombatUnit& u) {
    if (u.Arms && u.Arms->Domain == kSeaDomain) {
        // The word for a living ship is held at 1 or more, so a badly damaged ship whose index
        // comes out as 0 is not shown as sunk.
        const int32_t word = u.Count <= 0 ? 0 : std::max(1, DamageWordIndex(u.Count, u.FullCount));
        return PanelDamageNames[static_cast<std::size_t>(word)];
    }
    return "x" + std::to_string(u.Count);
}

} // namespace

void TCombatSpriteScreen::Build(TCombatDlgMode& dlg) {
    // Any value but 1 counts as the player attacking, and this picks the layout for headers and
    // panels alike.
    const bool playerAttacks = dlg.CombatInfo.ComAttacker != 1;
    Background = dlg.AddSprite(new TModeSprite, dlg.AddImage("Dlg_Combat.jpg", 0, 0), kOriginX,
                               kOriginY, kBackgroundZ, 255, true, true);
    dlg.AddSprite(new TModeSprite, dlg.AddImage("pic00000.jpg", 0, 0), 0, 0, kBackgroundZ - 1, 128,
                  false, true);
    // Title and headers are painted into the background's own image, so the background sprite has
    // to exist by now.
    DrawTitle(dlg);
    Report = dlg.AddSprite(new TModeSprite, dlg.AddImage("DlPnl_RollMsg.png", 0, 0), kOriginX + 302,
                           kOriginY + 36, kBackgroundZ + 1, 255, true, true);
    Report->KeyColor = RGBColor(1, 1, 1);
    DrawHeaders(playerAttacks);
    // Has to run before the card loop below, which needs both the panels and the blankCard_ that
    // it fills.
    AddPanels(dlg, playerAttacks);

    const int32_t ok = dlg.AddImage("Btn_CmbOK.jpg", 4, 1);
    OkButton = new TButtonSprite;
    dlg.AddSprite(OkButton, ok, kOriginX + 200, kOriginY + 371, kBackgroundZ + 1, 255, false, true);
    SetButtonCells(dlg, *OkButton, ok, 0, 1, 2, 3);
    OkButton->HoverEffect = 1;
    // Stays off until EnableOk is called.
    OkButton->SetEnabled(false);
    // The dialog's own OkEnabled is asked again at the click, so enabling the button alone does
    // not let the player leave. The dialog is captured by reference and must outlive the button.
    OkButton->OnClick = [&dlg](TObject*) {
        if (dlg.OkEnabled) dlg.OkClick();
    };
    PlacePointer(dlg, OkButton->X + 32, OkButton->Y + 48);

    // Each saved card is the unit as the battle found it, without its count.
    const CombatResolver* r = dlg.Resolver.get();
    // The saved cards are made only here, so the resolver's two sides must be filled before Build;
    // a place that is empty now keeps a blank card for good. Without a resolver no cards are made.
    for (int32_t i = 0; r && i < 6; ++i)
        for (int32_t side = 0; side < 2; ++side) {
            const CombatUnit* u = side == 0 ? r->PlayerSide[i] : r->EnemySide[i];
            // Panel and card numbers differ for the other side, because panel 6 is the player's
            // installation: its unit 2 is panel 9 but card 8.
            TButtonSprite* panel = Panels[static_cast<std::size_t>(side == 0 ? i : 7 + i)];
            auto* source = u ? static_cast<TButai*>(u->Source) : nullptr;
            if (!panel || !panel->Image) continue;
            TABitmap& card = cards_[static_cast<std::size_t>(side * 6 + i)];
            *panel->Image = blankCard_;
            // The panel's image serves as scratch space: it is reset to the blank face, drawn on
            // here, and later overwritten with the finished card.
            if (source) DrawButaiList(world_, *panel, *source, 0);
            // The card is drawn for a label over a card; here it is the sprite itself, so the
            // name's see-through edges are laid onto the card's own face.
            card = blankCard_;
            panel->Image->DrawAlpha(0, 0, card.Width(), card.Height(), 0, 0, card);
            MakeOpaque(card);
            *panel->Image = card;
        }

    // The loop works on the addresses of the two members, so each new sprite lands in its member
    // and the address tells which picture to load.
    for (TModeSprite** label : {&AttackLabel, &DamageLabel}) {
        const char* name = label == &AttackLabel ? "Lb_ATK.png" : "lb_Bkdn.png";
        *label = dlg.AddSprite(new TModeSprite, dlg.AddImage(name, 0, 0), 0, 0, kLabelZ, 255, false,
                               false);
        (*label)->HitTest = 0;
        (*label)->OnBlinkEnd = [&dlg](TObject*) { dlg.LabelDone(); };
    }
    Dirty();
}

// Runs in Build and again in each DrawPanels. Nothing is erased first, so area and installation
// names must stay the same during a battle, or the new title would be written over the old.
void TCombatSpriteScreen::DrawTitle(TCombatDlgMode& dlg) {
    if (!Background || !Background->Image) return;
    const CombatInst* inst = dlg.CombatInfo.TargetInst;
    DrawTextHard(*Background->Image, 8, 4, Font(20),
                 AreaName(world_, dlg.CombatInfo.TargetArea) + " " + (inst ? inst->Name : ""));
}

void TCombatSpriteScreen::DrawHeaders(bool playerAttacks) {
    if (!Background || !Background->Image) return;
    TABitmap& back = *Background->Image;
    const RowLayout& l = Layout(playerAttacks);
    const struct {
        int32_t y;
        const char* name;
        int32_t x;
    } headers[] = {
        {l.enemyInstHeader, "Pnl_cb_DefInst.png", kInstHeaderX},
        {l.enemyRearHeader, "Pnl_cb_En_Rear.png", kHeaderX},
        {l.enemyVanHeader, "Pnl_cb_En_Van.png", kHeaderX},
        {l.playerVanHeader, "Pnl_cb_Pl_Van.png", kHeaderX},
        {l.playerRearHeader, "Pnl_cb_Pl_Rear.png", kHeaderX},
        {l.playerInstHeader, "Pnl_cb_DefInst.png", kInstHeaderX},
    };
    // A row of -1 has no header in this layout. The others become part of the background picture
    // and need no later redraw.
    for (const auto& h : headers)
        if (h.y >= 0) DrawImageFile(back, h.x, h.y, h.name);
}

void TCombatSpriteScreen::AddPanels(TCombatDlgMode& dlg, bool playerAttacks) {
    const RowLayout& l = Layout(playerAttacks);
    // A row that is not drawn (y of -1) still gets its sprite, placed at 0 and hidden, so each
    // index of Panels is filled in both layouts.
    auto add = [&](int32_t index, int32_t x, int32_t y, int32_t tag) {
        const int32_t cells = dlg.AddImage("Pnl_ButaiTag.jpg", 4, 1);
        auto* panel = new TButtonSprite;
        dlg.AddSprite(panel, cells, kOriginX + x, kOriginY + std::max(y, 0), kPanelZ, 255, true,
                      y >= 0);
        SetButtonCells(dlg, *panel, cells, 0, 0, 0, 0);
        // The tag is only the column within a row and repeats from row to row; a panel is
        // identified by its index in Panels.
        panel->Tag = tag;
        panel->OnBlinkEnd = [&dlg](TObject*) { dlg.LabelDone(); };
        Panels[static_cast<std::size_t>(index)] = panel;
    };
    for (int32_t i = 0; i < 3; ++i) {
        add(i, 12 + 80 * i, l.playerVan, i);
        add(3 + i, 12 + 80 * i, l.playerRear, i);
        add(7 + i, 12 + 80 * i, l.enemyVan, i);
        add(10 + i, 12 + 80 * i, l.enemyRear, i);
    }
    // x 92 is the middle of the three columns 12, 92 and 172.
    add(kPlayerInstPanel, 92, l.playerInst, 0);
    add(kEnemyInstPanel, 92, l.enemyInst, 0);
    // Taken before anything is painted on a panel; this bare face is what unit cards and
    // installation panels start from.
    if (Panels[0]->Image) blankCard_ = *Panels[0]->Image;
    // Who holds the installation is known only from the resolver, so both panels wait for
    // DrawPanels to show one.
    Panels[kPlayerInstPanel]->SetVisible(false);
    Panels[kEnemyInstPanel]->SetVisible(false);
}

void TCombatSpriteScreen::DrawPanels(TCombatDlgMode& dlg) {
    DrawTitle(dlg);
    const CombatResolver* r = dlg.Resolver.get();
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t side = 0; side < 2; ++side) {
            TButtonSprite* panel = Panels[static_cast<std::size_t>(side == 0 ? i : 7 + i)];
            // Without a resolver each unit is null, which makes DrawUnitPanel hide the panel.
            const CombatUnit* u = !r ? nullptr : side == 0 ? r->PlayerSide[i] : r->EnemySide[i];
            if (panel) DrawUnitPanel(*panel, u, cards_[static_cast<std::size_t>(side * 6 + i)]);
        }
    const CombatInst* inst = dlg.CombatInfo.TargetInst;
    // The holder is asked anew at each draw, so after a change of hands the installation moves
    // from one panel to the other.
    const bool mine = r && r->PlayerHoldsInst() && inst;
    const bool theirs = r && r->EnemyHoldsInst() && inst;
    if (TButtonSprite* p = Panels[kPlayerInstPanel]) {
        if (mine) DrawInstPanel(*p, *inst, 18);
        p->SetVisible(mine);
    }
    if (TButtonSprite* p = Panels[kEnemyInstPanel]) {
        if (theirs) DrawInstPanel(*p, *inst, 14);
        p->SetVisible(theirs);
    }
    Dirty();
}

void TCombatSpriteScreen::DrawUnitPanel(TButtonSprite& panel, const CombatUnit* unit,
                                        const TABitmap& card) {
    if (!unit || !panel.Image) {
        panel.SetVisible(false);
        return;
    }
    TABitmap& picture = *panel.Image;
    // Starting from the saved card wipes the previous count and bars; otherwise the new figures
    // would pile up on the old ones.
    picture = card;
    DrawTextAA(picture, 56, 18, Font(11), CountText(*unit));
    DrawBar(picture, 13, StrengthBarWidth(unit->Count, unit->FullCount));
    // Morale is limited to 0 to 100 before scaling to the 32-pixel bar: 75 gives 24, 130 gives the
    // full 32, and 3 rounds down to an empty bar.
    DrawBar(picture, 16, std::clamp(unit->Morale, 0, 100) * 32 / 100);
    // Painted last, so the mark lies over the figures and bars.
    if (unit->Wrecked) DrawImageFile(picture, 0, 0, "Ic_Break.png");
    panel.SetVisible(true);
}

void TCombatSpriteScreen::DrawInstPanel(TButtonSprite& panel, const CombatInst& inst, int32_t hpY) {
    if (!panel.Image) return;
    TABitmap& picture = *panel.Image;
    // Installations have no saved card; icon, name and hit points are all painted afresh on the
    // blank face.
    picture = blankCard_;
    const std::string icon = DataPictureName("ic_b", inst.Name, ".png");
    if (!icon.empty()) DrawImageCell(picture, 3, 1, 0, 4, 1, icon);
    // Hit points of four digits would run off the card: they move left as far as needed.
    const TFont font = Font(10);
    const std::string hp = platform::Format("%3d/%3d", {inst.HP, inst.MaxHP});
    // With a card 80 wide, a text of 45 pixels starts at 34 instead of 42. The next line stops the
    // shift at the left edge.
    const int32_t x = std::min(42, picture.Width() - TextWidth(font, hp) - 1);
    DrawTextAA(picture, std::max(0, x), hpY, font, hp);
    DrawTextAA(picture, 4, 41, Font(10), inst.Name);
}

// Null for a number outside 0 to 13; the label methods then leave the label at its last place but
// still show it.
TButtonSprite* TCombatSpriteScreen::PanelAt(int32_t panel) const {
    return panel >= 0 && panel < kPanels ? Panels[static_cast<std::size_t>(panel)] : nullptr;
}

void TCombatSpriteScreen::ShowAttackLabel(TCombatDlgMode& /*dlg*/, int32_t panel, bool blink) {
    if (!AttackLabel) return;
    if (const TButtonSprite* p = PanelAt(panel)) {
        AttackLabel->SetX(p->X + 5);
        AttackLabel->SetY(p->Y + 32);
    }
    AttackLabel->SetVisible(true);
    // A new attack clears the damage label of the previous shot. ShowDamageLabel leaves the attack
    // label alone, so attacker and target can be marked together.
    if (DamageLabel) DamageLabel->SetVisible(false);
    if (blink) AttackLabel->Blink(kBlinkInterval, kBlinkMs);
    Dirty();
}

void TCombatSpriteScreen::ShowDamageLabel(TCombatDlgMode& /*dlg*/, int32_t panel, bool blink) {
    if (!DamageLabel) return;
    if (const TButtonSprite* p = PanelAt(panel)) {
        DamageLabel->SetX(p->X);
        DamageLabel->SetY(p->Y);
    }
    DamageLabel->SetVisible(true);
    if (blink) DamageLabel->Blink(kBlinkInterval, kBlinkMs);
    Dirty();
}

void TCombatSpriteScreen::HideLabels() {
    if (AttackLabel) AttackLabel->SetVisible(false);
    if (DamageLabel) DamageLabel->SetVisible(false);
    Dirty();
}

// Changes only the button; the click handler still checks the dialog's own flag.
void TCombatSpriteScreen::EnableOk() {
    if (OkButton) OkButton->SetEnabled(true);
    Dirty();
}

void TCombatSpriteScreen::DrawReport(const std::vector<std::string>& lines) {
    if (!Report || !Report->Image) return;
    TABitmap& picture = *Report->Image;
    // Reloading the panel picture erases the earlier text, so lines must hold the whole report to
    // be shown, not just what is new. Row 3 is then written at y 48.
    LoadImageCell("DlPnl_RollMsg.png", picture, 1, 1, 0);
    for (std::size_t row = 0; row < lines.size(); ++row)
        DrawTextHard(picture, 0, kReportStep * static_cast<int32_t>(row), Font(14), lines[row]);
    Dirty();
}

// The compositor is reached through the background sprite, so before Build this does nothing.
void TCombatSpriteScreen::Dirty() {
    if (Background && Background->Compositor) Background->Compositor->Dirty = 1;
}
