// The move phase: the end-of-turn clean-up in its fixed order, the remaining moves, the cold
// wave's count-down and the turn history.
#include "engine/app_state.h"
#include "engine/debug_log.h"
#include "engine/records.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "world/domain_tables.h"
#include "world/order_states.h"
#include "world/strategy_mode.h"
#include "world/turn_history.h"
#include "world/weapon_kinds.h"

#include <algorithm>

using platform::operator""_sj;

namespace {
constexpr int32_t kFirstLandArea = 28;

std::string ArmsName(const TButai* u) {
    return u->Arms ? u->Arms->Name.Str() : std::string();
}

// The units as the list stands now, last first; units deleted meanwhile are skipped.
template <typename Fn> void ForEachButaiFromLast(TSLGWorld& w, Fn fn) {
    // Works on a copy because the callbacks delete and create units; a unit created on the way is
    // not visited in the same pass. Deleted units stay readable until CollectFreedButai at the end
    // of MovePhase, which is what makes the IsFreed test possible.
    const std::vector<TButai*> units = w.ButaiList.Items();
    for (auto it = units.rbegin(); it != units.rend(); ++it)
        if (!(*it)->IsFreed()) fn(*it);
}

TInst* InstAt(TSLGWorld& w, int32_t area, int32_t slot) {
    TArea* a = w.AreaAt(area);
    return a && slot >= 0 && slot < SlotCount ? a->Slots[slot] : nullptr;
}

// The sea area of a coastal area: the neighbour numbered by SeaLink (1-based).
TArea* SeaAreaOf(TSLGWorld& w, const TArea* land) {
    const int32_t link = land->Row->SeaLink;
    if (link < 1 || link > MaxConnections) return nullptr;
    return w.AreaAt(w.Tables().AreaIndexByName(land->Row->ConnName[link - 1].View()));
}

bool NeighbourHolds(TSLGWorld& w, const TArea* area, const TCamp* camp) {
    for (const auto& name : area->Row->ConnName) {
        if (name == "-1") continue;
        const TArea* n = w.AreaAt(w.Tables().AreaIndexByName(name.View()));
        if (n && n->StrengthFor(camp->Index) > 0) return true;
    }
    return false;
}
} // namespace

// Settles the turn in an order where later steps rely on earlier ones: losses first, then
// destroyed facilities, changes of ownership, repair and morale, and after that the moves. The
// first two passes mark lost units with Count 0, and the third removes them.
void TSLGMode::MovePhase() {
    platform::Log("MovePhase");
    TSLGWorld& w = World();
    WorldTables& t = w.Tables();
    auto landAreas = [&](auto fn) {
        for (int32_t a = kFirstLandArea; a < t.AreaCount; ++a)
            if (TArea* area = w.AreaAt(a)) fn(area);
    };

    // A sunk carrier takes what it carries.
    ForEachButaiFromLast(w, [&](TButai* u) {
        // Zeroing the cargo here lets the pass for annihilated units below remove it in the same
        // turn.
        if (u->Rec.Count != 0 || u->CarriedCount() == 0) return;
        for (TButai* cargo : u->Carried) {
            if (!cargo) continue;
            cargo->Rec.Count = 0;
            DebugLog(ArmsName(cargo) + "輸送部隊破壊のためHP=0"_sj);
        }
    });

    landAreas([&](TArea* area) {
        for (TInst* inst : area->Slots) {
            if (!inst || inst->Data.HP != 0) continue;
            for (TButai* u : inst->Butais.Items())
                if (u->Rec.State == order_state::kInProduction) u->Rec.Count = 0;
        }
    });

    // Annihilated units; one holding an area is replaced while its faction is near.
    ForEachButaiFromLast(w, [&](TButai* u) {
        if (u->Rec.Count != 0) return;
        const int32_t enforced = u->Rec.EnforcedArea;
        // The replacement is created while the old unit can still supply slot, weapon and camp. It
        // takes the enforced area as its target too, so the move step near the end sends it there.
        if (enforced != -1 && u->Area && u->Camp && u->Inst &&
            NeighbourHolds(w, u->Area, u->Camp)) {
            if (TButai* fresh = w.NewButai(u->Inst, u->Rec.ArmsIndex)) {
                fresh->Rec.EnforcedArea = enforced;
                fresh->Rec.Target = enforced;
                fresh->SetCamp(u->Camp);
            }
        }
        w.DeleteButai(u);
    });
    platform::Log("HP=０の部隊を削除...Complete"_sj);

    for (int32_t i = 0; i < t.ArmsCount; ++i) {
        TArmsRec& arms = t.ArmsRows[static_cast<std::size_t>(i)];
        if (arms.DevState != 2) continue;
        const TInst* site = InstAt(w, arms.DevArea, arms.DevSlot);
        if (site && site->Data.HP == 0) arms.DevState = 0;
    }
    platform::Log("HP=0の施設の開発を中止...Complete"_sj);

    landAreas([&](TArea* area) {
        for (TInst* inst : area->Slots)
            if (inst && inst->Data.HP == 0) inst->Data.Countdown = 0;
    });
    platform::Log("HP=0の施設の改築を中止...Complete"_sj);

    // A destroyed port sends its ships to sea and loses its boats.
    landAreas([&](TArea* area) {
        const TInst* port = area->FindPortInst();
        if (!port || port->Data.HP != 0 || !area->Slots[0]) return;
        TArea* sea = SeaAreaOf(w, area);
        const std::vector<TButai*> units = area->Slots[0]->Butais.Items();
        for (auto it = units.rbegin(); it != units.rend(); ++it) {
            TButai* u = *it;
            if (u->IsFreed()) continue;
            if (u->Domain() == DomainSea && sea) {
                // The ship gets its target here and leaves in the move step further down. With no
                // sea area it stays where it is, while boats are deleted either way.
                u->Rec.Target = sea->Index;
                u->Rec.State = order_state::kOrdered;
            } else if (u->Domain() == DomainBoat) {
                u->Delete();
            }
        }
    });
    platform::Log("破壊港からの海軍ユニットの放逐...Complete"_sj);

    if (GameProgress.Difficulty() == 1)
        landAreas([&](TArea* area) {
            // Slot 0, ports and captured slots are left as they are. This has to follow the
            // clearing of countdowns above, which would wipe the one StartBuild sets.
            for (int k = 1; k < SlotCount; ++k) {
                TInst* inst = area->Slots[k];
                if (inst && inst->Data.HP == 0 && !inst->Data.Captured && !inst->IsPort())
                    inst->StartBuild(0);
            }
        });
    platform::Log("破壊施設の削除...Complete"_sj);

    // Areas without control change hands.
    landAreas([&](TArea* area) {
        // FactionPhase2 resets CaptorCamp to -1, so an area that has gained no captor since then
        // is passed over. A captor takes the area if its index is 3 or more, it has units there
        // and no opponent stays; otherwise the area goes to camp 1.
        if (area->ControlRate() != 0 || area->CaptorCamp < 1) return;
        TCamp* captor = w.CampAt(area->CaptorCamp);
        if (captor && captor->Index >= 3 && !area->HasHostileStayingButai(captor) &&
            area->HasButaiOfCamp(captor))
            AreaHandOver(captor, area);
        else
            AreaHandOver(w.CampAt(1), area);
        // One point lets the slot count as standing again: income and production ask for HP above
        // 0, and RepairArea can build it up from here.
        if (area->Slots[0]) area->Slots[0]->Data.HP = 1;
    });
    platform::Log("エリアの所属変更...Complete"_sj);

    // Factions whose capital is taken are gone.
    std::vector<uint8_t> extinct(MaxCamps, 0);
    // The lost capitals are all found before the first hand-over to camp 1, so those hand-overs
    // cannot change who counts as extinct. A faction whose capital is "-1" cannot end this way.
    for (int32_t c = 0; c < t.CampCount; ++c) {
        TCamp* camp = w.CampAt(c);
        if (!camp || camp->Row->Capital == "-1") continue;
        const TArea* capital = w.AreaAt(t.AreaIndexByName(camp->Row->Capital.View()));
        if (capital && capital->Owner != camp) extinct[static_cast<std::size_t>(c)] = 1;
    }
    auto isExtinct = [&](const TCamp* camp) {
        return camp && extinct[static_cast<std::size_t>(camp->Index)] != 0;
    };
    for (int32_t a = 0; a < t.AreaCount; ++a) {
        TArea* area = w.AreaAt(a);
        if (!area || !isExtinct(area->Owner)) continue;
        DebugLog("陣営消滅時の他の所有エリア中立化"_sj + area->Row->Name.Str());
        AreaHandOver(w.CampAt(1), area);
    }
    ForEachButaiFromLast(w, [&](TButai* u) {
        if (!isExtinct(u->Camp) || u->Camp->Index <= 2 || u->Rec.CampName == "-1") return;
        if (!u->Area) return;
        TCamp* old = u->Camp;
        // The areas have changed hands already, so the unit joins the present owner of the ground
        // it stands on; in an area neutralised just above, that is camp 1.
        u->SetCamp(u->Area->Owner);
        DebugLog(old->Row->Name.Str() + " " + old->Row->Capital.Str() + " " +
                 (u->Camp ? u->Camp->Row->Name.Str() : std::string()));
        if (u->Rec.State == order_state::kInProduction) {
            u->Delete();
            return;
        }
        u->Rec.State = u->Carrier ? order_state::kCarried : order_state::kStandby;
        if (u->Arms && u->Arms->Kind == KindMissile) u->Delete();
    });
    platform::Log("陣営消滅時の中立化...Complete"_sj);

    landAreas([&](TArea* area) {
        if (area->NeutralOccupiedByMain()) AreaHandOver(w.CampAt(area->StrongestCamp()), area);
    });
    screen_->RecolourMap();
    landAreas([&](TArea* area) { RepairArea(area); });
    platform::Log("エリア支配力の回復行動...Complete"_sj);

    landAreas([&](TArea* area) { area->EnforceCapacity(); });
    for (TButai* u : w.ButaiList.Items()) {
        if (!u->Area) continue;
        int32_t& morale = u->Rec.Morale;
        const int32_t r = w.GetRelation(u->Camp, u->Area->Owner);
        // Bit 1 of the relation means allied. At morale 60, quiet allied ground gives 60 + 20 + 5
        // = 85 and contested allied ground 60 + 15 = 75. At 95 the contested gain would be 2 - 5
        // and is raised to 0, so morale does not fall there. On other ground it drops by 2 with
        // bit 4 set and by 5 without, down to 0 at the lowest.
        if (!(r & 1)) {
            morale = std::max(morale - ((r & 4) ? 2 : 5), 0);
        } else if (!u->Area->HasHostileButai(u->Camp)) {
            morale = std::min(morale + (100 - morale) / 2 + 5, 100);
        } else {
            morale = std::min(morale + std::max((100 - morale) / 2 - 5, 0), 100);
        }
    }
    platform::Log("士気の回復,磨耗...Complete"_sj);

    ForEachButaiFromLast(w, [&](TButai* u) {
        // The target is carried over ClearOrders by hand and becomes the first step of a fresh
        // route for MoveTo.
        const int32_t target = u->Rec.Target;
        u->ClearOrders();
        u->Rec.Target = target;
        u->Rec.TargetSlot = 0;
        u->Rec.Route[0] = target;
        u->MoveTo();
    });
    for (TButai* u : w.ButaiList.Items())
        std::fill(std::begin(u->Rec.Route), std::end(u->Rec.Route), -1);

    if (GameState.ColdWave > 0) GameState.ColdWave -= 1;
    if (TurnHistory) {
        const TTurnRecord record = BuildTurnRecord(
            GameProgress.Turn(), PlayerCamp ? PlayerCamp->Row : nullptr, GameProgress);
        WriteTurnRecord(*TurnHistory, GameProgress.Turn(), record);
    }
    // No battle list names a deleted unit any more.
    CombatQueue.Clear();
    // Has to stay last: until here deleted units may still be looked at through copied lists and
    // the combat queue.
    w.CollectFreedButai();
}

void TSLGMode::RepairArea(TArea* area) {
    TCamp* owner = area->Owner;
    if (!owner || area->HasHostileButai(owner) || !area->Slots[0]) return;
    auto damaged = [&](int k) {
        const TInst* inst = area->Slots[k];
        return inst && inst->Data.HP < inst->Data.MaxHP;
    };
    int32_t need[SlotCount] = {};
    bool any = false;
    for (int k = 0; k < SlotCount; ++k) {
        if (!damaged(k)) continue;
        const TInstRec& d = area->Slots[k]->Data;
        // need caps what a slot can regain in one turn: with 40 of 100 HP it is 60 / 5 + 1 = 13.
        // The + 1 lets a slot that lacks less than 5 HP recover as well.
        need[k] = platform::Trunc(static_cast<long double>(d.MaxHP - d.HP) / 5 + 1);
        any = any || need[k] > 0;
    }
    if (!any) return;
    int p = 0;
    for (TButai* u : area->Slots[0]->Butais.Items()) {
        if (u->Camp != owner || !u->IsInfantry() ||
            (u->Rec.State != order_state::kStandby && u->Rec.State != order_state::kCarried))
            continue;
        // The pointer runs on from where the last repair left it, past the last slot round to
        // the first, until it finds a damaged slot; none left, the unit has nothing to repair.
        int step = 0;
        while (step < SlotCount && !damaged(p)) {
            ++step;
            if (++p >= SlotCount) p = 0;
        }
        if (step == SlotCount) continue;
        TInstRec& d = area->Slots[p]->Data;
        // Half the unit's Count is its repair power. With one damaged slot, a need of 13 and two
        // units of 20, the first adds 10 and the second 3; a further unit adds nothing.
        const int32_t h = u->Rec.Count / 2;
        d.HP += std::min(h, need[p]);
        need[p] = std::max(need[p] - h, 0);
        if (d.HP > 0) d.Captured = 0;
        d.HP = std::min(d.HP, d.MaxHP);
        // Moving on after a repair spreads the units over the damaged slots.
        if (++p >= SlotCount) p = 0;
    }
}

void TSLGMode::AreaHandOver(TCamp* camp, TArea* area) {
    if (!camp || !area) return;
    TCamp* old = area->Owner;
    // Handing an area to its own owner changes nothing.
    if (old == camp) return;
    TSLGWorld& w = World();
    WorldTables& t = w.Tables();
    for (TInst* inst : area->Slots) {
        if (!inst || inst->IsNone()) continue;
        const std::vector<TButai*> units = inst->Butais.Items();
        for (auto it = units.rbegin(); it != units.rend(); ++it) {
            TButai* u = *it;
            DebugLog("エリア引渡しにより所属変更"_sj);
            inst->Data.OwnerName = camp->Row->Name;
            u->Rec.EnforcedArea = -1;
            // Units of the old owner are the ones affected below: a refit or a flight ends in
            // standby, and a unit still in production is deleted. The loop leaves u->Camp itself
            // alone.
            if (u->Camp != old || !old) continue;
            if (u->Rec.State == order_state::kRefit || u->Rec.State == order_state::kAirborne)
                u->Rec.State = order_state::kStandby;
            else if (u->Rec.State == order_state::kInProduction)
                u->Delete();
        }
        // Building goes on if the new owner is allied with the old one.
        if (!camp->IsAllied(old)) inst->Data.Countdown = 0;
    }
    for (int32_t i = 0; i < t.ArmsCount; ++i) {
        TArmsRec& arms = t.ArmsRows[static_cast<std::size_t>(i)];
        // Unlike building, development in the area stops even when an ally takes over.
        if (arms.DevState == 2 && arms.DevArea == area->Index) arms.DevState = 0;
    }
    area->SetOwnerCamp(camp);
    area->Row->DefenceBonus = 0;
}
