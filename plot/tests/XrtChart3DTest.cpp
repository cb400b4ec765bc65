// The chart model over the 3D chart control, read back through the
// control's call log and its value model.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/chart/ConfigDataChart.h"
#include "plot/chart/DummyChartParts.h"
#include "plot/chart/xrt3d/Xrt3DContour.h"
#include "plot/chart/xrt3d/XrtChart3D.h"
#include "plot/chart/xrt3d/XrtChart3DArea.h"
#include "plot/chart/xrt3d/XrtChart3DGroup.h"
#include "plot/chart/xrt3d/XrtData3D.h"
#include "platform/charts/ch3d/Chart3DControl.h"
#include "platform/charts/ch3d/Xrt3d.h"
#include "platform/window/CWnd.h"
#include "platform/window/headless/Driver.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"

namespace {

// Builds an XrtChart3D on a parent window for each test, changes it through the chart model, and
// checks the result on both sides: the model's getters, and the properties and call log of the
// control found by the chart's handle. Most log checks follow one pattern: take Mark(), act, then
// look at just the lines logged after it. Properties are named by their raw ids, because the log
// prints them that way. The parent window has to exist before the chart, and Control() is usable
// only while m_chart is alive.
class XrtChart3DFixture : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
    // m_chart.
    ASSERT_TRUE(m_parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
    m_chart = std::make_unique<XrtChart3D>(&m_parent, CRect(0, 0, 600, 400), 7, WS_VISIBLE);
  }
  int H() const { return m_chart->Handle(); }
  ovch::Chart3DControl& Control() const { return *ovch::FindChart3D(H()); }
  // The getter takes id and address pairs ended by 0 through a variable argument list, so the
  // compiler can't check the target type. That is why whole and real properties have separate
  // readers: use the one that fits the property.
  int Int(int id) const {
    int v = 0;
    Xrt3dGetValues(H(), id, &v, 0);
    return v;
  }
  double Double(int id) const {
    double v = 0;
    Xrt3dGetValues(H(), id, &v, 0);
    return v;
  }
  // The "Xrt3dSetValues" lines logged since mark.
  std::vector<std::string> SetsSince(size_t mark) const {
    std::vector<std::string> out;
    const auto& log = Control().Log();
    // rfind with start position 0 can match only at the beginning of a line, so this is a prefix
    // test. The lines are copied out, which keeps the result valid when the log grows later.
    for (size_t i = mark; i < log.size(); ++i)
      if (log[i].rfind("Xrt3dSetValues", 0) == 0) out.push_back(log[i]);
    return out;
  }
  size_t Mark() const { return Control().Log().size(); }
  // Compares whole lines, values included, so text must be spelled exactly as the log prints it.
  // The mark must come from the same chart's log, since it is added to begin() unchecked.
  int CountSince(size_t mark, const std::string& text) const {
    const auto& log = Control().Log();
    return static_cast<int>(std::count_if(log.begin() + static_cast<long>(mark), log.end(),
                                          [&](const std::string& l) { return l == text; }));
  }
  // Reads the control's explicit level table, property 1280. With no table the loop condition
  // stops at once and the result is empty, just as for a table of zero levels. A test that must
  // tell the two apart has to check the owned pointer itself.
  std::vector<double> Table() const {
    std::vector<double> levels;
    const auto* t = static_cast<const Xrt3dDistnTable*>(Control().Values().GetOwned(1280));
    for (int i = 0; t && i < t->nlevels; ++i) levels.push_back(t->levels[i]);
    return levels;
  }

  // Members are destroyed in reverse order: the chart goes first, while its parent window and the
  // driver still exist. Keep m_chart last.
  ui::test::Driver m_driver;
  CWnd m_parent;
  std::unique_ptr<XrtChart3D> m_chart;
};

// Turns a refusal into a comparable string. The text is copied before the exception object ends,
// and a call that returns normally gives "no exception", which matches none of the expected
// messages. Exceptions of other types pass through and fail the test.
std::string Why3DOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Exception& e) {
    return static_cast<const char*>(e.Why());
  }
  return "no exception";
}

}  // namespace

// Each case states the exact list of property calls it may cause, so an extra, missing or
// reordered call fails. The cases share one chart and run in the order listed, and the checks
// after the loop read the state they left behind.
TEST_F(XrtChart3DFixture, CallTrafficOfTheChartParts) {
  struct Case {
    const char* what;
    std::function<void(XrtChart3D&)> call;
    std::vector<std::string> sets;
  };
  // In the layout case the rectangle 10, 20, 110, 220 has width 100 and height 220 - 20 = 200. The
  // third flag asks for the default width, so 4355=1 is sent and no width, while the height goes
  // out as 1031=200. In the view case all four values travel in one call, the perspective last
  // although it is the first field of View3D.
  const std::vector<Case> cases = {
      {"layout with a default width", [](XrtChart3D& c) { c.SetLayout(RECT{10, 20, 110, 220}, false, false, true, false); },
       {"Xrt3dSetValues 3074=10", "Xrt3dSetValues 3075=20", "Xrt3dSetValues 4355=1", "Xrt3dSetValues 1031=200"}},
      {"view", [](XrtChart3D& c) { c.GetChart3DArea().SetView(View3D{2.5, 30, 0, 60}); },
       {"Xrt3dSetValues 1803=30.000000 1807=0.000000 1812=60.000000 1794=2.500000"}},
      {"ceiling zoned keeps contoured", [](XrtChart3D& c) {
         // Both ceiling switches live in property 2817, contoured as 1 and zoned as 2. The value
         // therefore goes 1, then 1 + 2 = 3, then back to 1: switching zoned off must not clear
         // contoured.
         PlotCube& cube = c.GetChart3DArea().GetPlotCube();
         cube.SetCeilContoured(true);
         cube.SetCeilZoned(true);
         cube.SetCeilZoned(false);
       },
       {"Xrt3dSetValues 2817=1", "Xrt3dSetValues 2817=3", "Xrt3dSetValues 2817=1"}},
      {"clear levels", [](XrtChart3D& c) { c.GetChart3DGroup().GetContour().ClearLevels(); },
       {"Xrt3dSetValues 18176=1 2816=0 1280=level table"}},
      {"z grid lines on and off", [](XrtChart3D& c) {
         // Gives 2825 a known start value, and this call is itself the first expected line.
         // Switching the z grid lines on adds 6, making 7, and switching them off takes away just
         // those bits, so the 1 that was there survives.
         Xrt3dSetValues(static_cast<XrtChart3D&>(c).Handle(), 2825, 1, 0);
         Axis& z = c.GetChart3DArea().GetAxis(3);
         z.SetShowGridLines(true);
         z.SetShowGridLines(false);
       },
       {"Xrt3dSetValues 2825=1", "Xrt3dSetValues 2825=7", "Xrt3dSetValues 2825=1"}},
      {"default actions", [](XrtChart3D& c) { c.GetActions().SetDefault(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_chart->GetChart3DArea().GetPlotCube();  // made (and its scales set) before the mark
    const size_t mark = Mark();
    c.call(*m_chart);
    EXPECT_EQ(SetsSince(mark), c.sets);
  }
  // The default actions case expects no property lines because its effect lands in the control's
  // action list, which is checked here instead. The size is asserted fatally, since the lines
  // below index the list.
  const auto& actions = Control().Actions();
  ASSERT_EQ(actions.size(), 3u);
  EXPECT_EQ(actions[0].message, 513u);
  EXPECT_EQ(actions[1].modifier, 1);
  EXPECT_EQ(actions[2].action, 2);
  EXPECT_TRUE(m_chart->GetActions().IsDefault());
  // Left over from the ceiling case, which ended with contoured on and zoned off. Reordering or
  // extending the cases can change what holds here.
  EXPECT_TRUE(m_chart->GetChart3DArea().GetPlotCube().IsCeilContoured());
  EXPECT_FALSE(m_chart->GetChart3DArea().GetPlotCube().IsCeilZoned());
  RECT r{};
  bool dx = false, dy = false, dw = false, dh = false;
  m_chart->GetLayout(&r, &dx, &dy, &dw, &dh);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.bottom - r.top, 200);
  EXPECT_TRUE(dw);
  View3D view;
  m_chart->GetChart3DArea().GetView(&view);
  EXPECT_DOUBLE_EQ(view.perspective, 2.5);
  EXPECT_DOUBLE_EQ(view.rotationZ, 60);
}

// Each lambda makes one call this chart type refuses, and the message is compared in full, so
// rewording one breaks this test. The chart is fresh and has no series yet, which is why even
// style 1 is out of range.
TEST_F(XrtChart3DFixture, RefusedOperationsSayWhy) {
  Axis& x = m_chart->GetChart3DArea().GetAxis(1);
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { m_chart->GetChartGroup(1); }, "GetChartGroup is not supported by XrtChart3D"},
      {[&] { m_chart->GetChart2DArea(); }, "Chart 2D Area is not supported by this chart type."},
      {[&] { m_chart->GetChartLabels(); }, "XrtChart3D::GetChartLabels"},
      {[&] { XrtChart3DAxis(H(), 4); }, "XrtChart3DAxis: Illegal Axis Type"},
      {[&] { x.GetFont(2); }, "XrtChart3DAxis::GetFont"},
      {[&] { x.GetPrecision(); }, "XrtChart3DAxis::GetPrecision not applicable"},
      {[&] { x.SetAnnotationFlag(true); }, "XrtChart3DAxis: Not applicable"},
      {[&] { x.GetTickSpacing(); }, "XrtChart3DAxis::GetTickSpacing"},
      {[&] { x.SetValueFormat(ValueFormat()); }, "XrtChart3DAxis::GetValueFormat"},
      {[&] { x.SetOriginPlacement(1, 0); }, "OleChart3DAxis::SetOriginPlacement"},
      {[&] { Xrt3DTitle(H(), 5); }, "Chart Region does not have a title."},
      {[&] { m_chart->GetChart3DGroup().GetChartStyle(1); }, "Chart Style index out of range."},
  };
  for (const auto& [call, why] : cases) EXPECT_EQ(Why3DOf(call), why);
  // A code for the kind of chart, not a count of axes: this chart answers 2, while the 2D chart
  // answers 1.
  EXPECT_EQ(m_chart->GetDimension(), 2);
  EXPECT_EQ(&m_chart->GetChartArea(), static_cast<ChartArea*>(&m_chart->GetChart3DArea()));
  // Valid axis numbers are 1 to 3. Looking up one outside that range gives null, whereas
  // constructing an XrtChart3DAxis with 4 throws, as in the list above.
  EXPECT_EQ(m_chart->Area().FindAxis(0), nullptr);
  EXPECT_EQ(m_chart->Area().FindAxis(4), nullptr);
}

// With repaint off, edits to the data and the labels pile up in the model. Switching it on again
// sends each of the two once, however many edits were made.
TEST_F(XrtChart3DFixture, UpdateOnSendsTheDataOnce) {
  XrtChart3DGroup& group = m_chart->Group();
  XrtData3D& data = group.Data();
  data.SetNumRows(2);
  data.SetNumColumns(3);
  m_chart->SetRepaint(false);
  const size_t mark = Mark();
  // SetValue takes the column before the row, both counted from 1. Column 3 of row 2 is therefore
  // values[1][2] in the record checked below.
  data.SetValue(3, 2, 5.0);
  data.SetRowDelta(0.5);
  group.GetSeriesLabels().AddLabel("a");
  EXPECT_EQ(CountSince(mark, "Xrt3dSetValues 1536=data3d"), 0);
  m_chart->SetRepaint(true);
  EXPECT_EQ(CountSince(mark, "Xrt3dSetValues 1536=data3d"), 1);
  const auto& log = Control().Log();
  EXPECT_EQ(std::count_if(log.begin() + static_cast<long>(mark), log.end(),
                          [](const std::string& l) { return l.rfind("Xrt3dSetValues 3845=", 0) == 0; }),
            1);
  EXPECT_EQ(Control().Values().GetLines(3845), (std::vector<std::string>{"a"})) << "the texts alone reach the control";
  EXPECT_EQ(Int(264), 1);
  // Looks at the record the control holds, not just at the log line, to show that the one send
  // carried the final state of both edits.
  const auto* sent = static_cast<const Xrt3dData*>(Control().Values().GetOwned(1536));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->grid.nrows, 2);
  EXPECT_DOUBLE_EQ(sent->grid.values[1][2], 5.0);
  EXPECT_DOUBLE_EQ(sent->grid.row_delta, 0.5);
}

// Appending a list must cost one send of the whole result, not one per text. The empty text in the
// middle counts as an entry and keeps its place.
TEST_F(XrtChart3DFixture, AddingAListOfTextsSendsTheLongerListOnce) {
  Labels& names = m_chart->Group().GetSeriesLabels();
  names.AddLabel("a");
  DummyLabels more;
  more.AddLabel("b");
  more.AddLabel("");
  more.AddLabel("c");
  const size_t mark = Mark();
  names.AddLabels(more);
  const auto& log = Control().Log();
  EXPECT_EQ(std::count_if(log.begin() + static_cast<long>(mark), log.end(),
                          [](const std::string& l) { return l.rfind("Xrt3dSetValues 3845=", 0) == 0; }),
            1);
  EXPECT_EQ(Control().Values().GetLines(3845), (std::vector<std::string>{"a", "b", "", "c"}));
  // Source and target are the same object here, so the number of texts to add has to be fixed
  // before the first one is appended. Otherwise the list would grow ahead of the loop. Four texts
  // become 4 + 4 = 8.
  names.AddLabels(names);
  EXPECT_EQ(names.GetNumLabels(), 8) << "a list added to itself doubles once";

  m_chart->SetRepaint(false);
  const size_t held = Mark();
  names.AddLabels(more);
  EXPECT_EQ(SetsSince(held).size(), 0u) << "nothing is sent while updating is off";
}

TEST_F(XrtChart3DFixture, GridDataKeepsItsGeometryAndDropsValuesOnANewSize) {
  XrtData3D& data = m_chart->Group().Data();
  data.SetNumRows(3);
  data.SetNumColumns(4);
  data.SetRowDelta(0.1);
  data.SetColumnDelta(0.2);
  // Fills a grid of 3 rows and 4 columns with -99, the value that GetValue also answers for a cell
  // that holds nothing.
  data.SetGridValues(std::vector<std::vector<double>>(3, std::vector<double>(4, -99.0)));
  data.SetValue(1, 1, 7.0);
  data.SetValue(1, 9, 8.0);  // beyond the rows: ignored
  std::vector<std::vector<double>> values;
  ASSERT_TRUE(data.GetValues(values));
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0].size(), 4u);
  EXPECT_DOUBLE_EQ(data.GetValue(1, 1), 7.0);
  EXPECT_DOUBLE_EQ(data.GetRowDelta(), 0.1);
  EXPECT_DOUBLE_EQ(data.Record()->grid.col_delta, 0.2);

  // One array fills the grid row after row, and nothing is sent.
  const double flat[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const size_t mark = Mark();
  // The array carries no size of its own, so it must hold rows times columns values, here 3 * 4 =
  // 12. Column 4 of row 3 is element (3 - 1) * 4 + (4 - 1) = 11, which is 12.
  data.SetValues(flat);
  EXPECT_EQ(CountSince(mark, "Xrt3dSetValues 1536=data3d"), 0);
  EXPECT_DOUBLE_EQ(data.GetValue(1, 1), 1.0);
  EXPECT_DOUBLE_EQ(data.GetValue(4, 1), 4.0) << "column 4 of row 1";
  EXPECT_DOUBLE_EQ(data.GetValue(1, 2), 5.0) << "row 2 starts after the 4 columns of row 1";
  EXPECT_DOUBLE_EQ(data.GetValue(4, 3), 12.0);

  // Changing a dimension discards the record, because the old values no longer fit the grid. Code
  // that keeps the pointer from Record() must fetch it again after a size change.
  data.SetNumColumns(5);
  EXPECT_EQ(data.Record(), nullptr);
  EXPECT_DOUBLE_EQ(data.GetValue(1, 1), -99.0) << "the values go with the old size";
  // The first write after the size change creates a new record with 5 columns. Its row distance of
  // 0.1 comes from the data object, and the cells not written since read -99.
  data.SetValue(5, 3, 1.0);
  ASSERT_NE(data.Record(), nullptr);
  EXPECT_EQ(data.Record()->grid.ncols, 5);
  EXPECT_DOUBLE_EQ(data.Record()->grid.row_delta, 0.1) << "rebuilt from the stored geometry";
  EXPECT_DOUBLE_EQ(data.GetValue(1, 1), -99.0);
}

TEST_F(XrtChart3DFixture, ContourLevelsAddRemoveAndSpread) {
  Contour& contour = m_chart->GetChart3DGroup().GetContour();
  // Clearing leaves an explicit but empty set of levels, which is different from the default of
  // evenly spread ones. The positions returned below count from this empty set.
  contour.ClearLevels();
  EXPECT_FALSE(contour.IsDefaultLevels());
  // AddLevel keeps the levels in ascending order and returns the position, counted from 1, where
  // the new one went. It returns 0 when nothing was added, so 0 is never a valid position.
  EXPECT_EQ(contour.AddLevel(1.0), 1);
  EXPECT_EQ(contour.AddLevel(0.5), 1) << "below the first";
  EXPECT_EQ(contour.AddLevel(2.25), 3) << "above the last";
  const size_t mark = Mark();
  EXPECT_EQ(contour.AddLevel(1.0), 0) << "an existing level";
  // The value differs from the existing 1.0 by 0.00000001, so levels are compared with a
  // tolerance. Without it, two nearly identical contours would appear in the table.
  EXPECT_EQ(contour.AddLevel(0.99999999), 0) << "a rounding error below an existing level";
  EXPECT_TRUE(SetsSince(mark).empty());
  EXPECT_EQ(Table(), (std::vector<double>{0.5, 1.0, 2.25}));
  EXPECT_EQ(contour.GetNumLevels(), 3);
  EXPECT_DOUBLE_EQ(contour.GetLevel(3), 2.25);
  // Positions run from 1 to the number of levels. Reading past the end gives -99, and removing at
  // 0 or past the end returns false.
  EXPECT_DOUBLE_EQ(contour.GetLevel(4), -99.0);
  EXPECT_FALSE(contour.RemoveLevel(0));
  EXPECT_FALSE(contour.RemoveLevel(4));
  EXPECT_TRUE(contour.RemoveLevel(3));
  EXPECT_EQ(Table(), (std::vector<double>{0.5, 1.0}));

  // Asking for a count gives up the explicit levels: the table is released, property 2816 holds
  // the 5, and the control works out five levels itself.
  contour.SetNumLevels(5);
  EXPECT_TRUE(contour.IsDefaultLevels()) << "back to evenly spread levels";
  EXPECT_EQ(Int(2816), 5);
  EXPECT_EQ(Control().Values().GetOwned(1280), nullptr);
  EXPECT_EQ(Control().Levels().size(), 5u);

  contour.SetZoneType(2);
  EXPECT_EQ(contour.GetZoneType(), 2);
  // The model counts zone types from 1, and its type 1 is stored by the control as 0.
  contour.SetZoneType(1);
  EXPECT_EQ(Int(19968), 0);
}

TEST_F(XrtChart3DFixture, ContourStylesAndHiddenLines) {
  ContourStyles& styles = m_chart->GetChart3DGroup().GetContour().GetContourStyles();
  // A position of -1 appends, and a position from 1 up inserts there. After the insertion at 1
  // further down, first stands at position 2 and second at 3, which is index 2 for the control's
  // function counting from 0.
  ContourStyle& first = styles.AddStyle(-1);
  ContourStyle& second = styles.AddStyle(-1);
  first.SetColor(0x0000FF);
  second.SetColor(0x00FF00);
  ContourStyle& front = styles.AddStyle(1);
  EXPECT_EQ(styles.GetNumStyles(), 3);
  EXPECT_EQ(front.GetColor(), static_cast<COLORREF>(-1));
  EXPECT_EQ(first.GetColor(), 0x0000FFu) << "the view moved with its style";
  EXPECT_EQ(Xrt3dGetNthContourStyle(H(), 2, 0)->fill_color, 0x00FF00u);

  // The control's pattern is the model's plus 2, so 3 is stored as 5, and 1 means no line. As
  // hiding overwrites the pattern in the record, the line object has to remember the 3 and put it
  // back when shown.
  Line& line = second.GetLine();
  line.SetVisible(false);
  EXPECT_EQ(Xrt3dGetNthContourStyle(H(), 2, 0)->pattern, 1);
  line.SetPattern(3);
  EXPECT_EQ(Xrt3dGetNthContourStyle(H(), 2, 0)->pattern, 1) << "a hidden line stays hidden";
  line.SetVisible(true);
  EXPECT_EQ(Xrt3dGetNthContourStyle(H(), 2, 0)->pattern, 5);
  EXPECT_EQ(line.GetPattern(), 3);

  // Removes the style that front refers to, so front must not be used from here on. The others
  // move up, and first now reads index 0.
  styles.RemoveStyle(1);
  EXPECT_EQ(first.GetColor(), 0x0000FFu);
  EXPECT_EQ(Xrt3dGetNthContourStyle(H(), 0, 0)->fill_color, 0x0000FFu);
  styles.RemoveAllStyles();
  EXPECT_EQ(Control().Values().GetOwned(768), nullptr);
  styles.AddStyle(-1);
  EXPECT_NE(Xrt3dGetNthContourStyle(H(), 0, 0), nullptr) << "inserted at position 1";
}

TEST_F(XrtChart3DFixture, PlotCubeKeepsTheScaleTheControlDoesNotHold) {
  PlotCube& cube = m_chart->GetChart3DArea().GetPlotCube();
  // Property 260 decides which of the two X scales the control holds; the cube keeps the other one
  // itself. With 260 at 1, the scale for true is stored without a call, and the one for false goes
  // to property 1804.
  Xrt3dSetValues(H(), 260, 1, 0);
  const size_t mark = Mark();
  cube.SetXScale(true, 2.5);
  EXPECT_TRUE(SetsSince(mark).empty());
  EXPECT_DOUBLE_EQ(cube.GetXScale(true), 2.5);
  cube.SetXScale(false, 80);
  EXPECT_DOUBLE_EQ(Double(1804), 80);
  // After the switch, the scale for false comes from the cube's own copy. The 80 went only to the
  // control, so that copy still has its first value of 100.
  Xrt3dSetValues(H(), 260, 0, 0);
  EXPECT_DOUBLE_EQ(cube.GetXScale(false), 100) << "kept since construction";
}

TEST_F(XrtChart3DFixture, MapAndPickOverTheData) {
  XrtData3D& data = m_chart->Group().Data();
  data.SetNumRows(5);
  data.SetNumColumns(5);
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c) data.SetValue(c, r, r * c);
  data.ApplyToSeries();
  Chart3DGroup& group = m_chart->GetChart3DGroup();
  double x = 0, y = 0, z = 0;
  // A pixel that hits nothing returns 0 and sets all three coordinates to -99, so callers never
  // see leftovers of an earlier call.
  EXPECT_EQ(group.Map(POINT{1, 1}, &x, &y, &z), 0);
  EXPECT_DOUBLE_EQ(x, -99);
  EXPECT_DOUBLE_EQ(y, -99);
  EXPECT_DOUBLE_EQ(z, -99);

  // A node's pixel, then 6 pixels beside it: only nearer than 6 counts.
  POINT node{};
  ASSERT_TRUE(group.Unpick(3, 2, &node));
  int row = 0, column = 0, distance = 0;
  EXPECT_EQ(group.Pick(node, &row, &column, &distance), 1);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(distance, 0);
  EXPECT_EQ(group.Map(node, &x, &y, &z), 1);
  EXPECT_DOUBLE_EQ(z, 6.0);
  // Resets the outputs so that the answers of the previous pick can't pass for this one. Pick
  // fills row, column and distance even when it returns 0, so callers have to test the return
  // value.
  row = column = 0;
  EXPECT_EQ(group.Pick(POINT{node.x + 6, node.y}, &row, &column, &distance), 0) << "6 pixels is not near";
  EXPECT_EQ(distance, 6);
  EXPECT_EQ(row, 3) << "yet the node is answered";
  EXPECT_EQ(column, 2);
}

TEST_F(XrtChart3DFixture, SeriesStylesFollowTheSeriesCount) {
  XrtChart3DGroup& group = m_chart->Group();
  XrtData3D& points = group.SecondData();
  points.SetDataType(1);
  // The number of chart styles follows the number of series, both when it grows to 5 and when it
  // is cut to 3 below.
  points.SetNumSeries(5);
  EXPECT_EQ(group.GetNumChartStyles(), 5);
  for (int i = 0; i < 5; ++i) {
    Xrt3dDataStyle style{2, 0, 1, 3, 0, 6};
    Xrt3dSetNthDataStyle(H(), i, &style);
  }
  // Style 2 of the model is index 1 of the control. A symbol shape is stored plus 1, so shape 4
  // becomes 5, while 1 stands for no symbol. The shape set while hidden is kept by the style and
  // sent when the symbol is shown.
  ChartStyle& style = group.GetChartStyle(2);
  style.SetSymbolVisible(false);
  style.SetSymbolShape(4);
  EXPECT_EQ(Xrt3dGetNthDataStyle(H(), 1)->point, 1) << "hidden symbols stay hidden";
  style.SetSymbolVisible(true);
  EXPECT_EQ(Xrt3dGetNthDataStyle(H(), 1)->point, 5);
  EXPECT_EQ(Why3DOf([&] { style.SetFillColor(1); }), "Xrt3DChartStyle::SetFillColor");
  points.SetNumSeries(3);
  EXPECT_EQ(group.GetNumChartStyles(), 3);
  EXPECT_EQ(Control().StyleCount(), 3);

  PointSeries series = points.GetSeries(1);
  auto* imp = static_cast<Xrt3DPointSeries*>(series.GetImp());
  imp->SetPoint(2, 1, 2, 3);
  EXPECT_EQ(imp->GetNumPoints(), 2);
  {
    // Clone here adds a use to the shared series, and each PointSeries gives its use back at the
    // end of the block. The count is 2 + 2 = 4 inside and 2 again afterwards.
    PointSeries a(imp->Clone()), b(imp->Clone());
    EXPECT_EQ(imp->Uses(), 4);
  }
  EXPECT_EQ(imp->Uses(), 2);
  double px = 0, py = 0, pz = 0;
  imp->GetPoint(2, &px, &py, &pz);
  EXPECT_DOUBLE_EQ(pz, 3);

  // A new series keeps the points of the others and tells the new count.
  EXPECT_EQ(points.AddSeries(), 4);
  EXPECT_EQ(group.GetNumChartStyles(), 4);
  ASSERT_EQ(points.Record()->point.nseries, 4);
  EXPECT_EQ(points.Record()->point.series[0].npoints, 2);
  EXPECT_DOUBLE_EQ(points.Record()->point.series[0].points[1].z, 3);
}

TEST_F(XrtChart3DFixture, TitlesAndAxisTitlesKeepTheirTextWhileHidden) {
  Title& header = m_chart->GetHeader();
  header.SetText("Response");
  // Hiding a title blanks the text on the control, while the title object keeps it for showing
  // again. The check accepts either no lines or one empty line.
  header.SetVisible(false);
  EXPECT_TRUE(Control().Values().GetLines(3841).empty() ||
              (Control().Values().GetLines(3841).size() == 1 && Control().Values().GetLines(3841)[0].empty()));
  header.SetVisible(true);
  ASSERT_EQ(Control().Values().GetLines(3841).size(), 1u);
  EXPECT_EQ(Control().Values().GetLines(3841)[0], "Response");

  std::string lines;
  for (int i = 0; i < 120; ++i) lines += "l\n";
  m_chart->GetFooter().SetText(lines.c_str());
  EXPECT_EQ(Control().Values().GetLines(3840).size(), 100u) << "the control holds 100 lines";

  Axis& z = m_chart->GetChart3DArea().GetAxis(3);
  z.SetTitleVisible(false);
  z.SetTitle("Yield");
  EXPECT_EQ(std::string(static_cast<const char*>(z.GetTitle())), "Yield");
  // Points at text the control hands out, so it is read again after the title is shown instead of
  // being reused.
  const char* shown = nullptr;
  Xrt3dGetValues(H(), 3586, &shown, 0);
  EXPECT_STREQ(shown, "");
  z.SetTitleVisible(true);
  Xrt3dGetValues(H(), 3586, &shown, 0);
  EXPECT_STREQ(shown, "Yield");
}

TEST_F(XrtChart3DFixture, SaveImageChoosesTheFormatByName) {
  const std::string dir = ::testing::TempDir();
  EXPECT_FALSE(m_chart->SaveImage((dir + "/chart.JPG").c_str())) << "the extensions are case-sensitive";
  EXPECT_TRUE(m_chart->SaveImage((dir + "/chart.png.bmp").c_str()));
  // The name contains .png but ends in .bmp. The log shows that PNG wins, so the extension is
  // looked for inside the name and not only at its end.
  const size_t mark = Mark();
  m_chart->SaveImage((dir + "/c.png.bmp").c_str());
  const auto& log = Control().Log();
  EXPECT_TRUE(std::any_of(log.begin() + static_cast<long>(mark), log.end(),
                          [](const std::string& l) { return l.find("Png") != std::string::npos; }))
      << "the PNG branch";
}

TEST_F(XrtChart3DFixture, FontsReachTheControl) {
  Font& header = m_chart->GetHeader().GetFont();
  header.SetName("DejaVu Sans");
  // 12 points at 96 pixels per inch are 12 * 96 / 72 = 16 pixels. LOGFONT stores that as -16,
  // where the minus sign means character height rather than cell height.
  header.SetSize(12);
  header.SetBold(true);
  EXPECT_EQ(header.GetSize(), 12) << "-16 pixels at 96 per inch";
  LOGFONT kept{};
  header.GetLogFont(&kept);
  EXPECT_EQ(kept.lfHeight, -16);
  // A reference to the live log, so back() at the end of the test sees the font calls made after
  // this line.
  const auto& log = Control().Log();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                          [](const std::string& l) { return l == "Xrt3dSetValues 2049=font \"DejaVu Sans\""; }));
  // The X and Z axes share the control's annotation font.
  Axis& x = m_chart->GetChart3DArea().GetAxis(1);
  Axis& z = m_chart->GetChart3DArea().GetAxis(3);
  x.GetFont(0).SetName("Liberation Serif");
  z.GetFont(0).SetItalic(true);
  EXPECT_EQ(&x.GetFont(0), &z.GetFont(0));
  EXPECT_EQ(log.back(), "Xrt3dSetValues 2052=font \"Liberation Serif\"") << "the italic change keeps the name";
}

TEST_F(XrtChart3DFixture, TheLegendShowsTheGivenTextsElseTheLevelsAndKeepsItsAnchorOnTheControl) {
  Chart3DLegend& legend = m_chart->GetChart3DLegend();
  Contour& contour = m_chart->GetChart3DGroup().GetContour();
  contour.ClearLevels();
  for (double level : {0.5, 1.0, 2.25}) contour.AddLevel(level);
  // Starts with an entry that must vanish, since GetLevelTexts replaces the list instead of
  // appending to it.
  std::vector<CString> texts{"stale"};
  legend.GetLevelTexts(texts);
  EXPECT_EQ(texts, (std::vector<CString>{"0.5", "1", "2.25"})) << "no texts given: the levels, the list emptied first";
  EXPECT_FALSE(legend.HasLevelTexts());

  legend.SetLevelTexts({"low", "high"});
  EXPECT_TRUE(legend.HasLevelTexts());
  EXPECT_EQ(Control().Values().GetLines(3842), (std::vector<std::string>{"low", "high"}))
      << "the control draws every text it holds";
  legend.GetLevelTexts(texts);
  EXPECT_EQ(texts, (std::vector<CString>{"low", "high"}));
  legend.ClearLevelTexts();
  EXPECT_FALSE(legend.HasLevelTexts());

  // The control's corner values are sums of its edge values: anchor 5 is 16 + 2 = 18 and anchor 8
  // is 32 + 1 = 33. The model's numbers 0 and 9 lie outside 1 to 8, fall back to 16, and so read
  // back as 1.
  struct Case {
    int anchor, control, readBack;
  } cases[] = {{1, 16, 1}, {2, 32, 2}, {3, 1, 3}, {4, 2, 4}, {5, 18, 5}, {6, 17, 6}, {7, 34, 7}, {8, 33, 8},
               {0, 16, 1}, {9, 16, 1}};
  for (const Case& c : cases) {
    legend.SetAnchor(c.anchor);
    EXPECT_EQ(Int(16896), c.control) << c.anchor;
    EXPECT_EQ(legend.GetAnchor(), c.readBack) << c.anchor;
  }
}

namespace {

// Stored 3D looks come back with their title fonts, and loading them leaves
// the titles the plot has written: the stored format keeps no title text.
TEST_F(XrtChart3DFixture, StoredLookRestoresTitleFontsAndKeepsTitleTexts) {
  // Both texts are set before the look is loaded, so the copy has something it could wrongly
  // overwrite.
  m_chart->GetHeader().SetText("Response");
  m_chart->GetFooter().SetText("Run 7");

  // The document, its section and the stored chart build on one another. Declared in this order,
  // they are destroyed from the top of that chain down.
  XMLSection doc;
  std::unique_ptr<ConfigurationSection> root(doc.CreateSubSection("Chart"));
  ConfigDataChart stored(*root, 2, 1);
  stored.GetHeader().GetFont().SetName("DejaVu Serif");
  stored.GetHeader().GetFont().SetSize(14);
  // A saved font holds its weight beside the bold flag; the weight carries it.
  stored.GetHeader().GetFont().SetWeight(700);
  stored.GetHeader().GetFont().SetBold(true);
  stored.GetFooter().GetFont().SetItalic(true);
  stored.GetHeader().SetTextAdjust(2);

  m_chart->CopyFrom(stored, false);

  EXPECT_EQ(std::string(static_cast<const char*>(m_chart->GetHeader().GetText())), "Response");
  EXPECT_EQ(std::string(static_cast<const char*>(m_chart->GetFooter().GetText())), "Run 7");
  ASSERT_EQ(Control().Values().GetLines(3841).size(), 1u);
  EXPECT_EQ(Control().Values().GetLines(3841)[0], "Response") << "the control still shows the header";
  Font& header = m_chart->GetHeader().GetFont();
  EXPECT_EQ(std::string(static_cast<const char*>(header.GetName())), "DejaVu Serif");
  EXPECT_EQ(header.GetSize(), 14);
  EXPECT_TRUE(header.IsBold());
  EXPECT_TRUE(m_chart->GetFooter().GetFont().IsItalic());
  EXPECT_EQ(m_chart->GetHeader().GetTextAdjust(), 2);

  // A title copied from another chart's title takes its look, not its text.
  DummyTitle other;
  other.SetText("Elsewhere");
  other.GetFont().SetName("DejaVu Sans Mono");
  m_chart->GetHeader().CopyFrom(other);
  EXPECT_EQ(std::string(static_cast<const char*>(m_chart->GetHeader().GetText())), "Response");
  EXPECT_EQ(std::string(static_cast<const char*>(m_chart->GetHeader().GetFont().GetName())), "DejaVu Sans Mono");
}

}  // namespace

TEST_F(XrtChart3DFixture, BorderTypesGoThroughTheControlsOwnNumbering) {
  struct Part {
    const char* what;
    Border& border;
    int id;
  } parts[] = {{"chart", m_chart->GetBorder(), 17920},
               {"area", m_chart->GetChart3DArea().GetBorder(), 17922},
               {"header", m_chart->GetHeader().GetBorder(), 17923},
               {"legend", m_chart->GetChart3DLegend().GetBorder(), 17924}};
  // Model none, 3D out, 3D in, etched out, etched in, shadow, plain, frame
  // in, frame out, bevel against the control's numbers.
  const int control[10] = {0, 1, 2, 6, 5, 3, 4, 7, 8, 9};
  // The four parts use separate properties but one numbering. Only models 3 to 6 differ from the
  // control's numbers: 3 is 6, 4 is 5, 5 is 3 and 6 is 4. Checking both directions catches a
  // mapping that was changed on one side only.
  for (Part& p : parts) {
    for (int model = 0; model < 10; ++model) {
      p.border.SetBorderType(model);
      EXPECT_EQ(Int(p.id), control[model]) << p.what << " " << model;
      EXPECT_EQ(p.border.GetBorderType(), model) << p.what << " " << model;
    }
    p.border.SetBorderType(10);
    EXPECT_EQ(Int(p.id), 0) << p.what << ": no such border, none";
    // Writes a number straight to the control that the model has no border for. Reading must
    // answer none instead of passing an unknown number on.
    Xrt3dSetValues(H(), p.id, 11, 0);
    EXPECT_EQ(p.border.GetBorderType(), 0) << p.what;
  }
}

TEST_F(XrtChart3DFixture, AxisGridLineReadsItsPatternBackFromTheChart) {
  Line& grid = m_chart->GetChart3DArea().GetAxis(1).GetGridLines();
  EXPECT_FALSE(grid.IsVisible()) << "the chart starts without grid lines";
  grid.SetPattern(3);
  grid.SetVisible(true);
  EXPECT_EQ(grid.GetPattern(), 3);
  // Handed to the control by address, so the order and size of these three fields must match the
  // record it expects for property 4864.
  struct {
    int32_t pattern;
    COLORREF color;
    int32_t width;
  } record{4, 0x000000, 1};
  // Changes the grid line behind the model's back. The line has to read the control's record and
  // not its own memory: control pattern 4 is model pattern 4 - 2 = 2.
  Xrt3dSetValues(H(), 4864, &record, 0);
  EXPECT_EQ(grid.GetPattern(), 2) << "the chart's own record, control pattern 4";
  record.pattern = 9;
  Xrt3dSetValues(H(), 4864, &record, 0);
  EXPECT_EQ(grid.GetPattern(), 0) << "no such pattern";
  grid.SetPattern(1);
  // In the control's record 1 means hidden and so carries no style. The line then answers with the
  // style last set through the model, which happens to be 1 as well.
  record.pattern = 1;
  Xrt3dSetValues(H(), 4864, &record, 0);
  EXPECT_EQ(grid.GetPattern(), 1) << "hidden on the chart: the style last set";
  EXPECT_FALSE(grid.IsVisible());
  grid.SetPattern(5);
  grid.SetVisible(true);
  EXPECT_EQ(grid.GetPattern(), 5);
}
