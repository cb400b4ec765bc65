#include "model/pca/NCPCPredictions.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "model/pca/NCPCModel.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/TaskTeam.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/linalg/KernelSupport.h"
#include "numeric/projection/NCPCA.h"
#include "platform/ncutil/NCProgress.h"
#include "utilities/strings/LanguageString.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"

namespace {

// The worker threads stay off while data with missing values are
// predicted; the state before comes back on every way out.
class PCAPredictionThreads {
public:
  explicit PCAPredictionThreads(bool missingValues)
      : m_wasOn(NCMultiThreading::ThreadingControl::IsThreadingOn()) {
    if (missingValues && m_wasOn) NCMultiThreading::ThreadingControl::SetThreadingIsOn(false);
  }
  ~PCAPredictionThreads() {
    if (NCMultiThreading::ThreadingControl::IsThreadingOn() != m_wasOn)
      NCMultiThreading::ThreadingControl::SetThreadingIsOn(m_wasOn);
  }
  PCAPredictionThreads(const PCAPredictionThreads&) = delete;
  PCAPredictionThreads& operator=(const PCAPredictionThreads&) = delete;

private:
  bool m_wasOn;
};

// An observation with every X value missing gets missing scores.
constexpr float kPCAPredictionTolerance = 0.99999f;

}  // namespace

NCPCPredictions::NCPCPredictions(const NCPCModel* model, const PSData* data, int number, ModelProject* owner,
                                 const NCPredictionOptions* givenOptions, const char* givenTitle)
    : NCPredictions(model, number, data, owner, givenOptions, givenTitle), pcModel(model) {
  const BlockData* x = data != nullptr ? data->GetXData() : nullptr;
  const NCDataMatrix<float> X = x != nullptr ? x->values : NCDataMatrix<float>();
  Predict(X, model->GetP(TriState::No));
}

NCPCPredictions::NCPCPredictions(const NCPCPredictions& other)
    : NCPredictions(other), pcModel(other.pcModel), xData(other.xData), cvComponents(other.cvComponents) {}

NCPCPredictions& NCPCPredictions::operator=(const NCPCPredictions& other) {
  if (this == &other) return *this;
  NCPredictions::operator=(other);
  pcModel = other.pcModel;
  xData = other.xData;
  cvComponents = other.cvComponents;
  return *this;
}

NCPCPredictions::~NCPCPredictions() = default;

void NCPCPredictions::Predict(const NCDataMatrix<float>& X, const NCDataMatrix<float>& P) {
  NCProgress progress(LanguageString::Get(10171), 0.0f, 2.0f, false, false, true, nullptr);
  PCAPredictionThreads threads(X.GetNumMisVal() != 0);
  auto predictor = std::make_unique<NCPCAPred>(&X, &P, options.GetIterationLimit(), kPCAPredictionTolerance);
  xData = X;
  progress.SetValue(1.0f);
  // The rounds' scores are made when first asked for: a report over a
  // million rows asks for distances only, and the rounds' scores were
  // A x R rows of N beside them.
  cvComponents = pcModel->GetComponents();
  cvSetsPending = cvRounds >= 1;

  // The scores come from the scorer whole; removing the components from a
  // copy of the table here would only be thrown away (the residuals are
  // rebuilt when asked for).
  components = predictor->GetMaxComp();
  tPrim = components > 0 ? predictor->GetTPredPrim() : NCDataMatrix<float>(0, X.SizeRows(), 0.0f);
  progress.SetValue(2.0f);
}

void NCPCPredictions::MakeCVSets() const {
  const int R = cvRounds;
  const NCDataMatrix<float>& X = xData;
  NCProgress progress(LanguageString::Get(10171), 0.0f, static_cast<float>(R), false, false, true, nullptr);
  PCAPredictionThreads threads(X.GetNumMisVal() != 0);
  const int iterationLimit = options.GetIterationLimit();
  const int A = cvComponents;
  const int K = pcModel->GetP(TriState::No).SizeColumns();
  tCVSets.assign(static_cast<std::size_t>(A), NCDataMatrix<float>(0, X.SizeRows(), 0.0f));
  for (int r = 1; r <= R; ++r) {
    NCDataMatrix<float> roundP(0, K, 0.0f);
    for (int i = 1; i <= A; ++i) {
      const NCDataMatrix<float> set = pcModel->GetPCVSet(i, TriState::No);
      roundP.push_back(r <= set.SizeRows() ? set[r] : NCDataVector<float>(K, NCMisVal<float>));
    }
    NCPCAPred roundPredictor(&X, &roundP, iterationLimit, kPCAPredictionTolerance);
    const NCDataMatrix<float>& scores = roundPredictor.GetTPredPrim();
    for (int i = 1; i <= A && i <= scores.SizeRows(); ++i)
      tCVSets[static_cast<std::size_t>(i - 1)].push_back(scores[i]);
    progress.SetValue(static_cast<float>(r));
  }
}

NCDataMatrix<float> NCPCPredictions::ResidualRows(int first, int count, int a, const NCDataMatrix<float>& P) const {
  const int A = a <= 0 ? 0 : std::min({a, tPrim.SizeRows(), P.SizeRows()});
  NCDataMatrix<float> E(0, xData.SizeColumns(), 0.0f);
  E.ReserveRows(count);
  for (int i = 0; i < count; ++i) E.push_back(xData[first + i]);
  for (int c = 1; c <= A; ++c) {
    NCDataVector<float> t(count, 0.0f);
    t.SetRange(1, tPrim[c], first, count);
    E.AddVprimV(t, P[c], -1.0f);
  }
  return E;
}

NCDataMatrix<float> NCPCPredictions::GetRawXResiduals(int a) const {
  if (a <= 0) return xData;
  return ResidualRows(1, xData.SizeRows(), a, pcModel->GetP(TriState::No));
}

bool NCPCPredictions::CompleteRowsDModX(int a, const NCDataMatrix<float>& P, NCDataVector<float>& d) const {
  const int rows = xData.SizeRows();
  const int K = xData.SizeColumns();
  const int A = a <= 0 ? 0 : std::min({a, tPrim.SizeRows(), P.SizeRows()});
  if (rows == 0 || K == 0 || xData.GetNumMisVal() != 0 || P.SizeColumns() != K) return false;
  std::vector<const float*> scores(static_cast<std::size_t>(A) + 1, nullptr), loadings(scores);
  for (int c = 1; c <= A; ++c) {
    if (tPrim[c].GetNumMisVal() != 0 || tPrim[c].Size() < rows || P[c].GetNumMisVal() != 0) return false;
    scores[static_cast<std::size_t>(c)] = tPrim[c].GetVector();
    loadings[static_cast<std::size_t>(c)] = P[c].GetVector() + 1;
  }
  const bool centred = pcModel->IsXCentered();
  const int N = pcModel->SizeObservations();
  std::vector<float> out(static_cast<std::size_t>(rows) + 1, NCMisVal<float>);
  // Every row has all K values: its degrees of freedom are one of two.
  const float freedomFitted = PredictionModelCalculations::DModRowFreedom(K, A, true, N, centred);
  const float freedomNew = PredictionModelCalculations::DModRowFreedom(K, A, false, N, centred);
  std::atomic<bool> odd{false};
  const int perTask = NCRowsPerIndependentTask(K, rows);
  NCMultiThreading::RunTasks((rows + perTask - 1) / perTask, [&](int task) {
    constexpr int kRun = 64;
    std::vector<float> residuals(static_cast<std::size_t>(kRun) * static_cast<std::size_t>(K));
    const float* run[kRun];
    double sums[kRun];
    const int last = std::min(rows, (task + 1) * perTask);
    for (int i = 1 + task * perTask; i <= last && !odd.load(std::memory_order_relaxed);) {
      const int count = std::min(kRun, last - i + 1);
      for (int r = 0; r < count; ++r) {
        float* e = residuals.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(K);
        const float* x = xData[i + r].GetVector() + 1;
        std::copy(x, x + K, e);
        // The factor is formed as the rank-one update forms it (-1 t).
        for (int c = 1; c <= A; ++c)
          if (NCAddScaledFloatInPlace(e, -1.0f * scores[static_cast<std::size_t>(c)][i + r],
                                      loadings[static_cast<std::size_t>(c)], K))
            odd.store(true, std::memory_order_relaxed);
        run[r] = e;
      }
      NCRowAndColumnSquaresFloat(run, count, K, sums, nullptr);
      for (int r = 0; r < count; ++r) {
        const int row = i + r;
        const bool fitted = row <= inModel.Size() && inModel[row];
        const float D = fitted ? freedomFitted : freedomNew;
        if (D > 0.0f) out[static_cast<std::size_t>(row)] = NCFiniteOrMisVal<float>(std::sqrt(sums[r] / D));
      }
      i += count;
    }
  });
  // A residual that became missing or infinite is counted as missing by
  // the general way.
  if (odd.load()) return false;
  NCDataVector<float> made(rows, NCMisVal<float>);
  for (int i = 1; i <= rows; ++i)
    if (!IsNCMisVal(out[static_cast<std::size_t>(i)])) made(i, out[static_cast<std::size_t>(i)]);
  d = made;
  return true;
}

NCDataVector<float> NCPCPredictions::GetRawDModX(int a, const NCDataVector<float>* mpow) const {
  const int rows = xData.SizeRows();
  const NCDataMatrix<float> P = pcModel->GetP(TriState::No);
  // Complete rows are taken a few at a time through a small buffer, with
  // the bits of the residual table's rank-one updates and row sums below.
  NCDataVector<float> d;
  if (mpow == nullptr && CompleteRowsDModX(a, P, d)) return d;
  // A block's residuals at a time, built as the whole table's are, so a
  // large table's distances never hold all its residuals.
  constexpr int kRowsPerBlock = 8192;
  const bool centred = pcModel->IsXCentered();
  const int N = pcModel->SizeObservations();
  d = NCDataVector<float>(rows, 0.0f);
  for (int first = 1; first <= rows; first += kRowsPerBlock) {
    const int count = std::min(kRowsPerBlock, rows - first + 1);
    BoolVector fitted(count, false);
    for (int i = 0; i < count; ++i)
      if (first + i <= inModel.Size() && inModel[first + i]) fitted(i + 1) = true;
    const NCDataVector<float> part = CalculateDMod(ResidualRows(first, count, a, P), a, centred, N, &fitted, mpow);
    d.SetRange(first, part, 1, count);
  }
  return d;
}
