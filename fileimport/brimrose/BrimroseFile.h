#pragma once
// Brimrose spectra (".dat"): a 512-byte main header with the wavelength
// axis and the counts, then one 128-byte sub header (a time stamp) and P
// little-endian floats per spectrum. Each spectrum becomes a row after a
// row of wavelength names. Read only.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetFile.h"

class BrimroseFile : public SpreadsheetFile {
public:
  enum BrimroseStatus {
    StatusOpenFailed = 2816,
    StatusShortMainHeader = 2818,
    StatusShortSubHeader = 2819,
    StatusShortData = 2820,
    StatusNotBrimrose = 2822,
  };

  BrimroseFile();
  BrimroseFile(const BrimroseFile&) = delete;
  BrimroseFile& operator=(const BrimroseFile&) = delete;
  ~BrimroseFile() override;

  // The file starts with a whole main header that carries a signature.
  static bool IsBrimroseFile(const char* path);

  void Close() override;
  void GetErrorMessage(char* buffer, unsigned size) override;
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;

protected:
  int EstablishSize() override;

private:
  bool ReadMainHeader();
  // The time stamp of the next record as "yyyy-mm-dd/hh:mm:ss", or empty.
  bool ReadSubHeader(std::string& date);
  void MakeNameRow(ReadSpreadSheetData* sink, int row, int lastColumn, int firstColumn);
  bool MakeDataRow(ReadSpreadSheetData* sink, int row, int lastColumn, int firstColumn);

  std::unique_ptr<std::ifstream> m_file;
  float m_firstWavelength = 0;
  float m_step = 0;
  int m_points = 0;
  int m_spectra = 0;
  std::vector<float> m_values;
};

class BrimroseFileFactory : public SprFileFactory {
public:
  BrimroseFileFactory();
  MyKindOfFile IsMyKindOfFile(const char* path) override;
  SpreadsheetFile* NewSpreadsheetFile() override;
};
