#include "numeric/projection/PLSCrossValidation.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/containers/TaskTeam.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/linalg/KernelSupport.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/projection/PLSLockstepRounds.h"
#include "numeric/projection/ProjectionKernels.h"
#include "numeric/projection/ProjectionStrings.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"

namespace {

typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;

}  // namespace

PLSCrossValidation::PLSCrossValidation(NCPLS* model, int groups, const Groups* observationGroups) : m_model(model) {
  if (model == nullptr) throw NCError(CString("PLS cross-validation needs a model."));
  const int N = model->GetXResiduals()->SizeRows();
  const int K = model->GetXResiduals()->SizeColumns();
  const int M = model->GetYResiduals()->SizeColumns();
  m_groupCount = std::min(groups, N);
  if (m_groupCount < 1) throw NCError(CString("PLS cross-validation needs at least one group and one observation."));
  if (observationGroups != nullptr) {
    if (observationGroups->size() < N)
      throw NCError(CString("PLS cross-validation: the group vector does not cover every observation."));
    m_observationGroups = *observationGroups;
  } else {
    m_observationGroups = GetDeafultCVGroupsVector(N, m_groupCount);
  }
  m_rows = N;
  m_responses = M;
  m_WSet = ProjectionKernels::EmptyRows(K, m_groupCount);
  m_CSet = ProjectionKernels::EmptyRows(M, m_groupCount);
  m_PSet = ProjectionKernels::EmptyRows(K, m_groupCount);
  m_TSet = ProjectionKernels::EmptyRows(N, m_groupCount);
  m_TPred = Vector(N);
  m_Q2YVar = Vector(M);
  m_Q2YVarCum = Vector(M, 0.0f);
  m_SSY = Vector(groups);
}

PLSCrossValidation::PLSCrossValidation(NCPLS* model, float previousQ2TotCum, const Vector& previousQ2YVarCum,
                                       int groups, const Groups* observationGroups)
    : PLSCrossValidation(model, groups, observationGroups) {
  if (previousQ2YVarCum.size() != m_Q2YVarCum.size())
    throw NCError(CString("PLS cross-validation: the cumulative Q2 does not have one value per response."));
  m_Q2TotCum = previousQ2TotCum;
  m_Q2YVarCum = previousQ2YVarCum;
}

float PLSCrossValidation::GetQ2Lim() const { return m_model->GetXResiduals()->SizeRows() <= 100 ? 0.05f : 0.0f; }

void PLSCrossValidation::NextComponent(const Vector* w, int iterationLimit, const Vector& reference,
                                       NCProgress* progress, bool silent) {
  const Matrix& E = *m_model->GetXResiduals();
  const Matrix& F = *m_model->GetYResiduals();
  const int N = E.SizeRows();
  const int K = E.SizeColumns();
  const int M = F.SizeColumns();
  const int G = m_groupCount;
  const int a = m_model->GetComponents();
  if (w == nullptr || w->size() != K)
    throw NCError(CString("PLS cross-validation needs the weight vector of the component."));
  if (N != m_rows || M != m_responses)
    throw NCError(CString("PLS cross-validation: the model's residuals changed shape."));
  if (reference.size() < M)
    throw NCError(CString("PLS cross-validation: the reference does not have one value per response."));
  // Every group must leave observations to fit on.
  std::vector<int> groupSize(static_cast<std::size_t>(G), 0);
  for (int i = 1; i <= N; ++i) {
    const int g = m_observationGroups[i];
    if (g >= 0 && g < G) ++groupSize[static_cast<std::size_t>(g)];
  }
  for (int g = 0; g < G; ++g)
    if (groupSize[static_cast<std::size_t>(g)] >= N)
      throw NCError(CString("PLS cross-validation: a group holds every observation, nothing is left to fit on."));

  std::unique_ptr<NCProgress> own;
  if (progress == nullptr && !silent) own = std::make_unique<NCProgress>("", 0.0f, 1.0f, false, false, true, nullptr);
  NCProgress* shown = progress != nullptr ? progress : own.get();
  // The group fits poll nothing themselves: a break request is seen
  // between the rounds, and the caller discards what they made. Silent
  // rounds without a progress object poll nothing.
  const auto pollBreak = [shown] {
    if (shown != nullptr && shown->IsBreakPressed())
      throw NCError(CString(ProjectionStrings::Get(ProjectionStrings::PLSComponentAborted)), 2);
  };
  const auto showRound = [&](int g) {
    if (shown != nullptr)
      shown->SetText(ProjectionStrings::FormatRoundText(ProjectionStrings::CVRound, g + 1, G).GetString());
  };

  ProjectionKernels::ClearRows(m_WSet);
  ProjectionKernels::ClearRows(m_CSet);
  ProjectionKernels::ClearRows(m_PSet);
  ProjectionKernels::ClearRows(m_TSet);
  m_SSYOriginal = m_SSY;
  // The predicted scores and the prediction residuals are gathered in plain
  // arrays and stored at the end, each column at once: cell by cell, every
  // store would check for shared storage and update three counts.
  // An observation outside every group is predicted by no round and keeps
  // the missing value it was made with.
  const std::size_t column = static_cast<std::size_t>(N) + 1;
  std::vector<float> tPred(column, NCMisVal<float>);
  std::copy(m_TPred.begin(), m_TPred.end(), tPred.begin() + 1);
  std::vector<float> residuals(column * static_cast<std::size_t>(M), NCMisVal<float>);

  std::vector<PLSRoundData> together;
  const int* groupOf = m_observationGroups.GetPtr();
  // The model's next deflation forms the groups' sums the next component's
  // rounds start from, and its next component's read of E their first
  // pass, while they read E anyway.
  if (m_sharedPasses && G > 1 && M == 1) m_model->SetCrossValidationGroups(groupOf, G);
  // The rounds that run together are shown as the first until they end.
  showRound(0);
  pollBreak();
  if (m_sharedPasses && G > 1 && PLSLockstepRounds::Applies(E, F, *w) &&
      PLSLockstepRounds::Fit(E, F, groupOf, G, *w, iterationLimit, together,
                             M == 1 ? m_model->GetStartGroupSums(groupOf, G) : nullptr,
                             M == 1 ? m_model->GetRoundsFirstPass(groupOf, G) : nullptr)) {
    pollBreak();
    for (int g = 0; g < G; ++g) {
      if (g > 0) showRound(g);
      MergeRound(g, together[static_cast<std::size_t>(g)], *w, a == 1, tPred);
    }
    std::vector<const PLSRoundData*> all;
    for (const PLSRoundData& round : together) all.push_back(&round);
    PredictionResiduals(all, residuals);
  } else if (NCMultiThreading::ThreadingControl::TeamSize() > 1 && G > 1) {
    // One task per group, each serial inside, so the numbers are those of
    // the rounds in order. A task only reads what it is given and copies
    // nothing it shares with another (use counts are plain integers): the
    // row selections, which share their rows with the model's residuals,
    // are made and dropped by blocks of rows around the rounds, and the
    // start vectors are copied here; the group fits report no progress.
    const std::size_t groups = static_cast<std::size_t>(G);
    std::vector<PLSRoundData> rounds(groups);
    std::vector<Matrix> trainX, trainY, testX;
    E.SplitRowsByGroup(groupOf, G, &testX, &trainX);
    F.SplitRowsByGroup(groupOf, G, nullptr, &trainY);
    std::vector<Vector> start(groups);
    for (std::size_t g = 0; g < groups; ++g) {
      rounds[g].testRows.reserve(static_cast<std::size_t>(testX[g].SizeRows()));
      rounds[g].trainRows.reserve(static_cast<std::size_t>(trainX[g].SizeRows()));
      start[g] = *w;
      start[g].ForceUnlink();
    }
    for (int i = 1; i <= N; ++i)
      for (std::size_t g = 0; g < groups; ++g)
        (groupOf[i] == static_cast<int>(g) ? rounds[g].testRows : rounds[g].trainRows).push_back(i);
    // The text names the round the calling thread works on.
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> lastShown{0};
    NCMultiThreading::RunTasks(G, [&](int task) {
      if (std::this_thread::get_id() == caller && task != lastShown.load()) {
        showRound(task);
        lastShown.store(task);
      }
      // The break flag is process-wide: any thread may read it.
      pollBreak();
      const std::size_t g = static_cast<std::size_t>(task);
      FitRound(rounds[g], trainX[g], trainY[g], testX[g], &start[g], iterationLimit, nullptr, true);
    });
    if (lastShown.load() != G - 1) showRound(G - 1);
    std::vector<const PLSRoundData*> all;
    for (int g = 0; g < G; ++g) {
      MergeRound(g, rounds[static_cast<std::size_t>(g)], *w, a == 1, tPred);
      all.push_back(&rounds[static_cast<std::size_t>(g)]);
    }
    PredictionResiduals(all, residuals);
    E.ReleaseRowsByGroup(groupOf, G, &testX, &trainX);
    F.ReleaseRowsByGroup(groupOf, G, nullptr, &trainY);
  } else {
    for (int g = 0; g < G; ++g) {
      if (g > 0) {
        showRound(g);
        pollBreak();
      }
      PLSRoundData round;
      const Matrix testX = ProjectionKernels::SelectRows(E, m_observationGroups, g, true, &round.testRows);
      const Matrix trainX = ProjectionKernels::SelectRows(E, m_observationGroups, g, false, &round.trainRows);
      const Matrix trainY = ProjectionKernels::SelectRows(F, m_observationGroups, g, false);
      FitRound(round, trainX, trainY, testX, w, iterationLimit, shown, silent);
      MergeRound(g, round, *w, a == 1, tPred);
      PredictionResiduals({&round}, residuals);
    }
  }
  m_TPred.SetRange(1, tPred.data() + 1, N);
  m_predictionResiduals.swap(residuals);

  // Each response's PRESS in observation order, as the matrix's column
  // sums of squares would give it; missing when nothing was predicted.
  std::vector<double> pressOf(static_cast<std::size_t>(M) + 1, 0.0);
  for (int m = 1; m <= M; ++m) {
    const float* r = m_predictionResiduals.data() + column * static_cast<std::size_t>(m - 1);
    std::size_t present = 0;
    const double sum = NCPresentSumOfSquares(r + 1, static_cast<std::size_t>(N), 0.0, present);
    pressOf[static_cast<std::size_t>(m)] = present != 0 ? sum : NCMisVal<double>;
  }
  const std::vector<double> ssOf = F.GetColumnsSS(0.0);
  double press = 0.0;
  for (int m = 1; m <= M; ++m) {
    const double pressM = pressOf[static_cast<std::size_t>(m)];
    const double ssM = ssOf[static_cast<std::size_t>(m)];
    if (pressM != -99.0) press += pressM;
    if (ssM >= ProjectionKernels::kTinySS) {
      if (pressM == -99.0) {
        // No observation of the variable was predicted.
        m_Q2YVar(m, NCMisVal<float>);
        continue;
      }
      const double ratio = pressM / ssM;
      m_Q2YVar(m, NCFiniteOrMisVal<float>((ssM - pressM) / ssM));
      m_Q2YVarCum(m, NCFiniteOrMisVal<float>(1.0 - (1.0 - m_Q2YVarCum[m]) * std::min(ratio, 1.1)));
    } else {
      m_Q2YVar(m, 0.0f);
      const float r = reference[m];
      m_Q2YVarCum(m, r >= ProjectionKernels::kTinySS && r != NCMisVal<float> ? 1.0f : 0.0f);
    }
  }
  const double ss = F.GetSS();
  if (ss < ProjectionKernels::kTinySS) {
    m_Q2Tot = 0.0f;
    m_Q2TotCum = 1.0f;
  } else {
    m_Q2Tot = NCFiniteOrMisVal<float>((ss - press) / ss);
    m_Q2TotCum = NCFiniteOrMisVal<float>(1.0 - (1.0 - m_Q2TotCum) * std::min(press / ss, 1.1));
  }
}

PLSCrossValidation::Matrix PLSCrossValidation::GetYPredResiduals() const {
  Matrix residuals(m_rows, m_responses, NCMisVal<float>);
  if (m_predictionResiduals.empty()) return residuals;
  const std::size_t column = static_cast<std::size_t>(m_rows) + 1;
  for (int m = 1; m <= m_responses; ++m)
    residuals.SetColumn(m, m_predictionResiduals.data() + column * static_cast<std::size_t>(m - 1));
  return residuals;
}

void PLSCrossValidation::FitRound(PLSRoundData& round, const Matrix& trainX, const Matrix& trainY,
                                  const Matrix& testX, const Vector* w, int iterationLimit, NCProgress* shown,
                                  bool silent) {
  round.ssyOriginal = trainY.GetSS();
  NCPLS fit(&trainX, &trainY, iterationLimit);
  fit.NextComponent(shown, w, silent, false);
  // Only the sum of squares of the group fit's Y residuals is looked at:
  // neither its X nor its Y residuals are formed.
  round.trainT = (*fit.GetTprim())[1];
  round.w = (*fit.GetWprim())[1];
  round.c = (*fit.GetCprim())[1];
  round.p = (*fit.GetPprim())[1];
  round.ssy = ProjectionKernels::ResidualSS(trainY, round.trainT, round.c);
  ProjectionKernels::PredictFirstComponent(testX, round.w, round.c, 0.9999f, round.testT, round.yHat);
  // Formed here rather than in MergeRound, so that the rounds form theirs
  // in parallel.
  round.scores = Vector(static_cast<int>(round.trainRows.size() + round.testRows.size()));
  for (std::size_t r = 0; r < round.trainRows.size(); ++r)
    round.scores(round.trainRows[r], round.trainT[static_cast<int>(r) + 1]);
  for (std::size_t r = 0; r < round.testRows.size(); ++r)
    round.scores(round.testRows[r], round.testT[static_cast<int>(r) + 1]);
}

void PLSCrossValidation::MergeRound(int g, const PLSRoundData& round, const Vector& w, bool firstComponent,
                                    std::vector<float>& tPred) {
  const int N = m_model->GetYResiduals()->SizeRows();
  if (firstComponent) m_SSYOriginal(g + 1, static_cast<float>(round.ssyOriginal));
  m_SSY(g + 1, static_cast<float>(round.ssy));
  if (round.scores.size() != N) throw NCError(CString("PLS cross-validation: a round lost its scores."));
  for (std::size_t r = 0; r < round.testRows.size(); ++r)
    tPred[static_cast<std::size_t>(round.testRows[r])] = round.testT[static_cast<int>(r) + 1];

  ProjectionKernels::AppendRow(m_WSet, round.w);
  ProjectionKernels::AppendRow(m_CSet, round.c);
  ProjectionKernels::AppendRow(m_PSet, round.p);
  ProjectionKernels::AppendRow(m_TSet, round.scores);
  if (ProjectionKernels::DotPresent(m_WSet.back(), w) < 0.0) {
    ProjectionKernels::NegateLastRow(m_WSet);
    ProjectionKernels::NegateLastRow(m_PSet);
    ProjectionKernels::NegateLastRow(m_TSet);
    ProjectionKernels::NegateLastRow(m_CSet);
    for (int i : round.testRows) {
      float& t = tPred[static_cast<std::size_t>(i)];
      if (t != NCMisVal<float>) t = -t;
    }
  }
}

void PLSCrossValidation::PredictionResiduals(const std::vector<const PLSRoundData*>& rounds,
                                             std::vector<float>& residuals) const {
  const Matrix& F = *m_model->GetYResiduals();
  const std::size_t column = static_cast<std::size_t>(F.SizeRows()) + 1;
  const int M = F.SizeColumns();
  // The rounds' observations one after another, in tasks of as many as a
  // job over independent rows takes: a task per round would wake the team
  // for a few microseconds of work each. Each task writes only the entries
  // of its own observations.
  const int rowsPerTask = NCRowsPerIndependentTask(M, F.SizeRows());
  std::vector<std::size_t> before(rounds.size() + 1, 0);  // observations of the rounds before
  for (std::size_t g = 0; g < rounds.size(); ++g) before[g + 1] = before[g] + rounds[g]->testRows.size();
  const std::size_t total = before.back();
  const std::size_t perTask = static_cast<std::size_t>(rowsPerTask);
  NCMultiThreading::RunTasks(static_cast<int>((total + perTask - 1) / perTask), [&](int task) {
    const std::size_t from = static_cast<std::size_t>(task) * perTask;
    const std::size_t to = std::min(total, from + perTask);
    std::size_t g = static_cast<std::size_t>(std::upper_bound(before.begin(), before.end(), from) - before.begin()) - 1;
    for (std::size_t at = from; at < to; ++at) {
      while (at >= before[g + 1]) ++g;
      const PLSRoundData& round = *rounds[g];
      const std::size_t r = at - before[g];
      const int i = round.testRows[r];
      const float* f = F[i].GetVector();
      const float* predicted = round.yHat.data() + r * static_cast<std::size_t>(M);
      for (int m = 1; m <= M; ++m) {
        const float p = predicted[m - 1];
        float residual;
        if (f[m] == NCMisVal<float>)
          residual = NCMisVal<float>;
        else if (p == NCMisVal<float>)
          residual = f[m];
        else
          residual = NCFiniteOrMisVal<float>(static_cast<double>(f[m]) - p);
        residuals[column * static_cast<std::size_t>(m - 1) + static_cast<std::size_t>(i)] = residual;
      }
    }
  });
}
