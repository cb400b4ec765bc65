#pragma once
// The three axes of the 3D plot on the cube edges that lie on the cube's
// outline for the current camera: axis line, ticks and tick values, plus
// arrows with the axis titles from the cube's minimum corner.

#include "glplot/axes/Axis.h"
#include "glplot/base/Vector3D.h"
#include "glplot/plots/PlotPartEnum.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <string>
#include <vector>

namespace OvPlot {

class Camera;
class GLContext;
class OvFont;
class OvLabel;
class PlotTitles;

class CubeEdges {
public:
  enum CubeSide { YMaxSide = 0, YMinSide = 1, ZMaxSide = 2, ZMinSide = 3, XMinSide = 4, XMaxSide = 5 };
  // The side numbered exactly `value`; YMaxSide for anything else.
  static CubeSide SideFromValue(float value);
  static const float* InwardNormal(CubeSide side);

  struct Edge {
    float first = 0.0f;
    float second = 0.0f;
    CubeSide GetSide1() const { return SideFromValue(first); }
    CubeSide GetSide2() const { return SideFromValue(second); }
  };
};

class GLAxis3D : public Axis {
public:
  struct EdgePlacement {
    float origin[3] = {0, 0, 0};
    float facingNormal[3] = {0, 0, 0};
    float upReference[3] = {0, 0, 0};
    int labelSense = 0;
    int tickSense = 0;
    int dimension = 0;
    float tickDirection[3] = {0, 0, 0};
  };

  explicit GLAxis3D(Camera* camera);
  GLAxis3D(const GLAxis3D& o);
  GLAxis3D& operator=(const GLAxis3D&) = delete;
  ~GLAxis3D() override;
  Axis* Clone() const override { return new GLAxis3D(*this); }
  void SetFontInfo(const FontInfo& info) override;
  void SetAxisProportions(float x, float y, float z) override;

  void SetCamera(Camera* camera) { camera_ = camera; }
  Camera* GetCamera() const { return camera_; }
  void SetAnnotationFont(boost::shared_ptr<OvFont> font) { annotationFont_ = std::move(font); }
  boost::shared_ptr<OvFont> GetAnnotationFont() const;

  void Draw(PlotTitles* titles) const;
  void DrawToGLContext(GLContext& context, PlotTitles* titles) const;
  unsigned DrawWithNames(PlotTitles* titles, unsigned first) const;
  PlotPartEnum::Part GetPickedPart(unsigned first, unsigned picked) const;

  std::vector<CubeEdges::Edge> GetOutlineEdges() const;
  const EdgePlacement& GetPlacement(int a, int b) const { return placements_[a][b]; }
  const float (*GetSideCorners(int side) const)[3] { return corners_[side]; }
  float ValueToCube(int dimension, const AxisScale& scale, float value) const;
  // Degrees about the dimension's axis for a label sense.
  static float RotateAboutDimension(int sense);
  void OrientAnnotationLabel(const EdgePlacement& placement, OvLabel& label) const;

  // A tick number's place on the screen: its box in window pixels.
  struct ScreenBox {
    float left = 0, bottom = 0, right = 0, top = 0;
  };
  // Which of an edge's tick numbers are drawn, in the order of the major
  // ticks, from their boxes on the screen (through the camera, in the given
  // font, beside their anchors as the labels hang from them): every k-th
  // number, k the least that keeps them a third of their height apart, so
  // that an edge seen short or at a slant is thinned evenly; and of those,
  // none that comes within a number's height of one in taken (the axis
  // titles and the numbers of the edges drawn earlier), so that two edges
  // meeting at a corner do not run on as one column. The boxes of the numbers drawn are added to
  // taken.
  std::vector<bool> ShownAnnotations(const EdgePlacement& placement, OvFont& font, bool geometric,
                                     std::vector<ScreenBox>& taken) const;

  boost::signals2::signal<void()> AxisChanged;

  float xmin = -1, xmax = 1, ymin = -1, ymax = 1, zmin = -1, zmax = 1;

private:
  void UpdateEdgePlacements();
  void UpdateSideCorners();
  unsigned AnnotationColor() const;
  Vector3D ArrowTip(int dimension) const;
  // The boxes on the screen of the axis titles at the arrows' tips, added
  // to the drawn numbers': the numbers give way to the titles.
  void NoteTitleBoxes(PlotTitles* titles, OvFont* font, bool geometric) const;
  // A text's box on the screen as OvLabel draws it at the anchor at, at the
  // given distance (in the scene) from it.
  ScreenBox TextBoxOnScreen(const std::string& text, const Vector3D& at, AttachEnum::AttachPoint attach, float distance,
                            OvFont& font, bool geometric) const;
  void DrawArrowsAndTitles(PlotTitles* titles) const;
  void DrawArrowsAndTitlesToGLContext(GLContext& context, PlotTitles* titles) const;
  void DrawEdgeAxis(const EdgePlacement& p) const;
  void DrawEdgeAxisToGLContext(GLContext& context, const EdgePlacement& p) const;
  void TickSegments(const EdgePlacement& p, std::vector<float>& points) const;
  float TickAngle(const EdgePlacement& p) const;
  void DrawAnnotations(const EdgePlacement& p, GLContext* context) const;

  Camera* camera_ = nullptr;
  const float arrowExtension_ = 0.3f;
  EdgePlacement placements_[6][6];
  float corners_[6][4][3] = {};
  mutable boost::shared_ptr<OvFont> annotationFont_;
  // The tick numbers' boxes of the drawing in progress.
  mutable std::vector<ScreenBox> drawnAnnotations_;
};

}  // namespace OvPlot
