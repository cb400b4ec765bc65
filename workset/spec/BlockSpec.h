#pragma once
// One block (X or Y) of a workset: its model terms in sorter order, the
// scaling and transformation chosen for each, the treatment of batch Y
// variables, the class and block-scaling groups its terms use, and the
// dataset and model number whose data it describes. Builds the block's pipe
// and piped data.
#include <iosfwd>
#include <atomic>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "numeric/containers/NCIntegralVector.h"
#include "utilities/registry/ConstructDestructMessage.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/pipes/ScaleStruct.h"
#include "workset/spec/ExcludeStruct.h"
#include "workset/spec/NCWSOptions.h"
#include "workset/spec/TermSorter.h"

#include "numeric/scaling/TransformStruct.h"

template <typename T>
class NCDataMatrix;
class BlockData;
class BlockPipe;
class BlockSpec;
class ColumnTerm;
class ExpandSegment;
class ModelTerm;
class NCDataSet;
class NCProgress;
class NCProjectBase;
class ScaleSegment;
class TransformSegment;
class CString;

// The dataset's data for one model number, fetched on first use; the
// entries may be shared with the cache of another block.
struct BlockDataCache {
  std::shared_ptr<NCDataMatrix<float>> dataMatrix;
  std::shared_ptr<NCIntegralVector<unsigned long, 0>> variableIDs;
  std::shared_ptr<std::map<unsigned int, int>> variableIndexMap;
  const BlockSpec* owner = nullptr;

  const NCDataMatrix<float>& GetDataMatrix();
  const NCIntegralVector<unsigned long, 0>& GetVariableIDs();
  const std::map<unsigned int, int>& GetVariableIndexMap();
  void Empty();
};

class BlockSpec : public virtual UStreamBase, public ConstructDestructMessage {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  explicit BlockSpec(const NCDataSet* set);
  BlockSpec(const BlockSpec& other);
  BlockSpec& operator=(const BlockSpec&) = delete;
  ~BlockSpec() override;

  void Clear();
  void CopyTermsFrom(const BlockSpec& other);
  void MakeDefaultBlock(NCWSOptions::ScaleTypes choice);

  // Terms (1-based positions).
  int SizeTerms() const { return static_cast<int>(m_terms.size()); }
  const ModelTerm* GetModelTerm(int i) const;
  int AddTerm(ModelTerm* term);
  void RemoveTerm(int i);
  // The terms at these positions (1-based, any order) at once, in one pass
  // over the block: what RemoveTerm does for each, without moving the rest
  // once per term.
  void RemoveTerms(std::vector<int> positions);
  int GetIndex(const ModelTerm* term) const;
  int GetIndex(const ColumnTerm* term) const;
  int GetIndex(const ColumnTerm* term, int start) const;
  int SizeExpanded() const;
  int SizeSimpleTermsNonLagged() const;
  int SizeSimpleTermsLagged() const;
  int TranslateIndexSimpleTermNonLaggedToModelTerm(int i) const { return i; }
  int TranslateIndexSimpleTermLaggedToModelTerm(int i) const { return i + SizeSimpleTermsNonLagged(); }
  int TranslateIndexExpandedToModelTerm(int i) const {
    return i + SizeSimpleTermsNonLagged() + SizeSimpleTermsLagged();
  }
  int GetSimpleNonLaggedTermIndex(int column);
  NCIntegralVector<int, -99> FindMatchingLaggedTerms(const ModelTerm* term) const;
  std::unique_ptr<std::vector<int>> FindExpandedTerms(const ModelTerm* term) const;
  std::unique_ptr<std::vector<const ModelTerm*>> GetModelTerms(int classNumber) const;

  // Scaling, transformation, batch Y treatment.
  const ScaleStruct* GetScale(int i) const;
  void SetScale(int i, const ScaleStruct* scale);
  const TransformStruct* GetTransform(int i) const;
  void SetTransform(int i, const TransformStruct* transform);
  const BatchYVarTreatment* GetBatchYVarTreatment(unsigned long variableID) const;
  void SetBatchYVarTreatment(unsigned long variableID, const BatchYVarTreatment* treatment);
  bool HasBatchYVector() const { return m_batchYTreatments != nullptr; }
  int SizeScales() const { return static_cast<int>(m_scales.size()); }
  int SizeTransforms() const { return static_cast<int>(m_transforms.size()); }

  // Uses, observations, model number, data cache.
  int GetMaxClassNum() const;
  int GetClassUseCount(int classNumber) const;
  bool IsBlockScalingBlockUsed(int blockNumber) const;
  void SetObservations(const NCIntegralVector<int, -99>* observations);
  const NCIntegralVector<int, -99>* GetObservations() const { return m_observations.get(); }
  const NCDataSet* GetDataSet() const { return m_dataSet; }
  const NCProjectBase* GetProject() const;
  int GetModelNumber() const { return m_modelNumber; }
  void SetModelNumber(int m);
  void ShareDataCache(BlockSpec& other);
  BlockDataCache& GetDataCache() { return m_cache; }

  // Building the block's pipe. The caller owns the pipe and the data; null
  // when the build failed (the reason was shown to the user).
  BlockPipe* GetPipe(BlockData** data, const VariableExcludeStructVecMap* exclusions, bool scale, bool transform,
                     const NCIntegralVector<int, -99>* observationClasses, const std::vector<CString>* classNames,
                     int classNumber, bool skipBatchYPreProcessing, NCProgress* progress);
  int CheckExpandedClassTerms();
  TransformSegment* CreateTransformSegment(NCProgress* progress);

  // The scaling of the columns (in place) and the segments that record it.
  void ScaleColumn(const ScaleStruct& scale, int column, BlockData& data, double& offset, double& weight) const;
  ScaleSegment* CreateScaleSegment(BlockData& data, NCProgress* progress);
  ScaleSegment* CreateExpandedScaleSegment(BlockData& data, const ExpandSegment& expand, NCProgress* progress);
  void ApplyBlockScaling(BlockData& data, ScaleSegment* base, ScaleSegment* expanded, NCProgress* progress);

  // Gives the clearly skewed, strictly positive plain variables among the
  // positions (null: all simple unlagged terms) a logarithm over the
  // block's observation subset and removes it from the others; with
  // transformAllWhenAny the rest get one too once any was transformed.
  // Returns the numbers set and removed.
  std::pair<int, int> SetAutoTransform(bool transformAllWhenAny, const std::vector<int>* indices);

  void CDMessage(int message, ClassID* senderClass, ConstructDestructMessageWrapper* wrapper) override;

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);

private:
  typedef std::vector<std::pair<int, ScaleStruct>> ScaleEntries;
  typedef std::vector<std::pair<int, TransformStruct>> TransformEntries;
  typedef std::vector<std::pair<unsigned long, BatchYVarTreatment>> BatchYEntries;

  BlockPipe* GetDAPipe(BlockData** data, const VariableExcludeStructVecMap* exclusions, bool scale, bool transform,
                       const NCIntegralVector<int, -99>* observationClasses, const std::vector<CString>* classNames);
  void AddClassUses(const ModelTerm& term, int change);
  void AddBlockScalingUse(int blockNumber, int change);
  int FindSimpleTermWithoutLags(unsigned long variableID) const;
  bool WriteBody(std::ostream& s);
  bool ReadVersion2(std::istream& s);
  bool ReadVersion1(std::istream& s);
  void RebuildUses();

  // The number of terms with lags and a bound on the order of the terms,
  // found when first asked after the terms were replaced (-1: not known) and
  // kept as single terms come and go: a block of a hundred thousand plain
  // terms whose transformations are set, or whose constant terms are
  // removed, one by one would otherwise look through every term for lagged
  // copies or expansions each time.
  int CountLaggedTerms() const;
  int HighestTermOrder() const;
  void SummarizeTerms() const;
  void TermsChanged() {
    m_laggedTerms.store(-1, std::memory_order_relaxed);
    m_highestOrder.store(-1, std::memory_order_relaxed);
  }
  // A term added (change 1) or removed (-1). A removal leaves the bound on
  // the order as it was: still a bound.
  void TermCounted(const ModelTerm& term, int change);

  bool m_started = false;
  mutable std::atomic<int> m_laggedTerms{-1};
  mutable std::atomic<int> m_highestOrder{-1};
  std::vector<std::unique_ptr<ModelTerm>> m_terms;
  ScaleEntries m_scales;
  std::unique_ptr<BatchYEntries> m_batchYTreatments;
  TransformEntries m_transforms;
  std::map<int, int> m_blockScalingUses;
  std::map<int, int> m_classUses;
  std::unique_ptr<NCIntegralVector<int, -99>> m_observations;
  TermSorter m_sorter;
  const NCDataSet* m_dataSet = nullptr;
  int m_modelNumber = 0;
  BlockDataCache m_cache;
};
