#pragma once
// What the user asks of the program anywhere: a mouse button or key pressed
// in any window, or a command (a menu's, the ribbon's, an accelerator's, or
// one posted for a click). Work that goes on by itself until the user does
// something (a plot spinning after a flick) listens, and ends before the
// press or command is handled, so that this runs at once on a still window.

#include <functional>

namespace ui {

// Hears every user action while it lives; on the UI thread only.
class UserActionListener {
public:
  explicit UserActionListener(std::function<void()> onAction);
  ~UserActionListener();
  UserActionListener(const UserActionListener&) = delete;
  UserActionListener& operator=(const UserActionListener&) = delete;

private:
  friend void NoteUserAction();
  std::function<void()> m_onAction;
};

// Tells the listeners that the user acted (each once, those made or gone
// while they hear it included or left out as they are at the call).
void NoteUserAction();

// Whether message is one of the user's: a button pressed (WM_*BUTTONDOWN,
// WM_*BUTTONDBLCLK) or a key pressed (WM_KEYDOWN, WM_SYSKEYDOWN).
bool IsUserPress(unsigned message);

}  // namespace ui
