// A unit's route and the move order that plans it.
#include "engine/debug_log.h"
#include "engine/records.h"
#include "platform/cp932.h"
#include "world/domain_tables.h"
#include "world/order_states.h"
#include "world/slg_world.h"

using platform::operator""_sj;

// Rec.State is left alone; a caller that wants another state must set it itself.
void TButai::ClearOrders() {
    Rec.Target = -1;
    Rec.TargetSlot = -1;
    std::fill(std::begin(Rec.Route), std::end(Rec.Route), -1);
}

// Unlike ClearOrders, this keeps the planned route.
void TButai::ResetTarget() {
    Rec.Target = -1;
    Rec.TargetSlot = -1;
}

int32_t TButai::RouteFirst() const {
    return Rec.Route[0];
}

// Counts the steps before the first -1. The method hides the constant of the same name, hence
// ::RouteLength for the size of the array.
int32_t TButai::RouteLength() const {
    int32_t n = 0;
    while (n < ::RouteLength && Rec.Route[n] != -1)
        ++n;
    return n;
}

// The point from which a further leg starts: the last step, or the unit's own area when the route
// is empty, or -1 without either.
int32_t TButai::RouteLast() const {
    const int32_t n = RouteLength();
    if (n > 0) return Rec.Route[n - 1];
    return Area ? Area->Index : -1;
}

// Closes the gap so that no -1 stands between steps: deleting index 1 of {3, 5, 7, -1} gives {3,
// 7, -1}.
void TButai::RouteDelete(int32_t i) {
    if (i < 0 || i >= ::RouteLength) return;
    for (int32_t j = i; j < ::RouteLength - 1; ++j) {
        Rec.Route[j] = Rec.Route[j + 1];
        if (Rec.Route[j] == -1) break;
    }
    // A full route has no -1 to copy down, so its last step would otherwise stay in twice.
    Rec.Route[::RouteLength - 1] = -1;
}

// Extends the route from its present end instead of replacing it; callers that want a fresh one
// run ClearOrders first. Steps beyond the array's capacity are dropped.
void TButai::AppendRoute(int32_t area) {
    if (!Mode) return;
    TArea* dest = Mode->AreaAt(area);
    const int32_t start = RouteLast();
    int32_t n = RouteLength();
    if (!dest || !Mode->AreaAt(start) || n >= ::RouteLength) return;
    // No path is needed, but the area is still entered as one step, so the route is not empty.
    if (start == area) {
        Rec.Route[n] = area;
        return;
    }
    const int32_t hostile = (Mode->GetRelation(dest->Owner, Camp) & 1) ? 0 : 1;
    TSLGWorld::TPathBuffer path;
    path.fill(-1);
    if (Domain() == DomainSea)
        Mode->FindSeaPath(hostile, start, path, area);
    else
        Mode->FindLandPath(hostile, start, path, area);
    for (const int32_t step : path) {
        if (step == -1 || n >= ::RouteLength) break;
        Rec.Route[n++] = step;
    }
}

// Flags 3 ask for the way there and, where there is no base, the way back.
void TButai::OrderMove(int32_t area, int32_t slot) {
    MoveReserve(static_cast<uint8_t>(area), static_cast<uint8_t>(slot), 3);
}

// Plans the route and sets target and state; MoveTo carries it out later. Area and slot arrive as
// bytes, so a -1 passed to OrderMove becomes 255 here.
void TButai::MoveReserve(uint8_t areaByte, uint8_t slotByte, int32_t flags) {
    const int32_t a = areaByte;
    const int32_t s = slotByte;
    if (Rec.State == order_state::kInProduction) {
        ClearOrders();
        return;
    }
    TArea* target = Mode ? Mode->AreaAt(a) : nullptr;
    if (!target || a >= Mode->Tables().AreaCount || s >= SlotCount || !Arms) {
        DebugLog("MvRsrv Err " + std::to_string(a) + ":" + std::to_string(s));
        return;
    }
    const int32_t domain = Domain();
    const bool surface = domain == DomainLand || domain == DomainSea;
    // Only land and sea units are held by a cold wave, at their own area or at the target.
    if (GameState.ColdWave > 0 && surface &&
        (target->Row->ColdWave > 0 || (Area && Area->Row->ColdWave > 0))) {
        ResetTarget();
        DebugLog("MvRsrv 寒波により移動不可"_sj);
        return;
    }
    if (target->HasNonAggressionParty(Camp)) {
        ResetTarget();
        DebugLog("MvRsrv 不戦国により移動不可"_sj);
        return;
    }
    const auto order = [&] {
        Rec.Target = a;
        Rec.TargetSlot = s;
        Rec.State = order_state::kOrdered;
    };
    // For a flight from area 2 to 5 without a base and flags 3, the route runs to 5 and on to 2,
    // and Target ends as 2 with slot 0. The old route is not cleared, so a call with flag 2 alone
    // adds the return to what is there.
    const auto orderWithReturn = [&](bool noBase) {
        if (flags & 1) {
            AppendRoute(a);
            order();
        }
        if ((flags & 2) && noBase && Area) {
            AppendRoute(Area->Index);
            Rec.Target = Area->Index;
            Rec.TargetSlot = 0;
        }
    };
    switch (domain) {
    case DomainSea:
        // Without a sea route, earlier orders stay as they were.
        if (Area && Area->IsSeaRoute(target)) {
            ClearOrders();
            AppendRoute(a);
            order();
        }
        break;
    case DomainAir:
        orderWithReturn(IsCarried() || target->FindAirBaseSlot(Camp) == -1);
        break;
    case DomainMissile:
        // A missile goes straight to its target, so no path is searched.
        Rec.Route[0] = a;
        order();
        break;
    case DomainBoat:
        orderWithReturn(target->FindPortSlot(Camp) == -1);
        break;
    default:
        // Carried units get no route of their own here; their carrier's order gives them one in
        // the loop below.
        if (IsCarried()) break;
        ClearOrders();
        AppendRoute(a);
        order();
        for (TButai* cargo : Carried) {
            if (!cargo) continue;
            cargo->ClearOrders();
            cargo->AppendRoute(a);
            cargo->Rec.Target = a;
            cargo->Rec.TargetSlot = s;
        }
        break;
    }
    DebugLog("MvRsrv " + Rec.CampName.Str() + Arms->ShortName.Str() + ":" + Rec.AreaName.Str() +
             ">" + target->Row->Name.Str() + ":" + std::to_string(s));
    // Comes after the switch because order() may have set kOrdered, which must not stay on a
    // carried unit.
    if (IsCarried()) Rec.State = order_state::kOrderedCarried;
}

// Picks the route step farthest from the present area. Among equal distances the earlier step
// wins, and FarthestArea stays -1 if no step is more than 0 away.
void TButai::FindFarthestRoutePoint() {
    FarthestArea = -1;
    if (!Mode || !Area) return;
    const auto& dist = Mode->Tables().AreaDist;
    int32_t best = 0;
    for (const int32_t step : Rec.Route) {
        if (step == -1) break;
        if (step < 0 || step >= MaxAreas) continue;
        const int32_t d = dist[Area->Index][step];
        if (d > best) {
            best = d;
            FarthestArea = step;
        }
    }
}
