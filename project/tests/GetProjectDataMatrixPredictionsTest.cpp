// Residuals, rebuilt X and the fitted, cross-validated and predicted
// responses of a PLS model with six responses (R's "oliveoil" table, four
// rows held out as the prediction set), checked against an independent fit
// (project/tests/reference/seriesmatrix_predictions.py) and against the
// identities that tie them to the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/pls/NCPLSModel.h"
#include "model/predictive/PredictiveModel.h"
#include "platform/ncutil/NCError.h"
#include "project/predset/PredSetManipulator.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/tests/ProjectOnDiskFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/tests/ReferenceData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::DataSetHold;
using projecttest::ExpectMatrixNear;
using Matrix = NCDataMatrix<float>;

// The fixture makes the first six columns of the 11-column table the responses, which leaves five
// X variables. The literal 5 in the row checks below is that remainder, so the two must change
// together.
constexpr int kResponses = 6;
constexpr int kComponents = 2;
// Rows of the table held out of the workset and used as the prediction set.
const std::vector<int> kHeldOutRows{4, 8, 12, 16};

// Parses the reference file on each call. The keys used in this file are YPRED_FIT, YPRED_FIT1,
// YPRED_PS and T95_DF7.
std::map<std::string, Matrix> PredictionReferences() {
  return projecttest::ReadReferenceMatrices(projecttest::TestDataFile("seriesmatrix_predictions.txt"));
}

// Works on a copy because Transpose changes the matrix in place, and the callers still compare the
// untransposed one afterwards.
Matrix Transposed(const Matrix& m) {
  Matrix t(m);
  t.Transpose();
  return t;
}

// Builds a fresh project for each test: one dataset, a two-component PLS model on 12 of the 16
// rows, and a prediction set of the other four. Tests read it through their own
// GetProjectDataMatrix, so the fit and the prediction set must be in place before a test body
// starts.
class GetProjectDataMatrixPredictionsTest : public projecttest::ProjectOnDiskFixture {
 protected:
  void SetUp() override {
    // A failed ASSERT inside a helper returns from that helper alone. This wrapper makes SetUp
    // stop too, instead of going on with a project that was not created.
    ASSERT_NO_FATAL_FAILURE(CreateProjectOnDisk("oz-series-predictions", "Predictions.otp"));
    table = projecttest::ReadCsvTable(projecttest::TestDataFile("oliveoil.csv"));
    ASSERT_EQ(table.values.size(), 16u);
    ASSERT_EQ(table.columns.size(), 11u);

    std::vector<projecttest::Column> columns;
    for (const std::string& column : table.columns) columns.push_back({column.c_str(), {}});
    std::vector<std::vector<CString>> ids;
    for (const std::string& name : table.names) ids.push_back({CString(name.c_str())});
    auto parts = projecttest::Parts("Olive oils", columns, ids, table.values);
    // The variable list counts from 0 here, whereas terms, IDs and matrices below count from 1.
    // Column k = 0 therefore becomes the response reached later as YTerms()[1].
    for (int k = 0; k < kResponses; ++k) (*parts->variables)[k]->SetVariableBlock(VariableInfo::YIncluded);
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    // Copied into the fixture because the dataset hold is local to SetUp, while the tests look up
    // observation IDs long after it is gone.
    rowIDs = *dataSet->GetObservationIDs();

    plsNumber = SaveTrainingWorkset(dataSet.Get());
    ASSERT_GT(plsNumber, 0);
    // The fixture keeps this model in use until TearDown gives the use count back.
    model = project->GetModel(plsNumber);
    ASSERT_NE(model, nullptr);
    auto* pls = dynamic_cast<NCPLSModel*>(model);
    ASSERT_NE(pls, nullptr);
    // One component is added per pass, so a failure message shows which of the two could not be
    // computed.
    for (int a = 1; a <= kComponents; ++a) ASSERT_TRUE(pls->NextComponent(nullptr, true, false)) << a;
    // Comes after the last component has been added, so that the project is told about the
    // finished two-component fit and not an intermediate one.
    project->ComponentsChanged(plsNumber);

    std::unique_ptr<PredSetManipulator> editor(project->GetPredSetManipulator(true));
    editor->Clear();
    // The insertion order fixes the order of the prediction-set observations: table rows 4, 8, 12
    // and 16 become observations 1 to 4 in the matrices read below.
    for (int row : kHeldOutRows) editor->InsertObservation(1, rowIDs[row]);
    editor->Save();
    ASSERT_TRUE(project->Save());
  }

  // GoogleTest runs TearDown even when an ASSERT in SetUp has failed, so the model can still be
  // null here. The model is released before the project is removed from disk.
  void TearDown() override {
    if (model != nullptr) model->DecrementUseCount();
    RemoveProjectOnDisk();
  }

  // The default workset without the held-out rows, as a new model.
  int SaveTrainingWorkset(NCDataSet* dataSet, ModelTypeE::CombinedType type = ModelTypeE::PLSModel) {
    // Collects 1-based row numbers. With rows 4, 8, 12 and 16 skipped it holds 1, 2, 3, 5, 6, 7,
    // 9, 10, 11, 13, 14, 15, so row 5 is the model's fourth observation.
    NCIntegralVector<int, -99> rows;
    for (int row = 1; row <= static_cast<int>(table.values.size()); ++row)
      if (std::find(kHeldOutRows.begin(), kHeldOutRows.end(), row) == kHeldOutRows.end()) rows.push_back(row);
    // The callback receives the address of the local vector, which stays alive until this call has
    // returned. The result is the new model's number, which callers require to be above 0.
    return projecttest::SavePreparedWorkset(*project, dataSet, type,
                                            [&rows](WorksetSpec& spec) { spec.SetObservations(&rows); });
  }

  // Casting to a reference throws std::bad_cast if the fixture's model is not a PLS model, where a
  // pointer cast would give null. Terms are read from index 1.
  const ColumnTerms& YTerms() const { return *dynamic_cast<const NCPLSModel&>(*model).GetYTerms(); }
  const ColumnTerms& XTerms() const { return *model->GetXTerms(); }


  // The table as read from the CSV file. Its vectors count from 0, so values[4] is the fifth row.
  projecttest::CsvTable table;
  // Observation IDs in table order, indexed from 1, so rowIDs[4] belongs to the table's fourth
  // row.
  NCIntegralVector<unsigned long, 0> rowIDs;
  // Null until SetUp has fetched it, and from then on a use count that TearDown must give back.
  ProjectionModel* model = nullptr;
  int plsNumber = 0;
};

// Compares numbers with a fit computed outside this program, which catches errors that the
// identities in the other tests would let through, such as a wrong but self-consistent model.
TEST_F(GetProjectDataMatrixPredictionsTest, FittedAndPredictedResponsesEqualAnIndependentFit) {
  const auto reference = PredictionReferences();
  ASSERT_EQ(reference.size(), 4u) << "project/tests/reference/seriesmatrix_predictions.py writes four matrices";
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  // 16 table rows less the 4 held out. A different count would mean the reference fit rests on
  // other data.
  ASSERT_EQ(model->SizeObservations(), 12);
  ExpectMatrixNear(*accessor.GetYPredMatrix(plsNumber, kComponents, TriState::Yes, TriState::Yes, nullptr),
                   reference.at("YPRED_FIT"), 1e-4, false, "fitted Y");
  // Asking for fewer components than were fitted must give the smaller model's fit, not the full
  // one.
  ExpectMatrixNear(*accessor.GetYPredMatrix(plsNumber, 1, TriState::Yes, TriState::Yes, nullptr),
                   reference.at("YPRED_FIT1"), 1e-4, false, "fitted Y, one component");
  // With -1 the model's own component count applies. That is 2 here, hence the same reference
  // matrix as in the first comparison.
  ExpectMatrixNear(*accessor.GetYPredMatrix(plsNumber, -1, TriState::Yes, TriState::Yes, nullptr),
                   reference.at("YPRED_FIT"), 1e-4, false, "fitted Y, the model's own components");
  const auto predicted = accessor.GetYPredPSMatrix(plsNumber, kComponents, TriState::Yes, TriState::Yes, nullptr);
  ExpectMatrixNear(*predicted, reference.at("YPRED_PS"), 1e-4, false, "predicted Y of the held-out rows");

  // Listed terms pick their rows in list order.
  ColumnTerms listed;
  // Deliberately out of order, 3 before 1, so that a result sorted by response would fail.
  listed.AppendTerm(YTerms()[3]);
  listed.AppendTerm(YTerms()[1]);
  const auto picked = accessor.GetYPredPSMatrix(plsNumber, kComponents, TriState::Yes, TriState::Yes, &listed);
  ASSERT_EQ(picked->SizeRows(), 2);
  for (int o = 1; o <= 4; ++o) {
    // Compared exactly: selecting a term should move a row, not change its numbers.
    EXPECT_EQ((*picked)[1][o], (*predicted)[3][o]);
    EXPECT_EQ((*picked)[2][o], (*predicted)[1][o]);
  }
}

// Covers two behaviours for a term that is not a response: some getters refuse it with a message,
// others return a filler row of -99 for it.
TEST_F(GetProjectDataMatrixPredictionsTest, AnXTermWhereAResponseIsAskedForNamesTheVariableAndTheModel) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  ColumnTerms notY;
  // The first X term is Acidity, the name the expected messages contain.
  notY.AppendTerm(XTerms()[1]);
  const std::string tail =
      ",\nmodel " + std::to_string(plsNumber) + ".\nThe variable is not a Y-variable in the model.";
  // The whole text is compared, line breaks included. The opening words depend on the getter:
  // predicted values, prediction errors, or prediction error stdev.
  EXPECT_EQ(Message([&] { accessor.GetYPredMatrix(plsNumber, 1, TriState::No, TriState::No, &notY); }),
            "Can not get predicted values for variable Acidity" + tail);
  EXPECT_EQ(Message([&] { accessor.GetYPredPSMatrix(plsNumber, 1, TriState::No, TriState::No, &notY); }),
            "Can not get predicted values for variable Acidity" + tail);
  EXPECT_EQ(Message([&] { accessor.GetYPredCVErrMatrix(plsNumber, 1, &notY); }),
            "Can not get prediction errors for variable Acidity" + tail);
  EXPECT_EQ(Message([&] { accessor.GetYPredCVMatrix(plsNumber, 1, &notY); }),
            "Can not get prediction errors for variable Acidity" + tail);
  EXPECT_EQ(Message([&] { accessor.GetYPredCVErrSEMatrix(plsNumber, &notY); }),
            "Can not get prediction error stdev for variable Acidity" + tail);
  EXPECT_EQ(Message([&] { accessor.GetYPredPSCVConfIntMatrixMinus(plsNumber, 1, TriState::No, TriState::No, &notY); }),
            "Can not get predicted values for variable Acidity" + tail);

  // Where the term is not checked it gives a row of -99 beside the others.
  ColumnTerms mixed;
  // The valid response goes first and the X term second, so the test shows that the bad term
  // neither stops the call nor spoils the row before it.
  mixed.AppendTerm(YTerms()[2]);
  mixed.AppendTerm(XTerms()[1]);
  // The calls are stored with their names so one loop can check them and name the one that fails.
  // The lambdas capture the accessor and the term list by reference, and both outlive the loop.
  const std::vector<std::pair<const char*, std::function<GetProjectDataMatrix::MatrixPtr()>>> unchecked{
      {"SerrU", [&] { return accessor.GetSerrUMatrix(plsNumber, 2, &mixed); }},
      {"SerrL", [&] { return accessor.GetSerrLMatrix(plsNumber, 2, &mixed); }},
      {"SerrUPS", [&] { return accessor.GetSerrUPSMatrix(plsNumber, 2, &mixed, nullptr, TriState::No, TriState::No); }},
      {"SerrLPS", [&] { return accessor.GetSerrLPSMatrix(plsNumber, 2, &mixed, nullptr, TriState::No, TriState::No); }},
      {"YPredPScvSE", [&] { return accessor.GetYPredPScvSEMatrix(plsNumber, 2, &mixed); }},
      {"ConfInt", [&] { return accessor.GetYPredPSCVConfIntMatrix(plsNumber, 2, TriState::No, TriState::No, &mixed); }},
  };
  for (const auto& [name, call] : unchecked) {
    const auto rows = call();
    // The interval getter gives two rows per term, lower then upper. Two terms make four rows: the
    // response takes rows 1 and 2, the X term rows 3 and 4. The other getters give one row per
    // term.
    const bool interval = std::string(name) == "ConfInt";
    ASSERT_EQ(rows->SizeRows(), interval ? 4 : 2) << name;
    for (int o = 1; o <= rows->SizeColumns(); ++o) {
      EXPECT_NE((*rows)[1][o], -99.0f) << name << " " << o;
      EXPECT_EQ((*rows)[interval ? 3 : 2][o], -99.0f) << name << " " << o;
      if (interval) {
        EXPECT_EQ((*rows)[4][o], -99.0f) << name << " " << o;
      }
    }
  }
  // This getter takes a single term and returns one row per cross-validation round, so an X term
  // still yields seven rows. The first of them is checked for the filler value.
  const auto rounds = accessor.GetYPredPSCVMatrix(plsNumber, 2, XTerms()[1], TriState::No, TriState::No, nullptr);
  ASSERT_EQ(rounds->SizeRows(), 7);
  for (int o = 1; o <= 4; ++o) EXPECT_EQ((*rounds)[1][o], -99.0f);
}

// Recomputes the interval from the per-round predictions and compares it with four getters: lower
// limit, upper limit, signed half widths and standard error.
TEST_F(GetProjectDataMatrixPredictionsTest, ConfidenceLimitsAreThePredictionPlusMinusTTimesTheJackKnifeOfTheRounds) {
  // Seven cross-validation rounds at the default confidence level of 0.95.
  const double t = PredictionReferences().at("T95_DF7")[1][1];
  // 1.8946 is the 0.95 quantile of Student's t with 7 degrees of freedom, with 5% in the upper
  // tail alone. The two-sided 95% value, about 2.365, would not pass.
  ASSERT_NEAR(t, 1.8946, 1e-4);
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  // The degrees of freedom equal the number of rounds, 7, and not rounds less one. The choice of t
  // above depends on this.
  ASSERT_EQ(accessor.GetcvSEDF(plsNumber, kComponents), 7.0f);
  // Runs in workset units and in dataset units, because the limits have to follow the units of the
  // prediction they surround.
  for (TriState::State units : {TriState::No, TriState::Yes}) {
    const auto predicted = accessor.GetYPredPSMatrix(plsNumber, kComponents, units, units, nullptr);
    const auto minus = accessor.GetYPredPSCVConfIntMatrixMinus(plsNumber, kComponents, units, units, nullptr);
    const auto plus = accessor.GetYPredPSCVConfIntMatrixPlus(plsNumber, kComponents, units, units, nullptr);
    const auto halves = accessor.GetYPredPSCVConfIntMatrix(plsNumber, kComponents, units, units, nullptr);
    const auto se = accessor.GetYPredPScvSEMatrix(plsNumber, kComponents, nullptr);
    ASSERT_EQ(minus->SizeRows(), kResponses);
    ASSERT_EQ(plus->SizeRows(), kResponses);
    ASSERT_EQ(halves->SizeRows(), 2 * kResponses);
    ASSERT_EQ(se->SizeRows(), kResponses);
    for (int y = 1; y <= kResponses; ++y) {
      // One response at a time: the rows are the seven rounds and the columns the four held-out
      // observations.
      const auto rounds = accessor.GetYPredPSCVMatrix(plsNumber, kComponents, YTerms()[y], units, units, nullptr);
      ASSERT_EQ(rounds->SizeRows(), 7);
      ASSERT_EQ(rounds->SizeColumns(), 4);
      for (int o = 1; o <= 4; ++o) {
        double mean = 0.0;
        for (int r = 1; r <= 7; ++r) mean += (*rounds)[r][o] / 7.0;
        double ss = 0.0;
        for (int r = 1; r <= 7; ++r) ss += ((*rounds)[r][o] - mean) * ((*rounds)[r][o] - mean);
        // Jackknife standard error, the square root of (n - 1) / n times the sum of squared
        // deviations, with n = 7. A sum of 7 gives the square root of 6, about 2.449, and a half
        // width of about 1.8946 * 2.449 = 4.64.
        const double s = std::sqrt(6.0 / 7.0 * ss);
        const double half = t * s;
        const double yhat = (*predicted)[y][o];
        // Relative for large predictions, with a floor of 1e-4 for small ones. A prediction of 80
        // may be off by 0.008, one of 0.2 by 0.0001.
        const double tolerance = 1e-4 * std::max(1.0, std::fabs(yhat));
        EXPECT_NEAR((*minus)[y][o], yhat - half, tolerance) << units << " y" << y << " o" << o;
        EXPECT_NEAR((*plus)[y][o], yhat + half, tolerance) << units << " y" << y << " o" << o;
        // Lower and upper half widths alternate: response 1 fills rows 1 and 2, response 6 rows 11
        // and 12. They are offsets from the prediction, so the lower one is negative.
        EXPECT_NEAR((*halves)[2 * y - 1][o], -half, tolerance) << units << " y" << y << " o" << o;
        EXPECT_NEAR((*halves)[2 * y][o], half, tolerance) << units << " y" << y << " o" << o;
        // The standard error comes in the units the prediction options choose.
        if (units == TriState::Yes) {
          EXPECT_NEAR((*se)[y][o], s, 1e-5 * std::max(1.0, s)) << "y" << y << " o" << o;
        }
      }
    }
  }

  // A round list picks rounds; one outside gives a row of -99.
  const auto all =
      accessor.GetYPredPSCVMatrix(plsNumber, kComponents, YTerms()[2], TriState::No, TriState::No, nullptr);
  // Round 9 lies beyond the seven that exist. It keeps its place in the result, so the list's
  // length still gives the row count.
  const std::list<int> picked{2, 9};
  const auto some =
      accessor.GetYPredPSCVMatrix(plsNumber, kComponents, YTerms()[2], TriState::No, TriState::No, &picked);
  ASSERT_EQ(some->SizeRows(), 2);
  for (int o = 1; o <= 4; ++o) {
    EXPECT_EQ((*some)[1][o], (*all)[2][o]);
    EXPECT_EQ((*some)[2][o], -99.0f);
  }
}

// Ties two getters to the data through error = observed - predicted, with no outside reference
// needed.
TEST_F(GetProjectDataMatrixPredictionsTest, CrossValidatedPredictionsPlusTheirErrorsAreTheObservedResponses) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const auto cv = accessor.GetYPredCVMatrix(plsNumber, kComponents, nullptr);
  const auto errors = accessor.GetYPredCVErrMatrix(plsNumber, kComponents, nullptr);
  // The default prediction options: in the dataset's units.
  const auto observed = accessor.GetYVarMatrix(plsNumber, true, true, nullptr);
  ASSERT_EQ(cv->SizeRows(), kResponses);
  ASSERT_EQ(cv->SizeColumns(), 12);
  for (int y = 1; y <= kResponses; ++y)
    for (int o = 1; o <= 12; ++o) {
      // Without this check, predictions that merely copied the observed values, with errors of
      // zero, would satisfy the sum below.
      EXPECT_NE((*errors)[y][o], 0.0f);
      // The tolerance is relative to the observed value: 50 allows 0.005.
      EXPECT_NEAR((*cv)[y][o] + (*errors)[y][o], (*observed)[y][o], 1e-4 * std::fabs((*observed)[y][o]))
          << y << "," << o;
    }
  // The workset's fourth observation is the table's fifth row.
  EXPECT_FLOAT_EQ((*observed)[2][4], table.values[4][1]);

  // Here the columns are components, not observations, so one row follows a response through the
  // model sizes.
  const auto sd = accessor.GetYPredCVErrSEMatrix(plsNumber, nullptr);
  ASSERT_EQ(sd->SizeRows(), kResponses);
  ASSERT_EQ(sd->SizeColumns(), kComponents);
  ColumnTerms second;
  second.AppendTerm(YTerms()[2]);
  // A listed term gives just its own row, which must equal row 2 of the full matrix.
  const auto one = accessor.GetYPredCVErrSEMatrix(plsNumber, &second);
  ASSERT_EQ(one->SizeRows(), 1);
  for (int a = 1; a <= kComponents; ++a) EXPECT_EQ((*one)[1][a], (*sd)[2][a]);
}

// Checks that fitted part plus residual gives back the data, for X and Y, by variable and by
// observation, and then how residuals behave when unscaled or standardised.
TEST_F(GetProjectDataMatrixPredictionsTest, RebuiltXPlusResidualsIsTheWorksetData) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  // Both flags are false, so the values stay in workset units. X and the residuals must use the
  // same units for the sum to hold.
  const auto X = accessor.GetXVarMatrix(plsNumber, false, false, nullptr);
  const auto Y = accessor.GetYVarMatrix(plsNumber, false, false, nullptr);
  // Zero components is the limiting case: nothing is explained, so the rebuilt X is 0 in centred
  // units and the residuals are X itself.
  for (int a : {0, 1, kComponents}) {
    const auto rebuilt = accessor.GetXVarPredMatrix(plsNumber, a, TriState::No, TriState::No, nullptr);
    const auto residuals = accessor.GetXVarResMatrix(plsNumber, a, false, false, nullptr, TriState::No);
    ASSERT_EQ(rebuilt->SizeRows(), 5);
    ASSERT_EQ(rebuilt->SizeColumns(), 12);
    for (int k = 1; k <= 5; ++k)
      for (int o = 1; o <= 12; ++o) {
        EXPECT_NEAR((*rebuilt)[k][o] + (*residuals)[k][o], (*X)[k][o], 1e-4) << a << ": " << k << "," << o;
        if (a == 0) {
          EXPECT_NEAR((*rebuilt)[k][o], 0.0f, 1e-6);
        }
      }
    // By observation: the same values, one row per observation.
    ExpectMatrixNear(*accessor.GetXObsResMatrix(plsNumber, a, false, false, nullptr), Transposed(*residuals), 1e-6,
                     false, "X residuals by observation");
    ExpectMatrixNear(*accessor.GetXObsPredMatrix(plsNumber, a, TriState::No, TriState::No, nullptr),
                     Transposed(*rebuilt), 1e-6, false, "rebuilt X by observation");
    // The Y comparison starts at one component; zero components are tested for X alone.
    if (a == 0) continue;
    // Y residuals are the workset Y less the fitted Y.
    const auto fitted = accessor.GetYPredMatrix(plsNumber, a, TriState::No, TriState::No, nullptr);
    const auto yres = accessor.GetYVarResMatrix(plsNumber, a, false, false, nullptr, TriState::No);
    for (int y = 1; y <= kResponses; ++y)
      for (int o = 1; o <= 12; ++o) EXPECT_NEAR((*yres)[y][o], (*Y)[y][o] - (*fitted)[y][o], 1e-4);
    ExpectMatrixNear(*accessor.GetYObsResMatrix(plsNumber, a, false, false, nullptr), Transposed(*yres), 1e-6, false,
                     "Y residuals by observation");
  }
  // Y residuals in the dataset's units: observed less fitted, both there.
  const auto yresUnits = accessor.GetYVarResMatrix(plsNumber, kComponents, true, true, nullptr, TriState::No);
  const auto yUnits = accessor.GetYVarMatrix(plsNumber, true, true, nullptr);
  const auto fittedUnits = accessor.GetYPredMatrix(plsNumber, kComponents, TriState::Yes, TriState::Yes, nullptr);
  for (int y = 1; y <= kResponses; ++y)
    for (int o = 1; o <= 12; ++o)
      EXPECT_NEAR((*yresUnits)[y][o], (*yUnits)[y][o] - (*fittedUnits)[y][o], 1e-4 * std::fabs((*yUnits)[y][o]));

  // Standardised residuals: each variable's raw residuals over one factor.
  const auto raw = accessor.GetXVarResMatrix(plsNumber, 1, false, false, nullptr, TriState::No);
  const auto standardised = accessor.GetXVarResMatrix(plsNumber, 1, false, false, nullptr, TriState::Yes);
  double farthest = 0.0;
  for (int k = 1; k <= 5; ++k) {
    // The factor is taken from observation 1 and then tested on observations 2 to 12. This needs a
    // nonzero raw residual for that observation in each of the five variables.
    const double factor = (*standardised)[k][1] / (*raw)[k][1];
    farthest = std::max(farthest, std::fabs(factor - 1.0));
    for (int o = 2; o <= 12; ++o) EXPECT_NEAR((*standardised)[k][o], factor * (*raw)[k][o], 1e-4) << k << "," << o;
  }
  // If standardisation did nothing, the factors would be 1 and the proportionality loop would
  // still pass. At least one variable has to differ by more than 1%.
  EXPECT_GT(farthest, 0.01) << "the standardisation changes the residuals";

  // Unscaled residuals stay centred: undoing the scaling adds no centre.
  const auto unscaled = accessor.GetXVarResMatrix(plsNumber, 1, true, false, nullptr, TriState::No);
  for (int k = 1; k <= 5; ++k) {
    double sum = 0.0, size = 0.0;
    for (int o = 1; o <= 12; ++o) {
      sum += (*unscaled)[k][o];
      // The largest absolute residual sets the scale, so variables with large and small units are
      // judged alike.
      size = std::max(size, std::fabs(double((*unscaled)[k][o])));
    }
    EXPECT_NEAR(sum / 12.0, 0.0, 1e-4 * size) << k;
  }
}

// The same identities for the four held-out rows, which had no part in the fit. The sums have to
// hold although these residuals need not average to 0.
TEST_F(GetProjectDataMatrixPredictionsTest, PredictionSetResidualsAndRebuiltXAddUpToItsData) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const auto X = accessor.GetXVarPSMatrix(plsNumber, false, false, nullptr);
  const auto rebuilt = accessor.GetXVarPredPSMatrix(plsNumber, kComponents, TriState::No, TriState::No, nullptr);
  const auto residuals = accessor.GetXVarResPSMatrix(plsNumber, kComponents, false, false, nullptr, TriState::No);
  ASSERT_EQ(X->SizeRows(), 5);
  ASSERT_EQ(X->SizeColumns(), 4);
  for (int k = 1; k <= 5; ++k)
    for (int o = 1; o <= 4; ++o) EXPECT_NEAR((*rebuilt)[k][o] + (*residuals)[k][o], (*X)[k][o], 1e-4);
  ExpectMatrixNear(*accessor.GetXObsResPSMatrix(plsNumber, kComponents, false, false, nullptr),
                   Transposed(*residuals), 1e-6, false, "prediction-set X residuals by observation");
  ExpectMatrixNear(*accessor.GetXObsPredPSMatrix(plsNumber, kComponents, TriState::No, TriState::No, nullptr),
                   Transposed(*rebuilt), 1e-6, false, "prediction-set rebuilt X by observation");

  // Without wavelet compression a reconstruction leaves the rows alone.
  ExpectMatrixNear(
      *accessor.GetXObsResPSMatrix(plsNumber, kComponents, false, false, nullptr, nullptr, TriState::Yes),
      Transposed(*residuals), 0.0, false, "prediction-set X residuals, reconstruction asked");
  ExpectMatrixNear(*accessor.GetXObsPredPSMatrix(plsNumber, kComponents, TriState::No, TriState::No, nullptr,
                                                      nullptr, TriState::FollowOptions),
                   Transposed(*rebuilt), 0.0, false, "prediction-set rebuilt X, reconstruction asked");

  // Observed responses exist for the held-out rows because they come from the same table, so
  // prediction residuals can be formed for them.
  const auto Y = accessor.GetYVarPSMatrix(plsNumber, false, false, nullptr);
  const auto predicted = accessor.GetYPredPSMatrix(plsNumber, kComponents, TriState::No, TriState::No, nullptr);
  const auto yres = accessor.GetYVarResPSMatrix(plsNumber, kComponents, false, false, nullptr, TriState::No);
  for (int y = 1; y <= kResponses; ++y)
    for (int o = 1; o <= 4; ++o) EXPECT_NEAR((*yres)[y][o], (*Y)[y][o] - (*predicted)[y][o], 1e-4);
  ExpectMatrixNear(*accessor.GetYObsResPSMatrix(plsNumber, kComponents, false, false, nullptr), Transposed(*yres),
                   1e-6, false, "prediction-set Y residuals by observation");
}

// Covers the observation list argument: order, duplicates, an empty list, and IDs that the model
// or the prediction set does not contain.
TEST_F(GetProjectDataMatrixPredictionsTest, ListedObservationsInListOrderAndTheTextsOfOnesTheSourceLacks) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const auto all = accessor.GetXObsResMatrix(plsNumber, 1, false, false, nullptr);
  const NCIntegralVector<unsigned long, 0>& inModel = *model->GetObsIDs();
  // Order 3, 1, 3 shows that the list is followed as written: neither sorted nor stripped of
  // duplicates, hence three rows.
  const std::list<unsigned long> twice{inModel[3], inModel[1], inModel[3]};
  const auto rows = accessor.GetXObsResMatrix(plsNumber, 1, false, false, &twice);
  ASSERT_EQ(rows->SizeRows(), 3);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ((*rows)[1][k], (*all)[3][k]);
    EXPECT_EQ((*rows)[2][k], (*all)[1][k]);
    EXPECT_EQ((*rows)[3][k], (*all)[3][k]);
  }

  // An empty list is not the same as nullptr. A null pointer selects every observation, an empty
  // list none.
  const std::list<unsigned long> none;
  const auto emptyX = accessor.GetXObsResMatrix(plsNumber, 1, false, false, &none);
  EXPECT_EQ(emptyX->SizeRows(), 0);
  EXPECT_EQ(emptyX->SizeColumns(), 0);
  const auto emptyY = accessor.GetYObsResMatrix(plsNumber, 1, false, false, &none);
  EXPECT_EQ(emptyY->SizeRows(), 0);
  // The empty Y result keeps its six response columns, while the empty X result above is 0 by 0.
  // Callers that read the column count see this difference.
  EXPECT_EQ(emptyY->SizeColumns(), kResponses);

  // Row 4 ("G4") is in the project but held out of the model.
  const std::list<unsigned long> heldOut{rowIDs[4]};
  const std::string lacks = "Error when trying to get the residuals for observation G4, model " +
                            std::to_string(plsNumber) + ".\nThe observation is not present in the model.";
  EXPECT_EQ(Message([&] { accessor.GetXObsResMatrix(plsNumber, 1, false, false, &heldOut); }), lacks);
  EXPECT_EQ(Message([&] { accessor.GetYObsResMatrix(plsNumber, 1, false, false, &heldOut); }), lacks);
  // For the same ID the rebuilt-X getter reports a general internal error, without the observation
  // or the model number.
  EXPECT_EQ(Message([&] { accessor.GetXObsPredMatrix(plsNumber, 1, TriState::No, TriState::No, &heldOut); }),
            "Internal error.\nCould not obtain residuals from the model.");

  // The prediction set holds the held-out rows only.
  const std::list<unsigned long> trained{inModel[1]};
  EXPECT_EQ(Message([&] { accessor.GetXObsResPSMatrix(plsNumber, 1, false, false, &trained); }),
            "Internal error.\nCould not obtain residuals from the predictionset.");
  EXPECT_EQ(Message([&] { accessor.GetYObsResPSMatrix(plsNumber, 1, false, false, &trained); }),
            "Internal error.\nCould not get residuals from the predictionset.");
  EXPECT_EQ(Message([&] { accessor.GetXObsPredPSMatrix(plsNumber, 1, TriState::No, TriState::No, &trained); }),
            "Internal error.\nCould not obtain residuals from the model.");
  // Table row 8 was the second one inserted, so its single row must match row 2 of the full
  // prediction-set matrix.
  const std::list<unsigned long> second{rowIDs[8]};
  const auto one = accessor.GetXObsResPSMatrix(plsNumber, 1, false, false, &second);
  const auto allPS = accessor.GetXObsResPSMatrix(plsNumber, 1, false, false, nullptr);
  ASSERT_EQ(one->SizeRows(), 1);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ((*one)[1][k], (*allPS)[2][k]);
}

// Fits a second model with both component kinds and checks that X residuals shrink as components
// are removed, and that impossible requests are refused.
TEST_F(GetProjectDataMatrixPredictionsTest, O2PLSResidualsAfterPredictiveAndOrthogonalComponents) {
  projecttest::DataSetHold dataSet(project->GetDataSet(1));
  const int n = SaveTrainingWorkset(dataSet.Get(), ModelTypeE::O2PLSModel);
  ASSERT_GT(n, 0);
  // A use count of this test's own. TearDown releases just the fixture's PLS model, so this one is
  // given back at the end of the test.
  ProjectionModel* loaded = project->GetModel(n);
  ASSERT_NE(loaded, nullptr);
  auto* o2pls = dynamic_cast<NCO2PLSModel*>(loaded);
  ASSERT_NE(o2pls, nullptr);
  // Fits one predictive and one X-orthogonal component, the largest counts the residual calls
  // below can ask for; the last count stays 0.
  o2pls->Fit(nullptr, 1, 1, 0);
  project->ComponentsChanged(n);

  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const auto X = accessor.GetXVarMatrix(n, false, false, nullptr);
  ExpectMatrixNear(*accessor.GetXVarResO2PLSMatrix(n, 0, 0, 0, false, false, nullptr, TriState::No), *X, 1e-6, false,
                   "O2PLS residuals without components");
  // Each removed component, predictive or orthogonal, leaves less.
  const auto sumOfSquares = [&](int predictive, int xOrthogonal) {
    const auto residuals =
        accessor.GetXVarResO2PLSMatrix(n, predictive, xOrthogonal, 0, false, false, nullptr, TriState::No);
    EXPECT_EQ(residuals->SizeRows(), 5);
    EXPECT_EQ(residuals->SizeColumns(), 12);
    double ss = 0.0;
    for (int k = 1; k <= residuals->SizeRows(); ++k)
      for (int o = 1; o <= residuals->SizeColumns(); ++o) ss += double((*residuals)[k][o]) * (*residuals)[k][o];
    return ss;
  };
  const double none = sumOfSquares(0, 0), predictive = sumOfSquares(1, 0), both = sumOfSquares(1, 1);
  // A variable scaled to unit variance with the n - 1 divisor has a sum of squares of 12 - 1 = 11,
  // so five variables give 55.
  EXPECT_NEAR(none, 5.0 * 11.0, 1e-3) << "five autoscaled variables over 12 observations";
  EXPECT_LT(predictive, none);
  EXPECT_LT(both, predictive);
  // Two X-orthogonal components are asked for where one was fitted, so the model itself reports
  // the range error.
  EXPECT_EQ(Message([&] { accessor.GetXVarResO2PLSMatrix(n, 1, 2, 0, false, false, nullptr, TriState::No); }),
            "Component number out of range in NCO2PLSModel::GetRawXResiduals");
  // The PLS model is refused even with all counts at 0, so the model type matters and not just the
  // component numbers.
  EXPECT_EQ(Message([&] { accessor.GetXVarResO2PLSMatrix(plsNumber, 0, 0, 0, false, false, nullptr, TriState::No); }),
            "Model " + std::to_string(plsNumber) + " is not an OPLS/O2PLS model");
  loaded->DecrementUseCount();
}

}  // namespace
