// The PLS-tree cut functions: their catalogue rows; the four functions of a
// PLS model of the public oliveoil table against a numpy computation of the
// cut weights (reference/seriestypes_plstree_cuts.py), its columns in
// descending order of the first score; the shape of the N-cut; the model's
// own weights; equal first scores; and texts that name no series.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/info/ModelInfo.h"
#include "model/project/ModelChangeInfo.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/plstrees/PLSTrees.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestypes/ProjectVector.h"
#include "project/tests/OliveOilTableSupport.h"
#include "project/tests/ReferenceData.h"
#include "project/tests/SeriesModelsFixture.h"
#include "project/tests/SeriesTypeCatalogueSupport.h"

namespace {

using CutTable = std::unique_ptr<ProjectData>;

TEST(PLSTreeCutSeriesTypesTest, CatalogueRows) { projecttest::ExpectCatalogueFamily("PLSTreeCut"); }

// The reference rows, in this order.
const char* const kCutIds[] = {"PLSTreeCutFunction", "PLSTreeNCutFunction", "PLSTreeTCutFunction",
                               "PLSTreeYCutFunction"};
// Parallel to kCutIds: index r picks an id, its label and row r + 1 of the reference matrix, so
// the three orders must change together.
const char* const kCutLabels[] = {"PLS-Tree cut function", "PLS-Tree N-cut function", "PLS-Tree T-cut function",
                                  "PLS-Tree Y-cut function"};

// Adds a fitted two-component olive oil PLS model and the reference matrices to the models of the
// base fixture. Tests ask for a table through Cut, which finds the series type with TypeFor, and
// pick the matching reference through Oriented.
class PLSTreeCutSeriesTest : public projecttest::SeriesModelsFixture {
protected:
  void SetUp() override {
    SeriesModelsFixture::SetUp();
    // A fatal assertion in the base SetUp returns only from that function, so without this check
    // the setup would go on with a project that may not exist.
    if (HasFatalFailure()) return;
    reference = projecttest::ReadReferenceMatrices(projecttest::TestDataFile("seriestypes_plstree_cuts.txt"));
    ASSERT_EQ(reference.count("PLSTREE_CUTS"), 1u);
    oliveNumber = projecttest::AddOliveOilModel(*project, ModelTypeE::PLSModel);
    ASSERT_GT(oliveNumber, 0);
    ASSERT_NO_FATAL_FAILURE(Fit(oliveNumber, 2));
    // Fit leaves its model at the end of held, so this must follow directly, before anything else
    // is fitted. The pointer is borrowed and is not given back here.
    olive = held.back();
  }

  // Returns a reference, so a type that is not found is recorded as a failure and replaced by an
  // empty static object, letting the caller go on.
  const ProjectVector& TypeFor(const char* id) const {
    const ProjectVector* type = projecttest::SeriesTypeFor(*project, id, 1, oliveNumber);
    EXPECT_NE(type, nullptr) << id;
    static const ProjectVector none;
    return type != nullptr ? *type : none;
  }

  // Builds the text from the model number, for example "M4,1,0,0" for model 4. The column IDs made
  // from the text alone must equal those of the table, in the same order. The result may be null,
  // which callers check.
  CutTable Cut(const char* id, const std::string& rest = "1,0,0") const {
    const std::string text = "M" + std::to_string(oliveNumber) + "," + rest;
    const ProjectVector& type = TypeFor(id);
    CutTable table = projecttest::SeriesFromText(*project, type, text);
    if (table) {
      EXPECT_TRUE(type.CreateColumnIDsRaw(*project, text.c_str()).HasSameColumnsInOrder(table->GetColumnIDs()))
          << id << " " << text;
    }
    return table;
  }

  // The reference of the score sign the model carries: its first score
  // against the script's.
  std::string Oriented(const std::string& name) const {
    // The sign of a PLS score is arbitrary, and flipping it reverses the descending order and with
    // it the position of each cut. A negative dot product with the script's score therefore
    // selects the "_FLIPPED" matrices.
    const NCDataMatrix<float> t = olive->GetT();
    const NCDataMatrix<float>& expected = reference.at("PLSTREE_T1");
    double dot = 0.0;
    for (int j = 1; j <= expected.SizeColumns(); ++j) dot += static_cast<double>(t[1][j]) * expected[1][j];
    return dot < 0.0 ? name + "_FLIPPED" : name;
  }

  std::map<std::string, NCDataMatrix<float>> reference;
  int oliveNumber = 0;
  const ProjectionModel* olive = nullptr;
};

TEST_F(PLSTreeCutSeriesTest, CutFunctionsEqualTheFormulaInDescendingScoreOrder) {
  // Cuts and order must both go through Oriented, since a weight belongs to a position in one
  // particular order.
  const NCDataMatrix<float>& cuts = reference.at(Oriented("PLSTREE_CUTS"));
  const NCDataMatrix<float>& order = reference.at(Oriented("PLSTREE_ORDER"));
  const int n = order.SizeColumns();
  ASSERT_EQ(n, 16);
  GetProjectData access(project.Get(), nullptr);
  const auto workset = access.GetTColumnIDs(oliveNumber, -1).GetColumnIDs();
  ASSERT_EQ(workset->Size(), n);
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(kCutIds[r]);
    const CutTable table = Cut(kCutIds[r]);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(projecttest::TableRowLabels(*table),
              std::vector<std::string>{"M" + std::to_string(oliveNumber) + "." + kCutLabels[r]});
    const auto columns = table->GetColumnIDs().GetColumnIDs();
    ASSERT_EQ(columns->Size(), n);
    ASSERT_EQ(table->SizeColumns(), n);
    for (int j = 1; j <= n; ++j) {
      // The order row holds 1-based workset positions: if its first entry is 7, the first column
      // of the table must be the seventh of the workset.
      EXPECT_EQ((*columns)[j], (*workset)[static_cast<int>(order[1][j])]) << "column " << j;
      // -99 marks a missing value and is compared exactly, so a missing position cannot pass as a
      // near number, nor the reverse.
      if (cuts[r + 1][j] == -99.0f) {
        EXPECT_EQ(table->GetData(1, j), -99.0f) << "position " << j;
      } else {
        // The tolerance is absolute up to 1 and relative above it: 0.0001 for a weight of 0.5,
        // 0.002 for one of 20.
        EXPECT_NEAR(table->GetData(1, j), cuts[r + 1][j], 1e-4 * std::max(1.0f, std::fabs(cuts[r + 1][j])))
            << "position " << j;
      }
    }
    // The component, number and round of the text mean nothing here.
    const CutTable other = Cut(kCutIds[r], "2,7,3");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->GetMatrix() == table->GetMatrix());
  }
}

TEST_F(PLSTreeCutSeriesTest, NCutIsSymmetricZeroAtEqualGroupsAndMissingAtTheEnds) {
  const CutTable table = Cut("PLSTreeNCutFunction");
  ASSERT_NE(table, nullptr);
  const int n = table->SizeColumns();
  ASSERT_EQ(n, 16);
  const int m = 5;  // the smallest group size of the model's settings
  for (int i = 1; i <= n; ++i) {
    // With n = 16 and m = 5 the positions 5 to 12 have values, and the others are missing.
    const bool valued = i >= m && i <= n - m + 1;
    EXPECT_EQ(table->GetData(1, i) != -99.0f, valued) << i;
    if (!valued) continue;
    // The mirror is 18 - i, so 6 pairs with 12 and 9 with itself. Position 5 would pair with 13,
    // which has no value, hence the range check.
    const int mirror = n + 2 - i;
    if (mirror >= m && mirror <= n - m + 1) {
      EXPECT_FLOAT_EQ(table->GetData(1, i), table->GetData(1, mirror)) << i;
    }
    // e counts the columns before position i. At i = 5 it is 4, giving (8 - 16)² / 256 = 0.25; at
    // i = 9 it is 8, two equal groups, giving 0.
    const int e = i - 1;
    EXPECT_FLOAT_EQ(table->GetData(1, i), static_cast<float>((2 * e - n) * (2 * e - n)) / (n * n)) << i;
  }
  EXPECT_EQ(table->GetData(1, n / 2 + 1), 0.0f);
  EXPECT_GT(table->GetData(1, m), table->GetData(1, m + 1));
}

TEST_F(PLSTreeCutSeriesTest, TheCutFunctionMixesByTheModelsOwnWeightsAndLeavesThemAsRecorded) {
  {
    // The inner block ends this copy of the info before any series is made; the changed weights
    // reach the project through SaveModelInfo.
    const std::unique_ptr<ModelInfo> info(project->GetModelInfo(oliveNumber));
    ASSERT_NE(info, nullptr);
    info->plsTreeProperties.SetAlpha(0.0f);
    info->plsTreeProperties.SetBeta(0.0f);
    project->SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
  }
  const CutTable cut = Cut("PLSTreeCutFunction");
  const CutTable tCut = Cut("PLSTreeTCutFunction");
  ASSERT_NE(cut, nullptr);
  ASSERT_NE(tCut, nullptr);
  // With alpha and beta both 0 the mix comes down to the T-cut alone, so the matrices must match
  // exactly.
  EXPECT_TRUE(cut->GetMatrix() == tCut->GetMatrix());
  // The N-cut keeps the recorded alpha, whose term beta 1 silences.
  ASSERT_NE(Cut("PLSTreeYCutFunction"), nullptr);
  ASSERT_NE(Cut("PLSTreeNCutFunction"), nullptr);
  // Fetched anew after all four types have run, so weights that one of them had written back to
  // the project would show here.
  const std::unique_ptr<ModelInfo> info(project->GetModelInfo(oliveNumber));
  EXPECT_EQ(info->plsTreeProperties.GetAlpha(), 0.0f);
  EXPECT_EQ(info->plsTreeProperties.GetBeta(), 0.0f);
}

// Scores without spread leave nothing to weigh: every position is missing,
// never a quotient by zero, for every mix the types use.
TEST(PLSTreeCutWeights, EqualFirstScoresGiveMissingWeights) {
  const int n = 12;
  // One row of twelve equal scores, against two Y rows that do vary, so the missing weights come
  // from the scores alone.
  NCDataMatrix<float> t(1, n, 0.7f), y(2, n, 0.0f);
  for (int j = 1; j <= n; ++j) {
    y(1, j, static_cast<float>(j % 5));
    y(2, j, static_cast<float>(j * j % 7));
  }
  struct Mix {
    float alpha, beta;
  };
  for (const Mix& mix : {Mix{0.3f, 0.3f}, Mix{0.3f, 1.0f}, Mix{0.0f, 0.0f}, Mix{1.0f, 0.0f}}) {
    PLSTreeProperties settings;
    settings.SetAlpha(mix.alpha);
    settings.SetBeta(mix.beta);
    // The trees get a pointer to settings, which is declared first and so outlives them. No
    // project is needed to compute weights from given matrices.
    const PLSTrees trees(nullptr, &settings);
    const NCDataVector<float> weights = trees.GetAllCutWeights(y, t, 2);
    ASSERT_EQ(weights.Size(), n);
    for (int j = 1; j <= n; ++j) EXPECT_EQ(weights[j], -99.0f) << mix.alpha << " " << mix.beta << " " << j;
    // All Y values equal as well.
    const NCDataVector<float> flat = trees.GetAllCutWeights(NCDataMatrix<float>(1, n, 2.0f), t, 2);
    for (int j = 1; j <= n; ++j) EXPECT_EQ(flat[j], -99.0f) << mix.alpha << " " << mix.beta << " " << j;
  }
}

TEST_F(PLSTreeCutSeriesTest, TextsThatNameNoSeriesGiveNothing) {
  for (const char* id : kCutIds) {
    const ProjectVector& type = TypeFor(id);
    // An unknown model, an empty text, a missing number, a number with a leading zero and a
    // dataset prefix must each give a null table and an empty column list.
    for (const std::string& text : {std::string("M99,1,0,0"), std::string(""), std::string("M,1,0,0"),
                                    "M0" + std::to_string(oliveNumber) + ",1,0,0", std::string("DS1,1,0,0")}) {
      EXPECT_EQ(type.CreateVectorRaw(*project, text.c_str()), nullptr) << id << " " << text;
      EXPECT_EQ(type.CreateColumnIDsRaw(*project, text.c_str()).Size(), 0) << id << " " << text;
    }
    // Only PLS models have them; a model without a Y part gives no values.
    for (int other : {pcaNumber, oplsNumber})
      EXPECT_EQ(projecttest::SeriesTypeFor(*project, id, 1, other), nullptr) << id << " " << other;
    // Uses the type found for the PLS model with a PCA model's text, so the refusal must come from
    // the type itself and not from the lookup.
    EXPECT_EQ(type.CreateVectorRaw(*project, ("M" + std::to_string(pcaNumber) + ",1,0,0").c_str()), nullptr) << id;
  }
}

}  // namespace
