// Y-orthogonal PLS (orthogonal signal correction): the angle to the Y
// scores, components that are orthogonal to Y, filtering new rows, taking a
// component back, the inner component limit, the "YOPLS" record in both
// versions, and refused input.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/projection/NCPLS.h"
#include "numeric/projection/NCYOrthogonalPLS.h"
#include "numeric/tests/DataMatrixTestSupport.h"
#include "numeric/tests/OplsTestSupport.h"
#include "numeric/tests/ProjectionTestSupport.h"
#include "numeric/tests/YOrthogonalReferenceTable.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "utilities/bytestream/ByteStream.h"

using oplstest::Columns;
using oplstest::Generated;
using oplstest::Matrix;
using oplstest::MaxAbsDiff;
using oplstest::Vector;

namespace {

struct Blocks {
  Matrix X, Y;
};

Blocks MakeBlocks() {
  const Matrix all = Generated(30, 10, 97, 4);
  return {Columns(all, 1, 8), Columns(all, 9, 9)};
}

}  // namespace

TEST(YOrthogonalPlsTest, AngleToTheYScores) {
  const Blocks b = MakeBlocks();
  NCYOrthogonalPLS osc(&b.X, &b.Y, 200);
  const Vector y = b.Y.GetColumn(1);
  // Y itself lies in the span; a vector orthogonal to y is at 90 degrees.
  EXPECT_NEAR(osc.GetYAngle(&y), 0.0, 1e-2);
  EXPECT_EQ(osc.GetY(), nullptr);  // the Y scores replace the copy of Y
  ASSERT_NE(osc.GetYScores(), nullptr);
  Vector other = b.X.GetColumn(1);
  const double f = (other * y) / (y * y);
  for (int i = 1; i <= other.size(); ++i) other(i, static_cast<float>(other[i] - f * y[i]));
  EXPECT_NEAR(osc.GetYAngle(&other), 90.0, 1e-2);
  // Mixing more of y in brings the angle down.
  double previous = 90.0;
  for (double share : {0.1, 0.5, 1.0, 5.0}) {
    Vector mixed(other);
    for (int i = 1; i <= mixed.size(); ++i) mixed(i, static_cast<float>(other[i] + share * y[i]));
    const double angle = osc.GetYAngle(&mixed);
    EXPECT_LT(angle, previous) << share;
    EXPECT_GT(angle, 0.0) << share;
    previous = angle;
  }
  const Vector wrongLength(5, 1.0f);
  EXPECT_THROW(osc.GetYAngle(&wrongLength), NCError);
}

TEST(YOrthogonalPlsTest, ComponentsAreOrthogonalToYAndFilterTheirOwnData) {
  const Blocks b = MakeBlocks();
  NCYOrthogonalPLS osc(&b.X, &b.Y, 200);
  osc.NextComponent(false);
  osc.NextComponent(false);
  ASSERT_EQ(osc.GetComponents(), 2);
  for (int a = 1; a <= 2; ++a) {
    const Vector t = (*osc.GetTprim())[a];
    EXPECT_GT(osc.GetYAngle(&t), 89.0) << a;
    EXPECT_NEAR((*osc.GetWprim())[a] * (*osc.GetWprim())[a], 1.0, 1e-5) << a;
  }
  // Filtering the training rows again gives the residuals of the fit.
  Matrix filtered(b.X);
  osc.CalculateResiduals(&filtered);
  EXPECT_LT(MaxAbsDiff(filtered, *osc.GetXResiduals()), 1e-4);
  Matrix narrow(3, 4, 1.0f);
  EXPECT_THROW(osc.CalculateResiduals(&narrow), NCError);
  // W* of the orthogonal components has their shape.
  const Matrix wstar = osc.GetWStarPrim();
  EXPECT_EQ(wstar.SizeRows(), 2);
  EXPECT_EQ(wstar.SizeColumns(), b.X.SizeColumns());
}

TEST(YOrthogonalPlsTest, TwoComponentsAgreeWithNumpy) {
  // Expected residuals from numeric/tests/reference/y_orthogonal_pls.py: a
  // numpy run of the same iteration (start from the first principal loading,
  // scores made orthogonal to y, inner PLS of two components, stop at a
  // relative weight change of 1e-7).
  const Matrix X = yorthogonalref::X();
  const Matrix Y = yorthogonalref::Y();
  const Matrix afterOne = matrixtest::Make<float>({{1.649833f, -0.042462f, 0.244002f, -0.158226f},
                                                   {1.236488f, -0.180955f, 0.801634f, 1.558168f},
                                                   {-1.247111f, 0.441244f, 0.005352f, -0.512772f},
                                                   {0.973558f, 0.145041f, 0.323352f, -0.145068f},
                                                   {-1.671254f, 0.693788f, -0.377496f, -1.754174f},
                                                   {0.730788f, 0.247924f, 0.856173f, 0.830247f},
                                                   {-0.005612f, -0.31326f, -0.363217f, 0.028722f},
                                                   {0.982236f, -0.836745f, -0.643351f, 0.29343f}});
  const Matrix afterTwo = matrixtest::Make<float>({{1.393071f, 0.191157f, 0.673696f, 0.277324f},
                                                   {1.508146f, -0.428127f, 0.347014f, 1.097351f},
                                                   {-1.090047f, 0.298337f, -0.257495f, -0.779201f},
                                                   {0.872454f, 0.237032f, 0.492549f, 0.026436f},
                                                   {-1.753136f, 0.76829f, -0.240466f, -1.615276f},
                                                   {1.001873f, 0.001274f, 0.402512f, 0.370403f},
                                                   {-0.118517f, -0.210531f, -0.174271f, 0.220244f},
                                                   {0.632812f, -0.518816f, -0.058588f, 0.886162f}});
  NCYOrthogonalPLS osc(&X, &Y, 200);
  osc.NextComponent(false);
  EXPECT_LT(MaxAbsDiff(*osc.GetXResiduals(), afterOne), 1e-3);
  osc.NextComponent(false);
  EXPECT_LT(MaxAbsDiff(*osc.GetXResiduals(), afterTwo), 1e-3);
  EXPECT_NEAR(osc.GetXResiduals()->GetSS(), 18.530928, 1e-3);
  // 90 less the angle between a column of X and its part orthogonal to y.
  const Vector first = X.GetColumn(1), second = X.GetColumn(2);
  EXPECT_NEAR(osc.GetYAngle(&first), 24.332072, 1e-3);
  EXPECT_NEAR(osc.GetYAngle(&second), 79.969627, 1e-3);
}

TEST(YOrthogonalPlsTest, EachComponentShowsItsNumberedProgress) {
  // The flag of NextComponent is handed on as the second flag; the range
  // runs from -1 to 0.
  const Blocks b = MakeBlocks();
  NCYOrthogonalPLS osc(&b.X, &b.Y, 200);
  projectiontest::StartedProgressLog log;
  osc.NextComponent(false);
  osc.NextComponent(true);
  std::vector<projectiontest::StartedProgressLog::Entry> own;  // the inner fits show their own
  for (const auto& e : log.started)
    if (e.text.rfind("Y-Orthogonal", 0) == 0) own.push_back(e);
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0].text, "Y-Orthogonal PLS Component 1");
  EXPECT_EQ(own[1].text, "Y-Orthogonal PLS Component 2");
  EXPECT_EQ(own[0].flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(own[1].flags, (std::vector<bool>{true, true, true}));
  for (const auto& e : own) {
    EXPECT_EQ(e.from, -1.0f);
    EXPECT_EQ(e.to, 0.0f);
  }
}

TEST(YOrthogonalPlsTest, RemoveComponentRestoresTheResiduals) {
  const Blocks b = MakeBlocks();
  NCYOrthogonalPLS osc(&b.X, &b.Y, 200);
  osc.RemoveComponent();  // nothing to take back
  EXPECT_EQ(osc.GetComponents(), 0);
  EXPECT_TRUE(*osc.GetXResiduals() == b.X);
  osc.NextComponent(false);
  const Matrix afterOne = *osc.GetXResiduals();
  osc.NextComponent(false);
  osc.RemoveComponent();
  EXPECT_EQ(osc.GetComponents(), 1);
  EXPECT_EQ(osc.GetTprim()->SizeRows(), 1);
  EXPECT_EQ(osc.GetPprim()->SizeRows(), 1);
  EXPECT_EQ(osc.GetWprim()->SizeRows(), 1);
  EXPECT_LT(MaxAbsDiff(*osc.GetXResiduals(), afterOne), 1e-4);
  osc.RemoveComponent();
  EXPECT_LT(MaxAbsDiff(*osc.GetXResiduals(), b.X), 1e-4);
  // A copy is independent of its original.
  NCYOrthogonalPLS copy(osc);
  copy.NextComponent(false);
  EXPECT_EQ(osc.GetComponents(), 0);
  EXPECT_EQ(copy.GetComponents(), 1);
}

TEST(YOrthogonalPlsTest, InnerComponentLimit) {
  struct Case {
    int variables, observations, cap, limit;
  };
  const Case cases[] = {
      {10, 40, 0, 5}, {10, 40, 3, 3}, {10, 40, -1, 5}, {10, 40, 20, 8}, {200, 100, -1, 25}, {200, 100, 40, 25},
  };
  for (const Case& c : cases) {
    const Matrix X = Generated(c.observations, c.variables, 101, 3);
    const Vector y = X.GetColumn(1);
    NCPLS inner(&X, &y, 200);
    OSCPLSComponentValidator rule(&inner, c.cap);
    EXPECT_EQ(rule.GetLimit(), c.limit) << c.variables << " x " << c.observations << " cap " << c.cap;
    EXPECT_TRUE(rule.IsPreComponentValidator());
    EXPECT_TRUE(rule.IsValid());
  }
}

TEST(YOrthogonalPlsTest, RecordRoundTripsInBothVersions) {
  const Blocks b = MakeBlocks();
  NCYOrthogonalPLS fresh(&b.X, &b.Y, 150, 4);
  {
    // Without Y scores set up, entries 4 and 5 are absent.
    std::stringstream s;
    s << fresh;
    ASSERT_TRUE(s.good());
    NCYOrthogonalPLS read;
    s >> read;
    ASSERT_TRUE(s.good());
    EXPECT_EQ(read.GetYScores(), nullptr);
    EXPECT_EQ(read.GetYScoresInverse(), nullptr);
    EXPECT_EQ(read.GetIterationLimit(), 150);
  }
  NCYOrthogonalPLS fitted(fresh);
  fitted.NextComponent(false);
  std::stringstream s;
  s << fitted;
  NCYOrthogonalPLS read;
  s >> read;
  ASSERT_TRUE(s.good());
  EXPECT_EQ(read.GetComponents(), 1);
  EXPECT_TRUE(*read.GetWprim() == *fitted.GetWprim());
  EXPECT_TRUE(*read.GetXResiduals() == *fitted.GetXResiduals());
  ASSERT_NE(read.GetYScores(), nullptr);
  EXPECT_TRUE(*read.GetYScores() == *fitted.GetYScores());
  EXPECT_EQ(read.GetInnerCap(), -1);  // not stored
  // A component continued after reading is the one the original finds.
  read.NextComponent(false);
  fitted.NextComponent(false);
  EXPECT_LT(MaxAbsDiff(*read.GetWprim(), *fitted.GetWprim()), 1e-5);

  // Version 1: the fields in a row, with flags before the optional ones.
  std::stringstream old;
  WriteBinaryString("YOPLS", old);
  const std::uint16_t one = 1, yes = 1;
  WriteTwoBytes(&one, 1, old);
  WriteBinaryString("USB", old);
  WriteTwoBytes(&one, 1, old);
  old << *fitted.GetPprim() << *fitted.GetWprim() << *fitted.GetTprim() << *fitted.GetXResiduals();
  WriteTwoBytes(&yes, 1, old);
  old << *fitted.GetYScores();
  WriteTwoBytes(&yes, 1, old);
  old << *fitted.GetYScoresInverse();
  const std::int32_t components = 2, limit = 77;
  WriteFourBytes(&components, 1, old);
  WriteFourBytes(&limit, 1, old);
  NCYOrthogonalPLS fromOld(&b.X, &b.Y, 10, 5);
  old >> fromOld;
  ASSERT_TRUE(old.good());
  EXPECT_EQ(fromOld.GetComponents(), 2);
  EXPECT_EQ(fromOld.GetIterationLimit(), 77);
  EXPECT_EQ(fromOld.GetInnerCap(), -1);
  EXPECT_EQ(fromOld.GetY(), nullptr);

  // A damaged record is refused.
  const std::string bytes = s.str();
  for (std::size_t cut : {bytes.size() / 3, bytes.size() - 5}) {
    std::stringstream damaged(bytes.substr(0, cut));
    NCYOrthogonalPLS target;
    damaged >> target;
    EXPECT_FALSE(damaged.good()) << cut;
  }
}

TEST(YOrthogonalPlsTest, RefusedInput) {
  const Blocks b = MakeBlocks();
  struct Case {
    const char* what;
    Matrix X, Y;
    const char* message;
  };
  Matrix holeX(b.X), holeY(b.Y);
  holeX.SetRow(4, -99.0f);
  holeY.SetRow(2, -99.0f);
  const Case cases[] = {
      {"rows differ", b.X, b.Y.GetRowSubMatrix(1, 20), "Internal error in NCYOrthogonalPLS::NCYOrthogonalPLS"},
      {"empty X row", holeX, b.Y, "The X matrix contains at least one row with only missing values."},
      {"empty Y row", b.X, holeY, "The Y matrix contains at least one row with only missing values."},
      {"both, X first", holeX, holeY, "The X matrix contains at least one row with only missing values."},
  };
  for (const Case& c : cases) {
    try {
      NCYOrthogonalPLS osc(&c.X, &c.Y, 200);
      ADD_FAILURE() << c.what;
    } catch (const NCError& e) {
      EXPECT_STREQ(e.Why().GetString(), c.message) << c.what;
    }
  }
  // Y without variation has no principal component to take scores from.
  Matrix zeroY(b.Y);
  zeroY.SetAllValues(0.0f);
  NCYOrthogonalPLS flat(&b.X, &zeroY, 200);
  try {
    flat.NextComponent(false);
    ADD_FAILURE() << "no error";
  } catch (const NCError& e) {
    EXPECT_STREQ(e.Why().GetString(), "Component aborted.");
  }
  EXPECT_EQ(flat.GetComponents(), 0);
  EXPECT_TRUE(*flat.GetXResiduals() == b.X);
}
