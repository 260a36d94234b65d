// The info phase: income, construction, production, development, the fixed special incomes
// and the cold wave, ending with the turn report.
#include "engine/debug_log.h"
#include "engine/general_routines.h"
#include "engine/records.h"
#include "platform/arith.h"
#include "platform/cp932.h"
#include "platform/format.h"
#include "platform/random.h"
#include "world/order_states.h"
#include "world/strategy_mode.h"

using platform::operator""_sj;

namespace {
struct Stock {
    int32_t Money = 0, Indus = 0, Devel = 0;
};

bool Counts(const TInst* inst) {
    return inst && !inst->IsNone();
}

// The product is rounded before the division by 100, and the division drops the rest: control 50,
// income 101 and rate 1.5 give 7575 and so 75.
int32_t Share(int32_t control, int32_t income, double rate) {
    return platform::Round(static_cast<long double>(control) *
                           (static_cast<long double>(income) * rate)) /
           100;
}

// The sums of funds and industry income over an area's five slots; HP and control play no part.
void AreaIncome(const TArea* area, int32_t& funds, int32_t& indus) {
    funds = indus = 0;
    if (!area) return;
    for (const TInst* inst : area->Slots) {
        if (!inst) continue;
        funds = platform::ClampAdd(funds, inst->Data.FundsIncome);
        indus = platform::ClampAdd(indus, inst->Data.IndusIncome);
    }
}

// One fixed income: `rounds` rounds of two draws; `scaled` sums Round((draw + 0.5) × income)
// over the rounds, otherwise the draws are unused and the plain sums are paid once.
void SpecialIncome(TSLGWorld& w, int32_t areaIndex, int32_t campIndex, int rounds, bool scaled,
                   int32_t* paidFunds = nullptr, int32_t* paidIndus = nullptr) {
    int32_t f = 0, i = 0;
    AreaIncome(w.AreaAt(areaIndex), f, i);
    int32_t sumF = 0, sumI = 0;
    for (int r = 0; r < rounds; ++r) {
        // The draws are made before `scaled` is tested, so a plain income uses up the generator
        // too: ten rounds take twenty numbers. Skipping them would shift the draws that follow.
        const int32_t d1 = platform::Random(1);
        const int32_t d2 = platform::Random(1);
        if (!scaled) continue;
        sumF = platform::ClampAdd(sumF, platform::Round((d1 + 0.5L) * f));
        sumI = platform::ClampAdd(sumI, platform::Round((d2 + 0.5L) * i));
    }
    if (!scaled) sumF = f, sumI = i;
    if (TCamp* camp = w.CampAt(campIndex)) {
        camp->Row->Money = platform::ClampAdd(camp->Row->Money, sumF);
        camp->Row->Indus = platform::ClampAdd(camp->Row->Indus, sumI);
    }
    if (paidFunds) *paidFunds = sumF;
    if (paidIndus) *paidIndus = sumI;
}

TInst* DevelopmentSite(TSLGWorld& w, const TArmsRec& arms) {
    TArea* area = w.AreaAt(arms.DevArea);
    if (!area || arms.DevSlot < 0 || arms.DevSlot >= SlotCount) return nullptr;
    return area->Slots[arms.DevSlot];
}
} // namespace

// Decides whether the cold wave acts this turn and keeps its remaining length in `counter`, which
// MovePhase lowers by one a turn. Starting at 2, the counter is 1 at the next call, so the
// Random(3) test is skipped and the wave can go on; at 0 it has to pass that test again.
bool StepColdWave(int32_t& counter, int32_t turn) {
    const int32_t m = turn % 24;
    // Random(3) is drawn only for a counter below 1, Random(2) only when a wave starts.
    if (counter < 1 && platform::Random(3) == 0) {
        counter = 0;
        return false;
    }
    // Only the turns of the 24-turn cycle after CalendarStart[2] and before 10 can have a wave;
    // outside them the counter is cleared even if a wave was still running.
    if (CalendarStart[2] < m && m < 10) {
        if (counter == 0) counter = platform::Random(2) + 1;
        return true;
    }
    counter = 0;
    return false;
}

// Runs the turn's economy in a fixed order: area income, then building, production and
// development, then the fixed incomes, and at last the report dialog. The texts gather in
// MessageLines and QueuedMessages on the way, so both are emptied first.
void TSLGMode::InfoPhase() {
    TSLGWorld& w = World();
    WorldTables& t = w.Tables();
    MessageLines.Clear();
    QueuedMessages.Clear();
    CentreOnCapital();
    screen_->HideHoverMask();

    // Taken before any income is paid, because the report shows the difference.
    Stock before;
    if (PlayerCamp)
        before = {PlayerCamp->Row->Money, PlayerCamp->Row->Indus, PlayerCamp->Row->Devel};

    const bool hard = GameProgress.Difficulty() == 1;
    for (int32_t c = 0; c < t.CampCount; ++c)
        if (TCamp* camp = w.CampAt(c)) camp->IncomeRate = hard && camp != PlayerCamp ? 1.5 : 1.0;

    // The area's owner earns, also from the port its sea area shows.
    for (int32_t a = 0; a < t.AreaCount; ++a) {
        TArea* area = w.AreaAt(a);
        if (!area || !area->Owner) continue;
        const int32_t control = area->ControlRate();
        TCampRec& owner = *area->Owner->Row;
        const double rate = area->Owner->IncomeRate;
        for (const TInst* inst : area->Slots) {
            if (!Counts(inst) || inst->Data.HP < 1) continue;
            owner.Money =
                platform::ClampAdd(owner.Money, Share(control, inst->Data.FundsIncome, rate));
            owner.Indus =
                platform::ClampAdd(owner.Indus, Share(control, inst->Data.IndusIncome, rate));
            owner.Devel =
                platform::ClampAdd(owner.Devel, Share(control, inst->Data.DevelIncome, rate));
        }
    }

    // h is the chance in percent that a rival's production or development gains an extra turn, and
    // it grows with the number of areas the player holds. With 39 areas it is 3900 / 78 = 50; at a
    // difficulty other than 1 it stays 0.
    const int32_t h =
        hard && PlayerCamp
            ? platform::Round(
                  platform::WrapMul(GameProgress.AreaCountByCamp(PlayerCamp->Index), 100) / 78.0L)
            : 0;

    for (int32_t c = 0; c < t.CampCount; ++c) {
        TCampRec& row = t.CampRows[static_cast<std::size_t>(c)];
        // StartBuild may take a balance below zero. The floor is applied after the area income,
        // which therefore goes against the debt first: -300 plus 200 ends at 0, not at 200.
        row.Money = std::max(row.Money, 0);
        row.Indus = std::max(row.Indus, 0);
        row.Devel = std::max(row.Devel, 0);
    }

    if (PlayerCamp) {
        const TCampRec& p = *PlayerCamp->Row;
        // The three lines go out as funds, development and industry. They do not include the
        // scenario's fixed incomes, which are paid further down.
        MessageLines.Add(platform::Format("%6d", {platform::ClampSub(p.Money, before.Money)}));
        MessageLines.Add(platform::Format("%6d", {platform::ClampSub(p.Devel, before.Devel)}));
        MessageLines.Add(platform::Format("%6d", {platform::ClampSub(p.Indus, before.Indus)}));
    }

    // Construction; a shared port slot is built from its land area.
    for (int32_t a = 0; a < t.AreaCount; ++a) {
        TArea* area = w.AreaAt(a);
        if (!area) continue;
        for (int k = 0; k < SlotCount; ++k) {
            TInst* inst = area->Slots[k];
            if (!Counts(inst)) continue;
            // A destroyed slot makes no progress unless its target is type 0, the order MovePhase
            // gives at difficulty 1 to clear a ruin.
            if (inst->Data.HP < 1 && inst->Data.UpgradeTarget != 0) continue;
            if (area->SharedSlot[k]) continue;
            if (!inst->CompleteBuild()) continue;
            // CompleteBuild is true just on the turn the work ends. Clearing a slot to vacant land
            // goes unannounced.
            if (PlayerCamp && area->Owner == PlayerCamp && !inst->IsVacant())
                QueuedMessages.Add(area->Row->Name.Str() + "に"_sj + inst->Data.Name.Str() +
                                   "が完成しました"_sj);
        }
    }

    // Production and refits.
    for (TButai* u : w.ButaiList.Items()) {
        if (u->Rec.State != order_state::kInProduction && u->Rec.State != order_state::kRefit)
            continue;
        if (!u->Inst || !u->Area || u->Inst->Data.HP <= 0) continue;
        const TInst* main = u->Area->Slots[0];
        // Finished units end up in slot 0, so a full main slot holds the countdown at its present
        // value until there is room.
        if (!main || main->Butais.Count() >= 1000) continue;
        u->Rec.TurnsLeft -= 1;
        const int32_t r = platform::Random(100);
        // The extra step needs more than one turn left and so cannot finish a unit by itself: 3
        // falls to 2 and then to 1, and the unit is done next turn. The number is drawn for each
        // unit that gets this far, the player's included, so the random sequence does not depend
        // on who owns the unit.
        if (r < h && u->Rec.TurnsLeft > 1 && u->Camp != PlayerCamp) u->Rec.TurnsLeft -= 1;
        if (u->Rec.TurnsLeft >= 1) continue;
        if (u->Rec.State == order_state::kRefit && u->Rec.RefitTarget >= 0 &&
            u->Rec.RefitTarget < t.ArmsCount) {
            // The pointer and the index name the same weapon row and have to change together.
            u->Arms = &t.ArmsRows[static_cast<std::size_t>(u->Rec.RefitTarget)];
            u->Rec.ArmsIndex = u->Rec.RefitTarget;
        }
        if (u->Rec.SlotIndex != 0) u->SetInst(u->Area->Slots[0]);
        u->Rec.State = order_state::kStandby;
        u->Rec.TurnsLeft = 0;
        DebugLog("新部隊 "_sj + (u->Arms ? u->Arms->ShortName.Str() : std::string()) + " " +
                 (u->Camp ? u->Camp->Row->Name.Str() : std::string()) + " " +
                 u->Area->Row->Name.Str());
    }

    for (TButai* u : w.ButaiList.Items())
        u->Rec.ScriptOrdered = -1;

    // Development, in row order.
    const std::string playerName = PlayerCamp ? PlayerCamp->Row->Name.Str() : std::string();
    for (int32_t i = 0; i < t.ArmsCount; ++i) {
        TArmsRec& arms = t.ArmsRows[static_cast<std::size_t>(i)];
        if (arms.DevState != 2) continue;
        const TInst* site = DevelopmentSite(w, arms);
        if (!site || site->Data.HP <= 0) continue;
        arms.DevCountdown -= 1;
        const int32_t r = platform::Random(100);
        // Same rule as in production: the extra step cannot bring the countdown to 0.
        if (r < h && arms.DevCountdown >= 2 && !(arms.OwnerCamp == playerName))
            arms.DevCountdown -= 1;
        if (arms.DevCountdown >= 1) continue;
        // Finishing this weapon sets a second row to the finished state as well, whatever state
        // that row was in.
        if (arms.Name == "M4A1_ｼｬｰﾏﾝ中戦車"_sj) {
            const int32_t twin = t.ArmsIndexByName("シャーマンMk.2"_sj);
            if (twin >= 0) t.ArmsRows[static_cast<std::size_t>(twin)].DevState = 1;
        }
        arms.DevState = 1;
        arms.DevCountdown = 0;
        // The end of a foreign development is news to the player just if the weapon is among the
        // products of the player's faction.
        if (!(arms.OwnerCamp == playerName)) {
            if (!PlayerCamp) continue;
            for (const auto& product : PlayerCamp->Row->Products)
                if (product.View() == arms.Name.View())
                    QueuedMessages.Add(arms.OwnerCamp.Str() + "から"_sj + arms.ShortName.Str() +
                                       "の提供を受けました"_sj);
        } else {
            QueuedMessages.Add(UnescapeText(arms.ShortName.Str()) + "の開発が完了しました"_sj);
        }
    }

    // Activities that have nothing left to do.
    for (int32_t a = 0; a < t.AreaCount; ++a) {
        TArea* area = w.AreaAt(a);
        if (!area) continue;
        for (TInst* inst : area->Slots) {
            if (!Counts(inst)) continue;
            const int32_t act = inst->Data.Activity;
            // Activity keeps its kind in the upper bits and, for kind 0x10000, the weapon row in
            // the lower sixteen: 0x10005 is work on row 5 and is cleared once that row's DevState
            // is 1. With bit 0x20000 it is cleared when the slot holds no units.
            if ((act & ~0xFFFF) == 0x10000) {
                const int32_t type = act & 0xFFFF;
                if (type < t.ArmsCount && t.ArmsRows[static_cast<std::size_t>(type)].DevState == 1)
                    inst->Data.Activity = 0;
            } else if ((act & 0x20000) && inst->Butais.Count() == 0) {
                inst->Data.Activity = 0;
            }
        }
    }

    if (PlayerCamp) {
        int32_t c1 = 0, c2 = 0;
        for (int32_t a = 0; a < t.AreaCount; ++a) {
            TArea* area = w.AreaAt(a);
            if (!area || !area->Owner) continue;
            if (area->Owner == PlayerCamp && area->Slots[0] &&
                area->Slots[0]->HasHostileButai(PlayerCamp))
                ++c1;
            if (area->Owner->Index > 2 && area->Owner->IsHostile(PlayerCamp)) {
                bool present = false;
                for (int k = 0; k < SlotCount && !present; ++k) {
                    if (!area->Slots[k] || area->SharedSlot[k]) continue;
                    for (const TButai* u : area->Slots[k]->Butais.Items())
                        if (u->Camp == PlayerCamp) present = true;
                }
                if (present) ++c2;
            }
        }
        DebugLog("C1:" + std::to_string(c1));
        DebugLog("C2:" + std::to_string(c2));
    }

    // The scenario's fixed incomes; the order of their draws is part of the random sequence.
    int32_t westFunds = 0, westIndus = 0;
    SpecialIncome(w, 30, 4, 10, false);
    SpecialIncome(w, 40, 5, 7, false);
    SpecialIncome(w, 100, 31, 5, true);
    SpecialIncome(w, 97, 8, 16, true, &westFunds, &westIndus);

    if (StepColdWave(GameState.ColdWave, GameProgress.Turn()))
        QueuedMessages.Add("寒波のため作戦行動に影響が出ています"_sj);

    // Camp 8 received these two sums in the fourth call above; this adds the lines to the report
    // and pays nothing more.
    if (PlayerCamp && PlayerCamp->Index == 8) {
        MessageLines.Add("西海岸ほかの収入報告"_sj);
        MessageLines.Add(platform::Format("資金P%12dポイント"_sj, {westFunds}));
        MessageLines.Add(platform::Format("工業P%12dポイント"_sj, {westIndus}));
    }

    ModeState = mode_state::kWaitChild;
    dialogs_->ShowInfoDialog();

    for (TArea* area : w.Areas)
        if (area) area->RouteCached = area->PathCached = 0;
    DebugLog("Info:エンド"_sj);
}
