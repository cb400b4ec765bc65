#pragma once
// The input records the OpenGL view builds from window messages, and the
// modifier, button and key codes that events and bindings share.

#include "platform/window/WinDefs.h"

namespace OvPlot {

enum KeyboardModifiers {
  NoModifier = 0,
  ShiftModifier = 0x02000000,
  ControlModifier = 0x04000000,
  AltModifier = 0x08000000
};

// The modifier part of a mouse state or key code.
constexpr int kModifierMask = static_cast<int>(0xFE000000u);
// The button part of a mouse state.
constexpr int kButtonMask = 0xFFFF;

// Key codes: printable keys are their (upper-case) character code, special
// keys 0x01000000 + n.
namespace Key {
constexpr int Escape = 0x01000000;
constexpr int Tab = 0x01000001;
constexpr int Backspace = 0x01000003;
constexpr int Return = 0x01000004;
constexpr int Insert = 0x01000006;
constexpr int Delete = 0x01000007;
constexpr int Print = 0x01000009;
constexpr int Clear = 0x0100000B;
constexpr int Home = 0x01000010;
constexpr int End = 0x01000011;
constexpr int Left = 0x01000012;
constexpr int Up = 0x01000013;
constexpr int Right = 0x01000014;
constexpr int Down = 0x01000015;
constexpr int PageUp = 0x01000016;
constexpr int PageDown = 0x01000017;
constexpr int Shift = 0x01000020;
constexpr int Control = 0x01000021;
constexpr int CapsLock = 0x01000024;
constexpr int F1 = 0x01000030;  // F1 .. F24 are F1 + 0 .. F1 + 23
constexpr int Help = 0x01000058;
}  // namespace Key

struct OvMouseEvent {
  enum MouseButton { NoButton = 0, LeftButton = 1, RightButton = 2, MidButton = 4, XButton = 8 };

  OvMouseEvent() = default;
  OvMouseEvent(int px, int py, int b, int m, int xb = -1, HWND w = nullptr)
      : x(px), y(py), button(b), modifiers(m), xButton(xb), window(w) {}

  int x = 0;
  int y = 0;
  // Press, release, double click: the one button concerned; move: the buttons held.
  int button = NoButton;
  int modifiers = NoModifier;
  // Which extra button (1 or 2) for extra-button messages, else -1.
  int xButton = -1;
  HWND window = nullptr;
};

struct OvWheelEvent : OvMouseEvent {
  OvWheelEvent() = default;
  OvWheelEvent(int px, int py, int b, int m, int d, HWND w = nullptr) : OvMouseEvent(px, py, b, m, -1, w), delta(d) {}
  // 120 per notch, positive away from the user.
  int delta = 0;
};

struct OvKeyEvent {
  OvKeyEvent() = default;
  OvKeyEvent(int m, int k, unsigned r = 1) : modifiers(m), key(k), repeatCount(r) {}
  int modifiers = NoModifier;
  int key = 0;
  unsigned repeatCount = 1;
};

}  // namespace OvPlot
