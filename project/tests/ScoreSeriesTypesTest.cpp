// The score series types: their catalogue rows, their values from series
// texts equal to the accessors' with the accessors' labels and columns, the
// scores against an independent computation, and texts that name no series.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "model/info/ModelInfo.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/ScoreDistanceSeriesTestSupport.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"

namespace {

using projecttest::SeriesTextCase;
using List = GetProjectData::List;

TEST(ScoreSeriesTypesTest, CatalogueRows) { projecttest::ExpectCatalogueFamily("Score"); }

// The registry is asked directly, with a bare O2PLS model record and no project. Component
// positions count from 1: "t(corr)2" answers Predictive for position 1 and XSideOrthogonal for
// position 2, while "to(corr)2" answers the reverse.
TEST(ScoreSeriesTypesTest, TwoComponentTypesNameTheKindOfEachComponent) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const ModelInfo o2pls = projecttest::ModelInfoOfType(ModelTypeE::O2PLSModel);
  struct Case {
    const char* id;
    ProjectVector::ComponentType first, second;
  };
  const ProjectVector::ComponentType P = ProjectVector::Predictive, O = ProjectVector::XSideOrthogonal;
  for (const Case& c : {Case{"t(corr)", P, P}, Case{"t(corr)2", P, O}, Case{"to(corr)", O, O},
                        Case{"to(corr)2", O, P}}) {
    SCOPED_TRACE(c.id);
    // A type that is not registered shows as end(), so the ASSERT has to stand before the two
    // dereferences; reading through end() is undefined.
    const auto found = registry->Find(c.id, ProjectVector::VariablesAndScores, ProjectVector::Model, &o2pls);
    ASSERT_NE(found, registry->end());
    EXPECT_EQ((*found)->GetDoubleCompComponentType(1), c.first);
    EXPECT_EQ((*found)->GetDoubleCompComponentType(2), c.second);
  }
}

// Adds nothing to the fixture; it gives these tests a suite name of their own, with the fixture's
// project and its PCA, PLS, OPLS and O2PLS model numbers at hand.
class ScoreSeriesTextTest : public projecttest::ScoreDistanceSeriesFixture {};

TEST_F(ScoreSeriesTextTest, EveryTypeFromItsTextEqualsItsAccessorWithItsLabelsAndColumns) {
  // The accessor lambdas capture by reference, so these numbers and the two lists must live as
  // long as the cases do. They do, because the cases are run before the test returns.
  const int pca = pcaNumber, pls = plsNumber, opls = oplsNumber, o2 = o2plsNumber;
  const List one{1}, two{2};
  // Each case pairs a series text with the accessor call that must give the same table. After the
  // model, the first number is the component and the third the round, where the type takes one:
  // "2,0,3" becomes component 2 with rounds {3} for PCA. Two-component texts use the second and
  // fourth numbers, so "0,2,0,1" becomes List{2, 1}, and the bools beside the list tell which of
  // the two components is predictive.
  const std::vector<SeriesTextCase> cases = {
      {"t", pca, Text(pca, "2,0,0"), [&](GetProjectData& a) { return a.GetT(pca, &two, -1); }},
      {"t", pls, Text(pls, "2,0,0"), [&](GetProjectData& a) { return a.GetT(pls, &two, -1); }},
      {"t", opls, Text(opls, "2,0,0"), [&](GetProjectData& a) { return a.GetT(opls, &two, -1); }},
      {"t", o2, Text(o2, "1,0,0"), [&](GetProjectData& a) { return a.GetT(o2, &one, -1); }},
      {"tPS", pls, Text(pls, "1,0,0"), [&](GetProjectData& a) { return a.GetTPS(pls, &one, -1); }},
      {"tPS", pca, Text(pca, "2,0,0"), [&](GetProjectData& a) { return a.GetTPS(pca, &two, -1); }},
      {"u", pls, Text(pls, "2,0,0"), [&](GetProjectData& a) { return a.GetU(pls, &two); }},
      {"u", o2, Text(o2, "1,0,0"), [&](GetProjectData& a) { return a.GetU(o2, &one); }},
      // PCA: the component as fitted in the round of the text.
      {"tcv", pca, Text(pca, "2,0,3"),
       [&](GetProjectData& a) {
         // The accessor takes the rounds through a pointer, so the list needs a name and a life
         // that covers the call. Its single entry is the last number of the text.
         const List rounds{3};
         return a.GetTcv(pca, 2, &rounds);
       }},
      // PLS: the scores of the rounds that left each observation out.
      {"tcv", pls, Text(pls, "2,0,3"), [&](GetProjectData& a) { return a.GetTcvExcluded(pls, &two, -1); }},
      {"tcv", opls, Text(opls, "1,0,0"), [&](GetProjectData& a) { return a.GetTcvExcluded(opls, &one, -1); }},
      {"tcvSE", pls, Text(pls, "1,0,0"), [&](GetProjectData& a) { return a.GetTcvSE(pls, 1); }},
      {"tPScv", pls, Text(pls, "2,0,1"),
       [&](GetProjectData& a) {
         // Here the PLS model does hand a round to its accessor: "2,0,1" is component 2 of round
         // 1, unlike "tcv" of the same model, whose accessor is given no round.
         const List rounds{1};
         return a.GetTcvPS(pls, 2, &rounds);
       }},
      {"tPScvSE", pls, Text(pls, "1,0,0"), [&](GetProjectData& a) { return a.GetTcvSEPS(pls, 1); }},
      {"t(corr)", opls, Text(opls, "0,2,0,1"),
       [&](GetProjectData& a) { return a.GetTCorrExt(opls, List{2, 1}, std::vector<bool>{true, true}); }},
      // An orthogonal second component: O2PLS models have one to scale.
      {"t(corr)2", o2, Text(o2, "0,1,0,1"),
       [&](GetProjectData& a) { return a.GetTCorrExt(o2, List{1, 1}, std::vector<bool>{true, false}); }},
      {"to", o2, Text(o2, "1,0,0"), [&](GetProjectData& a) { return a.GetTo(o2, &one); }},
      {"toPS", o2, Text(o2, "1,0,0"), [&](GetProjectData& a) { return a.GetToPS(o2, &one); }},
      {"tocv", o2, Text(o2, "1,0,0"), [&](GetProjectData& a) { return a.GetTocvExcluded(o2, &one); }},
      {"tocvSE", o2, Text(o2, "1,0,0"), [&](GetProjectData& a) { return a.GetTocvSE(o2, 1); }},
      {"to(corr)", o2, Text(o2, "0,1,0,1"),
       [&](GetProjectData& a) { return a.GetToCorr(o2, List{1, 1}, std::vector<bool>{false, false}); }},
      {"to(corr)2", o2, Text(o2, "0,1,0,1"),
       [&](GetProjectData& a) { return a.GetToCorr(o2, List{1, 1}, std::vector<bool>{false, true}); }},
  };
  projecttest::ExpectSeriesTextsAsAccessors(*project, cases);
}

// The label depends on the model as well as on the id. The numbers "2,0,3" under "tcv" give
// ".t[2]cv[3]" for the PCA model, round included, but ".tcv[2]" for the PLS model. "t(corr)" with
// components 2 and 1 names just the first of them.
TEST_F(ScoreSeriesTextTest, LabelsNameTheModelTheComponentAndTheRound) {
  struct Case {
    const char* id;
    int model;
    std::string text, label;
  };
  const std::string P = "M" + std::to_string(pcaNumber), L = "M" + std::to_string(plsNumber),
                    O = "M" + std::to_string(oplsNumber), B = "M" + std::to_string(o2plsNumber);
  for (const Case& c : {Case{"t", plsNumber, Text(plsNumber, "1,0,0"), L + ".t[1]"},
                        Case{"t", oplsNumber, Text(oplsNumber, "2,0,0"), O + ".t[2]O"},
                        Case{"tcv", pcaNumber, Text(pcaNumber, "2,0,3"), P + ".t[2]cv[3]"},
                        Case{"tcv", plsNumber, Text(plsNumber, "2,0,3"), L + ".tcv[2]"},
                        Case{"t(corr)", oplsNumber, Text(oplsNumber, "0,2,0,1"), O + ".t(corr)[2]"},
                        Case{"tocvSE", o2plsNumber, Text(o2plsNumber, "1,0,0"), B + ".to[1]cvSE"}}) {
    SCOPED_TRACE(c.text);
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, c.id, 1, c.model);
    ASSERT_NE(type, nullptr);
    const auto table = type->CreateVectorRaw(*project, c.text.c_str());
    ASSERT_NE(table, nullptr);
    // Comparing with a vector of one label also checks that the table has no second row label.
    EXPECT_EQ(projecttest::TableRowLabels(*table), std::vector<std::string>{c.label});
  }
}

// Two registered types share the id "tcv", and the model decides which one is found. Pointers are
// compared because the id cannot tell the two apart.
TEST_F(ScoreSeriesTextTest, TcvIsTheRoundsTypeForPCAAndTheExcludedTypeForTheOthers) {
  const ProjectVector* onPCA = projecttest::SeriesTypeFor(*project, "tcv", 1, pcaNumber);
  const ProjectVector* onPLS = projecttest::SeriesTypeFor(*project, "tcv", 1, plsNumber);
  ASSERT_NE(onPCA, nullptr);
  ASSERT_NE(onPLS, nullptr);
  EXPECT_NE(onPCA, onPLS);
  EXPECT_EQ(onPCA->GetModelType(), ModelTypeE::PCA);
  EXPECT_TRUE(onPCA->NeedsValidationRounds());
  // Model types combine as bits, so one registered type can serve three kinds of model. The
  // lookups for OPLS and O2PLS must therefore return the very pointer found for PLS.
  EXPECT_EQ(onPLS->GetModelType(), ModelTypeE::PLS | ModelTypeE::OPLS | ModelTypeE::O2PLS);
  EXPECT_FALSE(onPLS->NeedsValidationRounds());
  EXPECT_EQ(projecttest::SeriesTypeFor(*project, "tcv", 1, oplsNumber), onPLS);
  EXPECT_EQ(projecttest::SeriesTypeFor(*project, "tcv", 1, o2plsNumber), onPLS);
  // The excluded scores take no round: any round gives the same series.
  const auto round1 = onPLS->CreateVectorRaw(*project, Text(plsNumber, "1,0,1").c_str());
  const auto round4 = onPLS->CreateVectorRaw(*project, Text(plsNumber, "1,0,4").c_str());
  ASSERT_NE(round1, nullptr);
  ASSERT_NE(round4, nullptr);
  projecttest::ExpectSameSeriesTable(*round1, *round4);
}

// The PLS model's scores, saved and read back, against numpy's NIPALS
// (reference/seriesmatrix_models.py); the sign of a component is free.
TEST_F(ScoreSeriesTextTest, ScoresOfTheReopenedProjectEqualAnIndependentComputation) {
  // Reopening comes before any lookup, so that the scores compared are those read back. The macro
  // is needed because a fatal failure inside a helper leaves only the helper; without it the test
  // would carry on with a project that failed to open.
  ASSERT_NO_FATAL_FAILURE(Reopen());
  const auto reference = projecttest::ReferenceMatrices();
  // This refers into the local holding all reference matrices, which must stay alive until the
  // comparison. The matrix has one row for each component and one column for each observation.
  const NCDataMatrix<float>& expected = reference.at("PLS_T");
  const ProjectVector* t = projecttest::SeriesTypeFor(*project, "t", 1, plsNumber);
  ASSERT_NE(t, nullptr);
  NCDataMatrix<float> actual(expected.SizeRows(), expected.SizeColumns(), 0.0f);
  for (int a = 1; a <= expected.SizeRows(); ++a) {
    // Row a of the result is filled from a text of its own, such as "2,0,0" after the model for
    // component 2. Rows, columns and components all count from 1.
    const auto table = projecttest::SeriesFromText(*project, *t, Text(plsNumber, std::to_string(a) + ",0,0"));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->SizeColumns(), expected.SizeColumns());
    const std::string label = "M" + std::to_string(plsNumber) + ".t[" + std::to_string(a) + "]";
    EXPECT_EQ(projecttest::TableRowLabels(*table)[0], label);
    for (int j = 1; j <= expected.SizeColumns(); ++j) actual(a, j, table->GetData(1, j));
  }
  // The comparison waits for complete rows: a component may come out mirrored as a whole, which a
  // check of single values inside the loop could not tell from a wrong score.
  projecttest::ExpectEqualUpToSign(actual, expected, "PLS t");
}

TEST_F(ScoreSeriesTextTest, TextsThatNameNoSeriesGiveTheEmptyPointer) {
  // No model of that name: every type of the family that takes a model.
  const std::vector<const char*> ids = {"t", "tPS", "u", "tcv", "tPScv", "tcvSE", "tPScvSE", "t(corr)",
                                       "t(corr)2", "to", "toPS", "uo", "tocv", "tocvSE", "to(corr)", "to(corr)2"};
  projecttest::ExpectNoSeriesWithoutAModel(*project, ids);
  // Components below 1, two-component texts without their fifth field or
  // with a number below 1.
  struct Case {
    const char* id;
    int model;
    std::string text;
  };
  // Each text is wrong in one place. "M0" before the model number adds a leading zero, which must
  // not be read as the same model. For the two-component types "0,1,0" stops before the second
  // component, "0,1,0,0" gives it as 0, and "0,0,0,1" gives the first as 0.
  for (const Case& c : {Case{"t", plsNumber, Text(plsNumber, "0,0,0")},
                        Case{"t", plsNumber, Text(plsNumber, "-1,0,0")},
                        Case{"u", plsNumber, Text(plsNumber, "0,0,0")},
                        Case{"tcvSE", plsNumber, Text(plsNumber, "0,0,0")},
                        Case{"t", plsNumber, "M0" + std::to_string(plsNumber) + ",1,0,0"},
                        Case{"t(corr)", plsNumber, Text(plsNumber, "0,1,0")},
                        Case{"t(corr)", plsNumber, Text(plsNumber, "0,1,0,0")},
                        Case{"t(corr)", plsNumber, Text(plsNumber, "0,0,0,1")},
                        Case{"t(corr)2", plsNumber, Text(plsNumber, "0,-1,0,1")},
                        Case{"to(corr)", o2plsNumber, Text(o2plsNumber, "0,1,0")},
                        Case{"to(corr)2", o2plsNumber, Text(o2plsNumber, "0,1,0,0")}}) {
    SCOPED_TRACE(c.text);
    // The type itself must be found for the model, so that the null pointer below can come only
    // from the text. The refusal is a null return; an exception would fail the test.
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, c.id, 1, c.model);
    ASSERT_NE(type, nullptr) << c.id;
    EXPECT_EQ(type->CreateVectorRaw(*project, c.text.c_str()), nullptr) << c.id;
  }
}

// What the accessors refuse reaches the caller as they raise it: the
// fixture's O2PLS model has no Y-side orthogonal component (one response),
// and only O2PLS models scale an orthogonal score as a correlation.
TEST_F(ScoreSeriesTextTest, ErrorsOfTheAccessorsPassThroughUnchanged) {
  struct Case {
    const char* id;
    int model;
    std::string text;
    // Runs the accessor for its error alone; the table it would return is dropped.
    std::function<void(GetProjectData&)> direct;
  };
  const List one{1};
  const int o2 = o2plsNumber, opls = oplsNumber;
  const std::vector<Case> cases = {
      {"t(corr)2", opls, Text(opls, "0,1,0,1"),
       [&](GetProjectData& a) { a.GetTCorrExt(opls, List{1, 1}, std::vector<bool>{true, false}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, c.id, 1, c.model);
    ASSERT_NE(type, nullptr) << c.id;
    // The expected message is taken from the accessor at run time, so the test holds the two paths
    // equal without fixing the wording.
    const std::string expected = projecttest::RaisedText([&] {
      GetProjectData access(project.Get(), nullptr);
      c.direct(access);
    });
    // Without this check the comparison below would also pass if neither path raised anything,
    // since both would yield "(no error)".
    EXPECT_NE(expected, "(no error)");
    EXPECT_EQ(projecttest::RaisedText([&] { type->CreateVectorRaw(*project, c.text.c_str()); }), expected);
  }
  // The Y-side orthogonal scores of a model without such components are
  // missing values, as for any component beyond the model's.
  {
    const ProjectVector* uo = projecttest::SeriesTypeFor(*project, "uo", 1, o2);
    ASSERT_NE(uo, nullptr);
    // Declared outside the lambda so that the table outlives the call that is being watched for
    // errors.
    std::unique_ptr<ProjectData> table;
    ASSERT_EQ(projecttest::RaisedText([&] { table = projecttest::SeriesFromText(*project, *uo, Text(o2, "1,0,0")); }),
              "(no error)");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->SizeRows(), 1);
    // A table without columns would let the loop below pass without checking a value.
    ASSERT_GT(table->SizeColumns(), 0);
    for (int j = 1; j <= table->SizeColumns(); ++j) EXPECT_EQ(table->GetData(1, j), -99.0f) << j;
  }
  // The spectral filter's scores of a project without an OSC filter.
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  // This type belongs to the spectral filter and not to a model, so it is looked up without a
  // model record, and its text begins with "OSC" where the others name a model.
  const auto osc = registry->Find("OSC-t", ProjectVector::VariablesAndScores, ProjectVector::SpectralFilter, nullptr);
  ASSERT_NE(osc, registry->end());
  const std::string noFilter = projecttest::RaisedText([&] {
    GetProjectData access(project.Get(), nullptr);
    access.GetOSCScores(&one);
  });
  EXPECT_NE(noFilter, "(no error)");
  EXPECT_EQ(projecttest::RaisedText([&] { (*osc)->CreateVectorRaw(*project, "OSC,1,0,0"); }), noFilter);
}

// "to" makes no first-component test: component 0 reaches the accessor.
TEST_F(ScoreSeriesTextTest, OrthogonalScoresPassComponentZeroToTheAccessor) {
  const ProjectVector* to = projecttest::SeriesTypeFor(*project, "to", 1, o2plsNumber);
  ASSERT_NE(to, nullptr);
  // The same numbers make "t" return the null pointer, as tested above. Here a table must come
  // back, equal to what the accessor gives for a list holding 0.
  const auto table = to->CreateVectorRaw(*project, Text(o2plsNumber, "0,0,0").c_str());
  ASSERT_NE(table, nullptr);
  GetProjectData access(project.Get(), nullptr);
  const List zero{0};
  projecttest::ExpectSameSeriesTable(*table, *access.GetTo(o2plsNumber, &zero));
}

}  // namespace
