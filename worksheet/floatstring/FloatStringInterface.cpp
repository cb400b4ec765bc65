/*
 * Answers the worksheet's questions about cell texts from a matrix of float-string cells and keeps
 * that matrix the same size as the grid of the base class. Positions with column and row from 1 go
 * to the matrix; the rest are headers, served by the automatic numbers or by the base's kept data.
 * Typed input passes through UserChangedData, which may refuse it, and then UpdateValue.
 */
#include "worksheet/floatstring/FloatStringInterface.h"

#include "platform/win/MessageBox.h"
#include "utilities/strings/OvString.h"
#include "worksheet/window/VirtualWorksheet.h"

namespace {

CString LoadInputText(unsigned id, const char* fallback) {
  CString text;
  return text.LoadString(id) ? text : CString(fallback);
}

}  // namespace

CString FloatStringInterface::GetData(int col, int row) {
  if (col >= 1 && row >= 1) {
    if (!m_cells.Contains(col, row)) return CString();
    return m_cells.GetStringValue(col, row, EFloatType::Shortest, 6, m_showMissing);
  }
  // Headers are computed here, not stored: (0, 7) gives "7" for row 7 and (3, 0) gives "3" for
  // column 3.
  if (AutoNumberButtons()) {
    CString text;
    text.Format("%i", col == 0 ? row : col);
    return text;
  }
  const char* kept = GetKeptData(col, row);
  return kept ? CString(kept) : CString();
}

void FloatStringInterface::UpdateValue(int col, int row, const char* text) {
  if (col >= 1 && row >= 1) {
    if (m_cells.Contains(col, row)) m_cells.Set(col, row, text);
    return;
  }
  // GetData would show the number anyway, so a header text is dropped while the numbers are
  // automatic.
  if (AutoNumberButtons()) return;
  KeepData(col, row, text);
}

bool FloatStringInterface::UserChangedData(int col, int row, const char* text) {
  float value = 0;
  // A new cell holds -99 as its missing mark, so a typed -99 could not be told from an empty cell.
  // Null and texts that are not numbers pass on.
  if (text != nullptr && OvString::ToFloat(text, value) && value == -99.0f) {
    CString message;
    message.Format(LoadInputText(22010, "The value %g is used internally for missing values.\n"
                                   "Please use a value close to %g instead."),
                   -99.0, -99.0);
    // Owned by the worksheet window when there is one.
    CWnd* owner = GetWorksheet();
    OvMessageBox(owner, message, LoadInputText(22011, "Data input"), MB_ICONERROR);
    return false;
  }
  UpdateValue(col, row, text);
  return true;
}

void FloatStringInterface::AddColumn(int pos, int n) {
  if (n <= 0) return;
  m_cells.InsertColumn(pos, n);
  BaseWorksheetInterface::AddColumn(pos, n);
}

void FloatStringInterface::AddRow(int pos, int n) {
  if (n <= 0) return;
  m_cells.InsertRow(pos, n);
  BaseWorksheetInterface::AddRow(pos, n);
}

// The matrix takes the same range the base accepts, so that both stay the
// same size (a range past the end would otherwise remove too much).
void FloatStringInterface::DeleteColumn(int pos, int n) {
  if (n <= 0 || pos < 1 || pos > GetCols()) return;
  // With 5 columns, position 4 and n = 10, n becomes 2: columns 4 and 5.
  if (n > GetCols() - pos + 1) n = GetCols() - pos + 1;
  // Deleting every column is refused before either side changes; DeleteRow has no such limit.
  if (n == GetCols()) return;
  m_cells.RemoveColumn(pos, n);
  BaseWorksheetInterface::DeleteColumn(pos, n);
}

void FloatStringInterface::DeleteRow(int pos, int n) {
  if (n <= 0 || pos < 1 || pos > GetRows()) return;
  if (n > GetRows() - pos + 1) n = GetRows() - pos + 1;
  m_cells.RemoveRow(pos, n);
  BaseWorksheetInterface::DeleteRow(pos, n);
}

void FloatStringInterface::SetSize(int columns, int rows) {
  if (columns < 0 || rows < 0) return;
  if (columns == GetCols() && rows == GetRows()) return;
  if (!HasCreatedWindow()) {
    const int oldCols = m_cells.GetNumColumns();
    // Growth and cuts both happen at the end, so the remaining cells keep their column and row.
    if (columns > oldCols) m_cells.InsertColumn(oldCols + 1, columns - oldCols);
    else if (columns < oldCols) m_cells.RemoveColumn(columns + 1, oldCols - columns);
    const int oldRows = m_cells.GetNumRows();
    if (rows > oldRows) m_cells.InsertRow(oldRows + 1, rows - oldRows);
    else if (rows < oldRows) m_cells.RemoveRow(rows + 1, oldRows - rows);
  }
  BaseWorksheetInterface::SetSize(columns, rows);
}

void FloatStringInterface::Transpose() {
  ResetOff();
  const int n = GetRows();
  const int m = GetCols();
  // The base versions are called by name because the overrides would also cut the matrix, losing
  // cells before they are swapped. With 2 rows and 5 columns, columns 3 to 5 go and 3 rows are
  // added, giving the base 5 rows and 2 columns.
  if (n < m) {
    BaseWorksheetInterface::DeleteColumn(n + 1, m - n);
    BaseWorksheetInterface::AddRow(n + 1, m - n);
  } else if (n > m) {
    BaseWorksheetInterface::DeleteRow(m + 1, n - m);
    BaseWorksheetInterface::AddColumn(m + 1, n - m);
  }
  m_cells.Transpose();
  ResetWorksheetWindow();
  ResetOn();
}
