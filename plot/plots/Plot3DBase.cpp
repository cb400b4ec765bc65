/*
 * Drives a 3D chart control for a plot: it maps pixels and data coordinates, sets and zooms axis
 * ranges, draws a crosshair, places labels and moves the chart's look to and from configuration
 * sections. Axis changes come back through ScaleUpdated, which either signals this object's own
 * listeners or, while m_hold is set, only marks a signal as pending. The range setters, the zoom
 * methods and SetUpdatePlot rely on that pair of flags. GetPixel feeds GetPlotAreaRect, whose
 * rectangle the region tests, the crosshair and the pixel labels use. The handle class at the end
 * forwards to the implementation.
 */
#include "plot/plots/Plot3DBase.h"

#include <algorithm>

#include "plot/chart/xrt3d/XrtChart3D.h"
#include "plot/chart/xrt3d/XrtChart3DArea.h"
#include "plot/chart/xrt3d/XrtChart3DGroup.h"
#include "plot/chart/xrt3d/XrtChart3DLabel.h"
#include "platform/win/Resources.h"
#include "plot/chart/ConfigDataChart.h"
#include "plot/chart/ConfigDataLabels.h"
#include "plot/info/LabelInfo.h"
#include "plot/plots/ChartDrawingHold.h"
#include "plot/plots/LabelFunctors.h"
#include "plot/views/NamedColors.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/strings/LanguageString.h"
#include "platform/charts/ch3d/Xrt3d.h"
#include "platform/window/CDC.h"
#include "platform/window/CWnd.h"
#include "platform/window/WinDefs.h"

// What MaximizePlotArea hides or changes, kept so that RestoreMaximizePlotArea can put it back.
// The rectangle and the four flags are handed back to SetLayout in the order GetLayout filled
// them.
struct Plot3DBaseImp::Maximized {
  bool header, footer, legend;
  RECT rect;
  bool defaults[4];
};

namespace {
// Turns the chart's redrawing off for a scope and back on when it was on.
class RepaintOff {
public:
  // Remembers whether redrawing was on, so scopes can nest: an inner one finds it already off,
  // does nothing, and leaves the switching on to the outermost.
  explicit RepaintOff(Chart& chart) : m_chart(chart), m_was(chart.GetRepaint()) {
    if (m_was) m_chart.SetRepaint(false);
  }
  ~RepaintOff() {
    if (m_was) m_chart.SetRepaint(true);
  }

private:
  Chart& m_chart;
  bool m_was;
};
}  // namespace

// The same chart pointer goes to the base through SetChart and stays here with its 3D type. Axes
// are numbered 1 to 3 for x, y and z throughout; this object listens to all three, so their scale
// changes arrive in ScaleUpdated.
Plot3DBaseImp::Plot3DBaseImp(CWnd* parent, const CRect& rect, UINT id, DWORD style)
    : m_chart3D(new XrtChart3D(parent, rect, id, style)) {
  SetChart(m_chart3D);
  // The plot tools drive the mouse, not the control's own rotation.
  m_chart3D->GetActions().RemoveAll();
  for (int axis = 1; axis <= 3; ++axis) m_chart3D->GetChart3DArea().GetAxis(axis).AddListener(this);
}

namespace {
constexpr unsigned k3DPlotSectionText = 12387;
// This must stay a true array, because the registrar below gets its length from sizeof. The text
// is the section name that CopyStoredLook looks up.
const OvStringResource k3DPlotTexts[] = {{k3DPlotSectionText, "Plot"}};
const OvStringResourceRegistrar kRegister3DPlotTexts(k3DPlotTexts, sizeof k3DPlotTexts / sizeof k3DPlotTexts[0]);
}  // namespace

Plot3DBaseImp::~Plot3DBaseImp() {
  // The axes go with the chart in the base; stop listening first.
  for (ScalingSubject* subject : std::vector<ScalingSubject*>(GetSubjects())) subject->RemoveListener(this);
}

double Plot3DBaseImp::AxisMin(int axis) const { return m_chart3D->GetChart3DArea().GetAxis(axis).GetMin(); }
double Plot3DBaseImp::AxisMax(int axis) const { return m_chart3D->GetChart3DArea().GetAxis(axis).GetMax(); }

// The three outputs are written even when the result is false, so callers must test the result
// before using them. The hole check runs on each coordinate separately: one can become -99 while
// the others keep their mapped values.
bool Plot3DBaseImp::GetCoord(const CPoint& pixel, double& x, double& y, double& z) {
  Chart3DGroup& group = m_chart3D->GetChart3DGroup();
  const bool inside = group.Map(POINT{pixel.x, pixel.y}, &x, &y, &z) != 0;
  const double hole = group.GetGridData().GetHoleValue();
  for (double* v : {&x, &y, &z})
    if (*v == hole) *v = -99;
  return inside;
}

bool Plot3DBaseImp::GetPixel(double x, double y, double z, CPoint& out) {
  // The control maps doubles; the group's integer form would cut them.
  int values[2] = {-1, -1};
  Xrt3dUnmap(m_chart3D->Handle(), x, y, z, values);
  out = CPoint(values[0], values[1]);
  return values[0] != -1 && values[1] != -1;
}

void Plot3DBaseImp::SetXAxis(const char* title) { m_chart3D->GetChart3DArea().GetAxis(1).SetTitle(title); }
void Plot3DBaseImp::SetYAxis(const char* title) { m_chart3D->GetChart3DArea().GetAxis(2).SetTitle(title); }
void Plot3DBaseImp::SetZAxis(const char* title) { m_chart3D->GetChart3DArea().GetAxis(3).SetTitle(title); }

// The axis is switched to annotation method 1 before the label is set, and only when it isn't
// there already. A null text becomes an empty one.
void Plot3DBaseImp::SetAxisLabel(int axis, double value, const char* text) {
  Axis& a = m_chart3D->GetChart3DArea().GetAxis(axis);
  if (a.GetAnnotationMethod() != 1) a.SetAnnotationMethod(1);
  ValueLabel label;
  label.value = value;
  label.text = text ? text : "";
  a.GetValueLabels().SetLabel(label);
}

// Blanks the labels and does not delete them: each value is written back with an empty text. With
// another annotation method there is nothing to do. The labels are copied out first, so SetLabel
// doesn't run on a list that is being walked.
void Plot3DBaseImp::RemoveAxisLabels(int axis) {
  Axis& a = m_chart3D->GetChart3DArea().GetAxis(axis);
  if (a.GetAnnotationMethod() != 1) return;
  std::vector<ValueLabel> labels;
  a.GetValueLabels().GetLabels(&labels);
  for (ValueLabel label : labels) {
    label.text = CString();
    a.GetValueLabels().SetLabel(label);
  }
}

void Plot3DBaseImp::ShowAxis(int axis, bool show) { m_chart3D->GetChart3DArea().GetAxis(axis).SetVisible(show); }
void Plot3DBaseImp::ShowGrid(bool show) {
  for (int axis = 1; axis <= 3; ++axis) m_chart3D->GetChart3DArea().GetAxis(axis).SetShowGridLines(show);
}

void Plot3DBaseImp::SetAxisProportions(double x, double y, double z) {
  PlotCube& cube = m_chart3D->GetChart3DArea().GetPlotCube();
  // The plot cube takes a flag with each scale; it is true when the elevation is not meshed, so
  // the call changes the scale for the kind of view now shown.
  const bool contour = !m_chart3D->GetChart3DGroup().GetElevation().IsMeshed();
  if (x != -99) cube.SetXScale(contour, x);
  if (y != -99) cube.SetYScale(contour, y);
  if (z != -99) cube.SetZScale(contour, z);
}

// Tells this object's own listeners, then clears the pending mark, since the signal just sent
// covers the earlier changes.
void Plot3DBaseImp::Notify() {
  UpdateListeners();
  m_pending = false;
}

// Called by the axes, and with null by the range setters below. Under a hold any number of calls
// leave a single pending mark.
void Plot3DBaseImp::ScaleUpdated(ScalingSubject*) {
  if (m_hold) {
    m_pending = true;
    return;
  }
  Notify();
}

// Setting the two ends can raise two scale changes; the hold folds them into one signal. If a hold
// was already in force it stays, and only the pending mark is left for whoever ends it.
void Plot3DBaseImp::SetAxisRange(double min, double max, int axis) {
  const bool held = m_hold;
  m_hold = true;
  Axis& a = m_chart3D->GetChart3DArea().GetAxis(axis);
  a.SetMin(min);
  a.SetMax(max);
  m_pending = true;
  if (!held) {
    m_hold = false;
    ScaleUpdated(nullptr);
  }
}

// The same scheme as SetAxisRange, across all three axes: one signal for up to six changes, with
// redrawing off until the last end is set.
void Plot3DBaseImp::SetAxisRanges(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax) {
  RepaintOff off(*m_chart3D);
  const bool held = m_hold;
  m_hold = true;
  const double ranges[3][2] = {{xmin, xmax}, {ymin, ymax}, {zmin, zmax}};
  for (int axis = 1; axis <= 3; ++axis) {
    Axis& a = m_chart3D->GetChart3DArea().GetAxis(axis);
    a.SetMin(ranges[axis - 1][0]);
    a.SetMax(ranges[axis - 1][1]);
  }
  m_pending = true;
  if (!held) {
    m_hold = false;
    ScaleUpdated(nullptr);
  }
}

// The third argument, the step, is ignored here and in the two methods below; only the ends of the
// range are set.
void Plot3DBaseImp::SetXScale(double min, double max, double) { SetAxisRange(min, max, 1); }
void Plot3DBaseImp::SetYScale(double min, double max, double) { SetAxisRange(min, max, 2); }
void Plot3DBaseImp::SetZScale(double min, double max, double) { SetAxisRange(min, max, 3); }

// The first zoom saves the live ranges as the way back, so that must happen before the axes
// change. Example for x: from 0..10, zooming to 2..8 and then 4..6 leaves two entries; ZoomOut
// gives 2..8, and a second ZoomOut gives 0..10.
void Plot3DBaseImp::ZoomTo(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax) {
  if (m_zooms.empty())
    m_unzoomed = ZoomBox3D{GetXMin(), GetXMax(), GetYMin(), GetYMax(), GetZMin(), GetZMax()};
  m_zooms.push_back(ZoomBox3D{xmin, xmax, ymin, ymax, zmin, zmax});
  SetAxisRanges(xmin, xmax, ymin, ymax, zmin, zmax);
}

void Plot3DBaseImp::ZoomScale(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax) {
  // -99 means "not given", so it can't be used as a real limit here. With x at 0..10, passing -99
  // and 6 zooms to 0..6.
  auto keep = [](double value, double current) { return value == -99 ? current : value; };
  ZoomTo(keep(xmin, GetXMin()), keep(xmax, GetXMax()), keep(ymin, GetYMin()), keep(ymax, GetYMax()),
         keep(zmin, GetZMin()), keep(zmax, GetZMax()));
}

// The innermost zoom, or the saved unzoomed box when the history is empty. Before the first zoom
// that box holds only -99 values.
ZoomBox3D Plot3DBaseImp::GetZoomBox() const { return m_zooms.empty() ? m_unzoomed : m_zooms.back(); }

void Plot3DBaseImp::ZoomOut() {
  if (m_zooms.empty()) return;
  // The current zoom is dropped first, so GetZoomBox then returns the one before it, or the
  // unzoomed box after the last.
  m_zooms.pop_back();
  const ZoomBox3D b = GetZoomBox();
  SetAxisRanges(b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax);
}

void Plot3DBaseImp::ClearZoom() {
  if (m_zooms.empty()) return;
  // Keeping just the first entry lets ZoomOut pop it and go straight to the unzoomed ranges, with
  // one axis update however deep the history was.
  m_zooms.resize(1);
  ZoomOut();
}

// The range without any zoom: the live axis when the history is empty, otherwise the box saved by
// the first ZoomTo. axis must be 1 to 3, as it indexes the table below.
void Plot3DBaseImp::GetOriginalRange(int axis, double& min, double& max) {
  if (m_zooms.empty()) {
    min = AxisMin(axis);
    max = AxisMax(axis);
    return;
  }
  const double box[3][2] = {{m_unzoomed.xmin, m_unzoomed.xmax}, {m_unzoomed.ymin, m_unzoomed.ymax},
                            {m_unzoomed.zmin, m_unzoomed.zmax}};
  min = box[axis - 1][0];
  max = box[axis - 1][1];
}

void Plot3DBaseImp::SetUpdatePlot(bool on, bool transfer) {
  // Only the switch from drawing to not drawing saves the hold. A repeated "off" finds repaint
  // already off and must not overwrite m_savedHold with the hold set here.
  if (!on && m_chart3D->GetRepaint()) {
    m_savedHold = m_hold;
    m_pending = false;
    m_hold = true;
  }
  PlotImp::SetUpdatePlot(on, transfer);
  if (on) {
    // The caller's own hold comes back, and scale changes collected while updating was off go out
    // as one signal.
    m_hold = m_savedHold;
    if (m_pending) Notify();
  }
}

void Plot3DBaseImp::GetPlotAreaRect(CRect& out) {
  bool any = false;
  LONG left = 0, top = 0, right = 0, bottom = 0;
  // The three bits of corner choose the max or min end of x, y and z: corner 5 (binary 101) is x
  // max, y min, z max. All eight are needed because a rotated box can have its outermost pixel at
  // any of them.
  for (int corner = 0; corner < 8; ++corner) {
    CPoint p;
    GetPixel(corner & 1 ? GetXMax() : GetXMin(), corner & 2 ? GetYMax() : GetYMin(),
             corner & 4 ? GetZMax() : GetZMin(), p);
    // The first corner seeds the bounds; starting from the zeros would stretch the rectangle to
    // the window's origin.
    if (!any) {
      left = right = p.x;
      top = bottom = p.y;
      any = true;
    }
    left = std::min<LONG>(left, p.x);
    right = std::max<LONG>(right, p.x);
    top = std::min<LONG>(top, p.y);
    bottom = std::max<LONG>(bottom, p.y);
  }
  out = CRect(left, top, right, bottom);
}

// Control codes 2 to 4 pass through unchanged and 0 becomes 5. The rest is decided by the plot
// area: inside gives 1, left of it 6, elsewhere 7. PtInRect leaves out the right and bottom edges,
// so a pixel on them counts as outside.
int Plot3DBaseImp::GetChartRegion(const CPoint& pixel) {
  const int code = m_chart3D->GetChart3DGroup().GetRegion(POINT{pixel.x, pixel.y});
  if (code == 0) return 5;
  if (code >= 2 && code <= 4) return code;
  CRect area;
  GetPlotAreaRect(area);
  if (area.PtInRect(pixel)) return 1;
  return pixel.x < area.left ? 6 : 7;
}

// Uses the same control codes as GetChartRegion but answers in the numbering of SettingsType, so
// the two results can't be compared. Only code 1 is split by the plot area.
PlotSettingsEnum::SettingsType Plot3DBaseImp::GetRegion(const CPoint& pixel) {
  switch (m_chart3D->GetChart3DGroup().GetRegion(POINT{pixel.x, pixel.y})) {
    case 1: {
      CRect area;
      GetPlotAreaRect(area);
      if (area.PtInRect(pixel)) return 12;
      return pixel.x < area.left ? 6 : 5;
    }
    case 2: return 11;
    case 3: return 9;
    case 4: return 10;
    default: return 1;
  }
}

// ---- crosshair ---------------------------------------------------------------------------

void Plot3DBaseImp::DrawCrosshair(CDC& dc) const {
  // The old drawing mode is put back at the end because the device context may belong to the
  // caller, as it does in Draw.
  const int mode = dc.SetROP2(R2_NOT);
  for (const CrossLine& line : m_cross) {
    if (!line.shown) continue;
    dc.MoveTo(line.from);
    dc.LineTo(line.to);
  }
  dc.SetROP2(mode);
}

void Plot3DBaseImp::ShowMarker(const CPoint& pixel, MarkerType type) {
  double x = 0, y = 0, z = 0;
  if (!GetCoord(pixel, x, y, z)) return;
  // The old lines must be erased while m_cross still holds their position, so this comes before
  // the new ones are stored. A pixel off the data has already returned, leaving the old crosshair
  // in place.
  HideMarker();
  CRect area;
  GetPlotAreaRect(area);
  // A line is hidden only by the marker type of the other line; any type besides MarkerX and
  // MarkerY shows both.
  m_cross[0] = CrossLine{type != MarkerX, CPoint(area.left, pixel.y), CPoint(area.right, pixel.y)};
  m_cross[1] = CrossLine{type != MarkerY, CPoint(pixel.x, area.top), CPoint(pixel.x, area.bottom)};
  if (CWnd* window = CWnd::FromHandle(m_chart3D->GetWindow())) {
    CClientDC dc(window);
    DrawCrosshair(dc);
  }
}

void Plot3DBaseImp::HideMarker() {
  if (!m_cross[0].shown && !m_cross[1].shown) return;
  if (CWnd* window = CWnd::FromHandle(m_chart3D->GetWindow())) {
    CClientDC dc(window);
    DrawCrosshair(dc);
  }
  // Cleared after the drawing, since DrawCrosshair skips lines that are not shown and would erase
  // nothing.
  m_cross[0].shown = m_cross[1].shown = false;
}

void Plot3DBaseImp::Draw(HDC dc, const CRect& rect) {
  if (dc && (m_cross[0].shown || m_cross[1].shown))
    if (CDC* target = CDC::FromHandle(dc)) DrawCrosshair(*target);
  PlotImp::Draw(dc, rect);
}

void Plot3DBaseImp::MaximizePlotArea() {
  RepaintOff off(*m_chart3D);
  // The state is read before anything is hidden; otherwise the restore would bring back hidden
  // titles and an empty layout.
  auto record = std::make_unique<Maximized>();
  record->footer = m_chart3D->GetFooter().IsVisible();
  record->header = m_chart3D->GetHeader().IsVisible();
  record->legend = m_chart3D->GetLegend().IsVisible();
  m_chart3D->GetLayout(&record->rect, &record->defaults[0], &record->defaults[1], &record->defaults[2],
                       &record->defaults[3]);
  m_maximized = std::move(record);
  m_chart3D->GetFooter().SetVisible(false);
  m_chart3D->GetHeader().SetVisible(false);
  m_chart3D->GetLegend().SetVisible(false);
  m_chart3D->SetLayout(RECT{0, 0, 0, 0}, false, false, false, false);
}

void Plot3DBaseImp::RestoreMaximizePlotArea() {
  if (!m_maximized) return;
  RepaintOff off(*m_chart3D);
  m_chart3D->GetFooter().SetVisible(m_maximized->footer);
  m_chart3D->GetHeader().SetVisible(m_maximized->header);
  m_chart3D->GetLegend().SetVisible(m_maximized->legend);
  const bool* d = m_maximized->defaults;
  m_chart3D->SetLayout(m_maximized->rect, d[0], d[1], d[2], d[3]);
  // Dropping the record makes IsMaximizedPlotArea false and a second restore a no-op.
  m_maximized.reset();
}

// ---- handle ----------------------------------------------------------------------------

Plot3DBase::Plot3DBase(CWnd* parent, const CRect& rect, UINT id, DWORD style)
    : Plot3DBase(new Plot3DBaseImp(parent, rect, id, style)) {}
// Keeps the implementation with its 3D type beside the base's use of it, so the forwarding calls
// need no cast.
Plot3DBase::Plot3DBase(Plot3DBaseImp* imp) : Plot(imp), m_imp3D(imp) {}
// A copied handle points to the same implementation, so a change made through one handle shows
// through the other. copy() returns such a handle, allocated with new.
Plot3DBase::Plot3DBase(Plot3DBase& other) : Plot(other), m_imp3D(other.m_imp3D) {}
Plot3DBase::~Plot3DBase() = default;
Plot* Plot3DBase::copy() { return new Plot3DBase(*this); }

CString Plot3DBase::GetXAxis() { return m_imp3D->Chart3D()->GetChart3DArea().GetAxis(1).GetTitle(); }
CString Plot3DBase::GetYAxis() { return m_imp3D->Chart3D()->GetChart3DArea().GetAxis(2).GetTitle(); }
CString Plot3DBase::GetZAxis() { return m_imp3D->Chart3D()->GetChart3DArea().GetAxis(3).GetTitle(); }

// ---- Labels -------------------------------------------------------------------

namespace {
// "User Defined", registered with the 2D plot's label texts.
constexpr unsigned k3DUserLabelText = 12636;
constexpr int k3DLabelWhite = 143;
}  // namespace

// The counter only goes up, so a number isn't used again after its label is removed. The generated
// id names the label in the list, while name goes in as its unique name.
void Plot3DBaseImp::AddLabel(const CPoint& pixel, const char* text, const char* name) {
  ChartDrawingHold hold(*m_chart3D);
  CString id;
  id.Format("%s %d", static_cast<const char*>(LanguageString::Get(k3DUserLabelText)), ++m_labelCount);
  auto& labels = dynamic_cast<XrtChart3DLabels&>(m_chart3D->GetChart3DLabels());
  Chart3DLabel label = labels.AddLabel(id);
  Chart3DLabel::Chart3DLabelImp& imp = *label.Get3DImp();
  imp.AttachPixel(pixel.x, pixel.y);
  imp.SetUniqueName(name);
  imp.SetText(text);
  imp.SetFont3DSize(30);
  imp.GetInterior().SetBackgroundColor(OvPlot::GetRGB(static_cast<OvPlot::Color>(k3DLabelWhite)));
}

void Plot3DBaseImp::AddCoordLabel(const char* name, double x, double y, double z, const char* text) {
  ChartDrawingHold hold(*m_chart3D);
  auto& labels = dynamic_cast<XrtChart3DLabels&>(m_chart3D->GetChart3DLabels());
  Chart3DLabel label = labels.AddLabel(name);
  Chart3DLabel::Chart3DLabelImp& imp = *label.Get3DImp();
  // The built-in size and background apply only when the list has no default label; a default
  // look, such as one from loaded settings, is not overridden.
  if (!labels.HasDefaultLabel()) {
    imp.SetFont3DSize(25);
    imp.GetInterior().SetBackgroundColor(OvPlot::GetRGB(static_cast<OvPlot::Color>(k3DLabelWhite)));
  }
  imp.SetText(text);
  imp.AttachCoord3D(x, y, z);
}

void Plot3DBaseImp::AddLabel(double x, double y, double z, const char* text) {
  CString id;
  id.Format("%s %d", static_cast<const char*>(LanguageString::Get(k3DUserLabelText)), ++m_labelCount);
  AddCoordLabel(id, x, y, z, text);
}

void Plot3DBaseImp::SetPixelLabel(const char* name, const CPoint& pixel, const char* text) {
  CRect area;
  GetPlotAreaRect(area);
  ChartDrawingHold hold(*m_chart3D);
  auto& labels = dynamic_cast<XrtChart3DLabels&>(m_chart3D->GetChart3DLabels());
  Chart3DLabel label;
  if (labels.Find(name, &label) == 0) {
    label = labels.AddLabel(name);
    // The stored look is copied only when the label is made and a settings section is kept; later
    // calls change just its offset, text and position.
    if (m_settings) label.Get3DImp()->CopyFrom(Chart3DLabel(new ConfigDataChart3DLabel(*m_settings, "InfoLabel")));
  }
  Chart3DLabel::Chart3DLabelImp& imp = *label.Get3DImp();
  const LONG centreX = area.left + (area.right - area.left) / 2;
  const LONG centreY = area.top + (area.bottom - area.top) / 2;
  // Example: for an area of 100..500 by 50..250 the centre is (300, 150), so a pixel at (400, 100)
  // gets the offset (-30, 30), left and down. A pixel exactly on the centre gets +30.
  imp.SetOffset(POINT{pixel.x > centreX ? -30 : 30, pixel.y > centreY ? -30 : 30});
  imp.SetText(text);
  imp.AttachPixel(pixel.x, pixel.y);
}

bool Plot3DBaseImp::RemovePixelLabel(const char* name) {
  ChartDrawingHold hold(*m_chart3D);
  return m_chart3D->GetChart3DLabels().RemoveLabel(name);
}

void Plot3DBaseImp::SetLabel(const LabelInfo& info) {
  const LabelInfo::AttachType type = info.GetAttachType();
  // Returning here, before the lookup, keeps an unsupported attachment from creating an empty
  // label.
  if (type != LabelInfo::AttachPixel && type != LabelInfo::AttachCoord) return;
  ChartDrawingHold hold(*m_chart3D);
  auto& labels = dynamic_cast<XrtChart3DLabels&>(m_chart3D->GetChart3DLabels());
  Chart3DLabel label;
  if (labels.Find(info.GetName(), &label) == 0) label = labels.AddLabel(info.GetName());
  Chart3DLabel::Chart3DLabelImp& imp = *label.Get3DImp();
  if (type == LabelInfo::AttachPixel)
    imp.AttachPixel(info.GetPixel().x, info.GetPixel().y);
  else
    imp.AttachCoord(info.GetXCoord(), info.GetYCoord());
  imp.SetText(info.GetText());
  imp.GetInterior().SetForegroundColor(info.GetTextColor());
  imp.GetInterior().SetBackgroundColor(info.GetBackgroundColor());
}

bool Plot3DBaseImp::LabelAtPixel(const CPoint& pixel, LabelInfo& info) {
  PixelChartLabelFinder finder(pixel);
  Chart3DLabel label;
  // info stays untouched when no label is found.
  if (!m_chart3D->GetChart3DLabels().FindLabel(static_cast<Chart3DLabelFinder&>(finder), &label) || !label.Get3DImp()) return false;
  Chart3DLabel::Chart3DLabelImp& imp = *label.Get3DImp();
  info.SetName(imp.GetName());
  info.SetUniqueName(imp.GetUniqueName());
  info.SetText(imp.GetText());
  RECT rect{};
  imp.GetRect(&rect);
  info.SetRect(CRect(rect));
  imp.GetFont().GetLogFont(&info.GetLogFont());
  info.SetColors(imp.GetInterior().GetBackgroundColor(), imp.GetInterior().GetForegroundColor());
  info.SetIsConnected(imp.IsConnected());
  // Type 0 is a pixel and 1 data coordinates; whatever else the control reports is read as a grid
  // point.
  switch (imp.GetAttachType()) {
  case 0: {
    int x = 0, y = 0;
    imp.GetAttachPixel(&x, &y);
    info.AttachToPixel(CPoint(x, y));
    break;
  }
  case 1: {
    double x = 0, y = 0, z = 0;
    imp.GetAttachCoord3D(&x, &y, &z);
    info.AttachToCoord(x, y, z);
    break;
  }
  default: {
    int row = 0, column = 0;
    imp.GetAttachGridPoint(&row, &column);
    info.AttachToMesh(row, column);
  }
  }
  return true;
}

// out is left as it was when the default label has no implementation; the result is true either
// way.
bool Plot3DBaseImp::GetDefaultFont(LOGFONT& out) {
  Chart3DLabel& label = m_chart3D->GetChart3DLabels().GetDefaultLabel();
  if (Chart3DLabel::Chart3DLabelImp* imp = label.Get3DImp()) imp->GetFont().GetLogFont(&out);
  return true;
}

// ---- settings ---------------------------------------------------------------------------

Chart* Plot3DBaseImp::GetConfigChart(ConfigurationSection* section) {
  if (!section) return nullptr;
  // Allocated with new for the caller to delete, as CopyStoredLook does through its unique_ptr.
  return new ConfigDataChart(*section, 2, 1);
}

// The hold spans both the copying and the signal, so listeners that adjust the chart do so under
// the same hold.
bool Plot3DBaseImp::LoadPlotSettings(ConfigurationSection* section) {
  if (!section) return false;
  ChartDrawingHold hold(*m_chart3D);
  CopyStoredLook(section);
  FireLoadPlotSettings();
  return true;
}

// Takes ownership and deletes the section held before, so the argument must come from new and have
// no other owner.
void Plot3DBaseImp::KeepSettingsSection(ConfigurationSection* section) { m_settings.reset(section); }

void Plot3DBaseImp::CopyStoredLook(ConfigurationSection* section) {
  std::unique_ptr<Chart> stored(GetConfigChart(section));
  if (!stored) return;
  // Looked up, not made: loading leaves the user's settings as they were.
  m_settings.reset(section->CopyAndChangeSubSection(LanguageString::Get(k3DPlotSectionText)));
  m_chart3D->CopyFrom(*stored, false);
}

bool Plot3DBaseImp::SavePlotSettings(ConfigurationSection* section, bool withAxisText) {
  if (!section) return false;
  // This chart sits on top of the section, so copying into it is what fills the section; the flush
  // comes after the last copy.
  ConfigDataChart stored(*section, 2, 1);
  CopyChartSettings(m_chart3D, &stored, withAxisText);
  Chart3DLabels& labels = m_chart3D->GetChart3DLabels();
  if (labels.GetNumLabels() > 0) {
    FindChart3DLabelFunctor find;
    labels.ForEach(find);
    // The label found among the live ones becomes the stored default label. With no labels, the
    // default copied by CopyChartSettings is left alone.
    if (find.IsFound()) stored.GetChart3DLabels().SetDefaultLabel(find.GetLabel());
  }
  section->Flush();
  return true;
}

void Plot3DBaseImp::CopyChartSettings(Chart* from, Chart* to, bool withAxisText) {
  if (!from || !to) return;
  to->GetBorder().CopyFrom(from->GetBorder());
  if (withAxisText) {
    to->GetHeader().CopyFrom(from->GetHeader());
    to->GetFooter().CopyFrom(from->GetFooter());
  }
  to->GetInterior().CopyFrom(from->GetInterior());
  to->GetLegend().CopyFrom(from->GetLegend());
  // The source alone picks the branch, so both charts must be of the same kind. Dimension 2 is the
  // 3D chart here, and it returns before the 2D groups are touched.
  if (from->GetDimension() == 2) {
    to->SetUseTrueType(from->GetUseTrueType());
    to->GetChart3DGroup().CopyFrom(from->GetChart3DGroup());
    to->GetChart3DArea().CopyFrom(from->GetChart3DArea());
    to->GetChart3DLabels().CopyFrom(from->GetChart3DLabels());
    return;
  }
  to->GetChartGroup(1).CopyFrom(from->GetChartGroup(1), false);
  to->GetChart2DArea().CopyFrom(from->GetChart2DArea());
  // Labels of a 2D chart are copied only when the source has a default label; otherwise the target
  // keeps its own.
  if (from->GetChartLabels().HasDefaultLabel()) to->GetChartLabels().CopyFrom(from->GetChartLabels());
  to->GetChartGroup(2).CopyFrom(from->GetChartGroup(2), false);
}
