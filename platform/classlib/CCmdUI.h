#pragma once
// A model of the class library's command-update object: the command being
// updated, the menu item it stands for (when it comes from a menu) and the
// state the update handler chose. No window is behind it: handlers written
// against it run headless, and the state they set is read back.
#include "platform/classlib/CString.h"
#include "platform/classlib/WinTypes.h"

class CMenu;

class CCmdUI {
public:
  CCmdUI();
  virtual ~CCmdUI();

  // Set the state of the command and, when it comes from a menu item, of
  // that item (position m_nIndex of m_pMenu).
  virtual void Enable(BOOL on = TRUE);
  virtual void SetCheck(int check = 1);
  virtual void SetRadio(BOOL on = TRUE);
  virtual void SetText(LPCTSTR text);

  // What the last calls chose: -1 while nothing was set.
  int GetEnabledState() const { return m_enabled; }
  int GetCheckState() const { return m_checked; }
  const CString& GetText() const { return m_text; }

  UINT m_nID = 0;
  UINT m_nIndex = 0;
  UINT m_nIndexMax = 0;
  CMenu* m_pMenu = nullptr;
  // The popup when the updated item opens one.
  CMenu* m_pSubMenu = nullptr;
  // The item's parent menu when it is a popup's first item.
  CMenu* m_pParentMenu = nullptr;
  // BOOL m_bEnableChanged, as handlers leave it.
  BOOL m_bEnableChanged = FALSE;

private:
  int m_enabled = -1;
  int m_checked = -1;
  CString m_text;
};
