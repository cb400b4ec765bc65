#include "glplot/context/OvTimer.h"

#include "glplot/context/TimerSignal.h"

#include "platform/window/CWnd.h"
#include "platform/window/UiContext.h"

#include <map>
#include <utility>

namespace OvPlot {

namespace {

using TimerKey = std::pair<HWND, unsigned>;

std::map<TimerKey, OvWndTimer*>& Registry() {
  static std::map<TimerKey, OvWndTimer*> map;
  return map;
}

}  // namespace

// ---- window timer ----------------------------------------------------------

OvWndTimer::OvWndTimer(HWND window, unsigned id) : tick_(std::make_unique<TimerSignal>()), window_(window), id_(id) {
  if (window_) Registry()[{window_, id_}] = this;
}

OvWndTimer::~OvWndTimer() {
  if (!window_) return;
  auto it = Registry().find({window_, id_});
  if (it != Registry().end() && it->second == this) Registry().erase(it);
}

void OvWndTimer::SetWnd(HWND window) {
  if (window_) {
    ui::Context::Get().KillTimer(window_, id_);
    // The old pair stays registered only while it still names this timer.
    auto it = Registry().find({window_, id_});
    if (it != Registry().end() && it->second == this) Registry().erase(it);
  }
  window_ = window;
  if (window_) Registry()[{window_, id_}] = this;
}

void OvWndTimer::Start(unsigned milliseconds) {
  if (window_) ui::Context::Get().SetTimer(window_, id_, milliseconds);
}

void OvWndTimer::Stop() {
  if (window_) ui::Context::Get().KillTimer(window_, id_);
}

bool OvWndTimer::TimerWndProc(HWND window, UINT message, UINT_PTR id) {
  if (message != WM_TIMER) return false;
  auto it = Registry().find({window, unsigned(id)});
  if (it == Registry().end()) return false;
  OvWndTimer* t = it->second;
  if (t->singleShot_ && t->window_) ui::Context::Get().KillTimer(t->window_, t->id_);
  (*t->tick_)();
  return true;
}

// ---- multimedia timer -------------------------------------------------------

// The hidden window whose timers carry the multimedia timers' ticks. It
// is there only while a timer is: on screen a window without a parent is
// a top-level one, and a program whose last frame has gone runs on as long
// as any top-level window is left.
class MMTimerWindow : public CWnd {
public:
  static MMTimerWindow& Get() {
    if (Current() == nullptr) {
      auto* win = new MMTimerWindow;
      win->Create(nullptr, "OvMMTimer", 0, CRect(0, 0, 0, 0), nullptr, 0);
      Current() = win;
    }
    return *Current();
  }
  static MMTimerWindow* Existing() { return Current(); }

  unsigned Add(OvMMTimer* t) {
    unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    timers_[id] = t;
    return id;
  }
  void Remove(unsigned id) {
    timers_.erase(id);
    KillTimer(id);
    if (timers_.empty() && firing_ == 0) Release();
  }

public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER) {
      auto it = timers_.find(unsigned(wParam));
      if (it == timers_.end()) {
        KillTimer(wParam);
        return 0;
      }
      OvMMTimer* t = it->second;
      if (t->IsSingleShot()) KillTimer(wParam);  // expires; keeps its id until Start or Stop
      ++firing_;
      t->Fire();
      // A tick that stopped the last timer leaves the window to go now.
      if (--firing_ == 0 && timers_.empty()) Release();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

private:
  static MMTimerWindow*& Current() {
    static MMTimerWindow* current = nullptr;
    return current;
  }
  void Release() {
    if (Current() == this) Current() = nullptr;
    if (GetSafeHwnd() != nullptr) DestroyWindow();
    delete this;
  }

  std::map<unsigned, OvMMTimer*> timers_;
  unsigned nextId_ = 1;
  int firing_ = 0;
};

OvMMTimer::OvMMTimer() : tick_(std::make_unique<TimerSignal>()) {}

OvMMTimer::~OvMMTimer() { Stop(); }

void OvMMTimer::Start(unsigned periodMs) {
  if (periodMs != 0) period_ = periodMs;
  Stop();
  MMTimerWindow& w = MMTimerWindow::Get();
  timerId_ = w.Add(this);
  w.SetTimer(timerId_, period_);
}

void OvMMTimer::Stop() {
  if (timerId_ == 0) return;
  const unsigned id = timerId_;
  timerId_ = 0;
  if (MMTimerWindow* w = MMTimerWindow::Existing()) w->Remove(id);
}

void OvMMTimer::Fire() { (*tick_)(); }

}  // namespace OvPlot
