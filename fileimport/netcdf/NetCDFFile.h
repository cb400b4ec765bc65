#pragma once
// The "NetCDF Files" format: the first file's global attributes tell the
// template (MVACDF tables or AIA/ANDI chromatograms) and an inner reader of
// that kind does the work for all files of the selection. Only classic and
// 64-bit-offset netCDF files are this format.
#include <memory>
#include <string>
#include <vector>

#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetFile.h"

class NetCDFFile : public SpreadsheetFile {
public:
  enum NetCDFStatus {
    StatusUnknownTemplate = 2048,
    StatusNotNetCDF = 2049,
  };
  enum TemplateKind {
    KindNotNetCDF = 0,
    KindMvaCDF = 1,
    KindAia = 2,
    KindMassSpectrometry = 3,
    KindUnknown = 4,
  };

  NetCDFFile();
  NetCDFFile(const NetCDFFile&) = delete;
  NetCDFFile& operator=(const NetCDFFile&) = delete;
  ~NetCDFFile() override;

  static int GetTemplateKind(const char* path);
  static bool IsNetCDFFile(const char* path);

  int GetNumCols() override;
  int GetNumRows() override;
  void GetErrorMessage(char* buffer, unsigned size) override;
  const char* GetWarningMessage() override;
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;

  int GetTemplate() const { return m_kind; }
  SpreadsheetFile* Inner() const { return m_inner.get(); }

protected:
  int EstablishSize() override { return 1; }

private:
  std::vector<std::string> m_paths;
  int m_kind = KindNotNetCDF;
  std::unique_ptr<SpreadsheetFile> m_inner;
};

class NetCDFFileFactory : public SprFileFactory {
public:
  NetCDFFileFactory();
  MyKindOfFile IsMyKindOfFile(const char* path) override;
  SpreadsheetFile* NewSpreadsheetFile() override;
};
