/*
 * Reads an early Lotus worksheet as a chain of records, each a four-byte head (type, then length,
 * as little-endian words) followed by that many bytes of data. Open checks the signature and keeps
 * the stream; the first call that needs the table's size looks up the range record, and Read then
 * goes through the records again from the start and hands the cells inside the range to the sink.
 * The steps share m_stream, whose position each scan sets anew, and m_nStatus: once that is not
 * zero, Open and Read return it and the counts answer -1.
 */
#include "fileimport/lotus/LotusFile.h"

#include <cstring>

#include "fileimport/SpreadsheetData.h"
#include "platform/classlib/AppModule.h"

namespace {

constexpr int kLotusEof = 1;
constexpr int kLotusRange = 6;
constexpr int kLotusInteger = 13;
constexpr int kLotusNumber = 14;
constexpr int kLotusLabel = 15;
constexpr int kLotusFormula = 16;

const char* const kLotusSupported =
    "Lotus 1-2-3 version 1.A (WKS)\r\nLotus 1-2-3 version 2.0-2.2 (WK1)\r\nSymphony file 1.0/1.01 (WRK) and\r\n"
    "Symphony file 1.1/1.2/2.0 (WR1).";

// The cast to 16 bits makes the word signed: FF FF gives -1 and 00 80 gives -32768. The length
// checks rely on this, since a length of 32768 or more shows up as a negative number.
int LotusWord(const unsigned char* data, int offset) {
  return static_cast<std::int16_t>(data[offset] | (data[offset + 1] << 8));
}

// Gathers the bytes from the highest down, so the result does not depend on the byte order of the
// machine or on the alignment of the offset.
double LotusDouble(const unsigned char* data, int offset) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | data[offset + i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

LotusFileFactory::LotusFileFactory()
    : SprFileFactory("Lotus 1-2-3 File", "Lotus 1-2-3 Files (*.wks; *.wk1)", nullptr, 4, ".wks\0.wk1\0.wrk\0.wr1\0",
                     false, true, false, true, false) {}

LotusFile::LotusFile() = default;
LotusFile::~LotusFile() = default;

// Handles the statuses this class sets itself; any other goes to the base class, which fills the
// buffer on its own, so that branch returns before the copy at the end.
void LotusFile::GetErrorMessage(char* buffer, unsigned size) {
  // The messages name the program as it is installed.
  const std::string program = OvGetAppName().GetString();
  const std::string only = " does only support the following Lotus formats:\r\n\r\n";
  std::string text;
  switch (m_nStatus) {
    case StatusOpenFailed: text = "Unable to open file."; break;
    case StatusNotLotus: text = "The file does not seem to be a valid Lotus 1-2-3 file."; break;
    case StatusWK3: text = "The file is a Lotus version 3.0 (WK3) file.  However, " + program + only + kLotusSupported; break;
    case StatusWK4: text = "The file is a Lotus version 4.0 (WK4) file. However, " + program + only + kLotusSupported; break;
    case StatusWJ1: text = "The file is a Lotus 1-2-3/J (WJ1) file. However, " + program + only + kLotusSupported; break;
    case StatusFRM: text = "This file is a Lotus 1-2-3 (FRM) file. Such files cannot be imported by " + program + "."; break;
    case StatusWorkbook:
      text = "The file seems to be a Lotus Workbook (123) file.  However, " + program + only + kLotusSupported;
      break;
    case StatusUnknownVersion:
      text = "unrecognized Lotus 1-2-3 version format. " + program + " supports the following Lotus formats:\r\n\r\n" +
             kLotusSupported;
      break;
    case StatusNoRange:
      text = "An error occurred while trying to establish the size of the dataset. The file seems to be corrupt and "
             "cannot be imported.";
      break;
    case StatusUnexpectedEnd:
      text = "Found unexpected EOF (End-Of-File) while reading for data. The file seems to be corrupt and cannot be "
             "imported.";
      break;
    case StatusReadFailed: text = "Read() failed. The file seems to be corrupt and cannot be imported."; break;
    case StatusCorruptRecord: text = "A corrupt data record was found. The file cannot be imported."; break;
    default: SpreadsheetFile::GetErrorMessage(buffer, size); return;
  }
  CopyText(buffer, size, text.c_str());
}

int LotusFile::Open(bool read, const char* path, OvImportOpenOptions*) {
  if (m_nStatus != 0) return m_nStatus;
  if (!read) return m_nStatus = StatusWrongMode;
  // A null path becomes an empty name, which cannot be opened and so ends in StatusOpenFailed.
  auto stream = std::make_unique<std::ifstream>(path ? path : "", std::ios::binary);
  if (!*stream) return m_nStatus = StatusOpenFailed;
  m_stream = std::move(stream);
  return m_nStatus = IsLotusFile();
}

// Compares the first record's head with two known openings. Only the short one can lead to 0, and
// only when the two bytes after it are in the accepted range; the long one always ends in a
// refusal, with a status of its own where the table knows the version bytes.
int LotusFile::IsLotusFile() {
  unsigned char head[6] = {};
  m_stream->read(reinterpret_cast<char*>(head), 6);
  if (m_stream->gcount() < 6) return StatusNotLotus;
  static const unsigned char shortBof[4] = {0x00, 0x00, 0x02, 0x00};
  static const unsigned char longBof[4] = {0x00, 0x00, 0x1A, 0x00};
  if (std::memcmp(head, shortBof, 4) == 0)
    return (head[4] >= 0x04 && head[4] <= 0x06 && head[5] == 0x04) ? 0 : StatusUnknownVersion;
  if (std::memcmp(head, longBof, 4) == 0) {
    static const struct {
      unsigned char first, second;
      int status;
    } versions[] = {{0x00, 0x10, StatusWK3}, {0x02, 0x10, StatusWK4}, {0x00, 0x06, StatusWJ1},
                    {0x07, 0x80, StatusFRM}, {0x03, 0x10, StatusWorkbook}};
    for (const auto& v : versions)
      if (head[4] == v.first && head[5] == v.second) return v.status;
    return StatusUnknownVersion;
  }
  return StatusNotLotus;
}

// With length 20 and size 13 it reads 13 bytes, seeks 7 further and returns 13. With size 0 it
// only skips the record and returns 0, so 0 is not a failure.
int LotusFile::ReadRecordData(unsigned char* buffer, int length, int size) {
  const int take = length < size ? length : size;
  if (take > 0) {
    m_stream->read(reinterpret_cast<char*>(buffer), take);
    if (m_stream->gcount() != take) return -1;
  }
  // Seeking beyond the end of a file need not fail, so a cut-off record can pass here; Read's look
  // at the next byte after each record catches it.
  if (length > take) m_stream->seekg(length - take, std::ios::cur);
  return *m_stream ? take : -1;
}

// Searches from the file's start and leaves the stream after the record found, so a caller that
// wants the records in order must rewind. The flags are cleared first because a seek on a failed
// stream does nothing.
bool LotusFile::FindLotusRecord(int type, unsigned char* buffer, int size) {
  m_stream->clear();
  m_stream->seekg(0);
  unsigned char head[4];
  while (m_stream->read(reinterpret_cast<char*>(head), 4) && m_stream->gcount() == 4) {
    const int recordType = LotusWord(head, 0);
    const int length = LotusWord(head, 2);
    // A length of 32768 or more is damage: nothing after it can be found.
    if (length < 0) break;
    if (recordType == type) {
      // A record shorter than the buffer leaves zeros in the fields it lacks instead of stray
      // memory.
      std::memset(buffer, 0, static_cast<std::size_t>(size));
      return ReadRecordData(buffer, length, size) >= 0;
    }
    m_stream->seekg(length, std::ios::cur);
  }
  m_stream->clear();
  return false;
}

// Sets both counts at once, so asking for either one saves the second search. On failure the
// counts stay at -1 and the status is set, which stops later calls from searching again.
bool LotusFile::EstablishRange() {
  unsigned char range[8];
  if (!FindLotusRecord(kLotusRange, range, 8)) {
    m_nColumnCount = m_nRowCount = -1;
    m_nStatus = StatusNoRange;
    return false;
  }
  // The words are first column, first row, last column and last row, both ends included: 0, 0, 4,
  // 9 gives 5 columns and 10 rows.
  m_nColumnCount = LotusWord(range, 4) - LotusWord(range, 0) + 1;
  m_nRowCount = LotusWord(range, 6) - LotusWord(range, 2) + 1;
  // A range whose end lies before its start holds no cells.
  if (m_nColumnCount < 0) m_nColumnCount = 0;
  if (m_nRowCount < 0) m_nRowCount = 0;
  return true;
}

// A count of -1 means the range has not been looked up yet; 0 is a real answer for an empty range
// and starts no new search.
int LotusFile::GetNumCols() {
  if (m_nStatus != 0 || !m_stream) return -1;
  if (m_nColumnCount == -1 && !EstablishRange()) return -1;
  return m_nColumnCount;
}

int LotusFile::GetNumRows() {
  if (m_nStatus != 0 || !m_stream) return -1;
  if (m_nRowCount == -1 && !EstablishRange()) return -1;
  return m_nRowCount;
}

// Takes the file's positions, which count from 0, and compares them as 1-based ones: with 5
// columns, column 4 passes and column 5 does not. Read sets the lower bounds to 1 before the first
// call.
bool LotusFile::IsValidPos(int column, int row) const {
  return column + 1 >= m_nFirstColumn && column + 1 <= m_nColumnCount && row + 1 >= m_nFirstRow &&
         row + 1 <= m_nRowCount;
}

bool LotusFile::IsValidDouble(const unsigned char* value) {
  static const std::uint64_t invalid[] = {0xFFF8000000000000ull, 0x7FF0000000000000ull, 0xFFF0000000000000ull,
                                          0xFAFFFFFFFFFFFFFFull};
  // The value is compared as bits because a NaN compared as a double equals nothing, not even the
  // same NaN.
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | value[i];
  for (const std::uint64_t pattern : invalid)
    if (bits == pattern) return false;
  return true;
}

// Returns 0 only on reaching the end record; running out of bytes before it is an error. Cells set
// before an error have already gone to the sink.
int LotusFile::Read(ReadSpreadSheetData* sink) {
  if (m_nStatus != 0) return m_nStatus;
  if (!m_stream || !sink) return m_nStatus = StatusReadFailed;
  // Without the range no cell would have a place.
  if (m_nColumnCount == -1 && !EstablishRange()) return m_nStatus;
  m_nFirstRow = m_nFirstColumn = 1;
  m_stream->clear();
  m_stream->seekg(0);
  unsigned char head[4];
  // Reads take at most 256 bytes, so the last byte stays zero after the memset.
  unsigned char data[257];
  for (;;) {
    m_stream->read(reinterpret_cast<char*>(head), 4);
    if (m_stream->gcount() != 4) return m_nStatus = m_stream->eof() ? StatusUnexpectedEnd : StatusReadFailed;
    const int type = LotusWord(head, 0);
    const int length = LotusWord(head, 2);
    // With a damaged head the length can no longer lead to the next record, so reading stops here.
    if (type > 256 || length < 0) return m_nStatus = StatusCorruptRecord;
    int got = 0;
    std::memset(data, 0, sizeof data);
    switch (type) {
      case kLotusEof: return 0;
      case kLotusInteger:
        got = ReadRecordData(data, length, 256);
        // Column and row are the words at 1 and 3 and the value starts at 5, so an integer cell
        // needs 7 bytes. A shorter record or a cell outside the range is passed over without an
        // error.
        if (got >= 7 && IsValidPos(LotusWord(data, 1), LotusWord(data, 3)))
          sink->Set(LotusWord(data, 1) + 1, LotusWord(data, 3) + 1, LotusWord(data, 5));
        break;
      case kLotusNumber:
        got = ReadRecordData(data, length, 13);
        if (got >= 13 && IsValidPos(LotusWord(data, 1), LotusWord(data, 3)))
          sink->Set(LotusWord(data, 1) + 1, LotusWord(data, 3) + 1, LotusDouble(data, 5));
        break;
      case kLotusLabel:
        got = ReadRecordData(data, length, 256);
        // Five bytes are enough for a position, so a label without text still sets an empty cell.
        // With 9 bytes the text is at most the 3 from offset 6 on.
        if (got >= 5 && IsValidPos(LotusWord(data, 1), LotusWord(data, 3))) {
          // The text after the alignment prefix, up to its NUL or the data's end.
          const std::string text = got > 6 ? std::string(reinterpret_cast<const char*>(data + 6),
                                                         strnlen(reinterpret_cast<const char*>(data + 6), got - 6))
                                           : std::string();
          sink->Set(LotusWord(data, 1) + 1, LotusWord(data, 3) + 1, text.c_str());
        }
        break;
      case kLotusFormula:
        // Only the 13 bytes up to the last value matter; the formula is skipped.
        got = ReadRecordData(data, length, 13);
        if (got >= 13 && IsValidPos(LotusWord(data, 1), LotusWord(data, 3))) {
          // A last value that is no usable number still claims its cell, as an empty text.
          if (IsValidDouble(data + 5)) sink->Set(LotusWord(data, 1) + 1, LotusWord(data, 3) + 1, LotusDouble(data, 5));
          else sink->Set(LotusWord(data, 1) + 1, LotusWord(data, 3) + 1, "");
        }
        break;
      default: got = ReadRecordData(data, length, 0); break;
    }
    if (got < 0 || !*m_stream) {
      if (m_stream->eof() || m_stream->peek() == EOF) return m_nStatus = StatusUnexpectedEnd;
      return m_nStatus = StatusReadFailed;
    }
    // A record that ends exactly at the end of the file has no EOF after it.
    if (m_stream->peek() == std::char_traits<char>::eof()) return m_nStatus = StatusUnexpectedEnd;
  }
}
