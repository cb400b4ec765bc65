// The series of the project's OSC filter: scores, loadings, weights and the
// overview of each orthogonal component. The filter is read once per call
// and handed to the column builder and the matrix accessor.
#include <vector>

#include "numeric/containers/NCStringVector.h"
#include "numeric/projection/NCYOrthogonalPLS.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "spectral/OSCModel.h"

namespace {

using OSCFilter = GetProjectData::Matrices::Held<SpectralModel>;

const OSCModel& OSCSeriesModel(const GetProjectData::Matrices& matrices, const OSCFilter& filter) {
  if (filter.Get() == nullptr)
    throw NCError(
        CString("Could not read the OSC model.\nThe project does not have an OSC model or the file is corrupt."));
  return matrices.GetOSCModel(*filter);
}

// "OSC.t[2]": the label holds the component alone.
NCStringVector OSCSeriesRows(const std::list<int>& components, const char* format) {
  std::vector<CString> names;
  for (int k : components) names.push_back(GetProjectData::FormatLabel(format, {k}));
  return NCStringVector(names);
}

int OSCRowsOf(const NCDataMatrix<float>* rows) { return rows != nullptr ? rows->SizeRows() : 0; }

}  // namespace

GetProjectData::Table GetProjectData::GetOSCScores(const List* comps) {
  const OSCFilter filter = matrices->GetSpectralModel();
  const OSCModel& osc = OSCSeriesModel(*matrices, filter);
  const ColumnIDs columns = GetOSCScoresColumnIDs(&osc);
  const NCYOrthogonalPLS* projection = osc.GetOSC();
  const auto listed =
      GetProjectDataMatrix::ListOrRange(1, projection != nullptr ? OSCRowsOf(projection->GetTprim()) : 0, comps);
  const auto values = matrices->GetOSCScoresMatrix(listed.get(), filter.Get());
  return NamedTable(OSCSeriesRows(*listed, "OSC.t[%i]"), columns, *values);
}

GetProjectData::Table GetProjectData::GetOSCP(const List* comps) {
  const OSCFilter filter = matrices->GetSpectralModel();
  const OSCModel& osc = OSCSeriesModel(*matrices, filter);
  const ColumnIDs columns = GetOSCPColumnIDs(&osc);
  const NCYOrthogonalPLS* projection = osc.GetOSC();
  const auto listed =
      GetProjectDataMatrix::ListOrRange(1, projection != nullptr ? OSCRowsOf(projection->GetPprim()) : 0, comps);
  const auto values = matrices->GetOSCPMatrix(listed.get(), filter.Get());
  return NamedTable(OSCSeriesRows(*listed, "OSC.p[%i]"), columns, *values);
}

GetProjectData::Table GetProjectData::GetOSCW(const List* comps) {
  const OSCFilter filter = matrices->GetSpectralModel();
  const OSCModel& osc = OSCSeriesModel(*matrices, filter);
  const ColumnIDs columns = GetOSCWColumnIDs(&osc);
  const NCYOrthogonalPLS* projection = osc.GetOSC();
  const auto listed =
      GetProjectDataMatrix::ListOrRange(1, projection != nullptr ? OSCRowsOf(projection->GetWprim()) : 0, comps);
  const auto values = matrices->GetOSCWMatrix(listed.get(), filter.Get());
  return NamedTable(OSCSeriesRows(*listed, "OSC.w[%i]"), columns, *values);
}

GetProjectData::Table GetProjectData::GetOSCWStar(const List* comps) {
  const OSCFilter filter = matrices->GetSpectralModel();
  const OSCModel& osc = OSCSeriesModel(*matrices, filter);
  const ColumnIDs columns = GetOSCWStarColumnIDs(&osc);
  const NCYOrthogonalPLS* projection = osc.GetOSC();
  const auto listed =
      GetProjectDataMatrix::ListOrRange(1, projection != nullptr ? projection->GetWStarPrim().SizeRows() : 0, comps);
  const auto values = matrices->GetOSCWStarMatrix(listed.get(), filter.Get());
  return NamedTable(OSCSeriesRows(*listed, "OSC.w*[%i]"), columns, *values);
}

GetProjectData::Table GetProjectData::GetOSCOverView(const List* comps) {
  const OSCFilter filter = matrices->GetSpectralModel();
  const OSCModel& osc = OSCSeriesModel(*matrices, filter);
  const ColumnIDs columns = GetOSCOverViewColumnIDs();
  const auto listed = GetProjectDataMatrix::ListOrRange(1, osc.GetComponents(), comps);
  const auto values = matrices->GetOSCOverViewMatrix(listed.get(), filter.Get());
  return NamedTable(OSCSeriesRows(*listed, "Comp[%i]"), columns, *values);
}
