#pragma once
// Marking the data points of a 2D plot with the mouse: a free-hand outline,
// an x or y band, a rectangle, a click on a point, or a click on a series'
// symbol in the legend. Five instances differ only in their mode; "none"
// marks nothing and behaves as the select tool base. The marked points go
// to PlotInfo::MarkValues: no modifier replaces the marking, Shift alone
// intersects with it, Control adds to it.
#include <utility>
#include <vector>

#include "platform/window/SystemServices.h"
#include "plot/tools/SelectTool.h"
#include "plot/tools/TintedFeedback.h"

class CCmdUI;

class FreeMarkAreaPlotTool : public SelectTool {
public:
  enum MarkMode { None = 0, FreeHand = 1, XBand = 2, YBand = 3, Rectangle = 4 };

  explicit FreeMarkAreaPlotTool(MarkMode mode);
  ~FreeMarkAreaPlotTool() override;

  static FreeMarkAreaPlotTool* Instance();          // "SelectTool", free hand
  static FreeMarkAreaPlotTool* MarkXYInstance();    // "SelectXYTool", rectangle
  static FreeMarkAreaPlotTool* MarkXInstance();     // "SelectXTool"
  static FreeMarkAreaPlotTool* MarkYInstance();     // "SelectYTool"
  static FreeMarkAreaPlotTool* OldToolInstance();   // "OldSelectTool", no marking

  virtual void ToggleMark();
  // point becomes the current point (extending the free-hand outline) and
  // the tint follows it.
  virtual void AlphaBlendMark(const CPoint& point);
  virtual void MarkValues(PlotInfo* info, short modifiers, const std::vector<std::pair<int, int>>& points);

  void SetMarkMode(MarkMode mode);
  // The mode in force for info's plot: a bar plot has no free-hand or
  // rectangle marking and uses the x band for both.
  MarkMode GetMarkMode(const PlotInfo* info) const;
  MarkMode GetStoredMarkMode() const { return m_mode; }
  static bool IsMarkAvailable(const PlotInfo* info, MarkMode mode);
  static bool IsMarkTool(const CString& name);
  static void UpdateMarkMode(CCmdUI* cmd, const PlotInfo* info, MarkMode mode);
  // The same for whichever of the five mark-mode commands cmd is: 12695
  // free hand, 12696 rectangle, 12697 x band, 12698 y band, 12699 none;
  // other commands are left as they are.
  static void UpdateMarkModeCommand(CCmdUI* cmd, const PlotInfo* info);

  void GetMarkedValues(std::vector<std::pair<int, int>>& out) const;
  void ClearMarkedValues();
  Plot* GetMarkedPlot();
  bool HasMarkedValues() const { return m_marked.IsConnected(); }
  const Plot* GetActivePlot() const;
  bool IsDragMode() const { return m_drag; }
  // The drag under way shows the tinted feedback.
  bool IsBlending() const { return m_drag && m_blend; }
  const std::vector<CPoint>& GetOutline() const { return m_outline; }
  void CancelDrag();
  static void WindowToPlot(const Plot* plot, CRect& r);
  static void PlotToWindow(const Plot* plot, CRect& r);

  void DeactivateTool() override { m_dragListener.Disconnect(); }
  void DoubleClick(PlotInfo* info, const CPoint& point, GridLayout* layout) override;
  void KeyDown(PlotInfo* info, short key, short flags, GridLayout* layout) override;
  bool MouseDown(PlotInfo* info, short button, short modifiers, const CPoint& point, GridLayout* layout) override;
  // The pointer left the plot (or a menu took it): the band's start line
  // goes with it, else it stays where the pointer was over every redraw.
  void MouseLeaveEvent(PlotInfo* info, GridLayout*) override;
  void MouseUp(PlotInfo* info, short button, short modifiers, const CPoint& point, GridLayout* layout) override;
  void MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) override;
  // A repaint of the plot under a drag wiped the inverted area; it is
  // drawn again unless a move has drawn it since.
  void Repaint(PlotInfo* info, HDC dc, const CRect& rect) override;
  bool SetCursor(PlotInfo* info, CWnd* window) override;
  bool TooltipNotify(PlotInfo* info, const CPoint& point, CString& text) override;

protected:
  // The points of info's 2D plot inside the outline or the marked area.
  void GetPoints(const PlotInfo* info, std::vector<std::pair<int, int>>& out);

private:
  bool GetMarkedRect(CRect& r) const;
  Plot* DragPlot() const;
  // The point lies on the legend's symbols.
  static bool OnLegendSymbols(Plot2D* plot, const CPoint& point);
  // The outline as the free-hand mode extends it: a nearly straight run
  // keeps only its end points.
  void ExtendOutline(const CPoint& point);
  // The inverted area taken off the screen, unless a repaint took it off
  // already (inverting again would draw it), and drawn.
  void EraseMark();
  void DrawMark();
  unsigned ShownSerial() const;
  // The tint of the current marking drawn again.
  void DrawTint();

  std::vector<CPoint> m_outline;
  // Whether the inverted area stands on the chart, as drawn when the
  // chart's shown picture had that serial.
  bool m_shown = false;
  unsigned m_shownSerial = 0;
  CPoint m_current;
  PlotInfoListener m_dragListener;
  bool m_drag = false;
  PlotInfoListener m_marked;
  MarkMode m_mode;
  HCURSOR m_hand = nullptr;
  // Chosen at each drag's start from the screen's depth.
  bool m_blend = false;
  OvPlotTools::TintedFeedback m_tint;
};
