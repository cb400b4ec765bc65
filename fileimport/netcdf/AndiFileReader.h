#pragma once
// AIA/ANDI chromatograms in netCDF files: one uniformly sampled detector
// signal per file, one row per file; the time points kept as columns are
// chosen by the spectral point filter, whose settings come from a stored
// options block or from the import wizard. Files read together must share
// their sampling interval, delay and retention unit. No file is kept open
// between operations.
#include <string>
#include <vector>

#include "fileimport/SpreadsheetFile.h"
#include "fileimport/spectral/USDBase.h"
#include "fileimport/spectral/USDImportWizard.h"

class AndiFileReader : public SpreadsheetFile, public USDBase, public USDImportSource {
public:
  enum AndiStatus {
    StatusCannotOpen = 2080,
    StatusNotOpened = 2081,
    StatusNotAndi = 2082,
    StatusAttributes = 2084,
    StatusNotUniform = 2085,
    StatusDifferentInterval = 2087,
    StatusDifferentUnit = 2088,
    StatusDifferentDelay = 2089,
  };

  struct AndiFileEntry {
    std::string path;
    std::string retentionUnit;
    std::string sampleName;
    int numberOfPoints = -1;
    float runLength = -1.0f;
    float samplingInterval = -1.0f;
    float delay = -1.0f;
  };

  AndiFileReader() = default;
  AndiFileReader(const AndiFileReader&) = delete;
  AndiFileReader& operator=(const AndiFileReader&) = delete;
  ~AndiFileReader() override;

  int GetNumCols() override;
  int GetNumRows() override;
  void GetErrorMessage(char* buffer, unsigned size) override;
  const char* GetWarningMessage() override { return m_warning.c_str(); }
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;

  virtual int ReadFileHeader(const char* path);
  virtual bool SetOptions(OvImportOpenOptions* options);
  int CheckFiles();
  // The first file's peak table; maxCount -1 asks for the count alone.
  int GetPeakRanges(float* starts, float* ends, int maxCount);
  const std::vector<AndiFileEntry>& Entries() const { return m_entries; }

  // What the wizard asks.
  void SetConstraints(const USDConstraints& constraints) override { USDBase::SetConstraints(constraints); }
  double GetDelay() override { return m_delay; }
  double GetEndTime() override { return m_endTime; }
  double GetSamplingInterval() override { return m_samplingInterval; }
  std::string GetRetentionUnit() override { return m_retentionUnit; }
  int GetNumberOfSelectedFiles() override { return static_cast<int>(m_paths.size()); }
  std::vector<std::pair<float, float>> GetPeakRanges() override;

protected:
  int EstablishSize() override { return 1; }

private:
  float TimeOf(int point) const;

  std::vector<std::string> m_paths;
  std::vector<AndiFileEntry> m_entries;
  int m_numberOfPoints = 0;
  float m_samplingInterval = 0;
  float m_delay = 0;
  float m_endTime = 0;
  std::string m_retentionUnit;
  std::string m_warning;
  std::vector<unsigned char> m_optionBytes;
};
