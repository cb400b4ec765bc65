// Keeping an existing batch-level project in step with its observation
// level: the batch-level counterpart of a dataset added to the observation
// level, and of the observation level's prediction set. Each source model
// runs its recipe as stored for this batch-level project, on predictions
// for the new observations of its phase.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dataset/components/DatasetComponents.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/project/NCDataContainerBase.h"
#include "dataset/batch/BatchUtilities.h"
#include "importspec/batchlevel/CreateBatchLevel.h"
#include "importspec/batchlevel/CreateBatchLevelComponents.h"
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/predictions/NCPredictions.h"
#include "newvariables/GenVarAsDSToDS.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"
#include "project/predset/PredSetManipulator.h"
#include "spectral/SpectralModel.h"
#include "utilities/usercomm/UserComm.h"

namespace {

// Gives back the one use that PredictEditedSet returned, also when the loop leaves a model early
// with `continue` or an exception.
struct SecondaryPredictionsRelease {
  void operator()(const NCPredictions* predictions) const {
    if (predictions != nullptr) predictions->DecrementUseCount();
  }
};

// The recipe the model keeps for the batch-level project; empty when it
// keeps none.
CreateBatchLevelInfo StoredRecipe(const ModelInfo& info, unsigned long projectID) {
  // The search goes by project identifier, not by file name. Position 2 belongs to element 1 of
  // the recipes; an identifier without a recipe at its position is passed over and the search goes
  // on.
  for (int p = 1; p <= info.batchLevelProjectIDs.Size(); ++p)
    if (info.batchLevelProjectIDs[p] == projectID && static_cast<std::size_t>(p) <= info.batchLevelCreationInfos.size())
      return info.batchLevelCreationInfos[static_cast<std::size_t>(p - 1)];
  return CreateBatchLevelInfo();
}

bool HasDatasetNamed(const NCProject& project, const CString& name) {
  for (const CString& existing : project.GetDataSetNames())
    if (existing == name) return true;
  return false;
}

}  // namespace

// Fills the components with the batch-level rows and columns for any container, be it a dataset or
// the prediction set. It needs an existing batch-level project, whose identifier selects each
// model's recipe. The caller names the dataset and creates it from the components.
void CreateBatchLevel::ExecutePredictionSet(DatasetComponents& parts, const NCDataContainerBase* container) {
  if (levelProject == nullptr || container == nullptr || container->GetObsIDs() == nullptr)
    throw NCError(CString("Internal Error: unable to create the batch level dataset."));
  SetUpComponents(parts);
  AddBatches(*parts.data, *parts.observations, *container);
  AddBatchConditions(*parts.data, *parts.variables, *container, 0);
  // The editors below receive the address of this list, so it must live longer than each of them.
  NCIntegralVector<unsigned long, 0> primaryIDs = NCDataSet::GetVariableIDs(obsProject, 1);
  const NCIntegralVector<unsigned long, 0>& observations = *container->GetObsIDs();

  for (const ProjectionModel* source : components->models) {
    const auto* model = dynamic_cast<const NCBatchModel*>(source);
    if (model == nullptr) continue;
    // Cleared for each model because PredictEditedSet only adds to it.
    droppedBatches = NCIntegralVector<int, -99>();
    const int number = model->ProjectionModel::GetModelNumber();
    const std::unique_ptr<ModelInfo> info(obsProject->GetModelInfo(number));
    if (!info) continue;
    // A model that keeps no recipe for this project adds no columns.
    const CreateBatchLevelInfo recipe = StoredRecipe(*info, levelProject->GetProjectID());
    if (recipe.GetComponents().empty()) continue;

    // The rows of the container that belong to this model's phase, counted from 1. A null result
    // is treated as no rows, and row numbers outside the container are ignored.
    const std::unique_ptr<NCIntegralVector<int, -99>> rows(
        BatchUtilities::FindBatchPhaseIndexes(obsProject, observations, 0, info->classOrPhase, nullptr));
    PredSetManipulator editor(obsProject, &primaryIDs);
    const NCDataMatrix<float>* data = container->GetData();
    for (int row : rows ? *rows : NCIntegralVector<int, -99>()) {
      if (row < 1 || row > observations.Size()) continue;
      // A positive number names the dataset that the row comes from, so the observation can be
      // inserted by its identifier. Otherwise the values exist only in the container, and the row
      // is appended with its description and its own values; a row that lacks either is left out.
      const int from = container->GetDSSource(row);
      if (from > 0) {
        editor.InsertObservation(from, observations[row]);
      } else if (data != nullptr && row <= data->SizeRows() && container->GetObservationInfo(row) != nullptr) {
        const NCDataVector<float> values = (*data)[row];
        editor.AppendObservation(container->GetObservationInfo(row), &values, false);
      }
    }
    std::unique_ptr<const NCPredictions, SecondaryPredictionsRelease> predictions;
    const ModelPredictionBase* prediction = nullptr;
    // Without observations, or when trimming removes all of them, the prediction stays null and
    // the recipe still runs, so the model's columns are not dropped for that reason. A refusal
    // skips the model, and a missing result without either flag is an error.
    if (editor.SizeObservations() > 0) {
      bool refused = false, emptied = false;
      predictions.reset(PredictEditedSet(*model, editor, container->GetBatchInfoVector(), refused, emptied));
      if (refused) continue;
      if (!emptied && !predictions) throw NCError(CString("Predictions could not be computed."));
      prediction = predictions.get();
    }
    AddModelColumns(parts, *container, *model, recipe, prediction, &editor);
  }
  AddBatchConditions(*parts.data, *parts.variables, *container, 1);
}

// Returns the wanted name unchanged if it is free. Otherwise the digits at its end are cut off and
// numbers are tried from 2 upwards, so a taken "12" leads to "2", then "3".
CString CreateBatchLevel::FreeDatasetName(const CString& wanted) const {
  if (!HasDatasetNamed(*levelProject, wanted)) return wanted;
  // "Run7" becomes "Run2", "Run3", ...; a name of digits only becomes the
  // next free number.
  std::string base = wanted.GetString();
  while (!base.empty() && base.back() >= '0' && base.back() <= '9') base.pop_back();
  // The loop ends because the project has a finite number of names and every pass tries a new one.
  for (int k = 2;; ++k) {
    const CString candidate((base + std::to_string(k)).c_str());
    if (!HasDatasetNamed(*levelProject, candidate)) return candidate;
  }
}

// Applies the batch-level project's spectral filter, if it has one, to the new dataset, so that
// its values are on the same footing as those the filter was made for.
void CreateBatchLevel::CompleteSecondaryDataset(NCDataSet* created) const {
  NCProjectBase::StreamTypes kind = NCProjectBase::AnySpectralModelStream;
  if (SpectralModel* filter = levelProject->GetSpectralModel(kind)) {
    // Gives back the filter's use at the end of the block, even if the transformation throws.
    struct Release {
      SpectralModel* model;
      ~Release() { model->DecrementUseCount(); }
    } release{filter};
    // Wavelet compression of time series is no filter of the data.
    if (kind != NCProjectBase::WaveletCompressionTimeSeriesStream &&
        kind != NCProjectBase::WaveletDenoisingTimeSeriesStream)
      filter->TransformDataSet(created);
  }
}

// Converts one observation-level dataset and adds it to the existing batch-level project. The
// steps depend on each other: the dataset is created, then filtered, and only then are derived
// variables generated for it.
void CreateBatchLevel::CreateBatchLevelSecondaryDataset(int number, const char* name, bool flag) {
  if (levelProject == nullptr) throw NCError(CString("Internal Error: unable to create the batch level dataset."));
  OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>> source(number >= 1 ? obsProject->GetDataSet(number) : nullptr);
  if (source.Get() == nullptr) {
    CString text;
    text.Format("The observation level project has no dataset %d to convert.", number);
    throw NCError(text);
  }
  DatasetComponents parts;
  ExecutePredictionSet(parts, source.Get());

  // A name passed in goes first, then the one in the record; both are used as they are. Only when
  // both are empty is a free name derived from the source dataset. The result is also written back
  // to the record.
  CString chosen = name != nullptr && name[0] != '\0' ? CString(name) : components->datasetName;
  if (chosen.IsEmpty()) chosen = FreeDatasetName(source->GetName());
  components->datasetName = chosen;
  parts.name = chosen;
  OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>> created(levelProject->CreateDataset(&parts, flag));
  if (created.Get() == nullptr) throw NCError(CString("Failed to create dataset."));
  CompleteSecondaryDataset(created.Get());

  // The batch level's own derived variables, recomputed for the new rows.
  OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>> primary(levelProject->GetDataSet(1));
  if (primary.Get() == nullptr) return;
  GenVarAsDSToDS generator(primary.Get(), created.Get());
  if (!generator.HasVariablesToGenerate(nullptr)) return;
  generator.Execute(true);
  // The dataset already exists at this point, so a failure to generate variables is shown to the
  // user and not thrown; without a user interface it passes silently.
  if (const char* message = generator.GetErrorMessage())
    if (UserComm* user = UserComm::GetUserComm()) user->FatalError(message, "Generate Variables");
}

// Makes a batch-level dataset from the observation level's current prediction set. The set is
// marked anonymous while it is being used, and both the normal way out and the handler must mark
// it as created again.
void CreateBatchLevel::ExecutePredictionSet() {
  if (levelProject == nullptr) throw NCError(CString("Internal Error: unable to create the batch level dataset."));
  const std::unique_ptr<PredSetManipulator> editor(obsProject->GetPredSetManipulator(false));
  NCPredSet* set = editor ? editor->GetPredSet() : nullptr;
  if (set == nullptr) throw NCError(CString("Failed to create dataset."));
  set->IAmAnonymous();
  // Remembers the outcome so that the set is restored and saved before a failed creation is
  // reported at the end.
  bool made = false;
  try {
    DatasetComponents parts;
    ExecutePredictionSet(parts, set);
    parts.name = components->datasetName;
    OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>> created(levelProject->CreateDataset(&parts, false));
    made = created.Get() != nullptr;
    if (made) CompleteSecondaryDataset(created.Get());
  } catch (...) {
    set->IAmCreated();
    throw;
  }
  set->SetDirty(true);
  set->IAmCreated();
  obsProject->SavePredSet(editor.get(), false);
  if (!made) throw NCError(CString("Failed to create dataset."));
}
