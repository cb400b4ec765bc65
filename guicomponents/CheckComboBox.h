#pragma once
// The library's combo boxes: OvComboBox (item-data helpers, auto-completion,
// a drop-down list widened to its longest item and kept on the monitor), the
// kit's flat combo box on it, and CheckComboBox, whose drop-down entries
// carry check boxes and whose closed field shows the checked texts joined by
// the user's list separator.
#include <map>
#include <vector>

#include "platform/window/BasicControls.h"
#include "platform/window/CheckedEntries.h"

class OvComboBox : public CComboBox {
public:
  void EnableAutoCompletion(bool enable) { m_autoComplete = enable; }
  void EnableRecalcDropWidth(bool enable) { m_recalcDropWidth = enable; }
  virtual int AddStringEx(const char* text, unsigned long data);
  virtual int SetCurSelEx(unsigned long data);
  virtual int SetCurSelEx2(unsigned long& data);
  virtual unsigned long GetCurItemData() const;
  // The edit part's selection (the window layer's combo box keeps none).
  void SetEditSel(int start, int end) {
    m_selStart = start;
    m_selEnd = end;
  }
  void GetEditSel(int& start, int& end) const {
    start = m_selStart;
    end = m_selEnd;
  }
  // Height the drop-down takes: item height x (max(count, 2) + 2), cut to
  // whole items of the larger space above or below when it fits neither.
  int DropDownHeight(int itemHeight) const;

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnEditUpdate();
  virtual void OnDropDown();

private:
  bool m_autoComplete = false;
  bool m_recalcDropWidth = true;
  int m_selStart = -1;
  int m_selEnd = -1;
};

class CCJFlatComboBox : public OvComboBox {
public:
  virtual bool PointInRect();
  virtual void DrawCombo(CDC* dc);
  void SetButtonDown(bool down) { m_buttonDown = down; }
  void SetPaintedFlag(bool painted) { m_painted = painted; }
  void SetFocusFlag(bool focus) { m_hasFocus = focus; }

protected:
  bool m_buttonDown = false;
  bool m_painted = false;
  bool m_hasFocus = false;
};

class CheckComboBox : public CCJFlatComboBox, public CheckedEntries {
public:
  CheckComboBox();
  ~CheckComboBox() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  bool GetCheck(int index) const;
  int GetNumCheckedItems() const;
  COLORREF GetItemColor(int index) const;
  virtual int SetCheck(int index, bool check);
  void SetItemColor(int index, COLORREF colour);
  virtual void SelectAll(int check);
  virtual void GetSelItems(std::vector<CString>& texts);
  void ResetContent();
  void SetItemsWithoutCheckbox(const std::vector<int>& items);
  const std::vector<int>& GetItemsWithoutCheckbox() const { return m_withoutCheckbox; }
  int GetLastSelected() const { return m_lastSelected; }
  void SetNoSelectionString(const char* text) { m_noneText = text; }
  void SetAllSelectedString(const char* text) { m_allText = text; }
  void EnableAllClear(bool enable) { m_allClear = enable; }
  bool AllClear() const { return m_allClear; }
  void DisableFlatStyle(bool disable) { m_flatDisabled = disable; }
  void SetLButtonDown(bool down) { SetButtonDown(down); }
  void SetPainted(bool painted) { SetPaintedFlag(painted); }
  void SetHasFocus(bool focus) { SetFocusFlag(focus); }
  virtual void RecalcText();
  const CString& GetDisplayText() const { return m_text; }
  HWND GetListBoxHandle() const { return m_listBox; }
  // The entries' height: the font height plus its external leading plus 2.
  int GetItemHeight();
  int GetEntryCheck(int index) const override { return WithoutCheckbox(index) ? -1 : GetCheck(index) ? 1 : 0; }
  // As a click on the entry in the list: the last checked entry stays
  // checked unless the list may be all clear.
  void ToggleEntry(int index) override;

  // Draws one entry (index >= 0 with the list subclassed) or the selection
  // field (index -1) into rect.
  void DrawEntry(CDC& dc, int index, CRect rect, bool selected, bool focused);
  // The open list's rows are drawn as entries, as tall as GetItemHeight.
  void DrawItem(LPDRAWITEMSTRUCT draw) override;
  void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The procedure installed on the drop-down list.
  static LRESULT ListBoxProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);

protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
  struct ItemState {
    bool checked = false;
    COLORREF colour = 0;
  };
  bool WithoutCheckbox(int index) const;
  // Toggles an entry from the list; false when the toggle was refused.
  bool Toggle(int index);
  void NotifySelChange();
  void MeasureItems();

  HWND m_listBox = nullptr;
  CString m_text;
  bool m_textValid = false;
  bool m_noneChecked = false;
  bool m_allChecked = false;
  bool m_itemHeightSet = false;
  std::map<int, ItemState> m_items;
  bool m_flatDisabled = false;
  CString m_noneText;
  CString m_allText;
  bool m_allClear = true;
  std::vector<int> m_withoutCheckbox;
  int m_lastSelected = -1;
  int m_itemHeight = 0;
};
