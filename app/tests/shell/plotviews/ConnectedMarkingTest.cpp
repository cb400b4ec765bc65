// Marks made in a plot reach the plot opened below it.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "app/tests/shell/plotviews/PlotWindowFixture.h"
#include "plot/plots/Plot2D.h"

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

}  // namespace
