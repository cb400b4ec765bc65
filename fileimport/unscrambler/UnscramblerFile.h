#pragma once
// Plain-text data files of a multivariate analysis program: one or more
// matrices ("datasets"), each a "%" header line with its size and name,
// its values row after row over any number of lines, and optional "#L"
// row names and "#C" column names. One dataset is read into the sheet; "m"
// and -9.973e23 stand for missing values. Lines and names are read whole,
// whatever their length. Read only.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetFile.h"
#include "platform/classlib/CString.h"

struct UnscramblerDataSet {
  std::string name;  // at most 59 characters
  int rows = -1;
  int columns = -1;
  std::int64_t dataPosition = 0;
  std::int64_t rowNamesPosition = -1;
  std::int64_t columnNamesPosition = -1;
};

class UnscramblerFile : public SpreadsheetFile {
public:
  enum UnscramblerStatus {
    StatusOpenFailed = 1792,
    StatusNoCurrentDataSet = 1793,
    StatusEmptyFile = 1794,
    StatusNotUnscrambler = 1795,
    StatusBadHeader = 1796,
    StatusNotANumber = 1797,
    StatusBadIndex = 1798,
    StatusBadData = 1799,
  };
  static constexpr double MissingValue = -9.973e23;

  UnscramblerFile();
  UnscramblerFile(const UnscramblerFile&) = delete;
  UnscramblerFile& operator=(const UnscramblerFile&) = delete;
  ~UnscramblerFile() override;

  // The file's first character that is not white space is "%".
  static bool IsUnscramblerFile(const char* path);

  void Close() override;
  int GetNumCols() override;
  int GetNumRows() override;
  void GetErrorMessage(char* buffer, unsigned size) override;
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;

  int GetNumberOfDataSets() const { return static_cast<int>(m_dataSets.size()); }
  int GetDataSetList(std::vector<CString>& names);
  // index from 0.
  int SetCurrentDataSet(int index);
  // With several datasets asks the user for one; false when cancelled.
  bool SetOptions();

  int ReadData(ReadSpreadSheetData* sink, int lastRow, int lastColumn, int firstRow, int firstColumn);
  int ReadObservationNames(ReadSpreadSheetData* sink, int lastRow, int firstRow);
  int ReadVariableNames(ReadSpreadSheetData* sink, int lastColumn, int firstColumn);

  // Takes the first token off the front of line (with the blanks after
  // it): 0 with the value or the missing flag, -1 when no token is left,
  // 1797 for a token that is not a number (its first character removed).
  static int ReadNextValue(std::string& line, double& value, bool& missing);

protected:
  int EstablishSize() override { return m_nStatus; }

private:
  // The next word of the stream, whole; empty at the end of the file.
  std::string ReadNextWord();
  bool ReadLineAt(std::int64_t position, std::string& line);

  std::vector<UnscramblerDataSet> m_dataSets;
  int m_current = -1;
  std::unique_ptr<std::ifstream> m_input;
  std::int64_t m_fileSize = 0;
};

class UnscramblerFileFactory : public SprFileFactory {
public:
  UnscramblerFileFactory();
  MyKindOfFile IsMyKindOfFile(const char* path) override;
  SpreadsheetFile* NewSpreadsheetFile() override;
};
