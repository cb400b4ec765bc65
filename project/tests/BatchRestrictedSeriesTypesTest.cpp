// The batch-restricted series types: their catalogue rows; each type's text
// with a batch index equal to its accessor restricted to that batch (the
// batch's columns, its name after the label), -1 equal to the unrestricted
// series; batch indexes that name no batch, components, ranges and terms
// outside what the type takes, and texts without a batch index, all giving
// no series and empty columns; the parsed column operation refused.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "model/batch/NCBatchModel.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/ScoreDistanceSeriesTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using projecttest::SeriesTextCase;
using BatchRestrictedList = GetProjectData::List;
// The expected DModX and DModXPS series are built with this value for both tri-state arguments of
// the accessor, so a text case for those types has to agree with the series under this setting.
constexpr TriState::State kBatchRestrictedTestAsModel = TriState::FollowOptions;

// Each workset type is followed by its prediction set form, the id with PS before Batch. A new id
// also needs the count of 12 asserted on the prototypes changed.
const char* const kBatchRestrictedIds[] = {"tBatch",     "tPSBatch",     "DModXBatch",   "DModXPSBatch",
                                           "YPredBatch", "YPredPSBatch", "YVarDSBatch",  "YVarDSPSBatch",
                                           "XVarBatch",  "XVarPSBatch",  "T2RangeBatch", "T2RangePSBatch"};

TEST(BatchRestrictedSeriesTypesTest, CatalogueRows) { projecttest::ExpectCatalogueFamily("BatchRestricted"); }

// The twelve prototypes, each found by its id.
std::vector<const ProjectVector*> BatchRestrictedPrototypes() {
  // The result follows the order of the id list, not of the registry. An id without a registered
  // type adds nothing and one registered twice adds two entries, so callers that loop over the
  // result should check its size first. The pointers belong to the registry and are not released
  // here.
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  std::vector<const ProjectVector*> found;
  for (const char* id : kBatchRestrictedIds)
    for (auto it = registry->begin(); it != registry->end(); ++it)
      if (std::string((*it)->GetName()) == id) found.push_back(*it);
  return found;
}

// Joins the source and the fields after it: model 7 with "1,0,0,2" gives "M7,1,0,0,2". The rest
// must not start with a comma.
std::string BatchRestrictedText(int model, const std::string& rest) { return "M" + std::to_string(model) + "," + rest; }

// The fixture's models and an OPLS model of twelve observations in the
// batches B1 (observations 1 to 3), Middle (4 to 8) and B3 (9 to 12).
class BatchRestrictedSeriesTextTest : public projecttest::SeriesModelsFixture {
protected:
  // A fatal assertion in the base SetUp ends only that function, so the failure has to be tested
  // here before a model is added to a project that may not exist.
  void SetUp() override {
    SeriesModelsFixture::SetUp();
    if (HasFatalFailure()) return;
    batches = AddThreeBatchOPLSModel("Middle");
    ASSERT_GT(batches, 0);
    // The added model is expected at the end of held, and the number check below guards that. The
    // pointer is borrowed: this class neither takes nor releases a use count for it, so it must
    // not be used once held lets go.
    model = held.back();
    ASSERT_EQ(model->GetModelNumber(), batches);
  }

  // The index is the same number that a text carries in its variable field, starting at 1.
  // XTerm(3) therefore belongs with a text such as "0,3,0,1,0,1".
  const ColumnTerm& XTerm(int i) const { return (*model->GetXTerms())[i]; }
  const ColumnTerm& YTerm() const { return (*model->GetPredictiveModel()->GetYTerms())[1]; }

  const ProjectVector* TypeFor(const char* id, int n) const {
    return projecttest::SeriesTypeFor(*project, id, ProjectVector::VariablesAndScores, n);
  }

  // The number of the three-batch model, not a count of batches; it stays 0 until SetUp has added
  // the model.
  int batches = 0;
  const ProjectionModel* model = nullptr;
};

// These types work from the raw text, where the batch index is still present. The two operations
// on an already parsed source and component refuse differently: CreateColumnIDs raises an error,
// while CreateVector returns null.
TEST_F(BatchRestrictedSeriesTextTest, TheParsedColumnOperationIsTheBaseClasss) {
  const std::vector<const ProjectVector*> types = BatchRestrictedPrototypes();
  // Without this check an empty or short prototype list would let the loop below pass while
  // testing little or nothing.
  ASSERT_EQ(types.size(), 12u);
  const CString source(("M" + std::to_string(batches)).c_str());
  for (const ProjectVector* type : types) {
    EXPECT_EQ(projecttest::RaisedText([&] { type->CreateColumnIDs(*project, source, 1, 0); }),
              "Virtual baseclass called")
        << type->GetName();
    EXPECT_EQ(type->CreateVector(*project, source, 1, 1, 0), nullptr) << type->GetName();
    EXPECT_TRUE(type->UseBatchIx()) << type->GetName();
  }
}

TEST_F(BatchRestrictedSeriesTextTest, TheSecondBatchKeepsItsColumnsAndEndsTheLabelWithItsName) {
  const ProjectVector* tBatch = TypeFor("tBatch", batches);
  ASSERT_NE(tBatch, nullptr);
  EXPECT_STREQ(tBatch->GetLongName(), "t");
  // The first field is component 1 and the fourth is batch 2, which is Middle with observations 4
  // to 8. Hence the five columns expected below.
  const auto table = projecttest::SeriesFromText(*project, *tBatch, BatchRestrictedText(batches, "1,0,0,2"));
  ASSERT_NE(table, nullptr);
  const std::string M = "M" + std::to_string(batches);
  EXPECT_EQ(projecttest::TableRowLabels(*table), std::vector<std::string>{M + ".t[1]: MiddleP"});
  ASSERT_EQ(table->SizeColumns(), 5);
  GetProjectData access(project.Get(), nullptr);
  const BatchRestrictedList first{1};
  // The unrestricted series is the yardstick: column j of the batch's table must be column j + 3
  // of the whole one, because three observations of B1 come first. So j = 1 is compared with
  // observation 4 and j = 5 with observation 8.
  const auto all = access.GetT(batches, &first, -1);
  for (int j = 1; j <= 5; ++j) {
    EXPECT_EQ(table->GetColumnID(j), (*model->GetObsIDs())[j + 3]) << j;
    EXPECT_EQ(table->GetData(1, j), all->GetData(1, j + 3)) << j;
  }
}

TEST_F(BatchRestrictedSeriesTextTest, EveryWorksetTypeFromItsTextEqualsItsAccessorForThatBatch) {
  const int b = batches;
  // Component lists for the accessors. Zero is used with DModX, which accepts component 0, whereas
  // the t types refuse it.
  const BatchRestrictedList zero{0}, one{1}, two{2};
  // Each list holds the one term that the text names by number. For "0,3,0,1,0,1" that is x3, with
  // the fourth field 1 giving the unscaled argument true and the last field giving batch 1.
  ColumnTerms y, x2, x3;
  y.AppendTerm(YTerm());
  x2.AppendTerm(XTerm(2));
  x3.AppendTerm(XTerm(3));
  // The place of the batch index depends on the type: fourth for tBatch and DModXBatch, fifth for
  // T2RangeBatch after the second number, and sixth for YPredBatch and XVarBatch after their two
  // flags.
  const auto T = [b](const std::string& rest) { return BatchRestrictedText(b, rest); };
  const std::vector<SeriesTextCase> cases = {
      {"tBatch", b, T("2,0,0,3"), [&](GetProjectData& a) { return a.GetT(b, &two, 3); }},
      {"tBatch", b, T("1,0,0,-1"), [&](GetProjectData& a) { return a.GetT(b, &one, -1); }},
      {"DModXBatch", b, T("0,0,0,2"),
       [&](GetProjectData& a) {
         return a.GetDModX(b, &zero, kBatchRestrictedTestAsModel, kBatchRestrictedTestAsModel, 2);
       }},
      {"DModXBatch", b, T("2,0,0,1"),
       [&](GetProjectData& a) {
         return a.GetDModX(b, &two, kBatchRestrictedTestAsModel, kBatchRestrictedTestAsModel, 1);
       }},
      // Component, Y variable, round, unscaled, back-transformed, batch.
      {"YPredBatch", b, T("2,1,0,1,0,2"),
       [&](GetProjectData& a) { return a.GetYPred(b, 2, TriState::Yes, TriState::No, &y, 2); }},
      {"YPredBatch", b, T("1,1,0,1,1,3"),
       [&](GetProjectData& a) { return a.GetYPred(b, 1, TriState::Yes, TriState::Yes, &y, 3); }},
      {"YPredBatch", b, T("1,1,0,0,0,-1"),
       [&](GetProjectData& a) { return a.GetYPred(b, 1, TriState::No, TriState::No, &y, -1); }},
      {"XVarBatch", b, T("0,2,0,0,0,2"), [&](GetProjectData& a) { return a.GetXVar(b, false, false, &x2, 2); }},
      {"XVarBatch", b, T("0,3,0,1,0,1"), [&](GetProjectData& a) { return a.GetXVar(b, true, false, &x3, 1); }},
      // From the number to the second number, either way round.
      {"T2RangeBatch", b, T("0,2,0,1,2"), [&](GetProjectData& a) { return a.GetT2Range(b, 2, 1, 2); }},
      {"T2RangeBatch", b, T("0,1,0,1,3"), [&](GetProjectData& a) { return a.GetT2Range(b, 1, 1, 3); }},
  };
  // The accessor lambdas capture the lists and terms of this test by reference, so the cases have
  // to be run here, while those locals still exist.
  projecttest::ExpectSeriesTextsAsAccessors(*project, cases);
}

TEST_F(BatchRestrictedSeriesTextTest, TextsThatNameNoBatchOrNothingTheTypeTakesGiveNoSeriesAndNoColumns) {
  const int b = batches;
  const std::string M = "M" + std::to_string(b);
  struct Case {
    const char* id;
    std::string rest;  // after the source
  };
  std::vector<Case> cases;
  // Batch indexes outside the three batches, or no batch index at all.
  const std::vector<std::pair<const char*, std::string>> fields = {{"tBatch", "1,0,0,"},
                                                                   {"DModXBatch", "1,0,0,"},
                                                                   {"YPredBatch", "1,1,0,1,0,"},
                                                                   {"XVarBatch", "0,1,0,1,0,"},
                                                                   {"T2RangeBatch", "0,1,0,2,"}};
  // Each head holds valid fields and ends with the comma before the batch index, so the batch is
  // the one thing wrong with the text. The empty string leaves that field blank.
  for (const auto& [id, head] : fields) {
    // The values 0 and 4 lie just outside batches 1 to 3, and -2 just below -1. The value -1
    // itself is left out because it asks for the unrestricted series.
    for (const char* batch : {"0", "-5", "-2", "4", "99", ""}) cases.push_back({id, head + batch});
    // Nothing after the four leading fields.
    cases.push_back({id, head.substr(0, head.find(',', head.find(',', head.find(',') + 1) + 1))});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.rest);
    const ProjectVector* type = TypeFor(c.id, b);
    ASSERT_NE(type, nullptr);
    const std::string text = M + "," + c.rest;
    EXPECT_EQ(type->CreateVectorRaw(*project, text.c_str()), nullptr);
    // The columns must be refused along with the series: the list is empty and is not tied to a
    // project either.
    const ColumnIDs columns = type->CreateColumnIDsRaw(*project, text.c_str());
    EXPECT_EQ(columns.Size(), 0);
    EXPECT_EQ(columns.GetProject(), nullptr);
  }
  // What each type takes: a component from its first component, a range
  // from 1, a Y variable and an X term within the model's.
  const std::vector<Case> refused = {
      {"tBatch", "0,0,0,2"},          {"tBatch", "-1,0,0,2"},        {"DModXBatch", "-1,0,0,2"},
      {"YPredBatch", "0,1,0,1,0,2"},  {"YPredBatch", "1,2,0,1,0,2"}, {"YPredBatch", "1,0,0,1,0,2"},
      {"YPredBatch", "1,-1,0,1,0,2"}, {"XVarBatch", "0,0,0,1,0,2"},  {"XVarBatch", "0,4,0,1,0,2"},
      {"XVarBatch", "0,-1,0,1,0,2"},  {"T2RangeBatch", "0,0,0,2,2"}, {"T2RangeBatch", "0,1,0,0,2"},
      {"T2RangeBatch", "0,-1,0,1,2"}};
  // The batch index is 2 throughout, a valid batch, so the null must come from another field. In
  // "0,4,0,1,0,2" it is the fourth X term of a model with three, and in "1,2,0,1,0,2" the second Y
  // variable of a model with one.
  for (const Case& c : refused) {
    const ProjectVector* type = TypeFor(c.id, b);
    ASSERT_NE(type, nullptr) << c.id;
    EXPECT_EQ(type->CreateVectorRaw(*project, (M + "," + c.rest).c_str()), nullptr) << c.id << " " << c.rest;
  }
  // Sources that name no model.
  for (const ProjectVector* type : BatchRestrictedPrototypes())
    for (const char* text : {"M99,1,1,0,1,1,1,1", "M,1,1,0,1,1,1,1", "BM1,1,1,0,1,1,1,1", ""})
      EXPECT_EQ(type->CreateVectorRaw(*project, text), nullptr) << type->GetName() << " " << text;
}

// Every refusal leaves the batch model's use count as it was.
TEST_F(BatchRestrictedSeriesTextTest, RefusalsLeaveNothingLoaded) {
  const int b = batches;
  // The count is read before any text is tried. A look-up that loaded the model and returned early
  // without releasing it would leave the count one higher.
  const int uses = UsesOf(b);
  for (const char* id : {"tBatch", "DModXBatch", "YPredBatch", "XVarBatch", "T2RangeBatch"}) {
    const ProjectVector* type = TypeFor(id, b);
    ASSERT_NE(type, nullptr) << id;
    for (const char* rest : {"1,1,0,1,0,9", "1,1,0,1,0,0", "1,9,0,1,0,2", "0,9,0,1,0,2"}) {
      const std::string text = BatchRestrictedText(b, rest);
      type->CreateVectorRaw(*project, text.c_str());
      type->CreateColumnIDsRaw(*project, text.c_str());
      // Checked after every text rather than once at the end, so that a failure names the type and
      // text that changed the count.
      EXPECT_EQ(UsesOf(b), uses) << id << " " << rest;
    }
  }
}

// A project whose observations carry no batch: a batch index names no
// batch there, -1 is the whole series.
class BatchRestrictedNoBatchesTest : public projecttest::SeriesModelsFixture {};

TEST_F(BatchRestrictedNoBatchesTest, OnlyMinusOneNamesASeries) {
  // The PLS model serves the valid texts; the PCA model is used further down for the error.
  const int L = plsNumber;
  const ProjectVector* tBatch = projecttest::SeriesTypeFor(*project, "tBatch", 1, L);
  ASSERT_NE(tBatch, nullptr);
  for (const char* batch : {"1", "2"}) {
    const std::string text = BatchRestrictedText(L, std::string("1,0,0,") + batch);
    EXPECT_EQ(tBatch->CreateVectorRaw(*project, text.c_str()), nullptr) << batch;
    EXPECT_EQ(tBatch->CreateColumnIDsRaw(*project, text.c_str()).Size(), 0) << batch;
  }
  const BatchRestrictedList one{1};
  projecttest::ExpectSeriesTextsAsAccessors(*project, {{"tBatch", L, BatchRestrictedText(L, "1,0,0,-1"),
                                                        [&](GetProjectData& a) { return a.GetT(L, &one, -1); }}});
  // A Y form asked of a model without Y: the look-up's error.
  const ProjectVector* yPred = projecttest::SeriesTypeFor(*project, "YPredBatch", 1, L);
  // The type is looked up for the PLS model, but the text then names the PCA model. The batch
  // index there is -1, so the batch cannot be the cause, and the outcome is a raised error instead
  // of the null that a bad batch index gives.
  ASSERT_NE(yPred, nullptr);
  EXPECT_EQ(projecttest::RaisedText(
                [&] { yPred->CreateVectorRaw(*project, BatchRestrictedText(pcaNumber, "1,1,0,1,0,-1").c_str()); }),
            "Model " + std::to_string(pcaNumber) + " is not a predictive model");
}

// The batch model of three batches B1..B3 (6, 7 and 5 observations), its
// prediction set the same observations; the maturity its Y variable, left
// as imported.
class BatchRestrictedBatchModelTest : public projecttest::BatchModelFixture {
protected:
  // Build makes fatal assertions of its own and comes last, so nothing here runs on a half-built
  // model. Called with the maturity alone, it adds no shift to any batch and leaves the maturity
  // untreated.
  void SetUp() override {
    BatchModelFixture::SetUp();
    if (HasFatalFailure()) return;
    Build(projecttest::kThreeBatchMaturity);
  }
};

TEST_F(BatchRestrictedBatchModelTest, PredictionSetAndUntreatedFormsEqualTheirAccessorsForThatBatch) {
  const int n = number;
  const BatchRestrictedList zero{0}, one{1}, two{2};
  ColumnTerms y, x1;
  // The maturity is the model's first Y term and X1 its first X term, matching the 1 in the
  // variable field of the texts below.
  y.AppendTerm((*model->GetYTerms())[1]);
  x1.AppendTerm(X1());
  const auto T = [n](const std::string& rest) { return BatchRestrictedText(n, rest); };
  const std::vector<SeriesTextCase> cases = {
      {"tPSBatch", n, T("2,0,0,2"), [&](GetProjectData& a) { return a.GetTPS(n, &two, 2); }},
      {"DModXPSBatch", n, T("0,0,0,3"),
       [&](GetProjectData& a) {
         return a.GetDModXPS(n, &zero, kBatchRestrictedTestAsModel, kBatchRestrictedTestAsModel, 3);
       }},
      {"YPredPSBatch", n, T("1,1,0,1,1,2"),
       [&](GetProjectData& a) { return a.GetYPredPS(n, 1, TriState::Yes, TriState::Yes, &y, 2); }},
      {"XVarPSBatch", n, T("0,1,0,1,0,1"), [&](GetProjectData& a) { return a.GetXVarPS(n, true, false, &x1, 1); }},
      {"T2RangePSBatch", n, T("0,1,0,2,3"), [&](GetProjectData& a) { return a.GetT2RangePS(n, 1, 2, 3); }},
      // Untreated Y: any component, the workset's and the prediction set's.
      {"YVarDSBatch", n, T("0,1,0,2"), [&](GetProjectData& a) { return a.GetYVarUntreated(n, &y, 2); }},
      {"YVarDSPSBatch", n, T("0,1,0,3"), [&](GetProjectData& a) { return a.GetYVarUntreatedPS(n, &y, 3); }},
      {"YVarDSPSBatch", n, T("0,1,0,-1"), [&](GetProjectData& a) { return a.GetYVarUntreatedPS(n, &y, -1); }},
  };
  // Both sides of these comparisons come from the project, so the column count below adds an
  // expectation taken from the fixture's data instead.
  projecttest::ExpectSeriesTextsAsAccessors(*project, cases);
  // Batch 2 of the prediction set: its seven observations.
  const ProjectVector* tPS = projecttest::SeriesTypeFor(*project, "tPSBatch", 1, n);
  ASSERT_NE(tPS, nullptr);
  // The batches have 6, 7 and 5 observations, all different, so a size of 7 also shows that the
  // right batch was picked.
  const ColumnIDs second = tPS->CreateColumnIDsRaw(*project, T("1,0,0,2").c_str());
  EXPECT_EQ(second.Size(), 7);
  // Batches outside the three, components and terms the types do not take.
  struct Refused {
    const char* id;
    std::vector<const char*> rests;
  };
  // Some texts have a batch outside 1 to 3; the others keep batch 2 and spoil the component, term
  // or range. For YVarDSPSBatch, -2 is refused although -1 is accepted above.
  const std::vector<Refused> refused = {
      {"tPSBatch", {"1,0,0,0", "1,0,0,4", "1,0,0,-3", "0,0,0,2"}},
      {"DModXPSBatch", {"0,0,0,0", "0,0,0,4", "-1,0,0,2"}},
      {"YPredPSBatch", {"1,1,0,1,1,0", "1,1,0,1,1,4", "1,2,0,1,1,2", "0,1,0,1,1,2"}},
      {"YVarDSBatch", {"0,1,0,0", "0,1,0,4", "0,2,0,2", "0,0,0,2"}},
      {"YVarDSPSBatch", {"0,1,0,0", "0,1,0,-2", "0,2,0,2", "0,0,0,2"}},
      {"XVarPSBatch", {"0,1,0,1,0,4", "0,4,0,1,0,2", "0,1,0,1,0,0", "0,0,0,1,0,2"}},
      {"T2RangePSBatch", {"0,1,0,2,0", "0,1,0,2,4", "0,0,0,2,2"}},
  };
  for (const Refused& r : refused) {
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, r.id, 1, n);
    ASSERT_NE(type, nullptr) << r.id;
    for (const char* rest : r.rests)
      EXPECT_EQ(type->CreateVectorRaw(*project, T(rest).c_str()), nullptr) << r.id << " " << rest;
  }
}

}  // namespace
