#pragma once
// Where the batches and the phases of a row of observation columns begin,
// and the identifiers of the observations behind the columns. Batch k (from
// 1) runs from its beginning to the column before the next beginning, the
// last batch to the last column; phases likewise, within their batches.
//
// Columns that are not observations, or a project whose batch settings name
// no batch identifier, have no batches. Beginnings the batch settings give
// are checked: only ascending positions within the columns are kept.
#include <memory>
#include <vector>

#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"

class BatchImportSettings;
class BoolVector;
class ColumnIDs;
class NCObservations;
class NCProject;

namespace DataSeriesUtilities {

class BatchColumns {
public:
  // How many columns of a range a flag vector selects; a column beyond the
  // flags counts as not selected.
  enum Coverage { NoneSelected, PartlySelected, AllSelected };

  // Both are borrowed for the object's lifetime; either may be null.
  BatchColumns(const NCProject* project, const ColumnIDs* columns);
  BatchColumns(const BatchColumns&) = delete;
  BatchColumns& operator=(const BatchColumns&) = delete;
  ~BatchColumns();

  // Observation columns of a project (possibly without batches).
  bool IsObservations() const { return observationIDs != nullptr; }
  int SizeColumns() const { return columnCount; }

  int SizeBatches() const { return static_cast<int>(batchBegins.size()); }
  // For k in 1..SizeBatches().
  int BatchFirst(int k) const { return batchBegins[static_cast<std::size_t>(k - 1)]; }
  int BatchLast(int k) const;
  // The batch holding the column; 0 for none.
  int BatchOfColumn(int column) const;

  // The phase beginnings are found on the first call of any of these.
  int SizePhases() const;
  int PhaseFirst(int p) const;
  int PhaseLast(int p) const;
  // The position among the phase beginnings of a phase starting at the
  // column; 0 when no phase starts there.
  int PhaseStartingAt(int column) const;

  // Identifier alias of the observation at the column; empty for a column
  // or alias out of range.
  CString Identifier(int column, int alias) const;

  const BatchImportSettings* GetSettings() const { return settings; }
  const NCObservations* GetObservations() const { return observations; }

  static Coverage Covered(const BoolVector& flags, int first, int last);
  // Clears every flag, sized to the columns.
  BoolVector NoneFlags() const;
  // The first selected column; 0 when none is.
  static int FirstSelected(const BoolVector& flags);

private:
  void LoadPhases() const;
  // The ascending beginnings within 1..columnCount; others are dropped.
  std::vector<int> Checked(const NCIntegralVector<int, -99>* found) const;

  const BatchImportSettings* settings = nullptr;
  const NCObservations* observations = nullptr;
  std::unique_ptr<NCIntegralVector<unsigned long, 0>> observationIDs;
  int columnCount = 0;
  std::vector<int> batchBegins;
  mutable bool phasesLoaded = false;
  mutable std::vector<int> phaseBegins;
};

}  // namespace DataSeriesUtilities
