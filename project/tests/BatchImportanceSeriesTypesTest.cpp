// The batch variable importance and step response series types: their
// catalogue rows, the "BatchVIP" prototype found per model kind and valid
// only in a batch-level project, both series from their texts against an
// independent computation and the accessors, their columns, and the texts
// that name no series.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dataset/testing/MemoryStreamSource.h"
#include "model/info/ModelInfo.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/BatchLevelProjectTestSupport.h"
#include "project/tests/ReferenceData.h"
#include "project/tests/ScoreDistanceSeriesTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using ImportanceMatrix = NCDataMatrix<float>;

TEST(BatchImportanceSeriesTypesTest, CatalogueRows) { projecttest::ExpectCatalogueFamily("BatchImportance"); }

// One prototype for the predictive kinds (the number is a Y variable), one
// for PCA (the number is not read); "StepResp" for the predictive kinds.
TEST(BatchImportanceSeriesTypesTest, BatchVIPIsFoundPerModelKind) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  auto find = [&](const char* id, int vectorType, int kind) -> const ProjectVector* {
    const ModelInfo info = projecttest::ModelInfoOfType(kind);
    const auto found =
        registry->Find(id, static_cast<ProjectVector::VectorTypeEnum>(vectorType), ProjectVector::Model, &info);
    return found == registry->end() ? nullptr : *found;
  };
  const ProjectVector* ofPCA = find("BatchVIP", ProjectVector::ObservationsAndLoadings, ModelTypeE::PCA_X);
  ASSERT_NE(ofPCA, nullptr);
  EXPECT_EQ(ofPCA->GetNumberType(), ProjectVector::PhaseOnly);
  EXPECT_FALSE(ofPCA->IsYVector());
  for (int kind : {ModelTypeE::PLSModel, ModelTypeE::OPLSModel, ModelTypeE::O2PLSModel, ModelTypeE::PLS_DA}) {
    SCOPED_TRACE(kind);
    const ProjectVector* predictive = find("BatchVIP", ProjectVector::ObservationsAndLoadings, kind);
    ASSERT_NE(predictive, nullptr);
    EXPECT_NE(predictive, ofPCA);
    EXPECT_EQ(predictive->GetNumberType(), ProjectVector::YVariableAndPhase);
    EXPECT_TRUE(predictive->IsYVector());
    EXPECT_TRUE(predictive->UseNumberID2());
    EXPECT_NE(find("StepResp", ProjectVector::FLag, kind), nullptr);
  }
  EXPECT_EQ(find("StepResp", ProjectVector::FLag, ModelTypeE::PCA_X), nullptr);
  EXPECT_EQ(find("BatchVIP", ProjectVector::VariablesAndScores, ModelTypeE::PLSModel), nullptr);
}

// The batch level over the fixture's batch project, whose batch model is
// the source of its phase "Phase A" (phase 2; phase 1, "Phase B", has no
// source model). The observation level is opened for the series.
class BatchVIPSeriesTest : public projecttest::BatchLevelFixture {
protected:
  void SetUp() override {
    BatchLevelFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(BuildBothLevels());
    project->AddProject();
  }

  static std::string Text(int n, const std::string& rest) { return "M" + std::to_string(n) + "," + rest; }

  const ProjectVector& BatchVIP(int n) const {
    const ProjectVector* type = projecttest::SeriesTypeFor(*upper, "BatchVIP", ProjectVector::ObservationsAndLoadings, n);
    EXPECT_NE(type, nullptr) << n;
    return type != nullptr ? *type : *ProjectVectorHandler::Instance()->GetNumVector(2);
  }

  const ColumnTerm& Yield() const { return (*upperModels[1]->GetPredictiveModel()->GetYTerms())[1]; }

  // The uses of the batch level's models.
  std::vector<int> UpperUses() const {
    std::vector<int> uses;
    for (const ProjectionModel* model : upperModels) uses.push_back(model->GetUseCount());
    return uses;
  }
};

TEST_F(BatchVIPSeriesTest, ValidOnlyInABatchLevelProject) {
  const ProjectVector& type = BatchVIP(pca);
  EXPECT_TRUE(type.IsValidProject(*upper));
  // The observation level is a batch project.
  EXPECT_FALSE(type.IsValidProject(*project));
  // A project that names no connected project.
  MemoryStreamSource plainSource;
  projecttest::ProjectHold plain = projecttest::CreatedProject(plainSource);
  ASSERT_NE(plain.Get(), nullptr);
  EXPECT_FALSE(type.IsValidProject(*plain));
  EXPECT_FALSE(BatchVIP(pls).IsValidProject(*plain));
}

// Against reference/seriesmatrix_batchimportance.py: the PCA model weighs
// by explained variance whatever the number; the PLS model by the
// coefficients of the response the number names.
TEST_F(BatchVIPSeriesTest, ValuesEqualAnIndependentComputationAndTheAccessor) {
  const std::map<std::string, ImportanceMatrix> reference =
      projecttest::ReadReferenceMatrices(projecttest::TestDataFile("seriesmatrix_batchimportance.txt"));
  const std::vector<int> uses = UpperUses();
  struct Case {
    int model;
    std::string rest;
    const char* reference;
    std::string label;
  };
  const std::vector<Case> cases = {
      {pca, "2,0,0,2", "IMPORTANCE", "M" + std::to_string(pca) + ".VIP[2]_Phase A"},
      {pca, "2,7,0,2", "IMPORTANCE", "M" + std::to_string(pca) + ".VIP[2]_Phase A"},
      {pca, "2,-1,3,2", "IMPORTANCE", "M" + std::to_string(pca) + ".VIP[2]_Phase A"},
      {pls, "2,1,0,2", "IMPORTANCE_PLS", "M" + std::to_string(pls) + ".VIP[2]_Phase A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.model, c.rest));
    const ProjectVector& type = BatchVIP(c.model);
    const auto table = projecttest::SeriesFromText(*upper, type, Text(c.model, c.rest));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(projecttest::TableRowLabels(*table), std::vector<std::string>{c.label});
    projecttest::ExpectMatrixNear(table->GetMatrix(), reference.at(c.reference), 1e-4);
  }
  GetProjectData access(upper.Get(), nullptr);
  const auto fromText = projecttest::SeriesFromText(*upper, BatchVIP(pls), Text(pls, "1,1,0,2"));
  ASSERT_NE(fromText, nullptr);
  const ColumnTerm& yield = Yield();
  projecttest::ExpectSameSeriesTable(*fromText, *access.GetBatchVariableImportance(pls, 1, &yield, 2));
  EXPECT_EQ(UpperUses(), uses);
}

// The columns are the phase model's variables, whatever the model,
// component and number.
TEST_F(BatchVIPSeriesTest, ColumnsDependOnThePhaseAlone) {
  GetProjectData access(upper.Get(), nullptr);
  const ColumnIDs phase = access.GetBatchVariableImportanceColumnIDs(2);
  EXPECT_EQ(phase.Size(), 3);
  for (const std::string& text : {Text(pca, "1,0,0,2"), Text(pls, "2,1,0,2"), std::string("M99,0,5,0,2")}) {
    SCOPED_TRACE(text);
    const ColumnIDs columns = BatchVIP(pca).CreateColumnIDsRaw(*upper, text.c_str());
    EXPECT_TRUE(columns.HasSameColumnsInOrder(phase));
  }
  EXPECT_EQ(projecttest::RaisedText([&] { BatchVIP(pls).CreateColumnIDsRaw(*upper, Text(pls, "1,1,0,1").c_str()); }),
            "Unable to find the requested phase");
}

TEST_F(BatchVIPSeriesTest, TextsThatNameNoSeriesGiveTheEmptyPointer) {
  const std::vector<int> uses = UpperUses();
  struct Case {
    int model;
    std::string text;
  };
  const std::vector<Case> cases = {
      // No phase field.
      {pca, Text(pca, "2,0,0")},
      {pls, Text(pls, "2,1")},
      {pca, ""},
      // Below the first component.
      {pca, Text(pca, "0,0,0,2")},
      {pls, Text(pls, "-1,1,0,2")},
      // Responses the model does not have.
      {pls, Text(pls, "2,0,0,2")},
      {pls, Text(pls, "2,2,0,2")},
      {pls, Text(pls, "2,-1,0,2")},
      // Sources that name no model.
      {pca, "M99,2,0,0,2"},
      {pca, "BM1,2,0,0,2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BatchVIP(c.model).CreateVectorRaw(*upper, c.text.c_str()), nullptr) << c.text;
  // Without its phase field a text gives no columns either.
  EXPECT_EQ(BatchVIP(pca).CreateColumnIDsRaw(*upper, Text(pca, "2,0,0").c_str()).Size(), 0);
  EXPECT_EQ(UpperUses(), uses);
}

// Phases without a source model ("Phase B") or outside the phase names
// fail in the accessor, unchanged.
TEST_F(BatchVIPSeriesTest, PhaseErrorsOfTheAccessorPassThrough) {
  for (const char* phase : {"1", "3", "0", "-1"}) {
    SCOPED_TRACE(phase);
    const std::string text = Text(pca, std::string("2,0,0,") + phase);
    EXPECT_EQ(projecttest::RaisedText([&] { BatchVIP(pca).CreateVectorRaw(*upper, text.c_str()); }),
              "Unable to find the requested phase");
    EXPECT_EQ(projecttest::RaisedText([&] { BatchVIP(pca).CreateColumnIDsRaw(*upper, text.c_str()); }),
              "Unable to find the requested phase");
  }
}

// "StepResp" on two PLS models of the coefficient script's table (y, named
// "yield", against u and v): u with its lags 0, 2 and 4, and v with u's
// lags 1 to 5 only.
class StepResponseSeriesTest : public projecttest::SeriesModelsFixture {
protected:
  void SetUp() override {
    SeriesModelsFixture::SetUp();
    if (HasFatalFailure()) return;
    evenLags = AddLagModel("EvenLags", {2, 4}, false);
    ASSERT_GT(evenLags, 0);
    ASSERT_NO_FATAL_FAILURE(Fit(evenLags, 2));
    allLags = AddLagModel("AllLags", {1, 2, 3, 4, 5}, true);
    ASSERT_GT(allLags, 0);
    ASSERT_NO_FATAL_FAILURE(Fit(allLags, 2));
  }

  // A model of the table's rows from first lag + 1 on, with u's lagged
  // copies added (and u itself removed when asked).
  int AddLagModel(const char* name, const std::vector<int>& lags, bool withoutU) {
    return AddLaggedTableModel(name, "yield", lags, lags.back() + 1, withoutU);
  }

  const ProjectionModel& Held(int n) const {
    for (const ProjectionModel* model : held)
      if (model->GetModelNumber() == n) return *model;
    throw std::runtime_error("model not held");
  }

  const ProjectVector& StepResp(int n) const {
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, "StepResp", ProjectVector::FLag, n);
    EXPECT_NE(type, nullptr) << n;
    return type != nullptr ? *type : *ProjectVectorHandler::Instance()->GetNumVector(4);
  }

  static std::string Text(int n, const std::string& rest) { return "M" + std::to_string(n) + "," + rest; }

  int evenLags = 0, allLags = 0;
};

std::vector<int> StepResponseLags(const ColumnIDs& columns) {
  std::vector<int> lags;
  if (const ColumnIDs::Positions* held = columns.GetLags())
    for (int i = 1; i <= held->Size(); ++i) lags.push_back((*held)[i]);
  return lags;
}

// Over u's lags 0, 2 and 4: the trapezoid sums of u's centred and scaled
// coefficients, as reference/seriesmatrix_coefficients.py computes them.
TEST_F(StepResponseSeriesTest, TheResponseOfTheFirstYEqualsAnIndependentComputation) {
  const ImportanceMatrix expected =
      projecttest::ReadReferenceMatrices(projecttest::TestDataFile("seriesmatrix_coefficients.txt")).at("LAG_IMPULSE");
  const ProjectVector& type = StepResp(evenLags);
  const int uses = UsesOf(evenLags);
  const auto table = projecttest::SeriesFromText(*project, type, Text(evenLags, "2,1,0,0-4"));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(projecttest::TableRowLabels(*table),
            std::vector<std::string>{"M" + std::to_string(evenLags) +
                                     ".Finite Impulse-Response[2] u (Y=yield, Start lag=0, End lag=4) "});
  EXPECT_EQ(StepResponseLags(table->GetColumnIDs()), (std::vector<int>{0, 2, 4}));
  projecttest::ExpectMatrixNear(table->GetMatrix(), expected, 1e-4);
  // Any of u's terms names the variable.
  const ColumnTerms& xTerms = *Held(evenLags).GetXTerms();
  for (int position = 1; position <= xTerms.Size(); ++position) {
    if (!xTerms[position].HasSameMothers(xTerms[1])) continue;
    const auto same = projecttest::SeriesFromText(*project, type, Text(evenLags, "2," + std::to_string(position) + ",0,0-4"));
    ASSERT_NE(same, nullptr) << position;
    EXPECT_TRUE(same->GetMatrix() == table->GetMatrix()) << position;
  }
  EXPECT_EQ(UsesOf(evenLags), uses);
}

// Lags 1 to 5 held, 1-3 asked: one row over the lags 1, 2 and 3.
TEST_F(StepResponseSeriesTest, ALagRangeGivesTheLagsFromTheFirstUpToItsEnd) {
  const ProjectionModel& model = Held(allLags);
  const ColumnTerms& xTerms = *model.GetXTerms();
  int firstLagged = 0;
  for (int position = 1; position <= xTerms.Size() && firstLagged == 0; ++position)
    if (xTerms[position].GetLag(1) == 1) firstLagged = position;
  ASSERT_GT(firstLagged, 0);
  const ColumnTerm& u1 = xTerms[firstLagged];
  const ProjectVector& type = StepResp(allLags);
  const std::string text = Text(allLags, "1," + std::to_string(firstLagged) + ",0,1-3");
  const auto table = projecttest::SeriesFromText(*project, type, text);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->SizeRows(), 1);
  EXPECT_EQ(StepResponseLags(type.CreateColumnIDsRaw(*project, text.c_str())), (std::vector<int>{1, 2, 3}));
  GetProjectData access(project.Get(), nullptr);
  const GetProjectData::List firstY{1};
  projecttest::ExpectSameSeriesTable(*table, *access.GetImpulseResponse(allLags, 1, u1, 1, 3, &firstY));
  // A later field with a minus sign moves neither end of the range: the
  // columns read the range where the values do, so the two keep matching.
  const std::string trailing = text + ",-1";
  const auto trailed = projecttest::SeriesFromText(*project, type, trailing);
  ASSERT_NE(trailed, nullptr);
  EXPECT_EQ(StepResponseLags(trailed->GetColumnIDs()), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(StepResponseLags(type.CreateColumnIDsRaw(*project, trailing.c_str())), (std::vector<int>{1, 2, 3}));
  // A range end that is not one of the lags: the model's message names them.
  const std::string outside = Text(allLags, "1," + std::to_string(firstLagged) + ",0,0-3");
  EXPECT_NE(projecttest::RaisedText([&] { type.CreateVectorRaw(*project, outside.c_str()); }).find("1, 2, 3, 4 and 5"),
            std::string::npos);
}

TEST_F(StepResponseSeriesTest, TextsThatNameNoSeriesGiveTheEmptyPointerAndNoColumns) {
  const int n = evenLags;
  const ProjectVector& type = StepResp(n);
  const int uses = UsesOf(n);
  const int terms = Held(n).GetXTerms()->Size();
  const std::vector<std::string> texts = {
      // No lag range, or one without its minus sign.
      Text(n, "1,1,0"), Text(n, "1,1,0,"), Text(n, "1,1,0,4"), Text(n, "1,1,0,0,-4"),
      // X positions outside the model's X terms.
      Text(n, "1,0,0,0-4"), Text(n, "1," + std::to_string(terms + 1) + ",0,0-4"), Text(n, "1,-1,0,0-4"),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(type.CreateVectorRaw(*project, text.c_str()), nullptr);
    ColumnIDs columns(nullptr);
    EXPECT_EQ(projecttest::RaisedText([&] { columns = type.CreateColumnIDsRaw(*project, text.c_str()); }),
              "(no error)");
    EXPECT_EQ(columns.Size(), 0);
  }
  // Below the first component, or a source that names no model: no values.
  for (const std::string& text : {Text(n, "0,1,0,0-4"), std::string("M99,1,1,0,0-4"), std::string("M,1,1,0,0-4")})
    EXPECT_EQ(type.CreateVectorRaw(*project, text.c_str()), nullptr) << text;
  EXPECT_EQ(UsesOf(n), uses);
}

// The O2PLS model finds the prototype; the accessor refuses it.
TEST_F(StepResponseSeriesTest, AnO2PLSModelFailsInTheAccessor) {
  NCO2PLSModel* fitted = nullptr;
  const int o2 = AddFittedO2PLS(&fitted);
  ASSERT_GT(o2, 0);
  const ProjectVector& type = StepResp(o2);
  EXPECT_EQ(projecttest::RaisedText([&] { type.CreateVectorRaw(*project, Text(o2, "1,1,0,0-0").c_str()); }),
            "Model " + std::to_string(o2) + " is not a PLS or OPLS model");
}

}  // namespace
