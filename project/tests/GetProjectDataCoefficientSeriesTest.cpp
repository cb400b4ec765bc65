// VIP, lag, impulse-response, batch-point distance contribution and OSC
// filter series as labelled tables: the labels, the column identifiers and
// values that are the matrix accessor's own, names with percent signs shown
// once, and the refusals with every use count left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "model/pls/NCPLSModel.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/projection/NCYOrthogonalPLS.h"
#include "numeric/scaling/NCScale.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/OSCFilterTestSupport.h"
#include "project/tests/ReferenceData.h"
#include "project/tests/SeriesModelsFixture.h"
#include "project/utilities/BatchConversion.h"
#include "spectral/OSCModel.h"
#include "utilities/Exception.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using SeriesTable = GetProjectData::Table;

// Returns the lags of the columns in column order. Columns that hold no lag list (a null GetLags)
// give an empty vector, the same as a list of size 0, so a caller cannot tell the two apart.
// Positions count from 1.
std::vector<int> SeriesLags(const ColumnIDs& columns) {
  std::vector<int> lags;
  if (const ColumnIDs::Positions* held = columns.GetLags())
    for (int i = 1; i <= held->Size(); ++i) lags.push_back((*held)[i]);
  return lags;
}

// The one text expected from all five OSC getters while the project has no stored filter, compared
// whole, line break included.
const char* const kNoOSCText =
    "Could not read the OSC model.\nThe project does not have an OSC model or the file is corrupt.";

// Adds one fitted PLS model with lagged X terms to the models of the base fixture. The tests
// compare each labelled table with what GetProjectDataMatrix returns for the same arguments, so
// they check labels, columns and use counts, not the numerics themselves.
class GetProjectDataCoefficientSeriesTest : public projecttest::SeriesModelsFixture {
 protected:
  // The base comes first because it makes the project. A failed ASSERT only returns from the
  // function it stands in, so HasFatalFailure has to be asked here before the project is used.
  void SetUp() override {
    SeriesModelsFixture::SetUp();
    if (HasFatalFailure()) return;
    lagNumber = AddLaggedSeriesModel();
    ASSERT_GT(lagNumber, 0);
    // Two components are fitted, which is why the tests below ask for component 1 or 2 of this
    // model. The wrapper is needed since a fatal failure inside Fit would otherwise not stop
    // SetUp.
    ASSERT_NO_FATAL_FAILURE(Fit(lagNumber, 2));
    lagged = project->GetModel(lagNumber);
    ASSERT_NE(lagged, nullptr);
    // GetModel counts a use for its caller. It is given back here so that the counts read by the
    // tests contain nothing from this pointer; nobody may release lagged a second time.
    lagged->DecrementUseCount();  // the fixture holds it already
  }

  // The reference table y, u, v of the coefficient script, the response
  // named with a percent sign; rows 5.. with u, v and u lagged 2 and 4.
  int AddLaggedSeriesModel() { return AddLaggedTableModel("Lagged", "10% yield", {2, 4}, 5); }

  // The label prefix of model n with its dot, so M(3) is "M3.".
  std::string M(int n) const { return "M" + std::to_string(n) + "."; }
  // The first X term, since term lists count from 1; the expected labels show it as u. The
  // reference points into the model and is good only as long as the model is.
  const ColumnTerm& U() const { return (*lagged->GetXTerms())[1]; }
  const ColumnTerm& Yield() const { return (*lagged->GetPredictiveModel()->GetYTerms())[1]; }

  // Stays 0 until SetUp has made the model, which is what the ASSERT_GT there relies on.
  int lagNumber = 0;
  // Borrowed: the use that keeps the model alive belongs to the base fixture.
  const ProjectionModel* lagged = nullptr;
};

// Checks that a null list gives a row for each component of the model, while a given list is
// followed literally, one row for each entry.
TEST_F(GetProjectDataCoefficientSeriesTest, VIPRowsFollowTheComponentListAndHoldTheMatrixAccessorsValues) {
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  // The count before any getter runs. It is compared at the end while the tables are still in
  // scope, so a table that kept a use of the model would fail the test too.
  const int uses = UsesOf(plsNumber);

  const SeriesTable all = series.GetVIP(plsNumber, nullptr, TriState::No);
  EXPECT_EQ(projecttest::TableRowLabels(*all), (std::vector<std::string>{M(plsNumber) + "VIP[1]", M(plsNumber) + "VIP[2]"}));
  // Exact equality, with no tolerance: the table has to carry the accessor's own numbers, not a
  // second calculation of them.
  EXPECT_TRUE(all->GetMatrix() == *matrices.GetVIPMatrix(plsNumber, nullptr, TriState::No));
  EXPECT_TRUE(all->GetColumnIDs().IsEqualColumnIDs(series.GetVIPColumnIDs(plsNumber, TriState::No)));
  EXPECT_EQ(all->SizeColumns(), 4) << "the X terms";

  // A given list in its order, repetitions and a component beyond the
  // model included.
  const std::list<int> listed{2, 2, 5};
  const SeriesTable some = series.GetVIP(plsNumber, &listed, TriState::No);
  EXPECT_EQ(projecttest::TableRowLabels(*some), (std::vector<std::string>{M(plsNumber) + "VIP[2]", M(plsNumber) + "VIP[2]",
                                                               M(plsNumber) + "VIP[5]"}));
  EXPECT_TRUE(some->GetMatrix() == *matrices.GetVIPMatrix(plsNumber, &listed, TriState::No));
  // Row 3 belongs to the listed component 5, which the two-component model does not have. It is
  // kept as a row of -99 and neither dropped nor refused.
  for (int c = 1; c <= some->SizeColumns(); ++c) EXPECT_EQ(some->GetData(3, c), -99.0f);

  const SeriesTable se = series.GetVIPcvSE(plsNumber, 2, TriState::No);
  EXPECT_EQ(projecttest::TableRowLabels(*se), std::vector<std::string>{M(plsNumber) + "VIP[2]cvSE"});
  EXPECT_TRUE(se->GetMatrix() == *matrices.GetVIPcvSEMatrix(plsNumber, 2, TriState::No));
  EXPECT_EQ(UsesOf(plsNumber), uses);
}

// Runs the same checks over six lag getters, each paired with its matrix getter. Getters that take
// a response add " Y=" and its name after the variable.
TEST_F(GetProjectDataCoefficientSeriesTest, LagSeriesAreOneRowNamedAfterTheVariableOverItsLags) {
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const int uses = UsesOf(lagNumber);
  const ColumnTerm& u = U();
  const ColumnTerm& y = Yield();
  const std::string m = M(lagNumber);
  // The calls are stored as functions so that they run inside the loop, where an error is caught
  // and the use count can be compared for one getter at a time.
  struct Case {
    std::function<SeriesTable()> series;
    std::function<GetProjectDataMatrix::MatrixPtr()> matrix;
    std::string label;
  };
  // The lambdas capture u, y and both accessors by reference, so the table of cases must not
  // outlive this test body. The number in brackets is the component asked for: GetWStarLag is
  // called with 1 and expects "w*Lag[1](u)".
  const std::vector<Case> cases = {
      {[&] { return series.GetVIPLag(lagNumber, 2, u); }, [&] { return matrices.GetVIPLagMatrix(lagNumber, 2, u); },
       m + "VIPLag[2](u)"},
      {[&] { return series.GetWLag(lagNumber, 2, u); }, [&] { return matrices.GetWLagMatrix(lagNumber, 2, u); },
       m + "wLag[2](u)"},
      {[&] { return series.GetWStarLag(lagNumber, 1, u); }, [&] { return matrices.GetWStarLagMatrix(lagNumber, 1, u); },
       m + "w*Lag[1](u)"},
      {[&] { return series.GetPLag(lagNumber, 2, u); }, [&] { return matrices.GetPLagMatrix(lagNumber, 2, u); },
       m + "pLag[2](u)"},
      // The response's percent sign shows once.
      {[&] { return series.GetCoeffCSLag(lagNumber, 2, u, y); },
       [&] { return matrices.GetCoeffCSLagMatrix(lagNumber, 2, u, y); }, m + "CoeffCSLag[2](u) Y=10% yield"},
      {[&] { return series.GetCoeffCScvSELag(lagNumber, 2, u, y, TriState::No); },
       [&] { return matrices.GetCoeffCScvSELagMatrix(lagNumber, 2, u, y, TriState::No); },
       m + "CoeffCSLagcvSE[2](u) Y=10% yield"},
  };
  for (const Case& c : cases) {
    // Declared outside the lambda so that the result outlives RaisedText. The ASSERT on "(no
    // error)" keeps the lines below from dereferencing a table that was never assigned.
    SeriesTable table;
    ASSERT_EQ(projecttest::RaisedText([&] { table = c.series(); }), "(no error)") << c.label;
    EXPECT_EQ(projecttest::TableRowLabels(*table), std::vector<std::string>{c.label});
    EXPECT_EQ(table->GetColumnIDs().GetNameSource(), ColumnIDs::LagSource) << c.label;
    // The model was made with lags 2 and 4; lag 0 is u itself. That makes three columns in rising
    // order of lag.
    EXPECT_EQ(SeriesLags(table->GetColumnIDs()), (std::vector<int>{0, 2, 4})) << c.label;
    EXPECT_TRUE(table->GetMatrix() == *c.matrix()) << c.label;
    EXPECT_EQ(UsesOf(lagNumber), uses) << c.label;
  }

  // A variable without lagged copies: a row without columns.
  const SeriesTable none = series.GetWLag(lagNumber, 2, y);
  EXPECT_EQ(none->SizeRows(), 1);
  EXPECT_EQ(none->SizeColumns(), 0);
}

// Checks how the end lag cuts the columns, how the label is put together and what a start lag
// outside the model's lags leads to.
TEST_F(GetProjectDataCoefficientSeriesTest, ImpulseResponseNamesEachResponseAndKeepsTheLagsUpToTheEnd) {
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const int uses = UsesOf(lagNumber);
  const ColumnTerm& u = U();
  EXPECT_EQ(SeriesLags(series.GetCoeffCSLagColumnIDs(lagNumber, u)), (std::vector<int>{0, 2, 4}));
  // The second argument here is the end lag, whereas in GetImpulseResponse it is the component.
  // Lags up to and including the end stay: of 0, 2 and 4, an end of 2 leaves 0 and 2.
  EXPECT_EQ(SeriesLags(series.GetImpulseResponseColumnIDs(lagNumber, 2, u)), (std::vector<int>{0, 2}));
  // The end need not be a lag of the model: 3 keeps 0 and 2 and cuts 4.
  EXPECT_EQ(SeriesLags(series.GetImpulseResponseColumnIDs(lagNumber, 3, u)), (std::vector<int>{0, 2}));
  // With an end of -1 even lag 0 lies beyond the end, so no column is left and no error is raised.
  EXPECT_TRUE(SeriesLags(series.GetImpulseResponseColumnIDs(lagNumber, -1, u)).empty());

  // The blank after the closing parenthesis belongs to the label; the comparison fails without it.
  const std::string label =
      M(lagNumber) + "Finite Impulse-Response[2] u (Y=10% yield, Start lag=0, End lag=4) ";
  // A null list means every response. The model has one, so one row comes back.
  const SeriesTable all = series.GetImpulseResponse(lagNumber, 2, u, 0, 4, nullptr);
  EXPECT_EQ(projecttest::TableRowLabels(*all), std::vector<std::string>{label});
  EXPECT_EQ(SeriesLags(all->GetColumnIDs()), (std::vector<int>{0, 2, 4}));
  EXPECT_TRUE(all->GetMatrix() == *matrices.GetImpulseResponseMatrix(lagNumber, 2, u, 0, 4, nullptr));

  // The list holds response positions from 1. Naming the only response twice gives two rows with
  // the same label, so repetitions are not merged.
  const std::list<int> twice{1, 1};
  // Ending at lag 2 drops the column of lag 4 and shows in the label as "End lag=2".
  const SeriesTable shorter = series.GetImpulseResponse(lagNumber, 2, u, 0, 2, &twice);
  const std::string shortLabel =
      M(lagNumber) + "Finite Impulse-Response[2] u (Y=10% yield, Start lag=0, End lag=2) ";
  EXPECT_EQ(projecttest::TableRowLabels(*shorter), (std::vector<std::string>{shortLabel, shortLabel}));
  EXPECT_EQ(SeriesLags(shorter->GetColumnIDs()), (std::vector<int>{0, 2}));
  EXPECT_TRUE(shorter->GetMatrix() == *matrices.GetImpulseResponseMatrix(lagNumber, 2, u, 0, 2, &twice));

  // A start lag x does not have: the model's text listing the lags.
  EXPECT_NE(projecttest::RaisedText([&] { series.GetImpulseResponse(lagNumber, 2, u, 1, 4, nullptr); }).find("0, 2 and 4"),
            std::string::npos);
  // Read after the refused call as well, so the path that raises the error has to give its use of
  // the model back too.
  EXPECT_EQ(UsesOf(lagNumber), uses);
}

// Checks that a missing model and a model of the wrong type raise their exact texts, and that no
// refusal leaves a use behind.
TEST_F(GetProjectDataCoefficientSeriesTest, RefusalsCarryTheLoadersTextsAndReleaseTheModel) {
  GetProjectData series(project.Get(), nullptr);
  const int plsUses = UsesOf(plsNumber), pcaUses = UsesOf(pcaNumber);
  // This term belongs to the lagged model, not to the models asked below. It only fills the
  // argument, since the expected texts are about the model alone.
  const ColumnTerm& u = U();
  const std::string notPLS = "Model " + std::to_string(pcaNumber) + " is not a PLS model.";
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  const std::vector<Case> cases = {
      {[&] { series.GetVIP(77, nullptr, TriState::No); }, "Model 77 does not exist."},
      {[&] { series.GetVIPcvSE(77, 1, TriState::No); }, "Model 77 does not exist."},
      {[&] { series.GetPLag(77, 1, u); }, "Model 77 does not exist."},
      {[&] { series.GetImpulseResponse(77, 1, u, 0, 2, nullptr); }, "Model 77 does not exist."},
      {[&] { series.GetVIP(pcaNumber, nullptr, TriState::No); }, notPLS},
      {[&] { series.GetWLag(pcaNumber, 1, u); }, notPLS},
      {[&] { series.GetCoeffCSLag(pcaNumber, 1, u, u); }, notPLS},
  };
  // Both counts are compared after each call, so a use that is not given back is reported under
  // the text of the case that took it.
  for (const Case& c : cases) {
    EXPECT_EQ(projecttest::RaisedText(c.call), c.text);
    EXPECT_EQ(UsesOf(plsNumber), plsUses) << c.text;
    EXPECT_EQ(UsesOf(pcaNumber), pcaUses) << c.text;
  }
  // The impulse response needs a PLS model proper.
  EXPECT_NE(projecttest::RaisedText([&] { series.GetImpulseResponse(pcaNumber, 1, u, 0, 2, nullptr); }), "(no error)");
  EXPECT_EQ(UsesOf(pcaNumber), pcaUses);
}

// The order matters: the getters are first called without a filter, then the filter is saved, then
// the same series object is asked again. It was made before the filter existed, so it has to look
// the filter up on each call and not once at construction.
TEST_F(GetProjectDataCoefficientSeriesTest, OSCSeriesLabelEachComponentOfTheProjectsFilter) {
  GetProjectData series(project.Get(), nullptr);
  const std::vector<std::function<SeriesTable()>> calls = {
      [&] { return series.GetOSCScores(nullptr); }, [&] { return series.GetOSCP(nullptr); },
      [&] { return series.GetOSCW(nullptr); },      [&] { return series.GetOSCWStar(nullptr); },
      [&] { return series.GetOSCOverView(nullptr); }};
  for (const auto& call : calls) EXPECT_EQ(projecttest::RaisedText([&] { call(); }), kNoOSCText);

  OvPointer<OSCModel, MemberFuncDeleter<OSCModel>> filter(projecttest::TwoComponentOSCFilter());
  // The labels below and the list {2} rely on exactly two components.
  ASSERT_EQ(filter->GetComponents(), 2);
  project->SetTransformState(1);
  // From here on the project has a filter, so the refusals above cannot be checked after this
  // line.
  ASSERT_TRUE(project->SaveSpectralModel(filter.Get(), NCProjectBase::OSCModelStream));
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);

  const SeriesTable scores = series.GetOSCScores(nullptr);
  EXPECT_EQ(projecttest::TableRowLabels(*scores), (std::vector<std::string>{"OSC.t[1]", "OSC.t[2]"}));
  EXPECT_TRUE(scores->GetMatrix() == *matrices.GetOSCScoresMatrix(nullptr));
  EXPECT_EQ(scores->SizeColumns(), 12) << "the observations the filter was fitted on";
  EXPECT_TRUE(scores->GetColumnIDs().IsEqualColumnIDs(series.GetOSCScoresColumnIDs(nullptr)));

  // Unlike the cases of the lag test, these functions take the component list, so each getter can
  // be run once with null and once with a list.
  struct Case {
    std::function<SeriesTable(const std::list<int>*)> series;
    std::function<GetProjectDataMatrix::MatrixPtr(const std::list<int>*)> matrix;
    std::string label;
  };
  // The labels are only the part up to the bracket; the loop adds the component and "]". For
  // "OSC.p[" and component 2 that gives "OSC.p[2]".
  const std::vector<Case> cases = {
      {[&](const std::list<int>* l) { return series.GetOSCP(l); },
       [&](const std::list<int>* l) { return matrices.GetOSCPMatrix(l); }, "OSC.p["},
      {[&](const std::list<int>* l) { return series.GetOSCW(l); },
       [&](const std::list<int>* l) { return matrices.GetOSCWMatrix(l); }, "OSC.w["},
      {[&](const std::list<int>* l) { return series.GetOSCWStar(l); },
       [&](const std::list<int>* l) { return matrices.GetOSCWStarMatrix(l); }, "OSC.w*["},
  };
  const std::list<int> second{2};
  for (const Case& c : cases) {
    // The cast is needed because the element type of a braced list is deduced from its elements,
    // and a plain nullptr beside a list pointer gives no common type.
    for (const std::list<int>* list : {static_cast<const std::list<int>*>(nullptr), &second}) {
      const SeriesTable table = c.series(list);
      std::vector<std::string> expected;
      // A null list stands for both components. The conditional gives a temporary list, which the
      // range-for keeps alive until the loop ends.
      for (int k : list != nullptr ? *list : std::list<int>{1, 2}) {
        expected.push_back(c.label + std::to_string(k) + "]");
      }
      EXPECT_EQ(projecttest::TableRowLabels(*table), expected);
      EXPECT_TRUE(table->GetMatrix() == *c.matrix(list)) << c.label;
      EXPECT_EQ(table->SizeColumns(), 4) << "the filtered variables";
    }
  }

  const SeriesTable overview = series.GetOSCOverView(&second);
  EXPECT_EQ(projecttest::TableRowLabels(*overview), std::vector<std::string>{"Comp[2]"});
  ASSERT_EQ(overview->SizeColumns(), 3);
  EXPECT_EQ(std::string(overview->GetColumnIDs().GetName(1, 1)), "Remaining SS (%)");
  EXPECT_EQ(std::string(overview->GetColumnIDs().GetName(3, 1)), "Eigenvalue");
  EXPECT_TRUE(overview->GetMatrix() == *matrices.GetOSCOverViewMatrix(&second));
  // The row counts within the table and the 2 counts within the filter: component 2 is the only
  // one listed, so it stands in row 1.
  EXPECT_EQ(overview->GetData(1, 3), filter->GetEigenValue(2));
}

// ------------------------------------------------------------------ batch points

using projecttest::BatchModelFixture;
using DistancePoints = GetProjectData::BatchPoints;

// The project's cached predictions of model n, which hold their model from
// then on: made before use counts are read.
class GetProjectDataDistanceContributionSeriesTest : public BatchModelFixture {
 protected:
  void SetUp() override {
    BatchModelFixture::SetUp();
    if (HasFatalFailure()) return;
    // Being the last step, Build needs no check after it: GoogleTest does not run the test body
    // after a fatal failure in SetUp.
    Build(projecttest::kThreeBatchMaturity);
  }

  std::string M() const { return "M" + std::to_string(number) + "."; }
};

// Checks how the label shortens the points: a few points of one batch are written out, more of
// them become "Group".
TEST_F(GetProjectDataDistanceContributionSeriesTest, LabelsNameThePointsAndTheWeightValuesAreTheMatrixAccessors) {
  GetProjectData series(project.Get(), nullptr);
  ASSERT_TRUE(projecttest::CachePredictions(*project, number));
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  const int uses = Uses();
  // Two points of one batch are written out as "{B2:0.5:0.75}", with the batch named once.
  const DistancePoints two{{CString("B2"), 0.5f}, {CString("B2"), 0.75f}};
  // Points of three batches have no common batch name, so the label says only "Group".
  const DistancePoints mixed{
      {CString("B1"), 1.0f}, {CString("B2"), 2.0f}, {CString("B2"), 3.0f}, {CString("B3"), 1.0f}};
  // Four points of one batch are too many to write out, but the batch is kept: "B2:Group".
  const DistancePoints oneBatch{{CString("B2"), 1.0f}, {CString("B2"), 2.0f}, {CString("B2"), 3.0f},
                                {CString("B2"), 4.0f}};
  struct Case {
    std::function<SeriesTable()> series;
    std::function<GetProjectDataMatrix::MatrixPtr()> matrix;
    std::string label;
    // The expected width: 3 for the X contributions and 1 for the Y contributions.
    int columns;
  };
  const std::vector<Case> cases = {
      {[&] { return series.GetContributionDModX(number, two, WeightTypeE::RXCum, 2, 1, TriState::No); },
       [&] {
         return matrices.GetContributionDModXMatrix(number, two, WeightTypeE::RXCum, 2, 1, TriState::No, nullptr);
       },
       M() + "DModXContrib[2]({B2:0.5:0.75}), Weight=" + WeightTypeE::GetWeightName(WeightTypeE::RXCum) + "2", 3},
      {[&] { return series.GetContributionDModX(number, mixed, WeightTypeE::None, 1, 1, TriState::No); },
       [&] {
         return matrices.GetContributionDModXMatrix(number, mixed, WeightTypeE::None, 1, 1, TriState::No, nullptr);
       },
       M() + "DModXContrib[1](Group), Weight=None", 3},
      // The weight's name and the component without a separator.
      {[&] { return series.GetContributionDModX(number, oneBatch, WeightTypeE::VIP, 2, 1, TriState::No); },
       [&] {
         return matrices.GetContributionDModXMatrix(number, oneBatch, WeightTypeE::VIP, 2, 1, TriState::No, nullptr);
       },
       M() + "DModXContrib[2](B2:Group), Weight=VIP2", 3},
      {[&] { return series.GetContributionDModY(number, two, WeightTypeE::RYCum, 2); },
       [&] { return matrices.GetContributionDModYMatrix(number, two, WeightTypeE::RYCum, 2, nullptr); },
       M() + "DModYContrib[2]({B2:0.5:0.75}), Weight=" + WeightTypeE::GetWeightName(WeightTypeE::RYCum) + "2", 1},
      // No points: the parentheses alone.
      {[&] { return series.GetContributionDModX(number, DistancePoints{}, WeightTypeE::None, 1, 1, TriState::No); },
       [&] {
         return matrices.GetContributionDModXMatrix(number, DistancePoints{}, WeightTypeE::None, 1, 1, TriState::No,
                                                    nullptr);
       },
       M() + "DModXContrib[1](), Weight=None", 3},
      {[&] { return series.GetContributionDModYPS(number, two, WeightTypeE::None, 1); },
       [&] { return matrices.GetContributionDModYPSMatrix(number, two, WeightTypeE::None, 1, nullptr); },
       M() + "DModYContribPS[1]({B2:0.5:0.75}), Weight=None", 1},
      {[&] { return series.GetContributionDModXPS(number, two, WeightTypeE::None, 1, 1, TriState::No); },
       [&] {
         // The matrix getter of this variant takes two trailing pointers where the others take
         // one. The series getters have none of them, so null is passed to compare like with like.
         return matrices.GetContributionDModXPSMatrix(number, two, WeightTypeE::None, 1, 1, TriState::No, nullptr,
                                                      nullptr);
       },
       M() + "DModXContribPS[1]({B2:0.5:0.75}), Weight=None", 3},
  };
  for (const Case& c : cases) {
    SeriesTable table;
    ASSERT_EQ(projecttest::RaisedText([&] { table = c.series(); }), "(no error)") << c.label;
    EXPECT_EQ(projecttest::TableRowLabels(*table), std::vector<std::string>{c.label});
    EXPECT_EQ(table->SizeColumns(), c.columns) << c.label;
    GetProjectDataMatrix::MatrixPtr values;
    // The matrix getter can raise an error as well. It is caught separately, so that a failure
    // shows which of the two sides raised it.
    ASSERT_EQ(projecttest::RaisedText([&] { values = c.matrix(); }), "(no error)") << c.label;
    EXPECT_TRUE(table->GetMatrix() == *values) << c.label;
    EXPECT_EQ(Uses(), uses) << c.label;
  }
}

// Each getter has to name itself in its text, so DModY and DModYPS are checked with different
// literals although the reason is the same.
TEST_F(GetProjectDataDistanceContributionSeriesTest, DModYRefusesOtherWeightsWithItsLiteralText) {
  GetProjectData series(project.Get(), nullptr);
  ASSERT_TRUE(projecttest::CachePredictions(*project, number));
  const int uses = Uses();
  const DistancePoints points{{CString("B2"), 1.3f}};
  // RXCum is refused here, although GetContributionDModX takes it in the test above; the Y getter
  // is used there with RYCum.
  EXPECT_EQ(projecttest::RaisedText([&] { series.GetContributionDModY(number, points, WeightTypeE::RXCum, 1); }),
            "Internal error.\nWrong weight type in GetProjectData::GetContributionDModY.\nSorry.");
  EXPECT_EQ(projecttest::RaisedText([&] { series.GetContributionDModYPS(number, points, WeightTypeE::P, 1); }),
            "Internal error.\nWrong weight type in GetProjectData::GetContributionDModYPS.\nSorry.");
  // A weight the distance to the model cannot take fails in the values.
  EXPECT_EQ(projecttest::RaisedText([&] { series.GetContributionDModX(number, points, WeightTypeE::P, 1, 1, TriState::No); }),
            "Internal error.\nWrong weight type in GetProjectData::GetContributionDModX.\nSorry.");
  // The weight None is one this getter accepts, so the missing model is the only reason left to
  // refuse.
  EXPECT_EQ(projecttest::RaisedText([&] { series.GetContributionDModX(77, points, WeightTypeE::None, 1, 1, TriState::No); }),
            "Model 77 does not exist.");
  EXPECT_EQ(Uses(), uses);
}

}  // namespace
