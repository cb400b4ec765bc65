#pragma once
// The tree inside the tree-list control: every item carries a record with
// one text per column, its colour, weight, group flag and sort priority;
// the platform's item text stays empty and the tree paints the column
// texts itself under the header, shifted by the horizontal scroll offset.
// Top-level rows can also be addressed by their position.
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "winframework/controls/tree/CNewHeaderCtrl.h"
#include "winframework/controls/tree/OvTreeCtrl.h"

class OvTreeListCtrl;

// The record of one row. Column texts are kept as a list; where they meet
// as one text the columns are joined by the separator byte 0xB6, which
// splits only where it is not part of a UTF-8 character ("ö" is C3 B6).
struct TreeListItemData {
  static constexpr char kSeparator = static_cast<char>(0xB6);
  bool group = false;
  DWORD userData = 0;
  bool bold = false;
  COLORREF textColour = 0;
  int hasChildren = 0;
  int priority = 1000;
  std::vector<std::string> texts;

  CString GetText(int column) const;
  // Writes column n (adding empty columns up to it); a separator inside
  // text starts a further column, as it does in the joined form.
  void SetText(int column, const char* text);
  std::string Joined() const;
  // The columns of a joined text.
  static std::vector<std::string> Split(const std::string& joined);
};

class OvTreeCtrlEx : public OvTreeCtrl {
public:
  static constexpr UINT kTreeId = 373;
  // Parameters of one sort for CompareFunc.
  struct SortParameters {
    int column = 0;
    bool ascending = true;
    bool parentsFirst = true;
  };

  OvTreeCtrlEx();
  ~OvTreeCtrlEx() override;

  void DeleteItemData(HTREEITEM item) override;
  void OnItemCopied(HTREEITEM source, HTREEITEM copy) override;

  // ---- columns ----
  int InsertColumn(int position, const char* text, int align = 0, int width = -1, int subItem = -1);
  void ClearColumns();
  void SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;
  int GetColumnAlign(int column) const;
  int GetColumnCount() const { return m_columnCount; }
  int GetColumnsWidth() const { return m_columnsWidth; }
  void RecalcColumnsWidth();
  CNewHeaderCtrl& GetHeader() { return m_header; }
  CFont& GetTreeFont() { return m_font; }
  CImageList& GetItemImages() { return m_imageList; }
  int GetHorizontalOffset() const { return m_offset; }
  void SetHorizontalOffset(int offset) { m_offset = offset; }

  // ---- items ----
  HTREEITEM InsertItem(const char* text, HTREEITEM parent = TVI_ROOT, HTREEITEM insertAfter = TVI_LAST);
  HTREEITEM InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                       HTREEITEM insertAfter = TVI_LAST);
  HTREEITEM InsertItem(UINT mask, const char* text, int image, int selectedImage, UINT state, UINT stateMask,
                       LPARAM data, HTREEITEM parent, HTREEITEM insertAfter);
  HTREEITEM InsertItem(int position, const char* text, HTREEITEM parent);

  TreeListItemData* GetRecord(HTREEITEM item) const;
  CString GetItemText(HTREEITEM item, int column = 0) const;
  CString GetItemText(int row, int column) const;
  BOOL SetItemText(HTREEITEM item, int column, const char* text);
  BOOL SetItemData(HTREEITEM item, DWORD data);
  DWORD GetItemData(HTREEITEM item) const;
  using OvTreeCtrl::SetItemBold;
  using OvTreeCtrl::SetItemColor;
  BOOL SetItemColor(HTREEITEM item, COLORREF colour, bool redraw);
  BOOL SetItemBold(HTREEITEM item, bool bold, bool redraw);
  bool IsBold(HTREEITEM item) const;
  BOOL SetItemGroup(HTREEITEM item, bool group, bool redraw);
  bool IsGroup(HTREEITEM item) const;
  BOOL SetItemPriority(HTREEITEM item, int priority);
  int GetItemPriority(HTREEITEM item) const;
  BOOL Expand(HTREEITEM item, UINT code);

  // ---- rows by position ----
  HTREEITEM GetTreeItem(int row) const;
  int GetListItem(HTREEITEM item) const;
  int GetItemCount() const { return static_cast<int>(GetCount()); }
  HTREEITEM FindParentItem(const CString& text, int column, HTREEITEM start, long data) const;

  // ---- copying, moving, deleting ----
  HTREEITEM CopyItem(HTREEITEM item, HTREEITEM newParent, HTREEITEM insertAfter);
  HTREEITEM MoveItem(HTREEITEM item, HTREEITEM newParent, HTREEITEM insertAfter);
  int DeleteItem(HTREEITEM item);
  int DeleteItem(int row);
  int DeleteSubItems(HTREEITEM item);
  void MemDeleteAllItems(HTREEITEM first);
  BOOL DeleteAllItems();

  // ---- sorting ----
  static int CompareFunc(LPARAM record1, LPARAM record2, LPARAM parameters);
  BOOL SortItems(int column, bool ascending, HTREEITEM parent);

  // Asks the tree-list control around this tree to lay out again.
  void ResetVertScrollBar();

  // Draws text in rect: alignment 0 left (7 pixels in), 2 centred, other
  // right; the text ends 6 pixels before left + width.
  static void DrawItemText(CDC* dc, const CString& text, CRect rect, int width, int align);
  // Paints the rows' column texts into dc (after the platform's part).
  void PaintRows(CDC& dc);

protected:
  int OnCreate(void* createStruct);
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

  void OnItemGone(HTREEITEM item, LPARAM data) override;

private:
  friend class OvTreeListCtrl;
  OvTreeListCtrl* Owner() const;
  void ResetParentLayout();
  HTREEITEM InsertWithRecord(TVINSERTSTRUCT& insert, TreeListItemData* record);
  void FreeAllRecords();
  void MarkParent(HTREEITEM parent);

  CNewHeaderCtrl m_header;
  CFont m_font;
  CImageList m_imageList;
  int m_offset = 0;
  bool m_parentsFirst = true;
  int m_columnCount = 0;
  int m_columnsWidth = 0;
};
