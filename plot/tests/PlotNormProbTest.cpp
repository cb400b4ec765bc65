// The normal probability plot: sorted values against the quantiles of their
// plotting positions (scipy.stats.norm.ppf values worked out beside the
// test), the y range, pooled ranks in one-series mode, probabilities at the
// interface, and the errors for rows out of range and series without values.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "plot/chart/ChartModel.h"
#include "plot/plots/PlotExceptions.h"
#include "plot/plots/PlotNormProb.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/tests/PlotTestSupport.h"
#include "utilities/Exception.h"

namespace {

// scipy.stats.norm.ppf of the positions (tests/reference/make_normprob_reference.py).
double Ppf(const std::string& name) {
  // Returns the quantile of the first row with this key. An unknown key records a failure and
  // gives 0, since a function with a return value cannot use FAIL.
  std::ifstream in(plottest::DataFile("normprob_reference.txt"));
  std::string tag, key;
  double p, q;
  while (in >> tag >> key >> p >> q)
    if (key == name) return q;
  ADD_FAILURE() << "no quantile " << name;
  return 0;
}
// The names are fractions: "1_12" is position 1/12. They are read once, when the program starts.
const double kQ1_12 = Ppf("1_12"), kQ1_6 = Ppf("1_6"), kQ5_6 = Ppf("5_6"), kQ11_12 = Ppf("11_12"), kQ1_16 = Ppf("1_16"),
             kQ15_16 = Ppf("15_16");

// Members are destroyed in reverse order, so the plot goes before its parent window and the driver
// goes last.
class NormProbPlot : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(m_parent.Create(nullptr, "Plot", WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0));
    m_plot = std::make_unique<PlotNormProb>(&m_parent, CRect(0, 0, 600, 400), 1, WS_VISIBLE);
  }
  PlotNormProbImp& Imp() { return *static_cast<PlotNormProbImp*>(m_plot->GetImp2D()); }
  // Rows count from 1 and are filled in order, as a row more than one past the end is refused.
  void Fill(int series, std::initializer_list<double> values) {
    int row = 0;
    for (double v : values) m_plot->SetXVal(series, ++row, v);
  }
  ui::test::Driver m_driver;
  CWnd m_parent;
  std::unique_ptr<PlotNormProb> m_plot;
};

}  // namespace

TEST_F(NormProbPlot, SortedValuesAgainstQuantilesOfTheirPositions) {
  // Values set while updating is off are just collected; switching it on again drops the missing
  // ones, sorts the rest and gives them their quantiles.
  m_plot->SetUpdatePlot(false, false);
  m_plot->SetNumSeries(1);
  Fill(1, {3, -99, 1, 2});
  m_plot->SetUpdatePlot(true, true);
  Plot2DImp& base = Imp();
  ASSERT_EQ(base.GetNRows(1), 3);
  // Value i of n sits at (i - 0.5) / n. With three values left the positions are 1/6, 1/2 and 5/6,
  // and the quantile of 1/2 is 0.
  const double want[][2] = {{1, kQ1_6}, {2, 0}, {3, kQ5_6}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(base.GetXVal(1, i + 1), want[i][0]);
    // Naming Plot2DImp in the call bypasses the override and reads the stored quantile; the plain
    // call further down gives a probability.
    EXPECT_NEAR(base.Plot2DImp::GetYVal(1, i + 1), want[i][1], 0.001);
  }
  // The range ends at half the first position, 1/6 / 2 = 1/12, and at its mirror image 11/12.
  EXPECT_NEAR(base.Plot2DImp::GetYMin(), kQ1_12, 0.001);
  EXPECT_NEAR(base.Plot2DImp::GetYMax(), kQ11_12, 0.001);
  // Through the interface y is a probability.
  // (The quantile is found by bisection to 0.001.)
  EXPECT_NEAR(m_plot->GetImp2D()->GetYVal(1, 2), 0.5, 0.001);
  EXPECT_NEAR(Imp().GetYMin(), 1.0 / 12, 0.001);
  EXPECT_EQ(Imp().RawCount(1), 3) << "the missing value is gone for good";
}

TEST_F(NormProbPlot, YRangeOfSeveralSeriesAndPooledRanks) {
  m_plot->SetUpdatePlot(false, false);
  m_plot->SetNumSeries(2);
  Fill(1, {4, 1, 3, 2});
  Fill(2, {5, 6});
  m_plot->SetUpdatePlot(true, true);
  // The longest series sets the range: four values start at 1/8, which halves to 1/16, while two
  // values would give just 1/8.
  EXPECT_NEAR(Imp().Plot2DImp::GetYMin(), kQ1_16, 0.001);
  EXPECT_NEAR(Imp().Plot2DImp::GetYMax(), kQ15_16, 0.001);

  auto pooled = std::make_unique<PlotNormProb>(&m_parent, CRect(0, 0, 600, 400), 2, WS_VISIBLE);
  pooled->SetTreatDataAsOneSeries(true);
  pooled->SetUpdatePlot(false, false);
  pooled->SetNumSeries(2);
  pooled->SetXVal(1, 1, 3);
  pooled->SetXVal(1, 2, 1);
  pooled->SetXVal(2, 1, 2);
  pooled->SetUpdatePlot(true, true);
  Plot2DImp& imp = *pooled->GetImp2D();
  // Ranks run over both series together: 1, 2, 3 get 1/6, 1/2, 5/6. Series 1 holds 1 and 3 after
  // sorting, so its rows take the outer two and series 2 the middle.
  EXPECT_NEAR(imp.Plot2DImp::GetYVal(1, 1), kQ1_6, 0.001);
  EXPECT_NEAR(imp.Plot2DImp::GetYVal(1, 2), kQ5_6, 0.001);
  EXPECT_NEAR(imp.Plot2DImp::GetYVal(2, 1), 0, 0.001);
}

TEST_F(NormProbPlot, EqualValuesGoSeriesFirstAndLabelsFollowTheirPoints) {
  m_plot->SetUpdatePlot(false, false);
  m_plot->SetTreatDataAsOneSeries(true);
  m_plot->SetNumSeries(2);
  // Series 2 is filled first, so the order of entry cannot explain why series 1 wins the tie.
  Fill(2, {5});
  Fill(1, {5, 1});
  // Set on row 1, where the 5 was entered. Sorting puts the 1 ahead of it, so the label must turn
  // up on row 2.
  m_plot->SetYLabel(1, 1, "first five", 0);
  m_plot->SetYLabel(2, 1, "second five", 0);
  m_plot->SetUpdatePlot(true, true);
  // Pooled order: 1 (s1), 5 (s1), 5 (s2): series 1's five ranks second.
  EXPECT_NEAR(Imp().Plot2DImp::GetYVal(1, 2), 0, 0.001);
  EXPECT_NEAR(Imp().Plot2DImp::GetYVal(2, 1), kQ5_6, 0.001);
  EXPECT_EQ(Imp().Plot2DImp::GetYLabel(1, 2), CString("first five"));
  EXPECT_EQ(Imp().Plot2DImp::GetYLabel(2, 1), CString("second five"));
}

TEST_F(NormProbPlot, RowsOutOfRangeAndSeriesWithoutValues) {
  m_plot->SetNumSeries(2);
  Fill(1, {1, 2, 3});
  try {
    // Row 5 would leave a gap at row 4. The error text must name the refused row.
    m_plot->SetXVal(1, 5, 9);
    FAIL() << "row 5 of 3";
  } catch (const OutOfRange& e) {
    EXPECT_NE(CString(e.Why()).Find("5"), -1);
  }
  m_plot->SetXVal(1, 4, 9);
  EXPECT_EQ(Imp().RawCount(1), 4) << "count + 1 appends";

  // A series of missing values is accepted here; the error comes at the transfer, when nothing is
  // left to plot.
  Fill(2, {-99});
  m_plot->SetUpdatePlot(false, false);
  try {
    m_plot->SetUpdatePlot(true, true);
    FAIL() << "the second series has no value";
  } catch (const Exception& e) {
    EXPECT_EQ(CString(e.Why()), CString("There are only missing values in the 2nd series"));
  }
  // The exception leaves in the middle of the update, and a chart left with repainting off would
  // stay frozen.
  EXPECT_TRUE(m_plot->GetChart()->GetRepaint()) << "redrawing is back on after the failure";

  // With a single series the message speaks of the plot instead of numbering the series.
  auto single = std::make_unique<PlotNormProb>(&m_parent, CRect(0, 0, 600, 400), 3, WS_VISIBLE);
  single->SetNumSeries(1);
  single->SetXVal(1, 1, -99);
  single->SetUpdatePlot(false, false);
  try {
    single->SetUpdatePlot(true, true);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(CString(e.Why()), CString("There are only missing values in the plot"));
  }
}
