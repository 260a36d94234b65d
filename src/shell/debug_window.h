#pragma once
// The developer's tool window of the "-debug" switch: the debug log, live status labels and
// controls that read or change the running game. Its controls keep the form's component names,
// and every handler is a method, so the window runs (and is tested) with or without a desktop
// window behind it. Nothing in the game depends on it.
#include "platform/debug_ui.h"
#include "platform/window.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TCamp;
class TModeSprite;
class TSLGMode;

// One area row as the link check reads it.
struct TLinkCheckRow {
    std::string Name;
    std::vector<std::string> ConnName; // 12 neighbour entries
    std::vector<int32_t> ConnIndex;
    std::vector<int32_t> LinkValue;
};

// The link check of the area table: one log line for every neighbour entry whose link has no
// way back ("Missing") or whose way back has another value ("Not Equal").
std::vector<std::string> LinkCheckLines(const std::vector<TLinkCheckRow>& rows);

class TDebugWin {
  public:
    // The log keeps this many lines; older ones scroll away.
    static constexpr size_t kMemoLineLimit = 5000;
    static constexpr int32_t kGridColumns = 10;
    static constexpr int32_t kGridRows = 10;

    // Ui is the desktop window to draw into; without one the window only keeps its state.
    // The window takes over the log and the label sinks while it exists, passing every line and
    // label on to the sink it replaced.
    explicit TDebugWin(std::unique_ptr<platform::DebugUi> Ui);
    ~TDebugWin();
    TDebugWin(const TDebugWin&) = delete;
    TDebugWin& operator=(const TDebugWin&) = delete;

    // Draws one frame of the desktop window and runs the handlers of what the user did.
    void Update();
    // The layout of the whole window over a tool-window interface.
    void Draw(platform::DebugUi& Ui);

    // Labels by component name; an unknown name changes nothing.
    void SetLabel(const std::string& Name, const std::string& Text);
    // The caption of the label (empty for a name that is no label).
    std::string LabelCaption(const std::string& Name) const;
    void AddLogLine(const std::string& Line);
    const std::deque<std::string>& MemoLines() const { return memo_; }
    // The grid cell of column c, row r.
    const std::string& Cell(int32_t c, int32_t r) const;

    // Window events.
    void FormShow();
    void FormClick();
    void FormMouseMove();

    // Top row.
    void Button7Click();   // "x"
    void Button1Click();   // "STOP"
    void Button6Click();   // "log clear"
    void Button2Click() {} // "scr save": nothing

    // Page "sprite".
    void SpinEdit1Change();
    void SpinEdit13Change();
    void SpinEdit14Change();
    void SpinEdit15Change();
    void CheckBox2Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();

    // Page "flag".
    void FillGrid(int32_t Page);
    void Button4Click() { FillGrid(SpinEdit3); }
    void RadioGroup1Click() { FillGrid(RadioGroup1); }
    void Button5Click();
    void Button3Click();

    // Page "ＥＴＣ".
    void CheckBox1Click();
    void Button25Click();
    void Button10Click();
    void Button11Click();

    // Page "Comm": the number fields show the name of the row they pick.
    void SpinEdit6Change();
    void SpinEdit7Change();
    void SpinEdit10Change();
    void SpinEdit9Change();
    void SpinEdit8Change();
    void CheckBox4Click();
    void CommButtonClick(const std::string& Name);
    void SpeedButton16Click();

    TModeSprite* SelectedSprite = nullptr;
    bool MemoVisible = true;

    int32_t SpinEdit1 = 0, SpinEdit13 = 0, SpinEdit14 = 0, SpinEdit15 = 0;
    bool CheckBox2 = false;
    int32_t SpinEdit3 = 10, SpinEdit4 = 0, SpinEdit5 = 0, SpinEdit2 = 0;
    int32_t RadioGroup1 = -1;
    bool CheckBox1 = true, CheckBox3 = false, CheckBox4 = false;
    std::string Edit1 = "2 29 -1 0 25 -1", Edit2;
    int32_t SpinEdit12 = 57, SpinEdit6 = 0, SpinEdit7 = 0, SpinEdit10 = 0, SpinEdit9 = 1,
            SpinEdit8 = 0, SpinEdit11 = 26;

  private:
    void DrawTop(platform::DebugUi& Ui);
    void DrawSpritePage(platform::DebugUi& Ui);
    void DrawFlagPage(platform::DebugUi& Ui);
    void DrawEtcPage(platform::DebugUi& Ui);
    void DrawCommPage(platform::DebugUi& Ui);
    void DrawLabel(platform::DebugUi& Ui, const std::string& Name);
    bool CommButton(platform::DebugUi& Ui, const std::string& Caption, const std::string& Name);
    // The selected sprite when it still belongs to the current mode's list.
    TModeSprite* LiveSelectedSprite() const;
    // The faction and the weapon row the Comm page's fields name; none (-1) outside the tables.
    TCamp* CampField(const TSLGMode& Slg) const;
    int32_t ArmsField(const TSLGMode& Slg) const;

    std::unique_ptr<platform::DebugUi> ui_;
    std::map<std::string, std::string> labels_;
    std::deque<std::string> memo_;
    std::vector<std::string> grid_;
    bool changed_ = true;
    bool scrollToEnd_ = false;
};

// The debug window's outer size, and its place right of the game window's outer corner.
constexpr int32_t kDebugWinWidth = 219, kDebugWinHeight = 589;
constexpr int32_t kDebugWinOffset = 806;

struct TDebugWinPlace {
    platform::WindowPoint Game, Debug;
};
// The game window and the debug window beside it, side by side in the middle of the desktop,
// or from its left edge when the desktop is narrower than the two.
TDebugWinPlace DebugWinPlace(platform::WindowPoint GameCorner, platform::WindowPoint Desktop);

// The window, while it exists.
extern TDebugWin* DebugWin;

// Creates the debug window (the main form's start-up with "-debug") and closes it (its shut-down).
void CreateDebugWin(std::unique_ptr<platform::DebugUi> Ui);
void CloseDebugWin();
