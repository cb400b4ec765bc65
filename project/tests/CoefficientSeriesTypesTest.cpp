// The coefficient series types: their catalogue rows; coefficients, scaling
// weights and offsets of the public oliveoil table from series texts against
// an independent fit (reference/seriesmatrix_coefficients.py); every type's
// table equal to its accessor's with the accessor's labels and columns; the
// coefficient status of "CoeffCS" on a hierarchical model; the lag types on
// a model with lagged inputs; and texts that name no series.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dataset/testing/UserCommScope.h"
#include "model/info/ModelInfo.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/tests/OliveOilTableSupport.h"
#include "project/tests/ReferenceData.h"
#include "project/tests/SeriesModelsFixture.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"
#include "utilities/Exception.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using Labels = std::vector<std::string>;
using CoefficientTable = std::unique_ptr<ProjectData>;

TEST(CoefficientSeriesTypesTest, CatalogueRows) { projecttest::ExpectCatalogueFamily("Coefficient"); }

class CoefficientSeriesTextTest : public projecttest::SeriesModelsFixture {
protected:
  // A fatal assertion in the base SetUp only returns from that function, so it has to be asked for
  // here before the project is used. The olive oil model is fitted last, which leaves it as
  // held.back() for the tests.
  void SetUp() override {
    SeriesModelsFixture::SetUp();
    if (HasFatalFailure()) return;
    reference = projecttest::ReadReferenceMatrices(projecttest::TestDataFile("seriesmatrix_coefficients.txt"));
    ASSERT_EQ(reference.count("OLIVE_CS"), 1u);
    oliveNumber = projecttest::AddOliveOilModel(*project, ModelTypeE::PLSModel);
    ASSERT_GT(oliveNumber, 0);
    ASSERT_NO_FATAL_FAILURE(Fit(oliveNumber, 2));
  }

  // The prototype the series tables use for the id on model n; fails the
  // test when there is none.
  const ProjectVector& TypeFor(const char* id, int n, int vectorType = 2) const {
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, id, vectorType, n);
    EXPECT_NE(type, nullptr) << id << " on model " << n;
    // A static empty prototype keeps the returned reference valid when no type is found. The
    // failure above is non-fatal because gtest's ASSERT macros can only be used in functions that
    // return void.
    static const ProjectVector none;
    return type != nullptr ? *type : none;
  }

  CoefficientTable FromText(const char* id, int n, const std::string& rest, int vectorType = 2) const {
    return projecttest::SeriesFromText(*project, TypeFor(id, n, vectorType), Text(n, rest));
  }

  static std::string Text(int n, const std::string& rest) { return "M" + std::to_string(n) + "," + rest; }

  // The same labels, columns and values.
  static void ExpectSameTable(const CoefficientTable& actual, const CoefficientTable& expected,
                              const std::string& what) {
    // These assertions leave only this helper, not the calling test, so a caller that uses the
    // table afterwards must check it for null itself.
    ASSERT_NE(actual, nullptr) << what;
    ASSERT_NE(expected, nullptr) << what;
    EXPECT_EQ(projecttest::TableRowLabels(*actual), projecttest::TableRowLabels(*expected)) << what;
    EXPECT_TRUE(actual->GetColumnIDs().HasSameColumnsInOrder(expected->GetColumnIDs())) << what;
    EXPECT_TRUE(actual->GetMatrix() == expected->GetMatrix()) << what;
    EXPECT_EQ(actual->GetCoefficientStatus(), expected->GetCoefficientStatus()) << what;
  }

  // The one Y term at position y of model n.
  std::unique_ptr<ColumnTerms> YTerm(int n, int y) const {
    const ProjectionModel* model = project->GetModel(n);
    auto terms = std::make_unique<ColumnTerms>();
    // Terms are counted from 1. GetModel hands out a counted reference, which is given up only
    // after the term has been appended.
    terms->AppendTerm((*model->GetPredictiveModel()->GetYTerms())[y]);
    model->DecrementUseCount();
    return terms;
  }

  std::map<std::string, NCDataMatrix<float>> reference;
  int oliveNumber = 0;
};

TEST_F(CoefficientSeriesTextTest, OliveOilCoefficientsAndScalingEqualAnIndependentFit) {
  const std::string N = "M" + std::to_string(oliveNumber);
  struct Case {
    const char* id;
    const char* reference;
    std::string fields;  // after component and Y
    std::string label;   // before the response's name
  };
  // CoeffCS appears twice, with status field 0 and 1, and both must give the same numbers and the
  // same label. The label is completed in the loop: for model 3 and a response named p the first
  // one reads M3.Coeff[2](p).
  const std::vector<Case> cases = {
      {"Coeff", "OLIVE_UNSCALED", ",0", N + ".Coeff[2]("},  {"CoeffC", "OLIVE_CENTERED", ",0", N + ".CoeffC[2]("},
      {"CoeffCS", "OLIVE_CS", ",0,0", N + ".CoeffCS[2]("},  {"CoeffCS", "OLIVE_CS", ",0,1", N + ".CoeffCS[2]("},
      {"CoeffMLR", "OLIVE_MLR", ",0", N + ".CoeffMLR[2]("},
  };
  const ProjectionModel* olive = held.back();
  const ColumnTerms& yTerms = *olive->GetPredictiveModel()->GetYTerms();
  ASSERT_EQ(yTerms.Size(), 6);
  for (const Case& c : cases) {
    const NCDataMatrix<float>& expected = reference.at(c.reference);
    for (int y = 1; y <= yTerms.Size(); ++y) {
      const std::string what = std::string(c.id) + " Y " + std::to_string(y);
      const CoefficientTable table = FromText(c.id, oliveNumber, "2," + std::to_string(y) + c.fields);
      ASSERT_NE(table, nullptr) << what;
      const std::string name = static_cast<const char*>(yTerms[y].GetName(project->GetVariables(), 1));
      EXPECT_EQ(projecttest::TableRowLabels(*table), Labels{c.label + name + ")"}) << what;
      // The series holds one response, the reference all six, one per row. Row y is therefore
      // copied into a matrix that starts with no rows and gets just this one.
      NCDataMatrix<float> row(0, expected.SizeColumns(), 0.0f);
      row.InsertRow(1, expected[y]);
      projecttest::ExpectNearRows(table->GetMatrix(), row, what);
      EXPECT_EQ(table->GetColumnIDs().Size(), olive->GetXTerms()->Size() + 1) << what;
    }
  }
  struct Scaling {
    const char* id;
    const char* reference;
  };
  for (const Scaling& s : {Scaling{"Xws", "OLIVE_XWEIGHTS"}, Scaling{"Xavg", "OLIVE_XOFFSETS"},
                           Scaling{"Yws", "OLIVE_YWEIGHTS"}, Scaling{"Yavg", "OLIVE_YOFFSETS"}}) {
    // Everything but the model name is ignored.
    for (const std::string& rest : {std::string("0,0,0"), std::string("5,9,3")}) {
      // Scaling belongs to the model as a whole, so the label is only the model and the id, such
      // as M3.Xws, with no component or response in it.
      const CoefficientTable table = FromText(s.id, oliveNumber, rest);
      ASSERT_NE(table, nullptr) << s.id;
      EXPECT_EQ(projecttest::TableRowLabels(*table), Labels{N + "." + s.id});
      projecttest::ExpectNearRows(table->GetMatrix(), reference.at(s.reference), s.id);
    }
  }
}

TEST_F(CoefficientSeriesTextTest, EveryTypeGivesItsAccessorsTable) {
  NCO2PLSModel* o2pls = nullptr;
  const int o2plsNumber = AddFittedO2PLS(&o2pls);
  ASSERT_GT(o2plsNumber, 0);
  GetProjectData access(project.Get(), nullptr);
  const TriState::State model = TriState::FollowOptions;
  struct Case {
    const char* id;
    int n;
    std::string rest;
    std::function<CoefficientTable()> expected;
  };
  // The expected tables are made only when the loop at the end runs. The lambdas therefore copy n,
  // a and y, which are gone by then, and hold by reference only what lives as long as the test,
  // such as access and model.
  std::vector<Case> cases;
  for (int n : {plsNumber, oplsNumber}) {
    // The component count differs between the models: 2 for PLS and 3 for OPLS. The same number
    // goes into the text and into the accessor call, so the two have to change together.
    const int a = n == plsNumber ? 2 : 3;
    const std::string A = std::to_string(a);
    // std::function needs a copyable callable, which a lambda holding the unique_ptr from YTerm
    // would not be. The shared_ptr also keeps the terms alive until the last case using them has
    // run.
    const auto y = std::shared_ptr<ColumnTerms>(YTerm(n, 1));
    // The lambda below takes a copy, and that copy is what &round points at during the call. Its
    // single element 2 matches the third field of the text, as in 2,1,2.
    const std::list<int> round{2};
    cases.push_back({"Coeff", n, A + ",1,0", [&, n, a, y] { return access.GetCoefficients(n, a, y.get(), model); }});
    cases.push_back(
        {"CoeffC", n, A + ",1,0", [&, n, a, y] { return access.GetCoefficientsCenterd(n, a, y.get(), model); }});
    cases.push_back(
        {"CoeffMLR", n, A + ",1,0", [&, n, a, y] { return access.GetCoefficientsMLR(n, a, y.get(), model); }});
    cases.push_back(
        {"CoeffRot", n, A + ",1,0", [&, n, a, y] { return access.GetCoefficientsRotated(n, a, y.get(), model, 2); }});
    cases.push_back({"CoeffCS", n, A + ",1,0,0", [&, n, a, y] {
                       return access.GetCoefficientsCenterdScaled(n, a, y.get(), model, TriState::FollowOptions);
                     }});
    cases.push_back({"CoeffCScv", n, A + ",1,2", [&, n, a, y, round] {
                       return access.GetCoefficientsCenterdScaledcv(n, a, (*y)[1], &round, model);
                     }});
    cases.push_back({"CoeffCScvSE", n, A + ",1,0",
                     [&, n, a, y] { return access.GetCoefficientsCenterdScaledcvSE(n, a, (*y)[1], model); }});
    cases.push_back({"Yws", n, "0,0,0", [&, n] { return access.GetYWeights(n); }});
    cases.push_back({"Yavg", n, "0,0,0", [&, n] { return access.GetYOffsets(n); }});
  }
  // The X scaling types are also checked on the PCA and the O2PLS model, which the loop above
  // leaves out.
  for (int n : {pcaNumber, plsNumber, oplsNumber, o2plsNumber}) {
    cases.push_back({"Xws", n, "0,0,0", [&, n] { return access.GetXWeights(n, model); }});
    cases.push_back({"Xavg", n, "0,0,0", [&, n] { return access.GetXOffsets(n, model); }});
  }
  // The O2PLS forms take the whole predictive part whatever the component.
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(o2plsNumber));
  const int predictive = info->SizePredictiveComponents();
  // The two counts are kept apart because CoeffCS on this model is compared with a table from all
  // components, while the other forms use the predictive ones only.
  const int all = info->SizeComponents();
  const auto y = std::shared_ptr<ColumnTerms>(YTerm(o2plsNumber, 1));
  const int o = o2plsNumber;
  // Components 1, 0 and 7 must give the same tables. Component 0 is therefore no error here,
  // although the same 0 names no series on the PLS model.
  for (const std::string& component : {std::string("1"), std::string("0"), std::string("7")}) {
    cases.push_back(
        {"Coeff", o, component + ",1,0", [&, y] { return access.GetCoefficients(o, predictive, y.get(), model); }});
    cases.push_back({"CoeffC", o, component + ",1,0",
                     [&, y] { return access.GetCoefficientsCenterd(o, predictive, y.get(), model); }});
    cases.push_back({"CoeffMLR", o, component + ",1,0",
                     [&, y] { return access.GetCoefficientsMLR(o, predictive, y.get(), model); }});
    cases.push_back({"CoeffRot", o, component + ",1,0",
                     [&, y] { return access.GetCoefficientsRotated(o, predictive, y.get(), model, 2); }});
    // Status field 2 asks for the resolved form, which is TriState::Yes for the accessor; the PLS
    // and OPLS cases above use 0 and FollowOptions instead.
    cases.push_back({"CoeffCS", o, component + ",1,0,2",
                     [&, y] { return access.GetCoefficientsCenterdScaled(o, all, y.get(), model, TriState::Yes); }});
    cases.push_back({"CoeffCScvSE", o, component + ",1,0",
                     [&, y] { return access.GetCoefficientsCenterdScaledcvSE(o, predictive, (*y)[1], model); }});
  }
  for (const Case& c : cases) {
    const std::string what = std::string(c.id) + " " + Text(c.n, c.rest);
    // Where the accessor refuses (no rounds kept), the series passes its
    // error on.
    std::string refusal;
    // Stays null if the accessor throws or returns nothing. In the second case refusal is empty as
    // well, and ExpectSameTable then fails on the null instead of accepting two missing tables.
    CoefficientTable expected;
    try {
      expected = c.expected();
    } catch (const Exception& error) {
      refusal = error.Why().GetString();
    }
    // A refusal is only matched by an error with the same text. A series that returns, whether
    // with a table or with null, is reported as a failure, and the comparison of tables is
    // skipped.
    if (!refusal.empty()) {
      try {
        FromText(c.id, c.n, c.rest);
        ADD_FAILURE() << what << ": no error";
      } catch (const Exception& error) {
        EXPECT_EQ(std::string(error.Why().GetString()), refusal) << what;
      }
      continue;
    }
    ExpectSameTable(FromText(c.id, c.n, c.rest), expected, what);
  }
}

TEST_F(CoefficientSeriesTextTest, CoefficientStatusOfAHierarchicalModelChoosesTheResolvedForm) {
  {
    datasettest::UserCommScope quiet(new ScriptedUserComm);
    ASSERT_TRUE(project->SetHierarchicalBaseModel(plsNumber, 1));
  }
  projecttest::DataSetHold primary(project->GetDataSet(1));
  ASSERT_NE(primary.Get(), nullptr);
  // The base model has to be marked before this workset is made, so that the top model can take up
  // its hierarchical terms. The assertion on ResolveHierarchicalCoefficients below makes sure that
  // there is something to resolve.
  const int top = projecttest::SaveDefaultWorkset(*project, primary.Get(), ModelTypeE::PLSModel);
  ASSERT_GT(top, 0);
  ASSERT_NO_FATAL_FAILURE(Fit(top, 1));
  const ProjectionModel* model = held.back();
  ASSERT_TRUE(model->GetPredictiveModel()->ResolveHierarchicalCoefficients(TriState::Yes));
  const std::string name =
      static_cast<const char*>((*model->GetPredictiveModel()->GetYTerms())[1].GetName(project->GetVariables(), 1));
  const std::string label = "M" + std::to_string(top) + ".CoeffCS[1](" + name + ")";
  struct Case {
    const char* status;
    std::string label;
    ProjectData::CoefficientStatus reported;
  };
  // 0 lets the model decide, whose options leave hierarchical terms as
  // they are; 2 asks for resolved, anything else for unresolved terms.
  const ProjectVector& coeffCS = TypeFor("CoeffCS", top);
  ASSERT_TRUE(coeffCS.HasResolvableCoefficients());
  GetProjectData access(project.Get(), nullptr);
  // Status 5 shows that values other than 2 are not refused: it gives the same label and status as
  // 1. Only 2, in a text ending in 1,1,0,2, adds "(resolved)" to the label.
  for (const Case& c : std::vector<Case>{{"0", label, ProjectData::CoefficientsUnresolved},
                                         {"1", label, ProjectData::CoefficientsUnresolved},
                                         {"2", label + "(resolved)", ProjectData::CoefficientsResolved},
                                         {"5", label, ProjectData::CoefficientsUnresolved}}) {
    const CoefficientTable table =
        projecttest::SeriesFromText(*project, coeffCS, Text(top, std::string("1,1,0,") + c.status));
    ASSERT_NE(table, nullptr) << c.status;
    EXPECT_EQ(projecttest::TableRowLabels(*table), Labels{c.label}) << c.status;
    EXPECT_EQ(table->GetCoefficientStatus(), c.reported) << c.status;
  }
  // Resolved, the columns are the base terms, not the model's own.
  const ColumnIDs resolved = coeffCS.CreateColumnIDsRaw(*project, Text(top, "1,1,0,2").c_str());
  const ColumnIDs own = coeffCS.CreateColumnIDsRaw(*project, Text(top, "1,1,0,1").c_str());
  EXPECT_EQ(own.Size(), model->GetXTerms()->Size() + 1);
  EXPECT_FALSE(resolved.HasSameColumnsInOrder(own));
  // The round series keep the model's own terms.
  EXPECT_TRUE(
      TypeFor("CoeffCScvSE", top).CreateColumnIDsRaw(*project, Text(top, "1,1,0").c_str()).HasSameColumnsInOrder(own));

  // A model without hierarchical terms reports no status whatever is asked.
  for (const char* status : {"0", "1", "2"}) {
    // Even status 2, which asks for resolved coefficients, must leave the label without the suffix
    // on this model.
    const CoefficientTable table = projecttest::SeriesFromText(*project, TypeFor("CoeffCS", plsNumber),
                                                           Text(plsNumber, std::string("2,1,0,") + status));
    ASSERT_NE(table, nullptr) << status;
    EXPECT_EQ(table->GetCoefficientStatus(), ProjectData::NoCoefficients) << status;
    EXPECT_EQ(std::string(static_cast<const char*>(table->GetRowName(1, 1))).find("(resolved)"), std::string::npos)
        << status;
  }
}

// The reference table y, u, v of the coefficient script; the model takes
// rows 5.. with u, v and u lagged 2 and 4.
class CoefficientLagSeriesTest : public CoefficientSeriesTextTest {
protected:
  // The check after the base SetUp covers both levels above, since a fatal failure there does not
  // stop this function by itself. Fitting last makes the lagged model held.back(), in place of the
  // olive oil model.
  void SetUp() override {
    CoefficientSeriesTextTest::SetUp();
    if (HasFatalFailure()) return;
    lagNumber = AddLaggedTableModel("Lagged", "yield", {2, 4}, 5);
    ASSERT_GT(lagNumber, 0);
    ASSERT_NO_FATAL_FAILURE(Fit(lagNumber, 2));
  }

  int lagNumber = 0;
};

TEST_F(CoefficientLagSeriesTest, LagCoefficientsOfTheLaggedInputEqualAnIndependentFit) {
  const ProjectionModel* lagged = held.back();
  // The accessors take the terms themselves, while the text gives positions: the second and fourth
  // fields of 2,1,0,1 stand for the input u and the response, both at position 1.
  const ColumnTerm& u = (*lagged->GetXTerms())[1];
  const ColumnTerm& yield = (*lagged->GetPredictiveModel()->GetYTerms())[1];
  GetProjectData access(project.Get(), nullptr);

  const CoefficientTable cs = FromText("CoeffCSLag", lagNumber, "2,1,0,1", 4);
  ExpectSameTable(cs, access.GetCoeffCSLag(lagNumber, 2, u, yield), "CoeffCSLag");
  // Needed although ExpectSameTable has checked the pointer already: its assertion returns from
  // the helper only, and the next line dereferences cs.
  ASSERT_NE(cs, nullptr);
  projecttest::ExpectNearRows(cs->GetMatrix(), reference.at("LAG_CS"), "CoeffCSLag");
  ExpectSameTable(FromText("CoeffCScvSELag", lagNumber, "2,1,0,1", 4),
                  access.GetCoeffCScvSELag(lagNumber, 2, u, yield, TriState::FollowOptions), "CoeffCScvSELag");

  // An X or Y position outside the model's terms names no series.
  for (const char* id : {"CoeffCSLag", "CoeffCScvSELag"}) {
    const ProjectVector& type = TypeFor(id, lagNumber, 4);
    // The second and the fourth field are each tried with 2, 0 and -1 while the other stays at 1.
    // The last two texts leave out the fourth field and ask for component 0.
    for (const std::string& rest :
         {std::string("2,2,0,1"), std::string("2,0,0,1"), std::string("2,-1,0,1"), std::string("2,1,0,2"),
          std::string("2,1,0,0"), std::string("2,1,0,-1"), std::string("2,1,0"), std::string("0,1,0,1")}) {
      EXPECT_EQ(type.CreateVectorRaw(*project, Text(lagNumber, rest).c_str()), nullptr) << id << " " << rest;
    }
    // The column IDs are checked for a bad second field only, and a position outside the terms
    // gives an empty set, not an error.
    for (const std::string& rest : {std::string("2,2,0,1"), std::string("2,0,0,1"), std::string("2,-1,0,1")})
      EXPECT_EQ(type.CreateColumnIDsRaw(*project, Text(lagNumber, rest).c_str()).Size(), 0) << id << " " << rest;
    // A model without lagged inputs has none to pick.
    EXPECT_EQ(type.CreateVectorRaw(*project, Text(plsNumber, "2,1,0,1").c_str()), nullptr) << id;
  }
}

TEST_F(CoefficientSeriesTextTest, TextsThatNameNoSeriesGiveNothing) {
  NCO2PLSModel* o2pls = nullptr;
  const int o2plsNumber = AddFittedO2PLS(&o2pls);
  ASSERT_GT(o2plsNumber, 0);
  struct Case {
    const char* id;
    int n;
    std::string text;
  };
  const std::string P = "M" + std::to_string(plsNumber);
  const std::string O = "M" + std::to_string(o2plsNumber);
  std::vector<Case> cases;
  // The model has a single response, so position 2 is already outside. The last text spells the
  // number with a leading zero, M03 for M3, which is not taken as the same model.
  for (const char* id : {"Coeff", "CoeffC", "CoeffMLR", "CoeffRot", "CoeffCScv", "CoeffCScvSE"}) {
    // An unknown model, a component below 1, a response outside the model's.
    for (const std::string& text : {std::string("M99,2,1,0"), P + ",0,1,0", P + ",-1,1,0", P + ",2,0,0", P + ",2,2,0",
                                    P + ",2,-1,0", "M0" + std::to_string(plsNumber) + ",2,1,0"})
      cases.push_back({id, plsNumber, text});
  }
  // CoeffCS needs its status field: 2,1,0 is complete for Coeff but one field short here, and the
  // two texts after it are shorter still.
  for (const std::string& text :
       {std::string("M99,2,1,0,0"), P + ",0,1,0,0", P + ",2,0,0,0", P + ",2,2,0,2", P + ",2,1,0", P + ",2,1", P})
    cases.push_back({"CoeffCS", plsNumber, text});
  // No component below 1 is tried, because this model ignores the component; what is left to
  // refuse is an unknown model and a response other than the single one.
  for (const char* id : {"Coeff", "CoeffC", "CoeffMLR", "CoeffRot", "CoeffCScvSE"})
    for (const std::string& text : {std::string("M99,1,1,0"), O + ",1,0,0", O + ",1,2,0"})
      cases.push_back({id, o2plsNumber, text});
  for (const std::string& text : {std::string("M99,1,1,0,0"), O + ",1,1,0", O + ",1,2,0,0"})
    cases.push_back({"CoeffCS", o2plsNumber, text});
  // The prototype comes from a model that exists, also where the text names M99. The null result
  // therefore has to come from reading the text, not from the lookup of the type.
  for (const Case& c : cases)
    EXPECT_EQ(TypeFor(c.id, c.n).CreateVectorRaw(*project, c.text.c_str()), nullptr) << c.id << " " << c.text;

  // Without the status field, no columns either; the columns ask for the
  // status and so cannot be had without it.
  const ProjectVector& coeffCS = TypeFor("CoeffCS", plsNumber);
  EXPECT_EQ(coeffCS.CreateColumnIDsRaw(*project, (P + ",2,1,0").c_str()).Size(), 0);
  try {
    // This form takes the model name and two numbers, with no place for a status, so for CoeffCS
    // it ends in an error where the text form above gives an empty set.
    coeffCS.CreateColumnIDs(*project, P.c_str(), 2, 1);
    ADD_FAILURE() << "no error";
  } catch (const NCError& error) {
    EXPECT_STREQ(error.Why().GetString(), "Virtual baseclass called");
  }

  // The scaling series check nothing: an unknown model is the project's
  // error, not an empty series.
  for (const char* id : {"Xws", "Xavg", "Yws", "Yavg"})
    EXPECT_THROW(TypeFor(id, plsNumber).CreateVectorRaw(*project, "M99,0,0,0"), Exception) << id;

  // A model without a predictive part has no responses to pick.
  const ProjectVector& coeff = TypeFor("Coeff", plsNumber);
  try {
    // The Coeff prototype is borrowed from the PLS model because none is offered for a PCA model,
    // so the missing predictive part is met only when the text is read.
    coeff.CreateVectorRaw(*project, Text(pcaNumber, "2,1,0").c_str());
    ADD_FAILURE() << "no error";
  } catch (const NCError& error) {
    EXPECT_EQ(std::string(error.Why().GetString()),
              "Model " + std::to_string(pcaNumber) + " is not a predictive model");
  }
  // The coefficient types are not offered for PCA models, the Y scaling
  // ones neither.
  for (const char* id : {"Coeff", "CoeffCS", "CoeffCScv", "Yws", "Yavg"})
    EXPECT_EQ(projecttest::SeriesTypeFor(*project, id, 2, pcaNumber), nullptr) << id;
}

}  // namespace
