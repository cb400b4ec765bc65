// The rotate tool switches rotation mode on for the 3D plot under the mouse
// and off again when the mouse moves to another plot or the tool changes.
#include <gtest/gtest.h>

#include "plot/chart/DummyChart.h"
#include "plot/factory/PlotFactory.h"
#include "plot/factory/PlotTool.h"
#include "plot/info/PlotInfo.h"
#include "plot/plots/Plot.h"
#include "plot/plots/PlotImp.h"
#include "plot/tools/RotateTool.h"

namespace {

// A chart of the given dimension whose mouse actions are bound or not.
class ActionChart : public DummyChart {
public:
  explicit ActionChart(int dimension) : m_dimension(dimension) {}
  int GetDimension() const override { return m_dimension; }
  Actions& GetActions() override { return m_actions; }
  int changes() const { return m_actions.changes; }

private:
  // Stands in for the chart's mouse actions, which start unbound. Binding and removing both add to
  // the count, so a needless repeat shows even when the end state is right.
  struct BoundActions : Actions {
    bool IsDefault() const override { return bound; }
    void RemoveAll() override {
      bound = false;
      ++changes;
    }
    void SetDefault() override {
      bound = true;
      ++changes;
    }
    bool bound = false;
    int changes = 0;
  };
  int m_dimension;
  BoundActions m_actions;
};

class ChartPlot : public Plot {
public:
  explicit ChartPlot(Chart* chart) : Plot(new PlotImp(chart)) {}
};

// Hands the tool a ready plot without a window, and keeps a pointer to the chart so a test can
// read its count of changes.
class ChartInfo : public PlotInfo {
public:
  explicit ChartInfo(int dimension) : chart(new ActionChart(dimension)) { SetPlot(new ChartPlot(chart)); }
  Plot* CreatePlot(CWnd*, const CRect&, UINT) override { return GetPlot(); }
  bool Rotating() { return GetPlot()->InRotationMode(); }
  ActionChart* chart;
};

class RotateToolTest : public ::testing::Test {
protected:
  // The control and the tools are shared by all tests, so the plain tool is put back even when a
  // test stops early.
  void TearDown() override { PlotToolControl::Instance()->ChangeState(PlotTool::Instance()); }
  RotateTool* tool = RotateTool::Instance();
};

}  // namespace

TEST_F(RotateToolTest, TheTurningPlotFollowsTheMouseAndStopsWithTheTool) {
  EXPECT_EQ(OvPlot::GetToolInstance("RotateTool"), tool);
  // Dimension 2 makes a chart that can turn, dimension 1 a flat one.
  ChartInfo first(2), second(2), flat(1);
  PlotToolControl::Instance()->ChangeState(tool);
  tool->MouseMove(&first, CPoint(10, 10), nullptr);
  EXPECT_TRUE(first.Rotating());
  tool->MouseMove(&first, CPoint(12, 10), nullptr);
  // The count is 1 from the first move; binding again on the second would make it 2.
  EXPECT_EQ(first.chart->changes(), 1) << "a plot already turning is left as it is";

  tool->MouseMove(&second, CPoint(10, 10), nullptr);
  EXPECT_FALSE(first.Rotating()) << "the plot the mouse left stops";
  EXPECT_TRUE(second.Rotating());

  // Moving onto a flat chart must still stop the plot that was turning.
  tool->MouseMove(&flat, CPoint(10, 10), nullptr);
  EXPECT_FALSE(second.Rotating());
  EXPECT_EQ(flat.chart->changes(), 0) << "a 2D chart is never put into rotation mode";

  tool->MouseMove(&second, CPoint(10, 10), nullptr);
  ASSERT_TRUE(second.Rotating());
  // No mouse move follows, so the change of tool itself has to end the rotation.
  PlotToolControl::Instance()->ChangeState(PlotTool::Instance());
  EXPECT_FALSE(second.Rotating()) << "another tool ends the mode";
}

TEST_F(RotateToolTest, APlotThatGoesIsForgotten) {
  PlotToolControl::Instance()->ChangeState(tool);
  {
    // This plot is destroyed while still turning. If the tool kept its pointer, the move over the
    // next plot would try to stop an object that no longer exists.
    ChartInfo gone(2);
    tool->MouseMove(&gone, CPoint(1, 1), nullptr);
    EXPECT_TRUE(gone.Rotating());
  }
  ChartInfo next(2);
  tool->MouseMove(&next, CPoint(1, 1), nullptr);
  EXPECT_TRUE(next.Rotating());
  PlotToolControl::Instance()->ChangeState(PlotTool::Instance());
  EXPECT_FALSE(next.Rotating());
}
