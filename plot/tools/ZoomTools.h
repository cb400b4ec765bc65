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
  // The same for a 3D plot: each axis from the smaller to the larger value
  // of the rectangle's two corners.
  virtual void Zoom3DPlot(PlotInfo* info, const CRect& rect, GridLayout* layout);
  virtual void RescalePlot(const CPoint& p, const CPoint& q, int minimum, GridLayout* layout);
  virtual void Deactivate(PlotInfo*) { DeactivateTool(); }
  virtual void Wheel2DZoomIn(PlotInfo*, int, const CPoint&, GridLayout*) {}
  virtual void Wheel3DZoomIn(PlotInfo*, int, const CPoint&, GridLayout*) {}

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
  static void ApplyZoom3D(PlotInfo* info, const double ranges[6], GridLayout* layout);
  // The wheel zoom of the axes the tool zooms.
  void WheelZoom(PlotInfo* info, int notches, const CPoint& point, GridLayout* layout, bool zoomX, bool zoomY);
  // The same on a 3D plot: around the data point under the mouse, or as
  // in 2D for a plot seen flat (z then stays).
  void WheelZoom3D(PlotInfo* info, int notches, const CPoint& point, GridLayout* layout, bool zoomX, bool zoomY,
                   bool zoomZ);

  UINT m_cursorId = 0;
  HCURSOR m_cursor = nullptr;
};

class ZoomXYTool : public ZoomTool {
public:
  static ZoomXYTool* Instance();
  void DoubleClick(PlotInfo* info, const CPoint& point, GridLayout* layout) override;
  void ReleasedMarkedArea(const CRect& rect, PlotInfo* info, GridLayout* layout) override;
  void Wheel2DZoomIn(PlotInfo* info, int notches, const CPoint& point, GridLayout* layout) override;
  void Wheel3DZoomIn(PlotInfo* info, int notches, const CPoint& point, GridLayout* layout) override;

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
  void Wheel3DZoomIn(PlotInfo* info, int notches, const CPoint& point, GridLayout* layout) override;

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
  void Wheel3DZoomIn(PlotInfo* info, int notches, const CPoint& point, GridLayout* layout) override;

protected:
  ZoomYTool();
};

// Enlarges the plot under a click, or a whole sub-grid when the click
// falls on a sub-grid plot's edge, to the grid's full area. Works only in
// a grid; the plot under the mouse shows its border (a sub-grid's plots
// all theirs while the mouse is near a plot's edge).
class ZoomSubPlotTool : public SelectTool {
public:
  static ZoomSubPlotTool* Instance();
  virtual void Deactivate(PlotInfo*) { DeactivateTool(); }

  void DeactivateTool() override;
  bool MouseDown(PlotInfo* info, short button, short modifiers, const CPoint& point, GridLayout* layout) override;
  void MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) override;
  bool MouseXButtonUp(PlotInfo* info, short xbutton, short modifiers, const CPoint& point,
                      GridLayout* layout) override;

  const PlotInfo* GetBorderedPlot() const { return m_listener.IsConnected() ? m_listener.GetPlotInfo() : nullptr; }
  bool ShowsSubGridBorders() const { return m_subGrid; }

private:
  ZoomSubPlotTool() = default;
  // The plot's rectangle and the part of it 25 pixels inside its edges,
  // in the chart window's coordinates (those of the events).
  static bool Rects(PlotInfo* info, CRect& plot, CRect& inner);

  PlotInfoListener m_listener;
  bool m_subGrid = false;
};
