#pragma once
// The table in which imported data waits between reading and becoming a
// dataset. A file reader fills it through the sink side of SpreadsheetData,
// the import specification reads it back through the source side; in
// between the layout detection, the create-project pages and the dataset
// list give every column and every row a type and edit the cells. It knows
// nothing of files, projects or windows and reports nothing.
//
// Interface indexes (Set, GetFloatData, ...) and the Cell* helpers are given
// as (column, row); GetCellText is (row, column). All are 1-based. Positions
// outside the sheet read as an empty cell and are never written.
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "app/sheet/SpreadsheetCell.h"
#include "fileimport/SparseExtent.h"
#include "fileimport/SpreadsheetData.h"
#include "platform/classlib/CString.h"

// The cell of the sheet under the name the import front end gives it.
typedef SpreadsheetCell SheetCell;

enum SheetColumnTypeE : int {
  ContinuousX = 0x0001,
  ContinuousY = 0x0002,
  CategoricalX = 0x0004,
  CategoricalY = 0x0008,
  ContinuousExcluded = 0x0010,
  AddedVariable = 0x0020,
  CategoricalExcluded = 0x0040,
  PrimaryObsID = 0x0080,
  SecondaryObsID = 0x0100,
  CategoricalGroup = 0x0200,
  ObsIDGroup = 0x0400,
  ExcludedColumn = 0x0800,
  DateTime = 0x1000,
  PhaseID = 0x2000,
  BatchID = 0x4000,
  NotSet = 0x8000,
};

enum SheetRowTypeE : int {
  PrimaryVarID = 1,
  DataRow = 2,
  ExcludedRow = 4,
  SecondaryVarID = 8,
};

// Column-type masks with a meaning of their own.
enum SheetColumnMask : int {
  XColumnsMask = 0x0205,
  YColumnsMask = 0x000A,
  CategoricalColumnsMask = 0x020C,
  VariableColumnsMask = 0x125F,
  AllVariableColumnsMask = 0x127F,
  NotInModelColumnsMask = 0x0250,
  IdentifierColumnsMask = 0x6580,
  NumericColumnsMask = 0x1013,
};
inline constexpr int DataRowsMask = DataRow | ExcludedRow;

// A column that can group observations: its type and its texts with counts.
struct ColumnInfo {
  int type = NotSet;
  std::vector<std::pair<CString, int>> values;
  bool operator==(const ColumnInfo&) const = default;
};

// Case-insensitive ordering of names for sets and maps.
bool NoCaseLess(const CString& a, const CString& b);

class OzmiraSpreadSheet : public SpreadsheetData {
public:
  using ReadSpreadSheetData::Set;
  typedef std::vector<SpreadsheetCell> Row;

  OzmiraSpreadSheet() = default;
  // The progress pointer is not copied.
  OzmiraSpreadSheet(const OzmiraSpreadSheet& other);
  OzmiraSpreadSheet& operator=(const OzmiraSpreadSheet& other);
  ~OzmiraSpreadSheet() override;

  // Sizes. While a far-reaching fill is held by position (see BeginFill)
  // a reader sees the extent it claimed.
  int GetNumberOfColumns() override { return mHeld ? mClaimedColumns : ColumnCount(); }
  int GetNumberOfRows() override { return mHeld ? mClaimedRows : RowCount(); }
  int ColumnCount() const;
  int RowCount() const { return static_cast<int>(mRows.size()); }
  int GetColumnCount() const { return ColumnCount(); }

  // Sink. The text is trimmed of white space, Unicode spaces included.
  void Set(int col, int row, const char* text) override;
  void Set(int col, int row, float value) override;
  // Whole numbers of more digits than a cell's number shows (seven) go in
  // as their decimal text, so that they keep every digit: identifiers of
  // nine digits from a binary file would otherwise become the float nearest
  // them, and thirty distinct ones a single "1e+08". Other numbers go in as
  // Set of a float.
  void Set(int col, int row, int value) override;
  void Set(int col, int row, std::int64_t value) override;
  void Set(int col, int row, double value) override;
  void SetText(int col, int row, const char* text, std::size_t length) override;
  void SetRowTexts(int row, const std::string_view* fields, int count) override;
  // Zero rows leave an empty sheet. The type vectors are not touched.
  void SetDataSize(int columns, int rows) override;
  // The whole extent at once, every row laid out, whatever a fill held.
  bool LayOutForParallelRows(int columns, int rows) override;

  // Filling from a file, whose claimed extent (an xlsx sheet whose one cell
  // is its last, a dimension record) may be far larger than the cells it
  // holds. Between the two calls a claim of up to kEagerCells cells is laid
  // out at once as usual; a larger one is kept as two numbers and the cells
  // set are held by position, so memory follows the cells present. Cells
  // that come row after row without a gap (a text file) are laid out as
  // they come instead, each new row as wide as the widest so far: a long
  // table is not held twice. EndFill lays the cells out in the rectangle
  // they span, or, when that
  // rectangle is far emptier than any table (more than kEagerCells cells
  // and more than kMostCellsPerHeldCell per cell present), empties the
  // sheet and answers false with a refusal naming the claimed extent.
  void BeginFill();
  bool EndFill(CString& refusal);
  static constexpr long long kEagerCells = SparseExtent::kEagerCells;
  static constexpr long long kMostCellsPerHeldCell = SparseExtent::kMostCellsPerHeldCell;

  // Source. The number of a cell is its stored number, else the number its
  // whole text reads as, else none.
  float GetFloatData(int col, int row) override { return GetCellValue(col, row); }
  // Valid until the next call on this sheet; GetStringValue gives a copy.
  const char* GetStringData(int col, int row) override;
  bool GetFirstDataCell(int* col, int* row) const override;
  bool IsFloat(int col, int row) override { return HasValue(col, row); }
  bool IsMisVal(int col, int row) override { return IsMissingValue(col, row); }
  bool IsString(int col, int row) override { return IsNotNumber(col, row); }
  bool GetFloatColumn(int col, const int* rows, int count, float* values, bool* isFloat) override;
  // Only reads the cells; the caller splits the rows among threads.
  bool GetFloatRows(const int* columns, int columnCount, const int* rows, int count, float* values,
                    std::size_t stride, bool* isFloat) override;
  // Only reads the cells; the caller splits the rows among threads.
  bool GetStringColumn(int col, const int* rows, int count, std::string* texts) override;
  // Only while LetGoOfTakenRows is on: the rows' cells go (the first row
  // stays, it gives the sheet its width), and read as empty from then on.
  void RowsTaken(const int* rows, int count) override;
  // For a sheet that is dropped once its dataset is built.
  void LetGoOfTakenRows(bool on) { mLetGoOfTakenRows = on; }

  // The same, for const sheets.
  CString GetStringValue(int col, int row) const;
  // -99 when the cell holds no number.
  float GetCellValue(int col, int row) const;
  // A number other than -99.
  bool HasValue(int col, int row) const;
  // The number is exactly -99 (an empty cell is not missing).
  bool IsMissingValue(int col, int row) const;
  // No number: text that does not read as one, or an empty cell.
  bool IsNotNumber(int col, int row) const;
  void SetCellText(int col, int row, const char* text) { Set(col, row, text); }
  void SetCellValue(int col, int row, float value) { Set(col, row, value); }
  // The cell itself; an empty cell for positions outside the sheet.
  const SpreadsheetCell& GetCell(int col, int row) const {
    return Inside(col, row) ? mRows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)]
                            : kOutsideCell;
  }

  // Structure (nothing while read-only; positions below 1 do nothing).
  void InsertRows(int position, int count);
  void InsertColumns(int position, int count);
  void DeleteRows(int first, int count);
  // Also nothing on a sheet of fewer than two columns.
  void DeleteColumns(int first, int count);
  // Rows become columns; both type vectors are emptied and the transposed
  // flag toggles.
  void Transpose();

  // Reading helpers. The primary row is the first row of type PrimaryVarID.
  // The cell text, numbers re-formatted ("%.7g") in data rows of numeric
  // columns, so "0042" reads "42" there and stays "0042" elsewhere.
  CString GetCellText(int row, int col) const;
  int GetPrimaryVariableRow() const;
  int FindPrimaryVariableIDRow() const { return GetPrimaryVariableRow(); }
  CString GetVariableName(int col) const;
  int FindColumn(const char* name) const;
  int FindColumnByName(const char* name) const { return FindColumn(name); }
  int FindRowByFirstCell(const CString& name) const;
  int FindColumnInFirstRow(const CString& name) const;
  std::vector<CString> GetColumnNames(int mask) const;
  std::vector<CString> GetCategoricalColumnNames() const { return GetColumnNames(CategoricalColumnsMask); }
  std::vector<CString> GetVariableColumnNames() const { return GetColumnNames(VariableColumnsMask); }
  std::vector<CString> GetIdentifierColumnNames() const { return GetColumnNames(IdentifierColumnsMask); }
  std::vector<CString> GetColumnValues(const char* name) const;
  std::vector<CString> GetColumnDataValues(const char* name) const;
  std::vector<CString> GetDistinctColumnDataValues(const char* name) const;
  void GetRowsByValue(const char* name, std::map<CString, std::vector<int>>& out) const;
  // The data rows by the formatted text of the named column, in ascending
  // text order; empty when the column is not found.
  std::map<CString, std::vector<int>> GroupRowsByColumn(const char* name) const;
  int CountMaskedColumns() const;
  int CountRowsOfType(int mask) const;
  // x: columns of X types; y: other columns of Y types; groupColumn: the
  // last ObsIDGroup column, else the first CategoricalGroup column, else -1.
  void CountXYColumns(int& x, int& y, int& groupColumn) const;
  void CountColumnKinds(int& x, int& y, int& groupColumn) const { CountXYColumns(x, y, groupColumn); }
  void GetGroupingColumns(std::map<CString, ColumnInfo>& out);
  // The names GetGroupingColumns keys its columns by, without their
  // classes: what a template's roles are checked against.
  std::set<CString> GetGroupingColumnNames() const;
  bool GetColumnClasses(int col, std::vector<std::pair<CString, int>>& out) const;
  bool HasAtMostTwoClasses(int col) const;
  // A verdict on a row for the layout detection from its columns 2..50: 1
  // names (a header), 8 secondary names or an axis of evenly spaced numbers,
  // 4 undecided.
  int GuessHeaderRowType(int row) const;
  int ClassifyRow(int row) const { return GuessHeaderRowType(row); }

  // Type editing.
  void ReplaceColumnType(int from, int to);
  // The automation server's variable type for column index (from 0).
  void SetColumnTypeFromVariableType(int variableType, int index);
  void MakeColumnValuesUnique(int col);

  int GetColumnType(int col) const;
  int GetRowType(int row) const;

  std::vector<int> mColumnTypes;
  std::vector<int> mRowTypes;
  std::vector<Row> mRows;
  std::map<CString, ColumnInfo> mGroupingCache;
  bool mReadOnly = false;
  bool mTransposed = false;

private:
  bool Inside(int col, int row) const {
    return row >= 1 && row <= RowCount() && col >= 1 && col <= static_cast<int>(mRows[row - 1].size());
  }
  // The row the grouping columns take their names from.
  int GroupingNameRow() const;
  SpreadsheetCell* CellAt(int col, int row);
  // The cell a held fill keeps for (col, row); null outside the claim.
  SpreadsheetCell* HeldCell(int col, int row);
  void HoldLaidOutCells();
  // The extent of the cells that hold something (0, 0 when none).
  void FindCellsPresent(int& columns, int& rows) const;
  // The cells that hold something, counted up to enough.
  long long CountCellsPresent(long long enough) const;

  static const SpreadsheetCell kOutsideCell;

  struct HeldCellAt {
    int col, row;
    SpreadsheetCell cell;
  };

  CString mStringBuffer;
  bool mLetGoOfTakenRows = false;
  bool mFilling = false;
  bool mHeld = false;
  int mClaimedColumns = 0;
  int mClaimedRows = 0;
  std::vector<HeldCellAt> mHeldCells;
  // While held: the extent and count of the cells laid out as they came
  // (mRows), beside those held by position.
  int mLaidOutColumns = 0;
  int mLaidOutRows = 0;
  int mLaidOutWidth = 0;
  long long mLaidOutCells = 0;
  // The fill's whole extent was laid out at once (LayOutForParallelRows);
  // with the claim it makes, EndFill trims to the cells present.
  bool mLaidOutWhole = false;
  bool mTrimAtEnd = false;
};
