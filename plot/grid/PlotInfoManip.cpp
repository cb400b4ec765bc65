#include "plot/grid/PlotInfoManip.h"

#include "plot/info/PlotInfo.h"
#include "plot/plots/Plot.h"
#include "plot/plots/Plot2D.h"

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
