// The distance and risk series types: their catalogue rows, the O2PLS twins
// the registry hands O2PLS models, their values from series texts equal to
// the accessors' with the accessors' labels and columns, DModX and T2 ranges
// against an independent computation, and texts that name no series.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "project/core/NCProject.h"
#include "project/tests/ProjectTestSupport.h"
#include "model/info/ModelInfo.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/ScoreDistanceSeriesTestSupport.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using projecttest::SeriesTextCase;
using List = GetProjectData::List;
// Given to the X distance accessors because the series texts have no field for the choice: both
// sides of a comparison then take it from the model's own options. The expected "(Norm)" labels
// therefore rest on the options the fixtures' models carry.
constexpr TriState::State kAsModel = TriState::FollowOptions;

TEST(DistanceSeriesTypesTest, CatalogueRows) { projecttest::ExpectCatalogueFamily("Distance"); }

// The twelve ids with a twin: the general type for PCA (X side only), PLS and
// OPLS, the twin for O2PLS, never end() where the id serves the model kind.
TEST(DistanceSeriesTypesTest, FindGivesTheTwinExactlyForO2PLSModels) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  // xSide marks the ids that need no Y variables. Those must also be found for a PCA model; for
  // the others the search must come back with end().
  struct Case {
    const char* id;
    bool xSide;
  };
  const std::vector<Case> cases = {{"DModX", true},   {"PModX", true},   {"DModXPS", true}, {"PModXPS", true},
                                   {"DModXPS+", true}, {"PModXPS+", true}, {"DModY", false},  {"PModY", false},
                                   {"DModYPS", false}, {"PModYPS", false}, {"ORisk", false},  {"ORisk(pooled)", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The search needs nothing of a model but its ModelInfo, so a bare info of the wanted kind
    // stands in and no project has to be built. The info dies with the call, while the iterator
    // returned points into the registry and stays usable.
    auto find = [&](int kind) {
      const ModelInfo info = projecttest::ModelInfoOfType(kind);
      return registry->Find(c.id, ProjectVector::VariablesAndScores, ProjectVector::Model, &info);
    };
    const auto twin = find(ModelTypeE::O2PLSModel);
    // Has to be fatal: the next lines dereference the iterator, which end() does not allow.
    ASSERT_NE(twin, registry->end());
    EXPECT_EQ((*twin)->GetModelType(), ModelTypeE::O2PLS);
    // NoComponent is what sets the twin apart from the general type, which reports Predictive
    // below. It is the reason the component field of an O2PLS text has no effect on the values.
    EXPECT_EQ((*twin)->GetComponentType(), ProjectVector::NoComponent);
    for (int kind : {ModelTypeE::PLSModel, ModelTypeE::OPLSModel}) {
      const auto general = find(kind);
      ASSERT_NE(general, registry->end()) << kind;
      // Compares the registered elements, not their properties, so the twin must be an entry of
      // its own and not the general one answering differently.
      EXPECT_NE(*general, *twin);
      EXPECT_EQ((*general)->GetComponentType(), ProjectVector::Predictive);
    }
    const auto onPCA = find(ModelTypeE::PCA_X);
    // PCA has no entry of its own: for an X side id the search must give the very element PLS
    // gets. The second find is dereferenced unchecked because the loop above has already asserted
    // that PLS is served.
    if (c.xSide) {
      ASSERT_NE(onPCA, registry->end());
      EXPECT_EQ(*onPCA, *find(ModelTypeE::PLSModel));
    } else {
      EXPECT_EQ(onPCA, registry->end());
    }
  }
}

// The critical distance to the model of model n after 1, 2, ... components,
// normalised and absolute, at 95 % and 99 %, against the rows of the
// reference (reference/dmodx_critical.py, the F quantile from scipy).
void ExpectCriticalDistances(NCProject* project, int n, const NCDataMatrix<float>& reference) {
  // Without this an empty reference table would skip the loop and the check would pass having
  // compared nothing.
  ASSERT_GE(reference.SizeRows(), 1);
  GetProjectDataMatrix matrices(project, nullptr, false);
  // Rows and columns count from 1. Column 1 holds the number of components and columns 2 to 5 the
  // distances, so the row number is never taken for the component count.
  for (int row = 1; row <= reference.SizeRows(); ++row) {
    const int a = static_cast<int>(reference[row][1]);
    SCOPED_TRACE("components " + std::to_string(a));
    // Ties each pair of level and scale to its reference column: 0.95 normalised is column 2, 0.99
    // absolute is column 5. A column added to the reference file must be entered here too.
    const struct {
      float level;
      TriState::State normalised;
      int column;
    } cases[] = {{0.95f, TriState::Yes, 2}, {0.99f, TriState::Yes, 3}, {0.95f, TriState::No, 4}, {0.99f, TriState::No, 5}};
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.level) + (c.normalised == TriState::Yes ? " normalised" : " absolute"));
      const float expected = reference[row][c.column];
      // The tolerance is relative, as absolute distances depend on the scale of the data: an
      // expected 1.5 allows 3e-4, an expected 0.1 only 2e-5. It presumes positive reference
      // values, since a negative one would make the tolerance negative.
      EXPECT_NEAR(matrices.GetDModXCrit(n, a, c.level, c.normalised), expected, 2e-4 * expected);
    }
  }
}

class DistanceSeriesTextTest : public projecttest::ScoreDistanceSeriesFixture {};

TEST_F(DistanceSeriesTextTest, EveryTypeFromItsTextEqualsItsAccessorWithItsLabelsAndColumns) {
  const int pca = pcaNumber, pls = plsNumber, opls = oplsNumber;
  // The accessors take the component list by address and the lambdas below capture these by
  // reference, so the lists must live until ExpectSeriesTextsAsAccessors has run every case.
  const List zero{0}, one{1}, two{2};
  const ProjectionModel* model = nullptr;
  // ORisk is asked for by Y term, not by position, so the PLS model itself is needed. It is looked
  // up by number among the models the fixture holds, which spares the test a use of its own to
  // give back.
  for (const ProjectionModel* m : held)
    if (m->GetModelNumber() == pls) model = m;
  ASSERT_NE(model, nullptr);
  const ColumnTerms* yTerms = model->GetPredictiveModel()->GetYTerms();
  // Terms count from 1, so at least one must exist before the first is taken. It matches the Y
  // position 1 in the ORisk text below.
  ASSERT_GE(yTerms->Size(), 1);
  const ColumnTerm& y1 = (*yTerms)[1];
  // Each case is the type's id, the model, the text and the accessor call that must give the same
  // table. After the model a text carries component, Y position and round: "2,1,0" for ORisk means
  // two components and the first Y term. T2Range has a fourth number here and takes its ends from
  // the second and the fourth, so "2,3,4,1" is the range of components 1 to 3, and the 2 and the 4
  // are ignored.
  const std::vector<SeriesTextCase> cases = {
      {"DModX", pls, Text(pls, "2,0,0"),
       [&](GetProjectData& a) { return a.GetDModX(pls, &two, kAsModel, kAsModel, -1); }},
      {"DModX", pca, Text(pca, "0,0,0"),
       [&](GetProjectData& a) { return a.GetDModX(pca, &zero, kAsModel, kAsModel, -1); }},
      {"DModX", opls, Text(opls, "2,0,0"),
       [&](GetProjectData& a) { return a.GetDModX(opls, &two, kAsModel, kAsModel, -1); }},
      {"PModX", pca, Text(pca, "2,0,0"), [&](GetProjectData& a) { return a.GetPModX(pca, &two); }},
      {"DModXPS", pls, Text(pls, "1,0,0"),
       [&](GetProjectData& a) { return a.GetDModXPS(pls, &one, kAsModel, kAsModel, -1); }},
      {"PModXPS", pls, Text(pls, "1,0,0"), [&](GetProjectData& a) { return a.GetPModXPS(pls, &one); }},
      {"DModXPS+", pls, Text(pls, "2,0,0"),
       [&](GetProjectData& a) { return a.GetDModXPSCombined(pls, &two, kAsModel, kAsModel); }},
      {"PModXPS+", pls, Text(pls, "2,0,0"), [&](GetProjectData& a) { return a.GetPModXPSCombined(pls, &two); }},
      {"DModY", pls, Text(pls, "1,0,0"), [&](GetProjectData& a) { return a.GetDModY(pls, &one); }},
      {"PModY", pls, Text(pls, "2,0,0"), [&](GetProjectData& a) { return a.GetPModY(pls, &two); }},
      {"DModYPS", pls, Text(pls, "2,0,0"), [&](GetProjectData& a) { return a.GetDModYPS(pls, &two); }},
      {"PModYPS", pls, Text(pls, "1,0,0"), [&](GetProjectData& a) { return a.GetPModYPS(pls, &one); }},
      {"OLevX", pca, Text(pca, "3,0,0"),
       [&](GetProjectData& a) {
         const List three{3};
         return a.GetOLevX(pca, &three);
       }},
      {"OLevY", pls, Text(pls, "2,0,0"), [&](GetProjectData& a) { return a.GetOLevY(pls, &two); }},
      {"ORisk", pls, Text(pls, "2,1,0"), [&](GetProjectData& a) { return a.GetORisk(pls, y1, &two); }},
      {"ORisk(pooled)", pls, Text(pls, "1,0,0"), [&](GetProjectData& a) { return a.GetORiskPooled(pls, &one); }},
      // The ends either way round; component and round play no part.
      {"T2Range", pca, Text(pca, "2,3,4,1"), [&](GetProjectData& a) { return a.GetT2Range(pca, 3, 1, -1); }},
      {"T2Range", opls, Text(opls, "0,1,0,2"), [&](GetProjectData& a) { return a.GetT2Range(opls, 1, 2, -1); }},
      {"T2RangePS", pls, Text(pls, "0,1,0,2"), [&](GetProjectData& a) { return a.GetT2RangePS(pls, 1, 2, -1); }},
  };
  projecttest::ExpectSeriesTextsAsAccessors(*project, cases);
}

// Every twin computes at the O2PLS model's size (one predictive and one
// orthogonal component, SizeComponents counting the predictive one only),
// whatever component its text carries.
TEST_F(DistanceSeriesTextTest, O2PLSTwinsComputeAtTheModelsSizeWhateverTheComponent) {
  const int o2 = o2plsNumber;
  // GetModelInfo hands over an object the caller must delete, hence the unique_ptr.
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(o2));
  ASSERT_NE(info, nullptr);
  // Two lists, because the series do not share one count: DModX, PModX and their PS forms are
  // asked for with SizeComponents, while the combined, Y side and risk series take the predictive
  // count.
  const List all{info->SizeComponents()}, predictive{info->SizePredictiveComponents()};
  // The OLevX and T2Range cases below write component 1 straight into their texts, which equals
  // the predictive count only while the model has a single predictive component.
  ASSERT_EQ(info->SizePredictiveComponents(), 1);
  // Relies on the fixture holding the O2PLS model last; the assertion that follows stops the test
  // if that order changes.
  const ProjectionModel* model = held.back();
  ASSERT_EQ(model->GetModelNumber(), o2);
  const ColumnTerm& y1 = (*model->GetPredictiveModel()->GetYTerms())[1];
  std::vector<SeriesTextCase> cases;
  // 0 lies below the first component and 5 differs from the model's size, yet both must give the
  // same values. The general ORisk refuses component 0, as the test of texts that name no series
  // shows, so a twin lost from the registry would be noticed here.
  for (const char* component : {"0", "5"}) {
    const std::string text = Text(o2, std::string(component) + ",1,0");
    // The shared text reads "0,1,0" or "5,1,0", where the 1 is the Y position ORisk needs. OLevX
    // and T2Range have no twin and do read their fields, so they carry texts of their own with
    // valid components.
    const std::vector<SeriesTextCase> some = {
        {"DModX", o2, text, [&](GetProjectData& a) { return a.GetDModX(o2, &all, kAsModel, kAsModel, -1); }},
        {"PModX", o2, text, [&](GetProjectData& a) { return a.GetPModX(o2, &all); }},
        {"DModXPS", o2, text, [&](GetProjectData& a) { return a.GetDModXPS(o2, &all, kAsModel, kAsModel, -1); }},
        {"PModXPS", o2, text, [&](GetProjectData& a) { return a.GetPModXPS(o2, &all); }},
        {"DModXPS+", o2, text,
         [&](GetProjectData& a) { return a.GetDModXPSCombined(o2, &predictive, kAsModel, kAsModel); }},
        {"PModXPS+", o2, text, [&](GetProjectData& a) { return a.GetPModXPSCombined(o2, &predictive); }},
        {"DModY", o2, text, [&](GetProjectData& a) { return a.GetDModY(o2, &predictive); }},
        {"PModY", o2, text, [&](GetProjectData& a) { return a.GetPModY(o2, &predictive); }},
        {"DModYPS", o2, text, [&](GetProjectData& a) { return a.GetDModYPS(o2, &predictive); }},
        {"PModYPS", o2, text, [&](GetProjectData& a) { return a.GetPModYPS(o2, &predictive); }},
        {"ORisk", o2, text, [&](GetProjectData& a) { return a.GetORisk(o2, y1, &predictive); }},
        {"ORisk(pooled)", o2, text, [&](GetProjectData& a) { return a.GetORiskPooled(o2, &predictive); }},
        {"OLevX", o2, Text(o2, "1,0,0"), [&](GetProjectData& a) { return a.GetOLevX(o2, &predictive); }},
        {"T2Range", o2, Text(o2, "0,1,0,1"), [&](GetProjectData& a) { return a.GetT2Range(o2, 1, 1, -1); }},
    };
    // The lambdas run after the loop has ended. They may therefore refer only to what is declared
    // outside it, such as the two lists, y1 and o2, and not to the loop's text.
    cases.insert(cases.end(), some.begin(), some.end());
  }
  projecttest::ExpectSeriesTextsAsAccessors(*project, cases);
}

// The PLS model, saved and read back, against numpy
// (reference/series_distances.py): DModX for 0 to 2 components and T2 over
// both components.
TEST_F(DistanceSeriesTextTest, PLSDistancesOfTheReopenedProjectEqualAnIndependentComputation) {
  // A fatal failure inside Reopen only leaves Reopen. This wrapper ends the test as well, so that
  // no distances are read from a project that was not read back.
  ASSERT_NO_FATAL_FAILURE(Reopen());
  const auto reference = projecttest::ReadReferenceMatrices(projecttest::TestDataFile("series_distances.txt"));
  const NCDataMatrix<float>& dModX = reference.at("PLS_DMODX");
  const std::string M = "M" + std::to_string(plsNumber);
  const ProjectVector* type = projecttest::SeriesTypeFor(*project, "DModX", 1, plsNumber);
  ASSERT_NE(type, nullptr);
  // Component counts start at 0 but reference rows at 1, so the distances after a components are
  // in row a + 1: the model of no components is compared with row 1.
  for (int a = 0; a < dModX.SizeRows(); ++a) {
    SCOPED_TRACE(a);
    const auto table = projecttest::SeriesFromText(*project, *type, Text(plsNumber, std::to_string(a) + ",0,0"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(projecttest::TableRowLabels(*table)[0], M + ".DModX[" + std::to_string(a) + "](Norm)");
    // Checked before the loop so that neither the table nor the reference is read beyond its last
    // column.
    ASSERT_EQ(table->SizeColumns(), dModX.SizeColumns());
    for (int j = 1; j <= dModX.SizeColumns(); ++j) EXPECT_NEAR(table->GetData(1, j), dModX[a + 1][j], 1e-4) << j;
  }
  const ProjectVector* t2 = projecttest::SeriesTypeFor(*project, "T2Range", 1, plsNumber);
  ASSERT_NE(t2, nullptr);
  // The ends are given as 2 and then 1; the label below shows that the smaller one is put first.
  const auto range = projecttest::SeriesFromText(*project, *t2, Text(plsNumber, "0,2,0,1"));
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(projecttest::TableRowLabels(*range)[0], M + ".T2Range[1 - 2]");
  const NCDataMatrix<float>& expected = reference.at("PLS_T2RANGE_1_2");
  ASSERT_EQ(range->SizeColumns(), expected.SizeColumns());
  // T2 has no upper bound, so the tolerance grows with the value above 1 and stays at 1e-4 below
  // it: an expected 5 allows 5e-4, an expected 0.3 allows 1e-4.
  for (int j = 1; j <= expected.SizeColumns(); ++j)
    EXPECT_NEAR(range->GetData(1, j), expected[1][j], 1e-4 * std::max(1.0f, expected[1][j])) << j;
}

TEST_F(DistanceSeriesTextTest, CriticalDistanceOfThePLSModelIsTheFQuantileOfScipy) {
  ASSERT_NO_FATAL_FAILURE(Reopen());
  const auto reference = projecttest::ReadReferenceMatrices(projecttest::TestDataFile("dmodx_critical.txt"));
  ExpectCriticalDistances(project.Get(), plsNumber, reference.at("PLS_DCRIT"));
}

TEST_F(DistanceSeriesTextTest, TextsThatNameNoSeriesGiveTheEmptyPointer) {
  const std::vector<const char*> ids = {"DModX", "PModX", "DModXPS", "PModXPS", "DModXPS+", "PModXPS+", "DModY",
                                       "PModY", "DModYPS", "PModYPS", "OLevX", "OLevY", "ORisk", "ORisk(pooled)",
                                       "T2Range", "T2RangePS"};
  projecttest::ExpectNoSeriesWithoutAModel(*project, ids);
  struct Case {
    const char* id;
    int model;
    std::string text;
  };
  // Each text breaks one rule. ORisk "0,1,0" has a valid Y position but component 0, while "1,2,0"
  // has a valid component but a Y position past the last term. For the O2PLS model the component
  // is not read, so "0,0,0" and "0,9,0" fail by the Y position alone.
  const int pls = plsNumber, o2 = o2plsNumber;
  // Components below the first component, Y positions outside the model's
  // Y terms, T2 ranges without their fifth field or with an end below 1.
  for (const Case& c : {Case{"OLevX", pls, Text(pls, "0,0,0")}, Case{"ORisk", pls, Text(pls, "0,1,0")},
                        Case{"DModX", pls, Text(pls, "-1,0,0")}, Case{"ORisk", pls, Text(pls, "1,0,0")},
                        Case{"ORisk", pls, Text(pls, "1,2,0")}, Case{"ORisk", pls, Text(pls, "1,-1,0")},
                        Case{"ORisk", o2, Text(o2, "0,0,0")}, Case{"ORisk", o2, Text(o2, "0,9,0")},
                        Case{"T2Range", pls, Text(pls, "0,2,0")}, Case{"T2Range", pls, Text(pls, "0,0,0,1")},
                        Case{"T2Range", pls, Text(pls, "0,2,0,0")}, Case{"T2RangePS", pls, Text(pls, "0,2,0,-1")}}) {
    SCOPED_TRACE(c.text);
    // The type itself must be found first, so that the null pointer below comes from the text and
    // not from a model kind the type does not serve.
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, c.id, 1, c.model);
    ASSERT_NE(type, nullptr) << c.id;
    EXPECT_EQ(type->CreateVectorRaw(*project, c.text.c_str()), nullptr) << c.id;
  }
  // DModX is defined for a model of no components.
  const ProjectVector* dModX = projecttest::SeriesTypeFor(*project, "DModX", 1, pls);
  ASSERT_NE(dModX, nullptr);
  // The counterpart of the refused "-1,0,0" above: 0 is the lowest component DModX accepts,
  // whereas OLevX and ORisk of a PLS model start at 1.
  const auto none = dModX->CreateVectorRaw(*project, Text(pls, "0,0,0").c_str());
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(projecttest::TableRowLabels(*none)[0], "M" + std::to_string(pls) + ".DModX[0](Norm)");
}

// The scale part of every distance label says which distances the values
// are: the caller's choice for the X distances, the model's option for DModY
// and DModYPS, whose values always follow it.
TEST_F(DistanceSeriesTextTest, DistanceLabelsEndInTheScaleOfTheirValues) {
  const int pls = plsNumber;
  const std::string M = "M" + std::to_string(pls);
  const List one{1};
  // GetModel gives a use that is returned at the end of the test. From here on, once the pointer
  // is known to be set, the checks are EXPECTs, so a failed one still reaches the lines that
  // restore the options and release the model.
  ProjectionModel* model = project->GetModel(pls);
  ASSERT_NE(model, nullptr);
  // Copied by value: the options are replaced twice below and this copy is what puts them back.
  const NCModelOptions original = *model->GetModelOptions();
  GetProjectData series(project.Get(), nullptr);
  // A null table becomes "(none)", which equals no expected label, so a missing series shows as a
  // readable mismatch instead of a null dereference.
  const auto label = [](const GetProjectData::Table& table) {
    return table == nullptr ? std::string("(none)") : projecttest::TableRowLabels(*table).at(0);
  };
  struct Choice {
    TriState::State normalised;
    const char* scale;
  };
  for (const Choice& c : {Choice{TriState::Yes, "(Norm)"}, Choice{TriState::No, "(Abs)"}}) {
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(label(series.GetDModX(pls, &one, c.normalised, TriState::No, -1)), M + ".DModX[1]" + c.scale);
    EXPECT_EQ(label(series.GetDModXPS(pls, &one, c.normalised, TriState::No, -1)), M + ".DModXPS[1]" + c.scale);
    EXPECT_EQ(label(series.GetDModXPSCombined(pls, &one, c.normalised, TriState::No)), M + ".DModXPS+[1]" + c.scale);
  }
  for (const bool normalised : {true, false}) {
    SCOPED_TRACE(normalised);
    // Starts from the original each time, so the scale is the single option that differs. The
    // accessor object was made before the change, hence the label shows that the option is read
    // when the series is asked for.
    NCModelOptions options = original;
    options.normalizedDModX = normalised;
    model->SetModelOptions(&options);
    const std::string scale = normalised ? "(Norm)" : "(Abs)";
    EXPECT_EQ(label(series.GetDModY(pls, &one)), M + ".DModY[1]" + scale);
    EXPECT_EQ(label(series.GetDModYPS(pls, &one)), M + ".DModYPS[1]" + scale);
  }
  model->SetModelOptions(&original);
  model->DecrementUseCount();
}

// USArrests (public R data) as model 1, PCA of three components with well
// separated eigenvalues, saved and read back.
class ArrestsDistanceTest : public projecttest::ArrestsPCAFixture {
protected:
  void SetUp() override { SetUpArrests("oz-series-arrests", "Arrests.otp"); }
};

TEST_F(ArrestsDistanceTest, DModXAndT2RangeEqualAnIndependentComputation) {
  const auto reference = projecttest::ReadReferenceMatrices(projecttest::TestDataFile("series_distances.txt"));
  const NCDataMatrix<float>& dModX = reference.at("USA_DMODX");
  const ProjectVector* type = projecttest::SeriesTypeFor(*project, "DModX", 1, 1);
  ASSERT_NE(type, nullptr);
  for (int a = 0; a < dModX.SizeRows(); ++a) {
    SCOPED_TRACE(a);
    // The general type reads the component field, so each text selects its own model size, from no
    // components up to the last row of the reference.
    const auto table = projecttest::SeriesFromText(*project, *type, "M1," + std::to_string(a) + ",0,0");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(projecttest::TableRowLabels(*table)[0], "M1.DModX[" + std::to_string(a) + "](Norm)");
    ASSERT_EQ(table->SizeColumns(), dModX.SizeColumns());
    for (int j = 1; j <= dModX.SizeColumns(); ++j) EXPECT_NEAR(table->GetData(1, j), dModX[a + 1][j], 1e-4) << j;
  }
  struct Case {
    const char* text;
    const char* label;
    const char* name;
  };
  const ProjectVector* t2 = projecttest::SeriesTypeFor(*project, "T2Range", 1, 1);
  ASSERT_NE(t2, nullptr);
  // One text has its ends descending and the other ascending, and both labels must come out
  // ascending. The range 2 - 3 leaves out the first component, so a sum that always began at
  // component 1 would fail here.
  for (const Case& c : {Case{"M1,0,3,0,1", "M1.T2Range[1 - 3]", "USA_T2RANGE_1_3"},
                        Case{"M1,0,2,0,3", "M1.T2Range[2 - 3]", "USA_T2RANGE_2_3"}}) {
    SCOPED_TRACE(c.text);
    const auto table = projecttest::SeriesFromText(*project, *t2, c.text);
    ASSERT_NE(table, nullptr);
    // Comparing the whole list also fixes the number of rows at one.
    EXPECT_EQ(projecttest::TableRowLabels(*table), std::vector<std::string>{c.label});
    const NCDataMatrix<float>& expected = reference.at(c.name);
    ASSERT_EQ(table->SizeColumns(), expected.SizeColumns());
    for (int j = 1; j <= expected.SizeColumns(); ++j)
      EXPECT_NEAR(table->GetData(1, j), expected[1][j], 1e-4 * std::max(1.0f, expected[1][j])) << j;
  }
}

TEST_F(ArrestsDistanceTest, CriticalDistanceOfThePCAModelIsTheFQuantileOfScipy) {
  const auto reference = projecttest::ReadReferenceMatrices(projecttest::TestDataFile("dmodx_critical.txt"));
  ExpectCriticalDistances(project.Get(), 1, reference.at("USA_DCRIT"));
}

// New observations with missing values, predicted by the PCA: the scores
// of reference/missing_scores.py, which computes the score estimation's
// rule with numpy (a PLS regression of the row's present values on the
// loadings, stopped at as many components as values are present; no
// scores only for a row of missing values alone). Signs follow the
// complete first row. A least-squares projection on the present loadings
// is no estimate of this rule: it differs for rows 2, 3 and 5 (one or two
// values missing, at least two present), as the rule deflates the
// loadings of every variable, missing ones included.
TEST_F(ArrestsDistanceTest, ScoresOfRowsWithMissingValuesFollowTheEstimationRule) {
  const auto reference = projecttest::ReadReferenceMatrices(projecttest::TestDataFile("missing_scores.txt"));
  NCDataMatrix<float> rows = reference.at("ROWS");
  const NCDataMatrix<float>& expected = reference.at("SCORES");
  const NCDataMatrix<float>& leastSquares = reference.at("LSTSQ");
  const int n = rows.SizeRows();
  const projecttest::DataSetHold primary(project->GetDataSet(1));
  ASSERT_NE(primary.Get(), nullptr);
  NCIntegralVector<unsigned long, 0> variables = primary->GetVariableIDs(-1);
  ASSERT_EQ(variables.Size(), rows.SizeColumns());
  NCIntegralVector<unsigned long, 0> observations;
  // The new rows need identifiers, so they borrow those of the first n observations of the primary
  // data set: row i gets the ID of observation i. The data set must therefore have at least n
  // observations.
  for (int i = 1; i <= n; ++i) observations.push_back((*primary->GetObsIDs())[i]);
  const NCPredictions* predictions =
      project->GetPredictions(1, &rows, &variables, &observations, 0.5f, false, nullptr, nullptr, "missing", nullptr,
                              nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(predictions, nullptr);
  // The scores are copied out by value, which allows the predictions to be released at once and
  // before any assertion could leave the test early.
  const NCDataMatrix<float> scores = predictions->GetT();
  predictions->DecrementUseCount();
  ASSERT_EQ(scores.SizeRows(), 3);
  ASSERT_EQ(scores.SizeColumns(), n);
  for (int a = 1; a <= 3; ++a) {
    // The direction of a component is arbitrary, so row 1 settles the sign for the whole
    // component: with 0.8 expected and -0.8 computed the sign is -1 and the other rows are
    // compared with their expected values negated.
    const float sign = (scores[a][1] < 0) == (expected[a][1] < 0) ? 1.0f : -1.0f;
    for (int i = 1; i <= n; ++i) {
      SCOPED_TRACE("component " + std::to_string(a) + ", row " + std::to_string(i));
      // -99 marks a row without scores. It is compared exactly and before the sign is applied,
      // because a flipped component would otherwise look for +99.
      if (expected[a][i] == -99.0f) {
        EXPECT_EQ(scores[a][i], -99.0f);
        continue;
      }
      EXPECT_NEAR(scores[a][i], sign * expected[a][i], 2e-4);
    }
  }
  // Checks the two references against each other, not the computed scores. The largest gap over
  // the three components, with signs removed, must exceed 0.01 for just the rows 2, 3 and 5. As
  // the scores are held to 2e-4, a least-squares projection could then not pass the test above.
  for (int i = 1; i <= n; ++i) {
    double apart = 0;
    for (int a = 1; a <= 3; ++a)
      apart = std::max(apart, static_cast<double>(std::fabs(std::fabs(expected[a][i]) - std::fabs(leastSquares[a][i]))));
    EXPECT_EQ(apart > 0.01, i == 2 || i == 3 || i == 5) << "row " << i << " apart by " << apart;
  }
}

// A Y-variable series asked of a PCA model: the prototype the series tables
// hold for a predictive model, handed the PCA model's text.
TEST_F(ArrestsDistanceTest, ORiskOfAPCAModelIsRefusedByName) {
  // The type is fetched with a PLS info, since the registry gives no ORisk for PCA. That leaves
  // two refusals to check: SeriesTypeFor finds no type for the model, and the prototype called
  // directly raises an error.
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const ModelInfo pls = projecttest::ModelInfoOfType(ModelTypeE::PLSModel);
  const auto oRisk = registry->Find("ORisk", ProjectVector::VariablesAndScores, ProjectVector::Model, &pls);
  ASSERT_NE(oRisk, registry->end());
  EXPECT_STREQ((*oRisk)->GetLongName(), "Observation Risk");
  EXPECT_EQ(projecttest::SeriesTypeFor(*project, "ORisk", 1, 1), nullptr);
  // The text is well formed, with component 1 and Y position 1, so only the kind of model can be
  // at fault. Such a model raises an error, whereas a bad component or Y position gives the null
  // pointer.
  EXPECT_EQ(projecttest::RaisedText([&] { (*oRisk)->CreateVectorRaw(*project, "M1,1,1,0"); }),
            "Model 1 is not a predictive model");
}

}  // namespace
