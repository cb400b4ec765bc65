#pragma once
// An owner-drawn list box whose items can be greyed out: a grey item stays
// in the list but reads as unavailable (grey text, no highlight unless
// allowed) and reports itself as not selected. The grey flag lives in the
// item's data word, which callers therefore cannot use.
#include "platform/window/BasicControls.h"

class GrayListBox : public CListBox {
public:
  static constexpr int kItemHeight = 16;
  GrayListBox() = default;

  int AddString(const char* text, bool grey);
  int AddString(const char* text) { return AddString(text, false); }
  int InsertString(int index, const char* text, bool grey);
  int InsertString(int index, const char* text) { return InsertString(index, text, false); }
  bool IsGray(int index) const;
  void SetGray(int index, bool grey);
  // 0 for a grey item (or a negative index), else the selection state.
  int GetSel(int index) const;
  int GetSelCount() const { return CListBox::GetSelCount(); }
  void SetGrayItemsSelectable(bool selectable) { m_greySelectable = selectable; }
  // The data words hold the grey flags: these report the misuse and give 0.
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);

  virtual void DrawItem(LPDRAWITEMSTRUCT dis);

protected:
  void OnPaint();
  DECLARE_MESSAGE_MAP()

private:
  bool m_greySelectable = false;
};
