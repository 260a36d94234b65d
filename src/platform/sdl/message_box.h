#pragma once
// The error message box shown by the window system.
namespace platform {

// From now on ShowErrorMessage shows SDL's message box (unless a test records the boxes).
void InstallSdlMessageBox();

} // namespace platform
