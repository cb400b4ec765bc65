#pragma once
// What differs between two worksets, recorded once so that the same edit
// can be repeated on other worksets (the worksets of a model group, or a
// workset on another dataset). Observations are keyed by ID, terms by their
// mother variables and lags, batches by name and phases by number; every
// recorded object is a copy the record owns, shared between its copies.
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"
#include "workset/spec/BlockE.h"
#include "workset/spec/WSSpecDiff_WorksetSpec_access.h"

class BatchYVarTreatment;
class ExcludeStruct;
class ModelTerm;
class ScaleStruct;
class TransformStruct;
class TrimPhasSpecs;
class WorksetSpec;

class WSSpecDiff {
public:
  typedef std::vector<OvPointer<ModelTerm>> TermList;
  typedef std::vector<std::pair<OvPointer<ModelTerm>, OvPointer<ScaleStruct>>> ScaleChanges;
  typedef std::vector<std::pair<OvPointer<ModelTerm>, OvPointer<TransformStruct>>> TransformChanges;
  typedef std::vector<OvPointer<ExcludeStruct>> ExcludeList;
  // Phase number -> the trims recorded for the phase (never an empty list).
  typedef std::map<int, std::vector<OvPointer<TrimPhasSpecs>>> TrimChanges;

  // A term whose class set differs: the new workset's term with its classes,
  // its block there, and the old workset's scaling and transform of it.
  struct TermClassChange {
    OvPointer<ModelTerm> term;
    BlockE::Block block = BlockE::XBlock;
    OvPointer<ScaleStruct> oldScale;
    OvPointer<TransformStruct> oldTransform;
  };

  // Neither workset is changed or referenced afterwards.
  WSSpecDiff(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset);
  WSSpecDiff(const WSSpecDiff& other);
  WSSpecDiff& operator=(const WSSpecDiff& other);
  ~WSSpecDiff();

  const std::vector<CString>& GetNewClassNames() const { return m_newClassNames; }
  const std::vector<CString>& GetOldClassNames() const { return m_oldClassNames; }

  // Repeats the recorded changes on target. classNumber is the class the
  // target's model serves (-1 for a copy of the mother workset).
  void Apply(WorksetSpec* target, int classNumber) const;

  // The recorded differences, for callers that show or test them.
  const std::vector<unsigned long>& GetRemovedObsIDs() const { return m_removedObsIDs; }
  const std::vector<unsigned long>& GetAddedObsIDs() const { return m_addedObsIDs; }
  const TermList& GetAddedXTerms() const { return m_addedXTerms; }
  const TermList& GetRemovedXTerms() const { return m_removedXTerms; }
  const TermList& GetAddedYTerms() const { return m_addedYTerms; }
  const TermList& GetRemovedYTerms() const { return m_removedYTerms; }
  const ScaleChanges& GetScaleChanges() const { return m_scaleChanges; }
  const TransformChanges& GetTransformChanges() const { return m_transformChanges; }
  const std::vector<std::pair<unsigned long, int>>& GetObsClassChanges() const { return m_obsClassChanges; }
  const std::vector<CString>& GetIncludedBatches() const { return m_includedBatches; }
  const std::vector<CString>& GetExcludedBatches() const { return m_excludedBatches; }
  const ExcludeList& GetAddedExcludes() const { return m_addedExcludes; }
  const ExcludeList& GetRemovedExcludes() const { return m_removedExcludes; }
  const TrimChanges& GetAddedTrims() const { return m_addedTrims; }
  const TrimChanges& GetRemovedTrims() const { return m_removedTrims; }
  const std::set<PhaseAndVarID>& GetRemovedPhaseScaling() const { return m_removedPhaseScaling; }
  const PhaseAndVarIDToScaleStructMap& GetPhaseScaling() const { return m_phaseScaling; }
  const std::vector<TermClassChange>& GetTermClassChanges() const { return m_termClassChanges; }
  const std::map<unsigned long, OvPointer<BatchYVarTreatment>>& GetBatchYTreatments() const {
    return m_batchYTreatments;
  }

private:
  static std::vector<unsigned long>* GetObsIDs(const WorksetSpec* workset);
  static void TermDifference(const WorksetSpec* source, const WorksetSpec* other, int count, int offset,
                             TermList& terms);
  void SaveScaling(const TermList& terms, const WorksetSpec* workset);
  void RemoveExpandScaling();

  void CheckObservations(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset);
  void CheckModelTerms(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset);
  void CheckVariableClasses(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset);
  void CheckTermScaling(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset);
  void CheckTermTransforms(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset);
  void CheckClasses(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset);
  void CheckExcludedBatches(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset);
  void CheckPhaseTrimming(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset);
  void CheckExcludeValues(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset);
  void CheckPhaseScaling(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset);
  void CheckBatchYVariableTreatment(const WorksetSpec* oldWorkset, const WorksetSpec* newWorkset);

  void ApplyObservations(WorksetSpec* target, const std::map<unsigned long, int>& obsIndex) const;
  void ApplyModelTerms(WorksetSpec* target) const;
  void ApplyClassChange(WorksetSpec* target, int classNumber) const;
  void ApplyScaling(WorksetSpec* target) const;
  void ApplyTransform(WorksetSpec* target) const;
  void ApplyClasses(WorksetSpec* target, const std::map<unsigned long, int>& obsIndex, int classNumber) const;
  void ApplyBatches(WorksetSpec* target) const;
  void ApplyPhaseTrim(WorksetSpec* target) const;
  void ApplyExcludeStructs(WorksetSpec* target) const;
  void ApplyPhaseScaling(WorksetSpec* target) const;
  void ApplyBatchYVariableTreatment(WorksetSpec* target) const;

  std::vector<unsigned long> m_removedObsIDs;
  std::vector<unsigned long> m_addedObsIDs;
  TermList m_addedXTerms;
  TermList m_removedXTerms;
  TermList m_addedYTerms;
  TermList m_removedYTerms;
  // In the order recorded: applying them in that order leaves the target
  // with the scaling the new workset has, also where a term got two pairs.
  ScaleChanges m_scaleChanges;
  TransformChanges m_transformChanges;
  std::vector<std::pair<unsigned long, int>> m_obsClassChanges;
  std::vector<CString> m_newClassNames;
  std::vector<CString> m_oldClassNames;
  std::vector<CString> m_includedBatches;
  std::vector<CString> m_excludedBatches;
  ExcludeList m_addedExcludes;
  ExcludeList m_removedExcludes;
  TrimChanges m_addedTrims;
  TrimChanges m_removedTrims;
  std::set<PhaseAndVarID> m_removedPhaseScaling;
  PhaseAndVarIDToScaleStructMap m_phaseScaling;
  std::vector<TermClassChange> m_termClassChanges;
  std::map<unsigned long, OvPointer<BatchYVarTreatment>> m_batchYTreatments;
};
