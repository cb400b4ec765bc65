// Contributions of the variables to the scores and distances of
// observations, groups of observations and points of batch trajectories:
// the model or prediction set is loaded, wrapped in the contribution
// adaptors and handed to the model layer, after the weight type has been
// checked against what the form and the kind of source can weigh with.
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>

#include "model/contributions/Contributions.h"
#include "platform/ncutil/NCError.h"
#include "project/seriesmatrix/ContributionAdaptors.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriesmatrix/SeriesMatrixBlocks.h"
#include "utilities/strings/LanguageString.h"

namespace {

using Contributions::Detail::DerivedBatchSource;
using Contributions::Detail::DerivedDataSource;
using Contributions::Detail::DerivedPredictiveSource;
using ContributionPoints = GetProjectDataMatrix::BatchPoints;
using ContributionRow = NCDataVector<float>;
using WeightType = WeightTypeE::WeightType;

// Language strings of the refusals.
enum ContributionText : unsigned {
  kSingleWeightNoPredictive = 10236,
  kSingleWeightRYCum = 10237,
  kPSSingleWeightPCA = 10239,
  kPSSingleWeightRYCum = 10240,
  kPSSingleWeightKind = 10241,
  kMultiWeightNoPredictive = 10242,
  kMultiWeightPredictive = 10243,
  kPSMultiWeightPCA = 10245,
  kPSMultiWeightPredictive = 10246,
  kPSMultiWeightKind = 10247,
  kDModXNoPredictive = 10248,
  kDModXPredictive = 10249,
  kDModXPSPCA = 10251,
  kDModXPSPredictive = 10252,
  kDModXPSKind = 10253,
  kDModYWeight = 10254,
  kDModYPSWeight = 10255,
  kEmptyPredictionSet = 10372,
};

[[noreturn]] void ThrowContributionText(ContributionText id) { throw NCError(CString(LanguageString::Get(id))); }

void RequireWeight(WeightType weight, std::initializer_list<int> accepted, ContributionText refusal) {
  for (int w : accepted)
    if (static_cast<int>(weight) == w) return;
  ThrowContributionText(refusal);
}

void RequireWeightNot(WeightType weight, WeightType refused, ContributionText refusal) {
  if (weight == refused) ThrowContributionText(refusal);
}

// Weights need a component; the plain residuals exist before the first.
void RefuseComponentZero(int comp, WeightType weight, const char* text) {
  if (comp < 1 && weight != WeightTypeE::None) throw NCError(CString(text));
}

constexpr const char* kDModXComponentZero = "DModX contribution can not use component 0";
constexpr const char* kDModYComponentZero = "DModY contribution can not use component 0";

void RefuseEmptyPredictions(const NCPredictions& predictions) {
  const NCIntegralVector<unsigned long, 0>* ids = predictions.GetObsIDs();
  if (ids == nullptr || ids->Size() == 0) ThrowContributionText(kEmptyPredictionSet);
}

// The row, turned back into the uncompressed variables when asked and the
// model both holds compressed data and is set to reconstruct them.
std::unique_ptr<NCDataMatrix<float>> FinishedRow(NCDataMatrix<float> row, const ProjectionModel* model,
                                                 TriState::State reconstruct) {
  if (reconstruct != TriState::No && model != nullptr && model->ReconstructWavelets(TriState::FollowOptions))
    row = model->ReconstructMatrix(std::move(row), 0, false, false);
  return seriesmatrix::NewMatrix(std::move(row));
}

using PointContribution = std::function<ContributionRow(const ContributionPoints& reference,
                                                        const ContributionPoints& points)>;

// Every point against the model's average batch at its own maturity, then
// the root mean square of each column over all points that gave a row; a
// point missing in a column still counts in that column's divisor.
NCDataMatrix<float> PerPointRootMeanSquare(const ContributionPoints& points, const PointContribution& contribution) {
  NCDataMatrix<float> rows;
  for (const auto& point : points) {
    const ContributionRow row = contribution({{CString(""), point.second}}, {point});
    if (row.Size() == 0) continue;
    if (rows.SizeRows() == 0) rows = NCDataMatrix<float>(0, row.Size(), -99.0f);
    rows.InsertRow(rows.SizeRows() + 1, row);
  }
  const int R = rows.SizeRows();
  ContributionRow rms(rows.SizeColumns(), -99.0f);
  for (int j = 1; j <= rows.SizeColumns(); ++j) {
    if (rows.GetColumnMisVal(j) >= R) continue;
    const double ss = rows.GetColumnSS(j, 0.0);
    const double value = std::sqrt(ss / R);
    if (ss >= 0.0 && std::isfinite(value)) rms(j, static_cast<float>(value));
  }
  return seriesmatrix::RowMatrix(rms);
}

// One-shot or per point, as the batch score forms are asked.
NCDataMatrix<float> BatchScoreRow(const ContributionPoints& reference, const ContributionPoints& points, bool perPoint,
                                  const PointContribution& contribution) {
  if (perPoint) return PerPointRootMeanSquare(points, contribution);
  return seriesmatrix::RowMatrix(contribution(reference, points));
}

// One batch model or its prediction set seen through the three views the
// batch contributions of the model layer read.
template <class T>
class BatchContributionViews {
public:
  explicit BatchContributionViews(const T* source) : data(source), y(source), batch(source) {}

  ContributionRow SingleWeight(const ContributionPoints& reference, const ContributionPoints& points,
                               WeightType weight, int comp, int yCol) {
    return Contributions::Detail::GetBatchSingleWeightScoreContribution(data, y, batch, reference, points, weight,
                                                                        comp, yCol);
  }
  ContributionRow MultiWeight(const ContributionPoints& reference, const ContributionPoints& points,
                              WeightType weight, const std::list<int>* comps) {
    return Contributions::Detail::GetBatchMultiWeightScoreContribution(data, y, batch, reference, points, weight,
                                                                       comps);
  }
  ContributionRow MultiWeight(int refObs, int obs, WeightType weight, const std::list<int>* comps, float maturity) {
    return Contributions::Detail::GetBatchMultiWeightScoreContribution(data, y, batch, refObs, obs, weight, comps,
                                                                       maturity);
  }
  ContributionRow DModX(const ContributionPoints& points, WeightType weight, int comp, int yCol) {
    return Contributions::Detail::GetBatchDModXContribution(data, y, batch, points, weight, comp, yCol);
  }
  ContributionRow DModY(const ContributionPoints& points, WeightType weight, int comp) {
    return Contributions::Detail::GetBatchDModYContribution(data, y, batch, points, weight, comp);
  }

private:
  DerivedDataSource<const T> data;
  DerivedPredictiveSource<const T> y;
  DerivedBatchSource<const T> batch;
};

// The components to weigh with: the caller's, or 1 to A of the model.
std::shared_ptr<const std::list<int>> ContributionComponents(const std::list<int>* comps, const ProjectionModel& model) {
  return GetProjectDataMatrix::ListOrRange(1, model.GetComponents(), comps);
}

}  // namespace

// ---------------------------------------------------------------- by lists

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetContributionScoresSingleWeightMatrix(
    int n, const List* from, const List* to, WeightTypeE::WeightType weight, int comp, int yCol,
    TriState::State reconstruct, const ProjectionModel* model) const {
  namespace CD = Contributions::Detail;
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  ContributionRow row;
  if (const PredictiveModel* predictive = held->GetPredictiveModel()) {
    RequireWeightNot(weight, WeightTypeE::RYCum, kSingleWeightRYCum);
    DerivedDataSource<const ProjectionModel> data(predictive->GetProjectionModel());
    DerivedPredictiveSource<const PredictiveModel> y(predictive);
    row = CD::GetSingleWeightScoreContribution(data, y, from, to, weight, comp, yCol);
  } else {
    RequireWeight(weight, {WeightTypeE::None, WeightTypeE::P, WeightTypeE::RXCum}, kSingleWeightNoPredictive);
    DerivedDataSource<const ProjectionModel> data(held.Get());
    row = CD::GetSingleWeightScoreContribution(data, from, to, weight, comp);
  }
  return FinishedRow(seriesmatrix::RowMatrix(row), held.Get(), reconstruct);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetContributionScoresPSSingleWeightMatrix(
    int n, const List* from, const List* to, WeightTypeE::WeightType weight, int comp, int yCol,
    TriState::State reconstruct, const ProjectionModel* model, const NCPredictions* predictions) const {
  namespace CD = Contributions::Detail;
  Held<NCPredictions> set = GetPredictionsOrDefault(n, predictions);
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  RefuseEmptyPredictions(*set);
  ContributionRow row;
  if (const auto* pca = dynamic_cast<const NCPCPredictions*>(set.Get())) {
    RequireWeight(weight, {WeightTypeE::None, WeightTypeE::P, WeightTypeE::RXCum}, kPSSingleWeightPCA);
    DerivedDataSource<const NCPCPredictions> data(pca);
    row = CD::GetSingleWeightScoreContribution(data, from, to, weight, comp);
  } else if (const auto* pp = dynamic_cast<const PredictivePredictions*>(set.Get())) {
    RequireWeightNot(weight, WeightTypeE::RYCum, kPSSingleWeightRYCum);
    DerivedDataSource<const PredictivePredictions> data(pp);
    DerivedPredictiveSource<const PredictivePredictions> y(pp);
    row = CD::GetSingleWeightScoreContribution(data, y, from, to, weight, comp, yCol);
  } else {
    ThrowContributionText(kPSSingleWeightKind);
  }
  return FinishedRow(seriesmatrix::RowMatrix(row), held.Get(), reconstruct);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetContributionScoresMultiWeightMatrix(
    int n, const List* from, const List* to, WeightTypeE::WeightType weight, const List* comps,
    TriState::State reconstruct, const ProjectionModel* model) const {
  namespace CD = Contributions::Detail;
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  const auto components = ContributionComponents(comps, *held);
  ContributionRow row;
  if (const PredictiveModel* predictive = held->GetPredictiveModel()) {
    RequireWeight(weight, {WeightTypeE::None, WeightTypeE::P, WeightTypeE::WStar}, kMultiWeightPredictive);
    DerivedDataSource<const ProjectionModel> data(predictive->GetProjectionModel());
    DerivedPredictiveSource<const PredictiveModel> y(predictive);
    row = CD::GetMultiWeightScoreContribution(data, y, from, to, weight, components.get());
  } else {
    // Without a Y side every accepted weight comes down to the loadings.
    RequireWeight(weight, {WeightTypeE::None, WeightTypeE::P}, kMultiWeightNoPredictive);
    DerivedDataSource<const ProjectionModel> data(held.Get());
    row = CD::GetMultiPScoreContribution(data, from, to, components.get());
  }
  return FinishedRow(seriesmatrix::RowMatrix(row), held.Get(), reconstruct);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetContributionScoresPSMultiWeightMatrix(
    int n, const List* from, const List* to, WeightTypeE::WeightType weight, const List* comps,
    TriState::State reconstruct, const ProjectionModel* model, const NCPredictions* predictions) const {
  namespace CD = Contributions::Detail;
  Held<NCPredictions> set = GetPredictionsOrDefault(n, predictions);
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  RefuseEmptyPredictions(*set);
  const auto components = ContributionComponents(comps, *held);
  ContributionRow row;
  if (const auto* pca = dynamic_cast<const NCPCPredictions*>(set.Get())) {
    RequireWeight(weight, {WeightTypeE::P}, kPSMultiWeightPCA);
    DerivedDataSource<const NCPCPredictions> data(pca);
    row = CD::GetMultiPScoreContribution(data, from, to, components.get());
  } else if (const auto* pp = dynamic_cast<const PredictivePredictions*>(set.Get())) {
    RequireWeight(weight, {WeightTypeE::P, WeightTypeE::WStar}, kPSMultiWeightPredictive);
    DerivedDataSource<const PredictivePredictions> data(pp);
    DerivedPredictiveSource<const PredictivePredictions> y(pp);
    row = CD::GetMultiWeightScoreContribution(data, y, from, to, weight, components.get());
  } else {
    ThrowContributionText(kPSMultiWeightKind);
  }
  return FinishedRow(seriesmatrix::RowMatrix(row), held.Get(), reconstruct);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetContributionDModXMatrix(int n, const List* observations,
                                                                                 WeightTypeE::WeightType weight,
                                                                                 int comp, int yCol,
                                                                                 TriState::State reconstruct,
                                                                                 const ProjectionModel* model) const {
  namespace CD = Contributions::Detail;
  RefuseComponentZero(comp, weight, kDModXComponentZero);
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  ContributionRow row;
  if (const PredictiveModel* predictive = held->GetPredictiveModel()) {
    RequireWeight(weight, {WeightTypeE::None, WeightTypeE::RXCum, WeightTypeE::AbsCoeffCS, WeightTypeE::VIP},
                  kDModXPredictive);
    DerivedDataSource<const ProjectionModel> data(predictive->GetProjectionModel());
    DerivedPredictiveSource<const PredictiveModel> y(predictive);
    row = CD::GetDModXContribution(data, y, observations, weight, comp, yCol);
  } else {
    RequireWeight(weight, {WeightTypeE::None, WeightTypeE::RXCum}, kDModXNoPredictive);
    DerivedDataSource<const ProjectionModel> data(held.Get());
    row = CD::GetDModXContribution(data, observations, weight, comp);
  }
  return FinishedRow(seriesmatrix::RowMatrix(row), held.Get(), reconstruct);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetContributionDModXPSMatrix(
    int n, const List* observations, WeightTypeE::WeightType weight, int comp, int yCol,
    TriState::State reconstruct, const ProjectionModel* model, const NCPredictions* predictions) const {
  namespace CD = Contributions::Detail;
  RefuseComponentZero(comp, weight, kDModXComponentZero);
  Held<NCPredictions> set = GetPredictionsOrDefault(n, predictions);
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  RefuseEmptyPredictions(*set);
  ContributionRow row;
  if (const auto* pca = dynamic_cast<const NCPCPredictions*>(set.Get())) {
    RequireWeight(weight, {WeightTypeE::None, WeightTypeE::RXCum}, kDModXPSPCA);
    DerivedDataSource<const NCPCPredictions> data(pca);
    row = CD::GetDModXContribution(data, observations, weight, comp);
  } else if (const auto* pp = dynamic_cast<const PredictivePredictions*>(set.Get())) {
    RequireWeight(weight, {WeightTypeE::None, WeightTypeE::RXCum, WeightTypeE::AbsCoeffCS, WeightTypeE::VIP},
                  kDModXPSPredictive);
    DerivedDataSource<const PredictivePredictions> data(pp);
    DerivedPredictiveSource<const PredictivePredictions> y(pp);
    row = CD::GetDModXContribution(data, y, observations, weight, comp, yCol);
  } else {
    ThrowContributionText(kDModXPSKind);
  }
  return FinishedRow(seriesmatrix::RowMatrix(row), held.Get(), reconstruct);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetContributionDModYMatrix(int n, const List* observations,
                                                                                 WeightTypeE::WeightType weight,
                                                                                 int comp,
                                                                                 const PredictiveModel* model) const {
  RefuseComponentZero(comp, weight, kDModYComponentZero);
  HeldPredictive held = GetPredictiveModelOrDefault(n, model);
  RequireWeight(weight, {WeightTypeE::None, WeightTypeE::RYCum}, kDModYWeight);
  DerivedDataSource<const ProjectionModel> data(held->GetProjectionModel());
  DerivedPredictiveSource<const PredictiveModel> y(held.model);
  return seriesmatrix::NewRowMatrix(Contributions::Detail::GetDModYContribution(data, y, observations, weight, comp));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetContributionDModYPSMatrix(
    int n, const List* observations, WeightTypeE::WeightType weight, int comp,
    const PredictivePredictions* predictions) const {
  RefuseComponentZero(comp, weight, kDModYComponentZero);
  Held<PredictivePredictions> set = GetPredictivePredictionsOrDefault(n, predictions);
  RefuseEmptyPredictions(*set);
  RequireWeight(weight, {WeightTypeE::None, WeightTypeE::RYCum}, kDModYPSWeight);
  DerivedDataSource<const PredictivePredictions> data(set.Get());
  DerivedPredictiveSource<const PredictivePredictions> y(set.Get());
  return seriesmatrix::NewRowMatrix(Contributions::Detail::GetDModYContribution(data, y, observations, weight, comp));
}

// --------------------------------------------------------- by batch points

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetContributionScoresSingleWeightMatrix(
    int n, const BatchPoints& reference, const BatchPoints& points, WeightTypeE::WeightType weight, int comp,
    int yCol, TriState::State reconstruct, const NCPLSModel* model, bool perPoint) const {
  Held<NCPLSModel> held = GetPLSModelOrDefault(n, model);
  RequireWeightNot(weight, WeightTypeE::RYCum, kSingleWeightRYCum);
  const NCPLSModel* pls = held.Get();
  const PointContribution contribution = [pls, weight, comp, yCol](const BatchPoints& ref, const BatchPoints& at) {
    BatchContributionViews<NCPLSModel> views(pls);
    return views.SingleWeight(ref, at, weight, comp, yCol);
  };
  return FinishedRow(BatchScoreRow(reference, points, perPoint, contribution), pls, reconstruct);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetContributionScoresPSSingleWeightMatrix(
    int n, const BatchPoints& reference, const BatchPoints& points, WeightTypeE::WeightType weight, int comp,
    int yCol, TriState::State reconstruct, const ProjectionModel* model, const NCPredictions* predictions,
    bool perPoint) const {
  Held<NCPredictions> set = GetPredictionsOrDefault(n, predictions);
  RefuseEmptyPredictions(*set);
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  const auto* pp = dynamic_cast<const PredictivePredictions*>(set.Get());
  if (pp == nullptr) ThrowContributionText(kPSSingleWeightKind);
  RequireWeightNot(weight, WeightTypeE::RYCum, kPSSingleWeightRYCum);
  const PointContribution contribution = [pp, weight, comp, yCol](const BatchPoints& ref, const BatchPoints& at) {
    BatchContributionViews<PredictivePredictions> views(pp);
    return views.SingleWeight(ref, at, weight, comp, yCol);
  };
  return FinishedRow(BatchScoreRow(reference, points, perPoint, contribution), held.Get(), reconstruct);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetContributionScoresMultiWeightMatrix(
    int n, const BatchPoints& reference, const BatchPoints& points, WeightTypeE::WeightType weight, const List* comps,
    TriState::State reconstruct, const NCPLSModel* model, bool perPoint) const {
  Held<NCPLSModel> held = GetPLSModelOrDefault(n, model);
  const NCPLSModel* pls = held.Get();
  const auto components = ContributionComponents(comps, *pls);
  RequireWeight(weight, {WeightTypeE::None, WeightTypeE::P, WeightTypeE::WStar}, kMultiWeightPredictive);
  const List* listed = components.get();
  const PointContribution contribution = [pls, weight, listed](const BatchPoints& ref, const BatchPoints& at) {
    BatchContributionViews<NCPLSModel> views(pls);
    return views.MultiWeight(ref, at, weight, listed);
  };
  return FinishedRow(BatchScoreRow(reference, points, perPoint, contribution), pls, reconstruct);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetContributionScoresPSMultiWeightMatrix(
    int n, const BatchPoints& reference, const BatchPoints& points, WeightTypeE::WeightType weight, const List* comps,
    TriState::State reconstruct, const ProjectionModel* model, const NCPredictions* predictions,
    bool perPoint) const {
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  Held<NCPredictions> set = GetPredictionsOrDefault(n, predictions);
  RefuseEmptyPredictions(*set);
  const auto components = ContributionComponents(comps, *held);
  const auto* pls = dynamic_cast<const NCPLSPredictions*>(set.Get());
  if (pls == nullptr) ThrowContributionText(kPSMultiWeightKind);
  RequireWeight(weight, {WeightTypeE::P, WeightTypeE::WStar}, kPSMultiWeightPredictive);
  const List* listed = components.get();
  const PointContribution contribution = [pls, weight, listed](const BatchPoints& ref, const BatchPoints& at) {
    BatchContributionViews<NCPLSPredictions> views(pls);
    return views.MultiWeight(ref, at, weight, listed);
  };
  return FinishedRow(BatchScoreRow(reference, points, perPoint, contribution), held.Get(), reconstruct);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetContributionDModXMatrix(int n, const BatchPoints& points,
                                                                                 WeightTypeE::WeightType weight,
                                                                                 int comp, int yCol,
                                                                                 TriState::State reconstruct,
                                                                                 const NCPLSModel* model) const {
  RefuseComponentZero(comp, weight, kDModXComponentZero);
  Held<NCPLSModel> held = GetPLSModelOrDefault(n, model);
  RequireWeight(weight, {WeightTypeE::None, WeightTypeE::RXCum, WeightTypeE::AbsCoeffCS, WeightTypeE::VIP},
                kDModXPredictive);
  BatchContributionViews<NCPLSModel> views(held.Get());
  return FinishedRow(seriesmatrix::RowMatrix(views.DModX(points, weight, comp, yCol)), held.Get(), reconstruct);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetContributionDModXPSMatrix(
    int n, const BatchPoints& points, WeightTypeE::WeightType weight, int comp, int yCol,
    TriState::State reconstruct, const ProjectionModel* model, const NCPredictions* predictions) const {
  RefuseComponentZero(comp, weight, kDModXComponentZero);
  Held<NCPredictions> set = GetPredictionsOrDefault(n, predictions);
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  RefuseEmptyPredictions(*set);
  const auto* pls = dynamic_cast<const NCPLSPredictions*>(set.Get());
  if (pls == nullptr) ThrowContributionText(kDModXPSKind);
  RequireWeight(weight, {WeightTypeE::None, WeightTypeE::RXCum, WeightTypeE::AbsCoeffCS, WeightTypeE::VIP},
                kDModXPSPredictive);
  BatchContributionViews<NCPLSPredictions> views(pls);
  return FinishedRow(seriesmatrix::RowMatrix(views.DModX(points, weight, comp, yCol)), held.Get(), reconstruct);
}

// Component 0 with a weight is left to the model layer to refuse.
GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetContributionDModYMatrix(int n, const BatchPoints& points,
                                                                                 WeightTypeE::WeightType weight,
                                                                                 int comp,
                                                                                 const NCPLSModel* model) const {
  Held<NCPLSModel> held = GetPLSModelOrDefault(n, model);
  RequireWeight(weight, {WeightTypeE::None, WeightTypeE::RYCum}, kDModYWeight);
  BatchContributionViews<NCPLSModel> views(held.Get());
  return seriesmatrix::NewRowMatrix(views.DModY(points, weight, comp));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetContributionDModYPSMatrix(
    int n, const BatchPoints& points, WeightTypeE::WeightType weight, int comp,
    const PredictivePredictions* predictions) const {
  RefuseComponentZero(comp, weight, kDModYComponentZero);
  Held<PredictivePredictions> set = GetPredictivePredictionsOrDefault(n, predictions);
  RefuseEmptyPredictions(*set);
  RequireWeight(weight, {WeightTypeE::None, WeightTypeE::RYCum}, kDModYPSWeight);
  BatchContributionViews<PredictivePredictions> views(set.Get());
  return seriesmatrix::NewRowMatrix(views.DModY(points, weight, comp));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetContributionScoresPSMultiWeightMatrix(
    int n, int refObs, int obs, WeightTypeE::WeightType weight, const List* comps, TriState::State reconstruct,
    const ProjectionModel* model, const NCPredictions* predictions, float maturity) const {
  Held<NCPredictions> set = GetPredictionsOrDefault(n, predictions);
  Held<ProjectionModel> held = GetProjectionModelOrDefault(n, model);
  RefuseEmptyPredictions(*set);
  const auto components = ContributionComponents(comps, *held);
  if (dynamic_cast<const NCPCPredictions*>(set.Get()) != nullptr)
    throw NCError(CString("Unable to get batch contribution for non batch models."));
  const auto* pls = dynamic_cast<const NCPLSPredictions*>(set.Get());
  if (pls == nullptr) ThrowContributionText(kPSMultiWeightKind);
  RequireWeight(weight, {WeightTypeE::P, WeightTypeE::WStar}, kPSMultiWeightPredictive);
  BatchContributionViews<NCPLSPredictions> views(pls);
  const ContributionRow row = views.MultiWeight(refObs, obs, weight, components.get(), maturity);
  return FinishedRow(seriesmatrix::RowMatrix(row), held.Get(), reconstruct);
}
