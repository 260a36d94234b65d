// The weapon and unit charts over a strategy mode on the sample world.
#include "engine/app_state.h"
#include "engine/archives.h"
#include "engine/main_form_base.h"
#include "engine/records.h"
#include "engine/sprite.h"
#include "platform/clock.h"
#include "platform/file_resolver.h"
#include "platform/headless_window.h"
#include "platform/soft_audio_device.h"
#include "strategy_ui/screen/charts.h"
#include "world/slg_dialogs.h"
#include "world/sort_orders.h"
#include "world/strategy_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

// A main form whose screen, timer and close calls do nothing, so the tests need no display changes
// or running timers. It makes itself the global MainForm, so only one may be alive at a time.
class ChartForm : public TMainFormBase {
  public:
    explicit ChartForm(platform::Window& window) : TMainFormBase(window) { MainForm = this; }
    // The modes are freed while MainForm still points here, so a mode that reaches for the global
    // during its own teardown finds a form and not null.
    ~ChartForm() override {
        FreeModeStack();
        MainForm = nullptr;
    }
    void ApplyScreenMode() override {}
    void SetFrameTimerEnabled(bool) override {}
    void SetTimer1Enabled(bool) override {}
    void Close() override {}
};

class Silent : public TSoundSource {
  public:
    std::optional<std::vector<uint8_t>> LoadSound(const std::string&) override {
        return std::nullopt;
    }
};

// The fixture is itself the chart's host: a unit chosen lands in shown and a closing adds one to
// closed, where the tests read them.
struct Charts : ::testing::Test, TChartHost {
    class Dialogs : public TNullSLGDialogs {
      public:
        Dialogs(TSLGMode& mode, std::vector<int32_t>& opened)
            : TNullSLGDialogs(mode), opened_(opened) {}
        void OpenArmsDetailDialog(int32_t armsIndex) override { opened_.push_back(armsIndex); }

      private:
        std::vector<int32_t>& opened_;
    };

    void SetUp() override {
        namespace fs = std::filesystem;
        // The process id separates test programs running side by side and the serial separates
        // tests within one, so no two share a folder.
        static int serial = 0;
        folder_ = fs::temp_directory_path() /
                  ("tolvek-chart-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Only the top entries are linked, which spares a copy of the data. A new file at the root
        // stays in the temporary folder, but a write through a link would reach the real data.
        for (const auto& entry : fs::directory_iterator(GAME_DATA_DIR))
            fs::create_symlink(entry.path(), folder_ / entry.path().filename());
        platform::SetGameRoot(folder_);
        platform::InstallClock(&clock);
        OpenGameArchives();
        Settings = SettingsRecord{};
        Settings.SeVolume() = 20000;
        IsRestoring = 0;
        AutoPlay = 0;
        form = std::make_unique<ChartForm>(window);
        form->ResetInput();
        form->Sound = std::make_unique<TSoundFrontEnd>(
            std::make_unique<platform::SoftAudioDevice>(platform::SoftAudioDevice::Notify::Inline),
            std::make_unique<Silent>());
        mode = new TSLGMode(form->RootMode.get());
        mode->SetDialogs(std::make_unique<Dialogs>(*mode, opened));
        mode->ResetNewGame();
        // A failed start ends SetUp here and the test body is skipped, but TearDown still runs,
        // with charts null.
        ASSERT_TRUE(mode->Start());
        mode->PlayerCamp = mode->World().CampAt(3);
        charts = std::make_unique<TCharts>(*mode, *this);
        charts->Build();
    }
    // The charts refer to the mode, so they go before the form, whose destructor frees the mode
    // stack. The clock is a member of the fixture and must be uninstalled before it dies. The
    // error code keeps a failed removal from throwing.
    void TearDown() override {
        charts.reset();
        form.reset();
        CloseGameArchives();
        platform::InstallClock(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    void ShowChartUnit(TButai& unit) override { shown.push_back(&unit); }
    void ChartClosed() override { ++closed; }

    // Keeps the order of the world's list, so the result can be compared with ChartButaiList entry
    // by entry. The pointers are good only until CollectFreedButai frees their units.
    std::vector<TButai*> PlayerUnits() {
        std::vector<TButai*> out;
        for (TButai* u : mode->World().ButaiList.Items())
            if (u->Camp == mode->PlayerCamp) out.push_back(u);
        return out;
    }
    int32_t LastSE() const { return form->Sound->CurrentSE; }

    platform::ManualClock clock;
    platform::HeadlessWindow window;
    std::unique_ptr<ChartForm> form;
    TSLGMode* mode = nullptr;
    std::unique_ptr<TCharts> charts;
    std::vector<int32_t> opened;
    std::vector<TButai*> shown;
    int closed = 0;

  private:
    std::filesystem::path folder_;
};

TEST_F(Charts, TheUnitChartListsThePlayersUnitsAtItsPlaceAndCloses) {
    const std::vector<TButai*> units = PlayerUnits();
    ASSERT_GT(units.size(), 8u);
    charts->OpenButaiChart();
    EXPECT_TRUE(charts->IsOpen());
    EXPECT_EQ(LastSE(), 102);
    EXPECT_EQ(charts->ChartButaiList, units);
    EXPECT_EQ(charts->ChartKind, TCharts::kUnits);
    for (const TModeSprite* s :
         {static_cast<TModeSprite*>(charts->UpButton),
          static_cast<TModeSprite*>(charts->DownButton), static_cast<TModeSprite*>(charts->Slider),
          static_cast<TModeSprite*>(charts->CloseButton)}) {
        EXPECT_EQ(s->X, 520);
        EXPECT_TRUE(s->Visible);
    }
    EXPECT_EQ(charts->Track->X, 530);
    EXPECT_TRUE(charts->Window->Visible);
    // The bound is inclusive: one row beyond kRows is also shown. Rows are 18 apart, so row 2 is
    // at 399 + 36 = 435.
    for (int32_t r = 0; r <= TCharts::kRows; ++r) {
        EXPECT_TRUE(charts->Rows[static_cast<std::size_t>(r)]->Visible);
        EXPECT_EQ(charts->Rows[static_cast<std::size_t>(r)]->Y, 399 + 18 * r);
    }
    // A unit row carries its place in the list, while a weapon row carries the record's Index. Row
    // 8 has -1 although more than eight units exist, so it stands for none.
    EXPECT_EQ(charts->Rows[2]->Tag, 2);
    EXPECT_EQ(charts->Rows[8]->Tag, -1);
    // Moved off its place so that the last check proves closing puts the slider back just below
    // the up button.
    charts->Slider->SetY(charts->Slider->Y + 30);
    charts->CloseChart();
    EXPECT_FALSE(charts->IsOpen());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(charts->Window->Visible);
    EXPECT_FALSE(charts->Rows[0]->Visible);
    EXPECT_FALSE(charts->Slider->Visible);
    EXPECT_EQ(charts->Slider->Y, 398 + charts->UpButton->Image->Height());
}

TEST_F(Charts, TheWeaponChartScrollsARowAtATimeWithinTheList) {
    charts->OpenArmsChart();
    const int32_t n = static_cast<int32_t>(charts->ArmsList.size());
    ASSERT_GT(n, 8);
    EXPECT_EQ(charts->UpButton->X, 775);
    EXPECT_EQ(charts->Rows[0]->Tag, charts->ArmsList[0]->Index);
    charts->ScrollUp(true);
    EXPECT_EQ(charts->ChartTop(), 0);
    EXPECT_EQ(LastSE(), 124);
    // More steps than the list has room for: with 20 weapons the top stops at 12 after 12 steps,
    // the other 8 change nothing, and row 7 shows entry 19.
    for (int32_t i = 0; i < n; ++i)
        charts->ScrollDown(false);
    EXPECT_EQ(charts->ChartTop(), n - 8);
    EXPECT_EQ(charts->Slider->Y, 539 - charts->Slider->Image->Height());
    EXPECT_EQ(charts->Rows[7]->Tag, charts->ArmsList.back()->Index);
}

TEST_F(Charts, AHeaderClickSortsByItsColumnAndAGapRestoresTheBaseOrder) {
    charts->OpenArmsChart();
    charts->SortClick(150); // the name column
    EXPECT_TRUE(std::is_sorted(
        charts->ArmsList.begin(), charts->ArmsList.end(),
        [](const TArmsRec* a, const TArmsRec* b) { return CompareArmsName(a, b) < 0; }));
    charts->SortClick(44); // between the index and the kind columns
    EXPECT_TRUE(
        std::is_sorted(charts->ArmsList.begin(), charts->ArmsList.end(),
                       [](const TArmsRec* a, const TArmsRec* b) { return a->Index < b->Index; }));
    charts->SortClick(480); // range, largest first
    EXPECT_GE(charts->ArmsList.front()->Range, charts->ArmsList.back()->Range);

    charts->OpenButaiChart();
    charts->SortClick(500); // count
    EXPECT_TRUE(std::is_sorted(
        charts->ChartButaiList.begin(), charts->ChartButaiList.end(),
        [](const TButai* a, const TButai* b) { return a->Rec.Count < b->Rec.Count; }));
}

TEST_F(Charts, ARowClickOpensTheWeaponOrCentresOnTheUnitAndABlankRowDoesNothing) {
    charts->OpenArmsChart();
    charts->RowClick(1);
    EXPECT_EQ(opened, std::vector<int32_t>{charts->ArmsList[1]->Index});
    EXPECT_EQ(mode->ModeState, mode_state::kWaitChild);

    charts->OpenButaiChart();
    charts->RowClick(0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], charts->ChartButaiList[0]);
    charts->RowEnter(3);
    EXPECT_TRUE(charts->RowFrame->Visible);
    EXPECT_EQ(charts->RowFrame->Y, 399 + 54);
    // Down to the last page of fewer than eight: the blank rows carry nothing.
    const int32_t keep = 3;
    // A copy, so the loop does not walk the world's list while units are deleted. Entries 0 to 2
    // stay, which makes row 3 the first blank one after the redraw.
    auto units = PlayerUnits();
    for (std::size_t i = keep; i < units.size(); ++i)
        units[i]->Delete();
    mode->World().CollectFreedButai();
    charts->DrawChart();
    EXPECT_EQ(charts->ChartButaiList.size(), static_cast<std::size_t>(keep));
    EXPECT_EQ(charts->Rows[keep]->Tag, -1);
    charts->RowClick(keep);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(Charts, UnitsLostWhileTheChartIsOpenAreNeverRead) {
    charts->OpenButaiChart();
    for (int i = 0; i < 3; ++i)
        charts->ScrollDown(false);
    ASSERT_EQ(charts->ChartTop(), 3);
    // Every unit shown is disbanded and freed; the next draw, sort, scroll and click meet none.
    std::vector<TButai*> units = PlayerUnits();
    for (TButai* u : units)
        if (u != units.front()) u->Delete();
    // From here the chart's own list holds pointers to freed units until it is rebuilt. None of
    // them may be followed, so the list has to be checked against the world's before use.
    mode->World().CollectFreedButai();
    charts->RowClick(0); // the row showed a freed unit: nothing but a redraw
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(charts->ChartTop(), 0);
    EXPECT_EQ(charts->ChartButaiList, std::vector<TButai*>{units.front()});
    charts->SortClick(30);
    charts->ScrollDown(true);
    charts->DrawChart();
    EXPECT_EQ(charts->ChartTop(), 0);
    charts->RowClick(0);
    EXPECT_EQ(shown, std::vector<TButai*>{units.front()});
}

} // namespace
