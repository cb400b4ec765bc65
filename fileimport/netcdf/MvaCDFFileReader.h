#pragma once
// MVACDF tables in netCDF files: one row per observation (its name and its
// decimal time, then its values), one column per data point under a header
// row; several files are stacked in the order given. No file is kept open
// between operations. Values reach the sink as texts with the digits that
// give back the stored number; a stored missing value gives an empty cell.
#include <string>
#include <vector>

#include "fileimport/SpreadsheetFile.h"

class NetCDFHandle;

class MvaCDFFileReader : public SpreadsheetFile {
public:
  enum MvaCDFStatus {
    StatusNotMvaCDF = 2064,
    StatusNoSize = 2065,
    StatusMatrices = 2066,
    StatusNoData = 2067,
    StatusDifferentPoints = 2068,
  };

  // path: one file, or a multiple-file buffer. The files are checked at once.
  explicit MvaCDFFileReader(const char* path);

  int GetNumCols() override;
  int GetNumRows() override;
  void GetErrorMessage(char* buffer, unsigned size) override;
  const char* GetWarningMessage() override { return m_warning.c_str(); }
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;

protected:
  int EstablishSize() override { return 1; }

private:
  struct FileSettings {
    int elementType = 6;
    double missingValue = -100000.0;
    bool missingIsNaN = false;
    std::size_t dataPoints = 0;
    std::size_t observations = 0;
    std::size_t rowsPerPoint = 1;
    bool hasRowsDimension = false;
    int dataVariable = -1;
    std::size_t stringLength = 0;
  };

  int CheckFiles();
  static int ReadAttributes(const NetCDFHandle& handle, FileSettings& settings);
  int WriteHeaderRow(ReadSpreadSheetData* sink);
  int WriteObservations(ReadSpreadSheetData* sink);
  static bool IsMissing(const FileSettings& settings, double value);
  void Warn(const std::string& text);

  std::vector<std::string> m_paths;
  // The observations of each file as checked.
  std::vector<std::size_t> m_observations;
  std::size_t m_dataPoints = 0;
  int m_firstDataColumn = 3;
  int m_firstDataRow = 2;
  std::string m_warning;
};
