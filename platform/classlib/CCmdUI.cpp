/*
 * Records the state an update handler chooses and, when m_pMenu is set and m_pSubMenu is not,
 * passes it on to the menu item at m_nIndex.
 */
#include "platform/classlib/CCmdUI.h"

#include "platform/classlib/CMenu.h"

CCmdUI::CCmdUI() = default;

CCmdUI::~CCmdUI() = default;

void CCmdUI::Enable(BOOL on) {
  m_enabled = on ? 1 : 0;
  m_bEnableChanged = TRUE;
  if (m_pMenu != nullptr && m_pSubMenu == nullptr)
    m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
}

void CCmdUI::SetCheck(int check) {
  m_checked = check;
  if (m_pMenu != nullptr && m_pSubMenu == nullptr)
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetRadio(BOOL on) { SetCheck(on ? 1 : 0); }

void CCmdUI::SetText(LPCTSTR text) {
  m_text = text;
  if (m_pMenu != nullptr && m_pSubMenu == nullptr) {
    const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
    // The current flags are handed back because ModifyMenu replaces the whole item, check and grey
    // state included. MF_POPUP is cleared, or m_nID would be taken as a CMenu pointer.
    if (state != static_cast<UINT>(-1))
      m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | (state & ~MF_POPUP), m_nID, text);
  }
}
