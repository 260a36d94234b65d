// The start of a battle: the record of who attacked whom, the screen sides, and the order in
// which every unit acts.
#include "engine/debug_log.h"
#include "engine/general_routines.h"
#include "engine/records.h"
#include "engine/sort_by_value.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/random.h"
#include "strategy_ui/combat/combat_resolution.h"
#include "world/domain_tables.h"
#include "world/weapon_kinds.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using platform::operator""_sj;

namespace {

// A unit gets one action in each pass whose threshold its speed reaches: speed 45 passes 0, 20 and
// 40 and acts three times, speed 0 acts once.
constexpr int32_t kActionThresholds[4] = {0, 20, 40, 60};
// Halvings of the order weight by domain: 512 for domains 0 and 4, 256 for 1, 128 for 2 and 3.
constexpr int32_t kDomainOrderShift[5] = {0, 1, 2, 2, 0};

int32_t OrderWeight(int32_t domain) {
    const int32_t shift = domain >= 0 && domain <= 4 ? kDomainOrderShift[domain] : 0;
    return 512 >> shift;
}

int32_t ShotsFor(const CombatUnit& u) {
    return u.Arms->Kind == KindRocketLauncher ? 3 : 1;
}

} // namespace

int32_t CombatDraw(int32_t n) {
    // The generator is called even when n is 0 or less; only the result is replaced. Callers may
    // therefore pass a range that works out to 0, such as half of a morale of 1.
    const int32_t r = platform::Random(n);
    return n > 0 ? r : 0;
}

// Bonus is added to any valid column, even one whose Atk is 0, so whether a type can attack at all
// has to be tested on Atk itself.
int32_t CombatUnit::Strength(int32_t column) const {
    if (!Arms || column < 0 || column > 4) return 0;
    return platform::WrapAdd(Arms->Atk[column], Bonus);
}

bool CombatUnit::IsInfantry() const {
    return Arms && (Arms->Kind == KindInfantry || Arms->Kind == KindArmouredInfantry);
}

bool CombatUnit::CarriesInfantry() const {
    return Arms && Arms->Domain == DomainLand && Rider && Rider->Arms &&
           Rider->Arms->Kind == KindInfantry && Rider->Count > 0;
}

// True when the area's owner is allied with the defender. The target choosers need this before
// they aim at the installation; a missing area, owner, defender camp or Allied callback gives
// false.
bool CombatResolver::OwnerAllied() const {
    const CombatArea* area = battle_.TargetArea;
    if (!area || area->Owner < 0 || battle_.DefenderCamp < 0) return false;
    return world_.Allied && world_.Allied(area->Owner, battle_.DefenderCamp);
}

void CombatResolver::PrepareActions() {
    const CombatArea* area = battle_.TargetArea;
    if (area && area->Owner >= 0 && area->Owner < GameProgressRecord::kCampSlots) {
        // Camp 3 sets bit 0, camp 5 sets bit 2. The mask keeps the shift within 0 to 31 for camps
        // below 3 too.
        const uint32_t bit = 1u << ((static_cast<uint32_t>(battle_.AttackerCamp) - 3u) & 31u);
        int32_t& attacked = GameProgress.AttackedBy(area->Owner);
        attacked = static_cast<int32_t>(static_cast<uint32_t>(attacked) | bit);
    }

    if (!quick_) {
        // When the computer attacks, the player's units are row 1. Player panels are numbered 0 to
        // 5 and enemy panels 7 to 12.
        const int player = battle_.ComAttacker == 1 ? 1 : 0;
        for (int i = 0; i < 6; ++i) {
            PlayerSide[i] = battle_.Front[player][i];
            EnemySide[i] = battle_.Front[1 - player][i];
            if (PlayerSide[i]) PlayerSide[i]->PanelIndex = i;
            if (EnemySide[i]) EnemySide[i]->PanelIndex = i + 7;
        }
    }
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 6; ++i)
            if (CombatUnit* u = battle_.Front[side][i]) u->FrontSlot = i;

    if (DebugMode)
        DebugLog("ATK " + std::to_string(battle_.Formation[0]) + " DEF " +
                 std::to_string(battle_.Formation[1]));

    playerHoldsInst_ = enemyHoldsInst_ = false;
    if (OwnerAllied()) (battle_.ComAttacker == 1 ? playerHoldsInst_ : enemyHoldsInst_) = true;

    for (auto& row : battle_.Front)
        for (CombatUnit* u : row)
            if (u) {
                // Must be cleared here, as the passes below only ever set it to 1.
                u->IndirectPass = 0;
                u->Fatigue = platform::WrapAdd(u->Fatigue, 1);
            }

    const int32_t f0 = battle_.Formation[0], f1 = battle_.Formation[1];
    std::vector<CombatUnit*> entries;
    TSortByValue order;
    for (int pass = 0; pass < 4; ++pass) {
        int32_t speed[2][6] = {};
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 6; ++i) {
                CombatUnit* u = battle_.Front[side][i];
                if (!u) continue;
                u->ActionKey = 0;
                u->Side = side;
                int32_t s = u->Arms->Speed;
                const bool airOverLand = f0 == 2 && f1 == 0;
                const bool airOverLandDefence = f1 == 2 && f0 == 0;
                // In a fight of air against land the flyers gain 20 and the ground side is halved:
                // at speed 30 each, the flyers count as 50 and act three times, the ground units
                // as 15 and act once.
                const bool faster = (airOverLand && side == 0) || (airOverLandDefence && side == 1);
                const bool slower = (airOverLand && side == 1) || (airOverLandDefence && side == 0);
                if (faster) s = platform::WrapAdd(s, 20);
                if (slower) s = u->Arms->Speed / 2;
                // Comes last so that it overrides the bonus: these two kinds act once, in the
                // first pass.
                if (u->Arms->Kind == KindTankDestroyer || u->Arms->Kind == KindRocketPlane) s = 0;
                speed[side][i] = s;
            }
        for (int i = 0; i < 6; ++i)
            for (int side = 0; side < 2; ++side) {
                CombatUnit* u = battle_.Front[side][i];
                if (!u || speed[side][i] < kActionThresholds[pass]) continue;
                // Units in the indirect group keep key 0, the others 4096. Indirect units lose
                // that standing only in air against air, while the remaining units gain it when
                // air meets another class or land meets air. The result is the same in every pass,
                // so one IndirectPass flag per unit is enough.
                int32_t key = 4096;
                if (u->Arms->Indirect == 1) {
                    if (!(f0 == 2 && f1 == 2)) key = 0;
                } else if ((f0 == 2 && f1 != 2) || (f0 == 0 && f1 == 2)) {
                    key = 0;
                }
                if (key < 4096) u->IndirectPass = 1;
                key += OrderWeight(u->Arms->Domain);
                // The draw shuffles units inside a weight band: weight 512 gives 512 to 767, 256
                // gives 256 to 511 and 128 gives 128 to 383, so only the two lower bands overlap.
                key += CombatDraw(256);
                u->ActionKey = key;
                u->ShotsLeft = ShotsFor(*u);
                // The key stays below 4864, so the pass times 65536 outweighs it and actions of
                // different passes never mix. The sorter holds an index into entries, which is
                // turned back into a unit below.
                order.Add(static_cast<int32_t>(entries.size()), key + pass * 65536);
                entries.push_back(u);
            }
    }
    order.Sort();
    queue_.clear();
    for (int32_t i = 0; i < order.Count(); ++i)
        queue_.push_back(entries[static_cast<std::size_t>(order.Get(i).Key)]);
    actionCount_ = order.Count();

    for (auto& row : battle_.Front)
        for (CombatUnit* u : row)
            if (u) {
                u->CombatPending = 0;
                if (u->CarriesInfantry()) u->Rider->CombatPending = 0;
            }
}

void CombatResolver::BreakdownLosses() {
    for (auto& row : battle_.Front)
        for (CombatUnit* u : row) {
            if (!u || u->Arms->Domain == DomainSea) continue;
            // The range is a percentage bound: breakdown 2 with fatigue 1 gives 15, and a draw of
            // 14 on a count of 20 loses 280 / 100 = 2. A range of 0 or less loses nothing.
            const int32_t range =
                platform::WrapMul(platform::WrapAdd(u->Arms->Breakdown, u->Fatigue), 5);
            // A share of the count: formed wider than int32, so that a breakdown near its bound
            // takes the whole unit instead of wrapping into a gain.
            const int32_t loss = static_cast<int32_t>(
                std::min<int64_t>(int64_t{CombatDraw(range)} * u->Count / 100, INT32_MAX));
            if (loss < u->Count) {
                u->BreakdownLoss = loss;
                u->Count -= loss;
            } else {
                u->BreakdownLoss = u->Count;
                u->Count = 0;
            }
            // Losses are taken on both sides, but only those of the player's camp are reported.
            if (u->Camp == world_.PlayerCamp && loss > 0) {
                TEffectTexts texts;
                texts.Text = UnescapeText(u->Arms->ShortName) + "は、"_sj + std::to_string(loss) +
                             "機が故障により損耗"_sj;
                effects_.Push(EffectBreakdown, -1, u, std::move(texts));
            }
        }
}
