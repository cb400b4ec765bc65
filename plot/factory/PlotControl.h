#pragma once
// PlotControl shows a live plot where a dialog template has a static
// control: the static is replaced by a plot view of its size. OvSubplotBar
// is the multi-plot view's toolbar; floating, its frame has no caption.
#include "platform/window/BasicControls.h"
#include "platform/window/ControlBars.h"

class PlotInfo;
class PlotView;

class PlotControl : public CStatic {
public:
  PlotControl() = default;
  // Both before the control is subclassed; neither is owned.
  void SetPlotInfo(PlotInfo* info) { m_info = info; }
  void SetPlotView(PlotView* view) { m_view = view; }
  PlotView* GetPlotView() const { return m_view; }

protected:
  void PreSubclassWindow() override;
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

private:
  PlotInfo* m_info = nullptr;
  PlotView* m_view = nullptr;
};

class OvSubplotBar : public CToolBar {
  DECLARE_DYNCREATE(OvSubplotBar)

public:
  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
};
