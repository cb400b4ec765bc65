// Histogram binning: class layout and counts against numpy.histogram on the
// same edges (tests/reference/make_histogram_reference.py), the plot it
// fills, and the inputs that have no range.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plot/plots/Histogram.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/tests/PlotTestSupport.h"

namespace {

// One line of the reference file: a tag, the name, the number of values, the values, a separator
// token, then start, width and the class counts.
struct HistogramCase {
  std::string name;
  std::vector<double> values;  // 1-based: values[0] unused
  double start = 0, width = 0;
  std::vector<int> counts;
};

std::vector<HistogramCase> ReadCases() {
  std::vector<HistogramCase> cases;
  std::ifstream in(plottest::DataFile("histogram_reference.txt"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string tag, bar;
    HistogramCase c;
    int n = 0;
    f >> tag >> c.name >> n;
    // Slot 0 holds a marker value, so the test can tell whether ComputeHistogram touched the
    // element in front of the 1-based values.
    c.values.assign(1, 12345.0);
    for (int i = 0; i < n; ++i) {
      double v;
      f >> v;
      c.values.push_back(v);
    }
    f >> bar >> c.start >> c.width;
    // The counts have no length of their own; they run to the end of the line, which ends the
    // per-line stream.
    for (int k; f >> k;) c.counts.push_back(k);
    cases.push_back(c);
  }
  return cases;
}

}  // namespace

TEST(Histogram, ClassesAndCountsAgreeWithNumpyOnTheSameEdges) {
  const auto cases = ReadCases();
  // Without this check a reference file that cannot be opened would give no cases, and the loop
  // would pass without testing anything.
  ASSERT_EQ(cases.size(), 5u);
  // Each case is copied because ComputeHistogram reorders the values in place and the checks below
  // read the reordered array.
  for (HistogramCase c : cases) {
    SCOPED_TRACE(c.name);
    const int count = static_cast<int>(c.values.size()) - 1;
    const OvPlot::HistogramClasses h = OvPlot::ComputeHistogram(c.values.data(), count);
    // The tolerance is relative, but never tighter than 1e-12, so a start at or near 0 can still
    // match.
    EXPECT_NEAR(h.start, c.start, 1e-12 * std::max(1.0, std::fabs(c.start)));
    EXPECT_NEAR(h.width, c.width, 1e-12 * c.width);
    EXPECT_EQ(h.counts, c.counts);
    EXPECT_EQ(c.values[0], 12345.0) << "element 0 is not part of the values";
    // The missing values now sit behind the valid ones.
    bool seenMissing = false;
    for (int i = 1; i <= count; ++i) {
      if (c.values[i] == -99) seenMissing = true;
      else EXPECT_FALSE(seenMissing) << "valid value after a missing one at " << i;
    }
  }
}

TEST(Histogram, InputsWithoutARangeGiveOneClass) {
  struct Case {
    const char* what;
    std::vector<double> values;  // 1-based
    double midpoint;
    int count;
  } cases[] = {
      {"no values", {0}, 0, 0},
      {"only missing values", {0, -99, -99}, 0, 0},
      {"one value", {0, 4.25}, 4.25, 1},
      {"equal values", {0, 7, 7, -99, 7}, 7, 3},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto h = OvPlot::ComputeHistogram(c.values.data(), static_cast<int>(c.values.size()) - 1);
    ASSERT_EQ(h.counts.size(), 1u);
    EXPECT_EQ(h.counts[0], c.count);
    EXPECT_DOUBLE_EQ(h.Midpoint(0), c.midpoint);
    EXPECT_DOUBLE_EQ(h.width, 1);
  }
  EXPECT_EQ(OvPlot::ComputeHistogram(nullptr, 3).counts.size(), 1u);
}

class HistogramPlot : public plottest::PlotWindow {};

TEST_F(HistogramPlot, HistogramFillsOneSeriesOfMidpointsAndCounts) {
  std::vector<double> values = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  OvPlot::MakeHistogram(m_plot.get(), values.data(), 10);
  Plot2DImp& imp = *m_plot->GetImp2D();
  ASSERT_EQ(imp.GetNSeries(), 1);
  ASSERT_EQ(imp.GetNRows(1), 3);
  // With start 1 and width 3 the classes are 1 to 4, 4 to 7 and 7 to 10. An inner edge belongs to
  // the class on its right, while the last class keeps its upper edge: 7, 8, 9 and 10 make the
  // count of 4.
  const double midpoints[] = {2.5, 5.5, 8.5}, counts[] = {3, 3, 4};
  for (int k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(imp.GetXVal(1, k + 1), midpoints[k]);
    EXPECT_DOUBLE_EQ(imp.GetYVal(1, k + 1), counts[k]);
  }
  EXPECT_FLOAT_EQ(imp.GetYMin(), 0);
  EXPECT_FLOAT_EQ(imp.GetYMax(), 5) << "the largest count plus 1";
  // 1 .. 10 widened by 10 % around its centre.
  EXPECT_FLOAT_EQ(imp.GetXMin(), 0.55f);
  // The span is 9, so 10 % is 0.9 and each side gets 0.45: 1 - 0.45 = 0.55 and 10 + 0.45 = 10.45.
  EXPECT_FLOAT_EQ(imp.GetXMax(), 10.45f);
}
