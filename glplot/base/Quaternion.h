#pragma once
// Rotation quaternion (q0, q1, q2) vector part, q3 scalar part. The product
// a * b applies b first, then a.

#include "glplot/base/Vector3D.h"

namespace OvPlot {

class Quaternion {
public:
  Quaternion() = default;
  Quaternion(double a, double b, double c, double d) : q{a, b, c, d} {}
  Quaternion(const Vector3D& axis, double angle) { SetFromAxisAngle(axis, angle); }
  // The rotation that turns `from` into `to`.
  Quaternion(const Vector3D& from, const Vector3D& to) { SetFromVectors(from, to); }

  double& operator[](int i) { return q[i]; }
  double operator[](int i) const { return q[i]; }

  void SetValue(double a, double b, double c, double d) {
    q[0] = a;
    q[1] = b;
    q[2] = c;
    q[3] = d;
  }
  void SetFromAxisAngle(const Vector3D& axis, double angle);
  void SetFromVectors(const Vector3D& from, const Vector3D& to);
  void SetFromRotationMatrix(const float m[3][3]);
  void SetFromRotatedBasis(const Vector3D& X, const Vector3D& Y, const Vector3D& Z);

  Quaternion Inverse() const { return Quaternion(-q[0], -q[1], -q[2], q[3]); }
  void Invert() {
    q[0] = -q[0];
    q[1] = -q[1];
    q[2] = -q[2];
  }
  void Negate() {
    for (double& v : q) v = -v;
  }

  Vector3D RotateVector(const Vector3D& v) const;
  Vector3D InverseRotateVector(const Vector3D& v) const;
  Vector3D Axis() const;
  double Angle() const;

  double Normalize();
  Quaternion Normalized() const;
  Quaternion Log() const;
  Quaternion Exp() const;

  void GetMatrix(double m[16]) const;
  void GetMatrix(double m[4][4]) const;
  // The same matrix in one buffer shared by every quaternion; copy it before
  // the next call.
  const double* Matrix() const;

  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t, bool allowFlip = true);
  static Quaternion Squad(const Quaternion& q1, const Quaternion& tg1, const Quaternion& tg2,
                          const Quaternion& q2, float t);
  static Quaternion LogDifference(const Quaternion& a, const Quaternion& b);
  static Quaternion SquadTangent(const Quaternion& before, const Quaternion& center, const Quaternion& after);
  static double Dot(const Quaternion& a, const Quaternion& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
  }

  double q[4] = {0.0, 0.0, 0.0, 1.0};
};

Quaternion operator*(const Quaternion& a, const Quaternion& b);
Quaternion& operator*=(Quaternion& a, const Quaternion& b);
inline Vector3D operator*(const Quaternion& q, const Vector3D& v) { return q.RotateVector(v); }

// Free spellings of the interpolation helpers, as the axes and plots call them.
inline Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t, bool allowFlip) {
  return Quaternion::Slerp(a, b, t, allowFlip);
}
inline Quaternion Squad(const Quaternion& q1, const Quaternion& tg1, const Quaternion& tg2,
                        const Quaternion& q2, float t) {
  return Quaternion::Squad(q1, tg1, tg2, q2, t);
}
inline Quaternion LogOfDifference(const Quaternion& a, const Quaternion& b) {
  return Quaternion::LogDifference(a, b);
}
inline Quaternion SquadTangent(const Quaternion& before, const Quaternion& center, const Quaternion& after) {
  return Quaternion::SquadTangent(before, center, after);
}

// 1 when a - b > d, -1 when a - b < -d, else 0; d is epsilon scaled by the
// binary exponent of the larger operand.
int CompareDoubles(double a, double b, double epsilon);

}  // namespace OvPlot
