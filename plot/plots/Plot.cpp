/*
 * Carries the shared state of a plot and the handles that point at it. A Plot forwards most calls
 * to its PlotImp, which owns the chart and supplies the basic behaviour. The chart may be missing
 * from the start or gone after Destroy, so it is tested before use. Handles on one plot see the
 * same chart, legend mode and load signal, and the last one to let go deletes the implementation.
 */
#include "plot/plots/Plot.h"

#include <boost/signals2/signal.hpp>

#include "plot/chart/ChartModel.h"
#include "plot/chart/ConfigDataChart.h"
#include "plot/plots/PlotImp.h"
#include "utilities/config/ConfigurationSection.h"

namespace {
// A static inside a function is built at its first use, so the path can be set during the start-up
// of other files too. One path serves all plots.
CString& DefaultBackgroundImage() {
  static CString path;
  return path;
}
}  // namespace

// ---- PlotImp -------------------------------------------------------------------

struct PlotImp::Signal {
  boost::signals2::signal<void()> signal;
};

PlotImp::PlotImp(Chart* chart) : m_loadSettings(std::make_unique<Signal>()), m_chart(chart) {}

// Signal must be a complete type where the smart pointer deletes it, so the destructor has to stay
// below the struct's definition.
PlotImp::~PlotImp() {
  delete m_chart;
  m_chart = nullptr;
}

void PlotImp::AddLabel(const CPoint&, const char*, const char*) {}
void PlotImp::ClearZoom() {}

// Ends the chart while handles still exist: from then on IsLegal is false and GetHeader is empty
// for all of them. Clearing the pointer keeps the destructor from deleting the chart a second
// time.
void PlotImp::Destroy() {
  delete m_chart;
  m_chart = nullptr;
}

void PlotImp::Draw(HDC, const CRect&) {}
void PlotImp::CopyToClipboard(FileFormat format) {
  if (m_chart) m_chart->CopyToClipboard(format);
}
CString PlotImp::GetFooter() { return m_chart ? m_chart->GetFooter().GetText() : CString(); }
CString PlotImp::GetHeader() { return m_chart ? m_chart->GetHeader().GetText() : CString(); }
int PlotImp::GetChartRegion(const CPoint&) { return 0; }
Chart* PlotImp::GetConfigChart(ConfigurationSection*) { return nullptr; }
PlotSettingsEnum::SettingsType PlotImp::GetRegion(const CPoint&) { return 0; }

void PlotImp::GetPlotRect(CRect& out) {
  if (m_chart) m_chart->GetRect(&out);
}

void PlotImp::GetPlotAreaRect(CRect& out) {
  if (m_chart) m_chart->GetChart2DArea().GetPlotAreaRect(&out);
}

HWND PlotImp::GetPlotWnd() { return m_chart ? m_chart->GetWindow() : nullptr; }
void PlotImp::HideMarker() {}
bool PlotImp::IsLegal() { return m_chart && m_chart->HasWindow(); }
bool PlotImp::InRotationMode() { return m_chart && m_chart->GetActions().IsDefault(); }
bool PlotImp::IsUpdate() { return m_chart && m_chart->GetRepaint(); }
bool PlotImp::IsVisible() { return m_chart && m_chart->IsVisible(); }
bool PlotImp::IsZoomed() { return false; }

bool PlotImp::LoadPlotSettings(ConfigurationSection*) {
  FireLoadPlotSettings();
  return true;
}

void PlotImp::MaximizePlotArea() {
  if (!m_chart) return;
  m_chart->GetHeader().SetVisible(false);
  m_chart->GetFooter().SetVisible(false);
  SetLegend(LegendHidden);
}

bool PlotImp::IsMaximizedPlotArea() { return false; }
void PlotImp::RestoreMaximizePlotArea() {}

void PlotImp::Print(HDC dc, const CRect& rect, FileFormat format) {
  // DrawToDC takes a corner and a size: a rectangle from 10,20 to 110,70 is passed as 10, 20, 100,
  // 50.
  if (m_chart) m_chart->DrawToDC(dc, format, rect.left, rect.top, rect.Width(), rect.Height());
}

bool PlotImp::SaveImage(const char* path) { return m_chart && m_chart->SaveImage(path); }

bool PlotImp::SavePlotSettings(ConfigurationSection* section, bool) {
  if (!m_chart || !section) return true;
  const bool is3D = m_chart->GetDimension() == 2;
  // The stored chart is set up with the dimension of the live one before the copy. A 3D chart is
  // entered with type 1, a 2D one with the type of its first group.
  ConfigDataChart stored(*section, is3D ? 2 : 1, is3D ? 1 : m_chart->GetChartGroup(1).GetChartType());
  stored.CopyFrom(*m_chart, false);
  return true;
}

void PlotImp::SetFooter(const char* text) {
  if (m_chart) m_chart->GetFooter().SetText(text);
}

void PlotImp::SetHeader(const char* text, int size) {
  if (!m_chart) return;
  m_chart->GetHeader().SetText(text);
  // Zero or a negative size keeps the font as it is; Plot::SetHeader relies on this by passing -1.
  if (size > 0) m_chart->GetHeader().GetFont().SetSize(size);
}

bool PlotImp::IsLegendVisible() { return m_chart && m_chart->GetLegend().IsVisible(); }
// The mode last asked for, which under LegendAutomatic doesn't tell whether the legend shows;
// IsLegendVisible reads that from the chart.
LegendVisibility PlotImp::GetLegendVisibility() { return m_legend; }
void PlotImp::ShowAutomaticLegend() {}

// The mode is noted last, and even without a chart. ShowAutomaticLegend therefore runs while
// m_legend still holds the previous mode.
bool PlotImp::SetLegend(LegendVisibility mode) {
  if (mode != LegendAutomatic) {
    if (m_chart) m_chart->GetLegend().SetVisible(mode == LegendShown);
  } else {
    ShowAutomaticLegend();
  }
  m_legend = mode;
  return true;
}

void PlotImp::SetLegendTitle(const char* title) {
  if (m_chart) m_chart->GetLegend().SetTitle(title);
}

void PlotImp::SetPixelLabel(const char*, const CPoint&, const char*) {}
bool PlotImp::RemovePixelLabel(const char*) { return true; }

void PlotImp::SetPlotSize(const CRect& rect) {
  if (m_chart) m_chart->SetRect(rect);
}

void PlotImp::SetRotationMode(bool on) {
  if (!m_chart) return;
  // Holds drawing only when it was on, so a caller that had already turned it off doesn't get it
  // back on too early.
  const bool update = m_chart->GetRepaint();
  if (update) m_chart->SetRepaint(false);
  if (on) m_chart->GetActions().SetDefault();
  else m_chart->GetActions().RemoveAll();
  if (update) m_chart->SetRepaint(true);
}

void PlotImp::SetupPlot() {
  if (!m_chart) return;
  const CString& image = DefaultBackgroundImage();
  if (image.IsEmpty()) return;
  Image& picture = m_chart->GetInterior().GetImage();
  picture.SetFile(image);
  picture.SetLayout(2);
}

// Data is transferred only on the way from off to on, before drawing resumes, so the new data
// appears in one redraw. With drawing already on, a call with both flags true transfers nothing;
// with transfer false, drawing resumes on the data already there.
void PlotImp::SetUpdatePlot(bool on, bool transfer) {
  if (!m_chart) return;
  if (!m_chart->GetRepaint() && on && transfer) {
    // A transfer that throws still leaves redrawing on, as asked for.
    try {
      TransferData();
    } catch (...) {
      m_chart->SetRepaint(true);
      throw;
    }
  }
  m_chart->SetRepaint(on);
}

void PlotImp::SetVisible(bool visible) {
  if (m_chart) m_chart->SetVisible(visible);
}

void PlotImp::SetXAxis(const char* title) {
  if (m_chart) m_chart->GetChart2DArea().GetAxis(1).SetTitle(title);
}

void PlotImp::SetXScale(double, double, double) {}

void PlotImp::SetYAxis(const char* title) {
  if (m_chart) m_chart->GetChart2DArea().GetAxis(2).SetTitle(title);
}

void PlotImp::ShowMarker(const CPoint&, MarkerType) {}
void PlotImp::TransferData() {}
void PlotImp::ZoomOut() {}

// Dropping the returned connection doesn't disconnect the callback; whatever it captures has to
// live until disconnect is called or the plot is gone.
boost::signals2::connection PlotImp::ConnectToLoadPlotSettings(std::function<void()> callback) {
  return m_loadSettings->signal.connect(std::move(callback));
}

void PlotImp::FireLoadPlotSettings() { m_loadSettings->signal(); }

// ---- Plot ----------------------------------------------------------------------

Plot::Plot() : m_imp(new PlotImp()) { SetupPlot(); }

// No AddRef, since the count of a new implementation already stands for this handle. imp must not
// be null, because SetupPlot uses it at once.
Plot::Plot(PlotImp* imp) : m_imp(imp) { SetupPlot(); }

// A copy shares the plot and skips SetupPlot, so a background changed in the meantime is kept.
Plot::Plot(Plot& other) : m_imp(other.m_imp) { m_imp->AddRef(); }

Plot& Plot::operator=(Plot& other) {
  Attach(other.m_imp);
  return *this;
}

Plot::~Plot() { Release(); }

void Plot::Release() {
  if (m_imp && m_imp->ReleaseRef()) delete m_imp;
  m_imp = nullptr;
}

// The new reference is taken before the old one goes, so imp survives even if the old
// implementation held the last other reference to it. With A alone on X and B alone on Y, A = B
// raises Y to 2 and drops X to 0, which deletes X.
void Plot::Attach(PlotImp* imp) {
  if (imp == m_imp) return;
  if (imp) imp->AddRef();
  Release();
  m_imp = imp;
}

Plot* Plot::copy() { return nullptr; }

void Plot::SetupPlot() { m_imp->SetupPlot(); }

// Null clears the path, and plots created after that get no picture.
void Plot::SetDefaultBackgroundImage(const char* path) { DefaultBackgroundImage() = path ? path : ""; }
CString Plot::GetDefaultBackgroundImage() { return DefaultBackgroundImage(); }

void Plot::AddLabel(const CPoint& pixel, const char* text, const char* name) { m_imp->AddLabel(pixel, text, name); }
void Plot::ClearZoom() { m_imp->ClearZoom(); }
void Plot::Destroy() { m_imp->Destroy(); }
void Plot::Draw(HDC dc, const CRect& rect) { m_imp->Draw(dc, rect); }
void Plot::CopyToClipboard(FileFormat format) { m_imp->CopyToClipboard(format); }
CString Plot::GetFooter() { return m_imp->GetFooter(); }
CString Plot::GetHeader() { return m_imp->GetHeader(); }
PlotSettingsEnum::SettingsType Plot::GetRegion(const CPoint& pixel) { return m_imp->GetRegion(pixel); }
void Plot::GetPlotRect(CRect& out) { m_imp->GetPlotRect(out); }
void Plot::GetPlotAreaRect(CRect& out) { m_imp->GetPlotAreaRect(out); }
HWND Plot::GetPlotWnd() { return m_imp->GetPlotWnd(); }
void Plot::HideMarker() { m_imp->HideMarker(); }
bool Plot::IsLegal() { return m_imp->IsLegal(); }
bool Plot::InRotationMode() { return m_imp->InRotationMode(); }
bool Plot::IsUpdate() { return m_imp->IsUpdate(); }
bool Plot::IsVisible() { return m_imp->IsVisible(); }
bool Plot::IsZoomed() { return m_imp->IsZoomed(); }
bool Plot::LoadPlotSettings(ConfigurationSection* section) { return m_imp->LoadPlotSettings(section); }
void Plot::MaximizePlotArea() { m_imp->MaximizePlotArea(); }
bool Plot::IsMaximizedPlotArea() { return m_imp->IsMaximizedPlotArea(); }
void Plot::RestoreMaximizePlotArea() { m_imp->RestoreMaximizePlotArea(); }
void Plot::Print(HDC dc, const CRect& rect, FileFormat format) { m_imp->Print(dc, rect, format); }
bool Plot::SaveImage(const char* path) { return m_imp->SaveImage(path); }
bool Plot::SavePlotSettings(ConfigurationSection* section, bool flag) { return m_imp->SavePlotSettings(section, flag); }
void Plot::SetFooter(const char* text) { m_imp->SetFooter(text); }
void Plot::SetHeader(const char* text) { m_imp->SetHeader(text, -1); }
bool Plot::IsLegendVisible() { return m_imp->IsLegendVisible(); }
LegendVisibility Plot::GetLegendVisibility() { return m_imp->GetLegendVisibility(); }
bool Plot::SetLegend(LegendVisibility mode) { return m_imp->SetLegend(mode); }
void Plot::SetLegendTitle(const char* title) { m_imp->SetLegendTitle(title); }
void Plot::SetPixelLabel(const char* name, const CPoint& pixel, const char* text) {
  m_imp->SetPixelLabel(name, pixel, text);
}
bool Plot::RemovePixelLabel(const char* name) { return m_imp->RemovePixelLabel(name); }
void Plot::SetPlotSize(const CRect& rect) { m_imp->SetPlotSize(rect); }
void Plot::SetRotationMode(bool on) { m_imp->SetRotationMode(on); }
void Plot::SetUpdatePlot(bool on, bool transfer) { m_imp->SetUpdatePlot(on, transfer); }
void Plot::SetVisible(bool visible) { m_imp->SetVisible(visible); }
void Plot::ShowMarker(const CPoint& pixel, MarkerType type) { m_imp->ShowMarker(pixel, type); }
void Plot::TransferData() { m_imp->TransferData(); }
void Plot::ZoomOut() { m_imp->ZoomOut(); }
void Plot::SetXAxis(const char* title) { m_imp->SetXAxis(title); }
void Plot::SetYAxis(const char* title) { m_imp->SetYAxis(title); }

// From here on the handle reaches for the chart itself, so it makes the null test that the
// forwarders above leave to PlotImp. Type 1 replaces whatever border type the chart had.
void Plot::ShowBorder(bool show) {
  if (Chart* chart = m_imp->GetChart()) chart->GetBorder().SetBorderType(show ? 1 : 0);
}
bool Plot::IsHeaderVisible() {
  Chart* chart = m_imp->GetChart();
  return chart && chart->GetHeader().IsVisible();
}
bool Plot::IsFooterVisible() {
  Chart* chart = m_imp->GetChart();
  return chart && chart->GetFooter().IsVisible();
}
void Plot::ShowHeader(bool show) {
  if (Chart* chart = m_imp->GetChart()) chart->GetHeader().SetVisible(show);
}
void Plot::ShowFooter(bool show) {
  if (Chart* chart = m_imp->GetChart()) chart->GetFooter().SetVisible(show);
}
void Plot::Repaint() {
  if (Chart* chart = m_imp->GetChart()) chart->Redraw();
}

boost::signals2::connection Plot::ConnectToLoadPlotSettings(std::function<void()> callback) {
  return m_imp->ConnectToLoadPlotSettings(std::move(callback));
}
