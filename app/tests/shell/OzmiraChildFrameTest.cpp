// The child frame of plot and list windows over the linnerud project: the
// sort cycle, series made from the marked items, presentation switches that
// keep the window, and the tab caption.
#include <gtest/gtest.h>

#include <list>
#include <memory>

#include "app/dataseries/OzDataSeries.h"
#include "app/lists/OzmiraGeneralListInterface.h"
#include "app/lists/OzmiraListView.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/projectdata/OzProjectData.h"
#include "app/report/PresentationExport.h"
#include "app/shell/childframe/OzmiraChildFrame.h"
#include "app/shell/mainframe/commands/TemplateCommands.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/shell/plotviews/PlotWindowFixture.h"
#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "platform/classlib/CCmdUI.h"
#include "reportgen/PlaceholderItem.h"

namespace {

using dataseriestest::Vector;
using plotwindowtest::PlotWindowTest;

// A list whose worksheet refuses to close until told.
class OcftRefusingList : public OzmiraGeneralListInterface {
public:
  using OzmiraGeneralListInterface::OzmiraGeneralListInterface;
  // The frame asks this on WM_CLOSE and keeps the window while it answers false.
  bool CanClose() override { return closable; }
  // Starts false so that the first close is refused. A test sets it to true to let the next one
  // through.
  bool closable = false;
};

// Works on the base fixture's main window and project. Tests open a plot, send the frame a
// command, then look up the views again, because a command may put another view into the same
// frame.
class OzmiraChildFrameTest : public PlotWindowTest {
protected:
  // A line plot of t[1] in its own window; its frame.
  OzmiraChildFrame* OpenLinePlot(const char* title = "Scores line") {
    // Allocated with new because it goes to a window, and no test deletes it afterwards. Tests
    // that open no window use series on the stack instead.
    auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
    series->AddSeries(Vector("t", 1), 0);
    series->SetPredictions({0});
    ShowDataSeries(series, title, true);
    const auto views = PlotViews();
    // Null when no plot window opened or when its parent is another kind of frame, so callers
    // check the result before using it.
    if (views.empty()) return nullptr;
    return dynamic_cast<OzmiraChildFrame*>(views.back()->GetParent());
  }
  // Goes straight to the frame, not through the main window, and drops the result. An unhandled
  // command therefore passes silently, and tests must check its effect.
  void Run(CFrameWnd& frame, UINT id) { frame.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr); }
  std::vector<OzmiraListView*> ListViews() const {
    std::vector<OzmiraListView*> views;
    // The view sits in the frame's first pane. The cast gives null for a plot view or an empty
    // pane, so only list windows are collected.
    for (CMDIChildWnd* child : main->GetMDIChildren())
      if (auto* view = dynamic_cast<OzmiraListView*>(child->GetDlgItem(AFX_IDW_PANE_FIRST))) views.push_back(view);
    return views;
  }
};

// An order outside 0 to 2, such as 9, is treated like the original order and steps to 1.
TEST(SortOrderTest, SortStepsThroughAscendingDescendingAndOriginal) {
  EXPECT_EQ(NextSortOrder(0), 1);
  EXPECT_EQ(NextSortOrder(1), 2);
  EXPECT_EQ(NextSortOrder(2), 0);
  EXPECT_EQ(NextSortOrder(9), 1);
}

TEST_F(OzmiraChildFrameTest, SortCommandCyclesTheWindowsSeries) {
  OzmiraChildFrame* frame = OpenLinePlot();
  ASSERT_NE(frame, nullptr) << "plot windows open in the program's child frame";
  OzDataSeries* series = frame->GetActiveSeries();
  ASSERT_NE(series, nullptr);
  EXPECT_EQ(series->SortData, 0);
  std::vector<int> seen;
  // The series is fetched from the frame again after each command, so the test does not rely on
  // the same object surviving a sort.
  for (int i = 0; i < 3; ++i) {
    Run(*frame, OzmiraChildFrame::kSort);
    seen.push_back(frame->GetActiveSeries()->SortData);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
  // The cycle has just returned to 0, where another step would give 1. Reaching 2 shows that this
  // command sets its order directly.
  Run(*frame, OzmiraChildFrame::kSortDescending);
  EXPECT_EQ(frame->GetActiveSeries()->SortData, 2);
  Run(*frame, OzmiraChildFrame::kSortOriginal);
  EXPECT_EQ(frame->GetActiveSeries()->SortData, 0);
}

TEST_F(OzmiraChildFrameTest, SelectionKeepsTheFirstGroupWithMarks) {
  // Loadings, scores, loadings: only observations are marked, so the
  // scores group is the one kept.
  OzDataSeries series(OzDataSeries::Line, nullptr);
  series.AddSeries(Vector("p", 1), 0);
  series.AddSeries(Vector("t", 1), 1);
  series.AddSeries(Vector("p", 2), 2);
  series.SetPredictions({0});
  // The two kinds must differ for the test to mean anything: observation marks can only pick out
  // the scores if the loadings count as variable-wise.
  ASSERT_EQ(series.GetSeries(0, 0)->miKind, 2) << "loadings are variable-wise";
  ASSERT_EQ(series.GetSeries(1, 0)->miKind, 1) << "scores are observation-wise";
  int model = 0;
  project.GetMarkedItems().SetMarkedObservations(0, {2, 5}, model);
  OzDataSeries copy(series);
  RestrictSeriesToMarks(copy);
  // The scores were group 1 of three. With the groups on both sides removed they move to index 0,
  // where the next checks look.
  ASSERT_EQ(copy.GetGroupCount(), 1);
  EXPECT_EQ(copy.GetSeries(0, 0)->GetName(), "t");
  EXPECT_EQ(copy.SelectedObservations[0], (std::list<int>{2, 5}));
}

TEST_F(OzmiraChildFrameTest, MarkedVariablesGoOnlyToSeriesOfTheirBlock) {
  // The PLS model of linnerud: 3 X variables, then 3 Y variables; only Y
  // variables 5 and 6 are marked.
  project.GetMarkedItems().SetMarkedVariables({5, 6});
  OzDataSeries xOnly(OzDataSeries::Line, nullptr);
  xOnly.AddSeries(Vector("p", 1), 0);
  // Both groups are loadings, so the block is set by hand to make it the difference that decides
  // which group stays.
  xOnly.GetSeries(0, 0)->meVectorType = VECT_X_VAR;
  xOnly.AddSeries(Vector("p", 2), 1);
  xOnly.GetSeries(1, 0)->meVectorType = VECT_Y_VAR;
  xOnly.SetPredictions({0});
  RestrictSeriesToMarks(xOnly);
  // The X group comes first but matches no mark, so it goes and the Y group moves from index 1 to
  // 0.
  ASSERT_EQ(xOnly.GetGroupCount(), 1);
  EXPECT_EQ(xOnly.GetSeries(0, 0)->meVectorType, VECT_Y_VAR) << "the X group has no use for Y marks";
  // The selection keeps the model-wide numbers 5 and 6; they are not renumbered to 2 and 3 within
  // the Y block.
  EXPECT_EQ(xOnly.SelectedVariables[0], (std::list<int>{5, 6}));
}

TEST_F(OzmiraChildFrameTest, SourcesWithoutMarksAreLeftOutUnlessNoneHasMarks) {
  OzDataSeries series(OzDataSeries::Line, nullptr);
  series.AddSeries(Vector("t", 1), 0);
  series.SetPredictions({0, 2, 3});
  // RestrictSeriesToMarks changes its argument, so each case gets its own copy of the series with
  // three sources.
  OzDataSeries none(series);
  RestrictSeriesToMarks(none);
  // With no marks in any source there is nothing to narrow by, and the whole list stays.
  EXPECT_EQ(none.Predictions, (std::list<int>{0, 2, 3}));
  int model = 0;
  project.GetMarkedItems().SetMarkedObservations(2, {1}, model);
  OzDataSeries some(series);
  RestrictSeriesToMarks(some);
  // Only source 2 has a mark, so 0 and 3 drop out.
  EXPECT_EQ(some.Predictions, (std::list<int>{2}));
}

TEST_F(OzmiraChildFrameTest, CreateFromSelectionOpensAWindowOfTheMarkedGroup) {
  auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
  series->AddSeries(Vector("p", 1), 0);
  series->AddSeries(Vector("t", 1), 1);
  series->AddSeries(Vector("p", 2), 2);
  series->SetPredictions({0});
  ShowDataSeries(series, "Three groups", true);
  ASSERT_EQ(PlotViews().size(), 1u);
  auto* frame = dynamic_cast<OzmiraChildFrame*>(PlotViews().back()->GetParent());
  ASSERT_NE(frame, nullptr);
  int model = 0;
  project.GetMarkedItems().SetMarkedObservations(0, {3, 4}, model);
  // The caller owns the series returned. It is built apart from the window's own, which must still
  // have its three groups afterwards.
  std::unique_ptr<OzDataSeries> made(frame->MakeSeriesFromActive(OzmiraChildFrame::SeriesMode::Selection));
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(made->GetGroupCount(), 1);
  EXPECT_EQ(made->GetSeries(0, 0)->GetName(), "t");
  EXPECT_EQ(frame->GetActiveSeries()->GetGroupCount(), 3) << "the window's own series is left as it was";

  // The same selection through the command: it opens a separate list window that holds only the
  // marked group and takes over the plot's title.
  Run(*frame, OzmiraChildFrame::kSelectionList);
  const auto lists = ListViews();
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_NE(lists[0]->GetDataSeries(), nullptr);
  EXPECT_EQ(lists[0]->GetDataSeries()->GetGroupCount(), 1);
  EXPECT_EQ(std::string(FrameTitle(*lists[0])), "Three groups");
}

TEST_F(OzmiraChildFrameTest, SwitchingPresentationKeepsTheWindowAndItsTitle) {
  OzmiraChildFrame* frame = OpenLinePlot("Kept title");
  ASSERT_NE(frame, nullptr);
  // Noted before the first switch, because the identifier must pass from the plot view to the list
  // view and on to the scatter plot.
  const int id = PlotViews().back()->GetUniqueID();
  Run(*frame, OzmiraChildFrame::kViewAsList);
  // The frame stays while the view in its pane is replaced, so the pane is read again after each
  // switch and older view pointers are not reused.
  auto* list = dynamic_cast<OzmiraListView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(frame->GetActiveView(), list);
  EXPECT_EQ(list->GetUniqueID(), id);
  EXPECT_EQ(main->GetMDIChildren().size(), 1u);
  // The frame answers this message with a pointer to the text, carried in the message result.
  EXPECT_STREQ(reinterpret_cast<const char*>(frame->SendMessage(OzmiraChildFrame::kTabCaptionMessage, 0, 0)),
               "Kept title");
  EXPECT_STREQ(reinterpret_cast<const char*>(frame->SendMessage(OzmiraChildFrame::kTabTooltipMessage, 0, 0)), "");

  // Histogram on the list: a column plot with the histogram; off again, a list.
  Run(*frame, OzmiraChildFrame::kHistogram);
  auto* plot = dynamic_cast<OzmiraPlotView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
  ASSERT_NE(plot, nullptr);
  ASSERT_NE(plot->GetDataSeries(), nullptr);
  EXPECT_TRUE(plot->GetDataSeries()->CalculateHistogram);
  EXPECT_EQ(plot->GetDataSeries()->ViewType, OzDataSeries::Column);
  // The command is a toggle. The window was a list before the histogram was turned on, so turning
  // it off brings a list back.
  Run(*frame, OzmiraChildFrame::kHistogram);
  EXPECT_NE(dynamic_cast<OzmiraListView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST)), nullptr);

  Run(*frame, OzmiraChildFrame::kViewAsScatter);
  plot = dynamic_cast<OzmiraPlotView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
  ASSERT_NE(plot, nullptr);
  EXPECT_EQ(plot->GetDataSeries()->ViewType, OzDataSeries::Scatter);
  EXPECT_EQ(plot->GetUniqueID(), id);
}

TEST_F(OzmiraChildFrameTest, ThreeDimensionalViewGoesToTheThreeDimensionalWindow) {
  auto* series = new OzDataSeries(OzDataSeries::Scatter, nullptr);
  series->AddSeries(Vector("t", 2), 0);
  // The scatter plot starts with two axes, t[1] across and t[2] up, so a third one found later
  // must come from the 3D command.
  series->SetXAxisSeries(0, Vector("t", 1));
  series->SetPredictions({0});
  ShowDataSeries(series, "Scores", true);
  ASSERT_EQ(PlotViews().size(), 1u);
  auto* frame = dynamic_cast<OzmiraChildFrame*>(PlotViews().back()->GetParent());
  ASSERT_NE(frame, nullptr);
  CCmdUI ui;
  ui.m_nID = OzmiraChildFrame::kViewAs3D;
  // Empty hooks take away the 3D opener. The call returns the hooks that were installed, which are
  // put back before the result is checked.
  SeriesWindowHooks program = InstallSeriesWindowHooks(SeriesWindowHooks());
  frame->OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
  InstallSeriesWindowHooks(program);
  EXPECT_EQ(ui.GetEnabledState(), 0) << "no 3D window without its code";

  std::unique_ptr<OzDataSeries> received;
  std::string title;
  SeriesWindowHooks hooks;
  hooks.open3DFrame = [&](OzDataSeries* s, const char* t) -> CFrameWnd* {
    // The hook receives a raw pointer and takes ownership here, so the series is freed when the
    // test ends.
    received.reset(s);
    title = t;
    return main;  // any frame: the request was taken
  };
  SeriesWindowHooks previous = InstallSeriesWindowHooks(hooks);
  frame->OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
  EXPECT_EQ(ui.GetEnabledState(), 1);
  Run(*frame, OzmiraChildFrame::kViewAs3D);
  // The hook refers to local variables of this test. It must be removed before the assertions,
  // since a failing ASSERT returns at once and would leave it installed with dangling references.
  InstallSeriesWindowHooks(previous);
  ASSERT_NE(received, nullptr);
  EXPECT_EQ(title, "Scores");
  ASSERT_NE(received->GetAxis3DSeries(0), nullptr) << "the series gained its third axis";
}

TEST_F(OzmiraChildFrameTest, AListThatRefusesToCloseKeepsItsWindow) {
  auto* series = new OzDataSeries(OzDataSeries::List, nullptr);
  series->AddSeries(Vector("t", 1), 0);
  series->SetPredictions({0});
  auto* list = new OcftRefusingList(series);
  CWnd* view = OpenListView(list, "Refusing");
  ASSERT_NE(view, nullptr);
  auto* frame = dynamic_cast<OzmiraChildFrame*>(view->GetParent());
  ASSERT_NE(frame, nullptr);
  frame->SendMessage(WM_CLOSE, 0, 0);
  // This has to be an ASSERT: the lines below use the list again, which is only valid while its
  // window is still open.
  ASSERT_EQ(ListViews().size(), 1u) << "the worksheet said no";
  list->closable = true;
  frame->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_TRUE(ListViews().empty());
}

TEST_F(OzmiraChildFrameTest, PresentationCommandsFollowThePlotWindows) {
  CCmdUI header;
  header.m_nID = PowerPointCommand::HeaderAsTitle;
  RouteTemplateAndFilterCommands(header.m_nID, CN_UPDATE_COMMAND_UI, &header, nullptr);
  EXPECT_EQ(header.GetEnabledState(), 0) << "no plot window yet";
  ASSERT_NE(OpenLinePlot(), nullptr);
  RouteTemplateAndFilterCommands(header.m_nID, CN_UPDATE_COMMAND_UI, &header, nullptr);
  EXPECT_EQ(header.GetEnabledState(), 1);
  EXPECT_EQ(header.GetCheckState(), 0);
  EXPECT_FALSE(PowerPointOptions::Read().plotHeaderAsTitle);
  // Through the main window, as the ribbon sends it.
  EXPECT_TRUE(main->OnCmdMsg(header.m_nID, CN_COMMAND, nullptr, nullptr));
  // The options are read afresh, so this shows that the command stored its change and did not
  // merely update the menu state.
  EXPECT_TRUE(PowerPointOptions::Read().plotHeaderAsTitle);
  RouteTemplateAndFilterCommands(header.m_nID, CN_UPDATE_COMMAND_UI, &header, nullptr);
  EXPECT_EQ(header.GetCheckState(), 1);
  EXPECT_FALSE(IsPowerPointInstalled()) << "so the send commands stay hidden";
}

TEST(PlotPlaceholderTest, TheReportsPlaceholderOfThePlotIsReplaced) {
  // Each placeholder keeps its description as markup inside the data attribute, with single quotes
  // within the double-quoted value.
  const std::string page =
      "<html><body><p>a</p>"
      "<span class=\"OvPlaceholder\" data=\"<Plot PlotUniqueID='4' Title='Scores'></Plot>\">old four</span>"
      "<span class=\"OvPlaceholder\" data=\"<List PlotUniqueID='7' Title='Values'></List>\">old seven</span>"
      "</body></html>";
  std::unique_ptr<HtmlDocument> report = ParseHtmlDocument(page);
  ASSERT_NE(report, nullptr);
  // The number comes from the PlotUniqueID attribute; text without one gives 0.
  EXPECT_EQ(GetPlaceholderPlotID("<List PlotUniqueID='7' Title='x'/>"), 7);
  EXPECT_EQ(GetPlaceholderPlotID("Scores"), 0);

  // No placeholder on the page has number 9, so the call returns false and leaves the page
  // unchanged.
  PlaceholderItem missing;
  missing.SetData("<Plot PlotUniqueID='9' Title='Gone'/>");
  EXPECT_FALSE(ReplacePlotPlaceholder(*report, missing, "<img src='nine.png'/>"));
  EXPECT_EQ(report->Serialize().find("nine.png"), std::string::npos);

  PlaceholderItem item;
  // Written as a self-closing element while the page has an opening and closing pair, so the match
  // cannot depend on the two texts being identical.
  item.SetData("<List PlotUniqueID='7' Title='Values'/>");
  EXPECT_TRUE(ReplacePlotPlaceholder(*report, item, "<img src='seven.png'/>"));
  const std::string now = report->Serialize();
  EXPECT_NE(now.find("seven.png"), std::string::npos) << now;
  EXPECT_EQ(now.find("old seven"), std::string::npos) << now;
  EXPECT_NE(now.find("old four"), std::string::npos) << "the other placeholder stays";
}

TEST_F(OzmiraChildFrameTest, UpdatePlotInReportOnlyForWindowsOpenedFromTheReport) {
  OzmiraChildFrame* frame = OpenLinePlot();
  ASSERT_NE(frame, nullptr);
  OzDataSeriesHolder* holder = frame->GetActiveHolder();
  ASSERT_NE(holder, nullptr);
  CCmdUI ui;
  ui.m_nID = OzmiraChildFrame::kUpdatePlotInReport;
  frame->OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
  EXPECT_EQ(ui.GetEnabledState(), 0);
  // The report state and a plot number together mark the window as opened from the report. The
  // same command that was disabled a moment ago is then enabled.
  holder->SetReportState(1);
  holder->SetUniqueID(12);
  frame->OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
  EXPECT_EQ(ui.GetEnabledState(), 1);
  // Without a report page nothing is written and nothing fails.
  Run(*frame, OzmiraChildFrame::kUpdatePlotInReport);
}

}  // namespace
