#pragma once
// The batch list of one dataset: its batches in observation order and the
// unique IDs of the project variables that describe the batch conditions.
// Each batch's batch-condition value n belongs to batch-condition variable
// ID n.
//
// Record "BI" version 2: a directory of capacity 5 with entries 0 the
// batches (an optional-object list of "DBINFO" records) and 3 the
// batch-condition variable IDs ("NCIV"). Version 1 kept the conditions by
// name and type (entries 1 and 2); such a list carries them until
// UpdateBCIDsVectorFormat turns them into variables of the project.
#include <iosfwd>
#include <vector>

#include "dataset/batch/BatchInfo.h"
#include "numeric/containers/NCIntegralVector.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/OvPointer.h"

class NCProjectBase;
class NCVariables;

class BatchInfoVector : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  typedef std::vector<OvPointer<BatchInfo>> Batches;
  typedef Batches::iterator iterator;
  typedef Batches::const_iterator const_iterator;

  BatchInfoVector();
  // Deep copies of the batches and the batch-condition variable IDs; the
  // conditions of the old layout are not copied (assignment keeps its own).
  BatchInfoVector(const BatchInfoVector& other);
  BatchInfoVector& operator=(const BatchInfoVector& other);
  ~BatchInfoVector() override;

  int size() const { return static_cast<int>(m_batches.size()); }
  // The batch at the 0-based index, which must be below size().
  OvPointer<BatchInfo> operator[](int index) { return m_batches[static_cast<std::size_t>(index)]; }
  OvPointer<BatchInfo> operator[](int index) const { return m_batches[static_cast<std::size_t>(index)]; }
  iterator begin() { return m_batches.begin(); }
  iterator end() { return m_batches.end(); }
  const_iterator begin() const { return m_batches.begin(); }
  const_iterator end() const { return m_batches.end(); }
  const Batches& GetBatchInfoVec() const { return m_batches; }

  // Appends and takes ownership.
  void push_back(BatchInfo* batch);
  // The first batch whose name equals name exactly; empty when none.
  OvPointer<BatchInfo> GetBatchInfo(const CString& name) const;
  // Puts batch in the slot of the first batch of the same name and takes
  // ownership; false (the caller keeps batch) when no batch has that name.
  bool UpdateBatchInfo(BatchInfo* batch);

  const NCIntegralVector<unsigned long, 0>& GetBCVariableIDs() const { return m_bcVariableIDs; }
  void SetBCVariableIDs(const NCIntegralVector<unsigned long, 0>& ids) { m_bcVariableIDs = ids; }

  // The text of condition n (from 1) of the named batch, decoded by its
  // variable; empty when the batch, the value or the variable is missing.
  CString GetBCStringValue(const CString& batchName, int n, const NCVariables& variables) const;
  // The primary ID of each batch-condition variable (empty when it has
  // none or is missing); a new vector owned by the caller.
  NCStringVector* GetNewBCVariableNames(const NCVariables& variables) const;
  // Turns conditions of the old layout (names and types, or the given
  // names as quantitative conditions) into batch-condition variables of the
  // project. True at once when the list has batch-condition variable IDs.
  bool UpdateBCIDsVectorFormat(NCProjectBase* project, const NCStringVector* names);

  // Accessors of the old layout; they no longer act.
  void ClearBCVariableNames() {}
  void SetBCVariableNames(const NCStringVector&) {}
  void SetBCTypeVector(const std::vector<BatchInfo::BatchConditionType>&) {}
  void SetBCTypeVector(int, BatchInfo::BatchConditionType) {}
  const std::vector<BatchInfo::BatchConditionType>* GetBCTypeVector() const { return nullptr; }
  BatchInfo::BatchConditionType GetBatchConditionType(int) const { return BatchInfo::QuantitativeCondition; }
  int SizeBatchConditionType(BatchInfo::BatchConditionType) const { return 0; }

  // The conditions of the old layout as read (tests and diagnostics).
  const NCStringVector& GetOldConditionNames() const { return m_oldConditionNames; }
  const std::vector<BatchInfo::BatchConditionType>& GetOldConditionTypes() const { return m_oldConditionTypes; }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);

private:
  bool ReadStreamDirectory(std::istream& is, short version);
  void AppendCopies(const BatchInfoVector& other);

  bool m_started = false;
  Batches m_batches;
  NCIntegralVector<unsigned long, 0> m_bcVariableIDs;
  NCStringVector m_oldConditionNames;
  std::vector<BatchInfo::BatchConditionType> m_oldConditionTypes;
};
