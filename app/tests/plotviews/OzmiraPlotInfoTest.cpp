#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/dataseries/ColorByClasses.h"
#include "app/dataseries/LimitLines.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/plotviews/PlotWindowHooks.h"
#include "app/plottasks/CheckListCombos.h"
#include "app/core/ApplicationSignals.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/SelectedItems.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/plotviews/HolderWithoutSeries.h"
#include "app/tests/projectdata/BatchPLSProject.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "model/info/ModelInfo.h"
#include "dataset/batch/BatchImportSettings.h"
#include "project/tests/ProjectTestSupport.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWnd.h"
#include "platform/window/headless/Driver.h"
#include "plot/chart/ChartUtilities.h"
#include "plot/chart/xrt2d/XrtAxis.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/chart/xrt2d/XrtChartGroup.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/views/NamedColors.h"
#include "plot/tests/PlotWindowTestSupport.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "utilities/config/XMLSection.h"

namespace {

using dataseriestest::Span;
using dataseriestest::Vector;

// Rows "Batch: <name>" of a batch vector, one point per observation
// mIndexes1[0] .. mIndexes1[1]; names come from mIndexes2 (cycled), so two
// rows can belong to one batch.
class BatchRowsRequest : public OzProjectData {
public:
  CString GetName() const override { return "TestBatchRows"; }
  OzProjectData* Clone() const override { return new BatchRowsRequest(*this); }
  std::unique_ptr<ProjectData> GetData() override {
    NCProject* project = nullptr;
    int model = 0;
    if (!GetProject(project, model) || mIndexes1.size() != 2) return nullptr;
    NCDataSet* dataSet = project->GetDataSet(1);
    const NCIntegralVector<unsigned long, 0> all = *dataSet->GetObsIDs();
    dataSet->DecrementUseCount();
    ColumnIDs::Numbers numbers;
    for (int i = mIndexes1[0]; i <= mIndexes1[1]; ++i) numbers.push_back(all[i]);
    const int rows = miIndex1;
    NCStringVector names(rows);
    NCDataMatrix<float> values(rows, numbers.Size(), 0.0f);
    for (int r = 1; r <= rows; ++r) {
      const int batch = mIndexes2.empty() ? r : mIndexes2[(r - 1) % mIndexes2.size()];
      names(r, CString(("Batch: " + std::to_string(batch)).c_str()));
      for (int j = 1; j <= numbers.Size(); ++j) values(r, j, static_cast<float>(r + j));
    }
    // miComponent2 > 0: point miComponent2 of the first row is missing.
    if (miComponent2 > 0 && miComponent2 <= numbers.Size()) values(1, miComponent2, -99.0f);
    return std::make_unique<ProjectData>(RowIDs(names, project, nullptr),
                                         ColumnIDs(ColumnIDs::ObsDSSource, numbers, project, 0), values);
  }
};

OzProjectData* BatchRows(int first, int last, int rows, std::vector<int> batches = {}) {
  static BatchRowsRequest prototype;
  static const bool registered = [] {
    prototype.miKind = 1;
    prototype.meVectorType = VECT_X_OBS;
    prototype.miRequiredSettings = OzProjectData::UsesIndexes1 | OzProjectData::UsesIndexes2 |
                                   OzProjectData::UsesIndex1 | OzProjectData::UsesAligned |
                                   OzProjectData::UsesComponent2;
    OzProjectDataRegistry::Instance().Register(&prototype);
    return true;
  }();
  (void)registered;
  OzProjectData* request = OzProjectDataRegistry::Instance().Create("TestBatchRows");
  request->mIndexes1 = {first, last};
  request->mIndexes2 = batches;
  request->miIndex1 = rows;
  request->mbAligned = true;
  return request;
}

// The same rows as a plain vector (no batch settings).
class PlainRowsRequest : public BatchRowsRequest {
public:
  CString GetName() const override { return "TestPlainRows"; }
  OzProjectData* Clone() const override { return new PlainRowsRequest(*this); }
};

OzProjectData* PlainRows(int first, int last, int rows, int missingPoint) {
  static PlainRowsRequest prototype;
  static const bool registered = [] {
    prototype.miKind = 1;
    prototype.meVectorType = VECT_X_OBS;
    prototype.miRequiredSettings = OzProjectData::UsesIndexes1 | OzProjectData::UsesIndexes2 |
                                   OzProjectData::UsesIndex1 | OzProjectData::UsesComponent2;
    OzProjectDataRegistry::Instance().Register(&prototype);
    return true;
  }();
  (void)registered;
  OzProjectData* request = OzProjectDataRegistry::Instance().Create("TestPlainRows");
  request->mIndexes1 = {first, last};
  request->miIndex1 = rows;
  request->miComponent2 = missingPoint;
  return request;
}

// A frame that counts the close messages it receives.
class PlotClosingFrame : public CFrameWnd {
public:
  int closes = 0;
  void OnClose() { ++closes; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PlotClosingFrame, CFrameWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

// Plot descriptions in a test window over the project of ProjectFixture.
template <class ProjectFixture>
class PlotInfoTestOn : public ProjectFixture {
protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    if (this->HasFatalFailure()) return;
    ASSERT_TRUE(parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
  }

  // A description over series with its plot created in the test window.
  std::unique_ptr<OzmiraPlotInfo> Shown(OzDataSeries* series) {
    auto info = std::make_unique<OzmiraPlotInfo>(series);
    info->CreatePlot(&parent, CRect(0, 0, 600, 450), 1);
    info->UpdatePlot();
    return info;
  }

  static Plot2D& PlotOf(OzmiraPlotInfo& info) { return *dynamic_cast<Plot2D*>(info.GetPlot()); }

  ui::test::Driver driver;
  CWnd parent;
};

class OzmiraPlotInfoTest : public PlotInfoTestOn<linnerudtest::LinnerudProjectTest> {
protected:
  static OzDataSeries* Scores(std::list<int> predictions) {
    auto* series = new OzDataSeries(OzDataSeries::Scatter, nullptr);
    series->AddSeries(Vector("t", 2), 0);
    series->SetXAxisSeries(0, Vector("t", 1));
    series->SetPredictions(predictions);
    return series;
  }
};

class CrossValidatedPlotInfoTest : public PlotInfoTestOn<linnerudtest::CrossValidatedLinnerudTest> {};

TEST_F(OzmiraPlotInfoTest, ScoresOfTheWorksetAreOneSeriesOfTheTablesValues) {
  OzDataSeries* series = Scores({0});
  series->ObservationLabelChoice.Column = 1;
  auto info = Shown(series);
  ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
  Plot2D& plot = PlotOf(*info);
  ASSERT_EQ(plot.GetNSeries(), 1);
  EXPECT_EQ(std::string(plot.GetSeriesName(1, false)).rfind("DS1: ", 0), 0u) << plot.GetSeriesName(1, false).GetString();
  ASSERT_EQ(info->GetGroupTables().size(), 1u);
  const ProjectData& table = *info->GetGroupTables().front();
  ASSERT_EQ(table.SizeRows(), 2);
  ASSERT_EQ(plot.GetNRows(1), 20);
  for (int j = 1; j <= 20; ++j) {
    EXPECT_FLOAT_EQ(plot.GetXVal(1, j), table.GetData(2, j)) << j;
    EXPECT_FLOAT_EQ(plot.GetYVal(1, j), table.GetData(1, j)) << j;
    EXPECT_EQ(plot.GetValueInfo(1, j), j);
  }
  // A scatter not against the point number has zero lines and a label per
  // observation.
  EXPECT_NE(plot.GetImp2D()->GetZeroLineSeries(1), 0);
  EXPECT_EQ(std::string(plot.GetYLabel(1, 3)), "m3");
  int p = -1, g = -1, position = -1;
  EXPECT_TRUE(info->LocatePlotSeries(1, p, g, position));
  EXPECT_EQ(p, 0);
  EXPECT_FALSE(info->LocatePlotSeries(2, p, g, position));
}

TEST_F(OzmiraPlotInfoTest, APredictionSetAddsASeriesWithLargerSymbols) {
  auto info = Shown(Scores({0, 2}));
  ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
  Plot2D& plot = PlotOf(*info);
  ASSERT_EQ(plot.GetNSeries(), 2);
  EXPECT_EQ(std::string(plot.GetSeriesName(1, false)).rfind("DS1: ", 0), 0u);
  EXPECT_EQ(std::string(plot.GetSeriesName(2, false)).rfind("PS1: ", 0), 0u) << plot.GetSeriesName(2, false).GetString();
  SeriesData first, second;
  plot.GetSeriesSymbolStyle(1, first, 7);
  plot.GetSeriesSymbolStyle(2, second, 7);
  EXPECT_EQ(second.size, first.size + 3);
  int p = -1, g = -1, position = -1;
  ASSERT_TRUE(info->LocatePlotSeries(2, p, g, position));
  EXPECT_EQ(p, 2);
  EXPECT_EQ(position, 1);
  // Legend shown for two named series.
  EXPECT_TRUE(info->HasSeveralNamedSeries());
}

// The Linnerud project with a fourth dataset of six observations, the
// prediction set a distance plot can be switched to.
class DistancePlotRangeTest : public OzmiraPlotInfoTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenWritten("distances.otp", [this](NCProject& nc) {
      FillLinnerud(nc);
      auto six = linnerudtest::LinnerudParts("Six", 11, 16);
      projecttest::DataSetHold created(nc.CreateDataset(six.get(), false));
      ASSERT_NE(created.Get(), nullptr);
    }));
    ASSERT_TRUE(parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
  }

  // Changes the active model's component count by one, as the Add and
  // Remove component commands do.
  void ChangeComponents(bool up) {
    ProjectionModel* model = project.GetProject()->GetModel(1);
    ASSERT_NE(model, nullptr);
    const int before = OzmiraModelUtilities::GetComponents(model);
    const int after = up ? OzmiraModelUtilities::FitNextComponent(model) : OzmiraModelUtilities::DeleteComponent(model);
    model->DecrementUseCount();
    ASSERT_EQ(after, before + (up ? 1 : -1));
  }
};

TEST_F(DistancePlotRangeTest, TheScalesFollowTheShownObservationsAndTheCurrentDistances) {
  struct Case {
    const char* what;
    int dataSet;  // 0 the workset, else the dataset of the prediction set
    int observations;
    bool up;
  };
  for (const Case& c : std::vector<Case>{{"workset, components up", 0, 20, true},
                                         {"workset, components down", 0, 20, false},
                                         {"six-row set, components up", 4, 6, true},
                                         {"six-row set, components down", 4, 6, false}}) {
    SCOPED_TRACE(c.what);
    // Up from one component, down from three: the limits move far
    // between the two fits, so a range left from the first shows.
    if (c.up) ASSERT_NO_FATAL_FAILURE(ChangeComponents(false));
    else ASSERT_NO_FATAL_FAILURE(ChangeComponents(true));
    auto* series = new OzDataSeries(OzDataSeries::Column, nullptr);
    series->AddSeries(Vector("DModX", -1), 0);
    series->SetXAxisSeries(0, Vector("Num", 0));
    // The plot opens on the workset and is switched to the set the case
    // shows, as the data-source choice does.
    series->SetPredictions({0});
    auto info = Shown(series);
    ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
    series->SetPredictions({c.dataSet});
    info->Refresh();
    ASSERT_NO_FATAL_FAILURE(ChangeComponents(c.up));
    info->Refresh();
    ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
    Plot2D& plot = PlotOf(*info);
    ASSERT_EQ(plot.GetNSeries(), 1);
    ASSERT_EQ(plot.GetNRows(1), c.observations);
    EXPECT_DOUBLE_EQ(plot.GetXMin(), 0.5);
    EXPECT_DOUBLE_EQ(plot.GetXMax(), c.observations + 0.5);
    double highest = 0;
    for (int j = 1; j <= c.observations; ++j) highest = std::max(highest, static_cast<double>(plot.GetYVal(1, j)));
    std::list<LimitLine> lines;
    ASSERT_FALSE(info->GetGroupTables().empty());
    series->GetLimitLines(lines, *info->GetGroupTables().front());
    ASSERT_FALSE(lines.empty());
    for (const LimitLine& line : lines)
      if (line.OnYAxis) highest = std::max(highest, static_cast<double>(line.Value));
    // The bars stand on zero; the automatic margin widens the range by a
    // tenth of it at most.
    EXPECT_LE(plot.GetYMin(), 0);
    EXPECT_GE(plot.GetYMin(), -0.1 * highest);
    EXPECT_GE(plot.GetYMax(), highest);
    EXPECT_LE(plot.GetYMax(), highest * 1.1 + 1e-9);
    // The next case starts from two components again.
    ASSERT_NO_FATAL_FAILURE(ChangeComponents(!c.up));
  }
}

// Some plots keep a fixed part of the Y axis in view whatever their
// values: correlations span -1.02 to 1.02, the summary of fit reaches
// 1.02 and the distances stand on 0; other plots take their data's range.
TEST_F(OzmiraPlotInfoTest, SomePlotsKeepAFixedPartOfTheYAxisInView) {
  struct Case {
    const char* what;
    std::vector<const char*> names;  // group 0, against "Num"
    int component;
    double low, high;                // -99: no bound
  };
  const Case cases[] = {
      {"correlation loadings", {"PCorr"}, 1, -1.02, 1.02},
      {"summary of fit", {"R2XCum", "Q2Cum"}, -1, -99, 1.02},
      {"summary of fit, Y", {"R2YCum", "Q2Cum"}, -1, -99, 1.02},
      {"distance to the model", {"DModX"}, -1, 0, -99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* series = new OzDataSeries(OzDataSeries::Column, nullptr);
    for (const char* name : c.names) {
      OzProjectData* request = Vector(name, c.component);
      ASSERT_NE(request, nullptr) << name;
      series->AddSeries(request, 0);
    }
    series->SetXAxisSeries(0, Vector("Num", 0));
    auto info = Shown(series);
    ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
    Plot2D& plot = PlotOf(*info);
    double lowest = 1e300, highest = -1e300;
    for (int s = 1; s <= plot.GetNSeries(); ++s)
      for (int j = 1; j <= plot.GetNRows(s); ++j) {
        const double y = plot.GetYVal(s, j);
        if (y == -99) continue;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
      }
    ASSERT_LE(lowest, highest);
    // The data alone would not reach the bound: the bound is what shows it.
    if (c.low != -99) {
      EXPECT_GT(lowest, c.low);
      EXPECT_LE(plot.GetYMin(), c.low + 1e-6);  // the bound is held in single precision
    }
    if (c.high != -99) {
      EXPECT_LT(highest, c.high);
      EXPECT_GE(plot.GetYMax(), c.high - 1e-6);
    }
  }
}

// The error bars of a loadings column come from the model's
// cross-validation; a model fitted without it still shows its loadings,
// without bars, at any width and for every setting of "ShowErrorBars".
TEST_F(OzmiraPlotInfoTest, LoadingsOfAModelWithoutCrossValidationAreDrawnWithoutErrorBars) {
  for (int setting : {2, 1, 0}) {
    auto* series = new OzDataSeries(OzDataSeries::Column, nullptr);
    series->AddSeries(Vector("p", 1), 0);
    series->SetPredictions({0});
    series->ShowErrorBars = setting;
    auto info = Shown(series);
    ASSERT_TRUE(info->IsValid()) << setting << ": " << info->GetMessage().GetString();
    Plot2D& plot = PlotOf(*info);
    ASSERT_EQ(plot.GetNSeries(), 1);
    EXPECT_EQ(plot.GetNRows(1), info->GetGroupTables().front()->SizeColumns());
    EXPECT_FALSE(plot.GetImp2D()->HasErrorBars()) << setting;
    for (int width : {8, 640}) {
      parent.MoveWindow(CRect(0, 0, width, 480));
      info->UpdateErrorBars();
      EXPECT_FALSE(plot.GetImp2D()->HasErrorBars()) << setting << " at " << width;
    }
    parent.MoveWindow(CRect(0, 0, 640, 480));
  }
}

// The loadings column of a cross-validated model carries its confidence
// intervals as error bars, the intervals' values at their points.
// "ShowErrorBars" 1 shows them at any width and 0 never; 2 (automatic)
// shows them only while the window gives each point at least 6 pixels, and
// takes them away and brings them back as the window narrows and widens.
TEST_F(CrossValidatedPlotInfoTest, AutomaticErrorBarsNeedSixPixelsAPoint) {
  struct Step {
    int width;
    bool shown;
  };
  struct Case {
    int setting;
    std::vector<Step> steps;
  };
  // The three exercises are the loadings' points: 18 pixels give 6 each.
  const Case cases[] = {
      {2, {{640, true}, {17, false}, {18, true}, {12, false}, {640, true}}},
      {1, {{640, true}, {17, true}, {8, true}}},
      {0, {{640, false}, {17, false}}},
  };
  std::unique_ptr<OzProjectData> intervals(Vector("pCI", 1));
  ASSERT_NE(intervals, nullptr);
  const std::unique_ptr<ProjectData> expected = intervals->GetData();
  ASSERT_TRUE(expected);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    parent.MoveWindow(CRect(0, 0, 640, 480));
    auto* series = new OzDataSeries(OzDataSeries::Column, nullptr);
    series->AddSeries(Vector("p", 1), 0);
    series->SetPredictions({0});
    series->ShowErrorBars = c.setting;
    auto info = Shown(series);
    ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
    Plot2D& plot = PlotOf(*info);
    ASSERT_EQ(plot.GetNRows(1), 3);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.width);
      parent.MoveWindow(CRect(0, 0, step.width, 480));
      info->UpdateErrorBars();
      ASSERT_EQ(plot.GetImp2D()->HasErrorBars(), step.shown);
      if (!step.shown) continue;
      ASSERT_EQ(expected->SizeColumns(), 3);
      for (int j = 1; j <= 3; ++j) {
        const double interval = expected->GetData(1, j);
        EXPECT_NEAR(plot.GetImp2D()->GetYErr(1, j), interval, 1e-5 * std::fabs(interval) + 1e-7) << j;
      }
    }
  }
}

TEST_F(OzmiraPlotInfoTest, FailuresBecomeThePlotMessage) {
  struct Case {
    const char* what;
    std::function<OzDataSeries*()> make;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"empty group 0", [] { return new OzDataSeries(OzDataSeries::Scatter, nullptr); },
       "The plot is not valid for the current objective and model."},
      {"every group throws",
       [] {
         auto* s = new OzDataSeries(OzDataSeries::Scatter, nullptr);
         // Each group's Y and X share no observation.
         for (int g = 0; g < 2; ++g) {
           s->AddSeries(Span(1, 5), g);
           s->SetXAxisSeries(g, Span(6, 10));
         }
         s->SetPredictions({0});
         return s;
       },
       "The plot contains invalid settings and cannot be shown. No common elements."},
  };
  for (const Case& c : cases) {
    auto info = Shown(c.make());
    EXPECT_FALSE(info->IsValid()) << c.what;
    EXPECT_EQ(std::string(info->GetMessage()), c.message) << c.what;
    // The tooltip tells the message; marking does nothing.
    EXPECT_EQ(std::string(info->FormatIndexVector(&PlotOf(*info), {{1, 1, 0}})), c.message) << c.what;
  }
  // No project at all.
  open = false;
  auto info = Shown(Scores({0}));
  EXPECT_EQ(std::string(info->GetMessage()), "No project is open.");
  open = true;
  // The next refill clears the message before it tries again.
  info->UpdatePlot();
  EXPECT_TRUE(info->IsValid()) << info->GetMessage().GetString();
}

TEST_F(OzmiraPlotInfoTest, AFailedPlotClosesItsFrameOutsideThePlotsWorkspace) {
  struct Case {
    int mode;  // -1: no main frame
    int closes;
  };
  for (const Case& c : std::vector<Case>{{-1, 0}, {0, 1}, {3, 0}}) {
    PlotWindowHooks hooks;
    if (c.mode >= 0) hooks.workspaceMode = [&c] { return c.mode; };
    PlotWindowHooks old = InstallPlotWindowHooks(hooks);
    EXPECT_EQ(GetMainFrameWorkspaceMode(), c.mode);
    PlotClosingFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Plot"));
    CWnd view;
    ASSERT_TRUE(view.Create(nullptr, "View", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 450), &frame, 1));
    {
      OzmiraPlotInfo info(new OzDataSeries(OzDataSeries::Scatter, nullptr));
      info.CreatePlot(&view, CRect(0, 0, 600, 450), 1);
      info.UpdatePlot();
      EXPECT_FALSE(info.IsValid());
      EXPECT_EQ(frame.closes, 0) << c.mode;  // posted, not sent
      driver.Idle();
      EXPECT_EQ(frame.closes, c.closes) << c.mode;
      // Closing on request is synchronous.
      info.ClosePlotWindow();
      EXPECT_EQ(frame.closes, c.closes + 1) << c.mode;
    }
    InstallPlotWindowHooks(old);
    view.DestroyWindow();
    frame.DestroyWindow();
  }
}

TEST_F(OzmiraPlotInfoTest, TooltipOverCoincidentPointsCountsTheRest) {
  auto info = Shown(Scores({0}));
  ASSERT_TRUE(info->IsValid());
  std::vector<OvPlotIndexData> points;
  for (int j = 1; j <= 7; ++j) points.push_back({1, j, 0});
  const std::string text = info->FormatIndexVector(&PlotOf(*info), points).GetString();
  EXPECT_EQ(text.rfind("<StackPanel Margin='1'>", 0), 0u);
  const std::string tail = "<LineBreak/>... (+ 3 more points)</TextBlock></StackPanel>";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  // Four points are shown.
  size_t blocks = 0;
  for (size_t at = text.find("<TextBlock"); at != std::string::npos; at = text.find("<TextBlock", at + 1)) ++blocks;
  EXPECT_EQ(blocks, 5u);
  EXPECT_NE(text.find("Series = DS1: "), std::string::npos) << text;
}

TEST_F(OzmiraPlotInfoTest, BatchRowsTakeTwentyRepeatingStylesAndOneLegendEntryPerBatch) {
  auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
  series->AddSeries(BatchRows(1, 6, 22), 0);
  series->SetPredictions({0});
  auto info = Shown(series);
  ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
  Plot2D& plot = PlotOf(*info);
  ASSERT_EQ(plot.GetNSeries(), 22);
  EXPECT_EQ(std::string(plot.GetSeriesName(1, false)), "Batch 1");
  EXPECT_EQ(std::string(plot.GetSeriesName(22, false)), "Batch 22");

  // Two rows of one batch: only the later keeps the legend entry.
  auto* twice = new OzDataSeries(OzDataSeries::Line, nullptr);
  twice->AddSeries(BatchRows(1, 6, 3, {7, 8, 7}), 0);
  twice->SetPredictions({0});
  auto second = Shown(twice);
  Plot2D& other = PlotOf(*second);
  ASSERT_EQ(other.GetNSeries(), 3);
  EXPECT_EQ(std::string(other.GetSeriesName(1, false)), "");
  EXPECT_EQ(std::string(other.GetSeriesName(2, false)), "Batch 8");
  EXPECT_EQ(std::string(other.GetSeriesName(3, false)), "Batch 7");
}

TEST_F(OzmiraPlotInfoTest, PhasesFollowEachOtherAlongXWithALineAtEachStart) {
  auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
  series->AddSeries(BatchRows(1, 4, 1), 0);
  series->AddSeries(BatchRows(1, 6, 1), 1);
  series->AddSeries(BatchRows(1, 3, 1), 2);
  series->SetPredictions({0});
  auto info = Shown(series);
  ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
  Plot2D& plot = PlotOf(*info);
  ASSERT_EQ(plot.GetNSeries(), 3);
  // Group 2 starts after the 4 points of group 1, group 3 after 4 + 6.
  EXPECT_FLOAT_EQ(plot.GetXVal(2, 1), 4 + 1);
  EXPECT_FLOAT_EQ(plot.GetXVal(3, 1), 10 + 1);
  Plot2DImp* imp = plot.GetImp2D();
  ASSERT_EQ(imp->NumXLimits(), 3);
  const double expected[] = {0.5, 4.5, 10.5};
  for (int n = 1; n <= 3; ++n) {
    float x[64] = {};
    ASSERT_GT(plot.GetSetValues(2, true, imp->GetXLimitSeries(n), x), 0) << n;
    EXPECT_FLOAT_EQ(x[1], expected[n - 1]) << n;
  }
}

// Against the point number, every phase's points are named under the X
// axis by its own table, from where the phase starts (only the first
// phase's were, the others' stretches of the axis bare).
TEST_F(OzmiraPlotInfoTest, EveryPhaseNamesItsOwnPointsUnderTheXAxis) {
  auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
  series->SetXAxisSeries(0, OzProjectDataRegistry::Instance().Create("Num"));
  series->AddSeries(BatchRows(1, 4, 1), 0);
  series->AddSeries(BatchRows(2, 7, 1), 1);
  series->AddSeries(BatchRows(3, 5, 1), 2);
  series->SetPredictions({0});
  series->ObservationLabelChoice.Column = 1;
  auto info = Shown(series);
  ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
  Plot2D& plot = PlotOf(*info);
  std::vector<ValueLabel> labels;
  plot.GetImp2D()->Xrt().Area().Axis2D(1).Labels().GetLabels(&labels);
  std::map<int, std::string> shown;
  for (const ValueLabel& label : labels) shown[static_cast<int>(label.value)] = label.text.GetString();
  const std::vector<std::shared_ptr<ProjectData>>& tables = info->GetGroupTables();
  ASSERT_EQ(tables.size(), 3u);
  // Phase 2 starts after the 4 points of phase 1, phase 3 after 4 + 6.
  const int starts[] = {0, 4, 10};
  for (int g = 0; g < 3; ++g) {
    const ProjectData& table = *tables[static_cast<size_t>(g)];
    for (int j = 1; j <= table.SizeColumns(); ++j) {
      SCOPED_TRACE("phase " + std::to_string(g + 1) + " point " + std::to_string(j));
      ASSERT_EQ(shown.count(starts[g] + j), 1u);
      EXPECT_EQ(shown[starts[g] + j], std::string(table.GetColumnName(j, 1).GetString()));
    }
  }
}

// The same two batches in two phases: each batch is drawn in one colour
// and line in both phases, the two batches in colours of their own, and
// only the second phase's lines carry the names the legend shows.
TEST_F(OzmiraPlotInfoTest, ABatchKeepsItsColourOverThePhases) {
  auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
  series->AddSeries(BatchRows(1, 4, 2, {7, 8}), 0);
  series->AddSeries(BatchRows(1, 6, 2, {7, 8}), 1);
  series->SetPredictions({0});
  auto info = Shown(series);
  ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
  Plot2D& plot = PlotOf(*info);
  ASSERT_EQ(plot.GetNSeries(), 4);
  const std::vector<std::string> names = {"", "", "Batch 7", "Batch 8"};
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(std::string(plot.GetSeriesName(s, false)), names[s - 1]) << s;
  EXPECT_NE(plot.GetSeriesColor(1), plot.GetSeriesColor(2));
  for (int s = 1; s <= 2; ++s) {
    SCOPED_TRACE("batch " + std::to_string(s + 6));
    SeriesData first, later;
    plot.GetSeriesSymbolStyle(s, first, 7);
    plot.GetSeriesSymbolStyle(s + 2, later, 7);
    EXPECT_EQ(plot.GetSeriesColor(s + 2), plot.GetSeriesColor(s));
    EXPECT_EQ(later.lineColor, first.lineColor);
    EXPECT_EQ(later.linePattern, first.linePattern);
    EXPECT_EQ(later.lineWidth, first.lineWidth);
    EXPECT_EQ(later.symbolColor, first.symbolColor);
  }

  // The second phase now holds two other batches: its lines are theirs,
  // not drawn again in the colours the first phase's batches lent them.
  series->GetSeries(1, 0)->mIndexes2 = {9, 10};
  info->UpdatePlot();
  ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
  ASSERT_EQ(plot.GetNSeries(), 4);
  EXPECT_EQ(std::string(plot.GetSeriesName(3, false)), "Batch 9");
  std::set<COLORREF> colours;
  for (int s = 1; s <= 4; ++s) colours.insert(plot.GetSeriesColor(s));
  EXPECT_EQ(colours.size(), 4u) << "four batches in four colours";
}

TEST_F(OzmiraPlotInfoTest, BatchLinesStandForTheEntriesOfTheFirstRequest) {
  // Three phases of one row each: plot series 1, 2 and 3 stand for the
  // entries {1, 6} of the first request, the third for none.
  auto* series = new OzDataSeries(OzDataSeries::Line, nullptr);
  for (int g = 0; g < 3; ++g) series->AddSeries(BatchRows(1, 6, 1), g);
  series->SetPredictions({0});
  auto info = Shown(series);
  ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
  Plot2D& plot = PlotOf(*info);
  ASSERT_EQ(plot.GetNSeries(), 3);
  struct Case {
    int series;
    int entry;
  };
  // The entry of the last series of a block is found too.
  for (const Case& c : {Case{1, 1}, Case{2, 6}, Case{3, -1}, Case{0, -1}})
    EXPECT_EQ(info->GetSeriesIndexEntry({c.series, 1}), c.entry) << c.series;
  // A picked point of series 2 marks all rows of that line.
  std::vector<std::pair<int, int>> points = {{2, 2}};
  info->ExpandBatchMark(2, points);
  std::vector<std::pair<int, int>> expected;
  for (int r = 1; r <= plot.GetNRows(2); ++r) expected.emplace_back(2, r);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(points, expected);
}

TEST(GroupedFillingRules, SeriesCountsAndCyclicClasses) {
  struct Case {
    int rows, classes;
    bool line;
    int expected;
  };
  for (const Case& c : std::vector<Case>{{1, 0, false, 1}, {2, 1, true, 2}, {1, 3, false, 3}, {1, 3, true, 4}, {2, 3, true, 8}})
    EXPECT_EQ(GroupedSeriesCount(c.rows, c.classes, c.line), c.expected) << c.rows << " " << c.classes << " " << c.line;
  const std::vector<int> classes = {0, 2, 1};
  EXPECT_EQ(CyclicClass(classes, 1), 0);
  EXPECT_EQ(CyclicClass(classes, 3), 1);
  EXPECT_EQ(CyclicClass(classes, 5), 2);
  EXPECT_EQ(CyclicClass({}, 4), 0);
}

}  // namespace

namespace {

class ColourClassPlotTest : public OzmiraPlotInfoTest {};

TEST_F(ColourClassPlotTest, AColourByVariableSplitsThePointsIntoOneSeriesPerClass) {
  OzDataSeries* series = Scores({0});
  series->ColorBy = 1;  // the first variable: value ranges
  OzDataSeries copy(*series);
  ColorByClasses classes;
  ASSERT_TRUE(copy.CalculateColorBy(0, 0, classes, nullptr));
  ASSERT_GE(classes.ClassNames.size(), 2u);
  ASSERT_TRUE(classes.IsRange);
  const int h = static_cast<int>(classes.ClassNames.size());

  auto info = Shown(series);
  ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
  Plot2D& plot = PlotOf(*info);
  ASSERT_EQ(plot.GetNSeries(), h);
  int points = 0;
  for (int c = 1; c <= h; ++c) {
    EXPECT_EQ(std::string(plot.GetSeriesName(c, false)), std::string(classes.ClassNames[c - 1])) << c;
    points += plot.GetNRows(c);
    // Every point keeps its column in the table.
    for (int q = 1; q <= plot.GetNRows(c); ++q) {
      const int column = plot.GetValueInfo(c, q);
      ASSERT_GE(column, 1);
      EXPECT_EQ(CyclicClass(classes.PointClasses, column), c - 1);
      EXPECT_FLOAT_EQ(plot.GetYVal(c, q), info->GetGroupTables().front()->GetData(1, column));
    }
  }
  EXPECT_EQ(points, 20);
  // Ranges run from blue to red.
  std::vector<unsigned long> ramp(static_cast<size_t>(h));
  OvPlot::InterpolateColors(OvPlot::GetRGB(OvPlot::Blue), OvPlot::GetRGB(OvPlot::Red), ramp.data(), h);
  EXPECT_EQ(plot.GetSeriesColor(1), ramp.front());
  EXPECT_EQ(plot.GetSeriesColor(h), ramp.back());
  EXPECT_TRUE(info->GetAuxiliarySeries().empty());
}

TEST_F(ColourClassPlotTest, ALineOfClassesStartsWithItsConnectingLine) {
  OzDataSeries* series = Scores({0});
  series->ViewType = OzDataSeries::Line;
  series->ColorBy = 1;
  OzDataSeries copy(*series);
  ColorByClasses classes;
  ASSERT_TRUE(copy.CalculateColorBy(0, 0, classes, nullptr));
  const int h = static_cast<int>(classes.ClassNames.size());
  auto info = Shown(series);
  ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
  Plot2D& plot = PlotOf(*info);
  ASSERT_EQ(plot.GetNSeries(), h + 1);
  EXPECT_EQ(info->GetAuxiliarySeries(), std::vector<int>{1});
  EXPECT_EQ(plot.GetNRows(1), 20);
  SeriesData line;
  plot.GetSeriesSymbolStyle(1, line, 2);
  EXPECT_EQ(line.lineColor, 0xC09E7Du);
  EXPECT_EQ(line.lineWidth, 1);
  EXPECT_TRUE(plot.IsSeriesLineVisible(1));
  EXPECT_FALSE(plot.IsSeriesLineVisible(2));
  // The connecting line is no point series of its own.
  int p = 0, g = 0, position = 0;
  EXPECT_FALSE(info->LocatePlotSeries(1, p, g, position));
  EXPECT_TRUE(info->LocatePlotSeries(2, p, g, position));
}

}  // namespace

namespace {

// A plot whose saved pictures can leave the notice out.
class NoticeFreeInfo : public OzmiraPlotInfo {
public:
  using OzmiraPlotInfo::OzmiraPlotInfo;
  using PlotInfo::SetShowCopyrightNotice;
};

class PlotPictureTest : public OzmiraPlotInfoTest {
protected:
  std::unique_ptr<NoticeFreeInfo> Shown(OzDataSeries* series) {
    auto info = std::make_unique<NoticeFreeInfo>(series);
    info->CreatePlot(&parent, CRect(0, 0, 600, 450), 1);
    info->UpdatePlot();
    return info;
  }
  // The chart as the view lays it out: without the notice, whose band
  // below the chart moves the chart up in a saved picture.
  plottest::Pixels Picture(NoticeFreeInfo& info) {
    const std::string file = PathOf("plot.png");
    info.SetShowCopyrightNotice(false);
    EXPECT_TRUE(info.SavePlot(file.c_str()));
    return plottest::ReadPngPixels(file);
  }
};

TEST_F(PlotPictureTest, ScoreSymbolsAreAnAffineImageOfTheScores) {
  auto info = Shown(Scores({0}));
  ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
  Plot2D& plot = PlotOf(*info);
  SeriesData look;
  plot.GetSeriesSymbolStyle(1, look, 1);
  const uint32_t bgr = look.symbolColor;
  const uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
  const plottest::Pixels png = Picture(*info);
  ASSERT_GT(png.width, 0);
  const auto blobs = plottest::BlobCentres(png, rgb);
  ASSERT_FALSE(blobs.empty()) << std::hex << rgb;
  // Pair each symbol with the blob the chart puts nearest to it; symbols
  // drawn over each other share a blob and are left out of the fit.
  const ProjectData& table = *info->GetGroupTables().front();
  std::vector<int> owner(blobs.size(), 0);
  std::vector<size_t> nearest(21, 0);
  for (int j = 1; j <= 20; ++j) {
    CPoint pixel;
    ASSERT_TRUE(plot.GetPixel(plot.GetXVal(1, j), plot.GetYVal(1, j), pixel));
    double best = 1e9;
    for (size_t b = 0; b < blobs.size(); ++b) {
      const double d = std::hypot(blobs[b].first - pixel.x, blobs[b].second - pixel.y);
      if (d < best) best = d, nearest[j] = b;
    }
    ++owner[nearest[j]];
  }
  std::vector<double> t1, t2, px, py;
  for (int j = 1; j <= 20; ++j)
    if (owner[nearest[j]] == 1) {
      t1.push_back(table.GetData(2, j));
      t2.push_back(table.GetData(1, j));
      px.push_back(blobs[nearest[j]].first);
      py.push_back(blobs[nearest[j]].second);
    }
  ASSERT_GE(t1.size(), 5u);
  auto fit = [](const std::vector<double>& u, const std::vector<double>& v, double& slope, double& offset) {
    double su = 0, sv = 0, suu = 0, suv = 0;
    const double n = static_cast<double>(u.size());
    for (size_t i = 0; i < u.size(); ++i) su += u[i], sv += v[i], suu += u[i] * u[i], suv += u[i] * v[i];
    slope = (n * suv - su * sv) / (n * suu - su * su);
    offset = (sv - slope * su) / n;
    double worst = 0;
    for (size_t i = 0; i < u.size(); ++i) worst = std::max(worst, std::fabs(slope * u[i] + offset - v[i]));
    return worst;
  };
  double a = 0, b = 0, c = 0, d = 0;
  EXPECT_LT(fit(t1, px, a, b), 1.0);
  EXPECT_LT(fit(t2, py, c, d), 1.0);
  EXPECT_GT(a, 0.0);  // x grows to the right
  EXPECT_LT(c, 0.0);  // y grows upwards
}

// With limits on, the Hotelling T2 ellipse is drawn where its formula puts
// it: half-axes sqrt(var(t) F(0.95; 2, N-2) 2(N-1)/(N-2)) from scipy
// (reference/limit_lines.py), centred on the scores' mean.
TEST_F(PlotPictureTest, TheScoresEllipseLiesOnTheCurveOfItsCriticalRadii) {
  OzDataSeries* series = Scores({0});
  series->ShowLimits = true;
  auto info = Shown(series);
  ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
  Plot2D& plot = PlotOf(*info);
  Plot2DImp& imp = *plot.GetImp2D();
  ASSERT_GT(imp.EllipseSet(1), 0) << "the ellipse is a set of the plot";

  std::map<int, double> radius;  // component -> half-axis at 95 %
  {
    std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/limit_lines_reference.txt");
    std::string name;
    double level = 0, r = 0;
    int component = 0;
    while (in >> name >> level >> component >> r)
      if (std::lround(level * 100) == 95) radius[component] = r;
  }
  ASSERT_EQ(radius.count(1) + radius.count(2), 2u);
  const ProjectData& table = *info->GetGroupTables().front();
  double cx = 0, cy = 0;
  for (int j = 1; j <= table.SizeColumns(); ++j) cx += table.GetData(2, j), cy += table.GetData(1, j);
  cx /= table.SizeColumns();
  cy /= table.SizeColumns();

  const COLORREF bgr =
      imp.Xrt().Group(2).GetChartStyle(imp.Group2SeriesOf(imp.EllipseSet(1))).GetLine().GetColor();
  const uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
  const plottest::Pixels png = Picture(*info);
  ASSERT_GT(png.width, 0);
  // The outline is smoothed: its pixels are blends of its colour with the
  // white background, on the line from one to the other.
  auto ink = [&](uint32_t p) {
    double t = -1;
    for (int shift : {0, 8, 16}) {
      const double line = (rgb >> shift) & 0xFF, here = (p >> shift) & 0xFF;
      const double share = line == 255 ? (here == 255 ? 0 : -1) : (255 - here) / (255 - line);
      if (t < 0) t = share;
      if (share < 0 || std::fabs(share - t) > 0.15) return false;
    }
    return t >= 0.25;
  };
  auto near = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px >= 0 && py >= 0 && px < png.width && py < png.height && ink(png.At(px, py))) return true;
      }
    return false;
  };
  // The four vertices, then the curve between them.
  int missing = 0, samples = 0;
  for (int degree = 0; degree < 360; degree += 3) {
    const double a = degree * M_PI / 180;
    CPoint pixel;
    ASSERT_TRUE(plot.GetPixel(cx + radius[1] * std::cos(a), cy + radius[2] * std::sin(a), pixel));
    ++samples;
    if (!near(pixel.x, pixel.y)) {
      ++missing;
      if (degree % 90 == 0) ADD_FAILURE() << "no outline within 1 px of the vertex at " << degree << " degrees";
    }
  }
  EXPECT_EQ(missing, 0) << "of " << samples << " points on the curve";
  // The label beside it gives the same radii.
  EXPECT_TRUE(plot.HasLabel("LimitLabel"));
}

TEST_F(PlotPictureTest, AFailedPlotShowsItsMessageInRed) {
  auto info = Shown(new OzDataSeries(OzDataSeries::Scatter, nullptr));
  ASSERT_FALSE(info->IsValid());
  const plottest::Pixels png = Picture(*info);
  ASSERT_GT(png.width, 0);
  // The text is smoothed: count the pixels of its red and its blends with
  // the white background.
  auto reddish = [](uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return r >= 200 && g <= 150 && std::abs(g - b) <= 8;
  };
  int red = 0;
  for (uint32_t p : png.rgb)
    if (reddish(p)) ++red;
  EXPECT_GT(red, 100);
  // The text's strongest red is the message colour.
  uint32_t strongest = 0xFFFFFFu;
  for (uint32_t p : png.rgb)
    if (reddish(p) && (p & 0xFFFF) < (strongest & 0xFFFF)) strongest = p;
  EXPECT_LE(strongest & 0xFFFF, 0x1010u) << std::hex << strongest;
  EXPECT_NEAR(static_cast<int>(strongest >> 16), 240, 16);
}

}  // namespace

namespace {

class PlotMarkingTest : public OzmiraPlotInfoTest {
protected:
  std::set<int> Primary() {
    int model = 0;
    return project.GetMarkedItems().GetMarkedObservations(0, model);
  }
  std::set<int> Secondary() {
    int model = 0;
    return project.GetMarkedItems().GetSecondaryMarkedObservations(0, model);
  }
};

TEST_F(PlotMarkingTest, MarkTypesAndPriorMarksGiveTheStoresSets) {
  struct Case {
    const char* what;
    std::set<int> primaryBefore;
    PlotInfo::MarkType type;
    std::vector<int> rows;
    std::set<int> primary, secondary;
  };
  const std::vector<Case> cases = {
      {"new marking", {1, 2}, PlotInfo::Replace, {2, 3, 4}, {2, 3, 4}, {1}},
      {"click on empty space", {1, 2}, PlotInfo::Replace, {}, {}, {}},
      {"adding a marked one moves it", {1, 2}, PlotInfo::Add, {2, 5}, {1, 5}, {2}},
      {"adding to nothing", {}, PlotInfo::Add, {7}, {7}, {}},
      // Shift hands the plot an intersecting marking; the program's marks
      // take it as an added one: nothing outside the picked points is lost.
      {"shift adds as control does", {1, 2}, PlotInfo::Intersect, {2, 5}, {1, 5}, {2}},
  };
  auto info = Shown(Scores({0}));
  ASSERT_TRUE(info->IsValid());
  int emitted = 0;
  boost::signals2::scoped_connection counter =
      ApplicationSignals::Instance().MarkingChanged.connect([&](OzDataSeriesHolder*) { ++emitted; });
  for (const Case& c : cases) {
    SelectedItems& marks = project.GetMarkedItems();
    marks.ClearAll();
    int model = 0;
    for (int n : c.primaryBefore) marks.AddMarkedObservation(0, n, model);
    std::vector<std::pair<int, int>> points;
    for (int r : c.rows) points.emplace_back(1, r);
    emitted = 0;
    info->MarkValues(c.type, points);
    EXPECT_EQ(emitted, 1) << c.what;
    EXPECT_EQ(Primary(), c.primary) << c.what;
    EXPECT_EQ(Secondary(), c.secondary) << c.what;
  }
}

// A new marking whose points stand for no observation (the plot's point
// selection no longer covers them) keeps the marking there was.
TEST_F(PlotMarkingTest, ANewMarkingThatNamesNoObservationKeepsTheOldOne) {
  OzDataSeries* series = Scores({0});
  auto info = Shown(series);
  ASSERT_TRUE(info->IsValid());
  SelectedItems& marks = project.GetMarkedItems();
  int model = 0;
  for (int n : {1, 2}) marks.AddMarkedObservation(0, n, model);
  series->SelectedObservations[0] = {};
  info->MarkValues(PlotInfo::Replace, {{1, 3}, {1, 4}});
  EXPECT_EQ(Primary(), (std::set<int>{1, 2}));
  EXPECT_TRUE(Secondary().empty());
  // A point that names an observation replaces the marking as ever.
  series->SelectedObservations.clear();
  info->MarkValues(PlotInfo::Replace, {{1, 3}});
  EXPECT_EQ(Primary(), (std::set<int>{3}));
  EXPECT_EQ(Secondary(), (std::set<int>{1, 2}));
}

// Variables: adding a marked one takes its mark away, the intersecting
// kind of marking only adds, a new marking replaces. A histogram takes no
// marks at all.
TEST_F(PlotMarkingTest, VariableMarksToggleWhenAddedAndAHistogramTakesNone) {
  auto* loadings = new OzDataSeries(OzDataSeries::Scatter, nullptr);
  loadings->AddSeries(Vector("p", 2), 0);
  loadings->SetXAxisSeries(0, Vector("p", 1));
  auto info = Shown(loadings);
  ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
  ASSERT_GE(PlotOf(*info).GetNRows(1), 3);
  SelectedItems& marks = project.GetMarkedItems();
  auto marked = [&marks] {
    int model = 0;
    return marks.GetMarkedVariables(model);
  };
  struct Case {
    const char* what;
    std::set<int> before;
    PlotInfo::MarkType type;
    std::vector<int> rows;
    std::set<int> after;
  };
  const Case cases[] = {
      {"new marking", {1}, PlotInfo::Replace, {2, 3}, {2, 3}},
      {"adding a marked one unmarks it", {1, 2}, PlotInfo::Add, {2, 3}, {1, 3}},
      {"intersecting only adds", {1, 2}, PlotInfo::Intersect, {2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    marks.ClearAll();
    marks.SetMarkedVariables(c.before);
    std::vector<std::pair<int, int>> points;
    for (int r : c.rows) points.emplace_back(1, r);
    info->MarkValues(c.type, points);
    EXPECT_EQ(marked(), c.after) << c.what;
  }

  OzDataSeries* series = Scores({0});
  series->CalculateHistogram = true;
  series->ViewType = OzDataSeries::Column;
  auto histogram = Shown(series);
  marks.ClearAll();
  histogram->MarkValues(PlotInfo::Replace, {{1, 1}, {1, 2}});
  EXPECT_TRUE(Primary().empty());
  int model = 0;
  marks.AddMarkedObservation(0, 1, model);
  ApplicationSignals::Instance().MarkingChanged(nullptr);
  EXPECT_FALSE(PlotOf(*histogram).HasMarkedPoints(0));
}

TEST_F(PlotMarkingTest, ASecondPlotOfTheSameModelDrawsTheSameMarks) {
  auto first = Shown(Scores({0}));
  auto second = Shown(Scores({0}));
  project.GetMarkedItems().ClearAll();
  first->MarkValues(PlotInfo::Replace, {{1, 3}, {1, 8}});
  for (OzmiraPlotInfo* info : {first.get(), second.get()}) {
    std::vector<std::pair<int, int>> drawn;
    PlotOf(*info).GetMarkedPoints(0, drawn);
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{1, 3}, {1, 8}}));
  }
  // A plot that shows its message takes no marks.
  auto failed = Shown(new OzDataSeries(OzDataSeries::Scatter, nullptr));
  failed->MarkValues(PlotInfo::Replace, {{1, 1}});
  EXPECT_EQ(Primary(), (std::set<int>{3, 8}));
}

TEST_F(PlotMarkingTest, MarksOfAViewWithoutASeriesReachThePlot) {
  auto info = Shown(Scores({0}));
  ASSERT_TRUE(info->IsValid());
  SelectedItems& marks = project.GetMarkedItems();
  marks.ClearAll();
  int model = 0;
  marks.SetMarkedObservations(0, {4, 11}, model);
  plotviewstest::HolderWithoutSeries list;
  ApplicationSignals::Instance().MarkingChanged(&list);
  std::vector<std::pair<int, int>> drawn;
  PlotOf(*info).GetMarkedPoints(0, drawn);
  EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{1, 4}, {1, 11}}));
}

}  // namespace

namespace {

class ColumnPlotTest : public OzmiraPlotInfoTest {
protected:
  // A column plot of rows rows, not aligned, so that the one-table filling draws it.
  OzDataSeries* Columns(int rows, int missingPoint) {
    auto* series = new OzDataSeries(OzDataSeries::Column, nullptr);
    series->AddSeries(PlainRows(1, 6, rows, missingPoint), 0);
    series->SetPredictions({0});
    return series;
  }
};

TEST_F(ColumnPlotTest, TheLegendShowsForTwoToTwentyNamedSeries) {
  struct Case {
    int rows;
    bool shown;
  };
  for (const Case& c : std::vector<Case>{{1, false}, {2, true}, {20, true}, {21, false}}) {
    auto info = Shown(Columns(c.rows, 0));
    ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
    Plot2D& plot = PlotOf(*info);
    EXPECT_EQ(plot.GetNSeries(), c.rows);
    EXPECT_EQ(plot.GetType(), Plot2DTypes(1)) << c.rows;
    EXPECT_EQ(info->HasSeveralNamedSeries(), c.shown) << c.rows;
    EXPECT_EQ(plot.GetLegendVisibility(), static_cast<LegendVisibility>(c.shown ? 2 : 1)) << c.rows;
  }
}

TEST_F(ColumnPlotTest, AMissingColumnValueGetsARotatedMissingLabel) {
  auto info = Shown(Columns(1, 4));
  ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
  Plot2D& plot = PlotOf(*info);
  EXPECT_TRUE(plot.HasLabel("Missing"));
  auto none = Shown(Columns(1, 0));
  EXPECT_FALSE(PlotOf(*none).HasLabel("Missing"));
}

// A batch-level project of five variables that summarise three phases
// (user identifier 2: P1 P1 P2 P2 P3), opened as the connected project of
// the linnerud project, and its PCA model of two components.
class BatchLevelPhasesTest : public OzmiraPlotInfoTest {
protected:
  void SetUp() override {
    OzmiraPlotInfoTest::SetUp();
    if (HasFatalFailure()) return;
    const std::string upperPath = PathOf("phases.otp");
    ASSERT_NO_FATAL_FAILURE(linnerudtest::WriteProjectFile(upperPath, folder, [](NCProject& nc) {
      const char* const phases[] = {"P1", "P1", "P2", "P2", "P3"};
      std::vector<projecttest::Column> columns;
      for (const char* name : {"v1", "v2", "v3", "v4", "v5"}) columns.push_back({name, {}});
      std::vector<std::vector<CString>> rows;
      std::vector<std::vector<float>> values;
      for (int b = 1; b <= 12; ++b) {
        rows.push_back({CString(("B" + std::to_string(b)).c_str())});
        std::vector<float> row;
        for (int c = 1; c <= 5; ++c) row.push_back(static_cast<float>(std::sin(1.3 * b * c) + 0.2 * b * c));
        values.push_back(row);
      }
      auto parts = projecttest::Parts("Batch level", columns, rows, values);
      for (int k = 0; k < 5; ++k) (*parts->variables)[k]->SetUserID(CString(phases[k]), 2, nullptr);
      projecttest::DataSetHold dataSet(nc.CreateDataset(parts.get(), false));
      ASSERT_NE(dataSet.Get(), nullptr);
      BatchImportSettings settings(*nc.GetBatchImportSettings());
      settings.SetPhaseID(2);
      NCStringVector names(std::vector<CString>{CString("P1"), CString("P2"), CString("P3")});
      settings.SetBLPhaseNames(&names);
      nc.SetBatchImportSettings(&settings);
      const int pca = projecttest::SaveDefaultWorkset(nc, dataSet.Get(), ModelTypeE::PCA_X);
      ASSERT_GT(pca, 0);
      ASSERT_NO_FATAL_FAILURE(linnerudtest::FitComponents(nc, pca, 2));
      nc.SetActiveModel(pca, false);
      nc.SetConnectedProjectPathAndID(7u, "Observations.otp", 1);
    }));
    ASSERT_TRUE(upper.Open(upperPath.c_str()));
    upperOpen = true;
    CurrentObjectHooks hooks = InstallCurrentObjectHooks(CurrentObjectHooks());
    hooks.getCurrentProject = [this](bool secondary) { return secondary ? &upper : &project; };
    InstallCurrentObjectHooks(hooks);
  }
  void TearDown() override {
    if (upperOpen) upper.Close();
    OzmiraPlotInfoTest::TearDown();
  }
  // The batch level's loadings of component 1 as columns along its
  // variables.
  static OzDataSeries* Loadings(int sortData) {
    auto* series = new OzDataSeries(OzDataSeries::Column, nullptr);
    OzProjectData* p = Vector("p", 1);
    p->mbConnectedProject = true;
    series->AddSeries(p, 0);
    OzProjectData* num = OzProjectDataRegistry::Instance().Create("Num");
    num->mbConnectedProject = true;
    series->SetXAxisSeries(0, num);
    series->SortData = sortData;
    // The batch level was fitted without cross-validation: no error bars.
    series->ShowErrorBars = 0;
    return series;
  }
  OzmiraProject upper{true};
  bool upperOpen = false;
};

TEST_F(BatchLevelPhasesTest, EachPhaseGetsALineAtItsFirstVariableAndEveryOtherPhaseAZone) {
  ASSERT_TRUE(upper.GetProject()->IsUpperLevel());
  auto info = Shown(Loadings(1));
  ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
  Plot2D& plot = PlotOf(*info);
  ASSERT_EQ(plot.GetNRows(1), 5);
  Plot2DImp* imp = plot.GetImp2D();
  ASSERT_EQ(imp->NumXLimits(), 3);
  const double begins[] = {1, 3, 5};
  const char* const names[] = {"P1", "P2", "P3"};
  for (int n = 1; n <= 3; ++n) {
    float x[64] = {};
    ASSERT_GT(plot.GetSetValues(2, true, imp->GetXLimitSeries(n), x), 0) << n;
    EXPECT_FLOAT_EQ(x[1], begins[n - 1]) << n;
    EXPECT_EQ(std::string(imp->GetXLimitName(n)), names[n - 1]) << n;
  }
  // Phases 1 and 3 are shaded; the last zone ends at the largest X.
  ASSERT_EQ(plot.GetNumAlarmZones(), 2);
  struct Zone {
    double x, width;
  };
  const Zone zones[] = {{1, 2}, {5, plot.GetMaxXVal() - 5}};
  for (int z = 1; z <= 2; ++z) {
    double x = 0, width = 0, y = 0, height = 0;
    plot.GetAlarmZoneLocation(z, x, width, y, height);
    EXPECT_DOUBLE_EQ(x, zones[z - 1].x) << z;
    EXPECT_DOUBLE_EQ(width, zones[z - 1].width) << z;
    EXPECT_DOUBLE_EQ(y, plot.GetMaxYVal()) << z;
    EXPECT_DOUBLE_EQ(height, plot.GetMaxYVal() - plot.GetMinYVal()) << z;
  }

  // Without the sort setting, and for the observation level's own loadings,
  // the plot has neither.
  auto unsorted = Shown(Loadings(0));
  EXPECT_EQ(PlotOf(*unsorted).GetNumAlarmZones(), 0);
  EXPECT_EQ(PlotOf(*unsorted).GetImp2D()->NumXLimits(), 0);
  auto* own = new OzDataSeries(OzDataSeries::Column, nullptr);
  own->AddSeries(Vector("p", 1), 0);
  own->SetXAxisSeries(0, OzProjectDataRegistry::Instance().Create("Num"));
  own->SortData = 1;
  own->ShowErrorBars = 0;
  auto observationLevel = Shown(own);
  ASSERT_TRUE(observationLevel->IsValid()) << observationLevel->GetMessage().GetString();
  EXPECT_EQ(PlotOf(*observationLevel).GetNumAlarmZones(), 0);
}

// The batch project of three batches with its one-phase batch model.
class BatchPhaseHeaderTest : public linnerudtest::BatchPLSProjectTest {
protected:
  void SetUp() override {
    BatchPLSProjectTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
  }
  // The scores control chart of the model's batches, on the aligned
  // maturity axis or as measured.
  OzDataSeries* Evolution(bool aligned) {
    return dataseriestest::BatchScoresChart(project.GetBatchIndexes(model, 1), model, aligned);
  }
  // That chart drawn, with the batch column labelling the observations.
  std::unique_ptr<OzmiraPlotInfo> DrawnEvolution(bool aligned) {
    OzDataSeries* series = Evolution(aligned);
    series->ObservationLabelChoice.Column = 2;
    auto info = std::make_unique<OzmiraPlotInfo>(series);
    info->CreatePlot(&parent, CRect(0, 0, 600, 450), 1);
    info->UpdatePlot();
    EXPECT_TRUE(info->IsValid()) << info->GetMessage().GetString();
    return info;
  }
  ui::test::Driver driver;
  CWnd parent;
};

TEST_F(BatchPhaseHeaderTest, AChartOfOnePhaseModelNamesThePhaseInItsHeader) {
  // The batch model becomes phase 1 of a group of phase models (the
  // group's mother record numbered -50), as a phased batch project keeps it.
  NCProject& nc = *project.GetProject();
  std::unique_ptr<ModelInfo> info(nc.GetModelInfo(model));
  ASSERT_TRUE(info);
  ASSERT_TRUE(info->batchModel);
  ModelInfo group(*info);
  group.modelNumber = -50;
  group.batchModel = false;
  nc.SaveModelInfo(&group, ModelChangeInfo::SilentUpdate);
  info->classMother = 50;
  info->classOrPhase = 1;
  nc.SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
  std::unique_ptr<ModelInfo> mother(nc.GetMotherModelInfo(info.get()));
  ASSERT_TRUE(mother) << "the batch model belongs to a group";
  const std::string note = " (phase " + std::string(info->GetClassPhaseName(1).GetString()) + ")";

  OzmiraPlotInfo aligned(Evolution(true));
  aligned.CreatePlot(&parent, CRect(0, 0, 600, 450), 1);
  aligned.UpdatePlot();
  ASSERT_TRUE(aligned.IsValid()) << aligned.GetMessage().GetString();
  const std::string header = dynamic_cast<Plot2D*>(aligned.GetPlot())->GetHeader().GetString();
  ASSERT_GE(header.size(), note.size()) << header;
  EXPECT_EQ(header.substr(header.size() - note.size()), note) << header;

  // Measured and not aligned, one table stands for half a phase: no note.
  OzmiraPlotInfo measured(Evolution(false));
  measured.CreatePlot(&parent, CRect(0, 0, 600, 450), 1);
  measured.UpdatePlot();
  ASSERT_TRUE(measured.IsValid()) << measured.GetMessage().GetString();
  EXPECT_EQ(std::string(dynamic_cast<Plot2D*>(measured.GetPlot())->GetHeader().GetString()).find(" (phase "),
            std::string::npos);
}

// The aligned chart's points are the maturity grid, not observations: each
// lies at the maturity of its grid point, the number its axis, titled
// "Time/Maturity", counts in (the points lay at their numbers 1 to n under
// the grid's names, and a long grid's axis ran over the numbers); as
// measured, the points are named once and keep their names under the axis.
TEST_F(BatchPhaseHeaderTest, TheAlignedChartsPointsLieAtTheirMaturities) {
  ASSERT_GE(project.GetObservationIDLabels().size(), 2u) << "the batch column is an identifier column";
  GetProjectData accessor(project.GetProject(), nullptr);
  const GetProjectData::Table grid = accessor.GetAlignedTimeMaturity(model);
  ASSERT_TRUE(grid);
  ASSERT_GE(grid->SizeColumns(), 3);
  const std::unique_ptr<OzmiraPlotInfo> info = DrawnEvolution(true);
  Plot2D& plot = *dynamic_cast<Plot2D*>(info->GetPlot());
  ASSERT_GE(plot.GetNSeries(), 2);
  ASSERT_EQ(info->GetGroupTables().front()->SizeColumns(), grid->SizeColumns());
  for (int s = 1; s <= plot.GetNSeries(); ++s)
    for (int j = 1; j <= grid->SizeColumns(); ++j)
      EXPECT_NEAR(plot.GetXVal(s, j), grid->GetData(1, j), 1e-5) << "series " << s << ", point " << j;
  EXPECT_NEAR(grid->GetData(1, 1), 0.0, 1e-5) << "the grid starts at the first maturity";
  EXPECT_GT(grid->GetData(1, grid->SizeColumns()), grid->GetData(1, 1));
  std::vector<ValueLabel> labels;
  plot.GetImp2D()->Xrt().Area().Axis2D(1).Labels().GetLabels(&labels);
  EXPECT_TRUE(labels.empty()) << "the axis' own numbers tell the maturity";
  EXPECT_EQ(std::string(plot.GetXAxis().GetString()), "Time/Maturity");

  const std::unique_ptr<OzmiraPlotInfo> measured = DrawnEvolution(false);
  labels.clear();
  dynamic_cast<Plot2D*>(measured->GetPlot())->GetImp2D()->Xrt().Area().Axis2D(1).Labels().GetLabels(&labels);
  ASSERT_FALSE(labels.empty());
  for (const ValueLabel& label : labels) EXPECT_FALSE(label.text.IsEmpty()) << label.value;
}

// The average and the limit lines stand out from the batches: wider, the
// limits dashed, each in a colour no batch line has (the limits took the
// look of the batch style their number had, a batch's red among them).
TEST_F(BatchPhaseHeaderTest, TheAverageAndTheLimitsStandOutFromTheBatches) {
  {
    // The batches and, as the ribbon's chart asks, their average and limits.
    OzDataSeries* series = Evolution(true);
    OzProjectData* limits = series->GetSeries(0, 0)->Clone();
    limits->mIndexes1 = {0};
    series->AddSeries(limits, 0);
    auto info = std::make_unique<OzmiraPlotInfo>(series);
    info->CreatePlot(&parent, CRect(0, 0, 600, 450), 1);
    info->UpdatePlot();
    ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
    Plot2D& plot = *dynamic_cast<Plot2D*>(info->GetPlot());
    std::vector<SeriesData> batches, lines;
    std::vector<std::string> names;
    for (int s = 1; s <= plot.GetNSeries(); ++s) {
      SeriesData look;
      plot.GetSeriesSymbolStyle(s, look, 7);
      const std::string name = plot.GetSeriesName(s).GetString();
      if (name.find("Batch ") == 0) {
        batches.push_back(look);
      } else if (!name.empty()) {
        lines.push_back(look);
        names.push_back(name);
      }
    }
    ASSERT_FALSE(batches.empty());
    ASSERT_EQ(lines.size(), 3u) << "the average and the two limits";
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(names[i]);
      for (const SeriesData& batch : batches) {
        EXPECT_GT(lines[i].lineWidth, batch.lineWidth);
        EXPECT_NE(lines[i].lineColor, batch.lineColor);
      }
      const bool limit = names[i].find("Std. Dev.") != std::string::npos;
      EXPECT_EQ(lines[i].linePattern != 0, limit) << "the limits dashed, the average solid";
    }
  }
}

// The aligned chart's X axis is titled by what its numbers are, the
// maturity grid, not by the observations' label column (it read the name
// of the batch column under numbers from 0 to 1); as measured, the points
// are observations and the label column names them.
TEST_F(BatchPhaseHeaderTest, TheAlignedChartsXAxisIsTheMaturity) {
  const auto title = [this](bool aligned) {
    const std::unique_ptr<OzmiraPlotInfo> info = DrawnEvolution(aligned);
    return std::string(dynamic_cast<Plot2D*>(info->GetPlot())->GetXAxis().GetString());
  };
  EXPECT_EQ(title(true), "Time/Maturity");
  const std::vector<CString> labels = project.GetObservationIDLabels();
  ASSERT_GE(labels.size(), 2u);
  EXPECT_EQ(title(false), std::string(labels[1].GetString()));
}

// With "Aligned" unticked the control chart is still filled as a batch
// chart: each batch its own named line with one legend entry, as on the
// aligned chart, not the rows of a plain table.
TEST_F(BatchPhaseHeaderTest, TheChartAsMeasuredKeepsTheBatchLines) {
  const auto names = [this](bool aligned) {
    const std::unique_ptr<OzmiraPlotInfo> info = DrawnEvolution(aligned);
    Plot2D& plot = *dynamic_cast<Plot2D*>(info->GetPlot());
    std::vector<std::string> out;
    for (int s = 1; s <= plot.GetNSeries(); ++s) out.push_back(plot.GetSeriesName(s, false).GetString());
    return out;
  };
  const std::vector<std::string> aligned = names(true), measured = names(false);
  ASSERT_FALSE(aligned.empty());
  EXPECT_EQ(measured, aligned);
  EXPECT_EQ(measured.front(), "Batch B1");
}

// The settings pane's batch list of a control chart names the batches as
// the data name them (it listed their numbers, 1 to 3).
TEST_F(BatchPhaseHeaderTest, TheBatchListNamesTheBatches) {
  std::unique_ptr<OzDataSeries> series(Evolution(true));
  series->SetPredictions({0});
  series->GetSeries(0, 0)->mIndexes1 = {1};
  BatchComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 200, 300), &parent, 77));
  combo.Fill(series.get());
  std::vector<std::string> texts;
  for (int i = 0; i < combo.GetCount(); ++i) {
    CString text;
    combo.GetLBText(i, text);
    texts.push_back(text.GetString());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Select All", "B1", "B2", "B3"}));
}

}  // namespace

namespace {

// Sets TZ for the test's lifetime.
class ZoneHold {
public:
  explicit ZoneHold(const char* zone) {
    const char* old = getenv("TZ");
    had = old != nullptr;
    if (had) previous = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneHold() {
    if (had)
      setenv("TZ", previous.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  bool had = false;
  std::string previous;
};

TEST_F(OzmiraPlotInfoTest, TheCornerNoticeGivesTheTrueOffsetFromUtc) {
  auto info = Shown(Scores({0}));
  struct Case {
    const char* zone;
    const char* offset;
  };
  for (const Case& c : std::vector<Case>{{"XYZ-3", "(UTC+3)"}, {"XYZ+5:30", "(UTC-5.5)"}, {"UTC0", "(UTC+0)"}}) {
    ZoneHold zone(c.zone);
    const std::string notice = info->CustomCopyrightNotice().GetString();
    EXPECT_NE(notice.find(c.offset), std::string::npos) << c.zone << ": " << notice;
    EXPECT_EQ(notice.find("$("), std::string::npos) << notice;
  }
}

TEST_F(OzmiraPlotInfoTest, TheDescriptionReadsBackWhatItWrote) {
  OzDataSeries* series = Scores({0, 2});
  series->ShowLimits = true;
  series->Legend = 2;
  OzmiraPlotInfo written(series);
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot", 0));
  written.SaveToXml(*section);
  OzmiraPlotInfo read;
  ASSERT_EQ(read.GetDataSeries(), nullptr);
  EXPECT_TRUE(read.LoadFromXml(*section));
  ASSERT_NE(read.GetDataSeries(), nullptr);
  const OzDataSeries& back = *read.GetDataSeries();
  EXPECT_EQ(back.GetGroupCount(), 1);
  EXPECT_EQ(std::string(back.GetSeries(0, 0)->GetName()), "t");
  ASSERT_FALSE(back.Predictions.empty());
  EXPECT_EQ(back.Predictions.front(), 0);
  EXPECT_TRUE(back.ShowLimits);
  EXPECT_EQ(back.Legend, 2);
  EXPECT_EQ(back.ViewType, OzDataSeries::Scatter);
  // Replacing the series with itself keeps it.
  OzDataSeries* same = read.GetDataSeries();
  read.SetDataSeries(same);
  EXPECT_EQ(read.GetDataSeries(), same);
}

}  // namespace
