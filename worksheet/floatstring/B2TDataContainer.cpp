#include "worksheet/floatstring/B2TDataContainer.h"

#include "utilities/strings/OvString.h"
#include "worksheet/floatstring/FloatString.h"
#include "worksheet/interface/BaseWorksheetInterface.h"

namespace {

constexpr float kMissing = -99.0f;

}  // namespace

// ---- B2TDataContainer ----

B2TDataContainer::B2TDataContainer() = default;
B2TDataContainer::~B2TDataContainer() = default;

bool B2TDataContainer::Contains(int col, int row) const { return m_matrix && m_matrix->Contains(col, row); }

int B2TDataContainer::GetNumberOfColumns() { return m_matrix ? m_matrix->GetNumColumns() : 0; }
int B2TDataContainer::GetNumberOfRows() { return m_matrix ? m_matrix->GetNumRows() : 0; }

void B2TDataContainer::SetDataSize(int columns, int rows) {
  auto matrix = std::make_unique<FloatStringMatrix>();
  matrix->InsertRow(1, rows > 0 ? rows : 0);
  matrix->InsertColumn(1, columns > 0 ? columns : 0);
  m_matrix = std::move(matrix);
}

// A cell outside the table (a reader delivering more than it announced) is
// dropped rather than written past the rows.
void B2TDataContainer::Set(int col, int row, const char* text) {
  if (Contains(col, row)) m_matrix->Set(col, row, text);
}

void B2TDataContainer::Set(int col, int row, float value) {
  if (Contains(col, row)) m_matrix->Set(col, row, value);
}

float B2TDataContainer::GetFloatData(int col, int row) {
  return Contains(col, row) ? m_matrix->GetFloatValue(col, row) : kMissing;
}

const char* B2TDataContainer::GetStringData(int col, int row) {
  m_text = Contains(col, row) ? m_matrix->GetStringValue(col, row, EFloatType::Shortest, 6, false) : CString();
  return m_text;
}

bool B2TDataContainer::GetFirstDataCell(int* col, int* row) const {
  if (col) *col = 1;
  if (row) *row = 1;
  return true;
}

bool B2TDataContainer::IsFloat(int col, int row) {
  return Contains(col, row) && m_matrix->IsFloat(col, row) && m_matrix->GetFloatValue(col, row) != kMissing;
}

bool B2TDataContainer::IsMisVal(int col, int row) {
  return Contains(col, row) && m_matrix->IsFloat(col, row) && m_matrix->GetFloatValue(col, row) == kMissing;
}

bool B2TDataContainer::IsString(int col, int row) { return Contains(col, row) && !m_matrix->IsFloat(col, row); }

// ---- VWStoSpreadsheetData ----

int VWStoSpreadsheetData::GetNumberOfColumns() { return m_sheet->GetCols(); }
int VWStoSpreadsheetData::GetNumberOfRows() { return m_sheet->GetRows(); }

const char* VWStoSpreadsheetData::GetStringData(int col, int row) {
  m_text = m_sheet->GetData(col, row);
  return m_text;
}

VWStoSpreadsheetData::TextClass VWStoSpreadsheetData::Classify(int col, int row) {
  const CString text = m_sheet->GetData(col, row);
  if (text.IsEmpty()) return TextClass::Missing;
  float value = 0;
  if (!OvString::ToFloat(text, value)) return TextClass::String;
  return value == kMissing ? TextClass::Missing : TextClass::Float;
}

float VWStoSpreadsheetData::GetFloatData(int col, int row) {
  float value = 0;
  return OvString::ToFloat(m_sheet->GetData(col, row), value) ? value : kMissing;
}

bool VWStoSpreadsheetData::IsFloat(int col, int row) { return Classify(col, row) == TextClass::Float; }
bool VWStoSpreadsheetData::IsMisVal(int col, int row) { return Classify(col, row) == TextClass::Missing; }
bool VWStoSpreadsheetData::IsString(int col, int row) { return Classify(col, row) == TextClass::String; }

bool VWStoSpreadsheetData::GetFirstDataCell(int* col, int* row) const { return m_sheet->GetFirstDataCell(col, row); }

void VWStoSpreadsheetData::SetDataSize(int columns, int rows) { m_sheet->SetSize(columns, rows); }

void VWStoSpreadsheetData::Set(int col, int row, const char* text) { m_sheet->SetCellValue(col, row, text); }

void VWStoSpreadsheetData::Set(int col, int row, float value) {
  CString text;
  text.Format("%g", static_cast<double>(value));
  m_sheet->SetCellValue(col, row, text);
}
