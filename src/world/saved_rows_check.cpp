/*
 * Compares saved rows with the live world, table by table, and stops at the first one that does
 * not fit. CheckSavedRows makes sure the spans are long enough, then runs one Checker over areas,
 * factions, weapon types, installations and units in that order. Each pass notes the current row
 * in where_ before testing its fields. A failed test throws Refused, which CheckSavedRows catches
 * and turns into the returned text. The world is only read, so a refused file leaves it as it was.
 */
#include "world/saved_rows_check.h"

#include "platform/cp932.h"
#include "world/slg_world.h"
#include "world/value_bounds.h"
#include "world/weapon_kinds.h"

#include <string_view>

using platform::operator""_sj;

namespace {

namespace B = value_bounds;

// Domains are numbered 0 to 4.
constexpr int32_t kDomains = 5;
// The highest order state (order_states.h).
constexpr int32_t kLastOrderState = 7;

// Thrown by Checker::Refuse and caught in CheckSavedRows, so a failed test deep inside a row ends
// the whole check at once.
struct Refused {
    std::string why;
};

class Checker {
  public:
    // Keeps references only, so the world must outlive the checker.
    explicit Checker(const TSLGWorld& world) : w_(world), t_(world.Tables()) {}

    // Loops to the world's own count and ignores rows beyond it. The span is indexed without a
    // test, so its size must have been checked before.
    void Areas(std::span<const TAreaRec> rows) {
        for (int32_t i = 0; i < t_.AreaCount; ++i) {
            const TAreaRec& a = rows[static_cast<std::size_t>(i)];
            where_ = "area " + std::to_string(i);
            // The length is tested before the name is read, so that no comparison or lookup works
            // from a length past the field. The other passes keep the same order.
            Fits(a.Name);
            if (!(a.Name == t_.AreaRows[static_cast<std::size_t>(i)].Name.View()))
                Refuse("is another world's");
            Fits(a.OwnerName);
            Camp(a.OwnerName, "owner");
            for (const auto& spec : a.SlotSpec) {
                Fits(spec);
                // Only the part before the first colon is looked up: "X:2" is tested as "X", and a
                // text without a colon as a whole.
                const std::string_view s = spec.View();
                if (t_.InstTypeIndexByName(s.substr(0, s.find(':'))) < 0)
                    Refuse("slot names no installation type");
            }
            In(a.SeaLink, 0, MaxConnections, "neighbour count");
            In(a.IslandLinks, 0, MaxConnections, "island link count");
            // One lower than the neighbour count, because the path search includes this bound: it
            // reads entries 0 to SeaNeighbours, so 11 already reaches the twelfth.
            In(a.SeaNeighbours, 0, MaxConnections - 1, "sea neighbour count");
            for (int k = 0; k < MaxConnections; ++k) {
                // -1 is allowed as the end of the neighbour list, and as a link value it marks a
                // link closed to the route search.
                In(a.ConnIndex[k], -1, t_.AreaCount - 1, "neighbour");
                In(a.LinkValue[k], -1, B::kLinkValue, "link value");
                Fits(a.ConnName[k]);
                Fits(a.LandConn[k]);
            }
            // Places on the map, where the screen centres, fills and draws.
            for (const TPoint32& p : {a.Anchor, a.MiniAnchor, a.PortMark}) {
                In(p.X, -B::kAmount, B::kAmount, "map position");
                In(p.Y, -B::kAmount, B::kAmount, "map position");
            }
            for (const TAreaArrow& arrow : a.Arrow) {
                In(arrow.X, -B::kAmount, B::kAmount, "arrow position");
                In(arrow.Y, -B::kAmount, B::kAmount, "arrow position");
            }
            // The doublings and the cold-wave mark take any value: the production rounds end
            // once the area is full, and the mark is only compared with 0.
            In(a.DefenceBonus, B::kCombatValue, "defence bonus");
        }
    }

    void Camps(std::span<const TCampRec> rows) {
        for (int32_t i = 0; i < t_.CampCount; ++i) {
            const TCampRec& c = rows[static_cast<std::size_t>(i)];
            where_ = "faction " + std::to_string(i);
            Fits(c.Name);
            if (!(c.Name == t_.CampRows[static_cast<std::size_t>(i)].Name.View()))
                Refuse("is another world's");
            // Funds, industry and development points take any value the script sets: every
            // change to them wraps or saturates.
            for (int32_t v :
                 {c.ThreatReserve, c.InvadeMargin, c.FundsWeight, c.IndusWeight, c.DevelWeight})
                In(v, 0, B::kWeight, "weight");
            // A product or capital that names nothing is passed over where it is looked up.
            for (const auto& p : c.Products)
                Fits(p);
            Fits(c.Capital);
            // Only the entries for factions that the world has are tested; the rest of the array
            // is passed over.
            for (int32_t j = 0; j < t_.CampCount; ++j)
                In(c.Relation[j], -B::kAmount, B::kAmount, "relation");
            In(c.AlarmValue, -B::kAmount, B::kAmount, "alarm value");
            for (const TRequestSlot& r : c.RequestSlots) {
                In(r.Value, -1, KindCount - 1, "production request");
                In(r.Param, -B::kAmount, B::kAmount, "production request parameter");
            }
        }
    }

    void Arms(std::span<const TArmsRec> rows) {
        for (int32_t i = 0; i < t_.ArmsCount; ++i) {
            const TArmsRec& a = rows[static_cast<std::size_t>(i)];
            where_ = "weapon type " + std::to_string(i);
            Fits(a.Name);
            Fits(a.ShortName);
            // The row must carry its own position as its index, besides the name of the weapon
            // type that stands there.
            if (a.Index != i || !(a.Name == t_.ArmsRows[static_cast<std::size_t>(i)].Name.View()))
                Refuse("is another world's");
            In(a.Domain, 0, kDomains - 1, "domain");
            In(a.Kind, 0, KindCount - 1, "kind");
            In(a.CargoKind, -1, KindCount - 1, "cargo kind");
            // The development cost takes any value the script sets: it is compared, paid with
            // wrapping and priced in floating point.
            In(a.ProdFunds, 0, B::kAmount, "production funds");
            In(a.ProdIndus, 0, B::kAmount, "production industry");
            In(a.Range, 0, B::kLinkValue, "range");
            In(a.Defence, B::kCombatValue, "defence");
            In(a.Evasion, B::kCombatValue, "evasion");
            for (int32_t v : a.Atk)
                In(v, B::kCombatValue, "attack");
            In(a.FullCount, 1, B::kStrength, "full strength");
            In(a.ProdTurns, 0, B::kTurns, "production turns");
            In(a.DevTurns, 0, B::kTurns, "development turns");
            In(a.DevCountdown, -B::kTurns, B::kTurns, "development countdown");
            In(a.DevArea, -1, t_.AreaCount - 1, "development area");
            In(a.DevSlot, -1, SlotCount - 1, "development slot");
            In(a.CarryCapacity, 0, 4, "carry capacity");
            In(a.Speed, -B::kAmount, B::kAmount, "speed");
            In(a.Breakdown, -B::kAmount, B::kAmount, "breakdown");
            // A parent that names nothing has no predecessor where it is looked up.
            Fits(a.Parent);
            for (const auto& n : a.RefitName)
                Fits(n);
            Fits(a.OwnerCamp);
            Fits(a.Icon);
        }
    }

    void Insts(std::span<const TInstRec> rows) {
        for (int32_t i = 0; i < w_.InstList.Count(); ++i) {
            const TInstRec& d = rows[static_cast<std::size_t>(i)];
            const TInstRec& live = w_.InstList.Get(i)->Data;
            where_ = "installation " + std::to_string(i);
            // Installations are matched to the live list and not to the table rows, so row i must
            // stand in the same area and slot as entry i of InstList. The name may differ from the
            // live one, as long as it is that of a known type.
            if (d.AreaIndex != live.AreaIndex || d.SlotIndex != live.SlotIndex)
                Refuse("stands in another place");
            Fits(d.Name);
            if (t_.InstTypeIndexByName(d.Name.View()) < 0) Refuse("names no installation type");
            Fits(d.SiteName);
            Fits(d.Caption);
            Fits(d.OwnerName);
            // An installation may have no owner, but a name that is present must be a faction's.
            if (!d.OwnerName.View().empty()) Camp(d.OwnerName, "owner");
            for (const auto& n : d.UpgradeTo)
                Fits(n);
            Fits(d.UpgradeFrom);
            Fits(d.Remark);
            for (int32_t v : {d.FundsIncome, d.IndusIncome, d.DevelIncome, d.Defence})
                In(v, -B::kAmount, B::kAmount, "income or defence");
            In(d.Capacity, 0, B::kStrength, "capacity");
            In(d.FundsCost, 0, B::kCost, "funds cost");
            In(d.IndusCost, 0, B::kCost, "industry cost");
            In(d.BuildTurns, 0, B::kTurns, "build turns");
            In(d.HP, B::kCombatValue, "hit points");
            In(d.MaxHP, 0, B::kAmount, "maximum hit points");
            // With no factions at all the upper bound would be -1 and refuse even index 0, so the
            // count is raised to at least 1. The upgrade target is bounded in the same way.
            In(d.OnlyCamp, 0, std::max<int32_t>(t_.CampCount, 1) - 1, "faction index");
            In(d.UpgradeTarget, 0, std::max<int32_t>(t_.InstTypeCount, 1) - 1, "upgrade target");
            In(d.Countdown, 0, B::kTurns, "build countdown");
        }
    }

    // The number of units is free, so all the rows given are tested and none is matched to a unit
    // of the world. The message gives both the position, counted from 0, and the serial.
    void Units(std::span<const TButaiRec> rows) {
        int32_t n = 0;
        for (const TButaiRec& u : rows) {
            where_ = "unit " + std::to_string(n++) + " (serial " + std::to_string(u.Serial) + ")";
            // This must be a real weapon type, while the own type and the refit target may also be
            // -1.
            In(u.ArmsIndex, 0, t_.ArmsCount - 1, "weapon type");
            In(u.OwnArms, -1, t_.ArmsCount - 1, "own weapon type");
            In(u.RefitTarget, -1, t_.ArmsCount - 1, "refit target");
            In(u.Count, 0, B::kStrength, "count");
            In(u.FullCount, 1, B::kStrength, "full strength");
            In(u.SavedCount, 0, B::kStrength, "count before embarking");
            In(u.Bonus, -B::kAmount, B::kAmount, "bonus");
            In(u.Morale, -B::kAmount, B::kAmount, "morale");
            In(u.State, 0, kLastOrderState, "order state");
            In(u.TurnsLeft, -B::kAmount, B::kAmount, "turns left");
            In(u.Target, -1, t_.AreaCount - 1, "target area");
            In(u.TargetSlot, -1, SlotCount - 1, "target slot");
            In(u.SlotIndex, -1, SlotCount - 1, "slot");
            In(u.StrikeSlot, -1, SlotCount - 1, "strike slot");
            In(u.EnforcedArea, -1, t_.AreaCount - 1, "enforced area");
            In(u.AIGoal, -1, t_.AreaCount - 1, "goal area");
            for (int32_t step : u.Route)
                In(step, -1, t_.AreaCount - 1, "route entry");
            In(u.MovePointsUsed, -B::kPoints, B::kPoints, "move points");
            In(u.CombatKey, -B::kPoints, B::kPoints, "combat order");
            Fits(u.Name);
            Fits(u.ReservedName);
            Fits(u.CampName);
            // This one name is accepted without a lookup; any other must be a faction's.
            if (!(u.CampName == "無所属"_sj)) Camp(u.CampName, "faction");
            Fits(u.AreaName);
            // A_EXIT passes without being looked up; any other name must be found among the areas.
            if (!(u.AreaName == "A_EXIT") && t_.AreaIndexByName(u.AreaName.View()) < 0)
                Refuse("area names no area");
        }
    }

  private:
    // Never returns, so the checks after a failed one do not run and can rely on what was tested
    // before them. A message reads like "weapon type 7: carry capacity 5 outside 0..4".
    [[noreturn]] void Refuse(const std::string& what) const { throw Refused{where_ + ": " + what}; }
    void In(int32_t v, B::Bound b, const char* what) const { In(v, b.Lo, b.Hi, what); }
    // Both bounds are included, so 0 and 4 themselves pass for 0..4.
    void In(int32_t v, int32_t lo, int32_t hi, const char* what) const {
        if (v < lo || v > hi)
            Refuse(std::string(what) + " " + std::to_string(v) + " outside " + std::to_string(lo) +
                   ".." + std::to_string(hi));
    }
    // A saved record can claim a length greater than its field holds. A name of exactly N
    // characters still fits.
    template <std::size_t N> void Fits(const TShortString<N>& s) const {
        if (s.length > N) Refuse("a name is longer than its field");
    }
    // The name must have passed Fits already, since its view is taken here.
    void Camp(const TName32& name, const char* what) const {
        if (t_.CampIndexByName(name.View()) < 0) Refuse(std::string(what) + " names no faction");
    }

    const TSLGWorld& w_;
    const WorldTables& t_;
    // Set at the start of every row, before its first test, or a refusal would be reported against
    // the row before.
    std::string where_;
};

} // namespace

std::optional<std::string> CheckSavedRows(const SavedRows& rows, const TSLGWorld& world) {
    const WorldTables& t = world.Tables();
    // Tested first because the passes index the spans by the world's counts. Installations must
    // match in number exactly, the other tables may be longer, and units have no count to meet.
    if (rows.Areas.size() < static_cast<std::size_t>(t.AreaCount) ||
        rows.Camps.size() < static_cast<std::size_t>(t.CampCount) ||
        rows.Arms.size() < static_cast<std::size_t>(t.ArmsCount) ||
        rows.Insts.size() != static_cast<std::size_t>(world.InstList.Count()))
        return "fewer rows than the world has";
    Checker check(world);
    // The order decides what is reported when several rows do not fit, since only the first
    // refusal is returned.
    try {
        check.Areas(rows.Areas);
        check.Camps(rows.Camps);
        check.Arms(rows.Arms);
        check.Insts(rows.Insts);
        check.Units(rows.Units);
    } catch (const Refused& r) {
        return r.why;
    }
    return std::nullopt;
}
