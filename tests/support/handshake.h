#pragma once
// Hands the threaded tests' steps from one thread to another: a thread changes the counts
// they share and wakes the others, which wait until the counts tell them to go on. The tests so
// interleave their threads step by step instead of leaving it to the scheduler.
#include <condition_variable>
#include <mutex>

class Handshake {
  public:
    template <class Change> void Update(Change change) {
        {
            std::lock_guard<std::mutex> lk(mutex_);
            change();
        }
        changed_.notify_all();
    }
    template <class Ready> void Wait(Ready ready) {
        std::unique_lock<std::mutex> lk(mutex_);
        changed_.wait(lk, ready);
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
};
