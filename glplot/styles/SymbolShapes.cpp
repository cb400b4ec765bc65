/*
 * Draws the symbols around the origin along two routes that have to be kept in step: Draw() issues
 * OpenGL calls and needs a current context, DrawToGLContext() sends the shape to a GLContext.
 * Where a shape has FlatOutline(), it adds surface points or a ball radius for the filled style
 * (0) and otherwise returns false with the FlatShape untouched. Shapes that store corners computed
 * from the size rebuild them in SetSize(); the others apply the size while drawing.
 */
#include "glplot/styles/SymbolShapes.h"

#include "glplot/context/GLHelpers.h"
#include "glplot/draw/FlatShape.h"
#include "glplot/draw/GLContext.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

namespace OvPlot {

namespace {

// Polygon mode of a draw style; unknown styles keep the current mode.
void ApplyDrawStyle(int drawStyle) { glSetDrawStyle(SymbolDrawStyleEnum::SymbolDrawStyle(drawStyle)); }

void ApplyDrawStyle(GLContext& context, int drawStyle) {
  context.SetPolygonMode(SymbolDrawStyleEnum::SymbolDrawStyle(drawStyle));
}

// Indexed triangles from the last face to the first, each drawn a, c, b.
template <int N, int F>
void DrawIndexedFaces(const float (&vertices)[N][3], const int (*faces)[3], float scale) {
  // Working copies: whatever DrawIndexedTriangle() does to the arrays, the shape's corners and the
  // shared face table stay as they are. F cannot be deduced from the faces pointer, so callers
  // spell it out, and it must equal the table's row count.
  float v[N][3];
  int f[F][3];
  for (int i = 0; i < N; ++i)
    for (int k = 0; k < 3; ++k) v[i][k] = vertices[i][k];
  for (int i = 0; i < F; ++i)
    for (int k = 0; k < 3; ++k) f[i][k] = faces[i][k];
  for (int i = F - 1; i >= 0; --i) DrawIndexedTriangle(i, v, f, scale);
}

template <int N, int F>
void DrawIndexedFaces(GLContext& context, const float (&vertices)[N][3], const int (*faces)[3], float scale) {
  float v[N][3];
  int f[F][3];
  for (int i = 0; i < N; ++i)
    for (int k = 0; k < 3; ++k) v[i][k] = vertices[i][k];
  for (int i = 0; i < F; ++i)
    for (int k = 0; k < 3; ++k) f[i][k] = faces[i][k];
  for (int i = F - 1; i >= 0; --i) context.DrawTriangle(i, v, f, scale);
}

// The numbers refer to the order in which each shape lists its corners, so the two must change
// together. Tetrahedron and octahedron rows run clockwise seen from outside; drawn a, c, b they
// turn counterclockwise, OpenGL's default front.
const int kTetraFaces[4][3] = {{0, 1, 3}, {2, 1, 0}, {3, 2, 0}, {1, 2, 3}};
const int kOctaFaces[8][3] = {{0, 4, 2}, {1, 2, 4}, {0, 3, 4}, {1, 4, 3},
                              {0, 2, 5}, {1, 5, 2}, {0, 5, 3}, {1, 3, 5}};
const int kIcosaFaces[20][3] = {{0, 4, 1},  {0, 9, 4},  {9, 5, 4},  {4, 5, 8},  {4, 8, 1},
                                {8, 10, 1}, {8, 3, 10}, {5, 3, 8},  {5, 2, 3},  {2, 7, 3},
                                {7, 10, 3}, {7, 6, 10}, {7, 11, 6}, {11, 0, 6}, {0, 1, 6},
                                {6, 1, 10}, {9, 0, 11}, {9, 11, 2}, {9, 2, 5},  {7, 2, 11}};
// Each row goes once round the edge of a pentagon, so its corners can be drawn as a fan without
// sorting.
const int kDodecaFaces[12][5] = {{0, 1, 9, 16, 5},    {1, 0, 3, 18, 7},    {1, 7, 11, 10, 9},
                                 {11, 7, 18, 19, 6},  {8, 17, 16, 9, 10},  {2, 14, 15, 6, 19},
                                 {2, 13, 12, 4, 14},  {2, 19, 18, 3, 13},  {3, 0, 5, 12, 13},
                                 {6, 15, 8, 10, 11},  {4, 17, 8, 15, 14},  {4, 12, 5, 16, 17}};

// Flat normal (P0 - P1) x (P1 - P2), unit length; (1, 0, 0) when degenerate.
void FlatNormal(const float* p0, const float* p1, const float* p2, float n[3]) {
  float a[3], b[3];
  VectorDifference(p0, p1, a);
  VectorDifference(p1, p2, b);
  CrossProduct(a, b, n);
  NormalizeVector(n);
}

// A circle of the radius about the z axis at the height, in 24 points.
void AddRing(FlatShape& shape, float radius, float z) {
  // The angle steps by 15 degrees: k = 6 gives (0, radius, z). The last point sits at 345 degrees,
  // so the first is not repeated.
  for (int k = 0; k < 24; ++k) {
    const double a = k * 2.0 * M_PI / 24;
    shape.points.emplace_back(float(radius * std::cos(a)), float(radius * std::sin(a)), z);
  }
}

// The corners of a polyhedron drawn by DrawIndexedFaces: each on the unit
// sphere, scaled.
template <int N>
void AddScaledCorners(FlatShape& shape, const float (&vertices)[N][3], float scale) {
  for (const auto& v : vertices) {
    float p[3] = {v[0], v[1], v[2]};
    NormalizeVector(p);
    shape.points.emplace_back(p[0] * scale, p[1] * scale, p[2] * scale);
  }
}

}  // namespace

// ---- point -----------------------------------------------------------------------

void PointStyle::Draw() const {
  // A point sends no normal, so lighting would shade it by whichever one was current; popping the
  // enable bits restores the caller's lighting flag. glPointSize counts pixels, so this size is
  // not in model units as it is for the solids.
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_LIGHTING);
  glPointSize(GetSize());
  glBegin(GL_POINTS);
  glVertex3f(0, 0, 0);
  glEnd();
  glPopAttrib();
}

void PointStyle::DrawToGLContext(GLContext& context) const {
  context.PushAttrib(GL_ENABLE_BIT);
  context.Disable(GL_LIGHTING);
  context.SetPointSize(GetSize());
  float p[1][3] = {{0, 0, 0}};
  context.DrawPoints(p, 1);
  context.PopAttrib();
}

// ---- quadrics --------------------------------------------------------------------

QuadricBaseStyle::QuadricBaseStyle(float size, int drawStyle, int details)
    : SymbolStyleObject(size), quadric_(gluNewQuadric()), drawStyle_(drawStyle), details_(details) {
  // gluNewQuadric returns null when memory runs out; the object then exists without a quadric and
  // Draw() skips the GLU calls.
  if (!quadric_) return;
  switch (drawStyle_) {
    case 0: gluQuadricDrawStyle(quadric_, GLU_FILL); break;
    case 1: gluQuadricDrawStyle(quadric_, GLU_LINE); break;
    case 2: gluQuadricDrawStyle(quadric_, GLU_POINT); break;
    default: break;
  }
  gluQuadricNormals(quadric_, GLU_SMOOTH);
}

// Makes a quadric of its own, since the destructor deletes it and a shared pointer would be
// deleted twice. The delegated constructor does not know the orientation, so that is set
// afterwards.
QuadricBaseStyle::QuadricBaseStyle(const QuadricBaseStyle& o)
    : QuadricBaseStyle(o.GetSize(), o.drawStyle_, o.details_) {
  SetInsideOrientation(o.inside_);
}

QuadricBaseStyle::~QuadricBaseStyle() {
  if (quadric_) gluDeleteQuadric(quadric_);
}

// Also kept in inside_, from which the copy constructor repeats it. For a disk GLU_INSIDE turns
// the normals from +z to -z, as the bottom of a cylinder needs.
void QuadricBaseStyle::SetInsideOrientation(bool inside) {
  inside_ = inside;
  if (quadric_) gluQuadricOrientation(quadric_, inside ? GLU_INSIDE : GLU_OUTSIDE);
}

void SphereStyle::Draw() const {
  ApplyDrawStyle(GetDrawStyle());
  if (Quadric()) gluSphere(Quadric(), GetSize() / 2, GetDetails(), GetDetails());
}

void SphereStyle::DrawToGLContext(GLContext& context) const {
  ApplyDrawStyle(context, GetDrawStyle());
  context.DrawSphere(Quadric(), GetSize() / 2, GetDetails(), GetDetails());
}

bool SphereStyle::FlatOutline(FlatShape& shape) const {
  if (GetDrawStyle() != 0) return false;
  // A ball shows the same circle from every side, so the radius is enough and no points are added.
  shape.ballRadius = GetSize() / 2;
  return true;
}

bool DiskStyle::FlatOutline(FlatShape& shape) const {
  if (GetDrawStyle() != 0) return false;
  AddRing(shape, GetSize() / 2, 0);
  return true;
}

bool DiskStyleStandalone::FlatOutline(FlatShape& shape) const {
  if (GetDrawStyle() != 0) return false;
  AddRing(shape, GetSize() / 2, 0);
  return true;
}

void DiskStyle::Draw() const {
  if (Quadric()) gluDisk(Quadric(), 0, GetSize() / 2, GetDetails(), GetDetails());
}

void DiskStyle::DrawToGLContext(GLContext& context) const {
  context.DrawDisk(Quadric(), 0, GetSize() / 2, GetDetails(), GetDetails());
}

void DiskStyleStandalone::Draw() const {
  // A disk has no thickness, so with culling on it would vanish when seen from behind; standing
  // alone it has to show both sides.
  glDisable(GL_CULL_FACE);
  if (Quadric()) gluDisk(Quadric(), 0, GetSize() / 2, GetDetails(), GetDetails());
  glEnable(GL_CULL_FACE);
}

void DiskStyleStandalone::DrawToGLContext(GLContext& context) const {
  context.Disable(GL_CULL_FACE);
  context.DrawDisk(Quadric(), 0, GetSize() / 2, GetDetails(), GetDetails());
  context.Enable(GL_CULL_FACE);
}

ConeStyle::ConeStyle(float size, int drawStyle, int details)
    : QuadricBaseStyle(size, drawStyle, details), cap_(size, drawStyle, details) {}

// The cap draws with its own size, so it has to follow; otherwise its edge would no longer meet
// the cone's rim.
void ConeStyle::SetSize(float size) {
  QuadricBaseStyle::SetSize(size);
  cap_.SetSize(size);
}

bool ConeStyle::FlatOutline(FlatShape& shape) const {
  if (GetDrawStyle() != 0) return false;
  const float h = GetSize() / 2;
  // Tip below and rim above, as in Draw(): for size 2 the tip is (0, 0, -1) and the rim has radius
  // 1 at z = 1.
  shape.points.emplace_back(0.0f, 0.0f, -h);
  AddRing(shape, h, h);
  return true;
}

void ConeStyle::Draw() const {
  const float size = GetSize(), h = size / 2;
  ApplyDrawStyle(GetDrawStyle());
  // A bottom radius of 0 turns the GLU cylinder into a cone. For size 2 the tip is at z = -1, the
  // side widens to radius 1 over a height of 2, and the cap closes it at z = 1. The shifts are not
  // undone: the matrix ends moved by +h, so a caller that draws on must save it first.
  glTranslatef(0, 0, -h);
  if (Quadric()) gluCylinder(Quadric(), 0, h, size, GetDetails(), GetDetails());
  glTranslatef(0, 0, size);
  cap_.Draw();
}

void ConeStyle::DrawToGLContext(GLContext& context) const {
  const float size = GetSize(), h = size / 2;
  ApplyDrawStyle(context, GetDrawStyle());
  context.Translate(0, 0, -h);
  context.DrawCylinder(Quadric(), 0, h, size, GetDetails(), GetDetails());
  context.Translate(0, 0, size);
  cap_.DrawToGLContext(context);
}

CylinderStyle::CylinderStyle(float size, int drawStyle, int details)
    : QuadricBaseStyle(size, drawStyle, details), bottom_(size, drawStyle, details), top_(size, drawStyle, details) {
  // The lower end looks along -z, so this cap's normals must point down; otherwise it would be lit
  // as if it faced into the cylinder.
  bottom_.SetInsideOrientation(true);
}

void CylinderStyle::SetSize(float size) {
  QuadricBaseStyle::SetSize(size);
  bottom_.SetSize(size);
  top_.SetSize(size);
}

bool CylinderStyle::FlatOutline(FlatShape& shape) const {
  if (GetDrawStyle() != 0) return false;
  const float h = GetSize() / 2;
  // The two rims are enough, 48 points in all, because the solid is the convex hull of its end
  // circles.
  AddRing(shape, h, -h);
  AddRing(shape, h, h);
  return true;
}

void CylinderStyle::Draw() const {
  const float size = GetSize(), h = size / 2;
  // For size 2: down to z = -1, a wall of radius 1 and height 2, the bottom cap, up to z = 1, the
  // top cap. As with the cone, the matrix stays moved by +h.
  glTranslatef(0, 0, -h);
  if (Quadric()) gluCylinder(Quadric(), h, h, size, GetDetails(), GetDetails());
  bottom_.Draw();
  glTranslatef(0, 0, size);
  top_.Draw();
}

void CylinderStyle::DrawToGLContext(GLContext& context) const {
  const float size = GetSize(), h = size / 2;
  context.Translate(0, 0, -h);
  context.DrawCylinder(Quadric(), h, h, size, GetDetails(), GetDetails());
  bottom_.DrawToGLContext(context);
  context.Translate(0, 0, size);
  top_.DrawToGLContext(context);
}

// ---- torus -----------------------------------------------------------------------

void DrawSolidTorus(float inner, float outer, int sides, int rings) {
  // inner is the radius of the tube and outer the distance from the axis to the tube's middle, so
  // the ring reaches out to outer + inner. Fewer than three sides or rings cannot close a body,
  // and nothing is drawn.
  if (sides < 3 || rings < 3) return;
  const double ringStep = 2.0 * M_PI / rings, sideStep = 2.0 * M_PI / sides;
  for (int i = 0; i < rings; ++i) {
    const double t0 = i * ringStep, t1 = t0 + ringStep;
    glBegin(GL_QUAD_STRIP);
    // j runs to sides inclusive: the last step repeats the first pair of points and closes the
    // tube.
    for (int j = 0; j <= sides; ++j) {
      const double p = j * sideStep, cp = std::cos(p), sp = std::sin(p);
      for (double t : {t1, t0}) {
        const double ct = std::cos(t), st = std::sin(t), r = outer + inner * cp;
        glNormal3d(ct * cp, st * cp, sp);
        glVertex3d(ct * r, st * r, inner * sp);
      }
    }
    glEnd();
  }
}

bool TorusStyle::FlatOutline(FlatShape& shape) const {
  if (drawStyle_ != 0) return false;
  // The radii Draw() uses. For size 4 a tube of radius 1 follows a circle of radius 2, so the 192
  // points lie between 1 and 3 from the axis.
  const float inner = GetSize() / 4, outer = GetSize() / 2;
  for (int i = 0; i < 24; ++i) {
    const double t = i * 2.0 * M_PI / 24;
    for (int j = 0; j < 8; ++j) {
      const double p = j * 2.0 * M_PI / 8, r = outer + inner * std::cos(p);
      shape.points.emplace_back(float(std::cos(t) * r), float(std::sin(t) * r), float(inner * std::sin(p)));
    }
  }
  return true;
}

void TorusStyle::Draw() const {
  ApplyDrawStyle(drawStyle_);
  DrawSolidTorus(GetSize() / 4, GetSize() / 2, 10, 10);
}

void TorusStyle::DrawToGLContext(GLContext& context) const {
  ApplyDrawStyle(context, drawStyle_);
  context.DrawTorus(GetSize() / 4, GetSize() / 2, 10, 10);
}

// ---- cubes -----------------------------------------------------------------------

bool CubeStyleBase::FlatOutline(FlatShape& shape) const {
  if (drawStyle_ != 0) return false;
  const float h = GetSize() / 2;
  // The bits of i pick the signs, bit 0 for x, bit 1 for y and bit 2 for z: i = 5 gives (h, -h,
  // h).
  for (int i = 0; i < 8; ++i) shape.points.emplace_back(i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h);
  return true;
}

void CubeStyleBase::Draw() const {
  const float h = GetSize() / 2;
  const bool fill = drawStyle_ == 0;
  glPolygonMode(GL_FRONT_AND_BACK, fill ? GL_FILL : drawStyle_ == 1 ? GL_LINE : GL_POINT);
  // Row f of kNormals belongs to row f of kCorners, so both tables must keep the same face order.
  // The corners of a face run counterclockwise seen from outside.
  static const float kNormals[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
  static const float kCorners[6][4][3] = {
      {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},     {{1, 1, 1}, {1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}},
      {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}},     {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}},
      {{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}}, {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}};
  glBegin(GL_QUADS);
  for (int f = 0; f < 6; ++f) {
    if (fill) glNormal3fv(kNormals[f]);
    for (int v = 0; v < 4; ++v) glVertex3f(kCorners[f][v][0] * h, kCorners[f][v][1] * h, kCorners[f][v][2] * h);
  }
  glEnd();
}

void CubeStyleBase::DrawToGLContext(GLContext& context) const {
  ApplyDrawStyle(context, drawStyle_);
  if (drawStyle_ != 0)
    context.DrawWireframeCube(GetSize());
  else
    context.DrawCube(GetSize());
}

namespace {
// Each cube corner appears three times, once per face meeting there, because a vertex array ties
// one normal to each vertex. Faces take four rows each, in the order of kCube2FaceNormals.
const float kCube2Corners[24][3] = {
    {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1},  {1, -1, -1},   // -z
    {1, 1, -1},   {-1, 1, -1}, {-1, 1, 1},  {1, 1, 1},     // +y
    {-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1},  {-1, 1, -1},   // -x
    {1, -1, -1},  {1, 1, -1},  {1, 1, 1},   {1, -1, 1},    // +x
    {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},   {-1, 1, 1},    // +z
    {-1, -1, -1}, {1, -1, -1}, {1, -1, 1},  {-1, -1, 1}};  // -y
const float kCube2FaceNormals[6][3] = {{0, 0, -1}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
}  // namespace

CubeStyle2::CubeStyle2(float size, int drawStyle) : CubeStyleBase(size, drawStyle) { Build(); }

void CubeStyle2::SetSize(float size) {
  CubeStyleBase::SetSize(size);
  Build();
}

void CubeStyle2::Build() {
  const float h = GetSize() / 2;
  // Packed as x, y, z triples for glVertexPointer: corner 5 fills elements 15 to 17.
  for (int i = 0; i < 24; ++i)
    for (int k = 0; k < 3; ++k) vertices_[i * 3 + k] = kCube2Corners[i][k] * h;
}

void CubeStyle2::Draw() const {
  if (GetDrawStyle() != 0) {
    CubeStyleBase::Draw();
    return;
  }
  // Normals do not depend on the size, so all cubes share one table, filled once by the static
  // initialiser below. Corner 13 takes row 13 / 4 = 3, the +x normal.
  static float normals[72];
  static const bool filled = [] {
    for (int i = 0; i < 24; ++i)
      for (int k = 0; k < 3; ++k) normals[i * 3 + k] = kCube2FaceNormals[i / 4][k];
    return true;
  }();
  (void)filled;
  static const GLubyte indices[24] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                      12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  // The arrays are switched on here too, so the cube draws in a context that
  // was not initialised for arrays; the client state is put back after.
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, vertices_);
  glNormalPointer(GL_FLOAT, 0, normals);
  glDrawElements(GL_QUADS, 24, GL_UNSIGNED_BYTE, indices);
  glPopClientAttrib();
}

// ---- polyhedra -------------------------------------------------------------------

TetrahedronStyle::TetrahedronStyle(float size, int drawStyle) : SymbolStyleObject(size), drawStyle_(drawStyle) {
  // The square root of 3, which puts each corner 3 units from the centre. The size plays no part
  // here; it enters as the scale when drawing.
  const float s = 1.7320508f;
  const float v[4][3] = {{s, s, s}, {s, -s, -s}, {-s, s, -s}, {-s, -s, s}};
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) vertices_[i][k] = v[i][k];
}

const int (*TetrahedronStyle::Faces())[3] { return kTetraFaces; }

bool TetrahedronStyle::FlatOutline(FlatShape& shape) const {
  if (drawStyle_ != 0) return false;
  // The stored length of 3 is normalised away, so the corners end GetSize() from the centre: for
  // size 3, (s, s, s) goes out as about (1.732, 1.732, 1.732).
  AddScaledCorners(shape, vertices_, GetSize());
  return true;
}

void TetrahedronStyle::Draw() const {
  ApplyDrawStyle(drawStyle_);
  DrawIndexedFaces<4, 4>(vertices_, kTetraFaces, GetSize());
}

void TetrahedronStyle::DrawToGLContext(GLContext& context) const {
  ApplyDrawStyle(context, drawStyle_);
  // This route passes the size alone, so a change to vertices_ or kTetraFaces does not reach it.
  context.DrawTetrahedron(GetSize());
}

OctahedronStyle::OctahedronStyle(float size, int drawStyle) : SymbolStyleObject(size), drawStyle_(drawStyle) {
  Build();
}

// The stored corners depend on the size, so the base stores it first and Build() then reads it
// back. The icosahedron, dodecahedron and snowball do likewise.
void OctahedronStyle::SetSize(float size) {
  SymbolStyleObject::SetSize(size);
  Build();
}

void OctahedronStyle::Build() {
  const float a = 0.45f * GetSize();
  const float v[6][3] = {{a, 0, 0}, {-a, 0, 0}, {0, a, 0}, {0, -a, 0}, {0, 0, a}, {0, 0, -a}};
  for (int i = 0; i < 6; ++i)
    for (int k = 0; k < 3; ++k) vertices_[i][k] = v[i][k];
}

const int (*OctahedronStyle::Faces())[3] { return kOctaFaces; }

bool OctahedronStyle::FlatOutline(FlatShape& shape) const {
  if (drawStyle_ != 0) return false;
  AddScaledCorners(shape, vertices_, 0.9f * GetSize());
  return true;
}

void OctahedronStyle::Draw() const {
  ApplyDrawStyle(drawStyle_);
  DrawIndexedFaces<6, 8>(vertices_, kOctaFaces, 0.9f * GetSize());
}

void OctahedronStyle::DrawToGLContext(GLContext& context) const {
  ApplyDrawStyle(context, drawStyle_);
  DrawIndexedFaces<6, 8>(context, vertices_, kOctaFaces, 0.9f * GetSize());
}

IcosahedronStyle::IcosahedronStyle(float size, int drawStyle) : SymbolStyleObject(size), drawStyle_(drawStyle) {
  Build();
}

void IcosahedronStyle::SetSize(float size) {
  SymbolStyleObject::SetSize(size);
  Build();
}

void IcosahedronStyle::Build() {
  // X and Z are the half sides of a golden rectangle whose corners lie h from the centre; three
  // such rectangles at right angles give the twelve corners. Size 2 gives X = 0.526 and Z = 0.851.
  const float h = GetSize() / 2, X = h * 0.5257311f, Z = h * 0.8506508f;
  const float v[12][3] = {{-X, 0, Z}, {X, 0, Z},  {-X, 0, -Z}, {X, 0, -Z},  {0, Z, X},  {0, Z, -X},
                          {0, -Z, X}, {0, -Z, -X}, {Z, X, 0},  {-Z, X, 0}, {Z, -X, 0}, {-Z, -X, 0}};
  for (int i = 0; i < 12; ++i)
    for (int k = 0; k < 3; ++k) vertices_[i][k] = v[i][k];
}

const int (*IcosahedronStyle::Faces())[3] { return kIcosaFaces; }

bool IcosahedronStyle::FlatOutline(FlatShape& shape) const {
  if (drawStyle_ != 0) return false;
  AddScaledCorners(shape, vertices_, 0.9f * GetSize());
  return true;
}

void IcosahedronStyle::Draw() const {
  ApplyDrawStyle(drawStyle_);
  DrawIndexedFaces<12, 20>(vertices_, kIcosaFaces, 0.9f * GetSize());
}

void IcosahedronStyle::DrawToGLContext(GLContext& context) const {
  ApplyDrawStyle(context, drawStyle_);
  DrawIndexedFaces<12, 20>(context, vertices_, kIcosaFaces, 0.9f * GetSize());
}

DodecahedronStyle::DodecahedronStyle(float size, int drawStyle) : SymbolStyleObject(size), drawStyle_(drawStyle) {
  Build();
}

void DodecahedronStyle::SetSize(float size) {
  SymbolStyleObject::SetSize(size);
  Build();
}

void DodecahedronStyle::Build() {
  const float d = 0.9f * GetSize() * 0.5f;
  const float sqrt5 = std::sqrt(5.0f);
  // b and c both come to about 0.618. Eight corners form a cube of half side d, and the twelve
  // made from p and q lie equally far out, at 1.732 d. For size 2: d = 0.9, p = 0.556, q = 1.456.
  const float b = std::sqrt(2.0f / (3.0f + sqrt5));
  const float c = std::sqrt(6.0f / (3.0f + sqrt5) - 2.0f + 2.0f * b);
  const float p = b * d, q = (c + 1.0f) * d;
  const float v[20][3] = {{-p, 0, q}, {p, 0, q},   {-d, -d, -d}, {-d, -d, d}, {-d, d, -d},
                          {-d, d, d}, {d, -d, -d}, {d, -d, d},   {d, d, -d},  {d, d, d},
                          {q, p, 0},  {q, -p, 0},  {-q, p, 0},   {-q, -p, 0}, {-p, 0, -q},
                          {p, 0, -q}, {0, q, p},   {0, q, -p},   {0, -q, p},  {0, -q, -p}};
  for (int i = 0; i < 20; ++i)
    for (int k = 0; k < 3; ++k) vertices_[i][k] = v[i][k];
}

const int (*DodecahedronStyle::Faces())[5] { return kDodecaFaces; }

bool DodecahedronStyle::FlatOutline(FlatShape& shape) const {
  if (drawStyle_ != 0) return false;
  // Build() already gives final coordinates, so unlike in the triangle solids nothing is
  // normalised or scaled here.
  for (const auto& v : vertices_) shape.points.emplace_back(v[0], v[1], v[2]);
  return true;
}

void DodecahedronStyle::Draw() const {
  ApplyDrawStyle(drawStyle_);
  for (const auto& face : kDodecaFaces) {
    float n[3];
    // A pentagon is flat, so three corners settle the normal, and one normal for the whole fan
    // keeps the edges sharp. For the first face it points towards +y and +z.
    FlatNormal(vertices_[face[0]], vertices_[face[1]], vertices_[face[2]], n);
    glBegin(GL_TRIANGLE_FAN);
    glNormal3fv(n);
    for (int k = 0; k < 5; ++k) glVertex3fv(vertices_[face[k]]);
    glEnd();
  }
}

void DodecahedronStyle::DrawToGLContext(GLContext& context) const {
  ApplyDrawStyle(context, drawStyle_);
  for (const auto& face : kDodecaFaces)
    context.DrawPentagon(vertices_[face[0]], vertices_[face[1]], vertices_[face[2]], vertices_[face[3]],
                         vertices_[face[4]]);
}

// ---- snowball --------------------------------------------------------------------

SnowballStyle::SnowballStyle(float size) : SymbolStyleObject(size) { Build(); }

void SnowballStyle::SetSize(float size) {
  SymbolStyleObject::SetSize(size);
  Build();
}

void SnowballStyle::Build() {
  // Rows 2i and 2i + 1 are opposite ends of one line, so their order matters: three lines follow
  // the axes, six the diagonals between them. The cosine makes all nine equally long: for size 2,
  // c = 0.707 and each end lies 1 from the centre.
  const float h = GetSize() / 2, c = h * float(std::cos(M_PI / 4));
  const float v[18][3] = {{0, -h, 0},  {0, h, 0},  {-h, 0, 0},  {h, 0, 0},   {0, 0, -h},  {0, 0, h},
                          {-c, -c, 0}, {c, c, 0},  {-c, c, 0},  {c, -c, 0},  {-c, 0, -c}, {c, 0, c},
                          {-c, 0, c},  {c, 0, -c}, {0, -c, c},  {0, c, -c},  {0, -c, -c}, {0, c, c}};
  for (int i = 0; i < 18; ++i)
    for (int k = 0; k < 3; ++k) vertices_[i][k] = v[i][k];
}

void SnowballStyle::Draw() const {
  // Lines send no normals, so lighting is off while they are drawn and returns with the pop.
  glPushAttrib(GL_ENABLE_BIT);
  glDisable(GL_LIGHTING);
  glLineWidth(3);
  glBegin(GL_LINES);
  for (const auto& v : vertices_) glVertex3fv(v);
  glEnd();
  glPopAttrib();
}

void SnowballStyle::DrawToGLContext(GLContext& context) const {
  context.PushAttrib(GL_ENABLE_BIT);
  context.Disable(GL_LIGHTING);
  context.SetLineWidth(3);
  float v[18][3];
  unsigned pairs[9][2];
  for (int i = 0; i < 18; ++i)
    for (int k = 0; k < 3; ++k) v[i][k] = vertices_[i][k];
  for (unsigned i = 0; i < 9; ++i) pairs[i][0] = 2 * i, pairs[i][1] = 2 * i + 1;
  context.DrawLines(v, pairs, 9);
  context.PopAttrib();
}

}  // namespace OvPlot
