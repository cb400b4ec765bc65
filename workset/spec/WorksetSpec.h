#pragma once
// The specification of one workset: the model terms of the X and Y blocks
// with their scalings and transformations, the observations in use and
// their classes, the value exclusions, the phase trims and phase-specific
// scalings of batch data, the model it belongs to and the workset options.
// Copies share the blocks, the class vector, the exclusions and the trims
// until one of them changes. Builds the pipe of a model.
#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "streams/persist/UStreamBase.h"
#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"
#include "utilities/registry/ConstructDestructMessage.h"
#include "workset/pipes/ScaleStruct.h"
#include "workset/spec/BlockE.h"
#include "workset/spec/ModelTypeE.h"
#include "workset/spec/NCWSOptions.h"
#include "workset/spec/PhaseAndVarID.h"
#include "workset/spec/WSSpecDiff_WorksetSpec_access.h"

class BatchYVarTreatment;
class BlockData;
class BlockPipe;
class BlockSpec;
class ColumnTerm;
class ColumnTerms;
class ExcludeStruct;
class ExcludeValuesContainer;
class InputStreamDirectory;
class ModelTerm;
class NCDataSet;
class NCVariables;
class NCProgress;
class NCProjectBase;
class PSData;
class PSPipe;
class ScaleStruct;
class SyncClass;
class TransformStruct;
class TrimPhasSpecs;
class TrimPhaseSpecsVector;

class WorksetSpec : public ConstructDestructMessage,
                    public virtual UStreamBase,
                    public WSSpecDiff_WorksetSpec_access {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  WorksetSpec(const NCDataSet* dataSet, const NCWSOptions* options);
  // Shares the blocks, class vector and exclusions with the source until
  // either changes.
  WorksetSpec(const WorksetSpec& other);
  WorksetSpec& operator=(const WorksetSpec& other);
  ~WorksetSpec() override;
  void swap(WorksetSpec& other);
  void Clear();
  static void ForceDelete(const WorksetSpec* workset);

  void IncrementUseCount() const { ++m_useCount; }
  void DecrementUseCount() const;
  int GetUseCount() const { return m_useCount; }
  int GetSharedCount() const { return *m_sharedCount; }

  void Unlink();

  // Identity.
  static ClassID* GetClassID();
  ClassID* IsClass(int level) const override;
  unsigned long GetWSID() const { return m_wsid; }
  void NewUniqueID();
  void SetID(unsigned long id);
  int GetModelNumber() const { return m_modelNumber; }
  void SetModelNumber(int modelNumber);
  bool GetIsMotherWorkset() const { return m_isMotherWorkset; }
  void SetIsMotherWorkset(bool mother);
  const NCWSOptions* GetWSOptions() const { return &m_options; }
  void SetWSOptions(const NCWSOptions* options);
  const NCDataSet* GetDataSet() const;
  const NCProjectBase* GetProject() const;
  int GetNumberOfAliases() const;
  virtual const std::vector<CString>& GetClasses() const { return m_classNames; }

  // The blocks (workset index: X terms 1..nX, then Y terms).
  const BlockSpec* GetXBlock() const { return m_xBlock; }
  const BlockSpec* GetYBlock() const { return m_yBlock; }
  int SizeTerms() const;
  int SizeX(int classNumber = -1) const;
  int SizeY(int classNumber = -1) const;
  BlockE::Block GetBlock(int n) const;
  const ModelTerm* GetModelTerm(int n) const;
  const ModelTerm* GetModelTerm(BlockE::Block block, int n) const;
  const ScaleStruct* GetScale(int n) const;
  const TransformStruct* GetTransform(int n) const;
  int GetIndex(const ColumnTerm* term) const;
  int GetIndex(const ModelTerm* term) const;
  // The same, the search starting near hint.
  int GetIndex(const ColumnTerm* term, int hint) const;
  int SizeBlock(BlockE::Block block, int classNumber) const;
  int SizeModelTerms(BlockE::Block block, int classNumber) const;
  int SizeExpanded() const;
  int SizeSimpleTermsXNonLagged() const;
  int SizeSimpleTermsNonLagged() const;
  int SizeSimpleTermsLagged() const;
  // A new list of the block's terms of the class (empty for neither block).
  std::unique_ptr<std::vector<const ModelTerm*>> GetModelTerms(BlockE::Block block, int classNumber) const;
  bool IsBlockScaled(int n) const;
  int GetSimpleNonLaggedTermIndex(int column) const;
  // The column of the expanded data where term n begins; -1 for n < 1.
  int TranslateModelTermIndexToColumnTermIndex(int n) const;
  int TranslateIndexSimpleTermNonLaggedToModelTerm(int i) const;
  int TranslateIndexSimpleTermXNonLaggedToModelTerm(int i) const;
  int TranslateIndexSimpleTermLaggedToModelTerm(int i) const;
  int TranslateIndexExpandedToModelTerm(int i) const;
  int GetHighestScaleBlockNum() const;
  BlockE::Block GetVariableBlockThatUsesBlockScalingBlock(int blockNumber) const;
  bool HasClassSpecificVariables() const;
  int CheckExpandedClassTerms();
  const BatchYVarTreatment* GetBatchYVarTreatment(unsigned long variableID) const;
  void SetBatchYVarTreatment(unsigned long variableID, const BatchYVarTreatment* treatment);

  // Editing (the parts the pipe needs).
  void MakeDefaultWorkset(bool useVariableRoles);
  int AddTerm(ModelTerm* term, BlockE::Block block);
  // Removes term n and, for a term of one or two variables, the expanded
  // terms that hold it; false when refused (a block-scaled term).
  bool RemoveTerm(int n);
  // Several terms as RemoveTerm removes each; where none of them is block
  // scaled or has expansions (a check's constant variables), in one pass
  // over each block instead of one per term.
  void RemoveTerms(const std::vector<const ModelTerm*>& terms);
  int RemoveExpanded(int n);
  // The workset indexes of the higher-order terms that hold every variable
  // of the term with the same lag, ascending.
  std::unique_ptr<std::vector<int>> FindExpandedTerms(const ModelTerm* term) const;
  // False when refused; the user was told why.
  bool SetScale(int n, const ScaleStruct* scale);
  // The workset indexes of the terms with the same variables as the term,
  // whatever their lags (X, then Y).
  std::vector<int> FindMatchingLaggedTerms(const ModelTerm* term) const;
  // Moves term n to the block (a full copy through AddTerm); -1 when there
  // is no term n or the move is refused.
  int SetBlock(int n, BlockE::Block block);
  // False (and a note) when a block holds expanded or lagged terms.
  bool SwitchXAndY();
  // A new list of the column term of each model term's last expansion.
  std::unique_ptr<ColumnTerms> GetColumnTerms(const NCVariables* variables) const;
  // Restricts the workset to class c: its observations and the terms that
  // belong to it; false when no observation or term uses c.
  bool SetClass(int classNumber);
  // The number of the named class, made when new; 0 for a blank name.
  int GetOrCreateClass(CString name);
  // Throws NCError for an index beyond the terms and for a transformation
  // of an expanded or lagged term.
  void SetTransform(int n, const TransformStruct* transform);
  void SetClasses(const NCIntegralVector<int, -99>* classes);
  void SetClassNames(const std::vector<CString>& names) { m_classNames = names; }
  std::set<int> GetUsedClassNums() const;
  // Automatic logarithms over the workset's observations (null terms: all
  // plain variables); X transformed, X removed, Y transformed, Y removed.
  std::vector<int> SetAutoTransform(bool transformAllWhenAny, const std::vector<int>* terms);

  // Observations and classes.
  const NCIntegralVector<int, -99>* GetObservations() const { return &m_observations; }
  int SizeObservations() const { return m_observations.Size(); }
  void SetObservations(const NCIntegralVector<int, -99>* observations);
  const NCIntegralVector<int, -99>* GetObservationClasses() const { return m_observationClasses; }
  const std::set<int>& GetUsedObsClassNums() const { return m_usedObservationClasses; }
  CString GetClassPhaseName(int classNumber) const;
  NCIntegralVector<int, -99> GetObsToUse(int classNumber, bool dropUnclassified) const;
  const ExcludeValuesContainer* GetExcludeValues() const { return m_excludeValues; }
  ExcludeValuesContainer* GetExcludeValuesContainer() { return m_excludeValues; }
  const ExcludeValuesContainer* GetExcludeValuesContainer() const { return m_excludeValues; }
  // Stores a copy (a new empty container for null).
  void SetExcludeValuesContainer(const ExcludeValuesContainer* container);
  // The observation ID, in ID column idColumn, of the observation at this
  // 1-based position of the selection; empty outside the selection.
  CString GetObservationName(int position, int idColumn) const;
  NCStringVector GetObservationNames(int idColumn) const;

  // Batches (1-based positions in batch order). A position outside the
  // batches, or a project without batches, changes nothing.
  NCStringVector GetExcludedBatches() const { return m_excludedBatches; }
  void SetExcludedBatches(NCStringVector batches) { m_excludedBatches = batches; }
  const NCIntegralVector<int, -99>* GetExcludedPhases() const { return &m_excludedPhases; }
  void SetExcludedPhases(const NCIntegralVector<int, -99>& phases) { m_excludedPhases = phases; }
  bool ExcludeBatch(int batch);
  bool IncludeBatch(int batch);
  // Removes or brings back the rows of a phase in every batch (every row
  // in a project without phases).
  bool ExcludePhase(int phase);
  bool IncludePhase(int phase);

  // Phase trimming: the trims per phase, and recording and applying one
  // (a whole phase when wholePhase). False for a trim of type 0.
  TrimPhaseSpecsVector* GetTrimPhaseSpecsVector() { return m_trimPhaseSpecs; }
  const TrimPhaseSpecsVector* GetTrimPhaseSpecsVector() const { return m_trimPhaseSpecs; }
  bool TrimPhase(int phase, const TrimPhasSpecs* spec, bool wholePhase);

  // Phase-specific scaling (positions as workset indexes).
  typedef PhaseAndVarIDToScaleStructMap PhaseScaleMap;
  bool HasPhaseSpecificScaling(int n) const;
  const ScaleStruct* GetScale(int n, const char* phaseName) const;
  void SetFrozenWeightsAndCenter(const std::map<PhaseAndVarID, WeightAndCenter>& table, bool percent,
                                 bool inverseWeights);
  const PhaseScaleMap& GetPhaseAndVarIDToScaleStructMap() const override { return m_phaseScaling; }
  // Takes the table over; the argument is left empty.
  void SetPhaseAndVarIDToScaleStructMap(PhaseScaleMap& table) override;
  const std::set<unsigned long>& GetPhaseScaledVariables() const { return m_phaseScaledVariables; }

  // The pipe of a model. The caller owns the pipe (a use count) and the
  // piped data; null when the pipe cannot be built (the user was told why).
  // A type outside the model types throws NCError.
  PSPipe* GetPipe(OvPointer<PSData>* data, int classNumber, ModelTypeE::CombinedType type, bool scale,
                  bool transform, bool noBatchY) const;

  // The checks of the piped data before fitting, with the user's answers
  // kept across the builds of one model.
  enum WhatToDoAfterCheck { Stop = 0, Rebuild = 1, Continue = 2 };
  struct CheckMisValContext {
    bool changed = false;
    int rowAnswer = -1;     // -1 none yet, 2 yes to all, 4 no to all
    int columnAnswer = -1;
    bool stop = false;
  };
  // As GetPipe, then checks the data, applies what the user chose and
  // builds the pipe again; with updateWorkset the changes stay in this
  // workset.
  PSPipe* GetPipeAndCheckMisVal(OvPointer<PSData>* data, CheckMisValContext* context, int classNumber,
                                ModelTypeE::CombinedType type, bool scale, bool transform, bool updateWorkset,
                                bool noBatchY, NCProgress* progress);
  // The checked PLS pipe with scaling and transformation over a used class.
  PSPipe* GetDefaultPipe(OvPointer<PSData>* data, bool* checkChanged, int classNumber);

  void CDMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper) override;

  // The highest class number in use by the observations and the terms.
  int GetMaxClassNum() const;

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

  void InitBroadCastMap();
  bool HandleMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper, bool reinit);
  void OnBCDataSetVarObsChanged(const NCDataSet* sender, long parameter, SyncClass* sync);

private:
  WorksetSpec(const WorksetSpec& other, bool mergeYIntoX);
  void ForceUnlink();
  void InitBatchData() const;
  bool GetBatchRange(int batch, int& first, int& last) const;
  int FindNextPhase(int phase, int start) const;
  int FindLastInPhase(int phase, int start) const;
  static void ExcludeValuesBetween(NCIntegralVector<int, -99>* list, int first, int last);
  int PhaseInUse(int phase) const;
  void TrimValuesInPhaseInBatch(int phase, int batch, bool wholePhase, int firstCount, int lastCount,
                                NCIntegralVector<int, -99>& selection, int samplingRate) const;
  void TrimValuesInPhaseInBatchByValue(int phase, int batch, int op, float limit1, float limit2,
                                       unsigned long variable, NCIntegralVector<int, -99>& selection) const;
  // The same, within the dataset rows rangeFirst..rangeLast (a batch, or a
  // run of the phase in a project without batches).
  void TrimValuesInPhaseInRange(int phase, int rangeFirst, int rangeLast, bool wholePhase, int firstCount,
                                int lastCount, NCIntegralVector<int, -99>& selection, int samplingRate) const;
  void TrimValuesInPhaseInRangeByValue(int phase, int rangeFirst, int rangeLast, int op, float limit1,
                                       float limit2, unsigned long variable,
                                       NCIntegralVector<int, -99>& selection) const;
  // A project without batches whose observations carry a phase: its phase
  // operations work on every run of the phase in the whole table.
  bool HasPhasesWithoutBatches() const;
  void PrivateRemoveTerm(int n);
  void SetPhaseSpecificScaling(int classNumber) const;
  void RemovePhaseSpecificScaling(unsigned long variableID);
  void GetTermWeightAndOffset(const ColumnTerm* term,
                              const std::map<unsigned long, std::vector<ExcludeStruct>>* exclusions, float* weight,
                              float* offset, NCProgress* progress) const;
  bool ReadStreamDirectory(std::istream& s);
  bool ReadSequentialBody(std::istream& s, int version);
  void ReadPhaseScaling(InputStreamDirectory& dir);
  // The trims as the workset difference record changes them.
  TrimPhaseSpecsVector* GetTrimPhaseSpecsVectorToEdit() override;
  void DetachWhenShared() {
    if (*m_sharedCount > 1) ForceUnlink();
  }

  static void TranslateModelEnumToBools(ModelTypeE::CombinedType type, bool& xOnly, bool& yOnly, bool& xyMerged,
                                        bool& isDA);
  PSPipe* PrivateGetPipe(OvPointer<PSData>* data, int classNumber, bool xOnly, bool yOnly, bool scale,
                         bool transform, bool xyMerged, bool isDA, bool noBatchY, NCProgress* progress) const;
  PSPipe* GenerateXYPipe(OvPointer<PSData>* data, int classNumber, bool scale, bool transform) const;
  PSPipe* PrivateGetPipeAndCheckMisVal(OvPointer<PSData>* data, CheckMisValContext* context, int classNumber,
                                       bool xOnly, bool yOnly, bool scale, bool transform, bool xyMerged, bool isDA,
                                       bool updateWorkset, bool noBatchY, NCProgress* progress);
  WhatToDoAfterCheck CheckBlockDataValues(const BlockData* x, const BlockData* y, WorksetSpec** changed, bool isDA,
                                          int classNumber,
                                          const std::map<unsigned long, std::vector<ExcludeStruct>>* exclusions,
                                          const BlockPipe* xPipe, const BlockPipe* yPipe,
                                          CheckMisValContext* context, NCProgress* progress);
  int CheckColumnMissingValuesAndVariance(const BlockData* data, std::list<const ColumnTerm*>& removed, int& answer,
                                          int classNumber,
                                          const std::map<unsigned long, std::vector<ExcludeStruct>>* exclusions,
                                          WorksetSpec** changed, const BlockPipe* pipe, BlockE::Block block,
                                          NCProgress* progress) const;
  bool CheckRowMissingValues(const BlockData* data, std::set<int>& rows, int& answer, const char* blockName,
                             int classNumber) const;
  bool IsClassSpecific(int classNumber) const;
  bool DoSanityCheck(int classNumber, bool xOnly, bool yOnly, bool xyMerged, bool isDA) const;
  std::vector<ModelTerm*>* AddLaggedMothers(BlockSpec* block) const;
  void RemoveModelTerms(std::vector<ModelTerm*>* terms, BlockSpec* block, BlockData* data) const;

  bool m_streamStarted = false;
  std::vector<CString> m_classNames;
  BlockSpec* m_xBlock = nullptr;
  BlockSpec* m_yBlock = nullptr;
  ExcludeValuesContainer* m_excludeValues = nullptr;
  NCStringVector m_excludedBatches;
  NCIntegralVector<int, -99> m_excludedPhases;
  NCIntegralVector<int, -99> m_observations;
  NCIntegralVector<int, -99>* m_observationClasses = nullptr;
  int m_modelNumber = -1;
  bool m_isMotherWorkset = false;
  int* m_sharedCount = nullptr;
  mutable int m_useCount = 1;
  std::set<int> m_usedObservationClasses;
  NCWSOptions m_options;
  unsigned long m_wsid = 0;
  TrimPhaseSpecsVector* m_trimPhaseSpecs = nullptr;
  // Caches of the batch layout, filled on first need and never stored.
  mutable OvPointer<NCIntegralVector<int, -99>> m_observationPhases;
  mutable OvPointer<NCIntegralVector<int, -99>> m_batchBeginnings;
  PhaseScaleMap m_phaseScaling;
  // The variables with an entry of a named phase in m_phaseScaling.
  std::set<unsigned long> m_phaseScaledVariables;
};
