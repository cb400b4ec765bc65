// Automatic role detection over the cells of an imported table.
#include <algorithm>
#include <cmath>
#include <list>
#include <set>
#include <string>

#include "fileimport/SpreadsheetData.h"
#include "importspec/ImportSpec.h"
#include "importspec/ImportSpecTexts.h"
#include "platform/ncutil/NCProgress.h"
#include "utilities/strings/OvString.h"

using importspectexts::CellText;
using importspectexts::LessNoCase;

namespace {

// Numbers below 1 do not count: 3 passes, while 0, -2 and 2.5 do not.
bool IsWholeNumber(float value) {
  return value >= 1.0f && std::fabs(value - std::trunc(value)) < 0.00001f;
}

// The progress of the detection; a break ends it.
class AutoFormatProgress {
public:
  AutoFormatProgress()
      : m_progress("Examining data...", 0.0f, 64.0f, true, false, true,
                   "Do you really want to stop, empty rows/columns might still be included.") {}
  bool Advance(float by) {
    m_value += by;
    return m_progress.SetValue(m_value);
  }
  // The share done of a step of span values that began at base: the bar
  // moves while a long step runs, not only at its end.
  bool Within(float base, float span, int done, int total) {
    // With base 2, span 20 and 5 of 20 done the bar goes to 7. A total of 0 counts as the whole
    // span, which also avoids a division by zero.
    const float at = base + (total > 0 ? span * static_cast<float>(done) / static_cast<float>(total) : span);
    // The bar never moves back: a position already passed only asks for a break.
    if (at <= m_value) return !m_progress.IsBreakPressed();
    m_value = at;
    return m_progress.SetValue(m_value);
  }
  float Value() const { return m_value; }
  bool Broken() const { return m_progress.IsBreakPressed(); }

private:
  NCProgress m_progress;
  float m_value = 0.0f;
};

}  // namespace

// Works on positions counted from 1. A start at (1, 1) is a full pass: roles are reset, markers
// read, then the names row, the identifier and qualitative columns are found, and finally lines
// without a number are reported. Any other start handles only markers and empty lines from there
// on and keeps the roles already given. The order matters, since each stage skips what earlier
// ones excluded and the column stage starts below the names row.
void ImportSpec::AutoFormat(WriteSpreadSheetData& sheet, bool detectBatchAndPhase,
                            GenerateDatasetComponentsErrorHandler* handler, int firstColumn, int firstRow) {
  AutoFormatProgress progress;
  const bool full = firstColumn == 1 && firstRow == 1;
  if (full) {
    // Both loops read the old roles, so they have to run before Reset.
    if (m_colCallback)
      for (int c = 1; c <= SizeCols(); ++c)
        if (GetColType(c) != Data) m_colCallback(c);
    if (m_rowCallback)
      for (int r = 1; r <= SizeRows(); ++r)
        if (GetRowType(r) != Data) m_rowCallback(r);
    // The two file index positions are carried over the Reset, so a new detection leaves them as
    // they were.
    const int fileRow = m_fileIndexRow, fileColumn = m_fileIndexColumn;
    Reset(sheet.GetNumberOfRows(), sheet.GetNumberOfColumns(), false);
    m_fileIndexRow = fileRow;
    m_fileIndexColumn = fileColumn;
  }
  // The smaller of both sizes keeps the loops inside the sheet as well as inside the role lists.
  const int rows = std::min(sheet.GetNumberOfRows(), SizeRows());
  const int columns = std::min(sheet.GetNumberOfColumns(), SizeCols());

  // Markers: a leading '/' excludes a column (by its first cell) or a row
  // (by its first column).
  for (int c = std::max(1, firstColumn); c <= columns && rows >= 1; ++c) {
    if (progress.Broken()) return;
    if (!sheet.IsString(c, 1)) continue;
    const std::string text = CellText(sheet.GetStringData(c, 1));
    // Cell (1, 1) belongs to both a column and a row, so column 1 needs exactly "//". "/x" there
    // excludes only row 1, "//" excludes row 1 and column 1, and "/x" at the top of column 3
    // excludes column 3.
    if (c == 1 ? text == "//" : (!text.empty() && text[0] == '/')) SetCol(c, Excluded, false, true);
  }
  if (!progress.Advance(1)) return;
  for (int r = std::max(1, firstRow); r <= rows && columns >= 1; ++r) {
    if (progress.Broken()) return;
    if (!sheet.IsString(1, r)) continue;
    const char* text = CellText(sheet.GetStringData(1, r));
    if (text[0] == '/') SetRow(r, Excluded, true);
  }
  if (!progress.Advance(1)) return;
  if (GetFirstRow(Data) < 1 || GetFirstCol(Data) < 1) return;

  if (full) {
    // The row of variable names.
    if (rows > 1) {
      int chosen = -1, examined = 0;
      const float base = progress.Value();
      // The first row that qualifies wins, and the search gives up after 21 rows that are not
      // excluded.
      for (int r = 1; r <= rows && examined < 21 && chosen < 0; ++r) {
        if (!progress.Within(base, 20, examined, std::min(rows, 21))) return;
        if (GetRowType(r) == Excluded) continue;
        ++examined;
        int texts = 0, wholes = 0;
        bool primary = false;
        for (int c = 1; c <= columns && !primary; ++c) {
          if (GetColType(c) == Excluded) continue;
          if (sheet.IsString(c, r)) {
            if (OvString::ovstristr(CellText(sheet.GetStringData(c, r)), "primary") != nullptr) primary = true;
            else ++texts;
          } else if (sheet.IsFloat(c, r) && IsWholeNumber(sheet.GetFloatData(c, r))) {
            ++wholes;
          }
        }
        // Half of the sheet's columns, excluded ones included, rounded down: with 5 columns, 3
        // texts or 3 whole numbers are needed. The two kinds are not added together, so 2 of each
        // do not qualify.
        const int half = sheet.GetNumberOfColumns() / 2;
        if (primary || texts > half || wholes > half) chosen = r;
      }
      if (chosen > 0) {
        // Only the first 15 columns are checked, blanks are passed over and case is ignored, so
        // "Temp" and "temp" are a repeat. A repeat makes the row SecondaryVarID, since primary
        // names have to be unique.
        std::set<CString, LessNoCase> names;
        bool unique = true;
        for (int c = 1; c <= std::min(columns, 15); ++c) {
          if (GetColType(c) == Excluded) continue;
          const CString text = CellText(sheet.GetStringData(c, chosen));
          if (text.IsEmpty()) continue;
          if (!names.insert(text).second) unique = false;
        }
        SetRow(chosen, unique ? PrimaryVarID : SecondaryVarID, true);
        for (int c = 1; c <= columns; ++c) {
          const CString text = CellText(sheet.GetStringData(c, chosen));
          if (!text.IsEmpty() && text[0] == '/') {
            SetCol(c, Excluded, false, true);
          } else if (detectBatchAndPhase && c <= 9) {
            // Phase words are tested before batch words, so a column named "Batch step" becomes
            // PhaseID.
            if (OvString::WildCardCompare("*phase*", text, false) || OvString::WildCardCompare("*step*", text, false))
              SetCol(c, PhaseID, false, true);
            else if (OvString::WildCardCompare("*batch*", text, false) ||
                     OvString::WildCardCompare("*wafer*", text, false))
              SetCol(c, BatchID, false, true);
          }
        }
      }
    }
    // Brings the bar to the end of this stage even when the search stopped early or did not run.
    if (!progress.Within(2, 20, 1, 1)) return;

    // Observation identifiers and qualitative columns.
    if (sheet.GetNumberOfColumns() > 2) {
      const int namesRow = GetFirstRow(PrimaryVarID);
      // Counting starts below the names row. With names in row 1 of 101 rows, f is 2 and h is 50,
      // so a column needs at least 51 matching cells.
      const int f = namesRow > 0 ? namesRow + 1 : 1;
      const int h = (sheet.GetNumberOfRows() - f + 1) / 2;
      bool textIDFound = false, wholeIDFound = false;
      int examined = 0;
      // Compares the data rows from f to sheet row 15 without regard to case. Blank cells take
      // part, so two of them are already a repeat.
      auto distinctUpTo15 = [&](int c) {
        std::set<CString, LessNoCase> seen;
        for (int r = f; r <= std::min(rows, 15); ++r) {
          if (GetRowType(r) != Data) continue;
          if (!seen.insert(CString(CellText(sheet.GetStringData(c, r)))).second) return false;
        }
        return true;
      };
      for (int c = 1; c <= columns; ++c) {
        if (!progress.Within(22, 20, c - 1, columns)) return;
        const RowColType role = GetColType(c);
        if (role == Excluded || role == BatchID || role == PhaseID) continue;
        ++examined;
        int q = 0, t = 0;
        // From the eleventh examined column on at most 21 rows are counted, while h stays half of
        // all rows; once h reaches 21, such a column can no longer pass the two majority tests
        // below.
        const int last = examined <= 10 ? rows : std::min(rows, f + 20);
        for (int r = f; r <= last; ++r) {
          if (GetRowType(r) != Data) continue;
          if (sheet.IsString(c, r)) ++t;
          else if (sheet.IsFloat(c, r) && IsWholeNumber(sheet.GetFloatData(c, r)) && (examined <= 10 || !wholeIDFound))
            ++q;
        }
        // At most one column is taken by its texts and one by its whole numbers. It becomes
        // primary only if there is no primary column yet and its first cells differ; otherwise it
        // is secondary.
        if (!textIDFound && t > h) {
          SetCol(c, GetFirstCol(PrimaryObsID) < 1 && distinctUpTo15(c) ? PrimaryObsID : SecondaryObsID, false, true);
          textIDFound = true;
        } else if (!wholeIDFound && q > h) {
          SetCol(c, GetFirstCol(PrimaryObsID) < 1 && distinctUpTo15(c) ? PrimaryObsID : SecondaryObsID, false, true);
          wholeIDFound = true;
        } else if (textIDFound && t > 0 && q == 0) {
          const int total = sheet.GetNumberOfRows();
          const int s = static_cast<int>(std::sqrt(static_cast<double>(total)));
          int step = 1, n = 0, textCells = 0;
          std::set<CString, LessNoCase> distinct;
          for (int r = f; r <= rows; r += step) {
            if (GetRowType(r) == Data) {
              // Text cells read as missing numbers: only a cell without either is missing.
              const bool missing = !sheet.IsFloat(c, r) && !sheet.IsString(c, r);
              if (!missing) {
                ++n;
                if (sheet.IsString(c, r)) ++textCells;
              }
              distinct.insert(CString(CellText(sheet.GetStringData(c, r))));
            }
            // The top rows are read one by one, then a sample has to do. With 10000 rows s is 100,
            // so after row 101 only every 100th row is read.
            if (r > std::max(50, s)) step = std::max(1, std::min(s, total / 100 + 1));
            if (distinct.size() > 100) break;
          }
          const int d = static_cast<int>(distinct.size());
          // Categories must repeat: 5 distinct texts in 120 filled cells pass, as 5 is below 60,
          // and with 80 text cells the column becomes Qualitative.
          if (d > 1 && d < n / 2 && d <= 100) {
            if ((d < 16 && n > 200) || textCells > n / 2) SetCol(c, Qualitative, false, true);
          } else if (!wholeIDFound && d == n) {
            SetCol(c, GetFirstCol(PrimaryObsID) < 1 ? PrimaryObsID : SecondaryObsID, false, true);
            wholeIDFound = true;
          }
        }
      }
    }
    if (!progress.Within(22, 20, 1, 1)) return;

    const int namesRow = GetFirstRow(PrimaryVarID);
    // Data rows above the names are treated as titles and excluded, and likewise the data columns
    // left of the identifier; lines with another role keep it. Without a names row or identifier
    // the loops do nothing.
    for (int r = 1; r < namesRow; ++r)
      if (GetRowType(r) == Data) SetRow(r, Excluded, true);
    const int idColumn = GetFirstCol(PrimaryObsID);
    for (int c = 1; c < idColumn; ++c)
      if (GetColType(c) == Data) SetCol(c, Excluded, false, true);
  }

  // Rows and columns without a number.
  std::list<int> emptyRows, emptyColumns, textOnlyRows, textOnlyColumns;
  // The data columns in which a number was found. The row pass looks only at these, as no other
  // scanned column can give a row its number.
  std::vector<int> valued;
  const float emptyBase = progress.Value();
  for (int c = std::max(1, firstColumn); c <= columns; ++c) {
    if (!progress.Within(emptyBase, 10, c - std::max(1, firstColumn), columns - std::max(1, firstColumn) + 1)) return;
    if (GetColType(c) != Data) continue;
    bool hasValue = false, hasText = false;
    for (int r = 1; r <= rows && !hasValue; ++r) {
      if (GetRowType(r) != Data) continue;
      if (sheet.IsFloat(c, r)) hasValue = true;
      else if (sheet.IsString(c, r)) hasText = true;
    }
    if (hasValue) valued.push_back(c);
    else (hasText ? textOnlyColumns : emptyColumns).push_back(c);
  }
  if (!progress.Within(emptyBase, 10, 1, 1)) return;
  // The scan above covers only columns from firstColumn on, but added rows are judged by all data
  // columns.
  if (firstRow > 1) {
    valued.clear();
    for (int c = 1; c <= columns; ++c)
      if (GetColType(c) == Data) valued.push_back(c);
  }
  for (int r = std::max(1, firstRow); r <= rows; ++r) {
    if (!progress.Within(emptyBase + 10, 10, r - std::max(1, firstRow), rows - std::max(1, firstRow) + 1)) return;
    if (GetRowType(r) != Data) continue;
    bool hasValue = false, hasText = false;
    for (int c : valued) {
      if (sheet.IsFloat(c, r)) {
        hasValue = true;
        break;
      }
      if (sheet.IsString(c, r)) hasText = true;
    }
    if (!hasValue) (hasText ? textOnlyRows : emptyRows).push_back(r);
  }
  if (!progress.Within(emptyBase + 10, 10, 1, 1)) return;
  // Nothing is excluded here: the lists go to the handler together with this object, and without a
  // handler they are dropped.
  if (!emptyRows.empty() || !emptyColumns.empty() || !textOnlyRows.empty() || !textOnlyColumns.empty()) {
    NCProgress::Hide();
    if (handler != nullptr) handler->EmptyOrTextOnlyLines(*this, emptyRows, emptyColumns, textOnlyRows, textOnlyColumns);
  }
  progress.Advance(1);
}
