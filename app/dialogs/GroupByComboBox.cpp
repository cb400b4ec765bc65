#include "app/dialogs/GroupByComboBox.h"

#include <algorithm>
#include <set>

#include "app/project/OzmiraProject.h"
#include "app/taskpane/galleries/GroupByGallery.h"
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
  // The columns in natural order; the gallery's entries leave out the
  // primary identifier and columns of one value, group the values by the
  // setting's group names and choose the entry to show.
  std::vector<const std::pair<const CString, GroupingColumn>*> ordered;
  for (const auto& column : columns) ordered.push_back(&column);
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) {
    return OvString::ovstrnumbercmp(a->first, b->first) < 0;
  });
  GroupByGallery::Columns offered;
  for (const auto* column : ordered) offered.emplace_back(column->first, column->second.values);
  GroupByGallery gallery;
  gallery.Fill(offered, setting);
  for (const GroupByGalleryEntry& entry : gallery.GetEntries()) {
    m_entries.push_back(Entry{entry.Name, entry.Groups, entry.Details});
    AddString(entry.GetCaption());
  }
  if (!m_entries.empty()) SetCurSel(gallery.GetSelectedEntry());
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
  return m_entries[static_cast<std::size_t>(index)].details;
}

void GroupByComboBox::OnSelectionChanged() {
  if (CWnd* parent = GetParent()) parent->SendMessage(kGroupColumnChosen, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}
