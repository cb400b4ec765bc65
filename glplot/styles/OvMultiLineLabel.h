#pragma once
// Lines of text in a framed box at a fixed place of the plot window: the
// plots' header and footer.

#include "glplot/styles/OvBorderStyle.h"
#include "glplot/styles/OvLabelStyle.h"

#include <boost/shared_ptr.hpp>
#include <boost/signals2/signal.hpp>

#include <string>
#include <utility>
#include <vector>

namespace OvPlot {

class GLContext;
class OvFont;

class OvMultiLineLabel : public OvLabelStyle, public OvBorderStyle {
public:
  OvMultiLineLabel();
  OvMultiLineLabel(const OvMultiLineLabel& o);
  OvMultiLineLabel& operator=(const OvMultiLineLabel& o);
  ~OvMultiLineLabel() override;

  void SetFontInfo(const FontInfo& info) override;
  void InitFromConfig(const ConfigNode& node) override;
  void SaveToConfig(ConfigNode& node) const override;
  virtual void Init();
  virtual void InitGLContext(GLContext&) {}
  virtual void Draw(const Vector3D& anchor, float scale) const;
  virtual void DrawToGLContext(GLContext& context, const Vector3D& anchor, float scale) const;

  // Splits at new lines (a line's closing carriage return dropped, no empty
  // line after a final new line); emits TextChangedSignal when notify is set
  // and the text is not empty.
  void SetText(const std::string& text, bool notify);
  std::string GetText() const;
  unsigned GetNumLines() const { return unsigned(lines_.size()); }
  bool empty() const { return lines_.empty(); }
  float GetLineDistance() const { return lineDistance_; }
  void SetLineDistance(float d) { lineDistance_ = d; }

  void SetFont(boost::shared_ptr<OvFont> font) { font_ = std::move(font); }
  // Made on first use (or for another context); an unknown family falls
  // back to the default font name.
  boost::shared_ptr<OvFont> GetFont(const GLContext* context) const;
  OvFont* GetFontPointer() const { return GetFont(nullptr).get(); }

  void GetSize(OvFont& font, float& width, float& height, float lineDistance,
               std::vector<std::pair<float, float>>& sizes) const;
  void GetRect(OvRectF& rect, const OvRectF& area) const;
  void GetRect(GLContext& context, OvRectF& rect, const OvRectF& area) const;

  boost::signals2::signal<void()> TextChangedSignal;

private:
  void DrawLines(GLContext* context, OvFont& font, const Vector3D& anchor) const;

  std::vector<std::string> lines_;
  float lineDistance_ = 4.0f;
  mutable boost::shared_ptr<OvFont> font_;
};

}  // namespace OvPlot
