// Prediction sets of the project object: datasets by prediction-set number,
// predictions computed and cached, the active sets, import and removal.
#include <algorithm>
#include <memory>
#include <vector>

#include <boost/signals2/signal.hpp>

#include "app/core/ApplicationSignals.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraPredictions.h"
#include "app/project/OzmiraProject.h"
#include "app/project/OzmiraProjectSignals.h"
#include "app/project/ProjectConfiguration.h"
#include "app/project/ProjectUtilities.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VarObsInfo.h"
#include "dataset/lists/NCVariables.h"
#include "model/info/ModelInfo.h"
#include "model/pca/NCPCModel.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/ncutil/NCError.h"
#include "platform/win/MessageBox.h"
#include "project/core/NCProject.h"
#include "spectral/SpectralModel.h"
#include "utilities/system/OvSystemInfo.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/pipes/PSPipe.h"


NCDataSet* OzmiraProject::GetDataSet(int set) {
  if (set <= 1) return GetPrimaryDataSet();
  if (!project.Get()) return nullptr;
  if (static_cast<int>(dataSetCache.size()) < set) dataSetCache.resize(set);
  DataSetPtr& entry = dataSetCache[set - 1];
  if (!entry.Get()) {
    const int number = project->GetDataSetNumber(set);
    if (number >= 1) entry = DataSetPtr(project->GetDataSet(number));
  }
  return entry.Get();
}

CString OzmiraProject::GetDataSetName(int set, bool trainingSet) {
  NCDataSet* dataSet = GetDataSet(set);
  if (!dataSet) return CString();
  if (trainingSet && set <= 1) {
    CString text;
    text.Format("%s - Trainingset", dataSet->GetName().GetString());
    return text;
  }
  return dataSet->GetName();
}

int OzmiraProject::GetNumPredictionSets() const { return predictionState ? predictionState->GetCount() : 0; }

std::vector<int> OzmiraProject::GetActivePredictionSets() const {
  return predictionState ? predictionState->GetActive() : std::vector<int>();
}

PredictionSetSource* OzmiraProject::CreatePredictions(int set, int model, bool cache) {
  try {
    if (!project.Get()) return nullptr;
    if (model == 0) model = GetActiveModelNumber();
    const int number = project->GetDataSetNumber(set);
    if (number < 1) return nullptr;
    // The answers about the set's observations with too many missing
    // values are kept in the project configuration: the active sets are
    // predicted again at every opening and for every model, and each
    // observation is asked about once.
    PSPipe::MissingAnswers answers;
    const OvStreamSource* source = project->GetDataSource();
    const CString name = GetDataSetName(set, false);
    LoadPredictionSetAnswers(source, number, name, answers);
    const std::size_t known = answers.size();
    const NCPredictions* predictions = nullptr;
    {
      const PSPipe::MissingAnswersScope scope(answers);
      predictions = project->GetDataSetPredictions(model, set, cache);
    }
    if (answers.size() != known) SavePredictionSetAnswers(source, number, name, answers);
    if (!predictions) return nullptr;
    auto* writable = const_cast<NCPredictions*>(predictions);
    if (cache) {
      if (!predictionState) {
        writable->DecrementUseCount();
        return nullptr;
      }
      return predictionState->Store(writable, project.Get(), set, model).get();
    }
    lastPredictions = std::make_unique<PredictionSetSource>(PredictionSetSource::PredictionsPtr(writable),
                                                            project.Get(), number);
    lastPredictionsModel = model;
    lastPredictionsSet = set;
    return lastPredictions.get();
  } catch (const NCError& error) {
    OvMessageBox(nullptr, error.Why(), OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONERROR);
    return nullptr;
  }
}

PredictionSetSource* OzmiraProject::GetPredictions(int model, int set, bool cache) {
  if (model == 0) model = GetActiveModelNumber();
  if (cache) {
    if (!predictionState) return nullptr;
    if (PredictionSetSource* found = predictionState->Find(set, model)) return found;
    return CreatePredictions(set, model, true);
  }
  // The set counts as much as the model: the last predictions of another
  // set are not the ones asked for.
  if (lastPredictions && lastPredictionsModel == model && lastPredictionsSet == set) return lastPredictions.get();
  return CreatePredictions(set, model, false);
}

bool OzmiraProject::PredictDModXCombinedByBlocks(int set, int a, std::vector<float>& distances, int rowsPerBlock) {
  // The default block's scaled copy and scores stay a few MB.
  if (!project.Get() || a < 1 || rowsPerBlock < 1 || set < 1 || set > GetNumPredictionSets()) return false;
  const int model = GetActiveModelNumber();
  if (predictionState && predictionState->Find(set, model)) return false;
  const int number = project->GetDataSetNumber(set);
  if (number < 1) return false;
  try {
    OzmiraModel::ModelPtr held(project->GetModel(model));
    const auto* pca = dynamic_cast<const NCPCModel*>(held.Get());
    if (pca == nullptr || a > pca->GetComponents() || project->IsUsingAdaptivePredictions(model))
      return false;
    {
      std::unique_ptr<ModelInfo> info(project->GetModelInfo(model));
      if (!info || info->batchModel || info->sourceModels.Size() > 0) return false;
      struct PipeHold {
        const PSPipe* pipe;
        ~PipeHold() {
          if (pipe != nullptr) pipe->DecrementUseCount();
        }
      } pipe{project->GetPSPipe(model)};
      if (pipe.pipe == nullptr) return false;
      const auto lagged = pipe.pipe->GetLagedXVariables();
      if (lagged && !lagged->empty()) return false;
    }
    // The set's values are read for these distances alone: the project does
    // not keep a primary dataset nobody here asked for once they are made.
    struct KeptRelease {
      const NCProject* project;
      ~KeptRelease() {
        if (project != nullptr) project->ReleaseKeptPrimaryDataSet();
      }
    } release{number == 1 && !primaryDataSet.Get() ? project.Get() : nullptr};
    DataSetPtr dataSet(project->GetDataSet(number));
    if (!dataSet.Get() || !dataSet->GetVarIDs() || !dataSet->GetObsIDs()) return false;
    const NCDataMatrix<float> data = dataSet->GetDataMatrix(-1);
    // A row with too many missing values is asked about, and may leave the
    // predictions, once for the whole set.
    if (data.GetNumMisVal() != 0) return false;
    const NCIntegralVector<unsigned long, 0>& observations = *dataSet->GetObsIDs();
    const int rows = std::min(data.SizeRows(), observations.Size());
    if (rows < 1) return false;
    const float tolerance = held->GetModelOptions()->rowMissingTolerance;
    const bool trimmed = held->GetModelOptions()->IsTrimmedAsWorkset();
    const CString name = dataSet->GetName();
    std::vector<float> made;
    made.reserve(static_cast<std::size_t>(rows));
    // The pipe reads each block's rows from the set's table by their places
    // there: the block's scaled copy is made once, and a trim of chosen
    // observations counts their places in the whole set.
    NCDataMatrix<float> table = data;
    for (int first = 1; first <= rows; first += rowsPerBlock) {
      const int count = std::min(rowsPerBlock, rows - first + 1);
      NCIntegralVector<int, -99> places(count, 0);
      NCIntegralVector<unsigned long, 0> ids(count, 0);
      for (int i = 1; i <= count; ++i) {
        places(i) = first + i - 1;
        ids(i) = observations[first + i - 1];
      }
      NCIntegralVector<unsigned long, 0> variables = *dataSet->GetVarIDs();
      const NCPredictions* predictions =
          project->GetPredictions(model, &table, &variables, &ids, tolerance, trimmed, nullptr, nullptr,
                                  name.GetString(), nullptr, nullptr, nullptr, nullptr, nullptr, &places);
      if (predictions == nullptr) return false;
      const PredictionSetSource::PredictionsPtr hold(const_cast<NCPredictions*>(predictions));
      if (predictions->SizeObservations() != count || predictions->GetComponents() < a) return false;
      const NCDataVector<float> d =
          predictions->GetDModXCombined(a, TriState::FollowOptions, TriState::FollowOptions);
      if (d.Size() != count) return false;
      made.insert(made.end(), d.GetVector() + 1, d.GetVector() + 1 + count);
    }
    distances.swap(made);
    return true;
  } catch (const NCError&) {
    return false;
  }
}

void OzmiraProject::SetActivePredictionSets(const std::vector<int>& sets) {
  for (int set : sets) {
    if (set == 0 || !predictionState) continue;
    if (predictionState->Find(set, 0)) continue;
    if (!CreatePredictions(set, GetActiveModelNumber(), true)) CreatePredictions(set, 0, true);
  }
  if (predictionState) predictionState->SetActive(sets);
  ApplicationSignals::Instance().PredictionSetsChanged();
}

void OzmiraProject::OnModelChanged() {
  if (!project.Get() || project->GetNumDataSets() < 1 || !predictionState) return;
  const std::vector<int> active = predictionState->GetActive();
  std::vector<int> next;
  if (!active.empty() && active.front() == 0) next.push_back(0);
  const ProjectionModel* current = activeModel ? activeModel->GetModel() : nullptr;
  for (int n = 1; n <= predictionState->GetCount(); ++n) {
    PredictionSetSource* source = predictionState->Find(n, 0);
    if (!source) continue;
    if (source->active) next.push_back(n);
    // Predictions made from this very model as it stands (binding a model
    // makes those of its active sets just before it announces the change)
    // are not made again: each computation asks again about rows with too
    // many missing values. A refitted model is another object or has
    // other components; the predictions hold their model, so its address
    // is not reused meanwhile.
    const NCPredictions* made = source->predictions.Get();
    if (made && current && made->GetModel() == current && made->GetComponents() == current->GetComponents())
      continue;
    CreatePredictions(n, 0, true);
  }
  SetActivePredictionSets(next);
}

bool OzmiraProject::ImportPredictionSet(DatasetComponents* components, const char* name) {
  if (!components || !project.Get()) return false;
  components->name = name ? name : "";
  // The project takes the parts over when it makes the dataset: what the
  // dataset is told about them afterwards is taken from them before.
  const CString description = GetDatasetDescription(*components);
  const std::unique_ptr<BatchInfoVector> batches(components->batchInfo ? new BatchInfoVector(*components->batchInfo)
                                                                       : nullptr);
  DataSetPtr dataSet(project->CreateDataset(components, false));
  if (!dataSet.Get()) return false;
  if (!dataSet->GetBatchInfoVector() && batches) dataSet->SetBatchInfoVector(batches.get());
  dataSet->SetImportLog(description);
  NCProjectBase::StreamTypes type = static_cast<NCProjectBase::StreamTypes>(NCProject::AnySpectralModelStream);
  SpectralModel* spectral = project->GetSpectralModel(type);
  if (spectral) {
    bool transformed = true;
    if (type != NCProjectBase::WaveletCompressionTimeSeriesStream &&
        type != NCProjectBase::WaveletDenoisingTimeSeriesStream)
      transformed = spectral->TransformDataSet(dataSet.Get());
    spectral->DecrementUseCount();
    if (!transformed) {
      const int number = dataSet->GetNumber();
      dataSet = DataSetPtr();
      project->DeleteDataSet(number, false);
      return false;
    }
  }
  // Columns renamed or left out of the file match none of the model's
  // variables: the set predicts as if their values were missing, which
  // the user could not tell from the predictions alone.
  if (!secondary) {
    const std::vector<CString> lacking = GetModelVariablesWithoutValues(*dataSet.Get());
    if (!lacking.empty()) {
      CString names;
      for (const CString& variable : lacking) names += (names.IsEmpty() ? "" : ", ") + variable;
      CString text;
      if (lacking.size() == 1)
        text.Format("The prediction set \"%s\" has no values of the model's variable %s: it is predicted as if "
                    "they were missing.",
                    components->name.GetString(), names.GetString());
      else
        text.Format("The prediction set \"%s\" has no values of %d of the model's variables (%s): it is predicted "
                    "as if they were missing.",
                    components->name.GetString(), static_cast<int>(lacking.size()), names.GetString());
      UserComm::GetUserComm()->InformUser(text, OvSystemInfo::GetApplicationName(), 0);
    }
  }
  return true;
}

std::vector<CString> OzmiraProject::GetModelVariablesWithoutValues(const NCDataSet& dataSet) {
  std::vector<CString> lacking;
  if (!project.Get()) return lacking;
  const int modelNumber = GetActiveModelNumber();
  if (modelNumber < 1) return lacking;
  OzmiraModel::ModelPtr model(project->GetModel(modelNumber));
  const ColumnTerms* terms = model.Get() ? model->GetXTerms() : nullptr;
  const NCVariables* variables = project->GetVariables();
  const NCIntegralVector<unsigned long, 0>* columns = dataSet.GetVarIDs();
  if (!terms || !variables || !columns) return lacking;
  const NCDataMatrix<float> data = dataSet.GetDataMatrix(-1);
  std::vector<unsigned long> seen;
  for (int t = 1; t <= terms->Size(); ++t) {
    const ColumnTerm& term = (*terms)[t];
    for (int k = 1; k <= std::max(term.GetTermOrder(), 1); ++k) {
      const unsigned long id = term.GetMotherVariable(k);
      if (id == 0 || std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
      seen.push_back(id);
      int column = 0;
      for (int c = 1; c <= columns->Size() && column == 0; ++c)
        if ((*columns)[c] == id) column = c;
      const bool present = column >= 1 && column <= data.SizeColumns() && data.SizeRows() > 0 &&
                           data.GetColumnMisVal(column) < data.SizeRows();
      if (present) continue;
      const VariableInfo* info = (*variables)[id];
      if (info) lacking.push_back(static_cast<const VarObsInfo*>(info)->GetUserID(1));
    }
  }
  return lacking;
}

void OzmiraProject::RemovePredictionSets(const std::vector<CString>& names) {
  std::vector<int> collected;
  const int count = std::max(GetNumPredictionSets(), project.Get() ? project->GetNumDataSets() : 0);
  for (const CString& name : names)
    for (int n = 2; n <= count; ++n)
      if (GetDataSetName(n, false) == name && std::find(collected.begin(), collected.end(), n) == collected.end())
        collected.push_back(n);
  // The cached datasets are let go before their sets are deleted.
  dataSetCache.clear();
  std::vector<int> numbers;
  for (int n : collected) numbers.push_back(project->GetDataSetNumber(n));
  for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) project->DeleteDataSet(*it, false);
  if (!collected.empty()) {
    if (predictionState) predictionState->Remove(collected);
    if (lastPredictions) lastPredictions.reset();
    if (!secondary) signals->predictionSetsRemoved(collected);
  }
  dataSetCache.clear();
  batchIndexes.clear();
}
