// Repeating a workset difference record on a target workset.
#include <algorithm>
#include <iterator>
#include <memory>
#include <strings.h>

#include "dataset/dataset/NCDataSet.h"
#include "numeric/scaling/TransformStruct.h"
#include "platform/ncutil/NCError.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/pipes/ScaleStruct.h"
#include "workset/spec/ExcludeStruct.h"
#include "workset/spec/ExcludeValuesContainer.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/TrimPhasSpecs.h"
#include "workset/spec/WSSpecDiff.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// Strict order that ignores case, so "b1" and "B1" count as equal. ApplyBatches must sort and
// search with this same order.
bool ApplyNameLessNoCase(const CString& a, const CString& b) { return strcasecmp(a.GetString(), b.GetString()) < 0; }

// Both sets iterate in ascending order, so comparing them position by position is enough. The size
// test comes first because std::equal takes its length from a alone: with {1, 2, 3} against {1, 2}
// it would read past the end of b.
bool ApplySameClassSets(const std::set<int>& a, const std::set<int>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Walks a sorted list forward only: Contains must be asked with ascending values.
class ForwardIDCursor {
public:
  // Keeps a reference, so the list must outlive the cursor, stay unchanged and be sorted
  // ascending.
  explicit ForwardIDCursor(const std::vector<unsigned long>& ids) : m_ids(ids) {}
  // The position stays on a match, so asking for the same ID twice finds it twice. With the list
  // {3, 7}, asking 3, 3, 5, 7 gives true, true, false, true; asking 3 again after 7 would give
  // false.
  bool Contains(unsigned long id) {
    while (m_at < m_ids.size() && m_ids[m_at] < id) ++m_at;
    return m_at < m_ids.size() && m_ids[m_at] == id;
  }

private:
  const std::vector<unsigned long>& m_ids;
  std::size_t m_at = 0;
};

}  // namespace

// The order of the steps matters. Terms are settled first, because scaling, transforms and batch Y
// treatments look up the terms the target has by then. ApplyClasses may select further rows, so it
// works on the selection that ApplyObservations has stored. obsIndex translates recorded
// observation IDs to the target's own 1-based rows; without a data set it stays empty and no
// recorded ID is found.
void WSSpecDiff::Apply(WorksetSpec* target, int classNumber) const {
  if (target == nullptr) return;
  std::map<unsigned long, int> obsIndex;
  const NCDataSet* dataSet = target->GetDataSet();
  if (const NCIntegralVector<unsigned long, 0>* ids = dataSet != nullptr ? dataSet->GetObsIDs() : nullptr)
    for (int i = 1; i <= ids->Size(); ++i) obsIndex.emplace((*ids)[i], i);  // a repeated ID keeps its first index

  ApplyObservations(target, obsIndex);
  ApplyModelTerms(target);
  ApplyClassChange(target, classNumber);
  ApplyScaling(target);
  ApplyTransform(target);
  ApplyClasses(target, obsIndex, classNumber);
  ApplyBatches(target);
  ApplyPhaseTrim(target);
  ApplyExcludeStructs(target);
  ApplyPhaseScaling(target);
  ApplyBatchYVariableTreatment(target);
}

void WSSpecDiff::ApplyObservations(WorksetSpec* target, const std::map<unsigned long, int>& obsIndex) const {
  if (m_removedObsIDs.empty() && m_addedObsIDs.empty()) return;
  const NCDataSet* dataSet = target->GetDataSet();
  const NCIntegralVector<unsigned long, 0> none;
  const NCIntegralVector<unsigned long, 0>& ids =
      dataSet != nullptr && dataSet->GetObsIDs() != nullptr ? *dataSet->GetObsIDs() : none;
  const NCIntegralVector<int, -99> selection = *target->GetObservations();

  NCIntegralVector<int, -99> result;
  result.reserve(selection.Size() + static_cast<int>(m_addedObsIDs.size()));
  // Ascending rows over ascending IDs yield ascending IDs, which is what the cursors need. In any
  // other order a cursor would already have passed some IDs, so each ID is then looked up by
  // binary search. Both ways rely on the recorded ID lists being sorted.
  const bool forward = ids.IsSorted(true) && selection.IsSorted(true);
  ForwardIDCursor removed(m_removedObsIDs), added(m_addedObsIDs);
  for (int i = 1; i <= selection.Size(); ++i) {
    const int row = selection[i];
    // A row without an ID in the data set cannot be matched with the record and stays selected.
    if (row >= 1 && row <= ids.Size()) {
      const unsigned long id = ids[row];
      const bool isRemoved = forward ? removed.Contains(id)
                                     : std::binary_search(m_removedObsIDs.begin(), m_removedObsIDs.end(), id);
      const bool isAdded =
          forward ? added.Contains(id) : std::binary_search(m_addedObsIDs.begin(), m_addedObsIDs.end(), id);
      // An added observation that is already selected comes back below.
      if (isRemoved || isAdded) continue;
    }
    result.push_back(row);
  }
  // With IDs 10, 20, 30, 40 in rows 1 to 4, selection {1, 2, 3}, 20 removed and 30 and 40 added,
  // the loop above keeps row 1 only. Rows 3 and 4 are appended here, giving {1, 3, 4} with row 3
  // present once.
  for (unsigned long id : m_addedObsIDs) {
    const auto found = obsIndex.find(id);
    // The target may use another data set, so an added ID it does not have is passed over.
    if (found != obsIndex.end()) result.push_back(found->second);
  }
  // The added rows stand at the end whatever their number, so the list is put in order before it
  // is stored.
  result.Sort(true, false);
  target->SetObservations(&result);
}

void WSSpecDiff::ApplyModelTerms(WorksetSpec* target) const {
  for (const TermList* removed : {&m_removedXTerms, &m_removedYTerms})
    for (auto it = removed->rbegin(); it != removed->rend(); ++it) {
      // Looked up anew for each term, since an earlier removal can shift the positions. Zero or
      // less means the target lacks the term, and there is nothing to remove.
      const int n = target->GetIndex(it->Get());
      if (n > 0) target->RemoveTerm(n);
    }
  const std::pair<const TermList*, BlockE::Block> additions[] = {{&m_addedXTerms, BlockE::XBlock},
                                                                {&m_addedYTerms, BlockE::YBlock}};
  for (const auto& [terms, block] : additions)
    for (const OvPointer<ModelTerm>& term : *terms) {
      const int n = target->GetIndex(term.Get());
      // A term already in the recorded block is left alone, while one found in the other block is
      // still handed to AddTerm with the recorded block. AddTerm gets a fresh copy, so the record
      // can be applied again to other targets.
      if (n <= 0 || target->GetBlock(n) != block) target->AddTerm(new ModelTerm(*term, false), block);
    }
}

// What happens depends on whether the target has the term and which class it serves. For class 2,
// a present term now recorded with {1, 3} is removed, and an absent one recorded with {1, 2} is
// added. With classNumber -1 a present term takes over the recorded classes, but an absent one is
// not added.
void WSSpecDiff::ApplyClassChange(WorksetSpec* target, int classNumber) const {
  for (const TermClassChange& change : m_termClassChanges) {
    const std::set<int>& recorded = change.term->GetClasses();
    // A term without classes belongs to every class: a class model keeps it.
    const bool inRecorded = change.term->BelongsToClass(classNumber);
    const int n = target->GetIndex(change.term.Get());
    if (n > 0) {
      const ModelTerm* present = target->GetModelTerm(n);
      if (ApplySameClassSets(present->GetClasses(), recorded)) continue;
      if (classNumber >= 1 && !inRecorded) {
        target->RemoveTerm(n);
        continue;
      }
      auto* copy = new ModelTerm(*present, false);
      copy->SetClasses(&recorded);
      // X terms take positions 1 to SizeX(-1) and Y terms follow, so with five X terms position 6
      // is a Y term. The term thus keeps the block it has in the target, not the recorded one.
      target->AddTerm(copy, n > target->SizeX(-1) ? BlockE::YBlock : BlockE::XBlock);
    } else if (classNumber > 0 && inRecorded) {
      const int at = target->AddTerm(new ModelTerm(*change.term, false), change.block);
      if (at < 1) continue;  // refused: there is no term to give the scaling
      // The old scaling and transform are only a starting point: ApplyScaling and ApplyTransform
      // run later and put recorded changes for the same term on top.
      if (change.oldScale.Get() != nullptr) target->SetScale(at, change.oldScale.Get());
      if (change.oldTransform.Get() != nullptr) {
        try {
          // A refusal is caught here so that the remaining class changes are still applied; the
          // added term is not taken out again.
          target->SetTransform(at, change.oldTransform.Get());
        } catch (const NCError& refused) {
          if (UserComm* comm = UserComm::GetUserComm()) comm->FatalError(refused.Why(), "Workset");
        }
      }
    }
  }
}

void WSSpecDiff::ApplyScaling(WorksetSpec* target) const {
  for (const auto& [term, scale] : m_scaleChanges) {
    const int n = target->GetIndex(term.Get());
    // Terms the target lacks are skipped. Where a term is recorded twice, the later entry is set
    // last.
    if (n > 0) target->SetScale(n, scale.Get());
  }
}

// A transformation the target refuses is reported the way the workset's
// editing reports it, and the next entry follows.
void WSSpecDiff::ApplyTransform(WorksetSpec* target) const {
  for (const auto& [term, transform] : m_transformChanges) {
    const int n = target->GetIndex(term.Get());
    if (n <= 0) continue;
    try {
      target->SetTransform(n, transform.Get());
    } catch (const NCError& refused) {
      if (UserComm* comm = UserComm::GetUserComm()) comm->FatalError(refused.Why(), "Workset");
    }
  }
}

void WSSpecDiff::ApplyClasses(WorksetSpec* target, const std::map<unsigned long, int>& obsIndex,
                              int classNumber) const {
  // Done before the early return, because the class names can differ even when no observation
  // changed class.
  target->SetClassNames(m_newClassNames);
  if (m_obsClassChanges.empty()) return;
  const NCDataSet* dataSet = target->GetDataSet();
  const int observations = dataSet != nullptr ? dataSet->SizeObservations() : 0;
  // Without a class vector, work starts from one zero per observation, and the recorded changes
  // are written over it.
  NCIntegralVector<int, -99> classes = target->GetObservationClasses() != nullptr
                                           ? *target->GetObservationClasses()
                                           : NCIntegralVector<int, -99>(observations, 0);
  NCIntegralVector<int, -99> selection = *target->GetObservations();
  for (const auto& [id, newClass] : m_obsClassChanges) {
    const auto found = obsIndex.find(id);
    if (found == obsIndex.end()) continue;
    const int row = found->second;
    // The class vector can be shorter than the data set; the rows in between are filled with 0.
    if (row > classes.Size()) classes.resize(row, 0);
    classes(row) = newClass;
    if (classNumber > 0 && newClass == classNumber) {
      // The search gives the place where the row belongs, which keeps the selection ascending and
      // free of duplicates. With {2, 5, 9}, row 7 goes in at position 3, while row 5 is found at
      // position 2 and not inserted again.
      const int at = selection.LowerBound(row, true);
      if (at > selection.Size() || selection[at] != row) selection.InsertValues(at, 1, row);
    }
  }
  target->SetObservations(&selection);
  target->SetClasses(&classes);
}

void WSSpecDiff::ApplyBatches(WorksetSpec* target) const {
  if (m_includedBatches.empty() && m_excludedBatches.empty()) return;
  std::vector<CString> names = target->GetExcludedBatches().GetVector();
  // The searches below need sorted names, and each erase or insert at the found place keeps them
  // sorted.
  std::stable_sort(names.begin(), names.end(), ApplyNameLessNoCase);
  for (const CString& name : m_includedBatches) {
    const auto at = std::lower_bound(names.begin(), names.end(), name, ApplyNameLessNoCase);
    if (at != names.end() && strcasecmp(at->GetString(), name.GetString()) == 0) names.erase(at);
  }
  // Runs after the included names are erased, so a name in both lists ends up excluded. With names
  // {A, c}, "B" is inserted between them, while "C" matches "c" and the target's spelling stays.
  for (const CString& name : m_excludedBatches) {
    const auto at = std::lower_bound(names.begin(), names.end(), name, ApplyNameLessNoCase);
    if (at == names.end() || strcasecmp(at->GetString(), name.GetString()) != 0) names.insert(at, name);
  }
  target->SetExcludedBatches(NCStringVector(names));
}

// The phases are collected before the walk: a changed phase is removed and
// stored again, which a walk over the map itself would not survive.
void WSSpecDiff::ApplyPhaseTrim(WorksetSpec* target) const {
  if (m_addedTrims.empty() && m_removedTrims.empty()) return;
  const TrimPhaseSpecsVector* present = target->GetTrimPhaseSpecsVector();
  // With nothing recorded to add and no trims in the target, there is nothing to remove either, so
  // the editable vector is not requested.
  if ((present == nullptr || present->Size() == 0) && m_addedTrims.empty()) return;
  WSSpecDiff_WorksetSpec_access* access = target;
  TrimPhaseSpecsVector* trims = access->GetTrimPhaseSpecsVectorToEdit();
  std::vector<int> phases;
  for (const auto& entry : *trims->Get()) phases.push_back(entry.first);
  const auto same = [](const OvPointer<TrimPhasSpecs>& a, const OvPointer<TrimPhasSpecs>& b) { return *a == *b; };
  for (int phase : phases) {
    const auto removed = m_removedTrims.find(phase);
    const auto added = m_addedTrims.find(phase);
    if (removed == m_removedTrims.end() && added == m_addedTrims.end()) continue;
    // The trims are copied before the phase is removed, because the list they are read from
    // belongs to that phase's entry.
    std::vector<OvPointer<TrimPhasSpecs>> kept;
    if (const TrimPhaseSpecsVector::SpecList* list = trims->Get()->at(phase))
      for (const TrimPhasSpecs* trim : *list)
        if (trim != nullptr) kept.emplace_back(new TrimPhasSpecs(*trim));
    trims->Remove(phase);
    std::stable_sort(kept.begin(), kept.end(),
                     [](const OvPointer<TrimPhasSpecs>& a, const OvPointer<TrimPhasSpecs>& b) { return *a < *b; });
    if (removed != m_removedTrims.end())
      kept.erase(std::remove_if(kept.begin(), kept.end(),
                                [&](const OvPointer<TrimPhasSpecs>& t) {
                                  return std::any_of(removed->second.begin(), removed->second.end(),
                                                     [&](const OvPointer<TrimPhasSpecs>& r) { return same(t, r); });
                                }),
                 kept.end());
    if (added != m_addedTrims.end()) {
      // Recorded trims are compared only with those left over from the target, not with each
      // other. The bound is a count, not an iterator, because push_back may move the elements.
      const auto remainingEnd = static_cast<std::ptrdiff_t>(kept.size());
      for (const OvPointer<TrimPhasSpecs>& t : added->second)
        if (std::none_of(kept.begin(), kept.begin() + remainingEnd,
                         [&](const OvPointer<TrimPhasSpecs>& k) { return same(k, t); }))
          kept.push_back(t);
    }
    // If no trim is left, nothing is added and the phase stays removed.
    for (const OvPointer<TrimPhasSpecs>& t : kept) trims->Add(t.Get(), phase);
  }
  // Handles phases the target had no entry for; those in the collected list were merged above and
  // would otherwise get their trims twice.
  for (const auto& [phase, recorded] : m_addedTrims)
    if (std::find(phases.begin(), phases.end(), phase) == phases.end())
      for (const OvPointer<TrimPhasSpecs>& t : recorded) trims->Add(t.Get(), phase);
}

void WSSpecDiff::ApplyExcludeStructs(WorksetSpec* target) const {
  const ExcludeValuesContainer* present = target->GetExcludeValuesContainer();
  ExcludeValuesContainer result;
  ExcludeList sortedPresent;
  auto less = [](const OvPointer<ExcludeStruct>& a, const OvPointer<ExcludeStruct>& b) { return *a < *b; };
  if (present != nullptr)
    for (const ExcludeStruct* e : *present) {
      if (e == nullptr) continue;
      sortedPresent.emplace_back(new ExcludeStruct(*e));
      const OvPointer<ExcludeStruct>& probe = sortedPresent.back();
      // Requires m_removedExcludes to be sorted by the same order. The search gives the first
      // entry not less than the probe, so equality is still tested before the exclusion is
      // dropped.
      const auto at = std::lower_bound(m_removedExcludes.begin(), m_removedExcludes.end(), probe, less);
      if (at == m_removedExcludes.end() || !(**at == *e)) result.AppendExcludedValues(e);
    }
  std::stable_sort(sortedPresent.begin(), sortedPresent.end(), less);
  ExcludeList toAdd;
  // Leaves out recorded exclusions the target already had, so they are not stored twice. Both
  // ranges must be sorted by less, which is why the target's copies are sorted first.
  std::set_difference(m_addedExcludes.begin(), m_addedExcludes.end(), sortedPresent.begin(), sortedPresent.end(),
                      std::back_inserter(toAdd), less);
  for (const OvPointer<ExcludeStruct>& e : toAdd) result.AppendExcludedValues(e.Get());
  target->SetExcludeValuesContainer(&result);
}

void WSSpecDiff::ApplyPhaseScaling(WorksetSpec* target) const {
  WSSpecDiff_WorksetSpec_access* access = target;
  PhaseAndVarIDToScaleStructMap scaling = access->GetPhaseAndVarIDToScaleStructMap();
  for (const PhaseAndVarID& key : m_removedPhaseScaling) scaling.erase(key);
  // Overwrites an existing entry, where a plain insert would keep the target's old scaling. As
  // removal comes first, a key in both records ends with the recorded scaling.
  for (const auto& [key, scale] : m_phaseScaling) scaling.insert_or_assign(key, scale);
  access->SetPhaseAndVarIDToScaleStructMap(scaling);
}

void WSSpecDiff::ApplyBatchYVariableTreatment(WorksetSpec* target) const {
  if (m_batchYTreatments.empty() || target->SizeY(-1) == 0) return;
  std::vector<unsigned long> yVariables;
  // Y terms come after the X terms: with four X and two Y terms this visits positions 5 and 6.
  for (int n = target->SizeX(-1) + 1; n <= target->SizeTerms(); ++n)
    if (const ModelTerm* term = target->GetModelTerm(n)) yVariables.push_back(term->GetMotherVariable(1));
  for (unsigned long id : yVariables) {
    // Only variables that are Y in the target get a treatment; recorded ones for other variables
    // are passed over.
    const auto found = m_batchYTreatments.find(id);
    if (found != m_batchYTreatments.end()) target->SetBatchYVarTreatment(id, found->second.Get());
  }
}
