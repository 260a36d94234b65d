/*
 * Holds the debug window's captions, log lines and flag grid apart from the desktop window that
 * shows them. Log lines and label texts arrive through the sinks the constructor installs,
 * controls call the handlers, and changes to what is shown raise changed_, which Update passes on
 * with the next frame. The window and the sinks it displaced live in function statics, so one
 * window at a time may exist, and CreateDebugWin closes the old one before it builds the next.
 */
#include "shell/debug_window.h"

#include "engine/debug_log.h"
#include "engine/mode.h"
#include "engine/mode_form.h"
#include "engine/records.h"
#include "engine/sprite.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "platform/sdl/debug_ui_window.h"
#include "shell/main_form.h"

#include <algorithm>
#include <utility>

using platform::operator""_sj;

TDebugWin* DebugWin = nullptr;

namespace {

std::unique_ptr<TDebugWin>& OpenWindow() {
    static std::unique_ptr<TDebugWin> window;
    return window;
}

// One slot serves every window. A second TDebugWin alive at the same time would store the first
// one's lambda here, and that lambda would then forward to itself without end.
platform::LogSink& SavedLogSink() {
    static platform::LogSink sink;
    return sink;
}

DebugLabelSink& SavedLabelSink() {
    static DebugLabelSink sink;
    return sink;
}

// The labels of the form with their design captions; all others are captioned with their name.
const std::vector<std::pair<std::string, std::string>>& DesignLabels() {
    static const std::vector<std::pair<std::string, std::string>> labels = {
        {"Label10", "Flga["},         {"Label11", "Day"},
        {"Label13", "x100"},          {"Label14", "]="},
        {"Label15", "施設番号"_sj},   {"Label16", "兵器"_sj},
        {"Label20", "エリア番号"_sj}, {"Label22", "部隊"_sj},
        {"Label24", "陣営"_sj},       {"Label25", "0から99"_sj},
    };
    return labels;
}

// Labels that show their own name until the program writes them.
constexpr const char* kNamedLabels[] = {"Label1",  "Label2",  "Label3", "Label4", "Label5",
                                        "Label6",  "Label7",  "Label8", "Label9", "Label12",
                                        "Label17", "Label19", "Label23"};

} // namespace

// The captions are filled in before the label sink is installed, because SetLabel accepts only
// names that are already in the map.
TDebugWin::TDebugWin(std::unique_ptr<platform::DebugUi> Ui)
    : ui_(std::move(Ui)), grid_(kGridColumns * kGridRows) {
    for (const char* name : kNamedLabels)
        labels_[name] = name;
    for (const auto& [name, caption] : DesignLabels())
        labels_[name] = caption;
    // Whoever listened before (a test, a recorder) keeps hearing the lines and labels.
    SavedLogSink() = platform::SetLogSink([this](const std::string& line) {
        AddLogLine(line);
        if (SavedLogSink()) SavedLogSink()(line);
    });
    SavedLabelSink() = SetDebugLabelSink([this](const std::string& name, const std::string& text) {
        SetLabel(name, text);
        if (SavedLabelSink()) SavedLabelSink()(name, text);
    });
    FormShow();
}

// Both installed lambdas hold this, so they have to be replaced before the object goes.
TDebugWin::~TDebugWin() {
    platform::SetLogSink(std::move(SavedLogSink()));
    SetDebugLabelSink(std::move(SavedLabelSink()));
    if (DebugWin == this) DebugWin = nullptr;
}

// changed_ is cleared before the frame is drawn, so a change made by a handler during Draw stays
// set for the next call.
void TDebugWin::Update() {
    if (!ui_ || !ui_->BeginFrame(std::exchange(changed_, false))) return;
    Draw(*ui_);
    ui_->EndFrame();
}

void TDebugWin::SetLabel(const std::string& Name, const std::string& Text) {
    const auto it = labels_.find(Name);
    if (it == labels_.end() || it->second == Text) return;
    it->second = Text;
    changed_ = true;
}

std::string TDebugWin::LabelCaption(const std::string& Name) const {
    const auto it = labels_.find(Name);
    return it == labels_.end() ? std::string() : it->second;
}

void TDebugWin::AddLogLine(const std::string& Line) {
    memo_.push_back(Line);
    while (memo_.size() > kMemoLineLimit)
        memo_.pop_front();
    changed_ = true;
    scrollToEnd_ = true;
}

// Cells lie row by row: column 3 of row 2 is element 23. The empty string is static so that the
// returned reference stays valid.
const std::string& TDebugWin::Cell(int32_t c, int32_t r) const {
    static const std::string none;
    if (c < 0 || c >= kGridColumns || r < 0 || r >= kGridRows) return none;
    return grid_[static_cast<size_t>(r * kGridColumns + c)];
}

void TDebugWin::FormShow() {
    CheckBox1 = HideMessages != 0;
    CheckBox1Click();
}

void TDebugWin::FormClick() {
    if (!MainForm || !ui_) return;
    const platform::WindowPoint main = MainForm->Canvas().OuterPosition();
    ui_->MoveTo(main.x + kDebugWinOffset, main.y);
}

void TDebugWin::FormMouseMove() {
    platform::ShowArrowCursor();
}

void TDebugWin::Button7Click() {
    MemoVisible = !MemoVisible;
    changed_ = true;
}

void TDebugWin::Button1Click() {
    auto* form = dynamic_cast<TMainForm*>(MainForm);
    if (form) form->SetFrameTimerEnabled(!form->FrameTimerEnabled());
}

void TDebugWin::Button6Click() {
    memo_.clear();
    changed_ = true;
}

// Page 10, row 2, column 3 shows element 1023. The sum is made in 64 bits so that a large page
// number cannot overflow. The cells are texts taken now; a later change of the record shows after
// the next fill.
void TDebugWin::FillGrid(int32_t Page) {
    for (int32_t r = 0; r < kGridRows; ++r)
        for (int32_t c = 0; c < kGridColumns; ++c) {
            const int64_t element = int64_t(Page) * 100 + r * 10 + c;
            grid_[static_cast<size_t>(r * kGridColumns + c)] =
                GameProgressRecord::InRange(element) ? std::to_string(GameProgress.Get(element))
                                                     : std::string();
        }
    changed_ = true;
}

void TDebugWin::Button5Click() {
    GameProgress.Set(SpinEdit4, SpinEdit5); // an element outside the record changes nothing
}

void TDebugWin::Button3Click() {
    GameProgress[2] = SpinEdit2;
}

void TDebugWin::CheckBox1Click() {
    HideMessages = CheckBox1 ? 1 : 0;
}

void TDebugWin::CheckBox4Click() {
    DebugWipeEnemy = CheckBox4 ? 1 : 0;
}

// On a desktop 1280 wide the pair takes 806 + 219 = 1025, so the game goes to (1280 - 1025) / 2 =
// 127 and the debug window to 933. At 1000 wide the half is negative, and they go to 0 and 806.
// The height stays that of the game's corner.
TDebugWinPlace DebugWinPlace(platform::WindowPoint GameCorner, platform::WindowPoint Desktop) {
    const int32_t both = kDebugWinOffset + kDebugWinWidth;
    TDebugWinPlace place;
    place.Game = {std::max(0, (Desktop.x - both) / 2), GameCorner.y};
    place.Debug = {place.Game.x + kDebugWinOffset, place.Game.y};
    return place;
}

// Closing comes first: otherwise the new window would be built, and would save the old one's
// sinks, before the assignment destroyed the old one.
void CreateDebugWin(std::unique_ptr<platform::DebugUi> Ui) {
    CloseDebugWin();
    OpenWindow() = std::make_unique<TDebugWin>(std::move(Ui));
    DebugWin = OpenWindow().get();
}

void CloseDebugWin() {
    OpenWindow().reset();
    DebugWin = nullptr;
}
