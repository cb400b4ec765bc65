#pragma once
// A series table: one series per row, one item per column, the rows named by
// RowIDs and the columns by ColumnIDs, -99 marking a missing value. Every
// series travels from the project to plots, lists and reports as one.
#include <list>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/RowIDs.h"

class ProjectDataCompare;

class ProjectData {
public:
  enum CoefficientStatus { NoCoefficients = 0, CoefficientsUnresolved = 1, CoefficientsResolved = 2 };
  typedef NCIntegralVector<int, -99> Positions;
  typedef std::vector<std::set<int>> ColumnGroups;

  // Throws NCError when the matrix does not fit the identifiers.
  ProjectData(const RowIDs& rows, const ColumnIDs& columns, const NCDataMatrix<float>& values);
  ProjectData(const ProjectData& other);
  ProjectData& operator=(const ProjectData&) = delete;
  ~ProjectData();

  int SizeRows() const { return matrix.SizeRows(); }
  int SizeColumns() const { return matrix.SizeColumns(); }
  const NCDataMatrix<float>& GetMatrix() const { return matrix; }
  float GetData(int row, int column) const { return matrix[row][column]; }
  const RowIDs& GetRowIDs() const { return rowIDs; }
  const ColumnIDs& GetColumnIDs() const { return columnIDs; }
  CString GetRowName(int row, int alias) const { return rowIDs.GetName(row, alias); }
  CString GetOriginalRowName(int row, int alias) const { return rowIDs.GetOriginalName(row, alias); }
  int SizeRowAliases() const { return rowIDs.SizeAliases(); }
  CString GetColumnName(int column, int alias) const { return columnIDs.GetName(column, alias); }
  CString GetColumnIDName(int alias, bool description) const { return columnIDs.GetIDName(alias, description); }
  int SizeColumnAliases() const { return columnIDs.SizeAliases(); }
  const ColumnTerm* GetColumnTerm(int column) const { return columnIDs.GetColumnTerm(column); }
  BlockE::Block GetColumnBlock(int column) const { return columnIDs.GetBlock(column); }
  unsigned long GetColumnID(int column) const { return columnIDs.GetColumnID(column); }
  int GetColumnClass(int column) const { return columnIDs.GetClassNo(column); }
  bool HasClasses() const { return columnIDs.HasClasses(); }
  int GetModelNumber() const { return columnIDs.GetModelNumber(); }
  ColumnIDs::Source GetNameSource() const { return columnIDs.GetNameSource(); }
  const NCProject* GetProject() const { return columnIDs.GetProject(); }
  const ColumnIDs& GetOriginalColumnIDs() const { return originalColumnIDs; }
  bool HasOriginalColumnIDs() const { return originalColumnIDs.Size() > 0; }
  const ColumnGroups* GetOriginalColumnGroups() const { return groups.get(); }
  CoefficientStatus GetCoefficientStatus() const { return coefficientStatus; }
  void SetCoefficientStatus(CoefficientStatus status) { coefficientStatus = status; }
  bool IsAdjusted() const { return adjusted; }

  // 1 and 0 beyond the stored scaling and offset.
  float GetScaling(int row) const;
  float GetOffset(int row) const;
  bool HasScaling(int row) const;
  // The value as the lists show it: "--" for a missing one, level names,
  // decoded times, else the row's float format.
  CString GetDataAsString(int row, int column) const;

  void Reserve(int rows);
  // Every stored value becomes offset[r] + scale[r] * unscaled value; a
  // table adjusted before is first brought back to its unscaled values.
  // Throws NCError when a vector does not have one entry per row.
  void AdjustRows(const NCDataVector<float>& scale, const NCDataVector<float>& offset);
  void SetFloatFormat(const char* format);
  // Appends a row "Num": the values given, or 1, 2, 3 ... without.
  void AppendNumRow(const NCDataVector<float>* values, const char* format);
  void RemoveSubstringFromRowNames(const CString& text);
  Positions FreeSort(const ProjectDataCompare& compare);
  Positions SortByRows(const std::list<int>& rows, bool descending);
  // Joins other below this table on the common columns; false (nothing
  // changed) when there are none.
  bool InterSection(const ProjectData& other);
  // A new table of the given columns, in their order; null when none is here.
  std::unique_ptr<ProjectData> UseOnly(const ColumnIDs& columns) const;
  void AddOriginalColumnIDs(const ColumnIDs& original, const ColumnGroups& columnGroups);
  void GetOriginalSelectedIndexes(const std::list<int>& columns, std::list<int>& original) const;
  void GetTransformedSelectedIndexes(const std::list<int>& original, std::list<int>& columns) const;
  void GetTransformedSelectedIndexes(const std::map<int, int>& original, std::map<int, int>& columns) const;

private:
  void ReduceOriginalColumnIDs(const Positions& kept);
  void AppendRows(const NCDataMatrix<float>& rows);
  // For each original position, the first column whose group holds it.
  std::map<int, int> FirstColumnOfOriginals() const;

  RowIDs rowIDs;
  ColumnIDs columnIDs;
  NCDataMatrix<float> matrix;
  NCDataVector<float> rowScaling;
  NCDataVector<float> rowOffset;
  bool adjusted = false;
  ColumnIDs originalColumnIDs;
  std::unique_ptr<ColumnGroups> groups;
  CoefficientStatus coefficientStatus = NoCoefficients;
};
