#include "dialog_fixture.h"
#include "strategy_ui/dialogs/product_dlg_mode.h"
#include "strategy_ui/war_dialogs.h"
#include "support/small_world.h"

namespace {

using namespace small_world;

// The production dialog over a strategy mode holding the small world, opened at L0's city.
struct ProductDialog : DialogTest {
    void SetUp() override {
        DialogTest::SetUp();
        mode = new TSLGMode(&Root());
        InstallWarDialogs(*mode);
        Fill(mode->World(), [](WorldTables& t) {
            const char* const products[] = {"Tank", "-1", "Inf", "Nope", "DD", "Msl"};
            TCampRec& a = t.CampRows[A];
            for (int i = 0; i < MaxProducts; ++i)
                a.Products[i].Set("-1");
            for (int i = 0; i < 6; ++i)
                a.Products[i].Set(products[i]);
            for (int k : {Tank, Infantry, Destroyer, Rocket})
                t.ArmsRows[k].DevState = 1;
            t.ArmsRows[Infantry].DevState = 0;
            t.ArmsRows[Tank].FactoryNeed = 1;
            t.ArmsRows[Infantry].FactoryNeed = 1;
            t.ArmsRows[Destroyer].FactoryNeed = 2;
            t.ArmsRows[Rocket].FactoryNeed = 8;
        });
        // Past its start: the world is the one filled here.
        mode->ModeState = mode_state::kRunning;
        Frame();
        inst = mode->World().AreaAt(L0)->Slots[0];
        inst->Data.Category = 1 | 8;
        inst->Data.Capacity = 10;
        inst->Area->Recount();
    }
    TProductDlgMode* Open() {
        mode->Dialogs().OpenProductDialog(*inst);
        Frame();
        return dynamic_cast<TProductDlgMode*>(form->CurrentMode);
    }
    TSLGMode* mode = nullptr;
    TInst* inst = nullptr;
};

TEST_F(ProductDialog, ListsTheDevelopedProductsTheFactoryServesInTheFactionsOrder) {
    // "-1" and an unknown name are passed over, the undeveloped infantry and the sea type left
    // out; the later names still come.
    TProductDlgMode* dlg = Open();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->Candidates, (std::vector<int32_t>{Tank, Rocket}));
    EXPECT_EQ(dlg->RowButtons[0]->Tag, Tank);
    EXPECT_EQ(dlg->RowButtons[1]->Tag, Rocket);
    EXPECT_EQ(dlg->RowButtons[2]->Tag, -1);
    dlg->RowClick(2); // a row that never held an entry
    EXPECT_EQ(dlg->LastClicked, -1);
}

TEST_F(ProductDialog, TheCapacityCountsTheRoomOfTheInstallationsDomainGroup) {
    TArea& area = *mode->World().AreaAt(L0);
    struct Case {
        int32_t category, capacity;
    };
    // Land, sea, air and the missile factory, which counts in the land group.
    for (const Case c : {Case{1, 10}, Case{2, 2}, Case{4, 1}, Case{8, 10}}) {
        SCOPED_TRACE(c.category);
        inst->Data.Category = c.category;
        TButai* producing = mode->World().NewButai(inst, Tank);
        producing->Rec.State = 3;
        area.Capacity[0] = 9999;
        area.Capacity[1] = 3;
        area.Capacity[2] = 5;
        area.ButaiCount[0] = area.ButaiCount[1] = 2;
        area.ButaiCount[2] = 5;
        TProductDlgMode* dlg = Open();
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->Capacity, c.capacity);
        EXPECT_EQ(static_cast<int32_t>(dlg->SlotButtons.size()), c.capacity);
        dlg->RightClick(nullptr);
        Frame();
        Frame();
        EXPECT_EQ(form->CurrentMode, mode);
        EXPECT_EQ(mode->ModeState, mode_state::kRunning); // the result was taken
        mode->World().DeleteButai(producing);
        mode->World().CollectFreedButai();
    }
}

TEST_F(ProductDialog, AfterADoubleClickOrderTheStartButtonCountsPlacesNotCosts) {
    // Kept as the game has it: the next order may take the funds below zero.
    TCampRec& player = *mode->World().PlayerCamp->Row;
    player.Money = 250; // two tanks at 100 and not a third
    player.Indus = 10000;
    TProductDlgMode* dlg = Open();
    ASSERT_TRUE(dlg);
    dlg->RowClick(0);
    dlg->RowClick(0);
    EXPECT_EQ(player.Money, 150);
    EXPECT_EQ(dlg->LastClicked, -1);
    dlg->StartClick(); // no row remembered: the detail is not redrawn
    EXPECT_EQ(player.Money, 50);
    EXPECT_TRUE(dlg->StartButton->Enabled);
    dlg->StartClick();
    EXPECT_EQ(player.Money, -50);
    EXPECT_EQ(inst->ProducingCount(), 3);
    // A click shows the detail again, with the start refused for want of funds.
    dlg->RowClick(0);
    EXPECT_FALSE(dlg->StartButton->Enabled);
}

} // namespace
