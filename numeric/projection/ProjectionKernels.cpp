#include "numeric/projection/ProjectionKernels.h"

#include "numeric/containers/MissingValue.h"

ProjectionKernels::Matrix ProjectionKernels::Transposed(const Matrix& m) {
  Matrix result(m);
  result.Transpose();
  return result;
}

double ProjectionKernels::DotPresent(const Vector& a, const Vector& b, bool* present) {
  double s = 0.0;
  bool any = false;
  const int n = a.size() < b.size() ? a.size() : b.size();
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
  if (!(whole > 0.0)) return NCMisVal<float>;
  return NCFiniteOrMisVal<float>(1.0 - part / whole);
}
