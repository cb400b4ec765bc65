// Adaptive pipes on fitted PCA and PLS models: offsets that follow new data
// with a forgetting factor, the estimation of that factor, the tuning of it
// while adapting, and the stored state.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/MemoryProject.h"
#include "dataset/testing/UserCommScope.h"
#include "numeric/projection/NCPCA.h"
#include "numeric/projection/NCPLS.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/AdaptiveLambdaEstimator.h"
#include "workset/pipes/AdaptivePipe.h"
#include "workset/pipes/AutoAdaptivePipe.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"
#include "workset/tests/WorksetTestSupport.h"

namespace {

// Tests adaptive pipes against reference numbers read from a text file. AdaptiveReference loads
// the numbers, AdaptiveModel fits a small PCA or PLS model on them, and its NewPipe and
// NewAdaptive give a test a pipe pair and an adaptive pipe on top of it. LoadRows then feeds new
// rows through, and the tests compare offsets, residual totals, lambda histories and use counts,
// often between two pipes fed in different ways. The last tests save the state to a string, read
// it back and compare the bytes. This reader fills a matrix row by row and leaves stream errors to
// the caller.
std::vector<std::vector<float>> ReadAdaptiveRows(std::istream& in, int rows, int columns) {
  std::vector<std::vector<float>> m(static_cast<std::size_t>(rows),
                                    std::vector<float>(static_cast<std::size_t>(columns)));
  for (auto& row : m)
    for (float& v : row) in >> v;
  return m;
}

// The committed reference of adaptive_reference.py.
struct AdaptiveReference {
  std::vector<std::vector<float>> training, follow, estimation;
  float followLambda = 0, trainingMean = 0, bestLambda = 0;
  std::vector<float> followOffsets;

  // The reads must follow the order of the file: 12 training rows, 10 rows to follow, lambda and
  // training mean, 10 offsets, 40 estimation rows and the best lambda.
  AdaptiveReference() {
    std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/adaptive_reference.txt");
    training = ReadAdaptiveRows(in, 12, 5);
    follow = ReadAdaptiveRows(in, 10, 5);
    in >> followLambda >> trainingMean;
    followOffsets.resize(10);
    for (float& v : followOffsets) in >> v;
    estimation = ReadAdaptiveRows(in, 40, 5);
    in >> bestLambda;
    // One check at the end covers a missing file, a short one and a bad number, since a failed
    // stream stays failed. The file also needs a character after its last number, such as a
    // newline, or reading that number sets the end-of-file bit and good() is false.
    EXPECT_TRUE(in.good()) << "data/adaptive_reference.txt";
  }
};

// Pipe pairs are counted, so a holder gives back its own use instead of deleting; an adaptive pipe
// on the same pair has a use of its own.
struct ReleaseAdaptivePSPipe {
  void operator()(PSPipe* p) const {
    if (p != nullptr) p->DecrementUseCount();
  }
};
typedef std::unique_ptr<PSPipe, ReleaseAdaptivePSPipe> AdaptivePSPipeHolder;

struct ReleaseAdaptiveWorkset {
  void operator()(WorksetSpec* w) const {
    if (w != nullptr) w->DecrementUseCount();
  }
};

// A project of V1..V4 (X) and V5 (Y) fitted on the training rows with two
// components. V4 is given zero loadings (and zero weights), so the model
// explains nothing of it.
struct AdaptiveModel {
  // Members are destroyed in reverse order, so the workset goes before the data set and the data
  // set before the project it was built on.
  AdaptiveReference reference;
  MemoryProject project;
  NCIntegralVector<unsigned long, 0> variables, observations;
  datasettest::DataSetHolder dataSet;
  std::unique_ptr<WorksetSpec, ReleaseAdaptiveWorkset> workset;
  OvPointer<PSData> data;
  ColumnTerms xTerms;
  NCDataMatrix<float> P;
  std::unique_ptr<NCDataMatrix<float>> W;
  int v4Column = 0;

  // The order matters: the workset needs the data set, the terms come from the pipe data, and the
  // loadings can only be changed once the model is fitted.
  explicit AdaptiveModel(bool pls, bool laggedV1 = false) {
    const NCDataMatrix<float> values = worksettest::Matrix(reference.training);
    for (int c = 1; c <= 5; ++c)
      variables.push_back(datasettest::AddVariable(project, ("V" + std::to_string(c)).c_str()));
    project.variables[variables[5]]->SetVariableBlock(VariableInfo::YIncluded);
    for (int r = 1; r <= values.SizeRows(); ++r)
      observations.push_back(datasettest::AddObservation(project, ("O" + std::to_string(r)).c_str()));
    dataSet.reset(new NCDataSet(&project, "Data", 1, &values, &observations, &variables, "", nullptr, nullptr, false));
    workset.reset(new WorksetSpec(dataSet.get(), nullptr));
    workset->MakeDefaultWorkset(true);
    // Adds V1 at lag 1 as a further X term, which makes five X terms instead of four.
    if (laggedV1)
      workset->AddTerm(new ModelTerm(worksettest::Term({variables[1]}, {1}), &project.variables), BlockE::XBlock);
    const BlockData& x = *NewPipeData(pls);
    // A copy, so that the terms stay valid when a later NewPipe call is given the same data
    // pointer.
    xTerms = x.terms;
    // The column is looked up by variable, so the tests do not depend on the order of the terms.
    for (int j = 1; j <= xTerms.Size(); ++j)
      if (xTerms[j].GetMotherVariable(1) == variables[4]) v4Column = j;
    if (pls) {
      NCPLS model(&x.values, &data->GetYData()->values, 200);
      for (int a = 1; a <= 2; ++a) {
        model.NextComponent(nullptr, nullptr, true, false);
        model.CalculateResiduals();
      }
      P = *model.GetPprim();
      W = std::make_unique<NCDataMatrix<float>>(*model.GetWprim());
    } else {
      NCPCA model(&x.values, 200);
      for (int a = 1; a <= 2; ++a) {
        model.NextComponentQuietly(nullptr, 0, nullptr);
        model.CalculateResiduals();
      }
      P = *model.GetPprim();
    }
    // Rows of P and W are components and columns are terms, so this clears one column across the
    // components.
    for (int a = 1; a <= P.SizeRows(); ++a) {
      P(a, v4Column, 0.0f);
      if (W) (*W)(a, v4Column, 0.0f);
    }
  }

  // The pipe itself is released on return; the result points into the data member, which lives on.
  const BlockData* NewPipeData(bool pls) {
    AdaptivePSPipeHolder pipe(NewPipe(pls));
    return data->GetXData();
  }
  // A fresh pipe pair of the model, with the training offsets.
  PSPipe* NewPipe(bool pls) {
    // Takes the messages raised while the pipe is made, so they do not reach the scope of the
    // calling test.
    datasettest::UserCommScope quiet(new ScriptedUserComm());
    PSPipe* pipe = workset->GetPipe(&data, 0, pls ? ModelTypeE::PLSModel : ModelTypeE::PCA_X, true, true, false);
    EXPECT_NE(pipe, nullptr);
    return pipe;
  }
  // W is null for PCA. A test can pass its own terms to adapt fewer than all X terms.
  std::unique_ptr<AdaptivePipe> NewAdaptive(PSPipe* pipe, const ColumnTerms* terms = nullptr) {
    return std::make_unique<AdaptivePipe>(pipe, &project, P, terms != nullptr ? terms : &xTerms, &project.variables,
                                          W.get());
  }
};

struct NewRows {
  NCDataMatrix<float> values;
  NCIntegralVector<unsigned long, 0> ids;
  explicit NewRows(const std::vector<std::vector<float>>& rows) : values(worksettest::Matrix(rows)) {
    // IDs start at 5001, so a test can tell from an ID which row it came from: 5003 is the third.
    for (int r = 1; r <= values.SizeRows(); ++r) ids.push_back(static_cast<unsigned long>(5000 + r));
  }
};

// The caller owns the result. Tests that only need the adaptation wrap it in a temporary
// unique_ptr, which frees it at once.
PSData* LoadRows(AdaptivePipe& adaptive, AdaptiveModel& m, const NewRows& rows) {
  return adaptive.Load(&rows.values, &m.variables, &rows.ids, 0.5f, false, nullptr, nullptr, false);
}

std::string SavedState(const AdaptivePipe& adaptive) {
  std::ostringstream out(std::ios::binary);
  adaptive.Save(out);
  return out.str();
}

// With zero loadings the residual of V4 is its whole distance from the offset, so its offset can
// be checked against a plain weighted mean that involves no model.
TEST(AdaptivePipeTest, TermWithoutLoadingsFollowsAnExponentiallyWeightedMean) {
  for (bool pls : {false, true}) {
    SCOPED_TRACE(pls ? "PLS" : "PCA");
    AdaptiveModel m(pls);
    AdaptivePSPipeHolder pipe(m.NewPipe(pls));
    std::unique_ptr<AdaptivePipe> adaptive = m.NewAdaptive(pipe.get());
    // The adaptation starts from the training mean; a wrong start would shift every offset
    // compared below.
    ASSERT_NEAR(adaptive->GetOffsets()[m.v4Column], m.reference.trainingMean, 1e-4);
    adaptive->SetLambda(m.reference.followLambda);
    const NewRows rows(m.reference.follow);
    std::unique_ptr<PSData> result(LoadRows(*adaptive, m, rows));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetXData()->values.SizeRows(), 10);
    EXPECT_EQ(result->GetYData() != nullptr, pls);
    EXPECT_EQ(*result->GetObsIDs(), rows.ids);

    NCDataMatrix<float> history;
    NCDataVector<float> lambdas;
    adaptive->GetOffsetVectorsAndLambda(history, lambdas);
    ASSERT_EQ(history.SizeRows(), 10);
    ASSERT_EQ(lambdas.Size(), 10);
    for (int i = 1; i <= 10; ++i) {
      // The history counts rows from 1 and the reference vector from 0.
      EXPECT_NEAR(history[i][m.v4Column], m.reference.followOffsets[static_cast<std::size_t>(i - 1)], 1e-3) << i;
      EXPECT_FLOAT_EQ(lambdas[i], m.reference.followLambda);
    }
    EXPECT_GT(adaptive->GetResidualSS(), 0.0f);
    // The pipe pair keeps the adapted offsets.
    EXPECT_EQ(pipe->GetTermOffsets(&m.xTerms, BlockE::XBlock), adaptive->GetOffsets());
  }
}

// Lambda 0 is the neutral case: rows are still loaded and residuals still summed, but offsets
// compare exactly equal, not just close.
TEST(AdaptivePipeTest, LambdaZeroRecordsEveryObservationAndMovesNoOffset) {
  for (bool pls : {false, true}) {
    SCOPED_TRACE(pls ? "PLS" : "PCA");
    AdaptiveModel m(pls);
    AdaptivePSPipeHolder pipe(m.NewPipe(pls));
    std::unique_ptr<AdaptivePipe> adaptive = m.NewAdaptive(pipe.get());
    const NCDataVector<float> before = adaptive->GetOffsets();
    adaptive->SetLambda(0.0f);
    const NewRows rows(m.reference.follow);
    std::unique_ptr<PSData> result(LoadRows(*adaptive, m, rows));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetXData()->values.SizeRows(), 10);
    EXPECT_EQ(adaptive->GetOffsets(), before);
    EXPECT_EQ(pipe->GetTermOffsets(&m.xTerms, BlockE::XBlock), before);
    EXPECT_GT(adaptive->GetResidualSS(), 0.0f);
  }
}

TEST(AdaptivePipeTest, AllMissingResidualChangesNeitherOffsetsNorTotal) {
  AdaptiveModel m(false);
  std::vector<std::vector<float>> first{m.reference.follow[0]};
  // The second row has -99, the missing value, in each column. Pipe b sees it after the same first
  // row as pipe a, so any difference between the two comes from the missing row.
  std::vector<std::vector<float>> withMissing{m.reference.follow[0], {-99, -99, -99, -99, -99}};

  AdaptivePSPipeHolder pipeA(m.NewPipe(false));
  std::unique_ptr<AdaptivePipe> a = m.NewAdaptive(pipeA.get());
  a->SetLambda(0.5f);
  std::unique_ptr<PSData>(LoadRows(*a, m, NewRows(first)));

  AdaptivePSPipeHolder pipeB(m.NewPipe(false));
  std::unique_ptr<AdaptivePipe> b = m.NewAdaptive(pipeB.get());
  b->SetLambda(0.5f);
  std::unique_ptr<PSData> both(LoadRows(*b, m, NewRows(withMissing)));
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->GetXData()->values.SizeRows(), 2);  // recorded, not failed

  EXPECT_EQ(b->GetOffsets(), a->GetOffsets());
  EXPECT_FLOAT_EQ(b->GetResidualSS(), a->GetResidualSS());
  // Guards against a missing value of -99 being added to the total as if it were a number.
  EXPECT_GE(b->GetResidualSS(), 0.0f);
}

// Fails every second observation, as a pipe that cannot load it would.
class EverySecondFails : public AdaptivePipe {
public:
  using AdaptivePipe::AdaptivePipe;

protected:
  bool CalcOneObsAndSaveResults(const NCDataMatrix<float>* row, const PipeFrontFixedData* fixedData,
                                const ColumnTerms* fixedTerms, const NCIntegralVector<unsigned long, 0>* variableIDs,
                                const NCIntegralVector<unsigned long, 0>* observationID, float tolerance,
                                bool useLimits, bool checkMissing) override {
    // The counter goes up before the test, so calls 2 and 4 of five fail and rows 5001, 5003 and
    // 5005 remain.
    if (++m_calls % 2 == 0) return false;
    return AdaptivePipe::CalcOneObsAndSaveResults(row, fixedData, fixedTerms, variableIDs, observationID, tolerance,
                                                  useLimits, checkMissing);
  }

private:
  // Counts over the life of the object, not per load, so a second load would go on from here.
  int m_calls = 0;
};

TEST(AdaptivePipeTest, FailedObservationsAreLeftOutAndCountedOnce) {
  AdaptiveModel m(false);
  AdaptivePSPipeHolder pipe(m.NewPipe(false));
  EverySecondFails adaptive(pipe.get(), &m.project, m.P, &m.xTerms, &m.project.variables, nullptr);
  const std::vector<std::vector<float>> five(m.reference.follow.begin(), m.reference.follow.begin() + 5);
  const NewRows rows(five);
  // The raw pointer is kept so that the messages can be read while the scope is alive.
  ScriptedUserComm* comm = new ScriptedUserComm();
  datasettest::UserCommScope scope(comm);
  std::unique_ptr<PSData> result(LoadRows(adaptive, m, rows));
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(*result->GetObsIDs(), worksettest::IDs({5001, 5003, 5005}));
  NCDataMatrix<float> history;
  NCDataVector<float> lambdas;
  adaptive.GetOffsetVectorsAndLambda(history, lambdas);
  // A failed observation leaves no row in the history either, which keeps the history in step with
  // the result.
  EXPECT_EQ(history.SizeRows(), 3);
  // Two failures give one message with their count, not one message each.
  ASSERT_EQ(comm->GetEntries().size(), 1u);
  EXPECT_STREQ(comm->GetEntries()[0].text, "Predictions could not be calculated for 2 observations");
  EXPECT_STREQ(comm->GetEntries()[0].caption, "Adapting model");
}

// Lagged terms take their values from the earlier rows of the same data; a
// lag that reaches before the first row is missing. Without adaptation the
// rows come out as the pipe pair's own load gives them.
TEST(AdaptivePipeTest, LagsComeFromTheEarlierRowsOfTheData) {
  // The second argument adds the lagged V1 term.
  AdaptiveModel m(false, true);
  ASSERT_EQ(m.xTerms.Size(), 5);
  int lagColumn = 0;
  for (int j = 1; j <= m.xTerms.Size(); ++j)
    if (m.xTerms[j].GetLag(1) == 1) lagColumn = j;
  ASSERT_GT(lagColumn, 0);
  AdaptivePSPipeHolder pipe(m.NewPipe(false));
  std::unique_ptr<AdaptivePipe> adaptive = m.NewAdaptive(pipe.get());
  // With moving offsets the two loads would differ for a reason other than the lags.
  adaptive->SetLambda(0.0f);
  const NewRows rows(m.reference.follow);
  std::unique_ptr<PSData> adapted(LoadRows(*adaptive, m, rows));
  ASSERT_NE(adapted, nullptr);
  // Loads the same rows through the pipe pair itself, after the adaptive load, to get the values
  // to compare with.
  std::unique_ptr<PSData> plain(pipe->Load(&rows.values, &m.project, &m.variables, &rows.ids, 0.5f, false, nullptr,
                                           nullptr, false, nullptr, nullptr, nullptr, nullptr));
  ASSERT_NE(plain, nullptr);
  const NCDataMatrix<float>& a = adapted->GetXData()->values;
  const NCDataMatrix<float>& b = plain->GetXData()->values;
  ASSERT_EQ(a.SizeRows(), 10);
  // Row 1 has no row before it, so its lag 1 value is missing; row 2 takes its value from row 1,
  // and so on.
  EXPECT_EQ(a[1][lagColumn], -99.0f);
  for (int i = 2; i <= 10; ++i) EXPECT_NE(a[i][lagColumn], -99.0f) << i;
  ASSERT_EQ(b.SizeRows(), 10);
  for (int i = 1; i <= 10; ++i)
    for (int j = 1; j <= a.SizeColumns(); ++j) EXPECT_NEAR(a[i][j], b[i][j], 1e-5) << i << "," << j;
}

// Requests a break when the adaptation reports the given observation.
class BreakAtObservation : public NCProgressObserver {
public:
  explicit BreakAtObservation(float k) : m_k(k) {}
  void ValueChanged(const NCProgress& progress, float value, float) override {
    // The text is checked because other work may report progress through the same observer, and
    // only the adaptation should be broken off.
    if (progress.GetText() == "Adapting" && value >= m_k) NCProgress::RequestBreak();
  }

private:
  float m_k;
};

// Pipe b is stopped at observation 4 of 10 and must end up exactly where pipe a is after loading
// just the first three.
TEST(AdaptivePipeTest, BreakKeepsTheOffsetsOfTheObservationsBefore) {
  AdaptiveModel m(false);
  const NewRows all(m.reference.follow);
  const std::vector<std::vector<float>> firstThree(m.reference.follow.begin(), m.reference.follow.begin() + 3);

  AdaptivePSPipeHolder pipeA(m.NewPipe(false));
  std::unique_ptr<AdaptivePipe> a = m.NewAdaptive(pipeA.get());
  std::unique_ptr<PSData>(LoadRows(*a, m, NewRows(firstThree)));

  AdaptivePSPipeHolder pipeB(m.NewPipe(false));
  std::unique_ptr<AdaptivePipe> b = m.NewAdaptive(pipeB.get());
  ScriptedUserComm* comm = new ScriptedUserComm();
  datasettest::UserCommScope scope(comm);
  BreakAtObservation observer(4.0f);
  NCProgressObserver* previous = NCProgress::SetObserver(&observer);
  std::unique_ptr<PSData> result(LoadRows(*b, m, all));
  // Observer and break request are static state of NCProgress, so both are put back before the
  // checks; a leftover request could stop a later test.
  NCProgress::SetObserver(previous);
  NCProgress::ClearBreak();

  // The caller gets no data after a break, although the offsets adapted so far stay in the
  // adaptive pipe and in the pipe pair.
  EXPECT_EQ(result, nullptr);
  EXPECT_TRUE(comm->GetEntries().empty());  // a break shows nothing
  EXPECT_EQ(b->GetOffsets(), a->GetOffsets());
  EXPECT_FLOAT_EQ(b->GetResidualSS(), a->GetResidualSS());
  EXPECT_EQ(pipeB->GetTermOffsets(&m.xTerms, BlockE::XBlock), a->GetOffsets());
}

// Splits the ten rows into 4 and 6: the second load must go on from the offsets and the residual
// total of the first. The results are compared with a tolerance, as sums may round differently.
TEST(AdaptivePipeTest, TwoLoadsContinueAndNoRowsGiveNothing) {
  AdaptiveModel m(false);
  AdaptivePSPipeHolder pipeA(m.NewPipe(false));
  std::unique_ptr<AdaptivePipe> once = m.NewAdaptive(pipeA.get());
  std::unique_ptr<PSData>(LoadRows(*once, m, NewRows(m.reference.follow)));

  AdaptivePSPipeHolder pipeB(m.NewPipe(false));
  std::unique_ptr<AdaptivePipe> twice = m.NewAdaptive(pipeB.get());
  const std::vector<std::vector<float>> head(m.reference.follow.begin(), m.reference.follow.begin() + 4);
  const std::vector<std::vector<float>> tail(m.reference.follow.begin() + 4, m.reference.follow.end());
  std::unique_ptr<PSData>(LoadRows(*twice, m, NewRows(head)));
  std::unique_ptr<PSData>(LoadRows(*twice, m, NewRows(tail)));
  for (int i = 1; i <= once->GetOffsets().Size(); ++i) EXPECT_NEAR(twice->GetOffsets()[i], once->GetOffsets()[i], 1e-5);
  EXPECT_NEAR(twice->GetResidualSS(), once->GetResidualSS(), 1e-4 * once->GetResidualSS());

  ScriptedUserComm* comm = new ScriptedUserComm();
  datasettest::UserCommScope scope(comm);
  // No rows but the usual five columns, so the missing rows are the only thing unusual about this
  // input.
  const NCDataMatrix<float> none(0, 5, 0.0f);
  const NCIntegralVector<unsigned long, 0> noIDs;
  EXPECT_EQ(twice->Load(&none, &m.variables, &noIDs, 0.5f, false, nullptr, nullptr, false), nullptr);
  EXPECT_TRUE(comm->GetEntries().empty());
}

TEST(AdaptivePipeTest, CopyOwnsItsPartsAndOutlivesItsSource) {
  AdaptiveModel m(true);
  AdaptivePSPipeHolder pipe(m.NewPipe(true));
  // Taken while only the holder uses the pair, as the base for the counts below.
  const int uses = pipe->GetUseCount();
  std::unique_ptr<AdaptivePipe> source = m.NewAdaptive(pipe.get());
  source->SetLambda(0.4f);
  std::unique_ptr<PSData>(LoadRows(*source, m, NewRows({m.reference.follow[0]})));
  auto copy = std::make_unique<AdaptivePipe>(*source);
  AdaptivePipe assigned(*copy);
  assigned = *source;
  // Source, copy and assigned each hold one use. The assignment must give back the use it
  // replaces, or the count would be one too high.
  EXPECT_EQ(pipe->GetUseCount(), uses + 3);
  const std::string state = SavedState(*source);
  source.reset();
  EXPECT_EQ(SavedState(*copy), state);
  // Adapts the copy by one more row; assigned must not notice, which the state comparison below
  // confirms.
  std::unique_ptr<PSData> result(LoadRows(*copy, m, NewRows({m.reference.follow[1]})));
  EXPECT_NE(result, nullptr);
  copy.reset();
  EXPECT_EQ(SavedState(assigned), state);
  // Only assigned is left, next to the holder.
  EXPECT_EQ(pipe->GetUseCount(), uses + 1);
}

TEST(AdaptivePipeTest, EstimatedLambdaMatchesTheGridSearch) {
  AdaptiveModel m(false);
  AdaptivePSPipeHolder pipe(m.NewPipe(false));
  // Only V4 is estimated, the term whose offsets do not depend on the loadings, so a simple grid
  // search can serve as the reference.
  ColumnTerms v4;
  v4.AppendTerm(m.xTerms[m.v4Column]);
  const NCDataVector<float> before = pipe->GetTermOffsets(&m.xTerms, BlockE::XBlock);
  const NewRows rows(m.reference.estimation);
  float lambda = -1.0f;
  {
    // The inner block ends the estimator's life before the offsets are compared, so they are
    // checked after its destructor has run.
    AdaptiveLambdaEstimator estimator(pipe.get(), &m.P, &v4, &m.project.variables, nullptr);
    // A lambda outside 0 to 1 gives a huge value in place of an error, which steers a minimising
    // search back into the range.
    EXPECT_FLOAT_EQ(estimator.Evaluate(1.5f), 1.5e30f);
    EXPECT_FLOAT_EQ(estimator.Evaluate(-0.5f), 1.5e30f);
    lambda =
        estimator.GetLambda(&rows.values, &m.project, &m.variables, &rows.ids, 0.5f, false, nullptr, nullptr, false);
  }
  EXPECT_NEAR(lambda, m.reference.bestLambda, 0.01);
  // The estimator gives the pipe pair its offsets back.
  EXPECT_EQ(pipe->GetTermOffsets(&m.xTerms, BlockE::XBlock), before);
}

// Reaches the window state of an auto-adaptive pipe.
class AutoAdaptiveProbe : public AutoAdaptivePipe {
public:
  using AutoAdaptivePipe::AutoAdaptivePipe;
  // Gives the three trials their totals but one and the same history, so that only the totals can
  // make a difference.
  void SetWindowTotals(float lower, float current, float upper) {
    m_lowerTotal = lower;
    m_currentTotal = current;
    m_upperTotal = upper;
    m_lowerHistory = m_currentHistory = m_upperHistory = {1.0f};
  }
};

// With no adapting terms the three trials give the same residual, so the
// totals before the observation decide.
TEST(AutoAdaptivePipeTest, LambdaStepsTowardsTheBetterTrial) {
  // Totals are residuals, so smaller is better. From a lambda of 0.1, totals of 4, 10 and 5 step
  // down to 0.09, while 5, 10 and 5 step up to 0.11, because a tie between the outer trials goes
  // to the upper one. A trial that only equals the current one moves nothing.
  const struct {
    const char* name;
    float lower, current, upper;
    float expected;
  } cases[] = {
      {"equal trials both better: up", 5, 10, 5, 0.1f * 1.1f},
      {"lower strictly better: down", 4, 10, 5, 0.1f * 0.9f},
      {"upper better: up", 6, 10, 5, 0.1f * 1.1f},
      {"current best: kept", 11, 10, 12, 0.1f},
      {"current equal to both: kept", 10, 10, 10, 0.1f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdaptiveModel m(false);
    AdaptivePSPipeHolder pipe(m.NewPipe(false));
    const ColumnTerms none;
    // A window of one observation, with bounds of 0 and 1 that are too wide to limit a single
    // step.
    AutoAdaptiveProbe adaptive(pipe.get(), &m.project, m.P, &none, &m.project.variables, nullptr, 1, 0.0f, 1.0f);
    adaptive.SetWindowTotals(c.lower, c.current, c.upper);
    std::unique_ptr<PSData>(LoadRows(adaptive, m, NewRows({m.reference.follow[0]})));
    EXPECT_FLOAT_EQ(adaptive.GetLambda(), c.expected);
  }
}

// Three trials share one pipe pair, so the pair must be left with the offsets of the current trial
// and not those of the last one run.
TEST(AutoAdaptivePipeTest, AdaptsWithinItsBoundsAndLeavesTheCurrentOffsetsInThePipe) {
  AdaptiveModel m(false);
  AdaptivePSPipeHolder pipe(m.NewPipe(false));
  AutoAdaptivePipe adaptive(pipe.get(), &m.project, m.P, &m.xTerms, &m.project.variables, nullptr, 3, 0.05f, 0.6f);
  adaptive.SetLambda(0.3f);
  const NewRows rows(m.reference.estimation);
  std::unique_ptr<PSData> result(LoadRows(adaptive, m, rows));
  ASSERT_NE(result, nullptr);
  EXPECT_GE(adaptive.GetLambda(), 0.05f);
  EXPECT_LE(adaptive.GetLambda(), 0.6f);
  EXPECT_EQ(pipe->GetTermOffsets(&m.xTerms, BlockE::XBlock), adaptive.GetOffsets());
  NCDataMatrix<float> history;
  NCDataVector<float> lambdas;
  adaptive.GetOffsetVectorsAndLambda(history, lambdas);
  EXPECT_EQ(lambdas.Size(), 40);
  // The bounds must hold at each observation, not just at the end.
  for (float l : lambdas) {
    EXPECT_GE(l, 0.05f);
    EXPECT_LE(l, 0.6f);
  }
}

// ---- the stored state ----------------------------------------------------

TEST(AdaptivePipeStateTest, StateRoundTripsByteForByte) {
  for (bool pls : {false, true}) {
    SCOPED_TRACE(pls ? "PLS" : "PCA");
    AdaptiveModel m(pls);
    AdaptivePSPipeHolder pipe(m.NewPipe(pls));
    std::unique_ptr<AdaptivePipe> adaptive = m.NewAdaptive(pipe.get());
    adaptive->SetLambda(0.25f);
    std::unique_ptr<PSData>(LoadRows(*adaptive, m, NewRows(m.reference.follow)));
    const std::string state = SavedState(*adaptive);
    {
      std::istringstream in(state, std::ios::binary);
      InputStreamDirectory dir(in);
      // Entry 2 is absent, not empty, for PCA.
      EXPECT_EQ(dir.GetInput(2) != nullptr, pls);  // W only for PLS
    }
    std::istringstream in(state, std::ios::binary);
    AdaptivePipe back(pipe.get(), &m.project, &m.project.variables, in);
    // Reading must stop exactly at the end of the record, because a derived pipe's record follows
    // directly after it in the same stream.
    EXPECT_EQ(static_cast<std::size_t>(in.tellg()), state.size());
    EXPECT_EQ(SavedState(back), state);
    EXPECT_FLOAT_EQ(back.GetLambda(), 0.25f);
    EXPECT_FLOAT_EQ(back.GetResidualSS(), adaptive->GetResidualSS());

    // The auto-adaptive record follows the base record.
    AutoAdaptivePipe tuned(pipe.get(), &m.project, m.P, &m.xTerms, &m.project.variables, m.W.get(), 4, 0.0f, 1.0f);
    std::unique_ptr<PSData>(LoadRows(tuned, m, NewRows(m.reference.follow)));
    const std::string autoState = SavedState(tuned);
    std::istringstream autoIn(autoState, std::ios::binary);
    // The constructor reads both records in the order they were saved: the base record, then its
    // own.
    AutoAdaptivePipe autoBack(pipe.get(), &m.project, &m.project.variables, autoIn);
    EXPECT_EQ(SavedState(autoBack), autoState);
    EXPECT_EQ(autoBack.GetWindowLength(), 4);
  }
}

// Saved observations keep their fixed data (here the lagged values) and
// terms, so a pipe read back replays them as the original does.
TEST(AdaptivePipeStateTest, SavedObservationsWithFixedDataReadBackAndReplay) {
  // The lagged term gives the saved observations fixed data to store.
  AdaptiveModel m(false, true);
  AdaptivePSPipeHolder pipeA(m.NewPipe(false));
  AutoAdaptivePipe original(pipeA.get(), &m.project, m.P, &m.xTerms, &m.project.variables, nullptr, 3, 0.0f, 1.0f);
  original.SetLambda(0.4f);
  const std::vector<std::vector<float>> head(m.reference.estimation.begin(), m.reference.estimation.begin() + 20);
  std::unique_ptr<PSData>(LoadRows(original, m, NewRows(head)));
  const std::string state = SavedState(original);

  AdaptivePSPipeHolder pipeB(m.NewPipe(false));
  // A fresh pipe pair starts with the training offsets, so it gets the adapted ones here;
  // otherwise the two pairs would begin the second half from different places.
  pipeB->SetTermOffsets(&m.xTerms, &original.GetOffsets(), BlockE::XBlock);
  std::istringstream in(state, std::ios::binary);
  AutoAdaptivePipe back(pipeB.get(), &m.project, &m.project.variables, in);
  EXPECT_EQ(SavedState(back), state);

  const std::vector<std::vector<float>> tail(m.reference.estimation.begin() + 20, m.reference.estimation.end());
  std::unique_ptr<PSData>(LoadRows(original, m, NewRows(tail)));
  std::unique_ptr<PSData>(LoadRows(back, m, NewRows(tail)));
  // Comparing the whole state after 20 more rows also covers the saved observations, which the
  // offsets alone might not show to be different.
  EXPECT_EQ(SavedState(back), SavedState(original));
}

// A base record of the given version with the entries of a saved state.
std::string BaseRecordWithVersion(const std::string& saved, std::uint16_t version) {
  std::istringstream in(saved, std::ios::binary);
  InputStreamDirectory source(in);
  std::ostringstream out(std::ios::binary);
  OutputStreamDirectory dir(out, 7);
  WriteTwoBytes(&version, 1, dir.GetOutput(0));
  for (unsigned short id = 1; id <= 6; ++id)
    if (std::istream* entry = source.GetInput(id)) {
      // An entry missing in the source, such as W for PCA, is left out here as well.
      std::string bytes(source.GetEntrySize(id), '\0');
      entry->read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      dir.GetOutput(id).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
  // The directory must be closed before the bytes are taken from the stream.
  dir.Close();
  return out.str();
}

TEST(AdaptivePipeStateTest, NewerVersionsAreRefusedWithTheirMessage) {
  AdaptiveModel m(false);
  AdaptivePSPipeHolder pipe(m.NewPipe(false));
  const int uses = pipe->GetUseCount();
  std::unique_ptr<AdaptivePipe> adaptive = m.NewAdaptive(pipe.get());
  const std::string saved = SavedState(*adaptive);

  std::istringstream newer(BaseRecordWithVersion(saved, 2), std::ios::binary);
  try {
    AdaptivePipe refused(pipe.get(), &m.project, &m.project.variables, newer);
    // Reached only if the constructor did not throw.
    ADD_FAILURE() << "version 2 was read";
  } catch (const NCError& e) {
    EXPECT_STREQ(e.Why(), "Could not read adaptive model settings");
  }

  std::ostringstream autoRecord(std::ios::binary);
  // The base record has version 1 and is accepted, so the refusal must come from the second
  // record; its own message, worded differently from the base one, proves it.
  autoRecord << BaseRecordWithVersion(saved, 1);
  {
    OutputStreamDirectory dir(autoRecord, 14);
    const std::uint16_t version = 2;
    WriteTwoBytes(&version, 1, dir.GetOutput(0));
    dir.Close();
  }
  std::istringstream autoIn(autoRecord.str(), std::ios::binary);
  try {
    AutoAdaptivePipe refused(pipe.get(), &m.project, &m.project.variables, autoIn);
    ADD_FAILURE() << "version 2 was read";
  } catch (const NCError& e) {
    EXPECT_STREQ(e.Why(), "Could not load adaptive model settings.");
  }

  // A record cut short is refused too.
  std::istringstream cut(saved.substr(0, saved.size() / 2), std::ios::binary);
  EXPECT_THROW(AdaptivePipe(pipe.get(), &m.project, &m.project.variables, cut), NCError);
  // Every refusal gives its use of the pipe pair back.
  adaptive.reset();
  EXPECT_EQ(pipe->GetUseCount(), uses);
}

}  // namespace
