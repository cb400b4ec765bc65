#pragma once
// An axis-aligned box, and the maps between data values and plot-cube
// coordinates used while drawing and picking 3D plots.

#include "glplot/base/Vector3D.h"

namespace OvPlot {

class FloatCube {
public:
  FloatCube() = default;
  FloatCube(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax)
      : xMin_(xMin), xMax_(xMax), yMin_(yMin), yMax_(yMax), zMin_(zMin), zMax_(zMax) {}

  float GetXMin() const { return xMin_; }
  float GetXMax() const { return xMax_; }
  float GetYMin() const { return yMin_; }
  float GetYMax() const { return yMax_; }
  float GetZMin() const { return zMin_; }
  float GetZMax() const { return zMax_; }
  void SetXMin(float v) { xMin_ = v; }
  void SetXMax(float v) { xMax_ = v; }
  void SetYMin(float v) { yMin_ = v; }
  void SetYMax(float v) { yMax_ = v; }
  void SetZMin(float v) { zMin_ = v; }
  void SetZMax(float v) { zMax_ = v; }

  float GetWidth() const { return xMax_ - xMin_; }
  float GetHeight() const { return yMax_ - yMin_; }
  float GetDepth() const { return zMax_ - zMin_; }
  bool IsEmpty() const { return xMin_ >= xMax_ && yMin_ >= yMax_ && zMin_ >= zMax_; }
  Vector3D Center() const {
    return Vector3D(xMin_ + GetWidth() / 2, yMin_ + GetHeight() / 2, zMin_ + GetDepth() / 2);
  }
  void MoveCenter(float x, float y, float z);
  void Translate(float dx, float dy, float dz);
  bool Contains(float x, float y, float z) const {
    return xMin_ <= x && x <= xMax_ && yMin_ <= y && y <= yMax_ && zMin_ <= z && z <= zMax_;
  }
  bool Contains(const Vector3D& v) const { return Contains(v.x, v.y, v.z); }
  bool Contains(const FloatCube& o) const;
  FloatCube Normalized() const;
  FloatCube Unite(const FloatCube& o) const;
  FloatCube Intersect(const FloatCube& o) const;
  bool Intersects(const FloatCube& o) const;

  bool operator==(const FloatCube&) const = default;

private:
  float xMin_ = 0, xMax_ = 0, yMin_ = 0, yMax_ = 0, zMin_ = 0, zMax_ = 0;
};

// Data value -> plot-cube coordinate, per dimension: cube min + (v - axis min) * scale.
class DataToCubeTransform {
public:
  // axisMin/axisMax: the x, y and z ranges of the axes; cube: the axes' plot cube.
  DataToCubeTransform(const Vector3D& axisMin, const Vector3D& axisMax, const FloatCube& cube);
  double ToCubeX(double v) const { return cubeMin_[0] + (v - axisMin_[0]) * scale_[0]; }
  double ToCubeY(double v) const { return cubeMin_[1] + (v - axisMin_[1]) * scale_[1]; }
  double ToCubeZ(double v) const { return cubeMin_[2] + (v - axisMin_[2]) * scale_[2]; }

private:
  double axisMin_[3], axisMax_[3], scale_[3], cubeMin_[3];
};

// Plot-cube coordinate -> data value. Each call returns 0 below the cube
// (or for NaN), 1 inside, 2 above; outside values become -99 with clip, else
// the nearer axis end.
class CubeToDataTransform {
public:
  CubeToDataTransform(const Vector3D& axisMin, const Vector3D& axisMax, const FloatCube& cube, bool clip);
  int ToDataX(float& v) const { return ToData(0, v); }
  int ToDataY(float& v) const { return ToData(1, v); }
  int ToDataZ(float& v) const { return ToData(2, v); }

private:
  int ToData(int i, float& v) const;
  double axisMin_[3], axisMax_[3], scale_[3], cubeMin_[3], cubeMax_[3];
  bool clip_;
};

// Replaces v by its projection on the (non-zero) direction d.
void ProjectOnAxis(Vector3D& v, const Vector3D& direction);

}  // namespace OvPlot
