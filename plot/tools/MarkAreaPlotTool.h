#pragma once
// Dragging a rectangle, or an x or y band, over the plot area of one plot;
// the finished rectangle goes to ReleasedMarkedArea. The dragged area is
// shown tinted, half transparent, on screens of more than 16 bits per
// pixel, else as inverted feedback (drawn twice, it is gone).
#include "platform/window/SystemServices.h"
#include "plot/tools/SelectTool.h"
#include "plot/tools/TintedFeedback.h"

class MarkAreaPlotTool : public SelectTool {
public:
  enum MarkMode { Rectangle = 0, XBand = 1, YBand = 2 };

  MarkAreaPlotTool() = default;
  ~MarkAreaPlotTool() override;

  static MarkAreaPlotTool* Instance();

  // rect is in plot-window coordinates; the base removes the feedback.
  virtual void ReleasedMarkedArea(const CRect& rect, PlotInfo* info, GridLayout* layout);
  virtual void ToggleMark();
  // The current point moves to point and the tint follows it.
  virtual void AlphaBlendMark(const CPoint& point);

  bool IsDragMode() const { return m_drag; }
  // The drag under way shows the tinted feedback.
  bool IsBlending() const { return m_drag && m_blend; }
  MarkMode GetMarkMode() const { return m_mode; }
  void SetMarkMode(MarkMode mode);

  // The dragged rectangle, normalised, in the chart window's coordinates
  // and clipped to the plot area.
  bool GetMarkedRect(CRect& r) const;
  static void WindowToPlot(const Plot* plot, CRect& r);
  static void PlotToWindow(const Plot* plot, CRect& r);
  const Plot* GetActivePlot() const;
  void CancelDrag();

  void DeactivateTool() override;
  void KeyDown(PlotInfo* info, short key, short flags, GridLayout* layout) override;
  bool MouseDown(PlotInfo* info, short button, short modifiers, const CPoint& point, GridLayout* layout) override;
  void MouseUp(PlotInfo* info, short button, short modifiers, const CPoint& point, GridLayout* layout) override;
  void MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) override;
  void MouseLeaveEvent(PlotInfo*, GridLayout*) override {}
  // A repaint of the plot under a drag wiped the inverted area: it is drawn
  // again, so that the next move's erase finds it and does not leave it
  // inverted the wrong way round (edges the old and new area share then
  // cancel and the area no longer shows).
  void Repaint(PlotInfo* info, HDC dc, const CRect& rect) override;

protected:
  PlotInfoListener& DragListener() { return m_listener; }
  Plot* ConnectedPlot();
  // CLR_INVALID: the system highlight colour.
  void SetAlphaBlendColor(COLORREF colour) { m_blendColour = colour; }

  CPoint m_startPoint;
  CPoint m_current;

private:
  // The marked area as the tint covers it: a band spans the plot area.
  CRect TintedRect();
  // The feedback of either kind taken off the screen, or drawn.
  void RemoveFeedback();
  void DrawFeedback();

  PlotInfoListener m_listener;
  bool m_drag = false;
  MarkMode m_mode = Rectangle;
  // Chosen at each drag's start from the screen's depth.
  bool m_blend = false;
  COLORREF m_blendColour = CLR_INVALID;
  OvPlotTools::TintedFeedback m_tint;
};

// Helpers shared by the tools that draw inverted feedback.
namespace OvPlotTools {
// Both handles on the same plot implementation.
bool SamePlot(const Plot* a, const Plot* b);
// An inverted rectangle (hollow: outline only) on the plot's chart window.
void InvertRect(Plot* plot, const CRect& r, bool hollow);
}  // namespace OvPlotTools
