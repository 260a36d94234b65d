// The economy's dialogs opened from the strategy screen's tools and charts in a new game, used
// and closed, with what they change in the world.
#include "strategy_screen_fixture.h"
#include "strategy_ui/dialogs/arms_detail_dlg_mode.h"
#include "strategy_ui/dialogs/build_dlg_mode.h"
#include "strategy_ui/dialogs/custom_dlg_mode.h"
#include "strategy_ui/dialogs/develop_dlg_mode.h"
#include "strategy_ui/dialogs/product_dlg_mode.h"
#include "strategy_ui/screen/charts.h"

#include <algorithm>

namespace {

// The select, open and row helpers return null when nothing fits, so a test asserts each pointer
// before using it. The usual order is to select an installation, set the faction's means, open the
// dialog, click, and compare the world's records with the values from before.
struct EconomyDialogs : StrategyScreen {
    TSLGWorld& World() { return Mode().World(); }
    // This is the live row of the player's camp, so assigning through it changes what the dialogs
    // can spend.
    TCampRec& Player() { return *World().PlayerCamp->Row; }

    // The player's first installation whose rules enable the tool, with its slot icon clicked.
    TInst* SelectInstWhere(bool (*wanted)(const TInstTools&, const TInst&)) {
        TSLGWorld& w = World();
        for (TArea* area : w.Areas) {
            if (!area || area->Owner != w.PlayerCamp) continue;
            for (int32_t s = 0; s < SlotCount; ++s) {
                TInst* inst = area->Slots[s];
                // The tools are asked for the prepare phase, in which the tests open the dialogs.
                if (!inst || !wanted(InstToolsFor(w, phase::kPrepare, *area, *inst), *inst))
                    continue;
                // The area must be shown before its icons are looked at, as the same icon sprites
                // serve whichever area is selected.
                Screen().ShowSelection(area->Index, 0, 0);
                TButtonSprite& icon = *Screen().SlotIcons[static_cast<std::size_t>(s)];
                if (!icon.Visible) continue;
                ClickSprite(icon);
                // The click counts only if the world now names this installation as selected;
                // otherwise the search goes on.
                if (w.SelectedInst == inst) return inst;
            }
        }
        return nullptr;
    }
    TInst* SelectProducer() {
        return SelectInstWhere([](const TInstTools& t, const TInst& inst) {
            // Production and development open from the same tool button, so a site that offers
            // development is ruled out here. Capacity must be above zero for the dialog to have a
            // slot to fill.
            return t.Produce && !t.Develop && inst.Data.Capacity > 0;
        });
    }
    TInst* SelectDevelopmentSite() {
        return SelectInstWhere([](const TInstTools& t, const TInst&) { return t.Develop; });
    }
    TInst* SelectBuildable() {
        return SelectInstWhere([](const TInstTools& t, const TInst&) { return t.Build; });
    }

    // Gives null both for a disabled tool and when the screen on top after two frames is of
    // another type, since the cast then fails.
    template <typename Dialog> Dialog* Open(TButtonSprite& tool) {
        if (!tool.Enabled) return nullptr;
        ClickSprite(tool);
        game.Frames(2);
        return dynamic_cast<Dialog*>(game.Current());
    }
    TProductDlgMode* OpenProduct() { return Open<TProductDlgMode>(*Screen().InstTools[1]); }
    TBuildDlgMode* OpenBuild() { return Open<TBuildDlgMode>(*Screen().InstTools[0]); }
    TDevelopDlgMode* OpenDevelop() { return Open<TDevelopDlgMode>(*Screen().InstTools[1]); }

    // Closes the open dialog without a choice; the frames let it hand control back before the
    // caller looks at the current mode.
    void RightClickAway() {
        ClickAt(game, 400, 20, MouseButton::Right);
        game.Frames(3);
    }
    // State 3 marks a unit still in production, so an order raises this count by one and
    // completion lowers it.
    int32_t Producing(const TInst& inst) {
        return static_cast<int32_t>(
            std::count_if(inst.Butais.Items().begin(), inst.Butais.Items().end(),
                          [](const TButai* u) { return u->Rec.State == 3; }));
    }
    // The row button that shows arms index a, if one does.
    TButtonSprite* RowOf(TProductDlgMode& dlg, int32_t a) {
        for (TButtonSprite* r : dlg.RowButtons)
            if (r->Tag == a) return r;
        return nullptr;
    }
    void EndTurn() {
        // The first click leaves the prepare phase and the second leaves the command phase, which
        // together make one full turn. A failed assertion here ends only this helper, not the test
        // that called it.
        ClickSprite(*Screen().PhaseButton);
        ASSERT_TRUE(WaitForPhase(phase::kCommand));
        ClickSprite(*Screen().PhaseButton);
        ASSERT_TRUE(WaitForPhase(phase::kPrepare));
    }
};

TEST_F(EconomyDialogs, TwoClicksOnARowOrderAUnitChargedAtOnceThatIsReadyAfterItsTurns) {
    TInst* inst = SelectProducer();
    ASSERT_TRUE(inst);
    // Round sums make the charge easy to read: a weapon costing 300 funds would leave 99700.
    Player().Money = Player().Indus = 100000;
    TProductDlgMode* dlg = OpenProduct();
    ASSERT_TRUE(dlg);
    ASSERT_FALSE(dlg->Candidates.empty());
    EXPECT_EQ(static_cast<int32_t>(dlg->SlotButtons.size()), dlg->Capacity);
    const int32_t a = dlg->Candidates[0];
    TArmsRec& row = World().Tables().ArmsRows[static_cast<std::size_t>(a)];
    // The row is a reference into the world's tables, so the shorter time reaches the order. The
    // guard ensures that setting 2 never lengthens a production.
    ASSERT_GE(row.ProdTurns, 2);
    row.ProdTurns = 2; // as the construction below, in fewer turns of war
    TButtonSprite* rowButton = RowOf(*dlg, a);
    ASSERT_TRUE(rowButton);
    // Counts are compared with this value because the installation may already have units in
    // production.
    const int32_t before = Producing(*inst);

    ClickSprite(*rowButton); // the detail only
    // LastClicked remembers the row between the two clicks. The order sets it back to -1, which is
    // why a third click counts as a first one again.
    EXPECT_EQ(dlg->LastClicked, a);
    EXPECT_TRUE(dlg->StartButton->Enabled);
    EXPECT_EQ(Producing(*inst), before);
    ClickSprite(*rowButton); // the order
    EXPECT_EQ(Producing(*inst), before + 1);
    EXPECT_EQ(Player().Money, 100000 - row.ProdFunds);
    EXPECT_EQ(Player().Indus, 100000 - row.ProdIndus);
    EXPECT_EQ(inst->Data.Activity, 0x20000);
    EXPECT_EQ(dlg->LastClicked, -1);
    // A new unit goes to the end of the list. The pointer is kept through the turns below to
    // follow this same unit.
    TButai* unit = inst->Butais.Items().back();
    EXPECT_EQ(unit->Rec.ArmsIndex, a);
    EXPECT_EQ(unit->Rec.TurnsLeft, row.ProdTurns);
    EXPECT_EQ(unit->Camp, World().PlayerCamp);

    ClickSprite(*rowButton); // a third click shows the detail again
    EXPECT_EQ(Producing(*inst), before + 1);
    // The third click has chosen the row again, so the button has a weapon to order and the total
    // spent becomes twice its price.
    ClickSprite(*dlg->StartButton); // the start button orders another
    EXPECT_EQ(Producing(*inst), before + 2);
    EXPECT_EQ(Player().Money, 100000 - 2 * row.ProdFunds);

    // The dialog must be closed first, because ending a turn clicks a button of the strategy
    // screen.
    RightClickAway();
    EXPECT_EQ(game.Current(), &Mode());
    EXPECT_EQ(Mode().ModeState, mode_state::kRunning);

    QuickBattles();
    // At most two turns are played, and fewer if the unit leaves production sooner.
    for (int32_t t = 0; t < row.ProdTurns && unit->Rec.State == 3; ++t)
        EndTurn();
    EXPECT_NE(unit->Rec.State, 3);
    EXPECT_FALSE(unit->IsFreed());
}

TEST_F(EconomyDialogs, ProductionRefusesWithoutMeansOrRoomAndStillClosesWithItsResult) {
    struct Case {
        const char* what;
        int32_t money, indus, capacity;
    };
    // Each case takes away just one requirement. A capacity of -1 means leave it as it is, while 0
    // is a real value that removes all room, hence the test for zero or more below.
    for (const Case c : {Case{"no funds", 0, 100000, -1}, Case{"no industry", 100000, 0, -1},
                         Case{"no room", 100000, 100000, 0}}) {
        SCOPED_TRACE(c.what);
        TInst* inst = SelectProducer();
        ASSERT_TRUE(inst);
        const int32_t capacity = inst->Data.Capacity;
        if (c.capacity >= 0) inst->Data.Capacity = c.capacity;
        Player().Money = c.money;
        Player().Indus = c.indus;
        TProductDlgMode* dlg = OpenProduct();
        ASSERT_TRUE(dlg);
        ASSERT_FALSE(dlg->Candidates.empty());
        TButtonSprite* rowButton = RowOf(*dlg, dlg->Candidates[0]);
        ASSERT_TRUE(rowButton);
        const int32_t units = inst->Butais.Count();
        // With the means at hand these two clicks would place an order, so an unchanged unit count
        // shows the refusal.
        ClickSprite(*rowButton);
        ClickSprite(*rowButton);
        EXPECT_FALSE(dlg->StartButton->Enabled);
        EXPECT_EQ(inst->Butais.Count(), units);
        EXPECT_EQ(Player().Money, c.money);
        EXPECT_EQ(Player().Indus, c.indus);
        RightClickAway();
        EXPECT_EQ(game.Current(), &Mode());
        EXPECT_EQ(Mode().ModeState, mode_state::kRunning);
        // The cases share one world, and the producer search skips a capacity of 0, so the old
        // value has to come back before the next round.
        inst->Data.Capacity = capacity;
    }
}

TEST_F(EconomyDialogs, TheSlotRowStopsAtFifteenWhateverTheTablesSay) {
    TInst* inst = SelectProducer();
    ASSERT_TRUE(inst);
    // The value is set before the dialog opens and lies well above the limit, so an uncapped row
    // would show 40 slots.
    inst->Data.Capacity = 40;
    TProductDlgMode* dlg = OpenProduct();
    ASSERT_TRUE(dlg);
    EXPECT_LE(dlg->Capacity, TProductDlgMode::kMaxSlots);
    EXPECT_EQ(static_cast<int32_t>(dlg->SlotButtons.size()), dlg->Capacity);
    RightClickAway();
}

// The slot row of the dialog as it stands, carried on to the capacity of every producing type
// of the sample tables: the last slot ends left of the weapon list.
TEST_F(EconomyDialogs, EverySampleProducerFitsItsSlotsLeftOfTheWeaponList) {
    TInst* inst = SelectProducer();
    ASSERT_TRUE(inst);
    const int32_t capacity = inst->Data.Capacity;
    // Two slots are the fewest from which the distance between neighbours can be measured.
    inst->Data.Capacity = 2;
    TProductDlgMode* dlg = OpenProduct();
    ASSERT_TRUE(dlg);
    ASSERT_EQ(dlg->SlotButtons.size(), 2u);
    const TButtonSprite& first = *dlg->SlotButtons[0];
    ASSERT_TRUE(first.Image);
    const int32_t left = first.X, width = first.Image->Width();
    const int32_t step = dlg->SlotButtons[1]->X - left;
    const int32_t list = dlg->RowButtons[0]->X;
    RightClickAway();
    inst->Data.Capacity = capacity;

    const WorldTables& t = World().Tables();
    int producers = 0;
    for (int32_t i = 0; i < t.InstTypeCount; ++i) {
        const TInstRec& type = t.InstTypeRows[static_cast<std::size_t>(i)];
        if (type.Category == 0) continue;
        ++producers;
        const int32_t slots = std::min(type.Capacity, TProductDlgMode::kMaxSlots);
        // The right edge of the last slot is the first slot's left edge, plus one step for each
        // further slot, plus one width. With left 20, step 30, width 28 and 5 slots this gives 20
        // + 120 + 28 = 168, which may touch the list but not pass it.
        EXPECT_LE(left + step * (slots - 1) + width, list)
            << platform::SjisToUtf8(type.Name.Str()) << " holds " << type.Capacity;
    }
    // Without this check the loop could skip nearly every row and still pass.
    EXPECT_GT(producers, 3);
}

TEST_F(EconomyDialogs, AStartedConstructionIsChargedAndCompletesAfterItsTurns) {
    TInst* inst = SelectBuildable();
    ASSERT_TRUE(inst);
    Player().Money = Player().Indus = 100000;
    TBuildDlgMode* dlg = OpenBuild();
    ASSERT_TRUE(dlg);
    ASSERT_FALSE(dlg->TargetButtons.empty());
    // An entry can be picked by its label or by its button. The label is clicked first and its
    // choice kept, so that the button can be shown to give the same type.
    ClickSprite(*dlg->LabelButtons[0]);
    const int32_t byLabel = dlg->TargetType;
    ClickSprite(*dlg->TargetButtons[0]);
    EXPECT_EQ(dlg->TargetType, byLabel);
    const int32_t t = dlg->TargetType;
    // A negative target means no type is chosen and must not be used as an index.
    ASSERT_GE(t, 0);
    // Two turns of building show the countdown as well as the sample data's six, and each turn
    // is a whole war's turn of frames.
    TInstRec& row = World().Tables().InstTypeRows[static_cast<std::size_t>(t)];
    ASSERT_GE(row.BuildTurns, 2);
    row.BuildTurns = 2;
    // A copy keeps the costs and name as they were when the order was given, whatever the turns do
    // to the table.
    const TInstRec target = row;
    ASSERT_TRUE(dlg->StartButton->Enabled);
    ClickSprite(*dlg->StartButton);
    // Starting closes the dialog by itself, so no right click is needed here.
    game.Frames(3);
    EXPECT_EQ(game.Current(), &Mode());
    EXPECT_EQ(Mode().ModeState, mode_state::kRunning);
    EXPECT_EQ(inst->Data.UpgradeTarget, t);
    EXPECT_EQ(inst->Data.Countdown, target.BuildTurns);
    EXPECT_EQ(Player().Money, 100000 - target.FundsCost);
    EXPECT_EQ(Player().Indus, 100000 - target.IndusCost);

    QuickBattles();
    for (int32_t turn = 0; turn < target.BuildTurns && inst->Data.Countdown > 0; ++turn)
        EndTurn();
    EXPECT_EQ(inst->Data.Countdown, 0);
    // Until completion only UpgradeTarget points to the new type; the installation takes over its
    // name when the countdown ends.
    EXPECT_EQ(inst->Data.Name.View(), target.Name.View());
}

TEST_F(EconomyDialogs, ATypeReservedForAnotherFactionGivesItsPlaceToTheNextEntry) {
    TInst* inst = SelectBuildable();
    ASSERT_TRUE(inst);
    TSLGWorld& w = World();
    // Two ordinary types as entries 0 and 1; the first is then reserved for another faction.
    std::vector<int32_t> types;
    for (int32_t t = 2; t < w.Tables().InstTypeCount && types.size() < 2; ++t) {
        const TInstRec& r = w.Tables().InstTypeRows[static_cast<std::size_t>(t)];
        // An entry is stored by name, so types with an empty name or "-1" cannot serve, nor can
        // one that is already reserved.
        if (r.OnlyCamp == 0 && r.Category != 8 && !r.Name.View().empty() && r.Name.View() != "-1")
            types.push_back(t);
    }
    ASSERT_EQ(types.size(), 2u);
    // The whole record is saved because the upgrade names are overwritten below.
    const TInstRec own = inst->Data;
    for (int32_t i = 0; i < TBuildDlgMode::kEntries; ++i)
        inst->Data.UpgradeTo[i].Set("");
    for (int32_t i = 0; i < 2; ++i)
        inst->Data.UpgradeTo[i] = w.Tables().InstTypeRows[static_cast<std::size_t>(types[i])].Name;
    const std::vector<int32_t> entries = {0, 1};
    TInstRec& reserved = w.Tables().InstTypeRows[static_cast<std::size_t>(types[0])];
    const int32_t onlyCamp = reserved.OnlyCamp;
    // Zero stands for no reservation, so the value must be neither 0 nor the player's own index. A
    // player with index 1 gives 2.
    reserved.OnlyCamp = w.PlayerCamp->Index + 1;
    TBuildDlgMode* dlg = OpenBuild();
    ASSERT_TRUE(dlg);
    ASSERT_FALSE(dlg->TargetButtons.empty());
    // The tag holds the entry number and not the button's position: the first button now carries
    // entry 1.
    EXPECT_EQ(dlg->TargetButtons[0]->Tag, entries[1]);
    ClickSprite(*dlg->TargetButtons[0]);
    EXPECT_EQ(dlg->TargetType, w.InstTypeIndexByName(inst->Data.UpgradeTo[entries[1]].View()));
    RightClickAway();
    reserved.OnlyCamp = onlyCamp;
    inst->Data = own;
}

TEST_F(EconomyDialogs, ABuildWithoutTheMeansStaysDisabledAndARightClickLeavesNoResult) {
    TInst* inst = SelectBuildable();
    ASSERT_TRUE(inst);
    Player().Money = 0;
    TBuildDlgMode* dlg = OpenBuild();
    ASSERT_TRUE(dlg);
    ASSERT_FALSE(dlg->TargetButtons.empty());
    ClickSprite(*dlg->TargetButtons[0]);
    const TInstRec& target =
        World().Tables().InstTypeRows[static_cast<std::size_t>(dlg->TargetType)];
    // A type that costs no funds could still be started with no money, so the button is checked
    // only when there is a price.
    if (target.FundsCost > 0) {
        EXPECT_FALSE(dlg->StartButton->Enabled);
    }
    RightClickAway();
    EXPECT_EQ(game.Current(), &Mode());
    EXPECT_EQ(Mode().Result, -1);
    // Unlike the production dialog, which returns the mode to running on a right click, this one
    // leaves it waiting with the result untouched.
    EXPECT_EQ(Mode().ModeState, mode_state::kWaitChild);
    EXPECT_EQ(inst->Data.Countdown, 0);
    EXPECT_EQ(Player().Money, 0);
}

TEST_F(EconomyDialogs, AMarkedUnitIsRefitForOneTurnAtTheCostOfTheDifference) {
    TSLGWorld& w = World();
    TArea* capital = w.AreaAt(w.AreaIndexByName(w.PlayerCamp->Row->Capital.View()));
    ASSERT_TRUE(capital);
    Screen().ShowSelection(capital->Index, 0, 0);
    TButtonSprite* rowOfUnit = nullptr;
    for (TButtonSprite* r : Screen().UnitRows) {
        auto* u = static_cast<TButai*>(r->Data);
        // A row may be hidden or hold no unit, so both are checked before the unit's camp and
        // state are read.
        if (r->Visible && u && u->Camp == w.PlayerCamp && u->Rec.State == 0) {
            rowOfUnit = r;
            break;
        }
    }
    ASSERT_TRUE(rowOfUnit);
    // Its type refits to a developed product of the faction (the tool needs a first entry).
    TArmsRec& own = *static_cast<TButai*>(rowOfUnit->Data)->Arms;
    // The search stops at the first weapon that differs from the unit's own, belongs to the
    // faction and has DevState 1, the value a finished development leaves.
    int32_t target = -1;
    for (int32_t a = 0; a < w.Tables().ArmsCount && target < 0; ++a)
        if (&w.Tables().ArmsRows[static_cast<std::size_t>(a)] != &own && w.PlayerCamp->HasArms(a) &&
            w.Tables().ArmsRows[static_cast<std::size_t>(a)].DevState == 1)
            target = a;
    ASSERT_GE(target, 0);
    const int32_t entry = 0;
    // All entries are blanked before one is filled, so the dialog has a single candidate to offer.
    for (int32_t i = 0; i < TCustomDlgMode::kEntries; ++i)
        own.RefitName[i].Set("-1");
    own.RefitName[entry] = w.Tables().ArmsRows[static_cast<std::size_t>(target)].Name;
    auto* unit = static_cast<TButai*>(rowOfUnit->Data);
    // The old type is copied because its costs are still needed after the refit has been ordered.
    const TArmsRec from = *unit->Arms;
    // The refit is stored by name, so the expected index comes from the same lookup and still
    // holds if two rows share a name.
    const int32_t t = w.ArmsIndexByName(from.RefitName[entry].View());
    const TArmsRec& to = w.Tables().ArmsRows[static_cast<std::size_t>(t)];
    Player().Money = Player().Indus = 100000;
    ClickSprite(*rowOfUnit);
    // The refit tool works on marked units, so the row click has to have marked this one before
    // the tool is opened.
    ASSERT_TRUE(unit->Marked);
    auto* dlg = Open<TCustomDlgMode>(*Screen().UnitTools[2]);
    ASSERT_TRUE(dlg);
    TButtonSprite* candidate = nullptr;
    for (TButtonSprite* b : dlg->CandidateButtons)
        if (b->Tag == entry) candidate = b;
    ASSERT_TRUE(candidate);
    ClickSprite(*candidate);
    EXPECT_EQ(dlg->Target, t);
    ASSERT_TRUE(dlg->StartButton->Enabled);
    ClickSprite(*dlg->StartButton);
    game.Frames(3);
    EXPECT_EQ(game.Current(), &Mode());
    EXPECT_EQ(Mode().ModeState, mode_state::kRunning);
    EXPECT_EQ(unit->Rec.State, 1);
    EXPECT_EQ(unit->Rec.RefitTarget, t);
    EXPECT_EQ(unit->Rec.TurnsLeft, 1);
    EXPECT_FALSE(unit->Marked);
    // The price is half of what remains after taking half the old cost from the new one, and never
    // below zero. From 600 to 1000 it is (1000 - 300) / 2 = 350; from 600 to 200 it would be -50
    // and becomes 0.
    const auto cost = [](int64_t now, int64_t before) {
        return std::max<int64_t>(0, (now - before / 2) / 2);
    };
    EXPECT_EQ(Player().Money, 100000 - cost(to.ProdFunds, from.ProdFunds));
    EXPECT_EQ(Player().Indus, 100000 - cost(to.ProdIndus, from.ProdIndus));
}

TEST_F(EconomyDialogs, AStartedDevelopmentIsChargedAndTheTypeIsDevelopedAfterItsTurns) {
    TInst* inst = SelectDevelopmentSite();
    ASSERT_TRUE(inst);
    // Development draws on funds and development points, not on industry, so these two are filled.
    Player().Money = Player().Devel = 100000;
    TDevelopDlgMode* dlg = OpenDevelop();
    ASSERT_TRUE(dlg);
    ASSERT_FALSE(dlg->Candidates.empty());
    const int32_t a = dlg->Candidates[0];
    TArmsRec& row = World().Tables().ArmsRows[static_cast<std::size_t>(a)];
    ASSERT_GE(row.DevTurns, 2);
    row.DevTurns = 2; // as the construction above, in fewer turns of war
    ASSERT_EQ(dlg->RowButtons[0]->Tag, a);
    ClickSprite(*dlg->RowButtons[0]);
    ASSERT_TRUE(dlg->StartButton->Enabled);
    ClickSprite(*dlg->StartButton);
    game.Frames(3);
    EXPECT_EQ(game.Current(), &Mode());
    EXPECT_EQ(Mode().ModeState, mode_state::kRunning);
    // DevState is 2 while the work runs and 1 once it is done. The row also records area and slot,
    // which tie it to the site doing the work.
    EXPECT_EQ(row.DevState, 2);
    EXPECT_EQ(row.DevCountdown, row.DevTurns);
    EXPECT_EQ(row.DevArea, inst->AreaNo);
    EXPECT_EQ(row.DevSlot, inst->SlotNo);
    // The low part carries the weapon's index, so index 5 gives 0x10005. Production sets a fixed
    // value without an index.
    EXPECT_EQ(inst->Data.Activity, 0x10000 + a);
    // The funds charged are the price of producing one unit; only the development points have a
    // cost of their own.
    EXPECT_EQ(Player().Money, 100000 - row.ProdFunds);
    EXPECT_EQ(Player().Devel, 100000 - row.DevCost);
    // The busy site offers the tool no more.
    EXPECT_FALSE(InstToolsFor(World(), phase::kPrepare, *inst->Area, *inst).Develop);

    QuickBattles();
    for (int32_t t = 0; t < row.DevTurns && row.DevState == 2; ++t)
        EndTurn();
    EXPECT_EQ(row.DevState, 1);
    // Zero marks the site as idle again.
    EXPECT_EQ(inst->Data.Activity, 0);
}

TEST_F(EconomyDialogs, ARowOfTheWeaponChartOpensItsSheetThatOkCloses) {
    ClickSprite(*Screen().ArmsChartButton);
    game.Frames(2);
    TCharts& charts = *Screen().Charts;
    ASSERT_TRUE(charts.IsOpen());
    const int32_t a = charts.Rows[0]->Tag;
    // A row without a weapon would have a negative tag and no sheet to open.
    ASSERT_GE(a, 0);
    ClickSprite(*charts.Rows[0]);
    game.Frames(2);
    auto* dlg = dynamic_cast<TArmsDetailDlgMode*>(game.Current());
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->ArmsIndex, a);
    ClickSprite(*dlg->OkButton);
    game.Frames(3);
    EXPECT_EQ(game.Current(), &Mode());
    // The sheet opens over the chart, so closing it must leave the chart open, with 0 as the
    // result of OK.
    EXPECT_TRUE(charts.IsOpen());
    EXPECT_EQ(Mode().Result, 0);
}

} // namespace
