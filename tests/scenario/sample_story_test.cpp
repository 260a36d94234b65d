// The generated sample story runs through the adventure mode: every event of the main scenario
// reaches its hand-back and the opening closes, with no command the game does not know.
#include "engine/app_state.h"
#include "engine/archives.h"
#include "engine/debug_log.h"
#include "engine/general_routines.h"
#include "engine/message_text.h"
#include "engine/mode_form.h"
#include "engine/records.h"
#include "engine/settings_file.h"
#include "engine/sprite.h"
#include "engine/stg_loaders.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/headless_window.h"
#include "platform/picture.h"
#include "scenario/adv_mode.h"
#include "scenario/adventure_values.h"
#include "scenario/message_commands.h"
#include "scenario/scene_command_support.h"
#include "scenario/xcript.h"
#include "support/sample_game_folder.h"
#include "support/temp_game_folder.h"
#include "world/strategy_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

using platform::operator""_sj;

namespace {

// The sample texts in a scratch folder, so that the settings the story writes stay there.
class SampleStory : public TempGameFolder {
  protected:
    void SetUp() override {
        TempGameFolder::SetUp();
        for (const char* archive : {"Text.nsr", "Graph.nsr"})
            std::filesystem::copy_file(SampleGameData() / archive, root_ / archive);
        std::filesystem::create_directories(root_ / "Save");
        OpenGameArchives();
        platform::InstallClock(&clock);
        DebugMode = 1;
        Settings.TextAnimation() = 1;
        parent = new TMode(form.RootMode.get());
    }
    void TearDown() override {
        platform::InstallClock(nullptr);
        CloseGameArchives();
        TempGameFolder::TearDown();
    }
    // Runs with the skip on until the parent is current again; false when it never was.
    bool RunToTheEnd() {
        for (int i = 0; i < 3000; ++i) {
            if (form.CurrentMode == parent) return true;
            CtrlSkip = 1;
            clock.Advance(20);
            form.DoFrame(nullptr, 0);
        }
        return form.CurrentMode == parent;
    }

    // The main scenario in a fresh adventure mode over the parent.
    TAdvMode* MainScenario() {
        ScriptFileName = "mainscr.txt";
        SerifFileName = "mainsrf.txt";
        return new TAdvMode(parent);
    }
    // Runs one event of the main scenario (the opening, -1, at the mode's first run) to its end.
    bool RunEvent(TAdvMode& adv, int32_t turn, int32_t event) {
        GameProgress.Turn() = turn;
        GameProgress.EventCode() = event;
        if (event != -1) adv.Activate();
        return RunToTheEnd();
    }

    // No command met a missing picture, dialogue entry or sprite, or a refused name.
    void ExpectEveryCommandFoundItsData() const {
        for (const char* sign : {"DISPLAYMSGG:", "not found", "no rule picture", "no scene sprite",
                                 "refused", "needs", "cannot", "Cannot"})
            EXPECT_EQ(log_.find(sign), std::string::npos) << sign << "\n" << log_;
    }

    platform::ManualClock clock;
    platform::HeadlessWindow window;
    TModeForm form{window};
    TMode* parent = nullptr;
};

TEST_F(SampleStory, EveryEventOfTheMainScenarioHandsBack) {
    TAdvMode* adv = MainScenario();
    // The opening, the envoy of the second turn, and the player's first battle with a scene
    // before it and the first victory after it; an event without a scene hands back at once.
    GameProgress.PlayerCamp() = 5;
    GameProgress.CombatAttacker() = 5;
    for (int event : {-1, 0, 14, 13, 5, 13}) {
        ASSERT_TRUE(RunEvent(*adv, 2, event)) << "event " << event;
        EXPECT_EQ(parent->Result, ResultAdvReturn);
    }
    EXPECT_EQ(adv->BacklogTexts.size(), 13u);
    ASSERT_EQ(SystemMessages.Count(), 1);
    ExpectEveryCommandFoundItsData();
    // The envoy's scene is kept for the gallery, whole and as its event thumbnail.
    EXPECT_TRUE(std::filesystem::exists(root_ / "Save/SSSev02.jpg"));
    EXPECT_TRUE(std::filesystem::exists(root_ / "Save/SSSev02s.jpg"));
}

// A scene puts back the standing pictures it moved and hides those it showed, so that the
// officers of a later scene stand side by side in their slots and no officer of an earlier scene
// stays on, whatever scenes ran before in the game.
TEST_F(SampleStory, EveryEventLeavesTheStandingSlotsEmptyWhereTheSceneBuildPlacedThem) {
    TAdvMode* adv = MainScenario();
    GameProgress.PlayerCamp() = 3;
    GameProgress.CombatAttacker() = 3;
    constexpr int32_t home[3] = {0, -200, 200};
    // The opening, the first briefing, the envoy, the first battle and the victory after it.
    const struct { int32_t turn, event; } events[] = {{1, -1}, {1, 0}, {2, 0}, {2, 14}, {2, 13}};
    for (const auto& e : events) {
        ASSERT_TRUE(RunEvent(*adv, e.turn, e.event)) << "event " << e.event;
        for (int32_t slot = 1; slot <= 3; ++slot) {
            const TModeSprite& s = *adv->SceneSprite(slot);
            EXPECT_EQ(s.X, home[slot - 1]) << "event " << e.event << ", slot " << slot;
            EXPECT_FALSE(s.Visible) << "event " << e.event << ", slot " << slot;
        }
    }
}

// The envoy's scene is kept for the gallery but not shown again: once the page after it is
// read, no frame of the scene is the kept one.
TEST_F(SampleStory, TheEnvoysSceneDoesNotBringBackTheFrameItKept) {
    TAdvMode* adv = MainScenario();
    ASSERT_TRUE(RunEvent(*adv, 1, -1));
    GameProgress.Turn() = 2;
    GameProgress.EventCode() = 0;
    adv->Activate();
    const std::filesystem::path keptFile = root_ / "Save/SSSev02.jpg";
    std::optional<platform::Picture> kept;
    std::size_t pagesWhenKept = 0;
    int framesLikeTheKeptOne = 0;
    for (int i = 0; i < 3000 && form.CurrentMode != parent; ++i) {
        CtrlSkip = 1;
        clock.Advance(20);
        form.DoFrame(nullptr, 0);
        if (!kept && std::filesystem::exists(keptFile)) {
            std::ifstream in(keptFile, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            platform::Picture p;
            std::string error;
            ASSERT_TRUE(platform::DecodeJpeg(bytes, p, error)) << error;
            kept = std::move(p);
            pagesWhenKept = adv->BacklogTexts.size();
        }
        if (!kept || adv->BacklogTexts.size() <= pagesWhenKept) continue;
        const TABitmap& frame = form.Compositor->BackBuffer;
        int64_t difference = 0;
        for (int y = 0; y < kept->Height; ++y)
            for (int x = 0; x < kept->Width; ++x)
                for (int c = 0; c < 3; ++c)
                    difference +=
                        std::abs(int(kept->Row(y)[4 * x + c]) - frame.ScanLine(y)[4 * x + c]);
        if (difference < int64_t(kept->Width) * kept->Height * 3 * 10) ++framesLikeTheKeptOne;
    }
    ASSERT_TRUE(kept);
    EXPECT_EQ(form.CurrentMode, parent);
    EXPECT_EQ(framesLikeTheKeptOne, 0);
}

TEST_F(SampleStory, TheOpeningClosesWithItsOwnDialogue) {
    ScriptFileName = "opening.txt";
    SerifFileName = "srfオープニング.txt"_sj;
    auto* adv = new TAdvMode(parent);
    EXPECT_EQ(adv->SerifLines.Count(), 2);
    ASSERT_TRUE(RunToTheEnd());
    ExpectEveryCommandFoundItsData();
}

TEST_F(SampleStory, EveryPictureTheStoryNamesIsMade) {
    ASSERT_NE(GraphArchive, nullptr);
    std::vector<std::string> names = {"rule001.jpg", "MWFRM.jpg"};
    for (const char* file : {"mainscr.txt", "opening.txt"}) {
        TStgStringList lines;
        ASSERT_TRUE(lines.LoadEntry(file));
        for (int i = 0; i < lines.Count(); ++i) {
            TXcriptStatement st;
            TXcript::ParseStatement(lines[i], st);
            const std::string name = UpperAscii(st.Name);
            if (name == "DRAWBG" || name == "DRAWFADEBG" || name == "DRAWTRANSBG")
                names.push_back(scene::BackgroundName(std::stoi(st.Args[0])));
            if (name == "DRAWTRANSBG") names.push_back(st.Args[1] + ".bmp");
            if (name == "DRAWFADESTD") names.push_back(scene::StandingName(st.Args[1]));
        }
    }
    for (const char* file : {"mainsrf.txt", "srfオープニング.txt"}) {
        TStgStringList lines;
        ASSERT_TRUE(lines.LoadEntry(platform::Utf8ToSjis(file)));
        for (int i = 0; i < lines.Count(); ++i) {
            const SerifLineFields f = SplitSerifLine(lines[i]);
            const auto colon = f.Picture.find(':');
            if (colon != std::string::npos)
                names.push_back(scene::StandingName(f.Picture.substr(colon + 1)));
        }
    }
    for (const auto& name : names)
        EXPECT_TRUE(GraphArchive->Exists(name)) << name;
}

// Every page of both dialogue lists, typed as the message command types it onto the window
// picture, leaves the window's buttons and its bottom edge clear. Numbers from the progress
// record are taken six digits wide.
TEST_F(SampleStory, EveryPageOfTheDialogueStaysLeftOfTheWindowsButtons) {
    LoadConfig();
    TAdvMode* adv = MainScenario();
    form.DoFrame(nullptr, 0); // builds the scene
    const TModeSprite* frame = adv->SceneSprite(TAdvMode::kWindow);
    ASSERT_TRUE(frame && frame->Image);
    int32_t buttons = frame->Image->Width();
    for (int32_t b = TAdvMode::kSkipButton; b <= TAdvMode::kConfigButton; ++b)
        if (const TModeSprite* s = adv->SceneSprite(b))
            buttons = std::min(buttons, s->X - frame->X);
    ASSERT_LT(buttons, frame->Image->Width());
    for (int32_t v = 0; v < 100; ++v)
        GameProgress[1100 + v] = 888888;

    int pages = 0;
    for (const char* file : {"mainsrf.txt", "srfオープニング.txt"}) {
        TStgStringList lines;
        ASSERT_TRUE(lines.LoadEntry(platform::Utf8ToSjis(file)));
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string text = SplitSerifLine(lines[i]).Rest;
            TABitmap page = *frame->Image;
            page.Font.Height = 20;
            page.Font.Name = MessageFontName;
            const TABitmap blank = page;
            MessageCursor = 0;
            MessagePenX = kMessageLineStartX;
            MessagePenY = kMessageTopY;
            MessageLineHeight = 24;
            while (MessageCursor < static_cast<int32_t>(text.size()))
                DrawMessageToken(page, text);
            ++pages;
            int32_t right = -1;
            for (int y = 0; y < page.Height(); ++y)
                for (int x = 0; x < page.Width(); ++x)
                    if (page.GetColor(x, y) != blank.GetColor(x, y)) right = std::max(right, x);
            EXPECT_LT(right, buttons)
                << file << " line " << i + 1 << ": " << platform::SjisToUtf8(text);
            EXPECT_LE(MessagePenY + MessageLineHeight, page.Height())
                << file << " line " << i + 1 << ": " << platform::SjisToUtf8(text);
        }
    }
    EXPECT_GT(pages, 20);
}

// The war's scenes on the sample world, run under a strategy mode as its events arrive.
class SampleWarStory : public SampleStory {
  protected:
    void SetUp() override {
        SampleStory::SetUp();
        std::filesystem::copy(SampleGameData() / "text", root_ / "text",
                              std::filesystem::copy_options::recursive);
        ScriptFileName = "mainscr.txt";
        SerifFileName = "mainsrf.txt";
        slg = new TSLGMode(parent);
        ASSERT_TRUE(slg->Start());
        slg->PlayerCamp = slg->World().CampAt(3);
        GameProgress.PlayerCamp() = 3;
        adv = new TAdvMode(slg);
        GameProgress.EventCode() = -1;
        ASSERT_TRUE(RunEvent());
    }
    // Runs the current event until the adventure hands control back.
    bool RunEvent() {
        for (int i = 0; i < 3000; ++i) {
            if (form.CurrentMode == slg) return true;
            CtrlSkip = 1;
            clock.Advance(20);
            form.DoFrame(nullptr, 0);
        }
        return false;
    }
    bool Event(int32_t turn, int32_t code) {
        GameProgress.Turn() = turn;
        GameProgress.EventCode() = code;
        adv->Activate();
        return RunEvent();
    }
    TCamp* Camp(const char* utf8) {
        return slg->World().CampAt(slg->World().CampIndexByName(platform::Utf8ToSjis(utf8)));
    }
    TArea* Area(const char* utf8) {
        return slg->World().AreaAt(slg->World().AreaIndexByName(platform::Utf8ToSjis(utf8)));
    }
    bool Produces(const char* camp, const char* arms) {
        for (const auto& p : Camp(camp)->Row->Products)
            if (p == platform::Utf8ToSjis(arms)) return true;
        return false;
    }

    TSLGMode* slg = nullptr;
    TAdvMode* adv = nullptr;
};

TEST_F(SampleWarStory, TurnEventsMakeAnAllianceAUnitAndAnAreaChangingHands) {
    ASSERT_TRUE(Event(1, 0));
    EXPECT_EQ(GameProgress[1102], Camp("ドイツ")->Row->Money);
    EXPECT_GT(GameProgress[1101], 0);
    const std::size_t shown = adv->BacklogTexts.size();
    EXPECT_GE(shown, 2u);
    EXPECT_EQ(Settings.SysFlag(0), 1);

    ASSERT_TRUE(Event(2, 1)); // the prepare phase: new units
    const TArea* berlin = Area("ベルリン");
    int grenadiers = 0;
    for (const TButai* u : berlin->MainUnits())
        if (u->Arms->Name == platform::Utf8ToSjis("装甲擲弾兵") && u->Rec.Proto == 1) {
            ++grenadiers;
            EXPECT_EQ(u->Rec.EnforcedArea, berlin->Index);
        }
    EXPECT_EQ(grenadiers, 1);
    EXPECT_EQ(GameProgress[1100], 1);
    EXPECT_GT(adv->BacklogTexts.size(), shown);

    ASSERT_TRUE(Event(3, 0)); // diplomacy
    EXPECT_EQ(Camp("スペイン")->Row->Doumei & 1, 1);
    EXPECT_EQ(Camp("スペイン")->Row->Fusen & 8, 0);
    EXPECT_EQ(Camp("デンマーク")->Row->Doumei & 1, 1);
    EXPECT_EQ(Camp("自由フランス")->Row->Capital.View(), platform::Utf8ToSjis("ロンドン"));

    ASSERT_TRUE(Event(4, 3)); // the command phase
    ASSERT_TRUE(Event(5, 4)); // the faction phase
    EXPECT_TRUE(slg->CheckInstIsExists(platform::Utf8ToSjis("スターリングラード"),
                                       platform::Utf8ToSjis("要塞")));
    EXPECT_EQ(GameProgress.CheckResult(), 1);
    EXPECT_EQ(Area("ウラル")->Row->ProductDouble, 2);
    EXPECT_EQ(Area("ハリコフ")->Slots[1]->Data.HP, 0);
    EXPECT_EQ(GameProgress[305], Camp("ソ連")->Index);

    ASSERT_TRUE(Event(6, 0)); // technology
    EXPECT_TRUE(Produces("イタリア", "Bf109G"));
    EXPECT_FALSE(Produces("イタリア", "MC.202"));
    ASSERT_TRUE(Event(3, 6)); // the faction end: Belgrade rises
    EXPECT_EQ(Area("ベオグラード")->Owner, Camp("パルチザン"));
    for (const TButai* u : Area("ベオグラード")->MainUnits())
        EXPECT_NE(u->Camp, Camp("ドイツ"));

    EXPECT_EQ(log_.find("Err"), std::string::npos) << log_;
    EXPECT_EQ(log_.find("not a number"), std::string::npos) << log_;
    EXPECT_EQ(log_.find("no variable"), std::string::npos) << log_;
}

// The opening, the first briefing, the new units of the second turn and the rising of the third
// are told to the side the player leads, with that side's own funds in the briefing.
TEST_F(SampleWarStory, TheStorySpeaksToTheSideThePlayerLeads) {
    const struct {
        int32_t camp;
        std::set<int32_t> told, untold;
    } sides[] = {{3, {110, 111, 130, 400, 401, 430, 460}, {120, 121, 402, 403, 431, 461}},
                 {8, {120, 121, 130, 402, 403, 431, 461}, {110, 111, 400, 401, 430, 460}}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.camp);
        slg->PlayerCamp = slg->World().CampAt(side.camp);
        GameProgress.PlayerCamp() = side.camp;
        GameProgress[401] = 0; // the script's mark that the new units have come
        const std::size_t from = adv->BacklogTexts.size();
        ASSERT_TRUE(Event(1, -1));
        ASSERT_TRUE(Event(1, 0));
        EXPECT_EQ(GameProgress[1102], slg->PlayerCamp->Row->Money);
        ASSERT_TRUE(Event(2, 1));
        ASSERT_TRUE(Event(3, 6));
        std::set<int32_t> shown;
        for (std::size_t i = from; i < adv->BacklogTexts.size(); ++i)
            shown.insert(SplitSerifLine(adv->BacklogTexts[i]).Id);
        for (int32_t id : side.told)
            EXPECT_TRUE(shown.count(id)) << id;
        for (int32_t id : side.untold)
            EXPECT_FALSE(shown.count(id)) << id;
    }
}

TEST_F(SampleWarStory, AnAttackOnSwitzerlandIsCalledOff) {
    TButai* attacker = slg->World().ButaiList.Get(0);
    attacker->Rec.Target = Area("スイス")->Index;
    TButaiList attackers;
    attackers.Add(attacker);
    slg->PreparedAttackers = &attackers;
    GameProgress.CombatArea() = Area("スイス")->Index;
    ASSERT_TRUE(Event(7, 14));
    EXPECT_EQ(attacker->Rec.Target, -1);
    slg->PreparedAttackers = nullptr;
}

TEST_F(SampleWarStory, TheStoryUsesEveryWorldCommand) {
    static const char* const commands[] = {
        "CREATEBUTAI",       "CHANGEAREA",      "SETALLIANCE",
        "SETANTIWAR",        "SETINSTHP",       "RESETCAPITAL",
        "BUILDINST",         "ADDPRODUCT",      "DELPRODUCT",
        "CHECKINSTISEXISTS", "ENFORCEDBUTAI",   "CHECKIFF",
        "GETPOWER",          "COMMANDBUTAI",    "COUNTBUTAI",
        "COUNTAREA",         "CREATEBUTAICAT",  "CHECKINVADED",
        "RESETCAPITALSUITE", "SETUNION",        "GETCAMPPARA",
        "SETCAMPPARA",       "GETAREAPARA",     "SETAREAPARA",
        "GETSYSFLAG",        "SETSYSFLAG",      "DRAWLICENSE",
        "SUMFORCE",          "PRODUCTDOUBLE",   "CHECKAREAISCAMP",
        "CHECKAREAISALLIED", "GETARMSINFO",     "SETARMSINFO",
        "CAPTUREBUTAI",      "CAPTUREBUTAIALL", "CHANGEAISYO",
        "REFRESHAREACOLOR",  "BANNED",          "CHECKODDS",
        "TRANSFERBUTAI",     "PRODUCTBUTAICAT", "COMMANDEACHBUTAI",
        "COUNTEACHBUTAI",    "ISENABLEPRD"};
    std::set<std::string> used;
    for (int i = 0; i < adv->Script.StatementCount(); ++i)
        used.insert(adv->Script.Statements[static_cast<std::size_t>(i)].Name);
    for (const char* c : commands)
        EXPECT_TRUE(used.count(c)) << c;
}

} // namespace
