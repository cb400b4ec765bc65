#pragma once
// Free OpenGL helpers of the plot engine that drawing code calls directly:
// screen coordinates, colours, line and fill patterns, lights, selection
// rectangles, arrows, grids and polyhedron faces. The view's context must be
// current.

#include "glplot/base/OvGeometry.h"
#include "glplot/base/Vector3D.h"
#include "glplot/draw/StyleEnums.h"

namespace OvPlot {

// Window pixels: x from 0 to width, y from height at the bottom to 0 at the
// top (or upwards from 0 with upward); -1 means the viewport's size.
void StartScreenCoordinatesSystem(int width = -1, int height = -1, bool upward = false);
void StopScreenCoordinatesSystem();

// The current colour; colour none (0xFFFFFFFF) leaves it. Alpha is the
// integer part of alpha x 255.
void glSetColor(unsigned color, float alpha = 1.0f);
void glSetClearColor(unsigned color);
void glSetLineStyle(LineStyleEnum::LineStyle style);
void glSetFillStyle(FillStyleEnum::FillStyle style);
void glSetDrawStyle(SymbolDrawStyleEnum::SymbolDrawStyle style);
void InitLight();
// The state every 3D drawing context starts from after its blending is set:
// flat shading, rescaled normals, back faces culled, depth test, smooth
// lines and the vertex and normal arrays (the light is the context's own).
void InitDrawingState();
// A translucent rectangle over the viewport (origin top left), outlined.
void DrawSelectionRectangle(const OvRectF& rect, unsigned color);
void DrawArrow(float length, float radius = -1.0f, int subdivisions = 12);
void DrawArrow(const Vector3D& from, const Vector3D& to, float radius = -1.0f, int subdivisions = 12);
void DrawAxis(const Vector3D& lengths, unsigned xColor, bool showX, unsigned yColor, bool showY, unsigned zColor,
              bool showZ);
void DrawGrid(float size, int subdivisions);
void DrawIndexedTriangle(int face, float (*vertices)[3], int (*faces)[3], float size);
void VectorDifference(const float a[3], const float b[3], float out[3]);
void CrossProduct(const float a[3], const float b[3], float out[3]);
// Unit length; a zero vector becomes (1, 0, 0).
void NormalizeVector(float v[3]);

// The line stipple of a style: false for Solid (stipple off) and for
// unknown styles (unchanged).
bool LineStipplePattern(int style, int& factor, unsigned short& pattern);
// The two 32 x 32 polygon stipple masks (128 bytes each).
const unsigned char* FullRowStipple();
const unsigned char* HalfRowStipple();

// The matrices and viewport at one moment, for unprojections.
struct GLTransformSnapshot {
  GLTransformSnapshot();
  // Object coordinates of window point (x, y) at depth 0; false when the
  // unprojection fails.
  bool UnProject(double x, double y, double& ox, double& oy, double& oz) const;
  double modelView[16];
  double projection[16];
  int viewport[4];
};

// Window pixels of the viewport with the origin top left while it lives.
class ScreenCoordinatesGuard {
public:
  ScreenCoordinatesGuard() { StartScreenCoordinatesSystem(-1, -1, false); }
  ~ScreenCoordinatesGuard() { StopScreenCoordinatesSystem(); }
  ScreenCoordinatesGuard(const ScreenCoordinatesGuard&) = delete;
  ScreenCoordinatesGuard& operator=(const ScreenCoordinatesGuard&) = delete;
};

}  // namespace OvPlot
