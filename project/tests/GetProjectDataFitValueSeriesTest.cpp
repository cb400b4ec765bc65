// Fit statistics and value series as labelled tables: labels per component
// list and data space, values equal to the matrix accessor's, observation
// and batch restrictions, names with percent signs, and the errors with use
// counts left as they were.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "model/batch/NCBatchModel.h"
#include "model/options/NCModelOptions.h"
#include "model/projection/ProjectionModel.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "workset/spec/ColumnTerms.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/ReferenceData.h"
#include "project/tests/SeriesModelsFixture.h"
#include "workset/pipes/BatchYVarTreatment.h"

namespace {

using FitValueMatrix = NCDataMatrix<float>;
using FitValueLabels = std::vector<std::string>;

// Copies a table cell by cell into a matrix so that it can be compared with what the matrix
// accessor returns. The row and column ID lists give the size, and GetData counts both indices
// from 1. The -99 fill is overwritten in every cell, and a table without rows gives a matrix
// without rows.
FitValueMatrix FitValueTableValues(const ProjectData& table) {
  FitValueMatrix values(table.GetRowIDs().Size(), table.GetColumnIDs().Size(), -99.0f);
  for (int i = 1; i <= values.SizeRows(); ++i) {
    NCDataVector<float> row(values.SizeColumns(), -99.0f);
    for (int j = 1; j <= values.SizeColumns(); ++j) row(j, table.GetData(i, j));
    values.SetRow(i, row);
  }
  return values;
}

// Joins a prefix, a model number and the rest of a label: ("M", 2, ".YObs(Response3)") gives
// "M2.YObs(Response3)". The numbers come from the fixture at run time, so the expected labels
// cannot be written as plain literals.
std::string FitValueNumbered(const char* before, int n, const std::string& after) {
  return before + std::to_string(n) + after;
}

// Adds nothing to the shared fixture; the type gives these tests a suite name of their own while
// they use its project, plsNumber and pcaNumber.
class GetProjectDataFitValueSeriesTest : public projecttest::SeriesModelsFixture {};

// Each case pairs a series call with a matrix call. Where the series gets a null list, the matrix
// accessor gets the components written out, which pins down the default range: 0 to 2 for S2VX and
// S2VY, 1 to 2 for the other PLS statistics and 1 to 3 for the PCA model.
TEST_F(GetProjectDataFitValueSeriesTest, FitLabelsFollowTheComponentListAndValuesAreTheMatrixAccessors) {
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const int L = plsNumber, P = pcaNumber;
  // The descending list {2, 1} shows that rows keep the order of the request; a series that sorted
  // its components would fail on both labels and values. The matrix calls take the addresses of
  // these lists, so they are declared before the cases and outlive them.
  const std::list<int> twoOne = {2, 1}, zeroToTwo = {0, 1, 2}, oneTwo = {1, 2}, oneToThree = {1, 2, 3};
  const std::string l = "M" + std::to_string(L) + ".", p = "M" + std::to_string(P) + ".";
  // Holds the calls, not their results, so that each pair runs inside the loop and a failure is
  // reported together with its case.
  struct Case {
    std::function<GetProjectData::Table()> table;
    std::function<GetProjectDataMatrix::MatrixPtr()> values;
    FitValueLabels labels;
  };
  // The lambdas capture by reference and are called only in this test body, while the accessors
  // and lists they refer to still exist.
  const std::vector<Case> cases = {
      {[&] { return series.GetS2VX(L, nullptr); }, [&] { return matrices.GetS2VXMatrix(L, &zeroToTwo); },
       {l + "S2VX[0]", l + "S2VX[1]", l + "S2VX[2]"}},
      {[&] { return series.GetS2VY(L, nullptr); }, [&] { return matrices.GetS2VYMatrix(L, &zeroToTwo); },
       {l + "S2VY[0]", l + "S2VY[1]", l + "S2VY[2]"}},
      {[&] { return series.GetR2VX(L, nullptr); }, [&] { return matrices.GetR2VXMatrix(L, &oneTwo); },
       {l + "R2VX[1]", l + "R2VX[2]"}},
      {[&] { return series.GetR2VXCum(P, nullptr); }, [&] { return matrices.GetR2VXCumMatrix(P, &oneToThree); },
       {p + "R2VX[1](cum)", p + "R2VX[2](cum)", p + "R2VX[3](cum)"}},
      {[&] { return series.GetR2VY(L, &twoOne); }, [&] { return matrices.GetR2VYMatrix(L, &twoOne); },
       {l + "R2VY[2]", l + "R2VY[1]"}},
      {[&] { return series.GetR2VYCum(L, nullptr); }, [&] { return matrices.GetR2VYCumMatrix(L, &oneTwo); },
       {l + "R2VY[1](cum)", l + "R2VY[2](cum)"}},
      {[&] { return series.GetR2VXAdj(L, &twoOne); }, [&] { return matrices.GetR2VXAdjMatrix(L, &twoOne); },
       {l + "R2VXAdj[2]", l + "R2VXAdj[1]"}},
      {[&] { return series.GetR2VXAdjCum(L, nullptr); }, [&] { return matrices.GetR2VXAdjCumMatrix(L, &oneTwo); },
       {l + "R2VXAdj[1](cum)", l + "R2VXAdj[2](cum)"}},
      {[&] { return series.GetR2VYAdj(L, nullptr); }, [&] { return matrices.GetR2VYAdjMatrix(L, &oneTwo); },
       {l + "R2VYAdj[1]", l + "R2VYAdj[2]"}},
      {[&] { return series.GetR2VYAdjCum(L, nullptr); }, [&] { return matrices.GetR2VYAdjCumMatrix(L, &oneTwo); },
       {l + "R2VYAdj[1](cum)", l + "R2VYAdj[2](cum)"}},
      // The model's predictions are untransformed by default: no mark.
      {[&] { return series.GetRMSEE(L, nullptr); }, [&] { return matrices.GetRMSEEMatrix(L, &oneTwo); },
       {l + "RMSEE[1]", l + "RMSEE[2]"}},
      {[&] { return series.GetRMSEcv(L, &twoOne); }, [&] { return matrices.GetRMSEcvMatrix(L, &twoOne); },
       {l + "RMSEcv[2]", l + "RMSEcv[1]"}},
      {[&] { return series.GetEigenValues(P); }, [&] { return matrices.GetEigenValuesMatrix(P); }, {p + "Eig"}},
      {[&] { return series.GetIterations(L); }, [&] { return matrices.GetIterationsMatrix(L); }, {l + "Iter"}},
  };
  for (const Case& c : cases) {
    const GetProjectData::Table table = c.table();
    // The table is dereferenced by the checks below, so a null one has to stop the test here; the
    // first label tells which case it was.
    ASSERT_NE(table, nullptr) << c.labels[0];
    EXPECT_EQ(projecttest::TableRowLabels(*table), c.labels);
    projecttest::ExpectMatrixNear(FitValueTableValues(*table), *c.values(), 1e-6, false, c.labels[0]);
  }
  // Terms in the columns: the X terms for X statistics, the Y term for Y.
  EXPECT_EQ(series.GetR2VX(L, nullptr)->GetColumnIDs().Size(), 4);
  EXPECT_EQ(series.GetR2VY(L, nullptr)->GetColumnIDs().Size(), 1);
  // Eigenvalues lie the other way round from the statistics above: one row named "Eig", with the
  // three PCA components as columns.
  EXPECT_EQ(series.GetEigenValues(P)->GetColumnIDs().Size(), 3);
}

// Switches the model's prediction options and checks that the labels follow. The marks come from
// the options stored in the model, since none of these calls takes a scaling or transformation
// argument.
TEST_F(GetProjectDataFitValueSeriesTest, RMSELabelsNameTheSpaceOfTheModelsPredictions) {
  GetProjectData series(project.Get(), nullptr);
  // GetModel adds a use of the model, which the DecrementUseCount at the end of the test gives
  // back.
  ProjectionModel* model = project->GetModel(plsNumber);
  ASSERT_NE(model, nullptr);
  // A copy, not the pointer: the loop replaces the model's options, and the starting values are
  // needed for each case and for the final restore.
  const NCModelOptions original = *model->GetModelOptions();
  struct Case {
    bool untransformed, scaled;
    const char* mark;
  };
  // Scaled but not untransformed is workset space, "(as WS)"; neither flag gives "(trans)";
  // untransformed values carry no mark. For component 1 the first case expects
  // "M<number>.RMSEE[1](as WS)".
  const std::vector<Case> cases = {{false, true, "(as WS)"}, {false, false, "(trans)"}, {true, true, ""}};
  const std::list<int> one = {1};
  for (const Case& c : cases) {
    // Each case starts from the original options, so it differs from them in these two flags at
    // most and takes nothing over from the case before.
    NCModelOptions options = original;
    options.untransformed = c.untransformed;
    options.scaled = c.scaled;
    model->SetModelOptions(&options);
    const std::string l = "M" + std::to_string(plsNumber);
    EXPECT_EQ(projecttest::TableRowLabels(*series.GetRMSEE(plsNumber, &one)), FitValueLabels{l + ".RMSEE[1]" + c.mark});
    EXPECT_EQ(projecttest::TableRowLabels(*series.GetRMSEcv(plsNumber, &one)), FitValueLabels{l + ".RMSEcv[1]" + c.mark});
    // The prediction set's errors are in the space of the model it was predicted with.
    EXPECT_EQ(projecttest::TableRowLabels(*series.GetRMSEP(plsNumber, &one)), FitValueLabels{l + ".RMSEP[1]" + c.mark});
    // Here the row is named after the Y term instead of a component, so the label reads "RMSEP(Y)"
    // where GetRMSEP has "RMSEP[1]". The space mark still goes last.
    const GetProjectData::Table perComponent = series.GetRMSEPPerComponent(plsNumber, nullptr);
    ASSERT_NE(perComponent, nullptr);
    EXPECT_EQ(projecttest::TableRowLabels(*perComponent), FitValueLabels{l + ".RMSEP(Y)" + c.mark});
  }
  // The options are put back while the use is still held; the pointer is not touched after the
  // decrement.
  model->SetModelOptions(&original);
  model->DecrementUseCount();
}

// With a null list the rows must be components 1 and 2, the same as when the matrix accessor is
// asked for them explicitly.
TEST_F(GetProjectDataFitValueSeriesTest, RMSEPRowsAreThePredictionSetsComponentsOverTheYTerms) {
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const GetProjectData::Table table = series.GetRMSEP(plsNumber, nullptr);
  ASSERT_NE(table, nullptr);
  const std::string l = "M" + std::to_string(plsNumber);
  // The extra parentheses keep the macro from splitting the braced list at its comma. Lists with a
  // single label need none.
  EXPECT_EQ(projecttest::TableRowLabels(*table), (FitValueLabels{l + ".RMSEP[1]", l + ".RMSEP[2]"}));
  EXPECT_EQ(table->GetColumnIDs().Size(), 1);
  const std::list<int> oneTwo = {1, 2};
  projecttest::ExpectMatrixNear(FitValueTableValues(*table), *matrices.GetRMSEPMatrix(plsNumber, &oneTwo), 1e-6);
}

// Runs the four combinations of unscale and untransform for X and Y, comparing both the mark on
// the label and the numbers behind it.
TEST_F(GetProjectDataFitValueSeriesTest, VariableRowsCarryTheDataSpaceAndValuesOfThatSpace) {
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const int L = plsNumber;
  struct Case {
    bool unscale, untransform;
    const char* mark;
    // The unscale flag to give the matrix accessor for the same numbers. It differs from unscale
    // only in the third case, where unscale is false and untransform is true.
    bool valuesUnscaled;
  };
  // Untransformed values are unscaled whatever unscale says.
  const std::vector<Case> cases = {
      {false, false, "(as WS)", false}, {true, false, "(trans)", true}, {false, true, "", true}, {true, true, "", true}};
  for (const Case& c : cases) {
    // The null list asks for all variables, and -1 means no restriction to a batch, so all 15
    // observations remain as columns.
    const GetProjectData::Table x = series.GetXVar(L, c.unscale, c.untransform, nullptr, -1);
    ASSERT_NE(x, nullptr);
    const std::string m = c.mark;
    // Variable rows have the bare variable name followed by the mark, without the "M<number>."
    // prefix that the statistics and observation rows carry.
    EXPECT_EQ(projecttest::TableRowLabels(*x), (FitValueLabels{"A" + m, "B" + m, "C" + m, "D" + m}));
    EXPECT_EQ(x->GetColumnIDs().Size(), 15);
    projecttest::ExpectMatrixNear(FitValueTableValues(*x),
                                  *matrices.GetXVarMatrix(L, c.valuesUnscaled, c.untransform, nullptr), 1e-6, false,
                                  m);
    const GetProjectData::Table y = series.GetYVar(L, c.unscale, c.untransform, nullptr, -1);
    EXPECT_EQ(projecttest::TableRowLabels(*y), FitValueLabels{"Y" + m});
    projecttest::ExpectMatrixNear(FitValueTableValues(*y),
                                  *matrices.GetYVarMatrix(L, c.valuesUnscaled, c.untransform, nullptr), 1e-6, false,
                                  m);
  }
}

// Observations are the rows here and variables the columns. A null list gives the model's 15
// observations, and an explicit list gives just those asked for, in the order of the list.
TEST_F(GetProjectDataFitValueSeriesTest, ObservationRowsAreTheListedOnesInOrderOrAllOfTheModel) {
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const int L = plsNumber;
  const GetProjectData::Table all = series.GetXObs(L, false, false, nullptr, TriState::No);
  ASSERT_NE(all, nullptr);
  ASSERT_EQ(all->GetRowIDs().Size(), 15);
  EXPECT_EQ(std::string(all->GetRowName(1, 1)), FitValueNumbered("M", L, ".XObs(Response1)(as WS)"));
  EXPECT_EQ(all->GetColumnIDs().Size(), 4);
  projecttest::ExpectMatrixNear(FitValueTableValues(*all), *matrices.GetXObsMatrix(L, false, false, nullptr), 1e-6);

  ProjectionModel* model = project->GetModel(L);
  ASSERT_NE(model, nullptr);
  // The third observation comes before the first, against the model's own order, so a result
  // sorted or filtered in model order would fail. The IDs are copied into the list, which lets the
  // use of the model be given back straight away.
  const std::list<unsigned long> listed = {(*model->GetObsIDs())[3], (*model->GetObsIDs())[1]};
  model->DecrementUseCount();
  // Both flags are true, so these labels end after the observation name, unlike the "(as WS)" rows
  // above.
  const GetProjectData::Table some = series.GetYObs(L, true, true, &listed);
  ASSERT_NE(some, nullptr);
  EXPECT_EQ(projecttest::TableRowLabels(*some),
            (FitValueLabels{FitValueNumbered("M", L, ".YObs(Response3)"), FitValueNumbered("M", L, ".YObs(Response1)")}));
  projecttest::ExpectMatrixNear(FitValueTableValues(*some), *matrices.GetYObsMatrix(L, true, true, &listed), 1e-6);
}

// Covers series read from a dataset, with variables as rows in GetVarDS and observations as rows
// in GetObsDS, and then two model series that take no component list.
TEST_F(GetProjectDataFitValueSeriesTest, DataSetAndOtherSeriesGiveTheirRows) {
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  projecttest::DataSetHold dataSet(project->GetDataSet(1));
  ASSERT_NE(dataSet.Get(), nullptr);
  const GetProjectData::Table variables = series.GetVarDS(1, nullptr, 0, 0);
  ASSERT_NE(variables, nullptr);
  EXPECT_EQ(variables->GetRowIDs().Size(), dataSet->SizeVariables());
  EXPECT_EQ(variables->GetColumnIDs().Size(), dataSet->SizeObservations());
  // rfind with start position 0 can match only at the beginning, so this is a "starts with DS1."
  // test.
  EXPECT_EQ(std::string(variables->GetRowName(1, 1)).rfind("DS1.", 0), 0u) << variables->GetRowName(1, 1);
  projecttest::ExpectMatrixNear(FitValueTableValues(*variables), *matrices.GetVarDSMatrix(1, nullptr), 1e-6);
  // An empty list: no variables, but all observations.
  const std::list<int> none;
  // Null and empty differ here: the null list above gave a row for every variable, while the empty
  // one gives no rows.
  EXPECT_EQ(series.GetVarDS(1, &none, 0, 0)->GetRowIDs().Size(), 0);
  // The same empty list has the opposite effect on observations: all rows come back, and the
  // columns are all the variables.
  const GetProjectData::Table observations = series.GetObsDS(1, &none);
  EXPECT_EQ(observations->GetRowIDs().Size(), dataSet->SizeObservations());
  EXPECT_EQ(observations->GetColumnIDs().Size(), dataSet->SizeVariables());

  const GetProjectData::Table groups = series.GetCVGroups(plsNumber);
  ASSERT_NE(groups, nullptr);
  // One row for the whole model, with a column for each of its 15 observations.
  EXPECT_EQ(projecttest::TableRowLabels(*groups), FitValueLabels{FitValueNumbered("M", plsNumber, ".CVGroups")});
  EXPECT_EQ(groups->GetColumnIDs().Size(), 15);
  // No default date/time variable: no table, not an error.
  EXPECT_EQ(series.GetDateTimeVariable(plsNumber), nullptr);
}

// Variable and observation names must reach the labels character for character. Used as a printf
// format, "%s" would read an argument that was not passed and "%n" would write through one.
TEST_F(GetProjectDataFitValueSeriesTest, NamesWithPercentSignsShowAsThemselves) {
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  // Eight rows with a = i and b = i * i % 5, which runs 1, 4, 4, 1, 0, 1, 4, 4. The first column
  // is a + 0.5 * b, so row 2 is {4, 2, 4}: an exact linear response on two predictors that are not
  // multiples of each other.
  for (int i = 1; i <= 8; ++i) {
    ids.push_back({CString(("P%s" + std::to_string(i)).c_str())});
    const float a = static_cast<float>(i), b = static_cast<float>(i * i % 5);
    values.push_back({a + 0.5f * b, a, b});
  }
  // The names stand in the order of the value columns. The checks below expect the first one as
  // the Y variable and the other two as X.
  const int number =
      AddTableModel("Percent", ModelTypeE::PLSModel, {"10% yield", "A%s%n", "B"}, ids, values, true);
  ASSERT_GT(number, 0);
  // A fatal failure inside a helper ends only the helper; this wrapper ends the test as well,
  // before it reads an unfitted model.
  ASSERT_NO_FATAL_FAILURE(Fit(number, 1));
  GetProjectData series(project.Get(), nullptr);
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetYVar(number, false, false, nullptr, -1)),
            FitValueLabels{"10% yield(as WS)"});
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetXVar(number, true, false, nullptr, -1)),
            (FitValueLabels{"A%s%n(trans)", "B(trans)"}));
  const GetProjectData::Table observations = series.GetXObs(number, false, true, nullptr, TriState::No);
  // Row 2 is the second observation, whose ID was built as "P%s2". Untransforming alone is enough
  // to leave the mark out.
  EXPECT_EQ(std::string(observations->GetRowName(2, 1)), FitValueNumbered("M", number, ".XObs(P%s2)"));
}

// Each call must fail with exactly its text and must give back any use of a model it took before
// failing.
TEST_F(GetProjectDataFitValueSeriesTest, ErrorsCarryTheirTextsAndLeaveUseCountsAsTheyWere) {
  GetProjectData series(project.Get(), nullptr);
  // Taken before the test's own GetModel below, so that use has to be given back before the cases
  // run or the first comparison would fail.
  const int pcaUses = UsesOf(pcaNumber), plsUses = UsesOf(plsNumber);
  const std::string P = std::to_string(pcaNumber), L = std::to_string(plsNumber);
  ProjectionModel* pca = project->GetModel(pcaNumber);
  ASSERT_NE(pca, nullptr);
  // An observation of the project that the PLS model does not hold.
  const std::list<unsigned long> foreign = {(*pca->GetObsIDs())[3]};
  pca->DecrementUseCount();
  const std::list<unsigned long> unknown = {987654};
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // The refusals cover a model number that does not exist, a PCA model asked for Y results, batch
  // requests on a model without batches, observations outside the model, and dataset numbers below
  // and above the valid range.
  const std::vector<Case> cases = {
      {[&] { series.GetS2VX(77, nullptr); }, "Model 77 does not exist."},
      {[&] { series.GetR2VY(pcaNumber, nullptr); }, "Model " + P + " is not a PLS model."},
      {[&] { series.GetRMSEE(pcaNumber, nullptr); }, "Model " + P + " is not a PLS model."},
      {[&] { series.GetYVar(pcaNumber, false, false, nullptr, -1); }, "Model " + P + " is not a PLS model."},
      {[&] { series.GetYVarUntreated(plsNumber, nullptr, -1); }, "Model " + L + " is not a batch model."},
      {[&] { series.GetXVar(plsNumber, false, false, nullptr, 1); }, "Not a batch model"},
      {[&] { series.GetXObs(plsNumber, false, false, &foreign, TriState::No); },
       "Error when trying to get the residuals for observation Plain3, model " + L +
           ".\nThe observation is not present in the model."},
      {[&] { series.GetYObs(plsNumber, false, false, &unknown); },
       "Internal error.\nTrying to get residuals for a non existing observation."},
      {[&] { series.GetVarDS(0, nullptr, 0, 0); }, "Illegal index for dataset"},
      {[&] { series.GetVarDS(99, nullptr, 0, 0); }, "Illegal index for dataset"},
      {[&] { series.GetObsDS(0, nullptr); }, "Illegal index for dataset"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Message(c.call), c.text);
    // Both counts are checked after every case, not once at the end, so a use left behind is first
    // reported with the call that caused it.
    EXPECT_EQ(UsesOf(pcaNumber), pcaUses) << c.text;
    EXPECT_EQ(UsesOf(plsNumber), plsUses) << c.text;
  }
}

// Separate from the suite above because these tests need a batch model, which each of them sets up
// with Build before using number and model.
class GetProjectDataValueSeriesBatchTest : public projecttest::BatchModelFixture {};

// The three batches have 6, 7 and 5 observations. Asking for one batch must cut the columns down
// to its own and add its name to the labels.
TEST_F(GetProjectDataValueSeriesBatchTest, ABatchKeepsItsObservationsAndIsNamedAfterTheMark) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
  // Read after Build and before the first series call, so the comparison at the end covers only
  // what the accessors do.
  const int uses = Uses();
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const GetProjectData::Table all = series.GetXVar(number, false, false, nullptr, -1);
  const GetProjectData::Table second = series.GetXVar(number, false, false, nullptr, 2);
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->GetColumnIDs().Size(), 7);
  // The batch name follows the space mark, after a colon.
  EXPECT_EQ(projecttest::TableRowLabels(*second)[0], "X1(as WS): B2");
  const auto values = matrices.GetXVarMatrix(number, false, false, nullptr);
  // The matrix holds all batches side by side, so batch 2 starts after the six columns of batch 1:
  // table column 1 is matrix column 7, and column 7 is matrix column 13.
  for (int i = 1; i <= values->SizeRows(); ++i)
    for (int j = 1; j <= 7; ++j) EXPECT_FLOAT_EQ(second->GetData(i, j), (*values)[i][6 + j]) << i << " " << j;
  // Without a batch restriction all 6 + 7 + 5 = 18 observations are there.
  EXPECT_EQ(all->GetColumnIDs().Size(), 18);
  const GetProjectData::Table y = series.GetYVar(number, true, false, nullptr, 3);
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->GetColumnIDs().Size(), 5);
  EXPECT_EQ(projecttest::TableRowLabels(*y), FitValueLabels{"Maturity(trans): B3"});
  EXPECT_EQ(Uses(), uses);
}

}  // namespace

namespace {

// Checks the series whose columns are the prediction set's observations. Values are compared with
// the PS methods of the matrix accessor, not with those for the model's own observations.
TEST_F(GetProjectDataFitValueSeriesTest, PredictionSetSeriesTakeThePredictionSetsObservations) {
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const int L = plsNumber;
  const GetProjectData::Table x = series.GetXVarPS(L, false, false, nullptr, -1);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(projecttest::TableRowLabels(*x), (FitValueLabels{"A(as WS)", "B(as WS)", "C(as WS)", "D(as WS)"}));
  projecttest::ExpectMatrixNear(FitValueTableValues(*x), *matrices.GetXVarPSMatrix(L, false, false, nullptr), 1e-6);
  const GetProjectData::Table y = series.GetYVarPS(L, true, true, nullptr, -1, false);
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(projecttest::TableRowLabels(*y), FitValueLabels{"Y"});
  // X and Y cover the same prediction observations, so the two tables must be equally wide.
  EXPECT_EQ(y->GetColumnIDs().Size(), x->GetColumnIDs().Size());
  projecttest::ExpectMatrixNear(FitValueTableValues(*y), *matrices.GetYVarPSMatrix(L, true, true, nullptr), 1e-6);

  // Coded variables are labelled "M<number>.XVarPS(A)", with the model and series name, where the
  // plain series above shows just the variable and its mark.
  const GetProjectData::Table coded = series.GetCodedXVarPS(L, nullptr);
  ASSERT_NE(coded, nullptr);
  EXPECT_EQ(projecttest::TableRowLabels(*coded),
            (FitValueLabels{FitValueNumbered("M", L, ".XVarPS(A)"), FitValueNumbered("M", L, ".XVarPS(B)"),
                            FitValueNumbered("M", L, ".XVarPS(C)"), FitValueNumbered("M", L, ".XVarPS(D)")}));
  // The list holds 1-based positions among the X terms, so 3 selects C.
  const std::list<int> third = {3};
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetCodedXVarPS(L, &third)), FitValueLabels{FitValueNumbered("M", L, ".XVarPS(C)")});
}

// A treated response names its treatment in the label, and its values are the treated ones that
// the matrix accessor returns for the same flags.
TEST_F(GetProjectDataValueSeriesBatchTest, TreatedYIsMarkedWithItsTreatmentAndNotDecoded) {
  // The treatments are flags joined with |, and with both set the label reads "smoothed and
  // normalized". The empty second argument only holds its place so that the treatment can be given
  // third.
  ASSERT_NO_FATAL_FAILURE(
      Build(projecttest::kThreeBatchMaturity, {}, BatchYVarTreatment::Smoothed | BatchYVarTreatment::Normalized));
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const GetProjectData::Table y = series.GetYVar(number, true, true, nullptr, -1);
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(projecttest::TableRowLabels(*y), FitValueLabels{"Maturity (smoothed and normalized)"});
  EXPECT_FALSE(y->GetRowIDs().IsDecodeTime(1)) << "treated values are not the dataset's own";
  projecttest::ExpectMatrixNear(FitValueTableValues(*y), *matrices.GetYVarMatrix(number, true, true, nullptr), 1e-6);
  const GetProjectData::Table scaled = series.GetYVar(number, false, false, nullptr, 2);
  // With everything present the order is name, space mark, treatment, batch: the mark follows the
  // name directly, while the treatment is set off by a space.
  EXPECT_EQ(projecttest::TableRowLabels(*scaled), FitValueLabels{"Maturity(as WS) (smoothed and normalized): B2"});
}

// The untreated response is labelled as a dataset variable, "YVarDS", and can be restricted to a
// batch like the treated one.
TEST_F(GetProjectDataValueSeriesBatchTest, UntreatedYIsTheBatchModelsResponseAsImported) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
  const int uses = Uses();
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const GetProjectData::Table y = series.GetYVarUntreated(number, nullptr, 1);
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(projecttest::TableRowLabels(*y), FitValueLabels{FitValueNumbered("M", number, ".YVarDS(Maturity): B1")});
  ASSERT_EQ(y->GetColumnIDs().Size(), 6);
  const auto values = matrices.GetYVarUntreatedMatrix(number, nullptr);
  // Batch 1 is the first in the matrix, so its columns need no offset, unlike batch 2 in the test
  // further up.
  for (int j = 1; j <= 6; ++j) EXPECT_FLOAT_EQ(y->GetData(1, j), (*values)[1][j]) << j;
  EXPECT_FALSE(y->GetRowIDs().IsDecodeTime(1));
  // Only the model's one Y term, asked alone, has untreated values.
  EXPECT_EQ(matrices.GetYVarUntreatedMatrix(number, model->GetYTerms())->SizeRows(), 1);
  const ColumnTerms& xTerms = *model->GetXTerms();
  // With fewer than two X terms the next check would not be about a list of several terms.
  ASSERT_GE(xTerms.Size(), 2);
  EXPECT_EQ(matrices.GetYVarUntreatedMatrix(number, &xTerms)->SizeRows(), 0) << "several terms";
  // A list of the right length with the wrong term: this shows that the term itself is compared,
  // not just the number of terms.
  ColumnTerms firstX;
  firstX.AppendTerm(xTerms[1]);
  EXPECT_EQ(matrices.GetYVarUntreatedMatrix(number, &firstX)->SizeRows(), 0) << "one term, not the Y term";
  EXPECT_EQ(Uses(), uses);
}

}  // namespace
