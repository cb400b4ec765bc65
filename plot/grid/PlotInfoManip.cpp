#include "plot/grid/PlotInfoManip.h"

#include "plot/info/PlotInfo.h"
#include "plot/plots/Plot.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/grid/GridLayout.h"

void ZoomOutManip::operator()(PlotInfo* info) const {
  if (info && info->GetPlot()) info->GetPlot()->ZoomOut();
}

void ClearZoomManip::operator()(PlotInfo* info) const {
  if (info && info->GetPlot()) info->GetPlot()->ClearZoom();
}

void HideShowPlotsManip::operator()(PlotInfo* info) const {
  Plot* plot = info ? info->GetPlot() : nullptr;
  if (!plot) return;
  if (m_except && m_except->GetImp() == plot->GetImp()) return;
  plot->SetVisible(m_visible);
}

void ZoomScaleManip::operator()(PlotInfo* info) const {
  if (auto* plot = info ? dynamic_cast<Plot2D*>(info->GetPlot()) : nullptr) plot->ZoomScale(m_x0, m_x1, m_y0, m_y1);
}

void MaximizePlotAreaManip::operator()(PlotInfo* info) const {
  Plot* plot = info ? info->GetPlot() : nullptr;
  if (!plot) return;
  if (m_maximize) plot->MaximizePlotArea();
  else plot->RestoreMaximizePlotArea();
}

namespace {
Plot2DImp* Imp2DOf(PlotInfo* info) {
  auto* plot = info ? dynamic_cast<Plot2D*>(info->GetPlot()) : nullptr;
  if (!plot || !plot->IsRegressionLineAvailable()) return nullptr;
  return dynamic_cast<Plot2DImp*>(plot->GetImp());
}
}  // namespace

void HasLinearRegressionManip::operator()(PlotInfo* info) const {
  Plot2DImp* imp = Imp2DOf(info);
  if (!imp) return;
  m_any = true;
  if (imp->IsRegressionLineVisible())
    ++m_visible;
  else
    ++m_hidden;
}

void LinearRegressionManip::operator()(PlotInfo* info) const {
  if (Plot2DImp* imp = Imp2DOf(info)) imp->ShowRegressionLine(m_show, true);
}

void ToggleLinearRegression(GridLayout& grid) {
  HasLinearRegressionManip count;
  grid.ForEach(count);
  if (!count.Any()) return;
  grid.ForEach(LinearRegressionManip(count.Visible() < count.Hidden()));
}

void LoadPlotSettingsManip::operator()(PlotInfo* info) const {
  if (!info->LoadPlotSettings(m_name.c_str())) m_allLoaded = false;
}

void PlotSettingsHandlerManip::operator()(GridLayout* grid) const {
  // The grid hands the handler down itself; a grid that holds it already is
  // the one that started this walk.
  if (grid->GetPlotSettingsHandler() != m_handler) grid->SetPlotSettingsHandler(m_handler);
}

void PlotSettingsHandlerManip::operator()(PlotInfo* info) const { info->SetPlotSettingsHandler(m_handler); }
