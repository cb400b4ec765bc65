// A new project made from the selected part of a dataset run through a
// filter: the columns and rows of the new dataset, their names, the copies
// of the original variables, and the filter stored in the new project.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/lists/InfosByUserID.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/scaling/NCScale.h"
#include "project/tests/BatchProjectTestSupport.h"
#include "project/tests/ProjectTestSupport.h"
#include "spectral/ChainedSModel.h"
#include "spectral/OSCDataSelected.h"
#include "spectral/OSCDataSourceAdapter.h"
#include "spectral/OSCModel.h"
#include "spectral/SpectralProject.h"
#include "spectral/SpectralProjectForms.h"
#include "spectral/SNVModel.h"
#include "spectral/WCSModel.h"
#include "spectral/WaveletOptions.h"
#include "numeric/scaling/TransformStruct.h"
#include "workset/pipes/ScaleStruct.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::DataSetHold;
using projecttest::ProjectHold;
using FilterHold = OvPointer<SpectralModel, MemberFuncDeleter<SpectralModel>>;
using ConstDataSetHold = OvPointer<const NCDataSet, MemberFuncDeleter<const NCDataSet>>;

// Hands out its own public selection whatever index is asked for, so a test fills that member
// directly and the builder sees the change at the next call. The pointer returned is into this
// object, which therefore has to outlive the calls that use it. GetSelectedXY leaves both matrices
// untouched, so data must come from the dataset and not from here.
class FixedSelection : public OSCDataSourceAdapter {
public:
  OSCDataSelected* GetSelection(int) override { return &selection; }
  void GetSelectedXY(NCDataMatrix<float>&, NCDataMatrix<float>&, int) override {}
  OSCDataSelected selection;
};

// The using declarations republish members under public access so that the tests can call single
// steps of the build. Nothing is overridden, so what runs is the production code of the base
// classes.
class TestSpectralProject : public FChainedSModel {
public:
  using FChainedSModel::FChainedSModel;
  using SpectralProject::CreateSpectralDataset;
  using SpectralProject::UpdateProject;
  using FChainedSModel::AppendObservationsToDataset;
  using FChainedSModel::CreateOSCWorkset;
};

// A column copied out of the new dataset. The values are held by value, so a test can go on
// reading them after Columns() has let go of its hold on the dataset.
struct LayoutColumn {
  std::string name;
  int block;
  std::vector<float> values;
};

class SpectralProjectTest : public ::testing::Test {
protected:
  // Source: spectra S1..S8, then Y; observations O1..O6.
  void SetUp() override {
    // A failed ASSERT in SetUp makes the test framework skip the test body, so the bodies can use
    // source, data and target without testing them again.
    source = projecttest::CreatedProject(sourceFiles);
    ASSERT_TRUE(source.Get());
    static const char* const kNames[] = {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"};
    std::vector<projecttest::Column> columns;
    for (const char* name : kNames) columns.push_back({name, {}});
    columns.push_back({"Y", {}});
    std::vector<std::vector<CString>> names;
    std::vector<std::vector<float>> values;
    for (int r = 1; r <= 6; ++r) {
      names.push_back({CString(("O" + std::to_string(r)).c_str())});
      std::vector<float> row;
      // The cell for row r and column c is 10r + c + (r*c) mod 3. Column 2 therefore holds 53 in
      // row 5, 23 in row 2 and 44 in row 4. The expected means below are computed from the same
      // cells, so changing this formula does not require new constants.
      for (int c = 1; c <= 8; ++c) row.push_back(static_cast<float>(10 * r + c + (r * c) % 3));
      // The last column is the square of the row number: 25, 4 and 16 for rows 5, 2 and 4, which
      // tells the rows apart when their order is checked.
      row.push_back(static_cast<float>(r * r));
      values.push_back(row);
    }
    auto parts = projecttest::Parts("Data", columns, names, values);
    // The block is set on the description before the dataset is built from the parts.
    // CheckKeptLayout relies on it when it expects column 9 of the new dataset to be an included
    // Y.
    parts->variables->back()->SetVariableBlock(VariableInfo::YIncluded);
    data = DataSetHold(source->CreateDataset(parts.get(), false));
    ASSERT_TRUE(data.Get());
    target = projecttest::CreatedProject(targetFiles);
    ASSERT_TRUE(target.Get());
  }

  // Fills the adapter's selection with column and row numbers of the source dataset, counted from
  // 1. Positions within the index vectors count from 1 as well, hence the + 1 on the left. The
  // order given is kept, and it decides the row order of the result. Each call allocates anew, so
  // a test may select repeatedly.
  void Select(const std::vector<int>& x, const std::vector<int>& y, const std::vector<int>& rows) {
    OSCDataSelected& s = adapter.selection;
    s.Allocate(static_cast<int>(x.size()), static_cast<int>(y.size()), static_cast<int>(rows.size()));
    for (size_t i = 0; i < x.size(); ++i) (*s.m_xIndices)(static_cast<int>(i) + 1) = x[i];
    for (size_t i = 0; i < y.size(); ++i) (*s.m_yIndices)(static_cast<int>(i) + 1) = y[i];
    for (size_t i = 0; i < rows.size(); ++i) (*s.m_obsIndices)(static_cast<int>(i) + 1) = rows[i];
  }

  // An OSC filter without components fitted on the selection: it centres
  // each selected column on its selected rows.
  OSCModel* FitOSC() {
    // Select has to run first, because sizes and indices are read from the adapter here. The
    // caller owns the returned model, and the tests put it in a FilterHold or pass it on to a
    // chain.
    const OSCDataSelected& s = adapter.selection;
    const NCDataMatrix<float> S = data->GetDataMatrix(-1);
    NCDataMatrix<float> x(s.m_numObs, s.m_numX, 0.0f), y(s.m_numObs, 1, 0.0f);
    NCStringVector xNames, yNames, obsNames;
    NCScale xScale(s.m_numX), yScale(1);
    for (int i = 1; i <= s.m_numObs; ++i) {
      // i and j are positions in the selection, while S is addressed by source row and column.
      // With rows {5, 2, 4} and columns {2, 5}, x(1, 1) is S[5][2] = 53 and x(3, 2) is S[4][5] =
      // 47.
      for (int j = 1; j <= s.m_numX; ++j) x(i, j, S[(*s.m_obsIndices)[i]][(*s.m_xIndices)[j]]);
      // Y is read from column 9 directly and not through the selection's Y indices, so the fit has
      // one Y column even if the selection names none.
      y(i, 1, S[(*s.m_obsIndices)[i]][9]);
      obsNames.push_back(CString(std::to_string(i).c_str()));
    }
    for (int j = 1; j <= s.m_numX; ++j) {
      xNames.push_back(CString(std::to_string(j).c_str()));
      // With no components the centring is the whole effect of the filter, so the expected output
      // is simply the value minus the column mean over the selected rows.
      xScale.SetType(j, NCScale::ScaleCenter);
    }
    yNames.push_back(CString("Y"));
    yScale.SetType(1, NCScale::ScaleCenter);
    return new OSCModel(&x, &y, {&xNames}, {&yNames}, {&obsNames}, nullptr, nullptr, &xScale, &yScale, 0);
  }

  // The new project's dataset 1, column by column.
  std::vector<LayoutColumn> Columns() {
    std::vector<LayoutColumn> out;
    ConstDataSetHold made(target->GetDataSet(1));
    // Without a dataset 1 the list stays empty. The callers assert the number of columns before
    // they index, so a missing dataset shows up as a size mismatch and not as a bad access.
    if (!made.Get()) return out;
    const NCDataMatrix<float> M = made->GetDataMatrix(-1);
    const NCIntegralVector<unsigned long, 0> ids = made->GetVariableIDs(-1);
    for (int c = 1; c <= M.SizeColumns(); ++c) {
      // Matrix columns and variable IDs run in parallel, both from 1, and the description is
      // looked up by ID in the target project. An ID the project does not hold gives the name "?"
      // and block -1, which then fails the comparison visibly.
      const VariableInfo* info = (*target->GetVariables())[ids[c]];
      LayoutColumn column{info != nullptr ? info->GetUserID(1) : "?", info != nullptr ? info->GetVariableBlock() : -1, {}};
      for (int r = 1; r <= M.SizeRows(); ++r) column.values.push_back(M[r][c]);
      out.push_back(column);
    }
    return out;
  }
  std::vector<std::string> RowNames() {
    std::vector<std::string> out;
    ConstDataSetHold made(target->GetDataSet(1));
    // The hold is tested in the loop condition, so a missing dataset gives an empty list of names.
    for (int r = 1; made.Get() && r <= made->SizeObservations(); ++r) out.push_back(made->GetObservationID(r, 1));
    return out;
  }
  // Reads the source dataset at the time of the call, with row and column counted from 1. It
  // returns the number itself, so nothing refers to the matrix fetched for the call.
  float Source(int row, int column) { return data->GetDataMatrix(-1)[row][column]; }

  // A filter that keeps its variables (OSC) on rows 5, 2 and 4 and the X
  // columns S2 and S5.
  void CheckKeptLayout(bool includeOriginal) {
    // The rows are out of ascending order, so a build that sorted them, or applied the filter to
    // one order and copied the other columns in another, would fail the checks on names and
    // values.
    Select({2, 5}, {9}, {5, 2, 4});
    FilterHold osc(FitOSC());
    TestSpectralProject builder(data.Get());
    // UpdateProject prepares the target project and comes before the dataset is created. The
    // transform state checked at the end is the one this call gives for a source without a filter
    // and a false flag.
    builder.UpdateProject(source.Get(), target.Get(), osc.Get(), false, nullptr);
    builder.CreateSpectralDataset("Filtered", target.Get(), &adapter, osc.Get(), includeOriginal, false, 1);

    const std::vector<LayoutColumn> columns = Columns();
    // Two of the nine source columns are replaced in place, so the count stays 9. With the
    // originals included, S2 and S5 are added behind them, which makes 11.
    ASSERT_EQ(columns.size(), includeOriginal ? 11u : 9u);
    const std::vector<std::string> expectedNames{"S1", "OSC:S2", "S3", "S4", "OSC:S5", "S6", "S7", "S8", "Y"};
    for (size_t c = 0; c < expectedNames.size(); ++c) EXPECT_EQ(columns[c].name, expectedNames[c]);
    EXPECT_EQ(columns[8].block, VariableInfo::YIncluded);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"O5", "O2", "O4"}));
    const int rows[] = {5, 2, 4};
    for (int r = 0; r < 3; ++r) {
      // Columns outside the selection are copied unfiltered, but from the selected rows and in
      // their order. S1 in the first new row is thus the source's row 5.
      EXPECT_EQ(columns[0].values[r], Source(rows[r], 1));
      EXPECT_EQ(columns[8].values[r], Source(rows[r], 9));
      // Centred on the selected rows.
      const float mean2 = (Source(5, 2) + Source(2, 2) + Source(4, 2)) / 3;
      // For S2 the mean is (53 + 23 + 44) / 3 = 40, so the new column holds 13, -17 and 4. The
      // tolerance allows for single-precision rounding in the filter.
      EXPECT_NEAR(columns[1].values[r], Source(rows[r], 2) - mean2, 1e-4);
    }
    if (includeOriginal) {
      EXPECT_EQ(columns[9].name, "S2");
      EXPECT_EQ(columns[10].name, "S5");
      EXPECT_EQ(columns[9].block, VariableInfo::XExcluded);
      // The added originals hold the source values as they were, here 56, 26 and 47 for S5, and
      // not the centred ones.
      for (int r = 0; r < 3; ++r) EXPECT_EQ(columns[10].values[r], Source(rows[r], 5));
    }
    EXPECT_EQ(osc->GetIncludeOriginalData(), includeOriginal ? 1 : 0);
    // The filter knows the new variables and the originals by their IDs.
    ASSERT_NE(osc->GetVarVec(), nullptr);
    ASSERT_EQ(osc->GetVarVec()->Size(), 2);
    ConstDataSetHold made(target->GetDataSet(1));
    // S2 is the first selected variable and stands in the second column, so the filter's first
    // variable ID has to be the ID of column 2. Both vectors count from 1.
    EXPECT_EQ((*osc->GetVarVec())[1], made->GetVariableIDs(-1)[2]);
    ASSERT_EQ(osc->GetOriginalVarVec()->Size(), 2);
    // This also holds when the originals are not included: the target project then still has a
    // description of S5, although no column of the dataset uses it.
    EXPECT_STREQ((*target->GetVariables())[(*osc->GetOriginalVarVec())[2]]->GetUserID(1), "S5");
    EXPECT_EQ(osc->GetObsIDs()->Size(), 3);
    EXPECT_EQ(target->GetTransformState(), 2);
  }

  // Members are destroyed in reverse order, so the dataset is released before the projects and the
  // projects before the in-memory files they were created on. Keep this order when adding members.
  MemoryStreamSource sourceFiles, targetFiles;
  ProjectHold source, target;
  DataSetHold data;
  FixedSelection adapter;
};

}  // namespace

// An ASSERT that fails inside the helper returns from the helper alone. The call is the last
// statement of this test and the next, so nothing runs on with a half-checked result.
TEST_F(SpectralProjectTest, AFilterThatKeepsItsVariablesReplacesTheSelectedColumns) { CheckKeptLayout(false); }

TEST_F(SpectralProjectTest, IncludedOriginalsFollowUnderTheirOldNamesExcluded) { CheckKeptLayout(true); }

TEST_F(SpectralProjectTest, AFilterThatMakesNewVariablesPutsTheRestFirst) {
  // All eight spectra columns are used up by the filter and three positions are kept, so the new
  // dataset has Y and three new columns, four in all. Y moves to the front because no selected
  // column remains to be replaced in place.
  Select({1, 2, 3, 4, 5, 6, 7, 8}, {9}, {1, 2, 3});
  WaveletOptions options;
  NCIntegralVector<int, -99> kept;
  for (int p : {1, 2, 5}) kept.push_back(p);
  // The 8 equals the number of selected X columns, and the kept positions 1, 2 and 5 lie within
  // it. Change the three together.
  FilterHold wcs(new WCSModel(8, &kept, nullptr, &options, nullptr, nullptr, -99.0));
  TestSpectralProject builder(data.Get());
  builder.CreateSpectralDataset("Compressed", target.Get(), &adapter, wcs.Get(), false, false, 1);
  const std::vector<LayoutColumn> columns = Columns();
  ASSERT_EQ(columns.size(), 4u);
  EXPECT_EQ(columns[0].name, "Y");
  EXPECT_EQ(columns[0].block, VariableInfo::YIncluded);
  EXPECT_EQ(columns[1].name, wcs->GetTransformedVariablePreefix(1).GetString());
  // New variables are named after the kept position and not after their place in the dataset: the
  // third new column comes from position 5.
  EXPECT_EQ(columns[3].name, wcs->GetTransformedVariablePreefix(5).GetString());
  // The literal pins the name itself. The lines above compare with what the filter reports, so
  // they would still pass if filter and builder changed the name together.
  EXPECT_EQ(columns[3].name, "$WC_5");
}

TEST_F(SpectralProjectTest, ARowBeyondTheDatasetFails) {
  // The source has six rows, so 7 is the first number past the end. Row 1 is valid, which shows
  // that one bad index is enough to reject the whole selection.
  Select({2}, {}, {1, 7});
  FilterHold osc(new OSCModel);
  TestSpectralProject builder(data.Get());
  // Both pointers are passed by reference and filled on success. They start as null so that the
  // check after the failure can tell that no matrix was handed out, and there is nothing to
  // delete.
  NCDataMatrix<float>* T = nullptr;
  NCIntegralVector<int, -99>* rows = nullptr;
  try {
    builder.GetTransformedPart(T, rows, &adapter, osc.Get(), false);
    // Records the failure without leaving the test, so the later checks still run. An exception of
    // another type is not caught here and fails the test by itself.
    ADD_FAILURE() << "no error";
  } catch (SpectralProject::ErrorType error) {
    EXPECT_EQ(error, 1);
  }
  EXPECT_EQ(T, nullptr);
  EXPECT_THROW(builder.CreateSpectralDataset("X", target.Get(), &adapter, osc.Get(), false, false, 1),
               SpectralProject::ErrorType);
  // The failed creation must not leave a partly built dataset under the requested number 1.
  ConstDataSetHold none(target->GetDataSet(1));
  EXPECT_EQ(none.Get(), nullptr);
}

TEST_F(SpectralProjectTest, TheNewProjectKeepsTheChainAfterReopening) {
  Select({3, 4}, {9}, {1, 3, 5, 6});
  // The plain pointer gives access to the chain's own interface while the hold owns the object. It
  // must not be used once the hold has been replaced below.
  ChainedSModel* chain = new ChainedSModel(std::vector<SpectralModel*>{FitOSC()});
  FilterHold chainHold(chain);
  TestSpectralProject builder(data.Get());
  builder.UpdateProject(source.Get(), target.Get(), chain, false, nullptr);
  builder.CreateSpectralDataset("Filtered", target.Get(), &adapter, chain, false, false, 1);
  // The chain is stored after the dataset has been created, because that step gives it the IDs of
  // the new variables. Stored earlier, it would come back without the IDs compared below.
  ASSERT_TRUE(target->SaveSpectralModel(chain, NCProjectBase::FilterChainStream));
  ASSERT_TRUE(target->Save());
  // Copied out now, since the next line releases the chain. The number is what links the stored
  // filter to the variable in the reopened project.
  const unsigned long firstNew = (*chain->GetVarVec())[1];
  chainHold = FilterHold();
  // Closes the project before it is opened again from the same in-memory files. What is found
  // afterwards can then come from the stored streams alone and not from objects still alive.
  target = ProjectHold();

  ProjectHold reopened = projecttest::OpenedProject(targetFiles);
  ASSERT_TRUE(reopened.Get());
  // Serves as input and output: the request is for any filter stream, and the call replaces the
  // value with the kind it found.
  NCProjectBase::StreamTypes kind = NCProjectBase::AnySpectralModelStream;
  FilterHold stored(reopened->GetSpectralModel(kind));
  ASSERT_NE(stored.Get(), nullptr);
  EXPECT_EQ(kind, NCProjectBase::FilterChainStream);
  auto* storedChain = dynamic_cast<ChainedSModel*>(stored.Get());
  ASSERT_NE(storedChain, nullptr);
  EXPECT_EQ(storedChain->GetNumberOfChains(), 1u);
  ASSERT_NE(storedChain->GetVarVec(), nullptr);
  EXPECT_EQ((*storedChain->GetVarVec())[1], firstNew);
  // S3 is the first selected column, so the first ID in the chain has to lead to its filtered
  // successor.
  EXPECT_STREQ((*reopened->GetVariables())[firstNew]->GetUserID(1), "OSC:S3");
}

TEST_F(SpectralProjectTest, FilteredCopiesOfTheSelectedRowsJoinTheSourceDataset) {
  Select({2, 5}, {9}, {5, 2, 4});
  FilterHold osc(FitOSC());
  // A copy taken before the call, because the rows are added to this same dataset and the expected
  // values must come from its earlier state.
  const NCDataMatrix<float> before = data->GetDataMatrix(-1);
  TestSpectralProject builder(data.Get());
  // Unlike the creation of a new dataset, this changes the dataset the builder was made with. No
  // target project is involved, and the source project itself ends up with transform state 2.
  builder.AppendObservationsToDataset(&adapter, osc.Get());
  ASSERT_EQ(data->SizeObservations(), 9);
  const NCDataMatrix<float> after = data->GetDataMatrix(-1);
  const int rows[] = {5, 2, 4};
  // The mean is taken over the selected rows: (56 + 26 + 47) / 3 = 43.
  const float mean5 = (before[5][5] + before[2][5] + before[4][5]) / 3;
  for (int i = 0; i < 3; ++i) {
    // The six original rows stay in front, so the copies take rows 7 to 9 in selection order. Row
    // 7 is the copy of O5, and its S5 is 56 - 43 = 13, while S1 and Y are copied unfiltered.
    const int row = 7 + i;
    EXPECT_EQ(std::string(data->GetObservationID(row, 1)), "OSC:O" + std::to_string(rows[i]));
    EXPECT_EQ(after[row][1], before[rows[i]][1]);
    EXPECT_EQ(after[row][9], before[rows[i]][9]);
    EXPECT_NEAR(after[row][5], before[rows[i]][5] - mean5, 1e-4);
  }
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(after[r][5], before[r][5]);
  EXPECT_EQ(source->GetTransformState(), 2);
}

TEST_F(SpectralProjectTest, TheOSCWorksetFollowsTheSelection) {
  // One selection and the number of terms expected from it. The removed list names the X columns
  // left out of the selection, so x and removed together cover columns 1 to 8.
  struct Case {
    const char* what;
    std::vector<int> x, y, removed;
    int xTerms, yTerms;
  };
  const Case cases[] = {
      {"X only: the later variables go", {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}, 8, 0},
      {"with Y", {1, 2, 3, 4, 5, 6, 7, 8}, {9}, {}, 8, 1},
      {"a removed variable", {1, 2, 4, 5, 6, 7, 8}, {}, {3}, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Select(c.x, c.y, {1, 2, 3});
    NCIntegralVector<int, -99> removed;
    for (int r : c.removed) removed.push_back(r);
    TestSpectralProject builder(data.Get());
    // The specification counts its users, so the deleter gives up one use instead of deleting the
    // object. This also covers the early return of a failed ASSERT.
    struct Release {
      void operator()(WorksetSpec* s) const { s->DecrementUseCount(); }
    };
    std::unique_ptr<WorksetSpec, Release> spec(builder.CreateOSCWorkset(source.Get(), &adapter, &removed, nullptr));
    ASSERT_TRUE(spec);
    // Y is marked as included in the source, yet it becomes a term only when the selection names
    // it. The selection decides, not the block of the variable.
    EXPECT_EQ(spec->SizeX(), c.xTerms);
    EXPECT_EQ(spec->SizeY(), c.yTerms);
    for (int t = 1; t <= spec->SizeTerms(); ++t) {
      const ScaleStruct* scale = spec->GetScale(t);
      ASSERT_NE(scale, nullptr);
      EXPECT_EQ(scale->GetCenterType(), 2);
      // X centred, Y to unit variance (the selection's defaults).
      EXPECT_EQ(scale->GetBaseScale(), t <= c.xTerms ? 0 : 1);
      EXPECT_EQ(spec->GetTransform(t) == nullptr || spec->GetTransform(t)->GetTransform() <= 1, true);
    }
  }
  TestSpectralProject builder(data.Get());
  // A missing source project is reported by a thrown string, not by the ErrorType used for a bad
  // row, so callers have to handle both types.
  EXPECT_THROW(builder.CreateOSCWorkset(nullptr, &adapter, nullptr, nullptr), const char*);
}

// A batch project to filter and the empty project its filtered copy goes to.
class SpectralBatchProjectTest : public ::testing::Test {
protected:
  // The initializers run in the order of declaration, and each project is created on its files, so
  // the files have to come first. They are then also destroyed after the projects.
  MemoryStreamSource sourceFiles, targetFiles;
  ProjectHold source = projecttest::CreatedProject(sourceFiles);
  ProjectHold target = projecttest::CreatedProject(targetFiles);
};

// A filtered project of a batch project: of the included Y variables only
// the last stays included and becomes every default class's Y; the batch
// list, its batch-condition variable and the phases come along; the source
// project's own class information is left as it was.
TEST_F(SpectralBatchProjectTest, TheLastYStaysAndTheBatchListComesAlong) {
  // The projects are made in member initializers, where nothing can be asserted, so each test has
  // to check them before use.
  ASSERT_TRUE(source.Get() && target.Get());
  DataSetHold data = projecttest::CreateBatchDataSet(
      *source, "Batches",
      {{"o1", "B1", nullptr}, {"o2", "B1", nullptr}, {"o3", "B2", nullptr}, {"o4", "B2", nullptr}},
      {"S1", "S2", "S3", "Y1", "Y2"});
  ASSERT_TRUE(data.Get());
  ASSERT_TRUE(source->IsBatchProject());
  NCVariables& variables = *source->GetVariables();
  // Finds a variable by its first identifier and gives its unique ID. The result of the lookup is
  // used directly, so the name has to exist in the source project.
  auto sourceID = [&](const char* name) { return variables.GetInfosByUserID(1)->GetInfo(name)->GetUniqueID(); };
  // Both Y variables are included at the start, so the result shows which of the two the builder
  // keeps.
  for (const char* y : {"Y1", "Y2"}) variables[sourceID(y)]->SetVariableBlock(VariableInfo::YIncluded);

  auto* lot = new QuantitativeVariableInfo(CString("Lot"), CString(), -1, -1, VariableInfo::BatchCondition);
  const unsigned long lotID = variables.Add(lot, nullptr)->GetUniqueID();
  BatchInfoVector batches;
  // The sizes match the rows above, two for each batch, and the one value in each list belongs to
  // the single condition variable set below.
  batches.push_back(projecttest::MakeBatch("B1", 2, {11}));
  batches.push_back(projecttest::MakeBatch("B2", 2, {12}));
  batches.SetBCVariableIDs(NCIntegralVector<unsigned long, 0>(1, lotID));
  data->SetBatchInfoVector(&batches);
  std::vector<OvPointer<ClassInfo>> phases{OvPointer<ClassInfo>(new ClassInfo("Phase"))};
  data->SetPhaseInfoVector(&phases);
  // The settings are edited in a copy and then handed back to the project, which is how the
  // default classes get in.
  BatchImportSettings settings(*source->GetBatchImportSettings());
  std::vector<OvPointer<ClassInfo>> classes{OvPointer<ClassInfo>(new ClassInfo("Class 1"))};
  // The class starts out with Y1, the variable that will not stay included. The new project
  // therefore passes only if the class is really redirected to Y2.
  classes[0]->SetYVariableID(sourceID("Y1"));
  settings.SetDefaultClassInfoVector(&classes);
  source->SetBatchImportSettings(&settings);

  FixedSelection adapter;
  OSCDataSelected& s = adapter.selection;
  // The selected Y is column 5, Y2. Y1 in column 4 is in neither list and comes along as an
  // unselected column, which is why the new dataset still has five columns.
  s.Allocate(3, 1, 4);
  for (int i = 1; i <= 3; ++i) (*s.m_xIndices)(i) = i;
  (*s.m_yIndices)(1) = 5;
  for (int i = 1; i <= 4; ++i) (*s.m_obsIndices)(i) = i;
  FilterHold snv(new SNVModel);
  TestSpectralProject builder(data.Get());
  builder.UpdateProject(source.Get(), target.Get(), snv.Get(), false, nullptr);
  builder.CreateSpectralDataset("Filtered", target.Get(), &adapter, snv.Get(), false, false, 1);

  ConstDataSetHold made(target->GetDataSet(1));
  ASSERT_TRUE(made.Get());
  const NCIntegralVector<unsigned long, 0> ids = made->GetVariableIDs(-1);
  ASSERT_EQ(ids.Size(), 5);
  const NCVariables& newVariables = *target->GetVariables();
  EXPECT_STREQ(newVariables[ids[4]]->GetUserID(1), "Y1");
  // Y1 is turned from included to excluded but not dropped, so its data remain in the new project.
  EXPECT_EQ(newVariables[ids[4]]->GetVariableBlock(), VariableInfo::YExcluded);
  EXPECT_STREQ(newVariables[ids[5]]->GetUserID(1), "Y2");
  EXPECT_EQ(newVariables[ids[5]]->GetVariableBlock(), VariableInfo::YIncluded);
  const BatchImportSettings::PhaseList* newClasses = target->GetBatchImportSettings()->GetDefaultClassInfoVector(false);
  ASSERT_NE(newClasses, nullptr);
  ASSERT_EQ(newClasses->size(), 1u);
  // The ID is the one from the new dataset. A class still carrying the ID of Y1 would point to a
  // variable that is now excluded.
  EXPECT_EQ((*newClasses)[0]->GetYVariableID(), ids[5]);
  EXPECT_TRUE((*newClasses)[0]->IsIncluded(ids[5]));
  // The source project's class still names its own Y1.
  EXPECT_EQ((*source->GetBatchImportSettings()->GetDefaultClassInfoVector(false))[0]->GetYVariableID(), sourceID("Y1"));

  const BatchInfoVector* carried = made->GetBatchInfoVector();
  ASSERT_NE(carried, nullptr);
  ASSERT_EQ(carried->size(), 2);
  EXPECT_EQ(projecttest::ConditionValues(*carried, "B2"), (std::vector<float>{12}));
  ASSERT_EQ(carried->GetBCVariableIDs().Size(), 1);
  // The condition variable keeps its unique ID in the new project, so the ID stored in the batch
  // list can be looked up there without translation.
  EXPECT_EQ(carried->GetBCVariableIDs()[1], lotID);
  ASSERT_NE(newVariables[lotID], nullptr);
  EXPECT_STREQ(newVariables[lotID]->GetUserID(1), "Lot");
  ASSERT_NE(made->GetPhaseInfoVector(), nullptr);
  EXPECT_EQ(made->GetPhaseInfoVector()->size(), 1u);

  // A second dataset of the same source finds the condition variable there.
  builder.CreateSpectralDataset("Second", target.Get(), &adapter, snv.Get(), false, false, 2);
  // Counts by name over the whole project, since a second copy of the variable would have an ID of
  // its own and escape a lookup by ID. Entries may be null and are passed over.
  int lots = 0;
  for (const auto& entry : newVariables)
    if (entry.second != nullptr && std::string(entry.second->GetUserID(1)) == "Lot") ++lots;
  EXPECT_EQ(lots, 1);
}

// A project made from a filtered project: the transform state tells how it
// was made (1 and 2 from an unfiltered source, 4 and 3 from a filtered one),
// a filtered source hands its filter on under the filter's own stream, and
// with the flag the variables the filter reads from come along.
TEST_F(SpectralProjectTest, AFilteredSourceHandsItsFilterOnAndTheStateTellsHow) {
  Select({2, 5}, {9}, {5, 2, 4});
  FilterHold osc(FitOSC());
  TestSpectralProject builder(data.Get());
  builder.UpdateProject(source.Get(), target.Get(), osc.Get(), false, nullptr);
  builder.CreateSpectralDataset("Filtered", target.Get(), &adapter, osc.Get(), false, false, 1);
  // Storing the filter is what makes target usable as a filtered source below. The dataset is
  // created first, so that the stored filter carries its variable IDs.
  ASSERT_TRUE(target->SaveSpectralModel(osc.Get(), NCProjectBase::OSCModelStream));
  ASSERT_EQ(target->GetTransformState(), 2);
  const NCIntegralVector<unsigned long, 0> originals = *osc->GetOriginalVarVec();
  ASSERT_EQ(originals.Size(), 2);

  struct Case {
    bool filteredSource, flag;
    int state;
    bool variablesCopied;
  };
  // The expected state depends on both values, but the variables come along only when the source
  // is filtered and the flag is set. The flag alone, as in the first case, copies nothing.
  for (const Case c : {Case{false, true, 1, false}, Case{false, false, 2, false}, Case{true, true, 4, true},
                       Case{true, false, 3, false}}) {
    SCOPED_TRACE(std::to_string(c.filteredSource) + " " + std::to_string(c.flag));
    // Each case gets files and a project of its own, so no variable or stored filter from an
    // earlier case can satisfy a check.
    MemoryStreamSource files;
    ProjectHold made = projecttest::CreatedProject(files);
    ASSERT_TRUE(made.Get());
    NCProjectBase* from = c.filteredSource ? static_cast<NCProjectBase*>(target.Get()) : source.Get();
    builder.UpdateProject(from, made.Get(), osc.Get(), c.flag, nullptr);
    EXPECT_EQ(made->GetTransformState(), c.state);
    NCProjectBase::StreamTypes kind = NCProjectBase::AnySpectralModelStream;
    FilterHold handedOn(made->GetSpectralModel(kind));
    EXPECT_EQ(handedOn.Get() != nullptr, c.filteredSource);
    if (handedOn.Get() != nullptr) {
      // The filter was stored in target as an OSC model and has to arrive under that same kind,
      // even though the builder comes from the chain class.
      EXPECT_EQ(kind, NCProjectBase::OSCModelStream);
      EXPECT_NE(dynamic_cast<const OSCModel*>(handedOn.Get()), nullptr);
    }
    for (int i = 1; i <= originals.Size(); ++i) {
      // The originals are looked up under the IDs they have in the source, so a variable copied
      // with a new ID would count as missing.
      const VariableInfo* copied = (*made->GetVariables())[originals[i]];
      EXPECT_EQ(copied != nullptr, c.variablesCopied);
      if (copied != nullptr) {
        EXPECT_STREQ(copied->GetUserID(1), i == 1 ? "S2" : "S5");
      }
    }
  }
}

// The descriptions of carried-over variables: state 0 copies, state 2 keeps
// the block and includes what was included, state 1 makes a Y variable of
// anything but a qualitative one; a prefix renames; every copy has an
// identity of its own.
TEST_F(SpectralProjectTest, CarriedOverVariablesTakeTheirBlockByState) {
  // Opens further members of the builder for this test and gives the copy states a short name,
  // which the table below needs.
  struct Access : TestSpectralProject {
    using TestSpectralProject::TestSpectralProject;
    using SpectralProject::GetVariableInfo;
    using SpectralProject::GetWCVariableInfo;
    using State = SpectralProject::CopyState;
  } builder(data.Get());
  using State = Access::State;
  struct Case {
    const char* what;
    int block;
    bool qualitative;
    const char* prefix;
    State state;
    bool exclude;
    int expectedBlock;
    const char* expectedName;
  };
  const Case cases[] = {
      {"state 0 copies", VariableInfo::XExcluded, false, nullptr, State::CopyOnly, true, VariableInfo::XExcluded, "V"},
      {"state 2 keeps an included X", VariableInfo::XIncluded, false, nullptr, State::KeepBlock, false,
       VariableInfo::XIncluded, "V"},
      {"state 2 with exclude", VariableInfo::YIncluded, false, nullptr, State::KeepBlock, true, VariableInfo::YExcluded,
       "V"},
      {"state 2 keeps an excluded X excluded", VariableInfo::XExcluded, false, nullptr, State::KeepBlock, false,
       VariableInfo::XExcluded, "V"},
      {"state 1 makes a Y", VariableInfo::XIncluded, false, nullptr, State::MakeY, false, VariableInfo::YIncluded, "V"},
      {"state 1 makes a Y of an excluded X", VariableInfo::XExcluded, false, nullptr, State::MakeY, false,
       VariableInfo::YIncluded, "V"},
      {"state 1 keeps an excluded Y", VariableInfo::YExcluded, false, nullptr, State::MakeY, false,
       VariableInfo::YExcluded, "V"},
      {"state 1 leaves a qualitative X", VariableInfo::XIncluded, true, nullptr, State::MakeY, false,
       VariableInfo::XIncluded, "V"},
      {"a prefix renames", VariableInfo::XIncluded, false, "SNV:", State::CopyOnly, false, VariableInfo::XIncluded,
       "SNV:V"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Hides the fixture's project of the same name: inside this loop, source is the variable being
    // copied.
    std::unique_ptr<VariableInfo> source;
    if (c.qualitative) {
      // A column given with text values yields a qualitative variable. It is cloned so that the
      // test has a description of its own, independent of the parts that end with this block.
      auto parts = projecttest::Parts("Q", {{"V", {CString("a"), CString("b")}}}, {{CString("o")}}, {{1.0f}});
      source.reset((*parts->variables)[0]->Clone());
    } else {
      source = std::make_unique<QuantitativeVariableInfo>(CString("V"), CString(), -1, -1, VariableInfo::Ordinary);
    }
    source->SetUnit(CString("mg"));
    ASSERT_EQ(source->IsQualitative(), c.qualitative);
    // The block is set after construction, so one ordinary variable can stand for each starting
    // block in the table.
    source->SetVariableBlock(static_cast<VariableInfo::EVariableBlock>(c.block));
    std::unique_ptr<VariableInfo> copy(builder.GetVariableInfo(source.get(), c.prefix, c.state, c.exclude));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetVariableBlock(), c.expectedBlock);
    EXPECT_STREQ(copy->GetUserID(1), c.expectedName);
    EXPECT_STREQ(copy->GetUnit(), "mg");
    // The copy needs a different ID because the original and the copy can be in the same project,
    // where variables are found by ID.
    EXPECT_NE(copy->GetUniqueID(), source->GetUniqueID());
  }

  // A new variable of a compressing filter: quantitative, no unit, its name
  // on as many identifier levels as the pattern has.
  QuantitativeVariableInfo pattern(CString("S1"), CString(), -1, -1, VariableInfo::Ordinary);
  pattern.SetUnit(CString("nm"));
  // One identifier comes from the constructor and two are added, which gives the three levels
  // expected of the new variable.
  pattern.AddID(CString("second"));
  pattern.AddID(CString("third"));
  std::unique_ptr<VariableInfo> made(builder.GetWCVariableInfo(&pattern, "$WC_3"));
  ASSERT_EQ(made->GetNumIDs(), 3);
  for (int n = 1; n <= 3; ++n) EXPECT_STREQ(made->GetUserID(n), "$WC_3");
  // The unit "nm" of the pattern must not be carried over, in contrast to the copies above, which
  // keep theirs.
  EXPECT_STREQ(made->GetUnit(), "");
  EXPECT_FALSE(made->IsQualitative());
  EXPECT_EQ(made->GetVariableType(), VariableInfo::Ordinary);
}

// The complement of a selection in the user's order is every other row,
// ascending; a further dataset and a complement add data but leave the
// identifiers the primary dataset gave the filter.
TEST_F(SpectralProjectTest, FurtherDatasetsAndComplementsLeaveTheFiltersIdentifiers) {
  Select({2, 5}, {9}, {5, 2, 4});
  FilterHold osc(FitOSC());
  TestSpectralProject builder(data.Get());
  NCDataMatrix<float>* T = nullptr;
  NCIntegralVector<int, -99>* rows = nullptr;
  // The last argument asks for the complement. Of rows 1 to 6 the selection takes 5, 2 and 4,
  // which leaves 1, 3 and 6.
  builder.GetTransformedPart(T, rows, &adapter, osc.Get(), true);
  // The caller owns both results. They are put in holders before the first ASSERT, so a failing
  // check does not leak them.
  std::unique_ptr<NCDataMatrix<float>> held(T);
  std::unique_ptr<NCIntegralVector<int, -99>> heldRows(rows);
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->Size(), 3);
  EXPECT_EQ((*rows)[1], 1);
  EXPECT_EQ((*rows)[2], 3);
  EXPECT_EQ((*rows)[3], 6);
  ASSERT_EQ(T->SizeRows(), 3);
  // The transformed part has just the two selected X columns. Y and the unselected columns are
  // added when a dataset is built from it.
  ASSERT_EQ(T->SizeColumns(), 2);

  builder.UpdateProject(source.Get(), target.Get(), osc.Get(), false, nullptr);
  builder.CreateSpectralDataset("Filtered", target.Get(), &adapter, osc.Get(), false, false, 1);
  // Copies, not references, since the vectors belong to the filter and the later calls could
  // change them.
  const NCIntegralVector<unsigned long, 0> own = *osc->GetVarVec(), originals = *osc->GetOriginalVarVec(),
                                           observations = *osc->GetObsIDs();
  const unsigned long variablesBefore = target->GetVariables()->GetNumberOfVarObs();
  builder.CreateSpectralDataset("Second", target.Get(), &adapter, osc.Get(), false, false, 2);
  // The sixth argument selects the complement, so dataset 3 gets rows O1, O3 and O6 while the
  // filter must go on describing the rows of dataset 1.
  builder.CreateSpectralDataset("Others", target.Get(), &adapter, osc.Get(), false, true, 3);
  EXPECT_EQ(*osc->GetVarVec(), own);
  EXPECT_EQ(*osc->GetOriginalVarVec(), originals);
  EXPECT_EQ(*osc->GetObsIDs(), observations);
  // No second set of originals joins the project.
  EXPECT_EQ(target->GetVariables()->GetNumberOfVarObs(), variablesBefore);
  ConstDataSetHold others(target->GetDataSet(3));
  ASSERT_TRUE(others.Get());
  EXPECT_EQ(others->SizeObservations(), 3);
  EXPECT_STREQ(others->GetObservationID(1, 1), "O1");
  EXPECT_STREQ(others->GetObservationID(3, 1), "O6");
}

// A compressing filter with the original data kept: the spectra follow
// under their own names, excluded, and each original variable has a "$"
// copy in the project that the compression part knows as its own.
TEST_F(SpectralProjectTest, KeptOriginalsOfACompressionHaveDollarCopiesTheFilterKnows) {
  Select({1, 2, 3, 4, 5, 6, 7, 8}, {9}, {1, 2, 3});
  WaveletOptions options;
  NCIntegralVector<int, -99> kept;
  for (int p : {1, 2, 5}) kept.push_back(p);
  // The plain pointer is kept for the members of the compression class, and the hold on the next
  // line owns the object.
  auto* wcs = new WCSModel(8, &kept, nullptr, &options, nullptr, nullptr, -99.0);
  FilterHold hold(wcs);
  TestSpectralProject builder(data.Get());
  builder.CreateSpectralDataset("Compressed", target.Get(), &adapter, wcs, true, false, 1);
  const std::vector<LayoutColumn> columns = Columns();
  // Y comes first, then the three new variables, then the eight originals: 1 + 3 + 8 = 12. Index 4
  // is therefore S1 and index 11 is S8.
  ASSERT_EQ(columns.size(), 12u);
  EXPECT_EQ(columns[4].name, "S1");
  EXPECT_EQ(columns[4].block, VariableInfo::XExcluded);
  EXPECT_EQ(columns[11].name, "S8");
  EXPECT_EQ(wcs->GetIncludeOriginalData(), 1);
  ASSERT_NE(wcs->GetUniqieOriginalVars(), nullptr);
  const NCIntegralVector<unsigned long, 0>& unique = *wcs->GetUniqieOriginalVars();
  ASSERT_EQ(unique.Size(), 8);
  for (int i = 1; i <= 8; ++i) {
    const VariableInfo* copy = (*target->GetVariables())[unique[i]];
    ASSERT_NE(copy, nullptr) << i;
    EXPECT_EQ(std::string(copy->GetUserID(1)), "$S" + std::to_string(i));
    // The "$" copy and the original are separate variables. Equal IDs would mean that the original
    // had been renamed instead of copied.
    EXPECT_NE(unique[i], (*wcs->GetOriginalVarVec())[i]);
  }
}

// A batch-level source stays tied to its observation-level project when
// the filter keeps its variables; a filter that makes new variables leaves
// the new project on its own.
TEST_F(SpectralProjectTest, AFilteredBatchLevelProjectKeepsItsObservationLevelProject) {
  // Connecting the source to another project is what makes it an upper-level one. The ID, path and
  // model count given here are the values read back from the new project.
  source->SetConnectedProjectPathAndID(4242, "Lower.otp", 3);
  ASSERT_TRUE(source->IsUpperLevel());
  Select({2, 5}, {9}, {5, 2, 4});
  FilterHold osc(FitOSC());
  WaveletOptions options;
  NCIntegralVector<int, -99> kept(1, 1);
  FilterHold wcs(new WCSModel(8, &kept, nullptr, &options, nullptr, nullptr, -99.0));
  // The filter is a plain pointer because osc and wcs own the models and outlive the loop.
  struct Case {
    SpectralModel* filter;
    bool connected;
  };
  for (const Case c : {Case{osc.Get(), true}, Case{wcs.Get(), false}}) {
    SCOPED_TRACE(c.filter->GetTransformName());
    MemoryStreamSource files;
    ProjectHold made = projecttest::CreatedProject(files);
    ASSERT_TRUE(made.Get());
    TestSpectralProject builder(data.Get());
    // The connection is settled by UpdateProject alone, so no dataset is created here. Source and
    // flag are the same in both cases, which leaves the filter to decide.
    builder.UpdateProject(source.Get(), made.Get(), c.filter, false, nullptr);
    EXPECT_EQ(made->IsUpperLevel(), c.connected);
    if (c.connected) {
      EXPECT_EQ(made->GetObservationLevelProjectID(), 4242u);
      EXPECT_STREQ(made->GetObservationLevelProjectPath().GetString(), "Lower.otp");
      EXPECT_EQ(made->GetNumObservationLevelModels(), 3);
    }
  }
}

// A filtered observation: every identifier level prefixed when a prefix is
// given, the default class and batch kept, an identity of its own.
TEST_F(SpectralProjectTest, AFilteredObservationKeepsItsLevelsClassAndBatch) {
  // A local observation that hides the fixture's project of the same name. Its three identifiers
  // let the test see whether the prefix reaches beyond the first level.
  ObservationInfo source(std::vector<CString>{CString("o7"), CString("B2"), CString("P1")});
  source.SetDefaultClass(2);
  source.SetBatch(3);
  TestSpectralProject builder(data.Get());
  for (const char* prefix : {"SNV:", ""}) {
    SCOPED_TRACE(prefix);
    std::unique_ptr<ObservationInfo> copy(builder.GetObservationInfo(&source, -1, prefix));
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->GetNumIDs(), 3);
    // With "SNV:" the first level becomes "SNV:o7", and with the empty prefix it stays "o7".
    EXPECT_EQ(std::string(copy->GetUserID(1)), std::string(prefix) + "o7");
    EXPECT_EQ(std::string(copy->GetUserID(3)), std::string(prefix) + "P1");
    EXPECT_EQ(copy->GetDefaultClass(), 2);
    EXPECT_EQ(copy->GetBatch(), 3u);
    EXPECT_NE(copy->GetUniqueID(), source.GetUniqueID());
  }
}
namespace {

// Runs the spectra S1..S8 of the given rows of data through a wavelet
// compression into dataset 1 of target, as the filtered-project command does.
void CompressSpectraIntoNewProject(NCDataSet& data, NCProject& source, NCProject& target,
                                   const std::vector<int>& rows) {
  // The data must have the spectra in columns 1 to 8, and rows holds row numbers counted from 1.
  // No Y is selected, so other columns reach the new dataset as unselected ones. Adapter, filter
  // and builder end with the function, which leaves the target project as the result to check.
  FixedSelection adapter;
  OSCDataSelected& s = adapter.selection;
  s.Allocate(8, 0, static_cast<int>(rows.size()));
  for (int j = 1; j <= 8; ++j) (*s.m_xIndices)(j) = j;
  for (std::size_t i = 0; i < rows.size(); ++i) (*s.m_obsIndices)(static_cast<int>(i) + 1) = rows[i];
  WaveletOptions options;
  NCIntegralVector<int, -99> kept;
  for (int p : {1, 2, 5}) kept.push_back(p);
  FilterHold wcs(new WCSModel(8, &kept, nullptr, &options, nullptr, nullptr, -99.0));
  TestSpectralProject builder(&data);
  // The project is updated before the dataset is created, the same order as in the tests that call
  // the builder themselves.
  builder.UpdateProject(&source, &target, wcs.Get(), false, nullptr);
  builder.CreateSpectralDataset("Compressed", &target, &adapter, wcs.Get(), false, false, 1);
}

}  // namespace

// A filtered project of a batch project keeps what it knows of the batches:
// the batch conditions of the batches its rows come from, read through the
// condition variable it now holds too.
TEST_F(SpectralBatchProjectTest, TheNewDatasetKeepsTheBatchConditionsOfItsRows) {
  ASSERT_TRUE(source.Get() && target.Get());
  DataSetHold data = projecttest::CreateBatchDataSet(
      *source, "Data",
      {{"o1", "B1", nullptr}, {"o2", "B1", nullptr}, {"o3", "B1", nullptr}, {"o4", "B2", nullptr},
       {"o5", "B2", nullptr}, {"o6", "B3", nullptr}},
      {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"});
  ASSERT_TRUE(data.Get());
  const unsigned long lotID =
      projecttest::SetLotBatches(*source, *data, {{"B1", 3, 11}, {"B2", 2, 12}, {"B3", 1, 13}});

  // Rows 1 and 2 belong to B1 and row 4 to B2, so B1 loses one of its three rows, B2 one of its
  // two, and B3 its only one.
  CompressSpectraIntoNewProject(*data, *source, *target, {1, 2, 4});

  ConstDataSetHold made(target->GetDataSet(1));
  ASSERT_NE(made.Get(), nullptr);
  const VariableInfo* condition = (*target->GetVariables())[lotID];
  ASSERT_NE(condition, nullptr) << "the condition variable came along";
  EXPECT_STREQ(condition->GetUserID(1), "Lot");
  const BatchInfoVector* list = made->GetBatchInfoVector();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetBCVariableIDs().Size(), 1);
  EXPECT_EQ(list->GetBCVariableIDs()[1], lotID);
  ASSERT_EQ(list->size(), 2) << "B3 has no row in the selection";
  // The counts have to be those of the selected rows, 2 and 1, and not the 3 and 2 of the source
  // list. Otherwise the batch list would claim more rows than the new dataset has.
  EXPECT_EQ((*list)[0]->GetNumObs(), 2);
  EXPECT_EQ((*list)[1]->GetNumObs(), 1);
  EXPECT_EQ(projecttest::ConditionValues(*list, "B1"), std::vector<float>{11});
  EXPECT_EQ(projecttest::ConditionValues(*list, "B2"), std::vector<float>{12});
  // The text is obtained through the target's own variables, so this works only if the condition
  // variable was copied there under the ID in the list.
  EXPECT_STREQ(list->GetBCStringValue(CString("B2"), 1, *target->GetVariables()).GetString(), "12");
}

// In a batch project one Y variable goes on: the last included one of the
// new dataset, which every class of the default class information takes as
// its Y; without an included Y the classes name no variable.
TEST_F(SpectralBatchProjectTest, OnlyTheLastIncludedYStaysAndEveryClassTakesIt) {
  for (const bool withY : {true, false}) {
    SCOPED_TRACE(withY ? "two included Y" : "no Y");
    // These locals hide the fixture's members of the same names. Each pass needs fresh projects,
    // since the first one leaves a dataset and class settings behind.
    MemoryStreamSource sourceFiles, targetFiles;
    ProjectHold source = projecttest::CreatedProject(sourceFiles);
    ProjectHold target = projecttest::CreatedProject(targetFiles);
    ASSERT_TRUE(source.Get() && target.Get());
    DataSetHold data = projecttest::CreateBatchDataSet(
        *source, "Data", {{"o1", "B1", nullptr}, {"o2", "B1", nullptr}, {"o3", "B2", nullptr}},
        {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "Y1", "Y2"});
    ASSERT_TRUE(data.Get());
    const NCIntegralVector<unsigned long, 0> ids = data->GetVariableIDs(-1);
    // Y1 and Y2 are columns 9 and 10. Without withY the loop does not run, and both columns stay
    // in the data without being included as Y.
    for (int c = 9; withY && c <= 10; ++c)
      (*source->GetVariables())[ids[c]]->SetVariableBlock(VariableInfo::YIncluded);
    BatchImportSettings settings(*source->GetBatchImportSettings());
    // Two classes that are given no Y variable here, so a redirection that stopped at the first
    // class would be noticed.
    BatchImportSettings::PhaseList classes{OvPointer<ClassInfo>(new ClassInfo("Heat")),
                                           OvPointer<ClassInfo>(new ClassInfo("Cool"))};
    settings.SetDefaultClassInfoVector(&classes);
    source->SetBatchImportSettings(&settings);

    CompressSpectraIntoNewProject(*data, *source, *target, {1, 2, 3});

    ConstDataSetHold made(target->GetDataSet(1));
    ASSERT_NE(made.Get(), nullptr);
    const NCIntegralVector<unsigned long, 0> madeIDs = made->GetVariableIDs(-1);
    // Y2 is found by name because its ID in the new dataset is not taken for granted. The value is
    // used only in the pass with included Y variables.
    unsigned long y2 = 0;
    int includedY = 0;
    for (int c = 1; c <= madeIDs.Size(); ++c) {
      const VariableInfo* info = (*target->GetVariables())[madeIDs[c]];
      ASSERT_NE(info, nullptr);
      if (info->GetVariableBlock() == VariableInfo::YIncluded) ++includedY;
      if (std::string(info->GetUserID(1)) == "Y2") y2 = madeIDs[c];
    }
    // Two Y variables go in as included and one may come out. The check on Y2 below then settles
    // that it is the last one and not the first.
    EXPECT_EQ(includedY, withY ? 1 : 0);
    if (withY) {
      EXPECT_EQ((*target->GetVariables())[y2]->GetVariableBlock(), VariableInfo::YIncluded);
    }
    const BatchImportSettings::PhaseList* given = target->GetBatchImportSettings()->GetDefaultClassInfoVector(false);
    ASSERT_NE(given, nullptr);
    ASSERT_EQ(given->size(), 2u);
    for (const auto& phase : *given) EXPECT_EQ(phase->GetYVariableID(), withY ? y2 : 0xC271D501ul);
  }
}
