#include "worksheet/editing/VWSMoveableEditField.h"

#include "worksheet/editing/VWS_ControlAccess.h"
#include "worksheet/interface/WorksheetCommands.h"

BEGIN_MESSAGE_MAP(VWSMoveableEditField, CEdit)
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_COMMAND(ID_EDIT_PASTE, &VWSMoveableEditField::OnEditPaste)
END_MESSAGE_MAP()

VWSMoveableEditField::VWSMoveableEditField(VWS_ControlAccess* access, int controlId, const char* text)
    : m_access(access), m_controlId(controlId), m_initialText(text ? text : "") {}

VWSMoveableEditField::~VWSMoveableEditField() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL VWSMoveableEditField::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  style |= WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
  if (!CEdit::Create(style, rect, parent, id)) return FALSE;
  ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  SetWindowText(m_initialText);
  return 1;
}

BOOL VWSMoveableEditField::PreTranslateMessage(void* message) {
  // Delete goes straight to the field, before menu accelerators can take it
  // as the list's Clear command.
  MSG* msg = static_cast<MSG*>(message);
  if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE) {
    SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
    return TRUE;
  }
  return CEdit::PreTranslateMessage(message);
}

void VWSMoveableEditField::OnChar(UINT key, UINT, UINT) {
  if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) return;
  Default();
}

void VWSMoveableEditField::OnKeyDown(UINT key, UINT, UINT) {
  bool ask = key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE;
  if (!m_arrowKeysToEdit) {
    switch (key) {
      case 0x21: case 0x22: case VK_END: case VK_HOME: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        ask = true;
        break;
      default: break;
    }
  }
  if (ask && m_access != nullptr && m_access->CheckCursorKeys(key)) return;
  Default();
}

void VWSMoveableEditField::OnSetFocus(CWnd* previous) {
  Default();
  if (m_access) m_access->ControlGotFocus(m_controlId, previous);
}

void VWSMoveableEditField::OnKillFocus(CWnd* next) {
  m_arrowKeysToEdit = false;
  Default();
  if (m_access) m_access->CheckLostFocus(next);
}

UINT VWSMoveableEditField::OnGetDlgCode() { return m_access ? m_access->GetDlgCode() : 0; }

void VWSMoveableEditField::OnEditPaste() {
  if (m_access) m_access->ControlGotEditPaste();
}
