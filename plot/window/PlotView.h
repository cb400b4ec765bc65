#pragma once
// The document view that shows exactly one plot. It is made with a
// PlotInfo (which it owns) that builds and fills the plot; it creates the
// chart window as its child, passes every mouse, key, timer and repaint
// event to the active tool, shows zoom scroll bars over a zoomed plot, and
// copies, saves and prints the plot at a chosen pixel size.
#include <string>

#include "platform/classlib/CString.h"
#include "plot/info/PlotInfo.h"
#include "plot/plots/ScalingSubject.h"
#include "plot/window/BasePlotView.h"
#include "plot/window/CopyClipboardDialog.h"
#include "winframework/controls/ZoomScrollBar.h"

class CCmdUI;
class Plot;
class Plot3DBase;
class ZoomScrollBarViewer;

// A 2D plot as the zoom scroll bars see it, through a safe reference.
class PlotZoomable : public Zoomable {
public:
  PlotZoomable() = default;
  void Connect(PlotInfo* info) { m_listener.Connect(info); }
  void GetRange(int axis, float& min, float& max) override;
  void GetIdealRange(int axis, float& min, float& max) override;
  bool IsReversed(int axis) override;
  bool IsValid() override { return m_listener.IsConnected(); }
  void SetPlotSize(int x, int y, int width, int height) override;
  void SetZoomRange(float xmin, float xmax, float ymin, float ymax) override;

private:
  Plot2D* Plot() const;
  PlotInfoListener m_listener;
};

// A 3D plot (surface, contour or mixture) as the zoom scroll bars see it:
// the original ranges are the ideal ones, and a move of a bar sets the x
// and y ranges and leaves z as it is.
class Plot3DZoomable : public Zoomable {
public:
  explicit Plot3DZoomable(Plot3DBase* plot) : m_plot(plot) {}
  void GetRange(int axis, float& min, float& max) override;
  void GetIdealRange(int axis, float& min, float& max) override;
  bool IsReversed(int) override { return false; }
  bool IsValid() override { return m_plot != nullptr; }
  void SetPlotSize(int x, int y, int width, int height) override;
  void SetZoomRange(float xmin, float xmax, float ymin, float ymax) override;

private:
  Plot3DBase* m_plot;  // the view's plot, which outlives the scroll bars' use of it
};

class PlotView : public BasePlotView, public ScalingListener {
  DECLARE_DYNCREATE(PlotView)

public:
  // Takes ownership of info (null for dynamic creation; CreatePlot gives it).
  explicit PlotView(PlotInfo* info = nullptr);
  ~PlotView() override;

  // An empty rect means the client rectangle. An Exception from the plot's
  // creation closes the parent frame and is thrown on as PlotFailure.
  virtual Plot* CreatePlot(PlotInfo* info, const CRect& rect);
  virtual void OnRestoreMaximisePlotArea();
  virtual void OnZoomOut();
  void OnMaximisePlotArea() override;
  void Print(HDC dc, const CRect& rect) override;
  void OnInitialUpdate() override;
  // Refills the plot; a failed update closes the frame and throws.
  void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
  void ScaleUpdated(ScalingSubject* subject) override;

  void EnableScrollBars(bool horizontal, bool vertical);
  // For a view made on the heap: it deletes itself when its window goes.
  void DeleteWithWindow() { m_autoDelete = true; }
  void SetHasCopyrightNotice(bool shown);
  bool HasCopyrightNotice() const { return m_notice; }
  const PlotInfo* GetPlotInfo() const { return m_info; }
  PlotInfo* GetPlotInfo() { return m_info; }
  Plot* GetPlot() const { return m_plot; }
  ZoomScrollBarViewer& GetScrollBars() { return *m_scroll; }

  // The commands' work; each returns whether it went ahead.
  bool CopyWithSize();
  bool SaveAs();
  bool Print();
  void SwitchPlotSettings(const std::string& name);
  // Loads the named configuration (empty: the default one) and fills the
  // plot again.
  void ApplyPlotSettings(const std::string& name);
  void SavePlotSettings(const CString& name);
  // The default configuration, or one chosen (or named) in the selector.
  void OnPlotviewSwitchplotsettingsDefault();
  void OnPlotviewSwitchplotsettingsOther();
  void OnSaveplotsettingsOther();

  // The size and format record shared by all single-plot views.
  static CopyFormat& GetCopyFormat();

protected:
  void CopyToClipboard(FileFormat format);
  int OnCreate(void* createStruct);
  void OnSize(UINT type, int cx, int cy);
  void OnDestroy();
  void OnTimer(UINT_PTR id);
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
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
  LRESULT OnSetCursorMessage(WPARAM under, LPARAM);
  LRESULT OnChartRepainted(WPARAM chartWindow, LPARAM record);
  // The active tool's tip for the chart (tool id 1), at most 1024 characters.
  BOOL OnToolTipNeedText(UINT id, NMHDR* header, LRESULT* result);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);

  void OnPlotviewPopupCopy() { CopyWithSize(); }
  void OnFileSaveAs() { SaveAs(); }
  void OnFilePrintCommand() { Print(); }
  void OnPlotviewPopupPlotsettings();
  void OnPopupPlotsettingsAxis();
  void OnPopupPlotsettingsHeaderandfooter();
  void OnPopupPlotsettingsPlotarea();
  void OnPopupSaveasdefaultplotsettings();
  void OnPlotviewPopupProperties();
  void OnPlotviewLinearregression();
  void OnZoomOutCommand() { OnZoomOut(); }
  // Print() sizes the view for the printed page only while the job runs:
  // the print dialog comes up over the plot as the user sees it.
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnEndPrinting(CDC* dc, CPrintInfo* info) override;
  void OnUpdateCopy(CCmdUI* cmdUI);
  void OnUpdateProperties(CCmdUI* cmdUI);
  void OnUpdateRegression(CCmdUI* cmdUI);
  void OnUpdateRotation(CCmdUI* cmdUI);
  void OnUpdateAlarmZone(CCmdUI* cmdUI);
  void OnUpdateZoomOut(CCmdUI* cmdUI);
  void OnUpdateMaximisePlotArea(CCmdUI* cmdUI);
  void OnUpdateMarkMode(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

private:
  void CloseFrame();
  // Asks for the size (unless the dialog is hidden for the session); false
  // when cancelled.
  bool AskSize(UINT templateId, const char* title, int originalWidth, int originalHeight);
  CSize PlotSize();
  CSize ViewSizeForPlot(int width, int height);
  short Modifiers(UINT flags) const;

  PlotInfo* m_info;
  Plot* m_plot = nullptr;
  bool m_notice = true;
  int m_capture = 0;
  PlotZoomable* m_zoomable;  // null once a 3D adaptor took its place
  ZoomScrollBarViewer* m_scroll;
  // The size a print from Print() is made at, and what the view is given
  // back after the job.
  struct PrintSizing {
    CSize size;
    bool sized = false;
    int show = 0;
    CRect remembered;
  };
  PrintSizing m_printSizing;
  bool m_printSized = false;
};
