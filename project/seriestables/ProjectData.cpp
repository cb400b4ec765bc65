/*
 * Holds a table of float series and keeps its matrix, row identifiers and column identifiers in
 * step while it is rescaled, sorted, extended, joined or cut down. A column change is expressed as
 * a list of 1-based old positions, and the same list is applied to the matrix and to the column
 * identifiers. Joining first matches the columns of both tables and then appends the rows of the
 * other one. Scale and offset are kept beside the values they already acted on, so a later
 * adjustment can undo the former one. Groups of original positions translate selections between an
 * original column set and the current columns.
 */
#include "project/seriestables/ProjectData.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectDataCompare.h"
#include "project/seriestables/SeriesNumberCompare.h"
#include "project/seriestables/SeriesText.h"
#include "utilities/strings/LanguageString.h"
#include "workset/spec/ColumnTerm.h"

namespace {

// Compared with ==, which is reliable because -99 has an exact float representation.
constexpr float kMissing = -99.0f;

// A long double result as a stored float; a non-finite one is missing.
float StoredValue(long double value) {
  const float stored = static_cast<float>(value);
  return std::isfinite(stored) ? stored : kMissing;
}

// Null when the project or its variable list is absent, and also when the variable is not a date
// or time variable, since the dynamic_cast then yields null.
const DateTimeVariableInfo* TimeVariable(const NCProject* project, unsigned long number) {
  if (project == nullptr || project->GetVariables() == nullptr) return nullptr;
  return dynamic_cast<const DateTimeVariableInfo*>((*project->GetVariables())[number]);
}

}  // namespace

// The sizes are checked after the members are copied; a mismatch throws, so no table exists whose
// identifiers and matrix disagree at the start.
ProjectData::ProjectData(const RowIDs& rows, const ColumnIDs& columns, const NCDataMatrix<float>& values)
    : rowIDs(rows), columnIDs(columns), matrix(values), originalColumnIDs(columns.GetProject()) {
  if (values.SizeRows() != rows.Size() || columns.Size() != values.SizeColumns())
    throw NCError(CString("Internal error in ProjectData::ProjectData."));
}

// Written out because the groups sit in a unique_ptr and need a deep copy. A new field has to be
// added to this list as well, or copies, including those made by UseOnly, would silently start
// with its default.
ProjectData::ProjectData(const ProjectData& other)
    : rowIDs(other.rowIDs), columnIDs(other.columnIDs), matrix(other.matrix), rowScaling(other.rowScaling),
      rowOffset(other.rowOffset), adjusted(other.adjusted), originalColumnIDs(other.originalColumnIDs),
      groups(other.groups ? std::make_unique<ColumnGroups>(*other.groups) : nullptr),
      coefficientStatus(other.coefficientStatus) {}

ProjectData::~ProjectData() = default;

// Rows appended after an adjustment lie beyond the stored vector and count as unscaled, so no
// caller has to extend the vector when a row is added.
float ProjectData::GetScaling(int row) const {
  return row >= 1 && row <= rowScaling.Size() ? rowScaling[row] : 1.0f;
}

float ProjectData::GetOffset(int row) const { return row >= 1 && row <= rowOffset.Size() ? rowOffset[row] : 0.0f; }

// Compares with a tolerance, so a row adjusted with scale 1 and offset 0 reports false even though
// IsAdjusted() is true for the table.
bool ProjectData::HasScaling(int row) const {
  if (row < 1 || row > rowScaling.Size()) return false;
  using SeriesNumberCompare::IsEqual;
  using SeriesNumberCompare::RowTolerance;
  return !IsEqual(rowScaling[row], 1.0, RowTolerance) || !IsEqual(GetOffset(row), 0.0, RowTolerance);
}

// The tests run from special to general: the missing mark comes first so that -99 is never decoded
// as a level or a time, and the float format is what remains.
CString ProjectData::GetDataAsString(int row, int column) const {
  const float value = matrix[row][column];
  if (value == kMissing) return CString("--");
  if (rowIDs.IsQualitative(row)) return rowIDs.Decode(row, value);
  if (rowIDs.IsDecodeTime(row)) {
    // Which variable knows the time format depends on what the columns are. If the columns are
    // variables or terms, the column's own variable decodes the value; for other sources the row
    // does it.
    switch (columnIDs.GetNameSource()) {
      case ColumnIDs::VarDSSource:
        if (const DateTimeVariableInfo* info = TimeVariable(GetProject(), GetColumnID(column)))
          return info->Decode(value);
        break;
      case ColumnIDs::ColumnTermSource: {
        const ColumnTerm* term = columnIDs.GetColumnTerm(column);
        // Just a term of order 1 stands for a single variable. Squares and interactions leave the
        // switch and are printed as plain numbers.
        if (term != nullptr && term->HasMotherVariables() && term->GetTermOrder() == 1)
          if (const DateTimeVariableInfo* info = TimeVariable(GetProject(), term->GetMotherVariable(1)))
            return info->Decode(value);
        break;
      }
      default:
        return rowIDs.Decode(row, value);
    }
  }
  return SeriesText::FormatFloat(rowIDs.GetFloatFormat(row), value);
}

void ProjectData::Reserve(int rows) {
  rowIDs.Reserve(rows);
  matrix.ReserveRows(rows);
}

// Worked example: an unscaled 10 with scale 2 and offset 3 is stored as 23. A second call with
// scale 0.5 and offset 1 first recovers (23 - 3) / 2 = 10 and then stores 1 + 0.5 * 10 = 6.
// Adjustments therefore replace each other and do not accumulate.
void ProjectData::AdjustRows(const NCDataVector<float>& scale, const NCDataVector<float>& offset) {
  const int rows = SizeRows();
  if (scale.Size() != rows || offset.Size() != rows) {
    const char* text = LanguageString::Get(10283);
    throw NCError(CString(text != nullptr ? text : "AdjustRows: Wrong size of arguments"));
  }
  const int columns = SizeColumns();
  // Results go into a copy that replaces the matrix after the loops, together with the new scale
  // and offset, because these describe the stored values and must change with them.
  NCDataMatrix<float> adjustedValues(matrix);
  for (int r = 1; r <= rows; ++r) {
    const long double oldScale = GetScaling(r);
    const long double oldOffset = GetOffset(r);
    const long double newScale = scale[r];
    const long double newOffset = offset[r];
    for (int c = 1; c <= columns; ++c) {
      const float value = matrix[r][c];
      if (value == kMissing) continue;
      long double unscaled = value;
      if (adjusted) {
        // The stored pair acted on the unscaled values: undo it first.
        if (oldScale == 0.0L) {
          adjustedValues(r, c, kMissing);
          continue;
        }
        unscaled = (unscaled - oldOffset) / oldScale;
      }
      adjustedValues(r, c, StoredValue(newOffset + newScale * unscaled));
    }
  }
  matrix = adjustedValues;
  rowScaling = scale;
  rowOffset = offset;
  adjusted = true;
}

void ProjectData::SetFloatFormat(const char* format) {
  for (int r = 1; r <= rowIDs.Size(); ++r) rowIDs.SetFloatFormat(r, format);
}

// A vector shorter than the table leaves the remaining columns missing, and surplus entries are
// ignored. For four columns, two given values yield v1, v2, -99, -99, while a null pointer yields
// 1, 2, 3, 4.
void ProjectData::AppendNumRow(const NCDataVector<float>* values, const char* format) {
  RowIDs numbering("Num", GetProject());
  numbering.SetFloatFormat(1, format);
  const int columns = SizeColumns();
  NCDataVector<float> row(columns, kMissing);
  for (int c = 1; c <= columns; ++c) {
    if (values == nullptr)
      row(c, static_cast<float>(c));
    else if (c <= values->Size())
      row(c, (*values)[c]);
  }
  // The identifier and the matrix row are added as a pair; one without the other would shift the
  // names against the values.
  rowIDs.Append(numbering);
  if (matrix.SizeRows() == 0 && matrix.SizeColumns() != columns) matrix.SetSize(0, columns);
  matrix.InsertRow(matrix.SizeRows() + 1, row);
}

void ProjectData::RemoveSubstringFromRowNames(const CString& text) { rowIDs.RemoveSubstringFromNames(text); }

// Returns p, where p(k) is the old position of the column now at k: {3, 1, 2} means that the
// former third column comes first. Columns the comparison treats as equal keep their order.
ProjectData::Positions ProjectData::FreeSort(const ProjectDataCompare& compare) {
  const int m = SizeColumns();
  std::vector<int> order(static_cast<std::size_t>(m));
  std::iota(order.begin(), order.end(), 1);
  // The comparison reads this table by the old column numbers, so matrix and identifiers must stay
  // untouched until the sort is finished. It has to be a strict ordering, false for equal columns,
  // as std::stable_sort requires.
  std::stable_sort(order.begin(), order.end(), [&](int i, int j) { return compare.Compare(this, i, j); });
  Positions p(m, 0);
  for (int k = 1; k <= m; ++k) p(k) = order[static_cast<std::size_t>(k - 1)];
  matrix.ReduceColumns(p);
  columnIDs.Reduce(p);
  return p;
}

ProjectData::Positions ProjectData::SortByRows(const std::list<int>& rows, bool descending) {
  const int m = SizeColumns();
  Positions p(m, -99);
  // Sorting from the last key to the first makes the first key the dominant one, because a stable
  // sort keeps the earlier order among ties. With row 1 = (1, 0, 1) and row 2 = (5, 7, 3), keys
  // {1, 2} ascending give columns 3, 1, 2 after row 2 and finally 2, 3, 1.
  for (auto key = rows.rbegin(); key != rows.rend(); ++key) {
    const int r = *key;
    // A key that names no row is skipped, and the other keys still apply.
    if (r < 1 || r > SizeRows()) continue;
    std::vector<std::pair<float, int>> pairs;
    pairs.reserve(static_cast<std::size_t>(m));
    for (int c = 1; c <= m; ++c) pairs.emplace_back(matrix[r][c], c);
    if (descending)
      std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    else
      std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int k = 1; k <= m; ++k) p(k) = pairs[static_cast<std::size_t>(k - 1)].second;
    matrix.ReduceColumns(p);
    columnIDs.Reduce(p);
  }
  return p;
}

// Adds values alone; the caller must append the matching row identifiers and pass rows as wide as
// this table.
void ProjectData::AppendRows(const NCDataMatrix<float>& rows) {
  matrix.ReserveRows(matrix.SizeRows() + rows.SizeRows());
  for (int r = 1; r <= rows.SizeRows(); ++r) matrix.InsertRow(matrix.SizeRows() + 1, rows[r]);
}

bool ProjectData::InterSection(const ProjectData& other) {
  // One matching with full lists serves both outcomes: all columns paired
  // one to one (numbered columns may hold the same items in another order)
  // or only some of them.
  Positions keepHere;
  // keepHere[k] and keepOther[k] name the same item in the two tables. Both lists stay empty when
  // the columns already agree in order, which is how the later branch recognises that case.
  Positions keepOther;
  bool equal = columnIDs.HasSameColumnsInOrder(other.columnIDs);
  if (!equal) {
    const ColumnIDs::InterSectionResult result =
        columnIDs.InterSectionByColumn(other.columnIDs, keepHere, keepOther, true);
    // Leaves before anything has been modified, as a false result promises.
    if (result == ColumnIDs::NoInterSection) return false;
    const int source = columnIDs.GetNameSource();
    const bool numbered = source == other.columnIDs.GetNameSource() &&
                          (source == ColumnIDs::VarDSSource || source == ColumnIDs::ObsDSSource ||
                           source == ColumnIDs::ComponentSource || source == ColumnIDs::LagSource ||
                           source == ColumnIDs::AlignedSource);
    equal = numbered && keepHere.Size() == SizeColumns() && keepOther.Size() == other.SizeColumns();
  }
  rowIDs.Reserve(rowIDs.Size() + other.rowIDs.Size());
  if (!equal) {
    ReduceOriginalColumnIDs(keepHere);
    columnIDs.Reduce(keepHere);
    columnIDs.MergeBatches(other.columnIDs);
    matrix.ReduceColumns(keepHere);
    // The other table is const, so its matrix is copied before the columns are reduced.
    NCDataMatrix<float> theirs(other.matrix);
    theirs.ReduceColumns(keepOther);
    AppendRows(theirs);
  } else {
    // Each of other's values goes under this table's column of the same
    // identifier.
    if (keepHere.Size() == 0) {
      AppendRows(other.matrix);
    } else {
      // With keepHere = {1, 2, 3} and keepOther = {2, 3, 1}, the other table's column 2 lands
      // under column 1 here, its column 3 under 2 and its column 1 under 3.
      NCDataMatrix<float> theirs(other.SizeRows(), SizeColumns(), kMissing);
      for (int r = 1; r <= other.SizeRows(); ++r)
        for (int k = 1; k <= keepHere.Size(); ++k) theirs(r, keepHere[k], other.matrix[r][keepOther[k]]);
      AppendRows(theirs);
    }
    columnIDs.MergeBatches(other.columnIDs);
  }
  // The joined table can hold one status and one model number, so values that differ between the
  // two parts fall back to NoCoefficients and 0.
  if (coefficientStatus != other.coefficientStatus) coefficientStatus = NoCoefficients;
  rowIDs.Append(other.rowIDs);
  if (columnIDs.GetModelNumber() != other.columnIDs.GetModelNumber()) columnIDs.SetModelNumber(0);
  return true;
}

// The match is called on the requested columns, so keepHere lists positions of this table in the
// order requested. The work is done on a copy and this table stays as it is.
std::unique_ptr<ProjectData> ProjectData::UseOnly(const ColumnIDs& columns) const {
  Positions keepGiven;
  Positions keepHere;
  const ColumnIDs::InterSectionResult result = columns.InterSection(columnIDs, keepGiven, keepHere, true);
  if (result == ColumnIDs::NoInterSection) return nullptr;
  auto copy = std::make_unique<ProjectData>(*this);
  if (result == ColumnIDs::EqualInterSection) return copy;
  copy->ReduceOriginalColumnIDs(keepHere);
  copy->columnIDs.Reduce(keepHere);
  copy->matrix.ReduceColumns(keepHere);
  return copy;
}

// Entry c - 1 of the groups holds the 1-based positions in the original set that belong to column
// c.
void ProjectData::AddOriginalColumnIDs(const ColumnIDs& original, const ColumnGroups& columnGroups) {
  originalColumnIDs = original;
  groups = std::make_unique<ColumnGroups>(columnGroups);
}

// Drops the originals that no kept column refers to and renumbers the rest. With groups {1,2},
// {3}, {4,5} and kept = {3, 1}, the surviving originals are 1, 2, 4, 5, and the new groups are
// {3,4} and {1,2}.
void ProjectData::ReduceOriginalColumnIDs(const Positions& kept) {
  if (!HasOriginalColumnIDs()) return;
  const ColumnGroups empty;
  const ColumnGroups& old = groups ? *groups : empty;
  // Fewer groups than columns is allowed: a column without one gives null here and ends up with an
  // empty group.
  const auto groupAt = [&](int column) -> const std::set<int>* {
    return column >= 1 && static_cast<std::size_t>(column) <= old.size() ? &old[static_cast<std::size_t>(column - 1)]
                                                                          : nullptr;
  };
  std::vector<int> sorted;
  for (int k = 1; k <= kept.Size(); ++k)
    if (const std::set<int>* group = groupAt(kept[k])) sorted.insert(sorted.end(), group->begin(), group->end());
  std::sort(sorted.begin(), sorted.end());
  auto fresh = std::make_unique<ColumnGroups>(static_cast<std::size_t>(kept.Size()));
  for (int k = 1; k <= kept.Size(); ++k) {
    const std::set<int>* group = groupAt(kept[k]);
    if (group == nullptr) continue;
    for (const int member : *group) {
      // The new number of an original is its rank among the survivors: 4 sits at index 2 of {1, 2,
      // 4, 5} and becomes 3.
      const auto at = std::lower_bound(sorted.begin(), sorted.end(), member);
      (*fresh)[static_cast<std::size_t>(k - 1)].insert(static_cast<int>(at - sorted.begin()) + 1);
    }
  }
  Positions list(static_cast<int>(sorted.size()), 0);
  for (std::size_t i = 0; i < sorted.size(); ++i) list(static_cast<int>(i) + 1) = sorted[i];
  // Positions beyond the original identifiers would read outside them.
  bool inside = true;
  for (const int position : sorted) inside = inside && position >= 1 && position <= originalColumnIDs.Size();
  if (inside) originalColumnIDs.Reduce(list);
  groups = std::move(fresh);
}

// Appends to the caller's list without clearing it, following the order of the selected columns;
// column numbers without a group are skipped.
void ProjectData::GetOriginalSelectedIndexes(const std::list<int>& columns, std::list<int>& original) const {
  if (!HasOriginalColumnIDs() || !groups) return;
  for (const int column : columns) {
    if (column < 1 || static_cast<std::size_t>(column) > groups->size()) continue;
    const std::set<int>& group = (*groups)[static_cast<std::size_t>(column - 1)];
    original.insert(original.end(), group.begin(), group.end());
  }
}

// emplace does not overwrite, and columns are visited in ascending order, so the lowest column
// wins. Groups {1,2} and {2,3} map 1 and 2 to column 1 and 3 to column 2.
std::map<int, int> ProjectData::FirstColumnOfOriginals() const {
  std::map<int, int> first;
  if (!groups) return first;
  for (std::size_t c = 0; c < groups->size(); ++c)
    for (const int member : (*groups)[c]) first.emplace(member, static_cast<int>(c) + 1);
  return first;
}

// The set removes repeats and sorts: with groups {1,2} and {3}, the originals 3, 2, 1 append
// columns 1, 2.
void ProjectData::GetTransformedSelectedIndexes(const std::list<int>& original, std::list<int>& columns) const {
  if (!HasOriginalColumnIDs()) return;
  const std::map<int, int> first = FirstColumnOfOriginals();
  std::set<int> marked;
  for (const int position : original) {
    const auto found = first.find(position);
    if (found != first.end()) marked.insert(found->second);
  }
  columns.insert(columns.end(), marked.begin(), marked.end());
}

// When several originals fall into one column, the value of the lowest original position is taken:
// {1: 7, 2: 9} with both in column 1 gives 7.
void ProjectData::GetTransformedSelectedIndexes(const std::map<int, int>& original,
                                                std::map<int, int>& columns) const {
  if (!HasOriginalColumnIDs()) return;
  const std::map<int, int> first = FirstColumnOfOriginals();
  std::map<int, int> chosen;
  for (const auto& [position, value] : original) {
    const auto found = first.find(position);
    if (found != first.end()) chosen.emplace(found->second, value);
  }
  // Assignment replaces an entry the caller's map already has for that column, whereas the choice
  // among originals above kept the first.
  for (const auto& [column, value] : chosen) columns[column] = value;
}
