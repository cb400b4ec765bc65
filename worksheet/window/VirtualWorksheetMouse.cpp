// The worksheet window's mouse work: selecting by clicking and dragging
// with automatic scrolling, header drop-down menus, the right button,
// resizing and fitting columns and rows, double clicks and the wheel.
#include <algorithm>
#include <cstdlib>

#include "platform/classlib/CMenu.h"
#include "platform/window/InputDelivery.h"
#include "platform/window/CWinApp.h"
#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"
#include "winframework/progress/Progress.h"
#include "worksheet/editing/VWSComboBox.h"
#include "worksheet/model/WorksheetTexts.h"
#include "worksheet/window/VirtualWorksheet.h"

#include "platform/window/InputDelivery.h"

namespace {
constexpr UINT_PTR kDragTimer = 83712;
constexpr UINT kHoverTimer = 7365;
constexpr int kZone = 3;
}  // namespace

bool VirtualWorksheet::ClientToCellCoordinates(CPoint client, CPoint* cell) const {
  *cell = CPoint(0, 0);
  if (!m_rowButtons || m_rowButtons->GetNumButtons() == 0) return false;
  CRect rect;
  GetClientRect(&rect);
  const int nc = m_columnButtons->GetNumButtons(), nr = m_rowButtons->GetNumButtons();
  WorksheetButton* lastColumn = nc > 0 ? m_columnButtons->GetButton(nc) : nullptr;
  WorksheetButton* lastRow = m_rowButtons->GetButton(nr);
  const int top = m_columnButtons->GetNumButtons() > 0 ? m_columnButtons->GetButton(1)->GetY() : 0;
  const int left = m_rowButtons->GetButton(1)->GetX();
  int c = 0, r = 0;
  if (client.x > rect.right - 2 || (lastColumn && client.x >= lastColumn->GetX() + lastColumn->GetWidth())) c = -1;
  else if (client.x < left + 2) c = -2;
  if (client.y > rect.bottom - 2 || client.y >= lastRow->GetY() + lastRow->GetHeight()) r = -3;
  else if (client.y < top + 2) r = -4;
  if (c == 0) {
    if (client.x >= m_corner->GetWidth()) {
      c = -1;
      for (int i = 1; i <= nc; ++i) {
        WorksheetButton* b = m_columnButtons->GetButton(i);
        if (b->GetX() + b->GetWidth() > client.x) {
          c = i;
          break;
        }
      }
    }
  }
  if (r == 0) {
    if (client.y >= m_corner->GetHeight()) {
      r = -3;
      for (int i = 1; i <= nr; ++i) {
        WorksheetButton* b = m_rowButtons->GetButton(i);
        if (b->GetY() + b->GetHeight() > client.y) {
          r = i;
          break;
        }
      }
    }
  }
  *cell = CPoint(c, r);
  return c >= 0 && r >= 0;
}

CPoint VirtualWorksheet::ToSheet(CPoint cell) const {
  return CPoint(cell.x > 0 ? CellToWorksheetCol(cell.x) : cell.x, cell.y > 0 ? CellToWorksheetRow(cell.y) : cell.y);
}

bool VirtualWorksheet::ClientToWorksheetCoordinates(CPoint client, CPoint* sheet) const {
  CPoint cell;
  const bool inside = ClientToCellCoordinates(client, &cell);
  *sheet = ToSheet(cell);
  if (inside && m_interface && (sheet->x > m_interface->GetCols() || sheet->y > m_interface->GetRows())) return false;
  return inside;
}

void VirtualWorksheet::ShowCursorId(int id) {
  m_cursorId = id;
  HCURSOR cursor = nullptr;
  if (id != 0 && AfxGetApp()) cursor = AfxGetApp()->LoadCursor(static_cast<UINT>(id));
  if (cursor == nullptr) cursor = LoadStandardCursor(32512);
  SetCursor(cursor);
}

LRESULT VirtualWorksheet::OnSetCursorMessage(WPARAM, LPARAM where) {
  // Over the cells the pointer the last move chose stays (a resize zone's
  // arrows), so the arrow does not flicker in before each move.
  if (LOWORD(where) != HTCLIENT) return Default();
  ShowCursorId(m_cursorId);
  return TRUE;
}

// ---- hovering and resize zones ----

void VirtualWorksheet::OnMouseMove(UINT flags, CPoint point) {
  if (m_notReady || m_interface == nullptr || !m_cells) return;
  if (m_selecting) {
    DragSelectionTo(point);
    return;
  }
  if (m_tracking) return;
  if (m_interface->HasToolTips()) {
    m_hoverPoint = point;
    SetTimer(kHoverTimer, 400);
  }
  if (flags & (MK_LBUTTON | MK_RBUTTON | 0x0010)) return;
  CPoint cell;
  ClientToCellCoordinates(point, &cell);
  int direction = 0, targetCol = 0, targetRow = 0;
  WorksheetButton* target = nullptr;
  if (cell.y == 0 && cell.x >= 1) {
    WorksheetButton* b = m_columnButtons->GetButton(cell.x);
    if (point.x < b->GetX() + kZone) {
      direction = 1;
      targetCol = cell.x - 1;
      target = targetCol == 0 ? m_corner.get() : m_columnButtons->GetButton(targetCol);
    } else if (point.x > b->GetX() + b->GetWidth() - 1 - kZone) {
      direction = 1;
      targetCol = cell.x;
      target = b;
    }
  } else if (cell.x == 0 && cell.y >= 1) {
    WorksheetButton* b = m_rowButtons->GetButton(cell.y);
    if (point.y < b->GetY() + kZone) {
      direction = -1;
      targetRow = cell.y - 1;
      target = targetRow == 0 ? m_corner.get() : m_rowButtons->GetButton(targetRow);
    } else if (point.y > b->GetY() + b->GetHeight() - 1 - kZone) {
      direction = -1;
      targetRow = cell.y;
      target = b;
    }
  } else if (cell.x == 0 && cell.y == 0) {
    if (point.x > m_corner->GetWidth() - 1 - kZone) direction = 1;
    else if (point.y > m_corner->GetHeight() - 1 - kZone) direction = -1;
    target = direction ? m_corner.get() : nullptr;
  }
  if (direction != 0 && target != nullptr && m_rowButtons->GetNumButtons() > 0) {
    if (!m_armed) {
      m_armed = true;
      m_resizeDirection = direction;
      m_resizeCol = targetCol;
      m_resizeRow = targetRow;
      target->GetFieldRect(&m_resizeButton);
      ShowCursorId(direction == 1 ? 22000 : 22002);
    }
  } else {
    m_armed = false;
    ShowCursorId(0);
  }
}

// ---- the left button ----

void VirtualWorksheet::OnLButtonDown(UINT flags, CPoint point) {
  if (m_notReady || m_interface == nullptr || !m_cells) return;
  SetFocus();
  if (m_armed) {
    BeginTrackResize();
    return;
  }
  if (HandleButtonMenus(flags, point)) return;
  if (flags & MK_SHIFT) {
    CPoint at;
    if (!ClientToWorksheetCoordinates(point, &at)) {
      if (at.x < 0 || at.y < 0) return;
    }
    if (at.x != 0 || at.y != 0) {
      const SelectionData before = m_selections[1];
      const int last = m_selections.SizeSelectionRegions();
      const SelectionData& region = m_selections[last];
      if (at.x >= 1 && at.y >= 1) {
        const CPoint from = m_active;
        m_selections.SetSelection(&from, &at, 0);
      } else if (at.y == 0 && region.IsAllRowsSelected() && !region.IsAllColsSelected()) {
        int first = region.FirstColumn(), end = region.LastColumn();
        if (at.x < first) first = at.x;
        else end = at.x;
        m_selections.SetColSelection(first, end, last);
      } else if (at.x == 0 && region.IsAllColsSelected() && !region.IsAllRowsSelected()) {
        int first = region.FirstRow(), end = region.LastRow();
        if (at.y < first) first = at.y;
        else end = at.y;
        m_selections.SetRowSelection(first, end, last);
      }
      DrawSelection();
      if (m_selections[1] != before) m_interface->SelectionChanged(&m_selections[1]);
      return;
    }
  }
  TrackSelection(point, flags);
}

void VirtualWorksheet::TrackSelection(CPoint& point, UINT flags) {
  m_dragStartRegion = m_selections[1];
  m_dragStartCount = m_selections.SizeSelectionRegions();
  m_dragNewRegion = m_interface->IsMultiSelect() && (flags & MK_CONTROL) != 0;
  CPoint at;
  if (!ClientToWorksheetCoordinates(point, &at)) return;
  CPoint active(at.x, at.y);
  if (at.x == 0) active.x = std::max(1, static_cast<int>(m_active.x));
  if (at.y == 0) active.y = std::max(1, static_cast<int>(m_active.y));
  // A click in the drop-down part of a visible combo cell.
  bool comboClick = false;
  if (at.x >= 1 && at.y >= 1) {
    const FieldDef* def = m_interface->GetFieldDef(at.x, at.y, true);
    const int c = WorksheetToCellCol(at.x), r = WorksheetToCellRow(at.y);
    if (def && def->GetType() == FieldDef::ComboField && c >= 1 && r >= 1) {
      CRect rect;
      m_cells->GetCell(c, r)->GetFieldRect(&rect);
      comboClick = point.x >= rect.right - WorksheetCell::GetDropDownWidth() &&
                   point.y < rect.top + WorksheetCell::GetDropDownHeight();
    }
  }
  m_dragRegion = m_dragNewRegion ? m_selections.SizeSelectionRegions() + 1 : 1;
  bool inRegion = false;
  if (comboClick && !m_dragNewRegion) {
    for (int n = 1; n <= m_selections.SizeSelectionRegions(); ++n) {
      int c1, c2, r1, r2;
      m_selections[n].GetColSelection(&c1, &c2);
      m_selections[n].GetRowSelection(&r1, &r2);
      if (at.x >= c1 && at.x <= c2 && at.y >= r1 && at.y <= r2) inRegion = true;
    }
  }
  if (m_dragNewRegion) {
    m_selections.SetSelection(&at, &at, m_dragRegion);
  } else {
    if (!PrivateSetActiveCell(active.x, active.y, false, false)) {
      ReleaseCapture();
      return;
    }
    if (!comboClick || !inRegion) m_selections.SetSelection(&at, &at, 0);
  }
  const SelectionData& region = m_selections[m_dragRegion];
  m_dragAnchor = CPoint(region.IsAllColsSelected() ? 0 : region.FirstColumn(),
                        region.IsAllRowsSelected() ? 0 : region.FirstRow());
  m_dragCorner = CPoint(region.IsAllColsSelected() ? 0 : region.LastColumn(),
                        region.IsAllRowsSelected() ? 0 : region.LastRow());
  DrawSelection();
  if (comboClick) {
    if (!m_dragNewRegion) m_interface->SelectionChanged(&m_selections[1]);
    if (m_combo) m_combo->ShowDropDown(TRUE);
    return;
  }
  SetCapture();
  SetFocus();
  SetTimer(kDragTimer, 10);
  m_selecting = true;
}

void VirtualWorksheet::DragSelectionTo(CPoint point) {
  CPoint cell;
  ClientToCellCoordinates(point, &cell);
  CPoint at = ToSheet(cell);
  if (m_dragAnchor.y != 0 && at.y == 0) at.y = 1;
  if (m_dragAnchor.x != 0 && at.x == 0) at.x = 1;
  bool changed = false;
  // A whole-row (whole-column) drag stays one.
  if (m_dragAnchor.x != 0 && at.x >= 0 && at.x != m_dragCorner.x) {
    m_dragCorner.x = at.x;
    changed = true;
  }
  if (m_dragAnchor.y != 0 && at.y >= 0 && at.y != m_dragCorner.y) {
    m_dragCorner.y = at.y;
    changed = true;
  }
  const int cols = m_interface->GetCols(), rows = m_interface->GetRows();
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  if (m_dragAnchor.x != 0 && at.x < 0 && m_horizontalBar && GetScrollInfo(SB_HORZ, &info)) {
    if (at.x == -1) {
      if (info.nPos < info.nMax - static_cast<int>(info.nPage) + 1) {
        m_dragCorner.x = std::min(cols, static_cast<int>(m_dragCorner.x) + 1);
        SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
      } else {
        m_dragCorner.x = cols;
      }
      changed = true;
    } else if (at.x == -2) {
      if (info.nPos > info.nMin) {
        m_dragCorner.x = std::max(1, static_cast<int>(m_dragCorner.x) - 1);
        SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
      } else {
        m_dragCorner.x = 1;
      }
      changed = true;
    }
  }
  info = SCROLLINFO{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  if (m_dragAnchor.y != 0 && at.y < 0 && m_verticalBar && GetScrollInfo(SB_VERT, &info)) {
    if (at.y == -3) {
      if (info.nPos < info.nMax - static_cast<int>(info.nPage) + 1) {
        m_dragCorner.y = std::min(rows, static_cast<int>(m_dragCorner.y) + 1);
        SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
      } else {
        m_dragCorner.y = rows;
      }
      changed = true;
    } else if (at.y == -4) {
      if (info.nPos > info.nMin) {
        m_dragCorner.y = std::max(1, static_cast<int>(m_dragCorner.y) - 1);
        SendMessage(WM_VSCROLL, SB_LINEUP, 0);
      } else {
        m_dragCorner.y = 1;
      }
      changed = true;
    }
  }
  if (!changed) return;
  const CPoint from(std::min(m_dragAnchor.x, m_dragCorner.x), std::min(m_dragAnchor.y, m_dragCorner.y));
  const CPoint to(std::max(m_dragAnchor.x, m_dragCorner.x), std::max(m_dragAnchor.y, m_dragCorner.y));
  m_selections.SetSelection(&from, &to, m_dragRegion == 1 ? 1 : m_dragRegion);
  DrawSelection();
}

void VirtualWorksheet::SelectionDragStep() {
  if (!m_selecting) return;
  if (GetAsyncKeyState(VK_LBUTTON) >= 0) {
    EndSelectionDrag();
    return;
  }
  CPoint cursor;
  GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  DragSelectionTo(cursor);
}

void VirtualWorksheet::EndSelectionDrag() {
  m_selecting = false;
  KillTimer(kDragTimer);
  ReleaseCapture();
  SelectionData& region = m_selections[m_dragRegion];
  if (!region.IsAllColsSelected() && region.LastColumn() > m_interface->GetCols())
    m_selections.SetColSelection(region.FirstColumn(), m_interface->GetCols(), m_dragRegion);
  if (!region.IsAllRowsSelected() && region.LastRow() > m_interface->GetRows())
    m_selections.SetRowSelection(region.FirstRow(), m_interface->GetRows(), m_dragRegion);
  if (!m_dragNewRegion) {
    if (m_selections[1] != m_dragStartRegion) m_interface->SelectionChanged(&m_selections[1]);
    else if (m_selections.SizeSelectionRegions() < m_dragStartCount) m_interface->SelectionsRemoved();
  } else if (m_dragRegion > 1) {
    m_interface->SelectionAdded(&m_selections[m_dragRegion]);
  }
  DrawSelection();
}

void VirtualWorksheet::OnLButtonUp(UINT, CPoint point) {
  if (m_tracking) {
    EndTrackResize(point);
    return;
  }
  if (m_selecting) {
    DragSelectionTo(point);
    EndSelectionDrag();
  }
}

// ---- header menus ----

bool VirtualWorksheet::HandleButtonMenus(UINT flags, CPoint point) {
  if (!m_interface->GetEnableWorksheetButtonDropDownMenu()) return false;
  CPoint cell;
  ClientToCellCoordinates(point, &cell);
  if (cell.x < 0 || cell.y < 0) return false;
  const CPoint at = ToSheet(cell);
  const bool rowHeader = cell.x == 0 && cell.y >= 1, columnHeader = cell.y == 0 && cell.x >= 1;
  if (!rowHeader && !columnHeader) return false;
  WorksheetButton* button = rowHeader ? m_rowButtons->GetButton(cell.y) : m_columnButtons->GetButton(cell.x);
  if (!button->IsVisible() || !button->HitMenuButton(point)) return false;
  CMenu* menu = m_interface->GetWorksheetButtonDropDownMenu(rowHeader ? 0 : at.x, rowHeader ? at.y : 0);
  if (menu == nullptr) return false;
  CPoint where(button->GetX(), button->GetY() + button->GetHeight());
  ClientToScreen(&where);
  const SelectionData before = m_selections[1];
  const int index = rowHeader ? at.y : at.x;
  bool allWhole = true, inside = false;
  for (int n = 1; n <= m_selections.SizeSelectionRegions(); ++n) {
    const SelectionData& region = m_selections[n];
    const bool whole = rowHeader ? region.IsAllColsSelected() && !region.IsAllRowsSelected()
                                 : region.IsAllRowsSelected() && !region.IsAllColsSelected();
    if (!whole) allWhole = false;
    int first, last;
    if (rowHeader) region.GetRowSelection(&first, &last);
    else region.GetColSelection(&first, &last);
    if (whole && index >= first && index <= last) inside = true;
  }
  const CPoint whole = rowHeader ? CPoint(0, index) : CPoint(index, 0);
  auto selectAlone = [&] { m_selections.SetSelection(&whole, &whole, 0); };
  bool stayed = false;
  if (!allWhole) {
    selectAlone();
  } else if (inside) {
    stayed = true;
  } else if (flags & MK_SHIFT) {
    const int last = m_selections.SizeSelectionRegions();
    int first, end;
    if (rowHeader) m_selections[last].GetRowSelection(&first, &end);
    else m_selections[last].GetColSelection(&first, &end);
    if (index < first) first = index;
    else end = index;
    if (rowHeader) m_selections.SetRowSelection(first, end, last);
    else m_selections.SetColSelection(first, end, last);
  } else if (flags & MK_CONTROL) {
    const int added = m_selections.SizeSelectionRegions() + 1;
    m_selections.SetSelection(&whole, &whole, added);
    m_interface->SelectionAdded(&m_selections[added]);
  } else {
    selectAlone();
  }
  MoveActiveToPrimarySelection();
  if (!stayed) DrawSelection();
  if (m_selections[1] != before) m_interface->SelectionChanged(&m_selections[1]);
  CCmdTarget* owner = m_interface->GetPopupMenuOwner();
  CWnd* ownerWindow = dynamic_cast<CWnd*>(owner);
  menu->TrackPopupMenu(0, where.x, where.y, ownerWindow ? ownerWindow : this);
  return true;
}

// ---- resizing ----

void VirtualWorksheet::BeginTrackResize() {
  if (!ResetControls(true, false)) return;
  ResetControls(false, true);
  if (!m_rowButtons || m_rowButtons->GetNumButtons() == 0) return;
  SetFocus();
  m_tracking = true;
  CRect client;
  GetClientRect(&client);
  CPoint cursor;
  GetCursorPos(&cursor);
  CRect confine;
  if (m_resizeDirection == 1) {
    CPoint a(m_resizeButton.left + 10, 0), b(client.right, 0);
    ClientToScreen(&a);
    ClientToScreen(&b);
    confine = CRect(a.x, cursor.y, b.x, cursor.y + 1);
  } else {
    CPoint a(0, m_resizeButton.top + 10), b(0, client.bottom);
    ClientToScreen(&a);
    ClientToScreen(&b);
    confine = CRect(cursor.x, a.y, cursor.x + 1, b.y);
  }
  ClipCursor(&confine);
  ShowCursorId(m_resizeDirection == 1 ? 22001 : 22003);
}

void VirtualWorksheet::EndTrackResize(CPoint& point) {
  ClipCursor(nullptr);
  const int a = m_resizeCol > 0 ? CellToWorksheetCol(m_resizeCol) : 0;
  const int b = m_resizeRow > 0 ? CellToWorksheetRow(m_resizeRow) : 0;
  const SelectionData& region = m_selections[1];
  if (m_resizeDirection == 1 && point.x != m_resizeButton.right - 1) {
    // The new width never falls below the confined 11 pixels.
    const int width = std::max(11, static_cast<int>(point.x - m_resizeButton.left + 1));
    int first = a, last = a;
    int c1, c2;
    region.GetColSelection(&c1, &c2);
    if (region.IsAllSelected() || (region.IsAllRowsSelected() && a >= c1 && a <= c2)) {
      first = region.IsAllSelected() ? 1 : c1;
      last = region.IsAllSelected() ? m_interface->GetCols() : c2;
    }
    m_interface->ResetOff();
    Progress progress(this, LoadWorksheetText(22018, "Resizing ..."), static_cast<float>(first),
                      static_cast<float>(last), false, false, true, nullptr, nullptr, nullptr, 500);
    for (int c = first; c <= last; ++c) {
      m_interface->SetColumnWidth(c, width);
      progress.Set(static_cast<float>(c));
    }
    m_interface->ResetOn();
  } else if (m_resizeDirection == -1 && point.y != m_resizeButton.bottom - 1) {
    const int height = std::max(11, static_cast<int>(point.y - m_resizeButton.top + 1));
    int first = b, last = b;
    int r1, r2;
    region.GetRowSelection(&r1, &r2);
    if (region.IsAllSelected() || (region.IsAllColsSelected() && b >= r1 && b <= r2)) {
      first = region.IsAllSelected() ? 1 : r1;
      last = region.IsAllSelected() ? m_interface->GetRows() : r2;
    }
    m_interface->ResetOff();
    Progress progress(this, LoadWorksheetText(22019, "Resizing ..."), static_cast<float>(first),
                      static_cast<float>(last), false, false, true, nullptr, nullptr, nullptr, 500);
    for (int r = first; r <= last; ++r) {
      m_interface->SetRowHeight(r, height);
      progress.Set(static_cast<float>(r));
    }
    m_interface->ResetOn();
  }
  ShowCursorId(0);
  m_armed = m_tracking = false;
  SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
}

// ---- double click, right button, wheel ----

void VirtualWorksheet::OnLButtonDblClk(UINT, CPoint point) {
  if (m_notReady || m_interface == nullptr || !m_cells) return;
  SetFocus();
  CPoint at;
  if (!ClientToWorksheetCoordinates(point, &at)) return;
  if (at.y >= 1) {
    const FieldDef* def = m_interface->GetFieldDef(m_active.x, m_active.y, true);
    if (def && (def->GetType() == FieldDef::TextField || def->GetType() == FieldDef::NumberField))
      ShowMoveableEditField(m_interface->GetData(m_active.x, m_active.y), true);
    return;
  }
  const int first = at.x == 0 ? 1 : at.x, last = at.x == 0 ? m_interface->GetCols() : at.x;
  Progress progress(this, LoadWorksheetText(22020, "Resizing ..."), static_cast<float>(first),
                    static_cast<float>(last), false, true, true, nullptr, nullptr, nullptr, 500);
  m_interface->ResetOff();
  for (int c = first; c <= last; ++c) {
    m_interface->AutoFormatColumn(c, m_interface->GetDefaultColumnWidth(), -1);
    // Break leaves the remaining columns as they are.
    if (!progress.Set(static_cast<float>(c))) break;
  }
  m_interface->ResetOn();
}

void VirtualWorksheet::OnRButtonDown(UINT, CPoint point) {
  if (m_notReady || m_interface == nullptr || !m_cells) return;
  if (CWnd* parent = GetParent()) parent->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetFocus();
  CPoint at;
  if (!ClientToWorksheetCoordinates(point, &at)) return;
  for (int n = 1; n <= m_selections.SizeSelectionRegions(); ++n) {
    const SelectionData& region = m_selections[n];
    int c1, c2, r1, r2;
    region.GetColSelection(&c1, &c2);
    region.GetRowSelection(&r1, &r2);
    if (at.x >= 1 && at.y >= 1 && at.x >= c1 && at.x <= c2 && at.y >= r1 && at.y <= r2) return;
    if (at.x == 0 && at.y >= 1 && region.IsAllColsSelected() && at.y >= r1 && at.y <= r2) return;
    if (at.y == 0 && at.x >= 1 && region.IsAllRowsSelected() && at.x >= c1 && at.x <= c2) return;
  }
  if (at.x >= 1 && at.y >= 1) {
    SetActiveCell(at.x, at.y);
    return;
  }
  if (!PrivateSetActiveCell(at.x == 0 ? 1 : at.x, at.y == 0 ? 1 : at.y, false, false)) return;
  // The corner selects all, a column header its column, a row header its row.
  const CPoint whole(at.y == 0 ? at.x : 0, at.x == 0 ? at.y : 0);
  m_selections.SetSelection(&whole, &whole, 0);
  m_interface->SelectionChanged(&m_selections[1]);
  Reset();
}

BOOL VirtualWorksheet::OnMouseWheel(UINT, short delta, CPoint) {
  if (m_notReady || !m_verticalBar) return 0;
  // Three lines a notch, as the system's default wheel setting.
  const int lines = 3;
  const int steps = std::abs(lines * (delta / 120));
  for (int i = 0; i < steps && m_verticalBar; ++i)
    SendMessage(WM_VSCROLL, delta <= 0 ? SB_LINEDOWN : SB_LINEUP, 0);
  return 0;
}
