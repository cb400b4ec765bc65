#pragma once
// The base of every tool that works on the plot under the mouse: the data
// coordinates in the status bar, tool tips with the info label of the
// points under the mouse, the settings dialog on a double click, and the
// moving, resizing and deleting of a 2D plot's alarm zones while the
// alarm-zone tool is enabled.
#include "plot/factory/PlotTool.h"
#include "plot/info/PlotInfo.h"

class Plot;
class Plot2D;

class SelectTool : public PlotTool {
public:
  // What part of the selected zone a press caught.
  enum HitCode { HitNone = 0, HitTopLeft = 1, HitTopRight = 3, HitMove = 5, HitBottomLeft = 7, HitBottomRight = 9 };

  SelectTool() = default;
  ~SelectTool() override;

  // Not registered by name: the base of the registered tools.
  static SelectTool* Instance();

  void DoubleClick(PlotInfo* info, const CPoint& point, GridLayout* layout) override;
  void KeyDown(PlotInfo* info, short key, short flags, GridLayout* layout) override;
  bool MouseDown(PlotInfo* info, short button, short modifiers, const CPoint& point, GridLayout* layout) override;
  void MouseUp(PlotInfo* info, short button, short modifiers, const CPoint& point, GridLayout* layout) override;
  void MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) override;
  // A repaint wiped the inverted outline of a zone being moved: drawn again,
  // so that the next move's erase finds it.
  void Repaint(PlotInfo* info, HDC dc, const CRect& rect) override;
  bool TooltipNotify(PlotInfo* info, const CPoint& point, CString& text) override;

  // The "Plot Coordinates" pane (command 12668) of the main frame's status
  // bar; nothing without such a pane.
  static void SetStatusBar(const char* text);

  int GetSelectedZone() const { return m_zone; }
  int GetHitCode() const { return m_hit; }
  bool IsZoneDragging() const { return m_zoneListener.IsConnected(); }

  // Helpers of the tools built on this one.
  static Plot2D* Plot2DOf(PlotInfo* info);
  static const Plot2D* Plot2DOf(const PlotInfo* info);
  // The plot-area rectangle in the coordinates of the window that gets the
  // events (moved by the plot rectangle's top-left corner).
  static CRect PlotAreaInWindow(Plot* plot);
  static bool InPlotArea(Plot* plot, const CPoint& point);

private:
  // The zone's edges moved by (dx, dy) as the hit code says; clamp keeps
  // them inside the visible ranges.
  void MovedEdges(Plot2D* plot, double dx, double dy, bool clamp, double& left, double& right, double& top,
                  double& bottom) const;
  void EraseFeedback(Plot2D* plot);

  PlotInfoListener m_zoneListener;
  // The plot the selected zone belongs to: the selection of one plot must
  // never delete a zone of the same number in another.
  PlotInfoListener m_selectionOwner;
  CPoint m_start{-1, -1};
  int m_zone = -1;
  CRect m_feedback{-1, -1, -1, -1};
  int m_hit = HitNone;
};
