#pragma once
// The combo box of grouping columns that the group dialogs choose from: one
// entry per column that has values (the primary identifier excepted), each
// labelled with the number of groups its values give under the group-by
// setting, so that a substring or named groups show their effect at once.
// Picking an entry sends kGroupColumnChosen to the parent.
#include <map>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/BasicControls.h"

struct GroupBySettings;
struct GroupingColumn;

class GroupByComboBox : public CComboBox {
public:
  // Sent to the parent when the user picks an entry; wParam the control id.
  static constexpr UINT kGroupColumnChosen = 2024;

  // Lists the columns of two or more values in natural order, each with the
  // number of groups its values give, and selects the setting's column
  // (case ignored), else the first entry with the fewest groups above one,
  // else the first entry.
  void Fill(const std::map<CString, GroupingColumn>& columns, const GroupBySettings& setting);
  // Empty when nothing is selected.
  CString GetSelectedColumn() const;
  // -1 when nothing is selected.
  int GetSelectedGroupCount() const;
  // The tip of entry index: one line "'%s' contains %i %s" per group (the
  // observations of its values added up), at most 20 and "...".
  CString GetEntryTip(int index) const;

  // The number of distinct non-empty group names the values give.
  static int CountGroups(const GroupingColumn& column, const GroupBySettings& setting);

protected:
  void OnSelectionChanged();
  DECLARE_MESSAGE_MAP()

private:
  struct Entry {
    CString name;
    int groups = 0;
    CString details;  // one line per group
  };
  std::vector<Entry> m_entries;
};
