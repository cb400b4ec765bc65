/*
 * Keeps a sparse table as a map from row number to a vector of cells sorted by column, next to a
 * claimed extent held as two numbers. Both Set overloads report progress and store through Make,
 * which refuses cells outside the extent, so SetDataSize has to come before the first cell. The
 * number and text getters go through Find and fall back to -99 or an empty text. A row that loses
 * its last cell is removed, which ExtentOfStoredCells relies on.
 */
#include "fileimport/MemorySpreadsheetData.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>

#include "fileimport/ImportProgress.h"
#include "utilities/strings/OvString.h"

namespace {

const std::string& EmptyMemoryCellText() {
  static const std::string empty;
  return empty;
}

}  // namespace

namespace {

// Binary search for the first entry at or after col, which is also the place to insert it: with
// columns 2, 5 and 9 stored, asking for 6 gives the entry of 9. The row has to be sorted by
// column.
template <class Cells>
auto ColumnPosition(Cells& cells, int col) {
  return std::lower_bound(cells.begin(), cells.end(), col,
                          [](const auto& entry, int column) { return entry.first < column; });
}

}  // namespace

const MemorySpreadsheetData::Cell* MemorySpreadsheetData::Find(int col, int row) const {
  if (!Inside(col, row)) return nullptr;
  const auto line = m_rows.find(row);
  if (line == m_rows.end()) return nullptr;
  const auto at = ColumnPosition(line->second, col);
  return at != line->second.end() && at->first == col ? &at->second : nullptr;
}

MemorySpreadsheetData::Cell* MemorySpreadsheetData::Make(int col, int row) {
  if (!Inside(col, row)) return nullptr;
  // This may create an empty row, but a cell is added to it at once below, so no empty row stays
  // behind.
  RowCells& cells = m_rows[row];
  // Readers deliver a row from left to right: the new cell usually goes last.
  if (cells.empty() || cells.back().first < col) {
    cells.emplace_back(col, Cell());
    ++m_storedCells;
    return &cells.back().second;
  }
  const auto at = ColumnPosition(cells, col);
  if (at != cells.end() && at->first == col) return &at->second;
  ++m_storedCells;
  return &cells.insert(at, {col, Cell()})->second;
}

void MemorySpreadsheetData::Erase(int col, int row) {
  const auto line = m_rows.find(row);
  if (line == m_rows.end()) return;
  const auto at = ColumnPosition(line->second, col);
  if (at == line->second.end() || at->first != col) return;
  line->second.erase(at);
  --m_storedCells;
  if (line->second.empty()) m_rows.erase(line);
}

// Consecutive cells of one row report progress once. A false answer from the display only raises
// the flag: the cell at hand is still stored, and the reader learns of it from the -1 of
// GetNextRow.
void MemorySpreadsheetData::Advance(int row) {
  if (!m_pProgress || row == m_lastProgressRow) return;
  m_lastProgressRow = row;
  if (m_bRowWise && !m_pProgress->Set(static_cast<float>(row))) m_bCancelled = true;
}

void MemorySpreadsheetData::Set(int col, int row, const char* text) {
  Advance(row);
  // An empty text is an empty cell: it clears what the cell held, and an
  // empty cell takes no memory.
  if (text == nullptr || *text == 0) {
    Erase(col, row);
    return;
  }
  Cell* cell = Make(col, row);
  if (!cell) return;
  cell->text = text;
  cell->set = true;
  double value = 0.0;
  // The range is checked before the narrowing, since converting a double beyond the float range is
  // undefined; 1e39 therefore stays a text.
  cell->hasNumber = OvString::ToDouble(cell->text.c_str(), value) && std::isfinite(value) &&
                    std::fabs(value) <= 3.4028234663852886e38;
  cell->number = cell->hasNumber ? static_cast<float>(value) : -99.0f;
}

void MemorySpreadsheetData::Set(int col, int row, float value) {
  Advance(row);
  Cell* cell = Make(col, row);
  if (!cell) return;
  cell->set = true;
  if (!std::isfinite(value)) value = -99.0f;
  char buffer[32];
  // to_chars writes the shortest text that reads back as the same float, 0.1 rather than
  // 0.100000001, and adds no terminating NUL, hence the end pointer below.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  cell->text.assign(buffer, result.ptr);
  cell->number = value;
  cell->hasNumber = true;
}

void MemorySpreadsheetData::ExtentOfStoredCells(int& columns, int& rows) const {
  columns = 0;
  rows = m_rows.empty() ? 0 : m_rows.rbegin()->first;
  // A row's cells are in column order and rows without cells are absent.
  for (const auto& [row, cells] : m_rows) columns = std::max(columns, cells.back().first);
}

int MemorySpreadsheetData::GetNextRow(int row) { return m_bCancelled ? -1 : row + 1; }

void MemorySpreadsheetData::SetDataSize(int columns, int rows) {
  if (columns < 0) columns = 0;
  if (rows < 0) rows = 0;
  // Cells outside the new extent go, as they would with a resized rectangle.
  for (auto line = m_rows.upper_bound(rows); line != m_rows.end();) {
    m_storedCells -= line->second.size();
    line = m_rows.erase(line);
  }
  if (columns < m_columns) {
    for (auto line = m_rows.begin(); line != m_rows.end();) {
      RowCells& cells = line->second;
      // Shrinking from 5 columns to 3 looks for column 4 and cuts the row from there. A row left
      // empty goes too, so that back() in ExtentOfStoredCells stays valid.
      const auto beyond = ColumnPosition(cells, columns + 1);
      m_storedCells -= static_cast<std::size_t>(cells.end() - beyond);
      cells.erase(beyond, cells.end());
      line = cells.empty() ? m_rows.erase(line) : std::next(line);
    }
  }
  m_columns = columns;
  m_rowCount = rows;
}

float MemorySpreadsheetData::GetFloatData(int col, int row) {
  const Cell* cell = Find(col, row);
  return cell && cell->hasNumber ? cell->number : -99.0f;
}

const char* MemorySpreadsheetData::GetStringData(int col, int row) { return Text(col, row).c_str(); }

bool MemorySpreadsheetData::GetFirstDataCell(int* col, int* row) const {
  if (col) *col = 1;
  if (row) *row = 1;
  return m_columns > 0 && m_rowCount > 0;
}

// A stored -99 has hasNumber set yet counts as missing: IsFloat and IsString are both false for
// it.
bool MemorySpreadsheetData::IsFloat(int col, int row) {
  const Cell* cell = Find(col, row);
  return cell && cell->hasNumber && cell->number != -99.0f;
}

bool MemorySpreadsheetData::IsMisVal(int col, int row) { return GetFloatData(col, row) == -99.0f; }

bool MemorySpreadsheetData::IsString(int col, int row) {
  const Cell* cell = Find(col, row);
  return cell && !cell->hasNumber && !cell->text.empty();
}

const std::string& MemorySpreadsheetData::Text(int col, int row) const {
  const Cell* cell = Find(col, row);
  return cell ? cell->text : EmptyMemoryCellText();
}

bool MemorySpreadsheetData::IsSet(int col, int row) const {
  const Cell* cell = Find(col, row);
  return cell && cell->set;
}
