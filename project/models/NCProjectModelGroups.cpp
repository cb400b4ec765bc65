// Copying class-model groups and carrying a workset change over to every
// model of a group.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <memory>
#include <set>
#include <vector>

#include "model/info/ModelInfo.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/models/ModelGroupUtilities.h"
#include "utilities/OvPointer.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WSSpecDiff.h"
#include "workset/spec/WorksetSpec.h"

namespace {

typedef OvPointer<WorksetSpec, MemberFuncDeleter<WorksetSpec>> GroupWorksetHold;
typedef OvPointer<const WorksetSpec, MemberFuncDeleter<const WorksetSpec>> GroupConstWorksetHold;

// Callers pass identifiers both cut to 32 bits and as a full unsigned long, so both sides are cut
// before they are compared.
bool SameGroupID(const ModelInfo& info, unsigned long worksetID) {
  return static_cast<std::uint32_t>(info.worksetID) == static_cast<std::uint32_t>(worksetID);
}

bool IsClassTypeOfGroup(int type) { return type >= 64 && type <= 79; }

// Classes added at the end do not count as a change of the class list.
bool ClassListChanged(const WSSpecDiff* diff) {
  // No diff means no change. From {A,B} to {A,B,C} gives false, while {B,A} or {A} gives true,
  // because class numbers are positions in this list and existing models would then refer to other
  // classes.
  if (diff == nullptr) return false;
  const std::vector<CString>& before = diff->GetOldClassNames();
  const std::vector<CString>& after = diff->GetNewClassNames();
  if (after.size() < before.size()) return true;
  for (std::size_t i = 0; i < before.size(); ++i)
    if (before[i] != after[i]) return true;
  return false;
}

// A snapshot for finding new models by comparison, since CreateRemainingGroupModels does not
// report what it made.
std::set<int> ModelNumbersOf(const NCProject& project) {
  std::set<int> numbers;
  for (int i = 1; i <= project.GetNumModels(); ++i) numbers.insert(project.GetModelNumber(i));
  return numbers;
}

}  // namespace

// With a changed class list the models are built afresh from the mother; otherwise each source
// model is copied and the diff applied to the copy. The result is true when made holds a model.
// made is added to without being cleared, so it must come in empty: after an exception the streams
// of every number in it are deleted.
bool NCProject::CopyModelGroup(unsigned long source, unsigned long target, std::list<int>* made,
                               const WSSpecDiff* diff, ModelTypeE::CombinedType type) {
  std::list<int> ownList;
  if (made == nullptr) made = &ownList;
  std::vector<std::unique_ptr<ModelInfo>> sources;
  int largest = 0;
  for (int i = 1; i <= GetNumModels(); ++i) {
    const int number = GetModelNumber(i);
    largest = std::max(largest, number);
    std::unique_ptr<ModelInfo> info(GetModelInfo(number));
    // Models with a parent in a PLS tree are not copied, although their numbers still count
    // towards largest.
    if (info && SameGroupID(*info, source) && info->plsTreeProperties.GetParentModel() < 1)
      sources.push_back(std::move(info));
  }
  if (sources.empty()) return false;
  const bool classesChanged = ClassListChanged(diff);
  int next = largest + 1;

  GroupWorksetHold newMother;
  if (target == NoIdentifier) {
    GroupConstWorksetHold original(GetMotherWSSpec(sources.front().get()));
    if (original.Get() == nullptr) throw NCError(CString("Unable to create models."));
    newMother.Reset(new WorksetSpec(*original.Get()));
    // Without a new identifier the copied mother would still belong to the source group.
    newMother->NewUniqueID();
    newMother->SetIsMotherWorkset(true);
    newMother->SetModelNumber(GetNextFreeMotherModelNumber());
    if (diff != nullptr) diff->Apply(newMother.Get(), -1);
    if (!SaveWorkSet(newMother.Get(), nullptr, nullptr, 0, nullptr, nullptr, ModelTypeE::InvalidType, true, 0))
      throw NCError(CString("Unable to create models."));
    // From here on both cases look alike: target names a group whose mother is stored.
    target = newMother->GetWSID();
  }

  if (classesChanged) {
    GroupWorksetHold mother = newMother;
    if (mother.Get() == nullptr) {
      // Mothers go by negative numbers; -abs gives that form whatever sign the lookup returns.
      const WorksetSpec* stored = GetWSSpec(-std::abs(GetMotherWorksetNumber(target)));
      if (stored == nullptr) return false;
      // The hold is not const because CreateRemainingGroupModels may narrow this mother and store
      // it again.
      mother.Reset(const_cast<WorksetSpec*>(stored));
    }
    std::unique_ptr<ModelInfo> motherInfo(GetModelInfo(mother->GetModelNumber()));
    const std::set<int> before = ModelNumbersOf(*this);
    ProjectUtilities::CreateRemainingGroupModels(mother.Get(), motherInfo.get(), *this,
                                                 ModelTypeE::CombinedType(sources.front()->modelType), true);
    for (int number : ModelNumbersOf(*this))
      if (before.count(number) == 0) made->push_back(number);
    return !made->empty();
  }

  // Copies are numbered in the order of their sources, so made.front() comes from the lowest
  // source that could be copied.
  std::sort(sources.begin(), sources.end(),
            [](const std::unique_ptr<ModelInfo>& a, const std::unique_ptr<ModelInfo>& b) {
              return a->modelNumber < b->modelNumber;
            });
  WorksetSpec::CheckMisValContext context;
  try {
    for (const std::unique_ptr<ModelInfo>& info : sources) {
      // The number is used up before the checks, so a skipped source leaves a gap: sources 3, 4
      // and 5 with 7 as the largest number become 8, 9 and 10, and if 4 fails, 9 stays unused.
      const int number = next++;
      GroupConstWorksetHold original(GetWSSpec(info->modelNumber));
      if (original.Get() == nullptr) continue;
      GroupWorksetHold copy(new WorksetSpec(*original.Get()));
      copy->SetModelNumber(number);
      copy->SetID(target);
      const int classNumber = info->classOrPhase;
      if (diff != nullptr) diff->Apply(copy.Get(), classNumber);
      ModelTypeE::CombinedType modelType =
          type == ModelTypeE::InvalidType ? ModelTypeE::CombinedType(info->modelType) : type;
      if (classNumber > 0 && IsClassTypeOfGroup(modelType)) {
        // One class without X terms does not stop the group: the user is told and the next source
        // is taken.
        if (copy->SizeX(classNumber) < 1) {
          CString text;
          text.Format("The model for class %s doesn't contain any X-variables.",
                      copy->GetClassPhaseName(classNumber).GetString());
          UserComm::GetUserComm()->FatalError(text.GetString(), "Creating Model Group");
          continue;
        }
        // The low four bits carry the method within the class types, so 66 gives 2. A PLS or OPLS
        // model whose class has no Y terms left becomes PCA-Class.
        const int method = modelType & 0x0F;
        if ((method == ModelTypeE::PLS || method == ModelTypeE::OPLS) && copy->SizeY(classNumber) < 1)
          modelType = ModelTypeE::PCA_Class;
      }
      OvPointer<PSData> data;
      PSPipe* pipe = copy->GetPipeAndCheckMisVal(&data, &context, classNumber, modelType, true, true, true, false,
                                                 nullptr);
      if (pipe == nullptr) continue;
      // Listed before saving so that the catch block also finds a model whose save throws halfway.
      // If the save merely returns false, the number is taken off again.
      made->push_back(number);
      const bool saved = SaveWorkSet(copy.Get(), pipe, data.Get(), 0, nullptr, nullptr, modelType, true, 0);
      pipe->DecrementUseCount();
      if (!saved) made->pop_back();
    }
  } catch (...) {
    for (int number : *made)
      for (StreamTypes kind : {WorksetSpecStream, ModelInfoStream, WorksetDataStream, PipeStream}) {
        // Each stream is tested for first, because the exception may have come before all four
        // were written.
        const CString streamName = GetStreamName(kind, number);
        if (dataSource != nullptr && dataSource->StreamExists(streamName)) dataSource->DeleteSource(streamName);
      }
    InitModels();
    throw;
  }
  InitModels();
  // Sent after the whole group is stored and InitModels has run, so no receiver is told of a group
  // that is then withdrawn by the catch block.
  for (int number : *made) {
    std::unique_ptr<ModelInfo> info(GetModelInfo(number));
    if (info) Send(NewModelRecord, 0, info.get(), nullptr);
  }
  return !made->empty();
}

// Models normally keep their numbers and are replaced one by one. When the class list changed
// other than by additions at the end, the whole group is deleted and rebuilt from a changed copy
// of the mother. changed is emptied at the start and may be null.
void NCProject::ApplyDiffToModelGroup(unsigned long worksetID, const WSSpecDiff* diff, std::list<int>* changed,
                                      ModelTypeE::CombinedType type) {
  std::list<int> ownList;
  if (changed == nullptr) changed = &ownList;
  changed->clear();
  bool asked = false;
  std::vector<int> group;
  if (!ProjectUtilities::GetModelGroupNumbers(*this, worksetID, group)) return;
  std::sort(group.begin(), group.end());
  std::unique_ptr<ModelInfo> first(GetModelInfo(group.front()));
  if (!first) return;
  GroupConstWorksetHold mother(GetMotherWSSpec(first.get()));

  if (ClassListChanged(diff)) {
    if (mother.Get() == nullptr) return;
    GroupWorksetHold copy(new WorksetSpec(*mother.Get()));
    // The change goes into a copy taken before the deletion, since the group and its mother are
    // about to go.
    diff->Apply(copy.Get(), -1);
    // The hold on the stored mother is let go before the group is deleted; the copy carries on
    // from here.
    mother = GroupConstWorksetHold();
    if (!DeleteModelGroup(group.front(), asked)) return;
    // Taken after the deletion, because freed numbers can be used again. If models 2 and 3 are
    // deleted and rebuilt as 2 and 3, a snapshot from before would hide them.
    const std::set<int> before = ModelNumbersOf(*this);
    const ModelTypeE::CombinedType firstType = ModelTypeE::CombinedType(first->modelType);
    // The mother has to be stored first: the classes to build are read from her record.
    if (!SaveWorkSet(copy.Get(), nullptr, nullptr, 0, nullptr, nullptr, firstType, true, 0)) return;
    std::unique_ptr<ModelInfo> copyInfo(GetModelInfo(copy->GetModelNumber()));
    ProjectUtilities::CreateRemainingGroupModels(copy.Get(), copyInfo.get(), *this, firstType, true);
    for (int number : ModelNumbersOf(*this))
      if (before.count(number) == 0) changed->push_back(number);
    return;
  }

  WorksetSpec::CheckMisValContext context;
  const bool batch = first->batchModel;
  for (int number : group) {
    std::unique_ptr<ModelInfo> info(GetModelInfo(number));
    GroupConstWorksetHold original(GetWSSpec(number));
    if (!info || original.Get() == nullptr) continue;
    const int classNumber = info->classOrPhase;
    GroupWorksetHold copy(new WorksetSpec(*original.Get()));
    original = GroupConstWorksetHold();
    if (diff != nullptr) diff->Apply(copy.Get(), classNumber);
    copy->SetClass(classNumber);
    const ModelTypeE::CombinedType modelType =
        type == ModelTypeE::InvalidType ? ModelTypeE::CombinedType(info->modelType) : type;
    OvPointer<PSData> data;
    // The new pipe is built while the old model still exists, so a workset that cannot be piped
    // does not cost the user the model.
    PSPipe* pipe =
        copy->GetPipeAndCheckMisVal(&data, &context, classNumber, modelType, true, true, true, false, nullptr);
    if (pipe != nullptr) {
      changed->push_back(number);
      DeleteModel(number, asked);
      // The replacement takes the number that the deletion has just freed, so the group's
      // numbering stays the same.
      copy->SetModelNumber(number);
      SaveWorkSet(copy.Get(), pipe, data.Get(), 0, nullptr, nullptr, modelType, batch, 0);
      pipe->DecrementUseCount();
    } else if (classNumber > 0 && copy->GetUsedObsClassNums().count(classNumber) == 0) {
      DeleteModel(number, asked);
    }
  }

  if (type != ModelTypeE::InvalidType && diff != nullptr && mother.Get() != nullptr) {
    const std::size_t oldCount = diff->GetOldClassNames().size(), newCount = diff->GetNewClassNames().size();
    const std::set<int> used = mother->GetUsedClassNums();
    // Other changes to the list were dealt with above, so numbers beyond the old count are
    // appended classes: going from two names to four gives classes 3 and 4.
    for (std::size_t c = oldCount + 1; c <= newCount; ++c) {
      const int classNumber = static_cast<int>(c);
      if (used.count(classNumber) == 0) continue;
      GroupWorksetHold copy(new WorksetSpec(*mother.Get()));
      copy->SetModelNumber(GetNextFreeModelNumber());
      copy->SetIsMotherWorkset(false);
      copy->SetClass(classNumber);
      OvPointer<PSData> data;
      PSPipe* pipe = copy->GetPipe(&data, classNumber, type, true, true, false);
      if (pipe == nullptr) continue;
      SaveWorkSet(copy.Get(), pipe, data.Get(), 0, nullptr, nullptr, type, true, 0);
      pipe->DecrementUseCount();
    }
  }

  InitModels();
  for (int number : group) {
    std::unique_ptr<ModelInfo> info(GetModelInfo(number));
    // Members deleted above have no record any more and are passed over.
    if (info) Send(NewModelRecord, 0, info.get(), nullptr);
  }
}
