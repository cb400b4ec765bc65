/*
 * Keeps one list of live listeners and calls them when the user acts. A listener enters itself at
 * construction and leaves at destruction, so a callback may change the list while NoteUserAction
 * is still walking. Nothing locks the list.
 */
#include "platform/window/UserActions.h"

#include "platform/window/InputDelivery.h"
#include "platform/window/WinDefs.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ui {

namespace {

// Built on first use, so a listener constructed during static initialisation still finds a list.
std::vector<UserActionListener*>& Listeners() {
  static std::vector<UserActionListener*> listeners;
  return listeners;
}

}  // namespace

UserActionListener::UserActionListener(std::function<void()> onAction) : m_onAction(std::move(onAction)) {
  Listeners().push_back(this);
}

UserActionListener::~UserActionListener() {
  auto& all = Listeners();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void NoteUserAction() {
  // A listener may end another (a spinning view closed by what it does):
  // each one is looked up again before it hears.
  const std::vector<UserActionListener*> now = Listeners();
  // The walk uses a copy because a callback's push_back or erase would invalidate iterators of the
  // live list.
  for (UserActionListener* listener : now) {
    const auto& all = Listeners();
    if (std::find(all.begin(), all.end(), listener) == all.end()) continue;
    if (listener->m_onAction) listener->m_onAction();
  }
}

bool IsUserPress(unsigned message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return true;
    default:
      return false;
  }
}

}  // namespace ui
