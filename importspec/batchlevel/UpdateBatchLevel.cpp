// The update of a batch-level project after batches were excluded.
#include "importspec/batchlevel/UpdateBatchLevel.h"

#include <list>
#include <memory>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "importspec/batchlevel/CreateBatchLevel.h"
#include "importspec/batchlevel/CreateBatchLevelComponents.h"
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/utilities/ModelUtilities.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/options/NCProjectOptions.h"
#include "utilities/OvPointer.h"
#include "utilities/identifiers/GetUniqueID.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ModelTypeE.h"
#include "workset/spec/WSSpecDiff.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using WorksetUse = OvPointer<WorksetSpec, MemberFuncDeleter<WorksetSpec>>;
using StoredWorksetUse = OvPointer<const WorksetSpec, MemberFuncDeleter<const WorksetSpec>>;

// Clearing the low four bits accepts the sixteen values 0x40 to 0x4F: 0x43 becomes 0x40 and
// passes, while 0x53 becomes 0x50 and fails.
bool IsClassModelType(int type) { return (type & ~0x0F) == 0x40; }

// The spec is told which batch to leave out by its position in names, not by its name. Without a
// name list nothing can be resolved, and the spec stays as it was.
void ExcludeBatches(WorksetSpec& spec, const NCStringVector* names, const std::vector<CString>& excluded) {
  if (names == nullptr) return;
  for (const CString& name : excluded) {
    // Positions count from 1 here, so any result below 1 is taken as a name that was not found and
    // is passed over.
    const int position = names->FindString(name.GetString(), true, 1);
    if (position >= 1) spec.ExcludeBatch(position);
  }
}

// Saves the workset as a new model of the phase and type when its pipe can
// be built; the model's number, 0 when none was saved.
int SaveModelWorkset(NCProject& project, WorksetSpec& spec, int phase, int type) {
  // GetPipe fills this holder, and SaveWorkSet reads from it together with the pipe, so it has to
  // live until the save is done.
  OvPointer<PSData> data;
  PSPipe* pipe = spec.GetPipe(&data, phase, static_cast<ModelTypeE::CombinedType>(type), true, true, false);
  if (pipe == nullptr) return 0;
  const bool saved =
      project.SaveWorkSet(&spec, pipe, data.Get(), 0, nullptr, nullptr, ModelTypeE::InvalidType, true, 0);
  // The result is kept in saved first, so that the use of the pipe is given back after a refused
  // save as well as after a successful one.
  pipe->DecrementUseCount();
  return saved ? spec.GetModelNumber() : 0;
}

}  // namespace

namespace UpdateBatchLevel {

// Works in two stages. The first saves worksets without the excluded batches and gathers the model
// numbers in made; the second fits those models, pairs each with the recipe of its source and runs
// the creation. A null target ends the work between the two, before AutoFit is called here.
NCProject* Update(std::vector<CString> excludedBatches, NCProjectBase* obsBase, NCProjectBase* levelProject,
                  OvStreamSource* target, const std::set<int>& secondaryDatasets) {
  // A dynamic_cast of a null pointer gives null, so a missing project and one of another class end
  // in the same error.
  auto* obsProject = dynamic_cast<NCProject*>(obsBase);
  auto* level = dynamic_cast<NCProject*>(levelProject);
  if (obsProject == nullptr || level == nullptr) throw NCError(CString("Missing Model"));
  const ModelUtilities::ModelList sources = ModelUtilities::GetBatchLevelSourceModels(
      obsProject, level->GetProjectID(), level->GetNumObservationLevelModels());
  // The list is read from position 1 just below, so an empty one has to be stopped here.
  if (sources.Size() == 0) throw NCError(CString("Missing Model"));
  std::unique_ptr<ModelInfo> first(obsProject->GetModelInfo(sources[1]));
  if (!first) throw NCError(CString("Missing Model"));

  StoredWorksetUse base(IsClassModelType(first->modelType) ? obsProject->GetMotherWSSpec(first.get()) : nullptr);
  // A class model outside any group is updated as an ordinary model.
  const bool classGroup = base.Get() != nullptr;
  if (!classGroup) base.Reset(obsProject->GetWSSpec(sources[1]));
  if (base.Get() == nullptr) throw NCError(CString("Unable to create models."));
  const NCStringVector* batchNames = obsProject->GetBatchImportSettings()->GetBatchNames();

  std::vector<int> made;
  if (classGroup && first->HasClassMother()) {
    WorksetUse copy(new WorksetSpec(*base.Get()));
    // The copy starts as a duplicate of base. CopyModelGroup is later told the old and the new
    // group by GetWSID, so the new ID has to be in place before the save.
    copy->NewUniqueID();
    ExcludeBatches(*copy, batchNames, excludedBatches);
    copy->SetIsMotherWorkset(true);
    copy->SetModelNumber(obsProject->GetNextFreeMotherModelNumber());
    // The mother workset is saved without pipe or data, unlike the models of the group, and before
    // CopyModelGroup refers to it.
    if (!obsProject->SaveWorkSet(copy.Get(), nullptr, nullptr, 0, nullptr, nullptr, ModelTypeE::InvalidType, true, 0))
      throw NCError(CString("Unable to create models."));
    // Built after the exclusion, so that the difference handed to CopyModelGroup contains the
    // batches taken out.
    const WSSpecDiff difference(base.Get(), copy.Get());
    std::list<int> group;
    if (!obsProject->CopyModelGroup(base->GetWSID(), copy->GetWSID(), &group, &difference, ModelTypeE::InvalidType))
      throw NCError(CString("Unable to create models."));
    if (!group.empty()) obsProject->SetActiveModel(group.front(), false);
    for (int number : group) {
      made.push_back(number);
      const std::unique_ptr<ModelInfo> info(obsProject->GetModelInfo(number));
      const StoredWorksetUse own(obsProject->GetWSSpec(number));
      if (!info || own.Get() == nullptr) continue;
      WorksetUse again(new WorksetSpec(*own.Get()));
      ExcludeBatches(*again, batchNames, excludedBatches);
      // A model is saved again when the exclusion made its workset smaller. One that never
      // contained the excluded batches keeps its size and stays as CopyModelGroup made it.
      if (again->SizeObservations() < own->SizeObservations()) {
        // Reusing the number given by CopyModelGroup keeps the entry in made valid; the other
        // branch asks for a free number instead.
        again->SetModelNumber(number);
        SaveModelWorkset(*obsProject, *again, info->classOrPhase, info->modelType);
      }
    }
  } else {
    WorksetUse copy(new WorksetSpec(*base.Get()));
    ExcludeBatches(*copy, batchNames, excludedBatches);
    copy->SetModelNumber(obsProject->GetNextFreeModelNumber());
    const int number = SaveModelWorkset(*obsProject, *copy, first->classOrPhase, first->modelType);
    if (number > 0) made.push_back(number);
  }
  if (target == nullptr) return nullptr;

  CreateBatchLevelComponents components;
  for (int number : made) {
    // GetModel hands out a use of the model. It is given back here when the cast fails; otherwise
    // the record takes it over and releases it at the end of its life.
    ProjectionModel* loaded = obsProject->GetModel(number);
    auto* model = dynamic_cast<NCBatchModel*>(loaded);
    if (model == nullptr) {
      if (loaded != nullptr) loaded->DecrementUseCount();
      throw NCError(CString("Missing Model"));
    }
    // The model goes into the record before it is fitted, so its use is released even if a later
    // step throws.
    components.models.push_back(model);
    model->AutoFit(nullptr);
    obsProject->ComponentsChanged(number);
    const std::unique_ptr<ModelInfo> info(obsProject->GetModelInfo(number));
    // The source is the first one with the same class or phase as the new model; 0 stands for no
    // match.
    int source = 0;
    for (int s : sources) {
      const std::unique_ptr<ModelInfo> candidate(obsProject->GetModelInfo(s));
      if (candidate && info && candidate->classOrPhase == info->classOrPhase) {
        source = s;
        break;
      }
    }
    if (source == 0) throw NCError(CString("Missing Model"));
    const std::unique_ptr<ModelInfo> sourceInfo(obsProject->GetModelInfo(source));
    // The project IDs count from 1 and the recipes from 0, so an ID found at entry 2 belongs to
    // recipe 1. The size check stops a recipe list shorter than the ID list.
    int entry = 0;
    for (int p = 1; p <= sourceInfo->batchLevelProjectIDs.Size() && entry == 0; ++p)
      if (sourceInfo->batchLevelProjectIDs[p] == level->GetProjectID()) entry = p;
    if (entry == 0 || static_cast<std::size_t>(entry) > sourceInfo->batchLevelCreationInfos.size())
      throw NCError(CString("Invalid batch level project"));
    // One recipe is added per model in the same pass, so equal positions in models and levelInfos
    // belong together.
    components.levelInfos.push_back(sourceInfo->batchLevelCreationInfos[static_cast<std::size_t>(entry - 1)]);
  }
  components.datasetName = obsProject->GetDataSetName(1);
  components.targetSource = target;
  // The variables that no model uses are worked out from the models in the record, so this has to
  // follow the loop.
  components.InitAvailableExcludedVariables();
  components.secondaryDatasets.assign(secondaryDatasets.begin(), secondaryDatasets.end());

  CreateBatchLevel builder(obsProject, &components);
  NCProjectOptions options;
  level->GetProjectOptions(&options);
  return builder.Execute(&options);
}

}  // namespace UpdateBatchLevel
