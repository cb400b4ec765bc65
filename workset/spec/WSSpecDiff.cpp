// Building the difference record of two worksets.
#include "workset/spec/WSSpecDiff.h"

#include <strings.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/project/NCProjectBase.h"
#include "numeric/scaling/TransformStruct.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/pipes/ScaleStruct.h"
#include "workset/spec/ExcludeStruct.h"
#include "workset/spec/ExcludeValuesContainer.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/TrimPhasSpecs.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// Sorting and subtracting batch names must both use this order. Names that differ in case alone
// count as the same batch.
bool DiffNameLessNoCase(const CString& a, const CString& b) { return strcasecmp(a.GetString(), b.GetString()) < 0; }

// Sorts a copy, which leaves the order in the workset alone.
std::vector<CString> SortedBatchNamesNoCase(const WorksetSpec* workset) {
  std::vector<CString> names = workset->GetExcludedBatches().GetVector();
  std::stable_sort(names.begin(), names.end(), DiffNameLessNoCase);
  return names;
}

// The trims in these lists are copies, so the record does not point into the worksets it was built
// from.
typedef std::vector<OvPointer<TrimPhasSpecs>> DiffTrimList;

// Copies of a phase's trims in their order; a phase may hold no list.
DiffTrimList DiffTrimCopies(const TrimPhaseSpecsVector::SpecList* list) {
  DiffTrimList copies;
  if (list != nullptr)
    for (const TrimPhasSpecs* trim : *list)
      if (trim != nullptr) copies.emplace_back(new TrimPhasSpecs(*trim));
  return copies;
}

// Compares the trims pointed to; comparing the pointers would make every copy differ from every
// other.
bool DiffTrimLess(const OvPointer<TrimPhasSpecs>& a, const OvPointer<TrimPhasSpecs>& b) { return *a < *b; }

bool DiffExcludeLess(const OvPointer<ExcludeStruct>& a, const OvPointer<ExcludeStruct>& b) { return *a < *b; }

// Copies the entries that are not null and sorts them by the order that CheckExcludeValues later
// hands to set_difference.
WSSpecDiff::ExcludeList SortedExcludeCopies(const WorksetSpec* workset) {
  WSSpecDiff::ExcludeList copies;
  if (const ExcludeValuesContainer* container = workset->GetExcludeValuesContainer())
    for (const ExcludeStruct* e : *container)
      if (e != nullptr) copies.emplace_back(new ExcludeStruct(*e));
  std::stable_sort(copies.begin(), copies.end(), DiffExcludeLess);
  return copies;
}

// Null stays null, which in a recorded change says that there is no such setting.
template <class T>
OvPointer<T> DiffCopyOrNull(const T* object) {
  return OvPointer<T>(object != nullptr ? new T(*object) : nullptr);
}

// The sizes are compared first because std::equal reads as many elements from the second set as
// the first one has.
bool SameClassSets(const ModelTerm& a, const ModelTerm& b) {
  return a.GetClasses().size() == b.GetClasses().size() &&
         std::equal(a.GetClasses().begin(), a.GetClasses().end(), b.GetClasses().begin());
}

// The variable of the first mother of every Y term, in term order.
std::vector<unsigned long> DiffYVariables(const WorksetSpec* workset) {
  std::vector<unsigned long> ids;
  // Y terms are numbered on from the X terms: with 4 X terms among 6, these are terms 5 and 6.
  for (int n = workset->SizeX(-1) + 1; n <= workset->SizeTerms(); ++n)
    if (const ModelTerm* term = workset->GetModelTerm(n)) ids.push_back(term->GetMotherVariable(1));
  return ids;
}

}  // namespace

// Each step compares one aspect of the worksets and fills its own members, apart from the scale
// and transform changes, which several steps extend. Both worksets are read without a null check
// and must exist.
WSSpecDiff::WSSpecDiff(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset) {
  CheckObservations(oldWorkset, newWorkset);
  CheckModelTerms(oldWorkset, newWorkset);
  CheckTermScaling(oldWorkset, newWorkset);
  // Filters the scale changes collected by the two steps before it, so it has to come after both.
  RemoveExpandScaling();
  CheckTermTransforms(oldWorkset, newWorkset);
  CheckClasses(oldWorkset, newWorkset);
  CheckExcludedBatches(oldWorkset, newWorkset);
  CheckPhaseTrimming(oldWorkset, newWorkset);
  CheckExcludeValues(oldWorkset, newWorkset);
  CheckPhaseScaling(oldWorkset, newWorkset);
  CheckBatchYVariableTreatment(oldWorkset, newWorkset);
}

WSSpecDiff::WSSpecDiff(const WSSpecDiff& other) = default;
WSSpecDiff& WSSpecDiff::operator=(const WSSpecDiff& other) = default;
WSSpecDiff::~WSSpecDiff() = default;

// The dataset IDs of the selected observations, ascending, duplicates kept.
std::vector<unsigned long>* WSSpecDiff::GetObsIDs(const WorksetSpec* workset) {
  // The caller owns the vector. Without a dataset or a selection it is empty, not null.
  auto* ids = new std::vector<unsigned long>;
  const NCDataSet* dataSet = workset->GetDataSet();
  const NCIntegralVector<unsigned long, 0>* all = dataSet != nullptr ? dataSet->GetObsIDs() : nullptr;
  const NCIntegralVector<int, -99>* selection = workset->GetObservations();
  if (all == nullptr || selection == nullptr) return ids;
  ids->reserve(static_cast<std::size_t>(selection->Size()));
  for (int i = 1; i <= selection->Size(); ++i) {
    const int row = (*selection)[i];
    // A selected row that the dataset does not have carries no ID and is skipped.
    if (row < 1 || row > all->Size()) continue;
    const unsigned long id = (*all)[row];
    // IDs that come in ascending order are simply appended; any other is inserted at its sorted
    // place. For 5, 9, 7 the last one goes in before the 9, so no sort is needed at the end.
    if (ids->empty() || id > ids->back())
      ids->push_back(id);
    else
      ids->insert(std::lower_bound(ids->begin(), ids->end(), id), id);
  }
  return ids;
}

// set_difference needs both lists ascending, as GetObsIDs delivers them, and counts duplicates:
// old 3, 3, 5 against new 3, 5 gives one removed 3.
void WSSpecDiff::CheckObservations(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset) {
  const std::unique_ptr<std::vector<unsigned long>> oldIDs(GetObsIDs(oldWorkset));
  const std::unique_ptr<std::vector<unsigned long>> newIDs(GetObsIDs(newWorkset));
  std::set_difference(oldIDs->begin(), oldIDs->end(), newIDs->begin(), newIDs->end(),
                      std::back_inserter(m_removedObsIDs));
  std::set_difference(newIDs->begin(), newIDs->end(), oldIDs->begin(), oldIDs->end(),
                      std::back_inserter(m_addedObsIDs));
}

// Collects copies of the source terms offset + 1 to offset + count that the other workset lacks.
// Called with the worksets in one order it yields the removed terms, in the other the added ones.
void WSSpecDiff::TermDifference(const WorksetSpec* source, const WorksetSpec* other, int count, int offset,
                                TermList& terms) {
  for (int n = offset + 1; n <= offset + count; ++n) {
    const ModelTerm* term = source->GetModelTerm(n);
    if (term == nullptr) continue;
    const int there = other->GetIndex(term);
    // A term found in a different block counts as missing, so a move between blocks shows up both
    // as removed and as added.
    if (there <= 0 || other->GetBlock(there) != source->GetBlock(n)) terms.emplace_back(new ModelTerm(*term, false));
  }
}

// Records scaling and transform of the given terms as they stand in the workset, which must be the
// one the terms were taken from. The terms are looked up again because the list holds copies
// without their numbers.
void WSSpecDiff::SaveScaling(const TermList& terms, const WorksetSpec* workset) {
  for (const OvPointer<ModelTerm>& term : terms) {
    const int n = workset->GetIndex(term.Get());
    const ScaleStruct* scale = n > 0 ? workset->GetScale(n) : nullptr;
    const TransformStruct* transform = n > 0 ? workset->GetTransform(n) : nullptr;
    const OvPointer<ModelTerm> copy(new ModelTerm(*term, false));
    // A term for which no scaling is found gets a fixed default here, so the scale of these pairs
    // is not null, unlike those from CheckTermScaling.
    m_scaleChanges.emplace_back(
        copy,
        OvPointer<ScaleStruct>(scale != nullptr ? new ScaleStruct(*scale) : new ScaleStruct(1, 2, 1.0f, 0, 0, -99.0f)));
    // Lagged terms are recorded without a transform; CheckTermTransforms passes over them as well.
    m_transformChanges.emplace_back(
        copy, OvPointer<TransformStruct>(transform != nullptr && !term->HasLags() ? new TransformStruct(*transform)
                                                                                  : nullptr));
  }
}

void WSSpecDiff::CheckModelTerms(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset) {
  // The numbers of X terms serve as offsets to the Y terms. Each workset needs its own: with 4 X
  // terms before and 5 now, the Y terms start at 5 in the old and at 6 in the new one.
  const int oldX = oldWorkset->SizeX(-1), newX = newWorkset->SizeX(-1);
  TermDifference(oldWorkset, newWorkset, oldX, 0, m_removedXTerms);
  TermDifference(newWorkset, oldWorkset, newX, 0, m_addedXTerms);
  // Has to follow the call that fills the list of added terms.
  SaveScaling(m_addedXTerms, newWorkset);
  TermDifference(oldWorkset, newWorkset, oldWorkset->SizeY(-1), oldX, m_removedYTerms);
  TermDifference(newWorkset, oldWorkset, newWorkset->SizeY(-1), newX, m_addedYTerms);
  SaveScaling(m_addedYTerms, newWorkset);
  CheckVariableClasses(oldWorkset, newWorkset);
}

// Looks at terms present in both worksets whose class sets differ. The change carries the term and
// block of the new workset together with the scaling and transform of the old one.
void WSSpecDiff::CheckVariableClasses(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset) {
  for (int n = 1; n <= oldWorkset->SizeTerms(); ++n) {
    const ModelTerm* oldTerm = oldWorkset->GetModelTerm(n);
    const int there = oldTerm != nullptr ? newWorkset->GetIndex(oldTerm) : -1;
    const ModelTerm* newTerm = there >= 1 ? newWorkset->GetModelTerm(there) : nullptr;
    // A missing old term gives index -1 and thus no new term, so both pointers are valid once the
    // class sets are compared.
    if (newTerm == nullptr || SameClassSets(*oldTerm, *newTerm)) continue;
    TermClassChange change;
    change.term = OvPointer<ModelTerm>(new ModelTerm(*newTerm, false));
    change.block = newWorkset->GetBlock(there);
    change.oldScale = DiffCopyOrNull(oldWorkset->GetScale(n));
    change.oldTransform = DiffCopyOrNull(oldWorkset->GetTransform(n));
    m_termClassChanges.push_back(change);
  }
}

// Goes through the terms of the new workset. A pair is added when the scaling differs, exists on
// one side alone, or the term is not in the old workset; a null scale says that the new workset
// has none. Removed terms do not appear here.
void WSSpecDiff::CheckTermScaling(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset) {
  for (int n = 1; n <= newWorkset->SizeTerms(); ++n) {
    const ModelTerm* term = newWorkset->GetModelTerm(n);
    if (term == nullptr) continue;
    const ScaleStruct* newScale = newWorkset->GetScale(n);
    const int there = oldWorkset->GetIndex(term);
    if (there > 0) {
      const ScaleStruct* oldScale = oldWorkset->GetScale(there);
      if (newScale == nullptr && oldScale == nullptr) continue;
      if (newScale != nullptr && oldScale != nullptr && *newScale == *oldScale) continue;
    }
    m_scaleChanges.emplace_back(OvPointer<ModelTerm>(new ModelTerm(*term, false)), DiffCopyOrNull(newScale));
  }
}

// The base scaling of a square or cross term follows its factors; only a
// modifier or a block scaling is carried over, on an unscaled, centred base.
// Replacements take the place of the pair they replace so that the record
// keeps its order.
void WSSpecDiff::RemoveExpandScaling() {
  ScaleChanges kept;
  kept.reserve(m_scaleChanges.size());
  for (const auto& change : m_scaleChanges) {
    const ScaleStruct* scale = change.second.Get();
    // Linear terms and pairs without a scale pass unchanged.
    if (change.first->GetTermOrder() <= 1 || scale == nullptr) {
      kept.push_back(change);
      continue;
    }
    // A square with modifier 1 and block scale type 0 has nothing of its own to carry and is
    // dropped; with modifier 2 it stays, its base replaced.
    if (scale->GetModifier() != 1.0f || scale->GetBlockScaleType() != 0) {
      // The change is made on a new object, so the scale held by the existing pair is not altered.
      auto* replacement = new ScaleStruct(*scale);
      replacement->SetBaseScale(ScaleE::NoScaling);
      replacement->SetCenterType(CenterTypeE::Centered);
      kept.emplace_back(change.first, OvPointer<ScaleStruct>(replacement));
    }
  }
  m_scaleChanges.swap(kept);
}

void WSSpecDiff::CheckTermTransforms(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset) {
  for (int n = 1; n <= newWorkset->SizeTerms(); ++n) {
    const ModelTerm* term = newWorkset->GetModelTerm(n);
    // Lagged terms are left out of the transform comparison.
    if (term == nullptr || term->HasLags()) continue;
    const TransformStruct* newTransform = newWorkset->GetTransform(n);
    const int there = oldWorkset->GetIndex(term);
    if (there > 0) {
      const TransformStruct* oldTransform = oldWorkset->GetTransform(there);
      if (newTransform == nullptr && oldTransform == nullptr) continue;
      if (newTransform != nullptr && oldTransform != nullptr && *newTransform == *oldTransform) continue;
    }
    // Reached for a new term as well as for a changed transform; null records that the new workset
    // has none.
    m_transformChanges.emplace_back(OvPointer<ModelTerm>(new ModelTerm(*term, false)), DiffCopyOrNull(newTransform));
  }
}

void WSSpecDiff::CheckClasses(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset) {
  // The class names of both worksets are kept even when neither assigns classes to observations
  // and the method returns early.
  m_newClassNames = newWorkset->GetClasses();
  m_oldClassNames = oldWorkset->GetClasses();
  const NCIntegralVector<int, -99>* oldClasses = oldWorkset->GetObservationClasses();
  const NCIntegralVector<int, -99>* newClasses = newWorkset->GetObservationClasses();
  if (oldClasses == nullptr && newClasses == nullptr) return;
  const NCDataSet* oldData = oldWorkset->GetDataSet();
  const NCDataSet* newData = newWorkset->GetDataSet();
  // Stands in for a missing dataset, so the references below have something to bind to and the
  // loops run zero times.
  const NCIntegralVector<unsigned long, 0> empty;
  const NCIntegralVector<unsigned long, 0>& oldIDs =
      oldData != nullptr && oldData->GetObsIDs() != nullptr ? *oldData->GetObsIDs() : empty;
  const NCIntegralVector<unsigned long, 0>& newIDs =
      newData != nullptr && newData->GetObsIDs() != nullptr ? *newData->GetObsIDs() : empty;

  // With no classes left, every observation of the new dataset is recorded with class 0.
  if (newClasses == nullptr) {
    for (int i = 1; i <= newIDs.Size(); ++i) m_obsClassChanges.emplace_back(newIDs[i], 0);
    return;
  }
  // New dataset index -> old dataset index of the same observation.
  std::map<int, int> toOld;
  // With identical ID lists each index maps to itself. Otherwise the old index is looked up by ID,
  // and for a repeated ID emplace keeps the first.
  if (oldIDs == newIDs) {
    for (int i = 1; i <= oldIDs.Size(); ++i) toOld.emplace(i, i);
  } else {
    std::map<unsigned long, int> oldIndex;
    for (int i = 1; i <= oldIDs.Size(); ++i) oldIndex.emplace(oldIDs[i], i);
    for (int i = 1; i <= newIDs.Size(); ++i) {
      const auto found = oldIndex.find(newIDs[i]);
      if (found != oldIndex.end()) toOld.emplace(i, found->second);
    }
  }
  // The class vector and the ID list may differ in length; the shorter one bounds the loop so that
  // both can be read at i.
  const int count = std::min(newClasses->Size(), newIDs.Size());
  for (int i = 1; i <= count; ++i) {
    const auto mapped = toOld.find(i);
    if (oldClasses == nullptr) {
      if (mapped != toOld.end()) m_obsClassChanges.emplace_back(newIDs[i], (*newClasses)[i]);
      continue;
    }
    // Unchanged means that the old dataset has the observation, its old index lies within the old
    // classes and the class agrees. With old IDs 10, 20 in classes 1, 2 and new IDs 20, 30 in
    // classes 2, 1, observation 20 maps to index 2 and is unchanged, while 30 is recorded with
    // class 1.
    const bool same = mapped != toOld.end() && mapped->second <= oldClasses->Size() &&
                      (*oldClasses)[mapped->second] == (*newClasses)[i];
    if (!same) m_obsClassChanges.emplace_back(newIDs[i], (*newClasses)[i]);
  }
}

// A name that left the exclusion list is a batch included again. If the old workset excludes A and
// B and the new one b and C, then A is included, C is excluded and B is unchanged.
void WSSpecDiff::CheckExcludedBatches(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset) {
  const std::vector<CString> oldNames = SortedBatchNamesNoCase(oldWorkset);
  const std::vector<CString> newNames = SortedBatchNamesNoCase(newWorkset);
  std::set_difference(oldNames.begin(), oldNames.end(), newNames.begin(), newNames.end(),
                      std::back_inserter(m_includedBatches), DiffNameLessNoCase);
  std::set_difference(newNames.begin(), newNames.end(), oldNames.begin(), oldNames.end(),
                      std::back_inserter(m_excludedBatches), DiffNameLessNoCase);
}

void WSSpecDiff::CheckPhaseTrimming(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset) {
  // Takes the place of a missing vector, so that all its phases count as added or removed.
  const TrimPhaseSpecsVector::PhaseMap none;
  const TrimPhaseSpecsVector* oldVector = oldWorkset->GetTrimPhaseSpecsVector();
  const TrimPhaseSpecsVector* newVector = newWorkset->GetTrimPhaseSpecsVector();
  const TrimPhaseSpecsVector::PhaseMap& oldTrims = oldVector != nullptr ? *oldVector->Get() : none;
  const TrimPhaseSpecsVector::PhaseMap& newTrims = newVector != nullptr ? *newVector->Get() : none;
  auto o = oldTrims.begin();
  auto n = newTrims.begin();
  // Walks both maps at once, which works because they are ordered by phase. The smaller phase
  // exists on one side alone and is taken first; equal phases are compared trim by trim.
  while (o != oldTrims.end() || n != newTrims.end()) {
    if (n != newTrims.end() && (o == oldTrims.end() || n->first < o->first)) {
      DiffTrimList added = DiffTrimCopies(n->second);
      // A phase with an empty list leaves no entry, so each entry in the record names at least one
      // trim.
      if (!added.empty()) m_addedTrims[n->first] = added;
      ++n;
    } else if (o != oldTrims.end() && (n == newTrims.end() || o->first < n->first)) {
      DiffTrimList removed = DiffTrimCopies(o->second);
      if (!removed.empty()) m_removedTrims[o->first] = removed;
      ++o;
    } else {
      // Both lists are sorted for set_difference, so a mere change in the order of trims is no
      // difference. A trim with a changed limit appears as the old one removed and the new one
      // added.
      DiffTrimList before = DiffTrimCopies(o->second), after = DiffTrimCopies(n->second), removed, added;
      std::stable_sort(before.begin(), before.end(), DiffTrimLess);
      std::stable_sort(after.begin(), after.end(), DiffTrimLess);
      std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(removed),
                          DiffTrimLess);
      std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added),
                          DiffTrimLess);
      if (!removed.empty()) m_removedTrims[o->first] = removed;
      if (!added.empty()) m_addedTrims[n->first] = added;
      ++o;
      ++n;
    }
  }
}

// There is no separate record for a changed entry: it is listed once as removed and once as added.
void WSSpecDiff::CheckExcludeValues(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset) {
  const ExcludeList before = SortedExcludeCopies(oldWorkset);
  const ExcludeList after = SortedExcludeCopies(newWorkset);
  std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(m_removedExcludes),
                      DiffExcludeLess);
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(m_addedExcludes),
                      DiffExcludeLess);
}

void WSSpecDiff::CheckPhaseScaling(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset) {
  // The scaling map is reached through this base of the workset, hence the conversion.
  const WSSpecDiff_WorksetSpec_access* oldAccess = oldWorkset;
  const WSSpecDiff_WorksetSpec_access* newAccess = newWorkset;
  // Takes the whole map of the new workset, unchanged entries included; of the old one just the
  // keys that have disappeared are noted. Keys match without regard to the case of the phase name.
  m_phaseScaling = newAccess->GetPhaseAndVarIDToScaleStructMap();
  for (const auto& entry : oldAccess->GetPhaseAndVarIDToScaleStructMap())
    if (m_phaseScaling.find(entry.first) == m_phaseScaling.end()) m_removedPhaseScaling.insert(entry.first);
}

void WSSpecDiff::CheckBatchYVariableTreatment(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset) {
  const NCProjectBase* project = oldWorkset->GetProject();
  // The project of the old workset decides. Without a batch project no treatments are recorded.
  if (project == nullptr || !project->IsBatchProject()) return;
  const std::vector<unsigned long> oldY = DiffYVariables(oldWorkset);
  const std::vector<unsigned long> newY = DiffYVariables(newWorkset);
  for (unsigned long id : oldY) {
    // Variables that are no longer Y in the new workset get no entry.
    if (std::find(newY.begin(), newY.end(), id) == newY.end()) continue;
    const BatchYVarTreatment* before = oldWorkset->GetBatchYVarTreatment(id);
    const BatchYVarTreatment* after = newWorkset->GetBatchYVarTreatment(id);
    if (after != nullptr) {
      if (before == nullptr || before->GetTreatment() != after->GetTreatment())
        m_batchYTreatments[id] = OvPointer<BatchYVarTreatment>(new BatchYVarTreatment(*after));
    } else if (before != nullptr) {
      // The empty pointer says that the variable had a treatment and has none now; without an
      // entry it would look unchanged.
      m_batchYTreatments[id] = OvPointer<BatchYVarTreatment>();
    }
  }
  // A variable that is newly Y gets an entry in any case, with a null treatment if the new workset
  // has none for it.
  for (unsigned long id : newY)
    if (std::find(oldY.begin(), oldY.end(), id) == oldY.end())
      m_batchYTreatments[id] = DiffCopyOrNull(newWorkset->GetBatchYVarTreatment(id));
}
