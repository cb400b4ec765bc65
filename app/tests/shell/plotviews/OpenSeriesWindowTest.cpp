// From plot commands, series and stored descriptions to open plot windows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/lists/ActiveList.h"
#include "app/lists/DatasetListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/plotviews/OzmiraPlotView.h"
#include "app/projectdata/OzProjectData.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/shell/plotviews/PlotWindowFixture.h"
#include "app/tests/shell/SelectItemsScript.h"
#include "app/project/OzmiraModel.h"
#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "model/info/ModelInfo.h"
#include "platform/win/MessageBox.h"
#include "project/core/NCProject.h"
#include "platform/toolkit/TaskDialog.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"
#include "plot/plots/Plot2D.h"
#include "utilities/config/XMLSection.h"

namespace {

using dataseriestest::Vector;
using plotwindowtest::PlotWindowTest;

// Checks that a plot request ends in the right window, whether it starts as a ribbon command, a
// hand-built series or a stored XML section. A test calls one entry point and then reads titles,
// axes, components and workspace mode back from the windows that opened. Tests share the fixture's
// project, main frame and dialog driver, so loops close their windows before the next case. Dialog
// answers are scripted before the call that opens the dialog. Process-wide settings such as hooks,
// the message box handler and the main window pointer are swapped for a few calls and then put
// back.
std::string RequestName(const OzProjectData* request) { return request != nullptr ? request->GetName().GetString() : "-"; }

class OpenSeriesWindowTest : public PlotWindowTest {
protected:
  // Expects exactly one plot window. It returns a value, so it can only use the non-fatal EXPECT:
  // a wrong count is recorded and the test runs on with the last view, or with null when there is
  // none. Callers therefore assert on the pointer before using it.
  OzmiraPlotView* OnlyView() {
    const auto views = PlotViews();
    EXPECT_EQ(views.size(), 1u);
    return views.empty() ? nullptr : views.back();
  }
  // Destroys the frame around each plot view, which takes the view with it. List windows are not
  // touched, so a test that opens them has to count them itself.
  void CloseAll() {
    for (OzmiraPlotView* view : PlotViews()) view->GetParent()->DestroyWindow();
  }
  // Finds list windows by looking at the first pane of each MDI child. The cast yields null for a
  // plot view or a missing pane, so those children are skipped, and the result keeps the frame's
  // child order.
  std::vector<OzmiraListView*> ListViews() const {
    std::vector<OzmiraListView*> views;
    for (CMDIChildWnd* child : main->GetMDIChildren())
      if (auto* view = dynamic_cast<OzmiraListView*>(child->GetDlgItem(AFX_IDW_PANE_FIRST))) views.push_back(view);
    return views;
  }
};

TEST_F(OpenSeriesWindowTest, TheRibbonCommandsOpenTheirVectorPlots) {
  // One row per ribbon command: the vectors expected on Y and X, their components, the window
  // title and the view kind stored in the series. A Num axis is expected with component 0 and
  // DModX with component -1.
  struct Case {
    int command;
    const char* y;
    const char* x;
    int xComponent, yComponent;
    const char* title;
    int kind;
  };
  const std::vector<Case> cases = {
      {32891, "t", "t", 1, 2, "Scores", OzDataSeries::NotSet},
      {32890, "t", "Num", 0, 1, "Scores", OzDataSeries::NotSet},
      {32896, "u", "t", 1, 1, "Scores", OzDataSeries::NotSet},
      {32879, "DModX", "Num", 0, -1, "Distance to Model", OzDataSeries::Column},
  };
  // A command that is not one of the vector plots is refused with false. A window opened here by
  // mistake would also show up in the first pass below, where OnlyView expects a single view.
  EXPECT_FALSE(ShowCommandVectorPlot(32892));
  // Two active sets are needed to tell the commands apart: with only the workset active, the plot
  // that ignores the active sets would look like the others.
  project.SetActivePredictionSets({0, 2});
  for (const Case& c : cases) {
    // Starting from mode 0 proves that the command itself switches to the plots workspace, mode 3.
    // The reset at the end of the pass restores this condition for the next command.
    EXPECT_EQ(main->GetWorkspaceMode(), 0);
    // The ribbon command reaches the main frame.
    main->SendMessage(WM_COMMAND, c.command, 0);
    OzmiraPlotView* view = OnlyView();
    ASSERT_NE(view, nullptr) << c.command;
    EXPECT_EQ(main->GetWorkspaceMode(), 3) << c.command;
    // Opening a window must have released the desktop update lock by the time the command returns.
    EXPECT_FALSE(DesktopUpdateLock::IsDesktopUpdateLocked()) << c.command;
    EXPECT_EQ(std::string(FrameTitle(*view)), c.title) << c.command;
    const OzDataSeries* series = view->GetDataSeries();
    ASSERT_NE(series, nullptr) << c.command;
    ASSERT_EQ(series->GetSeriesCount(0), 1) << c.command;
    // NotSet is expected to stay in the series for the scores and loadings commands; only the
    // DModX command stores a definite kind, Column.
    EXPECT_EQ(series->ViewType, c.kind) << c.command;
    EXPECT_EQ(RequestName(series->GetSeries(0, 0)), c.y) << c.command;
    EXPECT_EQ(series->GetSeries(0, 0)->miComponent1, c.yComponent) << c.command;
    EXPECT_EQ(RequestName(series->GetXAxisSeries(0)), c.x) << c.command;
    EXPECT_EQ(series->GetXAxisSeries(0)->miComponent1, c.xComponent) << c.command;
    // "u" keeps the workset alone; the others show the active sets.
    const std::list<int> predictions = std::string(c.y) == "u" ? std::list<int>{0} : std::list<int>{0, 2};
    EXPECT_EQ(series->Predictions, predictions) << c.command;
    CloseAll();
    main->SetWorkspaceMode(0, 0);
  }
}

TEST_F(OpenSeriesWindowTest, TheScoresCommandDrawsOneWorksetSeries) {
  main->SendMessage(WM_COMMAND, 32891, 0);
  OzmiraPlotView* view = OnlyView();
  ASSERT_NE(view, nullptr);
  OzmiraPlotInfo* info = view->GetPlotInfo();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
  // The plot is reached through its description, not its window, so the checks below concern what
  // was filled in from the series. Series numbers in the plot start at 1.
  auto* plot = dynamic_cast<Plot2D*>(info->GetPlot());
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(plot->GetNSeries(), 1);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: the name must begin with the label of the first dataset.
  EXPECT_EQ(std::string(plot->GetSeriesName(1, false)).rfind("DS1: ", 0), 0u);
  EXPECT_EQ(plot->GetNRows(1), 20);
  // A plot window draws no corner notice.
  EXPECT_FALSE(view->HasCopyrightNotice());
}

TEST_F(OpenSeriesWindowTest, AFailedPlotKeepsItsWindowOnlyInThePlotsWorkspace) {
  // Group 0 without series: the plot message.
  auto* empty = new OzDataSeries(OzDataSeries::Scatter, nullptr);
  empty->SetXAxisSeries(0, Vector("t", 1));
  auto* view = dynamic_cast<OzmiraPlotView*>(OpenPlotView(new OzmiraPlotInfo(empty), "Empty", nullptr));
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetPlotInfo(), nullptr);
  EXPECT_FALSE(view->GetPlotInfo()->IsValid());
  EXPECT_EQ(GetMainFrameWorkspaceMode(), 3);
  // The close of a failed window shows only after idle processing. Running it here proves that the
  // window survives in mode 3, and is not merely still waiting to be closed.
  driver.Idle();
  ASSERT_EQ(PlotViews().size(), 1u);
  // Refilled outside the plots workspace, it closes.
  main->SetWorkspaceMode(2, 0);
  EXPECT_EQ(GetMainFrameWorkspaceMode(), 2);
  // The same failed refill now happens in mode 2, and the window goes during the idle run that
  // follows. The view pointer must not be used after that.
  view->Refresh();
  driver.Idle();
  EXPECT_TRUE(PlotViews().empty());
}

TEST_F(OpenSeriesWindowTest, APlotOpenedFromAViewIsItsConnectedPlotWhenTheUserWantsIt) {
  struct Case {
    int autoUpdate;
    bool linked;
  };
  for (const Case& c : {Case{1, true}, Case{0, false}}) {
    // The setting decides the link: with 1 the new plot and its source point at each other, with 0
    // neither pointer is set. Both windows open in either case.
    SetProfileInt("AutoUpdateConnectedPlots", c.autoUpdate);
    ShowVectorPlot("t", "t", 1, 2, "Scores", OzDataSeries::NotSet);
    OzmiraPlotView* source = OnlyView();
    ASSERT_NE(source, nullptr);
    auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
    series->AddSeries(Vector("t", 1), 0);
    series->SetPredictions({0});
    CWnd* window = OpenPlotView(new OzmiraPlotInfo(series), "Trend", source);
    auto* opened = dynamic_cast<OzmiraPlotView*>(window);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(PlotViews().size(), 2u);
    EXPECT_FALSE(DesktopUpdateLock::IsDesktopUpdateLocked());
    EXPECT_EQ(source->GetConnectedPlot(), c.linked ? opened : nullptr) << c.autoUpdate;
    EXPECT_EQ(opened->GetConnectedSource(), c.linked ? source : nullptr) << c.autoUpdate;
    if (c.linked) {
      // A newer plot from the same source takes the link over.
      auto* again = new OzDataSeries(OzDataSeries::Line, nullptr);
      again->AddSeries(Vector("t", 2), 0);
      auto* newer = dynamic_cast<OzmiraPlotView*>(OpenPlotView(new OzmiraPlotInfo(again), "Trend 2", source));
      ASSERT_NE(newer, nullptr);
      // A source has one connected plot at a time. When the newer one takes its place, the older
      // plot's back pointer must be cleared too, or it would still name a source that no longer
      // knows it.
      EXPECT_EQ(source->GetConnectedPlot(), newer);
      EXPECT_EQ(opened->GetConnectedSource(), nullptr);
    }
    CloseAll();
  }
  // Nothing to show opens nothing.
  EXPECT_EQ(OpenPlotView(nullptr, "None", nullptr), nullptr);
}

TEST_F(OpenSeriesWindowTest, AConnectedPlotGetsItsTabInFront) {
  // Both values of the setting must give the same result here: the new plot's frame is the active
  // child, and the tab client holds two tabs, source and connected plot.
  for (int below : {1, 0}) {
    SetProfileInt("OpenConnectedPlotsBelow", below);
    ShowVectorPlot("t", "t", 1, 2, "Scores", OzDataSeries::NotSet);
    OzmiraPlotView* source = OnlyView();
    ASSERT_NE(source, nullptr);
    auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
    series->AddSeries(Vector("t", 1), 0);
    CWnd* opened = OpenPlotView(new OzmiraPlotInfo(series), "Trend", source);
    ASSERT_NE(opened, nullptr);
    // The active MDI child is a frame, so it is compared with the parent of the returned view.
    EXPECT_EQ(main->MDIGetActive(), opened->GetParent()) << below;
    EXPECT_EQ(main->GetTabClient().GetItemCount(), 2) << below;
    EXPECT_FALSE(DesktopUpdateLock::IsDesktopUpdateLocked());
    CloseAll();
  }
}

TEST_F(OpenSeriesWindowTest, TheActiveWindowWorksOnTheProjectItShows) {
  EXPECT_EQ(GetProjectOfActiveView(nullptr), &project) << "no window is open";
  main->SendMessage(WM_COMMAND, 32891, 0);
  OzmiraPlotView* plot = OnlyView();
  ASSERT_NE(plot, nullptr);
  auto* plotFrame = dynamic_cast<CFrameWnd*>(plot->GetParent());
  ASSERT_NE(plotFrame, nullptr);
  // The request still belongs to the open plot's series. Flipping its connected-project flag below
  // changes which project the plot is taken to show, without opening another window.
  OzProjectData* first = plot->GetDataSeries()->GetSeries(0, 0);
  // A list of the spreadsheet kind, with no series and nothing to fill.
  auto* list = new DatasetListInterface(false, false);

  // The raw-data project beside the main one: marks, finds and drill-downs
  // of a window that shows it must reach it, not the main project.
  OzmiraProject raw;
  // Installing hooks returns the set that was active, so an empty set is installed briefly just to
  // get hold of the fixture's own. The copy differs from it only in answering the secondary
  // project with the raw one.
  CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
  CurrentObjectHooks both = hooks;
  both.getCurrentProject = [&](bool secondary) { return secondary ? &raw : &project; };
  InstallCurrentObjectHooks(both);
  // The two-project hooks are active only while the question is asked, so the list window below
  // opens under the fixture's hooks. Putting them back also matters at the end of the test,
  // because the replacement refers to local variables by reference.
  const auto askedAbout = [&](CFrameWnd* frame) {
    InstallCurrentObjectHooks(both);
    OzmiraProject* answer = GetProjectOfActiveView(frame);
    InstallCurrentObjectHooks(hooks);
    return answer;
  };

  EXPECT_EQ(askedAbout(nullptr), &project);
  first->mbConnectedProject = true;
  EXPECT_EQ(askedAbout(nullptr), &raw) << "a plot of the raw data";
  first->mbConnectedProject = false;

  // A list without a series tells by its own source, and a list is the
  // main window's active child whatever frame is asked about.
  ASSERT_NE(OpenListView(list, "Dataset"), nullptr);
  EXPECT_EQ(GetActiveListInterface(nullptr), list);
  EXPECT_NE(GetActiveListView(), nullptr);
  EXPECT_EQ(askedAbout(nullptr), &project);
  list->SetProjectSource(true);
  EXPECT_EQ(askedAbout(nullptr), &raw) << "a dataset list of the raw data";
  list->SetProjectSource(false);
  // The plot's frame asked about while the list is active: its series tells.
  first->mbConnectedProject = true;
  EXPECT_EQ(askedAbout(plotFrame), &raw);
  // The plot's flag is still set, yet the answer is the main project: with no frame given, the
  // active list is asked, and its own source was switched back. The same flag gave the raw project
  // one line earlier because the plot's frame was named.
  EXPECT_EQ(askedAbout(nullptr), &project);
  first->mbConnectedProject = false;
}

TEST_F(OpenSeriesWindowTest, WithoutAMainWindowNothingOpens) {
  CWnd* saved = app.m_pMainWnd;
  // The checks up to the restore are non-fatal on purpose of order: a fatal one would leave the
  // test early, with the application still lacking its main window.
  app.m_pMainWnd = nullptr;
  auto* series = new OzDataSeries(OzDataSeries::Scatter, nullptr);
  series->AddSeries(Vector("t", 2), 0);
  EXPECT_EQ(OpenPlotView(new OzmiraPlotInfo(series), "Scores", nullptr), nullptr);
  XMLSection document;
  std::unique_ptr<ConfigurationSection> root(document.CreateSubSection("View"));
  EXPECT_EQ(OpenStoredView(root.get()), nullptr);
  // Giving up early must not leave the desktop locked.
  EXPECT_FALSE(DesktopUpdateLock::IsDesktopUpdateLocked());
  app.m_pMainWnd = saved;
  EXPECT_TRUE(PlotViews().empty());
}

TEST_F(OpenSeriesWindowTest, TheScatterDimensionCountsTheNumericAxesOfGroupZero) {
  struct Case {
    const char* what;
    std::vector<const char*> ys;
    const char* x;  // null: none
    const char* z;
    int dimension;
  };
  // The expected number is the count of Y vectors plus one for each X or third axis that is
  // present and not Num. Two vectors against Num give 2 + 0 = 2, and one vector with t on both
  // other axes gives 1 + 1 + 1 = 3.
  const std::vector<Case> cases = {
      {"one vector against the point number", {"t"}, nullptr, nullptr, 1},
      {"Num as X counts as none", {"t"}, "Num", nullptr, 1},
      {"t against t", {"t"}, "t", nullptr, 2},
      {"two vectors against Num", {"t", "t"}, "Num", nullptr, 2},
      {"a third axis", {"t"}, "t", "t", 3},
      {"a Num third axis counts as none", {"t"}, "t", "Num", 2},
      {"four vectors", {"t", "t", "t", "t"}, nullptr, nullptr, 4},
  };
  // A null series is answered with -1, which no count of axes can be.
  EXPECT_EQ(GetScatterDimension(nullptr), -1);
  for (const Case& c : cases) {
    // This series lives on the stack because the function only inspects it. The tests that open
    // windows allocate theirs and hand them over.
    OzDataSeries series(OzDataSeries::Scatter, nullptr);
    for (const char* y : c.ys) series.AddSeries(Vector(y, 1), 0);
    if (c.x != nullptr) series.SetXAxisSeries(0, Vector(c.x, 1));
    // The third axis is put straight into group 0, whose smart pointer takes ownership of the
    // request.
    if (c.z != nullptr) series.Groups.front().Axis3DSeries.reset(Vector(c.z, 1));
    EXPECT_EQ(GetScatterDimension(&series), c.dimension) << c.what;
  }
}

TEST_F(OpenSeriesWindowTest, AConversionRequestReshapesTheSeries) {
  struct Case {
    const char* what;
    std::vector<int> ys;  // components of "t" requests
    bool xIsT;            // X axis t[1], else none (the point number)
    int requested;
    int kind;
    std::string x;
    std::vector<std::string> series;
  };
  // A scatter without an X axis takes its first vector for X if another remains: t1, t2 become t2
  // against t1. A lone t2 stays against the point number, shown as "-", and an X axis that is
  // already there is kept. Line and column requests leave the vectors where they are.
  const std::vector<Case> cases = {
      {"scatter of a two-vector line", {1, 2}, false, OzDataSeries::Scatter, OzDataSeries::Scatter, "t1", {"t2"}},
      {"scatter of one vector against Num", {2}, false, OzDataSeries::Scatter, OzDataSeries::Scatter, "-", {"t2"}},
      {"scatter of t2 against t1 against Num", {2}, true, OzDataSeries::Scatter, OzDataSeries::Scatter, "t1", {"t2"}},
      {"line of a scatter", {2}, true, OzDataSeries::Line, OzDataSeries::Line, "t1", {"t2"}},
      {"column", {1, 2}, false, OzDataSeries::Column, OzDataSeries::Column, "-", {"t1", "t2"}},
  };
  for (const Case& c : cases) {
    auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
    for (int a : c.ys) series->AddSeries(Vector("t", a), 0);
    if (c.xIsT) series->SetXAxisSeries(0, Vector("t", 1));
    series->SetPredictions({0});
    // A second group goes.
    series->AddSeries(Vector("t", 1), 1);
    ShowDataSeriesAs(series, "Converted", c.requested);
    OzmiraPlotView* view = OnlyView();
    ASSERT_NE(view, nullptr) << c.what;
    const OzDataSeries* shown = view->GetDataSeries();
    ASSERT_NE(shown, nullptr) << c.what;
    EXPECT_EQ(shown->GetGroupCount(), 1) << c.what;
    EXPECT_EQ(shown->ViewType, c.kind) << c.what;
    // Gives a request a short comparable name: the component is appended for t, so component 2
    // reads "t2", and a missing axis reads "-".
    auto label = [](const OzProjectData* r) {
      if (r == nullptr) return std::string("-");
      const std::string name = RequestName(r);
      return name == "t" ? "t" + std::to_string(r->miComponent1) : name;
    };
    EXPECT_EQ(label(shown->GetXAxisSeries(0)), c.x) << c.what;
    std::vector<std::string> names;
    for (int i = 0; i < shown->GetSeriesCount(0); ++i) names.push_back(label(shown->GetSeries(0, i)));
    EXPECT_EQ(names, c.series) << c.what;
    EXPECT_EQ(shown->GetAxis3DSeries(0), nullptr) << c.what;
    CloseAll();
  }
}

// The boxes a deletion shows, each Yes/No question answered Yes.
std::vector<std::pair<std::string, UINT>>& DeletionBoxes() {
  // The message box handler is a plain function and cannot capture a test's locals, so the boxes
  // are collected here. The list outlives a test and has to be cleared before each use.
  static std::vector<std::pair<std::string, UINT>> boxes;
  return boxes;
}

int AgreeToDeletion(CWnd*, const char* text, const char*, UINT type) {
  // A null text is stored as an empty string, since a std::string cannot be built from null.
  DeletionBoxes().emplace_back(text != nullptr ? text : "", type);
  // The low four bits of the type hold the button set. For MB_YESNO with MB_ICONQUESTION, 0x24,
  // the mask leaves 4, which is MB_YESNO, so the answer is IDYES; a box with only OK gets IDOK.
  const UINT buttons = type & 0x0Fu;
  return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
}

// The model commands offer only the models that are not active; the active
// model goes with a model whose results it uses. With no model left, the
// scores plot and the list of it close, and nobody is told of an error.
TEST_F(OpenSeriesWindowTest, DeletingTheModelOfTheOpenWindowsClosesThem) {
  NCProject* layer = project.GetProject();
  ASSERT_NE(layer, nullptr);
  {
    // Makes model 1, the active one, depend on model 2. Deleting model 2, the only one on offer,
    // must then take model 1 along and leave no model at all.
    std::unique_ptr<ModelInfo> info(layer->GetModelInfo(1));
    ASSERT_TRUE(info);
    info->sourceModels.Clear();
    info->sourceModels.push_back(2);
    layer->SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
  }
  main->SendMessage(WM_COMMAND, 32891, 0);
  auto* listed = new OzDataSeries(OzDataSeries::Line, nullptr);
  listed->AddSeries(Vector("t", 1), 0);
  listed->SetPredictions({0});
  // One vector has too few axes for a 3D plot, so this request opens a list window, giving the
  // test one window of each sort.
  ShowDataSeriesAs(listed, "Scores list", OzDataSeries::Scatter3D);
  ASSERT_EQ(PlotViews().size(), 1u);
  ASSERT_EQ(ListViews().size(), 1u);
  ASSERT_EQ(project.GetActiveModelNumber(), 1);

  std::vector<std::string> offered;
  // The deletion dialog is modal and blocks the command, so its script has to be in place before
  // the command is sent. The script also records which models were offered.
  ScriptCheckingEveryItem(driver, offered);
  DeletionBoxes().clear();
  const OvMessageBoxHandler previous = OvSetMessageBoxHandler(&AgreeToDeletion);
  main->SendMessage(WM_COMMAND, 33086, 0);
  // Idle runs while the agreeing handler is still installed, so a box raised during the delayed
  // clean-up is answered and recorded as well.
  driver.Idle();
  OvSetMessageBoxHandler(previous);
  EXPECT_EQ(offered.size(), 1u);
  EXPECT_EQ(layer->GetNumModels(), 0);
  EXPECT_TRUE(PlotViews().empty());
  EXPECT_TRUE(ListViews().empty());
  // Without this check the loop below could pass by looking at no boxes.
  ASSERT_FALSE(DeletionBoxes().empty());
  for (const auto& [text, type] : DeletionBoxes())
    EXPECT_EQ(type & 0xF0u, MB_ICONQUESTION) << text;  // the icon bits: questions only, no error
  EXPECT_TRUE(driver.UnscriptedModals().empty());
}

TEST_F(OpenSeriesWindowTest, ListRequestsOpenListWindowsAnd3DRequestsTheir3DWindow) {
  // A 3D request on a series without 2 or 3 numeric axes becomes a list.
  auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
  series->AddSeries(Vector("t", 1), 0);
  series->SetPredictions({0});
  ShowDataSeriesAs(series, "Listed", OzDataSeries::Scatter3D);
  EXPECT_TRUE(PlotViews().empty());
  std::vector<OzmiraListView*> lists = ListViews();
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(main->GetWorkspaceMode(), 3);
  EXPECT_EQ(std::string(FrameTitle(*lists[0])), "Listed");
  ASSERT_NE(lists[0]->GetDataSeries(), nullptr);
  EXPECT_EQ(lists[0]->GetDataSeries()->GetSeriesCount(0), 1);

  // Its stored description opens a second list of the same series.
  XMLSection document;
  std::unique_ptr<ConfigurationSection> root(document.CreateSubSection("View"));
  {
    std::unique_ptr<ConfigurationSection> list(root->CreateSubSection("List"));
    // The list writes its own description into the subsection. The enclosing block releases that
    // subsection before the root is read back.
    lists[0]->WriteXML(*list);
  }
  OzDataSeriesHolder* stored = OpenStoredView(root.get());
  ASSERT_NE(stored, nullptr);
  // A window opened from a stored description reports state 1.
  EXPECT_EQ(stored->GetReportState(), 1);
  lists = ListViews();
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(stored, lists[1]);
  ASSERT_NE(lists[1]->GetDataSeries(), nullptr);
  EXPECT_EQ(RequestName(lists[1]->GetDataSeries()->GetSeries(0, 0)), "t");

  // Without the 3D window a real 3D request tells so and opens nothing.
  auto* three = new OzDataSeries(OzDataSeries::Line, nullptr);
  for (int a = 1; a <= 3; ++a) three->AddSeries(Vector("t", a), 0);
  driver.AnswerMessageBox(IDOK);
  // Empty hooks stand for a program without a 3D window. The returned set is the program's own and
  // is reinstalled right after the call.
  SeriesWindowHooks program = InstallSeriesWindowHooks(SeriesWindowHooks());
  // The call takes the series over, so it gets a copy; the original is needed for the second half,
  // where a 3D window is available.
  ShowDataSeriesAs(new OzDataSeries(*three), "3D", OzDataSeries::Scatter3D);
  InstallSeriesWindowHooks(program);
  EXPECT_TRUE(PlotViews().empty());
  // With it, the series reaches the 3D window with its third axis.
  int plots3D = 0;
  SeriesWindowHooks hooks;
  // Of the three vectors one becomes the X axis and one the third axis, which leaves one series in
  // the group. The hook receives ownership along with the pointer, so it deletes the series
  // itself.
  hooks.open3DFrame = [&plots3D](OzDataSeries* s, const char*) {
    EXPECT_EQ(s->ViewType, OzDataSeries::Scatter3D);
    EXPECT_NE(s->GetAxis3DSeries(0), nullptr);
    EXPECT_NE(s->GetXAxisSeries(0), nullptr);
    EXPECT_EQ(s->GetSeriesCount(0), 1);
    delete s;
    ++plots3D;
    return nullptr;
  };
  SeriesWindowHooks old = InstallSeriesWindowHooks(hooks);
  ShowDataSeriesAs(three, "3D", OzDataSeries::Scatter3D);
  InstallSeriesWindowHooks(old);
  EXPECT_EQ(plots3D, 1);
}

TEST_F(OpenSeriesWindowTest, AskingForTheKindOffersTheScatterOfTheAxes) {
  struct Case {
    std::vector<int> ys;
    bool xIsT;
    std::vector<std::string> offered;
    int pick;
    int kind;
  };
  // The "2D Scatter plot" entry is expected only when the series has a vector on its X axis. It
  // then sits at index 3 and pushes the plain "Scatter plot" entry to index 4; without it, index 3
  // is "Scatter plot". Both picks of index 3 end in the Scatter kind.
  const std::vector<Case> cases = {
      {{2}, false, {"List", "Line Plot", "Column Plot", "Scatter plot"}, 3, OzDataSeries::Scatter},
      {{2}, true, {"List", "Line Plot", "Column Plot", "2D Scatter plot", "Scatter plot"}, 1, OzDataSeries::Line},
      {{2}, true, {"List", "Line Plot", "Column Plot", "2D Scatter plot", "Scatter plot"}, 3, OzDataSeries::Scatter},
  };
  for (const Case& c : cases) {
    std::vector<std::string> offered;
    // The script runs inside the ShowDataSeriesAs call below, so the locals it captures by
    // reference are still alive.
    driver.ScriptModal(0, [&](CDialog& dialog) {
      auto& items = ui::test::Driver::Get<CListCtrl>(dialog, GuiDialogIds::kSelectList);
      for (int i = 0; i < items.GetItemCount(); ++i) offered.push_back(items.GetItemText(i, 0).GetString());
      // "List" comes preselected.
      EXPECT_EQ(items.GetItemState(0, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
      driver.ClickListItem(items, c.pick);
      driver.Click(dialog, IDOK);
    });
    auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
    for (int a : c.ys) series->AddSeries(Vector("t", a), 0);
    if (c.xIsT) series->SetXAxisSeries(0, Vector("t", 1));
    series->SetPredictions({0});
    // NotSet as the requested kind is what brings up the selection dialog; the call returns once
    // the script has closed it.
    ShowDataSeriesAs(series, "Asked", OzDataSeries::NotSet);
    EXPECT_EQ(offered, c.offered);
    OzmiraPlotView* view = OnlyView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDataSeries()->ViewType, c.kind);
    CloseAll();
  }
  // Cancel shows nothing.
  driver.ScriptModal(0, [this](CDialog& dialog) { driver.Click(dialog, IDCANCEL); });
  auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
  series->AddSeries(Vector("t", 1), 0);
  ShowDataSeriesAs(series, "Asked", OzDataSeries::NotSet);
  EXPECT_TRUE(PlotViews().empty());
}

TEST_F(OpenSeriesWindowTest, RawDataOfAPLSModelAsksWhichBlockToShow) {
  std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->GetModelType(true), 2) << "model 1 is a PLS model";
  struct Case {
    int radio;   // 0: cancel
    std::list<int> selection;  // dataset columns of project index 0
  };
  // Chins, Situps, Jumps are X; Weight, Waist, Pulse are Y.
  for (const Case& c : {Case{1, {1, 2, 3}}, Case{2, {4, 5, 6}}, Case{3, {}}, Case{0, {}}}) {
    std::string content;
    driver.ScriptModal(0, [&](CDialog& dialog) {
      auto& task = dynamic_cast<CXTPTaskDialog&>(dialog);
      if (c.radio == 0) {
        task.ClickButton(IDCANCEL);
        return;
      }
      EXPECT_TRUE(task.ClickRadioButton(c.radio));
      task.ClickButton(IDOK);
    });
    auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
    series->AddSeries(Vector("ObsDS"), 0);
    series->SetPredictions({0});
    ShowDataSeriesAs(series, "Raw", OzDataSeries::Line);
    // The block question must be the only dialog: a further one would have no script and be listed
    // here.
    EXPECT_TRUE(driver.UnscriptedModals().empty());
    if (c.radio == 0) {
      EXPECT_TRUE(PlotViews().empty());
      continue;
    }
    OzmiraPlotView* view = OnlyView();
    ASSERT_NE(view, nullptr) << c.radio;
    const OzDataSeries* shown = view->GetDataSeries();
    auto it = shown->SelectedVariables.find(0);
    // A dataset without an entry in the map counts the same as one with an empty selection, which
    // is the expected result for radio 3.
    const std::list<int> selection = it == shown->SelectedVariables.end() ? std::list<int>{} : it->second;
    EXPECT_EQ(selection, c.selection) << c.radio;
    CloseAll();
  }
}

// A stored view: <View><Plot LoopOver=...>series</Plot></View>.
class StoredViewTest : public OpenSeriesWindowTest {
protected:
  // Builds the section and returns its root; the caller declares the document before the root, so
  // the document outlives it. Without a series the Plot element holds just the title and, if
  // given, the loop.
  std::unique_ptr<ConfigurationSection> StoredPlot(XMLSection& document, const char* loop, bool withSeries) {
    std::unique_ptr<ConfigurationSection> root(document.CreateSubSection("View"));
    std::unique_ptr<ConfigurationSection> plot(root->CreateSubSection("Plot"));
    // A variable's values: the loop indexes the variable.
    auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
    OzProjectData* variable = Vector("XVar");
    // Index 1 is the value a loop replaces in each window; without a loop it is the one that
    // shows.
    variable->miIndex1 = 1;
    series->AddSeries(variable, 0);
    series->SetPredictions({0});
    OzmiraPlotInfo info(series);
    if (withSeries) info.SaveToXml(*plot);
    plot->WriteKey("Title", "Stored");
    if (loop != nullptr) plot->WriteKey("LoopOver", loop);
    return root;
  }
};

TEST_F(StoredViewTest, ALoopingDescriptionOpensOneWindowPerIndex) {
  struct Case {
    const char* loop;
    bool withSeries;
    std::vector<int> indexes;  // Index1 of each window's first series
  };
  // Model 1: 3 X and 3 Y variables, 2 components, 20 observations.
  const std::vector<Case> cases = {
      {nullptr, true, {1}},
      {"Components", true, {1, 2}},
      {"YVariables", true, {1, 2, 3}},
      {"Sideways", true, {1}},
      {"Components", false, {}},
  };
  for (const Case& c : cases) {
    XMLSection document;
    auto root = StoredPlot(document, c.loop, c.withSeries);
    int count = -1;
    // Asking for the Plot subsection again reaches the one already filled, since its loop key is
    // read from it here.
    std::unique_ptr<ConfigurationSection> plot(root->CreateSubSection("Plot"));
    // A loop is reported only when it really yields several windows, so the unknown name and the
    // description without a series both answer false.
    EXPECT_EQ(GetLoopOverCount(*plot, count), c.indexes.size() > 1) << (c.loop ? c.loop : "none");
    OzDataSeriesHolder* holder = OpenStoredView(root.get());
    ASSERT_NE(holder, nullptr) << (c.loop ? c.loop : "none");
    EXPECT_EQ(holder->GetReportState(), 1);
    EXPECT_EQ(main->GetWorkspaceMode(), 3);
    EXPECT_FALSE(DesktopUpdateLock::IsDesktopUpdateLocked());
    const auto views = PlotViews();
    ASSERT_EQ(views.size(), c.withSeries ? c.indexes.size() : 1u) << (c.loop ? c.loop : "none");
    // With several windows opened, the holder returned is that of the last one.
    EXPECT_EQ(holder, views.back());
    // A description without a series opens its one window with the plot
    // message.
    if (!c.withSeries) {
      ASSERT_EQ(views.size(), 1u);
      ASSERT_NE(views[0]->GetPlotInfo(), nullptr);
      EXPECT_FALSE(views[0]->GetPlotInfo()->IsValid());
    }
    for (size_t i = 0; c.withSeries && i < views.size(); ++i) {
      const OzDataSeries* series = views[i]->GetDataSeries();
      ASSERT_NE(series, nullptr);
      ASSERT_GT(series->GetSeriesCount(0), 0);
      // The windows must follow the loop order: for Y variables the first shows index 1, the
      // second 2 and the third 3, while the title is the same on each.
      EXPECT_EQ(series->GetSeries(0, 0)->miIndex1, c.indexes[i]) << i;
      CString title;
      views[i]->GetTitle(title);
      EXPECT_EQ(std::string(title), "Stored");
    }
    CloseAll();
  }
}

TEST_F(StoredViewTest, DescriptionsOfOtherKindsOpenNothingHere) {
  // A list without its kind cannot be read, nor a 3D plot without series.
  for (const char* kind : {"Plot3D", "List", "Table"}) {
    XMLSection document;
    std::unique_ptr<ConfigurationSection> root(document.CreateSubSection("View"));
    std::unique_ptr<ConfigurationSection> element(root->CreateSubSection(kind));
    element->WriteKey("Title", "Stored");
    // Each refusal returns null and must also leave the desktop unlocked, just as a successful
    // opening does.
    EXPECT_EQ(OpenStoredView(root.get()), nullptr) << kind;
    EXPECT_FALSE(DesktopUpdateLock::IsDesktopUpdateLocked()) << kind;
  }
  EXPECT_EQ(OpenStoredView(nullptr), nullptr);
  EXPECT_TRUE(PlotViews().empty());
}

}  // namespace
