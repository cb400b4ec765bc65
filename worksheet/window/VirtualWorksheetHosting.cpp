// Placing a worksheet window: as the view a document template made, or in
// place of a dialog's static control.
#include "platform/window/BasicControls.h"
#include "worksheet/interface/WorksheetCommands.h"
#include "worksheet/window/VirtualWorksheet.h"

void VirtualWorksheet::CreateInterface(CWnd*, BaseWorksheetInterface* sheet) {
  if (sheet == nullptr) return;
  m_interface = sheet;
  m_selections.SetWorksheetInterface(sheet);
  if (GetSafeHwnd() != nullptr && !m_columnButtons) InitWorksheet();
  Reset();
}

bool VirtualWorksheet::CreateFromStatic(UINT controlId, BaseWorksheetInterface* sheet, CWnd* dialog) {
  if (dialog == nullptr || sheet == nullptr) return false;
  CWnd* control = dialog->GetDlgItem(static_cast<int>(controlId));
  if (control == nullptr) return false;
  CRect rect;
  control->GetWindowRect(&rect);
  dialog->ScreenToClient(&rect);
  control->DestroyWindow();
  auto* window = new VirtualWorksheet(dialog, sheet);
  window->m_interface = sheet;
  window->m_selections.SetWorksheetInterface(sheet);
  // The window deletes itself with its dialog.
  window->m_autoDelete = true;
  if (!window->CreateEx(WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY, nullptr, "",
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL, rect, dialog, controlId)) {
    delete window;
    return false;
  }
  // Arrow keys and characters go to the worksheet; the dialog keeps Tab
  // and Enter.
  sheet->SetDlgCode(129);
  return true;
}
