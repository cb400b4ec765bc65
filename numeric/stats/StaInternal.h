#pragma once
// Building blocks shared by the distribution functions and the network
// algorithm of the exact test; not exported beyond the numeric library.

namespace Sta {
namespace Detail {

// ln Gamma(x) by the six-term Lanczos series, rounded to float.
float LnGamma(double x);
// ln (n over k) from LnGamma.
double LnChoose(double n, double k);
// Regularised incomplete beta function I(x; a, b), rounded to float.
float IncompleteBeta(double x, double a, double b);
// Regularised upper incomplete gamma function Q(a, x) = 1 - P(a, x), in
// double precision: the tail probability of a chi-square with 2a degrees of
// freedom beyond 2x.
double UpperIncompleteGamma(double a, double x);

// The network algorithm on a table of nrow x ncol cells stored column by
// column (cell (i, j) at table[i + j * nrow]). expect, percent and emin
// choose where asymptotic tail probabilities replace exact enumeration
// (expect <= 0: exact throughout). Returns the two-sided p-value.
double NetworkExactTest(const int* table, int nrow, int ncol, double expect, double percent, double emin,
                        int workspace);

}  // namespace Detail
}  // namespace Sta
