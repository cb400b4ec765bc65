/*
 * Does the arithmetic behind the 2D transforms and counts the library's start-up tokens.
 * Translate, Scale and Rotate each build a temporary matrix and hand it to Multiply, which picks
 * the operand order and leaves the product to MatrixMultiply. Start-up and shut-down share two
 * atomic counters: one numbers the tokens, the other tells how many are out.
 */
#include "platform/gdiplus/GdiplusTypes.h"

#include <atomic>
#include <cmath>

namespace Gdiplus {

namespace {
std::atomic<int> g_gdiplusStarted{0};
// Begins at 1 because GdiplusShutdown takes 0 to mean no token.
std::atomic<ULONG_PTR> g_gdiplusNextToken{1};

void MatrixMultiply(const double a[6], const double b[6], double out[6]) {
  // Row vectors: [x y 1] * A * B.
  const double r[6] = {a[0] * b[0] + a[1] * b[2],        a[0] * b[1] + a[1] * b[3],
                       a[2] * b[0] + a[3] * b[2],        a[2] * b[1] + a[3] * b[3],
                       a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]};
  // Copied last because Multiply passes its own m as an input and as out; writing out directly
  // would spoil later products.
  for (int i = 0; i < 6; ++i) out[i] = r[i];
}
}  // namespace

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput*) {
  if (token == nullptr || input == nullptr) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  *token = g_gdiplusNextToken++;
  ++g_gdiplusStarted;
  return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
  if (token != 0 && g_gdiplusStarted > 0) --g_gdiplusStarted;
}

int GdiplusStartedCount() { return g_gdiplusStarted; }

Status Matrix::GetElements(REAL* elements) const {
  if (elements == nullptr) return InvalidParameter;
  for (int i = 0; i < 6; ++i) elements[i] = static_cast<REAL>(m[i]);
  return Ok;
}

Status Matrix::SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
  m[0] = m11, m[1] = m12, m[2] = m21, m[3] = m22, m[4] = dx, m[5] = dy;
  return Ok;
}

Status Matrix::Multiply(const Matrix* other, MatrixOrder order) {
  if (other == nullptr) return InvalidParameter;
  // The left operand acts on a point first. Over a translation by 50, a prepended scale by 2 takes
  // x = 10 to 70, an appended one to 120.
  if (order == MatrixOrderPrepend) MatrixMultiply(other->m, m, m);
  else MatrixMultiply(m, other->m, m);
  return Ok;
}

Status Matrix::Translate(REAL dx, REAL dy, MatrixOrder order) {
  const Matrix t(1, 0, 0, 1, dx, dy);
  return Multiply(&t, order);
}

Status Matrix::Scale(REAL sx, REAL sy, MatrixOrder order) {
  const Matrix s(sx, 0, 0, sy, 0, 0);
  return Multiply(&s, order);
}

Status Matrix::Rotate(REAL degrees, MatrixOrder order) {
  const double a = degrees * M_PI / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  Matrix r;
  r.m[0] = c, r.m[1] = s, r.m[2] = -s, r.m[3] = c;
  return Multiply(&r, order);
}

Status Matrix::Invert() {
  const double det = m[0] * m[3] - m[1] * m[2];
  // A singular matrix is refused before m is touched, so it keeps its values.
  if (det == 0 || !std::isfinite(det)) return InvalidParameter;
  const double i[6] = {m[3] / det,
                       -m[1] / det,
                       -m[2] / det,
                       m[0] / det,
                       (m[2] * m[5] - m[3] * m[4]) / det,
                       (m[1] * m[4] - m[0] * m[5]) / det};
  for (int k = 0; k < 6; ++k) m[k] = i[k];
  return Ok;
}

Status Matrix::TransformPoints(PointF* points, INT count) const {
  if (points == nullptr || count < 0) return InvalidParameter;
  for (INT k = 0; k < count; ++k) {
    // Both are read first, since X is overwritten before Y is computed.
    const double x = points[k].X, y = points[k].Y;
    points[k].X = static_cast<REAL>(x * m[0] + y * m[2] + m[4]);
    points[k].Y = static_cast<REAL>(x * m[1] + y * m[3] + m[5]);
  }
  return Ok;
}

BOOL Matrix::IsIdentity() const {
  return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1 && m[4] == 0 && m[5] == 0;
}

}  // namespace Gdiplus
