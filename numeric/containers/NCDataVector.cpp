#include "numeric/containers/NCDataVector.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "numeric/containers/BoundedRead.h"
#include "numeric/containers/BufferBlock.h"
#include "numeric/containers/IntPool.h"
#include "numeric/containers/LargeBlocks.h"
#include "numeric/containers/ReadFromStreamDir.h"
#include "streams/persist/BytesLeft.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"

namespace {

int* NewCell() {
  int* cell = IntPool::GetInt();
  *cell = 1;
  return cell;
}

}  // namespace

// ---------------------------------------------------------------------------
// Storage

template <typename T>
T* NCDataVector<T>::NewVec(int n, int& offset) {
  // Room for slots 0..n plus the padding that moves slot 1 onto a 16-byte
  // boundary (the four-lane float kernels load aligned blocks).
  const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
  const size_t bytes = count * sizeof(T) + (sizeof(T) == 4 ? 20 : 24);
  if (count > (SIZE_MAX - 32) / sizeof(T)) throw std::bad_alloc();
  // Row-sized buffers (millions of them in a tall table) are plain
  // malloc; column-sized ones get large pages.
  char* block =
      static_cast<char*>(bytes >= NCLargeBlocks::kLargePageBytes ? NCLargeBlocks::Allocate(bytes) : std::malloc(bytes));
  if (block == nullptr) throw std::bad_alloc();
  const uintptr_t slot1 = reinterpret_cast<uintptr_t>(block) + sizeof(T);
  offset = static_cast<int>((16 - slot1 % 16) % 16);
  return reinterpret_cast<T*>(block + offset);
}

template <typename T>
void NCDataVector<T>::DeleteVec(T* array, int offset) {
  if (array == nullptr) return;
  if (offset == NCBufferBlock::kOffset)
    NCBufferBlock::Release(array, sizeof(T));
  else
    std::free(reinterpret_cast<char*>(array) - offset);
  if (data == array) data = nullptr;
}

template <typename T>
void NCDataVector<T>::TakeBlockBuffer(NCBufferBlock& block, int n, int room) {
  data = block.Carve<T>(room);
  data[0] = T();
  alignOffset = NCBufferBlock::kOffset;
  vecSize = n;
  capacity = room;
  numMisVal = 0;
}

template <typename T>
void NCDataVector<T>::Release() {
  if (useCount == nullptr) return;  // already let go of by its matrix
  if (*useCount < 2) {
    DeleteVec(data, alignOffset);
    IntPool::ReleaseInt(useCount);
  } else {
    --*useCount;
  }
  useCount = nullptr;
  data = nullptr;
}

template <typename T>
void NCDataVector<T>::RecountMisVal() {
  int count = 0;
  for (int i = 1; i <= vecSize; ++i)
    if (data[i] == NCMisVal<T>) ++count;
  numMisVal = count;
}

template <typename T>
NCDataVector<T>::NCDataVector() : useCount(NewCell()) {}

template <typename T>
NCDataVector<T>::NCDataVector(const NCDataVector& v)
    : alignOffset(v.alignOffset),
      vecSize(v.vecSize),
      data(v.data),
      useCount(v.useCount),
      numMisVal(v.numMisVal),
      capacity(v.capacity) {
  ++*useCount;
}

template <typename T>
NCDataVector<T>::NCDataVector(int n, T fill) : useCount(NewCell()) {
  InsertValues(1, n, fill);
}

template <typename T>
NCDataVector<T>::NCDataVector(int n) : useCount(NewCell()) {
  InsertValues(1, n, NCMisVal<T>);
}

template <typename T>
NCDataVector<T>& NCDataVector<T>::operator=(const NCDataVector& v) {
  // Also when neither holds an array: then both are empty.
  if (data == v.data) return *this;
  ++*v.useCount;  // before letting go, in case v's buffer is ours too
  Release();
  alignOffset = v.alignOffset;
  data = v.data;
  useCount = v.useCount;
  vecSize = v.vecSize;
  capacity = v.capacity;
  numMisVal = v.numMisVal;
  return *this;
}

template <typename T>
NCDataVector<T>::~NCDataVector() {
  Release();
}

template <typename T>
void NCDataVector<T>::ForceUnlink() {
  if (*useCount == 1) return;
  if (vecSize <= 0) {
    data = nullptr;
    capacity = 0;
  } else {
    int offset = 0;
    T* fresh = NewVec(vecSize, offset);
    std::memcpy(fresh + 1, data + 1, sizeof(T) * static_cast<size_t>(vecSize));
    data = fresh;
    alignOffset = offset;
    capacity = vecSize;
  }
  --*useCount;
  useCount = NewCell();
}

template <typename T>
const NCDataVector<T>& NCDataVector<T>::Result(NCDataVector* target) const {
  resultVector = target;
  return *this;
}

template <typename T>
NCDataVector<T>& NCDataVector<T>::Result(NCDataVector* target) {
  resultVector = target;
  return *this;
}

template <typename T>
void NCDataVector<T>::GetReturnVector(VectorDestroyer<T>& holder, int n) const {
  if (resultVector != nullptr) {
    NCDataVector* target = resultVector;
    resultVector = nullptr;
    target->Unlink();
    // A target too short for the result would be written past its end; it
    // is given the result's size instead (every element is written anyway).
    if (target->vecSize < n) target->SetSize(n);
    holder.vector = target;
    holder.owner = false;
  } else {
    holder.vector = new NCDataVector(n);
    holder.owner = true;
  }
}

// ---------------------------------------------------------------------------
// Setting elements

template <typename T>
T NCDataVector<T>::operator()(int i, T x) {
  SetAndReturn_dMisVal(i, x);
  return x;
}

template <typename T>
int NCDataVector<T>::SetAndReturn_dMisVal(int i, T x) {
  Unlink();
  const bool wasMissing = data[i] == NCMisVal<T>;
  const bool isMissing = x == NCMisVal<T>;
  data[i] = x;
  const int change = (isMissing ? 1 : 0) - (wasMissing ? 1 : 0);
  numMisVal += change;
  return change;
}

template <typename T>
NCDataVector<T>& NCDataVector<T>::operator()(int pos, const T* values, int n) {
  if (n <= 0) return *this;
  Unlink();
  for (int k = 0; k < n; ++k) {
    T& slot = data[pos + k];
    numMisVal += (values[k] == NCMisVal<T> ? 1 : 0) - (slot == NCMisVal<T> ? 1 : 0);
    slot = values[k];
  }
  return *this;
}

template <typename T>
NCDataVector<T>& NCDataVector<T>::SetRange(int pos, const T* values, int n) {
  return (*this)(pos, values, n);
}

template <typename T>
NCDataVector<T>& NCDataVector<T>::operator()(int pos, const NCDataVector& v, int from, int n) {
  if (n <= 0) return *this;
  if (&v == this) {
    // Overlapping ranges of one vector: read the source before writing.
    std::vector<T> copy(data + from, data + from + n);
    return (*this)(pos, copy.data(), n);
  }
  return (*this)(pos, v.data + from, n);
}

template <typename T>
NCDataVector<T>& NCDataVector<T>::SetRange(int pos, const NCDataVector& v, int from, int n) {
  return (*this)(pos, v, from, n);
}

template <typename T>
void NCDataVector<T>::SetAllValues(T x) {
  if (x == NCMisVal<T>) {
    if (numMisVal == vecSize) return;
    Unlink();
    for (int i = 1; i <= vecSize; ++i) data[i] = x;
    numMisVal = vecSize;
    return;
  }
  Unlink();
  if (vecSize > 0) {
    if (x == T(0) && !std::signbit(x))
      std::memset(data + 1, 0, sizeof(T) * static_cast<size_t>(vecSize));
    else
      for (int i = 1; i <= vecSize; ++i) data[i] = x;
  }
  numMisVal = 0;
}

template <typename T>
void NCDataVector<T>::CopyZeroBasedVector(const T* p, int n) {
  if (n < 0) n = 0;
  Unlink();
  if (capacity >= n)
    vecSize = n;
  else
    SetSize(n);
  if (n > 0) std::memmove(data + 1, p, sizeof(T) * static_cast<size_t>(n));
  RecountMisVal();
}

template <typename T>
void NCDataVector<T>::CopyVector(const T* p, int n) {
  CopyZeroBasedVector(p + 1, n);
}

template <typename T>
void NCDataVector<T>::CopyContent(const NCDataVector& v) {
  if (&v == this) {
    Unlink();
    return;
  }
  NCDataVector source(v);  // keeps v's buffer alive should it be ours
  Unlink();
  SetSize(source.vecSize);
  if (source.vecSize > 0)
    std::memcpy(data + 1, source.data + 1, sizeof(T) * static_cast<size_t>(source.vecSize));
  numMisVal = source.numMisVal;
}

// ---------------------------------------------------------------------------
// Changing the size

template <typename T>
void NCDataVector<T>::Reserve(int n) {
  Unlink();
  if (capacity >= n) return;
  int offset = 0;
  T* fresh = NewVec(n, offset);
  if (vecSize > 0) std::memcpy(fresh + 1, data + 1, sizeof(T) * static_cast<size_t>(vecSize));
  DeleteVec(data, alignOffset);
  data = fresh;
  alignOffset = offset;
  capacity = n;
}

template <typename T>
void NCDataVector<T>::SetSize(int n) {
  if (n == vecSize) return;
  if (n < 0) n = 0;
  Unlink();
  const int newCapacity = GetNewCapacity(capacity, n);
  if (newCapacity != capacity || (data == nullptr && newCapacity > 0)) {
    int offset = 0;
    T* fresh = NewVec(newCapacity, offset);
    DeleteVec(data, alignOffset);
    data = fresh;
    alignOffset = offset;
    capacity = newCapacity;
  }
  vecSize = n;
  numMisVal = 0;
  SetAllValues(NCMisVal<T>);
}

template <typename T>
NCDataVector<T>& NCDataVector<T>::Resize(int n, T fill) {
  if (n < 0) n = 0;
  if (n == vecSize) return *this;
  if (n < vecSize)
    RemoveValues(n + 1, vecSize - n);
  else
    InsertValues(vecSize + 1, n - vecSize, fill);
  return *this;
}

template <typename T>
void NCDataVector<T>::resize(int n, T fill) {
  Resize(n, fill);
}

template <typename T>
void NCDataVector<T>::push_back(T x) {
  InsertValues(vecSize + 1, 1, NCMisVal<T>);
  (*this)(vecSize, x);
}

template <typename T>
void NCDataVector<T>::UnInitialisedInsert(int pos, int n) {
  if (pos > vecSize + 1) pos = vecSize + 1;
  if (pos < 1) pos = 1;
  const int newCapacity = GetNewCapacity(capacity, vecSize + n);
  Unlink();
  const size_t tail = static_cast<size_t>(vecSize - pos + 1);
  if (newCapacity == capacity && data != nullptr) {
    if (tail > 0) std::memmove(data + pos + n, data + pos, sizeof(T) * tail);
  } else {
    int offset = 0;
    T* fresh = NewVec(newCapacity, offset);
    if (data != nullptr) {
      if (pos > 1) std::memcpy(fresh + 1, data + 1, sizeof(T) * static_cast<size_t>(pos - 1));
      if (tail > 0) std::memcpy(fresh + pos + n, data + pos, sizeof(T) * tail);
      DeleteVec(data, alignOffset);
    }
    data = fresh;
    alignOffset = offset;
  }
  vecSize += n;
  capacity = newCapacity;
}

template <typename T>
void NCDataVector<T>::InsertValues(int pos, int n, T x) {
  if (n <= 0) return;
  if (pos > vecSize + 1) pos = vecSize + 1;
  if (pos < 1) pos = 1;
  UnInitialisedInsert(pos, n);
  for (int i = pos; i < pos + n; ++i) data[i] = x;
  if (x == NCMisVal<T>) numMisVal += n;
}

template <typename T>
void NCDataVector<T>::InsertValues(int pos, const NCDataVector& v) {
  if (v.vecSize <= 0) return;
  const NCDataVector source(v);  // stays intact when v is this vector
  if (pos > vecSize + 1) pos = vecSize + 1;
  if (pos < 1) pos = 1;
  const int n = source.vecSize;
  if (source.data == data) {
    // Inserting into itself: make sure the gap does not move the source.
    NCDataVector copy;
    copy.CopyContent(source);
    InsertValues(pos, copy);
    return;
  }
  UnInitialisedInsert(pos, n);
  std::memcpy(data + pos, source.data + 1, sizeof(T) * static_cast<size_t>(n));
  numMisVal += source.numMisVal;
}

template <typename T>
void NCDataVector<T>::RemoveValues(int pos, int n) {
  if (n <= 0 || pos < 1 || pos > vecSize) return;
  if (n > vecSize - pos + 1) n = vecSize - pos + 1;
  Unlink();
  for (int i = pos; i < pos + n; ++i)
    if (data[i] == NCMisVal<T>) --numMisVal;
  const size_t tail = static_cast<size_t>(vecSize - (pos + n) + 1);
  if (tail > 0) std::memmove(data + pos, data + pos + n, sizeof(T) * tail);
  vecSize -= n;
}

template <typename T>
void NCDataVector<T>::Remove(T x) {
  if (x == NCMisVal<T> && numMisVal == 0) return;
  Unlink();
  int kept = 0;
  for (int i = 1; i <= vecSize; ++i)
    if (data[i] != x) data[++kept] = data[i];
  vecSize = kept;
  if (x == NCMisVal<T>) numMisVal = 0;
}

template <typename T>
void NCDataVector<T>::Lag(int n) {
  if (n <= 0) return;
  if (n >= vecSize) {
    SetAllValues(NCMisVal<T>);
    return;
  }
  Unlink();
  for (int i = vecSize - n + 1; i <= vecSize; ++i)
    if (data[i] == NCMisVal<T>) --numMisVal;
  numMisVal += n;
  std::memmove(data + n + 1, data + 1, sizeof(T) * static_cast<size_t>(vecSize - n));
  for (int i = 1; i <= n; ++i) data[i] = NCMisVal<T>;
}

template <typename T>
void NCDataVector<T>::Clear() {
  if (*useCount < 2) {
    DeleteVec(data, alignOffset);
  } else {
    --*useCount;
    useCount = NewCell();
  }
  data = nullptr;
  alignOffset = 0;
  vecSize = 0;
  capacity = 0;
  numMisVal = 0;
}

// ---------------------------------------------------------------------------
// Element-wise arithmetic
//
// Values are computed in double precision. A result that is not a finite
// number of T is stored as missing, and the result's count is taken from
// what was stored, so it stays exact even where a computed value happens to
// equal the marker.

template <typename T>
template <typename Op>
NCDataVector<T> NCDataVector<T>::Binary(const NCDataVector& b, Op op) const {
  const int n = vecSize;
  const bool anyMissing = numMisVal > 0 || b.numMisVal > 0;
  VectorDestroyer<T> holder;
  GetReturnVector(holder, n);
  NCDataVector& r = *holder.vector;
  // Taken after the target was un-shared: when the target is an operand it
  // now holds its own copy, which is read and written position by position.
  const T* pa = data;
  const T* pb = b.data;
  T* pr = r.data;
  int missing = 0;
  if (!anyMissing) {
    for (int i = 1; i <= n; ++i) {
      const T v = op(static_cast<double>(pa[i]), static_cast<double>(pb[i]));
      pr[i] = v;
      missing += v == NCMisVal<T>;
    }
  } else {
    for (int i = 1; i <= n; ++i) {
      T v = NCMisVal<T>;
      if (pa[i] != NCMisVal<T> && pb[i] != NCMisVal<T>)
        v = op(static_cast<double>(pa[i]), static_cast<double>(pb[i]));
      pr[i] = v;
      missing += v == NCMisVal<T>;
    }
  }
  if (r.vecSize == n) {
    r.numMisVal = missing;
  } else {
    r.RecountMisVal();
  }
  return r;
}

template <typename T>
template <typename Op>
NCDataVector<T> NCDataVector<T>::Unary(Op op) const {
  const int n = vecSize;
  VectorDestroyer<T> holder;
  GetReturnVector(holder, n);
  NCDataVector& r = *holder.vector;
  const T* pa = data;
  T* pr = r.data;
  int missing = 0;
  for (int i = 1; i <= n; ++i) {
    const T v = pa[i] == NCMisVal<T> ? NCMisVal<T> : op(static_cast<double>(pa[i]));
    pr[i] = v;
    missing += v == NCMisVal<T>;
  }
  if (r.vecSize == n)
    r.numMisVal = missing;
  else
    r.RecountMisVal();
  return r;
}

template <typename T>
template <typename Op>
NCDataVector<T>& NCDataVector<T>::UnaryInPlace(Op op) {
  Unlink();
  int missing = 0;
  for (int i = 1; i <= vecSize; ++i) {
    if (data[i] != NCMisVal<T>) data[i] = op(static_cast<double>(data[i]));
    missing += data[i] == NCMisVal<T>;
  }
  numMisVal = missing;
  return *this;
}

template <typename T>
NCDataVector<T> NCDataVector<T>::operator+(const NCDataVector& b) const {
  return Binary(b, [](double x, double y) { return NCFiniteOrMisVal<T>(x + y); });
}

template <typename T>
NCDataVector<T> NCDataVector<T>::operator-(const NCDataVector& b) const {
  return Binary(b, [](double x, double y) { return NCFiniteOrMisVal<T>(x - y); });
}

template <typename T>
NCDataVector<T> NCDataVector<T>::DotMultiplication(const NCDataVector& b) const {
  return Binary(b, [](double x, double y) { return NCFiniteOrMisVal<T>(x * y); });
}

template <typename T>
NCDataVector<T> NCDataVector<T>::DotDivide(const NCDataVector& b) const {
  return Binary(b, [](double x, double y) {
    return y == 0.0 ? NCMisVal<T> : NCFiniteOrMisVal<T>(x / y);
  });
}

template <typename T>
NCDataVector<T> NCDataVector<T>::operator*(double d) const {
  return Unary([d](double x) { return NCFiniteOrMisVal<T>(x * d); });
}

template <typename T>
NCDataVector<T> NCDataVector<T>::operator-(double d) const {
  if (d == -99.0) return Unary([](double) { return NCMisVal<T>; });
  return Unary([d](double x) { return NCFiniteOrMisVal<T>(x - d); });
}

template <typename T>
NCDataVector<T> NCDataVector<T>::VectorDivide(double d) const {
  // A zero element would give an infinite quotient: it is stored as missing.
  return Unary([d](double x) { return NCFiniteOrMisVal<T>(d / x); });
}

template <typename T>
NCDataVector<T>& NCDataVector<T>::operator+=(const NCDataVector& b) {
  Result(this);
  *this + b;
  return *this;
}

template <typename T>
NCDataVector<T>& NCDataVector<T>::operator-=(const NCDataVector& b) {
  Result(this);
  *this - b;
  return *this;
}

template <typename T>
NCDataVector<T>& NCDataVector<T>::operator*=(double d) {
  Multiply(*this, *this, d);
  return *this;
}

template <typename T>
NCDataVector<T>& NCDataVector<T>::operator-=(double d) {
  Subtract(*this, *this, d);
  return *this;
}

template <typename T>
NCDataVector<T>& NCDataVector<T>::operator+=(double d) {
  if (d == -99.0) {
    SetAllValues(NCMisVal<T>);
    return *this;
  }
  return UnaryInPlace([d](double x) { return NCFiniteOrMisVal<T>(x + d); });
}

template <typename T>
NCDataVector<T>& NCDataVector<T>::TransformTo_Sub_d_x_Vt(double d, const NCDataVector& v) {
  Result(this);
  Binary(v, [d](double x, double y) { return NCFiniteOrMisVal<T>(x - d * y); });
  return *this;
}

template <typename T>
NCDataVector<T>& NCDataVector<T>::TransformTo_Add_d_x_Vt(double d, const NCDataVector& v) {
  return TransformTo_Sub_d_x_Vt(-d, v);
}

template <typename T>
NCDataVector<T>& NCDataVector<T>::Abs() {
  return UnaryInPlace([](double x) { return static_cast<T>(std::fabs(x)); });
}

template <typename T>
NCDataVector<T>& NCDataVector<T>::Sqrt() {
  // The root of a negative element is no number: it is stored as missing.
  return UnaryInPlace([](double x) { return NCFiniteOrMisVal<T>(std::sqrt(x)); });
}

template <typename T>
void NCDataVector<T>::Multiply(NCDataVector& dest, const NCDataVector& src, double d) {
  src.Result(&dest);
  src * d;
}

template <typename T>
void NCDataVector<T>::Subtract(NCDataVector& dest, const NCDataVector& src, double d) {
  src.Result(&dest);
  src - d;
}

template <typename T>
void NCDataVector<T>::Subtract(NCDataVector& dest, const NCDataVector& a, const NCDataVector& b) {
  a.Result(&dest);
  a - b;
}

// ---------------------------------------------------------------------------
// Comparison

template <typename T>
bool NCDataVector<T>::operator==(const NCDataVector& v) const {
  if (useCount == v.useCount) return true;
  if (vecSize != v.vecSize) return false;
  if (vecSize == 0) return true;
  return std::memcmp(data + 1, v.data + 1, sizeof(T) * static_cast<size_t>(vecSize)) == 0;
}


// ---------------------------------------------------------------------------
// Persistence

template <typename T>
constinit typename NCDataVector<T>::DerivedStreamableData NCDataVector<T>::MyStreamableData(4, "NCDV");

template <typename T>
bool NCDataVector<T>::UStreamableStartWrite(std::ostream& os) {
  if (written) return true;
  written = true;
  if (!MyStreamableData.Write(os)) return false;
  if (!UStreamableWriteBases(os)) return false;
  return UStreamableWrite(os);
}

// A record that is not this class's (a wrong tag, base record or version)
// is refused before anything of it is taken, so the vector keeps what it
// held; a record of this class that cannot be read whole leaves the vector
// empty rather than half old and half new.
template <typename T>
bool NCDataVector<T>::UStreamableStartRead(std::istream& is) {
  if (written) return true;
  written = true;
  if (!MyStreamableData.Check(is)) return false;
  return UStreamableRead(is);
}

template <typename T>
void NCDataVector<T>::UStreamableReset() {
  written = false;
  UStreamBase::UStreamableReset();
}

template <typename T>
bool NCDataVector<T>::UStreamableWriteBases(std::ostream& os) {
  return UStreamBase::UStreamableStartWrite(os);
}

template <typename T>
bool NCDataVector<T>::UStreamableReadBases(std::istream& is) {
  return UStreamBase::UStreamableStartRead(is);
}

template <typename T>
bool NCDataVector<T>::UStreamableWrite(std::ostream& os) {
  const int32_t storedSize = vecSize;
  const int32_t storedMisVal = numMisVal;
  OutputStreamDirectory dir(os, 3);
  WriteFourBytes(&storedSize, 1, dir.GetOutput(0));
  WriteFourBytes(&storedMisVal, 1, dir.GetOutput(1));
  if (vecSize > 0) WriteArray(data + 1, static_cast<int>(sizeof(T)), vecSize, dir.GetOutput(2));
  dir.Close();
  return os.good();
}

template <typename T>
void NCDataVector<T>::AdoptValues(const T* values, int n) {
  Clear();
  if (n <= 0) return;
  int offset = 0;
  T* fresh = NewVec(n, offset);
  std::memcpy(fresh + 1, values, sizeof(T) * static_cast<size_t>(n));
  data = fresh;
  alignOffset = offset;
  vecSize = n;
  capacity = n;
  RecountMisVal();
}

namespace {

// Elements whose count the stream itself claims: read in slices, so that a
// damaged count costs no more memory than the bytes really there.
template <typename T>
bool ReadElements(std::istream& is, int32_t count, std::vector<T>& out) {
  out.clear();
  return ReadBoundedArray<T>(is, count, out, [](const T& x) { return x; });
}

// Up to this many elements go straight into the vector's storage: no more
// than a slice of ReadElements, which a damaged count may claim as well.
constexpr int32_t kDirectElements = 1 << 16;

}  // namespace

template <typename T>
bool NCDataVector<T>::ReadValues(std::istream& is, int count) {
  // A long vector whose bytes the stream does hold (a model's vector of a
  // value per observation) is read straight into its storage as well.
  if (count > kDirectElements && BytesLeft(is) < static_cast<std::int64_t>(count) * static_cast<std::int64_t>(sizeof(T))) {
    std::vector<T> values;
    if (!ReadElements(is, count, values)) return false;
    AdoptValues(values.data(), count);
    return true;
  }
  // (Every row of a stored table is read here: through a vector of the
  // values it was three copies of each and a growing allocation.)
  int offset = 0;
  T* fresh = NewVec(count, offset);
  if (!ReadArray(fresh + 1, static_cast<int>(sizeof(T)), count, is)) {
    DeleteVec(fresh, offset);
    return false;
  }
  data = fresh;
  alignOffset = offset;
  vecSize = count;
  capacity = count;
  RecountMisVal();
  return true;
}

// A stored record is taken only whole and consistent: a negative size, a
// short stream, or a missing count that differs from the elements read all
// fail and leave the vector empty, as after Clear.
template <typename T>
bool NCDataVector<T>::UStreamableRead(std::istream& is) {
  if (!UStreamableReadBases(is)) return false;
  const int version = GetUStreamVersionNumber();
  if (version < 1 || version > 4) return false;
  if (version != 4) return ReadOldBody(is);

  InputStreamDirectory dir(is);
  Clear();
  int32_t storedSize = 0;
  int32_t storedMisVal = 0;
  bool ok = false;
  try {
    ok = ReadFromStreamDir(storedSize, dir, 0, false) && ReadFromStreamDir(storedMisVal, dir, 1, false);
  } catch (const OvStreamError&) {
    ok = false;
  }
  if (ok && storedSize < 0) ok = false;
  if (ok && storedSize > 0) {
    std::istream* in = dir.GetInput(2);
    ok = in != nullptr && ReadValues(*in, storedSize);
  }
  dir.Close();
  if (ok) ok = numMisVal == storedMisVal && is.good();
  if (!ok) {
    Clear();
    is.setstate(std::ios::badbit);
  }
  return ok;
}

template <typename T>
bool NCDataVector<T>::ReadOldBody(std::istream& is) {
  Clear();
  if (GetUStreamVersionNumber() == 2) {
    std::string discarded;
    ReadBinaryString(discarded, is);
  }
  int32_t storedSize = 0;
  int32_t storedMisVal = 0;
  bool ok = ReadFourBytes(&storedSize, 1, is) && ReadFourBytes(&storedMisVal, 1, is) && storedSize >= 0;
  if (ok && storedSize > 0) ok = ReadValues(is, storedSize);
  if (ok) ok = numMisVal == storedMisVal;
  if (!ok) {
    Clear();
    is.setstate(std::ios::badbit);
  }
  return ok;
}

template class NCDataVector<float>;
template class NCDataVector<double>;
