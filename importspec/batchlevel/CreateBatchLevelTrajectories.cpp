// The column builders that unfold a batch's course into columns: scores and
// raw values at every point of the model's aligned maturity grid, and
// per-batch summary statistics of the model's variables.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "importspec/batchlevel/CreateBatchLevel.h"
#include "importspec/batchlevel/CreateBatchLevelCallback.h"
#include "importspec/batchlevel/CreateBatchLevelComponents.h"
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/pls/NCPLSPredictions.h"
#include "model/predictions/NCPredictions.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriestables/ProjectData.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// An ordinary number serves as the mark for "no value", so it must be sorted out before
// calculating, and a real value of exactly -99 also counts as missing.
constexpr float kTrajectoryMissing = -99.0f;

// Ties one bit of the summary mask to the text used in the column name and to the type of the
// variable.
struct SummaryKind {
  int bit;
  const char* label;
  VariableInfo::EVariableType type;
};

// AddSummary walks this table for the values and again for the descriptors, so its order is the
// column order. A mask of 20 (4 + 16) gives AVG and then SD. Each bit also needs its case in
// SummaryStatistic, and CountSummaryTypes has to agree on the number of selected kinds.
constexpr SummaryKind kSummaryKinds[] = {
    {1, "MIN", VariableInfo::PhaseMinimum},       {2, "MAX", VariableInfo::PhaseMaximum},
    {4, "AVG", VariableInfo::PhaseAverage},       {8, "MEDIAN", VariableInfo::PhaseMedian},
    {16, "SD", VariableInfo::PhaseStdDev},        {32, "RSD", VariableInfo::PhaseRelativeStdDev},
    {64, "IQR", VariableInfo::PhasePercentileSpread}, {128, "SLOPE", VariableInfo::PhaseSlope}};

// Raw-value and summary columns exist for plain quantitative variables only.
bool QualifyingTerm(const ColumnTerm& term) {
  return !term.HasLags() && !term.HasQualitative() && term.GetTermOrder() == 1;
}

// The predictions of a prediction set, for the accessors, with one use of
// their own; null for a model.
const NCPredictions* PredictionsWithUse(const ModelPredictionBase* prediction) {
  // A model is not an NCPredictions and a null pointer stays null in the cast, so in both cases
  // the accessor is given null and no use is taken.
  const auto* predictions = dynamic_cast<const NCPredictions*>(prediction);
  if (predictions != nullptr) predictions->IncrementUseCount();
  return predictions;
}

bool IsPLSPredictions(const ModelPredictionBase* prediction) {
  return dynamic_cast<const NCPLSPredictions*>(prediction) != nullptr;
}

// Turns a calculated double into a cell value. The size is tested before the cast because
// converting a double beyond the range of float is undefined; such values, infinities and NaN
// become missing.
float PresentOrMissing(double value) {
  if (!std::isfinite(value) || value == -99.0) return kTrajectoryMissing;
  if (std::fabs(value) > static_cast<double>(FLT_MAX)) return kTrajectoryMissing;
  return static_cast<float>(value);
}

// The first row (the average trajectory) of an average table; empty when
// the accessor gave none.
NCDataVector<float> FirstRow(const GetProjectData::Table& table) {
  // Rows count from 1, so index 1 is the first. Callers limit their loops by the size of the
  // result, and an empty one therefore leaves their cells as they are.
  if (!table || table->SizeRows() < 1) return NCDataVector<float>();
  return table->GetMatrix()[1];
}

// Building a std::string from a null pointer is undefined, so a term without a name at this level
// gives an empty text.
std::string TermName(const ColumnTerm& term, const NCVariables* variables, int level) {
  const char* name = term.GetName(variables, level);
  return name != nullptr ? name : "";
}

}  // namespace

// Calculates the statistic of a single mask bit; an unknown bit or no present value gives missing.
// Spread and slope need at least two present values: for 5 and -99 the count is 1, so SD and SLOPE
// are missing while the mean is still calculated.
float CreateBatchLevel::SummaryStatistic(const NCDataVector<float>& values, int bit) {
  int present = 0;
  for (float value : values)
    if (value != kTrajectoryMissing) ++present;
  if (present == 0) return kTrajectoryMissing;
  switch (bit) {
    case 1:
    case 2: {
      float low = 0.0f, high = 0.0f;
      values.GetMinMax(low, high);
      return PresentOrMissing(bit == 1 ? low : high);
    }
    case 4:
      return PresentOrMissing(values.GetMean());
    case 8:
      return PresentOrMissing(values.GetMedian());
    case 16:
      return present < 2 ? kTrajectoryMissing : PresentOrMissing(values.GetStdDev());
    case 32:
      return present < 2 ? kTrajectoryMissing : PresentOrMissing(values.GetRobustStdDev());
    case 64:
      return present < 2 ? kTrajectoryMissing : PresentOrMissing(values.GetInterquartileRange());
    case 128: {
      if (present < 2) return kTrajectoryMissing;
      double intercept = 0.0, slope = 0.0;
      // A line that cannot be fitted gives a missing value rather than the initial slope of 0,
      // which would look like a flat course.
      if (!values.LeastSquare(nullptr, intercept, slope)) return kTrajectoryMissing;
      return PresentOrMissing(slope);
    }
    default:
      return kTrajectoryMissing;
  }
}

// Adds one column per component and maturity point, all points of the first component before those
// of the second. `component` is a single component or -1 for all. Rows with no batch of the model
// behind them receive the average trajectory.
void CreateBatchLevel::AddScores(Matrix& matrix, Descriptors& descriptors, const ModelPredictionBase* prediction,
                                 int component) {
  GetProjectData accessor(obsProject, PredictionsWithUse(prediction));
  // Predictions may have their own number of components; without a prediction the model's number
  // counts. A single component beyond that number adds no columns at all.
  const int count = prediction != nullptr ? prediction->GetComponents() : modelInfo->SizeComponents();
  if (component > count) return;
  const int first = component == -1 ? 1 : component;
  const int last = component == -1 ? count : component;
  const int n = CurrentModelNumber();
  const bool plsPredictions = IsPLSPredictions(prediction);
  int firstColumn = 0, points = 0;
  for (int c = first; c <= last; ++c) {
    const GetProjectData::Table table =
        plsPredictions ? accessor.GetAlignedTPS(n, c, nullptr) : accessor.GetAlignedT(n, c, nullptr);
    // The first table fixes the number of points for all components, and the columns are appended
    // in one go. With 3 components and 10 points that makes 30 columns. If the first table is
    // missing or empty, neither columns nor descriptors are added.
    if (c == first) {
      points = table ? table->SizeColumns() : 0;
      if (points == 0) return;
      firstColumn = AppendMissingColumns(matrix, points * (last - first + 1));
    }
    // With 10 points, component 2 starts 10 columns after the first one. Later tables are limited
    // to `points`, so they cannot run into the next component's columns.
    const int base = firstColumn + (c - first) * points;
    // When the values are not to be filled, the appended columns keep their missing values. The
    // descriptors below are added all the same, because matrix and descriptors must have the same
    // number of columns.
    if (Fills(&CreateBatchLevelCallback::FillScores)) {
      // Row j of the table is the model's batch j, which may stand in another row of the new
      // dataset; 0 means that it has none there and is skipped.
      for (int j = 1; table && j <= modelBatches.Size() && j <= table->SizeRows(); ++j)
        if (const int row = RowOfModelBatch(j))
          for (int k = 1; k <= points && k <= table->SizeColumns(); ++k) matrix(row, base + k - 1, table->GetData(j, k));
      const NCDataVector<float> average = FirstRow(accessor.GetAlignedTStdDevAndAverage(n, c, true, false));
      for (int row : uncoveredRows)
        for (int k = 1; k <= points && k <= average.Size(); ++k) matrix(row, base + k - 1, average[k]);
    }
    for (int k = 1; k <= points; ++k) {
      // The maturity is read from the table's column identifiers. If a table gives none, the
      // column's name takes the place of the maturity text, so that the column names can still be
      // told apart.
      const float maturity = table && k <= table->SizeColumns() ? table->GetColumnIDs().GetFloatValue(k, 1)
                                                                : kTrajectoryMissing;
      const CString text = maturity != kTrajectoryMissing || !table ? MaturityText(maturity)
                                                                    : table->GetColumnIDs().GetName(k, 1);
      CString name, source;
      name.Format("t[%d]_%s_%s", c, phaseName.GetString(), text.GetString());
      source.Format("$t[%d]", c);
      descriptors.push_back(new QuantitativeVariableInfo(NewColumnIDs(name, phaseName, text, source),
                                                         VariableInfo::BatchEvolutionScore, CString(), 0, c,
                                                         maturity));
    }
  }
}

// Adds the aligned course of the model's X terms, one column per maturity point and qualifying
// term. `term` counts within the X terms, or is -1 for all of them.
void CreateBatchLevel::AddVariables(Matrix& matrix, Descriptors& descriptors, const ModelPredictionBase* prediction,
                                    int term, const NCBatchModel& model) {
  const ColumnTerms* terms = prediction != nullptr ? prediction->GetXTerms() : model.GetXTerms();
  if (terms == nullptr) return;
  // A term beyond the end gives an empty range: term 7 of 5 yields first 7 and last 5, nothing
  // qualifies, and no columns are added.
  const int first = term == -1 ? 1 : term;
  const int last = term == -1 ? terms->Size() : std::min(term, terms->Size());
  int qualifying = 0;
  for (int i = std::max(first, 1); i <= last; ++i) qualifying += QualifyingTerm((*terms)[i]) ? 1 : 0;
  if (qualifying == 0) return;
  // Here the number of points comes from the model's maturity grid, not from a table as in
  // AddScores, so it is known even without a prediction.
  const int points = maturityGrid != nullptr ? maturityGrid->Size() : 0;
  if (points < 1) return;

  GetProjectData accessor(obsProject, PredictionsWithUse(prediction));
  const GetProjectDataMatrix aligner(obsProject, nullptr, false);
  const NCVariables* variables = obsProject->GetVariables();
  const int n = CurrentModelNumber();
  // The columns for all qualifying terms are reserved together. The loop has to apply the same
  // test as the count above, otherwise values would land in the columns of another term.
  int column = AppendMissingColumns(matrix, points * qualifying);
  for (int i = std::max(first, 1); i <= last; ++i) {
    const ColumnTerm& x = (*terms)[i];
    if (!QualifyingTerm(x)) continue;
    if (Fills(&CreateBatchLevelCallback::FillVariables)) {
      // Index i addresses both the term and its column in modelData, so skipped terms still count.
      // Without a prediction the matrix stays empty and the batch rows remain missing.
      Matrix aligned;
      if (prediction != nullptr && i <= modelData.SizeColumns())
        aligned = aligner.GetAlignMatrix(prediction, modelData.GetColumn(i), nullptr, nullptr, nullptr);
      for (int k = 1; k <= modelBatches.Size() && k <= aligned.SizeRows(); ++k)
        if (const int row = RowOfModelBatch(k))
          for (int j = 1; j <= points && j <= aligned.SizeColumns(); ++j) matrix(row, column + j - 1, aligned[k][j]);
      // The average is requested only when some row needs it.
      if (uncoveredRows.Size() > 0) {
        const NCDataVector<float> average = FirstRow(accessor.GetAlignedXVarStdDevAndAverage(n, true, true, x, true, false));
        for (int row : uncoveredRows)
          for (int j = 1; j <= points && j <= average.Size(); ++j) matrix(row, column + j - 1, average[j]);
      }
    }
    const std::string name = TermName(x, variables, 1);
    for (int j = 1; j <= points; ++j) {
      const float maturity = (*maturityGrid)[j];
      const CString text = MaturityText(maturity);
      const CString columnName((name + "_" + phaseName.GetString() + "_" + text.GetString()).c_str());
      std::vector<CString> ids = NewColumnIDs(columnName, phaseName, text, CString(name.c_str()));
      // The secondary identifiers follow the first four entries: level 2 goes to index 4, level 3
      // to index 5. NewColumnIDs must therefore return at least secondaryIDCount + 4 entries.
      for (int level = 2; level <= secondaryIDCount + 1; ++level)
        ids[static_cast<std::size_t>(level + 2)] = CString(TermName(x, variables, level).c_str());
      descriptors.push_back(
          new QuantitativeVariableInfo(ids, VariableInfo::ValueAtMaturity, CString(), -1, -1, maturity));
    }
    // Advances only after a qualifying term; skipped terms have no columns reserved.
    column += points;
  }
}

// Resolves which excluded variables are meant and leaves the columns to AddExclVariable. Positions
// refer to dataset 1's variable list and are translated to the container first; a variable that
// the container lacks adds no columns.
void CreateBatchLevel::AddExclVariables(Matrix& matrix, Descriptors& descriptors,
                                        const ModelPredictionBase* prediction, int position,
                                        const NCDataContainerBase& container, const NCBatchModel& model) {
  if (position != -1) {
    const int translated = TranslateVarIndex(position, container);
    if (translated >= 1) AddExclVariable(matrix, descriptors, prediction, translated, container, model);
    return;
  }
  // With -1 the whole list of the current model is used. The lists run parallel to the record's
  // models, so the model is found by its number and its position selects the list; a missing list
  // adds nothing.
  for (std::size_t m = 0; m < components->models.size(); ++m) {
    if (components->models[m] == nullptr || components->models[m]->GetModelNumber() != CurrentModelNumber())
      continue;
    if (m >= components->availableExcludedVariables.size() || components->availableExcludedVariables[m] == nullptr)
      return;
    const NCIntegralVector<int, -99> list = *components->availableExcludedVariables[m];
    for (int listed : list) {
      const int translated = TranslateVarIndex(listed, container);
      if (translated >= 1) AddExclVariable(matrix, descriptors, prediction, translated, container, model);
    }
    return;
  }
}

namespace {

// The container's values of column position for the observations, matched
// by identifier while moving forward through the container's rows.
NCDataVector<float> ContainerValuesFor(const NCDataContainerBase& container, int position,
                                       const NCIntegralVector<unsigned long, 0>& observations) {
  // Every observation starts as missing, and stays so if it is not found or if the column does not
  // exist.
  NCDataVector<float> values(observations.Size(), kTrajectoryMissing);
  const NCIntegralVector<unsigned long, 0>* rows = container.GetObsIDs();
  const NCDataMatrix<float>* data = container.GetData();
  if (rows == nullptr || data == nullptr || position < 1 || position > data->SizeColumns()) return values;
  // With container rows 10, 20, 30, 40 and observations 20, 99, 40, the first is found at row 2,
  // 99 is not found and leaves the start at row 3, and 40 is found at row 4. Observations must
  // follow the container's order: 30 before 20 would leave 20 missing. Repeated identifiers match
  // successive rows.
  int at = 1;
  for (int k = 1; k <= observations.Size(); ++k) {
    int found = at;
    while (found <= rows->Size() && (*rows)[found] != observations[k]) ++found;
    if (found > rows->Size() || found > data->SizeRows()) continue;
    values(k, (*data)[found][position]);
    at = found + 1;
  }
  return values;
}

}  // namespace

// Adds one column per maturity point for a variable that is in no model. `position` counts in the
// container's variable list and must be at least 1. As the model has no data for it, the values
// are taken from the container and aligned along the prediction's observations.
void CreateBatchLevel::AddExclVariable(Matrix& matrix, Descriptors& descriptors,
                                       const ModelPredictionBase* prediction, int position,
                                       const NCDataContainerBase& container, const NCBatchModel& model) {
  const int points = maturityGrid != nullptr ? maturityGrid->Size() : 0;
  if (points < 1) return;
  const GetProjectDataMatrix aligner(obsProject, nullptr, false);
  Matrix aligned;
  if (prediction != nullptr && prediction->GetObsIDs() != nullptr)
    aligned = aligner.GetAlignMatrix(prediction, ContainerValuesFor(container, position, *prediction->GetObsIDs()),
                                     nullptr, nullptr, nullptr);
  const int column = AppendMissingColumns(matrix, points);
  if (Fills(&CreateBatchLevelCallback::FillExcludedVariable)) {
    for (int k = 1; k <= modelBatches.Size() && k <= aligned.SizeRows(); ++k)
      if (const int row = RowOfModelBatch(k))
        for (int j = 1; j <= points && j <= aligned.SizeColumns(); ++j) matrix(row, column + j - 1, aligned[k][j]);
    if (uncoveredRows.Size() > 0) {
      // Uncovered rows get the average over the model's own batches.
      Matrix own = aligned;
      // If the prediction is the model itself, the aligned values already belong to its own
      // batches. Otherwise the average has to be calculated from dataset 1, with the model's
      // observations.
      if (prediction != static_cast<const ModelPredictionBase*>(&model) && dataset.Get() != nullptr &&
          model.GetObsIDs() != nullptr) {
        const int primaryPosition = container.GetNumber() == 1 ? position : 0;
        int translated = primaryPosition;
        // The same variable can have different positions in the two datasets, so it is matched by
        // identifier: fourth in the container may be ninth in dataset 1. If it is not there, the
        // matrix is empty and the uncovered rows stay missing.
        if (translated == 0 && container.GetVarIDs() != nullptr && dataset->GetVarIDs() != nullptr) {
          const unsigned long id = (*container.GetVarIDs())[position];
          for (int i = 1; i <= dataset->GetVarIDs()->Size() && translated == 0; ++i)
            if ((*dataset->GetVarIDs())[i] == id) translated = i;
        }
        own = translated >= 1 ? aligner.GetAlignMatrix(&model, ContainerValuesFor(*dataset.Get(), translated,
                                                                                   *model.GetObsIDs()),
                                                       nullptr, nullptr, nullptr)
                              : Matrix();
      }
      for (int j = 1; j <= points && j <= own.SizeColumns(); ++j) {
        // One mean per maturity point, taken over the batches and written to every uncovered row.
        const float mean = PresentOrMissing(own.GetColumnMean(j));
        for (int row : uncoveredRows) matrix(row, column + j - 1, mean);
      }
    }
  }
  const NCVariables* variables = obsProject->GetVariables();
  const NCIntegralVector<unsigned long, 0>* ids = container.GetVarIDs();
  // The variable is looked up by its identifier, not its position. If it is unknown, the columns
  // are still described, with an empty name, to keep descriptors and matrix in step.
  const VariableInfo* variable = ids != nullptr && position <= ids->Size() && variables != nullptr
                                     ? (*variables)[(*ids)[position]]
                                     : nullptr;
  const std::string name = variable != nullptr && variable->GetUserID(1) != nullptr ? variable->GetUserID(1) : "";
  for (int j = 1; j <= points; ++j) {
    const float maturity = (*maturityGrid)[j];
    const CString text = MaturityText(maturity);
    const CString columnName((name + "_" + phaseName.GetString() + "_" + text.GetString()).c_str());
    std::vector<CString> columnIDs = NewColumnIDs(columnName, phaseName, text, CString(name.c_str()));
    for (int level = 2; level <= secondaryIDCount + 1 && variable != nullptr; ++level) {
      const char* carried = variable->GetUserID(level);
      columnIDs[static_cast<std::size_t>(level + 2)] = CString(carried != nullptr ? carried : "");
    }
    descriptors.push_back(
        new QuantitativeVariableInfo(columnIDs, VariableInfo::ValueAtMaturity, CString(), -1, -1, maturity));
  }
}

// Adds one column per qualifying term and selected statistic, grouped by term. Unlike the other
// builders it uses the raw observations of each batch and not the aligned course, so no maturity
// grid is needed.
void CreateBatchLevel::AddSummary(Matrix& matrix, Descriptors& descriptors, const ModelPredictionBase* prediction,
                                  int summaryMask, int term, const NCBatchModel& model) {
  const ColumnTerms* terms = prediction != nullptr ? prediction->GetXTerms() : model.GetXTerms();
  if (terms == nullptr) return;
  const int first = term == -1 ? 1 : term;
  const int last = term == -1 ? terms->Size() : std::min(term, terms->Size());
  int qualifying = 0;
  for (int i = std::max(first, 1); i <= last; ++i) qualifying += QualifyingTerm((*terms)[i]) ? 1 : 0;
  // Three qualifying terms with a mask of 20 select two statistics and give six columns. If either
  // number is 0, nothing is added.
  const int statistics = CreateBatchLevelUtilities::CountSummaryTypes(summaryMask);
  if (qualifying == 0 || statistics == 0) return;
  int column = AppendMissingColumns(matrix, qualifying * statistics);

  GetProjectData accessor(obsProject, PredictionsWithUse(prediction));
  const int n = CurrentModelNumber();
  // In this table the terms are rows and the observations are columns. Without a prediction it
  // stays empty and the batch rows remain missing.
  GetProjectData::Table raw;
  if (prediction != nullptr)
    raw = IsPLSPredictions(prediction) ? accessor.GetXVarPS(n, true, true, nullptr, -1)
                                       : accessor.GetXVar(n, true, true, nullptr, -1);
  const NCVariables* variables = obsProject->GetVariables();
  for (int i = std::max(first, 1); i <= last; ++i) {
    const ColumnTerm& x = (*terms)[i];
    if (!QualifyingTerm(x)) continue;
    if (Fills(&CreateBatchLevelCallback::FillSummary)) {
      const int columns = raw ? raw->SizeColumns() : 0;
      // A batch reaches from its own start to just before the next one, and the last batch to the
      // end of the table. Starts 1 and 41 with 90 observations give 1 to 40 and 41 to 90.
      for (int u = 1; raw && i <= raw->SizeRows() && u <= modelBatches.Size() && u <= batchStarts->Size(); ++u) {
        const int row = RowOfModelBatch(u);
        const int from = (*batchStarts)[u];
        const int to = u < batchStarts->Size() ? (*batchStarts)[u + 1] - 1 : columns;
        // Skips a batch that has no row in the new dataset or whose range is empty or lies outside
        // the table; its cells stay missing.
        if (row == 0 || from < 1 || to > columns || to < from) continue;
        NCDataVector<float> values(to - from + 1, kTrajectoryMissing);
        for (int k = from; k <= to; ++k) values(k - from + 1, raw->GetData(i, k));
        // Moves on only for selected statistics, so the values are packed without gaps in the
        // order of kSummaryKinds.
        int at = column;
        for (const SummaryKind& kind : kSummaryKinds)
          if ((summaryMask & kind.bit) != 0) matrix(row, at++, SummaryStatistic(values, kind.bit));
      }
      if (uncoveredRows.Size() > 0) {
        // Uncovered rows get the statistics of the average trajectory, which is not the same as
        // the average of the batches' statistics.
        const NCDataVector<float> average = FirstRow(accessor.GetAlignedXVarStdDevAndAverage(n, true, true, x, true, false));
        int at = column;
        for (const SummaryKind& kind : kSummaryKinds) {
          if ((summaryMask & kind.bit) == 0) continue;
          const float value = average.Size() > 0 ? SummaryStatistic(average, kind.bit) : kTrajectoryMissing;
          for (int row : uncoveredRows) matrix(row, at, value);
          ++at;
        }
      }
    }
    const std::string name = TermName(x, variables, 1);
    // Must select and order the statistics exactly as the filling above does, since a descriptor
    // belongs to its column by position alone.
    for (const SummaryKind& kind : kSummaryKinds) {
      if ((summaryMask & kind.bit) == 0) continue;
      const CString columnName((name + "_" + phaseName.GetString() + "_" + kind.label).c_str());
      std::vector<CString> ids = NewColumnIDs(columnName, phaseName, CString(kind.label), CString(name.c_str()));
      for (int level = 2; level <= secondaryIDCount + 1; ++level)
        ids[static_cast<std::size_t>(level + 2)] = CString(TermName(x, variables, level).c_str());
      // A summary covers the whole phase, so its column carries the missing mark instead of a
      // maturity.
      descriptors.push_back(new QuantitativeVariableInfo(ids, kind.type, CString(), -1, -1, kTrajectoryMissing));
    }
    column += statistics;
  }
}
