/*
 * Combines a shared style, which supplies title, visibility and change signal, with a separate
 * copy that is what gets drawn. The layout settings are plain numbers read afresh by the size and
 * drawing methods, so a setter takes effect at the next size query or draw without rebuilding the
 * copy.
 */
#pragma once
// A legend entry that shows one symbol style: the symbol, turned so that its
// shape shows, then the style's title. It follows the style's changes.

#include "glplot/base/Vector3D.h"
#include "glplot/styles/OvLegend.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/trackable.hpp>

namespace OvPlot {

class SymbolStyle;

class SymbolStyleLegendItem : public OvLegendTextItem, public boost::signals2::trackable {
public:
  explicit SymbolStyleLegendItem(const boost::shared_ptr<SymbolStyle>& style);
  SymbolStyleLegendItem(const SymbolStyleLegendItem& o);
  SymbolStyleLegendItem& operator=(const SymbolStyleLegendItem& o);
  ~SymbolStyleLegendItem() override;

  // The new item belongs to the caller.
  OvLegendItem* Copy() const override { return new SymbolStyleLegendItem(*this); }
  void GetSize(const GLContext& context, OvLegend::Orientation o, float& width, float& height) const override;
  void GetSize(OvFont& font, OvLegend::Orientation o, float& width, float& height) const override;
  void Draw(OvLegend::Orientation o, const OvRectF& rect, const OvLegend& legend,
            const Camera* camera) const override;
  void DrawToGLContext(GLContext& context, OvLegend::Orientation o, const OvRectF& rect,
                       const OvLegend& legend) const override;
  void InitFromConfig(const ConfigNode& node) override;
  void SaveToConfig(ConfigNode& node) const override;
  bool IsVisible() const override;

  float GetSymbolTextMargin() const { return textMargin_; }
  void SetSymbolTextMargin(float v) { textMargin_ = v; }
  float GetSymbolSize() const { return symbolSize_; }
  void SetSymbolSize(float v) { symbolSize_ = v; }
  float GetRotation() const { return rotation_; }
  void SetRotation(float v) { rotation_ = v; }
  float GetSymbolMargins() const { return symbolMargins_; }
  void SetSymbolMargins(float v) { symbolMargins_ = v; }
  const Vector3D& GetRotationVector() const { return rotationVector_; }
  const boost::shared_ptr<SymbolStyle>& GetStyle() const { return style_; }

private:
  void UpdateSymbolStyle();
  // The style passed in is not used; the copy is rebuilt from style_.
  void OnStyleChanged(SymbolStyle*) { UpdateSymbolStyle(); }
  void Connect();
  // Window point of the symbol box centre in the orthographic set-up.
  void SymbolCentre(const OvRectF& r, float s, double& ox, double& oy) const;

  boost::shared_ptr<SymbolStyle> style_;
  // Copy of style_ with scale and size set to 1; UpdateSymbolStyle replaces it.
  boost::shared_ptr<SymbolStyle> drawn_;
  float textMargin_ = 3.0f;
  // Side of the square box including its margins, so the symbol itself gets symbolSize_ - 2 *
  // symbolMargins_, 16 with these defaults.
  float symbolSize_ = 20.0f;
  // In degrees, as glRotatef expects.
  float rotation_ = 20.0f;
  float symbolMargins_ = 2.0f;
  // Axis of the turn. It need not have length 1, because glRotatef normalises it.
  Vector3D rotationVector_{1, 1, 1};
};

}  // namespace OvPlot
