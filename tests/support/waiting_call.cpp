#include "support/waiting_call.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

enum class ThreadState { Other, WaitsInside, Unreadable };

// The kernel names the system call a sleeping thread is in and its arguments; a futex call's
// first is the address of the lock word ("running" while the thread runs).
ThreadState StateOf(pid_t thread, uintptr_t begin, uintptr_t end) {
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    if (!file) return ThreadState::Unreadable;
    std::string number, address;
    file >> number >> address;
    if (number != std::to_string(SYS_futex)) return ThreadState::Other;
    const uintptr_t at = std::strtoull(address.c_str(), nullptr, 16);
    return at >= begin && at < end ? ThreadState::WaitsInside : ThreadState::Other;
}

} // namespace

WaitingCall::WaitingCall(std::function<void()> call)
    : thread_([this, call = std::move(call)] {
          {
              std::lock_guard<std::mutex> lk(mutex_);
              thread_id_ = gettid();
          }
          started_.notify_all();
          call();
          std::lock_guard<std::mutex> lk(mutex_);
          returned_ = true;
      }) {}

bool WaitingCall::ReturnsOrWaitsOn(const void* object, size_t size) {
    const auto begin = reinterpret_cast<uintptr_t>(object);
    std::unique_lock<std::mutex> lk(mutex_);
    started_.wait(lk, [&] { return thread_id_ != 0; });
    const pid_t thread = thread_id_;
    while (!returned_) {
        lk.unlock();
        const ThreadState state = StateOf(thread, begin, begin + size);
        if (state == ThreadState::WaitsInside) return false;
        lk.lock();
        if (state == ThreadState::Unreadable && !returned_) { // the thread may have ended
            // Taken as waiting, so that the test lets go of its lock and the call ends.
            ADD_FAILURE() << "the state of thread " << thread << " cannot be read";
            return false;
        }
        lk.unlock();
        std::this_thread::yield();
        lk.lock();
    }
    return true;
}

void WaitingCall::Join() {
    if (thread_.joinable()) thread_.join();
}
