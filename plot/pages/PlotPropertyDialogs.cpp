/*
 * Opens the modal property dialogs of a plot and picks the dialog class from the chart's dimension
 * and the kind of plot. The dialogs live on the stack and run through DoModal, so a Show call
 * returns only after the user has closed the dialog. Except for labels, a null chart is replaced
 * by the plot's own, and a request that does not suit the plot is dropped silently. One shared
 * instance is handed to OvPlot.
 */
#include "plot/pages/PlotPropertyDialogs.h"

#include "plot/chart/ChartModel.h"
#include "plot/info/PlotInfo.h"
#include "plot/pages/Axis3DPropertiesDialog.h"
#include "plot/pages/AxisPropertiesDialog.h"
#include "plot/pages/LabelPropertiesDialog.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotAreaPropertiesDialog.h"
#include "plot/pages/Plot3DSettingsDialog.h"
#include "plot/plots/Plot3D.h"

void PlotPropertyDialogs::ShowAxisDialog(PlotInfo* info, int axis, Chart* chart, GridLayout* layout, CWnd* parent) {
  if (chart == nullptr) chart = PlotPages::ChartOf(info);
  if (chart == nullptr) return;
  // Every plot that is not drawn by the 2D control has 3D axes.
  if (chart->GetDimension() == 1 && PlotPages::Plot2DOf(info) != nullptr) {
    AxisPropertiesDialog dialog(info, axis, chart, layout, parent);
    dialog.DoModal();
  } else {
    // This constructor takes the chart before the axis, the 2D one the axis before the chart.
    Axis3DPropertiesDialog dialog(info, chart, axis, layout, parent);
    dialog.DoModal();
  }
}

void PlotPropertyDialogs::ShowLabelDialog(PlotInfo* info, Chart* chart, int part, GridLayout* layout) {
  LabelPropertiesDialog dialog(info, chart, part, layout);
  dialog.DoModal();
}

void PlotPropertyDialogs::ShowPlotAreaDialog(PlotInfo* info, Chart* chart, int page, GridLayout* layout,
                                             int series) {
  if (chart == nullptr) chart = PlotPages::ChartOf(info);
  // The plot area dialog edits 2D plots only.
  if (chart == nullptr || chart->GetDimension() != 1 || PlotPages::Plot2DOf(info) == nullptr) return;
  PlotAreaPropertiesDialog dialog(info, chart, page, layout, series);
  dialog.DoModal();
}

void PlotPropertyDialogs::ShowPlotAreaDialogOnLabel(PlotInfo* info, Chart* chart, const char* label,
                                                    GridLayout* layout) {
  if (chart == nullptr) chart = PlotPages::ChartOf(info);
  if (chart == nullptr || chart->GetDimension() != 1 || PlotPages::Plot2DOf(info) == nullptr) return;
  PlotAreaPropertiesDialog dialog(info, chart, label, layout);
  dialog.DoModal();
}

void PlotPropertyDialogs::ShowPlot3DSettingsDialog(PlotInfo* info, Chart* chart, int element, GridLayout* layout) {
  // A null info, a missing plot and a plot of another class all end as null here, so one test
  // covers them.
  auto* surface = info ? dynamic_cast<Plot3D*>(info->GetPlot()) : nullptr;
  if (surface == nullptr) return;
  if (chart == nullptr) chart = PlotPages::ChartOf(info);
  if (chart == nullptr || chart->GetDimension() != 2) return;
  Plot3DSettingsDialog dialog(info, chart, surface->Imp(), element, layout, nullptr);
  dialog.DoModal();
}

void OvInstallPlotPropertyDialogs() {
  // The static object lives until the program ends, so the pointer OvPlot receives outlasts this
  // call, and a second call passes the same one.
  static PlotPropertyDialogs dialogs;
  OvPlot::SetPlotSettingsDialogs(&dialogs);
}
