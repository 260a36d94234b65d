// Whole games with battles: turns played with the phase button, the player's units sent against
// his enemies and the computer factions attacking, every battle opening its dialog and leaving
// the world as its report tells.
#include "strategy_screen_fixture.h"

#include "engine/general_routines.h"
#include "strategy_ui/combat/combat_dialog.h"
#include "strategy_ui/combat/combat_screen.h"
#include "strategy_ui/combat/select_butai_dlg_mode.h"
#include "strategy_ui/combat/world_combat_dlg.h"
#include "world/combat_info.h"

#include <map>
#include <set>

namespace {

using platform::operator""_sj;

class Battles : public StrategyScreen {
  protected:
    struct Watch {
        bool quick = false;
        std::map<TButai*, int32_t> counts;
        std::map<TButai*, std::string> names, campNames;
        TInst* inst = nullptr;
        int32_t hp = 0;
        std::vector<std::string> report;
    };

    // Plays to the next player phase p, taking part in every battle on the way.
    bool PlayTo(int32_t p) {
        for (int i = 0; i < 60000 && !HasFatalFailure(); ++i) {
            TMode* current = game.Current();
            if (Mode().Phase == phase::kFaction)
                maxQueue = std::max(maxQueue, Mode().CombatQueue.Count());
            const bool inBattle = current && current->ModeName == "TCombatDlgMode";
            if (inBattle && !watching_) Begin(static_cast<TCombatDlgMode&>(*current));
            if (!inBattle && watching_) End();
            if (inBattle && Follow(static_cast<TCombatDlgMode&>(*current))) continue;
            if (auto* select = dynamic_cast<TSelectButaiDlgMode*>(current)) {
                Choose(*select);
                continue;
            }
            if (WaitForPhase(p, 1)) return true;
        }
        return false;
    }

    // The player's forces: the first candidates of the class shown, the first installation
    // that can be clicked, then OK, all with the mouse.
    void Choose(TSelectButaiDlgMode& dlg) {
        if (dlg.State != 2) {
            game.Frame();
            return;
        }
        ++selections;
        if (dlg.PlayerDefends()) ++defences;
        for (int n = 0; n < 3; ++n) {
            const TButtonSprite* cell = dlg.CandidateButtons[0];
            for (const TButtonSprite* c : dlg.CandidateButtons)
                if (c->Visible) {
                    cell = c;
                    break;
                }
            if (!cell->Visible) break;
            ClickSprite(*cell);
        }
        for (const TButtonSprite* icon : dlg.InstIcons)
            if (icon && icon->Visible && icon->Enabled) {
                ClickSprite(*icon);
                break;
            }
        ASSERT_TRUE(dlg.OkButton->Enabled) << "the force selection could not be confirmed";
        ClickSprite(*dlg.OkButton);
        game.Frames(2);
    }

    void Begin(TCombatDlgMode& dlg) {
        watching_ = true;
        ++battles;
        watch_ = {};
        watch_.quick = dlg.Quick != 0;
        const TCombatInfo& c = Mode().CurrentCombat;
        for (const auto& row : c.Front)
            for (TButai* u : row)
                if (u) {
                    watch_.counts[u] = u->Rec.Count;
                    watch_.names[u] = UnescapeText(u->Arms->Name.Str());
                    watch_.campNames[u] = u->Camp->Row->Name.Str() + u->Arms->ShortName.Str();
                }
        watch_.inst = c.TargetInst;
        if (c.TargetInst) watch_.hp = c.TargetInst->Data.HP;
        // The first reports blink record by record; Ctrl plays the later ones a record a frame.
        if (!dlg.Quick && animated >= 2) game.Key('A', platform::kShiftCtrl);
    }

    // An animated battle is played to its end and closed with its OK button; a quick one
    // closes by itself.
    // True when it clicked (the dialog may be gone).
    bool Follow(TCombatDlgMode& dlg) {
        watch_.report = dlg.MessageLines;
        if (dlg.Quick || !dlg.OkEnabled) return false;
        auto* screen = static_cast<TCombatSpriteScreen*>(dlg.Screen);
        EXPECT_TRUE(screen && screen->OkButton && screen->OkButton->Enabled);
        // A unit card is its own sprite here: its name, in the strip under the icon, lies on
        // the card's face, never see-through to the window behind it.
        for (int32_t k = 0; screen && k < TCombatSpriteScreen::kPanels; ++k) {
            const TButtonSprite* panel = screen->Panels[static_cast<std::size_t>(k)];
            if (k == 6 || k == 13 || !panel || !panel->Visible || !panel->Image) continue;
            int seeThrough = 0;
            for (int y = 41; y < panel->Image->Height(); ++y)
                for (int x = 0; x < panel->Image->Width(); ++x)
                    seeThrough += panel->Image->GetAlpha(x, y) != 0;
            EXPECT_EQ(seeThrough, 0) << k;
        }
        if (screen && screen->OkButton) ClickSprite(*screen->OkButton);
        return true;
    }

    static bool Names(const std::string& line, const std::string& name, const char* tail) {
        return line == name + tail;
    }

    // The world after the battle is what the report tells: the units it names as wiped out
    // have a count of 0, every unit that lost strength is named by a hit, and those it does not
    // name kept theirs.
    void End() {
        watching_ = false;
        const auto& report = watch_.report;
        if (!watch_.quick) ++animated;
        if (watch_.quick) {
            EXPECT_TRUE(report.empty());
        }
        for (const auto& [u, before] : watch_.counts) {
            if (u->IsFreed()) continue;
            EXPECT_GE(u->Rec.Count, 0);
            EXPECT_LE(u->Rec.Count, before);
            if (u->Rec.Count < before) ++losses;
            if (watch_.quick) continue;
            const std::string& name = watch_.names[u];
            const std::string& who = watch_.campNames[u];
            bool hit = false, wiped = false;
            for (const std::string& line : report) {
                hit = hit || line.rfind(name + "は、"_sj, 0) == 0;
                wiped = wiped || Names(line, who, "は全滅") || Names(line, who, "は撃沈");
                hit = hit || line.find("故障により損耗"_sj) != std::string::npos;
            }
            if (u->Rec.Count < before) {
                EXPECT_TRUE(hit) << "a loss the report does not tell";
            }
            if (wiped && u->Rec.Count != 0) {
                // Another unit of the same name and faction may be the one wiped out.
                int same = 0;
                for (const auto& [v, n] : watch_.campNames)
                    if (n == who) ++same;
                EXPECT_GT(same, 1) << "reported wiped out, still counted";
            }
        }
        if (watch_.inst) {
            EXPECT_LE(watch_.inst->Data.HP, watch_.hp);
        }
        for (const auto& row : Mode().CurrentCombat.Front)
            for (const TButai* u : row)
                if (u) {
                    EXPECT_FALSE(u->IsFreed());
                }
        for (const TButai* u : Mode().CombatQueue.Items())
            EXPECT_FALSE(u->IsFreed());
    }

    // Up to three of the player's units in each border area are sent against a hostile
    // neighbour.
    void OrderAttacks() {
        TSLGWorld& w = Mode().World();
        TCamp* player = w.PlayerCamp;
        std::set<TArea*> used;
        for (TButai* u : std::vector<TButai*>(w.ButaiList.Items())) {
            if (u->Camp != player || !u->Area || u->Rec.State != 0 || u->Rec.Count <= 0) continue;
            if (u->Carrier || u->Domain() != 0 || used.count(u->Area)) continue;
            const TAreaRec& row = *u->Area->Row;
            for (int k = 0; k < MaxConnections; ++k) {
                TArea* n = w.AreaAt(row.ConnIndex[k]);
                if (!n || !n->IsLand() || !n->Owner || !n->Owner->IsHostile(player)) continue;
                u->OrderMove(n->Index, 0);
                if (u->Rec.State != 0) ++ordered_[u->Area];
                if (ordered_[u->Area] >= 3) used.insert(u->Area);
                break;
            }
        }
        ordered_.clear();
    }

    int battles = 0, animated = 0, losses = 0, selections = 0, defences = 0;
    int32_t maxQueue = 0;

  private:
    bool watching_ = false;
    Watch watch_;
    std::map<TArea*, int> ordered_;
};

// A war of twenty turns in five parts of four that run side by side: the first from a new game,
// each later one from the war the computer players fought on their own up to its first turn,
// loaded from the title. One turn under the sanitizers: the first turn already has every kind of
// battle, the player's attacks and defences with their force selections, animated battles and the
// computers' quick ones.
constexpr int kPartTurns = kSanitizedBuild ? 1 : 4;

class BattlesOfAWar : public ::testing::WithParamInterface<int32_t>,
                      public WarFromTurn,
                      public Battles {
  protected:
    BattlesOfAWar() : WarFromTurn(GetParam()) {}
    void SetUp() override { StartAt(*this); }
};

TEST_P(BattlesOfAWar, FightEveryBattleThroughItsDialogs) {
    ASSERT_EQ(GameProgress.Turn(), first);
    int turnsWithOrders = 0;
    for (int turn = 0; turn < kPartTurns; ++turn) {
        const int32_t t = GameProgress.Turn();
        ClickSprite(*Screen().PhaseButton);
        ASSERT_TRUE(PlayTo(phase::kCommand)) << "turn " << t;
        OrderAttacks();
        maxQueue = 0;
        const int before = battles;
        ClickSprite(*Screen().PhaseButton);
        ASSERT_TRUE(PlayTo(phase::kPrepare)) << "turn " << t;
        if (Mode().GameEnded) break;
        EXPECT_EQ(GameProgress.Turn(), t + 1);
        if (maxQueue > 0) {
            ++turnsWithOrders;
            EXPECT_GT(battles, before) << "turn " << t << ": attack orders and no battle";
        }
        EXPECT_EQ(Mode().CurrentCombat.Attackers.Count(), 0) << "turn " << t;
        EXPECT_EQ(Mode().PreparedAttackers, nullptr) << "turn " << t;
    }
    EXPECT_GT(turnsWithOrders, 0);
    EXPECT_GT(animated, 0);
    EXPECT_GT(battles, animated);    // the computers' battles among themselves are quick
    EXPECT_GT(selections, defences); // attacks
    EXPECT_GT(defences, 0);
    EXPECT_GT(losses, 0);
}

const std::vector<int32_t> kFirstTurns =
    kSanitizedBuild ? std::vector<int32_t>{1} : std::vector<int32_t>{1, 5, 9, 13, 17};

INSTANTIATE_TEST_SUITE_P(TwentyTurns, BattlesOfAWar, ::testing::ValuesIn(kFirstTurns),
                         WarFromTurn::Name);

// Six units a side, the player attacking an installation of the other side and defending one of
// his own: every unit card and the installation card stand clear of one another.
TEST_F(Battles, SixUnitsASideKeepEveryCardClearOfTheOthers) {
    TSLGWorld& w = Mode().World();
    TCamp* player = w.PlayerCamp;
    TArea* home = nullptr;
    TArea* enemy = nullptr;
    for (TArea* a : w.Areas) {
        if (!a || !a->IsLand() || !a->Slots[0] || !a->Owner) continue;
        if (!home && a->Owner == player) home = a;
        if (!enemy && a->Owner->IsHostile(player) && a->Owner->Index > 2) enemy = a;
    }
    ASSERT_TRUE(home && enemy);
    const int32_t arms = home->MainUnits().front()->Rec.ArmsIndex;
    for (const bool playerAttacks : {true, false}) {
        SCOPED_TRACE(playerAttacks ? "attacking" : "defending");
        TCombatInfo& c = Mode().CurrentCombat;
        c.ClearUnits();
        TArea* fought = playerAttacks ? enemy : home;
        c.ComAttacker = playerAttacks ? 0 : 1;
        c.AttackerCamp = playerAttacks ? player : enemy->Owner;
        c.DefenderCamp = playerAttacks ? enemy->Owner : player;
        c.TargetArea = fought;
        c.TargetInst = fought->Slots[0];
        for (int32_t k = 0; k < 6; ++k)
            for (int32_t side = 0; side < 2; ++side) {
                TButai* u = w.NewButai(fought->Slots[0], arms);
                u->SetCamp(side == 0 ? c.AttackerCamp : c.DefenderCamp);
                c.Front[side][k] = u;
                (side == 0 ? c.Attackers : c.Defenders).Add(u);
            }
        auto* dlg = new TWorldCombatDlgMode(Mode(), c, false);
        game.Frame();
        auto* screen = static_cast<TCombatSpriteScreen*>(dlg->Screen);
        ASSERT_TRUE(screen);
        std::vector<const TButtonSprite*> shown;
        for (const TButtonSprite* p : screen->Panels)
            if (p && p->Visible && p->Image) shown.push_back(p);
        EXPECT_EQ(shown.size(), 13u); // twelve units and the fought installation
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const TButtonSprite& a = *shown[i];
                const TButtonSprite& b = *shown[j];
                const bool apart = a.X + a.Image->Width() <= b.X || b.X + b.Image->Width() <= a.X ||
                                   a.Y + a.Image->Height() <= b.Y || b.Y + b.Image->Height() <= a.Y;
                EXPECT_TRUE(apart)
                    << "cards at (" << a.X << ", " << a.Y << ") and (" << b.X << ", " << b.Y << ")";
            }
        dlg->State = 99;
        game.Frames(2);
        ASSERT_EQ(game.Current(), &Mode());
        for (int32_t side = 0; side < 2; ++side)
            for (TButai* u : c.Front[side])
                if (u) w.DeleteButai(u);
        c.ClearUnits();
        w.CollectFreedButai();
    }
}

} // namespace
