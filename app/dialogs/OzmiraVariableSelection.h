#pragma once
// The "Specify Groups" dialog: the column whose values divide the
// observations into groups, optionally a substring of the values (start
// and length, also chosen by selecting in the sample value), and the way to
// the named groups of the advanced dialog. It edits the caller's group-by
// setting: OK writes the result into it, Cancel leaves it alone.
#include <map>
#include <utility>
#include <vector>

#include "app/dialogs/GroupByComboBox.h"
#include "app/templates/ModelSettings.h"
#include "platform/toolkit/ResizeDialog.h"
#include "winframework/controls/OvEdit.h"

struct GroupingColumn;

// True when the columns hold one that groups can come from: a qualitative
// column (kinds 4, 64, 512, 1024) or an identifier column other than the
// primary one.
bool HasGroupingColumn(const std::map<CString, GroupingColumn>& columns);

class OzmiraVariableSelection : public CXTPResizeDialog {
public:
  static constexpr UINT kTemplateId = 118;
  static constexpr UINT kGroupById = 1087;
  static constexpr UINT kSubstringGroupId = 1051;
  static constexpr UINT kStartId = 1050;
  static constexpr UINT kLengthId = 1048;
  static constexpr UINT kSampleId = 1049;
  static constexpr UINT kAdvancedId = 1047;

  // Each identifier value (or substring) with its number of observations.
  typedef std::vector<std::pair<CString, int>> IdentifierTable;

  OzmiraVariableSelection(GroupBySettings* target, const std::map<CString, GroupingColumn>& columns,
                          CWnd* parent = nullptr);

  INT_PTR DoModal() override;
  CString GetSelectedColumn() const;
  int GetStart() const { return m_start; }
  int GetLength() const { return m_length; }
  GroupBySettings* GetTarget() const { return m_target; }
  const GroupBySettings& GetWorking() const { return m_working; }
  // The values of the chosen column cut to the substring, equal keys with
  // their counts added, in natural order.
  IdentifierTable BuildIdentifierTable() const;

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  // Runs the advanced dialog on the table; IDOK when it wrote the target.
  virtual INT_PTR RunAdvanced(const IdentifierTable& identifiers);

  void OnAdvanced();
  void OnSubstringEdited();
  LRESULT OnSampleSelection(WPARAM, LPARAM);
  LRESULT OnColumnChosen(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

private:
  void SetSampleText();
  void SelectSubstring();
  void UpdateButtons();
  void RebuildWorking();
  void Exchange(BOOL save);

  GroupBySettings* m_target;
  GroupBySettings m_working;
  GroupByComboBox m_groupByBox;
  CString m_sampleText;
  OvEdit m_sampleEdit;
  int m_start;
  int m_length;
  const std::map<CString, GroupingColumn>& m_columns;
  bool m_exchanging = false;
};
