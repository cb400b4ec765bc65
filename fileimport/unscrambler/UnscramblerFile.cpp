/*
 * Reads text files holding one or more matrices, where a % line gives rows, columns and a title,
 * free-running numbers follow, and # lines carry row or column names. Open scans the file once,
 * checking each header and noting the positions of values and names; Read seeks back to them for
 * the current set, which SetCurrentDataSet or SetOptions may change. Row names add two columns in
 * front and column names one row on top, and the size and read methods share these offsets. A
 * nonzero m_nStatus makes Open, Read and the size methods return at once.
 */
#include "fileimport/unscrambler/UnscramblerFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>

#include "fileimport/ImportUserInterface.h"
#include "fileimport/SpreadsheetData.h"
#include "fileimport/spectral/ApproxCompare.h"

namespace {

// Does not depend on the locale, and \r counts as a blank, so lines ending in CR LF need no
// special care after getline splits at \n.
bool UnscramblerSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string UnscramblerTrim(const std::string& text) {
  std::size_t first = 0, last = text.size();
  while (first < last && UnscramblerSpace(text[first])) ++first;
  while (last > first && UnscramblerSpace(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// The first character of a line that is not a blank; 0 for a blank line.
char UnscramblerFirstMark(const std::string& line, std::size_t* at = nullptr) {
  std::size_t i = 0;
  while (i < line.size() && UnscramblerSpace(line[i])) ++i;
  if (at) *at = i;
  return i < line.size() ? line[i] : 0;
}

}  // namespace

UnscramblerFile::UnscramblerFile() = default;

UnscramblerFile::~UnscramblerFile() = default;

// Goes by content, not extension: the first character that is not a blank must be %. Empty or
// blank files and paths that are no regular file give false; the error_code form keeps the file
// check from throwing.
bool UnscramblerFile::IsUnscramblerFile(const char* path) {
  std::error_code error;
  if (!path || !std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  char c;
  while (in.get(c))
    if (!UnscramblerSpace(c)) return c == '%';
  return false;
}

void UnscramblerFile::Close() {
  m_input.reset();
  SpreadsheetFile::Close();
}

void UnscramblerFile::GetErrorMessage(char* buffer, unsigned size) {
  const char* text = nullptr;
  switch (m_nStatus) {
    case StatusOpenFailed: text = "Unable to open file."; break;
    case StatusEmptyFile: text = "The selected file is empty."; break;
    case StatusNotUnscrambler: text = "The file does not appear to be a valid Unscrambler file."; break;
    case StatusBadHeader:
      text = "An error occurred while reading matrix header in file. The file does not appear to be a valid "
             "Unscrambler file.";
      break;
    case StatusBadData:
      text = "An error occurred while reading data from file. Either an illegal character was found or data was "
             "missing.";
      break;
    default: SpreadsheetFile::GetErrorMessage(buffer, size); return;
  }
  CopyText(buffer, size, text);
}

// Takes one token off the front of line. 0 means a number or a missing value was read and the
// blanks after it removed too; -1 means the line is used up and the caller should fetch another;
// StatusNotANumber means the token is malformed. From "-12.5 7" it gives -12.5 and leaves "7".
int UnscramblerFile::ReadNextValue(std::string& line, double& value, bool& missing) {
  std::size_t i = 0;
  while (i < line.size() && UnscramblerSpace(line[i])) ++i;
  line.erase(0, i);
  if (line.empty()) return -1;
  missing = false;
  value = 0;
  const auto takeToken = [&](std::size_t end) {
    while (end < line.size() && UnscramblerSpace(line[end])) ++end;
    line.erase(0, end);
  };
  const auto refuse = [&] {
    line.erase(0, 1);
    return static_cast<int>(StatusNotANumber);
  };
  // Only a lone m marks a missing value; mm goes on to the number parser and fails there for want
  // of digits.
  if (line[0] == 'm' && (line.size() == 1 || UnscramblerSpace(line[1]))) {
    missing = true;
    takeToken(1);
    return 0;
  }
  std::size_t p = 0;
  bool negative = false;
  if (line[p] == '+' || line[p] == '-') negative = line[p++] == '-';
  double number = 0;
  // Digits before and after the point are counted together, so .25 and 5. are numbers and a point
  // alone is not.
  int digits = 0;
  for (; p < line.size() && line[p] >= '0' && line[p] <= '9'; ++p, ++digits) number = number * 10 + (line[p] - '0');
  if (p < line.size() && line[p] == '.') {
    double factor = 0.1;
    for (++p; p < line.size() && line[p] >= '0' && line[p] <= '9'; ++p, ++digits) {
      number += (line[p] - '0') * factor;
      factor *= 0.1;
    }
  }
  if (digits == 0) return refuse();
  if (p < line.size() && (line[p] == 'E' || line[p] == 'e')) {
    ++p;
    bool negativeExponent = false;
    if (p < line.size() && (line[p] == '+' || line[p] == '-')) negativeExponent = line[p++] == '-';
    int exponent = 0;
    int exponentDigits = 0;
    // All digits are consumed, but the exponent stops growing once it reaches 100000; it stays at
    // or below 999999 and cannot overflow an int.
    for (; p < line.size() && line[p] >= '0' && line[p] <= '9'; ++p, ++exponentDigits)
      if (exponent < 100000) exponent = exponent * 10 + (line[p] - '0');
    // An exponent mark without digits makes no number.
    if (exponentDigits == 0) return refuse();
    number *= std::pow(10.0, negativeExponent ? -exponent : exponent);
  }
  if (p < line.size() && !UnscramblerSpace(line[p])) return refuse();
  value = negative ? -number : number;
  // A value too large for a double, such as 1e999, becomes infinite and is treated as missing, not
  // as an error.
  missing = !std::isfinite(value) || ApproxCompare(value, MissingValue, kApproxCompareEpsilon) == 0;
  takeToken(p);
  return 0;
}

int UnscramblerFile::Open(bool read, const char* path, OvImportOpenOptions*) {
  if (m_nStatus != 0) return m_nStatus;
  if (!read) return m_nStatus = StatusWrongMode;
  std::error_code error;
  const std::string file = path ? path : "";
  if (!std::filesystem::is_regular_file(file, error)) return m_nStatus = StatusOpenFailed;
  // Binary mode keeps tellg in step with the byte size from file_size, which the header check
  // below relies on.
  m_input = std::make_unique<std::ifstream>(file, std::ios::binary);
  const auto size = std::filesystem::file_size(file, error);
  if (!*m_input || error) {
    m_input.reset();
    return m_nStatus = StatusOpenFailed;
  }
  m_fileSize = static_cast<std::int64_t>(size);
  if (m_fileSize == 0) return m_nStatus = StatusEmptyFile;
  char c = 0;
  bool found = false;
  while (m_input->get(c))
    if (!UnscramblerSpace(c)) {
      found = c == '%';
      break;
    }
  if (!found) return m_nStatus = StatusNotUnscrambler;
  m_input->unget();

  std::string line;
  for (;;) {
    // Taken before the line is read, because name lines are remembered by where they start.
    const std::int64_t start = m_input->tellg();
    if (!std::getline(*m_input, line)) break;
    std::size_t at = 0;
    const char mark = UnscramblerFirstMark(line, &at);
    if (mark == '%') {
      UnscramblerDataSet set;
      std::string rest = line.substr(at + 1);
      int counts[2] = {};
      for (int& count : counts) {
        double value = 0;
        bool missing = false;
        // Counts must be whole and at least 1; 3.5, m and anything above INT_MAX are refused
        // before the cast to int.
        if (ReadNextValue(rest, value, missing) != 0 || missing || value < 1 || value != std::floor(value) ||
            value > INT_MAX)
          return m_nStatus = StatusBadHeader;
        count = static_cast<int>(value);
      }
      set.rows = counts[0];
      set.columns = counts[1];
      set.name = UnscramblerTrim(rest).substr(0, 59);
      if (set.name.empty()) set.name = "Matrix " + std::to_string(m_dataSets.size() + 1);
      // If the header ends the file without a line end, the stream is at eof and tellg would give
      // -1, so the file size is used. The check below works from this position: 3 by 4 needs 23
      // characters, and (23 + 1) / 2 = 12 just fits.
      set.dataPosition = m_input->eof() ? m_fileSize : static_cast<std::int64_t>(m_input->tellg());
      // Every value takes a character and a separator (the last one may
      // end the file): a size the rest of the file cannot hold is refused
      // before anything is sized by it.
      if (static_cast<std::int64_t>(set.rows) * set.columns > (m_fileSize - set.dataPosition + 1) / 2)
        return m_nStatus = StatusBadHeader;
      m_dataSets.push_back(set);
    } else if (mark == '#') {
      const char letter = at + 1 < line.size() ? line[at + 1] : 0;
      // A # line belongs to the % header before it; without one there is no set to attach it to.
      if (m_dataSets.empty()) return m_nStatus = StatusNotUnscrambler;
      if (letter == 'L' || letter == 'l')
        m_dataSets.back().rowNamesPosition = start;
      else if (letter == 'C' || letter == 'c')
        m_dataSets.back().columnNamesPosition = start;
      else
        return m_nStatus = StatusNotUnscrambler;
    }
  }
  if (m_dataSets.empty()) return m_nStatus = StatusNotUnscrambler;
  m_current = 0;
  m_input->clear();
  return m_nStatus = 0;
}

int UnscramblerFile::GetNumRows() {
  if (m_nStatus != 0) return -1;
  if (m_current < 0) {
    m_nStatus = StatusNotUnscrambler;
    return -1;
  }
  const UnscramblerDataSet& set = m_dataSets[static_cast<std::size_t>(m_current)];
  return set.rows + (set.columnNamesPosition >= 0 ? 1 : 0);
}

int UnscramblerFile::GetNumCols() {
  if (m_nStatus != 0) return -1;
  if (m_current < 0) {
    m_nStatus = StatusNotUnscrambler;
    return -1;
  }
  const UnscramblerDataSet& set = m_dataSets[static_cast<std::size_t>(m_current)];
  return set.columns + (set.rowNamesPosition >= 0 ? 2 : 0);
}

int UnscramblerFile::GetDataSetList(std::vector<CString>& names) {
  if (m_dataSets.empty()) return m_nStatus = StatusNotUnscrambler;
  for (const UnscramblerDataSet& set : m_dataSets) names.emplace_back(set.name);
  return m_nStatus = 0;
}

int UnscramblerFile::SetCurrentDataSet(int index) {
  if (m_nStatus != 0) return m_nStatus;
  if (m_dataSets.empty()) return m_nStatus = StatusNotUnscrambler;
  if (index < 0 || index >= static_cast<int>(m_dataSets.size())) return m_nStatus = StatusBadIndex;
  m_current = index;
  return m_nStatus = 0;
}

bool UnscramblerFile::SetOptions() {
  if (m_dataSets.size() <= 1) return m_nStatus == 0;
  std::vector<std::string> items;
  for (const UnscramblerDataSet& set : m_dataSets) items.push_back(set.name);
  const int chosen = ImportUserInterface::Get().ChooseItem(
      "Select Dataset", "Please select the dataset you want to import.", "Info", items);
  if (chosen >= 0 && chosen < static_cast<int>(items.size())) {
    SetCurrentDataSet(chosen);
  } else {
    // A cancel drops the stream and sets the status, so a later Read stops before it touches the
    // sink.
    m_input.reset();
    m_nStatus = StatusAbortedByUser;
  }
  return m_nStatus == 0;
}

bool UnscramblerFile::ReadLineAt(std::int64_t position, std::string& line) {
  // A previous read may have hit the end of the file, and seekg does nothing while the fail flag
  // is set.
  m_input->clear();
  m_input->seekg(position);
  return static_cast<bool>(std::getline(*m_input, line));
}

std::string UnscramblerFile::ReadNextWord() {
  std::string word;
  // Extraction skips line ends like other blanks, so names may run over several lines; past the
  // end of the file the word is empty.
  if (!(*m_input >> word)) word.clear();
  return word;
}

int UnscramblerFile::ReadData(ReadSpreadSheetData* sink, int lastRow, int lastColumn, int firstRow, int firstColumn) {
  const UnscramblerDataSet& set = m_dataSets[static_cast<std::size_t>(m_current)];
  const int rowOffset = set.columnNamesPosition >= 0 ? 1 : 0;
  const int columnOffset = set.rowNamesPosition >= 0 ? 2 : 0;
  std::string line;
  bool more = ReadLineAt(set.dataPosition, line);
  // GetNextRow is asked for the first wanted row after the one given. Starting behind the names
  // row matters: if a sink wanting rows 1 and 3 answered 1 here, no data row would match and
  // wanted would stay 1. With column names, max(1, 2) - 1 = 1 is passed and 3 comes back.
  int wanted = sink->GetNextRow(std::max(firstRow, 1 + rowOffset) - 1);
  for (int r = 1; r <= set.rows; ++r) {
    const int sheetRow = r + rowOffset;
    const bool take = sheetRow == wanted;
    if (take) wanted = sink->GetNextRow(sheetRow);
    for (int c = 1; c <= set.columns; ++c) {
      double value = 0;
      bool missing = false;
      int result;
      // Values run on across line ends, so a used-up line means fetching the next. When getline
      // fails, line is emptied and the next pass returns -1 to the caller.
      while ((result = ReadNextValue(line, value, missing)) == -1) {
        if (!more) return -1;
        more = static_cast<bool>(std::getline(*m_input, line));
        if (!more) line.clear();
      }
      // A set with too few values runs into the next % or # line, which is no number and ends the
      // read here.
      if (result != 0) return result;
      const int sheetColumn = c + columnOffset;
      // Checked only after parsing: values of rows the sink skips must still be taken off the
      // stream, or later cells would shift.
      if (!take || sheetRow < firstRow || sheetRow > lastRow || sheetColumn < firstColumn || sheetColumn > lastColumn)
        continue;
      if (missing)
        sink->Set(sheetColumn, sheetRow, "");
      else
        sink->Set(sheetColumn, sheetRow, value);
    }
  }
  return 0;
}

int UnscramblerFile::ReadObservationNames(ReadSpreadSheetData* sink, int lastRow, int firstRow) {
  const UnscramblerDataSet& set = m_dataSets[static_cast<std::size_t>(m_current)];
  if (set.rowNamesPosition < 0) return 0;
  const int rowOffset = set.columnNamesPosition >= 0 ? 1 : 0;
  m_input->clear();
  m_input->seekg(set.rowNamesPosition);
  ReadNextWord();
  int wanted = sink->GetNextRow(std::max(firstRow, 1 + rowOffset) - 1);
  for (int r = 1; r <= set.rows; ++r) {
    // Read before the row is tested, so that each name stays with its own row when rows are
    // skipped.
    const std::string word = ReadNextWord();
    const int sheetRow = r + rowOffset;
    if (sheetRow != wanted) continue;
    wanted = sink->GetNextRow(sheetRow);
    if (sheetRow < firstRow || sheetRow > lastRow) continue;
    sink->Set(1, sheetRow, r);
    sink->Set(2, sheetRow, word.c_str());
  }
  return 0;
}

int UnscramblerFile::ReadVariableNames(ReadSpreadSheetData* sink, int lastColumn, int firstColumn) {
  const UnscramblerDataSet& set = m_dataSets[static_cast<std::size_t>(m_current)];
  if (set.columnNamesPosition < 0) return 0;
  const int columnOffset = set.rowNamesPosition >= 0 ? 2 : 0;
  m_input->clear();
  m_input->seekg(set.columnNamesPosition);
  ReadNextWord();
  for (int c = 1; c <= set.columns; ++c) {
    const std::string word = ReadNextWord();
    const int sheetColumn = c + columnOffset;
    if (sheetColumn >= firstColumn && sheetColumn <= lastColumn) sink->Set(sheetColumn, 1, word.c_str());
  }
  return 0;
}

int UnscramblerFile::Read(ReadSpreadSheetData* sink) {
  if (m_nStatus != 0) return m_nStatus;
  if (!sink || !m_input) return m_nStatus = StatusWrongMode;
  if (m_current < 0) return m_nStatus = StatusNoCurrentDataSet;
  const int rows = GetNumRows();
  const int columns = GetNumCols();
  // Values come first, and if they fail no names are written; cells already passed to the sink are
  // not taken back.
  if (ReadData(sink, rows, columns, 1, 1) != 0) return m_nStatus = StatusBadData;
  ReadObservationNames(sink, rows, 1);
  ReadVariableNames(sink, columns, 1);
  return m_nStatus;
}

UnscramblerFileFactory::UnscramblerFileFactory()
    : SprFileFactory("Unscrambler File", "Unscrambler Files (*.uns; *.inp)", nullptr, 2, ".uns\0.inp\0", false, true,
                     false, true, false) {}

SprFileFactory::MyKindOfFile UnscramblerFileFactory::IsMyKindOfFile(const char* path) {
  return UnscramblerFile::IsUnscramblerFile(path) ? Likely : NotThisFormat;
}

// Nothing here keeps the pointer, so the caller has to delete it.
SpreadsheetFile* UnscramblerFileFactory::NewSpreadsheetFile() { return new UnscramblerFile; }
