/*
 * Builds rotation quaternions from axes, vector pairs and matrices, turns them back into matrices,
 * axes and angles, and interpolates between them. RotateVector goes through GetMatrix, which
 * assumes length 1 and does not divide by it, so a quaternion that has drifted needs Normalize
 * first. For smooth curves, SquadTangent uses LogDifference and Exp to get a control rotation for
 * a key, and Squad blends two keys and their controls with three Slerp calls.
 */
#include "glplot/base/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace OvPlot {

namespace {
// acos of a component that rounding may have pushed just past +-1.
double SafeAcos(double x) { return std::acos(std::clamp(x, -1.0, 1.0)); }
}  // namespace

// With epsilon 0.001, 1000 and 1000.5 compare as equal: the larger one has binary exponent 10, so
// d is 1.024.
int CompareDoubles(double a, double b, double epsilon) {
  int exponent = 0;
  std::frexp(std::fabs(a) > std::fabs(b) ? a : b, &exponent);
  double d = std::ldexp(epsilon, exponent);
  double diff = a - b;
  if (diff > d) return 1;
  if (diff < -d) return -1;
  return 0;
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return Quaternion(a[3] * b[0] + b[3] * a[0] + a[1] * b[2] - a[2] * b[1],
                    a[3] * b[1] + b[3] * a[1] + a[2] * b[0] - a[0] * b[2],
                    a[3] * b[2] + b[3] * a[2] + a[0] * b[1] - a[1] * b[0],
                    a[3] * b[3] - b[0] * a[0] - a[1] * b[1] - a[2] * b[2]);
}

// The product is complete in a temporary before a is overwritten, so a and b may be the same
// object.
Quaternion& operator*=(Quaternion& a, const Quaternion& b) { return a = a * b; }

void Quaternion::SetFromAxisAngle(const Vector3D& axis, double angle) {
  double norm = axis.Norm();
  if (norm < 1e-8) {
    SetValue(0, 0, 0, 1);
    return;
  }
  // Dividing by norm lets the axis have another length than 1: (0,0,2) with angle pi/2 gives s =
  // 0.354 and the quaternion (0, 0, 0.707, 0.707).
  double s = std::sin(angle / 2.0) / norm;
  SetValue(s * axis.x, s * axis.y, s * axis.z, std::cos(angle / 2.0));
}

void Quaternion::SetFromVectors(const Vector3D& from, const Vector3D& to) {
  double fromSq = double(from.x) * from.x + double(from.y) * from.y + double(from.z) * from.z;
  double toSq = double(to.x) * to.x + double(to.y) * to.y + double(to.z) * to.z;
  if (fromSq < 1e-10 || toSq < 1e-10) {
    SetValue(0, 0, 0, 1);
    return;
  }
  Vector3D axis = Cross(from, to);
  double axisSq = double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z;
  if (axisSq < 1e-10) {
    // Parallel or opposite: turn about an axis at right angles to `from`,
    // taken against the world axis `from` is least aligned with (an axis
    // along `from` itself would leave it where it is).
    float ax = std::fabs(from.x), ay = std::fabs(from.y), az = std::fabs(from.z);
    Vector3D helper = (ax <= ay && ax <= az) ? Vector3D(1, 0, 0) : (ay <= az ? Vector3D(0, 1, 0) : Vector3D(0, 0, 1));
    axis = Cross(from, helper);
    double angle = (double(from * to) < 0.0) ? M_PI : 0.0;
    SetFromAxisAngle(axis, angle);
    return;
  }
  double angle = std::asin(std::min(1.0, std::sqrt(axisSq / (fromSq * toSq))));
  // asin yields at most pi/2, so a negative dot product selects the obtuse angle. From (1,0,0) to
  // (-1,1,0) asin gives 45 degrees, the dot product is -1, and the turn is 135 degrees.
  if (double(from * to) < 0.0) angle = M_PI - angle;
  SetFromAxisAngle(axis, angle);
}

void Quaternion::SetFromRotationMatrix(const float m[3][3]) {
  double trace = double(m[0][0]) + m[1][1] + m[2][2];
  int i = 0;
  if (m[1][1] >= m[0][0]) i = 1;
  if (m[2][2] >= m[i][i]) i = 2;
  // Picks the component that is large enough to divide by: q3 when the trace exceeds the largest
  // diagonal element, else q[i]. A half turn about z has the diagonal (-1,-1,1), so the trace is
  // -1, i = 2, s = 2 and q = (0,0,1,0).
  if (m[i][i] < trace) {
    double s = std::sqrt(trace + 1.0);
    q[3] = s / 2.0;
    s = 0.5 / s;
    q[0] = (m[2][1] - m[1][2]) * s;
    q[1] = (m[0][2] - m[2][0]) * s;
    q[2] = (m[1][0] - m[0][1]) * s;
  } else {
    int j = (i + 1) % 3, k = (i + 2) % 3;
    double s = std::sqrt(double(m[i][i]) - m[j][j] - m[k][k] + 1.0);
    q[i] = s / 2.0;
    s = 0.5 / s;
    q[j] = (double(m[i][j]) + m[j][i]) * s;
    q[k] = (double(m[i][k]) + m[k][i]) * s;
    q[3] = (double(m[k][j]) - m[j][k]) * s;
  }
}

// X, Y and Z become the matrix columns, the images of the world axes. Only their lengths are
// corrected, so they must already be perpendicular to each other and right-handed.
void Quaternion::SetFromRotatedBasis(const Vector3D& X, const Vector3D& Y, const Vector3D& Z) {
  float m[3][3];
  const Vector3D* cols[3] = {&X, &Y, &Z};
  for (int c = 0; c < 3; ++c) {
    float n = cols[c]->Norm();
    for (int r = 0; r < 3; ++r) m[r][c] = n > 0.0f ? (*cols[c])[r] / n : 0.0f;
  }
  SetFromRotationMatrix(m);
}

Vector3D Quaternion::RotateVector(const Vector3D& v) const {
  double m[16];
  GetMatrix(m);
  return Vector3D(float(m[0] * v.x + m[4] * v.y + m[8] * v.z), float(m[1] * v.x + m[5] * v.y + m[9] * v.z),
                  float(m[2] * v.x + m[6] * v.y + m[10] * v.z));
}

Vector3D Quaternion::InverseRotateVector(const Vector3D& v) const { return Inverse().RotateVector(v); }

Vector3D Quaternion::Axis() const {
  Vector3D res{float(q[0]), float(q[1]), float(q[2])};
  double len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
  if (len > 1e-8) res = Vector3D(float(q[0] / len), float(q[1] / len), float(q[2] / len));
  // A negative q3 means a turn above pi. Flipping the axis matches Angle, which returns 2*pi minus
  // that turn: (0, 0, 0.707, -0.707) is 90 degrees about -z.
  return SafeAcos(q[3]) <= M_PI / 2.0 ? res : -res;
}

double Quaternion::Angle() const {
  double a = 2.0 * SafeAcos(q[3]);
  return a <= M_PI ? a : 2.0 * M_PI - a;
}

double Quaternion::Normalize() {
  double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  if (n > 0.0)
    for (double& v : q) v /= n;
  return n;
}

Quaternion Quaternion::Normalized() const {
  Quaternion r = *this;
  r.Normalize();
  return r;
}

// Gives the axis times half the angle, with scalar part 0: a quarter turn about z becomes (0, 0,
// 0.785, 0).
Quaternion Quaternion::Log() const {
  double len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
  if (len < 1e-6) return Quaternion(q[0], q[1], q[2], 0.0);
  double c = SafeAcos(q[3]) / len;
  return Quaternion(c * q[0], c * q[1], c * q[2], 0.0);
}

// Reverses Log and ignores q3 of its input. For a tiny theta the factor sin(theta)/theta is
// practically 1, so the division is skipped.
Quaternion Quaternion::Exp() const {
  double theta = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
  if (theta < 1e-6) return Quaternion(q[0], q[1], q[2], std::cos(theta));
  double c = std::sin(theta) / theta;
  return Quaternion(c * q[0], c * q[1], c * q[2], std::cos(theta));
}

// Column-major, as OpenGL expects. A quarter turn about z gives m[1] = 1 and m[4] = -1, so x goes
// to y.
void Quaternion::GetMatrix(double m[16]) const {
  const double q00 = 2.0 * q[0] * q[0], q11 = 2.0 * q[1] * q[1], q22 = 2.0 * q[2] * q[2];
  const double q01 = 2.0 * q[0] * q[1], q02 = 2.0 * q[0] * q[2], q03 = 2.0 * q[0] * q[3];
  const double q12 = 2.0 * q[1] * q[2], q13 = 2.0 * q[1] * q[3], q23 = 2.0 * q[2] * q[3];
  m[0] = 1.0 - q11 - q22;
  m[1] = q01 + q23;
  m[2] = q02 - q13;
  m[3] = 0.0;
  m[4] = q01 - q23;
  m[5] = 1.0 - q22 - q00;
  m[6] = q12 + q03;
  m[7] = 0.0;
  m[8] = q02 + q13;
  m[9] = q12 - q03;
  m[10] = 1.0 - q11 - q00;
  m[11] = 0.0;
  m[12] = m[13] = m[14] = 0.0;
  m[15] = 1.0;
}

void Quaternion::GetMatrix(double m[4][4]) const { GetMatrix(&m[0][0]); }

const double* Quaternion::Matrix() const {
  static double m[16];
  GetMatrix(m);
  return m;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t, bool allowFlip) {
  double c = Dot(a, b);
  double c1, c2;
  // sin(angle) nears zero here, so linear weights replace the spherical ones. The result can be
  // slightly short: for a dot product of 0.99 and t = 0.5 its length is 0.9975.
  if (1.0 - std::fabs(c) < 0.01) {
    c1 = 1.0 - t;
    c2 = t;
  } else {
    double angle = std::acos(std::fabs(c));
    double s = std::sin(angle);
    c1 = std::sin(angle * (1.0 - t)) / s;
    c2 = std::sin(angle * t) / s;
  }
  // a and -a are the same rotation; changing the sign makes the path take the shorter arc.
  if (allowFlip && c < 0.0) c1 = -c1;
  return Quaternion(c1 * a[0] + c2 * b[0], c1 * a[1] + c2 * b[1], c1 * a[2] + c2 * b[2], c1 * a[3] + c2 * b[3]);
}

Quaternion Quaternion::Squad(const Quaternion& q1, const Quaternion& tg1, const Quaternion& tg2,
                             const Quaternion& q2, float t) {
  Quaternion ab = Slerp(q1, q2, t, true);
  Quaternion tg = Slerp(tg1, tg2, t, false);
  // The weight is 0 at both ends and 0.5 at t = 0.5, so the curve meets the rotations q1 and q2
  // whatever the tangents are.
  return Slerp(ab, tg, 2.0f * t * (1.0f - t), false);
}

Quaternion Quaternion::LogDifference(const Quaternion& a, const Quaternion& b) {
  Quaternion d = a.Inverse() * b;
  // Removes rounding drift, because Log reads the angle from q3 alone.
  d.Normalize();
  return d.Log();
}

// In a steady rotation l1 and l2 cancel and the tangent is center itself. The neighbours should
// have a positive dot product with center, since Log differs for q and -q.
Quaternion Quaternion::SquadTangent(const Quaternion& before, const Quaternion& center,
                                    const Quaternion& after) {
  Quaternion l1 = LogDifference(center, before);
  Quaternion l2 = LogDifference(center, after);
  Quaternion e;
  for (int i = 0; i < 4; ++i) e[i] = -0.25 * (l1[i] + l2[i]);
  return center * e.Exp();
}

}  // namespace OvPlot
