// The generated sample story runs through the adventure mode: every event of the main scenario
// reaches its hand-back and the opening closes, with no command the game does not know.
#include "engine/app_state.h"
#include "engine/archives.h"
#include "engine/debug_log.h"
#include "engine/gallery_list.h"
#include "engine/general_routines.h"
#include "engine/main_form_base.h"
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
#include "platform/random.h"
#include "scenario/adv_mode.h"
#include "scenario/adventure_services.h"
#include "scenario/adventure_values.h"
#include "scenario/message_commands.h"
#include "scenario/scene_command_support.h"
#include "scenario/xcript.h"
#include "strategy_ui/combat/combat_driver.h"
#include "strategy_ui/combat/combat_lines.h"
#include "strategy_ui/combat/world_combat_dlg.h"
#include "support/sample_game_folder.h"
#include "support/temp_game_folder.h"
#include "world/slg_dialogs.h"
#include "world/strategy_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

using platform::operator""_sj;

namespace {

std::size_t CountOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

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

    // The main scenario's texts, loose in the game folder as the war reads them.
    void UseTheWarsTexts() {
        std::filesystem::copy(SampleGameData() / "text", root_ / "text",
                              std::filesystem::copy_options::recursive);
        ScriptFileName = "mainscr.txt";
        SerifFileName = "mainsrf.txt";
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
    // after it, fought as the combat leaves its record; an event without a scene hands back at
    // once.
    GameProgress.PlayerCamp() = 5;
    GameProgress.CombatAttacker() = 5;
    GameProgress.CombatDefender() = 3;
    for (int event : {-1, 0, 14, 13, 5}) {
        if (event == 13) GameProgress.AttackedBy(3) = 1 << (5 - 3);
        ASSERT_TRUE(RunEvent(*adv, 2, event)) << "event " << event;
        EXPECT_EQ(parent->Result, ResultAdvReturn);
    }
    // The opening without a game behind it has no side to speak to: four pages of it, four of
    // the envoy, the line of the first battle.
    EXPECT_EQ(adv->BacklogTexts.size(), 9u);
    // The first victory, as the gallery replays it.
    ScriptFileName = "replay.txt";
    StartLabel = "EVENT01";
    new TAdvMode(parent);
    ASSERT_TRUE(RunToTheEnd());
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

// The gallery keeps a picture as seen only where the story showed it: every picture a scene
// marks is the background under one of its pages that waited for the reader.
TEST_F(SampleStory, TheGalleryUnlocksOnlyPicturesAPageStoodOn) {
    LoadCGList();
    Settings.SysFlag(1) = 3; // the side the opening speaks to
    for (const char* label : {"OPENING", "EVENT01", "EVENT02", "WARWON", "WARLOST"}) {
        SCOPED_TRACE(label);
        CGSeenFlags.fill(0);
        std::set<uint32_t> underAPage;
        ScriptFileName = "replay.txt";
        SerifFileName = "mainsrf.txt";
        StartLabel = label;
        auto* adv = new TAdvMode(parent);
        for (int i = 0; i < 3000 && form.CurrentMode != parent; ++i) {
            CtrlSkip = 1;
            clock.Advance(20);
            form.DoFrame(nullptr, 0);
            const TXcriptOperation* op = form.CurrentMode == adv ? adv->Script.Pending : nullptr;
            if (op && op->Fields[0] == "DISPLAYMSGG" && op->Phase == 998)
                underAPage.insert(static_cast<uint32_t>(AdvScreenState.Background));
        }
        ASSERT_EQ(form.CurrentMode, parent);
        int marked = 0;
        for (uint32_t picture : CGSeenFlags)
            if (picture != 0) {
                ++marked;
                EXPECT_TRUE(underAPage.count(picture)) << "picture " << picture;
            }
        EXPECT_GT(marked, 0);
    }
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
        UseTheWarsTexts();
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

    const int32_t funds = Camp("ドイツ")->Row->Money;
    ASSERT_TRUE(Event(2, 1)); // the prepare phase: new units
    // The tanks the script orders are paid from Germany's funds, and the scene tells how much.
    EXPECT_GT(GameProgress[1131], 0);
    EXPECT_EQ(funds - Camp("ドイツ")->Row->Money, GameProgress[1131]);
    const TArea* berlin = Area("ベルリン");
    int grenadiers = 0;
    for (const TButai* u : berlin->MainUnits())
        if (u->Arms->Name == platform::Utf8ToSjis("装甲擲弾兵") && u->Rec.Proto == 1) {
            ++grenadiers;
            EXPECT_EQ(u->Rec.EnforcedArea, berlin->Index);
        }
    EXPECT_EQ(grenadiers, 1);
    EXPECT_EQ(GameProgress[322], 1);
    EXPECT_GT(adv->BacklogTexts.size(), shown);

    ASSERT_TRUE(Event(3, 0)); // diplomacy
    EXPECT_EQ(Camp("スペイン")->Row->Doumei & 1, 1);
    EXPECT_EQ(Camp("スペイン")->Row->Fusen & 8, 0);
    EXPECT_EQ(Camp("デンマーク")->Row->Doumei & 1, 1);
    // A faction in exile keeps its place without a capital; Spain goes to war with its own.
    EXPECT_EQ(Camp("自由フランス")->Row->Capital.View(), "-1");
    EXPECT_EQ(Camp("スペイン")->Row->Capital.View(), platform::Utf8ToSjis("マドリード"));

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

// The opening, the first briefing (with how troops cross the sea), the new units of the second
// turn and the rising of the third are told to the side the player leads, with that side's own
// funds in the briefing and what the story spent of them.
TEST_F(SampleWarStory, TheStorySpeaksToTheSideThePlayerLeads) {
    const struct {
        int32_t camp;
        std::set<int32_t> told, untold;
    } sides[] = {
        {3, {110, 111, 130, 400, 401, 404, 430, 432, 460}, {120, 121, 402, 403, 431, 461}},
        {8, {120, 121, 130, 402, 403, 404, 431, 461}, {110, 111, 400, 401, 430, 432, 460, 462}}};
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

// With the skip of read pages on, a game of one side after a game of the other waits on every
// page of its own side, the opening, the briefing and the scenes both sides see included; a
// second game of the same side passes them as read.
TEST_F(SampleWarStory, ReadPagesAreMarkedForTheSideThatReadThem) {
    Settings.SkipRead() = 1;
    ReadLabels.Clear();
    TArmsRec& fighter = slg->World().Tables().ArmsRows[static_cast<std::size_t>(
        slg->World().ArmsIndexByName(platform::Utf8ToSjis("Bf109G")))];
    auto play = [&](int32_t side) {
        slg->PlayerCamp = slg->World().CampAt(side);
        GameProgress.PlayerCamp() = side;
        for (int32_t mark = 300; mark <= 401; ++mark) // the story's marks of a new game
            GameProgress[mark] = 0;
        fighter.DevState = 0;
        const std::size_t from = adv->BacklogTexts.size();
        const std::pair<int32_t, int32_t> events[] = {{1, -1}, {1, 0}, {2, 0}, {2, 1},
                                                      {3, 0},  {3, 6}, {5, 4}, {6, 0}};
        for (const auto& [turn, event] : events)
            EXPECT_TRUE(Event(turn, event)) << "turn " << turn << ", event " << event;
        std::set<int32_t> shown;
        for (std::size_t i = from; i < adv->BacklogTexts.size(); ++i)
            shown.insert(SplitSerifLine(adv->BacklogTexts[i]).Id);
        return shown;
    };
    const std::set<int32_t> both = {100, 130, 101, 404, 300, 301, 302, 410, 411, 450, 420};
    std::set<int32_t> american = {120, 121, 402, 403, 431, 461};
    std::set<int32_t> german = {110, 111, 400, 401, 430, 432, 460, 421};
    american.insert(both.begin(), both.end());
    german.insert(both.begin(), both.end());
    const std::set<int32_t> inTheAmericanGame = play(8);
    for (int32_t id : american)
        EXPECT_TRUE(inTheAmericanGame.count(id)) << "American page " << id;
    const std::set<int32_t> inTheGermanGame = play(3);
    for (int32_t id : german)
        EXPECT_TRUE(inTheGermanGame.count(id)) << "German page " << id;
    const std::set<int32_t> inTheSecondGermanGame = play(3);
    for (int32_t id : german)
        EXPECT_FALSE(inTheSecondGermanGame.count(id)) << "German page " << id;
}

// A page the world shows only sometimes counts as read only in a game that showed it: with the
// skip of read pages on, a game of the same side where it shows after one where it did not waits
// on it, and the game after that passes it.
TEST_F(SampleWarStory, APageTheGameDidNotShowIsNotMarkedRead) {
    Settings.SkipRead() = 1;
    TSLGWorld& w = slg->World();
    TArmsRec& fighter =
        w.Tables()
            .ArmsRows[static_cast<std::size_t>(w.ArmsIndexByName(platform::Utf8ToSjis("Bf109G")))];
    auto owner = [&](const char* area, const char* camp) {
        slg->ChangeArea(platform::Utf8ToSjis(area), platform::Utf8ToSjis(camp));
    };
    auto unit = [&](const char* area, const char* camp) {
        TButai* u =
            w.NewButai(Area(area)->Slots[0], w.ArmsIndexByName(platform::Utf8ToSjis("T-34/76")));
        ASSERT_NE(u, nullptr) << area;
        u->SetCamp(Camp(camp));
    };
    auto removeUnits = [&](const char* camp, const std::function<bool(const TArea*)>& where) {
        for (TButai* u : std::vector<TButai*>(w.ButaiList.Items()))
            if (!u->IsFreed() && u->Camp == Camp(camp) && where(u->Area)) w.DeleteButai(u);
    };
    auto in = [&](const char* area) {
        return [a = Area(area)](const TArea* at) { return at == a; };
    };
    // A reserve standing in the Urals goes to Moscow and on toward Smolensk; with none there, and
    // none in Moscow, nothing moves.
    auto sovietReserve = [&](bool shown) {
        removeUnits("ソ連", in("モスクワ"));
        removeUnits("ソ連", in("ウラル"));
        if (shown) unit("ウラル", "ソ連");
    };
    const struct {
        int32_t id;
        bool bothSides;
        int32_t turn, event;
        std::function<void(bool)> arrange;
    } pages[] = {
        {410, true, 3, 0,
         [&](bool shown) { owner("マドリード", shown ? "スペイン" : "イギリス"); }},
        {411, true, 3, 0,
         [&](bool shown) { owner("コペンハーゲン", shown ? "デンマーク" : "イギリス"); }},
        {421, false, 6, 0, [&](bool shown) { fighter.DevState = shown ? 0 : 1; }},
        {432, false, 2, 1, [&](bool shown) { owner("ベルリン", shown ? "ドイツ" : "ソ連"); }},
        {440, true, 4, 3, sovietReserve},
        {441, true, 4, 3, sovietReserve},
        {462, false, 3, 6,
         [&](bool shown) {
             removeUnits("ドイツ", in("ベオグラード"));
             if (shown) unit("ベオグラード", "ドイツ");
         }},
        {463, false, 3, 6,
         [&](bool shown) {
             removeUnits("ヴィシー政府",
                         [&](const TArea* at) { return at && at->Owner != Camp("ヴィシー政府"); });
             if (shown) unit("ベルリン", "ヴィシー政府");
         }},
    };
    for (const auto& page : pages)
        for (int32_t side : {3, 8}) {
            if (side == 8 && !page.bothSides) continue;
            SCOPED_TRACE(testing::Message() << "page " << page.id << ", side " << side);
            ReadLabels.Clear();
            slg->PlayerCamp = w.CampAt(side);
            GameProgress.PlayerCamp() = side;
            // One game: whether the story came to the page, and whether the page waited.
            auto play = [&](bool shown) {
                for (int32_t mark = 300; mark <= 401; ++mark) // the story's marks of a new game
                    GameProgress[mark] = 0;
                page.arrange(shown);
                const std::string statement = "DISPLAYMSGG " + std::to_string(page.id);
                const std::size_t came = CountOf(log_, statement);
                const std::size_t from = adv->BacklogTexts.size();
                EXPECT_TRUE(Event(page.turn, page.event));
                bool waited = false;
                for (std::size_t i = from; i < adv->BacklogTexts.size(); ++i)
                    waited = waited || SplitSerifLine(adv->BacklogTexts[i]).Id == page.id;
                return std::pair{CountOf(log_, statement) > came, waited};
            };
            EXPECT_EQ(play(false), std::pair(false, false)) << "a game without the page";
            EXPECT_EQ(play(true), std::pair(true, true)) << "the first game with it";
            EXPECT_EQ(play(true), std::pair(true, false)) << "the next game with it";
        }
}

// The backlog draws a page with the values its variables hold when it is read back: over ten
// turns of either side, every number of every page shown stays what it was when the page was.
TEST_F(SampleWarStory, ThePagesNumbersStayAsTheyWereShown) {
    for (int32_t side : {3, 8}) {
        SCOPED_TRACE(side);
        slg->PlayerCamp = slg->World().CampAt(side);
        GameProgress.PlayerCamp() = side;
        for (int32_t mark = 300; mark <= 401; ++mark)
            GameProgress[mark] = 0;
        struct Shown {
            int32_t id, variable, value;
        };
        std::vector<Shown> numbers;
        std::size_t read = adv->BacklogTexts.size();
        auto note = [&] {
            for (; read < adv->BacklogTexts.size(); ++read) {
                const SerifLineFields page = SplitSerifLine(adv->BacklogTexts[read]);
                for (std::size_t at = page.Rest.find("&V"); at != std::string::npos;
                     at = page.Rest.find("&V", at + 2)) {
                    const int32_t variable = 1100 + std::stoi(page.Rest.substr(at + 2, 2));
                    numbers.push_back({page.Id, variable, GameProgress[variable]});
                }
            }
        };
        ASSERT_TRUE(Event(1, -1));
        for (int32_t turn = 1; turn <= 10; ++turn)
            for (int32_t event : {0, 1, 3, 4, 6}) {
                ASSERT_TRUE(Event(turn, event)) << "turn " << turn << ", event " << event;
                note();
            }
        EXPECT_GE(numbers.size(), side == 3 ? 6u : 2u);
        for (const Shown& n : numbers)
            EXPECT_EQ(GameProgress[n.variable], n.value) << "page " << n.id << ", #" << n.variable;
    }
}

// Italy builds the Bf109G under licence only once Germany has it: while Germany is still
// developing it, the sixth turn neither hands it over nor tells of a licence; the first turn
// after the fighter is done does both, once.
TEST_F(SampleWarStory, ItalysLicenceWaitsForTheFighter) {
    TArmsRec& fighter = slg->World().Tables().ArmsRows[static_cast<std::size_t>(
        slg->World().ArmsIndexByName(platform::Utf8ToSjis("Bf109G")))];
    fighter.DevState = 2;
    auto licences = [&] {
        int n = 0;
        for (const std::string& page : adv->BacklogTexts)
            n += SplitSerifLine(page).Id == 420;
        return n;
    };
    for (int32_t turn : {6, 7}) {
        ASSERT_TRUE(Event(turn, 0));
        EXPECT_FALSE(Produces("イタリア", "Bf109G")) << turn;
        EXPECT_TRUE(Produces("イタリア", "MC.202")) << turn;
        EXPECT_EQ(fighter.DevState, 2) << turn;
    }
    EXPECT_EQ(licences(), 0);
    fighter.DevState = 1;
    ASSERT_TRUE(Event(8, 0));
    EXPECT_TRUE(Produces("イタリア", "Bf109G"));
    EXPECT_FALSE(Produces("イタリア", "MC.202"));
    ASSERT_TRUE(Event(9, 0));
    EXPECT_EQ(licences(), 1);
    for (const std::string& page : adv->BacklogTexts)
        EXPECT_NE(SplitSerifLine(page).Id, 421); // Germany developed it on its own
}

// Each side's briefing names its enemies as the map shows them: every faction that holds land
// and is hostile to the side when the war begins is named on the page, or stands in a bloc with
// one that is ("and its allies").
TEST_F(SampleWarStory, TheBriefingNamesEveryEnemyTheMapShows) {
    TSLGWorld& w = slg->World();
    TStgStringList lines;
    ASSERT_TRUE(lines.LoadEntry("mainsrf.txt"));
    auto page = [&](int32_t id) {
        std::string text;
        for (int i = 0; i < lines.Count(); ++i)
            if (SplitSerifLine(lines[i]).Id == id) text += SplitSerifLine(lines[i]).Rest;
        return text;
    };
    auto holdsLand = [&](const TCamp* c) {
        for (int32_t a = 28; a < w.Tables().AreaCount; ++a)
            if (w.AreaAt(a) && w.AreaAt(a)->Owner == c) return true;
        return false;
    };
    for (const auto& [side, id] : {std::pair{3, 111}, std::pair{8, 121}}) {
        const TCamp* player = w.CampAt(side);
        const std::string text = page(id);
        ASSERT_FALSE(text.empty()) << id;
        std::vector<const TCamp*> named;
        for (int32_t c = 3; c < w.Tables().CampCount; ++c)
            if (const TCamp* camp = w.CampAt(c);
                camp && text.find(camp->Row->Name.View()) != std::string::npos)
                named.push_back(camp);
        for (int32_t c = 3; c < w.Tables().CampCount; ++c) {
            const TCamp* enemy = w.CampAt(c);
            if (!enemy || w.GetRelation(player, enemy) != 0 || !holdsLand(enemy)) continue;
            const bool told = std::any_of(named.begin(), named.end(), [&](const TCamp* n) {
                return n == enemy || (n->Row->Doumei & enemy->Row->Doumei);
            });
            EXPECT_TRUE(told) << "page " << id << " leaves out "
                              << platform::SjisToUtf8(std::string(enemy->Row->Name.View()));
        }
    }
}

// What the script and the world hold, as bytes: the records, the script's flags, every faction,
// area, installation and unit row. The frame's random draw is left out.
std::string WorldBytes(TSLGWorld& w) {
    std::string bytes;
    auto add = [&bytes](const auto& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    for (int i = 0; i < GameProgressRecord::kSize; ++i)
        if (i != GameProgressRecord::kFrameRandom) add(GameProgress[i]);
    for (int n = 0; n < SettingsRecord::kSysFlagCount; ++n)
        add(Settings.SysFlag(n));
    for (int32_t c = 0; c < w.Tables().CampCount; ++c)
        if (const TCamp* camp = w.CampAt(c)) add(*camp->Row);
    for (int32_t a = 0; a < w.Tables().AreaCount; ++a)
        if (const TArea* area = w.AreaAt(a)) {
            add(*area->Row);
            add(area->Owner ? area->Owner->Index : -1);
            for (const TInst* inst : area->Slots)
                if (inst) add(inst->Data);
        }
    for (const TButai* u : w.ButaiList.Items()) {
        add(u->Rec);
        add(u->Area ? u->Area->Index : -1);
    }
    return bytes;
}

// The Prepare and Command phases raise their event at their start and again at their end: the
// second time, no block of any turn acts again or shows a page again. Turn 4's reserves, moved
// into Moscow and sent on toward Smolensk, are counted.
TEST_F(SampleWarStory, AnEventRaisedTwiceInAPhaseActsOnce) {
    // A standing reserve in the Urals for turn 4 to move.
    for (TButai* u : Area("ウラル")->MainUnits())
        u->Rec.State = 0;
    const std::size_t atMoscow = Area("モスクワ")->MainUnits().size();
    for (int32_t turn = 1; turn <= 10; ++turn)
        for (int32_t event : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "turn " << turn << ", event " << event);
            ASSERT_TRUE(Event(turn, event));
            const std::string after = WorldBytes(slg->World());
            const std::size_t pages = adv->BacklogTexts.size();
            const std::size_t orders = CountOf(log_, "MvRsrv");
            ASSERT_TRUE(Event(turn, event));
            EXPECT_TRUE(WorldBytes(slg->World()) == after);
            EXPECT_EQ(adv->BacklogTexts.size(), pages);
            EXPECT_EQ(CountOf(log_, "MvRsrv"), orders);
        }
    int reserves = 0;
    for (const std::string& page : adv->BacklogTexts)
        reserves += SplitSerifLine(page).Id == 440;
    EXPECT_EQ(reserves, 1);
    EXPECT_GT(Area("モスクワ")->MainUnits().size(), atMoscow);
    EXPECT_TRUE(Area("ウラル")->MainUnits().empty());
    EXPECT_GT(CountOf(log_, platform::Utf8ToSjis("スモレンスク")), 0u);
}

// The gallery replays the opening to the side last played, whatever the progress record holds at
// the title: after a game as the United States, the American pages, also after a restart.
TEST_F(SampleWarStory, TheReplayedOpeningSpeaksToTheSideLastPlayed) {
    slg->PlayerCamp = slg->World().CampAt(8);
    GameProgress.PlayerCamp() = 8;
    ASSERT_TRUE(Event(1, -1));
    EXPECT_EQ(Settings.SysFlag(1), 8);
    SaveConfig();
    Settings.SysFlag(1) = 0;
    LoadConfig();
    // What a German game before it, or a fresh start, leaves in the record.
    for (int32_t side : {3, 0}) {
        SCOPED_TRACE(side);
        GameProgress.PlayerCamp() = side;
        ScriptFileName = "replay.txt";
        StartLabel = "OPENING";
        auto* replay = new TAdvMode(parent);
        std::set<int32_t> shown;
        for (int i = 0; i < 3000 && form.CurrentMode != parent; ++i) {
            CtrlSkip = 1;
            clock.Advance(20);
            form.DoFrame(nullptr, 0);
            if (form.CurrentMode == replay)
                for (const std::string& page : replay->BacklogTexts)
                    shown.insert(SplitSerifLine(page).Id);
        }
        ASSERT_EQ(form.CurrentMode, parent);
        for (int32_t id : {100, 120, 121, 130})
            EXPECT_TRUE(shown.count(id)) << id;
        for (int32_t id : {110, 111})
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

namespace story_war {

// The war's steps queue up here in place of the main window's messages.
class QueuedServices : public TAdventureServices {
  public:
    QueuedServices(TSLGMode& mode, std::deque<uint32_t>& posted)
        : TAdventureServices(mode), posted_(posted) {}
    void Post(uint32_t message) override { posted_.push_back(message); }
    void PlayBGM(int32_t) override {}

  private:
    std::deque<uint32_t>& posted_;
};

// Every battle is fought the quick way, the player's forces lined up as the computer lines up
// its own; the faction-end lines are kept.
class QuickDialogs : public TNullSLGDialogs {
  public:
    QuickDialogs(TSLGMode& mode, std::vector<std::string>& lines)
        : TNullSLGDialogs(mode), lines_(lines) {}
    void OpenMessageDialog(int32_t subCode, bool paged) override {
        for (int i = 0; i < MessageLines.Count(); ++i)
            lines_.push_back(platform::SjisToUtf8(MessageLines[i]));
        TNullSLGDialogs::OpenMessageDialog(subCode, paged);
    }
    void OpenSelectButaiDialog(TCombatInfo& combat) override {
        if (combat.ComAttacker == 0)
            ChooseFrontLine(mode_, combat, combat.Attackers, 0);
        else
            ChooseFrontLine(mode_, combat, combat.Defenders, 1);
        TNullSLGDialogs::OpenSelectButaiDialog(combat);
    }
    void OpenCombatDialog(TCombatInfo& combat, bool) override {
        new TWorldCombatDlgMode(mode_, combat, true);
    }

  private:
    std::vector<std::string>& lines_;
};

} // namespace story_war

// A seeded war of computer players over the sample world with the sample story: the player's
// phases pass with the orders a test gives, the story's pages are read at once.
class SampleStoryWar : public SampleStory {
  protected:
    void SetUp() override {
        SampleStory::SetUp();
        UseTheWarsTexts();
    }
    // A new game for the faction `camp`, through its opening to the first turn's start.
    void NewGame(int32_t camp, uint32_t seed) {
        slg = new TSLGMode(parent);
        slg->SetDialogs(std::make_unique<story_war::QuickDialogs>(*slg, endLines));
        auto services = std::make_unique<story_war::QueuedServices>(*slg, posted);
        story = services.get();
        slg->SetServices(std::move(services));
        InstallCombatDriver(*slg);
        form.DoFrame(nullptr, 0); // the world, and the opening begins
        ASSERT_NE(story->Adventure(), nullptr);
        slg->PlayerCamp = slg->World().CampAt(camp);
        GameProgress.PlayerCamp() = camp;
        platform::SetRandSeed(seed);
    }
    // Plays on to the start of the next turn, giving `orders` in the Command phase; false when
    // the war stopped.
    bool PlayTurn(const std::function<void()>& orders = {}) {
        const int32_t next = GameProgress.Turn() + 1;
        for (int guard = 0; guard < 30000; ++guard) {
            if (!posted.empty()) {
                const uint32_t m = posted.front();
                if (m == WM_SLGCOMMAND && slg->Phase == phase::kTurnStart &&
                    GameProgress.Turn() == next)
                    return true;
                posted.pop_front();
                if (m == WM_SLGCOMMAND)
                    slg->StepPhase();
                else
                    slg->CombatStep();
                continue;
            }
            const int32_t state = slg->ModeState;
            if (state == mode_state::kHalted || state == mode_state::kLeave) return false;
            if (form.CurrentMode != slg || state != mode_state::kRunning) {
                if (form.CurrentMode == story->Adventure())
                    for (const std::string& page : story->Adventure()->BacklogTexts)
                        shown.insert(SplitSerifLine(page).Id);
                CtrlSkip = 1;
                clock.Advance(20);
                form.DoFrame(nullptr, 0);
                continue;
            }
            if (slg->Phase == phase::kPrepare || slg->Phase == phase::kCommand) {
                if (slg->Phase == phase::kCommand && orders) orders();
                slg->PhaseButtonClick();
                continue;
            }
            return false;
        }
        return false;
    }
    TArea* Area(const char* utf8) {
        TSLGWorld& w = slg->World();
        return w.AreaAt(w.Tables().AreaIndexByName(platform::Utf8ToSjis(utf8)));
    }
    int32_t CampIndex(const char* utf8) {
        return slg->World().Tables().CampIndexByName(platform::Utf8ToSjis(utf8));
    }
    // The first unit of that weapon type in the area's slot 0.
    TButai* UnitOf(TArea* area, const char* arms) {
        for (TButai* u : area->MainUnits())
            if (u->Arms && u->Arms->Name == platform::Utf8ToSjis(arms)) return u;
        return nullptr;
    }

    TSLGMode* slg = nullptr;
    story_war::QueuedServices* story = nullptr;
    std::deque<uint32_t> posted;
    std::vector<std::string> endLines;
    // Every dialogue line the story has shown.
    std::set<int32_t> shown;
};

// Turn 1 as the United States: a tank and a destroyer ordered from New York into the empty sea
// off it meet nobody, and the story speaks neither of a first battle nor of a victory.
TEST_F(SampleStoryWar, AnAttackIntoAnEmptySeaIsNoBattleAndNoVictory) {
    NewGame(8, 1);
    TArea* sea = Area("北大西洋西部");
    ASSERT_TRUE(sea->MainUnits().empty());
    std::vector<TButai*> sent;
    ASSERT_TRUE(PlayTurn([&] {
        for (const char* arms : {"M3中戦車", "フレッチャー級"}) {
            TButai* u = UnitOf(Area("ニューヨーク"), arms);
            ASSERT_NE(u, nullptr) << arms;
            u->OrderMove(sea->Index, 0);
            sent.push_back(u);
        }
    }));
    for (const TButai* u : sent)
        EXPECT_EQ(u->Area, sea);
    EXPECT_TRUE(shown.count(402));
    EXPECT_FALSE(shown.count(480));
    EXPECT_FALSE(shown.count(200));
    EXPECT_EQ(GameProgress[400], 0);
}

// Turn 1 as Germany: armour from Hamburg takes Copenhagen, whose troops are gone and whose
// installations are battered beforehand. The story speaks of the first battle after it, and of
// the victory once the area has changed hands.
TEST_F(SampleStoryWar, AWonLandAttackShowsTheFirstBattleAndTheVictory) {
    NewGame(3, 1);
    TSLGWorld& w = slg->World();
    TArea* from = Area("ハンブルク");
    TArea* target = Area("コペンハーゲン");
    // The city holds on by a thread; the port is already in ruins.
    for (TInst* inst : target->Slots)
        if (inst) inst->Data.HP = inst == target->Slots[0] ? 1 : 0;
    ASSERT_TRUE(PlayTurn([&] {
        GameState.ColdWave = 0; // a turn the armour can move in
        for (TButai* u : std::vector<TButai*>(target->MainUnits()))
            w.DeleteButai(u);
        for (int i = 0; i < 3; ++i) {
            TButai* u = w.NewButai(from->Slots[0],
                                   w.Tables().ArmsIndexByName(platform::Utf8ToSjis("タイガーI")));
            ASSERT_NE(u, nullptr);
            u->SetCamp(w.PlayerCamp);
            u->OrderMove(target->Index, 0);
        }
    }));
    ASSERT_EQ(target->Owner, w.PlayerCamp);
    EXPECT_TRUE(shown.count(480));
    EXPECT_TRUE(shown.count(200));
    EXPECT_EQ(GameProgress[400], 2);
    EXPECT_NE(std::find(endLines.begin(), endLines.end(), "初めて敵の地域を奪取した"),
              endLines.end());
}

// Ten turns of a seeded war, as either side: Free France, which holds no land, never surrenders
// (nor does any government in exile), and no faction surrenders for a capital it never held.
TEST_F(SampleStoryWar, FreeFranceStandsThroughTenTurnsOfEitherSide) {
    for (int32_t side : {3, 8}) {
        SCOPED_TRACE(side);
        NewGame(side, 7);
        for (int turn = 1; turn <= 10; ++turn)
            ASSERT_TRUE(PlayTurn()) << "turn " << turn;
        EXPECT_EQ(GameProgress.CapitalLost(CampIndex("自由フランス")), 0);
        for (const std::string& line : endLines)
            EXPECT_EQ(line.find("自由フランス"), std::string::npos) << line;
        EXPECT_TRUE(shown.count(410)); // turn 3's news came
        slg->Free();
        form.DoFrame(nullptr, 0);
        posted.clear();
        endLines.clear();
        shown.clear();
    }
}

} // namespace
