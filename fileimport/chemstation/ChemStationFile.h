#pragma once
// HPLC ChemStation data files: chromatograms (".ch", one signal over
// retention time; several files give one row each) and spectrum files
// (".uv", one spectrum per retention time; imported alone). Headers and
// chromatogram data are big-endian, the values of spectrum records
// little-endian; UTF-16 texts become UTF-8. Every count and offset a header
// gives is checked against the file before anything is sized by it. The
// reader only reads.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetFile.h"

class ChemStationFile : public SpreadsheetFile {
public:
  enum ChemStationStatus {
    StatusCannotOpen = 1536,
    StatusDifferentLength = 1537,
    StatusDifferentTypes = 1538,
    StatusSeveralSpectrumFiles = 1539,
    StatusDifferentResolution = 1540,
    StatusNotChemStation = 1541,
    StatusCannotRead = 1542,
  };

  struct HPLCData {
    bool isUV = false;
    std::string path, fileName;
    std::string sampleName, date, axisLabel, signalLabel;
    std::int64_t dataOffset = 0;
    std::int32_t spectrumCount = 0;
    std::int32_t start = 0, end = 0;
    double multiplier = 0;
    double step = 0;
  };

  ChemStationFile() = default;
  ChemStationFile(const ChemStationFile&) = delete;
  ChemStationFile& operator=(const ChemStationFile&) = delete;
  ~ChemStationFile() override;

  void Close() override;
  int GetNumCols() override;
  int GetNumRows() override;
  void GetErrorMessage(char* buffer, unsigned size) override;
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;

  const std::vector<HPLCData>& Records() const { return m_records; }
  // The date as shown: the first comma removed when it is not the first
  // character, then double spaces after the first character made single.
  static std::string TidyDate(std::string date);
  // The file exists and its extension is "ch" or "uv" (any case).
  static bool IsChemStationFile(const char* path);

protected:
  int EstablishSize() override { return 1; }

private:
  int CheckFile(HPLCData& record);
  int ReadChromatogram(ReadSpreadSheetData* sink, const HPLCData& record, int row);
  int ReadSpectra(ReadSpreadSheetData* sink, const HPLCData& record);

  // Reads at explicit positions; false past the end of the file.
  bool GetBuf(std::int64_t position, void* buffer, std::size_t count);
  bool ReadInt16(std::int64_t position, bool bigEndian, std::int16_t& value);
  bool ReadInt32(std::int64_t position, bool bigEndian, std::int32_t& value);
  bool ReadDouble(std::int64_t position, double& value);
  std::string ReadString(std::int64_t position, bool wide);
  // One compressed value at position; position moves past it. absolute
  // tells whether value replaces the running value or adds to it.
  bool ReadValue(std::int64_t& position, bool bigEndian, std::int32_t& value, bool& absolute);

  std::vector<HPLCData> m_records;
  std::ifstream m_stream;
  std::int64_t m_fileSize = 0;
  std::string m_fileName;
  bool m_bSpectrumFiles = false;
  int m_columns = 0;
  int m_rows = 0;
};

class ChemStationFileFactory : public SprFileFactory {
public:
  ChemStationFileFactory();
  MyKindOfFile IsMyKindOfFile(const char* path) override;
  SpreadsheetFile* NewSpreadsheetFile() override;
};
