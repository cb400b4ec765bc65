// Variable and observation value series: X and Y values of the workset and
// of the prediction set, the untreated Y of batch models, the raw values of
// a dataset's or the prediction set's variables and observations, coded X,
// cross-validation groups and the default date/time variable.
#include <list>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "dataset/batch/BatchUtilities.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VarObsInfo.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/lists/VarObs.h"
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/pls/NCPLSPredictions.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/core/NCProject.h"
#include "project/options/NCProjectOptions.h"
#include "project/predset/NCPredSet.h"
#include "project/predset/PredSetManipulator.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using ValueSeriesNumbers = NCIntegralVector<unsigned long, 0>;

const ColumnTerms& ValueSeriesTerms(const ColumnTerms* given, const ColumnTerms* source) {
  if (given != nullptr) return *given;
  return source != nullptr ? *source : ColumnTerms::GetEmptyTerms();
}

// The data space in the label; untransformed values are also unscaled, and
// need no mark: they are the dataset's own.
CString ValueSeriesMark(bool& unscale, bool untransform) {
  if (untransform) {
    unscale = true;
    return CString();
  }
  return CString(unscale ? "(trans)" : "(as WS)");
}

// " (smoothed and normalized)" for a batch model whose Y is treated; the
// words are copied as text.
CString ValueSeriesTreatmentMark(const NCProject& project, int n) {
  const std::unique_ptr<ModelInfo> info(project.GetModelInfo(n));
  if (!info || !info->batchModel || info->batchYTreatment == 0) return CString();
  CString mark(" (");
  mark += GetProjectData::EscapeForLabel(BatchYVarTreatment::ToString(info->batchYTreatment));
  mark += ")";
  return mark;
}

// "DS<d>.%s": the dataset number written in, the row's name to come.
CString ValueSeriesDataSetFormat(int d) {
  const std::string format = "DS" + std::to_string(d) + ".%s";
  return CString(format.c_str());
}

NCDataMatrix<float> ValueSeriesRowMatrix(const NCDataVector<float>& row) {
  NCDataMatrix<float> matrix(1, row.Size(), -99.0f);
  matrix.SetRow(1, row);
  return matrix;
}

// The listed observations, each checked against the model's; the error
// names the observation by its user ID (copied as text, never a format).
ValueSeriesNumbers ValueSeriesObservations(const NCProject& project, const ValueSeriesNumbers* modelObservations,
                                const std::list<unsigned long>* listed, int n, int alias) {
  if (listed == nullptr) return modelObservations != nullptr ? *modelObservations : ValueSeriesNumbers();
  std::unordered_set<unsigned long> known;
  if (modelObservations != nullptr)
    for (unsigned long number : *modelObservations) known.insert(number);
  ValueSeriesNumbers numbers;
  for (unsigned long number : *listed) {
    if (known.count(number) == 0) {
      // The plain list lookup: the project's own answers a stranger with a
      // placeholder.
      const VarObs* observations = project.GetObservations();
      const VarObsInfo* info = observations != nullptr ? (*observations)[number] : nullptr;
      if (info == nullptr)
        throw NCError(CString("Internal error.\nTrying to get residuals for a non existing observation."));
      const char* id = info->GetUserID(alias);
      std::string text = "Error when trying to get the residuals for observation ";
      text += id != nullptr ? id : "";
      text += ", model " + std::to_string(n) + ".\nThe observation is not present in the model.";
      throw NCError(CString(text.c_str()));
    }
    numbers.push_back(number);
  }
  return numbers;
}

// The observations of batch and/or phase (0 any): their positions among
// numbers, and numbers cut to them.
ColumnIDs::Positions ValueSeriesKeepBatchPhase(const NCProject* project, ValueSeriesNumbers& numbers, int batch, int phase) {
  ColumnIDs::Positions keep(0, -99);
  const std::unique_ptr<NCIntegralVector<int, -99>> found(
      BatchUtilities::FindBatchPhaseIndexes(project, numbers, batch, phase, nullptr));
  ValueSeriesNumbers kept;
  if (found)
    for (int position : *found)
      if (position >= 1 && position <= numbers.Size()) {
        keep.push_back(position);
        kept.push_back(numbers[position]);
      }
  numbers = kept;
  return keep;
}

// One row per term named by the label, each decoded as the flag says.
std::unique_ptr<ProjectData> ValueSeriesTermTable(const NCProject* project, const ColumnTerms& terms,
                                                  const CString& label, const ColumnIDs& columns,
                                                  const NCDataMatrix<float>& values, bool decode) {
  const std::vector<bool> flags(static_cast<size_t>(terms.Size()), decode);
  const RowIDs rows(terms, project, label, &flags);
  return std::make_unique<ProjectData>(rows, columns, values);
}

const DateTimeVariableInfo* ValueSeriesTimeVariable(const NCProject& project) {
  const NCVariables* variables = project.GetVariables();
  return variables != nullptr ? variables->GetDefaultTimeVariable() : nullptr;
}

// One decoded row of the date/time variable's values.
std::unique_ptr<ProjectData> ValueSeriesDateTimeTable(const NCProject* project, const DateTimeVariableInfo& variable,
                                                 const NCDataVector<float>& row, const ColumnIDs& columns) {
  ValueSeriesNumbers numbers;
  numbers.push_back(variable.GetUniqueID());
  const std::vector<bool> flags(1, true);
  const RowIDs rows(numbers, RowIDs::VariableRows, project, "%s", &flags);
  return std::make_unique<ProjectData>(rows, columns, ValueSeriesRowMatrix(row));
}

}  // namespace

// ------------------------------------------------------------------ by variable

GetProjectData::Table GetProjectData::GetXVar(int n, bool unscale, bool untransform, const ColumnTerms* terms,
                                              int batch) {
  const auto model = matrices->GetProjectionModel(n);
  ColumnIDs columns = GetXVarResColumnIDs(n);
  const ColumnTerms& rows = ValueSeriesTerms(terms, model->GetXTerms());
  CString label("%s");
  label += ValueSeriesMark(unscale, untransform);
  const auto values = matrices->GetXVarMatrix(n, unscale, untransform, terms, model.Get());
  if (batch != -1) RestrictColumnsToBatch(columns, values.get(), batch, &label);
  return ValueSeriesTermTable(project, rows, label, columns, *values, unscale && untransform);
}

GetProjectData::Table GetProjectData::GetXVarPS(int n, bool unscale, bool untransform, const ColumnTerms* terms,
                                                int batch) {
  const auto predictions = matrices->GetPredictions(n, true);
  ColumnIDs columns = GetXVarResPSColumnIDs(n);
  const ColumnTerms& rows = ValueSeriesTerms(terms, predictions->GetXTerms());
  CString label("%s");
  label += ValueSeriesMark(unscale, untransform);
  const auto values = matrices->GetXVarPSMatrix(n, unscale, untransform, terms, predictions.Get());
  if (batch != -1) RestrictColumnsToBatch(columns, values.get(), batch, &label);
  return ValueSeriesTermTable(project, rows, label, columns, *values, unscale && untransform);
}

GetProjectData::Table GetProjectData::GetYVar(int n, bool unscale, bool untransform, const ColumnTerms* terms,
                                              int batch) {
  const auto model = matrices->GetPredictiveModel(n);
  ColumnIDs columns = GetYVarResColumnIDs(n);
  const ColumnTerms& rows = ValueSeriesTerms(terms, model->GetYTerms());
  CString label("%s");
  label += ValueSeriesMark(unscale, untransform);
  label += ValueSeriesTreatmentMark(*project, n);
  const auto values = matrices->GetYVarMatrix(n, unscale, untransform, terms, model.model);
  if (batch != -1) RestrictColumnsToBatch(columns, values.get(), batch, &label);
  return ValueSeriesTermTable(project, rows, label, columns, *values, unscale && untransform && IsUntreated(n));
}

GetProjectData::Table GetProjectData::GetYVarPS(int n, bool unscale, bool untransform, const ColumnTerms* terms,
                                                int batch, bool yFromPredictions) {
  const auto predictions = matrices->GetPredictivePredictions(n);
  ColumnIDs columns = GetYVarResPSColumnIDs(n);
  const ColumnTerms& rows = ValueSeriesTerms(terms, predictions->GetYTerms());
  CString label("%s");
  label += ValueSeriesMark(unscale, untransform);
  label += ValueSeriesTreatmentMark(*project, n);
  // Stays for later calls on this accessor.
  matrices->yFromPredictions = yFromPredictions;
  const auto values = matrices->GetYVarPSMatrix(n, unscale, untransform, terms, predictions.Get());
  if (batch != -1) RestrictColumnsToBatch(columns, values.get(), batch, &label);
  return ValueSeriesTermTable(project, rows, label, columns, *values, unscale && untransform && IsUntreated(n));
}

GetProjectData::Table GetProjectData::GetYVarUntreated(int n, const ColumnTerms* terms, int batch) {
  const auto model = matrices->GetBatchModel(n);
  ColumnIDs columns = GetYVarResColumnIDs(n);
  const ColumnTerms& rows = ValueSeriesTerms(terms, model->GetYTerms());
  const auto values = matrices->GetYVarUntreatedMatrix(n, terms, model.Get());
  CString label = FormatLabel("M%i.YVarDS(%%s)", {n});
  if (batch != -1) RestrictColumnsToBatch(columns, values.get(), batch, &label);
  const RowIDs rowIDs(rows, project, label, nullptr);
  return std::make_unique<ProjectData>(rowIDs, columns, *values);
}

GetProjectData::Table GetProjectData::GetYVarUntreatedPS(int n, const ColumnTerms* terms, int batch) {
  const auto predictions = matrices->GetPLSPredictions(n);
  ColumnIDs columns = GetYVarResPSColumnIDs(n);
  const ColumnTerms& rows = ValueSeriesTerms(terms, predictions->GetYTerms());
  const auto values = matrices->GetYVarUntreatedPSMatrix(n, terms, predictions.Get());
  CString psLabel = FormatLabel("M%i.YVarDSPS(%%s)", {n});
  if (batch != -1) RestrictColumnsToBatch(columns, values.get(), batch, &psLabel);
  return ValueSeriesTermTable(project, rows, psLabel, columns, *values, true);
}

// ------------------------------------------------------------------ by observation

GetProjectData::Table GetProjectData::GetXObs(int n, bool unscale, bool untransform,
                                              const std::list<unsigned long>* observations,
                                              TriState::State reconstruct) {
  CString label = FormatLabel("M%i.XObs(%%s)", {n});
  label += ValueSeriesMark(unscale, untransform);
  const auto model = matrices->GetProjectionModel(n);
  const ColumnIDs columns = GetXObsColumnIDs(n, reconstruct);
  const NCProjectOptions* options = project->GetProjectOptions();
  const int alias = options != nullptr ? options->observationLabelID : 1;
  const ValueSeriesNumbers numbers = ValueSeriesObservations(*project, model->GetObsIDs(), observations, n, alias);
  const std::vector<bool> flags(static_cast<size_t>(numbers.Size()), unscale && untransform);
  const auto values = matrices->GetXObsMatrix(n, unscale, untransform, observations, model.Get(), reconstruct);
  const RowIDs rows(numbers, RowIDs::ObservationRows, project, label, &flags);
  return std::make_unique<ProjectData>(rows, columns, *values);
}

GetProjectData::Table GetProjectData::GetYObs(int n, bool unscale, bool untransform,
                                              const std::list<unsigned long>* observations) {
  CString label = FormatLabel("M%i.YObs(%%s)", {n});
  label += ValueSeriesMark(unscale, untransform);
  const auto model = matrices->GetPredictiveModel(n);
  const ColumnIDs columns = GetYObsResColumnIDs(n);
  const ValueSeriesNumbers numbers = ValueSeriesObservations(*project, model.owner->GetObsIDs(), observations, n, 1);
  const std::vector<bool> flags(static_cast<size_t>(numbers.Size()), unscale && untransform && IsUntreated(n));
  const auto values = matrices->GetYObsMatrix(n, unscale, untransform, observations, model.model);
  const RowIDs rows(numbers, RowIDs::ObservationRows, project, label, &flags);
  return std::make_unique<ProjectData>(rows, columns, *values);
}

// ------------------------------------------------------------------ datasets and the prediction set

GetProjectData::Table GetProjectData::GetVarDS(int dataset, const List* variables, int batch, int phase) {
  const int datasets = project->GetNumDataSets();
  if (dataset < 1 || datasets < 1 || dataset > project->GetDataSetNumber(datasets))
    throw NCError(CString("Illegal index for dataset"));
  const Matrices::Held<NCDataSet> dataSet(LoadDataSet(dataset));
  ValueSeriesNumbers observations;
  if (dataSet->GetObservationIDs() != nullptr) observations = *dataSet->GetObservationIDs();
  const bool restricted = batch != 0 || phase != 0;
  const ColumnIDs::Positions keep =
      restricted ? ValueSeriesKeepBatchPhase(project, observations, batch, phase) : ColumnIDs::Positions(0, -99);
  const ColumnIDs columns(ColumnIDs::ObsDSSource, observations, project, 0);
  ValueSeriesNumbers numbers;
  FillVariableDataSet(variables, numbers, dataset, dataSet->SizeVariables());
  const auto values = matrices->GetVarDSMatrix(dataset, variables, dataSet.Get());
  if (restricted) values->ReduceColumns(keep);
  const std::vector<bool> flags(static_cast<size_t>(numbers.Size()), true);
  const RowIDs rows(numbers, RowIDs::VariableRows, project, ValueSeriesDataSetFormat(dataset), &flags);
  return std::make_unique<ProjectData>(rows, columns, *values);
}

GetProjectData::Table GetProjectData::GetVarPS(const List* variables, int batch, int phase) const {
  const std::unique_ptr<PredSetManipulator> editor(const_cast<NCProject*>(project)->GetPredSetManipulator(false));
  const NCPredSet* predSet = editor ? editor->GetPredSet() : nullptr;
  if (predSet == nullptr) throw NCError(CString("The project has no prediction set."));
  ValueSeriesNumbers observations;
  if (predSet->GetObsIDs() != nullptr) observations = *predSet->GetObsIDs();
  const bool restricted = batch != 0 || phase != 0;
  const ColumnIDs::Positions keep =
      restricted ? ValueSeriesKeepBatchPhase(project, observations, batch, phase) : ColumnIDs::Positions(0, -99);
  const ColumnIDs columns(ColumnIDs::ObsDSSource, observations, project, 0);
  ValueSeriesNumbers numbers;
  NCDataMatrix<float> values = FillVariablePredSetMatrix(predSet->GetData(), variables, numbers, predSet);
  if (restricted) values.ReduceColumns(keep);
  const std::vector<bool> flags(static_cast<size_t>(numbers.Size()), true);
  const RowIDs rows(numbers, RowIDs::VariableRows, project, "PS.%s", &flags);
  return std::make_unique<ProjectData>(rows, columns, values);
}

GetProjectData::Table GetProjectData::GetObsDS(int dataset, const List* observations) {
  if (dataset < 1) throw NCError(CString("Illegal index for dataset"));
  const Matrices::Held<NCDataSet> dataSet(LoadDataSet(dataset));
  const ColumnIDs columns = GetObsDSColumnIDs(dataset);
  ValueSeriesNumbers numbers;
  FillObservationDataSet(observations, numbers, dataset, dataSet->SizeObservations());
  const std::vector<bool> flags(static_cast<size_t>(numbers.Size()), true);
  const auto values = matrices->GetObsDSMatrix(dataset, observations, dataSet.Get());
  const RowIDs rows(numbers, RowIDs::ObservationRows, project, ValueSeriesDataSetFormat(dataset), &flags);
  return std::make_unique<ProjectData>(rows, columns, *values);
}

// ------------------------------------------------------------------ other series

GetProjectData::Table GetProjectData::GetCVGroups(int n) {
  const ColumnIDs columns = GetCVGroupsColumnIDs(n);
  const NCDataMatrix<float> values = ValueSeriesRowMatrix(matrices->GetCVGroupsVector(n));
  return SingleRowTable(FormatLabel("M%i.CVGroups", {n}), columns, values);
}

GetProjectData::Table GetProjectData::GetCodedXVarPS(int n, const List* rows) {
  const auto values = matrices->GetCodedXVarPSMatrix(n, rows, nullptr);
  const auto predictions = matrices->GetPredictions(n, true);
  const ColumnIDs columns = GetCodedXVarPSColumnIDs(n);
  const ColumnTerms& terms = ValueSeriesTerms(nullptr, predictions->GetXTerms());
  const NCVariables* variables = project->GetVariables();
  ValueSeriesNumbers coded;
  for (int i = 1; i <= terms.Size(); ++i) {
    const ColumnTerm& term = terms[i];
    if (term.GetTermOrder() > 1 || term.HasLags()) continue;
    const unsigned long variable = term.GetMotherVariable(1);
    coded.push_back(variable);
    if (!term.HasQualitative() || variables == nullptr) continue;
    // The expanded settings of a qualitative variable follow it as terms of
    // their own: one coded row stands for them all.
    const auto* qualitative = dynamic_cast<const QualitativeVariableInfo*>((*variables)[variable]);
    if (qualitative != nullptr && qualitative->SizeSettings() > 1) i += qualitative->SizeSettings() - 1;
  }
  ValueSeriesNumbers numbers;
  if (rows == nullptr) {
    numbers = coded;
  } else {
    for (int position : *rows) numbers.push_back(position >= 1 && position <= coded.Size() ? coded[position] : 0);
  }
  const RowIDs rowIDs(numbers, RowIDs::VariableRows, project, FormatLabel("M%i.XVarPS(%%s)", {n}), nullptr);
  return std::make_unique<ProjectData>(rowIDs, columns, *values);
}

GetProjectData::Table GetProjectData::GetDateTimeVariable(int n) {
  const DateTimeVariableInfo* variable = ValueSeriesTimeVariable(*project);
  if (variable == nullptr) return nullptr;
  const ColumnIDs columns = GetDateTimeVariableColumnIDs(n);
  return ValueSeriesDateTimeTable(project, *variable, matrices->GetDateTimeVector(n, nullptr), columns);
}

GetProjectData::Table GetProjectData::GetDateTimePSVariable(int n) {
  const DateTimeVariableInfo* variable = ValueSeriesTimeVariable(*project);
  if (variable == nullptr) return nullptr;
  const ColumnIDs columns = GetDateTimePSVariableColumnIDs(n);
  return ValueSeriesDateTimeTable(project, *variable, matrices->GetDateTimePSVector(n, nullptr), columns);
}
