// Batch series: one column per batch for the out-of-control sums of
// aligned trajectories, the batch-condition variables over observations,
// and the variables behind a batch-level project's phases.
#include <algorithm>
#include <memory>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "model/info/ModelInfo.h"
#include "model/pls/NCPLSPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "model/utilities/ModelUtilities.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"
#include "project/predset/PredSetManipulator.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/seriestables/SeriesText.h"

namespace {

using BatchSeriesObservationNumbers = NCIntegralVector<unsigned long, 0>;

// The batches among observations, in their order, each named by the batch
// identifier of its first observation.
ColumnIDs BatchSeriesColumns(const NCProject* project, const BatchSeriesObservationNumbers& observations, int n) {
  // Works on positions within the given observations rather than on the whole project, so the same
  // code serves a model's observations and a prediction's. It throws when no batch division can be
  // made, which means callers that ask for columns first stop before they request values.
  const BatchImportSettings* settings = project->GetBatchImportSettings();
  const NCObservations* records = project->GetObservations();
  std::unique_ptr<NCIntegralVector<int, -99>> beginnings;
  // A missing settings object, a batch identifier column below 1, missing observation records and
  // a null result from GetBatchBeginnings all leave the pointer empty, so they end in the same
  // error below.
  if (settings != nullptr && settings->GetBatchID() >= 1 && records != nullptr)
    beginnings.reset(settings->GetBatchBeginnings(records, &observations));
  if (!beginnings) throw NCError(CString("Not a batch model"));
  std::vector<CString> names;
  names.reserve(static_cast<std::size_t>(beginnings->Size()));
  for (int b = 1; b <= beginnings->Size(); ++b) {
    // A beginning is a position in observations, counted from 1, and must be translated before the
    // records are read. With observations 11, 12, 13, 21, 22 and beginnings 1 and 4, the names
    // come from records 11 and 21.
    const int first = (*beginnings)[b];
    const ObservationInfo* info =
        first >= 1 && first <= observations.Size() ? (*records)[observations[first]] : nullptr;
    const char* name = info != nullptr ? info->GetUserID(records->GetBatchID()) : nullptr;
    // A batch whose identifier cannot be read still gets an entry, with an empty name. Skipping it
    // would shift the later names one column to the left of their values.
    names.emplace_back(name != nullptr ? name : "");
  }
  return ColumnIDs(NCStringVector(names), "Batches", project, ColumnIDs::BatchStrSource, n);
}

// "<s1>[, <s2>] sigma": the limit multiples as the row labels show them,
// with "." as decimal point whatever the locale.
CString BatchSeriesSigmaText(double s1, double s2) {
  // The value -99 in s2 means that there is no second limit. Limits 2 and 3 give "2, 3 sigma",
  // while 3 and -99 give "3 sigma".
  CString text = SeriesText::FormatFloat("%g", s1);
  if (s2 != -99) text += SeriesText::FormatFloat(", %g", s2);
  text += " sigma";
  return text;
}

// The positions (from 1) of the batch-condition variables to show, checked
// against the list before any value is read, as variable numbers.
NCIntegralVector<unsigned long, 0> BatchConditionVariableNumbers(const BatchInfoVector* batches,
                                                                 const GetProjectData::List* positions) {
  // Without batch information the list stays empty: a null positions argument then yields no
  // variables, and a listed position is rejected with a count of 0.
  NCIntegralVector<unsigned long, 0> all;
  if (batches != nullptr) all = batches->GetBCVariableIDs();
  if (positions == nullptr) return all;
  NCIntegralVector<unsigned long, 0> listed;
  for (int position : *positions) {
    // The first position outside 1 to the list's size ends the call, so no partial selection is
    // returned.
    if (position < 1 || position > all.Size()) {
      CString text;
      text.Format("Batch-condition variable %d does not exist: there are %d batch-condition variables.", position,
                  all.Size());
      throw NCError(text);
    }
    // Order and repeats of the request are kept: positions 3, 1, 3 give three entries, the first
    // and last being the same variable number.
    listed.push_back(all[position]);
  }
  return listed;
}

// A loaded dataset whose use count ends with the holder.
struct BatchSeriesDataSetRelease {
  // The holder gives back one use instead of deleting the dataset. unique_ptr does not call its
  // deleter on a null pointer, so a failed load reaches the check in LoadBatchSeriesDataSet
  // without a count being touched.
  void operator()(const NCDataSet* dataSet) const { dataSet->DecrementUseCount(); }
};
using BatchSeriesDataSet = std::unique_ptr<const NCDataSet, BatchSeriesDataSetRelease>;

// Returns a holder that is never null. The caller must keep it for as long as it reads pointers
// obtained from the dataset, such as its batch information or observation numbers.
BatchSeriesDataSet LoadBatchSeriesDataSet(const NCProject* project, int d) {
  BatchSeriesDataSet dataSet(project->GetDataSet(d));
  if (!dataSet) {
    CString text;
    text.Format("Dataset %d could not be loaded.", d);
    throw NCError(text);
  }
  return dataSet;
}

// Does for an opened project what the dataset holder does for a dataset: the use count drops by
// one when the holder goes out of scope, also when an exception leaves the function.
struct BatchSeriesProjectRelease {
  void operator()(const NCProject* project) const { project->DecrementUseCount(); }
};

}  // namespace

// ------------------------------------------------------------------ columns

ColumnIDs GetProjectData::GetOOCBatchSumsColumnIDs(int n) {
  // Columns follow the observations the model was fitted on; a model without batches fails here
  // with the error from BatchSeriesColumns.
  const auto model = matrices->GetProjectionModel(n);
  return BatchSeriesColumns(project, *model->GetObsIDs(), n);
}

// Takes the batches from the predicted observations instead of the model's, so the PS tables can
// have other columns, and another number of them, than the corresponding model tables.
ColumnIDs GetProjectData::GetPSOOCBatchSumsColumnIDs(int n) {
  const auto predictions = matrices->GetPLSPredictions(n);
  return BatchSeriesColumns(project, *predictions->GetObsIDs(), n);
}

// The columns belong to a model in another project: the phase number is turned into a name here,
// and the observation-level project is searched for the source model with that phase name.
ColumnIDs GetProjectData::GetBatchVariableImportanceColumnIDs(int phase) {
  const NCStringVector* phases = project->GetBatchImportSettings()->GetBLPhaseNames();
  if (phases == nullptr || phase < 1 || phase > phases->Size())
    throw NCError(CString("Unable to find the requested phase"));
  const CString wanted = (*phases)[phase];
  // Declared before the accessor and the model infos that use the raw pointer, so it is destroyed
  // after them and the project stays in use throughout the search.
  const std::unique_ptr<const NCProject, BatchSeriesProjectRelease> lower(project->GetProject(
      project->GetObservationLevelProjectPath(), project->GetObservationLevelProjectID(), true, false));
  if (!lower) throw NCError(CString("Could not open lower level project."));
  const ModelUtilities::ModelList sources = ModelUtilities::GetBatchLevelSourceModels(
      lower.get(), project->GetProjectID(), project->GetNumObservationLevelModels());
  GetProjectData lowerAccessor(lower.get(), nullptr);
  // The first source model whose phase name matches decides the columns. Models without info are
  // passed over, and running out of models gives the same message as a phase number out of range.
  for (int model : sources) {
    const std::unique_ptr<ModelInfo> info(lower->GetModelInfo(model));
    if (info && ModelUtilities::GetPhaseName(lower.get(), info.get()) == wanted)
      return lowerAccessor.GetPColumnIDs(model, TriState::No);
  }
  throw NCError(CString("Unable to find the requested phase"));
}

// ------------------------------------------------------- out-of-control sums

GetProjectData::Table GetProjectData::GetDModXAlignedOOCBatchSums(int n, int a, double s) {
  // The sigma text is appended after formatting, with -99 for the absent second limit. For model
  // 1, component 2 and a limit of 3 the row reads "M1.DModX[2] Aligned percent of area outside 3
  // sigma".
  const CString label =
      FormatLabel("M%i.DModX[%i] Aligned percent of area outside ", {n, a}) + BatchSeriesSigmaText(s, -99);
  // Fetched in its own statement so that the batch check runs before the matrix is computed; as
  // arguments of one call the two would have no fixed order.
  const ColumnIDs columns = GetOOCBatchSumsColumnIDs(n);
  return SingleRowTable(label, columns, *matrices->GetDModXAlignedOOCBatchSumsMatrix(n, a, s));
}

GetProjectData::Table GetProjectData::GetDModXPSAlignedOOCBatchSums(int n, int a, double s) {
  const CString label =
      FormatLabel("M%i.DModXPS[%i] Aligned percent of area outside ", {n, a}) + BatchSeriesSigmaText(s, -99);
  // The columns must come from the prediction's observations, since the matrix below holds the
  // sums of predicted batches.
  const ColumnIDs columns = GetPSOOCBatchSumsColumnIDs(n);
  return SingleRowTable(label, columns, *matrices->GetDModXPSAlignedOOCBatchSumsMatrix(n, a, s));
}

GetProjectData::Table GetProjectData::GetTAlignedOOCBatchSums(int n, int a, double s1, double s2) {
  // Both limits go into the label and into the matrix call, so the row name states the limits its
  // values were computed with.
  const CString label =
      FormatLabel("M%i.T[%i] Aligned percent of area outside ", {n, a}) + BatchSeriesSigmaText(s1, s2);
  const ColumnIDs columns = GetOOCBatchSumsColumnIDs(n);
  return SingleRowTable(label, columns, *matrices->GetTAlignedOOCBatchSumsMatrix(n, a, s1, s2));
}

GetProjectData::Table GetProjectData::GetTPSAlignedOOCBatchSums(int n, int a, double s1, double s2) {
  const CString label =
      FormatLabel("M%i.TPS[%i] Aligned percent of area outside ", {n, a}) + BatchSeriesSigmaText(s1, s2);
  const ColumnIDs columns = GetPSOOCBatchSumsColumnIDs(n);
  return SingleRowTable(label, columns, *matrices->GetTPSAlignedOOCBatchSumsMatrix(n, a, s1, s2));
}

// The term's rows: "%s" of the label takes the term's current name; both
// flags ask for values in the dataset's units, which may be dates.
GetProjectData::Table GetProjectData::GetXVarAlignedOOCBatchSums(int n, bool unscale, bool untransform,
                                                                 const ColumnTerm& x, double s1, double s2) {
  // The doubled percent sign comes out of FormatLabel as a single "%s", which the row later
  // replaces with the name of x. The appended sigma text holds only numbers and fixed words, so it
  // adds no further placeholder.
  const CString label =
      FormatLabel("M%i.XVar(%%s) Aligned percent of area outside ", {n}) + BatchSeriesSigmaText(s1, s2);
  const ColumnIDs columns = GetOOCBatchSumsColumnIDs(n);
  const auto values = matrices->GetXVarAlignedOOCBatchSumsMatrix(n, unscale, untransform, x, s1, s2);
  const RowIDs rows(x, NCStringVector(std::vector<CString>{label}), project, unscale && untransform);
  return std::make_unique<ProjectData>(rows, columns, *values);
}

GetProjectData::Table GetProjectData::GetXVarPSAlignedOOCBatchSums(int n, bool unscale, bool untransform,
                                                                   const ColumnTerm& x, double s1, double s2) {
  const CString label =
      FormatLabel("M%i.XVarPS(%%s) Aligned percent of area outside ", {n}) + BatchSeriesSigmaText(s1, s2);
  const ColumnIDs columns = GetPSOOCBatchSumsColumnIDs(n);
  const auto values = matrices->GetXVarPSAlignedOOCBatchSumsMatrix(n, unscale, untransform, x, s1, s2);
  const RowIDs rows(x, NCStringVector(std::vector<CString>{label}), project, unscale && untransform);
  return std::make_unique<ProjectData>(rows, columns, *values);
}

GetProjectData::Table GetProjectData::GetYPredAlignedOOCBatchSums(int n, int a, bool unscale, bool untransform,
                                                                  const ColumnTerm& y, double s1, double s2) {
  const CString label =
      FormatLabel("M%i.YPred[%i](%%s) Aligned percent of area outside ", {n, a}) + BatchSeriesSigmaText(s1, s2);
  const ColumnIDs columns = GetOOCBatchSumsColumnIDs(n);
  const auto values = matrices->GetYPredAlignedOOCBatchSumsMatrix(n, a, unscale, untransform, s1, s2);
  // The last argument is a constant false here, unlike in the XVar tables, so unscale and
  // untransform affect the values but not the row.
  const RowIDs rows(y, label, project, false);
  return std::make_unique<ProjectData>(rows, columns, *values);
}

GetProjectData::Table GetProjectData::GetYPredPSAlignedOOCBatchSums(int n, int a, bool unscale, bool untransform,
                                                                    const ColumnTerm& y, double s1, double s2) {
  const CString label =
      FormatLabel("M%i.YPredPS[%i](%%s) Aligned percent of area outside ", {n, a}) + BatchSeriesSigmaText(s1, s2);
  const ColumnIDs columns = GetPSOOCBatchSumsColumnIDs(n);
  const auto values = matrices->GetYPredPSAlignedOOCBatchSumsMatrix(n, a, unscale, untransform, s1, s2);
  const RowIDs rows(y, label, project, false);
  return std::make_unique<ProjectData>(rows, columns, *values);
}

GetProjectData::Table GetProjectData::GetT2RangeAlignedOOCBatchSums(int n, int c1, int c2) {
  // The range may be given in either order: 5 and 2 become 2 and 5, for the label as well as for
  // the matrix, so both calls give the same table.
  const int lower = std::min(c1, c2), upper = std::max(c1, c2);
  // The limit is fixed text here, because this series takes no sigma multiples from the caller.
  const CString label =
      FormatLabel("M%i.T2Range[%i-%i] Aligned percent of area outside T2Crit 0.99", {n, lower, upper});
  const ColumnIDs columns = GetOOCBatchSumsColumnIDs(n);
  return SingleRowTable(label, columns, *matrices->GetT2RangeAlignedOOCBatchSumsMatrix(n, lower, upper));
}

GetProjectData::Table GetProjectData::GetT2RangePSAlignedOOCBatchSums(int n, int c1, int c2) {
  const int lower = std::min(c1, c2), upper = std::max(c1, c2);
  const CString label =
      FormatLabel("M%i.T2RangePS[%i-%i] Aligned percent of area outside T2Crit 0.99", {n, lower, upper});
  const ColumnIDs columns = GetPSOOCBatchSumsColumnIDs(n);
  return SingleRowTable(label, columns, *matrices->GetT2RangePSAlignedOOCBatchSumsMatrix(n, lower, upper));
}

// ------------------------------------------------- batch-condition variables

GetProjectData::Table GetProjectData::GetDatasetBatchConditionVar(int d, const List* positions) {
  // Held to the end of the function, since both the variable numbers and the column observations
  // are read from this dataset.
  const BatchSeriesDataSet dataSet = LoadBatchSeriesDataSet(project, d);
  const NCIntegralVector<unsigned long, 0> variables =
      BatchConditionVariableNumbers(dataSet->GetBatchInfoVector(), positions);
  // The matrix takes the positions, while the row labels take the variable numbers found at those
  // positions. Passing the numbers here would select other variables.
  const NCDataMatrix<float> values = matrices->GetDatasetBatchConditionMatrix(d, positions);
  const ColumnIDs columns(ColumnIDs::ObsDSSource, *dataSet->GetObsIDs(), project, 0);
  const RowIDs rows(variables, RowIDs::VariableRows, project, FormatLabel("DS%i.BatchCondVar(%%s)", {d}), nullptr);
  return std::make_unique<ProjectData>(rows, columns, values);
}

GetProjectData::Table GetProjectData::GetModelBatchConditionVar(int n, const List* positions) {
  // The variable list comes from dataset 1 whichever model is asked for; only the values and the
  // observation columns depend on n.
  const BatchSeriesDataSet primary = LoadBatchSeriesDataSet(project, 1);
  const NCIntegralVector<unsigned long, 0> variables =
      BatchConditionVariableNumbers(primary->GetBatchInfoVector(), positions);
  const NCDataMatrix<float> values = matrices->GetModelBatchConditionMatrix(n, positions);
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns(ColumnIDs::ObsDSSource, *model->GetObsIDs(), project, n);
  const RowIDs rows(variables, RowIDs::VariableRows, project, FormatLabel("M%i.BatchCondVar(%%s)", {n}), nullptr);
  return std::make_unique<ProjectData>(rows, columns, values);
}

GetProjectData::Table GetProjectData::GetPredSetBatchConditionVar(const List* positions) {
  // GetPredSetManipulator needs a non-const project, hence the cast. The manipulator is owned here
  // and outlives the last use of the prediction set obtained from it.
  const std::unique_ptr<PredSetManipulator> editor(const_cast<NCProject*>(project)->GetPredSetManipulator(false));
  // A missing manipulator and a manipulator without a prediction set are treated alike.
  const NCPredSet* predSet = editor ? editor->GetPredSet() : nullptr;
  if (predSet == nullptr) throw NCError(CString("The project has no prediction set."));
  const NCIntegralVector<unsigned long, 0> variables =
      BatchConditionVariableNumbers(predSet->GetBatchInfoVector(), positions);
  const NCDataMatrix<float> values = matrices->GetPredSetBatchConditionMatrix(positions);
  const ColumnIDs columns(ColumnIDs::ObsDSSource, *predSet->GetObsIDs(), project, 0);
  // This pattern does not pass through FormatLabel, so its percent sign is single; written as
  // "%%s" it would not be a placeholder when the row puts the variable name in.
  const RowIDs rows(variables, RowIDs::VariableRows, project, "PS.BatchCondVar(%s)", nullptr);
  return std::make_unique<ProjectData>(rows, columns, values);
}
