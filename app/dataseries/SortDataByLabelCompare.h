#pragma once
// Orders the columns of a series table by the labels of one identifier
// column: as numbers when that column holds numbers, else as texts whose
// digit runs compare by value.
#include "project/seriestables/ProjectDataCompare.h"

class ColumnIDs;

class SortDataByLabelCompare : public ProjectDataCompare {
public:
  SortDataByLabelCompare(int column, const ColumnIDs& columns);
  int GetColumn() const { return column; }
  // 0 numeric, 1 text.
  int GetMode() const { return mode; }

protected:
  // Negative, 0 or positive as label i sorts before, with or after label j.
  int Order(const ProjectData* table, int i, int j) const;

  int column;
  int mode;
};

class SortDataByLabelCompareAscending : public SortDataByLabelCompare {
public:
  using SortDataByLabelCompare::SortDataByLabelCompare;
  bool Compare(const ProjectData* table, int i, int j) const override { return Order(table, i, j) < 0; }
};

class SortDataByLabelCompareDecending : public SortDataByLabelCompare {
public:
  using SortDataByLabelCompare::SortDataByLabelCompare;
  bool Compare(const ProjectData* table, int i, int j) const override { return Order(table, i, j) > 0; }
};
