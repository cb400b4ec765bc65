/*
 * Runs a power iteration on a small square matrix, so a pass costs about k squared operations
 * however many rows lie behind it. Iterate measures the current loadings through Form, then
 * multiplies them by C and rescales them with Unit. A number it cannot use ends the run with false
 * and p left empty; nothing is kept between calls.
 */
#include "numeric/projection/PCAGramIteration.h"

#include <cmath>
#include <cstddef>

namespace PCAGramIteration {

namespace {

// x'Cy.
double Form(const double* C, int k, const std::vector<double>& x, const std::vector<double>& y) {
  double sum = 0.0;
  for (int i = 0; i < k; ++i) {
    const double xi = x[static_cast<std::size_t>(i)];
    // A left-out column has a zero entry, so its whole row is skipped.
    if (xi == 0.0) continue;
    const double* row = C + static_cast<std::size_t>(i) * k;
    double s = 0.0;
    for (int j = 0; j < k; ++j) s += row[j] * y[static_cast<std::size_t>(j)];
    sum += xi * s;
  }
  return sum;
}

// v scaled to unit length; false where it has none.
bool Unit(std::vector<double>& v) {
  double ss = 0.0;
  for (double x : v) ss += x * x;
  const double root = std::sqrt(ss);
  // Negated so that a NaN root fails too; an overflowed sum gives infinity and also fails.
  if (!(root > 0.0) || !std::isfinite(root)) return false;
  for (double& x : v) x /= root;
  return true;
}

// Zero passes, so a caller needing a positive value tests that itself.
bool Usable(double z) { return std::isfinite(z) && std::fpclassify(z) != FP_SUBNORMAL; }

}  // namespace

bool Suits(int n, int k) {
  return k >= 1 && k <= kMostColumns && n >= kLeastRows && static_cast<long long>(n) >= static_cast<long long>(kTallRatio) * k;
}

bool Iterate(const double* C, int k, const std::vector<double>& u, double tt0, int limit,
             const std::function<void(int, double)>& after, std::vector<double>& p, int& iterations) {
  p.clear();
  iterations = 0;
  if (k < 1 || static_cast<int>(u.size()) != k || !Usable(tt0) || !(tt0 > 0.0)) return false;
  // Unit loadings throughout: the scores E p / p'p are then E p.
  std::vector<double> next = u, previous, change(static_cast<std::size_t>(k));
  if (!Unit(next)) return false;
  int r = 0;
  double h = 0.0;
  do {
    const double a = Form(C, k, next, next);  // t't
    double b;                                  // the change's squares
    if (r == 0) {
      // Against the start scores: t't - 2 t't0 + t0't0, with t't0 = p'u.
      double pu = 0.0;
      for (int j = 0; j < k; ++j) pu += next[static_cast<std::size_t>(j)] * u[static_cast<std::size_t>(j)];
      b = a - 2.0 * pu + tt0;
      if (b < 0.0) b = 0.0;  // rounding of a vanishing change
    } else {
      for (int j = 0; j < k; ++j)
        change[static_cast<std::size_t>(j)] = next[static_cast<std::size_t>(j)] - previous[static_cast<std::size_t>(j)];
      // Scores are linear in the loadings, so this equals the squared change of t without
      // subtracting nearly equal sums.
      b = Form(C, k, change, change);
    }
    double d;
    // Vanishing scores give h = 400, which never counts as converged.
    if (a < 1e-30) {
      d = 1e30;
    } else {
      if (!Usable(a) || !(b == 0.0 || Usable(b))) return false;
      d = b / a;
    }
    // For example, d = 1e-6 gives 40 and goes on, while d = 1e-10 gives 0 and stops.
    h = d > 1e-30 ? 10.0 * (std::log10(d) + 10.0) : -1.0;
    ++r;
    // From here previous holds the loadings just measured, the ones p receives at the end.
    previous.swap(next);
    if (after) after(r, h);
    // Tested after the pass, so even a limit of 0 makes one iteration.
    if (!(h > 0.0 && r < limit)) break;
    // The next loadings: C p, normalised.
    next.assign(static_cast<std::size_t>(k), 0.0);
    for (int i = 0; i < k; ++i) {
      const double* row = C + static_cast<std::size_t>(i) * k;
      double s = 0.0;
      for (int j = 0; j < k; ++j) s += row[j] * previous[static_cast<std::size_t>(j)];
      next[static_cast<std::size_t>(i)] = s;
    }
    if (!Unit(next)) return false;
  } while (true);
  p.swap(previous);
  iterations = r;
  return true;
}

}  // namespace PCAGramIteration
