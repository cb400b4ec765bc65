/*
 * Merges a tab-separated trend file and the raw-data files it names into one table, with a row for
 * each sample of each wafer phase. ReadTrend finds the header line, ReadTrendLines builds a sorted
 * list of phase entries, AssignOutputRows gives them their places in the table, and ReadRawData
 * then goes through each raw file once, front to back. This order matters, since the single pass
 * relies on the sorting. Parsing steps throw status codes that Read catches and stores, while
 * m_detail and m_warnings gather the text for the user. Every stream comes from m_source, so Open
 * or the text constructor must come first.
 */
#include "fileimport/brookside/BrooksideFile.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <new>
#include <set>

#include "fileimport/SpreadsheetData.h"
#include "fileimport/brookside/BrooksideFileSource.h"
#include "utilities/Exception.h"
#include "utilities/strings/OvString.h"

// One phase of one wafer: where its samples lie in the raw file and where they go in the table.
// Both ends of the range count, so fromRow 5 and toRow 9 name five rows.
struct BrooksideFile::PhaseEntry {
  CString dataFile;
  CString waferId;
  int fromRow = 0;
  int toRow = 0;
  int phase = 0;
  // Stays -1 when AssignOutputRows finds no place for the entry; ReadRawData then reports the
  // entry instead of writing it.
  long long firstOutputRow = -1;
  // Set for phases whose order in the file differs from their numbers. Such entries are placed by
  // phase number and their time cells stay empty.
  bool outOfOrder = false;
};

namespace {

using BrooksideCells = std::vector<std::string>;

// 16,777,216 rows. The limit also lets a row number that passed it be cast to int without loss.
constexpr long long kBrooksideMaxRows = 1LL << 24;

// A whole line without its line end and without double quotes; false at
// the end of the text.
bool BrooksideReadLine(std::istream& in, std::string& line) {
  // A last line without a line end is still returned; false comes when nothing is left to take.
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // With the quotes gone, a quoted header cell compares equal to plain text. A tab between quotes
  // still separates cells.
  line.erase(std::remove(line.begin(), line.end(), '"'), line.end());
  return true;
}

// A line with n tabs gives n + 1 cells, so the result is never empty: an empty line gives one
// empty cell, and a tab at the end adds an empty last cell.
BrooksideCells BrooksideSplit(const std::string& line) {
  BrooksideCells cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string::npos) {
      cells.push_back(line.substr(start));
      return cells;
    }
    cells.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

// Cell n (1-based); absent cells end the read as a file of another kind.
const std::string& BrooksideCell(const BrooksideCells& cells, long long n) {
  // The thrown code passes through the parsing methods up to Read, which makes it the status.
  if (n < 1 || n > static_cast<long long>(cells.size())) throw BrooksideFile::BrooksideNotBrookside;
  return cells[static_cast<std::size_t>(n - 1)];
}

bool BrooksideHasCell(const BrooksideCells& cells, long long n) {
  return n >= 1 && n <= static_cast<long long>(cells.size());
}

bool BrooksideSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The leading decimal integer of a text (after blanks and a sign), 0 when
// it starts with none; held within int.
int BrooksideLeadingInt(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && BrooksideSpace(text[i])) ++i;
  bool negative = false;
  // Either sign is stepped over, but only "-" makes the result negative: " -12ab" gives -12.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  // Digits are still consumed once the value has reached INT_MAX, but no longer added. The largest
  // value possible before the cut is about ten times INT_MAX, well within long long.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (value < static_cast<long long>(INT_MAX)) value = value * 10 + (text[i] - '0');
  value = std::min<long long>(value, INT_MAX);
  return static_cast<int>(negative ? -value : value);
}

// The leading decimal number of a text, read with "." as decimal point
// whatever the locale; 0 when it starts with none.
double BrooksideLeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && BrooksideSpace(text[i])) ++i;
  // from_chars takes a minus sign but not a plus sign, so the plus is skipped by hand.
  if (i < text.size() && text[i] == '+') ++i;
  double value = 0;
  const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value,
                                      std::chars_format::general);
  // Text after the number is ignored, so "2.5 s" gives 2.5. A number outside the range of double
  // also ends up as 0.
  return result.ec == std::errc() ? value : 0.0;
}

// "[" integer ":" integer "]From", integers as C's "%i" reads them.
bool BrooksideIsPhaseHeader(const std::string& cell) {
  const char* p = cell.c_str();
  if (*p++ != '[') return false;
  char* end = nullptr;
  // Base 0 also accepts hexadecimal after "0x" and octal after a leading 0. The values are
  // dropped, because only the form of the cell counts.
  std::strtol(p, &end, 0);
  if (end == p || *end != ':') return false;
  p = end + 1;
  std::strtol(p, &end, 0);
  if (end == p) return false;
  return std::strcmp(end, "]From") == 0;
}

// Data file names and wafer ids are compared through this, so "W01" and "w01" are the same wafer.
int BrooksideCompareNoCase(const CString& a, const CString& b) { return strcasecmp(a.GetString(), b.GetString()); }

// The first white-space delimited word at or after the start of cell n.
std::string BrooksideCenterWord(const std::string& line, const BrooksideCells& cells, std::size_t n) {
  // The start of cell n is the length of the cells before it plus one tab for each, so the cells
  // must come from this very line and n must not exceed their number. The search runs on through
  // the line: for an empty cell it gives the first word of the next cell that has one.
  std::size_t start = 0;
  for (std::size_t i = 1; i < n; ++i) start += cells[i - 1].size() + 1;
  while (start < line.size() && BrooksideSpace(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !BrooksideSpace(line[end])) ++end;
  return line.substr(start, end - start);
}

// Grows the sink to at least the given size; rows grow by doubling (up to
// cap) so that a table filled row by row is not copied once per row.
void BrooksideEnsureSize(ReadSpreadSheetData* sink, int columns, long long row, long long cap) {
  const int haveColumns = sink->GetNumberOfColumns();
  const int haveRows = sink->GetNumberOfRows();
  // The sink is never made smaller. A row of 0 asks for width alone.
  if (haveColumns >= columns && haveRows >= row) return;
  long long rows = haveRows;
  // With 100 rows present and row 101 wanted, a cap of 1000 gives 200 rows and a cap of 150 gives
  // 150. The wanted row wins if it lies above both.
  if (rows < row) rows = std::max<long long>(row, std::min<long long>(cap, 2LL * haveRows));
  sink->SetDataSize(std::max(haveColumns, columns), static_cast<int>(rows));
}

}  // namespace

// Orders the keys of the wafer index and the variable columns, so ids or names that differ only in
// case share one entry.
bool BrooksideFile::NoCaseLess::operator()(const CString& a, const CString& b) const {
  return BrooksideCompareNoCase(a, b) < 0;
}

BrooksideFile::BrooksideFile() = default;

BrooksideFile::BrooksideFile(const BrooksideFile& other) : SpreadsheetFile(other) { *this = other; }

BrooksideFile& BrooksideFile::operator=(const BrooksideFile& other) {
  if (this == &other) return *this;
  SpreadsheetFile::operator=(other);
  m_path = other.m_path;
  m_detail = other.m_detail;
  m_warnings = other.m_warnings;
  // The source belongs to one object alone. The copy keeps the path but has no source, and needs
  // an Open of its own before it can read.
  m_source.reset();
  m_dataFiles = other.m_dataFiles;
  m_recipes = other.m_recipes;
  m_lots = other.m_lots;
  m_slots = other.m_slots;
  m_operations = other.m_operations;
  m_from = other.m_from;
  m_to = other.m_to;
  m_time = other.m_time;
  m_waferIndex = other.m_waferIndex;
  m_bPicky = other.m_bPicky;
  return *this;
}

// A failing source does not escape as an exception: the object is still built and carries the
// status, which Read returns. The name takes the place of a path and is what the source is later
// asked for.
BrooksideFile::BrooksideFile(const char* text, const char* name, bool centerPackage) : m_path(name ? name : "") {
  try {
    m_source = std::make_unique<BrooksideFileSource>(text, name, centerPackage);
  } catch (const Exception& e) {
    m_detail = e.Why().GetString();
    m_nStatus = BrooksideSourceFailed;
  }
}

BrooksideFile::~BrooksideFile() = default;

int BrooksideFile::EstablishSize() {
  // The true size is known only after the trend has been parsed, so a single cell is reported and
  // Read enlarges the sink as it goes.
  m_nColumns = 1;
  m_nRows = 1;
  m_bSizeKnown = 1;
  return 0;
}

void BrooksideFile::Close() {
  // Warnings and the per-wafer lists outlive the close. The path does not, so messages that name
  // the file have to be fetched before.
  m_source.reset();
  m_path.clear();
}

int BrooksideFile::Open(bool read, const char* path, OvImportOpenOptions*) {
  if (!read) return m_nStatus = StatusWrongMode;
  m_path = path ? path : "";
  // The old source goes first, so a failed open leaves none behind instead of the previous file's.
  m_source.reset();
  try {
    m_source = std::make_unique<BrooksideFileSource>(m_path.c_str());
  } catch (const Exception& e) {
    m_detail = e.Why().GetString();
    m_nStatus = BrooksideSourceFailed;
  }
  return m_nStatus;
}

void BrooksideFile::GetErrorMessage(char* buffer, unsigned size) {
  CString text;
  const char* path = m_path.c_str();
  switch (m_nStatus) {
    case 0: text = ""; break;
    case 1: text = "Not implemented yet!"; break;
    case 3: text = "Brookside files can only be read."; break;
    case BrooksideCannotOpen: text = OvString::Format("The file %s could not be opened.", path); break;
    case BrooksideNoFileLine:
      text = OvString::Format(
          "The file %s does not appear to be a Brookside file.\nA line starting with '\"File\"' could not be found.",
          path);
      break;
    case BrooksideNoPhaseColumns:
      text = OvString::Format(
          "The file %s does not appear to be a Brookside file.\nThe columns that specifies the start and end of each "
          "phase could not be found.",
          path);
      break;
    // For these codes the text was composed where the error arose, as only that place knew the
    // data file, wafer or cell concerned.
    case BrooksideDuplicatePhase:
    case BrooksideDifferentChambers:
    case BrooksideException:
    case BrooksideNoTimeColumn:
    case BrooksideUnexpectedEnd:
    case BrooksideNotANumber:
    case BrooksideSourceFailed:
    case BrooksideNoData: text = m_detail.c_str(); break;
    case BrooksideUnknownException:
      text = OvString::Format("An unknown exception occurred while reading the file %s.", path);
      break;
    case BrooksideNotBrookside: text = OvString::Format("The file %s does not appear to be a Brookside file.", path); break;
    case BrooksideDuplicateIds:
      text = OvString::Format("The file %s contains wafer with duplicate ids. Reading aborted", path);
      break;
    default: text = "Unknown error."; break;
  }
  CopyText(buffer, size, text.GetString());
}

// The pointer leads into m_warnings and holds only until that string changes or the object is
// destroyed.
const char* BrooksideFile::GetWarningMessage() { return m_warnings.c_str(); }

int BrooksideFile::GetIxFromWaferID(CString id) const {
  const auto found = m_waferIndex.find(id);
  // Positions count the accepted trend lines from 1, which leaves 0 free for an unknown id. A
  // wafer listed twice answers with its first line.
  return found == m_waferIndex.end() ? 0 : found->second;
}

int BrooksideFile::Read(ReadSpreadSheetData* sink) {
  if (m_nStatus != 0) return m_nStatus;
  if (!sink) return m_nStatus = StatusWrongMode;
  try {
    ReadTrend(sink);
  } catch (BrookSideErrors code) {
    m_nStatus = code;
  } catch (const Exception& e) {
    m_detail = OvString::Format("The following exception occurred while reading the file :\n%s", e.Why().GetString())
                   .GetString();
    m_nStatus = BrooksideException;
  } catch (...) {
    m_nStatus = BrooksideUnknownException;
  }
  return m_nStatus;
}

void BrooksideFile::ReadTrend(ReadSpreadSheetData* sink) {
  std::unique_ptr<std::istream> trend = m_source ? m_source->OpenEntry(m_path.c_str()) : nullptr;
  if (!trend || !*trend) throw BrooksideCannotOpen;

  std::string line;
  bool header = false;
  // Lines ahead of the header are passed over. The tab is part of the match, so a line starting
  // with "Filename" is not taken for it.
  while (BrooksideReadLine(*trend, line))
    if (line.compare(0, 5, "File\t") == 0) {
      header = true;
      break;
    }
  if (!header) throw BrooksideNoFileLine;
  const BrooksideCells headerCells = BrooksideSplit(line);
  // Element k belongs to phase k + 1 and holds the cell with its first row; the next cell holds
  // its last row.
  std::vector<int> phaseColumns;  // F(k), 1-based cells
  // The last cell ends with no tab after it, so it never counts.
  for (std::size_t i = 1; i + 1 < headerCells.size(); ++i)
    if (BrooksideIsPhaseHeader(headerCells[i])) phaseColumns.push_back(static_cast<int>(i + 1));
  if (phaseColumns.empty()) throw BrooksideNoPhaseColumns;

  std::vector<PhaseEntry> entries;
  std::vector<CString> duplicated;
  ReadTrendLines(*trend, phaseColumns, entries, duplicated);
  if (!duplicated.empty()) {
    // Sorted without regard to case, so the warning lists the wafers by id and not in trend order.
    std::sort(duplicated.begin(), duplicated.end(),
              [](const CString& a, const CString& b) { return BrooksideCompareNoCase(a, b) < 0; });
    m_warnings += "More than one entry for the following wafers was found.\n";
    for (const CString& id : duplicated) m_warnings += std::string(id.GetString()) + "\n";
  }

  long long lastRow = 0;
  AssignOutputRows(entries, lastRow);
  // Row 1 is kept for the names, so a last row of 1 means that no phase received any rows.
  if (lastRow <= 1) {
    m_detail = OvString::Format("The file %s does not contain any data.", m_path.c_str()).GetString();
    throw BrooksideNoData;
  }
  // The rows of a raw-data file that cannot be opened are written with only
  // wafer and phase, backed by no data: a trend whose ranges would make a
  // table beyond any real one is refused before anything is written.
  if (lastRow > kBrooksideMaxRows) throw BrooksideNotBrookside;

  std::vector<CString> variableNames;
  ReadRawData(sink, entries, static_cast<int>(lastRow), variableNames);

  // The names come last because each raw file may add variables, so the set is complete only now.
  // The tests leave out headings for columns the sink does not have.
  if (sink->GetNumberOfRows() >= 1) {
    const int columns = sink->GetNumberOfColumns();
    if (columns >= 1) sink->Set(1, 1, "Wafer (Batch)");
    if (columns >= 2) sink->Set(2, 1, "Interval (Phase)");
    if (columns >= 3) sink->Set(3, 1, "Time");
    // Uses the same numbering as ReadRawData, where variable i was given column 4 + i.
    for (std::size_t i = 0; i < variableNames.size(); ++i)
      sink->Set(static_cast<int>(4 + i), 1, variableNames[i].GetString());
  }
}

void BrooksideFile::ReadTrendLines(std::istream& trend, const std::vector<int>& phaseColumns,
                                   std::vector<PhaseEntry>& entries, std::vector<CString>& duplicated) {
  int unknownIds = 0, noneIds = 0, questionIds = 0;
  int accepted = 0;
  std::set<CString, NoCaseLess> duplicatedSet;
  std::string line;
  while (BrooksideReadLine(trend, line)) {
    const BrooksideCells cells = BrooksideSplit(line);
    // Blank and short lines end here, as do lines without a wafer id. Past this test cells 1 to 7
    // exist, which is why they are indexed directly below.
    if (!BrooksideHasCell(cells, 7) || cells[6].empty()) continue;
    const CString waferId(cells[6]);
    if (waferId.CompareNoCase("none") == 0) {
      ++noneIds;
      continue;
    }
    if (waferId.CompareNoCase("unknown") == 0) {
      ++unknownIds;
      continue;
    }
    if (cells[6][0] == '?') {
      ++questionIds;
      continue;
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(cells[3].empty() ? 0 : cells[3][0])));
    // The first accepted line fixes the chamber and every later one must agree. ReadRawData uses
    // the letter to pick the variables that belong to the table.
    if (!m_bChamberSet) {
      m_chamber = letter;
      m_bChamberSet = true;
    } else if (letter != m_chamber) {
      m_detail = OvString::Format("The file %s contains data from different chambers.", m_path.c_str()).GetString();
      throw BrooksideDifferentChambers;
    }

    // The wafer's overall range starts from cells 2 and 3 and is widened by the later phases,
    // while their durations are added up: rows 1 to 10 and then 11 to 25 give 1 to 25.
    int fromRow = BrooksideLeadingInt(BrooksideCell(cells, 2));
    int toRow = BrooksideLeadingInt(BrooksideCell(cells, 3));
    double duration = BrooksideLeadingNumber(BrooksideCell(cells, 9));
    for (std::size_t k = 1; k < phaseColumns.size(); ++k) {
      const long long f = phaseColumns[k];
      fromRow = std::min(fromRow, BrooksideLeadingInt(BrooksideCell(cells, f)));
      toRow = std::max(toRow, BrooksideLeadingInt(BrooksideCell(cells, f + 1)));
      duration += BrooksideLeadingNumber(BrooksideCell(cells, f + 2));
    }
    // These lists run in parallel, one element per accepted line, so an element must be added to
    // each or to none.
    m_dataFiles.emplace_back(cells[0]);
    m_recipes.emplace_back(cells[3]);
    m_lots.emplace_back(cells[4]);
    m_slots.emplace_back(cells[5]);
    m_operations.emplace_back(BrooksideHasCell(cells, 8) ? cells[7] : std::string());
    m_from.push_back(fromRow);
    m_to.push_back(toRow);
    m_time.push_back(static_cast<float>(duration));

    ++accepted;
    // emplace leaves an existing entry alone, so the index keeps the first line of a repeated
    // wafer. The later line still adds its phases to the table.
    if (!m_waferIndex.emplace(waferId, accepted).second) {
      if (m_bPicky) throw BrooksideDuplicateIds;
      // The set makes sure that a wafer found three times is named once in the warning.
      if (duplicatedSet.insert(waferId).second) duplicated.push_back(waferId);
    }

    for (std::size_t k = 0; k < phaseColumns.size(); ++k) {
      const int phase = static_cast<int>(k + 1);
      const long long f = phaseColumns[k];
      // The first phase has its duration in cell 9; a later one has it right after its last row.
      const long long durationCell = k == 0 ? 9 : f + 2;
      if (!BrooksideHasCell(cells, durationCell)) throw BrooksideNotBrookside;
      // A duration of -999 marks a phase without data. It gets a warning but no entry, and so
      // takes up no rows in the table.
      if (strcasecmp(cells[static_cast<std::size_t>(durationCell - 1)].c_str(), "-999") == 0) {
        m_warnings += OvString::Format("All data for wafer %s, phase %i, are missing. Phase skipped\n",
                                       waferId.GetString(), phase)
                          .GetString();
        continue;
      }
      PhaseEntry entry;
      entry.dataFile = CString(cells[0]);
      entry.waferId = waferId;
      entry.fromRow = BrooksideLeadingInt(BrooksideCell(cells, f));
      entry.toRow = BrooksideLeadingInt(BrooksideCell(cells, f + 1));
      entry.phase = phase;
      // Rows are counted from 1; a range that runs backwards names no row.
      if (entry.fromRow < 1 || entry.toRow < entry.fromRow) throw BrooksideNotBrookside;
      // Keeps the list sorted by data file and then by first row, which ReadRawData needs to read
      // each file in one forward pass. An entry with the same file and first row as an existing
      // one goes ahead of it.
      const auto place = std::find_if(entries.begin(), entries.end(), [&](const PhaseEntry& other) {
        const int files = BrooksideCompareNoCase(other.dataFile, entry.dataFile);
        return files > 0 || (files == 0 && other.fromRow >= entry.fromRow);
      });
      // Phases are handled in rising order, so the same wafer right behind the new place means
      // that an entry added earlier lies later in the list. If file and range are equal too, the
      // phase is a plain duplicate and the read ends.
      if (place != entries.end() && BrooksideCompareNoCase(place->waferId, entry.waferId) == 0) {
        if (BrooksideCompareNoCase(place->dataFile, entry.dataFile) == 0 && place->fromRow == entry.fromRow &&
            place->toRow == entry.toRow) {
          m_detail = OvString::Format("File %s: Contains duplicate phase entries for the wafer %s.", m_path.c_str(),
                                      waferId.GetString())
                         .GetString();
          throw BrooksideDuplicatePhase;
        }
        m_warnings += OvString::Format("File %s: The phases for the wafer %s are not in order.\n", m_path.c_str(),
                                       waferId.GetString())
                          .GetString();
        // Both marks are set before the insertion, which may move the elements and leave the
        // iterator unusable.
        place->outOfOrder = true;
        entry.outOfOrder = true;
      }
      entries.insert(place, entry);
    }
  }
  if (unknownIds || noneIds || questionIds) {
    // Kept for the end of the warnings, after the raw-data remarks.
    m_skipNotes.clear();
    if (unknownIds)
      m_skipNotes += OvString::Format("%i wafer(s) had an ID of 'unknown'. The wafers were skipped.\n", unknownIds)
                         .GetString();
    if (noneIds)
      m_skipNotes +=
          OvString::Format("%i wafer(s) had an ID of 'none'. The wafers were skipped.\n", noneIds).GetString();
    if (questionIds)
      m_skipNotes +=
          OvString::Format("%i wafer(s) had an ID that started with '?'. The wafers were skipped.\n", questionIds)
              .GetString();
  }
}

void BrooksideFile::AssignOutputRows(std::vector<PhaseEntry>& entries, long long& lastRow) {
  // The next free row of the table, starting below the names.
  long long counter = 2;
  std::size_t i = 0;
  while (i < entries.size()) {
    PhaseEntry& entry = entries[i];
    if (!entry.outOfOrder) {
      entry.firstOutputRow = counter;
      // Both ends count: rows 5 to 9 move the counter on by 9 - 5 + 1 = 5.
      counter += static_cast<long long>(entry.toRow) - entry.fromRow + 1;
      ++i;
      continue;
    }
    // Gathers the run that starts at an entry out of order: following entries of the same file
    // belong to it while their phase does not exceed the largest seen so far.
    std::size_t end = i + 1;
    int largest = entry.phase;
    while (end < entries.size() && BrooksideCompareNoCase(entries[end].dataFile, entry.dataFile) == 0 &&
           entries[end].phase <= largest) {
      largest = std::max(largest, entries[end].phase);
      ++end;
    }
    std::set<int> phases;
    for (std::size_t j = i; j < end; ++j) {
      // The mark spreads to the whole run, so ReadRawData leaves the time empty for all of it and
      // not just for the pair that was found.
      entries[j].outOfOrder = true;
      phases.insert(entries[j].phase);
    }
    // The set yields the phases in rising order. If phase 2 has raw rows 1 to 10 and phase 1 has
    // 11 to 20, with the counter at 2, phase 1 gets table rows 2 to 11 and phase 2 gets 12 to 21.
    for (int phase : phases)
      for (std::size_t j = i; j < end; ++j)
        if (entries[j].phase == phase) {
          entries[j].firstOutputRow = counter;
          counter += static_cast<long long>(entries[j].toRow) - entries[j].fromRow + 1;
          break;
        }
    i += phases.size();
  }
  // The counter points at the next free row, so the last one used is one less; an empty list gives
  // 1.
  lastRow = counter - 1;
}

void BrooksideFile::ReadRawData(ReadSpreadSheetData* sink, std::vector<PhaseEntry>& entries, int lastRow,
                                std::vector<CString>& variableNames) {
  // Shared by all raw files, so a variable keeps its column from one file to the next.
  std::map<CString, int, NoCaseLess> variableColumns;
  bool differentVariables = false;
  std::vector<std::string> unplaced;
  std::size_t i = 0;
  while (i < entries.size()) {
    // The entries of one raw-data file follow each other in the list.
    std::size_t end = i + 1;
    while (end < entries.size() && BrooksideCompareNoCase(entries[end].dataFile, entries[i].dataFile) == 0) ++end;
    const CString& dataFile = entries[i].dataFile;
    bool outsideFolder = false;
    std::unique_ptr<std::istream> raw = m_source->OpenEntry(dataFile.GetString(), &outsideFolder);
    // A raw file that cannot be opened is no error: its wafers go into the warnings, their
    // reserved rows get wafer and phase, and the read carries on with the next file.
    if (!raw || !*raw) {
      if (outsideFolder)
        m_warnings += OvString::Format("The data file %s lies outside the folder of the trend (by its name or "
                                       "through a symbolic link) and was skipped.\nData could not be read for the "
                                       "following wafers.\n",
                                       dataFile.GetString())
                          .GetString();
      else
        m_warnings += OvString::Format(
                          "Opening the data file %s failed.\nData could not be read for the following wafers.\n",
                          dataFile.GetString())
                          .GetString();
      for (std::size_t j = i; j < end; ++j) {
        const PhaseEntry& entry = entries[j];
        m_warnings += OvString::Format("%s phase %i\n", entry.waferId.GetString(), entry.phase).GetString();
        if (entry.firstOutputRow < 0) continue;
        // With first output row 12 and raw rows 1 to 10 the last row is 12 + 10 - 1 = 21.
        const long long last = entry.firstOutputRow + entry.toRow - entry.fromRow;
        for (long long row = entry.firstOutputRow; row <= last; ++row) {
          BrooksideEnsureSize(sink, 2, row, lastRow);
          sink->Set(1, static_cast<int>(row), entry.waferId.GetString());
          sink->Set(2, static_cast<int>(row), entry.phase);
        }
      }
      i = end;
      continue;
    }

    std::string line;
    // Results are ignored here because a file that ends within these four lines also fails the
    // read that follows.
    for (int skip = 0; skip < 4; ++skip) BrooksideReadLine(*raw, line);
    if (!BrooksideReadLine(*raw, line)) throw BrooksideNotBrookside;
    const long long extra = BrooksideLeadingInt(BrooksideCell(BrooksideSplit(line), 1));
    bool more = true;
    for (long long skip = 0; more && skip < extra + 1; ++skip) more = BrooksideReadLine(*raw, line);
    BrooksideCells header;
    if (more && BrooksideReadLine(*raw, line)) header = BrooksideSplit(line);
    // The header is also empty when the file ended too early, so both cases give the same error.
    if (header.empty() || strcasecmp(header[0].c_str(), "Time") != 0) {
      m_detail =
          OvString::Format("The 'Time' column could not be found in the data file %s.", dataFile.GetString())
              .GetString();
      throw BrooksideNoTimeColumn;
    }
    // Time is the first cell and goes to column 3, as columns 1 and 2 take wafer and phase.
    std::vector<std::pair<std::size_t, int>> mapped{{1, 3}};  // cell, output column
    for (std::size_t cell = 2; cell <= header.size(); ++cell) {
      const std::string& name = header[cell - 1];
      // Variables whose first letter is not the chamber's, in either case, are left out of the
      // table.
      if (name.empty() || static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))) != m_chamber) continue;
      auto found = variableColumns.find(CString(name));
      if (found == variableColumns.end()) {
        // The size is taken before the name is added, so the first variable gets column 4 and the
        // next one column 5.
        found = variableColumns.emplace(CString(name), 4 + static_cast<int>(variableNames.size())).first;
        variableNames.emplace_back(name);
      }
      mapped.emplace_back(cell, found->second);
    }
    const int columns = 3 + static_cast<int>(variableNames.size());
    if (sink->GetNumberOfColumns() < columns) {
      if (i > 0) differentVariables = true;
      // Row 0 widens the table without adding rows.
      BrooksideEnsureSize(sink, columns, 0, lastRow);
    }

    // Counts the lines after the header and runs on across the entries of this file, because the
    // stream is not rewound between them.
    long long lineNumber = 0;
    for (std::size_t j = i; j < end; ++j) {
      const PhaseEntry& entry = entries[j];
      if (entry.firstOutputRow < 0) {
        unplaced.push_back(OvString::Format("%s phase %i\n", entry.waferId.GetString(), entry.phase).GetString());
        continue;
      }
      const long long count = static_cast<long long>(entry.toRow) - entry.fromRow + 1;
      for (long long n = 0; n < count; ++n) {
        // The lines before the entry's first row are passed over.
        do {
          if (!BrooksideReadLine(*raw, line)) {
            m_detail = OvString::Format("Unexpected end of file in %s.", dataFile.GetString()).GetString();
            throw BrooksideUnexpectedEnd;
          }
          ++lineNumber;
        } while (n == 0 && lineNumber < entry.fromRow);
        const int row = static_cast<int>(entry.firstOutputRow + n);
        BrooksideEnsureSize(sink, columns, row, lastRow);
        const BrooksideCells cells = BrooksideSplit(line);
        for (const auto& [cell, column] : mapped) {
          // A data line with too few cells ends the whole read, as does text that is no number.
          const std::string& text = BrooksideCell(cells, static_cast<long long>(cell));
          float value = 0;
          if (!OvString::ToFloat(text.c_str(), value)) {
            m_detail = OvString::Format("File %s: Found '%s' when expecting a number.", dataFile.GetString(),
                                        text.c_str())
                           .GetString();
            throw BrooksideNotANumber;
          }
          // -999 marks a missing measurement and becomes an empty cell. The time is still parsed
          // for entries out of order, so a bad time cell is an error there too.
          if (value == -999.0f || (column == 3 && entry.outOfOrder))
            sink->Set(column, row, "");
          else
            sink->Set(column, row, value);
        }
        sink->Set(1, row, entry.waferId.GetString());
        sink->Set(2, row, entry.phase);
      }
    }
    i = end;
  }
  // Brings the sink to its full height if the rows written did not reach it.
  if (sink->GetNumberOfRows() < lastRow) BrooksideEnsureSize(sink, sink->GetNumberOfColumns(), lastRow, lastRow);
  if (!unplaced.empty()) {
    m_warnings += "Two wafers share rows of one data file; no rows were left for the following wafers.\n";
    for (const std::string& text : unplaced) m_warnings += text;
  }
  if (differentVariables) m_warnings += "All the data files did not contain the same variables.\n";
  // Added at the very end, so the notes on skipped wafers follow the remarks on the raw files.
  m_warnings += m_skipNotes;
}

int BrooksideFile::GetCentering(std::map<CString, float>& centering) {
  if (m_nStatus != 0) return m_nStatus;
  std::unique_ptr<std::istream> in = m_source ? m_source->OpenEntry(m_path.c_str()) : nullptr;
  if (!in || !*in) return m_nStatus = BrooksideCannotOpen;
  std::string line;
  // Declared outside the loop: a line with fewer than four cells takes over the value of the line
  // before it, or 0 if there was none.
  float value = 0;
  while (BrooksideReadLine(*in, line)) {
    if (line.empty()) continue;
    const BrooksideCells cells = BrooksideSplit(line);
    // The test is needed because the word search indexes the cells before n and must not go past
    // the last one. An absent cell gives an empty word.
    auto word = [&](std::size_t n) { return n <= cells.size() ? BrooksideCenterWord(line, cells, n) : std::string(); };
    const std::string k1 = word(1), k2 = word(2), k3 = word(3);
    if (cells.size() >= 4) value = static_cast<float>(BrooksideLeadingNumber(word(4)));
    std::size_t start = 0;
    // Splits the second word at each "$" and stores the value under every part: "X", "A$B" and "Z"
    // give the keys "X:A:Z" and "X:B:Z". Without a "$" there is a single key.
    for (;;) {
      const std::size_t dollar = k2.find('$', start);
      const std::string part = k2.substr(start, dollar == std::string::npos ? std::string::npos : dollar - start);
      // An existing key is kept, so the first line wins, and so does anything the caller already
      // had in the map.
      centering.emplace(CString(k1 + ":" + part + ":" + k3), value);
      if (dollar == std::string::npos) break;
      start = dollar + 1;
    }
  }
  return 0;
}

int BrooksideFile::GetCentering(CString& first, CString& second, CString& third, float& value) {
  if (m_nStatus != 0) return m_nStatus;
  std::unique_ptr<std::istream> in = m_source ? m_source->OpenEntry(m_path.c_str()) : nullptr;
  if (!in || !*in) return m_nStatus = BrooksideCannotOpen;
  std::string line;
  while (BrooksideReadLine(*in, line)) {
    // Only the first line whose first cell is exactly "SetPoint" is used. Without one, the
    // arguments keep the values they came with and the result is still 0.
    if (line.compare(0, 9, "SetPoint\t") != 0) continue;
    const BrooksideCells cells = BrooksideSplit(line);
    // Each cell is tested on its own, so a short line fills the arguments it has cells for and
    // leaves the others alone.
    if (cells.size() >= 2) first = BrooksideCenterWord(line, cells, 2);
    if (cells.size() >= 3) second = BrooksideCenterWord(line, cells, 3);
    if (cells.size() >= 4) third = BrooksideCenterWord(line, cells, 4);
    if (cells.size() >= 5) value = static_cast<float>(BrooksideLeadingNumber(BrooksideCenterWord(line, cells, 5)));
    break;
  }
  // Reaching the end of the text does not count as bad; this catches a failure of the stream
  // itself.
  if (in->bad()) return BrooksideNotBrookside;
  return 0;
}

// The suffix literal holds two zero-terminated names, and the zero that closes the literal adds an
// empty one after them.
BrooksideFileFileFactory::BrooksideFileFileFactory()
    : SprFileFactory("Brookside File", "Brookside Files (*.trn; *.pkg)", nullptr, 2, ".trn\0.pkg\0", false, true,
                     false, true, false) {}

// Gives the same answer for any path without opening it. Whether the file fits shows only in Read,
// which reports a missing "File" line or missing phase columns.
SprFileFactory::MyKindOfFile BrooksideFileFileFactory::IsMyKindOfFile(const char*) { return CannotTell; }

// Ownership passes to the caller, as the factory keeps no pointer.
SpreadsheetFile* BrooksideFileFileFactory::NewSpreadsheetFile() { return new BrooksideFile; }
