#include "worksheet/editing/VWSComboBox.h"

#include <algorithm>

#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "worksheet/editing/VWS_ControlAccess.h"
#include "worksheet/interface/WorksheetCommands.h"

BEGIN_MESSAGE_MAP(VWSComboBox, CComboBox)
  ON_WM_KEYDOWN()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_COMMAND(ID_EDIT_PASTE, &VWSComboBox::OnEditPaste)
  ON_COMMAND(ID_EDIT_CUT, &VWSComboBox::OnEditCut)
  ON_COMMAND(ID_EDIT_COPY, &VWSComboBox::OnEditCopy)
  ON_CONTROL_REFLECT_EX(CBN_DROPDOWN, &VWSComboBox::OnCbnDropdown)
END_MESSAGE_MAP()

VWSComboBox::VWSComboBox(VWS_ControlAccess* access, CWnd*, int controlId) : m_access(access), m_controlId(controlId) {}

void VWSComboBox::OnKeyDown(UINT key, UINT, UINT) {
  const bool offered = !GetDroppedState() || key == VK_TAB || key == VK_RETURN;
  if (offered && m_access != nullptr) {
    switch (key) {
      case VK_TAB: case VK_RETURN: case 0x21: case 0x22: case VK_END: case VK_HOME:
      case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        if (m_access->CheckCursorKeys(key)) return;
        break;
      default: break;
    }
  }
  Default();
}

void VWSComboBox::OnSetFocus(CWnd* previous) {
  Default();
  if (m_access) m_access->ControlGotFocus(m_controlId, previous);
}

void VWSComboBox::OnKillFocus(CWnd* next) {
  Default();
  if (m_access) m_access->CheckLostFocus(next);
}

UINT VWSComboBox::OnGetDlgCode() { return m_access ? m_access->GetDlgCode() : 0; }
void VWSComboBox::OnEditPaste() {
  if (m_access) m_access->ControlGotEditPaste();
}
void VWSComboBox::OnEditCut() {
  if (m_access) m_access->ControlGotEditCut();
}
void VWSComboBox::OnEditCopy() {
  if (m_access) m_access->ControlGotEditCopy();
}

BOOL VWSComboBox::OnCbnDropdown() {
  CClientDC dc(this);
  CFont* font = GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  int widest = 0;
  for (int i = 0; i < GetCount(); ++i) {
    CString text;
    GetLBText(i, text);
    widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
  }
  widest += GetSystemMetrics(SM_CXVSCROLL) + static_cast<int>(dc.GetTextExtent(CString("0")).cx);
  if (old) dc.SelectObject(old);
  m_droppedWidth = widest;
  return FALSE;  // the parent hears of it too
}
