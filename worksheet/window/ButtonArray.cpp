/*
 * Fits header buttons and cells to the window and fills them with text and definitions fetched
 * through VWS_SupportClassAccess. The buttons have to be laid out first, because each cell takes
 * its horizontal place from a column button and its vertical place from a row button. Resize
 * fetches content only for fields that become visible, while Reset fetches it for all fields in
 * use. Fields beyond the used count are hidden and wait for the next growth.
 */
#include "worksheet/window/ButtonArray.h"

// ---- ButtonArray ----

ButtonArray::ButtonArray(VWS_SupportClassAccess* access, CWnd* window, WorksheetButtonPens* pens,
                         Direction direction)
    : m_direction(direction), m_access(access), m_window(window), m_pens(pens) {}

// Column headers are row 0 of the sheet and row headers are column 0. The index starts at 1 and
// must not exceed the capacity.
void ButtonArray::FetchText(int i) {
  const CString text = m_direction == Horizontal ? m_access->GetData(i, 0) : m_access->GetData(0, i);
  GetButton(i)->SetData(text, m_window);
}

void ButtonArray::ResizeArray(const CRect& client, int startX, int startY) {
  const int space = m_direction == Horizontal ? client.Width() - startX : client.Height() - startY;
  int i = 0, sum = 0;
  // Counts until the space is covered, so the last button may be cut off by the window edge: with
  // 200 pixels and widths of 60 the sum runs 60, 120, 180, 240 and gives 4 buttons.
  while (sum < space) {
    const int size = m_direction == Horizontal ? m_access->GetColWidth(i + 1) : m_access->GetRowHeight(i + 1);
    // A size of zero or less ends the count; without this the sum would stop growing and the loop
    // would not end.
    if (size <= 0) break;
    sum += size;
    ++i;
  }
  while (static_cast<int>(m_buttons.size()) < i) {
    const int j = static_cast<int>(m_buttons.size()) + 1;
    auto button = std::make_unique<WorksheetButton>(m_direction == Horizontal ? j : 0,
                                                     m_direction == Horizontal ? 0 : j, "", 0, 0, 0, 0, m_pens);
    button->SetOwner(m_window);
    m_buttons.push_back(std::move(button));
  }
  // The count may be smaller than the number of stored buttons; the surplus is hidden in
  // MoveButtons.
  m_count = i;
  for (auto& b : m_buttons) b->SetType(m_menu ? FieldDef::DropDownButtonField : FieldDef::StaticField);
}

void ButtonArray::MoveButtons(int startX, int startY) {
  int at = m_direction == Horizontal ? startX : startY;
  for (int i = 1; i <= m_count; ++i) {
    WorksheetButton* b = GetButton(i);
    CRect r;
    if (m_direction == Horizontal) {
      const int w = m_access->GetColWidth(i);
      r.SetRect(at, startY, at + w, startY + m_access->GetRowHeight(0));
      at += w;
    } else {
      const int h = m_access->GetRowHeight(i);
      r.SetRect(startX, at, startX + m_access->GetColWidth(0), at + h);
      at += h;
    }
    b->MoveField(r, m_window);
    // A hidden button may hold text from an earlier position, so it fetches anew when it is shown.
    if (!b->IsVisible()) {
      b->SetVisibility(true);
      FetchText(i);
    }
  }
  for (int i = m_count + 1; i <= GetCapacity(); ++i) GetButton(i)->SetVisibility(false);
}

void ButtonArray::Resize(const CRect& client, int startX, int startY) {
  ResizeArray(client, startX, startY);
  MoveButtons(startX, startY);
}

void ButtonArray::Reset(const CRect& client, int startX, int startY) {
  ResizeArray(client, startX, startY);
  // Buttons that become visible fetch their text as they are placed; the
  // others fetch it here, so that each button asks once.
  std::vector<bool> wasVisible(static_cast<std::size_t>(m_count));
  // Noted before MoveButtons, which makes the buttons visible and would hide the difference.
  for (int i = 1; i <= m_count; ++i) wasVisible[static_cast<std::size_t>(i - 1)] = GetButton(i)->IsVisible();
  MoveButtons(startX, startY);
  for (int i = 1; i <= m_count; ++i)
    if (wasVisible[static_cast<std::size_t>(i - 1)]) FetchText(i);
}

void ButtonArray::SetButtonData(int i, const char* text) {
  // An index outside the used range is ignored.
  if (i >= 1 && i <= m_count) GetButton(i)->SetData(text, m_window);
}

void ButtonArray::DoPendingUpdates(CDC* dc) {
  for (int i = 1; i <= m_count; ++i) GetButton(i)->DoPendingUpdates(dc);
}

// ---- CellMatrix ----

void CellMatrix::Fetch(int column, int row) {
  WorksheetCell* cell = GetCell(column, row);
  cell->SetData(m_access->GetData(column, row), m_window);
  cell->SetCellProperties(m_access->GetFieldDef(column, row), m_window);
}

void CellMatrix::ResizeMatrix(int columns, int rows) {
  if (static_cast<int>(m_cells.size()) < columns) m_cells.resize(static_cast<std::size_t>(columns));
  // Every stored column is filled up to the row count, also those beyond the used columns, so a
  // later growth in width finds complete columns.
  for (std::size_t c = 0; c < m_cells.size(); ++c) {
    auto& column = m_cells[c];
    while (static_cast<int>(column.size()) < rows) {
      const int r = static_cast<int>(column.size()) + 1;
      auto cell = std::make_unique<WorksheetCell>(static_cast<int>(c) + 1, r, "", 0, 0, 0, 0);
      cell->SetOwner(m_window);
      column.push_back(std::move(cell));
    }
  }
  m_columns = columns;
  m_rows = rows;
}

void CellMatrix::MoveWindows(ButtonArray& columns, ButtonArray& rows) {
  for (std::size_t c = 0; c < m_cells.size(); ++c) {
    for (std::size_t r = 0; r < m_cells[c].size(); ++r) {
      WorksheetCell* cell = m_cells[c][r].get();
      const int i = static_cast<int>(c) + 1, j = static_cast<int>(r) + 1;
      // Surplus cells are only hidden; they fetch again when they come back.
      if (i > m_columns || j > m_rows) {
        cell->SetVisibility(false);
        continue;
      }
      WorksheetButton* column = columns.GetButton(i);
      WorksheetButton* row = rows.GetButton(j);
      const CRect wanted(column->GetX(), row->GetY(), column->GetX() + column->GetWidth(),
                         row->GetY() + row->GetHeight());
      CRect now(cell->GetX(), cell->GetY(), cell->GetX() + cell->GetWidth(), cell->GetY() + cell->GetHeight());
      // A cell already in place is not moved, which spares needless work when most of the layout
      // is unchanged.
      if (wanted != now) cell->MoveField(wanted, m_window);
      if (!cell->IsVisible()) {
        cell->SetVisibility(true);
        Fetch(i, j);
      }
    }
  }
}

void CellMatrix::Resize(ButtonArray& columns, ButtonArray& rows) {
  ResizeMatrix(columns.GetNumButtons(), rows.GetNumButtons());
  MoveWindows(columns, rows);
}

void CellMatrix::Reset(ButtonArray& columns, ButtonArray& rows) {
  ResizeMatrix(columns.GetNumButtons(), rows.GetNumButtons());
  // Remembers which cells were visible, because MoveWindows fetches the newly shown ones itself
  // and they should not be asked twice.
  std::vector<std::vector<bool>> wasVisible(static_cast<std::size_t>(m_columns));
  for (int c = 1; c <= m_columns; ++c)
    for (int r = 1; r <= m_rows; ++r) wasVisible[static_cast<std::size_t>(c - 1)].push_back(GetCell(c, r)->IsVisible());
  MoveWindows(columns, rows);
  for (int c = 1; c <= m_columns; ++c)
    for (int r = 1; r <= m_rows; ++r)
      if (wasVisible[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(r - 1)]) Fetch(c, r);
}

void CellMatrix::SetCellProperties() {
  for (int c = 1; c <= m_columns; ++c)
    for (int r = 1; r <= m_rows; ++r) GetCell(c, r)->SetCellProperties(m_access->GetFieldDef(c, r), m_window);
}

void CellMatrix::DoPendingUpdates(CDC* dc) {
  for (int c = 1; c <= m_columns; ++c)
    for (int r = 1; r <= m_rows; ++r) GetCell(c, r)->DoPendingUpdates(dc);
}
