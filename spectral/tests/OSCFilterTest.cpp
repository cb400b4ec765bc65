/*
 * Checks the filter that removes from X the structure unrelated to Y. A model is fitted on X, Y,
 * their names, optional transformations and scalings; it starts without components, and
 * NextComponent and RemoveComponent then change their number one at a time. Transform applies the
 * stored scaling and components to rows, while the angle, eigenvalue and remaining sum of squares
 * describe each step. The tests also compare the HTML summary, the error messages and the stored
 * records of versions 1 and 2, with one result taken from a numpy reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <cstdio>
#include <sstream>
#include <string>

#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/projection/NCYOrthogonalPLS.h"
#include "numeric/scaling/NCScale.h"
#include "numeric/scaling/NCTransform.h"
#include "numeric/tests/YOrthogonalReferenceTable.h"
#include "platform/ncutil/NCError.h"
#include "spectral/OSCModel.h"
#include "spectral/tests/SpectralTestSupport.h"
#include "utilities/bytestream/ByteStream.h"

namespace {

using spectraltest::Matrix;

// Twelve observations of six X variables: a Y-related part and a strong
// Y-orthogonal part.
struct OSCData {
  NCDataMatrix<float> x{12, 6, 0.0f};
  NCDataMatrix<float> y{12, 1, 0.0f};
  NCStringVector xNames, yNames, obsNames;
  // Scalings start without learnt figures; the constructor sets their type, and centres are learnt
  // from data when a matrix is scaled.
  NCScale xScale{6}, yScale{1};

  OSCData() {
    for (int r = 1; r <= 12; ++r) {
      const double t = std::sin(0.9 * r);     // orthogonal structure
      const double u = 0.3 * r - 1.9;         // Y structure
      y(r, 1, static_cast<float>(u + 0.05 * std::cos(2.3 * r)));
      // The two parts run in opposite directions across the columns: column 1 holds 3t + 6u and
      // column 6 holds 18t + u. No column is free of either part, and the small cosine term keeps
      // the table from being an exact sum of two.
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

  // Fits without transformations and without components; tests add those themselves. The caller
  // owns the returned model, and the tests put it in a Holder.
  OSCModel* Fit(const NCDataMatrix<float>& xData) {
    return new OSCModel(&xData, &y, {&xNames}, {&yNames}, {&obsNames}, nullptr, nullptr, &xScale, &yScale, 0);
  }
};

TEST(OSCFilter, WithoutComponentsReturnsTheScaledRows) {
  OSCData d;
  spectraltest::Holder<OSCModel> osc(d.Fit(d.x));
  EXPECT_EQ(osc->GetComponents(), 0);
  // Matrix and scaling are copied because ScaleMatrix writes to both: it learns the centres and
  // overwrites the cells, and d.x is needed unscaled for Transform.
  NCDataMatrix<float> centred(d.x);
  NCScale scale(d.xScale);
  scale.ScaleMatrix(&centred, true);
  EXPECT_LT(spectraltest::MaxAbsDifference(osc->Transform(&d.x), centred), 1e-5);
  // Index 0 is the sum of squares of the scaled X before anything is removed.
  EXPECT_NEAR(osc->GetRemainingSS(0), centred.GetSS(), 1e-3 * centred.GetSS());
  // -99 is the answer for a component that does not exist.
  EXPECT_EQ(osc->GetTAngle(1), -99.0f);
}

TEST(OSCFilter, NextComponentThenRemoveComponentRestoresTheSizes) {
  OSCData d;
  spectraltest::Holder<OSCModel> osc(d.Fit(d.x));
  osc->NextComponent();
  ASSERT_EQ(osc->GetComponents(), 1);
  // Index k means after k components, so a model with one component has two figures.
  const float ss0 = osc->GetRemainingSS(0), ss1 = osc->GetRemainingSS(1);
  EXPECT_LE(ss1, ss0);
  // The eigenvalue is the share of the first sum of squares that was removed, times 6, the smaller
  // side of the 12 x 6 table: removing half would give 0.5 x 6 = 3.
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
  // The inner model has to lose its components together with the filter's own figures, or the two
  // would disagree on how many there are.
  EXPECT_EQ(osc->GetOSC()->GetComponents(), 0);
  EXPECT_EQ(osc->GetTAngle(1), -99.0f);
  EXPECT_EQ(osc->GetEigenValue(1), -99.0f);
  EXPECT_EQ(osc->GetRemainingSS(1), -99.0f);
  // The starting sum of squares belongs to the data and not to a component, so it outlives the
  // removal of all of them.
  EXPECT_EQ(osc->GetRemainingSS(0), ss0);
}

TEST(OSCFilter, NearConstantXIsRefusedWithoutPartialFilter) {
  OSCData d;
  // Every cell is 4, so centring leaves only zeros, and there is no variation from which a
  // component could be taken.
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
  // Writing what was read gives the same bytes, so nothing in the record is lost or altered on the
  // way.
  EXPECT_EQ(spectraltest::Write(*back), bytes);
  const std::string page = back->GetModelSummary(nullptr);
  // The variable names come from the record: the restored model was never given the name vectors.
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
  // Component rows start with "<tr><th>" while the header row starts with "<tr bgcolor", so this
  // search finds components alone.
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
    // Both limits guard the row check: a share of 0 or 100 would mean that a component took
    // everything or nothing.
    ASSERT_GT(share, 0.0);
    ASSERT_LT(share, 100.0);
    std::snprintf(remaining, sizeof remaining, "%.2f", share);
    std::ostringstream eigen;
    // The eigenvalue is printed with the stream's default format, unlike the two columns fixed at
    // two decimals, so the expected text has to go through a stream as well.
    eigen << osc->GetEigenValue(k);
    const std::string row = "<tr><th>" + std::to_string(k) + "<td>" + angle + "<td>" + remaining + "<td>" + eigen.str() +
                            "</tr>\n";
    EXPECT_NE(page.find(row), std::string::npos) << row << page;
  }
}

TEST(OSCFilter, EachEigenvalueIsTheStoredShareOfTheFirstSumOfSquaresTimesTheRankBound) {
  OSCData d;
  spectraltest::Holder<OSCModel> osc(d.Fit(d.x));
  osc->NextComponent();
  osc->NextComponent();
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    // ((SS[k] - SS[k+1]) / SS[1]) rounded to a float, times min(12, 6).
    const double before = osc->GetRemainingSS(k - 1), after = osc->GetRemainingSS(k);
    const float share = static_cast<float>((before - after) / osc->GetRemainingSS(0));
    // Exact equality depends on the sequence: subtract and divide in double, round to float, and
    // only then multiply by 6. Rounding after the multiplication could differ in the last bit.
    EXPECT_EQ(osc->GetEigenValue(k), share * 6);
  }
}

// The failures of fitting and applying name the variable (and observation)
// of the cell at fault; errors without a cell read as internal errors.
TEST(OSCFilter, FailuresNameTheVariableAndObservationOfTheCell) {
  // Builds a transformation in which one column, counted from 1, is put under the logarithm, so a
  // negative value in that column is what makes it fail.
  auto log10Of = [](int columns, int column) {
    NCTransform transform(columns);
    transform[column].SetTransform(TransformE::Log);
    transform[column].SetConstant(1, 1.0f);  // C1
    transform[column].SetConstant(2, 0.0f);  // C2
    return transform;
  };
  // One way to make fitting fail. prepare receives the data and the pointers by reference, so it
  // can either spoil cells or redirect a pointer to an unsuitable object. Only the start and end
  // of the message are given, since the text between them is not fixed here.
  struct Case {
    const char* what;
    std::function<void(OSCData&, NCTransform*&, NCTransform*&, NCScale*&)> prepare;
    std::string start, end;  // the message: its start and its end
  };
  // Declared outside the cases because the lambdas capture them by reference and hand out their
  // addresses; they have to outlive the loop.
  NCTransform xLog = log10Of(6, 3), yLog = log10Of(1, 1), narrow(5);
  NCScale narrowScale(5);
  const Case cases[] = {
      {"a negative X value under log10",
       [&](OSCData& d, NCTransform*& xt, NCTransform*&, NCScale*&) {
         // The column becomes 51 to 62 first, so the -1 in row 4 is the only cell the logarithm
         // cannot take and the message must name X3 and O4.
         for (int r = 1; r <= 12; ++r) d.x(r, 3, static_cast<float>(50 + r));
         d.x(4, 3, -1.0f);
         xt = &xLog;
       },
       "", "\nVariable 'X3'\nObservation 'O4'"},
      {"a negative Y value under log10",
       [&](OSCData& d, NCTransform*&, NCTransform*& yt, NCScale*&) {
         // Y becomes 11 to 22 before row 2 is spoilt, so the message can only point at O2.
         for (int r = 1; r <= 12; ++r) d.y(r, 1, static_cast<float>(10 + r));
         d.y(2, 1, -5.0f);
         yt = &yLog;
       },
       "", "\nVariable 'Y'\nObservation 'O2'"},
      {"an X transformation of the wrong width", [&](OSCData&, NCTransform*& xt, NCTransform*&, NCScale*&) { xt = &narrow; },
       "Internal error in OSC-Model", "Internal error in OSC-Model"},
      {"an X column with one value",
       [&](OSCData& d, NCTransform*&, NCTransform*&, NCScale*&) {
         // One value is left in X2, from which no deviation can be formed for unit variance. The
         // fault lies in the column as a whole, so the message names a variable and no
         // observation.
         for (int r = 2; r <= 12; ++r) d.x(r, 2, -99.0f);
         d.xScale.SetType(2, NCScale::ScaleUnitVariance);
       },
       "", "\nVariable 'X2'"},
      {"an X scaling of the wrong width", [&](OSCData&, NCTransform*&, NCTransform*&, NCScale*& xs) { xs = &narrowScale; },
       "Internal error in OSC-Model!\n", ""},
      {"a constant Y",
       [&](OSCData& d, NCTransform*&, NCTransform*&, NCScale*&) {
         // After centring, a constant Y is zero throughout, and there is nothing to be orthogonal
         // to.
         for (int r = 1; r <= 12; ++r) d.y(r, 1, 2.5f);
       },
       "The Y-matrix has close to zero variance after transformation and scaling!",
       "The Y-matrix has close to zero variance after transformation and scaling!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh data for each case, because prepare changes cells and scaling types in place.
    OSCData d;
    NCTransform *xt = nullptr, *yt = nullptr;
    NCScale* xs = &d.xScale;
    c.prepare(d, xt, yt, xs);
    try {
      OSCModel osc(&d.x, &d.y, {&d.xNames}, {&d.yNames}, {&d.obsNames}, xt, yt, xs, &d.yScale, 0);
      // Unlike FAIL, this does not leave the test, so the remaining cases still run.
      ADD_FAILURE() << "fitted";
    } catch (const NCError& e) {
      const std::string why = e.Why().GetString();
      EXPECT_EQ(why.substr(0, c.start.size()), c.start) << why;
      // Without this check a message shorter than the expected end would make the unsigned
      // subtraction below wrap, and substr would throw.
      ASSERT_GE(why.size(), c.end.size()) << why;
      EXPECT_EQ(why.substr(why.size() - c.end.size()), c.end) << why;
      if (c.end.empty()) {
        EXPECT_GT(why.size(), c.start.size()) << "the scaling's own message follows";
      }
    } catch (...) {
      // An exception of another type is reported under the case's trace instead of ending the
      // whole test.
      ADD_FAILURE() << "not an NCError";
    }
  }

  // Applied to new rows: a cell the transformation cannot take is named by
  // the names stored at fitting; the rows given are left as they were.
  OSCData d;
  // The column must be positive before fitting, since the logarithm is part of the model from here
  // on.
  for (int r = 1; r <= 12; ++r) d.x(r, 3, static_cast<float>(50 + r));
  spectraltest::Holder<OSCModel> osc(
      new OSCModel(&d.x, &d.y, {&d.xNames}, {&d.yNames}, {&d.obsNames}, &xLog, nullptr, &d.xScale, &d.yScale, 0));
  osc->NextComponent();
  NCDataMatrix<float> rows = d.x;
  // A snapshot to show that Transform works on a copy, although it is given a pointer to the rows.
  const NCDataMatrix<float> given = rows;
  (void)osc->Transform(&rows);
  EXPECT_EQ(spectraltest::MaxAbsDifference(rows, given), 0.0);
  rows(5, 3, -2.0f);
  try {
    (void)osc->Transform(&rows);
    ADD_FAILURE() << "applied";
  } catch (const NCError& e) {
    const std::string why = e.Why().GetString();
    // The call passes no names, so O5 is the stored name of the fifth fitted observation, used
    // because the faulty cell is in row 5.
    const std::string end = "\nVariable 'X3'\nObservation 'O5'";
    ASSERT_GE(why.size(), end.size()) << why;
    EXPECT_EQ(why.substr(why.size() - end.size()), end);
  }
  // The rows also stay unchanged when the call ends with an exception.
  EXPECT_EQ(rows[5][3], -2.0f);
}

TEST(OSCFilter, TheSummaryListsEndInAFullStop) {
  NCDataMatrix<float> x(5, 1, 0.0f), y(5, 2, 0.0f);
  NCStringVector xNames, yNames, obsNames;
  for (int r = 1; r <= 5; ++r) {
    x(r, 1, static_cast<float>(r * r));
    y(r, 1, static_cast<float>(r));
    // Gives 6, 3, 2, -1, -2: falling, but not a straight line, so the second Y is no exact
    // multiple of the first after centring.
    y(r, 2, static_cast<float>(7 - 2 * r + (r % 2)));
    obsNames.push_back(CString(std::to_string(r).c_str()));
  }
  xNames.push_back(CString("a"));
  yNames.push_back(CString("b"));
  yNames.push_back(CString("c"));
  NCScale xScale(1), yScale(2);
  xScale.SetType(1, NCScale::ScaleCenter);
  yScale.SetType(1, NCScale::ScaleCenter);
  yScale.SetType(2, NCScale::ScaleCenter);
  OSCModel osc(&x, &y, {&xNames}, {&yNames}, {&obsNames}, nullptr, nullptr, &xScale, &yScale, 0);
  // The whole body is compared, so a list of one name and a list of two are both checked for their
  // separators and final stop, and a model without components for a table that ends after its
  // header.
  EXPECT_EQ(osc.GetModelSummaryBody(),
            "<p>The OSC filter used the following X-variables:<br>a.</p><p>and the following Y-variable(s):<br>b, c."
            "</p><h3>OSC-model summary</h3><table border=\"1\" cellspacing=\"0\" cellpading=\"0\">\n"
            "<tr bgcolor=silver><th>Component<th>Angle in Degrees<th>Remaining SS in %<th>EigenValue</tr>\n"
            "</table>");
}

// A record of version 1 (no directory, no presence bytes) reads into the
// filter the version-2 record holds; writing it gives version 2 again.
TEST(OSCFilter, AVersionOneRecordReadsIntoTheSameFilter) {
  OSCData d;
  spectraltest::Holder<OSCModel> osc(d.Fit(d.x));
  osc->NextComponent();
  osc->NextComponent();

  // "OSCMODEL" and its version, then the filter base of version 1 (three
  // identifier lists and the include-original byte).
  constexpr std::size_t kOscTag = 2 + 8 + 2, kBaseTag = 2 + 9 + 2, kUsb = 2 + 3 + 2;
  // An empty model supplies the 12 + 13 + 7 = 32 bytes of tags; the low version bytes at offsets
  // 10 and 23 are then set to 1.
  std::string head = spectraltest::Write(OSCModel()).substr(0, kOscTag + kBaseTag + kUsb);
  head[kOscTag - 2] = 1;
  head[kOscTag + kBaseTag - 2] = 1;
  std::ostringstream out(std::ios::binary);
  out << head << spectraltest::IDs({}) << spectraltest::IDs({}) << spectraltest::IDs({});
  const unsigned char include = 0;
  WriteBytes(&include, 1, out);
  // Each count is 1 and is matched by one of the three name vectors written next.
  const std::int32_t counts[3] = {1, 1, 1};
  WriteFourBytes(counts, 3, out);
  out << d.xNames << d.yNames << d.obsNames;
  // The scalings as fitting learnt them from the same X and Y.
  NCScale xScale(d.xScale), yScale(d.yScale);
  // Copies again, since scaling overwrites the matrices and the raw d.x is transformed further
  // down.
  NCDataMatrix<float> x(d.x), y(d.y);
  xScale.ScaleMatrix(&x, true);
  yScale.ScaleMatrix(&y, true);
  NCDataVector<float> angles, remaining, eigen;
  for (int k = 1; k <= 2; ++k) {
    angles.push_back(osc->GetTAngle(k));
    eigen.push_back(osc->GetEigenValue(k));
  }
  // Starts at 0, so this vector has three figures where the angles and eigenvalues have two.
  for (int k = 0; k <= 2; ++k) remaining.push_back(osc->GetRemainingSS(k));
  // With no directory the sequence is the format: transformations, scalings, inner model, then the
  // three vectors of figures. The transformations are empty ones as wide as X and Y, in place of
  // the null pointers used at fitting.
  out << NCTransform(6) << NCTransform(1) << xScale << yScale << *osc->GetOSC() << angles << remaining << eigen;
  ASSERT_TRUE(out.good());

  std::istringstream in(out.str(), std::ios::binary);
  spectraltest::Holder<OSCModel> back(new OSCModel(in));
  ASSERT_TRUE(in.good());
  // The model remembers the version it was read from; the number it writes is checked separately
  // at the end.
  EXPECT_EQ(back->GetUStreamVersionNumber(), 1);
  EXPECT_EQ(back->GetComponents(), 2);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(back->GetTAngle(k), osc->GetTAngle(k));
    EXPECT_EQ(back->GetEigenValue(k), osc->GetEigenValue(k));
  }
  EXPECT_EQ(back->GetRemainingSS(2), osc->GetRemainingSS(2));
  EXPECT_EQ(spectraltest::MaxAbsDifference(back->Transform(&d.x), osc->Transform(&d.x)), 0.0);
  EXPECT_EQ(back->GetModelSummaryBody(), osc->GetModelSummaryBody());
  const std::string again = spectraltest::Write(*back);
  ASSERT_GT(again.size(), kOscTag);
  EXPECT_EQ(again[kOscTag - 2], 2) << "written as version 2";
}

// The table of the Y-orthogonal kernel's numpy reference, neither centred
// nor scaled: numpy's first orthogonal component (7 iterations, inside the
// filter's 20) leaves 21.455639 of 39.35, at 89.9985 degrees from y. By hand:
// eigenvalue (39.35 - 21.455639) / 39.35 x min(8, 4) = 1.818995, and
// 100 x 21.455639 / 39.35 = 54.53 % left.
TEST(OSCFilter, TheFirstComponentOfAReferenceTable) {
  const NCDataMatrix<float> x = yorthogonalref::X();
  const NCDataMatrix<float> y = yorthogonalref::Y();
  NCStringVector xNames, yNames, obsNames;
  for (int c = 1; c <= 4; ++c) xNames.push_back(CString(("X" + std::to_string(c)).c_str()));
  for (int r = 1; r <= 8; ++r) obsNames.push_back(CString(("O" + std::to_string(r)).c_str()));
  yNames.push_back(CString("y"));
  NCScale xScale(4), yScale(1);
  // The reference was computed on the raw table, so any centring here would change the first sum
  // of squares and every figure after it.
  for (int c = 1; c <= 4; ++c) xScale.SetType(c, NCScale::ScaleNone);
  yScale.SetType(1, NCScale::ScaleNone);
  OSCModel osc(&x, &y, {&xNames}, {&yNames}, {&obsNames}, nullptr, nullptr, &xScale, &yScale, 0);
  osc.NextComponent();
  EXPECT_NEAR(osc.GetRemainingSS(0), 39.35, 1e-4);
  EXPECT_NEAR(osc.GetRemainingSS(1), 21.455639, 1e-3);
  EXPECT_NEAR(osc.GetEigenValue(1), 1.818995, 1e-3);
  EXPECT_NEAR(osc.GetTAngle(1), 89.9985, 1e-2);
  // The angle 89.9985 shows as 90.00 at two decimals. The search stops before the eigenvalue,
  // which was compared with a tolerance above.
  EXPECT_NE(osc.GetModelSummaryBody().find("<tr><th>1<td>90.00<td>54.53<td>"), std::string::npos)
      << osc.GetModelSummaryBody();
}

}  // namespace
