/*
 * Helpers for fits on float matrices whose missing cells hold a marker value. One group selects,
 * grows and empties per-component matrices; the other forms one-component results without changing
 * its inputs. ResidualSS and PredictFirstComponent both send their row updates through
 * AddScaledLikeRankOneUpdate, so missing and non-finite cells are treated alike in residuals and
 * predictions. Matrices and vectors count from 1, the raw float buffers from 0.
 */
#include "numeric/projection/ProjectionKernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "numeric/containers/MissingValue.h"
#include "numeric/linalg/KernelSupport.h"

ProjectionKernels::Matrix ProjectionKernels::Transposed(const Matrix& m) {
  Matrix result(m);
  result.Transpose();
  return result;
}

double ProjectionKernels::DotPresent(const Vector& a, const Vector& b, bool* present) {
  double s = 0.0;
  bool any = false;
  // Elements of the longer vector past the shorter one's end are ignored.
  const int n = a.size() < b.size() ? a.size() : b.size();
  // The marker is tested for only when one of the vectors reports missing values, so the counts
  // must be current.
  const bool skip = a.GetNumMisVal() > 0 || b.GetNumMisVal() > 0;
  for (int i = 1; i <= n; ++i) {
    const float x = a[i];
    const float y = b[i];
    if (skip && (x == NCMisVal<float> || y == NCMisVal<float>)) continue;
    s += static_cast<double>(x) * y;
    any = true;
  }
  if (present != nullptr) *present = any;
  return s;
}

ProjectionKernels::Matrix ProjectionKernels::SelectRows(const Matrix& m, const Groups& groups, int group, bool keep,
                                                        std::vector<int>* positions) {
  Matrix result;
  result.SetSize(0, m.SizeColumns());
  int count = 0;
  // A counting pass comes first so that exactly the selected rows are reserved; its test must stay
  // the opposite of the skip below.
  for (int i = 1; i <= m.SizeRows(); ++i)
    if ((groups[i] == group) == keep) ++count;
  result.ReserveRows(count);
  if (positions != nullptr) positions->clear();
  for (int i = 1; i <= m.SizeRows(); ++i) {
    if ((groups[i] == group) != keep) continue;
    result.push_back(m[i]);
    if (positions != nullptr) positions->push_back(i);
  }
  return result;
}

void ProjectionKernels::AppendRow(Matrix& m, const Vector& v) {
  // Only a matrix without rows may change its width here; resizing one with rows would lose them.
  if (m.SizeRows() == 0 && m.SizeColumns() != v.size()) m.SetSize(0, v.size());
  m.push_back(v);
}

void ProjectionKernels::ClearRows(Matrix& m) {
  if (m.SizeRows() > 0) m.RemoveRows(1, m.SizeRows());
}

void ProjectionKernels::NegateLastRow(Matrix& m) {
  const int a = m.SizeRows();
  if (a > 0) m.MultiplyRow(a, -1.0, a);
}

ProjectionKernels::Matrix ProjectionKernels::FirstRows(const Matrix& m, int n) {
  Matrix result;
  result.SetSize(0, m.SizeColumns());
  result.ReserveRows(n);
  // An n beyond the row count gives all the rows there are.
  for (int i = 1; i <= n && i <= m.SizeRows(); ++i) result.push_back(m[i]);
  return result;
}

ProjectionKernels::Matrix ProjectionKernels::EmptyRows(int columns, int reserve) {
  Matrix m;
  m.SetSize(0, columns);
  m.ReserveRows(reserve);
  return m;
}

std::unique_ptr<ProjectionKernels::Matrix> ProjectionKernels::EmptyMatrix(int columns) {
  auto m = std::make_unique<Matrix>();
  m->SetSize(0, columns);
  return m;
}

std::unique_ptr<ProjectionKernels::Matrix> ProjectionKernels::CopyOf(const Matrix* m) {
  return std::make_unique<Matrix>(m != nullptr ? *m : Matrix());
}

float ProjectionKernels::OneMinusRatio(double part, double whole) {
  // Written as a negation so that a NaN whole gives missing too. With part 2 and whole 8 the
  // result is 0.75; a part larger than whole gives a negative value, which is kept.
  if (!(whole > 0.0)) return NCMisVal<float>;
  return NCFiniteOrMisVal<float>(1.0 - part / whole);
}

namespace {

// x[0..n) += factor * v[0..n) as AddVprimV changes one present-score row,
// in its mode (rowsMayMiss: the matrix has missing cells; vMayMiss: v has):
// cells that are or become missing or not finite hold the marker.
void AddScaledLikeRankOneUpdate(float* x, float factor, const float* v, int n, bool rowsMayMiss, bool vMayMiss) {
  const float mis = NCMisVal<float>;
  if (!rowsMayMiss && !vMayMiss) {
    // The sweep for marker and non-finite cells runs only when the kernel returns true.
    if (!NCAddScaledFloatInPlace(x, factor, v, n)) return;
    for (int j = 0; j < n; ++j)
      if (x[j] == mis || !std::isfinite(x[j])) x[j] = mis;
    return;
  }
  for (int j = 0; j < n; ++j) {
    if (x[j] == mis) continue;
    if (v[j] == mis) {
      x[j] = mis;
      continue;
    }
    const float r = x[j] + factor * v[j];
    // A result equal to the marker can't be told from a missing cell and counts as one: with a
    // marker of -99, x = -100, factor 1 and v = 1 end up missing.
    x[j] = r == mis || !std::isfinite(r) ? mis : r;
  }
}

}  // namespace

double ProjectionKernels::ResidualSS(const Matrix& y, const Vector& t, const Vector& c) {
  const int n = y.SizeRows();
  const int k = y.SizeColumns();
  const bool rowsMayMiss = y.GetNumMisVal() != 0;
  const bool cMayMiss = c.GetNumMisVal() != 0;
  const float* cv = c.begin();
  std::vector<float> row(static_cast<std::size_t>(k));
  // The blocks of rows of the matrix sum, added in the same order.
  const int blockRows = NCRowsPerTask(k, n);
  double total = 0.0;
  // Rounding depends on the order of addition, so each block has its own subtotal. With 10 rows
  // and blocks of 4 these cover rows 1-4, 5-8 and 9-10.
  for (int first = 1; first <= n; first += blockRows) {
    const int last = std::min(n, first + blockRows - 1);
    double ss = 0.0;
    for (int i = first; i <= last; ++i) {
      const float ti = t[i];
      if (ti == NCMisVal<float> || k == 0) continue;  // the whole row turns missing
      const Vector& source = y[i];
      // The update works in place, so it gets a scratch copy and y stays unchanged for its other
      // readers.
      std::copy(source.begin(), source.begin() + k, row.begin());
      AddScaledLikeRankOneUpdate(row.data(), -1.0f * ti, cv, k, rowsMayMiss, cMayMiss);
      bool any = false;
      double rowSS = 0.0;
      for (int j = 0; j < k; ++j) {
        const float v = row[static_cast<std::size_t>(j)];
        if (v == NCMisVal<float>) continue;
        const double d = v;
        rowSS += d * d;
        any = true;
      }
      if (any) ss += rowSS;
    }
    total += ss;
  }
  return total;
}

void ProjectionKernels::PredictFirstComponent(const Matrix& x, const Vector& w, const Vector& c, float tolerance,
                                              Vector& t, std::vector<float>& yHat) {
  const int n = x.SizeRows();
  const int K = x.SizeColumns();
  const int M = c.size();
  int limit = K - 1;
  // The cast truncates: 10 columns and a tolerance of 0.25 allow 2 missing cells, and a row with 3
  // loses its score. The cap of K - 1 drops a row without any value even at tolerance 1.
  const int byTolerance = static_cast<int>(static_cast<float>(K) * tolerance);
  if (byTolerance < limit) limit = byTolerance;
  t = x.SpecialNipalsRegressRowsFix(w);
  for (int i = 1; i <= n; ++i)
    if (x[i].GetNumMisVal() > limit) t(i, NCMisVal<float>);
  // Predictions start at zero, so adding t times c to a row leaves just the product.
  yHat.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(M), 0.0f);
  const bool cMayMiss = c.GetNumMisVal() != 0;
  const float* cv = c.begin();
  for (int i = 1; i <= n; ++i) {
    float* row = yHat.data() + static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(M);
    const float ti = t[i];
    if (ti == NCMisVal<float>) {
      std::fill(row, row + M, NCMisVal<float>);
      continue;
    }
    // The row holds only zeros at this point, so only c can bring in missing cells.
    AddScaledLikeRankOneUpdate(row, 1.0f * ti, cv, M, false, cMayMiss);
  }
}
