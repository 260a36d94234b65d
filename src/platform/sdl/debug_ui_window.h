#pragma once
// The tool window on the desktop, drawn with Dear ImGui over SDL when the build has it.
#include "platform/debug_ui.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// Opens the tool window with its outer size and position; nullptr (and a log line) when the
// program was built without it or the window system refuses.
std::unique_ptr<DebugUi> OpenDebugUiWindow(const std::string& caption, int32_t left, int32_t top,
                                           int32_t width, int32_t height);

// The standard arrow in place of the game's pointer.
void ShowArrowCursor();

} // namespace platform
