#pragma once
// The zoom tools: a dragged rectangle (or x or y band) becomes the visible
// range, a wheel notch away from the user shrinks the visible range by 5 %
// around the mouse, a notch towards the user and the "back" button zoom out
// one step of the plot's own history, a double click zooms in two notches.
#include "plot/tools/MarkAreaPlotTool.h"

class ZoomTool : public MarkAreaPlotTool {
public:
  // One wheel notch shrinks a zoomed axis by notches * kZoomFactor / 2.
  static constexpr double kZoomFactor = 0.1;

  ZoomTool() = default;
  ~ZoomTool() override;

  virtual void ZoomPlot(PlotInfo* info, const CRect& rect, GridLayout* layout);
  virtual void RescalePlot(const CPoint& p, const CPoint& q, int minimum, GridLayout* layout);
  virtual void Deactivate(PlotInfo*) { DeactivateTool(); }
  virtual void Wheel2DZoomIn(PlotInfo*, int, const CPoint&, GridLayout*) {}

  void DeactivateTool() override;
  void DoubleClick(PlotInfo* info, const CPoint& point, GridLayout* layout) override;
  void MouseUp(PlotInfo* info, short button, short modifiers, const CPoint& point, GridLayout* layout) override;
  bool MouseXButtonUp(PlotInfo* info, short xbutton, short modifiers, const CPoint& point,
                      GridLayout* layout) override;
  void MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) override;
  bool MouseWheel(PlotInfo* info, int notches, const CPoint& point, GridLayout* layout) override;
  bool SetCursor(PlotInfo* info, CWnd* window) override;

protected:
  // The new ranges go to the plot (its zoom history keeps the step).
  static void ApplyZoom(PlotInfo* info, double x0, double x1, double y0, double y1, GridLayout* layout);
  // The wheel zoom of the axes the tool zooms.
  void WheelZoom(PlotInfo* info, int notches, const CPoint& point, GridLayout* layout, bool zoomX, bool zoomY);

  UINT m_cursorId = 0;
  HCURSOR m_cursor = nullptr;
};

class ZoomXYTool : public ZoomTool {
public:
  static ZoomXYTool* Instance();
  void DoubleClick(PlotInfo* info, const CPoint& point, GridLayout* layout) override;
  void ReleasedMarkedArea(const CRect& rect, PlotInfo* info, GridLayout* layout) override;
  void Wheel2DZoomIn(PlotInfo* info, int notches, const CPoint& point, GridLayout* layout) override;

protected:
  ZoomXYTool();
};

// The x and y band tools show their crosshair marker while hovering.
class ZoomXTool : public ZoomTool {
public:
  static ZoomXTool* Instance();
  bool MouseDown(PlotInfo* info, short button, short modifiers, const CPoint& point, GridLayout* layout) override;
  void MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) override;
  void ReleasedMarkedArea(const CRect& rect, PlotInfo* info, GridLayout* layout) override;
  void Wheel2DZoomIn(PlotInfo* info, int notches, const CPoint& point, GridLayout* layout) override;

protected:
  ZoomXTool();
};

class ZoomYTool : public ZoomTool {
public:
  static ZoomYTool* Instance();
  bool MouseDown(PlotInfo* info, short button, short modifiers, const CPoint& point, GridLayout* layout) override;
  void MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) override;
  void ReleasedMarkedArea(const CRect& rect, PlotInfo* info, GridLayout* layout) override;
  void Wheel2DZoomIn(PlotInfo* info, int notches, const CPoint& point, GridLayout* layout) override;

protected:
  ZoomYTool();
};
