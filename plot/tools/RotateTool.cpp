/*
 * Keeps m_rotating connected to the one plot that MouseMove put into rotation mode, so that a move
 * elsewhere or DeactivateTool can find that plot and end the mode.
 */
#include "plot/tools/RotateTool.h"

#include "plot/chart/ChartModel.h"
#include "plot/plots/Plot.h"
#include "plot/plots/PlotImp.h"

RotateTool* RotateTool::Instance() {
  static RotateTool tool;
  return &tool;
}

Plot* RotateTool::Plot3DOf(PlotInfo* info) {
  Plot* plot = info ? info->GetPlot() : nullptr;
  if (!plot || !plot->GetImp()) return nullptr;
  Chart* chart = plot->GetImp()->GetChart();
  // Only a chart whose GetDimension is 2 qualifies; a missing plot, implementation or chart gives
  // null.
  return chart && chart->GetDimension() == 2 ? plot : nullptr;
}

void RotateTool::MouseMove(PlotInfo* info, const CPoint&, GridLayout*) {
  if (m_rotating.IsConnected() && m_rotating.GetPlotInfo() == info) {
    // Turns the mode on again if it ended while the mouse stayed on the plot.
    if (Plot* plot = Plot3DOf(info); plot && !plot->InRotationMode()) plot->SetRotationMode(true);
    return;
  }
  // The mouse has left the plot that was turning: it stops.
  if (m_rotating.IsConnected()) {
    if (Plot* old = Plot3DOf(m_rotating.GetPlotInfo())) old->SetRotationMode(false);
    m_rotating.Disconnect();
  }
  if (Plot* plot = Plot3DOf(info)) {
    m_rotating.Connect(info);
    if (!plot->InRotationMode()) plot->SetRotationMode(true);
  }
}

void RotateTool::DeactivateTool() {
  if (!m_rotating.IsConnected()) return;
  // The mode ends first, as the plot is reached through the listener.
  if (Plot* plot = Plot3DOf(m_rotating.GetPlotInfo())) plot->SetRotationMode(false);
  m_rotating.Disconnect();
}
