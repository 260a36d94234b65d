#include "shell/main_form.h"

#include "engine/app_state.h"
#include "engine/archives.h"
#include "engine/debug_log.h"
#include "engine/gallery_list.h"
#include "engine/game_data_check.h"
#include "engine/records.h"
#include "engine/settings_file.h"
#include "engine/sprite.h"
#include "engine/stg_bitmap.h"
#include "engine/vorbis_file_dll.h"
#include "frontend/config_mode.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/random.h"
#include "platform/sdl/audio_device.h"
#include "scenario/adv_mode.h"
#include "shell/debug_window.h"

#include <exception>
#include <filesystem>
#include <system_error>

using platform::operator""_sj;

const std::string& MainFormCaption() {
    static const std::string caption = "Tolvek 欧州戦線一九四二"_sj;
    return caption;
}

TMainForm::TMainForm(platform::Window& window, TRootScreens screens)
    : TMainFormBase(window), screens_(std::move(screens)),
      loop_(std::make_unique<platform::EventLoop>(window, *this)) {
    MainForm = this;
}

TMainForm::~TMainForm() {
    if (created_) FormDestroy();
    FreeModeStack(); // whatever a failed start-up left
    if (MainForm == this) MainForm = nullptr;
}

namespace {

// Optional data: a failure is logged and start-up goes on without it.
template <typename F> void Optional(const char* what, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        platform::Log(std::string(what) + ": " + e.what());
    }
}

std::string ProgramFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "";
    return platform::Utf8ToSjis(exe.parent_path().string() + "/");
}

} // namespace

void TMainForm::FormCreate(const std::vector<std::string>& arguments) {
    created_ = true;
    CaptionHeight = Canvas().CaptionHeight();
    InitVorbisDLL(kVorbisLibraryName);
    Canvas().SetCaption(MainFormCaption());
    CalendarStart = kCalendarStartValue;
    GameProgress[GameProgressRecord::kStartDate] = GameProgressRecord::kStartDateValue;
    ReadCommandLine(arguments);
    if (DebugMode == 1) {
        // Beside the game window, which moves over so that both are on the desktop.
        const TDebugWinPlace place =
            DebugWinPlace(Canvas().OuterPosition(), Canvas().DesktopSize());
        Canvas().MoveTo(place.Game.x, place.Game.y);
        CreateDebugWin(OpenDebugUi ? OpenDebugUi(place.Debug.x, place.Debug.y) : nullptr);
    }
    ExeDir = ProgramFolder();
    Optional("Archives", [] { OpenGameArchives(); }); // a missing archive is no error
    CheckGameData(); // ... as long as the loose files hold what the title needs
    SystemMessages.Clear();
    OfferList.Clear();
    TurnHistory = std::make_unique<platform::MemoryStream>();
    RootMode->OnKeyDown = [this](TObject* Sender, uint16_t& Key, TShiftState Shift) {
        FormKeyDown(Sender, Key, Shift);
    };
    LastFrameTick = platform::GetTickCount();
    SavedWindowRects.clear();
    OpenSound();
    // The gallery list holds no sound: a silent machine shows the player's gallery too.
    Optional("LoadCGList", [] { LoadCGList(); });
    ResetInput();
    Optional("Cursor", [&] { Canvas().ShowGameCursor(); });
    MapThumbnail = std::make_unique<TStgBitmap>();
    MapThumbnail->SetSize(130, 100);
    CreateHintSprite();
    ReadLabels.Clear();
    AdvScreenState.Bgm = 0;
    RootMode->State = root_state::kStartUp;
    TitleMenuShown = 0;
    IsRestoring = 0;
    for (auto& slot : GameState.AddedScripts)
        slot.length = 0;
    EnsureSaveFolder();
    // The adventure sits below the front end; its settings button opens the screen through this.
    TAdvMode::CreateConfigMode = [](TMode* owner) { owner->OverlayChild(new TConfigMode(owner)); };
    Optional("LoadConfig", [] { LoadConfig(); });
    settingsRead_ = true;
    // Without a sound device the game is silent through the missing device alone: the stored
    // volumes stay as the player set them, for the next start on a machine with sound.
    GameFontName = "ＭＳ ゴシック"_sj;
    ApplyScreenMode();
}

void TMainForm::CreateHintSprite() {
    auto picture = std::make_unique<TStgBitmap>();
    picture->SetSize(96, 24);
    const int index = RootMode->Images.Append(std::move(picture));
    HintSprite = RootMode->AddSprite(new TModeSprite, index, 0, 0, 1000, 255, true, false);
}

void TMainForm::ReadCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) return;
    const std::string& a = arguments[0];
    if (a == "-auto") AutoPlay = 1;
    if (a == "-debug") DebugMode = 1;
    // "-nomovie" is accepted and changes nothing.
}

void TMainForm::OpenSound() {
    auto device = platform::OpenSystemAudioDevice();
    if (!device) {
        NoSound = 1;
        return;
    }
    Sound = std::make_unique<TSoundFrontEnd>(std::move(device),
                                             std::make_unique<TStgSoundSource>(&SoundArchive));
}

void TMainForm::FormDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // The open screens go first, from the top of the stack down, while everything they use
    // (settings, sound, lists, archives, the debug window) still exists.
    FreeModeStack();
    // A start-up that stopped before the settings were read has none of the player's to keep:
    // their file stays as it was.
    if (settingsRead_) Optional("SaveConfig", [] { SaveConfig(); });
    MapThumbnail.reset();
    PlayBGM(0);
    PlaySE(0);
    SetFrameTimerEnabled(false);
    SetTimer1Enabled(false);
    Sound.reset();
    OfferList.Clear();
    TurnHistory.reset();
    SystemMessages.Clear();
    CloseGameArchives();
    if (FullScreenActive == 1) SetDisplayMode(DesktopWidth, DesktopHeight);
    SavedWindowRects.clear();
    CloseDebugWin();
}

void TMainForm::ApplyScreenMode() {
    platform::Window& window = Canvas();
    const bool wantFull = Settings.IsFullScreen();
    if (wantFull && FullScreenActive == 0) {
        window.SetBordered(false);
        const platform::WindowPoint desktop = window.DesktopSize();
        DesktopWidth = desktop.x;
        DesktopHeight = desktop.y;
        SavedWindowRects.clear();
        SetDisplayMode(800, 600);
        // A refused switch gives the window its border back rather than leaving it bare.
        if (FullScreenActive == 0) window.SetBordered(true);
    } else if (!wantFull && FullScreenActive == 1) {
        SetDisplayMode(DesktopWidth, DesktopHeight);
        FullScreenActive = 0;
        window.SetBordered(true);
    }
    if (CurrentMode && CurrentMode->Compositor) CurrentMode->Compositor->Dirty = 1;
    if (BgmVolumeChanged) {
        PlayBGM(0);
        PlayBGM(AdvScreenState.Bgm);
    }
    if (Settings.LoopVolume() == 0) PlayLoop("");
    if (Settings.BgmVolume() == 0) PlayBGM(0);
    if (Settings.SeVolume() == 0) PlaySE(0);
    InstantText = Settings.TextAnimation() == 0 ? 1 : 0;
}

void TMainForm::SetDisplayMode(int32_t /*Width*/, int32_t /*Height*/) {
    // The frame is scaled onto the desktop's own mode, so only full screen on or off remains.
    if (FullScreenActive == 1) {
        Canvas().LeaveFullScreen();
        FullScreenActive = 0;
        return;
    }
    if (Canvas().EnterFullScreen()) FullScreenActive = 1;
}

void TMainForm::DoFrame(TObject* Sender, int32_t Lag) {
    TModeForm::DoFrame(Sender, Lag);
    if (DebugMode == 1) {
        SetDebugLabel("Label9", CurrentMode->ModeName + ":" + std::to_string(CurrentMode->State));
        const uint32_t elapsed = platform::GetTickCount() - LastFrameTick;
        const double fps = elapsed == 0 ? 0.0 : 1000.0 / elapsed;
        SetDebugLabel("Label17", platform::Format("%f", {fps}) + "FPS");
    }
    LastFrameTick = platform::GetTickCount();
    GameProgress[GameProgressRecord::kFrameRandom] = platform::Random(256);
    if (CurrentMode == RootMode.get()) RootFlowStep();
    PaceStartUp();
}

namespace {
// The root's two steps and the title's build take three; a screen that never shows itself gets
// the pace all the same.
constexpr int32_t kMaxStartUpFrames = 8;
} // namespace

// The start-up's first frames show the black root, or nothing while the title loads its
// pictures: they follow each other at once. The pace begins with the first frame of a screen.
void TMainForm::PaceStartUp() {
    if (startUpPaced_) return;
    if (FrameShowedScreen() || ++startUpFrames_ >= kMaxStartUpFrames) {
        startUpPaced_ = true;
        return;
    }
    loop_->RunNextFrameAtOnce();
}

void TMainForm::IdleFrame() {
    if (frameTimerEnabled_) DoFrame(this, 0);
    // The debug window keeps drawing while its STOP button holds the frames.
    if (DebugWin) DebugWin->Update();
}

void TMainForm::FormPaint() {
    if (CurrentMode && CurrentMode->Compositor) CurrentMode->Compositor->Dirty = 1;
    Render();
}

void TMainForm::AppActivate() {
    if (RootMode->Compositor) RootMode->Compositor->Dirty = 1;
    SetTimer1Enabled(false);
}

void TMainForm::AppDeactivate() {
    SetTimer1Enabled(true);
}

void TMainForm::Timer1Timer() {
    if (!CurrentMode) return;
    const std::string& name = CurrentMode->ModeName;
    if (name == "AdvMode" || name == "SlgMode" || name == "ConfirmDlg" || name == "TCombatDlgMode")
        TickCurrentMode(nullptr, 0);
}

std::string UnforeseenErrorText(const std::string& sjisLine, const std::exception& error) {
    return sjisLine + "\n" + error.what();
}

void TMainForm::Failed(const std::exception& error) {
    if (dynamic_cast<const platform::PlayerError*>(&error)) {
        platform::ShowErrorMessage(error.what());
        return;
    }
    platform::ShowErrorMessage(
        UnforeseenErrorText("ゲームの処理中にエラーが起きました。"_sj, error));
}

void TMainForm::HandlePosted(const platform::PostedMessage& message) {
    if (message.msg == WM_SLGCOMMAND) WMSlgCommand();
    if (message.msg == WM_SLGCOMMAND2) WMSlgCommand2();
}

// A step message that arrives after the strategy mode has gone is dropped.
void TMainForm::WMSlgCommand() {
    if (SLGMode) SLGMode->StepPhase();
}

void TMainForm::WMSlgCommand2() {
    if (SLGMode) SLGMode->CombatStep();
}

void TMainForm::HandleInput(const platform::InputEvent& event) {
    using Type = platform::InputEvent::Type;
    uint16_t key = event.key;
    bool handled = false;
    const TPoint at{event.x, event.y};
    switch (event.type) {
    case Type::MouseMove:
        DoMouseMove(this, event.shift, event.x, event.y);
        break;
    case Type::MouseDown:
        DoMouseDown(this, event.button, event.shift, event.x, event.y);
        break;
    case Type::MouseUp:
        DoMouseUp(this, event.button, event.shift, event.x, event.y);
        break;
    case Type::WheelUp:
        DoMouseWheelUp(this, event.shift, at, handled);
        break;
    case Type::WheelDown:
        DoMouseWheelDown(this, event.shift, at, handled);
        break;
    case Type::KeyDown:
        DoKeyDown(this, key, event.shift);
        break;
    case Type::KeyUp:
        DoKeyUp(this, key, event.shift);
        break;
    default:
        break;
    }
}

void TMainForm::FormKeyDown(TObject* /*Sender*/, uint16_t& Key, TShiftState Shift) {
    if (!CurrentMode) return;
    if (CurrentMode->ModeName == "SlgMode" && SLGMode) SLGMode->ResetButtonImages();
    if (Shift == platform::kShiftCtrl || Shift == platform::kShiftAlt) return;
    if (Key != 'N' && Key != 'Y') return;
    // Every question box of the game takes the keys: the strategy screen's question dialog and
    // the save screen's delete question. Other dialogs named "ConfirmDlg" have no such buttons.
    auto* dialog = dynamic_cast<TYesNoDialog*>(CurrentMode);
    if (!dialog) return;
    if (Key == 'N' && dialog->NoButtonVisible()) dialog->PressNo();
    if (Key == 'Y' && dialog->YesButtonVisible()) dialog->PressYes();
}
