/*
 * Imports chromatogram (.ch) and spectrum (.uv) files into one sheet with two heading rows, data
 * from row 3 and values from column 5. Open passes each file to CheckFile, which decodes the
 * header into a record and fixes the sheet size; Read then reopens the files in the same order and
 * decodes the values. All byte access goes through GetBuf, which relies on m_stream and m_fileSize
 * describing the same file. Errors are kept in m_nStatus, and once it is nonzero Open and Read
 * return it at once. m_fileName holds the file being worked on, so that GetErrorMessage can name
 * it.
 */
#include "fileimport/chemstation/ChemStationFile.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <strings.h>

#include "fileimport/SpreadsheetData.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"
#include "platform/classlib/Utf8Append.h"

namespace {

// The header counts data blocks from 1 in this unit, so CheckFile turns block 13 into byte offset
// 12 * 512 = 6144.
constexpr std::int64_t kChemStationBlockSize = 512;

// "t %g" in the C locale.
std::string ChemStationOrdinalLabel(double value) {
  // Six significant digits: 0.1 gives "t 0.1" and 1234.5678 gives "t 1234.57". to_chars writes no
  // terminating zero, so the string is built from the end pointer it returns.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  return "t " + std::string(text, result.ptr);
}

// The integer value of a text's leading digits; -1 without any.
long long LeadingDigitsValue(const std::string& text) {
  // "131" gives 131 and "30 x" gives 30. Once the value has reached 1000000000 further digits are
  // skipped, so a long run of digits cannot overflow. An empty text gives -1, which CheckFile
  // rejects as a version.
  long long value = 0;
  bool any = false;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    any = true;
    if (value < 1000000000) value = value * 10 + (c - '0');
  }
  return any ? value : -1;
}

// UTF-16 little-endian units to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16LittleEndianToUtf8(const unsigned char* bytes, std::size_t units) {
  std::string text;
  for (std::size_t i = 0; i < units; ++i) {
    std::uint32_t unit = bytes[2 * i] | bytes[2 * i + 1] << 8;
    // A high surrogate is paired only if another unit follows, which keeps the read inside the
    // buffer. For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, and the extra
    // step of i skips the low half.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
      const std::uint32_t low = bytes[2 * i + 2] | bytes[2 * i + 3] << 8;
      if (low >= 0xDC00 && low < 0xE000) {
        utf8::AppendCodePoint(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;
    utf8::AppendCodePoint(text, unit);
  }
  return text;
}

}  // namespace

ChemStationFile::~ChemStationFile() = default;

// Decides by the extension alone, in either case, and does not open the file; the content is first
// checked in CheckFile. The error_code overload makes a path that cannot be examined count as no
// match instead of throwing.
bool ChemStationFile::IsChemStationFile(const char* path) {
  if (!path) return false;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  const std::string extension = static_cast<const char*>(OvGetFileExtension(path));
  return strcasecmp(extension.c_str(), "ch") == 0 || strcasecmp(extension.c_str(), "uv") == 0;
}

// Drops the first comma and shrinks runs of blanks to one: "12-Mar-05,  10:20" becomes "12-Mar-05
// 10:20". A comma or a double blank at the very start is not removed, and such a double blank also
// ends the loop.
std::string ChemStationFile::TidyDate(std::string date) {
  const std::size_t comma = date.find(',');
  if (comma != std::string::npos && comma > 0) date.erase(comma, 1);
  for (std::size_t pair = date.find("  "); pair != std::string::npos && pair > 0; pair = date.find("  "))
    date.erase(pair, 1);
  return date;
}

// ---- Bytes -----------------------------------------------------------------

bool ChemStationFile::GetBuf(std::int64_t position, void* buffer, std::size_t count) {
  // The count is compared with the bytes left after position, not added to position, so a huge
  // offset from a damaged header cannot overflow the sum.
  if (position < 0 || position > m_fileSize || static_cast<std::int64_t>(count) > m_fileSize - position) return false;
  // A failed or short read leaves error flags on the stream that would make the following seek and
  // read fail too, so they are cleared first.
  m_stream.clear();
  m_stream.seekg(position);
  return static_cast<bool>(m_stream.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count)));
}

bool ChemStationFile::ReadInt16(std::int64_t position, bool bigEndian, std::int16_t& value) {
  unsigned char b[2];
  if (!GetBuf(position, b, 2)) return false;
  value = static_cast<std::int16_t>(bigEndian ? (b[0] << 8 | b[1]) : (b[1] << 8 | b[0]));
  return true;
}

// The bytes are combined as unsigned values because shifting a set top bit into a signed int is
// not reliable; the sign comes back with the final cast.
bool ChemStationFile::ReadInt32(std::int64_t position, bool bigEndian, std::int32_t& value) {
  unsigned char b[4];
  if (!GetBuf(position, b, 4)) return false;
  const std::uint32_t bits = bigEndian ? (std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 |
                                          std::uint32_t(b[2]) << 8 | b[3])
                                       : (std::uint32_t(b[3]) << 24 | std::uint32_t(b[2]) << 16 |
                                          std::uint32_t(b[1]) << 8 | b[0]);
  value = static_cast<std::int32_t>(bits);
  return true;
}

// Reads big-endian only. The bits are assembled as an integer and then copied, so the result does
// not depend on the byte order of the host.
bool ChemStationFile::ReadDouble(std::int64_t position, double& value) {
  unsigned char b[8];
  if (!GetBuf(position, b, 8)) return false;
  std::uint64_t bits = 0;
  for (unsigned char byte : b) bits = bits << 8 | byte;
  std::memcpy(&value, &bits, sizeof value);
  return true;
}

// The text is stored as a length byte followed by its characters. For wide text the length counts
// 16-bit units, so 127 units need the full 254 bytes of the buffer. A length of 0 or above 127, or
// text running past the end of the file, gives an empty string, not an error.
std::string ChemStationFile::ReadString(std::int64_t position, bool wide) {
  unsigned char length = 0;
  if (!GetBuf(position, &length, 1) || length == 0 || length > 127) return {};
  unsigned char bytes[2 * 127];
  const std::size_t size = wide ? 2u * length : length;
  if (!GetBuf(position + 1, bytes, size)) return {};
  return wide ? Utf16LittleEndianToUtf8(bytes, length) : std::string(reinterpret_cast<char*>(bytes), length);
}

// Decodes one value of a delta-coded run and moves position past it, by 2 bytes for a difference
// or 6 for an absolute value. The 16-bit minimum, -32768, is no difference but announces a 32-bit
// absolute value: big-endian 80 00 00 01 86 A0 yields 100000 with absolute set. The caller keeps
// the running sum.
bool ChemStationFile::ReadValue(std::int64_t& position, bool bigEndian, std::int32_t& value, bool& absolute) {
  std::int16_t delta = 0;
  if (!ReadInt16(position, bigEndian, delta)) return false;
  position += 2;
  absolute = delta == std::numeric_limits<std::int16_t>::min();
  if (!absolute) {
    value = delta;
    return true;
  }
  if (!ReadInt32(position, bigEndian, value)) return false;
  position += 4;
  return true;
}

// ---- Opening ---------------------------------------------------------------

int ChemStationFile::Open(bool read, const char* path, OvImportOpenOptions*) {
  if (m_nStatus != 0) return m_nStatus;
  if (!read) return m_nStatus = StatusNotImplemented;
  std::vector<std::string> paths;
  // One path argument can expand to several files, and their order becomes the row order of the
  // sheet. With a null path the list stays empty and Open succeeds without records.
  if (path) OvFile::GetFileNames(path, paths);
  for (const std::string& file : paths) {
    HPLCData record;
    record.path = file;
    // Set before the checks so that an error message can name the file; it is cleared only after
    // every file has passed.
    m_fileName = static_cast<const char*>(OvGetFileName(file.c_str()));
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return m_nStatus = StatusSizeFailed;
    if (m_stream.is_open()) m_stream.close();
    m_stream.clear();
    m_stream.open(file, std::ios::binary);
    const std::string extension = static_cast<const char*>(OvGetFileExtension(file.c_str()));
    record.isUV = strcasecmp(extension.c_str(), "uv") == 0;
    if (record.isUV && paths.size() > 1) return m_nStatus = StatusSeveralSpectrumFiles;
    if (!m_stream.is_open()) return m_nStatus;
    m_fileSize = static_cast<std::int64_t>(std::filesystem::file_size(file, error));
    // With a size of 0 every read in GetBuf is refused, so CheckFile finds no version and reports
    // StatusNotChemStation.
    if (error) m_fileSize = 0;
    if (!m_records.empty() && m_bSpectrumFiles != record.isUV) return m_nStatus = StatusDifferentTypes;
    if (const int status = CheckFile(record); status != 0) return m_nStatus = status;
    m_bSpectrumFiles = record.isUV;
    m_stream.close();
    // Stored only after CheckFile has accepted it, because CheckFile compares a new file with
    // m_records.back(), which must still be the previous one.
    m_records.push_back(record);
  }
  m_fileName.clear();
  return 0;
}

// Fills the record from the header and sets or extends the sheet size. It returns the status
// without storing it; Open does that. Header fields are big-endian, while the spectrum records in
// the data are little-endian.
int ChemStationFile::CheckFile(HPLCData& record) {
  if (m_nStatus != 0) return m_nStatus;
  if (!m_stream.is_open() || !m_stream.good()) return StatusCannotOpen;
  const long long version = LeadingDigitsValue(ReadString(0, false));
  if (version <= 0) return StatusNotChemStation;
  record.sampleName = ReadString(24, false);
  record.date = ReadString(178, false);
  record.axisLabel = ReadString(218, false);
  std::int32_t block = 0, spectra = 0, start = 0, end = 0, scaling = 0;
  if (!ReadInt32(264, true, block) || !ReadInt32(278, true, spectra) || !ReadInt32(282, true, start) ||
      !ReadInt32(286, true, end) || !ReadInt32(314, true, scaling))
    return StatusNotChemStation;
  // Blocks are numbered from 1, and the data must begin inside the file. The 64-bit cast keeps a
  // large block number from overflowing the product.
  if (block < 1 || (static_cast<std::int64_t>(block) - 1) * kChemStationBlockSize >= m_fileSize)
    return StatusNotChemStation;
  record.dataOffset = (static_cast<std::int64_t>(block) - 1) * kChemStationBlockSize;
  record.spectrumCount = spectra;
  record.start = start;
  record.end = end;
  // Without a multiplier in the header the stored values stand as they are.
  record.multiplier = 1;

  // From version 100 on, the texts are wide and lie at other offsets, so the narrow ones read
  // above are replaced. The generation that selects the step format is then read from a second
  // text instead of from the version.
  const bool newer = version >= 100;
  long long generation = version;
  std::int64_t stepAt = 530, divisorAt = 532, signalAt = 580, multiplierAt = 644;
  if (!newer) {
    if (version == 31 && scaling == 0) {
      if (!ReadDouble(318, record.multiplier)) return StatusNotChemStation;
      record.signalLabel = ReadString(326, false);
    }
  } else {
    generation = LeadingDigitsValue(ReadString(326, true));
    record.sampleName = ReadString(858, true);
    record.date = ReadString(2391, true);
    record.axisLabel = ReadString(2533, true);
    if (generation == 131 && scaling == 0) {
      if (!ReadDouble(3085, record.multiplier)) return StatusNotChemStation;
      record.signalLabel = ReadString(3093, true);
    }
    stepAt = 4122;
    divisorAt = 4124;
    signalAt = 4172;
    multiplierAt = 4732;
  }
  if (!std::isfinite(record.multiplier)) return StatusNotChemStation;

  if (!record.isUV) {
    double step = 0;
    // The time between points is stored in three ways: as a quotient of two 16-bit numbers, as a
    // power of two divided by 20 (exponent 0 gives 0.05), or as a rate (20 gives 1/20 = 0.05). The
    // exponent limits keep ldexp finite and above zero; zero and negative steps are refused
    // further down.
    if (generation == (newer ? 130 : 30)) {
      std::int16_t numerator = 0, divisor = 0;
      if (!ReadInt16(stepAt, true, numerator) || !ReadInt16(divisorAt, true, divisor) || divisor == 0)
        return StatusNotChemStation;
      step = static_cast<double>(numerator) / divisor;
    } else if (generation == (newer ? 108 : 8)) {
      std::int32_t exponent = 0;
      if (!ReadInt32(stepAt, true, exponent) || exponent < -1000 || exponent > 1000) return StatusNotChemStation;
      step = std::ldexp(1.0, exponent) / 20;
    } else {
      std::int32_t rate = 0;
      if (!ReadInt32(stepAt, true, rate) || rate == 0) return StatusNotChemStation;
      step = 1.0 / rate;
    }
    record.signalLabel = ReadString(signalAt, newer);
    if (!ReadDouble(multiplierAt, record.multiplier) || !std::isfinite(record.multiplier))
      return StatusNotChemStation;
    if (!std::isfinite(step) || step <= 0) return StatusNotChemStation;
    record.step = step;
    // Start and end are in thousandths of the step's unit. With start 0, end 60000 and step 0.05
    // this gives 1200 intervals, so 1205 columns: four for labels and 1201 for values, both ends
    // included. Adding 0.5 before floor rounds away small division errors.
    const double points = (static_cast<double>(end) - start) / 1000.0 / step;
    // Every point takes at least two bytes of data.
    const double available = static_cast<double>(m_fileSize - record.dataOffset) / 2;
    if (!std::isfinite(points) || points < 0 || points + 1 > available) return StatusNotChemStation;
    const int columns = static_cast<int>(std::floor(points + 5 + 0.5));
    // No rows yet means this is the first file: two heading rows and its own data row. Each later
    // file adds one row and must match in column count, start and end, because all rows share the
    // headings computed from the first record.
    if (m_rows == 0) {
      m_rows = 3;
      m_columns = columns;
    } else {
      if (columns != m_columns) return StatusDifferentResolution;
      if (start != m_records.back().start || end != m_records.back().end) return StatusDifferentLength;
      ++m_rows;
    }
  } else {
    // Open's own check sees only the files of one call; a further call with another spectrum file
    // is stopped here.
    if (m_rows != 0) return StatusDifferentResolution;
    // A record takes at least its 18 header bytes.
    if (spectra < 1 || spectra > (m_fileSize - record.dataOffset) / 18) return StatusNotChemStation;
    std::int64_t position = record.dataOffset;
    std::int16_t first = 0, last = 0, step = 0;
    // Walks the chain of records by their stored lengths. All must agree on first, last and step,
    // since one heading row serves every spectrum. The minimum length of 18 guarantees that the
    // walk moves forward.
    for (std::int32_t i = 0; i < spectra; ++i) {
      unsigned char marker = 0;
      std::int16_t length = 0, recordFirst = 0, recordLast = 0, recordStep = 0;
      if (!GetBuf(position, &marker, 1) || !ReadInt16(position + 2, false, length) ||
          !ReadInt16(position + 8, false, recordFirst) || !ReadInt16(position + 10, false, recordLast) ||
          !ReadInt16(position + 12, false, recordStep))
        return StatusNotChemStation;
      if (marker != 'C' && marker != 'A') return StatusNotChemStation;
      if (length < 18) return StatusNotChemStation;
      if (i > 0 && (recordFirst != first || recordLast != last || recordStep != step)) return StatusNotChemStation;
      first = recordFirst;
      last = recordLast;
      step = recordStep;
      position += length;
    }
    // Must come before the division by step below. With first 4000, last 8000 and step 40 there
    // are 101 values, hence 105 columns, and the factor 1/20 makes the headings run from 200 to
    // 400 in steps of 2.
    if (step <= 0 || last < first) return StatusNotChemStation;
    // Every value takes at least two bytes.
    const int values = (last - first) / step + 1;
    if (static_cast<std::int64_t>(values) * 2 * spectra > m_fileSize - record.dataOffset) return StatusNotChemStation;
    m_rows = spectra + 2;
    record.step = step / 20.0;
    record.start = first;
    record.end = last;
    if (m_columns == 0) m_columns = (last - first) / step + 5;
  }
  // Kept in the record because Open clears m_fileName; Read restores it from here for its error
  // messages.
  record.fileName = m_fileName;
  m_stream.clear();
  return 0;
}

// Returns -1 until Open has stored at least one file.
int ChemStationFile::GetNumCols() {
  if (m_records.empty()) return -1;
  m_nColumns = m_columns;
  m_bSizeKnown = 1;
  return m_nColumns;
}

int ChemStationFile::GetNumRows() {
  if (m_records.empty()) return -1;
  m_nRows = m_rows;
  m_bSizeKnown = 1;
  return m_nRows;
}

// ---- Reading ---------------------------------------------------------------

int ChemStationFile::Read(ReadSpreadSheetData* sink) {
  if (m_nStatus != 0) return m_nStatus;
  if (m_columns <= 0 || m_rows <= 0) return 0;
  sink->SetDataSize(m_columns, m_rows);
  for (std::size_t i = 0; i < m_records.size(); ++i) {
    const HPLCData& record = m_records[i];
    if (m_stream.is_open()) m_stream.close();
    m_stream.clear();
    m_stream.open(record.path, std::ios::binary);
    m_fileName = record.fileName;
    std::error_code error;
    // The size is measured again because GetBuf checks against m_fileSize, which still belongs to
    // the last file handled.
    m_fileSize = static_cast<std::int64_t>(std::filesystem::file_size(record.path, error));
    if (!m_stream.is_open() || error) return m_nStatus = StatusCannotRead;
    const int status = record.isUV ? ReadSpectra(sink, record) : ReadChromatogram(sink, record, static_cast<int>(i));
    m_stream.close();
    if (status != 0) return m_nStatus = status;
  }
  m_fileName.clear();
  return 0;
}

// Writes one file as one row, and for index 0 the heading rows as well. Headings use the first
// record's start and step, which CheckFile has matched for the others.
int ChemStationFile::ReadChromatogram(ReadSpreadSheetData* sink, const HPLCData& record, int index) {
  const HPLCData& first = m_records.front();
  if (index == 0) {
    sink->Set(1, 1, "Primary ID");
    sink->Set(2, 1, "File");
    sink->Set(3, 1, "Date");
    sink->Set(4, 1, "Sample Name");
    sink->Set(1, 2, (first.axisLabel + " Retention Time [s]").c_str());
    for (int c = 5; c <= m_columns; ++c) {
      const double x = (c - 5) * first.step + first.start / 1000.0;
      sink->Set(c, 1, ChemStationOrdinalLabel(x).c_str());
      sink->Set(c, 2, x);
    }
  }
  const int row = index + 3;
  sink->Set(1, row, index + 1);
  sink->Set(2, row, record.fileName.c_str());
  sink->Set(3, row, TidyDate(record.date).c_str());
  std::string name = record.sampleName;
  if (!record.signalLabel.empty()) name += " [" + record.signalLabel + "]";
  sink->Set(4, row, name.c_str());
  std::int64_t position = record.dataOffset;
  // The sum is kept in 64 bits and carried across blocks, so a block may begin with a difference
  // to the last value of the block before. The multiplier is applied only on output, so no
  // rounding error builds up in the sum.
  std::int64_t running = 0;
  int column = 5;
  for (;;) {
    std::int16_t header = 0;
    // The data end with a block header whose top four bits are zero, or
    // with the file.
    if (!ReadInt16(position, true, header) || (header & 0xF000) == 0) break;
    position += 2;
    // The low 12 bits hold the number of values in the block: header 0x1064 announces 100.
    const int count = header & 0x0FFF;
    for (int v = 0; v < count; ++v) {
      std::int32_t value = 0;
      bool absolute = false;
      // Data that break off inside a block end the row without an error; the cells already set
      // remain and the rest of the row is not written.
      if (!ReadValue(position, true, value, absolute)) return 0;
      running = absolute ? value : running + value;
      // The header fixed the column count, so surplus values are reported instead of being written
      // outside the sheet.
      if (column > m_columns) return StatusDifferentLength;
      sink->Set(column++, row, static_cast<double>(running) * record.multiplier);
    }
  }
  return 0;
}

// Writes each spectrum of the one file as a row. A record marked 'C' holds delta-coded values as
// ReadValue decodes them, one marked 'A' plain 32-bit values. Unlike a chromatogram, data that end
// early are an error here.
int ChemStationFile::ReadSpectra(ReadSpreadSheetData* sink, const HPLCData& record) {
  sink->Set(1, 1, "Primary ID");
  sink->Set(2, 1, "Date");
  sink->Set(3, 1, "Sample Name");
  sink->Set(4, 1, "Retention Time Counts");
  sink->Set(1, 2, (record.axisLabel + " Wavelength [nm]").c_str());
  for (int c = 5; c <= m_columns; ++c) {
    const double x = (c - 5) * record.step + record.start / 20.0;
    sink->Set(c, 1, ChemStationOrdinalLabel(x).c_str());
    sink->Set(c, 2, x);
  }
  const std::string date = TidyDate(record.date);
  std::int64_t position = record.dataOffset;
  std::int64_t running = 0;
  for (int k = 1; k <= record.spectrumCount; ++k) {
    unsigned char marker = 0;
    std::int32_t time = 0;
    std::int16_t extra = 0;
    if (!GetBuf(position, &marker, 1) || (marker != 'C' && marker != 'A')) return StatusCannotRead;
    if (!ReadInt32(position + 4, false, time) || !ReadInt16(position + 16, false, extra) || extra < 0)
      return StatusCannotRead;
    const int row = k + 2;
    sink->Set(1, row, k);
    sink->Set(2, row, date.c_str());
    sink->Set(3, row, record.sampleName.c_str());
    sink->Set(4, row, time / 1000.0);
    // The values begin after the 18 header bytes plus the number of extra bytes given at offset
    // 16; a negative count was refused above, so position cannot move backwards.
    position += 18 + extra;
    for (int c = 5; c <= m_columns; ++c) {
      std::int32_t value = 0;
      if (marker == 'C') {
        bool absolute = false;
        if (!ReadValue(position, false, value, absolute)) return StatusCannotRead;
        running = absolute ? value : running + value;
      } else {
        if (!ReadInt32(position, false, value)) return StatusCannotRead;
        position += 4;
        running = value;
      }
      sink->Set(c, row, static_cast<double>(running) * record.multiplier);
    }
  }
  return 0;
}

// Open can return an error while the stream is still open, so it is closed here before the base
// class does its part.
void ChemStationFile::Close() {
  if (m_stream.is_open()) m_stream.close();
  SpreadsheetFile::Close();
}

// The text is built before m_fileName is cleared, so the name appears only once: a second call for
// the same status gives the wording without it. Statuses not listed go to the base class and leave
// the name in place.
void ChemStationFile::GetErrorMessage(char* buffer, unsigned size) {
  const bool named = !m_fileName.empty();
  std::string text;
  switch (m_nStatus) {
    case StatusCannotOpen: text = named ? "Unable to open file " + m_fileName + "." : "Unable to open file"; break;
    case StatusDifferentLength: text = "The imported files seems to be of different length."; break;
    case StatusDifferentTypes: text = "Only files of the same file type can be opened at the same time."; break;
    case StatusSeveralSpectrumFiles:
      text = "Import of more then one 3D HPLC file (*.uv files) is not yet supported.";
      break;
    case StatusDifferentResolution: text = "The imported files seems to have different resolution."; break;
    case StatusNotChemStation:
      text = named ? "The file does not seem to be an HPLC Chemstation file. The file " + m_fileName +
                         " could not be opened."
                   : "The file does not seem to be an HPLC Chemstation file.";
      break;
    case StatusCannotRead:
      text = named ? "The file could not be read. The file " + m_fileName + " could not be opened."
                   : "The file could not be read.";
      break;
    default: SpreadsheetFile::GetErrorMessage(buffer, size); return;
  }
  m_fileName.clear();
  CopyText(buffer, size, text.c_str());
}

// The extension list is two zero-terminated strings in one literal; code that treats it as an
// ordinary C string sees only ".ch".
ChemStationFileFactory::ChemStationFileFactory()
    : SprFileFactory("HPLC ChemStation File", "HPLC ChemStation Files (*.ch, *.uv)", "HPLC ChemStation File (*.ch)", 2,
                     ".ch\0.uv\0", false, true, true, true, false) {}

// Answers Likely at most, since only the extension has been looked at.
SprFileFactory::MyKindOfFile ChemStationFileFactory::IsMyKindOfFile(const char* path) {
  return ChemStationFile::IsChemStationFile(path) ? Likely : NotThisFormat;
}

// The factory keeps no pointer to the new object, so the caller has to dispose of it.
SpreadsheetFile* ChemStationFileFactory::NewSpreadsheetFile() { return new ChemStationFile; }
