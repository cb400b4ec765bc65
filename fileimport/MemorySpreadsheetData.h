#pragma once
// A table in memory that is both sink and source: every cell keeps its text
// and, when the text is a number (decimal point or comma), that number side
// by side. For callers that want a file's cells without a window, for the
// tools and for tests.
#include <string>
#include <vector>

#include "fileimport/SpreadsheetData.h"

class MemorySpreadsheetData : public SpreadsheetData {
public:
  using ReadSpreadSheetData::Set;

  MemorySpreadsheetData() = default;
  MemorySpreadsheetData(int columns, int rows) { SetDataSize(columns, rows); }

  int GetNumberOfColumns() override { return m_columns; }
  int GetNumberOfRows() override { return static_cast<int>(m_cells.size()); }
  void Set(int col, int row, const char* text) override;
  void Set(int col, int row, float value) override;
  int GetNextRow(int row) override;
  void SetDataSize(int columns, int rows) override;

  float GetFloatData(int col, int row) override;
  const char* GetStringData(int col, int row) override;
  bool GetFirstDataCell(int* col, int* row) const override;
  bool IsFloat(int col, int row) override;
  bool IsMisVal(int col, int row) override;
  bool IsString(int col, int row) override;

  // The cell's text as stored ("" outside the table or when unset).
  const std::string& Text(int col, int row) const;
  // Whether the cell holds a number or a non-empty text.
  bool IsSet(int col, int row) const;

private:
  struct Cell {
    std::string text;
    float number = -99.0f;
    bool hasNumber = false;
    bool set = false;
  };
  Cell* At(int col, int row);
  const Cell* At(int col, int row) const;
  void Advance(int row);

  int m_columns = 0;
  std::vector<std::vector<Cell>> m_cells;  // by row, then column
  int m_lastProgressRow = 0;
  bool m_bCancelled = false;
};
