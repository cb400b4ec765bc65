#pragma once
// The axis pair of the 2D plot: layout of the plot area inside the given
// rectangle (pixels, y down), conversions between pixels and data values,
// the axis hit test and the drawing of lines, ticks, grid and texts.

#include "glplot/axes/Axis.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace OvPlot {

class GLContext;
class OvFont;
class OvRectF;
class Plot2DData;
class PlotTitles;
struct OvPoint;
struct OvPointF;

class GLAxis2D : public Axis {
public:
  GLAxis2D();
  // The copy starts without titles, data and font.
  GLAxis2D(const GLAxis2D& o);
  // Shares the source's titles, data and font.
  GLAxis2D& operator=(const GLAxis2D& o);
  ~GLAxis2D() override;
  Axis* Clone() const override { return new GLAxis2D(*this); }
  void SetFontInfo(const FontInfo& info) override;
  void InitFromConfig(const ConfigNode& node) override;
  void SaveToConfig(ConfigNode& node) const override;

  AxisSettings& GetAxisSettings(int dimension) { return settings_[dimension]; }
  const AxisSettings& GetAxisSettings(int dimension) const { return settings_[dimension]; }
  void SetTitles(boost::shared_ptr<PlotTitles> titles) { titles_ = std::move(titles); }
  boost::shared_ptr<PlotTitles> GetTitles() const { return titles_; }
  void SetPlotData(boost::shared_ptr<Plot2DData> data) { data_ = std::move(data); }
  boost::shared_ptr<Plot2DData> GetPlotData() const { return data_; }
  float GetAxisArrowsWidth() const { return arrowsWidth_; }
  void SetAxisArrowsWidth(float v) { arrowsWidth_ = v; }
  float GetAxisArrowsLength() const { return arrowsLength_; }
  void SetAxisArrowsLength(float v) { arrowsLength_ = v; }
  float GetPlotAreaDistance() const { return plotAreaDistance_; }
  void SetPlotAreaDistance(float v) { plotAreaDistance_ = v; }

  void SetLabelScale(int dimension);
  bool HasAxisTitle(int dimension) const;
  std::string GetAxisTitle(int dimension) const;

  boost::shared_ptr<OvFont> GetAnnotationFont(GLContext& context) const;
  boost::shared_ptr<OvFont> GetAnnotationFont() const { return font_; }
  void InitGLContext(GLContext&) {}

  void GetPlotAreaRect(GLContext& context, const OvRectF& outer, OvRectF& plotArea) const;
  bool GetCoord(const OvRectF& plotArea, const OvPointF& point, float& x, float& y) const;
  bool GetPixel(const OvRectF& plotArea, const OvPointF& value, float& x, float& y) const;
  int GetAxisArea(GLContext& context, const OvRectF& outer, const OvPoint& point) const;

  void DrawToGLContext(GLContext& context, const OvRectF& outer) const;

  // The tick texts of a dimension with their data positions, as drawn.
  struct Annotation {
    float position;
    std::string text;
  };
  std::vector<Annotation> GetAnnotations(int dimension) const;

private:
  friend struct GLAxis2DTestAccess;
  struct Layout {
    float left, right, bottom, top;
  };
  // The layout of the plot area inside outer, measured with font. A Y
  // title at a position other than 0 and 1 stands above the axis when
  // titleAboveUnlessLeft is set, and adds no distance otherwise.
  Layout LayOut(GLContext& context, OvFont& font, const OvRectF& outer, bool geometric,
                bool titleAboveUnlessLeft) const;
  // The plot area's edges as a font that turns lays them out, measured
  // with the annotation font as it is (nothing is pushed): left and right
  // as xMin and xMax, bottom and top as yMin and yMax.
  void GetAxisMinMaxCoords(GLContext& context, const OvRectF& outer, float& xMin, float& xMax, float& yMin,
                           float& yMax) const;
  // The hit tests of GetAxisArea for a font that turns and for a bitmap
  // or pixmap font.
  int GetRotatableAxesArea(OvFont& font, const OvRectF& outer, const OvPoint& point) const;
  int GetBitmapAxesArea(OvFont& font, const OvRectF& outer, const OvPoint& point) const;
  bool ShowsDataLabels(int dimension) const;
  void GetAnnotationSize(OvFont& font, int dimension, float& width, float& height) const;
  void AdjustXCoord(OvFont& font, float& right, float& leftMargin) const;
  float AdjustYCoord(OvFont& font, float bottom, float top) const;
  std::string FirstText(int dimension) const;
  std::string LastText(int dimension) const;

  void DrawRotatableAxesToGLContext(GLContext& c, const OvRectF& outer) const;
  void DrawBitmapAxesToGLContext(GLContext& c, const OvRectF& outer) const;
  void RenderTicksToGLContext(GLContext& c, int dimension, float a, float b, float axis, bool minor) const;
  void RenderGridToGLContext(GLContext& c, int dimension, float a, float b, float from, float to) const;
  void DrawAnnotationsToGLContext(GLContext& c, int dimension, float a, float b, float base, bool rotatable,
                                  float annotationHeight) const;
  void SetAnnotationColor(GLContext& c) const;

  float arrowsWidth_ = 6.0f;
  float arrowsLength_ = 14.0f;
  float plotAreaDistance_ = 5.0f;
  std::vector<AxisSettings> settings_;
  boost::shared_ptr<PlotTitles> titles_;
  boost::shared_ptr<Plot2DData> data_;
  mutable boost::shared_ptr<OvFont> font_;
};

}  // namespace OvPlot
