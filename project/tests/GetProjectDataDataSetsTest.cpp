// Data-set series and tables: dataset columns and their errors, the rows
// the dataset and prediction-set accessors fill, the standard errors of the
// cross-validated prediction errors, the CV-ANOVA table and the caption of
// the misclassification table; and the series of a PCA and a PLS model of
// the gasoline spectra against an independent computation
// (reference/series_gasoline.py).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCVariables.h"
#include "model/info/ModelInfo.h"
#include "model/options/NCModelOptions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/models/WorksetCreator.h"
#include "project/options/NCProjectOptions.h"
#include "project/predset/NCPredSet.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/tests/BatchProjectTestSupport.h"
#include "project/tests/ReferenceData.h"
#include "project/tests/SeriesModelsFixture.h"
#include "workset/spec/BlockE.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::SeriesModelsFixture;

// Returns the texts a string-named ColumnIDs holds, in column order. The string list is indexed
// from 1, so the loop runs from 1 up to and including Size(). Each text is copied into a
// std::string, so the result may outlive the columns.
std::vector<std::string> DataSetColumnTexts(const ColumnIDs& columns) {
  std::vector<std::string> names;
  for (int j = 1; j <= columns.GetStrings().Size(); ++j)
    names.emplace_back(static_cast<const char*>(columns.GetStrings()[j]));
  return names;
}

// Copies the ids into a standard vector, which gtest can compare and print whole. The copy also
// lets a test keep the ids after it has given back the dataset they came from.
std::vector<unsigned long> DataSetNumbers(const NCIntegralVector<unsigned long, 0>& numbers) {
  return std::vector<unsigned long>(numbers.begin(), numbers.end());
}

// Opens the row fillers and the label template to the tests.
class OpenDataSeries : public GetProjectData {
 public:
  using GetProjectData::FillObservationDataSet;
  using GetProjectData::FillVariableDataSet;
  using GetProjectData::FillVariablePredSetMatrix;
  using GetProjectData::FormatYPredCVRowTemplate;
  using GetProjectData::GetProjectData;
};

// Tests on the fixture's fitted PCA and PLS models, with helpers that add the special models some
// of them need. The helpers work on the fixture's project, so dataset and model positions move on
// with each call.
class GetProjectDataDataSetsTest : public SeriesModelsFixture {
 protected:
  // The dataset number of the fixture's first model (its own dataset).
  int DataSetOf(int n) const {
    // The unique_ptr frees the info object on return. Any model number may be passed; 0 comes back
    // when there is no info for it, and the tests use dataset numbers from 1.
    const std::unique_ptr<ModelInfo> info(project->GetModelInfo(n));
    return info ? info->dataSetNumber : 0;
  }

  // A PLS model of the fixture's table with Y and A as responses.
  int AddTwoResponseModel() {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 15; ++i) {
      ids.push_back({CString(("Two" + std::to_string(i)).c_str())});
      const float a = static_cast<float>(i), b = static_cast<float>(i * i % 7), c = static_cast<float>((i * 5) % 11);
      // Example for i = 3: a = 3, b = 9 % 7 = 2 and c = 15 % 11 = 4, so the row is Y = 4.1, A =
      // 4.2, B = 2, C = 4, D = 0. Y and A both depend on the remaining columns, so there is
      // something to fit for both responses.
      values.push_back({2.0f * a - b + 0.1f * static_cast<float>(i % 2), a + 0.3f * c, b, c, static_cast<float>(i % 3)});
    }
    // Y is already a response when the callback runs, so the first term still in the X block is A.
    // Moving that one and stopping gives two Y terms and leaves B, C and D as X; without the break
    // every term would become a response and no X would remain.
    return AddTableModel("Two", ModelTypeE::PLSModel, {"Y", "A", "B", "C", "D"}, ids, values, true,
                         [](WorksetSpec& spec) {
                           for (int t = 1; t <= spec.SizeTerms(); ++t)
                             if (spec.GetBlock(t) == BlockE::XBlock) {
                               spec.SetBlock(t, BlockE::YBlock);
                               break;
                             }
                         });
  }

  // A PLS-DA model of the fixture's X columns with the observations in
  // classes of the given number (1..classes in turn).
  int AddDiscriminantModel(const char* name, int classes, int requested) {
    // Classes are numbered from 1 and their names are K1, K2 and so on, so that name k belongs to
    // membership k. Both lists must be complete before the workset callback uses them.
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    NCIntegralVector<int, -99> memberships;
    std::vector<CString> classNames;
    for (int k = 1; k <= classes; ++k) classNames.emplace_back(("K" + std::to_string(k)).c_str());
    for (int i = 1; i <= 15; ++i) {
      ids.push_back({CString((std::string(name) + std::to_string(i)).c_str())});
      // Deals the observations out in turn: with three classes i = 1, 2, 3, 4 gives k = 1, 2, 3,
      // 1, hence five observations in each class.
      const int k = (i - 1) % classes + 1;
      memberships.push_back(k);
      const float a = static_cast<float>(i), b = static_cast<float>(i * i % 7);
      // A rises and C falls with the class number, which lets the model separate the classes. For
      // i = 5 and three classes k = 2, and the row is 5 + 6 = 11, 25 % 7 = 4 and 3 - 2 = 1.
      values.push_back({a + 3.0f * static_cast<float>(k), b, static_cast<float>((i * 5) % 11) - static_cast<float>(k)});
    }
    // The callback refers to local variables, so it is good only for the duration of this call.
    // The last argument, requested, is the model number asked for; the caller checks that the new
    // model really got it.
    return AddTableModel(name, ModelTypeE::PLS_DA, {"A", "B", "C"}, ids, values, false, [&](WorksetSpec& spec) {
      spec.SetClasses(&memberships);
      spec.SetClassNames(classNames);
    }, requested);
  }
};

TEST_F(GetProjectDataDataSetsTest, DataSetColumnsAndTheirIndexErrors) {
  GetProjectData series(project.Get(), nullptr);
  // GetDataSetNumber turns a position into a dataset number, so this is the number of the last
  // dataset, and last + 1 serves below as one that does not exist.
  const int last = project->GetDataSetNumber(project->GetNumDataSets());
  const int d = DataSetOf(plsNumber);
  ASSERT_GE(d, 1);
  const NCDataSet* dataSet = project->GetDataSet(d);
  ASSERT_NE(dataSet, nullptr);
  // The expected ids are copied before DecrementUseCount, since the dataset pointer should not be
  // used once its use has been given back.
  const std::vector<unsigned long> observations = DataSetNumbers(*dataSet->GetObservationIDs());
  const std::vector<unsigned long> variables = DataSetNumbers(dataSet->GetVariableIDs(-1));
  dataSet->DecrementUseCount();

  // The series of a dataset variable runs over the observations, so its columns are observation
  // ids; the series of an observation has variable ids instead. Batch 0 selects the whole dataset,
  // and model number 0 says that the columns belong to no model.
  const ColumnIDs obs = series.GetVarDSColumnIDs(d, 0, 0);
  EXPECT_EQ(obs.GetNameSource(), ColumnIDs::ObsDSSource);
  EXPECT_EQ(obs.GetModelNumber(), 0);
  EXPECT_EQ(DataSetNumbers(*obs.GetColumnIDs()), observations);
  const ColumnIDs vars = series.GetObsDSColumnIDs(d);
  EXPECT_EQ(vars.GetNameSource(), ColumnIDs::VarDSSource);
  EXPECT_EQ(vars.GetModelNumber(), 0);
  EXPECT_EQ(DataSetNumbers(*vars.GetColumnIDs()), variables);

  const std::string above = std::to_string(last + 1);
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // Each call is wrapped in a lambda so that it runs inside Message, which turns the error into
  // text to compare. The two accessors differ above the last dataset: the one for variables still
  // reports an illegal index. The -3 case also names batch 1, and the dataset error is the one
  // reported.
  const std::vector<Case> cases = {
      {[&] { series.GetVarDSColumnIDs(0, 0, 0); }, "Illegal index for dataset"},
      {[&] { series.GetVarDSColumnIDs(-3, 1, 0); }, "Illegal index for dataset"},
      {[&] { series.GetVarDSColumnIDs(last + 1, 0, 0); }, "Illegal index for dataset"},
      {[&] { series.GetObsDSColumnIDs(0); }, "Illegal index for dataset"},
      // Above the last dataset the lookup itself fails.
      {[&] { series.GetObsDSColumnIDs(last + 1); }, "Dataset " + above + " could not be loaded."},
  };
  for (const Case& c : cases) EXPECT_EQ(Message(c.call), c.text);
}

TEST_F(GetProjectDataDataSetsTest, DataSetVariablesAreTheUncompressedOnesWhenTheProjectReconstructsWavelets) {
  GetProjectData series(project.Get(), nullptr);
  const NCDataSet* dataSet = project->GetDataSet(1);
  ASSERT_NE(dataSet, nullptr);
  // Taken before the wavelet model is saved, so these are the five ids of the compressed dataset:
  // the response and four coefficients. They are needed again at the end, when reconstruction is
  // switched off.
  const std::vector<unsigned long> variables = DataSetNumbers(dataSet->GetVariableIDs(-1));
  dataSet->DecrementUseCount();
  ASSERT_EQ(variables.size(), 5u);
  // The hold stays in scope to the end of the test, so the wavelet model remains in use while the
  // series are read.
  const projecttest::WCSModelHold wcs = projecttest::SavePrimaryAsWavelets(*project);
  ASSERT_NE(wcs.Get(), nullptr);
  // The response stays; the four coefficients become the spectrum's eight
  // variables, as many as the values of each observation.
  const std::vector<unsigned long> rebuilt = DataSetNumbers(*series.GetObsDSColumnIDs(1).GetColumnIDs());
  EXPECT_EQ(rebuilt, (std::vector<unsigned long>{variables[0], 9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008}));
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  // Asks for the values of observation 2 alone. Its matrix must have nine columns, one response
  // and eight rebuilt variables, or ids and values would no longer line up.
  const std::list<int> second{2};
  EXPECT_EQ(matrices.GetObsDSMatrix(1, &second)->SizeColumns(), static_cast<int>(rebuilt.size()));

  // The options are copied, changed and set back as a whole. With reconstruction off the same call
  // must return the five stored ids again, which shows that the choice is made at the time of the
  // call.
  NCProjectOptions off = *project->GetProjectOptions();
  off.reconstructWavelets = false;
  project->SetProjectOptions(off);
  EXPECT_EQ(DataSetNumbers(*series.GetObsDSColumnIDs(1).GetColumnIDs()), variables);
}

TEST_F(GetProjectDataDataSetsTest, ABatchKeepsItsObservationsInDatasetOrder) {
  // Three batches of unequal length, 2, 3 and 1 observations, so a wrong batch or a shifted
  // boundary changes the size of the result as well as its ids.
  const std::vector<projecttest::BatchRow> rows = {
      {"r1", "B1", nullptr}, {"r2", "B1", nullptr}, {"r3", "B2", nullptr},
      {"r4", "B2", nullptr}, {"r5", "B2", nullptr}, {"r6", "B3", nullptr},
  };
  projecttest::DataSetHold dataSet = projecttest::CreateBatchDataSet(*project, "Batched", rows, {"V1", "V2"});
  ASSERT_NE(dataSet.Get(), nullptr);
  const std::vector<unsigned long> all = DataSetNumbers(*dataSet->GetObservationIDs());
  ASSERT_EQ(all.size(), 6u);
  // Batch numbers count in the project's batch names.
  BatchImportSettings settings(*project->GetBatchImportSettings());
  // The order of this list gives the batch numbers: B1 is 1, B2 is 2 and B3 is 3. The settings
  // must be put into the project before the series are asked for, because batches are requested by
  // number and not by name.
  BatchInfoVector batches;
  for (const char* name : {"B1", "B2", "B3"}) batches.push_back(new BatchInfo(name));
  settings.SetBatchInfoVector(&batches, false);
  project->SetBatchImportSettings(&settings);
  // The dataset just created is the last one in the project, so its number is found through the
  // last position.
  const int d = project->GetDataSetNumber(project->GetNumDataSets());
  GetProjectData series(project.Get(), nullptr);
  EXPECT_EQ(DataSetNumbers(*series.GetVarDSColumnIDs(d, 0, 0).GetColumnIDs()), all);
  // Batch 2 is B2, rows r3 to r5, which are the zero-based entries 2 to 4 of all.
  EXPECT_EQ(DataSetNumbers(*series.GetVarDSColumnIDs(d, 2, 0).GetColumnIDs()),
            (std::vector<unsigned long>{all[2], all[3], all[4]}));
  EXPECT_EQ(DataSetNumbers(*series.GetVarDSColumnIDs(d, 3, 0).GetColumnIDs()), std::vector<unsigned long>{all[5]});
  // A batch the project does not have keeps nothing.
  EXPECT_EQ(series.GetVarDSColumnIDs(d, 9, 0).Size(), 0);
}

TEST_F(GetProjectDataDataSetsTest, RowFillersTakeTheListedPositions) {
  // The derived class makes the fillers callable; the tests still run the accessor's own code.
  OpenDataSeries series(project.Get(), nullptr);
  const int d = DataSetOf(plsNumber);
  const NCDataSet* dataSet = project->GetDataSet(d);
  ASSERT_NE(dataSet, nullptr);
  const std::vector<unsigned long> observations = DataSetNumbers(*dataSet->GetObservationIDs());
  const std::vector<unsigned long> variables = DataSetNumbers(dataSet->GetVariableIDs(-1));
  dataSet->DecrementUseCount();
  ASSERT_EQ(variables.size(), 5u);

  // One vector serves all the calls, so the checks also show that a fill replaces what the
  // previous call left: its size goes from 0 to 2 to 3.
  NCIntegralVector<unsigned long, 0> numbers;
  // Positions count from 1. 99 lies beyond both the five variables and the observations, and 3
  // comes before 1 to show that the list's order is kept and not sorted.
  const std::list<int> empty, some{3, 1, 99};
  series.FillVariableDataSet(&empty, numbers, d, 5);
  EXPECT_EQ(numbers.Size(), 0) << "an empty list fills no variables";
  // With no list the last argument sets how many are taken from the start, here the first two.
  // With a list its length decides: the next call passes 5 and gets three entries.
  series.FillVariableDataSet(nullptr, numbers, d, 2);
  EXPECT_EQ(DataSetNumbers(numbers), (std::vector<unsigned long>{variables[0], variables[1]}));
  series.FillVariableDataSet(&some, numbers, d, 5);
  // A position outside the dataset stays 0.
  EXPECT_EQ(DataSetNumbers(numbers), (std::vector<unsigned long>{variables[2], variables[0], 0}));
  // Here the two fillers part: an empty list is treated like a null one, so the count of 5 applies
  // and the first five observations are returned.
  series.FillObservationDataSet(&empty, numbers, d, 5);
  EXPECT_EQ(DataSetNumbers(numbers), std::vector<unsigned long>(observations.begin(), observations.begin() + 5))
      << "an empty list counts as none for observations";
  series.FillObservationDataSet(&some, numbers, d, 5);
  EXPECT_EQ(DataSetNumbers(numbers), (std::vector<unsigned long>{observations[2], observations[0], 0}));
  EXPECT_EQ(Message([&] { series.FillObservationDataSet(nullptr, numbers, 999, 1); }),
            "Dataset 999 could not be loaded.");

  // Prediction-set data: one row per observation, one column per variable.
  NCIntegralVector<unsigned long, 0> ids;
  for (unsigned long v : variables) ids.push_back(v);
  // Prediction sets are counted by use, so this one is given back with DecrementUseCount at the
  // end of the test and not deleted.
  NCPredSet* predSet = new NCPredSet(project.Get(), &ids);
  NCDataMatrix<float> data(2, 5, 0.0f);
  // Each value spells its own position, 10 * observation + variable: observation 2, variable 3
  // holds 23. A swapped row and column is therefore visible in the number itself.
  for (int o = 1; o <= 2; ++o)
    for (int v = 1; v <= 5; ++v) data(o, v, static_cast<float>(10 * o + v));
  const std::list<int> positions{3, 1};
  // The filler turns the data round: a result row is a listed variable and a result column an
  // observation. Row 1 is variable 3 with 13 and 23, row 2 is variable 1 with 11 and 21. The
  // matching variable ids go into numbers in the same order.
  const NCDataMatrix<float> listed = OpenDataSeries::FillVariablePredSetMatrix(&data, &positions, numbers, predSet);
  ASSERT_EQ(listed.SizeRows(), 2);
  ASSERT_EQ(listed.SizeColumns(), 2);
  EXPECT_EQ(listed[1][1], 13.0f);
  EXPECT_EQ(listed[1][2], 23.0f);
  EXPECT_EQ(listed[2][1], 11.0f);
  EXPECT_EQ(listed[2][2], 21.0f);
  EXPECT_EQ(DataSetNumbers(numbers), (std::vector<unsigned long>{variables[2], variables[0]}));
  const NCDataMatrix<float> all = OpenDataSeries::FillVariablePredSetMatrix(&data, nullptr, numbers, predSet);
  ASSERT_EQ(all.SizeRows(), 5);
  ASSERT_EQ(all.SizeColumns(), 2);
  for (int v = 1; v <= 5; ++v)
    for (int o = 1; o <= 2; ++o) EXPECT_EQ(all[v][o], data[o][v]) << v << "," << o;
  EXPECT_EQ(DataSetNumbers(numbers), variables);
  predSet->DecrementUseCount();
}

TEST_F(GetProjectDataDataSetsTest, CrossValidatedPredictionLabelsAndTheirYTermChecks) {
  OpenDataSeries series(project.Get(), nullptr);
  const int n = plsNumber;
  const std::string M = "M" + std::to_string(n);
  // The fixture's second held model is the PLS model whose number is plsNumber. The Y and X terms
  // are references into it, so it must stay held while they are used.
  const ProjectionModel& pls = *held[1];
  const PredictiveModel& predictive = *pls.GetPredictiveModel();
  const ColumnTerms& yTerms = *predictive.GetYTerms();
  const ColumnTerms& xTerms = *pls.GetXTerms();

  // A copy, so that switching the flags below changes the labels asked for but leaves the model's
  // own options alone.
  NCModelOptions options = *pls.GetModelOptions();
  struct Form {
    bool untransformed, scaled;
    std::string suffix;
  };
  // The three states a prediction can be shown in: back-transformed without a suffix, as scaled in
  // the workset, and, when neither flag is set, transformed.
  for (const Form& form : {Form{true, false, ""}, Form{false, true, "(as WS)"}, Form{false, false, "(trans)"}}) {
    options.untransformed = form.untransformed;
    options.scaled = form.scaled;
    CString rowTemplate;
    // Null terms select the model's own Y terms, which the returned pointer confirms. The %s stays
    // in the template, to be replaced later by the name of each term.
    EXPECT_EQ(series.FormatYPredCVRowTemplate(predictive, options, n, 2, rowTemplate, "YPredcv", nullptr), &yTerms);
    EXPECT_EQ(std::string(rowTemplate), M + ".YPredcv[2](%s)" + form.suffix);
  }
  CString rowTemplate;
  EXPECT_EQ(series.FormatYPredCVRowTemplate(predictive, options, n, 1, rowTemplate, "YPredErrcv", &yTerms), &yTerms);
  // Terms given by the caller are checked against the model's Y terms. The first X term is A,
  // which is the variable the message names.
  EXPECT_EQ(Message([&] { series.FormatYPredCVRowTemplate(predictive, options, n, 1, rowTemplate, "YPredErrcv",
                                                          &xTerms); }),
            "Cannot get prediction errors for variable A, model " + std::to_string(n) +
                ". The variable is not a Y-variable in the model.");

  // The standard errors: one row per Y term, one column per component.
  const auto table = series.GetYPredCVErrSE(n, nullptr);
  // The expected suffix follows the fitted model's options, asking for untransformed before
  // scaled, so the test holds whichever way the fixture sets them.
  const std::string suffix = pls.GetModelOptions()->IsUntransformed() ? ""
                             : pls.GetModelOptions()->IsScaled()     ? "(as WS)"
                                                                     : "(trans)";
  EXPECT_EQ(projecttest::TableRowLabels(*table), std::vector<std::string>{M + ".YPredErrcvSE(Y)" + suffix});
  EXPECT_EQ(table->GetColumnIDs().GetNameSource(), ColumnIDs::ComponentSource);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  // The matrix accessor supplies the expected numbers. The table must carry them unchanged, so
  // they are compared exactly and without a tolerance.
  const auto expected = matrices.GetYPredCVErrSEMatrix(n, nullptr);
  ASSERT_EQ(table->GetMatrix().SizeRows(), 1);
  ASSERT_EQ(table->GetMatrix().SizeColumns(), 2);
  for (int j = 1; j <= 2; ++j) EXPECT_EQ(table->GetMatrix()[1][j], (*expected)[1][j]) << j;

  // The use count is read before the failing calls and compared afterwards: an accessor that
  // throws must still give back the model it looked up, or the model would stay in use for good.
  const int uses = UsesOf(n);
  EXPECT_EQ(Message([&] { series.GetYPredCVErrSE(n, &xTerms); }),
            "Cannot get prediction error stdev for variable A, model " + std::to_string(n) +
                ". The variable is not a Y-variable in the model.");
  EXPECT_EQ(Message([&] { series.GetYPredCVErrSE(pcaNumber, nullptr); }),
            "Model " + std::to_string(pcaNumber) + " is not a PLS model.");
  EXPECT_EQ(UsesOf(n), uses);
  NCO2PLSModel* o2pls = nullptr;
  // An O2PLS model passes for neither PLS nor OPLS and is refused with a text of its own. Its use
  // count is checked in the same way.
  const int both = AddFittedO2PLS(&o2pls);
  ASSERT_GT(both, 0);
  const int bothUses = UsesOf(both);
  EXPECT_EQ(Message([&] { series.GetYPredCVErrSE(both, nullptr); }),
            "Model " + std::to_string(both) + " is not a PLS or OPLS model");
  EXPECT_EQ(UsesOf(both), bothUses);
}

TEST_F(GetProjectDataDataSetsTest, CVAnovaTablesOfOneAndTwoResponsesAndOfADiscriminantModel) {
  const int two = AddTwoResponseModel();
  ASSERT_GT(two, 0);
  // The CV-ANOVA is read from a fitted model, so the fit has to come before any table is
  // requested.
  Fit(two, 2);
  GetProjectData series(project.Get(), nullptr);
  const ProjectionModel& twoModel = *held.back();
  ASSERT_EQ(twoModel.GetPredictiveModel()->SizeYTerms(), 2);

  struct Case {
    int n;
    std::vector<std::string> columns;
  };
  // Each response takes four columns: one headed by its name, then total, regression and residual.
  // One response gives 4 columns, two give 8.
  const std::vector<Case> cases = {
      {plsNumber, {"Y", "Total corr", "Regression", "Residual"}},
      {two,
       {"Y", "Total corr", "Regression", "Residual", "A", "Total corr", "Regression", "Residual"}},
  };
  for (const Case& c : cases) {
    const auto table = series.GetManovaTable(c.n);
    EXPECT_EQ(projecttest::TableRowLabels(*table), (std::vector<std::string>{"SS", "DF", "MS", "F", "p", "SD"}));
    const ColumnIDs& columns = table->GetColumnIDs();
    EXPECT_EQ(columns.GetNameSource(), ColumnIDs::StringSource);
    EXPECT_EQ(columns.GetModelNumber(), 0);
    EXPECT_EQ(DataSetColumnTexts(columns), c.columns);
    const std::unique_ptr<ModelInfo> info(project->GetModelInfo(c.n));
    // Although the columns carry model number 0, their id name still shows the model, as its
    // number followed by its description in brackets.
    EXPECT_EQ(std::string(columns.GetIDName(1, false)),
              "M" + std::to_string(c.n) + "(" + static_cast<const char*>(info->GetDescription()) + ")");
    GetProjectDataMatrix matrices(project.Get(), nullptr, false);
    const auto expected = matrices.GetManovaTableMatrix(c.n);
    ASSERT_EQ(table->GetMatrix().SizeRows(), 6);
    ASSERT_EQ(table->GetMatrix().SizeColumns(), static_cast<int>(c.columns.size()));
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= table->GetMatrix().SizeColumns(); ++j) {
        EXPECT_EQ(table->GetMatrix()[i][j], (*expected)[i][j]) << i << "," << j;
        // The name columns hold no values.
        if ((j - 1) % 4 == 0) {
          EXPECT_EQ(table->GetMatrix()[i][j], -99.0f) << i << "," << j;
        }
      }
  }

  const int da = AddDiscriminantModel("Classes", 3, 9);
  ASSERT_EQ(da, 9);
  // An ASSERT that fails inside Fit would leave just that function. The wrapper ends the test as
  // well, so no table is read from a model that was not fitted.
  ASSERT_NO_FATAL_FAILURE(Fit(da, 2));
  const auto discriminant = series.GetManovaTable(da);
  // The discriminant model gets one set of three columns for all its classes together, with no
  // column for a name. The first heading also ends in a full stop here, unlike in the tables
  // above.
  EXPECT_EQ(DataSetColumnTexts(discriminant->GetColumnIDs()),
            (std::vector<std::string>{"Total corr.", "Regression", "Residual"}));
  ASSERT_EQ(discriminant->GetMatrix().SizeRows(), 6);
  ASSERT_EQ(discriminant->GetMatrix().SizeColumns(), 3);
  CString caption;
  series.GetMissClassificationCaption(da, caption);
  EXPECT_EQ(std::string(caption), "Misclassification Table for Model " + std::to_string(da));

  const int uses = UsesOf(pcaNumber);
  EXPECT_EQ(Message([&] { series.GetManovaTable(pcaNumber); }),
            "Model " + std::to_string(pcaNumber) + " is not a PLS model.");
  // The column function is called by itself as well, since it has to refuse a model that is not
  // PLS without relying on the table function.
  EXPECT_EQ(Message([&] { series.GetManovaTableColumnIDs(pcaNumber); }),
            "Model " + std::to_string(pcaNumber) + " is not a PLS model.");
  EXPECT_EQ(Message([&] { series.GetManovaTable(88); }), "Model 88 does not exist.");
  EXPECT_EQ(UsesOf(pcaNumber), uses);
}

TEST_F(GetProjectDataDataSetsTest, MisclassificationCaptionNamesTheModelOrItsClassGroup) {
  // A class group of three class models over a dataset of 15 observations.
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  NCIntegralVector<int, -99> memberships;
  for (int i = 1; i <= 15; ++i) {
    ids.push_back({CString(("g" + std::to_string(i)).c_str())});
    const int k = (i - 1) % 3 + 1;
    memberships.push_back(k);
    // The class number shifts the first and last columns: for i = 5, k = 2 and the row is 5 + 6 =
    // 11, 25 % 7 = 4 and 0 - 2 = -2.
    values.push_back({static_cast<float>(i + 3 * k), static_cast<float>(i * i % 7), static_cast<float>(i % 5 - k)});
  }
  auto parts = projecttest::Parts("Grouped", {{"A", {}}, {"B", {}}, {"C", {}}}, ids, values);
  projecttest::DataSetHold dataSet(project->CreateDataset(parts.get(), false));
  ASSERT_NE(dataSet.Get(), nullptr);
  WorksetCreator::WorksetHold spec(new WorksetSpec(dataSet.Get(), nullptr));
  spec->MakeDefaultWorkset(true);
  spec->SetClasses(&memberships);
  spec->SetClassNames({CString("K1"), CString("K2"), CString("K3")});
  // The count from before the run marks where the new models begin, as Execute can add several at
  // once.
  const int before = project->GetNumModels();
  WorksetCreator creator(spec, WorksetCreator::ConstWorksetHold(), *project, WorksetCreator::NewWorkset, 0,
                         ModelTypeE::InvalidType);
  ASSERT_TRUE(creator.Execute());
  std::vector<int> group;
  // Looks through the positions added by the creator and keeps the entries with a positive model
  // number. One model for each of the three classes must be left.
  for (int i = before + 1; i <= project->GetNumModels(); ++i)
    if (project->GetModelNumber(i) > 0) group.push_back(project->GetModelNumber(i));
  ASSERT_EQ(group.size(), 3u);

  GetProjectData series(project.Get(), nullptr);
  CString caption;
  series.GetMissClassificationCaption(plsNumber, caption);
  EXPECT_EQ(std::string(caption), "Misclassification Table for Model " + std::to_string(plsNumber));
  // The model asked about first, then the others of its group.
  const std::string g1 = std::to_string(group[0]), g2 = std::to_string(group[1]), g3 = std::to_string(group[2]);
  series.GetMissClassificationCaption(group[0], caption);
  EXPECT_EQ(std::string(caption), "Misclassification Table for Model " + g1 + ", " + g2 + ", " + g3);
  // Asking for the second model moves it to the front, while the other two keep their order: 2, 1,
  // 3 and not 2, 3, 1.
  series.GetMissClassificationCaption(group[1], caption);
  EXPECT_EQ(std::string(caption), "Misclassification Table for Model " + g2 + ", " + g1 + ", " + g3);
  // The caption is filled beforehand so that the check below can tell an untouched output from one
  // that was cleared before the error.
  caption = "kept";
  EXPECT_EQ(Message([&] { series.GetMissClassificationCaption(88, caption); }), "Model 88 does not exist.");
  EXPECT_EQ(std::string(caption), "kept");
}

// ------------------------------------------------------------------ gasoline

// The tables of reference/series_gasoline.py by name.
std::map<std::string, NCDataMatrix<float>> GasolineReferenceTables() {
  return projecttest::ReadReferenceMatrices(projecttest::TestDataFile("series_gasoline.txt"));
}

class GasolineSeriesTest : public SeriesModelsFixture {
 protected:
  // R's gasoline (octane and 401 absorbances of 60 samples) as a dataset
  // with its default workset, autoscaled, as a new model of the type.
  int AddGasolineModel(const char* name, ModelTypeE::CombinedType type, bool withResponse) {
    std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/../../../model/tests/data/gasoline.csv");
    std::string line;
    // A missing or empty data file gives 0 in place of a model number, which the test catches with
    // its check for a number above 0.
    if (!std::getline(in, line)) return 0;
    std::vector<std::string> header;
    std::stringstream heading(line);
    for (std::string cell; std::getline(heading, cell, ',');) header.push_back(cell);
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    while (std::getline(in, line)) {
      std::vector<float> row;
      std::stringstream cells(line);
      // The cells are split at plain commas, and std::stof throws on a cell that does not start
      // with a number, so the file must hold numbers throughout below its heading.
      for (std::string cell; std::getline(cells, cell, ',');) row.push_back(std::stof(cell));
      // The response is the first cell of a row. It is dropped for the PCA model, and the column
      // list below starts at 1 to match.
      if (!withResponse) row.erase(row.begin());
      values.push_back(row);
      // Uses the size after the row was added, so the observation names count from 1, such as
      // Spectra1.
      ids.push_back({CString((std::string(name) + std::to_string(values.size())).c_str())});
    }
    // header[k] names X term k in both models.
    names = header;
    // These pointers refer to the strings in names, which therefore has to be filled first and
    // left alone until AddTableModel returns.
    std::vector<const char*> columns;
    for (std::size_t k = withResponse ? 0 : 1; k < names.size(); ++k) columns.push_back(names[k].c_str());
    return AddTableModel(name, type, columns, ids, values, withResponse);
  }

  // The heading of the file as read by the last AddGasolineModel call. Entry 0 is the response, so
  // entry k is X variable k whether or not the model has a response.
  std::vector<std::string> names;
};

TEST_F(GasolineSeriesTest, LoadingsWeightsCoefficientsAndFitStatisticsEqualAnIndependentFit) {
  const auto reference = GasolineReferenceTables();
  ASSERT_EQ(reference.size(), 13u) << "project/tests/reference/series_gasoline.py writes thirteen tables";
  const int pca = AddGasolineModel("Spectra", ModelTypeE::PCA_X, false);
  ASSERT_GT(pca, 0);
  Fit(pca, 3);
  const int pls = AddGasolineModel("Octane", ModelTypeE::PLSModel, true);
  ASSERT_GT(pls, 0);
  Fit(pls, 3);
  GetProjectData series(project.Get(), nullptr);

  const auto pcaP = series.GetP(pca, nullptr, TriState::No);
  // The sign of a component is arbitrary: turning both its scores and its loadings round leaves
  // their product the same. Two correct fits may differ in it, so the vectors are compared up to
  // sign.
  projecttest::ExpectEqualUpToSign(pcaP->GetMatrix(), reference.at("PCA_P"), "PCA p");
  const auto plsP = series.GetP(pls, nullptr, TriState::No);
  projecttest::ExpectEqualUpToSign(plsP->GetMatrix(), reference.at("PLS_P"), "PLS p");
  projecttest::ExpectEqualUpToSign(series.GetW(pls, nullptr, TriState::No)->GetMatrix(), reference.at("PLS_W"), "w");
  projecttest::ExpectEqualUpToSign(series.GetWStar(pls, nullptr, TriState::No)->GetMatrix(),
                                   reference.at("PLS_WSTAR"), "w*");
  projecttest::ExpectEqualUpToSign(series.GetC(pls, nullptr)->GetMatrix(), reference.at("PLS_C"), "c");
  const std::string M = "M" + std::to_string(pls);
  EXPECT_EQ(projecttest::TableRowLabels(*plsP), (std::vector<std::string>{M + ".p[1]", M + ".p[2]", M + ".p[3]"}));

  // Columns: the 401 wavelengths in the data's order.
  for (const auto* table : {pcaP.get(), plsP.get()}) {
    const ColumnIDs& columns = table->GetColumnIDs();
    ASSERT_EQ(columns.Size(), 401);
    for (int j = 1; j <= columns.Size(); ++j) {
      const char* name = columns.GetColumnTerm(j)->GetName(project->GetVariables(), 1);
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(std::string(name), names[static_cast<std::size_t>(j)]) << j;
    }
  }

  // Centred-scaled coefficients of all components: the constant first.
  const auto coefficientTable = series.GetCoefficientsCenterdScaled(pls, 3, nullptr, TriState::No, TriState::No);
  const ColumnIDs& coefficientColumns = coefficientTable->GetColumnIDs();
  ASSERT_EQ(coefficientColumns.Size(), 402);
  const ColumnTerm& constant = *coefficientColumns.GetColumnTerm(1);
  ASSERT_EQ(constant.GetTermOrder(), 1);
  // The constant is a term of order 1 whose variable is the id the project's variables reserve for
  // it, so it can be told from a real variable by that id.
  EXPECT_EQ(constant.GetMotherVariable(1), 3262240002UL);
  EXPECT_EQ(project->GetVariables()->GetConstantInfoID(), 3262240002UL);
  for (int j = 2; j <= 402; ++j)
    EXPECT_EQ(std::string(coefficientColumns.GetColumnTerm(j)->GetName(project->GetVariables(), 1)),
              names[static_cast<std::size_t>(j) - 1])
        << j;
  const NCDataMatrix<float>* coefficients = &coefficientTable->GetMatrix();
  ASSERT_EQ(coefficients->SizeColumns(), 402);
  const NCDataMatrix<float>& cs = reference.at("PLS_CS");
  // The constant is compared with its sign and within a relative tolerance of 1e-4.
  EXPECT_NEAR((*coefficients)[1][1], cs[1][1], 1e-4 * std::fabs(cs[1][1])) << "constant";
  NCDataMatrix<float> b(1, 401, 0.0f), expectedB(1, 401, 0.0f);
  // Leaves the constant out of both sides, copying column j + 1 to j, so that the comparison
  // covers the 401 wavelengths alone.
  for (int j = 1; j <= 401; ++j) {
    b(1, j, (*coefficients)[1][j + 1]);
    expectedB(1, j, cs[1][j + 1]);
  }
  projecttest::ExpectEqualUpToSign(b, expectedB, "coefficients");

  struct Case {
    std::function<GetProjectData::Table()> member;
    const char* statistic;
    std::string label;
  };
  const std::string P = "M" + std::to_string(pca);
  // Each entry ties a member to its reference table and its row label. The lambdas hold references
  // to series and the model numbers, and run in the loop below.
  const std::vector<Case> cases = {
      {[&] { return series.GetR2X(pca); }, "PCA_R2X", P + ".R2X"},
      {[&] { return series.GetR2XCum(pca); }, "PCA_R2XCUM", P + ".R2X(cum)"},
      {[&] { return series.GetSSX(pca); }, "PCA_SSX", P + ".SSX"},
      {[&] { return series.GetR2X(pls); }, "PLS_R2X", M + ".R2X"},
      {[&] { return series.GetR2XCum(pls); }, "PLS_R2XCUM", M + ".R2X(cum)"},
      {[&] { return series.GetSSX(pls); }, "PLS_SSX", M + ".SSX"},
      {[&] { return series.GetR2Y(pls); }, "PLS_R2Y", M + ".R2Y"},
  };
  for (const Case& c : cases) {
    const auto table = c.member();
    const NCDataMatrix<float>& expected = reference.at(c.statistic);
    EXPECT_EQ(projecttest::TableRowLabels(*table), std::vector<std::string>{c.label});
    EXPECT_EQ(table->GetColumnIDs().GetNameSource(), ColumnIDs::ComponentSource) << c.statistic;
    ASSERT_EQ(table->GetMatrix().SizeColumns(), expected.SizeColumns()) << c.statistic;
    // The tolerance is relative for large values and absolute for small ones: an expected 0.5
    // allows 1e-4, an expected 2000 allows 0.2. Values near zero are thus not held to an
    // impossible accuracy.
    for (int j = 1; j <= expected.SizeColumns(); ++j)
      EXPECT_NEAR(table->GetMatrix()[1][j], expected[1][j], 1e-4 * std::max(1.0f, std::fabs(expected[1][j])))
          << c.statistic << " " << j;
  }
}

}  // namespace
