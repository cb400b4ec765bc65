#pragma once
// The window of one 2D plot of the program: the plot layer's view, which
// hosts the chart and routes mouse and keys to the plot tools, plus the
// data-series holder through which commands, the task pane, the report and
// linked views reach the series shown. The plot description (an
// OzmiraPlotInfo, owned by the view) owns the series and fills the chart;
// the view adds tooltips, the marking and zoom commands, the legend toggle,
// the context mini tool bar, Up/Down stepping through observations and
// variables, and keeps point-axis labels and error bars in step with the
// window's width and zoom. User-interface thread only.
#include <memory>

#include "app/dataseries/OzDataSeriesHolder.h"
#include "platform/classlib/CString.h"
#include "plot/window/PlotView.h"

class CCmdUI;
class CXTPToolTipContext;
class OzmiraPlotInfo;
struct TOOLINFO;

class OzmiraPlotView : public PlotView, public OzDataSeriesHolder {
  DECLARE_DYNCREATE(OzmiraPlotView)

public:
  // Command numbers of the program's resources that the view handles.
  enum : UINT {
    kSelectItems = 12653,
    kZoom = 32869,
    kZoomOutAll = 33012,
    kToggleLegend = 33009,
    kFreeMark = 12695,
    kBlockMark = 12696,
    kSavePlotAs = 33064,
  };
  // The command bars of the context menu, built by the main frame.
  enum : UINT { kMiniToolBar = 199, kContextPopup = 175 };

  // Needs an open project (the holder part connects to it).
  OzmiraPlotView();
  ~OzmiraPlotView() override;

  // The description as the program's own, when the window exists and the
  // description is one; null otherwise.
  OzmiraPlotInfo* GetPlotInfo();

  // The holder part.
  void SetDataSeries(OzDataSeries* series) override;
  OzDataSeries* GetDataSeries() override;
  // Refills the plot and announces DataSeriesChanged; an Exception is shown
  // in a message box and goes no further.
  void Refresh() override;
  void Close() override;
  // The stored description as one line with double quotes as apostrophes;
  // true.
  bool SaveToPlaceholder(PlaceholderItem* item) override;
  void SetReportState(int state) override { m_reportState = state; }
  int GetReportState() override { return m_reportState; }
  void SetTitle(const char* title) override { m_title = title ? title : ""; }
  void GetTitle(CString& title) override { title = m_title; }
  void WriteXML(ConfigurationSection& section) override;
  // The holder's part, then a new description read from the same section,
  // shown in the tabbed workspace's rectangle (the client rectangle
  // without a main frame). False when the holder's part fails.
  bool ReadXML(ConfigurationSection& section) override;

  BOOL PreTranslateMessage(void* msg) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* info) const override;
  // Announces ViewActivated with this view, or with null on deactivation.
  void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;
  void ScaleUpdated(ScalingSubject* subject) override;
  void OnDraw(CDC*) override {}

  CXTPToolTipContext* GetToolTipContext() const { return m_toolTips.get(); }

  // The text a report placeholder keeps for a plot section written as XML:
  // the section alone on one line, apostrophes in values as "&apos;", then
  // every double quote as an apostrophe. RestorePlaceholderText undoes the
  // quote swap, so the text parses again.
  static CString ToPlaceholderText(const CString& xml);
  // The holder's description written into the element ("Plot" or
  // "Plot3D") as a placeholder's text; true.
  static bool WritePlaceholder(OzDataSeriesHolder& holder, const char* element, PlaceholderItem* item);
  // The main frame's mini tool bar with the pop-up bar popupId at point;
  // nothing without a mini tool bar.
  static void ShowContextMiniToolBar(UINT popupId, CPoint point);
  static CString RestorePlaceholderText(const CString& text);

  // The keyboard stepping of raw-data and single-vector line plots; also
  // reached through WM_KEYDOWN.
  void StepSeries(UINT key);

protected:
  void OnSize(UINT type, int cx, int cy);
  void OnSelectItems();
  void OnUpdateSelectItems(CCmdUI* ui);
  void OnZoomTool();
  void OnUpdateZoomTool(CCmdUI* ui);
  void OnZoomOutAll();
  void OnUpdateZoomOutAll(CCmdUI* ui);
  void OnToggleLegend();
  void OnUpdateToggleLegend(CCmdUI* ui);
  void OnFreeMark();
  void OnBlockMark();
  void OnSavePlotAs() { OnFileSaveAs(); }
  void OnUpdateSavePlotAs(CCmdUI* ui);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnContextMenu(CWnd* window, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

private:
  // Point-axis labels and error bars again, with redrawing held off.
  void RefreshPointAxisHeld(bool recount);

  CString m_title;
  CRect m_lastWindowRect{0, 0, 0, 0};
  int m_reportState = 0;
  std::unique_ptr<CXTPToolTipContext> m_toolTips;
};
