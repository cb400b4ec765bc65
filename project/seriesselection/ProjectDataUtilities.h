#pragma once
// Small helpers around series tables: the display names of (scaled) rows,
// the column order by an identifier, a table re-laid onto other columns,
// the models behind auxiliary variables and the position of a batch's
// maturity among observations.
#include <memory>
#include <vector>

#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"
#include "project/seriestables/ProjectDataCompare.h"

class ColumnIDs;
class NCProject;
class ProjectData;

namespace ProjectDataUtilities {

// The row's name (name position 1 when name is null) decorated with its
// scaling and offset: "2 * t - 3", "t + 0.5"; the plain name for a row
// that is not scaled.
CString GetScaleOffsetName(const ProjectData* table, int row, const char* name);

// The row's name at the name position; a name other than "Num" that begins
// with a non-empty prefix loses the prefix and the one separator after it.
// A scaled row is decorated as GetScaleOffsetName does.
CString GetProjectVectorName(const ProjectData* table, bool stripPrefix, const CString& prefix, int row,
                             int namePosition);

// Orders columns by their name at one name position, as numbers when the
// project marks that identifier of its variables or observations numeric,
// else as texts (case-sensitive). A strict ordering: columns with equal
// names keep their order in a stable sort.
class IDCompare : public ProjectDataCompare {
public:
  IDCompare(bool ascending, const ProjectData* table, int namePosition);
  bool Compare(const ProjectData* table, int i, int j) const override;

  bool IsNumeric() const { return numeric; }

private:
  int namePosition;
  bool numeric = false;
  bool ascending;
};

// A new table with the table's rows over the given columns; values of
// columns the table has are copied, the others are missing. Null without a
// table.
std::unique_ptr<ProjectData> UseDataFrom(const ColumnIDs& columns, const ProjectData* table);

// For variable and term columns whose model has auxiliary data in dataset
// 1: appends one model number per column, the model an auxiliary variable
// was derived from or 0. True when at least one column has such a model.
bool GetAuxiliarySourceModels(const NCProject* project, const ColumnIDs& columns, std::vector<int>& models);

// The position among the observation numbers of the first observation of
// the named batch whose maturity equals value (relatively, 5e-5); the
// position after the batch when none does; -1 when no batch has the name.
int GetMaturityIndex(const NCProject* project, const NCIntegralVector<unsigned long, 0>& observations,
                     const NCDataVector<float>& maturities, const CString& batch, double value);

}  // namespace ProjectDataUtilities
