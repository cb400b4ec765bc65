#pragma once
// A sink for the import fuzz targets: it keeps no cells, so a size claimed
// by a damaged file costs nothing, and it stops the run at a cell outside
// the size the reader announced.
#include <cstdlib>

#include "fileimport/SpreadsheetData.h"

class ImportFuzzSink : public ReadSpreadSheetData {
public:
  using ReadSpreadSheetData::Set;
  int GetNumberOfColumns() override { return columns_; }
  int GetNumberOfRows() override { return rows_; }
  void Set(int col, int row, const char* text) override {
    Check(col, row);
    if (!text) std::abort();
  }
  void Set(int col, int row, float) override { Check(col, row); }
  void SetDataSize(int columns, int rows) override {
    if (columns < 0 || rows < 0) std::abort();
    columns_ = columns;
    rows_ = rows;
  }

private:
  void Check(int col, int row) const {
    if (col < 1 || row < 1 || col > columns_ || row > rows_) std::abort();
  }
  int columns_ = 0;
  int rows_ = 0;
};
