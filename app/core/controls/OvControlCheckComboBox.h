#pragma once
// A ribbon drop-down whose list items have check boxes: its text names the
// checked items ("Nothing selected" for none, "All selected" for all), and
// closing the list after a change executes the control once, so that its
// owner learns the new choice.
#include <set>

#include "platform/toolkit/commandbars/XTPControlComboBox.h"
#include "platform/window/CheckedEntries.h"

class OvControlCheckComboBox;

class OvControlCheckComboBoxList : public CXTPControlComboBoxList {
  DECLARE_DYNCREATE(OvControlCheckComboBoxList)

public:
  bool IsChecked(int index) const { return m_checked.count(index) != 0; }
  void SetCheck(int index, bool checked);
  const std::set<int>& GetChecked() const { return m_checked; }
  void ClearChecks() { m_checked.clear(); }
  // A line is drawn below these items.
  void SetSeparator(int index) { m_separators.insert(index); }
  bool HasSeparator(int index) const { return m_separators.count(index) != 0; }
  // Whether the last checked item may be unchecked (true by default).
  void SetAllowNone(bool allow) { m_allowNone = allow; }
  // The mouse released over item index (-1: outside every item).
  void ClickItem(int index);
  void SetOwnerControl(OvControlCheckComboBox* owner) { m_owner = owner; }
  OvControlCheckComboBox* GetOwnerControl() const { return m_owner; }

private:
  std::set<int> m_checked;
  std::set<int> m_separators;
  bool m_allowNone = true;
  OvControlCheckComboBox* m_owner = nullptr;
};

// Its list's entries carry check boxes wherever the list is drawn (the
// screen's list asks for them and toggles them through CheckedEntries).
class OvControlCheckComboBox : public CXTPControlComboBox, public CheckedEntries {
  DECLARE_DYNCREATE(OvControlCheckComboBox)

public:
  OvControlCheckComboBox();
  int GetEntryCheck(int index) const override;
  void ToggleEntry(int index) override;
  void OnListClosed() override { OnSetPopup(false); }
  OvControlCheckComboBoxList* GetCheckList() const { return dynamic_cast<OvControlCheckComboBoxList*>(GetCommandBar()); }

  CString GetListBoxText() const override;
  void InvalidateText() { m_textValid = false; }
  bool IsTextValid() const { return m_textValid; }
  // A check was toggled in the open list: the text is made again, and the
  // list's closing tells the owner. The change is kept apart from the text:
  // the text is read (and made) whenever the bar is drawn, also while the
  // list is open.
  void NoteChange() {
    m_textValid = false;
    m_changed = true;
  }
  // Whether a check changed since the list opened; forgotten as it is asked.
  bool TakeChange() {
    const bool changed = m_changed;
    m_changed = false;
    return changed;
  }
  // The list opens (true) or closes (false).
  virtual void OnSetPopup(bool open);

  CString m_noneText = "Nothing selected";
  CString m_allText = "All selected";

  // The list separator of the user's locale (";" when it gives none).
  static void SetListSeparator(const char* separator);

private:
  mutable CString m_text;
  mutable bool m_textValid = false;
  bool m_changed = false;
};
