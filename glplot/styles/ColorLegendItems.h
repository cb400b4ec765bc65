/*
 * Declares two legend items that paint colour next to text. The first holds a list of value and
 * colour pairs between a begin and an end colour, and the second holds one colour beside the text
 * it inherits from OvLegendTextItem. Both can be measured with a GL context or with a font, and
 * drawn with a camera or into a given GL context. Layout rests on the stored symbol size and
 * margins, so these feed measuring and drawing alike.
 */
#pragma once
// Legend entries that explain colour coding: a continuous colour scale with
// its values, and one colour square with a text.

#include "glplot/styles/OvLegend.h"
#include "glplot/styles/StyleEnums.h"

#include <string>
#include <utility>
#include <vector>

namespace OvPlot {

class ColoredLegendItem : public OvLegend::OvLegendItem {
public:
  using Entry = std::pair<float, unsigned>;

  ColoredLegendItem() = default;
  // The copy is made with new and handed out as a raw pointer, so the caller has to take ownership
  // of it.
  OvLegendItem* Copy() const override { return new ColoredLegendItem(*this); }
  void GetSize(const GLContext& context, OvLegend::Orientation o, float& width, float& height) const override;
  void GetSize(OvFont& font, OvLegend::Orientation o, float& width, float& height) const override;
  void Draw(OvLegend::Orientation o, const OvRectF& rect, const OvLegend& legend, const Camera* camera) const override;
  void DrawToGLContext(GLContext& context, OvLegend::Orientation o, const OvRectF& rect,
                       const OvLegend& legend) const override;
  void InitFromConfig(const ConfigNode& node) override;
  void SaveToConfig(ConfigNode& node) const override;
  bool IsAlwaysVisible() const override { return true; }

  // Like the other inline setters here, this one just stores the value. It neither signals nor
  // redraws.
  void SetBeginColor(unsigned c) { begin_ = c; }
  unsigned GetBeginColor() const { return begin_; }
  void SetEndColor(unsigned c) { end_ = c; }
  unsigned GetEndColor() const { return end_; }
  // A step that is not positive or longer than the span gives the two ends
  // only: the colour interpolation needs two colours.
  void SetColorRange(float minimum, float maximum, float step);
  // The reference points into the item, so it must not be kept longer than the item lives.
  const std::vector<Entry>& GetEntries() const { return entries_; }
  int GetPrecision() const { return precision_; }
  void SetPrecision(int p) { precision_ = p; }
  float GetSymbolSize() const { return symbolSize_; }
  void SetSymbolSize(float s) { symbolSize_ = s; }
  float GetSymbolTextMargin() const { return textMargin_; }
  void SetSymbolTextMargin(float m) { textMargin_ = m; }

  // The value texts as written, with the item's precision.
  std::vector<std::string> GetTexts() const;

private:
  struct TextSizes {
    std::vector<std::pair<float, float>> sizes;
    float width = 0, height = 0;
  };
  TextSizes GetTextSize(OvFont& font) const;
  // Works on text sizes that were measured beforehand, so it needs neither a font nor a GL context
  // itself.
  void SizeFrom(const TextSizes& t, float s, float m, OvLegend::Orientation o, float& width, float& height) const;

  unsigned begin_ = 0x0000FF;
  unsigned end_ = 0xFF0000;
  // The span is empty until a range is set. With a range of 0 to 10, a step of 20 is longer than
  // the span and leaves just 0 and 10.
  float min_ = 0, max_ = 0;
  // Empty in a newly constructed item, so code that walks the entries must cope with none.
  std::vector<Entry> entries_;
  float symbolSize_ = 20.0f;
  float textMargin_ = 3.0f;
  int precision_ = 4;
  // Zero counts as not positive, which by the rule at SetColorRange means the two ends alone.
  float step_ = 0;
};

class ColorLegendItem : public OvLegendTextItem {
public:
  ColorLegendItem() = default;
  OvLegendItem* Copy() const override { return new ColorLegendItem(*this); }
  void GetSize(const GLContext& context, OvLegend::Orientation o, float& width, float& height) const override;
  void GetSize(OvFont& font, OvLegend::Orientation o, float& width, float& height) const override;
  void Draw(OvLegend::Orientation o, const OvRectF& rect, const OvLegend& legend, const Camera* camera) const override;
  void DrawToGLContext(GLContext& context, OvLegend::Orientation o, const OvRectF& rect,
                       const OvLegend& legend) const override;
  void InitFromConfig(const ConfigNode& node) override;
  void SaveToConfig(ConfigNode& node) const override;

  unsigned GetItemColor() const { return color_; }
  void SetItemColor(unsigned c) { color_ = c; }
  float GetSymbolTextMargin() const { return textMargin_; }
  void SetSymbolTextMargin(float m) { textMargin_ = m; }
  float GetSymbolSize() const { return symbolSize_; }
  void SetSymbolSize(float s) { symbolSize_ = s; }
  float GetSymbolMargins() const { return margins_; }
  void SetSymbolMargins(float m) { margins_ = m; }
  AttachEnum::AttachPoint GetHorisontalAttachPoint() const { return attach_; }
  void SetHorisontalAttachPoint(AttachEnum::AttachPoint p) { attach_ = p; }

private:
  OvRectF TextRect(OvLegend::Orientation o, const OvRectF& r, float s, float ts) const;

  unsigned color_ = 0xFFFFFF;
  float textMargin_ = 3.0f;
  // Symbol size and text margin start at the same 20 and 3 as in ColoredLegendItem. Change both
  // classes together if the two kinds of entry should keep matching in one legend.
  float symbolSize_ = 20.0f;
  float margins_ = 2.0f;
  AttachEnum::AttachPoint attach_ = AttachEnum::Left;
};

}  // namespace OvPlot
