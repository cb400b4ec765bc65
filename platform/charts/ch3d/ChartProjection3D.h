#pragma once
// The view of a 3D chart: data coordinates scaled into a unit cube, turned
// by the chart's rotations and laid onto the window. Pure arithmetic, shared
// by the renderer and by map and pick.
namespace ovch {

struct ViewSettings3D {
  double xMin = 0, xMax = 1, yMin = 0, yMax = 1, zMin = 0, zMax = 1;
  double xScale = 1, yScale = 1, zScale = 1;  // 1 = 100 %
  double elevation = 45;  // degrees above the floor (rotation about X)
  double yRotation = 0;   // degrees
  double spin = 45;       // degrees about the vertical axis (rotation about Z)
  int width = 0, height = 0;
};

struct Projected3D {
  double sx, sy;  // pixel
  double depth;   // larger is nearer the viewer
};

Projected3D Project3D(const ViewSettings3D& view, double x, double y, double z);

}  // namespace ovch
