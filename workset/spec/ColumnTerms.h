/*
 * Keeps terms in a vector that fixes their column order and in a map that finds an equal term's
 * position, both held in one counted Rep. Callers count positions from 1 while the vector counts
 * from 0, so the inline access subtracts one. Vector and map describe the same terms, so a change
 * to the order or the number of terms has to update both.
 */
#pragma once
// The column terms of one block in column order, with an index from term to
// position. Copies share their contents until one of them changes.
#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "streams/persist/UStreamBase.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ColumnTerm.h"

// One (variable, lag) pair, ordered by variable, then lag.
struct MotherVariable {
  unsigned long variableID = 0;
  int lag = 0;
  // Gives std::set a strict order in which one variable at two lags makes two entries: (7, 0)
  // comes before (7, 1), and both come before (8, 0).
  bool operator<(const MotherVariable& other) const {
    return variableID != other.variableID ? variableID < other.variableID : lag < other.lag;
  }
};

class ColumnTerms : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  typedef std::list<OvPointer<ColumnTerm, StandardDeleter<ColumnTerm>>> TermPointerList;

  ColumnTerms();
  ColumnTerms(const ColumnTerms& other);
  ColumnTerms& operator=(const ColumnTerms& other);
  ~ColumnTerms() override;
  void swap(ColumnTerms& other);
  void Clear();
  static const ColumnTerms& GetEmptyTerms();

  int Size() const { return static_cast<int>(m_rep->terms.size()); }
  // 1-based position; must lie in 1..Size().
  const ColumnTerm& operator[](int i) const { return *m_rep->terms[i - 1]; }
  // Position of the equal term, 0 when absent.
  int operator[](const ColumnTerm& term) const;
  int Find(const ColumnTerm& term) const;  // -1 when absent
  int FindFirst(unsigned long variableID) const;
  bool operator==(const ColumnTerms& other) const;
  bool operator!=(const ColumnTerms& other) const { return !(*this == other); }

  void GetSubTermIndexes(const ColumnTerm& term, int* sub1, int* sub2, int* sub3, int* sub12, int* sub13,
                         int* sub23) const;
  int SizeLaggedTerms(const ColumnTerm& term) const;
  std::unique_ptr<std::list<int>> GetLaggedTerms(const ColumnTerm& term) const;
  std::unique_ptr<std::list<int>> GetLaggedExpandedTerms(unsigned long variableID) const;
  std::unique_ptr<ColumnTerms> GetLaggedColumnTermMothers() const;
  std::unique_ptr<ColumnTerms> GetSimpleNonLaggedTerms(bool skipQualitative) const;
  std::unique_ptr<std::set<MotherVariable>> GetAllLaggedTerms() const;
  std::unique_ptr<std::list<unsigned long>> GetVariables(bool skipQualitative) const;

  bool AppendTerm(const ColumnTerm& term);
  void SortedInsert(const ColumnTerm& term);
  void Append(const ColumnTerms& other);
  void Concat(const ColumnTerms& other) { Append(other); }
  void RemoveTerm(int i);
  void RemoveColumnTerms(const TermPointerList& toRemove);
  void Sort();
  void SortWithOriginalIndex(std::vector<int>& formerPositions);

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  // Compares the terms pointed at, not the addresses, so a lookup with a caller's own term finds
  // an equal stored one. A key's term must not change its order while it is in the map.
  struct TermLess {
    bool operator()(const ColumnTerm* a, const ColumnTerm* b) const { return *a < *b; }
  };
  typedef std::map<const ColumnTerm*, int, TermLess> Index;
  // The shared contents; shareCount starts at 1 for the object that creates them.
  struct Rep {
    std::vector<ColumnTerm*> terms;
    Index index;
    int shareCount = 1;
    ~Rep();
  };

  void Unlink();
  void Release();
  void RenumberFrom(int position, int delta);
  void RemoveAt(Index::iterator entry);

  bool m_started = false;
  // Has no initializer, so each constructor must set it: Size and the position access dereference
  // it without a null check.
  Rep* m_rep;
};
