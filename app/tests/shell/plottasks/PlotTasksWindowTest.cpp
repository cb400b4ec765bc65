// The Settings and Find panes of the main frame on the linnerud project:
// the windows the docking panes get, the lists a scores plot places in the
// Settings pane, and what choosing in them does to the plot's series.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/ReferenceSpectraDlg.h"
#include "app/lists/DatasetListInterface.h"
#include "app/lists/DescriptiveStatisticsListInterface.h"
#include "app/lists/PredictionsetListInterface.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/plotviews/plot3d/DataSeriesPlot3DData.h"
#include "app/plotviews/plot3d/OzmiraPlot3DView.h"
#include "app/plotviews/plot3d/Plot3DWindows.h"
#include "app/plottasks/FindPaneTaskItemDialog.h"
#include "app/core/UserSettings.h"
#include "app/plottasks/FindPaneTheme.h"
#include "app/plottasks/FindTasks.h"
#include "app/plottasks/VarObsIdComboBox.h"
#include "platform/toolkit/ToolkitControls.h"
#include "platform/window/CDC.h"
#include "app/plottasks/PlotTasks.h"
#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"
#include "app/report/ReportPlaceholderSearch.h"
#include "app/report/ReportView.h"
#include "app/core/CurrentDocument.h"
#include "platform/html/HtmlDocument.h"
#include "reportgen/PlaceholderUtilities.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/shell/plotviews/PlotWindowFixture.h"
#include "glplot/axes/PlotTitles.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/styles/OvLegend.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDialog.h"
#include "platform/window/DialogTemplate.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "spectral/SNVModel.h"

namespace {

using dataseriestest::Vector;

class PlotTasksWindowTest : public plotwindowtest::PlotWindowTest {
protected:
  void SetUp() override {
    PlotWindowTest::SetUp();
    if (HasFatalFailure()) return;
    main->GetDockingPaneManager().ShowPane(CMainFrame::kSettingsPane);
    tasks = main->GetPlotTasks();
    ASSERT_NE(tasks, nullptr);
  }
  // The observations marked are the reference data's with Chins >= 6.5.
  void ExpectTheChinsAtLeast6_5Marked() {
    const auto reference = linnerudtest::Reference();
    SelectedItems::Marks expected;
    for (std::size_t o = 0; o < reference.at("LINNERUD_X").size(); ++o)
      if (reference.at("LINNERUD_X")[o][0] >= 6.5) expected.insert(static_cast<int>(o) + 1);
    ASSERT_FALSE(expected.empty());
    int model = 0;
    EXPECT_EQ(GetCurrentProject(false)->GetMarkedItems().GetMarkedObservations(0, model), expected);
  }
  // The Find pane beside a scores plot, searching observations; null (the
  // failure noted) when the pane, the plot or that mode is missing.
  FindTasks* ShowFindPaneOnScores() {
    main->GetDockingPaneManager().ShowPane(CMainFrame::kFindPane);
    FindTasks* find = main->GetFindTasks();
    if (find == nullptr || OpenScores() == nullptr) {
      ADD_FAILURE() << (find == nullptr ? "no Find pane" : "no scores plot");
      return nullptr;
    }
    if (find->GetFindMode() != FindSearch::ObservationMode) {
      ADD_FAILURE() << "the Find pane does not search observations beside the scores plot";
      return nullptr;
    }
    return find;
  }
  OzmiraPlotView* Open(OzDataSeries* series, const char* title) {
    return dynamic_cast<OzmiraPlotView*>(OpenPlotView(new OzmiraPlotInfo(series), title, nullptr));
  }
  // A line plot of the chins, against the point numbers when asked.
  OzmiraPlotView* OpenChinsLine(bool againstNum) {
    auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
    OzProjectData* chins = Vector("XVar");
    chins->miIndex1 = 1;
    series->AddSeries(chins, 0);
    if (againstNum) series->SetXAxisSeries(0, Vector("Num"));
    series->SetPredictions({0});
    return Open(series, "Line Plot");
  }
  // A column plot of one vector of the work set against the point numbers.
  OzmiraPlotView* OpenColumnOf(OzProjectData* request, const char* title) {
    auto* series = new OzDataSeries(OzDataSeries::Column, nullptr);
    series->AddSeries(request, 0);
    series->SetXAxisSeries(0, Vector("Num"));
    series->SetPredictions({0});
    return Open(series, title);
  }
  OzmiraPlotView* OpenScores(const char* name = "t") {
    auto* series = new OzDataSeries(OzDataSeries::Scatter, nullptr);
    series->AddSeries(Vector(name, 2), 0);
    series->SetXAxisSeries(0, Vector(name, 1));
    series->SetPredictions({0});
    return Open(series, "Scores");
  }
  // The windows hosted by the items of a group, in order.
  std::vector<HWND> HostedControls(int group) {
    std::vector<HWND> out;
    CXTPTaskPanelGroup* g = tasks->FindGroup(group);
    for (int i = 0; g != nullptr && i < g->GetItemCount(); ++i)
      if (HWND control = g->GetAt(i)->GetControlHandle()) out.push_back(control);
    return out;
  }
  bool Hosts(CWnd& control) {
    const std::vector<HWND> hosted = HostedControls(PlotTaskSettingsGroup);
    return std::find(hosted.begin(), hosted.end(), control.GetSafeHwnd()) != hosted.end();
  }
  static std::vector<std::string> Items(CComboBox& combo) {
    std::vector<std::string> out;
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString text;
      combo.GetLBText(i, text);
      out.push_back(text.GetString());
    }
    return out;
  }
  // What the list tells its parent when the user acts on it.
  void Notify(CWnd& control, UINT code) {
    tasks->SendMessage(WM_COMMAND, MAKEWPARAM(control.GetDlgCtrlID(), code),
                       reinterpret_cast<LPARAM>(control.GetSafeHwnd()));
  }
  int CountSeriesChanges(OzDataSeriesHolder* expected, const std::function<void()>& act) {
    int changed = 0;
    boost::signals2::scoped_connection counting =
        ApplicationSignals::Instance().DataSeriesChanged.connect([&](OzDataSeriesHolder* h) {
          ++changed;
          EXPECT_EQ(h, expected);
        });
    act();
    return changed;
  }
  PlotTasks* tasks = nullptr;
};

TEST_F(PlotTasksWindowTest, BothPanesGetTheirWindowsOnce) {
  CXTPDockingPane* settings = main->GetDockingPaneManager().FindPane(CMainFrame::kSettingsPane);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->GetChild(), tasks);
  EXPECT_EQ(tasks->GetDlgCtrlID(), static_cast<int>(CMainFrame::kSettingsPane));
  // The empty state before any plot window.
  CXTPTaskPanelGroup* group = tasks->FindGroup(PlotTaskSettingsGroup);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->GetItemCount(), 1);
  EXPECT_EQ(std::string(group->GetAt(0)->GetCaption()), "There are no settings to change.");
  EXPECT_FALSE(tasks->FindGroup(PlotTaskTasksGroup)->IsVisible());
  main->GetDockingPaneManager().ShowPane(CMainFrame::kSettingsPane);
  EXPECT_EQ(main->GetPlotTasks(), tasks);

  main->GetDockingPaneManager().ShowPane(CMainFrame::kFindPane);
  FindTasks* find = main->GetFindTasks();
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(main->GetDockingPaneManager().FindPane(CMainFrame::kFindPane)->GetChild(), find);
  // The default groups: "Find" with its field list, and a collapsed "And...".
  ASSERT_EQ(find->GetGroupCount(), 2);
  EXPECT_EQ(std::string(find->GetAt(0)->GetCaption()), "Find");
  EXPECT_EQ(std::string(find->GetAt(1)->GetCaption()), "And...");
  ASSERT_NE(find->GetFieldCombo(0), nullptr);
  // Variable mode: the variable ID rows, then one field per observation.
  EXPECT_GT(find->GetFieldCombo(0)->GetCount(), 20);

  // The open group's only item is its condition form, which takes the
  // item's colour and holds all of the condition's controls.
  CXTPTaskPanelGroup* first = find->GetAt(0);
  ASSERT_EQ(first->GetItemCount(), 1);
  CXTPTaskPanelGroupItem* item = first->GetAt(0);
  EXPECT_EQ(item->GetType(), xtpTaskItemTypeControl);
  EXPECT_EQ(item->GetID(), 1028u);
  auto* form = dynamic_cast<FindPaneTaskItemDialog*>(CWnd::FromHandle(item->GetControlHandle()));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetTemplateId(), 1187u);
  EXPECT_EQ(form->hostItem, item);
  EXPECT_EQ(form->GetParent(), find);
  EXPECT_NE(form->GetStyle() & WS_VISIBLE, 0u);
  const std::pair<CWnd*, int> parts[] = {{find->GetFieldCombo(0), 1193},    {find->GetOperatorCombo(0), 1093},
                                         {find->GetValueBox(0), 1087},      {find->GetAndButton(0), 1090},
                                         {find->GetOrButton(0), 1091},      {find->GetOperator2Combo(0), 1092},
                                         {find->GetValue2Box(0), 1088}};
  for (const auto& [control, id] : parts) {
    SCOPED_TRACE(id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetParent(), form);
    EXPECT_EQ(control->GetDlgCtrlID(), id);
  }
  bool labelled = false;
  for (CWnd* child : form->GetChildren()) {
    CString text;
    child->GetWindowText(text);
    labelled = labelled || text == "where:";
  }
  EXPECT_TRUE(labelled);
  // The form is as wide as the item; the field list grows with it, the
  // operators keep the left half and the values the right half.
  CRect formRect, field, op, value;
  form->GetWindowRect(&formRect);
  find->GetFieldCombo(0)->GetWindowRect(&field);
  find->GetOperatorCombo(0)->GetWindowRect(&op);
  find->GetValueBox(0)->GetWindowRect(&value);
  EXPECT_EQ(formRect.Width(), item->GetItemRect().Width());
  {CRect r1 = find->GetAt(1)->GetCaptionRect(); CRect b; find->GetPaneButton(FindTasks::FindNowId)->GetWindowRect(&b); CRect fc; find->GetClientRect(&fc);
   printf("DBG form %d,%d %dx%d item %d,%d-%d,%d cap1 %d,%d vis %d btn %d,%d client %dx%d\n", formRect.left, formRect.top, formRect.Width(), formRect.Height(), item->GetItemRect().left, item->GetItemRect().top, item->GetItemRect().right, item->GetItemRect().bottom, r1.left, r1.top, find->GetAt(1)->IsVisible(), b.left, b.top, fc.Width(), fc.Height());
   printf("DBG field %d-%d op %d-%d value %d-%d h %d\n", field.left, field.right, op.left, op.right, value.left, value.right, field.Height());}
  const CRect designed = ui::DialogUnitsToPixels(CRect(0, 0, 110, 65));
  const int growth = formRect.Width() - designed.Width();
  EXPECT_GT(growth, 0);
  EXPECT_NEAR(field.right, formRect.right, 3);
  EXPECT_LT(op.right, value.left + 1);
  EXPECT_NEAR(value.right, formRect.right, 3);
  // Each half takes half of what the form grew.
  EXPECT_NEAR(value.left - formRect.left, ui::DialogUnitsToPixels(CRect(0, 0, 65, 1)).Width() + growth / 2, 2);
  EXPECT_NEAR(op.Width(), ui::DialogUnitsToPixels(CRect(0, 0, 64, 1)).Width() + growth / 2, 2);
  // The collapsed "And..." group keeps its form hidden.
  EXPECT_EQ(find->GetFieldCombo(1)->GetParent()->GetStyle() & WS_VISIBLE, 0u);
}

TEST_F(PlotTasksWindowTest, ScoresPlotComponentListsChangeTheSeries) {
  OzmiraPlotView* scores = OpenScores();
  ASSERT_NE(scores, nullptr);
  EXPECT_TRUE(Hosts(tasks->m_xComponentCombo));
  EXPECT_TRUE(Hosts(tasks->m_yComponentCombo));
  EXPECT_TRUE(Hosts(*tasks->GetCheckBox(PlotTaskShowLegend)));
  EXPECT_FALSE(Hosts(tasks->m_axisCombo));
  // A 2-component PLS model; scores offer no "Last component".
  EXPECT_EQ(Items(tasks->m_yComponentCombo), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(tasks->m_yComponentCombo.GetCurSel(), 1);
  EXPECT_EQ(tasks->m_xComponentCombo.GetCurSel(), 0);

  tasks->m_yComponentCombo.SetCurSel(0);
  EXPECT_EQ(CountSeriesChanges(scores, [&] { Notify(tasks->m_yComponentCombo, CBN_SELCHANGE); }), 1);
  EXPECT_EQ(scores->GetDataSeries()->GetSeries(0, 0)->miComponent1, 1);
  tasks->m_xComponentCombo.SetCurSel(1);
  Notify(tasks->m_xComponentCombo, CBN_SELCHANGE);
  EXPECT_EQ(scores->GetDataSeries()->GetXAxisSeries(0)->miComponent1, 2);
  // The pane rebuilt from the changed series.
  EXPECT_EQ(tasks->m_xComponentCombo.GetCurSel(), 1);
  EXPECT_EQ(tasks->m_yComponentCombo.GetCurSel(), 0);
}

TEST_F(PlotTasksWindowTest, AT2RangeSetsWhereItStartsAndWhereItEnds) {
  OzProjectData* range = Vector("T2Range", 1);
  range->miComponent2 = 2;
  OzmiraPlotView* plot = OpenColumnOf(range, "Hotelling's T2Range");
  ASSERT_NE(plot, nullptr);
  ASSERT_TRUE(Hosts(tasks->m_yComponentCombo));
  ASSERT_TRUE(Hosts(tasks->m_t2ToComponentCombo)) << "the range's end has its own list";
  std::vector<std::string> captions;
  for (const PlotTaskRow& row : tasks->GetContent().GetRows(PlotTaskSettingsGroup))
    if (row.Kind == PlotTaskText) captions.push_back(row.Caption.GetString());
  ASSERT_GE(captions.size(), 2u);
  EXPECT_EQ(captions[0], "T2 Range 'from' component:");
  EXPECT_EQ(captions[1], "T2 Range 'to' component:");
  // Ending the range at component 1 writes the request's second component
  // and leaves its first.
  const std::vector<std::string> items = Items(tasks->m_t2ToComponentCombo);
  const auto one = std::find(items.begin(), items.end(), "1");
  ASSERT_NE(one, items.end());
  tasks->m_t2ToComponentCombo.SetCurSel(static_cast<int>(one - items.begin()));
  Notify(tasks->m_t2ToComponentCombo, CBN_SELCHANGE);
  EXPECT_EQ(plot->GetDataSeries()->GetSeries(0, 0)->miComponent2, 1);
  EXPECT_EQ(plot->GetDataSeries()->GetSeries(0, 0)->miComponent1, 1);
}

TEST_F(PlotTasksWindowTest, ABatchVariablePlotChoosesItsXVariable) {
  auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
  for (int batch : {1, 0}) {
    OzProjectData* trajectory = Vector("BatchVariable");
    trajectory->miIndex1 = 1;
    trajectory->mIndexes1 = {batch};
    series->AddSeries(trajectory, 0);
  }
  series->SetXAxisSeries(0, Vector("Num"));
  series->SetPredictions({0});
  OzmiraPlotView* plot = Open(series, "Variable Trend Control Chart");
  ASSERT_NE(plot, nullptr);
  ASSERT_TRUE(Hosts(tasks->m_xVariablesCombo));
  // The model's X variables, the plotted one selected.
  EXPECT_EQ(Items(tasks->m_xVariablesCombo), (std::vector<std::string>{"Chins", "Situps", "Jumps"}));
  EXPECT_EQ(tasks->m_xVariablesCombo.GetCurSel(), 0);
  tasks->m_xVariablesCombo.SetCurSel(2);
  Notify(tasks->m_xVariablesCombo, CBN_SELCHANGE);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(plot->GetDataSeries()->GetSeries(0, i)->miIndex1, 3) << i;
  // The aligned trajectories are the batches' lines, not points of named
  // observations: the pane has no "Label:" row and no label combo.
  EXPECT_FALSE(Hosts(tasks->m_labelCombo));
  for (const PlotTaskRow& row : tasks->GetContent().GetRows(PlotTaskSettingsGroup))
    EXPECT_NE(std::string(row.Caption.GetString()), "Label:");
}

TEST_F(PlotTasksWindowTest, ACoefficientPlotChoosesItsYVariable) {
  OzProjectData* coefficients = Vector("CoeffCS", -1);
  coefficients->miIndex1 = 1;
  OzmiraPlotView* plot = OpenColumnOf(coefficients, "Coefficients");
  ASSERT_NE(plot, nullptr);
  ASSERT_TRUE(Hosts(tasks->m_yVariableCombo)) << "one Y variable's coefficients at a time";
  EXPECT_EQ(Items(tasks->m_yVariableCombo), (std::vector<std::string>{"Weight", "Waist", "Pulse"}));
  tasks->m_yVariableCombo.SetCurSel(1);
  Notify(tasks->m_yVariableCombo, CBN_SELCHANGE);
  EXPECT_EQ(plot->GetDataSeries()->GetSeries(0, 0)->miIndex1, 2);
}

TEST_F(PlotTasksWindowTest, ColourByAndLabelListsKeepThePaneStillWhileTheViewRedraws) {
  OzmiraPlotView* scores = OpenScores();
  ASSERT_NE(scores, nullptr);
  ASSERT_TRUE(Hosts(tasks->m_colorByCombo));
  ASSERT_TRUE(Hosts(tasks->m_labelCombo));
  ColorByComboBox& colours = tasks->m_colorByCombo;
  ASSERT_GT(colours.GetCount(), 2);
  EXPECT_EQ(Items(colours).front(), "Default");
  EXPECT_EQ(Items(colours).back(), "None");
  const int builds = tasks->GetContent().GetBuildCount();
  const int last = colours.GetCount() - 2;  // the last variable
  colours.SetCurSel(last);
  EXPECT_EQ(CountSeriesChanges(scores, [&] { Notify(colours, CBN_SELCHANGE); }), 1);
  EXPECT_EQ(scores->GetDataSeries()->ColorBy, static_cast<int>(static_cast<unsigned>(colours.GetItemData(last))));
  // The redraw's signal left the pane as it was; the next signal rebuilds.
  EXPECT_EQ(tasks->GetContent().GetBuildCount(), builds);
  ApplicationSignals::Instance().MarkingChanged(nullptr);
  EXPECT_EQ(tasks->GetContent().GetBuildCount(), builds + 1);
  EXPECT_EQ(tasks->m_colorByCombo.GetCurSel(), last);

  // Scores show observation labels: "None" and the observation ID columns.
  LabelComboBox& labels = tasks->m_labelCombo;
  OzmiraProject* project = GetCurrentProject(false);
  ASSERT_EQ(labels.GetCount(), 1 + static_cast<int>(project->GetObservationIDLabels().size()));
  EXPECT_EQ(Items(labels).front(), "None");
  labels.SetCurSel(0);
  Notify(labels, CBN_SELCHANGE);
  EXPECT_EQ(scores->GetDataSeries()->ObservationLabelChoice.Column, 0);
}

// A column plot shows one data source at a time: the list names the
// datasets, the first of them stands for the workset ({0}, not {1}), and a
// later one for its own number; observation numbers of "XObs" are dropped
// with the change, since they differ between datasets.
TEST_F(PlotTasksWindowTest, TheSingleDataSourceListStoresTheWorksetAsZero) {
  auto* request = OzProjectDataRegistry::Instance().Create("XObs");
  ASSERT_NE(request, nullptr);
  request->mIndexes1 = {2, 3};
  OzmiraPlotView* column = OpenColumnOf(request, "Observations");
  ASSERT_NE(column, nullptr);
  SinglePredictionsetComboBox& source = tasks->m_singleDataSourceCombo;
  ASSERT_TRUE(Hosts(source));
  OzmiraProject* project = GetCurrentProject(false);
  ASSERT_NE(project, nullptr);
  ASSERT_GE(project->GetNumPredictionSets(), 2);
  ASSERT_EQ(source.GetCount(), project->GetNumPredictionSets());
  EXPECT_EQ(source.GetCurSel(), 0);

  source.SetCurSel(1);
  EXPECT_EQ(CountSeriesChanges(column, [&] { Notify(source, CBN_SELCHANGE); }), 1);
  EXPECT_EQ(column->GetDataSeries()->Predictions, (std::list<int>{2}));
  EXPECT_TRUE(column->GetDataSeries()->GetSeries(0, 0)->mIndexes1.empty());
  EXPECT_EQ(tasks->m_singleDataSourceCombo.GetCurSel(), 1) << "refilled from the series";

  tasks->m_singleDataSourceCombo.SetCurSel(0);
  Notify(tasks->m_singleDataSourceCombo, CBN_SELCHANGE);
  EXPECT_EQ(column->GetDataSeries()->Predictions, (std::list<int>{0}));
}

TEST_F(PlotTasksWindowTest, CheckingAPredictionSetChangesTheSourcesOnce) {
  // Predicted scores read from the chosen data sources.
  OzmiraPlotView* scores = OpenScores("tPS");
  ASSERT_NE(scores, nullptr);
  PredictionsetComboBox& sources = tasks->m_dataSourceCombo;
  ASSERT_TRUE(Hosts(sources));
  OzmiraProject* project = GetCurrentProject(false);
  ASSERT_NE(project, nullptr);
  ASSERT_EQ(sources.GetCount(), project->GetNumPredictionSets());
  EXPECT_TRUE(sources.GetCheck(0));
  EXPECT_FALSE(sources.GetCheck(2));
  sources.SetCheck(2, true);
  EXPECT_EQ(CountSeriesChanges(scores, [&] { Notify(sources, CBN_CLOSEUP); }), 1);
  EXPECT_EQ(scores->GetDataSeries()->Predictions, (std::list<int>{0, 3}));
  // Refilled from the series: both stay checked.
  EXPECT_TRUE(tasks->m_dataSourceCombo.GetCheck(0));
  EXPECT_TRUE(tasks->m_dataSourceCombo.GetCheck(2));
  // Unchecking every source stores the workset.
  for (int i = 0; i < sources.GetCount(); ++i) sources.SetCheck(i, false);
  Notify(sources, CBN_CLOSEUP);
  EXPECT_EQ(scores->GetDataSeries()->Predictions, (std::list<int>{0}));
}

TEST_F(PlotTasksWindowTest, SPlotChoosesItsXAxisAndMarksByDefault) {
  auto* series = new OzDataSeries(OzDataSeries::Scatter, nullptr);
  series->AddSeries(Vector("PCorr", 1), 0);
  OzProjectData* x = Vector("p", 1);
  x->miIndex1 = 1;
  series->SetXAxisSeries(0, x);
  series->SetPredictions({0});
  OzmiraPlotView* splot = Open(series, "S-Plot");
  ASSERT_NE(splot, nullptr);
  EXPECT_FALSE(Hosts(tasks->m_yComponentCombo));
  ASSERT_TRUE(Hosts(tasks->m_axisCombo));
  EXPECT_EQ(Items(tasks->m_axisCombo),
            (std::vector<std::string>{"CoeffCS (X Effects)", "w* (Covariance)", "p (Loadings)"}));
  EXPECT_EQ(tasks->m_axisCombo.GetCurSel(), 2);
  tasks->m_axisCombo.SetCurSel(1);
  Notify(tasks->m_axisCombo, CBN_SELCHANGE);
  EXPECT_EQ(std::string(splot->GetDataSeries()->GetXAxisSeries(0)->GetName()), "WStar");

  // "Select default" marks variables and tells every view.
  int marked = 0;
  boost::signals2::scoped_connection counting =
      ApplicationSignals::Instance().MarkingChanged.connect([&](OzDataSeriesHolder* h) {
        ++marked;
        EXPECT_EQ(h, splot);
      });
  CXTPTaskPanelItem* link = tasks->FindItem(PlotTaskSelectDefault);
  ASSERT_NE(link, nullptr);
  tasks->ClickItem(link);
  EXPECT_EQ(marked, 1);
}

TEST_F(PlotTasksWindowTest, ShowLegendAndErrorBarsWriteTheSeries) {
  OzmiraPlotView* scores = OpenScores();
  ASSERT_NE(scores, nullptr);
  CButton* legend = tasks->GetCheckBox(PlotTaskShowLegend);
  ASSERT_NE(legend, nullptr);
  EXPECT_EQ(std::string([&] {
              CString t;
              legend->GetWindowText(t);
              return t;
            }()),
            "Show legend");
  legend->SetCheck(0);
  Notify(*legend, BN_CLICKED);
  EXPECT_EQ(scores->GetDataSeries()->Legend, 1);
  legend = tasks->GetCheckBox(PlotTaskShowLegend);
  EXPECT_EQ(legend->GetCheck(), 0);
  legend->SetCheck(1);
  Notify(*legend, BN_CLICKED);
  EXPECT_EQ(scores->GetDataSeries()->Legend, 2);

  // The three states of the error-bar box are the series' 0, 1 and 2.
  CButton* bars = tasks->GetCheckBox(PlotTaskShowErrorBars);
  ASSERT_NE(bars, nullptr);
  for (int state : {0, 1, 2}) {
    bars->SetCheck(state);
    tasks->OnShowErrorBars();
    EXPECT_EQ(scores->GetDataSeries()->ShowErrorBars, state);
  }
}

TEST_F(PlotTasksWindowTest, ALineWithLimitsOffersModelStatisticsAndTheBoxWritesTheSeries) {
  OzmiraPlotView* line = OpenChinsLine(true);
  ASSERT_NE(line, nullptr);
  CButton* limits = tasks->GetCheckBox(PlotTaskShowModelStatistics);
  ASSERT_NE(limits, nullptr);
  ASSERT_TRUE(Hosts(*limits)) << "a trend line has limits to show";
  CString caption;
  limits->GetWindowText(caption);
  EXPECT_EQ(std::string(caption.GetString()), "Show model statistics");
  const bool shown = line->GetDataSeries()->ShowLimits;
  EXPECT_EQ(limits->GetCheck(), shown ? 1 : 0);
  limits->SetCheck(shown ? 0 : 1);
  Notify(*limits, BN_CLICKED);
  EXPECT_EQ(line->GetDataSeries()->ShowLimits, !shown);
  EXPECT_EQ(tasks->GetCheckBox(PlotTaskShowModelStatistics)->GetCheck(), shown ? 0 : 1) << "rebuilt from the series";
}

TEST_F(PlotTasksWindowTest, AThreeDPlotGetsItsOwnRows) {
  // Scores t1 against t2 with t1 again on the third axis, as the gallery's
  // 3D items build them.
  auto* series = new OzDataSeries(OzDataSeries::Scatter3D, nullptr);
  series->SetXAxisSeries(0, Vector("t", 1));
  series->AddSeries(Vector("t", 2), 0);
  series->SetAxis3DSeries(Vector("t", 1));
  series->SetPredictions({0});
  ASSERT_NE(Open3DPlotFrame(series, "Scores 3D"), nullptr);
  std::vector<OzmiraPlot3DView*> views = ViewsOf<OzmiraPlot3DView>();
  ASSERT_EQ(views.size(), 1u);
  OzmiraPlot3DView* view = views.front();
  ASSERT_EQ(tasks->GetContent().GetHolder(), view);
  // Three component lists, one per axis; one data source at a time (a
  // second set of points would need a second third axis); no error bars
  // and no limits to show.
  for (CWnd* combo : std::initializer_list<CWnd*>{&tasks->m_xComponentCombo, &tasks->m_yComponentCombo,
                                                  &tasks->m_zComponentCombo, &tasks->m_labelCombo,
                                                  &tasks->m_singleDataSourceCombo})
    EXPECT_TRUE(Hosts(*combo)) << combo->GetDlgCtrlID();
  EXPECT_FALSE(Hosts(tasks->m_dataSourceCombo));
  EXPECT_FALSE(Hosts(*tasks->GetCheckBox(PlotTaskShowErrorBars)));
  EXPECT_FALSE(Hosts(*tasks->GetCheckBox(PlotTaskShowModelStatistics)));
  CButton* legend = tasks->GetCheckBox(PlotTaskShowLegend);
  ASSERT_TRUE(Hosts(*legend));
  std::vector<std::string> captions;
  for (const PlotTaskRow& row : tasks->GetContent().GetRows(PlotTaskSettingsGroup))
    if (row.Kind == PlotTaskText) captions.push_back(row.Caption.GetString());
  EXPECT_EQ(captions, (std::vector<std::string>{"X-Axis: select component:", "Y-Axis: select component:",
                                                "Z-Axis: select component:", "Label:", "Color by:",
                                                "Select data source:"}));
  // The component each axis caption's combo shows is the one the plot's
  // title of that axis names.
  {
    const std::vector<PlotTaskRow>& rows = tasks->GetContent().GetRows(PlotTaskSettingsGroup);
    const std::vector<std::pair<std::string, CComboBox*>> axes = {{"X-Axis: select component:", &tasks->m_xComponentCombo},
                                                                  {"Y-Axis: select component:", &tasks->m_zComponentCombo},
                                                                  {"Z-Axis: select component:", &tasks->m_yComponentCombo}};
    const std::vector<int> comboIds = {PlotTaskXComponentCombo, PlotTaskZComponentCombo, PlotTaskYComponentCombo};
    ASSERT_NE(view->GetData(), nullptr);
    ASSERT_NE(view->GetData()->GetTitles(), nullptr);
    for (size_t axis = 0; axis < axes.size(); ++axis) {
      auto caption = std::find_if(rows.begin(), rows.end(), [&](const PlotTaskRow& row) {
        return row.Kind == PlotTaskText && axes[axis].first == row.Caption.GetString();
      });
      ASSERT_TRUE(caption != rows.end() && caption + 1 != rows.end()) << axes[axis].first;
      EXPECT_EQ((caption + 1)->Id, comboIds[axis]) << axes[axis].first;
      CComboBox& combo = *axes[axis].second;
      ASSERT_GE(combo.GetCurSel(), 0) << axes[axis].first;
      const std::string component = Items(combo)[static_cast<size_t>(combo.GetCurSel())];
      const std::string title = view->GetData()->GetTitles()->GetAxisTitle(static_cast<int>(axis));
      EXPECT_NE(title.find("[" + component + "]"), std::string::npos) << axes[axis].first << " / " << title;
    }
  }
  EXPECT_EQ(Items(tasks->m_singleDataSourceCombo).size(),
            static_cast<size_t>(GetCurrentProject(false)->GetNumPredictionSets()));
  EXPECT_EQ(tasks->m_zComponentCombo.GetMode(), static_cast<int>(ComponentOf3DAxis));

  // The legend box follows the plot's own legend and switches it, not the
  // series' 2D legend mode.
  boost::shared_ptr<OvPlot::OvLegend> plotLegend = view->GetPlot()->GetLegend();
  ASSERT_NE(plotLegend, nullptr);
  const bool shown = plotLegend->IsLegendVisible();
  EXPECT_EQ(legend->GetCheck(), shown ? 1 : 0);
  const int seriesLegend = view->GetDataSeries()->Legend;
  for (bool expected : {!shown, shown}) {
    legend->SetCheck(expected ? 1 : 0);
    Notify(*legend, BN_CLICKED);
    EXPECT_EQ(plotLegend->IsLegendVisible(), expected);
    EXPECT_FALSE(plotLegend->IsUseDefaultVisibility());
    EXPECT_EQ(tasks->GetCheckBox(PlotTaskShowLegend)->GetCheck(), expected ? 1 : 0);
  }
  EXPECT_EQ(view->GetDataSeries()->Legend, seriesLegend);

  // A third axis over a component pair has no single component to choose.
  view->GetDataSeries()->GetAxis3DSeries(0)->miRequiredSettings |= OzProjectData::UsesComponent2;
  tasks->GetContent().Update(view);
  EXPECT_FALSE(Hosts(tasks->m_zComponentCombo));
  EXPECT_TRUE(Hosts(tasks->m_xComponentCombo));
}

TEST_F(PlotTasksWindowTest, TheReferenceSpectrumLinkChoosesTheAveragedObservations) {
  auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
  OzProjectData* corr = Vector("WaveCorr");
  corr->mIndexes1 = {5};
  corr->mIndexes2 = {5, 6};
  series->AddSeries(corr, 0);
  series->SetXAxisSeries(0, Vector("Num"));
  series->SetPredictions({0});
  OzmiraPlotView* plot = Open(series, "Wavelength Correlation");
  ASSERT_NE(plot, nullptr);
  CXTPTaskPanelItem* link = tasks->FindItem(PlotTaskReferenceSpectrum);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(std::string(link->GetCaption()), "Select reference spectrum");

  // The dialog starts from the request's list; OK stores the checked rows
  // and redraws once.
  std::vector<int> shown;
  driver.ScriptModal(ReferenceSpectraDlg::kTemplateId, [&](CDialog& d) {
    auto& dialog = dynamic_cast<ReferenceSpectraDlg&>(d);
    CXTPReportControl& report = dialog.GetReport();
    for (int i = 0; i < report.GetRowCount(); ++i)
      if (report.GetRow(i)->GetRecord()->GetItem(0)->IsChecked()) shown.push_back(i + 1);
    report.GetRow(1)->GetRecord()->GetItem(0)->SetChecked(TRUE);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(CountSeriesChanges(plot, [&] { tasks->ClickItem(link); }), 1);
  EXPECT_EQ(shown, (std::vector<int>{5}));
  EXPECT_EQ(plot->GetDataSeries()->GetSeries(0, 0)->mIndexes1, (std::vector<int>{2, 5}));

  // Cancel leaves the list and the plot as they were.
  link = tasks->FindItem(PlotTaskReferenceSpectrum);
  ASSERT_NE(link, nullptr);
  driver.ScriptModal(ReferenceSpectraDlg::kTemplateId, [&](CDialog& d) { driver.Click(d, IDCANCEL); });
  EXPECT_EQ(CountSeriesChanges(plot, [&] { tasks->ClickItem(link); }), 0);
  EXPECT_EQ(plot->GetDataSeries()->GetSeries(0, 0)->mIndexes1, (std::vector<int>{2, 5}));
}

}  // namespace

namespace {

// A name prompt that offers the answers in turn, as they stand when asked,
// keeping the validator's message for each one refused; the first accepted
// answer is the name, none is a cancel. The prompt is checked when given.
PlotTasks::NameAsker AnswersInTurn(const std::vector<std::string>& answers, std::vector<std::string>& refusals,
                                   const char* wantedTitle, const char* wantedPrompt = nullptr) {
  return [&answers, &refusals, wantedTitle, wantedPrompt](const char* title, const char* prompt,
                                                          SecondaryIDNameValidator& validator) {
    EXPECT_STREQ(title, wantedTitle);
    if (wantedPrompt != nullptr) {
      EXPECT_STREQ(prompt, wantedPrompt);
    }
    for (const std::string& a : answers) {
      if (validator.IsValid(a.c_str())) return CString(a.c_str());
      refusals.push_back(validator.GetErrorMessage());
    }
    return CString();
  };
}

std::vector<int> GroupIds(PlotTasks& tasks, int id) {
  std::vector<int> ids;
  CXTPTaskPanelGroup* g = tasks.FindGroup(id);
  for (int i = 0; g != nullptr && i < g->GetItemCount(); ++i) {
    CXTPTaskPanelGroupItem* item = g->GetAt(i);
    if (HWND control = item->GetControlHandle()) {
      if (CWnd* w = CWnd::FromHandle(control)) ids.push_back(w->GetDlgCtrlID());
    } else if (item->GetID() != 0) {
      ids.push_back(static_cast<int>(item->GetID()));
    }
  }
  return ids;
}

TEST_F(PlotTasksWindowTest, PredictionSetListShowsItsGroupsTasksAndNewNames) {
  auto* list = new PredictionsetListInterface(false);
  list->Fill(2);
  ASSERT_NE(OpenListView(list, "Set2"), nullptr);
  // The PLS model has Y: observed and predicted Y, then the X variables.
  EXPECT_EQ(GroupIds(*tasks, PlotTaskSettingsGroup),
            (std::vector<int>{PlotTaskPrimaryObservationNames, PlotTaskYVariables, PlotTaskPredictedYVariables,
                              PlotTaskXVariables}));
  EXPECT_EQ(GroupIds(*tasks, PlotTaskTasksGroup),
            (std::vector<int>{PlotTaskRenamePredictionSet, PlotTaskInsertObservation, PlotTaskDeleteObservations,
                              PlotTaskAddObservationNameColumn, PlotTaskAddVariableNameRow}));
  // They are links to click, after the idle pass of the commands as well.
  tasks->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  for (int i = 0; i < tasks->FindGroup(PlotTaskTasksGroup)->GetItemCount(); ++i)
    EXPECT_TRUE(tasks->FindGroup(PlotTaskTasksGroup)->GetAt(i)->GetEnabled()) << tasks->FindGroup(PlotTaskTasksGroup)->GetAt(i)->GetCaption();
  EXPECT_FALSE(tasks->FindGroup(PlotTaskApplyGroup)->IsVisible());
  CButton* x = tasks->GetCheckBox(PlotTaskXVariables);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->GetCheck(), list->IsGroupShown(3) ? 1 : 0);

  // Hiding the X variables hides the list's group 3.
  x->SetCheck(0);
  Notify(*x, BN_CLICKED);
  EXPECT_FALSE(list->IsGroupShown(3));
  x->SetCheck(1);
  Notify(*x, BN_CLICKED);
  EXPECT_TRUE(list->IsGroupShown(3));

  // New names: a variable name, "$" and 1024 characters are refused; the
  // first acceptable name becomes a column and the list waits for Apply.
  std::vector<std::string> answers = {"Chins", "A$B", std::string(1024, 'n')};
  std::vector<std::string> refusals;
  tasks->AskName = AnswersInTurn(answers, refusals, "Add Observation Name Column");
  const int columns = list->GetCols();
  tasks->OnAddIdName(true);
  EXPECT_EQ(list->GetCols(), columns);
  ASSERT_EQ(refusals.size(), 3u);
  EXPECT_EQ(refusals[0], "The name already exist.");
  answers.push_back("Site?*");
  tasks->OnAddIdName(true);
  EXPECT_EQ(list->GetCols(), columns + 1);
  EXPECT_TRUE(list->IsModified());
  EXPECT_TRUE(tasks->FindGroup(PlotTaskApplyGroup)->IsVisible());
  EXPECT_EQ(GroupIds(*tasks, PlotTaskApplyGroup), (std::vector<int>{PlotTaskApply}));
}

// With a second observation ID the prediction-set list offers its names
// too; that three-state box never stays half set: a click that leaves it
// indeterminate hides the names.
TEST_F(PlotTasksWindowTest, SecondaryObservationNamesAreShownOrHiddenNeverHalfway) {
  const size_t observations = project.GetObservationNames().at(0).size();
  ASSERT_GT(observations, 0u);
  std::vector<CString> sites;
  for (size_t i = 0; i < observations; ++i) sites.push_back(i % 2 == 0 ? "North" : "South");
  ASSERT_GT(project.SetObservationIDColumn(1, "Site", sites), 0);
  auto* list = new PredictionsetListInterface(false);
  list->Fill(2);
  ASSERT_NE(OpenListView(list, "Set2"), nullptr);
  const std::vector<int> ids = GroupIds(*tasks, PlotTaskSettingsGroup);
  ASSERT_GE(ids.size(), 2u);
  EXPECT_EQ(ids[0], PlotTaskPrimaryObservationNames);
  EXPECT_EQ(ids[1], PlotTaskSecondaryObservationNames);
  CButton* secondary = tasks->GetCheckBox(PlotTaskSecondaryObservationNames);
  ASSERT_NE(secondary, nullptr);
  EXPECT_EQ(secondary->GetCheck(), list->IsGroupShown(1) ? 1 : 0);

  secondary->SetCheck(1);
  Notify(*secondary, BN_CLICKED);
  EXPECT_TRUE(list->IsGroupShown(1));
  secondary->SetCheck(2);
  Notify(*secondary, BN_CLICKED);
  EXPECT_EQ(secondary->GetCheck(), 0);
  EXPECT_FALSE(list->IsGroupShown(1));
}

}  // namespace

namespace {

TEST_F(PlotTasksWindowTest, FindPaneMarksWhatATypedConditionFinds) {
  main->GetDockingPaneManager().ShowPane(CMainFrame::kFindPane);
  FindTasks* find = main->GetFindTasks();
  ASSERT_NE(find, nullptr);
  EXPECT_EQ(find->GetFindMode(), FindSearch::VariableMode);
  // A scores plot shows observations: the pane follows it.
  ASSERT_NE(OpenScores(), nullptr);
  ASSERT_EQ(find->GetFindMode(), FindSearch::ObservationMode);
  CComboBox* fields = find->GetFieldCombo(0);
  ASSERT_NE(fields, nullptr);
  int chins = -1;
  for (int i = 0; i < fields->GetCount(); ++i) {
    CString text;
    fields->GetLBText(i, text);
    if (text == "Chins") chins = i;
  }
  ASSERT_GE(chins, 0);
  // Each control tells its form, which passes it on to the pane.
  auto notify = [&](CWnd& control, UINT code) {
    control.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(control.GetDlgCtrlID(), code),
                                     reinterpret_cast<LPARAM>(control.GetSafeHwnd()));
  };
  int marked = 0;
  boost::signals2::scoped_connection counting =
      ApplicationSignals::Instance().MarkingChanged.connect([&](OzDataSeriesHolder*) { ++marked; });
  fields->SetCurSel(chins);
  notify(*fields, CBN_SELCHANGE);
  CComboBox* operators = find->GetOperatorCombo(0);
  int greater = -1;
  for (int i = 0; i < operators->GetCount(); ++i) {
    CString text;
    operators->GetLBText(i, text);
    if (text == "is greater than") greater = i;
  }
  ASSERT_GE(greater, 0);
  operators->SetCurSel(greater);
  notify(*operators, CBN_SELCHANGE);
  CComboBox* value = find->GetValueBox(0);
  value->SetWindowText("10");
  notify(*value, EN_CHANGE);
  driver.AdvanceClock(99);
  EXPECT_EQ(marked, 0);
  driver.AdvanceClock(1);
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(std::string(find->GetGroups().Groups[0].Condition.GetSummary()), "Chins > 10");
  // The exercises of the public linnerud data: Chins above 10.
  const auto reference = linnerudtest::Reference();
  size_t expected = 0;
  for (const auto& row : reference.at("LINNERUD_X"))
    if (row[0] > 10) ++expected;
  int model = 0;
  OzmiraProject* project = GetCurrentProject(false);
  EXPECT_EQ(project->GetMarkedItems().GetMarkedObservations(0, model).size(), expected);
}

// The field list holds one block per kind, each entry numbered within its
// block: observation ID columns before the variables when searching
// observations, variable ID rows before the observations when searching
// variables. A model change fills every list again with no field chosen,
// while the condition keeps its field.
TEST_F(PlotTasksWindowTest, FindPaneFieldListsComeInBlocksAndRefillWhenTheModelChanges) {
  FindTasks* find = ShowFindPaneOnScores();
  ASSERT_NE(find, nullptr);
  OzmiraProject* project = GetCurrentProject(false);
  auto expectBlocks = [&](VarObsIdComboBox& fields, const std::vector<std::pair<int, std::vector<CString>>>& blocks) {
    int position = 0;
    for (const auto& [kind, texts] : blocks)
      for (size_t i = 0; i < texts.size(); ++i, ++position) {
        SCOPED_TRACE(texts[i].GetString());
        ASSERT_LT(position, fields.GetCount());
        CString text;
        fields.GetLBText(position, text);
        EXPECT_EQ(std::string(text), std::string(texts[i]));
        fields.SetCurSel(position);
        int got = 0;
        EXPECT_EQ(fields.GetSelectedField(got), static_cast<int>(i));
        EXPECT_EQ(got, kind);
        EXPECT_EQ(fields.GetFieldPosition(kind, static_cast<int>(i) + 1), position);
      }
    EXPECT_EQ(fields.GetCount(), position);
  };
  VarObsIdComboBox* fields = find->GetFieldCombo(0);
  ASSERT_NE(fields, nullptr);
  EXPECT_EQ(fields->GetCurSel(), -1);
  int unchanged = 99;
  EXPECT_EQ(fields->GetSelectedField(unchanged), -1);
  EXPECT_EQ(unchanged, 99);
  expectBlocks(*fields, {{FindObservationIdColumn, project->GetObservationIDLabels()},
                         {FindVariableValues, project->GetVariableNameList()}});

  // "Situps", the second variable, is chosen by its number in its block.
  const int situps = fields->GetFieldPosition(FindVariableValues, 2);
  ASSERT_GE(situps, 0);
  fields->SetCurSel(situps);
  fields->GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(fields->GetDlgCtrlID(), CBN_SELCHANGE),
                                   reinterpret_cast<LPARAM>(fields->GetSafeHwnd()));
  const FindArguments& chosen = find->GetGroups().Groups[0].Condition;
  EXPECT_EQ(std::string(chosen.FieldName), "Situps");
  EXPECT_EQ(chosen.FieldKind, FindVariableValues);
  EXPECT_EQ(chosen.FieldIndex, 2);
  EXPECT_FALSE(chosen.IsText);

  ApplicationSignals::Instance().ModelChanged();
  fields = find->GetFieldCombo(0);
  ASSERT_NE(fields, nullptr);
  EXPECT_EQ(fields->GetCurSel(), -1);
  expectBlocks(*fields, {{FindObservationIdColumn, project->GetObservationIDLabels()},
                         {FindVariableValues, project->GetVariableNameList()}});
  EXPECT_EQ(std::string(find->GetGroups().Groups[0].Condition.FieldName), "Situps");
  EXPECT_EQ(find->GetGroups().Groups[0].Condition.FieldIndex, 2);

  find->SetFindMode(FindSearch::VariableMode);
  fields = find->GetFieldCombo(0);
  ASSERT_NE(fields, nullptr);
  const OzmiraProject::NameRows& observations = project->GetObservationNames();
  ASSERT_FALSE(observations.empty());
  expectBlocks(*fields, {{FindVariableIdRow, project->GetVariableIDLabels()}, {FindObservationValues, observations[0]}});
}

// A change of the application's theme leaves the Find pane as it draws
// itself: its push buttons in button theme 7 and its own panel theme (the
// remove signs of its group captions) with the colours of that theme, even
// where something had set another panel theme or spoilt its colours.
TEST_F(PlotTasksWindowTest, FindPaneKeepsItsColoursAndButtonThemeAfterAThemeChange) {
  main->GetDockingPaneManager().ShowPane(CMainFrame::kFindPane);
  FindTasks* find = main->GetFindTasks();
  ASSERT_NE(find, nullptr);
  auto* own = dynamic_cast<FindPaneTheme*>(find->GetPaintManager());
  ASSERT_NE(own, nullptr);
  const COLORREF captionBack = own->m_captionBack, panelBack = own->m_panelBack;
  const int before = UserSettings::Instance().GetTheme();
  int count = 0;
  UserSettings::GetThemes(count);
  for (int theme = 0; theme < count; ++theme) {
    SCOPED_TRACE(theme);
    find->SetTheme(xtpTaskPanelThemeNativeWinXP);
    find->GetPaintManager()->m_captionBack = RGB(1, 2, 3);
    UserSettings::Instance().SetTheme(theme);
    for (UINT id : {FindTasks::FindNowId, FindTasks::ResetId}) {
      auto* button = dynamic_cast<CXTPButton*>(find->GetPaneButton(id));
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->GetTheme(), FindTasks::kButtonTheme) << id;
    }
    ASSERT_NE(dynamic_cast<FindPaneTheme*>(find->GetPaintManager()), nullptr);
    EXPECT_EQ(find->GetPaintManager()->m_captionBack, captionBack);
    EXPECT_EQ(find->GetPaintManager()->m_panelBack, panelBack);
    EXPECT_EQ(find->CaptionSignOf(find->GetAt(0)), find->GetPaintManager()->GetCaptionSign(find->GetAt(0)));
  }
  UserSettings::Instance().SetTheme(before);
}

// The menu button of the Find pane's caption: what the pane finds, the
// current kind checked, a kind the active window does not show greyed.
TEST_F(PlotTasksWindowTest, FindPaneMenuButtonChoosesWhatThePaneFinds) {
  CXTPDockingPaneManager& panes = main->GetDockingPaneManager();
  panes.ShowPane(CMainFrame::kFindPane);
  FindTasks* find = main->GetFindTasks();
  ASSERT_NE(find, nullptr);
  CXTPDockingPane* dock = panes.FindPane(CMainFrame::kFindPane);
  ASSERT_NE(dock, nullptr);
  EXPECT_NE(0u, dock->GetOptions() & xtpPaneHasMenuButton);
  struct Case {
    const char* window;
    std::vector<std::pair<const char*, int>> vectors;  // name, group
    int choice;
    std::vector<std::string> menu;
    int modeAfter;
  };
  const Case cases[] = {
      // Observations only: variables cannot be chosen.
      {"scores", {{"t", 0}}, 2, {"Find Observations#1 checked", "Find Variables#2 grey"}, FindSearch::ObservationMode},
      // Both kinds: either may be chosen.
      {"scores and loadings", {{"t", 0}, {"p", 1}}, 2, {"Find Observations#1 checked", "Find Variables#2"},
       FindSearch::VariableMode},
      {"scores and loadings", {{"t", 0}, {"p", 1}}, 1, {"Find Observations#1", "Find Variables#2 checked"},
       FindSearch::ObservationMode},
  };
  for (const Case& c : cases) {
    auto* series = new OzDataSeries(OzDataSeries::Scatter, nullptr);
    for (const auto& [name, group] : c.vectors) series->AddSeries(Vector(name, 1), group);
    series->SetPredictions({0});
    ASSERT_NE(Open(series, c.window), nullptr) << c.window;
    const size_t menus = driver.PopupMenus().size();
    driver.ChoosePopupCommand(static_cast<UINT>(c.choice));
    panes.OvPressMenuButton(CMainFrame::kFindPane);
    ASSERT_EQ(menus + 1, driver.PopupMenus().size()) << c.window << ": no menu";
    EXPECT_EQ(c.menu, driver.PopupMenus().back()) << c.window;
    EXPECT_EQ(c.modeAfter, find->GetFindMode()) << c.window << ", chose " << c.choice;
  }
  EXPECT_EQ(std::string(dock->GetTitle()), "Find Observations");
}

TEST_F(PlotTasksWindowTest, FindPaneCaptionsSecondOperatorsAndTwoGroups) {
  main->GetDockingPaneManager().ShowPane(CMainFrame::kFindPane);
  FindTasks* find = main->GetFindTasks();
  ASSERT_NE(find, nullptr);
  CXTPDockingPane* dock = main->GetDockingPaneManager().FindPane(CMainFrame::kFindPane);
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(std::string(dock->GetTitle()), "Find Variables");
  EXPECT_FALSE(find->GetPaneButton(FindTasks::TwoGroupsBoxId)->IsWindowEnabled());
  ASSERT_NE(OpenScores(), nullptr);
  ASSERT_EQ(find->GetFindMode(), FindSearch::ObservationMode);
  EXPECT_EQ(std::string(dock->GetTitle()), std::string(find->GetPaneTitle()));
  EXPECT_EQ(std::string(dock->GetTabCaption()), "Find");
  EXPECT_NE(std::string(dock->GetTitle()), "Find Variables");
  EXPECT_TRUE(find->GetPaneButton(FindTasks::TwoGroupsBoxId)->IsWindowEnabled());

  // "Find now" and the reset button show the find and clear commands'
  // pictures; the check boxes' captions are not cut at the pane's right:
  // each box is inside the pane and holds its caption, on one line or, when
  // that is too long, broken on more.
  {
    struct PictureCase {
      UINT button;
      UINT command;
    };
    for (const PictureCase& c : {PictureCase{FindTasks::FindNowId, 57636u}, PictureCase{FindTasks::ResetId, 57632u}}) {
      auto* button = dynamic_cast<CXTPButton*>(find->GetPaneButton(c.button));
      ASSERT_NE(button, nullptr) << c.button;
      EXPECT_EQ(button->GetIconCommand(), c.command) << c.button;
    }
    CRect client;
    find->GetClientRect(&client);
    for (UINT id : {FindTasks::TwoGroupsBoxId, FindTasks::AutoFindBoxId}) {
      CButton* box = find->GetPaneButton(id);
      CRect r;
      box->GetWindowRect(&r);
      find->ScreenToClient(&r);
      EXPECT_LE(r.right, client.right) << id;
      CString text;
      box->GetWindowText(text);
      CClientDC dc(box);
      CRect line(0, 0, 10000, 0);
      dc.DrawText(text, &line, DT_LEFT | DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
      CRect broken(0, 0, r.Width() - 17, 0);
      dc.DrawText(text, &broken, DT_LEFT | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
      const bool fitsOnOneLine = line.Width() <= r.Width() - 17;
      EXPECT_TRUE(fitsOnOneLine || ((box->GetStyle() & BS_MULTILINE) != 0 && broken.Height() <= r.Height()))
          << text.GetString() << ": " << line.Width() << " wide in " << r.Width() - 17 << ", box " << r.Height() << " high";
    }
  }

  auto notify = [&](CWnd& control, UINT code) {
    find->SendMessage(WM_COMMAND, MAKEWPARAM(control.GetDlgCtrlID(), code),
                      reinterpret_cast<LPARAM>(control.GetSafeHwnd()));
  };
  auto choose = [&](CComboBox& combo, const std::string& text) {
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString item;
      combo.GetLBText(i, item);
      if (text == item.GetString()) {
        combo.SetCurSel(i);
        notify(combo, CBN_SELCHANGE);
        return true;
      }
    }
    return false;
  };
  auto clickCaption = [&](int g, bool onSign) {
    const CRect caption = find->GetAt(g)->GetCaptionRect();
    const CPoint point = onSign ? FindTasks::RemoveSignBox(caption).CenterPoint() : CPoint(caption.left + 4, caption.CenterPoint().y);
    find->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
  };
  auto captions = [&] {
    std::vector<std::string> out;
    for (const FindPaneGroups::Group& g : find->GetGroups().Groups) out.push_back(g.Caption.GetString());
    return out;
  };
  int marked = 0;
  boost::signals2::scoped_connection counting =
      ApplicationSignals::Instance().MarkingChanged.connect([&](OzDataSeriesHolder*) { ++marked; });
  OzmiraProject* project = GetCurrentProject(false);
  const auto reference = linnerudtest::Reference();
  auto markedCount = [&] {
    int model = 0;
    return project->GetMarkedItems().GetMarkedObservations(0, model).size();
  };

  // Chins above 15, then a second value typed without a second operator:
  // the other tail, joined with "or".
  ASSERT_TRUE(choose(*find->GetFieldCombo(0), "Chins"));
  ASSERT_TRUE(choose(*find->GetOperatorCombo(0), "is greater than"));
  find->GetValueBox(0)->SetWindowText("15");
  notify(*find->GetValueBox(0), EN_CHANGE);
  EXPECT_FALSE(find->GetAndButton(0)->IsWindowEnabled());
  find->GetValue2Box(0)->SetWindowText("5");
  notify(*find->GetValue2Box(0), EN_CHANGE);
  EXPECT_EQ(find->GetOrButton(0)->GetCheck(), 1);
  EXPECT_EQ(find->GetAndButton(0)->GetCheck(), 0);
  EXPECT_TRUE(find->GetAndButton(0)->IsWindowEnabled());
  CString second;
  find->GetOperator2Combo(0)->GetLBText(find->GetOperator2Combo(0)->GetCurSel(), second);
  EXPECT_EQ(std::string(second), "is less than");
  driver.AdvanceClock(100);
  EXPECT_EQ(marked, 1);
  size_t either = 0, both = 0;
  for (const auto& row : reference.at("LINNERUD_X")) {
    if (row[0] > 15 || row[0] < 5) ++either;
    if (row[0] > 15 && row[0] < 5) ++both;
  }
  EXPECT_EQ(markedCount(), either);
  // "and" asks for both tails at once: none.
  notify(*find->GetAndButton(0), BN_CLICKED);
  EXPECT_EQ(find->GetGroups().Groups[0].Condition.Conjunction, static_cast<int>(FindConjunctionAnd));
  EXPECT_EQ(find->GetAndButton(0)->GetCheck(), 1);
  EXPECT_EQ(find->GetOrButton(0)->GetCheck(), 0);
  driver.AdvanceClock(100);
  EXPECT_EQ(marked, 2);
  EXPECT_EQ(markedCount(), both);

  // Opening the last "And..." group adds a collapsed one below it.
  ASSERT_EQ(find->GetGroupCount(), 2);
  clickCaption(1, false);
  ASSERT_EQ(find->GetGroupCount(), 3);
  EXPECT_TRUE(find->GetGroups().Groups[1].Expanded);
  EXPECT_FALSE(find->GetGroups().Groups[2].Expanded);
  // Closing the first group shows its condition in the caption.
  clickCaption(0, false);
  const std::string summary = find->GetGroups().Groups[0].Condition.GetSummary().GetString();
  EXPECT_EQ(captions(), (std::vector<std::string>{"Find " + summary, "And...", "And..."}));
  // Every group but the last carries the cross, where the panel's look
  // puts it (the screen's button for it clicks there).
  auto signs = [&] {
    std::vector<int> out;
    for (int g = 0; g < find->GetGroupCount(); ++g) out.push_back(find->GetPaintManager()->GetCaptionSign(find->GetAt(g)));
    return out;
  };
  EXPECT_EQ(signs(), (std::vector<int>{xtpTaskCaptionSignRemove, xtpTaskCaptionSignRemove, xtpTaskCaptionSignExpand}));
  for (int g = 0; g < 2; ++g)
    EXPECT_EQ(find->GetPaintManager()->GetCaptionSignRect(find->GetAt(g), find->GetAt(g)->GetCaptionRect()),
              FindTasks::RemoveSignBox(find->GetAt(g)->GetCaptionRect()))
        << g;
  {
    // The panel's picture: the red cross through the middle of the first
    // two groups' boxes, and none in the last one's.
    const std::string path = PathOf("find-pane.png");
    ASSERT_TRUE(driver.RenderPng(*find, path));
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    // Pixels of the cross's colour, or near it where the strokes are
    // smoothed, in the 8 by 8 square about the box's middle.
    auto crossPixels = [&](CPoint middle) {
      const unsigned char* data = cairo_image_surface_get_data(picture);
      int n = 0;
      for (int y = middle.y - 4; y <= middle.y + 4; ++y)
        for (int x = middle.x - 4; x <= middle.x + 4; ++x) {
          const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(picture))[x];
          const int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
          n += std::abs(r - GetRValue(FindPaneTheme::kCrossColour)) < 40 && std::abs(g - GetGValue(FindPaneTheme::kCrossColour)) < 40 &&
               std::abs(b - GetBValue(FindPaneTheme::kCrossColour)) < 40;
        }
      return n;
    };
    for (int g = 0; g < 3; ++g) {
      const int n = crossPixels(FindTasks::RemoveSignBox(find->GetAt(g)->GetCaptionRect()).CenterPoint());
      if (g < 2)
        EXPECT_GE(n, 12) << "group " << g << ": " << n << " pixels of the cross";
      else
        EXPECT_EQ(n, 0) << "the last group";
    }
    cairo_surface_destroy(picture);
  }
  // The cross of the first group removes it; the next one becomes "Find"
  // and the search waits 500 ms.
  clickCaption(0, true);
  EXPECT_EQ(captions(), (std::vector<std::string>{"Find", "And..."}));
  ASSERT_EQ(find->GetGroupCount(), 2);
  // The last group has no cross: a click there only opens or closes it.
  clickCaption(1, true);
  EXPECT_EQ(find->GetGroupCount(), 3);

  // Two selection groups, then back; reset keeps the marks.
  CButton* two = find->GetPaneButton(FindTasks::TwoGroupsBoxId);
  two->SetCheck(1);
  notify(*two, BN_CLICKED);
  EXPECT_TRUE(find->GetGroups().IsTwoGroupMode());
  EXPECT_EQ(captions(), (std::vector<std::string>{"Group 1: find...", "Group 2: find..."}));
  EXPECT_EQ(signs(), (std::vector<int>{xtpTaskCaptionSignExpand, xtpTaskCaptionSignExpand})) << "no cross in two-group mode";
  EXPECT_EQ(two->GetCheck(), 1);
  notify(*two, BN_CLICKED);
  EXPECT_FALSE(find->GetGroups().IsTwoGroupMode());
  EXPECT_EQ(two->GetCheck(), 0);
  const size_t before = markedCount();
  notify(*find->GetPaneButton(FindTasks::ResetId), BN_CLICKED);
  EXPECT_EQ(captions(), (std::vector<std::string>{"Find", "And..."}));
  EXPECT_EQ(markedCount(), before);

  // Without automatic finding a change waits for "Find now".
  CButton* automatic = find->GetPaneButton(FindTasks::AutoFindBoxId);
  EXPECT_EQ(automatic->GetCheck(), 1);
  notify(*automatic, BN_CLICKED);
  EXPECT_EQ(automatic->GetCheck(), 0);
  ASSERT_TRUE(choose(*find->GetFieldCombo(0), "Chins"));
  ASSERT_TRUE(choose(*find->GetOperatorCombo(0), "is greater than"));
  find->GetValueBox(0)->SetWindowText("10");
  notify(*find->GetValueBox(0), EN_CHANGE);
  const int seen = marked;
  driver.AdvanceClock(1000);
  EXPECT_EQ(marked, seen);
  notify(*find->GetPaneButton(FindTasks::FindNowId), BN_CLICKED);
  EXPECT_EQ(marked, seen + 1);
}

}  // namespace

namespace {

std::vector<int>& DeleteAnswers() {
  static std::vector<int> answers;
  return answers;
}
std::vector<std::string>& DeleteQuestions() {
  static std::vector<std::string> asked;
  return asked;
}
int AnswerDeleteQuestion(CWnd*, const char* text, const char*, UINT) {
  DeleteQuestions().push_back(text != nullptr ? text : "");
  if (DeleteAnswers().empty()) return IDNO;
  const int answer = DeleteAnswers().front();
  DeleteAnswers().erase(DeleteAnswers().begin());
  return answer;
}

TEST_F(PlotTasksWindowTest, DeletingObservationsAsksFirst) {
  auto* list = new PredictionsetListInterface(false);
  list->Fill(2);
  ASSERT_NE(OpenListView(list, "Set2"), nullptr);
  const int rows = list->GetRows();
  ASSERT_GT(rows, 4);
  const OvMessageBoxHandler previous = OvSetMessageBoxHandler(&AnswerDeleteQuestion);
  DeleteQuestions().clear();
  // The header row and two observations: only the observations go.
  const CPoint from(1, 1), to(1, 3);
  list->SetSelection(&from, &to, 1);
  DeleteAnswers() = {IDNO};
  tasks->OnDeleteObservations();
  EXPECT_EQ(list->GetRows(), rows);
  ASSERT_EQ(DeleteQuestions().size(), 1u);
  EXPECT_NE(DeleteQuestions()[0].find("from the predictionset. Do you want to continue?"), std::string::npos);
  DeleteAnswers() = {IDYES};
  tasks->OnDeleteObservations();
  EXPECT_EQ(list->GetRows(), rows - 2);
  EXPECT_TRUE(list->IsModified());
  OvSetMessageBoxHandler(previous);
}

}  // namespace

namespace {

TEST_F(PlotTasksWindowTest, VariableListShowsTogetherWhatIsChecked) {
  OzmiraPlotView* plot = OpenChinsLine(false);
  ASSERT_NE(plot, nullptr);
  MultiVariableCombo& variables = tasks->m_variablesCombo;
  ASSERT_TRUE(Hosts(variables));
  // Three exercises, three measurements, their predictions, two scores.
  const VariableListCounts& n = variables.GetCounts();
  EXPECT_EQ(n.X, 3);
  EXPECT_EQ(n.Y, 3);
  EXPECT_EQ(n.Components, 2);
  ASSERT_EQ(variables.GetCount(), 11);
  EXPECT_EQ(Items(variables)[6], "Pred. " + Items(variables)[3]);
  EXPECT_EQ(Items(variables)[10], "Scores t[2]");
  EXPECT_TRUE(variables.GetCheck(0));
  variables.SetCheck(3, true);
  variables.SetCheck(10, true);
  EXPECT_EQ(CountSeriesChanges(plot, [&] { Notify(variables, CBN_CLOSEUP); }), 1);
  const OzDataSeries* now = plot->GetDataSeries();
  ASSERT_EQ(now->GetSeriesCount(0), 3);
  EXPECT_EQ(std::string(now->GetSeries(0, 0)->GetName()), "XVar");
  EXPECT_EQ(std::string(now->GetSeries(0, 1)->GetName()), "YVar");
  EXPECT_EQ(now->GetSeries(0, 1)->miIndex1, 1);
  EXPECT_EQ(std::string(now->GetSeries(0, 2)->GetName()), "t");
  EXPECT_EQ(now->GetSeries(0, 2)->miComponent1, 2);
  // Refilled: the three stay checked.
  for (int i = 0; i < variables.GetCount(); ++i) EXPECT_EQ(variables.GetCheck(i), i == 0 || i == 3 || i == 10) << i;
}

// The observation list of a plot of observations' values names them by
// their primary IDs, as the lists do: the model's observations for the
// workset, the rows of the prediction set shown (Set2 holds the first
// five men, Set3 the next five; the project keeps their identifiers apart
// from the workset's with "_1", as the prediction-set list shows them).
TEST_F(PlotTasksWindowTest, TheObservationListNamesTheShownObservationsByTheirIDs) {
  const auto men = [](int first, int last, const char* suffix = "") {
    std::vector<std::string> names{"Select all", "Select none"};
    for (int i = first; i <= last; ++i) names.push_back("m" + std::to_string(i) + suffix);
    return names;
  };
  struct Case {
    int predictionSet;
    std::vector<std::string> expected;
  };
  const Case cases[] = {{0, men(1, 20)}, {2, men(1, 5, "_1")}, {3, men(6, 10, "_1")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.predictionSet);
    auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
    OzProjectData* values = Vector("XObs");
    values->mIndexes1 = {1, 2};
    series->AddSeries(values, 0);
    series->SetXAxisSeries(0, Vector("Num"));
    series->SetPredictions({c.predictionSet});
    ASSERT_NE(Open(series, "Line Plot"), nullptr);
    MultiObservationCombo& observations = tasks->m_observationsCombo;
    ASSERT_TRUE(Hosts(observations));
    EXPECT_EQ(Items(observations), c.expected);
    EXPECT_TRUE(observations.GetCheck(2));
    EXPECT_TRUE(observations.GetCheck(3));
    EXPECT_FALSE(observations.GetCheck(4));
  }
}

}  // namespace

namespace {

TEST_F(PlotTasksWindowTest, DatasetListAppliesItsNewIdentifierColumn) {
  auto* list = new DatasetListInterface(true, false);
  list->Fill();
  ASSERT_NE(OpenListView(list, "Dataset"), nullptr);
  EXPECT_EQ(GroupIds(*tasks, PlotTaskTasksGroup),
            (std::vector<int>{PlotTaskAddObservationNameColumn, PlotTaskAddVariableNameRow, PlotTaskAddVariable}));
  EXPECT_FALSE(tasks->FindGroup(PlotTaskApplyGroup)->IsVisible());
  tasks->AskName = [](const char*, const char*, SecondaryIDNameValidator&) { return CString("Site"); };
  tasks->OnAddIdName(true);
  ASSERT_TRUE(list->IsModified());
  ASSERT_EQ(GroupIds(*tasks, PlotTaskApplyGroup), (std::vector<int>{PlotTaskApply}));
  int told = 0;
  boost::signals2::scoped_connection counting =
      ApplicationSignals::Instance().ObservationInfoChanged.connect([&](int dataset) {
        ++told;
        EXPECT_EQ(dataset, -1);
      });
  Notify(*tasks->GetCheckBox(PlotTaskApply), BN_CLICKED);
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(list->IsModified());
  EXPECT_FALSE(tasks->FindGroup(PlotTaskApplyGroup)->IsVisible());
  const std::vector<CString>& labels = GetCurrentProject(false)->GetObservationIDLabels();
  EXPECT_NE(std::find(labels.begin(), labels.end(), CString("Site")), labels.end());
}

}  // namespace

namespace {

class PlotTasksStatisticsTest : public PlotTasksWindowTest {};

TEST_F(PlotTasksStatisticsTest, StatisticsListShowsAndHidesItsColumns) {
  auto* list = new DescriptiveStatisticsListInterface;
  list->Build();
  ASSERT_NE(OpenListView(list, "Descriptive Statistics"), nullptr);
  // A PLS model: no class comparison, so no p-values.
  OzmiraProject* project = GetCurrentProject(false);
  std::vector<int> expected = {PlotTaskPrimaryVariableNames};
  if (project->GetVariableIDLabels().size() > 1) expected.push_back(PlotTaskSecondaryVariableNames);
  for (int id : {PlotTaskAverage, PlotTaskStdDev, PlotTaskNonMissingCount}) expected.push_back(id);
  std::vector<int> boxes;
  for (int id : GroupIds(*tasks, PlotTaskSettingsGroup))
    if (id >= PlotTaskPrimaryVariableNames && id <= PlotTaskNonMissingCount) boxes.push_back(id);
  EXPECT_EQ(boxes, expected);
  EXPECT_EQ(GroupIds(*tasks, PlotTaskSettingsGroup).back(), PlotTaskNonMissingCount);

  // Each statistic box hides and shows its own column.
  const struct {
    int id;
    const char* statistic;
  } statistics[] = {{PlotTaskAverage, "VarAvg"}, {PlotTaskStdDev, "StdDev"}, {PlotTaskNonMissingCount, "N"}};
  for (const auto& s : statistics) {
    CButton* box = tasks->GetCheckBox(s.id);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetCheck(), 1) << s.statistic;
    box->SetCheck(0);
    Notify(*box, BN_CLICKED);
    EXPECT_FALSE(list->IsStatisticShown(s.statistic)) << s.statistic;
    for (const auto& other : statistics) {
      if (other.id != s.id) {
        EXPECT_TRUE(list->IsStatisticShown(other.statistic)) << other.statistic;
      }
    }
    box->SetCheck(1);
    Notify(*box, BN_CLICKED);
    EXPECT_TRUE(list->IsStatisticShown(s.statistic)) << s.statistic;
  }
  // The primary variable names.
  CButton* names = tasks->GetCheckBox(PlotTaskPrimaryVariableNames);
  EXPECT_EQ(names->GetCheck(), list->IsVariableIdShown(1) ? 1 : 0);
  names->SetCheck(0);
  Notify(*names, BN_CLICKED);
  EXPECT_FALSE(list->IsVariableIdShown(1));
  names->SetCheck(1);
  Notify(*names, BN_CLICKED);
  EXPECT_TRUE(list->IsVariableIdShown(1));
}

}  // namespace

namespace {

TEST_F(PlotTasksStatisticsTest, ADiscriminantModelsStatisticsChooseTheirClasses) {
  // The PLS-DA model of the classes K1 (observations 1-7), K2, K3 in place
  // of the linnerud PLS model.
  project.Close();
  open = false;
  const std::string classes = PathOf("classes.otp");
  linnerudtest::WriteClassModelsProject(classes, folder, 2, {"K2", "K1"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(project.Open(classes.c_str()));
  open = true;
  auto* list = new DescriptiveStatisticsListInterface;
  list->Build();
  ASSERT_NE(OpenListView(list, "Descriptive Statistics"), nullptr);
  ASSERT_TRUE(Hosts(tasks->m_classCombo));
  EXPECT_EQ(Items(tasks->m_classCombo), (std::vector<std::string>{"K1", "K2", "K3"}));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(tasks->m_classCombo.GetCheck(i)) << i;
  // The p-values compare the classes: their box comes with the model's
  // components.
  CButton* pValues = tasks->GetCheckBox(PlotTaskPValues);
  ASSERT_TRUE(Hosts(*pValues));
  EXPECT_TRUE(pValues->IsWindowEnabled());
  std::vector<int> ids = GroupIds(*tasks, PlotTaskSettingsGroup);
  const auto at = [&](int id) { return std::find(ids.begin(), ids.end(), id) - ids.begin(); };
  EXPECT_LT(at(-1), at(PlotTaskPrimaryVariableNames));
  EXPECT_LT(at(PlotTaskPValues), at(PlotTaskAverage));

  // Leaving K3 out recomputes the list for K1 and K2; closing the list
  // again unchanged does not.
  tasks->m_classCombo.SetCheck(2, FALSE);
  Notify(tasks->m_classCombo, CBN_CLOSEUP);
  EXPECT_EQ(list->GetClasses(), (std::vector<int>{1, 2}));
  EXPECT_FALSE(tasks->m_classCombo.GetCheck(2));
  Notify(tasks->m_classCombo, CBN_CLOSEUP);
  EXPECT_EQ(list->GetClasses(), (std::vector<int>{1, 2}));
}

}  // namespace

namespace {

// A report page of the document with an S-plot filtered list, as the
// report view holds it; removed from the document before it goes.
class PlotTasksReportTest : public PlotTasksWindowTest {
protected:
  void TearDown() override {
    if (document != nullptr) document->RemoveView(&report);
    report.DestroyWindow();
    host.DestroyWindow();
    PlotTasksWindowTest::TearDown();
  }
  void ShowReport(const std::string& body) {
    document = GetOrCreateCurrentDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(host.Create(nullptr, "host", 0, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(report.Create(nullptr, "report", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1));
    document->AddView(&report);
    ASSERT_TRUE(report.LoadHTML("<html><head><title>Report</title></head><body>" + body + "</body></html>"));
  }
  static std::string Span(const char* data, const char* contents) {
    PlaceholderItem item("Favourite", "", "OvFavourite", data);
    return HtmlUtf8FromWide(PlaceholderUtilities::ToHTML(item, HtmlWideFromUtf8(contents).c_str(), true));
  }
  OzmiraDoc* document = nullptr;
  CWnd host;
  ReportView report;
};

TEST_F(PlotTasksReportTest, TheReportUpdateLinkShowsTheMarksInTheReport) {
  ASSERT_NO_FATAL_FAILURE(ShowReport(
      "<p>Summary</p><div>" +
      Span("<List Type='General'><Filter ApplyFilter='S-Plot'/><Group><Series Name='PCorr' Component1='1'/>"
           "</Group></List>",
           "stale table") +
      "</div>"));
  auto* series = new OzDataSeries(OzDataSeries::Scatter, nullptr);
  series->AddSeries(Vector("PCorr", 1), 0);
  series->SetXAxisSeries(0, Vector("p", 1));
  series->SetPredictions({0});
  OzmiraPlotView* splot = Open(series, "S-Plot");
  ASSERT_NE(splot, nullptr);
  // Without marks there is nothing to show in the report.
  EXPECT_EQ(tasks->FindItem(PlotTaskUpdateReport), nullptr);
  ASSERT_NE(tasks->FindItem(PlotTaskSelectDefault), nullptr);

  SelectedItems& marks = GetCurrentProject(false)->GetMarkedItems();
  int model = 0;
  marks.AddMarkedVariable(2, model);
  ApplicationSignals::Instance().MarkingChanged(nullptr);
  CXTPTaskPanelItem* link = tasks->FindItem(PlotTaskUpdateReport);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(std::string(link->GetCaption()), "Update S-Plot related plots and lists in the report");
  EXPECT_EQ(link->GetIconIndex(), kPlotTaskReportImage);

  tasks->ClickItem(link);
  HtmlDocument* page = report.GetHtmlDocument();
  ASSERT_NE(page, nullptr);
  std::shared_ptr<HtmlElement> element;
  ASSERT_EQ(FindFilteredSeriesPlaceholder(page, element), kPlaceholderFound);
  std::wstring data;
  element->GetAttribute(L"data", data);
  EXPECT_NE(data.find(L"ApplyFilter='selection'"), std::wstring::npos) << HtmlUtf8FromWide(data);
  EXPECT_EQ(data.find(L"'S-Plot'"), std::wstring::npos);
  EXPECT_EQ(element->InnerHTML().find(L"stale table"), std::wstring::npos) << "filled anew by the report helper";
  EXPECT_NE(page->Serialize().find("<p>Summary</p>"), std::string::npos);

  // A report without such placeholders offers no update.
  report.LoadHTML("<html><body><p>Nothing related</p></body></html>");
  ApplicationSignals::Instance().MarkingChanged(nullptr);
  EXPECT_EQ(tasks->FindItem(PlotTaskUpdateReport), nullptr);
}

TEST_F(PlotTasksWindowTest, AddVariableTakesANewNameAfterTheSelectedColumn) {
  auto* list = new DatasetListInterface(true, false);
  list->Fill();
  ASSERT_NE(OpenListView(list, "Dataset"), nullptr);
  EXPECT_EQ(GroupIds(*tasks, PlotTaskTasksGroup),
            (std::vector<int>{PlotTaskAddObservationNameColumn, PlotTaskAddVariableNameRow, PlotTaskAddVariable}));
  std::vector<std::string> answers = {"Chins", "A$B", std::string(1024, 'v'), "Strength"};
  std::vector<std::string> refusals;
  tasks->AskName = AnswersInTurn(answers, refusals, "Add Variable", "Enter name of the new variable.");
  const int columns = list->GetCols();
  // Column 3 (the second variable) selected: the new one follows it.
  const CPoint from(3, 2), to(3, 4);
  list->SetSelection(&from, &to, 1);
  tasks->OnAddVariable();
  ASSERT_EQ(refusals.size(), 3u);
  EXPECT_EQ(refusals[0], "The name already exist.");
  ASSERT_EQ(list->GetCols(), columns + 1);
  EXPECT_EQ(std::string(list->GetData(4, 1).GetString()), "Strength");
  EXPECT_EQ(std::string(list->GetData(5, 1).GetString()), "Jumps") << "the variables after it move on";
  EXPECT_TRUE(list->IsModified());
  EXPECT_EQ(GroupIds(*tasks, PlotTaskApplyGroup), (std::vector<int>{PlotTaskApply}));

  // A fresh list selects its first cell: the new variable follows the
  // identifier column.
  auto* other = new DatasetListInterface(true, false);
  other->Fill();
  ASSERT_NE(OpenListView(other, "Dataset"), nullptr);
  answers = {"Speed"};
  tasks->OnAddVariable();
  ASSERT_EQ(other->GetCols(), columns + 1);
  EXPECT_EQ(std::string(other->GetData(2, 1).GetString()), "Speed");
  EXPECT_EQ(std::string(other->GetData(3, 1).GetString()), "Chins");
  // Cancel adds nothing.
  answers.clear();
  tasks->OnAddVariable();
  EXPECT_EQ(other->GetCols(), columns + 1);
}

}  // namespace

namespace {

std::vector<std::string>& SwitchMessages() {
  static std::vector<std::string> told;
  return told;
}
int RecordSwitchMessage(CWnd*, const char* text, const char*, UINT) {
  SwitchMessages().push_back(text != nullptr ? text : "");
  return IDOK;
}

// The document's project is the SNV-filtered sibling of the linnerud
// project (observations 1 to 12, the other 8 a prediction set); the raw
// linnerud project of 20 observations is its connected project.
class PlotTasksConnectedProjectTest : public PlotTasksWindowTest {
protected:
  void SetUp() override {
    PlotTasksWindowTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string filtered = PathOf("linnerud_SNV.otp");
    ASSERT_NO_FATAL_FAILURE(linnerudtest::WriteProjectFile(filtered, folder, [](NCProject& nc) {
      auto parts = linnerudtest::LinnerudParts("Linnerud", 1, 12);
      projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
      ASSERT_NE(dataSet.Get(), nullptr);
      ASSERT_EQ(projecttest::SaveDefaultWorkset(nc, dataSet.Get(), ModelTypeE::PLSModel), 1);
      ASSERT_NO_FATAL_FAILURE(linnerudtest::FitComponents(nc, 1, 2));
      auto set = linnerudtest::LinnerudParts("Set2", 13, 20);
      projecttest::DataSetHold created(nc.CreateDataset(set.get(), false));
      ASSERT_NE(created.Get(), nullptr);
      nc.SetTransformState(1);
      SNVModel snv;
      ASSERT_TRUE(nc.SaveSpectralModel(&snv, NCProjectBase::SNVModelStream));
      nc.SetActiveModel(1, false);
    }));
    project.Close();
    ASSERT_TRUE(project.Open(filtered.c_str()));
    ASSERT_TRUE(raw.Open(path.c_str()));
    CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    hooks.getCurrentProject = [this](bool secondary) { return secondary ? (rawReachable ? &raw : nullptr) : &project; };
    hooks.showTaskDialog = [this](const TaskDialogRequest& request) {
      taskDialogs.push_back(request);
      return IDCLOSE;
    };
    InstallCurrentObjectHooks(hooks);
    previousHandler = OvSetMessageBoxHandler(&RecordSwitchMessage);
    SwitchMessages().clear();
  }
  void TearDown() override {
    OvSetMessageBoxHandler(previousHandler);
    if (app.m_pMainWnd != nullptr) app.m_pMainWnd->DestroyWindow();
    app.m_pMainWnd = nullptr;
    raw.Close();
    PlotTasksWindowTest::TearDown();
  }
  std::string ButtonCaption() {
    CString text;
    tasks->GetCheckBox(PlotTaskViewFilteredData)->GetWindowText(text);
    return text.GetString();
  }
  void ClickSwitch() { Notify(*tasks->GetCheckBox(PlotTaskViewFilteredData), BN_CLICKED); }

  OzmiraProject raw{true};
  bool rawReachable = true;
  std::vector<TaskDialogRequest> taskDialogs;
  OvMessageBoxHandler previousHandler = nullptr;
};

TEST_F(PlotTasksConnectedProjectTest, ADatasetListSwitchesToTheUnfilteredData) {
  auto* list = new DatasetListInterface(true, false);
  list->Fill();
  ASSERT_NE(OpenListView(list, "Dataset"), nullptr);
  const int filteredRows = list->GetRows();
  ASSERT_EQ(GroupIds(*tasks, PlotTaskSettingsGroup), (std::vector<int>{PlotTaskViewFilteredData}));
  ASSERT_TRUE(Hosts(*tasks->GetCheckBox(PlotTaskViewFilteredData)));
  EXPECT_EQ(ButtonCaption(), "View unfiltered data");

  ClickSwitch();
  EXPECT_TRUE(list->GetProjectSource());
  EXPECT_EQ(list->GetRows(), filteredRows + 8) << "the raw project's 20 observations";
  EXPECT_EQ(ButtonCaption(), "View filtered data");
  ClickSwitch();
  EXPECT_FALSE(list->GetProjectSource());
  EXPECT_EQ(list->GetRows(), filteredRows);
  EXPECT_TRUE(SwitchMessages().empty());

  // Without the raw-data project the list tells why and stays as it was.
  rawReachable = false;
  ClickSwitch();
  ASSERT_EQ(SwitchMessages().size(), 1u);
  EXPECT_EQ(SwitchMessages()[0], "No connected project found.");
  EXPECT_FALSE(list->GetProjectSource());
  EXPECT_EQ(list->GetRows(), filteredRows);
  EXPECT_EQ(ButtonCaption(), "View unfiltered data");
}

TEST_F(PlotTasksConnectedProjectTest, APredictionSetListThatCannotSwitchKeepsItsData) {
  auto* list = new PredictionsetListInterface(false);
  list->Fill(2);
  ASSERT_NE(OpenListView(list, "Set2"), nullptr);
  const int rows = list->GetRows();
  const std::vector<int> settings = GroupIds(*tasks, PlotTaskSettingsGroup);
  ASSERT_FALSE(settings.empty());
  EXPECT_EQ(settings.front(), PlotTaskViewFilteredData);
  rawReachable = false;
  ClickSwitch();
  ASSERT_EQ(SwitchMessages().size(), 1u);
  EXPECT_FALSE(list->GetProjectSource()) << "back on the project it can show";
  EXPECT_EQ(list->GetRows(), rows);
  EXPECT_EQ(ButtonCaption(), "View unfiltered data");
}

}  // namespace

namespace {

TEST_F(PlotTasksWindowTest, FindPaneValuePopupPicksTheTopCount) {
  FindTasks* find = ShowFindPaneOnScores();
  ASSERT_NE(find, nullptr);
  auto notify = [&](CWnd& control, UINT code) {
    find->SendMessage(WM_COMMAND, MAKEWPARAM(control.GetDlgCtrlID(), code),
                      reinterpret_cast<LPARAM>(control.GetSafeHwnd()));
  };
  auto choose = [&](CComboBox& list, const char* wanted) {
    for (int i = 0; i < list.GetCount(); ++i) {
      CString text;
      list.GetLBText(i, text);
      if (text == wanted) {
        list.SetCurSel(i);
        notify(list, CBN_SELCHANGE);
        return true;
      }
    }
    return false;
  };
  FindItemComboBox* value = find->GetValueBox(0);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->GetValuePopup(), nullptr) << "no field chosen yet";
  ASSERT_TRUE(choose(*find->GetFieldCombo(0), "Chins"));
  ASSERT_TRUE(choose(*find->GetOperatorCombo(0), "is greater than or equal to"));
  value = find->GetValueBox(0);
  CXTPPopupBar* popup = value->GetValuePopup();
  ASSERT_NE(popup, nullptr);
  // "Is greater than or equal to" offers only the top sliders.
  EXPECT_EQ(popup->GetControls()->FindControl(FindSliderBottomCount), nullptr);
  CXTPControl* topCount = popup->GetControls()->FindControl(FindSliderTopCount);
  ASSERT_NE(topCount, nullptr);
  int marked = 0;
  boost::signals2::scoped_connection counting =
      ApplicationSignals::Instance().MarkingChanged.connect([&](OzDataSeriesHolder*) { ++marked; });
  ASSERT_TRUE(topCount->ChooseEntry(3));
  // The third largest number of chins of the public linnerud data.
  std::vector<double> chins;
  const auto reference = linnerudtest::Reference();
  for (const auto& row : reference.at("LINNERUD_X")) chins.push_back(row[0]);
  std::sort(chins.begin(), chins.end());
  const double third = chins[chins.size() - 3];
  CString text;
  value->GetWindowText(text);
  EXPECT_EQ(std::stod(text.GetString()), third);
  EXPECT_EQ(find->GetGroups().Groups[0].Condition.Value1, text);
  driver.AdvanceClock(100);
  EXPECT_EQ(marked, 1);
  size_t expected = 0;
  for (double c : chins) expected += c >= third ? 1 : 0;
  int model = 0;
  EXPECT_EQ(GetCurrentProject(false)->GetMarkedItems().GetMarkedObservations(0, model).size(), expected);

  // Typing goes the same way as a pick.
  value->SetWindowText("12");
  notify(*value, CBN_EDITCHANGE);
  EXPECT_EQ(std::string(find->GetGroups().Groups[0].Condition.Value1.GetString()), "12");
}

// Chooses the entry of that text as the user does; false without one.
bool ChooseFindPaneEntry(CComboBox& list, const char* wanted) {
  for (int i = 0; i < list.GetCount(); ++i) {
    CString text;
    list.GetLBText(i, text);
    if (text == wanted) {
      list.ChooseEntry(i);
      return true;
    }
  }
  return false;
}

// A click into the value box's text puts the keys there: a value typed
// after it is the condition's and finds what it says, where the popup had
// opened over the box and taken the keys. Its arrow opens the popup.
TEST_F(PlotTasksWindowTest, FindPaneValueBoxKeepsAValueTypedAfterAClickIntoIt) {
  FindTasks* find = ShowFindPaneOnScores();
  ASSERT_NE(find, nullptr);
  const auto choose = ChooseFindPaneEntry;
  ASSERT_TRUE(choose(*find->GetFieldCombo(0), "Chins"));
  ASSERT_TRUE(choose(*find->GetOperatorCombo(0), "is greater than or equal to"));
  FindItemComboBox* value = find->GetValueBox(0);
  ASSERT_NE(value, nullptr);
  CRect box;
  value->GetClientRect(&box);
  const std::size_t popupsBefore = driver.PopupMenus().size();
  driver.PressMouse(*value, CPoint(box.left + 4, box.Height() / 2));
  driver.ReleaseMouse(*value, CPoint(box.left + 4, box.Height() / 2));
  EXPECT_EQ(driver.PopupMenus().size(), popupsBefore) << "a click into the text opened the popup";
  ASSERT_EQ(CWnd::GetFocus(), value) << "the keys do not go to the value box";
  int marked = 0;
  boost::signals2::scoped_connection counting =
      ApplicationSignals::Instance().MarkingChanged.connect([&](OzDataSeriesHolder*) { ++marked; });
  for (char ch : std::string("6.5")) {
    CWnd::GetFocus()->SendMessage(WM_CHAR, static_cast<unsigned char>(ch), 1);
    driver.Idle();
  }
  CString text;
  value->GetWindowText(text);
  EXPECT_EQ(std::string(text.GetString()), "6.5");
  EXPECT_EQ(std::string(find->GetGroups().Groups[0].Condition.GetSummary().GetString()), "Chins >= 6.5");
  driver.AdvanceClock(100);
  EXPECT_EQ(marked, 1);
  ExpectTheChinsAtLeast6_5Marked();

  // The arrow at the box's right opens the popup of the field's values.
  driver.PressMouse(*value, CPoint(box.right - 4, box.Height() / 2));
  driver.ReleaseMouse(*value, CPoint(box.right - 4, box.Height() / 2));
  EXPECT_EQ(driver.PopupMenus().size(), popupsBefore + 1) << "the arrow opened no popup";
}

// The pane opens with no field chosen. A value typed there (Return, or
// "Find now") finds nothing, and the message bar says so rather than
// nothing; the field chosen afterwards keeps the typed value and finds
// with it, and the message bar goes back to "Ready". A value typed for
// one field is not kept for another.
TEST_F(PlotTasksWindowTest, FindPaneValueTypedBeforeAFieldIsKeptAndTheMissingFieldIsNamed) {
  FindTasks* find = ShowFindPaneOnScores();
  ASSERT_NE(find, nullptr);
  CComboBox* fields = find->GetFieldCombo(0);
  ASSERT_NE(fields, nullptr);
  EXPECT_EQ(fields->GetCurSel(), -1);
  std::string said = "Ready";
  struct MessageBarHooks {
    CurrentObjectHooks previous;
    ~MessageBarHooks() { InstallCurrentObjectHooks(previous); }
  } restore{InstallCurrentObjectHooks(CurrentObjectHooks())};
  CurrentObjectHooks hooks = restore.previous;
  hooks.setMessageBarText = [&said](const char* text) { said = text; };
  hooks.resetMessageBarText = [&said] { said = "Ready"; };
  InstallCurrentObjectHooks(hooks);
  int marked = 0;
  boost::signals2::scoped_connection counting =
      ApplicationSignals::Instance().MarkingChanged.connect([&](OzDataSeriesHolder*) { ++marked; });
  FindItemComboBox* value = find->GetValueBox(0);
  ASSERT_NE(value, nullptr);
  value->SetFocus();
  for (char ch : std::string("6.5")) {
    CWnd::GetFocus()->SendMessage(WM_CHAR, static_cast<unsigned char>(ch), 1);
    driver.Idle();
  }
  CWnd::GetFocus()->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
  driver.AdvanceClock(100);
  find->FindNow();
  EXPECT_EQ(marked, 0);
  EXPECT_NE(said.find("where:"), std::string::npos) << "the message bar says \"" << said << "\"";

  const auto choose = ChooseFindPaneEntry;
  ASSERT_TRUE(choose(*find->GetFieldCombo(0), "Chins"));
  CString text;
  find->GetValueBox(0)->GetWindowText(text);
  EXPECT_EQ(std::string(text.GetString()), "6.5");
  // A number field starts at "is greater than or equal to".
  EXPECT_EQ(std::string(find->GetGroups().Groups[0].Condition.GetSummary().GetString()), "Chins >= 6.5");
  EXPECT_EQ(said, "Ready");
  driver.AdvanceClock(100);
  EXPECT_EQ(marked, 1);
  ExpectTheChinsAtLeast6_5Marked();

  // Another field starts again without a value.
  ASSERT_TRUE(choose(*find->GetFieldCombo(0), "Situps"));
  find->GetValueBox(0)->GetWindowText(text);
  EXPECT_TRUE(text.IsEmpty()) << text.GetString();
  EXPECT_TRUE(find->GetGroups().Groups[0].Condition.Value1.IsEmpty());
}

}  // namespace

namespace {

TEST_F(PlotTasksConnectedProjectTest, APlotSwitchesToTheUnfilteredSpectraOrTellsWhereTheyAre) {
  OzmiraPlotView* plot = OpenChinsLine(true);
  ASSERT_NE(plot, nullptr);
  ASSERT_TRUE(Hosts(*tasks->GetCheckBox(PlotTaskViewFilteredData)));
  EXPECT_EQ(ButtonCaption(), "View unfiltered data");
  ClickSwitch();
  EXPECT_TRUE(plot->GetDataSeries()->GetSeries(0, 0)->mbConnectedProject);
  EXPECT_EQ(ButtonCaption(), "View filtered data");
  ClickSwitch();
  EXPECT_FALSE(plot->GetDataSeries()->GetSeries(0, 0)->mbConnectedProject);
  EXPECT_TRUE(taskDialogs.empty());

  // The raw-data project cannot be opened: the file is there, so the
  // dialog gives the error and leaves the plot as it was.
  rawReachable = false;
  ClickSwitch();
  ASSERT_EQ(taskDialogs.size(), 1u);
  EXPECT_EQ(std::string(taskDialogs[0].mainInstruction.GetString()), "The unfiltered spectrum could not be shown.");
  EXPECT_EQ(std::string(taskDialogs[0].expandedInformation.GetString()), "No connected project found.");
  EXPECT_EQ(taskDialogs[0].buttons, std::vector<int>{IDCLOSE});
  EXPECT_FALSE(plot->GetDataSeries()->GetSeries(0, 0)->mbConnectedProject);
  // Without the file the dialog says where it is looked for.
  raw.Close();
  ASSERT_EQ(std::rename(path.c_str(), (path + ".moved").c_str()), 0);
  ClickSwitch();
  ASSERT_EQ(taskDialogs.size(), 2u);
  EXPECT_EQ(std::string(taskDialogs[1].content.GetString()), "No connected project found.");
  EXPECT_NE(std::string(taskDialogs[1].expandedInformation.GetString()).find("linnerud.otp</A>"), std::string::npos)
      << taskDialogs[1].expandedInformation.GetString();
  EXPECT_FALSE(plot->GetDataSeries()->GetSeries(0, 0)->mbConnectedProject);
}

}  // namespace
