// The coefficient, VIP, scaling and lag matrices of a project's PLS models,
// checked against an independent fit (reference/seriesmatrix_coefficients.py)
// of the public oliveoil table and of a table with a lagged input, and the
// matrices of the project's OSC filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "model/options/NCModelOptions.h"
#include "model/pls/NCPLSModel.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/OnionModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/projection/NCYOrthogonalPLS.h"
#include "numeric/scaling/NCScale.h"
#include "platform/ncutil/NCError.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/tests/OliveOilTableSupport.h"
#include "project/tests/ProjectOnDiskFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/tests/ReferenceData.h"
#include "spectral/OSCModel.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::CreatedProject;
using projecttest::DataSetHold;
using projecttest::ExpectNearRows;
using projecttest::JackKnife;
using projecttest::ProjectHold;
using Matrix = NCDataMatrix<float>;

// The matrices the coefficient reference script wrote, by name.
std::map<std::string, Matrix> CoefficientReference() {
  return projecttest::ReadReferenceMatrices(projecttest::TestDataFile("seriesmatrix_coefficients.txt"));
}

// Each test starts with two fitted PLS models, olive and lagged, in one project, and compares what
// GetProjectDataMatrix returns for their numbers with the reference matrices or with the model
// object itself.
class GetProjectDataMatrixCoefficientsTest : public projecttest::ProjectOnDiskFixture {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(CreateProjectOnDisk("oz-series-coefficients", "Coefficients.otp"));
    // Set before the first model is added, since models take the project's options when they are
    // made. The seven rounds and the level of 0.95 are what the interval test counts on.
    NCModelOptions options = *project->GetProjectModelOptions();
    options.cvWhenFitting = true;
    options.cvRounds = 7;
    options.parameterConfidenceLevel = 0.95f;
    project->SetProjectModelOptions(options);
    reference = CoefficientReference();
    // The tests fetch matrices with at(), which throws for a missing name; a short or outdated
    // file is reported here instead.
    ASSERT_EQ(reference.size(), 13u) << "reference/seriesmatrix_coefficients.py writes thirteen matrices";
    oliveNumber = AddOliveOil();
    ASSERT_GT(oliveNumber, 0);
    olive = Fit(oliveNumber, 2);
    lagNumber = AddLaggedTable();
    ASSERT_GT(lagNumber, 0);
    lagged = Fit(lagNumber, 2);
  }

  // olive and lagged point at models whose uses are in held, so neither may be used after this
  // loop. The project goes last.
  void TearDown() override {
    for (ProjectionModel* model : held) model->DecrementUseCount();
    held.clear();
    RemoveProjectOnDisk();
  }

  // The public table: five chemical measurements as X, six sensory scores
  // as Y. The file has the sensory columns first and R's quoted names.
  int AddOliveOil(const char* name = "OliveOil") {
    // The name is a parameter so that a test can add the same table a second time to the same
    // project. Without the table, or without a data set, the result is 0.
    auto parts = projecttest::OliveOilParts(name);
    if (!parts) return 0;
    // A local hold: the data set is let go when the function returns, after the workset has been
    // saved.
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    if (dataSet.Get() == nullptr) return 0;
    return projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PLSModel);
  }

  // The script's table y, u, v; the model takes rows 5..24 with u, v and u
  // lagged 2 and 4 as X.
  int AddLaggedTable() {
    const Matrix& table = reference.at("LAG_TABLE");
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= table.SizeRows(); ++i) {
      ids.push_back({CString(("r" + std::to_string(i)).c_str())});
      // The order is y, u, v, as in the column list below, which makes the first column the
      // response.
      values.push_back({table[i][1], table[i][2], table[i][3]});
    }
    auto parts = projecttest::Parts("Lagged", {{"y", {}}, {"u", {}}, {"v", {}}}, ids, values);
    (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    if (dataSet.Get() == nullptr) return 0;
    WorksetSpec* spec = new WorksetSpec(dataSet.Get(), nullptr);
    spec->MakeDefaultWorkset(true);
    NCIntegralVector<int, -99> rows;
    // The longest lag is 4, so row 5 is the first with a value for each term: its u lagged 4 comes
    // from row 1.
    for (int i = 5; i <= table.SizeRows(); ++i) rows.push_back(i);
    spec->SetObservations(&rows);
    // The first X term of the default workset is u. Its variable is read before the lagged terms
    // are added to the same block.
    const NCIntegralVector<unsigned long, 0> mothers = spec->GetModelTerm(BlockE::XBlock, 1)->GetMotherVariables();
    // One term per lag. With u and v unlagged from the default workset this makes the four X terms
    // the lag test expects.
    for (int lag : {2, 4}) {
      NCIntegralVector<int, -99> lags;
      lags.push_back(lag);
      spec->AddTerm(new ModelTerm(&mothers, &lags, project->GetVariables()), BlockE::XBlock);
    }
    return SaveAsPlsModel(spec);
  }

  // The workset saved as a new PLS model, whose number it returns (0 when
  // it could not be saved); the workset is let go.
  int SaveAsPlsModel(WorksetSpec* spec) {
    // A negative number asks for the next free one. The number actually given is read back from
    // the workset after saving.
    spec->SetModelNumber(-1);
    OvPointer<PSData> data;
    PSPipe* pipe = spec->GetPipe(&data, 0, ModelTypeE::PLSModel, true, true, false);
    // The && keeps SaveWorkSet from being called without a pipe.
    const bool saved = pipe != nullptr && project->SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr,
                                                               ModelTypeE::PLSModel, false, 0);
    // Read before the workset is let go below, as the object may not exist after that.
    const int number = spec->GetModelNumber();
    if (pipe != nullptr) pipe->DecrementUseCount();
    spec->DecrementUseCount();
    return saved ? number : 0;
  }

  // y over u and v with the X terms u, v, u*u and u*v (and u*u*v when
  // cubic): the expanded terms have a scaling of their own on top of that of
  // their factors.
  int AddQuadraticTable(bool cubic) {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 20; ++i) {
      // The prefix keeps the observation names of the two tables apart, because one test adds both
      // to the same project.
      ids.push_back({CString(((cubic ? "c" : "q") + std::to_string(i)).c_str())});
      // A sawtooth plus a slow rise, so u does not repeat: i = 8 gives 1 + 2 = 3 and i = 1 gives
      // 1.25.
      const float u = static_cast<float>(i % 7) + 0.25f * static_cast<float>(i);
      // Runs through five values from -1.5 to 2.5; for i = 8 it is 24 % 5 - 1.5 = 2.5.
      const float v = static_cast<float>((3 * i) % 5) - 1.5f;
      // A square leaves 0 or 1 when divided by 3, so the noise is -0.1 for each third row and 0
      // for the others. It is fixed, and the test gives the same numbers in each run.
      const float noise = 0.1f * static_cast<float>((i * i) % 3 - 1);
      values.push_back({1.0f + 2.0f * u - v + 0.3f * u * u + 0.5f * u * v + noise, u, v});
    }
    auto parts =
        projecttest::Parts(cubic ? "Cubic" : "Quadratic", {{"y", {}}, {"u", {}}, {"v", {}}}, ids, values);
    (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    if (dataSet.Get() == nullptr) return 0;
    WorksetSpec* spec = new WorksetSpec(dataSet.Get(), nullptr);
    spec->MakeDefaultWorkset(true);
    // The default workset has u as its first and v as its second X term. The expanded terms are
    // built from these variable IDs, not from the positions of the terms.
    const unsigned long u = spec->GetModelTerm(BlockE::XBlock, 1)->GetMotherVariable(1);
    const unsigned long v = spec->GetModelTerm(BlockE::XBlock, 2)->GetMotherVariable(1);
    // The first pass gives u*u and the second u*v: a term is the product of the variables in its
    // list, and a variable listed twice is squared.
    for (unsigned long second : {u, v}) {
      NCIntegralVector<unsigned long, 0> mothers(1, u);
      mothers.push_back(second);
      spec->AddTerm(new ModelTerm(&mothers, nullptr, project->GetVariables()), BlockE::XBlock);
    }
    if (cubic) {
      // The list u, u, v makes the third-order term u*u*v.
      NCIntegralVector<unsigned long, 0> mothers(1, u);
      mothers.push_back(u);
      mothers.push_back(v);
      spec->AddTerm(new ModelTerm(&mothers, nullptr, project->GetVariables()), BlockE::XBlock);
    }
    return SaveAsPlsModel(spec);
  }

  // Returns a model that the fixture owns through held; a caller must not release it. The results
  // of NextComponent are not looked at, so the tests that depend on two components check
  // GetComponents themselves.
  ProjectionModel* Fit(int number, int components) {
    ProjectionModel* model = project->GetModel(number);
    if (model == nullptr) return nullptr;
    held.push_back(model);
    auto* onion = dynamic_cast<OnionModel*>(model);
    for (int a = 1; onion != nullptr && a <= components; ++a) onion->NextComponent(nullptr, true, false);
    // Told to the project after the last component and before the model is read by its number.
    project->ComponentsChanged(number);
    return model;
  }

  std::vector<ProjectionModel*> held;
  std::map<std::string, Matrix> reference;
  int oliveNumber = 0;
  int lagNumber = 0;
  // Borrowed pointers, valid while held has its entries.
  ProjectionModel* olive = nullptr;
  ProjectionModel* lagged = nullptr;
};

TEST_F(GetProjectDataMatrixCoefficientsTest, CoefficientsOfEveryKindEqualAnIndependentFit) {
  ASSERT_NE(olive, nullptr);
  ASSERT_EQ(olive->GetComponents(), 2);
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  // A null list of responses asks for all of them, in the order of the model. The accessor returns
  // one row per response.
  ExpectNearRows(*accessor.GetCoefficientsCenterdScaledMatrix(oliveNumber, 2, nullptr, TriState::No, TriState::No),
                 reference.at("OLIVE_CS"), "centred-scaled");
  ExpectNearRows(*accessor.GetCoefficientsMatrix(oliveNumber, 2, nullptr, TriState::No), reference.at("OLIVE_UNSCALED"),
                 "unscaled");
  ExpectNearRows(*accessor.GetCoefficientsCenterdMatrix(oliveNumber, 2, nullptr, TriState::No),
                 reference.at("OLIVE_CENTERED"), "centred");
  ExpectNearRows(*accessor.GetCoefficientsMLRMatrix(oliveNumber, 2, nullptr, TriState::No), reference.at("OLIVE_MLR"),
                 "MLR");

  // Listed responses in the caller's order, repeated, and a term that is not
  // a response keeps a missing row.
  const PredictiveModel& pls = *olive->GetPredictiveModel();
  const ColumnTerms& yTerms = *pls.GetYTerms();
  ColumnTerms listed;
  // The third and the first response, then an X term. The rows of the result have to follow this
  // list and not the order of the model.
  listed.AppendTerm(yTerms[3]);
  listed.AppendTerm(yTerms[1]);
  listed.AppendTerm((*olive->GetXTerms())[2]);
  const auto picked = accessor.GetCoefficientsMLRMatrix(oliveNumber, 2, &listed, TriState::No);
  ASSERT_EQ(picked->SizeRows(), 3);
  ASSERT_EQ(picked->SizeColumns(), 6);
  const Matrix& mlr = reference.at("OLIVE_MLR");
  for (int j = 1; j <= 6; ++j) {
    // Column 1 is the constant, followed by the five X terms. The tolerance scales with the
    // constant of the same response, so small coefficients of a response with a large constant are
    // not held to an unreachable precision.
    EXPECT_NEAR((*picked)[1][j], mlr[3][j], 1e-4 * std::fabs(mlr[3][1])) << j;
    EXPECT_NEAR((*picked)[2][j], mlr[1][j], 1e-4 * std::fabs(mlr[1][1])) << j;
    EXPECT_EQ((*picked)[3][j], -99.0f) << j;
  }

  // The rotation of the model passes through.
  const auto rotated =
      accessor.GetCoefficientsRotatedMatrix(oliveNumber, 2, nullptr, TriState::No, nullptr, PredictiveModel::MLR);
  // The model has the terms in rows and the responses in columns; the accessor returns them the
  // other way round. The values are only passed on, so they are compared exactly with the indexes
  // swapped.
  const Matrix rotatedModel = pls.GetRegressionCoefficientsRotated(2, PredictiveModel::MLR, TriState::No);
  ASSERT_EQ(rotated->SizeRows(), rotatedModel.SizeColumns());
  for (int i = 1; i <= rotated->SizeRows(); ++i)
    for (int k = 1; k <= rotated->SizeColumns(); ++k) EXPECT_EQ((*rotated)[i][k], rotatedModel[k][i]);
}

// The coefficients in the variables' own units, constant included, applied
// to the data's values of u, v, u*u and u*v, give the model's fitted y in
// its own units: the squared and cross terms' centring and scaling are
// expanded into their factors' coefficients and the constant.
TEST_F(GetProjectDataMatrixCoefficientsTest, UnscaledCoefficientsOfSquaredAndCrossTermsPredictFromRawValues) {
  for (const bool cubic : {false, true}) {
    SCOPED_TRACE(cubic ? "with u*u*v" : "u*u and u*v");
    // The terms u, v, u*u and u*v, with u*u*v as a fifth in the cubic case.
    const int K = cubic ? 5 : 4;
    const int number = AddQuadraticTable(cubic);
    ASSERT_GT(number, 0);
    ProjectionModel* model = Fit(number, 2);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetComponents(), 2);
    const PredictiveModel& pls = *model->GetPredictiveModel();
    const ColumnTerms& terms = *model->GetXTerms();
    ASSERT_EQ(terms.Size(), K);
    // Row 1 is the constant, so term k stands in row k + 1.
    const Matrix B = pls.GetRegressionCoefficients(2, PredictiveModel::Unscaled, TriState::No, TriState::No);
    ASSERT_EQ(B.SizeRows(), K + 1);
    const Matrix fitted = pls.GetYPred(2, TriState::Yes, TriState::Yes);
    const Matrix x = model->GetXVariables(true, true, TriState::No, TriState::No);
    ASSERT_EQ(fitted.SizeRows(), 20);
    ASSERT_EQ(x.SizeRows(), 20);
    // The single-factor terms' columns hold u and v as in the data.
    std::map<unsigned long, int> column;
    // Maps the variable ID to the column of its unlagged single term. The raw values are then
    // found by variable, so the test does not depend on where the model puts its terms.
    for (int k = 1; k <= K; ++k)
      if (terms[k].GetTermOrder() == 1) column[terms[k].GetMotherVariable(1)] = k;
    ASSERT_EQ(column.size(), 2u);
    for (int i = 1; i <= 20; ++i) {
      // Starts from the constant and adds coefficient times product for each term. With u = 3 and
      // v = 2.5 the term u*u contributes 9 times its coefficient and u*v 7.5 times. Sums are kept
      // in double so that rounding here does not add to that of the coefficients.
      double y = B[1][1];
      for (int k = 1; k <= K; ++k) {
        double value = 1.0;
        // The factors of a term are looked up one by one, so a squared variable finds the same
        // column twice.
        for (int f = 1; f <= terms[k].GetTermOrder(); ++f) value *= x[i][column.at(terms[k].GetMotherVariable(f))];
        y += static_cast<double>(B[k + 1][1]) * value;
      }
      // Relative for fitted values above 1 and absolute below, because the coefficients are floats
      // and u*u reaches values far larger than u.
      EXPECT_NEAR(y, fitted[i][1], 2e-3 * std::max(1.0, std::fabs(static_cast<double>(fitted[i][1])))) << i;
    }
  }
}

TEST_F(GetProjectDataMatrixCoefficientsTest, ScalingWeightsAndOffsetsOfXAndY) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  ExpectNearRows(*accessor.GetXWeightsMatrix(oliveNumber, nullptr, TriState::No), reference.at("OLIVE_XWEIGHTS"),
                 "x weights");
  ExpectNearRows(*accessor.GetXOffsetsMatrix(oliveNumber, nullptr, TriState::No), reference.at("OLIVE_XOFFSETS"),
                 "x offsets");
  ExpectNearRows(*accessor.GetYWeightsMatrix(oliveNumber), reference.at("OLIVE_YWEIGHTS"), "y weights");
  ExpectNearRows(*accessor.GetYOffsetsMatrix(oliveNumber), reference.at("OLIVE_YOFFSETS"), "y offsets");
}

TEST_F(GetProjectDataMatrixCoefficientsTest, VIPPerComponentInListOrderWithMeanSquareOne) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const auto all = accessor.GetVIPMatrix(oliveNumber, nullptr, TriState::No);
  ExpectNearRows(*all, reference.at("OLIVE_VIP"), "VIP");
  for (int a = 1; a <= all->SizeRows(); ++a) {
    // VIP is scaled so that the mean of its squares over the terms is 1 for any number of
    // components; for five terms the squares add up to 5. This holds without the reference file.
    double mean = 0.0;
    for (int k = 1; k <= all->SizeColumns(); ++k) mean += (*all)[a][k] * (*all)[a][k];
    EXPECT_NEAR(mean / all->SizeColumns(), 1.0, 1e-5) << a;
  }
  // Out of order and with a component too many: the rows must follow the list, and component 3
  // must give a missing row instead of an error.
  const std::list<int> order{2, 1, 3};
  const auto picked = accessor.GetVIPMatrix(oliveNumber, &order, TriState::No);
  ASSERT_EQ(picked->SizeRows(), 3);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ((*picked)[1][k], (*all)[2][k]);
    EXPECT_EQ((*picked)[2][k], (*all)[1][k]);
    EXPECT_EQ((*picked)[3][k], -99.0f) << "component 3 is beyond the model";
  }
  // An empty list is not the same as a null one: it asks for no components and gives no rows,
  // while null gives all.
  const std::list<int> none;
  EXPECT_EQ(accessor.GetVIPMatrix(oliveNumber, &none, TriState::No)->SizeRows(), 0);
}

TEST_F(GetProjectDataMatrixCoefficientsTest, IntervalsAreTTimesTheJackKnifeErrorOfTheRounds) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  // The factor between a standard error and its interval, taken from the reference and not
  // computed here.
  const float t = reference.at("STUDENT_T")[1][1];
  // The degrees of freedom equal the number of rounds, 7, and not one less; the t value depends on
  // it.
  ASSERT_EQ(accessor.GetcvSEDF(oliveNumber, 2), 7.0f);
  const PredictiveModel& pls = *olive->GetPredictiveModel();
  const ColumnTerms& yTerms = *pls.GetYTerms();

  const auto ci = accessor.GetCoefficientsCenterdScaledCIMatrix(oliveNumber, 2, nullptr, TriState::No);
  ASSERT_NE(ci, nullptr);
  ASSERT_EQ(ci->SizeRows(), 6);
  ASSERT_EQ(ci->SizeColumns(), 6);
  for (int i = 1; i <= 6; ++i) {
    // One row per round for a single response. JackKnife forms the standard error from these rows
    // independently, and the accessor's error and interval are both checked against it.
    const auto rounds = accessor.GetCoefficientsCenterdScaledcvMatrix(oliveNumber, 2, yTerms[i], nullptr, TriState::No);
    ASSERT_EQ(rounds->SizeRows(), 7);
    const std::vector<double> se = JackKnife(*rounds);
    const auto seRow = accessor.GetCoefficientsCenterdScaledcvSEMatrix(oliveNumber, 2, yTerms[i], TriState::No);
    for (int j = 1; j <= 6; ++j) {
      // se counts from 0 and the matrices from 1. The small absolute part of the tolerance keeps
      // errors near zero from demanding an exact match.
      EXPECT_NEAR((*seRow)[1][j], se[j - 1], 1e-5 + 1e-4 * se[j - 1]) << i << "," << j;
      EXPECT_NEAR((*ci)[i][j], t * se[j - 1], 1e-5 + 1e-4 * se[j - 1]) << i << "," << j;
    }
  }
  // Round 7 exists and round 8 does not, so the list gives one real and one missing row.
  const std::list<int> roundList{7, 8};
  const auto two = accessor.GetCoefficientsCenterdScaledcvMatrix(oliveNumber, 2, yTerms[1], &roundList, TriState::No);
  ASSERT_EQ(two->SizeRows(), 2);
  EXPECT_EQ((*two)[2][1], -99.0f) << "there is no eighth round";

  const auto vipRounds = accessor.GetVIPcvMatrix(oliveNumber, 2, nullptr, TriState::No);
  ASSERT_EQ(vipRounds->SizeRows(), 7);
  const std::vector<double> vipSE = JackKnife(*vipRounds);
  // Here 0 stands for the number of components the model has, which is 2; the comparison with
  // vipCI2 below is therefore exact.
  const auto vipCI = accessor.GetVIPCIMatrix(oliveNumber, 0, TriState::No);
  ASSERT_NE(vipCI, nullptr);
  ASSERT_EQ(vipCI->SizeRows(), 1);
  ASSERT_EQ(vipCI->SizeColumns(), 5);
  const auto vipCI2 = accessor.GetVIPCIMatrix(oliveNumber, 2, TriState::No);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_NEAR((*vipCI)[1][k], t * vipSE[k - 1], 1e-5 + 1e-4 * vipSE[k - 1]) << k;
    EXPECT_EQ((*vipCI)[1][k], (*vipCI2)[1][k]) << "component count 0 is the model's";
  }

  // An empty list of responses gives no matrix at all, whereas an empty list of components for VIP
  // gives one without rows.
  const ColumnTerms empty;
  EXPECT_EQ(accessor.GetCoefficientsCenterdScaledCIMatrix(oliveNumber, 2, &empty, TriState::No), nullptr);

  // A term that is not a response gives missing rounds and errors.
  const ColumnTerm& x = (*olive->GetXTerms())[1];
  // The sizes stay those of a real response, seven rounds and six columns, with each value
  // missing.
  const auto notRounds = accessor.GetCoefficientsCenterdScaledcvMatrix(oliveNumber, 2, x, nullptr, TriState::No);
  const auto notSE = accessor.GetCoefficientsCenterdScaledcvSEMatrix(oliveNumber, 2, x, TriState::No);
  ASSERT_EQ(notRounds->SizeRows(), 7);
  ASSERT_EQ(notSE->SizeRows(), 1);
  ASSERT_EQ(notSE->SizeColumns(), 6);
  for (int j = 1; j <= 6; ++j) {
    EXPECT_EQ((*notSE)[1][j], -99.0f);
    for (int r = 1; r <= 7; ++r) EXPECT_EQ((*notRounds)[r][j], -99.0f);
  }
}

TEST_F(GetProjectDataMatrixCoefficientsTest, NoIntervalsWithoutCrossValidationOrWithTheLevelHidden) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  // A copy by value, so that the model's options can be put back after the level has been set to
  // 0.
  const NCModelOptions original = *olive->GetModelOptions();
  NCModelOptions hidden = original;
  hidden.parameterConfidenceLevel = 0.0f;
  olive->SetModelOptions(&hidden);
  // The model object is passed along with the number, as it is the one whose options were changed.
  const PredictiveModel* pls = olive->GetPredictiveModel();
  EXPECT_EQ(accessor.GetCoefficientsCenterdScaledCIMatrix(oliveNumber, 2, nullptr, TriState::No, pls), nullptr);
  EXPECT_EQ(accessor.GetVIPCIMatrix(oliveNumber, 2, TriState::No, pls), nullptr);
  // With the level restored the interval is back, which shows that the level alone had hidden it
  // and the cross-validation results were still there.
  olive->SetModelOptions(&original);
  EXPECT_NE(accessor.GetVIPCIMatrix(oliveNumber, 2, TriState::No, pls), nullptr);

  // Changed before the new model is made, since a model takes the project's options at that point.
  // This model has no rounds at all, so its intervals are missing for another reason than above.
  NCModelOptions plain = *project->GetProjectModelOptions();
  plain.cvWhenFitting = false;
  project->SetProjectModelOptions(plain);
  const int number = AddOliveOil("Uncrossed");
  ASSERT_GT(number, 0);
  ASSERT_NE(Fit(number, 2), nullptr);
  EXPECT_EQ(accessor.GetCoefficientsCenterdScaledCIMatrix(number, 2, nullptr, TriState::No), nullptr);
  EXPECT_EQ(accessor.GetVIPCIMatrix(number, 0, TriState::No), nullptr);
}

TEST_F(GetProjectDataMatrixCoefficientsTest, LagMatricesAndImpulseResponseOfALaggedInput) {
  ASSERT_NE(lagged, nullptr);
  ASSERT_EQ(lagged->GetComponents(), 2);
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const ColumnTerms& xTerms = *lagged->GetXTerms();
  ASSERT_EQ(xTerms.Size(), 4);
  // The unlagged u; GetLaggedTerms finds the terms of the same variable at other lags from it.
  const ColumnTerm& u = xTerms[1];
  const std::unique_ptr<std::list<int>> positions = xTerms.GetLaggedTerms(u);
  ASSERT_EQ(positions->size(), 3u) << "u at the lags 0, 2 and 4";
  const ColumnTerm& y = (*lagged->GetPredictiveModel()->GetYTerms())[1];

  const auto coefficients = accessor.GetCoeffCSLagMatrix(lagNumber, 2, u, y);
  ExpectNearRows(*coefficients, reference.at("LAG_CS"), "lagged coefficients");
  const auto impulse = accessor.GetImpulseResponseMatrix(lagNumber, 2, u, 0, 4, nullptr);
  ExpectNearRows(*impulse, reference.at("LAG_IMPULSE"), "impulse response", 2e-4);
  // The same response twice has to give two rows. The end lag 2 leaves the lags 0 and 2, hence two
  // columns.
  const std::list<int> twice{1, 1};
  const auto shorter = accessor.GetImpulseResponseMatrix(lagNumber, 2, u, 0, 2, &twice);
  ASSERT_EQ(shorter->SizeRows(), 2);
  EXPECT_EQ(shorter->SizeColumns(), 2) << "the lags up to the end lag";
  // The start lag 1 is not one of the lags of u, and the message has to name those that are.
  EXPECT_NE(Message([&] { accessor.GetImpulseResponseMatrix(lagNumber, 2, u, 1, 4, nullptr); }).find("0, 2 and 4"),
            std::string::npos);

  // The per-lag values are the model's values of those terms.
  const PredictiveModel& pls = *lagged->GetPredictiveModel();
  const Matrix w = pls.GetW(TriState::No);
  const Matrix wStar = pls.GetWStar(TriState::No);
  const Matrix p = lagged->GetP(TriState::No);
  const NCDataVector<float> vip = pls.GetVIP(2, TriState::No);
  const NCDataVector<float> se = pls.GetRegressionCoefficientCVStdDev(2, 1, TriState::No);
  const auto wLag = accessor.GetWLagMatrix(lagNumber, 2, u);
  const auto wStarLag = accessor.GetWStarLagMatrix(lagNumber, 1, u);
  const auto pLag = accessor.GetPLagMatrix(lagNumber, 2, u);
  const auto vipLag = accessor.GetVIPLagMatrix(lagNumber, 2, u);
  const auto seLag = accessor.GetCoeffCScvSELagMatrix(lagNumber, 2, u, y, TriState::No);
  // l is the column in the lag matrix and k the position of that term among the X terms of the
  // model. The values are copied and not recomputed, so they are compared exactly.
  int l = 0;
  for (int k : *positions) {
    ++l;
    EXPECT_EQ((*wLag)[1][l], w[2][k]);
    // Asked for component 1 where the others use 2, so a component number that is ignored would
    // show.
    EXPECT_EQ((*wStarLag)[1][l], wStar[1][k]);
    EXPECT_EQ((*pLag)[1][l], p[2][k]);
    EXPECT_EQ((*vipLag)[1][l], vip[k]);
    // The vector of errors starts with the constant, so term k is at k + 1; VIP has no constant
    // and uses k itself.
    EXPECT_EQ((*seLag)[1][l], se[k + 1]);
  }

  // A response the model does not have gives missing values; a variable
  // without terms, no columns.
  const auto notAResponse = accessor.GetCoeffCSLagMatrix(lagNumber, 2, u, xTerms[2]);
  ASSERT_EQ(notAResponse->SizeColumns(), 3);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ((*notAResponse)[1][c], -99.0f);
  // y is a response and has no X term at any lag, which gives one row with no columns and not an
  // error.
  const auto absent = accessor.GetWLagMatrix(lagNumber, 2, y);
  EXPECT_EQ(absent->SizeRows(), 1);
  EXPECT_EQ(absent->SizeColumns(), 0);
}

// An OSC filter of twelve observations whose first component takes 60 % of
// the sum of squares: X = a p1' + b p2' with a orthogonal to b and to Y = b,
// |a|^2 = 1.5 |b|^2.
OSCModel* FortyPercentFilter() {
  const int N = 12, K = 4;
  NCDataMatrix<float> x(N, K, 0.0f), y(N, 1, 0.0f);
  NCStringVector xNames, yNames, obsNames;
  // Both loadings have length 1, as 4 * 0.25 = 1, and their product is 0.25 - 0.25 + 0.25 - 0.25 =
  // 0. The sums of squares of the two parts therefore add up to that of X.
  NCScale xScale(K), yScale(1);
  // Centred, orthogonal scores: a alternates in pairs, b in sign.
  const double p1[K] = {0.5, 0.5, 0.5, 0.5}, p2[K] = {0.5, -0.5, 0.5, -0.5};
  for (int r = 1; r <= N; ++r) {
    // Runs -1, 1, -1 and so on; over twelve rows it sums to 0 and its square sums to 12.
    const double b = (r % 2 == 0 ? 1.0 : -1.0);
    // Two rows with plus, two with minus. Within a pair b changes sign while a does not, so the
    // two are orthogonal. Its square sums to 1.5 * 12 = 18, which is 60 % of 18 + 12 = 30.
    const double a = std::sqrt(1.5) * ((r - 1) / 2 % 2 == 0 ? 1.0 : -1.0);
    y(r, 1, static_cast<float>(b));
    for (int c = 0; c < K; ++c) x(r, c + 1, static_cast<float>(a * p1[c] + b * p2[c]));
    obsNames.push_back(CString(("O" + std::to_string(r)).c_str()));
  }
  for (int c = 1; c <= K; ++c) {
    xNames.push_back(CString(("X" + std::to_string(c)).c_str()));
    // Centring only: the columns already have mean 0, and scaling to unit variance could change
    // the 60 % share.
    xScale.SetType(c, NCScale::ScaleCenter);
  }
  yNames.push_back(CString("Y"));
  yScale.SetType(1, NCScale::ScaleCenter);
  auto* osc = new OSCModel(&x, &y, {&xNames}, {&yNames}, {&obsNames}, nullptr, nullptr, &xScale, &yScale, 0);
  // The one component takes out the part along p1, which is orthogonal to Y, and leaves the part
  // that carries b.
  osc->NextComponent();
  // The caller owns the filter and has to let it go; the test does so through an OvPointer.
  return osc;
}

TEST_F(GetProjectDataMatrixCoefficientsTest, OSCMatricesOfTheGivenOrTheProjectsFilter) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  // The text expected when neither the call nor the project supplies a filter. It is checked
  // first, before the project gets one below.
  const std::string noFilter =
      "Could not read the OSC model.\nThe project does not have an OSC model or the file is corrupt.";
  EXPECT_EQ(Message([&] { accessor.GetOSCOverViewMatrix(nullptr); }), noFilter);
  EXPECT_EQ(Message([&] { accessor.GetOSCScoresMatrix(nullptr); }), noFilter);

  OvPointer<OSCModel, MemberFuncDeleter<OSCModel>> filter(FortyPercentFilter());
  ASSERT_EQ(filter->GetComponents(), 1);
  // Compared after the call: a filter that is handed in must come back with the same number of
  // uses, or it would leak or vanish too early.
  const int uses = filter->GetUseCount();
  const auto overview = accessor.GetOSCOverViewMatrix(nullptr, filter.Get());
  EXPECT_EQ(filter->GetUseCount(), uses);
  ASSERT_EQ(overview->SizeRows(), 1);
  ASSERT_EQ(overview->SizeColumns(), 3);
  // The sum of squares that remains, in per cent: 12 of 30. The angle and the eigenvalue beside it
  // are taken from the filter unchanged.
  EXPECT_NEAR((*overview)[1][1], 40.0f, 1e-3);
  EXPECT_EQ((*overview)[1][2], filter->GetTAngle(1));
  EXPECT_EQ((*overview)[1][3], filter->GetEigenValue(1));

  const NCYOrthogonalPLS& projection = *filter->GetOSC();
  EXPECT_TRUE(*accessor.GetOSCScoresMatrix(nullptr, filter.Get()) == *projection.GetTprim());
  EXPECT_TRUE(*accessor.GetOSCPMatrix(nullptr, filter.Get()) == *projection.GetPprim());
  EXPECT_TRUE(*accessor.GetOSCWMatrix(nullptr, filter.Get()) == *projection.GetWprim());
  // GetWStarPrim returns the matrix itself, while the three getters above return pointers to
  // theirs.
  EXPECT_TRUE(*accessor.GetOSCWStarMatrix(nullptr, filter.Get()) == projection.GetWStarPrim());
  // The filter has one component, so 2 gives a missing first row and 1 the real second one, in the
  // order of the list.
  const std::list<int> beyond{2, 1};
  const auto scores = accessor.GetOSCScoresMatrix(&beyond, filter.Get());
  ASSERT_EQ(scores->SizeRows(), 2);
  EXPECT_EQ((*scores)[1][1], -99.0f);
  EXPECT_EQ((*scores)[2][1], (*projection.GetTprim())[1][1]);

  // The project's own filter once it has one, read back from its stream.
  project->SetTransformState(1);
  // Once the filter is stored, the same call without a filter that gave the error above has to
  // succeed. The remaining sum of squares shows that it is this filter that was read back.
  ASSERT_TRUE(project->SaveSpectralModel(filter.Get(), NCProjectBase::OSCModelStream));
  const auto stored = accessor.GetOSCOverViewMatrix(nullptr);
  ASSERT_EQ(stored->SizeRows(), 1);
  EXPECT_NEAR((*stored)[1][1], 40.0f, 1e-3);
}

}  // namespace
