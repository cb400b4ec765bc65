// The grid of plots: cell geometry, identifiers, reflowing to a new shape,
// the order in which commands reach the plots, and the zoom history of a
// grid driven by the zoom tools (linked and sub-plot zoom).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/grid/GridLayout.h"
#include "plot/grid/PlotInfoManip.h"
#include "plot/chart/ChartModel.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/plots/Plot3D.h"
#include "plot/factory/PlotFactory.h"
#include "plot/tests/PlotToolsTestSupport.h"
#include "plot/tools/ZoomTools.h"

namespace {

// A plot information that only counts: no window needed.
struct NamedInfo : PlotInfo {
  // The list of deaths is optional. When one is given, it must outlive the plot information,
  // because the destructor writes to it; the tests declare the list before the grid for that
  // reason.
  explicit NamedInfo(std::string n, std::vector<std::string>* gone = nullptr) : name(std::move(n)), deaths(gone) {}
  // Logging the name on destruction lets a test see which plots a grid deleted, and in what order.
  ~NamedInfo() override {
    if (deaths) deaths->push_back(name);
  }
  // None of the grids filled with this type gets a CreatePlots call, so the null result is not
  // used.
  Plot* CreatePlot(CWnd*, const CRect&, UINT) override { return nullptr; }
  std::string name;
  std::vector<std::string>* deaths;
};

// Writes down the order of a ForEach visit. The operators are const, so the results go out through
// a pointer. The cast is unchecked: this visitor may be used just on grids whose plots are all
// NamedInfo.
struct Collect : PlotInfoManip {
  explicit Collect(std::vector<std::string>* out) : out(out) {}
  void operator()(GridLayout*) const override { out->push_back("grid"); }
  void operator()(PlotInfo* info) const override { out->push_back(static_cast<NamedInfo*>(info)->name); }
  std::vector<std::string>* out;
};

// Worked through for 302 x 101 pixels: 302 / 3 is 100 with 2 left over, so the first two columns
// get 101 and the last 100. In height, 101 / 2 is 50 with 1 left over, which gives rows of 51 and
// 50.
TEST(GridLayoutTest, LeftOverPixelsGoToTheFirstColumnsAndRows) {
  struct Case {
    unsigned columns, rows;
    std::vector<int> widths, heights;
  } cases[] = {{3, 1, {101, 101, 100}, {101}}, {3, 2, {101, 101, 100}, {51, 50}}, {1, 1, {302}, {101}}};
  // The area does not start at the origin, so a cell position that forgets the offset is noticed.
  const CRect area(10, 20, 312, 121);  // 302 x 101
  for (const Case& c : cases) {
    GridLayout grid(c.columns, c.rows);
    // Carries the right edge of one cell to the left edge of the next. For three columns it runs
    // 10, 111, 212, 312 and must end exactly on the right edge of the area, without a gap or an
    // overlap.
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
  // Identifiers start at 1 and follow the order of adding, so the second plot has 2.
  EXPECT_EQ(grid.GetPlotId(b), 2u);
  // This one was never added to the grid and has to get the special "none" value, not the
  // identifier of some other plot.
  NamedInfo stranger("x");
  EXPECT_EQ(grid.GetPlotId(&stranger), GridLayout::kNoId);
  // Frees the cell in column 2 and the identifier 2 together. Both are handed to the next plot
  // that is added without a cell of its own.
  ASSERT_TRUE(grid.RemovePlot(2, 1));
  EXPECT_EQ(grid.GetPlotFromId(2), nullptr);
  EXPECT_EQ(grid.GetPlotFromId(99), nullptr);
  auto* d = new NamedInfo("d");
  ASSERT_TRUE(grid.AddPlot(d));
  EXPECT_EQ(grid.GetPlotId(d), 2u);
  EXPECT_EQ(grid.GetPlot(2, 1), d);
  // Row 3 does not exist in a grid of one row, so the call is refused.
  EXPECT_FALSE(grid.RemovePlot(3, 3));
}

TEST(GridLayoutTest, SetLayoutReflowsTheCellsColumnByColumnAndDeletesWhatNoLongerFits) {
  std::vector<std::string> gone;
  GridLayout grid(2, 2);
  grid.AddPlot(1, 1, new NamedInfo("P", &gone));
  grid.AddPlot(2, 1, new NamedInfo("Q", &gone));
  grid.AddPlot(1, 2, new NamedInfo("R", &gone));
  // The old cells hold P and Q in the first row and R below P. Read column by column that is P, R,
  // Q, which fills the new single row from left to right; reading order would have given P, Q, R.
  grid.SetLayout(3, 1);
  ASSERT_EQ(grid.GetColumns(), 3u);
  EXPECT_EQ(static_cast<NamedInfo*>(grid.GetPlot(1, 1))->name, "P");
  EXPECT_EQ(static_cast<NamedInfo*>(grid.GetPlot(2, 1))->name, "R");
  EXPECT_EQ(static_cast<NamedInfo*>(grid.GetPlot(3, 1))->name, "Q");
  // Three plots fit into three cells, so nothing may be deleted on the way.
  EXPECT_TRUE(gone.empty());

  GridLayout four(2, 2);
  // Adding without a cell fills row by row: 1 and 2 on top, 3 and 4 below. Column by column the
  // visit is 1, 3, 2, 4, so 1 keeps the single cell and the rest is deleted in the order 3, 2, 4.
  for (const char* n : {"1", "2", "3", "4"}) four.AddPlot(new NamedInfo(n, &gone));
  four.SetLayout(1, 1);
  EXPECT_EQ(static_cast<NamedInfo*>(four.GetPlot(1, 1))->name, "1");
  EXPECT_EQ(gone, (std::vector<std::string>{"3", "2", "4"})) << "old cells visited column by column";
  EXPECT_EQ(four.NumPlots(), 1);
}

// The sub-grid sits in the second cell, between two plots, so the recorded order shows that its
// contents are visited at its place and not after the plots of the outer grid.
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
  // The plain count takes in the plots in the grid's own cells, a and c. The other count adds s1
  // and s2 from the sub-grid; the sub-grid itself is in neither.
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
    // Checked once here, so the tests can use the result of Plot2DOf without asking for null each
    // time.
    ASSERT_NE(Plot2DOf(left), nullptr);
    ASSERT_NE(Plot2DOf(right), nullptr);
  }
  // The tool control is a single shared object that keeps the selected tool. Without going back to
  // the basic tool, the next test would start with this one's zoom tool.
  void TearDown() override { PlotToolControl::Instance()->ChangeState(PlotTool::Instance()); }
  static Plot2D* Plot2DOf(PlotInfo* info) { return dynamic_cast<Plot2D*>(info->GetPlot()); }
  // The centre of the plot area is well inside the axes, so the wheel and the clicks land on the
  // data and not on a title or an axis.
  CPoint CentreOf(PlotInfo* info) {
    CRect a;
    info->GetPlot()->GetPlotAreaRect(a);
    return a.CenterPoint();
  }

  ui::test::Driver m_driver;
  CWnd m_parent;
  GridLayout grid{2, 1};
  // Kept beside the grid for convenience; the test does not delete these.
  plottest::GridPointsInfo* left = nullptr;
  plottest::GridPointsInfo* right = nullptr;
};

TEST_F(GridZoomTest, ALinkedGridZoomsEveryPlotAndOneStepBackRestoresThemAll) {
  grid.LinkPlots();
  PlotToolControl::Instance()->ChangeState(ZoomXTool::Instance());
  // The wheel turns over the left plot alone. The grid is passed along so that the tool can carry
  // the new range to the linked plots.
  ASSERT_TRUE(PlotToolControl::Instance()->MouseWheel(left, 1, CentreOf(left), &grid));
  // The range must shrink from both ends of 0 to 100, and the right plot must then have exactly
  // the same ends.
  const double x0 = Plot2DOf(left)->GetXMin(), x1 = Plot2DOf(left)->GetXMax();
  EXPECT_GT(x0, 0);
  EXPECT_LT(x1, 100);
  EXPECT_DOUBLE_EQ(Plot2DOf(right)->GetXMin(), x0);
  EXPECT_DOUBLE_EQ(Plot2DOf(right)->GetXMax(), x1);
  EXPECT_TRUE(grid.IsZoomed());
  // The side button takes one step back. A single step has to empty the history, which shows that
  // the linked zoom was stored as one entry for both plots and not as one for each.
  EXPECT_TRUE(PlotToolControl::Instance()->MouseXButtonUp(left, 1, 0, CentreOf(left), &grid));
  EXPECT_FALSE(grid.IsZoomed());
  for (PlotInfo* info : {static_cast<PlotInfo*>(left), static_cast<PlotInfo*>(right)}) {
    EXPECT_DOUBLE_EQ(Plot2DOf(info)->GetXMin(), 0);
    EXPECT_DOUBLE_EQ(Plot2DOf(info)->GetXMax(), 100);
  }
}

TEST_F(GridZoomTest, AnUnlinkedCellKeepsItsOwnStepsAndADoubleClickEnlargesIt) {
  PlotToolControl::Instance()->ChangeState(ZoomXYTool::Instance());
  // The plots are not linked here, so the step belongs to the right cell. It is the first entry of
  // the history that is unwound at the end.
  PlotToolControl::Instance()->MouseWheel(right, 1, CentreOf(right), &grid);
  EXPECT_LT(Plot2DOf(right)->GetXMax(), 100);
  EXPECT_DOUBLE_EQ(Plot2DOf(left)->GetXMax(), 100) << "the other cell is untouched";

  // Enlarging the left plot adds a second entry and hides the right plot.
  PlotToolControl::Instance()->DoubleClick(left, CentreOf(left), &grid);
  EXPECT_TRUE(grid.IsSubplotZoomed());
  EXPECT_EQ(grid.GetZoomedPlot(), left);
  EXPECT_FALSE(right->GetPlot()->IsVisible());
  // Two sub-plot zooms are one step.
  grid.ZoomPlot(GridLayout::SubPlotZoom, right);
  EXPECT_EQ(grid.GetZoomedPlot(), right);
  // ZoomOut returns the kind of step it has undone, the latest first: the enlarged plot, then the
  // zoom of the right cell, then NoZoom when nothing is left.
  EXPECT_EQ(grid.ZoomOut(), GridLayout::SubPlotZoom);
  EXPECT_FALSE(grid.IsSubplotZoomed());
  EXPECT_TRUE(left->GetPlot()->IsVisible());
  EXPECT_EQ(grid.ZoomOut(), GridLayout::PlotZoom);
  EXPECT_DOUBLE_EQ(Plot2DOf(right)->GetXMax(), 100) << "the cell's own step undone";
  EXPECT_EQ(grid.ZoomOut(), GridLayout::NoZoom);
}

}  // namespace

namespace {

// The casts are not checked for null, so this may be asked of 2D plots alone.
bool RegressionShown(PlotInfo* info) {
  return dynamic_cast<Plot2DImp*>(info->GetPlot()->GetImp())->IsRegressionLineVisible();
}

TEST(GridRegressionTest, TheRegressionCommandFollowsTheMajority) {
  ui::test::Driver driver;
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "Grid", WS_VISIBLE, CRect(0, 0, 900, 300), nullptr, 0));
  // Each row gives the lines shown before and the common state afterwards. With two of three shown
  // the command hides them all; with one or none it shows them all. Three plots cannot end in a
  // tie.
  struct Case {
    std::vector<bool> before;
    bool after;
  } cases[] = {{{true, true, false}, false}, {{true, false, false}, true}, {{false, false, false}, true}};
  for (const Case& c : cases) {
    // A new grid for each row, so no state is carried over. It is destroyed at the end of the
    // round, before the parent window that all rounds share.
    GridLayout grid(3, 1);
    std::vector<PlotInfo*> infos;
    for (size_t i = 0; i < c.before.size(); ++i) {
      infos.push_back(new plottest::GridPointsInfo);
      grid.AddPlot(infos.back());
    }
    grid.CreatePlots(&parent, CRect(0, 0, 900, 300));
    // The regression lines can be set up no earlier than this, since the plots come into being in
    // CreatePlots.
    for (size_t i = 0; i < infos.size(); ++i) {
      auto* plot = dynamic_cast<Plot2D*>(infos[i]->GetPlot());
      // A plot without a regression line to show would make the row meaningless, so its
      // availability is checked first.
      ASSERT_TRUE(plot->IsRegressionLineAvailable());
      dynamic_cast<Plot2DImp*>(plot->GetImp())->ShowRegressionLine(c.before[i], true);
    }
    ToggleLinearRegression(grid);
    for (PlotInfo* info : infos) EXPECT_EQ(RegressionShown(info), c.after);
  }
}

}  // namespace

// ---- commands that reach every plot of a grid -------------------------------------

namespace {

// A 3 x 3 surface whose z runs from low to low + 4.
class GridSurfaceInfo : public PlotInfo {
public:
  explicit GridSurfaceInfo(double low) : m_low(low) {}
  // SetPlot makes the new plot reachable through GetPlot, which the tests and the commands rely
  // on. The mesh gets its size before the values are filled in, and TransferData comes last, when
  // all nine values are there.
  Plot* CreatePlot(CWnd* parent, const CRect& rect, UINT id) override {
    Plot3D* plot = GetPlotFactory()->CreatePlot3D(parent, rect, id, WS_VISIBLE);
    SetPlot(plot);
    plot->SetMeshSize(3, 3);
    // The height grows by one with each column and each row: the lowest value is at (1, 1), and
    // (3, 3) has low + 2 + 2.
    for (int c = 1; c <= 3; ++c)
      for (int r = 1; r <= 3; ++r) plot->SetZVal(c, r, m_low + (c - 1) + (r - 1));
    plot->TransferData();
    return plot;
  }
  // The data is fixed at creation, so there is nothing to refresh.
  void UpdatePlot() override {}

private:
  double m_low;
};

// One scatter plot and two surfaces side by side.
class GridCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.Create(nullptr, "Grid", WS_VISIBLE, CRect(0, 0, 900, 300), nullptr, 0));
    points = new plottest::GridPointsInfo;
    // The surfaces run from -3 to 1 and from 10 to 14. The ranges do not overlap, so a common
    // range cannot come from one surface by chance.
    low = new GridSurfaceInfo(-3);
    high = new GridSurfaceInfo(10);
    // The list mixes two types derived from PlotInfo. The casts give its elements one common type,
    // without which the loop would not compile.
    for (PlotInfo* info : {static_cast<PlotInfo*>(points), static_cast<PlotInfo*>(low), static_cast<PlotInfo*>(high)})
      grid.AddPlot(info);
    grid.CreatePlots(&m_parent, CRect(0, 0, 900, 300));
    ASSERT_NE(dynamic_cast<Plot2D*>(points->GetPlot()), nullptr);
    ASSERT_NE(Surface(low), nullptr);
    ASSERT_NE(Surface(high), nullptr);
  }
  // Gives null for the scatter plot, so it is meant for the two surfaces.
  static Plot3D* Surface(PlotInfo* info) { return dynamic_cast<Plot3D*>(info->GetPlot()); }
  std::vector<PlotInfo*> All() const { return {points, low, high}; }

  ui::test::Driver m_driver;
  CWnd m_parent;
  GridLayout grid{3, 1};
  plottest::GridPointsInfo* points = nullptr;
  GridSurfaceInfo* low = nullptr;
  GridSurfaceInfo* high = nullptr;
};

TEST_F(GridCommandsTest, EachDetailCommandHidesItsOwnTitlesAndLegends) {
  // What is still visible after a command. Footer and header are expected alike on all plots,
  // while the legend has one value for 2D plots and one for surfaces, because the commands treat
  // the two kinds differently.
  struct Look {
    bool footer, header, legend2D, legend3D;
  };
  struct Case {
    const char* name;
    const PlotInfoManip* command;
    Look after;
  };
  // The table below holds pointers to these objects, so they are named variables that live as long
  // as the table.
  const HideLegendManip legend;
  const HideFooterLegendManip footerLegend;
  const Hide2DDetailsManip details2D;
  const Hide2DDetailsManip1 titles;
  const HideDetails3DManip1 footer3D;
  const HideDetails3DManip details3D;
  const Case cases[] = {
      {"HideLegend", &legend, {true, true, false, true}},
      {"HideFooterLegend", &footerLegend, {false, true, false, true}},
      {"Hide2DDetails", &details2D, {false, false, false, true}},
      {"Hide2DDetails1", &titles, {false, false, true, true}},
      {"HideDetails3D1", &footer3D, {false, true, true, false}},
      {"HideDetails3D", &details3D, {false, false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Everything is shown again before each command. What is hidden afterwards is then the work of
    // that command alone and not left from the row before.
    for (PlotInfo* info : All()) {
      info->GetPlot()->ShowHeader(true);
      info->GetPlot()->ShowFooter(true);
      info->GetPlot()->SetLegend(LegendShown);
    }
    grid.ForEach(*c.command);
    for (PlotInfo* info : All()) {
      Plot* plot = info->GetPlot();
      // The scatter plot is the one 2D plot of this grid, so comparing pointers is enough to
      // choose the expected legend.
      const bool is2D = info == points;
      EXPECT_EQ(plot->IsFooterVisible(), c.after.footer) << (is2D ? "2D" : "3D");
      EXPECT_EQ(plot->IsHeaderVisible(), c.after.header) << (is2D ? "2D" : "3D");
      EXPECT_EQ(plot->GetLegendVisibility() == LegendShown, is2D ? c.after.legend2D : c.after.legend3D)
          << (is2D ? "2D" : "3D");
    }
  }
}

TEST_F(GridCommandsTest, BordersAxisTitlesAndVisibilityReachEveryPlot) {
  grid.SetBorders();
  for (PlotInfo* info : All()) EXPECT_EQ(info->GetPlot()->GetImp()->GetChart()->GetBorder().GetBorderType(), 1);
  grid.ClearBorders();
  for (PlotInfo* info : All()) EXPECT_EQ(info->GetPlot()->GetImp()->GetChart()->GetBorder().GetBorderType(), 0);

  Plot2DImp* imp = dynamic_cast<Plot2D*>(points->GetPlot())->GetImp2D();
  // The first argument chooses the axis, true for axis 1 and false for axis 2; the second says
  // whether its title is shown. After this call the title of axis 2 must still be there.
  grid.ForEach(ShowAxisManip(true, false));
  EXPECT_FALSE(imp->AxisOf(1).IsTitleVisible());
  EXPECT_TRUE(imp->AxisOf(2).IsTitleVisible());
  grid.ForEach(ShowAxisManip(false, false));
  EXPECT_FALSE(imp->AxisOf(2).IsTitleVisible());
  grid.ForEach(ShowAxisManip(true, true));
  EXPECT_TRUE(imp->AxisOf(1).IsTitleVisible());

  // The plots are hidden and shown again, so the second half proves a change and not just the
  // state they started in.
  grid.ForEach(ShowSubPlotsManip(false));
  for (PlotInfo* info : All()) EXPECT_FALSE(info->GetPlot()->IsVisible());
  grid.ForEach(ShowSubPlotsManip(true));
  for (PlotInfo* info : All()) EXPECT_TRUE(info->GetPlot()->IsVisible());
}

TEST_F(GridCommandsTest, TheZRangeOfTheSurfacesSetsTheLevelsOfAll) {
  // A named object, because the range it gathers is read after the visit.
  CalcZMinMaxManip range;
  grid.ForEach(range);
  // The minimum comes from the first surface and the maximum from the second, 10 + 2 + 2 = 14. The
  // scatter plot adds nothing.
  EXPECT_DOUBLE_EQ(range.GetZMin(), -3);
  EXPECT_DOUBLE_EQ(range.GetZMax(), 14);

  // A grid of 2D plots alone has no z range.
  GridLayout flat(1, 1);
  flat.AddPlot(new plottest::GridPointsInfo);
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "Flat", WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
  flat.CreatePlots(&parent, CRect(0, 0, 300, 300));
  CalcZMinMaxManip none;
  flat.ForEach(none);
  // Without a surface in the grid both ends stay at -99.
  EXPECT_EQ(none.GetZMin(), -99);
  EXPECT_EQ(none.GetZMax(), -99);

  // Both surfaces get one set of levels over the common range (its ends
  // rounded to the step).
  grid.ForEach(SetZLevelsManip(range.GetZMin(), range.GetZMax()));
  std::vector<double> lowLevels, highLevels;
  Surface(low)->GetContourLevels(lowLevels);
  Surface(high)->GetContourLevels(highLevels);
  // The two lists could be equal by both being empty, and front and back need at least one
  // element.
  ASSERT_GE(lowLevels.size(), 2u);
  EXPECT_EQ(lowLevels, highLevels);
  // The tolerance leaves room for the rounding of the ends to the step.
  EXPECT_NEAR(lowLevels.front(), -3, 0.5);
  EXPECT_NEAR(lowLevels.back(), 14, 0.5);

  // The gaps of 2.5 and 4.5 are uneven on purpose: levels that were rounded or spaced evenly would
  // not match this list.
  const std::vector<double> exact{0, 2.5, 7};
  grid.ForEach(SetExactZLevelsManip(exact));
  for (PlotInfo* info : {static_cast<PlotInfo*>(low), static_cast<PlotInfo*>(high)}) {
    std::vector<double> levels;
    Surface(info)->GetContourLevels(levels);
    EXPECT_EQ(levels, exact);
  }
}

TEST_F(GridCommandsTest, ContourLevelsTakeTheGivenColoursOrTheRange) {
  // Five colours that differ by one in red, so each band shows which entry it was given.
  const unsigned long colours[] = {RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0), RGB(4, 0, 0), RGB(5, 0, 0)};
  // Four levels over 0 to 8 divide the range into five bands, one below the first level, three
  // between the levels and one above the last.
  grid.ForEach(SetContourLevelsManip(RGB(0, 0, 255), RGB(255, 0, 0), 0, 8, 4, colours));
  for (PlotInfo* info : {static_cast<PlotInfo*>(low), static_cast<PlotInfo*>(high)}) {
    Plot3D* plot = Surface(info);
    EXPECT_EQ(plot->GetNumberOfContourLevels(), 4);
    ContourStyles& styles = plot->Imp()->GetContour().GetContourStyles();
    ASSERT_EQ(styles.GetNumStyles(), 5);
    // The band above the last level repeats the last level's colour.
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(styles.GetStyle(i).GetColor(), colours[i - 1]) << "band " << i;
    // The fifth band gets RGB(4, 0, 0). The fifth colour in the list is different, so using it
    // here would be noticed.
    EXPECT_EQ(styles.GetStyle(5).GetColor(), colours[3]);
    // Both start as black, so the two values expected below must really have been filled in. The
    // end colours of the range are kept even when single colours are given.
    COLORREF first = 0, last = 0;
    plot->GetContourColors(first, last);
    EXPECT_EQ(first, RGB(0, 0, 255));
    EXPECT_EQ(last, RGB(255, 0, 0));
  }
  // Without colours the range runs from the first band to the last.
  grid.ForEach(SetContourLevelsManip(RGB(0, 0, 255), RGB(255, 0, 0), 0, 8, 3, nullptr));
  ContourStyles& styles = Surface(low)->Imp()->GetContour().GetContourStyles();
  ASSERT_GE(styles.GetNumStyles(), 2);
  EXPECT_EQ(Surface(low)->GetNumberOfContourLevels(), 3);
  EXPECT_EQ(styles.GetStyle(1).GetColor(), RGB(0, 0, 255));
  // Styles are numbered from 1, so the number of styles is also the index of the last band.
  EXPECT_EQ(styles.GetStyle(styles.GetNumStyles()).GetColor(), RGB(255, 0, 0));
}

}  // namespace
