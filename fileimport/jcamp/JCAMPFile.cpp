/*
 * Imports JCAMP-DX files in two passes over the same decoding code. Open scans each file, collects
 * its blocks and the stream position, line number and point count of their data pages, and then
 * settles which blocks are selected. The size queries answer from that scan, and Read opens the
 * files again, seeks to the recorded positions and writes one row for each page. Failures go to
 * m_nStatus, which later steps test first, while m_currentBlock and m_lineNumber record the place
 * for the messages. A filled m_grid means that the series are interpolated to common x-values.
 */
#include "fileimport/jcamp/JCAMPFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>

#include "fileimport/SpreadsheetData.h"
#include "fileimport/jcamp/JcampSelectorDialog.h"
#include "fileimport/spectral/ApproxCompare.h"
#include "fileimport/spectral/SpectralImportUserInterface.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCDataVectorUtilities.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"
#include "utilities/strings/OvString.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

std::string JcampFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Formats in two steps: the first vsnprintf only measures, the second writes. The arguments are
// copied beforehand because the first call uses up its list. A formatting error gives an empty
// string.
std::string JcampFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  // The size includes the terminating null, which lands on the string's own terminator.
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

// "t %g" in the C locale: ordinal labels of stored files.
std::string JcampOrdinalLabel(double value) {
  char text[64];
  // Six significant digits as with %g, so 1234567 becomes "t 1.23457e+06"; the 64 characters are
  // far more than that needs.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  return "t " + std::string(text, result.ptr);
}

double JcampNumber(const std::string& text) { return OvString::ovstrtod(text.c_str(), nullptr); }

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool JcampSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The value after the first "=" of a label line, trimmed.
std::string LabelValue(const std::string& line) {
  std::string value = line.substr(line.find('=') + 1);
  JCAMPFile::Deblank(value);
  return value;
}

// A block's smallest and largest page point counts.
int MinPagePointNo(const std::vector<JCAMPFile::JCAMPPage>& pages) {
  // The start value never leaves the function: a block without pages reports 0, the same as
  // MaxPagePointNo, and so counts as having equal page sizes.
  int smallest = INT_MAX;
  for (const auto& page : pages) smallest = std::min(smallest, page.numberOfPoints);
  return pages.empty() ? 0 : smallest;
}

int MaxPagePointNo(const std::vector<JCAMPFile::JCAMPPage>& pages) {
  int largest = 0;
  for (const auto& page : pages) largest = std::max(largest, page.numberOfPoints);
  return largest;
}

}  // namespace

// NaN marks a limit whose label has not been seen, since 0 is a valid x-value. The readers test
// for it with isfinite before they compute a spacing.
JCAMPFile::JCAMPData::JCAMPData()
    : firstX(std::numeric_limits<double>::quiet_NaN()), lastX(std::numeric_limits<double>::quiet_NaN()) {}

JCAMPFile::~JCAMPFile() = default;

// ---- Text helpers ----------------------------------------------------------

void JCAMPFile::Deblank(std::string& text) {
  std::size_t begin = 0;
  while (begin < text.size() && JcampSpace(text[begin])) ++begin;
  std::size_t end = text.size();
  while (end > begin && JcampSpace(text[end - 1])) --end;
  text = text.substr(begin, end - begin);
}

// Brings a label to one spelling by dropping blanks, dashes, slashes and underscores and raising
// the case, so "##Data Type= Infrared" becomes "##DATATYPE= Infrared". What follows the "=" is
// kept as it is. A text without "=" is treated as a whole, which ReadLabel uses to compare values
// such as "XY DATA".
void JCAMPFile::StripLabel(std::string& text) {
  const std::size_t equals = text.find('=');
  const std::size_t stop = equals == std::string::npos ? text.size() : equals;
  std::string label;
  for (std::size_t i = 0; i < stop; ++i) {
    const char c = text[i];
    if (JcampSpace(c) || c == '-' || c == '/' || c == '\\' || c == '_') continue;
    label.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  text = label + text.substr(stop);
}

// Returns false only when the stream had already failed. At the end of the file it returns true
// with whatever was collected, perhaps nothing, so callers have to test eof() on an empty line or
// they would loop forever. A last line without a line break is still delivered.
bool JCAMPFile::ReadLine(std::istream& in, std::string& line) {
  line.clear();
  if (in.fail()) return false;
  std::streambuf* buffer = in.rdbuf();
  int c;
  while ((c = buffer->sbumpc()) != std::char_traits<char>::eof()) {
    if (c == '\r' || c == '\n') {
      // Takes the second character of a CR LF pair, which would otherwise show up as an extra
      // empty line and put the line numbers out.
      const int next = buffer->sgetc();
      if (next == '\r' || next == '\n') buffer->sbumpc();
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  if (c == std::char_traits<char>::eof()) in.setstate(std::ios::eofbit);
  // "$$" starts a comment, which must be gone before the value decoder sees the line.
  const std::size_t comment = line.find("$$");
  if (comment != std::string::npos) line.erase(comment);
  ++m_lineNumber;
  return true;
}

// ---- The value decoder -----------------------------------------------------

int JCAMPFile::ReadNextValue(const std::string& line, std::size_t& pos, double& value, int& count, bool& missing,
                             bool plainOnly, bool peakTable) {
  // Decodes one value at pos and moves pos past it, following blanks and one separator. The count
  // tells the caller what it got: 0 is the end of the line, a positive count repeats an absolute
  // value, and a negative count is a difference to be added that many times. On an error status,
  // pos is left somewhere inside the value and the rest of the line cannot be decoded.
  value = 0;
  count = 1;
  missing = false;
  const std::size_t n = line.size();
  while (pos < n && JcampSpace(line[pos])) ++pos;
  if (pos >= n) {
    count = 0;
    return 0;
  }
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  char c = line[pos];
  // Tables of pairs hold plain numbers, so letters that pack a digit are refused with a status of
  // their own.
  if (plainOnly && !(isDigit(c) || c == '+' || c == ',' || c == '-' || c == '.' || c == 'E' || c == 'e' || c == '?'))
    return StatusInvalidCharacter;
  bool negative = false, difference = false, number = true, fraction = false;
  // A comma where a value should begin stands for an empty field: in a peak table "1,,2" gives 1,
  // a missing value and 2. The first comma was already taken as the separator after 1.
  if (c == '?' || c == ',') {
    missing = true;
    number = false;
    ++pos;
  } else if (c == '+' || c == '-') {
    // A sign needs a digit or a decimal mark right behind it. The test also keeps the reads of the
    // next character inside the line.
    if (pos + 1 >= n || !(isDigit(line[pos + 1]) || line[pos + 1] == '.' || line[pos + 1] == ',')) {
      return StatusIllegalCharacter;
    }
    negative = c == '-';
    ++pos;
    if (line[pos] == '.' || line[pos] == ',') {
      fraction = true;
      ++pos;
    } else {
      value = line[pos++] - '0';
    }
  } else if (c == '.') {
    fraction = true;
    ++pos;
  } else if (isDigit(c)) {
    value = c - '0';
    ++pos;
  } else if (c == '@') {
    // "@" is the packed digit 0 and can be followed by more digits like the letters below.
    ++pos;
  } else if (c >= 'A' && c <= 'I') {
    // The letter packs the sign and the first digit, and the digits after it extend the number:
    // "B23" is 223 and "b23" is -223.
    value = c - 'A' + 1;
    ++pos;
  } else if (c >= 'a' && c <= 'i') {
    value = c - 'a' + 1;
    negative = true;
    ++pos;
  } else if (c == '%') {
    difference = true;
    ++pos;
  } else if (c >= 'J' && c <= 'R') {
    // These letters pack a difference from the previous value in the same way: "J5" adds 15 and
    // "j5" subtracts 15. The "%" above is a difference that starts with the digit 0.
    value = c - 'J' + 1;
    difference = true;
    ++pos;
  } else if (c >= 'j' && c <= 'r') {
    value = c - 'j' + 1;
    difference = true;
    negative = true;
    ++pos;
  } else {
    return StatusIllegalCharacter;
  }
  if (number) {
    if (!fraction) {
      while (pos < n && isDigit(line[pos])) value = value * 10 + (line[pos++] - '0');
      // Outside peak tables a comma inside a number is a decimal mark, so "1,5" is 1.5. In a peak
      // table it separates x from y, and the same text is two values.
      if (pos < n && (line[pos] == '.' || (line[pos] == ',' && !peakTable))) {
        fraction = true;
        ++pos;
      }
    }
    if (fraction) {
      double scale = 0.1;
      while (pos < n && isDigit(line[pos])) {
        value += (line[pos++] - '0') * scale;
        scale /= 10;
      }
    }
    // An exponent needs its sign and a digit, because a bare E is also the packed digit 5: "1E+5"
    // is 100000, while "1E5" is the value 1 followed by the value 55.
    if (pos + 1 < n && (line[pos] == 'E' || line[pos] == 'e') && (line[pos + 1] == '+' || line[pos + 1] == '-') &&
        pos + 2 < n && isDigit(line[pos + 2])) {
      const bool negativeExponent = line[pos + 1] == '-';
      pos += 2;
      int exponent = 0;
      while (pos < n && isDigit(line[pos])) {
        // Further digits are passed over once the exponent has reached 10000, which keeps the int
        // from overflowing. Such an exponent is beyond the range of a double anyway.
        if (exponent < 10000) exponent = exponent * 10 + (line[pos] - '0');
        ++pos;
      }
      value *= std::pow(10.0, negativeExponent ? -exponent : exponent);
    }
  }
  // A duplicate count: S..Z are 1..8, s is 9, further digits extend it.
  auto isDup = [](char d) { return (d >= 'S' && d <= 'Z') || d == 's'; };
  if (pos < n && isDup(line[pos])) {
    // "T" gives 2 and "V3" gives 43, as V is 4 and the digit is appended. The limit of INT_MAX
    // keeps long digit runs within the int that is returned.
    long long dup = line[pos] == 's' ? 9 : line[pos] - 'S' + 1;
    ++pos;
    while (pos < n && isDigit(line[pos])) {
      dup = std::min<long long>(dup * 10 + (line[pos] - '0'), INT_MAX);
      ++pos;
    }
    if (pos < n && isDup(line[pos])) return StatusTwoDups;
    count = static_cast<int>(dup);
  }
  if (negative) value = -value;
  // The sign of the count is the only mark of a difference: "J3T" returns the value 13 with the
  // count -2, two steps of 13 each.
  if (difference) count = -count;
  while (pos < n && JcampSpace(line[pos])) ++pos;
  // Takes a single separator, so that a second one in a row still reads as an empty field.
  if (pos < n && (line[pos] == ';' || line[pos] == ',')) ++pos;
  return 0;
}

// ---- The scan --------------------------------------------------------------

int JCAMPFile::CheckFile(std::istream& in) {
  // Requires a title as the first non-blank line, then hands each "##" line to ReadLabel. A data
  // label reads on in the stream by itself and consumes the label that ends its table; that label
  // waits in m_pendingLine, and nextLine delivers it before it reads anything more.
  in.clear();
  in.seekg(0);
  m_lineNumber = 0;
  m_bHasPendingLine = false;
  std::string line;
  for (;;) {
    if (!ReadLine(in, line)) return StatusNotJcamp;
    Deblank(line);
    if (!line.empty()) break;
    if (in.eof()) return StatusNotJcamp;
  }
  std::string label = line;
  StripLabel(label);
  if (!StartsWith(label, "##TITLE=")) return StatusNotJcamp;
  // The counters start again for each file, while m_blocks keeps growing over all files of one
  // Open.
  m_nestingBalance = 0;
  m_titleCount = 0;
  m_endCount = 0;
  auto nextLine = [&]() {
    if (m_bHasPendingLine) {
      line = m_pendingLine;
      m_bHasPendingLine = false;
      return;
    }
    ReadLine(in, line);
    Deblank(line);
  };
  while (!(in.eof() && !m_bHasPendingLine)) {
    if (StartsWith(line, "##")) {
      if (const int status = ReadLabel(line, in); status != 0) return status;
    }
    nextLine();
    if (in.fail() && !in.eof()) return StatusReadError;
  }
  // The loop ends as soon as the end of the file is seen, with the last line read but not handled.
  // Without this call a closing "##END=" that has no line break after it would leave the balance
  // at 1. The status is dropped because the last line is often empty, and an empty line has no
  // "=".
  ReadLabel(line, in);
  // Open asks for the position next, and tellg returns -1 on a stream that still has its
  // end-of-file state.
  in.clear();
  return m_nestingBalance != 0 ? StatusTitleEndMismatch : 0;
}

// Handles one label line. The label is compared in its normalised spelling up to and including the
// "=", while the value keeps its own spelling. Labels other than the title apply to the last block
// in m_blocks, and an unknown label is passed over with status 0.
int JCAMPFile::ReadLabel(const std::string& line, std::istream& in) {
  if (line.find('=') == std::string::npos) return StatusNoTerminator;
  const std::string value = LabelValue(line);
  std::string label = line;
  StripLabel(label);
  label.erase(label.find('=') + 1);
  JCAMPData* block = m_blocks.empty() ? nullptr : &m_blocks.back();

  if (label == "##TITLE=") {
    // A title opens a new block when it is the first one or when an end label has been seen. A
    // title nested in a block that has not ended only renames it, so a link block and the first
    // block inside it share one record, and the inner labels overwrite the type and class of the
    // link.
    if (m_titleCount == 0 || m_endCount > 0) {
      JCAMPData record;
      record.fileName = m_currentFileName;
      record.path = m_currentFilePath;
      record.title = value;
      m_blocks.push_back(record);
      m_currentBlock = static_cast<int>(m_blocks.size()) - 1;
      // Equal counts mean that the earlier blocks are all closed. Starting from zero lets the next
      // compound block treat its first nested title as a renaming again.
      if (m_titleCount == m_endCount) m_titleCount = m_endCount = 0;
    } else if (block) {
      block->title = value;
    }
    ++m_nestingBalance;
    ++m_titleCount;
    return 0;
  }
  if (label == "##JCAMPDX=") return 0;
  if (StartsWith(label, "##BINARY")) return StatusBinary;
  if (label == "##END=") {
    // An end without an open title is reported at once; a title without an end shows only when
    // CheckFile looks at the final balance.
    --m_nestingBalance;
    ++m_endCount;
    return m_nestingBalance < 0 ? StatusTitleEndMismatch : 0;
  }
  if (!block) return 0;
  if (label == "##DATATYPE=") {
    if (value == "LINK") {
      block->dataType = "LINK";
      block->dataClass = ClassLink;
      block->selected = true;
    } else {
      // Other types are shown with one capital, so "INFRARED SPECTRUM" becomes "Infrared
      // spectrum".
      std::string type = value;
      for (std::size_t i = 0; i < type.size(); ++i)
        type[i] = static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(type[i]))
                                           : std::tolower(static_cast<unsigned char>(type[i])));
      block->dataType = type;
    }
    block->hasDataType = true;
  } else if (label == "##DATACLASS=") {
    std::string kind = value;
    // The value has no "=", so the whole of it is normalised and "XY DATA" matches as well.
    StripLabel(kind);
    block->dataClass = kind == "XYDATA"       ? ClassXYData
                       : kind == "RADATA"     ? ClassRAData
                       : kind == "XYPOINTS"   ? ClassXYPoints
                       : kind == "PEAKTABLE"  ? ClassPeakTable
                       : kind == "ASSIGNMENTS" ? ClassAssignments
                       : kind == "NTUPLES"    ? ClassNTuples
                                              : ClassUnknown;
  } else if (label == "##BLOCKS=") {
    if (value.empty()) return StatusMissingValue;
    if (block->dataClass != ClassLink) {
      m_messageBuffer = "Found an illegal label ##BLOCKS within a LINK-block";
      return StatusIllegalBlocks;
    }
    const double blocks = JcampNumber(value);
    // The range is tested before the cast, because converting a double that does not fit an int is
    // undefined.
    block->blocks = std::isfinite(blocks) && std::fabs(blocks) < INT_MAX ? static_cast<int>(blocks) : -1;
  } else if (label == "##BLOCKID=") {
    if (block->hasDataType) block->blockId = value;
  } else if (label == "##XUNITS=") {
    block->xUnits = value;
  } else if (label == "##YUNITS=") {
    block->yUnits = value;
  } else if (label == "##FIRSTX=" || label == "##LASTX=" || label == "##DELTAX=") {
    if (value.empty()) return StatusMissingValue;
    const double number = JcampNumber(value);
    (label == "##FIRSTX=" ? block->firstX : label == "##LASTX=" ? block->lastX : block->deltaX) = number;
  } else if (label == "##XFACTOR=" || label == "##YFACTOR=") {
    if (value.empty()) return StatusMissingValue;
    const double number = JcampNumber(value);
    // A factor of 0 would turn each scaled value into 0.
    if (number == 0) return StatusIllegalValue;
    (label == "##XFACTOR=" ? block->xFactor : block->yFactor) = number;
  } else if (label == "##NPOINTS=") {
    if (value.empty()) return StatusMissingValue;
    const double number = JcampNumber(value);
    // Written as a negated comparison so that NaN is refused too. A count of 512 passes, 512.5 and
    // 0 do not, and the upper limit keeps the cast to int defined.
    if (!(number >= 1) || number - std::floor(number) > 1e-30 || number > INT_MAX) return StatusBadNPoints;
    block->numberOfPoints = static_cast<int>(number);
  } else if (label == "##XYDATA=" || label == "##DATATABLE=" || label == "##PEAKTABLE=" || label == "##XYPOINTS=") {
    // The page has to be added before the scan moves the stream, since it records the place where
    // the data lines begin.
    AddPage(m_currentFileName, in);
    std::string form = value;
    StripLabel(form);
    // The form written at the table itself overrides an earlier "##DATACLASS=". Blanks are
    // stripped first, and only the beginning is compared, so "(X++(Y..Y)), XYDATA" matches too.
    if (StartsWith(form, "(X++(Y..Y))") || StartsWith(form, "XYDATA"))
      block->dataClass = ClassXYData;
    else if (StartsWith(form, "(XY..XY)"))
      block->dataClass = ClassPeakTable;
    else if (StartsWith(form, "(XA)") || StartsWith(form, "(XYA)") || StartsWith(form, "(XYMA)"))
      return StatusAssignments;
    // Unsupported classes stop the whole scan here, before their data lines are decoded as
    // something else.
    if (block->dataClass == ClassRAData) return StatusRAData;
    if (block->dataClass == ClassNTuples) return StatusNTuples;
    ScanDataTable(in);
    KeepDataLabelFromBeingReadAgain(in);
  } else if (label == "##RADATA=") {
    return StatusRAData;
  } else if (label == "##XYPAIRS=") {
    return StatusXYPairs;
  } else if (label == "##ASSIGNMENTS=" || label == "##PEAKASSIGNMENTS=") {
    return StatusAssignments;
  } else if (label == "##PAGE=") {
    AddPage(value, in);
    ScanDataTable(in);
    KeepDataLabelFromBeingReadAgain(in);
  } else if (label == "##DATE=") {
    if (!block->hasDate) {
      block->date = value;
      block->hasDate = true;
    }
  } else if (label == "##TIME=") {
    if (!block->hasDate) {
      block->date = value;
      block->hasDate = true;
    } else if (block->date.size() < 12) {
      // Only a text shorter than 12 characters takes the time. A date of 8 characters grows to 17
      // with a time of 8, so a second "##TIME=" adds nothing more.
      block->date += " " + value;
    }
  }
  return 0;
}

// Records what Read needs to come back to this table: the position just behind the label line and
// the number of that line. The point count is copied from the block as it stands now, so it
// reflects an "##NPOINTS=" label that came before the table.
void JCAMPFile::AddPage(const std::string& label, std::istream& in) {
  if (m_blocks.empty()) return;
  JCAMPData& block = m_blocks.back();
  ++block.pageCount;
  JCAMPPage page;
  page.position = static_cast<std::int64_t>(in.tellg());
  page.label = label;
  page.numberOfPoints = block.numberOfPoints;
  page.lineNumber = m_lineNumber;
  block.pages.push_back(page);
}

// Runs the reading functions without a sink, so that they count the points and stop at the next
// label. A value that cannot be decoded does not fail the scan, because its block may never be
// selected; the status and line are kept in the page instead.
void JCAMPFile::ScanDataTable(std::istream& in) {
  if (m_blocks.empty() || m_blocks.back().pages.empty()) return;
  JCAMPData& block = m_blocks.back();
  JCAMPPage& page = block.pages.back();
  int counted = 0;
  const int warning = m_warning;
  if (block.dataClass == ClassXYData)
    page.undecodable = ReadXYData(nullptr, in, block, page, 0, false, &counted);
  else if (block.dataClass == ClassXYPoints || block.dataClass == ClassPeakTable)
    page.undecodable = ReadPeakTable(nullptr, in, block, page, 0, false, &counted);
  else
    ReadXYData(nullptr, in, block, page, 0, false, nullptr);  // only to reach the next label
  m_warning = warning;
  if (page.undecodable != 0) page.undecodableLine = m_lineNumber;
  // The width is what is both promised and present: 100 promised and 80 found gives 80, 100
  // promised and 101 counted gives 100, and a point count of -1 gives 0.
  page.columns = std::min(std::max(page.numberOfPoints, 0), counted);
  // Only the fail bit is dropped. The end-of-file bit has to stay, because CheckFile's loop and
  // the call that follows each scan depend on it.
  in.clear(in.rdstate() & ~std::ios::failbit);
}

void JCAMPFile::KeepDataLabelFromBeingReadAgain(std::istream& in) {
  // Data lines that run to the end of the file: the scan's last line is
  // then an empty one, not the data label, which would add its page twice.
  if (!m_bHasPendingLine && in.eof()) {
    m_pendingLine.clear();
    m_bHasPendingLine = true;
  }
}

// ---- Opening and the block choice ------------------------------------------

int JCAMPFile::Open(bool read, const char* path, OvImportOpenOptions* options) {
  // A status from an earlier step is final and is returned unchanged.
  if (m_nStatus != 0) return m_nStatus;
  if (!read) return m_nStatus = StatusWrongMode;
  std::vector<std::string> paths;
  if (path) OvFile::GetFileNames(path, paths);
  // Decides whether block lists, series names and messages carry the file name.
  m_bSeveralFiles = paths.size() > 1;
  for (const std::string& file : paths) {
    m_currentFileName = static_cast<const char*>(OvGetFileName(file.c_str()));
    m_currentFilePath = file;
    std::ifstream in(file, std::ios::binary);
    if (!in) return m_nStatus = StatusCannotOpen;
    if (const int status = CheckFile(in); status != 0) return m_nStatus = status;
    if (!m_blocks.empty()) m_blocks.back().endPosition = static_cast<std::int64_t>(in.tellg());
  }
  if (m_nStatus == 0) SetOptions(options);
  return m_nStatus;
}

std::string JCAMPFile::GetTitle() const {
  if (m_blocks.empty()) return {};
  return m_bSeveralFiles ? "File, datatype, size of dataset, title." : "Data type, size of dataset, title.";
}

// Link blocks hold no data and get no line, so a line number is not an index into m_blocks.
// SelectJCAMPBlock counts with the same rule, and the two have to stay in step.
int JCAMPFile::GetJCAMPBlockList(std::vector<std::string>& lines) {
  lines.clear();
  for (const JCAMPData& block : m_blocks) {
    if (block.dataClass == ClassLink) continue;
    if (m_bSeveralFiles)
      lines.push_back(JcampFormat("%s, %s, %dx%d obs, %s", block.fileName.c_str(), block.dataType.c_str(),
                                  block.pageCount, block.numberOfPoints, block.title.c_str()));
    else
      lines.push_back(JcampFormat("%s, %dx%d obs, %s", block.dataType.c_str(), block.pageCount, block.numberOfPoints,
                                  block.title.c_str()));
  }
  return m_nStatus;
}

// Marks the blocks behind the given list lines. With a link block followed by blocks A and B,
// position 0 selects A and position 1 selects B.
int JCAMPFile::SelectJCAMPBlock(const std::vector<int>& positions) {
  if (m_blocks.empty()) return -1;
  for (JCAMPData& block : m_blocks) block.selected = false;
  // A negative position or one past the last line selects nothing, and a repeated one selects the
  // same block again.
  for (int position : positions) {
    if (position < 0) continue;
    int line = 0;
    for (JCAMPData& block : m_blocks) {
      if (block.dataClass == ClassLink) continue;
      if (line++ == position) {
        block.selected = true;
        break;
      }
    }
  }
  return 0;
}

// Takes a single block without asking. With two or more it shows the list with all lines checked,
// and cancelling sets the status that ends the import.
bool JCAMPFile::SetOptions(OvImportOpenOptions* options) {
  // If the only block is a link, position 0 matches nothing and the size queries report that no
  // block was selected.
  std::vector<int> chosen{0};
  if (m_blocks.size() >= 2) {
    std::vector<std::string> lines;
    GetJCAMPBlockList(lines);
    chosen.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) chosen.push_back(static_cast<int>(i));
    if (!SpectralImportUserInterface::Get().ChooseItems("Select JCAMP Data Blocks",
                                                        "Please select the data blocks you want to import.",
                                                        GetTitle().c_str(), lines, chosen)) {
      m_nStatus = StatusAbortedByUser;
      return false;
    }
    // The choice is handed back for the record only; it is asked again on
    // every open. A block the caller filled is left to the caller.
    if (options && options->length == 0 && !options->bytes) {
      m_optionBytes.clear();
      for (int position : chosen) {
        const auto bits = static_cast<std::uint32_t>(position);
        // Each position takes four bytes, lowest first: 258 is stored as 2, 1, 0, 0.
        for (int shift = 0; shift < 32; shift += 8) m_optionBytes.push_back(static_cast<unsigned char>(bits >> shift));
      }
      // The options point into m_optionBytes, so the pointer holds only while this object lives
      // and the vector is not changed.
      options->bytes = m_optionBytes.empty() ? nullptr : m_optionBytes.data();
      options->length = static_cast<std::int32_t>(m_optionBytes.size());
    }
  }
  SelectJCAMPBlock(chosen);
  return m_nStatus == 0;
}

// ---- Sizes -----------------------------------------------------------------

int JCAMPFile::GetNumRows() {
  if (m_blocks.empty() || m_nStatus != 0) return -1;
  long long pages = 0;
  bool anySelected = false;
  for (std::size_t i = 0; i < m_blocks.size(); ++i) {
    // Set before the tests so that an error message names the file of the block that failed.
    m_currentBlock = static_cast<int>(i);
    const JCAMPData& block = m_blocks[i];
    // A missing point count stops the import even when the block is not selected, since this test
    // comes before the selection test.
    if (block.numberOfPoints == -1) {
      m_nStatus = StatusNoSize;
      return -1;
    }
    if (!block.selected) continue;
    anySelected = true;
    pages += static_cast<long long>(block.pages.size());
  }
  if (!anySelected) {
    m_nStatus = StatusNoBlockSelected;
    return -1;
  }
  if (pages == 0 || pages > INT_MAX - 2) {
    m_nStatus = StatusNoSize;
    return -1;
  }
  // One row for each selected page plus two leading rows for the ordinal labels and the x-values:
  // blocks with 1 and 3 pages give 6 rows. The limit tested above leaves room for the 2.
  m_nRows = static_cast<int>(pages) + 2;
  return m_nRows;
}

int JCAMPFile::GetNumCols() {
  if (m_nStatus != 0 || m_blocks.empty()) return -1;
  int largest = 0;
  bool anySelected = false;
  for (std::size_t i = 0; i < m_blocks.size(); ++i) {
    const JCAMPData& block = m_blocks[i];
    if (!block.selected) continue;
    anySelected = true;
    for (const JCAMPPage& page : block.pages) {
      if (page.numberOfPoints == -1) {
        m_currentBlock = static_cast<int>(i);
        m_nStatus = StatusNoSize;
        return -1;
      }
      largest = std::max(largest, page.columns);
    }
  }
  if (!anySelected) {
    m_nStatus = StatusNoBlockSelected;
    return -1;
  }
  if (largest == 0) {
    // Data lines that hold no value before one that cannot be decoded: that
    // line, not a missing ##NPOINTS=, is what the user has to mend.
    m_nStatus = StatusNoSize;
    for (std::size_t i = 0; i < m_blocks.size() && m_nStatus == StatusNoSize; ++i) {
      if (!m_blocks[i].selected) continue;
      for (const JCAMPPage& page : m_blocks[i].pages) {
        if (page.undecodable == 0) continue;
        // Moves the shared block and line back to the place where the scan gave up, as by now they
        // describe the last thing that was read.
        m_currentBlock = static_cast<int>(i);
        m_lineNumber = page.undecodableLine;
        m_nStatus = page.undecodable;
        break;
      }
    }
    return -1;
  }
  // Two leading columns hold the series number and the series name, so the first point belongs in
  // column 3.
  m_nColumns = largest + 2;
  return m_nColumns;
}

// ---- Several series --------------------------------------------------------

int JCAMPFile::CheckMultiSelection() {
  // Compares the selected blocks with one another and sets two flags, one for differing point
  // counts and one for differing x ranges. Either flag makes Read interpolate; neither is an
  // error. Blocks of different data classes are refused.
  bool anySelected = false;
  for (std::size_t i = 0; i < m_blocks.size(); ++i) {
    const JCAMPData& a = m_blocks[i];
    if (!a.selected) continue;
    anySelected = true;
    if (m_bPointCountsDiffer && m_bRangesDiffer) break;
    const int smallest = MinPagePointNo(a.pages);
    // Pages within one block can differ in length too, so a single selected block can already
    // require interpolation.
    if (!m_bPointCountsDiffer && smallest != MaxPagePointNo(a.pages)) m_bPointCountsDiffer = true;
    for (std::size_t j = i + 1; j < m_blocks.size(); ++j) {
      const JCAMPData& b = m_blocks[j];
      if (!b.selected) continue;
      if (b.dataClass != a.dataClass) return StatusMultiSelectionClass;
      if (!m_bPointCountsDiffer && (MinPagePointNo(b.pages) != smallest || MaxPagePointNo(b.pages) != smallest))
        m_bPointCountsDiffer = true;
      // The limits are compared with a tolerance, so rounding in the written numbers alone does
      // not force an interpolation.
      if (!m_bRangesDiffer && (ApproxCompare(a.firstX, b.firstX, kApproxCompareEpsilon) != 0 ||
                               ApproxCompare(a.lastX, b.lastX, kApproxCompareEpsilon) != 0))
        m_bRangesDiffer = true;
    }
  }
  return anySelected ? 0 : StatusNoBlockSelected;
}

// Lets the user pick the series whose x-values become m_grid, then announces the new width to the
// sink. For evenly spaced data the grid is computed from the x range; for tables of pairs the page
// is read again and its x-values are collected.
int JCAMPFile::InitXValues(ReadSpreadSheetData* sink) {
  const std::string message =
      m_bRangesDiffer ? "FirstX and lastX is not the same in all data blocks. Data must be interpolated. Select data "
                        "series to use for interpolation."
                      : "There is not the same number of data points in all data series. Data must be interpolated. "
                        "Select data series to use for interpolation.";
  JcampSelectorDialog dialog(m_blocks, message);
  if (!dialog.DoModal()) return StatusInterrupted;
  const int chosen = dialog.ChosenBlock();
  const int pageNumber = dialog.ChosenPage();
  if (chosen < 0 || chosen >= static_cast<int>(m_blocks.size())) return StatusInvalidSeries;
  m_currentBlock = chosen;
  const JCAMPData& block = m_blocks[static_cast<std::size_t>(chosen)];
  // The dialog counts pages from 1.
  if (pageNumber < 1 || pageNumber > static_cast<int>(block.pages.size())) return StatusInvalidSeries;
  const JCAMPPage& page = block.pages[static_cast<std::size_t>(pageNumber - 1)];
  m_grid.clear();
  if (block.dataClass == ClassXYData) {
    if (!std::isfinite(block.firstX) || !std::isfinite(block.lastX)) return StatusNoSpacing;
    const int points = page.columns;
    // A range of 0 to 100 with 5 points gives a step of 25. The step comes from the promised count
    // and not from the values found, so a table that breaks off early keeps its nominal x-values.
    const double step = page.numberOfPoints > 1 ? (block.lastX - block.firstX) / (page.numberOfPoints - 1) : 0;
    for (int k = 0; k < points; ++k) m_grid.push_back(static_cast<float>(k * step + block.firstX));
  } else {
    std::ifstream in(block.path, std::ios::binary);
    if (!in) return StatusCannotOpen;
    in.seekg(page.position);
    m_lineNumber = page.lineNumber;
    std::string line;
    for (;;) {
      if (!ReadLine(in, line)) return StatusUnexpectedEnd;
      Deblank(line);
      if (line.empty()) {
        if (in.eof()) return StatusUnexpectedEnd;
        continue;
      }
      if (line[0] == '#') break;
      std::size_t pos = 0;
      for (;;) {
        double x = 0, y = 0;
        int count = 0;
        bool missing = false;
        if (const int status = ReadNextValue(line, pos, x, count, missing, true, true); status != 0) return status;
        if (count == 0) break;
        // The next call reuses the flag for y, so the one for x is saved here. The y-value is not
        // used, but it has to be decoded to move on to the next pair.
        const bool xMissing = missing;
        if (const int status = ReadNextValue(line, pos, y, count, missing, true, true); status != 0) return status;
        // A pair without x cannot be a grid point, and pairs beyond the promised count are left
        // out.
        if (!xMissing && static_cast<int>(m_grid.size()) < page.numberOfPoints)
          m_grid.push_back(static_cast<float>(x * block.xFactor));
        if (count == 0) break;
      }
    }
  }
  // The grid can be longer or shorter than the width given by GetNumCols, so the sink has to be
  // resized before rows are written.
  sink->SetDataSize(static_cast<int>(m_grid.size()) + 2, GetNumRows());
  return 0;
}

// ---- Reading ---------------------------------------------------------------

std::string JCAMPFile::SeriesName(const JCAMPData& block) const {
  // Joins what is known, as in "Infrared spectrum : Sample 1", with the file name in front when
  // there are several files. A block with neither type nor title is plain "Y", without a file
  // name.
  const std::string prefix = m_bSeveralFiles ? block.fileName + ", " : std::string();
  const bool type = block.hasDataType && !block.dataType.empty();
  const bool title = !block.title.empty();
  if (type && title) return JcampFormat("%s%s : %s", prefix.c_str(), block.dataType.c_str(), block.title.c_str());
  if (type) return prefix + block.dataType;
  if (title) return prefix + block.title;
  return "Y";
}

// The line is saved with the warning because reading goes on and m_lineNumber moves. A later
// warning replaces an earlier one.
void JCAMPFile::SetWarning(int warning) {
  m_warning = warning;
  m_warningLine = m_lineNumber;
}

// Writes one series into its row, starting at column 3. Without a grid the values go out as
// stored; with one they are first interpolated from their own ordinals to the grid. The number -99
// stands for a missing value and becomes an empty cell.
void JCAMPFile::WriteSeries(ReadSpreadSheetData* sink, int row, const std::vector<float>& ordinals,
                            const std::vector<float>& values) {
  std::vector<float> written = values;
  if (!m_grid.empty()) {
    NCDataVector<float> grid, x, y;
    for (float g : m_grid) grid.push_back(g);
    // Points without an ordinal stay out of the interpolation.
    for (std::size_t k = 0; k < values.size() && k < ordinals.size(); ++k) {
      if (ordinals[k] == -99.0f) continue;
      x.push_back(ordinals[k]);
      y.push_back(values[k]);
    }
    const NCDataVector<float> result = NCDataVectorUtilities::InterPolate(grid, x, y);
    written.clear();
    // This vector counts its elements from 1, unlike the std::vector it is copied to.
    for (int i = 1; i <= result.Size(); ++i) written.push_back(result[i]);
    // The readers write no ordinals while a grid is in use, so rows 1 and 2 are filled here. Each
    // series writes the same grid values again.
    for (std::size_t k = 0; k < m_grid.size(); ++k) {
      sink->Set(static_cast<int>(k) + 3, 1, JcampOrdinalLabel(m_grid[k]).c_str());
      sink->Set(static_cast<int>(k) + 3, 2, m_grid[k]);
    }
  }
  // Nothing is written past the announced width, however long the series is.
  for (std::size_t k = 0; k < written.size() && static_cast<int>(k) < m_columnsAnnounced; ++k) {
    if (written[k] == -99.0f)
      sink->Set(static_cast<int>(k) + 3, row, "");
    else
      sink->Set(static_cast<int>(k) + 3, row, written[k]);
  }
}

// Reads lines of one x-value followed by packed y-values, in either pass. Without a sink it only
// counts the points, and with counted null as well it merely looks for the next label. With a sink
// it decodes, scales and stores them for WriteSeries. The x-value on each line is decoded but not
// used: ordinals follow from the first x and the nominal spacing.
int JCAMPFile::ReadXYData(ReadSpreadSheetData* sink, std::istream& in, const JCAMPData& block, const JCAMPPage& page,
                          int row, bool first, int* counted) {
  const bool counting = sink == nullptr;
  const int expected = page.numberOfPoints;
  double spacing = 0;
  if (!counting) {
    m_valuesRead = 0;
    m_valuesExpected = expected;
    if (!std::isfinite(block.firstX) || !std::isfinite(block.lastX)) return StatusNoSpacing;
    if (expected > 1) {
      // From 400 to 4000 with 1801 points the spacing is 2. "##DELTAX=" serves only when the first
      // and last x are equal, and a single point needs no spacing at all.
      spacing = (block.lastX - block.firstX) / (expected - 1);
      if (spacing == 0) spacing = block.deltaX;
      if (spacing == 0) return StatusNoSpacing;
    }
    if (first) {
      sink->Set(1, 2, 1);
      sink->Set(2, 2, block.xUnits.empty() ? "X" : block.xUnits.c_str());
    }
    sink->Set(1, row, row - 1);
    sink->Set(2, row, SeriesName(block).c_str());
  }
  // Stored values are bounded by the columns the page fills (with a grid by
  // the page's own width, which the interpolation reads).
  const int storeLimit = counting ? 0 : m_grid.empty() ? m_columnsAnnounced : page.columns;
  // The x-values are shared by the series, so only the first page writes them, and with a grid
  // WriteSeries does it instead.
  const bool labels = !counting && first && m_grid.empty();
  std::vector<float> values, ordinals;
  long long read = 0;
  double last = 0;
  bool previousLineEndedWithDifference = false;
  bool endedEarly = false, reachedLabel = false;
  int undecodable = 0;  // the counting pass's decoding failure, for the sizes to report
  std::string line;
  while (!endedEarly) {
    if (!ReadLine(in, line)) {
      // Data that end without a closing label are accepted while counting, so that the scan can
      // finish, but are an error when the values are read.
      if (counting) break;
      return StatusUnexpectedEnd;
    }
    Deblank(line);
    if (line.empty()) {
      // ReadLine returns an empty line both for a blank one and at the end of the file; only the
      // stream state tells them apart.
      if (!in.eof()) continue;
      if (counting) break;
      return StatusUnexpectedEnd;
    }
    if (line[0] == '#') {
      reachedLabel = true;
      if (counting) {
        // The label has been taken from the stream, so it is kept for CheckFile, which would
        // otherwise never see it.
        m_pendingLine = line;
        m_bHasPendingLine = true;
      }
      break;
    }
    if (!counted && counting) continue;  // only looking for the next label
    std::size_t pos = 0;
    double value = 0;
    int count = 0;
    bool missing = false;
    int status = ReadNextValue(line, pos, value, count, missing, false, false);
    // The x-value must stand once and be absolute. A difference has a negative count and is
    // refused here as well.
    if (status == 0 && count != 1) status = StatusAbscissaDup;
    bool firstOrdinate = true, lastWasDifference = false;
    while (status == 0) {
      status = ReadNextValue(line, pos, value, count, missing, false, false);
      if (status != 0 || count == 0) break;
      const bool difference = count < 0;
      if (firstOrdinate) {
        firstOrdinate = false;
        // A line has to start from an absolute y-value, as differences need one to build on.
        if (difference) {
          status = StatusDupFirstOrdinate;
          break;
        }
        // After a line that ended with a difference, the next line repeats the last y as a check.
        // The lines "0A0J" and "2A1K" give 10, 11 and 13: A1 is 11, matches and is skipped, then K
        // adds 2. Both sides are raw values before the y factor, so the comparison can be exact.
        if (previousLineEndedWithDifference) {
          if (!missing && value == last) continue;  // the y check: not a new point
          // A mismatch ends the page in both passes, so the width found by the scan agrees with
          // what is read. The warning is given only while points are still lacking.
          endedEarly = true;
          if (read < expected && !counting) SetWarning(WarningYCheck);
          break;
        }
      }
      lastWasDifference = difference;
      const long long repeats = difference ? -static_cast<long long>(count) : count;
      if (counting) {
        // A run of differences is applied in one multiplication, since the counting pass needs
        // only the last value for the next check.
        if (difference) last += value * static_cast<double>(repeats);
        else if (!missing) last = value;
        // One point beyond the expected number is enough to show that there are too many, and
        // stopping there keeps huge repeat counts from adding up.
        read = std::min<long long>(read + repeats, static_cast<long long>(expected) + 1);
        // Counting can stop in the middle of a table. CheckFile then passes over the remaining
        // data lines, because they do not begin with "##".
        if (read > expected) endedEarly = true;
        if (endedEarly) break;
        continue;
      }
      for (long long r = 0; r < repeats; ++r) {
        double point = value;
        if (difference) point = last += value;
        else if (!missing) last = value;
        if (read + 1 > expected) {
          SetWarning(WarningExtraValues);
          endedEarly = true;
          break;
        }
        const int k = static_cast<int>(read++);
        if (labels && k < m_columnsAnnounced) {
          // The x limits are used as they stand; the x factor is not applied to them.
          const float ordinal = static_cast<float>(k * spacing + block.firstX);
          sink->Set(k + 3, 1, JcampOrdinalLabel(ordinal).c_str());
          sink->Set(k + 3, 2, ordinal);
        }
        if (k < storeLimit) {
          values.push_back(missing ? -99.0f : static_cast<float>(point * block.yFactor));
          ordinals.push_back(static_cast<float>(k * spacing + block.firstX));
        }
        // With a limit of 5, a first value repeated 400 times stores five points and then adds the
        // other 395 in one step, so read becomes 400. For a difference, last is brought forward
        // too, as the next line's check needs it.
        if (read >= storeLimit && (!labels || read >= m_columnsAnnounced)) {
          // Past every column: the rest of a long duplicate run only counts.
          const long long left = repeats - r - 1;
          if (difference) last += value * static_cast<double>(left);
          if (read + left > expected) {
            read = expected;
            SetWarning(WarningExtraValues);
            endedEarly = true;
          } else {
            read += left;
          }
          break;
        }
      }
      if (endedEarly) break;
    }
    // The counting pass keeps the points found before the bad value and returns the status for the
    // page record. The reading pass gives up without writing the values of the series.
    if (status != 0) {
      if (!counting) return status;
      undecodable = status;
      break;
    }
    previousLineEndedWithDifference = lastWasDifference;
  }
  if (counted) *counted = static_cast<int>(std::min<long long>(read, INT_MAX));
  if (counting) return undecodable;
  m_valuesRead = static_cast<int>(read);
  // Only a page that ran up to its closing label lacks values in this sense. One cut short by a
  // failed check has already set its own warning, which must not be replaced.
  if (reachedLabel && read < expected) SetWarning(WarningMissingValues);
  WriteSeries(sink, row, ordinals, values);
  return 0;
}

// Works in the same two passes as ReadXYData, but on explicit pairs of x and y. Each point brings
// its own ordinal, so there is no spacing, no difference and no check value, and the x-values go
// to WriteSeries as the ordinals.
int JCAMPFile::ReadPeakTable(ReadSpreadSheetData* sink, std::istream& in, const JCAMPData& block,
                             const JCAMPPage& page, int row, bool first, int* counted) {
  const bool counting = sink == nullptr;
  const int expected = page.numberOfPoints;
  if (!counting) {
    m_valuesRead = 0;
    m_valuesExpected = expected;
    if (first) {
      sink->Set(1, 2, 1);
      sink->Set(2, 2, block.xUnits.empty() ? "X" : block.xUnits.c_str());
    }
    sink->Set(1, row, row - 1);
    sink->Set(2, row, SeriesName(block).c_str());
  }
  // Pairs are stored up to the promised count, and WriteSeries later cuts them to the announced
  // width.
  const int storeLimit = counting ? 0 : std::max(expected, 0);
  const bool labels = !counting && first && m_grid.empty();
  std::vector<float> xs, ys;
  long long pairs = 0;
  bool reachedLabel = false;
  int undecodable = 0;  // the counting pass's decoding failure, for the sizes to report
  std::string line;
  for (;;) {
    // Tested once for each line, so the last line can take pairs past the expected number;
    // storeLimit keeps those out of the lists. With an expected count of -1 the loop stops before
    // it reads a line.
    if (pairs > expected) {
      // A table longer than ##NPOINTS= keeps its first NPOINTS pairs.
      if (!counting) SetWarning(WarningExtraValues);
      break;
    }
    if (!ReadLine(in, line)) {
      if (counting) break;
      return StatusUnexpectedEnd;
    }
    Deblank(line);
    if (line.empty()) {
      if (!in.eof()) continue;
      if (counting) break;
      return StatusUnexpectedEnd;
    }
    if (line[0] == '#') {
      reachedLabel = true;
      if (counting) {
        m_pendingLine = line;
        m_bHasPendingLine = true;
      }
      break;
    }
    std::size_t pos = 0;
    int status = 0;
    for (;;) {
      double x = 0, y = 0;
      int count = 0;
      bool xMissing = false, yMissing = false;
      status = ReadNextValue(line, pos, x, count, xMissing, true, true);
      if (status != 0 || count == 0) break;
      status = ReadNextValue(line, pos, y, count, yMissing, true, true);
      if (status != 0) break;
      // An x at the end of a line without a partner still counts as a pair: "1,5;2" gives (1, 5)
      // and 2 with a missing y.
      const bool yAbsent = count == 0;
      const int k = static_cast<int>(std::min<long long>(pairs, INT_MAX - 1));
      ++pairs;
      if (!counting && k < storeLimit) {
        // Both coordinates are scaled here, as the x-values come from the table itself. A missing
        // x is marked with -99, which WriteSeries leaves out of an interpolation.
        const float xv = xMissing ? -99.0f : static_cast<float>(x * block.xFactor);
        xs.push_back(xv);
        ys.push_back(yMissing || yAbsent ? -99.0f : static_cast<float>(y * block.yFactor));
        if (labels && k < m_columnsAnnounced) {
          sink->Set(k + 3, 1, JcampOrdinalLabel(xv).c_str());
          sink->Set(k + 3, 2, xv);
        }
      }
      if (yAbsent) break;
    }
    if (status != 0) {
      if (!counting) return status;
      undecodable = status;
      break;
    }
  }
  if (counted) *counted = static_cast<int>(std::min<long long>(pairs, INT_MAX));
  if (counting) return undecodable;
  m_valuesRead = static_cast<int>(std::min<long long>(pairs, INT_MAX));
  if (reachedLabel && pairs < expected) SetWarning(WarningMissingValues);
  WriteSeries(sink, row, xs, ys);
  return 0;
}

// Writes the selected blocks page by page, with one running row number across blocks and files.
// The comparison of the blocks comes first, because it decides between a common grid and the
// series' own points before any row is written. The first failure is stored and ends the import.
int JCAMPFile::Read(ReadSpreadSheetData* sink) {
  if (m_nStatus != 0) return m_nStatus;
  if (m_blocks.empty()) return m_nStatus = StatusReadError;
  m_warning = WarningNone;
  if (const int status = CheckMultiSelection(); status != 0) return m_nStatus = status;
  // Has to be empty unless a grid is built below, since the readers and WriteSeries take a filled
  // grid as the sign to interpolate.
  m_grid.clear();
  if (m_bPointCountsDiffer || m_bRangesDiffer) {
    if (const int status = InitXValues(sink); status != 0) return m_nStatus = status;
    m_columnsAnnounced = static_cast<int>(m_grid.size());
  } else {
    // Without a grid the width is that of the longest selected page; shorter series leave the
    // cells at the end unwritten.
    m_columnsAnnounced = 0;
    for (const JCAMPData& block : m_blocks)
      if (block.selected)
        for (const JCAMPPage& page : block.pages) m_columnsAnnounced = std::max(m_columnsAnnounced, page.columns);
  }
  int row = 3;
  bool first = true;
  for (std::size_t i = 0; i < m_blocks.size(); ++i) {
    const JCAMPData& block = m_blocks[i];
    if (!block.selected) continue;
    m_currentBlock = static_cast<int>(i);
    std::ifstream in(block.path, std::ios::binary);
    if (!in) return m_nStatus = StatusCannotOpen;
    switch (block.dataClass) {
      case ClassXYData:
      case ClassXYPoints:
      case ClassPeakTable:
        if (block.numberOfPoints < 1) return m_nStatus = StatusNoSize;
        if (block.pages.empty()) return m_nStatus = StatusNoData;
        for (const JCAMPPage& page : block.pages) {
          // The previous page may have reached the end of the file, and seekg fails on a stream
          // with its fail bit set.
          in.clear();
          in.seekg(page.position);
          // This is the number of the label line; ReadLine adds one for the first data line, so
          // messages give the same lines as in the scan.
          m_lineNumber = page.lineNumber;
          const int status = block.dataClass == ClassXYData ? ReadXYData(sink, in, block, page, row, first, nullptr)
                                                            : ReadPeakTable(sink, in, block, page, row, first, nullptr);
          if (status != 0) return m_nStatus = status;
          // Cleared only after a page has been written, so the x-values and their unit appear
          // once.
          first = false;
          ++row;
        }
        break;
      case ClassLink: break;
      case ClassRAData: return m_nStatus = StatusRAData;
      case ClassAssignments: return m_nStatus = StatusAssignments;
      case ClassNTuples: return m_nStatus = StatusNTuples;
      default: return m_nStatus = StatusUnknownDataClass;
    }
  }
  m_nStatus = 0;
  return 0;
}

// ---- Messages --------------------------------------------------------------

std::string JCAMPFile::Prefix(bool withLine) const {
  // With a single file the prefix is empty, so texts that rely on it show neither file name nor
  // line number.
  if (!m_bSeveralFiles || m_currentBlock < 0 || m_currentBlock >= static_cast<int>(m_blocks.size())) return {};
  const std::string& name = m_blocks[static_cast<std::size_t>(m_currentBlock)].fileName;
  return withLine ? JcampFormat("Error in file '%s', line %d: ", name.c_str(), m_lineNumber)
                  : JcampFormat("Error in file '%s': ", name.c_str());
}

// Builds the text from the status together with the block and line that the failing step left
// behind, so it has to be called before another step moves them. A status that is not listed here
// goes to the base class.
void JCAMPFile::GetErrorMessage(char* buffer, unsigned size) {
  const std::string a = Prefix(false), b = Prefix(true);
  const std::string app = static_cast<const char*>(OvSystemInfo::GetApplicationName());
  std::string text;
  switch (m_nStatus) {
    case StatusCannotOpen: text = "Unable to open file."; break;
    case StatusNotJcamp:
      text = m_bSeveralFiles ? "One of the files does not appear to be a valid JCAMP-DX file."
                             : "The file does not appear to be a valid JCAMP-DX file.";
      break;
    case StatusBinary: text = a + "The data is stored in an unsupported (binary) form."; break;
    case StatusNoTerminator: text = b + "Found a label with the data label terminator ('=') missing."; break;
    case StatusMissingValue: text = b + "A label with a missing value was found in the file."; break;
    case StatusTitleEndMismatch: text = a + "Mismatching '##TITLE=' and '##END=' labels were found in the file."; break;
    case StatusIllegalBlocks: text = m_messageBuffer; break;
    case StatusIllegalValue: text = a + JcampFormat("The label on line %d has an illegal value.", m_lineNumber); break;
    case StatusBadNPoints:
      text = b + "Invalid value of '##NPOINTS=' label in the file. The value of '##NPOINTS=' must be a positive "
                 "integer.";
      break;
    case StatusNoBlockSelected: text = "No data blocks were selected."; break;
    case StatusReadError: text = b + "Error occurred while reading the file."; break;
    case StatusNoSize:
      text = a + "The size of the data block could not be established. The '##NPOINTS'-label could not be found or "
                 "had an illegal value.";
      break;
    case StatusNoData: text = a + "Couldn't find valid data to import."; break;
    case StatusUnknownDataClass:
      text = b + "Does not recognize the value of the '##DATACLASS=' label as a valid JCAMP-DX 5.0 dataclass";
      break;
    case StatusAssignments: text = a + app + " can currently not read assignments."; break;
    case StatusRAData: text = a + app + " can currently not read RA-data."; break;
    case StatusNTuples: text = a + app + " can currently not read n-tuples."; break;
    case StatusXYPairs: text = a + app + " can currently not read XY pairs."; break;
    case StatusInvalidSeries: text = a + "The selected series is invalid"; break;
    case StatusNoSpacing:
      text = a + "Couldn't establish dx, either the '##FIRSTX=' and/or '##LASTX=' labels are missing in the file, or "
                 "the '##DELTAX=' label.";
      break;
    case StatusAbscissaDup: text = b + "Duplicate suppression count (DUP) should be 1 for abscissa."; break;
    case StatusDupFirstOrdinate: text = b + "A DUP-value is not allowed as first ordinate."; break;
    case StatusUnexpectedEnd: text = a + "Found unexpected End-of-file while reading data from file."; break;
    case StatusIllegalCharacter:
      text = a + JcampFormat("Found an illegal character on line %d while reading data from the file.", m_lineNumber);
      break;
    case StatusInvalidCharacter: text = b + "Found an invalid character while reading data from the dataset"; break;
    case StatusTwoDups: text = b + "Two consecutive DUP-values is not allowed."; break;
    case StatusMultiSelectionClass: text = "Only files with dataclass = 'XYDATA' are supported by multiselection."; break;
    case StatusInterrupted: text = "File read interrupted by the user."; break;
    default: SpreadsheetFile::GetErrorMessage(buffer, size); return;
  }
  CopyText(buffer, size, text.c_str());
}

// Returns null when there is no warning. Otherwise the text belongs to m_warningText and stays
// valid until the next call that changes it or until this object is destroyed.
const char* JCAMPFile::GetWarningMessage() {
  if (m_warning == WarningNone) return nullptr;
  const int line = m_lineNumber;
  // Prefix reads m_lineNumber, so the line of the warning is put there for the two calls and the
  // current one is restored afterwards. Otherwise a later error message would name the wrong line.
  m_lineNumber = m_warningLine;
  const std::string a = Prefix(false), b = Prefix(true);
  m_lineNumber = line;
  switch (m_warning) {
    case WarningMissingValues:
      m_warningText =
          b + JcampFormat("Data seem to be missing in the file. Could only read %d y-values, but expected to read %d. "
                          "Continue with the import will cause incorrectly computed x-values, since the nominal "
                          "spacing between the x-values is calculated from the number of y-values.",
                          m_valuesRead, m_valuesExpected);
      break;
    case WarningExtraValues:
      m_warningText = a +
                      "There seem to be more y-values in the file than specified by the '##NPOINTS'-label. Continue "
                      "with the import will cause incorrectly computed x-values, since the nominal spacing between "
                      "the x-values is calculated from the number of y-values.";
      break;
    case WarningYCheck:
      m_warningText = a + JcampFormat("Y-value check failed on line %d. The remaining part of the dataset will be "
                                      "ignored.",
                                      m_warningLine);
      break;
    default: m_warningText = "Internal error."; break;
  }
  return m_warningText.c_str();
}

// The literal holds three extensions separated by null characters, and the 3 before it is their
// count, so both change together when one is added.
JCAMPFileFactory::JCAMPFileFactory()
    : SprFileFactory("JCAMP-DX File", "JCAMP-DX Files (*.jcm; *.dx; *.jdx)", nullptr, 3, ".jcm\0.dx\0.jdx\0", false,
                     true, true, true, false) {}

// Does not look into the file, whatever its name. A file that is not JCAMP-DX is refused later,
// when Open finds no title on its first non-blank line.
SprFileFactory::MyKindOfFile JCAMPFileFactory::IsMyKindOfFile(const char*) { return CannotTell; }

// The caller receives a new object and has to delete it.
SpreadsheetFile* JCAMPFileFactory::NewSpreadsheetFile() { return new JCAMPFile; }
