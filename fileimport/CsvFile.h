#pragma once
// Comma- or semicolon-separated files (the quoting of RFC 4180). The reader
// does not count the table first: it announces one column by one row and
// grows the sink as it parses. It tries the candidate delimiters in turn and
// keeps the first with which the whole file parses. The file is mapped
// read-only and never copied; every field is stored as text the moment it
// is recognised. A large file without quotes that the first delimiter
// parses is counted first instead and parsed in pieces on the thread team,
// when the sink takes rows from several threads (LayOutForParallelRows);
// the cells are the same. It cannot write.
#include <cstddef>
#include <functional>
#include <string>

#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetFile.h"

class CsvFile : public SpreadsheetFile {
public:
  enum CsvStatus {
    StatusNoDelimiterParses = 769,
    StatusCannotWrite = 770,
    StatusNoData = 772,
    StatusNotCsv = 773,
  };

  CsvFile() = default;
  CsvFile(const CsvFile&) = default;
  CsvFile& operator=(const CsvFile&) = default;
  ~CsvFile() override = default;

  int GetNumCols() override { return 1; }
  int GetNumRows() override { return 1; }
  void GetErrorMessage(char* buffer, unsigned size) override;
  // How the file was read when that is not what its reader expects (a file
  // that is not UTF-8, read as Latin-1); empty otherwise.
  const char* GetWarningMessage() override { return m_warning.c_str(); }
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;

  // The candidate delimiters for a file whose first line does or does not
  // hold a semicolon, with the locale's list separator (';' under a decimal
  // comma, else ',') last when it is not among them yet.
  static std::string CandidateDelimiters(bool firstLineHasSemicolon);
  // Read over bytes in memory (what Read does once the file is mapped).
  // passed, when given, is told now and then that the bytes before a
  // position have been read (a pass may later read them again).
  int ReadBytes(const char* data, std::size_t size, ReadSpreadSheetData* sink,
                const std::function<void(const char*)>& passed = {});

protected:
  int EstablishSize() override;

private:
  std::string m_path;
  std::string m_failure;  // where and why no delimiter parsed the file
  std::string m_warning;
};

class CsvFileFactory : public SprFileFactory {
public:
  CsvFileFactory();
  MyKindOfFile IsMyKindOfFile(const char* path) override;
  SpreadsheetFile* NewSpreadsheetFile() override;
};
