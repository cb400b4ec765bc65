#pragma once
// The view of a 3D chart: data coordinates scaled into a unit cube, turned
// by the chart's rotations and laid onto the view area of the window. Pure
// arithmetic, shared by the renderer and by map, unmap and pick.
namespace ovch {

struct ViewSettings3D {
  double xMin = 0, xMax = 1, yMin = 0, yMax = 1, zMin = 0, zMax = 1;
  double xScale = 1, yScale = 1, zScale = 1;  // 1 = 100 %
  double elevation = 45;  // degrees above the floor (rotation about X)
  double yRotation = 0;   // degrees
  double spin = 45;       // degrees about the vertical axis (rotation about Z)
  double perspective = 0;  // 0 parallel; p > 0 puts the eye 200 / p cube widths from the centre
  int left = 0, top = 0;   // the view area inside the window
  int width = 0, height = 0;
};

struct Projected3D {
  double sx, sy;  // pixel
  double depth;   // larger is nearer the viewer
};

// The cube scale of a view area: pixels per unit-cube width.
constexpr double kCubeFit3D = 0.55;

Projected3D Project3D(const ViewSettings3D& view, double x, double y, double z);

}  // namespace ovch
