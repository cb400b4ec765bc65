/*
 * Implements 1-based vectors whose copies share one counted element array until one of them has to
 * write. The array and its count cell sit in OvVecPointer, while size and capacity belong to each
 * vector, so two holders of one array may differ in length. Methods that change elements in place
 * first call UnLinkVecPointer; methods that move to a new array copy what they keep before handing
 * it to Replace, which may free the old one. Streaming puts a header, the base part and then the
 * count and values into a record, and reading accepts four layouts of it.
 */
#include "numeric/containers/NCIntegralVector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>

#include "numeric/containers/BoundedRead.h"
#include "numeric/containers/GetNewCapacity.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"

// ---------------------------------------------------------------------------
// OvVecPointer

template <class T>
OvVecPointer<T>::OvVecPointer() : count(new int(1)), data(nullptr) {}

template <class T>
OvVecPointer<T>::OvVecPointer(const OvVecPointer& other) : count(other.count), data(other.data) {
  ++*count;
}

// Comparing count cells covers both self-assignment and two handles that already share an array.
// Releasing first in those cases could free the very array about to be taken over.
template <class T>
OvVecPointer<T>& OvVecPointer<T>::operator=(const OvVecPointer& other) {
  if (count != other.count) {
    Release();
    count = other.count;
    data = other.data;
    ++*count;
  }
  return *this;
}

template <class T>
OvVecPointer<T>::~OvVecPointer() {
  Release();
}

// Both pointers end up null, so a second call, such as the destructor after an explicit Release,
// does nothing. A handle in this state has no count cell and must not be copied, because copying
// increments the cell without testing for null.
template <class T>
void OvVecPointer<T>::Release() {
  if (count == nullptr) return;
  if (*count == 1) {
    delete[] data;
    delete count;
  } else {
    --*count;
  }
  count = nullptr;
  data = nullptr;
}

// Takes ownership of newData, which must come from new[] and must not be the array already held. A
// sole holder's old array is freed here, so anything still wanted from it has to be copied
// beforehand. A sharing holder only lowers the common count, leaves the old array to the others
// and starts a cell of its own.
template <class T>
void OvVecPointer<T>::Replace(T* newData) {
  if (count != nullptr && *count == 1) {
    delete[] data;
  } else {
    if (count != nullptr) --*count;
    count = new int(1);
  }
  data = newData;
}

// ---------------------------------------------------------------------------
// Helpers of the three instantiations

namespace {

// Bytes an element takes in a stream: the stored widths of the original
// format, whatever the width of the type in this build.
template <class T>
struct StoredElement;
template <>
struct StoredElement<int> {
  typedef std::int32_t type;
};
// Four bytes are stored even where unsigned long has eight, so the record layout does not depend
// on the platform.
template <>
struct StoredElement<unsigned long> {
  typedef std::uint32_t type;
};
template <>
struct StoredElement<bool> {
  typedef std::uint8_t type;
};

// For flags, each nonzero byte reads as true, not just 1.
template <class T>
T FromStored(typename StoredElement<T>::type v) {
  if constexpr (std::is_same_v<T, bool>)
    return v != 0;
  else
    return static_cast<T>(v);
}

// The missing-last order looks for the number -99 in every instantiation;
// an unsigned or boolean element never equals it.
template <class T>
bool IsMinus99(T v) {
  // std::cmp_equal does not accept bool, hence the separate branch. It compares by mathematical
  // value; a plain == would convert -99 to a huge unsigned number and could match a real
  // identifier.
  if constexpr (std::is_same_v<T, bool>)
    return false;
  else
    return std::cmp_equal(v, -99);
}

// Allocates one slot more than the capacity so that elements sit at 1..capacity and slot 0 stays
// unused. The trailing parentheses zero all slots. The cast comes before the addition so that the
// largest int capacity does not overflow.
template <class T>
T* NewArray(int capacity) {
  return new T[static_cast<std::size_t>(capacity) + 1]();
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

template <class T, T missing>
NCIntegralVector<T, missing>::NCIntegralVector() : nSize(0), capacity(0), written(false) {}

// The copy shares the array but starts with its own cleared written flag, so it can be streamed
// independently of the source.
template <class T, T missing>
NCIntegralVector<T, missing>::NCIntegralVector(const NCIntegralVector& other)
    : UStreamBase(), nSize(other.nSize), capacity(other.capacity), buffer(other.buffer), written(false) {}

template <class T, T missing>
NCIntegralVector<T, missing>::NCIntegralVector(int n, T value) : nSize(0), capacity(0), written(false) {
  SetNumValues(n, value);
}

// The source is 1-based too: source[0] is never read, and source[n] must be readable.
template <class T, T missing>
NCIntegralVector<T, missing>::NCIntegralVector(const T* source, int n) : nSize(0), capacity(0), written(false) {
  if (n <= 0) return;
  T* array = NewArray<T>(n);
  std::copy(source + 1, source + 1 + n, array + 1);
  buffer.Replace(array);
  nSize = capacity = n;
}

// Size and capacity are copied even when the array is already shared, since shrinking with resize
// changes only the size of the one vector and leaves the array in common.
template <class T, T missing>
NCIntegralVector<T, missing>& NCIntegralVector<T, missing>::operator=(const NCIntegralVector& other) {
  if (buffer.count != other.buffer.count) buffer = other.buffer;
  nSize = other.nSize;
  capacity = other.capacity;
  return *this;
}

template <class T, T missing>
NCIntegralVector<T, missing>::~NCIntegralVector() = default;

// Gives this vector a private copy of a shared array and does nothing when it is the sole holder,
// so calling it before each write is cheap. The whole capacity is copied, not just nSize elements,
// because capacity is left unchanged and must still describe the new array.
template <class T, T missing>
void NCIntegralVector<T, missing>::UnLinkVecPointer() {
  if (!buffer.IsShared()) return;
  T* array = nullptr;
  if (buffer.data != nullptr) {
    array = NewArray<T>(capacity);
    std::copy(buffer.data + 1, buffer.data + 1 + capacity, array + 1);
  }
  buffer.Replace(array);
}

// ---------------------------------------------------------------------------
// Size and capacity

template <class T, T missing>
void NCIntegralVector<T, missing>::SetSize(int n) {
  // Unlike resize, this keeps no values when the capacity changes: the new array is all zeros.
  // When the capacity stays the same, the old elements remain and the array may still be shared,
  // so a caller that writes afterwards must have un-shared it.
  if (n == nSize) return;
  const int newCapacity = GetNewCapacity(capacity, n);
  if (newCapacity != capacity) {
    buffer.Replace(NewArray<T>(newCapacity));
    capacity = newCapacity;
  }
  nSize = n;
}

template <class T, T missing>
void NCIntegralVector<T, missing>::resize(int n, T value) {
  if (n == nSize) return;
  // Shrinking touches neither the array nor the capacity, so a shared array stays shared.
  if (n < nSize) {
    nSize = n;
    return;
  }
  const int newCapacity = GetNewCapacity(capacity, n);
  if (newCapacity != capacity) {
    T* array = NewArray<T>(newCapacity);
    if (buffer.data != nullptr) std::copy(buffer.data + 1, buffer.data + 1 + nSize, array + 1);
    buffer.Replace(array);
    capacity = newCapacity;
  } else {
    // The spare slots about to be filled belong to the shared array, and another holder may be
    // using them as elements.
    UnLinkVecPointer();
  }
  std::fill(buffer.data + nSize + 1, buffer.data + n + 1, value);
  nSize = n;
}

// Grows to exactly n and never shrinks. Only the nSize live elements are carried over; the spare
// slots are zero.
template <class T, T missing>
void NCIntegralVector<T, missing>::reserve(int n) {
  if (capacity >= n) return;
  T* array = NewArray<T>(n);
  if (buffer.data != nullptr) std::copy(buffer.data + 1, buffer.data + 1 + nSize, array + 1);
  buffer.Replace(array);
  capacity = n;
}

template <class T, T missing>
void NCIntegralVector<T, missing>::SetNumValues(int n, T value) {
  if (n <= 0) {
    Clear();
    return;
  }
  T* array = NewArray<T>(n);
  std::fill(array + 1, array + 1 + n, value);
  buffer.Replace(array);
  nSize = capacity = n;
}

// Release leaves no count cell, so a new one is made at once; without it, copying the cleared
// vector would dereference null.
template <class T, T missing>
void NCIntegralVector<T, missing>::Clear() {
  buffer.Release();
  buffer.count = new int(1);
  nSize = capacity = 0;
}

// ---------------------------------------------------------------------------
// Element access and filling

template <class T, T missing>
T& NCIntegralVector<T, missing>::operator()(int i) {
  // Un-shares even if the caller only reads, so operator[] is the cheaper choice for reading. The
  // reference points into the current array: if the vector is copied afterwards, a write through
  // an old reference shows in the copy as well.
  UnLinkVecPointer();
  return buffer.data[i];
}

template <class T, T missing>
void NCIntegralVector<T, missing>::SetAllValues(T value) {
  if (nSize == 0) return;
  UnLinkVecPointer();
  std::fill(buffer.data + 1, buffer.data + 1 + nSize, value);
}

// The range first..first+count-1 is not checked against the size; the caller must keep it within
// the elements.
template <class T, T missing>
void NCIntegralVector<T, missing>::SetRange(int first, int count, T value) {
  if (nSize == 0) return;
  UnLinkVecPointer();
  std::fill(buffer.data + first, buffer.data + first + count, value);
}

// Element i becomes start + (i - 1) * step: start 10, step 5 and three elements give 10, 15, 20.
template <class T, T missing>
void NCIntegralVector<T, missing>::GenerateIndex(int start, int step) {
  if (nSize == 0) return;
  UnLinkVecPointer();
  for (int i = 1; i <= nSize; ++i) buffer.data[i] = static_cast<T>(start + (i - 1) * step);
}

template <class T, T missing>
void NCIntegralVector<T, missing>::CopyContent(const NCIntegralVector& other) {
  if (&other == this) {
    UnLinkVecPointer();
    return;
  }
  // Un-sharing has to precede SetSize, which may keep the current array. After both calls the
  // array is private, whichever way SetSize went, and can be written.
  UnLinkVecPointer();
  SetSize(other.nSize);
  if (other.nSize > 0) {
    std::copy(other.buffer.data + 1, other.buffer.data + 1 + other.nSize, buffer.data + 1);
  }
}

// ---------------------------------------------------------------------------
// Insertion and removal

template <class T, T missing>
void NCIntegralVector<T, missing>::Insert(int position, int count) {
  // Opens a gap of count slots at position and leaves filling it to the caller. With 5 elements,
  // position 2 and count 2, elements 2..5 move to 4..7 and slots 2 and 3 are to be filled. The
  // position must be at least 1; callers limit it to nSize + 1 so that no unfilled slots arise
  // before the gap.
  T* target = buffer.data;
  bool fresh = false;
  if (nSize + count > capacity) {
    const int newCapacity = GetNewCapacity(capacity, nSize + count);
    if (newCapacity != capacity) {
      target = NewArray<T>(newCapacity);
      fresh = true;
      capacity = newCapacity;
    }
  }
  if (!fresh) {
    UnLinkVecPointer();
    target = buffer.data;
  }
  if (fresh && buffer.data != nullptr) {
    const int head = std::min(position - 1, nSize);
    std::copy(buffer.data + 1, buffer.data + 1 + head, target + 1);
  }
  // In a fresh array the source and target cannot overlap, so a forward copy will do. Within one
  // array the tail moves up over itself and must be copied from its end, or elements would be
  // overwritten before they are read.
  if (position <= nSize) {
    if (fresh)
      std::copy(buffer.data + position, buffer.data + nSize + 1, target + position + count);
    else
      std::copy_backward(buffer.data + position, buffer.data + nSize + 1, target + nSize + count + 1);
  }
  nSize += count;
  // Replaced last, because the old array is the source of both copies above.
  if (fresh) buffer.Replace(target);
}

template <class T, T missing>
void NCIntegralVector<T, missing>::InsertValues(int position, int count, T value) {
  if (count <= 0) return;
  if (position > nSize + 1) position = nSize + 1;
  Insert(position, count);
  std::fill(buffer.data + position, buffer.data + position + count, value);
}

template <class T, T missing>
void NCIntegralVector<T, missing>::InsertValues(int position, const NCIntegralVector& other) {
  if (other.nSize == 0) return;
  const NCIntegralVector source(other);  // keeps the values when other is this vector
  if (position > nSize + 1) position = nSize + 1;
  Insert(position, source.nSize);
  std::copy(source.buffer.data + 1, source.buffer.data + 1 + source.nSize, buffer.data + position);
}

// Insert has already raised nSize, so nSize now indexes the new last slot.
template <class T, T missing>
void NCIntegralVector<T, missing>::push_back(T value) {
  Insert(nSize + 1, 1);
  buffer.data[nSize] = value;
}

// The pointer is turned into a position before Insert, which may move the elements to another
// array. The caller's old pointer may then be stale and should be replaced by the returned one. A
// null pointer inserts at the front.
template <class T, T missing>
T* NCIntegralVector<T, missing>::insert(T* where, T value) {
  int position = buffer.data != nullptr && where != nullptr ? static_cast<int>(where - buffer.data) : 1;
  if (position > nSize + 1) position = nSize + 1;
  if (position < 1) position = 1;
  Insert(position, 1);
  buffer.data[position] = value;
  return buffer.data + position;
}

// Builds the joined array completely before replacing the old one, so a vector can be appended to
// itself. The new capacity is exactly the total, leaving no room to spare.
template <class T, T missing>
void NCIntegralVector<T, missing>::Concat(const NCIntegralVector& other) {
  const int total = nSize + other.nSize;
  if (total == 0) return;
  T* array = NewArray<T>(total);
  if (nSize > 0) std::copy(buffer.data + 1, buffer.data + 1 + nSize, array + 1);
  if (other.nSize > 0) std::copy(other.buffer.data + 1, other.buffer.data + 1 + other.nSize, array + 1 + nSize);
  buffer.Replace(array);
  nSize = capacity = total;
}

// Closes the gap by moving the tail down; the capacity stays. The positions
// position..position+count-1 must all exist, as they are not checked.
template <class T, T missing>
void NCIntegralVector<T, missing>::RemoveValues(int position, int count) {
  if (count <= 0) return;
  UnLinkVecPointer();
  std::copy(buffer.data + position + count, buffer.data + nSize + 1, buffer.data + position);
  nSize -= count;
}

// Takes the half-open range [first, last) of pointers into this vector's array. They become a
// position and a count before RemoveValues un-shares, so pointers taken while the array was shared
// still work.
template <class T, T missing>
void NCIntegralVector<T, missing>::erase(const T* first, const T* last) {
  RemoveValues(static_cast<int>(first - buffer.data), static_cast<int>(last - first));
}

template <class T, T missing>
void NCIntegralVector<T, missing>::Remove(const NCIntegralVector<int, -99>& positions) {
  if (positions.empty()) return;
  const NCIntegralVector<int, -99> list(positions);  // shares, so un-sharing below cannot touch it
  UnLinkVecPointer();
  const int* begin = list.begin();
  const int* end = list.end();
  // Compacts in place: kept never passes i, so no element is overwritten before it is read. The
  // order of positions does not matter, and duplicates or positions out of range have no effect.
  // The list is searched for every element, so the cost grows with the product of both sizes.
  int kept = 0;
  for (int i = 1; i <= nSize; ++i) {
    if (std::find(begin, end, i) == end) buffer.data[++kept] = buffer.data[i];
  }
  nSize = kept;
}

// Keeps the elements at the given positions, in the order given and with repeats: {5, 6, 7, 8}
// with positions {4, 1, 1} becomes {8, 5, 5}. Each position must lie in 1..nSize. The old array is
// read to the end before Replace, so positions may be this vector itself.
template <class T, T missing>
void NCIntegralVector<T, missing>::Reduce(const NCIntegralVector<int, -99>& positions) {
  const int m = positions.size();
  T* array = m > 0 ? NewArray<T>(m) : nullptr;
  for (int k = 1; k <= m; ++k) array[k] = buffer.data[positions[k]];
  buffer.Replace(array);
  nSize = capacity = m;
}

// ---------------------------------------------------------------------------
// Search and order

template <class T, T missing>
int NCIntegralVector<T, missing>::Find(T value, SortType type, int from, int to) const {
  if (nSize == 0) return -1;
  const T* first = buffer.data + 1;
  const T* last = buffer.data + 1 + nSize;
  // Binary search over the whole vector, which must already be sorted in the direction named; from
  // and to play no part here. Among equal values the first position is returned.
  if (type == Ascending || type == Descending) {
    const T* at = type == Ascending ? std::lower_bound(first, last, value)
                                    : std::lower_bound(first, last, value, std::greater<T>());
    if (at != last && *at == value) return static_cast<int>(at - buffer.data);
    return -1;
  }
  // A to of -1 means up to the last element. Both limits are inclusive and are cut to the valid
  // range.
  if (to == -1 || to > nSize) to = nSize;
  if (from < 1) from = 1;
  for (int i = from; i <= to; ++i)
    if (buffer.data[i] == value) return i;
  return -1;
}

// Returns the 1-based position at which value can be inserted without breaking the order, before
// any equal elements. In {10, 20, 20, 30}, 20 gives 2, 25 gives 4 and 40 gives 5, one past the
// end.
template <class T, T missing>
int NCIntegralVector<T, missing>::LowerBound(T value, bool ascending) const {
  if (nSize == 0) return 1;
  const T* first = buffer.data + 1;
  const T* last = buffer.data + 1 + nSize;
  const T* at = ascending ? std::lower_bound(first, last, value) : std::lower_bound(first, last, value, std::greater<T>());
  return static_cast<int>(at - buffer.data);
}

template <class T, T missing>
bool NCIntegralVector<T, missing>::IsSorted(bool ascending) const {
  for (int i = 2; i <= nSize; ++i) {
    if (ascending ? buffer.data[i] < buffer.data[i - 1] : buffer.data[i] > buffer.data[i - 1]) return false;
  }
  return true;
}

template <class T, T missing>
void NCIntegralVector<T, missing>::Sort(bool ascending, bool missingLast) {
  if (nSize == 0) return;
  UnLinkVecPointer();
  T* first = buffer.data + 1;
  T* last = buffer.data + 1 + nSize;
  if (!missingLast) {
    if (ascending)
      std::sort(first, last);
    else
      std::sort(first, last, std::greater<T>());
    return;
  }
  // The test of a must come first: for two missing values it returns false, as std::sort requires
  // of equivalent elements. Descending, {3, -99, 7} becomes {7, 3, -99}; ascending, it becomes {3,
  // 7, -99}, where a plain sort would put -99 in front.
  std::sort(first, last, [ascending](T a, T b) {
    if (IsMinus99(a)) return false;
    if (IsMinus99(b)) return true;
    return ascending ? a < b : a > b;
  });
}

// Sorts pairs of value and old position, so equal values are ordered by position: earlier first
// when ascending, later first when descending. {30, 10, 20} ascending yields positions 2, 3, 1.
// They are appended to originalPositions, so a caller wanting only these must pass an empty
// vector.
template <class T, T missing>
void NCIntegralVector<T, missing>::SortWithOriginalIndex(bool ascending, bool /*missingLast*/,
                                                         std::vector<int>& originalPositions) {
  UnLinkVecPointer();
  std::vector<std::pair<T, int>> pairs;
  pairs.reserve(static_cast<std::size_t>(nSize));
  for (int i = 1; i <= nSize; ++i) pairs.emplace_back(buffer.data[i], i);
  if (ascending)
    std::sort(pairs.begin(), pairs.end());
  else
    std::sort(pairs.begin(), pairs.end(), std::greater<std::pair<T, int>>());
  originalPositions.reserve(originalPositions.size() + pairs.size());
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    originalPositions.push_back(pairs[k].second);
    buffer.data[k + 1] = pairs[k].first;
  }
}

// Swaps each element k with a random one among 1..k, itself included. It draws from std::rand, so
// the result follows the process-wide seed and sequence.
template <class T, T missing>
void NCIntegralVector<T, missing>::Scramble() {
  if (nSize < 2) return;
  UnLinkVecPointer();
  const std::uint64_t range = static_cast<std::uint64_t>(RAND_MAX) + 1;
  for (int k = 2; k <= nSize; ++k) {
    std::uint64_t r = static_cast<std::uint64_t>(std::rand());
    // One rand() call cannot reach every position when RAND_MAX is small, so further calls are
    // added as digits in base range. With RAND_MAX 32767 and k = 40000, one extra round raises the
    // reach from 32768 to 2^30.
    for (std::uint64_t reach = range; reach < static_cast<std::uint64_t>(k); reach *= range)
      r = r * range + static_cast<std::uint64_t>(std::rand());
    std::swap(buffer.data[k], buffer.data[r % static_cast<std::uint64_t>(k) + 1]);
  }
}

// ---------------------------------------------------------------------------
// Comparison

template <class T, T missing>
bool NCIntegralVector<T, missing>::operator==(const NCIntegralVector& other) const {
  if (nSize != other.nSize) return false;
  // A shared array proves equality only because the sizes were found equal first; holders of one
  // array can differ in length.
  if (buffer.data == other.buffer.data) return true;
  return std::equal(buffer.data + 1, buffer.data + 1 + nSize, other.buffer.data + 1);
}

template <class T, T missing>
bool NCIntegralVector<T, missing>::operator<(const NCIntegralVector& other) const {
  if (nSize != other.nSize) return nSize < other.nSize;
  if (buffer.data == other.buffer.data) return false;
  return std::lexicographical_compare(buffer.data + 1, buffer.data + 1 + nSize, other.buffer.data + 1,
                                      other.buffer.data + 1 + other.nSize);
}

template <class T, T missing>
bool NCIntegralVector<T, missing>::operator<=(const NCIntegralVector& other) const {
  return *this < other || *this == other;
}

// ---------------------------------------------------------------------------
// Statistics

template <class T, T missing>
double NCIntegralVector<T, missing>::GetSum() const {
  std::int64_t sum = 0;
  for (int i = 1; i <= nSize; ++i) sum += static_cast<std::int64_t>(buffer.data[i]);
  return static_cast<double>(sum);
}

template <class T, T missing>
double NCIntegralVector<T, missing>::GetMean() const {
  if (nSize == 0) return -99.0;
  return GetSum() / nSize;
}

// The sample variance, with divisor n - 1: for {1, 2, 3, 4} the mean is 2.5, the squares add up to
// 5 and the result is 5 / 3.
template <class T, T missing>
double NCIntegralVector<T, missing>::GetVariance() const {
  // Decided by the count alone: a genuine mean of -99 still has a variance.
  if (nSize <= 1) return -99.0;
  const double mean = GetMean();
  double squares = 0.0;
  for (int i = 1; i <= nSize; ++i) {
    const double d = static_cast<double>(buffer.data[i]) - mean;
    squares += d * d;
  }
  return squares / (nSize - 1);
}

template <class T, T missing>
double NCIntegralVector<T, missing>::GetStdDev() const {
  // Without this test the -99 from GetVariance would go into the square root and come out as NaN.
  if (nSize <= 1) return -99.0;
  return std::sqrt(GetVariance());
}

template <class T, T missing>
NCIntegralVector<T, missing>& NCIntegralVector<T, missing>::operator+=(T value) {
  if (nSize == 0) return *this;
  UnLinkVecPointer();
  for (int i = 1; i <= nSize; ++i) buffer.data[i] = static_cast<T>(buffer.data[i] + value);
  return *this;
}

// ---------------------------------------------------------------------------
// Persistence

template <class T, T missing>
constinit typename NCIntegralVector<T, missing>::DerivedStreamableData NCIntegralVector<T, missing>::MyStreamableData(4, "NCIV");

// Writes the header, the base part and the elements, in the order the read side expects. The
// written flag makes repeated calls within one pass succeed without writing again;
// UStreamableReset must clear it before the next pass.
template <class T, T missing>
bool NCIntegralVector<T, missing>::UStreamableStartWrite(std::ostream& s) {
  if (written) return true;
  written = true;
  if (!MyStreamableData.Write(s)) return false;
  if (!UStreamableWriteBases(s)) return false;
  return UStreamableWrite(s);
}

template <class T, T missing>
bool NCIntegralVector<T, missing>::UStreamableStartRead(std::istream& s) {
  // The same flag guards reading, so an object just written or read must be reset before it can be
  // read into.
  if (written) return true;
  written = true;
  if (!MyStreamableData.Check(s)) return false;
  return UStreamableRead(s);
}

template <class T, T missing>
void NCIntegralVector<T, missing>::UStreamableReset() {
  written = false;
  UStreamBase::UStreamableReset();
}

template <class T, T missing>
bool NCIntegralVector<T, missing>::UStreamableWriteBases(std::ostream& s) {
  return UStreamBase::UStreamableStartWrite(s);
}

template <class T, T missing>
bool NCIntegralVector<T, missing>::UStreamableReadBases(std::istream& s) {
  return UStreamBase::UStreamableStartRead(s);
}

template <class T, T missing>
bool NCIntegralVector<T, missing>::UStreamableWrite(std::ostream& s) {
  // The elements are converted to their stored width in a temporary array, since the width in
  // memory may differ. The count goes first because ReadVector needs it to know how many values
  // follow. The stream state is checked only after Close, so a failure during closing is reported
  // too.
  typedef typename StoredElement<T>::type Stored;
  OutputStreamDirectory dir(s, 1);
  std::ostream& entry = dir.GetOutput(0);
  const std::int32_t count = nSize;
  WriteFourBytes(&count, 1, entry);
  if (nSize > 0) {
    std::vector<Stored> stored(buffer.data + 1, buffer.data + 1 + nSize);
    WriteArray(stored.data(), static_cast<int>(sizeof(Stored)), nSize, entry);
  }
  dir.Close();
  return s.good();
}

// Clears first and installs the array only after all values have arrived, so each failure path
// leaves an empty vector. A count of zero is a valid record.
template <class T, T missing>
bool NCIntegralVector<T, missing>::ReadVector(std::istream& s) {
  typedef typename StoredElement<T>::type Stored;
  Clear();
  std::int32_t count = 0;
  if (!ReadFourBytes(&count, 1, s)) return false;
  if (count < 0) return false;
  if (count == 0) return true;
  std::vector<T> values;
  // The count comes from the stream and may be far too large, so at most 65536 elements are
  // reserved in advance; beyond that, memory grows with the values actually read.
  values.reserve(static_cast<std::size_t>(std::min<std::int32_t>(count, 1 << 16)));
  if (!ReadBoundedArray<Stored>(s, count, values, FromStored<T>)) return false;
  T* array = NewArray<T>(count);
  std::copy(values.begin(), values.end(), array + 1);
  buffer.Replace(array);
  nSize = capacity = count;
  return true;
}

// Versions 1 and 3 hold just the count and values, version 2 has a string before them that is read
// only to get past it, and version 4 wraps them in a directory entry. Any other version is
// refused.
template <class T, T missing>
bool NCIntegralVector<T, missing>::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  switch (GetUStreamVersionNumber()) {
    case 1:
    case 3:
      return ReadVector(s);
    case 2: {
      std::string discarded;
      if (!ReadBinaryString(discarded, s)) {
        Clear();
        return false;
      }
      return ReadVector(s);
    }
    case 4: {
      InputStreamDirectory dir(s);
      std::istream* entry = dir.GetInput(0);
      bool ok = false;
      if (entry != nullptr) ok = ReadVector(*entry);
      dir.Close();
      // Values read from a record whose directory is damaged are not kept.
      if (ok && s.good()) return true;
      Clear();
      return false;
    }
    default:
      return false;
  }
}

// The member definitions are visible only here, so each element type in use must be instantiated
// here and declared extern in the header. A new type also needs its StoredElement specialization,
// as the general template has no definition.
template struct OvVecPointer<int>;
template struct OvVecPointer<unsigned long>;
template struct OvVecPointer<bool>;
template class NCIntegralVector<int, -99>;
template class NCIntegralVector<unsigned long, 0>;
template class NCIntegralVector<bool, 0>;

// ---------------------------------------------------------------------------
// Free helpers

NCIntegralVector<int, -99> GetIndexLookupVector(const NCIntegralVector<unsigned long, 0>& wanted,
                                                const NCIntegralVector<unsigned long, 0>& available) {
  NCIntegralVector<int, -99> result(wanted.size(), -1);
  std::unordered_map<unsigned long, int> where;
  where.reserve(static_cast<std::size_t>(available.size()));
  // emplace leaves an existing key alone, which is what makes the first occurrence win. Wanted {7,
  // 9} in available {9, 7, 9} gives {2, 1}.
  for (int i = 1; i <= available.size(); ++i) where.emplace(available[i], i);
  for (int i = 1; i <= wanted.size(); ++i) {
    const auto it = where.find(wanted[i]);
    if (it != where.end()) result(i) = it->second;
  }
  return result;
}

namespace NCMatUtilities {

// Walks the range and the list together in one pass: first 1, last 5 and list {2, 4} give {1, 3,
// 5}. This relies on the list being strictly ascending and starting no lower than first, since
// each number of the range uses up at most one entry. A null list counts as empty, and an empty
// range gives an empty vector, not null.
NCIntegralVector<int, -99>* ComplementVector(const NCIntegralVector<int, -99>* list, int last, int first) {
  auto* result = new NCIntegralVector<int, -99>();
  if (first > last) return result;
  const int n = list != nullptr ? list->size() : 0;
  result->reserve(last - first + 1);
  int k = 1;
  for (int a = first; a <= last; ++a) {
    if (k > n || (*list)[k] > a)
      result->push_back(a);
    else
      ++k;
  }
  return result;
}

float NCGetQuietNaN() {
  return std::numeric_limits<float>::quiet_NaN();
}

}  // namespace NCMatUtilities
