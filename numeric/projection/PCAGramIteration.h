#pragma once
// The NIPALS iteration of one PCA component carried out on the Gram matrix
// of the residuals' columns, C = E'E (K x K), for complete tables with many
// more observations than variables.
//
// NIPALS forms t = E p / p'p and the next loadings E't / t't, normalised:
// the loadings go from p to C p, normalised, and the scores' relative change
// t against the previous t, its stop measure, is a quadratic form in C. So
// the iteration needs no read of E once C is formed (N K^2 / 2
// multiply-adds, against 2 N K for every direct iteration), and the
// caller forms the scores of the last loadings with one read. The loadings
// agree with the direct iteration's to rounding; the stop test, its
// tolerance and the iteration limit are the same.
//
// A round that leaves observations out takes the Gram matrix of the others;
// one that leaves variables out takes C with their rows and columns zero,
// and its start products zero there.
#include <functional>
#include <vector>

namespace PCAGramIteration {

// Whether a complete table of n rows and k columns is one the Gram form is
// made for: at most kMostColumns wide (C stays in the first caches, and
// forming it costs no more than a few direct iterations), at least
// kTallRatio times taller than wide, and at least kLeastRows tall; smaller
// tables fit in no time either way and keep the direct iteration.
inline constexpr int kMostColumns = 64;
inline constexpr int kTallRatio = 16;
inline constexpr int kLeastRows = 4096;
bool Suits(int n, int k);

// Iterates from start scores t0 given by u = E't0 over the rows that take
// part (zero where a variable is left out) and tt0 = t0't0 there: C is
// k x k, row-major. after(r, h) is called after iteration r with the stop
// measure h of NIPALS (10 (log10 d + 10), or -1 where the change d is
// 1e-30 or less); it may throw to stop. The iteration ends once h <= 0 or
// after limit iterations. p gets the last loadings (unit length in double)
// and iterations the count. False, with p empty, where some number cannot
// be formed (no length, out of range): the direct iteration decides what
// that gives.
bool Iterate(const double* C, int k, const std::vector<double>& u, double tt0, int limit,
             const std::function<void(int, double)>& after, std::vector<double>& p, int& iterations);

}  // namespace PCAGramIteration
