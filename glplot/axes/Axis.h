/*
 * Separates what the dimensions of a plot have in common from what each has alone. Axis owns one
 * AxisScale per dimension and passes data limits, automatic scaling and zooming on to them, while
 * colours, sizes and font are held once for all. AxisSettings carries the extra grid and title
 * choices of a single dimension and is not referenced by Axis itself. Setters here only store
 * their value; the ranges move through the scaling and zoom methods.
 */
#pragma once
// The axis object of a plot: one scale per dimension and the look all
// dimensions share, how ranges follow the data, and the zoom history.

#include "glplot/axes/AxisScale.h"
#include "glplot/base/Interval.h"
#include "glplot/fonts/FontInfo.h"
#include "glplot/styles/StyleEnums.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace OvPlot {

class ConfigNode;

// Widens [min, max] by (factor - 1) x span, half on each side; a range of
// (nearly) equal bounds gets a span of 1 % of max, at least 0.1.
void ExtendRange(float& min, float& max, float factor);

// Grid-line and title settings of one dimension of the 2D axis.
class AxisSettings {
public:
  // The setters take plain integers and do not check them against these enumerations.
  enum RotationType { Horizontal = 0 };
  enum AxisTitlePosition { TitleDefault = 1 };

  int GetAnnotationRotation() const { return rotation_; }
  void SetAnnotationRotation(int v) { rotation_ = v; }
  int GetAxisTitlePosition() const { return titlePosition_; }
  void SetAxisTitlePosition(int v) { titlePosition_ = v; }
  bool IsGridLinesVisible() const { return gridVisible_; }
  void SetGridLinesVisible(bool v) { gridVisible_ = v; }
  LineStyleEnum::LineStyle GetGridLineStyle() const { return gridStyle_; }
  void SetGridLineStyle(LineStyleEnum::LineStyle v) { gridStyle_ = v; }
  unsigned GetGridLineColor() const { return gridColor_; }
  void SetGridLineColor(unsigned v) { gridColor_ = v; }
  float GetGridLineWidth() const { return gridWidth_; }
  void SetGridLineWidth(float v) { gridWidth_ = v; }

  // Attributes missing from the node leave the current values, so the defaults below hold for a
  // fresh object.
  void InitFromConfig(const ConfigNode& node);
  void SaveToConfig(ConfigNode& node) const;

private:
  int rotation_ = 0;
  int titlePosition_ = 1;
  bool gridVisible_ = true;
  LineStyleEnum::LineStyle gridStyle_ = LineStyleEnum::Solid;
  unsigned gridColor_ = 0xD3D3D3;
  float gridWidth_ = 1.0f;
};

// The number of dimensions is fixed by the constructor; no method adds or removes a scale.
// Subclasses can replace the virtual methods, and the scaling logic is shared by all.
class Axis {
public:
  explicit Axis(int dimensions);
  // Settings and font only: the copy has default scales and no zoom history.
  Axis(const Axis& o);
  Axis& operator=(const Axis& o);
  virtual ~Axis();
  // The caller owns the returned object. A subclass must override this, or its clone is a plain
  // Axis without the subclass's part.
  virtual Axis* Clone() const { return new Axis(*this); }
  // InitFromConfig calls this for a font it has read, but the constructors and assignment set
  // font_ directly, so an override is not told of those.
  virtual void SetFontInfo(const FontInfo& info) { font_ = info; }
  virtual void InitFromConfig(const ConfigNode& node);
  virtual void SaveToConfig(ConfigNode& node) const;
  virtual void SetAxisProportions(float x, float y, float z);

  // The index is not checked and must lie in 0..SizeDimensions()-1. The reference stays valid for
  // the life of the axis, since assignment keeps the scales.
  AxisScale& GetAxis(int dimension) { return *scales_[dimension]; }
  const AxisScale& GetAxis(int dimension) const { return *scales_[dimension]; }
  unsigned SizeDimensions() const { return unsigned(scales_.size()); }

  void SetDataLimits(const std::vector<Interval>& limits);
  void AutoScaleAxes(const std::vector<Interval>& limits);
  void UpdateAutoScaleAxes(const std::vector<Interval>& limits);
  bool ShouldResetScales(const std::vector<Interval>& limits) const;
  void AutoScaleAdjust();
  void GetAutoScaleRange(int dimension, float& min, float& max, AxisScale::AutoScaleType type) const;
  void ZoomScale(const std::vector<Interval>& ranges, bool push);
  void ZoomBack();
  bool IsZoomed() const { return !zoomHistory_.empty(); }

  float GetScaleAutoAdjust() const { return autoAdjust_; }
  void SetScaleAutoAdjust(float v) { autoAdjust_ = v; }
  unsigned GetColor() const { return color_; }
  void SetColor(unsigned v) { color_ = v; }
  unsigned GetAnnotationColor() const { return annotationColor_; }
  void SetAnnotationColor(unsigned v) { annotationColor_ = v; }
  float GetLineWidth() const { return lineWidth_; }
  void SetLineWidth(float v) { lineWidth_ = v; }
  float GetTickSize() const { return tickSize_; }
  void SetTickSize(float v) { tickSize_ = v; }
  float GetMinorTickSize() const { return minorTickSize_; }
  void SetMinorTickSize(float v) { minorTickSize_ = v; }
  DirectionTypeEnum::DirectionType GetTickRotation() const { return tickRotation_; }
  void SetTickRotation(DirectionTypeEnum::DirectionType v) { tickRotation_ = v; }
  bool IsMinorTicksVisible() const { return minorTicksVisible_; }
  void SetMinorTicksVisible(bool v) { minorTicksVisible_ = v; }
  bool IsTicksVisible() const { return ticksVisible_; }
  void SetTicksVisible(bool v) { ticksVisible_ = v; }
  float GetFontScaleFactor() const { return fontScale_; }
  void SetFontScaleFactor(float v) { fontScale_ = v; }
  float GetAnnotationDistance() const { return annotationDistance_; }
  void SetAnnotationDistance(float v) { annotationDistance_ = v; }
  bool IsAutoScale() const { return autoScale_; }
  // Sets the flag alone; no scale changes until AutoScaleAxes or UpdateAutoScaleAxes next runs.
  // Either may set it back to true when the data no longer meets the shown ranges.
  void SetAutoScale(bool v) { autoScale_ = v; }
  unsigned GetAxisArrowsColor() const { return arrowsColor_; }
  void SetAxisArrowsColor(unsigned v) { arrowsColor_ = v; }
  bool IsAxisArrowsVisible() const { return arrowsVisible_; }
  void ShowAxisArrows(bool v) { arrowsVisible_ = v; }
  const FontInfo& GetFontInfo() const { return font_; }
  // The index must be 0, 1 or 2, whatever the number of dimensions.
  float GetProportion(int i) const { return proportions_[i]; }

private:
  void CopySettings(const Axis& o);

  std::vector<boost::shared_ptr<AxisScale>> scales_;
  // Factor for ExtendRange: 1.08 adds 8 % of the span, 4 % on each side.
  float autoAdjust_ = 1.08f;
  unsigned color_ = 0x000000;
  unsigned annotationColor_ = 0xFFFFFFFF;
  float lineWidth_ = 1.0f;
  float tickSize_ = 0.05f;
  float minorTickSize_ = 0.025f;
  DirectionTypeEnum::DirectionType tickRotation_ = DirectionTypeEnum::In;
  bool minorTicksVisible_ = true;
  bool ticksVisible_ = true;
  float fontScale_ = 1.0f;
  float annotationDistance_ = 0.05f;
  // While false, new data limits are recorded but the ranges stay, as long as they overlap the
  // data in every dimension compared.
  bool autoScale_ = true;
  unsigned arrowsColor_ = 0xFFFFFFFF;
  bool arrowsVisible_ = true;
  FontInfo font_;
  float proportions_[3] = {1.0f, 1.0f, 1.0f};
  // Oldest entry first, each with one interval per dimension. The front is the range shown before
  // the first zoom, which GetAutoScaleRange uses when no data limits are known.
  std::vector<std::vector<Interval>> zoomHistory_;
};

}  // namespace OvPlot
