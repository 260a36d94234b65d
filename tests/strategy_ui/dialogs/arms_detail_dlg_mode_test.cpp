/*
 * Opens the weapon sheet through the strategy mode's dialog hooks, closes it in both of its ways
 * and checks the sound and the result that come back. Fighter gets DevState 0 first, so the sheet
 * is opened for an undeveloped weapon. Each opening and closing needs a Frame() before
 * form->CurrentMode shows it.
 */
#include "dialog_fixture.h"
#include "strategy_ui/dialogs/arms_detail_dlg_mode.h"
#include "strategy_ui/war_dialogs.h"
#include "support/small_world.h"

namespace {

using namespace small_world;

struct WeaponSheet : DialogTest {
    void SetUp() override {
        DialogTest::SetUp();
        mode = new TSLGMode(&Root());
        InstallWarDialogs(*mode);
        Fill(mode->World(), [](WorldTables& t) { t.ArmsRows[Fighter].DevState = 0; });
        mode->ModeState = mode_state::kRunning;
        Frame();
    }
    TSLGMode* mode = nullptr;
};

TEST_F(WeaponSheet, TheWeaponSheetClosesByOkWithItsSoundOrSilentlyByARightClick) {
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "right click");
        mode->Dialogs().OpenArmsDetailDialog(Fighter); // not developed: shown all the same
        Frame();
        auto* dlg = dynamic_cast<TArmsDetailDlgMode*>(form->CurrentMode);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->ArmsIndex, Fighter);
        EXPECT_EQ(dlg->ModeName, "ProductDlgMode");
        ClearSE();
        if (ok)
            dlg->OkClick();
        else
            dlg->RightClick(nullptr);
        EXPECT_EQ(LastSE(), ok ? 102 : 0);
        Frame();
        EXPECT_EQ(form->CurrentMode, mode);
        EXPECT_EQ(mode->Result, 0); // written on closing, and left alone by the turn machine
        // Put back by hand, so that the second round opens the sheet from the running state as the
        // first did.
        mode->ModeState = mode_state::kRunning;
    }
    // A row tag outside the table opens nothing.
    mode->Dialogs().OpenArmsDetailDialog(ArmsTotal);
    Frame();
    EXPECT_EQ(form->CurrentMode, mode);
}

} // namespace
