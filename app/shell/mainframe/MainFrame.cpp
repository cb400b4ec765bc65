#include "app/shell/mainframe/MainFrame.h"

#include "app/core/DialogCommands.h"

#include "app/plottasks/FindTasks.h"
#include "app/plottasks/PaneWindows.h"

#include <boost/signals2/connection.hpp>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "app/dialogs/OzmiraOptionsDialog.h"
#include "app/document/OzmiraDoc.h"
#include "app/core/HeadlessMode.h"
#include "app/shell/OzmiraApp.h"
#include "app/shell/mainframe/StatusBarProgress.h"
#include "app/core/controls/OvControlCheckComboBox.h"
#include "app/core/controls/OvXtpTaskPanel.h"
#include "app/shell/welcome/OzmiraCustomization.h"
#include "app/shell/PlainMainFrame.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/shell/ThemePage.h"
#include "app/shell/welcome/WelcomeView.h"
#include "platform/toolkit/ResizeDialog.h"
#include "platform/toolkit/commandbars/XTPRibbonCustomizePage.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "project/core/NCProject.h"
#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentDocument.h"
#include "app/core/UserSettings.h"
#include "app/shell/mainframe/PageFrames.h"
#include "app/shell/mainframe/ResultWindows.h"
#include "app/report/ReportView.h"
#include "app/report/OzmiraReportHelper.h"
#include "app/shell/mainframe/PopupFillingButton.h"
#include "app/shell/mainframe/CommandImages.h"
#include "app/shell/mainframe/ReportEditorControls.h"
#include "app/shell/mainframe/RibbonLayout.h"
#include "app/shell/mainframe/RibbonUpdateRules.h"
#include "app/shell/mainframe/SortByControl.h"
#include "app/shell/mainframe/commands/MainFrameCommands.h"
#include "app/shell/mainframe/commands/ViewCommands.h"
#include "app/shell/mainframe/commands/TemplateCommands.h"
#include "app/core/Lingo.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/lists/ActiveList.h"
#include "app/lists/OzmiraListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/toolkit/commandbars/XTPPaintManager.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/toolkit/commandbars/XTPToolTipContext.h"
#include "platform/classlib/CMenu.h"
#include "platform/win/Resources.h"
#include "platform/window/ControlBars.h"
#include "guicomponents/CCJToolBar.h"
#include "plot/factory/PlotFactory.h"
#include "platform/window/CDocument.h"
#include "platform/window/CWinApp.h"
#include "platform/window/ImageResources.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

constexpr UINT kStatusBarId = 59393;
constexpr UINT kAcceleratorTable = 128;
// The program's own window icon (the desktop entry's picture).
constexpr UINT kProgramIcon = 128;
constexpr UINT kCommandPlotsAndSpreadsheets = 33033;
constexpr UINT kCommandReport = 33036;
// "Create Batch Level Project" (BatchLevelCommands), which names its group.
constexpr int kBatchLevelGroup = 33059;
constexpr UINT kCommandGettingStarted = 33029;
constexpr UINT kCommandOptions = 33027;
constexpr UINT kMainMenu = 128;
constexpr UINT kTabMenu = 197;
constexpr int kDockingTheme = 10;
// The application-command message and its browser buttons.
constexpr UINT kAppCommandMessage = 0x0319;
constexpr int kAppCommandBrowserBackward = 1;
constexpr int kAppCommandBrowserForward = 2;

// The captions of the tabs and panes, and the texts of the commands the
// ribbon's skeleton carries.
const OvStringResource kStrings[] = {
    {CMainFrame::kTabReport, "Report"},
    {CMainFrame::kTabModel, "&Model"},
    {CMainFrame::kTabPredictions, "Predictions"},
    {CMainFrame::kTabPlots, "&Plots and Spreadsheets"},
    {CMainFrame::kTabTools, "&Tools"},
    {CMainFrame::kTabFormatSpreadsheet, "Format Spreadsheet"},
    {CMainFrame::kTabMarkedPoints, "Marked Points"},
    {CMainFrame::kFindPane, "Find"},
    {CMainFrame::kSettingsPane, "Settings"},
    {CMainFrame::kCommandFind, "Find items in the active plot or list\nFind"},
    {CMainFrame::kCommandSettings, "Show the settings of the active plot or list\nSettings"},
    {32838, "Close"},
    {33021, "Close the plot and list windows\nClose Plots and Spreadsheets"},
    {32845, "Plots"},
    {kCommandPlotsAndSpreadsheets, "Show the plot and list windows\nPlots and Spreadsheets"},
};
const OvStringResourceRegistrar kStringRegistrar(kStrings, std::size(kStrings));

const char* const kResultViewClasses[] = {"OzmiraPlotView", "OzmiraListView", "OzmiraPlot3DView"};

bool IsOfClassNamed(const CView* view, const char* name) {
  if (view == nullptr) return false;
  for (const CRuntimeClass* c = const_cast<CView*>(view)->GetRuntimeClass(); c != nullptr; c = c->m_pBaseClass)
    if (c->m_lpszClassName != nullptr && std::strcmp(c->m_lpszClassName, name) == 0) return true;
  return false;
}

CString StringOrDefault(UINT id, const char* fallback) {
  CString text;
  if (!text.LoadString(id)) return fallback;
  const int lineBreak = text.Find('\n');
  return lineBreak >= 0 ? text.Mid(lineBreak + 1) : text;
}

CFrameWnd* FrameOfView(CView* view) {
  for (CWnd* w = view != nullptr ? view->GetParent() : nullptr; w != nullptr; w = w->GetParent())
    if (auto* frame = dynamic_cast<CFrameWnd*>(w)) return frame;
  return nullptr;
}

CMainFrame* g_themedFrame = nullptr;

// The theme applier of the settings: the paint theme goes to the command
// bars (the toolkit knows 0-6), the docking theme to the panes.
void ApplyThemeToFrame(int paintTheme, int dockingTheme, const char*) {
  if (g_themedFrame == nullptr) return;
  if (CXTPCommandBars* bars = g_themedFrame->GetCommandBars())
    bars->SetTheme(static_cast<XTPPaintTheme>(paintTheme < 0 ? 0 : paintTheme > 6 ? 6 : paintTheme));
  g_themedFrame->GetDockingPaneManager().SetTheme(dockingTheme);
  // The find pane draws its buttons and captions itself.
  if (FindTasks* find = g_themedFrame->GetFindTasks()) find->ApplyTheme();
}

}  // namespace

struct CMainFrame::Subscription {
  boost::signals2::scoped_connection viewActivated;
};

bool IsResultView(const CView* view) {
  for (const char* name : kResultViewClasses)
    if (IsOfClassNamed(view, name)) return true;
  return false;
}

CView* FindReportView(CDocument* document) {
  if (document == nullptr) return nullptr;
  POSITION position = document->GetFirstViewPosition();
  while (position != nullptr) {
    CView* view = document->GetNextView(position);
    if (IsOfClassNamed(view, "ReportTabbedView")) return view;
  }
  return nullptr;
}

IMPLEMENT_DYNAMIC(CMainFrame, CXTPMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CXTPMDIFrameWnd)
ON_WM_CLOSE()
ON_COMMAND(CMainFrame::kCommandFind, &CMainFrame::OnShowFind)
ON_COMMAND(kCommandOptions, &CMainFrame::OnOptions)
ON_COMMAND(XTP_ID_CUSTOMIZE, &CMainFrame::OnCustomize)
ON_COMMAND(XTP_ID_RIBBONCUSTOMIZE_QUICKACCESS, &CMainFrame::OnCustomizeQuickAccess)
ON_COMMAND(CMainFrame::kCommandSettings, &CMainFrame::OnShowSettings)
ON_UPDATE_COMMAND_UI(CMainFrame::kCommandFind, &CMainFrame::OnUpdatePaneCommand)
ON_UPDATE_COMMAND_UI(CMainFrame::kCommandSettings, &CMainFrame::OnUpdatePaneCommand)
ON_UPDATE_COMMAND_UI(XTP_ID_RIBBONCONTROLTAB, &CMainFrame::OnUpdateRibbonTabs)
ON_COMMAND_RANGE(XTP_ID_WORKSPACE_NEWHORIZONTAL, XTP_ID_WORKSPACE_MOVEPREVIOUS, &CMainFrame::OnWorkspaceCommand)
ON_UPDATE_COMMAND_UI_RANGE(XTP_ID_WORKSPACE_NEWHORIZONTAL, XTP_ID_WORKSPACE_MOVEPREVIOUS, &CMainFrame::OnUpdateWorkspaceCommand)
ON_COMMAND_RANGE(CMainFrame::kWindowCascade, CMainFrame::kWindowTileVertically, &CMainFrame::OnWindowCommand)
ON_UPDATE_COMMAND_UI_RANGE(CMainFrame::kWindowCascade, CMainFrame::kWindowTileVertically, &CMainFrame::OnUpdateWindowCommand)
ON_UPDATE_COMMAND_UI(32891, &CMainFrame::OnUpdateTwoComponentPlot)
ON_UPDATE_COMMAND_UI(32889, &CMainFrame::OnUpdateTwoComponentPlot)
ON_UPDATE_COMMAND_UI(32882, &CMainFrame::OnUpdateTwoComponentPlot)
ON_UPDATE_COMMAND_UI(32883, &CMainFrame::OnUpdateTwoComponentPlot)
ON_UPDATE_COMMAND_UI(32885, &CMainFrame::OnUpdateTwoComponentPlot)
ON_UPDATE_COMMAND_UI(32881, &CMainFrame::OnUpdateHotellingRange)
ON_UPDATE_COMMAND_UI(32895, &CMainFrame::OnUpdateSPlot)
ON_UPDATE_COMMAND_UI(32899, &CMainFrame::OnUpdateYPlot)
ON_UPDATE_COMMAND_UI(32877, &CMainFrame::OnUpdateYPlot)
ON_UPDATE_COMMAND_UI(32887, &CMainFrame::OnUpdateYPlot)
ON_UPDATE_COMMAND_UI(32878, &CMainFrame::OnUpdateYPlot)
ON_UPDATE_COMMAND_UI(32896, &CMainFrame::OnUpdateYPlot)
ON_UPDATE_COMMAND_UI(32893, &CMainFrame::OnUpdateSpectrumPlot)
ON_UPDATE_COMMAND_UI(32892, &CMainFrame::OnUpdateSpectrumPlot)
ON_UPDATE_COMMAND_UI(32826, &CMainFrame::OnUpdateChangeSpectralFilter)
ON_UPDATE_COMMAND_UI(32825, &CMainFrame::OnUpdateFilterItem)
ON_UPDATE_COMMAND_UI(32827, &CMainFrame::OnUpdateFilterItem)
ON_UPDATE_COMMAND_UI(32828, &CMainFrame::OnUpdateFilterItem)
ON_UPDATE_COMMAND_UI(32829, &CMainFrame::OnUpdateFilterItem)
ON_UPDATE_COMMAND_UI(32830, &CMainFrame::OnUpdateFilterItem)
ON_UPDATE_COMMAND_UI(32832, &CMainFrame::OnUpdateFilterItem)
ON_UPDATE_COMMAND_UI(32833, &CMainFrame::OnUpdateFilterItem)
ON_UPDATE_COMMAND_UI(32834, &CMainFrame::OnUpdateFilterItem)
ON_COMMAND_EX(32891, &CMainFrame::OnVectorPlotCommand)
ON_COMMAND_EX(32890, &CMainFrame::OnVectorPlotCommand)
ON_COMMAND_EX(32896, &CMainFrame::OnVectorPlotCommand)
ON_COMMAND_EX(32879, &CMainFrame::OnVectorPlotCommand)
ON_NOTIFY(TCN_SELCHANGING, XTP_ID_RIBBONCONTROLTAB, &CMainFrame::OnRibbonTabChanging)
ON_NOTIFY(TCN_SELCHANGE, XTP_ID_RIBBONCONTROLTAB, &CMainFrame::OnRibbonTabChanged)
END_MESSAGE_MAP()

// The commands above that open a dialog.
const dialogcommands::Registrar kFrameDialogCommands{
    {33027, dialogcommands::Needs::Project},  // Options
};

// The frame goes with its window: the program keeps no other pointer to it.
CMainFrame::CMainFrame()
    : m_subscription(std::make_unique<Subscription>()), m_commands(std::make_unique<MainFrameCommands>(*this)) {
  m_autoDelete = true;
  m_subscription->viewActivated =
      ApplicationSignals::Instance().ViewActivated.connect([this](CView* view) { OnViewActivated(view); });
  SetResultWindowCloser([this](bool keepPlots) { CloseResultWindowsOf(*this, keepPlots); });
  SetProjectWindowCloser([this](bool force) { CloseProjectWindowsOf(*this, force); });
  InstallProjectOfActiveView(&ProjectOfActiveView);
}

CMainFrame::~CMainFrame() {
  if (m_packageIcon != nullptr) DestroyIcon(m_packageIcon);
  m_progress.reset();
  m_subscription.reset();
  SetResultWindowCloser(nullptr);
  SetProjectWindowCloser(nullptr);
  InstallProjectOfActiveView(nullptr);
  if (g_themedFrame == this) {
    UserSettings::SetThemeApplier(nullptr, false);
    g_themedFrame = nullptr;
  }
}

BOOL CMainFrame::LoadFrame(UINT idResource, DWORD style, CWnd* parent, CCreateContext* context) {
  if (!CXTPMDIFrameWnd::LoadFrame(idResource, style, parent, context)) return FALSE;
  // The title is the program's title of this run ("/n" may have set it).
  CWinApp* app = AfxGetApp();
  m_strTitle = app != nullptr && !app->m_pszAppName.IsEmpty() ? app->m_pszAppName : OvSystemInfo::GetApplicationName();
  SetWindowText(m_strTitle);
  // The package's window icon (a damaged one is reported); without one,
  // or when its picture cannot be read, the program's own icon.
  CustomizationIcon icon;
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  HICON shown = nullptr;
  if (OzmiraCustomization::Instance().GetApplicationIcon(icon) &&
      OzmiraCustomization::DecodeIconPicture(icon, pixels, width, height)) {
    if (HICON made = OvCreateIconFromPixels(pixels.data(), width, height)) {
      if (m_packageIcon != nullptr) DestroyIcon(m_packageIcon);
      m_packageIcon = made;
      shown = made;
    }
  }
  if (shown == nullptr) shown = ::LoadIcon(nullptr, MAKEINTRESOURCE(kProgramIcon));
  if (shown != nullptr) {
    SetIcon(shown, TRUE);
    SetIcon(shown, FALSE);
  }
  return CreateParts();
}

BOOL CMainFrame::CreateParts() {
  if (!InitCommandBars()) return FALSE;
  CXTPCommandBars* bars = GetCommandBars();
  static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
  if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE, kStatusBarId) ||
      !m_statusBar.SetIndicators(indicators, static_cast<int>(std::size(indicators))))
    return FALSE;
  m_statusBar.SetFont(bars->GetPaintManager()->GetRegularFont());
  m_statusBar.SetMinHeight(22);
  if (CXTPStatusBarPane* pane = m_statusBar.GetPane(0)) pane->SetMargins(8, 1, 2, 1);
  SetMessageBarText("Ready");
  m_progress = std::make_unique<StatusBarProgress>(m_statusBar);
  m_progress->Install();

  // The command images before the package's application-button picture,
  // which replaces the built-in one. A missing strip leaves its commands
  // without pictures.
  commandimages::LoadCommandImages(*bars->GetImageManager());
  OzmiraCustomization::Instance().SetApplicationButtonImage(bars);
  if (CXTPToolTipContext* tips = bars->GetToolTipContext()) {
    tips->SetStyle(5);
    tips->ShowTitleAndDescription();
    tips->SetMargin(CRect(2, 2, 2, 2));
    tips->SetMaxTipWidth(400);
    tips->SetFont(bars->GetPaintManager()->GetRegularFont());
  }

  if (!m_paneManager.InstallDockingPanes(this)) return FALSE;
  m_paneManager.SetThemedFloatingFrames(TRUE);
  m_paneManager.SetTheme(kDockingTheme);
  CXTPDockingPane* find = m_paneManager.CreatePane(kFindPane, CRect(0, 0, 240, 120), xtpPaneDockRight);
  CXTPDockingPane* settings = m_paneManager.CreatePane(kSettingsPane, CRect(0, 0, 240, 120), xtpPaneDockRight);
  if (find == nullptr || settings == nullptr) return FALSE;
  find->SetTitle(StringOrDefault(kFindPane, "Find"));
  find->SetIconID(kCommandFind);
  settings->SetTitle(StringOrDefault(kSettingsPane, "Settings"));
  settings->SetIconID(kCommandSettings);
  m_paneManager.AttachPane(settings, find);
  m_paneManager.ClosePane(kFindPane);
  m_paneManager.ClosePane(kSettingsPane);
  // The stored theme, once there are panes to take its docking theme (the
  // kit's default above holds only until then). No resource-image styles
  // are installed, so their themes give the plain look.
  g_themedFrame = this;
  UserSettings::SetThemeApplier(&ApplyThemeToFrame, false);
  ApplyTheme();
  // A missing accelerator table leaves the keys to the menus.
  bars->GetShortcutManager()->SetAccelerators(kAcceleratorTable);
  bars->GetCommandBarsOptions()->ShowKeyboardCues(xtpKeyboardCuesShowAlways);
  EnableDocking(CBRS_ALIGN_ANY);

  // The plot tools and their tool bar, docked at the bottom (the ribbon's
  // rows keep their height) and shown while a plot window is active; a plot
  // opens with the user's marking tool active, so that the mouse marks from
  // the start. Without the bar's resources the tools still work from the
  // ribbon.
  if (PlotFactory* factory = GetPlotFactory()) {
    m_plotToolBar = std::make_unique<CCJToolBar>();
    if (factory->InitializeTools(m_plotToolBar.get(), this)) {
      DockControlBar(m_plotToolBar.get(), AFX_IDW_DOCKBAR_BOTTOM);
      m_plotToolBar->ShowWindow(SW_HIDE);
    } else {
      if (m_plotToolBar->GetSafeHwnd() != nullptr) m_plotToolBar->DestroyWindow();
      m_plotToolBar.reset();
      factory->InitializeTools(nullptr, nullptr);
    }
    CString tool;
    UserSettings::Instance().GetDefaultTool(tool);
    factory->SetDefaultToolName(tool);
    factory->ActivateTool(tool);
  }

  if (!CreateRibbon()) return FALSE;
  ribbonlayout::CreateContextMenus(*bars);

  if (!m_tabClient.Attach(this, TRUE)) return FALSE;
  m_tabClient.GetPaintManager()->SetColor(32);

  // Stored layouts that do not read leave the defaults (the toolkit logs why).
  bars->LoadCommandBars(kCommandBarsKey);
  CXTPDockingPaneLayout layout(&m_paneManager);
  if (layout.Load(kDockingLayoutKey)) m_paneManager.SetLayout(&layout);

  if (CXTPRibbonBar* ribbon = GetRibbonBar()) {
    m_tabUpdateGuard = true;
    for (int i = 0; i < ribbon->GetTabCount(); ++i) ribbon->GetTab(i)->SetVisible(FALSE);
    ribbon->SetCurSel(-1);
    m_tabUpdateGuard = false;
  }
  RecalcLayout();
  return TRUE;
}

CXTPRibbonBar* CMainFrame::GetRibbonBar() const {
  CXTPCommandBars* bars = GetCommandBars();
  return bars != nullptr ? bars->GetRibbonBar() : nullptr;
}

BOOL CMainFrame::CreateRibbon() {
  CXTPCommandBars* bars = GetCommandBars();
  if (bars == nullptr) return FALSE;
  auto* ribbon = dynamic_cast<CXTPRibbonBar*>(bars->Add("The Ribbon", xtpBarTop, RUNTIME_CLASS(CXTPRibbonBar)));
  if (ribbon == nullptr) return FALSE;
  ribbon->EnableFrameTheme();
  ribbon->EnableDocking(0);
  bars->EnableCustomization(TRUE);
  ribbonlayout::FillRibbon(*ribbon, m_markedPointsContextColor);
  return TRUE;
}

void CMainFrame::ShowStartControls(bool show) {
  CXTPRibbonBar* ribbon = GetRibbonBar();
  if (ribbon == nullptr) return;
  ribbon->ShowQuickAccess(show);
  ribbon->ShowSystemButton(show);
  // A restored bar layout may carry the page buttons on the ribbon itself.
  for (UINT id : {kCommandGettingStarted, kCommandReport, kCommandPlotsAndSpreadsheets})
    if (CXTPControl* control = ribbon->GetControls()->FindControl(id)) control->SetVisible(show);
  RecalcLayout();
}

void CMainFrame::SelectTabById(int tabId) {
  CXTPRibbonBar* ribbon = GetRibbonBar();
  if (ribbon == nullptr) return;
  if (CXTPRibbonTab* tab = ribbon->FindTab(tabId); tab != nullptr && tab->IsVisible()) tab->Select();
}

CView* CMainFrame::ShowWelcomeView() {
  auto* child = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(m_welcomeFrame));
  if (child == nullptr) {
    child = new PlainChildFrame;
    if (!child->Create(nullptr, "Welcome", WS_CHILD | WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), this)) return nullptr;
    auto* view = new WelcomeView;
    if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), child, 0xE900)) {
      child->DestroyWindow();
      return nullptr;
    }
    m_welcomeFrame = child->m_hWnd;
    view->OnInitialUpdate();
  } else if (auto* view = dynamic_cast<WelcomeView*>(GetFirstPaneView(child))) {
    // Shown again, the page lists the recent projects as they are now (the
    // one just closed among them).
    view->BuildPage();
  }
  child->ShowWindow(SW_SHOWMAXIMIZED);
  MDIActivate(child);
  return GetFirstPaneView(child);
}

CView* CMainFrame::ShowCreateProjectView() { return pageframes::ShowCreateProjectPageFrame(*this); }

CView* CMainFrame::ShowReportView() { return pageframes::ShowReportPageFrame(*this); }

int CMainFrame::SetWorkspaceMode(int mode, int tabId) {
  // The welcome page belongs to mode 0.
  if (CWnd* welcome = CWnd::FromHandle(m_welcomeFrame); welcome != nullptr && mode != 0) welcome->ShowWindow(SW_HIDE);
  // 1. The panes.
  if (mode == 3 && m_mode != 3) {
    m_paneManager.ShowPane(kFindPane, FALSE);
    m_paneManager.ShowPane(kSettingsPane, FALSE);
    if (m_panesCollapsed) {
      m_paneManager.HidePane(kFindPane);
      m_paneManager.HidePane(kSettingsPane);
    }
  } else if (mode != 3) {
    if (m_mode == 0 && m_paneManager.FindPane(kSettingsPane) != nullptr)
      m_panesCollapsed = m_paneManager.IsPaneHidden(kSettingsPane) != FALSE;
    for (UINT id : {kFindPane, kSettingsPane})
      if (m_paneManager.FindPane(id) != nullptr && !m_paneManager.IsPaneClosed(id)) m_paneManager.ClosePane(id);
  }
  // 2. The mode, and where the selection was.
  m_mode = mode;
  CXTPRibbonBar* ribbon = GetRibbonBar();
  const int selected = ribbon != nullptr ? ribbon->GetCurSel() : -1;
  m_tabUpdateGuard = true;
  if (ribbon != nullptr) {
    auto showOnly = [ribbon](std::initializer_list<int> ids) {
      for (int i = 0; i < ribbon->GetTabCount(); ++i) {
        CXTPRibbonTab* tab = ribbon->GetTab(i);
        bool shown = false;
        for (int id : ids) shown = shown || tab->GetID() == id;
        // The contextual tab of marked points follows its own rule.
        if (tab->GetID() == kTabMarkedPoints && tab->IsVisible() && ids.size() == 5) shown = true;
        tab->SetVisible(shown);
      }
    };
    if (mode == 0) {
      showOnly({});
      ribbon->SetCurSel(-1);
    } else if (mode == 1) {
      showOnly({kTabFormatSpreadsheet});
      if (CXTPRibbonTab* tab = ribbon->FindTab(kTabFormatSpreadsheet)) tab->Select();
    } else if (mode == 2) {
      showOnly({kTabReport, kTabModel, kTabPredictions, kTabPlots});
      ribbon->SetCurSel(selected >= 0 && selected < 4 ? selected : 0);
    } else if (mode == 3) {
      showOnly({kTabReport, kTabModel, kTabPredictions, kTabPlots, kTabTools});
    }
  }
  m_tabUpdateGuard = false;
  // 4. The report window comes up maximised in mode 2.
  if (mode == 2) {
    if (CFrameWnd* child = FrameOfView(FindReportView(GetOrCreateCurrentDocument())))
      child->ShowWindow(SW_SHOWMAXIMIZED);
  }
  // 5. Mode 3 shows only the result windows.
  if (mode == 3) {
    // The window layer keeps no minimised state: the report's frame goes
    // with the other windows that are not results.
    CMDIChildWnd* first = nullptr;
    for (CMDIChildWnd* child : GetMDIChildren()) {
      if (IsResultView(child->GetActiveView())) {
        if (first == nullptr) first = child;
      } else {
        child->ShowWindow(SW_HIDE);
      }
    }
    if (first != nullptr) {
      MDIActivate(first);
      first->ShowWindow(SW_RESTORE);
    }
    if (tabId == 0) tabId = kTabPlots;
  }
  // 6. The tab asked for.
  if (tabId > 0) {
    m_tabUpdateGuard = true;
    SelectTabById(tabId);
    m_tabUpdateGuard = false;
  }
  RecalcLayout();
  return 0;
}

bool CMainFrame::AnyChildShowsResult() const {
  for (CMDIChildWnd* child : GetMDIChildren())
    if (IsResultView(child->GetActiveView())) return true;
  return false;
}

void CMainFrame::OnRibbonTabChanging(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (m_tabUpdateGuard) return;
  const auto* note = reinterpret_cast<const NMXTPTABCHANGE*>(header);
  const int id = note->pTab != nullptr ? note->pTab->GetID() : 0;
  if (m_mode == 3 && id == kTabReport) {
    ShowReportPage();
  } else if (m_mode == 2 && id == kTabPlots && AnyChildShowsResult()) {
    SetWorkspaceMode(3, 0);
  }
}

void CMainFrame::OnRibbonTabChanged(NMHDR*, LRESULT* result) { *result = 0; }

void CMainFrame::ShowPlotToolBar() {
  if (m_plotToolBar == nullptr || m_plotToolBar->GetSafeHwnd() == nullptr) return;
  CMDIChildWnd* child = MDIGetActive();
  const bool plot = child != nullptr && child->IsWindowVisible() &&
                    IsOfClassNamed(child->GetActiveView(), "BasePlotView");
  if (plot != (m_plotToolBar->IsWindowVisible() != FALSE)) ShowControlBar(m_plotToolBar.get(), plot, FALSE);
}

void CMainFrame::OnViewActivated(CView* view) {
  if (m_hWnd != nullptr && m_mode != 3 && IsResultView(view)) SetWorkspaceMode(3, 0);
}

void CMainFrame::ShowOptionsSheet(int page) {
  CXTPPropertySheet sheet("Options", this);
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  sheet.SetNavigator(new CXTPPropertyPageListNavigator);
  CXTPRibbonCustomizePage ribbonPage(GetCommandBars());
  ribbonPage.AddCategories(kMainMenu);
  CXTPRibbonCustomizeQuickAccessPage quickAccessPage(GetCommandBars());
  quickAccessPage.AddCategories(kMainMenu);
  ThemePage themePage;
  sheet.AddPage(&ribbonPage);
  sheet.AddPage(&quickAccessPage);
  sheet.AddPage(&themePage);
  sheet.SetActivePage(page);
  sheet.DoModal();
}

void CMainFrame::OnOptions() {
  OzmiraOptionsDialog dialog(this);
  dialog.DoModal();
  if (!dialog.PlotSettingsWereRestored()) return;
  // The report's plots and the open plots are drawn with the defaults now.
  if (ReportView* report = FindDocumentReportView()) {
    if (OzmiraReportHelper* helper = OzmiraReportHelper::Instance())
      helper->m_waitText = "Please wait while the report is being re-generated with the new plot settings.";
    report->UpdateContents();
  }
  ReloadPlotSettingsOfOpenPlots(*this);
  if (CDocument* document = GetCurrentDocument(false)) document->UpdateAllViews(nullptr);
}
void CMainFrame::OnCustomize() { ShowOptionsSheet(0); }
void CMainFrame::OnCustomizeQuickAccess() { ShowOptionsSheet(1); }

void CMainFrame::OnShowFind() { m_paneManager.ShowPane(kFindPane); }
void CMainFrame::OnShowSettings() { m_paneManager.ShowPane(kSettingsPane); }

void CMainFrame::OnUpdatePaneCommand(CCmdUI* ui) {
  CMDIChildWnd* child = MDIGetActive();
  ui->Enable(child != nullptr && IsResultView(child->GetActiveView()));
}

// The tab row's rule: the groups that the mode, the project and its active
// model call for, on the selected tab; no selection in mode 0.
void CMainFrame::OnUpdateRibbonTabs(CCmdUI* ui) {
  ShowPlotToolBar();
  // The last plot or list window gone, the report takes the workspace
  // again: the plots' context tabs and panes go with their windows.
  const bool results = AnyChildShowsResult();
  if (m_mode == 3 && m_hadResults && !results) PostMessage(WM_COMMAND, kCommandReport);
  m_hadResults = results;
  auto* row = dynamic_cast<CXTPRibbonControlTab*>(CXTPControl::FromUI(ui));
  if (row == nullptr || m_tabUpdateGuard) return;
  m_tabUpdateGuard = true;
  CXTPRibbonBar* ribbon = row->GetRibbonBar();
  OzmiraProject* project = GetCurrentProject(false);
  const std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  if (CXTPRibbonTab* tab = ribbon != nullptr ? ribbon->GetSelectedTab() : nullptr) {
    // A prediction set's marks cannot change the model: the Marked Points
    // tab's model group goes while such a list is active.
    if (CXTPRibbonGroup* modifyModel = tab->FindGroup(33005)) {
      OzmiraListInterface* list = ActiveListInterface();
      modifyModel->SetVisible(list == nullptr || list->GetPredictionSet() == 0);
    }
    // The page groups: each tab gets its own copy the first time it is
    // selected in the mode that wants it.
    auto pageGroup = [tab](int groupId, int command, bool wanted) {
      CXTPRibbonGroup* group = tab->FindGroup(groupId);
      if (group == nullptr && wanted) {
        group = tab->AddGroup(groupId);
        if (group != nullptr) group->Add(xtpControlButton, command);
      }
      if (group != nullptr) group->SetVisible(wanted);
    };
    pageGroup(32838, 33021, m_mode == 3);
    pageGroup(32845, kCommandPlotsAndSpreadsheets, m_mode == 2);
    auto showGroup = [tab](int groupId, bool shown) {
      if (CXTPRibbonGroup* group = tab->FindGroup(groupId)) group->SetVisible(shown);
    };
    NCProject* nc = project != nullptr ? project->GetProject() : nullptr;
    showGroup(32793, model != nullptr && !model->IsBatchModel() && nc != nullptr && !nc->IsUpperLevel());
    showGroup(32892, OzmiraProject::HasSpectralFilter(project, true));
    showGroup(32836, model != nullptr && model->IsBatchModel());
    // The observation level of a batch project can make its batch level:
    // the Model tab gets the group the first time it is shown for one.
    const bool observationLevel = nc != nullptr && nc->IsBatchProject() && !nc->IsUpperLevel();
    if (tab->GetID() == static_cast<int>(kTabModel)) {
      CXTPRibbonGroup* batchLevel = tab->FindGroup(kBatchLevelGroup);
      if (batchLevel == nullptr && observationLevel) {
        batchLevel = tab->AddGroup("Batch level", kBatchLevelGroup);
        if (CXTPControl* create = batchLevel != nullptr ? batchLevel->Add(xtpControlButton, kBatchLevelGroup) : nullptr) {
          create->SetStyle(xtpButtonIconAndCaptionBelow);
          // The batch control charts' picture: the batch level is made of them.
          create->SetIconId(32875);
        }
      }
      if (batchLevel != nullptr) batchLevel->SetVisible(observationLevel);
    }
    if (CXTPRibbonGroup* modify = tab->FindGroup(32795)) {
      const bool changeable = project != nullptr && !project->IsBatchProject();
      for (int id : {32854, 32856, 32855})
        if (CXTPControl* control = modify->FindControl(id)) control->SetEnabled(changeable);
    }
  }
  if (m_mode == 0 && ribbon != nullptr && ribbon->GetCurSel() >= 0) ribbon->SetCurSel(-1);
  if (m_mode == 3 && ribbon != nullptr) UpdateMarkedPointsTab(*ribbon, project);
  m_tabUpdateGuard = false;
}

// The list of the active list window; null over a plot or no window.
OzmiraListInterface* CMainFrame::ActiveListInterface() {
  auto* view = dynamic_cast<OzmiraListView*>(GetActiveDataSeriesHolder());
  return view != nullptr ? view->GetListInterface() : nullptr;
}

// Mode 3: the contextual tab comes when the active view has marked points
// that concern it, and goes when they are gone.
void CMainFrame::UpdateMarkedPointsTab(CXTPRibbonBar& ribbon, OzmiraProject* project) {
  CXTPRibbonTab* marked = nullptr;
  for (int i = 0; i < ribbon.GetTabCount() && marked == nullptr; ++i)
    if (ribbon.GetTab(i)->GetContextColor() == m_markedPointsContextColor) marked = ribbon.GetTab(i);
  if (marked == nullptr) return;
  OzDataSeriesHolder* holder = GetActiveDataSeriesHolder();
  OzmiraListInterface* list = ActiveListInterface();
  CString caption;
  const bool wanted = IsMarkedPointsTabWanted(project, holder != nullptr ? holder->GetDataSeries() : nullptr, caption,
                                              list != nullptr ? list->GetPredictionSet() : 0);
  bool hidden = false;
  if (wanted && !marked->IsVisible()) {
    marked->SetVisible(TRUE);
    marked->Select();
  } else if (!wanted && marked->IsVisible()) {
    marked->SetVisible(FALSE);
    hidden = true;
  }
  if (marked->IsVisible()) marked->SetCaption(caption);
  if (hidden) {
    CXTPRibbonTab* selected = ribbon.GetSelectedTab();
    const int id = selected != nullptr ? selected->GetID() : 0;
    if (id != kTabPlots && id != kTabTools) SelectTabById(kTabPlots);
  }
}

// The plot commands' rules (see RibbonUpdateRules.h).
void CMainFrame::OnUpdateTwoComponentPlot(CCmdUI* ui) { UpdateTwoComponentPlot(ui); }
void CMainFrame::OnUpdateHotellingRange(CCmdUI* ui) { UpdateHotellingRange(ui); }
void CMainFrame::OnUpdateSPlot(CCmdUI* ui) { UpdateSPlot(ui); }
void CMainFrame::OnUpdateYPlot(CCmdUI* ui) { UpdateYPlot(ui); }
void CMainFrame::OnUpdateSpectrumPlot(CCmdUI* ui) { UpdateSpectrumPlot(ui); }
void CMainFrame::OnUpdateChangeSpectralFilter(CCmdUI* ui) { UpdateChangeSpectralFilter(ui); }
void CMainFrame::OnUpdateFilterItem(CCmdUI* ui) { UpdateFilterItem(ui); }

CDocument* CMainFrame::GetActiveDocument() { return GetCurrentDocument(false); }

BOOL CMainFrame::OnVectorPlotCommand(UINT id) { return ShowCommandVectorPlot(id) ? TRUE : FALSE; }

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // A pane with the keyboard focus gets the command first.
  if (m_paneManager.GetSite() != nullptr)
    if (CXTPDockingPane* pane = m_paneManager.GetActivePane(); pane != nullptr && pane->IsFocus())
      if (CWnd* child = pane->GetChild(); child != nullptr && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
  if (CXTPMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // The one document's commands (Save, Save As, Close), whatever page is active.
  if (CDocument* document = GetActiveDocument(); document != nullptr && document->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  // The report editor's commands while the report is shown. The items of
  // the task panes (the settings and find panes) have numbers of their own
  // that the editor's block formats share: their updates are no editor's,
  // which would take them away while no report is shown.
  const bool paneItem = nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) &&
                        dynamic_cast<OvXtpTaskPanel::CTaskPanelCmdUI*>(static_cast<CCmdUI*>(pExtra)) != nullptr;
  if (pHandlerInfo == nullptr && !paneItem && reporteditor::RouteReportEditorCommand(nID, nCode, pExtra)) return TRUE;
  // ---- The command targets the frame owns, after its own map ----
  if (m_commands != nullptr && m_commands->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // ---- Template, report, help, spectral filter and presentation commands ----
  return RouteTemplateAndFilterCommands(nID, nCode, pExtra, pHandlerInfo);
}

void CMainFrame::OnUpdateFrameTitle(BOOL) { SetWindowText(ViewCommands::ComposeFrameTitle(m_strTitle)); }

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_paneManager.GetSite() != nullptr)
    if (CXTPDockingPane* pane = m_paneManager.GetActivePane(); pane != nullptr && pane->IsFocus())
      if (CWnd* child = pane->GetChild(); child != nullptr && child->OnCommand(wParam, lParam)) return TRUE;
  return CXTPMDIFrameWnd::OnCommand(wParam, lParam);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == XTPWM_DOCKINGPANE_NOTIFY) return OnDockingPaneNotify(wParam, lParam);
  if (message == WM_XTP_INITCOMMANDSPOPUP) {
    if (auto* popup = reinterpret_cast<CXTPCommandBar*>(lParam)) {
      FillDynamicControls(*popup);
      // The prediction-set check list is filled as it opens.
      if (auto* list = dynamic_cast<OvControlCheckComboBoxList*>(popup); list != nullptr && list->GetOwnerControl())
        list->GetOwnerControl()->OnSetPopup(true);
    }
    return 0;
  }
  if (message == WM_XTP_PRETRANSLATEMOUSEMSG) return OnTabClientMouse(static_cast<UINT>(wParam), lParam);
  if (message == WM_ENDSESSION) return OnEndSession(wParam != 0, lParam);
  // The title follows the open project (its name, read-only or not) at
  // every idle moment, whoever opened, saved or closed it.
  if (message == WM_IDLEUPDATECMDUI && (GetStyle() & FWS_ADDTOTITLE) != 0) {
    const CString title = ViewCommands::ComposeFrameTitle(m_strTitle);
    CString shown;
    GetWindowText(shown);
    if (shown != title) SetWindowText(title);
  }
  if (message == kAppCommandMessage) {
    const int command = static_cast<int>((static_cast<unsigned long>(lParam) >> 16) & 0x0FFF);
    if (command == kAppCommandBrowserForward && m_mode == 2) PostMessage(WM_COMMAND, kCommandPlotsAndSpreadsheets);
    else if (command == kAppCommandBrowserBackward && m_mode == 3) PostMessage(WM_COMMAND, kCommandReport);
  }
  return CXTPMDIFrameWnd::WindowProc(message, wParam, lParam);
}

LRESULT CMainFrame::OnEndSession(bool ending, LPARAM why) {
  if (!ending) return 0;
  // Nobody is there to answer: a question on the way out takes its
  // default answer, written on standard error.
  if (!AreHeadlessAnswersInstalled()) InstallHeadlessAnswers();
  OzmiraDoc* document = GetCurrentDocument(false);
  const bool unsaved = document != nullptr && document->GetProject() != nullptr && document->IsModified();
  // The project closes without being saved: its file stays as the user
  // last saved it, and the file's lock goes with it.
  if (document != nullptr) {
    document->DeleteContents();
    document->SetModifiedFlag(FALSE);
  }
  CString reason = (why & ENDSESSION_CLOSEAPP) != 0 ? "The main window was destroyed by the window system."
                                                    : "The desktop session ended.";
  if (unsaved) reason += " The project was closed without saving its changes.";
  WriteHeadlessLine(OvSystemInfo::GetApplicationName(), reason);
  if (auto* app = dynamic_cast<OzmiraApp*>(AfxGetApp())) app->SetExitStatus(OzmiraApp::ExitFailure);
  DestroyWindow();
  return 0;
}

LRESULT CMainFrame::OnDockingPaneNotify(WPARAM code, LPARAM data) {
  if (code == XTP_DPN_SHOWWINDOW) {
    auto* pane = reinterpret_cast<CXTPDockingPane*>(data);
    if (pane == nullptr) return FALSE;
    if (!pane->IsValid()) {
      if (pane->GetID() == kSettingsPane) {
        if (!m_plotTasks) m_plotTasks = CreatePlotTasksPane(*this, kSettingsPane);
        if (m_plotTasks) pane->Attach(AsWindow(*m_plotTasks));
      } else if (pane->GetID() == kFindPane) {
        if (!m_findTasks) m_findTasks = CreateFindTasksPane(*this, kFindPane);
        if (m_findTasks) {
          pane->Attach(AsWindow(*m_findTasks));
          // Its caption's menu button chooses what the pane finds.
          pane->SetOptions(pane->GetOptions() | xtpPaneHasMenuButton);
        }
      }
    }
    return TRUE;
  }
  if (code == XTP_DPN_CONTEXTMENU) {
    const auto* click = reinterpret_cast<const XTP_DOCKINGPANE_CLICK*>(data);
    if (click == nullptr || click->pPane == nullptr || click->pPane->GetID() != kFindPane || !m_findTasks) return FALSE;
    ShowFindModeMenu(click->rcExclude);
    return TRUE;
  }
  return FALSE;
}

// The Find pane's menu: observations or variables, the current one
// checked; a kind the active window does not show cannot be chosen.
void CMainFrame::ShowFindModeMenu(const CRect& button) {
  constexpr UINT kObservations = 1, kVariables = 2;
  OzDataSeriesHolder* holder = GetActiveDataSeriesHolder();
  const OzDataSeries* series = holder != nullptr ? holder->GetDataSeries() : nullptr;
  constexpr int kObservationWise = 1, kVariableWise = 2;
  const bool observations = series != nullptr && series->HasSeriesOfKind(kObservationWise);
  const bool variables = series != nullptr && series->HasSeriesOfKind(kVariableWise);
  const int mode = m_findTasks->GetFindMode();
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING | (mode == static_cast<int>(kObservations) ? MF_CHECKED : 0) | (observations ? 0 : MF_GRAYED),
                  kObservations, ExpandLingo("Find $(Observation;Pl)"));
  menu.AppendMenu(MF_STRING | (mode == static_cast<int>(kVariables) ? MF_CHECKED : 0) | (variables ? 0 : MF_GRAYED),
                  kVariables, ExpandLingo("Find Variables"));
  const int chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, button.right, button.bottom, this);
  if ((chosen == static_cast<int>(kObservations) || chosen == static_cast<int>(kVariables)) && chosen != mode)
    m_findTasks->SetFindMode(chosen);
}

void CMainFrame::OnWorkspaceCommand(UINT id) { m_tabClient.DoWorkspaceCommand(id); }

void CMainFrame::OnUpdateWorkspaceCommand(CCmdUI* ui) { ui->Enable(m_tabClient.CanDoWorkspaceCommand(ui->m_nID)); }

void CMainFrame::OnWindowCommand(UINT id) {
  switch (id) {
    case kWindowCascade: m_tabClient.MergeGroups(); break;
    case kWindowTileHorizontally: m_tabClient.TileGroups(TRUE); break;
    case kWindowTileVertically: m_tabClient.TileGroups(FALSE); break;
    default: break;
  }
}

void CMainFrame::OnUpdateWindowCommand(CCmdUI* ui) {
  // Something to arrange: two tabs at least (Cascade: two groups).
  ui->Enable(ui->m_nID == kWindowCascade ? m_tabClient.GetWorkspaceCount() > 1 : m_tabClient.GetItemCount() > 1);
}

LRESULT CMainFrame::OnTabClientMouse(UINT message, LPARAM point) {
  if (message != WM_RBUTTONDOWN && message != WM_LBUTTONDBLCLK) return 0;
  const CPoint at(static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point)));
  CXTPTabManagerItem* item = m_tabClient.HitTest(at);
  if (item == nullptr) return 0;
  if (message == WM_LBUTTONDBLCLK) {
    m_tabClient.EditTabCaption(item);
    return 1;
  }
  if (CWnd* child = CWnd::FromHandle(item->GetHandle())) MDIActivate(child);
  m_tabClient.Refresh();
  CMenu menu;
  if (CMenu* popup = menu.LoadMenu(kTabMenu) ? menu.GetSubMenu(0) : nullptr) {
    CPoint screen = at;
    m_tabClient.ClientToScreen(&screen);
    if (CXTPCommandBars* bars = GetCommandBars()) bars->TrackPopupMenu(popup, TPM_RIGHTBUTTON, screen.x, screen.y);
  }
  return 1;
}

int CMainFrame::OnCreateControl(LPCREATECONTROLSTRUCT request) {
  return request != nullptr ? ribbonlayout::CreateControl(*request) : 0;
}

void CMainFrame::OnCommandBarsReset(CXTPCommandBar*) {
  CXTPCommandBars* bars = GetCommandBars();
  if (bars == nullptr) return;
  if (CXTPRibbonBar* ribbon = GetRibbonBar()) bars->Remove(ribbon);
  CreateRibbon();
  const int mode = m_mode;
  m_mode = -1;  // so that the panes follow the mode again
  SetWorkspaceMode(mode, 0);
  m_tabClient.Detach();
  m_tabClient.Attach(this, TRUE);
  m_tabClient.GetPaintManager()->SetColor(32);
  ApplyTheme();
  bars->UpdateCommandBars();
  bars->RedrawCommandBars();
}

void CMainFrame::ApplyTheme() {
  // Through the settings, which resolve and store the number.
  UserSettings::Instance().SetTheme(UserSettings::Instance().GetTheme());
}

void CMainFrame::SetMessageBarText(const char* text) {
  SetMessageText(text ? text : "");
  if (m_statusBar.m_hWnd != nullptr && m_statusBar.GetCount() > 0) m_statusBar.SetPaneText(0, text ? text : "");
}

CString CMainFrame::GetMessageBarText() const {
  if (m_statusBar.m_hWnd != nullptr && m_statusBar.GetCount() > 0) return m_statusBar.GetPaneText(0);
  return GetMessageText();
}

void CMainFrame::SaveLayout() {
  if (CXTPCommandBars* bars = GetCommandBars()) bars->SaveCommandBars(kCommandBarsKey);
  CXTPDockingPaneLayout layout(&m_paneManager);
  m_paneManager.GetLayout(&layout);
  layout.Save(kDockingLayoutKey);
  m_windowPos.SaveWindowPos(this);
}

int CMainFrame::RestorePlacement(int showCommand) {
  if (!m_windowPos.LoadWindowPos(this)) return showCommand;
  return static_cast<int>(m_windowPos.showCmd);
}

void CMainFrame::OnClose() {
  SaveLayout();
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  if (document != nullptr && !document->CanCloseFrame(this)) return;
  CXTPMDIFrameWnd::OnClose();
}
