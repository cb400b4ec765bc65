#pragma once
// Worksheets of a design-of-experiments program: a delimited text file
// (".dat"), or the worksheet stream (the first whose name ends in ".dat")
// of the program's project file (".mip", a compound file), copied into a
// private temporary file that is read as text and removed on Close.
#include <string>

#include "fileimport/TextFile.h"

class PemloFile : public TextFile {
public:
  enum PemloStatus {
    StatusNoWorksheet = 515,
    StatusNotPemlo = 516,
  };

  PemloFile();
  ~PemloFile() override;

  void Close() override;
  void GetErrorMessage(char* buffer, unsigned size) override;
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;

  // The worksheet copy of a project file; empty when there is none.
  const std::string& GetTemporaryPath() const { return m_tempPath; }

private:
  int CopyWorksheet(const char* path);
  void RemoveTemporary();

  std::string m_tempPath;
  bool m_bDeleteTemp = false;
};

class PemloFileFactory : public SprFileFactory {
public:
  PemloFileFactory();
  MyKindOfFile IsMyKindOfFile(const char* path) override;
  SpreadsheetFile* NewSpreadsheetFile() override;
};
