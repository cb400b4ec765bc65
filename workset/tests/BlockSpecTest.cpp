// Block specifications: terms with their scalings and uses, the stored
// record, the scaling of columns, block scaling, and the block pipe with its
// discriminant-analysis variant.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/UserCommScope.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/BlockPipe.h"
#include "workset/pipes/ExpandSegment.h"
#include "workset/pipes/ScaleSegment.h"
#include "workset/pipes/TransformSegment.h"
#include "workset/spec/BlockSpec.h"
#include "workset/spec/ModelTerm.h"
#include "workset/tests/WorksetTestSupport.h"

using worksettest::Column;
using worksettest::M;
using worksettest::Matrix;
using worksettest::Term;

namespace {

// A project whose variables V1.. hold the columns of a table, and a dataset
// of it.
struct BlockProject {
  MemoryProject project;
  NCIntegralVector<unsigned long, 0> variables, observations;
  datasettest::DataSetHolder dataSet;

  explicit BlockProject(const std::vector<std::vector<float>>& rows) {
    const NCDataMatrix<float> values = Matrix(rows);
    for (int c = 1; c <= values.SizeColumns(); ++c)
      variables.push_back(datasettest::AddVariable(project, ("V" + std::to_string(c)).c_str()));
    for (int r = 1; r <= values.SizeRows(); ++r)
      observations.push_back(datasettest::AddObservation(project, ("O" + std::to_string(r)).c_str()));
    dataSet.reset(new NCDataSet(&project, "Data", 1, &values, &observations, &variables, "", nullptr, nullptr, false));
  }
  ModelTerm* Simple(int k, int lag = 0) const {
    NCIntegralVector<unsigned long, 0> mothers;
    mothers.push_back(variables[k]);
    NCIntegralVector<int, -99> lags;
    lags.push_back(lag);
    return new ModelTerm(&mothers, lag != 0 ? &lags : nullptr, project.GetVariables());
  }
  ModelTerm* Product(int a, int b) const {
    NCIntegralVector<unsigned long, 0> mothers;
    mothers.push_back(variables[a]);
    mothers.push_back(variables[b]);
    return new ModelTerm(&mothers, nullptr, project.GetVariables());
  }
};

ScaleStruct Scaling(int base, int centre, int blockType = 0, int blockNumber = 0, float modifier = 1.0f) {
  return ScaleStruct(base, centre, modifier, blockType, blockNumber, M);
}

std::vector<std::vector<float>> SmallTable() {
  return {{1, 2, 5, 7}, {2, 4, 5, 1}, {3, 9, 5, 4}, {4, 1, 5, 8}, {6, 3, 5, 2}};
}

// The standard deviation (n - 1) of a column of a table.
double StdDev(const std::vector<std::vector<float>>& rows, int c) {
  double mean = 0, ss = 0;
  for (const auto& r : rows) mean += r[c - 1];
  mean /= static_cast<double>(rows.size());
  for (const auto& r : rows) ss += (r[c - 1] - mean) * (r[c - 1] - mean);
  return std::sqrt(ss / static_cast<double>(rows.size() - 1));
}

struct ReleaseBlockPipe {
  void operator()(BlockPipe* p) const { delete p; }
};

}  // namespace

// A block's cached data share their storage with the dataset's values:
// when the dataset lets its values go to save memory, the block lets go of
// its copy too, and the next use reads them again.
TEST(BlockSpecTest, TheDataCacheLetsGoWhenTheDatasetReleasesItsValues) {
  BlockProject p(SmallTable());
  BlockSpec block(p.dataSet.get());
  BlockSpec other(p.dataSet.get());
  EXPECT_EQ(block.GetDataCache().GetDataMatrix()[2][2], 4.0f);
  other.GetDataCache().GetDataMatrix();
  ASSERT_NE(block.GetDataCache().dataMatrix, nullptr);
  {
    std::unique_ptr<std::ostream> out(p.project.source.GetOStream(
        p.project.GetStreamName(NCProjectBase::DataSetStream, p.dataSet->GetNumber()).GetString()));
    ASSERT_TRUE(out);
    *out << *p.dataSet;
    ASSERT_TRUE(out->good());
  }
  ASSERT_TRUE(p.dataSet->ReleaseValues());
  EXPECT_EQ(block.GetDataCache().dataMatrix, nullptr);
  EXPECT_EQ(block.GetDataCache().variableIDs, nullptr);
  EXPECT_EQ(other.GetDataCache().dataMatrix, nullptr);
  // Read back from the stored record on first use.
  EXPECT_EQ(block.GetDataCache().GetDataMatrix()[2][2], 4.0f);
  EXPECT_EQ(block.GetDataCache().GetDataMatrix().SizeRows(), 5);
}

TEST(BlockSpecTest, TermsKeepTheirScalingsAndClassUses) {
  BlockProject p(SmallTable());
  BlockSpec block(p.dataSet.get());
  EXPECT_EQ(block.AddTerm(p.Simple(3)), 1);
  EXPECT_EQ(block.AddTerm(p.Product(1, 2)), 2);
  const ScaleStruct uv = Scaling(1, 2), par = Scaling(2, 2, 1, 4);
  block.SetScale(1, &uv);
  block.SetScale(2, &par);
  EXPECT_TRUE(block.IsBlockScalingBlockUsed(4));

  // A term sorting before the others moves their entries up.
  ModelTerm* first = p.Simple(1);
  first->SetClass(2);
  EXPECT_EQ(block.AddTerm(first), 1);
  EXPECT_EQ(block.GetScale(1), nullptr);
  ASSERT_NE(block.GetScale(2), nullptr);
  EXPECT_EQ(*block.GetScale(2), uv);
  EXPECT_EQ(*block.GetScale(3), par);
  EXPECT_EQ(block.GetMaxClassNum(), 2);
  EXPECT_EQ(block.SizeSimpleTermsNonLagged(), 2);
  EXPECT_EQ(block.SizeExpanded(), 1);

  // An equal term replaces the classes and keeps the entries.
  ModelTerm* again = p.Simple(3);
  again->SetClass(5);
  EXPECT_EQ(block.AddTerm(again), 2);
  EXPECT_EQ(block.SizeTerms(), 3);
  EXPECT_EQ(*block.GetScale(2), uv);
  EXPECT_EQ(block.GetClassUseCount(5), 1);

  // A neutral scaling, whatever its offset and block number, is not kept.
  const ScaleStruct neutral(0, 0, 1.0f, 0, 7, 3.0f);
  block.SetScale(2, &neutral);
  EXPECT_EQ(block.GetScale(2), nullptr);
  EXPECT_FALSE(block.IsBlockScalingBlockUsed(7));

  // Removing a term drops its own entries and moves the later ones down.
  block.RemoveTerm(1);
  EXPECT_EQ(block.GetClassUseCount(2), 0);
  EXPECT_EQ(block.GetMaxClassNum(), 5);
  EXPECT_EQ(block.SizeTerms(), 2);
  EXPECT_EQ(*block.GetScale(2), par);
  block.RemoveTerm(2);
  EXPECT_FALSE(block.IsBlockScalingBlockUsed(4));
  block.RemoveTerm(1);
  EXPECT_EQ(block.GetMaxClassNum(), 0);

  // The hinted search still finds a term far behind its hint.
  for (int k = 1; k <= 4; ++k) block.AddTerm(p.Simple(k));
  const ColumnTerm column = Term({p.variables[4]});
  EXPECT_EQ(block.GetIndex(&column, -500), 4);
  EXPECT_EQ(block.GetIndex(&column, 1), 4);
  EXPECT_EQ(block.GetSimpleNonLaggedTermIndex(3), 3);
  EXPECT_EQ(block.GetSimpleNonLaggedTermIndex(9), -1);
}

TEST(BlockSpecTest, RecordRoundTripAndLayouts) {
  BlockProject p(SmallTable());
  BlockSpec block(p.dataSet.get());
  block.MakeDefaultBlock(NCWSOptions::Par);
  ModelTerm* product = p.Product(1, 2);
  product->SetClass(3);
  const int at = block.AddTerm(product);
  const ScaleStruct grouped = Scaling(1, 2, 1, 2);
  block.SetScale(at, &grouped);
  const std::unique_ptr<TransformStruct> log10(worksettest::Log10Transform());
  block.SetTransform(2, log10.get());
  const NCIntegralVector<int, -99> subset = worksettest::Ints({1, 3, 4});
  block.SetObservations(&subset);
  block.SetModelNumber(0);

  const std::string bytes = worksettest::Bytes(block);
  BlockSpec back(p.dataSet.get());
  ASSERT_TRUE(worksettest::ReadBytes(bytes, back));
  EXPECT_EQ(worksettest::Bytes(back), bytes);
  ASSERT_EQ(back.SizeTerms(), 5);
  EXPECT_EQ(*back.GetModelTerm(at), *block.GetModelTerm(at));
  EXPECT_EQ(*back.GetScale(at), grouped);
  EXPECT_EQ(back.GetScale(1)->GetBaseScale(), ScaleE::Pareto);
  ASSERT_NE(back.GetTransform(2), nullptr);
  EXPECT_EQ(back.GetTransform(2)->GetTransform(), TransformE::Log);
  ASSERT_NE(back.GetObservations(), nullptr);
  EXPECT_EQ(*back.GetObservations(), subset);
  EXPECT_EQ(back.GetClassUseCount(3), 1);
  EXPECT_TRUE(back.IsBlockScalingBlockUsed(2));

  // A record without the model number fails; the optional entries may be
  // absent.
  auto record = [&](bool withModel) {
    std::ostringstream out(std::ios::binary);
    worksettest::WriteHead(out, "BlockSpec", 2);
    OutputStreamDirectory dir(out, 6);
    const std::uint32_t none = 0;
    for (unsigned short id = 0; id < 3; ++id) WriteFourBytes(&none, 1, dir.GetOutput(id));
    if (withModel) {
      const std::int32_t model = 4;
      WriteFourBytes(&model, 1, dir.GetOutput(4));
    }
    dir.Close();
    return out.str();
  };
  BlockSpec sparse(p.dataSet.get());
  ASSERT_TRUE(worksettest::ReadBytes(record(true), sparse));
  EXPECT_EQ(sparse.GetModelNumber(), 4);
  EXPECT_EQ(sparse.GetObservations(), nullptr);
  EXPECT_FALSE(sparse.HasBatchYVector());
  BlockSpec refused(p.dataSet.get());
  EXPECT_FALSE(worksettest::ReadBytes(record(false), refused));

  BlockSpec other(p.dataSet.get());
  std::string version3 = bytes;
  version3[11] = 3;  // the version after 09 00 "BlockSpec"
  EXPECT_FALSE(worksettest::ReadBytes(version3, other));
}

TEST(BlockSpecTest, ScaleColumnByType) {
  const std::vector<std::vector<float>> rows = {
      {1, M, 5, 2, 1e6f, 1}, {2, M, 5, 4, 1e6f + 0.5f, 1 + 0x1p-20f},
      {4, M, 5, 9, 1e6f, 1}, {9, M, 5, 1, 1e6f + 0.5f, 1 + 0x1p-20f}};
  BlockProject p(rows);
  BlockSpec block(p.dataSet.get());
  const double s1 = StdDev(rows, 1);
  struct Case {
    ScaleStruct scale;
    int column;
    double weight;
  };
  const Case cases[] = {
      {Scaling(1, 2), 1, 1 / s1},
      {Scaling(2, 2), 1, 1 / std::sqrt(s1)},          // Pareto
      {Scaling(1, 2), 2, 1},                          // all missing
      {Scaling(1, 2), 3, 1},                          // constant
      {Scaling(2, 2), 3, 1},
      {Scaling(3, 2, 0, 0, 0.25f), 1, 0.25},          // frozen: the modifier
      {Scaling(0, 0, 0, 0, 2.0f), 4, 2},
      {ScaleStruct(5, 1, 10.0f, 0, 0, 50.0f), 1, 0.2},  // 10 % of the offset 50
      {Scaling(9, 2), 1, 0},
      // A percentage of the mean 4 with the centring on the mean: the
      // smaller of 1/|e| and the unit-variance weight 1/sqrt(38/3)
      // (reference/block_scaling_cases.py, as the numbers below).
      {ScaleStruct(5, 2, 10.0f, 0, 0, M), 1, 0.2809757434745082},  // e = 0.4: 2.5 against 0.281
      {ScaleStruct(5, 2, 1000.0f, 0, 0, M), 1, 0.025},              // e = 40: 0.025 is the smaller
      {ScaleStruct(5, 0, 10.0f, 0, 0, 50.0f), 1, 1},                // not centred: no percentage
      {ScaleStruct(5, 1, 10.0f, 0, 0, M), 1, 1},                    // the stored offset is missing
      // A spread of 0.29 about 1000000.25 is below a millionth of the
      // offset: weight 1. Uncentred the same column has the offset 0 and is
      // weighted by the root mean square, 1/sqrt(sum x^2 / 4).
      {Scaling(1, 2), 5, 1},
      {Scaling(1, 0), 5, 9.999997500000312e-07},
      // 10 % of the mean 1.00000048 would weight column 6 by 9.99999523; its
      // spread 5.5e-7 is below a millionth of that mean, so the unit-variance
      // weight that caps the percentage is 1, not 1816187. With 1000 % the
      // percentage 0.0999999523 is the smaller.
      {ScaleStruct(5, 2, 10.0f, 0, 0, M), 6, 1},
      {ScaleStruct(5, 2, 1000.0f, 0, 0, M), 6, 0.09999995231630691},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    BlockData data;
    data.values = Matrix(rows);
    double offset = 0, weight = 0;
    block.ScaleColumn(c.scale, c.column, data, offset, weight);
    EXPECT_NEAR(weight, c.weight, 1e-9 + 1e-6 * std::fabs(c.weight));
    if (c.column == 1 && c.scale.GetCenterType() == 2) {
      EXPECT_NEAR(offset, 4.0, 1e-9);
      EXPECT_NEAR(data.values[1][1], (1 - 4.0) * weight, 1e-5);
    }
  }
}

// A lagged copy scaled with "the weight of the unlagged variable" shares
// that weight while the two lie within six decades, keeps its own beyond,
// and compares with 1 when the unlagged variable has no scaling.
TEST(BlockSpecTest, LaggedColumnsShareTheWeightOfTheirVariable) {
  struct Case {
    const char* what;
    bool unlaggedScaled;
    float lagFactor;  // the lagged column is column 1 times this
    double expected;  // the lagged column's weight, times s1
  };
  const std::vector<std::vector<float>> rows = {{1, 0}, {2, 0}, {4, 0}, {9, 0}};
  const double s1 = StdDev(rows, 1);
  const Case cases[] = {
      {"twice the spread: the variable's weight", true, 2.0f, 1.0},
      {"ten million times the spread: its own weight", true, 1e7f, 1.0 / 1e7},
      {"no scaling of the variable: 1 against 0.5", false, 1.0f / (2.0f * static_cast<float>(s1)), s1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BlockProject p(rows);
    BlockSpec block(p.dataSet.get());
    const ScaleStruct unitVariance = Scaling(1, 2), lag = Scaling(4, 2);
    const int plain = block.AddTerm(p.Simple(1));
    if (c.unlaggedScaled) block.SetScale(plain, &unitVariance);
    const int lagged = block.AddTerm(p.Simple(1, 1));
    block.SetScale(lagged, &lag);
    const std::unique_ptr<ColumnTerm> laggedColumn =
        block.GetModelTerm(lagged)->GetColumnTerm(1, p.project.GetVariables());
    ASSERT_NE(laggedColumn, nullptr);
    BlockData data;
    data.values = Matrix({{1, 1 * c.lagFactor}, {2, 2 * c.lagFactor}, {4, 4 * c.lagFactor}, {9, 9 * c.lagFactor}});
    data.terms.AppendTerm(Term({p.variables[1]}));
    data.terms.AppendTerm(*laggedColumn);
    std::unique_ptr<ScaleSegment> segment(block.CreateScaleSegment(data, nullptr));
    ASSERT_NE(segment, nullptr);
    const double weight = segment->GetWeight(laggedColumn.get());
    EXPECT_NEAR(weight * s1, c.expected, 1e-6 * c.expected);
    // The column is centred and multiplied by the weight kept.
    EXPECT_NEAR(data.values[4][2], (9 - 4) * c.lagFactor * weight, 1e-5 * std::fabs(9 * c.lagFactor * weight));
  }
}

// A weight beyond the float range stops the build naming the term, whether
// it comes from a spread of denormal values or from a tiny percentage of a
// tiny offset.
TEST(BlockSpecTest, AWeightBeyondTheFloatRangeNamesTheTerm) {
  struct Case {
    const char* what;
    ScaleStruct scale;
  };
  const Case cases[] = {
      {"unit variance of values near 1e-40", Scaling(1, 2)},
      {"0.001 % of the offset 1e-38", ScaleStruct(5, 1, 0.001f, 0, 0, 1e-38f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::vector<float>> rows = {{1e-40f}, {-1e-40f}, {1e-40f}, {-1e-40f}};
    BlockProject p(rows);
    BlockSpec block(p.dataSet.get());
    block.SetScale(block.AddTerm(p.Simple(1)), &c.scale);
    BlockData data;
    data.values = Matrix(rows);
    data.terms.AppendTerm(Term({p.variables[1]}));
    try {
      std::unique_ptr<ScaleSegment> segment(block.CreateScaleSegment(data, nullptr));
      ADD_FAILURE() << "no error";
    } catch (const NCError& e) {
      EXPECT_STREQ(e.Why().GetString(),
                   "The term 'V1'\ncould not be scaled. The weight and/or offset becomes too large or too small.");
    }
  }
}

TEST(BlockSpecTest, BlockScalingDividesByARootOfTheColumnCount) {
  const std::vector<std::vector<float>> rows = {{1, 2, 3, 4, 5}, {2, 3, 5, 7, 11}, {0, 1, 0, 1, 0}};
  for (int type : {1, 2}) {
    SCOPED_TRACE(type);
    BlockProject p(rows);
    BlockSpec block(p.dataSet.get());
    const ScaleStruct grouped = Scaling(0, 0, type, 1);
    for (int k = 1; k <= 4; ++k) block.SetScale(block.AddTerm(p.Simple(k)), &grouped);
    block.AddTerm(p.Simple(5));
    BlockData data;
    data.values = Matrix(rows);
    for (int k = 1; k <= 5; ++k) data.terms.AppendTerm(Term({p.variables[k]}));
    std::unique_ptr<ScaleSegment> base(block.CreateScaleSegment(data, nullptr));
    ScaleSegment expanded(nullptr, ScaleSegment::ExpandedScaler);
    block.ApplyBlockScaling(data, base.get(), &expanded, nullptr);
    const double f = type == 1 ? 0.5 : 1 / std::sqrt(2.0);
    for (int k = 1; k <= 4; ++k) {
      EXPECT_NEAR(data.values[2][k], rows[1][k - 1] * f, 1e-6);
      const ColumnTerm column = Term({p.variables[k]});
      EXPECT_FLOAT_EQ(base->GetWeight(&column), 1.0f);  // the base entry is left alone
      EXPECT_NEAR(expanded.GetWeight(&column), f, 1e-6);
    }
    EXPECT_EQ(data.values[2][5], 11.0f);
    EXPECT_EQ(expanded.Size(), 4);
    for (const PipeScaleStruct* e = static_cast<const ScaleSegment&>(expanded).First(); e != nullptr;
         e = static_cast<const ScaleSegment&>(expanded).Next())
      EXPECT_EQ(e->offset, 0.0f);
  }
}

TEST(BlockSpecTest, ExpandedTermsTakeTheScalingTheirFactorsVoteFor) {
  struct Case {
    int a, b, expected;
  };
  const Case cases[] = {{1, 2, 1}, {3, 3, 1}, {2, 2, 2}, {0, 3, 0}, {2, 4, 1}, {0, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a * 10 + c.b);
    BlockProject p(SmallTable());
    BlockSpec block(p.dataSet.get());
    const ScaleStruct a = Scaling(c.a, 2), b = Scaling(c.b, 2);
    block.SetScale(block.AddTerm(p.Simple(1)), &a);
    block.SetScale(block.AddTerm(p.Simple(2)), &b);
    const int product = block.AddTerm(p.Product(1, 2));
    ExpandSegment expand(nullptr);
    const std::unique_ptr<ColumnTerm> column = block.GetModelTerm(product)->GetColumnTerm(1, p.project.GetVariables());
    expand.AppendTerm(*column);
    BlockData data;
    data.values = Matrix({{1}, {2}, {4}});
    data.terms.AppendTerm(*column);
    std::unique_ptr<ScaleSegment> segment(block.CreateExpandedScaleSegment(data, expand, nullptr));
    ASSERT_NE(block.GetScale(product), nullptr);
    EXPECT_EQ(block.GetScale(product)->GetBaseScale(), c.expected);
    EXPECT_EQ(block.GetScale(product)->GetCenterType(), CenterTypeE::Centered);
  }
}

TEST(BlockSpecTest, PipeMatchesTheNumpyReference) {
  // The numbers of tests/data/pipe_reference.txt (made by reference/pipe_reference.py).
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/pipe_reference.txt");
  std::vector<std::vector<float>> raw(20, std::vector<float>(4)), piped(20, std::vector<float>(5));
  for (auto& row : raw)
    for (float& v : row) in >> v;
  double skip = 0;
  for (int k = 0; k < 10; ++k) in >> skip;
  for (auto& row : piped)
    for (float& v : row) in >> v;
  ASSERT_TRUE(in.good());

  BlockProject p(raw);
  BlockSpec block(p.dataSet.get());
  block.MakeDefaultBlock(NCWSOptions::UV);
  for (int i = 1; i <= 4; ++i) {
    std::unique_ptr<TransformStruct> log10(worksettest::Log10Transform());
    block.SetTransform(i, log10.get());
  }
  block.AddTerm(p.Product(1, 2));
  datasettest::UserCommScope user(new ScriptedUserComm());
  BlockData* data = nullptr;
  std::unique_ptr<BlockPipe> pipe(block.GetPipe(&data, nullptr, true, true, nullptr, nullptr, 0, false, nullptr));
  std::unique_ptr<BlockData> owned(data);
  ASSERT_NE(pipe, nullptr);
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->values.SizeColumns(), 5);
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 5; ++c) EXPECT_NEAR(data->values[r][c], piped[r - 1][c - 1], 1e-4) << r << "," << c;
  EXPECT_EQ(pipe->SizeSegments(), 4);  // transform, scale, expand, expanded scale
  EXPECT_TRUE(pipe->IsCentered());     // the product's voted scaling is stored centred
  ASSERT_NE(block.GetScale(5), nullptr);
  EXPECT_EQ(block.GetScale(5)->GetBaseScale(), ScaleE::UnitVariance);

  // Without scaling and transformation: the raw columns and no segments but
  // the expansion.
  BlockData* plain = nullptr;
  std::unique_ptr<BlockPipe> unscaled(block.GetPipe(&plain, nullptr, false, false, nullptr, nullptr, 0, false, nullptr));
  std::unique_ptr<BlockData> ownedPlain(plain);
  ASSERT_NE(unscaled, nullptr);
  EXPECT_EQ(unscaled->SizeSegments(), 1);
  EXPECT_NEAR(plain->values[3][1], raw[2][0], 1e-4);
}

TEST(BlockSpecTest, BrokenBuildShowsNothingAndReturnsNoPipe) {
  BlockProject p(SmallTable());
  BlockSpec block(p.dataSet.get());
  block.MakeDefaultBlock(NCWSOptions::UV);
  auto* user = new ScriptedUserComm();
  datasettest::UserCommScope scope(user);
  NCProgress progress("test", 0, 1);
  NCProgress::RequestBreak();
  BlockData* data = reinterpret_cast<BlockData*>(&progress);
  EXPECT_EQ(block.GetPipe(&data, nullptr, true, true, nullptr, nullptr, 0, false, &progress), nullptr);
  NCProgress::ClearBreak();
  EXPECT_EQ(data, nullptr);
  EXPECT_TRUE(user->GetEntries().empty());
}

TEST(BlockSpecTest, DiscriminantAnalysisBlockOfClassIndicators) {
  BlockProject p({{1}, {2}, {3}, {4}, {5}, {6}});
  BlockSpec block(p.dataSet.get());
  block.SetModelNumber(1);
  const NCIntegralVector<int, -99> classes = worksettest::Ints({1, 2, 0, 1, 2, 1});
  const NCIntegralVector<int, -99> subset = worksettest::Ints({1, 2, 3, 4, 5, 6});
  block.SetObservations(&subset);
  const std::vector<CString> names = {CString("A"), CString("B")};
  datasettest::UserCommScope user(new ScriptedUserComm());
  BlockData* data = nullptr;
  std::unique_ptr<BlockPipe> pipe(block.GetPipe(&data, nullptr, true, false, &classes, &names, 0, false, nullptr));
  std::unique_ptr<BlockData> owned(data);
  ASSERT_NE(pipe, nullptr);
  ASSERT_EQ(data->values.SizeColumns(), 2);
  EXPECT_STREQ(data->terms[1].GetName(p.project.GetVariables(), 1), "$M1.DA(A)");
  EXPECT_STREQ(data->terms[2].GetName(p.project.GetVariables(), 1), "$M1.DA(B)");
  EXPECT_EQ(p.project.calls.save, 1);

  // The stored indicators are 1 for the class, 0 elsewhere (class 0 too);
  // the piped columns are centred to unit variance.
  const NCDataMatrix<float> stored = p.dataSet->GetDataMatrix(1);
  ASSERT_EQ(stored.SizeColumns(), 3);
  EXPECT_EQ(Column(stored, 2), (std::vector<float>{1, 0, 0, 1, 0, 1}));
  EXPECT_EQ(Column(stored, 3), (std::vector<float>{0, 1, 0, 0, 1, 0}));
  for (int c = 1; c <= 2; ++c) {
    double mean = 0, ss = 0;
    for (int r = 1; r <= 6; ++r) mean += data->values[r][c];
    for (int r = 1; r <= 6; ++r) ss += data->values[r][c] * data->values[r][c];
    EXPECT_NEAR(mean, 0, 1e-5);
    EXPECT_NEAR(ss / 5, 1, 1e-5);
  }

  // Without names a class is named by its number.
  BlockData* unnamed = nullptr;
  std::unique_ptr<BlockPipe> second(block.GetPipe(&unnamed, nullptr, false, false, &classes, nullptr, 0, false, nullptr));
  std::unique_ptr<BlockData> ownedUnnamed(unnamed);
  ASSERT_NE(unnamed, nullptr);
  EXPECT_STREQ(unnamed->terms[2].GetName(p.project.GetVariables(), 1), "$M1.DA2");
}
