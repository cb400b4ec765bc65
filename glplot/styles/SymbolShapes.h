#pragma once
// The geometry a symbol style draws for one data point, centred at the current
// model-view origin and sized by `size` (model units). Colour, stipples and
// scale are the style's business; a shape only sets its polygon mode.

class GLUquadric;

namespace OvPlot {

class GLContext;
struct FlatShape;

class SymbolStyleObject {
public:
  explicit SymbolStyleObject(float size) : size_(size) {}
  virtual ~SymbolStyleObject() = default;
  virtual SymbolStyleObject* Clone() const = 0;
  virtual void Draw() const = 0;
  virtual void DrawToGLContext(GLContext& context) const = 0;
  virtual void SetSize(float size) { size_ = size; }
  float GetSize() const { return size_; }
  // The radius of a ball about the origin that holds every vertex the shape
  // draws, in model units. None reaches past its size (the tetrahedron's
  // corners are at its size), so that is what a shape says unless it knows
  // better.
  virtual float Reach() const { return size_; }
  // The filled shape as a vector picture draws it (FlatShape); false for a
  // shape drawn as lines or points, which such a picture keeps as they are.
  virtual bool FlatOutline(FlatShape&) const { return false; }

protected:
  SymbolStyleObject(const SymbolStyleObject&) = default;
  SymbolStyleObject& operator=(const SymbolStyleObject&) = default;

private:
  float size_;
};

class PointStyle : public SymbolStyleObject {
public:
  explicit PointStyle(float size) : SymbolStyleObject(size) {}
  SymbolStyleObject* Clone() const override { return new PointStyle(*this); }
  void Draw() const override;
  void DrawToGLContext(GLContext& context) const override;
  // One vertex: its size is in pixels, and selection judges a point by its
  // vertex alone, however wide it is drawn.
  float Reach() const override { return 0.0f; }
};

// Shapes drawn with a GLU quadric of their own: one per object, so a clone
// makes a new one.
class QuadricBaseStyle : public SymbolStyleObject {
public:
  QuadricBaseStyle(float size, int drawStyle, int details);
  QuadricBaseStyle(const QuadricBaseStyle& o);
  QuadricBaseStyle& operator=(const QuadricBaseStyle&) = delete;
  ~QuadricBaseStyle() override;
  int GetDrawStyle() const { return drawStyle_; }
  int GetDetails() const { return details_; }
  GLUquadric* Quadric() const { return quadric_; }
  // Which side the quadric's normals point to (caps facing -z look inside).
  void SetInsideOrientation(bool inside);
  bool IsInsideOrientation() const { return inside_; }

private:
  GLUquadric* quadric_ = nullptr;
  int drawStyle_;
  int details_;
  bool inside_ = false;
};

class SphereStyle : public QuadricBaseStyle {
public:
  using QuadricBaseStyle::QuadricBaseStyle;
  SymbolStyleObject* Clone() const override { return new SphereStyle(*this); }
  void Draw() const override;
  void DrawToGLContext(GLContext& context) const override;
  bool FlatOutline(FlatShape& shape) const override;
};

class DiskStyle : public QuadricBaseStyle {
public:
  using QuadricBaseStyle::QuadricBaseStyle;
  SymbolStyleObject* Clone() const override { return new DiskStyle(*this); }
  void Draw() const override;
  void DrawToGLContext(GLContext& context) const override;
  bool FlatOutline(FlatShape& shape) const override;
};

// A disk seen from both sides: culling is switched off around it.
class DiskStyleStandalone : public QuadricBaseStyle {
public:
  using QuadricBaseStyle::QuadricBaseStyle;
  SymbolStyleObject* Clone() const override { return new DiskStyleStandalone(*this); }
  void Draw() const override;
  void DrawToGLContext(GLContext& context) const override;
  bool FlatOutline(FlatShape& shape) const override;
};

// Cone and cylinder leave the matrix translated by (0, 0, size / 2): callers
// push and pop around a symbol anyway.
class ConeStyle : public QuadricBaseStyle {
public:
  ConeStyle(float size, int drawStyle, int details);
  SymbolStyleObject* Clone() const override { return new ConeStyle(*this); }
  void Draw() const override;
  void DrawToGLContext(GLContext& context) const override;
  bool FlatOutline(FlatShape& shape) const override;
  void SetSize(float size) override;
  const DiskStyle& Cap() const { return cap_; }

private:
  DiskStyle cap_;
};

class CylinderStyle : public QuadricBaseStyle {
public:
  CylinderStyle(float size, int drawStyle, int details);
  SymbolStyleObject* Clone() const override { return new CylinderStyle(*this); }
  void Draw() const override;
  void DrawToGLContext(GLContext& context) const override;
  bool FlatOutline(FlatShape& shape) const override;
  void SetSize(float size) override;
  const DiskStyle& BottomCap() const { return bottom_; }
  const DiskStyle& TopCap() const { return top_; }

private:
  DiskStyle bottom_;
  DiskStyle top_;
};

class TorusStyle : public SymbolStyleObject {
public:
  TorusStyle(float size, int drawStyle) : SymbolStyleObject(size), drawStyle_(drawStyle) {}
  SymbolStyleObject* Clone() const override { return new TorusStyle(*this); }
  void Draw() const override;
  void DrawToGLContext(GLContext& context) const override;
  bool FlatOutline(FlatShape& shape) const override;

private:
  int drawStyle_;
};

class CubeStyleBase : public SymbolStyleObject {
public:
  CubeStyleBase(float size, int drawStyle) : SymbolStyleObject(size), drawStyle_(drawStyle) {}
  SymbolStyleObject* Clone() const override { return new CubeStyleBase(*this); }
  // Immediate mode: fill, lines, or points for any other draw style.
  void Draw() const override;
  void DrawToGLContext(GLContext& context) const override;
  bool FlatOutline(FlatShape& shape) const override;
  int GetDrawStyle() const { return drawStyle_; }

private:
  int drawStyle_;
};

// The filled cube from ready vertex and normal arrays in one call.
class CubeStyle2 : public CubeStyleBase {
public:
  CubeStyle2(float size, int drawStyle);
  SymbolStyleObject* Clone() const override { return new CubeStyle2(*this); }
  void Draw() const override;
  void SetSize(float size) override;
  const float* Vertices() const { return vertices_; }

private:
  void Build();
  float vertices_[72];
};

// Polyhedra. Their vertex tables are ready for drawing and only rebuilt on
// SetSize.
class TetrahedronStyle : public SymbolStyleObject {
public:
  TetrahedronStyle(float size, int drawStyle);
  SymbolStyleObject* Clone() const override { return new TetrahedronStyle(*this); }
  void Draw() const override;
  void DrawToGLContext(GLContext& context) const override;
  bool FlatOutline(FlatShape& shape) const override;
  static const int (*Faces())[3];
  const float (*Vertices() const)[3] { return vertices_; }

private:
  float vertices_[4][3];
  int drawStyle_;
};

class OctahedronStyle : public SymbolStyleObject {
public:
  OctahedronStyle(float size, int drawStyle);
  SymbolStyleObject* Clone() const override { return new OctahedronStyle(*this); }
  void Draw() const override;
  void DrawToGLContext(GLContext& context) const override;
  bool FlatOutline(FlatShape& shape) const override;
  void SetSize(float size) override;
  static const int (*Faces())[3];
  const float (*Vertices() const)[3] { return vertices_; }

private:
  void Build();
  float vertices_[6][3];
  int drawStyle_;
};

class IcosahedronStyle : public SymbolStyleObject {
public:
  IcosahedronStyle(float size, int drawStyle);
  SymbolStyleObject* Clone() const override { return new IcosahedronStyle(*this); }
  void Draw() const override;
  void DrawToGLContext(GLContext& context) const override;
  bool FlatOutline(FlatShape& shape) const override;
  void SetSize(float size) override;
  static const int (*Faces())[3];
  const float (*Vertices() const)[3] { return vertices_; }

private:
  void Build();
  float vertices_[12][3];
  int drawStyle_;
};

class DodecahedronStyle : public SymbolStyleObject {
public:
  DodecahedronStyle(float size, int drawStyle);
  SymbolStyleObject* Clone() const override { return new DodecahedronStyle(*this); }
  void Draw() const override;
  void DrawToGLContext(GLContext& context) const override;
  bool FlatOutline(FlatShape& shape) const override;
  void SetSize(float size) override;
  static const int (*Faces())[5];
  const float (*Vertices() const)[3] { return vertices_; }

private:
  void Build();
  float vertices_[20][3];
  int drawStyle_;
};

// A star of nine lines through the centre, drawn unlit three pixels wide.
class SnowballStyle : public SymbolStyleObject {
public:
  explicit SnowballStyle(float size);
  SymbolStyleObject* Clone() const override { return new SnowballStyle(*this); }
  void Draw() const override;
  void DrawToGLContext(GLContext& context) const override;
  void SetSize(float size) override;
  const float (*Vertices() const)[3] { return vertices_; }

private:
  void Build();
  float vertices_[18][3];
};

// The solid torus mesh (vertex order and normals of the usual GLUT torus):
// tube radius `inner` round a ring of radius `outer` in the xy plane.
void DrawSolidTorus(float inner, float outer, int sides, int rings);

}  // namespace OvPlot
