#pragma once
// A term as the user enters it in a workset: a product of mother variables,
// each optionally lagged, without a choice of qualitative settings; it may
// be restricted to classes of observations.
#include <iosfwd>
#include <memory>
#include <set>
#include <string>

#include "numeric/containers/NCIntegralVector.h"
#include "streams/persist/UStreamBase.h"

class ColumnTerm;
class NCVariables;

class ModelTerm : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  ModelTerm();
  ModelTerm(const NCIntegralVector<unsigned long, 0>* mothers, const NCIntegralVector<int, -99>* lags,
            const NCVariables* variables);
  ModelTerm(const ColumnTerm& term, const NCVariables* variables);
  ModelTerm(const ModelTerm& other, bool unlagged = false);
  ModelTerm& operator=(const ModelTerm& other);
  ~ModelTerm() override;

  unsigned long GetMotherVariable(int k) const { return m_mothers[k]; }
  int GetLag(int k) const { return m_lags ? (*m_lags)[k] : 0; }
  bool HasLags() const { return m_hasLags; }
  int GetTermOrder() const { return m_mothers.Size(); }
  int GetNumExpandedColumns() const { return m_numExpandedColumns; }
  const NCIntegralVector<unsigned long, 0>& GetMotherVariables() const { return m_mothers; }
  const NCIntegralVector<int, -99>* GetLags() const { return m_lags.get(); }

  void SetMotherVariables(const NCIntegralVector<unsigned long, 0>* mothers, const NCVariables* variables);
  // The name: user IDs joined by "*", lagged mothers with ".L" and the lag;
  // empty when a mother is not among the variables.
  std::string GetUserID(const NCVariables* variables, int idIndex) const;
  // Expanded column k (1..GetNumExpandedColumns()); null outside that range.
  std::unique_ptr<ColumnTerm> GetColumnTerm(int k, const NCVariables* variables) const;
  bool HasSameMothersAndLags(const ColumnTerm& term) const;

  const std::set<int>& GetClasses() const { return m_classes; }
  void SetClass(int c);
  void AddClass(int c);
  void SetClasses(const std::set<int>* classes);
  bool BelongsToClass(int c) const;
  bool ExplicitelyBelongsToClass(int c) const;

  bool operator==(const ModelTerm& other) const;
  bool operator!=(const ModelTerm& other) const { return !(*this == other); }
  bool operator<(const ModelTerm& other) const;
  bool CompLessWithoutClasses(const ModelTerm& other) const;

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
  bool OldUStreamableRead(std::istream& s, int version);
  int CompareWithoutClasses(const ModelTerm& other) const;
  void SetLags(const NCIntegralVector<int, -99>* lags);

  NCIntegralVector<unsigned long, 0> m_mothers;
  std::unique_ptr<NCIntegralVector<int, -99>> m_lags;
  bool m_hasLags = false;
  int m_numExpandedColumns = 0;
  std::set<int> m_classes;
  bool m_started = false;
};
