#include "scenario/adv_mode.h"

#include "engine/app_state.h"
#include "engine/compositor.h"
#include "engine/debug_log.h"
#include "engine/main_form_base.h"
#include "engine/message_text.h"
#include "engine/records.h"
#include "engine/settings_file.h"
#include "engine/sprite.h"
#include "platform/cp932.h"
#include "platform/log.h"
#include "scenario/added_scripts.h"
#include "scenario/adventure_values.h"
#include "scenario/background_commands.h"
#include "scenario/frame_effect_commands.h"
#include "scenario/message_commands.h"
#include "scenario/screenshot_commands.h"
#include "scenario/script_restore.h"
#include "scenario/sound_flow_commands.h"
#include "scenario/sprite_commands.h"
#include "scenario/standing_commands.h"
#include "scenario/world_command_support.h"
#include "scenario/world_commands.h"
#include "world/strategy_mode.h"

#include <cstdlib>

using platform::operator""_sj;

std::function<void(TMode* Owner)> TAdvMode::CreateConfigMode;

std::vector<std::function<void(TAdvMode&)>>& TAdvMode::ExtraCommandGroups() {
    static std::vector<std::function<void(TAdvMode&)>> groups;
    return groups;
}

namespace {

// The number before the first TAB, read as a decimal integer; 0 when it is not one.
int32_t LeadingNumber(const std::string& line) {
    const std::string head = line.substr(0, line.find('\t'));
    if (head.empty() || head.size() > 10) return 0;
    std::size_t i = (head[0] == '-' || head[0] == '+') ? 1 : 0;
    if (i == head.size()) return 0;
    for (std::size_t k = i; k < head.size(); ++k)
        if (head[k] < '0' || head[k] > '9') return 0;
    const long long v = std::atoll(head.c_str());
    if (v > INT32_MAX || v < INT32_MIN) return 0;
    return static_cast<int32_t>(v);
}

void TrimLeadingControls(platform::StringList& lines) {
    for (auto& line : lines.Strings) {
        std::size_t n = 0;
        while (n < line.size() && static_cast<unsigned char>(line[n]) <= 32)
            ++n;
        line.erase(0, n);
    }
}

} // namespace

TAdvMode::TAdvMode(TMode* Owner) : TMode(Owner) {
    State = kBuildScene;
    ModeName = "AdvMode";
    Script.Vars = &GameProgress;
    Script.OnEnd = [this] { ScriptEnd(); };
    ScriptLines.LoadEntry(ScriptFileName);
    SpareImage = std::make_unique<TStgBitmap>();
    RuleBitmap = std::make_unique<TABitmap>();
    SystemMessages.Clear();
    if (Owner && Owner->ModeName == "SlgMode") Parent = Owner;
    // The script's "@" operands ask the strategy mode; without one they have no answer.
    if (const TSLGMode* slg = StrategyModeOf(*this))
        Script.OnAtOperand = [slg](const std::string& Query) { return slg->QueryForScript(Query); };
    Script.RunMode = TXcript::RunModeForScript(ScriptFileName);
    Script.Lines = &ScriptLines;
    Script.PC = &GameState.ScriptPC;
    if (Compositor) Compositor->FullRedraw = 0;
    InParentheses = false;
    // Skip mode ends with the story it was set in (the opening, a replay): this one is read.
    CtrlSkip = 0;
    Script.OnAdd = [this](const std::string& name) { return AddScriptFile(name); };
    if (IsRestoring) AppendAddedScripts(GameState, ScriptLines);
    TrimLeadingControls(ScriptLines);
    SerifLines.LoadEntry(SerifFileName);
    if (IsRestoring && !GameState.SerifFile.Empty()) {
        SerifLines.Clear();
        SerifLines.LoadEntry(GameState.SerifFile.Get());
    }
    ReadSerifIds();
    OnActivate = [this](TObject*) { ADVRestart(); };
    RegisterMessageCommands(*this);
    RegisterBackgroundCommands(*this);
    RegisterStandingCommands(*this);
    RegisterSpriteCommands(*this);
    RegisterFrameEffectCommands(*this);
    RegisterScreenshotCommands(*this);
    RegisterSoundFlowCommands(*this);
    RegisterWorldCommands(*this);
    for (auto& group : ExtraCommandGroups())
        group(*this);
    Script.PrepareHighSearch(ScriptLines);
    if (IsRestoring) Script.ApplySavedIfArrays(SavedIfResults, SavedIfLinks);
    if (Script.RunMode == 1) {
        // A replay never starts where an earlier game left the script; without its label it
        // has nothing to show and closes before it runs a statement.
        GameState.ScriptPC = 0;
        if (!Script.GotoLabel(StartLabel)) {
            platform::Log("ADV: no label " + StartLabel);
            State = kClosing;
        }
    }
    GameFontName = "ＭＳ ゴシック"_sj;
}

TAdvMode::~TAdvMode() {
    if (OnFreed) OnFreed();
    if (ParentMode) {
        TModeMessage msg;
        msg.Sender = this;
        msg.Target = ParentMode;
        msg.Value = ResultAdvReturn;
        ParentMode->Notify(msg);
    }
    if (Compositor) Compositor->Dirty = 1;
}

void TAdvMode::RebuildForRestore() {
    RebuildRestoredScript(Script, ScriptFileName);
    SerifLines.Clear();
    SerifLines.LoadEntry(GameState.SerifFile.Empty() ? SerifFileName : GameState.SerifFile.Get());
    ReadSerifIds();
}

void TAdvMode::ReadSerifIds() {
    // A list loaded over another (a restore whose dialogue file is gone) keeps none of its ids.
    std::fill(SerifIds.begin(), SerifIds.end(), 0);
    const int n = std::min(SerifLines.Count(), kSerifIdCapacity);
    if (SerifLines.Count() > kSerifIdCapacity)
        platform::Log("ADV: dialogue lines past " + std::to_string(kSerifIdCapacity) +
                      " are ignored");
    for (int i = 0; i < n; ++i)
        SerifIds[i] = LeadingNumber(SerifLines[i]);
}

TModeSprite* TAdvMode::SceneSprite(int32_t Number) const {
    if (Number < 0 || Number >= kSceneSpriteCount) return nullptr;
    return SceneSprites[static_cast<std::size_t>(Number)];
}

TButtonSprite* TAdvMode::Button(int Number) const {
    return static_cast<TButtonSprite*>(SceneSprite(Number));
}

void TAdvMode::BuildScene() {
    ResetScene();
    CaptureSprite =
        AddSprite(new TModeSprite, AddImage("pic00000.jpg", 0, 0), 0, 0, -1, 255, false, true);
    if (Compositor) *CaptureSprite->Image = Compositor->BackBuffer;
    CaptureSprite->OnClick = [this](TObject*) { BackgroundClick(); };
    CaptureSprite->OnRightClick = [this](TObject*) { BackgroundAction(); };
    CaptureSprite->ClickAdvances = 1;

    auto* bg =
        AddSprite(new TModeSprite, AddImage("pic00000.jpg", 0, 0), 0, 0, 0, 255, true, false);
    bg->OnClick = CaptureSprite->OnClick;
    bg->OnRightClick = CaptureSprite->OnRightClick;
    bg->ClickAdvances = 1;
    BackgroundNextIndex = AddImage("pic00000.jpg", 0, 0);
    bg->NextImage = &Images.Items(BackgroundNextIndex);
    SceneSprites[kBackground] = bg;

    const int32_t standingX[3] = {0, -200, 200};
    for (int i = 0; i < 3; ++i) {
        auto* s = AddSprite(new TModeSprite, AddImage("Std00000.jpg", 0, 0), standingX[i], 0, i + 1,
                            255, true, true);
        s->HitTest = 0;
        s->ClickAdvances = 1;
        SceneSprites[static_cast<std::size_t>(i + 1)] = s;
    }
    auto* window =
        AddSprite(new TModeSprite, AddImage("MWFrm.jpg", 0, 0), 0, 472, 7, 255, false, false);
    window->HitTest = 0;
    window->ClickAdvances = 1;
    SceneSprites[kWindow] = window;
    PlaceButtons();
    if (Script.RunMode != 0) Button(kBacklogButton)->SetEnabled(false);
    if (Script.RunMode != 0 || !CreateConfigMode) Button(kConfigButton)->SetEnabled(false);
    State = kLoadScript;
}

void TAdvMode::PlaceButtons() {
    struct ButtonPlace {
        int number;
        const char* picture;
        int32_t dx, dy;
        void (TAdvMode::*onClick)();
    };
    static constexpr ButtonPlace kButtons[] = {
        {kHideButton, "msg_Btn_x.jpg", 728, 7, &TAdvMode::HideButtonClick},
        {kSkipButton, "msg_Btn_f.jpg", 713, 42, &TAdvMode::SkipButtonClick},
        {kBacklogButton, "msg_Btn_b.jpg", 679, 7, &TAdvMode::BacklogButtonClick},
        {kConfigButton, "msg_Btn_c.jpg", 679, 57, &TAdvMode::ConfigButtonClick},
    };
    const TModeSprite* window = SceneSprites[kWindow];
    for (const auto& b : kButtons) {
        const int cells = AddImage(b.picture, 4, 1);
        auto* button = static_cast<TButtonSprite*>(AddSprite(
            new TButtonSprite, cells, window->X + b.dx, window->Y + b.dy, 8, 255, false, false));
        button->NormalImage = &Images.Items(cells);
        button->HoverImage = &Images.Items(cells + 1);
        button->OnImage = &Images.Items(cells + 2);
        button->DisabledImage = &Images.Items(cells + 3);
        button->HoverEffect = 1;
        const auto handler = b.onClick;
        button->OnClick = [this, handler](TObject*) { (this->*handler)(); };
        SceneSprites[static_cast<std::size_t>(b.number)] = button;
    }
}

bool TAdvMode::AddScriptFile(const std::string& FileName) {
    return AddScriptSlot(GameState, FileName);
}

void TAdvMode::ShowMessageWindow(bool Show) {
    for (int n : {kWindow, kSkipButton, kBacklogButton, kHideButton, kConfigButton}) {
        TModeSprite* s = SceneSprite(n);
        if (!s) continue;
        s->SetVisible(Show);
        if (Show) s->Alpha = 255;
    }
    if (Compositor) Compositor->Dirty = 1;
}

void TAdvMode::ResetScene() {
    if (IsRestoring || Script.RunMode == 1) return;
    ResetStoryPosition();
}

void TAdvMode::LoadScript() {
    if (!IsRestoring && Script.RunMode != 1) {
        Script.LoadFile(ScriptFileName);
        ClearAddedScripts(GameState);
    }
    State = kRunning;
}

void TAdvMode::ReloadScriptLines() {
    // A game being loaded: its script as it stood when it was saved.
    if (IsRestoring) {
        RebuildForRestore();
        return;
    }
    ScriptLines.Clear();
    ScriptLines.LoadEntry(ScriptFileName);
    TrimLeadingControls(ScriptLines);
    Script.PrepareHighSearch(ScriptLines);
}

void TAdvMode::ScriptEnd() {
    GameState.ScriptPC = 0;
    // Running past the end starts the script again (a script may end with END on purpose and
    // run on from the top). A whole pass from the top that ran no command and changed nothing
    // would run the same way for ever: such a script can never hand back, so the story hands
    // back here, at the top, where the next event starts.
    const bool idlePass = EndedThisActivation && Script.EffectCount == EffectCountAtEnd;
    EndedThisActivation = 1;
    EffectCountAtEnd = Script.EffectCount;
    if (idlePass) {
        platform::Log("Script " + ScriptFileName + " never hands back; the story ends here");
        EndedThisActivation = 0;
        State = Parent ? kHandBack : kClosing;
        return;
    }
    State = kLoadScript;
}

void TAdvMode::StopVoiceAndEffect() {
    if (!MainForm) return;
    MainForm->PlayLoop("");
    MainForm->PlaySE(0);
}

void TAdvMode::HandBack() {
    platform::Log("ADV Stay");
    // The game is saved only while the strategy mode has it: a save then keeps the IF blocks
    // as the story left them (only a load filled them otherwise, so a restore made every THEN
    // and ELSE belong to statement 0).
    Script.StoreIfArrays(SavedIfResults, SavedIfLinks);
    StopVoiceAndEffect();
    if (ParentMode) ParentMode->Result = ResultAdvReturn;
    Deactivate();
    ShowMessageWindow(false);
    for (int n : {0, 1})
        if (TModeSprite* s = SceneSprite(n)) s->SetVisible(false);
    State = kReactivated;
}

void TAdvMode::Close() {
    SaveConfig();
    StopVoiceAndEffect();
    Free();
}

void TAdvMode::ChildClosed() {
    if (Result == ResultLicenseClosed) {
        if (Script.Pending) Script.Pending->Phase = 999;
        State = kRunning;
    } else if (Result == ResultClosed) {
        State = kRunning;
        if (MainForm && MainForm->Sound) MainForm->PlayBGM(MainForm->Sound->CurrentBGM);
    }
}

void TAdvMode::Tick(TObject* Sender, int32_t Lag) {
    TMode::Tick(Sender, Lag);
    switch (State) {
    case kBuildScene:
        BuildScene();
        break;
    case kLoadScript:
        LoadScript();
        break;
    case kRunning:
        Script.RunFrame();
        break;
    case kHandBack:
        HandBack();
        break;
    case kReactivated:
        ResetScene();
        State = kLoadScript;
        break;
    case kClosing:
        Close();
        break;
    case -1:
        ChildClosed();
        break;
    default:
        break;
    }
}

void TAdvMode::ADVRestart() {
    if (State != kReactivated) return;
    if (TModeSprite* bg = SceneSprite(kBackground)) {
        bg->SetVisible(false);
        if (Compositor) *bg->Image = Compositor->BackBuffer;
    }
    if (CaptureSprite && Compositor) *CaptureSprite->Image = Compositor->BackBuffer;
    for (int n : {kSkipButton, kBacklogButton, kHideButton, kConfigButton})
        if (TButtonSprite* b = Button(n)) {
            if (b->NormalImage) b->SetImage(b->NormalImage);
            b->Alpha = 255;
        }
    if (TModeSprite* w = SceneSprite(kWindow)) w->Alpha = 255;
    CtrlSkip = 0;
    EndedThisActivation = 0;
    platform::Log("gmADVRestart");
}

void TAdvMode::BackgroundClick() {
    if (State == kWindowHidden) {
        ShowMessageWindow(true);
        State = kRunning;
    } else if (State == kRunning) {
        CtrlSkip = 0;
        ++ClickCount;
    }
}

void TAdvMode::BackgroundAction() {
    // Only the hidden window waits for a right click: in the hand-back (10), after an
    // activation (11) or before the script is loaded (0, 1) a resume would run the script past
    // its hand-back or from a stale position.
    if (State == kWindowHidden) {
        ShowMessageWindow(true);
        State = kRunning;
        if (ScriptFileName == "opening.txt") State = kClosing;
    } else if (State == kRunning && BacklogActive) {
        BacklogPos = static_cast<int32_t>(BacklogTexts.size());
        BacklogActive = false;
        if (Script.Pending) Script.Pending->Phase = 999;
    }
}

void TAdvMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    if (State == kWindowHidden) {
        ShowMessageWindow(true);
        State = kRunning;
    }
}

void TAdvMode::Click(TModeSprite* Sprite) {
    TMode::Click(Sprite);
    if (State == kWindowHidden) {
        ShowMessageWindow(true);
        return;
    }
    if (Sprite && Sprite->ClickAdvances && State == kRunning) {
        CtrlSkip = 0;
        ++ClickCount;
    }
}

void TAdvMode::KeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    TMode::KeyDown(Sender, Key, Shift);
    if (Shift == platform::kShiftCtrl) CtrlSkip = 1;
    if (Key == 27) {
        const TModeSprite* window = SceneSprite(kWindow);
        if (window && window->Visible && Script.Pending && Script.Pending->IsPending()) {
            Script.Pending->Done();
            ResetScreenEffects(*this); // a shake or flash cut short leaves no trace
        }
    } else if (Key == 32) {
        Click(SceneSprite(kBackground));
    }
}

void TAdvMode::KeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    TMode::KeyUp(Sender, Key, Shift);
    if (Key == 17) CtrlSkip = 0;
}

void TAdvMode::SkipButtonClick() {
    if (Compositor) Compositor->Dirty = 1;
    CtrlSkip = 1;
}

void TAdvMode::BacklogButtonClick() {
    if (Compositor) Compositor->Dirty = 1;
    // In the hand-back's frame the request would open the backlog in the next event instead.
    if (CtrlSkip || BacklogPos == 0 || State != kRunning) return;
    if (MainForm) {
        MainForm->PlayLoop("");
        MainForm->PlaySE(901);
    }
    --BacklogPos;
    BacklogRequest = 1;
}

void TAdvMode::HideButtonClick() {
    if (Compositor) Compositor->Dirty = 1;
    if (State != kRunning) return;
    ShowMessageWindow(false);
    State = kWindowHidden;
}

void TAdvMode::ConfigButtonClick() {
    // Without a settings screen the script would wait for a child that never closes; outside
    // the running script the settings' return would restart it from the wrong state.
    if (!CreateConfigMode || State != kRunning) return;
    State = -1;
    CreateConfigMode(this);
}
