#pragma once
// The rotate tool: while it is active, the 3D plot the mouse was last over
// is in rotation mode, so that its chart control turns the view by mouse.
// Moving to another plot, or switching to another tool, ends the mode.
#include "plot/factory/PlotTool.h"
#include "plot/info/PlotInfo.h"

class Plot;

class RotateTool : public PlotTool {
public:
  static RotateTool* Instance();
  RotateTool() = default;

  void ActivateTool() override {}
  void DeactivateTool() override;
  bool MouseDown(PlotInfo*, short, short, const CPoint&, GridLayout*) override { return false; }
  void MouseUp(PlotInfo*, short, short, const CPoint&, GridLayout*) override {}
  void MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) override;

  // The plot of info when it is drawn by a 3D chart, else null.
  static Plot* Plot3DOf(PlotInfo* info);

private:
  PlotInfoListener m_rotating;
};
