#include "model/pca/NCPCPredictions.h"

#include <algorithm>
#include <memory>

#include "model/pca/NCPCModel.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/ThreadingControl.h"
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

NCDataVector<float> NCPCPredictions::GetRawDModX(int a, const NCDataVector<float>* mpow) const {
  // A block's residuals at a time, built as the whole table's are, so a
  // large table's distances never hold all its residuals.
  constexpr int kRowsPerBlock = 8192;
  const int rows = xData.SizeRows();
  const NCDataMatrix<float> P = pcModel->GetP(TriState::No);
  const bool centred = pcModel->IsXCentered();
  const int N = pcModel->SizeObservations();
  NCDataVector<float> d(rows, 0.0f);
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
