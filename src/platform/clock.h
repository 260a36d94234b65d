#pragma once
// The system tick count. The program reads a monotonic clock from process start; tests install
// a clock they advance by hand, so nothing in the game depends on real time passing.
#include <cstdint>
#include <memory>

namespace platform {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual uint32_t Now() = 0; // milliseconds, wrapping like GetTickCount
};

class ManualClock : public Clock {
  public:
    uint32_t Now() override { return now_; }
    void Advance(uint32_t ms) { now_ += ms; }
    void Set(uint32_t ms) { now_ = ms; }

  private:
    uint32_t now_ = 0;
};

// The clock GetTickCount reads; the monotonic clock unless a test installed another.
// The caller keeps ownership of an installed clock; pass nullptr to go back to the real one.
void InstallClock(Clock* clock);
uint32_t GetTickCount();

} // namespace platform
