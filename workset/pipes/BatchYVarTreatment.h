/*
 * Keeps what to do with a batch Y variable (the bits) apart from the numbers needed to do it (the
 * constants). The bits can be set at any time, while the constants stay at their placeholders
 * until Initialize has seen a column or a stream has been read.
 */
#pragma once
// The pre-processing of a batch Y variable (smoothed, shifted, normalized)
// and the constants that the first data defined.
#include <iosfwd>

#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"

template <typename T>
class NCDataVector;
template <typename T, T Missing>
class NCIntegralVector;
class NCDataSet;

class BatchYVarTreatment : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  enum Bits { Smoothed = 1, Shifted = 2, Normalized = 4, ChooseByName = 8, PLSYVariable = 16 };

  explicit BatchYVarTreatment(int treatment = 0);
  BatchYVarTreatment(const BatchYVarTreatment& other);
  BatchYVarTreatment& operator=(const BatchYVarTreatment& other);
  ~BatchYVarTreatment() override;

  int GetTreatment() const { return m_treatment; }
  // Changes the bits alone; constants already measured stay as they are.
  void SetTreatment(int treatment) { m_treatment = treatment; }
  float GetNormalizeOffset() const { return m_normalizeOffset; }
  float GetNormalizeScale() const { return m_normalizeScale; }
  float GetStartMaturity() const { return m_startMaturity; }
  float GetStopMaturity() const { return m_stopMaturity; }
  int GetAverageLength() const { return m_averageLength; }
  // The length doubles as the flag: it starts at -1 and no separate boolean is kept.
  bool IsInitialized() const { return m_averageLength >= 0; }

  void Initialize(const NCDataVector<float>& column, const NCIntegralVector<int, -99>& segmentStarts);

  static CString ToString(int treatment);
  static int GetDefaultTreatment(unsigned long variableID, const NCDataSet* dataSet);
  static int GetTreatmentFromVariableNameForBackwardsCompatibility(const char* name);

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
  int m_treatment = 0;
  // -99 stands for "not measured yet" in these four constants.
  float m_normalizeOffset = -99.0f;
  float m_normalizeScale = -99.0f;
  float m_startMaturity = -99.0f;
  float m_stopMaturity = -99.0f;
  // Must start below zero, or IsInitialized would report true before any data was seen.
  int m_averageLength = -1;
};
