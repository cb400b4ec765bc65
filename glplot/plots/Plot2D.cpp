/*
 * Lays out, draws and queries a 2D plot. GetAxisRect takes the margins for header, footer and
 * legend off the given rectangle, and the axis then finds the plot area inside what is left;
 * drawing, picking and coordinate queries all build on these two steps. Titles fill the header and
 * footer until a text is set directly. The plot item draws and answers for the data, and its
 * signals drive the axis scaling and the plot's own redraw signal. Queries that take no context
 * need SetDefaultContext to have been called first.
 */
#include "glplot/plots/Plot2D.h"

#include "glplot/axes/GLAxis2D.h"
#include "glplot/axes/PlotTitles.h"
#include "glplot/base/Vector3D.h"
#include "glplot/draw/GLContext.h"
#include "glplot/fonts/OvFont.h"
#include "glplot/plots/Plot2DData.h"
#include "glplot/plots/Plot2DLabels.h"
#include "glplot/plots/PlotPartEnum.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/InfoLabelFormatter.h"
#include "glplot/styles/OvLegend.h"
#include "glplot/styles/OvMultiLineLabel.h"
#include "glplot/tools/MarkingDataHandler.h"

#include <algorithm>

namespace OvPlot {

namespace {

// Moves each side in by d: a 100 by 80 rectangle at (0, 0) with d = 20 becomes 60 by 40 at (20,
// 20).
OvRectF Plot2DShrunk(const OvRectF& r, float d) { return OvRectF(r.Left() + d, r.Top() + d, r.Width() - 2 * d, r.Height() - 2 * d); }

}  // namespace

Plot2D::Plot2D()
    : axis_(new GLAxis2D),
      header_(new OvMultiLineLabel),
      footer_(new OvMultiLineLabel),
      marking_(new MarkingDataHandler),
      formatter_(new InfoLabelFormatter),
      legend_(new OvLegend) {
  legend_->SetAttachPoint(AttachEnum::TopRight);
  legend_->SetDistance(Vector3D(5, 5, 0));
  // A text change signalled by the label itself counts as set directly, so UpdateTitles no longer
  // replaces that text.
  headerConnection_ = header_->TextChangedSignal.connect([this] { headerSet_ = true; });
  footerConnection_ = footer_->TextChangedSignal.connect([this] { footerSet_ = true; });
}

Plot2D::~Plot2D() = default;

void Plot2D::SetPlotData(boost::shared_ptr<Plot2DData> data) {
  data_ = std::move(data);
  axis_->SetPlotData(data_);
}

void Plot2D::SetTitles(boost::shared_ptr<PlotTitles> titles) {
  titles_ = std::move(titles);
  axis_->SetTitles(titles_);
  UpdateTitles();
}

// Runs when titles are assigned. Without titles the labels keep their present text, and a label
// whose flag is set is passed over.
void Plot2D::UpdateTitles() {
  if (!titles_) return;
  if (!headerSet_) header_->SetText(titles_->GetHeader(), false);
  if (!footerSet_) footer_->SetText(titles_->GetFooter(), false);
}

// Until a header is set the answer comes from the titles rather than from the label, and is empty
// when there are none.
std::string Plot2D::GetHeader() const {
  if (headerSet_) return header_->GetText();
  return titles_ ? titles_->GetHeader() : std::string();
}

void Plot2D::SetHeader(const std::string& text) {
  // The flag is raised whatever the text is, so an empty header also counts as set and hides the
  // one from the titles.
  headerSet_ = true;
  header_->SetText(text, true);
}

std::string Plot2D::GetFooter() const {
  if (footerSet_) return footer_->GetText();
  return titles_ ? titles_->GetFooter() : std::string();
}

void Plot2D::SetFooter(const std::string& text) {
  footerSet_ = true;
  footer_->SetText(text, true);
}

// A title set on the axis wins; the shared titles serve only when it is empty.
std::string Plot2D::GetAxisTitle(int dimension) const {
  std::string t = axis_->GetAxis(dimension).GetTitle();
  if (t.empty() && titles_) t = titles_->GetAxisTitle(dimension);
  return t;
}

// Replaces the item; a null one is ignored and the current item stays. Both signals are connected
// before the settings are read, so a range change raised while reading already reaches the axis.
void Plot2D::SetPlotItem(boost::shared_ptr<PlotItem> item) {
  if (!item) return;
  item_ = std::move(item);
  GLAxis2D* axis = axis_.get();
  // Assigning to a scoped connection drops the previous one, so an item that was replaced but is
  // still held elsewhere no longer rescales this axis.
  rangeConnection_ = item_->BoundingRangeChanged.connect(
      [axis](const std::vector<Interval>& ranges) { axis->AutoScaleAxes(ranges); });
  redrawConnection_ = item_->RedrawNeeded.connect([this] { OnRedrawNeeded(); });
  // An item that arrives after SetConfig picks up its stored settings here; one that was there
  // earlier gets them through InitFromConfig.
  if (document_) {
    ConfigNode plot = GetPlotConfigNode(document_);
    if (plot.IsValid() && plot.HasChild("PlotItem")) item_->InitFromConfig(plot.GetChild("PlotItem"));
  }
  // The range is asked for after the settings are read, since they may affect it. With auto
  // scaling off it is passed on only as the data limits.
  const std::vector<Interval> ranges = item_->GetBoundingRange();
  if (axis_->IsAutoScale())
    axis_->AutoScaleAxes(ranges);
  else
    axis_->SetDataLimits(ranges);
}

// Without a valid plot node nothing changes: the earlier document stays in use and the result is
// false.
bool Plot2D::SetConfig(const boost::shared_ptr<ConfigObj>& document) {
  ConfigNode plot = GetPlotConfigNode(document);
  if (!plot.IsValid()) return false;
  if (labels_) labels_->SetConfigNode(GetOrAddChild(plot, "Plot2DLabels"));
  document_ = document;
  return true;
}

void Plot2D::SetLabels(boost::shared_ptr<Plot2DLabels> labels) {
  labels_ = std::move(labels);
  // Labels and document may come in either order; whichever is second, here or in SetConfig, makes
  // the link.
  if (!labels_ || !document_) return;
  ConfigNode plot = GetPlotConfigNode(document_);
  if (plot.IsValid()) labels_->SetConfigNode(GetOrAddChild(plot, "Plot2DLabels"));
}

// A part whose child is missing keeps its current settings. The labels are not read here, as they
// get their node through SetConfig or SetLabels.
void Plot2D::InitFromConfig(const ConfigNode& plot) {
  if (plot.HasChild("Axis2D")) axis_->InitFromConfig(plot.GetChild("Axis2D"));
  if (plot.HasChild("Header")) header_->InitFromConfig(plot.GetChild("Header"));
  if (plot.HasChild("Footer")) footer_->InitFromConfig(plot.GetChild("Footer"));
  if (plot.HasChild("Legend")) legend_->InitFromConfig(plot.GetChild("Legend"));
  if (item_ && plot.HasChild("PlotItem")) item_->InitFromConfig(plot.GetChild("PlotItem"));
}

// The child names must match those that InitFromConfig and SetLabels look up, or saved settings
// are not found again.
void Plot2D::SaveToConfig(ConfigNode& plot) const {
  ConfigNode axis = GetOrAddChild(plot, "Axis2D");
  axis_->SaveToConfig(axis);
  if (header_) {
    ConfigNode n = GetOrAddChild(plot, "Header");
    header_->SaveToConfig(n);
  }
  if (footer_) {
    ConfigNode n = GetOrAddChild(plot, "Footer");
    footer_->SaveToConfig(n);
  }
  if (item_) {
    ConfigNode n = GetOrAddChild(plot, "PlotItem");
    item_->SaveToConfig(n);
  }
  if (labels_) {
    ConfigNode n = GetOrAddChild(plot, "Plot2DLabels");
    labels_->SaveToConfig(n);
  }
  if (legend_) {
    ConfigNode n = GetOrAddChild(plot, "Legend");
    legend_->SaveToConfig(n);
  }
}

// Collects a margin for each side and then adds the outer distance d to all four. With d = 20, s =
// 5, no header or footer and an 80 by 40 legend at the top right, top becomes 45 + 20 = 65 and the
// others 20, so a 400 by 300 rectangle at (0, 0) leaves 360 by 215 at (20, 65).
void Plot2D::GetAxisRect(GLContext& c, const OvRectF& rect, OvRectF& out) {
  const float d = c.LPtoDP(plotAreaDistance_), s = c.LPtoDP(elementSpacing_);
  const OvRectF inner = Plot2DShrunk(rect, d);
  float top = 0, bottom = 0, left = 0, right = 0;
  // The label's font is pushed around the measurement, and popped again, so that the size fits the
  // text as it will be drawn.
  auto labelRect = [&](OvMultiLineLabel& label, OvRectF& r) {
    boost::shared_ptr<OvFont> font = label.GetFont(&c);
    if (font) c.PushFont(font);
    label.GetRect(c, r, inner);
    if (font) c.PopFont();
  };
  // Corner positions count as top or bottom here, so a header or footer never takes width from the
  // axis unless attached at Left or Right. With larger set, a side shared by two elements keeps
  // the bigger margin instead of their sum.
  auto place = [&](AttachEnum::AttachPoint p, const OvRectF& r, bool larger) {
    auto set = [&](float& m, float v) { m = larger ? std::max(m, v) : v; };
    switch (p) {
      case AttachEnum::TopLeft: case AttachEnum::TopRight: case AttachEnum::Top: set(top, s + r.Height()); break;
      case AttachEnum::BottomLeft: case AttachEnum::BottomRight: case AttachEnum::Bottom:
        set(bottom, s + r.Height());
        break;
      case AttachEnum::Left: set(left, s + r.Width()); break;
      case AttachEnum::Right: set(right, s + r.Width()); break;
      default: break;
    }
  };
  OvRectF r;
  if (header_->IsVisible()) {
    labelRect(*header_, r);
    place(header_->GetAttachPoint(), r, false);
  }
  if (footer_->IsVisible()) {
    labelRect(*footer_, r);
    place(footer_->GetAttachPoint(), r, true);
  }
  if (legend_->IsLegendVisible()) {
    boost::shared_ptr<OvFont> font = legend_->GetFont(&c);
    if (font) c.PushFont(font);
    legend_->GetRect(c, r, inner);
    if (font) c.PopFont();
    const AttachEnum::AttachPoint p = legend_->GetAttachPoint();
    float* vertical = nullptr;
    float* horizontal = nullptr;
    // A legend in a corner could be cleared by either of two margins, so both are noted and the
    // choice is made below; other positions have only one side.
    switch (p) {
      case AttachEnum::TopLeft: vertical = &top, horizontal = &left; break;
      case AttachEnum::TopRight: vertical = &top, horizontal = &right; break;
      case AttachEnum::BottomLeft: vertical = &bottom, horizontal = &left; break;
      case AttachEnum::BottomRight: vertical = &bottom, horizontal = &right; break;
      default: place(p, r, true);
    }
    if (vertical) {
      const float needV = s + r.Height(), needH = s + r.Width();
      if (*vertical < needV || *horizontal < needH) {
        // Only one margin grows, the one that costs less room: a wide legend takes height, a tall
        // or square one takes width.
        if (r.Height() < r.Width())
          *vertical = std::max(*vertical, needV);
        else
          *horizontal = std::max(*horizontal, needH);
      }
    }
  }
  top += d, bottom += d, left += d, right += d;
  out = OvRectF(rect.Left() + left, rect.Top() + top, rect.Width() - left - right, rect.Height() - top - bottom);
}

// The axis annotation font affects the size of the plot area, so pushFont makes it current for the
// measurement. With false, the font already current on the context is used.
OvRectF Plot2D::PlotArea(GLContext& c, const OvRectF& rect, bool pushFont) {
  OvRectF A, P;
  GetAxisRect(c, rect, A);
  boost::shared_ptr<OvFont> font = pushFont ? axis_->GetAnnotationFont(c) : boost::shared_ptr<OvFont>();
  if (font) c.PushFont(font);
  axis_->GetPlotAreaRect(c, A, P);
  if (font) c.PopFont();
  return P;
}

// The general 2D state is set up first, then the parts; the item may still be absent.
void Plot2D::InitGLContext(GLContext& c) {
  c.Init2DGL();
  axis_->InitGLContext(c);
  header_->InitGLContext(c);
  footer_->InitGLContext(c);
  legend_->InitGLContext(c);
  if (item_) item_->InitGLContext(c);
}

// Draws from back to front: axis, data, then header, footer and legend over them. Drawn is emitted
// last, so its handlers can paint on top of the finished plot.
void Plot2D::DrawToGLContext(GLContext& c, const OvRectF& rect) {
  OvRectF A;
  GetAxisRect(c, rect, A);
  axis_->DrawToGLContext(c, A);
  if (item_) {
    boost::shared_ptr<OvFont> font = axis_->GetAnnotationFont(c);
    if (font) c.PushFont(font);
    OvRectF P;
    axis_->GetPlotAreaRect(c, A, P);
    if (font) c.PopFont();
    // The scissors keep the item's drawing inside the plot area and must be off again before the
    // labels, which lie outside it.
    c.SetScissors(P);
    c.EnableScissors(true);
    item_->DrawToGLContext(c, P, axis_, labels_);
    c.EnableScissors(false);
  }
  // The distance is cut to whole pixels, so 26.6 becomes 26.
  const float e = float(int(c.LPtoDP(plotAreaDistance_)));
  const OvRectF box = Plot2DShrunk(rect, e);
  // Shared by the three labels: scales the label's own distance to device units, finds its
  // position in the box and draws it there.
  auto place = [&](const OvLabelStyle& style, auto& draw) {
    Vector3D distance = style.GetDistance();
    c.LPtoDP(distance.x, distance.y, distance.z);
    Vector3D position(0, 0, 0);
    style.GetScreenPos(position, box, distance);
    draw(position);
  };
  auto header = [&](const Vector3D& p) { header_->DrawToGLContext(c, p, 1.0f); };
  auto footer = [&](const Vector3D& p) { footer_->DrawToGLContext(c, p, 1.0f); };
  auto legend = [&](const Vector3D& p) { legend_->DrawToGLContext(c, p, 1.0f); };
  place(*header_, header);
  place(*footer_, footer);
  place(*legend_, legend);
  Drawn(c);
}

// Asks from the inside out: the item within the plot area, then the axis, then header, footer and
// legend. The annotation font stays pushed during the axis queries, so every return in that part
// has to pop it first.
std::string Plot2D::GetArea(const OvRectF& rect, const OvPoint& point) {
  GLContext& c = *context_;
  boost::shared_ptr<OvFont> font = axis_->GetAnnotationFont(c);
  if (font) c.PushFont(font);
  OvRectF A;
  GetAxisRect(c, rect, A);
  if (A.Contains(point)) {
    if (item_) {
      OvRectF P;
      axis_->GetPlotAreaRect(c, A, P);
      if (P.Contains(point)) {
        const std::string answer = item_->GetAreaString(P, point, axis_);
        // An empty answer means the item claims nothing at this point, and the axis is asked next.
        if (!answer.empty()) {
          if (font) c.PopFont();
          return answer;
        }
      }
    }
    const int part = axis_->GetAxisArea(c, A, point);
    if (part != PlotPartEnum::Nothing) {
      if (font) c.PopFont();
      return PlotPartEnum::ToString(PlotPartEnum::Part(part));
    }
  }
  if (font) c.PopFont();
  const OvRectF box = Plot2DShrunk(rect, plotAreaDistance_);
  OvRectF r;
  if (header_) {
    header_->GetRect(r, box);
    if (r.Contains(point)) return "Header";
  }
  if (footer_) {
    footer_->GetRect(r, box);
    if (r.Contains(point)) return "Footer";
  }
  if (legend_) {
    legend_->GetRect(r, box);
    if (r.Contains(point)) return "Legend";
  }
  return "Nothing";
}

bool Plot2D::GetCoord(const OvPointF& point, float& x, float& y) {
  return GetCoord(*context_, defaultRect_, point, x, y);
}

bool Plot2D::GetCoord(GLContext& c, const OvRectF& rect, const OvPointF& point, float& x, float& y) {
  return axis_->GetCoord(PlotArea(c, rect, false), point, x, y);
}

// Without an item, out is left untouched.
void Plot2D::GetPoints(const OvRectF& rect, const OvRectF& selection, std::vector<unsigned>& out) {
  if (item_) item_->GetPoints(PlotArea(*context_, rect, false), selection, axis_, out);
}

void Plot2D::GetPoints(const OvRectF& rect, const OvPointF& point, std::vector<unsigned>& out) {
  if (item_) item_->GetPoints(PlotArea(*context_, rect, false), point, axis_, out);
}

void Plot2D::GetPlotAreaRect(OvRectF& out) { out = PlotArea(*context_, defaultRect_, true); }

void Plot2D::GetPlotAreaRect(GLContext& c, const OvRectF& rect, OvRectF& out) { out = PlotArea(c, rect, true); }

bool Plot2D::HasDefaultAction() const { return item_ && item_->HasDefaultAction(); }

// The item test comes first, so a plot without an item returns false and never computes the plot
// area.
bool Plot2D::DefaultAction(const OvRectF& rect, const OvPointF& point) {
  return item_ && item_->DefaultAction(PlotArea(*context_, rect, false), point, axis_);
}

}  // namespace OvPlot
