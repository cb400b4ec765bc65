// Fitted values, residuals, coefficients and cross-validated predictions of
// an O2PLS model for its own workset data. Only the full model predicts.
#include <cmath>
#include <memory>

#include "model/cache/MatrixCache.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/projection/NCO2PLS.h"
#include "numeric/projection/NCO2PLSPred.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "workset/pipes/BlockData.h"

namespace {

// Thrown by the GetYPred and GetXPred overloads that take a component number when it is not the
// full count.
const char kO2PLSOnlyFullPredictions[] = "OPLS/O2PLS models can only calculate predictions after the last component.";

// Each column divided by its standard deviation with divisor df; a column
// without degrees of freedom or spread becomes missing.
void StandardiseO2PLSColumns(NCDataMatrix<float>& E, int used) {
  for (int j = 1; j <= E.SizeColumns(); ++j) {
    // Counted per column, because missing cells differ between columns: 20 rows, used = 4 and one
    // missing cell leave 15 degrees of freedom.
    const int df = E.SizeRows() - used - E.GetColumnMisVal(j);
    double s = 0;
    if (df > 0) {
      const double ss = E.GetColumnSS(j, E.GetColumnMean(j));
      s = ss >= 0 ? std::sqrt(ss / df) : 0.0;
    }
    for (int i = 1; i <= E.SizeRows(); ++i) {
      if (IsNCMisVal(E[i][j])) continue;
      E(i, j, df > 0 && s > 0 && std::isfinite(s) ? NCFiniteOrMisVal<float>(E[i][j] / s) : NCMisVal<float>);
    }
  }
}

}  // namespace

NCDataMatrix<float> NCO2PLSModel::GetYPred(TriState::State unscale, TriState::State untransformed) const {
  const MatrixID id(0, MatrixID::PredictedY, 0);
  NCDataMatrix<float> Y;
  if (const NCDataMatrix<float>* cached = GetCachedMatrix(id)) {
    Y = *cached;
  } else {
    const NCO2PLSYPred predictor(&xBlock, xLoadings, xWeights, Q, Wo, Po, S, Lambda, PredictiveModel::SizeYTerms());
    Y = predictor.GetYPred();
    // Stored before the back-transformation, so the entry does not depend on the flags of
    // whichever call came first. Caching after it would hand later callers a Y that has been
    // transformed once already.
    CacheMatrix(&Y, id);
  }
  const bool u = TriState::Resolve(unscale, !options.IsScaled());
  const bool t = TriState::Resolve(untransformed, options.IsUntransformed());
  if (u || t) BackPipeVariables(Y, project, BlockE::YBlock, modelNumber, PredictiveModel::GetYTerms(), u, t, nullptr);
  return Y;
}

// Accepts -1 as a shorthand for the full model. Any other number must equal GetComponents(), so a
// two-component model takes -1 or 2 and throws for 1.
NCDataMatrix<float> NCO2PLSModel::GetYPred(int a, TriState::State unscale, TriState::State untransformed) const {
  if (a == -1) a = GetComponents();
  if (a != GetComponents()) throw NCError(CString(kO2PLSOnlyFullPredictions));
  return GetYPred(unscale, untransformed);
}

// The reverse direction of GetYPred: X is predicted from the Y block through XLambda. The result
// is not cached here, so each call computes it again.
NCDataMatrix<float> NCO2PLSModel::GetXPred(TriState::State unscale, TriState::State untransformed,
                                           TriState::State reconstruct) const {
  const NCO2PLSXPred predictor(&yBlock, Q, yWeights, xLoadings, Co, Qo, R, XLambda, SizeXTerms());
  NCDataMatrix<float> X = predictor.GetXPred();
  const bool u = TriState::Resolve(unscale, !options.IsScaled());
  const bool t = TriState::Resolve(untransformed, options.IsUntransformed());
  if (u || t) BackPipeVariables(X, project, BlockE::XBlock, modelNumber, GetXTerms(), u, t, nullptr);
  return ReconstructWavelets(reconstruct) ? ReconstructMatrix(X, 5, false, false) : X;
}

NCDataMatrix<float> NCO2PLSModel::GetXPred(int a, TriState::State unscale, TriState::State untransform,
                                           TriState::State reconstruct) const {
  if (a != GetComponents()) throw NCError(CString(kO2PLSOnlyFullPredictions));
  return GetXPred(unscale, untransform, reconstruct);
}

// X residuals after a predictive, b X-side orthogonal and c Y-side orthogonal components. The
// steps build on each other: raw residuals in model units, back-transformation, division by the
// column standard deviation, then wavelet reconstruction.
NCDataMatrix<float> NCO2PLSModel::GetXResiduals(int a, int b, int c, bool first, bool second,
                                                TriState::State standardize, TriState::State reconstruct) const {
  NCDataMatrix<float> E = GetRawXResiduals(a, b, c);
  BackPipeResiduals(E, project, BlockE::XBlock, modelNumber, GetXTerms(), first, second, nullptr);
  // Standardising follows the back-transformation so that the deviation is measured in the units
  // being returned. Centring and each removed component cost one degree of freedom: centred X with
  // a = 2, b = 1 and c = 0 gives used = 4.
  if (TriState::Resolve(standardize, !options.IsRawResiduals()))
    StandardiseO2PLSColumns(E, (IsXCentered() ? 1 : 0) + a + b + c);
  return ReconstructWavelets(reconstruct) ? ReconstructMatrix(E, 5, false, false) : E;
}

NCDataMatrix<float> NCO2PLSModel::GetYResiduals(int a, int b, int c, bool first, bool second,
                                                TriState::State standardized) const {
  NCDataMatrix<float> F = GetRawYResiduals(a, b, c);
  if (first || second)
    BackPipeResiduals(F, project, BlockE::YBlock, modelNumber, PredictiveModel::GetYTerms(), first, second, nullptr);
  if (TriState::Resolve(standardized, !options.IsRawResiduals()))
    StandardiseO2PLSColumns(F, (IsYCentered() ? 1 : 0) + a + b + c);
  return F;
}

// One-number form: a > 0 removes a predictive components together with the whole set of X-side
// orthogonal ones, while zero or less gives the Y block with no component removed.
NCDataMatrix<float> NCO2PLSModel::GetYResiduals(int a, bool unscaled, bool untransformed,
                                                TriState::State standardized) const {
  return a <= 0 ? GetYResiduals(0, 0, 0, unscaled, untransformed, standardized)
                : GetYResiduals(a, xOrthogonal, 0, unscaled, untransformed, standardized);
}

NCDataMatrix<float> NCO2PLSModel::GetRawCoefficients(int a) const {
  if (a != GetComponents()) throw NCError(CString("OPLS/O2PLS models can only calculate coefficients for the full model."));
  if (a == 0) throw NCError(CString("Coefficients can not be calculated because the model doesn't have any components."));
  return NCO2PLS::GetCoefficients(xWeights, xLoadings, Wo, Po, Lambda, S, Q);
}

// Coefficients of one cross-validation round. The weight and loading sets are stored per component
// with a row per round, so the round's rows are first gathered into one matrix per kind. Lambda is
// stored the other way, one matrix per round, hence the index round - 1.
NCDataMatrix<float> NCO2PLSModel::GetRawCVCoefficients(int round, int a) const {
  const int A = GetComponents();
  if (a != A) throw NCError(CString("OPLS/O2PLS models can only calculate coefficients for the full model."));
  const NCDataMatrix<float> W = GetCVMatrixPerCVGroup(round, A, wCVSets.get());
  const NCDataMatrix<float> P = GetCVMatrixPerCVGroup(round, A, pCVSets.get());
  const NCDataMatrix<float> QR = GetCVMatrixPerCVGroup(round, A, qSets.get());
  const NCDataMatrix<float> WoR = GetCVMatrixPerCVGroup(round, xOrthogonal, woSets.get());
  const NCDataMatrix<float> PoR = GetCVMatrixPerCVGroup(round, xOrthogonal, poSets.get());
  const NCDataMatrix<float> SR = GetCVMatrixPerCVGroup(round, xOrthogonal, sSets.get());
  const NCDataMatrix<float>* L =
      lambdaPerRound && round >= 1 && round <= static_cast<int>(lambdaPerRound->size())
          ? (*lambdaPerRound)[static_cast<std::size_t>(round - 1)].Get()
          : nullptr;
  if (L == nullptr) return NCDataMatrix<float>(SizeXTerms(), PredictiveModel::SizeYTerms(), NCMisVal<float>);
  return NCO2PLS::GetCoefficients(W, P, WoR, PoR, *L, SR, QR);
}

// Builds the predictor of one round for the given rows of X. It receives the address of X, so X
// has to stay alive while it may still be read; GetRawCVPredictionErrors holds it in a local
// variable until GetYPred has returned.
NCO2PLSYPred NCO2PLSModel::GetRawCVPredictions(int round, const NCDataMatrix<float>& X) const {
  const int A = GetComponents();
  const NCDataMatrix<float> P = GetCVMatrixPerCVGroup(round, A, pCVSets.get());
  const NCDataMatrix<float> W = GetCVMatrixPerCVGroup(round, A, wCVSets.get());
  const NCDataMatrix<float> QR = GetCVMatrixPerCVGroup(round, A, qSets.get());
  const NCDataMatrix<float> WoR = GetCVMatrixPerCVGroup(round, xOrthogonal, woSets.get());
  const NCDataMatrix<float> PoR = GetCVMatrixPerCVGroup(round, xOrthogonal, poSets.get());
  const NCDataMatrix<float> SR = GetCVMatrixPerCVGroup(round, xOrthogonal, sSets.get());
  NCDataMatrix<float> L;
  if (A >= 1 && lambdaPerRound && round >= 1 && round <= static_cast<int>(lambdaPerRound->size()) &&
      (*lambdaPerRound)[static_cast<std::size_t>(round - 1)].Get() != nullptr)
    L = *(*lambdaPerRound)[static_cast<std::size_t>(round - 1)];
  // Loadings come before weights here, and SR before L, whereas NCO2PLS::GetCoefficients takes
  // weights first and Lambda before S. The matrices share one type, so a swap would compile
  // unnoticed.
  return NCO2PLSYPred(&X, P, W, QR, WoR, PoR, SR, L, PredictiveModel::SizeYTerms());
}

// Predicts each observation with the matrices of its own cross-validation round and subtracts that
// from the observed Y. The finished matrix is kept in cvPredictionErrors and reused by later
// calls.
NCDataMatrix<float> NCO2PLSModel::GetRawCVPredictionErrors(int a) const {
  const int A = GetComponents();
  if (a != A)
    throw NCError(CString("OPLS/O2PLS models can only calculate cross validated prediction errors for the full model."));
  const int N = yBlock.SizeRows(), M = yBlock.SizeColumns();
  if (a == 0) return NCDataMatrix<float>(N, M, 0.0f);
  if (cvPredictionErrors.SizeRows() > 0) return cvPredictionErrors;
  const int G = qSets && !qSets->empty() && (*qSets)[0].Get() != nullptr ? (*qSets)[0]->SizeRows() : 0;
  NCProgress progress("Calculating CV prediction errors", 1.0f, static_cast<float>(std::max(G, 1)), false, false,
                      true, nullptr);
  NCDataMatrix<float> result(N, M, NCMisVal<float>);
  const NCIntegralVector<int, -99>* groups = observationCVGroups.get();
  for (int r = 1; r <= G; ++r) {
    std::vector<int> rows;
    for (int i = 1; i <= N; ++i) {
      // Stored groups count from 0 and rounds from 1. Without a stored group the rows are dealt
      // out in turn: with G = 7, row 1 goes to round 2, row 6 to round 7 and row 7 to round 1. A
      // round outside 1..G is not visited, so its rows stay missing.
      const int round = groups != nullptr && i <= groups->Size() ? (*groups)[i] + 1 : (i % G) + 1;
      if (round == r) rows.push_back(i);
    }
    if (rows.empty()) continue;
    NCDataMatrix<float> X(0, xBlock.SizeColumns(), 0.0f);
    for (int i : rows) X.push_back(xBlock[i]);
    const NCDataMatrix<float> predicted = GetRawCVPredictions(r, X).GetYPred();
    for (std::size_t n = 0; n < rows.size(); ++n)
      for (int j = 1; j <= M && j <= predicted.SizeColumns(); ++j) {
        // The predictor numbers its rows from 1 within this round, so its row n + 1 belongs to
        // observation rows[n].
        const float y = yBlock[rows[n]][j], p = predicted[static_cast<int>(n) + 1][j];
        result(rows[n], j, IsNCMisVal(y) || IsNCMisVal(p) ? NCMisVal<float> : y - p);
      }
    progress.SetValue(static_cast<float>(r));
  }
  cvPredictionErrors = result;
  return result;
}

// One row per Y variable and one column per component. The errors exist just for the full model,
// so columns before A stay missing; without components the matrix has no columns.
NCDataMatrix<float> NCO2PLSModel::GetCVPredictionErrorStdDev() const {
  const int M = PredictiveModel::SizeYTerms(), A = GetComponents();
  NCDataMatrix<float> result(M, A, NCMisVal<float>);
  if (A < 1) return result;
  const NCDataMatrix<float> E = GetCVPredictionErrors(A, TriState::FollowOptions, TriState::FollowOptions);
  for (int j = 1; j <= M && j <= E.SizeColumns(); ++j)
    result(j, A, NCFiniteOrMisVal<float>(E.GetColumnStdDev(j, -1.0f)));
  return result;
}
