#pragma once
// Runs one call on a thread of its own while a test holds a lock that the call may need, and
// tells the two outcomes apart without a clock: the call returns, or its thread sleeps on a lock
// inside a given object (the kernel shows the lock word a sleeping thread waits on). A call that
// does not take the lock so gets through while the test holds it, every time; one that takes it
// never does.
#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>

class WaitingCall {
  public:
    explicit WaitingCall(std::function<void()> call);
    ~WaitingCall() { Join(); }
    WaitingCall(const WaitingCall&) = delete;
    WaitingCall& operator=(const WaitingCall&) = delete;

    // Waits until the call has returned (true) or its thread sleeps on a lock that lies inside
    // the object (false).
    template <class T> bool ReturnsOrWaitsOn(const T& object) {
        return ReturnsOrWaitsOn(&object, sizeof(T));
    }
    bool ReturnsOrWaitsOn(const void* object, size_t size);
    void Join();

  private:
    std::mutex mutex_;
    std::condition_variable started_;
    pid_t thread_id_ = 0;
    bool returned_ = false;
    std::thread thread_;
};
