// OPLS cross-validation: Q2 against numpy's PLS cross-validation, groups,
// continuation from stored round models (also through the "OPLSCVD"
// record), per-column Q2 of a column without variation, refused records,
// break requests and refused input.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/projection/NCOPLS.h"
#include "numeric/projection/OPLSCrossValidation.h"
#include "numeric/tests/OplsTestSupport.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"

using oplstest::Columns;
using oplstest::Generated;
using oplstest::LoadBlocks;
using oplstest::Matrix;
using oplstest::MaxAbsDiff;

namespace {

typedef NCIntegralVector<int, -99> Groups;

OPLSCrossvalidationData RoundTrip(const OPLSCrossvalidationData& data) {
  std::stringstream s;
  EXPECT_TRUE(data.WriteObject(s));
  OPLSCrossvalidationData read;
  EXPECT_TRUE(read.ReadObject(s));
  return read;
}

}  // namespace

TEST(OplsCrossValidationTest, SingleResponseQ2AgreesWithPlsCrossValidation) {
  auto ref = LoadBlocks("single_y");
  const Matrix& X = ref["X"];
  const Matrix& y = ref["y"];
  OPLSCrossValidation cv(&X, &y, 1, 7, nullptr, nullptr);
  EXPECT_EQ(cv.SizeCVRounds(), 7);
  EXPECT_EQ(cv.SizeOComponents(), 0);
  EXPECT_NEAR(cv.GetQ2TotCum(), ref["q2_groups7"][1][1], 1e-4);
  EXPECT_NEAR((*cv.GetQ2YVarCum())[1], ref["q2_groups7"][1][1], 1e-4);
  EXPECT_EQ(cv.GetYPred()->GetNumMisVal(), 0);
  EXPECT_EQ(cv.GetToSet()->GetNumMisVal(), 7 * X.SizeRows());  // no orthogonal component yet
  for (int k = 1; k <= 3; ++k) {
    cv.NextComponent(nullptr);
    EXPECT_EQ(cv.SizeOComponents(), k);
    EXPECT_NEAR(cv.GetQ2TotCum(), ref["q2_groups7"][1][k + 1], 1e-4) << k;
  }
  // Every round wrote its training and its left-out scores.
  EXPECT_EQ((*cv.GetTSets())[0].GetNumMisVal(), 0);
  EXPECT_EQ(cv.GetToSet()->GetNumMisVal(), 0);
  EXPECT_EQ(cv.GetSSYcv()->GetNumMisVal(), 0);
  EXPECT_EQ(cv.GetSSYcvOriginal()->GetNumMisVal(), 0);
  EXPECT_LT(MaxAbsDiff(cv.GetYPredResiduals(), y - *cv.GetYPred()), 1e-6);
}

TEST(OplsCrossValidationTest, Q2WithMissingCellsAgreesWithNumpy) {
  // Expected from numeric/tests/reference/opls_cross_validation_missing.py:
  // three rounds, each an OPLS fit of the other rows that predicts the
  // left-out ones from their present cells; the response's hole counts in
  // neither PRESS nor the sum of squares.
  const Matrix X = oplstest::TableWithHoles();
  const Matrix Y = oplstest::ResponseWithAHole();
  OPLSCrossValidation cv(&X, &Y, 1, 3, nullptr, nullptr);
  EXPECT_NEAR(cv.GetQ2TotCum(), 0.077638, 1e-4);
  cv.NextComponent(nullptr);
  EXPECT_NEAR(cv.GetQ2TotCum(), -0.131022, 1e-4);
  cv.NextComponent(nullptr);
  EXPECT_NEAR(cv.GetQ2TotCum(), 0.064845, 1e-4);
  EXPECT_NEAR((*cv.GetQ2YVarCum())[1], 0.064845, 1e-4);
}

TEST(OplsCrossValidationTest, ContinuationFromStoredRoundModelsMatchesAnUninterruptedRun) {
  const Matrix all = Generated(21, 9, 53, 4);
  const Matrix X = Columns(all, 1, 7);
  const Matrix Y = Columns(all, 8, 9);
  OPLSCrossValidation uninterrupted(&X, &Y, 1, 5, nullptr, nullptr);
  OPLSCrossvalidationData stored = *uninterrupted.GetData();
  for (int k = 1; k <= 2; ++k) {
    uninterrupted.NextComponent(nullptr);
    // The model library keeps only the stored data, written to its stream.
    const OPLSCrossvalidationData reloaded = RoundTrip(stored);
    EXPECT_EQ(reloaded.GetVersionRead(), 1);
    OPLSCrossValidation continued(&X, &Y, &reloaded, nullptr);
    EXPECT_EQ(continued.SizeCVRounds(), 5);
    continued.NextComponent(nullptr);
    EXPECT_EQ(continued.SizeOComponents(), k);
    EXPECT_FLOAT_EQ(continued.GetQ2TotCum(), uninterrupted.GetQ2TotCum()) << k;
    for (int j = 1; j <= 2; ++j)
      EXPECT_FLOAT_EQ((*continued.GetQ2YVarCum())[j], (*uninterrupted.GetQ2YVarCum())[j]) << k << "," << j;
    EXPECT_LT(MaxAbsDiff(*continued.GetYPred(), *uninterrupted.GetYPred()), 1e-6);
    EXPECT_LT(MaxAbsDiff(*continued.GetToSet(), *uninterrupted.GetToSet()), 1e-6);
    stored = *continued.GetData();
  }
}

TEST(OplsCrossValidationTest, RecordRoundTripsAndRefusesAnotherMagic) {
  const Matrix all = Generated(12, 6, 59, 3);
  const Matrix X = Columns(all, 1, 5);
  const Matrix Y = Columns(all, 6, 6);
  OPLSCrossValidation cv(&X, &Y, 1, 4, nullptr, nullptr);
  cv.NextComponent(nullptr);
  const OPLSCrossvalidationData& data = *cv.GetData();
  std::stringstream s;
  ASSERT_TRUE(data.WriteObject(s));
  const std::string bytes = s.str();
  ASSERT_EQ(bytes.substr(0, 9), std::string("\x07\x00OPLSCVD", 9));
  ASSERT_EQ(bytes.substr(9, 2), std::string("\x01\x00", 2));

  OPLSCrossvalidationData read;
  std::stringstream in(bytes);
  ASSERT_TRUE(read.ReadObject(in));
  ASSERT_EQ(read.SizeRounds(), 4);
  for (int r = 0; r < 4; ++r) {
    ASSERT_EQ(read.WSets[r].size(), 2u);
    EXPECT_TRUE(read.WSets[r][1] == data.WSets[r][1]);
    EXPECT_TRUE(read.CSets[r][0] == data.CSets[r][0]);
    EXPECT_TRUE(read.WOSet[r] == data.WOSet[r]);
    EXPECT_TRUE(read.COSet[r] == data.COSet[r]);
  }
  EXPECT_TRUE(read.SSY == data.SSY);

  struct Damage {
    const char* what;
    std::string bytes;
  };
  std::string lastLetter = bytes;
  lastLetter[8] = 'E';
  const std::string shorter = std::string("\x06\x00OPLSCV", 8) + bytes.substr(9);
  const Damage cases[] = {
      {"another last letter", lastLetter},
      {"one letter shorter", shorter},
      {"cut in the directory", bytes.substr(0, bytes.size() / 2)},
      {"magic only", bytes.substr(0, 11)},
  };
  for (const Damage& d : cases) {
    OPLSCrossvalidationData target(read);
    std::stringstream damaged(d.bytes);
    EXPECT_FALSE(target.ReadObject(damaged)) << d.what;
    // Nothing is lost on a refused read.
    EXPECT_EQ(target.SizeRounds(), 4) << d.what;
    EXPECT_TRUE(target.WSets[0][0] == read.WSets[0][0]) << d.what;
  }
}

TEST(OplsCrossValidationTest, RecordWithAHugeRoundCountIsRefusedWithoutAllocatingIt) {
  std::stringstream s;
  OPLSCrossvalidationData empty;
  ASSERT_TRUE(empty.WriteObject(s));
  std::string bytes = s.str();
  // The first entry's round count sits right after the directory header;
  // find the 4-byte zero count of entry 1 and make it huge.
  OPLSCrossvalidationData one;
  one.WSets.resize(1);
  one.PSets.resize(1);
  one.CSets.resize(1);
  one.WOSet.resize(1);
  one.POSet.resize(1);
  one.COSet.resize(1);
  std::stringstream t;
  ASSERT_TRUE(one.WriteObject(t));
  std::string withOne = t.str();
  const std::string marker("\x01\x00\x00\x00\x00\x00\x00\x00", 8);  // one round of zero matrices
  const auto at = withOne.find(marker);
  ASSERT_NE(at, std::string::npos);
  withOne.replace(at, 4, std::string("\xff\xff\xff\x7f", 4));
  OPLSCrossvalidationData target;
  std::stringstream damaged(withOne);
  EXPECT_FALSE(target.ReadObject(damaged));
  EXPECT_EQ(target.SizeRounds(), 0);
}

TEST(OplsCrossValidationTest, ColumnWithoutVariationHasQ2OfOne) {
  // The second response is all zero: its own sum of squares is zero, and its
  // Q2 is 1, not the infinity the other column's PRESS would make of it.
  const Matrix all = Generated(18, 8, 61, 3);
  const Matrix X = Columns(all, 1, 6);
  Matrix Y = Columns(all, 7, 8);
  for (int i = 1; i <= Y.SizeRows(); ++i) Y(i, 2, 0.0f);
  OPLSCrossValidation cv(&X, &Y, 1, 6, nullptr, nullptr);
  const float q2first = (*cv.GetQ2YVarCum())[1];
  EXPECT_TRUE(std::isfinite(q2first));
  EXPECT_NE(q2first, -99.0f);
  EXPECT_EQ((*cv.GetQ2YVarCum())[2], 1.0f);
  EXPECT_TRUE(std::isfinite(cv.GetQ2TotCum()));
  cv.NextComponent(nullptr);
  EXPECT_EQ((*cv.GetQ2YVarCum())[2], 1.0f);
  // All of Y zero: the whole-block Q2 is 1 as well.
  Matrix zero = Columns(Y, 2, 2);
  OPLSCrossValidation flat(&X, &zero, 1, 3, nullptr, nullptr);
  EXPECT_EQ(flat.GetQ2TotCum(), 1.0f);
  EXPECT_EQ((*flat.GetQ2YVarCum())[1], 1.0f);
  // With two responses a training block without any Y variation leaves the
  // principal component of Y'X undefined: refused as an error.
  Matrix zeros(Y);
  zeros.SetAllValues(0.0f);
  EXPECT_THROW(OPLSCrossValidation(&X, &zeros, 1, 3, nullptr, nullptr), NCError);
}

TEST(OplsCrossValidationTest, GroupsRoundsAndTheQ2Limit) {
  const Matrix all = Generated(7, 5, 67, 2);
  const Matrix X = Columns(all, 1, 4);
  const Matrix Y = Columns(all, 5, 5);
  // Default groups with 7 observations and 3 rounds: observation i in group
  // i mod 3.
  OPLSCrossValidation three(&X, &Y, 1, 3, nullptr, nullptr);
  const Groups& groups = *three.GetGroups();
  const int expected[] = {1, 2, 0, 1, 2, 0, 1};
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(groups[i], expected[i - 1]) << i;
  // More rounds than observations: one observation out per round.
  OPLSCrossValidation many(&X, &Y, 1, 50, nullptr, nullptr);
  EXPECT_EQ(many.SizeCVRounds(), 7);
  EXPECT_EQ(many.GetYPred()->GetNumMisVal(), 0);
  // An observation in no round's group stays in every training set and is
  // never predicted; its missing residual takes no part in PRESS.
  Groups own(7, 0);
  const int given[] = {0, 1, 2, 0, 1, 2, 9};
  for (int i = 1; i <= 7; ++i) own(i) = given[i - 1];
  OPLSCrossValidation outside(&X, &Y, 1, 3, nullptr, &own);
  EXPECT_EQ((*outside.GetYPred())[7][1], -99.0f);
  EXPECT_EQ(outside.GetYPredResiduals()[7][1], -99.0f);
  EXPECT_TRUE(std::isfinite(outside.GetQ2TotCum()));
  EXPECT_NE(outside.GetQ2TotCum(), -99.0f);
  for (int r = 1; r <= 3; ++r) EXPECT_NE((*outside.GetTSets())[0][r][7], -99.0f) << r;

  EXPECT_FLOAT_EQ(three.GetQ2Lim(), 0.05f);
  for (int n : {100, 101}) {
    const Matrix big = Generated(n, 4, 71, 2);
    const Matrix bx = Columns(big, 1, 3);
    const Matrix by = Columns(big, 4, 4);
    OPLSCrossValidation cv(&bx, &by, 1, 2, nullptr, nullptr);
    EXPECT_FLOAT_EQ(cv.GetQ2Lim(), n <= 100 ? 0.05f : 0.0f) << n;
  }
}

TEST(OplsCrossValidationTest, RoundsAlignTheirSignsWithTheFirstRound) {
  const Matrix all = Generated(20, 8, 73, 4);
  const Matrix X = Columns(all, 1, 6);
  const Matrix Y = Columns(all, 7, 8);
  OPLSCrossValidation cv(&X, &Y, 2, 5, nullptr, nullptr);
  cv.NextComponent(nullptr);
  const OPLSCrossvalidationData& data = *cv.GetData();
  for (int r = 1; r < 5; ++r) {
    for (int a = 1; a <= 2; ++a)
      EXPECT_GE(data.WSets[r].back()[a] * data.WSets[0].back()[a], 0.0) << r << "," << a;
    EXPECT_GE(data.WOSet[r][1] * data.WOSet[0][1], 0.0) << r;
  }
}

TEST(OplsCrossValidationTest, BreakRequestsAbortWithLevelTwo) {
  const Matrix all = Generated(12, 5, 79, 2);
  const Matrix X = Columns(all, 1, 4);
  const Matrix Y = Columns(all, 5, 5);
  OPLSCrossValidation cv(&X, &Y, 1, 3, nullptr, nullptr);
  for (bool first : {true, false}) {
    NCProgress progress("cross-validation", 0, 1);
    NCProgress::RequestBreak();
    try {
      if (first)
        OPLSCrossValidation broken(&X, &Y, 1, 3, &progress, nullptr);
      else
        cv.NextComponent(&progress);
      ADD_FAILURE() << "no error, first " << first;
    } catch (const NCError& e) {
      EXPECT_STREQ(e.Why().GetString(), "OPLS cross validation aborted.");
      EXPECT_EQ(e.GetLevel(), 2);
    }
    NCProgress::ClearBreak();
  }
}

TEST(OplsCrossValidationTest, RefusedInput) {
  const Matrix all = Generated(10, 5, 83, 2);
  const Matrix X = Columns(all, 1, 4);
  const Matrix Y = Columns(all, 5, 5);
  Groups shortGroups(5, 0);
  EXPECT_THROW(OPLSCrossValidation(&X, &Y, 0, 3, nullptr, nullptr), NCError);
  EXPECT_THROW(OPLSCrossValidation(&X, &Y, 1, 0, nullptr, nullptr), NCError);
  EXPECT_THROW(OPLSCrossValidation(&X, &Y, 1, 3, nullptr, &shortGroups), NCError);
  const OPLSCrossvalidationData empty;
  EXPECT_THROW(OPLSCrossValidation(&X, &Y, &empty, nullptr), NCError);
  // Stored round models of other blocks.
  OPLSCrossValidation cv(&X, &Y, 1, 3, nullptr, nullptr);
  const Matrix wider = Generated(10, 6, 89, 2);
  EXPECT_THROW(OPLSCrossValidation(&wider, &Y, cv.GetData(), nullptr).NextComponent(nullptr), NCError);
}
