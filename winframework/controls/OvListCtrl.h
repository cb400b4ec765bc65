/*
 * Declares a list class and the small Formatter family behind its copy functions. A copy can be
 * asked for by caption or by a list of rows; the private Impl functions take a Formatter, which
 * hands out rows by position, so they need not know how the rows were chosen. Window messages
 * enter through OnNotify and the message-map handlers, while the sort, colour, drag and edit state
 * sits in protected members open to derived classes. The inline setters store a value and do
 * nothing more, so calling one does not by itself redraw the list.
 */
#pragma once
// The system's report list: columns laid out by percentages, remembered
// column widths ("ListColumnWidths"), natural-order sorting by header
// clicks, selection and check-mark helpers, drag selection with automatic
// scrolling, colours of the disabled state, a text shown while the list is
// empty, keyboard shortcuts, copies to the clipboard as text and HTML, a
// flat header and in-place editing of any cell.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/GdiObjects.h"

// Used here only through pointers, so incomplete types are enough; code that calls into them must
// include their headers.
class CEdit;
class CFlatHeaderCtrl;
class CScrollBar;

class OvListCtrl : public CListCtrl {
public:
  // Which rows a copy writes, and whether a caption and a header row come
  // with them.
  class Formatter {
  public:
    virtual ~Formatter() = default;
    virtual int GetCopyRowCount() const = 0;
    // Maps a position in the copy, from 0 to GetCopyRowCount() - 1, to a row index of the list.
    virtual int GetCopyRow(int position) const = 0;
    // Both fields keep these defaults unless a derived class changes them; SelectedItemsFormatter
    // does not, so its copies have no caption and no header row.
    CString m_caption;
    bool m_withHeader = false;
  };
  class AllItemsFormatter : public Formatter {
  public:
    // Accepts a null caption and stores it as an empty one. The count is fixed here, so rows added
    // to the list later are not covered.
    AllItemsFormatter(const char* caption, int count) : m_count(count) {
      m_caption = caption != nullptr ? caption : "";
      m_withHeader = true;
    }
    int GetCopyRowCount() const override { return m_count; }
    int GetCopyRow(int position) const override { return position; }

  private:
    int m_count;
  };
  class SelectedItemsFormatter : public Formatter {
  public:
    // Keeps a reference to the caller's vector instead of copying it: the vector must outlive the
    // formatter, and a temporary is gone once the full expression ends.
    explicit SelectedItemsFormatter(const std::vector<int>& rows) : m_rows(rows) {}
    int GetCopyRowCount() const override { return static_cast<int>(m_rows.size()); }
    // With rows {2, 5, 9}, position 1 gives row 5. at() throws std::out_of_range past the end, and
    // also for a negative position, which the cast turns into a huge index.
    int GetCopyRow(int position) const override { return m_rows.at(static_cast<std::size_t>(position)); }

  private:
    const std::vector<int>& m_rows;
  };

  OvListCtrl();
  ~OvListCtrl() override;

  // Setup.
  void SetEmptyCtrlText(const char* text);
  void SetEmptyControlText(unsigned id);
  // Returns a reference to the member, so it follows later changes of the text and must not be
  // kept beyond the control's lifetime.
  const CString& GetEmptyCtrlText() const { return m_emptyText; }
  void SetMinimumColumnSize(int size) { m_minColumnSize = size; }
  void DisableColumnSizing(bool disable) { m_columnSizingDisabled = disable; }
  void SetRowColors(COLORREF text, COLORREF textBackground, COLORREF background);
  void SetDisabledRowColors(COLORREF text, COLORREF textBackground, COLORREF background);
  void EnableDisabledColors(bool enable) { m_useDisabledColors = enable; }
  bool IsDisabledColorsEnabled() const { return m_useDisabledColors; }
  COLORREF GetDisabledBackgroundColor() const { return m_disabledBkColor; }
  void EnableShortCuts(bool shortcuts, bool deleteKey);
  void EnableEditSubItems(bool editOnClick, bool acceptEdits);
  bool SubclassHeader(bool bold);
  // Null as long as no flat header has been set, so callers have to check it.
  CFlatHeaderCtrl* GetFlatHeader() const { return m_flatHeader; }
  int GetSortColumn() const { return m_sortColumn; }
  bool GetSortAscending() const { return m_sortAscending != 0; }

  // Columns.
  void SetColumns(const float* percents, const char** titles, int count);
  int AddColumn(const char* title, int width, int format = LVCFMT_LEFT);
  int GetColumnCount() const;
  CString GetColumnText(int column) const;
  // The default limits 0 and 0x7FFFFFFF span the whole non-negative int range, so leaving them out
  // puts no practical bound on the width.
  void AutoSizeColumn(int column = -1, int minWidth = 0, int maxWidth = 0x7FFFFFFF);
  void EnableColumnAutoSize(bool on, int threshold = 1);
  void EnableSaveRestore(const char* key);

  // Items.
  int AddItem(const char* text, DWORD data = 0);
  void SetColorItem(int index, const char* text, COLORREF colour);
  char* AddPool(const char* text);
  virtual bool CopyRow(int from, int to);
  virtual bool MoveRow(int from, int to);
  void DeleteSelectedItems();

  // Selection and check marks.
  int GetSelIndex() const;
  int SetSelIndex(int index);
  int GetSelIndexes(int* out, int max) const;
  void GetSelIndexes(std::vector<int>& out) const;
  void GetSelItemData(std::vector<DWORD>& out) const;
  void SetSelIndexes(const std::vector<int>& indexes);
  void SetSelection(int first, int last, const int* extra, int extraCount);
  void SelectAllItems(bool select = true);
  void ComplementSelection();
  void SelectWithWildcards(const char* pattern, int column, bool caseSensitive);
  void RedrawSelectedItems();
  void CheckAllItems(bool check);
  void SetCheckedIndexes(const std::vector<int>& indexes, bool check);
  void GetCheckedIndexes(std::vector<int>& out) const;
  int GetCheckedItemCount() const;
  int GetCheckedItemData(DWORD* out, int max) const;
  void SetTopIndex(int index);
  // A SortItems declared here hides the base class's overloads; the using-declaration that follows
  // makes them callable again on this class.
  bool SortItems(int column, bool ascending, int low = 0, int high = -1);
  using CListCtrl::SortItems;

  // Hit test by cell: the row under point and, in *column, its column.
  virtual int HitTestEx(CPoint& point, int* column) const;
  // In-place editing (CInPlaceEdit.h).
  virtual bool AcceptEdit(CString& text, int column, int row);
  virtual CEdit* EditSubLabel(int row, int column);
  bool IsDragging() const { return m_dragging; }

  // Copies.
  CString ToString(const char* caption) const;
  CString ToString(const std::vector<int>& rows) const;
  CString ToHTML(const char* caption) const;
  CString ToHTML(const std::vector<int>& rows) const;
  void AddToClipboard(const char* caption);
  void AddToClipboard(const std::vector<int>& rows);
  // The typed null names the caption overload, asking for a copy without a caption.
  void EditCopy() { AddToClipboard(static_cast<const char*>(nullptr)); }
  void CopySelection();

  // A list view is the parent of its header control, so the header's notifications arrive here as
  // well as the list's own reflected ones.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
  void PreSubclassWindow() override;
  void OnSize(UINT type, int cx, int cy);
  void OnCustomDraw(NMHDR* hdr, LRESULT* result);
  void OnMarqueeBegin(NMHDR* hdr, LRESULT* result);
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnEnable(BOOL enable);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

  // The row under point and whether it hit a check box (state icon).
  bool ClickOnSelectedCheckBox(CPoint point);
  // Reads the style from the window on each call, so there is no cached flag that could fall out
  // of step with it.
  bool IsCheckBoxes() const { return (GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0; }

  // -1 is no valid column index and stands for a list that has not been sorted by a column.
  int m_sortColumn = -1;
  int m_sortAscending = 1;
  int m_minColumnSize = 0;
  bool m_columnSizingDisabled = false;
  CString m_emptyText;
  // These six colours have no initialiser, unlike the flags after them, so the constructor has to
  // fill them before anything reads them.
  COLORREF m_textColor;
  COLORREF m_textBkColor;
  COLORREF m_bkColor;
  COLORREF m_disabledTextColor;
  COLORREF m_disabledTextBkColor;
  COLORREF m_disabledBkColor;
  bool m_useDisabledColors = false;
  bool m_dragSelection = true;
  bool m_dragging = false;
  // A raw pointer, so destroying the control does not release the vector by itself.
  std::vector<int>* m_snapshot = nullptr;
  int m_dragAnchor = 0;
  int m_rowsPerPage = -1;
  UINT m_buttonDownFlags = 0;
  // Both editing flags start off: cells become editable only after EnableEditSubItems or a derived
  // class turns them on.
  bool m_acceptEdits = false;
  bool m_editOnClick = false;
  bool m_shortcuts = true;
  // Off by default, unlike the other shortcuts, so deleting by key has to be asked for.
  bool m_deleteKey = false;
  // Three slots, so no more than three pooled texts can be held at a time.
  CString m_pool[3];
  int m_nextPool = 0;
  CFlatHeaderCtrl* m_flatHeader = nullptr;
  CString m_saveRestoreKey;
  int m_autoSizeLastWidth = -1;
  int m_autoSizeThreshold = 0;
  CFont m_font;

private:
  // Takes the abstract Formatter, so a new choice of rows needs a new Formatter class and no
  // change here.
  CString ToStringImpl(const Formatter& formatter) const;
  CString ToHtmlImpl(const Formatter& formatter) const;
  void AddToClipboardImpl(const Formatter& formatter);
  void SwapRows(int a, int b);
  void SortRange(int column, bool ascending, int low, int high);
  void ApplyEnabledColors(bool enabled);
};
