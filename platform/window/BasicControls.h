#pragma once
// The standard controls whose model is a text, a check state or a list of
// strings: static text, buttons (push, check, radio, group, owner-drawn),
// edits, combo boxes and list boxes. Each tells its parent what the standard
// control of its kind tells it (BN_CLICKED, EN_CHANGE, CBN_SELCHANGE, ...).
#include <memory>
#include <vector>

#include "platform/window/CWnd.h"

// A control's caption as it is shown: "&" marks the mnemonic letter and is
// not drawn ("&&" is one "&").
CString RemoveMnemonicMarks(const CString& caption);

class CStatic : public CWnd {
public:
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = IDC_STATIC);
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::Static; }
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  virtual void DrawItem(LPDRAWITEMSTRUCT dis);
  // A picture static (SS_BITMAP) shows the bitmap, which the caller keeps
  // alive, and takes its size; returns the bitmap shown before.
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const { return m_bitmap; }

protected:
  void DrawDefault(CDC& dc) override;

private:
  HBITMAP m_bitmap = nullptr;
};

// A check box or radio button whose caption breaks at spaces to its width.
constexpr DWORD BS_MULTILINE = 0x2000;

class CButton : public CWnd {
public:
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::Button; }

  int GetCheck() const { return m_check; }
  void SetCheck(int check);
  // The pushed look, held by the program (a button that opened a menu
  // shows it until the menu closes): GetState has BST_PUSHED then, beside
  // the check state and BST_FOCUS; an owner-drawn button is drawn selected.
  void SetState(BOOL highlight);
  UINT GetState() const;
  // The face of a pushed button: the button face, darker.
  static COLORREF PushedFaceColour();
  UINT GetButtonStyle() const { return GetStyle() & BS_TYPEMASK; }
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  // What a mouse click does: toggles an automatic check box, checks an
  // automatic radio button and clears its group, then tells the parent.
  void Click();
  // A group box's caption: where it lies in the box's client area, as large
  // as its text in the font the box is drawn in; empty without a caption.
  // The frame's top edge runs through its middle, broken behind it.
  CRect GetGroupCaptionRect() const;

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Owner-drawn buttons draw here (WM_DRAWITEM handed back by the parent).
  virtual void DrawItem(LPDRAWITEMSTRUCT dis);

protected:
  void DrawDefault(CDC& dc) override;

private:
  int m_check = BST_UNCHECKED;
  bool m_pushed = false;
};

class CScrollBar : public CWnd {
public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::ScrollBar; }
  BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE) { return CWnd::SetScrollInfo(SB_CTL, info, redraw); }
  BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL) const { return CWnd::GetScrollInfo(SB_CTL, info, mask); }
  int SetScrollPos(int pos, BOOL redraw = TRUE) { return CWnd::SetScrollPos(SB_CTL, pos, redraw); }
  int GetScrollPos() const { return CWnd::GetScrollPos(SB_CTL); }
  void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE) { CWnd::SetScrollRange(SB_CTL, minPos, maxPos, redraw); }
  int GetScrollLimit() const { return CWnd::GetScrollLimit(SB_CTL); }
  // What the user's scrolling does: the parent gets WM_HSCROLL or
  // WM_VSCROLL (by the bar's SBS_VERT style) with the code.
  void Scroll(UINT code, int thumbPos = 0);
};

// A control asks its parent for its colours before it paints, and a dialog
// asks itself before it fills its ground: wParam is the device context
// (whose text colour the answer may set), lParam the control. The answer is
// a brush (0: the standard colours) whose colour fills it. An edit that
// takes typing asks with WM_CTLCOLOREDIT; a label, and an edit that is read
// only or disabled, with WM_CTLCOLORSTATIC.
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
// The kind ON_WM_CTLCOLOR's OnCtlColor(CDC*, CWnd*, UINT kind) is told.
constexpr UINT CTLCOLOR_EDIT = 1;
constexpr UINT CTLCOLOR_DLG = 4;
constexpr UINT CTLCOLOR_STATIC = 6;

class CEdit : public CWnd {
public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::Edit; }

  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void GetSel(int& start, int& end) const;
  // Replaces the selection with text, as typing does; EN_UPDATE and
  // EN_CHANGE follow.
  void ReplaceSel(LPCTSTR text, BOOL canUndo = FALSE);
  void SetLimitText(UINT maxChars) { m_limit = maxChars; }
  UINT GetLimitText() const { return m_limit; }
  void LimitText(int maxChars = 0) { m_limit = maxChars > 0 ? static_cast<UINT>(maxChars) : 0; }
  BOOL SetReadOnly(BOOL readOnly = TRUE);
  BOOL GetModify() const { return m_modified; }
  void SetModify(BOOL modified = TRUE) { m_modified = modified != FALSE; }
  int GetLineCount() const;
  // The room, in pixels, between the control's inner edges and its text.
  void SetMargins(UINT left, UINT right) {
    m_leftMargin = static_cast<int>(left);
    m_rightMargin = static_cast<int>(right);
    Invalidate();
  }
  DWORD GetMargins() const {
    return static_cast<DWORD>(m_leftMargin & 0xFFFF) | static_cast<DWORD>(m_rightMargin & 0xFFFF) << 16;
  }

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void DrawDefault(CDC& dc) override;

private:
  // The caret's end of the selection (the other end is the anchor that
  // Shift with an arrow, Home, End or a click keeps).
  int Caret() const { return m_caretAtStart ? m_selStart : m_selEnd; }
  void MoveCaret(int to, bool extend);
  bool OnEditKey(UINT key);
  int PositionAt(int x) const;

  int m_selStart = 0;
  int m_selEnd = 0;
  bool m_caretAtStart = false;
  UINT m_limit = 0;
  bool m_modified = false;
  int m_leftMargin = 3;
  int m_rightMargin = 3;
  // Where each character boundary of a single-line text was drawn (client
  // x), so that a click lands between the characters the user sees.
  std::vector<int> m_stops;
};

namespace ui {
// The string list shared by combo and list boxes.
class StringListModel {
public:
  int Add(const CString& text, bool sorted);
  int Insert(int index, const CString& text);
  int Delete(int index);
  void Clear();
  int Count() const { return static_cast<int>(m_items.size()); }
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  int Find(int startAfter, LPCTSTR text, bool exact) const;

  struct Item {
    CString text;
    DWORD_PTR data = 0;
    bool selected = false;
  };
  std::vector<Item> m_items;
};
}  // namespace ui

class CListBox;

class CComboBox : public CWnd {
public:
  ~CComboBox() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::ComboBox; }

  int AddString(LPCTSTR text);
  int InsertString(int index, LPCTSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const { return m_list.Count(); }
  int GetCurSel() const { return m_cur; }
  int SetCurSel(int index);
  int GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const;
  int FindString(int startAfter, LPCTSTR text) const { return m_list.Find(startAfter, text, false); }
  int FindStringExact(int startAfter, LPCTSTR text) const { return m_list.Find(startAfter, text, true); }
  int SelectString(int startAfter, LPCTSTR text);
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  // Opening the list of a combo whose entries carry check boxes fills its
  // list window (ComboDropList: made at the first opening, placed below
  // the combo) once the parent has heard CBN_DROPDOWN, which may fill the
  // entries.
  void ShowDropDown(BOOL show = TRUE);
  BOOL GetDroppedState() const { return m_dropped; }
  // That list window; null for other combos and before the first opening.
  CListBox* GetDropList() const { return m_dropList.get(); }
  // The width of the opened list: what the owner set, never narrower than
  // the combo (CB_ERR for a width of 0).
  int SetDroppedWidth(UINT width);
  int GetDroppedWidth() const;
  // What the user's choice of an entry does: selects it, tells the parent.
  void ChooseEntry(int index);
  // The arrow at the right of the closed control.
  static constexpr int kArrowWidth = 18;
  // Whether a click at point (client coordinates) is one for the list:
  // anywhere on a drop-down list, only on the arrow of a combo with an edit
  // field (a click into its text is for the typing). A combo that shows a
  // popup of its own on a press answers false.
  virtual bool IsListClickAt(CPoint point) const;

  // A simple combo (CBS_SIMPLE) shows its list always open below its edit
  // field: rows of kSimpleRowHeight from the top index down, with a scroll
  // track at the right when they do not all fit. A click on a row chooses
  // it, a click on the track pages, the wheel scrolls, the up and down keys
  // and the page keys move the choice; no popup opens.
  static constexpr int kSimpleEditHeight = 21;
  static constexpr int kSimpleRowHeight = 16;
  static constexpr int kSimpleTrackWidth = 12;
  bool IsSimple() const { return (GetStyle() & CBS_DROPDOWNLIST) == CBS_SIMPLE; }
  int GetTopIndex() const { return m_top; }
  int SetTopIndex(int index);
  // The row of the open list at point (client coordinates), CB_ERR where
  // there is none (the edit field, the track, below the last entry).
  int SimpleEntryAt(CPoint point) const;
  int SimpleVisibleRows() const;
  // The height of a row of the open list: kSimpleRowHeight, or what
  // MeasureItem says for an owner-drawn combo (CBS_OWNERDRAWFIXED).
  int SimpleRowHeight() const;

  // An owner-drawn combo draws each row of its open list itself, says how
  // tall its rows are, and, sorted, orders its entries: the combo passes
  // the two entries' texts as the item data of the comparison (itemID1 is
  // -1 for an entry being added), which answers below, equal or above 0.
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
  virtual int CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }

  // The edit field of a combo that has one (CBS_SIMPLE, CBS_DROPDOWN): the
  // most characters the user may type into it (0: no limit; text set by the
  // program is not cut), and its selection, which typing replaces. FALSE
  // (CB_ERR for the selection) for a combo without an edit field.
  BOOL LimitText(int maxChars);
  int GetLimitText() const { return m_limit; }
  BOOL SetEditSel(int start, int end);
  DWORD GetEditSel() const;

  // Typing into the edit field: a character replaces the selection,
  // Backspace removes it or the character before the caret; the parent
  // hears CBN_EDITUPDATE and CBN_EDITCHANGE after each change.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void DrawDefault(CDC& dc) override;

private:
  bool HasEditField() const {
    const DWORD type = GetStyle() & CBS_DROPDOWNLIST;
    return type == CBS_SIMPLE || type == CBS_DROPDOWN;
  }
  void ReplaceEditSel(const CString& text);
  void EntriesChanged();
  void DrawSimple(CDC& dc);
  CRect SimpleListRect() const;
  bool SimpleHasTrack() const { return GetCount() > SimpleVisibleRows(); }
  void SimpleScrollTo(int top);
  void SimpleEnsureVisible(int index);
  bool SimpleKey(UINT key);
  bool IsOwnerDrawn() const { return (GetStyle() & CBS_OWNERDRAWFIXED) != 0; }

  ui::StringListModel m_list;
  std::unique_ptr<CListBox> m_dropList;
  int m_droppedWidth = 0;
  int m_cur = CB_ERR;
  int m_top = 0;
  mutable int m_rowHeight = 0;
  bool m_dropped = false;
  int m_limit = 0;
  int m_editStart = 0;
  int m_editEnd = 0;
  // The text as the selection above was last placed in it.
  CString m_editedText;
};

class CListBox : public CWnd {
public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::ListBox; }

  int AddString(LPCTSTR text);
  int InsertString(int index, LPCTSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int GetCount() const { return m_list.Count(); }
  int GetCurSel() const { return m_cur; }
  int SetCurSel(int index);
  int GetSel(int index) const;
  int SetSel(int index, BOOL select = TRUE);
  int GetSelCount() const;
  int GetSelItems(int maxItems, int* items) const;
  int GetText(int index, CString& text) const;
  int GetTextLen(int index) const;
  int FindString(int startAfter, LPCTSTR text) const { return m_list.Find(startAfter, text, false); }
  int FindStringExact(int startAfter, LPCTSTR text) const { return m_list.Find(startAfter, text, true); }
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  int GetTopIndex() const { return m_top; }
  int SetTopIndex(int index);
  // Where an entry is in the client area (rows of GetItemHeight from the
  // top index down); LB_ERR for no such entry. A list whose rows differ in
  // height says where they are itself.
  virtual int GetItemRect(int index, LPRECT rect) const;
  // The entry at point (client coordinates); outside is set when the point
  // lies below the last entry or beside the list, and the nearest entry is
  // returned (LB_ERR for an empty list).
  int ItemFromPoint(CPoint point, BOOL& outside) const;
  int GetItemHeight(int index) const;
  int SetItemHeight(int index, UINT height);
  // The entry that has the focus mark (the last one clicked or reached by
  // the keys); LB_ERR in an empty list.
  int GetCaretIndex() const { return m_caret; }
  // What a click on an entry does: selects it, tells the parent.
  void ChooseEntry(int index);
  // What a double click on an entry does: chooses it, then tells the
  // parent of the double click (a dialog's list often takes it as OK).
  void DoubleClickEntry(int index);

  // The user's hand on the list: a click selects the entry under it (Ctrl
  // and Shift widen an extended selection), a double click chooses it and
  // tells the parent, the arrows, Home, End and the page keys move the
  // selection (Space toggles the entry of a multiple-selection list), a
  // letter goes to the next entry it starts; the wheel and the scroll bar
  // move the rows.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void DrawDefault(CDC& dc) override;
  // The last row that can stand at the top: the one from which the rest
  // fill the client area. A list whose rows differ in height answers it
  // from its own heights.
  virtual int LastTopIndex() const;
  // The frame's width inside the client area, where no row is (1 pixel);
  // a list inside a frame of someone else's has none.
  virtual int FrameInset() const { return 1; }

private:
  bool MultiSelect() const { return (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
  void ClickAt(CPoint point, UINT keyFlags, bool dbl);
  void MoveByKey(UINT key);
  // The entry the user went to: selected as the list's style says; the
  // parent hears LBN_SELCHANGE when the selection changed.
  void GoTo(int index, bool extend, bool toggle);
  int VisibleRows() const;
  void EnsureVisible(int index);
  void ScrollTo(int top);
  void SyncScrollBar();
  ui::StringListModel m_list;
  int m_cur = LB_ERR;
  int m_top = 0;
  int m_caret = LB_ERR;
  int m_anchor = LB_ERR;
  int m_itemHeight = 16;
};
