/*
 * Turns a spectra file and its optional .cn companion of constituent values into a sheet with two
 * heading rows and one row per spectrum. Open only opens the streams. EstablishSize then walks all
 * spectrum headers, checks that they agree and derives the common wavelength grid, the spectrum
 * count and the sheet size. Read depends on those results and goes through the records again to
 * fill the cells. Failures are kept in m_nStatus, which stops later calls.
 */
#include "fileimport/nsas/NsasFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "fileimport/SpreadsheetData.h"
#include "utilities/files/FNClass.h"

namespace {

// Records are laid out in 128-byte blocks. A spectrum is one header block, of which 80 bytes are
// decoded, followed by its points padded to whole blocks. The name record fills three blocks, 384
// bytes, enough for 32 names of 10 bytes.
constexpr std::int64_t kNsasBlock = 128;
constexpr std::int64_t kNsasHeaderBytes = 80;
constexpr std::int64_t kNsasNameRecord = 3 * kNsasBlock;

std::int16_t NsasInt16(const unsigned char* bytes) {
  // Low byte first on any host; the signed cast turns FF FF into -1, not 65535.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8));
}

float NsasFloat(const unsigned char* bytes) {
  const std::uint32_t bits = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                             static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  float value;
  // Copying the bits avoids reading an integer through a float pointer, which the language does
  // not allow.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The bytes of a fixed-width text field up to a zero byte, without the
// blanks and control bytes at either end.
std::string NsasHeaderText(const unsigned char* bytes, std::size_t count) {
  std::size_t end = 0;
  while (end < count && bytes[end] != 0) ++end;
  // The bytes are unsigned, so characters above 127 are kept and not mistaken for control bytes.
  std::size_t first = 0;
  while (first < end && bytes[first] <= 32) ++first;
  while (end > first && bytes[end - 1] <= 32) --end;
  return std::string(reinterpret_cast<const char*>(bytes) + first, end - first);
}

// Points of n floats padded to whole blocks.
std::int64_t NsasPointBytes(std::int64_t points) { return (4 * points + kNsasBlock - 1) / kNsasBlock * kNsasBlock; }

bool NsasReadAt(std::ifstream& in, std::int64_t position, void* buffer, std::size_t count) {
  // An earlier short read leaves the stream in a failed state in which seeking and reading do
  // nothing, so the flags are cleared first.
  in.clear();
  in.seekg(position);
  in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
  return static_cast<std::size_t>(in.gcount()) == count;
}

std::int64_t NsasFileSize(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : static_cast<std::int64_t>(size);
}

void NsasSetValue(ReadSpreadSheetData* sink, int column, int row, float value) {
  // NaN and infinities become an empty cell, which keeps them apart from a measured zero.
  if (std::isfinite(value))
    sink->Set(column, row, value);
  else
    sink->Set(column, row, "");
}

}  // namespace

// One decoded spectrum header. The last two fields are not stored in the file; ReadHeader computes
// them from the wavelengths and the point count.
struct NsasFile::Header {
  std::int16_t model = 0;
  std::int16_t number = 0;
  std::string name;
  std::int16_t points = 0;
  std::int16_t first = 0;
  std::int16_t end = 0;
  std::int16_t constituents = 0;
  std::int16_t date[3] = {};
  std::int16_t time[3] = {};
  float step = 0;
  float last = 0;
};

NsasFile::NsasFile() = default;

NsasFile::~NsasFile() = default;

void NsasFile::Close() {
  // Taken before the streams are released, so that the base class is closed only when a spectra
  // file was open and a repeated Close skips it.
  const bool wasOpen = m_spectra != nullptr;
  m_constituents.reset();
  m_spectra.reset();
  if (wasOpen) SpreadsheetFile::Close();
}

void NsasFile::GetErrorMessage(char* buffer, unsigned size) {
  const char* text = nullptr;
  switch (m_nStatus) {
    case StatusOpenFailed: text = "Failed to open stream for reading."; break;
    case StatusShortHeader:
      text = "DA-file corrupt! Could not read the whole header for spectra (possibly end of file).";
      break;
    case StatusBadHeader:
      text = "Spectra header in DA-file is corrupt! Spectra header contains corrupt information about starting, "
             "ending wavelength, or number of data points.";
      break;
    case StatusHeaderMismatch:
      text = "Spectra header in DA-file is corrupt! Spectra header contains information that doesn't match earlier "
             "read spectra. Spectra wavelengths or number of constituents does not match.";
      break;
    case StatusShortFiller: text = "DA-file corrupt! Could not read through the unused filler (possibly end of file)."; break;
    case StatusShortData: text = "DA-file corrupt! Could not read all the data for spectra (possibly end of file)."; break;
    case StatusShortSpectrumFiller:
      text = "DA-file corrupt! Could not read through the spectra filler (possibly end of file).";
      break;
    case StatusShortNames:
      text = "CN-file corrupt! Could not read the whole name record for constituents (possibly end of file).";
      break;
    case StatusShortValues:
      text = "CN-file corrupt! Could not read the whole value record for constituents (possibly end of file).";
      break;
    case StatusShortValueFiller:
      text = "CN-file corrupt! Could not read through the value record filler (possibly end of file).";
      break;
    case StatusConstituentSize: text = "CN-file corrupt! File size do not match any known version of CN file formats."; break;
    default: SpreadsheetFile::GetErrorMessage(buffer, size); return;
  }
  CopyText(buffer, size, text);
}

int NsasFile::Open(bool read, const char* path, OvImportOpenOptions*) {
  if (m_nStatus != 0) return m_nStatus;
  if (!read) return m_nStatus = StatusWrongMode;
  const std::string spectra = path ? path : "";
  std::error_code error;
  // A null path has become an empty one and fails here. The test also rejects directories, which
  // some platforms let a stream open.
  if (!std::filesystem::is_regular_file(spectra, error)) return m_nStatus = StatusOpenFailed;
  m_spectra = std::make_unique<std::ifstream>(spectra, std::ios::binary);
  m_spectraSize = NsasFileSize(spectra);
  if (!*m_spectra || m_spectraSize < 0) {
    m_spectra.reset();
    return m_nStatus = StatusOpenFailed;
  }
  // The companion is optional: for run1.da this looks for run1.cn. If it is absent or cannot be
  // opened, m_constituents stays null, the constituent columns are left out and the status stays
  // unchanged.
  CString constituents(spectra);
  FNClass::ChangeExtInPath(constituents, "cn");
  if (std::filesystem::is_regular_file(constituents.GetString(), error)) {
    m_constituents = std::make_unique<std::ifstream>(constituents.GetString(), std::ios::binary);
    m_constituentsSize = NsasFileSize(constituents.GetString());
    if (!*m_constituents || m_constituentsSize < 0) m_constituents.reset();
  }
  return m_nStatus;
}

bool NsasFile::ReadHeader(std::int64_t position, Header& header, bool& end) {
  // True with end set means the records finished exactly at the file's end and header is
  // untouched. False means m_nStatus holds the reason, as when fewer than 80 bytes remain.
  end = position >= m_spectraSize;
  if (end) return true;
  unsigned char bytes[kNsasHeaderBytes];
  if (position + kNsasHeaderBytes > m_spectraSize || !NsasReadAt(*m_spectra, position, bytes, sizeof bytes)) {
    m_nStatus = StatusShortHeader;
    return false;
  }
  header.model = NsasInt16(bytes);
  header.number = NsasInt16(bytes + 2);
  header.name = NsasHeaderText(bytes + 4, 10);
  header.points = NsasInt16(bytes + 14);
  header.first = NsasInt16(bytes + 16);
  header.end = NsasInt16(bytes + 18);
  header.constituents = NsasInt16(bytes + 30);
  for (int i = 0; i < 3; ++i) {
    header.date[i] = NsasInt16(bytes + 64 + 2 * i);
    header.time[i] = NsasInt16(bytes + 70 + 2 * i);
  }
  const float first = header.first;
  const float endWavelength = header.end;
  // The end wavelength lies one step past the last point. From 1100 to 2500 with 700 points, the
  // step is 2 and the last point 2498. A count of zero or less gives step 0, which EstablishSize
  // refuses.
  header.step = header.points > 0 ? (endWavelength - first) / header.points : 0.0f;
  header.last = endWavelength - header.step;
  return true;
}

int NsasFile::GridPoints() const {
  // From 1100 to 2498 by 2 this gives 700. It needs a positive step, so it is valid only after
  // EstablishSize has accepted at least one spectrum. Each accepted last point is at or above its
  // own start, so the result is at least 1.
  return static_cast<int>((m_lastPoint - m_firstWavelength) / m_step + 1);
}

int NsasFile::EstablishSize() {
  if (m_nStatus != 0) return m_nStatus;
  if (!m_spectra) return m_nStatus = StatusOpenFailed;
  m_nColumns = 0;
  m_nRows = 0;
  // Makes the first header of this pass set the reference again.
  m_bFirstSeen = false;
  std::int64_t position = 0;
  int count = 0;
  for (;;) {
    Header header;
    bool end = false;
    if (!ReadHeader(position, header, end)) break;
    if (end) break;
    const float first = header.first;
    // A value record has room for 32 constituents: more would be read from
    // beyond it.
    if (!(first > 0 && header.last > 0 && header.last >= first && header.points > 0 && header.step > 0 &&
          header.constituents >= 0 && header.constituents <= MaxConstituents)) {
      // Point counts are signed 16-bit numbers, so a stored count above 32767 arrives negative and
      // also ends here.
      m_nStatus = StatusBadHeader;
      break;
    }
    if (!m_bFirstSeen) {
      m_bFirstSeen = true;
      m_firstWavelength = first;
      m_lastPoint = header.last;
      m_step = header.step;
      m_constituentCount = header.constituents;
    } else if (header.step != m_step || header.constituents != m_constituentCount) {
      // Spectra may cover different ranges, but their steps must be exactly equal, since all of
      // them share one set of columns.
      m_nStatus = StatusHeaderMismatch;
      break;
    } else {
      // The grid runs from the lowest start to the lowest last point. Ranges 1100 to 2498 and 1200
      // to 2400 by 2 give 1100 to 2400, which is 651 columns.
      m_firstWavelength = std::min(m_firstWavelength, first);
      m_lastPoint = std::min(m_lastPoint, header.last);
    }
    // 700 points take 2800 bytes, padded to 2816, so the next header is 2944 bytes further on. The
    // padding must be present too.
    const std::int64_t next = position + kNsasBlock + NsasPointBytes(header.points);
    if (next > m_spectraSize) {
      m_nStatus = StatusShortData;
      break;
    }
    position = next;
    ++count;
  }
  if (m_nStatus != 0) {
    // Partial sizes are withdrawn, and Read recognizes the failed scan by the negative row count.
    m_nColumns = -1;
    m_nRows = -1;
    m_bSizeKnown = 0;
    return m_nStatus;
  }
  m_spectrumCount = count;
  // A file without spectra is no error: both sizes stay 0 and Read returns without writing.
  if (count > 0) {
    // The two extra rows hold the instrument model and the column names. The four extra columns
    // precede the grid, so 700 points and 3 constituents make 707 columns.
    m_nRows = count + 2;
    m_nColumns = GridPoints() + 4 + (m_constituents ? m_constituentCount : 0);
  }
  m_bSizeKnown = 1;
  return 0;
}

void NsasFile::MakeNameRow(ReadSpreadSheetData* sink, const Header&, bool names, const unsigned char* nameRecord) {
  sink->Set(1, 2, "SampleNo");
  sink->Set(2, 2, "SpectrumNo");
  sink->Set(3, 2, "SampleName");
  sink->Set(4, 2, "Time");
  const int grid = GridPoints();
  for (int j = 0; j < grid; ++j) {
    const float wavelength = m_firstWavelength + static_cast<float>(j) * m_step;
    char text[64] = "w";
    // Writes up to six significant digits with a decimal point in any locale, such as w1100.5. It
    // adds no terminator, so the last byte of the buffer is held back for one.
    const auto result = std::to_chars(text + 1, text + sizeof text - 1, static_cast<double>(wavelength),
                                      std::chars_format::general, 6);
    *result.ptr = '\0';
    sink->Set(5 + j, 2, text);
  }
  if (!m_constituents) return;
  // Without a name record the constituent columns still exist, under empty headings.
  for (int k = 0; k < m_constituentCount; ++k)
    sink->Set(5 + grid + k, 2, names ? NsasHeaderText(nameRecord + 10 * k, 10).c_str() : "");
}

bool NsasFile::MakeValueRow(ReadSpreadSheetData* sink, int row, int spectrum, std::int64_t position,
                            const Header& header, std::int64_t constituentsAt) {
  sink->Set(1, row, spectrum);
  sink->Set(2, row, static_cast<int>(header.number));
  sink->Set(3, row, header.name.c_str());
  char date[64];
  // The date words are printed in reverse order: 5, 3, 96 appear as 96-03-05. Even six 16-bit
  // values of full width fit the buffer.
  std::snprintf(date, sizeof date, "%02d-%02d-%02d %02d:%02d:%02d", header.date[2], header.date[1], header.date[0],
                header.time[0], header.time[1], header.time[2]);
  sink->Set(4, row, date);
  const int grid = GridPoints();
  const std::int64_t points = position + kNsasBlock;
  // Counts the stored points used, apart from the grid column j. Columns outside the spectrum's
  // range are passed over without using up a point: on a grid from 1100 by 2, a spectrum starting
  // at 1200 puts its first point in column 55.
  int next = 0;
  for (int j = 0; j < grid && next < header.points; ++j) {
    const int wavelength = static_cast<int>(m_firstWavelength + static_cast<float>(j) * m_step);
    if (wavelength < header.first || wavelength > header.end) continue;
    unsigned char bytes[4];
    if (!NsasReadAt(*m_spectra, points + 4 * next, bytes, sizeof bytes)) {
      m_nStatus = StatusShortData;
      return false;
    }
    NsasSetValue(sink, 5 + j, row, NsasFloat(bytes));
    ++next;
  }
  if (!m_constituents) return true;
  std::vector<unsigned char> values(static_cast<std::size_t>(4 * m_constituentCount));
  // With zero constituents there is nothing to read, and the vector's data pointer may be null.
  if (!values.empty() && !NsasReadAt(*m_constituents, constituentsAt, values.data(), values.size())) {
    m_nStatus = StatusShortValues;
    return false;
  }
  // The whole block must exist even if the values fill little of it; 3 constituents use 12 of its
  // 128 bytes.
  if (constituentsAt + kNsasBlock > m_constituentsSize) {
    m_nStatus = StatusShortValueFiller;
    return false;
  }
  for (int k = 0; k < m_constituentCount; ++k) NsasSetValue(sink, 5 + grid + k, row, NsasFloat(values.data() + 4 * k));
  return true;
}

int NsasFile::Read(ReadSpreadSheetData* sink) {
  if (m_nStatus != 0) return m_nStatus;
  if (!sink) return m_nStatus = StatusWrongMode;
  // The grid, the spectrum count and the constituent count used below come from EstablishSize, so
  // the file must have been sized by this point.
  if (GetNumRows() < 0) return m_nStatus;
  if (m_spectrumCount == 0) return 0;
  Header first;
  bool end = false;
  if (!ReadHeader(0, first, end)) return m_nStatus;
  sink->Set(1, 1, ("/Instrument model " + std::to_string(first.model)).c_str());

  bool names = false;
  unsigned char nameRecord[kNsasNameRecord] = {};
  if (m_constituents) {
    // The companion's size alone tells its layout. For 10 spectra, 13 blocks mean a three-block
    // name record and then the values, 10 blocks mean values only, and other sizes are refused.
    if (m_constituentsSize == static_cast<std::int64_t>(m_nRows + 1) * kNsasBlock) {
      names = true;
      if (!NsasReadAt(*m_constituents, 0, nameRecord, sizeof nameRecord)) return m_nStatus = StatusShortNames;
    } else if (m_constituentsSize != static_cast<std::int64_t>(m_nRows - 2) * kNsasBlock) {
      return m_nStatus = StatusConstituentSize;
    }
  }
  MakeNameRow(sink, first, names, nameRecord);

  std::int64_t position = 0;
  for (int spectrum = 1; spectrum <= m_spectrumCount; ++spectrum) {
    Header header;
    if (!ReadHeader(position, header, end)) return m_nStatus;
    if (end) break;
    if (position + kNsasBlock > m_spectraSize) return m_nStatus = StatusShortFiller;
    // Value records follow the order of the spectra, one block each. With names, the third starts
    // at 384 + 256 = 640.
    const std::int64_t values = (names ? kNsasNameRecord : 0) + static_cast<std::int64_t>(spectrum - 1) * kNsasBlock;
    if (!MakeValueRow(sink, 2 + spectrum, spectrum, position, header, values)) return m_nStatus;
    // The next record starts after this one's own points, whatever the grid took of them.
    position += kNsasBlock + NsasPointBytes(header.points);
    if (position > m_spectraSize) return m_nStatus = StatusShortSpectrumFiller;
  }
  return m_nStatus;
}

NsasFileFactory::NsasFileFactory()
    : SprFileFactory("NSAS File", "NSAS Files (*.da)", nullptr, 1, ".da\0", false, true, false, true, false) {}

// The file is not even opened: the answer is the same for every path and leaves the decision to
// the caller.
SprFileFactory::MyKindOfFile NsasFileFactory::IsMyKindOfFile(const char*) { return CannotTell; }

SpreadsheetFile* NsasFileFactory::NewSpreadsheetFile() { return new NsasFile; }
