#pragma once
// The list view: columns (kept in its header, child id 0), rows of texts
// with state bits (selected, focused, the check-box state image in bits
// 12-15), image, indent and item data. Every change of an item's state,
// text or data goes through LVN_ITEMCHANGING (the parent may refuse it) and
// LVN_ITEMCHANGED; inserting and deleting send LVN_INSERTITEM and
// LVN_DELETEITEM / LVN_DELETEALLITEMS; a header click LVN_COLUMNCLICK.
#include <vector>

#include "platform/window/CHeaderCtrl.h"
#include "platform/window/CWnd.h"


constexpr UINT LVIF_TEXT = 0x0001;
constexpr UINT LVIF_IMAGE = 0x0002;
constexpr UINT LVIF_PARAM = 0x0004;
constexpr UINT LVIF_STATE = 0x0008;
constexpr UINT LVIF_INDENT = 0x0010;
constexpr UINT LVIS_FOCUSED = 0x0001;
constexpr UINT LVIS_SELECTED = 0x0002;
constexpr UINT LVIS_CUT = 0x0004;
constexpr UINT LVIS_DROPHILITED = 0x0008;
constexpr UINT LVIS_OVERLAYMASK = 0x0F00;
constexpr UINT LVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }
constexpr UINT LVCF_FMT = 0x0001;
constexpr UINT LVCF_WIDTH = 0x0002;
constexpr UINT LVCF_TEXT = 0x0004;
constexpr UINT LVCF_SUBITEM = 0x0008;
constexpr int LVCFMT_LEFT = 0x0000;
constexpr int LVCFMT_RIGHT = 0x0001;
constexpr int LVCFMT_CENTER = 0x0002;
constexpr int LVSCW_AUTOSIZE = -1;
constexpr int LVSCW_AUTOSIZE_USEHEADER = -2;
constexpr UINT LVNI_ALL = 0x0000;
constexpr UINT LVNI_FOCUSED = 0x0001;
constexpr UINT LVNI_SELECTED = 0x0002;
constexpr UINT LVFI_PARAM = 0x0001;
constexpr UINT LVFI_STRING = 0x0002;
constexpr UINT LVFI_PARTIAL = 0x0008;
constexpr UINT LVIR_BOUNDS = 0;
constexpr UINT LVIR_ICON = 1;
constexpr UINT LVIR_LABEL = 2;
constexpr UINT LVHT_NOWHERE = 0x0001;
constexpr UINT LVHT_ONITEMICON = 0x0002;
constexpr UINT LVHT_ONITEMLABEL = 0x0004;
constexpr UINT LVHT_ONITEMSTATEICON = 0x0008;
constexpr UINT LVHT_ONITEM = LVHT_ONITEMICON | LVHT_ONITEMLABEL | LVHT_ONITEMSTATEICON;

struct LVITEM {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPTSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
  int iIndent;
};
typedef LVITEM* LPLVITEM;

// The record of the label-edit notifications: an editor over a cell tells
// the list's parent the row, column and new text (null when the edit was
// cancelled); a parent answering TRUE to LVN_ENDLABELEDIT takes the text.
struct NMLVDISPINFO {
  NMHDR hdr;
  LVITEM item;
};
typedef NMLVDISPINFO LV_DISPINFO;
constexpr UINT LVN_BEGINLABELEDITA = LVN_BEGINLABELEDIT;
constexpr UINT LVN_ENDLABELEDITA = LVN_ENDLABELEDIT;

struct LVCOLUMN {
  UINT mask;
  int fmt;
  int cx;
  LPTSTR pszText;
  int cchTextMax;
  int iSubItem;
};
typedef LVCOLUMN* LPLVCOLUMN;

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};
typedef NMLISTVIEW* LPNMLISTVIEW;

struct NMITEMACTIVATE {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
  UINT uKeyFlags;
};
typedef NMITEMACTIVATE* LPNMITEMACTIVATE;

struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};
typedef NMLVKEYDOWN* LPNMLVKEYDOWN;

struct LVHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
  int iSubItem;
};
typedef LVHITTESTINFO* LPLVHITTESTINFO;

struct LVFINDINFO {
  UINT flags;
  LPCTSTR psz;
  LPARAM lParam;
  POINT pt;
  UINT vkDirection;
};

struct NMLVCUSTOMDRAW {
  NMCUSTOMDRAW nmcd;
  COLORREF clrText;
  COLORREF clrTextBk;
  int iSubItem;
};
typedef NMLVCUSTOMDRAW* LPNMLVCUSTOMDRAW;

constexpr int LVSIL_NORMAL = 0;
constexpr int LVSIL_SMALL = 1;
constexpr int LVSIL_STATE = 2;

class CImageList;

typedef int (*PFNLVCOMPARE)(LPARAM first, LPARAM second, LPARAM sortData);

class CListCtrl : public CWnd {
public:
  CListCtrl();
  ~CListCtrl() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::ListCtrl; }

  // Styles.
  DWORD GetExtendedStyle() const { return m_exStyle; }
  DWORD SetExtendedStyle(DWORD exStyle);
  COLORREF GetBkColor() const { return m_bkColor; }
  BOOL SetBkColor(COLORREF color);
  COLORREF GetTextColor() const { return m_textColor; }
  BOOL SetTextColor(COLORREF color);
  COLORREF GetTextBkColor() const { return m_textBkColor; }
  BOOL SetTextBkColor(COLORREF color);

  // Image lists by role (LVSIL_…); the list does not own them.
  CImageList* SetImageList(CImageList* images, int type);
  CImageList* GetImageList(int type) const;

  // Columns.
  CHeaderCtrl* GetHeaderCtrl() const;
  int InsertColumn(int column, const LVCOLUMN* info);
  int InsertColumn(int column, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1);
  BOOL DeleteColumn(int column);
  BOOL GetColumn(int column, LVCOLUMN* info) const;
  BOOL SetColumn(int column, const LVCOLUMN* info);
  int GetColumnWidth(int column) const;
  BOOL SetColumnWidth(int column, int width);
  int GetColumnCount() const;

  // Items.
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  int InsertItem(const LVITEM* item);
  int InsertItem(int index, LPCTSTR text);
  int InsertItem(int index, LPCTSTR text, int image);
  int InsertItem(UINT mask, int index, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM data);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  BOOL GetItem(LVITEM* item) const;
  BOOL SetItem(const LVITEM* item);
  BOOL SetItem(int index, int subItem, UINT mask, LPCTSTR text, int image, UINT state, UINT stateMask,
               LPARAM data);
  CString GetItemText(int index, int subItem) const;
  int GetItemText(int index, int subItem, LPTSTR buffer, int maxLength) const;
  BOOL SetItemText(int index, int subItem, LPCTSTR text);
  DWORD_PTR GetItemData(int index) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  UINT GetItemState(int index, UINT mask) const;
  BOOL SetItemState(int index, UINT state, UINT mask);
  BOOL SetItemState(int index, LVITEM* item);
  int FindItem(LVFINDINFO* info, int start = -1) const;

  // Selection and check marks.
  UINT GetSelectedCount() const;
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& position) const;
  int GetNextItem(int start, UINT flags) const;
  int GetSelectionMark() const { return m_selectionMark; }
  int SetSelectionMark(int index);
  BOOL GetCheck(int index) const;
  BOOL SetCheck(int index, BOOL check = TRUE);

  // Sorting: compare gets the item data of two items (SortItems) or their
  // indexes before the sort (SortItemsEx); equal items keep their order.
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);
  BOOL SortItemsEx(PFNLVCOMPARE compare, DWORD_PTR data);

  // Geometry and scrolling: report view, rows of fixed height below the
  // header strip.
  int GetTopIndex() const { return m_top; }
  int GetCountPerPage() const;
  BOOL EnsureVisible(int index, BOOL partialOK);
  BOOL Scroll(CSize size);
  BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
  BOOL GetSubItemRect(int index, int subItem, int code, CRect& rect) const;
  int HitTest(CPoint point, UINT* flags = nullptr) const;
  int HitTest(LVHITTESTINFO* info) const;
  int SubItemHitTest(LPLVHITTESTINFO info) const;
  BOOL RedrawItems(int first, int last);
  BOOL Update(int index);
  // The height of a row: kRowHeight where the rows are the model's own
  // drawing, the widget's where it draws them itself, so that a place on
  // the screen and the model's rectangles and hit tests name one row.
  static constexpr int kRowHeight = 17;
  int GetRowHeight() const;

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void DrawDefault(CDC& dc) override;
  void AdoptModel(CWnd& placeholder) override;
  void PreSubclassWindow() override;

private:
  struct Item {
    std::vector<CString> texts;
    UINT state = 0;
    int image = 0;
    LPARAM data = 0;
    int indent = 0;
  };
  bool Valid(int index) const { return index >= 0 && index < GetItemCount(); }
  bool SingleSel() const { return (GetStyle() & LVS_SINGLESEL) != 0; }
  int HeaderHeight() const;
  void EnsureHeader();
  // Applies a change to one item through LVN_ITEMCHANGING / LVN_ITEMCHANGED;
  // false when the parent refused it.
  bool ChangeItemState(int index, UINT state, UINT mask);
  LRESULT SendListNotify(UINT code, int item, int subItem, UINT newState, UINT oldState, UINT changed,
                         LPARAM data, CPoint action = CPoint());
  void ClickAt(UINT flags, CPoint point, bool doubleClick);
  // Row alone selected, the anchor of later Shift ranges.
  void SelectOnly(int row);
  // LVS_EX_TRACKSELECT: the row the mouse rests on becomes the selection.
  void HoverAt(CPoint point);
  void KeyDown(UINT key);
  void ApplySort(const std::vector<std::size_t>& order);

  std::vector<Item> m_items;
  CHeaderCtrl m_header;
  DWORD m_exStyle = 0;
  COLORREF m_bkColor = RGB(255, 255, 255);
  COLORREF m_textColor = RGB(0, 0, 0);
  COLORREF m_textBkColor = RGB(255, 255, 255);
  int m_top = 0;
  int m_selectionMark = -1;
  CImageList* m_images[3] = {nullptr, nullptr, nullptr};
};
