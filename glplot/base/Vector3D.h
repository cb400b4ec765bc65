#pragma once
// The plot engine's 3D vector: three floats whose fields callers read and
// write directly.

namespace OvPlot {

struct Vector3D {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  Vector3D() = default;
  Vector3D(float px, float py, float pz) : x(px), y(py), z(pz) {}

  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  Vector3D& operator+=(const Vector3D& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  Vector3D& operator-=(const Vector3D& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  Vector3D& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  Vector3D& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }

  // Length, summed in extended precision.
  float Norm() const;
  float SquaredNorm() const { return x * x + y * y + z * z; }
  // Divides by the length (when it is not 0) and returns the length.
  float Normalize();
  Vector3D Unit() const;

  bool operator==(const Vector3D&) const = default;
};

inline Vector3D operator+(Vector3D a, const Vector3D& b) { return a += b; }
inline Vector3D operator-(Vector3D a, const Vector3D& b) { return a -= b; }
inline Vector3D operator-(const Vector3D& a) { return Vector3D(-a.x, -a.y, -a.z); }
inline Vector3D operator*(Vector3D a, float s) { return a *= s; }
inline Vector3D operator*(float s, Vector3D a) { return a *= s; }
inline Vector3D operator/(Vector3D a, float s) { return a /= s; }
// Dot product.
inline float operator*(const Vector3D& a, const Vector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vector3D Cross(const Vector3D& a, const Vector3D& b) {
  return Vector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// (1,0,0), (0,1,0), (0,0,1) for the axes 0, 1, 2; (0,0,0) for anything else.
Vector3D UnitVectorOfAxis(int axis);

}  // namespace OvPlot
