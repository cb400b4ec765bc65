// The matrix accessor of a project's fitted models: loading by model number
// with the kind checks and their texts, the use counts left as they were on
// every exit path, the selection of components and rounds, and the score,
// loading and weight matrices taken from the models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/o2pls/NCO2PLSPredictions.h"
#include "model/opls/NCOPLSModel.h"
#include "model/pca/NCPCModel.h"
#include "model/pls/NCPLSModel.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "numeric/stats/Sta.h"
#include "platform/ncutil/NCError.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"
#include "spectral/SpectralModel.h"
#include "spectral/WCSModel.h"
#include "spectral/WaveletOptions.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::CreatedProject;
using projecttest::DataSetHold;
using projecttest::ProjectHold;

// Opens the loading getters to the tests.
class OpenAccessor : public GetProjectDataMatrix {
public:
  using GetProjectDataMatrix::GetBatchModel;
  using GetProjectDataMatrix::GetDataSet;
  using GetProjectDataMatrix::GetO2PLSModel;
  using GetProjectDataMatrix::GetPCModel;
  using GetProjectDataMatrix::GetPLSModel;
  using GetProjectDataMatrix::GetPredictiveModel;
  using GetProjectDataMatrix::GetProjectDataMatrix;
  using GetProjectDataMatrix::GetProjectionModel;
  using GetProjectDataMatrix::GetOSCModel;
  using GetProjectDataMatrix::GetSpectralModel;
};

// The column count comes from the first row, so each further row must be at least as long. An
// empty outer list gives a matrix of 0 by 0, because rows[0] is not read in that case.
NCDataMatrix<float> MatrixOfRows(const std::vector<std::vector<float>>& rows) {
  NCDataMatrix<float> m(static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size()), 0.0f);
  // The three-argument call stores a value. The matrix counts from 1 and the vectors from 0, so
  // cell (2, 1) comes from rows[1][0].
  for (int i = 1; i <= m.SizeRows(); ++i)
    for (int j = 1; j <= m.SizeColumns(); ++j) m(i, j, rows[i - 1][j - 1]);
  return m;
}

// The two row numbers are separate because a selection moves rows: row 1 of a picked matrix may
// have to match row 3 of its source. A difference in width ends this helper before it reads beyond
// either row, but the calling test goes on.
void ExpectRowEquals(const NCDataMatrix<float>& actual, int i, const NCDataMatrix<float>& expected, int k) {
  ASSERT_EQ(actual.SizeColumns(), expected.SizeColumns());
  for (int j = 1; j <= actual.SizeColumns(); ++j) EXPECT_FLOAT_EQ(actual[i][j], expected[k][j]) << i << "," << j;
}

// The marker -99 is stored rather than computed, so the comparison is exact. The loop runs over
// the matrix's own width and says nothing about whether that width is right; a test that cares has
// to assert it separately.
void ExpectMissingRow(const NCDataMatrix<float>& actual, int i) {
  for (int j = 1; j <= actual.SizeColumns(); ++j) EXPECT_EQ(actual[i][j], -99.0f) << i << "," << j;
}

TEST(GetProjectDataMatrixFill, ListedRowsInOrderWithMissingRowsOutsideTheMatrix) {
  const NCDataMatrix<float> full = MatrixOfRows({{1, 2}, {3, 4}, {5, 6}});
  // Of a three-row matrix, 2 and 1 exist, 9 lies above the range, and 0 and -1 lie below it. An
  // entry outside keeps its place as a row of -99 instead of being dropped, so result row k still
  // belongs to list entry k.
  const std::list<int> listed{2, 9, 1, 0, -1};
  const NCDataMatrix<float> picked = GetProjectDataMatrix::FillMatrix(full, &listed);
  ASSERT_EQ(picked.SizeRows(), 5);
  ExpectRowEquals(picked, 1, full, 2);
  ExpectMissingRow(picked, 2);
  ExpectRowEquals(picked, 3, full, 1);
  ExpectMissingRow(picked, 4);
  ExpectMissingRow(picked, 5);

  // A null list and an empty list mean different things: null selects the whole matrix, while the
  // empty list below selects no rows and still keeps the two columns.
  EXPECT_TRUE(GetProjectDataMatrix::FillMatrix(full, nullptr) == full);
  const std::list<int> none;
  const NCDataMatrix<float> empty = GetProjectDataMatrix::FillMatrix(full, &none);
  EXPECT_EQ(empty.SizeRows(), 0);
  EXPECT_EQ(empty.SizeColumns(), 2);
}

// The fixture supplies the project, the numbers of its fitted models and the held models
// themselves: held[0] is the PCA, held[1] the PLS and held[2] the OPLS model. The tests use these
// as the expected side of each comparison.
class GetProjectDataMatrixTest : public projecttest::SeriesModelsFixture {};

// Each wrong call must end in its exact text and must also give back the use it took on the model
// before it found the kind unsuitable. A getter that raised before releasing would pass the text
// check and fail the count check.
TEST_F(GetProjectDataMatrixTest, WrongKindsAndMissingObjectsRaiseTheirTextsAndLeaveUseCountsAsTheyWere) {
  OpenAccessor accessor(project.Get(), nullptr, false);
  // The fixture holds the models, so their counts start above zero. The test therefore compares
  // with these first readings and not with zero.
  const int pcaUses = UsesOf(pcaNumber);
  const int plsUses = UsesOf(plsNumber);
  ASSERT_GT(pcaUses, 0);
  ASSERT_GT(plsUses, 0);
  const int p = pcaNumber, q = plsNumber;
  // Pairs a call with the text expected from it. The call is stored and run later in the loop, so
  // the error is raised inside Message and not while the table is being built.
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // The texts are compared to the letter, including the final full stop that some of them have and
  // others lack. GetWMatrix is a public getter and has to pass on the same text as the protected
  // GetPredictiveModel. Dataset 4 and model 77 stand for numbers the project does not have.
  const std::vector<Case> cases = {
      {[&] { accessor.GetPLSModel(p); }, "Model " + std::to_string(p) + " is not a PLS or OPLS model"},
      {[&] { accessor.GetPredictiveModel(p); }, "Model " + std::to_string(p) + " is not a PLS model."},
      {[&] { accessor.GetWMatrix(p, nullptr, TriState::No); }, "Model " + std::to_string(p) + " is not a PLS model."},
      {[&] { accessor.GetPCModel(q); }, "Model " + std::to_string(q) + " is not a PC model."},
      {[&] { accessor.GetBatchModel(q); }, "Model " + std::to_string(q) + " is not a batch model."},
      {[&] { accessor.GetO2PLSModel(q); }, "Model " + std::to_string(q) + " is not an OPLS/O2PLS model"},
      {[&] { accessor.GetDataSet(4); }, "Dataset 4 could not be loaded."},
      {[&] { accessor.GetNumComp(77); }, "Model 77 does not exist."},
  };
  // The counts are read again after each case, and not once at the end, so that a use left behind
  // is reported with the text of the call that left it.
  for (const Case& c : cases) {
    EXPECT_EQ(Message(c.call), c.text);
    EXPECT_EQ(UsesOf(pcaNumber), pcaUses) << c.text;
    EXPECT_EQ(UsesOf(plsNumber), plsUses) << c.text;
  }
}

// The holders returned by the protected getters add a use and give it back when they go out of
// scope; the matrix getters take and return theirs within the call. Both ways have to end at the
// counts read at the start.
TEST_F(GetProjectDataMatrixTest, LoadedObjectsAreReleasedAfterEachCall) {
  OpenAccessor accessor(project.Get(), nullptr, false);
  const int pcaUses = UsesOf(pcaNumber);
  const int plsUses = UsesOf(plsNumber);
  {
    // The holder has to be kept in a variable. As a temporary it would be released at the end of
    // the statement, and the next line would read the old count.
    auto model = accessor.GetPCModel(pcaNumber);
    EXPECT_EQ(UsesOf(pcaNumber), pcaUses + 1);
    auto predictive = accessor.GetPredictiveModel(plsNumber);
    EXPECT_NE(predictive.model, nullptr);
    EXPECT_EQ(UsesOf(plsNumber), plsUses + 1);
    auto dataSet = accessor.GetDataSet(1);
    EXPECT_NE(dataSet.Get(), nullptr);
  }
  // The closing brace above destroyed the three holders, so both counts are back at their first
  // values.
  EXPECT_EQ(UsesOf(pcaNumber), pcaUses);
  EXPECT_EQ(UsesOf(plsNumber), plsUses);
  // The returned matrices are dropped on purpose: these three calls are made for what they do to
  // the use counts, with a PCA getter, a PLS getter and a standard error getter.
  accessor.GetTMatrix(pcaNumber, nullptr);
  accessor.GetPCMatrix(plsNumber, nullptr, TriState::No);
  accessor.GetCcvSEMatrix(plsNumber, 1);
  EXPECT_EQ(UsesOf(pcaNumber), pcaUses);
  EXPECT_EQ(UsesOf(plsNumber), plsUses);
}

// Score and loading matrices have one row per component, and a component list picks and orders
// those rows by the rules of FillMatrix.
TEST_F(GetProjectDataMatrixTest, ComponentMatricesAreTheModelsRowsInListOrder) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  EXPECT_EQ(accessor.GetNumComp(pcaNumber), 3);
  EXPECT_EQ(accessor.GetModelNumObs(pcaNumber), 15);
  const ProjectionModel& pca = *held[0];
  // Three components and fifteen observations give a matrix of 3 by 15: components down,
  // observations across.
  const NCDataMatrix<float> t = pca.GetT();
  ASSERT_EQ(t.SizeRows(), 3);
  ASSERT_EQ(t.SizeColumns(), 15);
  EXPECT_TRUE(*accessor.GetTMatrix(pcaNumber, nullptr) == t);
  // With three components, the list 3, 1, 4 gives row 3, then row 1, then a row of -99 for the
  // component that does not exist.
  const std::list<int> reordered{3, 1, 4};
  const auto picked = accessor.GetTMatrix(pcaNumber, &reordered);
  ASSERT_EQ(picked->SizeRows(), 3);
  ExpectRowEquals(*picked, 1, t, 3);
  ExpectRowEquals(*picked, 2, t, 1);
  ExpectMissingRow(*picked, 3);
  // A given model is used instead of loading one.
  EXPECT_TRUE(*accessor.GetTMatrix(plsNumber, nullptr, &pca) == t);
  // TriState::No goes to the accessor and to the model alike. The comparison holds because both
  // sides are asked for the same variant of the loadings.
  EXPECT_TRUE(*accessor.GetPMatrix(pcaNumber, nullptr, TriState::No) == pca.GetP(TriState::No));

  const ProjectionModel& plsModel = *held[1];
  const PredictiveModel& pls = *plsModel.GetPredictiveModel();
  EXPECT_TRUE(*accessor.GetWMatrix(plsNumber, nullptr, TriState::No) == pls.GetW(TriState::No));
  EXPECT_TRUE(*accessor.GetWStarMatrix(plsNumber, nullptr, TriState::No) == pls.GetWStar(TriState::No));
  EXPECT_TRUE(*accessor.GetCMatrix(plsNumber, nullptr) == pls.GetC());
  // The predictive model is passed in here, as a given model was for the scores above, so this
  // call does not depend on the one loaded by number.
  EXPECT_TRUE(*accessor.GetUMatrix(plsNumber, nullptr, &pls) == pls.GetU());

  const NCDataMatrix<float> p = plsModel.GetP(TriState::No);
  const NCDataMatrix<float> c = pls.GetC();
  // A list of one component gives one row, so component 2 of p and c is read from row 1 of the
  // result but from row 2 of the sources.
  const std::list<int> second{2};
  const auto joint = accessor.GetPCMatrix(plsNumber, &second, TriState::No);
  ASSERT_EQ(joint->SizeRows(), 1);
  // The joint matrix sets p and c side by side: first one column per X term, then one per Y term.
  ASSERT_EQ(joint->SizeColumns(), p.SizeColumns() + c.SizeColumns());
  for (int j = 1; j <= p.SizeColumns(); ++j) EXPECT_FLOAT_EQ((*joint)[1][j], p[2][j]);
  // The c part starts right after the p part. With four X terms and one response, c[2][1] stands
  // in column 5.
  for (int j = 1; j <= c.SizeColumns(); ++j) EXPECT_FLOAT_EQ((*joint)[1][p.SizeColumns() + j], c[2][j]);
}

// For one component, the cross-validation sets have one row per round, so the list given to these
// getters names rounds and not components.
TEST_F(GetProjectDataMatrixTest, RoundMatricesAndStandardErrorsOfOneComponent) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const ProjectionModel& plsModel = *held[1];
  const PredictiveModel& pls = *plsModel.GetPredictiveModel();
  // The set is returned by pointer and is null when the model has no cross-validation for the
  // component. The assertion must come before the rows are counted, as a null pointer would
  // otherwise be read.
  const NCDataMatrix<float>* set = plsModel.GetTCVSet(1);
  ASSERT_NE(set, nullptr) << "the models are cross-validated when fitted";
  ASSERT_GE(set->SizeRows(), 2);
  // The rounds are asked for in reverse, so the test would fail if the getter sorted the list or
  // ignored its order.
  const std::list<int> rounds{2, 1};
  const auto picked = accessor.GetTcvMatrix(plsNumber, 1, &rounds);
  ASSERT_EQ(picked->SizeRows(), 2);
  ExpectRowEquals(*picked, 1, *set, 2);
  ExpectRowEquals(*picked, 2, *set, 1);
  // A null list returns the whole set of rounds. The W set is read for component 2, so a getter
  // fixed to the first component would be found out.
  EXPECT_TRUE(*accessor.GetPcvMatrix(plsNumber, 1, nullptr, TriState::No) == plsModel.GetPCVSet(1, TriState::No));
  EXPECT_TRUE(*accessor.GetWcvMatrix(plsNumber, 2, nullptr, TriState::No) == pls.GetWCVSet(2, TriState::No));
  EXPECT_EQ(accessor.GetcvSEDF(plsNumber, 1), static_cast<float>(plsModel.GetCVStdDevDF(1)));

  // The expected row is put together from two vectors, the standard errors of p and those of c,
  // each taken from the model for component 1.
  const NCDataVector<float> pse = plsModel.GetPCVStdDev(1, TriState::No);
  const NCDataVector<float> cse = pls.GetCCVStdDev(1);
  const auto row = accessor.GetPCcvSEMatrix(plsNumber, 1, TriState::No);
  ASSERT_EQ(row->SizeRows(), 1);
  ASSERT_EQ(row->SizeColumns(), pse.Size() + cse.Size());
  // The sizes are fixed at four X variables and one response. The check of column 5 below relies
  // on this: it is the first place after the four values of p.
  EXPECT_EQ(pse.Size(), 4);
  EXPECT_EQ(cse.Size(), 1);
  for (int j = 1; j <= pse.Size(); ++j) EXPECT_FLOAT_EQ((*row)[1][j], pse[j]);
  EXPECT_FLOAT_EQ((*row)[1][5], cse[1]);
  const NCDataVector<float> tse = plsModel.GetTCVStdDev(2);
  const auto tRow = accessor.GetTcvSEMatrix(plsNumber, 2);
  ASSERT_EQ(tRow->SizeColumns(), tse.Size());
  for (int j = 1; j <= tse.Size(); ++j) EXPECT_FLOAT_EQ((*tRow)[1][j], tse[j]);
}

}  // namespace

namespace {

// A dataset holds observations in rows and variables in columns. The variable getter turns this
// round, the observation getter keeps it, and the two also read an empty list differently.
TEST(GetProjectDataMatrixFill, DatasetValuesByVariableAndByObservation) {
  const NCDataMatrix<float> values = MatrixOfRows({{1, 2, 3}, {4, 5, 6}});
  const NCDataMatrix<float> transposed = GetProjectDataMatrix::FillVariableDataSetMatrix(values, nullptr);
  ASSERT_EQ(transposed.SizeRows(), 3);
  ASSERT_EQ(transposed.SizeColumns(), 2);
  // Row 3, column 2 of the transposed matrix is variable 3 of observation 2, which is row 2,
  // column 3 of the input: 6.
  EXPECT_EQ(transposed[3][2], 6.0f);
  // Variable 3 gives the row 3, 6, one value from each observation. Variable 7 does not exist and
  // gives a row of -99 as wide as the number of observations.
  const std::list<int> variables{3, 7};
  const NCDataMatrix<float> picked = GetProjectDataMatrix::FillVariableDataSetMatrix(values, &variables);
  ASSERT_EQ(picked.SizeRows(), 2);
  EXPECT_EQ(picked[1][1], 3.0f);
  EXPECT_EQ(picked[1][2], 6.0f);
  ExpectMissingRow(picked, 2);
  // For variables an empty list asks for nothing. The same list is passed to the observation
  // getter just below, where it has the opposite meaning.
  const std::list<int> none;
  EXPECT_EQ(GetProjectDataMatrix::FillVariableDataSetMatrix(values, &none).SizeRows(), 0);
  // An empty observation list means all observations.
  EXPECT_TRUE(GetProjectDataMatrix::FillObservationDataSetMatrix(values, &none) == values);
  const std::list<int> observations{2};
  const NCDataMatrix<float> row = GetProjectDataMatrix::FillObservationDataSetMatrix(values, &observations);
  ASSERT_EQ(row.SizeRows(), 1);
  ExpectRowEquals(row, 1, values, 2);
}

// ListOrRange lets other code walk a list without caring whether the caller gave one: a given list
// is passed through, and null becomes the counted range.
TEST(GetProjectDataMatrixFill, ListOrRangeKeepsTheCallersListOrCounts) {
  const std::list<int> given{4, 2};
  // The address is compared, not the contents: the caller's list is handed on without a copy. It
  // is a local variable here, so the returned pointer must not delete it, and the list must
  // outlive that pointer.
  EXPECT_EQ(GetProjectDataMatrix::ListOrRange(1, 3, &given).get(), &given);
  EXPECT_EQ(*GetProjectDataMatrix::ListOrRange(1, 3, nullptr), (std::list<int>{1, 2, 3}));
  // Both ends belong to the range. The lower end may be 0, for the statistics that have a value
  // before the first component.
  EXPECT_EQ(*GetProjectDataMatrix::ListOrRange(0, 2, nullptr), (std::list<int>{0, 1, 2}));
  // An upper end below the lower one, as for a model with no components, gives an empty list and
  // not a null pointer, so the result can be walked without a check.
  EXPECT_TRUE(GetProjectDataMatrix::ListOrRange(1, 0, nullptr)->empty());
}

// The counting getters and the naming getters answer differently for an unknown model:
// GetModelNumXVar returns 0, while GetModelName and GetModelTitle raise an error.
TEST_F(GetProjectDataMatrixTest, CountsAndNamesOfTheModels) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  EXPECT_EQ(accessor.GetNumComp(plsNumber), 2);
  EXPECT_EQ(accessor.GetModelNumXVar(plsNumber, false), 4);
  EXPECT_EQ(accessor.GetModelNumYVar(plsNumber), 1);
  // The project's variable "Y" is a response in both datasets.
  EXPECT_EQ(accessor.GetModelNumXVar(pcaNumber, false), held[0]->GetP(TriState::No).SizeColumns());
  // A PCA has no Y block, and the count says so with 0. Asking the same model for a Y matrix or a
  // Y name raises an error instead.
  EXPECT_EQ(accessor.GetModelNumYVar(pcaNumber), 0);
  EXPECT_EQ(accessor.GetModelNumXVar(77, false), 0);
  EXPECT_EQ(Message([&] { accessor.GetModelName(77); }), "Model 77 does not exist.");
  EXPECT_EQ(Message([&] { accessor.GetModelTitle(77); }), "Model 77 does not exist.");
  EXPECT_FALSE(accessor.GetModelName(plsNumber).IsEmpty());
}

TEST_F(GetProjectDataMatrixTest, CrossValidationRoundsOfTheRecordWithoutErrors) {
  // The local type opens the inherited getter to this test, and the using declaration for the
  // constructor lets it be created with the usual three arguments.
  struct Rounds : GetProjectDataMatrix {
    using GetProjectDataMatrix::GetCVNumVectors;
    using GetProjectDataMatrix::GetProjectDataMatrix;
  } accessor(project.Get(), nullptr, false);
  // An unknown model has 0 rounds here and raises nothing, so a caller cannot tell it from a model
  // without cross-validation by this value alone.
  EXPECT_EQ(accessor.GetCVNumVectors(77), 0);
  // The record is handed over to the caller, which has to delete it; the unique_ptr does so on
  // each exit, also when an assertion ends the test early.
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(plsNumber));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(accessor.GetCVNumVectors(plsNumber), static_cast<int>(info->cvRounds));
}

}  // namespace

namespace {

// The counterpart of ExpectRowEquals for getters of the model that return one component as a
// vector. The row number belongs to the matrix alone.
void ExpectRowEqualsVector(const NCDataMatrix<float>& actual, int i, const NCDataVector<float>& expected) {
  ASSERT_EQ(actual.SizeColumns(), expected.Size());
  for (int j = 1; j <= expected.Size(); ++j) EXPECT_FLOAT_EQ(actual[i][j], expected[j]) << i << "," << j;
}

// Distances to the model also exist before the first component, so 0 is a valid entry here, unlike
// in the score and loading matrices.
TEST_F(GetProjectDataMatrixTest, DistanceRowsFollowTheListWithComponentZeroAndMissingRowsOutside) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const ProjectionModel& pca = *held[0];
  // For three components, the entries 2, 0 and 2 give values, with component 2 repeated in its own
  // place, while 4 and -1 give rows of -99.
  const std::list<int> listed{2, 0, 2, 4, -1};
  // The two flags stand in opposite order in the accessor and in the model: Yes, No here goes with
  // No, Yes in GetDModX below. Both have the same type, so the compiler does not notice when they
  // are exchanged.
  const auto dmodx = accessor.GetDModXMatrix(pcaNumber, &listed, TriState::Yes, TriState::No);
  ASSERT_EQ(dmodx->SizeRows(), 5);
  ASSERT_EQ(dmodx->SizeColumns(), 15);
  ExpectRowEqualsVector(*dmodx, 1, pca.GetDModX(2, TriState::No, TriState::Yes));
  ExpectRowEqualsVector(*dmodx, 2, pca.GetDModX(0, TriState::No, TriState::Yes));
  ExpectRowEqualsVector(*dmodx, 3, pca.GetDModX(2, TriState::No, TriState::Yes));
  ExpectMissingRow(*dmodx, 4);
  ExpectMissingRow(*dmodx, 5);
  // Without a list: component 0 to A, or 1 to A where nothing exists before the
  // first.
  EXPECT_EQ(accessor.GetDModXMatrix(pcaNumber, nullptr, TriState::No, TriState::No)->SizeRows(), 4);
  EXPECT_EQ(accessor.GetPModXMatrix(pcaNumber, nullptr)->SizeRows(), 4);
  const auto t2 = accessor.GetT2Matrix(pcaNumber, nullptr);
  // Hotelling's T2 has no value before the first component, so its rows run from component 1 to 3
  // and row 3 is component 3. In the distance matrices component 3 would be row 4.
  ASSERT_EQ(t2->SizeRows(), 3);
  ExpectRowEqualsVector(*t2, 3, pca.GetT2(3));
  const std::list<int> none;
  const auto empty = accessor.GetPModXMatrix(pcaNumber, &none);
  // An empty list gives no rows, yet the width of one column per observation is kept, so the
  // caller can still read the shape.
  EXPECT_EQ(empty->SizeRows(), 0);
  EXPECT_EQ(empty->SizeColumns(), 15);

  const auto pmodx = accessor.GetPModXMatrix(pcaNumber, &listed);
  ExpectRowEqualsVector(*pmodx, 1, pca.GetPModX(2));
  ExpectMissingRow(*pmodx, 4);
  const auto mpow = accessor.GetMPowXMatrix(pcaNumber, nullptr);
  // Modelling power also starts at component 1: three rows, with row 2 for component 2.
  ASSERT_EQ(mpow->SizeRows(), 3);
  ExpectRowEqualsVector(*mpow, 2, pca.GetModelingPower(2));
  // The leverages come from the model as one matrix and not as a vector per component, so the
  // first listed entry is compared with row 2 of that matrix.
  const auto olev = accessor.GetOLevXMatrix(pcaNumber, &listed);
  ASSERT_EQ(olev->SizeRows(), 5);
  ExpectRowEquals(*olev, 1, pca.GetOLevX(), 2);
}

// A range of components gives a single row. The order of its two ends does not matter, and an end
// outside the model gives a missing row, not an error.
TEST_F(GetProjectDataMatrixTest, HotellingRangesInEitherOrderAndTheActiveModelsModellingPower) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const ProjectionModel& pca = *held[0];
  const auto forward = accessor.GetT2RangeMatrix(pcaNumber, 2, 3);
  ASSERT_EQ(forward->SizeRows(), 1);
  ExpectRowEqualsVector(*forward, 1, pca.GetT2Range(2, 3));
  EXPECT_TRUE(*accessor.GetT2RangeMatrix(pcaNumber, 3, 2) == *forward);
  // A range that starts at component 1 is the ordinary cumulative T2 of its last component, so 1
  // to 3 must agree with GetT2(3).
  ExpectRowEqualsVector(*accessor.GetT2RangeMatrix(pcaNumber, 1, 3), 1, pca.GetT2(3));
  // Component 4 does not exist in a model of three. The range is not cut to 2 to 3: the whole row
  // is -99.
  ExpectMissingRow(*accessor.GetT2RangeMatrix(pcaNumber, 2, 4), 1);

  // The active model must be set first, because the model number -1 in the next line is resolved
  // through the project.
  project->SetActiveModel(pcaNumber, false);
  EXPECT_TRUE(*accessor.GetMPowXMatrix(-1, nullptr) == *accessor.GetMPowXMatrix(pcaNumber, nullptr));
  EXPECT_EQ(Message([&] { accessor.GetT2Matrix(-1, nullptr); }), "Model -1 does not exist.");
}

// In the Y distances, row r stands for component r - 1, while in the pooled risk row r is
// component r. The row numbers in the checks follow from this.
TEST_F(GetProjectDataMatrixTest, ResponseDistancesAndRisksOfThePredictiveModel) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const PredictiveModel& pls = *held[1]->GetPredictiveModel();
  const auto dmody = accessor.GetDModYMatrix(plsNumber, nullptr, TriState::No);
  // Two components and the state before the first one give three rows: row 1 is component 0 and
  // row 3 is component 2.
  ASSERT_EQ(dmody->SizeRows(), 3);
  ExpectRowEqualsVector(*dmody, 1, pls.GetDModY(0, TriState::No));
  ExpectRowEqualsVector(*dmody, 3, pls.GetDModY(2, TriState::No));
  const auto pmody = accessor.GetPModYMatrix(plsNumber, nullptr);
  // Row 2 is component 1, because the probabilities start at component 0 like the distances they
  // belong to.
  ExpectRowEqualsVector(*pmody, 2, pls.GetPModY(1));
  const auto risk = accessor.GetORiskPooledMatrix(plsNumber, nullptr);
  // The risk has no row for component 0, so two components give two rows and row 2 is component 2.
  ASSERT_EQ(risk->SizeRows(), 2);
  ExpectRowEqualsVector(*risk, 2, pls.GetORisk(2));
  EXPECT_TRUE(*accessor.GetOLevYMatrix(plsNumber, nullptr) == pls.GetOLevY());
  EXPECT_EQ(Message([&] { accessor.GetDModYMatrix(pcaNumber, nullptr, TriState::No); }),
            "Model " + std::to_string(pcaNumber) + " is not a PLS model.");
}

}  // namespace

namespace {

// These statistics come as one row with the components across. Sums of squares and residual
// variances have an extra first column for component 0, so column j there is component j - 1; the
// other statistics checked here have component j in column j.
TEST_F(GetProjectDataMatrixTest, FitStatisticsOneColumnPerComponentOrOneMoreForTheSumsOfSquares) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const ProjectionModel& plsModel = *held[1];
  const PredictiveModel& pls = *plsModel.GetPredictiveModel();
  const auto ssx = accessor.GetSSXMatrix(plsNumber);
  ASSERT_EQ(ssx->SizeRows(), 1);
  ASSERT_EQ(ssx->SizeColumns(), 3);
  // Column 1 is the total before any component, column 2 what is left after the first and column 3
  // what is left after the second.
  for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ((*ssx)[1][j], plsModel.GetSSX(j - 1)) << j;
  const auto r2xCum = accessor.GetR2XCumMatrix(plsNumber);
  ASSERT_EQ(r2xCum->SizeColumns(), 2);
  // Explained is what the components took from the total sum of squares.
  EXPECT_NEAR((*r2xCum)[1][2], 1.0f - (*ssx)[1][3] / (*ssx)[1][1], 1e-4f);
  const auto r2x = accessor.GetR2XMatrix(plsNumber);
  // The shares of the single components must add up to the cumulative one: 0.5 and 0.25 belong
  // with 0.75. The sums are formed from floats, hence the tolerance.
  EXPECT_NEAR((*r2x)[1][1] + (*r2x)[1][2], (*r2xCum)[1][2], 1e-4f);
  EXPECT_EQ(accessor.GetS2XMatrix(plsNumber)->SizeColumns(), 3);
  // The residual variance follows the layout of the sums of squares, so its first column is
  // component 0.
  EXPECT_FLOAT_EQ((*accessor.GetS2XMatrix(plsNumber))[1][1], plsModel.GetXResidualVariance(0));
  const auto q2 = accessor.GetQ2CumMatrix(plsNumber);
  ASSERT_EQ(q2->SizeColumns(), 2);
  EXPECT_FLOAT_EQ((*q2)[1][2], plsModel.GetQ2Cum(2));
  EXPECT_FLOAT_EQ((*accessor.GetEigenValuesMatrix(plsNumber))[1][1], plsModel.GetEigenValue(1));
  EXPECT_FLOAT_EQ((*accessor.GetIterationsMatrix(plsNumber))[1][2], static_cast<float>(plsModel.GetIterations(2)));

  const auto ssy = accessor.GetSSYMatrix(plsNumber);
  ASSERT_EQ(ssy->SizeColumns(), 3);
  const auto r2yCum = accessor.GetR2YCumMatrix(plsNumber);
  ASSERT_EQ(r2yCum->SizeColumns(), 2);
  // The same relation as for X. If 60 is the total and 15 is left after two components, the
  // cumulative value is 1 - 15 / 60 = 0.75.
  EXPECT_NEAR((*r2yCum)[1][2], 1.0f - (*ssy)[1][3] / (*ssy)[1][1], 1e-4f);
  EXPECT_FLOAT_EQ((*accessor.GetR2YAdjCumMatrix(plsNumber))[1][2], pls.GetR2YAdjCum(2));
  // Column 3 is component 2, because this row also starts at component 0. The adjusted R2Y in the
  // line above starts at component 1 and has component 2 in column 2.
  EXPECT_FLOAT_EQ((*accessor.GetS2YMatrix(plsNumber))[1][3], pls.GetYResidualVariance(2));
  EXPECT_FLOAT_EQ((*accessor.GetSDUMatrix(plsNumber))[1][1], pls.GetUStandardDeviation(1, nullptr));
  EXPECT_EQ(Message([&] { accessor.GetR2YMatrix(pcaNumber); }),
            "Model " + std::to_string(pcaNumber) + " is not a PLS model.");
}

// The table has six rows in three pairs, a value and its cumulative sum for X, for Y and for Q2.
// Column 1 is the predictive component, columns 3 and 4 are the two orthogonal ones, and columns 2
// and 5 hold sums, with -99 where a row has no such value.
TEST_F(GetProjectDataMatrixTest, OPLSOverviewSetsPredictiveAndOrthogonalBlocksSideBySide) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const auto& opls = dynamic_cast<const NCOPLSModel&>(*held[2]);
  // The number of columns and the component behind each depend on these two counts, so the test
  // stops here if the fixture's model has a different split.
  ASSERT_EQ(opls.SizePredictiveComponents(), 1);
  ASSERT_EQ(opls.SizeOrthogonalComponents(), 2);
  const auto overview = accessor.GetOPLSR2Q2OverviewMatrix(oplsNumber);
  // Null is a regular answer of this getter, given for a predictive model that is not OPLS, so it
  // must be ruled out before the result is read.
  ASSERT_NE(overview, nullptr);
  ASSERT_EQ(overview->SizeRows(), 6);
  ASSERT_EQ(overview->SizeColumns(), 5);
  const NCDataMatrix<float>& m = *overview;
  const float ssx0 = opls.GetSSX(0);
  // The checks of the running sums are made when both orthogonal components have a Q2. When one is
  // -99 they are left out, while the checks after this block apply either way.
  if (opls.GetQ2(2) != -99.0f && opls.GetQ2(3) != -99.0f) {
    // The running sums restart with the first orthogonal component.
    EXPECT_FLOAT_EQ(m[2][3], m[1][3]);
    EXPECT_FLOAT_EQ(m[2][4], m[1][3] + m[1][4]);
    // Column 4 is model component 3, the second orthogonal one. Its share is what the sum of
    // squares loses between components 2 and 3, divided by the total.
    EXPECT_NEAR(m[1][4], (opls.GetSSX(2) - opls.GetSSX(3)) / ssx0, 1e-6f);
  }
  EXPECT_NEAR(m[2][2], (ssx0 - opls.GetSSX(1)) / ssx0, 1e-6f);
  // The last column covers the whole model: the share of X removed after all three components.
  EXPECT_NEAR(m[2][5], (ssx0 - opls.GetSSX(3)) / ssx0, 1e-6f);
  const PredictiveModel& predictive = opls;
  EXPECT_NEAR(m[4][5], (predictive.GetSSY(0) - predictive.GetSSY(3)) / predictive.GetSSY(0), 1e-6f);
  EXPECT_FLOAT_EQ(m[6][5], opls.GetQ2Cum(3));
  // Rows 3 and 5 hold the single values for Y and Q2. They have no entry in the two sum columns;
  // the cumulative rows 4 and 6 carry the numbers there.
  for (int row : {3, 5}) {
    EXPECT_EQ(m[row][2], -99.0f);
    EXPECT_EQ(m[row][5], -99.0f);
  }
  EXPECT_EQ(m[1][5], -99.0f);

  // The predictive column takes the X variation of the predictive part alone
  // and the Y variation explained; the orthogonal columns count their
  // cumulative Q2 from the predictive part's.
  const NCDataVector<float>& predictiveOnly = opls.GetSSXPredictiveOnly();
  ASSERT_GE(predictiveOnly.Size(), 1);
  const double sy0 = opls.GetSSYAfterComp(0);
  ASSERT_NE(opls.GetQ2(1), -99.0f) << "the model is cross-validated";
  // With a total of 100, 70 left after the predictive part alone and 55 left after component 1,
  // this cell is 0.30, column 2 of the same row is (70 - 55) / 100 = 0.15, and column 2 of the
  // cumulative row is their sum, 0.45.
  EXPECT_NEAR(m[1][1], (ssx0 - predictiveOnly[1]) / ssx0, 1e-5f);
  EXPECT_NEAR(m[3][1], (sy0 - opls.GetSSYAfterComp(1)) / sy0, 1e-5f);
  // With one predictive component the cumulative Y value equals the single one.
  EXPECT_FLOAT_EQ(m[4][1], m[3][1]);
  EXPECT_FLOAT_EQ(m[5][1], opls.GetQ2(1));
  EXPECT_FLOAT_EQ(m[6][1], opls.GetQ2Cum(1));
  // Components 2 and 3 stand in columns 3 and 4, hence i + 1. With cumulative Q2 values of 0.6 and
  // 0.7 for components 1 and 2, column 3 holds 0.1.
  for (int i : {2, 3}) {
    ASSERT_NE(opls.GetQ2(i), -99.0f) << i;
    EXPECT_FLOAT_EQ(m[6][i + 1], opls.GetQ2Cum(i) - opls.GetQ2Cum(1)) << i;
  }
  EXPECT_NEAR(m[1][2], (predictiveOnly[1] - opls.GetSSX(1)) / ssx0, 1e-5f);
  // For the explained Y, column 2 repeats the figure for the whole model; in the cumulative Q2
  // below it is likewise the value after all three components.
  EXPECT_NEAR(m[4][2], m[4][5], 1e-6f);
  EXPECT_FLOAT_EQ(m[6][2], opls.GetQ2Cum(3));

  // A PLS model passes the kind check but has no orthogonal part, so the result is null. A PCA
  // fails that check and raises an error.
  EXPECT_EQ(accessor.GetOPLSR2Q2OverviewMatrix(plsNumber), nullptr);
  EXPECT_EQ(Message([&] { accessor.GetOPLSR2Q2OverviewMatrix(pcaNumber); }),
            "Model " + std::to_string(pcaNumber) + " is not a PLS or OPLS model");
}

}  // namespace

namespace {

// One row per component and one column per term. Residual variances start with component 0, while
// explained fractions and prediction errors start with component 1.
TEST_F(GetProjectDataMatrixTest, FitPerVariableOneRowPerComponentOneColumnPerTerm) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const ProjectionModel& plsModel = *held[1];
  const PredictiveModel& pls = *plsModel.GetPredictiveModel();
  const auto s2vx = accessor.GetS2VXMatrix(plsNumber, nullptr);
  ASSERT_EQ(s2vx->SizeRows(), 3) << "components 0 to A";
  ASSERT_EQ(s2vx->SizeColumns(), 4);
  ExpectRowEqualsVector(*s2vx, 1, plsModel.GetS2VarX(0));
  // Row 1 is component 2, row 2 is missing because there is no component 5, and row 3 is component
  // 1. The sum inside the loop below uses rows 1 and 3 for this reason.
  const std::list<int> listed{2, 5, 1};
  const auto r2vx = accessor.GetR2VXMatrix(plsNumber, &listed);
  ASSERT_EQ(r2vx->SizeRows(), 3);
  ASSERT_EQ(r2vx->SizeColumns(), 4);
  ExpectMissingRow(*r2vx, 2);
  const auto r2vxCum = accessor.GetR2VXCumMatrix(plsNumber, nullptr);
  ASSERT_EQ(r2vxCum->SizeRows(), 2);
  // Going through the terms one by one would show an exchange of columns that a comparison of
  // totals could hide.
  for (int k = 1; k <= 4; ++k) {
    EXPECT_FLOAT_EQ((*r2vx)[1][k], plsModel.GetR2VX(2, k)) << k;
    // What two components explain of a variable is what each explains.
    EXPECT_NEAR((*r2vxCum)[2][k], (*r2vx)[1][k] + (*r2vx)[3][k], 1e-4f) << k;
  }
  const auto r2vy = accessor.GetR2VYCumMatrix(plsNumber, nullptr);
  ASSERT_EQ(r2vy->SizeColumns(), 1);
  EXPECT_NEAR((*r2vy)[2][1], pls.GetR2YCum(2), 1e-4f) << "one response: its R2VY is R2Y";
  EXPECT_EQ(accessor.GetS2VYMatrix(plsNumber, nullptr)->SizeRows(), 3);
  // Row 2 is compared with component 2 and row 1 with component 1 in the next line, which fixes
  // that these matrices have no row for component 0.
  ExpectRowEqualsVector(*accessor.GetRMSEEMatrix(plsNumber, nullptr), 2, pls.GetRMSEE(2));
  ExpectRowEqualsVector(*accessor.GetRMSEcvMatrix(plsNumber, nullptr), 1, pls.GetRMSEcv(1));
  ExpectRowEqualsVector(*accessor.GetR2VXAdjCumMatrix(plsNumber, nullptr), 2, plsModel.GetR2VXAdjCum(2));
  // With a null list the whole matrix must come back unchanged, so the comparison is exact and not
  // within a tolerance.
  EXPECT_TRUE(*accessor.GetQ2VYMatrix(plsNumber, nullptr) == pls.GetQ2VY());

  const auto& pca = dynamic_cast<const NCPCModel&>(*held[0]);
  // Component 3 exists and 9 does not, so the result has one row of values and one of -99.
  const std::list<int> third{3, 9};
  const auto q2vx = accessor.GetQ2VXCumMatrix(pcaNumber, &third);
  ASSERT_EQ(q2vx->SizeRows(), 2);
  ExpectRowEquals(*q2vx, 1, pca.GetQ2VXCum(), 3);
  ExpectMissingRow(*q2vx, 2);
  // The Q2 per X variable belongs to the PC model. A PLS model has X variables too, but is refused
  // with the kind text.
  EXPECT_EQ(Message([&] { accessor.GetQ2VXMatrix(plsNumber, nullptr); }),
            "Model " + std::to_string(plsNumber) + " is not a PC model.");
}

}  // namespace

namespace {

// Values can be asked for as the model uses them or back in the units of the dataset, either by
// variable with one row per term or by observation with one row per identifier.
TEST_F(GetProjectDataMatrixTest, ValuesInTheDatasetsUnitsAndByObservation) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const ProjectionModel& plsModel = *held[1];
  // The imported columns A to D of observation i are i, i*i % 7, 5i % 11 and i
  // % 3.
  const auto x = accessor.GetXVarMatrix(plsNumber, true, true, nullptr);
  ASSERT_EQ(x->SizeRows(), 4);
  ASSERT_EQ(x->SizeColumns(), 15);
  // For observation 8 the four rows hold 8, 64 % 7 = 1, 40 % 11 = 7 and 8 % 3 = 2. The tolerance
  // covers scaling and scaling back in floats.
  for (int i = 1; i <= 15; ++i) {
    EXPECT_NEAR((*x)[1][i], static_cast<float>(i), 1e-4f) << i;
    EXPECT_NEAR((*x)[2][i], static_cast<float>(i * i % 7), 1e-4f) << i;
    EXPECT_NEAR((*x)[3][i], static_cast<float>((i * 5) % 11), 1e-4f) << i;
    EXPECT_NEAR((*x)[4][i], static_cast<float>(i % 3), 1e-4f) << i;
  }
  EXPECT_TRUE(*accessor.GetXVarMatrix(plsNumber, false, true, nullptr) == *x) << "untransform implies unscale";
  const auto scaled = accessor.GetXVarMatrix(plsNumber, false, false, nullptr);
  // Centred values add up to zero apart from rounding. An unscaled column A would add up to 120,
  // so the check shows that both false flags reached the getter.
  float sum = 0.0f;
  for (int i = 1; i <= 15; ++i) sum += (*scaled)[1][i];
  EXPECT_NEAR(sum, 0.0f, 1e-3f) << "the workset's values are centred";
  const auto y = accessor.GetYVarMatrix(plsNumber, true, true, nullptr);
  ASSERT_EQ(y->SizeRows(), 1);
  // Observation 4 has the response 2 * 4 - 16 % 7 = 8 - 2 = 6.
  EXPECT_NEAR((*y)[1][4], 2.0f * 4 - 16 % 7, 1e-4f);

  const NCIntegralVector<unsigned long, 0>& ids = *plsModel.GetObsIDs();
  // Observations are named by their identifiers in the project, not by their row in the model, and
  // come back in the order of the list: the third first, then the first.
  const std::list<unsigned long> observations{ids[3], ids[1]};
  const auto rows = accessor.GetXObsMatrix(plsNumber, true, true, &observations);
  ASSERT_EQ(rows->SizeRows(), 2);
  ASSERT_EQ(rows->SizeColumns(), 4);
  // Column A of an observation equals its number, so 3 and 1 prove both the selection and its
  // order.
  EXPECT_NEAR((*rows)[1][1], 3.0f, 1e-4f);
  EXPECT_NEAR((*rows)[2][1], 1.0f, 1e-4f);
  const std::list<unsigned long> none;
  // An empty list of identifiers gives no rows here. This differs from the dataset getter
  // GetObsDSMatrix, where an empty list means every observation.
  const auto empty = accessor.GetYObsMatrix(plsNumber, true, true, &none);
  EXPECT_EQ(empty->SizeRows(), 0);
  EXPECT_EQ(empty->SizeColumns(), 1);
  // A number the project does not know is no observation to name: the
  // list's placeholder for it must not reach the message.
  const std::list<unsigned long> unknown{ids[1], 999999ul};
  const std::string stranger = "Internal error.\nTrying to get residuals for a non existing observation.";
  EXPECT_EQ(Message([&] { accessor.GetXObsMatrix(plsNumber, true, true, &unknown); }), stranger);
  EXPECT_EQ(Message([&] { accessor.GetYObsMatrix(plsNumber, true, true, &unknown); }), stranger);
  EXPECT_EQ(Message([&] { accessor.GetXObsResMatrix(plsNumber, 1, true, true, &unknown); }), stranger);
  EXPECT_EQ(Message([&] { accessor.GetYObsResMatrix(plsNumber, 1, true, true, &unknown); }), stranger);
  // An observation from the table of the PCA is known to the project but not part of the PLS
  // model. The error can therefore give its name, Plain2, which is not possible for an unknown
  // number.
  const std::list<unsigned long> elsewhere{(*held[0]->GetObsIDs())[2]};
  // The check needs an identifier that differs from the PLS model's own second one; if they were
  // equal, the observation would be in the model and no error would follow.
  if (elsewhere.front() != ids[2]) {
    EXPECT_EQ(Message([&] { accessor.GetYObsMatrix(plsNumber, true, true, &elsewhere); }),
              "Error when trying to get the residuals for observation Plain2, "
              "model " +
                  std::to_string(plsNumber) + ".\nThe observation is not present in the model.");
  }
}

// Dataset numbers start at 1, variables and observations in the lists are positions in that
// dataset, and the cross-validation groups are counted from 1 as well.
TEST_F(GetProjectDataMatrixTest, DatasetValuesAndCrossValidationGroupsFromOne) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  // Variable 1 of the dataset is the response, so the imported column A, equal to the observation
  // number, is variable 2. Observation 7 therefore holds 7.
  const std::list<int> variables{2};
  const auto a = accessor.GetVarDSMatrix(1, &variables);
  ASSERT_EQ(a->SizeRows(), 1);
  ASSERT_EQ(a->SizeColumns(), 15);
  EXPECT_EQ((*a)[1][7], 7.0f);
  const std::list<int> observations{5};
  const auto fifth = accessor.GetObsDSMatrix(1, &observations);
  ASSERT_EQ(fifth->SizeRows(), 1);
  EXPECT_EQ((*fifth)[1][2], 5.0f);
  // Zero lies just below the valid numbers and 99 far above. Both give the text for an illegal
  // index, which differs from the text GetDataSet raises for a dataset it cannot load.
  EXPECT_EQ(Message([&] { accessor.GetVarDSMatrix(0, nullptr); }), "Illegal index for dataset");
  EXPECT_EQ(Message([&] { accessor.GetVarDSMatrix(99, nullptr); }), "Illegal index for dataset");
  EXPECT_EQ(Message([&] { accessor.GetObsDSMatrix(0, nullptr); }), "Illegal index for dataset");

  const NCDataVector<float> groups = accessor.GetCVGroupsVector(plsNumber);
  ASSERT_EQ(groups.Size(), 15);
  // Both extremes start from the first group, so the loop needs no artificial starting value. The
  // size was asserted above, which makes groups[1] valid.
  float lowest = groups[1], highest = groups[1];
  for (int i = 1; i <= groups.Size(); ++i) {
    lowest = std::min(lowest, groups[i]);
    highest = std::max(highest, groups[i]);
  }
  // Group numbers start at 1 and not at 0, and cross-validation needs at least two groups.
  EXPECT_EQ(lowest, 1.0f);
  EXPECT_GE(highest, 2.0f);
}

// The lists of the value matrices: an empty variable list asks for no rows
// while an empty observation list asks for all, an observation listed twice
// gives its row twice, and a wanted term the source lacks keeps its row, all
// missing.
TEST_F(GetProjectDataMatrixTest, ValueListsKeepTheirOrderRepeatsAndAbsentTerms) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  // The same empty list is passed to both getters, so any difference in the result comes from the
  // getter.
  const std::list<int> empty;
  EXPECT_EQ(accessor.GetVarDSMatrix(1, &empty)->SizeRows(), 0);
  const auto everyObservation = accessor.GetObsDSMatrix(1, &empty);
  EXPECT_EQ(everyObservation->SizeRows(), 15);
  EXPECT_TRUE(*everyObservation == *accessor.GetObsDSMatrix(1, nullptr));

  const ProjectionModel& plsModel = *held[1];
  const NCIntegralVector<unsigned long, 0>& ids = *plsModel.GetObsIDs();
  // The repeat must not be merged. The result keeps one row per list entry, and both rows hold
  // observation 2, whose column A is 2.
  const std::list<unsigned long> twice{ids[2], ids[2]};
  const auto rows = accessor.GetXObsMatrix(plsNumber, true, true, &twice);
  ASSERT_EQ(rows->SizeRows(), 2);
  for (int k = 1; k <= rows->SizeColumns(); ++k) EXPECT_EQ((*rows)[1][k], (*rows)[2][k]) << k;
  EXPECT_NEAR((*rows)[1][1], 2.0f, 1e-4f);

  // The Y term is no X term of the model.
  const ColumnTerms& yTerms = *plsModel.GetPredictiveModel()->GetYTerms();
  const auto absent = accessor.GetXVarMatrix(plsNumber, true, true, &yTerms);
  // The row is kept with its full width of fifteen observations, so a caller can still match rows
  // to the terms it asked for.
  ASSERT_EQ(absent->SizeRows(), 1);
  ASSERT_EQ(absent->SizeColumns(), 15);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ((*absent)[1][i], -99.0f) << i;
}

}  // namespace

namespace {

// The limits are computed again here from the scores and the F quantile with n = 15. Some getters
// take the confidence level, 0.95, and others the significance, 0.05, so the probability passed
// has to suit the getter.
TEST_F(GetProjectDataMatrixTest, CriticalLimitsFromTheFQuantilesAndMissingWhereNoneExists) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const ProjectionModel& pca = *held[0];
  const float level = accessor.GetDefaultProbabilityLevel(pcaNumber);
  EXPECT_FLOAT_EQ(level, 0.95f);
  const NCDataMatrix<float> t = pca.GetT();
  double ss = 0.0;
  // The first score vector is centred, so its sum of squares divided by n - 1 = 14 is its
  // variance. The sum runs in double to keep float rounding out of the expected value.
  for (int i = 1; i <= 15; ++i) ss += static_cast<double>(t[1][i]) * t[1][i];
  const double s2 = ss / 14.0;
  // The half axis of the ellipse is the root of F(2, n - 2) times the variance times 2(n - 1) / (n
  // - 2). For 15 observations the last factor is 28 / 13.
  const double ellipse = std::sqrt(Sta::FFTest(2.0f, 13.0f, 0.05f) * s2 * 2.0 * 14.0 / 13.0);
  EXPECT_NEAR(accessor.GetTCrit(pcaNumber, 1, -99.0f), ellipse, 1e-4 * ellipse);
  // The value -99 in place of a probability asks for the model's default level, so it must give
  // the same limit as passing that level.
  EXPECT_FLOAT_EQ(accessor.GetTCrit(pcaNumber, 1, -99.0f), accessor.GetTCrit(pcaNumber, 1, level));

  // For A components the limit is F(A, n - A) times A(n - 1) / (n - A). With A = 3 and n = 15 the
  // factor is 3 * 14 / 12 = 3.5.
  const double t2 = Sta::FFTest(3.0f, 12.0f, 0.05f) * 3.0 * 14.0 / 12.0;
  EXPECT_NEAR(accessor.GetT2RangeCrit(pcaNumber, 1, 3, 0.05f), t2, 1e-4 * t2);
  EXPECT_FLOAT_EQ(accessor.GetT2RangeCrit(pcaNumber, 3, 1, 0.05f), accessor.GetT2RangeCrit(pcaNumber, 1, 3, 0.05f));
  EXPECT_NEAR(accessor.GetT2Crit(pcaNumber, 3, 0.05f), t2, 1e-4 * t2);
  // GetT2Crit takes the significance, so the counterpart of the default is 1 - level, that is
  // 0.05. GetTCrit above takes the level itself.
  EXPECT_FLOAT_EQ(accessor.GetT2Crit(pcaNumber, 3, -99.0f), accessor.GetT2Crit(pcaNumber, 3, 1.0f - level));
  // Components 2 to 3 are two components, so the limit uses A = 2 and not the number of the last
  // component.
  const double pair = Sta::FFTest(2.0f, 13.0f, 0.05f) * 2.0 * 14.0 / 13.0;
  EXPECT_NEAR(accessor.GetT2RangeCrit(pcaNumber, 2, 3, 0.05f), pair, 1e-4 * pair);

  // With fifteen components n - A is 0, and the F distribution has no zero degrees of freedom. The
  // getter reports the missing limit as -99 and raises nothing.
  EXPECT_EQ(accessor.GetT2RangeCrit(pcaNumber, 1, 15, 0.05f), -99.0f) << "as many components as observations";
  EXPECT_EQ(accessor.GetT2Crit(pcaNumber, 15, 0.05f), -99.0f);
  // Probabilities of 1.5, 0 and -0.5 leave no quantile to take, and each gives -99. The default
  // marker -99 is the one value outside the range with a meaning of its own.
  EXPECT_EQ(accessor.GetT2Crit(pcaNumber, 2, 1.5f), -99.0f);
  EXPECT_EQ(accessor.GetTCrit(pcaNumber, 1, 0.0f), -99.0f);
  EXPECT_EQ(accessor.GetT2RangeCrit(pcaNumber, 1, 2, -0.5f), -99.0f);

  EXPECT_FLOAT_EQ(accessor.GetDModXCrit(pcaNumber, 2, -99.0f, TriState::Yes),
                  pca.GetDModXCrit(2, level, TriState::Yes));
  EXPECT_GT(accessor.GetDModXCrit(pcaNumber, 2, 0.95f, TriState::No), 0.0f);
  // The degrees of freedom come back through the pointer: n - 1 = 14, the divisor used for s2
  // above.
  float df = 0.0f;
  EXPECT_FLOAT_EQ(accessor.GetTStandardDeviation(pcaNumber, 1, &df), static_cast<float>(std::sqrt(s2)));
  EXPECT_EQ(df, 14.0f);
  EXPECT_EQ(Message([&] { accessor.GetT2Crit(77, 2, 0.05f); }), "Model 77 does not exist.");
}

}  // namespace

namespace {

// Columns are matched by term and not by position. The second argument names the terms of the
// matrix's columns, the third the terms wanted and their order.
TEST_F(GetProjectDataMatrixTest, SelectedColumnsFollowTheWantedTermsWithMissingOnesAsMinus99) {
  const ProjectionModel& plsModel = *held[1];
  const ColumnTerms& xTerms = *plsModel.GetXTerms();
  const ColumnTerms& yTerms = *plsModel.GetPredictiveModel()->GetYTerms();
  const NCDataMatrix<float> p = plsModel.GetP(TriState::No);
  EXPECT_TRUE(GetProjectDataMatrix::SelectColumns(p, xTerms, xTerms) == p);
  // The response is not among the X terms, so its column exists with the value -99 in each row.
  // The result has as many columns as terms were wanted.
  const NCDataMatrix<float> absent = GetProjectDataMatrix::SelectColumns(p, xTerms, yTerms);
  ASSERT_EQ(absent.SizeRows(), p.SizeRows());
  ASSERT_EQ(absent.SizeColumns(), 1);
  for (int r = 1; r <= absent.SizeRows(); ++r) EXPECT_EQ(absent[r][1], -99.0f);
  // This gives one row per wanted term and one column per component. Cell (3, 2) is therefore term
  // 3 of component 2, which is p[2][3].
  const NCDataMatrix<float> transposed = GetProjectDataMatrix::SelectColumnsAndTranspose(p, xTerms, xTerms);
  ASSERT_EQ(transposed.SizeRows(), p.SizeColumns());
  EXPECT_EQ(transposed[3][2], p[2][3]);
}

}  // namespace

namespace {

using projecttest::ExpectEqualUpToSign;
using projecttest::ReferenceMatrices;

// The other tests compare the accessor with the same model it reads from and cannot notice a wrong
// fit. Here the expected numbers come from a separate calculation.
TEST_F(GetProjectDataMatrixTest, ScoresLoadingsAndWeightsEqualAnIndependentFit) {
  const auto reference = ReferenceMatrices();
  // The count shows at once when the reference file and the test no longer belong together, before
  // a lookup by name fails further down.
  ASSERT_EQ(reference.size(), 11u) << "project/tests/reference/seriesmatrix_models.py writes eleven matrices";
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  // The eigenvalues of PCA components 2 and 3 of this table lie within 5% of
  // each other: the iterative fit stops within about 5e-4 of the exact
  // vectors there, while component 1 and the PLS components agree to 1e-4.
  const std::list<int> first{1}, later{2, 3};
  // The direction of a component is arbitrary: turning the signs of both t and p leaves their
  // product as it was. The comparison therefore accepts either sign.
  ExpectEqualUpToSign(*accessor.GetTMatrix(pcaNumber, &first),
                      GetProjectDataMatrix::FillMatrix(reference.at("PCA_T"), &first), "PCA t");
  ExpectEqualUpToSign(*accessor.GetPMatrix(pcaNumber, &first, TriState::No),
                      GetProjectDataMatrix::FillMatrix(reference.at("PCA_P"), &first), "PCA p");
  // The reference rows are picked with the same list as the accessor's, so both sides have two
  // rows. The tolerance of 2e-3 leaves room above the expected deviation of about 5e-4.
  ExpectEqualUpToSign(*accessor.GetTMatrix(pcaNumber, &later),
                      GetProjectDataMatrix::FillMatrix(reference.at("PCA_T"), &later), "PCA t", 2e-3);
  ExpectEqualUpToSign(*accessor.GetPMatrix(pcaNumber, &later, TriState::No),
                      GetProjectDataMatrix::FillMatrix(reference.at("PCA_P"), &later), "PCA p", 2e-3);
  // The PLS matrices are compared whole and with the helper's own tolerance, since their
  // components do not need the wider one.
  ExpectEqualUpToSign(*accessor.GetTMatrix(plsNumber, nullptr), reference.at("PLS_T"), "PLS t");
  ExpectEqualUpToSign(*accessor.GetPMatrix(plsNumber, nullptr, TriState::No), reference.at("PLS_P"), "PLS p");
  ExpectEqualUpToSign(*accessor.GetWMatrix(plsNumber, nullptr, TriState::No), reference.at("PLS_W"), "PLS w");
  ExpectEqualUpToSign(*accessor.GetWStarMatrix(plsNumber, nullptr, TriState::No), reference.at("PLS_WSTAR"), "PLS w*");
  ExpectEqualUpToSign(*accessor.GetCMatrix(plsNumber, nullptr), reference.at("PLS_C"), "PLS c");
  ExpectEqualUpToSign(*accessor.GetUMatrix(plsNumber, nullptr), reference.at("PLS_U"), "PLS u");
}

}  // namespace

namespace {

// This adds what the previous test cannot show: with well separated eigenvalues, components 2 and
// 3 must also agree within the ordinary tolerance.
TEST_F(GetProjectDataMatrixTest, PCAOfAPublicTableWithSeparateEigenvaluesEqualsTheDecompositionInEveryComponent) {
  const auto reference = ReferenceMatrices();
  // The table is checked for its 50 rows before the model is added, so that a wrong reference
  // table is not mistaken for a wrong fit.
  const NCDataMatrix<float>& table = reference.at("USARRESTS");
  ASSERT_EQ(table.SizeRows(), 50);
  const int usa = AddArrestsPCA();
  ASSERT_GT(usa, 0);
  // The model is only added by the line above; it has to be fitted before it has scores and
  // loadings to return.
  Fit(usa, 3);
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  ExpectEqualUpToSign(*accessor.GetTMatrix(usa, nullptr), reference.at("USA_PCA_T"), "USArrests t");
  ExpectEqualUpToSign(*accessor.GetPMatrix(usa, nullptr, TriState::No), reference.at("USA_PCA_P"), "USArrests p");
}

}  // namespace

namespace {

// The last argument chooses which identifier of an observation or variable to return, with 1 for
// the first. An index outside the model gives null, while an identifier that does not exist gives
// an empty string.
TEST_F(GetProjectDataMatrixTest, NamesOfTheModelsObservationsAndVariablesByAlias) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const int p = pcaNumber, q = plsNumber;
  const int pcaUses = UsesOf(p);
  EXPECT_STREQ(accessor.GetModelObsName(p, 1, 1), "Plain1");
  EXPECT_STREQ(accessor.GetModelObsName(p, 15, 1), "Plain15");
  // Index 0 and index 16 lie just outside the fifteen observations. Null says that there is no
  // such observation, so a caller must check before it uses the text.
  EXPECT_EQ(accessor.GetModelObsName(p, 0, 1), nullptr);
  EXPECT_EQ(accessor.GetModelObsName(p, 16, 1), nullptr);
  // Observation 2 exists but has no identifier 0, so the result is an empty string and not null.
  EXPECT_STREQ(accessor.GetModelObsName(p, 2, 0), "");
  EXPECT_STREQ(accessor.GetModelObsName(p, 2, 2), "") << "the table has one identifier";
  // The whole set of names comes back as one object that may be null, which is why the pointer is
  // asserted before its size is read.
  const auto observations = accessor.GetModelObsNames(q, 1);
  ASSERT_NE(observations, nullptr);
  ASSERT_EQ(observations->Size(), 15);
  EXPECT_EQ(std::string((*observations)[3].GetString()), "Response3");
  // Reading names loads the model as well, so the use count has to be back where it was.
  EXPECT_EQ(UsesOf(p), pcaUses);

  EXPECT_STREQ(accessor.GetModelXVarName(q, 1, 1), "A");
  EXPECT_STREQ(accessor.GetModelXVarName(q, 4, 1), "D");
  EXPECT_EQ(accessor.GetModelXVarName(q, 5, 1), nullptr);
  EXPECT_STREQ(accessor.GetModelYVarName(q, 1, 1), "Y");
  EXPECT_EQ(accessor.GetModelYVarName(q, 2, 1), nullptr);
  // The project's variable Y is a response, also in the table of the PCA.
  const auto xNames = accessor.GetModelXVarNames(p, 1);
  ASSERT_NE(xNames, nullptr);
  // The table has five columns, but the response is no X variable, so A to D remain as numbers 1
  // to 4.
  ASSERT_EQ(xNames->Size(), 4);
  EXPECT_EQ(std::string((*xNames)[1].GetString()), "A");
  EXPECT_EQ(std::string((*xNames)[4].GetString()), "D");
  const auto yNames = accessor.GetModelYVarNames(q, 1);
  ASSERT_NE(yNames, nullptr);
  ASSERT_EQ(yNames->Size(), 1);
  EXPECT_EQ(std::string((*yNames)[1].GetString()), "Y");
  // The PCA has no Y names and raises the kind text, whereas an index that is too high in a PLS
  // model returns null. The count is read again below to cover this error path too.
  EXPECT_EQ(Message([&] { accessor.GetModelYVarName(p, 1, 1); }), "Model " + std::to_string(p) + " is not a PLS model.");
  EXPECT_EQ(UsesOf(p), pcaUses);
  EXPECT_EQ(accessor.GetNumXVarLag(q), 0) << "no lagged terms";
  EXPECT_EQ(accessor.GetNumYVarLag(q), 0);
}

// The same two promises as in the earlier test of wrong kinds, the exact text and the unchanged
// count, for the orthogonal, prediction, batch and correlation getters.
TEST_F(GetProjectDataMatrixTest, OrthogonalAndPredictionKindsRaiseTheirTextsAndLeaveUseCountsAsTheyWere) {
  OpenAccessor accessor(project.Get(), nullptr, false);
  const int p = pcaNumber, q = plsNumber;
  // The project keeps its predictions, and they their model, once made.
  project->GetPredictions(q, true)->DecrementUseCount();
  // The counts are read after the predictions were made, because these keep a use of their model.
  // Read earlier, the first reading would be lower and the later checks would fail.
  const int pcaUses = UsesOf(p);
  const int plsUses = UsesOf(q);
  const std::string P = std::to_string(p), Q = std::to_string(q);
  const std::list<int> first{1};
  const std::vector<bool> predictive{true};
  // The prediction set has four coded variables, so 99 does not exist. This getter raises an error
  // for it, while component lists turn such an entry into a row of -99.
  const std::list<int> outside{99};
  const ColumnTerms& yTerms = *held[1]->GetPredictiveModel()->GetYTerms();
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // The O2PLS prediction text names the model twice. The correlation getter needs at least one
  // component and as many flags as components, so the two empty lists are refused before any
  // scores are computed.
  const std::vector<Case> cases = {
      {[&] { accessor.GetToMatrix(q, nullptr); }, "Model " + Q + " is not an OPLS/O2PLS model"},
      {[&] { accessor.GetPQMatrix(q, nullptr, TriState::No); }, "Model " + Q + " is not an OPLS/O2PLS model"},
      {[&] { accessor.GetToCorrMatrix(q, first, {false}); }, "Model " + Q + " is not an OPLS/O2PLS model"},
      {[&] { accessor.GetWocvSEMatrix(q, 1, TriState::No); }, "Model " + Q + " is not an OPLS/O2PLS model"},
      {[&] { accessor.GetO2PLSPredictions(q); },
       "Could not get predicted values for model " + Q + ". Model " + Q + " is not an O2PLS model."},
      {[&] { accessor.GetToPSMatrix(q, nullptr); },
       "Could not get predicted values for model " + Q + ". Model " + Q + " is not an O2PLS model."},
      {[&] { accessor.GetYVarUntreatedMatrix(q, nullptr); }, "Model " + Q + " is not a batch model."},
      {[&] { accessor.GetORiskMatrix(p, yTerms[1], nullptr); }, "Model " + P + " is not a PLS model."},
      {[&] { accessor.GetWStarcvMatrix(p, 1, nullptr, TriState::No); }, "Model " + P + " is not a PLS model."},
      {[&] { accessor.GetQ2VXPerComponentMatrix(q, nullptr); }, "Model " + Q + " is not a PC model."},
      {[&] { accessor.GetR2VYPerComponentMatrix(p, nullptr); }, "Model " + P + " is not a PLS model."},
      {[&] { accessor.GetCodedXVarPSMatrix(q, &outside); },
       "Coded variable 99 of the prediction set does not exist; there are 4."},
      {[&] { accessor.GetTCorrMatrixExt(p, {}, {}); },
       "Correlation-scaled scores need one or more components with one flag each."},
      {[&] { accessor.GetToCrit(77, 1, 0.95f); }, "Model 77 does not exist."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Message(c.call), c.text);
    EXPECT_EQ(UsesOf(p), pcaUses) << c.text;
    EXPECT_EQ(UsesOf(q), plsUses) << c.text;
  }
  // A project without a filter gives an empty holder and no error, so the caller has to test it
  // before use.
  EXPECT_EQ(accessor.GetSpectralModel().Get(), nullptr) << "the project has no filter model";
  // For an existing PLS model the missing orthogonal scores give -99, while the unknown model 77
  // in the table above raises an error.
  EXPECT_EQ(accessor.GetToCrit(q, 1, 0.95f), -99.0f) << "no orthogonal scores in a PLS model";
  (void)predictive;
}

// The accessor takes over one use of the predictions it is given. It may serve them for the model
// they belong to and has to fetch the project's own for any other.
TEST_F(GetProjectDataMatrixTest, ExternalPredictionsServeTheirOwnModelOnlyAndAreReleasedOnce) {
  // GetPredictions returns an object with a use counted for the caller. The accessor below takes
  // over this use, so the test does not give it back itself.
  const NCPredictions* external = project->GetPredictions(plsNumber, true);
  ASSERT_NE(external, nullptr);
  ASSERT_EQ(external->GetModelNumber(), plsNumber);
  // Without this second use, the object could be gone once the accessor has released its own, and
  // the count could not be read after the block.
  external->IncrementUseCount();  // kept by the test to read the count
  const int before = external->GetUseCount();
  {
    GetProjectDataMatrix accessor(project.Get(), external, false);
    // Creating the accessor does not raise the count: the use changes hands and is not added.
    EXPECT_EQ(external->GetUseCount(), before) << "the accessor takes over the use it was given";
    const auto t = accessor.GetTPSMatrix(plsNumber, nullptr);
    EXPECT_TRUE(*t == external->GetTprim());
    // Fetching the OPLS predictions for the comparison adds a use for the test, which is given
    // back two lines further down.
    const NCPredictions* own = project->GetPredictions(oplsNumber, true);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(*accessor.GetTPSMatrix(oplsNumber, nullptr) == own->GetTprim()) << "the project's own for another";
    own->DecrementUseCount();
    EXPECT_EQ(external->GetUseCount(), before);
  }
  // The end of the block destroyed the accessor, and exactly one use went with it. A difference of
  // two would mean a double release, no difference a use left behind.
  EXPECT_EQ(external->GetUseCount(), before - 1);
  external->DecrementUseCount();
}

}  // namespace

namespace {

// The project's models and an O2PLS model of one predictive, one X-side
// orthogonal component.
class GetProjectDataMatrixO2PLSTest : public GetProjectDataMatrixTest {
protected:
  // The order matters: the base class creates the project and its models first, and the O2PLS
  // model is then added to that project.
  void SetUp() override {
    GetProjectDataMatrixTest::SetUp();
    // A failed assertion in the base SetUp returns from that function alone. Without this check
    // the code would go on to add a model to a project that may not exist.
    if (HasFatalFailure()) return;
    // The call returns the model's number and also fills the pointer, so the tests can ask the
    // accessor by number and compare with the model directly.
    o2plsNumber = AddFittedO2PLS(&o2pls);
    ASSERT_GT(o2plsNumber, 0);
  }

  // Zero until SetUp has added the model; the assertion there requires a positive number.
  int o2plsNumber = 0;
  // Set by AddFittedO2PLS. The tests read from the model through this pointer and do not release
  // it.
  NCO2PLSModel* o2pls = nullptr;
};

// For the Y side the accessor returns the rotated matrices when q, u or c is asked for alone, but
// sets the unrotated q beside p in the joint matrix. Both choices are fixed here.
TEST_F(GetProjectDataMatrixO2PLSTest, OrthogonalMatricesAreTheModelsWithRotatedAndUnrotatedYSides) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const int n = o2plsNumber;
  // The project keeps its predictions, and they their model, once made.
  project->GetPredictions(n, true)->DecrementUseCount();
  const int uses = UsesOf(n);
  EXPECT_TRUE(*accessor.GetToMatrix(n, nullptr) == o2pls->GetTo());
  EXPECT_TRUE(*accessor.GetPoMatrix(n, nullptr, TriState::No) == o2pls->GetPo(TriState::No));
  EXPECT_TRUE(*accessor.GetWoMatrix(n, nullptr, TriState::No) == o2pls->GetWo(TriState::No));
  // Q, U and C are compared with the getters whose names end in Rotated. The plain GetQ is used
  // further down for the joint matrix.
  EXPECT_TRUE(*accessor.GetQMatrix(n, nullptr) == o2pls->GetQRotated());
  EXPECT_TRUE(*accessor.GetUMatrix(n, nullptr) == o2pls->GetURotated());
  EXPECT_TRUE(*accessor.GetCMatrix(n, nullptr) == o2pls->GetCRotated());
  EXPECT_TRUE(*accessor.GetRMatrix(n, nullptr) == o2pls->GetR());
  EXPECT_TRUE(*accessor.GetSMatrix(n, nullptr) == o2pls->GetS());
  EXPECT_TRUE(*accessor.GetPoCorrMatrix(n, nullptr) == o2pls->GetPoCorr());
  EXPECT_TRUE(*accessor.GetUoMatrix(n, nullptr) == o2pls->GetUo());
  EXPECT_TRUE(*accessor.GetCoMatrix(n, nullptr) == o2pls->GetCo());
  const NCPredictions* predictions = project->GetPredictions(n, true);
  ASSERT_NE(predictions, nullptr);
  // The orthogonal scores of a prediction set exist in the O2PLS kind alone, so the general
  // pointer has to be converted. A null result means that the project made another kind.
  const auto* orthogonalPredictions = dynamic_cast<const NCO2PLSPredictions*>(predictions);
  ASSERT_NE(orthogonalPredictions, nullptr);
  const NCDataMatrix<float> toPS = orthogonalPredictions->GetTo();
  // Two empty matrices would compare equal, so the test first makes sure that there is something
  // to compare.
  EXPECT_GT(toPS.SizeColumns(), 0);
  EXPECT_TRUE(*accessor.GetToPSMatrix(n, nullptr) == toPS);
  // The use taken by GetPredictions goes back here, before the count is compared at the end of the
  // test.
  predictions->DecrementUseCount();

  // p beside the unrotated q, row by row; a component outside gives -99.
  const NCDataMatrix<float> p = o2pls->GetP(TriState::No);
  const NCDataMatrix<float> q = o2pls->GetQ();
  // The model has one predictive component, so entry 1 gives a row of p and q, and entry 2 gives a
  // row of -99.
  const std::list<int> listed{1, 2};
  const auto joint = accessor.GetPQMatrix(n, &listed, TriState::No);
  ASSERT_EQ(joint->SizeRows(), 2);
  ASSERT_EQ(joint->SizeColumns(), p.SizeColumns() + q.SizeColumns());
  for (int j = 1; j <= p.SizeColumns(); ++j) EXPECT_FLOAT_EQ((*joint)[1][j], p[1][j]);
  for (int j = 1; j <= q.SizeColumns(); ++j) EXPECT_FLOAT_EQ((*joint)[1][p.SizeColumns() + j], q[1][j]);
  ExpectMissingRow(*joint, 2);

  // The correlation-scaled scores keep the first listed component's row.
  const std::list<int> one{1};
  // One flag goes with each listed component: true picks the predictive kind and false the
  // orthogonal one. The list and the flags must have the same length.
  const std::vector<bool> predictive{true}, orthogonal{false};
  const auto tCorr = accessor.GetTCorrMatrixExt(n, one, predictive);
  const NCDataMatrix<float> modelTCorr = o2pls->GetTCorr(&one, &predictive);
  ASSERT_EQ(tCorr->SizeRows(), 1);
  ExpectRowEquals(*tCorr, 1, modelTCorr, 1);
  const auto toCorr = accessor.GetToCorrMatrix(n, one, orthogonal);
  ASSERT_EQ(toCorr->SizeRows(), 1);
  ExpectRowEquals(*toCorr, 1, o2pls->GetToCorr(&one, &orthogonal), 1);
  EXPECT_EQ(UsesOf(n), uses);
}

// The limit has the same form as the one for ordinary scores but takes the variance of the
// orthogonal score vector, here read from the model.
TEST_F(GetProjectDataMatrixO2PLSTest, OrthogonalScoreEllipseFollowsTheOrthogonalScoreVariance) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const int n = o2plsNumber;
  NCDataVector<float> variance;
  o2pls->GetToVariance(variance, nullptr, nullptr);
  ASSERT_GE(variance.Size(), 1);
  // With 15 observations the factor is again 2 * 14 / 13, and the quantile is F(2, 13) at the
  // significance 0.05 that belongs to the level 0.95.
  const double expected = std::sqrt(Sta::FFTest(2.0f, 13.0f, 0.05f) * variance[1] * 2.0 * 14.0 / 13.0);
  EXPECT_NEAR(accessor.GetToCrit(n, 1, 0.95f), expected, 1e-4 * expected);
  EXPECT_FLOAT_EQ(accessor.GetToCrit(n, -1, 0.95f), accessor.GetToCrit(n, 1, 0.95f)) << "-1 names the last one";
  EXPECT_FLOAT_EQ(accessor.GetToCrit(n, 1, -99.0f),
                  accessor.GetToCrit(n, 1, accessor.GetDefaultProbabilityLevel(n)));
  // Component 2 does not exist and 1.5 is no probability. Both give -99, without an error.
  EXPECT_EQ(accessor.GetToCrit(n, 2, 0.95f), -99.0f) << "one orthogonal component only";
  EXPECT_EQ(accessor.GetToCrit(n, 1, 1.5f), -99.0f);
}

// A set of cross-validated values may be absent from the model. The test asks the model first and
// then expects either the same matrix or the matching error text.
TEST_F(GetProjectDataMatrixO2PLSTest, OrthogonalRoundsAndStandardErrorsOrTheirTexts) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const int n = o2plsNumber;
  const std::string N = std::to_string(n);
  const NCDataMatrix<float>* coSet = o2pls->GetCoCVSet(1);
  // The Co set is returned by pointer, so null tells that there is none.
  if (coSet == nullptr) {
    EXPECT_EQ(Message([&] { accessor.GetCocvMatrix(n, 1, nullptr); }),
              "No set of crossvalidated Co's are available for model " + N);
  } else {
    EXPECT_TRUE(*accessor.GetCocvMatrix(n, 1, nullptr) == *coSet);
  }
  // The Wo set is returned by value. Here the absence shows as a matrix without rows, since there
  // is no pointer to test.
  if (o2pls->GetWoCVSet(1, TriState::No).SizeRows() == 0) {
    EXPECT_EQ(Message([&] { accessor.GetWocvMatrix(n, 1, nullptr, TriState::No); }),
              "No set of crossvalidated P's are available for model " + N)
        << "the orthogonal weights report a missing set with the loadings' text";
  } else {
    EXPECT_TRUE(*accessor.GetWocvMatrix(n, 1, nullptr, TriState::No) == o2pls->GetWoCVSet(1, TriState::No));
  }
  const NCDataVector<float> pse = o2pls->GetPCVStdDev(1, TriState::No);
  // The standard errors joined with those of p are the ones of the rotated q, although GetPQMatrix
  // itself joins the unrotated q.
  const NCDataVector<float> qse = o2pls->GetQRotatedCVStdDev(1);
  const auto row = accessor.GetPQcvSEMatrix(n, 1, TriState::No);
  ASSERT_EQ(row->SizeRows(), 1);
  // The row holds the errors of p first and those of q after them, so q's value j stands in column
  // pse.Size() + j.
  ASSERT_EQ(row->SizeColumns(), pse.Size() + qse.Size());
  for (int j = 1; j <= pse.Size(); ++j) EXPECT_FLOAT_EQ((*row)[1][j], pse[j]);
  for (int j = 1; j <= qse.Size(); ++j) EXPECT_FLOAT_EQ((*row)[1][pse.Size() + j], qse[j]);
  const NCDataVector<float> tose = o2pls->GetToCVStdDev(1);
  const auto toRow = accessor.GetTocvSEMatrix(n, 1);
  ASSERT_EQ(toRow->SizeColumns(), tose.Size());
  for (int j = 1; j <= tose.Size(); ++j) EXPECT_FLOAT_EQ((*toRow)[1][j], tose[j]);
}

}  // namespace

namespace {

// With null lists, the correlation-scaled matrices must equal the model's own exactly. The second
// half covers the rounds and standard errors of w* and of the prediction set.
TEST_F(GetProjectDataMatrixTest, CorrelationScaledWeightsStarWeightRoundsAndExcludedScoresOfPLS) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const ProjectionModel& plsModel = *held[1];
  const PredictiveModel& pls = *plsModel.GetPredictiveModel();
  EXPECT_TRUE(*accessor.GetPCorrMatrix(plsNumber, nullptr) == plsModel.GetPCorr());
  EXPECT_TRUE(*accessor.GetWCorrMatrix(plsNumber, nullptr) == pls.GetWCorr());
  EXPECT_TRUE(*accessor.GetWStarCorrMatrix(plsNumber, nullptr) == pls.GetWStarCorr());
  EXPECT_TRUE(*accessor.GetCCorrMatrix(plsNumber, nullptr) == pls.GetCCorr());
  EXPECT_TRUE(*accessor.GetTcvExcludedmatrix(plsNumber, nullptr) == pls.GetTcvExcluded());
  // The list names rounds of component 1 in reverse order, so row 1 of the result is round 2.
  const std::list<int> rounds{2, 1};
  const NCDataMatrix<float> set = pls.GetWStarCVSet(1, TriState::No);
  ASSERT_GE(set.SizeRows(), 2);
  const auto picked = accessor.GetWStarcvMatrix(plsNumber, 1, &rounds, TriState::No);
  ASSERT_EQ(picked->SizeRows(), 2);
  ExpectRowEquals(*picked, 1, set, 2);
  ExpectRowEquals(*picked, 2, set, 1);
  // The joint row holds the errors of w* followed by those of c. With a single response, c adds
  // the one column after wse.Size().
  const NCDataVector<float> wse = pls.GetWStarCVStdDev(1, TriState::No);
  const NCDataVector<float> cse = pls.GetCCVStdDev(1);
  const auto joint = accessor.GetWStarCcvSEMatrix(plsNumber, 1, TriState::No);
  ASSERT_EQ(joint->SizeColumns(), wse.Size() + cse.Size());
  for (int j = 1; j <= wse.Size(); ++j) EXPECT_FLOAT_EQ((*joint)[1][j], wse[j]);
  EXPECT_FLOAT_EQ((*joint)[1][wse.Size() + 1], cse[1]);

  // The scores of the prediction set over the rounds of one component.
  const NCPredictions* predictions = project->GetPredictions(plsNumber, true);
  ASSERT_NE(predictions, nullptr);
  const NCDataMatrix<float>* psSet = predictions->GetTCVSet(1);
  // The prediction set may have no scores per round. The accessor then raises the text for missing
  // T sets, and the test takes whichever case the predictions show.
  if (psSet != nullptr) {
    EXPECT_TRUE(*accessor.GetTcvPSMatrix(plsNumber, 1, nullptr, predictions) == *psSet);
  } else {
    EXPECT_EQ(Message([&] { accessor.GetTcvPSMatrix(plsNumber, 1, nullptr, predictions); }),
              "No set of crossvalidated T's are available for model " + std::to_string(plsNumber));
  }
  const NCDataVector<float> tse = predictions->GetTCVStdDev(1);
  EXPECT_EQ(accessor.GetTcvSEPSMatrix(plsNumber, 1, predictions)->SizeColumns(), tse.Size());
  // Gives back the use from GetPredictions. The accessor was passed the same pointer in the calls
  // above and did not take that use over.
  predictions->DecrementUseCount();
}

// The per-component getters hold the same numbers as the by-component ones, turned round: terms
// down and components across. Most checks here compare the two forms with each other.
TEST_F(GetProjectDataMatrixTest, OutlierRiskOfOneResponseAndFitPerComponentOfEachTerm) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const ProjectionModel& plsModel = *held[1];
  const PredictiveModel& pls = *plsModel.GetPredictiveModel();
  const ColumnTerms& yTerms = *pls.GetYTerms();
  const ColumnTerms& xTerms = *plsModel.GetXTerms();
  const std::list<int> listed{2, 5, 1};
  // The response is named by its term and not by its number. The list gives component 2, a missing
  // row for 5, and component 1.
  const auto risk = accessor.GetORiskMatrix(plsNumber, yTerms[1], &listed);
  ASSERT_EQ(risk->SizeRows(), 3);
  ASSERT_EQ(risk->SizeColumns(), 15);
  const NCDataVector<float> second = pls.GetORisk(2, 1);
  for (int j = 1; j <= 15; ++j) EXPECT_FLOAT_EQ((*risk)[1][j], second[j]);
  ExpectMissingRow(*risk, 2);
  // An X term is no response of the model. The result still has one row for each of the two
  // components, both filled with -99.
  const auto notY = accessor.GetORiskMatrix(plsNumber, xTerms[1], nullptr);
  ASSERT_EQ(notY->SizeRows(), 2);
  ExpectMissingRow(*notY, 1);
  ExpectMissingRow(*notY, 2);

  // Per component: cell (t, j) is cell (j, p) of the by-component matrix.
  const auto byComponent = accessor.GetR2VYCumMatrix(plsNumber, nullptr);
  const auto perComponent = accessor.GetR2VYCumPerComponentMatrix(plsNumber, nullptr);
  ASSERT_EQ(perComponent->SizeRows(), 1);
  ASSERT_EQ(perComponent->SizeColumns(), 2);
  for (int j = 1; j <= 2; ++j) EXPECT_FLOAT_EQ((*perComponent)[1][j], (*byComponent)[j][1]);
  const auto r2vx = accessor.GetR2VXMatrix(plsNumber, nullptr);
  // The terms are copied before the response is added, because the model's own list must not
  // change. The fifth wanted term is then one that the X matrix lacks.
  ColumnTerms mixed(xTerms);
  mixed.AppendTerm(yTerms[1]);
  const auto r2vxTerms = accessor.GetR2VXPerComponentMatrix(plsNumber, &mixed);
  ASSERT_EQ(r2vxTerms->SizeRows(), 5);
  // Row t, column j of the one form is row j, column t of the other. The fifth row is left out of
  // the loop since it has no counterpart and must be missing.
  for (int t = 1; t <= 4; ++t)
    for (int j = 1; j <= 2; ++j) EXPECT_FLOAT_EQ((*r2vxTerms)[t][j], (*r2vx)[j][t]) << t << "," << j;
  ExpectMissingRow(*r2vxTerms, 5);
  const auto adj = accessor.GetR2VXAdjCumMatrix(plsNumber, nullptr);
  const auto adjTerms = accessor.GetR2VXAdjCumPerComponentMatrix(plsNumber, nullptr);
  for (int t = 1; t <= 4; ++t)
    for (int j = 1; j <= 2; ++j) EXPECT_FLOAT_EQ((*adjTerms)[t][j], (*adj)[j][t]);
  const auto rmse = accessor.GetRMSEcvMatrix(plsNumber, nullptr);
  const auto rmseTerms = accessor.GetRMSEcvPerComponentMatrix(plsNumber, nullptr);
  for (int j = 1; j <= 2; ++j) EXPECT_FLOAT_EQ((*rmseTerms)[1][j], (*rmse)[j][1]);
  const auto q2 = accessor.GetQ2VYCumMatrix(plsNumber, nullptr);
  const auto q2Terms = accessor.GetQ2VYCumPerComponentMatrix(plsNumber, nullptr);
  ASSERT_EQ(q2Terms->SizeColumns(), 2);
  // The Q2 matrix may have fewer rows than the model has components, so the loop also stops at its
  // last row to avoid reading beyond it.
  for (int j = 1; j <= 2 && j <= q2->SizeRows(); ++j) EXPECT_FLOAT_EQ((*q2Terms)[1][j], (*q2)[j][1]);
  const auto q2vx = accessor.GetQ2VXPerComponentMatrix(pcaNumber, nullptr);
  const auto q2vxRows = accessor.GetQ2VXMatrix(pcaNumber, nullptr);
  ASSERT_EQ(q2vx->SizeRows(), 4);
  ASSERT_EQ(q2vx->SizeColumns(), 3);
  // The PCA has four variables and three components. Where the by-component matrix has no row for
  // a component, the per-component form still has the column and holds -99 there.
  for (int t = 1; t <= 4; ++t)
    for (int j = 1; j <= 3; ++j)
      EXPECT_FLOAT_EQ((*q2vx)[t][j], j <= q2vxRows->SizeRows() ? (*q2vxRows)[j][t] : -99.0f) << t << "," << j;

  // The prediction set's errors over its own components.
  const auto rmsep = accessor.GetRMSEPMatrix(plsNumber, nullptr);
  const auto rmsepTerms = accessor.GetRMSEPPerComponentMatrix(plsNumber, nullptr);
  ASSERT_EQ(rmsepTerms->SizeRows(), 1);
  // The width follows the number of components in the prediction matrix and is not written as a
  // fixed number, so the two forms are checked for the same extent.
  ASSERT_EQ(rmsepTerms->SizeColumns(), rmsep->SizeRows());
  for (int j = 1; j <= rmsep->SizeRows(); ++j) EXPECT_FLOAT_EQ((*rmsepTerms)[1][j], (*rmsep)[j][1]);
}

}  // namespace

namespace {

// The prediction set equals the primary dataset here, so its values can be checked against the
// formulas of the imported columns.
TEST_F(GetProjectDataMatrixTest, PredictionSetValuesInTheDatasetsUnitsAndCodedX) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const NCPredictions* predictions = project->GetPredictions(plsNumber, true);
  ASSERT_NE(predictions, nullptr);
  ASSERT_EQ(predictions->SizeObservations(), 15) << "the prediction set is the primary dataset";
  const NCDataMatrix<float> xRaw = predictions->GetXVariables(true, true, TriState::No);
  // The first flag is false and the second true: asking for untransformed values also takes the
  // scaling away. The comparison with true, true below confirms it.
  const auto xVar = accessor.GetXVarPSMatrix(plsNumber, false, true, nullptr);
  ASSERT_EQ(xVar->SizeRows(), 4);
  ASSERT_EQ(xVar->SizeColumns(), 15);
  // Back in the dataset's units: A = i.
  for (int i = 1; i <= 15; ++i) EXPECT_NEAR((*xVar)[1][i], static_cast<float>(i), 1e-4f) << i;
  EXPECT_TRUE(*xVar == *accessor.GetXVarPSMatrix(plsNumber, true, true, nullptr));
  EXPECT_FALSE(*xVar == *accessor.GetXVarPSMatrix(plsNumber, false, false, nullptr)) << "the workset is scaled";

  // Read straight from the prediction set, or back-piped: the imported Y.
  const auto direct = accessor.GetYVarUntreatedPSMatrix(plsNumber, nullptr);
  ASSERT_EQ(direct->SizeRows(), 1);
  ASSERT_EQ(direct->SizeColumns(), 15);
  // For observation 5 the response is 10 - 25 % 7 + 0.1 = 10 - 4 + 0.1 = 6.1; for observation 4 it
  // is 8 - 2 + 0 = 6.
  for (int i = 1; i <= 15; ++i) {
    const float y = 2.0f * static_cast<float>(i) - static_cast<float>(i * i % 7) + 0.1f * static_cast<float>(i % 2);
    EXPECT_NEAR((*direct)[1][i], y, 1e-4f) << i;
  }
  const auto piped = accessor.GetYVarPSMatrix(plsNumber, true, true, nullptr);
  ASSERT_EQ(piped->SizeRows(), 1);
  for (int i = 1; i <= 15; ++i) EXPECT_NEAR((*piped)[1][i], (*direct)[1][i], 1e-4f) << i;
  // This switch changes where GetYVarPSMatrix takes its values from on the same accessor. The
  // result must still be the imported Y, but the way back through the scaling gets a tolerance ten
  // times as wide.
  accessor.yFromPredictions = true;
  const auto backPiped = accessor.GetYVarPSMatrix(plsNumber, true, true, nullptr);
  for (int i = 1; i <= 15; ++i) EXPECT_NEAR((*backPiped)[1][i], (*direct)[1][i], 1e-3f) << i;

  // Coded X: one row per listed variable, in list order.
  const NCDataMatrix<float> coded = predictions->GetCodedXMatrix();
  // The predictions hold the coded values with observations in rows and variables in columns, the
  // other way round from the accessor's result.
  ASSERT_EQ(coded.SizeColumns(), 4);
  // Variable 3 is listed twice and must appear twice, before and after variable 1. Sorting or
  // merging the list would break the checks below.
  const std::list<int> rows{3, 1, 3};
  const auto picked = accessor.GetCodedXVarPSMatrix(plsNumber, &rows);
  ASSERT_EQ(picked->SizeRows(), 3);
  for (int o = 1; o <= 15; ++o) {
    EXPECT_EQ((*picked)[1][o], coded[o][3]);
    EXPECT_EQ((*picked)[2][o], coded[o][1]);
    EXPECT_EQ((*picked)[3][o], coded[o][3]);
  }
  EXPECT_EQ(accessor.GetCodedXVarPSMatrix(plsNumber, nullptr)->SizeRows(), 4);

  // Without a default date/time variable every value is missing.
  const NCDataVector<float> times = accessor.GetDateTimeVector(plsNumber);
  // One value per observation is returned even without a date or time, so the vector can still be
  // set beside the model's observations.
  ASSERT_EQ(times.Size(), 15);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(times[i], -99.0f);
  const NCDataVector<float> psTimes = accessor.GetDateTimePSVector(plsNumber);
  ASSERT_EQ(psTimes.Size(), 15);
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(psTimes[i], -99.0f);
  predictions->DecrementUseCount();
  (void)xRaw;
}

}  // namespace

namespace {

// The same getter is called on the same dataset before and after the project receives a wavelet
// filter, and once more with the option switched off, so that the filter and the option are the
// sole causes of the difference.
TEST_F(GetProjectDataMatrixTest, DatasetObservationsAreReconstructedFromTheProjectsWavelets) {
  OpenAccessor accessor(project.Get(), nullptr, false);
  const std::list<int> second{2};
  const auto plain = accessor.GetObsDSMatrix(1, &second);
  ASSERT_EQ(plain->SizeRows(), 1);
  // Five columns: the response first, then A to D.
  ASSERT_EQ(plain->SizeColumns(), 5);

  // Columns A to D of the primary dataset stand for four coefficients of a
  // spectrum of 8 values.
  const projecttest::WCSModelHold wcs = projecttest::SavePrimaryAsWavelets(*project);
  ASSERT_NE(wcs.Get(), nullptr);
  {
    // The inner block releases the filter holder before the next reading. The filter is a wavelet
    // model, so asking for it as an OSC model raises an error.
    const auto filter = accessor.GetSpectralModel();
    ASSERT_NE(filter.Get(), nullptr);
    EXPECT_EQ(Message([&] { accessor.GetOSCModel(*filter); }),
              "Could not read the OSC model.\nThe project does not have an OSC model or the file is corrupt.");
  }

  const auto rebuilt = accessor.GetObsDSMatrix(1, &second);
  NCDataVector<float> coefficients(4, 0.0f);
  // The coefficients are columns 2 to 5 of the plain row, hence k + 1: column 1 is the response
  // and takes no part in the transformation.
  for (int k = 1; k <= 4; ++k) coefficients(k, (*plain)[1][k + 1]);
  // BackwardTransform hands over a new vector, which the unique_ptr deletes. It gives the expected
  // spectrum directly from the filter.
  const std::unique_ptr<NCDataVector<float>> spectrum(wcs->BackwardTransform(&coefficients));
  ASSERT_EQ(spectrum->Size(), 8);
  ASSERT_EQ(rebuilt->SizeRows(), 1);
  ASSERT_EQ(rebuilt->SizeColumns(), 9) << "the response, then the spectrum";
  // The response is passed through as it was; the four coefficients behind it are replaced by the
  // eight values of the spectrum.
  EXPECT_EQ((*rebuilt)[1][1], (*plain)[1][1]);
  for (int i = 1; i <= 8; ++i) EXPECT_FLOAT_EQ((*rebuilt)[1][1 + i], (*spectrum)[i]) << i;
  // A repeated observation must be rebuilt for each entry. If the second round worked on values
  // already transformed, the two rows would differ.
  const std::list<int> repeated{3, 3};
  const auto twice = accessor.GetObsDSMatrix(1, &repeated);
  ASSERT_EQ(twice->SizeRows(), 2);
  EXPECT_EQ(twice->SizeColumns(), 9);
  ExpectRowEquals(*twice, 1, *twice, 2);

  // The project's options can switch the reconstruction off.
  NCProjectOptions off = *project->GetProjectOptions();
  // The change is made in a copy and takes effect when it is set in the project on the next line.
  // Afterwards the getter must return the stored coefficients again.
  off.reconstructWavelets = false;
  project->SetProjectOptions(off);
  EXPECT_TRUE(*accessor.GetObsDSMatrix(1, &second) == *plain);
}

}  // namespace

namespace {

// 20 observations: a strongly skewed positive column, then two plain ones.
std::vector<std::vector<float>> SkewedTable() {
  std::vector<std::vector<float>> rows;
  for (int r = 1; r <= 20; ++r) {
    // The first sixteen values lie between 1.0 and 1.4, and the last four are 1000, 1500, 2000 and
    // 2500. The column is strongly skewed yet positive throughout, so its logarithm exists for
    // each row.
    const float skewed = r <= 16 ? 1.0f + 0.1f * static_cast<float>(r % 5) : 500.0f * static_cast<float>(r - 15);
    rows.push_back({skewed, static_cast<float>(r), static_cast<float>((r * 7) % 11)});
  }
  return rows;
}

std::vector<std::vector<CString>> NumberedIDs(const char* stem, int count) {
  std::vector<std::vector<CString>> ids;
  // Each observation gets a list with a single identifier, numbered from 1: the stem Sk gives Sk1,
  // Sk2 and so on.
  for (int i = 1; i <= count; ++i) ids.push_back({CString((std::string(stem) + std::to_string(i)).c_str())});
  return ids;
}

// A variable may be transformed as well as scaled, and the two steps have to be undone in reverse
// order. Three combinations of the flags are compared with the imported table or its logarithm.
TEST_F(GetProjectDataMatrixTest, ALogTransformedScaledVariableReturnsUntransformedAsImported) {
  const std::vector<std::vector<float>> table = SkewedTable();
  // Filled by the function passed to AddTableModel, which receives the workset specification. It
  // must outlive that call, and it is read after the call to make sure that a transformation was
  // chosen at all.
  int transformed = 0;
  const int n = AddTableModel("Skewed", ModelTypeE::PCA_X, {"Skew", "Even", "Other"}, NumberedIDs("Sk", 20), table,
                              false, [&](WorksetSpec& spec) { transformed = spec.SetAutoTransform(false, nullptr)[0]; });
  ASSERT_GT(n, 0);
  ASSERT_GE(transformed, 1) << "the skewed column is given a logarithm";
  Fit(n, 1);
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const auto imported = accessor.GetXVarMatrix(n, true, true, nullptr);
  ASSERT_EQ(imported->SizeRows(), 3);
  ASSERT_EQ(imported->SizeColumns(), 20);
  for (int i = 1; i <= 20; ++i) {
    // The tolerance grows with the value, because a logarithm taken back loses relative and not
    // absolute precision: 0.25 for 2500, but 1e-4 for values near 1.
    EXPECT_NEAR((*imported)[1][i], table[i - 1][0], 1e-4f * std::max(1.0f, table[i - 1][0])) << i;
    EXPECT_NEAR((*imported)[2][i], table[i - 1][1], 1e-4f * table[i - 1][1]) << i;
  }
  EXPECT_TRUE(*accessor.GetXVarMatrix(n, false, true, nullptr) == *imported) << "untransform implies unscale";
  // Unscaled but still transformed: the logarithm of the imported column.
  const auto logged = accessor.GetXVarMatrix(n, true, false, nullptr);
  // The first flag removes the scaling and the second, being false, leaves the logarithm.
  // Observation 17 with the imported value 1000 must read 3.
  for (int i = 1; i <= 20; ++i) EXPECT_NEAR((*logged)[1][i], std::log10(table[i - 1][0]), 1e-4) << i;
  const auto byObservation = accessor.GetXObsMatrix(n, false, true, nullptr);
  ASSERT_EQ(byObservation->SizeRows(), 20);
  // By observation the same values are turned round: row i, column 1 here is row 1, column i
  // there.
  for (int i = 1; i <= 20; ++i) EXPECT_FLOAT_EQ((*byObservation)[i][1], (*imported)[1][i]);
}

// The ellipse example: 20 observations whose first scores have the
// variance 4 (four perfectly correlated columns, autoscaled).
TEST_F(GetProjectDataMatrixTest, ScoreEllipseOfTwentyObservationsWithScoreVarianceFour) {
  std::vector<std::vector<float>> rows;
  for (int r = 1; r <= 20; ++r) {
    const float x = static_cast<float>(r);
    // Each column is a straight line in r, the last one falling. After scaling, each has the
    // variance 1 and all are perfectly correlated, so one component carries the whole variance: 4.
    rows.push_back({x, 2.0f * x, 3.0f * x + 1.0f, -x});
  }
  const int n = AddTableModel("Line", ModelTypeE::PCA_X, {"E1", "E2", "E3", "E4"}, NumberedIDs("Ln", 20), rows, false);
  ASSERT_GT(n, 0);
  // One component is enough, as nothing is left in the table after it.
  Fit(n, 1);
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const auto t = accessor.GetTMatrix(n, nullptr);
  double ss = 0.0;
  for (int i = 1; i <= 20; ++i) ss += static_cast<double>((*t)[1][i]) * (*t)[1][i];
  // The expected limit below is written with the variance 4, so this must hold first. The divisor
  // is n - 1 = 19.
  ASSERT_NEAR(ss / 19.0, 4.0, 1e-4);
  // With n = 20 the quantile is F(2, 18) and the factor 2 * 19 / 18, multiplied by the score
  // variance 4.
  const double expected = std::sqrt(Sta::FFTest(2.0f, 18.0f, 0.05f) * 4.0 * 2.0 * 19.0 / 18.0);
  EXPECT_NEAR(accessor.GetTCrit(n, 1, 0.95f), expected, 1e-4 * expected);
  EXPECT_FLOAT_EQ(accessor.GetTCrit(n, 1, -99.0f), accessor.GetTCrit(n, 1, 0.95f));
  // A range from component 1 to component 1 is the same as T2 of the first component, so both
  // limits must agree.
  EXPECT_FLOAT_EQ(accessor.GetT2RangeCrit(n, 1, 1, 0.05f), accessor.GetT2Crit(n, 1, 0.05f));
}

}  // namespace
