// One move step of a unit along its route, with the port and landing rules, and the player's
// move test.
#include "engine/debug_log.h"
#include "engine/records.h"
#include "platform/cp932.h"
#include "world/domain_tables.h"
#include "world/slg_world.h"

using platform::operator""_sj;

namespace {
// The sea slot is recognised by the installation's name alone; null is not sea.
bool IsSeaSlot(const TInst* inst) {
    return inst && inst->Data.Name == "海"_sj;
}
} // namespace

// Brings the cargo to where the carrier now stands, so it must run after the carrier's own
// placement. `line` is only the log prefix.
void TButai::MoveCargoHere(const std::string& line) {
    for (TButai* cargo : Carried) {
        if (!cargo || cargo->IsFreed()) continue;
        DebugLog(line + (cargo->Arms ? cargo->Arms->ShortName.Str() : std::string()));
        if (Inst)
            cargo->SetInst(Inst);
        else
            cargo->SetArea(Area);
    }
}

void TButai::Land() {
    WorldTables& t = Mode->Tables();
    // Only a unit that embarked turns back; a ship built as a transport stays one.
    const bool embarked =
        Rec.ArmsIndex >= 0 && Rec.ArmsIndex < t.ArmsCount &&
        t.ArmsRows[static_cast<std::size_t>(Rec.ArmsIndex)].Kind != KindTransportShip;
    if (!IsTransportShip() || !embarked) return;
    // Without a valid OwnArms the type in ArmsIndex is used, which the test above has already
    // proved in range.
    const int32_t own = Rec.OwnArms >= 0 && Rec.OwnArms < t.ArmsCount ? Rec.OwnArms : Rec.ArmsIndex;
    Arms = &t.ArmsRows[static_cast<std::size_t>(own)];
    // Losses taken at sea carry over: SavedCount 8 comes back as 8 with the ship at 1 of 1, and as
    // 0 with it at 0 of 1. FullCount must still be the ship's here, so it is replaced only
    // afterwards.
    if (Rec.FullCount > 0)
        Rec.Count =
            static_cast<int32_t>(static_cast<int64_t>(Rec.SavedCount) * Rec.Count / Rec.FullCount);
    else
        Rec.Count = Rec.SavedCount;
    Rec.FullCount = Arms->FullCount;
}

// Relies on MoveTo having checked the target. The orders end here whether or not the unit could
// land, and its cargo is placed again in either case.
void TButai::MoveAirOrBoat() {
    TArea* target = Mode->AreaAt(Rec.Target);
    if (!IsCarried()) {
        DebugLog("空軍移動"_sj);
        const int32_t s = Rec.TargetSlot;
        // A slot of -1 gives no installation, and the unit then stays where it is.
        TInst* inst = s >= 0 && s < SlotCount ? target->Slots[s] : nullptr;
        // A port shown in a sea area belongs to the coast: its owner decides.
        const TCamp* owner = inst && inst->Area ? inst->Area->Owner : target->Owner;
        if (inst && (Mode->GetRelation(owner, Camp) & 1) && target->HasRoomFor(this)) {
            SetInst(inst);
            DebugLog("空軍完了"_sj);
        }
        MoveCargoHere("搭載兵移動 "_sj);
    }
    ClearOrders();
}

// Moves a land, sea or missile unit into the target area: entry is tested first, then the slot is
// chosen, then type and cargo follow the new place. Every refusal clears the orders, while a
// completed move leaves Target and TargetSlot set.
void TButai::MoveSurface() {
    TArea* target = Mode->AreaAt(Rec.Target);
    const int32_t s = Rec.TargetSlot;
    TInst* slotInst = s >= 0 && s < SlotCount ? target->Slots[s] : nullptr;
    // Cargo goes where its carrier takes it; moving alone would leave it listed aboard a
    // carrier standing elsewhere.
    if (target->HasNonAggressionParty(Camp) || IsCarried()) {
        ClearOrders();
        return;
    }
    const bool sea = Domain() == DomainSea;
    const bool transport = IsTransportShip();
    if (sea && !IsSeaSlot(slotInst)) {
        const TInst* port = target->FindPortInst();
        // A port with 0 HP counts as destroyed; an area without a port does not.
        const bool portDestroyed = port && port->Data.HP == 0;
        if (target->HasRoomFor(this)) {
            // The first two tests spare transports. The third therefore matters only for a
            // transport at a destroyed port, and refuses it when the owner's Index is above 2.
            const char* refusal = nullptr;
            if (portDestroyed && !transport)
                refusal = "港破壊⇒入港できない";
            else if (Mode->GetRelation(Camp, target->Owner) != 1 && !transport)
                refusal = "輸送船でなく、同盟国でない  ⇒上陸できない";
            else if (portDestroyed && target->Owner && target->Owner->Index > 2)
                refusal = "港が破壊";
            if (refusal) {
                DebugLog(platform::Utf8ToSjis(refusal));
                ClearOrders();
                return;
            }
        } else if (!(transport && Area && target->IsSeaRoute(Area))) {
            // Reached when there is no room, unless a transport has a sea route from its present
            // area; that one goes on and ends up in slot 0.
            DebugLog("港一杯で⇒入港できない"_sj);
            ClearOrders();
            return;
        }
    }
    const bool allied = (Mode->GetRelation(Camp, target->Owner) & 1) != 0;
    // The ordered slot is used only in an allied area with room; otherwise the unit goes to slot
    // 0. A transport ordered to slot 3 of a hostile area thus arrives in slot 0.
    TInst* place = !allied || !target->HasRoomFor(this) || !slotInst ? target->Slots[0] : slotInst;
    if (!place) {
        DebugLog("Err:MoveTo no slot " + target->Row->Name.Str());
        ClearOrders();
        return;
    }
    SetInst(place);
    // SetInst has already changed Inst, so this and the next test look at the new place. Only one
    // of them can apply, as one needs a sea slot and the other forbids it.
    if (Domain() == DomainLand && IsSeaSlot(Inst)) EmbarkOnTransport(true);
    if (IsTransportShip() && !IsSeaSlot(Inst)) {
        Land();
        // Cargo in slot 0 may have embarked as well and then has to turn back too.
        if (Carried[0] && Carried[0]->IsTransportShip()) Carried[0]->Land();
    }
    MoveCargoHere("搭載機移動 "_sj);
}

// Uses up one route step per call. With Route {4, 7, -1} the first call drops 4 and sets
// CombatPending; the next finds Route[1] at -1, drops 7 and makes the move to Rec.Target.
void TButai::MoveTo() {
    if (!Mode || !Arms) return;
    if (!Area || Area->Index != Rec.Target) Rec.EnforcedArea = -1;
    if (Rec.Target == Rec.AIGoal) Rec.AIGoal = -1;
    if (Rec.Route[1] != -1) {
        RouteDelete(0);
        CombatPending = 1;
        return;
    }
    RouteDelete(0);
    if (Rec.Target == -1) return;
    // The move methods use the target and the slot unchecked, so both are tested here. Slot -1
    // passes and means that no slot was chosen.
    TArea* target = Mode->AreaAt(Rec.Target);
    if (!target || Rec.Target >= Mode->Tables().AreaCount || Rec.TargetSlot < -1 ||
        Rec.TargetSlot >= SlotCount) {
        DebugLog("Err:MoveTo target " + std::to_string(Rec.Target));
        ClearOrders();
        return;
    }
    if (target->Slots[0] && target->Slots[0]->Butais.Count() > 999) {
        ClearOrders();
        return;
    }
    switch (Domain()) {
    case DomainAir:
    case DomainBoat:
        MoveAirOrBoat();
        break;
    case DomainLand:
    case DomainSea:
    case DomainMissile:
        MoveSurface();
        break;
    default:
        break;
    }
}

// Tests a move from a to b under the rules whose bits are set in mask. Later rules may overturn
// earlier ones in both directions, so their order is part of the result.
bool TSLGWorld::CanMoveTo(int32_t a, int32_t b, int32_t useLink, int32_t points, int32_t mask,
                          int32_t origin) {
    if (points < 0) return false;
    TArea* from = AreaAt(a);
    TArea* to = AreaAt(b);
    TArea* start = AreaAt(origin);
    if (!from || !to || !start) return false;
    const auto& dist = Tables().AreaDist;
    int32_t d = dist[a][b];
    // For neighbouring areas the link's own value can replace the distance 1, and all tests below
    // then use that value.
    if (d == 1 && useLink != 0) d = from->LinkValue(b);
    bool answer = true;
    if (mask & 1) {
        if (d >= 2) answer = false;
        if (to->IsSea() && !from->IsSeaRoute(to)) answer = false;
    }
    if (mask & 2) {
        if (!from->IsSeaRoute(to)) answer = false;
        if (d >= 2) answer = false;
        // Staying in the same area overrides both refusals above.
        if (d == 0) answer = true;
    }
    // With a base at b, only the way there has to fit into points. Without one, the way back to
    // origin is added: points 5, d 3 and back 3 fail, since 5 - 3 is less than 3.
    const auto needsWayBack = [&](bool noBase) {
        if (noBase) {
            int32_t back = dist[origin][b];
            if (back == 1 && MoveOrderLink != 0) back = start->LinkValue(b);
            if (static_cast<int64_t>(points) - back < d) answer = false;
        } else if (d > points) {
            answer = false;
        }
    };
    if (mask & 4) needsWayBack(to->FindAirBaseSlot(PlayerCamp) == -1);
    if (mask & 8) {
        if (points < d) answer = false;
        if (GetRelation(to->Owner, PlayerCamp) & 1) answer = false;
        // A distance below 2 lifts the points and alliance refusals, but the land test after it
        // still applies.
        if (d < 2) answer = true;
        if (!to->IsLand()) answer = false;
    }
    if (mask & 16) needsWayBack(to->FindPortSlot(PlayerCamp) == -1);
    // For exactly bits 1 and 4, a neighbouring area with hostile units or a hostile owner is
    // allowed even if a rule above refused it.
    if (mask == 5 && d == 1) {
        if (to->HasHostileButai(PlayerCamp))
            answer = true;
        else if (GetRelation(to->Owner, PlayerCamp) == 0)
            answer = true;
    }
    // A cold wave at either end blocks the move, except for a mask of exactly 4 or 8.
    if (GameState.ColdWave >= 1 && mask != 4 && mask != 8 &&
        (from->Row->ColdWave > 0 || to->Row->ColdWave > 0))
        answer = false;
    // Comes last so that no exception above can open an area held to non-aggression.
    if (to->HasNonAggressionParty(PlayerCamp)) answer = false;
    return answer;
}
