/*
 * Sets up fixed-function OpenGL state and draws small helper shapes in whatever context is
 * current. Starting and stopping the screen coordinates push and pop one level on both matrix
 * stacks, so the calls must be paired; the selection rectangle brackets its own drawing with them.
 * Axes are built from arrows, which run along the local z axis and are turned into place by the
 * matrix. Several functions leave OpenGL state changed for the caller.
 */
#include "glplot/context/GLHelpers.h"

#include "glplot/base/Quaternion.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace OvPlot {

namespace {

// Each mask is 32 rows of 4 bytes. Odd rows are empty in both; on even rows the full mask sets all
// 32 bits, the half mask the first 16. Row 2 is bytes 8 to 11: FF FF FF FF in full, FF FF 00 00 in
// half.
struct Stipples {
  unsigned char full[128];
  unsigned char half[128];
  Stipples() {
    for (int row = 0; row < 32; ++row)
      for (int b = 0; b < 4; ++b) {
        const bool even = row % 2 == 0;
        full[row * 4 + b] = even ? 0xFF : 0x00;
        half[row * 4 + b] = even && b < 2 ? 0xFF : 0x00;
      }
  }
};

// Built on the first call and kept until exit, so the pointers handed out by the two accessors
// stay valid.
const Stipples& TheStipples() {
  static const Stipples s;
  return s;
}

GLUquadric* ArrowQuadric() {
  // Kept for the program's life: every arrow shares it.
  static GLUquadric* q = gluNewQuadric();
  return q;
}

void ViewportSize(int& w, int& h) {
  GLint v[4];
  glGetIntegerv(GL_VIEWPORT, v);
  w = v[2];
  h = v[3];
}

}  // namespace

const unsigned char* FullRowStipple() { return TheStipples().full; }
const unsigned char* HalfRowStipple() { return TheStipples().half; }

void StartScreenCoordinatesSystem(int width, int height, bool upward) {
  int vw, vh;
  ViewportSize(vw, vh);
  if (width == -1) width = vw;
  if (height == -1) height = vh;
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  if (upward)
    gluOrtho2D(0, width, 0, height);
  else
    gluOrtho2D(0, width, height, 0);
  // GL_MODELVIEW stays the matrix mode on return, so the caller's transforms act on the fresh
  // model matrix, not on the projection.
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

void StopScreenCoordinatesSystem() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

void glSetColor(unsigned color, float alpha) {
  if (color == 0xFFFFFFFFu) return;
  glColor4ub(GLubyte((color >> 16) & 0xFF), GLubyte((color >> 8) & 0xFF), GLubyte(color & 0xFF),
             GLubyte(int(alpha * 255.0f)));
}

void glSetClearColor(unsigned color) {
  glClearColor(float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f, float(color & 0xFF) / 255.0f,
               1.0f);
}

// OpenGL reads the pattern from its lowest bit and repeats each bit factor times. 0xAAAA at factor
// 4 gives 4 pixels off, 4 on; 0x1C47 at factor 2 gives 6 on, 6 off, 2 on, 6 off, 6 on, 6 off.
bool LineStipplePattern(int style, int& factor, unsigned short& pattern) {
  switch (style) {
    case LineStyleEnum::LongDash: factor = 10; pattern = 0xAAAA; return true;
    case LineStyleEnum::Dotted: factor = 1; pattern = 0x0101; return true;
    case LineStyleEnum::ShortDash: factor = 4; pattern = 0xAAAA; return true;
    case LineStyleEnum::LongShortDash: factor = 3; pattern = 0x1C47; return true;
    case LineStyleEnum::DashDot: factor = 2; pattern = 0x1C47; return true;
    default: return false;
  }
}

void glSetLineStyle(LineStyleEnum::LineStyle style) {
  int factor = 0;
  unsigned short pattern = 0;
  if (style == LineStyleEnum::Solid) {
    glDisable(GL_LINE_STIPPLE);
  } else if (LineStipplePattern(style, factor, pattern)) {
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(factor, pattern);
  }
}

void glSetFillStyle(FillStyleEnum::FillStyle style) {
  if (style == FillStyleEnum::None) return;
  if (style == FillStyleEnum::SolidFill) {
    glDisable(GL_POLYGON_STIPPLE);
    return;
  }
  glEnable(GL_POLYGON_STIPPLE);
  glPolygonStipple(style == FillStyleEnum::Fill50 ? FullRowStipple() : HalfRowStipple());
}

void glSetDrawStyle(SymbolDrawStyleEnum::SymbolDrawStyle style) {
  switch (style) {
    case SymbolDrawStyleEnum::Fill: glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
    case SymbolDrawStyleEnum::Wireframe: glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
    case SymbolDrawStyleEnum::Point: glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); break;
    default: break;
  }
}

void InitDrawingState() {
  glShadeModel(GL_FLAT);
  glEnable(GL_RESCALE_NORMAL);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_LINE_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
}

void InitLight() {
  glEnable(GL_LIGHTING);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT);
  const GLfloat ambient[] = {0.3f, 0.3f, 0.3f, 1.0f};
  const GLfloat position[] = {0.0f, 1.0f, 2.0f, 2.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  // The position is transformed by the model-view matrix current at this call; with w = 2 it
  // stands for the point (0, 0.5, 1).
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glEnable(GL_LIGHT0);
}

void DrawSelectionRectangle(const OvRectF& rect, unsigned color) {
  const OvRectF n = rect.Normalized();
  int w, h;
  ViewportSize(w, h);
  StartScreenCoordinatesSystem(w, h, false);
  // Covers the colour, enables, depth mask and line width changed below. The blend function is not
  // set here; the current one applies.
  glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT);
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  if (color != 0xFFFFFFFFu) {
    glColor4ub(GLubyte((color >> 16) & 0xFF), GLubyte((color >> 8) & 0xFF), GLubyte(color & 0xFF), 76);
  } else {
    // No colour of its own: the area is still shown, in the colour already set.
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    glColor4f(current[0], current[1], current[2], 76.0f / 255.0f);
  }
  glRectf(n.Left(), n.Top(), n.Right(), n.Bottom());
  glLineWidth(2.0f);
  glColor4f(0.4f, 0.4f, 0.5f, 0.5f);
  glBegin(GL_LINE_LOOP);
  glVertex2f(rect.Left(), rect.Top());
  glVertex2f(rect.Right(), rect.Top());
  glVertex2f(rect.Right(), rect.Bottom());
  glVertex2f(rect.Left(), rect.Bottom());
  glEnd();
  glPopAttrib();
  StopScreenCoordinatesSystem();
}

void DrawArrow(float length, float radius, int subdivisions) {
  GLUquadric* q = ArrowQuadric();
  if (radius < 0.0f) radius = 0.05f * length;
  // For length 1 and the default radius 0.05, head = 0.225 and coneRadiusCoef = 2.875. The cone
  // starts at 0.775 with radius 0.144, and the shaft ends at 1 - 0.225 / 2.875 = 0.922, just where
  // the cone has narrowed to the shaft's own radius, so its end stays inside the head.
  const float head = 2.5f * (radius / length) + 0.1f;
  const float coneRadiusCoef = 4.0f - 5.0f * head;
  gluCylinder(q, radius, radius, length * (1.0f - head / coneRadiusCoef), subdivisions, 1);
  glTranslatef(0.0f, 0.0f, length * (1.0f - head));
  gluCylinder(q, coneRadiusCoef * radius, 0.0, head * length, subdivisions, 1);
  glTranslatef(0.0f, 0.0f, -length * (1.0f - head));
}

void DrawArrow(const Vector3D& from, const Vector3D& to, float radius, int subdivisions) {
  glPushMatrix();
  glTranslatef(from.x, from.y, from.z);
  const Quaternion q(Vector3D(0, 0, 1), to - from);
  glMultMatrixd(q.Matrix());
  DrawArrow((to - from).Norm(), radius, subdivisions);
  glPopMatrix();
}

void DrawAxis(const Vector3D& lengths, unsigned xColor, bool showX, unsigned yColor, bool showY, unsigned zColor,
              bool showZ) {
  glEnable(GL_LIGHTING);
  // While colour material is on, the current colour replaces the material parts it tracks, so it
  // must be off for the colours set below to hold.
  glDisable(GL_COLOR_MATERIAL);
  auto material = [](unsigned color, float r, float g, float b) {
    GLfloat c[4] = {r, g, b, 1.0f};
    if (color != 0xFFFFFFFFu) {
      c[0] = float((color >> 16) & 0xFF) / 255.0f;
      c[1] = float((color >> 8) & 0xFF) / 255.0f;
      c[2] = float(color & 0xFF) / 255.0f;
    }
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, c);
  };
  if (showZ) {
    material(zColor, 0.7f, 0.7f, 1.0f);
    DrawArrow(lengths.z, 0.023f, 12);
  }
  if (showX) {
    material(xColor, 1.0f, 0.7f, 0.7f);
    glPushMatrix();
    // Turns the arrow's z axis onto x; for y, -90 degrees about x does the same.
    glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    DrawArrow(lengths.x, 0.023f, 12);
    glPopMatrix();
  }
  if (showY) {
    material(yColor, 0.7f, 1.0f, 0.7f);
    glPushMatrix();
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    DrawArrow(lengths.y, 0.023f, 12);
    glPopMatrix();
  }
  glEnable(GL_COLOR_MATERIAL);
}

void DrawGrid(float size, int subdivisions) {
  if (subdivisions <= 0) return;
  glDisable(GL_LIGHTING);
  glLineWidth(1.0f);
  glBegin(GL_LINES);
  for (int i = 0; i <= subdivisions; ++i) {
    // Runs from -size to size: size 10 with 4 subdivisions gives -10, -5, 0, 5, 10, so five lines
    // each way.
    const float a = size * (2.0f * float(i) / float(subdivisions) - 1.0f);
    glVertex2f(a, -size);
    glVertex2f(a, size);
    glVertex2f(-size, a);
    glVertex2f(size, a);
  }
  glEnd();
}

void VectorDifference(const float a[3], const float b[3], float out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}

// out must be a different array from a and b, since it is written while they are still being read.
void CrossProduct(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

void NormalizeVector(float v[3]) {
  const float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (n == 0.0f) {
    v[0] = 1.0f;
    v[1] = v[2] = 0.0f;
    return;
  }
  for (int i = 0; i < 3; ++i) v[i] /= n;
}

void DrawIndexedTriangle(int face, float (*vertices)[3], int (*faces)[3], float size) {
  float p[3][3];
  // Swapping the last two indices reverses the winding, so a face listed clockwise from outside is
  // drawn counter-clockwise. Each corner is then moved onto the sphere of radius size about the
  // origin; only its direction counts.
  const int order[3] = {faces[face][0], faces[face][2], faces[face][1]};
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < 3; ++i) p[k][i] = vertices[order[k]][i];
    NormalizeVector(p[k]);
    for (int i = 0; i < 3; ++i) p[k][i] *= size;
  }
  // Drawn a, c, b: the normal is (c - a) x (b - a) of the drawn points.
  float u[3], w[3], n[3];
  VectorDifference(p[1], p[0], u);
  VectorDifference(p[2], p[0], w);
  CrossProduct(u, w, n);
  NormalizeVector(n);
  glBegin(GL_TRIANGLES);
  glNormal3fv(n);
  for (auto& v : p) glVertex3fv(v);
  glEnd();
}

GLTransformSnapshot::GLTransformSnapshot() {
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
}

bool GLTransformSnapshot::UnProject(double x, double y, double& ox, double& oy, double& oz) const {
  // Uses the stored matrices, so changes to OpenGL's matrices after the snapshot have no effect.
  return gluUnProject(x, y, 0.0, modelView, projection, viewport, &ox, &oy, &oz) == GL_TRUE;
}

}  // namespace OvPlot
