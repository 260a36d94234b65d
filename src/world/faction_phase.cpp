// The faction phase: the orders of all factions become the attack order of CombatQueue.
#include "engine/debug_log.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "platform/quicksort.h"
#include "platform/random.h"
#include "world/domain_tables.h"
#include "world/order_states.h"
#include "world/sort_orders.h"
#include "world/strategy_mode.h"
#include "world/weapon_kinds.h"

#include <algorithm>

using platform::operator""_sj;

namespace {
constexpr int32_t kAirClass = 2;

// Missiles first, then air units and boats, ships, and land units last.
int32_t AttackOrder(int32_t domain) {
    switch (domain) {
    case DomainMissile:
        return 0;
    case DomainAir:
    case DomainBoat:
        return 1;
    case DomainSea:
        return 2;
    default:
        return 3;
    }
}

std::string ShortName(const TButai* u) {
    return u->Arms ? u->Arms->ShortName.Str() : std::string();
}

bool IsAirClass(const TButai* u) {
    return AttackClass(u->Domain()) == kAirClass;
}

// The lowest slot worth attacking, 0 when none is (and always 0 at sea).
int32_t AttackSlot(const TArea* area) {
    // A destroyed or vacant slot is passed over, so the result can be 0 either for slot 0 itself
    // or for an area with nothing left to attack.
    if (area->IsSea()) return 0;
    for (int32_t k = 0; k < SlotCount; ++k) {
        const TInst* inst = area->Slots[k];
        if (inst && !inst->IsNone() && !inst->IsVacant() && inst->Data.HP != 0) return k;
    }
    return 0;
}
} // namespace

std::string MissionTags(const TButai& u, const TArea& target) {
    std::string tags;
    const TInst* aimed = u.Rec.TargetSlot >= 0 && u.Rec.TargetSlot < SlotCount
                             ? target.Slots[u.Rec.TargetSlot]
                             : nullptr;
    // Slot 0 counts as enemy ground even when it is destroyed, while another slot has to exist and
    // have HP left.
    if (u.Camp && u.Camp->IsHostile(target.Owner) &&
        (u.Rec.TargetSlot == 0 || (aimed && aimed->Data.HP != 0)))
        tags += "@敵地 "_sj;
    if (target.HasHostileButai(u.Camp)) tags += "@敵性部隊 "_sj;
    if (target.Owner && target.Owner->Index <= 2 && !target.IsSea()) tags += "@無所属 "_sj;
    // A carrier plane that goes where its carrier goes is counted with the carrier.
    const bool withCarrier = u.Arms && u.Arms->Kind == KindCarrierAircraft && u.Carrier &&
                             u.Carrier->Rec.Target == u.Rec.Target;
    if (target.IsSea() && !withCarrier) tags += "@海 "_sj;
    // An air unit whose target is its own area is told apart by its route: with -1 as the second
    // step it stays and patrols, otherwise the route leads elsewhere first and counts as bombing.
    if (IsAirClass(&u) && u.Area == &target)
        tags += u.Rec.Route[1] == -1 ? "@自陣哨戒 "_sj : "@爆撃 "_sj;
    return tags;
}

// -1 ends a route and what follows it is ignored, so 30, -1, 5 and 30, -1, 9 are the same route.
// Without the early return, leftovers behind the end mark would split a bombing group.
bool SameRoute(const TButai* a, const TButai* b) {
    for (int i = 0; i < RouteLength; ++i) {
        if (a->Rec.Route[i] != b->Rec.Route[i]) return false;
        if (a->Rec.Route[i] == -1) return true;
    }
    return true;
}

// Cleans up the orders first, because the later passes read the targets the earlier ones leave
// behind. Then it fills CombatQueue, drops the units that meet no opponent and sorts the rest. It
// starts the first battle through CombatStep, or passes on to the move phase when the queue is
// empty.
void TSLGMode::FactionPhase2() {
    platform::Log("FactionPhase2");
    TSLGWorld& w = World();
    const WorldTables& t = w.Tables();
    CombatQueue.Clear();
    // -1 means no captor; MovePhase hands over an area without control only if this has since
    // become 1 or more.
    for (TArea* area : w.Areas)
        if (area) area->CaptorCamp = -1;
    for (TButai* u : w.ButaiList.Items())
        u->Marked = u->CombatPending = 0;

    // Orders on the unit's own area: only an air unit with somewhere to fly keeps one.
    for (TButai* u : w.ButaiList.Items()) {
        if (!u->Area || u->Rec.Target != u->Area->Index) continue;
        if (IsAirClass(u) && u->Rec.Route[1] != -1) continue;
        // A unit on standby without a target is picked up by the next loop, which may give it an
        // attack or patrol order on the same area.
        u->ClearOrders();
        u->Rec.State = order_state::kStandby;
    }

    // Idle units attack a foreign area they stand in; idle computer aircraft and boats patrol.
    for (TButai* u : w.ButaiList.Items()) {
        if (!u->Area || !u->Camp || u->Rec.Target != -1 || u->Rec.Count == 0) continue;
        if (u->Rec.State != order_state::kStandby && u->Rec.State != order_state::kAirborne)
            continue;
        TArea* here = u->Area;
        if (!u->Camp->IsAllied(here->Owner)) {
            u->Rec.Target = here->Index;
            u->Rec.Route[0] = here->Index;
            u->Rec.TargetSlot = AttackSlot(here);
        } else if ((u->Domain() == DomainAir || u->Domain() == DomainBoat) &&
                   u->Camp != PlayerCamp) {
            u->Rec.Target = here->Index;
            u->Rec.Route[0] = here->Index;
            u->Rec.TargetSlot = 0;
            DebugLog("エリア哨戒 "_sj + ShortName(u) + " " + here->Row->Name.Str());
        }
    }

    // Each land area keeps at least three computer fighters at home.
    for (int32_t a = 28; a < t.AreaCount; ++a) {
        TArea* area = w.AreaAt(a);
        if (!area) continue;
        int32_t idle = 0;
        std::vector<TButai*> ordered;
        for (TButai* u : area->MainUnits()) {
            if (u->Camp == PlayerCamp || !IsAirClass(u) || !u->IsFighter()) continue;
            if (u->Rec.Target == -1)
                ++idle;
            else
                ordered.push_back(u);
        }
        if (idle >= 3) continue;
        // The recall takes up to three fighters from the front of the list: with two idle and four
        // ordered, three lose their orders and five are at home.
        for (std::size_t i = 0; i < ordered.size() && i < 3; ++i) {
            ordered[i]->ClearOrders();
            DebugLog("爆撃中止(1)"_sj);
        }
    }

    // Computer bombing groups fly in sixes unless the air defence on their route is weak.
    const std::vector<TButai*> units = w.ButaiList.Items();
    for (std::size_t i = 0; i < units.size(); ++i) {
        TButai* lead = units[i];
        // StrikeFlag marks an aircraft whose group is still undecided. Members that go have it
        // cleared below and recalled ones lose their target, so a group is not judged a second
        // time under another lead.
        if (lead->Camp == PlayerCamp || !IsAirClass(lead) || !lead->StrikeFlag ||
            lead->Rec.Target == -1)
            continue;
        std::vector<TButai*> group = {lead};
        DebugLog("サンプル："_sj + ShortName(lead));
        for (std::size_t j = i + 1; j < units.size(); ++j) {
            if (units[j]->Camp != lead->Camp || !SameRoute(lead, units[j])) continue;
            group.push_back(units[j]);
            DebugLog("　　同行："_sj + ShortName(units[j]));
        }
        const auto n = static_cast<int32_t>(group.size());
        const int32_t defence = services_->RouteAirDefence(*lead);
        int32_t recalled = 0;
        // The remainder over full sixes is recalled: of 8 aircraft 2 stay home, of 12 none, and a
        // group of 4 is called off entirely because 4 % 6 is 4. The sort decides who is recalled,
        // since the loop below takes them from the front.
        if (n % 6 != 0 && defence > 20) {
            platform::ListQuickSort(group, CompareButaiPower);
            recalled = n % 6;
        }
        for (int32_t k = 0; k < n; ++k) {
            if (k < recalled) {
                group[static_cast<std::size_t>(k)]->ClearOrders();
                DebugLog("爆撃中止(2)"_sj);
            } else {
                group[static_cast<std::size_t>(k)]->StrikeFlag = 0;
                DebugLog("爆撃実行"_sj);
            }
        }
    }

    // One draw serves the whole pass, so units with the same target area and slot get the same
    // spread in their keys.
    const int32_t r = platform::Random(256);
    for (TButai* u : w.ButaiList.Items()) {
        TArea* target = w.AreaAt(u->Rec.Target);
        if (!target || !u->Area) continue;
        u->FindFarthestRoutePoint();
        if (u->Domain() == DomainLand &&
            (target->IsSea() || (target->IsIsland() && target != u->Area)))
            u->EmbarkOnTransport(true);
        // Target 40, slot 2 and r = 100 give 8000 % 256 = 64; an aircraft adds 65536 for a key of
        // 65600. A negative slot is raised to 0 so that the key cannot slip into the rank before.
        const int64_t spread = (int64_t{u->Rec.Target} * std::max(u->Rec.TargetSlot, 0) * r) % 256;
        u->Rec.CombatKey = static_cast<int32_t>(spread) + AttackOrder(u->Domain()) * 65536;
        const TArea* farthest = w.AreaAt(u->FarthestArea);
        // Units whose farthest route point is not hostile ground come later within their rank. The
        // spread stays below 256, so 1000 puts them behind the others without reaching the next
        // rank, 65536 further on.
        if (farthest && w.GetRelation(farthest->Owner, u->Camp) != 0) u->Rec.CombatKey += 1000;
        u->Marked = 1;
        u->CombatPending = 1;
        if (u->Arms && u->Arms->Kind == KindCarrier)
            for (TButai* cargo : u->Carried)
                if (cargo) cargo->CombatPending = 1;
        CombatQueue.Add(u);
        DebugLog((u->Camp ? u->Camp->Row->Name.Str() : std::string()) + " " + ShortName(u) + " " +
                 (farthest ? farthest->Row->Name.Str() : std::string("-1")) + " " +
                 MissionTags(*u, *target));
    }

    // Only units that meet someone they are not allied with fight; the others just move.
    std::vector<uint8_t> contested(MaxAreas, 0);
    auto contestedBy = [&](const TButai* u, int32_t a) {
        const TArea* area = w.AreaAt(a);
        if (area && u->Camp && !u->Camp->IsAllied(area->Owner))
            contested[static_cast<std::size_t>(a)] = 1;
    };
    auto touchesContested = [&](const TButai* u) {
        auto marked = [&](int32_t a) {
            return a >= 0 && a < MaxAreas && contested[static_cast<std::size_t>(a)];
        };
        if (marked(u->Rec.Target)) return true;
        for (const int32_t step : u->Rec.Route) {
            if (step == -1) break;
            if (marked(step)) return true;
        }
        return false;
    };
    // Every queued unit marks its areas before the first one is dropped, because a unit on its own
    // ground has to stay if somebody else's order makes that ground contested.
    for (const TButai* u : CombatQueue.Items()) {
        contestedBy(u, u->Rec.Target);
        for (const int32_t step : u->Rec.Route) {
            if (step == -1) break;
            contestedBy(u, step);
        }
    }
    auto& queue = CombatQueue.Items();
    // Walking backwards keeps the indexes still to be visited valid after an erase. Dropped units
    // keep their orders, and MovePhase carries them out.
    for (auto i = static_cast<std::ptrdiff_t>(queue.size()) - 1; i >= 0; --i) {
        TButai* u = queue[static_cast<std::size_t>(i)];
        if (touchesContested(u)) continue;
        DebugLog(ShortName(u) + "@" + w.AreaAt(u->Rec.Target)->Row->Name.Str() + " 抗争なし"_sj);
        queue.erase(queue.begin() + i);
    }

    ChildMode = child_mode::kSetUp;
    if (CombatQueue.Count() > 0) {
        platform::ListQuickSort(queue, CompareCombatKey);
        PlayBGM(3);
        CombatStep();
        return;
    }
    Phase = phase::kMove;
    Post(WM_SLGCOMMAND);
}
