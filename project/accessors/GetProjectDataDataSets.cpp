// Data-set series and tables: the columns of a dataset's raw values, the
// rows the dataset and prediction-set accessors fill, the standard errors of
// the cross-validated prediction errors, the CV-ANOVA table and the caption
// of the misclassification table.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "model/options/NCModelOptions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "model/reconstruction/WaveletReconstructor.h"
#include "model/utilities/ModelUtilities.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/accessors/SeriesMatrices.h"
#include "project/core/NCProject.h"
#include "project/options/NCProjectOptions.h"
#include "project/predset/NCPredSet.h"
#include "project/seriestables/ProjectData.h"
#include "spectral/SpectralModel.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTypeE.h"

namespace {

using DataSetHeld = GetProjectData::Matrices::Held<NCDataSet>;

// Class models (types 64 to 79) come in groups that share one caption.
bool IsClassModelType(int type) { return type >= 64 && type < 80; }

// The suffix that names the form of the predictions in a row label.
const char* PredictionFormSuffix(const NCPredictionOptions& options) {
  if (options.IsUntransformed()) return "";
  return options.IsScaled() ? "(as WS)" : "(trans)";
}

// The first of terms that is not among the model's Y terms, or null.
const ColumnTerm* FirstNonYTerm(const PredictiveModel& model, const ColumnTerms& terms) {
  const ColumnTerms* yTerms = model.GetYTerms();
  for (int i = 1; i <= terms.Size(); ++i)
    if (yTerms == nullptr || (*yTerms)[terms[i]] < 1) return &terms[i];
  return nullptr;
}

// "text" with its "%s" replaced by the term's name and "%d" by n; the name
// is copied, never read as a format.
[[noreturn]] void ThrowNotAYTerm(const char* before, const ColumnTerm& term, const NCProject* project, int n,
                                 const char* after) {
  const char* name = term.GetName(project->GetVariables(), 1);
  std::string text = before;
  text += name != nullptr ? name : "";
  text += ", model ";
  text += std::to_string(n);
  text += after;
  throw NCError(CString(text.c_str()));
}

}  // namespace

// ------------------------------------------------------------------ datasets

const NCDataSet* GetProjectData::LoadDataSet(int d) const {
  const NCDataSet* dataSet = project->GetDataSet(d);
  if (dataSet == nullptr) {
    CString text;
    text.Format("Dataset %i could not be loaded.", d);
    throw NCError(text);
  }
  return dataSet;
}

ColumnIDs GetProjectData::GetVarDSColumnIDs(int d, int batch, int phase) {
  const int datasets = project->GetNumDataSets();
  if (d < 1 || datasets < 1 || d > project->GetDataSetNumber(datasets))
    throw NCError(CString("Illegal index for dataset"));
  const DataSetHeld dataSet(LoadDataSet(d));
  ColumnIDs::Numbers observations;
  if (dataSet->GetObservationIDs() != nullptr) observations = *dataSet->GetObservationIDs();
  return ObservationColumns(observations, batch, phase);
}

ColumnIDs GetProjectData::GetObsDSColumnIDs(int d) {
  if (d < 1) throw NCError(CString("Illegal index for dataset"));
  const DataSetHeld dataSet(LoadDataSet(d));
  const ColumnIDs::Numbers variables = dataSet->GetVariableIDs(-1);
  const NCProjectOptions* options = project->GetProjectOptions();
  if (options != nullptr && options->IsReconstructWavelets()) {
    const auto filter = matrices->GetSpectralModel();
    const WCSModel* wcs = filter.Get() != nullptr ? filter->GetWCSModel() : nullptr;
    if (wcs != nullptr) {
      const std::unique_ptr<ColumnIDs::Numbers> uncompressed(
          WaveletReconstructor::ReconstructVariableNames(wcs, &variables, true));
      if (uncompressed) return ColumnIDs(ColumnIDs::VarDSSource, *uncompressed, project, 0);
    }
  }
  return ColumnIDs(ColumnIDs::VarDSSource, variables, project, 0);
}

void GetProjectData::FillVariableDataSet(const List* positions, NCIntegralVector<unsigned long, 0>& numbers, int d,
                                         int count) {
  const int rows = positions != nullptr ? static_cast<int>(positions->size()) : count;
  numbers = NCIntegralVector<unsigned long, 0>(std::max(rows, 0), 0);
  const DataSetHeld dataSet(LoadDataSet(d));
  const NCIntegralVector<unsigned long, 0> variables = dataSet->GetVariableIDs(-1);
  int i = 1;
  auto take = [&](int position) {
    if (position >= 1 && position <= variables.Size()) numbers(i) = variables[position];
    ++i;
  };
  if (positions != nullptr)
    for (int position : *positions) take(position);
  else
    for (int position = 1; position <= rows; ++position) take(position);
}

void GetProjectData::FillObservationDataSet(const List* positions, NCIntegralVector<unsigned long, 0>& numbers, int d,
                                            int count) {
  // An empty list stands for no list here: the first count observations.
  const List* listed = positions != nullptr && !positions->empty() ? positions : nullptr;
  const int rows = listed != nullptr ? static_cast<int>(listed->size()) : count;
  numbers = NCIntegralVector<unsigned long, 0>(std::max(rows, 0), 0);
  const DataSetHeld dataSet(LoadDataSet(d));
  const NCIntegralVector<unsigned long, 0>* observations = dataSet->GetObservationIDs();
  const int available = observations != nullptr ? observations->Size() : 0;
  int i = 1;
  auto take = [&](int position) {
    if (position >= 1 && position <= available) numbers(i) = (*observations)[position];
    ++i;
  };
  if (listed != nullptr)
    for (int position : *listed) take(position);
  else
    for (int position = 1; position <= rows; ++position) take(position);
}

NCDataMatrix<float> GetProjectData::FillVariablePredSetMatrix(const NCDataMatrix<float>* data, const List* positions,
                                                              NCIntegralVector<unsigned long, 0>& numbers,
                                                              const NCPredSet* predSet) {
  const int observations = data != nullptr ? data->SizeRows() : 0;
  const int columns = data != nullptr ? data->SizeColumns() : 0;
  const NCIntegralVector<unsigned long, 0>* variables = predSet != nullptr ? predSet->GetVarIDs() : nullptr;
  const int known = variables != nullptr ? variables->Size() : 0;
  const int rows = positions != nullptr ? static_cast<int>(positions->size()) : columns;
  numbers = NCIntegralVector<unsigned long, 0>(rows, 0);
  NCDataMatrix<float> result(rows, observations, -99.0f);
  int i = 1;
  auto take = [&](int position) {
    if (position >= 1 && position <= columns)
      for (int o = 1; o <= observations; ++o) result(i, o, (*data)[o][position]);
    if (position >= 1 && position <= known) numbers(i) = (*variables)[position];
    ++i;
  };
  if (positions != nullptr)
    for (int position : *positions) take(position);
  else
    for (int position = 1; position <= rows; ++position) take(position);
  return result;
}

// ------------------------------------------------------------------ cross-validated predictions

const ColumnTerms* GetProjectData::FormatYPredCVRowTemplate(const PredictiveModel& model,
                                                            const NCPredictionOptions& options, int n, int a,
                                                            CString& rowTemplate, const char* name,
                                                            const ColumnTerms* terms) const {
  // The name is copied with its percent signs doubled: only the term's
  // "%s" is left for the rows to fill.
  std::string text = "M" + std::to_string(n) + ".";
  text += static_cast<const char*>(EscapeForLabel(name));
  text += "[" + std::to_string(a) + "](%s)";
  text += PredictionFormSuffix(options);
  rowTemplate = CString(text.c_str());
  if (terms == nullptr) return model.GetYTerms();
  if (const ColumnTerm* outside = FirstNonYTerm(model, *terms))
    ThrowNotAYTerm("Cannot get prediction errors for variable ", *outside, project, n,
                   ". The variable is not a Y-variable in the model.");
  return terms;
}

GetProjectData::Table GetProjectData::GetYPredCVErrSE(int n, const ColumnTerms* terms) {
  const auto model = matrices->GetPredictiveModel(n);
  const NCModelOptions options = *model.owner->GetModelOptions();
  const ColumnIDs columns = GetYPredCVErrSEColumnIDs(n);
  const std::string format = std::string("M%i.YPredErrcvSE(%%s)") + PredictionFormSuffix(options);
  if (terms != nullptr)
    if (const ColumnTerm* outside = FirstNonYTerm(*model.model, *terms))
      ThrowNotAYTerm("Cannot get prediction error stdev for variable ", *outside, project, n,
                     ". The variable is not a Y-variable in the model.");
  const ColumnTerms* rows = terms != nullptr ? terms : model->GetYTerms();
  const auto values = matrices->GetYPredCVErrSEMatrix(n, terms, model.model);
  return TermTable(rows != nullptr ? *rows : ColumnTerms::GetEmptyTerms(), format.c_str(), n, columns, *values);
}

// ------------------------------------------------------------------ CV-ANOVA

ColumnIDs GetProjectData::GetManovaTableColumnIDs(int n) {
  const auto model = matrices->GetPredictiveModel(n);
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(n));
  if (!info) throw NCError(FormatLabel("Model %i does not exist.", {n}));
  std::vector<CString> names;
  if (ModelTypeE::IsDA(static_cast<ModelTypeE::CombinedType>(info->modelType))) {
    names = {CString("Total corr."), CString("Regression"), CString("Residual")};
  } else {
    const ColumnTerms* yTerms = model->GetYTerms();
    for (int y = 1; y <= info->numYColumns; ++y) {
      const char* name = yTerms != nullptr && y <= yTerms->Size()
                             ? (*yTerms)[y].GetName(project->GetVariables(), 1)
                             : nullptr;
      names.push_back(CString(name != nullptr ? name : ""));
      names.push_back(CString("Total corr"));
      names.push_back(CString("Regression"));
      names.push_back(CString("Residual"));
    }
  }
  // The description is copied as it stands.
  CString title = FormatLabel("M%i(", {n});
  title += info->GetDescription();
  title += ")";
  return ColumnIDs(NCStringVector(names), title, project, ColumnIDs::StringSource, 0);
}

GetProjectData::Table GetProjectData::GetManovaTable(int n) {
  const auto values = matrices->GetManovaTableMatrix(n, nullptr);
  const NCStringVector rows(std::vector<CString>{CString("SS"), CString("DF"), CString("MS"), CString("F"),
                                                 CString("p"), CString("SD")});
  const ColumnIDs columns = GetManovaTableColumnIDs(n);
  return NamedTable(rows, columns, *values);
}

// ------------------------------------------------------------------ misclassification

void GetProjectData::GetMissClassificationCaption(int n, CString& caption) {
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(n));
  if (!info) throw NCError(FormatLabel("Model %i does not exist.", {n}));
  std::string text = "Misclassification Table for Model ";
  if (ModelTypeE::IsDA(static_cast<ModelTypeE::CombinedType>(info->modelType))) {
    text += std::to_string(n);
  } else {
    const ModelUtilities::ModelList models =
        ModelUtilities::FindMatchingModels(project, n, true, ModelUtilities::ClassModels);
    // n leads; the others of its class group follow in project order.
    text += std::to_string(n);
    if (IsClassModelType(info->modelType))
      for (int i = 1; i <= models.Size(); ++i)
        if (models[i] != n) text += ", " + std::to_string(models[i]);
  }
  caption = CString(text.c_str());
}
