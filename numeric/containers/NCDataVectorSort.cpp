// Sorting of the data vectors with the positions before sorting, and the
// filling of missing elements by linear interpolation.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"

namespace {

// Missing values, and values that are no number at all, sort after every
// present value in both directions; among themselves by position, so that
// the comparison stays a strict order whatever the data hold.
template <typename T>
bool Absent(T x) {
  return x == NCMisVal<T> || std::isnan(x);
}

}  // namespace

template <typename T>
NCIntegralVector<int, -99> NCDataVector<T>::Sort(NCDataVector* target, bool descending) {
  NCIntegralVector<int, -99> positions;
  if (vecSize <= 1 || (target != nullptr && target->vecSize != vecSize)) return positions;
  positions = NCIntegralVector<int, -99>(vecSize, -99);
  if (target == nullptr) {
    Unlink();
    target = this;
  }
  std::vector<std::pair<int, T>> pairs;
  pairs.reserve(static_cast<size_t>(vecSize));
  for (int i = 1; i <= vecSize; ++i) pairs.emplace_back(i, data[i]);
  auto before = [descending](const std::pair<int, T>& p, const std::pair<int, T>& q) {
    const bool pAbsent = Absent(p.second);
    const bool qAbsent = Absent(q.second);
    if (pAbsent || qAbsent) {
      if (pAbsent != qAbsent) return qAbsent;
      return p.first < q.first;
    }
    if (p.second != q.second) return descending ? p.second > q.second : p.second < q.second;
    return descending ? p.first > q.first : p.first < q.first;
  };
  std::sort(pairs.begin(), pairs.end(), before);
  target->Unlink();
  for (int k = 1; k <= vecSize; ++k) {
    const auto& [position, value] = pairs[static_cast<size_t>(k - 1)];
    positions(k) = position;
    target->SetAndReturn_dMisVal(k, value);
  }
  return positions;
}

template <typename T>
bool NCDataVector<T>::InterpolateMisVals(const NCDataVector* x) {
  if (numMisVal == 0) return true;
  if (numMisVal >= vecSize) return false;
  Unlink();
  int first = 1;
  while (data[first] == NCMisVal<T>) ++first;
  int last = vecSize;
  while (data[last] == NCMisVal<T>) --last;
  // No extrapolation: the end runs take the nearest present value.
  for (int i = 1; i < first; ++i) data[i] = data[first];
  for (int i = last + 1; i <= vecSize; ++i) data[i] = data[last];

  auto abscissa = [x](int i) { return x != nullptr ? static_cast<double>((*x)[i]) : static_cast<double>(i); };
  bool filled = true;
  int a = first;
  while (a < last) {
    int b = a + 1;
    while (data[b] == NCMisVal<T>) ++b;
    if (b > a + 1) {
      if (x != nullptr) {
        bool abscissaMissing = false;
        for (int i = a; i <= b; ++i) abscissaMissing = abscissaMissing || (*x)[i] == NCMisVal<T>;
        if (abscissaMissing) {
          filled = false;
          break;
        }
      }
      const double xa = abscissa(a), xb = abscissa(b);
      const double ya = data[a], yb = data[b];
      // Equal abscissas at both ends of a gap give no line: the quotient is
      // no number and the gap stays missing.
      for (int i = a + 1; i < b; ++i) data[i] = NCFiniteOrMisVal<T>(ya + (abscissa(i) - xa) / (xb - xa) * (yb - ya));
    }
    a = b;
  }
  RecountMisVal();
  return filled && numMisVal == 0;
}

#define NC_INSTANTIATE_SORT(T)                                                                     \
  template NCIntegralVector<int, -99> NCDataVector<T>::Sort(NCDataVector<T>*, bool); \
  template bool NCDataVector<T>::InterpolateMisVals(const NCDataVector<T>*);

NC_INSTANTIATE_SORT(float)
NC_INSTANTIATE_SORT(double)
#undef NC_INSTANTIATE_SORT
