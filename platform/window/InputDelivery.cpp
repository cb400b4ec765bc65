/*
 * Routes one mouse or key message from the window it arrived at to the window that handles it. For
 * the mouse, the point becomes a screen point, MouseTarget picks the receiver, PreTranslateInput
 * offers the message to the filters, ChooseCursor settles the pointer and the receiver gets the
 * message last. Filters and cursor handlers can destroy windows, so the delivery functions keep an
 * HWND across those calls and look the CWnd up again afterwards.
 */
#include "platform/window/InputDelivery.h"

#include "platform/window/CToolTipCtrl.h"
#include "platform/window/CWnd.h"
#include "platform/window/SystemServices.h"
#include "platform/window/UiContext.h"
#include "platform/window/UserActions.h"

namespace ui {

namespace {

// Each coordinate keeps its low 16 bits, so a negative one survives only as a signed word: x = -5
// is packed as 0xFFFB and the receiver must sign-extend it.
LPARAM PointParam(CPoint p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

}  // namespace

CWnd* MouseTarget(CWnd& window, CPoint screenPoint) {
  if (CWnd* captured = CWnd::FromHandle(Context::Get().GetCapture())) return captured;
  CWnd* target = &window;
  // Only a child with a parent is asked; a top-level window ends the climb and gets the message
  // whatever it would answer.
  while ((target->GetStyle() & WS_CHILD) != 0 && target->GetParent() != nullptr &&
         target->SendMessage(WM_NCHITTEST, 0, PointParam(screenPoint)) == HTTRANSPARENT)
    target = target->GetParent();
  return target;
}

void ChooseCursor(CWnd& target, UINT message) {
  if (Context::Get().GetCapture() != nullptr) return;
  const HWND handle = target.GetSafeHwnd();
  const LPARAM where = MAKELPARAM(static_cast<WORD>(HTCLIENT), static_cast<WORD>(message));
  // A handler may destroy windows: every step starts from a handle.
  HWND at = handle;
  while (CWnd* window = CWnd::FromHandle(at)) {
    if (window->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(handle), where) != 0) return;
    // The handle is looked up before window is used again, because the handler may have deleted
    // the object. Leaving the loop here still sets the arrow below.
    if (CWnd::FromHandle(at) == nullptr || (window->GetStyle() & WS_CHILD) == 0) break;
    CWnd* parent = window->GetParent();
    at = parent ? parent->GetSafeHwnd() : nullptr;
  }
  ::SetCursor(LoadStandardCursor(IDC_ARROW));
}

bool PreTranslateInput(MSG& msg) {
  OvFilterToolTipMessage(msg);
  // Each handler may destroy windows: every step starts from a handle.
  HWND at = msg.hwnd;
  while (CWnd* window = CWnd::FromHandle(at)) {
    if (window->PreTranslateMessage(&msg)) return true;
    if (CWnd::FromHandle(at) == nullptr || (window->GetStyle() & WS_CHILD) == 0) break;
    CWnd* parent = window->GetParent();
    at = parent ? parent->GetSafeHwnd() : nullptr;
  }
  return false;
}

CWnd* DeliverMouseInput(CWnd& window, UINT message, WPARAM wParam, CPoint clientPoint) {
  if (IsUserPress(message)) NoteUserAction();
  CPoint screen = clientPoint;
  window.ClientToScreen(&screen);
  SetCursorPosition(screen);
  CWnd* target = MouseTarget(window, screen);
  CPoint local = screen;
  target->ScreenToClient(&local);
  MSG msg;
  msg.hwnd = target->GetSafeHwnd();
  msg.message = message;
  msg.wParam = wParam;
  // msg.pt holds the screen point for each message; lParam holds it only for the wheel.
  msg.lParam = PointParam(message == WM_MOUSEWHEEL ? screen : local);
  msg.pt = screen;
  const HWND handle = msg.hwnd;
  if (PreTranslateInput(msg)) return nullptr;
  target = CWnd::FromHandle(handle);
  if (target == nullptr) return nullptr;
  // Other messages, such as button releases and the wheel, leave the pointer as it is.
  if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
    ChooseCursor(*target, message);
    target = CWnd::FromHandle(handle);
    if (target == nullptr) return nullptr;
  }
  target->SendMessage(msg.message, msg.wParam, msg.lParam);
  return CWnd::FromHandle(handle);
}

bool DeliverKeyInput(CWnd& window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsUserPress(message)) NoteUserAction();
  MSG msg;
  msg.hwnd = window.GetSafeHwnd();
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  POINT cursor{0, 0};
  ::GetCursorPos(&cursor);
  msg.pt = cursor;
  const HWND handle = msg.hwnd;
  if (PreTranslateInput(msg)) return false;
  CWnd* target = CWnd::FromHandle(handle);
  if (target == nullptr) return false;
  // The result stays true even if this handler destroys the window, since the message did reach
  // it.
  target->SendMessage(msg.message, msg.wParam, msg.lParam);
  return true;
}

CPoint ContextMenuPoint(CWnd& window, CPoint point) {
  // Only the exact pair (-1, -1) means the keyboard; (-1, 40) is a real point, possible on a
  // monitor left of the primary one.
  if (point.x != -1 || point.y != -1) return point;
  CRect client;
  window.GetClientRect(&client);
  CPoint corner(client.left + 5, client.top + 5);
  window.ClientToScreen(&corner);
  return corner;
}

}  // namespace ui
