#pragma once
// Orders the columns of a series table by the sort keys of a selection:
// by the values or absolute values of one series, by column name, or by
// class, each ascending or descending, a later key deciding only where the
// earlier ones tie. The keys are copied when the comparator is made.
#include <utility>
#include <vector>

#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriestables/ProjectDataCompare.h"

namespace DataSeriesUtilities {

class DataSeriesSortingCompare : public ProjectDataCompare {
public:
  // The usable keys of the selection (GetSortInformation); none without one.
  explicit DataSeriesSortingCompare(const SelectDataSeriesData* selection);
  explicit DataSeriesSortingCompare(std::vector<SelectDataSeriesData::SortInfo> keys) : keys(std::move(keys)) {}
  DataSeriesSortingCompare(const DataSeriesSortingCompare&) = default;
  DataSeriesSortingCompare& operator=(const DataSeriesSortingCompare&) = default;
  ~DataSeriesSortingCompare() override = default;

  // True when column a (1-based) comes before column b. Never true for a
  // column against itself, and never true both ways, so that a stable sort
  // keeps the order of columns no key separates.
  bool Compare(const ProjectData* table, int a, int b) const override;

  const std::vector<SelectDataSeriesData::SortInfo>& GetKeys() const { return keys; }

private:
  std::vector<SelectDataSeriesData::SortInfo> keys;
};

}  // namespace DataSeriesUtilities
