// NIPALS PCA: fits against a LAPACK SVD of a centred and scaled table, the
// one-row case, exclusion of variable groups, the one-third floor on a
// mostly missing column, tables with missing cells, scores of new
// observations, errors and the "NCPCA" record.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/projection/NCPCA.h"
#include "numeric/tests/ProjectionTestSupport.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "utilities/bytestream/ByteStream.h"

using projectiontest::ExpectMatrixNear;
using projectiontest::ExpectRowsNearUpToSign;
using projectiontest::Load;
using projectiontest::M;
using projectiontest::Matrix;
using projectiontest::Vector;
using projectiontest::WithMissing;
using matrixtest::Make;
using matrixtest::Vec;

namespace {

typedef NCIntegralVector<int, -99> Groups;

// Counts the progress objects made while it is installed.
class CountingObserver : public NCProgressObserver {
 public:
  CountingObserver() { m_previous = NCProgress::SetObserver(this); }
  ~CountingObserver() override { NCProgress::SetObserver(m_previous); }
  void Started(const NCProgress&) override { ++started; }
  void ValueChanged(const NCProgress&, float, float) override { ++values; }
  int started = 0;
  int values = 0;

 private:
  NCProgressObserver* m_previous;
};

void Fit(NCPCA& pca, int components) {
  for (int a = 0; a < components; ++a) {
    ASSERT_TRUE(pca.NextComponent(nullptr, nullptr, 0, nullptr));
    pca.CalculateResiduals();
  }
}

std::string WrittenPca(const NCPCA& pca) {
  std::stringstream s;
  s << pca;
  EXPECT_TRUE(s.good());
  return s.str();
}

}  // namespace

TEST(NipalsPcaTest, LoadingsAndScoresAgreeWithTheSingularValueDecomposition) {
  const Matrix x = Load("x");
  NCPCA pca(&x, 500);
  Fit(pca, 3);
  EXPECT_EQ(pca.GetComponents(), 3);
  ExpectRowsNearUpToSign(*pca.GetPprim(), Load("pca_loadings"), 1e-4, "loadings");
  ExpectRowsNearUpToSign(*pca.GetTprim(), Load("pca_scores"), 1e-4, "scores");
  // Each loading has unit length; the residual lost what the components hold.
  for (int a = 1; a <= 3; ++a) EXPECT_NEAR((*pca.GetPprim())[a].GetSS(), 1.0, 1e-5);
  const double svd2 = 13.32137248 * 13.32137248 + 6.9962458 * 6.9962458 + 2.33725591 * 2.33725591;
  EXPECT_NEAR(pca.GetResiduals()->GetSS(), x.GetSS() - svd2, 1e-3 * x.GetSS());
}

TEST(NipalsPcaTest, OneRowGivesTheRowAsLoadingAndItsLengthAsScoreWithoutProgress) {
  const Matrix x = Make<float>({{3.0f, 0.0f, -4.0f}});
  CountingObserver observer;
  NCPCA pca(&x, 100);
  ASSERT_TRUE(pca.NextComponent(nullptr, nullptr, 0, nullptr));
  EXPECT_EQ(pca.GetIterations(), 1);
  EXPECT_EQ(observer.started, 0);
  EXPECT_FLOAT_EQ((*pca.GetPprim())[1][1], 0.6f);
  EXPECT_FLOAT_EQ((*pca.GetPprim())[1][2], 0.0f);
  EXPECT_FLOAT_EQ((*pca.GetPprim())[1][3], -0.8f);
  ASSERT_EQ(pca.GetTprim()->SizeColumns(), 1);
  EXPECT_FLOAT_EQ((*pca.GetTprim())[1][1], 5.0f);
}

TEST(NipalsPcaTest, StartAtTheFixedPointStopsAfterOneIteration) {
  const Matrix x = Load("x");
  NCPCA converged(&x, 500);
  Fit(converged, 1);
  ASSERT_GT(converged.GetIterations(), 1);
  NCPCA again(&x, 500);
  const Vector start = (*converged.GetTprim())[1];
  again.NextComponent(nullptr, nullptr, 0, &start);
  EXPECT_EQ(again.GetIterations(), 1);
}

TEST(NipalsPcaTest, IterationLimitEndsTheComponentWithoutError) {
  const Matrix x = Load("x");
  NCPCA pca(&x, 2);
  ASSERT_TRUE(pca.NextComponent(nullptr, nullptr, 0, nullptr));
  EXPECT_EQ(pca.GetIterations(), 2);
  EXPECT_EQ(pca.GetComponents(), 1);
}

TEST(NipalsPcaTest, ScoresWithNoSizeLeftDoNotStopTheIterationButLeaveNothingToRegressOn) {
  // Values near 1e-20 from a start of ones: the first scores have a sum of
  // squares below 1e-30, which counts as an unbounded change, so only the
  // limit ends the iteration; a further iteration would regress the columns
  // on scores too small to divide by and finds no loading at all.
  Matrix x(4, 3, 0.0f);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 3; ++j) x(i, j, 1e-20f * static_cast<float>(i + 2 * j));
  const Vector ones(4, 1.0f);
  NCPCA once(&x, 1);
  ASSERT_TRUE(once.NextComponent(nullptr, nullptr, 0, &ones));
  EXPECT_EQ(once.GetIterations(), 1);
  EXPECT_EQ(once.GetComponents(), 1);
  EXPECT_NEAR((*once.GetPprim())[1].GetSS(), 1.0, 1e-6);

  NCPCA more(&x, 7);
  try {
    more.NextComponent(nullptr, nullptr, 0, &ones);
    FAIL() << "no error";
  } catch (const NCError& e) {
    EXPECT_STREQ(e.Why().GetString(), "PCA component could not be computed.");
  }
  EXPECT_EQ(more.GetComponents(), 0);
}

TEST(NipalsPcaTest, LeftOutVariablesHaveNoLoadingAndDoNotShapeTheScores) {
  const Matrix x = Load("x");
  Groups groups(x.SizeColumns(), 0);
  groups(2) = 1;
  groups(5) = 1;
  NCPCA withGroups(&x, 500);
  withGroups.NextComponent(nullptr, &groups, 1, nullptr);
  const Vector& p = (*withGroups.GetPprim())[1];
  EXPECT_EQ(p[2], M);
  EXPECT_EQ(p[5], M);
  EXPECT_EQ(p.GetNumMisVal(), 2);

  // The same component as a fit on the table without those variables.
  Matrix reduced(x);
  reduced.RemoveColumns(5, 1);
  reduced.RemoveColumns(2, 1);
  NCPCA plain(&reduced, 500);
  plain.NextComponent(nullptr, nullptr, 0, nullptr);
  ExpectRowsNearUpToSign(*withGroups.GetTprim(), *plain.GetTprim(), 1e-4, "scores");
}

TEST(NipalsPcaTest, MostlyMissingColumnIsRegressedWithTheOneThirdFloor) {
  // Ten observations, start scores all 1 (sum of squares 10). Column 1 is
  // complete; column 2 holds the same value in 2 rows and misses 8 (80 %).
  // Over its own rows column 2 fits the scores as well as column 1 does, but
  // its denominator is raised from 2 to 10 / 3, so its loading is 0.6 of
  // column 1's rather than equal to it.
  Matrix x(10, 2, 1.0f);
  for (int i = 3; i <= 10; ++i) x(i, 2, M);
  const Vector start(10, 1.0f);
  NCPCA pca(&x, 1);
  pca.NextComponent(nullptr, nullptr, 0, &start);
  const Vector& p = (*pca.GetPprim())[1];
  EXPECT_NEAR(p[2] / p[1], 0.6, 1e-6);
  EXPECT_NEAR(p.GetSS(), 1.0, 1e-6);
}

TEST(NipalsPcaTest, TableWithFivePercentMissingFitsConvergesAndScoresNewRows) {
  const Matrix complete = Load("x");
  const Matrix x = WithMissing(complete, 20);
  const double fraction = static_cast<double>(x.GetNumMisVal()) / (x.SizeRows() * x.SizeColumns());
  ASSERT_GT(fraction, 0.03);
  ASSERT_LT(fraction, 0.08);

  NCPCA pca(&x, 500);
  for (int a = 1; a <= 3; ++a) {
    pca.NextComponent(nullptr, nullptr, 0, nullptr);
    EXPECT_LT(pca.GetIterations(), 500) << "component " << a;
    pca.CalculateResiduals();
  }
  // Close to the loadings of the complete table.
  ExpectRowsNearUpToSign(*pca.GetPprim(), Load("pca_loadings"), 0.1, "loadings with missing cells");

  // Scoring the same rows again: complete rows get their fitted scores;
  // rows with a gap get scores of the inner PLS estimate, which leans
  // towards fewer components and so differs more.
  NCPCAPred pred(&x, pca.GetPprim(), 200, 0.5f);
  const Matrix& t = pred.GetTPredPrim();
  const Matrix& fitted = *pca.GetTprim();
  ASSERT_EQ(t.SizeRows(), 3);
  ASSERT_EQ(t.SizeColumns(), x.SizeRows());
  for (int i = 1; i <= x.SizeRows(); ++i) {
    for (int a = 1; a <= 3; ++a) {
      if (x[i].GetNumMisVal() == 0)
        EXPECT_NEAR(t[a][i], fitted[a][i], 1e-3) << "row " << i << " component " << a;
      else
        EXPECT_NEAR(t[a][i], fitted[a][i], 1.0) << "row " << i << " component " << a;
    }
  }
  // Peeling the components off leaves about what the fit left.
  for (int c = 1; c <= 3; ++c) pred.CalcNextResidual();
  EXPECT_EQ(pred.GetResidualsCompComputed(), 3);
  EXPECT_NEAR(pred.GetXResiduals().GetSS(), pca.GetResiduals()->GetSS(), 0.05 * x.GetSS());
  EXPECT_THROW(pred.CalcNextResidual(), NCError);
}

TEST(NipalsPcaTest, PredictionToleranceIsAStrictFractionOfMissingValues) {
  // Ten variables, tolerance 0.5: 5 missing values are scored, 6 are not.
  Matrix loadings(1, 10, 0.0f);
  for (int k = 1; k <= 10; ++k) loadings(1, k, static_cast<float>(1.0 / std::sqrt(10.0)));
  Matrix x(3, 10, 1.0f);
  for (int k = 1; k <= 5; ++k) x(2, k, M);
  for (int k = 1; k <= 6; ++k) x(3, k, M);
  NCPCAPred pred(&x, &loadings, 100, 0.5f);
  const Matrix& t = pred.GetTPredPrim();
  EXPECT_NEAR(t[1][1], std::sqrt(10.0), 1e-5);
  EXPECT_NE(t[1][2], M);
  EXPECT_EQ(t[1][3], M);
  // A row without a score becomes missing as it loses the component.
  pred.CalcNextResidual();
  EXPECT_EQ(pred.GetXResiduals()[3].GetNumMisVal(), 10);
  EXPECT_NEAR(pred.GetXResiduals()[1].GetSS(), 0.0, 1e-8);
}

TEST(NipalsPcaTest, FailuresRaiseErrorsAndLeaveTheFitAsItWas) {
  const Matrix allMissing(4, 3, M);
  NCPCA empty(&allMissing, 100);
  try {
    empty.NextComponent(nullptr, nullptr, 0, nullptr);
    FAIL() << "no error";
  } catch (const NCError& e) {
    EXPECT_STREQ(e.Why().GetString(), "PCA component could not be computed.");
  }
  EXPECT_EQ(empty.GetComponents(), 0);
  EXPECT_EQ(empty.GetPprim()->SizeRows(), 0);
  EXPECT_THROW(empty.CalculateResiduals(), NCError);

  const Matrix x = Load("x");
  NCPCA pca(&x, 500);
  const Vector shortStart(3, 1.0f);
  EXPECT_THROW(pca.NextComponent(nullptr, nullptr, 0, &shortStart), NCError);
  const Groups shortGroups(2, 0);
  EXPECT_THROW(pca.NextComponent(nullptr, &shortGroups, 0, nullptr), NCError);
  EXPECT_EQ(pca.GetComponents(), 0);

  const Matrix loadings(2, 5, 0.5f);
  EXPECT_THROW(NCPCAPred(&x, &loadings, 100, 0.5f), NCError);
  EXPECT_THROW(NCPCA(&x, &loadings, pca.GetTprim(), 100), NCError);
}

TEST(NipalsPcaTest, WithoutAProgressEachComponentShowsItsOwnNumberedOne) {
  const Matrix x = Load("x");
  NCPCA pca(&x, 500);
  projectiontest::StartedProgressLog log;
  pca.NextComponent(nullptr, nullptr, 0, nullptr);
  pca.CalculateResiduals();
  pca.NextComponent(nullptr, nullptr, 0, nullptr);
  ASSERT_EQ(log.started.size(), 2u);
  EXPECT_EQ(log.started[0].text, "PC Component 1");
  EXPECT_EQ(log.started[1].text, "PC Component 2");
  for (const auto& e : log.started) EXPECT_EQ(e.flags, (std::vector<bool>{false, false, true}));
}

TEST(NipalsPcaTest, BreakRequestStopsTheComponent) {
  const Matrix x = Load("x");
  NCPCA pca(&x, 500);
  NCProgress progress("fit", 0.0f, 1.0f);
  NCProgress::RequestBreak();
  try {
    pca.NextComponent(&progress, nullptr, 0, nullptr);
    FAIL() << "no error";
  } catch (const NCError& e) {
    EXPECT_STREQ(e.Why().GetString(), "PC component aborted.");
  }
  NCProgress::ClearBreak();
  EXPECT_EQ(pca.GetComponents(), 0);
}

TEST(NipalsPcaTest, RecordRoundTripsAndAFitContinuedFromItEndsWhereAWholeFitEnds) {
  const Matrix x = WithMissing(Load("x"), 20);
  NCPCA whole(&x, 300);
  Fit(whole, 3);

  NCPCA first(&x, 300);
  Fit(first, 2);
  const std::string bytes = WrittenPca(first);
  std::istringstream in(bytes);
  NCPCA reloaded;
  in >> reloaded;
  ASSERT_TRUE(in.good());
  EXPECT_EQ(reloaded.GetComponents(), 2);
  EXPECT_EQ(reloaded.GetIterationLimit(), 300);
  EXPECT_EQ(reloaded.GetIterations(), first.GetIterations());
  EXPECT_TRUE(*reloaded.GetPprim() == *first.GetPprim());
  EXPECT_TRUE(*reloaded.GetTprim() == *first.GetTprim());
  EXPECT_TRUE(*reloaded.GetResiduals() == *first.GetResiduals());

  Fit(reloaded, 1);
  ExpectMatrixNear(*reloaded.GetPprim(), *whole.GetPprim(), 1e-6, "loadings");
  ExpectMatrixNear(*reloaded.GetTprim(), *whole.GetTprim(), 1e-5, "scores");

  std::istringstream three(WrittenPca(whole));
  NCPCA read;
  three >> read;
  EXPECT_EQ(read.GetComponents(), 3);
  EXPECT_EQ(NCPCA::GetUStreamVersionNumber(), 2);
}

TEST(NipalsPcaTest, DamagedRecordIsRefusedAndLeavesTheFitterAsItWas) {
  const Matrix x = Load("x");
  NCPCA pca(&x, 100);
  Fit(pca, 1);
  const std::string bytes = WrittenPca(pca);
  const Matrix small = Make<float>({{1.0f, 2.0f}, {3.0f, 5.0f}});
  for (std::size_t cut : {bytes.size() / 3, bytes.size() - 5}) {
    NCPCA target(&small, 7);
    std::istringstream in(bytes.substr(0, cut));
    in >> target;
    EXPECT_FALSE(in.good()) << cut;
    EXPECT_EQ(target.GetComponents(), 0);
    EXPECT_EQ(target.GetIterationLimit(), 7);
    EXPECT_TRUE(*target.GetResiduals() == small);
  }
}

TEST(NipalsPcaTest, VersionOneRecordIsRead) {
  const Matrix x = Load("x");
  NCPCA pca(&x, 40);
  Fit(pca, 2);
  // The first layout: the matrices one after the other, then the limit and
  // the iterations used.
  std::stringstream s;
  WriteBinaryString("NCPCA", s);
  const std::int16_t version = 1;
  WriteTwoBytes(&version, 1, s);
  WriteBinaryString("USB", s);
  WriteTwoBytes(&version, 1, s);
  s << *pca.GetPprim() << *pca.GetTprim() << *pca.GetResiduals();
  const std::int32_t limit = 40, iterations = pca.GetIterations();
  WriteFourBytes(&limit, 1, s);
  WriteFourBytes(&iterations, 1, s);
  NCPCA read;
  s >> read;
  ASSERT_TRUE(s.good());
  EXPECT_EQ(read.GetComponents(), 2);
  EXPECT_EQ(read.GetIterationLimit(), 40);
  EXPECT_TRUE(*read.GetPprim() == *pca.GetPprim());
}
