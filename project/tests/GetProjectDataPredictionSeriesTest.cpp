// Residual, reconstructed X and Y prediction series as labelled tables: a
// PLS model of the public oliveoil table (four rows held out as the
// prediction set; its first response renamed "10% yield" so that a percent
// sign in a name is seen), values equal to the matrix accessor's, labels by
// data space and options, decode flags, listed observations and the errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "model/batch/NCBatchModel.h"
#include "model/options/NCModelOptions.h"
#include "model/pls/NCPLSModel.h"
#include "model/predictive/PredictiveModel.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/predset/PredSetManipulator.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/tests/BatchLevelProjectTestSupport.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/ProjectOnDiskFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/tests/ReferenceData.h"
#include "project/tests/SeriesModelsFixture.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using Labels = std::vector<std::string>;
using Matrix = NCDataMatrix<float>;
using projecttest::ExpectMatrixNear;

// SetUp moves this many leading columns into the Y block, so a Y table asked for with a null term
// list has six rows, and the zero-based index 5 is the last response.
constexpr int kSeriesResponses = 6;
// The cases below ask for component 1 or 2, so SetUp has to fit at least this many.
constexpr int kSeriesComponents = 2;
// Row numbers count from 1. The other 12 of the 16 rows are fitted, and row 4, the first entry
// here, is expected to name the first row of the per-observation prediction-set tables.
const std::vector<int> kSeriesHeldOut{4, 8, 12, 16};

// Row IDs count from 1 and the returned vector from 0, so flags[i] belongs to row i + 1.
std::vector<bool> SeriesDecodeFlags(const ProjectData& table) {
  std::vector<bool> flags;
  for (int i = 1; i <= table.GetRowIDs().Size(); ++i) flags.push_back(table.GetRowIDs().IsDecodeTime(i));
  return flags;
}

// Builds a project, data set, fitted PLS model and prediction set afresh for each test, since
// gtest makes a new fixture object per test. Changes to the model's options in one test therefore
// do not reach the next. The fixture holds one use of the model from GetModel in SetUp until
// TearDown, and that use is part of the counts the tests compare.
class GetProjectDataPredictionSeriesTest : public projecttest::ProjectOnDiskFixture {
 protected:
  void SetUp() override {
    // A fatal assertion in a helper returns from that helper alone. This wrapper ends SetUp as
    // well, so the next line does not go on to use a project that was not made.
    ASSERT_NO_FATAL_FAILURE(CreateProjectOnDisk("oz-prediction-series", "PredictionSeries.otp"));
    NCModelOptions projectOptions = *project->GetProjectModelOptions();
    // Set on the project before the workset is saved, because the cross-validated series, the
    // round series and the confidence limits below are asked of a model fitted with cross
    // validation.
    projectOptions.cvWhenFitting = true;
    project->SetProjectModelOptions(projectOptions);
    table = projecttest::ReadCsvTable(projecttest::TestDataFile("oliveoil.csv"));
    // The row numbers 1 to 16 below, the held-out ones included, count on this size.
    ASSERT_EQ(table.values.size(), 16u);
    table.columns[0] = "10% yield";
    std::vector<projecttest::Column> columns;
    // The loop variable is a reference, so c_str() points into table.columns and not into a copy
    // that ends with each pass. The names must not change after this loop, which is why the
    // renaming stands before it.
    for (const std::string& column : table.columns) columns.push_back({column.c_str(), {}});
    std::vector<std::vector<CString>> ids;
    for (const std::string& name : table.names) ids.push_back({CString(name.c_str())});
    auto parts = projecttest::Parts("Olive oils", columns, ids, table.values);
    // The last response and the last X variable hold dates: rows in their
    // units are marked for decoding only there.
    for (size_t k : {static_cast<size_t>(kSeriesResponses - 1), table.columns.size() - 1}) {
      // The list holds raw pointers, so the plain descriptor is deleted before its slot takes the
      // new one. Index 5 is the sixth column and thus the last response; size() - 1 is the last X
      // variable.
      delete (*parts->variables)[k];
      (*parts->variables)[k] =
          new DateTimeVariableInfo(CString(table.columns[k].c_str()), DateTimeVariableInfo::ParseCustom,
                                   CString("yyyy"), CString("yyyy"), OvTimeUtl::SimpDateTime(), DateTimeVariableInfo::Day);
    }
    // Has to follow the replacement above: the new descriptor at index 5 has not been given the Y
    // mark yet. Columns from index 6 on are left as they are and serve as the X terms.
    for (int k = 0; k < kSeriesResponses; ++k) (*parts->variables)[k]->SetVariableBlock(VariableInfo::YIncluded);
    projecttest::DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    // Copied into the member, so the IDs remain usable after SetUp has ended. Indexing counts from
    // 1 here: rowIDs[4] is the ID of row 4.
    rowIDs = *dataSet->GetObservationIDs();
    // Collects row numbers, not IDs: 1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14 and 15. The prediction
    // set further down is filled with IDs instead.
    NCIntegralVector<int, -99> rows;
    for (int row = 1; row <= 16; ++row)
      if (std::find(kSeriesHeldOut.begin(), kSeriesHeldOut.end(), row) == kSeriesHeldOut.end()) rows.push_back(row);
    // The callback narrows the prepared spec to the 12 rows before the workset is saved. It
    // captures rows by reference and passes its address, so rows has to live until this call has
    // returned.
    plsNumber = projecttest::SavePreparedWorkset(*project, dataSet.Get(), ModelTypeE::PLSModel,
                                                 [&rows](WorksetSpec& spec) { spec.SetObservations(&rows); });
    ASSERT_GT(plsNumber, 0);
    model = project->GetModel(plsNumber);
    ASSERT_NE(model, nullptr);
    auto* pls = dynamic_cast<NCPLSModel*>(model);
    ASSERT_NE(pls, nullptr);
    // Each call adds one component; a failure stops SetUp and prints the component it was at.
    for (int a = 1; a <= kSeriesComponents; ++a) ASSERT_TRUE(pls->NextComponent(nullptr, true, false)) << a;
    // The components were added on the model itself, so the project is told before a test asks for
    // series by the model's number.
    project->ComponentsChanged(plsNumber);
    std::unique_ptr<PredSetManipulator> editor(project->GetPredSetManipulator(true));
    // Clearing first leaves just the four held-out rows in the set, whatever it held before. They
    // go in by observation ID in rising order.
    editor->Clear();
    for (int row : kSeriesHeldOut) editor->InsertObservation(1, rowIDs[row]);
    editor->Save();
    ASSERT_TRUE(project->Save());
    // The prefix of the series labels: model number 1 would give "M1", as in "M1.XVarRes[2](...)".
    N = "M" + std::to_string(plsNumber);
  }

  // gtest runs this even when SetUp stopped at a fatal assertion, so the model may still be null.
  // The use is given back before the project is removed.
  void TearDown() override {
    if (model != nullptr) model->DecrementUseCount();
    RemoveProjectOnDisk();
  }

  // A cast to a reference throws std::bad_cast on a model of another kind instead of giving null;
  // SetUp has already checked the kind. The terms count from 1.
  const ColumnTerms& YTerms() const { return *dynamic_cast<const NCPLSModel&>(*model).GetYTerms(); }
  const ColumnTerms& XTerms() const { return *model->GetXTerms(); }

  // Expected labels take the name from the project's own variables, so the tests fix where a name
  // stands in a label. The spelling itself is fixed for the first response only, by the comparison
  // with "10% yield".
  std::string TermName(const ColumnTerm& term) const {
    return term.GetName(project->GetVariables(), 1);
  }
  // Turns a row number from 1 to 16 into the zero-based index: row 1 is names[0]. There is no
  // range check.
  std::string ObservationName(int row) const { return table.names[static_cast<size_t>(row - 1)]; }

  // The options of the held model with one change.
  void ChangeOptions(const std::function<void(NCModelOptions&)>& change) {
    // Starts from a copy of the options now in force, so successive changes add up: a field set by
    // an earlier call keeps its value unless the new change touches it.
    NCModelOptions options = *model->GetModelOptions();
    change(options);
    model->SetModelOptions(&options);
  }

  // The increment and decrement cancel out, so the result is the model's present count, with the
  // fixture's own use in it. Compared before and after failing calls, it shows whether a getter
  // kept a use it had taken.
  int UsesOfModel() const {
    model->IncrementUseCount();
    model->DecrementUseCount();
    return model->GetUseCount();
  }

  projecttest::CsvTable table;
  NCIntegralVector<unsigned long, 0> rowIDs;
  ProjectionModel* model = nullptr;
  int plsNumber = 0;
  std::string N;
};

// One expected table. Both functions are run in the test's loop and not while the list is built,
// so a failure is reported under its case's name. They capture locals of the test by reference and
// must not outlive it. The flag in decode is the one expected of rows that can show it.
struct PredictionSeriesCase {
  std::string what;
  std::function<std::unique_ptr<ProjectData>()> table;
  std::function<std::unique_ptr<Matrix>()> values;
  std::string firstLabel;
  bool decode;
};

// The first label, the decode flags and the values of a case's table. Term
// rows show their flag only for date and time variables (the last row of
// each term table here); observation rows show it as it was set.
void ExpectSeriesCase(const PredictionSeriesCase& c, const ProjectData& table, const Matrix& values) {
  // front() needs at least one row; both callers assert the row count first.
  EXPECT_EQ(projecttest::TableRowLabels(table).front(), c.firstLabel);
  const std::vector<bool> flags = SeriesDecodeFlags(table);
  const bool termRows = table.GetRowIDs().GetType() != RowIDs::ObservationRows;
  // For a case with decode set and six response rows, rows 1 to 5 are expected to be false and row
  // 6 true. With observation rows the whole vector has to equal decode.
  for (size_t i = 0; i < flags.size(); ++i)
    EXPECT_EQ(flags[i], c.decode && (!termRows || i + 1 == flags.size())) << "row " << i + 1;
  ExpectMatrixNear(table.GetMatrix(), values, 1e-6, false, c.what);
}

// The label's ending tells the data space of the values: "(as WS)" when they are neither unscaled
// nor untransformed, "(trans)" when they are unscaled only, and nothing when they are
// untransformed. "ST" follows for standardised residuals. Each case pairs a table getter with the
// matrix getter for the same space, so a label that disagrees with its values shows up.
TEST_F(GetProjectDataPredictionSeriesTest, ResidualAndReconstructedSeriesLabelsFlagsAndValues) {
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const int n = plsNumber;
  const std::string x1 = TermName(XTerms()[1]), y1 = TermName(YTerms()[1]);
  // Makes sure the renamed column really is the first Y term; otherwise the labels built from y1
  // would hold no percent sign and prove less.
  ASSERT_EQ(y1, "10% yield");
  // Row 1 is in the workset and row 4 opens the prediction set, so the first label also tells
  // which of the two sets a table was built from.
  const std::string o1 = ObservationName(1), p1 = ObservationName(kSeriesHeldOut[0]);
  const std::vector<PredictionSeriesCase> cases = {
      {"X residuals as the workset holds them",
       [&] { return series.GetXVarRes(n, 2, false, false, nullptr, TriState::No); },
       [&] { return matrices.GetXVarResMatrix(n, 2, false, false, nullptr, TriState::No); },
       N + ".XVarRes[2](" + x1 + ")(as WS)", false},
      // Untransformed values are unscaled too, and carry no mark.
      {"X residuals untransformed", [&] { return series.GetXVarRes(n, 2, false, true, nullptr, TriState::No); },
       [&] { return matrices.GetXVarResMatrix(n, 2, true, true, nullptr, TriState::No); },
       N + ".XVarRes[2](" + x1 + ")", false},
      {"X residuals standardised", [&] { return series.GetXVarRes(n, 1, true, false, nullptr, TriState::Yes); },
       [&] { return matrices.GetXVarResMatrix(n, 1, true, false, nullptr, TriState::Yes); },
       N + ".XVarRes[1](" + x1 + ")(trans)ST", false},
      // The model's options choose standardised residuals by default.
      {"Y residuals as the options say",
       [&] { return series.GetYVarRes(n, 2, true, false, nullptr, TriState::FollowOptions); },
       [&] { return matrices.GetYVarResMatrix(n, 2, true, false, nullptr, TriState::FollowOptions); },
       N + ".YVarRes[2](" + y1 + ")(trans)ST", false},
      {"X residuals of the prediction set",
       [&] { return series.GetXVarResPS(n, 2, false, false, nullptr, TriState::No); },
       [&] { return matrices.GetXVarResPSMatrix(n, 2, false, false, nullptr, TriState::No); },
       N + ".XVarResPS[2](" + x1 + ")(as WS)", false},
      {"Y residuals of the prediction set",
       [&] { return series.GetYVarResPS(n, 2, true, true, nullptr, TriState::No); },
       [&] { return matrices.GetYVarResPSMatrix(n, 2, true, true, nullptr, TriState::No); },
       N + ".YVarResPS[2](" + y1 + ")", false},
      // Defaults: predictions neither scaled nor transformed, so 2 is 1 and 1.
      {"rebuilt X by the options",
       [&] { return series.GetXVarPred(n, 2, TriState::FollowOptions, TriState::FollowOptions, nullptr); },
       [&] { return matrices.GetXVarPredMatrix(n, 2, TriState::Yes, TriState::Yes, nullptr); },
       N + ".XVarPred[2](" + x1 + ")", true},
      {"rebuilt X untransformed but not unscaled",
       [&] { return series.GetXVarPred(n, 2, TriState::No, TriState::Yes, nullptr); },
       [&] { return matrices.GetXVarPredMatrix(n, 2, TriState::No, TriState::Yes, nullptr); },
       N + ".XVarPred[2](" + x1 + ")", false},
      {"rebuilt X as the workset",
       [&] { return series.GetXVarPred(n, 1, TriState::No, TriState::No, nullptr); },
       [&] { return matrices.GetXVarPredMatrix(n, 1, TriState::No, TriState::No, nullptr); },
       N + ".XVarPred[1](" + x1 + ")(as WS)", false},
      {"rebuilt X of the prediction set",
       [&] { return series.GetXVarPredPS(n, 2, TriState::Yes, TriState::No, nullptr); },
       [&] { return matrices.GetXVarPredPSMatrix(n, 2, TriState::Yes, TriState::No, nullptr); },
       N + ".XVarPredPS[2](" + x1 + ")(trans)", false},
      {"X residuals per observation",
       [&] { return series.GetXObsRes(n, 2, false, false, nullptr, TriState::No); },
       [&] { return matrices.GetXObsResMatrix(n, 2, false, false, nullptr); },
       N + ".XObsRes[2](" + o1 + ")(as WS)", false},
      {"Y residuals per observation", [&] { return series.GetYObsRes(n, 2, true, false, nullptr); },
       [&] { return matrices.GetYObsResMatrix(n, 2, true, false, nullptr); },
       N + ".YObsRes[2](" + o1 + ")(trans)", false},
      {"X residuals per prediction-set observation",
       [&] { return series.GetXObsResPS(n, 2, true, true, nullptr, TriState::No); },
       [&] { return matrices.GetXObsResPSMatrix(n, 2, true, true, nullptr); },
       N + ".XObsResPS[2](" + p1 + ")", false},
      {"Y residuals per prediction-set observation", [&] { return series.GetYObsResPS(n, 1, false, false, nullptr); },
       [&] { return matrices.GetYObsResPSMatrix(n, 1, false, false, nullptr); },
       N + ".YObsResPS[1](" + p1 + ")(as WS)", false},
      {"rebuilt X per observation",
       [&] { return series.GetXObsPred(n, 2, TriState::FollowOptions, TriState::FollowOptions, nullptr, TriState::No); },
       [&] { return matrices.GetXObsPredMatrix(n, 2, TriState::Yes, TriState::Yes, nullptr); },
       N + ".XObsPred[2](" + o1 + ")", true},
      {"rebuilt X per prediction-set observation",
       [&] {
         // Only the first choice is left to the options. The matrix call below passes Yes in its
         // place, so the case checks that the default resolves to unscaled, which with No for the
         // second choice gives "(trans)".
         return series.GetXObsPredPS(n, 2, TriState::FollowOptions, TriState::No, nullptr, TriState::No);
       },
       [&] { return matrices.GetXObsPredPSMatrix(n, 2, TriState::Yes, TriState::No, nullptr); },
       N + ".XObsPredPS[2](" + p1 + ")(trans)", false},
  };
  for (const PredictionSeriesCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto table = c.table();
    const auto values = c.values();
    // These are assertions because the helper dereferences the table and reads its first label. A
    // failure here ends the test, and the cases after it are not run.
    ASSERT_TRUE(table);
    ASSERT_GT(table->SizeRows(), 0);
    ExpectSeriesCase(c, *table, *values);
  }
}

TEST_F(GetProjectDataPredictionSeriesTest, ResidualSeriesFollowTheModelsOptionsAndListedObservations) {
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const int n = plsNumber;
  const std::string y1 = TermName(YTerms()[1]);
  // Raw residuals in the options: no "ST" when the options decide, but still
  // when asked for.
  ChangeOptions([](NCModelOptions& options) { options.rawResiduals = true; });
  // The table and the label vector are temporaries, and front() refers into that vector. The
  // comparison has to stay in the same expression; a reference kept for a later line would dangle.
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetYVarRes(n, 2, true, false, nullptr, TriState::FollowOptions)).front(),
            N + ".YVarRes[2](" + y1 + ")(trans)");
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetYVarRes(n, 2, true, false, nullptr, TriState::Yes)).front(),
            N + ".YVarRes[2](" + y1 + ")(trans)ST");

  // A null list: one row per workset observation, in the workset's order.
  const auto all = series.GetXObsRes(n, 2, false, false, nullptr, TriState::No);
  // SetUp leaves 12 of the 16 rows in the workset, and the held-out rows must not turn up here.
  // Rows are observations in this table and columns are X terms.
  EXPECT_EQ(all->SizeRows(), model->SizeObservations());
  EXPECT_EQ(all->SizeColumns(), XTerms().Size());
  // A listed order is kept.
  const std::list<unsigned long> listed{rowIDs[3], rowIDs[1]};
  const auto picked = series.GetYObsRes(n, 2, true, true, &listed);
  EXPECT_EQ(projecttest::TableRowLabels(*picked), (Labels{N + ".YObsRes[2](" + ObservationName(3) + ")",
                                        N + ".YObsRes[2](" + ObservationName(1) + ")"}));
  ExpectMatrixNear(picked->GetMatrix(), *matrices.GetYObsResMatrix(n, 2, true, true, &listed), 1e-6);

  // An observation of the project that the model lacks: the fixed texts.
  // The project's cached predictions hold the model: made before counting.
  series.GetXObsResPS(n, 2, false, false, nullptr, TriState::No);
  const int uses = UsesOfModel();
  // Row 1 is in the model and row 4 is not: one foreign ID among valid ones is enough for the
  // error.
  const std::list<unsigned long> outside{rowIDs[1], rowIDs[kSeriesHeldOut[0]]};
  EXPECT_EQ(Message([&] { series.GetXObsRes(n, 2, false, false, &outside, TriState::No); }),
            "Internal error.\nCould not obtain residuals from the model.");
  // The X getters say "obtain" where the Y getters say "get", for the model and for the prediction
  // set alike. The texts are compared whole, so that difference is part of what is fixed here.
  EXPECT_EQ(Message([&] { series.GetYObsRes(n, 2, false, false, &outside); }),
            "Internal error.\nCould not get residuals from the model.");
  EXPECT_EQ(Message([&] { series.GetXObsPred(n, 2, TriState::No, TriState::No, &outside, TriState::No); }),
            "Internal error.\nCould not obtain predictions from the model.");
  // The opposite case: row 1 was fitted, so the prediction set does not hold it.
  const std::list<unsigned long> notPredicted{rowIDs[1]};
  EXPECT_EQ(Message([&] { series.GetXObsResPS(n, 2, false, false, &notPredicted, TriState::No); }),
            "Internal error.\nCould not obtain residuals from the predictionset.");
  EXPECT_EQ(Message([&] { series.GetYObsResPS(n, 2, false, false, &notPredicted); }),
            "Internal error.\nCould not get residuals from the predictionset.");
  EXPECT_EQ(Message([&] { series.GetXVarRes(99, 2, false, false, nullptr, TriState::No); }),
            "Model 99 does not exist.");
  // After six failing calls the count must be the old one, so a getter has to give back its use of
  // the model on its error paths too.
  EXPECT_EQ(UsesOfModel(), uses);
}

// YPred and YPredPS drop the model prefix and say "Predicted" plus the name once the values are in
// the response's units; the other series keep prefix and component number in each space. The
// decode flag is narrower than the label: asking for the units outright sets it, while reaching
// the same units through the options does not.
TEST_F(GetProjectDataPredictionSeriesTest, YPredictionLabelsByUnitsAndDecodeFlags) {
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const int n = plsNumber;
  const std::string y1 = TermName(YTerms()[1]);
  const auto yes = TriState::Yes, no = TriState::No, options = TriState::FollowOptions;
  // In each pair of choices the first is unscaling and the second untransforming. The last
  // argument of -1 asks for the columns of the whole model, where a batch number would restrict
  // them. A null term list gives the table one row per response, so the band and limit matrices
  // are asked for the full list from YTerms().
  const std::vector<PredictionSeriesCase> cases = {
      // 2 and 2 with the defaults: the response's units, yet not decodable.
      {"fitted by the options", [&] { return series.GetYPred(n, 2, options, options, nullptr, -1); },
       [&] { return matrices.GetYPredMatrix(n, 2, options, options, nullptr); }, "Predicted " + y1, false},
      {"fitted unscaled", [&] { return series.GetYPred(n, 2, yes, no, nullptr, -1); },
       [&] { return matrices.GetYPredMatrix(n, 2, yes, no, nullptr); }, N + ".YPred[2](" + y1 + ")(trans)", false},
      {"fitted as the workset", [&] { return series.GetYPred(n, 2, no, no, nullptr, -1); },
       [&] { return matrices.GetYPredMatrix(n, 2, no, no, nullptr); }, N + ".YPred[2](" + y1 + ")(as WS)", false},
      {"fitted in the response's units", [&] { return series.GetYPred(n, 1, yes, yes, nullptr, -1); },
       [&] { return matrices.GetYPredMatrix(n, 1, yes, yes, nullptr); }, "Predicted " + y1, true},
      {"predicted", [&] { return series.GetYPredPS(n, 2, yes, yes, nullptr, -1); },
       [&] { return matrices.GetYPredPSMatrix(n, 2, yes, yes, nullptr); }, "Predicted " + y1, true},
      {"predicted unscaled", [&] { return series.GetYPredPS(n, 2, yes, no, nullptr, -1); },
       [&] { return matrices.GetYPredPSMatrix(n, 2, yes, no, nullptr); }, N + ".YPredPS[2](" + y1 + ")(trans)",
       false},
      {"cross-validated", [&] { return series.GetYPredCV(n, 2, nullptr); },
       [&] { return matrices.GetYPredCVMatrix(n, 2, nullptr); }, N + ".YPredcv[2](" + y1 + ")", true},
      {"cross-validation errors", [&] { return series.GetYPredCVErr(n, 2, nullptr); },
       [&] { return matrices.GetYPredCVErrMatrix(n, 2, nullptr); }, N + ".YPredErrcv[2](" + y1 + ")", false},
      {"standard errors of the rounds", [&] { return series.GetYPredPScvSE(n, 2, nullptr); },
       [&] { return matrices.GetYPredPScvSEMatrix(n, 2, nullptr); }, N + ".YPredPScvSE[2](" + y1 + ")", false},
      {"upper band", [&] { return series.GetSerrU(n, 2, nullptr); },
       [&] { return matrices.GetSerrUMatrix(n, 2, &YTerms()); }, N + ".SerrU[2](" + y1 + ")", false},
      {"lower band", [&] { return series.GetSerrL(n, 2, nullptr); },
       [&] { return matrices.GetSerrLMatrix(n, 2, &YTerms()); }, N + ".SerrL[2](" + y1 + ")", false},
      // The choices are resolved before they are passed on.
      {"upper band of the prediction set", [&] { return series.GetSerrUPS(n, 2, nullptr, options, options); },
       [&] { return matrices.GetSerrUPSMatrix(n, 2, &YTerms(), nullptr, yes, yes); }, N + ".SerrUPS[2](" + y1 + ")",
       false},
      {"lower band of the prediction set unscaled", [&] { return series.GetSerrLPS(n, 2, nullptr, yes, no); },
       [&] { return matrices.GetSerrLPSMatrix(n, 2, &YTerms(), nullptr, yes, no); },
       N + ".SerrLPS[2](" + y1 + ")(trans)", false},
      {"upper confidence limit", [&] { return series.GetYPredPSCVConfIntPlus(n, 2, options, options, nullptr); },
       [&] { return matrices.GetYPredPSCVConfIntMatrixPlus(n, 2, yes, yes, &YTerms()); },
       N + ".YPredPSConfInt+[2](" + y1 + ")", true},
      {"lower confidence limit as the workset", [&] { return series.GetYPredPSCVConfIntMinus(n, 2, no, no, nullptr); },
       [&] { return matrices.GetYPredPSCVConfIntMatrixMinus(n, 2, no, no, &YTerms()); },
       N + ".YPredPSConfInt-[2](" + y1 + ")(as WS)", false},
  };
  for (const PredictionSeriesCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto table = c.table();
    const auto values = c.values();
    ASSERT_TRUE(table);
    // An exact count, unlike the check in the residual test: these tables have one row per
    // response, and the sixth is the date variable on which the decode flag is looked for.
    ASSERT_EQ(table->SizeRows(), kSeriesResponses);
    ExpectSeriesCase(c, *table, *values);
  }
}

TEST_F(GetProjectDataPredictionSeriesTest, YPredictionRoundsOptionsAndListedResponses) {
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const int n = plsNumber;
  // A reference into the model's own term list, so it depends on the use of the model that the
  // fixture holds.
  const ColumnTerm& y1 = YTerms()[1];
  const std::string name = TermName(y1);

  // One row per round the predictions keep, named with the round.
  const auto rounds = series.GetYPredPSCV(n, 2, y1, TriState::FollowOptions, TriState::FollowOptions, nullptr);
  const auto values =
      matrices.GetYPredPSCVMatrix(n, 2, y1, TriState::FollowOptions, TriState::FollowOptions, nullptr);
  // With a single round the numbering and the listed order below would prove nothing.
  ASSERT_GT(values->SizeRows(), 1);
  Labels expected;
  // The expected count comes from the matrix, so the test does not fix how many rounds there are.
  // Round 1 reads "YPredPS[2]cv[1](10% yield)" after the prefix, with no ending because the
  // default options give untransformed values.
  for (int r = 1; r <= values->SizeRows(); ++r)
    expected.push_back(N + ".YPredPS[2]cv[" + std::to_string(r) + "](" + name + ")");
  EXPECT_EQ(projecttest::TableRowLabels(*rounds), expected);
  ExpectMatrixNear(rounds->GetMatrix(), *values, 1e-6);
  // Round 2 before round 1 shows that the caller's order is kept for rounds as well.
  const std::list<int> two{2, 1};
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetYPredPSCV(n, 2, y1, TriState::Yes, TriState::No, &two)),
            (Labels{N + ".YPredPS[2]cv[2](" + name + ")(trans)", N + ".YPredPS[2]cv[1](" + name + ")(trans)"}));

  // Listed responses in the caller's order.
  ColumnTerms listed;
  // The third response goes in before the first, so the picked table has two rows in an order that
  // differs from the model's.
  listed.AppendTerm(YTerms()[3]);
  listed.AppendTerm(YTerms()[1]);
  const auto picked = series.GetYPred(n, 2, TriState::Yes, TriState::No, &listed, -1);
  EXPECT_EQ(projecttest::TableRowLabels(*picked), (Labels{N + ".YPred[2](" + TermName(YTerms()[3]) + ")(trans)",
                                        N + ".YPred[2](" + name + ")(trans)"}));
  ExpectMatrixNear(picked->GetMatrix(), *matrices.GetYPredMatrix(n, 2, TriState::Yes, TriState::No, &listed), 1e-6);

  // Options that scale the predictions and keep them transformed.
  ChangeOptions([](NCModelOptions& options) {
    // Scaled and still transformed is the workset's own space, so the labels below end in "(as
    // WS)". GetYPredCV and GetSerrU take no choice from the caller, which leaves the options alone
    // to decide.
    options.untransformed = false;
    options.scaled = true;
  });
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetYPredCV(n, 2, nullptr)).front(), N + ".YPredcv[2](" + name + ")(as WS)");
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetSerrU(n, 2, nullptr)).front(), N + ".SerrU[2](" + name + ")(as WS)");
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetYPred(n, 2, TriState::FollowOptions, TriState::FollowOptions, nullptr, -1)).front(),
            N + ".YPred[2](" + name + ")(as WS)");
  // Builds on the change above: untransformed is still false, so the values are now unscaled but
  // transformed and the label ends in "(trans)".
  ChangeOptions([](NCModelOptions& options) { options.scaled = false; });
  EXPECT_EQ(projecttest::TableRowLabels(*series.GetYPredCVErr(n, 2, nullptr)).front(), N + ".YPredErrcv[2](" + name + ")(trans)");
}

TEST_F(GetProjectDataPredictionSeriesTest, YPredictionErrorsNameTheTermAndLeaveNothingLoaded) {
  GetProjectData series(project.Get(), nullptr);
  const int n = plsNumber;
  ColumnTerms xListed;
  // A valid response stands first and an X variable second, so the error has to name the term that
  // is wrong and not simply the first one in the list.
  xListed.AppendTerm(YTerms()[1]);
  xListed.AppendTerm(XTerms()[2]);
  // Here M is the bare number, as the error texts write it; the labels use the form with the
  // letter in front.
  const std::string x2 = TermName(XTerms()[2]), M = std::to_string(n);
  // The prediction set is computed and cached before the counts are taken.
  series.GetYPredPS(n, 2, TriState::Yes, TriState::Yes, nullptr, -1);
  const int uses = UsesOfModel();
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // The fitted and predicted getters speak of "predicted values", the two cross-validation getters
  // of "prediction errors", also where the series is the cross-validated prediction itself.
  const std::vector<Case> cases = {
      {[&] { series.GetYPred(n, 2, TriState::Yes, TriState::Yes, &xListed, -1); },
       "Cannot get predicted values for variable " + x2 + ", model " + M +
           ". The variable is not a Y-variable in the model."},
      {[&] { series.GetYPredPS(n, 2, TriState::Yes, TriState::Yes, &xListed, -1); },
       "Cannot get predicted values for variable " + x2 + ", model " + M +
           ". The variable is not a Y-variable in the model."},
      {[&] { series.GetYPredCV(n, 2, &xListed); },
       "Cannot get prediction errors for variable " + x2 + ", model " + M +
           ". The variable is not a Y-variable in the model."},
      {[&] { series.GetYPredCVErr(n, 2, &xListed); },
       "Cannot get prediction errors for variable " + x2 + ", model " + M +
           ". The variable is not a Y-variable in the model."},
      {[&] { series.GetYPred(42, 2, TriState::Yes, TriState::Yes, nullptr, -1); }, "Model 42 does not exist."},
      {[&] { series.GetSerrU(42, 2, nullptr); }, "Model 42 does not exist."},
      // The project has no batches.
      {[&] { series.GetYPred(n, 2, TriState::Yes, TriState::Yes, nullptr, 1); }, "Not a batch model"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Message(c.call), c.text);
    // Checked after each case and not once at the end, so a use left behind is reported with the
    // text of the call that left it. Later cases then fail too, as the baseline stays the same.
    EXPECT_EQ(UsesOfModel(), uses) << c.text;
  }
}

using GetProjectDataBatchPredictionSeriesTest = projecttest::BatchModelFixture;

TEST_F(GetProjectDataBatchPredictionSeriesTest, OneBatchKeepsItsColumnsAndNamesItLiterally) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kPhaseABatches));
  // Batch 3 holds observations 14 to 18; its name is user text.
  NCObservations& records = *project->GetObservations();
  // The five observations get the same second-level ID, which is the batch name the label shows.
  // If a label passed this text on as a format string, %s and %n would look for arguments that are
  // not there.
  for (int o = 14; o <= 18; ++o) records[(*model->GetObsIDs())[o]]->SetUserID(CString("B%s%n"), 2, &records);
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const int uses = Uses();
  const std::string y = (*model->GetYTerms())[1].GetName(project->GetVariables(), 1);
  const std::string M = "M" + std::to_string(number);

  // The table of the whole model, against which the batch's columns are compared one by one.
  const auto all = matrices.GetYPredMatrix(number, 2, TriState::Yes, TriState::No, nullptr);
  const auto third = series.GetYPred(number, 2, TriState::Yes, TriState::No, nullptr, 3);
  // The loop below reads columns 1 to 5, so a different width has to end the test here.
  ASSERT_EQ(third->SizeColumns(), 5);
  EXPECT_EQ(projecttest::TableRowLabels(*third), (Labels{M + ".YPred[2](" + y + ")(trans): B%s%n"}));
  for (int c = 1; c <= 5; ++c) {
    // Column c of the batch is observation 13 + c of the model: column 1 is observation 14 and
    // column 5 is observation 18. IDs and values are both checked, so right numbers under wrong
    // columns would still fail.
    EXPECT_EQ(third->GetColumnID(c), (*model->GetObsIDs())[13 + c]) << c;
    EXPECT_FLOAT_EQ(third->GetData(1, c), (*all)[1][13 + c]) << c;
  }
  // The response's units: "Predicted" and the name, batch name after it.
  const auto plain = series.GetYPred(number, 2, TriState::Yes, TriState::Yes, nullptr, 1);
  // Batch 1 was not renamed here, so just the start of the label is compared. rfind with position
  // 0 tries that one place, and a result of 0 means that the label begins with the given text.
  EXPECT_EQ(projecttest::TableRowLabels(*plain).front().rfind("Predicted " + y + ": ", 0), 0u) << projecttest::TableRowLabels(*plain).front();
  EXPECT_EQ(plain->SizeColumns(), 6);
  // A batch outside the columns: the restriction's error, nothing kept.
  EXPECT_EQ(Message([&] { series.GetYPred(number, 2, TriState::Yes, TriState::No, nullptr, 4); }),
            "Batch 4 does not exist: the columns hold 3 batches.");
  // The tables for batches 3 and 1 are still alive at this point, so the equal count also shows
  // that a finished table holds no use of the model.
  EXPECT_EQ(Uses(), uses);
}

}  // namespace
