/*
 * Keeps the set of checked indexes in the list and a cached text in the control. A click goes from
 * ToggleEntry to the list's ClickItem, which changes the set and reports to the control through
 * NoteChange; that drops the text and marks a change. When the list closes, OnSetPopup executes
 * the control only if the mark is set.
 */
#include "app/core/controls/OvControlCheckComboBox.h"

namespace {
// One separator shared by all controls of this kind.
CString& ListSeparator() {
  static CString separator = ";";
  return separator;
}
}  // namespace

IMPLEMENT_DYNCREATE(OvControlCheckComboBoxList, CXTPControlComboBoxList)

void OvControlCheckComboBoxList::SetCheck(int index, bool checked) {
  if (checked)
    m_checked.insert(index);
  else
    m_checked.erase(index);
}

void OvControlCheckComboBoxList::ClickItem(int index) {
  if (index < 0 || index >= GetCount()) return;
  const bool checked = IsChecked(index);
  // Without m_allowNone the last check stays, and no change is noted.
  if (checked && !m_allowNone && m_checked.size() == 1) return;
  SetCheck(index, !checked);
  if (m_owner != nullptr) m_owner->NoteChange();
}

IMPLEMENT_DYNCREATE(OvControlCheckComboBox, CXTPControlComboBox)

OvControlCheckComboBox::OvControlCheckComboBox() {
  auto* list = new OvControlCheckComboBoxList;
  list->SetOwnerControl(this);
  SetCommandBar(list);
  list->InternalRelease();
}

int OvControlCheckComboBox::GetEntryCheck(int index) const {
  OvControlCheckComboBoxList* list = GetCheckList();
  if (list == nullptr || index < 0 || index >= list->GetCount()) return -1;
  return list->IsChecked(index) ? 1 : 0;
}

void OvControlCheckComboBox::ToggleEntry(int index) {
  if (OvControlCheckComboBoxList* list = GetCheckList()) list->ClickItem(index);
}

void OvControlCheckComboBox::SetListSeparator(const char* separator) {
  CString text = separator != nullptr ? separator : "";
  text.TrimRight();
  // A separator of ", " is kept as ",", because GetListBoxText adds its own blank.
  ListSeparator() = text.IsEmpty() ? CString(";") : text;
}

CString OvControlCheckComboBox::GetListBoxText() const {
  if (m_textValid) return m_text;
  OvControlCheckComboBoxList* list = GetCheckList();
  const int count = list != nullptr ? list->GetCount() : 0;
  CString text;
  int checked = 0;
  for (int i = 0; i < count; ++i) {
    if (!list->IsChecked(i)) continue;
    if (checked++ > 0) text += ListSeparator() + " ";
    text += list->GetText(i);
  }
  // Tested before the "all" case, so an empty list, where both counts are 0, shows m_noneText.
  if (checked == 0)
    text = m_noneText;
  else if (checked == count)
    text = m_allText;
  m_text = text;
  m_textValid = true;
  return m_text;
}

void OvControlCheckComboBox::OnSetPopup(bool open) {
  if (open) {
    m_changed = false;
    return;
  }
  if (!TakeChange()) return;
  // Once per change: the text is made afresh before the owner hears of it.
  GetListBoxText();
  OnExecute();
}
