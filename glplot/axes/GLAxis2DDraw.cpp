// Drawing of the 2D axis pair with the layout of GLAxis2D.cpp.
#include "glplot/axes/GLAxis2D.h"

#include "glplot/base/OvGeometry.h"
#include "glplot/draw/GLContext.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/plots/Plot2DData.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace OvPlot {

namespace {

// Empty text keeps both sizes at zero without asking the font.
void Axis2DDrawExtent(OvFont& font, const std::string& text, float& w, float& h) {
  w = h = 0;
  if (!text.empty()) font.GetTextSize(text, w, h);
}

// Maps v from min..max onto a..b. The target may run backwards, as it does for Y, where a is the
// bottom row: 2.5 on a scale of 0 to 10 between rows 200 and 0 gives 150.
float Axis2DBetween(float v, float min, float max, float a, float b) { return a + (v - min) * (b - a) / (max - min); }

// Draws all collected segments in one call. A segment is six floats, two points of x, y, z; the
// index pairs join neighbours, so two segments give (0, 1) and (2, 3). The casts rely on the
// vectors being contiguous, and both vectors outlive the call.
void Axis2DSegments(GLContext& c, std::vector<float>& coords) {
  const int n = int(coords.size() / 6);
  if (n == 0) return;
  std::vector<unsigned> pairs(size_t(n) * 2);
  for (int k = 0; k < n; ++k) {
    pairs[2 * k] = 2 * k;
    pairs[2 * k + 1] = 2 * k + 1;
  }
  c.DrawLines(reinterpret_cast<float(*)[3]>(coords.data()), reinterpret_cast<unsigned(*)[2]>(pairs.data()), n);
}

// p is the place along the axis; from and to run across it. The same call therefore serves ticks
// and grid lines of both dimensions.
void Axis2DAddSegment(std::vector<float>& v, int dimension, float p, float from, float to) {
  if (dimension == 0)
    v.insert(v.end(), {p, from, 0, p, to, 0});
  else
    v.insert(v.end(), {from, p, 0, to, p, 0});
}

}  // namespace

void GLAxis2D::DrawToGLContext(GLContext& c, const OvRectF& outer) const {
  // This call also fills font_, which the drawing methods below dereference without a check, so
  // they must be entered through here.
  boost::shared_ptr<OvFont> font = GetAnnotationFont(c);
  if (!font) return;
  c.PushFont(font);
  if (!FontInfo::Is2DFont(font->GetFontType()))
    DrawRotatableAxesToGLContext(c, outer);
  else
    DrawBitmapAxesToGLContext(c, outer);
  c.PopFont();
}

// 0xFFFFFFFF stands for no colour of its own and falls back to the axis colour.
void GLAxis2D::SetAnnotationColor(GLContext& c) const {
  c.SetColor(GetAnnotationColor() == 0xFFFFFFFF ? GetColor() : GetAnnotationColor(), 1.0f);
}

// a and b are the pixel ends of the axis and axis is the fixed coordinate across it. For Y, a is
// the bottom, so b is the smaller value.
void GLAxis2D::RenderTicksToGLContext(GLContext& c, int d, float a, float b, float axis, bool minor) const {
  const AxisScale& s = GetAxis(d);
  c.PushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
  c.SetLineWidth(GetLineWidth());
  c.SetLineStipple(LineStyleEnum::Solid);
  c.SetColor(GetColor(), 1.0f);
  if (d == 0)
    c.DrawLine(a, axis, 0, b, axis, 0);
  else
    c.DrawLine(axis, a, 0, axis, b, 0);
  if (!IsTicksVisible()) {
    // The early way out has to pop as well, or the line state would leak into later drawing. It
    // also skips the arrow head.
    c.PopAttrib();
    return;
  }
  // Turns a tick length into start and end offsets from the axis line. For the X axis, where
  // positive is downwards, a length of 6 gives 0 to 6 for Out and Down, -3 to 3 for In and -6 to 0
  // for Up. Other values give a tick of no length.
  auto span = [&](float T, float& f, float& g) {
    switch (GetTickRotation()) {
      case DirectionTypeEnum::Out:
      case DirectionTypeEnum::Down: f = 0, g = T; break;
      case DirectionTypeEnum::In: f = -T / 2, g = T / 2; break;
      case DirectionTypeEnum::Up: f = -T, g = 0; break;
      default: f = g = 0;
    }
  };
  std::vector<float> v;
  float f, g;
  span(c.LPtoDP(GetTickSize()), f, g);
  const std::vector<float>& major = s.GetScaleDivision().MajorTicks();
  for (size_t i = 0; i < major.size(); ++i) {
    // The arrow's tip stands at the scale's maximum, so a tick there is left out. A last tick
    // below the maximum is kept: on a scale up to 10 a tick at 10 goes and one at 9 stays.
    if (i + 1 == major.size() && IsAxisArrowsVisible() && major[i] >= s.GetMax()) break;
    Axis2DAddSegment(v, d, Axis2DBetween(major[i], s.GetMin(), s.GetMax(), a, b), axis + f, axis + g);
  }
  if (minor) {
    span(c.LPtoDP(GetMinorTickSize()), f, g);
    for (float m : s.GetScaleDivision().MinorTicks())
      Axis2DAddSegment(v, d, Axis2DBetween(m, s.GetMin(), s.GetMax(), a, b), axis + f, axis + g);
  }
  Axis2DSegments(c, v);
  if (IsAxisArrowsVisible()) {
    // Without a colour of its own the arrow head keeps the axis colour set above.
    if (GetAxisArrowsColor() != 0xFFFFFFFF) c.SetColor(GetAxisArrowsColor(), 1.0f);
    const float AL = c.LPtoDP(arrowsLength_), AW = c.LPtoDP(arrowsWidth_);
    float tri[3][3];
    // The tip lies on b and the base one arrow length back towards a. Rows grow downwards, so back
    // means b - AL on X but b + AL on Y.
    if (d == 0) {
      const float t[3][3] = {{b - AL, axis - AW / 2, 0}, {b - AL, axis + AW / 2, 0}, {b, axis, 0}};
      std::copy(&t[0][0], &t[0][0] + 9, &tri[0][0]);
    } else {
      const float t[3][3] = {{axis - AW / 2, b + AL, 0}, {axis + AW / 2, b + AL, 0}, {axis, b, 0}};
      std::copy(&t[0][0], &t[0][0] + 9, &tri[0][0]);
    }
    int faces[1][3] = {{0, 1, 2}};
    c.DrawTriangles(tri, faces, 1);
  }
  c.PopAttrib();
}

void GLAxis2D::RenderGridToGLContext(GLContext& c, int d, float a, float b, float from, float to) const {
  const AxisSettings& set = settings_[d];
  if (!set.IsGridLinesVisible()) return;
  const AxisScale& s = GetAxis(d);
  std::vector<float> v;
  const std::vector<float>& major = s.GetScaleDivision().MajorTicks();
  for (size_t i = 0; i < major.size(); ++i) {
    // Same condition as for the ticks, so a grid line is drawn just where a major tick would be.
    if (i + 1 == major.size() && IsAxisArrowsVisible() && major[i] >= s.GetMax()) break;
    Axis2DAddSegment(v, d, Axis2DBetween(major[i], s.GetMin(), s.GetMax(), a, b), from, to);
  }
  c.PushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
  c.SetColor(set.GetGridLineColor(), 1.0f);
  c.SetLineWidth(set.GetGridLineWidth());
  c.SetLineStipple(set.GetGridLineStyle());
  Axis2DSegments(c, v);
  c.PopAttrib();
}

void GLAxis2D::DrawAnnotationsToGLContext(GLContext& c, int d, float a, float b, float base, bool rotatable,
                                          float annotationHeight) const {
  // Reads the cache directly; DrawToGLContext has filled it for this context.
  OvFont& font = *font_;
  const AxisScale& s = GetAxis(d);
  SetAnnotationColor(c);
  const AttachEnum::AttachPoint anchor = c.GetDefaultTextAttach();
  const bool north = AttachEnum::IsAttachedNorth(anchor), south = AttachEnum::IsAttachedSouth(anchor);
  std::vector<Annotation> texts;
  if (rotatable || !ShowsDataLabels(d)) {
    texts = GetAnnotations(d);
  } else {
    // Horizontal texts show every data label at its own position.
    for (unsigned i = 0; i < data_->size(); ++i) texts.push_back({data_->GetLabelPosition(d, i), data_->GetAxisLabel(d, i)});
  }
  const bool labels = ShowsDataLabels(d);
  if (rotatable && d == 0) c.SetPolygonMode(SymbolDrawStyleEnum::Fill);
  for (const Annotation& t : texts) {
    float w, h;
    Axis2DDrawExtent(font, t.text, w, h);
    const float p = Axis2DBetween(t.position, s.GetMin(), s.GetMax(), a, b);
    if (!rotatable) {
      // Cutting to whole numbers puts bitmap texts on whole pixels.
      const int px = int(d == 0 ? p : base), py = int(d == 0 ? base : p);
      // X texts are centred on their tick and share one height below the base, so texts of
      // different height stand on one line. Y texts end at the base and are centred on the row of
      // their tick.
      if (d == 0)
        c.DrawString(px - font.GetTextAdvance(t.text) / 2, py + annotationHeight, 0, t.text, 0);
      else
        c.DrawString(px - w, py + h / 2, 0, t.text, 0);
      continue;
    }
    const int rotation = settings_[d].GetAnnotationRotation();
    if (d == 0) {
      // The context's attach point decides whether the text height is added to the row. With base
      // 205 and height 12 a number starts at 217, or at 205 under a north attach point. Data
      // labels ask for south instead of not north, which differs for a point that is neither.
      const bool below = labels ? south : !north;
      if (rotation != 0)
        c.DrawString(below ? p + h / 2 : p - h / 2, base + w, 0, t.text, 90);
      else
        c.DrawString(p - w / 2, below ? base + h : base, 0, t.text, 0);
    } else {
      if (rotation != 0)
        c.DrawString(north ? base - h : base, p + w / 2, 0, t.text, 90);
      else
        c.DrawString(base - w, north ? p - h / 2 : p + h / 2, 0, t.text, 0);
    }
  }
}

// Repeats the steps of LayOut for a turning font because it also needs the values in between, such
// as the title positions. Both must change together, or the axes drift away from the plot area.
void GLAxis2D::DrawRotatableAxesToGLContext(GLContext& c, const OvRectF& outer) const {
  OvFont& f = *font_;
  float xw, xh, yw, yh;
  GetAnnotationSize(f, 0, xw, xh);
  GetAnnotationSize(f, 1, yw, yh);
  const bool tx = HasAxisTitle(0), ty = HasAxisTitle(1);
  const float AD = c.LPtoDP(GetAnnotationDistance()), PAD = c.LPtoDP(plotAreaDistance_);
  const bool xVisible = GetAxis(0).IsVisible(), yVisible = GetAxis(1).IsVisible();
  const AttachEnum::AttachPoint anchor = c.GetDefaultTextAttach();
  const bool north = AttachEnum::IsAttachedNorth(anchor);

  // Layout as for the plot area, up to the margin under the X title.
  float L = PAD + (yVisible ? AD : 0);
  float B0 = xVisible ? AD : 0;
  float right = outer.Right(), top = outer.Top();
  L += settings_[1].GetAnnotationRotation() != 0 ? yh : yw;
  if (ty) {
    const float th = f.GetTextHeight(GetAxisTitle(1));
    if (settings_[1].GetAxisTitlePosition() == 0)
      L += th + AD;
    else
      top += th;
  }
  AdjustXCoord(f, right, L);
  const float left = outer.Left() + L;
  B0 += settings_[0].GetAnnotationRotation() != 0 ? xw : xh;
  float xtw = 0, xth = 0;
  if (tx) {
    Axis2DDrawExtent(f, GetAxisTitle(0), xtw, xth);
    if (settings_[0].GetAxisTitlePosition() == 1)
      right -= xth + AD;
    else
      B0 += xth + AD;
  }
  // The X line lies under the plot area by the plot distance, which B0 leaves out and B adds for
  // the Y axis. With outer bottom 300, B0 30 and distance 5 the X line is on row 270 and the Y
  // axis starts at 265, so the two lines do not touch in the corner.
  const float axisY = outer.Bottom() - B0;
  float B = B0;
  if (yVisible) {
    B = B0 + PAD;
    if (ty) {
      SetAnnotationColor(c);
      const std::string title = GetAxisTitle(1);
      float w, h;
      Axis2DDrawExtent(f, title, w, h);
      if (settings_[1].GetAxisTitlePosition() == 0) {
        // A text turned by 90 degrees runs upwards from its start, so it begins half its width
        // below the middle: rows 20 to 300 and a width of 80 start it at 200.
        c.DrawString(outer.Left() + (north ? 0 : h), (top + outer.Bottom()) / 2 + w / 2, 0, title, 90);
      } else {
        // Centred over the left edge of the plot, but held back at the outer edge when the title
        // is wide.
        c.DrawString(std::max(left - w / 2, outer.Left()), north ? top - h : top, 0, title, 0);
        // Added after the title is drawn, since the title's own row is the top without this
        // distance.
        top += AD;
      }
    }
    top = AdjustYCoord(f, outer.Bottom() - B, top);
  }
  if (xVisible) {
    RenderGridToGLContext(c, 0, left, right, axisY, top);
    RenderTicksToGLContext(c, 0, left, right, axisY, IsMinorTicksVisible() && !ShowsDataLabels(0));
    DrawAnnotationsToGLContext(c, 0, left, right, axisY + AD, true, 0);
    if (tx) {
      SetAnnotationColor(c);
      const std::string title = GetAxisTitle(0);
      if (settings_[0].GetAxisTitlePosition() == 1)
        c.DrawString(right + AD + (north ? 0 : xth), axisY + std::min(B0, xtw / 2), 0, title, 90);
      else
        c.DrawString((left + right) / 2 - xtw / 2, north ? axisY + B0 - xth : axisY + B0, 0, title, 0);
    }
  }
  if (yVisible) {
    const float axisX = left - PAD;
    const float bottom = outer.Bottom() - B;
    RenderGridToGLContext(c, 1, bottom, top, axisX, right);
    RenderTicksToGLContext(c, 1, bottom, top, axisX, IsMinorTicksVisible() && !ShowsDataLabels(1));
    DrawAnnotationsToGLContext(c, 1, bottom, top, axisX - AD, true, 0);
  }
}

// Lays out for texts that cannot turn: the X title goes below its axis and the Y title above,
// whatever title position is set.
void GLAxis2D::DrawBitmapAxesToGLContext(GLContext& c, const OvRectF& outer) const {
  OvFont& f = *font_;
  float xw, xh, yw, yh;
  GetAnnotationSize(f, 0, xw, xh);
  GetAnnotationSize(f, 1, yw, yh);
  const bool tx = HasAxisTitle(0), ty = HasAxisTitle(1);
  const float AD = c.LPtoDP(GetAnnotationDistance()), PAD = c.LPtoDP(plotAreaDistance_);
  const float AL = c.LPtoDP(arrowsLength_);
  float L = PAD + yw;
  float B = 0;
  if (GetAxis(0).IsVisible()) {
    B = AD + xh;
    if (tx) B += f.GetTextHeight(GetAxisTitle(0)) + AD;
  }
  float right = outer.Right();
  const float axisY = outer.Bottom() - B;
  const float bottom = axisY - PAD;
  AdjustXCoord(f, right, L);
  const float left = outer.Left() + AD + L;
  // The arrow length comes off the right end after AdjustXCoord, and the X axis, its scale and its
  // grid all use the shortened range.
  if (IsAxisArrowsVisible()) right -= AL;
  float top = AdjustYCoord(f, bottom, outer.Top());
  if (GetAxis(0).IsVisible()) {
    RenderGridToGLContext(c, 0, left, right, axisY, top);
    RenderTicksToGLContext(c, 0, left, right, axisY, IsMinorTicksVisible() && !ShowsDataLabels(0));
    DrawAnnotationsToGLContext(c, 0, left, right, axisY + AD, false, xh);
    if (tx) {
      const std::string title = GetAxisTitle(0);
      float w, h;
      Axis2DDrawExtent(f, title, w, h);
      SetAnnotationColor(c);
      c.DrawString(left + (right - left) / 2 - w / 2, axisY + AD + xh + AD + h, 0, title, 0);
    }
  }
  const float axisX = left - PAD;
  // The X grid has already been drawn up to the former top; from here top belongs to the Y axis
  // alone.
  if (IsAxisArrowsVisible()) top += AL;
  if (!GetAxis(1).IsVisible()) return;
  float w = 0, h = 0;
  const std::string title = ty ? GetAxisTitle(1) : std::string();
  if (ty) {
    Axis2DDrawExtent(f, title, w, h);
    // The axis end moves below the title. With top 34 after the arrow, distance 5 and a title 12
    // high the axis ends at 51 and the title is drawn at 46, one distance above it.
    top += AD + h;
  }
  RenderGridToGLContext(c, 1, bottom, top, axisX, right);
  RenderTicksToGLContext(c, 1, bottom, top, axisX, IsMinorTicksVisible() && !ShowsDataLabels(1));
  DrawAnnotationsToGLContext(c, 1, bottom, top, axisX - AD, false, 0);
  if (ty) {
    SetAnnotationColor(c);
    c.DrawString(std::max(axisX - w / 2, outer.Left()), top - AD, 0, title, 0);
  }
}

}  // namespace OvPlot
