// The O2PLS loading series types: their catalogue rows, their values from
// series texts equal to the accessors' with the accessors' labels and
// columns, the loadings and weights against an independent O2PLS, the
// components and rounds each kind passes on, a model fitted on
// wavelet-compressed data, and texts that name no series.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/o2pls/NCO2PLSModel.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/tests/OliveOilTableSupport.h"
#include "project/tests/ScoreDistanceSeriesTestSupport.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"
#include "workset/pipes/PSData.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using projecttest::SeriesTextCase;
using List = GetProjectData::List;
using O2PLSTable = std::unique_ptr<ProjectData>;
constexpr TriState::State kO2PLSAsModel = TriState::FollowOptions;
constexpr TriState::State kO2PLSAsFitted = TriState::No;

// The 23 ids of the family, in catalogue order.
const char* const kO2PLSIds[] = {"q",      "pq",    "pq(corr)", "po",     "po(corr)", "wo",
                                 "pos",    "s",     "r",        "co",     "qo",       "YRelatedProfile",
                                 "pocv",   "wocv",  "qcv",      "qocv",   "cocv",     "pocvSE",
                                 "wocvSE", "qcvSE", "qocvSE",   "cocvSE", "pqcvSE"};

TEST(O2PLSLoadingSeriesTypesTest, CatalogueRows) { projecttest::ExpectCatalogueFamily("O2PLSLoading"); }

// Gives fitted models the data of a workset whose X variables are wavelet
// coefficients, as a compressed dataset's workset would carry it.
struct O2PLSDataLoader : NCO2PLSModel {
  static void Load(NCO2PLSModel& model, const PSData& data) { (model.*(&O2PLSDataLoader::LoadData))(data); }
};

// The fixture's models, its O2PLS model of one predictive and one X-side
// orthogonal component, an O2PLS model of the public oliveoil table with two
// predictive, one X-side and one Y-side orthogonal component, and the pair
// model below.
class O2PLSLoadingSeriesTest : public projecttest::ScoreDistanceSeriesFixture {
protected:
  void SetUp() override {
    ScoreDistanceSeriesFixture::SetUp();
    if (HasFatalFailure()) return;
    oliveNumber = projecttest::AddOliveOilModel(*project, ModelTypeE::O2PLSModel);
    ASSERT_GT(oliveNumber, 0);
    ASSERT_NO_FATAL_FAILURE(FitO2PLS(oliveNumber, 2, 1, 1, nullptr));
    ASSERT_NO_FATAL_FAILURE(AddPairModel());
    ASSERT_TRUE(project->Save());
  }

  // Two responses Y1, Y2 and X = A..D, two predictive components and one
  // X-side orthogonal one: as many responses as predictive components, so
  // that its Y-related profiles exist (the oliveoil model's six responses
  // over two components have none: rows of missing values).
  void AddPairModel() {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 16; ++i) {
      ids.push_back({CString(("P" + std::to_string(i)).c_str())});
      const float a = static_cast<float>(i), b = static_cast<float>(i * i % 7), c = static_cast<float>((i * 5) % 11),
                  d = static_cast<float>(i % 3);
      values.push_back({2.0f * a - b + 0.1f * static_cast<float>(i % 2),
                        c - 0.5f * d + 0.3f * static_cast<float>(i % 4), a, b, c, d});
    }
    std::vector<projecttest::Column> columns;
    for (const char* name : {"Y1", "Y2", "A", "B", "C", "D"}) columns.push_back({name, {}});
    auto parts = projecttest::Parts("Pair", columns, ids, values);
    for (std::size_t k : {0u, 1u}) (*parts->variables)[k]->SetVariableBlock(VariableInfo::YIncluded);
    projecttest::DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    pairNumber = projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::O2PLSModel);
    ASSERT_GT(pairNumber, 0);
    ASSERT_NO_FATAL_FAILURE(FitO2PLS(pairNumber, 2, 1, 0, nullptr));
  }

  // Fits model n with the numbers of components, first giving it data when
  // asked; the model stays held.
  void FitO2PLS(int n, int A, int Ax, int Ay, const PSData* data) {
    ProjectionModel* model = project->GetModel(n);
    ASSERT_NE(model, nullptr);
    held.push_back(model);
    auto* o2pls = dynamic_cast<NCO2PLSModel*>(model);
    ASSERT_NE(o2pls, nullptr);
    if (data != nullptr) O2PLSDataLoader::Load(*o2pls, *data);
    o2pls->Fit(nullptr, A, Ax, Ay);
    ASSERT_EQ(model->GetComponents(), A);
    ASSERT_EQ(o2pls->GetXSideOrthogonalComponents(), Ax);
    ASSERT_EQ(o2pls->GetYSideOrthogonalComponents(), Ay);
    project->ComponentsChanged(n);
  }

  const ProjectVector* TypeFor(const char* id, int n) const {
    return projecttest::SeriesTypeFor(*project, id, ProjectVector::ObservationsAndLoadings, n);
  }

  // One case per type on model n: a the predictive, ax the X-side and ay
  // the Y-side orthogonal component the text names (ay 0: no Y-side types),
  // round the round and y the Y variable.
  std::vector<SeriesTextCase> AllTypes(int n, int a, int ax, int ay, int round, int y) const {
    auto text = [n](int component, int number, int r) {
      return Text(n, std::to_string(component) + "," + std::to_string(number) + "," + std::to_string(r));
    };
    const List pa{a}, pax{ax}, pay{ay}, rounds{round};
    std::vector<SeriesTextCase> cases = {
        {"q", n, text(a, 0, 0), [=](GetProjectData& d) { return d.GetQ(n, &pa); }},
        {"pq", n, text(a, 0, 0), [=](GetProjectData& d) { return d.GetPQ(n, &pa, kO2PLSAsFitted); }},
        {"pq(corr)", n, text(a, 0, 0), [=](GetProjectData& d) { return d.GetPQCorr(n, &pa); }},
        {"po", n, text(ax, 0, 0), [=](GetProjectData& d) { return d.GetPo(n, &pax, kO2PLSAsModel); }},
        {"po(corr)", n, text(ax, 0, 0), [=](GetProjectData& d) { return d.GetPoCorr(n, &pax); }},
        {"wo", n, text(ax, 0, 0), [=](GetProjectData& d) { return d.GetWo(n, &pax, kO2PLSAsModel); }},
        {"pos", n, text(ax, 0, 0), [=](GetProjectData& d) { return d.GetPoS(n, &pax, kO2PLSAsFitted); }},
        {"s", n, text(ax, 0, 0), [=](GetProjectData& d) { return d.GetS(n, &pax); }},
        {"YRelatedProfile", n, text(0, y, 0),
         [=, this](GetProjectData& d) {
           const ProjectionModel* model = project->GetModel(n);
           ColumnTerms one;
           one.AppendTerm((*model->GetPredictiveModel()->GetYTerms())[y]);
           model->DecrementUseCount();
           return d.GetYRelatedProfiles(n, &one);
         }},
        {"pocv", n, text(ax, 0, round), [=](GetProjectData& d) { return d.GetPocv(n, ax, &rounds, kO2PLSAsModel); }},
        {"wocv", n, text(ax, 0, round), [=](GetProjectData& d) { return d.GetWocv(n, ax, &rounds, kO2PLSAsModel); }},
        {"qcv", n, text(a, 0, round), [=](GetProjectData& d) { return d.GetQcv(n, a, &rounds); }},
        // The standard errors take no round: the text's is passed by.
        {"pocvSE", n, text(ax, 0, round), [=](GetProjectData& d) { return d.GetPocvSE(n, ax, kO2PLSAsModel); }},
        {"wocvSE", n, text(ax, 0, round), [=](GetProjectData& d) { return d.GetWocvSE(n, ax, kO2PLSAsModel); }},
        {"qcvSE", n, text(a, 0, 0), [=](GetProjectData& d) { return d.GetQcvSE(n, a); }},
        {"pqcvSE", n, text(a, 0, 0), [=](GetProjectData& d) { return d.GetPQcvSE(n, a, kO2PLSAsModel); }},
    };
    if (ay > 0) {
      const std::vector<SeriesTextCase> ySide = {
          {"r", n, text(ay, 0, 0), [=](GetProjectData& d) { return d.GetR(n, &pay); }},
          {"co", n, text(ay, 0, 0), [=](GetProjectData& d) { return d.GetCo(n, &pay); }},
          {"qo", n, text(ay, 0, 0), [=](GetProjectData& d) { return d.GetQo(n, &pay); }},
          {"qocv", n, text(ay, 0, round), [=](GetProjectData& d) { return d.GetQocv(n, ay, &rounds); }},
          {"cocv", n, text(ay, 0, round), [=](GetProjectData& d) { return d.GetCocv(n, ay, &rounds); }},
          {"qocvSE", n, text(ay, 0, 0), [=](GetProjectData& d) { return d.GetQocvSE(n, ay); }},
          {"cocvSE", n, text(ay, 0, 0), [=](GetProjectData& d) { return d.GetCocvSE(n, ay); }},
      };
      cases.insert(cases.end(), ySide.begin(), ySide.end());
    }
    return cases;
  }

  // Each case's type as the series tables find it for its model; its table
  // from the text, whose columns equal CreateColumnIDsRaw's, equals the
  // accessor's.
  void ExpectTextsAsAccessors(const std::vector<SeriesTextCase>& cases) const {
    for (const SeriesTextCase& c : cases) {
      SCOPED_TRACE(std::string(c.id) + " " + c.text);
      const ProjectVector* type = TypeFor(c.id, c.model);
      ASSERT_NE(type, nullptr);
      projecttest::ExpectTextAsAccessor(*project, *type, c.text, c.expected);
    }
  }

  O2PLSTable FromText(const char* id, int n, const std::string& rest) const {
    const ProjectVector* type = TypeFor(id, n);
    EXPECT_NE(type, nullptr) << id;
    return type != nullptr ? projecttest::SeriesFromText(*project, *type, Text(n, rest)) : nullptr;
  }

  int oliveNumber = 0;
  int pairNumber = 0;
};

TEST_F(O2PLSLoadingSeriesTest, EveryTypeFromItsTextEqualsItsAccessorWithItsLabelsAndColumns) {
  ExpectTextsAsAccessors(AllTypes(oliveNumber, 2, 1, 1, 3, 4));
  ExpectTextsAsAccessors(AllTypes(oliveNumber, 1, 1, 1, 1, 1));
  // No Y-side orthogonal component.
  ExpectTextsAsAccessors(AllTypes(o2plsNumber, 1, 1, 0, 2, 1));
  ExpectTextsAsAccessors(AllTypes(pairNumber, 2, 1, 0, 1, 2));
}

// The labels are the series' own: model, component, round, Y variable (the
// oliveoil model's second response is "green", the pair model's "Y2").
TEST_F(O2PLSLoadingSeriesTest, LabelsNameTheModelTheComponentTheRoundAndTheYVariable) {
  const int n = oliveNumber;
  const std::string M = "M" + std::to_string(n);
  struct Case {
    const char* id;
    std::string rest, label;
    int model = 0;  // 0: the oliveoil model
  };
  const std::vector<Case> cases = {
      {"q", "2,0,0", M + ".q[2]"},
      {"pq", "2,0,0", M + ".pq[2]"},
      {"pq(corr)", "1,0,0", M + ".pq(corr)[1]"},
      {"po", "1,0,0", M + ".po[1]"},
      {"po(corr)", "1,0,0", M + ".po(corr)[1]"},
      {"wo", "1,0,0", M + ".wo[1]"},
      {"pos", "1,0,0", M + ".pos[1]"},
      {"s", "1,0,0", M + ".s[1]"},
      {"r", "1,0,0", M + ".r[1]"},
      {"co", "1,0,0", M + ".co[1]"},
      {"qo", "1,0,0", M + ".qo[1]"},
      {"YRelatedProfile", "0,2,0", M + ".YRelatedProfile(green)"},
      {"YRelatedProfile", "0,2,0", "M" + std::to_string(pairNumber) + ".YRelatedProfile(Y2)", pairNumber},
      {"pocv", "1,0,3", M + ".po[1]cv[3]"},
      {"wocv", "1,0,2", M + ".wo[1]cv[2]"},
      {"qcv", "2,0,3", M + ".q[2]cv[3]"},
      {"qocv", "1,0,3", M + ".qo[1]cv[3]"},
      {"cocv", "1,0,1", M + ".co[1]cv[1]"},
      {"pocvSE", "1,0,3", M + ".po[1]cvSE"},
      {"wocvSE", "1,0,0", M + ".wo[1]cvSE"},
      {"qcvSE", "2,0,0", M + ".q[2]cvSE"},
      {"qocvSE", "1,0,0", M + ".qo[1]cvSE"},
      {"cocvSE", "1,0,0", M + ".co[1]cvSE"},
      {"pqcvSE", "1,0,0", M + ".pq[1]cvSE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const O2PLSTable table = FromText(c.id, c.model != 0 ? c.model : n, c.rest);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(projecttest::TableRowLabels(*table), std::vector<std::string>{c.label});
  }
}

// The loadings and weights of two O2PLS models, read back from the saved
// project, against the independent O2PLS of reference/o2plsloading_series.py;
// the sign of a component is free. "q" is the Y loading as the predictive X
// scores carry it, the joint "pq" the plain one.
TEST_F(O2PLSLoadingSeriesTest, LoadingsOfTheReopenedProjectEqualAnIndependentO2PLS) {
  ASSERT_NO_FATAL_FAILURE(Reopen());
  const auto reference = projecttest::ReadReferenceMatrices(projecttest::TestDataFile("o2plsloading_series.txt"));
  struct Case {
    const char* id;
    int model;
    const char* matrix;  // a joint series: two matrices side by side
    const char* second;
  };
  const int olive = oliveNumber, small = o2plsNumber;
  const std::vector<Case> cases = {
      {"q", olive, "OLIVE_QROT", nullptr}, {"pq", olive, "OLIVE_P", "OLIVE_Q"},   {"po", olive, "OLIVE_PO", nullptr},
      {"wo", olive, "OLIVE_WO", nullptr},  {"s", olive, "OLIVE_S", nullptr},      {"pos", olive, "OLIVE_PO", "OLIVE_S"},
      {"qo", olive, "OLIVE_QO", nullptr},  {"co", olive, "OLIVE_CO", nullptr},    {"r", olive, "OLIVE_R", nullptr},
      {"q", small, "SMALL_QROT", nullptr}, {"pq", small, "SMALL_P", "SMALL_Q"},   {"po", small, "SMALL_PO", nullptr},
      {"wo", small, "SMALL_WO", nullptr},  {"pos", small, "SMALL_PO", "SMALL_S"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.id) + " " + c.matrix);
    ASSERT_EQ(reference.count(c.matrix), 1u);
    NCDataMatrix<float> expected = reference.at(c.matrix);
    if (c.second != nullptr) {
      ASSERT_EQ(reference.count(c.second), 1u);
      expected.ConcatColumns(reference.at(c.second));
    }
    NCDataMatrix<float> actual(expected.SizeRows(), expected.SizeColumns(), 0.0f);
    for (int a = 1; a <= expected.SizeRows(); ++a) {
      const O2PLSTable table = FromText(c.id, c.model, std::to_string(a) + ",0,0");
      ASSERT_NE(table, nullptr);
      ASSERT_EQ(table->SizeColumns(), expected.SizeColumns());
      for (int j = 1; j <= expected.SizeColumns(); ++j) actual(a, j, table->GetData(1, j));
    }
    projecttest::ExpectEqualUpToSign(actual, expected, c.id);
  }
}

// The joint series put the X side first (block 0) and the Y side after it
// (block 1): the oliveoil model has five X and six Y variables.
TEST_F(O2PLSLoadingSeriesTest, JointSeriesHoldTheXSideThenTheYSide) {
  for (const char* id : {"pq", "pq(corr)", "pos", "pqcvSE"}) {
    SCOPED_TRACE(id);
    const O2PLSTable table = FromText(id, oliveNumber, "1,0,0");
    ASSERT_NE(table, nullptr);
    const ColumnIDs& columns = table->GetColumnIDs();
    ASSERT_EQ(columns.Size(), 11);
    for (int j = 1; j <= 11; ++j) EXPECT_EQ(columns.GetBlock(j), j <= 5 ? BlockE::XBlock : BlockE::YBlock) << j;
  }
  // The X side of "pq" is p of the same component as fitted; its Y side is
  // checked against the independent O2PLS above.
  const O2PLSTable pq = FromText("pq", oliveNumber, "2,0,0");
  ASSERT_NE(pq, nullptr);
  O2PLSTable p;
  {
    GetProjectData access(project.Get(), nullptr);
    const List two{2};
    p = access.GetP(oliveNumber, &two, kO2PLSAsFitted);
  }
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->SizeColumns(), 5);
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(pq->GetData(1, j), p->GetData(1, j)) << j;
  const O2PLSTable pos = FromText("pos", oliveNumber, "1,0,0");
  const O2PLSTable po = FromText("po", oliveNumber, "1,0,0");
  const O2PLSTable s = FromText("s", oliveNumber, "1,0,0");
  ASSERT_NE(pos, nullptr);
  ASSERT_NE(po, nullptr);
  ASSERT_NE(s, nullptr);
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(pos->GetData(1, j), po->GetData(1, j)) << j;
  for (int j = 1; j <= 6; ++j) EXPECT_EQ(pos->GetData(1, 5 + j), s->GetData(1, j)) << j;
}

// The types that parse their own text pass any component to the accessor,
// which answers one the model lacks with a row of missing values; the others
// refuse a component below 1 and leave the rest to the accessor.
TEST_F(O2PLSLoadingSeriesTest, ComponentsBelowOneAreRowsOfMissingValuesOnlyWhereTheTextIsParsedByTheType) {
  const int n = oliveNumber;
  const std::string M = "M" + std::to_string(n);
  for (const char* id : {"po", "wo", "s", "r", "co", "qo"})
    for (int component : {0, -1, 2, 7}) {
      SCOPED_TRACE(std::string(id) + " " + std::to_string(component));
      const O2PLSTable table = FromText(id, n, std::to_string(component) + ",0,0");
      ASSERT_NE(table, nullptr);
      EXPECT_EQ(projecttest::TableRowLabels(*table),
                std::vector<std::string>{M + "." + id + "[" + std::to_string(component) + "]"});
      ASSERT_EQ(table->SizeRows(), 1);
      ASSERT_GT(table->SizeColumns(), 0);
      for (int j = 1; j <= table->SizeColumns(); ++j) EXPECT_EQ(table->GetData(1, j), -99.0f) << j;
    }
  for (const char* id : kO2PLSIds) {
    const std::string name(id);
    if (name == "po" || name == "wo" || name == "s" || name == "r" || name == "co" || name == "qo" ||
        name == "YRelatedProfile")
      continue;
    for (const char* rest : {"0,0,1", "-1,0,1"}) {
      SCOPED_TRACE(name + " " + rest);
      const ProjectVector* type = TypeFor(id, n);
      ASSERT_NE(type, nullptr);
      EXPECT_EQ(type->CreateVectorRaw(*project, Text(n, rest).c_str()), nullptr);
    }
  }
  // Beyond the model's components: rows of missing values from the accessor.
  for (const char* id : {"q", "pq", "po(corr)"}) {
    SCOPED_TRACE(id);
    const O2PLSTable table = FromText(id, n, "5,0,0");
    ASSERT_NE(table, nullptr);
    for (int j = 1; j <= table->SizeColumns(); ++j) EXPECT_EQ(table->GetData(1, j), -99.0f) << j;
  }
}

// The six compute only from their text: their CreateVector is the base's.
TEST_F(O2PLSLoadingSeriesTest, TypesThatParseTheirTextGiveNothingThroughCreateVector) {
  const CString source(("M" + std::to_string(oliveNumber)).c_str());
  for (const char* id : {"po", "wo", "s", "r", "co", "qo"}) {
    const ProjectVector* type = TypeFor(id, oliveNumber);
    ASSERT_NE(type, nullptr) << id;
    EXPECT_EQ(type->CreateVector(*project, source, 1, 0, 0), nullptr) << id;
    EXPECT_NE(type->CreateVectorRaw(*project, Text(oliveNumber, "1,0,0").c_str()), nullptr) << id;
  }
}

// A round the model does not have gives missing values; the standard errors
// are the same whatever the round of the text.
TEST_F(O2PLSLoadingSeriesTest, RoundsReachTheCrossValidationFormsOnly) {
  for (const char* id : {"pocv", "wocv", "qcv", "qocv", "cocv"}) {
    SCOPED_TRACE(id);
    const O2PLSTable outside = FromText(id, oliveNumber, "1,0,99");
    ASSERT_NE(outside, nullptr);
    for (int j = 1; j <= outside->SizeColumns(); ++j) EXPECT_EQ(outside->GetData(1, j), -99.0f) << j;
    const O2PLSTable first = FromText(id, oliveNumber, "1,0,1");
    const O2PLSTable second = FromText(id, oliveNumber, "1,0,2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first->GetMatrix() == second->GetMatrix()) << "each round its own fit";
  }
  for (const char* id : {"pocvSE", "wocvSE", "qcvSE", "qocvSE", "cocvSE", "pqcvSE"}) {
    SCOPED_TRACE(id);
    const O2PLSTable none = FromText(id, oliveNumber, "1,0,0");
    const O2PLSTable third = FromText(id, oliveNumber, "1,0,3");
    ASSERT_NE(none, nullptr);
    ASSERT_NE(third, nullptr);
    projecttest::ExpectSameSeriesTable(*third, *none);
  }
}

// The number picks the Y variable, the row of the profiles of all of them;
// the component has no part. A number outside the model's Y variables
// names no series.
TEST_F(O2PLSLoadingSeriesTest, YRelatedProfilesFollowTheNumberAndRefuseOneOutsideTheYVariables) {
  const int n = pairNumber;
  O2PLSTable all;
  {
    GetProjectData access(project.Get(), nullptr);
    all = access.GetYRelatedProfiles(n, nullptr);
  }
  ASSERT_NE(all, nullptr);
  ASSERT_EQ(all->SizeRows(), 2);
  ASSERT_EQ(all->SizeColumns(), 4);
  for (int y = 1; y <= 2; ++y) {
    SCOPED_TRACE(y);
    const O2PLSTable profile = FromText("YRelatedProfile", n, "0," + std::to_string(y) + ",0");
    ASSERT_NE(profile, nullptr);
    ASSERT_EQ(profile->SizeColumns(), 4);
    for (int k = 1; k <= 4; ++k) {
      EXPECT_NE(profile->GetData(1, k), -99.0f) << k;
      EXPECT_EQ(profile->GetData(1, k), all->GetData(y, k)) << k;
    }
    for (const char* component : {"3", "-1"}) {
      const O2PLSTable other = FromText("YRelatedProfile", n, std::string(component) + "," + std::to_string(y) + ",4");
      ASSERT_NE(other, nullptr) << component;
      projecttest::ExpectSameSeriesTable(*other, *profile);
    }
  }
  const ProjectVector* type = TypeFor("YRelatedProfile", n);
  ASSERT_NE(type, nullptr);
  const ColumnIDs columns = all->GetColumnIDs();
  for (const char* rest : {"0,0,0", "0,3,0", "0,-1,0", "0,4294967296,0"}) {
    EXPECT_EQ(type->CreateVectorRaw(*project, Text(n, rest).c_str()), nullptr) << rest;
    // The columns do not depend on the number.
    EXPECT_TRUE(type->CreateColumnIDsRaw(*project, Text(n, rest).c_str()).HasSameColumnsInOrder(columns)) << rest;
  }
}

TEST_F(O2PLSLoadingSeriesTest, TextsThatNameNoModelGiveTheEmptyPointer) {
  const std::string n = std::to_string(oliveNumber);
  const std::vector<std::string> texts = {"M99,1,1,1",         "M,1,1,1",   "",        "M0" + n + ",1,1,1",
                                          "BM" + n + ",1,1,1", "DS1,1,1,1", "PS,1,1,1"};
  for (const char* id : kO2PLSIds) {
    const ProjectVector* type = TypeFor(id, oliveNumber);
    ASSERT_NE(type, nullptr) << id;
    for (const std::string& text : texts)
      EXPECT_EQ(type->CreateVectorRaw(*project, text.c_str()), nullptr) << id << " " << text;
  }
}

// The registry gives these types to O2PLS models only; called with another
// model they pass on the accessor's refusal unchanged.
TEST_F(O2PLSLoadingSeriesTest, OtherModelsFindNoneAndGetTheAccessorsError) {
  for (const char* id : kO2PLSIds)
    for (int n : {pcaNumber, plsNumber, oplsNumber}) EXPECT_EQ(TypeFor(id, n), nullptr) << id << " " << n;
  const ProjectVector* q = TypeFor("q", oliveNumber);
  const ProjectVector* po = TypeFor("po", oliveNumber);
  ASSERT_NE(q, nullptr);
  ASSERT_NE(po, nullptr);
  const List one{1};
  const std::string refused = projecttest::RaisedText([&] {
    GetProjectData access(project.Get(), nullptr);
    access.GetQ(plsNumber, &one);
  });
  EXPECT_NE(refused, "(no error)");
  EXPECT_EQ(projecttest::RaisedText([&] { q->CreateVectorRaw(*project, Text(plsNumber, "1,0,0").c_str()); }), refused);
  const std::string refusedPo = projecttest::RaisedText([&] {
    GetProjectData access(project.Get(), nullptr);
    access.GetPo(oplsNumber, &one, kO2PLSAsModel);
  });
  EXPECT_NE(refusedPo, "(no error)");
  EXPECT_EQ(projecttest::RaisedText([&] { po->CreateVectorRaw(*project, Text(oplsNumber, "1,0,0").c_str()); }),
            refusedPo);
}

// The fixture's O2PLS model has one response and so no Y-side orthogonal
// component: what the accessors raise for the Y-side series reaches the
// caller as they raise it.
TEST_F(O2PLSLoadingSeriesTest, YSideSeriesOfAModelWithoutYSideComponents) {
  const int n = o2plsNumber;
  // The loadings are rows of missing values over the Y terms, as for any
  // component beyond the model's.
  for (const char* id : {"r", "co", "qo"}) {
    SCOPED_TRACE(id);
    const ProjectVector* type = TypeFor(id, n);
    ASSERT_NE(type, nullptr);
    std::unique_ptr<ProjectData> table;
    ASSERT_EQ(projecttest::RaisedText([&] { table = projecttest::SeriesFromText(*project, *type, Text(n, "1,0,1")); }),
              "(no error)");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->SizeRows(), 1);
    ASSERT_GT(table->SizeColumns(), 0);
    for (int j = 1; j <= table->SizeColumns(); ++j) EXPECT_EQ(table->GetData(1, j), -99.0f) << j;
  }
  // Without cross-validated Y-side sets the accessors' errors pass through.
  const List one{1};
  struct Case {
    const char* id;
    std::function<void(GetProjectData&)> direct;
  };
  const std::vector<Case> cases = {
      {"qocv", [&](GetProjectData& d) { d.GetQocv(n, 1, &one); }},
      {"cocv", [&](GetProjectData& d) { d.GetCocv(n, 1, &one); }},
      {"qocvSE", [&](GetProjectData& d) { d.GetQocvSE(n, 1); }},
      {"cocvSE", [&](GetProjectData& d) { d.GetCocvSE(n, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const ProjectVector* type = TypeFor(c.id, n);
    ASSERT_NE(type, nullptr);
    const std::string expected = projecttest::RaisedText([&] {
      GetProjectData access(project.Get(), nullptr);
      c.direct(access);
    });
    EXPECT_NE(expected, "(no error)");
    EXPECT_EQ(projecttest::RaisedText([&] { type->CreateVectorRaw(*project, Text(n, "1,0,1").c_str()); }), expected);
  }
}

// An O2PLS model fitted on the primary dataset whose X variables A to D are
// four wavelet coefficients of a spectrum of eight: po, wo and their cv and
// cvSE forms show the spectrum in values and columns alike, as the model's
// own setting asks; every type's columns are those of its values.
TEST_F(O2PLSLoadingSeriesTest, AWaveletCompressedModelShowsItsVariablesInValuesAndColumnsAlike) {
  int n = 0;
  {
    projecttest::DataSetHold primary(project->GetDataSet(1));
    ASSERT_NE(primary.Get(), nullptr);
    n = projecttest::SaveDefaultWorkset(*project, primary.Get(), ModelTypeE::O2PLSModel);
  }
  ASSERT_GT(n, 0);
  {
    const std::unique_ptr<PSData> data(project->GetPSData(n));
    ASSERT_NE(data, nullptr);
    data->SetIsReconstructable(true);
    ASSERT_NO_FATAL_FAILURE(FitO2PLS(n, 1, 1, 0, data.get()));
  }
  const projecttest::WCSModelHold wcs = projecttest::SavePrimaryAsWavelets(*project);
  ASSERT_NE(wcs.Get(), nullptr);

  ExpectTextsAsAccessors(AllTypes(n, 1, 1, 0, 1, 1));
  for (const char* id : {"po", "wo", "pocv", "wocv", "pocvSE", "wocvSE"}) {
    SCOPED_TRACE(id);
    const O2PLSTable table = FromText(id, n, "1,0,1");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->SizeColumns(), 8) << "the spectrum, not its coefficients";
    for (int j = 1; j <= 8; ++j) {
      const ColumnTerm* term = table->GetColumnIDs().GetColumnTerm(j);
      ASSERT_NE(term, nullptr) << j;
      EXPECT_EQ(term->GetMotherVariable(1), 9000ul + static_cast<unsigned long>(j)) << j;
    }
  }
  // The model as fitted: the four coefficients.
  GetProjectData access(project.Get(), nullptr);
  const List one{1};
  EXPECT_EQ(access.GetPo(n, &one, kO2PLSAsFitted)->SizeColumns(), 4);
  const O2PLSTable pos = FromText("pos", n, "1,0,0");
  ASSERT_NE(pos, nullptr);
  EXPECT_EQ(pos->SizeColumns(), 5);
}

}  // namespace
