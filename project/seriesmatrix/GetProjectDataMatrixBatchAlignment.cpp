// Batch trajectories: per-observation series of a batch model, or of a
// prediction set made with one, mapped batch by batch onto the model's
// maturity grid, with averages and standard deviations over all batches,
// the batch-wise Hotelling's T2 built from aligned scores, and the limit
// rows of batch control charts.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dataset/batch/BatchAlignment.h"
#include "dataset/batch/BatchImportSettings.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "model/batch/NCBatchModel.h"
#include "model/pls/NCPLSPredictions.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriesmatrix/SeriesMatrixRows.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using seriesmatrix::kMissingValue;
using Beginnings = NCIntegralVector<int, -99>;

CString AlignmentText(const std::string& text) {
  return CString(text.c_str());
}

// What every alignment of one source needs: its aligner, its observations,
// the maturity of each and where each batch begins among them.
struct BatchSeriesFrame {
  // The aligner and the ids are borrowed from the source, so a frame must not outlive the source
  // it was made from. The batch beginnings are owned, which makes the frame movable but not
  // copyable.
  const BatchAligner* aligner = nullptr;
  const NCIntegralVector<unsigned long, 0>* ids = nullptr;
  // Stays empty unless the frame was made with maturity. AlignOneBatch reads it, so a frame meant
  // for aligning has to be requested that way; one used just for names or sizes need not be.
  NCDataVector<float> maturity;
  std::unique_ptr<Beginnings> beginnings;

  int Batches() const { return beginnings->Size(); }
  // The number of columns of every aligned row. Without a grid it is 0, and aligned matrices then
  // have no columns.
  int GridSize() const {
    const NCDataVector<float>* grid = aligner->GetTimeMaturityVector();
    return grid != nullptr ? grid->Size() : 0;
  }
  // Positions from and to (from 1) of batch k among the observations.
  std::pair<int, int> Segment(int k, int count) const {
    const int from = (*beginnings)[k];
    const int to = k < Batches() ? (*beginnings)[k + 1] - 1 : count;
    return {from, to};
  }
};

// A prediction set has no aligner of its own: it shares its model's.
const ProjectionModel* ModelOfPredictions(const ModelPredictionBase* source) {
  const auto* predictions = dynamic_cast<const NCPredictions*>(source);
  return predictions != nullptr ? predictions->GetModel() : nullptr;
}

// The source's own aligner wins; the model's is the fallback. Null means that neither has one,
// which MakeBatchSeriesFrame turns into an error.
const BatchAligner* AlignerOfSource(const ModelPredictionBase* source) {
  if (const BatchAligner* own = source->GetBatchAligner()) return own;
  const ProjectionModel* model = ModelOfPredictions(source);
  return model != nullptr ? model->GetBatchAligner() : nullptr;
}

// The maturity of every observation as the batch model treats it.
NCDataVector<float> MaturityOfSource(const ModelPredictionBase* source) {
  if (const auto* batch = dynamic_cast<const NCBatchModel*>(source)) return batch->GetBatchYVarTreatedValues();
  if (const auto* pls = dynamic_cast<const NCPLSPredictions*>(source)) {
    const NCDataVector<float> kept = pls->GetBatchYValues();
    // Kept values count only if there is one per observation. Otherwise positions in them would
    // not match positions in the series, and the Y column is used instead.
    if (kept.Size() == source->SizeObservations()) return kept;
  }
  // Both flags are on, so the maturity is read unscaled and untransformed. If there is no Y
  // column, or its length is wrong, every maturity becomes missing rather than the call failing.
  const NCDataMatrix<float> y = source->GetYVariables(true, true);
  NCDataVector<float> maturity = y.SizeColumns() >= 1 && y.SizeRows() == source->SizeObservations()
                                     ? y.GetColumn(1)
                                     : NCDataVector<float>(source->SizeObservations(), kMissingValue);
  // Applies only to a prediction set whose model is a batch model; for other sources the cast
  // gives null. The raw Y values have not yet been through the model's pre-alignment step, unlike
  // the treated values returned above for a batch model.
  if (const auto* batch = dynamic_cast<const NCBatchModel*>(ModelOfPredictions(source)))
    batch->ApplyPreAlignmentSegment(maturity, source->GetObsIDs());
  return maturity;
}

// Checks everything the alignment code later relies on and throws if any of it is lacking. A
// returned frame therefore has an aligner, non-null ids and at least one batch, and its users do
// not test for these again.
BatchSeriesFrame MakeBatchSeriesFrame(const NCProject* project, const ModelPredictionBase* source,
                                      bool withMaturity) {
  if (source == nullptr) throw NCError(AlignmentText("There is no model or prediction set to align."));
  const int n = source->GetModelNumber();
  BatchSeriesFrame frame;
  frame.aligner = AlignerOfSource(source);
  if (frame.aligner == nullptr)
    throw NCError(AlignmentText("Model " + std::to_string(n) + " has no batch alignment."));
  frame.ids = source->GetObsIDs();
  const BatchImportSettings* settings = project->GetBatchImportSettings();
  // The frame takes ownership of the returned positions. They are requested only when ids exist,
  // so non-null beginnings also imply non-null ids.
  if (frame.ids != nullptr && frame.ids->Size() > 0 && settings != nullptr)
    frame.beginnings.reset(settings->GetBatchBeginnings(project->GetObservations(), frame.ids));
  // Positions that do not fit the observations would read past the series.
  bool usable = frame.beginnings != nullptr && frame.beginnings->Size() > 0 && (*frame.beginnings)[1] == 1;
  // Beginnings must rise strictly and stay within the observations, so that Segment yields at
  // least one observation per batch. For example, 1, 41, 41 is refused because batch 2 would run
  // from 41 to 40.
  for (int k = 2; usable && k <= frame.beginnings->Size(); ++k)
    usable = (*frame.beginnings)[k] > (*frame.beginnings)[k - 1] && (*frame.beginnings)[k] <= frame.ids->Size();
  if (!usable)
    throw NCError(AlignmentText("The observations of model " + std::to_string(n) +
                                " have no batch start positions: they cannot be aligned."));
  // Done last, since reading the maturity can mean fetching the Y matrix, and that is wasted if
  // the frame is refused.
  if (withMaturity) frame.maturity = MaturityOfSource(source);
  return frame;
}

// The name of batch k: the batch identifier of its first observation.
CString BatchNameOf(const NCProject* project, const BatchSeriesFrame& frame, int k) {
  const NCObservations* observations = project->GetObservations();
  if (observations == nullptr || k < 1 || k > frame.Batches()) return CString();
  // Three lookups in a row: batch number to position, position to observation id, id to
  // observation. An observation that is not found gives an empty name.
  const ObservationInfo* first = (*observations)[(*frame.ids)[(*frame.beginnings)[k]]];
  return first != nullptr ? CString(first->GetUserID(observations->GetBatchID())) : CString();
}

// Null label or batch counts as empty text. Label "Temp" and batch "B7" give "Temp: B7"; without a
// label the row is called ": B7".
CString BatchRowName(const char* label, const char* batch) {
  return AlignmentText(std::string(label != nullptr ? label : "") + ": " + (batch != nullptr ? batch : ""));
}

CString StatisticRowName(const char* label, const char* suffix) {
  return AlignmentText(std::string(label != nullptr ? label : "") + suffix);
}

// Produces one name per row in the same order as the aligned rows, so its reading of the batch
// list has to stay in step with PickBatchRows. The old contents of rowNames are dropped.
void FillRowNames(const NCProject* project, const BatchSeriesFrame& frame, const std::list<int>* batches,
                  const char* label, NCStringVector* rowNames) {
  if (rowNames == nullptr) return;
  rowNames->Clear();
  // No list means every batch in order, without average or standard deviation rows.
  if (batches == nullptr) {
    // The name's CString is a temporary that lives until the end of the whole expression. That is
    // long enough, because BatchRowName copies the text into a new string.
    for (int k = 1; k <= frame.Batches(); ++k)
      rowNames->push_back(BatchRowName(label, BatchNameOf(project, frame, k).GetString()));
    return;
  }
  // In a batch list, -1 stands for the average over batches, 0 for the standard deviation and a
  // positive number for that batch. A number beyond the last batch still gets a row name, with the
  // batch part empty, so names and rows stay equal in number.
  for (int b : *batches) {
    if (b == -1)
      rowNames->push_back(StatisticRowName(label, " (Avg)"));
    else if (b == 0)
      rowNames->push_back(StatisticRowName(label, " (Std. Dev.)"));
    else
      rowNames->push_back(BatchRowName(label, BatchNameOf(project, frame, b).GetString()));
  }
}

// Maps the stretch of the series belonging to batch k onto the maturity grid. The result has the
// grid's length whatever the number of observations in the batch, which is what lets batches of
// different length share one matrix.
NCDataVector<float> AlignOneBatch(const BatchSeriesFrame& frame, const NCDataVector<float>& values, int k) {
  NCDataVector<float> row(frame.GridSize(), kMissingValue);
  const auto [from, to] = frame.Segment(k, values.Size());
  // A segment that does not fit the series leaves the row entirely missing instead of reading
  // outside it.
  if (from < 1 || to < from || to > values.Size()) return row;
  std::vector<float> segment, maturity;
  // The containers count from 1, while the aligner is given plain arrays. Values and maturities
  // are copied in the same order so that entry i of one belongs to entry i of the other; batch 41
  // to 89 passes 49 pairs.
  for (int i = from; i <= to; ++i) {
    segment.push_back(values[i]);
    maturity.push_back(frame.maturity[i]);
  }
  frame.aligner->Align(segment.data(), maturity.data(), to - from + 1, row);
  return row;
}

// Row k of the result is batch k, with no batch left out. PickBatchRows depends on that numbering,
// and the column statistics depend on the completeness.
NCDataMatrix<float> AlignAllBatches(const BatchSeriesFrame& frame, const NCDataVector<float>& values) {
  NCDataMatrix<float> aligned(0, frame.GridSize(), kMissingValue);
  aligned.ReserveRows(frame.Batches());
  for (int k = 1; k <= frame.Batches(); ++k) aligned.InsertRow(k, AlignOneBatch(frame, values, k));
  return aligned;
}

// Rows of an aligned matrix (row k batch k) by the batch-list convention.
NCDataMatrix<float> PickBatchRows(const NCDataMatrix<float>& aligned, const std::list<int>& batches) {
  NCDataMatrix<float> result(static_cast<int>(batches.size()), aligned.SizeColumns(), kMissingValue);
  NCDataVector<float> average, stdDev;
  // The statistics are taken over all rows passed in, not over the listed ones. Passing a matrix
  // that already holds a selection would change the average and deviation.
  NCBatchModel::AlignedColumnStatistics(aligned, average, stdDev);
  int p = 0;
  for (int b : batches) {
    ++p;
    if (b == -1)
      result.SetRow(p, average);
    else if (b == 0)
      result.SetRow(p, stdDev);
    else if (b >= 1 && b <= aligned.SizeRows())
      result.SetRow(p, aligned[b]);
  }
  return result;
}

// The average comes before the standard deviation when both are requested. If neither is, the
// result has no rows but keeps its column count.
NCDataMatrix<float> AverageAndStdDevRows(const NCDataMatrix<float>& aligned, bool average, bool stdDev) {
  NCDataMatrix<float> result(0, aligned.SizeColumns(), kMissingValue);
  NCDataVector<float> means, deviations;
  NCBatchModel::AlignedColumnStatistics(aligned, means, deviations);
  if (average) result.InsertRow(result.SizeRows() + 1, means);
  // The row number follows from what is already there: 2 after an average, 1 without it.
  if (stdDev) result.InsertRow(result.SizeRows() + 1, deviations);
  return result;
}

// Rows of -99 by the batch-list convention, for a component the source
// does not have: it is never handed to the model.
NCDataMatrix<float> MissingBatchRows(const BatchSeriesFrame& frame, const std::list<int>* batches) {
  // The -1 and 0 entries count as rows too, so the shape is the same as for a component that
  // exists.
  const int rows = batches != nullptr ? static_cast<int>(batches->size()) : frame.Batches();
  return NCDataMatrix<float>(rows, frame.GridSize(), kMissingValue);
}

// A matrix the batch model keeps: all of it, or the listed rows.
NCDataMatrix<float> KeptOrPicked(const NCDataMatrix<float>* kept, const std::list<int>* batches) {
  // Null gives an empty matrix without rows or columns, unlike MissingBatchRows, which keeps the
  // expected shape.
  if (kept == nullptr) return NCDataMatrix<float>();
  return batches == nullptr ? *kept : PickBatchRows(*kept, *batches);
}

// The result always has exactly the requested number of values. GetAlignMatrix refuses a series of
// another length, so an absent column shows up as a missing trajectory rather than as an error.
NCDataVector<float> ColumnOrMissing(const NCDataMatrix<float>& m, int column, int rows) {
  if (column >= 1 && column <= m.SizeColumns() && m.SizeRows() == rows) return m.GetColumn(column);
  return NCDataVector<float>(rows, kMissingValue);
}

// The counterpart for matrices that store one component per row and one observation per column, as
// the score matrices here are read.
NCDataVector<float> RowOrMissing(const NCDataMatrix<float>& m, int row, int columns) {
  if (row >= 1 && row <= m.SizeRows() && m.SizeColumns() == columns) return m[row];
  return NCDataVector<float>(columns, kMissingValue);
}

// "M%i.XVar(%s) <suffix> (Aligned)" with %s left for the variable's name.
CString AlignedVariableLabel(const char* block, int model, bool unscale, bool untransform) {
  const char* suffix = untransform ? "" : (unscale ? "(trans)" : "(as WS)");
  return AlignmentText("M" + std::to_string(model) + "." + block + "(%s) " + suffix + " (Aligned)");
}

// Expects first not to exceed last, so the caller puts them in order beforehand. With three
// components, 1 to 3 passes and 2 to 4 does not.
bool ComponentsInSource(const ModelPredictionBase* source, int first, int last) {
  return first >= 1 && last <= source->GetComponents();
}

// The returned reference is the source itself seen through another base, so it is valid only as
// long as the source is. A source that is neither a projection model nor a prediction set throws.
const PredictionModelCalculations& CalculationsOf(const ModelPredictionBase* source) {
  if (const auto* model = dynamic_cast<const ProjectionModel*>(source)) return *model;
  if (const auto* predictions = dynamic_cast<const NCPredictions*>(source)) return *predictions;
  throw NCError(AlignmentText("Hotelling's T2 cannot be computed for this source."));
}

// A prediction set seen with its model's aligner, which the per-observation
// batch T2 reads from its source; everything else is the prediction set's.
class PredictionsWithModelAligner : public ModelPredictionBase {
public:
  // Keeps a reference, not a copy, so the prediction set has to outlive this object.
  explicit PredictionsWithModelAligner(const NCPredictions& predictions) : predictions(predictions) {}
  const NCIntegralVector<unsigned long, 0>* GetObsIDs() const override { return predictions.GetObsIDs(); }
  const ModelProject* GetProject() const override { return predictions.GetProject(); }
  int SizeObservations() const override { return predictions.SizeObservations(); }
  int GetComponents() const override { return predictions.GetComponents(); }
  int SizeXTerms() const override { return predictions.SizeXTerms(); }
  const ColumnTerms* GetXTerms() const override { return predictions.GetXTerms(); }
  int GetModelNumber() const override { return predictions.GetModelNumber(); }
  NCDataMatrix<float> GetT() const override { return predictions.GetT(); }
  const ColumnTerms* GetYTerms() const override { return predictions.GetYTerms(); }
  NCDataMatrix<float> GetYVariables(bool unscaled, bool untransformed) const override {
    return predictions.GetYVariables(unscaled, untransformed);
  }
  const BatchAligner* GetBatchAligner() const override { return AlignerOfSource(&predictions); }

private:
  const NCPredictions& predictions;
};

}  // namespace

// The common route by which a per-observation series becomes trajectories: build the frame, check
// the length, align, select rows, then name them. The series must be in the order of the source's
// observations, since batches are found by position alone.
NCDataMatrix<float> GetProjectDataMatrix::GetAlignMatrix(const ModelPredictionBase* source,
                                                         const NCDataVector<float>& values, const List* batches,
                                                         const char* label, NCStringVector* rowNames) const {
  const BatchSeriesFrame frame = MakeBatchSeriesFrame(project, source, true);
  // A series of another length would shift or cut the batch segments, so it is refused before
  // anything is aligned.
  if (values.Size() != frame.ids->Size())
    throw NCError(AlignmentText("The series to align has " + std::to_string(values.Size()) +
                                " values but model " + std::to_string(source->GetModelNumber()) + " has " +
                                std::to_string(frame.ids->Size()) + " observations."));
  // An empty list also counts as batches only, because all_of is true for an empty range. The
  // result is then a matrix with no rows and the grid's number of columns.
  const bool onlyBatches =
      batches != nullptr && std::all_of(batches->begin(), batches->end(), [](int b) { return b >= 1; });
  Matrix result;
  if (onlyBatches) {
    // Only the listed batches are aligned.
    result = Matrix(0, frame.GridSize(), kMissingValue);
    // Rows follow the list, and a number past the last batch yields a missing row, as
    // PickBatchRows would give.
    for (int b : *batches)
      result.InsertRow(result.SizeRows() + 1, b <= frame.Batches()
                                                  ? AlignOneBatch(frame, values, b)
                                                  : NCDataVector<float>(frame.GridSize(), kMissingValue));
  } else {
    // Average and standard deviation cover every batch, listed or not.
    const Matrix all = AlignAllBatches(frame, values);
    result = batches == nullptr ? all : PickBatchRows(all, *batches);
  }
  // Names are filled in after the alignment, so an error above leaves the caller's rowNames as it
  // was.
  FillRowNames(project, frame, batches, label, rowNames);
  return result;
}

NCDataMatrix<float> GetProjectDataMatrix::GetAlignMatrix(const NCDataVector<float>& values,
                                                         const ModelPredictionBase* source, const List* batches,
                                                         const char* label, NCStringVector* rowNames) const {
  return GetAlignMatrix(source, values, batches, label, rowNames);
}

void GetProjectDataMatrix::GetRowNames(const ModelPredictionBase* source, const List* batches, const char* label,
                                       NCStringVector* rowNames) const {
  // Returning before the frame is built means that a caller who wants no names gets no error from
  // a source without alignment.
  if (rowNames == nullptr) return;
  // Names need just the batch positions, so the maturity is not fetched.
  FillRowNames(project, MakeBatchSeriesFrame(project, source, false), batches, label, rowNames);
}

// Expects row k to be batch k and all batches to be present, because the average and standard
// deviation are computed from the rows given here.
NCDataMatrix<float> GetProjectDataMatrix::GetBatches(const Matrix& aligned, const List& batches) const {
  return PickBatchRows(aligned, batches);
}

NCDataMatrix<float> GetProjectDataMatrix::CreateAlignedComponentAverageProjectDataMat(const Matrix& aligned,
                                                                                      bool average,
                                                                                      bool stdDev) const {
  return AverageAndStdDevRows(aligned, average, stdDev);
}

NCDataMatrix<float> GetProjectDataMatrix::CreateAlignedStdDevAndAverageMatrix(const Matrix& aligned, bool average,
                                                                              bool stdDev) const {
  return AverageAndStdDevRows(aligned, average, stdDev);
}

NCDataMatrix<float> GetProjectDataMatrix::CreateAlignedStdDevAndAverageMatrix(const NCDataVector<float>& values,
                                                                              bool average, bool stdDev,
                                                                              const NCBatchModel* model) const {
  // The null list asks for every batch, as the statistics need; no names are wanted.
  return AverageAndStdDevRows(GetAlignMatrix(model, values, nullptr, nullptr, nullptr), average, stdDev);
}

// The three numbers and the text have no influence on the result, which depends only on the matrix
// and the two flags.
GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::CreateAlignedComponentAverageProjectDataMat(
    const Matrix& aligned, int, int, int, bool average, bool stdDev, const char*) const {
  return std::make_unique<Matrix>(AverageAndStdDevRows(aligned, average, stdDev));
}

GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::CreateAlignedComponentAverageProjectDataMat(
    const NCDataVector<float>& values, int, int, int, bool average, bool stdDev, const NCPLSPredictions* predictions,
    const NCBatchModel* batchModel, const char*) const {
  // The prediction set takes precedence when both are given. If both are null, GetAlignMatrix
  // throws its error about having nothing to align.
  const ModelPredictionBase* source = predictions != nullptr ? static_cast<const ModelPredictionBase*>(predictions)
                                                             : static_cast<const ModelPredictionBase*>(batchModel);
  return std::make_unique<Matrix>(
      AverageAndStdDevRows(GetAlignMatrix(source, values, nullptr, nullptr, nullptr), average, stdDev));
}

// The term and the scaling flags are not used to look anything up: values must already be the
// series of the wanted variable, in the wanted scaling.
GetProjectDataMatrix::MatrixPtr GetProjectDataMatrix::CreateAlignedVarAverageProjectDataMat(
    const NCDataVector<float>& values, int n, bool, bool, const ColumnTerm&, bool average, bool stdDev,
    const NCPLSPredictions* predictions, const NCBatchModel* batchModel, const char* name) const {
  return CreateAlignedComponentAverageProjectDataMat(values, n, 0, 0, average, stdDev, predictions, batchModel, name);
}

bool GetProjectDataMatrix::GetAlignedXVarMatrix(const NCBatchModel* model, bool unscale, bool untransform,
                                                const ColumnTerm& term, Matrix& result, NCStringVector* rowNames,
                                                const List* batches) const {
  const ColumnTerms* terms = model != nullptr ? model->GetXTerms() : nullptr;
  const int position = terms != nullptr ? (*terms)[term] : 0;
  // Position 0 covers both a missing model and a variable the model does not have. On false,
  // result and rowNames are left untouched.
  if (position < 1) return false;
  const Matrix X = model->GetXVariables(unscale, untransform, TriState::No, TriState::No);
  const CString label = AlignedVariableLabel("XVar", static_cast<const ProjectionModel*>(model)->GetModelNumber(), unscale, untransform);
  // The label object lives until the function returns, so the pointer handed on stays valid for
  // the whole call.
  result = GetAlignMatrix(model, ColumnOrMissing(X, position, model->SizeObservations()), batches,
                          label.GetString(), rowNames);
  return true;
}

bool GetProjectDataMatrix::GetAlignedYVarMatrix(const NCBatchModel* model, bool unscale, bool untransform,
                                                const ColumnTerm& term, Matrix& result, NCStringVector* rowNames,
                                                const List* batches) const {
  const ColumnTerms* terms = model != nullptr ? model->GetYTerms() : nullptr;
  const int position = terms != nullptr ? (*terms)[term] : 0;
  // As for X variables, false means not found and leaves the outputs as they were.
  if (position < 1) return false;
  const Matrix Y = static_cast<const ModelPredictionBase*>(model)->GetYVariables(unscale, untransform);
  const CString label = AlignedVariableLabel("YVar", static_cast<const ProjectionModel*>(model)->GetModelNumber(), unscale, untransform);
  result = GetAlignMatrix(model, ColumnOrMissing(Y, position, model->SizeObservations()), batches,
                          label.GetString(), rowNames);
  return true;
}

NCDataMatrix<float> GetProjectDataMatrix::GetAlignedTMat(int n, int comp, const List* batches) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  // The frame is built only for its batch count and grid size, hence without maturity. It still
  // throws if the model has no usable alignment, even though no series is aligned.
  if (comp < 1 || comp > model->GetComponents())
    return MissingBatchRows(MakeBatchSeriesFrame(project, model.Get(), false), batches);
  // The model keeps these trajectories, so nothing is aligned again here. The matrix is returned
  // by value and can be used after the hold on the model has ended.
  return KeptOrPicked(model->GetAlignedT(comp), batches);
}

NCDataMatrix<float> GetProjectDataMatrix::GetAlignedDModXMat(int n, int comp, TriState::State normalised,
                                                             TriState::State weighted, const List* batches) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  // Component 0 is accepted here, whereas scores and predicted Y start at 1.
  if (comp < 0 || comp > model->GetComponents())
    return MissingBatchRows(MakeBatchSeriesFrame(project, model.Get(), false), batches);
  return KeptOrPicked(model->GetAlignedDModX(comp, normalised, weighted), batches);
}

NCDataMatrix<float> GetProjectDataMatrix::GetAlignedYPredMat(int n, int comp, TriState::State unscale,
                                                             TriState::State untransform, const List* batches) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  if (comp < 1 || comp > model->GetComponents())
    return MissingBatchRows(MakeBatchSeriesFrame(project, model.Get(), false), batches);
  return KeptOrPicked(model->GetAlignedYPred(comp, unscale, untransform), batches);
}

NCDataMatrix<float> GetProjectDataMatrix::GetAlignedT2Mat(int n, int comp, const List* batches) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  const int N = model->SizeObservations();
  // Unlike scores and DModX, T2 is taken per observation and aligned on each call. An unknown
  // component becomes a missing series, so the rows keep their normal shape.
  const NCDataVector<float> t2 =
      comp >= 1 && comp <= model->GetComponents() ? model->GetT2(comp) : NCDataVector<float>(N, kMissingValue);
  return GetAlignMatrix(model.Get(), t2, batches, nullptr, nullptr);
}

NCDataMatrix<float> GetProjectDataMatrix::GetAlignedTPSMat(int n, int comp, const List* batches) const {
  Held<NCPLSPredictions> predictions = GetPLSPredictions(n);
  return GetAlignMatrix(predictions.Get(),
                        RowOrMissing(predictions->GetTprim(), comp, predictions->SizeObservations()), batches,
                        nullptr, nullptr);
}

NCDataMatrix<float> GetProjectDataMatrix::GetAlignedT2PSMat(int n, int comp, const List* batches) const {
  Held<NCPLSPredictions> predictions = GetPLSPredictions(n);
  const int N = predictions->SizeObservations();
  const NCDataVector<float> t2 = comp >= 1 && comp <= predictions->GetComponents()
                                     ? predictions->GetT2(comp)
                                     : NCDataVector<float>(N, kMissingValue);
  return GetAlignMatrix(predictions.Get(), t2, batches, nullptr, nullptr);
}

NCDataMatrix<float> GetProjectDataMatrix::GetAlignedDModXPSMat(int n, int comp, const List* batches) const {
  Held<NCPLSPredictions> predictions = GetPLSPredictions(n);
  const int N = predictions->SizeObservations();
  // Component 0 is valid for DModX, as it is for the batch model's own trajectories.
  const NCDataVector<float> dmodx = comp >= 0 && comp <= predictions->GetComponents()
                                        ? predictions->GetDModX(comp, TriState::FollowOptions, TriState::FollowOptions)
                                        : NCDataVector<float>(N, kMissingValue);
  return GetAlignMatrix(predictions.Get(), dmodx, batches, nullptr, nullptr);
}

NCDataMatrix<float> GetProjectDataMatrix::GetAlignedYVarPSMat(int n, bool unscale, bool untransform,
                                                              const List* batches) const {
  Held<NCPLSPredictions> predictions = GetPLSPredictions(n);
  const Matrix Y = static_cast<const ModelPredictionBase*>(predictions.Get())->GetYVariables(unscale, untransform);
  return GetAlignMatrix(predictions.Get(), ColumnOrMissing(Y, 1, predictions->SizeObservations()), batches, nullptr,
                        nullptr);
}

NCDataMatrix<float> GetProjectDataMatrix::GetAlignedYPredPSMat(int n, int comp, bool unscale, bool untransform,
                                                               const List* batches) const {
  Held<NCPLSPredictions> predictions = GetPLSPredictions(n);
  const int N = predictions->SizeObservations();
  // An unknown component leaves an empty matrix, which ColumnOrMissing then turns into a missing
  // series of the right length.
  const Matrix Y = comp >= 1 && comp <= predictions->GetComponents()
                       ? predictions->GetYPred(comp, unscale ? TriState::Yes : TriState::No,
                                               untransform ? TriState::Yes : TriState::No)
                       : Matrix();
  return GetAlignMatrix(predictions.Get(), ColumnOrMissing(Y, 1, N), batches, nullptr, nullptr);
}

NCDataMatrix<float> GetProjectDataMatrix::GetAlignedXVarPSMat(int n, bool unscale, bool untransform,
                                                              const ColumnTerm& term, const List* batches) const {
  Held<NCPLSPredictions> predictions = GetPLSPredictions(n);
  const ColumnTerms* terms = predictions->GetXTerms();
  const int position = terms != nullptr ? (*terms)[term] : 0;
  // An unknown variable throws here, while GetAlignedXVarMatrix reports the same case by returning
  // false.
  if (position < 1) throw NCError(AlignmentText("The selected variable was not found in the model"));
  const Matrix X = predictions->GetXVariables(unscale, untransform, TriState::No);
  return GetAlignMatrix(predictions.Get(), ColumnOrMissing(X, position, predictions->SizeObservations()), batches,
                        nullptr, nullptr);
}

NCDataMatrix<float> GetProjectDataMatrix::GetAlignedTimeMat(int n) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  const NCDataVector<float>* grid = model->GetBatchAligner()->GetTimeMaturityVector();
  // The grid is returned as a single row to match the layout of the aligned matrices; without a
  // grid the result has neither rows nor columns.
  Matrix result(0, grid != nullptr ? grid->Size() : 0, kMissingValue);
  if (grid != nullptr) result.InsertRow(1, *grid);
  return result;
}

NCDataMatrix<float> GetProjectDataMatrix::GetAlignedTimePSMat(int n) const {
  Held<NCPLSPredictions> predictions = GetPLSPredictions(n);
  // Looks beyond the prediction set to its model, so predictions yield the grid they are aligned
  // on.
  const BatchAligner* aligner = AlignerOfSource(predictions.Get());
  const NCDataVector<float>* grid = aligner != nullptr ? aligner->GetTimeMaturityVector() : nullptr;
  Matrix result(0, grid != nullptr ? grid->Size() : 0, kMissingValue);
  if (grid != nullptr) result.InsertRow(1, *grid);
  return result;
}

NCDataMatrix<float> GetProjectDataMatrix::GetAlignedT2RangeMat(int n, int first, int last,
                                                               const List* batches) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  return GetALBT2Range(std::min(first, last), std::max(first, last), batches, model.Get());
}

NCDataMatrix<float> GetProjectDataMatrix::GetAlignedT2RangePSMat(int n, int first, int last,
                                                                 const List* batches) const {
  Held<NCPLSPredictions> predictions = GetPLSPredictions(n);
  return GetALBT2Range(std::min(first, last), std::max(first, last), batches, predictions.Get());
}

// Holds the aligned scores of components 1 to count, component i at index i - 1, each matrix with
// one row per batch. Callers computing a range that starts later still request everything up to
// its last component, which keeps that numbering.
std::unique_ptr<GetProjectDataMatrix::AlignedScores> GetProjectDataMatrix::GetAlignedTVector(
    int count, const ModelPredictionBase* source) const {
  auto scores = std::make_unique<AlignedScores>();
  if (count <= 0 || source == nullptr) return scores;
  scores->reserve(static_cast<std::size_t>(count));
  // The results are dereferenced directly, so count must not exceed the model's components.
  // GetALBT2Range checks this before calling.
  if (const auto* batch = dynamic_cast<const NCBatchModel*>(source)) {
    // The model's own trajectories, kept in its cache.
    for (int i = 1; i <= count; ++i) scores->push_back(*batch->GetAlignedT(i));
    return scores;
  }
  // Other sources keep no trajectories, so each score row is aligned here over all batches.
  const Matrix T = source->GetT();
  for (int i = 1; i <= count; ++i)
    scores->push_back(
        GetAlignMatrix(source, RowOrMissing(T, i, source->SizeObservations()), nullptr, nullptr, nullptr));
  return scores;
}

NCDataMatrix<float> GetProjectDataMatrix::GetALBT2Range(int first, int last, const List* batches,
                                                        const ModelPredictionBase* source) const {
  if (first > last) std::swap(first, last);
  // The test comes before any scores are fetched, because fetching them for a component the model
  // lacks would already be invalid.
  if (!ComponentsInSource(source, first, last)) {
    // Never handed to the model: every listed row is missing.
    return MissingBatchRows(MakeBatchSeriesFrame(project, source, false), batches);
  }
  const std::unique_ptr<AlignedScores> scores = GetAlignedTVector(last, source);
  std::unique_ptr<AlignedScores> ownReference;
  // For a prediction set the reference is the scores of the model it was made with, so predicted
  // batches are compared with the model's batches and not with each other. For a model the pointer
  // stays null and its own scores serve as both.
  if (const ProjectionModel* model = ModelOfPredictions(source)) ownReference = GetAlignedTVector(last, model);
  const AlignedScores& reference = ownReference != nullptr ? *ownReference : *scores;
  const PredictionModelCalculations& calculations = CalculationsOf(source);
  const bool onlyBatches =
      batches != nullptr && std::all_of(batches->begin(), batches->end(), [](int b) { return b >= 1; });
  // Average and standard deviation need T2 for every batch, so all rows are computed first and the
  // listed ones picked afterwards. A list of batches only is passed down to the calculation
  // instead.
  if (!onlyBatches) {
    const Matrix all = calculations.GetBT2Range(source, first, last, *scores, reference, true, nullptr);
    return batches == nullptr ? all : PickBatchRows(all, *batches);
  }
  return calculations.GetBT2Range(source, first, last, *scores, reference, true, batches);
}

NCDataVector<float> GetProjectDataMatrix::ObservationBatchT2Range(int first, int last,
                                                                  const ModelPredictionBase* source) const {
  if (first > last) std::swap(first, last);
  const std::unique_ptr<AlignedScores> scores = GetAlignedTVector(last, source);
  std::unique_ptr<AlignedScores> modelScores;
  // Declared outside the branch so that the hold lasts through the T2 calculation below and not
  // just through the fetching of the scores.
  Held<NCBatchModel> model;
  if (dynamic_cast<const NCPredictions*>(source) != nullptr) {
    model = GetBatchModel(source->GetModelNumber());
    modelScores = GetAlignedTVector(last, model.Get());
  }
  const AlignedScores& reference = modelScores != nullptr ? *modelScores : *scores;
  const auto* predictions = dynamic_cast<const NCPredictions*>(source);
  // The wrapper is needed only when the prediction set has no aligner of its own; otherwise the
  // pointer is null and the source is passed as it is.
  const std::unique_ptr<ModelPredictionBase> withAligner(
      predictions != nullptr && predictions->GetBatchAligner() == nullptr
          ? new PredictionsWithModelAligner(*predictions)
          : nullptr);
  // The calculation object is looked up from the original source, not the wrapper, as the wrapper
  // is neither a model nor a prediction set and CalculationsOf would throw. The false flag
  // requests the per-observation form: one row with a value for each observation.
  const Matrix row = CalculationsOf(source).GetBT2Range(withAligner != nullptr ? withAligner.get() : source, first,
                                                        last, *scores, reference, false, nullptr);
  return RowOrMissing(row, 1, source->SizeObservations());
}

// Fills limits with the average and standard deviation rows over batches, in that order. The last
// argument of the component range matters only for the T2 range; scores and DModX use first alone.
bool GetProjectDataMatrix::GetLLLimits(ELimitType type, int n, int first, int last, bool average, bool stdDev,
                                       Matrix& limits) const {
  Held<NCBatchModel> model = GetBatchModel(n);
  switch (type) {
    case LimitT:
    case LimitDModX: {
      const bool scores = type == LimitT;
      const bool known = scores ? first >= 1 && first <= model->GetComponents()
                                : first >= 0 && first <= model->GetComponents();
      NCDataVector<float> averageRow, stdDevRow;
      if (known) {
        averageRow = scores ? *model->GetAlignedTAverage(first)
                            : *model->GetAlignedDModXAverage(first, TriState::FollowOptions, TriState::FollowOptions);
        stdDevRow = scores ? *model->GetAlignedTStdDev(first)
                           : *model->GetAlignedDModXStdDev(first, TriState::FollowOptions, TriState::FollowOptions);
      } else {
        // Both rows become missing at grid length, so a chart gets limits of the usual width for a
        // component the model does not have.
        averageRow = stdDevRow =
            NCDataVector<float>(MakeBatchSeriesFrame(project, model.Get(), false).GridSize(), kMissingValue);
      }
      // These rows are inserted into the matrix the caller passed, ahead of any rows already in
      // it, while the T2 range case replaces the matrix.
      if (average) limits.InsertRow(1, averageRow);
      // Without an average the standard deviation moves up to row 1.
      if (stdDev) limits.InsertRow(average ? 2 : 1, stdDevRow);
      return true;
    }
    case LimitT2Range: {
      List rows;
      // The entries -1 and 0 request average and standard deviation in the batch-list convention,
      // so the limits come from the same calculation as the trajectories.
      if (average) rows.push_back(-1);
      if (stdDev) rows.push_back(0);
      limits = GetALBT2Range(first, last, &rows, model.Get());
      return true;
    }
  }
  // Reached for limit types not handled above; limits is then unchanged.
  return false;
}
