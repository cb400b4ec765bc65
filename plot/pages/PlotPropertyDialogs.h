#pragma once
// The property dialogs the settings regions of the plot views open: the
// axis dialogs (2D, or 3D for every other plot), the header and footer
// dialog, the plot area dialog and the 3D settings dialog. The program installs them once at start-up.
#include "plot/window/PlotWindowHelpers.h"

class PlotPropertyDialogs : public OvPlot::PlotSettingsDialogs {
public:
  void ShowAxisDialog(PlotInfo* info, int axis, Chart* chart, GridLayout* layout, CWnd* parent) override;
  void ShowLabelDialog(PlotInfo* info, Chart* chart, int part, GridLayout* layout) override;
  // The plot area dialog of a 2D plot.
  void ShowPlotAreaDialog(PlotInfo* info, Chart* chart, int page, GridLayout* layout, int series) override;
  void ShowPlotAreaDialogOnLabel(PlotInfo* info, Chart* chart, const char* label, GridLayout* layout) override;
  // The settings dialog of a 3D surface or triangulated contour plot.
  void ShowPlot3DSettingsDialog(PlotInfo* info, Chart* chart, int element, GridLayout* layout) override;
};

// Makes the plot views open these dialogs.
void OvInstallPlotPropertyDialogs();
