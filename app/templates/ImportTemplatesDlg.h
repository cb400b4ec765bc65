#pragma once
// The confirmation before template files are copied into the templates
// folder: one check-box row per file with its name and a comment; rows that
// cannot be imported are shown disabled and cannot be checked. The dialog
// edits the check marks of the caller's list; the caller copies.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CListCtrl.h"
#include "winframework/dialogs/OvDialog.h"

struct TemplateImportItem {
  CString sourcePath;
  CString targetPath;
  bool import = true;
  bool disabled = false;
  CString comment;
};

// A list with check boxes whose state images 3 and 4 (disabled, unchecked
// or checked) the user cannot change; rows with item data 1 are such rows.
class TemplateCheckList : public CListCtrl {
public:
  static constexpr UINT kDisabledUnchecked = 3, kDisabledChecked = 4;
  bool IsRowDisabled(int row) const { return GetItemData(row) == 1; }
  void DisableRow(int row, bool checked);

protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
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
