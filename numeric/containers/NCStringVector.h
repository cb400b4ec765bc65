#pragma once
// The persistent list of texts that travels beside the numeric containers:
// variable, observation, batch, phase and class names. Strings count from 1;
// copies share the list until one of them changes it. The use count is a
// plain integer: a vector and its sharers are used by one thread at a time.
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"

template <typename T, T Missing>
class NCIntegralVector;

class NCStringVector : public UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  typedef std::vector<CString>::const_iterator const_iterator;

  NCStringVector();
  explicit NCStringVector(int n);
  explicit NCStringVector(const std::vector<CString>& strings);
  NCStringVector(const NCStringVector& other);
  NCStringVector& operator=(const NCStringVector& other);
  ~NCStringVector() override;
  void swap(NCStringVector& other);

  static void Convert(const std::vector<CString>& from, NCStringVector& to);
  static void Convert(const NCStringVector& from, std::vector<CString>& to);
  const std::vector<CString>& GetVector() const { return *strings; }

  int Size() const { return static_cast<int>(strings->size()); }
  unsigned size() const { return static_cast<unsigned>(strings->size()); }
  bool empty() const { return strings->empty(); }

  const CString& operator[](int i) const { return (*strings)[static_cast<std::size_t>(i - 1)]; }
  const CString& operator()(int i, const CString& value);
  const_iterator begin() const { return strings->begin(); }
  const_iterator end() const { return strings->end(); }

  // Insertion and removal; positions past the end append.
  void InsertStrings(int position, int count, const CString& value);
  void InsertStrings(int position, int count);
  void InsertStrings(int position);
  void push_back(const CString& value);
  void Concat(const NCStringVector& other);
  void SortedInsert(const CString& value, bool ascending, bool caseSensitive);
  void RemoveStrings(int position, int count);
  int RemoveString(const char* text, bool caseSensitive);
  void Remove(const NCIntegralVector<int, -99>& positions);
  void Reduce(const NCIntegralVector<int, -99>& positions);
  void Clear();
  void reserve(int n);
  void Reserve(int n) { reserve(n); }

  // Search: 1-based positions, 0 when there is none.
  int FindString(const char* text, bool caseSensitive, int start) const;
  int SortedStringPos(const char* text, bool ascending, bool caseSensitive) const;
  int FindSortedString(const char* text, bool ascending, bool caseSensitive) const;

  // With numeric set, texts that read as numbers sort by value and before
  // every text that does not.
  void Sort(bool ascending, bool caseSensitive, bool numeric);
  void SortWithOriginalIndex(bool ascending, bool caseSensitive, std::vector<int>& originalPositions);

  bool operator==(const NCStringVector& other) const;
  bool operator!=(const NCStringVector& other) const { return !(*this == other); }

  void ForceUnlink();

protected:
  // The "NCSV" record.
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  // Count and strings; a failure leaves the vector empty.
  bool ReadVector(std::istream& s);

  void Unlink() {
    if (*useCount > 1) ForceUnlink();
  }

private:
  // Holds list alone, letting go of the current share.
  void Replace(std::vector<CString>* list);
  void Release();

  bool written = false;
  std::vector<CString>* strings;
  int* useCount;
};

inline void swap(NCStringVector& a, NCStringVector& b) {
  a.swap(b);
}
