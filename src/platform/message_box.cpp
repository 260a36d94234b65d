#include "platform/message_box.h"

#include "platform/cp932.h"
#include "platform/log.h"

#include <SDL.h>

#include <utility>

namespace platform {
namespace {
std::string& Title() {
    static std::string title;
    return title;
}
MessageBoxRecorder& Recorder() {
    static MessageBoxRecorder recorder;
    return recorder;
}
} // namespace

void SetApplicationTitle(const std::string& sjisTitle) {
    Title() = sjisTitle;
}

const std::string& ApplicationTitle() {
    return Title();
}

void ShowErrorMessage(const std::string& sjisText) {
    Log(Title() + ": " + sjisText);
    if (Recorder()) {
        Recorder()(Title(), sjisText);
        return;
    }
    // A box that cannot be shown (no display) has been logged; nothing more to do.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, SjisToUtf8(Title()).c_str(),
                             SjisToUtf8(sjisText).c_str(), nullptr);
}

MessageBoxRecorder SetMessageBoxRecorder(MessageBoxRecorder recorder) {
    return std::exchange(Recorder(), std::move(recorder));
}

} // namespace platform
