/*
 * Steps the combat dialog frame by frame and checks what each frame changes: the state number, the
 * queued effect records, the unit counts and the result left in the parent mode. One setup serves
 * all the tests, a unit strong enough to wipe out its target of three in its first action. A quick
 * battle runs without a screen and applies losses at once, while an animated one applies them only
 * as the records play on a recording screen. State 99 means closed but not yet freed; one more
 * tick destroys the dialog.
 */
#include "combat_fixture.h"
#include "engine/debug_log.h"
#include "platform/cp932.h"
#include "platform/input.h"
#include "strategy_ui/combat/combat_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace combat_fixture;
using platform::operator""_sj;

class FakeScreen : public TCombatScreen {
  public:
    void Build(TCombatDlgMode&) override { calls.push_back("build"); }
    // Counted apart from the calls, so that panel redraws do not shift the label sequence the
    // tests compare.
    void DrawPanels(TCombatDlgMode&) override { ++panelDraws; }
    void ShowAttackLabel(TCombatDlgMode&, int32_t panel, bool blink) override {
        calls.push_back("attack " + std::to_string(panel) + (blink ? " blink" : ""));
    }
    void ShowDamageLabel(TCombatDlgMode&, int32_t panel, bool blink) override {
        calls.push_back("damage " + std::to_string(panel) + (blink ? " blink" : ""));
    }
    void HideLabels() override { calls.push_back("hide"); }
    void EnableOk() override { calls.push_back("ok"); }
    void DrawReport(const std::vector<std::string>& lines) override { report = lines; }

    std::vector<std::string> calls;
    std::vector<std::string> report;
    int panelDraws = 0;
};

// The units are placed in the constructor, so the battle info is complete when Open hands it to
// the dialog. The root mode owns the dialog, and dlg dangles once OwnedModes is empty.
struct DialogBattle : Battle {
    TMode root{nullptr};
    TCombatDlgMode* dlg = nullptr;
    std::vector<int32_t> sounds;
    bool caps = false;
    FakeScreen screen;

    CombatUnit* fighter = nullptr;
    CombatUnit* target = nullptr;

    DialogBattle() {
        CombatArms f = Arms(2, 0);
        f.Atk[0] = 30000;
        fighter = &Place(0, 0, f, 10, 1);
        target = &Place(1, 0, Arms(0, 5), 3, 2);
    }
    void Open(bool quick) {
        dlg = new TCombatDlgMode(&root, world);
        dlg->CombatInfo = info;
        dlg->Quick = quick ? 1 : 0;
        dlg->PlaySE = [this](int32_t n) { sounds.push_back(n); };
        dlg->CapsLockOn = [this] { return caps; };
        if (!quick) dlg->Screen = &screen;
    }
    void Tick() { root.SubMode ? root.SubMode->Tick(nullptr, 0) : dlg->Tick(nullptr, 0); }
};

TEST(CombatDialog, QuickBattleResolvesOneActionPerFrameAndClosesItself) {
    DialogBattle b;
    b.Open(true);
    EXPECT_EQ(b.dlg->ModeName, "TCombatDlgMode");
    b.dlg->Tick(nullptr, 0); // prepare
    // Both units have speed 0, which gives one entry each.
    ASSERT_EQ(b.dlg->Resolver->ActionCount(), 2);
    b.dlg->Tick(nullptr, 0); // the fighter's action, losses applied at once
    EXPECT_EQ(b.target->Count, 0);
    EXPECT_EQ(b.dlg->State, 4);
    // A destroyed unit keeps its place in the queue, so its entry still costs a frame, and the
    // result stays at -1 until the frame after.
    b.dlg->Tick(nullptr, 0); // the wiped-out target's entry
    EXPECT_EQ(b.root.Result, -1);
    b.dlg->Tick(nullptr, 0); // the queue is empty: result and close
    EXPECT_EQ(b.root.Result, ResultCombat);
    EXPECT_EQ(b.dlg->State, 99);
    EXPECT_TRUE(b.sounds.empty());
    b.dlg->Tick(nullptr, 0); // frees the dialog
    EXPECT_TRUE(b.root.OwnedModes().empty());
}

TEST(CombatDialog, AnimatedBattlePlaysRecordsAndWaitsForOk) {
    DialogBattle b;
    b.Open(false);
    TCombatDlgMode& d = *b.dlg;
    d.Tick(nullptr, 0); // build
    EXPECT_EQ(b.screen.calls, std::vector<std::string>{"build"});
    d.Tick(nullptr, 0); // no records yet: the first action queues them
    // The three records are the attack, the hit and the destruction, played below one at a time.
    EXPECT_EQ(d.EffectQueue.Count(), 3);
    d.Tick(nullptr, 0); // attack label blinks
    EXPECT_EQ(d.State, 5);
    // The player's panels start at 0 and the enemy's at 7, so slot 0 against slot 0 shows as
    // attack 0 and damage 7.
    EXPECT_EQ(b.screen.calls.back(), "attack 0 blink");
    EXPECT_EQ(b.sounds, std::vector<int32_t>{122});
    d.Tick(nullptr, 0); // waits for the blink
    EXPECT_EQ(d.State, 5);
    EXPECT_EQ(b.target->Count, 3);
    // Reports the end of the blink, as the screen would; without it the dialog stays in state 5.
    d.LabelDone();
    d.Tick(nullptr, 0); // the hit is applied when it is played
    EXPECT_EQ(b.screen.calls.back(), "damage 7 blink");
    EXPECT_EQ(b.target->Count, 0);
    d.LabelDone();
    d.Tick(nullptr, 0); // destroyed: sound, wreck mark
    EXPECT_EQ(b.target->Wrecked, 1);
    EXPECT_EQ(b.sounds.back(), 120);
    EXPECT_EQ(b.screen.report,
              (std::vector<std::string>{"c1arms0の攻撃"_sj, "arms5は、3の損傷を受けた"_sj,
                                        "c2s5は全滅"_sj}));
    d.Tick(nullptr, 0); // the target's entry, spent
    EXPECT_FALSE(d.OkEnabled);
    uint16_t space = 32;
    d.KeyDown(nullptr, space, 0);
    EXPECT_EQ(d.State, 4); // Space does nothing before OK is enabled
    d.Tick(nullptr, 0);
    EXPECT_TRUE(d.OkEnabled);
    EXPECT_EQ(d.State, 2);
    d.KeyDown(nullptr, space, 0);
    EXPECT_EQ(d.State, 99);
    EXPECT_EQ(b.root.Result, ResultCombat);
    EXPECT_EQ(b.sounds.back(), 102);
}

TEST(CombatDialog, FastModeByCtrlOrCapsLockPlaysARecordPerFrame) {
    DialogBattle b;
    b.Open(false);
    TCombatDlgMode& d = *b.dlg;
    uint16_t key = 65;
    // Ctrl held together with Shift must not start fast mode; Ctrl alone does, whatever key comes
    // with it.
    d.KeyDown(nullptr, key, platform::kShiftCtrl | platform::kShiftShift);
    EXPECT_EQ(d.Fast, 0);
    d.KeyDown(nullptr, key, platform::kShiftCtrl);
    EXPECT_EQ(d.Fast, 1);
    uint16_t ctrl = 17;
    d.KeyUp(nullptr, ctrl, 0);
    EXPECT_EQ(d.Fast, 0);

    b.caps = true; // also closes the report by itself once OK is enabled
    int ticks = 0;
    while (!b.root.OwnedModes().empty() && ticks < 20) {
        b.Tick();
        ++ticks;
    }
    // Build, one action, three records, one spent entry, OK enabled, then closed by Caps Lock
    // and freed in the same frame.
    EXPECT_EQ(ticks, 8);
    EXPECT_EQ(b.root.Result, ResultCombat);
    // Fast labels do not blink, which is why the loop gets through without a LabelDone.
    EXPECT_EQ(b.screen.calls[1], "attack 0");
}

TEST(CombatDialog, DebugWipeEnemyEmptiesTheOtherSide) {
    DialogBattle b;
    DebugWipeEnemy = 1;
    b.Open(false);
    b.dlg->Tick(nullptr, 0);
    // The flag is global and read during the first tick, so it is reset before the checks and
    // cannot reach other tests.
    DebugWipeEnemy = 0;
    EXPECT_EQ(b.target->Count, 0);
    EXPECT_EQ(b.fighter->Count, 10);
}

} // namespace
