/*
 * Answers the system's monitor, cursor clip, mouse tracking, window data and update lock calls
 * from state kept in this process. The monitor list is never empty and has the primary monitor
 * first, which lets the other functions use index 0 and front() without a check. TrackMouseEvent
 * records what a window asked for; TrackMouseMoved and TrackHoverElapsed use up those requests as
 * the mouse moves and the hover timer fires. Windows are remembered by handle and looked up at
 * each use, so one that has been destroyed is noticed and dropped.
 */
#include "platform/window/Monitor.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/window/Clipboard.h"
#include "platform/window/CWnd.h"
#include "platform/window/SystemServices.h"
#include "platform/window/UiContext.h"

namespace {

// One monitor whose work area leaves out the bottom 40 pixel rows, as for a task bar.
std::vector<ui::MonitorDesc> DefaultMonitors() {
  ui::MonitorDesc m;
  m.rect = CRect(0, 0, 1920, 1080);
  m.work = CRect(0, 0, 1920, 1040);
  m.primary = true;
  return {m};
}

// The list is built on first use. SetMonitors replaces its contents, so a handle kept from before
// then names whatever monitor now has that place.
std::vector<ui::MonitorDesc>& Monitors() {
  static std::vector<ui::MonitorDesc> monitors = DefaultMonitors();
  return monitors;
}

// Handles are 1-based places in the list.
HMONITOR HandleOf(std::size_t index) { return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(index + 1)); }

// The handle is only a number and is never dereferenced. With two monitors, 1 and 2 give indexes 0
// and 1, while null and 3 are refused.
bool IndexOf(HMONITOR monitor, std::size_t& index) {
  const auto v = reinterpret_cast<std::uintptr_t>(monitor);
  if (v == 0 || v > Monitors().size()) return false;
  index = v - 1;
  return true;
}

// The distance from p to the rectangle (0 inside), squared.
long long DistanceSquared(const CRect& r, POINT p) {
  // Right and bottom edges lie outside the rectangle, so distance is counted from the last pixel
  // inside. For a 1920 x 1080 monitor at the origin, the point (1923, 1084) gives dx = 4, dy = 5
  // and the result 41.
  const long long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - (r.right - 1) : 0;
  const long long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - (r.bottom - 1) : 0;
  return dx * dx + dy * dy;
}

// The answer when nothing was hit. Flags other than the two defaults give null, and among equally
// near monitors the one earlier in the list wins, because the comparison is strict.
HMONITOR Fallback(DWORD flags, POINT nearTo) {
  const auto& list = Monitors();
  if (flags == MONITOR_DEFAULTTOPRIMARY) return HandleOf(0);
  if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
  std::size_t best = 0;
  for (std::size_t i = 1; i < list.size(); ++i)
    if (DistanceSquared(list[i].rect, nearTo) < DistanceSquared(list[best].rect, nearTo)) best = i;
  return HandleOf(best);
}

// Tracked windows: what was asked and where the hover rests.
struct Tracking {
  // The TME_HOVER and TME_LEAVE requests still pending; the entry is erased once the last of them
  // is cleared.
  DWORD flags = 0;
  DWORD hoverMs = 400;
  CPoint hoverAt;
};
// A destroyed window's entry may linger here until the next TrackMouseMoved sweeps it out.
std::map<HWND, Tracking>& Tracked() {
  static std::map<HWND, Tracking> tracked;
  return tracked;
}

// g_cursorClip has a meaning only while this is true; releasing the clip leaves the old rectangle
// in place.
bool g_cursorClipped = false;
CRect g_cursorClip;
HWND g_lockedWindow = nullptr;

}  // namespace

namespace ui {

// Replaces the whole list; an empty one brings back the default monitor, which keeps the list from
// ever being empty.
void SetMonitors(std::vector<MonitorDesc> monitors) {
  if (monitors.empty()) monitors = DefaultMonitors();
  // The primary monitor goes first, so its handle and index agree.
  auto primary = std::find_if(monitors.begin(), monitors.end(), [](const MonitorDesc& m) { return m.primary; });
  // With no monitor marked, the first one becomes primary.
  if (primary == monitors.end()) primary = monitors.begin();
  // Moves the primary to the front and keeps the others in order: A, B, C, D with C primary
  // becomes C, A, B, D.
  std::rotate(monitors.begin(), primary, primary + 1);
  // Leaves exactly one monitor marked, even if the caller marked several.
  for (std::size_t i = 0; i < monitors.size(); ++i) monitors[i].primary = i == 0;
  const CRect before = Monitors().empty() ? CRect() : Monitors().front().work;
  Monitors() = std::move(monitors);
  // Sent after the new list is in place, so a handler that asks for the work area gets the new
  // one. Changes to the other monitors alone are not announced.
  if (Monitors().front().work != before) SendToTopLevelWindows(WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
}

void SendToTopLevelWindows(UINT message, WPARAM wParam, LPARAM lParam) {
  for (HWND handle : Context::Get().Handles()) {
    CWnd* window = CWnd::FromHandle(handle);
    // One an earlier window's answer destroyed is skipped.
    if (window != nullptr && (window->GetStyle() & WS_CHILD) == 0) window->SendMessage(message, wParam, lParam);
  }
}

std::vector<MonitorDesc> GetMonitors() { return Monitors(); }

// Called with the window now under the mouse and the point in its client coordinates. Each tracked
// window other than that one gets its leave message, while the one under the mouse may have its
// hover wait restarted.
void TrackMouseMoved(HWND over, CPoint clientPoint) {
  auto& tracked = Tracked();
  for (auto it = tracked.begin(); it != tracked.end();) {
    CWnd* w = CWnd::FromHandle(it->first);
    if (w == nullptr) {
      it = tracked.erase(it);
      continue;
    }
    Tracking& t = it->second;
    if (it->first != over && (t.flags & TME_LEAVE)) {
      // Leaving ends every request on the window, hover too.
      ui::Context::Get().KillTimer(it->first, kHoverTimerId);
      // Posted rather than sent, so the window's handler does not run, and perhaps change the map,
      // while the loop is walking it.
      w->PostMessage(WM_MOUSELEAVE, 0, 0);
      it = tracked.erase(it);
      continue;
    }
    if (it->first == over && (t.flags & TME_HOVER)) {
      const int cx = GetSystemMetrics(SM_CXDRAG), cy = GetSystemMetrics(SM_CYDRAG);
      // Small jitter does not restart the wait. With a drag width of 4, a move of 2 pixels from
      // the resting point is ignored, and one of 3 makes a new resting point and starts the full
      // time again.
      if (std::abs(clientPoint.x - t.hoverAt.x) > cx / 2 || std::abs(clientPoint.y - t.hoverAt.y) > cy / 2) {
        t.hoverAt = clientPoint;
        ui::Context::Get().SetTimer(it->first, kHoverTimerId, t.hoverMs);
      }
    }
    ++it;
  }
}

// A hover is reported once per request. The timer is stopped first, even when the request is
// already gone, or it would keep firing.
void TrackHoverElapsed(HWND window) {
  ui::Context::Get().KillTimer(window, kHoverTimerId);
  auto it = Tracked().find(window);
  if (it == Tracked().end() || (it->second.flags & TME_HOVER) == 0) return;
  // Copied out because the entry may be erased before the message is built. The map is settled
  // before the send, so the handler can call TrackMouseEvent again for the next hover.
  const CPoint at = it->second.hoverAt;
  it->second.flags &= ~TME_HOVER;
  if (it->second.flags == 0) Tracked().erase(it);
  if (CWnd* w = CWnd::FromHandle(window))
    w->SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}

}  // namespace ui

BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data) {
  if (dc != nullptr || proc == nullptr) return FALSE;
  // A copy: the callback may set the list.
  const std::vector<ui::MonitorDesc> list = Monitors();
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The callback gets a copy of the monitor's full rectangle, not the part inside clip, which
    // only decides which monitors are visited.
    CRect r = list[i].rect;
    if (clip != nullptr) {
      CRect meet;
      if (!meet.IntersectRect(&r, clip)) continue;
    }
    if (!proc(HandleOf(i), nullptr, &r, data)) break;
  }
  return TRUE;
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  const auto& list = Monitors();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].rect.PtInRect(point)) return HandleOf(i);
  return Fallback(flags, point);
}

// Picks the monitor that shares the largest area with rect. A rectangle 100 x 50 with 30 columns
// on the first monitor and 70 on the second compares 1500 with 3500 and gives the second; on a tie
// the earlier one stays.
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) {
  if (rect == nullptr) return nullptr;
  const auto& list = Monitors();
  long long bestArea = 0;
  std::size_t best = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    CRect meet;
    if (!meet.IntersectRect(&list[i].rect, rect)) continue;
    // Widened before the multiplication, so the product of two large sides does not overflow.
    const long long area = static_cast<long long>(meet.Width()) * meet.Height();
    if (area > bestArea) bestArea = area, best = i;
  }
  if (bestArea > 0) return HandleOf(best);
  return Fallback(flags, CRect(*rect).CenterPoint());
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  CWnd* w = CWnd::FromHandle(window);
  // A window that does not exist has no position to be near to, so "nearest" becomes the primary
  // monitor; the other flags keep their meaning.
  if (w == nullptr) return Fallback(flags == MONITOR_DEFAULTTONEAREST ? MONITOR_DEFAULTTOPRIMARY : flags, POINT{0, 0});
  CRect r;
  w->GetWindowRect(&r);
  // An empty rectangle meets no monitor, so its corner is tested as a point instead.
  if (r.IsRectEmpty()) return MonitorFromPoint(r.TopLeft(), flags);
  return MonitorFromRect(&r, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
  std::size_t index = 0;
  if (info == nullptr || !IndexOf(monitor, index)) return FALSE;
  // The caller must set cbSize beforehand; it tells whether the record has room for the device
  // name.
  if (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEX)) return FALSE;
  const ui::MonitorDesc& m = Monitors()[index];
  info->rcMonitor = m.rect;
  info->rcWork = m.work;
  info->dwFlags = m.primary ? MONITORINFOF_PRIMARY : 0;
  if (info->cbSize == sizeof(MONITORINFOEX))
    std::snprintf(static_cast<MONITORINFOEX*>(info)->szDevice, 32, "\\\\.\\DISPLAY%zu", index + 1);
  return TRUE;
}

namespace {

// A negative height asks for the character height without internal leading. The record starts
// zeroed and the copy stops one byte short, so the face name stays terminated.
LOGFONT MetricsFont(LONG height, LONG weight) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::strncpy(lf.lfFaceName, "Liberation Sans", sizeof lf.lfFaceName - 1);
  return lf;
}

}  // namespace

BOOL SystemParametersInfo(UINT action, UINT param, void* value, UINT) {
  if (value == nullptr) return FALSE;
  switch (action) {
    case SPI_GETWORKAREA: {
      *static_cast<RECT*>(value) = Monitors().front().work;
      return TRUE;
    }
    case SPI_GETNONCLIENTMETRICS: {
      auto* out = static_cast<NONCLIENTMETRICS*>(value);
      const UINT size = out->cbSize;
      // Both record layouts are accepted, the shorter one without the last field. param may be 0,
      // otherwise it must agree with cbSize.
      if (size != kNonClientMetricsSize && size != sizeof(NONCLIENTMETRICS)) return FALSE;
      if (param != 0 && param != size) return FALSE;
      NONCLIENTMETRICS m{};
      m.cbSize = size;
      m.iBorderWidth = 1;
      m.iScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
      m.iScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
      // The width is taken from the caption height too, which makes caption buttons square.
      m.iCaptionWidth = GetSystemMetrics(SM_CYCAPTION) - 1;
      m.iCaptionHeight = GetSystemMetrics(SM_CYCAPTION) - 1;
      m.lfCaptionFont = MetricsFont(-12, FW_NORMAL);
      m.iSmCaptionWidth = 17;
      m.iSmCaptionHeight = 17;
      m.lfSmCaptionFont = MetricsFont(-12, FW_NORMAL);
      m.iMenuWidth = GetSystemMetrics(SM_CYMENU) - 1;
      m.iMenuHeight = GetSystemMetrics(SM_CYMENU) - 1;
      m.lfMenuFont = MetricsFont(-12, FW_NORMAL);
      m.lfStatusFont = MetricsFont(-12, FW_NORMAL);
      m.lfMessageFont = MetricsFont(-12, FW_NORMAL);
      // Only the bytes the caller's record has: a 340-byte record has no
      // padded-border field to write.
      std::memcpy(out, &m, size);
      return TRUE;
    }
    default: return FALSE;
  }
}

BOOL ClipCursor(LPCRECT rect) {
  g_cursorClipped = rect != nullptr;
  if (rect != nullptr) {
    g_cursorClip = *rect;
    g_cursorClip.NormalizeRect();
    POINT p;
    // The cursor moves inside at once, as the system does.
    if (GetCursorPos(&p) && !g_cursorClip.PtInRect(p) && !g_cursorClip.IsRectEmpty()) {
      // The clip's right and bottom edges are exclusive: with a clip from 100 to 200, x = 250
      // becomes 199. The test for an empty rectangle above matters, since clamp needs a lower
      // bound no greater than the upper one.
      p.x = std::clamp<LONG>(p.x, g_cursorClip.left, g_cursorClip.right - 1);
      p.y = std::clamp<LONG>(p.y, g_cursorClip.top, g_cursorClip.bottom - 1);
      ui::SetCursorPosition(p);
    }
  }
  return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
  if (rect == nullptr) return FALSE;
  if (g_cursorClipped) {
    *rect = g_cursorClip;
    return TRUE;
  }
  // Unclipped: the whole virtual screen.
  CRect all;
  // The union starts from an empty rectangle, which adds nothing. Two 1920 x 1080 monitors side by
  // side give (0, 0, 3840, 1080).
  for (const ui::MonitorDesc& m : Monitors()) all.UnionRect(&all, &m.rect);
  *rect = all;
  return TRUE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* request) {
  if (request == nullptr || request->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
  auto& tracked = Tracked();
  // A query writes its answer into the caller's own record, with zeros when nothing is pending,
  // and changes no tracking.
  if (request->dwFlags & TME_QUERY) {
    auto it = tracked.find(request->hwndTrack);
    request->dwFlags = it == tracked.end() ? 0 : it->second.flags;
    request->dwHoverTime = it == tracked.end() ? 0 : it->second.hoverMs;
    return TRUE;
  }
  CWnd* w = CWnd::FromHandle(request->hwndTrack);
  if (w == nullptr) return FALSE;
  const DWORD kinds = request->dwFlags & (TME_HOVER | TME_LEAVE);
  if (request->dwFlags & TME_CANCEL) {
    auto it = tracked.find(request->hwndTrack);
    if (it != tracked.end()) {
      it->second.flags &= ~kinds;
      // Cancelling only the leave request must not stop a hover that is still being timed.
      if ((it->second.flags & TME_HOVER) == 0) ui::Context::Get().KillTimer(request->hwndTrack, ui::kHoverTimerId);
      if (it->second.flags == 0) tracked.erase(it);
    }
    return TRUE;
  }
  // Requests add up: asking for leave after hover keeps both pending.
  Tracking& t = tracked[request->hwndTrack];
  t.flags |= kinds;
  if (kinds & TME_HOVER) {
    t.hoverMs = request->dwHoverTime == HOVER_DEFAULT ? 400 : request->dwHoverTime;
    POINT p;
    GetCursorPos(&p);
    w->ScreenToClient(&p);
    // Kept in client coordinates, because TrackMouseMoved compares it with a client point.
    t.hoverAt = p;
    ui::Context::Get().SetTimer(request->hwndTrack, ui::kHoverTimerId, t.hoverMs);
  }
  return TRUE;
}

// Messages and clipboard formats draw on the same registry of names, so the same name gives the
// same number in both.
UINT RegisterWindowMessage(LPCTSTR name) { return RegisterClipboardFormat(name); }

// The procedure of a window that has not been subclassed; a handle without a window answers 0.
LRESULT ClassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* w = CWnd::FromHandle(window);
  return w == nullptr ? 0 : w->WindowProc(message, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (proc == nullptr) return 0;
  return proc(window, message, wParam, lParam);
}

LONG_PTR GetWindowLongPtr(HWND window, int index) {
  CWnd* w = CWnd::FromHandle(window);
  if (w == nullptr) return 0;
  switch (index) {
    case GWLP_WNDPROC:
      // A null m_wndProc stands for the class procedure. Callers get a real address instead, which
      // they can pass to CallWindowProc or set again later.
      return reinterpret_cast<LONG_PTR>(w->m_wndProc != nullptr ? w->m_wndProc : &ClassWindowProc);
    case GWLP_USERDATA: return w->m_userData;
    case GWLP_ID: return w->GetDlgCtrlID();
    case GWL_STYLE: return static_cast<LONG_PTR>(w->GetStyle());
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->GetExStyle());
    default: return 0;
  }
}

LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value) {
  CWnd* w = CWnd::FromHandle(window);
  if (w == nullptr) return 0;
  // Read before the change, since callers chain to or restore the previous value.
  const LONG_PTR old = GetWindowLongPtr(window, index);
  switch (index) {
    case GWLP_WNDPROC: {
      auto proc = reinterpret_cast<WNDPROC>(value);
      if (proc == nullptr) return 0;
      // Setting the class procedure again is stored as null, which undoes the subclassing.
      w->m_wndProc = proc == &ClassWindowProc ? nullptr : proc;
      return old;
    }
    case GWLP_USERDATA: w->m_userData = value; return old;
    case GWLP_ID: w->SetDlgCtrlID(static_cast<int>(value)); return old;
    // Removing all bits and then adding value replaces the style as a whole instead of merging
    // into it.
    case GWL_STYLE: w->ModifyStyle(0xFFFFFFFFu, static_cast<DWORD>(value)); return old;
    case GWL_EXSTYLE: w->ModifyStyleEx(0xFFFFFFFFu, static_cast<DWORD>(value)); return old;
    default: return 0;
  }
}

// Only one window can be locked at a time. Null releases the lock and repaints the window if it
// still exists; locking the same window again succeeds, and a lock left by a destroyed window does
// not stand in the way.
BOOL LockWindowUpdate(HWND window) {
  if (window == nullptr) {
    HWND was = g_lockedWindow;
    g_lockedWindow = nullptr;
    if (CWnd* w = CWnd::FromHandle(was)) w->Invalidate();
    return was != nullptr ? TRUE : FALSE;
  }
  if (CWnd::FromHandle(window) == nullptr) return FALSE;
  if (g_lockedWindow != nullptr && g_lockedWindow != window && CWnd::FromHandle(g_lockedWindow) != nullptr)
    return FALSE;
  g_lockedWindow = window;
  return TRUE;
}

// Clears a lock whose window is gone, so the result is null or a window that exists.
HWND GetLockedWindow() {
  if (g_lockedWindow != nullptr && CWnd::FromHandle(g_lockedWindow) == nullptr) g_lockedWindow = nullptr;
  return g_lockedWindow;
}
