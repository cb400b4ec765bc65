#pragma once
// Window services beside the window objects: display monitors (a list the
// backend sets: the toolkit from its displays, headless tests their own),
// system parameters, the cursor clip, mouse tracking (hover and leave),
// registered window messages and window procedures by handle.
#include <cstddef>
#include <vector>

#include "platform/window/GdiObjects.h"
#include "platform/window/WinDefs.h"

struct HMONITOR__;
typedef HMONITOR__* HMONITOR;

constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};
struct MONITORINFOEX : MONITORINFO {
  char szDevice[32];
};
typedef BOOL (*MONITORENUMPROC)(HMONITOR, HDC, LPRECT, LPARAM);

namespace ui {
struct MonitorDesc {
  CRect rect;  // virtual-screen pixels
  CRect work;  // the part not taken by panels
  bool primary = false;
};
// The monitors, the primary one first (when none is marked, the first is).
// An empty list brings back the default: one 1920 x 1080 screen with a
// work area of 1920 x 1040. When the primary work area changes, the
// top-level windows get WM_SETTINGCHANGE with SPI_SETWORKAREA.
void SetMonitors(std::vector<MonitorDesc> monitors);
// Sends the message to every top-level window (one without WS_CHILD), the
// oldest first, as a broadcast of the desktop reaches them.
void SendToTopLevelWindows(UINT message, WPARAM wParam, LPARAM lParam);
std::vector<MonitorDesc> GetMonitors();
// Mouse tracking as the window moves see it: called for each WM_MOUSEMOVE
// a window gets (the window under the mouse); posts WM_MOUSELEAVE to the
// tracked windows the mouse has left and restarts a pending hover timer
// when the mouse moved more than the hover rectangle.
void TrackMouseMoved(HWND over, CPoint clientPoint);
// The hover timer of a tracked window fired: WM_MOUSEHOVER once.
void TrackHoverElapsed(HWND window);
constexpr UINT_PTR kHoverTimerId = 0xFFFFFF01u;
}  // namespace ui

// Calls proc for each monitor that meets clip (virtual-screen pixels; all
// when null) until it returns FALSE. dc must be null.
BOOL EnumDisplayMonitors(HDC dc, LPCRECT clip, MONITORENUMPROC proc, LPARAM data);
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
// The monitor with the largest part of rect; without one, by flags.
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
HMONITOR MonitorFromWindow(HWND window, DWORD flags);
// info->cbSize is sizeof(MONITORINFO) or sizeof(MONITORINFOEX).
BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);

// SystemParametersInfo: the work area of the primary monitor and the
// non-client metrics (cbSize 340, the record without the padded border, or
// 344 with it; param is 0 or cbSize).
constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;
constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr UINT SPI_SETWORKAREA = 0x002F;
struct NONCLIENTMETRICS {
  UINT cbSize;
  int iBorderWidth;
  int iScrollWidth;
  int iScrollHeight;
  int iCaptionWidth;
  int iCaptionHeight;
  LOGFONT lfCaptionFont;
  int iSmCaptionWidth;
  int iSmCaptionHeight;
  LOGFONT lfSmCaptionFont;
  int iMenuWidth;
  int iMenuHeight;
  LOGFONT lfMenuFont;
  LOGFONT lfStatusFont;
  LOGFONT lfMessageFont;
  int iPaddedBorderWidth;
};
constexpr UINT kNonClientMetricsSize = 340;  // up to lfMessageFont
static_assert(offsetof(NONCLIENTMETRICS, iPaddedBorderWidth) == kNonClientMetricsSize,
              "the non-client metrics record without the padded border is 340 bytes");
BOOL SystemParametersInfo(UINT action, UINT param, void* value, UINT winIni);

// The cursor is kept inside rect (screen pixels); null frees it.
BOOL ClipCursor(LPCRECT rect);
BOOL GetClipCursor(LPRECT rect);

// TrackMouseEvent: WM_MOUSEHOVER after the mouse rests dwHoverTime ms (on
// the context's clock) over the window, WM_MOUSELEAVE when it leaves; each
// once per request.
constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_QUERY = 0x40000000;
constexpr DWORD TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;
struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};
BOOL TrackMouseEvent(TRACKMOUSEEVENT* request);

// The same number for the same name (without regard to case), from the
// table registered clipboard formats use, 0xC000 and up.
UINT RegisterWindowMessage(LPCTSTR name);

// Window procedures and words by handle. GWLP_WNDPROC gives the procedure
// messages go to first (the class's when none was set) and sets a new one,
// returning the one before it, which the new one passes messages on to
// with CallWindowProc.
LONG_PTR GetWindowLongPtr(HWND window, int index);
LONG_PTR SetWindowLongPtr(HWND window, int index, LONG_PTR value);
LRESULT CallWindowProc(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The procedure at the end of every chain: the window object's WindowProc.
LRESULT ClassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// One window at a time may have its drawing locked; null unlocks.
BOOL LockWindowUpdate(HWND window);
HWND GetLockedWindow();
