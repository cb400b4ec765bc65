#include "fileimport/TextFile.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "fileimport/ImportUserInterface.h"
#include "fileimport/SpreadsheetData.h"
#include "fileimport/SpreadsheetOpenOptions.h"
#include "fileimport/TextEncoding.h"
#include "utilities/files/ShFStream.h"

namespace {

constexpr std::size_t kTextProbeBytes = 30768;

// The options layout: a 16-bit little-endian delimiter length, the
// delimiter's bytes, one byte for "ignore consecutive delimiters".
std::vector<unsigned char> SerialiseTextOptions(const std::string& delimiter, bool ignore) {
  if (delimiter.size() > 0xFFFF) return {};
  std::vector<unsigned char> bytes(2 + delimiter.size() + 1);
  bytes[0] = static_cast<unsigned char>(delimiter.size() & 0xFF);
  bytes[1] = static_cast<unsigned char>(delimiter.size() >> 8);
  if (!delimiter.empty()) std::memcpy(bytes.data() + 2, delimiter.data(), delimiter.size());
  bytes.back() = ignore ? 1 : 0;
  return bytes;
}

bool ParseTextOptions(const OvImportOpenOptions& options, std::string& delimiter, bool& ignore) {
  if (options.length < 3 || !options.bytes) return false;
  const std::size_t length = static_cast<std::size_t>(options.length);
  const std::size_t count = options.bytes[0] | (static_cast<std::size_t>(options.bytes[1]) << 8);
  if (2 + count + 1 > length) return false;
  delimiter.assign(reinterpret_cast<const char*>(options.bytes + 2), count);
  ignore = options.bytes[2 + count] != 0;
  return true;
}

bool TextCellBreaksTable(const char* text, char delimiter) {
  if (!text) return false;
  for (const char* c = text; *c; ++c)
    if (*c == '\n' || *c == '\r' || (delimiter && *c == delimiter)) return true;
  return false;
}

}  // namespace

TextFile::TextFile() = default;

TextFile::~TextFile() { FreeOptionBytes(); }

void TextFile::SetDelimiter(const char* text) {
  m_bHasDelimiter = text && *text;
  m_delimiter = m_bHasDelimiter ? text : "";
}

bool TextFile::IsTextFile(const char* path) {
  if (!path) return false;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::vector<char> buffer(kTextProbeBytes);
  file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  const std::size_t count = static_cast<std::size_t>(file.gcount());
  return std::memchr(buffer.data(), 0, count) == nullptr;
}

OvImportOpenOptions* TextFile::GetImportOptions(const CString& delimiter, bool ignoreConsecutive) {
  const std::vector<unsigned char> bytes = SerialiseTextOptions(std::string(delimiter.GetString()), ignoreConsecutive);
  if (bytes.empty()) return nullptr;
  auto* options = new OvImportOpenOptions{0, nullptr};
  options->bytes = new unsigned char[bytes.size()];
  std::memcpy(options->bytes, bytes.data(), bytes.size());
  options->length = static_cast<int32_t>(bytes.size());
  return options;
}

void TextFile::FreeOptionBytes() {
  delete[] m_pOptionBytes;
  m_pOptionBytes = nullptr;
}

void TextFile::Close() {
  m_input.reset();
  m_output.reset();
  m_nMode = 0;
  FreeOptionBytes();
  SpreadsheetFile::Close();
}

void TextFile::GetErrorMessage(char* buffer, unsigned size) {
  switch (m_nStatus) {
    case StatusOpenFailed: CopyText(buffer, size, "Failed to open stream for reading."); return;
    case StatusBinaryFile:
      CopyText(buffer, size,
               "This file appears to be a binary file and cannot be imported. Only ordinary text (ASCII) files "
               "can be imported.");
      return;
    case StatusCellNotWritable:
      CopyText(buffer, size,
               "A cell holds the delimiter or a line break and cannot be written to a text file.");
      return;
    default: SpreadsheetFile::GetErrorMessage(buffer, size);
  }
}

int TextFile::Open(bool read, const char* path, OvImportOpenOptions* options) {
  if (m_nStatus != 0) return m_nStatus;
  if (!read) {
    m_nMode = 2;
    m_output = std::make_unique<std::ofstream>(path ? path : "", std::ios::binary | std::ios::trunc);
    if (!*m_output) {
      m_output.reset();
      m_nStatus = StatusOpenFailed;
    }
    return m_nStatus;
  }
  if (!IsTextFile(path)) {
    m_nStatus = StatusBinaryFile;
    return m_nStatus;
  }
  m_nMode = 1;
  m_input = std::make_unique<ShFStream>();
  m_input->open(path, std::ios::in | std::ios::binary, ShFStream::ShareReadOnly);
  if (!*m_input) {
    m_input.reset();
    m_nStatus = StatusOpenFailed;
    return m_nStatus;
  }
  // One look at every line before the first cell is shown (the wizard's
  // preview included): a file that is not UTF-8 is read as Latin-1
  // throughout, not as broken text.
  m_bLatin1 = false;
  Rewind();
  for (std::string line; std::getline(*m_input, line);)
    if (!textencoding::IsUtf8(line)) {
      m_bLatin1 = true;
      break;
    }
  m_input->clear();
  if (m_nStatus == 0) SetOptions(options);
  return m_nStatus;
}

bool TextFile::SetOptions(OvImportOpenOptions* options) {
  std::string delimiter = m_delimiter;
  bool ignore = m_bIgnoreConsecutive;
  if (options && options->length > 0 && options->bytes) {
    if (!ParseTextOptions(*options, delimiter, ignore)) {
      m_nStatus = StatusOpenFailed;
      return false;
    }
  } else {
    if (!ImportUserInterface::Get().TextImportWizard(*this, delimiter, ignore)) {
      m_input.reset();
      m_nStatus = StatusAbortedByUser;
      return false;
    }
    if (options) {
      const std::vector<unsigned char> bytes = SerialiseTextOptions(delimiter, ignore);
      if (bytes.empty()) {
        m_nStatus = StatusOpenFailed;
        return false;
      }
      FreeOptionBytes();
      m_pOptionBytes = new unsigned char[bytes.size()];
      std::memcpy(m_pOptionBytes, bytes.data(), bytes.size());
      options->bytes = m_pOptionBytes;
      options->length = static_cast<int32_t>(bytes.size());
    }
  }
  SetDelimiter(delimiter.c_str());
  m_bIgnoreConsecutive = ignore;
  return m_nStatus == 0;
}

void TextFile::Rewind() {
  m_input->clear();
  m_input->seekg(0);
  // A UTF-8 byte-order mark is not part of the first cell.
  char mark[3] = {};
  m_input->read(mark, 3);
  if (!(m_input->gcount() == 3 && static_cast<unsigned char>(mark[0]) == 0xEF &&
        static_cast<unsigned char>(mark[1]) == 0xBB && static_cast<unsigned char>(mark[2]) == 0xBF)) {
    m_input->clear();
    m_input->seekg(0);
  }
}

bool TextFile::ReadLine(std::string& line) {
  if (!std::getline(*m_input, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (m_bLatin1) line = textencoding::Latin1ToUtf8(line);
  return true;
}

const char* TextFile::GetWarningMessage() { return m_bLatin1 ? textencoding::kReadAsLatin1 : ""; }

char* TextFile::GetCell(char** cursor) {
  char* start = *cursor;
  if (!start || !*start) return nullptr;
  if (!m_bHasDelimiter) {
    *cursor = start + std::strlen(start);
    return start;
  }
  const std::size_t length = m_delimiter.size();
  char* found = std::strstr(start, m_delimiter.c_str());
  if (!found) {
    *cursor = start + std::strlen(start);
    return start;
  }
  *found = '\0';
  char* next = found + length;
  if (m_bIgnoreConsecutive)
    while (std::strncmp(next, m_delimiter.c_str(), length) == 0) next += length;
  *cursor = next;
  return start;
}

int TextFile::EstablishSize() {
  if (m_nStatus != 0) return m_nStatus;
  if (m_nMode != 1 || !m_input) return StatusWrongMode;
  Rewind();
  std::string line;
  int rows = 0;
  int columns = 0;
  int lastCells = 0;
  while (ReadLine(line)) {
    ++rows;
    char* cursor = line.data();
    int cells = 0;
    while (GetCell(&cursor)) ++cells;
    if (cells > columns) columns = cells;
    lastCells = cells;
  }
  // A final line break makes no row; empty lines elsewhere do.
  if (rows > 0 && lastCells == 0) --rows;
  m_nRows = rows;
  m_nColumns = columns;
  m_bSizeKnown = 1;
  m_input->clear();
  return 0;
}

int TextFile::Read(ReadSpreadSheetData* sink) { return Read(sink, GetNumCols(), GetNumRows(), 1, 1); }

int TextFile::Read(ReadSpreadSheetData* sink, int lastColumn, int lastRow, int firstColumn, int firstRow) {
  if (m_nStatus != 0) return m_nStatus;
  if (m_nMode != 1 || !m_input || !sink) {
    m_nStatus = StatusWrongMode;
    return m_nStatus;
  }
  Rewind();
  std::string line;
  int current = 0;
  int previous = 0;
  for (;;) {
    const int r = sink->GetNextRow(previous);
    if (r < 0) break;
    // A sink that asks for a row it had already never moves the read back.
    while (current < r) {
      if (!ReadLine(line)) {
        m_input->clear();
        return 0;
      }
      ++current;
    }
    if (r > lastRow) break;
    if (r >= firstRow && r == current) {
      char* cursor = line.data();
      int column = 0;
      while (char* cell = GetCell(&cursor)) {
        ++column;
        if (column > lastColumn) break;
        if (column >= firstColumn) sink->Set(column, r, static_cast<const char*>(cell));
      }
    }
    if (r <= previous) break;  // a sink that does not advance would loop for ever
    previous = r;
  }
  m_input->clear();
  return 0;
}

int TextFile::Write(WriteSpreadSheetData* source) {
  if (m_nMode != 2 || !m_output) {
    if (m_nStatus == 0) m_nStatus = StatusWrongMode;
    return m_nStatus;
  }
  if (m_nStatus != 0) return m_nStatus;
  const char delimiter = m_bHasDelimiter ? m_delimiter[0] : '\0';
  const int rows = source->GetNumberOfRows();
  const int columns = source->GetNumberOfColumns();
  // Checked before a byte is written, so a refused table leaves no half file
  // that reads back as something else.
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= columns; ++column)
      if (TextCellBreaksTable(source->GetStringData(column, row), delimiter)) {
        m_nStatus = StatusCellNotWritable;
        return m_nStatus;
      }
  std::ofstream& out = *m_output;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      if (column > 1 && delimiter) out.put(delimiter);
      const char* text = source->GetStringData(column, row);
      if (text) out << text;
    }
    out << "\r\n";
  }
  out.flush();
  if (!out) {
    m_nStatus = StatusOpenFailed;
    return m_nStatus;
  }
  return 0;
}

TextFileFactory::TextFileFactory()
    // Tab-separated text (".tsv") is read as text too; the reader's own
    // delimiter is the tab.
    : SprFileFactory("Text File", "Text Files (*.txt; *.dat)", "Text File (*.txt)", 3, ".txt\0.dat\0.tsv\0", true, true,
                     false, true, true) {}

SprFileFactory::MyKindOfFile TextFileFactory::IsMyKindOfFile(const char* path) {
  return TextFile::IsTextFile(path) ? Likely : NotThisFormat;
}

SpreadsheetFile* TextFileFactory::NewSpreadsheetFile() { return new TextFile; }
