#pragma once
// The dialog that makes the batch level of a batch project: which phase
// models the rows come from (every one checked at first), what each
// batch's row holds beside its duration and end point (the scores of
// every component, the raw data or a summary of every variable), whether
// the variables no phase model uses join it, and the new project's file
// (Browse… asks with the desktop's save dialog, which confirms a file
// that exists). OK is "Create" and stays grey while no phase model is
// checked or the file name is empty.
#include <vector>

#include "app/project/BatchLevelProjects.h"
#include "platform/classlib/CString.h"
#include "platform/window/CDialog.h"
#include "platform/window/CListCtrl.h"

class BatchLevelDialog : public CDialog {
public:
  static constexpr UINT kTemplateId = 171;
  static constexpr UINT kModelsId = 1101, kScoresId = 1102, kRawDataId = 1103, kSummaryId = 1104,
                        kExcludedId = 1105, kPathId = 1106, kBrowseId = 1107;

  // request: the defaults shown; names: one text per model of request
  // ("M1:P1"), in its order.
  BatchLevelDialog(const BatchLevelRequest& request, std::vector<CString> names, CWnd* parent = nullptr);

  // What the user chose, after DoModal gave IDOK.
  const BatchLevelRequest& GetRequest() const { return m_request; }

  BOOL OnInitDialog() override;
  void OnOK() override;

protected:
  void DoDataExchange(CDataExchange* dx) override;

private:
  void OnBrowse();
  void OnUpdateCreate(CCmdUI* ui);
  std::vector<int> CheckedModels();

  CListCtrl m_models;
  BatchLevelRequest m_request;
  std::vector<int> m_offered;
  std::vector<CString> m_names;
  DECLARE_MESSAGE_MAP()
};
