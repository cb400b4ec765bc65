/*
 * Turns fonts, tick texts and titles into the pixel margins that a pair of 2D axes needs, and maps
 * points through the rectangle left over. GetAnnotationFont fills a font cache for the current
 * context; GetAnnotationSize and the two Adjust methods measure with that font, and LayOut adds
 * the results up into the edges that GetPlotAreaRect hands out. GetCoord and GetPixel need no
 * font, just that rectangle and the scale ranges. The hit tests build their own bands from the
 * same measurements, so a change to the margins in LayOut has to be carried over to them. Where
 * the attached data has labels, these take the place of the tick numbers throughout.
 */
#include "glplot/axes/GLAxis2D.h"

#include "glplot/axes/PlotTitles.h"
#include "glplot/base/OvGeometry.h"
#include "glplot/draw/GLContext.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/plots/Plot2DData.h"
#include "glplot/plots/PlotPartEnum.h"
#include "glplot/settings/ConfigObj.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>

namespace OvPlot {

namespace {

// The classic locale keeps the decimal point and leaves out digit grouping whatever the global
// locale is. The stream's default precision gives six significant digits: 0.1f becomes 0.1 and
// 1234567 becomes 1.23457e+06.
std::string Axis2DText(float v) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << v;
  return out.str();
}

// A null font counts as not geometric.
bool IsGeometricFont(const OvFont* font) { return font && !FontInfo::Is2DFont(font->GetFontType()); }

// Null font or empty text leaves both sizes at zero, so callers can add the results without a
// check.
void Axis2DExtent(OvFont* font, const std::string& text, float& w, float& h) {
  w = h = 0;
  if (font && !text.empty()) font->GetTextSize(text, w, h);
}

float Axis2DAdvance(OvFont* font, const std::string& text) { return font ? font->GetTextAdvance(text) : 0.0f; }
float Axis2DHeight(OvFont* font, const std::string& text) { return font ? font->GetTextHeight(text) : 0.0f; }

}  // namespace

GLAxis2D::GLAxis2D() : Axis(2), settings_(2) {
  FontInfo info = Axis::GetFontInfo();
  info.type = Texture;
  SetFontInfo(info);
}

// Clone comes through here, so a clone falls back to no plot titles and shows no data labels until
// SetTitles and SetPlotData are called on it.
GLAxis2D::GLAxis2D(const GLAxis2D& o)
    : Axis(o),
      arrowsWidth_(o.arrowsWidth_),
      arrowsLength_(o.arrowsLength_),
      plotAreaDistance_(o.plotAreaDistance_),
      settings_(o.settings_) {}

// The shared font is no lasting tie: when either object later needs a font for another context,
// GetAnnotationFont replaces that object's own pointer and the other keeps its font.
GLAxis2D& GLAxis2D::operator=(const GLAxis2D& o) {
  if (this == &o) return *this;
  Axis::operator=(o);
  arrowsWidth_ = o.arrowsWidth_;
  arrowsLength_ = o.arrowsLength_;
  plotAreaDistance_ = o.plotAreaDistance_;
  settings_ = o.settings_;
  titles_ = o.titles_;
  data_ = o.data_;
  font_ = o.font_;
  return *this;
}

GLAxis2D::~GLAxis2D() = default;

// The cached font was made from the old info. Dropping it makes the next
// GetAnnotationFont(context) build a new one; until then the overload without a context returns
// null.
void GLAxis2D::SetFontInfo(const FontInfo& info) {
  Axis::SetFontInfo(info);
  font_.reset();
}

void GLAxis2D::InitFromConfig(const ConfigNode& node) {
  Axis::InitFromConfig(node);
  node.TryGetFloat("AxisArrowsWidth", arrowsWidth_);
  node.TryGetFloat("AxisArrowsLength", arrowsLength_);
  node.TryGetFloat("PlotAreaDistance", plotAreaDistance_);
  for (int i = 0; i < 2; ++i) {
    const std::string name = "Settings" + std::to_string(i);
    // A node without this child leaves the dimension's settings as they are.
    if (node.HasChild(name)) settings_[i].InitFromConfig(node.GetChild(name));
  }
}

// The attribute and child names must stay the same as in InitFromConfig, or saved values are not
// found again.
void GLAxis2D::SaveToConfig(ConfigNode& node) const {
  Axis::SaveToConfig(node);
  node.SetFloatAttribute("AxisArrowsWidth", arrowsWidth_);
  node.SetFloatAttribute("AxisArrowsLength", arrowsLength_);
  node.SetFloatAttribute("PlotAreaDistance", plotAreaDistance_);
  for (int i = 0; i < 2; ++i) {
    ConfigNode child = GetOrAddChild(node, "Settings" + std::to_string(i));
    settings_[i].SaveToConfig(child);
  }
}

// A true result also tells the caller that data_ is set, which is why the methods below use data_
// without a further check after asking here.
bool GLAxis2D::ShowsDataLabels(int d) const { return data_ && data_->HasAnyAxisLabels(d); }

// Gives each labelled row one unit of the scale: five rows run from 1 to 5 with step 1, before
// ExtendRange adjusts the ends. Does nothing for a dimension without data labels.
void GLAxis2D::SetLabelScale(int d) {
  if (!ShowsDataLabels(d)) return;
  AxisScale& s = GetAxis(d);
  s.SetStepSize(1.0f);
  float lo = 1.0f, hi = float(data_->size());
  ExtendRange(lo, hi, GetScaleAutoAdjust());
  s.SetRange(lo, hi, true);
}

bool GLAxis2D::HasAxisTitle(int d) const {
  const AxisScale& s = GetAxis(d);
  if (!s.IsTitleVisible()) return false;
  return !GetAxisTitle(d).empty();
}

// The scale's own title wins; the shared plot titles fill in just when it is empty.
std::string GLAxis2D::GetAxisTitle(int d) const {
  std::string t = GetAxis(d).GetTitle();
  if (t.empty() && titles_) t = titles_->GetAxisTitle(d);
  return t;
}

// A font belongs to one context, so a cached font of another context is replaced. The result can
// be null when the context creates none; nothing is cached then and the next call tries again.
boost::shared_ptr<OvFont> GLAxis2D::GetAnnotationFont(GLContext& context) const {
  if (!font_ || font_->GetContext() != &context) font_.reset(context.CreateFontA(GetFontInfo()));
  return font_;
}

std::vector<GLAxis2D::Annotation> GLAxis2D::GetAnnotations(int d) const {
  std::vector<Annotation> out;
  const AxisScale& s = GetAxis(d);
  if (ShowsDataLabels(d)) {
    for (unsigned i = 0; i < data_->size(); ++i) {
      // X labels stand at the position the data gives, Y labels at their row number counted from
      // 1, so row 0 lies at 1.
      const float p = d == 0 ? data_->GetLabelPosition(0, i) : float(i + 1);
      // Leaving the loop here relies on positions that rise with the index. With a range of 2 to 4
      // the Y rows 1, 2 and 3 are returned.
      if (p > s.GetMax()) break;
      if (p < s.GetMin()) continue;
      out.push_back({p, data_->GetAxisLabel(d, i)});
    }
    return out;
  }
  const std::vector<float>& major = s.GetScaleDivision().MajorTicks();
  size_t n = major.size();
  // The arrow head takes the end of the axis, so the last tick gets no text: ticks 0, 2, 4, 6
  // yield 0, 2, 4. GetAnnotationSize leaves out the same tick, which keeps the margins in line
  // with the texts.
  if (IsAxisArrowsVisible() && n > 0) --n;
  for (size_t i = 0; i < n; ++i) out.push_back({major[i], Axis2DText(major[i])});
  return out;
}

std::string GLAxis2D::FirstText(int d) const {
  if (ShowsDataLabels(d)) return data_->GetAxisLabel(d, 0);
  const std::vector<float>& major = GetAxis(d).GetScaleDivision().MajorTicks();
  return major.empty() ? std::string() : Axis2DText(major.front());
}

std::string GLAxis2D::LastText(int d) const {
  const std::vector<float>& major = GetAxis(d).GetScaleDivision().MajorTicks();
  if (major.empty()) return std::string();
  if (ShowsDataLabels(d)) return data_->GetAxisLabel(d, unsigned(major.size() - 1));
  return Axis2DText(major.back());
}

// The largest width and the largest height are taken separately and may come from different texts.
// An invisible axis measures zero, which removes its texts from the margins.
void GLAxis2D::GetAnnotationSize(OvFont& font, int d, float& width, float& height) const {
  width = height = 0;
  const AxisScale& s = GetAxis(d);
  if (!s.IsVisible()) return;
  const size_t ticks = s.GetScaleDivision().MajorTicks().size();
  auto measure = [&](const std::string& text) {
    float w = 0, h = 0;
    Axis2DExtent(&font, text, w, h);
    width = std::max(width, w);
    height = std::max(height, h);
  };
  if (ShowsDataLabels(d)) {
    // Labels are measured up to the number of major ticks. With 8 rows and 5 ticks these are rows
    // 0 to 4, or 0 to 3 when arrows are shown.
    const size_t n = std::min<size_t>(data_->size(), ticks);
    for (size_t i = 0; i < n; ++i) {
      if (IsAxisArrowsVisible() && i + 1 >= ticks) break;
      measure(data_->GetAxisLabel(d, unsigned(i)));
    }
    return;
  }
  const std::vector<float>& major = s.GetScaleDivision().MajorTicks();
  size_t n = major.size();
  if (IsAxisArrowsVisible() && n > 0) --n;
  for (size_t i = 0; i < n; ++i) measure(Axis2DText(major[i]));
}

void GLAxis2D::AdjustXCoord(OvFont& font, float& right, float& leftMargin) const {
  const AxisScale& s = GetAxis(0);
  if (!s.IsVisible() || s.GetScaleDivision().MajorTicks().empty()) return;
  // The first text is centred on the axis start, so half of it reaches into the left margin. That
  // margin already exists, hence the maximum and not a sum: a margin of 30 with a text 80 wide
  // grows to 40.
  leftMargin = std::max(leftMargin, Axis2DAdvance(&font, FirstText(0)) / 2);
  // With arrows the last text is not drawn and needs no room on the right.
  if (!IsAxisArrowsVisible()) right -= Axis2DAdvance(&font, LastText(0)) / 2;
}

// Makes room for the last text when arrows are shown. Rows grow downwards, so the smaller value is
// the higher one and the top can move up but not down. With bottom 200, top 20, scale 0 to 10 and
// a text 12 high, a last tick at 10 sits on row 20 and gives 14; a last tick at 8 sits on row 56,
// and the top stays 20.
float GLAxis2D::AdjustYCoord(OvFont& font, float bottom, float top) const {
  const AxisScale& s = GetAxis(1);
  const std::vector<float>& major = s.GetScaleDivision().MajorTicks();
  if (!s.IsVisible() || !IsAxisArrowsVisible() || major.empty()) return top;
  float w = 0, h = 0;
  Axis2DExtent(&font, LastText(1), w, h);
  const float f = bottom + (major.back() - s.GetMin()) * (top - bottom) / (s.GetMax() - s.GetMin());
  const float g = settings_[1].GetAnnotationRotation() != 0 ? w : h;
  const float r = f - g / 2;
  // A scale of equal bounds gives no position: keep the top.
  return std::isfinite(r) ? std::min(top, r) : top;
}

// L and B collect margins inwards from the left and bottom, while right and top are moved as
// edges. With both distances 5, Y texts 30 wide and a Y title 12 high on the left, L is 5 + 5 + 30
// + 12 + 5 = 57.
GLAxis2D::Layout GLAxis2D::LayOut(GLContext& c, OvFont& f, const OvRectF& outer, bool geometric,
                                   bool titleAboveUnlessLeft) const {
  float xw, xh, yw, yh;
  GetAnnotationSize(f, 0, xw, xh);
  GetAnnotationSize(f, 1, yw, yh);
  const bool tx = HasAxisTitle(0), ty = HasAxisTitle(1);
  const float AD = c.LPtoDP(GetAnnotationDistance()), PAD = c.LPtoDP(plotAreaDistance_);
  const int yTitlePosition = settings_[1].GetAxisTitlePosition();
  float L = PAD + (GetAxis(1).IsVisible() ? AD : 0);
  float B = GetAxis(0).IsVisible() ? AD : 0;
  Layout out;
  out.right = outer.Right();
  out.top = outer.Top();
  // A text turned by 90 degrees takes up its height across the Y axis instead of its width; a
  // bitmap font is not turned, so its width counts.
  L += (geometric && settings_[1].GetAnnotationRotation() != 0) ? yh : yw;
  if (ty) {
    const float th = Axis2DHeight(&f, GetAxisTitle(1));
    if (geometric && yTitlePosition == 0)
      L += th + AD;
    else
      out.top += th;
  }
  // L must hold all its other parts by now, because AdjustXCoord compares the first text with the
  // finished margin.
  AdjustXCoord(f, out.right, L);
  out.left = outer.Left() + L;
  B += (geometric && settings_[0].GetAnnotationRotation() != 0) ? xw : xh;
  if (tx) {
    float w, h;
    Axis2DExtent(&f, GetAxisTitle(0), w, h);
    // At this position the title stands upright beside the right end of the X axis, so its height
    // narrows the plot instead of raising the bottom.
    if (geometric && settings_[0].GetAxisTitlePosition() == 1)
      out.right -= h + AD;
    else
      B += h + AD;
  }
  B += PAD;
  const bool titleAbove = titleAboveUnlessLeft ? yTitlePosition != 0 : yTitlePosition == 1;
  if (ty && (!geometric || titleAbove)) out.top += AD;
  out.bottom = outer.Bottom() - B;
  // Comes last because the row of the last tick depends on the final bottom and top.
  out.top = AdjustYCoord(f, out.bottom, out.top);
  return out;
}

void GLAxis2D::GetPlotAreaRect(GLContext& c, const OvRectF& outer, OvRectF& plotArea) const {
  boost::shared_ptr<OvFont> font = GetAnnotationFont(c);
  if (!font) {
    // No font for this context: lay out as if every text were empty.
    plotArea = outer;
    return;
  }
  c.PushFont(font);
  // The font is pushed while LayOut measures and popped afterwards. The return for a missing font
  // stands before the push, so the context's font stack stays balanced.
  const Layout l = LayOut(c, *font, outer, IsGeometricFont(font.get()), false);
  plotArea = OvRectF(l.left, l.top, l.right - l.left, l.bottom - l.top);
  c.PopFont();
}

void GLAxis2D::GetAxisMinMaxCoords(GLContext& c, const OvRectF& outer, float& xMin, float& xMax, float& yMin,
                                   float& yMax) const {
  boost::shared_ptr<OvFont> font = GetAnnotationFont(c);
  // The members are in the order left, right, bottom, top, not in the order of a rectangle's
  // constructor.
  Layout l{outer.Left(), outer.Right(), outer.Bottom(), outer.Top()};
  // Laid out as for a font that turns: a Y title anywhere but on the left
  // stands above the axis.
  if (font) l = LayOut(c, *font, outer, true, true);
  xMin = l.left;
  xMax = l.right;
  yMin = l.bottom;
  yMax = l.top;
}

// Inverse of GetPixel. A plot area from 100 with width 200 and a scale of 0 to 10 turns pixel 150
// into 2.5. Points outside the area are extrapolated and still return true. A zero width or height
// divides by zero; the non-finite result returns false, and after a failure in x, y is left unset.
bool GLAxis2D::GetCoord(const OvRectF& P, const OvPointF& point, float& x, float& y) const {
  const AxisScale& sx = GetAxis(0);
  const AxisScale& sy = GetAxis(1);
  x = sx.GetMin() + (point.x - P.Left()) * (sx.GetMax() - sx.GetMin()) / P.Width();
  if (!std::isfinite(x)) return false;
  y = sy.GetMin() + (point.y - P.Bottom()) * (sy.GetMax() - sy.GetMin()) / (P.Top() - P.Bottom());
  return std::isfinite(y);
}

bool GLAxis2D::GetPixel(const OvRectF& P, const OvPointF& value, float& x, float& y) const {
  const AxisScale& sx = GetAxis(0);
  const AxisScale& sy = GetAxis(1);
  x = P.Left() + (value.x - sx.GetMin()) * P.Width() / (sx.GetMax() - sx.GetMin());
  if (!std::isfinite(x)) return false;
  // Top minus Bottom is negative, which flips the direction: bottom 200, top 0 and a scale of 0 to
  // 10 put the value 2.5 on row 150. Equal scale bounds give a non-finite result and false.
  y = P.Bottom() + (value.y - sy.GetMin()) * (P.Top() - P.Bottom()) / (sy.GetMax() - sy.GetMin());
  return std::isfinite(y);
}

int GLAxis2D::GetAxisArea(GLContext& c, const OvRectF& outer, const OvPoint& point) const {
  boost::shared_ptr<OvFont> font = GetAnnotationFont(c);
  if (!font) return PlotPartEnum::Nothing;
  return IsGeometricFont(font.get()) ? GetRotatableAxesArea(*font, outer, point)
                                     : GetBitmapAxesArea(*font, outer, point);
}

int GLAxis2D::GetRotatableAxesArea(OvFont& f, const OvRectF& outer, const OvPoint& point) const {
  float xw, xh, yw, yh;
  GetAnnotationSize(f, 0, xw, xh);
  GetAnnotationSize(f, 1, yw, yh);
  const bool tx = HasAxisTitle(0), ty = HasAxisTitle(1);
  const float AD = GetAnnotationDistance(), PAD = plotAreaDistance_;
  const bool xVisible = GetAxis(0).IsVisible(), yVisible = GetAxis(1).IsVisible();
  const float Ly = (yVisible ? AD : 0) + (settings_[1].GetAnnotationRotation() != 0 ? yh : yw) +
                   (ty && settings_[1].GetAxisTitlePosition() == 0 ? Axis2DHeight(&f, GetAxisTitle(1)) + AD : 0);
  const float By = (xVisible ? AD : 0) + (settings_[0].GetAnnotationRotation() != 0 ? xw : xh) +
                   (tx && settings_[0].GetAxisTitlePosition() != 1 ? Axis2DHeight(&f, GetAxisTitle(0)) + AD : 0);
  // The Y band ends above the X band, and the corner between them belongs to neither. For a 400 by
  // 300 rectangle at the origin with Ly 45, By 30 and a plot distance of 5, Y covers columns 0 to
  // 45 and rows 0 to 265, X columns 50 to 400 and rows 270 to 300.
  if (OvRectF(outer.Left(), outer.Top(), Ly, outer.Height() - By - PAD).Contains(point)) return PlotPartEnum::AxisY;
  if (OvRectF(outer.Left() + Ly + PAD, outer.Bottom() - By, outer.Width() - Ly - PAD, By).Contains(point))
    return PlotPartEnum::AxisX;
  return PlotPartEnum::Nothing;
}

// Bitmap texts are not turned, so the Y width and the X height count whatever rotation is set. The
// Y title stands above its axis and adds nothing to the left band.
int GLAxis2D::GetBitmapAxesArea(OvFont& f, const OvRectF& outer, const OvPoint& point) const {
  float xw, xh, yw, yh;
  GetAnnotationSize(f, 0, xw, xh);
  GetAnnotationSize(f, 1, yw, yh);
  const bool tx = HasAxisTitle(0);
  const float AD = GetAnnotationDistance(), PAD = plotAreaDistance_;
  const bool xVisible = GetAxis(0).IsVisible(), yVisible = GetAxis(1).IsVisible();
  const float Bx = xh + (xVisible ? AD : 0) + (tx ? Axis2DHeight(&f, GetAxisTitle(0)) + AD : 0);
  const float Ly = yw + (yVisible ? AD : 0);
  if (OvRectF(outer.Left(), outer.Top(), Ly, outer.Height() - Bx - PAD).Contains(point)) return PlotPartEnum::AxisY;
  // The X band is the annotation band right under the axis line.
  const float band = (xVisible ? AD : 0) + xh;
  // Bx includes the title but the band does not: with distance 5, texts 12 high and a title 14
  // high, Bx is 36 and the band 17, so a point on the X title returns Nothing.
  if (OvRectF(outer.Left() + Ly + PAD, outer.Bottom() - Bx, outer.Width() - Ly - PAD, band).Contains(point))
    return PlotPartEnum::AxisX;
  return PlotPartEnum::Nothing;
}

}  // namespace OvPlot
