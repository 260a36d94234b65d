// Two battles on the small hand-built world from fixed seeds, played as the animated battle
// dialog plays them, pinned line by line in fixtures/battles.txt: the line-up, every report
// record in the order it is played, and what the battle leaves in the world.
#include "engine/mode.h"
#include "platform/cp932.h"
#include "platform/random.h"
#include "strategy_ui/combat/combat_dialog.h"
#include "strategy_ui/combat/combat_units.h"
#include "support/golden_file.h"
#include "support/small_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace small_world;

// The dialog draws nothing here; the report is read from the records.
class NoScreen : public TCombatScreen {
  public:
    void Build(TCombatDlgMode&) override {}
    void DrawPanels(TCombatDlgMode&) override {}
    void ShowAttackLabel(TCombatDlgMode&, int32_t, bool) override {}
    void ShowDamageLabel(TCombatDlgMode&, int32_t, bool) override {}
    void HideLabels() override {}
    void EnableOk() override {}
    void DrawReport(const std::vector<std::string>&) override {}
};

// Gives the weapon types the values that make the rules' branches differ.
void ArmsForBattle(WorldTables& t) {
    const struct {
        Arms arms;
        int32_t defence, evasion, speed, breakdown;
    } values[] = {
        {Infantry, 40, 0, 1, 0}, {Tank, 55, 0, 3, 20}, {Destroyer, 20, 10, 5, 10},
        {Fighter, 8, 30, 8, 5},  {Boat, 4, 20, 6, 0},  {Transport, 6, 0, 2, 0},
        {Carrier, 25, 0, 4, 0},
    };
    // Rows are addressed by weapon type, so the order of the table does not matter, and a type
    // missing from it keeps the values it had before this call.
    for (const auto& v : values) {
        TArmsRec& r = t.ArmsRows[v.arms];
        r.Defence = v.defence;
        r.Evasion = v.evasion;
        r.Speed = v.speed;
        r.Breakdown = v.breakdown;
    }
}

struct Side {
    Camp camp;
    Area area;
    // The slot is where the unit is stationed in its area. Its place in the battle front comes
    // from its position in this list instead.
    std::vector<std::pair<int32_t, Arms>> units; // slot, weapon type
};

const char* KindName(int32_t kind) {
    static const char* const names[] = {"attack",          "hit",      "destroyed", "riders lost",
                                        "airborne notice", "breakdown"};
    // The kind is used directly as an index, so the names must stay in the numeric order of the
    // effect kinds. The range check keeps an unlisted kind from reading past the array.
    return kind >= 0 && kind < 6 ? names[kind] : "unknown";
}

std::string UnitLine(const TButai* u) {
    std::ostringstream out;
    out << "camp " << u->Camp->Index << " " << u->Arms->Name.View() << " count " << u->Rec.Count
        << " morale " << u->Rec.Morale << " fatigue " << u->Fatigue;
    return out.str();
}

// Fights one battle of attacker against defender over the defender area's slot 0 and returns
// its transcript.
std::string Fight(uint32_t seed, bool hard, const Side& attacker, const Side& defender) {
    auto w = Build(ArmsForBattle);
    TButai* front[2][6] = {};
    int k[2] = {0, 0};
    for (const Side* s : {&attacker, &defender}) {
        const int side = s == &attacker ? 0 : 1;
        for (const auto& [slot, arms] : s->units) {
            TButai* u = Put(*w, s->area, slot, arms, s->camp);
            u->Rec.Morale = 100;
            u->CombatPending = 1;
            // Places are handed out from 0 in list order, separately for each side, so a side may
            // list at most six units. A defender stationed in area slot 2 but listed third still
            // fights from place 2 because of its position in the list.
            front[side][k[side]++] = u;
        }
    }
    TArea* area = w->AreaAt(defender.area);
    CombatBattle info;
    info.AttackerCamp = attacker.camp;
    info.DefenderCamp = defender.camp;
    info.ComAttacker = attacker.camp == A ? 0 : 1;
    TCombatViews views;
    views.Build(*w, front, area, area->Slots[0], info);
    views.World.Hard = hard;

    std::ostringstream out;
    out << "== seed " << seed << (hard ? ", hard" : "") << ", camp " << attacker.camp
        << " attacks area " << defender.area << "\n";
    // These lines read the world units before the first action. The same pointers are printed
    // again after the battle, so the two blocks of the transcript can be compared line by line.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < k[side]; ++i)
            out << (side ? "defender " : "attacker ") << UnitLine(front[side][i]) << "\n";

    // Seeding comes after the world and the views are built, so a random draw made during that
    // setup cannot shift the battle's own sequence.
    platform::SetRandSeed(seed);
    TMode root(nullptr);
    NoScreen screen;
    auto* dlg = new TCombatDlgMode(&root, views.World);
    // The battle info is handed over after the views were built, because that step fills in its
    // fronts and target area.
    dlg->CombatInfo = info;
    dlg->Screen = &screen;
    dlg->Fast = 1;
    // The loop ends at state 2. The cap of 10000 ticks turns a battle that hangs into a failed
    // expectation below instead of a test that never returns.
    for (int guard = 0; guard < 10000 && dlg->State != 2; ++guard) {
        // The waiting record is written down before the tick, since the tick is what moves the
        // dialog on and the record may be gone afterwards.
        if (dlg->State == 4 && !dlg->EffectQueue.Empty()) {
            const TEffect& e = dlg->EffectQueue.Front();
            out << KindName(e.Kind) << " panel " << e.Panel << " damage " << e.Damage << " domains "
                << e.Domains << " sound " << e.Sound << (e.Destroyed ? " wrecks" : "")
                << (e.NoEffect ? " no effect" : "") << ": "
                << platform::SjisToUtf8(EffectLine(dlg->EffectQueue.FrontTexts())) << "\n";
        }
        dlg->Tick(nullptr, 0);
    }
    EXPECT_EQ(dlg->State, 2) << "the battle did not end";
    // The closing random state pins the draws as well as the report: one draw too many or too few
    // shows up here even if each printed record stays the same.
    out << "actions " << dlg->Resolver->ActionCount() << ", seed after " << platform::RandSeed()
        << "\n";
    // The outcome is held in the views until this call, so it has to come before the second round
    // of unit lines, which read the world units.
    views.WriteBack();
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < k[side]; ++i)
            out << (side ? "defender " : "attacker ") << UnitLine(front[side][i]) << "\n";
    out << "installation hp " << area->Slots[0]->Data.HP << "\n";
    return out.str();
}

TEST(GoldenBattles, ALandAttackOnHardDifficultyAndANavalBattle) {
    std::string transcript =
        Fight(7001, true, {A, L1, {{0, Tank}, {0, Infantry}, {0, Fighter}}},
              {C, L2, {{0, Infantry}, {0, Infantry}, {2, Fighter}, {0, Tank}}});
    // Each fight builds its own world and sets its own seed, so nothing carries over from the land
    // battle. Both transcripts are joined and compared with the fixture in one go, which makes
    // their order part of the expected text.
    transcript += Fight(7002, false, {C, S1, {{0, Destroyer}, {0, Destroyer}, {0, Boat}}},
                        {A, S0, {{0, Destroyer}, {0, Carrier}, {0, Boat}, {0, Transport}}});
    ExpectMatchesGolden(TEST_SOURCE_DIR "/fixtures/battles.txt", transcript);
}

} // namespace
