#pragma once
// Vectors of whole numbers and flags that travel beside the data vectors:
// 1-based positions, identifiers of variables and observations, flags per
// row or column. Three instantiations exist (int with marker -99, unsigned
// long and bool with marker 0); the member definitions live in the library.
//
// Copies share their element array until one of them changes it. The use
// count is a plain integer: a vector and all vectors sharing its array are
// used by one thread at a time.
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "streams/persist/UStreamBase.h"

// Search modes of Find.
enum SortType { Ascending = 0, Descending = 1, Unsorted = 2 };

// Handle of a shared element array: the array and the count of the vectors
// that hold it. Each handle has a count cell of its own making.
template <class T>
struct OvVecPointer {
  int* count = nullptr;
  T* data = nullptr;

  OvVecPointer();
  OvVecPointer(const OvVecPointer& other);
  OvVecPointer& operator=(const OvVecPointer& other);
  ~OvVecPointer();

  // Lets go of the array; the last holder frees it and its count cell.
  void Release();
  // Holds newData (may be null) alone. A private cell is kept for reuse.
  void Replace(T* newData);
  bool IsShared() const { return count != nullptr && *count > 1; }
};

template <class T, T missing>
class NCIntegralVector : public virtual UStreamBase {
public:
  typedef T value_type;
  typedef T* iterator;
  typedef const T* const_iterator;

  OV_DECLARE_USTREAMABLE_DATA()

  NCIntegralVector();
  NCIntegralVector(const NCIntegralVector& other);
  NCIntegralVector(int n, T value);
  NCIntegralVector(const T* source, int n);  // source[1..n]
  NCIntegralVector& operator=(const NCIntegralVector& other);
  ~NCIntegralVector() override;

  // Size and capacity.
  int Size() const { return nSize; }
  int size() const { return nSize; }
  bool empty() const { return nSize == 0; }
  int Capacity() const { return capacity; }
  void SetSize(int n);
  void resize(int n, T value);
  void reserve(int n);
  void Reserve(int n) { reserve(n); }
  void SetNumValues(int n, T value);
  void Clear();
  void clear() { Clear(); }

  // Element access, 1-based.
  T operator[](int i) const { return buffer.data[i]; }
  T& operator()(int i);
  const T* GetPtr() const { return buffer.data; }
  T* begin() { return buffer.data ? buffer.data + 1 : nullptr; }
  T* end() { return buffer.data ? buffer.data + 1 + nSize : nullptr; }
  const T* begin() const { return buffer.data ? buffer.data + 1 : nullptr; }
  const T* end() const { return buffer.data ? buffer.data + 1 + nSize : nullptr; }
  void ForceUnlink() { UnLinkVecPointer(); }

  // Filling.
  void SetAllValues(T value);
  void SetRange(int first, int count, T value);
  void GenerateIndex(int start, int step);
  void CopyContent(const NCIntegralVector& other);

  // Insertion and removal.
  void InsertValues(int position, int count, T value);
  void InsertValues(int position, const NCIntegralVector& other);
  void push_back(T value);
  T* insert(T* where, T value);
  void Concat(const NCIntegralVector& other);
  void RemoveValues(int position, int count);
  void erase(const T* first, const T* last);
  void Remove(const NCIntegralVector<int, -99>& positions);
  void Reduce(const NCIntegralVector<int, -99>& positions);

  // Search and order.
  int Find(T value, SortType type, int from, int to) const;
  int LowerBound(T value, bool ascending) const;
  bool IsSorted(bool ascending) const;
  void Sort(bool ascending, bool missingLast);
  void SortWithOriginalIndex(bool ascending, bool missingLast, std::vector<int>& originalPositions);
  void Scramble();

  // Comparison: shorter vectors first, then element by element.
  bool operator==(const NCIntegralVector& other) const;
  bool operator!=(const NCIntegralVector& other) const { return !(*this == other); }
  bool operator<(const NCIntegralVector& other) const;
  bool operator<=(const NCIntegralVector& other) const;
  bool operator>(const NCIntegralVector& other) const { return !(*this <= other); }
  bool operator>=(const NCIntegralVector& other) const { return !(*this < other); }

  // Statistics over the elements taken as numbers; -99 when there is none.
  // The sum is accumulated in 64 bits.
  double GetSum() const;
  double GetMean() const;
  double GetVariance() const;
  double GetStdDev() const;

  NCIntegralVector& operator+=(T value);

protected:
  // Persistence: the "NCIV" record.
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;

  void Insert(int position, int count);
  void UnLinkVecPointer();

  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  // Count and values, bounded by the bytes the stream still holds; a failure
  // leaves the vector empty.
  bool ReadVector(std::istream& s);

private:
  int nSize;
  int capacity;
  OvVecPointer<T> buffer;
  bool written;
};

typedef NCIntegralVector<int, -99> NCIntVector;

extern template class NCIntegralVector<int, -99>;
extern template class NCIntegralVector<unsigned long, 0>;
extern template class NCIntegralVector<bool, 0>;

// Position in available of each value of wanted (its first occurrence), -1
// where it does not occur.
NCIntegralVector<int, -99> GetIndexLookupVector(const NCIntegralVector<unsigned long, 0>& wanted,
                                                const NCIntegralVector<unsigned long, 0>& available);

namespace NCMatUtilities {
// The numbers first..last that the ascending list does not hold; the caller
// owns the new vector.
NCIntegralVector<int, -99>* ComplementVector(const NCIntegralVector<int, -99>* list, int last, int first);
float NCGetQuietNaN();
}  // namespace NCMatUtilities
