/*
 * Checks bounding ranges, indices, change signals, labels and copies of the 3D data classes, in
 * which -99 marks a missing value. Small table-backed subclasses feed the abstract point and
 * region classes, while the series tests share one data set of two series. Points are addressed
 * either by series and position or by one flat index that runs through the series in order.
 */
#include "glplot/axes/PlotTitles.h"
#include "glplot/plots/Plot3DData.h"
#include "glplot/plots/Plot3DRegion.h"
#include "glplot/styles/OvLabel.h"
#include "glplot/styles/SymbolStyle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace OvPlot;

namespace {

// Points given as a plain table.
class TableData : public Plot3DData {
public:
  explicit TableData(std::vector<std::vector<float>> p) : points_(std::move(p)) {}
  // The caller owns the returned object.
  Plot3DData* copy() const override { return new TableData(points_); }
  unsigned size() const override { return unsigned(points_.size()); }
  float GetXVal(unsigned i) const override { return points_[i][0]; }
  float GetYVal(unsigned i) const override { return points_[i][1]; }
  float GetZVal(unsigned i) const override { return points_[i][2]; }
  std::string GetValueTitle(unsigned) override { return ""; }
  bool HasAnyLabels() const override { return false; }
  bool HasLabel(unsigned) const override { return false; }
  std::string GetLabel(unsigned) override { return ""; }

private:
  std::vector<std::vector<float>> points_;
};

// Lays the intervals out as x min, x max, y min and so on, so that a whole range compares with one
// list.
std::vector<float> Flat(const std::vector<Interval>& r) {
  std::vector<float> out;
  for (const Interval& i : r) {
    out.push_back(i.min);
    out.push_back(i.max);
  }
  return out;
}

// Series A with two points, B with three.
boost::shared_ptr<Series3DData> TwoSeries() {
  auto d = boost::shared_ptr<Series3DData>(new Series3DData);
  d->AddSeries("A");
  d->AddSeries("B");
  // Gives A the flat indices 0 and 1, and B the indices 2 to 4.
  d->SetNumPoints(0, 2);
  d->SetNumPoints(1, 3);
  d->SetValue(0, 0, 1, 2, 3);
  // Has no x, yet its 9s are the upper ends of the y and z ranges; the series data drops single
  // values, not whole points.
  d->SetValue(0, 1, -99, 9, 9);
  d->SetValue(1, 0, 10, -1, 0);
  d->SetValue(1, 1, 11, 5, -99);
  d->SetValue(1, 2, 12, 6, 7);
  return d;
}

}  // namespace

TEST(Plot3DData, BoundingRangeSkipsMissingValues) {
  struct Case {
    std::vector<std::vector<float>> points;
    std::vector<float> range;  // x min, x max, y min, ...
  };
  // In the first case the 5s of the second point do not count, and the third still gives x = 4 and
  // z = 0. A single point without x leaves x at -99 to -99, while y and z are 1 to 1. No points at
  // all give an empty list.
  const Case cases[] = {
      // A missing x drops the point; a missing y leaves the y range alone.
      {{{1, 2, 3}, {-99, 5, 5}, {4, -99, 0}}, {1, 4, 2, 2, 0, 3}},
      {{{-99, 1, 1}}, {-99, -99, 1, 1, 1, 1}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    TableData d(c.points);
    EXPECT_EQ(Flat(d.GetBoundingRange()), c.range);
  }
  TableData d({{1, -99, 3}});
  float x, y, z;
  // The result is false when a coordinate is missing, but the values are still written out.
  EXPECT_FALSE(d.GetValue(0, x, y, z));
  EXPECT_EQ(y, -99.0f);
}

TEST(Series3DData, FlatIndicesWalkTheSeriesInOrder) {
  auto d = TwoSeries();
  EXPECT_EQ(d->size(), 5u);
  EXPECT_EQ(d->GetRealIndex(3), std::make_pair(1u, 1u));
  // Index 5 is one past the end: it maps to the number of series and point 0, and its x below is
  // NaN.
  EXPECT_EQ(d->GetRealIndex(5), std::make_pair(2u, 0u));
  EXPECT_EQ(d->GetValueTitle(4), "B");
  EXPECT_EQ(d->GetXVal(2), 10.0f);
  EXPECT_TRUE(std::isnan(d->GetXVal(5)));
  EXPECT_EQ(d->GetNumPoints(1), 3u);
  EXPECT_EQ(d->GetNumPoints(2), 0u);
  EXPECT_EQ(d->GetStylePointer(3), d->GetStyleIndex(1).get());
  // Each coordinate's range skips only its own missing values: the point
  // without x still widens y and z.
  EXPECT_EQ(Flat(d->GetBoundingRange()), (std::vector<float>{1, 12, -1, 9, 0, 9}));
  // The series name is also the title of its style, so renaming must reach both.
  d->SetSeriesName(1, "Beta");
  EXPECT_EQ(d->GetStyleIndex(1)->GetTitle(), "Beta");
}

TEST(Series3DData, RangeSignalsOnceForABatchOfValues) {
  auto d = TwoSeries();
  int heard = 0;
  std::vector<Interval> last;
  d->BoundingRangeChanged.connect([&](const std::vector<Interval>& r) {
    ++heard;
    last = r;
  });
  d->BeginUpdate();
  // The ten writes go round B's three points; the last three leave x at 27, 28 and 29, hence the
  // maximum of 29.
  for (unsigned k = 0; k < 10; ++k) d->SetValue(1, k % 3, 20 + k, 0, 0);
  EXPECT_EQ(heard, 0);
  d->EndUpdate();
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(last[0].max, 29.0f);
  // A batch without changes sends nothing.
  d->BeginUpdate();
  d->EndUpdate();
  EXPECT_EQ(heard, 1);
  // Outside a batch each write signals, even this one, which repeats the values already stored.
  d->SetValue(0, 0, 1, 2, 3);
  EXPECT_EQ(heard, 2);
}

TEST(Series3DData, RemovingASeriesTakesItsPointsStyleAndLabels) {
  auto d = TwoSeries();
  d->SetLabel(0, 1, "a1");
  d->SetLabel(1, 2, "b2");
  d->RemoveSeries(0);
  EXPECT_EQ(d->size(), 3u);
  EXPECT_EQ(d->GetXVal(0), 10.0f);
  EXPECT_EQ(d->GetSeriesName(0), "B");
  // The plain size() counts points; the qualified call counts styles, one for each series.
  EXPECT_EQ(d->Plot3DStyles::size(), 1u);
  // The label texts moved down with their series; those of A are gone.
  EXPECT_EQ(d->GetLabel(0, 2), "b2");
  EXPECT_EQ(d->GetLabel(2), "b2");
  EXPECT_EQ(d->GetLabel(0, 1), "");
  EXPECT_FALSE(d->HasLabel(1));
}

TEST(Series3DData, LabelsAndTheirDefaultStyle) {
  auto d = TwoSeries();
  EXPECT_FALSE(d->HasAnyLabels());
  // An empty text makes HasAnyLabels true, but the point itself still counts as unlabelled.
  d->SetLabel(0, 1, "");
  EXPECT_TRUE(d->HasAnyLabels());
  EXPECT_FALSE(d->HasLabel(1));
  d->SetLabel(1, 0, "first of B");
  EXPECT_TRUE(d->HasLabel(2));
  EXPECT_EQ(d->GetLabel(2), "first of B");
  // Labels are set and removed by series and point but queried by flat index: point 0 of B is
  // index 2.
  d->RemoveLabel(1, 0);
  EXPECT_FALSE(d->HasLabel(2));
  // One label style, "Center West" at (0.05, 0, 0), for every point.
  ASSERT_EQ(d->SizeLabels(), 1u);
  const auto& style = d->GetDefaultLabelStyle(3);
  EXPECT_EQ(style, d->GetLabelStyleIndex(0));
  EXPECT_EQ(style->GetAttachPoint(), AttachEnum::Left);
  EXPECT_FLOAT_EQ(style->GetDistance().x, 0.05f);
  // The copy has its own styles and titles and no label texts.
  d->SetLabel(0, 0, "x");
  std::unique_ptr<Plot3DData> copy(d->copy());
  auto* c = static_cast<Series3DData*>(copy.get());
  EXPECT_EQ(c->size(), 5u);
  EXPECT_FALSE(c->HasAnyLabels());
  EXPECT_NE(c->GetLabelStyleIndex(0), d->GetLabelStyleIndex(0));
  EXPECT_NE(c->GetSeriesTitles(), d->GetSeriesTitles());
  // The copy's general titles must be its own series titles, not those of the original.
  EXPECT_EQ(c->GetTitles(), c->GetSeriesTitles());
}

namespace {

// Each row is a box: its centre, then its full size along x, y and z.
class Boxes : public Plot3DRegion {
public:
  explicit Boxes(std::vector<std::vector<float>> b) : boxes_(std::move(b)) {}
  Plot3DRegion* copy() const override { return new Boxes(boxes_); }
  unsigned size() const override { return unsigned(boxes_.size()); }
  std::string GetTitle(unsigned) override { return ""; }
  // An empty row has no box.
  bool GetRegion(unsigned n, float& x, float& y, float& z, float& sx, float& sy, float& sz) const override {
    const auto& b = boxes_[n];
    if (b.empty()) return false;
    x = b[0], y = b[1], z = b[2], sx = b[3], sy = b[4], sz = b[5];
    return true;
  }

private:
  std::vector<std::vector<float>> boxes_;
};

}  // namespace

TEST(Plot3DRegion, BoundingRangeOfTheBoxes) {
  struct Case {
    std::vector<std::vector<float>> boxes;
    std::vector<float> range;
  };
  // A box reaches half its size to either side: centre 5 with size 2 covers 4 to 6, so the first
  // case spans -1 to 6. A missing size leaves out that axis alone, and a row without a box is
  // skipped. No rows at all give -99 throughout, but rows that all lack a box give zeros.
  const Case cases[] = {
      {{{0, 0, 0, 2, 2, 2}, {5, 5, 5, 2, 2, 2}}, {-1, 6, -1, 6, -1, 6}},
      {{{0, 0, 0, -99, 2, 2}}, {-99, -99, -1, 1, -1, 1}},
      {{{0, 0, 0, -99, 2, 2}, {4, 0, 0, 2, 2, 2}}, {3, 5, -1, 1, -1, 1}},
      {{{}, {1, 1, 1, 2, 2, 2}}, {0, 2, 0, 2, 0, 2}},
      {{}, {-99, -99, -99, -99, -99, -99}},
      {{{}, {}}, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Flat(Boxes(c.boxes).GetBoundingRange()), c.range);
}
