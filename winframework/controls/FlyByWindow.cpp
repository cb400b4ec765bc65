/*
 * Shows a small text window that disappears on a click, on loss of the mouse capture, when placed
 * behind another window or, if m_popDownOnMove is set, when the cursor moves. While shown it holds
 * the capture, so clicks come here first and PassClick hands them to the window underneath. The
 * ways of closing meet in Hide, which guards against being re-entered. CalculateSize and OnPaint
 * split the text with Lines and use the same font, so the window fits what is drawn.
 */
#include "winframework/controls/FlyByWindow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/window/CDC.h"
#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"
#include "platform/window/WindowPos.h"
#include "utilities/strings/OvString.h"

namespace {

constexpr UINT kWmMButtonDown = 0x0207;

// Gives at least one line: null or empty text yields one empty line, and "a\n" yields "a" and an
// empty one.
std::vector<std::string> Lines(const char* text) {
  std::vector<std::string> lines;
  std::string current;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '\n') {
      lines.push_back(current);
      current.clear();
    } else {
      current += *p;
    }
  }
  lines.push_back(current);
  return lines;
}

// The deepest visible window below root that holds the screen point.
CWnd* WindowAt(CWnd* root, CPoint screen, const CWnd* skip) {
  if (root == nullptr || root == skip || !root->IsWindowVisible()) return nullptr;
  CRect r;
  root->GetWindowRect(&r);
  if (!r.PtInRect(screen)) return nullptr;
  for (CWnd* child : root->GetChildren())
    if (CWnd* hit = WindowAt(child, screen, skip)) return hit;
  return root;
}

}  // namespace

BEGIN_MESSAGE_MAP(FlyByWindow, CWnd)
  ON_WM_PAINT()
  ON_MESSAGE(WM_ACTIVATE, &FlyByWindow::OnActivate)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_MESSAGE(kWmMButtonDown, &FlyByWindow::OnMButtonDown)
  ON_MESSAGE(WM_SHOWWINDOW, &FlyByWindow::OnShowWindow)
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_CAPTURECHANGED, &FlyByWindow::OnCaptureChanged)
  ON_MESSAGE(WM_WINDOWPOSCHANGED, &FlyByWindow::OnWindowPosChanged)
  ON_WM_TIMER()
END_MESSAGE_MAP()

bool FlyByWindow::s_reordering = false;

FlyByWindow::FlyByWindow() = default;

FlyByWindow::~FlyByWindow() {
  // The window goes first, because painting it reads m_text.
  if (GetSafeHwnd()) DestroyWindow();
  delete[] m_text;
}

BOOL FlyByWindow::CreateFlyBy(CWnd* owner) {
  return CreateEx(0, nullptr, "", WS_POPUP | WS_BORDER, CRect(0, 0, 10, 10), owner, 0);
}

void FlyByWindow::SetStr(const char* text) { OvString::SetStr(m_text, text); }

CSize FlyByWindow::CalculateSize() {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CGdiObject* old = dc.SelectStockObject(DEFAULT_GUI_FONT);
  CSize size(0, 0);
  for (const std::string& line : Lines(m_text)) {
    const CSize extent = dc.GetTextExtent(CString(line.c_str()));
    size.cx = std::max(size.cx, extent.cx);
    size.cy += extent.cy;
  }
  if (old) dc.SelectObject(old);
  // Lines of 80x13 and 50x13 give 86x32. The extra 6 pixels hold the border and the margin of 2 at
  // which OnPaint starts.
  return CSize(size.cx + 6, size.cy + 6);
}

void FlyByWindow::Move(CPoint* point) {
  const CSize size = CalculateSize();
  CPoint at = *point;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfo(MonitorFromPoint(at, MONITOR_DEFAULTTONEAREST), &info)) {
    const CRect monitor(info.rcMonitor);
    // On a monitor ending at 1920, a window 86 wide asked for at 1900 moves to 1834. One wider
    // than the monitor starts at its left edge.
    if (at.x + size.cx > monitor.right) at.x = std::max(static_cast<int>(monitor.right) - size.cx, static_cast<int>(monitor.left));
  }
  CPoint inParent = at;
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&inParent);
  SetWindowPos(nullptr, inParent.x, inParent.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  Invalidate();
}

void FlyByWindow::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_INFOBK));
  CGdiObject* old = dc.SelectStockObject(DEFAULT_GUI_FONT);
  int y = 2;
  for (const std::string& line : Lines(m_text)) {
    const CString text(line.c_str());
    dc.TextOut(2, y, text);
    y += dc.GetTextExtent(text).cy;
  }
  if (old) dc.SelectObject(old);
}

LRESULT FlyByWindow::OnShowWindow(WPARAM show, LPARAM) {
  Default();
  if (!show) return 0;
  CPoint cursor;
  GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  // The position is stored before the capture and the timer start, since the move and timer
  // handlers compare against it.
  m_shownAt = cursor;
  // Raising the window causes a WM_WINDOWPOSCHANGED of its own; the flag stops OnWindowPosChanged
  // from taking it as a reason to hide.
  s_reordering = true;
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  s_reordering = false;
  SetCapture();
  if (m_popDownOnMove) SetTimer(kPopDownTimer, 100);
  return 0;
}

// ReleaseCapture sends WM_CAPTURECHANGED while the window is still visible, and that handler calls
// Hide again; m_hiding turns the nested call into a no-op.
void FlyByWindow::Hide() {
  if (m_hiding) return;
  m_hiding = true;
  KillTimer(kPopDownTimer);
  if (GetCapture() == this) ReleaseCapture();
  ShowWindow(SW_HIDE);
  m_hiding = false;
}

void FlyByWindow::OnMouseMove(UINT, CPoint point) {
  // Windows can send mouse moves without any movement, so the point is compared with the one at
  // showing.
  if (m_popDownOnMove && point != m_shownAt) Hide();
}

void FlyByWindow::OnTimer(UINT_PTR id) {
  if (id != kPopDownTimer) {
    Default();
    return;
  }
  CPoint cursor;
  GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  // Catches cursor movement that brings no mouse message here. OnShowWindow starts this timer just
  // when m_popDownOnMove is set.
  if (cursor != m_shownAt) Hide();
}

LRESULT FlyByWindow::OnWindowPosChanged(WPARAM, LPARAM pos) {
  Default();
  // Put behind another window, the text would be covered: it goes.
  const auto* change = reinterpret_cast<const WINDOWPOS*>(pos);
  // A null hwndInsertAfter means the top of the order and does not hide the window.
  if (!s_reordering && IsWindowVisible() && change != nullptr && change->hwndInsertAfter != nullptr) Hide();
  return 0;
}

LRESULT FlyByWindow::OnCaptureChanged(WPARAM, LPARAM) {
  // Without the capture, clicks elsewhere would no longer reach this window and it could not close
  // on them.
  if (IsWindowVisible()) Hide();
  return 0;
}

void FlyByWindow::PassClick(UINT message, UINT flags, CPoint point) {
  CPoint screen = point;
  ClientToScreen(&screen);
  // The point is converted to screen coordinates before this. Hiding releases the capture, so the
  // target is free to take it while handling the click.
  Hide();
  CWnd* top = GetParent() ? GetParent()->GetTopLevelParent() : nullptr;
  if (top == nullptr) top = GetParent();
  CWnd* target = WindowAt(top, screen, this);
  if (target == nullptr) return;
  CPoint local = screen;
  target->ScreenToClient(&local);
  // The target expects its own client coordinates. If no window lies under the point, the click
  // just closes the text.
  target->SendMessage(message, flags, MAKELPARAM(static_cast<WORD>(local.x), static_cast<WORD>(local.y)));
}

void FlyByWindow::OnLButtonDown(UINT flags, CPoint point) { PassClick(WM_LBUTTONDOWN, flags, point); }
void FlyByWindow::OnRButtonDown(UINT flags, CPoint point) { PassClick(WM_RBUTTONDOWN, flags, point); }
LRESULT FlyByWindow::OnMButtonDown(WPARAM flags, LPARAM point) {
  // The coordinates are signed 16-bit values: with the capture held, a click left of or above the
  // window is negative, and without the cast to short -5 would become 65531.
  PassClick(kWmMButtonDown, static_cast<UINT>(flags),
            CPoint(static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))));
  return 0;
}
