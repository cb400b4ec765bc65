/*
 * Puts a worksheet window where a dialog's static control stands, then hides the control and hands
 * later size changes on to the window. The interface must be set before subclassing, because
 * PreSubclassWindow makes the window and does nothing without an interface.
 */
#include "worksheet/hosting/VWSControl.h"

#include "worksheet/interface/BaseWorksheetInterface.h"
#include "worksheet/interface/WorksheetCommands.h"
#include "worksheet/window/VirtualWorksheet.h"

BEGIN_MESSAGE_MAP(VWSControl, CStatic)
  ON_WM_SIZE()
END_MESSAGE_MAP()

VWSControl::~VWSControl() = default;

void VWSControl::SetInterface(BaseWorksheetInterface* sheet) {
  m_interface = sheet;
  // Arrow keys and characters only: the dialog keeps Tab and Enter.
  if (sheet) sheet->SetDlgCode(0x81);
}

VirtualWorksheet* VWSControl::GetWorksheetWindow() const {
  return m_interface ? dynamic_cast<VirtualWorksheet*>(m_interface->GetWindowLink()) : nullptr;
}

void VWSControl::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  CWnd* parent = GetParent();
  if (m_interface == nullptr || parent == nullptr) return;
  CRect rect;
  GetWindowRect(&rect);
  // GetWindowRect gives screen coordinates, but MoveWindow places a child window in its parent's
  // client coordinates.
  parent->ScreenToClient(&rect);
  VirtualWorksheet* worksheet = dynamic_cast<VirtualWorksheet*>(m_interface->ShowSpreadsheet(parent));
  if (worksheet == nullptr) return;
  worksheet->ModifyStyleEx(0, WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY);
  worksheet->ModifyStyle(0, WS_BORDER | WS_TABSTOP);
  worksheet->MoveWindow(rect.left + 1, rect.top + 1, rect.Width() - 1, rect.Height() - 1);
  worksheet->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ShowWindow(SW_HIDE);
}

void VWSControl::OnSize(UINT, int cx, int cy) {
  Default();
  // A size message can come before the worksheet window exists; the lookup then gives null and the
  // size is ignored.
  if (VirtualWorksheet* worksheet = GetWorksheetWindow())
    worksheet->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
}
