#pragma once
// The "Select Reference Spectrum" dialog: the observations of the
// project's first dataset, each with a check box; the checked ones are the
// spectra averaged into a plot's reference spectrum. It is given the
// current list of 1-based observation positions (empty: all) and, after
// OK, returns the positions of the checked rows in the dataset's order.
#include <vector>

#include "platform/toolkit/ReportControl.h"
#include "winframework/dialogs/OvDialog.h"

// A text cell that sorts by its sort priority when either cell has one,
// else by its caption with runs of digits compared by value and letters
// without regard to case.
class OvXtpReportRecordItemNumberOrText : public CXTPReportRecordItemText {
public:
  explicit OvXtpReportRecordItemNumberOrText(LPCTSTR value = nullptr) : CXTPReportRecordItemText(value) {}
  int Compare(CXTPReportColumn* column, CXTPReportRecordItem* other) override;
  int m_sortPriority = -1;  // -1: none
};

class ReferenceSpectraDlg : public OvDialog {
public:
  static constexpr UINT kTemplateId = 119;
  static constexpr UINT kListId = 1064;
  enum : UINT { kSelectAll = 1025, kUnselectAll = 1026, kComplement = 1027, kSelectMarked = 1028,
                kUnselectMarked = 1029 };

  explicit ReferenceSpectraDlg(const std::vector<int>& current, CWnd* parent = nullptr);

  std::vector<int> GetReferenceIndexes() const { return ReferenceIndexes; }
  CXTPReportControl& GetReport() { return m_report; }
  // The context menu's commands, in order (0: separator).
  std::vector<UINT> ContextMenuCommands() const;

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnContextMenu(CWnd* window, CPoint point);
  void OnSelectAll();
  void OnUnselectAll();
  void OnComplement();
  void OnSelectMarked();
  void OnUnselectMarked();
  DECLARE_MESSAGE_MAP()

private:
  // Each row with the check box of its own record: sorting reorders rows,
  // and what a command does to a row goes to that row's observation.
  template <typename Change>
  void ForEachRow(Change change);

  CXTPReportControl m_report;
  std::vector<int> ReferenceIndexes;
};
