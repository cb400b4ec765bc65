// The contribution series types: their catalogue rows; the contribution
// parameters of a series text read back into the accessor call the
// selection meant (several weights or one, the second Y variable, batch
// points ending at "$"), with the accessor's labels, values and columns;
// damaged counts that end with the text; texts that name no series.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "model/reconstruction/WeightTypeE.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/ScoreDistanceSeriesTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"

namespace {

using projecttest::SeriesTextCase;
using ContributionList = GetProjectData::List;
using ContributionPointList = GetProjectData::BatchPoints;
constexpr TriState::State kContributionTestAsModel = TriState::FollowOptions;

const char* const kContributionIds[] = {
    "ContSc",      "AlContSc",    "CombinedContSc", "ContScPS",  "AlContScPS",  "CombinedContScPS", "ContDModX",
    "AlContDModX", "ContDModXPS", "AlContDModXPS",  "ContDModY", "AlContDModY", "ContDModYPS",      "AlContDModYPS"};

TEST(ContributionSeriesTypesTest, CatalogueRows) { projecttest::ExpectCatalogueFamily("Contribution"); }

// The prototype the series tables use for a contribution id on model n.
const ProjectVector* ContributionTypeFor(const NCProject& project, const char* id, int n) {
  return projecttest::SeriesTypeFor(project, id, ProjectVector::ObservationsAndLoadings, n);
}

// Each case's table from its text (whose columns equal CreateColumnIDsRaw's)
// equals the accessor call's: rows, labels, columns and values.
void ExpectContributionTextsAsAccessors(const NCProject& project, const std::vector<SeriesTextCase>& cases) {
  for (const SeriesTextCase& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.text);
    const ProjectVector* type = ContributionTypeFor(project, c.id, c.model);
    ASSERT_NE(type, nullptr);
    projecttest::ExpectTextAsAccessor(project, *type, c.text, c.expected);
  }
}

std::string ContributionText(int model, const std::string& group) {
  return "M" + std::to_string(model) + ",0,0,0," + group;
}

// Observations of the fixture's models: 15 each, PLS with one Y variable.
class ContributionSeriesTextTest : public projecttest::SeriesModelsFixture {};

TEST_F(ContributionSeriesTextTest, ObservationTextsGiveTheAccessorCallTheSelectionMeant) {
  const int L = plsNumber, P = pcaNumber, O = oplsNumber;
  const ContributionList none, one{1}, three{3}, five{5}, oneTwo{1, 2}, oneThree{1, 3}, threeFour{3, 4}, four{4};
  const auto text = [](int n, const char* group) { return ContributionText(n, group); };
  const std::vector<SeriesTextCase> cases = {
      // Components 1 and 2 with a weight: the weights of both.
      {"ContSc", L, text(L, "1,1,0,1,3,1,1,2"),
       [&](GetProjectData& a) {
         return a.GetContributionScoresMultiWeight(L, none, three, WeightTypeE::P, &oneTwo, kContributionTestAsModel);
       }},
      // The same without a weight: one component, the first listed.
      {"ContSc", L, text(L, "0,1,0,1,3,1,1,2"),
       [&](GetProjectData& a) {
         return a.GetContributionScoresSingleWeight(L, none, three, WeightTypeE::None, 1, 1, kContributionTestAsModel);
       }},
      // One component: one weight whatever the weight.
      {"ContSc", L, text(L, "2,1,2,1,2,1,5,1,2"),
       [&](GetProjectData& a) {
         return a.GetContributionScoresSingleWeight(L, oneTwo, five, WeightTypeE::WStar, 2, 1,
                                                    kContributionTestAsModel);
       }},
      // The Y variable written second is the one used (Y 9 does not exist).
      {"ContSc", L, text(L, "6,9,0,1,3,1,2"),
       [&](GetProjectData& a) {
         return a.GetContributionScoresSingleWeight(L, none, three, WeightTypeE::CoeffCS, 2, 1,
                                                    kContributionTestAsModel);
       }},
      {"ContSc", P, text(P, "0,0,0,1,2,0,3"),
       [&](GetProjectData& a) {
         const ContributionList two{2};
         return a.GetContributionScoresSingleWeight(P, none, two, WeightTypeE::None, 3, 0, kContributionTestAsModel);
       }},
      {"ContSc", O, text(O, "2,0,1,4,1,3,0,1,3"),
       [&](GetProjectData& a) {
         return a.GetContributionScoresMultiWeight(O, four, three, WeightTypeE::WStar, &oneThree,
                                                   kContributionTestAsModel);
       }},
      {"ContScPS", L, text(L, "1,0,1,4,1,3,0,1,2"),
       [&](GetProjectData& a) {
         return a.GetContributionScoresPSMultiWeight(L, four, three, WeightTypeE::P, &oneTwo, kContributionTestAsModel);
       }},
      {"ContScPS", L, text(L, "6,0,0,1,3,1,1"),
       [&](GetProjectData& a) {
         return a.GetContributionScoresPSSingleWeight(L, none, three, WeightTypeE::CoeffCS, 1, 1,
                                                      kContributionTestAsModel);
       }},
      // The distance of the first list; a second list changes nothing.
      {"ContDModX", L, text(L, "0,1,1,3,2,4,5,1,2"),
       [&](GetProjectData& a) {
         return a.GetContributionDModX(L, three, WeightTypeE::None, 2, 1, kContributionTestAsModel);
       }},
      {"ContDModX", L, text(L, "0,1,1,3,0,1,2"),
       [&](GetProjectData& a) {
         return a.GetContributionDModX(L, three, WeightTypeE::None, 2, 1, kContributionTestAsModel);
       }},
      {"ContDModX", P, text(P, "3,0,2,3,4,0,0,1"),
       [&](GetProjectData& a) {
         return a.GetContributionDModX(P, threeFour, WeightTypeE::RXCum, 1, 0, kContributionTestAsModel);
       }},
      {"ContDModXPS", L, text(L, "5,1,2,3,4,0,1,2"),
       [&](GetProjectData& a) {
         return a.GetContributionDModXPS(L, threeFour, WeightTypeE::AbsCoeffCS, 2, 1, kContributionTestAsModel);
       }},
      {"ContDModY", L, text(L, "4,1,1,3,0,1,2"),
       [&](GetProjectData& a) { return a.GetContributionDModY(L, three, WeightTypeE::RYCum, 2); }},
      // No component field: component 0.
      {"ContDModYPS", L, text(L, "0,1,2,3,4,1,5,1"),
       [&](GetProjectData& a) { return a.GetContributionDModYPS(L, threeFour, WeightTypeE::None, 0); }},
      // A count below 0 reads no list.
      {"ContSc", L, text(L, "0,1,-3,1,5,1,1"),
       [&](GetProjectData& a) {
         return a.GetContributionScoresSingleWeight(L, none, five, WeightTypeE::None, 1, 1, kContributionTestAsModel);
       }},
  };
  ExpectContributionTextsAsAccessors(*project, cases);

  // The labels the selection's two readings give.
  const ProjectVector* contSc = ContributionTypeFor(*project, "ContSc", L);
  ASSERT_NE(contSc, nullptr);
  const auto several = contSc->CreateVectorRaw(*project, text(L, "1,1,0,1,3,1,1,2").c_str());
  const auto single = contSc->CreateVectorRaw(*project, text(L, "0,1,0,1,3,1,1,2").c_str());
  ASSERT_NE(several, nullptr);
  ASSERT_NE(single, nullptr);
  const std::string severalLabel = projecttest::TableRowLabels(*several).at(0);
  const std::string singleLabel = projecttest::TableRowLabels(*single).at(0);
  EXPECT_EQ(severalLabel.substr(severalLabel.size() - 13), ", Weight=p1p2") << severalLabel;
  EXPECT_EQ(singleLabel.substr(singleLabel.size() - 13), ", Weight=None") << singleLabel;
  // The first Y variable is not the one used: the second, outside the
  // model's one Y variable, is refused by the accessor.
  EXPECT_EQ(projecttest::RaisedText([&] { contSc->CreateVectorRaw(*project, text(L, "6,1,0,1,3,2,1").c_str()); }),
            "Y-variable index out of range in GetProjectData::GetContributionScoresSingleWeight");
}

// A count that asks for more fields than the text holds reads the fields
// there are and stops; what follows the lists then reads as missing.
TEST_F(ContributionSeriesTextTest, DamagedCountsStopAtTheEndOfTheText) {
  const int L = plsNumber;
  const ContributionList none, two{2}, five{5}, threeFour{3, 4};
  const std::vector<SeriesTextCase> cases = {
      {"ContDModX", L, ContributionText(L, "0,1,2000000000,3,4"),
       [&](GetProjectData& a) {
         return a.GetContributionDModX(L, threeFour, WeightTypeE::None, 0, 0, kContributionTestAsModel);
       }},
      {"ContDModY", L, ContributionText(L, "0,1,2147483647,3,4"),
       [&](GetProjectData& a) { return a.GetContributionDModY(L, threeFour, WeightTypeE::None, 0); }},
      {"ContSc", L, ContributionText(L, "0,1,1,2,2000000000,5"),
       [&](GetProjectData& a) {
         return a.GetContributionScoresSingleWeight(L, two, five, WeightTypeE::None, 0, 0, kContributionTestAsModel);
       }},
  };
  ExpectContributionTextsAsAccessors(*project, cases);
  // With the first list eating every field, nothing is left to show.
  const ProjectVector* contSc = ContributionTypeFor(*project, "ContSc", L);
  ASSERT_NE(contSc, nullptr);
  EXPECT_EQ(projecttest::RaisedText(
                [&] { contSc->CreateVectorRaw(*project, ContributionText(L, "0,1,2000000000,3,4").c_str()); }),
            "A contribution needs at least one observation.");
}

TEST_F(ContributionSeriesTextTest, TextsThatNameNoSeriesGiveTheEmptyPointer) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const std::string M = "M" + std::to_string(plsNumber);
  int seen = 0;
  for (const char* id : kContributionIds)
    for (auto it = registry->begin(); it != registry->end(); ++it) {
      if (std::string((*it)->GetName()) != id) continue;
      ++seen;
      // Only the four leading fields; a source that names no model.
      for (const std::string& text : {M + ",1,0,0", M, std::string(), std::string("M99,0,0,0,1,1,0,1,3,1,1,2"),
                                      std::string("M,0,0,0,1,1,0,1,3,1,1,2"), std::string("BM1,0,0,0,1,1,0,1,3,1,1,2"),
                                      "M0" + std::to_string(plsNumber) + ",0,0,0,1,1,0,1,3,1,1,2"})
        EXPECT_EQ((*it)->CreateVectorRaw(*project, text.c_str()), nullptr) << id << " " << text;
    }
  EXPECT_EQ(seen, 14);
}

// The batch model of three batches B1..B3 (6, 7 and 5 observations), one
// Y variable (the maturity), three X variables.
class ContributionBatchPointTest : public projecttest::BatchModelFixture {
protected:
  void SetUp() override {
    BatchModelFixture::SetUp();
    if (HasFatalFailure()) return;
    Build(projecttest::kThreeBatchMaturity);
  }
};

TEST_F(ContributionBatchPointTest, BatchPointTextsGiveTheAccessorCallTheSelectionMeant) {
  const int n = number;
  const ContributionPointList none, b1{{CString("B1"), 2.0f}}, b2b3{{CString("B2"), 1.3f}, {CString("B3"), 3.9f}},
      b3{{CString("B3"), 3.9f}}, b2Twice{{CString("B2"), 0.5f}, {CString("B2"), 0.75f}}, b2{{CString("B2"), 1.0f}},
      b2Half{{CString("B2"), 1.5f}};
  const ContributionList oneTwo{1, 2};
  const auto text = [n](const char* group) { return ContributionText(n, group); };
  const std::vector<SeriesTextCase> cases = {
      {"AlContSc", n, text("1,1,1,B1$,2,2,B2$,1.3,B3$,3.9,1,2"),
       [&](GetProjectData& a) {
         return a.GetContributionScoresMultiWeight(n, b1, b2b3, WeightTypeE::P, &oneTwo, kContributionTestAsModel,
                                                   false);
       }},
      // No weight and no component: component 0.
      {"CombinedContSc", n, text("0,1,1,B1$,2,2,B2$,1.3,B3$,3.9"),
       [&](GetProjectData& a) {
         return a.GetContributionScoresSingleWeight(n, b1, b2b3, WeightTypeE::None, 0, 1, kContributionTestAsModel,
                                                    true);
       }},
      {"AlContScPS", n, text("2,1,0,1,B3$,3.9,2"),
       [&](GetProjectData& a) {
         return a.GetContributionScoresPSSingleWeight(n, none, b3, WeightTypeE::WStar, 2, 1, kContributionTestAsModel,
                                                      false);
       }},
      {"CombinedContScPS", n, text("1,1,0,2,B2$,1.3,B3$,3.9,1,2"),
       [&](GetProjectData& a) {
         return a.GetContributionScoresPSMultiWeight(n, none, b2b3, WeightTypeE::P, &oneTwo, kContributionTestAsModel,
                                                     true);
       }},
      {"AlContDModX", n, text("0,1,2,B2$,0.5,B2$,0.75,1,B3$,1,2"),
       [&](GetProjectData& a) {
         return a.GetContributionDModX(n, b2Twice, WeightTypeE::None, 2, 1, kContributionTestAsModel);
       }},
      {"AlContDModXPS", n, text("3,1,1,B2$,1,0,1"),
       [&](GetProjectData& a) {
         return a.GetContributionDModXPS(n, b2, WeightTypeE::RXCum, 1, 1, kContributionTestAsModel);
       }},
      {"AlContDModY", n, text("4,1,2,B2$,0.5,B2$,0.75,0,2"),
       [&](GetProjectData& a) { return a.GetContributionDModY(n, b2Twice, WeightTypeE::RYCum, 2); }},
      {"AlContDModYPS", n, text("0,1,1,B2$,1.5,0"),
       [&](GetProjectData& a) { return a.GetContributionDModYPS(n, b2Half, WeightTypeE::None, 0); }},
      // A damaged count: the points there are, then nothing.
      {"AlContDModX", n, text("0,1,2000000000,B2$,1.5"),
       [&](GetProjectData& a) {
         return a.GetContributionDModX(n, b2Half, WeightTypeE::None, 0, 1, kContributionTestAsModel);
       }},
      {"AlContDModY", n, text("0,1,3,B2$,1.5,B2"),
       [&](GetProjectData& a) { return a.GetContributionDModY(n, b2Half, WeightTypeE::None, 0); }},
  };
  ExpectContributionTextsAsAccessors(*project, cases);

  // A batch name runs from the comma before it to the "$", commas and all:
  // the accessor looks for batch "x,B2".
  const ProjectVector* alContDModX = ContributionTypeFor(*project, "AlContDModX", n);
  ASSERT_NE(alContDModX, nullptr);
  EXPECT_EQ(projecttest::RaisedText(
                [&] { alContDModX->CreateVectorRaw(*project, text("0,1,2,x,B2$,0.5,B2$,0.75,0,1").c_str()); }),
            "Could not find values for batch x,B2, maturity 0.5");
}

}  // namespace
