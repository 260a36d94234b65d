// The debug window's controls from top to bottom; positions inside the pages are our own.
#include "platform/cp932.h"
#include "shell/debug_window.h"

#include <limits>
#include <utility>

using platform::operator""_sj;

namespace {
// With these two as its limits a number field takes the whole int32_t range, so the layout itself
// rejects no value; SpinEdit3 is the exception, with 0 to 12.
constexpr int32_t kNoMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kNoMax = std::numeric_limits<int32_t>::max();
// Where the buttons beside the status labels, the Comm rows' number fields (after the widest
// row label) and the names beside those fields (after their arrows) start.
constexpr int32_t kButtonColumn = 140;
constexpr int32_t kFieldColumn = 72;
constexpr int32_t kNameColumn = 160;
} // namespace

// Name is the label's key, not its text: the caption is looked up anew at each draw.
void TDebugWin::DrawLabel(platform::DebugUi& Ui, const std::string& Name) {
    Ui.Label(LabelCaption(Name));
}

bool TDebugWin::CommButton(platform::DebugUi& Ui, const std::string& Caption,
                           const std::string& Name) {
    // The click is passed on by control name because captions repeat: "破" is on both SpeedButton9
    // and SpeedButton7, and "Crt" on SpeedButton6 and SpeedButton8.
    if (!Ui.Button(Caption, Name)) return false;
    CommButtonClick(Name);
    return true;
}

// One pass both lays out the controls and answers them: a handler runs at once, in the middle of
// the pass, so what it changes can already show in the controls further down.
void TDebugWin::Draw(platform::DebugUi& Ui) {
    DrawTop(Ui);
    // The exchange hands over a pending scroll request and clears it, so one request scrolls one
    // draw. While the memo is hidden the call is not made and the request waits.
    if (MemoVisible) Ui.Memo("Memo1", memo_, 185, 177, std::exchange(scrollToEnd_, false));
    if (Ui.BeginPages("PageControl1")) {
        if (Ui.Page("sprite", false)) {
            DrawSpritePage(Ui);
            Ui.EndPage();
        }
        if (Ui.Page("flag", false)) {
            DrawFlagPage(Ui);
            Ui.EndPage();
        }
        if (Ui.Page("ＥＴＣ"_sj, false)) {
            DrawEtcPage(Ui);
            Ui.EndPage();
        }
        if (Ui.Page("Comm", true)) {
            DrawCommPage(Ui);
            Ui.EndPage();
        }
        Ui.EndPages();
    }
    if (Ui.FreeAreaClicked()) FormClick();
    if (Ui.PointerMoved()) FormMouseMove();
}

void TDebugWin::DrawTop(platform::DebugUi& Ui) {
    const std::pair<const char*, std::pair<const char*, void (TDebugWin::*)()>> rows[] = {
        {"Label1", {"x", &TDebugWin::Button7Click}},
        {"Label9", {"STOP", &TDebugWin::Button1Click}},
        {"Label17", {"log clear", &TDebugWin::Button6Click}},
        {"Label23", {"scr save", &TDebugWin::Button2Click}},
    };
    // Runs parallel to rows and must keep its order: row 0 (Label1, "x") takes Button7, row 1
    // (Label9, "STOP") takes Button1. A new row needs a name here too, or the index runs past the
    // end.
    const char* buttonNames[] = {"Button7", "Button1", "Button6", "Button2"};
    int i = 0;
    for (const auto& [label, button] : rows) {
        DrawLabel(Ui, label);
        Ui.SameLine(kButtonColumn);
        if (Ui.Button(button.first, buttonNames[i++])) (this->*button.second)();
    }
}

void TDebugWin::DrawSpritePage(platform::DebugUi& Ui) {
    // The handlers take no value, so a field's new number has to be in its member before the
    // handler is called.
    if (Ui.SpinEdit("SpinEdit1", SpinEdit1, kNoMin, kNoMax)) SpinEdit1Change();
    Ui.SameLine(0);
    DrawLabel(Ui, "Label5");
    Ui.Label("X");
    Ui.SameLine(20);
    if (Ui.SpinEdit("SpinEdit13", SpinEdit13, kNoMin, kNoMax)) SpinEdit13Change();
    Ui.Label("Y");
    Ui.SameLine(20);
    if (Ui.SpinEdit("SpinEdit14", SpinEdit14, kNoMin, kNoMax)) SpinEdit14Change();
    Ui.Label("Z");
    Ui.SameLine(20);
    if (Ui.SpinEdit("SpinEdit15", SpinEdit15, kNoMin, kNoMax)) SpinEdit15Change();
    if (Ui.CheckBox("CheckBox2", "CheckBox2", CheckBox2)) CheckBox2Click();
    if (Ui.Button("BG", "SpeedButton1")) SpeedButton1Click();
    Ui.SameLine(0);
    // This button and the next share a blank caption; only the control name tells them apart.
    if (Ui.Button(" ", "SpeedButton2")) SpeedButton2Click();
    Ui.SameLine(0);
    if (Ui.Button(" ", "SpeedButton3")) SpeedButton3Click();
    Ui.SameLine(0);
    if (Ui.Button("200", "SpeedButton4")) SpeedButton4Click();
    DrawLabel(Ui, "Label2");
    DrawLabel(Ui, "Label3");
}

void TDebugWin::DrawFlagPage(platform::DebugUi& Ui) {
    Ui.Grid("StringGrid1", kGridColumns, kGridRows, grid_);
    // No handler follows a change here, nor in SpinEdit4, SpinEdit5 and SpinEdit2 below: the
    // number simply stays in its member until other code reads it.
    Ui.SpinEdit("SpinEdit3", SpinEdit3, 0, 12);
    Ui.SameLine(0);
    DrawLabel(Ui, "Label13");
    Ui.SameLine(0);
    DrawLabel(Ui, "Label25");
    if (Ui.Button("FLG Load", "Button4")) Button4Click();
    // Static, so the list is built on the first draw and not again on each pass.
    static const std::vector<std::string> items = {"0", "1", "2", "3", "4",
                                                   "5", "6", "7", "8", "9"};
    if (Ui.RadioGroup("RadioGroup1", items, 5, RadioGroup1)) RadioGroup1Click();
    DrawLabel(Ui, "Label10");
    Ui.SameLine(0);
    Ui.SpinEdit("SpinEdit4", SpinEdit4, kNoMin, kNoMax);
    Ui.SameLine(0);
    DrawLabel(Ui, "Label14");
    Ui.SpinEdit("SpinEdit5", SpinEdit5, kNoMin, kNoMax);
    Ui.SameLine(0);
    if (Ui.Button("FlagSet", "Button5")) Button5Click();
    DrawLabel(Ui, "Label11");
    Ui.SameLine(0);
    Ui.SpinEdit("SpinEdit2", SpinEdit2, kNoMin, kNoMax);
    Ui.SameLine(0);
    if (Ui.Button("Day Set", "Button3")) Button3Click();
}

void TDebugWin::DrawEtcPage(platform::DebugUi& Ui) {
    // Japanese captions go through _sj to become CP932 like the game's other text; plain ASCII
    // captions need no conversion.
    if (Ui.CheckBox("MSG非表示モード"_sj, "CheckBox1", CheckBox1)) CheckBox1Click();
    Ui.CheckBox("強制GOTO"_sj, "CheckBox3", CheckBox3);
    Ui.TextEdit("Edit2", Edit2);
    Ui.SpinEdit("SpinEdit12", SpinEdit12, kNoMin, kNoMax);
    Ui.SameLine(0);
    if (Ui.Button("サレンダ"_sj, "Button25")) Button25Click();
    if (Ui.Button("S", "Button10")) Button10Click();
    Ui.SameLine(0);
    if (Ui.Button("L", "Button11")) Button11Click();
}

void TDebugWin::DrawCommPage(platform::DebugUi& Ui) {
    // One line of the page as data: the field, the member behind it, the handler for a change, the
    // label beside it and the buttons beneath.
    struct Row {
        const char* label;
        const char* field;
        int32_t* value;
        void (TDebugWin::*changed)();
        const char* nameLabel;
        std::vector<std::pair<std::string, const char*>> buttons;
    };
    // The pairs are spelled out because the numbers follow no sequence: Label22 goes with
    // SpinEdit10, Label16 with SpinEdit9. The table points at this object's members, so it is
    // built per call; const covers the rows, not the numbers they point to.
    const Row rows[] = {
        {"Label15",
         "SpinEdit6",
         &SpinEdit6,
         &TDebugWin::SpinEdit6Change,
         "Label4",
         {{"変更"_sj, "Button13"}, {"破"_sj, "SpeedButton9"}}},
        {"Label20",
         "SpinEdit7",
         &SpinEdit7,
         &TDebugWin::SpinEdit7Change,
         "Label6",
         {{"破"_sj, "SpeedButton7"}, {"変"_sj, "SpeedButton10"}, {"滅"_sj, "SpeedButton13"}}},
        {"Label22",
         "SpinEdit10",
         &SpinEdit10,
         &TDebugWin::SpinEdit10Change,
         "Label7",
         {{"変"_sj, "SpeedButton12"}, {"滅"_sj, "SpeedButton11"}}},
        {"Label16",
         "SpinEdit9",
         &SpinEdit9,
         &TDebugWin::SpinEdit9Change,
         "Label8",
         {{"Dvl", "SpeedButton5"}, {"Crt", "SpeedButton6"}}},
        {"Label24",
         "SpinEdit8",
         &SpinEdit8,
         &TDebugWin::SpinEdit8Change,
         "Label12",
         {{"Crt", "SpeedButton8"}, {" ", "SpeedButton15"}}},
    };
    for (const Row& row : rows) {
        DrawLabel(Ui, row.label);
        Ui.SameLine(kFieldColumn);
        // The change handler runs before the name label is drawn, so a caption it sets is shown in
        // the same pass.
        if (Ui.SpinEdit(row.field, *row.value, kNoMin, kNoMax)) (this->*row.changed)();
        Ui.SameLine(kNameColumn);
        DrawLabel(Ui, row.nameLabel);
        bool first = true;
        for (const auto& [caption, name] : row.buttons) {
            // The first button skips SameLine and so starts a new line under the field; the others
            // join it. SpinEdit7's three buttons make two SameLine calls.
            if (!first) Ui.SameLine(0);
            first = false;
            CommButton(Ui, caption, name);
        }
    }
    CommButton(Ui, "Load fr Obj", "Button12");
    Ui.TextEdit("Edit1", Edit1);
    Ui.SameLine(0);
    CommButton(Ui, "Test", "Button14");
    CommButton(Ui, "必要兵器は？"_sj, "Button8");
    CommButton(Ui, "強攻:現A上C>上A"_sj, "Button9");
    CommButton(Ui, "$", "Button21");
    Ui.SameLine(0);
    CommButton(Ui, "W", "Button19");
    Ui.SameLine(0);
    if (Ui.CheckBox("", "CheckBox4", CheckBox4)) CheckBox4Click();
    Ui.SpinEdit("SpinEdit11", SpinEdit11, kNoMin, kNoMax);
    Ui.SameLine(0);
    CommButton(Ui, "DistCHK", "Button24");
    CommButton(Ui, "統"_sj, "SpeedButton14");
    Ui.SameLine(0);
    // Unlike its neighbours this button has a handler of its own and does not go through
    // CommButtonClick.
    if (Ui.Button(" ", "SpeedButton16")) SpeedButton16Click();
    Ui.SameLine(0);
    CommButton(Ui, "福"_sj, "Button15");
    DrawLabel(Ui, "Label19");
}
