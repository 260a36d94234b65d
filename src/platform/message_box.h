#pragma once
// The error message box: titled with the application's title, the text given as CP932. Tests
// install a recorder, and the box is then recorded instead of shown. Every box is logged too;
// without a recorder or a system box (a headless program) the log line is all there is.
#include <functional>
#include <stdexcept>
#include <string>

namespace platform {

void SetApplicationTitle(const std::string& sjisTitle);
const std::string& ApplicationTitle();

void ShowErrorMessage(const std::string& sjisText);

// An error told in the player's words: what() is the box's whole text, in the game's language
// (CP932), shown as it is. Any other error is shown under a line of the game's own.
class PlayerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

using MessageBoxShow = std::function<void(const std::string& title, const std::string& text)>;
using MessageBoxRecorder = MessageBoxShow;
// Replaces the recorder; returns the previous one. An empty recorder lets the system box show.
MessageBoxRecorder SetMessageBoxRecorder(MessageBoxRecorder recorder);
// The box of the window system; the program's entry installs it (platform/sdl/message_box.h).
void SetSystemMessageBox(MessageBoxShow show);

} // namespace platform
