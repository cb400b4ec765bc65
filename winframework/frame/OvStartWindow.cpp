/*
 * Shows one start-up picture per process and ties its life to a registered object. The
 * OvStartWindow constructor loads the bitmap and creates an OvSplashWindow, which records itself
 * in g_splash, and the destructor deletes it through that same pointer. Timer, click and focus
 * change all end in a posted WM_CLOSE, which destroys only the window. The splash object and its
 * bitmap stay until the start window is deleted or replaced.
 */
#include "winframework/frame/OvStartWindow.h"

#include "platform/window/CDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/ImageResources.h"
#include "platform/window/Monitor.h"
#include "winframework/drawing/StandardFont.h"

namespace {
OvSplashWindow* g_splash = nullptr;
// Set once and not reset, so a later splash in the same process gets no timer of its own.
bool g_closeTimerStarted = false;
}  // namespace

OvSplashWindow::OvSplashWindow(HBITMAP bitmap, POINT textOrigin, COLORREF textColor, const char* line1,
                               const char* line2, const char* line3)
    : m_bitmap(bitmap), m_origin(textOrigin), m_color(textColor) {
  const char* lines[3] = {line1, line2, line3};
  for (int i = 0; i < 3; ++i)
    if (lines[i] != nullptr) m_lines[i] = lines[i];
  // Without a bitmap, or when its data can't be read, m_size keeps its default value.
  if (CBitmap* b = bitmap != nullptr ? CBitmap::FromHandle(bitmap) : nullptr) {
    BITMAP info{};
    if (b->GetBitmap(&info) != 0) m_size = CSize(info.bmWidth, info.bmHeight);
  }
  g_splash = this;
}

OvSplashWindow::~OvSplashWindow() {
  if (IsWindow()) DestroyWindow();
  if (m_bitmap != nullptr) ::DeleteObject(m_bitmap);
  // The check matters when a newer splash has already registered itself: its pointer must survive
  // the end of the older one.
  if (g_splash == this) g_splash = nullptr;
}

BOOL OvSplashWindow::CreateSplash() {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  POINT origin{0, 0};
  CRect screen(0, 0, 1920, 1080);
  // The 1920 x 1080 rectangle is used only when the monitor can't be queried. On it a 400 x 300
  // picture lands at x = (1920 - 400) / 2 = 760 and y = (1080 - 300) / 2 = 390.
  if (GetMonitorInfo(MonitorFromPoint(origin, 1 /* MONITOR_DEFAULTTOPRIMARY */), &info)) screen = info.rcMonitor;
  // Centred on the primary screen; a picture larger than the screen gets
  // negative coordinates.
  int x = screen.left + (screen.Width() - m_size.cx) / 2, y = screen.top + (screen.Height() - m_size.cy) / 2;
  constexpr DWORD kTopmost = 0x00000008;
  if (!CreateEx(kTopmost, nullptr, "", WS_POPUP | WS_VISIBLE, CRect(x, y, x + m_size.cx, y + m_size.cy), nullptr, 0))
    return FALSE;
  // Only the first splash of the process closes itself after 20 s.
  if (!g_closeTimerStarted) {
    g_closeTimerStarted = true;
    SetTimer(kCloseTimer, 20000);
  }
  // Paints at once, so the picture appears even if the program doesn't get to its message loop for
  // a while.
  UpdateWindow();
  return TRUE;
}

LRESULT OvSplashWindow::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kCloseTimer) {
        // Windows timers repeat, so this one is stopped before the close is posted.
        KillTimer(kCloseTimer);
        PostMessage(WM_CLOSE);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      PostMessage(WM_CLOSE);
      return 0;
    case WM_KILLFOCUS: {
      CWnd* to = CWnd::FromHandle(reinterpret_cast<HWND>(wParam));
      if (to == nullptr) return 0;
      // Climbs from the window gaining the focus through parents, or owners where there is no
      // parent. A control inside a dialog therefore counts as the dialog and closes the splash;
      // for other windows the splash takes the focus back.
      for (CWnd* w = to; w != nullptr; w = w->GetParent() != nullptr ? w->GetParent() : w->GetOwner()) {
        if (dynamic_cast<CDialog*>(w) != nullptr) {
          PostMessage(WM_CLOSE);
          return 0;
        }
        if (w->GetParent() == nullptr && w->GetOwner() == nullptr) break;
      }
      SetFocus();
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased, so nothing is painted under the picture first, which
      // avoids flicker.
      return TRUE;
    default:
      break;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void OvSplashWindow::DrawDefault(CDC& dc) {
  if (m_bitmap != nullptr) {
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(CBitmap::FromHandle(m_bitmap));
    dc.BitBlt(0, 0, m_size.cx, m_size.cy, &memory, 0, 0, SRCCOPY);
    // The bitmap must leave the memory context before that context goes, because the destructor
    // deletes the bitmap later.
    memory.SelectObject(old);
  }
  // The lines in the standard face at 8 points, each one line of that font
  // below the last, whatever font the window's context held before.
  dc.SetMapMode(MM_TEXT);
  CFont* previous = dc.SelectObject(CFont::FromHandle(StandardFont::GetFont(StandardFont::Message8)));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_color);
  TEXTMETRIC metrics{};
  const int height = dc.GetTextMetrics(&metrics) ? static_cast<int>(metrics.tmHeight) : dc.GetTextExtent(CString("Xj")).cy;
  int y = m_origin.y;
  for (const CString& line : m_lines) {
    if (!line.IsEmpty()) dc.TextOut(m_origin.x, y, line);
    // Empty lines still take up their height. With the origin at 10 and a height of 13, the third
    // line is at 36 even if the second is missing.
    y += height;
  }
  if (previous != nullptr) dc.SelectObject(previous);
}

ClassID* OvStartWindow::GetClassID() {
  static ClassID id("OvStartWindow");
  return &id;
}

ClassID* OvStartWindow::IsClass(int level) const {
  return level == 0 ? GetClassID() : ConstructDestructMessage::IsClass(level - 1);
}

OvStartWindow::OvStartWindow(HINSTANCE module, const char* bitmapName, const POINT* textOrigin,
                             unsigned long textColor) {
  constexpr UINT kImageBitmap = 0, kCreateDibSection = 0x2000;
  HBITMAP bitmap = static_cast<HBITMAP>(LoadImage(module, bitmapName, kImageBitmap, 0, 0, kCreateDibSection));
  POINT origin = textOrigin != nullptr ? *textOrigin : POINT{0, 0};
  // The old splash goes first, which keeps at most one alive; the new one sets g_splash in its
  // constructor.
  delete g_splash;
  auto* splash = new OvSplashWindow(bitmap, origin, static_cast<COLORREF>(textColor));
  splash->CreateSplash();
  // Announced last, so whoever finds this object by class finds the splash already in place.
  IAmCreated();
}

OvStartWindow::~OvStartWindow() {
  IAmAnonymous();
  delete g_splash;
  g_splash = nullptr;
}

OvSplashWindow* OvStartWindow::GetSplash() { return g_splash; }
