#pragma once
// Native input handed on to window models as the system's message loop
// does: a mouse message goes to the window holding the capture, else to the
// window under the mouse that does not let it pass through; the thread's
// tool tip and the PreTranslateMessage of the target and its parents see
// every mouse and key message first and may take it. The on-screen backend
// sends what its widgets receive through here, so that a child drawn over
// its parent (a chart over its plot view, a GL canvas over its view) leaves
// the mouse to the window whose tools act on it.
#include "platform/window/WinDefs.h"

class CWnd;

// The messages and answers of the routing that the window layer's common
// definitions leave out: WM_NCHITTEST asks a window what lies under a
// screen point (HTCLIENT its client area; HTTRANSPARENT: the mouse passes
// to the window below, its parent), and the button messages the backend
// adds to those of the common definitions.
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT MK_MBUTTON = 0x0010;
// The mouse's extra buttons (back and forward): the button's number,
// XBUTTON1 or XBUTTON2, in the high word of wParam.
constexpr UINT WM_XBUTTONDOWN = 0x020B;
constexpr UINT WM_XBUTTONUP = 0x020C;
constexpr UINT WM_XBUTTONDBLCLK = 0x020D;
constexpr UINT MK_XBUTTON1 = 0x0020;
constexpr UINT MK_XBUTTON2 = 0x0040;
constexpr WORD XBUTTON1 = 1;
constexpr WORD XBUTTON2 = 2;
// Sent before a mouse message so that the window under the mouse chooses
// the pointer (see ChooseCursor).
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTTRANSPARENT = -1;

namespace ui {

// The window a mouse message at screenPoint that arrived at window goes to:
// the capture's window; else window or, while it lets the mouse pass
// (WM_NCHITTEST answers HTTRANSPARENT), the nearest parent that does not.
CWnd* MouseTarget(CWnd& window, CPoint screenPoint);

// Lets the window under the mouse choose the pointer before a mouse
// message reaches it: WM_SETCURSOR (wParam its handle, lParam HTCLIENT and
// message) goes to target, then to its parents, until one answers TRUE;
// when none does, the arrow. Nothing while a window holds the capture:
// the window that drags keeps the pointer it chose.
void ChooseCursor(CWnd& target, UINT message);

// The thread's tool tip, then PreTranslateMessage of msg's window and of
// its parents up to its top-level window; true when one of them took it.
bool PreTranslateInput(MSG& msg);

// A mouse message that arrived at window with clientPoint in window's
// client coordinates (wParam: the MK_ keys, for WM_MOUSEWHEEL the delta in
// its high word too) goes to MouseTarget, in that window's client
// coordinates (screen coordinates for the wheel), after PreTranslateInput.
// The window that got it; null when it was taken or no window is left.
CWnd* DeliverMouseInput(CWnd& window, UINT message, WPARAM wParam, CPoint clientPoint);

// A key or character message for window after PreTranslateInput; false
// when it was taken or the window is gone.
bool DeliverKeyInput(CWnd& window, UINT message, WPARAM wParam, LPARAM lParam);

// Where a context menu for window opens, in screen coordinates: the point
// of WM_CONTEXTMENU, or, for the keyboard's (-1, -1) (the menu key,
// Shift+F10), 5 pixels right of and below the top-left corner of window's
// client area.
CPoint ContextMenuPoint(CWnd& window, CPoint point);

}  // namespace ui
