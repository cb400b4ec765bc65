/*
 * Turns a binary file of spectra into a table: one row of column names, then one row per record.
 * Open checks the leading four bytes and keeps the stream; EstablishSize and Read each rewind it
 * and decode the main header again, so neither depends on the other having run. From there Read
 * takes the records strictly in sequence, because each row starts where the one before it stopped.
 * A failure is kept in m_nStatus, which makes later calls to Open, EstablishSize and Read return
 * at once, and GetErrorMessage turns it into text.
 */
#include "fileimport/brimrose/BrimroseFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "fileimport/SpreadsheetData.h"
#include "utilities/datetime/OvTime.h"

namespace {

constexpr std::int64_t kBrimroseMainHeader = 512;
constexpr std::int64_t kBrimroseSubHeader = 128;
// Compared with a value put together low byte first, so 0x0D0C10FF stands in the file as the bytes
// FF 10 0C 0D.
constexpr std::uint32_t kBrimroseSignatures[] = {0x0D0C10FF, 0x0BA7133C};

// Built by shifts, so the result does not depend on the byte order of the machine or on the
// alignment of the pointer. Each byte is widened first, since a byte of 0x80 or more shifted by 24
// would not fit a signed int.
std::uint32_t BrimroseUInt32(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint16_t BrimroseUInt16(const unsigned char* bytes) { return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8); }

float BrimroseFloat(const unsigned char* bytes) {
  const std::uint32_t bits = BrimroseUInt32(bytes);
  float value;
  // Copies the bit pattern instead of reading through a cast pointer, which the aliasing rules
  // forbid. The bytes 00 00 80 3F give 0x3F800000, which is 1.0.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool BrimroseHasSignature(const unsigned char* bytes) {
  const std::uint32_t value = BrimroseUInt32(bytes);
  return value == kBrimroseSignatures[0] || value == kBrimroseSignatures[1];
}

}  // namespace

BrimroseFile::BrimroseFile() = default;

BrimroseFile::~BrimroseFile() = default;

bool BrimroseFile::IsBrimroseFile(const char* path) {
  // A null path becomes an empty name, which does not open, so the answer is false.
  std::ifstream in(path ? path : "", std::ios::binary);
  if (!in) return false;
  unsigned char header[kBrimroseMainHeader];
  in.read(reinterpret_cast<char*>(header), sizeof header);
  return in.gcount() == static_cast<std::streamsize>(sizeof header) && BrimroseHasSignature(header);
}

void BrimroseFile::Close() {
  // The base class is closed only while a stream is held, so a second call does nothing.
  if (!m_file) return;
  m_file.reset();
  SpreadsheetFile::Close();
}

void BrimroseFile::GetErrorMessage(char* buffer, unsigned size) {
  const char* text = nullptr;
  switch (m_nStatus) {
    case StatusOpenFailed: text = "Failed to open stream for reading."; break;
    case StatusShortMainHeader: text = "File corrupt! Could not read the whole main header (possibly end of file)."; break;
    case StatusShortSubHeader: text = "File corrupt! Could not read the whole sub header (possibly end of file)."; break;
    case StatusShortData: text = "File corrupt! Could not read data (possibly end of file)."; break;
    case StatusNotBrimrose: text = "The file does not seem to be a valid Brimrose file."; break;
    // The base class fills the buffer itself here; returning at once keeps a null text from
    // reaching CopyText.
    default: SpreadsheetFile::GetErrorMessage(buffer, size); return;
  }
  CopyText(buffer, size, text);
}

int BrimroseFile::Open(bool read, const char* path, OvImportOpenOptions*) {
  if (m_nStatus != 0) return m_nStatus;
  if (!read) return m_nStatus = StatusWrongMode;
  std::error_code error;
  const std::string file = path ? path : "";
  // The form with an error code reports a missing path as false instead of throwing. Directories
  // are turned away here because some platforms let a stream open them.
  if (!std::filesystem::is_regular_file(file, error)) return m_nStatus = StatusOpenFailed;
  m_file = std::make_unique<std::ifstream>(file, std::ios::binary);
  if (!*m_file) {
    m_file.reset();
    return m_nStatus = StatusOpenFailed;
  }
  unsigned char signature[4] = {};
  m_file->read(reinterpret_cast<char*>(signature), sizeof signature);
  // On a mismatch the stream stays held until Close, but the status already keeps Read from using
  // it.
  if (m_file->gcount() != 4 || !BrimroseHasSignature(signature)) m_nStatus = StatusNotBrimrose;
  return m_nStatus;
}

bool BrimroseFile::ReadMainHeader() {
  // An earlier read that ran into the end leaves the stream failed, and seekg does nothing on a
  // failed stream, so the state is cleared first.
  m_file->clear();
  m_file->seekg(0);
  unsigned char header[kBrimroseMainHeader];
  m_file->read(reinterpret_cast<char*>(header), sizeof header);
  if (m_file->gcount() != static_cast<std::streamsize>(sizeof header)) {
    m_nStatus = StatusShortMainHeader;
    return false;
  }
  // The fields lie at odd offsets, hence the bytewise helpers. Both counts have 16 bits, at most
  // 65535, so the sums made from them later fit an int.
  m_firstWavelength = BrimroseFloat(header + 29);
  m_step = BrimroseFloat(header + 37);
  m_points = BrimroseUInt16(header + 41);
  m_spectra = BrimroseUInt16(header + 45);
  // The size is what the header claims; a record the file does not hold
  // whole fails when the read comes to it. The import takes only the cells
  // a read sets, so a claim far beyond the file costs nothing.
  return true;
}

int BrimroseFile::EstablishSize() {
  if (m_nStatus != 0) return m_nStatus;
  if (!m_file) return m_nStatus = StatusOpenFailed;
  m_nColumns = 0;
  m_nRows = 0;
  if (!ReadMainHeader()) {
    m_nColumns = -1;
    m_nRows = -1;
    m_bSizeKnown = 0;
    return m_nStatus;
  }
  // The extra row holds the names, the two extra columns the sample number and the time: 10
  // spectra of 100 points give 11 rows and 102 columns.
  m_nRows = m_spectra > 0 ? m_spectra + 1 : 0;
  m_nColumns = m_spectra > 0 ? m_points + 2 : m_points;
  m_bSizeKnown = 1;
  return 0;
}

bool BrimroseFile::ReadSubHeader(std::string& date) {
  unsigned char header[kBrimroseSubHeader];
  m_file->read(reinterpret_cast<char*>(header), sizeof header);
  if (m_file->gcount() != static_cast<std::streamsize>(sizeof header)) {
    m_nStatus = StatusShortSubHeader;
    return false;
  }
  const std::int64_t seconds = BrimroseUInt32(header);
  struct tm local {};
  // Cleared first, so a time that cannot be converted leaves an empty text and the record is still
  // read.
  date.clear();
  if (ovlocaltime_r(&seconds, &local)) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d/%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    date = text;
  }
  return true;
}

void BrimroseFile::MakeNameRow(ReadSpreadSheetData* sink, int row, int lastColumn, int firstColumn) {
  for (int column = firstColumn; column <= lastColumn; ++column) {
    if (column == 1) {
      sink->Set(column, row, "SampleNo");
    } else if (column == 2) {
      sink->Set(column, row, "DateTime");
    } else {
      // Column 3 is the first point. With a first wavelength of 1100 and a step of 2, column 5
      // gives 1100 + 2 * 2 and the name "w1104".
      const float wavelength = m_firstWavelength + static_cast<float>(column - 3) * m_step;
      char text[400];
      std::snprintf(text, sizeof text, "w%1.0f", static_cast<double>(wavelength));
      sink->Set(column, row, text);
    }
  }
}

// Consumes exactly one record, 128 bytes and then four per point, and leaves the stream at the
// next. Rows must therefore be asked for in file order.
bool BrimroseFile::MakeDataRow(ReadSpreadSheetData* sink, int row, int lastColumn, int firstColumn) {
  std::string date;
  if (!ReadSubHeader(date)) return false;
  std::vector<unsigned char> bytes(4 * static_cast<std::size_t>(m_points));
  m_file->read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (m_file->gcount() != static_cast<std::streamsize>(bytes.size())) {
    m_nStatus = StatusShortData;
    return false;
  }
  // The buffer only grows and is used again for each row.
  if (m_values.size() < static_cast<std::size_t>(m_points) + 2) m_values.resize(static_cast<std::size_t>(m_points) + 2);
  for (int i = 0; i < m_points; ++i) m_values[static_cast<std::size_t>(i)] = BrimroseFloat(bytes.data() + 4 * i);
  for (int column = firstColumn; column <= lastColumn; ++column) {
    if (column == 1) {
      sink->Set(column, row, row - 1);
    } else if (column == 2) {
      sink->Set(column, row, date.c_str());
    } else if (column - 3 < m_points) {
      const float value = m_values[static_cast<std::size_t>(column - 3)];
      // NaN and infinite values become empty cells.
      if (std::isfinite(value))
        sink->Set(column, row, value);
      else
        sink->Set(column, row, "");
    }
  }
  return true;
}

int BrimroseFile::Read(ReadSpreadSheetData* sink) {
  if (m_nStatus != 0) return m_nStatus;
  if (!sink) return m_nStatus = StatusWrongMode;
  if (!m_file) return m_nStatus = StatusOpenFailed;
  if (!ReadMainHeader()) return m_nStatus;
  if (m_spectra == 0) return 0;
  const int columns = m_points + 2;
  MakeNameRow(sink, 1, columns, 1);
  // The result can be ignored because a short record also sets m_nStatus, which ends the loop.
  // Rows written before it stay in the sink.
  for (int row = 2; row <= m_spectra + 1 && m_nStatus == 0; ++row) MakeDataRow(sink, row, columns, 1);
  return m_nStatus;
}

BrimroseFileFactory::BrimroseFileFactory()
    : SprFileFactory("Brimrose File", "Brimrose Files (*.dat)", nullptr, 1, ".dat\0", false, true, false, true, false) {}

SprFileFactory::MyKindOfFile BrimroseFileFactory::IsMyKindOfFile(const char* path) {
  return BrimroseFile::IsBrimroseFile(path) ? Certainly : NotThisFormat;
}

// The factory keeps no pointer, so the caller has to delete the object.
SpreadsheetFile* BrimroseFileFactory::NewSpreadsheetFile() { return new BrimroseFile; }
