#pragma once
// The pipe of one model: an X and a Y block pipe that turn raw dataset
// columns into the model's X and Y and model values back into raw units.
// Shared by use count; copies share the block pipes until Unlink.
#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <typeinfo>

#include "streams/persist/UStreamBase.h"
#include "utilities/registry/ConstructDestructMessage.h"
#include "workset/pipes/PipeFront.h"
#include "workset/spec/BlockE.h"
#include "workset/spec/ExcludeStruct.h"

template <typename T>
class NCDataMatrix;
template <typename T>
class NCDataVector;
class BlockData;
class BlockPipe;
class ColumnTerms;
class NCProgress;
class NCProjectBase;
class NCStringVector;
class PSData;
class PipeFrontFixedData;
class PipeSegment;

class PSPipe : public virtual UStreamBase, public ConstructDestructMessage {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  explicit PSPipe(const NCProjectBase* project);
  // Takes ownership of the block pipes and the map (any may be null).
  PSPipe(BlockPipe* x, BlockPipe* y, const NCProjectBase* project, int modelNumber, int classNumber,
         VariableExcludeStructVecMap* map);
  PSPipe(const PSPipe& other);
  PSPipe& operator=(const PSPipe& other);

  void IncrementUseCount() const { ++m_useCount; }
  void DecrementUseCount() const;
  int GetUseCount() const { return m_useCount; }
  void ForceDelete();
  void Unlink();
  void Clear();

  void ProjectDestroyed() { m_project = nullptr; }
  void SetProject(const NCProjectBase* project) { m_project = project; }
  const NCProjectBase* GetProject() const { return m_project; }
  void SetModelNumber(int model) { m_modelNumber = model; }
  int GetModelNumber() const { return m_modelNumber; }
  int GetClass() const { return m_class; }
  bool IsPLSDa() const { return m_plsDA; }
  const VariableExcludeStructVecMap* GetVariableToLimitMap() const { return m_shared->map.get(); }
  const BlockPipe* GetXPipe() const { return m_shared->x.get(); }
  const BlockPipe* GetYPipe() const { return m_shared->y.get(); }
  bool HasXPipe() const { return GetXPipe() != nullptr; }
  bool HasYPipe() const { return GetYPipe() != nullptr; }

  static ClassID* GetClassID();
  ClassID* IsClass(int level) const override;
  static void DisableMissingCheck();

  // The answers about observations with too many missing values, by
  // observation ID: true to leave the observation out, false to keep it.
  // While a scope is open the missing-value check takes an observation's
  // answer from it instead of asking, and records every answer it asks
  // for, so that a prediction set made again (at every opening of its
  // project) asks once per observation. Scopes nest; the innermost holds.
  using MissingAnswers = std::map<unsigned long, bool>;
  class MissingAnswersScope {
  public:
    explicit MissingAnswersScope(MissingAnswers& answers);
    ~MissingAnswersScope();
    MissingAnswersScope(const MissingAnswersScope&) = delete;
    MissingAnswersScope& operator=(const MissingAnswersScope&) = delete;

  private:
    MissingAnswers* previous;
  };

  // The piped blocks of data's rows, or of the rows of data that rows names
  // (1-based, ascending as a trim's chosen observations are mapped; a row
  // outside data stays missing): the observation IDs, names and centring
  // then name the picked rows, one each.
  PSData* Load(const NCDataMatrix<float>* data, const NCProjectBase* project,
               const NCIntegralVector<unsigned long, 0>* variableIDs,
               const NCIntegralVector<unsigned long, 0>* observationIDs, float missingThreshold, bool useLimits,
               const PipeFrontFixedData* fixedData, const ColumnTerms* fixedTerms, bool checkMissing,
               const NCDataMatrix<float>* centring, const ColumnTerms* centringTerms,
               std::map<unsigned long, float>* offsetMap, const NCStringVector* observationNames,
               const NCIntegralVector<int, -99>* rows = nullptr) const;
  bool Back(NCDataMatrix<float>* values, const ColumnTerms* terms, bool withTransformation, BlockE::Block block,
            NCProgress* progress, const NCDataMatrix<float>* centring) const;
  bool Back(NCDataVector<float>* values, const ColumnTerm* term, bool withTransformation, BlockE::Block block,
            NCProgress* progress, const NCDataVector<float>* centring) const;
  const PipeSegment* GetPipeSegment(const std::type_info& type, BlockE::Block block, int n) const;
  NCDataVector<float> GetTermOffsets(const ColumnTerms* terms, BlockE::Block block) const;
  NCDataVector<float> GetTermWeights(const ColumnTerms* terms, BlockE::Block block) const;
  void SetTermOffsets(const ColumnTerms* terms, const NCDataVector<float>* offsets, BlockE::Block block);
  std::unique_ptr<std::set<VariableLag>> GetLagedXVariables() const;
  std::unique_ptr<std::set<VariableLag>> GetLagedYVariables() const;
  std::unique_ptr<std::list<unsigned long>> GetXVariables(bool skipQualitative) const;
  std::unique_ptr<std::list<unsigned long>> GetYVariables() const;

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  struct Shared {
    std::unique_ptr<BlockPipe> x;
    std::unique_ptr<BlockPipe> y;
    std::unique_ptr<VariableExcludeStructVecMap> map;
    int count = 1;
    Shared();
    ~Shared();
  };

  ~PSPipe() override;
  void Release();
  void ResetFields();
  bool CheckMissing(const BlockData* block, int firstRow, float threshold, std::set<int>& rowsToRemove,
                    const NCIntegralVector<unsigned long, 0>* observationIDs) const;
  const BlockPipe* PipeOf(BlockE::Block block) const;
  bool ReadStreamDirectory(std::istream& s);
  bool ReadOldMap(std::istream& s, bool oldLayout);

  bool m_started = false;
  Shared* m_shared;
  const NCProjectBase* m_project = nullptr;
  int m_modelNumber = -1;
  mutable int m_useCount = 1;
  bool m_plsDA = false;
  int m_class = 0;
  static bool sbCheckMissing;
  static MissingAnswers* spMissingAnswers;
};
