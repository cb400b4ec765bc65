/*
 * Builds display names for table rows, orders columns by identifier, copies table values onto
 * another column set, and looks up auxiliary source models and maturity positions in a project.
 * The free functions stand alone, except that naming a scaled row ends in GetScaleOffsetName.
 * IDCompare works in two steps: its constructor settles whether identifiers compare as numbers or
 * as text, and Compare then relies on that choice. Row, column and observation positions count
 * from 1.
 */
#include "project/seriesselection/ProjectDataUtilities.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "dataset/auxiliary/AuxiliaryData.h"
#include "dataset/batch/BatchImportSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/SeriesNumberCompare.h"
#include "project/seriestables/SeriesText.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ColumnTerm.h"

namespace ProjectDataUtilities {
namespace {

using DataSetHold = OvPointer<const NCDataSet, MemberFuncDeleter<const NCDataSet>>;

CString Number(double value) { return SeriesText::FormatFloat("%g", value); }

// The leading base-10 integer of an identifier, as strtol reads it; beyond
// the range of long the value saturates, so very long numbers still order.
long ToLong(const CString& text) { return std::strtol(text.GetString(), nullptr, 10); }

}  // namespace

// Leaves out the parts that change nothing: a scaling within tolerance of 1 and an offset within
// tolerance of 0. Scaling 2 and offset -3 on X give "2 * X - 3"; scaling 1 and offset 0 give plain
// "X". With a table present, a null name falls back to the row's name at position 1.
CString GetScaleOffsetName(const ProjectData* table, int row, const char* name) {
  if (table == nullptr) return CString(name);
  const CString base = name != nullptr ? CString(name) : table->GetRowName(row, 1);
  const double scaling = table->GetScaling(row);
  const double offset = table->GetOffset(row);
  const bool unitScale = SeriesNumberCompare::IsEqual(scaling, 1.0, SeriesNumberCompare::RowTolerance);
  const bool noOffset = SeriesNumberCompare::IsEqual(offset, 0.0, SeriesNumberCompare::RowTolerance);
  // Texts are joined, never formatted: a row name may hold '%'.
  CString text = unitScale ? base : Number(scaling) + " * " + base;
  // The sign moves into the operator, so a negative offset is negated before formatting and never
  // reads "+ -3".
  if (!noOffset) text += offset < 0 ? " - " + Number(-offset) : " + " + Number(offset);
  return text;
}

CString GetProjectVectorName(const ProjectData* table, bool stripPrefix, const CString& prefix, int row,
                             int namePosition) {
  if (table == nullptr) return CString();
  CString name = table->GetRowName(row, namePosition);
  // "Num" is exempt, so it stays whole even when the prefix would match its start.
  if (stripPrefix && !prefix.IsEmpty() && name.str() != "Num" &&
      name.str().compare(0, prefix.str().size(), prefix.str()) == 0) {
    // One character after the prefix is dropped as well, whatever it is. A prefix of length 3
    // gives a cut of 4, so a matching name of 4 characters or fewer becomes empty.
    const int cut = prefix.GetLength() + 1;
    name = cut < name.GetLength() ? name.Mid(cut) : CString();
  }
  // The name is passed on already stripped, so the scaled text is built around the short form.
  if (table->HasScaling(row)) return GetScaleOffsetName(table, row, name.GetString());
  return name;
}

// ---------------------------------------------------------------- IDCompare

IDCompare::IDCompare(bool ascending, const ProjectData* table, int namePosition)
    : namePosition(namePosition), ascending(ascending) {
  if (table == nullptr) return;
  const NCProject* project = table->GetProject();
  if (project == nullptr) return;
  const VarObs* list = nullptr;
  // Any other name source leaves the list null, which selects text order below.
  switch (table->GetNameSource()) {
    case ColumnIDs::VarDSSource:
    case ColumnIDs::ColumnTermSource:
      list = project->GetVariables();
      break;
    case ColumnIDs::ObsDSSource:
      list = project->GetObservations();
      break;
    default:
      break;
  }
  // The range test must come before IsIDNumeral, so that only an existing identifier position is
  // queried.
  numeric = list != nullptr && namePosition >= 1 && namePosition <= list->GetNumVarObsIDs() &&
            list->IsIDNumeral(namePosition);
}

// Equal identifiers give false in both directions, the strict ordering that standard sorts
// require. In numeric mode 9 sorts before 10, whereas text order puts "10" first; "7a" and "7b"
// tie there, since only the leading integer counts.
bool IDCompare::Compare(const ProjectData* table, int i, int j) const {
  const CString first = table->GetColumnName(i, namePosition);
  const CString second = table->GetColumnName(j, namePosition);
  if (numeric) {
    // Compared, never subtracted: the difference of two longs may overflow.
    const long a = ToLong(first), b = ToLong(second);
    return ascending ? a < b : a > b;
  }
  const int order = std::strcmp(first.GetString(), second.GetString());
  return ascending ? order < 0 : order > 0;
}

// ---------------------------------------------------------------- UseDataFrom

std::unique_ptr<ProjectData> UseDataFrom(const ColumnIDs& columns, const ProjectData* table) {
  if (table == nullptr) return nullptr;
  const int rows = table->SizeRows();
  // Starts out entirely missing, so a requested column with no counterpart in the table stays
  // missing.
  NCDataMatrix<float> values(rows, columns.Size(), NCMisVal<float>);
  // The lookup turns its object into a selection object; the caller's
  // columns keep their order.
  ColumnIDs lookup(columns);
  // Keys are column positions in the table and values are positions in the result, so one table
  // column fills at most one result column.
  const std::unique_ptr<std::map<int, int>> map = lookup.FindIndexMap(table->GetColumnIDs(), true);
  for (const auto& [from, to] : *map) {
    if (from < 1 || from > table->SizeColumns() || to < 1 || to > columns.Size()) continue;
    for (int r = 1; r <= rows; ++r) values(r, to, table->GetData(r, from));
  }
  return std::make_unique<ProjectData>(table->GetRowIDs(), columns, values);
}

// ---------------------------------------------------------------- auxiliary models

bool GetAuxiliarySourceModels(const NCProject* project, const ColumnIDs& columns, std::vector<int>& models) {
  // Appends one entry per column to models without clearing it, 0 meaning no source model. If only
  // the second of three columns traces to model 4, it appends 0, 4, 0 and returns true. The early
  // exits leave models untouched.
  const ColumnIDs::Source source = columns.GetNameSource();
  if (project == nullptr || (source != ColumnIDs::VarDSSource && source != ColumnIDs::ColumnTermSource))
    return false;
  const DataSetHold primary(project->GetDataSet(1));
  if (primary.Get() == nullptr) return false;
  const AuxiliaryData* auxiliary = primary->GetAuxiliaryData();
  if (auxiliary == nullptr || !auxiliary->HasAuxiliaryData(columns.GetModelNumber())) return false;
  bool found = false;
  for (int i = 1; i <= columns.Size(); ++i) {
    unsigned long variable = 0;
    if (source == ColumnIDs::ColumnTermSource) {
      // Only a first-order term is traced, through its first mother variable; other terms keep
      // variable at 0 and are recorded as 0.
      const ColumnTerm* term = columns.GetColumnTerm(i);
      if (term != nullptr && term->HasMotherVariables() && term->GetTermOrder() == 1)
        variable = term->GetMotherVariable(1);
    } else {
      variable = columns.GetColumnID(i);
    }
    int sourceModel = 0;
    bool isScore = false;
    short component = 0;
    // A failed lookup may have written to sourceModel, so it is reset here along with negative
    // results.
    if (variable == 0 || !primary->FindAuxiliaryData(0, variable, isScore, component, sourceModel) ||
        sourceModel < 0)
      sourceModel = 0;
    models.push_back(sourceModel);
    if (sourceModel != 0) found = true;
  }
  return found;
}

// ---------------------------------------------------------------- maturities

int GetMaturityIndex(const NCProject* project, const NCIntegralVector<unsigned long, 0>& observations,
                     const NCDataVector<float>& maturities, const CString& batch, double value) {
  // Returns -1 if the batch is not found, the position of the matching maturity if there is one,
  // and otherwise the position just past the batch. With starts 1, 4, 8 and ten observations, the
  // second batch spans 4 to 7: a match at 5 returns 5, no match returns 8.
  if (project == nullptr || project->GetBatchImportSettings() == nullptr || project->GetObservations() == nullptr)
    return -1;
  const NCObservations* list = project->GetObservations();
  const std::unique_ptr<NCIntegralVector<int, -99>> starts(
      project->GetBatchImportSettings()->GetBatchBeginnings(list, &observations));
  if (!starts) return -1;
  const int alias = list->GetBatchID();
  const int size = observations.Size();
  for (int k = 1; k <= starts->Size(); ++k) {
    const int first = (*starts)[k];
    if (first < 1 || first > size) continue;
    // A batch ends just before the next start, and the last one runs to the end of the
    // observations.
    const int last = k < starts->Size() ? std::min((*starts)[k + 1] - 1, size) : size;
    // The first observation's batch identifier stands for the whole batch.
    const ObservationInfo* info = (*list)[observations[first]];
    const char* name = info != nullptr ? info->GetUserID(alias) : nullptr;
    if (name == nullptr || batch.str() != name) continue;
    for (int p = first; p <= last && p <= maturities.Size(); ++p)
      if (SeriesNumberCompare::IsEqual(maturities[p], value, SeriesNumberCompare::ColumnTolerance)) return p;
    // The first batch with this name decides the result; a later one of the same name is not
    // searched. For the last batch this can be one past the final observation.
    return last + 1;
  }
  return -1;
}

}  // namespace ProjectDataUtilities
