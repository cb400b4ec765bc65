/*
 * Most calls go straight to the owned tree, which answers for items, columns, selection and cell
 * text. The wrapper itself keeps the sort column, direction and type, the style meant for the
 * tree, and some layout state. The child windows come into being in SubclassDlgItem or Create, so
 * either one has to run before calls that need a live tree window. Notifications from the header
 * and the tree come back through OnNotify.
 */
#pragma once
// A multi-column tree for dialogs: the header (370), the tree (373) and a
// horizontal scroll bar (377) as children of one window. The control
// scrolls all columns together by moving the header and shifting the
// tree's painting; a header click sorts; the rows come out as
// tab-separated text and as an HTML table, and Ctrl+C in the tree copies
// the selected rows as both.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/BasicControls.h"
#include "platform/window/Clipboard.h"
#include "winframework/controls/tree/OvTreeCtrlEx.h"

// The tree and the scroll bar are held by value, so references from GetTreeCtrl and GetScrollBar
// are good only as long as this object lives.
class OvTreeListCtrl : public CWnd {
public:
  enum SortType { NoSort = 0, SortTopLevel = 1, SortChildren = 2 };
  // Child ids need to be unique only among the children of one parent, so several of these
  // controls can sit in the same dialog with the same three ids.
  static constexpr UINT kHeaderId = 370;
  static constexpr UINT kTreeId = 373;
  static constexpr UINT kScrollBarId = 377;
  static constexpr UINT kNoMemoryText = 13331;

  OvTreeListCtrl();
  ~OvTreeListCtrl() override;

  // ---- set-up ----
  void SetStyle(DWORD style) { m_treeStyle = style; }
  void EnableSort(bool enable);
  // Only stores the choice: rows already in the tree keep their order until a sort runs.
  void SetSortType(SortType type) { m_sortType = type; }
  SortType GetSortType() const { return m_sortType; }
  void EnableColumnAutoSize(bool enable);
  // Takes over the dialog's control id and builds the children.
  bool SubclassDlgItem(UINT id, CWnd* parent);
  // The same for a control made in code.
  bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetRedraw(BOOL redraw);
  // Changes made through this reference bypass the wrapper, so its sort column and direction do
  // not follow them.
  OvTreeCtrlEx& GetTreeCtrl() { return m_tree; }
  CScrollBar& GetScrollBar() { return m_bar; }
  // Starts at -1, meaning no column yet; 0 is a real column, so test for a negative value and not
  // for zero.
  int GetSortColumn() const { return m_sortColumn; }
  bool IsSortAscending() const { return m_ascending; }

  // ---- forwarded to the tree ----
  BOOL DeleteAllItems() { return m_tree.DeleteAllItems(); }
  int DeleteItem(HTREEITEM item) { return m_tree.DeleteItem(item); }
  int GetItemCount() const { return m_tree.GetItemCount(); }
  void ClearSelection() { m_tree.ClearSelection(); }
  void EnableMultiSelect(bool enable) { m_tree.EnableMultiSelect(enable); }
  void SetSelectionState(OvTreeCtrl::SelectionState state) { m_tree.SetSelectionState(state); }
  OvTreeCtrl::SelectionState GetSelectionState() const { return m_tree.GetSelectionState(); }
  HTREEITEM GetFirstSelectedItem() const { return m_tree.GetFirstSelectedItem(); }
  HTREEITEM GetNextSelectedItem(HTREEITEM item) const { return m_tree.GetNextSelectedItem(item); }
  int GetSelectedItemCount() const { return m_tree.GetSelectedItemCount(); }
  BOOL Expand(HTREEITEM item, UINT code) { return m_tree.Expand(item, code); }
  UINT GetItemState(HTREEITEM item, UINT mask) const { return m_tree.GetItemState(item, mask); }
  BOOL SetItemState(HTREEITEM item, UINT state, UINT mask) { return m_tree.SetItemState(item, state, mask); }
  BOOL ItemHasChildren(HTREEITEM item) const { return m_tree.ItemHasChildren(item); }
  CString GetItemText(HTREEITEM item, int column) const { return m_tree.GetItemText(item, column); }
  BOOL SetItemText(HTREEITEM item, int column, const char* text) { return m_tree.SetItemText(item, column, text); }
  // The row is turned into an item handle on each call, so it names whatever item stands there
  // now. Keep the HTREEITEM to reach the same item after inserts, deletes or a sort.
  BOOL SetItemText(int row, int column, const char* text) { return m_tree.SetItemText(m_tree.GetTreeItem(row), column, text); }
  BOOL SetItemBold(HTREEITEM item, bool bold, bool redraw = true) { return m_tree.SetItemBold(item, bold, redraw); }
  BOOL SetItemColor(HTREEITEM item, COLORREF colour, bool redraw = true) { return m_tree.SetItemColor(item, colour, redraw); }
  BOOL SetItemGroup(HTREEITEM item, bool group, bool redraw = true) { return m_tree.SetItemGroup(item, group, redraw); }
  BOOL SetItemPriority(HTREEITEM item, int priority) { return m_tree.SetItemPriority(item, priority); }
  // With both defaults the item is added as the last one at the top level.
  HTREEITEM InsertItem(const char* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST) {
    return m_tree.InsertItem(text, parent, after);
  }
  HTREEITEM InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                       HTREEITEM after = TVI_LAST) {
    return m_tree.InsertItem(text, image, selectedImage, parent, after);
  }
  HTREEITEM InsertItem(UINT mask, const char* text, int image, int selectedImage, UINT state, UINT stateMask,
                       LPARAM data, HTREEITEM parent, HTREEITEM after) {
    return m_tree.InsertItem(mask, text, image, selectedImage, state, stateMask, data, parent, after);
  }
  HTREEITEM InsertItem(int position, const char* text, HTREEITEM parent) { return m_tree.InsertItem(position, text, parent); }
  int InsertColumn(int position, const char* text, int align = 0, int width = -1, int subItem = -1) {
    return m_tree.InsertColumn(position, text, align, width, subItem);
  }
  void ClearColumns() { m_tree.ClearColumns(); }
  // A literal 0 picks this overload and means row 0, because int is the exact match; a null handle
  // must have the type HTREEITEM to reach the other one.
  HTREEITEM GetItem(int row) const { return m_tree.GetTreeItem(row); }
  int GetItem(HTREEITEM item) const { return m_tree.GetListItem(item); }
  HTREEITEM GetRootItem() const { return m_tree.GetRootItem(); }
  HTREEITEM GetChildItem(HTREEITEM item) const { return m_tree.GetChildItem(item); }
  HTREEITEM GetParentItem(HTREEITEM item) const { return m_tree.GetParentItem(item); }
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return m_tree.GetNextSiblingItem(item); }
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return m_tree.GetPrevSiblingItem(item); }

  int GetSelIndex() const;
  // The cell shows the value by "%g", or missingText for the missing value.
  int SetItemFloat(HTREEITEM item, int column, float value, const char* missingText);
  void SetColumnHeaderText(int column, const char* text);
  bool VerticalScrollVisible() const;
  bool HorizontalScrollVisible() const;
  static int StretchWidth(int width, int unit);
  void CopySelection() {}

  // ---- sorting ----
  void SortTree(int column, bool ascending, HTREEITEM item);

  // ---- copies ----
  CString GetTextClipString();
  CString ToHTML(const char* caption);
  // Once SetClipboardData accepts a memory handle the system owns it, so a handle placed on the
  // clipboard must not be freed afterwards.
  HGLOBAL MakeClipString();
  CString ToHTML(const std::vector<HTREEITEM>& rows, int columns);
  HGLOBAL MakeClipString(const std::vector<HTREEITEM>& rows, int columns);
  void OnUserCopiedData();

  // ---- layout ----
  void ResetScrollBar();
  void ResetVertScrollBar();

  // Common controls send WM_NOTIFY to their parent, which for the header and the tree is this
  // window and not the dialog. Returning TRUE marks the notification as handled, with the answer
  // in result.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
  void Initialize();
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnMoveMessage(WPARAM, LPARAM);
  // For a scroll bar control, bar points to it; it is null when the message comes from a window's
  // own standard scroll bar.
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnContextMenu(CWnd* window, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnSetFocus(CWnd* oldWnd);
  // A nonzero return tells Windows that the background needs no further erasing.
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

private:
  int HeaderHeight() const;
  int HeaderWidth(int reference) const;
  void PlaceHeader(int x, int reference);
  void Sort(int column);
  void PlaceChildren();
  CString ColumnText(int column, int buffer);
  static HGLOBAL CopyToGlobal(const CString& text);

  int m_sortColumn = -1;
  bool m_ascending = true;
  // Has no default here, unlike the other plain values below and above it, so every constructor of
  // this class has to set it.
  DWORD m_treeStyle;
  OvTreeCtrlEx m_tree;
  CScrollBar m_bar;
  SortType m_sortType = NoSort;
  bool m_layout = true;
  int m_autoSizeWidth = -1;
};
