// The grid of plots: cell geometry, identifiers, reflowing to a new shape,
// the order in which commands reach the plots, and the zoom history of a
// grid driven by the zoom tools (linked and sub-plot zoom).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/grid/GridLayout.h"
#include "plot/grid/PlotInfoManip.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/PlotToolsTestSupport.h"
#include "plot/tools/ZoomTools.h"

namespace {

// A plot information that only counts: no window needed.
struct NamedInfo : PlotInfo {
  explicit NamedInfo(std::string n, std::vector<std::string>* gone = nullptr) : name(std::move(n)), deaths(gone) {}
  ~NamedInfo() override {
    if (deaths) deaths->push_back(name);
  }
  Plot* CreatePlot(CWnd*, const CRect&, UINT) override { return nullptr; }
  std::string name;
  std::vector<std::string>* deaths;
};

struct Collect : PlotInfoManip {
  explicit Collect(std::vector<std::string>* out) : out(out) {}
  void operator()(GridLayout*) const override { out->push_back("grid"); }
  void operator()(PlotInfo* info) const override { out->push_back(static_cast<NamedInfo*>(info)->name); }
  std::vector<std::string>* out;
};

TEST(GridLayoutTest, LeftOverPixelsGoToTheFirstColumnsAndRows) {
  struct Case {
    unsigned columns, rows;
    std::vector<int> widths, heights;
  } cases[] = {{3, 1, {101, 101, 100}, {101}}, {3, 2, {101, 101, 100}, {51, 50}}, {1, 1, {302}, {101}}};
  const CRect area(10, 20, 312, 121);  // 302 x 101
  for (const Case& c : cases) {
    GridLayout grid(c.columns, c.rows);
    int x = area.left;
    for (unsigned col = 1; col <= c.columns; ++col) {
      CRect cell;
      grid.GetPlotPosition(col, 1, area, cell);
      EXPECT_EQ(cell.left, x) << "cells touch";
      EXPECT_EQ(cell.Width(), c.widths[col - 1]) << c.columns << "x" << c.rows << " column " << col;
      x = cell.right;
    }
    EXPECT_EQ(x, area.right);
    for (unsigned row = 1; row <= c.rows; ++row) {
      CRect cell;
      grid.GetPlotPosition(1, row, area, cell);
      EXPECT_EQ(cell.Height(), c.heights[row - 1]);
    }
  }
}

TEST(GridLayoutTest, AFreedIdentifierIsReusedAndUnknownPlotsHaveNone) {
  GridLayout grid(3, 1);
  auto *a = new NamedInfo("a"), *b = new NamedInfo("b"), *c = new NamedInfo("c");
  ASSERT_TRUE(grid.AddPlot(a));
  ASSERT_TRUE(grid.AddPlot(b));
  ASSERT_TRUE(grid.AddPlot(c));
  EXPECT_FALSE(grid.AddPlot(new NamedInfo("full"))) << "a full grid takes nothing";
  EXPECT_EQ(grid.GetPlotId(b), 2u);
  NamedInfo stranger("x");
  EXPECT_EQ(grid.GetPlotId(&stranger), GridLayout::kNoId);
  ASSERT_TRUE(grid.RemovePlot(2, 1));
  EXPECT_EQ(grid.GetPlotFromId(2), nullptr);
  EXPECT_EQ(grid.GetPlotFromId(99), nullptr);
  auto* d = new NamedInfo("d");
  ASSERT_TRUE(grid.AddPlot(d));
  EXPECT_EQ(grid.GetPlotId(d), 2u);
  EXPECT_EQ(grid.GetPlot(2, 1), d);
  EXPECT_FALSE(grid.RemovePlot(3, 3));
}

TEST(GridLayoutTest, SetLayoutReflowsTheCellsColumnByColumnAndDeletesWhatNoLongerFits) {
  std::vector<std::string> gone;
  GridLayout grid(2, 2);
  grid.AddPlot(1, 1, new NamedInfo("P", &gone));
  grid.AddPlot(2, 1, new NamedInfo("Q", &gone));
  grid.AddPlot(1, 2, new NamedInfo("R", &gone));
  grid.SetLayout(3, 1);
  ASSERT_EQ(grid.GetColumns(), 3u);
  EXPECT_EQ(static_cast<NamedInfo*>(grid.GetPlot(1, 1))->name, "P");
  EXPECT_EQ(static_cast<NamedInfo*>(grid.GetPlot(2, 1))->name, "R");
  EXPECT_EQ(static_cast<NamedInfo*>(grid.GetPlot(3, 1))->name, "Q");
  EXPECT_TRUE(gone.empty());

  GridLayout four(2, 2);
  for (const char* n : {"1", "2", "3", "4"}) four.AddPlot(new NamedInfo(n, &gone));
  four.SetLayout(1, 1);
  EXPECT_EQ(static_cast<NamedInfo*>(four.GetPlot(1, 1))->name, "1");
  EXPECT_EQ(gone, (std::vector<std::string>{"3", "2", "4"})) << "old cells visited column by column";
  EXPECT_EQ(four.NumPlots(), 1);
}

TEST(GridLayoutTest, ForEachVisitsEachGridBeforeItsPlotsInReadingOrder) {
  GridLayout grid(2, 2);
  grid.AddPlot(new NamedInfo("a"));
  auto* sub = new GridLayout(1, 2);
  sub->AddPlot(new NamedInfo("s1"));
  sub->AddPlot(new NamedInfo("s2"));
  grid.AddGridLayout(sub);
  grid.AddPlot(new NamedInfo("c"));
  std::vector<std::string> seen;
  grid.ForEach(Collect(&seen));
  EXPECT_EQ(seen, (std::vector<std::string>{"grid", "a", "grid", "s1", "s2", "c"}));
  EXPECT_EQ(grid.NumPlots(), 2);
  EXPECT_EQ(grid.NumPlotsAndSubPlots(), 4);
  EXPECT_TRUE(grid.IsPartOfSubGrid(sub->GetPlot(1, 2)));
  EXPECT_FALSE(grid.IsPartOfSubGrid(grid.GetPlot(1, 1)));
  EXPECT_EQ(grid.GetGridLayoutFromPlotInfo(sub->GetPlot(1, 1)), sub);
  EXPECT_EQ(sub->GetMainGridLayout(), &grid);
  EXPECT_EQ(grid.ZoomOut(), GridLayout::NoZoom) << "an empty history";
}

// Two plots of the 0..100 points side by side in one window.
class GridZoomTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.Create(nullptr, "Grid", WS_VISIBLE, CRect(0, 0, 800, 400), nullptr, 0));
    left = new plottest::GridPointsInfo;
    right = new plottest::GridPointsInfo;
    grid.AddPlot(left);
    grid.AddPlot(right);
    grid.CreatePlots(&m_parent, CRect(0, 0, 800, 400));
    ASSERT_NE(Plot2DOf(left), nullptr);
    ASSERT_NE(Plot2DOf(right), nullptr);
  }
  void TearDown() override { PlotToolControl::Instance()->ChangeState(PlotTool::Instance()); }
  static Plot2D* Plot2DOf(PlotInfo* info) { return dynamic_cast<Plot2D*>(info->GetPlot()); }
  CPoint CentreOf(PlotInfo* info) {
    CRect a;
    info->GetPlot()->GetPlotAreaRect(a);
    return a.CenterPoint();
  }

  ui::test::Driver m_driver;
  CWnd m_parent;
  GridLayout grid{2, 1};
  plottest::GridPointsInfo* left = nullptr;
  plottest::GridPointsInfo* right = nullptr;
};

TEST_F(GridZoomTest, ALinkedGridZoomsEveryPlotAndOneStepBackRestoresThemAll) {
  grid.LinkPlots();
  PlotToolControl::Instance()->ChangeState(ZoomXTool::Instance());
  ASSERT_TRUE(PlotToolControl::Instance()->MouseWheel(left, 1, CentreOf(left), &grid));
  const double x0 = Plot2DOf(left)->GetXMin(), x1 = Plot2DOf(left)->GetXMax();
  EXPECT_GT(x0, 0);
  EXPECT_LT(x1, 100);
  EXPECT_DOUBLE_EQ(Plot2DOf(right)->GetXMin(), x0);
  EXPECT_DOUBLE_EQ(Plot2DOf(right)->GetXMax(), x1);
  EXPECT_TRUE(grid.IsZoomed());
  EXPECT_TRUE(PlotToolControl::Instance()->MouseXButtonUp(left, 1, 0, CentreOf(left), &grid));
  EXPECT_FALSE(grid.IsZoomed());
  for (PlotInfo* info : {static_cast<PlotInfo*>(left), static_cast<PlotInfo*>(right)}) {
    EXPECT_DOUBLE_EQ(Plot2DOf(info)->GetXMin(), 0);
    EXPECT_DOUBLE_EQ(Plot2DOf(info)->GetXMax(), 100);
  }
}

TEST_F(GridZoomTest, AnUnlinkedCellKeepsItsOwnStepsAndADoubleClickEnlargesIt) {
  PlotToolControl::Instance()->ChangeState(ZoomXYTool::Instance());
  PlotToolControl::Instance()->MouseWheel(right, 1, CentreOf(right), &grid);
  EXPECT_LT(Plot2DOf(right)->GetXMax(), 100);
  EXPECT_DOUBLE_EQ(Plot2DOf(left)->GetXMax(), 100) << "the other cell is untouched";

  PlotToolControl::Instance()->DoubleClick(left, CentreOf(left), &grid);
  EXPECT_TRUE(grid.IsSubplotZoomed());
  EXPECT_EQ(grid.GetZoomedPlot(), left);
  EXPECT_FALSE(right->GetPlot()->IsVisible());
  // Two sub-plot zooms are one step.
  grid.ZoomPlot(GridLayout::SubPlotZoom, right);
  EXPECT_EQ(grid.GetZoomedPlot(), right);
  EXPECT_EQ(grid.ZoomOut(), GridLayout::SubPlotZoom);
  EXPECT_FALSE(grid.IsSubplotZoomed());
  EXPECT_TRUE(left->GetPlot()->IsVisible());
  EXPECT_EQ(grid.ZoomOut(), GridLayout::PlotZoom);
  EXPECT_DOUBLE_EQ(Plot2DOf(right)->GetXMax(), 100) << "the cell's own step undone";
  EXPECT_EQ(grid.ZoomOut(), GridLayout::NoZoom);
}

}  // namespace

namespace {

bool RegressionShown(PlotInfo* info) {
  return dynamic_cast<Plot2DImp*>(info->GetPlot()->GetImp())->IsRegressionLineVisible();
}

TEST(GridRegressionTest, TheRegressionCommandFollowsTheMajority) {
  ui::test::Driver driver;
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "Grid", WS_VISIBLE, CRect(0, 0, 900, 300), nullptr, 0));
  struct Case {
    std::vector<bool> before;
    bool after;
  } cases[] = {{{true, true, false}, false}, {{true, false, false}, true}, {{false, false, false}, true}};
  for (const Case& c : cases) {
    GridLayout grid(3, 1);
    std::vector<PlotInfo*> infos;
    for (size_t i = 0; i < c.before.size(); ++i) {
      infos.push_back(new plottest::GridPointsInfo);
      grid.AddPlot(infos.back());
    }
    grid.CreatePlots(&parent, CRect(0, 0, 900, 300));
    for (size_t i = 0; i < infos.size(); ++i) {
      auto* plot = dynamic_cast<Plot2D*>(infos[i]->GetPlot());
      ASSERT_TRUE(plot->IsRegressionLineAvailable());
      dynamic_cast<Plot2DImp*>(plot->GetImp())->ShowRegressionLine(c.before[i], true);
    }
    ToggleLinearRegression(grid);
    for (PlotInfo* info : infos) EXPECT_EQ(RegressionShown(info), c.after);
  }
}

}  // namespace
