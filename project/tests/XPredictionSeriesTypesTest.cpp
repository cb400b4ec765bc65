// The X prediction and residual series types: their catalogue rows, their
// values from series texts equal to the accessors' with the accessors'
// labels and columns (for every type on every fixture model it serves), X
// residuals of a saved and reopened project against an independent
// computation, and texts that name no series or that the accessors refuse.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/ReferenceData.h"
#include "project/tests/ScoreDistanceSeriesTestSupport.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using ObservationList = GetProjectData::ObservationList;
constexpr TriState::State kYes = TriState::Yes;
constexpr TriState::State kNo = TriState::No;
// Used as the last argument of the per-observation accessors. The per-variable residual accessors
// get kNo or kYes instead, because there the plain id and its St twin differ in exactly that
// argument.
constexpr TriState::State kAsModel = TriState::FollowOptions;
constexpr int kPerVariable = ProjectVector::VariablesAndScores;
constexpr int kPerObservation = ProjectVector::ObservationsAndLoadings;

// An id alone does not identify a type: XVarRes is registered once for O2PLS models and once for
// the others, with different parameter texts. Lookups therefore also pass the orientation and the
// model.
const char* const kXPredictionIds[] = {"XObsRes",   "XObsPred",    "XObsResPS",  "XObsPredPS",     "XVarRes",
                                       "XVarResSt", "XVarResPS",   "XVarResPSSt", "XVarPred",      "XVarPredPS",
                                       "XVarResYRelated"};

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
int VectorTypeOf(const std::string& id) { return id.rfind("XObs", 0) == 0 ? kPerObservation : kPerVariable; }

TEST(XPredictionSeriesTypesTest, CatalogueRows) { projecttest::ExpectCatalogueFamily("XPrediction"); }

// A series id of either orientation with its parameter text on one model,
// and what the accessor gives for it.
struct XPredictionCase {
  const char* id;
  int model;
  std::string text;
  // The accessor call is deferred so that the comparison can run it on a GetProjectData of its
  // own. The lambdas capture by reference, so the term and observation lists they name must
  // outlive the cases.
  std::function<GetProjectData::Table(GetProjectData&)> expected;
};

class XPredictionSeriesTextTest : public projecttest::ScoreDistanceSeriesFixture {
protected:
  // The items of columns as numbers (observation numbers for the columns
  // of per-variable series).
  static std::vector<unsigned long> Items(const ColumnIDs& columns) {
    std::vector<unsigned long> items;
    // The number list is indexed from 1. When the columns carry no numbers the result is empty,
    // which the size checks in the tests catch before anything is indexed.
    if (const auto numbers = columns.GetColumnIDs())
      for (int i = 1; i <= numbers->Size(); ++i) items.push_back((*numbers)[i]);
    return items;
  }

  std::vector<unsigned long> WorksetObservations(int n) const {
    GetProjectData access(project.Get(), nullptr);
    // Per-variable residuals have one column per observation, so their column IDs yield the
    // workset's observation numbers without hard-coding them in the tests.
    return Items(access.GetXVarResColumnIDs(n));
  }

  std::vector<unsigned long> PredictionSetObservations(int n) const {
    GetProjectData access(project.Get(), nullptr);
    // The same route through the prediction set's residual columns; these numbers are the ones the
    // PS series accept.
    return Items(access.GetXVarResPSColumnIDs(n));
  }

  // The X terms of a held model at the positions, in order.
  ColumnTerms XTerms(int n, std::initializer_list<int> positions) const {
    // Terms are appended in the order of the positions, so {3, 1} puts the third X term first. A
    // model number that is not held leaves the list empty, and the size expectation then reports
    // the model.
    ColumnTerms terms;
    for (const ProjectionModel* model : held)
      if (model->GetModelNumber() == n)
        for (int position : positions) terms.AppendTerm((*model->GetXTerms())[position]);
    EXPECT_EQ(terms.Size(), static_cast<int>(positions.size())) << "model " << n;
    return terms;
  }

  static std::string List(const std::vector<unsigned long>& numbers) {
    std::string text;
    // The comma is put before each number but the first, so {5, 1} becomes "5,1" and an empty list
    // an empty string. That suits the end of a parameter text, where a trailing comma would change
    // what is parsed.
    for (unsigned long number : numbers) text += (text.empty() ? "" : ",") + std::to_string(number);
    return text;
  }

  // Each case's type as the series tables find it for its model; its table
  // from the text (whose columns equal CreateColumnIDsRaw's) equals the
  // accessor's.
  void ExpectTextsAsAccessors(const std::vector<XPredictionCase>& cases) const {
    for (const XPredictionCase& c : cases) {
      SCOPED_TRACE(std::string(c.id) + " " + c.text);
      // The lookup includes the model because it selects between types that share an id. A failed
      // assertion below leaves this method and skips the remaining cases, but the calling test
      // continues.
      const ProjectVector* type = projecttest::SeriesTypeFor(*project, c.id, VectorTypeOf(c.id), c.model);
      ASSERT_NE(type, nullptr);
      projecttest::ExpectTextAsAccessor(*project, *type, c.text, c.expected);
    }
  }
};

TEST_F(XPredictionSeriesTextTest, EveryTypeFromItsTextEqualsItsAccessorWithItsLabelsAndColumns) {
  const int pca = pcaNumber, pls = plsNumber, opls = oplsNumber;
  const std::vector<unsigned long> plsObs = WorksetObservations(pls), oplsObs = WorksetObservations(opls);
  const std::vector<unsigned long> plsPS = PredictionSetObservations(pls), oplsPS = PredictionSetObservations(opls);
  // These checks protect the fixed indices used below, such as oplsObs[4], which would otherwise
  // read past the end if the fixture had fewer observations.
  ASSERT_GE(plsObs.size(), 5u);
  ASSERT_GE(oplsObs.size(), 5u);
  ASSERT_GE(plsPS.size(), 3u);
  ASSERT_GE(oplsPS.size(), 3u);
  const ColumnTerms pca2 = XTerms(pca, {2}), pca4 = XTerms(pca, {4}), pca1 = XTerms(pca, {1});
  const ColumnTerms pls31 = XTerms(pls, {3, 1}), pls2 = XTerms(pls, {2});
  const ColumnTerms opls1 = XTerms(opls, {1}), opls24 = XTerms(opls, {2, 4});
  // The two-element lists run against the natural order on purpose. A series that sorted its
  // observations would return its rows in another order than the accessor and fail.
  const ObservationList plsThird{plsObs[2]}, oplsFifthFirst{oplsObs[4], oplsObs[0]}, plsSecond{plsObs[1]};
  const ObservationList plsPSLast{plsPS.back()}, oplsPSTwo{oplsPS[1], oplsPS[0]};
  // After the model come the component, the number or -1, a rounding field, the unscaled flag, the
  // back-transformed flag and then any list. For example, "3,1,0,1,1" for XVarResSt means three
  // components, X term 1, no rounding and both flags set, which is GetXVarRes(opls, 3, true, true,
  // &opls1, kYes).
  const std::vector<XPredictionCase> cases = {
      // Per observation: the number, or -1 and the list in list order.
      {"XObsRes", pls, Text(pls, "2," + std::to_string(plsObs[2]) + ",0,1,1"),
       [&](GetProjectData& a) { return a.GetXObsRes(pls, 2, true, true, &plsThird, kAsModel); }},
      {"XObsRes", opls, Text(opls, "1,-1,0,0,0," + List({oplsObs[4], oplsObs[0]})),
       [&](GetProjectData& a) { return a.GetXObsRes(opls, 1, false, false, &oplsFifthFirst, kAsModel); }},
      // Unscaled first, back-transformed second.
      {"XObsRes", pls, Text(pls, "1," + std::to_string(plsObs[1]) + ",0,1,0"),
       [&](GetProjectData& a) { return a.GetXObsRes(pls, 1, true, false, &plsSecond, kAsModel); }},
      {"XObsPred", pls, Text(pls, "1," + std::to_string(plsObs[1]) + ",0,1,0"),
       [&](GetProjectData& a) { return a.GetXObsPred(pls, 1, kYes, kNo, &plsSecond, kAsModel); }},
      {"XObsPred", opls, Text(opls, "3,-1,0,1,1," + List({oplsObs[4], oplsObs[0]})),
       [&](GetProjectData& a) { return a.GetXObsPred(opls, 3, kYes, kYes, &oplsFifthFirst, kAsModel); }},
      {"XObsResPS", pls, Text(pls, "2," + std::to_string(plsPS.back()) + ",0,1,0"),
       [&](GetProjectData& a) { return a.GetXObsResPS(pls, 2, true, false, &plsPSLast, kAsModel); }},
      {"XObsPredPS", opls, Text(opls, "2,-1,0,0,0," + List({oplsPS[1], oplsPS[0]})),
       [&](GetProjectData& a) { return a.GetXObsPredPS(opls, 2, kNo, kNo, &oplsPSTwo, kAsModel); }},
      // Per variable: a 1-based X-term position, or -1 and the positions.
      {"XVarRes", pca, Text(pca, "0,2,0,0,0"),
       [&](GetProjectData& a) { return a.GetXVarRes(pca, 0, false, false, &pca2, kNo); }},
      {"XVarRes", pls, Text(pls, "2,-1,0,1,0,3,1"),
       [&](GetProjectData& a) { return a.GetXVarRes(pls, 2, true, false, &pls31, kNo); }},
      {"XVarResSt", opls, Text(opls, "3,1,0,1,1"),
       [&](GetProjectData& a) { return a.GetXVarRes(opls, 3, true, true, &opls1, kYes); }},
      {"XVarResPS", pca, Text(pca, "2,4,0,0,0"),
       [&](GetProjectData& a) { return a.GetXVarResPS(pca, 2, false, false, &pca4, kNo); }},
      {"XVarResPSSt", pls, Text(pls, "1,2,0,1,0"),
       [&](GetProjectData& a) { return a.GetXVarResPS(pls, 1, true, false, &pls2, kYes); }},
      {"XVarResPSSt", pca, Text(pca, "3,1,0,0,0"),
       [&](GetProjectData& a) { return a.GetXVarResPS(pca, 3, false, false, &pca1, kYes); }},
      {"XVarPred", pca, Text(pca, "3,1,0,1,1"),
       [&](GetProjectData& a) { return a.GetXVarPred(pca, 3, kYes, kYes, &pca1); }},
      {"XVarPred", pls, Text(pls, "1,2,0,0,0"), [&](GetProjectData& a) { return a.GetXVarPred(pls, 1, kNo, kNo, &pls2); }},
      {"XVarPredPS", opls, Text(opls, "3,-1,0,0,1,2,4"),
       [&](GetProjectData& a) { return a.GetXVarPredPS(opls, 3, kNo, kYes, &opls24); }},
  };
  ExpectTextsAsAccessors(cases);
}

// The O2PLS twins compute at the model's size (one predictive component)
// whatever component the text carries; "XVarRes" takes its three counts
// from the text and "XVarResYRelated" removes the orthogonal part alone.
TEST_F(XPredictionSeriesTextTest, O2PLSTwinsComputeAtTheModelsSizeWhateverTheComponent) {
  const int o2 = o2plsNumber;
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(o2));
  ASSERT_NE(info, nullptr);
  const int size = info->SizeComponents();
  // The test depends on this value: the components 0 and 5 used below both differ from 1, one on
  // each side, so a type that used the text's component could not agree with the accessor by
  // following it.
  ASSERT_EQ(size, 1);
  const std::vector<unsigned long> obs = WorksetObservations(o2), ps = PredictionSetObservations(o2);
  ASSERT_GE(obs.size(), 4u);
  ASSERT_GE(ps.size(), 2u);
  const ObservationList third{obs[2]}, fourthFirst{obs[3], obs[0]}, psFirst{ps[0]};
  const ColumnTerms x2 = XTerms(o2, {2}), x42 = XTerms(o2, {4, 2}), x1 = XTerms(o2, {1});
  std::vector<XPredictionCase> cases;
  for (const char* component : {"0", "5"}) {
    const std::string c = component;
    // The texts are built at once, but the lambdas run after the loop has ended. They may refer to
    // names declared before the loop, such as size and x2, but not to c or component, whose
    // lifetime ends with the pass.
    const std::vector<XPredictionCase> some = {
        {"XObsRes", o2, Text(o2, c + "," + std::to_string(obs[2]) + ",0,0,0"),
         [&](GetProjectData& a) { return a.GetXObsRes(o2, size, false, false, &third, kAsModel); }},
        {"XObsPred", o2, Text(o2, c + ",-1,0,1,1," + List({obs[3], obs[0]})),
         [&](GetProjectData& a) { return a.GetXObsPred(o2, size, kYes, kYes, &fourthFirst, kAsModel); }},
        {"XObsResPS", o2, Text(o2, c + "," + std::to_string(ps[0]) + ",0,1,0"),
         [&](GetProjectData& a) { return a.GetXObsResPS(o2, size, true, false, &psFirst, kAsModel); }},
        {"XObsPredPS", o2, Text(o2, c + "," + std::to_string(ps[0]) + ",0,0,0"),
         [&](GetProjectData& a) { return a.GetXObsPredPS(o2, size, kNo, kNo, &psFirst, kAsModel); }},
        {"XVarResSt", o2, Text(o2, c + ",2,0,1,1"),
         [&](GetProjectData& a) { return a.GetXVarRes(o2, size, true, true, &x2, kYes); }},
        {"XVarResPS", o2, Text(o2, c + ",-1,0,0,0,4,2"),
         [&](GetProjectData& a) { return a.GetXVarResPS(o2, size, false, false, &x42, kNo); }},
        {"XVarResPSSt", o2, Text(o2, c + ",1,0,1,0"),
         [&](GetProjectData& a) { return a.GetXVarResPS(o2, size, true, false, &x1, kYes); }},
        {"XVarPred", o2, Text(o2, c + ",2,0,0,0"),
         [&](GetProjectData& a) { return a.GetXVarPred(o2, size, kNo, kNo, &x2); }},
        {"XVarPredPS", o2, Text(o2, c + ",-1,0,1,1,4,2"),
         [&](GetProjectData& a) { return a.GetXVarPredPS(o2, size, kYes, kYes, &x42); }},
        {"XVarResYRelated", o2, Text(o2, c + ",1,0,1,0"),
         [&](GetProjectData& a) { return a.GetXVarResO2PLS(o2, 0, 1, 0, true, false, &x1, kNo); }},
    };
    cases.insert(cases.end(), some.begin(), some.end());
  }
  // model, predictive, X-side and Y-side orthogonal counts, number, round.
  cases.push_back({"XVarRes", o2, Text(o2, "1,1,0,-1,0,1,1,4,2"),
                   [&](GetProjectData& a) { return a.GetXVarResO2PLS(o2, 1, 1, 0, true, true, &x42, kNo); }});
  // The counts 0,1,0 are followed by term position 2 and a 7 in the rounding field. The expected
  // accessor call has no counterpart to that 7, so the table must come out the same despite it.
  cases.push_back({"XVarRes", o2, Text(o2, "0,1,0,2,7,0,0"),
                   [&](GetProjectData& a) { return a.GetXVarResO2PLS(o2, 0, 1, 0, false, false, &x2, kNo); }});
  // The counts 1,0,0 remove the predictive part and leave the orthogonal part in the residuals.
  // The flags 1,0 ask for unscaled values that are not back-transformed.
  cases.push_back({"XVarRes", o2, Text(o2, "1,0,0,1,0,1,0"),
                   [&](GetProjectData& a) { return a.GetXVarResO2PLS(o2, 1, 0, 0, true, false, &x1, kNo); }});
  ExpectTextsAsAccessors(cases);
}

// Every registered type of the family on every fixture model the registry
// hands it for: a text asking for all X terms or observations at the
// model's size gives a table whose columns equal CreateColumnIDsRaw's.
TEST_F(XPredictionSeriesTextTest, ColumnsEqualTheColumnsOfTheValuesForEveryTypeAndModel) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  // Counts the models served per id, with a suffix that keeps an O2PLS type apart from the type
  // that shares its name.
  std::map<std::string, int> served;
  for (const int n : {pcaNumber, plsNumber, oplsNumber, o2plsNumber}) {
    const std::unique_ptr<ModelInfo> info(project->GetModelInfo(n));
    ASSERT_NE(info, nullptr);
    const std::string size = std::to_string(info->SizeComponents());
    const std::string obs = List(WorksetObservations(n)), ps = List(PredictionSetObservations(n));
    for (const char* id : kXPredictionIds) {
      const auto found = registry->Find(id, static_cast<ProjectVector::VectorTypeEnum>(VectorTypeOf(id)),
                                        ProjectVector::Model, info.get());
      // A type that does not serve this model is skipped silently here, so a lost registration
      // shows up only in the totals after the loops.
      if (found == registry->end()) continue;
      const ProjectVector& type = **found;
      const std::string name = id;
      const bool perObservation = VectorTypeOf(id) == kPerObservation;
      // The ids containing PS are the prediction set ones, and they need the prediction set's
      // observation numbers in their list. Observation numbers matter only for the per-observation
      // ids; the others list X terms.
      const bool forPS = name.find("PS") != std::string::npos;
      // Three layouts are needed: the O2PLS XVarRes takes three counts in place of one component,
      // per-observation types end in observation numbers, and the rest end in the term positions 1
      // to 4.
      std::string text;
      if (name == "XVarRes" && type.GetModelType() == ModelTypeE::O2PLS)
        text = Text(n, "1,1,0,-1,0,1,1,1,2,3,4");
      else if (perObservation)
        text = Text(n, size + ",-1,0,1,1," + (forPS ? ps : obs));
      else
        text = Text(n, size + ",-1,0,1,1,1,2,3,4");
      SCOPED_TRACE(name + " " + text);
      std::unique_ptr<ProjectData> table;
      EXPECT_EQ(projecttest::RaisedText([&] { table = projecttest::SeriesFromText(*project, type, text); }),
                "(no error)");
      ASSERT_NE(table, nullptr);
      // Each listed item becomes one row: 15 observations, in the workset and the prediction set
      // alike, or the four X terms.
      EXPECT_EQ(table->SizeRows(), perObservation ? 15 : 4);
      ++served[name + (type.GetModelType() == ModelTypeE::O2PLS ? " O2PLS" : "")];
    }
  }
  // Ten types for PLS and OPLS models (four of them for PCA too), eleven
  // for O2PLS models.
  EXPECT_EQ(served.size(), 21u);
  // Three means PCA, PLS and OPLS; the ids in the next line reach two because they are not offered
  // for PCA.
  for (const char* id : {"XVarRes", "XVarResPS", "XVarResPSSt", "XVarPred"}) EXPECT_EQ(served[id], 3) << id;
  for (const char* id : {"XObsRes", "XVarResSt", "XVarPredPS"}) EXPECT_EQ(served[id], 2) << id;
}

// The PLS and O2PLS models saved and read back, against numpy
// (reference/xprediction_residuals.py), in the three units a text can ask
// for, with the accessors' labels.
TEST_F(XPredictionSeriesTextTest, XResidualsOfTheReopenedProjectEqualAnIndependentComputation) {
  // An assertion that fails inside Reopen only returns from Reopen. The wrapper makes this test
  // stop as well, before it uses a project that was not read back.
  ASSERT_NO_FATAL_FAILURE(Reopen());
  const auto reference =
      projecttest::ReadReferenceMatrices(projecttest::TestDataFile("xprediction_residuals.txt"));
  const NCDataMatrix<float>& sd = reference.at("XSD");
  const char* const names[] = {"A", "B", "C", "D"};
  // One pair of unscaled and back-transformed flags with the label ending and the scale of the
  // values it should lead to.
  struct Units {
    const char* flags;
    const char* suffix;
    bool unscaled;
  };
  // Back-transformed implies unscaled; nothing is transformed here.
  const Units units[] = {{"0,0", "(as WS)", false}, {"1,0", "(trans)", true}, {"0,1", "", true}, {"1,1", "", true}};
  // The fields hold everything up to and including the rounding field, and the flags and the four
  // terms are added here. The fields "2,-1,0" with the flags "1,0" give "2,-1,0,1,0,1,2,3,4". The
  // counts are passed separately because the label can differ from the text.
  auto expectResiduals = [&](const ProjectVector& type, int n, const std::string& fields, const std::string& counts,
                             const NCDataMatrix<float>& expected) {
    for (const Units& u : units) {
      const std::string text = Text(n, fields + "," + u.flags + ",1,2,3,4");
      SCOPED_TRACE(text);
      const auto table = projecttest::SeriesFromText(*project, type, text);
      ASSERT_NE(table, nullptr);
      std::vector<std::string> labels;
      for (const char* name : names)
        labels.push_back("M" + std::to_string(n) + ".XVarRes[" + counts + "](" + name + ")" + u.suffix);
      EXPECT_EQ(projecttest::TableRowLabels(*table), labels);
      ASSERT_EQ(table->SizeRows(), expected.SizeRows());
      ASSERT_EQ(table->SizeColumns(), expected.SizeColumns());
      for (int k = 1; k <= expected.SizeRows(); ++k)
        for (int i = 1; i <= expected.SizeColumns(); ++i) {
          // The reference is in scaled units, and a residual has no centre to add back, so
          // multiplying by the variable's standard deviation is enough. With a deviation of 5 a
          // residual of 0.2 becomes 1.0, and the tolerance grows by the same factor to stay
          // equally strict.
          const double scale = u.unscaled ? sd[1][k] : 1.0;
          EXPECT_NEAR(table->GetData(k, i), expected[k][i] * scale, 1e-4 * scale) << "row " << k << " column " << i;
        }
    }
  };
  const ProjectVector* plsRes = projecttest::SeriesTypeFor(*project, "XVarRes", kPerVariable, plsNumber);
  ASSERT_NE(plsRes, nullptr);
  // Zero is included because the residual without components is the preprocessed data itself,
  // which shows an error in preprocessing apart from any error in the components.
  for (int a = 0; a <= 2; ++a) {
    SCOPED_TRACE(a);
    expectResiduals(*plsRes, plsNumber, std::to_string(a) + ",-1,0", std::to_string(a),
                    reference.at("PLS_XVARRES_" + std::to_string(a)));
  }
  const ProjectVector* o2Res = projecttest::SeriesTypeFor(*project, "XVarRes", kPerVariable, o2plsNumber);
  ASSERT_NE(o2Res, nullptr);
  for (const char* counts : {"1,1,0", "0,1,0", "1,0,0"}) {
    // One set of counts is written in three ways: "1,1,0" in the text, "1+1+0" in the label and
    // "1_1_0" in the name of the reference matrix.
    std::string plus = counts, name = counts;
    for (char& ch : plus)
      if (ch == ',') ch = '+';
    for (char& ch : name)
      if (ch == ',') ch = '_';
    SCOPED_TRACE(counts);
    expectResiduals(*o2Res, o2plsNumber, std::string(counts) + ",-1,0", plus, reference.at("O2PLS_XVARRES_" + name));
  }
  const ProjectVector* yRelated = projecttest::SeriesTypeFor(*project, "XVarResYRelated", kPerVariable, o2plsNumber);
  ASSERT_NE(yRelated, nullptr);
  // The 7 is a component the O2PLS type does not use. Label and values must be those of the counts
  // 0, 1, 0.
  expectResiduals(*yRelated, o2plsNumber, "7,-1,0", "0+1+0", reference.at("O2PLS_XVARRES_0_1_0"));

  // Per observation the same residuals, one row per listed observation.
  const ProjectVector* obsRes = projecttest::SeriesTypeFor(*project, "XObsRes", kPerObservation, plsNumber);
  ASSERT_NE(obsRes, nullptr);
  const std::vector<unsigned long> obs = WorksetObservations(plsNumber);
  ASSERT_EQ(obs.size(), 15u);
  const auto table =
      projecttest::SeriesFromText(*project, *obsRes, Text(plsNumber, "2,-1,0,0,0," + List({obs[14], obs[3]})));
  ASSERT_NE(table, nullptr);
  const NCDataMatrix<float>& e2 = reference.at("PLS_XVARRES_2");
  ASSERT_EQ(table->SizeRows(), 2);
  ASSERT_EQ(table->SizeColumns(), 4);
  const std::string M = "M" + std::to_string(plsNumber);
  EXPECT_EQ(projecttest::TableRowLabels(*table),
            (std::vector<std::string>{M + ".XObsRes[2](Response15)(as WS)", M + ".XObsRes[2](Response4)(as WS)"}));
  for (int k = 1; k <= 4; ++k) {
    // The reference has terms as rows and observations as columns, while this table has them the
    // other way round, so the indices are swapped. Row 1 is observation 15 and row 2 observation
    // 4, as listed in the text.
    EXPECT_NEAR(table->GetData(1, k), e2[k][15], 1e-4) << k;
    EXPECT_NEAR(table->GetData(2, k), e2[k][4], 1e-4) << k;
  }
}

TEST_F(XPredictionSeriesTextTest, TextsThatNameNoSeriesGiveTheEmptyPointer) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const int pls = plsNumber, o2 = o2plsNumber;
  const std::string obs = std::to_string(WorksetObservations(pls)[0]);
  int checked = 0;
  for (auto it = registry->begin(); it != registry->end(); ++it) {
    const std::string id = (*it)->GetName();
    bool ours = false;
    for (const char* name : kXPredictionIds) ours = ours || id == name;
    // The orientation is compared too, so that a registry entry with the same id but the other
    // orientation is neither tested with the wrong kind of number nor counted.
    if (!ours || (*it)->GetType() != VectorTypeOf(id)) continue;
    ++checked;
    const bool o2plsOnly = (*it)->GetModelType() == ModelTypeE::O2PLS;
    const int n = o2plsOnly ? o2 : pls;
    const bool perObservation = VectorTypeOf(id) == kPerObservation;
    const std::string number = perObservation ? obs : "1";
    const bool countsInText = id == "XVarRes" && o2plsOnly;
    // The text up to the rounding field, without the two flags. It is used whole with flags added,
    // alone as a text that ends too early, and cut at its last comma to drop the rounding field as
    // well.
    const std::string lead = countsInText ? "1,1,0," + number + ",0" : "1," + number + ",0";
    // Unknown or malformed sources, and texts that stop before the flags.
    for (const std::string& text :
         {std::string("M99,") + lead + ",1,1", "M," + lead + ",1,1", std::string(), "DS1," + lead + ",1,1",
          "BM1," + lead + ",1,1", Text(n, lead), Text(n, lead.substr(0, lead.rfind(','))),
          // -1 announces a list that is not there.
          Text(n, (countsInText ? "1,1,0,-1,0" : "1,-1,0") + std::string(",1,1")),
          Text(n, (countsInText ? "1,1,0,-1,0" : "1,-1,0") + std::string(",1,1,"))}) {
      SCOPED_TRACE(text);
      std::unique_ptr<ProjectData> table;
      // Two things are required of an unusable text: no exception and a null table. Checking only
      // the pointer would not tell them apart, because table also stays null when the call raises.
      EXPECT_EQ(projecttest::RaisedText([&] { table = (*it)->CreateVectorRaw(*project, text.c_str()); }),
                "(no error)")
          << id;
      EXPECT_EQ(table, nullptr) << id;
    }
  }
  // Ten types for ordinary models and eleven for O2PLS models. Without this count the loop would
  // pass even if the filter rejected every entry.
  EXPECT_EQ(checked, 21);

  struct Case {
    const char* id;
    int model;
    std::string text;
  };
  // Components below the first component; X-term positions outside the
  // model's four X terms, alone or in a list.
  for (const Case& c :
       {Case{"XObsRes", pls, Text(pls, "0," + obs + ",0,1,1")}, Case{"XObsPredPS", pls, Text(pls, "0," + obs + ",0,1,1")},
        Case{"XVarPred", pls, Text(pls, "0,1,0,1,1")}, Case{"XVarRes", pls, Text(pls, "-1,1,0,1,1")},
        Case{"XVarRes", pls, Text(pls, "2,0,0,1,1")}, Case{"XVarRes", pls, Text(pls, "2,5,0,1,1")},
        Case{"XVarResPS", pls, Text(pls, "2,4294967295,0,1,1,1,5")}, Case{"XVarResSt", pls, Text(pls, "2,-1,0,1,1,0")},
        Case{"XVarPredPS", pls, Text(pls, "2,-1,0,1,1,2,-3")}, Case{"XVarRes", pls, Text(pls, "2,4294967296,0,1,1")},
        Case{"XVarRes", o2, Text(o2, "1,1,0,0,0,1,1")}, Case{"XVarRes", o2, Text(o2, "1,1,0,9,0,1,1")},
        Case{"XVarResYRelated", o2, Text(o2, "1,-1,0,1,1,2,0")}, Case{"XVarPred", o2, Text(o2, "1,5,0,1,1")}}) {
    // Two of the positions probe 32-bit conversion. 4294967295 has the bit pattern of -1, so read
    // that way it announces the list 1,5, whose 5 is out of range. 4294967296 is one more and
    // would wrap to 0, which is no position either.
    SCOPED_TRACE(c.text);
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, c.id, VectorTypeOf(c.id), c.model);
    ASSERT_NE(type, nullptr) << c.id;
    EXPECT_EQ(type->CreateVectorRaw(*project, c.text.c_str()), nullptr) << c.id;
  }

  // "XVarResYRelated" handed a PLS model's text finds no O2PLS model.
  const ProjectVector* yRelated = projecttest::SeriesTypeFor(*project, "XVarResYRelated", kPerVariable, o2);
  ASSERT_NE(yRelated, nullptr);
  EXPECT_EQ(projecttest::SeriesTypeFor(*project, "XVarResYRelated", kPerVariable, pls), nullptr);
  // Calling the type directly bypasses the lookup, which by the line above would never pair it
  // with a PLS model. The type itself must therefore reject the model named in the text.
  EXPECT_EQ(yRelated->CreateVectorRaw(*project, Text(pls, "1,1,0,1,1").c_str()), nullptr);

  // Residuals of the model without components are a series.
  const ProjectVector* xVarRes = projecttest::SeriesTypeFor(*project, "XVarRes", kPerVariable, pls);
  ASSERT_NE(xVarRes, nullptr);
  // Component 0 is accepted here, while the XObsRes and XVarPred cases above give null for it and
  // XVarRes itself refuses -1. The lower limit thus depends on the type and must not be made
  // common to all of them.
  const auto none = xVarRes->CreateVectorRaw(*project, Text(pls, "0,1,0,0,0").c_str());
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(projecttest::TableRowLabels(*none), std::vector<std::string>{"M" + std::to_string(pls) + ".XVarRes[0](A)(as WS)"});
}

// Observation numbers are not filtered: the accessor names the one the
// model lacks; O2PLS counts beyond the model are the model's to refuse.
TEST_F(XPredictionSeriesTextTest, ErrorsOfTheAccessorsPassThrough) {
  const int pls = plsNumber, o2 = o2plsNumber;
  const std::string good = std::to_string(WorksetObservations(pls)[0]);
  struct Case {
    const char* id;
    int model;
    std::string text;
    // Compared as a whole, line break included, so rewording a message in the accessors or the
    // model also means changing it here.
    const char* message;
  };
  for (const Case& c : {Case{"XObsRes", pls, Text(pls, "2,-1,0,1,1," + good + ",999999"),
                             "Internal error.\nCould not obtain residuals from the model."},
                        Case{"XObsPred", pls, Text(pls, "2,999999,0,1,1"),
                             "Internal error.\nCould not obtain predictions from the model."},
                        Case{"XObsResPS", pls, Text(pls, "2,999999,0,1,1"),
                             "Internal error.\nCould not obtain residuals from the predictionset."},
                        Case{"XObsRes", o2, Text(o2, "1,999999,0,1,1"),
                             "Internal error.\nCould not obtain residuals from the model."},
                        Case{"XVarRes", o2, Text(o2, "1,2,0,1,0,1,1"),
                             "Component number out of range in NCO2PLSModel::GetRawXResiduals"}}) {
    // The first case puts a valid number ahead of 999999, which shows that one unknown observation
    // fails the whole request instead of being dropped. The last asks for two X-side orthogonal
    // components, and the error comes from the model, not from an accessor.
    SCOPED_TRACE(c.text);
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, c.id, VectorTypeOf(c.id), c.model);
    ASSERT_NE(type, nullptr) << c.id;
    EXPECT_EQ(projecttest::RaisedText([&] { type->CreateVectorRaw(*project, c.text.c_str()); }), c.message) << c.id;
  }
}

// A model size beyond the fitted components comes from the text too. The
// model's own residuals refuse it with the model's error; the reconstructed
// values and the prediction set stop at the fitted components. Neither reads
// past them.
TEST_F(XPredictionSeriesTextTest, ModelSizesBeyondTheModelNeverReadPastItsComponents) {
  for (const int n : {pcaNumber, plsNumber, oplsNumber}) {
    const std::string obs = std::to_string(WorksetObservations(n)[0]);
    const std::string ps = std::to_string(PredictionSetObservations(n)[0]);
    for (const char* id : kXPredictionIds) {
      const ProjectVector* type = projecttest::SeriesTypeFor(*project, id, VectorTypeOf(id), n);
      // Not every id serves every model in this loop; PCA, for one, has only four of them.
      if (type == nullptr) continue;
      const std::string name = id;
      // These three are residuals of the model's own workset. The prediction set residuals and the
      // predicted values belong to the other group, which must still return a table.
      const bool refused = name == "XObsRes" || name == "XVarRes" || name == "XVarResSt";
      const bool forPS = name.find("PS") != std::string::npos;
      const std::string number = VectorTypeOf(id) == kPerObservation ? (forPS ? ps : obs) : "1";
      // 9 is a plain excess. 2147483647 is the largest 32-bit int, where code that adds one to the
      // size before comparing would overflow.
      for (const char* size : {"9", "2147483647"}) {
        const std::string text = Text(n, std::string(size) + "," + number + ",0,1,1");
        SCOPED_TRACE(name + " " + text);
        std::unique_ptr<ProjectData> table;
        const std::string raised =
            projecttest::RaisedText([&] { table = type->CreateVectorRaw(*project, text.c_str()); });
        if (refused) {
          EXPECT_NE(raised, "(no error)");
          // The assignment inside the lambda is not reached when the call raises, so the pointer
          // keeps its initial null.
          EXPECT_EQ(table, nullptr);
        } else {
          EXPECT_EQ(raised, "(no error)");
          ASSERT_NE(table, nullptr);
          // The text names a single observation or term, so one row is expected however large the
          // requested size is.
          EXPECT_EQ(table->SizeRows(), 1);
        }
      }
    }
  }
}

// USArrests (public R data) as model 1, PCA of three components, saved and
// read back: the X residuals after one to three components.
class XPredictionArrestsTest : public projecttest::ArrestsPCAFixture {
protected:
  // Runs before each test of this class, so the model is stored and read back before any series
  // type is looked up.
  void SetUp() override { SetUpArrests("oz-series-xresiduals", "ArrestsX.otp"); }
};

TEST_F(XPredictionArrestsTest, PCAXResidualsEqualAnIndependentComputation) {
  const auto reference =
      projecttest::ReadReferenceMatrices(projecttest::TestDataFile("xprediction_residuals.txt"));
  const NCDataMatrix<float>& sd = reference.at("USA_XSD");
  const ProjectVector* type = projecttest::SeriesTypeFor(*project, "XVarRes", kPerVariable, 1);
  ASSERT_NE(type, nullptr);
  for (int a = 1; a <= 3; ++a) {
    const NCDataMatrix<float>& expected = reference.at("USA_XVARRES_" + std::to_string(a));
    // Covers the two extremes of the flags: "0,0" keeps workset units, and "1,1" gives original
    // units, whose labels carry no suffix.
    for (const bool unscaled : {false, true}) {
      // Positions in another order than the model's.
      const std::string text = "M1," + std::to_string(a) + ",-1,0," + (unscaled ? "1,1" : "0,0") + ",4,1,2,3";
      SCOPED_TRACE(text);
      const auto table = projecttest::SeriesFromText(*project, *type, text);
      ASSERT_NE(table, nullptr);
      const std::string suffix = unscaled ? "" : "(as WS)";
      const std::string prefix = "M1.XVarRes[" + std::to_string(a) + "](";
      EXPECT_EQ(projecttest::TableRowLabels(*table),
                (std::vector<std::string>{prefix + "Rape)" + suffix, prefix + "Murder)" + suffix,
                                          prefix + "Assault)" + suffix, prefix + "UrbanPop)" + suffix}));
      ASSERT_EQ(table->SizeRows(), 4);
      ASSERT_EQ(table->SizeColumns(), expected.SizeColumns());
      // Maps a table row to the term's position in the model, in the same order as the end of the
      // text. Row 1 is Rape, position 4, so it is compared with row 4 of the reference and scaled
      // by the fourth standard deviation. Change the text, the expected labels and this array
      // together.
      const int order[] = {4, 1, 2, 3};
      for (int r = 1; r <= 4; ++r) {
        const int k = order[r - 1];
        const double scale = unscaled ? sd[1][k] : 1.0;
        for (int i = 1; i <= expected.SizeColumns(); ++i)
          EXPECT_NEAR(table->GetData(r, i), expected[k][i] * scale, 2e-4 * scale) << "row " << r << " column " << i;
      }
    }
  }
}

}  // namespace
