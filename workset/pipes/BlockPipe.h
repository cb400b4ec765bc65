#pragma once
// The pipe of one block of a model: a pipe front followed by an ordered
// chain of segments; forward from raw dataset columns to the block's model
// matrix, backward from model values to the units of the front's columns.
#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <typeinfo>
#include <vector>

#include "streams/persist/UStreamBase.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/PipeFront.h"

template <typename T>
class NCDataMatrix;
template <typename T>
class NCDataVector;
class BlockData;
class ColumnTerms;
class NCProgress;
class NCProjectBase;
class NCStringVector;
class NCVariables;
class PipeFrontFixedData;
class PipeMessages;
class PipeSegment;

class BlockPipe : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  typedef std::list<OvPointer<ColumnTerm, StandardDeleter<ColumnTerm>>> TermPointerList;

  explicit BlockPipe(const NCProjectBase* project = nullptr);
  BlockPipe(const BlockPipe& other);
  BlockPipe& operator=(const BlockPipe& other);
  ~BlockPipe() override;

  void Clear();
  void SetPipeFront(PipeFront* front);
  const PipeFront* GetPipeFront() const { return m_front.get(); }
  void AddPipeSegment(PipeSegment* segment);
  int SizeSegments() const { return static_cast<int>(m_segments.size()); }
  void SetIsCenterd(bool centred) { m_centred = centred; }
  bool IsCentered() const { return m_centred; }
  void SetProject(const NCProjectBase* project);
  const NCProjectBase* GetProject() const { return m_project; }

  std::unique_ptr<std::set<VariableLag>> GetLagedVariables() const;
  std::unique_ptr<std::list<unsigned long>> GetVariables(bool skipQualitative) const;

  BlockData* Load(const NCDataMatrix<float>* data, const NCProjectBase* project,
                  const NCIntegralVector<unsigned long, 0>* variableIDs,
                  const NCIntegralVector<unsigned long, 0>* observationIDs, const NCVariables* variables,
                  VariableExcludeStructVecMap* exclusions, const PipeFrontFixedData* fixedData,
                  const ColumnTerms* fixedTerms, int* minimumLag, const NCDataMatrix<float>* centring,
                  const ColumnTerms* centringTerms, std::map<unsigned long, float>* offsetMap,
                  const NCStringVector* observationNames, const NCIntegralVector<int, -99>* rows = nullptr);
  // Takes values back to the front's units. The messages it meets go to
  // the user at once, or, given kept (a caller on a helper thread), into
  // kept for the user's thread to deliver.
  bool Back(NCDataMatrix<float>* values, const ColumnTerms* terms, bool withTransformation, NCProgress* progress,
            const NCDataMatrix<float>* centring, PipeMessages* kept = nullptr) const;

  // The n-th segment (1-based) whose dynamic type is exactly the given one.
  const PipeSegment* GetPipeSegment(const std::type_info& type, int n) const;
  NCDataVector<float> GetTermOffsets(const ColumnTerms* terms) const;
  NCDataVector<float> GetTermWeights(const ColumnTerms* terms) const;
  void SetTermOffsets(const ColumnTerms* terms, const NCDataVector<float>* offsets);
  void RemoveColumnTerms(const TermPointerList& terms);

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  PipeSegment* GetNonConstPipeSegment(const std::type_info& type, int n);
  bool ReadSegments(std::istream& s);
  void CopyFrom(const BlockPipe& other);

  bool m_started = false;
  std::unique_ptr<PipeFront> m_front;
  std::vector<std::unique_ptr<PipeSegment>> m_segments;
  const NCProjectBase* m_project = nullptr;
  bool m_centred = false;
};
