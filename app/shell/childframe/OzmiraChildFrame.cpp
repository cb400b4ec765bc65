/*
 * Frames one view, a plot or a list, and carries out the commands that change it or open further
 * windows from it. The commands reach their data through GetActiveHolder and GetActiveSeries.
 * Changing the kind of view copies the series and swaps the view inside this frame with
 * ReplaceView, creating hands a copy to ShowDataSeriesAs, and sorting edits the live series and
 * refreshes. The update handlers use the same lookups to enable, check or hide the controls. A
 * plot's unique ID ties the window to its placeholder in the report.
 */
#include "app/shell/childframe/OzmiraChildFrame.h"

#include <memory>
#include <set>

#include "app/dataseries/OzDataSeries.h"
#include "app/document/ChildFrames.h"
#include "app/document/OzmiraDoc.h"
#include "app/lists/ClassificationListInterface.h"
#include "app/lists/DatasetListInterface.h"
#include "app/lists/OzmiraGeneralListInterface.h"
#include "app/lists/OzmiraListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "app/lists/PredictionsetListInterface.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/plotviews/OzmiraPlotView.h"
#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"
#include "app/projectdata/OzProjectData.h"
#include "app/report/OzmiraReportHelper.h"
#include "app/report/ReportTabbedView.h"
#include "app/report/ReportView.h"
#include "app/core/CurrentDocument.h"
#include "app/core/feedback/OzmiraWaitPopup.h"
#include "app/shell/mainframe/MainFrame.h"
#include "glplotviews/view/GLPlotMDIChildWnd.h"
#include "platform/html/HtmlDocument.h"
#include "reportgen/PlaceholderItem.h"
#include "reportgen/PlaceholderUtilities.h"
#include "utilities/config/XMLSection.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/window/CDocTemplate.h"
#include "platform/window/CDocument.h"
#include "platform/window/CWinApp.h"

namespace {

// The sunken client edge (the extended style WS_EX_CLIENTEDGE).
constexpr DWORD kOcfClientEdge = 0x00000200;
// The miKind value for which RestrictSeriesToMarks reads the marked variables instead of the
// marked observations.
constexpr int kOcfVariableWise = 2;

// Does nothing when the command's user interface is not a toolkit control, so such an item can
// only be disabled.
void OcfSetVisible(CCmdUI* ui, bool visible) {
  if (CXTPControl* control = CXTPControl::FromUI(ui)) control->SetVisible(visible);
}

// The first series of group 0 carries the batch "Aligned" setting.
bool OcfFirstSeriesAligned(const OzDataSeries* series) {
  // The order of the tests matters: the series of group 0 may be counted only once a group is
  // known to exist.
  if (series == nullptr || series->GetGroupCount() == 0 || series->GetSeriesCount(0) == 0) return false;
  const OzProjectData* first = series->GetSeries(0, 0);
  return first != nullptr && first->mbAligned;
}

bool OcfIsDataList(const OzmiraListInterface* list) {
  return dynamic_cast<const DatasetListInterface*>(list) != nullptr ||
         dynamic_cast<const PredictionsetListInterface*>(list) != nullptr;
}


// The document's windows are frames of this class.
const bool kChildFrameMakerInstalled = [] {
  // The constant exists only so that this call runs while the program's static objects are set up,
  // before a document asks for a window. The maker returns a new frame that the caller takes over.
  InstallChildFrameMaker([]() -> CFrameWnd* { return new OzmiraChildFrame; });
  return true;
}();

}  // namespace

// Reads the plot's unique ID from a placeholder's XML description; 0 stands for "no ID". The text
// must have '<' as its very first character. The first section found among the three names
// decides: a "Plot" section without "PlotUniqueID" gives 0, and "List" is not tried after it.
long GetPlaceholderPlotID(const CString& data) {
  if (data.IsEmpty() || data.GetString()[0] != '<') return 0;
  std::unique_ptr<XMLSection> section(XMLSection::CreateXMLSectionFromString(data));
  if (!section) return 0;
  for (const char* name : {"Plot", "Plot3D", "List"}) {
    if (!section->HasSection(name, 1)) continue;
    std::unique_ptr<ConfigurationSection> top(section->CreateSubSection(name, 1));
    long id = 0;
    if (top && top->ReadLong("PlotUniqueID", id)) return id;
    return 0;
  }
  return 0;
}

// Looks through the report's SPAN elements for the placeholder with the item's plot ID and
// replaces the first match with the item and its new content. Matching goes by ID and not by the
// whole description, since the description may have changed along with the plot. False means that
// the report was left as it was.
bool ReplacePlotPlaceholder(HtmlDocument& report, PlaceholderItem& item, const CString& content) {
  const long id = GetPlaceholderPlotID(item.GetData());
  // Without this test an item with no ID would match the first placeholder that has none either.
  if (id == 0) return false;
  GenerateReportHelper* helper = OzmiraReportHelper::Instance();
  std::shared_ptr<HtmlElementCollection> all = report.All();
  std::shared_ptr<HtmlElementCollection> spans = all ? all->Tags(L"SPAN") : nullptr;
  for (long i = 0; spans && i < spans->Length(); ++i) {
    HtmlElementPtr element = spans->Item(i);
    PlaceholderItem found;
    if (!element || !PlaceholderUtilities::GetPlaceholderFromElement(helper, element.get(), found)) continue;
    if (GetPlaceholderPlotID(found.GetData()) != id) continue;
    PlaceholderUtilities::ReplacePlaceholder(helper, element.get(), item, true, content);
    return true;
  }
  return false;
}

// Steps through the values OnSortOrder sets: 0 original, 1 ascending, 2 descending, then back to
// 0. An unexpected value starts again at ascending.
int NextSortOrder(int order) {
  switch (order) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 0;
    default: return 1;
  }
}

// Narrows a series to what the user has marked, in place, so callers pass a copy. The first group
// for which some source has usable marks is kept, and the other groups go. Sources without marks
// are then dropped if that group shows observations. When nothing usable is marked, groups and
// sources stay as they are, apart from the cut for columns below.
void RestrictSeriesToMarks(OzDataSeries& series) {
  OzmiraProject* project = GetCurrentProject(false);
  if (project == nullptr) return;
  SelectedItems& marks = project->GetMarkedItems();
  // A column plot made from marks shows one source only, the first in the list.
  if (series.ViewType == OzDataSeries::Column && series.Predictions.size() > 1)
    series.Predictions.resize(1);
  std::set<int> unmarkedSources;
  int kept = -1;
  // The search ends with the first group that had a usable mark, so the order of the groups
  // decides which one survives.
  for (int g = 0; g < series.GetGroupCount() && kept < 0; ++g) {
    const OzProjectData* first = series.GetSeries(g, 0);
    if (first == nullptr) continue;
    const bool variableWise = first->miKind == kOcfVariableWise;
    bool marked = false;
    for (int source : series.Predictions) {
      int model = 0;
      const SelectedItems::Marks& items =
          variableWise ? marks.GetMarkedVariables(model) : marks.GetMarkedObservations(source, model);
      bool usable = !items.empty();
      if (usable && variableWise) {
        // Marked variables count the X variables first, then the Y ones: a
        // series of X variables has no use for marks that are all Y, a
        // series of Y variables none for marks that are all X.
        std::shared_ptr<OzmiraModel> active = project->GetActiveModel();
        const int xCount = active != nullptr ? CountTerms(active->GetXVariables()) : 0;
        // Both tests rely on the marks being in ascending order. With 5 X variables, the marks {6,
        // 7} are no use to an X series because the smallest is above 5, while {2, 7} serve X and Y
        // series alike. Without an active model the count is 0, so positive marks are refused for
        // X series and accepted for Y series.
        if (first->meVectorType == VECT_X_VAR && *items.begin() > xCount) usable = false;
        if (first->meVectorType == VECT_Y_VAR && *items.rbegin() <= xCount) usable = false;
      }
      if (usable) {
        series.SetSelection(source, variableWise, std::list<int>(items.begin(), items.end()));
        marked = true;
      } else if (!variableWise) {
        // Only observations are marked per source; marked variables hold for all sources, so a
        // source is never dropped on their account.
        unmarkedSources.insert(source);
      }
    }
    // Sources noted for a group that is not kept must be forgotten, or they would be removed on
    // behalf of a group that is gone.
    if (marked) kept = g;
    else unmarkedSources.clear();
  }
  if (kept >= 0) series.KeepOnlyGroup(kept);
  // With sources {1, 2, 3} and marks in 1 and 3 only, the list becomes {1, 3}. If no group was
  // kept, the set of unmarked sources is empty and the list comes out unchanged.
  std::list<int> left;
  for (int source : series.Predictions)
    if (!unmarkedSources.count(source)) left.push_back(source);
  if (!left.empty()) series.Predictions = left;
}

IMPLEMENT_DYNCREATE(OzmiraChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(OzmiraChildFrame, CMDIChildWnd)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_MDIACTIVATE()
ON_COMMAND(OzmiraChildFrame::kViewAsList, &OzmiraChildFrame::OnViewAsList)
ON_COMMAND_EX(OzmiraChildFrame::kViewAsLine, &OzmiraChildFrame::OnViewAsPlot)
ON_COMMAND_EX(OzmiraChildFrame::kViewAsColumn, &OzmiraChildFrame::OnViewAsPlot)
ON_COMMAND_EX(OzmiraChildFrame::kViewAsScatter, &OzmiraChildFrame::OnViewAsPlot)
ON_COMMAND(OzmiraChildFrame::kViewAs3D, &OzmiraChildFrame::OnViewAs3D)
ON_COMMAND(OzmiraChildFrame::kHistogram, &OzmiraChildFrame::OnHistogram)
ON_COMMAND(OzmiraChildFrame::kSort, &OzmiraChildFrame::OnSort)
ON_COMMAND_EX(OzmiraChildFrame::kSortAscending, &OzmiraChildFrame::OnSortOrder)
ON_COMMAND_EX(OzmiraChildFrame::kSortDescending, &OzmiraChildFrame::OnSortOrder)
ON_COMMAND_EX(OzmiraChildFrame::kSortOriginal, &OzmiraChildFrame::OnSortOrder)
ON_COMMAND_EX(OzmiraChildFrame::kCreateList, &OzmiraChildFrame::OnCreate)
ON_COMMAND_EX(OzmiraChildFrame::kCreateLine, &OzmiraChildFrame::OnCreate)
ON_COMMAND_EX(OzmiraChildFrame::kCreateColumn, &OzmiraChildFrame::OnCreate)
ON_COMMAND_EX(OzmiraChildFrame::kCreateScatter, &OzmiraChildFrame::OnCreate)
ON_COMMAND_EX(OzmiraChildFrame::kCreateScatter3D, &OzmiraChildFrame::OnCreate)
ON_COMMAND_EX(OzmiraChildFrame::kSelectionList, &OzmiraChildFrame::OnCreate)
ON_COMMAND_EX(OzmiraChildFrame::kSelectionLine, &OzmiraChildFrame::OnCreate)
ON_COMMAND_EX(OzmiraChildFrame::kSelectionColumn, &OzmiraChildFrame::OnCreate)
ON_COMMAND_EX(OzmiraChildFrame::kSelectionScatter, &OzmiraChildFrame::OnCreate)
ON_COMMAND_EX(OzmiraChildFrame::kSelectionScatter2D, &OzmiraChildFrame::OnCreate)
ON_COMMAND_EX(OzmiraChildFrame::kSelectionScatter3D, &OzmiraChildFrame::OnCreate)
ON_COMMAND(OzmiraChildFrame::kSelectionHistogram, &OzmiraChildFrame::OnSelectionHistogram)
ON_COMMAND(OzmiraChildFrame::kUpdatePlotInReport, &OzmiraChildFrame::OnUpdatePlotInReport)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kUpdatePlotInReport, &OzmiraChildFrame::OnUpdateUpdatePlotInReport)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kViewAsList, &OzmiraChildFrame::OnUpdateRuleA)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kViewAsLine, &OzmiraChildFrame::OnUpdateRuleA)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kViewAsScatter, &OzmiraChildFrame::OnUpdateRuleA)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kViewAsPopup, &OzmiraChildFrame::OnUpdateRuleA)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kViewAsColumn, &OzmiraChildFrame::OnUpdateColumn)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kViewAs3D, &OzmiraChildFrame::OnUpdateView3D)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kHistogram, &OzmiraChildFrame::OnUpdateHistogram)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kSort, &OzmiraChildFrame::OnUpdateSort)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kSortAscending, &OzmiraChildFrame::OnUpdateSort)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kSortDescending, &OzmiraChildFrame::OnUpdateSort)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kSortOriginal, &OzmiraChildFrame::OnUpdateSort)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kCreateList, &OzmiraChildFrame::OnUpdateRuleA)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kCreateLine, &OzmiraChildFrame::OnUpdateRuleA)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kCreateScatter, &OzmiraChildFrame::OnUpdateRuleA)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kCreateColumn, &OzmiraChildFrame::OnUpdateCreateColumn)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kCreateScatter3D, &OzmiraChildFrame::OnUpdateHidden)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kCreateGroup, &OzmiraChildFrame::OnUpdateCreateGroup)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kCreateFromSelectionSplit, &OzmiraChildFrame::OnUpdateSelectionSplit)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kCreateFromSelectionPopup, &OzmiraChildFrame::OnUpdateRuleB)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kSelectionList, &OzmiraChildFrame::OnUpdateRuleB)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kSelectionLine, &OzmiraChildFrame::OnUpdateRuleB)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kSelectionScatter, &OzmiraChildFrame::OnUpdateRuleB)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kSelectionColumn, &OzmiraChildFrame::OnUpdateSelectionColumn)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kSelectionScatter2D, &OzmiraChildFrame::OnUpdateSelectionOnlyForLists)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kSelectionScatter3D, &OzmiraChildFrame::OnUpdateSelectionOnlyForLists)
ON_UPDATE_COMMAND_UI(OzmiraChildFrame::kSelectionHistogram, &OzmiraChildFrame::OnUpdateSelectionOnlyForLists)
END_MESSAGE_MAP()

OzmiraChildFrame::OzmiraChildFrame() = default;
OzmiraChildFrame::~OzmiraChildFrame() = default;

BOOL OzmiraChildFrame::LoadFrame(UINT idResource, DWORD style, CWnd* parent, CCreateContext* context) {
  // The bits have to be cleared before the base class creates the window with this style. The
  // view's edge can only be removed afterwards, since the view does not exist until then.
  style &= ~(WS_MAXIMIZEBOX | WS_MINIMIZEBOX | FWS_ADDTOTITLE);
  if (!CMDIChildWnd::LoadFrame(idResource, style, parent, context)) return FALSE;
  if (CWnd* view = GetDlgItem(AFX_IDW_PANE_FIRST)) view->ModifyStyleEx(kOcfClientEdge, 0);
  return TRUE;
}

// Falls back on the view in the first pane when the frame has no active view. The result is null
// when there is no view or when it holds no series, so callers must test it.
OzDataSeriesHolder* OzmiraChildFrame::GetActiveHolder() const {
  CView* view = GetActiveView();
  if (view == nullptr) view = dynamic_cast<CView*>(const_cast<OzmiraChildFrame*>(this)->GetDlgItem(AFX_IDW_PANE_FIRST));
  return dynamic_cast<OzDataSeriesHolder*>(view);
}

OzDataSeries* OzmiraChildFrame::GetActiveSeries() const {
  OzDataSeriesHolder* holder = GetActiveHolder();
  return holder != nullptr ? holder->GetDataSeries() : nullptr;
}

// Null for plots as well as for an empty frame; only a list view has a list interface.
OzmiraListInterface* OzmiraChildFrame::GetActiveList() const {
  auto* list = dynamic_cast<OzmiraListView*>(GetActiveHolder());
  return list != nullptr ? list->GetListInterface() : nullptr;
}

// Allows a command when there is a series to work on, or a list that can stand in for one; a
// classification list without a series is ruled out.
bool OzmiraChildFrame::RuleA() const {
  if (GetActiveSeries() != nullptr) return true;
  OzmiraListInterface* list = GetActiveList();
  return list != nullptr && dynamic_cast<ClassificationListInterface*>(list) == nullptr;
}

// Refuses only normal probability plots. A window without a series passes, so lists are allowed
// here.
bool OzmiraChildFrame::RuleB() const {
  const OzDataSeries* series = GetActiveSeries();
  return series == nullptr || !series->MakeNormalProbabilityPlot;
}

LRESULT OzmiraChildFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kTabCaptionMessage) {
    // The text stays valid while the frame keeps it.
    m_tabCaption.Empty();
    // The member is refilled at each request, so a pointer from an earlier request must not be
    // used after the next one. Without a holder the caption is "".
    if (OzDataSeriesHolder* holder = GetActiveHolder()) holder->GetTitle(m_tabCaption);
    return reinterpret_cast<LRESULT>(m_tabCaption.GetString());
  }
  if (message == kTabTooltipMessage) return reinterpret_cast<LRESULT>("");
  return CMDIChildWnd::WindowProc(message, wParam, lParam);
}

void OzmiraChildFrame::OnClose() {
  // A list can refuse to close. Otherwise the default handling of WM_CLOSE destroys the window,
  // without going through the base class's OnClose.
  if (OzmiraListInterface* list = GetActiveList(); list != nullptr && !list->CanClose()) return;
  DefWindowProc(WM_CLOSE, 0, 0);
}

// The OpenGL plots' settings dialog edits the plot of the active window:
// it takes the tree of the 3D plot that comes to the front and lets go of
// the one that goes to the back.
void OzmiraChildFrame::OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated) {
  Default();
  // A frame on its way out has let go already, and its view is gone.
  if (!m_destroying) OvPlot::GLPlotMDIChildWnd::MDIActivate(this, activate, activated, deactivated);
}

// A closed window is not sure to hear that it lost the activation (none
// does when it was the last), so the active window lets go of the settings
// dialog itself while its view is still there.
void OzmiraChildFrame::OnDestroy() {
  if (CMDIFrameWnd* main = GetMDIFrame(); main != nullptr && main->MDIGetActive() == this)
    OvPlot::GLPlotMDIChildWnd::MDIActivate(this, FALSE, nullptr, this);
  // Set after the frame has let go above and before the base class tears the window down, so that
  // an activation message arriving during the teardown no longer reaches the plot code.
  m_destroying = true;
  CMDIChildWnd::OnDestroy();
}

// Puts a new view of the given class in the place of the present one and returns it. On null the
// old view is still in place and usable. On success the old view's window has been destroyed, so a
// caller must copy whatever it needs from the old series before calling.
CView* OzmiraChildFrame::ReplaceView(CRuntimeClass* viewClass) {
  CView* old = GetActiveView();
  if (old == nullptr) old = dynamic_cast<CView*>(GetDlgItem(AFX_IDW_PANE_FIRST));
  CDocument* document = GetOrCreateCurrentDocument();
  // Tested before anything is changed, so that this failure needs no undoing.
  if (viewClass == nullptr || document == nullptr) return nullptr;
  // The new view takes the pane's identifier once the old one has let go.
  if (old != nullptr) old->SetDlgCtrlID(AFX_IDW_PANE_FIRST + 1);
  CCreateContext context;
  context.m_pNewViewClass = viewClass;
  context.m_pCurrentDoc = document;
  auto* view = dynamic_cast<CView*>(CreateView(&context, AFX_IDW_PANE_FIRST));
  if (view == nullptr) {
    // Gives the old view its identifier back; the lookups that fall back on the first pane would
    // otherwise miss it.
    if (old != nullptr) old->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
    return nullptr;
  }
  view->ModifyStyleEx(kOcfClientEdge, 0);
  auto* from = dynamic_cast<OzDataSeriesHolder*>(old);
  auto* to = dynamic_cast<OzDataSeriesHolder*>(view);
  // Has to happen while the old view still exists. It is skipped when either view is not a series
  // holder.
  if (from != nullptr && to != nullptr) OzDataSeriesHolder::CopyHolderState(*from, *to);
  // The new view becomes the active one before the old is destroyed, so the frame does not keep a
  // destroyed view as its active one.
  SetActiveView(view);
  if (old != nullptr) old->DestroyWindow();
  RecalcLayout();
  return view;
}

// Takes ownership of the series: it is freed here if the view cannot be replaced, and passes to
// the plot info otherwise. The series must not be the one the old view holds, as that view goes
// away during the call.
void OzmiraChildFrame::ShowSeriesAsPlot(OzDataSeries* given) {
  std::unique_ptr<OzDataSeries> series(given);
  if (!series) return;
  CRect client;
  GetClientRect(&client);
  auto* view = dynamic_cast<OzmiraPlotView*>(ReplaceView(RUNTIME_CLASS(OzmiraPlotView)));
  if (view == nullptr) return;
  view->CreatePlot(new OzmiraPlotInfo(series.release()), client);
  view->Refresh();
}

// Returns a new series that the caller owns, or null when the window has neither a series nor a
// list that makes one. An active series is copied first, so restricting it to the marks leaves the
// window's own plot untouched. A list builds the series itself and is told whether only the
// selection is wanted.
OzDataSeries* OzmiraChildFrame::MakeSeriesFromActive(SeriesMode mode) {
  OzDataSeries* active = GetActiveSeries();
  if (active == nullptr) {
    OzmiraListInterface* list = GetActiveList();
    return list != nullptr ? list->CreateDataSeries(mode == SeriesMode::Selection) : nullptr;
  }
  auto copy = std::make_unique<OzDataSeries>(*active);
  if (mode == SeriesMode::Selection) RestrictSeriesToMarks(*copy);
  return copy.release();
}

void OzmiraChildFrame::CreateFromActive(int kind, SeriesMode mode) {
  OzDataSeriesHolder* holder = GetActiveHolder();
  // Owned from the start, so the early return below frees the series when there is no holder to
  // take a title from.
  std::unique_ptr<OzDataSeries> series(MakeSeriesFromActive(mode));
  if (holder == nullptr || !series) return;
  CString title;
  holder->GetTitle(title);
  ShowDataSeriesAs(series.release(), title, kind);
}

void OzmiraChildFrame::SeriesChanged() {
  if (OzDataSeriesHolder* holder = GetActiveHolder()) holder->Refresh();
}

void OzmiraChildFrame::OnViewAsList() {
  OzDataSeries* active = GetActiveSeries();
  if (active == nullptr) return;
  auto* copy = new OzDataSeries(*active);
  copy->ViewType = OzDataSeries::List;
  // The list belongs to this method until AttachList takes it, so it is deleted when the view
  // cannot be replaced.
  auto* list = new OzmiraGeneralListInterface(copy);
  auto* view = dynamic_cast<OzmiraListView*>(ReplaceView(RUNTIME_CLASS(OzmiraListView)));
  if (view == nullptr) {
    delete list;
    return;
  }
  view->AttachList(list);
  view->Refresh();
}

void OzmiraChildFrame::OnViewAs3D() {
  OzDataSeriesHolder* holder = GetActiveHolder();
  OzDataSeries* active = GetActiveSeries();
  if (holder == nullptr || active == nullptr) return;
  // The 3D plot window comes with its own code, which hands its opener over.
  SeriesWindowHooks hooks = InstallSeriesWindowHooks(SeriesWindowHooks());
  // Installing returns the previous set, so the hooks are read by swapping in an empty set and
  // putting the old one straight back. Nothing may return or call into the hooks between the two
  // calls, or the program would be left without them.
  InstallSeriesWindowHooks(hooks);
  if (!hooks.open3DFrame) return;
  auto copy = std::make_unique<OzDataSeries>(*active);
  // A series that cannot be converted leaves this window as it is; only the copy is lost.
  if (!copy->ConvertTo3DScatter()) return;
  CString title;
  holder->GetTitle(title);
  // The 3D window takes this window's place.
  if (hooks.open3DFrame(copy.release(), title) != nullptr) PostMessage(WM_CLOSE, 0, 0);
}

// Returns TRUE even with nothing to show, because an extended command handler that returns FALSE
// passes the command on to other handlers.
BOOL OzmiraChildFrame::OnViewAsPlot(UINT id) {
  OzDataSeries* active = GetActiveSeries();
  if (active == nullptr) return TRUE;
  auto copy = std::make_unique<OzDataSeries>(*active);
  copy->ViewType = id == kViewAsLine ? OzDataSeries::Line : id == kViewAsColumn ? OzDataSeries::Column
                                                                                 : OzDataSeries::Scatter;
  // The copy may come from a histogram or a 3D plot. Both traces are cleared, or the new plot
  // would still carry them beside its new view type.
  copy->CalculateHistogram = false;
  for (DataSeriesGroup& group : copy->Groups) group.Axis3DSeries.reset();
  ShowSeriesAsPlot(copy.release());
  // The holder is looked up again because replacing the view has replaced the holder too.
  ApplicationSignals::Instance().DataSeriesChanged(GetActiveHolder());
  return TRUE;
}

// Switches the histogram on or off. A Line plot stores Line as the type to return to and becomes a
// Column plot with the histogram calculated; the next call clears the flag and restores Line.
void OzmiraChildFrame::OnHistogram() {
  OzDataSeries* active = GetActiveSeries();
  if (active == nullptr) return;
  auto copy = std::make_unique<OzDataSeries>(*active);
  for (DataSeriesGroup& group : copy->Groups) group.Axis3DSeries.reset();
  if (copy->CalculateHistogram) {
    // Back to what the window showed before the histogram.
    copy->CalculateHistogram = false;
    const int back = copy->ViewTypeBeforeHistogram;
    // A list needs another view class than a plot, so this way back cannot go through
    // ShowSeriesAsPlot.
    if (back == OzDataSeries::List) {
      copy->ViewType = OzDataSeries::List;
      auto* list = new OzmiraGeneralListInterface(copy.release());
      auto* view = dynamic_cast<OzmiraListView*>(ReplaceView(RUNTIME_CLASS(OzmiraListView)));
      if (view == nullptr) {
        delete list;
        return;
      }
      view->AttachList(list);
      view->Refresh();
      return;
    }
    copy->ViewType = back;
  } else {
    copy->ViewTypeBeforeHistogram = active->ViewType;
    copy->CalculateHistogram = true;
    copy->ViewType = OzDataSeries::Column;
  }
  ShowSeriesAsPlot(copy.release());
}

void OzmiraChildFrame::OnSort() {
  OzDataSeries* series = GetActiveSeries();
  if (series == nullptr) return;
  // Changes the window's own series and not a copy: the view stays, and a refresh is enough to
  // show the new order.
  series->SortData = NextSortOrder(series->SortData);
  SeriesChanged();
}

BOOL OzmiraChildFrame::OnSortOrder(UINT id) {
  OzDataSeries* series = GetActiveSeries();
  if (series == nullptr) return TRUE;
  // Any id other than the ascending and descending ones means the original order.
  series->SortData = id == kSortAscending ? 1 : id == kSortDescending ? 2 : 0;
  SeriesChanged();
  return TRUE;
}

BOOL OzmiraChildFrame::OnCreate(UINT id) {
  const SeriesMode selection = SeriesMode::Selection, whole = SeriesMode::Whole;
  switch (id) {
    case kCreateList: CreateFromActive(OzDataSeries::List, whole); break;
    case kCreateLine: CreateFromActive(OzDataSeries::Line, whole); break;
    case kCreateColumn: CreateFromActive(OzDataSeries::Column, whole); break;
    case kCreateScatter: CreateFromActive(OzDataSeries::Scatter, whole); break;
    case kCreateScatter3D: CreateFromActive(OzDataSeries::Scatter3D, whole); break;
    case kSelectionList: CreateFromActive(OzDataSeries::List, selection); break;
    case kSelectionLine: CreateFromActive(OzDataSeries::Line, selection); break;
    case kSelectionColumn: CreateFromActive(OzDataSeries::Column, selection); break;
    case kSelectionScatter: CreateFromActive(OzDataSeries::Scatter, selection); break;
    case kSelectionScatter2D: CreateFromActive(OzDataSeries::Scatter2D, selection); break;
    case kSelectionScatter3D: CreateFromActive(OzDataSeries::Scatter3D, selection); break;
    // An id not handled here is passed on to other command handlers.
    default: return FALSE;
  }
  return TRUE;
}

void OzmiraChildFrame::OnSelectionHistogram() {
  OzDataSeriesHolder* holder = GetActiveHolder();
  std::unique_ptr<OzDataSeries> series(MakeSeriesFromActive(SeriesMode::Selection));
  if (holder == nullptr || !series) return;
  // The series is already a separate one, so the flag does not turn the present window into a
  // histogram.
  series->CalculateHistogram = true;
  CString title;
  holder->GetTitle(title);
  ShowDataSeriesAs(series.release(), title, OzDataSeries::Column);
}

void OzmiraChildFrame::OnUpdateRuleA(CCmdUI* ui) { ui->Enable(RuleA() ? TRUE : FALSE); }

void OzmiraChildFrame::OnUpdateRuleB(CCmdUI* ui) { ui->Enable(RuleB() ? TRUE : FALSE); }

void OzmiraChildFrame::OnUpdateColumn(CCmdUI* ui) {
  const OzDataSeries* series = GetActiveSeries();
  // These two kinds of series cannot be shown as columns. The check mark is cleared as well, so
  // none is left from a window shown before.
  if (series != nullptr && (series->MakeNormalProbabilityPlot || OcfFirstSeriesAligned(series))) {
    ui->Enable(FALSE);
    ui->SetCheck(0);
    return;
  }
  ui->Enable(RuleA() ? TRUE : FALSE);
}

void OzmiraChildFrame::OnUpdateCreateColumn(CCmdUI* ui) {
  const OzDataSeries* series = GetActiveSeries();
  const bool hidden = series != nullptr && (series->MakeNormalProbabilityPlot || OcfFirstSeriesAligned(series));
  // Where columns do not apply, the control for creating them is hidden as well as disabled, while
  // the view-as control is only disabled.
  OcfSetVisible(ui, !hidden);
  ui->Enable(!hidden && RuleA() ? TRUE : FALSE);
}

void OzmiraChildFrame::OnUpdateSelectionColumn(CCmdUI* ui) {
  ui->Enable(RuleB() && !OcfFirstSeriesAligned(GetActiveSeries()) ? TRUE : FALSE);
}

void OzmiraChildFrame::OnUpdateView3D(CCmdUI* ui) {
  const OzDataSeries* series = GetActiveSeries();
  SeriesWindowHooks hooks = InstallSeriesWindowHooks(SeriesWindowHooks());
  InstallSeriesWindowHooks(hooks);
  // Needs an opener for 3D windows in addition to a suitable series, matching the tests OnViewAs3D
  // makes before it does anything.
  ui->Enable(series != nullptr && series->CanViewAs3DScatter() && hooks.open3DFrame ? TRUE : FALSE);
}

void OzmiraChildFrame::OnUpdateHistogram(CCmdUI* ui) {
  const OzDataSeries* series = GetActiveSeries();
  ui->Enable(series != nullptr && series->IsSingleVectorPlot() && !series->MakeNormalProbabilityPlot ? TRUE : FALSE);
  ui->SetCheck(series != nullptr && series->CalculateHistogram ? 1 : 0);
}

void OzmiraChildFrame::OnUpdateSort(CCmdUI* ui) {
  const OzDataSeries* series = GetActiveSeries();
  ui->Enable(series != nullptr && series->CanSortData() ? TRUE : FALSE);
  // Without a series the order is -1, which matches none of the three values, so no sort order is
  // checked. The control for kSort itself is only enabled or disabled.
  const int order = series != nullptr ? series->SortData : -1;
  if (ui->m_nID == kSortAscending) ui->SetCheck(order == 1 ? 1 : 0);
  else if (ui->m_nID == kSortDescending) ui->SetCheck(order == 2 ? 1 : 0);
  else if (ui->m_nID == kSortOriginal) ui->SetCheck(order == 0 ? 1 : 0);
}

void OzmiraChildFrame::OnUpdateCreateGroup(CCmdUI* ui) {
  // A window without a list gives null here too, so plots keep the group enabled.
  ui->Enable(dynamic_cast<ClassificationListInterface*>(GetActiveList()) == nullptr ? TRUE : FALSE);
}

void OzmiraChildFrame::OnUpdateSelectionSplit(CCmdUI* ui) {
  ui->Enable(RuleB() ? TRUE : FALSE);
  OzmiraProject* project = GetCurrentProject(false);
  const bool marked = project != nullptr && (project->GetMarkedItems().HasAnyMarkedObservations() ||
                                             project->GetMarkedItems().HasMarkedVariables());
  // Marks anywhere in the project change the label, whether or not this window shows the marked
  // items.
  ui->SetText(marked ? "C&reate from selection" : "C&reate");
}

void OzmiraChildFrame::OnUpdateHidden(CCmdUI* ui) {
  OcfSetVisible(ui, false);
  ui->Enable(RuleA() ? TRUE : FALSE);
}

void OzmiraChildFrame::OnUpdateSelectionOnlyForLists(CCmdUI* ui) {
  OzmiraListInterface* list = GetActiveList();
  bool shown = false;
  if (list != nullptr && OcfIsDataList(list)) {
    std::set<int> rows, columns;
    GetSelectedRowsAndColumns(rows, columns, *list);
    // Two rows and no columns, or two columns and no rows, show the 2D scatter; three of one kind
    // show the 3D scatter. Two columns and one row show neither.
    const size_t wanted = ui->m_nID == kSelectionScatter2D ? 2 : ui->m_nID == kSelectionScatter3D ? 3 : 1;
    // A histogram takes exactly one column and no rows; a single row does not do.
    if (ui->m_nID == kSelectionHistogram) shown = rows.empty() && columns.size() == 1;
    else shown = (rows.size() == wanted && columns.empty()) || (columns.size() == wanted && rows.empty());
  }
  OcfSetVisible(ui, shown);
  ui->Enable(ui->m_nID == kSelectionHistogram || shown ? TRUE : FALSE);
}

void OzmiraChildFrame::OnUpdatePlotInReport() {
  OzDataSeriesHolder* holder = GetActiveHolder();
  // A window that was itself put into the report is not written back.
  if (holder == nullptr || holder->GetReportState() == 2) return;
  OzmiraWaitPopup wait("Please wait while the plot in the report is being updated.");
  PlaceholderItem item;
  // If the window cannot describe itself, the report is left untouched.
  if (!holder->SaveToPlaceholder(&item)) return;
  // The picture is drawn from the window's description, as the report
  // draws its plots, so it is the one the window shows.
  const CString content = OzmiraReportHelper::Instance()->OnUpdatePlaceholder(item);
  auto* tabbed = dynamic_cast<ReportTabbedView*>(FindReportView(GetCurrentDocument(false)));
  ReportView* report = tabbed != nullptr ? tabbed->GetReportView() : nullptr;
  HtmlDocument* page = report != nullptr ? report->GetHtmlDocument() : nullptr;
  // Reached only when a report window with a page is open. If the page holds no placeholder with
  // this plot's ID, nothing is replaced and the user gets no message.
  if (page != nullptr) ReplacePlotPlaceholder(*page, item, content);
}

void OzmiraChildFrame::OnUpdateUpdatePlotInReport(CCmdUI* ui) {
  OzDataSeriesHolder* holder = GetActiveHolder();
  // Requires report state 1 and an ID other than 0, since 0 is what ReplacePlotPlaceholder takes
  // for "no ID" and refuses.
  ui->Enable(holder != nullptr && holder->GetReportState() == 1 && holder->GetUniqueID() != 0 ? TRUE : FALSE);
}
