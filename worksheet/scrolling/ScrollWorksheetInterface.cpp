/*
 * Keeps the numbers of a scrolling sheet in m_values and reaches them through m_rowMap, which
 * gives the storage index for each sheet row; texts of label cells go through KeepData and
 * GetKeptData instead. IsDataCell decides between the two, and columns and rows count from 1.
 * SetSize creates the values the first time it accepts a size. After that the methods that add or
 * delete rows and columns change the values, the map and the base class together, so that their
 * sizes agree. User input is checked in UserChangedData and then stored by UpdateValue.
 */
#include "worksheet/scrolling/ScrollWorksheetInterface.h"

#include <algorithm>
#include <cstdio>

#include "utilities/strings/OvString.h"

namespace {
// Compared exactly, so a stored number of -99 also counts as missing and is shown as "---".
constexpr float kScrollMissing = -99.0f;
}

ScrollWorksheetInterface::ScrollWorksheetInterface(const char* caption, int labelRows, int labelColumns,
                                                   int defaultPrecision)
    : VirtualWorksheetInterface(caption),
      m_labelRows(std::max(0, labelRows)),
      m_labelColumns(std::max(0, labelColumns)),
      m_defaultPrecision(defaultPrecision) {
  // Only the label area gets a size here. m_values stays empty until SetSize, and that emptiness
  // tells the other methods that there are no values yet.
  if (labelRows > 0 && labelColumns > 0) BaseWorksheetInterface::SetSize(labelColumns, labelRows);
}

ScrollWorksheetInterface::~ScrollWorksheetInterface() = default;

ClassID* ScrollWorksheetInterface::GetClassID() {
  static ClassID id("ScrollWorksheetInterface");
  return &id;
}

int ScrollWorksheetInterface::GetPrecision(int column) const {
  for (std::size_t i = 0; i < m_precisionColumns.size(); ++i)
    if (m_precisionColumns[i] == column) return m_precisions[i];
  return m_defaultPrecision;
}

void ScrollWorksheetInterface::SetPrecision(int column, int precision) {
  if (column == -1) {
    m_defaultPrecision = precision;
    m_precisionColumns.clear();
    m_precisions.clear();
    return;
  }
  // The search comes before the limit check, so a column that already has an override can still be
  // changed when the list is full.
  for (std::size_t i = 0; i < m_precisionColumns.size(); ++i)
    if (m_precisionColumns[i] == column) {
      m_precisions[i] = precision;
      return;
    }
  // A column without an entry reads the default anyway, so an entry for it would only use up a
  // place.
  if (precision == m_defaultPrecision) return;
  if (static_cast<int>(m_precisionColumns.size()) >= kMaxOverrides) return;
  m_precisionColumns.push_back(column);
  m_precisions.push_back(precision);
}

float ScrollWorksheetInterface::GetValue(int column, int row) const {
  if (!IsDataCell(column, row) || m_values.empty() || row > static_cast<int>(m_rowMap.size())) return kScrollMissing;
  // Sheet row 2 looks up entry 1 of the map, and that entry names the storage row. The order in
  // m_values differs from the sheet once Scroll or AddRow has changed the map.
  const std::vector<float>& values = m_values[static_cast<std::size_t>(m_rowMap[static_cast<std::size_t>(row - 1)])];
  return column <= static_cast<int>(values.size()) ? values[static_cast<std::size_t>(column - 1)] : kScrollMissing;
}

CString ScrollWorksheetInterface::GetData(int column, int row) {
  if (IsDataCell(column, row) && column <= GetCols() && row <= GetRows()) {
    const float value = GetValue(column, row);
    if (value == kScrollMissing) return "---";
    const int precision = GetPrecision(column);
    char text[64];
    // With a negative precision 1234567 shows as 1.2346e+06. Otherwise the cap of 20 decimals
    // keeps the text within the buffer: the longest float needs a sign, 39 digits, a point and 20
    // decimals, 61 characters and the final zero.
    if (precision < 0) std::snprintf(text, sizeof text, "%.5g", static_cast<double>(value));
    else std::snprintf(text, sizeof text, "%.*f", std::min(precision, 20), static_cast<double>(value));
    return text;
  }
  const char* kept = GetKeptData(column, row);
  return kept ? CString(kept) : CString();
}

void ScrollWorksheetInterface::UpdateValue(int column, int row, const char* text) {
  if (IsDataCell(column, row)) {
    if (m_values.empty() || row > static_cast<int>(m_rowMap.size())) return;
    std::vector<float>& values = m_values[static_cast<std::size_t>(m_rowMap[static_cast<std::size_t>(row - 1)])];
    if (column > static_cast<int>(values.size())) return;
    float value = kScrollMissing;
    // Text that is no number empties the cell instead of keeping the old value. UserChangedData
    // refuses such text earlier, so this matters for direct calls.
    if (!OvString::ToFloat(text, value)) value = kScrollMissing;
    values[static_cast<std::size_t>(column - 1)] = value;
    return;
  }
  KeepData(column, row, text);
}

bool ScrollWorksheetInterface::UserChangedData(int column, int row, const char* text) {
  if (IsDataCell(column, row)) {
    float value = 0;
    if (text == nullptr || !OvString::ToFloat(text, value)) return false;
  }
  UpdateValue(column, row, text);
  return true;
}

void ScrollWorksheetInterface::CreateValues(int columns, int rows) {
  m_values.assign(static_cast<std::size_t>(rows), std::vector<float>(static_cast<std::size_t>(columns), kScrollMissing));
  m_rowMap.resize(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i) m_rowMap[static_cast<std::size_t>(i)] = i;
}

void ScrollWorksheetInterface::SetSize(int columns, int rows) {
  // One data row and one data column must remain beside the labels; a smaller size is ignored as a
  // whole, not clipped.
  if (rows <= m_labelRows || columns <= m_labelColumns) return;
  ResetOff();
  if (m_values.empty()) {
    CreateValues(columns, rows);
    // The base class is called directly here, because the overrides would add to or cut the values
    // that CreateValues has just made at full size.
    const int cols = GetCols(), oldRows = GetRows();
    if (columns > cols) BaseWorksheetInterface::AddColumn(cols + 1, columns - cols);
    else if (columns < cols) BaseWorksheetInterface::DeleteColumn(columns + 1, cols - columns);
    if (rows > oldRows) BaseWorksheetInterface::AddRow(oldRows + 1, rows - oldRows);
    else if (rows < oldRows) BaseWorksheetInterface::DeleteRow(rows + 1, oldRows - rows);
  } else {
    const int cols = GetCols();
    if (columns > cols) AddColumn(cols + 1, columns - cols);
    else if (columns < cols) DeleteColumn(columns + 1, cols - columns);
    const int oldRows = GetRows();
    if (rows > oldRows) AddRow(oldRows + 1, rows - oldRows);
    else if (rows < oldRows) DeleteRow(rows + 1, oldRows - rows);
  }
  ResetOn();
}

void ScrollWorksheetInterface::AddColumn(int pos, int n) {
  if (n <= 0 || pos <= m_labelColumns) return;
  ResetOff();
  pos = std::min(pos, GetCols() + 1);
  for (std::vector<float>& values : m_values) {
    const std::size_t at = std::min(values.size(), static_cast<std::size_t>(pos - 1));
    values.insert(values.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::size_t>(n), kScrollMissing);
  }
  BaseWorksheetInterface::AddColumn(pos, n);
  ResetOn();
}

void ScrollWorksheetInterface::DeleteColumn(int pos, int n) {
  const int cols = GetCols();
  if (n <= 0 || pos <= m_labelColumns || pos > cols) return;
  n = std::min(n, cols - pos + 1);
  // One column always stays. This return is reached only without label columns, when pos is 1 and
  // the whole width is asked for.
  if (n >= cols) return;
  ResetOff();
  for (std::vector<float>& values : m_values) {
    const std::size_t first = static_cast<std::size_t>(pos - 1);
    if (first >= values.size()) continue;
    const std::size_t last = std::min(values.size(), first + static_cast<std::size_t>(n));
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(first), values.begin() + static_cast<std::ptrdiff_t>(last));
  }
  BaseWorksheetInterface::DeleteColumn(pos, n);
  ResetOn();
}

void ScrollWorksheetInterface::AddRow(int pos, int n) {
  if (n <= 0 || pos <= m_labelRows) return;
  ResetOff();
  pos = std::min(pos, GetRows() + 1);
  if (!m_values.empty()) {
    const std::size_t width = m_values.front().size();
    // New rows go to the end of the storage and only their map entries are put in place. With
    // three rows, AddRow(2, 2) makes storage rows 3 and 4 and the map becomes 0, 3, 4, 1, 2.
    std::vector<int> added;
    for (int i = 0; i < n; ++i) {
      added.push_back(static_cast<int>(m_values.size()));
      m_values.emplace_back(width, kScrollMissing);
    }
    const std::size_t at = std::min(m_rowMap.size(), static_cast<std::size_t>(pos - 1));
    m_rowMap.insert(m_rowMap.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
  }
  BaseWorksheetInterface::AddRow(pos, n);
  ResetOn();
}

void ScrollWorksheetInterface::DeleteRow(int pos, int n) {
  const int rows = GetRows();
  if (n <= 0 || pos <= m_labelRows || pos > rows) return;
  n = std::min(n, rows - pos + 1);
  ResetOff();
  if (!m_values.empty()) {
    // The rows that stay are collected in sheet order, so the map can start again as 0, 1, 2 and
    // so on. This also drops the storage of the deleted rows.
    std::vector<std::vector<float>> kept;
    kept.reserve(m_rowMap.size());
    for (std::size_t r = 0; r < m_rowMap.size(); ++r) {
      const int logical = static_cast<int>(r) + 1;
      if (logical >= pos && logical < pos + n) continue;
      kept.push_back(std::move(m_values[static_cast<std::size_t>(m_rowMap[r])]));
    }
    m_values = std::move(kept);
    m_rowMap.resize(m_values.size());
    for (std::size_t i = 0; i < m_rowMap.size(); ++i) m_rowMap[i] = static_cast<int>(i);
  }
  BaseWorksheetInterface::DeleteRow(pos, n);
  ResetOn();
}

void ScrollWorksheetInterface::Scroll(int n) {
  const int rows = GetRows(), dataRows = rows - m_labelRows;
  if (n <= 0 || dataRows <= 0 || m_values.empty()) return;
  n = std::min(n, dataRows);
  ResetOff();
  // The first n data rows are cleared and become the last n.
  for (int j = 0; j < n; ++j) {
    std::vector<float>& values =
        m_values[static_cast<std::size_t>(m_rowMap[static_cast<std::size_t>(m_labelRows + j)])];
    std::fill(values.begin(), values.end(), kScrollMissing);
  }
  // With one label row, five rows and n = 2, the map 0, 1, 2, 3, 4 becomes 0, 3, 4, 1, 2: row 2
  // now shows what row 4 held, and the cleared storage rows 1 and 2 serve rows 4 and 5.
  std::rotate(m_rowMap.begin() + m_labelRows, m_rowMap.begin() + m_labelRows + n, m_rowMap.begin() + rows);
  for (int c = 1; c <= m_labelColumns; ++c) {
    // Label texts are not reached through the map and have to be copied. Going upwards in r, each
    // row is read before a later step overwrites it.
    for (int r = m_labelRows + n + 1; r <= rows; ++r) {
      const char* text = GetKeptData(c, r);
      KeepData(c, r - n, text ? text : "");
    }
    for (int r = rows - n + 1; r <= rows; ++r) KeepData(c, r, "");
  }
  ScrollRowAttributes(m_labelRows + 1, rows, n);
  ResetWorksheetWindow();
  ResetOn();
}
