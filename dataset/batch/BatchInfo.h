#pragma once
// One batch of a dataset: its name, its observation count, its phases in
// observation order and its batch conditions (one value per batch-condition
// variable of the owning BatchInfoVector).
//
// Record "DBINFO" version 2: a directory of capacity 7 with entries 0 name,
// 1 number of observations, 2 included flag, 3 the phase list (only when
// there is one), 4 the batch-condition values ("NCDV") and 5 the texts of
// qualitative batch conditions of the old layout ("NCSV", optional).
// Version 1 is read from its sequential layout.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "dataset/batch/ClassInfo.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"
#include "utilities/OvPointer.h"

class BatchInfo : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  typedef std::vector<OvPointer<ClassInfo>> PhaseList;

  enum BatchConditionType : std::int16_t {
    QuantitativeCondition = 0,
    QualitativeCondition = 1,
    QuantitativeYCondition = 2
  };

  explicit BatchInfo(const char* name);
  // Deep copies: the copy gets a ClassInfo of its own per phase.
  BatchInfo(const BatchInfo& other);
  BatchInfo& operator=(const BatchInfo& other);
  ~BatchInfo() override;

  CString GetBatchName() const { return m_batchName; }
  void SetBatchName(const char* name) { m_batchName = name; }

  // The phases, or null when the batch has no phase list.
  PhaseList* GetClassVector() { return m_phases.get(); }
  const PhaseList* GetClassVector() const { return m_phases.get(); }
  // Adopts list (null allowed) in place of the held one.
  void SetClassVectorPtr(PhaseList* list);

  void SetNumObs(int count) { m_numObs = count; }
  // Without a phase list the batch's own count. With a phase name the sum
  // over the phases of that name; without one the sum over the included
  // phases, or over all when includeExcluded.
  int GetNumObs(const char* phaseName = nullptr, bool includeExcluded = false) const;

  bool IsIncluded() const { return m_included; }
  void SetIncluded(bool included) { m_included = included; }

  const NCDataVector<float>* GetBatchConditionValues() const { return &m_conditionValues; }
  // Empties the values, then copies values when it is not null.
  void SetBatchConditionValues(const NCDataVector<float>* values);
  // Sets value n when 1 <= n <= the number of values.
  void SetBatchConditionValue(int n, float value);

  const NCStringVector* GetBatchConditionQualitativeValues() const { return &m_conditionTexts; }
  const NCStringVector* OBSOLETE_GetQualitativeValues() const { return &m_conditionTexts; }
  void SetBatchConditionQualitativeValues(const NCStringVector* texts);
  void SetBatchConditionQualitativeValue(int n, CString text);

  // The name of the time variable that smoothing generates.
  static const char* GetGeneratedTimeVariableName() { return "$Time"; }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);

private:
  bool ReadStreamDirectory(std::istream& is);
  bool ReadSequential(std::istream& is);
  void CopyFrom(const BatchInfo& other);

  bool m_started = false;
  CString m_batchName;
  std::unique_ptr<PhaseList> m_phases;
  std::int32_t m_numObs = 0;
  NCDataVector<float> m_conditionValues;
  NCStringVector m_conditionTexts;
  bool m_included = true;
};
