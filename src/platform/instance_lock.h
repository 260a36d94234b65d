#pragma once
// The single-instance guard: an exclusive lock on a file in the user's runtime folder, held for
// the life of the process (the kernel drops it when the process ends, also on a crash).
#include <memory>
#include <string>
#include <utility>

namespace platform {

class InstanceLock {
  public:
    enum class Outcome {
        Acquired,
        HeldElsewhere, // another copy runs
        Unavailable,   // no lock file could be used; the caller decides
    };
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Tries to take the lock called name (ASCII) without waiting.
    static Outcome TryAcquire(const std::string& name, std::unique_ptr<InstanceLock>& lock);

  private:
    InstanceLock(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    int fd_;
    std::string name_;
};

} // namespace platform
