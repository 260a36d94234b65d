// What the pages' controls do to the running game. Each acts only while its mode (the strategy
// mode, the adventure scene, the battle dialog) is current, and a number that names no row of
// its table leaves everything as it was.
#include "engine/compositor.h"
#include "engine/debug_log.h"
#include "engine/main_form_base.h"
#include "engine/mode.h"
#include "engine/picture_io.h"
#include "engine/sprite.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "scenario/adv_mode.h"
#include "shell/debug_window.h"
#include "strategy_ui/combat/combat_dialog.h"
#include "strategy_ui/screen/strategy_screen.h"
#include "world/ai_economy.h"
#include "world/strategy_mode.h"

#include <algorithm>

namespace {
TMode* Current() {
    return MainForm ? MainForm->CurrentMode : nullptr;
}

// The handlers of the adventure scene rest on this name test alone when they static_cast the
// current mode.
bool CurrentIs(const char* name) {
    const TMode* mode = Current();
    return mode && mode->ModeName == name;
}

// The strategy mode while it is current.
TSLGMode* CurrentStrategyMode() {
    return CurrentIs("SlgMode") ? dynamic_cast<TSLGMode*>(Current()) : nullptr;
}

// The running game's strategy mode, current or not.
TSLGMode* RunningStrategyMode() {
    // Serves the handlers that only look something up, so the number fields can show names while
    // another mode is in front.
    return MainForm ? dynamic_cast<TSLGMode*>(MainForm->SLGMode) : nullptr;
}

// The strategy screen drawn over the mode; none while the mode runs headless.
TStrategyScreen* ScreenOf(TSLGMode& slg) {
    return dynamic_cast<TStrategyScreen*>(&slg.Screen());
}
} // namespace

// Only addresses are compared, so a SelectedSprite whose object has been deleted, or that belongs
// to another mode, is never followed. The handlers that write to the sprite go through here.
TModeSprite* TDebugWin::LiveSelectedSprite() const {
    const TMode* mode = Current();
    if (!mode || !SelectedSprite) return nullptr;
    const auto& sprites = mode->Sprites;
    const bool live = std::any_of(sprites.begin(), sprites.end(),
                                  [&](const auto& s) { return s.get() == SelectedSprite; });
    return live ? SelectedSprite : nullptr;
}

namespace {
// A field set by the program runs its change event when the value differs, as the form's did.
template <typename T>
void SetField(TDebugWin& win, T& field, T value, void (TDebugWin::*changed)()) {
    // The field is written before the handler runs, because the handler reads its value from the
    // field.
    if (field == value) return;
    field = value;
    (win.*changed)();
}
} // namespace

// Picks the sprite and loads its values into the fields. A number without a sprite keeps the
// earlier selection.
void TDebugWin::SpinEdit1Change() {
    const TMode* mode = Current();
    if (!mode) return;
    TModeSprite* sprite = mode->GetSprite(SpinEdit1);
    if (!sprite) return;
    // Must come before the fields are set: their handlers write to the selected sprite. For a new
    // sprite at X 120, SpinEdit13 becomes 120 and SetX(120) gives the sprite its own value back;
    // with the old selection still in place, the earlier sprite would be moved there.
    SelectedSprite = sprite;
    if (sprite->Image)
        SetLabel("Label5", std::to_string(sprite->Image->Width()) + "x" +
                               std::to_string(sprite->Image->Height()));
    SetField(*this, SpinEdit13, sprite->X, &TDebugWin::SpinEdit13Change);
    SetField(*this, SpinEdit14, sprite->Y, &TDebugWin::SpinEdit14Change);
    SetField(*this, SpinEdit15, sprite->Z, &TDebugWin::SpinEdit15Change);
    SetField(*this, CheckBox2, sprite->Visible != 0, &TDebugWin::CheckBox2Click);
}

void TDebugWin::SpinEdit13Change() {
    if (TModeSprite* sprite = LiveSelectedSprite()) sprite->SetX(SpinEdit13);
}

void TDebugWin::SpinEdit14Change() {
    if (TModeSprite* sprite = LiveSelectedSprite()) sprite->SetY(SpinEdit14);
}

void TDebugWin::SpinEdit15Change() {
    if (TModeSprite* sprite = LiveSelectedSprite()) sprite->SetZ(SpinEdit15);
}

void TDebugWin::CheckBox2Click() {
    TModeSprite* sprite = LiveSelectedSprite();
    if (!sprite) return;
    sprite->SetVisible(CheckBox2);
    // Current() needs no check here, since a live sprite is found only when there is a current
    // mode.
    if (Current()->Compositor) Current()->Compositor->Dirty = 1;
}

void TDebugWin::SpeedButton1Click() {
    if (!CurrentIs("AdvMode")) return;
    if (TModeSprite* bg = static_cast<TAdvMode*>(Current())->SceneSprite(TAdvMode::kBackground))
        bg->SetVisible(false);
}

void TDebugWin::SpeedButton2Click() {
    if (!CurrentIs("AdvMode")) return;
    const TModeSprite* bg = static_cast<TAdvMode*>(Current())->SceneSprite(TAdvMode::kBackground);
    if (bg) SetLabel("Label2", bg->Visible ? "BG:True" : "BG:false");
}

void TDebugWin::SpeedButton3Click() {
    const TMode* mode = Current();
    if (!mode || mode->Images.Count() == 0) return;
    const std::vector<uint8_t> bytes = EncodeBitmapBmp(mode->Images.Items(0), 32);
    // An empty result counts as a failed encoding and is not written; that and a failed write end
    // in the same log line.
    if (bytes.empty() || !WriteStoredFile("tet2.bmp", bytes))
        platform::Log("tet2.bmp: not written");
}

void TDebugWin::SpeedButton4Click() {
    const TSLGMode* slg = RunningStrategyMode();
    // Row 200 exists only from 201 rows on.
    if (!slg || slg->World().Tables().ArmsCount <= 200) return;
    SetLabel("Label2", std::to_string(slg->World().Tables().ArmsRows[200].Domain));
}

namespace {
void WreckArea(TArea* area) {
    if (!area) return;
    for (TInst* inst : area->Slots)
        if (inst) inst->Data.HP = 0;
}

// The subject of the strategy screen when it is still an object of the world, with its kind.
struct Subject {
    TArea* area = nullptr;
    TInst* inst = nullptr;
    TButai* unit = nullptr;
};
// The mode's DetailSubject is looked up by address in the world's own lists and not followed
// itself, since the object may be gone by now. A unit that is still listed but already freed does
// not count. With no match all three pointers stay null, and the buttons that need a subject do
// nothing.
Subject LiveSubject(TSLGMode& slg) {
    Subject s;
    const TSLGObj* subject = slg.DetailSubject;
    if (!subject) return s;
    TSLGWorld& w = slg.World();
    for (TArea* a : w.Areas)
        if (a && a == subject) s.area = a;
    for (TInst* i : w.InstList.Items())
        if (i == subject) s.inst = i;
    for (TButai* u : w.ButaiList.Items())
        if (u == subject && !u->IsFreed()) s.unit = u;
    return s;
}

// The units come by value, so fn may delete them and change the world's list without disturbing
// the walk. IsFreed is asked just before each call, because an earlier call may have freed a later
// unit; this needs freed units to stay readable until the loop ends.
template <typename Fn> void ForUnitsFromLast(std::vector<TButai*> units, Fn fn) {
    for (auto it = units.rbegin(); it != units.rend(); ++it)
        if (!(*it)->IsFreed()) fn(*it);
}
} // namespace

void TDebugWin::Button25Click() {
    TSLGMode* slg = CurrentStrategyMode();
    if (!slg || SpinEdit12 < 0 || SpinEdit12 >= slg->World().Tables().AreaCount) return;
    WreckArea(slg->World().AreaAt(SpinEdit12));
}

// Through the screen, as its menu does: the mode then waits for the dialog and takes its result
// (a load restores the chosen game).
void TDebugWin::Button10Click() {
    TSLGMode* slg = CurrentStrategyMode();
    if (!slg) return;
    if (TStrategyScreen* screen = ScreenOf(*slg))
        screen->OpenSave();
    else
        slg->Dialogs().OpenSave();
}

void TDebugWin::Button11Click() {
    TSLGMode* slg = CurrentStrategyMode();
    if (!slg) return;
    if (TStrategyScreen* screen = ScreenOf(*slg))
        screen->OpenLoad();
    else
        slg->Dialogs().OpenLoad();
}

void TDebugWin::SpinEdit6Change() {
    const TSLGMode* slg = RunningStrategyMode();
    if (!slg || SpinEdit6 < 0 || SpinEdit6 >= slg->World().Tables().InstTypeCount) return;
    SetLabel("Label4",
             slg->World().Tables().InstTypeRows[static_cast<std::size_t>(SpinEdit6)].Name.Str());
}

void TDebugWin::SpinEdit7Change() {
    const TSLGMode* slg = RunningStrategyMode();
    if (!slg || SpinEdit7 < 0 || SpinEdit7 >= slg->World().Tables().AreaCount) return;
    SetLabel("Label6",
             slg->World().Tables().AreaRows[static_cast<std::size_t>(SpinEdit7)].Name.Str());
}

// The limit is the current length of the unit list, not a table size, so a number that was good
// before can fall outside once units are gone. A unit without Arms leaves the caption alone.
void TDebugWin::SpinEdit10Change() {
    const TSLGMode* slg = RunningStrategyMode();
    if (!slg || SpinEdit10 < 0 || SpinEdit10 >= slg->World().ButaiList.Count()) return;
    const TButai* u = slg->World().ButaiList.Get(SpinEdit10);
    if (u->Arms) SetLabel("Label7", u->Arms->ShortName.Str());
}

void TDebugWin::SpinEdit9Change() {
    const TSLGMode* slg = RunningStrategyMode();
    if (!slg || SpinEdit9 < 0 || SpinEdit9 >= slg->World().Tables().ArmsCount) return;
    SetLabel("Label8",
             slg->World().Tables().ArmsRows[static_cast<std::size_t>(SpinEdit9)].ShortName.Str());
}

void TDebugWin::SpinEdit8Change() {
    const TSLGMode* slg = RunningStrategyMode();
    const TCamp* camp = slg ? CampField(*slg) : nullptr;
    if (camp) SetLabel("Label12", camp->Row->Name.Str());
}

TCamp* TDebugWin::CampField(const TSLGMode& Slg) const {
    if (SpinEdit8 < 0 || SpinEdit8 >= Slg.World().Tables().CampCount) return nullptr;
    return Slg.World().CampAt(SpinEdit8);
}

int32_t TDebugWin::ArmsField(const TSLGMode& Slg) const {
    return SpinEdit9 >= 0 && SpinEdit9 < Slg.World().Tables().ArmsCount ? SpinEdit9 : -1;
}

// Carries out the Comm page's buttons by component name. Subject, faction and weapon row are
// worked out afresh for each click, and any of them may be missing, so each branch checks the ones
// it uses. An unknown name does nothing.
void TDebugWin::CommButtonClick(const std::string& Name) {
    // Handled ahead of the rest because it works on the battle dialog, and the strategy mode,
    // which the code below requires, is not current then.
    if (Name == "Button19") {
        if (!CurrentIs("TCombatDlgMode")) return;
        auto* dlg = dynamic_cast<TCombatDlgMode*>(Current());
        if (dlg && dlg->Resolver)
            for (CombatUnit* u : dlg->Resolver->EnemySide)
                if (u) u->Count = 0;
        return;
    }
    TSLGMode* slg = CurrentStrategyMode();
    if (!slg) return;
    TSLGWorld& w = slg->World();
    const Subject subject = LiveSubject(*slg);
    TCamp* camp = CampField(*slg);
    const int32_t arms = ArmsField(*slg);
    if (Name == "Button13") {
        if (!subject.inst || SpinEdit6 < 0 || SpinEdit6 >= w.Tables().InstTypeCount) return;
        // CompleteBuild takes no arguments: the chosen type reaches it through these fields, so
        // they are set before the call.
        subject.inst->Data.UpgradeTarget = SpinEdit6;
        subject.inst->Data.Countdown = 1;
        subject.inst->CompleteBuild();
    } else if (Name == "SpeedButton9") {
        if (subject.inst) subject.inst->Data.HP = 0;
    } else if (Name == "SpeedButton7") {
        WreckArea(subject.area);
    } else if (Name == "SpeedButton10") {
        if (subject.area && camp) slg->AreaHandOver(camp, subject.area);
    } else if (Name == "SpeedButton13") {
        if (subject.area)
            ForUnitsFromLast(subject.area->MainUnits(), [](TButai* u) { u->Delete(); });
    } else if (Name == "SpeedButton12") {
        if (subject.unit && camp) subject.unit->SetCamp(camp);
    } else if (Name == "SpeedButton11") {
        if (subject.unit) subject.unit->Delete();
    } else if (Name == "SpeedButton5") {
        // This changes the table row, which is shared, and not a single unit.
        if (arms >= 0) w.Tables().ArmsRows[static_cast<std::size_t>(arms)].DevState = 1;
    } else if (Name == "SpeedButton6" || Name == "SpeedButton8") {
        // Both buttons create a unit in the area's first slot. Only SpeedButton8 needs a faction
        // and then assigns it; SpeedButton6 leaves the unit with the one NewButai gave it.
        if (!subject.area || arms < 0 || (Name == "SpeedButton8" && !camp)) return;
        TButai* unit = w.NewButai(subject.area->Slots[0], arms);
        if (unit && Name == "SpeedButton8") unit->SetCamp(camp);
    } else if (Name == "SpeedButton15") {
        if (!camp) return;
        ForUnitsFromLast(w.ButaiList.Items(), [camp](TButai* u) {
            // The units are only emptied here; none is deleted or taken off the list.
            if (u->Camp == camp) u->Rec.Count = 0;
        });
    } else if (Name == "Button12") {
        // Going through SetField also runs the change handler, so picking a unit with ListIndex 12
        // sets SpinEdit10 to 12 and writes its weapon's name to Label7. A field that already holds
        // the number leaves its label as it is.
        if (subject.unit)
            SetField(*this, SpinEdit10, subject.unit->ListIndex, &TDebugWin::SpinEdit10Change);
        if (subject.area)
            SetField(*this, SpinEdit7, subject.area->Index, &TDebugWin::SpinEdit7Change);
    } else if (Name == "Button8") {
        if (camp) ReviewProduction(w, *camp, 7);
    } else if (Name == "Button9") {
        const TArea* to =
            SpinEdit7 >= 0 && SpinEdit7 < w.Tables().AreaCount ? w.AreaAt(SpinEdit7) : nullptr;
        if (!subject.area || !camp || !to) return;
        // Moves from the subject's area to the one in SpinEdit7, with one call for each domain
        // letter. The letters are converted because the source text is UTF-8 while the call is
        // given Shift-JIS.
        for (const char* letter : {"陸", "海", "空"})
            slg->MoveButaiByDomain(subject.area->Row->Name.View(), camp->Row->Name.View(), "",
                                   to->Row->Name.View(), 100, platform::Utf8ToSjis(letter));
    } else if (Name == "Button21") {
        TCamp* player = w.PlayerCamp;
        if (!player) return;
        if (MainForm) MainForm->PlaySE(111);
        // WrapAdd stands in for a plain sum, whose signed overflow would be undefined in C++;
        // repeated clicks can take the amounts that far.
        player->Row->Money = platform::WrapAdd(player->Row->Money, 10000);
        player->Row->Indus = platform::WrapAdd(player->Row->Indus, 10000);
        if (TStrategyScreen* screen = ScreenOf(*slg)) screen->DrawDate();
    } else if (Name == "Button24") {
        TStrategyScreen* screen = ScreenOf(*slg);
        if (screen && SpinEdit11 >= 0 && SpinEdit11 < w.Tables().AreaCount)
            screen->DrawDistanceMap(SpinEdit11);
    } else if (Name == "SpeedButton14") {
        TCamp* player = w.PlayerCamp;
        if (!player) return;
        // Covers areas 20 to 88, or up to the table's end if that comes first: with 60 areas the
        // last one is 59.
        for (int32_t a = 20; a <= 88 && a < w.Tables().AreaCount; ++a) {
            TArea* area = w.AreaAt(a);
            // Areas whose owner has bit 2 set in the relation to the player are left out. A
            // relation of 3 keeps its owner (3 & 2 is 2), while 1 is handed over (1 & 2 is 0).
            if (area && !(w.GetRelation(player, area->Owner) & 2)) slg->AreaHandOver(player, area);
        }
        // Runs after the hand-overs and spares no side: the player's own units are deleted too.
        ForUnitsFromLast(w.ButaiList.Items(), [](TButai* u) { u->Delete(); });
    }
}

// Copies the area table into plain rows, so that the check itself needs no world. Every area gets
// a row, even one without links, because ConnIndex holds area numbers and the check uses them as
// row numbers; leaving one out would shift all that follow.
void TDebugWin::SpeedButton16Click() {
    const TSLGMode* slg = CurrentStrategyMode();
    if (!slg) return;
    const WorldTables& t = slg->World().Tables();
    std::vector<TLinkCheckRow> rows;
    for (int32_t i = 0; i < t.AreaCount; ++i) {
        const TAreaRec& r = t.AreaRows[static_cast<std::size_t>(i)];
        TLinkCheckRow row;
        row.Name = r.Name.Str();
        // The three lists grow together, so entry k of each describes the same link.
        for (int k = 0; k < MaxConnections; ++k) {
            row.ConnName.push_back(r.ConnName[k].Str());
            row.ConnIndex.push_back(r.ConnIndex[k]);
            row.LinkValue.push_back(r.LinkValue[k]);
        }
        rows.push_back(std::move(row));
    }
    for (const std::string& line : LinkCheckLines(rows))
        DebugLog(line);
}
