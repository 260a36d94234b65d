// The script's production-list and weapon-type commands, and the weapon offers that allied
// factions make to the smaller ones and to the player.
#include "engine/app_state.h"
#include "engine/debug_log.h"
#include "engine/general_routines.h"
#include "engine/list_random.h"
#include "engine/records.h"
#include "platform/arith.h"
#include "platform/random.h"
#include "scenario/adv_mode.h"
#include "scenario/world_command_support.h"
#include "world/strategy_mode.h"
#include "world/world_tables.h"

namespace {

constexpr int32_t kInfantryKind = 14;
constexpr int32_t kCarrierAircraftKind = 4;
constexpr int32_t kOfferWaitLimit = 24;
constexpr int32_t kFirstOfferedCamp = 9, kLastOfferedCamp = 30;
constexpr int32_t kFirstOfferingCamp = 3, kLastOfferingCamp = 8;
constexpr int32_t kOfferDialogOpen = 2;
constexpr int32_t kOffersDone = 999;

void GetArmsInfo(TSLGMode& slg, const XcriptFields& f) {
    const int32_t arms = ArmsNamed(slg, f[2]);
    if (arms < 0) return;
    const TArmsRec& row = slg.World().Tables().ArmsRows[static_cast<std::size_t>(arms)];
    const std::string key = UpperAscii(f[3]);
    if (key == "NEEDDVP")
        StoreResult("GETARMSINFO", f[1], slg.World().ArmsIndexByName(row.Parent.View()));
    else if (key == "DEVELOPED")
        StoreResult("GETARMSINFO", f[1], row.DevState);
}

void SetArmsInfo(TSLGMode& slg, const XcriptFields& f) {
    const int32_t arms = ArmsNamed(slg, f[1]);
    if (arms < 0) return;
    TArmsRec& row = slg.World().Tables().ArmsRows[static_cast<std::size_t>(arms)];
    const std::string key = UpperAscii(f[2]);
    const int32_t v = NumberArg(f[3], 0);
    if (key == "NEEDDVP") row.Parent.Set(f[3]);
    if (key == "TECH") row.DevCost = v;
    if (key == "DEVELOPED") row.DevState = v;
    int32_t* combat = nullptr;
    for (int k = 0; k < 5; ++k)
        if (key == "ATK" + std::to_string(k)) combat = &row.Atk[k];
    if (key == "PRY") combat = &row.Evasion;
    if (key == "DEF") combat = &row.Defence;
    if (combat) SetCombatValue("SETARMSINFO", *combat, v);
}

// Whether the name is on the faction's list, up to its end mark.
bool Produces(const TCamp& camp, std::string_view name) {
    for (const TName32& p : camp.Row->Products) {
        if (p == "-1") return false;
        if (p == name) return true;
    }
    return false;
}

// The developed weapon types, infantry aside, of the leading factions allied with the camp that
// it does not produce yet.
TListRandom OfferCandidates(const TSLGWorld& w, const TCamp& camp) {
    const WorldTables& t = w.Tables();
    TListRandom list;
    const int32_t last = std::min(kLastOfferingCamp, t.CampCount - 1);
    for (int32_t o = kFirstOfferingCamp; o <= last; ++o) {
        const TCamp* offering = w.CampAt(o);
        if (!offering || !(w.GetRelation(&camp, offering) & 1)) continue;
        for (int32_t i = 0; i < t.ArmsCount; ++i) {
            const TArmsRec& type = t.ArmsRows[static_cast<std::size_t>(i)];
            if (!(type.OwnerCamp == offering->Row->Name.View()) || type.DevState != 1 ||
                type.Kind == kInfantryKind || Produces(camp, type.Name.View()))
                continue;
            list.Add(i, 1);
        }
    }
    return list;
}

// One run for the smaller factions: each either gets a weapon type or waits a little longer;
// true when the player's faction is to be offered some.
bool DrawOffersForCamps(TSLGMode& slg) {
    TSLGWorld& w = slg.World();
    bool playerOffered = false;
    const int32_t last = std::min(kLastOfferedCamp, w.Tables().CampCount - 1);
    for (int32_t c = kFirstOfferedCamp; c <= last; ++c) {
        TCamp* camp = w.CampAt(c);
        if (!camp) continue;
        int32_t& wait = GameProgress.OfferWait(c);
        wait = std::min(wait, kOfferWaitLimit);
        // The script may have written any value there.
        const int64_t k = int64_t{kOfferWaitLimit} - wait;
        const int64_t square = k * k;
        const bool lucky =
            platform::Random(static_cast<int32_t>(std::min<int64_t>(square, INT32_MAX))) == 0;
        const TListRandom candidates = OfferCandidates(w, *camp);
        const bool any = candidates.Values.size() > 1;
        if (lucky && any && !(camp->Row->Products[MaxProducts - 1] == "-1")) {
            if (camp == w.PlayerCamp) {
                playerOffered = true;
                continue;
            }
            wait = 0;
            const int32_t pick = candidates.Pick();
            if (pick >= 0 && pick < w.Tables().ArmsCount)
                slg.AddProduct(camp->Row->Name.View(),
                               w.Tables().ArmsRows[static_cast<std::size_t>(pick)].Name.View());
        } else {
            wait = platform::WrapAdd(wait, 1);
        }
    }
    return playerOffered;
}

// Fills OfferList with what the player's allies would sell now; true when anything is offered.
bool FillOfferList(TSLGMode& slg) {
    TSLGWorld& w = slg.World();
    const WorldTables& t = w.Tables();
    OfferList.Clear();
    const TCamp* player = w.PlayerCamp;
    if (!player) return false;
    const int64_t turn = GameProgress.Turn();
    for (int32_t i = 0; i < t.ArmsCount; ++i) {
        const TArmsRec& type = t.ArmsRows[static_cast<std::size_t>(i)];
        const int32_t price = OfferPrice(type, turn);
        const int32_t owner = w.CampIndexByName(type.OwnerCamp.View());
        if (owner <= 0 || !(w.GetRelation(w.CampAt(owner), player) & 1)) continue;
        if (!(type.DevCost < turn * 100 - 2400) || type.DevState != 1) continue;
        if (player->Row->Money < price) continue;
        if (type.Kind == kInfantryKind || type.Kind == kCarrierAircraftKind) continue;
        if (Produces(*player, type.Name.View())) continue;
        OfferList.Add(type.Name.Str());
    }
    return OfferList.Count() > 0;
}

void DrawLicense(TAdvMode& adv, TXcriptOperation& op) {
    TSLGMode* slg = StrategyModeOf(adv);
    if (!slg) {
        op.Done();
        return;
    }
    switch (op.Phase) {
    case 0:
        op.Phase = DrawOffersForCamps(*slg) ? 1 : kOffersDone;
        return;
    case 1:
        if (!FillOfferList(*slg)) {
            op.Phase = kOffersDone;
            return;
        }
        GameProgress.OfferWait(slg->World().PlayerCamp->Index) = 0;
        // The dialog's close sets the phase to 999; where no dialog opens the offer is passed
        // over at once.
        op.Phase = kOfferDialogOpen;
        slg->Dialogs().OpenLicenseDialog(adv);
        if (adv.State != -1) op.Phase = kOffersDone;
        return;
    case kOffersDone:
        op.Done();
        return;
    default:
        return; // the dialog is open
    }
}

} // namespace

void RegisterProductCommands(TAdvMode& Adv) {
    RegisterWorldCommand(Adv, "ADDPRODUCT", [](TSLGMode& slg, const XcriptFields& f) {
        slg.AddProduct(f[1], f[2]);
        DebugLog(f[1] + "->" + f[2]);
    });
    RegisterWorldCommand(Adv, "DELPRODUCT",
                         [](TSLGMode& slg, const XcriptFields& f) { slg.DelProduct(f[1], f[2]); });
    RegisterWorldCommand(Adv, "GETARMSINFO", GetArmsInfo);
    RegisterWorldCommand(Adv, "SETARMSINFO", SetArmsInfo);
    TAdvMode* adv = &Adv;
    Adv.Script.RegisterOperation(
        "DRAWLICENSE", [adv](TXcriptOperation& op, const XcriptFields&) { DrawLicense(*adv, op); });
}
