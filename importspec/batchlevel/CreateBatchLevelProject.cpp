// Creating a batch-level project: the new project on the record's target
// source, its primary dataset from dataset 1 of the observation level and
// one secondary dataset per further dataset of the record, the import logs,
// the save, and the link from every source model to the new project.
//
// Nothing is left half-done: what can refuse the creation is checked before
// anything is written; a failure before the new project is saved removes
// what the creation wrote to the target; the source models record the new
// project only after every one of them is known to accept it.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/BatchLevelInfo.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/components/DatasetComponents.h"
#include "dataset/dataset/NCDataSet.h"
#include "importspec/batchlevel/CreateBatchLevel.h"
#include "importspec/batchlevel/CreateBatchLevelComponents.h"
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/options/NCModelOptions.h"
#include "model/predictions/NCPredictions.h"
#include "model/project/ModelChangeInfo.h"
#include "model/utilities/ModelUtilities.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/options/NCProjectOptions.h"
#include "project/predset/NCPredSet.h"
#include "project/predset/PredSetManipulator.h"
#include "streams/source/CompoundFileStreamSource.h"
#include "streams/source/PureCompoundFileStreamSource.h"
#include "utilities/datetime/OvTime.h"
#include "utilities/files/OvPath.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/strings/OvString.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using DataSetUse = OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>>;

// Gives back one use instead of deleting, because the predictions are use-counted: whoever else
// holds a use keeps them alive. With this deleter a unique_ptr returns the use on every way out of
// a scope, including `continue` and exceptions.
struct PredictionsRelease {
  void operator()(const NCPredictions* predictions) const {
    if (predictions != nullptr) predictions->DecrementUseCount();
  }
};
using PredictionsUse = std::unique_ptr<const NCPredictions, PredictionsRelease>;

// The same arrangement for the project under construction. Resetting the pointer gives the use
// back, while release() passes it on untouched, which is how Execute hands a finished project to
// its caller.
struct ProjectRelease {
  void operator()(NCProject* project) const {
    if (project != nullptr) project->DecrementUseCount();
  }
};
using ProjectUse = std::unique_ptr<NCProject, ProjectRelease>;

// "1", "1 and 2", "1, 2 and 3".
std::string JoinedList(const std::vector<std::string>& items) {
  // FormatStringVector works on CString, so the items are converted first. Three models numbered
  // 1, 2 and 3 become "1, 2 and 3" in the log.
  std::vector<CString> texts;
  texts.reserve(items.size());
  for (const std::string& item : items) texts.emplace_back(item.c_str());
  return OvString::FormatStringVector(texts, ", ", " and ").GetString();
}

// The local time in square brackets followed by an empty line; it opens the import log of primary
// and secondary datasets alike. The text takes 19 characters, well within the buffer.
std::string TimeLine() {
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  std::tm local{};
  ovlocaltime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return std::string("[") + text + "]\n\n";
}

// The source keeps the position of the walk itself, so nothing else may walk or change its streams
// meanwhile. The names are copied into the set and stay usable after streams have been deleted.
std::set<std::string> StreamNames(const OvStreamSource& source) {
  std::set<std::string> names;
  for (const char* name = source.GetFirstStreamName(); name != nullptr; name = source.GetNextStreamName())
    names.insert(name);
  return names;
}

// An empty path counts as no file, and so does a path that cannot be examined. The error_code form
// is needed because Execute also calls this while handling an exception, where a second one would
// replace the original.
bool FileExists(const std::string& path) {
  std::error_code ignored;
  return !path.empty() && std::filesystem::exists(path, ignored);
}

// The position of the connected project's file name in the record, from 1;
// 0 when the record does not name it.
int ConnectedEntry(const ModelInfo& info, const CString& fileName) {
  // These lists count from 1, whereas batchLevelCreationInfos is a std::vector counting from 0:
  // the recipe that belongs to entry p is element p - 1. The first match wins.
  for (int p = 1; p <= info.batchLevelProjectPaths.Size(); ++p)
    if (info.batchLevelProjectPaths[p] == fileName) return p;
  return 0;
}

// CheckBeforeCreation and RecordInSourceModels must both look up the record under this same name,
// otherwise the check would cover another entry than the one that is replaced. A missing target or
// path is treated as an empty one.
CString TargetFileName(const OvStreamSource* target) {
  const char* path = target != nullptr ? target->GetStreamFileName() : nullptr;
  return OvGetFileName(path != nullptr ? path : "");
}

}  // namespace

// The kind of source decides who knows the path, so the two compound file types are tried before
// the general GetSourceFileName. Without a data source both casts give null and the result is
// empty; a null path also becomes an empty string.
CString CreateBatchLevel::ObservationProjectPath() const {
  const OvStreamSource* source = obsProject->GetDataSource();
  if (const auto* compound = dynamic_cast<const CompoundFileStreamSource*>(source)) {
    const char* path = compound->GetCompoundFileName();
    return CString(path != nullptr ? path : "");
  }
  if (const auto* pure = dynamic_cast<const PureCompoundFileStreamSource*>(source)) {
    const char* path = pure->GetStreamFileName();
    return CString(path != nullptr ? path : "");
  }
  return source != nullptr ? source->GetSourceFileName() : CString();
}

// Only reads, and throws NCError at the first obstacle. Execute calls it before it touches the
// target, so a refusal here needs no cleaning up. The size test matters because recipes and models
// are paired by position: levelInfos[m] is the recipe of models[m] in BuildDataset and
// RecordInSourceModels.
void CreateBatchLevel::CheckBeforeCreation() const {
  if (components->models.empty() || components->levelInfos.size() != components->models.size())
    throw NCError(CString("Internal Error: unable to create the batch level project."));
  // BuildDataset casts each model by reference, which would throw std::bad_cast in the middle of
  // the creation if one were of another type.
  for (const ProjectionModel* model : components->models)
    if (dynamic_cast<const NCBatchModel*>(model) == nullptr)
      throw NCError(CString("Internal Error: unable to create the batch level project."));
  // Numbers below 1 are refused without asking the project. BuildDataset repeats the test for a
  // missing dataset, but by then the new project has been started and must be removed again.
  for (int number : components->secondaryDatasets) {
    const NCDataSet* found = number >= 1 ? obsProject->GetDataSet(number) : nullptr;
    if (found == nullptr) {
      CString text;
      text.Format("The observation level project has no dataset %d to convert.", number);
      throw NCError(text);
    }
  }
  // A model whose entry for this file cannot be replaced would stop the
  // recording half-way; it is refused before anything is written.
  const CString fileName = TargetFileName(components->targetSource);
  for (const ProjectionModel* model : components->models) {
    const std::unique_ptr<ModelInfo> info(obsProject->GetModelInfo(model->GetModelNumber()));
    if (!info) throw NCError(CString("Internal Error: the batch model has no model information."));
    // Entry 0 means that a new entry will be appended, which always works. An existing entry needs
    // its recipe: with entry 2 and only one stored recipe, 2 > 1 refuses the model, since
    // RecordInSourceModels would otherwise write to element 1 of a vector of size one.
    const int entry = ConnectedEntry(*info, fileName);
    if (entry > 0 && static_cast<std::size_t>(entry) > info->batchLevelCreationInfos.size())
      throw NCError(
          CString("This batch model was made by a develop version of this program. You will need to re-create "
                  "this batch model to be able to create upper level projects."));
  }
}

// The new project is stored in the caller's pointer before anything else can throw. Execute relies
// on this: when a later step or Init fails, it finds the unfinished project there and can give
// back its use.
void CreateBatchLevel::CreateProject(OvStreamSource* source, NCProject*& project, const NCProjectOptions* options) {
  project = new NCProject;
  project->IAmCreated();
  if (options != nullptr) project->SetProjectOptions(*options);
  project->SetConnectedProjectPathAndID(obsProject->GetProjectID(), ObservationProjectPath().GetString(),
                                        static_cast<int>(components->models.size()));
  if (!project->Init(source, true)) throw NCError(CString("The project could not be created."));
}

// Runs one model's recipe. Each builder appends its columns at the right of the matrix and pushes
// its descriptors in the same order, so the order of the recipe's components is the order of the
// columns. A null prediction is allowed and is passed on to the builders.
void CreateBatchLevel::AddModelColumns(DatasetComponents& parts, const NCDataContainerBase& container,
                                       const NCBatchModel& model, const CreateBatchLevelInfo& recipeOfModel,
                                       const ModelPredictionBase* prediction, const PredSetManipulator* editor) {
  // A copy: the record may be the model's own information.
  const CreateBatchLevelInfo recipe = recipeOfModel;
  Matrix& matrix = *parts.data;
  Descriptors& descriptors = *parts.variables;
  // Has to come before the builders: they take the current model's batches, phase name and
  // maturity grid from members of this object, not from parameters, and would otherwise work with
  // those of the preceding model.
  CacheModelData(prediction, container, model);
  for (const BatchLevelComponent& component : recipe.GetComponents()) {
    switch (component.GetType()) {
      case BatchLevelComponent::Duration:
        AddDuration(matrix, descriptors, prediction);
        break;
      case BatchLevelComponent::EndPoint:
        AddEndPoint(matrix, descriptors, prediction, editor);
        break;
      case BatchLevelComponent::Scores:
        AddScores(matrix, descriptors, prediction, component.GetIndex());
        break;
      case BatchLevelComponent::RawData:
        AddVariables(matrix, descriptors, prediction, component.GetIndex(), model);
        break;
      case BatchLevelComponent::RawDataExcluded:
        AddExclVariables(matrix, descriptors, prediction, component.GetIndex(), container, model);
        break;
      case BatchLevelComponent::Summary:
        AddSummary(matrix, descriptors, prediction, component.GetSummaryMask(), component.GetIndex(), model);
        break;
      case BatchLevelComponent::SummaryExcluded:
        break;
    }
  }
}

// Predicts the observations collected in the editor. Null has three meanings that the callers must
// tell apart: both flags false means that there was nothing to predict or no result, `refused`
// that trimming failed, `emptied` that trimming left no observation. A non-null result carries one
// use that the caller gives back.
const NCPredictions* CreateBatchLevel::PredictEditedSet(const NCBatchModel& model, const PredSetManipulator& editor,
                                                        const BatchInfoVector* batches, bool& refused,
                                                        bool& emptied) {
  refused = emptied = false;
  const NCPredSet* set = editor.GetPredSet();
  if (set == nullptr || set->GetObsIDs() == nullptr || set->GetObsIDs()->Size() == 0) return nullptr;
  // Trimming shortens the data and the identifiers it is given, so it works on local variables and
  // the editor's set keeps its full content.
  NCDataMatrix<float> data = *set->GetData();
  NCIntegralVector<unsigned long, 0> variableIDs = *set->GetVarIDs();
  NCIntegralVector<unsigned long, 0> observationIDs = *set->GetObsIDs();
  const CString title = set->GetTitle();
  const int number = model.ProjectionModel::GetModelNumber();
  try {
    // The batches are determined before and after trimming, and those that vanished are
    // remembered. If the observations belong to batches 1, 1, 2 and 3 before and to 1 and 3 after,
    // batch 2 is appended to droppedBatches. The set also removes repeats, so a batch is appended
    // once per call.
    const NCIntegralVector<int, -99> before = BatchUtilities::GetBatchIndexes(obsProject, &observationIDs, batches);
    obsProject->TrimPredictionData(number, true, observationIDs, variableIDs, data);
    const NCIntegralVector<int, -99> after = BatchUtilities::GetBatchIndexes(obsProject, &observationIDs, batches);
    std::set<int> dropped(before.begin(), before.end());
    for (int b : after) dropped.erase(b);
    for (int b : dropped) droppedBatches.push_back(b);
  } catch (const NCError&) {
    // A model whose phase cannot be cut out of these data adds no columns.
    refused = true;
    // Only NCError is turned into a refusal; other exceptions pass through and end the whole
    // operation.
    return nullptr;
  }
  // Reported apart from a refusal because the callers differ: BuildDataset skips the model in both
  // cases, whereas ExecutePredictionSet still runs the recipe of a model whose data were emptied.
  if (observationIDs.Size() == 0) {
    emptied = true;
    return nullptr;
  }
  // The tolerance for missing values and the trimming option come from the model's own options, so
  // that the new observations are treated by the model's rules.
  return obsProject->GetPredictions(number, &data, &variableIDs, &observationIDs,
                                    model.GetModelOptions()->rowMissingTolerance,
                                    model.GetModelOptions()->IsTrimmedAsWorkset(), nullptr, nullptr, title.GetString(),
                                    nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Builds one dataset of the new project from the observation-level dataset of the same number. For
// dataset 1 the models themselves supply scores and values; for further datasets each model first
// predicts the observations of its phase. The editor is shared by all calls and is refilled for
// each model.
void CreateBatchLevel::BuildDataset(NCProject& project, int number, PredSetManipulator& editor) {
  DataSetUse held;
  // Dataset 1 is already held by the member `dataset`. Another dataset is held for the duration of
  // this call, so `container` must not be kept beyond it.
  if (number != 1) held.Reset(obsProject->GetDataSet(number));
  const NCDataSet* container = number == 1 ? dataset.Get() : held.Get();
  if (container == nullptr) {
    CString text;
    text.Format("The observation level project has no dataset %d to convert.", number);
    throw NCError(text);
  }
  // Execute has tested this for dataset 1 only. For a further dataset the failure appears here,
  // after the project was started, and Execute then clears the target.
  if (container->GetBatchInfoVector() == nullptr) {
    CString text;
    text.Format("Batch information is missing in the dataset %s.", container->GetName().GetString());
    throw NCError(text);
  }

  auto parts = std::make_unique<DatasetComponents>();
  SetUpComponents(*parts);
  Matrix& matrix = *parts->data;
  Descriptors& descriptors = *parts->variables;
  // The batches come first because they set up the rows; the column builders below only append
  // columns and write into existing rows.
  AddBatches(matrix, *parts->observations, *container);
  // The batch conditions enclose the model columns: this call puts one part before them, and the
  // call after the loop puts the other part behind them. Moving either call changes the column
  // order.
  AddBatchConditions(matrix, descriptors, *container, 0);

  for (std::size_t m = 0; m < components->models.size(); ++m) {
    const auto& model = dynamic_cast<const NCBatchModel&>(*components->models[m]);
    // PredictEditedSet only appends to this list, so it is emptied for every model; batches
    // dropped for one phase would otherwise count as dropped for the next.
    droppedBatches = NCIntegralVector<int, -99>();
    PredictionsUse predictions;
    // `prediction` only borrows: it points to the model, which the record holds, or to the object
    // held by `predictions`, which lives until the end of this pass. It stays null when the
    // dataset has no rows of the model's phase, and the recipe then still runs.
    const ModelPredictionBase* prediction = nullptr;
    if (number == 1) {
      prediction = &model;
    } else {
      const std::unique_ptr<ModelInfo> info(obsProject->GetModelInfo(model.ProjectionModel::GetModelNumber()));
      const int phase = info ? info->classOrPhase : 0;
      const std::unique_ptr<NCIntegralVector<int, -99>> rows(BatchUtilities::FindBatchPhaseIndexes(
          obsProject, *container->GetObsIDs(), 0, phase, container->GetBatchInfoVector()));
      if (rows && rows->Size() > 0) {
        // The editor still contains the observations of the model or dataset handled before. After
        // clearing, rows 3 and 4 of dataset 2, for example, are inserted as dataset number 2 with
        // the identifiers found at positions 3 and 4.
        editor.Clear();
        for (int row : *rows) editor.InsertObservation(number, (*container->GetObsIDs())[row]);
        bool refused = false, emptied = false;
        predictions.reset(PredictEditedSet(model, editor, container->GetBatchInfoVector(), refused, emptied));
        // Data that trimming refuses or empties give this model no columns.
        if (refused || emptied) continue;
        prediction = predictions.get();
      }
    }
    // Predictions without observations add no columns. A null prediction passes this test on
    // purpose of the condition's first half and reaches AddModelColumns.
    if (prediction != nullptr && (prediction->GetObsIDs() == nullptr || prediction->GetObsIDs()->Size() == 0))
      continue;

    AddModelColumns(*parts, *container, model, components->levelInfos[m], prediction, &editor);
  }
  AddBatchConditions(matrix, descriptors, *container, 1);

  // Only the primary dataset gets phase names, one per model in the order of the record's models,
  // and the name chosen in the record. A secondary dataset keeps the name of the dataset it was
  // made from.
  if (number == 1) {
    NCStringVector phases;
    for (const ProjectionModel* model : components->models)
      phases.push_back(ModelUtilities::GetPhaseName(obsProject, model->GetModelNumber()));
    parts->batchImportSettings->SetPhaseID(2);
    parts->batchImportSettings->SetBLPhaseNames(&phases);
    parts->name = components->datasetName;
  } else {
    parts->name = container->GetName();
  }
  // The returned use is held until the log text is set. A null result is turned into an exception
  // so that Execute removes what was written so far.
  DataSetUse created(project.CreateDataset(parts.get(), false));
  if (created.Get() == nullptr) throw NCError(CString("Failed to create dataset."));
  SetLogText(created.Get());
}

// A secondary dataset gets a single sentence. The primary dataset gets the path of the observation
// level, the model numbers and the recipes, where models with equal recipes share one paragraph.
void CreateBatchLevel::SetLogText(NCDataSet* dataSet) {
  std::string log = TimeLine();
  if (dataSet->GetNumber() != 1) {
    log += "Batch level secondary dataset created.";
    dataSet->SetImportLog(log.c_str());
    return;
  }
  std::vector<std::string> numbers;
  for (const ProjectionModel* model : components->models) numbers.push_back(std::to_string(model->GetModelNumber()));
  log += "Batch level project created from " + std::string(ObservationProjectPath().GetString()) + " using model " +
         JoinedList(numbers) + ".\n\n";
  log += "The dataset was created using:\n";

  // True when the recipe names one particular X term. Such an index counts within the model's own
  // X terms, so equal recipes of two models can mean different variables and must not share a
  // paragraph.
  const auto singleTerm = [](const CreateBatchLevelInfo& recipe) {
    for (const BatchLevelComponent& component : recipe.GetComponents())
      if (component.GetType() == BatchLevelComponent::RawData && component.GetIndex() > 0) return true;
    return false;
  };
  const std::size_t count = components->models.size();
  std::vector<bool> grouped(count, false);
  const NCIntegralVector<unsigned long, 0>* primaryIDs = dataset.Get() != nullptr ? dataset->GetVarIDs() : nullptr;
  // Each pass takes the first model not yet described and collects the later ones with the same
  // recipe. With recipes A, B, A the first pass describes models 1 and 3 together, the second
  // describes model 2, and the third is skipped.
  for (std::size_t first = 0; first < count; ++first) {
    if (grouped[first]) continue;
    grouped[first] = true;
    std::vector<std::size_t> group{first};
    const CreateBatchLevelInfo& recipe = components->levelInfos[first];
    if (!singleTerm(recipe))
      for (std::size_t later = first + 1; later < count; ++later)
        if (!grouped[later] && components->levelInfos[later] == recipe) {
          grouped[later] = true;
          group.push_back(later);
        }
    std::vector<std::string> entries;
    for (std::size_t m : group) {
      const int number = components->models[m]->GetModelNumber();
      entries.push_back(std::string(ModelUtilities::GetPhaseName(obsProject, number).GetString()) + " (model " +
                        std::to_string(number) + ")");
    }
    log += "\nPhase: " + JoinedList(entries) + "\n";
    // A single X term is named by its variable's position in dataset 1.
    CreateBatchLevelInfo named;
    // The terms of the group's first model are sufficient: a recipe that needs them is never
    // grouped, so that model is then the only one.
    const ColumnTerms* terms = components->models[first]->GetXTerms();
    for (const BatchLevelComponent& component : recipe.GetComponents()) {
      if (component.GetType() == BatchLevelComponent::RawData && component.GetIndex() > 0) {
        // If the recipe names term 2 and that term's variable is the fifth in dataset 1, the
        // logged component gets 5. The position stays 0 when the term, the identifiers or the
        // variable cannot be found. Only the logged recipe is changed, not the stored one.
        int position = 0;
        if (terms != nullptr && component.GetIndex() <= terms->Size() && primaryIDs != nullptr) {
          const unsigned long mother = (*terms)[component.GetIndex()].GetMotherVariable(1);
          for (int i = 1; i <= primaryIDs->Size() && position == 0; ++i)
            if ((*primaryIDs)[i] == mother) position = i;
        }
        named.push_back(BatchLevelComponent(component.GetType(), component.GetSummaryMask(), position));
      } else {
        named.push_back(component);
      }
    }
    const CString recipeLog = named.GetLog(dataset.Get());
    if (!recipeLog.IsEmpty())
      log += recipeLog.GetString();
    else
      log += group.size() == 1 ? "* Nothing was included from this phase\n" : "* Nothing was included from these phases\n";
  }
  log += "\n";
  dataSet->SetImportLog(log.c_str());
}

// Must run after the new project has been saved, since it makes the models refer to it. Project
// identifier, file name and recipe form parallel lists: a new entry is appended to all three, so
// that a recipe can later be found by the position of its project.
void CreateBatchLevel::RecordInSourceModels(const NCProject& created) {
  const CString fileName = TargetFileName(components->targetSource);
  for (std::size_t m = 0; m < components->models.size(); ++m) {
    const std::unique_ptr<ModelInfo> info(obsProject->GetModelInfo(components->models[m]->GetModelNumber()));
    if (!info) continue;
    const int entry = ConnectedEntry(*info, fileName);
    if (entry == 0) {
      info->batchLevelProjectIDs.push_back(created.GetProjectID());
      info->batchLevelProjectPaths.push_back(fileName);
      info->batchLevelCreationInfos.push_back(components->levelInfos[m]);
    } else {
      // The new identifier replaces the old one under the same file name, so creating the project
      // again does not add a second entry. Entry 2 is element 1 of the recipes;
      // CheckBeforeCreation has made sure that this element exists.
      if (entry <= info->batchLevelProjectIDs.Size()) info->batchLevelProjectIDs(entry) = created.GetProjectID();
      info->batchLevelProjectPaths(entry, fileName);
      info->batchLevelCreationInfos[static_cast<std::size_t>(entry - 1)] = components->levelInfos[m];
    }
    // The information object is freed at the end of each pass, so the changes last only because
    // they are saved here.
    obsProject->SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
  }
}

// Runs the whole creation and returns the saved project with one use that the caller must give
// back. Up to the save, a failure clears the target and passes on the original exception; after
// it, the new project stays on the target whatever happens.
NCProject* CreateBatchLevel::Execute(const NCProjectOptions* options) {
  OvStreamSource* target = components->targetSource;
  // A set levelProject means that this object is tied to an existing batch-level project, for
  // which the secondary dataset functions are meant.
  if (target == nullptr || levelProject != nullptr)
    throw NCError(CString("Internal Error: unable to create the batch level project."));
  if (dataset.Get() == nullptr || dataset->GetBatchInfoVector() == nullptr) {
    CString text;
    text.Format("Batch information is missing in the dataset %s.",
                dataset.Get() != nullptr ? dataset->GetName().GetString() : "");
    throw NCError(text);
  }
  CheckBeforeCreation();

  const std::unique_ptr<PredSetManipulator> editor(obsProject->GetPredSetManipulator(true));
  // What the target held is noted before the first write. If it had stream A and the failed
  // creation added B, the comparison leaves only B to be deleted.
  const std::set<std::string> streamsBefore = StreamNames(*target);
  const std::string targetPath = target->GetStreamFileName() != nullptr ? target->GetStreamFileName() : "";
  // Tells a file that this creation brought into being from one that was already there; only the
  // former may be removed after a failure.
  const bool fileBefore = FileExists(targetPath);

  NCProject* made = nullptr;
  ProjectUse project;
  try {
    try {
      CreateProject(target, made, options);
    } catch (...) {
      // CreateProject may have made the object before it threw. Taking it over here lets the outer
      // handler give back its use; if nothing was made, the pointer is null and nothing happens.
      project.reset(made);
      throw;
    }
    project.reset(made);
    // The primary dataset is built first and becomes dataset 1 of the new project. SetLogText
    // depends on that number to choose between the full log and the short sentence.
    BuildDataset(*project, 1, *editor);
    for (int number : components->secondaryDatasets) BuildDataset(*project, number, *editor);
    if (!project->Save()) throw NCError(CString("The project could not be saved."));
  } catch (...) {
    // The target is left as it was given: no half-built project in it.
    project.reset();
    // The names are collected completely before the first deletion, because the source walks its
    // streams with a position of its own. The project has been released just before, so it no
    // longer uses streams that are about to go.
    std::vector<std::string> written;
    for (const std::string& name : StreamNames(*target))
      if (streamsBefore.count(name) == 0) written.push_back(name);
    for (const std::string& name : written) target->DeleteSource(name.c_str());
    // An error while removing the file is ignored so that the caller receives the exception that
    // stopped the creation, not one from the cleaning up.
    if (!fileBefore && FileExists(targetPath)) {
      std::error_code ignored;
      std::filesystem::remove(targetPath, ignored);
    }
    throw;
  }

  // The links are recorded first, then the batch information is marked as changed, and only then
  // is the observation level saved, so that this one save covers both.
  RecordInSourceModels(*project);
  obsProject->SetBatchInfoDirty(true);
  if (!obsProject->Save()) {
    // The new project is complete on its target; the caller learns that the
    // observation level does not hold the link on disk yet.
    throw NCError(CString("The batch level project was created, but the observation level project could not be "
                          "saved."));
  }
  // Gives the use to the caller instead of returning it. On the exception just above, by contrast,
  // the use is given back while the project remains on its target.
  return project.release();
}
