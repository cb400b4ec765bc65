#pragma once
// The toolkit's report control: records of items in columns, shown as rows
// (a record's children as a tree under it), with header and footer records
// that stay above and below the body and out of sorting. Sorting uses the
// items' own comparison (CXTPReportRecordItem::Compare, which derived items
// replace) through a stable merge that never relies on that comparison
// being a strict weak ordering. Items may carry a check box and drop-down
// constraints; a paint manager measures rows and draws captions, and a
// derived one may draw rows of its own.
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CWnd.h"

class CDC;
class CXTPReportColumn;
class CXTPReportControl;
class CXTPReportRecord;
class CXTPReportRow;

// Notifications (WM_NOTIFY to the parent, an XTP_NM_REPORTRECORDITEM).
constexpr UINT XTP_NM_REPORT_CHECKED = 0u - 1900u;
constexpr UINT XTP_NM_REPORT_VALUECHANGED = 0u - 1901u;
constexpr UINT XTP_NM_REPORT_SELCHANGED = 0u - 1902u;
constexpr UINT XTP_NM_REPORT_FOCUS_CHANGING = 0u - 1903u;
constexpr UINT XTP_NM_REPORT_HEADER_CLICK = 0u - 1904u;
// Drag and drop between reports (an XTP_NM_REPORTDRAGDROP): records passing
// over a report, records dropped on it.
constexpr UINT XTP_NM_REPORT_DRAGOVER = 0u - 1905u;
constexpr UINT XTP_NM_REPORT_DROP = 0u - 1906u;

// Which part a report takes in drag and drop.
enum XTPReportDragDrop { xtpReportAllowDrag = 1, xtpReportAllowDrop = 2 };

// NM_KEYDOWN: a key pressed in the report, with its virtual key.
constexpr UINT NM_KEYDOWN = static_cast<UINT>(-15);
struct NMKEY {
  NMHDR hdr;
  UINT nVKey;
  UINT uFlags;
};

struct XTP_NM_REPORTRECORDITEM {
  NMHDR hdr;
  CXTPReportRow* pRow;
  class CXTPReportRecordItem* pItem;
  CXTPReportColumn* pColumn;
  int nIndex;
  POINT pt;
};

struct XTP_NM_REPORTDRAGDROP {
  NMHDR hdr;
  // The dragged records (of the report the drag began in), in row order.
  const std::vector<CXTPReportRecord*>* pRecords;
  // The row under the drop point (null below the last row) and its record.
  CXTPReportRow* pTargetRow;
  CXTPReportRecord* pTargetRecord;
  // The point in the receiving report's client coordinates.
  POINT pt;
};

struct CXTPReportRecordItemConstraint {
  CString m_strConstraint;
  DWORD_PTR m_dwData = 0;
  int GetIndex() const { return m_nIndex; }
  int m_nIndex = 0;
};

class CXTPReportRecordItemConstraints {
public:
  CXTPReportRecordItemConstraint* AddConstraint(LPCTSTR text, DWORD_PTR data = 0);
  int GetCount() const { return static_cast<int>(m_items.size()); }
  CXTPReportRecordItemConstraint* GetAt(int index);
  int FindConstraint(DWORD_PTR data) const;
  int FindConstraint(LPCTSTR text) const;
  void RemoveAll() { m_items.clear(); }

private:
  std::vector<CXTPReportRecordItemConstraint> m_items;
};

class CXTPReportRecordItemEditOptions {
public:
  CXTPReportRecordItemConstraints* GetConstraints() { return &m_constraints; }
  // Only the constraints may be chosen (no typing).
  BOOL m_bConstraintEdit = FALSE;
  BOOL m_bAllowEdit = TRUE;
  void AddComboButton() { m_comboButton = true; }
  bool HasComboButton() const { return m_comboButton; }

private:
  CXTPReportRecordItemConstraints m_constraints;
  bool m_comboButton = false;
};

class CXTPReportRecordItem {
public:
  CXTPReportRecordItem();
  virtual ~CXTPReportRecordItem();
  CXTPReportRecordItem(const CXTPReportRecordItem&) = delete;
  CXTPReportRecordItem& operator=(const CXTPReportRecordItem&) = delete;

  virtual CString GetCaption(CXTPReportColumn* column);
  void SetCaption(LPCTSTR caption) { m_caption = caption; }
  // Negative, zero or positive as this item sorts before, with or after
  // other in column; the default compares the captions.
  virtual int Compare(CXTPReportColumn* column, CXTPReportRecordItem* other);
  BOOL IsEditable() const;
  void SetEditable(BOOL editable = TRUE) { m_editable = editable != FALSE; }
  BOOL HasCheckbox() const { return m_checkbox ? TRUE : FALSE; }
  void HasCheckbox(BOOL has) { m_checkbox = has != FALSE; }
  BOOL IsChecked() const { return m_checked ? TRUE : FALSE; }
  void SetChecked(BOOL checked) { m_checked = checked != FALSE; }
  DWORD_PTR GetItemData() const { return m_data; }
  void SetItemData(DWORD_PTR data) { m_data = data; }
  int GetIconIndex() const { return m_icon; }
  void SetIconIndex(int icon) { m_icon = icon; }
  CXTPReportRecordItemEditOptions* GetEditOptions(CXTPReportColumn* column);
  CXTPReportRecord* GetRecord() const { return m_record; }
  int GetIndex() const;

  // A drop-down choice was made; the default shows the constraint's text.
  virtual void OnConstraintChanged(CXTPReportRow* row, CXTPReportRecordItemConstraint* constraint);
  // An edit ended with text; the default takes it as the caption.
  virtual void OnEditChanged(CXTPReportRow* row, LPCTSTR text);
  // The control asks before an edit starts.
  virtual BOOL OnEditChanging(CXTPReportRow*, CString&) { return TRUE; }

protected:
  CString m_caption;

private:
  friend class CXTPReportRecord;
  CXTPReportRecord* m_record = nullptr;
  bool m_editable = true, m_checkbox = false, m_checked = false;
  DWORD_PTR m_data = 0;
  int m_icon = -1;
  std::unique_ptr<CXTPReportRecordItemEditOptions> m_options;
};

class CXTPReportRecordItemText : public CXTPReportRecordItem {
public:
  explicit CXTPReportRecordItemText(LPCTSTR value = nullptr);
  CString GetValue() const { return m_value; }
  void SetValue(LPCTSTR value) { m_value = value; }
  CString GetCaption(CXTPReportColumn* column) override;
  void OnEditChanged(CXTPReportRow* row, LPCTSTR text) override;

protected:
  CString m_value;
};

class CXTPReportRecordItemNumber : public CXTPReportRecordItem {
public:
  explicit CXTPReportRecordItemNumber(double value = 0, LPCTSTR format = "%g");
  double GetValue() const { return m_value; }
  void SetValue(double value) { m_value = value; }
  CString GetCaption(CXTPReportColumn* column) override;
  // Numbers sort by value.
  int Compare(CXTPReportColumn* column, CXTPReportRecordItem* other) override;
  void OnEditChanged(CXTPReportRow* row, LPCTSTR text) override;

protected:
  double m_value;
  CString m_format;
};

class CXTPReportRecord {
public:
  CXTPReportRecord();
  virtual ~CXTPReportRecord();
  CXTPReportRecord(const CXTPReportRecord&) = delete;
  CXTPReportRecord& operator=(const CXTPReportRecord&) = delete;

  // Takes ownership.
  CXTPReportRecordItem* AddItem(CXTPReportRecordItem* item);
  CXTPReportRecordItem* GetItem(int index) const;
  CXTPReportRecordItem* GetItem(CXTPReportColumn* column) const;
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  int IndexOf(const CXTPReportRecordItem* item) const;
  // Children shown under the record when it is expanded; takes ownership.
  CXTPReportRecord* AddChild(CXTPReportRecord* child);
  CXTPReportRecord* RemoveChild(int index);  // ownership back to the caller
  const std::vector<CXTPReportRecord*>& GetChilds() const { return m_childList; }
  BOOL HasChildren() const { return m_childList.empty() ? FALSE : TRUE; }
  CXTPReportRecord* GetParentRecord() const { return m_parent; }
  BOOL IsExpanded() const { return m_expanded ? TRUE : FALSE; }
  void SetExpanded(BOOL expanded) { m_expanded = expanded != FALSE; }
  BOOL IsEditable() const { return m_editable ? TRUE : FALSE; }
  void SetEditable(BOOL editable = TRUE) { m_editable = editable != FALSE; }
  BOOL IsVisible() const { return m_visible ? TRUE : FALSE; }
  void SetVisible(BOOL visible) { m_visible = visible != FALSE; }
  // Position among its parent's children or in the control's records.
  int GetIndex() const { return m_index; }

private:
  friend class CXTPReportRecords;
  std::vector<std::unique_ptr<CXTPReportRecordItem>> m_items;
  std::vector<std::unique_ptr<CXTPReportRecord>> m_children;
  std::vector<CXTPReportRecord*> m_childList;
  CXTPReportRecord* m_parent = nullptr;
  bool m_expanded = true, m_editable = true, m_visible = true;
  int m_index = 0;
};

class CXTPReportRecords {
public:
  CXTPReportRecords();
  ~CXTPReportRecords();
  CXTPReportRecord* Add(CXTPReportRecord* record);
  void RemoveAll();
  // Ownership back to the caller; null for a bad index.
  CXTPReportRecord* RemoveAt(int index);
  int GetCount() const { return static_cast<int>(m_list.size()); }
  CXTPReportRecord* GetAt(int index) const;
  void Move(int from, int to);

private:
  void Renumber();
  std::vector<std::unique_ptr<CXTPReportRecord>> m_records;
  std::vector<CXTPReportRecord*> m_list;
};

class CXTPReportColumn {
public:
  CXTPReportColumn(int itemIndex, LPCTSTR caption, int width, BOOL autoSize = TRUE, int iconId = -1,
                   BOOL sortable = TRUE, BOOL visible = TRUE);
  int GetItemIndex() const { return m_itemIndex; }
  CString GetCaption() const { return m_caption; }
  void SetCaption(LPCTSTR caption) { m_caption = caption; }
  int GetWidth() const { return m_width; }
  void SetWidth(int width) { m_width = width; }
  BOOL IsSortable() const { return m_sortable ? TRUE : FALSE; }
  void SetSortable(BOOL sortable) { m_sortable = sortable != FALSE; }
  BOOL IsVisible() const { return m_visible ? TRUE : FALSE; }
  void SetVisible(BOOL visible) { m_visible = visible != FALSE; }
  BOOL IsAutoSize() const { return m_autoSize ? TRUE : FALSE; }
  BOOL IsSortedIncreasing() const { return m_increasing ? TRUE : FALSE; }
  void SetTreeColumn(BOOL tree) { m_tree = tree != FALSE; }
  BOOL IsTreeColumn() const { return m_tree ? TRUE : FALSE; }
  CXTPReportRecordItemEditOptions* GetEditOptions() { return &m_options; }
  BOOL m_bAllowEdit = TRUE;

private:
  friend class CXTPReportColumns;
  int m_itemIndex;
  CString m_caption;
  int m_width;
  bool m_autoSize, m_sortable, m_visible, m_increasing = true, m_tree = false;
  CXTPReportRecordItemEditOptions m_options;
};

class CXTPReportColumns {
public:
  CXTPReportColumn* Add(CXTPReportColumn* column);
  int GetCount() const { return static_cast<int>(m_columns.size()); }
  CXTPReportColumn* GetAt(int index) const;
  CXTPReportColumn* Find(int itemIndex) const;
  void Clear();
  // One sort column (null: none); Populate sorts by it.
  void SetSortColumn(CXTPReportColumn* column, BOOL increasing);
  CXTPReportColumn* GetSortColumn() const { return m_sort; }

private:
  std::vector<std::unique_ptr<CXTPReportColumn>> m_columns;
  CXTPReportColumn* m_sort = nullptr;
};

class CXTPReportRow {
public:
  CXTPReportRecord* GetRecord() const { return m_record; }
  int GetIndex() const { return m_index; }
  int GetTreeDepth() const { return m_depth; }
  BOOL IsSelected() const { return m_selected ? TRUE : FALSE; }
  BOOL IsFocused() const;
  CRect GetRect() const { return m_rect; }
  BOOL IsHeaderRow() const { return m_kind == 1 ? TRUE : FALSE; }
  BOOL IsFooterRow() const { return m_kind == 2 ? TRUE : FALSE; }
  CXTPReportControl* GetControl() const { return m_control; }

private:
  friend class CXTPReportControl;
  CXTPReportRecord* m_record = nullptr;
  CXTPReportControl* m_control = nullptr;
  int m_index = 0, m_depth = 0, m_kind = 0;
  bool m_selected = false;
  CRect m_rect;
};

class CXTPReportPaintManager {
public:
  virtual ~CXTPReportPaintManager() = default;
  virtual int GetRowHeight(CDC* dc, CXTPReportRow* row);
  int GetHeaderHeight() const { return 20; }
  // Draws an item's caption in rect; a derived manager may draw its own.
  virtual void DrawItemCaption(CDC* dc, CXTPReportRow* row, CXTPReportRecordItem* item, CXTPReportColumn* column,
                               CRect rect);
  void SetColumnStyle(int style) { m_columnStyle = style; }
  int GetColumnStyle() const { return m_columnStyle; }
  static constexpr int kRowHeight = 18;

private:
  int m_columnStyle = 0;
};

class CXTPReportControl : public CWnd {
public:
  CXTPReportControl();
  ~CXTPReportControl() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  CXTPReportColumns* GetColumns() { return &m_columns; }
  CXTPReportColumn* AddColumn(CXTPReportColumn* column) { return m_columns.Add(column); }
  CXTPReportRecords* GetRecords() { return &m_records; }
  CXTPReportRecord* AddRecord(CXTPReportRecord* record) { return m_records.Add(record); }
  CXTPReportRecords* GetHeaderRecords() { return &m_headerRecords; }
  CXTPReportRecords* GetFooterRecords() { return &m_footerRecords; }
  void ShowHeaderRows(BOOL show = TRUE) { m_showHeaderRows = show != FALSE; }
  void ShowFooterRows(BOOL show = TRUE) { m_showFooterRows = show != FALSE; }
  BOOL IsHeaderRowsVisible() const { return m_showHeaderRows ? TRUE : FALSE; }
  BOOL IsFooterRowsVisible() const { return m_showFooterRows ? TRUE : FALSE; }
  void ResetContent();

  // Rebuilds the rows from the records, sorted by the sort column.
  void Populate();
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  // Body rows first, then header rows, then footer rows are separate lists.
  CXTPReportRow* GetRow(int index) const;
  const std::vector<CXTPReportRow*>& GetHeaderRows() const { return m_headerRowList; }
  const std::vector<CXTPReportRow*>& GetFooterRows() const { return m_footerRowList; }
  CXTPReportRow* FindRow(const CXTPReportRecord* record) const;

  void SetPaintManager(CXTPReportPaintManager* manager);  // takes ownership
  CXTPReportPaintManager* GetPaintManager() const { return m_paint.get(); }
  void AllowEdit(BOOL allow) { m_allowEdit = allow != FALSE; }
  BOOL IsAllowEdit() const { return m_allowEdit ? TRUE : FALSE; }
  void SetMultipleSelection(BOOL multiple) { m_multiple = multiple != FALSE; }

  // Selection and focus.
  CXTPReportRow* GetFocusedRow() const { return m_focused; }
  void SetFocusedRow(CXTPReportRow* row, BOOL shiftOrControl = FALSE);
  std::vector<CXTPReportRow*> GetSelectedRows() const;
  void SelectRow(CXTPReportRow* row, bool add);
  void ClearSelection();

  // What the user's hand does: a click on a row (with MK_CONTROL to add to
  // the selection), a click on a check box, a header click that sorts,
  // choosing a drop-down entry, ending an edit. Each answers whether it
  // did anything.
  bool ClickRow(CXTPReportRow* row, UINT keyFlags = 0);
  bool ClickCheckbox(CXTPReportRow* row, int column);
  bool ClickHeader(int column);
  bool ChooseConstraint(CXTPReportRow* row, int column, int constraintIndex);
  bool EditItem(CXTPReportRow* row, int column, const CString& text);

  // Drag and drop: a report takes part with a clipboard format (reports of
  // the same format exchange records) as a source, a target or both.
  void EnableDragDrop(LPCTSTR format, UINT flags);
  const CString& GetDragDropFormat() const { return m_dragFormat; }
  BOOL IsDragSource() const { return (m_dragFlags & xtpReportAllowDrag) && !m_dragFormat.IsEmpty() ? TRUE : FALSE; }
  // A drag on the selected rows begins (false when this report is no
  // source or nothing is selected): the records it carries are those rows'
  // records, in row order, until it ends.
  bool BeginDragRecords();
  void EndDragRecords() { m_dragRecords.clear(); }
  const std::vector<CXTPReportRecord*>& GetDragRecords() const { return m_dragRecords; }
  // Whether this report takes what source drags (its format).
  bool AcceptsDragFrom(const CXTPReportControl& source) const;
  // What the user's hand does in a drag that began on source: passing over
  // point (client coordinates of this report), dropping on the row there
  // (null below the last row), which ends the drag. The parent decides
  // what the records do (the report itself inserts nothing). DropRecords
  // answers whether the drop reached the parent.
  void DragRecordsOver(CXTPReportControl& source, CPoint point);
  bool DropRecords(CXTPReportControl& source, CXTPReportRow* target, CPoint point);
  // The row at point (client coordinates; null where none is).
  CXTPReportRow* HitTestRow(CPoint point) const;

  // Geometry: rows from below the header, each as high as the paint
  // manager says.
  CRect GetItemRect(CXTPReportRow* row, int column) const;

protected:
  void DrawDefault(CDC& dc) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void Layout();
  void SendNotify(UINT code, CXTPReportRow* row, CXTPReportRecordItem* item, CXTPReportColumn* column);
  LRESULT SendDragNotify(UINT code, CXTPReportControl& source, CXTPReportRow* target, CPoint point);
  void AddRows(const std::vector<CXTPReportRecord*>& records, int depth, int kind,
               std::vector<std::unique_ptr<CXTPReportRow>>& out);
  std::vector<CXTPReportRecord*> Sorted(const std::vector<CXTPReportRecord*>& records);

  CXTPReportColumns m_columns;
  CXTPReportRecords m_records, m_headerRecords, m_footerRecords;
  std::vector<std::unique_ptr<CXTPReportRow>> m_rows, m_headerRows, m_footerRows;
  std::vector<CXTPReportRow*> m_headerRowList, m_footerRowList;
  std::unique_ptr<CXTPReportPaintManager> m_paint;
  CXTPReportRow* m_focused = nullptr;
  bool m_allowEdit = false, m_multiple = true, m_showHeaderRows = false, m_showFooterRows = false;
  CString m_dragFormat;
  UINT m_dragFlags = 0;
  std::vector<CXTPReportRecord*> m_dragRecords;
};
