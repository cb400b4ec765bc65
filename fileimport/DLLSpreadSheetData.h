#pragma once
// The library's side of the reader plug-in interface: a sink over a host's
// read record and a source over its write record. The row comes first on
// the host's side, the column first here.
#include <cmath>
#include <cstdint>
#include <string>

#include "fileimport/SpreadsheetData.h"
#include "plugin-interfaces/OvImportPlugin.h"

// The library's sink over a host's read record: the row comes first on the
// host's side. Whole numbers above 999990 reach the host as exact decimal
// text rather than as rounded floats.
class DLLReadSpreadSheetData : public ReadSpreadSheetData {
public:
  explicit DLLReadSpreadSheetData(OvImportReadData* data) : m_data(data) {}
  int GetNumberOfColumns() override { return m_data->columns; }
  int GetNumberOfRows() override { return m_data->rows; }
  void Set(int col, int row, int value) override { Set(col, row, static_cast<float>(value)); }
  void Set(int col, int row, std::int64_t value) override {
    m_text = std::to_string(value);
    Set(col, row, m_text.c_str());
  }
  void Set(int col, int row, double value) override {
    if (value > 999990.0 && value < 9223372036854775808.0 && std::floor(value) == value)
      Set(col, row, static_cast<std::int64_t>(value));
    else
      Set(col, row, static_cast<float>(value));
  }
  void Set(int col, int row, const char* text) override {
    if (m_data->SetText) m_data->SetText(m_data, row, col, text);
  }
  void Set(int col, int row, float value) override {
    if (m_data->SetNumber) m_data->SetNumber(m_data, row, col, value);
  }
  int GetNextRow(int row) override { return m_data->NextRow ? m_data->NextRow(m_data, row) : row + 1; }
  void SetDataSize(int columns, int rows) override {
    if (m_data->SetSize) m_data->SetSize(m_data, rows, columns);
  }

private:
  OvImportReadData* m_data;
  std::string m_text;
};

class DLLWriteSpreadSheetData : public WriteSpreadSheetData {
public:
  explicit DLLWriteSpreadSheetData(OvImportWriteData* data) : m_data(data) {}
  int GetNumberOfColumns() override { return m_data->columns; }
  int GetNumberOfRows() override { return m_data->rows; }
  float GetFloatData(int col, int row) override {
    return m_data->GetNumber ? m_data->GetNumber(m_data, row, col) : -99.0f;
  }
  const char* GetStringData(int col, int row) override {
    const char* text = m_data->GetText ? m_data->GetText(m_data, row, col) : nullptr;
    return text ? text : "";
  }
  bool GetFirstDataCell(int* col, int* row) const override {
    return m_data->FirstDataCell && m_data->FirstDataCell(m_data, col, row);
  }
  bool IsFloat(int col, int row) override { return Kind(col, row) == 1; }
  bool IsMisVal(int col, int row) override { return Kind(col, row) == 3; }
  bool IsString(int col, int row) override { return Kind(col, row) == 2; }

private:
  char Kind(int col, int row) { return m_data->CellKind ? m_data->CellKind(m_data, row, col) : 3; }
  OvImportWriteData* m_data;
};

