#pragma once
// The confirmation before template files are copied into the templates
// folder: one check-box row per file with its name and a comment; rows that
// cannot be imported are shown disabled and cannot be checked. The dialog
// edits the check marks of the caller's list; the caller copies.
#include <vector>

#include "app/core/controls/CheckListCtrl.h"
#include "platform/classlib/CString.h"
#include "winframework/dialogs/OvDialog.h"

struct TemplateImportItem {
  CString sourcePath;
  CString targetPath;
  bool import = true;
  bool disabled = false;
  CString comment;
};

// The check list of the rows: a disabled row is a locked row of the check
// list in state image 3 or 4 (unchecked or checked), which the user cannot
// change.
class TemplateCheckList : public CheckListCtrl {
public:
  static constexpr UINT kDisabledUnchecked = 3, kDisabledChecked = 4;
  bool IsRowDisabled(int row) const { return GetItemData(row) != 0; }
  void DisableRow(int row, bool checked);
};

class ImportTemplatesDlg : public OvDialog {
public:
  static constexpr UINT kTemplateId = 116;
  static constexpr UINT kListId = 1042;

  explicit ImportTemplatesDlg(std::vector<TemplateImportItem>& items, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  TemplateCheckList& GetList() { return m_list; }

private:
  std::vector<TemplateImportItem>& m_items;
  TemplateCheckList m_list;
};
