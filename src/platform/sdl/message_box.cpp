#include "platform/sdl/message_box.h"

#include "platform/cp932.h"
#include "platform/message_box.h"

#include <SDL.h>

namespace platform {

void InstallSdlMessageBox() {
    SetSystemMessageBox([](const std::string& title, const std::string& text) {
        // A box that cannot be shown (no display) has been logged; nothing more to do.
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, SjisToUtf8(title).c_str(),
                                 SjisToUtf8(text).c_str(), nullptr);
    });
}

} // namespace platform
