#pragma once
// The plot engine's two timers; each emits Tick() on every tick. Both tick on
// the user-interface thread through the window layer's timers (and so on its
// clock): OvWndTimer through the window it is bound to, OvMMTimer through a
// hidden window of its own, so that nothing it drives runs on another thread.

#include "platform/window/WinDefs.h"

#include <memory>

namespace OvPlot {

struct TimerSignal;  // "glplot/context/TimerSignal.h": the Tick signal

class OvWndTimer {
public:
  OvWndTimer() : OvWndTimer(nullptr, 1) {}
  OvWndTimer(HWND window, unsigned id);
  ~OvWndTimer();
  OvWndTimer(const OvWndTimer&) = delete;
  OvWndTimer& operator=(const OvWndTimer&) = delete;

  TimerSignal& Tick() const { return *tick_; }

  void SetWnd(HWND window);
  HWND GetWnd() const { return window_; }
  void Start(unsigned milliseconds);
  void Stop();
  bool IsSingleShot() const { return singleShot_; }
  void SetSingleShot(bool s) { singleShot_ = s; }
  unsigned GetTimerID() const { return id_; }
  void SetTimerID(unsigned id) { id_ = id; }

  // The bound window hands its WM_TIMER messages here (from OnTimer or its
  // window procedure); true when a registered timer took the tick.
  static bool TimerWndProc(HWND window, UINT message, UINT_PTR id);

private:
  std::unique_ptr<TimerSignal> tick_;
  HWND window_ = nullptr;
  bool singleShot_ = false;
  unsigned id_ = 1;
};

class OvMMTimer {
public:
  OvMMTimer();
  ~OvMMTimer();
  OvMMTimer(const OvMMTimer&) = delete;
  OvMMTimer& operator=(const OvMMTimer&) = delete;

  TimerSignal& Tick() const { return *tick_; }

  // A non-zero period replaces the stored one; a running timer restarts.
  void Start(unsigned periodMs = 0);
  void Stop();
  bool IsRunning() const { return timerId_ != 0; }
  unsigned Period() const { return period_; }
  unsigned Resolution() const { return resolution_; }
  bool IsSingleShot() const { return singleShot_; }
  void SetSingleShot(bool s) { singleShot_ = s; }

private:
  friend class MMTimerWindow;
  void Fire();

  std::unique_ptr<TimerSignal> tick_;
  unsigned timerId_ = 0;
  unsigned resolution_ = 1;
  bool singleShot_ = false;
  unsigned period_ = 0;
};

}  // namespace OvPlot
