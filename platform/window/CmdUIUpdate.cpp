#include "platform/window/CmdUIUpdate.h"

#include "platform/window/CWnd.h"

namespace ui {

ControlCmdUI::ControlCmdUI(CWnd& control) : m_pOther(&control) { m_nID = static_cast<UINT>(control.GetDlgCtrlID()); }

void ControlCmdUI::Enable(BOOL on) {
  CCmdUI::Enable(on);
  // A control that loses its enabled state while it has the focus hands the
  // focus to its parent, so keyboard input never goes to a disabled control.
  if (!on && CWnd::GetFocus() == m_pOther && m_pOther->GetParent() != nullptr) m_pOther->GetParent()->SetFocus();
  m_pOther->EnableWindow(on);
}

void ControlCmdUI::SetCheck(int check) {
  CCmdUI::SetCheck(check);
  m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check), 0);
}

void ControlCmdUI::SetRadio(BOOL on) { SetCheck(on ? 1 : 0); }

void ControlCmdUI::SetText(LPCTSTR text) {
  CCmdUI::SetText(text);
  m_pOther->SetWindowText(text);
}

}  // namespace ui
