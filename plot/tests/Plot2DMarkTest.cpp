// The point table and the marking groups of a 2D plot: value info, marks
// kept as sets per group, the point styles they give in chart group 1 and
// the copies in chart group 2, the marking styles read from the settings.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/charts/ch2d/Chart2DControl.h"
#include "platform/charts/ch2d/Xrt2d.h"
#include "platform/window/SystemServices.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/chart/xrt2d/XrtChartGroup.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/config/XMLSection.h"

namespace {

using Points = std::vector<std::pair<int, int>>;
using PointSet = std::set<std::pair<int, int>>;

// Marks points through the plot and follows each mark to three places: the group's list of points,
// the point style the control holds for the original, and the copy of the point in chart group 2.
// Drawn reads the control directly, so it shows what will be painted rather than what the plot
// remembers, while Marked reads the plot's own record. Marking groups count from 0, and -1 means a
// new group when adding and all groups when reading or clearing. The remaining tests cover the
// styles the groups take from the settings.
class MarkPlot : public plottest::PlotWindow {
protected:
  Plot2DImp& Imp() { return *m_plot->GetImp2D(); }
  // The y value is 10 times the series plus the row, so (2,4) holds 24 and a copied point can be
  // recognised by its value.
  void Fill(int series, int rows, bool lines) {
    m_plot->SetNumSeries(series);
    for (int s = 1; s <= series; ++s) {
      m_plot->SetNumRows(s, rows);
      for (int r = 1; r <= rows; ++r) {
        m_plot->SetXVal(s, r, r);
        m_plot->SetYVal(s, r, 10 * s + r);
      }
      m_plot->SetSeriesLineVisible(s, lines);
    }
  }
  // What the control draws for (set, point) of group: its point style's
  // record; false without one.
  bool Drawn(int group, int set, int point, XrtDataStyle& out) {
    const int chart = Imp().Xrt().Handle();
    // The control lists its point styles by handle and counts sets and points from 0, while the
    // plot counts from 1. That is why 1 is taken off both in the comparison.
    for (int handle : ovch::FindChart2D(chart)->PointStyles()) {
      int g = 0, s = 0, p = 0;
      XrtPointStyleGetValues(handle, 17920, &g, 2304, &s, 2305, &p, 0);
      if (g != group || s != set - 1 || p != point - 1) continue;
      const void* raw = nullptr;
      XrtPointStyleGetValues(handle, 1024, &raw, 0);
      if (!raw) return false;
      // The record is copied out, so the caller's values do not depend on the pointer into the
      // control once marks change.
      out = *static_cast<const XrtDataStyle*>(raw);
      return true;
    }
    return false;
  }
  // The pairs are put into a set so that the tests compare which points are marked and not the
  // order in which they are reported.
  PointSet Marked(int group) {
    Points out;
    m_plot->GetMarkedPoints(group, out);
    return PointSet(out.begin(), out.end());
  }
};

}  // namespace

TEST_F(MarkPlot, ValueInfoLivesInThePointTable) {
  Fill(2, 3, true);
  EXPECT_EQ(m_plot->GetValueInfo(1, 2), -1) << "no record yet";
  m_plot->SetValueInfo(1, 2, 77);
  EXPECT_EQ(m_plot->GetValueInfo(1, 2), 77);
  // A data label also needs a record in the point table. The record must start with -1 as its
  // value info, or the label would seem to carry one.
  m_plot->SetYLabel(2, 1, "label only", 0);
  EXPECT_EQ(m_plot->GetValueInfo(2, 1), -1) << "a data label alone sets no value info";
  // Cutting the series down to one row removes row 2, and the value 77 has to go with it.
  m_plot->SetNumRows(1, 1);
  EXPECT_EQ(m_plot->GetValueInfo(1, 2), -1) << "the record went with its row";
}

TEST_F(MarkPlot, NewGroupsCountUpAndMarksAreSetsPerGroup) {
  Fill(2, 4, false);
  // The answer 0 is also the number of the first real group, so the result alone does not tell
  // whether anything was marked; the count does.
  EXPECT_EQ(m_plot->AddMarkedPoints(-1, {}), 0) << "nothing to mark";
  EXPECT_EQ(m_plot->NumberOfMarkings(), 0);
  EXPECT_FALSE(m_plot->HasMarkedPoints(-1));

  EXPECT_EQ(m_plot->AddMarkedPoints(-1, {{1, 1}, {2, 3}}), 0);
  EXPECT_EQ(m_plot->AddMarkedPoints(-1, {{1, 4}}), 1);
  EXPECT_EQ(m_plot->NumberOfMarkings(), 2);
  EXPECT_TRUE(m_plot->HasMarkedPoints(1));
  EXPECT_TRUE(m_plot->HasMarkedPoints(-1));
  EXPECT_EQ(Marked(0), (PointSet{{1, 1}, {2, 3}}));
  EXPECT_EQ(Marked(1), (PointSet{{1, 4}}));
  EXPECT_EQ(Marked(-1), (PointSet{{1, 1}, {2, 3}, {1, 4}}));
  EXPECT_TRUE(Marked(2).empty()) << "a group past the count gives nothing";

  // Naming an existing group adds to its points and keeps the earlier ones, and no new group is
  // opened.
  EXPECT_EQ(m_plot->AddMarkedPoints(0, {{2, 2}}), 0) << "an existing group grows";
  EXPECT_EQ(Marked(0), (PointSet{{1, 1}, {2, 3}, {2, 2}}));
}

TEST_F(MarkPlot, MarkedPointsTakeTheStyleAndCopiesLieInGroupTwo) {
  Fill(2, 4, false);
  m_plot->AddMarkedPoints(-1, {{1, 2}, {2, 4}});
  XrtDataStyle drawn{};
  ASSERT_TRUE(Drawn(1, 1, 2, drawn));
  // The control's symbol numbers lie one above the style's, so the default 10 is drawn as 11.
  EXPECT_EQ(drawn.point, 10 + 1) << "the default marked symbol (control numbering)";
  EXPECT_EQ(drawn.psize, 12);
  EXPECT_EQ(drawn.pcolor, GetSysColor(COLOR_HIGHLIGHT)) << "automatic colour";

  int copySeries = 0, copyPoint = 0;
  ASSERT_TRUE(Imp().GetMarkedCopy(2, 4, copySeries, copyPoint));
  // The copy's point number is the place in the vector passed in, not the row in the original:
  // (2,4) was given second.
  EXPECT_EQ(copyPoint, 2) << "second point of the vector";
  Data& data2 = Imp().Xrt().Group(2).GetData();
  EXPECT_EQ(data2.GetNumPoints(copySeries), 2);
  // Both copies share one set although they come from different series. Point 1 is (1,2) with y =
  // 12, and point 2 is (2,4) with x = 4 and y = 24.
  EXPECT_DOUBLE_EQ(data2.GetX(copySeries, 2), 4);
  EXPECT_DOUBLE_EQ(data2.GetY(copySeries, 2), 24);
  EXPECT_DOUBLE_EQ(data2.GetY(copySeries, 1), 12);
  ASSERT_TRUE(Drawn(2, copySeries, 2, drawn));
  EXPECT_EQ(drawn.point, 10 + 1) << "the copy carries the mark";
  EXPECT_FALSE(Imp().Xrt().Group(2).GetChartStyle(copySeries).GetLine().IsVisible());
}

TEST_F(MarkPlot, ClearingOneGroupCountsDownAndRestoresItsPoints) {
  Fill(1, 5, false);
  m_plot->AddMarkedPoints(-1, {{1, 1}});
  m_plot->AddMarkedPoints(-1, {{1, 2}, {1, 3}});
  XrtDataStyle drawn{};
  ASSERT_TRUE(Drawn(1, 1, 1, drawn));
  // The count drops from 2 to 1, but the points of group 1 are not renumbered. Asking for group 1
  // then gives nothing, while asking for -1 still finds them.
  m_plot->ClearMarkedPoints(0);
  EXPECT_FALSE(Drawn(1, 1, 1, drawn)) << "the mark is taken off";
  EXPECT_TRUE(Drawn(1, 1, 2, drawn)) << "group 1 keeps its marks";
  EXPECT_EQ(m_plot->NumberOfMarkings(), 1);
  EXPECT_FALSE(m_plot->HasMarkedPoints(0));
  EXPECT_TRUE(Marked(1).empty()) << "group 1 now lies past the count, though its records keep their marks";
  EXPECT_EQ(Marked(-1), (PointSet{{1, 2}, {1, 3}}));

  // Clearing with -1 has to reach the points of the former group 1 as well, although their number
  // lies past the count.
  m_plot->ClearMarkedPoints(-1);
  EXPECT_EQ(m_plot->NumberOfMarkings(), 0);
  EXPECT_TRUE(Marked(-1).empty());
  EXPECT_FALSE(Drawn(1, 1, 3, drawn)) << "every mark is taken off";
  EXPECT_EQ(m_plot->AddMarkedPoints(-1, {{1, 4}}), 0) << "numbering starts again; the style is kept";
  EXPECT_EQ(m_plot->NumberOfMarkings(), 1);
}

TEST_F(MarkPlot, BarChartsMarkByPointStyleOnly) {
  // The type is set before marking, because it decides whether copies are made and which part of
  // the style is used.
  m_plot->SetType(Plot2DBar);
  Fill(1, 4, false);
  const int setsBefore = Imp().Group2SetsInUse();
  m_plot->AddMarkedPoints(-1, {{1, 1}, {1, 2}});
  EXPECT_EQ(Imp().Group2SetsInUse(), setsBefore) << "no copies in chart group 2";
  int s = 0, p = 0;
  EXPECT_FALSE(Imp().GetMarkedCopy(1, 1, s, p));
  XrtDataStyle drawn{};
  ASSERT_TRUE(Drawn(1, 1, 1, drawn));
  // Bars show the mark in the fill colour and pattern of the record, where point plots use the
  // symbol and its colour.
  EXPECT_EQ(drawn.color, GetSysColor(COLOR_HIGHLIGHT)) << "bars take the fill part";
  EXPECT_EQ(drawn.fpat, 13 + 1);
  EXPECT_EQ(Marked(0), (PointSet{{1, 1}, {1, 2}}));
}

TEST_F(MarkPlot, MarkingStylesComeFromTheSettingsSection) {
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  section->WriteKey("Name", "mine");
  {
    std::unique_ptr<ConfigurationSection> first(section->CreateSubSection("MarkedStyle", 1));
    // A colour value holds red in its lowest byte, so 0x0000FF is red. This entry, numbered 1 in
    // the settings, becomes the style of group 0.
    first->WriteInt("MarkedPointColor", 0x0000FF);
    first->WriteInt("MarkedPointFillStyle", 3);
    first->WriteInt("MarkedPointSymbol", 4);
    first->WriteInt("MarkedPointSize", 9);
    std::unique_ptr<ConfigurationSection> second(section->CreateSubSection("MarkedStyle", 2));
    // This entry has no colour on purpose, to show that the automatic one steps in while its
    // symbol 9 is still used.
    second->WriteInt("MarkedPointFillStyle", 5);
    second->WriteInt("MarkedPointSymbol", 9);
  }
  Imp().AdoptSettingsSection(*section);
  Fill(1, 4, true);
  // Group 1 is named while no group exists yet, so the styles up to that number have to be made
  // first, each from its own settings entry.
  m_plot->AddMarkedPoints(1, {{1, 3}});  // makes the styles of groups 0 and 1
  ASSERT_EQ(Imp().NumMarkingStyles(), 2);
  EXPECT_EQ(Imp().GetMarkingStyle(0).symbolColor, 0x0000FFu);
  EXPECT_EQ(Imp().GetMarkingStyle(0).fillColor, 0x0000FFu) << "one key sets both colours";
  EXPECT_EQ(Imp().GetMarkingStyle(0).size, 9);
  EXPECT_EQ(Imp().GetMarkingStyle(1).symbol, 9);
  XrtDataStyle drawn{};
  ASSERT_TRUE(Drawn(1, 1, 3, drawn));
  EXPECT_EQ(drawn.pcolor, GetSysColor(COLOR_HIGHLIGHT)) << "an entry without a colour gives the highlight colour";
  EXPECT_EQ(drawn.point, 9 + 1);

  // The style is changed in place through the returned reference. ApplyMarkingStyles then carries
  // it to points already marked, and the drawn symbol goes from 10 to 5.
  Imp().GetMarkingStyle(1).symbol = 4;
  Imp().ApplyMarkingStyles();
  ASSERT_TRUE(Drawn(1, 1, 3, drawn));
  EXPECT_EQ(drawn.point, 4 + 1) << "a changed style is applied again";
}

TEST(MarkingStyleSettings, ColourIsWrittenOnlyWhenNotAutomatic) {
  XMLSection document;
  std::unique_ptr<ConfigurationSection> section(document.CreateSubSection("Plot"));
  Plot2DImp::MarkingStyle style;
  Plot2DImp::WriteMarkingStyle(section.get(), 1, style);
  // Both entries count as automatic: the untouched style holds 0xFFFFFFFF and this one 0xFF000000.
  // Neither may leave a colour key behind.
  style.symbolColor = 0xFF000000u;
  Plot2DImp::WriteMarkingStyle(section.get(), 2, style);
  for (int k : {1, 2}) {
    std::unique_ptr<ConfigurationSection> entry(section->CopyAndChangeSubSection("MarkedStyle", k));
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->HasKey("MarkedPointColor")) << k;
    EXPECT_TRUE(entry->HasKey("MarkedPointSymbol")) << k;
  }
  Plot2DImp::MarkingStyle read;
  // An entry without a colour is answered with false, though the entry itself exists, and the
  // caller's style keeps its automatic colour.
  EXPECT_FALSE(Plot2DImp::ReadMarkingStyle(section.get(), 1, read)) << "no colour: not a complete entry";
  EXPECT_EQ(read.symbolColor, 0xFFFFFFFFu) << "the start value stays";

  // Stored values outside their ranges are not used.
  std::unique_ptr<ConfigurationSection> bad(section->CreateSubSection("MarkedStyle", 3));
  bad->WriteInt("MarkedPointColor", 0x00FF00);
  bad->WriteInt("MarkedPointSymbol", 99);
  bad->WriteInt("MarkedPointFillStyle", -4);
  bad->WriteInt("MarkedPointSize", -1);
  Plot2DImp::MarkingStyle checked;
  // Values are checked one by one: the green is valid and is taken, while symbol, fill pattern and
  // size keep their start values 10, 13 and 12. The answer is still false.
  EXPECT_FALSE(Plot2DImp::ReadMarkingStyle(section.get(), 3, checked));
  EXPECT_EQ(checked.symbol, 10);
  EXPECT_EQ(checked.fillPattern, 13);
  EXPECT_EQ(checked.size, 12);
  EXPECT_EQ(checked.symbolColor, 0x00FF00u);
}

TEST(MarkingStyleSettings, DefaultMarkedSymbolIsProcessWide) {
  EXPECT_EQ(Plot2D::GetDefaultMarkedSymbol(), ShapeEnum::Square);
  Plot2D::SetDefaultMarkedSymbol(ShapeEnum::Circle);
  EXPECT_EQ(Plot2D::GetDefaultMarkedSymbol(), ShapeEnum::Circle);
  // The default is put back because it outlives this test, and tests running later in the same
  // process expect the square.
  Plot2D::SetDefaultMarkedSymbol(ShapeEnum::Square);
}
