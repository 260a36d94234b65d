/*
 * Stands in for the tool window when GAME_DEBUG_UI is not defined: opening it logs a line and
 * returns null, and the cursor call does nothing.
 */
#include "platform/sdl/debug_ui_window.h"

#include "platform/log.h"

namespace platform {

#ifndef GAME_DEBUG_UI
std::unique_ptr<DebugUi> OpenDebugUiWindow(const std::string& /*caption*/, int32_t /*left*/,
                                           int32_t /*top*/, int32_t /*width*/, int32_t /*height*/) {
    Log("Debug window: not part of this build");
    return nullptr;
}

void ShowArrowCursor() {}
#endif

} // namespace platform
