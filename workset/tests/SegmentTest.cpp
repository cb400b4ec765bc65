// The pipe segments: scaling, transformation, expansion and batch
// pre-processing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "numeric/scaling/TransformStruct.h"
#include "workset/pipes/BatchPreProcessSegment.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/ExpandSegment.h"
#include "workset/pipes/ScaleSegment.h"
#include "workset/pipes/ScaleStruct.h"
#include "workset/pipes/TransformSegment.h"
#include "workset/tests/WorksetTestSupport.h"

using worksettest::Column;
using worksettest::M;
using worksettest::Matrix;
using worksettest::Term;

namespace {

BlockData Block(const std::vector<std::vector<float>>& rows, const std::vector<ColumnTerm>& terms) {
  BlockData block;
  block.values = Matrix(rows);
  for (const ColumnTerm& t : terms) block.terms.AppendTerm(t);
  return block;
}


}  // namespace

TEST(ScaleSegmentTest, ForwardSkipsUnknownTermsAndBlanksWhatHasNoCentre) {
  ScaleSegment segment(nullptr, ScaleSegment::BaseScaler);
  segment.AddScale(new ColumnTerm(Term({1})), 2.0f, 1.0f);
  segment.AddScale(new ColumnTerm(Term({2})), 1.0f, M);
  segment.AddScale(new ColumnTerm(Term({9})), 1.0f, 0.0f);
  BlockData block = Block({{3, 5}, {M, 6}}, {Term({1}), Term({2})});
  ASSERT_TRUE(segment.Forward(block, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(Column(block.values, 1), (std::vector<float>{4, M}));
  EXPECT_EQ(Column(block.values, 2), (std::vector<float>{M, M}));

  // Per-observation centres replace the stored offset; a missing centre blanks the value.
  BlockData centred = Block({{3}, {4}}, {Term({1})});
  ColumnTerms centringTerms;
  centringTerms.AppendTerm(Term({1}));
  const NCDataMatrix<float> centres = Matrix({{2}, {M}});
  segment.Forward(centred, nullptr, &centres, &centringTerms, nullptr, nullptr);
  EXPECT_EQ(Column(centred.values, 1), (std::vector<float>{2, M}));
  // Back uses the stored offset where the centre is missing.
  NCDataMatrix<float> values = Matrix({{2}, {2}});
  segment.Back(&values, &centringTerms, nullptr, &centres);
  EXPECT_EQ(Column(values, 1), (std::vector<float>{3, 2}));
}

// A run of adjacent columns with plain offsets and weights is scaled in one
// sweep; its cells must be the same bits as those scaled entry by entry
// (here forced by a last entry without a weight), edge values included.
TEST(ScaleSegmentTest, ForwardSweepGivesTheEntryByEntryBits) {
  const float largest = std::numeric_limits<float>::max();
  const float inf = std::numeric_limits<float>::infinity();
  // Nine columns: two sweeps of four cells and one left over.
  const std::vector<float> offsets{0.0f, 1.0f, -2.5f, 1e-7f, 3.3f, -largest, 0.1f, 7.0f, 1.0f};
  const std::vector<float> weights{1.0f, 1.0f, 0.37f, 3e5f, 1.0f / 3.0f, 1.0f, 1e30f, -2.0f, 1.0f};
  const std::vector<std::vector<float>> rows{
      {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f},
      {M, M, 0.3f, M, -1.7f, largest, M, -45.5f, -98.0f},  // -98 - 1 lands on the marker
      {-98.0f, -98.0f, 1e-3f, inf, -inf, largest, 1e20f, 0.0f, M},
      {0.1f, -0.1f, 123456.7f, -3e-5f, 2.2f, 1e38f, -1e10f, 1e38f, 1e-30f},
  };
  std::vector<ColumnTerm> terms;
  for (unsigned long v = 1; v <= 10; ++v) terms.push_back(Term({v}));
  const auto scaled = [&](bool sweep) {
    ScaleSegment segment(nullptr, ScaleSegment::BaseScaler);
    for (std::size_t c = 0; c < offsets.size(); ++c)
      segment.AddScale(new ColumnTerm(Term({c + 1})), weights[c], offsets[c]);
    // The tenth column's entry: plain, or without a weight, which blanks it.
    segment.AddScale(new ColumnTerm(Term({10})), sweep ? 1.0f : M, 0.0f);
    std::vector<std::vector<float>> wide = rows;
    for (auto& row : wide) row.push_back(1.0f);
    BlockData block = Block(wide, terms);
    EXPECT_TRUE(segment.Forward(block, nullptr, nullptr, nullptr, nullptr, nullptr));
    return block.values;
  };
  const NCDataMatrix<float> swept = scaled(true);
  const NCDataMatrix<float> byEntry = scaled(false);
  for (int r = 1; r <= static_cast<int>(rows.size()); ++r)
    for (int c = 1; c <= 9; ++c) {
      const float a = swept[r][c], b = byEntry[r][c];
      EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "row " << r << " column " << c << ": " << a << " / " << b;
    }
  EXPECT_EQ(swept.GetNumMisVal(), byEntry.GetNumMisVal() - static_cast<int>(rows.size()));
  // What the edges become: missing stays missing, a real -99 moves below
  // the marker, out of range and infinite become missing.
  EXPECT_EQ(swept[2][1], M);
  EXPECT_EQ(swept[2][9], std::nextafter(-99.0f, -inf));
  EXPECT_EQ(swept[3][1], -98.0f);
  EXPECT_EQ(swept[3][2], std::nextafter(-99.0f, -inf));
  EXPECT_EQ(swept[3][4], M);
  EXPECT_EQ(swept[3][5], M);
  EXPECT_EQ(swept[3][6], M) << "largest + largest is beyond float";
  EXPECT_EQ(swept[3][7], M) << "1e50 is beyond float";
  EXPECT_EQ(swept[1][8], -2.0f);
  int missing = 0;
  for (int r = 1; r <= swept.SizeRows(); ++r)
    for (int c = 1; c <= swept.SizeColumns(); ++c) missing += swept[r][c] == M ? 1 : 0;
  EXPECT_EQ(swept.GetNumMisVal(), missing);
}

TEST(ScaleSegmentTest, BackCleansNearZeroValuesOfLongColumns) {
  ScaleSegment segment(nullptr, ScaleSegment::ExpandedScaler);
  segment.AddScale(new ColumnTerm(Term({1})), 1.0f, 0.0f);
  segment.AddScale(new ColumnTerm(Term({2})), 0.0f, 0.0f);
  ColumnTerms terms;
  terms.AppendTerm(Term({1}));
  terms.AppendTerm(Term({2}));
  NCDataMatrix<float> six = Matrix({{1e-7f, 1}, {5, 1}, {1e-7f, 1}, {5, 1}, {5, 1}, {5, 1}});
  segment.Back(&six, &terms, nullptr, nullptr);
  EXPECT_EQ(Column(six, 1), (std::vector<float>{0, 5, 0, 5, 5, 5}));
  EXPECT_EQ(Column(six, 2), (std::vector<float>(6, M)));
  NCDataMatrix<float> four = Matrix({{1e-7f, 1}, {5, 1}, {5, 1}, {5, 1}});
  segment.Back(&four, &terms, nullptr, nullptr);
  EXPECT_FLOAT_EQ(four[1][1], 1e-7f);
}

TEST(ScaleSegmentTest, BackCarriesTheRangeOverFromColumnToColumn) {
  // Column 2 alone never reaches 1 in magnitude, so its near-zero value is
  // kept; after column 1 has reached 5 in the same call it is cleaned.
  ScaleSegment segment(nullptr, ScaleSegment::ExpandedScaler);
  segment.AddScale(new ColumnTerm(Term({1})), 1.0f, 0.0f);
  segment.AddScale(new ColumnTerm(Term({2})), 1.0f, 0.0f);
  ColumnTerms both, second;
  both.AppendTerm(Term({1}));
  both.AppendTerm(Term({2}));
  second.AppendTerm(Term({2}));
  const std::vector<float> small{1e-7f, 0.5f, -0.5f, 0.25f, 0.5f, 0.5f};
  NCDataMatrix<float> alone(6, 1, 0.0f), together(6, 2, 0.0f);
  for (int r = 1; r <= 6; ++r) {
    alone(r, 1, small[static_cast<std::size_t>(r - 1)]);
    together(r, 1, 5.0f);
    together(r, 2, small[static_cast<std::size_t>(r - 1)]);
  }
  segment.Back(&alone, &second, nullptr, nullptr);
  EXPECT_FLOAT_EQ(alone[1][1], 1e-7f);
  segment.Back(&together, &both, nullptr, nullptr);
  EXPECT_EQ(together[1][2], 0.0f);
  EXPECT_EQ(together[2][2], 0.5f);
}

TEST(ScaleSegmentTest, WeightsOffsetsStreamAndRemoval) {
  ScaleSegment segment(nullptr, ScaleSegment::BaseScaler);
  segment.AddScale(new ColumnTerm(Term({1})), 2.0f, 1.0f);
  segment.AddScale(new ColumnTerm(Term({2})), 3.0f, 5.0f);
  ColumnTerms terms;
  for (const ColumnTerm& t : {Term({2}), Term({7}), Term({1})}) terms.AppendTerm(t);
  const NCDataVector<float> weights = segment.GetTermWeights(&terms);
  EXPECT_EQ((std::vector<float>{weights[1], weights[2], weights[3]}), (std::vector<float>{3, 1, 2}));
  const NCDataVector<float> offsets = segment.GetTermOffsets(&terms);
  EXPECT_EQ((std::vector<float>{offsets[1], offsets[2], offsets[3]}), (std::vector<float>{5, 0, 1}));
  const ColumnTerm two = Term({2});
  EXPECT_EQ(segment.GetWeight(&two), 3.0f);

  ScaleSegment back;
  ASSERT_TRUE(worksettest::ReadBytes(worksettest::Bytes(segment), back));
  EXPECT_EQ(back.GetType(), ScaleSegment::BaseScaler);
  ASSERT_EQ(back.Size(), 2);
  EXPECT_EQ(back.GetWeight(&two), 3.0f);
  EXPECT_EQ(worksettest::Bytes(back), worksettest::Bytes(segment));

  PipeSegment::TermPointerList remove;
  remove.emplace_back(new ColumnTerm(Term({2})));
  remove.emplace_back(new ColumnTerm(Term({8})));
  back.RemoveColumnTerms(remove);
  EXPECT_EQ(back.Size(), 1);
  EXPECT_EQ(back.GetWeight(&two), M);
}

TEST(ScaleStructTest, NamesAndRecords) {
  EXPECT_STREQ(ScaleStruct().GetScaleName(), "UV");
  EXPECT_STREQ(ScaleStruct(5, 0, 1, 0, 0, M).GetScaleName(), "");
  EXPECT_STREQ(ScaleStruct(4, 2, 1, 0, 0, M).GetScaleName(), "Lag");
  EXPECT_STREQ(ScaleStruct::GetBlockScaleTypeName(1), "1/sqrt");
  const ScaleStruct scale(2, 1, 0.5f, 1, 3, 7.0f);
  ScaleStruct back;
  ASSERT_TRUE(worksettest::ReadBytes(worksettest::Bytes(scale), back));
  EXPECT_EQ(back, scale);
}

TEST(TransformSegmentTest, LostValuesBecomeWarnings) {
  MemoryProject project;
  const unsigned long a = datasettest::AddVariable(project, "A");
  TransformSegment segment(&project);
  segment.AddTransform(worksettest::Log10Transform(), Term({a}));
  segment.AddTransform(worksettest::Log10Transform(), Term({a + 1000}));
  BlockData block = Block({{100}, {-1}, {M}, {0}}, {Term({a})});
  ASSERT_TRUE(segment.Forward(block, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(Column(block.values, 1), (std::vector<float>{2, M, M, M}));
  EXPECT_STREQ(segment.GetWarnings(), "2 values could not be transformed for 'A'.\n");
  BlockData clean = Block({{10}}, {Term({a})});
  segment.Forward(clean, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_STREQ(segment.GetWarnings(), "");

  TransformSegment back;
  ASSERT_TRUE(worksettest::ReadBytes(worksettest::Bytes(segment), back));
  EXPECT_EQ(back.Size(), 2);
  EXPECT_EQ(back.GetProject(), nullptr);
  PipeSegment::TermPointerList remove;
  remove.emplace_back(new ColumnTerm(Term({a})));
  back.RemoveColumnTerms(remove);
  ASSERT_EQ(back.Size(), 1);
  EXPECT_EQ(back.GetColumnTerms()[1], Term({a + 1000}));
  back.Clear();
  EXPECT_EQ(back.Size(), 0);
}

TEST(ExpandSegmentTest, ProductsOfPresentFactors) {
  ExpandSegment segment(nullptr);
  segment.AppendTerm(Term({1, 1}));
  segment.AppendTerm(Term({1, 2}));
  segment.AppendTerm(Term({9, 1}));
  segment.AppendTerm(Term({1, 9}));
  BlockData block = Block({{2, 5}, {-3, M}}, {Term({1}), Term({2})});
  ASSERT_TRUE(segment.Forward(block, nullptr, nullptr, nullptr, nullptr, nullptr));
  ASSERT_EQ(block.values.SizeColumns(), 6);
  EXPECT_EQ(Column(block.values, 3), (std::vector<float>{4, 9}));
  EXPECT_EQ(Column(block.values, 4), (std::vector<float>{10, M}));
  EXPECT_EQ(Column(block.values, 5), (std::vector<float>{M, M}));
  EXPECT_EQ(Column(block.values, 6), (std::vector<float>{2, -3}));
  EXPECT_EQ(block.terms[6], Term({1, 9}));
  NCDataMatrix<float> copy = block.values;
  EXPECT_TRUE(segment.Back(&copy, &block.terms, nullptr, nullptr));
  EXPECT_EQ(Column(copy, 3), Column(block.values, 3));
}

TEST(BatchSegmentTest, RepairMakesValuesAdvance) {
  MemoryProject project;
  BatchImportSettings settings;
  const NCIntegralVector<unsigned long, 0> ids = worksettest::AddBatchRows(project, settings, {"b1", "b1", "b1", "b1"});
  const BatchPreProcessSegment segment(&project, nullptr, 0);
  NCDataMatrix<float> values = Matrix({{0, 7}, {1, 7}, {1, 7}, {3, 7}});
  ASSERT_TRUE(segment.Forward(values, nullptr, &ids, nullptr));
  const std::vector<float> repaired = Column(values, 1);
  EXPECT_FLOAT_EQ(repaired[2], 1.015f);
  EXPECT_EQ(repaired[0], 0.0f);
  EXPECT_EQ(repaired[1], 1.0f);
  EXPECT_EQ(repaired[3], 3.0f);
  EXPECT_EQ(Column(values, 2), (std::vector<float>(4, 7)));
  EXPECT_EQ(segment.GetStartMaturity(), 0.0f);
  EXPECT_EQ(segment.GetStopMaturity(), 3.0f);
}

TEST(BatchSegmentTest, ShiftAndNormalizePerBatch) {
  MemoryProject project;
  BatchImportSettings settings;
  const NCIntegralVector<unsigned long, 0> ids =
      worksettest::AddBatchRows(project, settings, {"b1", "b1", "b1", "b2", "b2", "b2"});
  const BatchPreProcessSegment segment(&project, nullptr, BatchYVarTreatment::Shifted | BatchYVarTreatment::Normalized);
  // The second batch's first value is missing: it shifts by its first present value.
  NCDataMatrix<float> values = Matrix({{2}, {3}, {4}, {M}, {10}, {14}});
  ASSERT_TRUE(segment.Forward(values, nullptr, &ids, nullptr));
  const std::vector<float> out = Column(values, 1);
  EXPECT_FLOAT_EQ(segment.GetStartMaturity(), 0.0f);
  EXPECT_FLOAT_EQ(out[0], segment.GetNormalizeOffset());
  EXPECT_FLOAT_EQ(out[2], segment.GetNormalizeOffset() + segment.GetNormalizeScale());
  EXPECT_EQ(out[3], M);
  EXPECT_FLOAT_EQ(out[5], segment.GetNormalizeOffset() + segment.GetNormalizeScale());

  NCStringVector keep(std::vector<CString>{CString("B2")});
  const BatchPreProcessSegment named(&project, nullptr, BatchYVarTreatment::Shifted | BatchYVarTreatment::Normalized);
  NCDataMatrix<float> kept = Matrix({{2}, {3}, {4}, {M}, {10}, {14}});
  named.Forward(kept, nullptr, &ids, &keep);
  EXPECT_EQ(Column(kept, 1)[5], 4.0f);

  BatchPreProcessSegment back;
  ASSERT_TRUE(worksettest::ReadBytes(worksettest::Bytes(segment), back));
  EXPECT_EQ(back.GetAverageLength(), segment.GetAverageLength());
  EXPECT_EQ(back.GetNormalizeScale(), segment.GetNormalizeScale());
}

TEST(BatchSegmentTest, TreatmentByNameAndText) {
  MemoryProject project;
  datasettest::Fixture table;
  struct Case {
    const char* name;
    int stored;
    int expected;
  };
  for (const Case& c : {Case{"$TIME", 8, 4}, Case{"Batch Time", 8, 6}, Case{"$x", 8, 0}, Case{"y", 8, 3},
                        Case{"y", 5, 5}}) {
    const unsigned long id = datasettest::AddVariable(table.project, c.name);
    table.project.variables[id]->SetTreatment(c.stored);
    datasettest::DataSetHolder dataSet(table.Make());
    EXPECT_EQ(BatchYVarTreatment::GetDefaultTreatment(id, dataSet.get()), c.expected) << c.name;
  }
  EXPECT_STREQ(BatchYVarTreatment::ToString(3), "smoothed and shifted");
  EXPECT_STREQ(BatchYVarTreatment::ToString(7), "smoothed, shifted and normalized");
  EXPECT_STREQ(BatchYVarTreatment::ToString(16), "Y variable for PLS or PLS-Class models.");
  EXPECT_STREQ(BatchYVarTreatment::ToString(17), "smoothed");
  EXPECT_EQ(BatchYVarTreatment::GetTreatmentFromVariableNameForBackwardsCompatibility("y [rel.smoothed]"), 3);
  EXPECT_EQ(BatchYVarTreatment::GetTreatmentFromVariableNameForBackwardsCompatibility("$TimeB"), 0);
}
