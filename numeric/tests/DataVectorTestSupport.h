#pragma once
// Small helpers shared by the data vector tests: building a vector from
// plain numbers, reading it back, and counting its missing cells by value
// (independently of the vector's own counter).
#include <initializer_list>
#include <vector>

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataVector.h"

namespace vectortest {

// The missing value among the plain numbers the helpers take.
constexpr double kMis = -99.0;

template <typename T>
NCDataVector<T> V(std::initializer_list<double> values) {
  NCDataVector<T> v;
  for (double x : values) v.push_back(static_cast<T>(x));
  return v;
}

template <typename T>
NCDataVector<T> V(const std::vector<double>& values) {
  NCDataVector<T> v;
  for (double x : values) v.push_back(static_cast<T>(x));
  return v;
}

// A float vector of plain numbers, for the tests of float-only classes.
inline NCDataVector<float> V(const std::vector<double>& values) {
  NCDataVector<float> v;
  for (double x : values) v.push_back(static_cast<float>(x));
  return v;
}

template <typename T>
std::vector<double> Values(const NCDataVector<T>& v) {
  std::vector<double> out;
  for (int i = 1; i <= v.Size(); ++i) out.push_back(v[i]);
  return out;
}

template <typename T>
int TrueMisCount(const NCDataVector<T>& v) {
  int n = 0;
  for (int i = 1; i <= v.Size(); ++i) n += v[i] == NCMisVal<T>;
  return n;
}

}  // namespace vectortest
