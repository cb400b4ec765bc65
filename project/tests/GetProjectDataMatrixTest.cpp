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
#include "model/opls/NCOPLSModel.h"
#include "model/pca/NCPCModel.h"
#include "model/pls/NCPLSModel.h"
#include "numeric/stats/Sta.h"
#include "platform/ncutil/NCError.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/tests/ProjectTestSupport.h"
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
};

NCDataMatrix<float> MatrixOfRows(const std::vector<std::vector<float>>& rows) {
  NCDataMatrix<float> m(static_cast<int>(rows.size()), rows.empty() ? 0 : static_cast<int>(rows[0].size()), 0.0f);
  for (int i = 1; i <= m.SizeRows(); ++i)
    for (int j = 1; j <= m.SizeColumns(); ++j) m(i, j, rows[i - 1][j - 1]);
  return m;
}

void ExpectRowEquals(const NCDataMatrix<float>& actual, int i, const NCDataMatrix<float>& expected, int k) {
  ASSERT_EQ(actual.SizeColumns(), expected.SizeColumns());
  for (int j = 1; j <= actual.SizeColumns(); ++j) EXPECT_FLOAT_EQ(actual[i][j], expected[k][j]) << i << "," << j;
}

void ExpectMissingRow(const NCDataMatrix<float>& actual, int i) {
  for (int j = 1; j <= actual.SizeColumns(); ++j) EXPECT_EQ(actual[i][j], -99.0f) << i << "," << j;
}

TEST(GetProjectDataMatrixFill, ListedRowsInOrderWithMissingRowsOutsideTheMatrix) {
  const NCDataMatrix<float> full = MatrixOfRows({{1, 2}, {3, 4}, {5, 6}});
  const std::list<int> listed{2, 9, 1, 0, -1};
  const NCDataMatrix<float> picked = GetProjectDataMatrix::FillMatrix(full, &listed);
  ASSERT_EQ(picked.SizeRows(), 5);
  ExpectRowEquals(picked, 1, full, 2);
  ExpectMissingRow(picked, 2);
  ExpectRowEquals(picked, 3, full, 1);
  ExpectMissingRow(picked, 4);
  ExpectMissingRow(picked, 5);

  EXPECT_TRUE(GetProjectDataMatrix::FillMatrix(full, nullptr) == full);
  const std::list<int> none;
  const NCDataMatrix<float> empty = GetProjectDataMatrix::FillMatrix(full, &none);
  EXPECT_EQ(empty.SizeRows(), 0);
  EXPECT_EQ(empty.SizeColumns(), 2);
}

class GetProjectDataMatrixTest : public ::testing::Test, protected ProjectFileOnDisk {
protected:
  void SetUp() override {
    ASSERT_TRUE(CreateProjectFile("oz-series-matrix", "Matrix.otp"));
    ASSERT_TRUE(OpenSource());
    project = CreatedProject(*source);
    ASSERT_NE(project.Get(), nullptr);
    NCModelOptions options = *project->GetProjectModelOptions();
    options.cvWhenFitting = true;
    project->SetProjectModelOptions(options);
    // The response must be marked in the primary dataset.
    plsNumber = AddModel("Response", ModelTypeE::PLSModel, true);
    ASSERT_GT(plsNumber, 0);
    pcaNumber = AddModel("Plain", ModelTypeE::PCA_X, false);
    ASSERT_GT(pcaNumber, 0);
    oplsNumber = AddModel("Orthogonal", ModelTypeE::OPLSModel, true);
    ASSERT_GT(oplsNumber, 0);
    Fit(pcaNumber, 3);
    Fit(plsNumber, 2);
    Fit(oplsNumber, 3);
    ASSERT_TRUE(project->Save());
  }

  void TearDown() override {
    if (project.Get() != nullptr) project->RemoveProject();
    project = ProjectHold();
    RemoveProjectFile();
  }

  // A dataset of 15 observations and 5 variables with its default workset
  // as a new model; with a response, the first column is it.
  int AddModel(const char* name, ModelTypeE::CombinedType type, bool withResponse) {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 15; ++i) {
      ids.push_back({CString((std::string(name) + std::to_string(i)).c_str())});
      const float a = static_cast<float>(i), b = static_cast<float>(i * i % 7), c = static_cast<float>((i * 5) % 11);
      values.push_back({2.0f * a - b + 0.1f * static_cast<float>(i % 2), a, b, c, static_cast<float>(i % 3)});
    }
    auto parts = projecttest::Parts(name, {{"Y", {}}, {"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}, ids, values);
    if (withResponse) (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    if (dataSet.Get() == nullptr) return 0;
    WorksetSpec* spec = new WorksetSpec(dataSet.Get(), nullptr);
    spec->MakeDefaultWorkset(true);
    spec->SetModelNumber(-1);
    OvPointer<PSData> data;
    PSPipe* pipe = spec->GetPipe(&data, 0, type, true, true, false);
    const bool saved =
        pipe != nullptr && project->SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr, type, false, 0);
    const int number = spec->GetModelNumber();
    if (pipe != nullptr) pipe->DecrementUseCount();
    spec->DecrementUseCount();
    return saved ? number : 0;
  }

  void Fit(int number, int components) {
    ProjectionModel* model = project->GetModel(number);
    ASSERT_NE(model, nullptr);
    // The model stays loaded: its use count shows what the accessor leaves.
    held.push_back(model);
    auto* onion = dynamic_cast<OnionModel*>(model);
    ASSERT_NE(onion, nullptr);
    for (int a = 1; a <= components; ++a) ASSERT_TRUE(onion->NextComponent(nullptr, true, false)) << a;
    ASSERT_EQ(model->GetComponents(), components);
    project->ComponentsChanged(number);
  }

  // The use count of a model the fixture holds.
  int UsesOf(int number) const {
    const ProjectionModel* model = project->GetModel(number);
    if (model == nullptr) return -1;
    model->DecrementUseCount();
    return model->GetUseCount();
  }

  std::string Message(const std::function<void()>& call) const {
    try {
      call();
    } catch (const NCError& error) {
      return static_cast<const char*>(error.Why());
    }
    return "(no error)";
  }

  ProjectHold project;
  std::vector<ProjectionModel*> held;
  int pcaNumber = 0;
  int plsNumber = 0;
  int oplsNumber = 0;

public:
  ~GetProjectDataMatrixTest() override {
    for (ProjectionModel* model : held) model->DecrementUseCount();
  }
};

TEST_F(GetProjectDataMatrixTest, WrongKindsAndMissingObjectsRaiseTheirTextsAndLeaveUseCountsAsTheyWere) {
  OpenAccessor accessor(project.Get(), nullptr, false);
  const int pcaUses = UsesOf(pcaNumber);
  const int plsUses = UsesOf(plsNumber);
  ASSERT_GT(pcaUses, 0);
  ASSERT_GT(plsUses, 0);
  const int p = pcaNumber, q = plsNumber;
  struct Case {
    std::function<void()> call;
    std::string text;
  };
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
  for (const Case& c : cases) {
    EXPECT_EQ(Message(c.call), c.text);
    EXPECT_EQ(UsesOf(pcaNumber), pcaUses) << c.text;
    EXPECT_EQ(UsesOf(plsNumber), plsUses) << c.text;
  }
}

TEST_F(GetProjectDataMatrixTest, LoadedObjectsAreReleasedAfterEachCall) {
  OpenAccessor accessor(project.Get(), nullptr, false);
  const int pcaUses = UsesOf(pcaNumber);
  const int plsUses = UsesOf(plsNumber);
  {
    auto model = accessor.GetPCModel(pcaNumber);
    EXPECT_EQ(UsesOf(pcaNumber), pcaUses + 1);
    auto predictive = accessor.GetPredictiveModel(plsNumber);
    EXPECT_NE(predictive.model, nullptr);
    EXPECT_EQ(UsesOf(plsNumber), plsUses + 1);
    auto dataSet = accessor.GetDataSet(1);
    EXPECT_NE(dataSet.Get(), nullptr);
  }
  EXPECT_EQ(UsesOf(pcaNumber), pcaUses);
  EXPECT_EQ(UsesOf(plsNumber), plsUses);
  accessor.GetTMatrix(pcaNumber, nullptr);
  accessor.GetPCMatrix(plsNumber, nullptr, TriState::No);
  accessor.GetCcvSEMatrix(plsNumber, 1);
  EXPECT_EQ(UsesOf(pcaNumber), pcaUses);
  EXPECT_EQ(UsesOf(plsNumber), plsUses);
}

TEST_F(GetProjectDataMatrixTest, ComponentMatricesAreTheModelsRowsInListOrder) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  EXPECT_EQ(accessor.GetNumComp(pcaNumber), 3);
  EXPECT_EQ(accessor.GetModelNumObs(pcaNumber), 15);
  const ProjectionModel& pca = *held[0];
  const NCDataMatrix<float> t = pca.GetT();
  ASSERT_EQ(t.SizeRows(), 3);
  ASSERT_EQ(t.SizeColumns(), 15);
  EXPECT_TRUE(*accessor.GetTMatrix(pcaNumber, nullptr) == t);
  const std::list<int> reordered{3, 1, 4};
  const auto picked = accessor.GetTMatrix(pcaNumber, &reordered);
  ASSERT_EQ(picked->SizeRows(), 3);
  ExpectRowEquals(*picked, 1, t, 3);
  ExpectRowEquals(*picked, 2, t, 1);
  ExpectMissingRow(*picked, 3);
  // A given model is used instead of loading one.
  EXPECT_TRUE(*accessor.GetTMatrix(plsNumber, nullptr, &pca) == t);
  EXPECT_TRUE(*accessor.GetPMatrix(pcaNumber, nullptr, TriState::No) == pca.GetP(TriState::No));

  const ProjectionModel& plsModel = *held[1];
  const PredictiveModel& pls = *plsModel.GetPredictiveModel();
  EXPECT_TRUE(*accessor.GetWMatrix(plsNumber, nullptr, TriState::No) == pls.GetW(TriState::No));
  EXPECT_TRUE(*accessor.GetWStarMatrix(plsNumber, nullptr, TriState::No) == pls.GetWStar(TriState::No));
  EXPECT_TRUE(*accessor.GetCMatrix(plsNumber, nullptr) == pls.GetC());
  EXPECT_TRUE(*accessor.GetUMatrix(plsNumber, nullptr, &pls) == pls.GetU());

  const NCDataMatrix<float> p = plsModel.GetP(TriState::No);
  const NCDataMatrix<float> c = pls.GetC();
  const std::list<int> second{2};
  const auto joint = accessor.GetPCMatrix(plsNumber, &second, TriState::No);
  ASSERT_EQ(joint->SizeRows(), 1);
  ASSERT_EQ(joint->SizeColumns(), p.SizeColumns() + c.SizeColumns());
  for (int j = 1; j <= p.SizeColumns(); ++j) EXPECT_FLOAT_EQ((*joint)[1][j], p[2][j]);
  for (int j = 1; j <= c.SizeColumns(); ++j) EXPECT_FLOAT_EQ((*joint)[1][p.SizeColumns() + j], c[2][j]);
}

TEST_F(GetProjectDataMatrixTest, RoundMatricesAndStandardErrorsOfOneComponent) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const ProjectionModel& plsModel = *held[1];
  const PredictiveModel& pls = *plsModel.GetPredictiveModel();
  const NCDataMatrix<float>* set = plsModel.GetTCVSet(1);
  ASSERT_NE(set, nullptr) << "the models are cross-validated when fitted";
  ASSERT_GE(set->SizeRows(), 2);
  const std::list<int> rounds{2, 1};
  const auto picked = accessor.GetTcvMatrix(plsNumber, 1, &rounds);
  ASSERT_EQ(picked->SizeRows(), 2);
  ExpectRowEquals(*picked, 1, *set, 2);
  ExpectRowEquals(*picked, 2, *set, 1);
  EXPECT_TRUE(*accessor.GetPcvMatrix(plsNumber, 1, nullptr, TriState::No) == plsModel.GetPCVSet(1, TriState::No));
  EXPECT_TRUE(*accessor.GetWcvMatrix(plsNumber, 2, nullptr, TriState::No) == pls.GetWCVSet(2, TriState::No));
  EXPECT_EQ(accessor.GetcvSEDF(plsNumber, 1), static_cast<float>(plsModel.GetCVStdDevDF(1)));

  const NCDataVector<float> pse = plsModel.GetPCVStdDev(1, TriState::No);
  const NCDataVector<float> cse = pls.GetCCVStdDev(1);
  const auto row = accessor.GetPCcvSEMatrix(plsNumber, 1, TriState::No);
  ASSERT_EQ(row->SizeRows(), 1);
  ASSERT_EQ(row->SizeColumns(), pse.Size() + cse.Size());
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

TEST(GetProjectDataMatrixFill, DatasetValuesByVariableAndByObservation) {
  const NCDataMatrix<float> values = MatrixOfRows({{1, 2, 3}, {4, 5, 6}});
  const NCDataMatrix<float> transposed = GetProjectDataMatrix::FillVariableDataSetMatrix(values, nullptr);
  ASSERT_EQ(transposed.SizeRows(), 3);
  ASSERT_EQ(transposed.SizeColumns(), 2);
  EXPECT_EQ(transposed[3][2], 6.0f);
  const std::list<int> variables{3, 7};
  const NCDataMatrix<float> picked = GetProjectDataMatrix::FillVariableDataSetMatrix(values, &variables);
  ASSERT_EQ(picked.SizeRows(), 2);
  EXPECT_EQ(picked[1][1], 3.0f);
  EXPECT_EQ(picked[1][2], 6.0f);
  ExpectMissingRow(picked, 2);
  const std::list<int> none;
  EXPECT_EQ(GetProjectDataMatrix::FillVariableDataSetMatrix(values, &none).SizeRows(), 0);
  // An empty observation list means all observations.
  EXPECT_TRUE(GetProjectDataMatrix::FillObservationDataSetMatrix(values, &none) == values);
  const std::list<int> observations{2};
  const NCDataMatrix<float> row = GetProjectDataMatrix::FillObservationDataSetMatrix(values, &observations);
  ASSERT_EQ(row.SizeRows(), 1);
  ExpectRowEquals(row, 1, values, 2);
}

TEST(GetProjectDataMatrixFill, ListOrRangeKeepsTheCallersListOrCounts) {
  const std::list<int> given{4, 2};
  EXPECT_EQ(GetProjectDataMatrix::ListOrRange(1, 3, &given).get(), &given);
  EXPECT_EQ(*GetProjectDataMatrix::ListOrRange(1, 3, nullptr), (std::list<int>{1, 2, 3}));
  EXPECT_EQ(*GetProjectDataMatrix::ListOrRange(0, 2, nullptr), (std::list<int>{0, 1, 2}));
  EXPECT_TRUE(GetProjectDataMatrix::ListOrRange(1, 0, nullptr)->empty());
}

TEST_F(GetProjectDataMatrixTest, CountsAndNamesOfTheModels) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  EXPECT_EQ(accessor.GetNumComp(plsNumber), 2);
  EXPECT_EQ(accessor.GetModelNumXVar(plsNumber, false), 4);
  EXPECT_EQ(accessor.GetModelNumYVar(plsNumber), 1);
  // The project's variable "Y" is a response in both datasets.
  EXPECT_EQ(accessor.GetModelNumXVar(pcaNumber, false), held[0]->GetP(TriState::No).SizeColumns());
  EXPECT_EQ(accessor.GetModelNumYVar(pcaNumber), 0);
  EXPECT_EQ(accessor.GetModelNumXVar(77, false), 0);
  EXPECT_EQ(Message([&] { accessor.GetModelName(77); }), "Model 77 does not exist.");
  EXPECT_EQ(Message([&] { accessor.GetModelTitle(77); }), "Model 77 does not exist.");
  EXPECT_FALSE(accessor.GetModelName(plsNumber).IsEmpty());
}

TEST_F(GetProjectDataMatrixTest, CrossValidationRoundsOfTheRecordWithoutErrors) {
  struct Rounds : GetProjectDataMatrix {
    using GetProjectDataMatrix::GetCVNumVectors;
    using GetProjectDataMatrix::GetProjectDataMatrix;
  } accessor(project.Get(), nullptr, false);
  EXPECT_EQ(accessor.GetCVNumVectors(77), 0);
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(plsNumber));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(accessor.GetCVNumVectors(plsNumber), static_cast<int>(info->cvRounds));
}

}  // namespace

namespace {

void ExpectRowEqualsVector(const NCDataMatrix<float>& actual, int i, const NCDataVector<float>& expected) {
  ASSERT_EQ(actual.SizeColumns(), expected.Size());
  for (int j = 1; j <= expected.Size(); ++j) EXPECT_FLOAT_EQ(actual[i][j], expected[j]) << i << "," << j;
}

TEST_F(GetProjectDataMatrixTest, DistanceRowsFollowTheListWithComponentZeroAndMissingRowsOutside) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const ProjectionModel& pca = *held[0];
  const std::list<int> listed{2, 0, 2, 4, -1};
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
  ASSERT_EQ(t2->SizeRows(), 3);
  ExpectRowEqualsVector(*t2, 3, pca.GetT2(3));
  const std::list<int> none;
  const auto empty = accessor.GetPModXMatrix(pcaNumber, &none);
  EXPECT_EQ(empty->SizeRows(), 0);
  EXPECT_EQ(empty->SizeColumns(), 15);

  const auto pmodx = accessor.GetPModXMatrix(pcaNumber, &listed);
  ExpectRowEqualsVector(*pmodx, 1, pca.GetPModX(2));
  ExpectMissingRow(*pmodx, 4);
  const auto mpow = accessor.GetMPowXMatrix(pcaNumber, nullptr);
  ASSERT_EQ(mpow->SizeRows(), 3);
  ExpectRowEqualsVector(*mpow, 2, pca.GetModelingPower(2));
  const auto olev = accessor.GetOLevXMatrix(pcaNumber, &listed);
  ASSERT_EQ(olev->SizeRows(), 5);
  ExpectRowEquals(*olev, 1, pca.GetOLevX(), 2);
}

TEST_F(GetProjectDataMatrixTest, HotellingRangesInEitherOrderAndTheActiveModelsModellingPower) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const ProjectionModel& pca = *held[0];
  const auto forward = accessor.GetT2RangeMatrix(pcaNumber, 2, 3);
  ASSERT_EQ(forward->SizeRows(), 1);
  ExpectRowEqualsVector(*forward, 1, pca.GetT2Range(2, 3));
  EXPECT_TRUE(*accessor.GetT2RangeMatrix(pcaNumber, 3, 2) == *forward);
  ExpectRowEqualsVector(*accessor.GetT2RangeMatrix(pcaNumber, 1, 3), 1, pca.GetT2(3));
  ExpectMissingRow(*accessor.GetT2RangeMatrix(pcaNumber, 2, 4), 1);

  project->SetActiveModel(pcaNumber, false);
  EXPECT_TRUE(*accessor.GetMPowXMatrix(-1, nullptr) == *accessor.GetMPowXMatrix(pcaNumber, nullptr));
  EXPECT_EQ(Message([&] { accessor.GetT2Matrix(-1, nullptr); }), "Model -1 does not exist.");
}

TEST_F(GetProjectDataMatrixTest, ResponseDistancesAndRisksOfThePredictiveModel) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const PredictiveModel& pls = *held[1]->GetPredictiveModel();
  const auto dmody = accessor.GetDModYMatrix(plsNumber, nullptr, TriState::No);
  ASSERT_EQ(dmody->SizeRows(), 3);
  ExpectRowEqualsVector(*dmody, 1, pls.GetDModY(0, TriState::No));
  ExpectRowEqualsVector(*dmody, 3, pls.GetDModY(2, TriState::No));
  const auto pmody = accessor.GetPModYMatrix(plsNumber, nullptr);
  ExpectRowEqualsVector(*pmody, 2, pls.GetPModY(1));
  const auto risk = accessor.GetORiskPooledMatrix(plsNumber, nullptr);
  ASSERT_EQ(risk->SizeRows(), 2);
  ExpectRowEqualsVector(*risk, 2, pls.GetORisk(2));
  EXPECT_TRUE(*accessor.GetOLevYMatrix(plsNumber, nullptr) == pls.GetOLevY());
  EXPECT_EQ(Message([&] { accessor.GetDModYMatrix(pcaNumber, nullptr, TriState::No); }),
            "Model " + std::to_string(pcaNumber) + " is not a PLS model.");
}

}  // namespace

namespace {

TEST_F(GetProjectDataMatrixTest, FitStatisticsOneColumnPerComponentOrOneMoreForTheSumsOfSquares) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const ProjectionModel& plsModel = *held[1];
  const PredictiveModel& pls = *plsModel.GetPredictiveModel();
  const auto ssx = accessor.GetSSXMatrix(plsNumber);
  ASSERT_EQ(ssx->SizeRows(), 1);
  ASSERT_EQ(ssx->SizeColumns(), 3);
  for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ((*ssx)[1][j], plsModel.GetSSX(j - 1)) << j;
  const auto r2xCum = accessor.GetR2XCumMatrix(plsNumber);
  ASSERT_EQ(r2xCum->SizeColumns(), 2);
  // Explained is what the components took from the total sum of squares.
  EXPECT_NEAR((*r2xCum)[1][2], 1.0f - (*ssx)[1][3] / (*ssx)[1][1], 1e-4f);
  const auto r2x = accessor.GetR2XMatrix(plsNumber);
  EXPECT_NEAR((*r2x)[1][1] + (*r2x)[1][2], (*r2xCum)[1][2], 1e-4f);
  EXPECT_EQ(accessor.GetS2XMatrix(plsNumber)->SizeColumns(), 3);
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
  EXPECT_NEAR((*r2yCum)[1][2], 1.0f - (*ssy)[1][3] / (*ssy)[1][1], 1e-4f);
  EXPECT_FLOAT_EQ((*accessor.GetR2YAdjCumMatrix(plsNumber))[1][2], pls.GetR2YAdjCum(2));
  EXPECT_FLOAT_EQ((*accessor.GetS2YMatrix(plsNumber))[1][3], pls.GetYResidualVariance(2));
  EXPECT_FLOAT_EQ((*accessor.GetSDUMatrix(plsNumber))[1][1], pls.GetUStandardDeviation(1, nullptr));
  EXPECT_EQ(Message([&] { accessor.GetR2YMatrix(pcaNumber); }),
            "Model " + std::to_string(pcaNumber) + " is not a PLS model.");
}

TEST_F(GetProjectDataMatrixTest, OPLSOverviewSetsPredictiveAndOrthogonalBlocksSideBySide) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const auto& opls = dynamic_cast<const NCOPLSModel&>(*held[2]);
  ASSERT_EQ(opls.SizePredictiveComponents(), 1);
  ASSERT_EQ(opls.SizeOrthogonalComponents(), 2);
  const auto overview = accessor.GetOPLSR2Q2OverviewMatrix(oplsNumber);
  ASSERT_NE(overview, nullptr);
  ASSERT_EQ(overview->SizeRows(), 6);
  ASSERT_EQ(overview->SizeColumns(), 5);
  const NCDataMatrix<float>& m = *overview;
  const float ssx0 = opls.GetSSX(0);
  if (opls.GetQ2(2) != -99.0f && opls.GetQ2(3) != -99.0f) {
    // The running sums restart with the first orthogonal component.
    EXPECT_FLOAT_EQ(m[2][3], m[1][3]);
    EXPECT_FLOAT_EQ(m[2][4], m[1][3] + m[1][4]);
    EXPECT_NEAR(m[1][4], (opls.GetSSX(2) - opls.GetSSX(3)) / ssx0, 1e-6f);
  }
  EXPECT_NEAR(m[2][2], (ssx0 - opls.GetSSX(1)) / ssx0, 1e-6f);
  EXPECT_NEAR(m[2][5], (ssx0 - opls.GetSSX(3)) / ssx0, 1e-6f);
  const PredictiveModel& predictive = opls;
  EXPECT_NEAR(m[4][5], (predictive.GetSSY(0) - predictive.GetSSY(3)) / predictive.GetSSY(0), 1e-6f);
  EXPECT_FLOAT_EQ(m[6][5], opls.GetQ2Cum(3));
  for (int row : {3, 5}) {
    EXPECT_EQ(m[row][2], -99.0f);
    EXPECT_EQ(m[row][5], -99.0f);
  }
  EXPECT_EQ(m[1][5], -99.0f);

  EXPECT_EQ(accessor.GetOPLSR2Q2OverviewMatrix(plsNumber), nullptr);
  EXPECT_EQ(Message([&] { accessor.GetOPLSR2Q2OverviewMatrix(pcaNumber); }),
            "Model " + std::to_string(pcaNumber) + " is not a PLS or OPLS model");
}

}  // namespace

namespace {

TEST_F(GetProjectDataMatrixTest, FitPerVariableOneRowPerComponentOneColumnPerTerm) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const ProjectionModel& plsModel = *held[1];
  const PredictiveModel& pls = *plsModel.GetPredictiveModel();
  const auto s2vx = accessor.GetS2VXMatrix(plsNumber, nullptr);
  ASSERT_EQ(s2vx->SizeRows(), 3) << "components 0 to A";
  ASSERT_EQ(s2vx->SizeColumns(), 4);
  ExpectRowEqualsVector(*s2vx, 1, plsModel.GetS2VarX(0));
  const std::list<int> listed{2, 5, 1};
  const auto r2vx = accessor.GetR2VXMatrix(plsNumber, &listed);
  ASSERT_EQ(r2vx->SizeRows(), 3);
  ASSERT_EQ(r2vx->SizeColumns(), 4);
  ExpectMissingRow(*r2vx, 2);
  const auto r2vxCum = accessor.GetR2VXCumMatrix(plsNumber, nullptr);
  ASSERT_EQ(r2vxCum->SizeRows(), 2);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_FLOAT_EQ((*r2vx)[1][k], plsModel.GetR2VX(2, k)) << k;
    // What two components explain of a variable is what each explains.
    EXPECT_NEAR((*r2vxCum)[2][k], (*r2vx)[1][k] + (*r2vx)[3][k], 1e-4f) << k;
  }
  const auto r2vy = accessor.GetR2VYCumMatrix(plsNumber, nullptr);
  ASSERT_EQ(r2vy->SizeColumns(), 1);
  EXPECT_NEAR((*r2vy)[2][1], pls.GetR2YCum(2), 1e-4f) << "one response: its R2VY is R2Y";
  EXPECT_EQ(accessor.GetS2VYMatrix(plsNumber, nullptr)->SizeRows(), 3);
  ExpectRowEqualsVector(*accessor.GetRMSEEMatrix(plsNumber, nullptr), 2, pls.GetRMSEE(2));
  ExpectRowEqualsVector(*accessor.GetRMSEcvMatrix(plsNumber, nullptr), 1, pls.GetRMSEcv(1));
  ExpectRowEqualsVector(*accessor.GetR2VXAdjCumMatrix(plsNumber, nullptr), 2, plsModel.GetR2VXAdjCum(2));
  EXPECT_TRUE(*accessor.GetQ2VYMatrix(plsNumber, nullptr) == pls.GetQ2VY());

  const auto& pca = dynamic_cast<const NCPCModel&>(*held[0]);
  const std::list<int> third{3, 9};
  const auto q2vx = accessor.GetQ2VXCumMatrix(pcaNumber, &third);
  ASSERT_EQ(q2vx->SizeRows(), 2);
  ExpectRowEquals(*q2vx, 1, pca.GetQ2VXCum(), 3);
  ExpectMissingRow(*q2vx, 2);
  EXPECT_EQ(Message([&] { accessor.GetQ2VXMatrix(plsNumber, nullptr); }),
            "Model " + std::to_string(plsNumber) + " is not a PC model.");
}

}  // namespace

namespace {

TEST_F(GetProjectDataMatrixTest, ValuesInTheDatasetsUnitsAndByObservation) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const ProjectionModel& plsModel = *held[1];
  // The imported columns A to D of observation i are i, i*i % 7, 5i % 11 and i
  // % 3.
  const auto x = accessor.GetXVarMatrix(plsNumber, true, true, nullptr);
  ASSERT_EQ(x->SizeRows(), 4);
  ASSERT_EQ(x->SizeColumns(), 15);
  for (int i = 1; i <= 15; ++i) {
    EXPECT_NEAR((*x)[1][i], static_cast<float>(i), 1e-4f) << i;
    EXPECT_NEAR((*x)[2][i], static_cast<float>(i * i % 7), 1e-4f) << i;
    EXPECT_NEAR((*x)[3][i], static_cast<float>((i * 5) % 11), 1e-4f) << i;
    EXPECT_NEAR((*x)[4][i], static_cast<float>(i % 3), 1e-4f) << i;
  }
  EXPECT_TRUE(*accessor.GetXVarMatrix(plsNumber, false, true, nullptr) == *x) << "untransform implies unscale";
  const auto scaled = accessor.GetXVarMatrix(plsNumber, false, false, nullptr);
  float sum = 0.0f;
  for (int i = 1; i <= 15; ++i) sum += (*scaled)[1][i];
  EXPECT_NEAR(sum, 0.0f, 1e-3f) << "the workset's values are centred";
  const auto y = accessor.GetYVarMatrix(plsNumber, true, true, nullptr);
  ASSERT_EQ(y->SizeRows(), 1);
  EXPECT_NEAR((*y)[1][4], 2.0f * 4 - 16 % 7, 1e-4f);

  const NCIntegralVector<unsigned long, 0>& ids = *plsModel.GetObsIDs();
  const std::list<unsigned long> observations{ids[3], ids[1]};
  const auto rows = accessor.GetXObsMatrix(plsNumber, true, true, &observations);
  ASSERT_EQ(rows->SizeRows(), 2);
  ASSERT_EQ(rows->SizeColumns(), 4);
  EXPECT_NEAR((*rows)[1][1], 3.0f, 1e-4f);
  EXPECT_NEAR((*rows)[2][1], 1.0f, 1e-4f);
  const std::list<unsigned long> none;
  const auto empty = accessor.GetYObsMatrix(plsNumber, true, true, &none);
  EXPECT_EQ(empty->SizeRows(), 0);
  EXPECT_EQ(empty->SizeColumns(), 1);
  const std::list<unsigned long> unknown{999999ul};
  // The project names an observation it does not know by a placeholder.
  EXPECT_NE(Message([&] {
              accessor.GetXObsMatrix(plsNumber, true, true, &unknown);
            }).find("The observation is not present in the model."),
            std::string::npos);
  const std::list<unsigned long> elsewhere{(*held[0]->GetObsIDs())[2]};
  if (elsewhere.front() != ids[2]) {
    EXPECT_EQ(Message([&] { accessor.GetYObsMatrix(plsNumber, true, true, &elsewhere); }),
              "Error when trying to get the residuals for observation Plain2, "
              "model " +
                  std::to_string(plsNumber) + ".\nThe observation is not present in the model.");
  }
}

TEST_F(GetProjectDataMatrixTest, DatasetValuesAndCrossValidationGroupsFromOne) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const std::list<int> variables{2};
  const auto a = accessor.GetVarDSMatrix(1, &variables);
  ASSERT_EQ(a->SizeRows(), 1);
  ASSERT_EQ(a->SizeColumns(), 15);
  EXPECT_EQ((*a)[1][7], 7.0f);
  const std::list<int> observations{5};
  const auto fifth = accessor.GetObsDSMatrix(1, &observations);
  ASSERT_EQ(fifth->SizeRows(), 1);
  EXPECT_EQ((*fifth)[1][2], 5.0f);
  EXPECT_EQ(Message([&] { accessor.GetVarDSMatrix(0, nullptr); }), "Illegal index for dataset");
  EXPECT_EQ(Message([&] { accessor.GetVarDSMatrix(99, nullptr); }), "Illegal index for dataset");
  EXPECT_EQ(Message([&] { accessor.GetObsDSMatrix(0, nullptr); }), "Illegal index for dataset");

  const NCDataVector<float> groups = accessor.GetCVGroupsVector(plsNumber);
  ASSERT_EQ(groups.Size(), 15);
  float lowest = groups[1], highest = groups[1];
  for (int i = 1; i <= groups.Size(); ++i) {
    lowest = std::min(lowest, groups[i]);
    highest = std::max(highest, groups[i]);
  }
  EXPECT_EQ(lowest, 1.0f);
  EXPECT_GE(highest, 2.0f);
}

}  // namespace

namespace {

TEST_F(GetProjectDataMatrixTest, CriticalLimitsFromTheFQuantilesAndMissingWhereNoneExists) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const ProjectionModel& pca = *held[0];
  const float level = accessor.GetDefaultProbabilityLevel(pcaNumber);
  EXPECT_FLOAT_EQ(level, 0.95f);
  const NCDataMatrix<float> t = pca.GetT();
  double ss = 0.0;
  for (int i = 1; i <= 15; ++i) ss += static_cast<double>(t[1][i]) * t[1][i];
  const double s2 = ss / 14.0;
  const double ellipse = std::sqrt(Sta::FFTest(2.0f, 13.0f, 0.05f) * s2 * 2.0 * 14.0 / 13.0);
  EXPECT_NEAR(accessor.GetTCrit(pcaNumber, 1, -99.0f), ellipse, 1e-4 * ellipse);
  EXPECT_FLOAT_EQ(accessor.GetTCrit(pcaNumber, 1, -99.0f), accessor.GetTCrit(pcaNumber, 1, level));

  const double t2 = Sta::FFTest(3.0f, 12.0f, 0.05f) * 3.0 * 14.0 / 12.0;
  EXPECT_NEAR(accessor.GetT2RangeCrit(pcaNumber, 1, 3, 0.05f), t2, 1e-4 * t2);
  EXPECT_FLOAT_EQ(accessor.GetT2RangeCrit(pcaNumber, 3, 1, 0.05f), accessor.GetT2RangeCrit(pcaNumber, 1, 3, 0.05f));
  EXPECT_NEAR(accessor.GetT2Crit(pcaNumber, 3, 0.05f), t2, 1e-4 * t2);
  EXPECT_FLOAT_EQ(accessor.GetT2Crit(pcaNumber, 3, -99.0f), accessor.GetT2Crit(pcaNumber, 3, 1.0f - level));
  const double pair = Sta::FFTest(2.0f, 13.0f, 0.05f) * 2.0 * 14.0 / 13.0;
  EXPECT_NEAR(accessor.GetT2RangeCrit(pcaNumber, 2, 3, 0.05f), pair, 1e-4 * pair);

  EXPECT_EQ(accessor.GetT2RangeCrit(pcaNumber, 1, 15, 0.05f), -99.0f) << "as many components as observations";
  EXPECT_EQ(accessor.GetT2Crit(pcaNumber, 15, 0.05f), -99.0f);
  EXPECT_EQ(accessor.GetT2Crit(pcaNumber, 2, 1.5f), -99.0f);
  EXPECT_EQ(accessor.GetTCrit(pcaNumber, 1, 0.0f), -99.0f);
  EXPECT_EQ(accessor.GetT2RangeCrit(pcaNumber, 1, 2, -0.5f), -99.0f);

  EXPECT_FLOAT_EQ(accessor.GetDModXCrit(pcaNumber, 2, -99.0f, TriState::Yes),
                  pca.GetDModXCrit(2, level, TriState::Yes));
  EXPECT_GT(accessor.GetDModXCrit(pcaNumber, 2, 0.95f, TriState::No), 0.0f);
  float df = 0.0f;
  EXPECT_FLOAT_EQ(accessor.GetTStandardDeviation(pcaNumber, 1, &df), static_cast<float>(std::sqrt(s2)));
  EXPECT_EQ(df, 14.0f);
  EXPECT_EQ(Message([&] { accessor.GetT2Crit(77, 2, 0.05f); }), "Model 77 does not exist.");
}

}  // namespace

namespace {

TEST_F(GetProjectDataMatrixTest, SelectedColumnsFollowTheWantedTermsWithMissingOnesAsMinus99) {
  const ProjectionModel& plsModel = *held[1];
  const ColumnTerms& xTerms = *plsModel.GetXTerms();
  const ColumnTerms& yTerms = *plsModel.GetPredictiveModel()->GetYTerms();
  const NCDataMatrix<float> p = plsModel.GetP(TriState::No);
  EXPECT_TRUE(GetProjectDataMatrix::SelectColumns(p, xTerms, xTerms) == p);
  const NCDataMatrix<float> absent = GetProjectDataMatrix::SelectColumns(p, xTerms, yTerms);
  ASSERT_EQ(absent.SizeRows(), p.SizeRows());
  ASSERT_EQ(absent.SizeColumns(), 1);
  for (int r = 1; r <= absent.SizeRows(); ++r) EXPECT_EQ(absent[r][1], -99.0f);
  const NCDataMatrix<float> transposed = GetProjectDataMatrix::SelectColumnsAndTranspose(p, xTerms, xTerms);
  ASSERT_EQ(transposed.SizeRows(), p.SizeColumns());
  EXPECT_EQ(transposed[3][2], p[2][3]);
}

}  // namespace

namespace {

// The matrices the reference script wrote, by name.
std::map<std::string, NCDataMatrix<float>> ReferenceMatrices() {
  std::map<std::string, NCDataMatrix<float>> matrices;
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/seriesmatrix_models.txt");
  std::string name;
  int rows = 0, columns = 0;
  while (in >> name >> rows >> columns) {
    NCDataMatrix<float> m(rows, columns, 0.0f);
    for (int i = 1; i <= rows; ++i)
      for (int j = 1; j <= columns; ++j) {
        double value = 0.0;
        in >> value;
        m(i, j, static_cast<float>(value));
      }
    matrices.emplace(name, m);
  }
  return matrices;
}

// Equal row by row up to the sign of each component, relative to the row's
// size.
void ExpectEqualUpToSign(const NCDataMatrix<float>& actual, const NCDataMatrix<float>& expected,
                         const std::string& what, double tolerance = 1e-4) {
  ASSERT_EQ(actual.SizeRows(), expected.SizeRows()) << what;
  ASSERT_EQ(actual.SizeColumns(), expected.SizeColumns()) << what;
  for (int i = 1; i <= expected.SizeRows(); ++i) {
    double scale = 0.0, dot = 0.0;
    for (int j = 1; j <= expected.SizeColumns(); ++j) {
      scale = std::max(scale, std::fabs(static_cast<double>(expected[i][j])));
      dot += static_cast<double>(actual[i][j]) * expected[i][j];
    }
    const double sign = dot < 0.0 ? -1.0 : 1.0;
    for (int j = 1; j <= expected.SizeColumns(); ++j)
      EXPECT_NEAR(sign * actual[i][j], expected[i][j], tolerance * scale) << what << " row " << i << " column " << j;
  }
}

TEST_F(GetProjectDataMatrixTest, ScoresLoadingsAndWeightsEqualAnIndependentFit) {
  const auto reference = ReferenceMatrices();
  ASSERT_EQ(reference.size(), 8u) << "project/tests/reference/seriesmatrix_models.py writes eight matrices";
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  // The eigenvalues of PCA components 2 and 3 of this table lie within 5% of
  // each other: the iterative fit stops within about 5e-4 of the exact
  // vectors there, while component 1 and the PLS components agree to 1e-4.
  const std::list<int> first{1}, later{2, 3};
  ExpectEqualUpToSign(*accessor.GetTMatrix(pcaNumber, &first),
                      GetProjectDataMatrix::FillMatrix(reference.at("PCA_T"), &first), "PCA t");
  ExpectEqualUpToSign(*accessor.GetPMatrix(pcaNumber, &first, TriState::No),
                      GetProjectDataMatrix::FillMatrix(reference.at("PCA_P"), &first), "PCA p");
  ExpectEqualUpToSign(*accessor.GetTMatrix(pcaNumber, &later),
                      GetProjectDataMatrix::FillMatrix(reference.at("PCA_T"), &later), "PCA t", 2e-3);
  ExpectEqualUpToSign(*accessor.GetPMatrix(pcaNumber, &later, TriState::No),
                      GetProjectDataMatrix::FillMatrix(reference.at("PCA_P"), &later), "PCA p", 2e-3);
  ExpectEqualUpToSign(*accessor.GetTMatrix(plsNumber, nullptr), reference.at("PLS_T"), "PLS t");
  ExpectEqualUpToSign(*accessor.GetPMatrix(plsNumber, nullptr, TriState::No), reference.at("PLS_P"), "PLS p");
  ExpectEqualUpToSign(*accessor.GetWMatrix(plsNumber, nullptr, TriState::No), reference.at("PLS_W"), "PLS w");
  ExpectEqualUpToSign(*accessor.GetWStarMatrix(plsNumber, nullptr, TriState::No), reference.at("PLS_WSTAR"), "PLS w*");
  ExpectEqualUpToSign(*accessor.GetCMatrix(plsNumber, nullptr), reference.at("PLS_C"), "PLS c");
  ExpectEqualUpToSign(*accessor.GetUMatrix(plsNumber, nullptr), reference.at("PLS_U"), "PLS u");
}

}  // namespace
