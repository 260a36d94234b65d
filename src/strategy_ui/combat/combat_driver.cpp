/*
 * Leads the units of CombatQueue through one battle after another, with ChildMode naming the stage
 * that the next Step runs. SetUp groups attackers around the queue's first unit, Decide settles
 * who defends and whether the player takes part, and a notice or unit selection may come before
 * the battle dialog. AfterBattle then moves units on and goes back to SetUp or to Finish.
 * CurrentCombat carries the battle from stage to stage. A stage ends by posting WM_SLGCOMMAND2 or
 * by making the mode wait for a dialog or the script.
 */
#include "strategy_ui/combat/combat_driver.h"

#include "engine/debug_log.h"
#include "engine/records.h"
#include "platform/cp932.h"
#include "platform/random.h"
#include "strategy_ui/combat/combat_lines.h"
#include "world/ai_military.h"
#include "world/domain_tables.h"
#include "world/strategy_mode.h"

#include <algorithm>
#include <memory>
#include <string>

using platform::operator""_sj;

namespace {

constexpr int32_t kMissileClass = 3;
constexpr int32_t kInfantryKind = 14;
constexpr int32_t kRidingState = 5;
constexpr int32_t kAirborneState = 6;
constexpr int32_t kBattleMusic = 3;

std::string Name(const TCamp* c) {
    return c && c->Row ? c->Row->Name.Str() : std::string();
}
std::string Name(const TArea* a) {
    return a && a->Row ? a->Row->Name.Str() : std::string();
}
std::string ArmsName(const TButai* u) {
    return u->Arms ? u->Arms->Name.Str() : std::string();
}
std::string ShortName(const TButai* u) {
    return u->Arms ? u->Arms->ShortName.Str() : std::string();
}
bool RidingInfantry(const TButai* u) {
    return u->Arms && u->Arms->Kind == kInfantryKind && u->Rec.State == kRidingState;
}
int32_t UnitClass(const TButai* u) {
    return AttackClass(u->Domain());
}
// A unit fights for its own area when its route is empty.
int32_t FirstStep(const TButai* u) {
    const int32_t a = u->RouteFirst();
    return a == -1 && u->Area ? u->Area->Index : a;
}
void UnmarkAll(TButaiList& list) {
    for (TButai* u : list.Items())
        u->Marked = 0;
}
// Gives back a shared empty list when the area or its slot 0 is missing, so callers can loop over
// the result without a null test. The result is a reference to the live list, not a copy.
const std::vector<TButai*>& SlotZeroUnits(const TArea* area) {
    static const std::vector<TButai*> none;
    return area && area->Slots[0] ? area->Slots[0]->Butais.Items() : none;
}
// The target inst's own area comes first, and TargetArea is the fallback when there is no inst or
// it has no area. The result can still be null.
TArea* InstArea(const TCombatInfo& c) {
    return c.TargetInst && c.TargetInst->Area ? c.TargetInst->Area : c.TargetArea;
}

} // namespace

// The next stage is posted, not called, so the current handler has to return after this without
// changing ChildMode again.
void TCombatPhaseDriver::Next(int32_t state) {
    mode_.ChildMode = state;
    mode_.Services().Post(WM_SLGCOMMAND2);
}

// Callers set ChildMode before this call, because it names the stage to resume at once the event
// is over.
void TCombatPhaseDriver::HandOver(int32_t eventCode) {
    GameProgress.EventCode() = eventCode;
    mode_.ModeState = mode_state::kWaitChild;
    mode_.Services().ActivateAdventure();
}

void TCombatPhaseDriver::Step() {
    // With an empty queue no handler runs, which is why SetUp can take the queue's first unit
    // without a test.
    if (mode_.CombatQueue.Count() == 0) {
        // Units the script or a battle took out of the world may empty the queue mid-battle;
        // the phase then ends instead of waiting for a step that never comes.
        if (mode_.Phase == phase::kFaction && mode_.ChildMode != child_mode::kSetUp) Finish();
        return;
    }
    switch (mode_.ChildMode) {
    case child_mode::kSetUp:
        SetUp();
        break;
    case child_mode::kEncounter:
        Decide();
        break;
    case child_mode::kPlayerPart:
        PlayerPart();
        break;
    case child_mode::kAnimatedBattle:
        AnimatedBattle();
        break;
    case child_mode::kQuickBattle:
        QuickBattle();
        break;
    case child_mode::kNoBattle:
        NoBattle();
        break;
    case child_mode::kAfterBattle:
        AfterBattle();
        break;
    case child_mode::kNotice:
        ShowNotice();
        break;
    case child_mode::kBattleEnded:
        AfterEvent();
        break;
    default:
        break;
    }
}

void TCombatPhaseDriver::SetUp() {
    TSLGWorld& w = mode_.World();
    TCombatInfo& c = mode_.CurrentCombat;
    mode_.Screen().HideMap();
    TButai* u = mode_.CombatQueue.Get(0);
    const int32_t a = FirstStep(u);
    DebugLog("childMode:1 "_sj + ArmsName(u) + "の戦闘("_sj + std::to_string(u->Rec.Serial));
    c.ClearUnits();
    c.ComAttacker = u->Camp == mode_.PlayerCamp ? 0 : 1;
    c.AttackerCamp = u->Camp;
    c.DefenderCamp = nullptr;
    c.Formation[0] = UnitClass(u);
    TArea* area = w.AreaAt(a);
    // An out-of-range slot is pulled into range, so a TargetSlot of -1 means slot 0. If the chosen
    // slot is empty, slot 0 is tried as well, and TargetInst may still end up null.
    const int32_t slot = std::clamp(u->Rec.TargetSlot, 0, SlotCount - 1);
    c.TargetInst = area ? area->Slots[slot] : nullptr;
    if (!c.TargetInst && area) c.TargetInst = area->Slots[0];
    c.TargetArea = c.TargetInst && c.TargetInst->Area ? c.TargetInst->Area : area;

    const bool airborne = u->Rec.State == kAirborneState;
    // The leading unit goes in first, and Decide relies on that when it takes the attackers' front
    // as the one to speak for the group. The others join only if they share its camp, unit class
    // and first route step, and are airborne exactly when it is.
    c.Attackers.Add(u);
    for (TButai* v : mode_.CombatQueue.Items()) {
        if (v == u || v->Camp != u->Camp || UnitClass(v) != UnitClass(u)) continue;
        if (v->RouteFirst() != a || RidingInfantry(v)) continue;
        if ((v->Rec.State == kAirborneState) != airborne) continue;
        c.Attackers.Add(v);
    }
    mode_.PreparedAttackers = &c.Attackers;

    GameProgress.CombatAttacker() = u->Camp ? u->Camp->Index : -1;
    TArea* instArea = InstArea(c);
    GameProgress.CombatDefender() = instArea && instArea->Owner ? instArea->Owner->Index : -1;
    GameProgress.CombatArea() = c.TargetArea ? c.TargetArea->Index : -1;
    // The bit of the attackers' class, plus 16 if a transport ship is among them. The break keeps
    // the 16 from being added twice when there are two such ships.
    int32_t scene = DomainClassBit(c.Formation[0]);
    for (const TButai* v : c.Attackers.Items())
        if (v->Rec.ArmsIndex == w.Tables().TransportShipArms) {
            scene += 16;
            break;
        }
    GameProgress.BattleScene() = scene;

    DebugLog(Name(u->Area) + "の"_sj + Name(u->Camp) + "が"_sj + Name(c.TargetArea) +
             "に進攻してきました"_sj);
    if (instArea) mode_.Screen().ShowMinimapArea(instArea->Index);
    MessageLines.Clear();
    mode_.ChildMode = child_mode::kEncounter;
    HandOver(event_code::kBeforeBattle);
}

// With a notice, code 14 falls to the default case of ShowNotice, which shows the cancelled
// message and then goes on to kNoBattle. Without one, kNoBattle follows directly; both ways end in
// NoBattle clearing the attackers' pending flags.
void TCombatPhaseDriver::Cancel(bool notice) {
    TCombatInfo& c = mode_.CurrentCombat;
    if (notice) {
        MessageLines.Clear();
        MessageLines.Add(Name(c.TargetArea) + "には中立条約国がいます"_sj);
        MessageLines.Add("作戦を中止します"_sj);
        mode_.PendingConfirm = 14;
        Next(child_mode::kNotice);
        return;
    }
    Next(child_mode::kNoBattle);
}

void TCombatPhaseDriver::Decide() {
    TCombatInfo& c = mode_.CurrentCombat;
    DebugLog("childMode:4");
    const auto& attackers = c.Attackers.Items();
    // The script's event has run since SetUp, so the units are checked afresh. all_of is also true
    // for an empty list, so past this point attackers has a front unit.
    if (std::all_of(attackers.begin(), attackers.end(),
                    [](const TButai* u) { return u->Rec.Count == 0; })) {
        DebugLog("4:遭遇戦闘で全滅"_sj);
        UnmarkAll(c.Attackers);
        Next(child_mode::kNoBattle);
        return;
    }
    if (std::none_of(attackers.begin(), attackers.end(),
                     [](const TButai* u) { return u->CombatPending != 0; })) {
        Next(child_mode::kNoBattle);
        return;
    }
    TButai* first = attackers.front();
    if (c.TargetArea && c.TargetArea->HasNonAggressionParty(first->Camp)) {
        DebugLog("4:不戦国部隊がいる-1"_sj);
        // Here the attackers lose their orders as well, unlike the later cancel for a
        // non-aggression unit found in the garrison, which leaves the orders as they are.
        for (TButai* u : attackers) {
            u->ClearOrders();
            u->Marked = 0;
        }
        Cancel(first->Camp == mode_.PlayerCamp);
        return;
    }
    c.Defenders.Clear();
    c.DefenderCamp = nullptr;
    bool nonAggression = false;
    FindDefenders(nonAggression);
    TArea* area = c.TargetArea;
    // No unit defends, but a land area can still be fought for when its owner is hostile or
    // neutral to the attacker and its control rate is not 0. The owner then stands as defender
    // with an empty Defenders list. Otherwise the attacker is noted as captor, if the area is land
    // and has none yet, and there is no battle.
    if (!c.DefenderCamp) {
        TCamp* owner = area ? area->Owner : nullptr;
        if (area && area->IsLand() && owner && c.AttackerCamp &&
            (owner->IsHostile(c.AttackerCamp) || owner->IsNeutralPair(c.AttackerCamp)) &&
            area->ControlRate() != 0) {
            c.DefenderCamp = owner;
        } else {
            if (area && area->IsLand() && area->CaptorCamp == -1 && c.AttackerCamp)
                area->CaptorCamp = c.AttackerCamp->Index;
            DebugLog("敵がいない"_sj);
            UnmarkAll(c.Attackers);
            Next(child_mode::kNoBattle);
            return;
        }
    }
    if (nonAggression) {
        DebugLog("4:不戦国部隊がいる-2"_sj);
        Cancel(first->Camp == mode_.PlayerCamp);
        return;
    }
    // The owner-only case above already needed a control rate other than 0, so this stops battles
    // in which defending units were found.
    if (area && area->ControlRate() == 0) {
        Next(child_mode::kNoBattle);
        return;
    }
    DebugLog("攻："_sj + Name(c.AttackerCamp) + "vs 防："_sj + Name(c.DefenderCamp));
    TCamp* player = mode_.PlayerCamp;
    const auto& garrison = SlotZeroUnits(area);
    // When a computer camp attacks an ally of the player, the player takes over the defence if it
    // has a unit with a count above zero and State 0 in slot 0. Such a unit also makes own at
    // least 1 below, so the next rule cannot undo this one.
    if (c.ComAttacker == 1 && player && c.DefenderCamp->IsAllied(player) &&
        std::any_of(garrison.begin(), garrison.end(), [player](const TButai* u) {
            return u->Camp == player && u->Rec.Count != 0 && u->Rec.State == 0;
        })) {
        DebugLog("同盟軍の防衛支援：防衛者がPLAYERへ"_sj);
        c.DefenderCamp = player;
    }
    if (c.ComAttacker == 1 && c.DefenderCamp == player) {
        int32_t own = 0, allies = 0;
        TCamp* ally = nullptr;
        for (auto it = garrison.rbegin(); it != garrison.rend(); ++it) {
            const TButai* u = *it;
            if (u->Rec.State != 0) continue;
            if (u->Camp == player)
                ++own;
            else if (u->Camp && (mode_.World().GetRelation(u->Camp, c.DefenderCamp) & 1) != 0)
                ++allies;
        }
        for (const TButai* u : garrison)
            if (u->Rec.State == 0 && u->Camp != player && u->Camp &&
                (mode_.World().GetRelation(u->Camp, c.DefenderCamp) & 1) != 0) {
                ally = u->Camp;
                break;
            }
        for (const TButai* u : c.Defenders.Items())
            if (u->Camp == player) ++own;
        // The player is named as defender but has no unit there, so the first allied camp in slot
        // 0 takes over. With two allied units and none of the player's, own is 0 and allies is 2,
        // and the battle goes to ComputersFight.
        if (own == 0 && allies != 0) {
            DebugLog("同盟軍によるPL防衛：防衛者がCOMへ"_sj);
            c.DefenderCamp = ally;
        }
    }
    if (c.AttackerCamp == player)
        PlayerAttacks();
    else if (c.DefenderCamp == player)
        PlayerDefends();
    else
        ComputersFight();
}

// Looks first for enemies in the queue that are heading for the same area, and only if there are
// none at the garrison in slot 0. Missiles find no defenders, so DefenderCamp stays null and
// Decide falls back on the area's owner.
void TCombatPhaseDriver::FindDefenders(bool& nonAggression) {
    TCombatInfo& c = mode_.CurrentCombat;
    if (c.Formation[0] == kMissileClass || !c.AttackerCamp) return;
    const int32_t target = c.TargetArea ? c.TargetArea->Index : -1;
    for (TButai* w : mode_.CombatQueue.Items()) {
        if (w->Rec.Target != target || !w->Camp || w->Rec.Count == 0 || RidingInfantry(w)) continue;
        if (w->Camp->IsAllied(c.AttackerCamp) || w->Camp->IsNonAggression(c.AttackerCamp)) continue;
        c.Defenders.Add(w);
        DebugLog("敵性部隊1："_sj + ShortName(w));
    }
    if (c.Defenders.Count() > 0) {
        c.DefenderCamp = c.Defenders.Get(0)->Camp;
        // The first unit found names the defending camp, and units of camps not allied with it
        // drop out. If the first is from camp A and the second from camp B, which is not A's ally,
        // only A's side defends.
        std::erase_if(c.Defenders.Items(),
                      [&c](const TButai* u) { return !u->Camp->IsAllied(c.DefenderCamp); });
        return;
    }
    for (TButai* w : SlotZeroUnits(c.TargetArea)) {
        if (w->Rec.State != 0 || w->Rec.Count == 0 || !w->Camp) continue;
        if (w->Camp->IsAllied(c.AttackerCamp)) continue;
        c.Defenders.Add(w);
        DebugLog("敵性部隊2："_sj + ShortName(w));
        // Queued units under a non-aggression pact were passed over, but one in the garrison is
        // added and flagged, and Decide then calls the battle off.
        if (w->Camp->IsNonAggression(c.AttackerCamp)) nonAggression = true;
    }
    if (c.Defenders.Count() > 0) c.DefenderCamp = c.Defenders.Get(0)->Camp;
}

void TCombatPhaseDriver::PlayerAttacks() {
    TCombatInfo& c = mode_.CurrentCombat;
    DebugLog("プレイヤーが攻撃"_sj);
    MessageLines.Clear();
    if (c.Formation[0] != kMissileClass) {
        MessageLines.Add(Name(c.AttackerCamp) + "軍が"_sj);
        MessageLines.Add(Name(c.TargetArea) + "に進攻します"_sj);
    } else {
        MessageLines.Add(Name(c.AttackerCamp) + "軍のミサイルが"_sj);
        MessageLines.Add(Name(c.TargetArea) + "に着弾します"_sj);
    }
    mode_.PendingConfirm = 12;
    int32_t state = child_mode::kNotice;
    // With no defending unit only the area's facilities are left to hit, and attackers whose
    // TotalStrength(10) is 0 cannot hurt them. The notice prepared above is then not shown.
    if (c.Defenders.Count() == 0 && c.Attackers.TotalStrength(10) == 0) {
        state = child_mode::kNoBattle;
        DebugLog("敵がいない、攻撃側の施設攻撃力=0"_sj);
        UnmarkAll(c.Attackers);
    }
    Next(state);
}

void TCombatPhaseDriver::PlayerDefends() {
    TCombatInfo& c = mode_.CurrentCombat;
    DebugLog("プレイヤーが防衛"_sj);
    const auto& d = c.Defenders.Items();
    auto anyClass = [&d](int32_t cls) {
        return std::any_of(d.begin(), d.end(),
                           [cls](const TButai* u) { return UnitClass(u) == cls; });
    };
    // Class 2 wins over class 1, and 0 is what remains: defenders of classes 0 and 1 give
    // formation 1, and a single unit of class 2 among them gives 2. An empty list gives 0.
    c.Formation[1] = anyClass(2) ? 2 : anyClass(1) ? 1 : 0;
    mode_.PendingConfirm = 11;
    // Set before ChooseTargetSlot, which changes it to kNoBattle when it finds no slot. Calling
    // Next at the end would overwrite that choice, so the message is posted directly instead.
    mode_.ChildMode = child_mode::kNotice;
    ChooseFrontLine(mode_, c, c.Attackers, 0);
    ChooseTargetSlot();
    MessageLines.Clear();
    if (c.Formation[0] != kMissileClass) {
        MessageLines.Add(Name(c.AttackerCamp) + "軍が"_sj);
        if (c.TargetArea && c.TargetArea->Owner == c.AttackerCamp)
            MessageLines.Add("迎撃してきました"_sj);
        else
            MessageLines.Add(Name(c.TargetArea) + "に進攻してきました"_sj);
    } else {
        MessageLines.Add(Name(c.AttackerCamp) + "軍のミサイルが"_sj);
        MessageLines.Add(Name(c.TargetArea) + "に着弾します"_sj);
    }
    mode_.Services().Post(WM_SLGCOMMAND2);
}

void TCombatPhaseDriver::ComputersFight() {
    TCombatInfo& c = mode_.CurrentCombat;
    DebugLog("COM同士の戦闘"_sj);
    mode_.ChildMode = child_mode::kQuickBattle;
    if (c.Formation[0] == kMissileClass) {
        // This only aims and places the missiles; the battle goes straight to kQuickBattle without
        // a notice, even over the player's own area.
        AimMissiles();
    } else {
        ChooseFrontLine(mode_, c, c.Attackers, 0);
        ChooseDefenceFormation(mode_, c);
        ChooseTargetSlot();
        // The player only hears of a battle between two computer camps when it is fought in the
        // player's area. Code 13 makes ShowNotice go on to kQuickBattle after the message.
        if (c.TargetArea && c.TargetArea->Owner == mode_.PlayerCamp && mode_.PlayerCamp) {
            MessageLines.Clear();
            MessageLines.Add(Name(c.AttackerCamp) + "軍と"_sj + Name(c.DefenderCamp) + "軍が"_sj);
            MessageLines.Add(Name(c.TargetArea) + "で交戦しています"_sj);
            mode_.PendingConfirm = 13;
            mode_.ChildMode = child_mode::kNotice;
        }
    }
    mode_.Services().Post(WM_SLGCOMMAND2);
}

// Missiles land on a random slot below the highest one in use, on slot 0 when only it is.
void TCombatPhaseDriver::AimMissiles() {
    TCombatInfo& c = mode_.CurrentCombat;
    TArea* area = InstArea(c);
    if (area) {
        int32_t highest = 0;
        for (int32_t s = 0; s < SlotCount; ++s)
            if (area->Slots[s] && !area->Slots[s]->IsNone()) highest = s;
        // With slots 0, 2 and 4 in use, highest is 4 and the draw is among 0 to 3. If the drawn
        // slot is null, the target chosen by SetUp stays.
        const int32_t slot = highest > 0 ? platform::Random(highest) : 0;
        if (area->Slots[slot]) c.TargetInst = area->Slots[slot];
    }
    // Missiles skip unit selection, so they are placed in the front row here, the first six in
    // list order. Without this NoAttackerPlaced would find the row empty and drop the battle.
    const auto& a = c.Attackers.Items();
    for (std::size_t k = 0; k < a.size() && k < 6; ++k)
        c.Front[0][k] = a[k];
}

void TCombatPhaseDriver::ChooseTargetSlot() {
    TCombatInfo& c = mode_.CurrentCombat;
    int32_t s = c.TargetArea && c.AttackerCamp
                    ? FindTargetSlot(mode_.World(), c.AttackerCamp, *c.TargetArea)
                    : -1;
    // If either side fights in formation 1 over land, the port replaces the slot found above: with
    // a port in slot 3, s becomes 3 even if FindTargetSlot gave something else, or nothing.
    for (int k = 0; k < 2; ++k)
        if (c.Formation[k] == 1 && c.TargetArea && c.TargetArea->IsLand())
            if (TInst* port = c.TargetArea->FindPortInst()) s = port->Data.SlotIndex;
    TArea* area = InstArea(c);
    if (s >= 0 && s < SlotCount && area && area->Slots[s])
        c.TargetInst = area->Slots[s];
    else
        mode_.ChildMode = child_mode::kNoBattle;
}

void TCombatPhaseDriver::ShowNotice() {
    int32_t sub = message_box::kOperationCancelled, next = child_mode::kNoBattle;
    switch (mode_.PendingConfirm) {
    case 11:
        sub = message_box::kPlayerDefends, next = child_mode::kPlayerPart;
        break;
    case 12:
        sub = message_box::kPlayerAttacks, next = child_mode::kPlayerPart;
        break;
    case 13:
        sub = message_box::kBattleInPlayerArea, next = child_mode::kQuickBattle;
        break;
    default:
        break;
    }
    // Set before the dialog opens, so that the phase resumes at the right stage when the player
    // closes it.
    mode_.ChildMode = next;
    mode_.ModeState = mode_state::kWaitChild;
    mode_.Dialogs().OpenMessageDialog(sub, false);
}

void TCombatPhaseDriver::PlayerPart() {
    TCombatInfo& c = mode_.CurrentCombat;
    if (c.Formation[0] == kMissileClass) {
        AimMissiles();
        Next(child_mode::kAnimatedBattle);
        return;
    }
    // A defending player without units has nothing to choose, so the battle starts at once.
    if (c.AttackerCamp != mode_.PlayerCamp && c.Defenders.Count() == 0) {
        Next(child_mode::kAnimatedBattle);
        return;
    }
    // ChildMode is still kPlayerPart here, so it has to be moved on once the selection is made, or
    // the next Step would open the dialog again.
    mode_.ModeState = mode_state::kWaitChild;
    mode_.Dialogs().OpenSelectButaiDialog(c);
}

// Attackers left pending would set up the same battle again and again.
bool TCombatPhaseDriver::NoAttackerPlaced() {
    const auto& row = mode_.CurrentCombat.Front[0];
    if (std::any_of(std::begin(row), std::end(row), [](const TButai* u) { return u != nullptr; }))
        return false;
    // NoBattle has already posted the next stage, so a caller that gets true has to return at
    // once.
    NoBattle();
    return true;
}

void TCombatPhaseDriver::AnimatedBattle() {
    TCombatInfo& c = mode_.CurrentCombat;
    if (NoAttackerPlaced()) return;
    // The computer's line is only chosen if its first place is still empty. A defending player's
    // line is left as it was set.
    if (!c.Front[1][0] && c.DefenderCamp != mode_.PlayerCamp) ChooseDefenceFormation(mode_, c);
    mode_.ModeState = mode_state::kWaitChild;
    mode_.Dialogs().OpenCombatDialog(c, false);
    // QuickBattle has no such call, so only battles shown on screen cost the attacker its
    // relations.
    RelationPenalties();
}

void TCombatPhaseDriver::RelationPenalties() {
    TSLGWorld& w = mode_.World();
    TCombatInfo& c = mode_.CurrentCombat;
    TArea* area = InstArea(c);
    TCamp* a = c.AttackerCamp;
    TCamp* d = area ? area->Owner : nullptr;
    if (!a || !a->Row) return;
    // Values stop at 0: a relation of 7 lowered by 10 becomes 0, not -3.
    auto lower = [](int32_t& v, int32_t by) { v = std::max(0, v - by); };
    if (d && d->Row) {
        lower(a->Row->Relation[d->Index], 10);
        lower(d->Row->Relation[a->Index], 10);
    }
    const int32_t camps = std::min<int32_t>(w.Tables().CampCount, MaxCamps);
    // The area's owner is not left out of this loop, so with an index of 3 or more and a relation
    // other than 1 it loses 2 on top of the 10: 50 becomes 40, then 38.
    for (int32_t i = 3; i < camps; ++i) {
        TCamp* other = w.Camps[static_cast<std::size_t>(i)];
        if (!other || !other->Row || w.GetRelation(other, a) == 1) continue;
        lower(other->Row->Relation[a->Index], 2);
    }
}

void TCombatPhaseDriver::QuickBattle() {
    if (NoAttackerPlaced()) return;
    mode_.ModeState = mode_state::kWaitChild;
    mode_.Dialogs().OpenCombatDialog(mode_.CurrentCombat, true);
}

void TCombatPhaseDriver::NoBattle() {
    DebugLog("childMode:22 ");
    // AfterBattle only sets up the same group again while one of its units is pending, so clearing
    // the flags is what lets the phase move on. The after-battle event still runs, since the next
    // stage is kBattleEnded.
    for (TButai* u : mode_.CurrentCombat.Attackers.Items())
        u->CombatPending = 0;
    DebugLog("戦闘発生せず⇒全戦闘部隊チェック外す"_sj);
    Next(child_mode::kBattleEnded);
}

// Starts the after-battle event, with AfterBattle as the stage to resume at.
void TCombatPhaseDriver::AfterEvent() {
    mode_.ChildMode = child_mode::kAfterBattle;
    HandOver(event_code::kAfterBattle);
}

void TCombatPhaseDriver::AfterBattle() {
    TCombatInfo& c = mode_.CurrentCombat;
    DebugLog("childMode:33 ");
    const bool conquered = c.TargetArea && c.TargetArea->ControlRate() == 0;
    const int32_t target = c.TargetArea ? c.TargetArea->Index : -1;
    // Moves a unit and strikes it from both lists once its route is used up and it was bound for
    // this area or for none; anyTarget drops the second condition. A unit with steps left on its
    // route stays queued for a later battle.
    auto moveOn = [&](TButai* q, bool anyTarget) {
        DebugLog(ArmsName(q) + " 戦闘後移動実行("_sj + std::to_string(q->Rec.Serial) +
                 " to:" + std::to_string(q->Rec.Target));
        q->MoveTo();
        if (q->RouteFirst() == -1 &&
            (anyTarget || q->Rec.Target == target || q->Rec.Target == -1)) {
            DebugLog(ArmsName(q) + " 抗争リスト削除"_sj);
            c.Attackers.Remove(q);
            mode_.CombatQueue.Remove(q);
        }
    };
    // Copies: a move may take a unit out of the world, and with it out of these lists.
    const std::vector<TButai*> queue = mode_.CombatQueue.Items();
    // Units no longer pending have finished fighting and go first. Pending attackers follow only
    // if the area's control rate has fallen to 0, as otherwise they still have to fight for it.
    for (auto it = queue.rbegin(); it != queue.rend(); ++it)
        if (!(*it)->IsFreed() && mode_.CombatQueue.IndexOf(*it) >= 0 && !(*it)->CombatPending)
            moveOn(*it, false);
    if (conquered) {
        const std::vector<TButai*> attackers = c.Attackers.Items();
        for (auto it = attackers.rbegin(); it != attackers.rend(); ++it)
            if (!(*it)->IsFreed() && c.Attackers.IndexOf(*it) >= 0 && (*it)->CombatPending)
                moveOn(*it, true);
    }
    const auto& left = c.Attackers.Items();
    const bool pending =
        std::any_of(left.begin(), left.end(), [](const TButai* u) { return u->CombatPending; });
    c.ClearFronts();
    // The battle is over: nothing it named is read again until the next one is set up.
    c.Defenders.Clear();
    mode_.PreparedAttackers = nullptr;
    if (!mode_.GameEnded) mode_.Services().PlayBGM(kBattleMusic);
    // Attackers still pending lead to another battle with the map left hidden. Finish also goes
    // back to SetUp while the queue holds units, but puts the map back first.
    if (pending && mode_.CombatQueue.Count() > 0) {
        Next(child_mode::kSetUp);
        return;
    }
    Finish();
}

void TCombatPhaseDriver::Finish() {
    TSLGWorld& w = mode_.World();
    TCombatInfo& c = mode_.CurrentCombat;
    c.ClearUnits();
    mode_.PreparedAttackers = nullptr;
    mode_.Screen().PlaceMap();
    mode_.Screen().RecolourMap();
    if (w.SelectedArea) mode_.Screen().ShowSelection(w.SelectedArea, 0, 0);
    if (mode_.CombatQueue.Count() > 0) {
        Next(child_mode::kSetUp);
        return;
    }
    // The queue is empty, so the move phase begins. It is posted as WM_SLGCOMMAND, not the
    // WM_SLGCOMMAND2 that drives the stages here.
    mode_.Phase = phase::kMove;
    mode_.Services().Post(WM_SLGCOMMAND);
}

void InstallCombatDriver(TSLGMode& mode) {
    mode.SetCombatDriver(std::make_unique<TCombatPhaseDriver>(mode));
}
