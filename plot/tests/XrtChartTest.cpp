// The chart model over the 2D chart control, read back through the
// control's properties and its call log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChartParts.h"
#include "plot/chart/xrt2d/XrtAxis.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/chart/xrt2d/XrtChartGroup.h"
#include "plot/chart/xrt2d/XrtStyles.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "platform/charts/ch2d/Chart2DControl.h"
#include "platform/charts/ch2d/Xrt2d.h"
#include "utilities/Exception.h"

namespace {

// Runs the chart model over a 2D control and compares what the model answers with the control's
// properties, styles and call log. The fixture makes a parent window and then the chart, and the
// helpers reach the control through the chart's handle. The tests cover translation between model
// and control numbers, state the model must remember because the control can't hold it, and how
// often data and scales are recomputed or sent. Sets, points, groups and styles count from 1 in
// the model, but the control's sets and points count from 0.
class XrtChartFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
    m_chart = std::make_unique<XrtChart>(&m_parent, CRect(0, 0, 600, 400), 7, WS_VISIBLE);
  }
  int H() const { return m_chart->Handle(); }
  int Int(int id) const {
    int v = 0;
    XrtGetValues(H(), id, &v, 0);
    return v;
  }
  // Reads into a float where the 3D fixture uses a double. The address goes through a variable
  // argument list, so a target of the wrong size would not be caught by the compiler.
  float Real(int id) const {
    float v = 0;
    XrtGetValues(H(), id, &v, 0);
    return v;
  }
  // The control's point style of (set, point) of group 1, 0 when none.
  int FindLivePointStyle(int set, int point) const {
    // Subtracts 1 from set and point before comparing, but not from the group: set 1, point 3
    // matches a control style with 0 and 2. A return of 0 can't be mistaken for a style, as the
    // callers treat it as no handle.
    for (int handle : ovch::FindChart2D(H())->PointStyles()) {
      int group = 0, s = 0, p = 0;
      XrtPointStyleGetValues(handle, 17920, &group, 2304, &s, 2305, &p, 0);
      if (group == 1 && s == set - 1 && p == point - 1) return handle;
    }
    return 0;
  }
  // Counts over the whole log since the chart was made. To measure one step, take the count before
  // it and compare the difference.
  int LogCount(const std::string& prefix) const {
    const auto& log = ovch::FindChart2D(H())->Log();
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
      return line.rfind(prefix, 0) == 0;
    }));
  }

  // The chart is declared last so that it is destroyed first, before the window it sits on.
  ui::test::Driver m_driver;
  CWnd m_parent;
  std::unique_ptr<XrtChart> m_chart;
};

// Gives the text of the refusal, or "no exception" when the call went through, so one comparison
// covers both outcomes.
std::string WhyOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Exception& e) {
    return static_cast<const char*>(e.Why());
  }
  return "no exception";
}

}  // namespace

TEST_F(XrtChartFixture, RefusedOperationsSayWhy) {
  // Groups 1 and 2 exist, and the numbers on either side of that range are refused with the same
  // message.
  EXPECT_EQ(WhyOf([&] { m_chart->GetChartGroup(0); }), "Wrong indexing of chart groups");
  EXPECT_EQ(WhyOf([&] { m_chart->GetChartGroup(3); }), "Wrong indexing of chart groups");
  EXPECT_EQ(WhyOf([&] { m_chart->GetChart3DArea(); }), "Not a 3D chart");
  EXPECT_EQ(WhyOf([&] { m_chart->GetChart3DLabels(); }), "Not a 3D Chart");
  EXPECT_EQ(WhyOf([&] { m_chart->GetChart3DLegend(); }), "GetChart3DLegend: Method not supported in 2D.");
  EXPECT_EQ(WhyOf([&] { m_chart->GetLegend().GetLabels(); }), "Not supported by this chart type");
  EXPECT_EQ(WhyOf([&] { XrtTitle(H(), 5); }), "Chart Region does not have a title.");
  EXPECT_EQ(m_chart->GetDimension(), 1);
}

TEST_F(XrtChartFixture, AxisProportions) {
  // -99 stands for no fixed proportions. Setting it a second time must not touch the control at
  // all, which the unchanged log length shows.
  m_chart->SetAxisProportions(-99);
  const int calls = static_cast<int>(ovch::FindChart2D(H())->Log().size());
  m_chart->SetAxisProportions(-99);
  EXPECT_EQ(static_cast<int>(ovch::FindChart2D(H())->Log().size()), calls) << "nothing to switch off";
  // SetAxisProportions may not switch repaint on as a side effect while the caller has it off. The
  // new value can still be read at once.
  m_chart->SetRepaint(false);
  m_chart->SetAxisProportions(1.5);
  EXPECT_EQ(Int(273), 0) << "repaint stays off while updates are off";
  EXPECT_EQ(m_chart->GetAxisProportions(), 1.5);
  m_chart->SetRepaint(true);
  RECT plot;
  m_chart->Area().GetPlotAreaRect(&plot);
  // The plot area is measured in whole pixels, so 1.5 is rarely met exactly. At a height of 200,
  // for example, one pixel of width shifts the ratio by 0.005. The cast keeps the division from
  // being done in integers.
  EXPECT_NEAR(static_cast<double>(plot.right - plot.left) / (plot.bottom - plot.top), 1.5, 0.02);
}

TEST_F(XrtChartFixture, SeriesStylesKeepWhatTheRecordCannot) {
  XrtChartGroup& group = m_chart->Group(1);
  group.Data2D().SetNumSets(2);
  ChartStyle& style = group.GetChartStyle(1);
  style.SetSymbolVisible(false);
  // The control stores shape plus 1, and 1 for no symbol. Shape 5 is therefore held back by the
  // style and sent as 6 once the symbol is visible.
  style.SetSymbolShape(5);
  EXPECT_EQ(XrtGetNthDataStyle(H(), 0)->point, 1) << "a hidden symbol is no symbol";
  EXPECT_EQ(style.GetSymbolShape(), 5);
  style.SetSymbolVisible(true);
  EXPECT_EQ(XrtGetNthDataStyle(H(), 0)->point, 6) << "the control's Star";

  style.SetFillColor(0x00123456);
  EXPECT_EQ(style.GetLine().GetColor(), 0x00123456u) << "fill and line colour are one field";

  Line& line = style.GetLine();
  line.SetVisible(true);
  // Model pattern 3 is 5 on the control. Hiding writes 1 over it, so the line object keeps the 3
  // to restore it.
  line.SetPattern(3);
  EXPECT_EQ(XrtGetNthDataStyle(H(), 0)->lpat, 5);
  line.SetVisible(false);
  EXPECT_EQ(XrtGetNthDataStyle(H(), 0)->lpat, 1);
  EXPECT_EQ(line.GetPattern(), 3) << "the kept pattern";
  line.SetVisible(true);
  EXPECT_EQ(XrtGetNthDataStyle(H(), 0)->lpat, 5);

  // A record that says "no line" makes the line read as hidden.
  XrtDataStyle record = *XrtGetNthDataStyle(H(), 1);
  record.lpat = 1;
  XrtSetNthDataStyle(H(), 1, &record);
  // A new line object on a hidden record has no remembered pattern, so it reads 0. The line above,
  // hidden through the model, still knew its 3.
  XrtStyleLine fresh(H(), &record, 1, 1);
  EXPECT_FALSE(fresh.IsVisible());
  EXPECT_EQ(fresh.GetPattern(), 0);
}

TEST_F(XrtChartFixture, GroupsDataAndLabels) {
  XrtChartGroup& group = m_chart->Group(2);
  // Each group has its own type property: 20737 for the second group and 20736 for the first, used
  // further down.
  group.SetChartType(7);
  EXPECT_EQ(Int(20737), 7) << "the bubble chart's control value";
  // Bubble charts use sets in pairs, so 6 sets give 6 / 2 = 3 styles.
  group.Data2D().SetNumSets(6);
  EXPECT_EQ(group.GetNumChartStyles(), 3) << "two sets per bubble series";

  XrtChartGroup& first = m_chart->Group(1);
  Labels& points = first.GetPointLabels();
  // Setting a label past the end extends the list and fills the gap, so labels 1 to 4 exist and
  // are empty.
  points.SetLabel(5, "five");
  EXPECT_EQ(points.GetNumLabels(), 5);
  for (int i = 1; i <= 4; ++i) EXPECT_TRUE(points.GetLabel(i).IsEmpty());
  EXPECT_EQ(points.GetLabel(5), CString("five"));

  XrtSeriesLabels& names = first.SeriesLabels();
  // A series label has two texts, and GetLabel with true as second argument returns the other one.
  names.SetLabel(2, "B", "second");
  names.AddLabel("C");
  EXPECT_EQ(names.GetNumLabels(), 3);
  EXPECT_EQ(names.GetLabel(3), CString("C"));
  // Clearing neither shortens this list nor removes the second texts. Code that needs an empty
  // list can't rely on it.
  names.ClearLabels();
  EXPECT_EQ(names.GetNumLabels(), 3) << "clearing keeps the count";
  EXPECT_EQ(names.GetLabel(2, true), CString("second"));

  EXPECT_EQ(m_chart->GetChartGroup(1).GetChartType(), 1);
  m_chart->GetChartGroup(1).SetChartType(4);
  EXPECT_EQ(Int(20736), 4) << "the candle chart's control value";
  EXPECT_EQ(m_chart->GetChartGroup(1).GetChartType(), 4);
  m_chart->GetChartGroup(1).SetChartType(6);
  EXPECT_EQ(Int(20736), 6) << "the high-low chart's control value (error bars)";
}

TEST_F(XrtChartFixture, AreaTitlesLegendAndMarkers) {
  XrtChart2DArea& area = m_chart->Area();
  // The control keeps bar settings in a form of its own, 120 in property 2310 here, and
  // GetBarSettings has to turn that back into the 20 and 60 given.
  area.SetBarSettings(20, 60);
  EXPECT_EQ(Int(2310), 120);
  int overlap = 0, width = 0;
  area.GetBarSettings(&overlap, &width);
  EXPECT_EQ(overlap, 20);
  EXPECT_EQ(width, 60);
  EXPECT_EQ(&area.GetAxis(3), &area.GetAxis(1)) << "any other id is the x axis";

  Title& header = m_chart->GetHeader();
  header.SetVisible(false);
  header.SetText("Scores");
  const char* const* lines = nullptr;
  XrtGetValues(H(), 3332, &lines, 0);
  // Hidden text may show as no array, an empty array or an empty first line. The tests run in that
  // order because each one makes the next dereference valid.
  EXPECT_TRUE(lines == nullptr || lines[0] == nullptr || lines[0][0] == '\0') << "hidden meanwhile";
  header.SetVisible(true);
  XrtGetValues(H(), 3332, &lines, 0);
  ASSERT_NE(lines, nullptr);
  EXPECT_STREQ(lines[0], "Scores");
  // The model's adjustment 2 is 3 in the control, so the numbers can't be passed through
  // unchanged.
  header.SetTextAdjust(2);
  EXPECT_EQ(Int(16384), 3);
  header.GetFont().SetSize(12);
  LOGFONT font{};
  header.GetFont().GetLogFont(&font);
  EXPECT_EQ(font.lfHeight, -16) << "12 points at 96 pixels per inch";
  EXPECT_EQ(header.GetFont().GetSize(), 12);

  Legend& legend = m_chart->GetLegend();
  // An anchor without a counterpart turns into the control's 256, and that reads back as 0 and not
  // as the 9 that was set.
  legend.SetAnchor(9);
  EXPECT_EQ(Int(16896), 256) << "Auto";
  EXPECT_EQ(legend.GetAnchor(), 0) << "reads back as None";
  legend.SetOrientation(0);
  EXPECT_EQ(Int(16640), 1);

  Marker& y = *area.GetMarker(true);
  y.AttachDataIndex(2, 3);
  EXPECT_EQ(Int(2308), 0) << "the y marker has no data point";
  Marker& x = *area.GetMarker(false);
  // A marker stands either at a value or on a data point. SetValue ends the attachment, so
  // GetAttachDataIndex returns false until AttachDataIndex is called again.
  x.SetValue(2.5);
  int set = 0, point = 0;
  EXPECT_FALSE(x.GetAttachDataIndex(&set, &point)) << "at a value";
  x.AttachDataIndex(2, 3);
  EXPECT_TRUE(x.GetAttachDataIndex(&set, &point));
  EXPECT_EQ(set, 2);
  EXPECT_EQ(point, 3);

  // The entries don't map to ascending ids: the first goes to 277, the second to 275 and the third
  // to 276. The false in the middle shows up in 275.
  bool switches[3] = {true, false, true};
  area.SetAreaSwitches(switches);
  EXPECT_EQ(Int(277), 1);
  EXPECT_EQ(Int(275), 0);
  EXPECT_EQ(Int(276), 1);
}

TEST_F(XrtChartFixture, AxisPropertiesRotationsAndValueLabels) {
  Xrt2DAxis& x = m_chart->Area().Axis2D(1);
  // A rotation is stored per annotation method. Both are set before a method is chosen, and
  // choosing method 2 sends its 30 and not the 45 of method 0.
  x.SetAnnotationRotation(0, 45);
  x.SetAnnotationRotation(2, 30);
  x.SetAnnotationMethod(2);
  EXPECT_FLOAT_EQ(Real(1829), 30) << "the rotation kept for method 2";
  EXPECT_EQ(Int(17152), 0) << "model 2 is the control's 0";

  double origin = 0;
  x.SetOriginPlacement(4, 1.5);
  EXPECT_EQ(x.GetOriginPlacement(&origin), 4);
  EXPECT_DOUBLE_EQ(origin, 1.5);
  x.SetMultiplier(2.0);
  EXPECT_DOUBLE_EQ(m_chart->Area().GetAxis(5).GetMultiplier(), 2.0) << "one multiplier for every axis";

  XrtValueLabels& labels = x.Labels();
  labels.AddLabel(1.0, "one");
  // A second label at the same value replaces the first, so three calls leave two labels, in the
  // model and on the control.
  labels.AddLabel(1.0, "uno");
  labels.AddLabel(2.0, "two");
  std::vector<ValueLabel> kept;
  labels.GetLabels(&kept);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_STREQ(static_cast<const char*>(kept[0].text), "uno");
  EXPECT_EQ(ovch::FindChart2D(H())->ValueLabels(0).size(), 2u);
  const int before = LogCount("XrtSetValueLabel");
  labels.Clear();
  EXPECT_EQ(LogCount("XrtSetValueLabel") - before, 2) << "each label taken off once";
  EXPECT_TRUE(ovch::FindChart2D(H())->ValueLabels(0).empty());

  x.SetShowGridLines(true);
  EXPECT_TRUE(x.IsShowGridLines());
  x.SetTitleVisible(false);
  x.SetTitle("later");
  EXPECT_EQ(x.GetTitle(), CString("later"));
}

TEST_F(XrtChartFixture, PointStylesTemporaryAndPermanent) {
  XrtChartGroup& group = m_chart->Group(1);
  group.Data2D().SetNumSets(2);
  // Point styles are addressed by set and point, so the three points used below are created first.
  for (int p = 1; p <= 3; ++p) group.Data2D().SetY(1, p, p);
  group.GetChartStyle(1).SetSymbolColor(0x000011);

  // A temporary style on a point without one: restoring leaves no entry.
  DummyChartStyle marked;
  marked.SetSymbolColor(0x0000FF);
  marked.SetSymbolShape(9);
  // The last argument, 0, makes the style temporary. HasPointStyle reports only a lasting style,
  // while GetNumPointStyles counts the temporary entry too.
  ChartStyle& live = group.SetPointStyle(1, 2, marked, 0);
  EXPECT_EQ(live.GetSymbolColor(), 0x0000FFu);
  EXPECT_FALSE(group.HasPointStyle(1, 2)) << "temporary, nothing saved beneath";
  EXPECT_EQ(group.GetNumPointStyles(), 1);
  EXPECT_EQ(static_cast<int>(ovch::FindChart2D(H())->PointStyles().size()), 1);
  group.RestorePointStyle(1, 2);
  EXPECT_EQ(group.GetNumPointStyles(), 0);
  EXPECT_TRUE(ovch::FindChart2D(H())->PointStyles().empty()) << "the control's point style went with it";

  // On a point with a permanent style, restoring brings that style back.
  ChartStyle& own = group.GetPointStyle(1, 3);
  EXPECT_EQ(own.GetSymbolColor(), 0x000011u) << "a new point style starts as its series";
  own.SetSymbolColor(0x00AA00);
  EXPECT_TRUE(group.HasPointStyle(1, 3));
  // The temporary look covers the lasting style and saves it beneath. GetPointStyle answers with
  // the saved one, so an edit made meanwhile isn't lost on restore.
  group.SetPointStyle(1, 3, marked, 0);
  EXPECT_EQ(group.GetPointStyle(1, 3).GetSymbolColor(), 0x00AA00u) << "the saved style is what the point is";
  group.RestorePointStyle(1, 3);
  EXPECT_EQ(group.GetPointStyle(1, 3).GetSymbolColor(), 0x00AA00u);
  const int handle = FindLivePointStyle(1, 3);
  ASSERT_NE(handle, 0);

  // Clearing drops permanent styles and the saved styles under temporary ones.
  group.SetPointStyle(1, 1, marked, 0);
  group.GetPointStyle(1, 2);
  group.ClearPointStyles();
  EXPECT_EQ(group.GetNumPointStyles(), 1) << "the temporary style stays";
  group.ApplyPointStyles();
  EXPECT_EQ(group.GetNumPointStyles(), 0) << "with nothing saved beneath it, restoring removes it";
  EXPECT_EQ(Int(273), 1) << "repaint is back on";
}

TEST_F(XrtChartFixture, FindPointsListsTheLaterOfEqualDistancesFirst) {
  XrtChartGroup& group = m_chart->Group(1);
  Xrt2DData& data = group.Data2D();
  data.SetDataType(2);
  data.SetNumSets(2);
  // Both sets get the same two points, so each pixel position is shared by one point of either set
  // and the order of equals can be tested.
  for (int s = 1; s <= 2; ++s) {
    data.SetX(s, 1, 1);
    data.SetY(s, 1, 1);
    data.SetX(s, 2, 5);
    data.SetY(s, 2, 5);
  }
  // Takes the pixel from the chart itself instead of assuming where the axes lie. The points at 5,
  // 5 are much farther than 2 pixels away and must not be found.
  int px = 0, py = 0;
  group.UnmapValue(1, 1, &px, &py);
  std::vector<PickResult> found;
  ASSERT_EQ(group.FindPointsNear(px, py, 2, &found), 2);
  EXPECT_EQ(found[0].set, 2) << "the later of two points at one distance first";
  EXPECT_EQ(found[1].set, 1);
  EXPECT_EQ(found[0].distance, 0);
  EXPECT_EQ(group.GetRegion(px, py), 9) << "on a data point";
}

// The tool tips' hit test over a large scores plot: every point within the
// distance is found, as a direct computation from the plot's rectangle and
// scales finds it, and the control works out its scales once for all the
// points of a query (they were worked out once per point, which froze the
// window for a minute on every mouse move over 100,000 points).
TEST_F(XrtChartFixture, FindPointsNearOnManyPointsMatchesTheScalesAndBuildsTheGeometryOnce) {
  constexpr int kPoints = 200000;
  XrtChartGroup& group = m_chart->Group(1);
  Xrt2DData& data = group.Data2D();
  data.SetDataType(2);
  data.SetNumSets(2);
  std::vector<float> xs(kPoints), ys(kPoints);
  // A fixed scatter, denser near the middle, so that a few pixels hold
  // many points; every 1000th point is a hole.
  unsigned state = 12345;
  // Unsigned arithmetic wraps by definition, so the sequence is the same on every run and
  // platform. Sixteen bits are taken from the middle and scaled to 0 to 1.
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return static_cast<double>((state >> 8) & 0xFFFF) / 65535.0;
  };
  for (int set = 1; set <= 2; ++set) {
    for (int i = 0; i < kPoints; ++i) {
      // Multiplying two numbers between 0 and 1 favours small radii, which makes the middle dense.
      // Their order of evaluation is unspecified, but a product doesn't depend on it.
      const double r = next() * next() * 4, a = next() * 6.283185307;
      xs[static_cast<size_t>(i)] = static_cast<float>(r * std::cos(a) + (set == 2 ? 0.5 : 0));
      ys[static_cast<size_t>(i)] = static_cast<float>(r * std::sin(a));
      // -99 marks a missing y value. The reference computation skips it, so a hit test that
      // returned a hole would fail the comparison.
      if (i % 1000 == 999) ys[static_cast<size_t>(i)] = -99;
    }
    data.SetNumPoints(set, kPoints);
    data.SetXData(set, xs.data(), kPoints);
    data.SetYData(set, ys.data(), kPoints);
  }
  ovch::Chart2DControl* control = ovch::FindChart2D(H());
  ASSERT_NE(control, nullptr);

  // What a point at (x, y) is drawn at, from the plot's rectangle and the
  // axes' ranges the control reports.
  auto direct = [&](int px, int py, int maxDistance) {
    const ovch::PropertyStore& v = control->Values();
    const double left = v.GetInt(2816) + v.GetInt(2825), top = v.GetInt(2817) + v.GetInt(2827);
    const double right = v.GetInt(2816) + v.GetInt(1536) - v.GetInt(2826);
    const double bottom = v.GetInt(2817) + v.GetInt(1537) - v.GetInt(2824);
    const double xMin = v.GetReal(1814), xMax = v.GetReal(1811), yMin = v.GetReal(1815), yMax = v.GetReal(1812);
    std::vector<PickResult> expected;
    for (int set = 1; set <= 2; ++set) {
      if (!data.IsSetDisplayed(set)) continue;
      for (int p = 1; p <= kPoints; ++p) {
        const double x = data.GetX(set, p), y = data.GetY(set, p);
        if (y == -99) continue;
        // Points are drawn on whole pixels, so the position is rounded before the distance is
        // taken. Leaving that out would change which points lie just inside the limit. Pixel rows
        // grow downward, hence bottom minus the scaled y.
        const double qx = std::lround(left + (x - xMin) / (xMax - xMin) * (right - left));
        const double qy = std::lround(bottom - (y - yMin) / (yMax - yMin) * (bottom - top));
        // The distance is rounded as well: 6.4 becomes 6 and is inside a limit of 6, while 6.5
        // becomes 7 and is not.
        const int d = static_cast<int>(std::floor(std::hypot(qx - px, qy - py) + 0.5));
        if (d <= maxDistance) expected.push_back(PickResult{set, p, d});
      }
    }
    // Nearest first; of equal distances the later point first.
    std::stable_sort(expected.begin(), expected.end(), [](const PickResult& a, const PickResult& b) {
      if (a.distance != b.distance) return a.distance < b.distance;
      return a.set != b.set ? a.set > b.set : a.point > b.point;
    });
    return expected;
  };
  auto same = [](const std::vector<PickResult>& a, const std::vector<PickResult>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].set != b[i].set || a[i].point != b[i].point || a[i].distance != b[i].distance) return false;
    return true;
  };

  struct Query {
    const char* what;
    double x, y;  // data values the query pixel stands on
    int distance;
  };
  const Query queries[] = {
      {"the dense middle", 0.02, -0.01, 6}, {"the edge of the cloud", 2.9, 1.1, 6}, {"an empty corner", -3.9, 3.9, 6},
      {"a wide circle", 0.7, 0.4, 15}};
  auto check = [&](const char* stage) {
    for (const Query& q : queries) {
      int px = 0, py = 0;
      group.UnmapValue(q.x, q.y, &px, &py);
      // Taken after UnmapValue, so any scales worked out for placing the query pixel aren't
      // charged to the search.
      const long before = control->GeometryBuilds();
      std::vector<PickResult> found;
      group.FindPointsNear(px, py, q.distance, &found);
      EXPECT_LE(control->GeometryBuilds() - before, 1) << stage << ", " << q.what;
      const std::vector<PickResult> expected = direct(px, py, q.distance);
      EXPECT_TRUE(same(found, expected)) << stage << ", " << q.what << ": found " << found.size() << ", expected "
                                         << expected.size();
      // Guards the test itself: if the scatter no longer put several points near this pixel, the
      // comparison would prove little.
      if (std::string(q.what) == "the dense middle") {
        EXPECT_GT(expected.size(), 3u) << stage;
      }
    }
  };
  check("all shown");

  // A changed view (a zoom into the middle) and a hidden set are followed
  // at the next query, which works out the geometry at most once.
  XrtSetValues(H(), 1814, -1.0, 1811, 1.0, 1815, -1.0, 1812, 1.0, 0);
  data.SetSetDisplayed(1, false);
  {
    const long before = control->GeometryBuilds();
    std::vector<PickResult> found;
    group.FindPointsNear(300, 200, 6, &found);
    // (A read of any value in between may have made it already.)
    EXPECT_LE(control->GeometryBuilds() - before, 1) << "at most one build for the changed view";
    // Nothing changes between the two searches, so the scales made for the first must serve the
    // second, though it asks about another pixel.
    const long kept = control->GeometryBuilds();
    group.FindPointsNear(310, 190, 6, &found);
    EXPECT_EQ(control->GeometryBuilds(), kept) << "the next query in the same view builds nothing";
  }
  check("zoomed, the first set hidden");
}

// The control copies the whole data object it is given (and works its
// scales out from it again): a group hands it over when its data changed,
// not every time its updates are switched back on.
TEST_F(XrtChartFixture, DataGoesToTheControlAgainOnlyWhenItChangedWhileUpdatesWereOff) {
  XrtChartGroup& group = m_chart->Group(1);
  Xrt2DData& data = group.Data2D();
  data.SetNumSets(1);
  data.SetNumPoints(1, 3);
  for (int p = 1; p <= 3; ++p) data.SetY(1, p, p);
  // Counted after the data is filled in, so the sends caused by the setup are part of the
  // baseline.
  const int sent = LogCount("XrtSetValues 768");
  // Switching off and on with no edit between is the case that must cost nothing.
  group.SetUpdate(false);
  group.SetUpdate(true);
  EXPECT_EQ(LogCount("XrtSetValues 768"), sent) << "unchanged data sent again";
  group.SetUpdate(false);
  // Two edits while updates are off must end in a single send, which has to carry both.
  data.SetY(1, 2, 7.0);
  data.SetY(1, 3, 8.0);
  EXPECT_EQ(LogCount("XrtSetValues 768"), sent) << "data sent while the updates are off";
  group.SetUpdate(true);
  EXPECT_EQ(LogCount("XrtSetValues 768"), sent + 1) << "the changed data sent once";
  const XrtDataObject* shown = ovch::FindChart2D(H())->Data(1);
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->y.size(), 1u);
  ASSERT_EQ(shown->y[0].size(), 3u);
  // Set 1, point 3 in the model is y[0][2] here. The 8 comes from the last edit, so the send
  // happened after it.
  EXPECT_EQ(shown->y[0][2], 8.0f) << "the control draws the data of before";
  // Updates are already on and the changes already sent, so a repeated call must not send the data
  // again.
  group.SetUpdate(true);
  EXPECT_EQ(LogCount("XrtSetValues 768"), sent + 1);
}
