#pragma once
// A worker thread that calls Tick periodically, whenever its tick event is
// signalled, or both, until it is told to quit.
//
// The thread calls the virtual Tick of this object: a derived class should
// construct with start false and call Start at the end of its own
// constructor, and call Stop in its own destructor, so that Tick never runs
// on a part-built or part-destroyed object.
#include <atomic>
#include <memory>

#include "platform/classlib/WinTypes.h"

class WinEvent;

class TickThread {
public:
  typedef unsigned (*ThreadProc)(void* tickThread);
  static constexpr DWORD Infinite = 0xFFFFFFFFu;  // no periodic tick

  // Periodic ticks every timeOutMs, no tick event.
  TickThread(DWORD timeOutMs, bool start);
  // A tick whenever tickEvent is signalled; the event stays the caller's.
  TickThread(WinEvent* tickEvent, bool start);
  // Both.
  TickThread(WinEvent* tickEvent, DWORD timeOutMs, bool start);
  virtual ~TickThread();
  TickThread(const TickThread&) = delete;
  TickThread& operator=(const TickThread&) = delete;

  // False while a thread runs; otherwise starts a new one.
  bool Start();
  // False when there is no thread; otherwise tells it to quit, waits for
  // it to end and forgets it. Called from Tick itself it only tells the
  // thread to quit, and returns false.
  bool Stop();
  bool IsRunning() const;

  WinEvent* GetTickEvent() const { return tickEvent; }
  DWORD GetTimeOut() const { return timeOut.load(); }

protected:
  virtual void Tick();
  virtual ThreadProc GetThreadProc();
  // Takes effect at the thread's next wait.
  void SetTimeOut(DWORD timeOutMs) { timeOut.store(timeOutMs); }
  WinEvent* GetQuitEvent() const { return quitEvent.get(); }

  // Waits for the quit or tick event with the time-out, and ticks on the
  // tick event or the time-out; ends on quit, a failed wait or an exception
  // out of Tick. Returns the result of the last wait.
  static unsigned TickThreadProc(void* tickThread);

private:
  void Init(bool start);

  struct Worker;
  std::unique_ptr<Worker> threadHandle;
  std::atomic<DWORD> timeOut;
  std::unique_ptr<WinEvent> quitEvent;
  WinEvent* tickEvent;
};
