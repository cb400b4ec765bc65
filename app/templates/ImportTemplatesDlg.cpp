/*
 * Shows the import candidates as check-box rows and writes the user's choice back to the caller's
 * vector. Row and vector position are the same number throughout, so neither may be sorted or
 * changed while the dialog is open.
 */
#include "app/templates/ImportTemplatesDlg.h"

#include <algorithm>

#include "platform/window/DialogTemplate.h"
#include "platform/window/ResizableLayout.h"
#include "platform/window/SystemServices.h"
#include "utilities/files/OvPath.h"

namespace {

void RegisterImportTemplatesTemplate() {
  // Runs both at load and from the constructor, so a second call must do nothing.
  if (ui::DialogTemplates::Find(ImportTemplatesDlg::kTemplateId) != nullptr) return;
  using ui::WidgetKind;
  ui::DialogTemplate t;
  t.id = ImportTemplatesDlg::kTemplateId;
  t.caption = "Import Templates";
  t.rect = CRect(0, 0, 320, 180);
  const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  t.controls = {
      {WidgetKind::ListCtrl, ImportTemplatesDlg::kListId, "", CRect(7, 7, 313, 152),
       WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS},
      {WidgetKind::Button, IDOK, "Import", CRect(206, 159, 256, 173), button | BS_DEFPUSHBUTTON},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(263, 159, 313, 173), button},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterImportTemplatesTemplate);

}  // namespace

// The non-zero item data is what IsRowDisabled tests; the state image only changes the look.
void TemplateCheckList::DisableRow(int row, bool checked) {
  SetItemData(row, 1);
  SetItemState(row, INDEXTOSTATEIMAGEMASK(checked ? kDisabledChecked : kDisabledUnchecked), LVIS_STATEIMAGEMASK);
}

// The comma expression registers the template before the base class receives its id. items is held
// by reference and must outlive the dialog.
ImportTemplatesDlg::ImportTemplatesDlg(std::vector<TemplateImportItem>& items, CWnd* parent)
    : OvDialog((RegisterImportTemplatesTemplate(), kTemplateId), parent, 0), m_items(items) {}

void ImportTemplatesDlg::DoDataExchange(CDataExchange* dx) {
  OvDialog::DoDataExchange(dx);
  DDX_Control(dx, static_cast<int>(kListId), m_list);
  if (!dx->m_bSaveAndValidate) return;
  for (int i = 0; i < static_cast<int>(m_items.size()) && i < m_list.GetItemCount(); ++i)
    m_items[i].import = !m_list.IsRowDisabled(i) && m_list.GetCheck(i);
}

BOOL ImportTemplatesDlg::OnInitDialog() {
  // Comes first because it runs the data exchange that attaches m_list, which the calls below
  // need.
  OvDialog::OnInitDialog();
  AddAnchor(IDOK, BOTTOM_RIGHT);
  AddAnchor(IDCANCEL, BOTTOM_RIGHT);
  AddAnchor(kListId, TOP_LEFT, BOTTOM_RIGHT);
  // Check boxes must be on before SetCheck is used on the rows.
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  CRect client;
  m_list.GetClientRect(&client);
  m_list.InsertColumn(0, " ", LVCFMT_LEFT, 40);
  m_list.InsertColumn(1, "File", LVCFMT_LEFT, 120);
  // Takes the width left by the other columns (40 + 120), a scroll bar and 4 spare pixels, but
  // never less than 0.
  m_list.InsertColumn(2, "Comment", LVCFMT_LEFT,
                      std::max(0, client.Width() - GetSystemMetrics(SM_CXVSCROLL) - 164));
  for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
    const TemplateImportItem& item = m_items[i];
    const int row = m_list.InsertItem(i, "");
    if (row < 0) continue;
    if (item.disabled)
      m_list.DisableRow(row, false);
    else
      m_list.SetCheck(row, item.import ? TRUE : FALSE);
    m_list.SetItemText(row, 1, OvGetFileName(item.sourcePath));
    m_list.SetItemText(row, 2, item.comment);
  }
  return TRUE;
}
