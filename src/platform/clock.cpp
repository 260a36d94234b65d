/*
 * Answers the tick count from the installed clock if there is one, else from a steady clock.
 */
#include "platform/clock.h"

#include <chrono>

namespace platform {
namespace {

class SteadyClock : public Clock {
  public:
    uint32_t Now() override {
        const auto elapsed = std::chrono::steady_clock::now() - start_;
        // The cast keeps the low 32 bits, so the count returns to 0 after 2^32 ms, about 49.7
        // days.
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

SteadyClock& RealClock() {
    static SteadyClock clock;
    return clock;
}

Clock* installed = nullptr;

} // namespace

void InstallClock(Clock* clock) {
    installed = clock;
}

uint32_t GetTickCount() {
    return installed ? installed->Now() : RealClock().Now();
}

} // namespace platform
