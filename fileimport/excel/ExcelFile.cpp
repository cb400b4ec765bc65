/*
 * Reads Excel worksheets stored as BIFF records and hands their cells to a ReadSpreadSheetData
 * sink. Open picks the stream, reads the first record to learn the version, then either probes a
 * lone worksheet or collects the sheet list, date formats and shared strings before GetSheet
 * settles which sheets are selected. Read then walks the selected sheets and turns each cell
 * record into a number, date text or string. The methods share one record buffer and one stream
 * position, so a method that reads ahead must restore both or mark the record as pending.
 * m_nStatus keeps the first failure and makes later calls return early.
 */
#include "fileimport/excel/ExcelFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

#include "fileimport/SpreadsheetData.h"
#include "fileimport/excel/ExcelNumberFormat.h"
#include "fileimport/excel/ExcelStream.h"
#include "platform/classlib/AppModule.h"
#include "platform/storage/StructuredStorage.h"
#include "utilities/datetime/DateTimeFormat.h"
#include "platform/classlib/Utf8Append.h"

namespace {

constexpr std::uint16_t kBiffEof = 0x000A;
constexpr std::uint16_t kBiffContinue = 0x003C;
// Workbook sheets beyond any real workbook; each costs a probe.
constexpr std::size_t kBiffMaxSheets = 65535;

// BIFF8 characters: 16-bit little-endian (surrogate pairs joined) or the
// compressed form, whose bytes are the characters U+0000 to U+00FF.
void AppendBiffChars(std::string& out, const unsigned char* data, std::size_t count, bool sixteen,
                     unsigned& highSurrogate) {
  // A high surrogate is held in highSurrogate until the next unit, even across calls, so a pair
  // split between two records still joins. Units D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200
  // = U+1F600.
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned code = sixteen ? static_cast<unsigned>(data[2 * i] | (data[2 * i + 1] << 8)) : data[i];
    if (code >= 0xD800 && code < 0xDC00) {
      // Two high surrogates in a row: the earlier one can no longer find its partner and becomes
      // U+FFFD.
      if (highSurrogate) utf8::AppendCodePoint(out, 0xFFFD);
      highSurrogate = code;
      continue;
    }
    if (code >= 0xDC00 && code < 0xE000 && highSurrogate) {
      const unsigned full = 0x10000 + ((highSurrogate - 0xD800) << 10) + (code - 0xDC00);
      utf8::AppendCodePoint(out, full);
      highSurrogate = 0;
      continue;
    }
    if (highSurrogate) utf8::AppendCodePoint(out, 0xFFFD);
    highSurrogate = 0;
    // A low surrogate reaching this point has no high one before it, so it is replaced too;
    // surrogate values are not valid in UTF-8.
    utf8::AppendCodePoint(out, code >= 0xD800 && code < 0xE000 ? 0xFFFD : code);
  }
}

std::string BiffCutAtZero(std::string text) {
  const std::size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

// The shared-string table as the SST record and its CONTINUE records hold
// it: a string's characters may go on in the next record, which then
// starts with a new option byte; everything else runs on unbroken.
class SstReader {
public:
  // Keeps a reference, so the segments must outlive the reader and stay unchanged while it runs.
  explicit SstReader(const std::vector<std::string>& segments) : m_segments(segments) {}

  // Settling first makes a position at the very end of the last segment count as the end.
  bool AtEnd() {
    Settle();
    return m_segment >= m_segments.size();
  }

  // Copies or, with a null out, skips count bytes across segment borders without expecting an
  // option byte. On false, the bytes that were there have already been consumed.
  bool Take(std::size_t count, std::string* out) {
    while (count > 0) {
      Settle();
      if (m_segment >= m_segments.size()) return false;
      const std::string& segment = m_segments[m_segment];
      const std::size_t take = std::min(count, segment.size() - m_position);
      if (out) out->append(segment, m_position, take);
      m_position += take;
      count -= take;
    }
    return true;
  }

  // Reads one string and leaves the position at the next. The head is a 16-bit character count and
  // an option byte: bit 0 means 16-bit characters, bit 3 a count of formatting runs, bit 2 the
  // size of an extended block.
  bool String(std::string& text) {
    std::string head;
    if (!Take(3, &head)) return false;
    std::size_t count = static_cast<unsigned char>(head[0]) | (static_cast<unsigned char>(head[1]) << 8);
    const unsigned options = static_cast<unsigned char>(head[2]);
    bool sixteen = options & 0x01;
    std::size_t runs = 0, extended = 0;
    std::string field;
    if (options & 0x08) {
      if (!Take(2, &field)) return false;
      runs = static_cast<unsigned char>(field[0]) | (static_cast<unsigned char>(field[1]) << 8);
    }
    if (options & 0x04) {
      field.clear();
      if (!Take(4, &field)) return false;
      for (int i = 3; i >= 0; --i) extended = (extended << 8) | static_cast<unsigned char>(field[i]);
    }
    text.clear();
    unsigned surrogate = 0;
    while (count > 0) {
      // Settle must not be used here: it would step into the next record and leave its option byte
      // to be read as a character. The width may change at this border, so one string can mix both
      // forms.
      if (m_segment < m_segments.size() && m_position >= m_segments[m_segment].size()) {
        // The characters go on in the next record behind a fresh option byte.
        ++m_segment;
        m_position = 0;
        if (m_segment >= m_segments.size() || m_segments[m_segment].empty()) return false;
        sixteen = static_cast<unsigned char>(m_segments[m_segment][0]) & 0x01;
        m_position = 1;
        continue;
      }
      if (m_segment >= m_segments.size()) return false;
      const std::string& segment = m_segments[m_segment];
      const std::size_t width = sixteen ? 2 : 1;
      // With 10 wide characters to go and 12 bytes left in the segment, 6 are taken here and 4
      // after the next option byte.
      const std::size_t fit = std::min(count, (segment.size() - m_position) / width);
      if (fit == 0) return false;  // half a 16-bit character at a record's end
      AppendBiffChars(text, reinterpret_cast<const unsigned char*>(segment.data()) + m_position, fit, sixteen,
                      surrogate);
      m_position += fit * width;
      count -= fit;
    }
    // Runs take 4 bytes each and follow the characters, then comes the extended block. Both are
    // skipped, as the next string starts right behind them.
    return Take(4 * runs, nullptr) && Take(extended, nullptr);
  }

private:
  // Loops rather than steps once because a segment may be empty.
  void Settle() {
    while (m_segment < m_segments.size() && m_position >= m_segments[m_segment].size()) {
      ++m_segment;
      m_position = 0;
    }
  }
  const std::vector<std::string>& m_segments;
  std::size_t m_segment = 0;
  std::size_t m_position = 0;
};

}  // namespace

ExcelFileFactory::ExcelFileFactory()
    : SprFileFactory("Excel File", "Excel 97-2003 Files (*.xl*)", nullptr, 2, ".xls\0.xlw\0", false, true, false,
                     true, true) {}

// Entry 0 exists from the start with position 0, so ReadWorkbookGlobals begins at the head of the
// stream. Sheets found in a workbook are added from entry 1 on.
ExcelFile::ExcelFile() : m_record(std::make_unique<BIFFRecord>()), m_sheets(1), m_selected{0} {}

ExcelFile::~ExcelFile() = default;

void ExcelFile::Close() {
  m_stream.reset();
  m_payload.Free();
  SpreadsheetFile::Close();
}

int ExcelFile::I1Shuffle(const unsigned char* data, int offset) { return static_cast<signed char>(data[offset]); }
int ExcelFile::I2Shuffle(const unsigned char* data, int offset) {
  // The cast to 16 bits carries the sign: bytes FF FF give -1 here and 65535 from uI2Shuffle.
  return static_cast<std::int16_t>(data[offset] | (data[offset + 1] << 8));
}
int ExcelFile::uI2Shuffle(const unsigned char* data, int offset) { return data[offset] | (data[offset + 1] << 8); }
std::int32_t ExcelFile::I4Shuffle(const unsigned char* data, int offset) {
  // Bytes are widened to unsigned before shifting, since a top byte of 0x80 or more shifted by 24
  // would not fit in an int.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(data[offset]) | (static_cast<std::uint32_t>(data[offset + 1]) << 8) |
                                   (static_cast<std::uint32_t>(data[offset + 2]) << 16) |
                                   (static_cast<std::uint32_t>(data[offset + 3]) << 24));
}
double ExcelFile::DShuffle(const unsigned char* data, int offset) {
  std::uint64_t bits = 0;
  // Starts at the last byte, the most significant one, so the result does not depend on the byte
  // order of the machine.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | data[offset + i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Bit 1 selects a signed 30-bit integer, otherwise the upper 30 bits are the top of a double whose
// other bits are zero; bit 0 divides by 100. 0xC0E7 has both bits set: 0xC0E7 >> 2 = 12345, giving
// 123.45, while 0x3FF00000 gives 1.0.
double ExcelFile::NumFromRk(std::uint32_t rk) {
  double value;
  if (rk & 0x02) {
    value = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return (rk & 0x01) ? value / 100.0 : value;
}

void ExcelFile::GetErrorMessage(char* buffer, unsigned size) {
  const std::string program = OvGetAppName().GetString();
  std::string text;
  switch (m_nStatus) {
    case StatusOpenFailed: text = "Unable to open Excel file."; break;
    case StatusWorkbookRecord:
      text = "An error occurred when reading the Workbook section in the Excel file. An invalid BIFF-record was found.";
      break;
    case StatusSheetRecord:
      text = "An error occurred when reading a Worksheet in the Excel file. An invalid BIFF-record was found.";
      break;
    case StatusNotExcel: text = "This file does not appear to be a valid Excel file."; break;
    case StatusDialogOrEmpty: text = "The specified Worksheet is either a dialog / form or has no data."; break;
    case StatusProtected:
      text = program + " cannot read (password-) protected Excel workbooks. You will need to remove the password "
                       "protection to be able to read the file into " + program + ".";
      break;
    case StatusNoStream: text = "No Excel stream was found in the file."; break;
    case StatusNoSheets: text = "The excel file does not contain any sheets."; break;
    case StatusVersion:
      text = program + " can not read this version of Excel files. Only Excel files based on the BIFF2 to BIFF8 "
                       "formats can be read. This includes files generated by Excel version 2, 3, 4, 5, 95, 97, "
                       "2000 & XP.";
      break;
    // Codes outside this class's own range, such as StatusAbortedByUser, get their text from the
    // base class.
    default: SpreadsheetFile::GetErrorMessage(buffer, size); return;
  }
  CopyText(buffer, size, text.c_str());
}

// Leaves the next record in m_record. False covers the end of the stream as well as damage, so
// loops that need a proper end test for the EOF record separately.
bool ExcelFile::ReadBiffRecord() {
  // The pending record is still in the buffer, so nothing is read from the stream.
  if (m_bPending) {
    m_bPending = false;
    return true;
  }
  if (!m_stream) return false;
  unsigned char head[4];
  if (m_stream->read(head, 2) != 2 || m_stream->error()) return false;
  if (m_stream->read(head + 2, 2) != 2 || m_stream->error()) return false;
  const int length = I2Shuffle(head, 2);
  // The length was read as signed, so 0x8000 and above arrive as negative values and are refused.
  // The larger limit equals the size of the data buffer, which keeps the read below inside it.
  if (length < 0 || length > (m_bBIFF8 ? 8224 : 2080)) return false;
  m_record->type = static_cast<std::uint16_t>(uI2Shuffle(head, 0));
  m_record->length = static_cast<std::uint16_t>(length);
  if (length > 0 && m_stream->read(m_record->data, static_cast<std::size_t>(length)) != static_cast<std::size_t>(length))
    return false;
  // Bytes past the record never count as its data.
  std::memset(m_record->data + length, 0, sizeof m_record->data - static_cast<std::size_t>(length));
  return true;
}

void ExcelFile::Seek(std::int64_t offset, int origin) {
  // A pending record belongs to the old position; keeping it would return it ahead of the record
  // at the new one.
  m_bPending = false;
  if (m_stream) m_stream->seek(offset, origin);
}

int ExcelFile::Open(bool read, const char* path, OvImportOpenOptions* options) {
  if (m_nStatus != 0) return m_nStatus;
  if (!read) return m_nStatus = StatusWrongMode;
  if (StructuredStorage::IsStorageFile(path)) m_stream = std::make_unique<ExcelStgStream>(path);
  else m_stream = std::make_unique<BaseStream>(path);
  if (const int error = m_stream->error()) {
    m_stream.reset();
    return m_nStatus = error == ExcelStgStream::StgNoStream ? StatusNoStream : StatusOpenFailed;
  }
  if (!ReadBiffRecord()) return m_nStatus = StatusNotExcel;
  // A low byte of 0x09 marks a BOF record in all versions, and the high byte tells them apart.
  // Without a BOF no sheets are listed, so GetSheet ends with StatusNoSheets.
  if ((m_record->type & 0xFF) != 0x09) return GetSheet(options);
  // This is the BOF's high byte, not the BIFF number: 0x0009 gives 0 for BIFF2, 0x0209 gives 2 for
  // BIFF3, 0x0409 gives 4 for BIFF4, and 0x0809 gives 8 for both BIFF5 and BIFF8.
  m_nVersion = static_cast<signed char>(m_record->type >> 8);
  m_bBIFF2 = m_nVersion == 0;
  // BIFF5 and BIFF8 share the BOF type 0x0809, so the version word inside the record decides. It
  // also raises the record length limit for the reads that follow.
  m_bBIFF8 = m_record->length >= 2 && uI2Shuffle(m_record->data, 0) == 0x0600;
  if (m_nVersion > 8) return m_nStatus = StatusVersion;
  const int sheetType = m_record->length >= 4 ? uI2Shuffle(m_record->data, 2) : (m_bBIFF2 ? 0x0010 : -1);
  if (sheetType == 0x0005 || (sheetType == 0x0100 && m_nVersion == 4)) {
    ReadWorkbookGlobals();
    if (m_nStatus != 0) return m_nStatus;
    return GetSheet(options);
  }
  // A bare worksheet has no sheet list, so its size goes into entry 0 and no choice is offered.
  if (sheetType == 0x0010) {
    int columns = 0, rows = 0;
    const int probe = IsWorksheet(0, columns, rows);
    m_sheets.resize(1);
    m_selected = {0};
    m_sheets[0].columns = columns;
    m_sheets[0].rows = rows;
    if (probe != 0) return m_nStatus = probe;
    m_payload.Store(options, ExcelSheetChoice::SerialiseSingleSheet());
    return m_nStatus;
  }
  return GetSheet(options);
}

// Looks ahead for the sheet's dimensions and puts the stream position, the record and the pending
// mark back, so callers can probe in the middle of their own loop.
int ExcelFile::IsWorksheet(std::uint32_t position, int& columns, int& rows) {
  const std::uint32_t remembered = m_stream->tell();
  const bool pending = m_bPending;
  const BIFFRecord saved = *m_record;
  Seek(position, 0);
  bool dialog = false, found = false, ok = false;
  columns = rows = 0;
  while ((ok = ReadBiffRecord()) && m_record->type != kBiffEof) {
    // The dimensions hold the last row and column plus 1, which serve as counts. BIFF8 stores rows
    // in 32 bits, which moves the column field from offset 6 to 10.
    if ((m_record->type & 0xFF) == 0x00) {
      if (m_bBIFF8 ? m_record->length < 12 : m_record->length < 8) {
        ok = false;
        break;
      }
      rows = m_bBIFF8 ? I4Shuffle(m_record->data, 4) : uI2Shuffle(m_record->data, 2);
      columns = uI2Shuffle(m_record->data, m_bBIFF8 ? 10 : 6);
      // Sheets beyond the format's own limits are damage.
      if (rows < 0 || rows > 1048576 || columns > 16384) ok = false;
      found = true;
      break;
    }
    // Bit 0x10 of this record marks a dialog sheet, which has no cells to import.
    if ((m_record->type & 0xFF) == 0x81 && m_record->length >= 1 && (m_record->data[0] & 0x10)) {
      dialog = true;
      break;
    }
  }
  // Seek clears m_bPending, so the saved mark has to be put back after it.
  Seek(remembered, 0);
  *m_record = saved;
  m_bPending = pending;
  // An EOF record leaves ok true, so a sheet that ends without dimensions counts as empty, while a
  // stream that breaks off counts as damaged.
  if (!ok) return StatusSheetRecord;
  if (dialog || !found || (rows == 0 && columns == 256)) return StatusDialogOrEmpty;
  return 0;
}

int ExcelFile::ReadWorkbookGlobals() {
  Seek(m_sheets[static_cast<std::size_t>(m_selected.empty() ? 0 : m_selected[0])].position, 0);
  // The built-in date formats go in first, so that FORMAT records read later can add to them or
  // take them out.
  if (m_nVersion == 8)
    for (int id = 0; id < 64; ++id)
      if (excelformat::IsBuiltInDateFormat(id)) m_dateFormats.insert(id);
  bool ok = false;
  // Kept apart from ok, which the next ReadBiffRecord would overwrite; a failed helper therefore
  // stops the loop before another read.
  bool failed = false;
  while (!failed && (ok = ReadBiffRecord()) && m_record->type != kBiffEof) {
    const BIFFRecord& r = *m_record;
    if (m_nVersion == 4 && r.type == 0x008E) {
      if (r.length < 4) break;
      // The first four bytes give the offset of the sheet bundles; reading goes on there.
      Seek(static_cast<std::uint32_t>(I4Shuffle(r.data, 0)), 0);
    } else if (m_nVersion == 4 && r.type == 0x008F) {
      if (r.length < 5 || r.length < 5 + r.data[4]) {
        ok = false;
        break;
      }
      // The skip distance and name are copied now because r refers to the shared record, which the
      // next read replaces.
      const std::uint32_t skip = static_cast<std::uint32_t>(I4Shuffle(r.data, 0));
      const std::string name(reinterpret_cast<const char*>(r.data + 5), r.data[4]);
      if (!ReadBiffRecord()) {
        ok = false;
        break;
      }
      if ((m_record->type & 0xFF) == 0x09 && m_record->length >= 4 && uI2Shuffle(m_record->data, 2) == 0x0010) {
        // The BOF has just been read, so this position lies behind it; ReadSheet therefore has to
        // cope with a sheet that starts without one.
        const std::uint32_t position = m_stream->tell();
        int columns = 0, rows = 0;
        const int probe = IsWorksheet(position, columns, rows);
        if (probe == 0 && m_sheets.size() <= kBiffMaxSheets) m_sheets.push_back({BiffCutAtZero(name), position, columns, rows});
        else if (probe != 0 && probe != StatusDialogOrEmpty) failed = true;
      }
      // The distance counts from the start of the sheet's BOF, of which 10 bytes (a 4-byte header
      // and 6 data bytes) are already behind. A smaller value would wrap round in the unsigned
      // subtraction.
      if (skip < 10) {
        ok = false;
        break;
      }
      Seek(skip - 10, 1);
    } else if (m_nVersion == 8) {
      // Returns at once, as the records after this one are encrypted, and so keeps StatusProtected
      // from being replaced by the general status below.
      if (r.type == 0x002F) return m_nStatus = StatusProtected;
      if (r.type == 0x0085) {
        if (!AddBoundSheet()) failed = true;
      } else if (r.type == 0x00E0) {
        // Cells refer to XF records by their order, so position in m_dateFlags is the XF index.
        // The flag is fixed here, which relies on the FORMAT records having come earlier.
        if (r.length >= 4) m_dateFlags.push_back(m_dateFormats.count(uI2Shuffle(r.data, 2)) > 0);
      } else if (r.type == 0x00FC) {
        if (!ReadSharedStrings()) failed = true;
      } else if (r.type == 0x041E) {
        TestFormat();
      } else if (r.type == 0x0022 && r.length >= 2) {
        m_b1904 = uI2Shuffle(r.data, 0) == 1;  // DATEMODE: days counted from 1904
      }
    }
  }
  if (failed) ok = false;
  // Preselects the first listed sheet; GetSheet normally replaces this.
  if (m_sheets.size() > 1 && m_nStatus == 0) m_selected = {1};
  return m_nStatus = ok ? 0 : StatusWorkbookRecord;
}

bool ExcelFile::AddBoundSheet() {
  const BIFFRecord& r = *m_record;
  // A BIFF8 name has an option byte before its characters, hence one byte more than the older form
  // even for an empty name.
  if (r.length < (m_bBIFF8 ? 8 : 7)) return false;
  // A nonzero kind is not a worksheet. Returning true passes over it without failing the workbook.
  if ((r.data[5] & 0x0F) != 0) return true;
  const std::uint32_t position = static_cast<std::uint32_t>(I4Shuffle(r.data, 0));
  const int count = r.data[6];
  std::string name;
  if (m_bBIFF8 ? !Biff8Text(7, count, name) : !ByteText(7, count, name)) return false;
  int columns = 0, rows = 0;
  const int probe = IsWorksheet(position, columns, rows);
  // Dialogs and empty sheets are left out of the list, while a damaged sheet fails the whole
  // workbook.
  if (probe == StatusDialogOrEmpty) return true;
  if (probe != 0) return false;
  if (m_sheets.size() <= kBiffMaxSheets) m_sheets.push_back({name, position, columns, rows});
  return true;
}

bool ExcelFile::Biff8Text(int offset, int count, std::string& text) const {
  text.clear();
  if (offset + 1 > m_record->length) return false;
  const bool sixteen = m_record->data[offset] & 0x01;
  // Five 16-bit characters with the option byte at offset 7 need 7 + 1 + 10 = 18 bytes of record.
  const int bytes = count * (sixteen ? 2 : 1);
  if (offset + 1 + bytes > m_record->length) return false;
  unsigned surrogate = 0;
  AppendBiffChars(text, m_record->data + offset + 1, static_cast<std::size_t>(count), sixteen, surrogate);
  return true;
}

bool ExcelFile::ByteText(int offset, int count, std::string& text) const {
  if (offset + count > m_record->length) return false;
  text = BiffCutAtZero(std::string(reinterpret_cast<const char*>(m_record->data + offset), static_cast<std::size_t>(count)));
  return true;
}

bool ExcelFile::ReadSharedStrings() {
  if (m_record->length < 8) return false;
  // The record opens with two 32-bit counts; the second is the number of distinct strings, and the
  // strings start at offset 8.
  const std::uint32_t unique = static_cast<std::uint32_t>(I4Shuffle(m_record->data, 4));
  std::vector<std::string> segments;
  std::size_t gathered = 0;
  if (m_record->length >= 12 || m_record->length > 8)
    segments.emplace_back(reinterpret_cast<const char*>(m_record->data + 8), m_record->length - 8u);
  gathered += segments.empty() ? 0 : segments.back().size();
  while (ReadBiffRecord()) {
    if (m_record->type != kBiffContinue) {
      // The record after the table is read as any other.
      m_bPending = true;
      break;
    }
    segments.emplace_back(reinterpret_cast<const char*>(m_record->data), m_record->length);
    gathered += m_record->length;
  }
  // Each string takes at least three bytes: a count beyond that is damage
  // and allocates nothing.
  const std::size_t count = std::min<std::size_t>(unique, gathered / 3 + 1);
  m_sharedStrings.assign(count, std::string());
  m_sharedPresent.assign(count, false);
  SstReader reader(segments);
  for (std::size_t i = 0; i < count && !reader.AtEnd(); ++i) {
    std::string text;
    // Later strings cannot be located once one is broken, so the rest stay marked absent and their
    // cells are set to empty text. The workbook itself still opens.
    if (!reader.String(text)) break;
    m_sharedStrings[i] = std::move(text);
    m_sharedPresent[i] = true;
  }
  return true;
}

void ExcelFile::TestFormat() {
  const BIFFRecord& r = *m_record;
  if (r.length < 3) return;
  const int index = uI2Shuffle(r.data, 0);
  // The format code: a BIFF8 string (16-bit count and option byte), or in
  // BIFF5 an 8-bit count and 8-bit characters; a code that runs past its
  // record is cut at the record's end.
  std::string code;
  if (m_bBIFF8) {
    if (r.length < 5) return;
    const int count = uI2Shuffle(r.data, 2);
    // A 15-byte record has 10 bytes behind its 5-byte head, room for 5 wide or 10 narrow
    // characters.
    const int fits = (r.length - 5) / ((r.data[4] & 0x01) ? 2 : 1);
    if (!Biff8Text(4, std::min(count, fits), code)) return;
  } else {
    const int count = std::min<int>(r.data[2], r.length - 3);
    code.assign(reinterpret_cast<const char*>(r.data + 3), static_cast<std::size_t>(count));
  }
  // A workbook may give a built-in identifier a code of its own.
  if (excelformat::IsDateFormat(code)) m_dateFormats.insert(index);
  else m_dateFormats.erase(index);
}

// Sheets without rows or columns are passed over, so a position in names need not match an entry
// in m_sheets. The return value is the status, not a count.
int ExcelFile::GetWorksheets(std::vector<std::string>& names) {
  names.clear();
  for (std::size_t i = 1; i < m_sheets.size(); ++i)
    if (m_sheets[i].columns > 0 && m_sheets[i].rows > 0) names.push_back(m_sheets[i].name);
  return m_nStatus;
}

// Takes an entry number counted from 1; 0 is accepted just when the file has no sheet list and
// entry 0 is the sheet.
bool ExcelFile::SetCurWorksheet(int entry) {
  if (m_nStatus != 0) return false;
  const int count = GetSheetCount();
  if (!((entry >= 1 && entry <= count) || (entry == 0 && count == 0))) return false;
  m_selected = {entry};
  return true;
}

// Unlike the overload for one entry, this takes numbers counted from 0 and adds 1. The old
// selection is cleared before the check, so it is gone even when false is returned.
bool ExcelFile::SetCurWorksheet(const std::vector<int>& numbers) {
  if (m_nStatus != 0) return false;
  m_selected.clear();
  for (const int n : numbers) {
    if (n < 0 || n >= GetSheetCount()) return false;
    m_selected.push_back(n + 1);
  }
  return true;
}

// Settles the selection in one of three ways: a single usable sheet is taken without asking, a
// choice already in the options is reused, and otherwise the user is asked.
int ExcelFile::GetSheet(OvImportOpenOptions* options) {
  std::vector<std::string> names;
  if (GetWorksheets(names) != 0) return m_nStatus;
  if (names.empty()) return m_nStatus = StatusNoSheets;
  ExcelSheetChoice choice;
  choice.mergeAboveAndBelow = m_bMergeAboveAndBelow;
  if (names.size() == 1) {
    for (std::size_t i = 1; i < m_sheets.size(); ++i)
      if (m_sheets[i].columns > 0 && m_sheets[i].rows > 0) {
        choice.index = static_cast<int>(i) - 1;
        break;
      }
  } else if (ExcelOptionPayload::HoldsData(options)) {
    if (!choice.Read(*options)) return m_nStatus = StatusOpenFailed;
  } else {
    if (!choice.Ask(names)) {
      m_stream.reset();
      return m_nStatus = StatusAbortedByUser;
    }
    // Positions in the list of names become entry numbers minus 1.
    std::vector<int> entries;
    for (const int position : choice.sheets) {
      int seen = -1;
      for (std::size_t i = 1; i < m_sheets.size(); ++i) {
        if (m_sheets[i].columns < 1 || m_sheets[i].rows < 1) continue;
        // With three entries of which the second has no rows, positions 0 and 1 in the names lead
        // to entries 1 and 3, stored as 0 and 2.
        if (++seen == position) {
          entries.push_back(static_cast<int>(i) - 1);
          break;
        }
      }
    }
    choice.sheets = entries;
  }
  m_bMergeAboveAndBelow = choice.mergeAboveAndBelow;
  if (names.size() == 1) choice.sheets.clear();
  m_payload.Store(options, choice.Serialise());
  // A stored choice that names no sheet of this workbook.
  const bool selected = choice.index >= 0 ? SetCurWorksheet(choice.index + 1) : SetCurWorksheet(choice.sheets);
  if (!selected && m_nStatus == 0) m_nStatus = StatusOpenFailed;
  return m_nStatus;
}

// Stacked sheets share their columns, so the widest counts; side by side they add up. Two sheets
// of 3 and 5 columns give 6 when stacked, one more than the widest, and 8 side by side. ReadCell
// puts nothing in that extra column.
int ExcelFile::GetNumCols() {
  if (m_nStatus != 0) return -1;
  int total = 0, largest = 0;
  for (const int entry : m_selected) {
    const Sheet& sheet = m_sheets[static_cast<std::size_t>(entry)];
    total += sheet.columns;
    largest = std::max(largest, sheet.columns);
  }
  if (m_selected.size() >= 2) ++largest;
  return m_bMergeAboveAndBelow ? largest : total;
}

// Mirrors GetNumCols: sheets of 10 and 20 rows give 30 rows when stacked and 21 side by side.
int ExcelFile::GetNumRows() {
  if (m_nStatus != 0) return -1;
  int total = 0, largest = 0;
  for (const int entry : m_selected) {
    const Sheet& sheet = m_sheets[static_cast<std::size_t>(entry)];
    total += sheet.rows;
    largest = std::max(largest, sheet.rows);
  }
  if (m_selected.size() >= 2) ++largest;
  return m_bMergeAboveAndBelow ? total : largest;
}

void ExcelFile::SetNumber(ReadSpreadSheetData* sink, int col, int row, int xf, double value) {
  // Any eight bytes can stand in a number cell, including patterns for NaN and infinity; those are
  // stored as -99.0.
  if (!std::isfinite(value)) {
    sink->Set(col, row, -99.0);
    return;
  }
  // Flags are gathered just for version code 8, so number cells of older files stay numbers
  // whatever their xf holds.
  const bool date = !m_dateFlags.empty() && xf >= 0 && xf < static_cast<int>(m_dateFlags.size()) &&
                    m_dateFlags[static_cast<std::size_t>(xf)];
  if (date) {
    try {
      sink->Set(col, row, IEEEDate_2_string(m_b1904 ? excelformat::DayNumberFrom1904(value) : value).GetString());
      return;
    } catch (const std::exception&) {
      // A day number beyond the calendar stays a number.
    }
  }
  sink->Set(col, row, value);
}

int ExcelFile::Read(ReadSpreadSheetData* sink) {
  if (m_nStatus != 0) return m_nStatus;
  if (!sink || !m_stream || m_selected.empty()) return StatusSheetRecord;
  int rowOffset = 0, columnOffset = 0, result = 0;
  for (const int entry : m_selected) {
    const Sheet& sheet = m_sheets[static_cast<std::size_t>(entry)];
    result = ReadSheet(sink, sheet, rowOffset, columnOffset);
    // Offsets grow by the declared size, not by the cells found. After a stacked sheet of 10 rows,
    // the next one starts at row 11.
    if (m_bMergeAboveAndBelow) rowOffset += sheet.rows;
    else columnOffset += sheet.columns;
  }
  // Kept as the status too, so that the failure has its text.
  if (result != 0) m_nStatus = result;
  return result;
}

int ExcelFile::ReadSheet(ReadSpreadSheetData* sink, const Sheet& sheet, int rowOffset, int columnOffset) {
  Seek(sheet.position, 0);
  bool first = true, ok = false;
  while ((ok = ReadBiffRecord()) && m_record->type != kBiffEof) {
    if ((m_record->type & 0xFF) == 0x09) {
      // The sheet's own BOF; any later one (an embedded chart) ends it.
      if (first) {
        first = false;
        continue;
      }
      break;
    }
    // A position from a version 4 bundle lies behind the BOF, so the first record may already be
    // content; a BOF after it then belongs to something else and ends the sheet.
    first = false;
    if (!ReadCell(sink, rowOffset, columnOffset, sheet.columns, sheet.rows)) {
      ok = false;
      break;
    }
  }
  // Only an EOF record or a later BOF ends a sheet properly; running out of stream is an error.
  return ok ? 0 : StatusSheetRecord;
}

// True means reading may go on, also for records that are not cells or not used in this version;
// false means the record is damaged.
bool ExcelFile::ReadCell(ReadSpreadSheetData* sink, int rowOffset, int columnOffset, int columnLimit, int rowLimit) {
  const BIFFRecord& r = *m_record;
  const int type = r.type;
  const bool cellType = type == 0x0002 || type == 0x0003 || type == 0x0004 || type == 0x0005 || type == 0x0006 ||
                        type == 0x0203 || type == 0x0204 || type == 0x0205 || type == 0x0206 || type == 0x0406 ||
                        type == 0x027E || type == 0x00BD || type == 0x00D6 || type == 0x00FD;
  if (!cellType) return true;
  if (r.length < 6) return false;
  const int sheetRow = uI2Shuffle(r.data, 0);
  const int sheetColumn = uI2Shuffle(r.data, 2);
  // Records count rows and columns from 0, the sink from 1.
  const int row = sheetRow + 1 + rowOffset;
  const int col = sheetColumn + 1 + columnOffset;
  // Cells outside the sheet's dimensions have no place in the table.
  const bool inside = sheetRow < rowLimit && sheetColumn < columnLimit;
  const int xf = uI2Shuffle(r.data, 4);
  std::string text;
  switch (type) {
    case 0x0002:
      // Types with a zero high byte in this group are the BIFF2 forms, whose value starts at
      // offset 7 instead of 6.
      if (!m_bBIFF2) return true;
      if (r.length < 9) return false;
      if (inside) sink->Set(col, row, static_cast<double>(uI2Shuffle(r.data, 7)));
      return true;
    case 0x0003:
      if (!m_bBIFF2) return true;
      if (r.length < 15) return false;
      if (inside) SetNumber(sink, col, row, xf, DShuffle(r.data, 7));
      return true;
    case 0x0203:
      if (r.length < 14) return false;
      if (inside) SetNumber(sink, col, row, xf, DShuffle(r.data, 6));
      return true;
    case 0x0004:
      if (!m_bBIFF2) return true;
      if (r.length < 8 || !ByteText(8, r.data[7], text)) return false;
      if (inside) sink->Set(col, row, text.c_str());
      return true;
    // Both types begin with the same count and text; formatting runs behind the text are not read.
    case 0x0204:
    case 0x00D6: {
      if (r.length < 8) return false;
      const int count = uI2Shuffle(r.data, 6);
      if (m_bBIFF8 ? !Biff8Text(8, count, text) : !ByteText(8, count, text)) return false;
      if (inside) sink->Set(col, row, text.c_str());
      return true;
    }
    case 0x0005:
      if (!m_bBIFF2) return true;
      [[fallthrough]];
    case 0x0205:
      if (inside) sink->Set(col, row, "");
      return true;
    case 0x027E:
      if (r.length < 10) return false;
      if (inside) SetNumber(sink, col, row, xf, NumFromRk(static_cast<std::uint32_t>(I4Shuffle(r.data, 6))));
      return true;
    // One record holds a run of numbers in a row: row, first column, 6 bytes per cell (xf and RK
    // value), last column. Columns 3 to 5 take 4 + 18 + 2 = 24 bytes, so (24 - 6) / 6 = 3 items,
    // which must match 5 - 3 + 1.
    case 0x00BD: {
      if (m_nVersion != 8) return true;
      if (r.length < 6 || (r.length - 6) % 6 != 0) return false;
      const int last = uI2Shuffle(r.data, r.length - 2);
      const int items = (r.length - 6) / 6;
      if (last - sheetColumn + 1 != items) return false;
      for (int i = 0; i < items; ++i) {
        // Checked for each item, as a run may start inside the sheet and end beyond its last
        // column.
        if (sheetRow < rowLimit && sheetColumn + i < columnLimit)
          SetNumber(sink, col + i, row, uI2Shuffle(r.data, 4 + 6 * i),
                    NumFromRk(static_cast<std::uint32_t>(I4Shuffle(r.data, 6 + 6 * i))));
      }
      return true;
    }
    case 0x00FD: {
      if (m_nVersion != 8) return true;
      if (r.length < 10) return false;
      const std::uint32_t index = static_cast<std::uint32_t>(I4Shuffle(r.data, 6));
      const bool present = index < m_sharedStrings.size() && m_sharedPresent[index];
      if (inside) sink->Set(col, row, present ? m_sharedStrings[index].c_str() : "");
      return true;
    }
    default: break;
  }
  // FORMULA, by version.
  if (!((type == 0x0006 && (m_bBIFF2 || m_nVersion == 8)) || (type == 0x0206 && m_nVersion == 2) ||
        (type == 0x0406 && m_nVersion == 4)))
    return true;
  // The cached result is used and the formula itself is not evaluated.
  const int at = m_bBIFF2 ? 7 : 6;
  if (r.length < at + 8) return false;
  const unsigned char* result = r.data + at;
  // As a double, FF FF in the top two bytes would be a NaN, so this pattern is free to mark a
  // result that is not a number.
  if (!(result[6] == 0xFF && result[7] == 0xFF)) {
    if (inside) SetNumber(sink, col, row, xf, DShuffle(r.data, at));
    return true;
  }
  // A logical result, stored as the number in the third byte.
  if (result[0] == 1) {
    if (inside) sink->Set(col, row, static_cast<double>(result[2]));
    return true;
  }
  // Other kinds, such as error values, leave the cell unset.
  if (result[0] != 0) return true;
  // A text result follows in a STRING record (after a shared formula).
  if (!ReadBiffRecord()) return false;
  if (m_record->type == 0x04BC && !ReadBiffRecord()) return false;
  // The low byte matches both 0x0007 and 0x0207, the forms of the STRING record.
  if ((m_record->type & 0xFF) != 0x07) {
    // Not the result: read the record as any other.
    m_bPending = true;
    return true;
  }
  const BIFFRecord& s = *m_record;
  bool ok;
  // BIFF2 has an 8-bit count with the text at offset 1; later versions have a 16-bit count with
  // the text, or its option byte, at offset 2.
  if (m_bBIFF2) ok = s.length >= 1 && ByteText(1, s.data[0], text);
  else if (m_bBIFF8) ok = s.length >= 2 && Biff8Text(2, uI2Shuffle(s.data, 0), text);
  else ok = s.length >= 2 && ByteText(2, uI2Shuffle(s.data, 0), text);
  if (!ok) return false;
  if (inside) sink->Set(col, row, text.c_str());
  return true;
}
