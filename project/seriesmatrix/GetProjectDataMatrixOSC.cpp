// The project's orthogonal signal correction filter: its scores, loadings,
// weights and an overview of its components. They belong to the project's
// filter, not to a numbered model.
#include <cmath>
#include <memory>

#include "numeric/projection/NCYOrthogonalPLS.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriesmatrix/SeriesMatrixBlocks.h"
#include "project/seriesmatrix/SeriesMatrixRows.h"
#include "spectral/OSCModel.h"
#include "spectral/SpectralModel.h"

using seriesmatrix::ComponentRows;
using seriesmatrix::kMissingValue;

namespace {

// One text serves two failures: a project without any filter, and a filter that holds no fitted
// projection.
constexpr const char* kNoOSCFilter =
    "Could not read the OSC model.\nThe project does not have an OSC model or the file is corrupt.";

// One row per listed OSC component of the filter's matrix; a component
// outside its rows gives a row of -99.
std::unique_ptr<NCDataMatrix<float>> OSCRows(const NCDataMatrix<float>& full, const std::list<int>* comps) {
  // The lambda refers to full without copying it, so full must live until ComponentRows returns. A
  // temporary passed by the caller does, since it lasts to the end of the calling expression.
  return ComponentRows(comps, 1, full.SizeRows(), full.SizeColumns(), [&](int c) { return full[c]; });
}

// A matrix the projection lacks becomes one with no rows. The valid range in OSCRows is then 1 to
// 0, so no component falls inside it and a null pointer is not dereferenced.
NCDataMatrix<float> OrEmpty(const NCDataMatrix<float>* m) { return m != nullptr ? *m : NCDataMatrix<float>(); }

// The fitted projection of an OSC filter; NCError when it holds none.
const NCYOrthogonalPLS& OSCProjectionOf(const OSCModel& model) {
  if (model.GetOSC() == nullptr) throw NCError(CString(kNoOSCFilter));
  return *model.GetOSC();
}

}  // namespace

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetOSCScoresMatrix(const List* comps,
                                                                         const SpectralModel* given) const {
  // The references taken below point into what this holder keeps, so it must stay in scope until
  // the rows are built.
  const Held<SpectralModel> filter = GetSpectralModelOrDefault(given);
  // A missing filter has to be caught before *filter is used on the next line. The other filter
  // getters keep the same order.
  if (filter.Get() == nullptr) throw NCError(CString(kNoOSCFilter));
  const OSCModel& filterModel = GetOSCModel(*filter);
  const NCYOrthogonalPLS& projection = OSCProjectionOf(filterModel);
  return OSCRows(OrEmpty(projection.GetTprim()), comps);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetOSCPMatrix(const List* comps,
                                                                    const SpectralModel* given) const {
  const Held<SpectralModel> filter = GetSpectralModelOrDefault(given);
  if (filter.Get() == nullptr) throw NCError(CString(kNoOSCFilter));
  const OSCModel& filterModel = GetOSCModel(*filter);
  const NCYOrthogonalPLS& projection = OSCProjectionOf(filterModel);
  return OSCRows(OrEmpty(projection.GetPprim()), comps);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetOSCWMatrix(const List* comps,
                                                                    const SpectralModel* given) const {
  const Held<SpectralModel> filter = GetSpectralModelOrDefault(given);
  if (filter.Get() == nullptr) throw NCError(CString(kNoOSCFilter));
  const OSCModel& filterModel = GetOSCModel(*filter);
  const NCYOrthogonalPLS& projection = OSCProjectionOf(filterModel);
  return OSCRows(OrEmpty(projection.GetWprim()), comps);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetOSCWStarMatrix(const List* comps,
                                                                        const SpectralModel* given) const {
  const Held<SpectralModel> filter = GetSpectralModelOrDefault(given);
  if (filter.Get() == nullptr) throw NCError(CString(kNoOSCFilter));
  const OSCModel& filterModel = GetOSCModel(*filter);
  const NCYOrthogonalPLS& projection = OSCProjectionOf(filterModel);
  // This getter's result is used directly, whereas the T, P and W getters return pointers that go
  // through OrEmpty.
  return OSCRows(projection.GetWStarPrim(), comps);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetOSCOverViewMatrix(const List* comps,
                                                                           const SpectralModel* given) const {
  const Held<SpectralModel> filter = GetSpectralModelOrDefault(given);
  if (filter.Get() == nullptr) throw NCError(CString(kNoOSCFilter));
  const OSCModel& filterModel = GetOSCModel(*filter);
  const NCYOrthogonalPLS& projection = OSCProjectionOf(filterModel);
  // Index 0 is the sum of squares before any component is removed, and it is the base for the
  // percentages below.
  const float total = filterModel.GetRemainingSS(0);
  return ComponentRows(comps, 1, projection.GetComponents(), 3, [&](int c) {
    // Starting from -99 means that a share which cannot be computed stays marked as missing.
    NCDataVector<float> row(3, kMissingValue);
    // A filter fitted on data without variation has no share to show.
    const float remaining = filterModel.GetRemainingSS(c);
    // With a total of 250 and 50 left after component c, the share is 20 percent.
    const double share = static_cast<double>(remaining) * 100.0 / total;
    // A zero total gives infinity or NaN, which isfinite rejects. A total of -99 would give a
    // finite but meaningless number, 50 left becoming about -50.5, so missing values need their
    // own tests.
    if (remaining != kMissingValue && total != kMissingValue && std::isfinite(share))
      row(1, static_cast<float>(share));
    // The angle and the eigenvalue are stored as the filter gives them, even when the share is
    // missing.
    row(2, filterModel.GetTAngle(c));
    row(3, filterModel.GetEigenValue(c));
    return row;
  });
}

