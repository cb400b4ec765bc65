#include "app/project/SpreadsheetLayout.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/core/HeadlessMode.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateHelpers.h"
#include "fileimport/ImportHelper.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/TaskTeam.h"
#include "utilities/Exception.h"
#include "utilities/files/OvFile.h"
#include "utilities/strings/OvString.h"
#include "utilities/system/OvSystemInfo.h"
#include "utilities/usercomm/UserComm.h"

namespace {

// The heading the instrument readers give their column of observation
// numbers.
const char* const kReaderIdHeading = "Primary ID";

// An imported cell that holds exactly -99 keeps a value next to it, so that
// it is not read as missing.
const float kImportedMinus99 = -99.0001f;
// The tolerance of the whole-number test of the column classifier.
const double kWholeNumberTolerance = 1.1920928955078125e-7;
// Rows of role 8 in a row beyond which they are taken for data after all.
const int kMostSecondaryRows = 5;
// Under the header, fewer ordered numbers than this are an observation: a
// row of n random values is ordered with a chance of 2 in n! (two values
// always are, three one time in three), while an axis of names has many.
const int kFewestOrderedNames = 8;

std::function<CString()>& NotAvailableSource() {
  static std::function<CString()> source;
  return source;
}

// Whether no text of a number can be the not-available text: a number's
// text holds a digit, or names infinity or NaN.
bool NoNumberShowsAs(const CString& notAvailable) {
  const std::string& text = notAvailable.str();
  if (std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("inf") == std::string::npos && lower.find("nan") == std::string::npos;
}

// The detection's view of one sheet.
class LayoutDetector {
public:
  LayoutDetector(OzmiraSpreadSheet& sheet, const TemplateConfiguration& configuration,
                 const KnownColumnRoles* knownRoles, const std::vector<CString>* secondaryIdNames)
      : s(sheet),
        configuration(configuration),
        knownRoles(knownRoles),
        secondaryIdNames(secondaryIdNames),
        notAvailable(GetSheetNotAvailableText()),
        numberIsNeverNotAvailable(NoNumberShowsAs(notAvailable)) {}

  void DetectRows();
  void DetectColumns(bool useKnownRoles);
  void ApplyKnownColumnRoles(const std::vector<CString>* names);

private:
  int R() const { return s.RowCount(); }
  int K() const { return s.ColumnCount(); }
  int& RowRole(int t) { return s.mRowTypes[t - 1]; }
  int& ColumnRole(int c) { return s.mColumnTypes[c - 1]; }
  bool IsEmptyText(const CString& text) const { return text.IsEmpty() || (!notAvailable.IsEmpty() && text == notAvailable); }
  bool IsEmptyCell(int t, int c) const { return IsEmptyText(s.GetCellText(t, c)); }
  int CountRows(int role) const {
    return static_cast<int>(std::count(s.mRowTypes.begin(), s.mRowTypes.end(), role));
  }
  // Scans row t; true when the row must be scanned once more from the start.
  bool ScanRow(int t);
  // Judges row t as a possible header (first non-empty cell in column c);
  // true when row t must be scanned again.
  bool JudgeHeader(int t, int c);
  // leftNumeric: some column left of c is quantitative (X or Y).
  void ClassifyImportColumn(int c, bool leftNumeric);
  bool IsSecondaryIdName(const CString& text) const {
    return secondaryIdNames != nullptr &&
           std::find(secondaryIdNames->begin(), secondaryIdNames->end(), text) != secondaryIdNames->end();
  }
  int HeaderRole(const CString& header) const;
  // The header verdict of row t (first non-empty cell in column c): the row
  // classifier looks at columns 2 to 50, which a sheet of one column does
  // not have; there a text that is no number names the column.
  int HeaderVerdict(int t, int c) const;
  // The verdict on row t as a row of names with gaps in it, counted from
  // its first non-empty cell in column c (see HeaderVerdict).
  int NamesWithGapsVerdict(int t, int c) const;
  // Row t's columns 2 to 50 as the classifier counts them, and whether a
  // number among them is not whole.
  void CountRowCells(int t, int& numbers, int& texts, bool& fractions) const;
  // The classifier's verdict on a row under the header, where a row that
  // is ordered only because it holds few numbers goes on as data.
  int NameRowVerdict(int t) const;
  // Whether row t holds more numbers than texts, as the row classifier
  // counts them (a sheet of one column: whether its cell is a number).
  bool RowOfNumbers(int t) const;

  OzmiraSpreadSheet& s;
  const TemplateConfiguration& configuration;
  const KnownColumnRoles* knownRoles;
  const std::vector<CString>* secondaryIdNames;
  const CString notAvailable;
  // No cell that holds a number shows the not-available text, so such a
  // cell is known not to be empty without its text being formed.
  const bool numberIsNeverNotAvailable;

public:
  bool primaryFound = false;
  bool candidateSeen = false;
  bool secondaryClosed = false;
  // Some row was taken for data because it holds a number.
  bool numberSeen = false;
  // Rows excluded only for want of a number so far.
  std::vector<int> textRows;
  // Before any header, a row of numbers was judged to be none.
  bool numbersBeforeHeader = false;
  // The header row's names start in the file's first column (none of them
  // was given by the detection).
  bool namesFromTheFirstColumn = false;
};

void LayoutDetector::DetectRows() {
  s.mRowTypes.assign(static_cast<std::size_t>(R()), DataRow);
  s.mColumnTypes.assign(static_cast<std::size_t>(K()), NotSet);
  for (int t = 1; t <= R(); ++t) {
    // A row is scanned again at most once: after the promotion of a
    // candidate header primaryFound holds and no further rescan is asked.
    if (ScanRow(t)) ScanRow(t);
  }
  // In a table without numbers a row of texts is an observation like any
  // other: it cannot wait for a number.
  if (!numberSeen)
    for (int t : textRows)
      if (RowRole(t) == ExcludedRow) RowRole(t) = DataRow;
  if (CountRows(PrimaryVarID) == 0) {
    s.mRowTypes.assign(static_cast<std::size_t>(R()), DataRow);
  } else if (CountRows(PrimaryVarID) + CountRows(SecondaryVarID) >= R()) {
    for (int& role : s.mRowTypes)
      if (role == SecondaryVarID) role = DataRow;
  }
}

bool LayoutDetector::ScanRow(int t) {
  bool started = false;
  for (int c = 1; c <= K(); ++c) {
    // Once the row has started, its first number makes it data.
    if (started && numberIsNeverNotAvailable && s.HasValue(c, t)) {
      RowRole(t) = DataRow;
      numberSeen = true;
      return false;
    }
    const CString text = s.GetCellText(t, c);
    if (!started) {
      if (IsEmptyText(text)) continue;
      started = true;
      if (c == 1 && text.Left(1) == "/") {
        RowRole(t) = ExcludedRow;  // a comment row
        return false;
      }
      if (!primaryFound) return JudgeHeader(t, c);
      if (IsSecondaryIdName(text)) {
        RowRole(t) = SecondaryVarID;
        return false;
      }
      // The spectral readers' extra observation of the ordinal values (the
      // user asked for it as an observation): numbered as one under the
      // readers' "Primary ID" heading, right below it; its evenly spaced
      // numbers make it no name row.
      if (c == 1 && t > 1 && RowRole(t - 1) == PrimaryVarID && s.GetCellText(t - 1, 1) == kReaderIdHeading &&
          s.HasValue(1, t)) {
        RowRole(t) = DataRow;
        numberSeen = true;
        return false;
      }
      if (!secondaryClosed && t > 1 && (RowRole(t - 1) == PrimaryVarID || RowRole(t - 1) == SecondaryVarID)) {
        const int verdict = NameRowVerdict(t);
        if (verdict == ExcludedRow) continue;
        const int marked = CountRows(SecondaryVarID) + (verdict == PrimaryVarID ? 1 : 0) -
                           (RowRole(t) == SecondaryVarID ? 1 : 0);
        RowRole(t) = SecondaryVarID;
        if (marked > kMostSecondaryRows) {
          for (int& role : s.mRowTypes)
            if (role == SecondaryVarID) role = DataRow;
          secondaryClosed = true;
        }
        return false;
      }
      if (s.HasValue(c, t)) {
        RowRole(t) = DataRow;
        numberSeen = true;
        return false;
      }
      RowRole(t) = ExcludedRow;  // for now: a later number makes it data
      textRows.push_back(t);
      continue;
    }
    if (!IsEmptyText(text) && s.HasValue(c, t)) {
      RowRole(t) = DataRow;
      numberSeen = true;
      return false;
    }
  }
  if (!started) RowRole(t) = ExcludedRow;
  return false;
}

void LayoutDetector::CountRowCells(int t, int& numbers, int& texts, bool& fractions) const {
  // The classifier's own count: its columns, texts and numbers.
  numbers = texts = 0;
  fractions = false;
  for (int c = 2; c <= std::min(K(), 50); ++c) {
    if (s.GetCellText(t, c).IsEmpty()) continue;
    if (s.IsNotNumber(c, t)) {
      ++texts;
    } else if (!IsNCMisVal(s.GetCellValue(c, t))) {
      ++numbers;
      const float value = s.GetCellValue(c, t);
      if (value != std::trunc(value)) fractions = true;
    }
  }
}

int LayoutDetector::HeaderVerdict(int t, int c) const {
  if (K() == 1) return s.HasValue(1, t) ? ExcludedRow : PrimaryVarID;
  const int verdict = s.ClassifyRow(t);
  if (verdict == ExcludedRow) return NamesWithGapsVerdict(t, c);
  if (verdict != PrimaryVarID) return verdict;
  int numbers = 0, texts = 0;
  bool fractions = false;
  CountRowCells(t, numbers, texts, fractions);
  // Numbers in order that are not whole are a measurement, not names: the
  // first row of a table of numbers alone (two or three columns of them
  // are in order by chance) is data.
  return numbers > texts && fractions ? ExcludedRow : verdict;
}

int LayoutDetector::NamesWithGapsVerdict(int t, int c) const {
  // The classifier counts the texts of columns 2 on against the whole
  // width: in a narrow table one header cell left empty (a column nobody
  // named, the cells a merged heading covers) made the row of names none,
  // and the table's first row of data, or no row, named the columns. A row
  // of texts only, from its first non-empty cell on more texts than gaps,
  // names them; a lone text (a title) does not.
  const int last = std::min(K(), 50);
  int texts = 0;
  bool unique = true;
  std::set<CString> seen;
  for (int k = c; k <= last; ++k) {
    const CString text = s.GetCellText(t, k);
    if (IsEmptyText(text)) continue;
    if (!s.IsNotNumber(k, t)) return ExcludedRow;
    ++texts;
    if (unique && text.Left(1) != "/" && text.Find("Primary") < 0) unique = seen.insert(text).second;
  }
  if (texts < 2 || texts * 2 <= last - c + 1) return ExcludedRow;
  return unique ? PrimaryVarID : SecondaryVarID;
}

int LayoutDetector::NameRowVerdict(int t) const {
  const int verdict = s.ClassifyRow(t);
  int numbers = 0, texts = 0;
  bool fractions = false;
  CountRowCells(t, numbers, texts, fractions);
  // Evenly stepping numbers right under the names that start with a
  // number of a named first column, numbers in the rows below too, are the
  // first observation (1, 0.5, 1.5, 2.5 under ID, a, b, c), not an axis:
  // an axis leaves that cell empty or names itself there.
  if (verdict == SecondaryVarID && numbers > texts && namesFromTheFirstColumn && t > 1 && t < R() &&
      s.mRowTypes[t - 2] == PrimaryVarID && s.HasValue(1, t) && s.HasValue(1, t + 1) && s.IsNotNumber(1, t - 1))
    return ExcludedRow;
  if (verdict != PrimaryVarID) return verdict;
  // More numbers than texts gave the verdict for their order alone: few of
  // them are ordered by chance, and ordered fractions unevenly spaced are
  // measurements (a spectrum rising or falling over the range kept), not
  // numbers that name the columns.
  return numbers > texts && (numbers < kFewestOrderedNames || fractions) ? ExcludedRow : verdict;
}

bool LayoutDetector::RowOfNumbers(int t) const {
  if (K() == 1) return s.HasValue(1, t);
  int numbers = 0, texts = 0;
  bool fractions = false;
  CountRowCells(t, numbers, texts, fractions);
  return numbers > texts;
}

bool LayoutDetector::JudgeHeader(int t, int c) {
  int verdict = HeaderVerdict(t, c);
  // Under a row of numbers that was no header, a row of numbers is no
  // header either: taken for one, it would name the columns and set every
  // row above it apart, rows of data that the table begins with (a table
  // without names, whose rows now and then step evenly or in order).
  const bool numbers = RowOfNumbers(t);
  if (numbersBeforeHeader && numbers) verdict = ExcludedRow;
  if (!candidateSeen) {
    RowRole(t) = verdict;
    if (verdict == SecondaryVarID) {
      candidateSeen = true;
    } else if (verdict == ExcludedRow) {
      const float number = s.GetCellValue(c, t);
      if (s.HasValue(c, t) && number != std::trunc(number)) {
        RowRole(t) = DataRow;
        numberSeen = true;
      }
      if (numbers) numbersBeforeHeader = true;
    } else if (verdict == PrimaryVarID) {
      primaryFound = true;
      namesFromTheFirstColumn = c == 1;
      for (int k = 1; k < c; ++k) {
        CString name;
        name.Format("OBSID_%d", k);
        s.SetCellText(k, t, name);
      }
    }
    return false;
  }
  if (verdict == ExcludedRow) {
    // The topmost candidate was the header after all (an axis of numbers).
    for (int k = 1; k <= R(); ++k) {
      if (RowRole(k) == SecondaryVarID) {
        RowRole(k) = PrimaryVarID;
        break;
      }
    }
    primaryFound = true;
    RowRole(t) = DataRow;
    return true;
  }
  if (verdict == PrimaryVarID) {
    RowRole(t) = PrimaryVarID;
    primaryFound = true;
    namesFromTheFirstColumn = c == 1;
  } else if (verdict == SecondaryVarID) {
    RowRole(t) = SecondaryVarID;
  }
  return false;
}

int LayoutDetector::HeaderRole(const CString& header) const {
  if (configuration.generatedVariables.Contains(header)) return ExcludedColumn;
  if (!configuration.groupBy.column.IsEmpty() && header.CompareNoCase(configuration.groupBy.column) == 0)
    return ObsIDGroup;
  if (configuration.IsIdVariable(header) || header.CompareNoCase("Primary ID") == 0 ||
      header.CompareNoCase("OBSNUM") == 0 || header.CompareNoCase("OBSNAM") == 0 || header.Left(12) == "Obs. Sec. ID")
    return SecondaryObsID;
  if (configuration.IsQualitativeVariable(header)) return CategoricalGroup;
  if (configuration.IsYVariable(header)) return ContinuousY;
  if (configuration.IsExcludedVariable(header)) return ContinuousExcluded;
  // A heading that starts with "/" marks a column of remarks, as it marks
  // a row. An empty heading decides nothing: the column's data does, and
  // the column is named with the others that lack a name.
  if (!IsEmptyText(header) && header.Left(1) == "/") return ExcludedColumn;
  return 0;
}

void LayoutDetector::ClassifyImportColumn(int c, bool leftNumeric) {
  if (ColumnRole(c) != NotSet) return;
  const int rows = R();
  const int step = rows > 1000 ? static_cast<int>(std::sqrt(static_cast<double>(rows))) : 1;
  int numbers = 0, texts = 0;
  bool anyCell = false, irregular = false, integral = true;
  int direction = 0;
  bool haveWhole = false;
  double lastWhole = 0.0;
  // Right of the last name, under no name of its own: a column of the
  // table (a heading merged with its left neighbour), or the extra fields
  // of rows longer than the header, which the reader leaves out.
  bool beyondTheNames = false;
  int dataRows = 0;
  for (int t = 1; t <= rows; t += (numbers + texts > step ? step : 1)) {
    const int role = RowRole(t);
    if (role == PrimaryVarID) {
      const CString header = s.GetCellText(t, c);
      if (!IsEmptyText(header)) anyCell = true;
      if (IsEmptyText(header) && knownRoles == nullptr) {
        beyondTheNames = true;
        for (int k = c + 1; k <= K() && beyondTheNames; ++k) beyondTheNames = IsEmptyCell(t, k);
      }
      if (knownRoles != nullptr) {
        const auto found = knownRoles->find(header);
        if (found != knownRoles->end()) {
          ColumnRole(c) = found->second;
          return;
        }
        continue;
      }
      if (const int fromHeader = HeaderRole(header)) {
        ColumnRole(c) = fromHeader;
        return;
      }
      continue;
    }
    if (role == DataRow) ++dataRows;
    if (role != DataRow || IsEmptyCell(t, c)) continue;
    anyCell = true;
    if (!s.HasValue(c, t)) {
      ++texts;
      continue;
    }
    ++numbers;
    const double value = s.GetCellValue(c, t);
    const double whole = std::trunc(value);
    if (CompareWithTolerance(value, whole, kWholeNumberTolerance) != 0) {
      irregular = true;
    } else if (haveWhole && whole != lastWhole) {
      const int now = whole > lastWhole ? 1 : -1;
      if (direction == 0)
        direction = now;
      else if (now != direction)
        irregular = true;
      lastWhole = whole;
    } else if (!haveWhole) {
      haveWhole = true;
      lastWhole = whole;
    }
    if (c == 1) {
      std::int64_t parsed = 0;
      if (!OvString::ToInt64(s.GetStringValue(c, t), parsed)) integral = false;
    }
  }
  // A column of the table fills at least half of its rows.
  if (!anyCell || (beyondTheNames && 2 * (numbers + texts) < dataRows)) {
    ColumnRole(c) = ExcludedColumn;
    return;
  }
  if (numbers + texts <= 3) irregular = true;
  const bool moreTexts = numbers < texts;
  if (leftNumeric)
    ColumnRole(c) = moreTexts ? CategoricalX : ContinuousX;
  else
    ColumnRole(c) = moreTexts || !irregular ? SecondaryObsID : ContinuousX;

  if ((leftNumeric && moreTexts) || (c == 1 && integral)) {
    std::set<CString> seen;
    bool repeats = false;
    const auto visit = [&](int t) {
      if (repeats || t < 1 || t > rows || RowRole(t) != DataRow) return;
      const CString text = s.GetCellText(t, c);
      if (!IsEmptyText(text) && !seen.insert(text).second) repeats = true;
    };
    int t = 1;
    for (; t <= std::min(step, rows); ++t) visit(t);
    const int tailStart = std::max(rows - step + 1, t);
    for (; t < tailStart; t += step) visit(t);
    for (t = tailStart; t <= rows; ++t) visit(t);
    if (!repeats) ColumnRole(c) = SecondaryObsID;
  }
}

void LayoutDetector::DetectColumns(bool useKnownRoles) {
  s.mColumnTypes.assign(static_cast<std::size_t>(K()), NotSet);
  if (useKnownRoles) {
    ApplyKnownColumnRoles(secondaryIdNames);
    return;
  }
  bool leftNumeric = false;
  for (int c = 1; c <= K(); ++c) {
    ClassifyImportColumn(c, leftNumeric);
    if (ColumnRole(c) == ContinuousX || ColumnRole(c) == ContinuousY) leftNumeric = true;
  }
  int x = 0, y = 0, group = 0;
  s.CountColumnKinds(x, y, group);
  if (x == 0 && y == 0) {
    for (int c = 2; c <= K(); ++c)
      if (ColumnRole(c) == SecondaryObsID) ColumnRole(c) = CategoricalX;
  } else if (secondaryClosed && s.FindPrimaryVariableIDRow() > 0) {
    // Name rows that were taken for data when too many of them came in a row.
    for (int t = 1; t <= std::min(R(), 5); ++t) {
      for (int c = 1; c <= std::min(K(), 50); ++c) {
        if (ColumnRole(c) != ContinuousX && ColumnRole(c) != ContinuousY) continue;
        if (IsEmptyCell(t, c)) continue;
        if (s.HasValue(c, t)) break;
        if (RowRole(t) == DataRow) RowRole(t) = SecondaryVarID;
      }
    }
  }
}

void LayoutDetector::ApplyKnownColumnRoles(const std::vector<CString>* names) {
  if (static_cast<int>(s.mColumnTypes.size()) != K()) s.mColumnTypes.assign(static_cast<std::size_t>(K()), NotSet);
  if (static_cast<int>(s.mRowTypes.size()) != R()) return;
  for (int t = 1; t <= R(); ++t) {
    if (RowRole(t) != PrimaryVarID) continue;
    for (int c = 1; c <= K(); ++c) {
      const auto found = knownRoles != nullptr ? knownRoles->find(s.GetCellText(t, c)) : KnownColumnRoles::const_iterator();
      ColumnRole(c) = knownRoles != nullptr && found != knownRoles->end() ? found->second : ExcludedColumn;
    }
    if (names == nullptr) return;
    int idColumn = 0;
    for (int c = 1; c <= K() && idColumn == 0; ++c)
      if (ColumnRole(c) == SecondaryObsID) idColumn = c;
    if (idColumn == 0) continue;
    for (int r = 1; r <= R(); ++r) {
      const CString text = s.GetCellText(r, idColumn);
      if (std::find(names->begin(), names->end(), text) != names->end()) RowRole(r) = SecondaryVarID;
    }
  }
}

}  // namespace

bool IsEvenlySpaced(const std::vector<double>& numbers) {
  if (numbers.empty()) return false;
  NCDataVector<float> steps;
  for (size_t i = 1; i < numbers.size(); ++i) steps.push_back(static_cast<float>(std::fabs(numbers[i] - numbers[i - 1])));
  // The vector's statistics give -99 when they cannot be formed (no step,
  // or a single one for the deviation). That is no deviation of -99: taken
  // as one, every single step above 99 made two numbers an axis, and a row
  // of data (two values far apart) became a row of variable identifiers.
  // One step shows no spacing at all.
  const double mean = steps.GetMean();
  const double deviation = steps.GetStdDev();
  if (IsNCMisVal(mean) || IsNCMisVal(deviation)) return false;
  return mean / (deviation + mean) > static_cast<double>(0.99f);
}

void SetNotAvailableTextSource(std::function<CString()> source) { NotAvailableSource() = std::move(source); }

CString GetSheetNotAvailableText() {
  const auto& source = NotAvailableSource();
  return source ? source() : CString("N/A");
}

std::unique_ptr<OvImportOpenOptions>& ProcessImportOpenOptions() {
  static std::unique_ptr<OvImportOpenOptions> options;
  return options;
}

void DetectSpreadsheetLayout(OzmiraSpreadSheet& sheet, const TemplateConfiguration& configuration,
                             const KnownColumnRoles* knownRoles, const std::vector<CString>* secondaryIdNames,
                             bool useKnownRoles, bool allowTranspose) {
  {
    LayoutDetector detector(sheet, configuration, knownRoles, secondaryIdNames);
    detector.DetectRows();
    detector.DetectColumns(useKnownRoles);
  }
  // One or two long columns are read as one observation: its values, or its
  // variables' names and values. The import summary offers to undo it.
  if (allowTranspose && !sheet.mTransposed && sheet.ColumnCount() <= 2 && sheet.RowCount() > 10) {
    sheet.Transpose();
    if (sheet.mTransposed) {
      DetectSpreadsheetLayout(sheet, configuration, knownRoles, secondaryIdNames, useKnownRoles, false);
      if (useKnownRoles) LayoutDetector(sheet, configuration, knownRoles, nullptr).ApplyKnownColumnRoles(nullptr);
    }
  }
}

void PrepareImportedSheet(OzmiraSpreadSheet& sheet, const TemplateConfiguration& configuration,
                          const KnownColumnRoles* knownRoles, const std::vector<CString>* secondaryIdNames,
                          bool useKnownRoles) {
  // Rows by blocks on the thread team: each block changes only its cells.
  constexpr std::size_t kRowsPerBlock = 1 << 14;
  const std::size_t rows = sheet.mRows.size();
  NCMultiThreading::RunTasks(static_cast<int>((rows + kRowsPerBlock - 1) / kRowsPerBlock), [&](int block) {
    const std::size_t first = static_cast<std::size_t>(block) * kRowsPerBlock;
    for (std::size_t r = first; r < std::min(rows, first + kRowsPerBlock); ++r)
      for (SpreadsheetCell& cell : sheet.mRows[r])
        if (cell.MayReadBelowZero() && IsNCMisVal(cell.GetNumber())) cell.SetValue(kImportedMinus99);
  });
  DetectSpreadsheetLayout(sheet, configuration, knownRoles, secondaryIdNames, useKnownRoles, true);
}

namespace {

CString& LastReadFailure() {
  static thread_local CString failure;
  return failure;
}

bool& LastReadCancelled() {
  static thread_local bool cancelled = false;
  return cancelled;
}

}  // namespace

// A named pipe (or a character device) gives its bytes once, and the
// import opens a file more than once: for its type, then to read it. Such a
// file is read through one open into a temporary file of the same
// extension (the type goes by it), which the readers open as they like; the
// copy goes when the read ends.
namespace {

class StreamCopies {
public:
  StreamCopies() = default;
  StreamCopies(const StreamCopies&) = delete;
  StreamCopies& operator=(const StreamCopies&) = delete;
  ~StreamCopies() {
    for (const std::string& copy : m_copies) ::unlink(copy.c_str());
  }

  static bool IsStream(const std::string& path) {
    std::error_code failure;
    const std::filesystem::file_type type = std::filesystem::status(path, failure).type();
    return !failure && (type == std::filesystem::file_type::fifo || type == std::filesystem::file_type::character);
  }

  // Replaces path by the copy of its bytes; false with the reason when it
  // cannot be read or copied.
  bool Copy(std::string& path, CString& why) {
    const std::string extension = std::filesystem::path(path).extension().string();
    std::error_code failure;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(failure);
    std::string name = (failure ? std::filesystem::path("/tmp") : folder).string() + "/ozmira-stream-XXXXXX" + extension;
    const int out = ::mkstemps(name.data(), static_cast<int>(extension.size()));
    if (out < 0) {
      why = "No temporary file could be made for the bytes it gives.";
      return false;
    }
    m_copies.push_back(name);
    const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    bool whole = in >= 0;
    char block[1 << 16];
    while (whole) {
      const ssize_t got = ::read(in, block, sizeof block);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        whole = got == 0;
        break;
      }
      for (ssize_t at = 0; at < got && whole;) {
        const ssize_t put = ::write(out, block + at, static_cast<std::size_t>(got - at));
        if (put < 0 && errno == EINTR) continue;
        whole = put > 0;
        at += put > 0 ? put : 0;
      }
    }
    if (in >= 0) ::close(in);
    if (::close(out) != 0) whole = false;
    if (!whole) {
      why = "Its bytes could not be read through.";
      return false;
    }
    path = name;
    return true;
  }

private:
  std::vector<std::string> m_copies;
};

}  // namespace

CString GetLastReadFailure() { return LastReadFailure(); }

bool WasLastReadCancelled() { return LastReadCancelled(); }

CString DescribeInputReadFailure(const char* path) {
  CString text;
  const CString why = LastReadFailure();
  if (why.IsEmpty())
    text.Format("The input file '%s' could not be read.", path ? path : "");
  else
    text.Format("The input file '%s' could not be read: %s", path ? path : "", why.GetString());
  return text;
}

std::unique_ptr<OzmiraSpreadSheet> ReadSpreadsheetFile(const std::vector<CString>& fileNames,
                                                       const TemplateConfiguration& configuration,
                                                       const KnownColumnRoles* knownRoles,
                                                       const std::vector<CString>* secondaryIdNames,
                                                       bool useKnownRoles, int fileType) {
  LastReadFailure().Empty();
  LastReadCancelled() = false;
  auto sheet = std::make_unique<OzmiraSpreadSheet>();
  std::vector<std::string> files;
  for (const CString& name : fileNames) files.emplace_back(name.GetString());
  if (files.empty()) return nullptr;
  StreamCopies copies;
  for (std::string& file : files) {
    CString why;
    if (StreamCopies::IsStream(file) && !copies.Copy(file, why)) {
      LastReadFailure() = why;
      return nullptr;
    }
  }
  std::unique_ptr<char[]> joined(OvFile::GetFileNames(files));
  ImportHelper helper;
  // Without a window the caller's one line names the reason; the import's
  // own box would say it first, on lines of its own.
  helper.SetFailuresReportedByCaller(IsHeadlessRun());
  // The reason of a refusal is kept for the caller's one line, and whether
  // the user cancelled, which the caller reports no more than the import.
  struct KeepFailure {
    ImportHelper& helper;
    CString checkFailure;
    bool unanswered = false;
    ~KeepFailure() {
      LastReadFailure() = helper.GetLastFailure().empty() ? checkFailure : CString(helper.GetLastFailure().c_str());
      LastReadCancelled() = helper.WasCancelledByUser() && !unanswered;
    }
  } keep{helper, CString()};
  if (fileType < 1) {
    // The format from the file: the open dialog's "all supported files".
    fileType = 1;
    ImportHelper::ReadErrors error = ImportHelper::NoError;
    if (!helper.CheckFilesBeforeRead(joined.get(), fileType, nullptr, error, true)) {
      // The checks that refuse without a word of their own.
      std::error_code failure;
      if (error == ImportHelper::PathDoesNotExist && std::filesystem::is_directory(files.front(), failure))
        keep.checkFailure = "It is a folder, not a data file.";
      else if (error == ImportHelper::PathDoesNotExist)
        keep.checkFailure = "There is no such file.";
      else if (error == ImportHelper::CancelledOrUnknown && !helper.WasCancelledByUser())
        keep.checkFailure = "Its format is none that can be imported.";
      else if (error == ImportHelper::CancelledOrUnknown && IsHeadlessRun()) {
        // Nobody was there to pick the file type: no one cancelled.
        keep.checkFailure = "Its file type could not be determined.";
        keep.unanswered = true;
      }
      return nullptr;
    }
  }
  // An exception of the reader passes on; the sheet goes with the pointer.
  // What the sheet takes follows the cells the file holds, not the extent
  // it claims.
  sheet->BeginFill();
  if (!helper.ReadSpreadsheetFile(joined.get(), fileType, sheet.get(), nullptr, ProcessImportOpenOptions().get(), true))
    return nullptr;
  CString refusal;
  if (!sheet->EndFill(refusal)) throw Exception(refusal);
  PrepareImportedSheet(*sheet, configuration, knownRoles, secondaryIdNames, useKnownRoles);
  return sheet;
}

namespace {

constexpr int kLinesTold = 10, kTextsTold = 5;

// "row 2 (0, 10, 20, 30, 40)" or "column 4 (/remark, a, b)": the position
// and at most five of the texts it holds, in order.
CString DescribePosition(const OzmiraSpreadSheet& sheet, int position, bool row) {
  CString text;
  text.Format(row ? "row %d (" : "column %d (", position);
  int told = 0;
  const int cells = row ? sheet.ColumnCount() : sheet.RowCount();
  for (int k = 1; k <= cells && told <= kTextsTold; ++k) {
    const CString cell = row ? sheet.GetStringValue(k, position) : sheet.GetStringValue(position, k);
    if (cell.IsEmpty()) continue;
    if (told > 0) text += ", ";
    text += told == kTextsTold ? CString("...") : cell;
    ++told;
  }
  return text + ")";
}

// The heading (one or many), then at most ten positions, ", " between
// them, " and N more" after them; empty without positions.
CString DescribePositions(const OzmiraSpreadSheet& sheet, const std::vector<int>& positions, bool rows,
                          const char* one, const char* many) {
  if (positions.empty()) return CString();
  CString text = positions.size() == 1 ? one : many;
  for (std::size_t k = 0; k < positions.size() && k < static_cast<std::size_t>(kLinesTold); ++k) {
    if (k > 0) text += ", ";
    text += DescribePosition(sheet, positions[k], rows);
  }
  if (positions.size() > static_cast<std::size_t>(kLinesTold)) {
    CString more;
    more.Format(" and %d more", static_cast<int>(positions.size()) - kLinesTold);
    text += more;
  }
  return text + ".";
}

bool RowHoldsSomething(const OzmiraSpreadSheet& sheet, int row) {
  for (int c = 1; c <= sheet.ColumnCount(); ++c)
    if (!sheet.GetStringValue(c, row).IsEmpty()) return true;
  return false;
}

bool ColumnHoldsSomething(const OzmiraSpreadSheet& sheet, int column) {
  for (int r = 1; r <= sheet.RowCount(); ++r)
    if (!sheet.GetStringValue(column, r).IsEmpty()) return true;
  return false;
}

}  // namespace

CString DescribeVariableIdentifierRows(const OzmiraSpreadSheet& sheet) {
  std::vector<int> rows;
  for (int r = 1; r <= sheet.RowCount(); ++r)
    if (sheet.GetRowType(r) == SecondaryVarID) rows.push_back(r);
  return DescribePositions(sheet, rows, true, "Row taken as secondary variable identifiers, not as an observation: ",
                           "Rows taken as secondary variable identifiers, not as observations: ");
}

std::vector<CString> DescribeSetApartRowsAndColumns(const OzmiraSpreadSheet& sheet) {
  std::vector<int> rows, columns;
  for (int r = 1; r <= sheet.RowCount(); ++r)
    if (sheet.GetRowType(r) == ExcludedRow && RowHoldsSomething(sheet, r)) rows.push_back(r);
  for (int c = 1; c <= sheet.ColumnCount(); ++c) {
    const int role = sheet.GetColumnType(c);
    if ((role == ExcludedColumn || role == CategoricalY || role == NotSet) && ColumnHoldsSomething(sheet, c))
      columns.push_back(c);
  }
  std::vector<CString> lines;
  for (const CString& line :
       {DescribePositions(sheet, rows, true, "Row set apart, not imported as an observation: ",
                          "Rows set apart, not imported as observations: "),
        DescribePositions(sheet, columns, false, "Column not imported: ", "Columns not imported: ")})
    if (!line.IsEmpty()) lines.push_back(line);
  return lines;
}

void TellLeftOutWithoutWindow(const OzmiraSpreadSheet& sheet) {
  if (!IsHeadlessRun()) return;
  const CString identifierRows = DescribeVariableIdentifierRows(sheet);
  if (!identifierRows.IsEmpty()) WriteHeadlessLine(OvSystemInfo::GetApplicationName(), identifierRows);
  for (const CString& line : DescribeSetApartRowsAndColumns(sheet))
    WriteHeadlessLine(OvSystemInfo::GetApplicationName(), line);
}

void GeneratePrimaryVariableNames(OzmiraSpreadSheet& sheet) {
  if (sheet.mReadOnly) return;
  if (static_cast<int>(sheet.mRowTypes.size()) != sheet.RowCount())
    sheet.mRowTypes.assign(static_cast<std::size_t>(sheet.RowCount()), DataRow);
  if (sheet.RowCount() == 0) {
    sheet.SetDataSize(sheet.ColumnCount(), 1);
    sheet.mRowTypes.assign(1, DataRow);
  } else {
    sheet.InsertRows(1, 1);
  }
  sheet.mRowTypes[0] = PrimaryVarID;
  int ids = 0, variables = 0;
  for (int c = 1; c <= sheet.ColumnCount(); ++c) {
    const int role = sheet.GetColumnType(c);
    CString name;
    if (role == SecondaryObsID)
      name.Format("OBSID_%d", ++ids);
    else if (role != ExcludedColumn)
      name.Format("VAR_%d", ++variables);
    else
      continue;
    sheet.SetCellText(c, 1, name);
  }
}

void MakeColumnNamesUnique(const std::vector<int>& columnRoles, std::vector<CString>& names) {
  // A repeated name must not take a name that a later column holds.
  std::multiset<CString> later(names.begin(), names.end());
  std::set<CString> taken;
  const auto isFree = [&](const CString& name) { return taken.count(name) == 0 && later.count(name) == 0; };
  for (CString& name : names) {
    if (const auto at = later.find(name); at != later.end()) later.erase(at);
    if (name.IsEmpty()) continue;
    if (taken.count(name) != 0) {
      for (int n = 2;; ++n) {
        CString candidate;
        candidate.Format("%s_%d", name.GetString(), n);
        if (isFree(candidate)) {
          name = candidate;
          break;
        }
      }
    }
    taken.insert(name);
  }
  int ids = 1, variables = 1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!names[i].IsEmpty()) continue;
    const bool id = i < columnRoles.size() && columnRoles[i] == SecondaryObsID;
    int& counter = id ? ids : variables;
    CString candidate;
    for (;; ++counter) {
      candidate.Format(id ? "OBSID_%d" : "VAR_%d", counter);
      if (taken.count(candidate) == 0) break;
    }
    names[i] = candidate;
    taken.insert(candidate);
  }
}

bool HasEmptyName(const std::vector<CString>& names) {
  return std::any_of(names.begin(), names.end(), [](const CString& name) { return name.IsEmpty(); });
}

bool FindDuplicateNames(const std::vector<CString>& names, std::vector<CString>& duplicates) {
  std::set<CString> seen;
  for (const CString& name : names) {
    if (duplicates.size() >= 11) break;
    if (name.IsEmpty()) continue;
    if (!seen.insert(name).second && std::find(duplicates.begin(), duplicates.end(), name) == duplicates.end())
      duplicates.push_back(name);
  }
  return !duplicates.empty();
}

CString MakeUniqueName(const std::vector<CString>& names, const CString& base) {
  const auto taken = [&names](const CString& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
  if (!taken(base)) return base;
  for (int n = 3;; ++n) {
    CString candidate;
    candidate.Format("%s_%d", base.GetString(), n);
    if (!taken(candidate)) return candidate;
  }
}

bool ValidateSpreadsheetIDs(OzmiraSpreadSheet& sheet, bool interactive) {
  const CString caption = OvSystemInfo::GetApplicationName();
  int header = sheet.FindPrimaryVariableIDRow();
  if (header < 1) {
    if (interactive &&
        UserComm::GetUserComm()->AskUserYesNo("No primary variable names have been identified. \nDo you want to "
                                              "generate primary variable names automatically?",
                                              caption, UserComm::AnswerYes) != UserComm::AnswerYes)
      return false;
    GeneratePrimaryVariableNames(sheet);
    header = 1;
    if (sheet.FindPrimaryVariableIDRow() != 1) return false;  // a read-only sheet takes no new row
  }
  std::vector<int> columns, roles;
  std::vector<CString> names, duplicates;
  std::set<CString> seen;
  bool missing = false;
  for (int c = 1; c <= sheet.ColumnCount(); ++c) {
    const int role = sheet.GetColumnType(c);
    if (role == ExcludedColumn) continue;
    const CString name = sheet.GetStringValue(c, header);
    columns.push_back(c);
    roles.push_back(role);
    names.push_back(name);
    if (name.IsEmpty())
      missing = true;
    else if (!seen.insert(name).second && std::find(duplicates.begin(), duplicates.end(), name) == duplicates.end())
      duplicates.push_back(name);
  }
  if (duplicates.empty() && !missing) return true;
  CString question;
  if (!duplicates.empty())
    question.Format("The following column identifiers are not unique: %s\n",
                    OvString::FormatStringVector(duplicates, ", ", ", ", 10).GetString());
  if (missing) question += "Some columns have missing variable names.\n";
  question += "Do you want to make them unique automatically?";
  if (UserComm::GetUserComm()->AskUserYesNo(question, caption, UserComm::AnswerYes) != UserComm::AnswerYes)
    return false;
  MakeColumnNamesUnique(roles, names);
  for (std::size_t i = 0; i < columns.size(); ++i) sheet.SetCellText(columns[i], header, names[i]);
  return true;
}

std::shared_ptr<OzmiraSpreadSheet> AggregateSpreadsheetRows(const OzmiraSpreadSheet& sheet, const char* columnName) {
  if (sheet.FindColumn(columnName) < 1) return nullptr;
  const std::map<CString, std::vector<int>> groups = sheet.GroupRowsByColumn(columnName);
  auto out = std::make_shared<OzmiraSpreadSheet>();
  const int columns = sheet.ColumnCount();
  for (int r = 1; r <= sheet.RowCount(); ++r) {
    const int role = sheet.GetRowType(r);
    if (role != PrimaryVarID && role != SecondaryVarID) continue;
    out->mRows.push_back(sheet.mRows[r - 1]);
    out->mRowTypes.push_back(role);
  }
  out->mColumnTypes = sheet.mColumnTypes;
  int running = 0;
  for (const auto& [text, rows] : groups) {
    OzmiraSpreadSheet::Row row(static_cast<std::size_t>(columns));
    ++running;
    for (int c = 1; c <= columns; ++c) {
      const int role = sheet.GetColumnType(c);
      SpreadsheetCell& cell = row[c - 1];
      if (role == PrimaryObsID) {
        cell.SetValue(static_cast<float>(running));
      } else if (role == ContinuousX || role == ContinuousY || role == ContinuousExcluded) {
        NCDataVector<float> values;
        for (int r : rows) values.push_back(sheet.GetCellValue(c, r));
        cell.SetValue(NCFiniteOrMisVal<float>(values.GetMean()));
      } else {
        const CString first = sheet.GetCellText(rows.front(), c);
        const bool same = std::all_of(rows.begin(), rows.end(), [&](int r) { return sheet.GetCellText(r, c) == first; });
        if (same && !first.IsEmpty()) cell.SetText(first);
      }
    }
    out->mRows.push_back(std::move(row));
    out->mRowTypes.push_back(DataRow);
  }
  for (int c = 1; c <= columns; ++c) {
    if (out->GetColumnType(c) != SecondaryObsID) continue;
    bool empty = true;
    for (int r = 1; r <= out->RowCount() && empty; ++r)
      if (out->GetRowType(r) == DataRow && !out->GetCell(c, r).IsEmpty()) empty = false;
    if (empty) out->mColumnTypes[c - 1] = ExcludedColumn;
  }
  return out;
}
