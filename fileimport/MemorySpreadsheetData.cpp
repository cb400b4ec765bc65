#include "fileimport/MemorySpreadsheetData.h"

#include <charconv>
#include <cmath>

#include "fileimport/ImportProgress.h"
#include "utilities/strings/OvString.h"

namespace {

const std::string& EmptyMemoryCellText() {
  static const std::string empty;
  return empty;
}

}  // namespace

MemorySpreadsheetData::Cell* MemorySpreadsheetData::At(int col, int row) {
  if (col < 1 || row < 1 || col > m_columns || row > static_cast<int>(m_cells.size())) return nullptr;
  return &m_cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)];
}

const MemorySpreadsheetData::Cell* MemorySpreadsheetData::At(int col, int row) const {
  return const_cast<MemorySpreadsheetData*>(this)->At(col, row);
}

void MemorySpreadsheetData::Advance(int row) {
  if (!m_pProgress || row == m_lastProgressRow) return;
  m_lastProgressRow = row;
  if (m_bRowWise && !m_pProgress->Set(static_cast<float>(row))) m_bCancelled = true;
}

void MemorySpreadsheetData::Set(int col, int row, const char* text) {
  Advance(row);
  Cell* cell = At(col, row);
  if (!cell) return;
  cell->text = text ? text : "";
  // An empty text is an empty cell: it clears what the cell held.
  cell->set = !cell->text.empty();
  double value = 0.0;
  cell->hasNumber = OvString::ToDouble(cell->text.c_str(), value) && std::isfinite(value) &&
                    std::fabs(value) <= 3.4028234663852886e38;
  cell->number = cell->hasNumber ? static_cast<float>(value) : -99.0f;
}

void MemorySpreadsheetData::Set(int col, int row, float value) {
  Advance(row);
  Cell* cell = At(col, row);
  if (!cell) return;
  cell->set = true;
  if (!std::isfinite(value)) value = -99.0f;
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  cell->text.assign(buffer, result.ptr);
  cell->number = value;
  cell->hasNumber = true;
}

int MemorySpreadsheetData::GetNextRow(int row) { return m_bCancelled ? -1 : row + 1; }

void MemorySpreadsheetData::SetDataSize(int columns, int rows) {
  if (columns < 0) columns = 0;
  if (rows < 0) rows = 0;
  m_cells.resize(static_cast<std::size_t>(rows));
  for (auto& line : m_cells) line.resize(static_cast<std::size_t>(columns));
  m_columns = columns;
}

float MemorySpreadsheetData::GetFloatData(int col, int row) {
  const Cell* cell = At(col, row);
  return cell && cell->hasNumber ? cell->number : -99.0f;
}

const char* MemorySpreadsheetData::GetStringData(int col, int row) { return Text(col, row).c_str(); }

bool MemorySpreadsheetData::GetFirstDataCell(int* col, int* row) const {
  if (col) *col = 1;
  if (row) *row = 1;
  return m_columns > 0 && !m_cells.empty();
}

bool MemorySpreadsheetData::IsFloat(int col, int row) {
  const Cell* cell = At(col, row);
  return cell && cell->hasNumber && cell->number != -99.0f;
}

bool MemorySpreadsheetData::IsMisVal(int col, int row) { return GetFloatData(col, row) == -99.0f; }

bool MemorySpreadsheetData::IsString(int col, int row) {
  const Cell* cell = At(col, row);
  return cell && !cell->hasNumber && !cell->text.empty();
}

const std::string& MemorySpreadsheetData::Text(int col, int row) const {
  const Cell* cell = At(col, row);
  return cell ? cell->text : EmptyMemoryCellText();
}

bool MemorySpreadsheetData::IsSet(int col, int row) const {
  const Cell* cell = At(col, row);
  return cell && cell->set;
}
