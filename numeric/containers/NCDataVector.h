#pragma once
// The numeric vector of the system (float and double): 1-based elements,
// any of which may be missing (-99), storage shared between copies until one
// of them changes, and an exact running count of the missing elements so
// that every operation can take a test-free path when nothing is missing.
//
// Use counts are plain integers: vectors that share storage must be copied,
// changed or destroyed by one thread at a time; any number may read.
#include <iosfwd>

#include "numeric/containers/GetNewCapacity.h"
#include "numeric/containers/MissingValue.h"
#include "streams/persist/UStreamBase.h"

template <typename T>
class NCDataVector;
template <typename T>
class NCDataMatrix;
template <typename T, T Missing>
class NCIntegralVector;
class NCBufferBlock;

// Holder of the vector an operation writes its result into, and whether the
// holder owns (and so deletes) it.
template <typename T>
struct VectorDestroyer {
  NCDataVector<T>* vector = nullptr;
  bool owner = false;

  VectorDestroyer() = default;
  VectorDestroyer(const VectorDestroyer&) = delete;
  VectorDestroyer& operator=(const VectorDestroyer&) = delete;
  ~VectorDestroyer();
};

// Stored as the record "NCDV" version 4: tag, base record, then a stream
// directory with the size (entry 0), the missing count (entry 1) and, when
// the vector is not empty, the elements (entry 2) as 4-byte floats or 8-byte
// doubles. The float and the double vector write the same tag: the reader
// must know which one wrote the stream.
template <typename T>
class NCDataVector : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // Construction, assignment, destruction.
  NCDataVector();
  NCDataVector(const NCDataVector& v);
  NCDataVector(int n, T fill);
  explicit NCDataVector(int n);  // n missing elements
  NCDataVector& operator=(const NCDataVector& v);
  ~NCDataVector() override;

  // Sharing control.
  void ForceUnlink();
  // Whether another vector holds the same buffer.
  bool SharesBuffer() const { return useCount != nullptr && *useCount > 1; }
  const NCDataVector& Result(NCDataVector* target) const;
  NCDataVector& Result(NCDataVector* target);

  // Element access.
  int Size() const { return vecSize; }
  int size() const { return vecSize; }
  int GetNumMisVal() const { return numMisVal; }
  int GetCapacity() const { return capacity; }
  T operator[](int i) const { return data[i]; }
  // The element array, slot 0 included (element i is slot i).
  const T* GetVector() const { return data; }
  const T* begin() const { return data ? data + 1 : nullptr; }
  const T* end() const { return data ? data + vecSize + 1 : nullptr; }
  T back() const { return data[vecSize]; }

  // Setting elements; each keeps the missing count exact.
  T operator()(int i, T x);
  int SetAndReturn_dMisVal(int i, T x);
  NCDataVector& operator()(int pos, const T* values, int n);
  NCDataVector& SetRange(int pos, const T* values, int n);
  NCDataVector& operator()(int pos, const NCDataVector& v, int from, int n);
  NCDataVector& SetRange(int pos, const NCDataVector& v, int from, int n);
  void SetAllValues(T x);
  void CopyZeroBasedVector(const T* p, int n);
  void CopyVector(const T* p, int n);
  void CopyContent(const NCDataVector& v);

  // Changing the size.
  void Reserve(int n);
  void SetSize(int n);
  NCDataVector& Resize(int n, T fill);
  void resize(int n, T fill);
  void push_back(T x);
  void InsertValues(int pos, int n, T x);
  void InsertValues(int pos, const NCDataVector& v);
  void RemoveValues(int pos, int n);
  void Remove(T x);
  void Remove(const NCIntegralVector<int, -99>& positions);
  void Reduce(const NCIntegralVector<int, -99>& positions);
  void Lag(int n);
  void Clear();

  // Element-wise arithmetic; missing operands give missing results.
  NCDataVector operator+(const NCDataVector& b) const;
  NCDataVector operator-(const NCDataVector& b) const;
  NCDataVector DotMultiplication(const NCDataVector& b) const;
  NCDataVector DotDivide(const NCDataVector& b) const;
  NCDataVector operator*(double d) const;
  NCDataVector operator-(double d) const;
  NCDataVector VectorDivide(double d) const;
  NCDataVector& operator+=(const NCDataVector& b);
  NCDataVector& operator-=(const NCDataVector& b);
  NCDataVector& operator*=(double d);
  NCDataVector& operator-=(double d);
  NCDataVector& operator+=(double d);
  NCDataVector& TransformTo_Sub_d_x_Vt(double d, const NCDataVector& v);
  NCDataVector& TransformTo_Add_d_x_Vt(double d, const NCDataVector& v);
  NCDataVector& Abs();
  NCDataVector& Sqrt();

  bool operator==(const NCDataVector& v) const;
  bool operator!=(const NCDataVector& v) const { return !(*this == v); }

  // Statistics: present elements only; -99 when a value cannot be formed.
  double GetSum() const;
  double GetMean() const;
  double GetSS() const;
  double GetSS(double c) const;
  double GetVariance() const;
  double GetStdDev() const;
  double GetSkewness() const;
  double GetSkewnessTest() const;
  double GetKurtosis() const;
  void GetMinMax(T& min, T& max) const;
  double GetMedian() const;
  bool GetInterquartiles(double& q1, double& median, double& q3) const;
  double GetInterquartileRange() const;
  double GetRobustStdDev() const;
  double operator*(const NCDataVector& v) const;  // dot product
  double Correlation(const NCDataVector& v) const;
  double Difference(const NCDataVector& v) const;
  bool LeastSquare(const NCDataVector* x, double& intercept, double& slope) const;
  void DetrendMean(double& mean);
  void DetrendLinear(double& intercept, double& slope);
  double Normalise();
  NCDataVector SNV() const;

  // Sorting and interpolation.
  NCIntegralVector<int, -99> Sort(NCDataVector* target, bool descending);
  bool InterpolateMisVals(const NCDataVector* x);

  // NIPALS regressions of v2 on this vector over the positions where both
  // are present (numeric/linalg/NCDataVectorRegression.cpp); -99 when no
  // coefficient can be formed. The Fix forms bound the denominator from
  // below by a third of this vector's whole sum of squares. Exclusion by
  // arithmetic groups (position i is in group i mod groups; nothing is left
  // out when groups < 2) or by a group vector (one group per position).
  double Regress(const NCDataVector& v2) const;
  double SpecialNipalsRegressFix(const NCDataVector& v2) const;
  double SpecialNipalsRegressFixWithExclude(const NCDataVector& v2, int group, int groups) const;
  double SpecialNipalsRegressFixWithExclude(const NCDataVector& v2, const NCIntegralVector<int, -99>& groupVector,
                                            int excludedGroup) const;

  // v'M, written into this vector's result target when one is named.
  NCDataVector operator*(const NCDataMatrix<T>& m) const;

protected:
  // Persistence (the protocol of UStreamBase).
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);

  void Unlink() {
    if (*useCount > 1) ForceUnlink();
  }
  void GetReturnVector(VectorDestroyer<T>& holder, int n) const;
  static T* NewVec(int n, int& alignOffset);
  void DeleteVec(T* array, int alignOffset);

  // Sums over the positions that are not excluded: cross = this'v2 and
  // pairsSS = this'this over the present pairs (both -99 when there is no
  // pair or pairsSS < 1e-30), allSS = this'this over this vector's present
  // elements.
  void Calculate_V1txV2_and_V1txV1(double& cross, double& pairsSS, double& allSS, const NCDataVector& v2, int group,
                                   int groups) const;
  void Calculate_V1txV2_and_V1txV1(double& cross, double& pairsSS, double& allSS, const NCDataVector& v2,
                                   const NCIntegralVector<int, -99>& groupVector, int excludedGroup) const;

  static void Multiply(NCDataVector& dest, const NCDataVector& src, double d);
  static void Subtract(NCDataVector& dest, const NCDataVector& src, double d);
  static void Subtract(NCDataVector& dest, const NCDataVector& a, const NCDataVector& b);

private:
  template <typename U>
  friend class NCDataMatrix;

  void UnInitialisedInsert(int pos, int n);
  // An empty vector takes a buffer for capacity >= n > 0 elements from
  // block as its storage, and the size n; the elements are not set.
  void TakeBlockBuffer(NCBufferBlock& block, int n, int capacity);
  // Lets go of the buffer: frees it when this vector was its last holder.
  void Release();
  // Recounts the missing elements among 1..size.
  void RecountMisVal();
  // Takes values[0..n-1] as the whole content, in an array of exactly n.
  void AdoptValues(const T* values, int n);
  // The body of the older layouts (versions 1 to 3): size, count, elements.
  bool ReadOldBody(std::istream& is);
  // An empty vector reads count > 0 stored elements as its whole content;
  // false (the vector still empty) when the stream runs dry.
  bool ReadValues(std::istream& is, int count);
  // Where a binary operation writes: the result target, or a new vector.
  template <typename Op>
  NCDataVector Binary(const NCDataVector& b, Op op) const;
  template <typename Op>
  NCDataVector Unary(Op op) const;
  template <typename Op>
  NCDataVector& UnaryInPlace(Op op);

  int alignOffset = 0;
  int vecSize = 0;  // number of elements
  T* data = nullptr;
  int* useCount = nullptr;
  int numMisVal = 0;
  int capacity = 0;
  bool written = false;
  mutable NCDataVector* resultVector = nullptr;
};

template <typename T>
VectorDestroyer<T>::~VectorDestroyer() {
  if (owner) delete vector;
}

extern template class NCDataVector<float>;
extern template class NCDataVector<double>;
