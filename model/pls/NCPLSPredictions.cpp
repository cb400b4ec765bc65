/*
 * Applies a fitted PLS model to the observations of a data set, giving scores, X residuals and Y
 * predictions, plus predictions per cross-validation round. The constructor runs Predict on
 * request, which fills the score rows and the cross-validated score sets that the getters later
 * combine with loadings. Those loadings are read from the model again at each computation, so the
 * stored scores hold only while the model keeps the components they were made with. Sums are
 * formed in the model's own units, and GetYPredCV goes back through the project's pipe only when
 * asked.
 */
#include "model/pls/NCPLSPredictions.h"

#include <memory>
#include <set>

#include "model/batch/NCBatchModel.h"
#include "model/pls/NCPLSModel.h"
#include "model/project/ModelProject.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/projection/NCPLS.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "platform/win/Resources.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerms.h"

namespace {

const OvStringResource kPLSPredictionStrings[] = {
    {10194, "Predictions are not available."},
};
// The count is derived from the array, so an entry added above is registered without a change
// here.
const OvStringResourceRegistrar kRegisterPLSPredictionStrings(
    kPLSPredictionStrings, sizeof kPLSPredictionStrings / sizeof kPLSPredictionStrings[0]);

// An observation gets a score for a component only while its missing X
// values stay within this fraction of the X columns.
constexpr float kPLSPredictionTolerance = 0.9999f;

}  // namespace

NCPLSPredictions::NCPLSPredictions(const NCPLSModel* model, const PSData* data, int number, ModelProject* owner,
                                   const NCPredictionOptions* givenOptions, const char* givenTitle, bool compute)
    : PredictivePredictions(model, number, data, owner, givenOptions, givenTitle), plsModel(model) {
  // One row per component and one column per observation. It starts without rows because Predict
  // appends to it.
  tPrim = NCDataMatrix<float>(0, SizeObservations(), 0.0f);
  if (compute) Predict();
}

// The copy points at the same model, which neither object deletes, so the model has to outlive
// both.
NCPLSPredictions::NCPLSPredictions(const NCPLSPredictions& other)
    : PredictivePredictions(other),
      yPredictions(other.yPredictions),
      xResiduals(other.xResiduals),
      plsModel(other.plsModel),
      batchY(other.batchY) {}

NCPLSPredictions& NCPLSPredictions::operator=(const NCPLSPredictions& other) {
  if (this == &other) return *this;
  PredictivePredictions::operator=(other);
  yPredictions = other.yPredictions;
  xResiduals = other.xResiduals;
  plsModel = other.plsModel;
  batchY = other.batchY;
  return *this;
}

NCPLSPredictions::~NCPLSPredictions() = default;

// Needs tPrim without rows, since the scores are appended and row i must belong to component i for
// the getters.
void NCPLSPredictions::Predict() {
  const PredictiveModel& predictive = *plsModel;
  const NCDataMatrix<float> C = predictive.GetC();
  const NCDataMatrix<float> P = plsModel->GetP(TriState::No);
  const NCDataMatrix<float> W = predictive.GetW(TriState::No);
  NCPLSPred kernel(xData, W, P, C, kPLSPredictionTolerance);
  const int A = plsModel->GetComponents();
  const int R = cvRounds;
  const int N = xData.SizeRows();
  // The R * A steps count the loadings gathered per round and component, the last A the components
  // of the full model: 7 rounds and 3 components give 21 + 3 = 24.
  NCProgress progress("Calculating Predictions.", 0.0f, static_cast<float>(R * A + A), false, false, true,
                      nullptr);
  float step = 0.0f;

  if (R >= 1 && A >= 1) {
    // Element i - 1 collects the scores of component i, one row per round and one column per
    // observation.
    tCVSets.assign(static_cast<std::size_t>(A), NCDataMatrix<float>(0, N, 0.0f));
    const int M = predictive.SizeYTerms();
    for (int r = 1; r <= R; ++r) {
      // The model keeps its cross-validated loadings per component with a row per round. They are
      // regrouped here per round with a row per component, the form in which the kernel takes
      // them.
      NCDataMatrix<float> roundP(0, P.SizeColumns(), 0.0f), roundW(0, W.SizeColumns(), 0.0f),
          roundC(0, C.SizeColumns(), 0.0f);
      for (int i = 1; i <= A; ++i) {
        const NCDataMatrix<float> pSet = plsModel->GetPCVSet(i, TriState::No);
        const NCDataMatrix<float> wSet = predictive.GetWCVSet(i, TriState::No);
        const NCDataMatrix<float>* cSet = predictive.GetCCVSet(i);
        // A round the model does not have gives missing scores.
        roundP.push_back(r <= pSet.SizeRows() ? pSet[r] : NCDataVector<float>(P.SizeColumns(), NCMisVal<float>));
        roundW.push_back(r <= wSet.SizeRows() ? wSet[r] : NCDataVector<float>(W.SizeColumns(), NCMisVal<float>));
        roundC.push_back(cSet != nullptr && r <= cSet->SizeRows() ? (*cSet)[r]
                                                                  : NCDataVector<float>(C.SizeColumns(), NCMisVal<float>));
        progress.SetValue(++step);
      }
      // The round kernel gets the address of this copy, so xData stays unchanged for the next
      // round and for the residuals below.
      NCDataMatrix<float> roundX = xData;
      NCDataMatrix<float> roundY(N, M, 0.0f);
      NCPLSPred roundKernel(false, &roundX, &roundY, roundW, roundP, roundC, kPLSPredictionTolerance);
      for (int i = 1; i <= A && roundKernel.GetCompComputed() < roundKernel.GetMaxComp(); ++i) {
        roundKernel.CalcNextComponent();
        tCVSets[static_cast<std::size_t>(i - 1)].push_back(roundKernel.GetTPred());
      }
    }
  }

  // These starting values are also the result for a model without components: the residuals are X
  // itself and the predictions zero.
  components = 0;
  xResiduals = xData;
  yPredictions = NCDataMatrix<float>(N, predictive.SizeYTerms(), 0.0f);
  while (kernel.GetCompComputed() < kernel.GetMaxComp()) {
    kernel.CalcNextComponent();
    tPrim.push_back(kernel.GetTPred());
    ++components;
    // Overwritten on each pass, so only the residuals after the last component are kept;
    // GetRawXResiduals rebuilds those of smaller counts.
    xResiduals = *kernel.GetXResiduals();
    yPredictions = *kernel.GetYPred();
    progress.SetValue(++step);
  }

  // The maturity of the new observations as the batch model treats it,
  // which the batch pipe segment has already applied to the observed Y: what
  // the predictions are aligned on.
  batchY = NCDataVector<float>();
  if (dynamic_cast<const NCBatchModel*>(plsModel) != nullptr) {
    batchY = NCDataVector<float>(N, NCMisVal<float>);
    // Without the pipe to take the scaling off, the scores stand and the
    // maturity stays missing: nothing can be aligned, which the alignment
    // says when asked.
    try {
      const NCDataMatrix<float> Y = PredictivePredictions::GetYVariables(true, true);
      // Only the first Y column is taken, and only when it has a value for each of the N
      // observations.
      if (Y.SizeColumns() >= 1 && Y.SizeRows() == N) batchY = Y.GetColumn(1);
    } catch (const NCError&) {
    }
  }
}

const BatchAligner* NCPLSPredictions::GetBatchAligner() const {
  const auto* batch = dynamic_cast<const NCBatchModel*>(plsModel);
  return batch != nullptr ? batch->GetBatchAligner() : nullptr;
}

// Subtracts the product of scores and loadings of each component from X. With 3 components, a = 2
// gives X - t1p1' - t2p2', a = 3 returns the stored matrix, and a = 5 stops at the last score row.
NCDataMatrix<float> NCPLSPredictions::GetRawXResiduals(int a) const {
  if (a <= 0) return xData;
  if (a == components) return xResiduals;
  NCDataMatrix<float> E = xData;
  const NCDataMatrix<float> P = plsModel->GetP(TriState::No);
  for (int i = 1; i <= a && i <= tPrim.SizeRows() && i <= P.SizeRows(); ++i) E.AddVprimV(tPrim[i], P[i], -1.0f);
  return E;
}

// Sums scores times Y loadings over the first a components, stopping at the last one available.
// Zero or less gives a matrix of zeros.
NCDataMatrix<float> NCPLSPredictions::GetRawYPredictions(int a) const {
  const NCDataMatrix<float> C = static_cast<const PredictiveModel&>(*plsModel).GetC();
  NCDataMatrix<float> Y(SizeObservations(), C.SizeColumns(), 0.0f);
  for (int i = 1; i <= a && i <= tPrim.SizeRows() && i <= C.SizeRows(); ++i) Y.AddVprimV(tPrim[i], C[i], 1.0f);
  return Y;
}

// Returns one row per observation and one column per cross-validation round for Y term m.
// Observations that belong to the model stay missing.
NCDataMatrix<float> NCPLSPredictions::GetYPredCV(int a, int m, TriState::State unscaled,
                                                 TriState::State untransformed) const {
  const MatrixID id(a, MatrixID::CVYPredictions, m);
  NCDataMatrix<float> result;
  if (const NCDataMatrix<float>* cached = GetCachedMatrix(id)) {
    result = *cached;
  } else {
    const int N = SizeObservations();
    const int R = tCVSets.empty() ? 0 : tCVSets.front().SizeRows();
    result = NCDataMatrix<float>(N, R, NCMisVal<float>);
    bool anyOutside = false;
    // An observation past the end of inModel counts as outside the model, here and in the loops
    // below.
    for (int j = 1; j <= N; ++j) anyOutside = anyOutside || !(j <= inModel.Size() && inModel[j]);
    const PredictiveModel& predictive = *plsModel;
    // Components past the cross-validated score sets add nothing; the count
    // may come from a caller's text and be anything.
    const int sets = static_cast<int>(tCVSets.size());
    for (int i = 1; i <= a && i <= sets; ++i) {
      const NCDataMatrix<float>* scores = GetTCVSet(i);
      const NCDataMatrix<float>* loadings = predictive.GetCCVSet(i);
      if (scores == nullptr || loadings == nullptr) continue;
      for (int r = 1; r <= R && r <= scores->SizeRows() && r <= loadings->SizeRows(); ++r) {
        if (m < 1 || m > loadings->SizeColumns()) continue;
        const float c = (*loadings)[r][m];
        for (int j = 1; j <= N && j <= scores->SizeColumns(); ++j) {
          if (j <= inModel.Size() && inModel[j]) continue;
          const float t = (*scores)[r][j];
          if (IsNCMisVal(t) || IsNCMisVal(c)) continue;
          const float current = result[j][r];
          // The first product replaces the missing start value and later ones add to it: 0.5 * 0.4
          // gives 0.2, then 1.0 * 0.3 makes 0.5. A component with a missing score or loading is
          // skipped, so a cell stays missing only when no component contributed.
          result(j, r, IsNCMisVal(current) ? t * c : current + t * c);
        }
      }
    }
    if (!anyOutside || a <= 0) {
      if (UserComm* comm = UserComm::GetUserComm())
        comm->InformUser("All observations in the predictionset also belong to the workset. \nSince YPredPScv only "
                         "can be calculated for observations not in the workset, all YPredPScv values will be "
                         "missing.",
                         "YPredCV", 84587);
    }
    for (int j = 1; j <= N; ++j)
      if (j <= inModel.Size() && inModel[j]) result.SetRow(j, NCMisVal<float>);
    // Cached before the pipe is applied, as the key holds only a and m; one entry then serves
    // every choice of scaling and transformation.
    CacheMatrix(&result, id);
  }
  const bool u = ResolveUntransformed(untransformed), s = ResolveUnscaled(unscaled);
  if ((u || s) && result.SizeColumns() > 0) {
    // Checked only on this path: in the model's own units an m out of range gives missing values
    // instead of an error.
    if (!yTerms || m < 1 || m > yTerms->Size()) throw NCError(CString(LanguageString::Get(10194)));
    const PSPipe* pipe = project != nullptr ? project->GetPSPipe(GetModelNumber()) : nullptr;
    if (pipe == nullptr) throw NCError(CString(LanguageString::Get(10194)));
    // Gives up the use of the pipe on every way out, including the throw in the loop below.
    struct PipeRelease {
      const PSPipe* pipe;
      ~PipeRelease() { pipe->DecrementUseCount(); }
    } release{pipe};
    for (int r = 1; r <= result.SizeColumns(); ++r) {
      // Each column is a different round of the same Y term, so all go back with the settings of
      // term m.
      NCDataVector<float> column = result.GetColumn(r);
      if (!pipe->Back(&column, &(*yTerms)[m], u, BlockE::YBlock, nullptr, nullptr))
        throw NCError(CString(LanguageString::Get(10194)));
      result.SetColumn(r, column);
    }
  }
  return result;
}
