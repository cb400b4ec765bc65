#include "platform/toolkit/ReportControl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/toolkit/ToolkitMetrics.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

// ---- constraints and items

CXTPReportRecordItemConstraint* CXTPReportRecordItemConstraints::AddConstraint(LPCTSTR text, DWORD_PTR data) {
  CXTPReportRecordItemConstraint c;
  c.m_strConstraint = text;
  c.m_dwData = data;
  c.m_nIndex = GetCount();
  m_items.push_back(c);
  return &m_items.back();
}

CXTPReportRecordItemConstraint* CXTPReportRecordItemConstraints::GetAt(int index) {
  return index >= 0 && index < GetCount() ? &m_items[index] : nullptr;
}

int CXTPReportRecordItemConstraints::FindConstraint(DWORD_PTR data) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_items[i].m_dwData == data) return i;
  return -1;
}

int CXTPReportRecordItemConstraints::FindConstraint(LPCTSTR text) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_items[i].m_strConstraint == CString(text)) return i;
  return -1;
}

CXTPReportRecordItem::CXTPReportRecordItem() = default;
CXTPReportRecordItem::~CXTPReportRecordItem() = default;

CString CXTPReportRecordItem::GetCaption(CXTPReportColumn*) { return m_caption; }

int CXTPReportRecordItem::Compare(CXTPReportColumn* column, CXTPReportRecordItem* other) {
  if (other == nullptr) return 1;
  return GetCaption(column).Compare(other->GetCaption(column));
}

BOOL CXTPReportRecordItem::IsEditable() const {
  return m_editable && (m_record == nullptr || m_record->IsEditable()) ? TRUE : FALSE;
}

CXTPReportRecordItemEditOptions* CXTPReportRecordItem::GetEditOptions(CXTPReportColumn* column) {
  if (m_options) return m_options.get();
  if (column) return column->GetEditOptions();
  m_options = std::make_unique<CXTPReportRecordItemEditOptions>();
  return m_options.get();
}

int CXTPReportRecordItem::GetIndex() const { return m_record ? m_record->IndexOf(this) : -1; }

void CXTPReportRecordItem::OnConstraintChanged(CXTPReportRow*, CXTPReportRecordItemConstraint* constraint) {
  if (constraint) m_caption = constraint->m_strConstraint;
}

void CXTPReportRecordItem::OnEditChanged(CXTPReportRow*, LPCTSTR text) { m_caption = text; }

CXTPReportRecordItemText::CXTPReportRecordItemText(LPCTSTR value) : m_value(value) {}

CString CXTPReportRecordItemText::GetCaption(CXTPReportColumn*) { return m_caption.IsEmpty() ? m_value : m_caption; }

void CXTPReportRecordItemText::OnEditChanged(CXTPReportRow*, LPCTSTR text) {
  m_value = text;
  m_caption.Empty();
}

CXTPReportRecordItemNumber::CXTPReportRecordItemNumber(double value, LPCTSTR format)
    : m_value(value), m_format(format && *format ? format : "%g") {}

CString CXTPReportRecordItemNumber::GetCaption(CXTPReportColumn*) {
  if (!m_caption.IsEmpty()) return m_caption;
  char buffer[64];
  // The format is the program's own, never outside input; one number only.
  std::snprintf(buffer, sizeof buffer, m_format.GetString(), m_value);
  return CString(buffer);
}

int CXTPReportRecordItemNumber::Compare(CXTPReportColumn* column, CXTPReportRecordItem* other) {
  auto* number = dynamic_cast<CXTPReportRecordItemNumber*>(other);
  if (number == nullptr) return CXTPReportRecordItem::Compare(column, other);
  return m_value < number->m_value ? -1 : (m_value > number->m_value ? 1 : 0);
}

void CXTPReportRecordItemNumber::OnEditChanged(CXTPReportRow*, LPCTSTR text) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end != text && end && *end == '\0') m_value = v;
}

// ---- records

CXTPReportRecord::CXTPReportRecord() = default;
CXTPReportRecord::~CXTPReportRecord() = default;

CXTPReportRecordItem* CXTPReportRecord::AddItem(CXTPReportRecordItem* item) {
  if (item == nullptr) return nullptr;
  item->m_record = this;
  m_items.emplace_back(item);
  return item;
}

CXTPReportRecordItem* CXTPReportRecord::GetItem(int index) const {
  return index >= 0 && index < GetItemCount() ? m_items[index].get() : nullptr;
}

CXTPReportRecordItem* CXTPReportRecord::GetItem(CXTPReportColumn* column) const {
  return column ? GetItem(column->GetItemIndex()) : nullptr;
}

int CXTPReportRecord::IndexOf(const CXTPReportRecordItem* item) const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (m_items[i].get() == item) return i;
  return -1;
}

CXTPReportRecord* CXTPReportRecord::AddChild(CXTPReportRecord* child) {
  if (child == nullptr) return nullptr;
  child->m_parent = this;
  child->m_index = static_cast<int>(m_childList.size());
  m_children.emplace_back(child);
  m_childList.push_back(child);
  return child;
}

CXTPReportRecord* CXTPReportRecord::RemoveChild(int index) {
  if (index < 0 || index >= static_cast<int>(m_children.size())) return nullptr;
  CXTPReportRecord* child = m_children[index].release();
  m_children.erase(m_children.begin() + index);
  m_childList.erase(m_childList.begin() + index);
  for (size_t i = 0; i < m_childList.size(); ++i) m_childList[i]->m_index = static_cast<int>(i);
  child->m_parent = nullptr;
  return child;
}

CXTPReportRecords::CXTPReportRecords() = default;
CXTPReportRecords::~CXTPReportRecords() = default;

CXTPReportRecord* CXTPReportRecords::Add(CXTPReportRecord* record) {
  if (record == nullptr) return nullptr;
  record->m_index = GetCount();
  m_records.emplace_back(record);
  m_list.push_back(record);
  return record;
}

void CXTPReportRecords::RemoveAll() {
  m_list.clear();
  m_records.clear();
}

CXTPReportRecord* CXTPReportRecords::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  CXTPReportRecord* r = m_records[index].release();
  m_records.erase(m_records.begin() + index);
  m_list.erase(m_list.begin() + index);
  Renumber();
  return r;
}

CXTPReportRecord* CXTPReportRecords::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_list[index] : nullptr;
}

void CXTPReportRecords::Move(int from, int to) {
  if (from < 0 || from >= GetCount() || to < 0 || to >= GetCount() || from == to) return;
  auto r = std::move(m_records[from]);
  m_records.erase(m_records.begin() + from);
  m_records.insert(m_records.begin() + to, std::move(r));
  for (int i = 0; i < GetCount(); ++i) m_list[i] = m_records[i].get();
  Renumber();
}

void CXTPReportRecords::Renumber() {
  for (int i = 0; i < GetCount(); ++i) m_list[i]->m_index = i;
}

// ---- columns

CXTPReportColumn::CXTPReportColumn(int itemIndex, LPCTSTR caption, int width, BOOL autoSize, int, BOOL sortable,
                                   BOOL visible)
    : m_itemIndex(itemIndex), m_caption(caption), m_width(std::max(0, width)), m_autoSize(autoSize != FALSE),
      m_sortable(sortable != FALSE), m_visible(visible != FALSE) {}

CXTPReportColumn* CXTPReportColumns::Add(CXTPReportColumn* column) {
  if (column == nullptr) return nullptr;
  m_columns.emplace_back(column);
  return column;
}

CXTPReportColumn* CXTPReportColumns::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_columns[index].get() : nullptr;
}

CXTPReportColumn* CXTPReportColumns::Find(int itemIndex) const {
  for (const auto& c : m_columns)
    if (c->GetItemIndex() == itemIndex) return c.get();
  return nullptr;
}

void CXTPReportColumns::Clear() {
  m_sort = nullptr;
  m_columns.clear();
}

void CXTPReportColumns::SetSortColumn(CXTPReportColumn* column, BOOL increasing) {
  m_sort = column;
  if (column) column->m_increasing = increasing != FALSE;
}

// ---- rows and paint manager

BOOL CXTPReportRow::IsFocused() const { return m_control && m_control->GetFocusedRow() == this ? TRUE : FALSE; }

int CXTPReportPaintManager::GetRowHeight(CDC*, CXTPReportRow*) { return kRowHeight; }

void CXTPReportPaintManager::DrawItemCaption(CDC* dc, CXTPReportRow*, CXTPReportRecordItem* item,
                                             CXTPReportColumn* column, CRect rect) {
  rect.left += 3;
  dc->DrawText(item->GetCaption(column), &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// ---- control

CXTPReportControl::CXTPReportControl() : m_paint(std::make_unique<CXTPReportPaintManager>()) {}
CXTPReportControl::~CXTPReportControl() = default;

BOOL CXTPReportControl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, "OvReportControl", "", style | WS_CHILD, rect, parent, id);
}

void CXTPReportControl::SetPaintManager(CXTPReportPaintManager* manager) {
  if (manager == nullptr) return;
  m_paint.reset(manager);
  Layout();
}

void CXTPReportControl::ResetContent() {
  m_focused = nullptr;
  m_dragRecords.clear();
  m_rows.clear();
  m_headerRows.clear();
  m_footerRows.clear();
  m_headerRowList.clear();
  m_footerRowList.clear();
  m_records.RemoveAll();
}

std::vector<CXTPReportRecord*> CXTPReportControl::Sorted(const std::vector<CXTPReportRecord*>& records) {
  CXTPReportColumn* column = m_columns.GetSortColumn();
  std::vector<CXTPReportRecord*> v = records;
  if (column == nullptr || v.size() < 2) return v;
  const bool increasing = column->IsSortedIncreasing() != FALSE;
  // Whether b must come before a; only a strict "before" moves a record, so
  // equal keys keep their order. A bottom-up merge only ever compares the
  // heads of two runs, so a comparison that is not a strict weak ordering
  // gives some order of the same records, never a fault.
  auto before = [&](CXTPReportRecord* b, CXTPReportRecord* a) {
    CXTPReportRecordItem* ib = b->GetItem(column);
    CXTPReportRecordItem* ia = a->GetItem(column);
    if (ib == nullptr || ia == nullptr) return false;  // a record without the item keeps its place
    const int c = ib->Compare(column, ia);
    return increasing ? c < 0 : c > 0;
  };
  std::vector<CXTPReportRecord*> buffer(v.size());
  for (size_t width = 1; width < v.size(); width *= 2) {
    for (size_t lo = 0; lo < v.size(); lo += 2 * width) {
      const size_t mid = std::min(lo + width, v.size());
      const size_t hi = std::min(lo + 2 * width, v.size());
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) buffer[k++] = before(v[j], v[i]) ? v[j++] : v[i++];
      while (i < mid) buffer[k++] = v[i++];
      while (j < hi) buffer[k++] = v[j++];
    }
    v.swap(buffer);
  }
  return v;
}

void CXTPReportControl::AddRows(const std::vector<CXTPReportRecord*>& records, int depth, int kind,
                                std::vector<std::unique_ptr<CXTPReportRow>>& out) {
  const std::vector<CXTPReportRecord*> ordered = kind == 0 ? Sorted(records) : records;
  for (CXTPReportRecord* record : ordered) {
    if (!record->IsVisible()) continue;
    auto row = std::make_unique<CXTPReportRow>();
    row->m_record = record;
    row->m_control = this;
    row->m_depth = depth;
    row->m_kind = kind;
    row->m_index = static_cast<int>(out.size());
    out.push_back(std::move(row));
    if (record->IsExpanded() && record->HasChildren()) AddRows(record->GetChilds(), depth + 1, kind, out);
  }
}

void CXTPReportControl::Populate() {
  // Selection and focus belong to records: they survive the rebuild.
  std::vector<const CXTPReportRecord*> selected;
  for (CXTPReportRow* r : GetSelectedRows()) selected.push_back(r->GetRecord());
  const CXTPReportRecord* focused = m_focused ? m_focused->GetRecord() : nullptr;
  m_focused = nullptr;
  auto collect = [](CXTPReportRecords& records) {
    std::vector<CXTPReportRecord*> v;
    for (int i = 0; i < records.GetCount(); ++i) v.push_back(records.GetAt(i));
    return v;
  };
  m_rows.clear();
  m_headerRows.clear();
  m_footerRows.clear();
  AddRows(collect(m_records), 0, 0, m_rows);
  AddRows(collect(m_headerRecords), 0, 1, m_headerRows);
  AddRows(collect(m_footerRecords), 0, 2, m_footerRows);
  m_headerRowList.clear();
  m_footerRowList.clear();
  for (auto& r : m_headerRows) m_headerRowList.push_back(r.get());
  for (auto& r : m_footerRows) m_footerRowList.push_back(r.get());
  for (auto* list : {&m_rows, &m_headerRows, &m_footerRows})
    for (auto& r : *list) {
      if (std::find(selected.begin(), selected.end(), r->GetRecord()) != selected.end()) r->m_selected = true;
      if (r->GetRecord() == focused) m_focused = r.get();
    }
  Layout();
}

CXTPReportRow* CXTPReportControl::GetRow(int index) const {
  return index >= 0 && index < GetRowCount() ? m_rows[index].get() : nullptr;
}

CXTPReportRow* CXTPReportControl::FindRow(const CXTPReportRecord* record) const {
  for (auto* list : {&m_rows, &m_headerRows, &m_footerRows})
    for (auto& r : *list)
      if (r->GetRecord() == record) return r.get();
  return nullptr;
}

void CXTPReportControl::Layout() {
  toolkit::TextMeasure measure;
  int y = m_paint->GetHeaderHeight();
  auto place = [&](std::vector<std::unique_ptr<CXTPReportRow>>& rows, bool shown) {
    for (auto& r : rows) {
      const int h = shown ? std::max(1, m_paint->GetRowHeight(&measure.Dc(), r.get())) : 0;
      CRect client;
      GetClientRect(&client);
      r->m_rect = CRect(0, y, client.right, y + h);
      y += h;
    }
  };
  place(m_headerRows, m_showHeaderRows);
  place(m_rows, true);
  place(m_footerRows, m_showFooterRows);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

CRect CXTPReportControl::GetItemRect(CXTPReportRow* row, int column) const {
  if (row == nullptr) return CRect();
  CRect client;
  GetClientRect(&client);
  int total = 0;
  bool autoSize = false;
  for (int i = 0; i < m_columns.GetCount(); ++i)
    if (m_columns.GetAt(i)->IsVisible()) {
      total += m_columns.GetAt(i)->GetWidth();
      autoSize = autoSize || m_columns.GetAt(i)->IsAutoSize();
    }
  int x = 0;
  for (int i = 0; i < m_columns.GetCount(); ++i) {
    CXTPReportColumn* c = m_columns.GetAt(i);
    if (!c->IsVisible()) continue;
    // Auto-sized columns share the client width in proportion to theirs.
    const int w = autoSize && total > 0 ? c->GetWidth() * client.Width() / total : c->GetWidth();
    if (i == column) return CRect(x, row->m_rect.top, x + w, row->m_rect.bottom);
    x += w;
  }
  return CRect();
}

std::vector<CXTPReportRow*> CXTPReportControl::GetSelectedRows() const {
  std::vector<CXTPReportRow*> v;
  for (auto* list : {&m_headerRows, &m_rows, &m_footerRows})
    for (auto& r : *list)
      if (r->m_selected) v.push_back(r.get());
  return v;
}

void CXTPReportControl::ClearSelection() {
  for (auto* list : {&m_headerRows, &m_rows, &m_footerRows})
    for (auto& r : *list) r->m_selected = false;
}

void CXTPReportControl::SelectRow(CXTPReportRow* row, bool add) {
  if (!add || !m_multiple) ClearSelection();
  if (row) row->m_selected = true;
  SendNotify(XTP_NM_REPORT_SELCHANGED, row, nullptr, nullptr);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CXTPReportControl::SetFocusedRow(CXTPReportRow* row, BOOL shiftOrControl) {
  m_focused = row;
  SelectRow(row, shiftOrControl != FALSE);
}

void CXTPReportControl::SendNotify(UINT code, CXTPReportRow* row, CXTPReportRecordItem* item,
                                   CXTPReportColumn* column) {
  CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
  if (parent == nullptr) return;
  XTP_NM_REPORTRECORDITEM nm{};
  nm.hdr.hwndFrom = GetSafeHwnd();
  nm.hdr.idFrom = GetDlgCtrlID();
  nm.hdr.code = code;
  nm.pRow = row;
  nm.pItem = item;
  nm.pColumn = column;
  parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void CXTPReportControl::EnableDragDrop(LPCTSTR format, UINT flags) {
  m_dragFormat = format != nullptr ? format : "";
  m_dragFlags = flags;
}

bool CXTPReportControl::AcceptsDragFrom(const CXTPReportControl& source) const {
  return (m_dragFlags & xtpReportAllowDrop) && !m_dragFormat.IsEmpty() && source.IsDragSource() &&
         source.m_dragFormat == m_dragFormat && !source.m_dragRecords.empty();
}

bool CXTPReportControl::BeginDragRecords() {
  m_dragRecords.clear();
  if (!IsDragSource()) return false;
  for (CXTPReportRow* row : GetSelectedRows())
    if (row->GetRecord() != nullptr) m_dragRecords.push_back(row->GetRecord());
  return !m_dragRecords.empty();
}

CXTPReportRow* CXTPReportControl::HitTestRow(CPoint point) const {
  for (const auto& row : m_rows) {
    const CRect r = GetItemRect(row.get(), 0);
    if (point.y >= r.top && point.y < r.bottom) return row.get();
  }
  return nullptr;
}

LRESULT CXTPReportControl::SendDragNotify(UINT code, CXTPReportControl& source, CXTPReportRow* target, CPoint point) {
  CWnd* parent = GetSafeHwnd() ? GetParent() : nullptr;
  if (parent == nullptr) return 0;
  // A copy: the parent may repopulate the source, which ends the drag.
  const std::vector<CXTPReportRecord*> records = source.m_dragRecords;
  XTP_NM_REPORTDRAGDROP nm{};
  nm.hdr.hwndFrom = GetSafeHwnd();
  nm.hdr.idFrom = GetDlgCtrlID();
  nm.hdr.code = code;
  nm.pRecords = &records;
  nm.pTargetRow = target;
  nm.pTargetRecord = target != nullptr ? target->GetRecord() : nullptr;
  nm.pt = point;
  return parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void CXTPReportControl::DragRecordsOver(CXTPReportControl& source, CPoint point) {
  if (AcceptsDragFrom(source)) SendDragNotify(XTP_NM_REPORT_DRAGOVER, source, HitTestRow(point), point);
}

bool CXTPReportControl::DropRecords(CXTPReportControl& source, CXTPReportRow* target, CPoint point) {
  if (!AcceptsDragFrom(source)) {
    source.EndDragRecords();
    return false;
  }
  SendDragNotify(XTP_NM_REPORT_DROP, source, target, point);
  source.EndDragRecords();
  return true;
}

bool CXTPReportControl::ClickRow(CXTPReportRow* row, UINT keyFlags) {
  if (row == nullptr) return false;
  if ((keyFlags & MK_CONTROL) && row->m_selected) {
    row->m_selected = false;
    m_focused = row;
    SendNotify(XTP_NM_REPORT_SELCHANGED, row, nullptr, nullptr);
    return true;
  }
  SetFocusedRow(row, (keyFlags & MK_CONTROL) ? TRUE : FALSE);
  return true;
}

bool CXTPReportControl::ClickCheckbox(CXTPReportRow* row, int column) {
  CXTPReportColumn* c = m_columns.GetAt(column);
  CXTPReportRecordItem* item = row && c ? row->GetRecord()->GetItem(c) : nullptr;
  if (item == nullptr || !item->HasCheckbox() || !item->IsEditable()) return false;
  item->SetChecked(!item->IsChecked());
  SendNotify(XTP_NM_REPORT_CHECKED, row, item, c);
  if (GetSafeHwnd()) Invalidate(FALSE);
  return true;
}

bool CXTPReportControl::ClickHeader(int column) {
  CXTPReportColumn* c = m_columns.GetAt(column);
  if (c == nullptr || !c->IsSortable()) return false;
  const BOOL increasing = m_columns.GetSortColumn() == c ? !c->IsSortedIncreasing() : TRUE;
  m_columns.SetSortColumn(c, increasing);
  SendNotify(XTP_NM_REPORT_HEADER_CLICK, nullptr, nullptr, c);
  Populate();
  return true;
}

bool CXTPReportControl::ChooseConstraint(CXTPReportRow* row, int column, int constraintIndex) {
  CXTPReportColumn* c = m_columns.GetAt(column);
  CXTPReportRecordItem* item = row && c ? row->GetRecord()->GetItem(c) : nullptr;
  if (item == nullptr || !m_allowEdit || !c->m_bAllowEdit || !item->IsEditable()) return false;
  CXTPReportRecordItemConstraint* constraint = item->GetEditOptions(c)->GetConstraints()->GetAt(constraintIndex);
  if (constraint == nullptr) return false;
  item->OnConstraintChanged(row, constraint);
  SendNotify(XTP_NM_REPORT_VALUECHANGED, row, item, c);
  if (GetSafeHwnd()) Invalidate(FALSE);
  return true;
}

bool CXTPReportControl::EditItem(CXTPReportRow* row, int column, const CString& text) {
  CXTPReportColumn* c = m_columns.GetAt(column);
  CXTPReportRecordItem* item = row && c ? row->GetRecord()->GetItem(c) : nullptr;
  if (item == nullptr || !m_allowEdit || !c->m_bAllowEdit || !item->IsEditable()) return false;
  CXTPReportRecordItemEditOptions* options = item->GetEditOptions(c);
  // A list that may not be typed into takes only its own entries.
  if (options->m_bConstraintEdit && options->GetConstraints()->FindConstraint(static_cast<LPCTSTR>(text)) < 0)
    return false;
  CString edited = text;
  if (!item->OnEditChanging(row, edited)) return false;
  item->OnEditChanged(row, edited);
  SendNotify(XTP_NM_REPORT_VALUECHANGED, row, item, c);
  if (GetSafeHwnd()) Invalidate(FALSE);
  return true;
}

LRESULT CXTPReportControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN) {
    const CPoint p(static_cast<short>(lParam & 0xFFFF), static_cast<short>((lParam >> 16) & 0xFFFF));
    if (p.y < m_paint->GetHeaderHeight()) {
      for (int i = 0; i < m_columns.GetCount(); ++i) {
        CXTPReportRow probe;
        probe.m_rect = CRect(0, 0, 1, m_paint->GetHeaderHeight());
        if (GetItemRect(&probe, i).PtInRect(p)) return ClickHeader(i), 0;
      }
      return 0;
    }
    for (auto* list : {&m_headerRows, &m_rows, &m_footerRows})
      for (auto& r : *list)
        if (r->m_rect.PtInRect(p)) {
          for (int i = 0; i < m_columns.GetCount(); ++i) {
            const CRect cell = GetItemRect(r.get(), i);
            CXTPReportRecordItem* item = r->GetRecord()->GetItem(m_columns.GetAt(i));
            if (item && item->HasCheckbox() && cell.PtInRect(p) && p.x < cell.left + 18) ClickCheckbox(r.get(), i);
          }
          ClickRow(r.get(), static_cast<UINT>(wParam));
          return 0;
        }
    return 0;
  }
  // A key pressed in the list is told to the parent (NM_KEYDOWN with the
  // virtual key), which decides what it does: the report has no key
  // commands of its own.
  if (message == WM_KEYDOWN) {
    if (CWnd* parent = GetParent()) {
      NMKEY nm{};
      nm.hdr.hwndFrom = GetSafeHwnd();
      nm.hdr.idFrom = GetDlgCtrlID();
      nm.hdr.code = NM_KEYDOWN;
      nm.nVKey = static_cast<UINT>(wParam);
      nm.uFlags = static_cast<UINT>(HIWORD(static_cast<DWORD_PTR>(lParam)));
      parent->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    }
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CXTPReportControl::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  toolkit::FontSet fonts;
  dc.FillSolidRect(&client, RGB(255, 255, 255));
  dc.SetBkMode(TRANSPARENT);
  CFont* old = dc.SelectObject(&fonts.Font(toolkit::FontRole::Body));
  CXTPReportRow header;
  header.m_rect = CRect(0, 0, client.right, m_paint->GetHeaderHeight());
  for (int i = 0; i < m_columns.GetCount(); ++i) {
    CXTPReportColumn* c = m_columns.GetAt(i);
    if (!c->IsVisible()) continue;
    CRect r = GetItemRect(&header, i);
    dc.FillSolidRect(&r, RGB(240, 240, 240));
    dc.Draw3dRect(&r, RGB(255, 255, 255), RGB(160, 160, 160));
    dc.SetTextColor(RGB(0, 0, 0));
    CRect t(r.left + 4, r.top, r.right - 12, r.bottom);
    dc.DrawText(c->GetCaption(), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (m_columns.GetSortColumn() == c) {
      const int mx = r.right - 8;
      const POINT up[] = {{mx - 4, r.top + 12}, {mx + 4, r.top + 12}, {mx, r.top + 7}};
      const POINT down[] = {{mx - 4, r.top + 8}, {mx + 4, r.top + 8}, {mx, r.top + 13}};
      dc.Polygon(c->IsSortedIncreasing() ? up : down, 3);
    }
  }
  auto drawRows = [&](std::vector<std::unique_ptr<CXTPReportRow>>& rows) {
    for (auto& r : rows) {
      if (r->m_rect.IsRectEmpty()) continue;
      if (r->m_selected) dc.FillSolidRect(&r->m_rect, RGB(51, 153, 255));
      dc.SetTextColor(r->m_selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
      for (int i = 0; i < m_columns.GetCount(); ++i) {
        CXTPReportColumn* c = m_columns.GetAt(i);
        CXTPReportRecordItem* item = r->GetRecord()->GetItem(c);
        if (!c->IsVisible() || item == nullptr) continue;
        CRect cell = GetItemRect(r.get(), i);
        if (c->IsTreeColumn()) cell.left += r->GetTreeDepth() * 16;
        if (item->HasCheckbox()) {
          const CRect box(cell.left + 3, cell.top + 3, cell.left + 16, cell.top + 16);
          dc.Rectangle(&box);
          if (item->IsChecked()) {
            dc.MoveTo(box.left + 3, box.top + 6);
            dc.LineTo(box.left + 5, box.bottom - 3);
            dc.LineTo(box.right - 3, box.top + 3);
          }
          cell.left += 18;
        }
        m_paint->DrawItemCaption(&dc, r.get(), item, c, cell);
      }
      if (r->IsFocused()) dc.DrawFocusRect(&r->m_rect);
    }
  };
  drawRows(m_headerRows);
  drawRows(m_rows);
  drawRows(m_footerRows);
  dc.SelectObject(old);
}
