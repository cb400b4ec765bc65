#pragma once
// The screen reader: the plot's crosshair follows the mouse and, when the
// mouse rests inside the plot area, a label next to the cursor shows the
// data coordinates under it.
#include "platform/window/SystemServices.h"
#include "plot/tools/SelectTool.h"

class ScreenReaderTool : public SelectTool {
public:
  // The view's timer that places the label after a rest of the mouse.
  static constexpr UINT kTimerId = 12151;
  static constexpr UINT kRestMs = 100;
  // The name of the pixel label the reader places.
  static const char* const kLabelName;

  static ScreenReaderTool* Instance();
  ScreenReaderTool() = default;
  ~ScreenReaderTool() override;

  void DeactivateTool() override;
  void Destroy(PlotInfo* info, GridLayout* layout) override;
  void MouseMove(PlotInfo* info, const CPoint& point, GridLayout* layout) override;
  bool SetCursor(PlotInfo* info, CWnd* window) override;
  void Timer(CWnd* view, UINT id) override;
  bool TooltipNotify(PlotInfo*, const CPoint&, CString&) override { return false; }

protected:
  void HideMarker();
  // The window that gets the events and owns the timer: the chart window's
  // parent.
  static CWnd* ViewOf(Plot* plot);

  CPoint m_last{-1, -1};
  GridLayout* m_grid = nullptr;
  HCURSOR m_cursor = nullptr;
  PlotInfoListener m_listener;
};
