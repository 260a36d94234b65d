// Program entry: one copy at a time, then the main form and its message loop.
#include "engine/game_data_check.h"
#include "platform/cp932.h"
#include "platform/instance_lock.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/sdl/debug_ui_window.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/window.h"
#include "shell/debug_window.h"
#include "shell/main_form.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

using platform::operator""_sj;

int main(int argc, char** argv) {
    platform::CatchCloseSignals();
    std::unique_ptr<platform::InstanceLock> lock;
    if (platform::InstanceLock::TryAcquire("hTolvek1942", lock) ==
        platform::InstanceLock::Outcome::HeldElsewhere) {
        platform::Log("Another copy of the game is running; this one ends.");
        return 0; // no window, no message box
    }
    platform::SetApplicationTitle("Tolvek");
    platform::InstallSdlMessageBox();
    try {
        platform::SdlWindow window(MainFormCaption());
        TMainForm form(window);
        form.OpenDebugUi = [](int32_t left, int32_t top) {
            return platform::OpenDebugUiWindow("Debug", left, top, kDebugWinWidth, kDebugWinHeight);
        };
        form.FormCreate(std::vector<std::string>(argv + 1, argv + argc));
        form.Run();
        form.FormDestroy();
    } catch (const StartupStop& e) {
        platform::ShowErrorMessage(e.what());
        return 1;
    } catch (const std::exception& e) {
        // What the platform reports stays beneath the player's line, for a report.
        platform::ShowErrorMessage(
            UnforeseenErrorText("ゲームを続けられないため、終了します。"_sj, e));
        return 1;
    }
    return 0;
}
