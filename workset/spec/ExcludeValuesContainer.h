#pragma once
// The value exclusions of a workset, in insertion order.
#include <iosfwd>
#include <vector>

#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"

class ColumnTerm;
class NCVariables;
class ExcludeStruct;

class ExcludeValuesContainer : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  typedef std::vector<ExcludeStruct*>::iterator iterator;
  typedef std::vector<ExcludeStruct*>::const_iterator const_iterator;

  ExcludeValuesContainer();
  ExcludeValuesContainer(const ExcludeValuesContainer& other);
  ExcludeValuesContainer& operator=(const ExcludeValuesContainer& other);
  ~ExcludeValuesContainer() override;
  void swap(ExcludeValuesContainer& other) { m_entries.swap(other.m_entries); }

  int Size() const { return static_cast<int>(m_entries.size()); }
  // The entry at the 1-based position; null outside 1..Size().
  ExcludeStruct* operator[](int position);
  const ExcludeStruct* operator[](int position) const;
  iterator begin() { return m_entries.begin(); }
  iterator end() { return m_entries.end(); }
  const_iterator begin() const { return m_entries.begin(); }
  const_iterator end() const { return m_entries.end(); }

  ExcludeStruct* FindLimit(const ColumnTerm* term) const;
  ExcludeStruct* FindExclude(const ColumnTerm* term) const;
  bool RemoveAll(const ColumnTerm* term);
  bool RemoveLimit(const ColumnTerm* term);
  // Appends a copy; one that both removes observations and replaces values
  // is split into a replacing and a removing entry.
  void AppendExcludedValues(const ExcludeStruct* entry);
  void Concat(const ExcludeValuesContainer& other);
  // The texts of all entries as markup; the entry names are escaped.
  CString ToHTML(const NCVariables* variables, const char* tag) const;
  void Clear();

protected:
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);

private:
  bool Remove(const ColumnTerm* term, bool limitsOnly);

  std::vector<ExcludeStruct*> m_entries;
  bool m_started = false;
};
