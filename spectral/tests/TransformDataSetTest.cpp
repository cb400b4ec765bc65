/*
 * Runs spectral filters over a dataset of five variables and checks where the outputs land, what
 * is saved and what stays untouched when a step is refused. A filter first gets the IDs it reads
 * and the IDs it writes; TransformDataSet then changes the dataset and answers true or false.
 * Filters that make no new variables write in place, while the columns of NeighbourSums go behind
 * the rest. The last tests need no dataset and look at the filter base: index lookup, stream
 * record, use count and registry.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "spectral/RowCenterTransform.h"
#include "spectral/SNVModel.h"
#include "spectral/tests/SpectralTestSupport.h"

namespace {

using spectraltest::IDs;
using spectraltest::Values;

// A filter whose outputs are new variables: the sums of neighbouring input
// columns (one column fewer than its input), or a shape of its choice.
class NeighbourSums : public SpectralModel {
public:
  // extraRows makes the result too tall on purpose. With 1, two input rows yield three, the last
  // all zeros because Transform fills only the input's rows.
  explicit NeighbourSums(int extraRows = 0) : m_extraRows(extraRows) {}
  std::string GetModelSummary(const ModelProject*) const override { return std::string(); }
  CString GetTransformedVariablePreefix(int) const override { return CString("SUM:"); }
  const char* GetTransformName() const override { return "Sums"; }
  NCDataMatrix<float> Transform(const NCDataMatrix<float>* data) const override {
    // One column fewer than the input, so the filter's transformed IDs must be one fewer than its
    // originals: three inputs need two IDs.
    NCDataMatrix<float> out(data->SizeRows() + m_extraRows, data->SizeColumns() - 1, 0.0f);
    for (int r = 1; r <= data->SizeRows(); ++r)
      for (int c = 1; c < data->SizeColumns(); ++c) out(r, c, (*data)[r][c] + (*data)[r][c + 1]);
    return out;
  }
  // True selects appending: the input columns are taken out and the outputs go to the end, instead
  // of standing where the inputs stood.
  bool TransformsToNewVariables() const override { return true; }
  EFilterType GetFilterType() const override { return FilterPlugin; }

private:
  int m_extraRows;
};

class TransformDataSet : public ::testing::Test {
protected:
  // Five variables V1..V5, two observations; cell (r, c) = 10 r + c.
  spectraltest::ProjectFixture fixture{2, 5};
  unsigned long V(int c) const { return fixture.varIDs[c]; }
  std::vector<float> Column(const NCDataSet& dataSet, int c) const { return datasettest::Column(dataSet, c); }
};

TEST_F(TransformDataSet, OutputsTakeThePlacesOfTheInputsInColumnOrder) {
  auto dataSet = fixture.Make();
  RowCenterTransform filter;
  // The filter reads V4 then V2 (its own order) and writes T4, T2.
  const unsigned long t4 = fixture.NewVariable("T4"), t2 = fixture.NewVariable("T2");
  // Both lists are set before the transform, and their order pairs them with the columns: the k-th
  // transformed ID names the k-th output, so T4 belongs to V4.
  filter.SetOriginalIDs(new SpectralModel::IDVector(IDs({V(4), V(2)})));
  filter.SetTransformedIDs(new SpectralModel::IDVector(IDs({t4, t2})));
  ASSERT_TRUE(filter.TransformDataSet(dataSet.get()));
  // Outputs go, in the filter's order, to the input columns in ascending
  // order: T4 at column 2, T2 at column 4.
  EXPECT_EQ(Values(dataSet->GetVariableIDs(-1)), (std::vector<unsigned long>{V(1), t4, V(3), t2, V(5)}));
  // Row 1 of the inputs is [14, 12] (filter order): centred [1, -1].
  EXPECT_EQ(Column(*dataSet, 2), (std::vector<float>{1, 1}));
  // Row 2 gives the same pair: inputs [24, 22] have mean 23, hence 1 and -1.
  EXPECT_EQ(Column(*dataSet, 4), (std::vector<float>{-1, -1}));
  EXPECT_EQ(Column(*dataSet, 1), (std::vector<float>{11, 21}));
  EXPECT_EQ(Column(*dataSet, 5), (std::vector<float>{15, 25}));
  EXPECT_EQ(fixture.project.calls.savedDataSets.size(), 1u);
}

TEST_F(TransformDataSet, NewVariablesFollowTheOthersAndOriginalsAreAppended) {
  auto dataSet = fixture.Make();
  NeighbourSums filter;
  const unsigned long s1 = fixture.NewVariable("S1"), s2 = fixture.NewVariable("S2");
  filter.SetOriginalIDs(new SpectralModel::IDVector(IDs({V(2), V(3), V(4)})));
  filter.SetTransformedIDs(new SpectralModel::IDVector(IDs({s1, s2})));
  // Asks for the inputs to be kept: they come back behind the outputs, in the filter's order.
  filter.SetIncludeOriginalData(true);
  ASSERT_TRUE(filter.TransformDataSet(dataSet.get()));
  EXPECT_EQ(Values(dataSet->GetVariableIDs(-1)),
            (std::vector<unsigned long>{V(1), V(5), s1, s2, V(2), V(3), V(4)}));
  EXPECT_EQ(Column(*dataSet, 3), (std::vector<float>{25, 45}));  // V2 + V3
  EXPECT_EQ(Column(*dataSet, 4), (std::vector<float>{27, 47}));  // V3 + V4
  EXPECT_EQ(Column(*dataSet, 5), (std::vector<float>{12, 22}));  // original V2
  EXPECT_EQ(Column(*dataSet, 7), (std::vector<float>{14, 24}));
  EXPECT_EQ(Column(*dataSet, 2), (std::vector<float>{15, 25}));
}

TEST_F(TransformDataSet, DatasetLackingAnInputIsLeftUnchanged) {
  auto dataSet = fixture.Make();
  SNVModel filter;
  // This variable exists in the project but is no column of the dataset; one missing input of
  // three is enough to refuse the whole filter.
  const unsigned long stranger = fixture.NewVariable("Elsewhere");
  filter.SetOriginalIDs(new SpectralModel::IDVector(IDs({V(1), stranger, V(3)})));
  filter.SetTransformedIDs(new SpectralModel::IDVector(IDs({V(1), stranger, V(3)})));
  const auto before = Values(dataSet->GetVariableIDs(-1));
  EXPECT_FALSE(filter.TransformDataSet(dataSet.get()));
  EXPECT_EQ(Values(dataSet->GetVariableIDs(-1)), before);
  EXPECT_EQ(Column(*dataSet, 1), (std::vector<float>{11, 21}));
  EXPECT_TRUE(fixture.project.calls.savedDataSets.empty());
}

TEST_F(TransformDataSet, OutputOfTheWrongShapeLeavesTheDatasetUnchanged) {
  const unsigned long s1 = fixture.NewVariable("S1"), s2 = fixture.NewVariable("S2"), s3 = fixture.NewVariable("S3");
  struct Case {
    int extraRows;
    std::vector<unsigned long> transformed;
  };
  // Each case breaks one dimension only: first three rows for two observations, with the IDs
  // right, then three IDs for two columns, with the rows right.
  for (const Case& c : {Case{1, {s1, s2}}, Case{0, {s1, s2, s3}}}) {
    auto dataSet = fixture.Make();
    NeighbourSums filter(c.extraRows);
    filter.SetOriginalIDs(new SpectralModel::IDVector(IDs({V(2), V(3), V(4)})));
    filter.SetTransformedIDs(new SpectralModel::IDVector(IDs(c.transformed)));
    const auto before = Values(dataSet->GetVariableIDs(-1));
    EXPECT_FALSE(filter.TransformDataSet(dataSet.get()));
    EXPECT_EQ(Values(dataSet->GetVariableIDs(-1)), before);
  }
}

TEST_F(TransformDataSet, RefusedRemovalStopsBeforeAnyChange) {
  auto dataSet = fixture.Make();
  // The listener refuses the removal of columns. It must exist before the transform starts and
  // live until it returns.
  datasettest::DataSetListener veto(true);
  RowCenterTransform filter;
  filter.SetOriginalIDs(new SpectralModel::IDVector(IDs({V(1), V(2), V(3)})));
  filter.SetTransformedIDs(new SpectralModel::IDVector(IDs({V(1), V(2), V(3)})));
  EXPECT_FALSE(filter.TransformDataSet(dataSet.get()));
  EXPECT_EQ(Values(dataSet->GetVariableIDs(-1)), Values(fixture.varIDs));
  EXPECT_EQ(Column(*dataSet, 1), (std::vector<float>{11, 21}));
}

TEST(SpectralModelBase, TransformedIndexVectorFollowsTheFiltersOrder) {
  SNVModel filter;
  filter.SetOriginalIDs(new SpectralModel::IDVector(IDs({7, 3, 5})));
  filter.SetTransformedIDs(new SpectralModel::IDVector(IDs({30, 50})));
  const SpectralModel::IDVector given = IDs({5, 9, 7, 3, 7});
  std::unique_ptr<SpectralModel::IndexVector> original(filter.GetTransformedIndexVector(&given, false));
  // 7 is found last at position 5, 3 at 4, 5 at 1; 9 is not the filter's.
  EXPECT_EQ(std::vector<int>(original->begin(), original->end()), (std::vector<int>{5, 4, 1}));
  const SpectralModel::IDVector outputs = IDs({50, 1, 30});
  // With true the lookup uses the transformed IDs: 30 stands at position 3 and 50 at position 1.
  // The foreign ID 1 leaves no entry.
  std::unique_ptr<SpectralModel::IndexVector> transformed(filter.GetTransformedIndexVector(&outputs, true));
  EXPECT_EQ(std::vector<int>(transformed->begin(), transformed->end()), (std::vector<int>{3, 1}));
}

TEST(SpectralModelBase, BaseRecordKeepsListsAndFlags) {
  SNVModel filter;
  filter.SetObsIDs(new SpectralModel::IDVector(IDs({1, 2})));
  filter.SetOriginalIDs(new SpectralModel::IDVector(IDs({4, 5, 6})));
  filter.SetIncludeOriginalData(true);
  std::istringstream in(spectraltest::Write(filter), std::ios::binary);
  SNVModel back(in);
  ASSERT_TRUE(in.good());
  EXPECT_EQ(back.GetVarVec(), nullptr);  // absent lists stay absent
  ASSERT_NE(back.GetOriginalVarVec(), nullptr);
  EXPECT_EQ(Values(*back.GetOriginalVarVec()), (std::vector<unsigned long>{4, 5, 6}));
  EXPECT_EQ(Values(*back.GetObsIDs()), (std::vector<unsigned long>{1, 2}));
  EXPECT_EQ(back.GetIncludeOriginalData(), 1);
  EXPECT_TRUE(back.GetUsePadding());
}

TEST(SpectralModelBase, UseCountAndRegistryIdentity) {
  // A new filter has a use count of 1, and the next two calls cancel out. It is held by a bare
  // pointer because the last decrement deletes it; a smart pointer would delete it again.
  auto* filter = new SNVModel();
  filter->IncrementUseCount();
  filter->DecrementUseCount();
  EXPECT_EQ(filter->GetUseCount(), 1);
  // From here on the filter can be found by class ID until it is deleted. The final null check
  // needs no other registered SpectralModel to be alive.
  filter->IAmCreated();
  EXPECT_EQ(FindFirstObject(SpectralModel::GetClassID()), filter);
  filter->DecrementUseCount();  // deletes it
  EXPECT_EQ(FindFirstObject(SpectralModel::GetClassID()), nullptr);
}

}  // namespace
