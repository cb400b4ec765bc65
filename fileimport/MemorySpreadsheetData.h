#pragma once
// A table in memory that is both sink and source: every cell keeps its text
// and, when the text is a number (decimal point or comma), that number side
// by side. For callers that want a file's cells without a window, for the
// tools and for tests.
//
// Only the cells that hold something take memory: a reader sizes the table
// from what its file claims (an xlsx sheet whose one cell is its last, a
// Lotus range, an xls or xlsb dimension), and that extent is kept as two
// numbers, not as a rectangle of empty cells.
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fileimport/SpreadsheetData.h"

class MemorySpreadsheetData : public SpreadsheetData {
public:
  using ReadSpreadSheetData::Set;

  MemorySpreadsheetData() = default;
  MemorySpreadsheetData(int columns, int rows) { SetDataSize(columns, rows); }

  int GetNumberOfColumns() override { return m_columns; }
  int GetNumberOfRows() override { return m_rowCount; }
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
  // The number of cells that hold something.
  std::size_t StoredCells() const { return m_storedCells; }
  // The rectangle from the first cell to the last column and row of the
  // cells that hold something; 0 by 0 when none does.
  void ExtentOfStoredCells(int& columns, int& rows) const;

private:
  struct Cell {
    std::string text;
    float number = -99.0f;
    bool hasNumber = false;
    bool set = false;
  };
  // The cells of one row that hold something, by ascending column.
  using RowCells = std::vector<std::pair<int, Cell>>;

  bool Inside(int col, int row) const { return col >= 1 && row >= 1 && col <= m_columns && row <= m_rowCount; }
  // The stored cell, or null.
  const Cell* Find(int col, int row) const;
  // The stored cell, made when there is none; null outside the table.
  Cell* Make(int col, int row);
  void Erase(int col, int row);
  void Advance(int row);

  int m_columns = 0;
  int m_rowCount = 0;
  std::map<int, RowCells> m_rows;  // by row; rows without cells are absent
  std::size_t m_storedCells = 0;
  int m_lastProgressRow = 0;
  bool m_bCancelled = false;
};
