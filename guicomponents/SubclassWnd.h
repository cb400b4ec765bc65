#pragma once
// Chained hooks of one window's procedure: each hook sees every message
// before the window does and passes it on down the chain, the hook
// installed last first. Works on windows without an object of this library.
#include "platform/window/WinDefs.h"

class CWnd;

class CSubclassWnd {
public:
  CSubclassWnd();
  virtual ~CSubclassWnd();
  CSubclassWnd(const CSubclassWnd&) = delete;
  CSubclassWnd& operator=(const CSubclassWnd&) = delete;

  virtual int HookWindow(CWnd* window);
  virtual int HookWindow(HWND window);
  virtual int IsHooked() const { return m_hWnd != nullptr; }
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Passes on the message being handled.
  virtual LRESULT Default();
  HWND GetHookedWindow() const { return m_hWnd; }

private:
  friend LRESULT OvSubclassHookProc(HWND, UINT, WPARAM, LPARAM);
  void Unhook();
  HWND m_hWnd = nullptr;
  WNDPROC m_oldProc = nullptr;
  CSubclassWnd* m_next = nullptr;
};
