// The response permutation test of a fitted PLS model: models fitted to
// shuffled responses show how much of the model's R2 and Q2 chance alone
// would give.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "model/pls/NCPLSModel.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/projection/NCPLS.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// Element (i, j), or missing outside the matrix.
float PermutationElement(const NCDataMatrix<float>& m, int i, int j) {
  // Indices run from 1, so an empty matrix gives missing for any (i, j) instead of a read out of
  // range.
  return i >= 1 && i <= m.SizeRows() && j >= 1 && j <= m.SizeColumns() ? m[i][j] : NCMisVal<float>;
}

// NaN and infinity become the missing value, which the code that uses these matrices and
// intercepts can test for.
float PermutationFinite(double value) {
  return std::isfinite(value) ? static_cast<float>(value) : NCMisVal<float>;
}

}  // namespace

// Fills three matrices with one row per Y term: column 1 is the model itself, column i from 2 up
// is one refit to shuffled responses. The results stay in locals until the last round is done, so
// a break or an exception leaves no half-filled matrices in the members.
bool NCPLSModel::ComputePermutationMatrices(int permutations, NCProgress& progress) const {
  const int A = components;
  const int M = SizeYTerms();
  const int count = permutations + 1;
  auto corr = std::make_unique<NCDataMatrix<float>>(M, count, NCMisVal<float>);
  auto r2 = std::make_unique<NCDataMatrix<float>>(M, count, NCMisVal<float>);
  auto q2 = std::make_unique<NCDataMatrix<float>>(M, count, NCMisVal<float>);
  const NCDataMatrix<float> q2Cum = GetQ2VYCum();
  for (int m = 1; m <= M; ++m) {
    (*corr)(m, 1, 1.0f);
    (*r2)(m, 1, GetR2VYCum(A, m));
    (*q2)(m, 1, PermutationElement(q2Cum, A, m));
  }

  // The temporary model is never written to the project.
  std::unique_ptr<NCPLSModel, void (*)(NCPLSModel*)> temporary(
      new NCPLSModel(modelNumber, project, &options, true), [](NCPLSModel* model) { model->DecrementUseCount(); });
  const int N = SizeObservations();
  // Entry 0 unused; the order is shuffled again each round, not reset.
  std::vector<int> order(static_cast<std::size_t>(N) + 1);
  // order[k] starts as k. Element 0 keeps its 0, because the shuffle starts at element 1.
  std::iota(order.begin(), order.end(), 0);
  // A fixed seed makes the sequence of shuffles repeatable; without one each call draws a new
  // seed.
  std::mt19937 generator(permutationSeeded ? permutationSeed : std::random_device{}());
  std::vector<NCDataVector<float>> centred;  // the original Y, one row per variable
  std::vector<double> means;

  for (int i = 2; i <= count; ++i) {
    // Each round starts from an emptied model and newly loaded data, so the shuffle acts on the
    // original Y and not on residuals left by the last round's components.
    temporary->Clear();
    temporary->LoadWSData();
    if (!temporary->kernel) throw NCError(CString(LanguageString::Get(10049)));
    const NCDataMatrix<float>& F = *temporary->kernel->GetYResiduals();
    // The original columns have to be taken before the first ShuffleYResiduals call; later rounds
    // reuse them.
    if (i == 2) {
      for (int m = 1; m <= M && m <= F.SizeColumns(); ++m) {
        NCDataVector<float> column = F.GetColumn(m);
        double mean = 0.0;
        column.DetrendMean(mean);
        centred.push_back(column);
        means.push_back(mean);
      }
    }
    std::shuffle(order.begin() + 1, order.end(), generator);
    temporary->kernel->ShuffleYResiduals(order.data());
    const NCDataMatrix<float>& shuffled = *temporary->kernel->GetYResiduals();
    for (int m = 1; m <= M && m <= static_cast<int>(centred.size()); ++m) {
      NCDataVector<float> column = shuffled.GetColumn(m);
      // Shuffling only moves values between rows, so the mean of the original column centres the
      // shuffled one too.
      const double mean = means[static_cast<std::size_t>(m - 1)];
      for (int k = 1; k <= column.Size(); ++k)
        if (!IsNCMisVal(column[k])) column(k, static_cast<float>(column[k] - mean));
      // The sign is dropped below: a correlation of -0.3 is as far from the original response as
      // 0.3. The model's own point sits at 1.
      const double r = centred[static_cast<std::size_t>(m - 1)].Correlation(column);
      (*corr)(m, i, r == NCMisVal<double> ? NCMisVal<float> : PermutationFinite(std::fabs(r)));
    }

    for (int k = 1; k <= A; ++k) {
      // Each component of each round takes one unit of the progress range, which ValidateModel
      // sets to permutations * A. With A = 3, round i = 3 and k = 2 cover 4 to 5.
      const float from = static_cast<float>((i - 2) * A + k - 1);
      progress.PushSubRange(from, from + 1.0f);
      bool added = false;
      try {
        added = temporary->NextComponent(&progress, true, true);
      } catch (const CancelException&) {
        // A break inside the component: the validation stops as it does
        // for one between components.
      }
      progress.PopSubRange();
      if (progress.IsBreakPressed()) return false;
      // A refit may end with fewer than A components; its R2 and Q2 are then read at the v it
      // reached.
      if (!added) break;
    }

    const int v = temporary->GetComponents();
    const NCDataMatrix<float> permutedQ2Cum = v > 0 ? temporary->GetQ2VYCum() : NCDataMatrix<float>();
    const NCDataVector<float> adjusted =
        v > 0 && options.IsAdjustedR2() ? temporary->GetR2VYAdjCum(v) : NCDataVector<float>();
    for (int m = 1; m <= M; ++m) {
      // A refit without components explains nothing, so it counts as 0. A missing value here would
      // make the term's whole intercept missing in ValidateModel.
      if (v == 0) {
        (*r2)(m, i, 0.0f);
        (*q2)(m, i, 0.0f);
        continue;
      }
      (*r2)(m, i, options.IsAdjustedR2() ? (m <= adjusted.Size() ? adjusted[m] : NCMisVal<float>)
                                         : temporary->GetR2VYCum(v, m));
      (*q2)(m, i, PermutationElement(permutedQ2Cum, v, m));
    }
  }
  permutationCorrelations = std::move(corr);
  permutationR2 = std::move(r2);
  permutationQ2 = std::move(q2);
  return true;
}

// Gives the permutation results for the chosen Y terms, with the R2 and Q2 intercepts at zero
// correlation. The matrices are kept for all Y terms, so a later call with the same number of
// permutations and other yVariables needs no refitting unless recompute is set. Returns false
// after a break or a reported error.
bool NCPLSModel::ValidateModel(NCDataMatrix<float>& correlations, NCDataMatrix<float>& r2, NCDataMatrix<float>& q2,
                               NCDataVector<float>& r2Intercepts, NCDataVector<float>& q2Intercepts,
                               int permutations, const NCIntegralVector<unsigned long, 0>* yVariables,
                               bool recompute) const {
  const int A = components;
  const int count = permutations + 1;
  const int M = SizeYTerms();
  // Kept matrices have permutations + 1 columns; another width means they belong to a different
  // number of permutations.
  if (recompute || (permutationCorrelations && permutationCorrelations->SizeColumns() != count))
    DeletePermutationMatrices();
  // Nothing the permuted fits report reaches the user.
  MuteUserCommScope silent;
  // The argument checks throw inside the try, so they are reported in the same way as a failure in
  // the refits.
  try {
    if (permutations < 1) throw NCError(CString("The number of permutations must be at least 1."));
    if (A < 1) throw NCError(CString("The model has no components to validate."));
    r2Intercepts = NCDataVector<float>(M, NCMisVal<float>);
    q2Intercepts = NCDataVector<float>(M, NCMisVal<float>);
    if (!permutationCorrelations || !permutationR2 || !permutationQ2) {
      DeletePermutationMatrices();
      NCProgress progress("", 0.0f, static_cast<float>(permutations * A), false, true, true, nullptr);
      if (!ComputePermutationMatrices(permutations, progress)) {
        DeletePermutationMatrices();
        return false;
      }
    }
    const NCDataMatrix<float>& corr = *permutationCorrelations;
    const NCDataMatrix<float>& pr2 = *permutationR2;
    const NCDataMatrix<float>& pq2 = *permutationQ2;
    // The slope is sxr / sxx with x and y measured from column 1. With the model at (1, 0.8) and
    // refits at (0.2, 0.3) and (0.4, 0.4), sxx = 0.64 + 0.36 = 1 and sxr = 0.4 + 0.24 = 0.64, so
    // the intercept is 0.8 - 1 * 0.64 = 0.16.
    for (int m = 1; m <= M && m <= corr.SizeRows(); ++m) {
      // Lines through the model's own point; missing pairs are skipped.
      double sxx = 0.0, sxr = 0.0, sxq = 0.0;
      bool r2Missing = false, q2Missing = false;
      for (int j = 2; j <= corr.SizeColumns(); ++j) {
        if (IsNCMisVal(corr[m][j])) continue;
        const double x = static_cast<double>(corr[m][j]) - corr[m][1];
        sxx += x * x;
        // A missing correlation drops just its pair, but a missing R2 or Q2 makes that term's
        // whole intercept missing, since sxx already includes the pair and serves both lines.
        if (IsNCMisVal(pr2[m][j]) || IsNCMisVal(pr2[m][1]))
          r2Missing = true;
        else
          sxr += x * (static_cast<double>(pr2[m][j]) - pr2[m][1]);
        if (IsNCMisVal(pq2[m][j]) || IsNCMisVal(pq2[m][1]))
          q2Missing = true;
        else
          sxq += x * (static_cast<double>(pq2[m][j]) - pq2[m][1]);
      }
      // Without any spread in the correlations there is no slope, and the intercepts stay missing.
      // The negated test also catches NaN.
      if (!(sxx > 0.0)) continue;
      if (!r2Missing) r2Intercepts(m, PermutationFinite(pr2[m][1] - corr[m][1] * (sxr / sxx)));
      if (!q2Missing) q2Intercepts(m, PermutationFinite(pq2[m][1] - corr[m][1] * (sxq / sxx)));
    }

    // The rows of the Y terms asked for, in Y-term order.
    std::vector<int> rows;
    const ColumnTerms* terms = GetYTerms();
    for (int m = 1; m <= M; ++m) {
      // A null list keeps every Y term; otherwise a term is kept when its first mother variable is
      // in the list, so several terms of one variable are all kept.
      if (yVariables != nullptr) {
        const unsigned long mother = terms != nullptr && m <= terms->Size() ? (*terms)[m].GetMotherVariable(1) : 0;
        if (std::find(yVariables->begin(), yVariables->end(), mother) == yVariables->end()) continue;
      }
      rows.push_back(m);
    }
    const int R = static_cast<int>(rows.size());
    correlations = NCDataMatrix<float>(R, corr.SizeColumns(), NCMisVal<float>);
    r2 = NCDataMatrix<float>(R, corr.SizeColumns(), NCMisVal<float>);
    q2 = NCDataMatrix<float>(R, corr.SizeColumns(), NCMisVal<float>);
    NCDataVector<float> r2Selected(R, NCMisVal<float>), q2Selected(R, NCMisVal<float>);
    for (int r = 1; r <= R; ++r) {
      const int m = rows[static_cast<std::size_t>(r - 1)];
      for (int j = 1; j <= corr.SizeColumns(); ++j) {
        correlations(r, j, corr[m][j]);
        r2(r, j, pr2[m][j]);
        q2(r, j, pq2[m][j]);
      }
      r2Selected(r, r2Intercepts[m]);
      q2Selected(r, q2Intercepts[m]);
    }
    // The intercepts are cut down last, because the loop above still reads them by the full Y-term
    // index.
    r2Intercepts = r2Selected;
    q2Intercepts = q2Selected;
    return true;
  } catch (const NCError& error) {
    DeletePermutationMatrices();
    // The user's channel has to be restored before the error is shown, or the muting would swallow
    // this message too.
    UserComm* previous = silent.Restore();
    if (previous != nullptr) previous->FatalError(error.Why(), LanguageString::Get(10050));
    return false;
  }
}
