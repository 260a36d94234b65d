// One whole faction phase of battles on the small world from a fixed seed, fought by the real
// driver through the force selection and the battle dialog, pinned in fixtures/faction_phase.txt:
// each battle's line-up, every report record in the order it is played, and the world after it.
#include "engine/app_state.h"
#include "platform/cp932.h"
#include "platform/random.h"
#include "strategy_ui/combat/combat_dialog.h"
#include "strategy_ui/combat/combat_driver.h"
#include "strategy_ui/combat/select_butai_dlg_mode.h"
#include "strategy_ui/war_dialogs.h"
#include "support/golden_file.h"
#include "support/small_world.h"
#include "world/strategy_mode.h"

#include <gtest/gtest.h>

#include <deque>
#include <sstream>

namespace {

using namespace small_world;

const char* KindName(int32_t kind) {
    static const char* const names[] = {"attack",          "hit",      "destroyed", "riders lost",
                                        "airborne notice", "breakdown"};
    return kind >= 0 && kind < 6 ? names[kind] : "unknown";
}

class GoldenPhase : public ::testing::Test {
  protected:
    // The battles' own dialogs; the notices answer at once.
    class Dialogs : public TWarDialogs {
      public:
        using TWarDialogs::TWarDialogs;
        // The qualified call goes past the TWarDialogs version to the base one for messages alone;
        // the other dialogs stay as inherited.
        void OpenMessageDialog(int32_t sub, bool paged) override {
            TNullSLGDialogs::OpenMessageDialog(sub, paged);
        }
    };
    class Services : public TNullSLGServices {
      public:
        Services(GoldenPhase& f) : TNullSLGServices(*f.mode), f_(f) {}
        // Messages are kept in the fixture's queue, and Run takes them out one by one in place of
        // a real message loop.
        void Post(uint32_t m) override { f_.posted.push_back(m); }
        void PlayBGM(int32_t) override {}

      private:
        GoldenPhase& f_;
    };

    void SetUp() override {
        mode = std::make_unique<TSLGMode>(nullptr);
        Fill(mode->World(), [](WorldTables& t) {
            const struct {
                Arms arms;
                int32_t defence, evasion, speed;
            } values[] = {{Infantry, 40, 0, 1},
                          {Tank, 55, 0, 3},
                          {Destroyer, 20, 10, 5},
                          {Fighter, 8, 30, 8}};
            for (const auto& v : values) {
                t.ArmsRows[v.arms].Defence = v.defence;
                t.ArmsRows[v.arms].Evasion = v.evasion;
                t.ArmsRows[v.arms].Speed = v.speed;
            }
        });
        mode->SetDialogs(std::make_unique<Dialogs>(*mode));
        mode->SetServices(std::make_unique<Services>(*this));
        // The driver is installed once the world is filled and the dialogs and services are in
        // place. The phase and the event code are then both set to the faction phase before a test
        // begins.
        InstallCombatDriver(*mode);
        mode->Phase = phase::kFaction;
        mode->ModeState = mode_state::kRunning;
        GameProgress.EventCode() = event_code::kFaction;
        GameProgress.Difficulty() = 0;
    }

    TSLGWorld& W() { return mode->World(); }
    // Places a unit in slot 0 of the area without giving it orders. Used alone it makes a
    // garrison; Attack builds on it.
    TButai* Put(Area area, Camp camp, Arms arms, int32_t count = 10) {
        TButai* u = W().NewButai(W().AreaAt(area)->Slots[0], arms);
        u->SetCamp(W().CampAt(camp));
        u->Rec.Count = count;
        u->Rec.Morale = 100;
        return u;
    }
    // Adds an order to a freshly placed unit: a route of one step closed by -1, slot 0 of the
    // target area, and the pending mark. The unit then joins the combat queue, so the order of
    // these calls is the order of queueing.
    TButai* Attack(Area from, Camp camp, Arms arms, Area to) {
        TButai* u = Put(from, camp, arms);
        u->Rec.Route[0] = to;
        u->Rec.Route[1] = -1;
        u->Rec.Target = to;
        u->Rec.TargetSlot = 0;
        u->CombatPending = 1;
        mode->CombatQueue.Add(u);
        return u;
    }

    std::string UnitLine(const TButai* u) const {
        std::ostringstream s;
        s << "camp " << u->Camp->Index << " " << u->Arms->Name.View() << " in area "
          << (u->Area ? u->Area->Index : -1) << " count " << u->Rec.Count << " morale "
          << u->Rec.Morale;
        return s.str();
    }

    // The player places every unit the grid shows, picks the first installation he may, and
    // confirms.
    void Choose(TSelectButaiDlgMode& d) {
        out << "force selection, " << (d.PlayerDefends() ? "defending" : "attacking") << "\n";
        // Each pass clicks the first visible candidate and then scans again from the start,
        // because a click can change which buttons are shown. Once none is visible, the remaining
        // passes do nothing.
        for (int n = 0; n < TSelectButaiDlgMode::kSlots; ++n)
            for (int32_t i = 0; i < TSelectButaiDlgMode::kCells; ++i)
                if (d.CandidateButtons[static_cast<std::size_t>(i)]->Visible) {
                    d.CandidateClick(i);
                    break;
                }
        for (int32_t s = 0; s < 5; ++s)
            if (const TButtonSprite* icon = d.InstIcons[static_cast<std::size_t>(s)])
                if (icon->Visible && icon->Enabled) {
                    d.InstClick(s);
                    break;
                }
        // A failed assertion leaves only this helper. Run notices it through HasFatalFailure in
        // its loop condition and stops there.
        ASSERT_TRUE(d.OkButton->Enabled);
        d.OkClick();
    }

    void Begin(TCombatDlgMode& d) {
        const TCombatInfo& c = mode->CurrentCombat;
        out << "== battle " << ++battles << (d.Quick ? ", quick" : ", animated") << ": camp "
            << c.AttackerCamp->Index << " against camp " << c.DefenderCamp->Index << " at area "
            << c.TargetArea->Index << " slot " << c.TargetInst->Data.SlotIndex << "\n";
        // Empty places are skipped but the printed number is the place itself, so gaps in a front
        // remain visible in the transcript.
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < 6; ++k)
                if (const TButai* u = c.Front[side][k])
                    out << (side ? "defender " : "attacker ") << k << " " << UnitLine(u) << "\n";
        d.Fast = 1;
        inBattle = true;
    }

    // Writes the state of the world between battles: each unit still in the list, then owner,
    // captor and the hit points of the used slots for four areas.
    void End() {
        inBattle = false;
        for (const TButai* u : W().ButaiList.Items())
            out << "  " << UnitLine(u) << "\n";
        for (int32_t a : {L0, L1, L2, I0}) {
            const TArea* area = W().AreaAt(a);
            out << "  area " << a << " owner " << area->Owner->Index << " captor "
                << area->CaptorCamp << " hp";
            for (const TInst* inst : area->Slots)
                if (SlotUsed(inst)) out << " " << inst->Data.HP;
            out << "\n";
        }
    }

    // Stands in for the game's main loop. While a child dialog exists it is driven and ticked;
    // without one, a finished dialog's result is dispatched, or else the next posted message is
    // handled. The phase counts as handed back when WM_SLGCOMMAND turns up.
    void Run() {
        mode->ChildMode = 0;
        mode->CombatStep();
        for (int guard = 0; guard < 100000 && !HasFatalFailure(); ++guard) {
            TMode* child = mode->OwnedModes().empty() ? nullptr : mode->OwnedModes().back();
            if (child) {
                if (auto* d = dynamic_cast<TCombatDlgMode*>(child)) {
                    if (d->State == 1) Begin(*d);
                    if (d->State == 4 && !d->EffectQueue.Empty()) {
                        const TEffect& e = d->EffectQueue.Front();
                        out << KindName(e.Kind) << " panel " << e.Panel << " damage " << e.Damage
                            << ": " << platform::SjisToUtf8(EffectLine(d->EffectQueue.FrontTexts()))
                            << "\n";
                    }
                    // Confirming the finished battle is the player's part. The tick below still
                    // follows in the same pass.
                    if (d->State == 2) d->OkClick();
                } else if (auto* s = dynamic_cast<TSelectButaiDlgMode*>(child)) {
                    if (s->State == 2) Choose(*s);
                }
                child->Tick(nullptr, 0);
                continue;
            }
            // The battle dialog is gone but its result has not been dispatched yet, so the
            // snapshot is taken before the driver can go on to the next battle.
            if (inBattle) End();
            if (mode->ModeState == mode_state::kWaitChild && mode->Result != -1) {
                mode->DispatchChildResult();
                continue;
            }
            // With no child, no result and no message, nothing could move the phase on, so the
            // loop gives up and reports the failure below.
            if (posted.empty()) break;
            const uint32_t m = posted.front();
            posted.pop_front();
            if (m == WM_SLGCOMMAND) return;
            mode->CombatStep();
        }
        // Reached when the queue runs dry, the pass limit is used up or Choose failed an
        // assertion.
        ADD_FAILURE() << "the phase was not handed back";
    }

    std::unique_ptr<TSLGMode> mode;
    std::deque<uint32_t> posted;
    std::ostringstream out;
    int battles = 0;
    bool inBattle = false;
};

TEST_F(GoldenPhase, TheFactionPhaseFightsItsBattlesThroughTheDialogsAndTheWorldFollowsTheReports) {
    platform::SetRandSeed(9001);
    Put(L2, C, Infantry);
    Put(L2, C, Tank);
    Put(L0, A, Tank);
    Put(L0, A, Destroyer);
    Put(I0, B, Destroyer);
    // The five orders aim at three areas: L0, L2 (three units of camp A) and I0. One battle for
    // each area gives the minimum of three expected below.
    Attack(L2, C, Fighter, L0);
    Attack(L1, A, Tank, L2);
    Attack(L1, A, Infantry, L2);
    Attack(L1, A, Fighter, L2);
    Attack(S1, C, Destroyer, I0);
    Run();
    EXPECT_EQ(mode->Phase, phase::kMove);
    EXPECT_GE(battles, 3);
    // Added after the run, so the fixture also pins how many random draws the whole phase used.
    out << "seed after " << platform::RandSeed() << "\n";
    ExpectMatchesGolden(TEST_SOURCE_DIR "/fixtures/faction_phase.txt", out.str());
}

} // namespace
