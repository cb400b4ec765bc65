// PLS cross-validation with every round fitted in shared passes over the
// residuals, against the rounds fitted one by one: the same numbers up to
// rounding on complete tables, the very same bits where missing cells send
// it the one-by-one way, and the same bits on any number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/projection/PLSCrossValidation.h"
#include "numeric/tests/ProjectionTestSupport.h"

using NCMultiThreading::ThreadingControl;
using projectiontest::M;
using projectiontest::Matrix;
using projectiontest::Noise;
using projectiontest::UseThreadCount;
using projectiontest::Vector;
using projectiontest::WithMissing;

namespace {

typedef NCIntegralVector<int, -99> Groups;

struct PLSLockstepRoundsTest : ::testing::Test {
  void TearDown() override { ThreadingControl::Reset(); }
};

// Two latent directions plus noise; the responses follow them.
Matrix Latent(int rows, int columns, unsigned seed) {
  return projectiontest::LatentTable(rows, columns, seed, 6.0f, 2.0f, 0.3f);
}

Matrix Responses(const Matrix& x, int count, unsigned seed) {
  const Matrix noise = Noise(x.SizeRows(), count, seed);
  Matrix y(x.SizeRows(), count, 0.0f);
  for (int i = 1; i <= x.SizeRows(); ++i)
    for (int m = 1; m <= count; ++m)
      y(i, m, x[i][1] - 0.4f * m * x[i][2] + 0.2f * x[i][3] + 0.1f * noise[i][m]);
  return y;
}

// What the cross-validation of every component gives, by name.
struct CVNumbers {
  std::vector<std::pair<std::string, Matrix>> parts;
  void Add(const std::string& name, const Matrix& m) { parts.emplace_back(name, m); }
  void Add(const std::string& name, const Vector& v) {
    Matrix m;
    m.SetSize(0, v.size());
    if (v.size() > 0) m.push_back(v);
    parts.emplace_back(name, m);
  }
  void Add(const std::string& name, float f) { Add(name, Vector(1, f)); }
};

// keepGroupSums false: the rounds form the groups' sums themselves instead
// of taking those the model's deflation formed (a copy of a model has none).
// groupsFirst: the model learns the groups before its first component, so
// that component's first read of E also forms the groups' sums.
CVNumbers CrossValidate(const Matrix& x, const Matrix& y, int groups, const Groups* groupVector, bool shared,
                        int components, bool keepGroupSums = true, bool groupsFirst = false) {
  CVNumbers out;
  NCPLS pls(&x, &y, 200);
  const Groups defaults = GetDeafultCVGroupsVector(x.SizeRows(), std::min(groups, x.SizeRows()));
  if (groupsFirst)
    pls.SetCrossValidationGroups((groupVector != nullptr ? groupVector : &defaults)->GetPtr(),
                                 std::min(groups, x.SizeRows()));
  const Vector reference(y.SizeColumns(), 1.0f);
  float cum = 0.0f;
  Vector cumVar(y.SizeColumns(), 0.0f);
  for (int a = 1; a <= components; ++a) {
    pls.NextComponent(nullptr, nullptr, true, false);
    if (!keepGroupSums) pls = NCPLS(pls);
    PLSCrossValidation cv(&pls, cum, cumVar, groups, groupVector);
    cv.SetSharedPasses(shared);
    const Vector w = (*pls.GetWprim())[a];
    cv.NextComponent(&w, 200, reference, nullptr, true);
    cum = cv.GetQ2TotCum();
    cumVar = cv.GetQ2YVarCum();
    const std::string c = "component " + std::to_string(a) + ": ";
    out.Add(c + "W set", cv.GetWSet());
    out.Add(c + "P set", cv.GetPSet());
    out.Add(c + "C set", cv.GetCSet());
    out.Add(c + "T set", cv.GetTSet());
    out.Add(c + "predicted scores", cv.GetTPred());
    out.Add(c + "prediction residuals", cv.GetYPredResiduals());
    out.Add(c + "SSY", cv.GetSSY());
    out.Add(c + "SSY before", cv.GetSSYOriginal());
    out.Add(c + "Q2 per response", cv.GetQ2YVar());
    out.Add(c + "Q2", cv.GetQ2Tot());
    out.Add(c + "cumulative Q2", cum);
    pls.CalculateResiduals();
  }
  return out;
}

// Every number within tolerance times the largest magnitude of its part
// (bits: tolerance 0, compared bit for bit).
void ExpectClose(const CVNumbers& actual, const CVNumbers& expected, double tolerance, const std::string& what) {
  ASSERT_EQ(actual.parts.size(), expected.parts.size()) << what;
  for (std::size_t p = 0; p < expected.parts.size(); ++p) {
    const Matrix& a = actual.parts[p].second;
    const Matrix& e = expected.parts[p].second;
    const std::string name = what + ", " + expected.parts[p].first;
    ASSERT_EQ(a.SizeRows(), e.SizeRows()) << name;
    ASSERT_EQ(a.SizeColumns(), e.SizeColumns()) << name;
    double scale = 0.0;
    for (int i = 1; i <= e.SizeRows(); ++i)
      for (int j = 1; j <= e.SizeColumns(); ++j)
        if (e[i][j] != M) scale = std::max(scale, std::fabs(static_cast<double>(e[i][j])));
    int reported = 0;
    for (int i = 1; i <= e.SizeRows(); ++i)
      for (int j = 1; j <= e.SizeColumns(); ++j) {
        const float x = a[i][j];
        const float z = e[i][j];
        const bool same = tolerance == 0.0 ? std::memcmp(&x, &z, sizeof(float)) == 0
                                           : ((x == M) == (z == M) &&
                                              (z == M || std::fabs(static_cast<double>(x) - z) <= tolerance * scale));
        if (!same && reported++ < 3) ADD_FAILURE() << name << " (" << i << ", " << j << "): " << x << " against " << z;
      }
  }
}

struct RoundsCase {
  const char* name;
  Matrix x;
  Matrix y;
  int groups;
  std::vector<int> groupVector;  // empty: the default groups
  bool complete;                 // false: the rounds must go one by one
};

std::vector<RoundsCase> RoundsCases() {
  const Matrix tall = Latent(700, 60, 3);
  const Matrix wide = Latent(40, 2600, 5);
  const Matrix narrow = Latent(23, 3, 9);
  std::vector<int> uneven(701, 0);
  // Groups of very different sizes; rows whose group is beyond the last
  // are fitted in every round and predicted in none.
  for (int i = 1; i <= 700; ++i) uneven[static_cast<std::size_t>(i)] = i < 400 ? 0 : i < 650 ? 1 + i % 2 : i % 5;
  Matrix yMissing = Responses(tall, 2, 13);
  yMissing(17, 2, M);
  return {
      {"tall, one response", tall, Responses(tall, 1, 11), 7, {}, true},
      {"tall, three responses", tall, Responses(tall, 3, 12), 7, {}, true},
      {"tall, uneven groups", tall, Responses(tall, 2, 14), 3, uneven, true},
      {"tall, uneven groups, one response", tall, Responses(tall, 1, 18), 3, uneven, true},
      {"wide, several column tiles, one response", wide, Responses(wide, 1, 15), 7, {}, true},
      {"wide, two responses", wide, Responses(wide, 2, 16), 5, {}, true},
      {"narrow, two groups", narrow, Responses(narrow, 2, 17), 2, {}, true},
      {"tall, missing X cells", WithMissing(tall, 31), Responses(tall, 1, 11), 7, {}, false},
      {"tall, a missing response", tall, yMissing, 7, {}, false},
      {"wide, missing X cells", WithMissing(wide, 37), Responses(wide, 2, 16), 7, {}, false},
  };
}

Groups ToGroups(const std::vector<int>& v) {
  Groups g(static_cast<int>(v.size()) - 1, 0);
  for (int i = 1; i < static_cast<int>(v.size()); ++i) g(i) = v[static_cast<std::size_t>(i)];
  return g;
}

}  // namespace

TEST_F(PLSLockstepRoundsTest, SharedPassesGiveTheNumbersOfRoundsFittedOneByOne) {
  for (int threads : {1, 4}) {
    UseThreadCount(threads);
    for (const RoundsCase& c : RoundsCases()) {
      const Groups groups = ToGroups(c.groupVector);
      const Groups* g = c.groupVector.empty() ? nullptr : &groups;
      const std::string what = std::string(c.name) + ", " + std::to_string(threads) + " threads";
      const CVNumbers oneByOne = CrossValidate(c.x, c.y, c.groups, g, false, 3);
      const CVNumbers shared = CrossValidate(c.x, c.y, c.groups, g, true, 3);
      // With missing cells nothing may change at all.
      ExpectClose(shared, oneByOne, c.complete ? 1e-5 : 0.0, what);
    }
  }
}

TEST_F(PLSLockstepRoundsTest, SharedPassesGiveTheSameBitsOnAnyNumberOfThreads) {
  const int most = std::max(ThreadingControl::GetNumberOfProcessors(), 4);
  for (const RoundsCase& c : RoundsCases()) {
    if (!c.complete) continue;
    const Groups groups = ToGroups(c.groupVector);
    const Groups* g = c.groupVector.empty() ? nullptr : &groups;
    UseThreadCount(1);
    const CVNumbers one = CrossValidate(c.x, c.y, c.groups, g, true, 2);
    for (int threads : {3, most}) {
      UseThreadCount(threads);
      ExpectClose(CrossValidate(c.x, c.y, c.groups, g, true, 2), one, 0.0,
                  std::string(c.name) + ", " + std::to_string(threads) + " threads");
    }
  }
}

// With a single response the model's deflation forms the groups' sums the
// next rounds start from, and the model's next read of E the rounds' first
// pass; the rounds give the very bits they give when they form both
// themselves. Both are offered for the groups they were formed for only.
TEST_F(PLSLockstepRoundsTest, GroupSumsFromTheDeflationKeepTheBitsOfTheRounds) {
  for (int threads : {1, 4}) {
    UseThreadCount(threads);
    for (const RoundsCase& c : RoundsCases()) {
      if (!c.complete || c.y.SizeColumns() != 1) continue;
      const Groups groups = ToGroups(c.groupVector);
      const Groups* g = c.groupVector.empty() ? nullptr : &groups;
      const std::string what = std::string(c.name) + ", " + std::to_string(threads) + " threads";
      const CVNumbers formedByRounds = CrossValidate(c.x, c.y, c.groups, g, true, 3, false);
      ExpectClose(CrossValidate(c.x, c.y, c.groups, g, true, 3), formedByRounds, 0.0, what);
      // The groups known before the first component: its first read of E
      // forms their sums, and its scores' read the rounds' first pass.
      ExpectClose(CrossValidate(c.x, c.y, c.groups, g, true, 3, true, true), formedByRounds, 0.0,
                  what + ", groups known from the first component");
    }
  }
  // With missing cells the first component reads E as before, whether or
  // not the groups came first.
  UseThreadCount(4);
  for (const RoundsCase& c : RoundsCases()) {
    if (c.complete || c.y.SizeColumns() != 1) continue;
    ExpectClose(CrossValidate(c.x, c.y, c.groups, nullptr, true, 2, true, true),
                CrossValidate(c.x, c.y, c.groups, nullptr, true, 2), 0.0,
                std::string(c.name) + ", groups known from the first component");
  }
  const Matrix x = Latent(300, 20, 21);
  const Matrix y = Responses(x, 1, 22);
  NCPLS pls(&x, &y, 200);
  std::vector<int> groupOf(301, 0);
  for (int i = 1; i <= 300; ++i) groupOf[static_cast<std::size_t>(i)] = i % 5;
  {
    // Groups set before the first component: its read of E forms their sums
    // and its scores' read the rounds' first pass.
    NCPLS early(&x, &y, 200);
    early.SetCrossValidationGroups(groupOf.data(), 5);
    early.NextComponent(nullptr, nullptr, true, false);
    EXPECT_NE(early.GetStartGroupSums(groupOf.data(), 5), nullptr);
    EXPECT_NE(early.GetRoundsFirstPass(groupOf.data(), 5), nullptr);
  }
  pls.NextComponent(nullptr, nullptr, true, false);
  pls.SetCrossValidationGroups(groupOf.data(), 5);
  EXPECT_EQ(pls.GetStartGroupSums(groupOf.data(), 5), nullptr);
  pls.CalculateResiduals();
  const std::vector<double>* sums = pls.GetStartGroupSums(groupOf.data(), 5);
  ASSERT_NE(sums, nullptr);
  EXPECT_EQ(sums->size(), 6u * 20u);
  EXPECT_EQ(pls.GetStartGroupSums(groupOf.data(), 4), nullptr);
  std::vector<int> moved(groupOf);
  moved[7] = 3;
  EXPECT_EQ(pls.GetStartGroupSums(moved.data(), 5), nullptr);
  // They stay while E does, and go when it changes; the next component's
  // read of E also made the rounds' first pass with them.
  pls.NextComponent(nullptr, nullptr, true, false);
  EXPECT_NE(pls.GetStartGroupSums(groupOf.data(), 5), nullptr);
  EXPECT_NE(pls.GetRoundsFirstPass(groupOf.data(), 5), nullptr);
  EXPECT_EQ(pls.GetRoundsFirstPass(moved.data(), 5), nullptr);
  // The pass serves one cross-validation; a second one on the same
  // component makes its own, with the same numbers.
  {
    Groups byRow(300, 0);
    for (int i = 1; i <= 300; ++i) byRow(i) = groupOf[static_cast<std::size_t>(i)];
    const Vector w = (*pls.GetWprim())[2];
    const Vector reference(1, 1.0f);
    Matrix tSets[2];
    for (Matrix& tSet : tSets) {
      PLSCrossValidation cv(&pls, 0.0f, Vector(1, 0.0f), 5, &byRow);
      cv.NextComponent(&w, 200, reference, nullptr, true);
      tSet = cv.GetTSet();
    }
    EXPECT_EQ(tSets[0], tSets[1]);
    EXPECT_GT(tSets[0].SizeRows(), 0);
  }
  // Other groups set meanwhile make both useless.
  pls.SetCrossValidationGroups(moved.data(), 5);
  EXPECT_EQ(pls.GetStartGroupSums(moved.data(), 5), nullptr);
  EXPECT_EQ(pls.GetRoundsFirstPass(moved.data(), 5), nullptr);
  pls.SetCrossValidationGroups(nullptr, 0);
  pls.CalculateResiduals();
  EXPECT_EQ(pls.GetStartGroupSums(groupOf.data(), 5), nullptr);
  EXPECT_EQ(pls.GetRoundsFirstPass(groupOf.data(), 5), nullptr);
}
