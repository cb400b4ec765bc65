#pragma once
// The property dialogs the settings regions of the plot views open: the
// axis dialogs (2D, or 3D for every other plot) and the header and footer
// dialog. The program installs them once at start-up.
#include "plot/window/PlotWindowHelpers.h"

class PlotPropertyDialogs : public OvPlot::PlotSettingsDialogs {
public:
  void ShowAxisDialog(PlotInfo* info, int axis, Chart* chart, GridLayout* layout, CWnd* parent) override;
  void ShowLabelDialog(PlotInfo* info, Chart* chart, int part, GridLayout* layout) override;
  // The plot area dialog is not part of these pages: nothing opens.
  void ShowPlotAreaDialog(PlotInfo* info, Chart* chart, int page, GridLayout* layout, int series) override;
};

// Makes the plot views open these dialogs.
void OvInstallPlotPropertyDialogs();
