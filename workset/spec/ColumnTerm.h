#pragma once
// One column of a model's expanded data matrix: the product of one or more
// mother variables, each optionally lagged and, for a qualitative variable,
// restricted to one of its settings.
#include <iosfwd>
#include <memory>
#include <string>

#include "numeric/containers/NCIntegralVector.h"
#include "streams/persist/UStreamBase.h"

class NCVariables;
class VariableInfo;

class ColumnTerm : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  struct UnlaggedCopyTag {};

  ColumnTerm();
  // Mothers are always kept; lags and settings only when they hold a
  // non-zero entry.
  ColumnTerm(const NCIntegralVector<unsigned long, 0>& mothers, const NCIntegralVector<int, -99>* lags,
             const NCIntegralVector<unsigned long, 0>* settings);
  ColumnTerm(const ColumnTerm& other, UnlaggedCopyTag);
  ColumnTerm(const ColumnTerm& other);
  ColumnTerm& operator=(const ColumnTerm& other);
  ~ColumnTerm() override;

  void swap(ColumnTerm& other);
  void Clear();

  bool IsEmpty() const { return !m_mothers && !m_lags && !m_settings; }
  unsigned long GetMotherVariable(int k) const { return m_mothers ? (*m_mothers)[k] : 0; }
  int GetLag(int k) const { return m_lags ? (*m_lags)[k] : 0; }
  unsigned long GetQualSetting(int k) const { return m_settings ? (*m_settings)[k] : 0; }
  bool HasMotherVariables() const { return m_hasMothers; }
  bool HasLags() const { return m_hasLags; }
  bool HasQualitative() const { return m_hasQualitative; }
  int GetTermOrder() const { return m_mothers ? m_mothers->Size() : 0; }

  // The display name for the idIndex-th identifier of the variables; kept
  // until another idIndex is asked for. Empty when a mother is not among
  // the variables. The text belongs to the term.
  const char* GetName(const NCVariables* variables, int idIndex) const;
  const VariableInfo* GetVariableFromObsLevelInBatchLevel(const NCVariables* variables) const;

  // Single-mother and two-mother sub-terms; for higher orders a function-wide
  // term that the next call overwrites. Throw Exception on a bad request.
  const ColumnTerm& GetSubTerm(int k) const;
  const ColumnTerm& GetInteractionSubTerm(int i, int j) const;

  bool operator==(const ColumnTerm& other) const;
  bool operator!=(const ColumnTerm& other) const { return !(*this == other); }
  bool operator<(const ColumnTerm& other) const;
  bool HasSameMothers(const ColumnTerm& other) const;
  bool HasSameLags(const ColumnTerm& other) const;
  bool HasSameQualSettings(const ColumnTerm& other) const;

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  explicit ColumnTerm(int order);
  bool ReadStreamDirectory(std::istream& s);
  void SetFlagsFromVectors();

  bool m_started = false;
  std::unique_ptr<NCIntegralVector<unsigned long, 0>> m_mothers;
  std::unique_ptr<NCIntegralVector<int, -99>> m_lags;
  std::unique_ptr<NCIntegralVector<unsigned long, 0>> m_settings;
  bool m_hasMothers = false;
  bool m_hasLags = false;
  bool m_hasQualitative = false;
  mutable std::string m_name;
  mutable int m_nameIdIndex = 0;
};
