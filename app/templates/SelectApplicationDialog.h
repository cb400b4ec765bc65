#pragma once
// The question a new project starts with: which installed application
// (package of templates) it is for, or the generic templates. The choice
// can be made the default, so that later new projects skip the question.
#include "platform/classlib/CString.h"
#include "app/core/controls/OvXtpMarkupListCtrl.h"
#include "platform/window/BasicControls.h"
#include "winframework/dialogs/OvDialog.h"

class SelectApplicationDialog : public OvDialog {
public:
  static constexpr UINT kTemplateId = 1124;
  static constexpr UINT kListId = 1099, kDefaultCheckId = 1094;

  explicit SelectApplicationDialog(CWnd* parent = nullptr);

  // IDOK with the chosen package's id (0 for the generic choice) in
  // GetSelectedId, or IDCANCEL. Asks only when it must.
  INT_PTR DoModal() override;
  int GetSelectedId() const { return m_selectedId; }
  bool MustAsk() const { return m_mustAsk; }

  BOOL OnInitDialog() override;
  void OnOK() override;

  // One row of the list: the package's picture, name and description, the
  // texts escaped (package names come from other people's files).
  static CString ItemMarkup(const char* imageSource, const char* title, const char* description);

  OvXtpMarkupListCtrl& GetList() { return m_list; }

private:
  void UpdateMustAsk();
  bool m_hasDefault = false;
  int m_selectedId = 0;
  bool m_mustAsk = true;
  // The rows are markup pages: picture, name and description.
  OvXtpMarkupListCtrl m_list;
  DECLARE_MESSAGE_MAP()
};
