#pragma once
// A value exclusion of one variable: values below or above limits (or the
// values of a range of observations) replaced by a fixed value, the last good
// value, missing, or the whole observation removed.
#include <iosfwd>
#include <map>
#include <memory>
#include <vector>

#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"
#include "workset/spec/ColumnTerm.h"

template <typename T>
class NCDataVector;
class NCVariables;
class VariableInfo;

class ExcludeStruct : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // As a limit type: 0 standard deviations, 1 absolute, 2 percent, 5 a range
  // of observation numbers (high limit type only). As an action: 0 mean + k
  // standard deviations, 1 the replacement, 2 a percentile, 3 the last good
  // value, 4 remove the observation, 6 off.
  enum Type { StdDev = 0, Absolute = 1, Percent = 2, LastGood = 3, Remove = 4, Range = 5, Off = 6 };
  enum Component { LowLimit = 0, HighLimit = 1, LowShare = 2, HighShare = 3, LowReplacement = 4, HighReplacement = 5 };
  enum SpecFlags { SpecLowLimit = 1, SpecHighLimit = 2, SpecLowReplacement = 4, SpecHighReplacement = 8 };

  ExcludeStruct();
  ExcludeStruct(const ColumnTerm& term, float lowLimit, float highLimit, float lowShare, float highShare,
                float highReplacement, float lowReplacement, Type highLimitType, Type lowLimitType, Type highAction,
                Type lowAction, const NCIntegralVector<int, -99>* subset, unsigned char specFlags, int lowCount,
                int highCount);
  ExcludeStruct(const ExcludeStruct& other);
  ExcludeStruct& operator=(const ExcludeStruct& other);
  ~ExcludeStruct() override;
  void swap(ExcludeStruct& other);

  bool operator==(const ExcludeStruct& other) const;
  bool operator!=(const ExcludeStruct& other) const { return !(*this == other); }
  bool operator<(const ExcludeStruct& other) const;

  // One value of a column, rows in order; lastGood starts at -99. True when
  // the value was treated; remove set when the observation goes.
  bool TrimValue(float& value, float& lastGood, int row, bool& remove) const;
  void SetObservations(const NCIntegralVector<int, -99>* subset);
  const NCIntegralVector<int, -99>* GetObservations() const { return m_subset.get(); }
  void TransformObsVectorByDSAndWSIndex(const NCIntegralVector<int, -99>* rows, bool toDataset);
  bool GetLimitsFromID(const VariableInfo* variable);
  void CalculateValuesFromStdDevs(NCDataVector<float>& values, bool& sorted, NCIntegralVector<int, -99>* order);
  int ReCalculateLimits(NCDataVector<float>& values, Component component, bool& sorted,
                        NCIntegralVector<int, -99>* order, bool wholeColumn);
  // At most two lines that describe the exclusion.
  void BuildTrimmingInformationTextVector(std::vector<CString>& lines, const NCVariables* variables) const;
  CString BuildLimitsText(const NCVariables* variables) const;
  static Type IntToType(int value);
  std::istream& OldRead(std::istream& s);

  const ColumnTerm& GetTerm() const { return m_term; }
  float GetLowLimit() const { return m_lowLimit; }
  float GetHighLimit() const { return m_highLimit; }
  float GetLowShare() const { return m_lowShare; }
  float GetHighShare() const { return m_highShare; }
  float GetHighReplacement() const { return m_highReplacement; }
  float GetLowReplacement() const { return m_lowReplacement; }
  Type GetHighLimitType() const { return m_highLimitType; }
  Type GetLowLimitType() const { return m_lowLimitType; }
  Type GetHighAction() const { return m_highAction; }
  Type GetLowAction() const { return m_lowAction; }
  void SetHighAction(Type action) { m_highAction = action; }
  void SetLowAction(Type action) { m_lowAction = action; }
  unsigned char GetSpecFlags() const { return m_specFlags; }
  int GetLowCount() const { return m_lowCount; }
  int GetHighCount() const { return m_highCount; }
  bool IsRange() const { return m_highLimitType == Range; }

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  bool ReadStreamDirectory(std::istream& s);
  void TreatValue(float& value, float lastGood, Type action, float replacement, bool& remove) const;

  float m_lowLimit = 0;
  float m_highLimit = 0;
  float m_lowShare = 0;
  float m_highShare = 0;
  float m_highReplacement = -99;
  float m_lowReplacement = -99;
  Type m_highLimitType = Absolute;
  Type m_lowLimitType = Absolute;
  Type m_highAction = Absolute;
  Type m_lowAction = Absolute;
  std::unique_ptr<NCIntegralVector<int, -99>> m_subset;
  unsigned char m_specFlags = 0;
  int m_lowCount = -1;
  int m_highCount = -1;
  ColumnTerm m_term;
  bool m_started = false;
};

// The exclusions of one pipe grouped by variable ID, in container order.
typedef std::map<unsigned long, std::vector<ExcludeStruct>> VariableExcludeStructVecMap;
