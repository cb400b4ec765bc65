/*
 * Decides whether one column of a series table sorts before another by walking a list of keys
 * until one separates the two. Each key is reduced to a three-way result, and a zero hands the
 * decision to the next key. A key compares row values, column names or column classes; one that
 * cannot be applied counts as a tie instead of failing.
 */
#include "project/seriesselection/DataSeriesSortingCompare.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/SelectionCounting.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/SeriesNumberCompare.h"
#include "utilities/strings/OvString.h"

namespace DataSeriesUtilities {

// Helpers of their own namespace, apart from other files' helpers when a
// build joins source files.
namespace {
namespace sorting {

using Key = SelectDataSeriesData::SortInfo;

// Compares rather than subtracts, so integers that lie far apart cannot overflow: Sign(3, 7) is
// -1, Sign(7, 3) is 1.
template <class T>
int Sign(T a, T b) {
  if (a < b) return -1;
  return b < a ? 1 : 0;
}

int CompareValues(const ProjectData& table, const Key& key, int a, int b, bool absolute) {
  // For value keys the sort index is a 1-based row. A row the table lacks ties every pair, so the
  // next key decides.
  const int row = key.sortIndex;
  if (row < 1 || row > table.SizeRows()) return 0;
  double x = table.GetData(row, a);
  double y = table.GetData(row, b);
  if (absolute) {
    x = std::fabs(x);
    y = std::fabs(y);
  }
  return SeriesNumberCompare::Compare(x, y, SeriesNumberCompare::RowTolerance);
}

// Whether the identifier index holds numbers for the kind of item the
// columns are.
bool HasNumericNames(const ProjectData& table, int index) {
  const NCProject* project = table.GetProject();
  if (project == nullptr) return false;
  switch (table.GetNameSource()) {
    case ColumnIDs::VarDSSource:
    case ColumnIDs::ColumnTermSource:
      return project->GetVariables() != nullptr && project->GetVariables()->IsIDNumeral(index);
    case ColumnIDs::ObsDSSource:
      return project->GetObservations() != nullptr && project->GetObservations()->IsIDNumeral(index);
    default:
      return false;
  }
}

// Reads leading digits only, so "12b" gives 12 and a name without any gives 0; names that reduce
// to the same number tie.
long long AsInteger(const CString& name) {
  return std::strtoll(static_cast<const char*>(name), nullptr, 10);
}

// The part of a name the key compares: from its start position, of its
// length (the rest for a negative length).
std::string Part(const CString& name, const Key& key) {
  const std::string whole(static_cast<const char*>(name));
  const std::size_t start = key.startPos > 0 ? static_cast<std::size_t>(key.startPos) : 0;
  // substr throws for a start beyond the end, so a name too short for the key yields an empty part
  // here. With start 2 and length 3, "ABCDEF" gives "CDE" and "ABCD" gives "CD".
  if (start >= whole.size()) return std::string();
  if (key.length < 0) return whole.substr(start);
  return whole.substr(start, static_cast<std::size_t>(key.length));
}

int CompareNames(const ProjectData& table, const Key& key, int a, int b) {
  const CString first = table.GetColumnName(a, key.sortIndex);
  const CString second = table.GetColumnName(b, key.sortIndex);
  // Numeric names are compared whole, as integers; the key's start and length are ignored for
  // them.
  if (HasNumericNames(table, key.sortIndex)) return Sign(AsInteger(first), AsInteger(second));
  const int r = OvString::ovstrnumbericmp(Part(first, key).c_str(), Part(second, key).c_str());
  return Sign(r, 0);
}

int CompareByKey(const ProjectData& table, const Key& key, int a, int b) {
  switch (key.sortType) {
    case 0:
      return CompareValues(table, key, a, b, false);
    case 1:
      return CompareValues(table, key, a, b, true);
    case 2:
      return CompareNames(table, key, a, b);
    case 3:
      return Sign(table.GetColumnClass(a), table.GetColumnClass(b));
    default:
      return 0;
  }
}

}  // namespace sorting
}  // namespace

DataSeriesSortingCompare::DataSeriesSortingCompare(const SelectDataSeriesData* selection) {
  GetSortInformation(selection, keys);
}

bool DataSeriesSortingCompare::Compare(const ProjectData* table, int a, int b) const {
  if (table == nullptr || a == b) return false;
  const int columns = table->SizeColumns();
  // Column numbers are checked once here, before the key helpers use them. A bad number gives
  // false in both directions, which a sort reads as a tie.
  if (a < 1 || b < 1 || a > columns || b > columns) return false;
  using namespace sorting;
  for (const Key& key : keys) {
    // A key that asks for no order separates nothing.
    if (key.sortOrder == SelectDataSeriesData::NoSort) continue;
    // Descending swaps the columns instead of negating the answer, so ties stay ties. For values 2
    // and 5, ascending yields -1 and so true; descending compares 5 with 2, yields 1 and so false.
    const int r = key.sortOrder == SelectDataSeriesData::Ascending ? CompareByKey(*table, key, a, b)
                                                                  : CompareByKey(*table, key, b, a);
    if (r != 0) return r < 0;
  }
  return false;
}

}  // namespace DataSeriesUtilities
