/*
 * Turns a new, copied or edited workset into stored models. Execute drives this: it clears
 * dependent models, settles type, number and identifier, saves either a single model or a mother
 * with her class models, removes emptied mothers and makes the result active. Work on whole groups
 * goes to NCProject and ProjectUtilities, which find the members by the workset identifier, so
 * identifier and number must be settled before anything is saved. The exclusions and the cached
 * variable list belong to the object and play no part in Execute.
 */
#include "project/models/WorksetCreator.h"

#include <algorithm>
#include <cstdlib>
#include <list>
#include <memory>
#include <set>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "model/info/ModelInfo.h"
#include "platform/classlib/CString.h"
#include "project/core/NCProject.h"
#include "project/models/ModelGroupUtilities.h"
#include "utilities/identifiers/GetUniqueID.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ExcludeStruct.h"
#include "workset/spec/ExcludeValuesContainer.h"
#include "workset/spec/WSSpecDiff.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// The two ranges meet without overlapping: 79 is a class type, 80 a discriminant one.
bool IsClassTypeForCreator(int type) { return type >= 64 && type <= 79; }
bool IsDiscriminantTypeForCreator(int type) { return type >= 80 && type <= 95; }

// The models sharing the workset of model number, ascending.
std::vector<int> ModelsOfSameWorkset(const NCProject& project, int number) {
  // The model itself is part of the result, since its identifier matches its own; without a record
  // the list is empty.
  std::vector<int> models;
  std::unique_ptr<ModelInfo> reference(project.GetModelInfo(number));
  if (!reference) return models;
  for (int i = 1; i <= project.GetNumModels(); ++i) {
    const int other = project.GetModelNumber(i);
    std::unique_ptr<ModelInfo> info(project.GetModelInfo(other));
    if (info && info->worksetID == reference->worksetID) models.push_back(other);
  }
  return models;
}

// "Model 5", "Model 5 and 7", "Model 5, 7 and 9" and the sentence for one
// or more models.
CString DependantModelsText(const std::vector<int>& models) {
  CString text("Model ");
  for (std::size_t i = 0; i < models.size(); ++i) {
    if (i > 0) text += i + 1 == models.size() ? " and " : ", ";
    CString one;
    one.Format("%i", models[i]);
    text += one;
  }
  text += models.size() == 1
              ? " is dependent on the model you are editing.\nIf you continue it will be deleted."
              : " are dependent on the model you are editing.\nIf you continue they will be deleted.";
  return text;
}

}  // namespace

WorksetCreator::WorksetCreator(const WorksetHold& newWorkset, const ConstWorksetHold& oldWorkset, NCProject& project,
                               Action action, int classOnly, ModelTypeE::CombinedType modelType)
    : newWorkset(newWorkset),
      oldWorkset(oldWorkset),
      project(&project),
      action(action),
      modelType(modelType),
      classOnly(classOnly) {
  if (oldWorkset.Get() == nullptr) return;
  std::unique_ptr<ModelInfo> info(project.GetModelInfo(oldWorkset->GetModelNumber()));
  // A mother's record can carry InvalidType, so the type is then taken from the first model of her
  // group.
  if (info && info->modelType == ModelTypeE::InvalidType) {
    const std::vector<int> group = project.ClassGroupModels(info->modelNumber, false);
    if (!group.empty()) info.reset(project.GetModelInfo(group.front()));
  }
  if (info) oldModelType = ModelTypeE::CombinedType(info->modelType);
}

// Takes the two owned pointers away from source instead of copying what they point to. They are
// cleared there so that each object is deleted once; source then has no exclusions and builds its
// variable list again when asked.
WorksetCreator::WorksetCreator(WorksetCreator& source)
    : newWorkset(source.newWorkset),
      oldWorkset(source.oldWorkset),
      project(source.project),
      action(source.action),
      modelType(source.modelType),
      oldModelType(source.oldModelType),
      exclusions(source.exclusions),
      variableIDs(source.variableIDs),
      cachedModelNumber(source.cachedModelNumber),
      cachedMotherFlag(source.cachedMotherFlag),
      classOnly(source.classOnly) {
  source.exclusions = nullptr;
  source.variableIDs = nullptr;
}

WorksetCreator::~WorksetCreator() {
  delete variableIDs;
  delete exclusions;
}

// An edit reports no class limit when the caller asks for that, except in a batch project, where
// the limit stays in force.
int WorksetCreator::GetClassOnly(bool noneWhenEditing) const {
  if (noneWhenEditing && action == EditWorkset && !project->IsBatchProject()) return 0;
  return classOnly;
}

void WorksetCreator::SetExcludeValuesContainer(const ExcludeValuesContainer* container) {
  // Copied before the old container is deleted, so the object's own container may be passed in.
  // Null gives an empty container.
  auto* replacement = container != nullptr ? new ExcludeValuesContainer(*container) : new ExcludeValuesContainer;
  delete exclusions;
  exclusions = replacement;
}

void WorksetCreator::RemoveTerm(const ColumnTerm* term, bool limitOnly) {
  if (exclusions == nullptr) return;
  if (limitOnly)
    exclusions->RemoveLimit(term);
  else
    exclusions->RemoveAll(term);
}

void WorksetCreator::AddTerm(const ExcludeStruct* exclusion) {
  if (exclusions == nullptr) SetExcludeValuesContainer(nullptr);
  // A limit type other than 4 on either side makes the new exclusion replace the limit that the
  // term had. With 4 on both sides the existing limit stays and the exclusion is added beside it.
  if (exclusion->GetLowLimitType() != 4 || exclusion->GetHighLimitType() != 4)
    exclusions->RemoveLimit(&exclusion->GetTerm());
  exclusions->AppendExcludedValues(exclusion);
}

// Recalculates the limit of a term from its current column of values. The X block is searched
// before the Y block, and a term found in neither leaves the limit unchanged.
void WorksetCreator::LimitsAreDirty(const ColumnTerm* term, PSData* data) {
  if (exclusions == nullptr || term == nullptr || data == nullptr) return;
  ExcludeStruct* limit = exclusions->FindLimit(term);
  if (limit == nullptr) return;
  const BlockData* block = nullptr;
  int column = 0;
  for (const BlockData* candidate : {static_cast<const BlockData*>(data->GetXData()),
                                     static_cast<const BlockData*>(data->GetYData())}) {
    if (candidate == nullptr) continue;
    const int found = candidate->terms[*term];
    if (found > 0) {
      block = candidate;
      column = found;
      break;
    }
  }
  if (block == nullptr) return;
  NCDataVector<float> values = block->values.GetColumn(column);
  for (ExcludeStruct::Component component : {ExcludeStruct::LowShare, ExcludeStruct::HighShare}) {
    // Fresh for each side, so the high share does not start from the order left by the low share.
    bool sorted = false;
    NCIntegralVector<int, -99> order;
    limit->ReCalculateLimits(values, component, sorted, &order, false);
  }
}

// The list is built on first use and again when the workset's number or mother flag differs from
// the cached one. When editing, it leaves out variables computed by the edited model or later
// ones, which would otherwise feed a model with its own results.
NCIntegralVector<unsigned long, 0> WorksetCreator::GetDSVariableIDs() {
  WorksetSpec* spec = newWorkset.Get();
  if (spec == nullptr) return NCIntegralVector<unsigned long, 0>();
  if (variableIDs == nullptr || cachedModelNumber != spec->GetModelNumber() ||
      cachedMotherFlag != spec->GetIsMotherWorkset()) {
    cachedModelNumber = spec->GetModelNumber();
    cachedMotherFlag = spec->GetIsMotherWorkset();
    delete variableIDs;
    // Cleared at once: if building the new list throws, the destructor finds no stale pointer and
    // the next call builds again.
    variableIDs = nullptr;
    const NCDataSet* dataSet = spec->GetDataSet();
    auto ids = std::make_unique<NCIntegralVector<unsigned long, 0>>(
        dataSet != nullptr ? dataSet->GetVariableIDs(0) : NCIntegralVector<unsigned long, 0>());
    if (action == EditWorkset) {
      int model = spec->GetModelNumber();
      if (spec->GetIsMotherWorkset()) {
        std::vector<int> group;
        ProjectUtilities::GetModelGroupNumbers(*project, spec->GetWSID(), group);
        // For a mother the first positive member number sets the bound. Without members it stays
        // 0, which drops each computed variable whose source model is 0 or higher.
        model = 0;
        for (int number : group)
          if (number > 0) {
            model = number;
            break;
          }
      }
      const NCVariables* variables = project->GetVariables();
      auto kept = std::make_unique<NCIntegralVector<unsigned long, 0>>();
      for (unsigned long id : *ids) {
        const VariableInfo* info = variables != nullptr ? (*variables)[id] : nullptr;
        const int type = info != nullptr ? static_cast<int>(info->GetVariableType()) : 0;
        const bool computed = type == 14 || type == 15 || type == 17 || type == 18 || type == 19;
        // Results of this model or of later ones cannot feed it.
        if (computed && info->GetSourceModel() >= model) continue;
        // When model 5 is edited, a result of model 3 is kept and those of 5 and 8 are dropped. An
        // ID without a description counts as not computed and is kept.
        kept->push_back(id);
      }
      ids = std::move(kept);
    }
    variableIDs = ids.release();
  }
  return *variableIDs;
}

// Applies to edits of an existing workset and is true when nothing depends on it. False, after a
// cancel or a refused deletion, stops Execute before it saves anything.
bool WorksetCreator::DeleteDependentModels() {
  if (oldWorkset.Get() == nullptr || action != EditWorkset) return true;
  std::vector<int> edited;
  if (oldWorkset->GetIsMotherWorkset())
    edited = project->ClassGroupModels(oldWorkset->GetModelNumber(), true);
  else
    edited.push_back(oldWorkset->GetModelNumber());
  std::sort(edited.begin(), edited.end());
  std::vector<int> noted;
  for (int i = 1; i <= project->GetNumModels(); ++i) {
    const int number = project->GetModelNumber(i);
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(number));
    if (!info) continue;
    std::vector<int> sources(info->sourceModels.begin(), info->sourceModels.end());
    // std::set_intersection needs both lists sorted; edited was sorted before the loop.
    std::sort(sources.begin(), sources.end());
    std::vector<int> shared;
    std::set_intersection(sources.begin(), sources.end(), edited.begin(), edited.end(), std::back_inserter(shared));
    if (!shared.empty()) noted.push_back(number);
  }
  if (noted.empty()) return true;
  const int answer = UserComm::GetUserComm()->AskUserYesCancel(
      "Do you want to continue?", DependantModelsText(noted).GetString(), "Save Workset", 1);
  if (answer != 1) return false;
  // Deletion waits until the search and the question are done, since removing models would shift
  // the positions the loop above counts through.
  for (int number : noted) {
    bool asked = true;
    if (!project->DeleteModel(number, asked)) return false;
  }
  return true;
}

// Removes mothers without class models; the result is false when n itself was among them.
bool WorksetCreator::CleanupWorksets(int n) {
  const NCIntegralVector<int, -99>* grouped = project->GetGroupedModels();
  if (grouped == nullptr) return true;
  std::vector<int> emptied;
  const std::vector<int> list(grouped->begin(), grouped->end());
  // A mother is empty when another mother or the end of the list follows her: in {-1,-2,5,-3}
  // these are -1 and -3.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] < 0 && (i + 1 == list.size() || list[i + 1] < 0)) emptied.push_back(list[i]);
  bool kept = true;
  for (int mother : emptied) {
    std::unique_ptr<ModelInfo> info(project->GetModelInfo(mother));
    if (!info) continue;
    std::vector<int> group;
    // The list alone does not decide: a mother whose identifier is still found in some model is
    // kept.
    if (ProjectUtilities::GetModelGroupNumbers(*project, static_cast<std::uint32_t>(info->worksetID), group))
      continue;
    bool asked = true;
    project->DeleteModel(mother, asked);
    if (mother == n) kept = false;
  }
  return kept;
}

// The order matters: deletions come before new numbers are asked for, and the type must be known
// before the mother flag, which in turn decides the kind of number.
bool WorksetCreator::Execute() {
  WorksetSpec* spec = newWorkset.Get();
  if (spec == nullptr) return false;
  if (!DeleteDependentModels()) return false;

  if (action == NewWorkset) {
    std::vector<int> unfitted;
    // Collected first and deleted afterwards, because the loop counts by position in the list that
    // the deletion changes.
    for (int i = 1; i <= project->GetNumModels(); ++i)
      if (!project->IsModelFitted(project->GetModelNumber(i))) unfitted.push_back(project->GetModelNumber(i));
    for (int number : unfitted) {
      bool asked = false;
      project->DeleteModel(number, asked);
    }
  }

  ModelTypeE::CombinedType type = modelType;
  if (type == ModelTypeE::InvalidType) {
    const bool hasY = spec->SizeY(-1) > 0, hasClasses = spec->GetMaxClassNum() > 0;
    type = hasY ? (hasClasses ? ModelTypeE::PLS_Class : ModelTypeE::PLSModel)
                : (hasClasses ? ModelTypeE::PCA_Class : ModelTypeE::PCA_X);
  }

  // Takes classes, a class type and no limit to one class. PLS-Class with classOnly 2 therefore
  // gives a single model and no mother.
  const bool mother = spec->GetMaxClassNum() > 0 && IsClassTypeForCreator(type) && classOnly <= 0;
  spec->SetIsMotherWorkset(mother);
  if (action != EditWorkset)
    spec->SetModelNumber(mother ? project->GetNextFreeMotherModelNumber() : project->GetNextFreeModelNumber());

  if (IsDiscriminantTypeForCreator(type)) {
    // A number just assigned has no record yet and gives an empty list, so this replaces models
    // when an existing workset is edited.
    const std::vector<int> replaced = ModelsOfSameWorkset(*project, spec->GetModelNumber());
    if (!replaced.empty()) {
      // The workset stands under a free number while the old models go, then takes over the first
      // of theirs: if 4 and 6 are replaced, it becomes 4.
      spec->SetModelNumber(project->GetNextFreeModelNumber());
      for (int number : replaced) {
        bool asked = true;
        if (!project->DeleteModel(number, asked)) return false;
      }
      spec->SetModelNumber(replaced.front());
    }
  }

  if (action != EditWorkset) {
    // New and copied worksets get an identifier of their own so that they do not join the old
    // group; an edit keeps the one it has.
    spec->SetID(GetUniqueID());
  } else if (oldWorkset.Get() != nullptr && oldWorkset->GetIsMotherWorkset() && !mother) {
    const int oldNumber = oldWorkset->GetModelNumber();
    // A mother edited into a single model loses her whole group. The number is read first because
    // the hold is released before the deletion, and the later tests then see no old workset.
    oldWorkset = ConstWorksetHold();
    bool asked = false;
    if (!project->DeleteModelGroup(oldNumber, asked)) return false;
  }

  const auto saveMother = [&] {
    return project->SaveWorkSet(spec, nullptr, nullptr, 0, nullptr, nullptr, type, true, 0);
  };
  if (mother) {
    const bool oldIsMother = oldWorkset.Get() != nullptr && oldWorkset->GetIsMotherWorkset();
    if (oldWorkset.Get() != nullptr && !oldIsMother && action == EditWorkset) {
      bool asked = true;
      if (!project->DeleteModel(oldWorkset->GetModelNumber(), asked)) return false;
      // A single model that becomes a mother changes to the mothers' numbering once the old model
      // is gone.
      spec->SetModelNumber(project->GetNextFreeMotherModelNumber());
    }
    if ((action == EditWorkset || action == CopyWorkset) && oldIsMother) {
      WSSpecDiff difference(oldWorkset.Get(), spec);
      std::list<int> made;
      if (action == EditWorkset) {
        // The group is changed before the mother is saved, because ApplyDiffToModelGroup starts
        // from the mother still stored.
        project->ApplyDiffToModelGroup(oldWorkset->GetWSID(), &difference, &made, type);
        if (!saveMother()) return false;
      } else {
        // For a copy the mother goes first: CopyModelGroup is given her identifier as target and
        // looks up the stored mother by it when the class list changed.
        if (!saveMother()) return false;
        project->CopyModelGroup(oldWorkset->GetWSID(), spec->GetWSID(), &made, &difference, type);
      }
      if (made.empty()) return false;
    } else {
      // CreateRemainingGroupModels takes the classes from the mother's record, which exists only
      // once she is saved.
      if (!saveMother()) return false;
      std::unique_ptr<ModelInfo> info(project->GetModelInfo(spec->GetModelNumber()));
      ProjectUtilities::CreateRemainingGroupModels(spec, info.get(), *project, type, true);
    }
  } else {
    OvPointer<PSData> data;
    PSPipe* pipe = spec->GetPipeAndCheckMisVal(&data, nullptr, classOnly, type, true, true, true, false, nullptr);
    if (pipe == nullptr) return false;
    const bool saved = project->SaveWorkSet(spec, pipe, data.Get(), -1, nullptr, nullptr, type, true, 0);
    pipe->DecrementUseCount();
    if (!saved) return false;
  }

  // Read only now, since the number may have been reassigned several times above.
  const int n = spec->GetModelNumber();
  // False means that the new mother ended up without class models and was removed, so there is
  // nothing to make active.
  if (!CleanupWorksets(n)) return false;
  if (mother)
    project->SetActiveModel(-std::abs(n), true);
  else
    project->SetActiveModel(n, false);
  return true;
}
