/*
 * Turns data series and stored view descriptions into plot and list windows, or into a picture
 * file. Series pass from the vector plot commands and the plot type question to ShowDataSeries,
 * which chooses between a list and a plot; 3D plots leave through an installed hook. Descriptions
 * are opened element by element, once per loop index where they ask for it. Functions that take a
 * raw series, plot or list pointer own it from the call on. The opening functions share workspace
 * mode 3, and redrawing of the main window is governed by one common lock count.
 */
#include "app/plotviews/OpenSeriesWindow.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/core/Lingo.h"
#include "app/core/MainWindow.h"
#include "app/core/UserSettings.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/document/ChildFrames.h"
#include "app/document/OzmiraDoc.h"
#include "app/lists/OzmiraGeneralListInterface.h"
#include "app/lists/OzmiraListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/plotviews/OzmiraPlotView.h"
#include "app/plotviews/PlotWindowHooks.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "dataset/dataset/NCDataSet.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/toolkit/TaskDialog.h"
#include "platform/toolkit/docking/TabClientWnd.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"
#include "plot/plots/Plot.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/system/OvSystemInfo.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// The hooks live in a function so that they exist on first use, even if another file's static
// initialisation asks for them first.
SeriesWindowHooks& SeriesHooks() {
  static SeriesWindowHooks hooks;
  return hooks;
}

int& DesktopLockCount() {
  static int count = 0;
  return count;
}

OzmiraMainWindow* SeriesMainFrame() { return GetOzmiraMainWindow(); }

// A request that is absent counts as the point number, so an empty X axis and an explicit "Num"
// axis are treated alike.
bool IsPointNumber(const OzProjectData* request) {
  return request == nullptr || CString(request->GetName()).CompareNoCase("Num") == 0;
}

std::shared_ptr<OzProjectData> CloneRequest(const std::shared_ptr<OzProjectData>& request) {
  return request ? std::shared_ptr<OzProjectData>(request->Clone()) : nullptr;
}

CWnd* FirstPaneOf(CFrameWnd* frame) { return frame != nullptr ? frame->GetDlgItem(AFX_IDW_PANE_FIRST) : nullptr; }

void UpdatePlotTabs() {
  if (OzmiraMainWindow* main = SeriesMainFrame()) main->GetTabClient().UpdateContents();
}

// Every request of every group, X axes included, bound to the connected
// project or not.
void BindToConnectedProject(OzDataSeries& series, bool connected) {
  for (DataSeriesGroup& group : series.Groups) {
    for (auto& request : group.Series)
      if (request) request->mbConnectedProject = connected;
    if (group.XAxisSeries) group.XAxisSeries->mbConnectedProject = connected;
  }
}

// The 1-based positions in dataset 1 of the variables behind the active
// model's X (y false) or Y terms; empty when there are none.
std::list<int> TermVariablePositions(OzmiraProject& project, bool y) {
  std::list<int> positions;
  std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
  ProjectionModel* fitted = model != nullptr ? model->GetModel() : nullptr;
  NCProject* nc = project.GetProject();
  if (fitted == nullptr || nc == nullptr) return positions;
  const ColumnTerms* terms = y ? fitted->GetYTerms() : fitted->GetXTerms();
  if (terms == nullptr) return positions;
  // A term may be built from several variables, and each of them is wanted. A product of variables
  // 3 and 5 adds both ids, and the set keeps a variable used in several terms from appearing
  // twice.
  std::set<unsigned long> mothers;
  for (int t = 1; t <= terms->Size(); ++t) {
    const ColumnTerm& term = (*terms)[t];
    for (int k = 1; k <= term.GetTermOrder(); ++k) mothers.insert(term.GetMotherVariable(k));
  }
  NCDataSet* dataSet = nc->GetDataSet(1);
  if (dataSet == nullptr) return positions;
  // Scanning the dataset rather than the terms turns ids into positions and gives them in rising
  // column order.
  if (const NCIntegralVector<unsigned long, 0>* ids = dataSet->GetVarIDs())
    for (int i = 1; i <= ids->Size(); ++i)
      if (mothers.count((*ids)[i]) != 0) positions.push_back(i);
  // Gives back the use of the dataset only after its ids have been read, since ids points to the
  // dataset's own list.
  dataSet->DecrementUseCount();
  return positions;
}

// Option 1 keeps the X variables and 2 the Y variables; any other value leaves the series as it
// is. When no variable is found the selection is also left alone, so the plot shows everything
// instead of nothing.
void RestrictToVariableBlock(OzDataSeries& series, int option) {
  if (option != 1 && option != 2) return;
  OzmiraProject* project = GetCurrentProject(false);
  if (project == nullptr) return;
  std::list<int> positions = TermVariablePositions(*project, option == 2);
  if (!positions.empty()) series.SelectedVariables[0] = positions;
}

// The order is part of the contract: an entry's index plus 1 is the option that
// RestrictToVariableBlock takes, both for the radio buttons and for the combined dialog.
std::vector<std::string> RawDataBlockOptions() {
  return {static_cast<const char*>(ExpandLingo("Show $(XVariable;pl) only")),
          static_cast<const char*>(ExpandLingo("Show $(YVariable;pl) only")), "Show All"};
}

// The raw-data question before a definite request: which block to show;
// 0 when cancelled.
int AskRawDataBlock() {
  CXTPTaskDialog dialog(AfxGetMainWnd());
  dialog.SetWindowTitle(OvSystemInfo::GetApplicationName());
  dialog.SetMainIcon(TD_INFORMATION_ICON);
  dialog.SetContent("Select what the part of the data to display.");
  const std::vector<std::string> options = RawDataBlockOptions();
  // Button ids run from 1 to 3, which leaves 0 free to mean that the user cancelled.
  for (int i = 0; i < 3; ++i) dialog.AddRadioButton(options[i].c_str(), i + 1);
  dialog.SetDefaultRadioButton(1);
  dialog.SetCommonButtons(TDCBF_OK_BUTTON | TDCBF_CANCEL_BUTTON);
  if (dialog.DoModal() != IDOK) return 0;
  return dialog.GetSelectedRadioButtonId();
}

void ShowSeries3D(OzDataSeries* series, const char* title) {
  // Without an installed opener the series is never released from here and is deleted on return,
  // after the message.
  std::unique_ptr<OzDataSeries> owned(series);
  CFrameWnd* frame = nullptr;
  if (SeriesHooks().open3DFrame) frame = SeriesHooks().open3DFrame(owned.release(), title);
  else
    OvMessageBox(nullptr, "The 3D plot window is not available.", OvSystemInfo::GetApplicationName(),
                 MB_OK | MB_ICONERROR);
  (void)frame;
  UpdatePlotTabs();
}

// A failed plot closes its window outside the plots workspace of the main
// frame; without a main frame (no screen) it keeps it.
const bool kWorkspaceModeHookInstalled = [] {
  PlotWindowHooks hooks;
  hooks.workspaceMode = [] {
    // The main window is looked up when the hook is called, because the installation itself runs
    // during static initialisation, before there is a window.
    OzmiraMainWindow* main = SeriesMainFrame();
    return main != nullptr ? main->GetWorkspaceMode() : -1;
  };
  InstallPlotWindowHooks(hooks);
  return true;
}();

}  // namespace

// Returns the hooks that were installed before, so a caller can put them back later.
SeriesWindowHooks InstallSeriesWindowHooks(SeriesWindowHooks hooks) {
  std::swap(hooks, SeriesHooks());
  return hooks;
}

// Locks nest: only the one that raises the count from 0 turns redrawing off. m_held makes a second
// Take of the same object harmless, so a lock counts once at most.
void DesktopUpdateLock::Take() {
  if (m_held) return;
  m_held = true;
  if (DesktopLockCount()++ == 0)
    if (SeriesMainFrame() != nullptr) AfxGetMainWnd()->SetRedraw(FALSE);
}

void DesktopUpdateLock::Release() {
  if (!m_held) return;
  m_held = false;
  // With two locks held, the first release brings the count to 1 and the window stays frozen; the
  // second brings it to 0 and redraws. The count is kept even without a main window, so Take and
  // Release stay paired.
  if (--DesktopLockCount() == 0)
    if (SeriesMainFrame() != nullptr) {
      CWnd* main = AfxGetMainWnd();
      main->SetRedraw(TRUE);
      // Changes made while redrawing was off have not been painted, so the whole window is marked
      // for painting.
      main->Invalidate();
    }
}

bool DesktopUpdateLock::IsDesktopUpdateLocked() { return DesktopLockCount() > 0; }

void ShowVectorPlot(const char* yName, const char* xName, int xComponent, int yComponent, const char* title,
                    int kind) {
  auto series = std::make_unique<OzDataSeries>(kind, nullptr);
  OzProjectData* x = OzProjectDataRegistry::Instance().Create(xName);
  OzProjectData* y = OzProjectDataRegistry::Instance().Create(yName);
  // Neither request belongs to the series yet, so both are deleted by hand; deleting the null one
  // does nothing.
  if (x == nullptr || y == nullptr) {
    delete x;
    delete y;
    return;
  }
  x->miComponent1 = xComponent;
  series->SetXAxisSeries(0, x);
  y->miComponent1 = yComponent;
  series->AddSeries(y, 0);
  // For every vector but "u" the plot follows the active prediction sets of the project, or {0},
  // the work set, when there are none. A "u" plot keeps the predictions of a new series.
  if (CString(yName).CompareNoCase("u") != 0) {
    std::list<int> predictions;
    if (OzmiraProject* project = GetCurrentProject(false)) {
      const std::vector<int> active = project->GetActivePredictionSets();
      predictions.assign(active.begin(), active.end());
    }
    if (predictions.empty()) predictions.push_back(0);
    series->SetPredictions(predictions);
  }
  ShowDataSeries(series.release(), title, false);
}

// True tells that the command is in the table, not that a window was opened: ShowVectorPlot
// returns quietly when a vector name is not registered.
bool ShowCommandVectorPlot(unsigned command) {
  struct VectorPlotCommand {
    unsigned command;
    const char* y;
    const char* x;
    int xComponent, yComponent;
    const char* title;
    int kind;
  };
  static const VectorPlotCommand kCommands[] = {
      {32891, "t", "t", 1, 2, "Scores", OzDataSeries::NotSet},
      {32890, "t", "Num", 0, 1, "Scores", OzDataSeries::NotSet},
      {32896, "u", "t", 1, 1, "Scores", OzDataSeries::NotSet},
      {32879, "DModX", "Num", 0, -1, "Distance to Model", OzDataSeries::Column},
  };
  for (const VectorPlotCommand& c : kCommands)
    if (c.command == command) {
      ShowVectorPlot(c.y, c.x, c.xComponent, c.yComponent, c.title, c.kind);
      return true;
    }
  return false;
}

// With keep false, a batch project rebinds every request according to whether the document's
// levels are swapped. ShowDataSeriesAs passes true because its series already carries the binding
// it was built with.
void ShowDataSeries(OzDataSeries* series, const char* title, bool keep) {
  std::unique_ptr<OzDataSeries> owned(series);
  if (!owned) return;
  OzmiraDoc* document = GetCurrentDocument(false);
  OzmiraProject* project = GetCurrentProject(false);
  if (!keep && project != nullptr && project->IsBatchProject())
    BindToConnectedProject(*owned, document != nullptr && document->AreLevelsSwapped());
  if (owned->ViewType == OzDataSeries::List) {
    OpenListView(new OzmiraGeneralListInterface(owned.release()), title);
    return;
  }
  OpenPlotView(new OzmiraPlotInfo(owned.release()), title, nullptr);
}

CWnd* OpenPlotView(OzmiraPlotInfo* plotInfo, const char* title, OzDataSeriesHolder* source) {
  // Until release hands it to OpenPlotFrame, the info is deleted on each early return, so callers
  // never clean up.
  std::unique_ptr<OzmiraPlotInfo> info(plotInfo);
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  OzmiraMainWindow* main = SeriesMainFrame();
  if (document == nullptr || main == nullptr || !info) return nullptr;
  DesktopUpdateLock lock;
  // The lock is taken only when the workspace really has to change, so that the switch and the new
  // window appear as one step.
  if (main->GetWorkspaceMode() != 3) {
    lock.Take();
    main->SetWorkspaceMode(3, 0);
  }
  CFrameWnd* frame = OpenPlotFrame(document, info.release(), title);
  if (frame == nullptr) return nullptr;
  if (source != nullptr && UserSettings::Instance().GetOpenConnectedPlotsBelow() != 0) {
    // The tab client has one group of tabs, each child over the whole
    // workspace: the connected plot gets its tab beside the source's and
    // stays in front, where the user looks for what was asked for.
    lock.Take();
    main->GetTabClient().UpdateContents();
    main->GetTabClient().Refresh();
  }
  CWnd* pane = FirstPaneOf(frame);
  // Linking needs a source, the user's setting and a pane that is itself a series holder; if one
  // is lacking, the window still opens but stays independent.
  if (auto* holder = dynamic_cast<OzDataSeriesHolder*>(pane))
    if (source != nullptr && UserSettings::Instance().GetAutoUpdateConnectedPlots() != 0)
      OzDataSeriesHolder::LinkConnectedPlot(*source, *holder);
  return pane;
}

CWnd* OpenListView(OzmiraListInterface* content, const char* title) {
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  OzmiraMainWindow* main = SeriesMainFrame();
  std::unique_ptr<OzmiraListInterface> owned(content);
  if (document == nullptr || main == nullptr || !owned) return nullptr;
  if (main->GetWorkspaceMode() != 3) main->SetWorkspaceMode(3, 0);
  CFrameWnd* frame = OpenChildFrame(nullptr, RUNTIME_CLASS(OzmiraListView), document, title, owned.release(), nullptr);
  main->GetTabClient().UpdateContents();
  return FirstPaneOf(frame);
}

// Counts the real vectors among the Y requests, the X axis and the third axis. One vector against
// another gives 2, the same vector against "Num" gives 1. The result is -1 without a group, and
// also when a count of 2 or 3 includes a Y request that needs a single index, which keeps it from
// being offered as a scatter of axes.
int GetScatterDimension(const OzDataSeries* series) {
  if (series == nullptr || series->GetGroupCount() == 0) return -1;
  const DataSeriesGroup& group = series->Groups.front();
  int n = static_cast<int>(group.Series.size());
  if (!IsPointNumber(group.XAxisSeries.get())) ++n;
  if (group.Axis3DSeries && !IsPointNumber(group.Axis3DSeries.get())) ++n;
  if (n == 2 || n == 3)
    for (const auto& request : group.Series)
      if (request && request->NeedsSingleIndex()) return -1;
  return n;
}

// Works in three steps: settle the type, from the caller or by asking; rebuild the first group for
// that type; open it. Further groups are dropped at the start. Cancelling a question returns with
// the series deleted and no window opened.
void ShowDataSeriesAs(OzDataSeries* given, const char* title, int requested) {
  std::unique_ptr<OzDataSeries> series(given);
  if (!series) return;
  series->KeepFirstGroup();
  if (series->GetGroupCount() == 0) return;
  const int d = GetScatterDimension(series.get());
  const bool scatterAxes = d == 2 || d == 3;

  bool rawData = false;
  if (series->GetSeriesCount(0) > 0 && CString(series->GetSeries(0, 0)->GetName()).CompareNoCase("ObsDS") == 0) {
    std::shared_ptr<OzmiraModel> model =
        GetCurrentProject(false) != nullptr ? GetCurrentProject(false)->GetActiveModel() : nullptr;
    rawData = model != nullptr && model->GetModelType(true) == 2;
  }

  // 0 is a list, 1 a line plot, 2 a column plot, 3 a scatter of the vectors against each other and
  // 4 a scatter of the vectors against the point number.
  int choice = 0;
  if (requested != OzDataSeries::NotSet) {
    if (rawData) {
      const int option = AskRawDataBlock();
      if (option == 0) return;
      RestrictToVariableBlock(*series, option);
    }
    switch (requested) {
      case OzDataSeries::List: choice = 0; break;
      case OzDataSeries::Line: choice = 1; break;
      case OzDataSeries::Column: choice = 2; break;
      // A plain scatter request without two or three usable vectors falls back to points against
      // their number, while the 2D and 3D requests below fall back to a list.
      case OzDataSeries::Scatter: choice = scatterAxes ? 3 : 4; break;
      case OzDataSeries::Scatter3D:
      case OzDataSeries::Scatter2D: choice = scatterAxes ? 3 : 0; break;
      default: choice = 0; break;
    }
  } else {
    // Positions in this list double as the choice numbers, so an item added before the scatter
    // entries would shift them.
    std::vector<std::string> items = {"List", "Line Plot", "Column Plot"};
    if (d == 2) items.push_back("2D Scatter plot");
    else if (d == 3) items.push_back("3D Scatter plot");
    items.push_back("Scatter plot");
    const CString caption = OvSystemInfo::GetApplicationName();
    const char* question = "Which type of plot/list do you want to create?";
    int selected = 0;
    if (rawData) {
      std::vector<int> chosen = {0};
      int option = 0;
      if (OvOptionMultiSelectItemDialog(caption, question, "", items, &chosen, RawDataBlockOptions(), &option, true, false) !=
              IDOK ||
          chosen.empty())
        return;
      selected = chosen.front();
      // The dialog counts its options from 0 and the restriction from 1.
      RestrictToVariableBlock(*series, option + 1);
    } else if (OvSingleSelectItemDialog(caption, question, "", items, &selected, false) != IDOK) {
      return;
    }
    choice = selected;
    // Without a scatter of the axes, "Scatter plot" stands at position 3.
    if (!scatterAxes && choice == 3) choice = 4;
  }

  switch (choice) {
    case 0: series->ViewType = OzDataSeries::List; break;
    case 1: series->ViewType = OzDataSeries::Line; break;
    case 2: series->ViewType = OzDataSeries::Column; break;
    case 3:
      if (scatterAxes) {
        const DataSeriesGroup& from = series->Groups.front();
        // The rebuilt group is made in a copy because from still refers to the old series; it
        // stays valid until the copy replaces that series at the end of the case.
        auto copy = std::make_unique<OzDataSeries>(*series);
        DataSeriesGroup& to = copy->Groups.front();
        to.Series.clear();
        to.Visible.clear();
        // Index of the first Y request not yet used for an axis. With two vectors a and b and
        // "Num" as X, a becomes the X axis and b the Y series. With three vectors a, b and c, a
        // becomes X, b the third axis and c the Y series.
        size_t next = 0;
        bool twoD = false;
        if (!IsPointNumber(from.XAxisSeries.get())) {
          to.XAxisSeries = CloneRequest(from.XAxisSeries);
        } else if (d == 2 && from.Axis3DSeries) {
          to.XAxisSeries = CloneRequest(from.Axis3DSeries);
          twoD = true;
        } else if (!from.Series.empty()) {
          to.XAxisSeries = CloneRequest(from.Series[next++]);
        }
        if (d == 3 && !twoD) {
          copy->ViewType = OzDataSeries::Scatter3D;
          if (from.Axis3DSeries && !IsPointNumber(from.Axis3DSeries.get())) to.Axis3DSeries = CloneRequest(from.Axis3DSeries);
          else if (next < from.Series.size()) to.Axis3DSeries = CloneRequest(from.Series[next++]);
        } else {
          copy->ViewType = OzDataSeries::Scatter;
          to.Axis3DSeries.reset();
        }
        if (next < from.Series.size()) copy->AddSeries(from.Series[next]->Clone(), 0);
        series = std::move(copy);
      } else if (series->ViewType != OzDataSeries::Scatter3D) {
        series->ViewType = OzDataSeries::Scatter;
      }
      break;
    default: {
      const DataSeriesGroup& from = series->Groups.front();
      auto copy = std::make_unique<OzDataSeries>(*series);
      copy->ViewType = OzDataSeries::Scatter;
      DataSeriesGroup& to = copy->Groups.front();
      to.Series.clear();
      to.Visible.clear();
      // The old axes become ordinary series so that no vector is lost: t1 on X with t2 on Y turns
      // into two series, t1 and t2, both against "Num". An X axis that is the point number already
      // stays in place.
      if (!IsPointNumber(from.XAxisSeries.get())) {
        copy->AddSeries(from.XAxisSeries->Clone(), 0);
        to.XAxisSeries.reset(OzProjectDataRegistry::Instance().Create("Num"));
      }
      if (from.Axis3DSeries && !IsPointNumber(from.Axis3DSeries.get())) copy->AddSeries(from.Axis3DSeries->Clone(), 0);
      to.Axis3DSeries.reset();
      for (const auto& request : from.Series)
        if (request) copy->AddSeries(request->Clone(), 0);
      series = std::move(copy);
      break;
    }
  }

  if (series->ViewType == OzDataSeries::List) {
    ShowDataSeries(series.release(), title, true);
  } else if (series->ViewType == OzDataSeries::Scatter3D) {
    ShowSeries3D(series.release(), title);
  } else {
    // A flat plot has no use for a third axis, and one may still be there from the original
    // request when a line or column plot was chosen.
    series->Groups.front().Axis3DSeries.reset();
    ShowDataSeries(series.release(), title, true);
  }
}

// count may be used only when the result is true. An unknown loop name, an empty model or a
// description without a first series in its first group gives false, and OpenLoopedViews then
// opens a single window.
bool GetLoopOverCount(ConfigurationSection& section, int& count) {
  count = 0;
  CString loop;
  if (!section.ReadKey("LoopOver", loop) || loop.IsEmpty()) return false;
  OzmiraProject* project = GetCurrentProject(false);
  std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  if (model == nullptr || model->GetModel() == nullptr) return false;
  if (loop == "YVariables") count = CountTerms(model->GetYVariables());
  else if (loop == "XVariables") count = CountTerms(model->GetXVariables());
  else if (loop == "Observations") count = model->GetNumObservations();
  else if (loop == "Components") count = model->GetNumComponents();
  if (count <= 0) return false;
  // The check moves through the sub-sections of a copy, so the caller's section stays at its own
  // level. It looks for the very place where SetLoopIndex will write.
  std::unique_ptr<ConfigurationSection> group(section.Copy());
  return group->ChangeSubSection("Group", 1) && group->ChangeSubSection("Series", 1);
}

bool SetLoopIndex(ConfigurationSection& section, int index) {
  std::unique_ptr<ConfigurationSection> series(section.Copy());
  if (!series->ChangeSubSection("Group", 1) || !series->ChangeSubSection("Series", 1)) return false;
  return series->WriteInt("Index1", index);
}

namespace {

// One window per loop index (or one) of the view class from the
// description element; the last frame opened.
CFrameWnd* OpenLoopedViews(ConfigurationSection& element, CRuntimeClass* viewClass, OzmiraDoc* document, bool loops) {
  CFrameWnd* last = nullptr;
  int count = 0;
  if (loops && GetLoopOverCount(element, count)) {
    for (int i = 1; i <= count; ++i) {
      // Has to come before the window is opened, because the view reads its index from this same
      // description. With a count of 3, the windows are opened with Index1 set to 1, 2 and 3 in
      // turn.
      SetLoopIndex(element, i);
      // A window that fails to open does not end the loop, and the frame returned is the last one
      // that succeeded.
      if (CFrameWnd* frame = OpenChildFrameFromSection(viewClass, document, element)) last = frame;
    }
    return last;
  }
  return OpenChildFrameFromSection(viewClass, document, element);
}

}  // namespace

OzDataSeriesHolder* OpenViewFromSection(ConfigurationSection& section) {
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  if (document == nullptr) return nullptr;
  CFrameWnd* last = nullptr;
  std::unique_ptr<ConfigurationSection> element(section.Copy());
  // The first kind found wins, in the order Plot, Plot3D, List. The search moves a copy, so the
  // caller's section is not changed to a sub-section.
  if (element->ChangeSubSection("Plot", 1)) {
    last = OpenLoopedViews(*element, RUNTIME_CLASS(OzmiraPlotView), document, true);
  } else if (element->ChangeSubSection("Plot3D", 1)) {
    // With no 3D view class installed last stays null, and the function returns null as it does
    // for a window that failed.
    if (SeriesHooks().plot3DViewClass != nullptr)
      last = OpenChildFrameFromSection(SeriesHooks().plot3DViewClass, document, *element);
  } else if (element->ChangeSubSection("List", 1)) {
    last = OpenLoopedViews(*element, RUNTIME_CLASS(OzmiraListView), document, true);
  } else {
    return nullptr;
  }
  return dynamic_cast<OzDataSeriesHolder*>(FirstPaneOf(last));
}

OzDataSeriesHolder* OpenStoredView(ConfigurationSection* section) {
  OzmiraMainWindow* main = SeriesMainFrame();
  if (section == nullptr || GetOrCreateCurrentDocument() == nullptr || main == nullptr) return nullptr;
  DesktopUpdateLock lock;
  if (main->GetWorkspaceMode() != 3) {
    lock.Take();
    main->SetWorkspaceMode(3, OzmiraMainWindow::kTabTools);
  }
  OzDataSeriesHolder* holder = OpenViewFromSection(*section);
  // Only the holder that came back is given the report state; when a description loops, that is
  // the one in the last window opened.
  if (holder != nullptr) holder->SetReportState(1);
  return holder;
}

bool SaveStoredPlotPicture(ConfigurationSection& section, const char* path, int width, int height, CString* error,
                           CString* header, bool* notWritten) {
  // Set to true only when SavePlot itself reports failure, so a caller can tell an unwritable file
  // from a description or plot that did not work.
  if (notWritten != nullptr) *notWritten = false;
  auto fail = [error](const CString& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  if (path == nullptr || *path == '\0') return fail("No picture file was given.");
  if (width <= 0 || height <= 0) return fail("The picture size must be positive.");
  // A window of its own, never shown: the plot is drawn off screen. The
  // description (and its plot) goes before the window.
  CWnd parent;
  if (!parent.Create(nullptr, "Plot", 0, CRect(0, 0, width, height), nullptr, 0))
    return fail("The plot window could not be made.");
  bool saved = false;
  CString why;
  {
    // The inner block makes info and its plot go away before parent is destroyed below, on the
    // exception path too.
    OzmiraPlotInfo info;
    try {
      if (!info.LoadFromXml(section) || info.GetDataSeries() == nullptr)
        why = "The plot description cannot be read.";
      else if (info.CreatePlot(&parent, CRect(0, 0, width, height), 1) == nullptr)
        why = "The plot could not be made.";
      else {
        info.UpdatePlot();
        // Library calls do not reset errno when they succeed, so an old error could be reported as
        // the cause. It is read straight after SavePlot, before other calls can change it.
        errno = 0;
        saved = info.SavePlot(path);
        const int writeError = errno;
        // The header is filled in whether or not the picture was written, as the plot exists at
        // this point.
        if (header != nullptr && info.GetPlot() != nullptr) *header = info.GetPlot()->GetHeader();
        if (!saved) {
          if (notWritten != nullptr) *notWritten = true;
          if (writeError != 0)
            why.Format("The plot picture %s could not be written: %s.", path, std::strerror(writeError));
          else
            why = "The plot picture could not be written.";
        }
      }
    } catch (const Exception& e) {
      why = e.Why();
    }
  }
  parent.DestroyWindow();
  // Reached on every path once the window exists, so the window is destroyed before either return.
  // A failure whose exception carries no text still returns false through saved, but leaves error
  // untouched.
  if (!why.IsEmpty()) return fail(why);
  return saved;
}
