#pragma once
// The one marker of a missing value in every numeric container and between
// the analysis libraries. An element is missing when it equals the marker
// exactly, compared in the element's own type; there is no tolerance.
#include <cmath>
#include <limits>
#include <type_traits>

inline constexpr int NCMisValInt = -99;

template <typename T>
inline constexpr T NCMisVal = static_cast<T>(NCMisValInt);

template <typename T>
constexpr bool IsNCMisVal(T x) {
  return x == NCMisVal<T>;
}

// A result that lands where -99 means missing: a division by zero, an
// overflow of the element type or any other non-finite value becomes the
// marker rather than inf or NaN, which later code would take for data.
template <typename T>
inline T NCFiniteOrMisVal(double x) {
  if (!std::isfinite(x)) return NCMisVal<T>;
  if constexpr (std::is_floating_point_v<T>) {
    if (std::fabs(x) > static_cast<double>(std::numeric_limits<T>::max())) return NCMisVal<T>;
  } else {
    if (x < static_cast<double>(std::numeric_limits<T>::lowest()) ||
        x > static_cast<double>(std::numeric_limits<T>::max()))
      return NCMisVal<T>;
  }
  return static_cast<T>(x);
}

// A computed result stored where -99 means missing: a non-finite or
// out-of-range result becomes the marker (as NCFiniteOrMisVal), and a real
// result that lands exactly on the marker is kept as the nearest value below
// it, so that it is not taken for a missing cell.
template <typename T>
  requires std::is_floating_point_v<T>
inline T NCComputedValue(double x) {
  if (!std::isfinite(x) || std::fabs(x) > static_cast<double>(std::numeric_limits<T>::max())) return NCMisVal<T>;
  const T value = static_cast<T>(x);
  return value == NCMisVal<T> ? std::nextafter(value, -std::numeric_limits<T>::infinity()) : value;
}
