#pragma once
// Bruker OPUS spectra: one processed spectrum (absorbance, transmittance...)
// per file, one row per file beside a row of x values; the sample and
// reference single channels are not imported. Every number is little-endian
// and assembled explicitly; directory entries, block offsets and the data
// block are checked against the file before they are used.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetFile.h"

struct BrukerOPUSFileInfo {
  std::string path;
  std::string sampleName, sampleForm, xUnit, date, time;
  std::int32_t numberOfPoints = 0;
  double firstX = 0, lastX = 0, yScale = 0;
  std::uint32_t dataOffset = 0;
};

class BrukerOPUS : public SpreadsheetFile {
public:
  // The one failure status of this reader; the text says what failed.
  static constexpr int StatusFailed = 3072;

  BrukerOPUS() = default;
  BrukerOPUS(const BrukerOPUS&) = delete;
  BrukerOPUS& operator=(const BrukerOPUS&) = delete;
  ~BrukerOPUS() override;

  static bool IsOpusFile(const char* path);
  // The text of an x unit code.
  static std::string UnitName(const std::string& code);

  void Close() override;
  void GetErrorMessage(char* buffer, unsigned size) override;
  const char* GetWarningMessage() override { return nullptr; }
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;

  const std::vector<BrukerOPUSFileInfo>* Records() const { return m_records.get(); }

protected:
  int EstablishSize() override;

private:
  // Parses one file into record; false with the message set.
  bool ParseFile(BrukerOPUSFileInfo& record);
  int Fail(const std::string& message);

  std::string m_message;
  std::unique_ptr<std::vector<BrukerOPUSFileInfo>> m_records;
};

class BrukerOPUSFileFactory : public SprFileFactory {
public:
  BrukerOPUSFileFactory();
  MyKindOfFile IsMyKindOfFile(const char* path) override;
  SpreadsheetFile* NewSpreadsheetFile() override;
};
