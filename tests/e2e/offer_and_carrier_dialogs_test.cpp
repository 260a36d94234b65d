// The weapon offer opened by the story's "DRAWLICENSE" and the carrier loading opened by the load
// tool, in a new game, used with the mouse and closed, with what they change in the world.
#include "engine/mode_results.h"
#include "scenario/adv_mode.h"
#include "strategy_screen_fixture.h"
#include "strategy_ui/dialogs/carrier_dlg_mode.h"
#include "strategy_ui/dialogs/license_dlg_mode.h"
#include "world/world_tables.h"

#include <algorithm>
#include <fstream>

namespace {

using platform::operator""_sj;

struct WarDialogs : StrategyScreen {
    TSLGWorld& World() { return Mode().World(); }

    // The dialog once it is on screen (built by its first Tick).
    template <typename Dialog> Dialog* WaitFor(int frames = 200) {
        for (int i = 0; i < frames; ++i) {
            auto* dlg = dynamic_cast<Dialog*>(game.Current());
            if (dlg && dlg->State != 1) return dlg;
            game.Frame();
        }
        return nullptr;
    }
    bool Owns(const TCamp& camp, std::string_view name) {
        for (const TName32& p : camp.Row->Products)
            if (p.View() == name) return true;
        return false;
    }
};

// A story label that runs the offer and hands back. The player's faction is one of those that
// allies offer weapons to, late enough in the war for the offers to be open.
TEST_F(WarDialogs, TheStorysOfferIsBoughtWithTheMouseAndTheStoryGoesOn) {
    TSLGWorld& w = World();
    TCamp* player = w.CampAt(w.CampIndexByName("ルーマニア"_sj));
    ASSERT_TRUE(player);
    w.PlayerCamp = player;
    player->Row->Money = 1000000;
    GameProgress.Turn() = 100;
    GameProgress.OfferWait(player->Index) = 24;
    GameProgress.EventCode() = event_code::kStayPrepare;
    {
        std::ofstream script(game.gameFolder / "text" / "offer.txt", std::ios::binary);
        script << "OFFER:\r\nDRAWLICENSE\r\nRETURN2TITLE\r\n";
    }
    ScriptFileName = "offer.txt";
    StartLabel = "OFFER";
    auto* story = new TAdvMode(&Mode());
    TLicenseDlgMode* dlg = WaitFor<TLicenseDlgMode>();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(story->State, -1);
    ASSERT_GT(OfferList.Count(), 0);
    ClickSprite(*dlg->NoticeOk);
    ASSERT_TRUE(dlg->ListPanel->Visible);

    // A click below the last offer picks nothing.
    if (OfferList.Count() < TLicenseDlgMode::kVisibleRows) {
        ClickAt(game, dlg->ListPanel->X + 200,
                dlg->ListPanel->Y + TLicenseDlgMode::kRowHeight * OfferList.Count() + 12);
        EXPECT_EQ(dlg->Choice, -1);
        EXPECT_FALSE(dlg->BuyButton->Enabled);
    }
    ClickAt(game, dlg->ListPanel->X + 200, dlg->ListPanel->Y + 12);
    const int32_t a = w.ArmsIndexByName(OfferList[0]);
    ASSERT_EQ(dlg->Choice, a);
    const TArmsRec& type = w.Tables().ArmsRows[static_cast<std::size_t>(a)];
    TCamp* designer = w.CampAt(w.CampIndexByName(type.OwnerCamp.View()));
    ASSERT_TRUE(designer);
    const int32_t price = OfferPrice(type, GameProgress.Turn());
    const int32_t designerMoney = designer->Row->Money;
    ASSERT_FALSE(Owns(*player, type.Name.View()));
    ASSERT_TRUE(dlg->BuyButton->Enabled);
    ClickSprite(*dlg->BuyButton);
    EXPECT_EQ(player->Row->Money, 1000000 - price);
    EXPECT_EQ(designer->Row->Money, designerMoney + price);
    EXPECT_TRUE(Owns(*player, type.Name.View()));

    // The dialog closes, the offer ends and the story hands back to the war.
    ASSERT_TRUE(WaitForPhase(phase::kPrepare));
    EXPECT_EQ(game.Current(), &Mode());
    EXPECT_EQ(player->Row->Money, 1000000 - price);
}

// The player's first area with room for aircraft, with a carrier and carrier aircraft standing by
// at its main installation; the carrier's row clicked, so that the load tool opens the dialog.
struct CarrierLoading : WarDialogs {
    void SetUp() override {
        WarDialogs::SetUp();
        TSLGWorld& w = World();
        const int32_t carrierType = w.ArmsIndexByName("ツェッペリン級"_sj);
        const int32_t planeType = w.ArmsIndexByName("Ju87C");
        ASSERT_GE(carrierType, 0);
        ASSERT_GE(planeType, 0);
        for (TArea* a : w.Areas) {
            if (!a || a->Owner != w.PlayerCamp || !a->Slots[0] || a->HasHostileButai(a->Owner))
                continue;
            a->Recount();
            // Room for the three aircraft, and the new units on the list's first page.
            if (a->Capacity[2] - a->ButaiCount[2] < 3 || a->Slots[0]->Butais.Count() > 10) continue;
            area = a;
            break;
        }
        ASSERT_TRUE(area);
        carrier = w.NewButai(area->Slots[0], carrierType);
        for (int i = 0; i < 3; ++i)
            planes.push_back(w.NewButai(area->Slots[0], planeType));
        Screen().ShowSelection(area->Index, 0, 0);
        for (TButtonSprite* r : Screen().UnitRows)
            if (r->Visible && r->Data == carrier) row = r;
        ASSERT_TRUE(row);
    }
    TCarrierDlgMode* Open() {
        ClickSprite(*row);
        EXPECT_TRUE(carrier->Marked);
        TButtonSprite& tool = *Screen().UnitTools[4];
        EXPECT_TRUE(tool.Enabled);
        if (!tool.Enabled) return nullptr;
        ClickSprite(tool);
        return WaitFor<TCarrierDlgMode>(5);
    }
    TArea* area = nullptr;
    TButai* carrier = nullptr;
    std::vector<TButai*> planes;
    TButtonSprite* row = nullptr;
};

TEST_F(CarrierLoading, AircraftGoAboardUpToTheCapacityAndComeOffAgain) {
    TCarrierDlgMode* dlg = Open();
    ASSERT_TRUE(dlg);
    EXPECT_EQ(dlg->Candidates, planes);
    ASSERT_EQ(dlg->Capacity(), 2);
    ClickSprite(*dlg->CandidatePanels[0]);
    ASSERT_TRUE(dlg->InButton->Enabled);
    ClickSprite(*dlg->InButton);
    ClickSprite(*dlg->InButton); // the next candidate took the frame's place
    EXPECT_EQ(carrier->Carried[0], planes[0]);
    EXPECT_EQ(carrier->Carried[1], planes[1]);
    // Full: the last candidate stays ashore.
    ClickSprite(*dlg->CandidatePanels[0]);
    EXPECT_EQ(dlg->Selected, planes[2]);
    EXPECT_FALSE(dlg->InButton->Enabled);
    ClickSprite(*dlg->PassengerPanels[0]);
    ASSERT_TRUE(dlg->OutButton->Enabled);
    ClickSprite(*dlg->OutButton);
    EXPECT_EQ(carrier->Carried[0], planes[1]);
    EXPECT_EQ(carrier->Carried[1], nullptr);
    EXPECT_EQ(planes[0]->Rec.State, 0);
    EXPECT_EQ(planes[1]->Rec.State, 5);
    EXPECT_EQ(planes[1]->Rec.CarrierSerial, carrier->Rec.Serial);
    ClickSprite(*dlg->OkButton);
    game.Frames(3);
    EXPECT_EQ(game.Current(), &Mode());
    EXPECT_EQ(Mode().ModeState, mode_state::kRunning);
    EXPECT_FALSE(carrier->Marked);
    EXPECT_EQ(carrier->CarriedCount(), 1);
}

TEST_F(CarrierLoading, ARightClickClosesWithTheCarrierResultAndUnmarks) {
    TCarrierDlgMode* dlg = Open();
    ASSERT_TRUE(dlg);
    ClickAt(game, 20, 20, MouseButton::Right);
    game.Frames(3);
    EXPECT_EQ(game.Current(), &Mode());
    EXPECT_EQ(Mode().ModeState, mode_state::kRunning);
    EXPECT_FALSE(carrier->Marked);
    EXPECT_EQ(carrier->CarriedCount(), 0);
}

} // namespace
