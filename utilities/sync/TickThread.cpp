#include "utilities/sync/TickThread.h"

#include <atomic>
#include <new>
#include <thread>

#include "platform/win/WinEvent.h"
#include "utilities/Exception.h"

struct TickThread::Worker {
  std::thread thread;
  // Set by the worker itself before its first tick: a Stop() from a tick
  // must know it runs on the worker even before `thread` is assigned.
  std::atomic<std::thread::id> self{};
  std::atomic<bool> running{true};
  unsigned exitCode = 0;
};

TickThread::TickThread(DWORD timeOutMs, bool start) : timeOut(timeOutMs), tickEvent(nullptr) { Init(start); }

TickThread::TickThread(WinEvent* event, bool start) : timeOut(Infinite), tickEvent(event) { Init(start); }

TickThread::TickThread(WinEvent* event, DWORD timeOutMs, bool start) : timeOut(timeOutMs), tickEvent(event) {
  Init(start);
}

TickThread::~TickThread() {
  Stop();
  quitEvent.reset();
}

void TickThread::Init(bool start) {
  if (!tickEvent && timeOut.load() == Infinite)
    throw Exception("TickThread::Init(...) - Tick will never be called.");
  try {
    quitEvent = std::make_unique<WinEvent>(false, false);
  } catch (const std::bad_alloc&) {
    throw Exception("TickThread::Init(...) - Cannot create quit event.");
  }
  if (start && !Start()) {
    quitEvent.reset();
    throw Exception("TickThread::Init(...) - Cannot start the thread.");
  }
}

bool TickThread::IsRunning() const { return threadHandle && threadHandle->running.load(); }

bool TickThread::Start() {
  if (IsRunning()) return false;
  Stop();  // forget a finished thread
  quitEvent->Reset();
  ThreadProc proc = GetThreadProc();
  if (!proc) return false;
  // The handle is in place before the worker runs: a busy machine may let
  // the first tick come before this thread goes on, and a Stop() from that
  // tick must find the worker to end its loop.
  threadHandle = std::make_unique<Worker>();
  Worker* raw = threadHandle.get();
  try {
    raw->thread = std::thread([raw, proc, this] {
      raw->self.store(std::this_thread::get_id());
      raw->exitCode = proc(this);
      raw->running.store(false);
    });
  } catch (...) {
    threadHandle.reset();
    return false;
  }
  return true;
}

bool TickThread::Stop() {
  if (!threadHandle) return false;
  quitEvent->Set();
  if (threadHandle->self.load() == std::this_thread::get_id()) return false;  // waiting would never end
  if (threadHandle->thread.joinable()) threadHandle->thread.join();
  threadHandle.reset();
  return true;
}

void TickThread::Tick() {}

TickThread::ThreadProc TickThread::GetThreadProc() { return &TickThread::TickThreadProc; }

unsigned TickThread::TickThreadProc(void* argument) {
  auto* self = static_cast<TickThread*>(argument);
  WinEvent* events[2] = {self->quitEvent.get(), self->tickEvent};
  std::size_t count = self->tickEvent ? 2 : 1;
  DWORD result = WinEvent::WaitFailed;
  for (;;) {
    result = WinEvent::WaitForAny(events, count, self->timeOut.load());
    if (result != 1 && result != WinEvent::WaitTimeout) break;
    try {
      self->Tick();
    } catch (...) {
      break;
    }
  }
  return static_cast<unsigned>(result);
}
