/*
 * Runs the main form under the headless harness and checks its message loop, key routing, screen
 * mode, error reports, start-up and shut-down. The fixture's tests put fake screens under the root
 * mode, and these write what reaches them to a shared log, from which a test reads the order of
 * steps, keys and ticks. The start-up tests build a harness without starting it, change settings
 * or archives in its private folder, and then call Start. Settings and CGCount are globals that
 * outlive a harness, so a test resets them before a start that has to fill them again.
 */
#include "engine/app_state.h"
#include "engine/archives.h"
#include "engine/debug_log.h"
#include "engine/gallery_list.h"
#include "engine/records.h"
#include "engine/settings_file.h"
#include "fake_screens.h"
#include "game_harness.h"
#include "platform/cp932.h"
#include "platform/sdl/audio_device.h"
#include "support/archive_bytes.h"
#include "title_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using platform::operator""_sj;
using Strings = std::vector<std::string>;

// The fakes are declared before the game because the harness takes its screens from them while it
// is constructed. Members are destroyed in reverse order, so the fakes also outlive the form that
// uses them.
struct MainFormTest : ::testing::Test {
    FakeRootScreens fakes;
    GameHarness game{{}, fakes.Screens()};

    // The strategy screen, opened and past its first Tick (a screen takes keys only then).
    FakeScreen* OpenStrategyGame() {
        // Setting the root's state and running its flow step by hand opens the strategy screen
        // without passing through the title. The log and the tick count are then cleared, so a
        // test sees just what happens after the first Tick.
        game.Root().State = 5;
        game.form->RootFlowStep();
        game.Frame();
        fakes.log.clear();
        fakes.strategy->ticks = 0;
        return fakes.strategy;
    }
};

// The four expected numbers form a fixed sequence, so a frame that drew twice or not at all would
// shift the values after it.
TEST_F(MainFormTest, StartUpSetsTheCalendarAndDrawsOneRandomNumberPerFrame) {
    EXPECT_EQ(CalendarStart, kCalendarStartValue);
    EXPECT_EQ(GameProgress[GameProgressRecord::kStartDate], 194203);
    EXPECT_EQ(game.window.caption, MainFormCaption());
    EXPECT_EQ(game.Root().ModeName, "Root");
    EXPECT_TRUE(game.window.gameCursor);
    EXPECT_EQ(GameFontName, "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e");
    for (int expected : {0, 8, 220, 51}) {
        game.Frame();
        EXPECT_EQ(GameProgress[GameProgressRecord::kFrameRandom], expected);
    }
}

// The key is queued first and still comes after the messages. The first posted step posts a second
// one, which waits behind the combat message already in the queue. The second step posts the
// third, and the third posts nothing. The buttons are reset once, after the whole chain and before
// the key, and the tick comes last.
TEST_F(MainFormTest, StepMessagesRunToTheEndOfTheirChainBeforeInputAndTheNextFrame) {
    FakeScreen* strategy = OpenStrategyGame();
    int steps = 0;
    strategy->onStep = [&] {
        if (++steps < 3) platform::PostAppMessage(WM_SLGCOMMAND);
    };
    strategy->onTick = [&] { strategy->Log("tick"); };
    game.Key('A');
    platform::PostAppMessage(WM_SLGCOMMAND);
    platform::PostAppMessage(WM_SLGCOMMAND2);
    game.Frame();
    const Strings expected = {"SlgMode step", "SlgMode combat",        "SlgMode step",
                              "SlgMode step", "SlgMode reset buttons", "SlgMode key 65",
                              "SlgMode tick"};
    EXPECT_EQ(fakes.log, expected);
}

// Work queued in the middle of a tick is finished before ProcessAppMessages returns, in the usual
// order of step, button reset and key. The tick count of 1 shows that the call did not start a
// nested frame.
TEST_F(MainFormTest, ProcessAppMessagesHandlesPendingWorkInsideAFrameWithoutAnotherFrame) {
    FakeScreen* strategy = OpenStrategyGame();
    strategy->onTick = [&] {
        // Acts in the first tick alone, so that a nested or later tick would not queue the same
        // work again.
        if (strategy->ticks != 1) return;
        strategy->Log("tick begins");
        game.Key('S');
        platform::PostAppMessage(WM_SLGCOMMAND);
        platform::ProcessAppMessages();
        strategy->Log("tick ends");
    };
    game.Frame();
    const Strings expected = {"SlgMode tick begins", "SlgMode step", "SlgMode reset buttons",
                              "SlgMode key 83", "SlgMode tick ends"};
    EXPECT_EQ(fakes.log, expected);
    EXPECT_EQ(strategy->ticks, 1);
}

// Freeing the screen also clears the form's SLGMode pointer, so messages posted afterwards find no
// receiver. An exception raised in the frame would have shown up as a message box.
TEST_F(MainFormTest, AStepMessageAfterTheStrategyModeHasGoneIsDropped) {
    FakeScreen* strategy = OpenStrategyGame();
    strategy->Free();
    EXPECT_EQ(game.form->SLGMode, nullptr);
    platform::PostAppMessage(WM_SLGCOMMAND);
    platform::PostAppMessage(WM_SLGCOMMAND2);
    game.Frame();
    EXPECT_TRUE(game.messageBoxes.empty());
}

// Losing the focus starts a timer that replaces the frame loop, and gaining it stops the timer
// again. The lower-case "advmode" shows that the names are compared with regard to case.
TEST_F(MainFormTest, WhileInactiveTheTimerTicksOnlyTheFourNamedModes) {
    struct Case {
        const char* name;
        bool ticks;
    } cases[] = {{"AdvMode", true},        {"SlgMode", true},    {"ConfirmDlg", true},
                 {"TCombatDlgMode", true}, {"TitleMode", false}, {"InfoDlg", false},
                 {"advmode", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* mode = new FakeScreen(&game.Root(), c.name, nullptr);
        // A redraw still pending from the new mode would present a picture and spoil the count
        // taken below.
        game.form->Compositor->FullRedraw = 0;
        game.Focus(false);
        EXPECT_TRUE(game.form->Timer1Enabled());
        const int presented = game.window.presentCount;
        // Three timer periods of 16 ms give three ticks to a named mode and none to the others.
        // The frame after the focus returns adds one for either kind, hence 4 or 1 below.
        game.Wait(16 * 3);
        EXPECT_EQ(mode->ticks, c.ticks ? 3 : 0);
        EXPECT_EQ(game.window.presentCount, presented); // nothing is composed meanwhile
        game.Focus(true);
        EXPECT_FALSE(game.form->Timer1Enabled());
        EXPECT_EQ(game.form->Compositor->Dirty, 1); // the next frame is composed whole
        game.Frame();
        EXPECT_EQ(mode->ticks, c.ticks ? 4 : 1);
        // The mode is freed so that the next case starts again from the bare root.
        mode->Free();
    }
}

TEST_F(MainFormTest, APaintRequestRedrawsAlsoWhileInactive) {
    game.Frames(2);
    game.form->Compositor->FullRedraw = 0;
    game.Focus(false);
    const int presented = game.window.presentCount;
    platform::InputEvent expose;
    expose.type = platform::InputEvent::Type::Expose;
    game.Queue(expose);
    // One millisecond is shorter than the timer's 16 ms period, so the single new picture comes
    // from the paint request and not from a timer tick.
    game.Wait(1);
    EXPECT_EQ(game.window.presentCount, presented + 1);
}

TEST_F(MainFormTest, YAndNAnswerOnlyAQuestionWithThatButtonAndOnlyWithoutCtrlOrAlt) {
    using platform::kShiftAlt;
    using platform::kShiftCtrl;
    using platform::kShiftLeft;
    using platform::kShiftShift;
    // The two flags say which buttons the question shows, and a null answer means that the key
    // must leave the log empty.
    struct Case {
        uint16_t key;
        TShiftState shift;
        bool yes, no;
        const char* answer;
    } cases[] = {
        {'Y', 0, true, true, "yes"},
        {'N', 0, true, true, "no"},
        {'Y', kShiftShift, true, true, "yes"},
        {'Y', 0, false, true, nullptr}, // an OK-type dialog: no visible Yes button
        {'N', 0, true, false, nullptr},
        {'Y', kShiftCtrl, true, true, nullptr},
        {'N', kShiftAlt, true, true, nullptr},
        {'Y', kShiftCtrl | kShiftShift, true, true, "yes"}, // "exactly Ctrl" only
        {'Y', kShiftCtrl | kShiftLeft, true, true, "yes"},
        {'A', 0, true, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << char(c.key) << " shift " << int(c.shift));
        auto* dialog = new FakeQuestion(&game.Root(), &fakes.log, c.yes, c.no);
        fakes.log.clear();
        uint16_t key = c.key;
        // The handler is called directly, so the answer is in the log at once and no frame has to
        // run. The log was cleared after the dialog's creation, which keeps anything logged there
        // out of the comparison.
        game.form->FormKeyDown(game.form.get(), key, c.shift);
        if (c.answer)
            EXPECT_EQ(fakes.log, Strings{std::string("ConfirmDlg ") + c.answer});
        else
            EXPECT_TRUE(fakes.log.empty());
        dialog->Free();
    }
}

// The answer keys depend on the dialog's type and not on its mode name. A plain screen with the
// same name receives 89 and 78, the codes of Y and N, as ordinary keys.
TEST_F(MainFormTest, OtherModesNamedConfirmDlgIgnoreYAndN) {
    auto* other = new FakeScreen(&game.Root(), "ConfirmDlg", &fakes.log);
    // This frame gives the screen its first Tick, without which it would not take the keys sent
    // below.
    game.Frame();
    fakes.log.clear();
    game.Key('Y');
    game.Key('N');
    game.Frame();
    EXPECT_EQ(fakes.log, (Strings{"ConfirmDlg key 89", "ConfirmDlg key 78"}));
    other->Free();
}

TEST_F(MainFormTest, FullScreenFollowsTheSettingAndARefusalKeepsTheBorder) {
    auto& window = game.window;
    // The steps build on each other: each starts in the screen mode the previous one left, so
    // their order matters.
    struct Step {
        int32_t setting;
        bool refuse;
        uint8_t active;
        bool bordered;
    } steps[] = {
        {1, false, 1, false},                     // switched
        {1, false, 1, false},                     // already full screen: nothing changes
        {0, false, 0, true},                      // back to a bordered window
        {0, false, 0, true},  {1, true, 0, true}, // refused: still windowed, with its border
        {2, false, 0, true},                      // only 1 means full screen
    };
    for (const auto& s : steps) {
        Settings.FullScreen() = s.setting;
        window.refuseFullScreen = s.refuse;
        // Cleared before each call, so the 1 expected afterwards shows that applying the mode asks
        // for a redraw even when nothing was switched or the switch was refused.
        game.form->Compositor->Dirty = 0;
        game.form->ApplyScreenMode();
        EXPECT_EQ(FullScreenActive, s.active);
        EXPECT_EQ(window.fullScreen, s.active == 1);
        EXPECT_EQ(window.bordered, s.bordered);
        EXPECT_EQ(game.form->Compositor->Dirty, 1);
    }
    // The two values are opposites: with text animation off the text appears at once, and with it
    // on InstantText is 0.
    Settings.TextAnimation() = 0;
    game.form->ApplyScreenMode();
    EXPECT_EQ(InstantText, 1);
    Settings.TextAnimation() = 1;
    game.form->ApplyScreenMode();
    EXPECT_EQ(InstantText, 0);
}

// The question is a child of the strategy screen, so it has to be freed before its parent. The
// settings come last, so whatever the screens change while closing can still be saved.
TEST_F(MainFormTest, ShutDownFreesTheOpenScreensTopDownBeforeSavingTheSettings) {
    FakeScreen* strategy = OpenStrategyGame();
    strategy->writeOnFree = true;
    strategy->closeWith = ResultGameEnded;
    new FakeScreen(strategy, "ConfirmDlg", &fakes.log);
    fakes.log.clear();
    // The replacement writer puts the save into the same log as the freed screens, which makes
    // their order comparable. The former writer is put back afterwards because the lambda refers
    // to this fixture's log.
    auto old = SetConfigWriter([&](const std::filesystem::path&, std::span<const uint8_t>) {
        fakes.log.push_back("settings saved");
        return true;
    });
    game.form->FormDestroy();
    SetConfigWriter(old);
    EXPECT_EQ(fakes.log, (Strings{"ConfirmDlg freed", "SlgMode freed", "settings saved"}));
    EXPECT_EQ(game.form->SLGMode, nullptr);
    EXPECT_EQ(game.Current(), &game.Root());
}

// An error the game words for the player is shown as it is; any other under the game's line,
// with what the program reports beneath it.
TEST_F(MainFormTest, AnErrorInAFrameIsReportedAndTheGameGoesOn) {
    // The first tick throws a general error, the second one worded for the player, and the third
    // nothing. Three ticks in three frames show that neither exception removed the mode or stopped
    // the loop.
    auto* mode = new FakeScreen(&game.Root(), "TitleMode", nullptr);
    mode->onTick = [&] {
        if (mode->ticks == 1) throw std::runtime_error("broken picture");
        if (mode->ticks == 2) throw platform::PlayerError("セーブできません。"_sj);
    };
    game.Frames(3);
    EXPECT_EQ(game.messageBoxes, (Strings{"ゲームの処理中にエラーが起きました。\nbroken picture"_sj,
                                          "セーブできません。"_sj}));
    EXPECT_EQ(mode->ticks, 3);
}

// A switch counts when it is the sole argument and matches in spelling and case. A second argument
// cancels it, even if that is another valid switch, as with "-auto" and "-debug" together.
TEST(CommandLine, OnlyOneExactSwitchCounts) {
    struct Case {
        Strings arguments;
        uint8_t debug, autoPlay;
    } cases[] = {
        {{}, 0, 0},           {{"-debug"}, 1, 0},
        {{"-DEBUG"}, 0, 0},   {{"-debug", "x"}, 0, 0},
        {{"-auto"}, 0, 1},    {{"-auto", "-debug"}, 0, 0},
        {{"-nomovie"}, 0, 0}, {{"x"}, 0, 0},
        {{"debug"}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        GameHarness game(c.arguments);
        EXPECT_EQ(DebugMode, c.debug);
        EXPECT_EQ(AutoPlay, c.autoPlay);
    }
}

// Settings written into the harness's game folder before start-up.
std::string ReadBytes(const std::filesystem::path& file) {
    // A file that cannot be opened gives an empty string and no error, so callers check the result
    // for content before they compare with it.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces a file of the game's folder (a link to the shared sample data) by its own.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    // Opening the path for writing while it is still a link would overwrite the shared sample
    // data. Removing it first leaves that data alone and creates a separate file.
    std::filesystem::remove(file);
    std::ofstream(file, std::ios::binary) << bytes;
}

// Needs a harness that exists but has not been started. Other settings changed before the call are
// saved along with these. The record in memory is then reset, so values found after Start must
// have been read from the file.
void WriteSettings(int32_t fullScreen, int32_t volume) {
    Settings.FullScreen() = fullScreen;
    Settings.LoopVolume() = Settings.BgmVolume() = Settings.SeVolume() = volume;
    SaveConfig();
    Settings = SettingsRecord{};
}

// The stored volume of 20000 must survive a run without a sound device, including the save at its
// end. The file from the silent run is carried into a second harness, which starts with sound and
// reads it.
TEST(StartUp, ASilentStartKeepsTheStoredVolumesForTheNextStartWithSound) {
    std::string stored;
    {
        GameHarness silent({}, DefaultRootScreens(), false);
        WriteSettings(0, 20000);
        CGCount = 0;
        // The device is missing just while Start runs, since the flag would otherwise also affect
        // later harnesses.
        platform::SimulateMissingAudioDevice(true);
        silent.Start();
        platform::SimulateMissingAudioDevice(false);
        EXPECT_EQ(silent.form->NoSound, 1);
        EXPECT_EQ(Settings.LoopVolume(), 20000);
        EXPECT_EQ(Settings.BgmVolume(), 20000);
        EXPECT_EQ(Settings.SeVolume(), 20000);
        EXPECT_GT(CGCount, 0); // the gallery does not need sound
        // Without sound these calls must simply return; the test would crash here if they relied
        // on a device.
        silent.form->PlaySE(102);
        silent.form->PlayBGM(1);
        silent.form->FormDestroy(); // writes the settings
        // Read inside this block because the harness removes its folder when the block ends.
        std::ifstream in(silent.gameFolder / "Save/config.sav", std::ios::binary);
        stored.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(stored.empty());
    GameHarness sound({}, DefaultRootScreens(), false);
    std::ofstream(sound.gameFolder / "Save/config.sav", std::ios::binary) << stored;
    Settings = SettingsRecord{};
    sound.Start();
    ASSERT_EQ(sound.form->NoSound, 0);
    EXPECT_EQ(Settings.SeVolume(), 20000);
    EXPECT_EQ(Settings.BgmVolume(), 20000);
    EXPECT_EQ(Settings.LoopVolume(), 20000);
    // A volume of 0 would play nothing; the stored ones play.
    sound.form->PlaySE(102);
    sound.form->PlayBGM(1);
    EXPECT_EQ(sound.form->Sound->CurrentSE, 102);
    EXPECT_EQ(sound.form->Sound->CurrentBGM, 1);
}

// The start-up stops, naming what it lacks, and leaves the player's settings byte for byte as
// they were (the first volumes, flags and font name were once written over).
TEST(StartUp, WithoutTheDataTheTitleNeedsStartUpFailsNamingItAndKeepsTheSettings) {
    // In the last case the three count bytes after the first four are all 7F, which announces
    // 8355711 directory records in a file of eight bytes.
    struct Case {
        const char* file;
        const char* damaged; // null: removed
        const char* named;
    } cases[] = {{"Text.nsr", nullptr, "text\\opening.txt"},
                 {"Graph.nsr", nullptr, "graph\\title.jpg"},
                 // A damaged archive counts as a missing one.
                 {"Text.nsr", "damaged", "text\\opening.txt"},
                 {"Graph.nsr", "NSR1\x7F\x7F\x7F\x7F", "graph\\title.jpg"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.damaged ? " damaged" : " removed"));
        GameHarness game({}, DefaultRootScreens(), false);
        // Text speed and font name are set before WriteSettings so that the saved file holds them
        // too, and a start-up that replaced them with defaults would change its bytes.
        Settings.TextSpeed() = 3;
        MessageFontName = "ＭＳ 明朝"_sj;
        WriteSettings(1, 12345);
        const auto config = game.gameFolder / "Save/config.sav";
        const std::string stored = ReadBytes(config);
        ASSERT_FALSE(stored.empty());
        std::filesystem::remove(game.gameFolder / c.file);
        if (c.damaged) std::ofstream(game.gameFolder / c.file, std::ios::binary) << c.damaged;
        try {
            // Start has to throw. If it returns, the next line records the failure and the test
            // still goes on to compare the settings.
            game.Start();
            ADD_FAILURE() << "started";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
        game.form.reset(); // the program's end after the failed start-up
        EXPECT_EQ(ReadBytes(config), stored);
    }
}

// Bytes 0 to 3 of an archive are not read: each of the four with other bytes there opens whole
// and the game starts on it. The Graph2.nsr of this test holds the title's pictures, which its
// Graph.nsr then lacks: the start-up finds them there, as the picture loader does.
TEST(StartUp, EveryArchiveWithOtherFirstBytesOpensAndTheTitlePicturesMayLieInGraph2) {
    // The archive is held as the address of the global pointer, because Start opens the archives
    // later and the pointer itself may change until then.
    struct Case {
        const char* file;
        TStorage* const* archive;
    } cases[] = {{"Graph.nsr", &GraphArchive},
                 {"Graph2.nsr", &Graph2Archive},
                 {"Sound.nsr", &SoundArchive},
                 {"Text.nsr", &TextArchive}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        GameHarness game({}, DefaultRootScreens(), false);
        const auto file = game.gameFolder / c.file;
        if (c.archive == &Graph2Archive) {
            const auto graph = game.gameFolder / "Graph.nsr";
            TStorage sample;
            ASSERT_TRUE(sample.OpenPath(graph));
            // The pictures are copied out of the sample archive before Graph.nsr is rewritten,
            // then packed into a new Graph2.nsr.
            std::vector<archive_bytes::Entry> moved;
            std::string bytes = ReadBytes(graph);
            for (const char* name : {"title.jpg", "ttlbtn.png"}) {
                ASSERT_TRUE(sample.Load(name));
                moved.push_back({name, {sample.Bytes().begin(), sample.Bytes().end()}});
                // Renamed in Graph.nsr's directory, which is stored plain.
                const auto at = bytes.find(std::string(name) + '\0');
                // The match must lie within the header and the directory records; a chance match
                // in the picture data would damage a picture and leave the name in place.
                ASSERT_LT(at, kArchiveHeaderSize + kArchiveRecordSize * sample.Directory.size());
                // Changing one letter, as from "title.jpg" to "xitle.jpg", hides the picture while
                // all lengths and offsets stay the same.
                bytes[at] = 'x';
            }
            WriteBytes(graph, bytes);
            const archive_bytes::Bytes graph2 = archive_bytes::ArchiveBytes(moved);
            WriteBytes(file, {graph2.begin(), graph2.end()});
        }
        // Read after the step above, so for Graph2.nsr these are the bytes of the newly built
        // archive.
        std::string bytes = ReadBytes(file);
        ASSERT_GT(bytes.size(), kArchiveHeaderSize);
        // The length is given because the text begins with a zero byte, at which a plain C string
        // would end.
        bytes.replace(0, 4, std::string("\0zz\xFF", 4));
        WriteBytes(file, bytes);
        game.Start();
        ASSERT_TRUE(ReachTitleMenu(game));
        EXPECT_TRUE(game.messageBoxes.empty());
        TStorage& archive = **c.archive;
        // Bytes 4 to 6 hold the number of entries, lowest byte first: 90 01 00 in hexadecimal
        // would give 400. The casts to uint8_t keep a byte of 80 or more from becoming negative
        // and spoiling the sum.
        const auto count = static_cast<std::size_t>(static_cast<uint8_t>(bytes[4]) |
                                                    static_cast<uint8_t>(bytes[5]) << 8 |
                                                    static_cast<uint8_t>(bytes[6]) << 16);
        ASSERT_GT(count, 0u);
        EXPECT_EQ(archive.Directory.size(), count);
        // Loading the last entry shows that the directory is usable to its end and not merely of
        // the right length.
        EXPECT_TRUE(archive.Load(archive.Directory.back().Name));
    }
}

// The gallery count is set to 0 before Start, so a positive count afterwards comes from this
// start-up.
TEST(StartUp, WithASoundDeviceTheSettingsAndTheGalleryAreRead) {
    GameHarness game({}, DefaultRootScreens(), false);
    WriteSettings(0, 20000);
    CGCount = 0;
    game.Start();
    EXPECT_EQ(game.form->NoSound, 0);
    EXPECT_EQ(Settings.BgmVolume(), 20000);
    EXPECT_GT(CGCount, 0);
}

// Shut-down must leave full screen by itself, although the stored setting still asks for it.
TEST(StartUp, FullScreenFromTheSettingsFileIsUndoneAtShutDown) {
    GameHarness game({}, DefaultRootScreens(), false);
    WriteSettings(1, 0);
    game.Start();
    EXPECT_EQ(FullScreenActive, 1);
    EXPECT_TRUE(game.window.fullScreen);
    game.form->FormDestroy();
    EXPECT_EQ(FullScreenActive, 0);
    EXPECT_FALSE(game.window.fullScreen);
}

} // namespace

namespace {

TEST(DebugLabels, WithTheDebugSwitchTheFrameShowsTheModeAndTheFrameRate) {
    std::vector<std::pair<std::string, std::string>> labels;
    {
        // The start is put off so that the sink is in place before the first frame and no label is
        // missed.
        GameHarness game({"-debug"}, DefaultRootScreens(), false);
        SetDebugLabelSink([&](const std::string& name, const std::string& text) {
            labels.emplace_back(name, text);
        });
        game.Start();
        game.Frames(5);
    }
    SetDebugLabelSink(nullptr);
    // Five frames give two labels each, the mode at the even indexes and the rate at the odd ones.
    // The count is asserted first because the lines below index into the list.
    ASSERT_EQ(labels.size(), 10u);
    EXPECT_EQ(labels[0], (std::pair<std::string, std::string>{"Label9", "Root:1"}));
    EXPECT_EQ(labels[2], (std::pair<std::string, std::string>{"Label9", "Root:3"}));
    EXPECT_EQ(labels[4].first, "Label9");
    EXPECT_EQ(labels[4].second, "TitleMode:13"); // the title's first step has loaded its pictures
    // The start-up's frames follow at once (a millisecond of the stepped clock apart); after
    // the title's first frame one comes every 16 or 17 ms. Shown with two decimals.
    EXPECT_EQ(labels[3], (std::pair<std::string, std::string>{"Label17", "1000.00FPS"}));
    EXPECT_EQ(labels[9].first, "Label17");
    // The two rates are 1000 / 16 and 1000 / 17, rounded to two decimals.
    EXPECT_TRUE(labels[9].second == "62.50FPS" || labels[9].second == "58.82FPS")
        << labels[9].second;
}

// The two widths add up to 1025. On a desktop of 1280 the remaining 255 are halved, which puts the
// game at 127 and the debug window at 933. On 1024 and 800 both do not fit, and the game window
// stays at the left edge.
TEST(DebugWindow, OpensBesideTheGameWindowWhichMovesSoThatBothAreOnTheDesktop) {
    struct Case {
        int32_t desktopWidth, gameLeft;
    };
    for (const Case c : {Case{1280, (1280 - 806 - 219) / 2}, Case{1024, 0}, Case{800, 0}}) {
        GameHarness game({"-debug"}, DefaultRootScreens(), false);
        // The desktop size is set before Start because the windows are placed there.
        game.window.desktop = {c.desktopWidth, 768};
        // Neither expected coordinate of x can be -1, so an opener that was not called fails the
        // comparison below.
        platform::WindowPoint opened{-1, -1};
        game.form->OpenDebugUi = [&](int32_t left, int32_t top) {
            opened = {left, top};
            // No window is created; the test needs just the position, and Start has to go on with
            // the null result.
            return std::unique_ptr<platform::DebugUi>();
        };
        game.Start();
        EXPECT_EQ(game.window.position.x, c.gameLeft) << c.desktopWidth;
        EXPECT_EQ(opened.x, c.gameLeft + 806) << c.desktopWidth;
        EXPECT_EQ(opened.y, game.window.position.y) << c.desktopWidth;
    }
}

} // namespace
