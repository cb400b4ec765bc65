/*
 * Distributes incoming cells by position over a float matrix and three text vectors. Text in row 1
 * goes to the column names, text in columns 1 and 2 below it to the row names, and other text is
 * parsed and passed on to the numeric Set. Cells beyond the current sizes are dropped, so
 * SetDataSize has to run first.
 */
#include "fileimport/SAReadBrooksideData.h"

#include <cmath>
#include <cstdio>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCStringVector.h"
#include "utilities/strings/OvString.h"

SAReadBrooksideData::SAReadBrooksideData()
    : m_values(std::make_unique<NCDataMatrix<float>>()),
      m_firstColumnTexts(std::make_unique<NCStringVector>()),
      m_secondColumnTexts(std::make_unique<NCStringVector>()),
      m_firstRowTexts(std::make_unique<NCStringVector>()) {}

SAReadBrooksideData::~SAReadBrooksideData() = default;

int SAReadBrooksideData::GetNumberOfColumns() { return m_values->SizeColumns(); }

int SAReadBrooksideData::GetNumberOfRows() { return m_values->SizeRows(); }

void SAReadBrooksideData::SetDataSize(int columns, int rows) {
  if (columns < 0 || rows < 0) return;
  m_values->ReserveRows(m_values->SizeRows() + rows);
  m_values->ReserveColumns(m_values->SizeColumns() + columns);
  m_values->Resize(m_values->SizeRows() + rows, m_values->SizeColumns() + columns);
  m_firstColumnTexts->InsertStrings(1, rows);
  m_secondColumnTexts->InsertStrings(1, rows);
  m_firstRowTexts->InsertStrings(1, columns);
}

void SAReadBrooksideData::Set(int col, int row, float value) {
  if (col == 2) {
    if (row < 1 || row > m_secondColumnTexts->Size()) return;
    // Column 2 is kept as text, so a number is written without decimals: 12 becomes "12". Even the
    // largest float needs 39 digits and fits the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    (*m_secondColumnTexts)(row, text);
    return;
  }
  if (row < 1 || col < 1 || row > m_values->SizeRows() || col > m_values->SizeColumns()) return;
  (*m_values)(row, col, std::isfinite(value) ? value : -99.0f);
}

void SAReadBrooksideData::Set(int col, int row, const char* text) {
  const char* value = text ? text : "";
  if ((col == 1 || col == 2) && row > 1) {
    NCStringVector& texts = col == 1 ? *m_firstColumnTexts : *m_secondColumnTexts;
    if (row <= texts.Size()) texts(row, value);
    return;
  }
  if (row == 1) {
    if (col >= 1 && col <= m_firstRowTexts->Size()) (*m_firstRowTexts)(col, value);
    return;
  }
  char* end = nullptr;
  const double number = OvString::ovstrtod(value, &end);
  // The whole text has to be a number: characters left over, as in "12abc", make the cell -99, and
  // so does an empty text.
  const bool whole = *value && end && *end == '\0';
  Set(col, row, whole ? static_cast<float>(number) : -99.0f);
}
