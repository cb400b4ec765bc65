// Single-number summaries and two-vector measures of the data vectors, and
// the centring and scaling built on them. Missing elements are skipped; a
// value that cannot be formed is returned as -99.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "numeric/containers/NCDataVector.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace {

// The median of sorted values; -99 for none.
double MedianOfSorted(const double* v, int k) {
  if (k <= 0) return NCMisVal<double>;
  // The array is 0-based, unlike the vectors: k = 5 takes v[2], k = 4 averages v[1] and v[2].
  if (k % 2 == 1) return v[(k + 1) / 2 - 1];
  return 0.5 * (v[k / 2 - 1] + v[k / 2]);
}

// Copies the present elements as doubles and sorts the copy, so the order statistics can stay
// const and leave the vector's own order alone.
template <typename T>
std::vector<double> SortedPresent(const T* data, int size) {
  std::vector<double> values;
  values.reserve(static_cast<size_t>(size));
  for (int i = 1; i <= size; ++i)
    if (data[i] != NCMisVal<T>) values.push_back(data[i]);
  std::sort(values.begin(), values.end());
  return values;
}

// Four-lane single-precision dot products over elements 1..size. The lanes
// are added as (2 + 3) + (0 + 1), then the remaining elements one by one.
// skipX / skipY: leave out positions where that vector is missing.
// used: counts the positions that entered the sum.
float DotFloatLanes(const float* x, const float* y, int size, bool skipX, bool skipY, int& used) {
  // Whole blocks of four go through the lanes and the rest through single: size 10 gives 2 blocks,
  // and elements 9 and 10 are added at the end.
  const int blocks = size / 4;
  const float* px = x + 1;
  const float* py = y + 1;
  float sum = 0.0f;
  used = 0;
  auto single = [&](int j) {
    if ((skipX && px[j] == NCMisVal<float>) || (skipY && py[j] == NCMisVal<float>)) return;
    sum += px[j] * py[j];
    ++used;
  };
#if defined(__SSE__)
  const __m128 marker = _mm_set1_ps(NCMisVal<float>);
  __m128 acc = _mm_setzero_ps();
  float tail = 0.0f;  // elements of blocks with missing lanes
  for (int b = 0; b < blocks; ++b) {
    const __m128 vx = _mm_loadu_ps(px + 4 * b);
    const __m128 vy = _mm_loadu_ps(py + 4 * b);
    // One bit per lane is set where a marker was found. Only zero matters here: a block with a
    // missing lane is left out of the vector sum as a whole.
    int missingLanes = 0;
    if (skipX) missingLanes |= _mm_movemask_ps(_mm_cmpeq_ps(vx, marker));
    if (skipY) missingLanes |= _mm_movemask_ps(_mm_cmpeq_ps(vy, marker));
    if (missingLanes == 0) {
      acc = _mm_add_ps(acc, _mm_mul_ps(vx, vy));
      used += 4;
    } else {
      // The lambda single adds into sum, so the swap makes it build up tail for a moment; the
      // second swap puts both back. Without it these products would be lost when sum is
      // overwritten after the loop.
      std::swap(sum, tail);
      for (int j = 4 * b; j < 4 * b + 4; ++j) single(j);
      std::swap(sum, tail);
    }
  }
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, acc);
#else
  // Mirrors the SSE branch lane for lane, including the separate tail, so that both branches add
  // the products in the same order.
  float lanes[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float tail = 0.0f;
  for (int b = 0; b < blocks; ++b) {
    const float* bx = px + 4 * b;
    const float* by = py + 4 * b;
    bool missingLane = false;
    for (int j = 0; j < 4; ++j)
      missingLane = missingLane || (skipX && bx[j] == NCMisVal<float>) || (skipY && by[j] == NCMisVal<float>);
    if (!missingLane) {
      for (int j = 0; j < 4; ++j) lanes[j] += bx[j] * by[j];
      used += 4;
    } else {
      std::swap(sum, tail);
      for (int j = 4 * b; j < 4 * b + 4; ++j) single(j);
      std::swap(sum, tail);
    }
  }
#endif
  // Float addition is not associative, so another order of lanes, tail and remaining elements can
  // change the last digits of the result.
  sum = (lanes[2] + lanes[3]) + (lanes[0] + lanes[1]);
  sum += tail;
  for (int j = 4 * blocks; j < size; ++j) single(j);
  return sum;
}

// The scalar dot product, accumulated in T's own precision for float (the
// running sum is a float) and in double for double.
template <typename T>
T DotScalar(const T* x, const T* y, int size, bool skipX, bool skipY, int& used) {
  T sum = 0;
  used = 0;
  for (int i = 1; i <= size; ++i) {
    if ((skipX && x[i] == NCMisVal<T>) || (skipY && y[i] == NCMisVal<T>)) continue;
    sum += x[i] * y[i];
    ++used;
  }
  return sum;
}

// Chooses between the lanes and the plain loop. Doubles take the plain loop. For floats the lanes
// pay only while few blocks hold a missing element: at size 100, one vector with gaps may miss up
// to 24 elements, two with gaps up to 34 together. The two routes can round differently, so moving
// a limit can change results slightly.
template <typename T>
double Dot(const T* x, const T* y, int size, bool skipX, bool skipY, int missingX, int missingY, int& used) {
  if constexpr (sizeof(T) == sizeof(float)) {
    const double limitOne = 0.25 * size;
    const double limitBoth = 0.35 * size;
    const bool kernel = (!skipX && !skipY) ||
                        (skipX != skipY && (skipX ? missingX : missingY) < limitOne) ||
                        (skipX && skipY && missingX + missingY < limitBoth);
    if (kernel) return DotFloatLanes(x, y, size, skipX, skipY, used);
  }
  (void)missingX;
  (void)missingY;
  return DotScalar(x, y, size, skipX, skipY, used);
}

}  // namespace

// ---------------------------------------------------------------------------
// Sums, moments and order statistics

template <typename T>
double NCDataVector<T>::GetSum() const {
  // This covers the empty vector as well as one with nothing present.
  if (vecSize - numMisVal <= 0) return NCMisVal<double>;
  double sum = 0.0;
  if (numMisVal == 0) {
    for (int i = 1; i <= vecSize; ++i) sum += data[i];
  } else {
    for (int i = 1; i <= vecSize; ++i)
      if (data[i] != NCMisVal<T>) sum += data[i];
  }
  return sum;
}

// The absence of a mean is decided by the number of present elements, not
// by the sum: a sum that happens to equal -99 is a sum like any other.
template <typename T>
double NCDataVector<T>::GetMean() const {
  const int n = vecSize - numMisVal;
  if (n <= 0) return NCMisVal<double>;
  return GetSum() / n;
}

template <typename T>
double NCDataVector<T>::GetSS() const {
  return GetSS(0.0);
}

// Sum of squared distances from c, taken in double. An empty vector gives 0.0, not -99, because
// the test below needs at least one missing element; GetSS() and Normalise inherit this.
template <typename T>
double NCDataVector<T>::GetSS(double c) const {
  if (numMisVal > 0 && numMisVal >= vecSize) return NCMisVal<double>;
  double ss = 0.0;
  if (numMisVal == 0) {
    for (int i = 1; i <= vecSize; ++i) {
      const double d = data[i] - c;
      ss += d * d;
    }
  } else {
    for (int i = 1; i <= vecSize; ++i)
      if (data[i] != NCMisVal<T>) {
        const double d = data[i] - c;
        ss += d * d;
      }
  }
  return ss;
}

// Sample variance with divisor n - 1: 1, 2, 3 have mean 2 and a sum of squares of 2, which gives
// 1. A single present element gives 0.0 here, whereas GetStdDev returns -99 for it.
template <typename T>
double NCDataVector<T>::GetVariance() const {
  const int n = vecSize - numMisVal;
  if (n <= 0) return NCMisVal<double>;
  if (n < 2) return 0.0;
  return GetSS(GetMean()) / (n - 1);
}

template <typename T>
double NCDataVector<T>::GetStdDev() const {
  const int n = vecSize - numMisVal;
  if (n <= 1) return NCMisVal<double>;
  const double variance = GetVariance();
  if (variance == NCMisVal<double>) return NCMisVal<double>;
  return std::sqrt(variance);
}

// Skewness with the small-sample factor n / ((n - 1)(n - 2)), hence the minimum of three elements.
// For 1, 2, 6 the mean is 3, the variance 7 and the sum of cubed z about 0.972; times 3 / 2 this
// is about 1.458. Equal values have no spread to divide by and give -99.
template <typename T>
double NCDataVector<T>::GetSkewness() const {
  const int n = vecSize - numMisVal;
  if (n < 3) return NCMisVal<double>;
  const double s = GetStdDev();
  if (s == NCMisVal<double> || s == 0.0) return NCMisVal<double>;
  const double m = GetMean();
  double sum = 0.0;
  for (int i = 1; i <= vecSize; ++i)
    if (data[i] != NCMisVal<T>) {
      const double z = (data[i] - m) / s;
      sum += z * z * z;
    }
  const double dn = n;
  return dn / ((dn - 1) * (dn - 2)) * sum;
}

template <typename T>
double NCDataVector<T>::GetSkewnessTest() const {
  const int n = vecSize - numMisVal;
  const double skewness = GetSkewness();
  if (n < 3 || skewness == NCMisVal<double>) return skewness;
  const double dn = n;
  // Divides by the standard error that skewness has for normal data, so the result reads as a z
  // score. For n = 10 the divisor is sqrt(540 / 1144), about 0.687.
  return skewness / std::sqrt(6.0 * dn * (dn - 1) / ((dn - 2) * (dn + 1) * (dn + 3)));
}

// Excess kurtosis with small-sample correction, so normal data lie around 0; the factor n - 3 in
// the divisors requires four elements. For 1, 2, 3, 4 the sum of z to the fourth is 3.69, and 20 /
// 6 * 3.69 - 13.5 gives -1.2.
template <typename T>
double NCDataVector<T>::GetKurtosis() const {
  const int n = vecSize - numMisVal;
  if (n < 4) return NCMisVal<double>;
  const double s = GetStdDev();
  if (s == NCMisVal<double> || s == 0.0) return NCMisVal<double>;
  const double m = GetMean();
  double sum = 0.0;
  for (int i = 1; i <= vecSize; ++i)
    if (data[i] != NCMisVal<T>) {
      const double z = (data[i] - m) / s;
      sum += z * z * z * z;
    }
  const double dn = n;
  return dn * (dn + 1) / ((dn - 1) * (dn - 2) * (dn - 3)) * sum -
         3.0 * (dn - 1) * (dn - 1) / ((dn - 2) * (dn - 3));
}

template <typename T>
void NCDataVector<T>::GetMinMax(T& min, T& max) const {
  min = NCMisVal<T>;
  max = NCMisVal<T>;
  // The flag is needed because min and max start at -99: compared with that, positive data would
  // never replace min. With nothing present both stay -99.
  bool first = true;
  for (int i = 1; i <= vecSize; ++i) {
    const T x = data[i];
    if (x == NCMisVal<T>) continue;
    if (first) {
      min = max = x;
      first = false;
    } else if (x < min) {
      min = x;
    } else if (x > max) {
      max = x;
    }
  }
}

template <typename T>
double NCDataVector<T>::GetMedian() const {
  const std::vector<double> values = SortedPresent(data, vecSize);
  return MedianOfSorted(values.data(), static_cast<int>(values.size()));
}

template <typename T>
bool NCDataVector<T>::GetInterquartiles(double& q1, double& median, double& q3) const {
  const int n = vecSize - numMisVal;
  if (n < 2) {
    q1 = median = q3 = NCMisVal<double>;
    return false;
  }
  const std::vector<double> values = SortedPresent(data, vecSize);
  const int k = static_cast<int>(values.size());
  // Integer division leaves the middle element out of both halves when k is odd: 1, 2, 3, 4, 5
  // give q1 = 1.5, median = 3 and q3 = 4.5. With k = 2 the quartiles are the two values
  // themselves.
  const int half = k / 2;
  median = MedianOfSorted(values.data(), k);
  q1 = MedianOfSorted(values.data(), half);
  q3 = MedianOfSorted(values.data() + (k - half), half);
  return true;
}

template <typename T>
double NCDataVector<T>::GetInterquartileRange() const {
  double q1, median, q3;
  if (!GetInterquartiles(q1, median, q3)) return NCMisVal<double>;
  return q3 - q1;
}

template <typename T>
double NCDataVector<T>::GetRobustStdDev() const {
  const double range = GetInterquartileRange();
  // A true range is not negative, so -99 can only mean too few elements. It has to be caught
  // before the division, which would turn it into an ordinary number.
  if (range == NCMisVal<double>) return NCMisVal<double>;
  return range / 1.075;
}

// ---------------------------------------------------------------------------
// Two-vector measures

template <typename T>
double NCDataVector<T>::operator*(const NCDataVector& v) const {
  // The loops run over this vector's size, so v must have at least as many elements.
  const bool xMissing = numMisVal > 0;
  const bool yMissing = v.numMisVal > 0;
  if ((xMissing && numMisVal >= vecSize) || (yMissing && v.numMisVal >= vecSize)) return NCMisVal<double>;
  int used = 0;
  const double sum = Dot(data, v.data, vecSize, xMissing, yMissing, numMisVal, v.numMisVal, used);
  // Only when both vectors have gaps can no common position remain, as with one present only at 1
  // and the other only at 2. With gaps in one vector, the test above already ensures a pair.
  if (xMissing && yMissing && used == 0) return NCMisVal<double>;
  return sum;
}

template <typename T>
double NCDataVector<T>::Correlation(const NCDataVector& v) const {
  double sxy, sxx, syy;
  // The sums are taken about zero, not about the means, so this is the cosine between the vectors;
  // it equals the usual correlation once both are centred, for example by DetrendMean. For (1, 2)
  // and (2, 4) it is 10 / sqrt(5 * 20) = 1.
  if (numMisVal == 0 && v.numMisVal == 0) {
    sxy = *this * v;
    sxx = GetSS();
    syy = v.GetSS();
  } else {
    sxy = sxx = syy = 0.0;
    int used = 0;
    for (int i = 1; i <= vecSize; ++i) {
      const T x = data[i];
      const T y = v.data[i];
      // A position enters all three sums or none; otherwise the norms would cover elements that
      // have no part in sxy.
      if (x == NCMisVal<T> || y == NCMisVal<T>) continue;
      sxy += static_cast<double>(x) * y;
      sxx += static_cast<double>(x) * x;
      syy += static_cast<double>(y) * y;
      ++used;
    }
    if (used == 0) return NCMisVal<double>;
  }
  if (sxy == NCMisVal<double> || sxx == NCMisVal<double> || syy == NCMisVal<double>) return NCMisVal<double>;
  const double product = sxx * syy;
  // When a vector is practically zero the quotient means nothing, and the bare cross sum is
  // returned instead of dividing by almost nothing.
  if (product > 1e-30) return sxy / std::sqrt(product);
  return sxy;
}

// Squared distance relative to this vector's own sum of squares, so swapping the operands changes
// the result. For (3, 4) against (3, 3) it is 1 / 25 = 0.04.
template <typename T>
double NCDataVector<T>::Difference(const NCDataVector& v) const {
  double a = 0.0, b = 0.0;
  int used = 0;
  const bool anyMissing = numMisVal > 0 || v.numMisVal > 0;
  for (int i = 1; i <= vecSize; ++i) {
    const T x = data[i];
    const T y = v.data[i];
    if (anyMissing && (x == NCMisVal<T> || y == NCMisVal<T>)) continue;
    const double d = static_cast<double>(x) - y;
    a += static_cast<double>(x) * x;
    b += d * d;
    ++used;
  }
  if (anyMissing && used == 0) return NCMisVal<double>;
  // A reference of practically zero length gives this huge value even when both vectors are equal
  // or empty.
  if (a < 1e-30) return 1e30;
  // An exact zero is not subnormal, so identical vectors still pass and give 0.
  auto unusable = [](double z) { return !std::isfinite(z) || std::fpclassify(z) == FP_SUBNORMAL; };
  if (unusable(a) || unusable(b)) return NCMisVal<double>;
  return b / a;
}

// Fits y = intercept + slope * x to the present elements, with the position as x when none is
// given. For 3, 5, 7 at positions 1 to 3, d = 14 - 36 / 3 = 2, slope = (34 - 30) / 2 = 2 and
// intercept = (15 - 12) / 3 = 1. On failure intercept keeps its old value, and so does slope
// unless all abscissas are equal.
template <typename T>
bool NCDataVector<T>::LeastSquare(const NCDataVector* x, double& intercept, double& slope) const {
  const int n = vecSize - numMisVal;
  if (n < 2) return false;
  if (numMisVal == 0 && x != nullptr && x->numMisVal > 0) return false;
  double sy = 0, sx = 0, sxx = 0, sxy = 0;
  for (int i = 1; i <= vecSize; ++i) {
    const T y = data[i];
    if (y == NCMisVal<T>) continue;
    const T xi = x != nullptr ? x->data[i] : static_cast<T>(i);
    // A missing abscissa matters only where y is present; positions with missing y were skipped
    // before this test.
    if (xi == NCMisVal<T>) return false;
    sy += y;
    sx += xi;
    sxx += static_cast<double>(xi) * xi;
    sxy += static_cast<double>(xi) * y;
  }
  const double k = n;
  const double d = sxx - sx * sx / k;
  if (d == 0.0) {
    // All abscissas equal: no line can be fitted.
    slope = static_cast<double>(FLT_MAX);
    return false;
  }
  const double fittedSlope = (sxy - sy * sx / k) / d;
  const double fittedIntercept = (sy - sx * fittedSlope) / k;
  if (!std::isfinite(fittedSlope) || !std::isfinite(fittedIntercept)) return false;
  slope = fittedSlope;
  intercept = fittedIntercept;
  return true;
}

// ---------------------------------------------------------------------------
// Centring and scaling

template <typename T>
void NCDataVector<T>::DetrendMean(double& mean) {
  const double m = GetMean();
  if (vecSize - numMisVal <= 0) {
    mean = 0.0;
    return;
  }
  mean = m;
  // Un-sharing comes after the early return, so a vector with nothing to centre keeps its shared
  // buffer; it must come before the first write, or the other holders would change too.
  Unlink();
  int missing = 0;
  for (int i = 1; i <= vecSize; ++i) {
    if (data[i] != NCMisVal<T>) data[i] = NCFiniteOrMisVal<T>(data[i] - m);
    // Counted from the stored result, since an element that was present may have become missing in
    // the line above.
    missing += data[i] == NCMisVal<T>;
  }
  numMisVal = missing;
}

template <typename T>
void NCDataVector<T>::DetrendLinear(double& intercept, double& slope) {
  const int n = vecSize - numMisVal;
  if (n < 2) {
    // One point fixes no line, so only its mean is removed and the slope is 0. With no present
    // element, intercept is left as the caller passed it.
    if (n == 1) DetrendMean(intercept);
    slope = 0.0;
    return;
  }
  // Without a fit the elements stay as they are.
  if (!LeastSquare(nullptr, intercept, slope)) return;
  Unlink();
  int missing = 0;
  for (int i = 1; i <= vecSize; ++i) {
    if (data[i] != NCMisVal<T>) data[i] = NCFiniteOrMisVal<T>(data[i] - (i * slope + intercept));
    missing += data[i] == NCMisVal<T>;
  }
  numMisVal = missing;
}

template <typename T>
double NCDataVector<T>::Normalise() {
  const double ss = GetSS();
  if (ss == NCMisVal<double>) return NCMisVal<double>;
  const double root = std::sqrt(ss);
  if (root == 0.0) return 0.0;
  Unlink();
  int missing = 0;
  for (int i = 1; i <= vecSize; ++i) {
    if (data[i] != NCMisVal<T>) data[i] = NCFiniteOrMisVal<T>(data[i] / root);
    missing += data[i] == NCMisVal<T>;
  }
  numMisVal = missing;
  return root;
}

// Centres on the mean and divides by the sample standard deviation: 1, 2, 3 become -1, 0, 1. With
// fewer than two present elements or no spread, every element of the result is missing.
template <typename T>
NCDataVector<T> NCDataVector<T>::SNV() const {
  const int n = vecSize - numMisVal;
  const int size = vecSize;
  double m = 0.0, s = 0.0;
  bool scalable = false;
  if (n > 1) {
    m = GetSum() / n;
    const double ss = GetSS(m);
    if (ss != 0.0) {
      s = std::sqrt(ss / (n - 1));
      scalable = true;
    }
  }
  // The size, mean and deviation are settled before this point because the target may be this very
  // vector, whose elements the loop then overwrites.
  VectorDestroyer<T> holder;
  GetReturnVector(holder, size);
  NCDataVector& r = *holder.vector;
  const T* px = data;  // after un-sharing the target, which may be this vector
  int missing = 0;
  for (int i = 1; i <= size; ++i) {
    T value = NCMisVal<T>;
    if (scalable && px[i] != NCMisVal<T>) value = NCFiniteOrMisVal<T>((px[i] - m) / s);
    r.data[i] = value;
    missing += value == NCMisVal<T>;
  }
  // The loop counted only slots 1..size, so a result vector of another size needs a count over its
  // whole length.
  if (r.vecSize == size)
    r.numMisVal = missing;
  else
    r.RecountMisVal();
  return r;
}

// The bodies are visible only in this source, so each member needs its line here; one left out
// would give callers elsewhere a link error.
#define NC_INSTANTIATE_STATISTICS(T)                                                          \
  template double NCDataVector<T>::GetSum() const;                                            \
  template double NCDataVector<T>::GetMean() const;                                           \
  template double NCDataVector<T>::GetSS() const;                                             \
  template double NCDataVector<T>::GetSS(double) const;                                       \
  template double NCDataVector<T>::GetVariance() const;                                       \
  template double NCDataVector<T>::GetStdDev() const;                                         \
  template double NCDataVector<T>::GetSkewness() const;                                       \
  template double NCDataVector<T>::GetSkewnessTest() const;                                   \
  template double NCDataVector<T>::GetKurtosis() const;                                       \
  template void NCDataVector<T>::GetMinMax(T&, T&) const;                                     \
  template double NCDataVector<T>::GetMedian() const;                                         \
  template bool NCDataVector<T>::GetInterquartiles(double&, double&, double&) const;          \
  template double NCDataVector<T>::GetInterquartileRange() const;                             \
  template double NCDataVector<T>::GetRobustStdDev() const;                                   \
  template double NCDataVector<T>::operator*(const NCDataVector<T>&) const;                   \
  template double NCDataVector<T>::Correlation(const NCDataVector<T>&) const;                 \
  template double NCDataVector<T>::Difference(const NCDataVector<T>&) const;                  \
  template bool NCDataVector<T>::LeastSquare(const NCDataVector<T>*, double&, double&) const; \
  template void NCDataVector<T>::DetrendMean(double&);                                        \
  template void NCDataVector<T>::DetrendLinear(double&, double&);                             \
  template double NCDataVector<T>::Normalise();                                               \
  template NCDataVector<T> NCDataVector<T>::SNV() const;

NC_INSTANTIATE_STATISTICS(float)
NC_INSTANTIATE_STATISTICS(double)
#undef NC_INSTANTIATE_STATISTICS
