#pragma once
// The error message box: titled with the application's title, the text given as CP932. Tests
// install a recorder, and the box is then recorded instead of shown. Every box is logged too.
#include <functional>
#include <string>

namespace platform {

void SetApplicationTitle(const std::string& sjisTitle);
const std::string& ApplicationTitle();

void ShowErrorMessage(const std::string& sjisText);

using MessageBoxRecorder = std::function<void(const std::string& title, const std::string& text)>;
// Replaces the recorder; returns the previous one. An empty recorder shows real boxes.
MessageBoxRecorder SetMessageBoxRecorder(MessageBoxRecorder recorder);

} // namespace platform
