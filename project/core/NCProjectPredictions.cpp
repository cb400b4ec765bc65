// Predictions of the project's models for its prediction set or for given
// data, the cache that shares the prediction set's predictions between
// their users, and the project's hold on its prediction set.
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "dataset/batch/BatchUtilities.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "model/info/ModelInfo.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/core/ProjectObjects.h"
#include "project/predset/NCPredSet.h"
#include "project/predset/PredSetManipulator.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// A stored set is of use to the models of the dataset while one of its
// columns is one of the dataset's variables.
bool SharesAVariable(const NCPredSet& set, const NCIntegralVector<unsigned long, 0>& variables) {
  // Duplicate IDs collapse in the set. With known IDs 1, 2, 3 and set columns 7, 2 the loop
  // answers true at the second column; a set without columns answers false.
  const std::set<unsigned long> known(variables.begin(), variables.end());
  for (unsigned long id : *set.GetVarIDs())
    if (known.count(id) != 0) return true;
  return false;
}

// Accepts a missing record, for which the model name in the text is left empty.
CString NoPredictionObservationsText(const ModelInfo* info) {
  CString text;
  text.Format(LanguageString::Get(10373), info != nullptr ? info->name.GetString() : "");
  return text;
}

}  // namespace

// ------------------------------------------------------------ the cache

void NCProject::CachePredictions(const NCPredictions* predictions, int key) const {
  // The first entry under a key stays; to replace it, the old one must be erased beforehand, as
  // GetPredictions does for another phase.
  if (predictions == nullptr || predictionCache.count(key) != 0) return;
  // The cache holds a count of its own, apart from the one the caller has.
  predictions->IncrementUseCount();
  predictionCache[key] = predictions;
}

// A hit comes back with an extra use count, which the caller has to give up with
// DecrementUseCount. Null means that nothing is cached under the key.
const NCPredictions* NCProject::GetCachedPredictions(int key) const {
  auto found = predictionCache.find(key);
  if (found == predictionCache.end()) return nullptr;
  found->second->IncrementUseCount();
  return found->second;
}

void NCProject::RemovedCachedPredictions(int model) const {
  // A model can have two entries: for model 7, key 7 holds the untrimmed predictions and key -7
  // those trimmed for a batch model.
  for (int key : {model, -model}) {
    auto found = predictionCache.find(key);
    if (found == predictionCache.end()) continue;
    const NCPredictions* predictions = found->second;
    // Erased before the count is given up, so that the map never holds a pointer to predictions
    // that may be gone.
    predictionCache.erase(found);
    predictions->DecrementUseCount();
  }
}

void NCProject::ClearPredictionCache() const {
  // The entries move to a local map first. Whatever a release sets off then finds an empty cache,
  // and the loop is not disturbed by changes to predictionCache.
  std::map<int, const NCPredictions*> released;
  released.swap(predictionCache);
  for (const auto& [key, predictions] : released) predictions->DecrementUseCount();
}

void NCProject::CacheClear() const {
  // Live models and predictions drop what they cache themselves; the shared entries are released
  // after that, while the objects behind them could still be visited.
  projectobjects::ForEach<ProjectionModel>(this, [](ProjectionModel& model) { model.ClearCache(); });
  projectobjects::ForEach<NCPredictions>(this, [](NCPredictions& predictions) { predictions.ClearCache(); });
  ClearPredictionCache();
  // A primary dataset with unsaved changes stays held, so that the next
  // save still writes them.
  if (primaryDataSetHold.Get() != nullptr && !primaryDataSetHold->IsDirty()) primaryDataSetHold.Reset();
}

void NCProject::DumpCachedPredictions(int model) const {
  // No model has the number 0: asking for it drops every entry, which is
  // what a change of the whole project's data needs.
  if (model == 0)
    ClearPredictionCache();
  else
    RemovedCachedPredictions(model);
}

void NCProject::ReleasePredictionsAndPredSet() const {
  ClearPredictionCache();
  if (predSet != nullptr) {
    // The member is cleared before the release, so predSet does not point to a set whose last
    // count has just gone.
    NCPredSet* held = predSet;
    predSet = nullptr;
    held->DecrementUseCount();
  }
  // Sets that other users still hold live on, but are told to let go of the project.
  projectobjects::ForEach<NCPredSet>(this, [](NCPredSet& set) { set.ResetProject(); });
}

// ------------------------------------------------------------ predictions

namespace {

// The model's tolerance of missing values in a row and whether it trims as
// its workset does; false when the model does not load.
bool PredictionOptionsOf(const NCProject& project, int model, float& tolerance, bool& trimmed) {
  // GetModel hands out a counted model; the count is returned below once both options are copied.
  // On failure the outputs keep the values the caller gave them.
  const ProjectionModel* loaded = project.GetModel(model);
  if (loaded == nullptr) return false;
  tolerance = loaded->GetModelOptions()->rowMissingTolerance;
  trimmed = loaded->GetModelOptions()->IsTrimmedAsWorkset();
  loaded->DecrementUseCount();
  return true;
}

}  // namespace

// Predicts a whole dataset, found by its position, without using the prediction cache. Null stands
// for a missing dataset, a dataset without IDs, a model that does not load, or no observations
// left after trimming.
const NCPredictions* NCProject::GetDataSetPredictions(int model, int position, bool trimToPhase) const {
  const int number = GetDataSetNumber(position);
  if (number < 1) return nullptr;
  // The pointer gives the dataset's count back on every return below, and also when trimming
  // throws.
  const OvPointer<const NCDataSet, MemberFuncDeleter<const NCDataSet>> dataSet(GetDataSet(number));
  if (!dataSet.Get() || !dataSet->GetVarIDs() || !dataSet->GetObsIDs()) return nullptr;
  float tolerance = 0.5f;
  bool trimmed = false;
  if (!PredictionOptionsOf(*this, model, tolerance, trimmed)) return nullptr;
  // Matrix and ID lists are working copies: trimming replaces them, and GetPredictions may append
  // class or base model columns to them.
  NCDataMatrix<float> data = dataSet->GetDataMatrix(-1);
  NCIntegralVector<unsigned long, 0> variables = *dataSet->GetVarIDs();
  NCIntegralVector<unsigned long, 0> observations = *dataSet->GetObsIDs();
  TrimPredictionData(model, trimToPhase, observations, variables, data);
  if (observations.Size() < 1) return nullptr;
  return GetPredictions(model, &data, &variables, &observations, tolerance, trimmed, nullptr, nullptr,
                        dataSet->GetName().GetString(), nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Predicts the prediction set, sharing results through the cache. The caller owns one use count of
// what is returned.
const NCPredictions* NCProject::GetPredictions(int model, bool trimToPhase) const {
  std::unique_ptr<ModelInfo> info(GetModelInfo(model));
  // Key and phase follow the cases of TrimPredictionData. For batch model 7 trimmed to phase 2
  // they are -7 and 2; without phases in the dataset, -7 and 0. If there are phases but the model
  // has none, nothing is trimmed and the plain key 7 serves.
  int key = model, phase = 0;
  if (trimToPhase && info && info->batchModel) {
    const bool hasPhases = GetObservations() != nullptr && GetObservations()->GetPhaseID() > 0;
    if (hasPhases && info->classOrPhase > 0) {
      key = -model;
      phase = info->classOrPhase;
    } else if (!hasPhases) {
      key = -model;
    }
  }
  if (const NCPredictions* cached = GetCachedPredictions(key)) {
    // The count added by GetCachedPredictions passes to the caller.
    if (cached->GetPhaseOnly() == phase) return cached;
    // Computed for another phase: only this entry goes.
    predictionCache.erase(key);
    // Two counts end here: the one the erased cache entry held and the one GetCachedPredictions
    // added for this call.
    cached->DecrementUseCount();
    cached->DecrementUseCount();
  }

  NCDataMatrix<float> data;
  NCIntegralVector<unsigned long, 0> variableIDs, observationIDs;
  CString title;
  std::map<unsigned long, float> centring;
  float tolerance = 0.5f;
  bool trimmed = false;
  // Checked before the prediction set is fetched, so a model that does not load neither reads nor
  // builds one.
  if (!PredictionOptionsOf(*this, model, tolerance, trimmed)) return nullptr;
  {
    // No null test is needed, as GetPredSet throws when it cannot provide a set. Everything used
    // later is copied, so the set can be released before the long part begins.
    const NCPredSet* set = GetPredSet();
    data = *set->GetData();
    variableIDs = *set->GetVarIDs();
    observationIDs = *set->GetObsIDs();
    title = set->GetTitle();
    if (set->GetCentering() != nullptr) centring = *set->GetCentering();
    set->DecrementUseCount();
  }
  TrimPredictionData(model, trimToPhase, observationIDs, variableIDs, data);
  const NCPredictions* predictions =
      GetPredictions(model, &data, &variableIDs, &observationIDs, tolerance, trimmed, nullptr, nullptr,
                     title.GetString(), nullptr, nullptr, nullptr, centring.empty() ? nullptr : &centring, nullptr);
  if (predictions != nullptr) {
    // The phase has to be recorded, because the next call under this key compares it before
    // reusing the entry.
    predictions->SetPhaseOnly(phase);
    // Caching adds a separate count, which leaves the returned one to the caller.
    CachePredictions(predictions, key);
  }
  return predictions;
}

// The path all predictions take: pick rows, append class columns, append base model columns, load
// through the model's pipe, predict. data and variableIDs may be extended on the way, so callers
// pass copies they can spare. Returns null if a part is missing or unreadable, and throws NCError
// when no observations remain.
const NCPredictions* NCProject::GetPredictions(int model, NCDataMatrix<float>* data,
                                               NCIntegralVector<unsigned long, 0>* variableIDs,
                                               const NCIntegralVector<unsigned long, 0>* observationIDs,
                                               float missingTolerance, bool applyTrimming,
                                               const PipeFrontFixedData* fixed, const ColumnTerms* terms,
                                               const char* title, std::map<int, OvPointer<const NCPredictions>>*,
                                               const NCDataMatrix<float>* offsets, const ColumnTerms* offsetTerms,
                                               std::map<unsigned long, float>* centring,
                                               const NCStringVector* texts,
                                               const NCIntegralVector<int, -99>* rows) const {
  const ProjectionModel* loaded = GetModel(model);
  if (loaded == nullptr || data == nullptr || variableIDs == nullptr || observationIDs == nullptr) {
    // The Release guard does not exist yet, so this early return has to give the model back
    // itself.
    if (loaded != nullptr) loaded->DecrementUseCount();
    return nullptr;
  }
  // Returns the pipe and the model on each way out, exceptions included. The pipe may be null,
  // since it is tested only after the guard is built.
  struct Release {
    const ProjectionModel* model;
    const PSPipe* pipe;
    ~Release() {
      if (pipe != nullptr) pipe->DecrementUseCount();
      model->DecrementUseCount();
    }
  } release{loaded, GetPSPipe(model)};
  std::unique_ptr<ModelInfo> info(GetModelInfo(model));
  if (release.pipe == nullptr || !info) return nullptr;
  // The class columns, the base models' variables and the adaptive pipe
  // take the data's rows as the observations: they get the picked rows.
  NCDataMatrix<float> picked;
  if (rows != nullptr && (ModelTypeE::IsDA(static_cast<ModelTypeE::CombinedType>(info->modelType)) ||
                          info->sourceModels.Size() > 0 || (offsets == nullptr && IsUsingAdaptivePredictions(model)))) {
    // From here data points to the local matrix, so added columns do not reach the caller's one.
    // Clearing rows keeps the pipe from picking a second time from rows already picked.
    picked = NCDataMatrix<float>::FromRowPlaces(*data, *rows);
    data = &picked;
    rows = nullptr;
  }
  if (ModelTypeE::IsDA(static_cast<ModelTypeE::CombinedType>(info->modelType)) &&
      loaded->GetPredictiveModel() != nullptr)
    AddPLSDAData(*loaded->GetPredictiveModel(), *data, *observationIDs, *variableIDs);
  // A top model reads its base models' exported variables, predicted for
  // the same rows.
  if (info->sourceModels.Size() > 0 &&
      !AddHierarchicalData(loaded, info.get(), data, variableIDs, observationIDs, missingTolerance, applyTrimming,
                           fixed, terms, nullptr))
    return nullptr;
  // Catches only the bool that signals a failed read; an NCError, such as the one for no
  // observations, passes on to the caller.
  try {
    // Given offsets are the caller's own adaptation: they win over the
    // model's adaptive pipe.
    const bool adaptive = offsets == nullptr && IsUsingAdaptivePredictions(model);
    NCDataMatrix<float> adaptiveOffsets;
    std::unique_ptr<ColumnTerms> adaptiveTerms;
    std::unique_ptr<PSData> piped(
        adaptive ? LoadAdaptively(model, data, variableIDs, observationIDs, missingTolerance, applyTrimming, fixed,
                                  terms, adaptiveOffsets, adaptiveTerms)
                 : release.pipe->Load(data, this, variableIDs, observationIDs, missingTolerance, applyTrimming,
                                      fixed, terms, checkPredictionsetMissing, offsets, offsetTerms, centring, texts,
                                      rows));
    if (!piped) return nullptr;
    // The pipe can leave out rows, so data that had observations may still arrive here with none.
    if (piped->GetXData() == nullptr || piped->GetXData()->values.SizeRows() == 0)
      throw NCError(NoPredictionObservationsText(info.get()));
    NCPredictions* predictions = loaded->Predict(piped.get(), title);
    // The offsets used go along with the predictions, from the adaptive pipe or from the caller;
    // without either, none are set.
    if (predictions != nullptr && adaptive)
      predictions->SetOffsets(adaptiveOffsets, adaptiveTerms.get());
    else if (predictions != nullptr && offsets != nullptr)
      predictions->SetOffsets(*offsets, offsetTerms);
    return predictions;
  } catch (bool) {
    // A stored part of the model could not be read.
    return nullptr;
  }
}

// Appends one column per Y term to data and its variable ID to variableIDs. Observations of the
// model take their values from its own Y; others get 0 or 1 from their default class, or missing
// values if they have none.
void NCProject::AddPLSDAData(const PredictiveModel& predictive, NCDataMatrix<float>& data,
                             const NCIntegralVector<unsigned long, 0>& observationIDs,
                             NCIntegralVector<unsigned long, 0>& variableIDs) const {
  // The observation IDs and the model number are read through ProjectionModel, so a predictive
  // model that is not one adds no columns.
  const auto* model = dynamic_cast<const ProjectionModel*>(&predictive);
  if (model == nullptr) return;
  const NCIntegralVector<unsigned long, 0>* modelIDs = model->GetObsIDs();
  const NCDataMatrix<float> Y = predictive.GetYVariables(true, true);
  const int k = predictive.SizeYTerms();
  std::unique_ptr<ModelInfo> info(GetModelInfo(model->GetModelNumber()));
  // Maps an observation ID to its row, counted from 1; emplace keeps the first row if an ID occurs
  // twice.
  std::map<unsigned long, int> modelRow;
  for (int i = 1; modelIDs != nullptr && i <= modelIDs->Size(); ++i) modelRow.emplace((*modelIDs)[i], i);
  std::vector<int> classes;
  if (info) {
    // Sorts the class numbers and drops repeats, so that Y column j stands for the j-th class:
    // used numbers 3, 1, 3 become 1, 3.
    const std::set<int> ordered(info->usedClassNumbers.begin(), info->usedClassNumbers.end());
    classes.assign(ordered.begin(), ordered.end());
  }
  const int first = data.SizeColumns() + 1;
  // A matrix without rows is only given its new width; otherwise the k columns are inserted after
  // the last one.
  if (data.SizeRows() == 0) {
    data.SetSize(0, data.SizeColumns() + k);
  } else {
    data.InsertColumns(first, k);
  }
  const NCObservations* observations = GetObservations();
  for (int i = 1; i <= data.SizeRows() && i <= observationIDs.Size(); ++i) {
    const unsigned long id = observationIDs[i];
    auto own = modelRow.find(id);
    for (int j = 1; j <= k; ++j) {
      // Stays missing if the model's Y does not reach this cell or the observation has no class.
      float value = NCMisVal<float>;
      if (own != modelRow.end()) {
        if (own->second <= Y.SizeRows() && j <= Y.SizeColumns()) value = Y[own->second][j];
      } else {
        const ObservationInfo* observation = observations != nullptr ? (*observations)[id] : nullptr;
        const int cls = observation != nullptr ? observation->GetDefaultClass() : 0;
        if (cls >= 1) {
          // Classes are matched by name. If the model uses classes 1 and 3, an observation whose
          // class has the name of class 3 gets 0 and 1; one whose class the model does not know
          // gets 0 and 0.
          value = 0.0f;
          if (cls <= static_cast<int>(classNames.size()) && info && j <= static_cast<int>(classes.size()) &&
              classNames[static_cast<std::size_t>(cls - 1)] ==
                  info->GetClassPhaseName(classes[static_cast<std::size_t>(j - 1)]))
            value = 1.0f;
        }
      }
      data(i, first + j - 1, value);
    }
  }
  const ColumnTerms* yTerms = predictive.GetYTerms();
  // One ID per added column keeps variableIDs level with the matrix; 0 marks a column without a Y
  // term.
  for (int j = 1; j <= k; ++j)
    variableIDs.push_back(yTerms != nullptr && j <= yTerms->Size() ? (*yTerms)[j].GetMotherVariable(1) : 0);
}

// Changes the arguments in place, and only for a batch model with trimToPhase set. If the dataset
// has phases but the model names none, all three stay as they are.
void NCProject::TrimPredictionData(int model, bool trimToPhase, NCIntegralVector<unsigned long, 0>& observationIDs,
                                   NCIntegralVector<unsigned long, 0>& variableIDs,
                                   NCDataMatrix<float>& data) const {
  if (!trimToPhase) return;
  std::unique_ptr<ModelInfo> info(GetModelInfo(model));
  if (!info || !info->batchModel) return;
  const bool hasPhases = GetObservations() != nullptr && GetObservations()->GetPhaseID() > 0;
  if (hasPhases && info->classOrPhase > 0) {
    std::unique_ptr<NCIntegralVector<int, -99>> rows(
        BatchUtilities::FindBatchPhaseIndexes(this, observationIDs, 0, info->classOrPhase, nullptr));
    NCIntegralVector<unsigned long, 0> kept;
    // Starts without rows but with the full width, so that whole rows can be appended.
    NCDataMatrix<float> keptData(0, data.SizeColumns(), NCMisVal<float>);
    // A null result counts as no rows, which ends in the error below.
    for (int r : rows ? *rows : NCIntegralVector<int, -99>()) {
      // Row places count from 1 and must exist in both the ID list and the matrix.
      if (r < 1 || r > observationIDs.Size() || r > data.SizeRows()) continue;
      kept.push_back(observationIDs[r]);
      keptData.push_back(data[r]);
    }
    if (kept.Size() == 0) throw NCError(NoPredictionObservationsText(info.get()));
    // IDs and data are replaced together, so row i still belongs to observation i when TrimPhase
    // gets them.
    observationIDs = kept;
    data = keptData;
    TrimPhase(info->classOrPhase, model, observationIDs, variableIDs, data);
  } else if (!hasPhases) {
    TrimPhase(0, model, observationIDs, variableIDs, data);
  }
}

// ------------------------------------------------------------ the prediction set

NCPredSet* NCProject::GetPredSet() {
  // Looks for a set in four places, in this order: the one the project holds, another live one,
  // the stored stream, and a new one made from dataset 1. Each way returns a count that the caller
  // must release.
  NCPredSet* live = nullptr;
  projectobjects::ForEach<NCPredSet>(this, [&](NCPredSet& set) {
    if (&set != predSet) live = &set;
  });
  if (predSet != nullptr) {
    predSet->IncrementUseCount();
    return predSet;
  }
  if (live != nullptr) {
    // This set is lent to the caller without becoming the project's held set.
    live->IncrementUseCount();
    return live;
  }
  const NCDataSet* primary = static_cast<const NCProject*>(this)->GetDataSet(1);
  if (primary == nullptr) throw NCError(CString(LanguageString::Get(10277)));
  // Gives the dataset back on every exit below, including the throw after a failed read.
  struct ReleaseDataSet {
    const NCDataSet* dataSet;
    ~ReleaseDataSet() { dataSet->DecrementUseCount(); }
  } releasePrimary{primary};
  NCPredSet* set = nullptr;
  CString unmatchedTitle;
  const CString stream = GetStreamName(PredictionSetStream, 0);
  if (dataSource != nullptr && dataSource->StreamExists(stream.GetString())) {
    set = new NCPredSet(this, nullptr);
    set->IAmCreated();
    try {
      // A failed read arrives as a bool; the half-read set is released and the user gets a
      // readable error.
      TryToRead(*set, stream.GetString());
    } catch (bool) {
      set->DecrementUseCount();
      throw NCError(CString(LanguageString::Get(10278)));
    }
    // New samples often come without the responses, or with a column more
    // or less than dataset 1: the set's columns name their variables by
    // ID, and a variable of the model the set lacks is predicted as
    // missing. Only a set that shares no variable with dataset 1 is of no
    // use to its models; the stored set stays on disk as it is.
    if (!SharesAVariable(*set, primary->GetVariableIDs(-1))) {
      // The title is needed for the message below and has to be copied before the set is released.
      unmatchedTitle = set->GetTitle();
      set->DecrementUseCount();
      set = nullptr;
    }
  }
  if (set == nullptr) {
    set = new NCPredSet(primary, this);
    set->IAmCreated();
  }
  predSet = set;
  // Two counts are in use now, one for predSet and one for the caller.
  set->IncrementUseCount();
  // The message comes last: a call of GetPredSet while it is shown finds the new set in place.
  if (!unmatchedTitle.IsEmpty()) {
    CString text;
    text.Format("The prediction set %s could not be matched to the dataset and was rebuilt from it.",
                unmatchedTitle.GetString());
    UserComm::GetUserComm()->InformUser(text.GetString(), "Prediction set", 0);
  }
  return set;
}

// Casts const away because the first request may read or build the set and store it in predSet.
const NCPredSet* NCProject::GetPredSet() const { return const_cast<NCProject*>(this)->GetPredSet(); }

PredSetManipulator* NCProject::GetPredSetManipulator(bool ownCopy) {
  NCPredSet* set = GetPredSet();
  auto* editor = new PredSetManipulator(this, set, ownCopy);
  // With an own copy the count from GetPredSet ends here; otherwise it is left standing for the
  // set being edited.
  if (ownCopy) set->DecrementUseCount();
  return editor;
}

void NCProject::WritePredSet(const NCPredSet& set) const {
  try {
    TryToWrite(set, GetStreamName(PredictionSetStream, 0).GetString());
  } catch (bool) {
    throw NCError(CString(LanguageString::Get(10276)));
  }
}

// With an editor its set becomes the project's; with null the stored set is deleted, and a later
// GetPredSet has to find or build another.
void NCProject::SavePredSet(const PredSetManipulator* editor, bool noWrite) {
  if (predSet != nullptr) {
    NCPredSet* held = predSet;
    predSet = nullptr;
    held->DecrementUseCount();
  }
  if (editor == nullptr) {
    ClearPredictionCache();
    const CString stream = GetStreamName(PredictionSetStream, 0);
    if (dataSource != nullptr && dataSource->StreamExists(stream.GetString()))
      dataSource->DeleteSource(stream.GetString());
    // Sent after the cache is empty and the stream is gone, so listeners that ask again do not get
    // the old results.
    Send(PredictionsInvalid, 0, nullptr, nullptr);
  } else {
    predSet = editor->GetPredSet();
    predSet->IncrementUseCount();
    // An unchanged set keeps the cached predictions and is not written again.
    if (predSet->IsDirty()) {
      ClearPredictionCache();
      // noWrite skips only this storing; the cache is cleared and listeners are told all the same.
      if (!noWrite) WritePredSet(*predSet);
      Send(PredictionsInvalid, 0, nullptr, nullptr);
    }
  }
  if (IsDirty()) Save();
}

// Takes over the editor's set while editing goes on. Unlike SavePredSet it always stores a changed
// set, sends PredictionSetChanged and does not save the project.
void NCProject::UpdatedPredSet(const PredSetManipulator* editor) {
  if (editor == nullptr) return;
  NCPredSet* set = editor->GetPredSet();
  if (set != predSet) {
    // The new set is counted before the old one is released, so the member passes from one held
    // set to the other.
    set->IncrementUseCount();
    if (predSet != nullptr) predSet->DecrementUseCount();
    predSet = set;
  }
  if (set->IsDirty()) {
    ClearPredictionCache();
    WritePredSet(*set);
    Send(PredictionSetChanged, 0, nullptr, nullptr);
  }
}

void NCProject::DeletePredictionset() {
  const CString stream = GetStreamName(PredictionSetStream, 0);
  // Without a stored set nothing happens: the cache stays and no message is sent.
  if (dataSource == nullptr || !dataSource->StreamExists(stream.GetString())) return;
  ClearPredictionCache();
  dataSource->DeleteSource(stream.GetString());
  Send(PredictionsInvalid, 0, nullptr, nullptr);
}
