/*
 * Finds the models that belong together and supplies the workset from which a new or refitted
 * model starts. GetModelGroupNumbers and CreateRemainingGroupModels recognise group members by the
 * workset identifier in their records, while GetUnfittedTargetModelNumber reads the project's
 * grouped list, where an entry below 1 separates one group from the next.
 * CreateRemainingGroupModels also gathers what the class models use, so that the mother can be
 * narrowed to it. GetTargetSpec builds on GetUnfittedTargetModelNumber and makes a copy when that
 * finds no target.
 */
#include "project/models/ModelGroupUtilities.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <list>

#include "model/info/ModelInfo.h"
#include "dataset/dataset/NCDataSet.h"
#include "platform/ncutil/NCProgress.h"
#include "project/core/NCProject.h"
#include "project/models/WorksetCreator.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// Just the low 32 bits are compared, so an identifier still matches after passing through a signed
// or wider integer: 0x100000005 and 5 count as the same.
bool SameWorksetID(const ModelInfo& info, unsigned long worksetID) {
  return static_cast<std::uint32_t>(info.worksetID) == static_cast<std::uint32_t>(worksetID);
}

bool IsDiscriminantType(int type) { return type >= 80 && type <= 95; }

// A term by its variables and lags alone, whatever its other settings.
typedef std::vector<std::pair<unsigned long, int>> GroupTermKey;

// The key keeps the term's own order of factors: variable 3 at lag 0 with variable 5 at lag 1
// gives {(3,0),(5,1)}, and the same pairs the other way round would be another key.
GroupTermKey KeyOfGroupTerm(const ModelTerm& term) {
  GroupTermKey key;
  for (int k = 1; k <= term.GetTermOrder(); ++k) key.emplace_back(term.GetMotherVariable(k), term.GetLag(k));
  return key;
}

// Shorter keys sort first, then pairs decide: {(9,0)} comes before {(2,0),(3,0)}.
struct GroupTermOrder {
  bool operator()(const GroupTermKey& a, const GroupTermKey& b) const {
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
  }
};

// For each term, the numbers of the classes whose model contains it.
typedef std::map<GroupTermKey, std::set<int>, GroupTermOrder> GroupTermClasses;

// Adds to both collections without clearing them, so one call per model builds the union. A term
// used by the models of classes 1 and 3 ends up with {1,3}.
void NoteGroupModel(const WorksetSpec& spec, int classNumber, bool discriminant, GroupTermClasses& terms,
                    std::set<int>& observations) {
  for (int t = 1; t <= spec.SizeTerms(); ++t)
    if (const ModelTerm* term = spec.GetModelTerm(t)) terms[KeyOfGroupTerm(*term)].insert(classNumber);
  for (int observation : spec.GetObsToUse(classNumber, discriminant)) observations.insert(observation);
}

}  // namespace

namespace ProjectUtilities {

// The list is emptied first, so a false result leaves no old numbers in it. A model without a
// record is passed over.
bool GetModelGroupNumbers(const NCProject& project, unsigned long worksetID, std::vector<int>& numbers) {
  numbers.clear();
  for (int i = 1; i <= project.GetNumModels(); ++i) {
    const int number = project.GetModelNumber(i);
    std::unique_ptr<ModelInfo> info(project.GetModelInfo(number));
    if (info && SameWorksetID(*info, worksetID)) numbers.push_back(number);
  }
  return !numbers.empty();
}

// Works in three passes: note the group's existing models, make one for each class still lacking,
// then narrow the mother from what both passes gathered. The last pass needs at least one new
// model whose check reported a change, so a group without gaps leaves the mother as it was.
void CreateRemainingGroupModels(WorksetSpec* mother, const ModelInfo* motherInfo, NCProject& project,
                                ModelTypeE::CombinedType type, bool updateMother) {
  if (motherInfo == nullptr || mother == nullptr) return;
  const NCIntegralVector<int, -99> classes = motherInfo->usedClassNumbers;
  // Turning the flag off here also spares the first loop from loading each class model's workset.
  if (updateMother && !mother->GetIsMotherWorkset()) updateMother = false;

  std::set<int> classesWithModel;
  GroupTermClasses terms;
  std::set<int> observations;
  for (int i = 1; i <= project.GetNumModels(); ++i) {
    const int number = project.GetModelNumber(i);
    std::unique_ptr<ModelInfo> info(project.GetModelInfo(number));
    if (!info || !SameWorksetID(*info, mother->GetWSID())) continue;
    // Noted even without updateMother, because this set decides which classes get a model below.
    classesWithModel.insert(info->classOrPhase);
    if (!updateMother) continue;
    if (const WorksetSpec* spec = project.GetWSSpec(number)) {
      NoteGroupModel(*spec, info->classOrPhase, IsDiscriminantType(info->modelType), terms, observations);
      // Gives back the use taken by GetWSSpec; the sets hold copies of keys and numbers, nothing
      // that points into the workset.
      spec->DecrementUseCount();
    }
  }

  // Decided once on the mother, so the new models share one type.
  if (type == ModelTypeE::CombinedType(255))
    type = mother->SizeY(-1) < 1 ? ModelTypeE::CombinedType(65) : ModelTypeE::CombinedType(66);

  int firstNew = 0;
  bool checkChanged = false;
  for (int c : classes) {
    // Successful classes join the set below, so a class listed twice gets one model. With classes
    // 0, 1, 2, 2, 3 and a model for 1, models are made for 2 and 3.
    if (c < 1 || classesWithModel.count(c) != 0) continue;
    WorksetSpec* copy = new WorksetSpec(*mother);
    copy->SetModelNumber(project.GetNextFreeModelNumber());
    // The mother's identifier makes the copy a member of the group: the first loop would find it
    // on the next call.
    copy->SetID(mother->GetWSID());
    copy->SetIsMotherWorkset(false);
    copy->SetClass(c);
    WorksetSpec::CheckMisValContext context;
    OvPointer<PSData> data;
    PSPipe* pipe = copy->GetPipeAndCheckMisVal(&data, &context, c, type, true, true, true, false, nullptr);
    if (pipe != nullptr &&
        project.SaveWorkSet(copy, pipe, data.Get(), 0, nullptr, nullptr, type, true, 0)) {
      classesWithModel.insert(c);
      if (firstNew == 0) firstNew = copy->GetModelNumber();
      if (context.changed) checkChanged = true;
      if (updateMother) NoteGroupModel(*copy, c, IsDiscriminantType(type), terms, observations);
    }
    // Both uses are given back whether or not the model was stored. A failed class has noted
    // nothing, so it affects neither the mother nor the choice of the active model.
    if (pipe != nullptr) pipe->DecrementUseCount();
    copy->DecrementUseCount();
  }

  if (updateMother && classes.Size() > 0 && mother->GetIsMotherWorkset() && checkChanged) {
    const std::size_t classCount = static_cast<std::size_t>(classes.Size());
    // j moves on only past a term that stays. If B is removed from A, B, C, j remains 2 and meets
    // C next; if RemoveTerm refuses, j must advance or the loop would not end.
    for (int j = 1; j <= mother->SizeTerms();) {
      const ModelTerm* term = mother->GetModelTerm(j);
      auto found = term != nullptr ? terms.find(KeyOfGroupTerm(*term)) : terms.end();
      if (found == terms.end()) {
        // No class model uses the term any more.
        if (!mother->RemoveTerm(j)) ++j;
        continue;
      }
      // A term found in fewer classes than the mother has is added as a copy limited to them: with
      // classes 1, 2 and 3 and a term used in 1 and 3, the limit is {1,3}.
      if (found->second.size() < classCount) {
        // X terms are numbered before Y terms: with four X terms, term 5 belongs to the Y block.
        const BlockE::Block block = j > mother->SizeX(-1) ? BlockE::YBlock : BlockE::XBlock;
        auto* narrowed = new ModelTerm(*term);
        narrowed->SetClasses(&found->second);
        mother->AddTerm(narrowed, block);
      }
      ++j;
    }
    if (mother->SizeObservations() != static_cast<int>(observations.size())) {
      NCIntegralVector<int, -99> kept;
      // The set yields each observation once and in ascending order, however many class models
      // share it.
      for (int observation : observations) kept.push_back(observation);
      mother->SetObservations(&kept);
    }
    // The mother is stored without pipe or data, under the type from its own record and not the
    // type given to the class models.
    project.SaveWorkSet(mother, nullptr, nullptr, 0, nullptr, nullptr,
                        ModelTypeE::CombinedType(motherInfo->modelType), true, 0);
  }

  if (firstNew != 0) project.SetActiveModel(firstNew, false);
}

// isClass is set on every path, and is false when the model has no record.
int GetUnfittedTargetModelNumber(NCProject& project, int model, bool& isClass) {
  std::unique_ptr<ModelInfo> info(project.GetModelInfo(model));
  isClass = info && info->modelType >= 64 && info->modelType <= 79;
  if (!info) return -1;
  if (!isClass) {
    const bool hasClass = info->classOrPhase != 0;
    // Classes are matched by name because their numbers may differ between worksets: class 2 here
    // matches class 1 elsewhere if both have the same name.
    const CString name = hasClass ? info->GetClassPhaseName(info->classOrPhase) : CString();
    for (int i = 1; i <= project.GetNumModels(); ++i) {
      const int other = project.GetModelNumber(i);
      if (project.IsModelFitted(other)) continue;
      std::unique_ptr<ModelInfo> candidate(project.GetModelInfo(other));
      if (!candidate) continue;
      if (hasClass != (candidate->classOrPhase != 0)) continue;
      if (hasClass && candidate->GetClassPhaseName(candidate->classOrPhase) != name) continue;
      return other;
    }
    return -1;
  }
  const NCIntegralVector<int, -99>* grouped = project.GetGroupedModels();
  if (grouped == nullptr) return -1;
  const std::vector<int> list(grouped->begin(), grouped->end());
  // The model's own group: its place in the list, back to the mother entry
  // and on to the next one.
  std::size_t at = 0;
  while (at < list.size() && (list[at] < 0 || list[at] < model)) ++at;
  // The search above takes the positive numbers to ascend through the list. For {-1,3,4,-2,6,7}
  // and model 4, at is 2, start becomes 1 and end 3, so the candidates begin with the group of 6
  // and 7.
  if (at == list.size()) return -1;
  std::size_t start = at;
  while (start > 0 && list[start - 1] >= 1) --start;
  std::size_t end = at;
  while (end < list.size() && list[end] >= 1) ++end;
  std::set<CString> reference;
  for (std::size_t i = start; i < end; ++i) {
    std::unique_ptr<ModelInfo> member(project.GetModelInfo(list[i]));
    if (member) reference.insert(member->GetClassPhaseName(member->classOrPhase));
  }
  for (std::size_t i = end; i < list.size();) {
    if (list[i] < 1) {
      ++i;
      continue;
    }
    std::size_t groupEnd = i;
    while (groupEnd < list.size() && list[groupEnd] >= 1) ++groupEnd;
    bool fitted = false;
    std::set<CString> names;
    for (std::size_t k = i; k < groupEnd; ++k) {
      if (project.IsModelFitted(list[k])) fitted = true;
      std::unique_ptr<ModelInfo> member(project.GetModelInfo(list[k]));
      if (member) names.insert(member->GetClassPhaseName(member->classOrPhase));
    }
    // std::includes needs sorted ranges, which the sets provide. Extra classes are allowed: a
    // group with A, B and C covers one with A and B.
    if (!fitted && std::includes(names.begin(), names.end(), reference.begin(), reference.end())) return list[i];
    i = groupEnd;
  }
  return -1;
}

// For a class model the result is the workset of a mother, otherwise that of a single model. The
// early returns with an empty result leave infoOut untouched.
OvPointer<const WorksetSpec, MemberFuncDeleter<const WorksetSpec>> GetTargetSpec(
    NCProject& project, int model, bool useOwnWorkset, bool& isClass, std::unique_ptr<ModelInfo>* infoOut) {
  typedef OvPointer<const WorksetSpec, MemberFuncDeleter<const WorksetSpec>> Result;
  std::unique_ptr<ModelInfo> info(project.GetModelInfo(model));
  isClass = info && info->modelType >= 64 && info->modelType <= 79;
  if (!info) return Result();
  const auto handOut = [&](std::unique_ptr<ModelInfo> record) {
    if (infoOut != nullptr) *infoOut = std::move(record);
  };
  const auto motherOf = [&](int number) {
    std::unique_ptr<ModelInfo> record(project.GetModelInfo(number));
    std::unique_ptr<ModelInfo> motherInfo(project.GetMotherModelInfo(record.get()));
    Result mother(project.GetMotherWSSpec(record.get()));
    // When the mother has no record of its own to offer, it is looked up through the number in her
    // workset.
    if (!motherInfo && mother.Get() != nullptr) motherInfo.reset(project.GetModelInfo(mother->GetModelNumber()));
    handOut(std::move(motherInfo));
    return mother;
  };
  if (useOwnWorkset) {
    if (isClass) return motherOf(model);
    Result own(project.GetWSSpec(model));
    handOut(std::move(info));
    return own;
  }
  bool targetIsClass = false;
  int target = GetUnfittedTargetModelNumber(project, model, targetIsClass);
  if (isClass) {
    if (target < 1) {
      std::list<int> made;
      if (!project.CopyModelGroup(static_cast<std::uint32_t>(info->worksetID), NCProject::NoIdentifier, &made,
                                  nullptr, ModelTypeE::CombinedType(info->modelType)) ||
          made.empty())
        return Result();
      // Any member leads to the same mother, so the first copied model is enough.
      target = made.front();
    }
    return motherOf(target);
  }
  if (target < 1) {
    Result own(project.GetWSSpec(model));
    if (own.Get() == nullptr) return Result();
    WorksetCreator::WorksetHold copy(new WorksetSpec(*own.Get()));
    WorksetCreator creator(copy, own, project, WorksetCreator::CopyWorkset, info->classOrPhase,
                           ModelTypeE::InvalidType);
    if (!creator.Execute()) return Result();
    // Execute assigns the copy's number, so its record can be read only afterwards.
    handOut(std::unique_ptr<ModelInfo>(project.GetModelInfo(copy->GetModelNumber())));
    // The returned result gives back a use of its own, besides the one held by copy, which ends
    // with this block.
    copy->IncrementUseCount();
    return Result(copy.Get());
  }
  Result targetSpec(project.GetWSSpec(target));
  handOut(std::unique_ptr<ModelInfo>(project.GetModelInfo(target)));
  return targetSpec;
}

void CreateDefaultWorkset(NCProject& project) {
  OvPointer<NCDataSet, MemberFuncDeleter<NCDataSet>> dataSet(project.GetDataSet(1));
  if (dataSet.Get() == nullptr) return;
  NCProjectOptions options;
  project.GetProjectOptions(&options);
  NCProgress progress("Building Workset", 0.0f, -1.0f, true, true, false,
                      "Do you really want to abort the construction of the workset?");
  WorksetCreator::WorksetHold spec(new WorksetSpec(dataSet.Get(), &options));
  // A provisional number: Execute deletes the unfitted models for a new workset and then assigns
  // the number anew.
  spec->SetModelNumber(project.GetNextFreeModelNumber());
  spec->MakeDefaultWorkset(true);
  WorksetCreator creator(spec, WorksetCreator::ConstWorksetHold(), project, WorksetCreator::NewWorkset, 0,
                         ModelTypeE::InvalidType);
  creator.Execute();
}

}  // namespace ProjectUtilities
