#pragma once
// Events of the program's other SDL windows (the tool window) are taken out of the game
// window's stream before it translates them. Only the platform layer uses this.
#include <functional>

union SDL_Event;

namespace platform {

// A claim returns true when the event is its own and the game must not see it.
using SdlEventClaim = std::function<bool(const SDL_Event& event)>;

// Returns a handle for RemoveSdlEventClaim.
int AddSdlEventClaim(SdlEventClaim claim);
void RemoveSdlEventClaim(int handle);
// True when some claim took the event.
bool ClaimedElsewhere(const SDL_Event& event);

} // namespace platform
