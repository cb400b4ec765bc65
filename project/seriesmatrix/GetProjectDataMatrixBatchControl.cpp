// Batch control statistics: how far each batch of a batch model (or of a
// prediction set made with one) leaves the control limits of its aligned
// trajectories, the average and standard-deviation trajectories behind
// those limits, the average batch, a batch's X values at given maturities
// and the batch-condition values spread over the observations.
#include <algorithm>
#include <cmath>
#include <memory>

#include "dataset/batch/BatchAlignment.h"
#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "model/batch/NCBatchModel.h"
#include "model/pls/NCPLSPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/stats/Sta.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriesmatrix/SeriesMatrixBlocks.h"
#include "project/seriesmatrix/SeriesMatrixRows.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using seriesmatrix::kMissingValue;
using seriesmatrix::NewMatrix;
using seriesmatrix::RowMatrix;

// The per-batch percentage, or -99 where it cannot be formed (a reference
// area of 0, or a non-finite result).
float OOCPercentage(double total, double area) {
  // A total of zero is settled before the area is looked at, so a batch with no excess gets 0 even
  // where the area is 0 too. The missing value is left for an excess that has nothing to be
  // measured against. For example, a total of 3 over an area of 12 gives 25.
  if (!(total > 0)) return 0.0f;
  if (area == 0) return kMissingValue;
  const double percentage = total / area * 100.0;
  return std::isfinite(percentage) ? static_cast<float>(percentage) : kMissingValue;
}

// The sign of the factor says which side the limit guards. With a positive factor the excess is
// how far the value lies above the limit, otherwise how far it lies below. Value 5 against limit 3
// with factor 2 gives 2, and value -5 against limit -3 with factor -2 also gives 2. Inside the
// limit the result is negative, so callers clamp it at 0.
double ExcessOver(double value, double limit, double factor) { return factor > 0 ? value - limit : limit - value; }

}  // namespace

// A grid point counts only where the batch has a value and the reference
// has both an average and a spread: a missing value is no number to sum
// (taken as -99 it would put a batch of one row thousands of percent out of
// control). A batch with no point to judge has no percentage (-99).
NCDataMatrix<float> GetProjectDataMatrix::GetOOCBatchSums(const Matrix& values, const NCDataVector<float>& average,
                                                          const NCDataVector<float>& stdDev, double factor1,
                                                          double factor2) {
  // One row with a column per batch: row i of the aligned values ends up in column i of the
  // result.
  NCDataMatrix<float> result(1, values.SizeRows(), 0.0f);
  // A grid point without an average or a spread has no limit to judge by.
  const int points = std::min({values.SizeColumns(), average.Size(), stdDev.Size()});
  // A second factor of exactly -99 is a marker for "no second limit" and is never multiplied with
  // a spread. The DModX sums pass it to be judged against a single limit.
  const bool oneLimit = factor2 == -99.0;
  for (int i = 1; i <= values.SizeRows(); ++i) {
    // Both sums run over the whole batch and are divided once at the end, so the result is a ratio
    // of sums and not a mean of pointwise ratios. With average 10, spread 2 and factors 3 and -3
    // the limits are 16 and 4. The values 19 and 10 then give a total of 3 over an area of 24,
    // which is 12.5 percent.
    double total = 0, area = 0;
    int judged = 0;
    for (int j = 1; j <= points; ++j) {
      const double x = values[i][j], a = average[j], s = stdDev[j];
      // A skipped point adds to neither the total nor the area, so gaps in a batch do not dilute
      // its percentage.
      if (x == kMissingValue || a == kMissingValue || s == kMissingValue) continue;
      ++judged;
      const double limit1 = a + factor1 * s;
      total += std::max(0.0, ExcessOver(x, limit1, factor1));
      if (oneLimit) {
        // The size of the limit, not its value: a limit below zero (the
        // lower limit of scores) would make an area outside it negative.
        area += std::fabs(limit1);
      } else {
        const double limit2 = a + factor2 * s;
        total += std::max(0.0, ExcessOver(x, limit2, factor2));
        // The area is the width of the band between the limits, taken without sign so that the two
        // factors may come in either order. A spread of 0 gives a band of no width. If that holds
        // at every judged point, a batch with any excess gets -99 and one without gets 0.
        area += std::fabs(limit1 - limit2);
      }
    }
    // The count keeps "nothing to judge" apart from "nothing out of control": without it a batch
    // with no usable point would have a total of 0 and be reported as 0 percent.
    result(1, i, judged == 0 ? kMissingValue : OOCPercentage(total, area));
  }
  return result;
}

namespace {

// Judged against the column means and spreads of the reference batches.
NCDataMatrix<float> OOCAgainstReference(const NCDataMatrix<float>& judged, const NCDataMatrix<float>& reference,
                                        double factor1, double factor2) {
  // Both vectors are filled by the statistics call, one element per grid point of the reference. A
  // caller may pass the same matrix as judged and reference; the batches then help to set the
  // limits they are judged by.
  NCDataVector<float> average, stdDev;
  NCBatchModel::AlignedColumnStatistics(reference, average, stdDev);
  return GetProjectDataMatrix::GetOOCBatchSums(judged, average, stdDev, factor1, factor2);
}

// Only values strictly above the critical T2 count; the area is the
// critical value at every grid point where the batch has a value; a batch
// without one has no percentage (-99).
NCDataMatrix<float> T2OOCBatchSums(const NCDataMatrix<float>& aligned, double critical) {
  NCDataMatrix<float> result(1, aligned.SizeRows(), 0.0f);
  for (int i = 1; i <= aligned.SizeRows(); ++i) {
    double total = 0;
    int judged = 0;
    for (int j = 1; j <= aligned.SizeColumns(); ++j) {
      if (aligned[i][j] == kMissingValue) continue;
      ++judged;
      if (aligned[i][j] > critical) total += aligned[i][j] - critical;
    }
    // The critical value is the same at every grid point, so the area is that value times the
    // number of points judged. With a critical value of 10 and the values 12, 8, missing and 15,
    // the total is 2 + 5 = 7, the area is 3 * 10 = 30 and the result is about 23.3 percent.
    result(1, i, judged == 0 ? kMissingValue : OOCPercentage(total, judged * critical));
  }
  return result;
}

// Hotelling's T2 limit of a range of A components at the 0.01 level over
// the B batches of the model.
double CriticalBatchT2(const NCProject* project, const ProjectionModel& model, int first, int last) {
  // The lengths serve only to count the batches of the model; their values are not read. No
  // lengths at all counts as 0 batches and ends in the error below, because A is at least 1.
  const std::unique_ptr<NCIntegralVector<int, -99>> lengths(BatchUtilities::GetBatchLength(project, model.GetObsIDs()));
  const int B = lengths != nullptr ? lengths->Size() : 0;
  // The absolute difference makes the order of the range irrelevant: 2 to 4 and 4 to 2 both span 3
  // components.
  const int A = std::abs(last - first) + 1;
  // B - A is the second degree of freedom of the F value and the divisor of the limit, so it must
  // be at least 1. Two components with two batches throw here, while two components with three
  // batches pass.
  if (A >= B) throw NCError(CString("T2Crit can not be calculated"));
  const float F = Sta::FFTest(static_cast<float>(A), static_cast<float>(B - A), 0.01f);
  // The F value is a float and comes first, so the product and the division are done in floating
  // point and nothing is truncated. With A = 2 and B = 12 the limit is F * 2 * 11 / 10, or 2.2
  // times F.
  return F * A * (B - 1) / static_cast<float>(B - A);
}

// A trajectory the model does not have becomes a matrix of one row and no columns, so the callers
// hand back an empty matrix instead of a null pointer.
NCDataMatrix<float> RowOf(const NCDataVector<float>* values) {
  return values != nullptr ? RowMatrix(*values) : NCDataMatrix<float>(1, 0, kMissingValue);
}

// Turns a plain flag into an explicit yes or no, so the reference values are fetched with the
// caller's scaling and do not follow the options.
TriState::State StateOf(bool set) { return set ? TriState::Yes : TriState::No; }

// The average (or the spread) trajectory of one variable of a batch model:
// an X term, or the maturity, the model's only response. Nothing for an X
// term the model lacks or a model without a response.
GetProjectDataMatrix::MatrixPtr BatchVariableTrajectory(const GetProjectDataMatrix& accessor, const NCBatchModel& model,
                                                        int n, bool unscale, bool untransform, const ColumnTerm& term,
                                                        bool yVariable, bool average) {
  NCDataVector<float> values;
  if (yVariable) {
    const NCDataMatrix<float> Y = static_cast<const ModelPredictionBase&>(model).GetYVariables(unscale, untransform);
    if (Y.SizeColumns() < 1) return nullptr;
    values = Y.GetColumn(1);
  } else {
    const ColumnTerms* terms = model.GetXTerms();
    // Positions count from 1, so anything below 1 means the model has no such term, and a model
    // without a term list is handled the same way.
    const int position = terms != nullptr ? (*terms)[term] : 0;
    if (position < 1) return nullptr;
    values = model.GetXVariables(unscale, untransform, TriState::No, TriState::No).GetColumn(position);
  }
  // What is passed on is the variable's column over the model's observations; the alignment and
  // the averaging are left to this call. The two flags are opposites, so exactly one of average
  // and spread is asked for.
  return accessor.CreateAlignedVarAverageProjectDataMat(values, n, unscale, untransform, term, average, !average,
                                                        nullptr, &model, yVariable ? "YVar" : "XVar");
}

// The name of the batch that begins at position start (from 1) of ids: the
// batch identifier of that observation; empty when it cannot be read.
CString BatchNameAt(const NCProject* project, const NCIntegralVector<unsigned long, 0>& ids, int start) {
  const NCObservations* observations = project->GetObservations();
  // The position is checked before ids is indexed. Each failure, including a batch identifier that
  // cannot be read, ends in an empty name and not in an error.
  if (observations == nullptr || start < 1 || start > ids.Size()) return CString();
  const ObservationInfo* info = (*observations)[ids[start]];
  const char* name = info != nullptr ? info->GetUserID(observations->GetBatchID()) : nullptr;
  return CString(name != nullptr ? name : "");
}

NCDataMatrix<float> BatchConditionRows(const NCProject* project, const BatchInfoVector* batchInfos,
                                       const NCIntegralVector<unsigned long, 0>* observations,
                                       const std::list<int>* conditions) {
  // A given list decides the rows, even when it is empty and yields none. Without a list there is
  // one row per batch condition variable.
  const int rows = conditions != nullptr   ? static_cast<int>(conditions->size())
                   : batchInfos != nullptr ? batchInfos->GetBCVariableIDs().Size()
                                           : 0;
  const int columns = observations != nullptr ? observations->Size() : 0;
  // All cells start out missing and the matrix already has its final size, so the early returns
  // below hand back a matrix of the expected shape. Batches that find no entry need no handling of
  // their own either.
  NCDataMatrix<float> result(rows, columns, kMissingValue);
  const BatchImportSettings* settings = project->GetBatchImportSettings();
  if (batchInfos == nullptr || columns == 0 || settings == nullptr) return result;
  const std::unique_ptr<NCIntegralVector<int, -99>> starts(
      settings->GetBatchBeginnings(project->GetObservations(), observations));
  if (starts == nullptr) return result;
  // This iterator is deliberately kept outside the loop over the batches: batches and entries are
  // walked side by side in one pass, which relies on both having the same order.
  auto entry = batchInfos->begin();
  for (int b = 1; b <= starts->Size(); ++b) {
    const int from = (*starts)[b];
    // A batch runs up to the observation before the next start, and the last one to the end. The
    // starts 1, 5 and 9 over 12 observations give the ranges 1 to 4, 5 to 8 and 9 to 12.
    const int to = b < starts->Size() ? (*starts)[b + 1] - 1 : columns;
    if (from < 1 || to > columns) continue;
    const CString name = BatchNameAt(project, *observations, from);
    // Entries follow the batches' order; one skipped here is never looked
    // at again, and a batch without an entry after the last match leaves
    // its columns and those after it missing.
    while (entry != batchInfos->end() && (*entry)->GetBatchName() != name) ++entry;
    if (entry == batchInfos->end()) break;
    const NCDataVector<float>& values = *(*entry)->GetBatchConditionValues();
    for (int p = from; p <= to; ++p) {
      if (conditions == nullptr) {
        // The number of rows comes from the variable list and the number of values from the entry,
        // so the shorter one ends the copy. Rows beyond the entry's values stay missing.
        for (int j = 1; j <= std::min(rows, values.Size()); ++j) result(j, p, values[j]);
      } else {
        int r = 0;
        for (int position : *conditions) {
          // The row advances before the position is checked, so a position out of range keeps its
          // row, filled with missing values, and the rows after it still match the list. A
          // position listed twice gives two equal rows.
          ++r;
          if (position >= 1 && position <= values.Size()) result(r, p, values[position]);
        }
      }
    }
    // An entry serves one batch start. If a later start carries the same name, it is matched with
    // a further entry of that name and not with this one again.
    ++entry;
  }
  return result;
}

}  // namespace

// ------------------------------------------------------------ out of control

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetTAlignedOOCBatchSumsMatrix(int n, int comp, double factor1,
                                                                                    double factor2) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  // The average and spread are the model's own, fetched for the same component as the scores, so
  // values and limits lie on the same grid and scale.
  return NewMatrix(GetOOCBatchSums(*model->GetAlignedT(comp), *model->GetAlignedTAverage(comp),
                                   *model->GetAlignedTStdDev(comp), factor1, factor2));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetTPSAlignedOOCBatchSumsMatrix(int n, int comp, double factor1,
                                                                                      double factor2) const {
  // The judged batches come from the prediction set while the limits below come from the model, so
  // the predicted batches have no influence on the limits they are held against.
  const Matrix judged = GetAlignedTPSMat(n, comp, nullptr);
  Held<NCBatchModel> model = GetBatchModel(n);
  return NewMatrix(
      GetOOCBatchSums(judged, *model->GetAlignedTAverage(comp), *model->GetAlignedTStdDev(comp), factor1, factor2));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetDModXAlignedOOCBatchSumsMatrix(int n, int comp,
                                                                                        double factor1) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  // The same setting goes to the values, the average and the spread. If they differed, the
  // distances would be compared with limits computed on another scale.
  const TriState::State asSet = TriState::FollowOptions;
  return NewMatrix(GetOOCBatchSums(*model->GetAlignedDModX(comp, asSet, asSet),
                                   *model->GetAlignedDModXAverage(comp, asSet, asSet),
                                   *model->GetAlignedDModXStdDev(comp, asSet, asSet), factor1, -99.0));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetDModXPSAlignedOOCBatchSumsMatrix(int n, int comp,
                                                                                          double factor1) const {
  const Matrix judged = GetAlignedDModXPSMat(n, comp, nullptr);
  Held<NCBatchModel> model = GetBatchModel(n);
  const TriState::State asSet = TriState::FollowOptions;
  return NewMatrix(GetOOCBatchSums(judged, *model->GetAlignedDModXAverage(comp, asSet, asSet),
                                   *model->GetAlignedDModXStdDev(comp, asSet, asSet), factor1, -99.0));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYPredAlignedOOCBatchSumsMatrix(int n, int comp, bool unscale,
                                                                                        bool untransform,
                                                                                        double factor1,
                                                                                        double factor2) const {
  const Matrix judged = GetAlignedYPredMat(n, comp, StateOf(unscale), StateOf(untransform), nullptr);
  // The predictions act as their own reference: limits are computed from the very matrix being
  // judged, in the scaling the caller asked for.
  return NewMatrix(OOCAgainstReference(judged, judged, factor1, factor2));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetYPredPSAlignedOOCBatchSumsMatrix(int n, int comp, bool unscale,
                                                                                          bool untransform,
                                                                                          double factor1,
                                                                                          double factor2) const {
  const Matrix judged = GetAlignedYPredPSMat(n, comp, unscale, untransform, nullptr);
  // The reference must be fetched with the same scaling and transformation as the judged matrix,
  // or the limits would be in other units than the values.
  const Matrix reference = GetAlignedYPredMat(n, comp, StateOf(unscale), StateOf(untransform), nullptr);
  return NewMatrix(OOCAgainstReference(judged, reference, factor1, factor2));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetXVarAlignedOOCBatchSumsMatrix(
    int n, bool unscale, bool untransform, const ColumnTerm& term, double factor1, double factor2) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  // A term the model lacks leaves the matrix empty: one row, no columns.
  Matrix judged;
  GetAlignedXVarMatrix(model.Get(), unscale, untransform, term, judged, nullptr, nullptr);
  // With the empty matrix there is no grid point to judge, so the result is a single -99.
  return NewMatrix(OOCAgainstReference(judged, judged, factor1, factor2));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetXVarPSAlignedOOCBatchSumsMatrix(
    int n, bool unscale, bool untransform, const ColumnTerm& term, double factor1, double factor2) const {
  const Matrix judged = GetAlignedXVarPSMat(n, unscale, untransform, term, nullptr);
  Held<NCBatchModel> model = GetBatchModel(n);
  Matrix reference;
  GetAlignedXVarMatrix(model.Get(), unscale, untransform, term, reference, nullptr, nullptr);
  return NewMatrix(OOCAgainstReference(judged, reference, factor1, factor2));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetT2RangeAlignedOOCBatchSumsMatrix(int n, int first,
                                                                                          int last) const {
  Held<ProjectionModel> model = GetProjectionModel(n);
  const Matrix aligned = GetAlignedT2RangeMat(n, first, last, nullptr);
  return NewMatrix(T2OOCBatchSums(aligned, CriticalBatchT2(project, *model, first, last)));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetT2RangePSAlignedOOCBatchSumsMatrix(int n, int first,
                                                                                            int last) const {
  // Held for the call: a missing or unsuitable prediction set is an error.
  Held<NCPLSPredictions> predictions = GetPLSPredictions(n);
  Held<ProjectionModel> model = GetProjectionModel(n);
  const Matrix aligned = GetAlignedT2RangePSMat(n, first, last, nullptr);
  // The limit depends on the number of batches in the model, not in the prediction set, so it is
  // the same one the model's own batches are judged by.
  return NewMatrix(T2OOCBatchSums(aligned, CriticalBatchT2(project, *model, first, last)));
}

// ------------------------------------------------------------ trajectories

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetAlignedTAverageBatch(int n, int comp) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  return NewMatrix(RowOf(model->GetAlignedTAverage(comp)));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetAlignedTStdDevBatch(int n, int comp) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  return NewMatrix(RowOf(model->GetAlignedTStdDev(comp)));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetAlignedDModXAverageBatch(int n, int comp,
                                                                                  TriState::State normalised,
                                                                                  TriState::State weighted) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  return NewMatrix(RowOf(model->GetAlignedDModXAverage(comp, normalised, weighted)));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetAlignedDModXStdDevBatch(int n, int comp,
                                                                                 TriState::State normalised,
                                                                                 TriState::State weighted) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  return NewMatrix(RowOf(model->GetAlignedDModXStdDev(comp, normalised, weighted)));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetAlignedYPredAverageBatch(int n, int comp,
                                                                                  TriState::State unscale,
                                                                                  TriState::State untransform) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  return NewMatrix(RowOf(model->GetAlignedYPredAverage(comp, unscale, untransform)));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetAlignedYPredStdDevBatch(int n, int comp,
                                                                                 TriState::State unscale,
                                                                                 TriState::State untransform) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  return NewMatrix(RowOf(model->GetAlignedYPredStdDev(comp, unscale, untransform)));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetAlignedXVarAverageBatch(int n, bool unscale, bool untransform,
                                                                                 const ColumnTerm& term) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  // Unlike the out-of-control sums, which return a matrix holding -99, a term the model lacks
  // gives a null pointer here, so callers must test the result.
  return BatchVariableTrajectory(*this, *model, n, unscale, untransform, term, false, true);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetAlignedXVarStdDevBatch(int n, bool unscale, bool untransform,
                                                                                const ColumnTerm& term) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  return BatchVariableTrajectory(*this, *model, n, unscale, untransform, term, false, false);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetAlignedYVarAverageBatch(int n, bool unscale, bool untransform,
                                                                                 const ColumnTerm& term) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  // The term is not looked up for a Y trajectory, since the first response column is used whatever
  // term is given; it is merely passed on when the result is created.
  return BatchVariableTrajectory(*this, *model, n, unscale, untransform, term, true, true);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetAlignedYVarStdDevBatch(int n, bool unscale, bool untransform,
                                                                                const ColumnTerm& term) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  return BatchVariableTrajectory(*this, *model, n, unscale, untransform, term, true, false);
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetAlignedT2RangeAverageBatch(int n, int first, int last) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  // Ordering the ends first lets callers give the range either way round. The same ordered pair
  // goes into the creation call, so the range 4 to 2 is treated throughout as 2 to 4.
  const Matrix t2 = GetALBT2Range(std::min(first, last), std::max(first, last), nullptr, model.Get());
  return CreateAlignedComponentAverageProjectDataMat(t2, n, std::min(first, last), std::max(first, last), true, false,
                                                     "T2Range");
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetAlignedT2RangeStdDevBatch(int n, int first, int last) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  const Matrix t2 = GetALBT2Range(std::min(first, last), std::max(first, last), nullptr, model.Get());
  return CreateAlignedComponentAverageProjectDataMat(t2, n, std::min(first, last), std::max(first, last), false, true,
                                                     "T2Range");
}

// ------------------------------------------------------------ batch summaries

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetAvgBatchForPhaseModel(int n) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  const ColumnTerms* terms = model->GetXTerms();
  if (terms == nullptr) return nullptr;
  const Matrix X = model->GetXVariables(true, false, TriState::No, TriState::No);
  const NCDataVector<float>* grid =
      model->GetBatchAligner() != nullptr ? model->GetBatchAligner()->GetTimeMaturityVector() : nullptr;
  // One row per grid point and no columns yet. The loop appends one column per X variable, so
  // column i of the result belongs to column i of X. Without an aligner or a grid there are no
  // rows.
  auto result = std::make_unique<Matrix>(grid != nullptr ? grid->Size() : 0, 0, kMissingValue);
  for (int i = 1; i <= X.SizeColumns(); ++i) {
    const Matrix aligned = GetAlignMatrix(X.GetColumn(i), model.Get(), nullptr, nullptr, nullptr);
    NCDataVector<float> average, stdDev;
    // Each variable is aligned on its own, then averaged over the batches at every grid point.
    // Only the average is kept here; the spread is filled because the call returns both.
    NCBatchModel::AlignedColumnStatistics(aligned, average, stdDev);
    result->InsertColumn(result->SizeColumns() + 1, average);
  }
  return result;
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::GetAlignedXObs(int n, bool unscale, bool untransform,
                                                                     const NCDataVector<float>& maturities,
                                                                     const char* batchName,
                                                                     const ProjectionModel* batchModel,
                                                                     TriState::State reconstruct) const {
  if (maturities.Size() == 0 || batchName == nullptr) return nullptr;
  Held<ProjectionModel> model = GetProjectionModelOrDefault(n, batchModel);
  // Maturities and alignment direction exist only for batch models, so another kind of model gives
  // a null result, not an error.
  const auto* batch = dynamic_cast<const NCBatchModel*>(model.Get());
  const BatchImportSettings* settings = project->GetBatchImportSettings();
  if (batch == nullptr || settings == nullptr || model->GetObsIDs() == nullptr) return nullptr;
  const int batchNumber = settings->GetBatchNames()->FindString(batchName, false, 1);
  if (batchNumber < 1) return nullptr;
  const std::unique_ptr<NCIntegralVector<int, -99>> positions(
      BatchUtilities::FindBatchPhaseIndexes(project, *model->GetObsIDs(), batchNumber, 0, nullptr));
  if (positions == nullptr || positions->Size() == 0) return nullptr;
  // The two ends stand for the whole batch, so the search below relies on the positions being in
  // rising order and on the rows between them belonging to this batch.
  const int first = (*positions)[1], last = (*positions)[positions->Size()];
  // Asking for untransformed values also turns unscaling on, so the two cannot be combined as
  // untransformed but still scaled. The maturities in Y are always fetched unscaled and
  // untransformed, because they are compared with the maturities the caller gives.
  const Matrix X = model->GetXVariables(unscale || untransform, untransform, TriState::No, reconstruct);
  const Matrix Y = static_cast<const ModelPredictionBase*>(batch)->GetYVariables(true, true);
  // Two observations are needed to bracket a maturity inside the batch.
  if (first < 1 || last <= first || last > X.SizeRows() || last > Y.SizeRows() || Y.SizeColumns() < 1) return nullptr;
  const NCDataVector<float> maturity = Y.GetColumn(1);
  // The direction decides what "before" means in the search. A model without an aligner is taken
  // as ascending.
  const bool ascending = batch->GetBatchAligner() == nullptr || batch->GetBatchAligner()->IsAscending();

  auto result = std::make_unique<Matrix>(maturities.Size(), X.SizeColumns(), kMissingValue);
  for (int r = 1; r <= maturities.Size(); ++r) {
    const float m = maturities[r];
    // The first position whose maturity is not before m along the grid.
    int lowest = first, highest = last + 1;
    while (lowest < highest) {
      const int middle = lowest + (highest - lowest) / 2;
      // The comparison is strict, so an observation whose maturity equals m is itself the position
      // found and becomes the upper end of the bracket.
      const bool before = ascending ? maturity[middle] < m : maturity[middle] > m;
      if (before)
        lowest = middle + 1;
      else
        highest = middle;
    }
    const int k = lowest;
    int lo = k - 1, hi = k;
    // The bracket is moved inward at either end so that both rows stay in the batch. For a batch
    // in rows 11 to 15, a found position of 13 gives rows 12 and 13, position 11 gives 11 and 12,
    // and position 16 gives 14 and 15. The check above for at least two observations is what makes
    // these shifts valid.
    if (k - 1 < first) {
      lo = k;
      hi = k + 1;
    } else if (k > last) {
      lo = k - 2;
      hi = k - 1;
    }
    // Whole X rows are interpolated at once, with the maturities of the two observations as the
    // scale. Results are stored in the order of the requested maturities, which need not be
    // sorted.
    result->SetRow(r, NCDataVectorUtilities::InterPolate(maturity[lo], maturity[hi], X[lo], X[hi], m, false));
  }
  return result;
}

std::unique_ptr<NCDataVector<float>> GetProjectDataMatrix::GetAlignedXObs(int n, bool unscale, bool untransform,
                                                                          float maturity, const char* batchName,
                                                                          const ProjectionModel* batchModel,
                                                                          TriState::State reconstruct) const {
  // A single maturity is treated as a list of one, so both forms share the same search and the
  // same conditions for a null result.
  const MatrixPtr rows =
      GetAlignedXObs(n, unscale, untransform, NCDataVector<float>(1, maturity), batchName, batchModel, reconstruct);
  if (rows == nullptr || rows->SizeRows() < 1) return nullptr;
  return std::make_unique<NCDataVector<float>>((*rows)[1]);
}

// ------------------------------------------------------------ batch conditions

NCDataMatrix<float> GetProjectDataMatrix::GetDatasetBatchConditionMatrix(int dataset, const List* conditions) const {
  Held<NCDataSet> dataSet = GetDataSet(dataset);
  return BatchConditionRows(project, dataSet->GetBatchInfoVector(), dataSet->GetObsIDs(), conditions);
}

NCDataMatrix<float> GetProjectDataMatrix::GetModelBatchConditionMatrix(int n, const List* conditions) const {
  Held<ProjectionModel> model = GetProjectionModel(n);
  // The conditions are read from data set 1, while the columns follow the observations of the
  // model. Batches of the data set that are not in the model are passed over by the name matching.
  Held<NCDataSet> primary = GetDataSet(1);
  return BatchConditionRows(project, primary->GetBatchInfoVector(), model->GetObsIDs(), conditions);
}

NCDataMatrix<float> GetProjectDataMatrix::GetPredSetBatchConditionMatrix(const List* conditions) const {
  // One use for this call.
  Held<NCPredSet> predSet(project->GetPredSet());
  // The check has to come before the first use of the set; a project without one is reported as an
  // error, not as an empty matrix.
  if (predSet.Get() == nullptr) throw NCError(CString("The project has no prediction set."));
  return BatchConditionRows(project, predSet->GetBatchInfoVector(), predSet->GetObsIDs(), conditions);
}
