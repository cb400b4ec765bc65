#pragma once
// Phase trimming of batch data: one trim of the runs of a phase (drop the
// first and last observations of each run, keep every n-th, drop the
// observations where a variable meets a value criterion), and the trims a
// workset keeps per phase.
#include <iosfwd>
#include <map>
#include <vector>

#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"

template <typename T>
class NCDataVector;
class ConfigurationSection;

class TrimPhasSpecs : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // Bits of the type.
  enum TypeBits { TrimBeginning = 1, TrimEnd = 2, TrimByValue = 4, Downsize = 8 };
  // Criteria of the value trim: a value meeting it is dropped.
  enum Operator { Less = 0, Greater = 1, LessOrEqual = 2, GreaterOrEqual = 3, OutsideRange = 4 };

  TrimPhasSpecs();
  TrimPhasSpecs(int type, int numInBeg, int numInEnd, int op, float limit1, float limit2, unsigned long var,
                int samplingRate);
  TrimPhasSpecs(const TrimPhasSpecs& other);
  TrimPhasSpecs& operator=(const TrimPhasSpecs& other);
  ~TrimPhasSpecs() override;

  unsigned long GetVar() const { return m_var; }
  int GetType() const { return m_type; }
  int GetOperator() const { return m_operator; }
  float GetLimit1() const { return m_limit1; }
  float GetLimit2() const { return m_limit2; }
  int GetNumInBeg() const { return m_numInBeg; }
  int GetNumInEnd() const { return m_numInEnd; }
  int GetSamplingRate() const { return m_samplingRate; }

  // The sampling rate takes no part in the comparisons.
  bool operator==(const TrimPhasSpecs& other) const;
  bool operator!=(const TrimPhasSpecs& other) const { return !(*this == other); }
  bool operator<(const TrimPhasSpecs& other) const;

  // Whether value meets the criterion of op with the limits; a missing
  // value never does, nor does an unknown operator.
  static bool MeetsCriterion(int op, float value, float limit1, float limit2);

  void Save(ConfigurationSection* section) const;
  void Load(const ConfigurationSection* section);
  // The description shown to the user; a null name shows the variable ID.
  CString GetExpression(const char* variableName) const;
  // The variable a value trim needs; false (and the no-ID value) otherwise.
  bool SupplyVar(unsigned long& id);
  // The rows (1..n, split into segments at starts) this trim adds to
  // excluded, which it extends and sorts.
  NCIntegralVector<int, -99> GetExcluded(int n, NCIntegralVector<int, -99>* excluded,
                                         const NCIntegralVector<int, -99>* starts, const NCDataVector<float>* values);

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  bool m_started = false;
  unsigned long m_var = 0xC271D501ul;
  int m_type = TrimBeginning;
  int m_operator = Less;
  float m_limit1 = -99.0f;
  float m_limit2 = -99.0f;
  int m_numInBeg = 0;
  int m_numInEnd = 0;
  int m_samplingRate = 1;
};

class TrimPhaseSpecsVector : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  typedef std::vector<TrimPhasSpecs*> SpecList;
  typedef std::map<int, SpecList*> PhaseMap;

  TrimPhaseSpecsVector();
  TrimPhaseSpecsVector(const TrimPhaseSpecsVector& other);
  TrimPhaseSpecsVector& operator=(const TrimPhaseSpecsVector& other);
  ~TrimPhaseSpecsVector() override;

  void swap(TrimPhaseSpecsVector& other);
  void Clear();
  unsigned Size() const { return static_cast<unsigned>(m_phases.size()); }
  // The vector's own map, valid while the vector lives.
  const PhaseMap* Get() const { return &m_phases; }
  // Takes the list and its specifications; a list already held for the
  // phase is deleted.
  void Add(SpecList* list, int phase);
  // Appends a copy.
  void Add(const TrimPhasSpecs* spec, int phase);
  void Remove(int phase);
  bool operator==(const TrimPhaseSpecsVector& other) const;

  void Save(ConfigurationSection* section) const;
  void Load(ConfigurationSection* section);

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  bool ReadPhases(std::istream& in, bool withPresenceBytes);

  bool m_started = false;
  PhaseMap m_phases;
};
