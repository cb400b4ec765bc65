// Contribution series: the labels that name the compared observations (or
// batch points) and the weight, the row a label template makes of a Y
// term, the values and columns the series take from the matrix accessor
// and the column builders, and the refusals with use counts left as they
// were.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriestables/ProjectData.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/SeriesModelsFixture.h"
#include "project/utilities/BatchConversion.h"
#include "utilities/Exception.h"

namespace {

using projecttest::SeriesModelsFixture;
using Weight = WeightTypeE::WeightType;
using Table = GetProjectData::Table;
using Points = GetProjectData::BatchPoints;

// Expected when a coefficient weight is given a Y index the model does not have. The
// prediction-set calls are held to this same text, although it names the member without PS, so
// rewording one member's refusal touches the cases of both.
constexpr const char* kYIndexText =
    "Y-variable index out of range in GetProjectData::GetContributionScoresSingleWeight";
// The refusal cases compare the whole raised text, so even a changed full stop fails them.
constexpr const char* kEmptyText = "A contribution needs at least one observation.";

// Returns the label of a one-row table. The characters are copied into a std::string, so callers
// may pass a table that lives only for the current expression. The row count is checked with
// EXPECT, which does not return: with a wrong count the first row's name is still read.
std::string OnlyLabel(const ProjectData& table) {
  EXPECT_EQ(table.SizeRows(), 1);
  return static_cast<const char*>(table.GetRowName(1, 1));
}

// Adds to the shared models the two pieces that expected labels are built from: the model prefix
// and the names of the prediction set's observations.
class GetProjectDataContributionsTest : public SeriesModelsFixture {
 protected:
  // The prefix that starts a label: model 3 gives "M3.".
  std::string M(int n) const { return "M" + std::to_string(n) + "."; }

  // The name of observation position i among the prediction set's.
  std::string PSName(int n, int i) const {
    // The second argument asks for the predictions with a use that this helper must give back.
    // gtest's ASSERT macros need a void function, so a missing set is reported with EXPECT and
    // answered with an empty name, which the calling test then turns into a stop.
    const NCPredictions* set = project->GetPredictions(n, true);
    EXPECT_NE(set, nullptr);
    if (set == nullptr) return "";
    // The id is copied out before the use count is lowered, so nothing is read through the set
    // after its release. The name itself comes from the project's observations, which are looked
    // up by that id.
    const unsigned long id = (*set->GetObsIDs())[i];
    set->DecrementUseCount();
    return (*project->GetObservations())[id]->GetUserID(1);
  }
};

// Makes the project's cached predictions of model n, which hold their model
// from then on: before use counts are read.
TEST_F(GetProjectDataContributionsTest, LabelsNameTheComparedObservationsAndTheWeight) {
  GetProjectData series(project.Get(), nullptr);
  const int L = plsNumber, O = oplsNumber;
  // Prediction-set names are read from the project instead of being written out, so the PS labels
  // below hold whatever the observations of that set are called.
  const std::string ps3 = PSName(L, 3), ps4 = PSName(L, 4);
  ASSERT_FALSE(ps3.empty());
  // The call is kept as a function and run in the loop at the end, where an error can be caught
  // and tied to its label. The lambdas capture by reference, so the lists they use must be
  // declared before the cases and live as long.
  struct Case {
    std::function<Table()> call;
    std::string label;
  };
  // The lengths sit around the naming limit: one to three positions are written out by name, four
  // or more become "Group", and an empty reference becomes "Average".
  const std::list<int> none, three{3}, twoObs{1, 2}, four{4}, fiveRef{5, 6, 7, 8, 9}, six{1, 2, 3, 4, 5, 6},
      groupA{1, 2, 3, 4}, groupB{5, 6, 7, 8}, firstThree{1, 2, 3}, nextThree{4, 5, 6}, threeFour{3, 4};
  const std::list<int> oneThree{1, 3}, oneTwo{1, 2};
  // The reference comes first in the arguments but last in the label: reference {5..9} with
  // observations {1, 2} gives "Obs {Response1, Response2} - Group". The component is also written
  // differently by kind: after the weight's name DModX puts it in brackets (VIP[2]), while scores
  // and DModY append it bare (VIP2, RYCum1). Weight None shows no component.
  const std::vector<Case> cases = {
      // Score contributions with one weight.
      {[&] { return series.GetContributionScoresSingleWeight(L, none, three, WeightTypeE::None, 1, 1, TriState::No); },
       M(L) + "Score Contrib(Obs Response3 - Average), Weight=None"},
      {[&] { return series.GetContributionScoresSingleWeight(L, fiveRef, twoObs, WeightTypeE::P, 2, 1, TriState::No); },
       M(L) + "Score Contrib(Obs {Response1, Response2} - Group), Weight=p2"},
      {[&] { return series.GetContributionScoresSingleWeight(L, four, six, WeightTypeE::WStar, 1, 1, TriState::No); },
       M(L) + "Score Contrib(Group - Obs Response4), Weight=w*1"},
      {[&] {
         // Both lists have four positions, so neither side is named and the groups need numbers to
         // tell them apart: the observations are Group 2 and the reference is Group 1.
         return series.GetContributionScoresSingleWeight(L, groupA, groupB, WeightTypeE::None, 1, 1, TriState::No);
       },
       M(L) + "Score Contrib(Group 2 - Group 1), Weight=None"},
      // Three observations are still named; four are a group.
      {[&] {
         return series.GetContributionScoresSingleWeight(L, nextThree, firstThree, WeightTypeE::VIP, 2, 1,
                                                         TriState::No);
       },
       M(L) + "Score Contrib(Obs {Response1, Response2, Response3} - Obs {Response4, Response5, Response6}), "
              "Weight=VIP2"},
      // Weight 6 predicts Y: no weight part, the Y term's name last.
      {[&] {
         // Here the component moves from the weight part to the bracket after "YPred Contrib", and
         // the Y index 1 appears as the term's name, "Y".
         return series.GetContributionScoresSingleWeight(L, none, three, WeightTypeE::CoeffCS, 2, 1, TriState::No);
       },
       M(L) + "YPred Contrib[2](Obs Response3 - Average), Y"},
      {[&] {
         // Unlike the signed coefficients, the absolute ones keep the "Score Contrib" wording and
         // the weight part, and the Y name still follows at the end.
         return series.GetContributionScoresSingleWeight(L, none, three, WeightTypeE::AbsCoeffCS, 2, 1, TriState::No);
       },
       M(L) + "Score Contrib(Obs Response3 - Average), Weight=abs(CoeffCS)2, Y"},
      // Several weights, in the list's order, without separators.
      {[&] {
         // The list {1, 3} leaves out component 2, so the label must take its numbers from the
         // entries and not from their count: "w*1w*3", where counting would give "w*1w*2".
         return series.GetContributionScoresMultiWeight(O, none, three, WeightTypeE::WStar, &oneThree, TriState::No);
       },
       M(O) + "Score Contrib(Obs Orthogonal3 - Average), Weight=w*1w*3"},
      {[&] {
         return series.GetContributionScoresMultiWeight(L, twoObs, groupB, WeightTypeE::P, &oneTwo, TriState::No);
       },
       M(L) + "Score Contrib(Group - Obs {Response1, Response2}), Weight=p1p2"},
      // Distances to the model.
      {[&] { return series.GetContributionDModX(L, three, WeightTypeE::None, 2, 1, TriState::No); },
       M(L) + "DModXContrib[2](Response3), Weight=None"},
      {[&] { return series.GetContributionDModX(L, threeFour, WeightTypeE::AbsCoeffCS, 2, 1, TriState::No); },
       M(L) + "DModXContrib[2](Response3, Response4), Weight=abs(CoeffCS)(Y)[2]"},
      {[&] { return series.GetContributionDModX(L, groupA, WeightTypeE::VIP, 2, 1, TriState::No); },
       M(L) + "DModXContrib[2][Group], Weight=VIP[2]"},
      {[&] { return series.GetContributionDModY(L, three, WeightTypeE::None, 2); },
       M(L) + "DModYContrib[2](Response3), Weight=None"},
      {[&] { return series.GetContributionDModY(L, groupB, WeightTypeE::RYCum, 1); },
       M(L) + "DModYContrib[1][Group], Weight=RYCum1"},
      // The prediction set's observations and words.
      {[&] {
         return series.GetContributionScoresPSSingleWeight(L, none, three, WeightTypeE::None, 1, 1, TriState::No);
       },
       M(L) + "Score ContribPS(Obs " + ps3 + " - Average), Weight=None"},
      {[&] {
         // The reference {4} is a single position, so it is named after the minus sign just as the
         // observation is named before it.
         return series.GetContributionScoresPSSingleWeight(L, four, three, WeightTypeE::CoeffCS, 1, 1, TriState::No);
       },
       M(L) + "YPred ContribPS[1](Obs " + ps3 + " - Obs " + ps4 + "), Y"},
      {[&] { return series.GetContributionScoresPSMultiWeight(L, none, three, WeightTypeE::P, &oneTwo, TriState::No); },
       M(L) + "Score ContribPS(Obs " + ps3 + " - Average), Weight=p1p2"},
      {[&] { return series.GetContributionDModXPS(L, three, WeightTypeE::RXCum, 1, 1, TriState::No); },
       M(L) + "DModXContribPS[1](" + ps3 + "), Weight=RXCum[1]"},
      {[&] { return series.GetContributionDModYPS(L, threeFour, WeightTypeE::RYCum, 2); },
       M(L) + "DModYContribPS[2](" + ps3 + ", " + ps4 + "), Weight=RYCum2"},
  };
  for (const Case& c : cases) {
    Table table;
    // The table is assigned inside the guarded call, so it holds a result only if nothing was
    // raised.
    const std::string raised = projecttest::RaisedText([&] { table = c.call(); });
    // This must stop the test: after an error the table is still empty, and the next line
    // dereferences it.
    ASSERT_EQ(raised, "(no error)") << c.label;
    EXPECT_EQ(OnlyLabel(*table), c.label);
  }
}

// Checks that a series adds nothing of its own to the numbers: for each contribution kind the same
// arguments go to the series and to the matrix accessor, and the results must agree, as must the
// columns with those of the matching column builder.
TEST_F(GetProjectDataContributionsTest, ValuesAreTheMatrixAccessorsRowOverTheBuildersColumns) {
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const int L = plsNumber;
  // The matrix accessor takes these lists by address and the series takes them by reference. An
  // absent reference is passed to both as an empty list, not as a null pointer.
  const std::list<int> none, ref{1, 2}, obs{5}, comps{1, 2};
  // One contribution kind seen three ways: the finished table, the bare values and the column ids.
  // The width is the expected column count, 4 for the kinds spread over the X side and 1 for the
  // distances to Y.
  struct Case {
    const char* what;
    std::function<Table()> table;
    std::function<GetProjectDataMatrix::MatrixPtr()> values;
    std::function<ColumnIDs()> columns;
    int width;
  };
  // When a case changes, its table call and its values call must change together: a weight,
  // component or Y index altered in one alone makes the comparison fail for no fault in the
  // series.
  const std::vector<Case> cases = {
      {"single",
       [&] { return series.GetContributionScoresSingleWeight(L, ref, obs, WeightTypeE::P, 1, 1, TriState::No); },
       [&] {
         return matrices.GetContributionScoresSingleWeightMatrix(L, &ref, &obs, WeightTypeE::P, 1, 1, TriState::No);
       },
       [&] { return series.GetContributionScoresSingleWeightColumnIDs(L, TriState::No); }, 4},
      {"single Y",
       [&] { return series.GetContributionScoresSingleWeight(L, none, obs, WeightTypeE::CoeffCS, 2, 1, TriState::No); },
       [&] {
         return matrices.GetContributionScoresSingleWeightMatrix(L, &none, &obs, WeightTypeE::CoeffCS, 2, 1,
                                                                 TriState::No);
       },
       [&] { return series.GetContributionScoresSingleWeightColumnIDs(L, TriState::No); }, 4},
      {"PS single",
       [&] { return series.GetContributionScoresPSSingleWeight(L, ref, obs, WeightTypeE::WStar, 2, 1, TriState::No); },
       [&] {
         return matrices.GetContributionScoresPSSingleWeightMatrix(L, &ref, &obs, WeightTypeE::WStar, 2, 1,
                                                                   TriState::No);
       },
       [&] { return series.GetContributionScoresPSSingleWeightColumnIDs(L, TriState::No); }, 4},
      {"multi",
       [&] { return series.GetContributionScoresMultiWeight(L, ref, obs, WeightTypeE::P, &comps, TriState::No); },
       [&] {
         return matrices.GetContributionScoresMultiWeightMatrix(L, &ref, &obs, WeightTypeE::P, &comps, TriState::No);
       },
       [&] { return series.GetContributionScoresMultiWeightColumnIDs(L, TriState::No); }, 4},
      {"PS multi",
       [&] { return series.GetContributionScoresPSMultiWeight(L, ref, obs, WeightTypeE::WStar, &comps, TriState::No); },
       [&] {
         return matrices.GetContributionScoresPSMultiWeightMatrix(L, &ref, &obs, WeightTypeE::WStar, &comps,
                                                                  TriState::No);
       },
       [&] { return series.GetContributionScoresPSMultiWeightColumnIDs(L, TriState::No); }, 4},
      {"DModX", [&] { return series.GetContributionDModX(L, ref, WeightTypeE::None, 2, 1, TriState::No); },
       [&] { return matrices.GetContributionDModXMatrix(L, &ref, WeightTypeE::None, 2, 1, TriState::No); },
       [&] { return series.GetContributionDModXColumnIDs(L, TriState::No); }, 4},
      {"DModXPS", [&] { return series.GetContributionDModXPS(L, ref, WeightTypeE::AbsCoeffCS, 2, 1, TriState::No); },
       [&] { return matrices.GetContributionDModXPSMatrix(L, &ref, WeightTypeE::AbsCoeffCS, 2, 1, TriState::No); },
       [&] { return series.GetContributionDModXPSColumnIDs(L, TriState::No); }, 4},
      {"DModY", [&] { return series.GetContributionDModY(L, ref, WeightTypeE::RYCum, 2); },
       [&] { return matrices.GetContributionDModYMatrix(L, &ref, WeightTypeE::RYCum, 2); },
       [&] { return series.GetContributionDModYColumnIDs(L); }, 1},
      {"DModYPS", [&] { return series.GetContributionDModYPS(L, ref, WeightTypeE::None, 1); },
       [&] { return matrices.GetContributionDModYPSMatrix(L, &ref, WeightTypeE::None, 1); },
       [&] { return series.GetContributionDModYPSColumnIDs(L); }, 1},
  };
  for (const Case& c : cases) {
    const Table table = c.table();
    const auto values = c.values();
    const ColumnIDs columns = c.columns();
    // Shape comes first and stops the test, so a wrong size is reported as such and the column
    // loop below stays within range on the table.
    ASSERT_EQ(table->SizeRows(), 1) << c.what;
    ASSERT_EQ(table->SizeColumns(), c.width) << c.what;
    // Equality is exact, with no tolerance, because both sides should come from the same
    // calculation and the series should only pass it on.
    EXPECT_TRUE(table->GetMatrix() == *values) << c.what;
    // The builder's own count is checked separately, since the loop reads both column sets up to
    // the width.
    ASSERT_EQ(columns.Size(), c.width) << c.what;
    for (int j = 1; j <= c.width; ++j)
      EXPECT_EQ(table->GetColumnIDs().GetColumnID(j), columns.GetColumnID(j)) << c.what << " " << j;
  }
  // The plain contribution of one observation against the average is its
  // centred and scaled row: the column of the response's twin "A" (i) of
  // observation 5 against the mean 8 of 1..15 over the spread of 1..15.
  const Table plain = series.GetContributionScoresSingleWeight(L, none, obs, WeightTypeE::None, 1, 1, TriState::No);
  // The squared distances of 1..15 from 8 add up to 280, and 280 / 14 = 20 is the variance with n
  // - 1. The expected value is therefore -3 / 4.4721, about -0.6708. The comparisons above only
  // show that two accessors agree; this one ties them to a number worked out by hand.
  EXPECT_NEAR(plain->GetData(1, 1), (5.0 - 8.0) / std::sqrt(20.0), 1e-5);
}

TEST_F(GetProjectDataContributionsTest, RefusalsCarryTheirTextsAndLeaveUseCountsAsTheyWere) {
  GetProjectData series(project.Get(), nullptr);
  // The project's cached predictions hold their model: made before counting.
  ASSERT_TRUE(projecttest::CachePredictions(*project, plsNumber));
  ASSERT_TRUE(projecttest::CachePredictions(*project, pcaNumber));
  // These two counts are the baseline for the whole loop and are not read again between cases.
  const int pcaUses = UsesOf(pcaNumber), plsUses = UsesOf(plsNumber);
  const int L = plsNumber, P = pcaNumber;
  // The model numbers come from the fixture, so the expected texts are put together from them. PS
  // is the number of the PCA model as text here, and has nothing to do with the prediction-set
  // members that carry PS in their names.
  const std::string LS = std::to_string(L), PS = std::to_string(P);
  // Positions run from 1 to 15, so 0 and 16 are the nearest wrong values on either side.
  const std::list<int> none, one{1}, outside{16}, zero{0};
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // Not const, because the loops further down append the cases that differ only in weight or Y
  // index.
  std::vector<Case> cases = {
      // An empty observation list, for every member.
      {[&] { series.GetContributionScoresSingleWeight(L, one, none, WeightTypeE::None, 1, 1, TriState::No); },
       kEmptyText},
      {[&] { series.GetContributionScoresPSSingleWeight(L, one, none, WeightTypeE::None, 1, 1, TriState::No); },
       kEmptyText},
      {[&] { series.GetContributionScoresMultiWeight(L, one, none, WeightTypeE::P, nullptr, TriState::No); },
       kEmptyText},
      {[&] { series.GetContributionScoresPSMultiWeight(L, one, none, WeightTypeE::P, nullptr, TriState::No); },
       kEmptyText},
      {[&] { series.GetContributionDModX(L, none, WeightTypeE::None, 1, 1, TriState::No); }, kEmptyText},
      {[&] { series.GetContributionDModXPS(L, none, WeightTypeE::None, 1, 1, TriState::No); }, kEmptyText},
      {[&] { series.GetContributionDModY(L, none, WeightTypeE::None, 1); }, kEmptyText},
      {[&] { series.GetContributionDModYPS(L, none, WeightTypeE::None, 1); }, kEmptyText},
      // Positions outside the observations, in either list.
      {[&] { series.GetContributionScoresSingleWeight(L, outside, one, WeightTypeE::None, 1, 1, TriState::No); },
       "Observation 16 of the contribution lies outside the 15 observations."},
      {[&] { series.GetContributionDModY(L, zero, WeightTypeE::None, 1); },
       "Observation 0 of the contribution lies outside the 15 observations."},
      // Absent model, no predictive part.
      {[&] { series.GetContributionDModX(77, one, WeightTypeE::None, 1, 1, TriState::No); },
       "Model 77 does not exist."},
      {[&] { series.GetContributionScoresSingleWeight(P, none, one, WeightTypeE::CoeffCS, 1, 1, TriState::No); },
       "Model " + PS + " is not a PLS model."},
      {[&] { series.GetContributionDModY(P, one, WeightTypeE::None, 1); }, "Model " + PS + " is not a PLS model."},
      {[&] { series.GetContributionDModYPS(P, one, WeightTypeE::None, 1); },
       "Model " + PS + " is not a PLS or OPLS/O2PLS model."},
      {[&] {
         // The weight is None and the point list is not empty, so only the model's type is left to
         // refuse. This text differs from the two above in its wording and has no full stop.
         series.GetContributionScoresSingleWeight(P, Points{}, Points{{CString("B1"), 1.0f}}, WeightTypeE::None, 1, 1,
                                                  TriState::No, false);
       },
       "Model " + PS + " is not a PLS or OPLS model"},
      // The weights DModY does not take.
      {[&] { series.GetContributionDModYPS(L, one, WeightTypeE::P, 1); },
       "Internal error.\nWrong weight type in GetProjectData::GetContributionDModYPS.\nSorry."},
      // A Y term the weight cannot name.
      {[&] { series.GetContributionDModX(L, one, WeightTypeE::AbsCoeffCS, 1, 2, TriState::No); },
       "Y-variable index 2 is out of range for the DModX contribution."},
  };
  // With the label cases, which use None and RYCum, this marks out what DModY accepts. The weight
  // must be captured by value: the calls run after this loop has ended, when a reference to w
  // would dangle. The series and the list outlive the cases and may be captured by reference.
  for (const Weight w : {WeightTypeE::P, WeightTypeE::WStar, WeightTypeE::RXCum, WeightTypeE::AbsCoeffCS,
                         WeightTypeE::CoeffCS, WeightTypeE::VIP})
    cases.push_back({[&series, &one, L, w] { series.GetContributionDModY(L, one, w, 1); },
                     "Internal error.\nWrong weight type in GetProjectData::GetContributionDModY."});
  // The model has one Y term, so index 1 is the valid one and 0 and 2 lie just outside. Two
  // weights, two indices and two members make eight cases.
  for (const Weight w : {WeightTypeE::AbsCoeffCS, WeightTypeE::CoeffCS})
    for (const int y : {0, 2}) {
      cases.push_back({[&series, &none, &one, L, w, y] {
                         series.GetContributionScoresSingleWeight(L, none, one, w, 1, y, TriState::No);
                       },
                       kYIndexText});
      // The prediction-set member must refuse the same indices, with the text that names its
      // counterpart.
      cases.push_back({[&series, &none, &one, L, w, y] {
                         series.GetContributionScoresPSSingleWeight(L, none, one, w, 1, y, TriState::No);
                       },
                       kYIndexText});
    }
  for (const Case& c : cases) {
    // EXPECT lets the remaining cases run after a mismatch, so one changed text does not hide
    // others.
    EXPECT_EQ(projecttest::RaisedText(c.call), c.text);
    // Counted after each call, because a refusal may come after the model has been taken into use,
    // and that use must still be given back. Since the baseline is fixed, a use left behind in one
    // case also fails the cases after it: look at the first failure.
    EXPECT_EQ(UsesOf(pcaNumber), pcaUses) << c.text;
    EXPECT_EQ(UsesOf(plsNumber), plsUses) << c.text;
  }
}

// Names are data and must never be read as a format. "%s" or "%d" in a name that went through
// formatting again would ask for an argument that is not there, and "%%" handling could drop or
// double a sign.
TEST_F(GetProjectDataContributionsTest, APercentInAnObservationNameShowsOnce) {
  // Longer than any label a fixed buffer would have held.
  const std::string longName(4000, 'x');
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  for (int i = 1; i <= 8; ++i) {
    // Row 2 has a conversion in the middle and a lone percent sign at the end, row 3 has the long
    // name, and the others are p1, p4 and so on.
    const std::string name = i == 2 ? "50%s cut%" : i == 3 ? longName : "p" + std::to_string(i);
    ids.push_back({CString(name.c_str())});
    const float a = static_cast<float>(i);
    // In the column order Y, A, B, row 2 becomes {6, 2, 4}: 2 * 2 + 2 % 3, then 2, then 4 % 5. Y
    // follows A with a small disturbance, which gives the fit a relation to find.
    values.push_back({2.0f * a + static_cast<float>(i % 3), a, static_cast<float>(i * i % 5)});
  }
  // The Y column's name carries a conversion too, so labels that join an observation and a Y term
  // test both names at once.
  const int n = AddTableModel("Percent", ModelTypeE::PLSModel, {"Y%d", "A", "B"}, ids, values, true);
  ASSERT_GT(n, 0);
  Fit(n, 1);
  GetProjectData series(project.Get(), nullptr);
  // Four positions are enough to be shown as "Group", which leaves the percent name as the only
  // observation named in that label.
  const std::list<int> none, second{2}, group{1, 2, 3, 4};
  EXPECT_EQ(
      OnlyLabel(*series.GetContributionScoresSingleWeight(n, none, second, WeightTypeE::CoeffCS, 1, 1, TriState::No)),
      M(n) + "YPred Contrib[1](Obs 50%s cut% - Average), Y%d");
  // The percent name now stands on the reference side, after the minus sign.
  EXPECT_EQ(OnlyLabel(*series.GetContributionScoresSingleWeight(n, second, group, WeightTypeE::AbsCoeffCS, 1, 1,
                                                                TriState::No)),
            M(n) + "Score Contrib(Group - Obs 50%s cut%), Weight=abs(CoeffCS)1, Y%d");
  // The same observation without a Y term, so the name is also checked in a label that has no Y
  // part.
  EXPECT_EQ(
      OnlyLabel(*series.GetContributionScoresSingleWeight(n, none, second, WeightTypeE::None, 1, 1, TriState::No)),
      M(n) + "Score Contrib(Obs 50%s cut% - Average), Weight=None");
  // In this label the Y name sits inside the weight part, in parentheses before the component.
  EXPECT_EQ(OnlyLabel(*series.GetContributionDModX(n, second, WeightTypeE::AbsCoeffCS, 1, 1, TriState::No)),
            M(n) + "DModXContrib[1](50%s cut%), Weight=abs(CoeffCS)(Y%d)[1]");
  // A long name is kept whole.
  const std::list<int> many{1, 3};
  // Two positions are below the group limit, so both names are written out and the label runs to
  // more than 4000 characters.
  EXPECT_EQ(OnlyLabel(*series.GetContributionDModY(n, many, WeightTypeE::None, 1)),
            M(n) + "DModYContrib[1](p1, " + longName + "), Weight=None");
}

using projecttest::BatchModelFixture;

class GetProjectDataBatchContributionsTest : public BatchModelFixture {
 protected:
  // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
  // here before building on a half-made project. If Build fails fatally, gtest does not run the
  // test body.
  void SetUp() override {
    BatchModelFixture::SetUp();
    if (HasFatalFailure()) return;
    Build(projecttest::kThreeBatchMaturity);
  }

  // Takes no model number, unlike its namesake above, because these tests work on the fixture's
  // single model.
  std::string M() const { return "M" + std::to_string(number) + "."; }
};

TEST_F(GetProjectDataBatchContributionsTest, BatchPointLabelsNameThePointsTheWeightAndTheCombinedForm) {
  GetProjectData series(project.Get(), nullptr);
  ASSERT_TRUE(projecttest::CachePredictions(*project, number));
  const int uses = Uses();
  // A batch point is a batch name with a maturity value, so the reference is batch B1 at 2.0.
  const Points reference{{CString("B1"), 2.0f}}, points{{CString("B2"), 1.3f}, {CString("B3"), 3.9f}};
  const Points percent{{CString("B%2"), 1.5f}};
  // The text for the points comes from the project's own helper, so most cases check where the
  // label places it and not how it is worded. The last case spells the wording out in full.
  const std::string pointsText =
      static_cast<const char*>(ProjectUtilities::AddContributionBatchPoints(*project, number, reference, points));
  const std::list<int> comps{1, 2};
  struct Case {
    std::function<Table()> call;
    std::string label;
  };
  // The final flag chooses the combined form, and in the label it shows only as the prefix
  // "Combined square ". The weight part is written as it is for observations, and the Y term's
  // name is "Maturity".
  const std::vector<Case> cases = {
      {[&] {
         return series.GetContributionScoresSingleWeight(number, reference, points, WeightTypeE::P, 2, 1, TriState::No,
                                                         false);
       },
       M() + "Score Contrib" + pointsText + ", Weight=p2"},
      {[&] {
         return series.GetContributionScoresSingleWeight(number, reference, points, WeightTypeE::None, 1, 1,
                                                         TriState::No, true);
       },
       M() + "Combined square Score Contrib" + pointsText + ", Weight=None"},
      {[&] {
         return series.GetContributionScoresSingleWeight(number, reference, points, WeightTypeE::CoeffCS, 2, 1,
                                                         TriState::No, false);
       },
       M() + "YPred Contrib[2]" + pointsText + ", Maturity"},
      {[&] {
         return series.GetContributionScoresMultiWeight(number, reference, points, WeightTypeE::WStar, &comps,
                                                        TriState::No, true);
       },
       M() + "Combined square Score Contrib" + pointsText + ", Weight=w*1w*2"},
      {[&] {
         return series.GetContributionScoresPSSingleWeight(number, reference, points, WeightTypeE::AbsCoeffCS, 1, 1,
                                                           TriState::No, false);
       },
       M() + "Score ContribPS" + pointsText + ", Weight=abs(CoeffCS)1, Maturity"},
      {[&] {
         return series.GetContributionScoresPSMultiWeight(number, reference, points, WeightTypeE::P, &comps,
                                                          TriState::No, true);
       },
       M() + "Combined square Score ContribPS" + pointsText + ", Weight=p1p2"},
      // A batch name's percent sign shows once where the label names Y.
      {[&] {
         // With an empty reference the label holds the point alone, "(B%2:1.5)", without the "-
         // Average" that observation labels show.
         return series.GetContributionScoresSingleWeight(number, Points{}, percent, WeightTypeE::CoeffCS, 1, 1,
                                                         TriState::No, false);
       },
       M() + "YPred Contrib[1](B%2:1.5), Maturity"},
  };
  for (const Case& c : cases) {
    Table table;
    ASSERT_EQ(projecttest::RaisedText([&] { table = c.call(); }), "(no error)") << c.label;
    EXPECT_EQ(OnlyLabel(*table), c.label);
    // The width stays at three columns for single and multiple weights, combined or not.
    EXPECT_EQ(table->SizeColumns(), 3) << c.label;
    // Calls that succeed must give back their use of the model as well, not only those that
    // refuse.
    EXPECT_EQ(Uses(), uses) << c.label;
  }
  // The values are the matrix accessor's.
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const auto combined =
      series.GetContributionScoresSingleWeight(number, reference, points, WeightTypeE::None, 1, 1, TriState::No, true);
  // The accessor is also handed the fixture's model. The combined form is the one compared, with
  // exact equality.
  EXPECT_TRUE(combined->GetMatrix() == *matrices.GetContributionScoresSingleWeightMatrix(number, reference, points,
                                                                                         WeightTypeE::None, 1, 1,
                                                                                         TriState::No, model, true));
}

TEST_F(GetProjectDataBatchContributionsTest, BatchPointRefusals) {
  GetProjectData series(project.Get(), nullptr);
  ASSERT_TRUE(projecttest::CachePredictions(*project, number));
  const int uses = Uses();
  // The filled list serves as the reference in the first two cases, which shows that the compared
  // points are what must not be empty. An empty reference is allowed.
  const Points none, points{{CString("B2"), 1.3f}};
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  std::vector<Case> cases = {
      {[&] {
         series.GetContributionScoresSingleWeight(number, points, none, WeightTypeE::None, 1, 1, TriState::No, false);
       },
       kEmptyText},
      {[&] {
         // The component list is null here too, and the refusal expected is still the one about
         // the empty points.
         series.GetContributionScoresPSMultiWeight(number, points, none, WeightTypeE::P, nullptr, TriState::No, false);
       },
       kEmptyText},
      {[&] { series.GetContributionScoresMultiWeight(77, none, points, WeightTypeE::P, nullptr, TriState::No, false); },
       "Model 77 does not exist."},
  };
  // Maturity is the only Y term, so 0 and 2 are again the nearest wrong indices. y is captured by
  // value because the calls run after the loop, and this is captured to reach the model number.
  for (const int y : {0, 2}) {
    cases.push_back({[&series, &none, &points, this, y] {
                       series.GetContributionScoresSingleWeight(number, none, points, WeightTypeE::CoeffCS, 1, y,
                                                                TriState::No, false);
                     },
                     kYIndexText});
    cases.push_back({[&series, &none, &points, this, y] {
                       series.GetContributionScoresPSSingleWeight(number, none, points, WeightTypeE::AbsCoeffCS, 1, y,
                                                                  TriState::No, false);
                     },
                     kYIndexText});
  }
  for (const Case& c : cases) {
    EXPECT_EQ(projecttest::RaisedText(c.call), c.text);
    // The count must match after every refusal, whichever check raised it.
    EXPECT_EQ(Uses(), uses) << c.text;
  }
}

}  // namespace
