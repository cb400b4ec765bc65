/*
 * Carries out the plot's drawing calls on the current OpenGL context, mostly by passing them on to
 * OpenGL, GLU or the free helpers, while a derived context can replace single steps. Between calls
 * it keeps the current font and a stack of earlier ones, the paint device used for unit
 * conversion, the window and viewport rectangles, a 2D flag and a nesting count for screen
 * coordinates. SetViewport records the window that later viewport and scissor rectangles are
 * flipped against. The cube methods build their arrays and hand them to DrawQuads and DrawLines,
 * and text goes through DrawString to Render.
 */
#include "glplot/context/OpenGLContext.h"
#include "glplot/draw/GLRectangle2D.h"

#include "glplot/base/Quaternion.h"
#include "glplot/camera/Camera.h"
#include "glplot/context/GLHelpers.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"

#include "platform/gl/GLContext.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace OvPlot {

namespace {

// A unit cube's corners and faces (outward, counter-clockwise), scaled by the size.
const float kCubeCorners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                  {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
// Each row indexes kCubeCorners, and row f goes with row f of kCubeNormals, so the two tables must
// keep the same order. The corners lie at -1 and 1, so a cube drawn with size 0.5 has sides of
// length 1.
const unsigned kCubeFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}, {1, 2, 6, 5}};
const float kCubeNormals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
// Four edges of the lower face, four of the upper, then the four that join them.
const unsigned kCubeEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                    {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

}  // namespace

OpenGLContext::OpenGLContext() = default;
OpenGLContext::OpenGLContext(const OvPaintDevice& device) : device_(device) {}
// The copy shares the font objects with its source; setting a font on one later leaves the other's
// font alone.
OpenGLContext::OpenGLContext(const OpenGLContext& other) = default;
OpenGLContext& OpenGLContext::operator=(const OpenGLContext& other) = default;
OpenGLContext::~OpenGLContext() = default;

// ---- pass-throughs ------------------------------------------------------------

void OpenGLContext::PushAttrib(unsigned mask) { glPushAttrib(mask); }
void OpenGLContext::PopAttrib() { glPopAttrib(); }
void OpenGLContext::PushMatrix() { glPushMatrix(); }
void OpenGLContext::PopMatrix() { glPopMatrix(); }
void OpenGLContext::Translate(float x, float y, float z) { glTranslatef(x, y, z); }
void OpenGLContext::Rotate(float angle, float x, float y, float z) { glRotatef(angle, x, y, z); }
void OpenGLContext::Rotate2D(float angle) { glRotatef(angle, 0.0f, 0.0f, 1.0f); }
void OpenGLContext::Scale(float x, float y, float z) { glScalef(x, y, z); }
// The point goes through the current matrices. If it falls outside the view volume, the raster
// position becomes invalid and bitmap text at it is not drawn.
void OpenGLContext::RasterPos(float x, float y, float z) { glRasterPos3f(x, y, z); }
void OpenGLContext::ShadeModel(unsigned mode) { glShadeModel(mode); }
void OpenGLContext::Enable(unsigned capability) { glEnable(capability); }
void OpenGLContext::Disable(unsigned capability) { glDisable(capability); }
void OpenGLContext::Clear(unsigned mask) { glClear(mask); }
// Only sets the value that a later Clear with the depth bit writes.
void OpenGLContext::ClearDepth(float depth) { glClearDepth(depth); }
void OpenGLContext::SetPointSize(float size) { glPointSize(size); }
void OpenGLContext::SetLineWidth(float width) { glLineWidth(width); }
void OpenGLContext::FinishDrawing() { glFinish(); }

void OpenGLContext::SetPolygonMode(SymbolDrawStyleEnum::SymbolDrawStyle style) { glSetDrawStyle(style); }

// Also decides which faces are dropped while back-face culling is on, as it is after Init.
void OpenGLContext::SetPolygonFrontFace(FrontFaceType face) { glFrontFace(face == CounterClockwise ? GL_CCW : GL_CW); }

void OpenGLContext::DrawSphere(GLUquadric* quadric, float radius, int slices, int stacks) {
  gluSphere(quadric, radius, slices, stacks);
}
void OpenGLContext::DrawCylinder(GLUquadric* quadric, float baseRadius, float topRadius, float height, int slices,
                                 int stacks) {
  gluCylinder(quadric, baseRadius, topRadius, height, slices, stacks);
}
void OpenGLContext::DrawDisk(GLUquadric* quadric, float innerRadius, float outerRadius, int slices, int loops) {
  gluDisk(quadric, innerRadius, outerRadius, slices, loops);
}

void OpenGLContext::DrawTorus(float innerRadius, float outerRadius, int sides, int rings) {
  // A solid torus of quad strips: the tube of radius innerRadius runs round
  // the circle of radius outerRadius in the xy plane.
  if (sides < 3 || rings < 3) return;
  const float ringStep = float(2.0 * M_PI) / float(rings), sideStep = float(2.0 * M_PI) / float(sides);
  for (int i = 0; i < rings; ++i) {
    const float t0 = float(i) * ringStep, t1 = t0 + ringStep;
    glBegin(GL_QUAD_STRIP);
    // Runs to sides inclusive, so the last pair of points repeats the first and closes the tube.
    for (int j = 0; j <= sides; ++j) {
      const float p = float(j) * sideStep, cp = std::cos(p), sp = std::sin(p);
      for (float t : {t1, t0}) {
        // The distance from the torus axis: with innerRadius 1 and outerRadius 3 it goes from 4 on
        // the outer rim to 2 at the hole.
        const float ct = std::cos(t), st = std::sin(t), r = outerRadius + innerRadius * cp;
        glNormal3f(ct * cp, st * cp, sp);
        glVertex3f(ct * r, st * r, innerRadius * sp);
      }
    }
    glEnd();
  }
}

// ---- matrices -------------------------------------------------------------------

void OpenGLContext::LoadProjectionMatrix(const double matrix[16], bool reset) {
  // The matrix mode stays GL_PROJECTION on return, so select the model-view matrix again, as
  // LoadModelViewMatrix does, before transforming the model. Without reset the matrix is
  // multiplied onto the current one, which keeps what was loaded before, such as a pick matrix.
  glMatrixMode(GL_PROJECTION);
  if (reset) glLoadIdentity();
  glMultMatrixd(matrix);
}

void OpenGLContext::LoadModelViewMatrix(const double matrix[16], bool replace) {
  glMatrixMode(GL_MODELVIEW);
  if (replace)
    glLoadMatrixd(matrix);
  else
    glMultMatrixd(matrix);
}

void OpenGLContext::BeginSphericalBillboard() { BeginBillboard(); }
// Takes one level off the stack of the current matrix mode, so the mode must be the one that was
// current at the matching begin.
void OpenGLContext::EndSphericalBillboard() { glPopMatrix(); }

void OpenGLContext::StartOrtho() const {
  GLint v[4];
  glGetIntegerv(GL_VIEWPORT, v);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit is one pixel with the origin at the viewport's centre and y upwards: 800 x 600 gives
  // x from -400 to 400 and y from -300 to 300. Depths beyond 5 either way are clipped.
  glOrtho(-v[2] / 2.0, v[2] / 2.0, -v[3] / 2.0, v[3] / 2.0, -5.0, 5.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

// StartOrtho pushes both stacks just as the free screen coordinates do, so their stop undoes it.
// The qualified name matters: the member of that name would also count down screenDepth_.
void OpenGLContext::StopOrtho() const { OvPlot::StopScreenCoordinatesSystem(); }

// ---- colours and units ---------------------------------------------------------

void OpenGLContext::SetColor(unsigned color, float alpha) { glSetColor(color, alpha); }
void OpenGLContext::SetClearColor(unsigned color) { glSetClearColor(color); }

// Without a valid device, lengths and points pass through unchanged.
float OpenGLContext::LPtoDP(float length) const { return device_.IsValid() ? device_.LPtoDP(length) : length; }
void OpenGLContext::LPtoDP(float& x, float& y, float& z) const {
  if (device_.IsValid()) device_.LPtoDP(x, y, z);
}
void OpenGLContext::LPtoDP(float (*points)[3], int count) const {
  if (device_.IsValid()) device_.LPtoDP(points, count);
}

// ---- fonts and text --------------------------------------------------------------

unsigned OpenGLContext::FontResolution() const {
  return device_.IsValid() ? unsigned(device_.PhysicalDPI()) : 0u;
}

OvFont* OpenGLContext::CreateFontA(const FontInfo& info) const {
  return FTHandler::Instance()->GetFont(info, this, unsigned(device_.PhysicalDPI()));
}

void OpenGLContext::SetFont(const FontInfo& info) {
  // The shared pointer takes over the font that GetFont returns; the previous font lives on only
  // while the stack or another holder still refers to it.
  font_.reset(FTHandler::Instance()->GetFont(info, this, FontResolution()));
}

void OpenGLContext::SetFont(const boost::shared_ptr<OvFont>& font) {
  // A font is shared only if it was made for this context. One from another context is made anew
  // here from its description, and a null pointer leaves the current font in place.
  if (font && font->GetContext() == this) {
    font_ = font;
    return;
  }
  if (font) font_.reset(FTHandler::Instance()->GetFont(font->GetFontInfo(), this, FontResolution()));
}

void OpenGLContext::PushFont(const FontInfo& info) {
  fontStack_.push_back(font_);
  SetFont(info);
}

void OpenGLContext::PushFont(const boost::shared_ptr<OvFont>& font) {
  // Saved even when the given font is null and SetFont changes nothing, so each push can be
  // matched by one PopFont.
  fontStack_.push_back(font_);
  SetFont(font);
}

void OpenGLContext::PopFont() {
  // A pop without a push keeps the current font.
  if (fontStack_.empty()) return;
  font_ = fontStack_.back();
  fontStack_.pop_back();
}

void OpenGLContext::Render(const std::string& text) {
  if (font_) font_->Render(text);
}

void OpenGLContext::DrawString(float x, float y, float z, const std::string& text, float angle) {
  if (!font_) return;
  // An outline font is geometry and follows the matrix, so it can be moved and turned. Other fonts
  // start at the raster position, and angle has no effect on them.
  if (font_->Is3D()) {
    glPushMatrix();
    glTranslatef(x, y, z);
    // Outline text is drawn y up; in y-down 2D coordinates it must be turned
    // over to read upright.
    if (mode2D_) glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
    // Given after the turn-over, so it acts on the glyphs first: a positive angle turns the text
    // counter-clockwise on the screen in 2D as well.
    if (angle != 0.0f) glRotatef(angle, 0.0f, 0.0f, 1.0f);
    Render(text);
    glPopMatrix();
  } else {
    glRasterPos3f(x, y, z);
    Render(text);
  }
}

// ---- state set-up -----------------------------------------------------------------

void OpenGLContext::Init() {
  glShadeModel(GL_SMOOTH);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  InitDrawingState();
  // Inside the class this name means the member, not the free function, so the light set here
  // tracks ambient and diffuse, and GL_LIGHTING itself is not switched on.
  InitLight();
}

void OpenGLContext::Init2DGL() {
  glEnableClientState(GL_VERTEX_ARRAY);
  // Sets the function only; blending must be enabled separately to have an effect.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  mode2D_ = true;
}

void OpenGLContext::InitLight() {
  glEnable(GL_COLOR_MATERIAL);
  // With lighting on, SetColor then decides both the ambient and the diffuse colour of what is
  // drawn.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  const GLfloat ambient[] = {0.3f, 0.3f, 0.3f, 1.0f};
  const GLfloat diffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat position[] = {1.0f, 1.0f, 1.0f, 1.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  // Stored after transformation by the model-view matrix of this moment, so the matrix current at
  // the call decides where the light stands.
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glEnable(GL_LIGHT0);
}

// ---- patterns -------------------------------------------------------------------------

void OpenGLContext::SetLineStipple(LineStyleEnum::LineStyle style) { glSetLineStyle(style); }
void OpenGLContext::SetPolygonStipple(FillStyleEnum::FillStyle style) { glSetFillStyle(style); }

// ---- screen coordinates and viewports ---------------------------------------------

void OpenGLContext::StartScreenCoordinatesSystem(int width, int height, bool upward) {
  // Only the outermost start sets the matrices; a nested one just counts and its size and
  // direction are ignored. Start, start, stop, stop takes the count through 1, 2, 1, 0, and the
  // matrices are popped at the last step.
  if (screenDepth_++ >= 1) return;
  OvPlot::StartScreenCoordinatesSystem(width, height, upward);
}

void OpenGLContext::StopScreenCoordinatesSystem() {
  if (--screenDepth_ <= 0) {
    screenDepth_ = 0;
    OvPlot::StopScreenCoordinatesSystem();
  }
}

void OpenGLContext::SetViewport(const OvRectF& rect) {
  // The first rectangle given while the window has no size is taken as the whole window; later
  // ones are placed inside it.
  if (window_.Width() <= 0 && window_.Height() <= 0) window_ = rect;
  viewport_ = rect;
  // Rectangles count y down from the top, OpenGL up from the bottom. In a window 600 high with its
  // top at 0, a rectangle with top 100 and height 200 gets y = 600 - 300 = 300.
  const float y = (window_.Top() + window_.Height()) - (rect.Top() + rect.Height());
  glViewport(int(rect.Left()), int(y), int(rect.Width()), int(rect.Height()));
  // Replaces the open screen coordinates with ones for the new viewport. One level is popped and
  // one pushed on each stack and screenDepth_ is untouched, so the pending stop still balances.
  if (screenDepth_ > 0) {
    OvPlot::StopScreenCoordinatesSystem();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Spans the rectangle's own place in the window rather than starting at 0, so window positions
    // keep their meaning in a partial viewport.
    gluOrtho2D(rect.Left(), rect.Left() + rect.Width(), rect.Top() + rect.Height(), rect.Top());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
  }
}

void OpenGLContext::SetScissors(const OvRectF& rect) {
  // The same flip as in SetViewport, against window_, which must therefore be known first.
  const float y = (window_.Top() + window_.Height()) - (rect.Top() + rect.Height());
  glScissor(int(rect.Left()), int(y), int(rect.Width()), int(rect.Height()));
}

void OpenGLContext::EnableScissors(bool on) {
  if (on)
    glEnable(GL_SCISSOR_TEST);
  else
    glDisable(GL_SCISSOR_TEST);
}

void OpenGLContext::GetViewport(OvRectF& rect) const {
  GLint v[4];
  glGetIntegerv(GL_VIEWPORT, v);
  // These are OpenGL's values, with y measured from the bottom: the rectangle with top 100 in the
  // SetViewport example comes back with y = 300.
  rect = OvRectF(float(v[0]), float(v[1]), float(v[2]), float(v[3]));
}

// ---- rubber bands ------------------------------------------------------------------

// Exclusive-or drawing is an overlay over the picture last shown: drawing
// the same band twice gives the picture back.
void OpenGLContext::BeginRubberBanding() { OvGL::BeginOverlay(); }

void OpenGLContext::EndRubberBanding() {
  // Issues the band's pending commands before the overlay ends.
  glFlush();
  OvGL::EndOverlay();
}

void OpenGLContext::DrawSelectionLine(const OvPointF& from, const OvPointF& to, unsigned color) {
  StartScreenCoordinatesSystem(-1, -1, false);
  OvGL::BeginOverlay();
  // Saves the enables but not the colour, so the line's colour stays current afterwards.
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_LIGHTING);
  glSetColor(color, 0.3f);
  glBegin(GL_LINES);
  glVertex3f(from.x, from.y, 0.0f);
  glVertex3f(to.x, to.y, 0.0f);
  glEnd();
  glPopAttrib();
  glFlush();
  OvGL::EndOverlay();
  StopScreenCoordinatesSystem();
}

void OpenGLContext::DrawSelectionRectangle(const OvRectF& rect, unsigned color) {
  const OvRectF n = rect.Normalized();
  StartScreenCoordinatesSystem(-1, -1, false);
  OvGL::BeginOverlay();
  glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  // Colour none leaves the current colour with its own alpha instead of 0.3.
  glSetColor(color, 0.3f);
  glRectf(n.Left(), n.Top(), n.Right(), n.Bottom());
  glPopAttrib();
  glFlush();
  OvGL::EndOverlay();
  StopScreenCoordinatesSystem();
}

// ---- arrows and shapes ----------------------------------------------------------------

void OpenGLContext::DrawArrow(float length, float radius, int subdivisions) {
  OvPlot::DrawArrow(length, radius, subdivisions);
}

void OpenGLContext::DrawArrow(const Vector3D& from, const Vector3D& to, float radius, int subdivisions) {
  glPushMatrix();
  glTranslatef(from.x, from.y, from.z);
  // The arrow is drawn along z from the origin, so the frame is moved to from and its z axis
  // turned towards to.
  const Quaternion q(Vector3D(0, 0, 1), to - from);
  glMultMatrixd(q.Matrix());
  DrawArrow((to - from).Norm(), radius, subdivisions);
  glPopMatrix();
}

void OpenGLContext::DrawAxis(const Vector3D& lengths, unsigned xColor, bool showX, unsigned yColor, bool showY,
                             unsigned zColor, bool showZ) {
  OvPlot::DrawAxis(lengths, xColor, showX, yColor, showY, zColor, showZ);
}

void OpenGLContext::DrawCircle(float radius, bool filled) {
  // The line mode set here and the culling switched off below stay in force after the call;
  // bracket it with PushAttrib and PopAttrib where that matters.
  if (!filled) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glDisable(GL_CULL_FACE);
  glBegin(GL_POLYGON);
  for (int k = 0; k < 100; ++k) {
    const double a = k * 2.0 * M_PI / 100.0;
    glVertex2f(float(std::cos(a)) * radius, float(std::sin(a)) * radius);
  }
  glEnd();
}

void OpenGLContext::DrawLine(float x1, float y1, float z1, float x2, float y2, float z2) {
  glBegin(GL_LINES);
  glVertex3f(x1, y1, z1);
  glVertex3f(x2, y2, z2);
  glEnd();
}

void OpenGLContext::DrawLines(float (*vertices)[3], unsigned (*pairs)[2], int pairCount) {
  if (pairCount <= 0) return;
  // Needs the vertex array enabled. OpenGL keeps this pointer after the call, so it must be set
  // again before drawing once the caller's array is gone.
  glVertexPointer(3, GL_FLOAT, 0, vertices);
  glDrawElements(GL_LINES, 2 * pairCount, GL_UNSIGNED_INT, pairs);
}

void OpenGLContext::DrawTriangles(float (*vertices)[3], int (*faces)[3], int faceCount) const {
  if (faceCount <= 0) return;
  glVertexPointer(3, GL_FLOAT, 0, vertices);
  glDrawElements(GL_TRIANGLES, 3 * faceCount, GL_UNSIGNED_INT, faces);
}

// indexCount counts indices, not quads: a cube passes 24 for its 6 faces. One index picks both the
// vertex and its normal.
void OpenGLContext::DrawQuads(float (*vertices)[3], float (*normals)[3], unsigned* indices, unsigned indexCount) {
  if (indexCount == 0) return;
  glVertexPointer(3, GL_FLOAT, 0, vertices);
  glNormalPointer(GL_FLOAT, 0, normals);
  glDrawElements(GL_QUADS, GLsizei(indexCount), GL_UNSIGNED_INT, indices);
}

void OpenGLContext::DrawPolygon(float (*vertices)[3], int* indices, int count) const {
  glBegin(GL_POLYGON);
  // OpenGL requires the polygon to be convex; no normal is given, so the current one applies.
  for (int i = 0; i < count; ++i) glVertex3fv(vertices[indices[i]]);
  glEnd();
}

void OpenGLContext::DrawPoints(float (*points)[3], unsigned count) const {
  glBegin(GL_POINTS);
  for (unsigned i = 0; i < count; ++i) glVertex3fv(points[i]);
  glEnd();
}

void OpenGLContext::DrawQuad(const Vector3D& a, const Vector3D& b, const Vector3D& c, const Vector3D& d) {
  glBegin(GL_QUADS);
  for (const Vector3D* v : {&a, &b, &c, &d}) glVertex3f(v->x, v->y, v->z);
  glEnd();
}

void OpenGLContext::DrawRectangle(const OvRectF& rect) {
  glRectf(rect.Left(), rect.Top(), rect.Left() + rect.Width(), rect.Top() + rect.Height());
}

void OpenGLContext::DrawPentagon(const float* v0, const float* v1, const float* v2, const float* v3,
                                 const float* v4) const {
  float a[3], b[3], n[3];
  // Both differences run backwards, and the two signs cancel in the cross product: the normal
  // faces the side from which the corners run counter-clockwise. Only the first three corners
  // decide it, so all five should lie in one plane.
  VectorDifference(v0, v1, a);
  VectorDifference(v1, v2, b);
  CrossProduct(a, b, n);
  NormalizeVector(n);
  glBegin(GL_TRIANGLE_FAN);
  glNormal3fv(n);
  for (const float* v : {v0, v1, v2, v3, v4}) glVertex3fv(v);
  glEnd();
}

void OpenGLContext::DrawCube(float size) {
  float v[24][3], n[24][3];
  unsigned idx[24];
  for (int f = 0; f < 6; ++f)
    for (int k = 0; k < 4; ++k) {
      // Corners are repeated for each face, 24 instead of 8, because a corner needs a different
      // normal on each of its three faces. Face 1, corner 2 becomes i = 6: the point (1, 1, 1) x
      // size with normal (0, 0, 1).
      const int i = f * 4 + k;
      for (int c = 0; c < 3; ++c) {
        v[i][c] = kCubeCorners[kCubeFaces[f][k]][c] * size;
        n[i][c] = kCubeNormals[f][c];
      }
      idx[i] = unsigned(i);
    }
  // Restores the caller's arrays afterwards; otherwise OpenGL would keep pointers to the local v
  // and n once they are gone.
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  DrawQuads(v, n, idx, 24);
  glPopClientAttrib();
}

void OpenGLContext::DrawWireframeCube(float size) {
  float v[8][3];
  for (int i = 0; i < 8; ++i)
    for (int c = 0; c < 3; ++c) v[i][c] = kCubeCorners[i][c] * size;
  unsigned e[12][2];
  for (int i = 0; i < 12; ++i) e[i][0] = kCubeEdges[i][0], e[i][1] = kCubeEdges[i][1];
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  // Lines have no normals here; with the array left on, glDrawElements would also read from
  // whatever normal pointer was set last.
  glDisableClientState(GL_NORMAL_ARRAY);
  DrawLines(v, e, 12);
  glPopClientAttrib();
}

void OpenGLContext::DrawTriangle(int face, float (*vertices)[3], int (*faces)[3], float size) const {
  DrawIndexedTriangle(face, vertices, faces, size);
}

void OpenGLContext::DrawTetrahedron(float size) {
  const float s = 1.7320508f;
  // DrawTriangle rescales each corner to distance size from the centre, so s does not affect the
  // result: (s, s, s) ends at about 0.577 x size on each axis.
  float v[4][3] = {{s, s, s}, {s, -s, -s}, {-s, s, -s}, {-s, -s, s}};
  // Listed clockwise from outside because DrawTriangle swaps the last two corners: {0, 1, 3} is
  // drawn 0, 3, 1, with its normal along (1, -1, 1), away from corner 2.
  int f[4][3] = {{0, 1, 3}, {2, 1, 0}, {3, 2, 0}, {1, 2, 3}};
  for (int i = 3; i >= 0; --i) DrawTriangle(i, v, f, size);
}

// Makes a new object on each call and keeps no pointer to it, so deleting it falls to the caller.
GLRectangle2D* OpenGLContext::MakeRectangle2D() const { return new GLRectangle2D(); }

}  // namespace OvPlot
