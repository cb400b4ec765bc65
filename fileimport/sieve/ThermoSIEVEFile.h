#pragma once
// Frame tables exported by the SIEVE software as delimited text: one line
// per frame (m/z and retention-time bounds, statistics, one intensity per
// sample). The sheet is the table turned on its side, each frame a column,
// the quantities rows in a fixed order, with the mean m/z and mean
// retention time of each frame computed by the reader. Numbers are read
// with "." as decimal point whatever the user's locale.
#include <string>
#include <vector>

#include "fileimport/SpreadsheetData.h"
#include "fileimport/TextFile.h"

// A holding table of texts of a fixed size: the cells of the text file
// before they are turned. Cells outside the size and numbers are ignored.
class ThermoMirroredReadSpreadSheetData : public ReadSpreadSheetData {
public:
  using ReadSpreadSheetData::Set;
  ThermoMirroredReadSpreadSheetData(int rows, int columns);

  int GetNumberOfColumns() override { return m_columns; }
  int GetNumberOfRows() override { return m_rows; }
  void Set(int col, int row, const char* text) override;
  void Set(int, int, float) override {}
  void SetDataSize(int, int) override {}
  // Empty for a cell never set.
  const std::string& GetText(int col, int row) const;

private:
  int m_rows;
  int m_columns;
  // Lines grow only as far as cells arrive: a table announced large but
  // filled sparsely costs only what it holds.
  std::vector<std::vector<std::string>> m_cells;
};

class ThermoSIEVEFile : public TextFile {
public:
  enum ThermoSIEVEStatus {
    // The frame table is longer than a table the reader turns.
    StatusTooManyLines = 517,
  };
  static constexpr long MaxLines = 1000000;

  // The first line starts with the seven fields FrameID, MZStart, MZStop,
  // TimeStart, TimeStop, pValue and Ratio at its most frequent delimiter.
  static bool IsThermoSIEVEFile(const char* path);

  void GetErrorMessage(char* buffer, unsigned size) override;
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;

private:
  // Lines of the file; -1 beyond MaxLines, 0 when it cannot be read.
  long GetRows() const;
  // Fields of the first line; 0 when it cannot be read or is empty.
  int GetColumns() const;

  std::string m_path;
};

class ThermoSIEVEFileFactory : public SprFileFactory {
public:
  ThermoSIEVEFileFactory();
  MyKindOfFile IsMyKindOfFile(const char* path) override;
  SpreadsheetFile* NewSpreadsheetFile() override;
};
