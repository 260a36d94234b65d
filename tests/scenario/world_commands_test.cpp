// The strategy-world commands, statement by statement, on the small world: each group is a table
// of statements and the change each makes in the world or in the script's variables.
#include "engine/app_state.h"
#include "engine/debug_log.h"
#include "engine/records.h"
#include "platform/cp932.h"
#include "platform/file_resolver.h"
#include "platform/random.h"
#include "scenario/adv_mode.h"
#include "scenario/adventure_values.h"
#include "strategy_ui/combat/combat_resolution.h"
#include "support/small_world.h"
#include "support/temp_game_folder.h"
#include "world/strategy_mode.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace small_world;

namespace {

// Counts its RecolourMap calls. The count must be 1 right after REFRESHAREACOLOR, so the
// CHANGEAREA and SETAREAPARA rows that run before it may not recolour the map through this call.
struct CountingScreen : TNullSLGScreen {
    void RecolourMap() override { ++recoloured; }
    int recoloured = 0;
};

// Each test gets a fresh strategy mode on the small world, with an adventure mode as its child.
// Statements go straight to the operations of adv->Script, and results are read from the world,
// from GameProgress or from the log.
class WorldCommands : public TempGameFolder {
  protected:
    void SetUp() override {
        TempGameFolder::SetUp();
        previousDebug_ = DebugMode;
        DebugMode = 1;
        // These globals outlive a test, so they are cleared before the modes are built; a variable
        // or flag left by one test could otherwise decide a check in the next.
        GameProgress = {};
        GameState = {};
        Settings = {};
        IsRestoring = 0;
        SceneAlreadyRead = 0;
        ScriptFileName.clear();
        SerifFileName.clear();
        slg = std::make_unique<TSLGMode>(nullptr);
        Fill(slg->World(), [](WorldTables& t) {
            for (int i = 0; i < ArmsTotal; ++i) {
                t.ArmsRows[i].DevState = 1;
                t.ArmsRows[i].OwnerCamp.Set("A");
            }
            t.InstTypeRows[City].HP = t.InstTypeRows[City].MaxHP = 10;
            t.InstTypeRows[City].Category = 1;
            t.InstTypeRows[Airfield].Category = 4;
            t.ArmsRows[Tank].FactoryNeed = 1;
            // "-1" marks an unused entry. ADDPRODUCT A Ftr therefore lands in entry 2, and
            // DELPRODUCT A Tank puts "-1" back into entry 1 instead of moving Ftr up.
            t.CampRows[A].Products[0].Set("Inf");
            t.CampRows[A].Products[1].Set("Tank");
            t.CampRows[A].Products[2].Set("-1");
        });
        adv = new TAdvMode(slg.get());
    }
    void TearDown() override {
        // Destroying the strategy mode destroys adv as well. CampAisyo is kept outside the world,
        // so without the reset the 7 that CHANGEAISYO stores would last into the next test.
        slg.reset();
        ResetCampAisyo();
        DebugMode = previousDebug_;
        TempGameFolder::TearDown();
    }

    // Runs the statement as the interpreter would, frame by frame until it finishes; the number
    // of frames it took.
    int Run(const std::string& line) {
        TXcriptStatement st;
        TXcript::ParseStatement(line, st);
        TXcriptOperation* op = adv->Script.FindOperation(st.Name);
        EXPECT_NE(op, nullptr) << line;
        if (!op) return 0;
        // The first frame takes the fields of the parsed line, later ones the fields the operation
        // holds itself. The limit of 10 turns a statement that stays pending into a failed check
        // instead of an endless loop.
        op->Execute(st.Fields());
        int frames = 1;
        while (op->IsPending() && frames < 10) {
            op->Execute(op->Fields);
            ++frames;
        }
        EXPECT_FALSE(op->IsPending()) << line;
        return frames;
    }

    // before may be empty and is then skipped. check is called unconditionally, and calling an
    // empty std::function throws std::bad_function_call, so a row must supply it.
    struct Case {
        std::string statement;
        std::function<void()> before;
        std::function<void()> check;
    };
    // The rows run in order on one world that is not rebuilt between them, so a row can rest on
    // what earlier rows left. Inserting or moving one can change the expected values further down.
    void RunTable(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.statement);
            if (c.before) c.before();
            Run(c.statement);
            c.check();
        }
    }

    TSLGWorld& W() { return slg->World(); }
    TCampRec& Row(int camp) { return *W().CampAt(camp)->Row; }
    TArea* Area(int a) { return W().AreaAt(a); }
    TButai* Put(int area, int slot, int arms, int camp, int32_t count = 1) {
        TButai* u = W().NewButai(Area(area)->Slots[slot], arms);
        u->SetCamp(W().CampAt(camp));
        u->Rec.Count = count;
        return u;
    }
    TButai* Last() { return W().ButaiList.Get(W().ButaiList.Count() - 1); }
    int32_t Var(int i) { return GameProgress[i]; }

    std::unique_ptr<TSLGMode> slg;
    TAdvMode* adv = nullptr; // owned by the strategy mode
    uint8_t previousDebug_ = 0;
};

// A is put at 0 and then at 1 before CHECKIFF compares it with the faction whose index sits in
// #11. A number that names no faction, 99 or -1, gives the same 0 as C does. A word where
// CHANGEAISYO wants a number leaves the 7 of the row before in place.
TEST_F(WorldCommands, Diplomacy) {
    RunTable({
        {"SETALLIANCE A -1", nullptr, [&] { EXPECT_EQ(Row(A).Doumei, 0); }},
        {"SETALLIANCE A 1", nullptr, [&] { EXPECT_EQ(Row(A).Doumei, 1); }},
        {"SETALLIANCE D", nullptr, [&] { EXPECT_EQ(Row(D).Doumei, 4); }}, // value 0: nothing
        {"SETANTIWAR B 2", nullptr, [&] { EXPECT_EQ(Row(B).Fusen, 2); }},
        {"SETUNION C 1", nullptr, [&] { EXPECT_EQ(Row(C).Doumei, 2); }}, // no leader here
        {"CHECKIFF #10 A #11", [] { GameProgress[11] = B; }, [&] { EXPECT_EQ(Var(10), 1); }},
        {"CHECKIFF #10 A #11", [] { GameProgress[11] = C; }, [&] { EXPECT_EQ(Var(10), 0); }},
        {"CHECKIFF #10 A #11", [] { GameProgress[11] = 99; }, [&] { EXPECT_EQ(Var(10), 0); }},
        {"CHECKIFF #10 A #11", [] { GameProgress[11] = -1; }, [&] { EXPECT_EQ(Var(10), 0); }},
        {"CHANGEAISYO A C 7", nullptr, [&] { EXPECT_EQ(CampAisyo(A, C), 7); }},
        {"CHANGEAISYO A C x", nullptr, [&] { EXPECT_EQ(CampAisyo(A, C), 7); }},
    });
    // The result 0 cannot tell a missing faction from an unallied one, so the log is checked for
    // the row that put 99 in #11.
    EXPECT_NE(log_.find("CHECKIFF: no faction 99"), std::string::npos);
}

TEST_F(WorldCommands, Units) {
    // A has three units in L0, two of them in slot 0, and a fourth in S0. The tank's Count of 4
    // keeps the number of units apart from their size: COUNTBUTAI must give 4 units, where adding
    // up Count would give 1 + 4 + 1 + 1 = 7.
    TButai* ship = Put(L0, 1, Destroyer, A);
    TButai* tank = Put(L0, 0, Tank, A, 4);
    TButai* dd = Put(S0, 0, Destroyer, A);
    TButai* guest = Put(L0, 0, Destroyer, A);
    const int32_t count = W().ButaiList.Count();
    RunTable({
        {"CREATEBUTAI L1 Tank proto B", nullptr,
         [&] {
             EXPECT_EQ(W().ButaiList.Count(), count + 1);
             EXPECT_EQ(Last()->Camp, W().CampAt(B));
             EXPECT_EQ(Last()->Rec.Proto, 1);
         }},
        {"ENFORCEDBUTAI L0 A", nullptr, [&] { EXPECT_EQ(tank->Rec.EnforcedArea, L0); }},
        {"COUNTBUTAI #5 A", nullptr, [&] { EXPECT_EQ(Var(5), 4); }},
        {"COUNTEACHBUTAI #6 L0 A Tank", nullptr, [&] { EXPECT_EQ(Var(6), 1); }},
        {"COUNTEACHBUTAI #6 L0 A nothing", nullptr, [&] { EXPECT_EQ(Var(6), 0); }},
        {"CREATEBUTAICAT L1 呂"_sj + " A 100", nullptr,
         [&] { EXPECT_EQ(Last()->Arms->Index, Tank); }},
        {"COMMANDEACHBUTAI L0 A Tank L1", nullptr, [&] { EXPECT_EQ(tank->Rec.Target, L1); }},
        {"COMMANDBUTAI L0 A "_sj + "陸"_sj + " 100 L1", [&] { tank->ClearOrders(); },
         [&] { EXPECT_EQ(tank->Rec.Target, L1); }},
        {"BANNED", [&] { slg->PreparedAttackers = &W().ButaiList; },
         [&] { EXPECT_EQ(tank->Rec.Target, -1); }},
        {"CAPTUREBUTAI L0 A C "_sj + "海"_sj, nullptr,
         [&] {
             // Two limits act together. The category picks the destroyer and leaves the tank,
             // though both are A's and share slot 0, and the other destroyer is kept by its slot.
             // The next row names no receiver, and the guest goes back to A.
             EXPECT_EQ(guest->Camp, W().CampAt(C));
             EXPECT_EQ(tank->Camp, W().CampAt(A));
             EXPECT_EQ(ship->Camp, W().CampAt(A)); // not in slot 0
         }},
        {"CAPTUREBUTAI L0 C", nullptr, [&] { EXPECT_EQ(guest->Camp, W().CampAt(A)); }},
        {"CAPTUREBUTAIALL A D", nullptr,
         [&] {
             EXPECT_EQ(dd->Camp, W().CampAt(D)); // S0 is not A's
             EXPECT_EQ(tank->Camp, W().CampAt(A));
         }},
        {"TRANSFERBUTAI L0 A L1", [&] { tank->Rec.State = 0; },
         [&] {
             EXPECT_EQ(tank->Area, Area(L1));
             EXPECT_EQ(tank->Inst, Area(L1)->Slots[0]);
             EXPECT_EQ(ship->Area, Area(L0));
         }},
        {"PRODUCTBUTAICAT L1 "_sj + "呂"_sj + " A cheat", nullptr,
         [&] {
             EXPECT_EQ(Last()->Rec.State, 3);
             // A begins with 10000, so 100 has been paid by the end of this row even though it
             // says cheat.
             EXPECT_EQ(Row(A).Money, 9900);
         }},
    });
    // The BANNED row pointed this at the world's own unit list, so the pointer is cleared before
    // TearDown destroys the world.
    slg->PreparedAttackers = nullptr;
}

TEST_F(WorldCommands, CreateButaiCatTakesItsChance) {
    // A percentage p acts when the draw Random(100) is p or less; no percentage always acts.
    platform::SetRandSeed(7);
    // The expected number comes from a rehearsal: 100 draws are counted here, the seed is put
    // back, and the 100 statements then meet the same draws. This needs one draw for each
    // statement; a second draw inside the command would shift the sequence.
    int expected = 0;
    for (int i = 0; i < 100; ++i)
        expected += platform::Random(100) <= 30;
    platform::SetRandSeed(7);
    const int32_t before = W().ButaiList.Count();
    for (int i = 0; i < 100; ++i)
        Run("CREATEBUTAICAT L1 "_sj + "呂"_sj + " A 30");
    EXPECT_EQ(W().ButaiList.Count() - before, expected);
    // Without a percentage nothing is drawn: the seed stays as it was, yet one more unit is made.
    const uint32_t seed = platform::RandSeed();
    Run("CREATEBUTAICAT L1 "_sj + "呂"_sj + " A");
    EXPECT_EQ(platform::RandSeed(), seed);
    EXPECT_EQ(W().ButaiList.Count() - before, expected + 1);
}

TEST_F(WorldCommands, AreasAndInstallations) {
    auto screen = std::make_unique<CountingScreen>();
    // Bound before the screen is handed over, because the local pointer is empty after the move.
    // The counter lives in the screen object itself, so the reference is good for as long as the
    // strategy mode keeps that screen.
    const int& recoloured = screen->recoloured;
    slg->SetScreen(std::move(screen));
    TButai* fighter = Put(L0, 2, Fighter, A);
    fighter->SetInst(Area(L0)->Slots[0]);
    // L1 goes to C and back to A, so A holds L0 and L1 and COUNTAREA gives 2. CHECKAREAISCAMP also
    // gives 2 from its four names: L2 is C's and nowhere is no area. For hit points, -1000000 is
    // stored while 2000000 is refused and the 5000 stays; slot 7 does not exist and is passed
    // over. Once a tank of C stands in L0, ISENABLEPRD falls from 5 to 0.
    RunTable({
        {"CHANGEAREA L1 C", nullptr, [&] { EXPECT_EQ(Area(L1)->Owner, W().CampAt(C)); }},
        {"CHANGEAREA L1 A", nullptr, [&] { EXPECT_EQ(GameProgress.AreaOwner(L1), A); }},
        {"SETINSTHP L0 1 0", nullptr, [&] { EXPECT_EQ(Area(L0)->Slots[1]->Data.HP, 0); }},
        {"SETINSTHP L0 1 5000", nullptr, [&] { EXPECT_EQ(Area(L0)->Slots[1]->Data.HP, 5000); }},
        {"SETINSTHP L0 7 1", nullptr, [&] { EXPECT_EQ(Area(L0)->Slots[1]->Data.HP, 5000); }},
        // Hit points the battles cannot count with change nothing.
        {"SETINSTHP L0 1 2000000", nullptr, [&] { EXPECT_EQ(Area(L0)->Slots[1]->Data.HP, 5000); }},
        {"SETINSTHP L0 1 -1000000", nullptr,
         [&] { EXPECT_EQ(Area(L0)->Slots[1]->Data.HP, -1000000); }},
        {"RESETCAPITAL A L1", nullptr, [&] { EXPECT_EQ(Row(A).Capital.View(), "L1"); }},
        {"BUILDINST L1 "_sj + "港"_sj + " CHEAT", nullptr,
         [&] { EXPECT_EQ(Area(L1)->Slots[1]->Data.Name.View(), "港"_sj); }},
        {"CHECKINSTISEXISTS L1 "_sj + "港"_sj, nullptr,
         [&] { EXPECT_EQ(GameProgress.CheckResult(), 1); }},
        {"CHECKINSTISEXISTS L3 "_sj + "港"_sj, nullptr,
         [&] { EXPECT_EQ(GameProgress.CheckResult(), 0); }},
        {"COUNTAREA #7 A", nullptr, [&] { EXPECT_EQ(Var(7), 2); }},
        {"CHECKINVADED A C", [] { GameProgress.CheckResult() = 5; },
         [&] { EXPECT_EQ(GameProgress.CheckResult(), 0); }},
        {"RESETCAPITALSUITE A L0 PREFERENCE", nullptr,
         [&] { EXPECT_EQ(Row(A).Capital.View(), "L1"); }}, // no land areas from 28 on here
        {"GETAREAPARA #8 L2 camp", nullptr, [&] { EXPECT_EQ(Var(8), C); }},
        {"SETAREAPARA L1 DEF 30", nullptr, [&] { EXPECT_EQ(Area(L1)->Row->DefenceBonus, 30); }},
        {"SETAREAPARA L1 DEF 5000000", nullptr,
         [&] { EXPECT_EQ(Area(L1)->Row->DefenceBonus, 30); }},
        {"SETAREAPARA L1 CAMP 3", nullptr, [&] { EXPECT_EQ(Area(L1)->Owner, W().CampAt(A)); }},
        {"PRODUCTDOUBLE L0 2", nullptr, [&] { EXPECT_EQ(Area(L0)->Row->ProductDouble, 2); }},
        {"CHECKAREAISCAMP A L0 L1 L2 nowhere", nullptr,
         [&] { EXPECT_EQ(GameProgress.CheckResult(), 2); }},
        {"CHECKAREAISALLIED A L0 I0 L2 L3", nullptr,
         [&] { EXPECT_EQ(GameProgress.CheckResult(), 2); }},
        {"REFRESHAREACOLOR", nullptr, [&] { EXPECT_EQ(recoloured, 1); }},
        {"ISENABLEPRD #9 L0", nullptr, [&] { EXPECT_EQ(Var(9), 1 | 4); }},
        {"ISENABLEPRD #9 L0", [&] { Put(L0, 0, Tank, C); }, [&] { EXPECT_EQ(Var(9), 0); }},
        {"GETPOWER #10 L0 A "_sj + "空"_sj, nullptr, [&] { EXPECT_EQ(Var(10), 60); }},
        {"GETPOWER #10 L0 A ?", nullptr, [&] { EXPECT_EQ(Var(10), 10); }}, // land power
        {"SUMFORCE #11 A L0 L1 nowhere", nullptr,
         [&] { EXPECT_EQ(Var(11), Area(L0)->StrengthFor(A)); }},
        {"CHECKODDS #12 L3 A", nullptr, [&] { EXPECT_EQ(Var(12), -2); }},
    });
}

TEST_F(WorldCommands, OddsAgainstTheArea) {
    TButai* attacker = Put(L1, 0, Tank, A, 10);
    // The tank stands in L1 but is aimed at L2: CHECKODDS finds attackers by their target, not by
    // their place.
    attacker->Rec.Target = L2;
    Put(L2, 0, Tank, C, 10);
    const int32_t own = attacker->Power();
    const int32_t enemy = Area(L2)->EnemyPower(W().CampAt(A));
    Run("CHECKODDS #12 L2 A");
    // The result is the ratio of the powers less 2, cut towards zero by the cast: equal powers
    // give 1 - 2 = -1, a ratio of 1.5 gives -0.5 and so 0, and 3.2 gives 1. The division needs an
    // enemy power other than 0, which C's tank in L2 supplies.
    EXPECT_EQ(Var(12), static_cast<int32_t>(static_cast<double>(own) / enemy - 2.0));
}

TEST_F(WorldCommands, ProductionLists) {
    TArmsRec& tank = W().Tables().ArmsRows[Tank];
    // NEEDDVP reads -1 while Tank has no parent and the index of Infantry once Inf has been set,
    // so those rows must keep their order. Defence takes -3 and evasion exactly 1000000, but
    // values of two million either way leave the old number. Key words work in either case, as
    // developed and DEVELOPED show.
    RunTable({
        {"ADDPRODUCT A Ftr", nullptr, [&] { EXPECT_EQ(Row(A).Products[2].View(), "Ftr"); }},
        {"DELPRODUCT A Tank", nullptr, [&] { EXPECT_EQ(Row(A).Products[1].View(), "-1"); }},
        {"GETARMSINFO #13 Tank developed", nullptr, [&] { EXPECT_EQ(Var(13), 1); }},
        {"GETARMSINFO #14 Tank NEEDDVP", nullptr, [&] { EXPECT_EQ(Var(14), -1); }},
        {"SETARMSINFO Tank NEEDDVP Inf", nullptr, [&] { EXPECT_EQ(tank.Parent.View(), "Inf"); }},
        {"GETARMSINFO #14 Tank NEEDDVP", nullptr, [&] { EXPECT_EQ(Var(14), Infantry); }},
        {"SETARMSINFO Tank ATK2 55", nullptr, [&] { EXPECT_EQ(tank.Atk[2], 55); }},
        {"SETARMSINFO Tank TECH x", nullptr, [&] { EXPECT_EQ(tank.DevCost, 0); }},
        {"SETARMSINFO Tank PRY 9", nullptr, [&] { EXPECT_EQ(tank.Evasion, 9); }},
        {"SETARMSINFO Tank DEF -3", nullptr, [&] { EXPECT_EQ(tank.Defence, -3); }},
        {"SETARMSINFO Tank DEF -2000000", nullptr, [&] { EXPECT_EQ(tank.Defence, -3); }},
        {"SETARMSINFO Tank ATK0 7", nullptr, [&] { EXPECT_EQ(tank.Atk[0], 7); }},
        {"SETARMSINFO Tank ATK0 2000000", nullptr, [&] { EXPECT_EQ(tank.Atk[0], 7); }},
        {"SETARMSINFO Tank PRY 1000000", nullptr, [&] { EXPECT_EQ(tank.Evasion, 1000000); }},
        // The development cost and the parent take anything.
        {"SETARMSINFO Tank TECH -50", nullptr, [&] { EXPECT_EQ(tank.DevCost, -50); }},
        {"SETARMSINFO Tank DEVELOPED 0", nullptr, [&] { EXPECT_EQ(tank.DevState, 0); }},
    });
    // Seven factions: the offers have no faction from 9 on to go to, and end in two frames.
    EXPECT_EQ(Run("DRAWLICENSE"), 2);
}

TEST_F(WorldCommands, ValuesAndTests) {
    GameProgress[12] = 5;
    Area(L0)->Power = 42;
    // The money rows form one chain: 10000 + 5 = 10005, less 5 is 10000, & 7 gives 0, then 300 is
    // stored plainly, * 3 gives 900, / 0 changes nothing and / 4 gives 225. An operator in front
    // makes the value act on the old one, so -5 subtracts and does not store a negative sum.
    // DOUMEI ^3 turns 1 into 2. A target written without # stores nothing.
    RunTable({
        {"GETCAMPPARA #15 A MONEY", nullptr, [&] { EXPECT_EQ(Var(15), 10000); }},
        {"GETCAMPPARA #16 A capital", nullptr, [&] { EXPECT_EQ(Var(16), -1); }},
        {"GETCAMPPARA #17 A "_sj + "港"_sj, nullptr, [&] { EXPECT_EQ(Var(17), 1); }},
        {"GETCAMPPARA #18 C A", nullptr, [&] { EXPECT_EQ(Var(18), 1); }},
        {"GETCAMPPARA #18 A nothing", nullptr, [&] { EXPECT_EQ(Var(18), 1); }},
        {"SETCAMPPARA A MONEY +#12", nullptr, [&] { EXPECT_EQ(Row(A).Money, 10005); }},
        {"SETCAMPPARA A money -5", nullptr, [&] { EXPECT_EQ(Row(A).Money, 10000); }},
        {"SETCAMPPARA A MONEY &7", nullptr, [&] { EXPECT_EQ(Row(A).Money, 10000 & 7); }},
        {"SETCAMPPARA A MONEY 300", nullptr, [&] { EXPECT_EQ(Row(A).Money, 300); }},
        {"SETCAMPPARA A MONEY *3", nullptr, [&] { EXPECT_EQ(Row(A).Money, 900); }},
        {"SETCAMPPARA A MONEY /0", nullptr, [&] { EXPECT_EQ(Row(A).Money, 900); }},
        {"SETCAMPPARA A MONEY /4", nullptr, [&] { EXPECT_EQ(Row(A).Money, 225); }},
        // A restored game takes the player's faction as a row of the faction table.
        {"GETCAMPPARA #1000 A MONEY", nullptr, [&] { EXPECT_NE(GameProgress.PlayerCamp(), 225); }},
        {"SETCAMPPARA A DOUMEI ^3", nullptr, [&] { EXPECT_EQ(Row(A).Doumei, 2); }},
        {"SETCAMPPARA A INDUS @A000?Pwr)", nullptr, [&] { EXPECT_EQ(Row(A).Indus, 42); }},
        {"SETCAMPPARA A NOTHING 1", nullptr, [&] { EXPECT_EQ(Row(A).Indus, 42); }},
        {"SETSYSFLAG 3 #12", nullptr, [&] { EXPECT_EQ(Settings.SysFlag(3), 5); }},
        {"GETSYSFLAG #19 3", nullptr, [&] { EXPECT_EQ(Var(19), 5); }},
        {"SETSYSFLAG 12 1", nullptr, [&] { EXPECT_EQ(Settings[31], 0); }},
        {"GETSYSFLAG #19 -1", nullptr, [&] { EXPECT_EQ(Var(19), 5); }},
        {"GETSYSFLAG 19 3", [] { GameProgress[19] = 0; }, [&] { EXPECT_EQ(Var(19), 0); }},
        {"GETSYSFLAG #1300 3", nullptr, [&] { EXPECT_EQ(Var(19), 0); }},
    });
    EXPECT_NE(log_.find("SETSYSFLAG: no script flag 12"), std::string::npos);
    // The "@" operands of conditions ask the strategy mode too.
    EXPECT_TRUE(adv->Script.EvalCondition("(@A000?Pwr)=42)"));
}

TEST_F(WorldCommands, WithoutAStrategyGameNothingChangesAndNothingWaits) {
    auto* lone = new TAdvMode(slg.get());
    lone->Parent = nullptr; // as in the opening or a gallery replay
    // Not 0, so that a SETSYSFLAG 0 #3 that acted all the same would leave an 8 in a flag expected
    // to be 0.
    GameProgress[3] = 8;
    // Execute is called directly, since Run would use adv, which has a world. DRAWLICENSE
    // otherwise needs at least two frames; here it must be finished after one call, or a script
    // without a strategy game would wait on it.
    for (const char* line : {"SETCAMPPARA A MONEY 1", "SETAREAPARA L0 DEF 5", "SETSYSFLAG 0 #3",
                             "CREATEBUTAI L0 Tank", "DRAWLICENSE", "COUNTAREA #200 A", "ENDING"}) {
        TXcriptStatement st;
        TXcript::ParseStatement(line, st);
        TXcriptOperation* op = lone->Script.FindOperation(st.Name);
        ASSERT_NE(op, nullptr) << line;
        op->Execute(st.Fields());
        EXPECT_FALSE(op->IsPending()) << line;
    }
    EXPECT_EQ(Row(A).Money, 10000);
    EXPECT_EQ(Settings.SysFlag(0), 0);
    EXPECT_EQ(Var(200), 0);
    EXPECT_EQ(slg->GameEnded, 0);
    EXPECT_EQ(lone->Script.EvalOperand("@A000?Pwr)"), 0);
    // Read from the settings, the flags need no world.
    Settings.SysFlag(2) = 6;
    TXcriptStatement st;
    TXcript::ParseStatement("GETSYSFLAG #200 2", st);
    lone->Script.FindOperation("GETSYSFLAG")->Execute(st.Fields());
    EXPECT_EQ(Var(200), 6);
}

TEST_F(WorldCommands, EndingEndsTheWar) {
    Run("ENDING");
    EXPECT_EQ(slg->GameEnded, 1);
}

} // namespace

namespace {

// The weapon offers on the sample world, whose factions run past index 30.
class WeaponOffers : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetGameRoot(GAME_DATA_DIR);
        GameProgress = {};
        IsRestoring = 0;
        ScriptFileName.clear();
        SerifFileName.clear();
        slg = std::make_unique<TSLGMode>(nullptr);
        ASSERT_TRUE(slg->Start());
        // Faction 3 lies below 9, the first one that gets offers, so the player takes no part
        // unless a test picks another faction.
        slg->PlayerCamp = W().CampAt(3);
        adv = new TAdvMode(slg.get());
    }
    void TearDown() override { slg.reset(); }

    TSLGWorld& W() { return slg->World(); }
    // Counts the used entries anywhere in the list instead of stopping at the first "-1", because
    // a deleted product can leave a gap in the middle.
    int Products(int c) {
        int n = 0;
        for (const auto& p : W().CampAt(c)->Row->Products)
            n += !p.View().empty() && !(p == "-1");
        return n;
    }
    // Works like Run but does not demand that the operation ends: 10 means it was still pending at
    // the limit, and the dialog test relies on that.
    int Offer() {
        TXcriptOperation* op = adv->Script.FindOperation("DRAWLICENSE");
        op->Execute(XcriptFields{"DRAWLICENSE"});
        int frames = 1;
        for (; op->IsPending() && frames < 10; ++frames)
            op->Execute(op->Fields);
        return frames;
    }

    std::unique_ptr<TSLGMode> slg;
    TAdvMode* adv = nullptr;
};

TEST_F(WeaponOffers, CountersAtTheirLimitMakeEveryOfferCertain) {
    const int32_t count = W().Tables().CampCount;
    ASSERT_GT(count, 31);
    std::vector<int> before(static_cast<std::size_t>(count));
    for (int c = 9; c <= 30; ++c) {
        GameProgress.OfferWait(c) = 30; // above the limit: lowered to 24 first
        before[static_cast<std::size_t>(c)] = Products(c);
    }
    GameProgress.OfferWait(31) = 5; // past the offered factions: untouched
    EXPECT_EQ(Offer(), 2);
    int gifted = 0;
    for (int c = 9; c <= 30; ++c) {
        // The counter shows how the draw ended. After the lowering to 24, an offer sets it to 0
        // and adds one product, while no offer raises it to 24 + 1 = 25 and leaves the products
        // alone. A 31 would mean that the lowering was missed.
        const int32_t wait = GameProgress.OfferWait(c);
        if (wait == 0) {
            EXPECT_EQ(Products(c), before[static_cast<std::size_t>(c)] + 1) << c;
            ++gifted;
        } else {
            EXPECT_EQ(wait, 25) << c; // no ally to offer anything
            EXPECT_EQ(Products(c), before[static_cast<std::size_t>(c)]) << c;
        }
    }
    // Without this the loop would also pass if no faction at all had received a weapon.
    EXPECT_GT(gifted, 0);
    EXPECT_EQ(GameProgress.OfferWait(31), 5);
}

// A counter the script wrote far below zero is still a fair draw that rises by one.
TEST_F(WeaponOffers, ACounterFarBelowZeroRisesWhileNoOfferComes) {
    // The lowest int32_t is the hardest case: negating it or subtracting from it overflows, which
    // is undefined for signed numbers, while the expected step up by one stays in range.
    GameProgress.OfferWait(9) = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(Offer(), 2);
    EXPECT_EQ(GameProgress.OfferWait(9), std::numeric_limits<int32_t>::min() + 1);
}

TEST_F(WeaponOffers, ThePlayersOfferIsListedAndPassedOverWithoutADialog) {
    TCamp* romania = W().CampAt(W().CampIndexByName(platform::Utf8ToSjis("ルーマニア")));
    ASSERT_NE(romania, nullptr);
    ASSERT_GE(romania->Index, 9);
    slg->PlayerCamp = romania;
    // At turn 100 the cost bound below comes to 10000 - 2400 = 7600. A counter at its limit of 24
    // makes the offer certain.
    GameProgress.Turn() = 100;
    GameProgress.OfferWait(romania->Index) = 24;
    const int products = Products(romania->Index);
    // One frame more than in the tests above, for the player's own offer. The counter returns to 0
    // as after a gift, but the weapons are only put in OfferList and the faction's products stay
    // as they were.
    EXPECT_EQ(Offer(), 3);
    EXPECT_GT(OfferList.Count(), 0);
    EXPECT_EQ(GameProgress.OfferWait(romania->Index), 0);
    EXPECT_EQ(Products(romania->Index), products);
    for (int i = 0; i < OfferList.Count(); ++i) {
        const int32_t arms = W().ArmsIndexByName(OfferList[i]);
        ASSERT_GE(arms, 0);
        const TArmsRec& t = W().Tables().ArmsRows[static_cast<std::size_t>(arms)];
        EXPECT_EQ(t.DevState, 1);
        EXPECT_LT(t.DevCost, 100 * 100 - 2400);
        EXPECT_NE(t.Kind, 14);
        EXPECT_NE(t.Kind, 4);
    }
}

// A weapon-offer dialog that stays open until the test closes it.
struct OfferDialogs : TNullSLGDialogs {
    using TNullSLGDialogs::TNullSLGDialogs;
    void OpenLicenseDialog(TMode& owner) override { opened = new TMode(&owner); }
    TMode* opened = nullptr;
};

TEST_F(WeaponOffers, TheOfferWaitsForItsDialog) {
    auto dialogs = std::make_unique<OfferDialogs>(*slg);
    OfferDialogs* d = dialogs.get();
    slg->SetDialogs(std::move(dialogs));
    TCamp* romania = W().CampAt(W().CampIndexByName(platform::Utf8ToSjis("ルーマニア")));
    slg->PlayerCamp = romania;
    GameProgress.Turn() = 100;
    GameProgress.OfferWait(romania->Index) = 24;
    TXcriptOperation* op = adv->Script.FindOperation("DRAWLICENSE");
    // Offer calls the operation without the interpreter, so the script's pending operation is set
    // by hand, as it would be while a script waits.
    adv->Script.Pending = op;
    EXPECT_EQ(Offer(), 10); // still open
    ASSERT_NE(d->opened, nullptr);
    EXPECT_TRUE(op->IsPending());
    EXPECT_EQ(adv->State, -1);
    // The dialog closes with its answer; the adventure ends the offer.
    d->opened->Free();
    // The order counts: the answer and the state are set, Tick lets the adventure take them in,
    // and the next Execute finds the offer finished. d->opened is not used again after Free.
    adv->Result = 1;
    adv->State = -1;
    adv->Tick(nullptr, 0);
    op->Execute(op->Fields);
    EXPECT_FALSE(op->IsPending());
}

} // namespace
