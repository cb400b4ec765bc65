#pragma once
// The process's window system as the window classes see it: the one UI
// thread, the handle table of windows, posted messages, timers on a clock,
// the peer factory and the hooks through which modal loops run. The headless
// backend (platform/window/headless/) installs a test clock, scripted modal
// loops and an in-memory clipboard; a toolkit backend installs its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/Peer.h"
#include "platform/window/WinDefs.h"

class CWnd;
class CDialog;

namespace ui {

// Makes the peer of a new window; installed by the backend.
typedef std::function<std::unique_ptr<Peer>(CWnd& window, WidgetKind kind)> PeerFactory;

// Milliseconds since an arbitrary start.
class Clock {
public:
  virtual ~Clock();
  virtual std::uint64_t NowMs() const = 0;
};

// Runs a modal dialog or property sheet: returns when it has ended
// (EndDialog) or gives up. The headless backend runs a script.
typedef std::function<void(CWnd& modal)> ModalRunner;

// Text on the clipboard by format name ("Text", "HTML Format", ...).
class Clipboard {
public:
  virtual ~Clipboard();
  virtual void Clear() = 0;
  virtual void SetData(const std::string& format, const std::string& data) = 0;
  virtual bool GetData(const std::string& format, std::string& data) const = 0;
};

class Context {
public:
  // The context of the process; created on first use on the calling thread,
  // which becomes the UI thread.
  static Context& Get();

  // Throws std::logic_error when called from another thread than the one
  // that owns the windows: window work is never done off the UI thread.
  void AssertUiThread() const;
  // Makes the calling thread the UI thread (a test's own thread).
  void AdoptCallingThread();

  // Handle table of windows.
  HWND Register(CWnd* window);
  void Rebind(HWND handle, CWnd* window);
  void Unregister(HWND handle);
  CWnd* Lookup(HWND handle) const;
  std::size_t WindowCount() const;
  // Every window's handle, the oldest first.
  std::vector<HWND> Handles() const;

  // Posted messages run when the queue is pumped.
  void Post(HWND target, UINT message, WPARAM wParam, LPARAM lParam);
  // Delivers the posted messages in order, including those posted while
  // pumping; returns how many were delivered.
  int PumpPosted();
  // The one way for another thread to reach a window: the message waits
  // under a lock until the UI thread's next PumpPosted, and the backend's
  // wake-up hook makes a sleeping loop run it.
  void PostFromAnyThread(HWND target, UINT message, WPARAM wParam, LPARAM lParam);
  // On the UI thread: blocks until another thread has posted, or capMs has
  // passed; true when a message waits.
  bool WaitForCrossThreadPost(int capMs);
  void SetWakeUpHook(std::function<void()> hook);

  // Timers. A timer fires at its due time on the context's clock and again
  // every interval; two due at once fire in the order they were set.
  void SetTimer(HWND target, UINT_PTR id, UINT intervalMs);
  bool KillTimer(HWND target, UINT_PTR id);
  void KillTimers(HWND target);
  std::size_t TimerCount() const;
  // Fires every timer due at or before the clock's present time, earliest
  // first; the clock is read between firings, so a test clock advanced to
  // one point gives the same order every run.
  int FireDueTimers();
  // The earliest due time of a timer; false when no timer runs.
  bool NextDue(std::uint64_t& dueMs) const;

  void SetClock(std::shared_ptr<Clock> clock);
  Clock& GetClock() const;

  void SetPeerFactory(PeerFactory factory);
  std::unique_ptr<Peer> MakePeer(CWnd& window, WidgetKind kind) const;

  void SetModalRunner(ModalRunner runner);
  const ModalRunner& GetModalRunner() const;
  void RunModal(CWnd& modal);

  void SetClipboard(std::shared_ptr<Clipboard> clipboard);
  Clipboard& GetClipboard() const;

  // The window with the keyboard focus and the one that captured the mouse.
  HWND GetFocus() const;
  void SetFocus(HWND handle);
  HWND GetCapture() const;
  void SetCapture(HWND handle);

  // The idle pass of the running loop: sends WM_KICKIDLE to the innermost
  // modal dialog and WM_IDLEUPDATECMDUI through the main window.
  void RunIdle();
  void PushModal(HWND dialog);
  void PopModal(HWND dialog);
  HWND ActiveModal() const;

  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

private:
  Context();
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace ui
