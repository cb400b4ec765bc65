#include "glplot/styles/ColorLegendItems.h"

#include "glplot/base/OvGeometry.h"
#include "glplot/base/OvRGB.h"
#include "glplot/context/GLHelpers.h"
#include "glplot/draw/GLContext.h"
#include "glplot/draw/GLRectangle2D.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/settings/ConfigObj.h"

#include <GL/gl.h>

#include <cmath>
#include <locale>
#include <memory>
#include <sstream>

namespace OvPlot {

namespace {

float ColorItemRound(float v) { return std::floor(v + 0.5f); }
OvFont& ColorItemContextFont(const GLContext& context) { return const_cast<OvFont&>(context.GetFont()); }

void ShadedSquare(const OvRectF& r, unsigned a, unsigned b, bool horizontal) {
  auto color = [](unsigned c) { glColor4ub((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 255); };
  // Window frame, y down: the lower edge is the larger y.
  glBegin(GL_QUADS);
  if (horizontal) {
    color(a), glVertex2f(r.Left(), r.Bottom()), glVertex2f(r.Left(), r.Top());
    color(b), glVertex2f(r.Right(), r.Top()), glVertex2f(r.Right(), r.Bottom());
  } else {
    color(a), glVertex2f(r.Left(), r.Bottom()), glVertex2f(r.Right(), r.Bottom());
    color(b), glVertex2f(r.Right(), r.Top()), glVertex2f(r.Left(), r.Top());
  }
  glEnd();
}

}  // namespace

// ---- colour scale ---------------------------------------------------------------------

void ColoredLegendItem::SetColorRange(float minimum, float maximum, float step) {
  const float span = maximum - minimum;
  int n = (step > 0 && std::isfinite(span / step)) ? int(span / step) : 0;
  if (n < 1) n = 1;
  const unsigned c = unsigned(n) + 1;
  min_ = minimum, max_ = maximum, step_ = step;
  entries_.clear();
  std::vector<unsigned> colors;
  OvRGB::InterpolateColors(begin_, end_, colors, c);
  if (colors.size() < c) colors.resize(c, end_);
  entries_.emplace_back(minimum, colors[0]);
  float v = minimum;
  for (unsigned i = 1; i + 1 < c; ++i) {
    v += step;
    entries_.emplace_back(v, colors[i]);
  }
  entries_.emplace_back(maximum, colors[c - 1]);
}

std::vector<std::string> ColoredLegendItem::GetTexts() const {
  std::vector<std::string> out;
  for (const Entry& e : entries_) {
    std::ostringstream o;
    o.imbue(std::locale::classic());
    o.precision(precision_);
    // A running sum of steps meant to reach zero is written as zero.
    const float v = std::fabs(e.first) < std::fabs(step_) * 1e-5f ? 0.0f : e.first;
    o << v;
    out.push_back(o.str());
  }
  return out;
}

ColoredLegendItem::TextSizes ColoredLegendItem::GetTextSize(OvFont& font) const {
  TextSizes t;
  for (const std::string& s : GetTexts()) {
    float w = 0, h = 0;
    font.GetTextSize(s, w, h);
    w = ColorItemRound(w), h = ColorItemRound(h);
    t.sizes.emplace_back(w, h);
    t.width = std::max(t.width, w);
    t.height = std::max(t.height, h);
  }
  return t;
}

void ColoredLegendItem::SizeFrom(const TextSizes& t, float s, float m, OvLegend::Orientation o, float& width,
                                 float& height) const {
  width = height = 0;
  if (t.sizes.empty()) return;
  const float E = float(t.sizes.size());
  if (o == OvLegend::Vertical) {
    width = t.width + m + s;
    height = s * (E - 1) + t.sizes.front().second / 2 + t.sizes.back().second / 2;
  } else {
    width = s * (E - 1) + t.sizes.front().first / 2 + t.sizes.back().first / 2;
    height = t.height + m + s;
  }
}

void ColoredLegendItem::GetSize(OvFont& font, OvLegend::Orientation o, float& width, float& height) const {
  SizeFrom(GetTextSize(font), symbolSize_, textMargin_, o, width, height);
}

void ColoredLegendItem::GetSize(const GLContext& c, OvLegend::Orientation o, float& width, float& height) const {
  SizeFrom(GetTextSize(ColorItemContextFont(c)), c.LPtoDP(symbolSize_), c.LPtoDP(textMargin_), o, width, height);
}

void ColoredLegendItem::Draw(OvLegend::Orientation o, const OvRectF& R, const OvLegend& legend,
                             const Camera*) const {
  OvFont* font = legend.GetFontPointer();
  if (!font || entries_.size() < 2) return;
  const TextSizes t = GetTextSize(*font);
  const std::vector<std::string> texts = GetTexts();
  const float s = symbolSize_, m = textMargin_;
  const size_t E = entries_.size();
  glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT);
  glShadeModel(GL_SMOOTH);
  if (o == OvLegend::Vertical) {
    const float B = R.Bottom();
    const float h0 = t.sizes.front().second;
    for (size_t k = 0; k + 1 < E; ++k)
      ShadedSquare(OvRectF(R.Left(), B - h0 / 2 - (k + 1) * s, s, s), entries_[k].second, entries_[k + 1].second, false);
    glShadeModel(GL_FLAT);
    glSetColor(legend.GetBorderColor(), 1.0f);
    for (size_t k = 0; k < E; ++k) {
      float x = R.Left() + s + m;
      const float w = t.sizes[k].first;
      if (w < t.width) {
        if (legend.GetTextAdjust() == OvLabelStyle::AdjustRight) x += t.width - w;
        if (legend.GetTextAdjust() == OvLabelStyle::AdjustCenter) x += t.width / 2 - w / 2;
      }
      glRasterPos2f(x, B - k * s);
      font->Render(texts[k]);
    }
  } else {
    for (size_t k = 0; k + 1 < E; ++k)
      ShadedSquare(OvRectF(R.Left() + k * s, R.Top(), s, s), entries_[k].second, entries_[k + 1].second, true);
    glShadeModel(GL_FLAT);
    glSetColor(legend.GetBorderColor(), 1.0f);
    float lastRight = 0;
    for (size_t k = 0; k < E; ++k) {
      const float half = std::floor(t.sizes[k].first / 2 + 0.5f);
      const float L = R.Left() + k * s - half;
      if (L <= lastRight) continue;
      glRasterPos2f(L, R.Top() + s + m + t.sizes[k].second);
      font->Render(texts[k]);
      lastRight = L + 2 * half;
    }
  }
  glPopAttrib();
}

void ColoredLegendItem::DrawToGLContext(GLContext& c, OvLegend::Orientation o, const OvRectF& R,
                                        const OvLegend& legend) const {
  if (entries_.size() < 2) return;
  if (boost::shared_ptr<OvFont> f = legend.GetFont(&c)) c.SetFont(f->GetFontInfo());
  OvFont& font = ColorItemContextFont(c);
  const TextSizes t = GetTextSize(font);
  const std::vector<std::string> texts = GetTexts();
  const bool vertical = o == OvLegend::Vertical;
  const float s = vertical ? c.LPtoDP(symbolSize_) : symbolSize_;
  const float m = vertical ? c.LPtoDP(textMargin_) : textMargin_;
  const size_t E = entries_.size();
  c.PushAttrib(GL_LIGHTING_BIT);
  c.ShadeModel(GL_SMOOTH);
  // The squares are shaded from one scale point to the next, so a printed or
  // saved scale runs as smoothly as the one on screen.
  std::unique_ptr<GLRectangle2D> square(c.MakeRectangle2D());
  if (square) {
    square->SetBorderVisible(false);
    square->SetHorisontalShading(!vertical);
  }
  c.SetPolygonMode(SymbolDrawStyleEnum::Fill);
  const float B = R.Bottom();
  const float h0 = t.sizes.front().second;
  for (size_t k = 0; k + 1 < E; ++k) {
    const OvRectF r = vertical ? OvRectF(R.Left(), B - h0 / 2 - (k + 1) * s, s, s)
                               : OvRectF(R.Left() + k * std::trunc(s), R.Top(), s, s);
    if (square) {
      square->SetPosition(r);
      square->SetColor(entries_[k].second);
      square->SetSecondaryColor(entries_[k + 1].second);
      square->DrawToGLContext(c);
    } else {
      // A context without rectangles of its own: each square in the colour
      // of its lower end.
      c.SetColor(entries_[k].second, 1.0f);
      c.DrawRectangle(r);
    }
  }
  square.reset();
  c.ShadeModel(GL_FLAT);
  c.SetColor(legend.GetBorderColor(), 1.0f);
  const bool north = AttachEnum::IsAttachedNorth(c.GetDefaultTextAttach());
  if (vertical) {
    for (size_t k = 0; k < E; ++k) {
      float x = R.Left() + s + m;
      const float w = t.sizes[k].first, h = t.sizes[k].second;
      if (R.Width() > w) {
        if (legend.GetTextAdjust() == OvLabelStyle::AdjustRight) x = R.Right() - w;
        if (legend.GetTextAdjust() == OvLabelStyle::AdjustCenter) x += (R.Width() - s - m) / 2 - w / 2;
      }
      c.DrawString(x, north ? B - k * s - h : B - k * s, 0, texts[k], 0);
    }
  } else {
    float lastRight = 0;
    for (size_t k = 0; k < E; ++k) {
      const float half = std::floor(t.sizes[k].first / 2 + 0.5f);
      const float L = R.Left() + k * s - half;
      if (L <= lastRight) continue;
      c.RasterPos(L, R.Top() + s + m + t.sizes[k].second, 0);
      c.Render(texts[k]);
      lastRight = L + 2 * half;
    }
  }
  c.PopAttrib();
}

void ColoredLegendItem::InitFromConfig(const ConfigNode& node) {
  if (node.HasAttribute("BeginColor")) begin_ = GetAttributeColor(node, "BeginColor");
  if (node.HasAttribute("EndColor")) end_ = GetAttributeColor(node, "EndColor");
  node.TryGetFloat("SymbolSize", symbolSize_);
  node.TryGetFloat("SymbolTextMargin", textMargin_);
  node.TryGetInt("Precision", precision_);
}

void ColoredLegendItem::SaveToConfig(ConfigNode& node) const {
  SetAttributeColor(node, "BeginColor", begin_);
  SetAttributeColor(node, "EndColor", end_);
  node.SetFloatAttribute("SymbolSize", symbolSize_);
  node.SetFloatAttribute("SymbolTextMargin", textMargin_);
  node.SetIntAttribute("Precision", precision_);
}

// ---- colour square with text ----------------------------------------------------------

void ColorLegendItem::GetSize(OvFont& font, OvLegend::Orientation o, float& width, float& height) const {
  OvLegendTextItem::GetSize(font, o, width, height);
  if (GetText().empty()) return;
  const float s = symbolSize_, t = textMargin_;
  const bool beside = o == OvLegend::Vertical || attach_ == AttachEnum::Left || attach_ == AttachEnum::Right;
  if (beside) {
    width += t + s;
    height = std::max(height, s);
  } else if (attach_ == AttachEnum::TopLeft) {
    width = std::max(width, s);
    height += t + s;
  }
}

void ColorLegendItem::GetSize(const GLContext& c, OvLegend::Orientation o, float& width, float& height) const {
  OvLegendTextItem::GetSize(c, o, width, height);
  if (GetText().empty()) return;
  const float s = c.LPtoDP(symbolSize_), t = c.LPtoDP(textMargin_);
  const bool beside = o == OvLegend::Vertical || attach_ == AttachEnum::Left || attach_ == AttachEnum::Right;
  if (beside) {
    width += t + s;
    height = std::max(height, s);
  } else if (attach_ == AttachEnum::TopLeft) {
    width = std::max(width, symbolSize_) < s ? s : std::max(width, s);
    height += t + s;
  }
}

OvRectF ColorLegendItem::TextRect(OvLegend::Orientation o, const OvRectF& r, float s, float ts) const {
  if (o == OvLegend::Vertical || attach_ == AttachEnum::Left || attach_ == AttachEnum::Right)
    return OvRectF(r.Left() + ts, r.Top(), r.Width() - ts, s);
  if (attach_ == AttachEnum::TopLeft) return OvRectF(r.Left(), r.Top() + ts, r.Width(), r.Height() - ts);
  return OvRectF(r.Left(), r.Top(), s, s);
}

void ColorLegendItem::Draw(OvLegend::Orientation o, const OvRectF& r, const OvLegend& legend,
                           const Camera* camera) const {
  const float s = symbolSize_;
  glPushAttrib(GL_CURRENT_BIT | GL_POLYGON_BIT);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glSetColor(color_, 1.0f);
  glRectf(r.Left(), r.Top(), r.Left() + s, r.Top() + s);
  glPopAttrib();
  OvLegendTextItem::Draw(o, TextRect(o, r, s, textMargin_ + s), legend, camera);
}

void ColorLegendItem::DrawToGLContext(GLContext& c, OvLegend::Orientation o, const OvRectF& r,
                                      const OvLegend& legend) const {
  const float s = c.LPtoDP(symbolSize_);
  c.SetColor(color_, 1.0f);
  c.SetPolygonMode(SymbolDrawStyleEnum::Fill);
  c.DrawRectangle(OvRectF(r.Left(), r.Top(), s, s));
  OvLegendTextItem::DrawToGLContext(c, o, TextRect(o, r, s, c.LPtoDP(textMargin_ + symbolSize_)), legend);
}

void ColorLegendItem::InitFromConfig(const ConfigNode& node) {
  if (node.HasAttribute("ItemColor")) color_ = GetAttributeColor(node, "ItemColor");
  node.TryGetFloat("SymbolTextMargin", textMargin_);
  node.TryGetFloat("SymbolSize", symbolSize_);
  node.TryGetFloat("SymbolMargins", margins_);
  int a = int(attach_);
  if (node.TryGetInt("HorisontalAttachPoint", a) && a >= 0 && a <= 8) attach_ = AttachEnum::AttachPoint(a);
}

void ColorLegendItem::SaveToConfig(ConfigNode& node) const {
  SetAttributeColor(node, "ItemColor", color_);
  node.SetFloatAttribute("SymbolTextMargin", textMargin_);
  node.SetFloatAttribute("SymbolSize", symbolSize_);
  node.SetFloatAttribute("SymbolMargins", margins_);
  node.SetIntAttribute("HorisontalAttachPoint", int(attach_));
}

}  // namespace OvPlot
