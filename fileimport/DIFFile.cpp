#include "fileimport/DIFFile.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <istream>
#include <mutex>
#include <ostream>

#include "fileimport/SpreadsheetData.h"
#include "fileimport/ShownNumber.h"
#include "utilities/files/OvFile.h"

namespace {

std::string TrimDifTopic(const std::string& line) {
  std::size_t start = 0;
  while (start < line.size() && std::isspace(static_cast<unsigned char>(line[start]))) ++start;
  std::size_t stop = start;
  while (stop < line.size() && !std::isspace(static_cast<unsigned char>(line[stop]))) ++stop;
  std::string topic = line.substr(start, stop - start);
  for (char& c : topic) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return topic;
}

bool IsDifQuoted(const std::string& line) { return line.size() >= 2 && line.front() == '"' && line.back() == '"'; }

std::mutex& OemCodePageMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& OemCodePageSetting() {
  static std::string codePage = "CP437";
  return codePage;
}

// Converts text between code pages; a byte that does not convert becomes '?'.
std::string ConvertDifText(const std::string& text, const char* to, const char* from) {
  bool ascii = true;
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
  if (ascii) return text;
  const bool fromUtf8 = std::strcmp(from, "UTF-8") == 0;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  std::string result;
  std::string input = text;
  char* in = input.data();
  std::size_t inLeft = input.size();
  char buffer[256];
  while (inLeft > 0) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t done = iconv(cd, &in, &inLeft, &out, &outLeft);
    result.append(buffer, static_cast<std::size_t>(out - buffer));
    if (done == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) continue;
      // An unconvertible or broken character gives way to one '?'.
      result.push_back('?');
      ++in;
      --inLeft;
      if (fromUtf8)
        while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) ++in, --inLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return result;
}

std::string DifOemToUtf8(const std::string& text) {
  return ConvertDifText(text, "UTF-8", DIFFileOEM::GetOemCodePage().c_str());
}

std::string DifUtf8ToOem(const std::string& text) {
  return ConvertDifText(text, DIFFileOEM::GetOemCodePage().c_str(), "UTF-8");
}

// A number as the file keeps it: the number the cell's text shows (so the
// user's digits stay), else "%.9g", which always reads back as the same
// float; never in the locale's form, since a DIF number has a point.
std::string FormatDifNumber(float value, const char* cellText) {
  std::string shown;
  double number = 0.0;
  if (ShownNumber(cellText, value, shown, number)) return shown;
  char buffer[48];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
  return std::string(buffer, result.ptr);
}

std::string DifCellText(const char* text) {
  std::string result;
  for (const char* c = text ? text : ""; *c; ++c) {
    if (*c == '\r') continue;
    result.push_back(*c == '\n' ? ' ' : *c);
  }
  return result;
}

}  // namespace

DIFFile::DIFFile() = default;
DIFFile::~DIFFile() = default;

void DIFFile::Close() {
  if (m_output) m_output->flush();
  m_input.reset();
  m_output.reset();
  m_nMode = 0;
  SpreadsheetFile::Close();
}

void DIFFile::GetErrorMessage(char* buffer, unsigned size) {
  switch (m_nStatus) {
    case StatusOpenFailed: CopyText(buffer, size, "Failed to open stream for reading."); return;
    case StatusHeaderError: CopyText(buffer, size, "An error was found in the DIF header."); return;
    case StatusRecordError: CopyText(buffer, size, "An error was found in a DIF record."); return;
    case StatusUnicode: CopyText(buffer, size, "UNICODE DIF files cannot be read."); return;
    default: SpreadsheetFile::GetErrorMessage(buffer, size);
  }
}

int DIFFile::Open(bool read, const char* path, OvImportOpenOptions*) {
  if (m_nStatus != 0) return m_nStatus;
  const std::string fullPath = path ? path : "";
  if (!read) {
    m_nMode = 2;
    const std::size_t slash = fullPath.find_last_of("/\\");
    m_fileName = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
    auto file = std::make_unique<std::ofstream>(fullPath, std::ios::binary | std::ios::trunc);
    if (!*file) {
      m_nStatus = StatusOpenFailed;
      return m_nStatus;
    }
    m_output = std::move(file);
    return 0;
  }
  m_nMode = 1;
  const OvFile::ETextFileEncoding encoding = OvFile::GetEncoding(fullPath.c_str(), false);
  if (encoding != OvFile::EncodingUnknown && encoding != OvFile::EncodingAnsi) {
    m_nStatus = StatusUnicode;
    return m_nStatus;
  }
  auto file = std::make_unique<std::ifstream>(fullPath, std::ios::binary);
  if (!*file) {
    m_nStatus = StatusOpenFailed;
    return m_nStatus;
  }
  m_input = std::move(file);
  if (ReadHeader() != 0) return m_nStatus;
  m_nRows = m_nColumns = 0;
  m_bSizeKnown = 0;
  return 0;
}

int DIFFile::Open(std::istream* stream, const char* name) {
  std::unique_ptr<std::istream> owned(stream);
  if (m_nStatus != 0) return m_nStatus;
  m_nMode = 1;
  m_input = std::move(owned);
  m_tableName = name ? name : "";
  if (!m_input || ReadHeader() != 0) {
    if (m_nStatus == 0) m_nStatus = StatusOpenFailed;
    return m_nStatus;
  }
  m_nRows = m_nColumns = 0;
  m_bSizeKnown = 0;
  return 0;
}

int DIFFile::Open(std::ostream* stream, const char* name) {
  std::unique_ptr<std::ostream> owned(stream);
  if (m_nStatus != 0) return m_nStatus;
  m_nMode = 2;
  m_output = std::move(owned);
  m_fileName = name ? name : "";
  if (!m_output) m_nStatus = StatusOpenFailed;
  return m_nStatus;
}

bool DIFFile::GetLine(std::istream& stream, std::string& line) {
  if (!std::getline(stream, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

int DIFFile::ReadDIFHeaderEntry(std::string& number, std::string& value, std::string& text) {
  std::string topicLine, numbers, textLine;
  const bool ok = GetLine(*m_input, topicLine) && GetLine(*m_input, numbers) && GetLine(*m_input, textLine);
  const std::size_t comma = numbers.find(',');
  if (!ok || comma == std::string::npos) {
    m_nStatus = StatusHeaderError;
    return TopicError;
  }
  number = numbers.substr(0, comma);
  value = numbers.substr(comma + 1);
  text = IsDifQuoted(textLine) ? textLine.substr(1, textLine.size() - 2) : textLine;
  const std::string topic = TrimDifTopic(topicLine);
  if (topic == "TABLE") return TopicTable;
  if (topic == "VECTORS") return TopicVectors;
  if (topic == "TUPLES") return TopicTuples;
  if (topic == "DATA") return TopicData;
  return TopicOther;
}

int DIFFile::ReadHeader() {
  m_input->clear();
  m_input->seekg(0);
  std::string number, value, text;
  for (;;) {
    const int topic = ReadDIFHeaderEntry(number, value, text);
    if (topic == TopicError) return m_nStatus;
    if (topic == TopicTable) m_tableName = text;
    if (topic == TopicData) return m_nStatus;
  }
}

int DIFFile::ReadDIFRecord(std::string& value, std::string& text) {
  std::string first, second;
  if (!GetLine(*m_input, first)) {
    m_nStatus = StatusRecordError;
    return ValueError;
  }
  const std::size_t comma = first.find(',');
  if (comma == std::string::npos) {
    m_nStatus = StatusRecordError;
    return ValueError;
  }
  // The type is the integer before the comma; anything else there is no type.
  int type = 0;
  {
    std::size_t start = 0;
    while (start < comma && std::isspace(static_cast<unsigned char>(first[start]))) ++start;
    const auto parsed = std::from_chars(first.data() + start, first.data() + comma, type);
    if (parsed.ec != std::errc()) type = 0;
  }
  value = first.substr(comma + 1);
  if (!GetLine(*m_input, second)) {
    m_nStatus = StatusRecordError;
    return ValueError;
  }
  switch (type) {
    case -1:
      if (value == "0" && second == "BOT") return ValueBeginOfTuple;
      if (value == "0" && second == "EOD") return ValueEndOfData;
      m_nStatus = StatusRecordError;
      return ValueError;
    case 0:
      if (second != "V") value.clear();
      if (second == "true") value.assign(1, '1');
      if (second == "false") value.assign(1, '0');
      if (second == "ERROR" || second == "NA") return ValueMissing;
      return ValueNumber;
    case 1:
      if (!IsDifQuoted(second)) {
        m_nStatus = StatusRecordError;
        return ValueError;
      }
      text = second.substr(1, second.size() - 2);
      return ValueString;
    default:
      // Codes 5 to 9 are the reader's own answers: another type must not pass
      // for one of them.
      return type >= ValueBeginOfTuple && type <= ValueMissing ? 100 + type : type;
  }
}

int DIFFile::EstablishSize() {
  if (m_nStatus != 0) return m_nStatus;
  if (m_nMode != 1 || !m_input) return StatusWrongMode;
  if (ReadHeader() != 0) return m_nStatus;
  int rows = 0, columns = 0, current = 0;
  std::string value, text;
  for (;;) {
    const int code = ReadDIFRecord(value, text);
    if (code == ValueError) break;
    if (code == ValueBeginOfTuple) {
      ++rows;
      current = 0;
    } else if (code == ValueString || code == ValueNumber || code == ValueMissing) {
      columns = std::max(columns, ++current);
    } else if (code == ValueEndOfData) {
      if (*m_input) {
        m_nRows = rows;
        m_nColumns = columns;
        m_bSizeKnown = 1;
        return 0;
      }
      break;
    }
  }
  m_nRows = m_nColumns = 0;
  m_nStatus = StatusRecordError;
  return m_nStatus;
}

int DIFFile::Read(ReadSpreadSheetData* sink) { return ReadData(sink, nullptr); }

int DIFFile::ReadData(ReadSpreadSheetData* sink, std::string (*convertText)(const std::string&)) {
  if (m_nStatus != 0) return m_nStatus;
  if (m_nMode != 1 || !m_input || !sink) {
    m_nStatus = StatusWrongMode;
    return m_nStatus;
  }
  if (ReadHeader() != 0) return m_nStatus;
  int wanted = sink->GetNextRow(0);
  int row = 0, column = 0;
  std::string value, text;
  for (;;) {
    const int code = ReadDIFRecord(value, text);
    if (code == ValueError) break;
    if (code == ValueEndOfData) {
      sink->SetDataSize(column, row);
      return 0;
    }
    if (code == ValueBeginOfTuple) {
      if (row > 0) wanted = sink->GetNextRow(row);
      ++row;
      column = 0;
      continue;
    }
    if (code != ValueString && code != ValueNumber && code != ValueMissing) continue;
    ++column;
    if (row != wanted || row < 1) continue;
    if (code == ValueString)
      sink->Set(column, row, (convertText ? convertText(text) : text).c_str());
    else if (code == ValueNumber)
      sink->Set(column, row, value.c_str());
    else
      sink->Set(column, row, "");
  }
  sink->SetDataSize(column, row);
  if (m_nStatus == 0) m_nStatus = StatusRecordError;
  return m_nStatus;
}

int DIFFile::Write(WriteSpreadSheetData* source) { return WriteData(source, nullptr); }

int DIFFile::WriteData(WriteSpreadSheetData* source, std::string (*convertRecord)(const std::string&)) {
  if (m_nStatus != 0) return m_nStatus;
  if (m_nMode != 2 || !m_output || !source) {
    m_nStatus = StatusWrongMode;
    return m_nStatus;
  }
  std::ostream& out = *m_output;
  const int rows = source->GetNumberOfRows();
  const int columns = source->GetNumberOfColumns();
  out << "TABLE\r\n0,1\r\n\"" << m_fileName << "\"\r\nVECTORS\r\n0," << columns << "\r\n\"\"\r\nTUPLES\r\n0,"
      << rows << "\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n";
  for (int row = 1; row <= rows; ++row) {
    out << "-1,0\r\nBOT\r\n";
    for (int column = 1; column <= columns; ++column) {
      std::string record;
      if (source->IsFloat(column, row)) {
        record = "0," + FormatDifNumber(source->GetFloatData(column, row), source->GetStringData(column, row)) + "\r\nV\r\n";
      } else if (source->IsString(column, row)) {
        record = "1,0\r\n\"" + DifCellText(source->GetStringData(column, row)) + "\"\r\n";
      } else {
        record = "1,0\r\n\"\"\r\n";
      }
      out << (convertRecord ? convertRecord(record) : record);
    }
  }
  out << "-1,0\r\nEOD\r\n";
  out.flush();
  if (!out) {
    m_nStatus = StatusOpenFailed;
    return m_nStatus;
  }
  return 0;
}

int DIFFileOEM::Read(ReadSpreadSheetData* sink) { return ReadData(sink, &DifOemToUtf8); }

int DIFFileOEM::Write(WriteSpreadSheetData* source) { return WriteData(source, &DifUtf8ToOem); }

void DIFFileOEM::SetOemCodePage(const char* codePage) {
  std::lock_guard<std::mutex> lock(OemCodePageMutex());
  OemCodePageSetting() = codePage && *codePage ? codePage : "CP437";
}

std::string DIFFileOEM::GetOemCodePage() {
  std::lock_guard<std::mutex> lock(OemCodePageMutex());
  return OemCodePageSetting();
}

DiffFileOEMFactory::DiffFileOEMFactory()
    : SprFileFactory("DIF File(OEM)", "DIF Files(OEM) (*.dif)", "DIF Files(OEM) (*.dif)", 1, ".dif\0", true, true,
                     false, true, true) {}

SprFileFactory::MyKindOfFile DiffFileOEMFactory::IsMyKindOfFile(const char* path) {
  if (OvFile::GetEncoding(path, true) != OvFile::EncodingUnknown) return Likely;
  std::string extension = path ? path : "";
  const std::size_t dot = extension.find_last_of('.');
  const std::size_t slash = extension.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) return NotThisFormat;
  extension = extension.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == "dif" ? Likely : NotThisFormat;
}

SpreadsheetFile* DiffFileOEMFactory::NewSpreadsheetFile() { return new DIFFileOEM; }
