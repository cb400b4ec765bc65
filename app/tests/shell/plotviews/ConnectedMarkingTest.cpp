// Marks made in a plot reach the plot opened below it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "app/core/ApplicationSignals.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/OpenSeriesWindow.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/plotviews/OzmiraPlotView.h"
#include "app/project/SelectedItems.h"
#include "app/projectdata/OzProjectData.h"
#include "app/tests/dataseries/DataSeriesTestSupport.h"
#include "app/tests/projectdata/BatchPLSProject.h"
#include "app/tests/shell/plotviews/PlotWindowFixture.h"
#include "plot/plots/Plot2D.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"

namespace {

using dataseriestest::Vector;
using plotwindowtest::PlotWindowTest;

class ConnectedMarkingTest : public PlotWindowTest {
protected:
  OzmiraPlotView* Open(OzDataSeries* series, OzDataSeriesHolder* source) {
    return dynamic_cast<OzmiraPlotView*>(OpenPlotView(new OzmiraPlotInfo(series), "Plot", source));
  }
  static OzDataSeries* Of(int kind, OzProjectData* y, OzProjectData* x) {
    auto* series = new OzDataSeries(kind, nullptr);
    series->AddSeries(y, 0);
    if (x != nullptr) series->SetXAxisSeries(0, x);
    series->SetPredictions({0});
    return series;
  }
};

TEST_F(ConnectedMarkingTest, MarkedObservationsBecomeTheConnectedLinePlot) {
  OzmiraPlotView* scores = Open(Of(OzDataSeries::Scatter, Vector("t", 2), Vector("t", 1)), nullptr);
  ASSERT_NE(scores, nullptr);
  OzmiraPlotView* profile = Open(Of(OzDataSeries::Line, Vector("XObs"), nullptr), scores);
  ASSERT_NE(profile, nullptr);
  ASSERT_EQ(scores->GetConnectedPlot(), profile);

  int announced = 0;
  boost::signals2::scoped_connection counting = ApplicationSignals::Instance().MarkingChanged.connect(
      [&](OzDataSeriesHolder* holder) {
        EXPECT_EQ(holder, scores);
        ++announced;
      });
  OzmiraPlotInfo* info = scores->GetPlotInfo();
  ASSERT_NE(info, nullptr);
  auto* plot = dynamic_cast<Plot2D*>(info->GetPlot());
  ASSERT_NE(plot, nullptr);
  // Points 5 and 3 of the workset series: the profile shows them in order.
  info->MarkValues(PlotInfo::Replace, {{1, 5}, {1, 3}});
  EXPECT_EQ(announced, 1);
  const OzDataSeries* shown = profile->GetDataSeries();
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->GetSeriesCount(0), 1);
  const std::vector<int> expected = {shown->GetProjectIndex(plot->GetValueInfo(1, 3), 0, 0, false),
                                     shown->GetProjectIndex(plot->GetValueInfo(1, 5), 0, 0, false)};
  EXPECT_EQ(shown->GetSeries(0, 0)->mIndexes1, expected);
  EXPECT_TRUE(profile->GetPlotInfo()->IsValid()) << profile->GetPlotInfo()->GetMessage().GetString();

  // A plot that is not connected is left alone.
  OzmiraPlotView* other = Open(Of(OzDataSeries::Line, Vector("XObs"), nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  info->MarkValues(PlotInfo::Replace, {{1, 7}});
  EXPECT_TRUE(other->GetDataSeries()->GetSeries(0, 0)->mIndexes1.empty());
  EXPECT_EQ(profile->GetDataSeries()->GetSeries(0, 0)->mIndexes1.size(), 1u);
}

TEST_F(ConnectedMarkingTest, MarkedVariablesBecomeOneLinePerVariable) {
  // Loadings of the X variables (1..3 of the model's variables).
  OzmiraPlotView* loadings = Open(Of(OzDataSeries::Scatter, Vector("p", 2), Vector("p", 1)), nullptr);
  ASSERT_NE(loadings, nullptr);
  OzmiraPlotInfo* info = loadings->GetPlotInfo();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
  OzmiraPlotView* trend = Open(Of(OzDataSeries::Line, Vector("XVar"), nullptr), loadings);
  ASSERT_NE(trend, nullptr);
  auto* plot = dynamic_cast<Plot2D*>(info->GetPlot());
  ASSERT_NE(plot, nullptr);
  ASSERT_GE(plot->GetNRows(1), 2);
  info->MarkValues(PlotInfo::Replace, {{1, 1}, {1, 2}});
  const OzDataSeries* shown = trend->GetDataSeries();
  ASSERT_NE(shown, nullptr);
  std::vector<std::string> requests;
  for (int i = 0; i < shown->GetSeriesCount(0); ++i)
    requests.push_back(std::string(shown->GetSeries(0, i)->GetName()) + " " +
                       std::to_string(shown->GetSeries(0, i)->miIndex1));
  const OzDataSeries* source = loadings->GetDataSeries();
  std::vector<std::string> expected;
  for (int row : {1, 2}) {
    const int number = source->GetProjectIndex(plot->GetValueInfo(1, row), 0, 0, true);
    expected.push_back(number > 3 ? "YVar " + std::to_string(number - 3) : "XVar " + std::to_string(number));
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(requests, expected);
}

// The batch project's control chart of scores, one line per batch of its
// phase model, with a chart opened below it.
class BatchConnectedMarkingTest : public plotwindowtest::PlotWindowTestOf<linnerudtest::BatchPLSProjectTest> {
protected:
  OzmiraPlotView* Open(OzDataSeries* series, OzDataSeriesHolder* source) {
    return dynamic_cast<OzmiraPlotView*>(OpenPlotView(new OzmiraPlotInfo(series), "Plot", source));
  }
  OzDataSeries* Evolution(bool aligned) {
    return dataseriestest::BatchScoresChart(project.GetBatchIndexes(model, 1), model, aligned);
  }
};

// A mark on a line of the aligned chart sends the chart below the batch and
// the time of the point: on an aligned chart below, the aligned maturity of
// the point's column; on a chart of the batches as measured, the phase
// model's maturity of that row of its observations.
TEST_F(BatchConnectedMarkingTest, AMarkOnABatchLineSendsItsBatchAndTimeToTheChartBelow) {
  // The fixture's maturities, in observation order (batches of 6, 7 and 5).
  const std::vector<float> maturity = {0,    1,    2,    3,    4,    5,    0,    0.7f, 1.5f,
                                       2.6f, 3.3f, 4.1f, 5.2f, 0.2f, 1.1f, 2.2f, 3.6f, 4.4f};
  const std::vector<int> batches = project.GetBatchIndexes(model, 1);
  ASSERT_EQ(batches.size(), 3u);
  for (const bool alignedBelow : {true, false}) {
    SCOPED_TRACE(alignedBelow ? "aligned below" : "measured below");
    OzmiraPlotView* chart = Open(Evolution(true), nullptr);
    ASSERT_NE(chart, nullptr);
    OzmiraPlotView* below = Open(Evolution(alignedBelow), chart);
    ASSERT_NE(below, nullptr);
    ASSERT_EQ(chart->GetConnectedPlot(), below);
    OzmiraPlotInfo* info = chart->GetPlotInfo();
    ASSERT_TRUE(info->IsValid()) << info->GetMessage().GetString();
    auto* plot = dynamic_cast<Plot2D*>(info->GetPlot());
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->GetNSeries(), 3) << "one line per batch";
    ASSERT_GE(plot->GetNRows(2), 3);
    // The aligned maturities of the chart's columns.
    std::unique_ptr<OzProjectData> reader(chart->GetDataSeries()->GetSeries(0, 0)->Clone());
    const std::unique_ptr<ProjectData> table = reader->GetData();
    ASSERT_TRUE(table);

    // Row 3 of the second batch's line.
    info->MarkValues(PlotInfo::Replace, {{2, 3}});
    const OzProjectData* request = below->GetDataSeries()->GetSeries(0, 0);
    ASSERT_EQ(request->mIndexes1.size(), 2u);
    EXPECT_EQ(request->mIndexes1[0], batches[1]) << "the second batch's line";
    EXPECT_EQ(request->miPhaseNumber, model);
    const int point = chart->GetDataSeries()->GetProjectIndex(plot->GetValueInfo(2, 3), 0, 0, false);
    ASSERT_GE(point, 1);
    float time = 0;
    if (alignedBelow) {
      ASSERT_LE(point, table->SizeColumns());
      time = table->GetColumnIDs().GetFloatValue(point, -1);
      EXPECT_GE(time, 0.0f);
      EXPECT_LE(time, 5.2f) << "within the measured maturities";
    } else {
      ASSERT_LE(point, static_cast<int>(maturity.size()));
      time = maturity[static_cast<std::size_t>(point - 1)];
    }
    EXPECT_FLOAT_EQ(std::bit_cast<float>(request->mIndexes1[1]), time) << "point " << point;
  }
}

}  // namespace
