/*
 * Recognises a delimited text table by the leading column names of its first line and delivers it
 * turned on its side, so that each file line becomes a column of the sheet and each chosen file
 * column a row. Reading first counts lines and columns with separate streams, then lets TextFile
 * fill a holding table, and finally copies from there to the sink. Two of the twelve fixed rows
 * are computed as averages, and the intensity columns follow after them.
 */
#include "fileimport/sieve/ThermoSIEVEFile.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>

namespace {

// The first line must begin with these names in this order; further columns may follow.
const char* const kSieveLeadingNames[] = {"FrameID", "MZStart", "MZStop", "TimeStart", "TimeStop", "pValue", "Ratio"};

bool SieveFirstLine(const char* path, std::string& line) {
  std::ifstream in(path ? path : "", std::ios::binary);
  if (!in || !std::getline(in, line)) return false;
  // The file is opened in binary mode, so a Windows line end leaves a carriage return that would
  // otherwise stick to the last column name.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The tab when tabs outnumber both others, else the semicolon when
// semicolons outnumber commas, else the comma.
char SieveDelimiter(const std::string& line) {
  const auto tabs = std::count(line.begin(), line.end(), '\t');
  const auto semicolons = std::count(line.begin(), line.end(), ';');
  const auto commas = std::count(line.begin(), line.end(), ',');
  // Tabs must beat both others outright: with 3 tabs and 3 commas the comma is taken. A line
  // without any of them also gives the comma.
  if (tabs > semicolons && tabs > commas) return '\t';
  return semicolons > commas ? ';' : ',';
}

// As atof in the C locale: blanks, then the longest number that starts
// the text; 0 without one.
double SieveNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // from_chars accepts a minus sign but no plus sign, so " +1.5x" is read from the digit 1 and
  // gives 1.5.
  if (i < text.size() && text[i] == '+') ++i;
  double value = 0;
  const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
  // A number outside the range of double also ends up as 0.
  return result.ec == std::errc() ? value : 0.0;
}

// GetText returns a reference, so its empty answer needs an object that outlives the call.
const std::string& SieveEmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

// If either size is not positive, both become 0; every Set is then ignored and every GetText is
// empty.
ThermoMirroredReadSpreadSheetData::ThermoMirroredReadSpreadSheetData(int rows, int columns)
    : m_rows(rows > 0 && columns > 0 ? rows : 0), m_columns(rows > 0 && columns > 0 ? columns : 0) {
  m_cells.resize(static_cast<std::size_t>(m_rows));
}

// Positions count from 1, and those outside the table are ignored. A line grows only as far as it
// is written: Set(3, 1, "x") on a blank line makes three cells, the first two empty.
void ThermoMirroredReadSpreadSheetData::Set(int col, int row, const char* text) {
  if (col < 1 || row < 1 || col > m_columns || row > m_rows) return;
  std::vector<std::string>& line = m_cells[static_cast<std::size_t>(row - 1)];
  if (line.size() < static_cast<std::size_t>(col)) line.resize(static_cast<std::size_t>(col));
  line[static_cast<std::size_t>(col - 1)] = text ? text : "";
}

// Cells that were never written, as in a short line, read as empty. The reference may become
// invalid when a later Set lengthens the same line.
const std::string& ThermoMirroredReadSpreadSheetData::GetText(int col, int row) const {
  if (col < 1 || row < 1 || col > m_columns || row > m_rows) return SieveEmptyText();
  const std::vector<std::string>& line = m_cells[static_cast<std::size_t>(row - 1)];
  return static_cast<std::size_t>(col) <= line.size() ? line[static_cast<std::size_t>(col - 1)] : SieveEmptyText();
}

bool ThermoSIEVEFile::IsThermoSIEVEFile(const char* path) {
  std::string line;
  if (!SieveFirstLine(path, line) || line.empty()) return false;
  const char delimiter = SieveDelimiter(line);
  std::size_t start = 0;
  for (const char* name : kSieveLeadingNames) {
    // With the line "FrameID,MZStart" the second field ends at 15 and start becomes 16, past the
    // size of 15, so the third name fails here. Without this test compare would throw.
    if (start > line.size()) return false;
    const std::size_t end = std::min(line.find(delimiter, start), line.size());
    // The name needs to match only the beginning of the field, so a longer heading is accepted
    // too.
    if (line.compare(start, std::strlen(name), name) != 0 || end - start < std::strlen(name)) return false;
    start = end + 1;
  }
  return true;
}

void ThermoSIEVEFile::GetErrorMessage(char* buffer, unsigned size) {
  if (m_nStatus == StatusTooManyLines) {
    CopyText(buffer, size, "The file has more than 1,000,000 lines, more than a Thermo SIEVE table can have.");
    return;
  }
  TextFile::GetErrorMessage(buffer, size);
}

int ThermoSIEVEFile::Open(bool read, const char* path, OvImportOpenOptions* options) {
  // GetRows and GetColumns open the file again by this path, so it is needed for reading only.
  if (read) m_path = path ? path : "";
  return TextFile::Open(read, path, options);
}

// Returns 0 if the file cannot be opened and -1 as soon as the limit is passed. A line end after
// the last line adds no further line.
long ThermoSIEVEFile::GetRows() const {
  std::ifstream in(m_path, std::ios::binary);
  if (!in) return 0;
  long lines = 0;
  std::string line;
  while (std::getline(in, line))
    if (++lines > MaxLines) return -1;
  return lines;
}

int ThermoSIEVEFile::GetColumns() const {
  std::string line;
  if (!SieveFirstLine(m_path.c_str(), line) || line.empty()) return 0;
  const char delimiter = SieveDelimiter(line);
  return static_cast<int>(std::count(line.begin(), line.end(), delimiter)) + 1;
}

int ThermoSIEVEFile::Read(ReadSpreadSheetData* sink) {
  // An earlier error stays in force and is returned unchanged.
  if (m_nStatus != 0) return m_nStatus;
  if (!sink) return m_nStatus = StatusWrongMode;
  const long lines = GetRows();
  if (lines < 0) return m_nStatus = StatusTooManyLines;
  if (lines == 0) return 0;
  const int n = static_cast<int>(lines);
  const int c = GetColumns();
  if (c == 0) return 0;
  // The sheet is filled row by row, which means along the columns of the file, so the whole table
  // has to be in memory first.
  ThermoMirroredReadSpreadSheetData holding(n, c);
  if (TextFile::Read(&holding, c, n, 1, 1) != 0) return m_nStatus;

  // Output rows 1 to 12 by name prefix (the last matching column counts),
  // then one row per intensity column.
  static const char* const fixedRows[12] = {"FrameID", "MZStart",  "MZStop",     "",          "TimeStart", "TimeStop",
                                            "",        "pValue",   "Ratio",      "UpperBound", "LowerBound", "FOM1"};
  // Holds the file column for each output row, with 0 for a column that the file lacks. Output row
  // r is at index r - 1.
  std::vector<int> source(12, 0);
  for (int column = 1; column <= c; ++column) {
    const std::string& name = holding.GetText(column, 1);
    // Rows 4 and 7 have an empty name because they are computed; they are skipped, as an empty
    // prefix would match every column.
    for (int r = 0; r < 12; ++r)
      if (*fixedRows[r] && name.compare(0, std::strlen(fixedRows[r]), fixedRows[r]) == 0) source[r] = column;
    if (name.compare(0, 10, "Intensity_") == 0) source.push_back(column);
  }
  const int outputRows = static_cast<int>(source.size());
  sink->SetDataSize(n, outputRows);

  for (int r = 1; r <= outputRows; ++r) {
    // The sink names the file lines it wants, in rising order, and is asked afresh for each output
    // row.
    int wanted = sink->GetNextRow(0);
    for (int j = 1; j <= n; ++j) {
      if (j != wanted) continue;
      if (r == 4 || r == 7) {
        // Indexes 1 and 2 are MZStart and MZStop, 4 and 5 are TimeStart and TimeStop. A start of
        // 400 and a stop of 402 give 401; if either column is absent, only the heading is written.
        const int a = source[static_cast<std::size_t>(r == 4 ? 1 : 4)];
        const int b = source[static_cast<std::size_t>(r == 4 ? 2 : 5)];
        if (j == 1)
          sink->Set(1, r, r == 4 ? "AverageMZ" : "AverageRT");
        else if (a && b)
          sink->Set(j, r, (SieveNumber(holding.GetText(a, j)) + SieveNumber(holding.GetText(b, j))) * 0.5);
      } else if (const int column = source[static_cast<std::size_t>(r - 1)]) {
        sink->Set(j, r, holding.GetText(column, j).c_str());
      }
      wanted = sink->GetNextRow(j);
    }
  }
  return m_nStatus;
}

ThermoSIEVEFileFactory::ThermoSIEVEFileFactory()
    : SprFileFactory("Thermo SIEVE File", "Thermo SIEVE Files (*.txt)", "Thermo SIEVE File (*.txt)", 1, ".txt\0",
                     false, true, false, true, true) {}

SprFileFactory::MyKindOfFile ThermoSIEVEFileFactory::IsMyKindOfFile(const char* path) {
  // The heading alone decides, so a match is reported as likely.
  return ThermoSIEVEFile::IsThermoSIEVEFile(path) ? Likely : NotThisFormat;
}

// Nothing here keeps or deletes the new object; that falls to the caller.
SpreadsheetFile* ThermoSIEVEFileFactory::NewSpreadsheetFile() { return new ThermoSIEVEFile; }
