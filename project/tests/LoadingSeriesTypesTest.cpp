// The loading and weight series types: their catalogue rows; every type's
// table from a series text equal to its accessor's, with the accessor's
// labels and columns, on every fixture model it exists for; p, w* and c of
// the saved and reopened PCA, PLS, OPLS and O2PLS models against an
// independent computation (reference/seriesmatrix_models.py and
// reference/loading_series.py); the lag forms on a model with lagged inputs;
// the OSC forms on a project's filter; and texts that name no series.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/info/ModelInfo.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "model/projection/TriState.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/scaling/NCScale.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/ProjectOnDiskFixture.h"
#include "project/tests/OSCFilterTestSupport.h"
#include "project/tests/ReferenceData.h"
#include "project/tests/ScoreDistanceSeriesTestSupport.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"
#include "spectral/OSCModel.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using List = GetProjectData::List;
using Table = GetProjectData::Table;
using Labels = std::vector<std::string>;
constexpr TriState::State kAsModel = TriState::FollowOptions;

TEST(LoadingSeriesTypesTest, CatalogueRows) { projecttest::ExpectCatalogueFamily("Loading"); }

// The accessor call of a type of one component and one round; the ids of
// the component, per-round and spread forms.
using ComponentCall = std::function<Table(GetProjectData&, int n, int component, int round)>;

const std::map<std::string, ComponentCall>& AccessorOfEachType() {
  static const std::map<std::string, ComponentCall> calls = {
      {"p",
       [](GetProjectData& a, int n, int k, int) {
         const List l{k};
         return a.GetP(n, &l, kAsModel);
       }},
      {"p(corr)",
       [](GetProjectData& a, int n, int k, int) {
         const List l{k};
         return a.GetPCorr(n, &l);
       }},
      {"w",
       [](GetProjectData& a, int n, int k, int) {
         const List l{k};
         return a.GetW(n, &l, kAsModel);
       }},
      {"w*",
       [](GetProjectData& a, int n, int k, int) {
         const List l{k};
         return a.GetWStar(n, &l, kAsModel);
       }},
      {"c",
       [](GetProjectData& a, int n, int k, int) {
         const List l{k};
         return a.GetC(n, &l);
       }},
      {"c(corr)",
       [](GetProjectData& a, int n, int k, int) {
         const List l{k};
         return a.GetCCorr(n, &l);
       }},
      {"pc",
       [](GetProjectData& a, int n, int k, int) {
         const List l{k};
         return a.GetPC(n, &l, kAsModel);
       }},
      {"pc(corr)",
       [](GetProjectData& a, int n, int k, int) {
         const List l{k};
         return a.GetPCCorr(n, &l);
       }},
      {"w*c",
       [](GetProjectData& a, int n, int k, int) {
         const List l{k};
         return a.GetWStarC(n, &l, kAsModel);
       }},
      {"VIP",
       [](GetProjectData& a, int n, int k, int) {
         const List l{k};
         return a.GetVIP(n, &l, kAsModel);
       }},
      {"pcv",
       [](GetProjectData& a, int n, int k, int r) {
         const List l{r};
         return a.GetPcv(n, k, &l, kAsModel);
       }},
      {"wcv",
       [](GetProjectData& a, int n, int k, int r) {
         const List l{r};
         return a.GetWcv(n, k, &l, kAsModel);
       }},
      {"w*cv",
       [](GetProjectData& a, int n, int k, int r) {
         const List l{r};
         return a.GetWStarcv(n, k, &l, kAsModel);
       }},
      {"ccv",
       [](GetProjectData& a, int n, int k, int r) {
         const List l{r};
         return a.GetCcv(n, k, &l);
       }},
      {"VIPcv",
       [](GetProjectData& a, int n, int k, int r) {
         const List l{r};
         return a.GetVIPcv(n, k, &l, kAsModel);
       }},
      {"pcvSE", [](GetProjectData& a, int n, int k, int) { return a.GetPcvSE(n, k, kAsModel); }},
      {"wcvSE", [](GetProjectData& a, int n, int k, int) { return a.GetWcvSE(n, k, kAsModel); }},
      {"w*cvSE", [](GetProjectData& a, int n, int k, int) { return a.GetWStarcvSE(n, k, kAsModel); }},
      {"ccvSE", [](GetProjectData& a, int n, int k, int) { return a.GetCcvSE(n, k); }},
      {"pccvSE", [](GetProjectData& a, int n, int k, int) { return a.GetPCcvSE(n, k, kAsModel); }},
      {"w*ccvSE", [](GetProjectData& a, int n, int k, int) { return a.GetWStarCcvSE(n, k, kAsModel); }},
      {"VIPcvSE", [](GetProjectData& a, int n, int k, int) { return a.GetVIPcvSE(n, k, kAsModel); }},
  };
  return calls;
}

// The same items in the same order; two empty lists are the same.
bool SameColumns(const ColumnIDs& actual, const ColumnIDs& expected) {
  if (actual.Size() == 0 && expected.Size() == 0) return true;
  return actual.HasSameColumnsInOrder(expected);
}

// The same rows, labels, columns and values (missing values equal).
void ExpectSameTable(const ProjectData& actual, const ProjectData& expected) {
  EXPECT_EQ(projecttest::TableRowLabels(actual), projecttest::TableRowLabels(expected));
  EXPECT_TRUE(SameColumns(actual.GetColumnIDs(), expected.GetColumnIDs()));
  EXPECT_TRUE(actual.GetMatrix() == expected.GetMatrix());
}

// A series text of one type on one model and what its accessor gives.
struct LoadingCase {
  std::string id;
  int vectorType;
  int model;
  std::string text;
  std::function<Table(GetProjectData&)> expected;
};

// Each case's type as the series tables find it for its model gives the
// accessor's table (its columns equal to CreateColumnIDsRaw's), or, where
// the accessor refuses, the accessor's error.
void ExpectLoadingTextsAsAccessors(const NCProject& project, const std::vector<LoadingCase>& cases) {
  for (const LoadingCase& c : cases) {
    SCOPED_TRACE(c.id + " " + c.text);
    const ProjectVector* type = projecttest::SeriesTypeFor(project, c.id.c_str(), c.vectorType, c.model);
    ASSERT_NE(type, nullptr);
    Table expected;
    const std::string refused = projecttest::RaisedText([&] {
      GetProjectData access(&project, nullptr);
      expected = c.expected(access);
    });
    Table table;
    const std::string raised =
        projecttest::RaisedText([&] { table = projecttest::SeriesFromText(project, *type, c.text); });
    EXPECT_EQ(raised, refused);
    if (refused != "(no error)") continue;
    ASSERT_NE(table, nullptr);
    ASSERT_NE(expected, nullptr);
    ExpectSameTable(*table, *expected);
  }
}

// Row by row equal up to the sign of the row, within tolerance of the row's
// size or of 1 (loadings and weights are of that order), so that rows that
// should be zero are compared too.
void ExpectRowsUpToSign(const NCDataMatrix<float>& actual, const NCDataMatrix<float>& expected, const std::string& what,
                        double tolerance = 1e-4) {
  projecttest::ExpectEqualUpToSign(actual, expected, what, tolerance, 1.0);
}

class LoadingSeriesTextTest : public projecttest::ScoreDistanceSeriesFixture {
protected:
  // The model's number of components.
  int ComponentsOf(int n) const {
    const std::unique_ptr<ModelInfo> info(project->GetModelInfo(n));
    return info ? info->SizeComponents() : 0;
  }

  // Every component, per-round and spread type on every fixture model it
  // exists for, at the first and the last predictive component (the round
  // 2 for the per-round forms).
  std::vector<LoadingCase> CasesOfEveryModel() const {
    std::vector<LoadingCase> cases;
    for (const auto& [id, call] : AccessorOfEachType()) {
      for (int n : {pcaNumber, plsNumber, oplsNumber, o2plsNumber}) {
        if (projecttest::SeriesTypeFor(*project, id.c_str(), ProjectVector::ObservationsAndLoadings, n) == nullptr) {
          // Only the loadings p and their forms exist without a Y block.
          EXPECT_EQ(n, pcaNumber) << id;
          continue;
        }
        const int last = std::max(1, n == o2plsNumber ? 1 : ComponentsOf(n));
        for (int k : {1, last}) {
          const ComponentCall accessor = call;
          cases.push_back({id, ProjectVector::ObservationsAndLoadings, n, Text(n, std::to_string(k) + ",0,2"),
                           [accessor, n, k](GetProjectData& a) { return accessor(a, n, k, 2); }});
          if (k == last) break;
        }
      }
    }
    return cases;
  }
};

TEST_F(LoadingSeriesTextTest, EveryTypeFromItsTextEqualsItsAccessorOnEveryModel) {
  const std::vector<LoadingCase> cases = CasesOfEveryModel();
  EXPECT_EQ(std::count_if(cases.begin(), cases.end(), [&](const LoadingCase& c) { return c.model == pcaNumber; }),
            2 * 4);
  ExpectLoadingTextsAsAccessors(*project, cases);
}

TEST_F(LoadingSeriesTextTest, LabelsNameTheModelTheComponentAndTheRound) {
  struct Case {
    const char* id;
    int model;
    std::string text, label;
  };
  const std::string L = "M" + std::to_string(plsNumber), O = "M" + std::to_string(oplsNumber),
                    B = "M" + std::to_string(o2plsNumber), P = "M" + std::to_string(pcaNumber);
  for (const Case& c : {Case{"p", pcaNumber, Text(pcaNumber, "3,0,0"), P + ".p[3]"},
                        Case{"p", oplsNumber, Text(oplsNumber, "1,0,0"), O + ".p[1]P"},
                        Case{"p", oplsNumber, Text(oplsNumber, "2,0,0"), O + ".p[2]O"},
                        Case{"w*c", oplsNumber, Text(oplsNumber, "3,0,0"), O + ".w*c[3]O"},
                        Case{"c", o2plsNumber, Text(o2plsNumber, "1,0,0"), B + ".c[1]"},
                        Case{"VIP", oplsNumber, Text(oplsNumber, "2,0,0"), O + ".VIP[2]"},
                        Case{"pcv", plsNumber, Text(plsNumber, "2,0,3"), L + ".p[2]cv[3]"},
                        Case{"pcvSE", plsNumber, Text(plsNumber, "2,0,3"), L + ".p[2]cvSE"},
                        Case{"w*cv", plsNumber, Text(plsNumber, "1,0,2"), L + ".w*[1]cv[2]"},
                        Case{"pccvSE", plsNumber, Text(plsNumber, "1,0,0"), L + ".pc[1]cvSE"}}) {
    SCOPED_TRACE(c.id + std::string(" ") + c.text);
    const ProjectVector* type =
        projecttest::SeriesTypeFor(*project, c.id, ProjectVector::ObservationsAndLoadings, c.model);
    ASSERT_NE(type, nullptr);
    const auto table = type->CreateVectorRaw(*project, c.text.c_str());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(projecttest::TableRowLabels(*table), Labels{c.label});
  }
}

TEST_F(LoadingSeriesTextTest, JointFormsPutTheXTermsBeforeTheYTerms) {
  const ProjectVector* pc =
      projecttest::SeriesTypeFor(*project, "pc", ProjectVector::ObservationsAndLoadings, plsNumber);
  ASSERT_NE(pc, nullptr);
  const auto table = projecttest::SeriesFromText(*project, *pc, Text(plsNumber, "1,0,0"));
  ASSERT_NE(table, nullptr);
  GetProjectData access(project.Get(), nullptr);
  const List one{1};
  const auto p = access.GetP(plsNumber, &one, kAsModel);
  const auto c = access.GetC(plsNumber, &one);
  ASSERT_EQ(table->SizeColumns(), p->SizeColumns() + c->SizeColumns());
  EXPECT_EQ(table->SizeColumns(), 5);
  for (int j = 1; j <= p->SizeColumns(); ++j) EXPECT_EQ(table->GetData(1, j), p->GetData(1, j)) << j;
  EXPECT_EQ(table->GetData(1, 5), c->GetData(1, 1));
}

// The loadings and weights, saved and read back, against numpy: PCA by the
// singular value decomposition (components 2 and 3 have eigenvalues within
// 5% of each other, where the iterative fit stops within about 5e-4 of the
// exact vectors), PLS by NIPALS, OPLS by the textbook filter and O2PLS.
TEST_F(LoadingSeriesTextTest, LoadingsOfTheReopenedProjectEqualTheAccessorsAndAnIndependentComputation) {
  ASSERT_NO_FATAL_FAILURE(Reopen());
  std::map<std::string, NCDataMatrix<float>> reference = projecttest::ReferenceMatrices();
  for (auto& [name, matrix] : projecttest::ReadReferenceMatrices(projecttest::TestDataFile("loading_series.txt")))
    reference.emplace(name, matrix);
  struct Case {
    const char* id;
    int model;
    const char* reference;
    const char* label;  // after "M<n>." and before the component
  };
  const std::vector<Case> cases = {
      {"p", pcaNumber, "PCA_P", ".p["},           {"p", plsNumber, "PLS_P", ".p["},
      {"w*", plsNumber, "PLS_WSTAR", ".w*["},     {"c", plsNumber, "PLS_C", ".c["},
      {"p", oplsNumber, "OPLS_P", ".p["},         {"w*", oplsNumber, "OPLS_WSTAR", ".w*["},
      {"c", oplsNumber, "OPLS_C", ".c["},         {"p", o2plsNumber, "O2PLS_P", ".p["},
      {"w*", o2plsNumber, "O2PLS_WSTAR", ".w*["}, {"c", o2plsNumber, "O2PLS_C", ".c["},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.id) + " of " + c.reference;
    const NCDataMatrix<float>& expected = reference.at(c.reference);
    const ProjectVector* type =
        projecttest::SeriesTypeFor(*project, c.id, ProjectVector::ObservationsAndLoadings, c.model);
    ASSERT_NE(type, nullptr) << what;
    NCDataMatrix<float> actual(expected.SizeRows(), expected.SizeColumns(), 0.0f);
    for (int a = 1; a <= expected.SizeRows(); ++a) {
      const std::string text = Text(c.model, std::to_string(a) + ",0,0");
      const auto table = projecttest::SeriesFromText(*project, *type, text);
      ASSERT_NE(table, nullptr) << what;
      GetProjectData access(project.Get(), nullptr);
      const List component{a};
      const std::string id = c.id;
      const auto direct = id == "p"    ? access.GetP(c.model, &component, kAsModel)
                          : id == "w*" ? access.GetWStar(c.model, &component, kAsModel)
                                       : access.GetC(c.model, &component);
      ExpectSameTable(*table, *direct);
      std::string label = "M" + std::to_string(c.model) + c.label + std::to_string(a) + "]";
      if (c.model == oplsNumber) label += a == 1 ? "P" : "O";
      EXPECT_EQ(projecttest::TableRowLabels(*table), Labels{label}) << what;
      ASSERT_EQ(table->SizeColumns(), expected.SizeColumns()) << what;
      for (int j = 1; j <= expected.SizeColumns(); ++j) actual(a, j, table->GetData(1, j));
    }
    if (c.model == pcaNumber) {
      // Component 1 closely, 2 and 3 within the iterative fit's reach.
      NCDataMatrix<float> first(0, expected.SizeColumns(), 0.0f), firstExpected = first;
      first.InsertRow(1, actual[1]);
      firstExpected.InsertRow(1, expected[1]);
      ExpectRowsUpToSign(first, firstExpected, what);
      ExpectRowsUpToSign(actual, expected, what, 2e-3);
    } else {
      ExpectRowsUpToSign(actual, expected, what);
    }
  }
}

TEST_F(LoadingSeriesTextTest, TextsThatNameNoSeriesGiveTheEmptyPointer) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const std::string P = "M" + std::to_string(plsNumber);
  // No model of that name, a component below the first: every type of the
  // family that takes a model, under every id it has.
  std::vector<std::string> ids = {"pLag", "wLag", "w*Lag", "VIPLag"};
  for (const auto& entry : AccessorOfEachType()) ids.push_back(entry.first);
  for (const std::string& id : ids)
    for (auto it = registry->begin(); it != registry->end(); ++it) {
      if (id != (*it)->GetName()) continue;
      for (const std::string& text :
           {std::string("M99,1,0,1"), std::string("M,1,0,1"), std::string(""), std::string("DS1,1,0,1"),
            "M0" + std::to_string(plsNumber) + ",1,0,1", P + ",0,0,1", P + ",-1,0,1", P + ",-7,0,1"})
        EXPECT_EQ((*it)->CreateVectorRaw(*project, text.c_str()), nullptr) << id << " " << text;
    }
  // VIP of the rounds is built from every component up to the model size
  // asked for: a size beyond the model's two components names nothing (a
  // size of 2147483647 would have it build that many).
  for (const char* id : {"VIPcv", "VIPcvSE"}) {
    const ProjectVector* type =
        projecttest::SeriesTypeFor(*project, id, ProjectVector::ObservationsAndLoadings, plsNumber);
    ASSERT_NE(type, nullptr) << id;
    EXPECT_NE(type->CreateVectorRaw(*project, (P + ",2,0,1").c_str()), nullptr) << id;
    EXPECT_EQ(type->CreateVectorRaw(*project, (P + ",3,0,1").c_str()), nullptr) << id;
  }
}

TEST_F(LoadingSeriesTextTest, ComponentsAndRoundsOutsideTheModelGiveMissingValues) {
  struct Case {
    const char* id;
    std::string text;
  };
  // The PLS model has two components and keeps its cross-validation rounds.
  for (const Case& c :
       {Case{"p", Text(plsNumber, "3,0,0")}, Case{"w*", Text(plsNumber, "9,0,0")}, Case{"c", Text(plsNumber, "3,0,0")},
        Case{"pc", Text(plsNumber, "3,0,0")}, Case{"pcv", Text(plsNumber, "1,0,99")}}) {
    SCOPED_TRACE(c.id + std::string(" ") + c.text);
    const ProjectVector* type =
        projecttest::SeriesTypeFor(*project, c.id, ProjectVector::ObservationsAndLoadings, plsNumber);
    ASSERT_NE(type, nullptr);
    const auto table = projecttest::SeriesFromText(*project, *type, c.text);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->SizeRows(), 1);
    ASSERT_GT(table->SizeColumns(), 0);
    for (int j = 1; j <= table->SizeColumns(); ++j) EXPECT_EQ(table->GetData(1, j), -99.0f) << j;
  }
}

// What the accessors refuse reaches the caller as they raise it; the columns
// of a source that names no model are the builder's for -1.
TEST_F(LoadingSeriesTextTest, ErrorsOfTheAccessorsPassThroughAndColumnsDoNotCheckTheModel) {
  // A PCA model asked for its weights (the series tables never ask).
  const ProjectVector* w = projecttest::SeriesTypeFor(*project, "w", ProjectVector::ObservationsAndLoadings, plsNumber);
  ASSERT_NE(w, nullptr);
  const List one{1};
  const std::string refused = projecttest::RaisedText([&] {
    GetProjectData access(project.Get(), nullptr);
    access.GetW(pcaNumber, &one, kAsModel);
  });
  EXPECT_NE(refused, "(no error)");
  EXPECT_EQ(projecttest::RaisedText([&] { w->CreateVectorRaw(*project, Text(pcaNumber, "1,0,0").c_str()); }), refused);

  const ProjectVector* p = projecttest::SeriesTypeFor(*project, "p", ProjectVector::ObservationsAndLoadings, plsNumber);
  ASSERT_NE(p, nullptr);
  ColumnIDs columns(nullptr), expected(nullptr);
  const std::string raised = projecttest::RaisedText([&] { columns = p->CreateColumnIDsRaw(*project, "M99,1,0,0"); });
  const std::string direct = projecttest::RaisedText([&] {
    GetProjectData access(project.Get(), nullptr);
    expected = access.GetPColumnIDs(-1, kAsModel);
  });
  EXPECT_EQ(raised, direct);
  EXPECT_EQ(columns.Size(), expected.Size());
  EXPECT_TRUE(SameColumns(columns, expected));
}

// The table y, u, v of the coefficient reference script; a PLS model of
// rows 5.. with u, v and u lagged 2 and 4.
class LoadingLagSeriesTest : public LoadingSeriesTextTest {
protected:
  void SetUp() override {
    LoadingSeriesTextTest::SetUp();
    if (HasFatalFailure()) return;
    lagNumber = AddLaggedTableModel("Lagged", "yield", {2, 4}, 5);
    ASSERT_GT(lagNumber, 0);
    ASSERT_NO_FATAL_FAILURE(Fit(lagNumber, 2));
  }

  int lagNumber = 0;
};

TEST_F(LoadingLagSeriesTest, LagFormsRunAlongTheLagsOfTheNumberedVariable) {
  const ProjectionModel* lagged = held.back();
  const ColumnTerm& u = (*lagged->GetXTerms())[1];
  const int n = lagNumber;
  const std::vector<LoadingCase> cases = {
      {"pLag", ProjectVector::FLag, n, Text(n, "2,1,0"), [&](GetProjectData& a) { return a.GetPLag(n, 2, u); }},
      {"wLag", ProjectVector::FLag, n, Text(n, "1,1,0"), [&](GetProjectData& a) { return a.GetWLag(n, 1, u); }},
      {"w*Lag", ProjectVector::FLag, n, Text(n, "2,1,0"), [&](GetProjectData& a) { return a.GetWStarLag(n, 2, u); }},
      {"VIPLag", ProjectVector::FLag, n, Text(n, "2,1,0"), [&](GetProjectData& a) { return a.GetVIPLag(n, 2, u); }},
  };
  ExpectLoadingTextsAsAccessors(*project, cases);
  // One column per lag of u among the X terms, labelled after u.
  const ProjectVector* pLag = projecttest::SeriesTypeFor(*project, "pLag", ProjectVector::FLag, n);
  ASSERT_NE(pLag, nullptr);
  const auto table = pLag->CreateVectorRaw(*project, Text(n, "2,1,0").c_str());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->SizeColumns(), 3);
  EXPECT_EQ(projecttest::TableRowLabels(*table),
            Labels{"M" + std::to_string(n) + ".pLag[2](" +
                   static_cast<const char*>(u.GetName(project->GetVariables(), 1)) + ")"});
}

TEST_F(LoadingLagSeriesTest, LagPositionsOutsideTheModelsLaggedVariablesNameNoSeries) {
  for (const char* id : {"pLag", "wLag", "w*Lag", "VIPLag"}) {
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, id, ProjectVector::FLag, lagNumber);
    ASSERT_NE(type, nullptr) << id;
    // The model has one lagged variable; "-1" reads as 4294967295.
    for (const std::string& rest : {std::string("2,2,0"), std::string("2,0,0"), std::string("2,-1,0"),
                                    std::string("0,1,0"), std::string("-1,1,0")}) {
      EXPECT_EQ(type->CreateVectorRaw(*project, Text(lagNumber, rest).c_str()), nullptr) << id << " " << rest;
    }
    for (const std::string& rest : {std::string("2,2,0"), std::string("2,0,0"), std::string("2,-1,0")})
      EXPECT_EQ(type->CreateColumnIDsRaw(*project, Text(lagNumber, rest).c_str()).Size(), 0) << id << " " << rest;
    // A model without lagged inputs has none to pick.
    EXPECT_EQ(type->CreateVectorRaw(*project, Text(plsNumber, "1,1,0").c_str()), nullptr) << id;
    EXPECT_EQ(type->CreateColumnIDsRaw(*project, Text(plsNumber, "1,1,0").c_str()).Size(), 0) << id;
  }
}

TEST_F(LoadingSeriesTextTest, OSCFormsShowTheProjectsFilterAndMinusOneIsItsLastComponent) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  struct Case {
    const char* id;
    std::function<Table(GetProjectData&, const List&)> expected;
  };
  const std::vector<Case> cases = {
      {"OSC-p", [](GetProjectData& a, const List& l) { return a.GetOSCP(&l); }},
      {"OSC-w", [](GetProjectData& a, const List& l) { return a.GetOSCW(&l); }},
      {"OSC-w*", [](GetProjectData& a, const List& l) { return a.GetOSCWStar(&l); }},
  };
  auto typeOf = [&](const char* id) -> const ProjectVector* {
    // The series tables look the filter's series up without a model.
    const auto found =
        registry->Find(id, ProjectVector::ObservationsAndLoadings, ProjectVector::SpectralFilter, nullptr);
    return found == registry->end() ? nullptr : *found;
  };
  // Without a filter: the accessor's error.
  for (const Case& c : cases) {
    const ProjectVector* type = typeOf(c.id);
    ASSERT_NE(type, nullptr) << c.id;
    const std::string refused = projecttest::RaisedText([&] {
      GetProjectData access(project.Get(), nullptr);
      c.expected(access, List{1});
    });
    EXPECT_NE(refused, "(no error)");
    EXPECT_EQ(projecttest::RaisedText([&] { type->CreateVectorRaw(*project, "OSC,1,0,0"); }), refused) << c.id;
  }

  OvPointer<OSCModel, MemberFuncDeleter<OSCModel>> filter(projecttest::TwoComponentOSCFilter());
  ASSERT_EQ(filter->GetComponents(), 2);
  project->SetTransformState(1);
  ASSERT_TRUE(project->SaveSpectralModel(filter.Get(), NCProjectBase::OSCModelStream));
  for (const Case& c : cases) {
    const ProjectVector* type = typeOf(c.id);
    ASSERT_NE(type, nullptr) << c.id;
    const std::vector<std::pair<std::string, int>> texts = {{"OSC,1,0,0", 1}, {"OSC,2,0,0", 2}, {"OSC,-1,0,0", 2}};
    for (const auto& [text, component] : texts) {
      SCOPED_TRACE(std::string(c.id) + " " + text);
      const auto table = projecttest::SeriesFromText(*project, *type, text);
      ASSERT_NE(table, nullptr);
      GetProjectData access(project.Get(), nullptr);
      ExpectSameTable(*table, *c.expected(access, List{component}));
      EXPECT_EQ(table->SizeColumns(), 4) << "the filtered variables";
    }
  }
}

}  // namespace
