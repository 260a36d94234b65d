// The generated sample story runs through the adventure mode: every event of the main scenario
// reaches its hand-back and the opening closes, with no command the game does not know.
#include "../engine/temp_game_folder.h"
#include "engine/app_state.h"
#include "engine/archives.h"
#include "engine/debug_log.h"
#include "engine/mode_form.h"
#include "engine/records.h"
#include "engine/settings_file.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/headless_window.h"
#include "scenario/adv_mode.h"
#include "scenario/adventure_values.h"

#include <gtest/gtest.h>

#include <filesystem>

using platform::operator""_sj;

namespace {

// The sample texts in a scratch folder, so that the settings the story writes stay there.
class SampleStory : public TempGameFolder {
  protected:
    void SetUp() override {
        TempGameFolder::SetUp();
        std::filesystem::copy_file(std::filesystem::path(GAME_DATA_DIR) / "Text.nsr",
                                   root_ / "Text.nsr");
        std::filesystem::create_directories(root_ / "Save");
        OpenGameArchives();
        platform::InstallClock(&clock);
        previousDebugMode_ = DebugMode;
        DebugMode = 1;
        GameProgress = {};
        GameState = {};
        Settings = {};
        Settings.TextAnimation() = 1;
        IsRestoring = 0;
        SceneAlreadyRead = 0;
        SystemMessages.Clear();
        parent = new TMode(form.RootMode.get());
    }
    void TearDown() override {
        DebugMode = previousDebugMode_;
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

    platform::ManualClock clock;
    platform::HeadlessWindow window;
    TModeForm form{window};
    TMode* parent = nullptr;
    uint8_t previousDebugMode_ = 0;
};

TEST_F(SampleStory, EveryEventOfTheMainScenarioHandsBack) {
    ScriptFileName = "mainscr.txt";
    SerifFileName = "mainsrf.txt";
    auto* adv = new TAdvMode(parent);
    for (int event : {-1, 1, 2}) {
        GameProgress.EventCode() = event;
        if (event != -1) adv->Activate();
        ASSERT_TRUE(RunToTheEnd()) << "event " << event;
        EXPECT_EQ(parent->Result, ResultAdvReturn);
    }
    EXPECT_EQ(adv->BacklogTexts.size(), 8u);
    ASSERT_EQ(SystemMessages.Count(), 1);
    EXPECT_EQ(log_.find("DISPLAYMSGG:"), std::string::npos) << log_;
    EXPECT_EQ(log_.find("not found"), std::string::npos) << log_;
}

TEST_F(SampleStory, TheOpeningClosesWithItsOwnDialogue) {
    ScriptFileName = "opening.txt";
    SerifFileName = "srfオープニング.txt"_sj;
    auto* adv = new TAdvMode(parent);
    EXPECT_EQ(adv->SerifLines.Count(), 2);
    ASSERT_TRUE(RunToTheEnd());
    EXPECT_EQ(log_.find("DISPLAYMSGG:"), std::string::npos) << log_;
    EXPECT_EQ(log_.find("not found"), std::string::npos) << log_;
}

} // namespace
