#pragma once
// The program's one top-level window: the toolkit's MDI frame with the
// ribbon, a status bar, the Find and Settings panes docked at the right and
// tabbed MDI children. Its workspace mode (0 start pages, 1 project
// creation, 2 report, 3 plots and spreadsheets) decides which ribbon tabs
// are shown and whether the panes are open. The layout of bars, panes and
// the window itself is saved when the frame closes and read back when the
// next run makes it.
#include <memory>

#include "app/core/MainWindow.h"
#include "platform/classlib/CString.h"
#include "platform/toolkit/commandbars/XTPMDIFrameWnd.h"
#include "platform/toolkit/docking/DockingPaneManager.h"
#include "platform/toolkit/docking/StatusBar.h"
#include "app/shell/mainframe/OzmiraTabClientWnd.h"
#include "platform/toolkit/docking/WindowPos.h"

class StatusBarProgress;
class CCJToolBar;

class CView;
class FindTasks;
class MainFrameCommands;
class PlotTasks;
class OzmiraProject;
class OzmiraListInterface;
class CXTPRibbonBar;
class CXTPRibbonTab;
struct NMHDR;

class CMainFrame : public CXTPMDIFrameWnd, public OzmiraMainWindow {
  DECLARE_DYNAMIC(CMainFrame)

public:
  // Ribbon tabs, by the ids of their captions.
  enum : int {
    kTabReport = 32951,
    kTabModel = 32947,
    kTabPredictions = 32950,
    kTabPlots = 32949,
    kTabTools = OzmiraMainWindow::kTabTools,
    kTabFormatSpreadsheet = 32952,
    kTabMarkedPoints = 33002,
  };
  // The docking panes and the commands that show them.
  enum : UINT { kFindPane = 182, kSettingsPane = 184, kCommandFind = 57636, kCommandSettings = 33034 };
  // The window commands of the frame's menu.
  enum : UINT { kWindowCascade = 57650, kWindowTileHorizontally = 57651, kWindowTileVertically = 57652 };
  static constexpr const char* kCommandBarsKey = "Layout\\CommandBars-1";
  static constexpr const char* kDockingLayoutKey = "Layout\\DockableWindows-1";

  CMainFrame();
  ~CMainFrame() override;

  // The frame with its bars, panes, ribbon and tab client, then the stored
  // layout; the look of mode 0. False when a part the frame cannot do
  // without (status bar, command bars, ribbon, pane site) fails.
  BOOL LoadFrame(UINT idResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                 CCreateContext* context = nullptr) override;

  // The welcome page in its child window (made the first time); shown in
  // mode 0 only. Null when the window cannot be made.
  CView* ShowWelcomeView() override;
  CView* ShowCreateProjectView() override;
  CView* ShowReportView() override;
  // Switches the workspace; tabId above 0 selects that tab afterwards.
  // Returns 0.
  int SetWorkspaceMode(int mode, int tabId) override;
  int GetWorkspaceMode() const override { return m_mode; }
  // The Quick Access bar and the application button.
  void ShowStartControls(bool show);
  // Builds the ribbon (again after a reset); false when the toolkit cannot
  // add the bar.
  BOOL CreateRibbon();
  CXTPRibbonBar* GetRibbonBar() const;

  // "Options": the ribbon and Quick Access customisation pages and the
  // theme page, page given active; modal.
  void ShowOptionsSheet(int page);

  // The one open project, whatever view is active.
  CDocument* GetActiveDocument() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnCommandBarsReset(CXTPCommandBar* bar) override;
  // The program's title with the open project's file (see ViewCommands.h).
  void OnUpdateFrameTitle(BOOL addToTitle) override;
  // The controls the ribbon's layout makes itself (see RibbonLayout.h).
  int OnCreateControl(LPCREATECONTROLSTRUCT request) override;

  void SetMessageBarText(const char* text);
  CString GetMessageBarText() const;

  // Writes the command bars, the docking layout and the placement.
  void SaveLayout();
  // Reads the stored placement into the window (not showing it); the show
  // command to show it with: the stored one, else showCommand.
  int RestorePlacement(int showCommand);

  CXTPDockingPaneManager& GetDockingPaneManager() override { return m_paneManager; }
  OzmiraTabClientWnd& GetTabClient() override { return m_tabClient; }
  CXTPStatusBar& GetStatusBar() { return m_statusBar; }
  bool ArePanesCollapsedMemory() const { return m_panesCollapsed; }

  void OnClose();

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

private:
  struct Subscription;

  BOOL CreateParts();
  LRESULT OnDockingPaneNotify(WPARAM code, LPARAM data);
  // The window system ends the program's session (ending): the main
  // window is gone or going, so the open project closes unsaved, the
  // reason goes to standard error and the program ends with a failure.
  LRESULT OnEndSession(bool ending, LPARAM why);
  void ShowFindModeMenu(const CRect& button);
  // A press over the MDI tabs (point in the tab client): a right press
  // activates the tab's window and opens the tab menu, a double-click edits
  // the tab's caption. Nonzero: taken.
  LRESULT OnTabClientMouse(UINT message, LPARAM point);
  void OnViewActivated(CView* view);
  void OnShowFind();
  void OnOptions();
  void OnCustomize();
  void OnCustomizeQuickAccess();
  void OnShowSettings();
  void OnUpdatePaneCommand(CCmdUI* ui);
  // The tab client's groups: its workspace commands on the active tab,
  // and the window commands on the child frames (Cascade stacks them in
  // one group, Tile gives each its own, Arrange tiles them along the
  // workspace's longer side).
  void OnWorkspaceCommand(UINT id);
  void OnUpdateWorkspaceCommand(CCmdUI* ui);
  void OnWindowCommand(UINT id);
  void OnUpdateWindowCommand(CCmdUI* ui);
  void OnUpdateRibbonTabs(CCmdUI* ui);
  void OnUpdateTwoComponentPlot(CCmdUI* ui);
  void OnUpdateHotellingRange(CCmdUI* ui);
  void OnUpdateSPlot(CCmdUI* ui);
  void OnUpdateYPlot(CCmdUI* ui);
  void OnUpdateSpectrumPlot(CCmdUI* ui);
  void OnUpdateChangeSpectralFilter(CCmdUI* ui);
  void OnUpdateFilterItem(CCmdUI* ui);
  // The ribbon's plots of two result vectors.
  BOOL OnVectorPlotCommand(UINT id);
  void OnRibbonTabChanging(NMHDR* header, LRESULT* result);
  void OnRibbonTabChanged(NMHDR* header, LRESULT* result);
  void ApplyTheme();
  void SelectTabById(int tabId);
  void UpdateMarkedPointsTab(CXTPRibbonBar& ribbon, OzmiraProject* project);
  OzmiraListInterface* ActiveListInterface();
  bool AnyChildShowsResult() const;
  // The plot tool bar shows while the active window is a plot's.
  void ShowPlotToolBar();

  CXTPDockingPaneManager m_paneManager;
  OzmiraTabClientWnd m_tabClient;
  CXTPStatusBar m_statusBar;
  // The plot layer's tools: select, text, zoom, zoom out, reader,
  // regression line, rotate and alarm zone, docked above the status bar.
  std::unique_ptr<CCJToolBar> m_plotToolBar;
  // Shows long work's progress in the status bar (gone before the bar).
  std::unique_ptr<StatusBarProgress> m_progress;
  // The customisation package's window icon, owned by the frame.
  HICON m_packageIcon = nullptr;
  CXTPWindowPos m_windowPos;
  int m_mode = 0;
  bool m_panesCollapsed = false;
  bool m_tabUpdateGuard = false;
  bool m_hadResults = false;  // a result window was there at the last update
  int m_markedPointsContextColor = 3;
  HWND m_welcomeFrame = nullptr;
  std::unique_ptr<Subscription> m_subscription;
  // ---- The plot, model, prediction-set and view commands ----
  std::unique_ptr<MainFrameCommands> m_commands;
  // ---- The contents of the Settings and Find panes, made when first shown ----
  std::shared_ptr<PlotTasks> m_plotTasks;
  std::shared_ptr<FindTasks> m_findTasks;

public:
  PlotTasks* GetPlotTasks() const { return m_plotTasks.get(); }
  FindTasks* GetFindTasks() const { return m_findTasks.get(); }
};

// The views of plots, lists and 3D plots (by their class or a base of it):
// the windows of mode 3.
bool IsResultView(const CView* view);
// The report view of the document's views, or null.
CView* FindReportView(CDocument* document);
