#pragma once
// The MDI child window of every plot and list: one view (a 2D plot, a 3D
// plot or a list, each a data-series holder) and the commands that work on
// "the active plot or list": switching the same window between line,
// column, scatter, histogram and list presentations, sorting, and new
// windows made from the window's series, whole or from the marked items.
// Switching replaces the view and hands its holder state (title, unique ID,
// report link) to the new one, so the window stays the same to the user.
#include "platform/classlib/CString.h"
#include "platform/window/CFrameWnd.h"

class CCmdUI;
class CView;
class HtmlDocument;
class PlaceholderItem;
class OzDataSeries;
class OzDataSeriesHolder;
class OzmiraListInterface;
struct CRuntimeClass;

class OzmiraChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(OzmiraChildFrame)

public:
  enum class SeriesMode { Whole, Selection };
  // The tab client's questions for a tab's caption and tooltip.
  enum : UINT { kTabCaptionMessage = 10345, kTabTooltipMessage = 10347 };
  enum : UINT {
    kViewAsList = 59410,
    kViewAsLine = 33031,
    kViewAsColumn = 33024,
    kViewAsScatter = 33037,
    kViewAs3D = 33018,
    kHistogram = 33028,
    kSort = 33082,
    kSortAscending = 33038,
    kSortDescending = 33039,
    kSortOriginal = 33040,
    kCreateList = 32779,
    kCreateLine = 32777,
    kCreateColumn = 32775,
    kCreateScatter = 32784,
    kCreateScatter3D = 32782,
    kCreateGroup = 32866,
    kCreateFromSelectionSplit = 199,
    kCreateFromSelectionPopup = 32867,
    kSelectionList = 32780,
    kSelectionLine = 32778,
    kSelectionColumn = 32776,
    kSelectionScatter = 32785,
    kSelectionScatter2D = 32781,
    kSelectionScatter3D = 32783,
    kSelectionHistogram = 33091,
    kViewAsPopup = 33074,
    kUpdatePlotInReport = 33076,
  };

  OzmiraChildFrame();
  ~OzmiraChildFrame() override;

  // Without the maximise and minimise boxes and without the document title
  // in the caption (the frame keeps the caption it is given).
  BOOL LoadFrame(UINT idResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                 CCreateContext* context = nullptr) override;

  // A view of viewClass on the current document in place of the active
  // one, with the old holder's state; the new view, or null.
  CView* ReplaceView(CRuntimeClass* viewClass);
  // Replaces the view by a 2D plot of series (ownership passes).
  void ShowSeriesAsPlot(OzDataSeries* series);
  // A new series (the caller's) from the active view's series, whole or
  // restricted to the marked items; null when there is none.
  OzDataSeries* MakeSeriesFromActive(SeriesMode mode);
  // A new window of kind over MakeSeriesFromActive(mode).
  void CreateFromActive(int kind, SeriesMode mode);

  // The active view as a holder, and its series; null when there is none.
  OzDataSeriesHolder* GetActiveHolder() const;
  OzDataSeries* GetActiveSeries() const;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnClose();
  void OnDestroy();
  void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated);
  void OnViewAsList();
  void OnViewAs3D();
  BOOL OnViewAsPlot(UINT id);
  void OnHistogram();
  void OnSort();
  BOOL OnSortOrder(UINT id);
  BOOL OnCreate(UINT id);
  void OnSelectionHistogram();
  void OnUpdatePlotInReport();
  void OnUpdateUpdatePlotInReport(CCmdUI* ui);
  void OnUpdateRuleA(CCmdUI* ui);
  void OnUpdateRuleB(CCmdUI* ui);
  void OnUpdateColumn(CCmdUI* ui);
  void OnUpdateCreateColumn(CCmdUI* ui);
  void OnUpdateSelectionColumn(CCmdUI* ui);
  void OnUpdateView3D(CCmdUI* ui);
  void OnUpdateHistogram(CCmdUI* ui);
  void OnUpdateSort(CCmdUI* ui);
  void OnUpdateCreateGroup(CCmdUI* ui);
  void OnUpdateSelectionSplit(CCmdUI* ui);
  void OnUpdateHidden(CCmdUI* ui);
  void OnUpdateSelectionOnlyForLists(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()

private:
  OzmiraListInterface* GetActiveList() const;
  bool RuleA() const;
  bool RuleB() const;
  // The series was changed in place: the view rebuilds from it.
  void SeriesChanged();

  CString m_tabCaption;
  bool m_destroying = false;
};

// The "PlotUniqueID" of a placeholder's data (XML with a "Plot", "Plot3D"
// or "List" section, read in that order); 0 when it has none.
long GetPlaceholderPlotID(const CString& data);
// Replaces the first placeholder of report whose plot ID is that of item by
// item with content; false (nothing changed) when there is none.
bool ReplacePlotPlaceholder(HtmlDocument& report, PlaceholderItem& item, const CString& content);

// The next sort order of the Sort command: 1 after 0, 2 after 1, 0 after
// 2, 1 after anything else.
int NextSortOrder(int order);
// The series reduced to the marked items of the active model (see
// MakeSeriesFromActive): the first group that has marks only, its marked
// items as its index lists, the data sources without marks left out.
void RestrictSeriesToMarks(OzDataSeries& series);
