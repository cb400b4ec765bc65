#include "app/dialogs/GroupByComboBox.h"

#include <algorithm>
#include <set>

#include "app/project/OzmiraProject.h"
#include "app/templates/ModelSettings.h"
#include "utilities/strings/OvString.h"

BEGIN_MESSAGE_MAP(GroupByComboBox, CComboBox)
  ON_CONTROL_REFLECT(CBN_SELCHANGE, &GroupByComboBox::OnSelectionChanged)
END_MESSAGE_MAP()

int GroupByComboBox::CountGroups(const GroupingColumn& column, const GroupBySettings& setting) {
  std::set<CString> names;
  for (const auto& value : column.values) {
    const CString name = setting.GetGroupName(value.first);
    if (!name.IsEmpty()) names.insert(name);
  }
  return static_cast<int>(names.size());
}

void GroupByComboBox::Fill(const std::map<CString, GroupingColumn>& columns, const GroupBySettings& setting) {
  ResetContent();
  m_entries.clear();
  for (const auto& column : columns) {
    if (column.first == "Primary ID" || column.second.values.empty()) continue;
    Entry entry;
    entry.name = column.first;
    entry.groups = CountGroups(column.second, setting);
    entry.values = column.second.values;
    m_entries.push_back(entry);
  }
  std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
    return OvString::ovstrnumbercmp(a.name, b.name) < 0;
  });
  int chosen = -1, fewest = -1;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    const Entry& entry = m_entries[i];
    CString label;
    label.Format("%s\n(contains %d groups)", entry.name.GetString(), entry.groups);
    AddString(label);
    if (chosen < 0 && entry.name.CompareNoCase(setting.column) == 0) chosen = static_cast<int>(i);
    if (entry.groups > 1 && (fewest < 0 || entry.groups < m_entries[static_cast<std::size_t>(fewest)].groups))
      fewest = static_cast<int>(i);
  }
  if (chosen < 0) chosen = fewest;
  if (chosen < 0 && !m_entries.empty()) chosen = 0;
  SetCurSel(chosen);
}

CString GroupByComboBox::GetSelectedColumn() const {
  const int selected = GetCurSel();
  if (selected < 0 || selected >= static_cast<int>(m_entries.size())) return CString();
  return m_entries[static_cast<std::size_t>(selected)].name;
}

int GroupByComboBox::GetSelectedGroupCount() const {
  const int selected = GetCurSel();
  if (selected < 0 || selected >= static_cast<int>(m_entries.size())) return -1;
  return m_entries[static_cast<std::size_t>(selected)].groups;
}

CString GroupByComboBox::GetEntryTip(int index) const {
  if (index < 0 || index >= static_cast<int>(m_entries.size())) return CString();
  const Entry& entry = m_entries[static_cast<std::size_t>(index)];
  CString tip;
  int lines = 0;
  for (const auto& value : entry.values) {
    if (lines == 20) {
      tip += "\n...";
      break;
    }
    CString line;
    line.Format("'%s' contains %i %s", value.first.IsEmpty() ? "<empty>" : value.first.GetString(), value.second,
                value.second == 1 ? "item" : "items");
    if (lines > 0) tip += "\n";
    tip += line;
    ++lines;
  }
  return tip;
}

void GroupByComboBox::OnSelectionChanged() {
  if (CWnd* parent = GetParent()) parent->SendMessage(kGroupColumnChosen, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}
