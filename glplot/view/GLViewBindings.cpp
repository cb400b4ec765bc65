// The view's binding tables (mouse, wheel, click, keyboard, path keys), their
// defaults, and the translation of window messages into the view's events.
#include "glplot/camera/Camera.h"
#include "glplot/view/GLView.h"
#include "glplot/view/WinCodes.h"

#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"

namespace OvPlot {

namespace {

constexpr int L = OvMouseEvent::LeftButton, M = OvMouseEvent::MidButton, R = OvMouseEvent::RightButton;

}  // namespace

// Orders the keys field by field for the map of click bindings. A new field of ClickKey has to be
// compared here too, or two keys that differ only in it would share one entry.
bool GLView::ClickKey::operator<(const ClickKey& o) const {
  if (buttonsBefore != o.buttonsBefore) return buttonsBefore < o.buttonsBefore;
  if (modifiers != o.modifiers) return modifiers < o.modifiers;
  if (button != o.button) return button < o.button;
  return doubleClick < o.doubleClick;
}

// Binds a drag. Requests that cannot be served are dropped silently and leave the tables as they
// were: fly, turn, roll and zoom on region for the frame handler, and a state without a button.
void GLView::SetMouseBinding(int state, MouseHandler handler, MouseAction action, bool withConstraint) {
  if (handler == MouseHandlerFrame &&
      (action == MouseActionFlyForward || action == MouseActionTurn || action == MouseActionFlyBackward ||
       action == MouseActionRoll || action == MouseActionZoomOnRegion))
    return;
  if ((state & kButtonMask) == 0) return;
  mouseBindings_[state] = MouseBinding{handler, action, withConstraint};
  // A single click and a drag on the same state exclude each other, because MousePressEvent looks
  // at the click table first and would not reach the drag. The key keeps the defaults of
  // doubleClick and buttonsBefore, as does the key MousePressEvent looks up.
  ClickKey key;
  key.modifiers = state & kModifierMask;
  key.button = state & kButtonMask;
  clickBindings_.erase(key);
}

void GLView::SetMouseBinding(int state, ClickAction action, bool doubleClick, OvMouseEvent::MouseButton buttonsBefore) {
  if (buttonsBefore != OvMouseEvent::NoButton && !doubleClick) return;
  if ((state & kButtonMask) == 0) return;
  ClickKey key;
  key.modifiers = state & kModifierMask;
  key.button = state & kButtonMask;
  key.doubleClick = doubleClick;
  key.buttonsBefore = buttonsBefore;
  clickBindings_[key] = action;
  // The reverse of the erase in the drag overload: a plain single click takes the state over from
  // a drag. A double click leaves the drag alone, so one state can hold both.
  if (!doubleClick && buttonsBefore == OvMouseEvent::NoButton) mouseBindings_.erase(state);
}

void GLView::SetWheelBinding(KeyboardModifiers modifiers, MouseHandler handler, MouseAction action,
                             bool withConstraint) {
  const bool allowed = action == MouseActionNone || action == MouseActionZoom ||
                       (handler == MouseHandlerCamera &&
                        (action == MouseActionFlyForward || action == MouseActionFlyBackward));
  if (!allowed) return;
  wheelBindings_[modifiers] = MouseBinding{handler, action, withConstraint};
}

// A negative key removes the binding of its positive value, and index is then unused: -Key::F1
// frees F1. Otherwise the key is added or moved to the new index.
void GLView::SetPathKey(int key, int index) {
  if (key < 0)
    pathKeys_.erase(-key);
  else
    pathKeys_[key] = index;
}

// Moves a handler's bindings to other modifiers but keeps their buttons. Modifiers are part of the
// map keys, so the three tables are rebuilt aside and moved in at the end. When two entries land
// on one key, the one visited later replaces the earlier. With the defaults, giving the frame
// handler ShiftModifier turns its Control|L rotation into Shift|L.
void GLView::SetHandlerKeyboardModifiers(MouseHandler handler, KeyboardModifiers modifiers) {
  std::map<int, MouseBinding> mouse;
  for (const auto& [state, b] : mouseBindings_) {
    if (b.handler != handler || b.action == MouseActionZoomOnRegion)
      mouse[state] = b;
    else
      mouse[int(modifiers) | (state & kButtonMask)] = b;
  }
  std::map<int, MouseBinding> wheel;
  for (const auto& [m, b] : wheelBindings_) {
    // The wheel key is the modifiers alone, so all wheel bindings of the handler fold into a
    // single entry.
    if (b.handler != handler)
      wheel[m] = b;
    else
      wheel[int(modifiers)] = b;
  }
  std::map<ClickKey, ClickAction> click;
  for (const auto& [key, action] : clickBindings_) {
    // A click binding stores no handler; the action tells whose it is. Select, the zooms and the
    // other actions not named here stay where they are.
    const bool moves = handler == MouseHandlerCamera
                           ? (action == ClickActionCenterScene || action == ClickActionAlignCamera)
                           : (action == ClickActionCenterFrame || action == ClickActionAlignFrame);
    ClickKey k = key;
    if (moves) k.modifiers = int(modifiers);
    click[k] = action;
  }
  mouseBindings_ = std::move(mouse);
  wheelBindings_ = std::move(wheel);
  clickBindings_ = std::move(click);
}

// Finds the first match in ascending order of state. 0 means none and cannot be mistaken for a
// binding, since SetMouseBinding refuses states without a button.
int GLView::MouseButtonState(MouseHandler handler, MouseAction action, bool withConstraint) const {
  for (const auto& [state, b] : mouseBindings_)
    if (b.handler == handler && b.action == action && b.withConstraint == withConstraint) return state;
  return 0;
}

void GLView::GetClickButtonState(ClickAction action, int& state, bool& doubleClick,
                                 OvMouseEvent::MouseButton& buttonsBefore) const {
  for (const auto& [key, a] : clickBindings_)
    if (a == action) {
      state = key.modifiers | key.button;
      doubleClick = key.doubleClick;
      buttonsBefore = key.buttonsBefore;
      return;
    }
  // Only state is written when nothing matches; doubleClick and buttonsBefore keep the caller's
  // values, so state has to be tested first.
  state = 0;
}

// The mode is read off the bindings rather than a flag: it holds as long as a constrained camera
// rotation is bound to some state.
bool GLView::CameraIsInRevolveMode() const {
  for (const auto& [state, b] : mouseBindings_)
    if (b.handler == MouseHandlerCamera && b.action == MouseActionRotate && b.withConstraint) return true;
  return false;
}

void GLView::ToggleCameraMode() {
  const bool revolve = CameraIsInRevolveMode();
  // Takes over the modifiers the camera uses now, so that a change made by
  // SetHandlerKeyboardModifiers survives the switch. They have to be read before the calls below
  // overwrite the binding they come from. If there is none, m is 0.
  const int m = MouseButtonState(MouseHandlerCamera, revolve ? MouseActionRotate : MouseActionFlyForward, true) &
                kModifierMask;
  if (revolve) {
    camera_->GetFrame()->UpdateFlyUpVector();
    camera_->GetFrame()->StopSpinning();
    SetMouseBinding(m | L, MouseHandlerCamera, MouseActionFlyForward);
    SetMouseBinding(m | M, MouseHandlerCamera, MouseActionTurn);
    SetMouseBinding(m | R, MouseHandlerCamera, MouseActionFlyBackward);
    SetMouseBinding(m | L | M, MouseHandlerCamera, MouseActionRoll);
    SetMouseBinding(m | R | M, MouseHandlerCamera, MouseActionTranslateInScreen);
    // An entry with ClickActionNone overrides the double click instead of removing it:
    // MouseDoubleClickEvent still finds it and returns true, but nothing moves.
    SetMouseBinding(L, ClickActionNone, true);
    SetMouseBinding(M, ClickActionNone, true);
    SetMouseBinding(R, ClickActionNone, true);
    SetWheelBinding(KeyboardModifiers(m), MouseHandlerCamera, MouseActionFlyForward);
  } else {
    SetMouseBinding(m | L, MouseHandlerCamera, MouseActionRotate);
    SetMouseBinding(m | M, MouseHandlerCamera, MouseActionZoom);
    SetMouseBinding(m | R, MouseHandlerCamera, MouseActionTranslate);
    SetMouseBinding(m | L | M, MouseHandlerCamera, MouseActionRotateInScreen);
    SetMouseBinding(m | R | M, MouseHandlerCamera, MouseActionTranslateInScreen);
    SetMouseBinding(L, ClickActionAlignCamera, true);
    SetMouseBinding(M, ClickActionShowEntireScene, true);
    SetMouseBinding(R, ClickActionCenterScene, true);
    SetWheelBinding(KeyboardModifiers(m), MouseHandlerCamera, MouseActionZoom);
  }
}

// Adds to the tables without clearing them: entries on states not named here survive. The order of
// the calls matters, since a later binding on the same state replaces an earlier one.
void GLView::SetDefaultMouseBindings() {
  const struct {
    MouseHandler handler;
    int modifiers;
  } handlers[] = {{MouseHandlerCamera, NoModifier}, {MouseHandlerFrame, ControlModifier}};
  for (const auto& h : handlers) {
    SetMouseBinding(h.modifiers | L, h.handler, MouseActionRotate);
    SetMouseBinding(h.modifiers | M, h.handler, MouseActionZoom);
    SetMouseBinding(h.modifiers | R, h.handler, MouseActionTranslate);
    SetMouseBinding(h.modifiers | L | M, h.handler, MouseActionRotateInScreen);
    SetMouseBinding(h.modifiers | R | M, h.handler, MouseActionTranslateInScreen);
    SetWheelBinding(KeyboardModifiers(h.modifiers), h.handler, MouseActionZoom);
  }
  // Takes Control|R from the frame translation that the loop has just set, so it has to stay after
  // the loop.
  SetMouseBinding(ControlModifier | R, MouseHandlerCamera, MouseActionZoom);
  SetMouseBinding(ShiftModifier | M, MouseHandlerCamera, MouseActionZoomOnRegion);

  SetMouseBinding(ShiftModifier | L, ClickActionSelect);
  SetMouseBinding(ShiftModifier | L, ClickActionAlignCamera, true);
  SetMouseBinding(M, ClickActionShowEntireScene, true);
  SetMouseBinding(R, ClickActionCenterScene, true);
  SetMouseBinding(ControlModifier | L, ClickActionAlignFrame, true);
  SetMouseBinding(ControlModifier | R, ClickActionCenterFrame, true);
  SetMouseBinding(L, ClickActionRevolveAroundPixel, true, OvMouseEvent::RightButton);
  SetMouseBinding(R, ClickActionRevolveAroundCenter, true, OvMouseEvent::LeftButton);
  SetMouseBinding(L, ClickActionZoomOnPixel, true, OvMouseEvent::MidButton);
  SetMouseBinding(R, ClickActionZoomToFit, true, OvMouseEvent::MidButton);
}

// Starts from empty tables, so custom shortcuts, descriptions and path keys are lost. Key values
// include the modifiers, as KeyPressEvent compares them with modifiers | key: Return alone toggles
// the animation, Alt with Return full screen.
void GLView::SetDefaultShortcuts() {
  const struct {
    KeyboardAction action;
    int key;  // 0: no default key
    const char* description;
  } table[] = {
      {KeyboardActionDrawAxis, 'A', "Toggles the display of the world axis"},
      {KeyboardActionDrawGrid, 'G', "Toggles the display of the XY grid"},
      {KeyboardActionDisplayFps, 'F', "Toggles the display of the FPS"},
      {KeyboardActionDisplayZBuffer, 'Z', "Toggles the display of the z-buffer"},
      {KeyboardActionEnableText, ShiftModifier | '?', "Toggles the display of the text"},
      {KeyboardActionExit, Key::Escape, "Exits program"},
      {KeyboardActionSaveScreenshot, 0x01000074, "Saves a screenshot"},
      {KeyboardActionCameraMode, 0, "Changes camera mode (revolve or fly)"},
      {KeyboardActionFullScreen, AltModifier | Key::Return, "Toggles full screen display"},
      {KeyboardActionStereo, 'S', "Toggles stereo display"},
      {KeyboardActionAnimation, Key::Return, "Starts/stops the animation"},
      {KeyboardActionHelp, 'H', "Opens this help window"},
      {KeyboardActionEditCamera, 0, "Toggles camera paths display"},
      {KeyboardActionMoveCameraLeft, 0, "Moves camera left"},
      {KeyboardActionMoveCameraRight, 0, "Moves camera right"},
      {KeyboardActionMoveCameraUp, 0, "Moves camera up"},
      {KeyboardActionMoveCameraDown, 0, "Moves camera down"},
      {KeyboardActionIncreaseFlySpeed, '+', "Increases fly speed"},
      {KeyboardActionDecreaseFlySpeed, '-', "Decreases fly speed"},
      {KeyboardActionRotateRight, Key::Right, nullptr},
      {KeyboardActionRotateLeft, Key::Left, nullptr},
      {KeyboardActionRotateUp, Key::Up, nullptr},
      {KeyboardActionRotateDown, Key::Down, nullptr},
  };
  keyboardBindings_.clear();
  keyDescriptions_.clear();
  for (const auto& row : table) {
    // An action without a default key still gets its description, and the arrow keys are bound
    // without one.
    if (row.key != 0) keyboardBindings_[row.action] = row.key;
    if (row.description) keyDescriptions_[row.action] = row.description;
  }
  pathKeys_.clear();
  // F1 to F12 stand for paths 1 to 12: i = 0 maps F1 to 1. The modifiers set below choose between
  // playing and adding a key frame.
  for (int i = 0; i < 12; ++i) pathKeys_[Key::F1 + i] = i + 1;
  addKeyFrameModifiers_ = AltModifier;
  playPathModifiers_ = NoModifier;
}

// ---- window messages -------------------------------------------------------------

int GLView::TranslateKey(unsigned vk) {
  switch (vk) {
    case VK_BACK:
    case win::kVkPause:
    case VK_MENU: return Key::Backspace;
    case VK_TAB: return Key::Tab;
    case win::kVkClear: return Key::Clear;
    case VK_RETURN: return Key::Return;
    case VK_SHIFT: return Key::Shift;
    case VK_CONTROL: return Key::Control;
    case win::kVkCapital: return Key::CapsLock;
    case VK_ESCAPE: return Key::Escape;
    case win::kVkPrior: return Key::PageUp;
    case win::kVkNext: return Key::PageDown;
    case VK_END: return Key::End;
    case VK_HOME: return Key::Home;
    case VK_LEFT: return Key::Left;
    case VK_UP: return Key::Up;
    case VK_RIGHT: return Key::Right;
    case VK_DOWN: return Key::Down;
    case win::kVkSnapshot: return Key::Print;
    case VK_INSERT: return Key::Insert;
    case VK_DELETE: return Key::Delete;
    case win::kVkHelp: return Key::Help;
    case win::kVkSeparator: return 76;
    case win::kVkMultiply: return 42;
    // 43 and 45 are the ASCII codes of '+' and '-', so the keypad reaches the fly speed shortcuts.
    case win::kVkAdd: return 43;
    case win::kVkSubtract: return 45;
    case win::kVkDivide: return 47;
    default: break;
  }
  // Virtual keys of letters equal their upper-case ASCII codes, so they match shortcuts written as
  // 'A' or 'G' directly.
  if (vk >= 'A' && vk <= 'Z') return int(vk);
  if (vk >= win::kVkNumpad0 && vk <= win::kVkNumpad0 + 9) return int('0' + (vk - win::kVkNumpad0));
  if (vk >= win::kVkF1 && vk < win::kVkF1 + 24) return Key::F1 + int(vk - win::kVkF1);
  return 32;
}

LRESULT GLView::OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The cast to short keeps the sign: 0xFFFB is -5, not 65531. Negative positions occur when the
  // mouse is captured and dragged past the left or top edge.
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  const UINT keys = UINT(wParam & 0xFFFF);
  const int modifiers = ((keys & MK_SHIFT) ? ShiftModifier : 0) | ((keys & MK_CONTROL) ? ControlModifier : 0);
  const int xButton = int(HIWORD(wParam));
  auto current = [this](auto&& call) {
    const bool has = IsContextInitialized();
    if (has) MakeCurrent();
    call();
    if (has) DoneCurrent();
  };
  OvMouseEvent e(x, y, 0, modifiers, -1, m_hWnd);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case win::kMButtonDown:
      e.button = message == WM_LBUTTONDOWN ? L : message == WM_RBUTTONDOWN ? R : M;
      MousePressEvent(&e);
      if (message != win::kMButtonDown) SetFocus();
      return Default();
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case win::kMButtonUp:
      e.button = message == WM_LBUTTONUP ? L : message == WM_RBUTTONUP ? R : M;
      current([&] { MouseReleaseEvent(&e); });
      return Default();
    case WM_LBUTTONDBLCLK:
    case win::kRButtonDblClk:
    case win::kMButtonDblClk:
      e.button = message == WM_LBUTTONDBLCLK ? L : message == win::kRButtonDblClk ? R : M;
      current([&] { MouseDoubleClickEvent(&e); });
      return Default();
    case win::kXButtonDown:
      e.button = OvMouseEvent::XButton;
      e.xButton = xButton;
      MousePressEvent(&e);
      return 1;
    case win::kXButtonUp:
      e.button = OvMouseEvent::XButton;
      e.xButton = xButton;
      current([&] { MouseReleaseEvent(&e); });
      return 1;
    case win::kXButtonDblClk:
      e.button = OvMouseEvent::XButton;
      e.xButton = xButton;
      MouseDoubleClickEvent(&e);
      return 1;
    case WM_MOUSEMOVE: {
      // A move carries no button of its own, so the held buttons are combined: left and middle
      // down give L | M.
      e.button = ((keys & MK_LBUTTON) ? L : 0) | ((keys & MK_RBUTTON) ? R : 0) | ((keys & win::kMkMButton) ? M : 0);
      MouseMoveEvent(&e);
      // TrackMouseEvent is used up by one leave message, so it is armed again at each move.
      TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
      TrackMouseEvent(&track);
      return Default();
    }
    default:
      return Default();
  }
}

LRESULT GLView::OnWheelMessage(WPARAM wParam, LPARAM lParam) {
  // Wheel messages give screen coordinates, unlike the other mouse messages, hence the conversion.
  CPoint p(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  ScreenToClient(&p);
  const UINT keys = UINT(wParam & 0xFFFF);
  const int modifiers = ((keys & MK_SHIFT) ? ShiftModifier : 0) | ((keys & MK_CONTROL) ? ControlModifier : 0);
  // The high word is the signed turn: 0xFF88 is -120, one notch backwards.
  OvWheelEvent e(p.x, p.y, M, modifiers, static_cast<short>(HIWORD(wParam)), m_hWnd);
  const bool has = IsContextInitialized();
  if (has) MakeCurrent();
  const bool used = WheelEvent(&e);
  if (has) DoneCurrent();
  return used ? 1 : 0;
}

void GLView::OnKeyDown(UINT key, UINT repeat, UINT) {
  // A key message does not carry these modifiers, so they are asked from the keyboard state, where
  // bit 0x8000 means down.
  const int modifiers = ((GetKeyState(VK_SHIFT) & 0x8000) ? ShiftModifier : 0) |
                        ((GetKeyState(VK_CONTROL) & 0x8000) ? ControlModifier : 0) |
                        ((GetKeyState(VK_MENU) & 0x8000) ? AltModifier : 0);
  OvKeyEvent e(modifiers, TranslateKey(key), repeat);
  KeyPressEvent(&e);
  Default();
}

}  // namespace OvPlot
