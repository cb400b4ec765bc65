#include "guicomponents/SubclassWnd.h"

#include <map>

#include "guicomponents/GuiWinDefs.h"
#include "platform/window/CWnd.h"
#include "platform/window/Monitor.h"

namespace {
// The head hook of each hooked window.
std::map<HWND, CSubclassWnd*>& HookMap() {
  static std::map<HWND, CSubclassWnd*> map;
  return map;
}
struct CurrentMessage {
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};
CurrentMessage& Current() {
  static CurrentMessage current;
  return current;
}
}  // namespace

LRESULT OvSubclassHookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const CurrentMessage saved = Current();
  Current() = CurrentMessage{window, message, wParam, lParam};
  LRESULT result = 0;
  auto it = HookMap().find(window);
  if (it == HookMap().end()) {
    result = ClassWindowProc(window, message, wParam, lParam);
  } else if (message == guiwin::kWmNcDestroy) {
    // Every hook leaves before the window's own last message runs.
    const WNDPROC proc = it->second->m_oldProc;
    while (true) {
      auto head = HookMap().find(window);
      if (head == HookMap().end()) break;
      head->second->HookWindow(static_cast<HWND>(nullptr));
    }
    result = CallWindowProc(proc, window, message, wParam, lParam);
  } else {
    result = it->second->WindowProc(message, wParam, lParam);
    // The window layer ends a window after WM_DESTROY without a
    // WM_NCDESTROY: the hooks leave here, once every hook has seen it.
    if (message == WM_DESTROY) {
      while (true) {
        auto head = HookMap().find(window);
        if (head == HookMap().end()) break;
        head->second->HookWindow(static_cast<HWND>(nullptr));
      }
    }
  }
  Current() = saved;
  return result;
}

CSubclassWnd::CSubclassWnd() = default;

CSubclassWnd::~CSubclassWnd() {
  if (m_hWnd != nullptr) HookWindow(static_cast<HWND>(nullptr));
}

int CSubclassWnd::HookWindow(CWnd* window) {
  return HookWindow(window != nullptr ? window->GetSafeHwnd() : static_cast<HWND>(nullptr));
}

int CSubclassWnd::HookWindow(HWND window) {
  if (window != nullptr) {
    if (m_hWnd != nullptr) Unhook();
    auto it = HookMap().find(window);
    m_next = it != HookMap().end() ? it->second : nullptr;
    HookMap()[window] = this;
    if (m_next != nullptr) {
      m_oldProc = m_next->m_oldProc;
    } else {
      m_oldProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OvSubclassHookProc)));
    }
  } else if (m_hWnd != nullptr) {
    Unhook();
    m_oldProc = nullptr;
  }
  m_hWnd = window;
  return 1;
}

void CSubclassWnd::Unhook() {
  auto it = HookMap().find(m_hWnd);
  if (it == HookMap().end()) return;
  if (it->second == this) {
    if (m_next != nullptr) {
      it->second = m_next;
    } else {
      HookMap().erase(it);
      SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_oldProc));
    }
  } else {
    for (CSubclassWnd* hook = it->second; hook != nullptr; hook = hook->m_next) {
      if (hook->m_next == this) {
        hook->m_next = m_next;
        break;
      }
    }
  }
  m_next = nullptr;
}

LRESULT CSubclassWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_next != nullptr) return m_next->WindowProc(message, wParam, lParam);
  if (m_oldProc != nullptr) return CallWindowProc(m_oldProc, m_hWnd, message, wParam, lParam);
  return ClassWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CSubclassWnd::Default() {
  const CurrentMessage& current = Current();
  return CSubclassWnd::WindowProc(current.message, current.wParam, current.lParam);
}
