#pragma once
// Relative comparison of two numbers: equal when |a - b| <= eps * 2^e, e the
// binary exponent (frexp, mantissa in [0.5, 1)) of the larger magnitude.
// One routine for every tolerance the series tables use.
namespace SeriesNumberCompare {

// Row scaling, scale and offset names, sorting of series values.
constexpr double RowTolerance = 1.0 / 8388608.0;  // 2^-23
// Float column identifiers, aligned positions and maturities.
constexpr double ColumnTolerance = 0.00005;

// -1 when a is below b beyond the tolerance, 1 when above, else 0.
int Compare(double a, double b, double eps);
inline bool IsEqual(double a, double b, double eps) { return Compare(a, b, eps) == 0; }

}  // namespace SeriesNumberCompare
