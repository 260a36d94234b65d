/*
 * Logs every error message, then hands it to the recorder if one is installed, else to the system
 * box if there is one. The title and both handlers are held here for the whole process, so the
 * title has to be set before the first message that should carry it.
 */
#include "platform/message_box.h"

#include "platform/log.h"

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
MessageBoxShow& SystemBox() {
    static MessageBoxShow show;
    return show;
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
    // The recorder takes precedence and the return keeps the system box from opening as well.
    if (Recorder()) {
        Recorder()(Title(), sjisText);
        return;
    }
    if (SystemBox()) SystemBox()(Title(), sjisText);
}

MessageBoxRecorder SetMessageBoxRecorder(MessageBoxRecorder recorder) {
    return std::exchange(Recorder(), std::move(recorder));
}

void SetSystemMessageBox(MessageBoxShow show) {
    SystemBox() = std::move(show);
}

} // namespace platform
