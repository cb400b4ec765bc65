#pragma once
// NSAS spectra (".da"): 128-byte aligned records of an 80-byte header and
// little-endian float points, one spectrum per row on the wavelength grid
// the spectra share; a constituents file beside it (extension "cn") adds
// one record of reference values per spectrum. Each record is found by its
// own size, whatever the points before it made of the grid. Read only.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetFile.h"

class NsasFile : public SpreadsheetFile {
public:
  enum NsasStatus {
    StatusOpenFailed = 1280,
    StatusShortHeader = 1282,
    StatusBadHeader = 1283,
    StatusHeaderMismatch = 1284,
    StatusShortFiller = 1285,
    StatusShortData = 1286,
    StatusShortSpectrumFiller = 1287,
    StatusShortNames = 1288,
    StatusShortValues = 1289,
    StatusShortValueFiller = 1290,
    StatusConstituentSize = 1291,
  };
  // A value record holds 32 floats.
  static constexpr int MaxConstituents = 32;

  NsasFile();
  NsasFile(const NsasFile&) = delete;
  NsasFile& operator=(const NsasFile&) = delete;
  ~NsasFile() override;

  void Close() override;
  void GetErrorMessage(char* buffer, unsigned size) override;
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;

protected:
  int EstablishSize() override;

private:
  struct Header;
  // The header of the record at position; false with the status set.
  bool ReadHeader(std::int64_t position, Header& header, bool& end);
  void MakeNameRow(ReadSpreadSheetData* sink, const Header& first, bool names, const unsigned char* nameRecord);
  bool MakeValueRow(ReadSpreadSheetData* sink, int row, int spectrum, std::int64_t position, const Header& header,
                    std::int64_t constituentsAt);
  int GridPoints() const;

  std::unique_ptr<std::ifstream> m_spectra;
  std::unique_ptr<std::ifstream> m_constituents;
  std::int64_t m_spectraSize = 0;
  std::int64_t m_constituentsSize = 0;
  int m_spectrumCount = 0;
  bool m_bFirstSeen = false;
  float m_firstWavelength = 0;
  float m_lastPoint = 0;
  float m_step = 0;
  std::int16_t m_constituentCount = 0;
};

class NsasFileFactory : public SprFileFactory {
public:
  NsasFileFactory();
  MyKindOfFile IsMyKindOfFile(const char* path) override;
  SpreadsheetFile* NewSpreadsheetFile() override;
};
