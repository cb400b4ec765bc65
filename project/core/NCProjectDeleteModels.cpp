// Deleting models: every deletion is agreed with the listeners through a
// SyncClass first, and the models using the results of a deleted model go
// with it, so that no model is left reading results that are gone.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "utilities/registry/SyncClass.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// The question about batch-level projects is the same whichever operation
// puts it.
const char* const kBatchLevelCaption = "Deleting models";
const char* const kPrimaryDataSetMissing = "The primary dataset could not be loaded.";

// Both ends belong to the range: 64 and 79 are class models, 63 and 80 are not. ClassGroupModels
// uses this to decide whether a model has a group at all.
bool IsClassModelTypeForDeletion(int type) { return type >= 64 && type <= 79; }

CString FormatDeletionText(unsigned int id, int number) {
  CString text;
  text.Format(LanguageString::Get(id), number);
  return text;
}

// "5", "5 and 7", "5, 7 and 9".
CString JoinDeletionNumbers(const std::vector<int>& numbers) {
  CString text;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) text += i + 1 == numbers.size() ? " and " : ", ";
    CString one;
    one.Format("%i", numbers[i]);
    text += one;
  }
  return text;
}

// A queued deletion of one dependent model, run when the listeners agreed.
class DeleteDependantOperation : public OperationBase {
public:
  // Creating the operation deletes nothing; it only notes the project, the method and the number
  // for Execute. The project is kept by reference and must outlive the queue.
  DeleteDependantOperation(NCProject& project, void (NCProject::*call)(int), int number)
      : project(project), call(call), number(number) {}
  void Execute() override { (project.*call)(number); }

private:
  NCProject& project;
  void (NCProject::*call)(int);
  int number;
};

}  // namespace

bool NCProject::DeleteModel(int number, bool& asked) {
  // A negative number means a whole class group and not a single model.
  if (number < 0) return DeleteModelGroup(number, asked);
  return PrivateDeleteModel(number, FormatDeletionText(10060, number).GetString(), asked);
}

bool NCProject::DeleteModelForReplacement(int number, const char* caption) {
  // Starts with the question not yet asked, so each replacement can put it anew.
  bool asked = false;
  return PrivateDeleteModel(number, caption, asked);
}

bool NCProject::DeleteDependentModel(int number, bool& asked) { return DeleteModel(number, asked); }

std::vector<int> NCProject::ClassGroupModels(int number, bool withSelf) const {
  // A positive number gives the class models sharing that model's workset, while any other type of
  // model is a group of its own. A negative number is first resolved to a model whose class mother
  // has the same absolute value: -3 matches a mother of 3 or -3. That model is then always in the
  // result, whatever withSelf says. An empty result means that no such model was found.
  std::vector<int> group;
  std::unique_ptr<ModelInfo> reference;
  if (number < 0) {
    for (int i = 1; i <= GetNumModels() && !reference; ++i) {
      std::unique_ptr<ModelInfo> info(GetModelInfo(GetModelNumber(i)));
      if (info && info->classMother != 0 && std::abs(info->classMother) == std::abs(number))
        reference = std::move(info);
    }
    if (!reference) return group;
    group.push_back(reference->modelNumber);
  } else {
    reference.reset(GetModelInfo(number));
    if (!reference) return group;
    if (!IsClassModelTypeForDeletion(reference->modelType)) {
      if (withSelf) group.push_back(number);
      return group;
    }
    if (withSelf) group.push_back(number);
  }
  for (int i = 1; i <= GetNumModels(); ++i) {
    const int other = GetModelNumber(i);
    if (other == reference->modelNumber) continue;
    std::unique_ptr<ModelInfo> info(GetModelInfo(other));
    if (info && IsClassModelTypeForDeletion(info->modelType) && info->worksetID == reference->worksetID)
      group.push_back(other);
  }
  std::sort(group.begin(), group.end());
  return group;
}

bool NCProject::DeleteModelGroup(int number, bool& asked) {
  // The members are listed before the first deletion, because GetModelNumber goes by position and
  // positions shift as models disappear. A refusal ends the loop, and models deleted before it
  // stay deleted.
  const std::vector<int> group = ClassGroupModels(number, true);
  // Held to the end, so that each deletion below does not load it again.
  DataSetHold primary(GetDataSet(1));
  for (int model : group)
    if (!DeleteModel(model, asked)) return false;
  // No model belongs to this group any more, so only the group's own workset and summary are left.
  // They are removed without asking the listeners.
  if (group.empty() && number < 0) UnconditionallyDeleteModel(number);
  return true;
}

void NCProject::CollectTreeDependants(int number, std::set<int>& dependants) const {
  for (int i = 1; i <= GetNumModels(); ++i) {
    const int other = GetModelNumber(i);
    // The set also serves as the mark of models already visited, so the recursion ends even if
    // parents refer to each other. If 1 is the parent of 2 and 2 of 4, starting at 1 collects 2
    // and 4.
    if (other == number || dependants.count(other) != 0) continue;
    std::unique_ptr<ModelInfo> info(GetModelInfo(other));
    if (!info || info->plsTreeProperties.GetParentModel() != number) continue;
    dependants.insert(other);
    CollectTreeDependants(other, dependants);
  }
}

void NCProject::CollectDeletionDependants(int number, std::set<int>& dependants) const {
  CollectModelDependencies(number, dependants);
  CollectTreeDependants(number, dependants);
  // The models found may have trees of their own.
  const std::set<int> found = dependants;
  for (int model : found) CollectTreeDependants(model, dependants);
  // The model itself may have come in through one of its dependants and must not be listed or
  // queued as its own dependant.
  dependants.erase(number);
}

bool NCProject::ConfirmDeleteModel(int number, bool& asked) {
  // Only puts the question and deletes nothing. If the caller passes the same flag on to
  // DeleteModel, the user is not asked a second time.
  if (asked) return true;
  std::vector<int> concerned;
  if (number < 0) {
    concerned = ClassGroupModels(number, true);
  } else {
    std::set<int> dependants;
    CollectDeletionDependants(number, dependants);
    concerned.push_back(number);
    concerned.insert(concerned.end(), dependants.begin(), dependants.end());
  }
  return CheckDeleteModel(concerned, asked);
}

bool NCProject::CheckDeleteModel(const std::vector<int>& models, bool& asked) {
  if (asked) return true;
  for (int model : models) {
    std::unique_ptr<ModelInfo> info(GetModelInfo(model));
    if (!info || info->batchLevelProjectIDs.Size() == 0) continue;
    // One question covers the whole list: the first model with batch-level projects triggers it,
    // the answer decides for all, and the flag keeps later calls silent. If no model has such
    // projects the result is true and the flag stays false.
    asked = true;
    const int answer = UserComm::GetUserComm()->AskUserYesNo(
        "The batch level projects will no longer be connected if you delete its source model, do you want to "
        "continue?",
        kBatchLevelCaption, UserComm::AnswerYes);
    return answer == UserComm::AnswerYes;
  }
  return true;
}

bool NCProject::PrivateDeleteModel(int number, const char* caption, bool& asked) {
  // The user's question comes first, then the dependants are queued, the listeners are told, and
  // only an agreement deletes the model. Up to that attempt nothing has changed, so every earlier
  // exit leaves the project as it was.
  SyncClass sync(caption);
  DataSetHold primary(GetDataSet(1));
  if (primary.Get() == nullptr) throw NCError(CString(kPrimaryDataSetMissing));

  std::set<int> dependants;
  CollectDeletionDependants(number, dependants);
  std::vector<int> concerned{number};
  concerned.insert(concerned.end(), dependants.begin(), dependants.end());
  if (!CheckDeleteModel(concerned, asked)) return false;

  if (!dependants.empty()) {
    for (int dependant : dependants)
      sync.QuePreOperation(new DeleteDependantOperation(*this, &NCProject::UnconditionallyDeleteModel, dependant), 1);
    const std::vector<int> listed(dependants.begin(), dependants.end());
    CString message = FormatDeletionText(10273, number);
    message += JoinDeletionNumbers(listed);
    message += ". ";
    message += FormatDeletionText(10285, number);
    sync.AddConditionalMessage(message.GetString());
  }

  int announced = number;
  Send(ModelAboutToBeDeleted, announced, &announced, &sync);
  // The dependants are announced through the same SyncClass as the model itself, so a single
  // agreement covers them all.
  for (int dependant : dependants) {
    announced = dependant;
    Send(ModelAboutToBeDeleted, announced, &announced, &sync);
  }

  const bool agreed = sync.AttemptToSynchronize();
  if (agreed) UnconditionallyDeleteModel(number);
  sync.SyncDone();
  return agreed;
}

void NCProject::DeleteModelStream(StreamTypes type, int number) const {
  // Without a data source, or when the stream does not exist, nothing happens. Callers can
  // therefore go through every kind of stream without knowing which ones a model really has.
  if (dataSource == nullptr) return;
  const CString streamName = GetStreamName(type, number);
  if (dataSource->StreamExists(streamName)) dataSource->DeleteSource(streamName);
}

bool NCProject::ForgetLiveObject(ClassID* cls, int number) const {
  const NCProjectBase* self = this;
  // The matches are gathered first and detached afterwards, so that the walk through the live
  // objects is not disturbed by changes made to them. The result tells whether there was any
  // match.
  std::vector<ConstructDestructMessage*> found;
  for (ConstructDestructMessage* object = FindFirstObject(cls); object != nullptr;
       object = FindNextObject(cls, object)) {
    bool match = false;
    if (auto* model = dynamic_cast<ProjectionModel*>(object))
      match = model->GetProject() == static_cast<const ModelProject*>(this) && model->GetModelNumber() == number;
    else if (auto* pipe = dynamic_cast<PSPipe*>(object))
      match = pipe->GetProject() == self && pipe->GetModelNumber() == number;
    else if (auto* spec = dynamic_cast<WorksetSpec*>(object))
      match = spec->GetProject() == self && spec->GetModelNumber() == number;
    if (match) found.push_back(object);
  }
  // Their holders keep using them; nobody finds them under the number again.
  for (ConstructDestructMessage* object : found) object->IAmAnonymous();
  return !found.empty();
}

void NCProject::UnconditionallyDeleteModel(int number) {
  // A negative number stands for the mother workset of a class group, which has only the summary
  // and workset streams handled below. It skips this block, so the call made from here for the
  // mother cannot go any deeper.
  if (number > 0) {
    DataSetHold primary(GetDataSet(1));
    if (primary.Get() == nullptr) throw NCError(CString(kPrimaryDataSetMissing));
    // The summary must be read before its stream is deleted further down, because it names the
    // class mother.
    std::unique_ptr<ModelInfo> info(GetModelInfo(number));
    // The last class model of a group takes the group's mother workset along.
    if (info && info->HasClassMother() && ClassGroupModels(number, false).empty())
      UnconditionallyDeleteModel(-std::abs(info->classMother));
    primary->RemoveAuxiliaryData(number, static_cast<VarTypeE::VarType>(0));
    DumpCachedPredictions(number);
    DeleteModelStream(CVGroupsStream, number);
    // Live objects are detached before their stream goes, here and for the model and the workset
    // below, so that a later model with this number does not pick up the old ones.
    ForgetLiveObject(PSPipe::GetClassID(), number);
    DeleteModelStream(PipeStream, number);
    ForgetLiveObject(ProjectionModel::GetClassID(), number);
    DeleteModelStream(ModelStream, number);
    DeleteModelStream(WorksetDataStream, number);
    // The X averages belong to the fitted model; left behind they would be
    // read by the next model stored under this number.
    DeleteModelStream(ModelXAveragesStream, number);
    ForgetAdaptivePredictions(number);
  }
  DeleteModelStream(ModelInfoStream, number);
  ForgetLiveObject(WorksetSpec::GetClassID(), number);
  DeleteModelStream(WorksetSpecStream, number);
  if (number > 0 &&
      std::find(storedFinalModels.begin(), storedFinalModels.end(), number) != storedFinalModels.end()) {
    // The whole list is dropped as soon as it names a deleted model, and the project is marked as
    // changed because of it.
    storedFinalModels.Clear();
    isDirty = true;
  }
  ForgetDeletedModel(number);
}

void NCProject::DeleteAllModels(const NCIntegralVector<unsigned long, 0>* variableIDs) {
  // Null means every model. Otherwise only models whose workset has a term built on one of the
  // given variables are taken, together with the models depending on them.
  std::vector<unsigned long> wanted;
  if (variableIDs != nullptr) {
    wanted.assign(variableIDs->begin(), variableIDs->end());
    // Sorted because the search below is a binary search.
    std::sort(wanted.begin(), wanted.end());
  }
  std::set<int> targets;
  for (int i = 1; i <= GetNumModels(); ++i) {
    const int number = GetModelNumber(i);
    bool target = variableIDs == nullptr;
    if (!target) {
      // A workset that cannot be read is not taken for one that uses the
      // variables: nothing is deleted because a read failed.
      const WorksetSpec* spec = GetWSSpec(number);
      if (spec == nullptr) continue;
      for (int t = 1; t <= spec->SizeTerms() && !target; ++t) {
        const ModelTerm* term = spec->GetModelTerm(t);
        if (term == nullptr) continue;
        for (unsigned long mother : term->GetMotherVariables())
          if (std::binary_search(wanted.begin(), wanted.end(), mother)) target = true;
      }
      // GetWSSpec handed out a use, which is given back once the terms have been looked through.
      spec->DecrementUseCount();
    }
    if (!target) continue;
    targets.insert(number);
    CollectModelDependencies(number, targets);
  }
  const std::vector<int> list(targets.begin(), targets.end());
  // The list was fixed before the first deletion, so shifting positions do not matter here. A
  // refusal by the listeners skips that model only, and the loop goes on with the next. Callers
  // that need an empty project must check the count afterwards, as TransposePrimaryDataSet does.
  for (int target : list) {
    // Deleted already, as the mother of a group or a model in a tree.
    std::unique_ptr<ModelInfo> info(GetModelInfo(target));
    if (!info) continue;
    SyncClass sync(LanguageString::Get(10272));
    int announced = target;
    Send(ModelAboutToBeDeleted, announced, &announced, &sync);
    if (!sync.AttemptToSynchronize()) continue;
    bool asked = false;
    if (!CheckDeleteModel(list, asked)) continue;
    UnconditionallyDeleteModel(target);
    sync.SyncDone();
  }
}
