/*
 * Holds the state that the windows of the process share: the handle table, message queues, timers,
 * focus, capture, modal stack and replaceable services such as clock and clipboard. Messages from
 * other threads wait in a locked queue until PumpPosted moves them to the user-interface thread's
 * own queue and sends them to their windows. FireDueTimers and RunIdle likewise turn due timers
 * and idle time into messages. These three run only when called, so an event loop or driver has to
 * keep calling them on the user-interface thread.
 */
#include "platform/window/UiContext.h"

#include <chrono>
#include <deque>
#include <functional>
#include <condition_variable>
#include <mutex>
#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/window/CDialog.h"
#include "platform/window/CWnd.h"

namespace ui {

Peer::~Peer() = default;
int Peer::TextWidth(const char*) const { return -1; }
int Peer::RowHeight() const { return -1; }
bool Peer::PlacesChildren() const { return false; }
Clock::~Clock() = default;
Clipboard::~Clipboard() = default;

const char* WidgetKindName(WidgetKind kind) {
  switch (kind) {
    case WidgetKind::Window: return "Window";
    case WidgetKind::Dialog: return "Dialog";
    case WidgetKind::Frame: return "Frame";
    case WidgetKind::Static: return "Static";
    case WidgetKind::Button: return "Button";
    case WidgetKind::Edit: return "Edit";
    case WidgetKind::ComboBox: return "ComboBox";
    case WidgetKind::ListBox: return "ListBox";
    case WidgetKind::ListCtrl: return "ListCtrl";
    case WidgetKind::TreeCtrl: return "TreeCtrl";
    case WidgetKind::HeaderCtrl: return "HeaderCtrl";
    case WidgetKind::ProgressCtrl: return "ProgressCtrl";
    case WidgetKind::ScrollBar: return "ScrollBar";
    case WidgetKind::StatusBar: return "StatusBar";
    case WidgetKind::TabCtrl: return "TabCtrl";
    case WidgetKind::HtmlView: return "HtmlView";
    case WidgetKind::RichEdit: return "RichEdit";
    case WidgetKind::ToolTip: return "ToolTip";
    case WidgetKind::DateTimePicker: return "DateTimePicker";
    case WidgetKind::SpinButton: return "SpinButton";
    case WidgetKind::Splitter: return "Splitter";
    case WidgetKind::ToolBar: return "ToolBar";
    case WidgetKind::MessageOnly: return "MessageOnly";
  }
  return "?";
}

const char* ChangeName(Change change) {
  switch (change) {
    case Change::Created: return "created";
    case Change::Destroyed: return "destroyed";
    case Change::Text: return "text";
    case Change::Rect: return "rect";
    case Change::Style: return "style";
    case Change::Visible: return "visible";
    case Change::Enabled: return "enabled";
    case Change::Focus: return "focus";
    case Change::Capture: return "capture";
    case Change::Items: return "items";
    case Change::Selection: return "selection";
    case Change::Check: return "check";
    case Change::Invalidate: return "invalidate";
    case Change::Overlay: return "overlay";
    case Change::Icon: return "icon";
    case Change::Activate: return "activate";
  }
  return "?";
}

namespace {

// The clock of a running program: monotonic milliseconds.
class SteadyClock : public Clock {
public:
  // A steady clock does not jump when the system time is changed. Its starting point is
  // unspecified, so only differences between readings mean something.
  std::uint64_t NowMs() const override {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  }
};

// Holds one string per format for this process alone. Setting a format again replaces its data and
// leaves the other formats in place.
class MemoryClipboardDefault : public Clipboard {
public:
  void Clear() override { m_data.clear(); }
  void SetData(const std::string& format, const std::string& data) override { m_data[format] = data; }
  bool GetData(const std::string& format, std::string& data) const override {
    auto it = m_data.find(format);
    // The caller's string is left untouched when the format is absent.
    if (it == m_data.end()) return false;
    data = it->second;
    return true;
  }

private:
  std::map<std::string, std::string> m_data;
};

struct PostedMessage {
  HWND target;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

struct TimerEntry {
  HWND target;
  UINT_PTR id;
  UINT interval;
  std::uint64_t due;
  std::uint64_t order;  // ties at one due time fire in the order they were set
};

}  // namespace

// crossLock covers crossPosted and wakeUp alone. The remaining members have no lock and belong to
// the user-interface thread.
struct Context::Impl {
  // The thread that first calls Context::Get is taken as the user-interface thread until
  // AdoptCallingThread names another.
  std::thread::id uiThread = std::this_thread::get_id();
  // Handles run 0x1000, 0x1010, 0x1020 and so on, and are not handed out again. A stale handle
  // therefore finds no window instead of a newer one, and null is never a registered handle.
  std::uintptr_t nextHandle = 0x1000;
  std::map<HWND, CWnd*> windows;
  std::deque<PostedMessage> posted;
  // Messages posted by other threads, moved to the queue by PumpPosted.
  std::mutex crossLock;
  std::condition_variable crossArrived;
  std::deque<PostedMessage> crossPosted;
  std::function<void()> wakeUp;
  std::vector<TimerEntry> timers;
  std::uint64_t timerOrder = 0;
  std::shared_ptr<Clock> clock = std::make_shared<SteadyClock>();
  PeerFactory peerFactory;
  ModalRunner modalRunner;
  std::shared_ptr<Clipboard> clipboard = std::make_shared<MemoryClipboardDefault>();
  HWND focus = nullptr;
  HWND capture = nullptr;
  std::vector<HWND> modals;
  // The update pass under way, and the modal dialog it runs for.
  bool idleRunning = false;
  HWND idleModal = nullptr;
};

Context::Context() : m_impl(std::make_unique<Impl>()) {}
// Defined here because destroying the implementation needs its complete type.
Context::~Context() = default;

Context& Context::Get() {
  static Context context;
  return context;
}

// Throws rather than returning a status, so a caller on the wrong thread is stopped before it
// touches the unguarded members.
void Context::AssertUiThread() const {
  if (std::this_thread::get_id() != m_impl->uiThread)
    throw std::logic_error("window called from a thread that is not the user-interface thread");
}

void Context::AdoptCallingThread() { m_impl->uiThread = std::this_thread::get_id(); }

HWND Context::Register(CWnd* window) {
  AssertUiThread();
  HWND handle = reinterpret_cast<HWND>(m_impl->nextHandle);
  m_impl->nextHandle += 0x10;
  m_impl->windows[handle] = window;
  return handle;
}

// Points an existing handle at another object, keeping its timers, queued messages and focus. An
// unknown handle is ignored, not added.
void Context::Rebind(HWND handle, CWnd* window) {
  auto it = m_impl->windows.find(handle);
  if (it != m_impl->windows.end()) it->second = window;
}

// Removes what would otherwise still act on the handle: its timers, its queued messages, focus and
// capture.
void Context::Unregister(HWND handle) {
  m_impl->windows.erase(handle);
  KillTimers(handle);
  for (auto& p : m_impl->posted)
    if (p.target == handle) p.target = nullptr;
  if (m_impl->focus == handle) m_impl->focus = nullptr;
  if (m_impl->capture == handle) m_impl->capture = nullptr;
}

CWnd* Context::Lookup(HWND handle) const {
  auto it = m_impl->windows.find(handle);
  return it == m_impl->windows.end() ? nullptr : it->second;
}

std::size_t Context::WindowCount() const { return m_impl->windows.size(); }

std::vector<HWND> Context::Handles() const {
  // Handles are handed out in increasing order, so the map's order is the
  // order of creation.
  std::vector<HWND> out;
  out.reserve(m_impl->windows.size());
  for (const auto& entry : m_impl->windows) out.push_back(entry.first);
  return out;
}

// Queues for a later PumpPosted and does not check that the target exists. Other threads must use
// PostFromAnyThread, since this queue has no lock.
void Context::Post(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  AssertUiThread();
  m_impl->posted.push_back({target, message, wParam, lParam});
}

void Context::PostFromAnyThread(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  std::function<void()> wake;
  {
    std::lock_guard<std::mutex> lock(m_impl->crossLock);
    m_impl->crossPosted.push_back({target, message, wParam, lParam});
    // The hook is copied under the lock and called after its release. A hook that posts again or
    // replaces itself would otherwise deadlock on crossLock.
    wake = m_impl->wakeUp;
  }
  m_impl->crossArrived.notify_all();
  if (wake) wake();
}

bool Context::WaitForCrossThreadPost(int capMs) {
  AssertUiThread();
  std::unique_lock<std::mutex> lock(m_impl->crossLock);
  // Returns at once when a message is already waiting, and false when capMs passes without one.
  // Nothing is taken from the queue, so PumpPosted must follow to deliver it.
  return m_impl->crossArrived.wait_for(lock, std::chrono::milliseconds(capMs),
                                       [this] { return !m_impl->crossPosted.empty(); });
}

void Context::SetWakeUpHook(std::function<void()> hook) {
  std::lock_guard<std::mutex> lock(m_impl->crossLock);
  m_impl->wakeUp = std::move(hook);
}

int Context::PumpPosted() {
  AssertUiThread();
  {
    // The lock is held just for the move, so handlers run without it and other threads can go on
    // posting. What they post after this point waits for the next call.
    std::lock_guard<std::mutex> lock(m_impl->crossLock);
    while (!m_impl->crossPosted.empty()) {
      m_impl->posted.push_back(m_impl->crossPosted.front());
      m_impl->crossPosted.pop_front();
    }
  }
  int delivered = 0;
  // A handler may post more, and those messages go out in this same call. A handler that reposts
  // on each delivery would keep the loop from ending.
  while (!m_impl->posted.empty()) {
    PostedMessage m = m_impl->posted.front();
    // The message is copied and removed before it is sent, so a handler that pumps again neither
    // repeats it nor disturbs this loop.
    m_impl->posted.pop_front();
    if (CWnd* w = Lookup(m.target)) {
      w->SendMessage(m.message, m.wParam, m.lParam);
      // Messages whose window has gone are dropped without being counted.
      ++delivered;
    }
  }
  return delivered;
}

void Context::SetTimer(HWND target, UINT_PTR id, UINT intervalMs) {
  AssertUiThread();
  // Setting a timer that exists restarts it, which keeps at most one entry per window and id.
  // KillTimer relies on this when it stops at the first match.
  KillTimer(target, id);
  // The first firing is one interval from now: set at 1000 ms with an interval of 250, it falls
  // due at 1250.
  m_impl->timers.push_back({target, id, intervalMs, m_impl->clock->NowMs() + intervalMs, m_impl->timerOrder++});
}

bool Context::KillTimer(HWND target, UINT_PTR id) {
  auto& t = m_impl->timers;
  for (auto it = t.begin(); it != t.end(); ++it) {
    if (it->target == target && it->id == id) {
      t.erase(it);
      return true;
    }
  }
  return false;
}

void Context::KillTimers(HWND target) {
  auto& t = m_impl->timers;
  for (auto it = t.begin(); it != t.end();) it = it->target == target ? t.erase(it) : it + 1;
}

std::size_t Context::TimerCount() const { return m_impl->timers.size(); }

// Gives the earliest due time, which may already lie in the past. Without timers it returns false
// and leaves dueMs unset.
bool Context::NextDue(std::uint64_t& dueMs) const {
  bool any = false;
  for (const auto& t : m_impl->timers) {
    if (!any || t.due < dueMs) dueMs = t.due;
    any = true;
  }
  return any;
}

// Fires one timer per turn, earliest first, until none is due. With an interval of 100, a due time
// of 1000 and the clock at 1250, it fires for 1000, 1100 and 1200 and leaves the timer due at
// 1300.
int Context::FireDueTimers() {
  AssertUiThread();
  int fired = 0;
  for (;;) {
    const std::uint64_t now = m_impl->clock->NowMs();
    TimerEntry* next = nullptr;
    // The search starts afresh after each handler, because a handler can set or kill timers and so
    // move or remove the entries that a kept pointer or iterator refers to.
    for (auto& t : m_impl->timers) {
      if (t.due <= now && (next == nullptr || t.due < next->due || (t.due == next->due && t.order < next->order)))
        next = &t;
    }
    if (next == nullptr) return fired;
    // Target and id are copied because next may dangle once the handler runs. The entry is also
    // rescheduled before the send, so a nested call does not fire the same due time twice.
    const HWND target = next->target;
    const UINT_PTR id = next->id;
    // The next period counts from this due time, so a clock that jumps past
    // several periods fires each of them; a zero interval fires once per pass.
    next->due += next->interval == 0 ? 1 : next->interval;
    // A fresh order number puts this timer behind others that share its new due time, so they take
    // turns.
    next->order = m_impl->timerOrder++;
    ++fired;
    if (CWnd* w = Lookup(target)) w->SendMessage(WM_TIMER, id, 0);
  }
}

// Null brings back the steady clock. Due times already stored are not converted, so change clocks
// before setting timers.
void Context::SetClock(std::shared_ptr<Clock> clock) {
  m_impl->clock = clock ? std::move(clock) : std::make_shared<SteadyClock>();
}

Clock& Context::GetClock() const { return *m_impl->clock; }

void Context::SetPeerFactory(PeerFactory factory) { m_impl->peerFactory = std::move(factory); }

std::unique_ptr<Peer> Context::MakePeer(CWnd& window, WidgetKind kind) const {
  // Null is a normal result: message-only windows get no peer, and neither does any window while
  // no factory is installed.
  if (!m_impl->peerFactory || kind == WidgetKind::MessageOnly) return nullptr;
  return m_impl->peerFactory(window, kind);
}

void Context::SetModalRunner(ModalRunner runner) { m_impl->modalRunner = std::move(runner); }
const ModalRunner& Context::GetModalRunner() const { return m_impl->modalRunner; }

void Context::RunModal(CWnd& modal) {
  // Without a runner this returns at once and the dialog is not run.
  if (m_impl->modalRunner) m_impl->modalRunner(modal);
}

void Context::SetClipboard(std::shared_ptr<Clipboard> clipboard) {
  // Null installs a new, empty in-memory clipboard, so GetClipboard has an object to return.
  m_impl->clipboard = clipboard ? std::move(clipboard) : std::make_shared<MemoryClipboardDefault>();
}

Clipboard& Context::GetClipboard() const { return *m_impl->clipboard; }

HWND Context::GetFocus() const { return m_impl->focus; }
// Only records the handle; no focus message is sent from here.
void Context::SetFocus(HWND handle) { m_impl->focus = handle; }
HWND Context::GetCapture() const { return m_impl->capture; }
void Context::SetCapture(HWND handle) { m_impl->capture = handle; }

void Context::PushModal(HWND dialog) { m_impl->modals.push_back(dialog); }

void Context::PopModal(HWND dialog) {
  auto& m = m_impl->modals;
  // Searches from the top, so a dialog pushed twice loses its latest entry. One that is not on top
  // can be removed too, and an unknown one changes nothing.
  for (auto it = m.end(); it != m.begin();) {
    --it;
    if (*it == dialog) {
      m.erase(it);
      return;
    }
  }
}

HWND Context::ActiveModal() const { return m_impl->modals.empty() ? nullptr : m_impl->modals.back(); }

void Context::RunIdle() {
  AssertUiThread();
  // A pass whose handler waits while the loop turns (a page's command
  // states asked of the web engine) would start another pass inside it,
  // which waits in turn, and so on without end: the pass under way covers
  // its windows. Only a modal dialog shown meanwhile gets a pass of its own.
  const HWND modalNow = ActiveModal();
  // Passes count as the same when their modal handles match, including null with null. An update
  // that re-enters with no dialog open returns here, while one re-entered after a dialog opened
  // goes on.
  if (m_impl->idleRunning && m_impl->idleModal == modalNow) return;
  // Restores the previous pass's values on every way out, exceptions included. If a dialog's pass
  // runs inside one without a dialog, the outer pass is again marked as running with a null modal
  // afterwards.
  struct PassUnderWay {
    Impl& impl;
    bool running;
    HWND modal;
    PassUnderWay(Impl& i, HWND now) : impl(i), running(i.idleRunning), modal(i.idleModal) {
      impl.idleRunning = true;
      impl.idleModal = now;
    }
    ~PassUnderWay() {
      impl.idleRunning = running;
      impl.idleModal = modal;
    }
  } underWay(*m_impl, modalNow);
  // With no modal dialog the lookup of null fails, and control goes on to the top-level windows.
  if (CWnd* modal = Lookup(modalNow)) {
    modal->SendMessage(WM_KICKIDLE, 0, 0);
    return;
  }
  // Without a modal dialog every top-level window updates its descendants.
  std::vector<HWND> tops;
  // The handles are gathered first because handlers may create or destroy windows, which would
  // disturb a walk over the map itself. Each one is looked up again before use.
  for (const auto& [handle, window] : m_impl->windows)
    if (window != nullptr && window->GetParent() == nullptr) tops.push_back(handle);
  for (HWND h : tops)
    if (CWnd* w = Lookup(h)) {
      w->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
      // The handler just called may have destroyed the window, so w is used again only if its
      // handle still leads to the same object.
      if (Lookup(h) == w) w->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
}

}  // namespace ui
