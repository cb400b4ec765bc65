#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "numeric/containers/NCStringVector.h"
#include "numeric/projection/NCYOrthogonalPLS.h"
#include "numeric/scaling/NCScale.h"
#include "numeric/scaling/NCTransform.h"
#include "platform/ncutil/NCError.h"
#include "spectral/OSCModel.h"
#include "spectral/tests/SpectralTestSupport.h"

namespace {

using spectraltest::Matrix;

// Twelve observations of six X variables: a Y-related part and a strong
// Y-orthogonal part.
struct OSCData {
  NCDataMatrix<float> x{12, 6, 0.0f};
  NCDataMatrix<float> y{12, 1, 0.0f};
  NCStringVector xNames, yNames, obsNames;
  NCScale xScale{6}, yScale{1};

  OSCData() {
    for (int r = 1; r <= 12; ++r) {
      const double t = std::sin(0.9 * r);     // orthogonal structure
      const double u = 0.3 * r - 1.9;         // Y structure
      y(r, 1, static_cast<float>(u + 0.05 * std::cos(2.3 * r)));
      for (int c = 1; c <= 6; ++c)
        x(r, c, static_cast<float>(3 * t * c + u * (7 - c) + 0.01 * std::cos(1.7 * r * c)));
      obsNames.push_back(CString(("O" + std::to_string(r)).c_str()));
    }
    for (int c = 1; c <= 6; ++c) {
      xNames.push_back(CString(("X" + std::to_string(c)).c_str()));
      xScale.SetType(c, NCScale::ScaleCenter);
    }
    yNames.push_back(CString("Y"));
    yScale.SetType(1, NCScale::ScaleCenter);
  }

  OSCModel* Fit(const NCDataMatrix<float>& xData) {
    return new OSCModel(&xData, &y, {&xNames}, {&yNames}, {&obsNames}, nullptr, nullptr, &xScale, &yScale, 0);
  }
};

TEST(OSCFilter, WithoutComponentsReturnsTheScaledRows) {
  OSCData d;
  spectraltest::Holder<OSCModel> osc(d.Fit(d.x));
  EXPECT_EQ(osc->GetComponents(), 0);
  NCDataMatrix<float> centred(d.x);
  NCScale scale(d.xScale);
  scale.ScaleMatrix(&centred, true);
  EXPECT_LT(spectraltest::MaxAbsDifference(osc->Transform(&d.x), centred), 1e-5);
  EXPECT_NEAR(osc->GetRemainingSS(0), centred.GetSS(), 1e-3 * centred.GetSS());
  EXPECT_EQ(osc->GetTAngle(1), -99.0f);
}

TEST(OSCFilter, NextComponentThenRemoveComponentRestoresTheSizes) {
  OSCData d;
  spectraltest::Holder<OSCModel> osc(d.Fit(d.x));
  osc->NextComponent();
  ASSERT_EQ(osc->GetComponents(), 1);
  const float ss0 = osc->GetRemainingSS(0), ss1 = osc->GetRemainingSS(1);
  EXPECT_LE(ss1, ss0);
  EXPECT_NEAR(osc->GetEigenValue(1), static_cast<float>((ss0 - ss1) / ss0) * 6, 1e-4);
  EXPECT_GT(osc->GetTAngle(1), 45.0f);  // the removed direction is far from Y
  // Removing the component filters new rows: the output differs from the
  // scaled rows.
  const NCDataMatrix<float> filtered = osc->Transform(&d.x);
  EXPECT_LT(filtered.GetSS(), ss0);
  osc->NextComponent();
  EXPECT_EQ(osc->GetComponents(), 2);
  osc->RemoveComponent();
  osc->RemoveComponent();
  EXPECT_EQ(osc->GetComponents(), 0);
  EXPECT_EQ(osc->GetOSC()->GetComponents(), 0);
  EXPECT_EQ(osc->GetTAngle(1), -99.0f);
  EXPECT_EQ(osc->GetEigenValue(1), -99.0f);
  EXPECT_EQ(osc->GetRemainingSS(1), -99.0f);
  EXPECT_EQ(osc->GetRemainingSS(0), ss0);
}

TEST(OSCFilter, NearConstantXIsRefusedWithoutPartialFilter) {
  OSCData d;
  NCDataMatrix<float> constant(12, 6, 4.0f);
  try {
    OSCModel osc(&constant, &d.y, {&d.xNames}, {&d.yNames}, {&d.obsNames}, nullptr, nullptr, &d.xScale, &d.yScale, 0);
    FAIL() << "fitted";
  } catch (const NCError& e) {
    EXPECT_STREQ(e.Why(), "The X-matrix has close to zero variance after transformation and scaling!");
  }
}

TEST(OSCFilter, RecordRoundTripAndSummary) {
  OSCData d;
  spectraltest::Holder<OSCModel> osc(d.Fit(d.x));
  osc->NextComponent();
  const std::string bytes = spectraltest::Write(*osc);
  ASSERT_FALSE(bytes.empty());
  std::istringstream in(bytes, std::ios::binary);
  spectraltest::Holder<OSCModel> back(new OSCModel(in));
  ASSERT_TRUE(in.good());
  EXPECT_EQ(back->GetComponents(), 1);
  EXPECT_EQ(back->GetTAngle(1), osc->GetTAngle(1));
  EXPECT_LT(spectraltest::MaxAbsDifference(back->Transform(&d.x), osc->Transform(&d.x)), 1e-6);
  EXPECT_EQ(spectraltest::Write(*back), bytes);
  const std::string page = back->GetModelSummary(nullptr);
  EXPECT_NE(page.find("X1, X2, X3, X4, X5, X6.</p><p>and the following Y-variable(s):<br>Y.</p>"), std::string::npos)
      << page;
  EXPECT_NE(page.find("<tr><th>1<td>"), std::string::npos);
}

TEST(OSCFilter, TheSummaryTableShowsEachComponentsShareOfTheFirstSumOfSquares) {
  OSCData d;
  spectraltest::Holder<OSCModel> osc(d.Fit(d.x));
  const std::string header =
      "<tr bgcolor=silver><th>Component<th>Angle in Degrees<th>Remaining SS in %<th>EigenValue</tr>\n";
  const std::string empty = osc->GetModelSummary(nullptr);
  ASSERT_NE(empty.find(header), std::string::npos) << empty;
  EXPECT_EQ(empty.find("<tr><th>"), std::string::npos) << "no component: the header row alone";

  osc->NextComponent();
  osc->NextComponent();
  const std::string page = osc->GetModelSummary(nullptr);
  EXPECT_NE(page.find("<h1>Orthogonal Signal Correction</h1>\n"), std::string::npos);
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    char angle[32], remaining[32];
    std::snprintf(angle, sizeof angle, "%.2f", static_cast<double>(osc->GetTAngle(k)));
    // 100 SS[k+1] / SS[1]: what is left after k components of what there was.
    const double share = 100.0 * osc->GetRemainingSS(k) / osc->GetRemainingSS(0);
    ASSERT_GT(share, 0.0);
    ASSERT_LT(share, 100.0);
    std::snprintf(remaining, sizeof remaining, "%.2f", share);
    std::ostringstream eigen;
    eigen << osc->GetEigenValue(k);
    const std::string row = "<tr><th>" + std::to_string(k) + "<td>" + angle + "<td>" + remaining + "<td>" + eigen.str() +
                            "</tr>\n";
    EXPECT_NE(page.find(row), std::string::npos) << row << page;
  }
}

}  // namespace
