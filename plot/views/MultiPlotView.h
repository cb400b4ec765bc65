#pragma once
#include <string>
// The document view that shows one grid of plots (which it owns): it lays
// the grid out in its client area, passes mouse, key, timer and repaint
// events to the active tool with the plot under the mouse and the grid,
// draws the grid's header and footer, shows zoom scroll bars while one plot
// fills the view, and copies, saves and prints the whole grid.
#include "plot/grid/GridLayout.h"
#include "plot/plots/ScalingSubject.h"
#include "plot/window/BasePlotView.h"
#include "plot/window/CopyClipboardDialog.h"
#include "winframework/controls/ZoomScrollBar.h"

class CCmdUI;
class Plot2D;
class ZoomScrollBarViewer;

// The grid as the zoom scroll bars see it: the zoomed plot, or the only
// plot of the grid, when it is a 2D plot.
class GridLayoutZoomable : public Zoomable {
public:
  void SetGridLayout(GridLayout* grid) { m_grid = grid; }
  void GetRange(int axis, float& min, float& max) override;
  void GetIdealRange(int axis, float& min, float& max) override;
  bool IsReversed(int axis) override;
  bool IsValid() override;
  void SetPlotSize(int x, int y, int width, int height) override;
  void SetZoomRange(float xmin, float xmax, float ymin, float ymax) override;
  Plot2D* Plot() const;

private:
  GridLayout* m_grid = nullptr;
};

class MultiPlotView : public BasePlotView, public ScalingListener, public GridLayoutListener {
  DECLARE_DYNCREATE(MultiPlotView)

public:
  explicit MultiPlotView(GridLayout* grid = nullptr);
  ~MultiPlotView() override;

  // The grid replaces the one held (deleting that), creates its plots in
  // the view and is updated. An Exception closes the frame and goes on.
  void AttachGridLayout(GridLayout* grid);
  GridLayout* GetGridLayout() const { return m_grid; }
  PlotInfo* GetActivePlot() const { return m_grid ? m_grid->GetActivePlot() : nullptr; }
  // For a view made on the heap: it deletes itself when its window goes.
  void DeleteWithWindow() { m_autoDelete = true; }
  ZoomScrollBarViewer& GetScrollBars() { return *m_scroll; }
  bool IsMaximised() const { return m_maximised; }

  void OnInitialUpdate() override;
  void OnUpdate(CView*, LPARAM, CObject*) override {}
  void OnDraw(CDC* dc) override;
  void Print(HDC dc, const CRect& rect) override;
  void OnMaximisePlotArea() override;
  void OnRestoreMaximisePlotArea();
  void GetPlotRect(CRect& out) const { GetClientRect(&out); }

  void ScaleUpdated(ScalingSubject* subject) override;
  void OnAddPlot(PlotInfo* plot) override;
  void OnZoomOutSubPlot(PlotInfo* plot) override;
  void OnZoomSubPlot(PlotInfo* plot) override;

  // The commands' work; each returns whether it went ahead.
  bool Copy();
  bool SaveAs();
  bool Print();
  void OnZoomOut();
  void OnSubplotLeft();
  void OnSubplotRight();
  void OnLinearRegression();

  // The subplot toolbar of the main frame: shown while one of several plots
  // fills the view (floated at the view's top-left corner), else hidden.
  void UpdateSubplotBar(bool show);

  // The plot under the cursor position (view coordinates).
  PlotInfo* GetCurrentPlot(const CPoint& point);
  // The plot whose chart window it is.
  PlotInfo* GetPlotFromHWND(HWND window);

  // The size and format record shared by all multi-plot views, and whether
  // a copy takes all subplots (1) or only the active one (0).
  static CopyFormat& GetCopyFormat();
  static int& CopyType();

protected:
  int OnCreate(void* createStruct);
  void OnSize(UINT type, int cx, int cy);
  void OnDestroy();
  void OnTimer(UINT_PTR id);
  BOOL OnEraseBkgnd(CDC* dc) { return OnEraseBackground(dc); }
  void OnContextMenu(CWnd* window, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  LRESULT OnKeyUpMessage(WPARAM key, LPARAM);
  LRESULT OnMouseWheelMessage(WPARAM wParam, LPARAM lParam);
  // The mouse's extra buttons (back, forward): 1 when the tool took them.
  LRESULT OnXButtonDown(WPARAM wParam, LPARAM lParam);
  LRESULT OnXButtonUp(WPARAM wParam, LPARAM lParam);
  LRESULT OnXButtonDblClk(WPARAM wParam, LPARAM lParam);
  LRESULT XButton(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMouseLeaveMessage(WPARAM, LPARAM);
  LRESULT OnSetCursorMessage(WPARAM, LPARAM);
  LRESULT OnChartRepainted(WPARAM chartWindow, LPARAM record);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  BOOL OnEraseBackground(CDC* dc);
  // The active tool's tip for the plot under the mouse (tool id 1).
  BOOL OnToolTipNeedText(UINT id, NMHDR* header, LRESULT* result);

  void OnCopyCommand() { Copy(); }
  void OnFileSaveAs() { SaveAs(); }
  void OnFilePrintCommand() { Print(); }
  void OnZoomOutCommand() { OnZoomOut(); }
  void OnMaximiseCommand() { OnMaximisePlotArea(); }
  void OnSubplotTool();
  void OnUpdateEnabled(CCmdUI* cmdUI);
  void OnUpdateZoomOut(CCmdUI* cmdUI);
  void OnUpdateSubplotLeft(CCmdUI* cmdUI);
  void OnUpdateSubplotRight(CCmdUI* cmdUI);
  void OnUpdateRegression(CCmdUI* cmdUI);
  void OnUpdateMaximisePlotArea(CCmdUI* cmdUI);
  void OnUpdateSubplotTool(CCmdUI* cmdUI);
  void OnUpdateAlarmZone(CCmdUI* cmdUI);
  void OnUpdateRotation(CCmdUI* cmdUI);
  void OnUpdateMarkMode(CCmdUI* cmdUI);
  // The settings dialogs of the active plot, with the grid.
  void OnPlotSettings() { ShowActiveSettings(1); }
  void OnAxisSettings() { ShowActiveSettings(2); }
  void OnHeaderFooterSettings() { ShowActiveSettings(3); }
  void OnPlotAreaSettings() { ShowActiveSettings(4); }
  void ShowActiveSettings(int region);
  // The grid's current styles become the default configuration.
  void OnSaveAsDefaultPlotSettings();
  void OnProperties();
  void OnUpdateProperties(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

public:
  // Named plot settings for the whole grid: switching loads a
  // configuration into every plot and the bands and lays the grid out
  // again (the bands may have changed size); saving writes the active
  // plot's styles and the bands under the chosen name.
  void SwitchPlotSettings(const std::string& name);
  void OnPlotviewSwitchplotsettingsDefault();
  void OnPlotviewSwitchPlotsettingsOther();
  void OnSavePlotsettingsOther();

private:
  void CloseFrame();
  short Modifiers(UINT flags) const;
  // point (view coordinates) in the chart window of plot.
  CPoint ToChart(PlotInfo* plot, const CPoint& point) const;
  // The chosen size (unless the dialog is hidden for the session); false
  // when cancelled.
  bool AskSize(bool multi, UINT templateId, const char* title);
  // Resizes the view to the chosen size while work runs, then back.
  template <typename Work>
  bool AtChosenSize(Work work);

  GridLayout* m_grid;
  GridLayoutZoomable* m_zoomable;
  ZoomScrollBarViewer* m_scroll;
  bool m_maximised = false;
  bool m_savedHeader = true, m_savedFooter = true, m_savedNotice = true;
  int m_capture = 0;
};
