#pragma once
// One phase of a batch, or one entry of a project's default phase list: its
// name as it came from the data and its current name, its Y (maturity or
// time) variable, its observation count and average length, and the
// variables that take no part in it.
//
// Record "DPINFO" version 4: a directory of capacity 7 with entries 1
// average length, 2 original name, 3 phase name, 4 Y variable ID, 5 number
// of observations, 6 included flag and 7 the excluded variables ("NCIV").
// Versions 1 to 3 are read from their sequential layouts.
#include <cstdint>
#include <iosfwd>

#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"

class ClassInfo : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // Kept in memory only: what a pending edit of the phases does to it.
  enum EPhaseStatus : std::int32_t {
    PhaseUnchanged = 0,
    PhaseRenamed = 1,
    PhaseMerged = 2,
    PhaseDeleted = 3
  };

  // Original and phase name from name; null gives empty names.
  explicit ClassInfo(const char* name);
  ClassInfo(const ClassInfo& other);
  ClassInfo& operator=(const ClassInfo& other);
  ~ClassInfo() override;

  CString GetOriginalName() const { return m_originalName; }
  void SetOriginalName(const char* name) { m_originalName = name; }
  CString GetPhaseName() const { return m_phaseName; }
  void SetPhaseName(const char* name) { m_phaseName = name; }

  unsigned long GetYVariableID() const { return m_yVariableID; }
  void SetYVariableID(unsigned long id) { m_yVariableID = static_cast<std::uint32_t>(id); }
  int GetNumObs() const { return m_numObs; }
  void SetNumObs(int count) { m_numObs = count; }
  // Mean length of the phase over the batches; -1 until computed.
  int GetAverageLength() const { return m_averageLength; }
  void SetAverageLength(int length) { m_averageLength = length; }
  EPhaseStatus GetPhaseStatus() const { return m_phaseStatus; }
  void SetPhaseStatus(EPhaseStatus status) { m_phaseStatus = status; }

  // The phase's own flag.
  bool IsIncluded() const { return m_included; }
  void SetIncluded(bool included) { m_included = included; }
  // Whether the variable takes part in this phase: every variable not
  // listed as excluded does.
  bool IsIncluded(unsigned long variableID) const;
  // Including removes the ID from the excluded variables; excluding appends
  // it once.
  void SetIncluded(unsigned long variableID, bool include);

  NCIntegralVector<unsigned long, 0>& GetExcludedVariablesVector() { return m_excludedVariables; }
  const NCIntegralVector<unsigned long, 0>& GetExcludedVariablesVector() const { return m_excludedVariables; }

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
  bool ReadSequential(std::istream& is, short version);

  bool m_started = false;
  CString m_originalName;
  CString m_phaseName;
  std::uint32_t m_yVariableID;
  std::int32_t m_numObs = 0;
  std::int32_t m_averageLength = -1;
  bool m_included = true;
  NCIntegralVector<unsigned long, 0> m_excludedVariables;
  EPhaseStatus m_phaseStatus = PhaseUnchanged;
};
