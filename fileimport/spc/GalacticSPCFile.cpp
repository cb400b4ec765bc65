/*
 * Turns SPC spectra into sheet rows in two passes over the files. Open reads each header into an
 * entry and, through SetOptions, settles the common axis and the import constraints; Read opens
 * the files again and decodes the spectra the sink asks for. ReadHeaderInfo leaves its results in
 * member fields that ReadSubHeaderInfo and ReadSpectrum depend on, so the three must run in that
 * order on one stream. CheckFiles must have set the common axis before columns are counted or
 * ordinals computed. Once m_nStatus is nonzero, Open, Read and the size methods return without
 * doing any work.
 */
#include "fileimport/spc/GalacticSPCFile.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fileimport/SpreadsheetData.h"
#include "fileimport/spectral/ApproxCompare.h"
#include "fileimport/spectral/SpectralImportUserInterface.h"
#include "fileimport/spectral/USDConstraints.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"
#include "utilities/typedstream/StreamException.h"

namespace {

constexpr int kSpcNewHeaderSize = 512;
constexpr int kSpcOldHeaderSize = 256;
constexpr int kSpcSubHeaderSize = 32;

// Builds the value byte by byte, so neither the host's byte order nor the alignment of p matters:
// bytes 78 56 34 12 give 0x12345678.
std::uint32_t SpcLittleEndian32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The bits are copied with memcpy because reading an integer through a float pointer would break
// the aliasing rules.
float SpcFloat(const unsigned char* p) {
  const std::uint32_t bits = SpcLittleEndian32(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double SpcDouble(const unsigned char* p) {
  const std::uint64_t bits =
      static_cast<std::uint64_t>(SpcLittleEndian32(p)) | static_cast<std::uint64_t>(SpcLittleEndian32(p + 4)) << 32;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// "%g" in the C locale, whatever the user's locale: labels of stored files.
std::string SpcGeneralNumber(double value) {
  char text[64];
  // Six significant digits with sign and exponent fit easily in the buffer, so the error code is
  // not consulted. to_chars writes no terminator; the length comes from result.ptr.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  return std::string(text, result.ptr);
}

std::string SpcFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string SpcFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring call uses up args, so the writing call needs its own copy, taken before the
  // first one runs.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  // The extra byte lets vsnprintf put its terminator where the string already keeps its own;
  // without it the last character would be cut off.
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

}  // namespace

GalacticSPCFile::~GalacticSPCFile() = default;

void GalacticSPCFile::Close() {
  m_entries.clear();
  SpreadsheetFile::Close();
}

void GalacticSPCFile::GetErrorMessage(char* buffer, unsigned size) {
  const char* text = nullptr;
  switch (m_nStatus) {
    case StatusCannotOpen: text = "Unable to open file."; break;
    case StatusNotSPC: text = "This file does not seem to be a valid Galactic SPC file."; break;
    case StatusVersionNotSupported: text = "This version of Galactic SPC files are not supported."; break;
    case StatusUnevenlySpaced: text = "Unevenly spaced X-variables are not supported."; break;
    case StatusNoFiles: text = "No files were selected, import aborted."; break;
    case StatusDifferentSpacing: text = "The data did not have the same X-spacing."; break;
    case StatusGCMS:
      text = "Looks like GC-MS spectra file(s) and that is not supported at the moment. Contact the Nordveil support.";
      break;
    case StatusOrdinalsDiffer: text = "The X variable names in files differ from each other"; break;
    default: SpreadsheetFile::GetErrorMessage(buffer, size); return;
  }
  CopyText(buffer, size, text);
}

// An empty list of paths is not refused here: it leaves no entries, which CheckFiles reports as
// StatusNoFiles inside SetOptions. The first file that fails ends the loop, and its status becomes
// that of the whole import.
int GalacticSPCFile::Open(bool read, const char* path, OvImportOpenOptions* options) {
  if (m_nStatus != 0) return m_nStatus;
  if (!read) return m_nStatus = StatusWrongMode;
  std::vector<std::string> paths;
  if (path) OvFile::GetFileNames(path, paths);
  for (const std::string& file : paths) {
    std::ifstream in(file, std::ios::binary);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (!in || error) return m_nStatus = StatusCannotOpen;
    if (const int status = ReadHeaderInfo(in, size); status != 0) return m_nStatus = status;
    // The header fields are overwritten by the next file, so what the later checks need is copied
    // into the entry now.
    m_entries.push_back({file, m_headerFirst, m_headerLast, m_headerSpacing, m_numPoints, m_numSubFiles});
  }
  SetOptions(options);
  return m_nStatus;
}

// On success the stream stands just behind the header, and behind the stored ordinals if there are
// any, which is where the first sub-header or the old format's values begin. Read relies on that
// position.
int GalacticSPCFile::ReadHeaderInfo(std::istream& in, std::uint64_t fileSize) {
  in.clear();
  in.seekg(0);
  unsigned char start[2];
  if (!in.read(reinterpret_cast<char*>(start), 2)) return StatusNotSPC;
  const unsigned char flags = start[0];
  const unsigned char version = start[1];
  if (version == 0x4C) return StatusVersionNotSupported;
  if (version != 0x4B && version != 0x4D) return StatusNotSPC;
  in.seekg(0);
  m_b32BitValues = (flags & 0x01) == 0;
  const std::uint64_t width = m_b32BitValues ? 4 : 2;

  if (version == 0x4B) {
    unsigned char header[kSpcNewHeaderSize];
    if (!in.read(reinterpret_cast<char*>(header), kSpcNewHeaderSize)) return StatusShortHeader;
    m_bOldFormat = false;
    if (flags & 0x40) return StatusGCMS;
    const auto points = static_cast<std::int32_t>(SpcLittleEndian32(header + 4));
    const auto subFiles = static_cast<std::int32_t>(SpcLittleEndian32(header + 24));
    // Every count is checked against the bytes the file really holds before
    // anything is sized by it.
    // A file holds at least one spectrum; without one nothing would bound
    // the point count that sizes the columns.
    if (points < 0 || subFiles < 1) return StatusNotSPC;
    const std::uint64_t ordinalBytes = (flags & 0x80) ? 4ULL * static_cast<std::uint64_t>(points) : 0;
    const std::uint64_t spectrumBytes = kSpcSubHeaderSize + width * static_cast<std::uint64_t>(points);
    // The first test must come first: it keeps the unsigned subtraction in the second from
    // wrapping. Dividing instead of multiplying avoids overflow with huge counts. With 100 points
    // of 4 bytes a spectrum takes 32 + 400 = 432 bytes, so a 1376-byte file without ordinals has
    // room for (1376 - 512) / 432 = 2 sub-files.
    if (kSpcNewHeaderSize + ordinalBytes > fileSize ||
        static_cast<std::uint64_t>(subFiles) > (fileSize - kSpcNewHeaderSize - ordinalBytes) / spectrumBytes)
      return StatusNotSPC;
    m_headerFirst = SpcDouble(header + 8);
    m_headerLast = SpcDouble(header + 16);
    m_numPoints = points;
    m_numSubFiles = subFiles;
    m_bMultipleSubFiles = (flags & 0x04) != 0;
    // There is one interval fewer than points: 400 to 700 with 301 points gives a spacing of 1.
    m_headerSpacing = (m_headerLast - m_headerFirst) / static_cast<double>(static_cast<std::uint32_t>(points - 1));
    const auto exponent = static_cast<signed char>(header[3]);
    // 0x80 marks values stored as floats; any other byte is a signed power of two that scales
    // integers.
    if (header[3] == 0x80) {
      m_bFloatValues = true;
    } else {
      m_bFloatValues = false;
      m_exponent = exponent;
    }
    if (flags & 0x80) {
      std::vector<unsigned char> bytes(static_cast<std::size_t>(ordinalBytes));
      if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return StatusNotSPC;
      std::vector<float> ordinals(static_cast<std::size_t>(points));
      for (std::size_t k = 0; k < ordinals.size(); ++k) ordinals[k] = SpcFloat(bytes.data() + 4 * k);
      // The first ordinals seen become the reference, and later ones must match them bit for bit.
      // As Read parses the headers again, this also catches a file whose ordinals changed after
      // Open.
      if (!m_bHasOrdinals) {
        m_ordinals = std::move(ordinals);
        m_bHasOrdinals = true;
      } else if (ordinals.size() != m_ordinals.size() ||
                 std::memcmp(ordinals.data(), m_ordinals.data(), ordinals.size() * sizeof(float)) != 0) {
        return StatusOrdinalsDiffer;
      }
    }
    return 0;
  }

  unsigned char header[kSpcOldHeaderSize];
  if (!in.read(reinterpret_cast<char*>(header), kSpcOldHeaderSize)) return StatusShortHeader;
  if (flags & 0x80) return StatusUnevenlySpaced;
  const float storedPoints = SpcFloat(header + 4);
  // The old format stores the count as a float. NaN, negative values and anything from 2^31 up are
  // refused before the cast, because converting a value outside the int32 range is undefined.
  if (!std::isfinite(storedPoints) || storedPoints < 0 || storedPoints >= 2147483648.0f) return StatusNotSPC;
  const auto points = static_cast<std::int32_t>(storedPoints);
  if (kSpcOldHeaderSize + width * static_cast<std::uint64_t>(points) > fileSize) return StatusNotSPC;
  m_headerFirst = SpcFloat(header + 8);
  m_headerLast = SpcFloat(header + 12);
  m_numPoints = points;
  m_numSubFiles = 1;
  m_bOldFormat = true;
  m_bMultipleSubFiles = false;
  m_headerSpacing = (m_headerLast - m_headerFirst) / (points - 1.0);
  const auto exponent = static_cast<std::int16_t>(header[2] | header[3] << 8);
  // The old exponent is 16 bits wide, so the float marker appears here as -128 and not as the byte
  // 0x80.
  if (exponent == -128) {
    m_bFloatValues = true;
  } else {
    m_bFloatValues = false;
    m_exponent = exponent;
  }
  return 0;
}

// Must be called once before each spectrum, as it also moves the stream past the 32 bytes. The old
// format has no sub-header, so nothing is consumed there.
int GalacticSPCFile::ReadSubHeaderInfo(std::istream& in) {
  if (m_bOldFormat) return 0;
  unsigned char subHeader[kSpcSubHeaderSize];
  if (!in.read(reinterpret_cast<char*>(subHeader), kSpcSubHeaderSize)) return StatusNotSPC;
  // Only files flagged as multiple take the exponent from the sub-header, possibly a different one
  // per spectrum; otherwise the one from the main header stays in force.
  if (m_bMultipleSubFiles) {
    if (subHeader[1] == 0x80) {
      m_bFloatValues = true;
    } else {
      m_bFloatValues = false;
      m_exponent = static_cast<signed char>(subHeader[1]);
    }
  }
  return 0;
}

// Consumes exactly one spectrum of m_numPoints values, leaving the stream at the next sub-header.
// A short read returns false and leaves values untouched.
bool GalacticSPCFile::ReadSpectrum(std::istream& in, std::vector<float>& values) {
  const std::size_t width = m_b32BitValues ? 4 : 2;
  std::vector<unsigned char> bytes(width * static_cast<std::size_t>(m_numPoints));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return false;
  values.resize(static_cast<std::size_t>(m_numPoints));
  for (std::size_t k = 0; k < values.size(); ++k) {
    const unsigned char* p = bytes.data() + width * k;
    if (!m_b32BitValues) {
      // The integer is a signed fraction of 2^16 scaled by the exponent: raw 16384 with exponent 3
      // gives 16384 * 2^(3 - 16) = 2.
      const auto raw = static_cast<std::int16_t>(p[0] | p[1] << 8);
      values[k] = static_cast<float>(std::ldexp(static_cast<double>(raw), m_exponent - 16));
    } else if (m_bFloatValues) {
      values[k] = SpcFloat(p);
    } else {
      // For old files, bytes 34 12 78 56 are first read as 0x56781234 and become 0x12345678 once
      // the halves are swapped.
      std::uint32_t bits = SpcLittleEndian32(p);
      // The old format stores the high 16-bit half first.
      if (m_bOldFormat) bits = bits << 16 | bits >> 16;
      values[k] = static_cast<float>(std::ldexp(static_cast<double>(static_cast<std::int32_t>(bits)), m_exponent - 32));
    }
  }
  return true;
}

// The first entry supplies the start and spacing the others are compared with. Lengths may differ:
// the axis takes the largest point count and last value, so 100 and 150 points from 400 in steps
// of 2 give 150 points ending at 698.
int GalacticSPCFile::CheckFiles() {
  if (m_entries.empty()) return StatusNoFiles;
  const SPCFileEntry& reference = m_entries.front();
  m_firstPoint = reference.firstValue;
  m_pointSpacing = reference.pointSpacing;
  m_maxPoints = reference.numberOfPoints;
  m_lastPoint = reference.lastValue;
  for (const SPCFileEntry& entry : m_entries) {
    if (ApproxCompare(entry.firstValue, m_firstPoint, kApproxCompareEpsilon) != 0 ||
        ApproxCompare(entry.pointSpacing, m_pointSpacing, kApproxCompareEpsilon) != 0)
      return StatusDifferentSpacing;
    if (entry.numberOfPoints > m_maxPoints) m_maxPoints = entry.numberOfPoints;
    if (entry.lastValue > m_lastPoint) m_lastPoint = entry.lastValue;
  }
  return 0;
}

// Walking the entries rather than the indexes keeps the old order and drops duplicates and
// out-of-range values: {2, 0, 2} keeps entries 0 and 2. An empty selection leaves no entries,
// which the next CheckFiles reports.
int GalacticSPCFile::SelectFilesToImport(const std::vector<int>& indexes) {
  if (m_nStatus != 0 || m_entries.empty()) return -1;
  std::vector<SPCFileEntry> kept;
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    for (int index : indexes)
      if (index >= 0 && static_cast<std::size_t>(index) == i) {
        kept.push_back(m_entries[i]);
        break;
      }
  m_entries = std::move(kept);
  return 0;
}

// One line per entry in entry order, because the positions chosen from this list are passed to
// SelectFilesToImport as entry indexes.
std::vector<std::string> GalacticSPCFile::GetFileList() const {
  std::vector<std::string> lines;
  for (const SPCFileEntry& entry : m_entries) {
    const std::string name = static_cast<const char*>(OvGetFileName(entry.path.c_str()));
    if (entry.numberOfSubFiles > 1)
      lines.push_back(SpcFormat("%s [Num sub-files: %d, Num values: %d]", name.c_str(), entry.numberOfSubFiles,
                                entry.numberOfPoints));
    else
      lines.push_back(SpcFormat("%s [Num values: %d, First value: %g, Last value: %g, X-Spacing: %g]", name.c_str(),
                                entry.numberOfPoints, entry.firstValue, entry.lastValue, entry.pointSpacing));
  }
  return lines;
}

// Settles which files are imported and with which constraints. Failures are left in m_nStatus,
// which Open returns.
bool GalacticSPCFile::SetOptions(OvImportOpenOptions* options) {
  if (CheckFiles() != 0) {
    std::vector<int> selected;
    // Everything starts out selected, so a user interface that leaves the selection alone keeps
    // all files, and the second CheckFiles then fails just as the first did.
    for (std::size_t i = 0; i < m_entries.size(); ++i) selected.push_back(static_cast<int>(i));
    if (!SpectralImportUserInterface::Get().ChooseItems(
            "Select Files",
            "The files did not have the same properties. Please only select the files with same properties from the "
            "ones you want to import. ",
            "File", GetFileList(), selected)) {
      m_nStatus = StatusAbortedByUser;
      return false;
    }
    SelectFilesToImport(selected);
    if (const int status = CheckFiles(); status != 0) {
      m_nStatus = status;
      return false;
    }
  }
  USDConstraints constraints;
  // Stored option bytes replace the wizard, so an import can be repeated without questions.
  if (options && options->length > 0 && options->bytes) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(options->bytes),
                                      static_cast<std::size_t>(options->length)),
                          std::ios::binary);
    try {
      constraints.Read(in);
    } catch (const StreamException&) {
      m_nStatus = StatusCannotOpen;
      return false;
    }
  } else {
    // The wizard receives this object as its source, so the constraints are set before it runs and
    // again below with its result.
    USDBase::SetConstraints(constraints);
    if (!RunUSDImportWizard("Galactic SPC File Import Wizard", constraints, *this, USDImportWiz::GalacticSPC)) {
      m_nStatus = StatusAbortedByUser;
      return false;
    }
    // The bytes go into a member, so they live as long as the reader and not just for this call.
    if (options && !StoreConstraintsInOptions(constraints, options, m_optionBytes)) {
      m_nStatus = StatusCannotOpen;
      return false;
    }
  }
  USDBase::SetConstraints(constraints);
  return m_nStatus == 0;
}

// k must lie in 0 to m_maxPoints - 1. Stored ordinals are used only if there is one for each point
// of the common axis; otherwise the axis is computed, for example 400 + 3 * 2 = 406 for k = 3.
float GalacticSPCFile::OrdinalAt(int k) const {
  if (m_bHasOrdinals && m_ordinals.size() == static_cast<std::size_t>(m_maxPoints))
    return m_ordinals[static_cast<std::size_t>(k)];
  // k = 0 stays the first point also where a single point left no spacing.
  return k == 0 ? static_cast<float>(m_firstPoint) : static_cast<float>(m_firstPoint + k * m_pointSpacing);
}

// Must accept the same points as the loops in Read, or the column count would not match the cells
// written. Hence it too starts with ResetFilter and goes through the whole common axis.
int GalacticSPCFile::CountKeptOrdinals() {
  ResetFilter();
  int kept = 0;
  for (int k = 0; k < m_maxPoints; ++k) {
    float x = OrdinalAt(k);
    if (AcceptOrdinal(x)) ++kept;
  }
  return kept;
}

int GalacticSPCFile::GetNumRows() {
  if (m_nStatus != 0) return -1;
  // The heading row, the optional row of X-values, then one row per spectrum: files with 3 and 1
  // sub-files make 6 rows with X-values. The sum is kept in a long long so that it cannot overflow
  // before the INT_MAX test.
  long long rows = 1 + (includeOrdinalValues ? 1 : 0);
  for (const SPCFileEntry& entry : m_entries) rows += entry.numberOfSubFiles;
  if (rows > INT_MAX) return -1;
  m_nRows = static_cast<int>(rows);
  m_bSizeKnown = 1;
  return m_nRows;
}

int GalacticSPCFile::GetNumCols() {
  if (m_nStatus != 0 || m_entries.empty()) return -1;
  int largest = 0;
  for (const SPCFileEntry& entry : m_entries) largest = std::max(largest, entry.numberOfPoints);
  if (largest == 0) return -1;
  // The two extra columns are Primary ID and Name, which is why points start at column 3 in Read.
  m_nColumns = CountKeptOrdinals() + 2;
  return m_nColumns;
}

// Works through the sheet strictly downwards, since the spectra are decoded from streams read
// front to back. Rows the sink does not ask for are passed over, and a negative GetNextRow ends
// the work.
int GalacticSPCFile::Read(ReadSpreadSheetData* sink) {
  if (m_nStatus != 0) return m_nStatus;
  if (const int status = CheckFiles(); status != 0) return m_nStatus = status;
  sink->Set(1, 1, "Primary ID");
  sink->Set(2, 1, "Name");
  if (sink->GetNextRow(0) == 1) {
    ResetFilter();
    int column = 3;
    for (int k = 0; k < m_maxPoints; ++k) {
      float x = OrdinalAt(k);
      if (!AcceptOrdinal(x)) continue;
      // With an X-values row the heading is a text label such as "t 406"; without it the heading
      // cell itself holds the number.
      if (includeOrdinalValues)
        sink->Set(column++, 1, ("t " + SpcGeneralNumber(x)).c_str());
      else
        sink->Set(column++, 1, x);
    }
  }
  const int firstDataRow = includeOrdinalValues ? 3 : 2;
  if (includeOrdinalValues && sink->GetNextRow(1) == 2) {
    sink->Set(1, 2, 1);
    sink->Set(2, 2, "X-values");
    ResetFilter();
    int column = 3;
    for (int k = 0; k < m_maxPoints; ++k) {
      float x = OrdinalAt(k);
      if (AcceptOrdinal(x)) sink->Set(column++, 2, x);
    }
  }
  int wanted = sink->GetNextRow(firstDataRow - 1);
  int row = firstDataRow;
  std::vector<float> values;
  for (const SPCFileEntry& entry : m_entries) {
    if (wanted < 0) break;
    std::ifstream in(entry.path, std::ios::binary);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(entry.path, error);
    if (!in || error) return m_nStatus = StatusCannotOpen;
    // The decoding fields still describe whichever header was read last, so each file's header is
    // read again before its spectra.
    if (const int status = ReadHeaderInfo(in, size); status != 0) return m_nStatus = status;
    // A file changed since Open must still fit the entry it was counted by.
    if (m_numPoints != entry.numberOfPoints || m_numSubFiles != entry.numberOfSubFiles)
      return m_nStatus = StatusNotSPC;
    const std::string title = static_cast<const char*>(OvGetFileTitle(entry.path.c_str()));
    for (int spectrum = 1; spectrum <= m_numSubFiles; ++spectrum, ++row) {
      if (const int status = ReadSubHeaderInfo(in); status != 0) return m_nStatus = status;
      // Spectra in unwanted rows are read as well, because this is what moves the stream on to the
      // next one.
      if (!ReadSpectrum(in, values)) return m_nStatus = StatusNotSPC;
      if (row != wanted) continue;
      wanted = sink->GetNextRow(row);
      // The X-values row has ID 1, so spectra are numbered from 2 in row 3 when it is present, and
      // from 1 in row 2 when it is not.
      sink->Set(1, row, row - 1);
      if (entry.numberOfSubFiles > 1)
        sink->Set(2, row, SpcFormat("%s_%d", title.c_str(), spectrum).c_str());
      else
        sink->Set(2, row, title.c_str());
      ResetFilter();
      int column = 3;
      // A file shorter than the common axis leaves its last columns unset. The bound on
      // m_maxPoints keeps k valid for OrdinalAt.
      for (int k = 0; k < m_numPoints && k < m_maxPoints; ++k) {
        float x = OrdinalAt(k);
        float y = values[static_cast<std::size_t>(k)];
        // NaN and infinity are replaced before the filter sees them, so AcceptPoint is always
        // given a finite y.
        if (!std::isfinite(y)) y = -99.0f;
        if (AcceptPoint(x, y)) sink->Set(column++, row, y);
      }
      if (wanted < 0) break;
    }
  }
  m_nStatus = 0;
  return 0;
}

GalacticSPCFileFactory::GalacticSPCFileFactory()
    : SprFileFactory("GalacticSPC File", "Galactic SPC Files (*.spc)", nullptr, 1, ".spc\0", false, true, true, true,
                     true) {}

// Answers the same for every path without opening the file; the version byte is checked only once
// Open reads the header.
SprFileFactory::MyKindOfFile GalacticSPCFileFactory::IsMyKindOfFile(const char*) { return CannotTell; }

SpreadsheetFile* GalacticSPCFileFactory::NewSpreadsheetFile() { return new GalacticSPCFile; }
