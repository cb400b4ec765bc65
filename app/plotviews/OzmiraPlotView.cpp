/*
 * Runs the plot window: it routes commands, mouse and keys to the chart, its description and the
 * shared tool switchers. Work on the data goes through GetPlotInfo, whose null result makes most
 * handlers do nothing, and ends in Refresh, which refills the chart and announces the change. A
 * resize or a new scale leads to the same held redraw of the point axis. The series is saved and
 * read back as XML, by way of WriteXML and ReadXML, and a report placeholder keeps that XML as one
 * line of text. Up and Down rewrite the requests of the first group before the refill.
 */
#include "app/plotviews/OzmiraPlotView.h"

#include "app/core/DialogCommands.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/core/MainWindow.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/document/ChildFrames.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "app/core/UserSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "platform/window/InputDelivery.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPMDIFrameWnd.h"
#include "platform/toolkit/commandbars/XTPToolTipContext.h"
#include "platform/toolkit/docking/TabClientWnd.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CCmdTarget.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/classlib/CCmdUI.h"
#include "plot/factory/PlotFactory.h"
#include "plot/factory/PlotTool.h"
#include "plot/factory/SelectToolSwitcher.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot2DImp.h"
#include "project/core/NCProject.h"
#include "reportgen/PlaceholderItem.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"
#include "utilities/system/OvSystemInfo.h"

// The run-time class made here is what the view maker below is registered under. Creating a view
// from it needs the constructor without arguments, and messages the map does not list go on to
// PlotView.
IMPLEMENT_DYNCREATE(OzmiraPlotView, PlotView)

BEGIN_MESSAGE_MAP(OzmiraPlotView, PlotView)
ON_WM_SIZE()
ON_COMMAND(OzmiraPlotView::kSelectItems, &OzmiraPlotView::OnSelectItems)
ON_UPDATE_COMMAND_UI(OzmiraPlotView::kSelectItems, &OzmiraPlotView::OnUpdateSelectItems)
ON_COMMAND(OzmiraPlotView::kZoom, &OzmiraPlotView::OnZoomTool)
ON_UPDATE_COMMAND_UI(OzmiraPlotView::kZoom, &OzmiraPlotView::OnUpdateZoomTool)
ON_COMMAND(OzmiraPlotView::kZoomOutAll, &OzmiraPlotView::OnZoomOutAll)
ON_UPDATE_COMMAND_UI(OzmiraPlotView::kZoomOutAll, &OzmiraPlotView::OnUpdateZoomOutAll)
ON_COMMAND(OzmiraPlotView::kToggleLegend, &OzmiraPlotView::OnToggleLegend)
ON_UPDATE_COMMAND_UI(OzmiraPlotView::kToggleLegend, &OzmiraPlotView::OnUpdateToggleLegend)
ON_COMMAND(OzmiraPlotView::kFreeMark, &OzmiraPlotView::OnFreeMark)
ON_COMMAND(OzmiraPlotView::kBlockMark, &OzmiraPlotView::OnBlockMark)
ON_COMMAND(OzmiraPlotView::kSavePlotAs, &OzmiraPlotView::OnSavePlotAs)
ON_UPDATE_COMMAND_UI(OzmiraPlotView::kSavePlotAs, &OzmiraPlotView::OnUpdateSavePlotAs)
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_CONTEXTMENU()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// The commands of the plot's menu and of the ribbon that open a dialog on a plot (the formats' are the plot window's own).
const dialogcommands::Registrar kPlotViewDialogCommands{
    {33064, dialogcommands::Needs::Plot},  // Save plot or list as
    {57604, dialogcommands::Needs::Plot},  // the plot menu's Save as
    {57607, dialogcommands::Needs::Plot},  // the plot menu's Print
    {12670, dialogcommands::Needs::Plot},  // Format axes
    {12671, dialogcommands::Needs::Plot},  // Format header and footer
    {12672, dialogcommands::Needs::Plot},  // Format plot area
    {12674, dialogcommands::Needs::Plot},  // Save plot settings as (the settings configuration selector)
    {12676, dialogcommands::Needs::Plot},  // Switch plot settings (the same, switching only)
};

namespace {

// The values Windows gives VK_UP and VK_DOWN, as WM_KEYDOWN delivers them.
constexpr UINT kPlotKeyUp = 0x26;
constexpr UINT kPlotKeyDown = 0x28;

// Case is ignored, so "xobs" matches "XObs".
bool IsRequestNamed(const OzProjectData& request, const char* name) {
  return CString(request.GetName()).CompareNoCase(name) == 0;
}

// A copy that outlives the group: StepSeries clears the group holding the original and may have to
// put this one back. Until it is released into the series, the pointer frees it.
std::unique_ptr<OzProjectData> CopyOfRequest(const OzProjectData& first) {
  std::unique_ptr<OzProjectData> copy(first.Clone());
  copy->CopySettings(first);
  return copy;
}

// Can give null, so callers test the result before they fill in the request.
OzProjectData* NewPlotRequest(const char* name) { return OzProjectDataRegistry::Instance().Create(name); }

// Up lowers every number above 1 while the smallest is above 1 (else the
// list empties); Down raises every number below last while the largest is
// below it (an empty list becomes {1}). Other keys leave the list.
void StepNumbers(std::vector<int>& list, UINT key, int last) {
  // The list moves as a whole, which keeps the distances: {3, 5} becomes {2, 4}, then {1, 3}, and
  // the next Up empties it because the smallest number has reached 1.
  if (key == kPlotKeyUp) {
    if (list.empty() || *std::min_element(list.begin(), list.end()) <= 1) {
      list.clear();
      return;
    }
    for (int& n : list)
      if (n > 1) --n;
  } else if (key == kPlotKeyDown) {
    if (list.empty()) {
      list.push_back(1);
      return;
    }
    // One number at the end holds back the whole list: with last = 10, {4, 9} becomes {5, 10} and
    // then stays, so two numbers cannot run together at the limit.
    if (*std::max_element(list.begin(), list.end()) >= last) return;
    for (int& n : list)
      if (n < last) ++n;
  }
}

// The number of observations of dataset number n of project.
int CountDataSetObservations(NCProject& project, int position) {
  // Goes from the position in the project to the dataset's number and then to the dataset. The
  // pointer comes with a use of the dataset, which has to be given back below.
  NCDataSet* dataSet = project.GetDataSet(project.GetDataSetNumber(position));
  if (dataSet == nullptr) return 0;
  // A dataset without observation identifiers counts as having no observations.
  const int count = dataSet->GetObsIDs() != nullptr ? dataSet->GetObsIDs()->Size() : 0;
  // The count is read before the use is given back, because the dataset is not to be touched after
  // that.
  dataSet->DecrementUseCount();
  return count;
}


// The document's plot windows are views of this class.
const bool kPlotViewMakerInstalled = [] {
  // The constant exists for its side effect: initialising it at program start registers the maker.
  // The maker answers whether it took the pane.
  InstallPlotViewMaker(RUNTIME_CLASS(OzmiraPlotView),
                       [](CWnd* pane, CFrameWnd* frame, std::unique_ptr<PlotInfo>& info, const char* title) {
                         auto* view = dynamic_cast<OzmiraPlotView*>(pane);
                         // Tested before info is released, so with a pane of another class the
                         // description stays with the caller.
                         if (view == nullptr) return false;
                         view->SetTitle(title);
                         frame->SetWindowText(title ? title : "");
                         // From here the view owns the description; the caller's pointer is left
                         // empty.
                         view->CreatePlot(info.release(), CRect());
                         return true;
                       });
  return true;
}();

}  // namespace

OzmiraPlotView::OzmiraPlotView() : PlotView(nullptr), m_toolTips(new CXTPToolTipContext) {
  SetHasCopyrightNotice(false);
  m_toolTips->SetStyle(xtpToolTipMarkup);
  m_toolTips->ModifyToolTipStyle(0, 0x4000);
}

// Defined here and not in the header, which only declares CXTPToolTipContext: unique_ptr needs the
// complete type to delete it.
OzmiraPlotView::~OzmiraPlotView() = default;

// Narrows the base class's description to the program's own type. Messages such as WM_SIZE can
// arrive before there is a description, so callers have to expect null.
OzmiraPlotInfo* OzmiraPlotView::GetPlotInfo() {
  if (GetSafeHwnd() == nullptr) return nullptr;
  return dynamic_cast<OzmiraPlotInfo*>(PlotView::GetPlotInfo());
}

void OzmiraPlotView::SetDataSeries(OzDataSeries* series) {
  if (OzmiraPlotInfo* info = GetPlotInfo()) info->SetDataSeries(series);
  else delete series;  // the view takes ownership either way
}

OzDataSeries* OzmiraPlotView::GetDataSeries() {
  OzmiraPlotInfo* info = GetPlotInfo();
  return info != nullptr ? info->GetDataSeries() : nullptr;
}

void OzmiraPlotView::Refresh() {
  try {
    // The refill comes before the announcement, so listeners find the new values. An Exception
    // from the refill skips the announcement; without a description the announcement still goes
    // out.
    if (OzmiraPlotInfo* info = GetPlotInfo()) info->Refresh();
    ApplicationSignals::Instance().DataSeriesChanged(this);
  } catch (const Exception& e) {
    OvMessageBox(this, e.Why(), OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONERROR);
  }
}

void OzmiraPlotView::Close() {
  if (OzmiraPlotInfo* info = GetPlotInfo()) info->ClosePlotWindow();
}

// One pass over the characters, so an apostrophe made from a double quote is not escaped again:
// n="it's" becomes n='it&apos;s'. Line breaks are dropped, not replaced by spaces.
CString OzmiraPlotView::ToPlaceholderText(const CString& xml) {
  std::string text;
  for (const char* p = xml; *p != '\0'; ++p) {
    if (*p == '\'') text += "&apos;";
    else if (*p == '"') text += '\'';
    else if (*p != '\n' && *p != '\r') text += *p;
  }
  return CString(text.c_str());
}

// Swapping each apostrophe is enough because ToPlaceholderText left none of the value's own: those
// are still "&apos;" here, and the XML parser turns them back.
CString OzmiraPlotView::RestorePlaceholderText(const CString& text) {
  std::string out(static_cast<const char*>(text));
  std::replace(out.begin(), out.end(), '\'', '"');
  return CString(out.c_str());
}

bool OzmiraPlotView::WritePlaceholder(OzDataSeriesHolder& holder, const char* element, PlaceholderItem* item) {
  XMLSection document;
  // Declared after the document, so it is destroyed before the document it belongs to.
  std::unique_ptr<ConfigurationSection> plot(document.CreateSubSection(element));
  holder.WriteXML(*plot);
  CString xml;
  if (auto* section = dynamic_cast<XMLSection*>(plot.get())) section->Flush(xml, true, false);
  // With a null item the section is still written, but the text is dropped and the result is true
  // all the same.
  if (item != nullptr) {
    item->Clear();
    item->SetData(ToPlaceholderText(xml));
  }
  return true;
}

bool OzmiraPlotView::SaveToPlaceholder(PlaceholderItem* item) { return WritePlaceholder(*this, "Plot", item); }

// The holder and the description write into the same section; ReadXML takes them from it in the
// same order.
void OzmiraPlotView::WriteXML(ConfigurationSection& section) {
  OzDataSeriesHolder::WriteXML(section);
  if (OzmiraPlotInfo* info = GetPlotInfo()) info->SaveToXml(section);
}

bool OzmiraPlotView::ReadXML(ConfigurationSection& section) {
  if (!OzDataSeriesHolder::ReadXML(section)) return false;
  // Loaded before CreatePlot, so the description has its series when the chart is made. CreatePlot
  // then hands it to the view, which is why it is not deleted here.
  auto* info = new OzmiraPlotInfo;
  info->LoadFromXml(section);
  CRect rect(0, 0, 0, 0);
  if (OzmiraMainWindow* main = GetOzmiraMainWindow()) rect = main->GetTabClient().GetWorkspaceRect();
  // An empty rectangle is the view's client rectangle.
  CreatePlot(info, rect);
  return true;
}

BOOL OzmiraPlotView::PreTranslateMessage(void* msg) {
  // The tips of the points are pages of markup: the view's tooltip context
  // has them shown as such.
  m_toolTips->FilterToolTipMessage(this, static_cast<const MSG*>(msg));
  return CWnd::PreTranslateMessage(msg);
}

INT_PTR OzmiraPlotView::OnToolHitTest(CPoint point, TOOLINFO* toolInfo) const {
  // The framework declares this method const, while GetPlotInfo is not.
  auto* self = const_cast<OzmiraPlotView*>(this);
  OzmiraPlotInfo* info = self->GetPlotInfo();
  if (info == nullptr) return -1;
  CString text;
  PlotToolControl::Instance()->TooltipNotify(info, point, text);
  // An empty text means there is no tip at this point; -1 tells the framework that no tool was
  // hit.
  if (text.IsEmpty()) return -1;
  const INT_PTR id = GetDlgCtrlID();
  // The tip belongs to a small square around the pointer: at (100, 50) it spans 96 to 104 across
  // and 46 to 54 down.
  return CXTPToolTipContext::FillInToolInfo(toolInfo, GetSafeHwnd(),
                                            CRect(point.x - 4, point.y - 4, point.x + 4, point.y + 4), id, text);
}

void OzmiraPlotView::OnActivateView(BOOL activate, CView*, CView*) {
  ApplicationSignals::Instance().ViewActivated(activate ? this : nullptr);
}

void OzmiraPlotView::RefreshPointAxisHeld(bool recount) {
  OzmiraPlotInfo* info = GetPlotInfo();
  Plot* plot = GetPlot();
  if (info == nullptr || plot == nullptr) return;
  // Both early returns lie above this line, so a hold is not left without its release below.
  plot->SetUpdatePlot(false, true);
  info->RefreshPointAxis(recount);
  plot->SetUpdatePlot(true, false);
}

void OzmiraPlotView::ScaleUpdated(ScalingSubject* subject) {
  auto* plot = dynamic_cast<Plot2D*>(GetPlot());
  // Only the scales of this view's own plot count. The cast gives the address of the
  // ScalingSubject part, which can differ from that of the whole object. A new scale can change
  // which points are in view, hence the recount; the base class is told in either case.
  if (plot != nullptr && subject != nullptr && static_cast<ScalingSubject*>(plot->GetImp2D()) == subject &&
      GetPlotInfo() != nullptr)
    RefreshPointAxisHeld(true);
  PlotView::ScaleUpdated(subject);
}

void OzmiraPlotView::OnSize(UINT type, int cx, int cy) {
  PlotView::OnSize(type, cx, cy);
  // A hidden or empty window leaves the remembered rectangle alone, so the first real size
  // afterwards is compared with the last one that was handled.
  if (!IsWindowVisible() || cx <= 0 || cy <= 0) return;
  auto* plot = dynamic_cast<Plot2D*>(GetPlot());
  if (plot == nullptr || GetPlotInfo() == nullptr) return;
  // The chart's parent is this view.
  CRect rect;
  GetWindowRect(&rect);
  // Only a new width moves the point-axis labels.
  if (rect.Width() == m_lastWindowRect.Width()) return;
  m_lastWindowRect = rect;
  RefreshPointAxisHeld(false);
}

void OzmiraPlotView::OnSelectItems() {
  CString tool;
  UserSettings::Instance().GetDefaultTool(tool);
  // "SelectXYTool" is the name OnBlockMark stores. Any other name, an empty one included, gives
  // free marking.
  if (tool == "SelectXYTool") SelectToolSwitcher::Instance()->ActivateBlockMark();
  else SelectToolSwitcher::Instance()->ActivateFreemark();
}

void OzmiraPlotView::OnUpdateSelectItems(CCmdUI* ui) { ui->SetCheck(SelectToolSwitcher::Instance()->IsSelectToolActive()); }

void OzmiraPlotView::OnZoomTool() {
  OzmiraPlotInfo* info = GetPlotInfo();
  const OzDataSeries* series = info != nullptr ? info->GetDataSeries() : nullptr;
  // A plot against the point number is zoomed along X only; without a series the zoom takes both
  // directions.
  const bool againstNum = series != nullptr && series->IsPlottedAgainstNum();
  // "ZoomXTool" or "ZoomXYTool", remembered as the zoom of the plot views.
  BasePlotView::SetActiveZoomTool(againstNum ? BasePlotView::ZoomX : BasePlotView::ZoomXY);
}

void OzmiraPlotView::OnUpdateZoomTool(CCmdUI* ui) {
  ui->Enable(GetPlot() != nullptr);
  ui->SetCheck(BasePlotView::IsZoomToolActive());
}

void OzmiraPlotView::OnZoomOutAll() {
  Plot* plot = GetPlot();
  if (plot == nullptr) return;
  // Each step undoes one zoom; the bound keeps a plot that never reports
  // itself unzoomed from holding the window.
  for (int i = 0; i < 1000 && plot->IsZoomed(); ++i) plot->ZoomOut();
}

void OzmiraPlotView::OnUpdateZoomOutAll(CCmdUI* ui) { OnUpdateZoomOut(ui); }

void OzmiraPlotView::OnToggleLegend() {
  Plot* plot = GetPlot();
  OzmiraPlotInfo* info = GetPlotInfo();
  if (plot == nullptr || info == nullptr) return;
  // Read once before the change, because it decides both the chart's legend and the setting kept
  // in the series. Asking again after SetLegend could give the opposite answer.
  const bool visible = plot->IsLegendVisible();
  plot->SetLegend(visible ? LegendHidden : LegendShown);
  if (OzDataSeries* series = info->GetDataSeries()) series->Legend = visible ? LegendHidden : LegendShown;
}

void OzmiraPlotView::OnUpdateToggleLegend(CCmdUI* ui) {
  Plot* plot = GetPlot();
  if (plot != nullptr && GetPlotInfo() != nullptr) ui->SetCheck(plot->IsLegendVisible());
}

void OzmiraPlotView::OnFreeMark() {
  // The choice is stored as well as activated; without an application object only the tool
  // changes.
  if (CWinApp* app = AfxGetApp()) app->WriteProfileString("Settings", "DefaultTool", "SelectTool");
  SelectToolSwitcher::Instance()->ActivateFreemark();
}

void OzmiraPlotView::OnBlockMark() {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileString("Settings", "DefaultTool", "SelectXYTool");
  SelectToolSwitcher::Instance()->ActivateBlockMark();
}

void OzmiraPlotView::OnUpdateSavePlotAs(CCmdUI* ui) { ui->Enable(GetPlot() != nullptr); }

void OzmiraPlotView::OnLButtonDblClk(UINT flags, CPoint point) {
  PlotFactory* factory = GetPlotFactory();
  if (!BasePlotView::IsZoomToolActive() || factory == nullptr) {
    PlotView::OnLButtonDblClk(flags, point);
    return;
  }
  // The double-click reaches the default action through the default tool;
  // the zoom stays the active tool afterwards.
  const CString zoom = factory->GetActiveToolName();
  factory->ActivateTool(factory->GetDefaultToolName());
  PlotView::OnLButtonDblClk(flags, point);
  factory->ActivateTool(zoom);
}

void OzmiraPlotView::OnLButtonUp(UINT flags, CPoint point) { PlotView::OnLButtonUp(flags, point); }

void OzmiraPlotView::ShowContextMiniToolBar(UINT popupId, CPoint point) {
  ShowContextMenuBars(kMiniToolBar, popupId, point.x, point.y);
}

// The menu key and Shift+F10 open the bars at the view's corner.
void OzmiraPlotView::OnContextMenu(CWnd*, CPoint point) {
  // The menu takes the pointer from the plot: what follows the pointer
  // there (a bar plot's band start line) goes as it does when the pointer
  // leaves (the line stayed at the click over every redraw).
  SendMessage(WM_MOUSELEAVE, 0, 0);
  ShowContextMiniToolBar(kContextPopup, ui::ContextMenuPoint(*this, point));
}

void OzmiraPlotView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // Stepping comes first and does not consume the key: the base class receives it too.
  StepSeries(key);
  PlotView::OnKeyDown(key, repeat, flags);
}

// Turns the requests of group 0 into numbers, steps those and builds new requests from them. The
// early returns come before the group is cleared, so a plot that cannot be stepped keeps its
// series. The model supplies the upper limits.
void OzmiraPlotView::StepSeries(UINT key) {
  OzmiraPlotInfo* info = GetPlotInfo();
  OzDataSeries* series = info != nullptr ? info->GetDataSeries() : nullptr;
  if (series == nullptr || series->GetGroupCount() == 0 || series->GetSeriesCount(0) == 0) return;
  // Points into group 0, so it must not be used once that group has been cleared; the copies made
  // below stand in for it.
  OzProjectData* first = series->GetSeries(0, 0);
  OzmiraProject* project = GetCurrentProject(first->mbConnectedProject);
  std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  if (model == nullptr) return;

  if (IsRequestNamed(*first, "XObs") || IsRequestNamed(*first, "ObsDS")) {
    int count = model->GetNumObservations();
    // A first prediction set above 1 has its own number of observations, taken from the dataset at
    // that position; otherwise the model's number is the limit.
    if (!series->Predictions.empty() && series->Predictions.front() > 1 && project->GetProject() != nullptr)
      count = CountDataSetObservations(*project->GetProject(), series->Predictions.front());
    std::unique_ptr<OzProjectData> copy = CopyOfRequest(*first);
    series->ClearGroup(0);
    std::vector<int> list = copy->mIndexes1;
    StepNumbers(list, key, count);
    // An "ObsDS" request also comes back as "XObs", with just the numbers, the prediction set and
    // the project carried over. A list emptied by Up is passed on empty, and the next Down makes
    // it {1}.
    if (OzProjectData* request = NewPlotRequest("XObs")) {
      request->mIndexes1 = list;
      request->miPredictionSet = copy->miPredictionSet;
      request->mbConnectedProject = copy->mbConnectedProject;
      series->AddSeries(request, 0);
    }
    // If no request could be made, the copy goes back, so the group is not left empty.
    if (series->GetSeriesCount(0) == 0) series->AddSeries(copy.release(), 0);
    Refresh();
    return;
  }

  static const char* const kSingle[] = {"t", "tPS", "XVar", "XVarPS", "YVar", "YVarPS", "YPred", "YPredPS"};
  const bool single = std::any_of(std::begin(kSingle), std::end(kSingle), [&](const char* n) { return IsRequestNamed(*first, n); });
  if (!single || !series->IsSingleVectorPlot()) return;
  const int nX = CountTerms(model->GetXVariables());
  const int nY = CountTerms(model->GetYVariables());
  const int nA = model->GetNumComponents();
  std::unique_ptr<OzProjectData> copy = CopyOfRequest(*first);
  // One numbering across the kinds: X variables, Y variables, predicted Y, then components. With
  // nX = 5, nY = 2 and nA = 3, XVar 4 is 4, YVar 1 is 6, YPred 2 is 9 and t 3 is 12, the last
  // position.
  std::vector<int> positions;
  for (int i = 0; i < series->GetSeriesCount(0); ++i) {
    const OzProjectData& s = *series->GetSeries(0, i);
    // The "PS" names share the positions of the plain ones. A request with a name not tested here
    // gets no position and so is not rebuilt.
    if (IsRequestNamed(s, "XVar") || IsRequestNamed(s, "XVarPS")) positions.push_back(s.miIndex1);
    else if (IsRequestNamed(s, "YVar") || IsRequestNamed(s, "YVarPS")) positions.push_back(nX + s.miIndex1);
    else if (IsRequestNamed(s, "YPred") || IsRequestNamed(s, "YPredPS")) positions.push_back(nX + nY + s.miIndex1);
    else if (IsRequestNamed(s, "t") || IsRequestNamed(s, "tPS")) positions.push_back(nX + 2 * nY + s.ResolveComponent(s.miComponent1));
  }
  series->ClearGroup(0);
  // A step can cross from one kind to the next: with five X variables, Down on XVar 5 gives
  // position 6, which is YVar 1.
  StepNumbers(positions, key, nX + 2 * nY + nA);
  for (int p : positions) {
    OzProjectData* request = nullptr;
    // The numbering undone. Each test relies on the ones before it having failed: with the same
    // sizes, 9 is above 5 and 7 but not above 9, so it is YPred 9 - 5 - 2 = 2.
    if (p <= nX) {
      if ((request = NewPlotRequest("XVar"))) request->miIndex1 = p;
    } else if (p <= nX + nY) {
      if ((request = NewPlotRequest("YVar"))) request->miIndex1 = p - nX;
    } else if (p <= nX + 2 * nY) {
      if ((request = NewPlotRequest("YPred"))) {
        request->miComponent1 = -1;
        request->miIndex1 = p - nX - nY;
      }
    } else if ((request = NewPlotRequest("t"))) {
      request->miComponent1 = p - nX - 2 * nY;
    }
    if (request != nullptr) series->AddSeries(request, 0);
  }
  // Up with a request at position 1 empties the list, and the copy of the group's first request
  // comes back. A lone XVar 1 therefore stays, while {1, 4} shrinks to its first request.
  if (series->GetSeriesCount(0) == 0) series->AddSeries(copy.release(), 0);
  // Last, because the chart has to be filled from the finished group.
  Refresh();
}
