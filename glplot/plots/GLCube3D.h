/*
 * Splits the box into plain settings, which Cube3D loads, saves and copies, and the drawing object
 * GLCube3D, which reads them through the getters at each draw, so a changed setting shows at the
 * next draw without further calls. The corners depend on the axes instead and are refreshed by
 * UpdateSides, so SetAxis has to come before the walls have a size. The camera must be set too, or
 * nothing is drawn.
 */
#pragma once
// The box around the 3D scatter plot: its settings (Cube3D) and its drawing
// (GLCube3D): the walls behind the data filled, the tick grid on them, then
// the axes.

#include "glplot/axes/GLAxis3D.h"
#include "glplot/styles/StyleEnums.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/connection.hpp>

#include <vector>

namespace OvPlot {

class Camera;
class ConfigNode;
class GLContext;
class PlotTitles;

class Cube3D {
public:
  Cube3D() = default;
  Cube3D(const Cube3D&) = default;
  Cube3D& operator=(const Cube3D&) = default;
  virtual ~Cube3D() = default;

  void InitFromConfig(const ConfigNode& node);
  void SaveToConfig(ConfigNode& node) const;

  unsigned GetGridColor() const { return gridColor_; }
  void SetGridColor(unsigned c) { gridColor_ = c; }
  unsigned GetSideColor() const { return sideColor_; }
  void SetSideColor(unsigned c) { sideColor_ = c; }
  bool IsCubeSidesVisible() const { return sidesVisible_; }
  void ShowCubeSides(bool v) { sidesVisible_ = v; }
  bool IsGridLinesVisible() const { return gridVisible_; }
  void ShowGridLines(bool v) { gridVisible_ = v; }
  bool IsMinorGridLinesVisible() const { return minorGridVisible_; }
  void ShowMinorGridLines(bool v) { minorGridVisible_ = v; }
  float GetGridLineWidth() const { return gridWidth_; }
  void SetGridLineWidth(float w) { gridWidth_ = w; }
  LineStyleEnum::LineStyle GetGridLineStyle() const { return gridStyle_; }
  void SetGridLineStyle(LineStyleEnum::LineStyle s) { gridStyle_ = s; }

private:
  unsigned gridColor_ = 0x808080;
  // 0xFFFFFFFF here makes the drawing fall back to a default grey, while in gridColor_ it stands
  // for the colour of the axes.
  unsigned sideColor_ = 0xA0A0A0;
  bool sidesVisible_ = true;
  bool gridVisible_ = true;
  bool minorGridVisible_ = false;
  float gridWidth_ = 2.0f;
  LineStyleEnum::LineStyle gridStyle_ = LineStyleEnum::Solid;
};

class GLCube3D : public Cube3D {
public:
  explicit GLCube3D(Camera* camera) : camera_(camera) {}
  // No copies: the axis signal's slot holds this object's address.
  GLCube3D(const GLCube3D&) = delete;
  GLCube3D& operator=(const GLCube3D&) = delete;
  ~GLCube3D() override;

  void SetCamera(Camera* camera) { camera_ = camera; }
  virtual void SetAxis(const boost::shared_ptr<GLAxis3D>& axes);
  virtual void Draw(PlotTitles* titles);
  virtual void DrawToGLContext(GLContext& context, PlotTitles* titles);

  void GetBackSides(std::vector<CubeEdges::CubeSide>& sides) const;
  void GetBackSideValues(std::vector<float>& sides) const;
  void UpdateSides();
  const float* WallCorners() const { return corners_; }

private:
  void DrawCube();
  void DrawCubeToGLContext(GLContext& context);
  // The grid lines of one wall as point pairs.
  void GridLines(int side, std::vector<float>& points) const;
  unsigned GridColor() const;

  // 24 corners of x, y, z, four a wall, so side s starts at s * 12; all zero until SetAxis gets
  // axes.
  float corners_[72] = {};
  // Not owned: the destructor leaves it alone, so it has to outlive its use here.
  Camera* camera_ = nullptr;
  boost::shared_ptr<GLAxis3D> axes_;
  boost::signals2::connection connection_;
};

}  // namespace OvPlot
