/*
 * Keeps claims in a map by handle and offers an event to them, oldest first, until one takes it.
 */
#include "platform/sdl/event_route.h"

#include <map>
#include <utility>

namespace platform {
namespace {
struct Claims {
    std::map<int, SdlEventClaim> byHandle;
    int next = 1;
};
Claims& AllClaims() {
    // Built on first use, so a claim can be added even during static initialisation.
    static Claims claims;
    return claims;
}
} // namespace

int AddSdlEventClaim(SdlEventClaim claim) {
    Claims& claims = AllClaims();
    const int handle = claims.next++;
    claims.byHandle.emplace(handle, std::move(claim));
    return handle;
}

void RemoveSdlEventClaim(int handle) {
    AllClaims().byHandle.erase(handle);
}

bool ClaimedElsewhere(const SDL_Event& event) {
    // A claim must not remove itself while it runs, since the loop still stands on its map entry.
    for (auto& [handle, claim] : AllClaims().byHandle)
        if (claim(event)) return true;
    return false;
}

} // namespace platform
