#pragma once
// Galactic SPC spectra: one or several files, each holding one spectrum or
// several sub-files over one evenly spaced ordinal axis. Every spectrum is
// one row, every kept ordinal point one column; which points are kept comes
// from the spectral import settings (USDBase). Little-endian throughout;
// the new format (version 0x4B, 512-byte header, a 32-byte sub-header per
// spectrum) and the old one (0x4D, 256-byte header, one spectrum) are read.
// The reader only reads.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetFile.h"
#include "fileimport/spectral/USDBase.h"
#include "fileimport/spectral/USDImportWizard.h"

struct SPCFileEntry {
  std::string path;
  double firstValue = 0;
  double lastValue = 0;
  double pointSpacing = 0;
  int numberOfPoints = 0;
  int numberOfSubFiles = 0;
};

class GalacticSPCFile : public SpreadsheetFile, public USDBase, public USDImportSource {
public:
  enum SPCStatus {
    StatusCannotOpen = 2560,
    StatusNotSPC = 2562,
    StatusVersionNotSupported = 2563,
    StatusShortHeader = 2564,
    StatusUnevenlySpaced = 2565,
    StatusNoFiles = 2566,
    StatusDifferentSpacing = 2567,
    StatusGCMS = 2568,
    StatusOrdinalsDiffer = 2569,
  };

  GalacticSPCFile() = default;
  GalacticSPCFile(const GalacticSPCFile&) = delete;
  GalacticSPCFile& operator=(const GalacticSPCFile&) = delete;
  ~GalacticSPCFile() override;

  void Close() override;
  int GetNumCols() override;
  int GetNumRows() override;
  void GetErrorMessage(char* buffer, unsigned size) override;
  // path: one file, or the multiple-file buffer of the open dialog.
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;

  // The common axis, for the wizard.
  double GetFirstPoint() override { return m_firstPoint; }
  double GetLastPoint() override { return m_lastPoint; }
  double GetPointSpacing() override { return m_pointSpacing; }
  void SetConstraints(const USDConstraints& constraints) override { USDBase::SetConstraints(constraints); }

  // 0 when the files can be imported together, else 2566 or 2567.
  int CheckFiles();
  // Keeps the entries at the given 0-based indexes, in their old order.
  int SelectFilesToImport(const std::vector<int>& indexes);
  const std::vector<SPCFileEntry>& Entries() const { return m_entries; }

protected:
  int EstablishSize() override { return 1; }

private:
  // Reads the header at the start of the stream into the header fields;
  // 0 or a status. Checks the counts against fileSize.
  int ReadHeaderInfo(std::istream& in, std::uint64_t fileSize);
  int ReadSubHeaderInfo(std::istream& in);
  // The values of one spectrum, decoded.
  bool ReadSpectrum(std::istream& in, std::vector<float>& values);
  std::vector<std::string> GetFileList() const;
  bool SetOptions(OvImportOpenOptions* options);
  // The ordinal of point k on the common axis: the stored ordinals when the
  // files carry them, else first + k * spacing.
  float OrdinalAt(int k) const;
  int CountKeptOrdinals();

  std::vector<SPCFileEntry> m_entries;
  // The common axis (CheckFiles).
  double m_firstPoint = 0;
  double m_pointSpacing = 0;
  double m_lastPoint = 0;
  int m_maxPoints = 0;
  // The header read last.
  double m_headerFirst = 0;
  double m_headerLast = 0;
  double m_headerSpacing = 0;
  int m_numPoints = 0;
  int m_numSubFiles = 0;
  int m_exponent = 0;
  bool m_b32BitValues = true;
  bool m_bOldFormat = false;
  bool m_bFloatValues = false;
  bool m_bMultipleSubFiles = false;
  // The stored ordinals of the first file that carries them.
  std::vector<float> m_ordinals;
  bool m_bHasOrdinals = false;
  std::vector<unsigned char> m_optionBytes;
};

class GalacticSPCFileFactory : public SprFileFactory {
public:
  GalacticSPCFileFactory();
  MyKindOfFile IsMyKindOfFile(const char* path) override;
  SpreadsheetFile* NewSpreadsheetFile() override;
};
