// The batch model's own rules: significance by explained X variation, the
// T2 limit counted in batches (against scipy, reference/batch_t2crit.py),
// trajectories aligned on the common maturity grid with their averages
// over batches, and the "BATCHMODEL" record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "dataset/batch/BatchAlignment.h"
#include "model/batch/NCBatchModel.h"
#include "model/pls/NCPLSModel.h"
#include "model/tests/PLSModelTestSupport.h"
#include "model/tests/RecordTestSupport.h"
#include "numeric/containers/MissingValue.h"

namespace {

// The limit is F · A · (B - 1) / (B - A). For A = 2 and B = 10 that is 4.458970 · 18 / 8 =
// 10.032683; for A = 1 the factor is 1 and the limit equals F.
TEST(BatchModelRules, CriticalT2CountsBatches) {
  // F quantiles from scipy.stats.f.isf(level, A, B - A).
  struct Case {
    int A, B;
    float level;
    double F, expected;
  };
  const Case cases[] = {{2, 10, 0.05f, 4.458970, 10.032683},
                        {2, 10, 0.01f, 8.649111, 19.460499},
                        {1, 10, 0.05f, 5.117355, 5.117355},
                        {3, 12, 0.05f, 3.862548, 14.162677}};
  for (const Case& c : cases) {
    const float t2 = NCBatchModel::BatchT2Crit(c.A, c.B, c.level);
    // Checked against the tabulated limit and again against the formula, so a slip in the table
    // shows up as well. The tolerance is relative, as the limits differ in size.
    EXPECT_NEAR(t2, c.expected, 2e-4 * c.expected) << c.A << " " << c.B << " " << c.level;
    EXPECT_NEAR(t2, c.F * c.A * (c.B - 1) / (c.B - c.A), 2e-4 * c.expected);
  }
  // Three batches for two components give no limit, although B - A is still 1; neither does a
  // model without components.
  EXPECT_EQ(NCBatchModel::BatchT2Crit(2, 3, 0.05f), -99.0f);
  EXPECT_EQ(NCBatchModel::BatchT2Crit(0, 10, 0.05f), -99.0f);
}

// Several rows come in pairs that differ only in the last statistic, so that the expected answer
// turns on it: after 90%, 8% is enough for a second component and 5% is not; for the fifth, 4% is
// enough and 2% is not.
TEST(BatchModelRules, SignificanceByExplainedXVariation) {
  struct Case {
    const char* what;
    int A, K, N;
    float r2xCum1, r2xCum2, r2x;
    SignificanceE::Significance expected;
  };
  const Case cases[] = {
      {"one component, whatever the statistics", 1, 10, 20, 0.0f, 0.0f, 0.0f, SignificanceE::RB1},
      {"one component of one variable", 1, 1, 20, 0.0f, 0.0f, 0.9f, SignificanceE::N3},
      {"sixteen components", 16, 100, 100, 0.5f, 0.4f, 0.1f, SignificanceE::NB1},
      {"six of eleven variables", 6, 11, 100, 0.5f, 0.4f, 0.1f, SignificanceE::NB1},
      {"second after 90%, explaining 8%", 2, 10, 20, 0.9f, 0.0f, 0.08f, SignificanceE::RB1},
      {"second after 90%, explaining 5%", 2, 10, 20, 0.9f, 0.0f, 0.05f, SignificanceE::NS},
      {"third after 60%", 3, 10, 20, 0.6f, 0.5f, 0.01f, SignificanceE::RB1},
      {"fourth: two back at 90%, explaining 6%", 4, 10, 20, 0.92f, 0.9f, 0.06f, SignificanceE::RB1},
      {"fifth after 60%, explaining 4%", 5, 10, 10, 0.6f, 0.5f, 0.04f, SignificanceE::RB2},
      {"fifth after 60%, explaining 2%", 5, 10, 10, 0.6f, 0.5f, 0.02f, SignificanceE::NS},
  };
  // The text of the row is added to the message, since the loop goes on after a failure and the
  // numbers alone would not tell which rule broke.
  for (const Case& c : cases)
    EXPECT_EQ(NCBatchModel::BatchSignificance(c.A, c.K, c.N, c.r2xCum1, c.r2xCum2, c.r2x), c.expected) << c.what;
}

TEST(BatchModelRules, ABatchWithoutValuesLeavesTheOtherAveragesAlone) {
  NCDataVector<float> maturity, values;
  const float batchValues[3][4] = {{1, 2, 3, 4}, {-99, -99, -99, -99}, {3, 4, 5, 6}};
  NCIntegralVector<int, -99> beginnings;
  for (int b = 0; b < 3; ++b) {
    // Beginnings count observations from 1, so three batches of four start at 1, 5 and 9.
    beginnings.push_back(b * 4 + 1);
    for (int i = 0; i < 4; ++i) {
      maturity.push_back(static_cast<float>(i));
      values.push_back(batchValues[b][i]);
    }
  }
  BatchAligner aligner;
  aligner.Init(&maturity, &beginnings, false);
  const NCDataVector<float>* grid = aligner.GetTimeMaturityVector();
  // These two stop the test, because the code below dereferences the grid and relies on its size.
  ASSERT_NE(grid, nullptr);
  ASSERT_GE(grid->Size(), 2);
  const NCDataMatrix<float> aligned = NCBatchModel::AlignBatches(aligner, values, maturity, beginnings);
  ASSERT_EQ(aligned.SizeRows(), 3);
  ASSERT_EQ(aligned.SizeColumns(), grid->Size());
  NCDataVector<float> average, stdDev;
  NCBatchModel::AlignedColumnStatistics(aligned, average, stdDev);
  for (int p = 1; p <= grid->Size(); ++p) {
    // The empty batch keeps its row, filled with missing values, so the rows still match the batch
    // numbers.
    EXPECT_EQ(aligned[2][p], -99.0f) << p;
    // Batches 1 and 3 run parallel, two apart, along the grid.
    EXPECT_NEAR(aligned[3][p] - aligned[1][p], 2.0f, 1e-5) << p;
    EXPECT_NEAR(average[p], aligned[1][p] + 1.0f, 1e-5) << p;
    // Two values 2 apart lie 1 from their mean, so with the divisor n - 1 the deviation is √(2 /
    // 1). Had the empty batch been counted, both this and the average would differ.
    EXPECT_NEAR(stdDev[p], std::sqrt(2.0f), 1e-5) << p;
  }
  // One value at a grid point: that value, and no spread.
  NCDataMatrix<float> single(2, 1, -99.0f);
  single(1, 1, 5.0f);
  NCBatchModel::AlignedColumnStatistics(single, average, stdDev);
  EXPECT_EQ(average[1], 5.0f);
  EXPECT_EQ(stdDev[1], -99.0f);
}

TEST(BatchModelRecord, WritesTheAlignerAfterThePLSRecordAndRefusesAnUnknownVersion) {
  NCBatchModel model(3, nullptr, nullptr);
  const std::string bytes = modelrecordtest::Bytes(model);
  // The record opens with a two-byte length of 10, the ten letters and a two-byte version 2, 14
  // bytes in all. The lengths are passed explicitly because the strings contain zero bytes, and
  // the literal is split so that the B and A of the name are not read as part of the hex escape.
  ASSERT_EQ(bytes.substr(0, 14), std::string("\x0a\x00" "BATCHMODEL\x02\x00", 14));
  EXPECT_EQ(bytes.substr(14, 7), std::string("\x03\x00PLS\x05\x00", 7));
  EXPECT_NE(bytes.find("Aligner"), std::string::npos);
  std::string newer = bytes;
  const std::uint16_t three = 3;
  // Offset 12 is the version, after 2 bytes of length and 10 of name; the rest of the record stays
  // valid, so only the version can cause the refusal.
  std::memcpy(newer.data() + 12, &three, 2);
  NCBatchModel refused(3, nullptr, nullptr);
  EXPECT_FALSE(modelrecordtest::Read(newer, refused));
}

class BatchModelRecordFile : public plstest::PLSProjectFixture {};

TEST_F(BatchModelRecordFile, ReadsTheAlignerOfAVersionOneRecord) {
  // Version 1 kept the PLS record, a flag byte, the flag's matrix when it
  // was set, and then the aligner without a directory around it.
  plstest::PLSHold fitted = TableModel(plstest::LatentTable(15, 4, 1, 7), 1, false);
  ASSERT_TRUE(fitted);
  fitted->AutoFit(nullptr);
  NCDataVector<float> maturity;
  NCIntegralVector<int, -99> beginnings;
  for (int b = 0; b < 3; ++b) {
    beginnings.push_back(b * 5 + 1);
    // The batches last 4, 4.4 and 4.8, so the aligner has different lengths to bring onto one
    // grid.
    for (int i = 0; i < 5; ++i) maturity.push_back(static_cast<float>(i) * (1.0f + 0.1f * b));
  }
  BatchAligner stored;
  stored.Init(&maturity, &beginnings, false);
  // Makes sure the comparison at the end is not between two empty grids.
  ASSERT_GE(stored.GetTimeMaturityVector()->Size(), 2);
  const NCDataMatrix<float> dropped(2, 3, 1.5f);
  for (const bool withMatrix : {false, true}) {
    SCOPED_TRACE(withMatrix ? "with the matrix" : "without the matrix");
    std::ostringstream record(std::ios::binary);
    modelrecordtest::WriteTag(record, "BATCHMODEL", 1);
    // Written in place: the directories inside hold positions in the stream.
    record << static_cast<const UStreamBase&>(*fitted);
    record.put(withMatrix ? 1 : 0);
    if (withMatrix) record << dropped;
    record << static_cast<const UStreamBase&>(stored);
    NCBatchModel model(1, nullptr, nullptr);
    ASSERT_TRUE(modelrecordtest::Read(record.str(), model));
    EXPECT_EQ(model.GetComponents(), fitted->GetComponents());
    ASSERT_NE(model.GetBatchAligner()->GetTimeMaturityVector(), nullptr);
    // The aligner comes last, so it only matches if the flag byte, and the matrix when present,
    // were read to their exact length.
    EXPECT_TRUE(*model.GetBatchAligner()->GetTimeMaturityVector() == *stored.GetTimeMaturityVector());
    EXPECT_EQ(model.GetBatchAligner()->IsAscending(), stored.IsAscending());
  }
}

}  // namespace
