#include "platform/win/WinEvent.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// One lock and one wake-up for every event of the process: a wait on
// several events then needs no registration with each of them, and events
// are set rarely enough that waking every waiter costs nothing.
struct EventHub {
  std::mutex mutex;
  std::condition_variable changed;
};

EventHub& Hub() {
  static auto* hub = new EventHub;  // outlives every event, even static ones
  return *hub;
}

}  // namespace

WinEvent::WinEvent(bool manual, bool initiallySignalled) : manualReset(manual), signalled(initiallySignalled) {}

WinEvent::~WinEvent() = default;

void WinEvent::Set() {
  EventHub& hub = Hub();
  {
    std::lock_guard<std::mutex> guard(hub.mutex);
    signalled = true;
  }
  hub.changed.notify_all();
}

void WinEvent::Reset() {
  std::lock_guard<std::mutex> guard(Hub().mutex);
  signalled = false;
}

bool WinEvent::IsSignalled() const {
  std::lock_guard<std::mutex> guard(Hub().mutex);
  return signalled;
}

DWORD WinEvent::WaitForAny(WinEvent* const* events, std::size_t count, DWORD timeoutMs) {
  if (!events || count == 0) return WaitFailed;
  for (std::size_t i = 0; i < count; ++i)
    if (!events[i]) return WaitFailed;

  EventHub& hub = Hub();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::unique_lock<std::mutex> lock(hub.mutex);
  for (;;) {
    for (std::size_t i = 0; i < count; ++i) {
      if (events[i]->signalled) {
        if (!events[i]->manualReset) events[i]->signalled = false;
        return static_cast<DWORD>(i);
      }
    }
    if (timeoutMs == INFINITE) {
      hub.changed.wait(lock);
    } else if (hub.changed.wait_until(lock, deadline) == std::cv_status::timeout) {
      // One last look: a Set may have come with the time-out.
      for (std::size_t i = 0; i < count; ++i) {
        if (events[i]->signalled) {
          if (!events[i]->manualReset) events[i]->signalled = false;
          return static_cast<DWORD>(i);
        }
      }
      return WaitTimeout;
    }
  }
}

DWORD WinEvent::Wait(DWORD timeoutMs) {
  WinEvent* self = this;
  return WaitForAny(&self, 1, timeoutMs);
}
