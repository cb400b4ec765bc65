#include "app/sheet/OzmiraSpreadSheet.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "app/project/SpreadsheetLayout.h"
#include "numeric/containers/LargeBlocks.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/TaskTeam.h"
#include "utilities/strings/OvString.h"
#include "utilities/strings/PositionTextSet.h"

namespace {

// The length of the UTF-8 white-space character at text[i..size), 0 when
// there is none. Besides ASCII white space: NEL, no-break space, the
// Unicode spaces and separators, and the byte-order mark that spreadsheet
// exports put before the first cell.
std::size_t SpaceAt(const char* text, std::size_t size, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  if (c < 0xC2) return 0;
  if (c == 0xC2 && i + 1 < size && (byte(i + 1) == 0x85 || byte(i + 1) == 0xA0)) return 2;
  if (i + 2 >= size) return 0;
  const unsigned c1 = byte(i + 1), c2 = byte(i + 2);
  if (c == 0xE1 && c1 == 0x9A && c2 == 0x80) return 3;  // U+1680
  if (c == 0xE2 && c1 == 0x80 && (c2 <= 0x8A || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) return 3;
  if (c == 0xE2 && c1 == 0x81 && c2 == 0x9F) return 3;  // U+205F
  if (c == 0xE3 && c1 == 0x80 && c2 == 0x80) return 3;  // U+3000
  if (c == 0xEF && c1 == 0xBB && c2 == 0xBF) return 3;  // U+FEFF
  return 0;
}

// Whether a white-space character ends at end; gives its start.
bool SpaceEndsAt(const char* text, std::size_t size, std::size_t end, std::size_t& start) {
  for (std::size_t length = 1; length <= 3 && length <= end; ++length) {
    if (SpaceAt(text, size, end - length) == length) {
      start = end - length;
      return true;
    }
  }
  return false;
}

// The bounds of raw without its leading and trailing white space, without
// copying it: a reader sets every cell of a table through here.
std::pair<const char*, std::size_t> TrimUtf8(const char* raw, std::size_t size) {
  std::size_t first = 0;
  while (first < size) {
    const std::size_t n = SpaceAt(raw, size, first);
    if (n == 0) break;
    first += n;
  }
  std::size_t end = size, start = 0;
  while (end > first && SpaceEndsAt(raw, size, end, start)) end = start;
  return {raw + first, end - first};
}

bool IsNumber(float number) { return !std::isnan(number); }

// A cell's text without the white space at its ends. Printable ASCII at
// both ends (a number, most names) has nothing to trim: no white space,
// and no multi-byte space can end there.
void SetTrimmed(SpreadsheetCell& cell, const char* text, std::size_t size) {
  const auto plain = [](char c) { return c > ' ' && c < '\x7F'; };
  if (size > 0 && plain(text[0]) && plain(text[size - 1])) {
    cell.SetTrimmedText(text, size);
    return;
  }
  const auto [start, length] = TrimUtf8(text, size);
  cell.SetText(start, length);
}

// Sizes a row of the table with room for one more cell: the import adds
// the generated primary identifier column to a table that has none, and
// moving every row of a long table to a larger block then would hold it
// twice.
void SizeRow(std::vector<SpreadsheetCell>& row, std::size_t columns) {
  if (row.capacity() < columns + 1) row.reserve(columns + 1);
  row.resize(columns);
}

// The same for a row that grows a few cells at a time as a reader comes to
// them (a header or a line longer than the rest): its room at least doubles
// each time it is too small, so that a line of a million fields is not
// moved a million times.
void GrowRow(std::vector<SpreadsheetCell>& row, std::size_t columns) {
  if (row.capacity() < columns + 1) row.reserve(std::max(columns + 1, 2 * row.capacity()));
  row.resize(columns);
}

}  // namespace

const SpreadsheetCell OzmiraSpreadSheet::kOutsideCell;

bool NoCaseLess(const CString& a, const CString& b) { return strcasecmp(a, b) < 0; }

OzmiraSpreadSheet::OzmiraSpreadSheet(const OzmiraSpreadSheet& other)
    : SpreadSheetDataBase(other),
      SpreadsheetData(),
      mColumnTypes(other.mColumnTypes),
      mRowTypes(other.mRowTypes),
      mRows(other.mRows),
      mGroupingCache(other.mGroupingCache),
      mReadOnly(other.mReadOnly),
      mTransposed(other.mTransposed) {}

OzmiraSpreadSheet& OzmiraSpreadSheet::operator=(const OzmiraSpreadSheet& other) {
  if (this == &other) return *this;
  mColumnTypes = other.mColumnTypes;
  mRowTypes = other.mRowTypes;
  mRows = other.mRows;
  mGroupingCache = other.mGroupingCache;
  mReadOnly = other.mReadOnly;
  mTransposed = other.mTransposed;
  return *this;
}

OzmiraSpreadSheet::~OzmiraSpreadSheet() = default;

int OzmiraSpreadSheet::ColumnCount() const {
  return mRows.empty() ? static_cast<int>(mColumnTypes.size()) : static_cast<int>(mRows.front().size());
}

SpreadsheetCell* OzmiraSpreadSheet::CellAt(int col, int row) {
  return Inside(col, row) ? &mRows[row - 1][col - 1] : nullptr;
}

void OzmiraSpreadSheet::Set(int col, int row, const char* text) {
  if (text == nullptr) text = "";
  SetText(col, row, text, std::strlen(text));
}

void OzmiraSpreadSheet::SetText(int col, int row, const char* text, std::size_t size) {
  if (SpreadsheetCell* cell = mHeld ? HeldCell(col, row) : CellAt(col, row)) SetTrimmed(*cell, text, size);
}

void OzmiraSpreadSheet::SetRowTexts(int row, const std::string_view* fields, int count) {
  if (mHeld || row < 1 || row > RowCount()) {
    SpreadsheetData::SetRowTexts(row, fields, count);
    return;
  }
  Row& cells = mRows[static_cast<std::size_t>(row - 1)];
  const int n = std::min(count, static_cast<int>(cells.size()));
  for (int k = 0; k < n; ++k)
    if (!fields[k].empty()) SetTrimmed(cells[static_cast<std::size_t>(k)], fields[k].data(), fields[k].size());
}

void OzmiraSpreadSheet::Set(int col, int row, float value) {
  if (SpreadsheetCell* cell = mHeld ? HeldCell(col, row) : CellAt(col, row)) cell->SetValue(value);
}

namespace {

// Whole numbers of at most seven digits: a cell's float holds them exactly
// and shows them whole.
constexpr std::int64_t kLargestShortWhole = 9999999;

}  // namespace

void OzmiraSpreadSheet::Set(int col, int row, int value) { Set(col, row, static_cast<std::int64_t>(value)); }

void OzmiraSpreadSheet::Set(int col, int row, std::int64_t value) {
  if (value >= -kLargestShortWhole && value <= kLargestShortWhole) {
    Set(col, row, static_cast<float>(value));
    return;
  }
  char text[24];
  const int length = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  SetText(col, row, text, static_cast<std::size_t>(length));
}

void OzmiraSpreadSheet::Set(int col, int row, double value) {
  // Beyond 2^63 no integer type holds the number, and a float shows as
  // many digits as the file can be said to hold there.
  constexpr double kLargestInteger = 9.2e18;
  if (std::fabs(value) > static_cast<double>(kLargestShortWhole) && std::fabs(value) < kLargestInteger &&
      value == std::trunc(value)) {
    Set(col, row, static_cast<std::int64_t>(value));
    return;
  }
  Set(col, row, static_cast<float>(value));
}

SpreadsheetCell* OzmiraSpreadSheet::HeldCell(int col, int row) {
  if (col < 1 || row < 1 || col > mClaimedColumns || row > mClaimedRows) return nullptr;
  // In order and without a gap, the cell is laid out at once; after the
  // first one held by position, every later one is held too, so that the
  // later of two settings of a cell wins.
  if (mHeldCells.empty() && row <= RowCount() + 1 && col <= mLaidOutWidth + 1) {
    if (row == RowCount() + 1) {
      // A new row takes the room of the one before it (every row of an even
      // table at once) but holds only the cells it is given: the rectangle
      // is laid out at the end, and a table far emptier than its widest
      // line is refused before it is.
      const std::size_t room = mRows.empty() ? 0 : mRows.back().size();
      mRows.emplace_back().reserve(room + 1);
    }
    Row& cells = mRows[static_cast<std::size_t>(row - 1)];
    if (col > static_cast<int>(cells.size())) GrowRow(cells, static_cast<std::size_t>(col));
    mLaidOutWidth = std::max(mLaidOutWidth, col);
    mLaidOutColumns = std::max(mLaidOutColumns, col);
    mLaidOutRows = std::max(mLaidOutRows, row);
    ++mLaidOutCells;
    return &cells[static_cast<std::size_t>(col - 1)];
  }
  // A cell set again is held twice; the later one wins when laid out.
  mHeldCells.push_back({col, row, SpreadsheetCell()});
  return &mHeldCells.back().cell;
}

void OzmiraSpreadSheet::BeginFill() {
  mFilling = true;
  mHeld = false;
  mLaidOutWhole = mTrimAtEnd = false;
  mHeldCells.clear();
  mClaimedColumns = ColumnCount();
  mClaimedRows = RowCount();
}

void OzmiraSpreadSheet::HoldLaidOutCells() {
  mLaidOutWhole = mTrimAtEnd = false;
  // The cells laid out so far stay where they are; the extent counts the
  // ones that hold something.
  mLaidOutColumns = mLaidOutRows = 0;
  mLaidOutCells = 0;
  mLaidOutWidth = 0;
  for (int r = 1; r <= RowCount(); ++r) {
    const Row& cells = mRows[static_cast<std::size_t>(r - 1)];
    mLaidOutWidth = std::max(mLaidOutWidth, static_cast<int>(cells.size()));
    for (int c = 1; c <= static_cast<int>(cells.size()); ++c) {
      if (cells[static_cast<std::size_t>(c - 1)].IsEmpty()) continue;
      mLaidOutColumns = std::max(mLaidOutColumns, c);
      mLaidOutRows = std::max(mLaidOutRows, r);
      ++mLaidOutCells;
    }
  }
  mHeld = true;
}

void OzmiraSpreadSheet::FindCellsPresent(int& columns, int& rows) const {
  // From the last row up, each row from its end down to the widest found so
  // far: a full table is done after a row.
  columns = rows = 0;
  const int width = ColumnCount();
  for (int r = RowCount(); r >= 1 && columns < width; --r) {
    const Row& cells = mRows[static_cast<std::size_t>(r - 1)];
    for (int c = static_cast<int>(cells.size()); c > columns; --c) {
      if (cells[static_cast<std::size_t>(c - 1)].IsEmpty()) continue;
      columns = c;
      rows = std::max(rows, r);
      break;
    }
  }
}

long long OzmiraSpreadSheet::CountCellsPresent(long long enough) const {
  long long present = 0;
  for (const Row& cells : mRows)
    for (const SpreadsheetCell& cell : cells)
      if (!cell.IsEmpty() && ++present >= enough) return present;
  return present;
}

bool OzmiraSpreadSheet::EndFill(CString& refusal) {
  refusal.Empty();
  mFilling = mLaidOutWhole = false;
  int columns = 0, rows = 0;
  long long present = 0;
  if (mTrimAtEnd && !mHeld) {
    // Laid out whole and claimed as such: the extent of the cells present
    // and, where it matters, their number are what holding the fill would
    // have counted, found without visiting every cell of a full table.
    FindCellsPresent(columns, rows);
    const long long spanned = static_cast<long long>(columns) * rows;
    if (spanned > kEagerCells) present = CountCellsPresent(spanned / kMostCellsPerHeldCell + 1);
  } else {
    mTrimAtEnd = false;
    if (!mHeld) return true;
    columns = mLaidOutColumns, rows = mLaidOutRows;
    for (const HeldCellAt& held : mHeldCells) {
      columns = std::max(columns, held.col);
      rows = std::max(rows, held.row);
    }
    present = static_cast<long long>(mHeldCells.size()) + mLaidOutCells;
  }
  mTrimAtEnd = false;
  mHeld = false;
  const long long spanned = static_cast<long long>(columns) * rows;
  if (SparseExtent::IsTooSparse(spanned, present)) {
    refusal = SparseExtent::Refusal(mClaimedColumns, mClaimedRows, present).c_str();
    std::vector<HeldCellAt>().swap(mHeldCells);
    mRows.clear();
    return false;
  }
  const std::size_t width = static_cast<std::size_t>(columns);
  mRows.resize(static_cast<std::size_t>(rows));
  for (Row& cells : mRows) SizeRow(cells, width);
  for (HeldCellAt& held : mHeldCells)
    mRows[static_cast<std::size_t>(held.row - 1)][static_cast<std::size_t>(held.col - 1)] = std::move(held.cell);
  std::vector<HeldCellAt>().swap(mHeldCells);
  return true;
}

void OzmiraSpreadSheet::SetDataSize(int columns, int rows) {
  if (mFilling && mLaidOutWhole && !mHeld && columns == mClaimedColumns && rows == mClaimedRows) {
    // The reader claims the extent laid out for it: a large one would be
    // held, and so trimmed at the end to the cells present.
    mTrimAtEnd = static_cast<long long>(columns) * rows > kEagerCells;
    return;
  }
  if (mFilling) {
    mLaidOutWhole = mTrimAtEnd = false;
    const bool shrinks = columns < mClaimedColumns || rows < mClaimedRows;
    mClaimedColumns = std::max(columns, 0);
    mClaimedRows = std::max(rows, 0);
    if (!mHeld && static_cast<long long>(mClaimedColumns) * mClaimedRows > kEagerCells) HoldLaidOutCells();
    if (mHeld) {
      // Cells outside a smaller claim go, as a smaller table drops them.
      if (shrinks) {
        std::erase_if(mHeldCells, [&](const HeldCellAt& held) {
          return held.col > mClaimedColumns || held.row > mClaimedRows;
        });
        if (RowCount() > mClaimedRows) mRows.resize(static_cast<std::size_t>(mClaimedRows));
        for (Row& cells : mRows)
          if (static_cast<int>(cells.size()) > mClaimedColumns) cells.resize(static_cast<std::size_t>(mClaimedColumns));
        HoldLaidOutCells();
      }
      return;
    }
  }
  if (rows <= 0) {
    mRows.clear();
    return;
  }
  columns = std::max(columns, 0);
  const std::size_t before = mRows.size();
  mRows.resize(static_cast<std::size_t>(rows));
  if (static_cast<int>(mRows.front().size()) != columns) {
    for (Row& r : mRows) GrowRow(r, static_cast<std::size_t>(columns));
  } else {
    for (std::size_t i = before; i < mRows.size(); ++i) SizeRow(mRows[i], static_cast<std::size_t>(columns));
  }
}

bool OzmiraSpreadSheet::LayOutForParallelRows(int columns, int rows) {
  if (columns < 1 || rows < 1) return false;
  // What a fill held is dropped, as the reader's own first sizing does;
  // from here on Set finds every cell laid out and touches only its row.
  mHeld = false;
  std::vector<HeldCellAt>().swap(mHeldCells);
  if (mFilling) {
    mClaimedColumns = columns;
    mClaimedRows = rows;
  }
  mRows.clear();
  mRows.resize(static_cast<std::size_t>(rows));
  // On one thread: the program's threads share one heap, whose lock a
  // million small allocations from several threads would only fight over.
  // The rows' cells are the heap's growth of the whole read: it is served
  // with large pages as it grows, a block of rows at a time.
  constexpr std::size_t kRowsPerAdvice = 4096;
  for (std::size_t r = 0; r < mRows.size(); ++r) {
    if (r % kRowsPerAdvice == 0) NCLargeBlocks::AdviseHeapGrowth();
    SizeRow(mRows[r], static_cast<std::size_t>(columns));
  }
  mLaidOutWhole = mFilling;
  mTrimAtEnd = false;
  return true;
}

float OzmiraSpreadSheet::GetCellValue(int col, int row) const {
  const float number = GetCell(col, row).GetNumber();
  return IsNumber(number) ? number : NCMisVal<float>;
}

bool OzmiraSpreadSheet::GetFloatColumn(int col, const int* rows, int count, float* values, bool* isFloat) {
  // Blocks of rows on the thread team: each cell is only read.
  // Blocks small enough that a call for one block of an import's rows
  // keeps every thread busy.
  constexpr int kBlock = 1 << 13;
  NCMultiThreading::RunTasks((count + kBlock - 1) / kBlock, [&](int block) {
    const int last = std::min(count, (block + 1) * kBlock);
    for (int i = block * kBlock; i < last; ++i) {
      const float number = GetCell(col, rows[i]).GetNumber();
      const bool known = IsNumber(number);
      values[i] = known ? number : NCMisVal<float>;
      isFloat[i] = known && !IsNCMisVal(number);
    }
  });
  return true;
}

bool OzmiraSpreadSheet::GetFloatRows(const int* columns, int columnCount, const int* rows, int count,
                                     float* values, std::size_t stride, bool* isFloat) {
  for (int i = 0; i < count; ++i) {
    const int row = rows[i];
    const Row* cells = row >= 1 && row <= RowCount() ? &mRows[static_cast<std::size_t>(row - 1)] : nullptr;
    const int width = cells != nullptr ? static_cast<int>(cells->size()) : 0;
    float* out = values + static_cast<std::size_t>(i) * stride;
    bool* known = isFloat + static_cast<std::size_t>(i) * static_cast<std::size_t>(columnCount);
    for (int j = 0; j < columnCount; ++j) {
      const int col = columns[j];
      const float number =
          (col >= 1 && col <= width ? (*cells)[static_cast<std::size_t>(col - 1)] : kOutsideCell).GetNumber();
      const bool isNumber = IsNumber(number);
      out[j] = isNumber ? number : NCMisVal<float>;
      known[j] = isNumber && !IsNCMisVal(number);
    }
  }
  return true;
}

bool OzmiraSpreadSheet::GetStringColumn(int col, const int* rows, int count, std::string* texts) {
  for (int i = 0; i < count; ++i) texts[i] = std::move(FormatCellValue(GetCell(col, rows[i]), false).str());
  return true;
}

void OzmiraSpreadSheet::RowsTaken(const int* rows, int count) {
  if (!mLetGoOfTakenRows || mReadOnly) return;
  for (int k = 0; k < count; ++k)
    if (rows[k] > 1 && rows[k] <= RowCount()) Row().swap(mRows[static_cast<std::size_t>(rows[k] - 1)]);
  // The rows' blocks stay in the heap, where the dataset that is being
  // built takes their place (AllocatorPolicy.h): handing their pages to
  // the system here had every page of the dataset faulted in afresh, and
  // broke up the large pages the rows lie in, for no lower peak.
}

bool OzmiraSpreadSheet::HasValue(int col, int row) const {
  const float number = GetCell(col, row).GetNumber();
  return IsNumber(number) && !IsNCMisVal(number);
}

bool OzmiraSpreadSheet::IsMissingValue(int col, int row) const { return IsNCMisVal(GetCell(col, row).GetNumber()); }

bool OzmiraSpreadSheet::IsNotNumber(int col, int row) const { return !IsNumber(GetCell(col, row).GetNumber()); }

CString OzmiraSpreadSheet::GetStringValue(int col, int row) const { return FormatCellValue(GetCell(col, row), false); }

const char* OzmiraSpreadSheet::GetStringData(int col, int row) {
  mStringBuffer = GetStringValue(col, row);
  return mStringBuffer.GetString();
}

bool OzmiraSpreadSheet::GetFirstDataCell(int* col, int* row) const {
  const int columns = ColumnCount(), rows = RowCount();
  int c = 1;
  for (; c <= columns; ++c) {
    const int type = GetColumnType(c);
    if (type != PrimaryObsID && type != SecondaryObsID && type != ObsIDGroup && type != ExcludedColumn) break;
  }
  int r = 1;
  for (; r <= rows; ++r) {
    const int type = GetRowType(r);
    if (type == DataRow || type == ExcludedRow) break;
  }
  if (col) *col = c;
  if (row) *row = r;
  return true;
}

int OzmiraSpreadSheet::GetColumnType(int col) const {
  return col >= 1 && col <= static_cast<int>(mColumnTypes.size()) ? mColumnTypes[col - 1] : 0;
}

int OzmiraSpreadSheet::GetRowType(int row) const {
  return row >= 1 && row <= static_cast<int>(mRowTypes.size()) ? mRowTypes[row - 1] : 0;
}

void OzmiraSpreadSheet::InsertRows(int position, int count) {
  if (mReadOnly || position < 1 || count < 1) return;
  const int rows = RowCount();
  const bool typesInStep = static_cast<int>(mRowTypes.size()) == rows;
  const int at = std::min(position, rows + 1) - 1;
  const Row blank(static_cast<std::size_t>(ColumnCount()));
  mRows.insert(mRows.begin() + at, static_cast<std::size_t>(count), blank);
  if (typesInStep) mRowTypes.insert(mRowTypes.begin() + at, static_cast<std::size_t>(count), DataRow);
}

void OzmiraSpreadSheet::InsertColumns(int position, int count) {
  if (mReadOnly || position < 1 || count < 1) return;
  const bool typesInStep = static_cast<int>(mColumnTypes.size()) == ColumnCount();
  const std::size_t added = static_cast<std::size_t>(count);
  for (Row& r : mRows) {
    const std::size_t at = std::min(static_cast<std::size_t>(position - 1), r.size());
    if (r.capacity() >= r.size() + added) {
      r.insert(r.begin() + static_cast<std::ptrdiff_t>(at), added, SpreadsheetCell());
      continue;
    }
    // Exactly the room needed: the vector's own growth would double every
    // row, twice the table's memory for one more column.
    Row grown;
    grown.reserve(r.size() + added);
    grown.insert(grown.end(), std::make_move_iterator(r.begin()),
                 std::make_move_iterator(r.begin() + static_cast<std::ptrdiff_t>(at)));
    grown.resize(at + added);
    grown.insert(grown.end(), std::make_move_iterator(r.begin() + static_cast<std::ptrdiff_t>(at)),
                 std::make_move_iterator(r.end()));
    r.swap(grown);
  }
  if (typesInStep) {
    const std::size_t at = std::min(static_cast<std::size_t>(position - 1), mColumnTypes.size());
    mColumnTypes.insert(mColumnTypes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::size_t>(count),
                        ContinuousX);
  }
}

void OzmiraSpreadSheet::DeleteRows(int first, int count) {
  const int rows = RowCount();
  if (mReadOnly || first < 1 || count < 1 || first > rows) return;
  const bool typesInStep = static_cast<int>(mRowTypes.size()) == rows;
  const int last = std::min(first + count - 1, rows);
  mRows.erase(mRows.begin() + (first - 1), mRows.begin() + last);
  if (typesInStep) mRowTypes.erase(mRowTypes.begin() + (first - 1), mRowTypes.begin() + last);
}

void OzmiraSpreadSheet::DeleteColumns(int first, int count) {
  const int columns = ColumnCount();
  if (mReadOnly || first < 1 || count < 1 || columns < 2 || first > columns) return;
  const bool typesInStep = static_cast<int>(mColumnTypes.size()) == columns;
  for (Row& r : mRows) {
    const std::size_t from = std::min(static_cast<std::size_t>(first - 1), r.size());
    const std::size_t to = std::min(static_cast<std::size_t>(first - 1 + count), r.size());
    r.erase(r.begin() + static_cast<std::ptrdiff_t>(from), r.begin() + static_cast<std::ptrdiff_t>(to));
  }
  if (typesInStep) {
    const int last = std::min(first + count - 1, columns);
    mColumnTypes.erase(mColumnTypes.begin() + (first - 1), mColumnTypes.begin() + last);
  }
}

void OzmiraSpreadSheet::Transpose() {
  mColumnTypes.clear();
  mRowTypes.clear();
  std::vector<Row> old;
  old.swap(mRows);
  const std::size_t newRows = old.empty() ? 0 : old.front().size();
  mRows.assign(newRows, Row(old.size()));
  for (std::size_t j = 0; j < old.size(); ++j) {
    for (std::size_t i = 0; i < newRows && i < old[j].size(); ++i) mRows[i][j] = std::move(old[j][i]);
  }
  mTransposed = !mTransposed;
}

CString OzmiraSpreadSheet::GetCellText(int row, int col) const {
  const bool reformat = (GetColumnType(col) & NumericColumnsMask) != 0 && (GetRowType(row) & DataRowsMask) != 0;
  return FormatCellValue(GetCell(col, row), reformat);
}

int OzmiraSpreadSheet::GetPrimaryVariableRow() const {
  for (int r = 1; r <= static_cast<int>(mRowTypes.size()); ++r)
    if (mRowTypes[r - 1] == PrimaryVarID) return r;
  return -1;
}

CString OzmiraSpreadSheet::GetVariableName(int col) const {
  const int row = GetPrimaryVariableRow();
  return row < 1 ? CString() : GetStringValue(col, row);
}

int OzmiraSpreadSheet::FindColumn(const char* name) const {
  const int row = GetPrimaryVariableRow();
  if (row < 1 || name == nullptr) return -1;
  for (int c = 1; c <= ColumnCount(); ++c)
    if (GetCellText(row, c).CompareNoCase(name) == 0) return c;
  return -1;
}

int OzmiraSpreadSheet::FindRowByFirstCell(const CString& name) const {
  for (int r = 1; r <= RowCount(); ++r)
    if (GetCellText(r, 1).CompareNoCase(name) == 0) return r;
  return -1;
}

int OzmiraSpreadSheet::FindColumnInFirstRow(const CString& name) const {
  if (RowCount() < 1) return -1;
  for (int c = 1; c <= ColumnCount(); ++c)
    if (GetCellText(1, c).CompareNoCase(name) == 0) return c;
  return -1;
}

std::vector<CString> OzmiraSpreadSheet::GetColumnNames(int mask) const {
  std::vector<CString> names;
  const int row = GetPrimaryVariableRow();
  if (row < 1) return names;
  for (int c = 1; c <= ColumnCount(); ++c)
    if ((GetColumnType(c) & mask) != 0) names.push_back(GetCellText(row, c));
  return names;
}

std::vector<CString> OzmiraSpreadSheet::GetColumnValues(const char* name) const {
  std::vector<CString> values;
  const int col = FindColumn(name);
  if (col < 1) return values;
  for (int r = 1; r <= RowCount(); ++r) values.push_back(GetCellText(r, col));
  return values;
}

std::vector<CString> OzmiraSpreadSheet::GetColumnDataValues(const char* name) const {
  std::vector<CString> values;
  const int col = FindColumn(name);
  if (col < 1) return values;
  for (int r = 1; r <= RowCount(); ++r)
    if (GetRowType(r) == DataRow) values.push_back(GetCellText(r, col));
  return values;
}

std::vector<CString> OzmiraSpreadSheet::GetDistinctColumnDataValues(const char* name) const {
  std::vector<CString> distinct;
  std::set<CString> seen;
  for (const CString& value : GetColumnDataValues(name))
    if (seen.insert(value).second) distinct.push_back(value);
  return distinct;
}

void OzmiraSpreadSheet::GetRowsByValue(const char* name, std::map<CString, std::vector<int>>& out) const {
  const int col = FindColumn(name);
  if (col < 1) return;
  for (int r = 1; r <= RowCount(); ++r)
    if (GetRowType(r) == DataRow) out[GetCellText(r, col)].push_back(r);
}

std::map<CString, std::vector<int>> OzmiraSpreadSheet::GroupRowsByColumn(const char* name) const {
  std::map<CString, std::vector<int>> groups;
  GetRowsByValue(name, groups);
  return groups;
}

int OzmiraSpreadSheet::CountMaskedColumns() const {
  if (mRows.empty()) return 0;
  int n = 0;
  for (int c = 1; c <= ColumnCount(); ++c)
    if ((GetColumnType(c) & IdentifierColumnsMask) != 0) ++n;
  return n;
}

int OzmiraSpreadSheet::CountRowsOfType(int mask) const {
  if (mRows.empty()) return 0;
  int n = 0;
  for (int r = 1; r <= RowCount(); ++r)
    if ((GetRowType(r) & mask) != 0) ++n;
  return n;
}

void OzmiraSpreadSheet::CountXYColumns(int& x, int& y, int& groupColumn) const {
  x = y = 0;
  int lastIdGroup = -1, firstCategoricalGroup = -1;
  for (int c = 1; c <= ColumnCount(); ++c) {
    const int type = GetColumnType(c);
    if ((type & XColumnsMask) != 0)
      ++x;
    else if ((type & YColumnsMask) != 0)
      ++y;
    if (type == ObsIDGroup) lastIdGroup = c;
    if (type == CategoricalGroup && firstCategoricalGroup < 0) firstCategoricalGroup = c;
  }
  groupColumn = lastIdGroup > 0 ? lastIdGroup : firstCategoricalGroup;
}

int OzmiraSpreadSheet::GroupingNameRow() const {
  // Without a primary row the names come from the last row.
  const int nameRow = GetPrimaryVariableRow();
  return nameRow < 1 ? RowCount() : nameRow;
}

std::set<CString> OzmiraSpreadSheet::GetGroupingColumnNames() const {
  std::set<CString> names;
  const int nameRow = GroupingNameRow();
  for (int c = 1; c <= ColumnCount(); ++c)
    if (GetColumnType(c) != ExcludedColumn) names.insert(GetCellText(nameRow, c));
  return names;
}

void OzmiraSpreadSheet::GetGroupingColumns(std::map<CString, ColumnInfo>& out) {
  if (!mGroupingCache.empty()) {
    out = mGroupingCache;
    return;
  }
  out.clear();
  const int nameRow = GroupingNameRow();
  for (int c = 1; c <= ColumnCount(); ++c) {
    const int type = GetColumnType(c);
    if (type == ExcludedColumn) continue;
    const CString name = GetCellText(nameRow, c);
    if (out.count(name) != 0) continue;
    ColumnInfo info;
    info.type = type;
    if (type == CategoricalX || type == PrimaryObsID || type == SecondaryObsID || type == CategoricalGroup ||
        type == ObsIDGroup)
      GetColumnClasses(c, info.values);
    out.emplace(name, std::move(info));
  }
  mGroupingCache = out;
}

bool OzmiraSpreadSheet::GetColumnClasses(int col, std::vector<std::pair<CString, int>>& out) const {
  struct NumberLess {
    bool operator()(const CString& a, const CString& b) const { return OvString::ovstrnumbercmp(a, b) < 0; }
  };
  std::map<CString, int, NumberLess> counts;
  for (int r = 1; r <= RowCount(); ++r)
    if (GetRowType(r) == DataRow) ++counts[GetStringValue(col, r)];
  if (counts.size() < 2) return false;
  out.assign(counts.begin(), counts.end());
  return true;
}

bool OzmiraSpreadSheet::HasAtMostTwoClasses(int col) const {
  std::vector<CString> texts;
  for (int r = 1; r <= RowCount(); ++r) {
    const int type = GetRowType(r);
    if (type == ExcludedRow || type == PrimaryVarID || type == SecondaryVarID) continue;
    texts.push_back(GetCellText(r, col));
  }
  if (texts.empty()) return false;
  std::sort(texts.begin(), texts.end());
  int runs = 0;
  std::size_t i = 0;
  while (i < texts.size()) {
    std::size_t j = i + 1;
    while (j < texts.size() && texts[j].CompareNoCase(texts[i]) == 0) ++j;
    if (++runs > 2 || j - i < 2) return false;
    i = j;
  }
  return true;
}

int OzmiraSpreadSheet::GuessHeaderRowType(int row) const {
  const int limit = std::min(ColumnCount(), 50);
  int texts = 0;
  std::vector<double> numbers;
  int direction = 0;  // 1 increasing, -1 decreasing, 0 not yet fixed
  bool ordered = true;
  bool unique = true;
  std::set<CString> seen;
  for (int c = 2; c <= limit; ++c) {
    const CString text = GetCellText(row, c);
    if (text.IsEmpty()) continue;
    if (IsNotNumber(c, row)) {
      ++texts;
    } else {
      const float number = GetCellValue(c, row);
      if (!IsNCMisVal(number)) {
        if (ordered && !numbers.empty()) {
          const double previous = numbers.back();
          if (direction == 0)
            direction = number > previous ? 1 : -1;
          else if ((direction > 0 && number < previous) || (direction < 0 && number > previous))
            ordered = false;
        }
        numbers.push_back(number);
      }
    }
    if (unique && text.Left(1) != "/" && text.Find("Primary") < 0) unique = seen.insert(text).second;
  }
  const int numberCount = static_cast<int>(numbers.size());
  if (numberCount > texts) {
    if (IsEvenlySpaced(numbers)) return SecondaryVarID;
    if (ordered) return PrimaryVarID;
  }
  if (texts <= limit / 2) return ExcludedRow;
  return unique ? PrimaryVarID : SecondaryVarID;
}

void OzmiraSpreadSheet::ReplaceColumnType(int from, int to) {
  for (int& type : mColumnTypes)
    if (type == from) type = to;
}

void OzmiraSpreadSheet::SetColumnTypeFromVariableType(int variableType, int index) {
  if (index < 0 || index >= static_cast<int>(mColumnTypes.size())) return;
  static const int kTypes[] = {ContinuousX, ContinuousY, CategoricalX, ContinuousExcluded, CategoricalExcluded};
  mColumnTypes[index] = variableType >= 0 && variableType < 5 ? kTypes[variableType] : NotSet;
}

void OzmiraSpreadSheet::MakeColumnValuesUnique(int col) {
  // An empty cell counts as "1" (and stays empty).
  const auto textAt = [this, col](std::size_t row) {
    const CString text = GetStringValue(col, static_cast<int>(row));
    return std::string(text.IsEmpty() ? "1" : text.GetString());
  };
  // One hash per identifier: a column of a million is checked in linear
  // time, the texts staying in their cells.
  PositionTextSet<decltype(textAt)> seen(static_cast<std::size_t>(RowCount()), false, textAt);
  for (int r = 1; r <= RowCount(); ++r) {
    const int type = GetRowType(r);
    if (type == ExcludedRow || type == PrimaryVarID || type == SecondaryVarID) continue;
    CString text = GetStringValue(col, r);
    if (text.IsEmpty()) text = "1";
    if (seen.Insert(text.GetString(), static_cast<std::size_t>(r))) continue;
    for (int n = 1;; ++n) {
      CString candidate;
      candidate.Format("%s_%d", text.GetString(), n);
      if (!seen.Contains(candidate.GetString())) {
        Set(col, r, candidate.GetString());
        seen.Insert(candidate.GetString(), static_cast<std::size_t>(r));
        break;
      }
    }
  }
}
