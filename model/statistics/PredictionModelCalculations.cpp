/*
 * Turns scores, loadings and residuals into the statistics a model and its predictions share, and
 * takes matrices back through the model's pipe. Nothing is kept between calls: the work is done on
 * the arguments, and containers are indexed from 1. A value that cannot be formed becomes the
 * missing value rather than an error, while a missing pipe or a failed run of it throws NCError.
 * CalculateDMod draws on the freedom and modelling-power weight helpers, CalcXPred ends in
 * BackPipeVariables, and GetBT2Range is the difference of two GetBT2 results, which are themselves
 * built from the small BT2 helpers.
 */
#include "model/statistics/PredictionModelCalculations.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "dataset/batch/BatchAlignment.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "model/project/ModelProject.h"
#include "model/projection/ModelPredictionBase.h"
#include "numeric/containers/BoolVector.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/TaskTeam.h"
#include "numeric/linalg/KernelSupport.h"
#include "platform/ncutil/NCError.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/pipes/PSPipe.h"
#include "workset/pipes/TransformSegment.h"
#include "workset/spec/ColumnTerms.h"

namespace {

constexpr float kPredCalcMissing = NCMisVal<float>;

// Holds one use of the model's pipe for the length of a back-transformation.
class HeldModelPipe {
public:
  // The member is set before the check, and a throw from the constructor body means the destructor
  // does not run, so the null pointer is never dereferenced there.
  HeldModelPipe(const ModelProject* project, int modelNumber)
      : m_pipe(project != nullptr ? project->GetPSPipe(modelNumber) : nullptr) {
    if (m_pipe == nullptr) {
      CString text;
      text.Format("Could not read data from model %i.\nThe project file might be corrupt.", modelNumber);
      throw NCError(text);
    }
  }
  // Copying is ruled out because the destructor gives back one use; a copy would give the same use
  // back a second time.
  HeldModelPipe(const HeldModelPipe&) = delete;
  HeldModelPipe& operator=(const HeldModelPipe&) = delete;
  ~HeldModelPipe() { m_pipe->DecrementUseCount(); }
  const PSPipe* operator->() const { return m_pipe; }

private:
  const PSPipe* m_pipe;
};

[[noreturn]] void ThrowBackPipeFailed() { throw NCError(CString(LanguageString::Get(10202))); }

}  // namespace

// Sums (t - m)² · scale / spread over the first A components of each observation. The spread
// divides the squared deviation directly, so it is on the scale of a variance, unlike the sd in
// BT2Term. With t = 3, m = 1, spread 2 and scale 1, a component adds 4 / 2 = 2.
void PredictionModelCalculations::CalculateT2(NCDataVector<float>& t2, int A, const NCDataMatrix<float>& T,
                                              const NCDataVector<float>& centre, const NCDataVector<float>& spread,
                                              long double scale, float fixedCentre) {
  // The loop divides by s / scale, so a zero scale has to be dealt with before it.
  if (scale == 0) {
    t2.SetAllValues(kPredCalcMissing);
    return;
  }
  t2.SetAllValues(0.0f);
  const int columns = std::min(T.SizeColumns(), t2.Size());
  const int rows = std::min(A, T.SizeRows());
  for (int i = 1; i <= columns; ++i) {
    long double sum = 0;
    bool missing = false;
    for (int j = 1; j <= rows; ++j) {
      // A component without a spread, or with a missing score, makes the whole observation
      // missing; a partial sum would look like a smaller distance.
      const float s = j <= spread.Size() ? spread[j] : kPredCalcMissing;
      const float t = T[j][i];
      if (IsNCMisVal(s) || IsNCMisVal(t)) {
        missing = true;
        break;
      }
      // A fixed centre that is not missing overrides the centres of all components; otherwise a
      // component beyond the end of centre is measured from 0.
      const float m = !IsNCMisVal(fixedCentre) ? fixedCentre : (j <= centre.Size() ? centre[j] : 0.0f);
      const long double d = static_cast<long double>(t) - m;
      sum += d * d / (s / scale);
    }
    t2(i, missing ? kPredCalcMissing : NCFiniteOrMisVal<float>(static_cast<double>(sum)));
  }
}

// The correction multiplies K - A by n / N, where n is what N leaves after the components and the
// centring. With K = 10, A = 2, N = 20 and centring, n is 17 and the result 8 / (20 / 17) = 6.8.
// When n is not positive the result is 0 and no division takes place.
float PredictionModelCalculations::GetDModDF(int A, int K, bool correct, int N, bool centred) {
  if (!correct) return static_cast<float>(K - A);
  const int n = N - A - (centred ? 1 : 0);
  if (n <= 0) return 0.0f;
  return static_cast<float>(K - A) / (static_cast<float>(N) / static_cast<float>(n));
}

// K is capped at 100 and at modelDF, and the square root of what the cap cut off is added back.
// With K = 200, modelDF = 150 and A = 3, M goes from 100 to 100 + √100 = 110 and Q is 107. Q is
// kept at 1 or more before the correction, but the corrected value can fall below 1.
float PredictionModelCalculations::GetDModDF_F(int A, int K, bool correct, int N, bool centred, float modelDF) {
  float M = std::min(static_cast<float>(std::min(K, 100)), modelDF);
  if (M < static_cast<float>(K)) M += std::sqrt(static_cast<float>(K) - M);
  float Q = M - static_cast<float>(std::max(A, 0));
  if (Q < 1.0f) Q = 1.0f;
  if (!correct) return Q;
  const int n = N - A - (centred ? 1 : 0);
  if (n <= 0) return 0.0f;
  return Q / (static_cast<float>(N) / static_cast<float>(n));
}

// The same correction as in GetDModDF, but counted from the values present in the row, so a row
// with gaps has fewer degrees of freedom. A row with no more than A values gets zero or less,
// which CalculateDMod takes as no distance.
float PredictionModelCalculations::DModRowFreedom(int present, int A, bool fitted, int N, bool centred) {
  if (!fitted) return static_cast<float>(present - A);
  const int n = N - A - (centred ? 1 : 0);
  if (n < 1) return 0.0f;
  return static_cast<float>(present - A) / (static_cast<float>(N) / static_cast<float>(n));
}

// Each distance is the square root of the row's sum of squares over its degrees of freedom. Rows
// take one of three ways: a table that is complete and already summed is only divided; runs of
// complete unweighted rows are summed together; and rows with gaps or with modelling-power weights
// are handled singly. All three must give the same value for the same row, so a change to one has
// to be made in the others.
NCDataVector<float> PredictionModelCalculations::CalculateDMod(const NCDataMatrix<float>& E, int A, bool centred,
                                                               int N, const BoolVector* inModel,
                                                               const NCDataVector<float>* mpow,
                                                               const std::vector<double>* completeRowSS) {
  const int rows = E.SizeRows();
  NCDataVector<float> result(rows, kPredCalcMissing);
  if (rows == 0) return result;
  // Summed once here, because complete rows share the same weight; GetMPowNormalisationWeight
  // forms its own sum for a row with gaps.
  double mpowSS = 0;
  if (mpow != nullptr)
    for (int k = 1; k <= mpow->Size(); ++k)
      if (!IsNCMisVal((*mpow)[k])) mpowSS += static_cast<double>((*mpow)[k]) * (*mpow)[k];
  // The degrees of freedom of row i, or a value that is not above zero when
  // the row gets no distance.
  const auto freedom = [&](int i) {
    const NCDataVector<float>& row = E[i];
    const bool fitted = inModel == nullptr || (i <= inModel->Size() && (*inModel)[i]);
    return DModRowFreedom(row.Size() - row.GetNumMisVal(), A, fitted, N, centred);
  };
  // Returns false when no weight can be formed, which leaves the row's distance missing. The
  // pointer from GetVector is indexed from 1 like the vector itself, which is why the runs below
  // add 1 to get a zero-based start.
  const auto rowSS = [&](const NCDataVector<float>& row, double& ss) {
    ss = 0;
    if (mpow == nullptr) {
      const float* x = row.GetVector();
      for (int k = 1; k <= row.Size(); ++k)
        if (!IsNCMisVal(x[k])) ss += static_cast<double>(x[k]) * x[k];
      return true;
    }
    const float w = GetMPowNormalisationWeight(mpowSS, *mpow, row);
    if (IsNCMisVal(w)) return false;
    for (int k = 1; k <= row.Size() && k <= mpow->Size(); ++k) {
      if (IsNCMisVal(row[k]) || IsNCMisVal((*mpow)[k])) continue;
      const double v = static_cast<double>(w) * row[k] * (*mpow)[k];
      ss += v * v;
    }
    return true;
  };
  // The rows are independent, so they are shared out as tasks; the cells a
  // task writes are its own. Each row is summed in column order as on one
  // thread; runs of complete rows go through one kernel whose rows' chains
  // of additions overlap instead of each waiting on the one before (or come
  // summed already, in completeRowSS): the same bits, at a fraction of the
  // time.
  std::vector<float> out(static_cast<std::size_t>(rows) + 1, kPredCalcMissing);
  const int width = E.SizeColumns();
  // Every complete row of a fitted table has the same freedom.
  const float completeFreedom = DModRowFreedom(width, A, true, N, centred);
  // The given sums count only if they have the same layout as out, with an unused element 0. With
  // any other size they are ignored and the rows are summed here.
  const bool given = completeRowSS != nullptr && completeRowSS->size() == static_cast<std::size_t>(rows) + 1;
  const int perTask = NCRowsPerIndependentTask(width, rows);
  // A complete fitted table whose rows come summed: every row has the
  // complete rows' freedom, and its rows need not be looked at.
  const bool summedAndComplete = given && mpow == nullptr && inModel == nullptr && E.GetNumMisVal() == 0;
  // The division rounds up, so a short last task takes the remainder: 10 rows at 4 per task make 3
  // tasks, for rows 1-4, 5-8 and 9-10.
  NCMultiThreading::RunTasks((rows + perTask - 1) / perTask, [&](int task) {
    const int first = 1 + task * perTask;
    const int last = std::min(rows, first + perTask - 1);
    // When the common freedom is not above zero, the rows simply keep the missing value that out
    // was filled with.
    if (summedAndComplete) {
      if (completeFreedom > 0.0f)
        for (int i = first; i <= last; ++i)
          out[static_cast<std::size_t>(i)] =
              NCFiniteOrMisVal<float>(std::sqrt((*completeRowSS)[static_cast<std::size_t>(i)] / completeFreedom));
      return;
    }
    // Bounds the pointers and sums held on the stack for one run; a longer stretch of complete
    // rows is taken in several runs.
    constexpr int kRun = 64;
    for (int i = first; i <= last;) {
      int count = 0;
      const float* x[kRun];
      // A run ends at the first row with a gap. With mpow set the loop never starts, since the
      // rows must then be weighted, and each row falls through to the single-row path.
      while (mpow == nullptr && count < kRun && i + count <= last) {
        const NCDataVector<float>& row = E[i + count];
        if (row.GetNumMisVal() != 0 || row.Size() != width) break;
        x[count++] = row.GetVector() + 1;
      }
      if (count > 0) {
        double sums[kRun];
        if (given)
          for (int r = 0; r < count; ++r) sums[r] = (*completeRowSS)[static_cast<std::size_t>(i + r)];
        else
          NCRowAndColumnSquaresFloat(x, count, width, sums, nullptr);
        for (int r = 0; r < count; ++r) {
          // Without inModel all complete rows have the same freedom; with it the freedom depends
          // on whether the row took part in fitting, so it is worked out row by row.
          const float D = inModel == nullptr ? completeFreedom : freedom(i + r);
          if (D > 0.0f) out[static_cast<std::size_t>(i + r)] = NCFiniteOrMisVal<float>(std::sqrt(sums[r] / D));
        }
        i += count;
        continue;
      }
      // Reached for a row with missing values or when weighting is on. The given sums are not used
      // here, as they hold for complete, unweighted rows only.
      const float D = freedom(i);
      double ss = 0;
      if (D > 0.0f && rowSS(E[i], ss)) out[static_cast<std::size_t>(i)] = NCFiniteOrMisVal<float>(std::sqrt(ss / D));
      ++i;
    }
  });
  // A cell without a distance holds the missing value in out as in result.
  result.CopyZeroBasedVector(out.data() + 1, rows);
  return result;
}

// The weight is the square root of the number of values over the sum of their squared powers, so
// that equal powers leave the residuals unchanged. Powers 0.5 and 0.5 sum to 0.5 in squares, the
// weight is √(2 / 0.5) = 2, and 2 · 0.5 gives each residual a factor of 1. If the second value is
// missing, √(1 / 0.25) is again 2.
float PredictionModelCalculations::GetMPowNormalisationWeight(double mpowSS, const NCDataVector<float>& mpow,
                                                              const NCDataVector<float>& row) {
  const int missing = row.GetNumMisVal();
  if (missing == 0) {
    // Written as a negated comparison so that a NaN sum is refused together with zero.
    if (!(mpowSS > 0)) return kPredCalcMissing;
    return NCFiniteOrMisVal<float>(std::sqrt(mpow.Size() / mpowSS));
  }
  if (missing >= row.Size()) return kPredCalcMissing;
  int present = 0;
  double s = 0;
  // A present value counts even if its power is missing; it then adds nothing to the sum of
  // squares.
  for (int k = 1; k <= row.Size(); ++k) {
    if (IsNCMisVal(row[k])) continue;
    ++present;
    if (k <= mpow.Size() && !IsNCMisVal(mpow[k])) s += static_cast<double>(mpow[k]) * mpow[k];
  }
  if (!(s > 0)) return kPredCalcMissing;
  return NCFiniteOrMisVal<float>(std::sqrt(present / s));
}

// A null matrix gives an empty vector, not one filled with missing values.
NCDataVector<float> PredictionModelCalculations::CalcColumnStdDev(const NCDataMatrix<float>* M, float divisor) {
  if (M == nullptr) return NCDataVector<float>();
  NCDataVector<float> result(M->SizeColumns(), kPredCalcMissing);
  for (int k = 1; k <= M->SizeColumns(); ++k)
    result(k, NCFiniteOrMisVal<float>(M->GetColumnStdDev(k, divisor)));
  return result;
}

// Each value is √((h + 1) · variance / N), where h adds up the squared deviations of the scores
// divided by their spread. With one component, a deviation of 2, spread 4, variance 0.5 and N =
// 10, h is 1 and the result √0.1, about 0.316.
NCDataVector<float> PredictionModelCalculations::GetSErr(int A, int N, const NCDataMatrix<float>& T,
                                                         const NCDataVector<float>& spread,
                                                         const NCDataVector<float>& centre, float variance) {
  NCDataVector<float> result(T.SizeColumns(), kPredCalcMissing);
  const int rows = std::min(A, T.SizeRows());
  for (int i = 1; i <= T.SizeColumns(); ++i) {
    double h = 0;
    for (int j = 1; j <= rows; ++j) {
      const double d = static_cast<double>(T[j][i]) - (j <= centre.Size() ? centre[j] : 0.0f);
      // A spread that is not there counts as 0, which makes h infinite or NaN; the isnormal test
      // below then leaves the observation missing.
      h += d * d / (j <= spread.Size() ? spread[j] : 0.0f);
    }
    const float value = static_cast<float>(std::sqrt((h + 1) * variance / N));
    // Zero and subnormal results are rejected as well as infinite and NaN ones, so a variance of 0
    // gives the missing value, not 0.
    if (std::isnormal(value)) result(i, value);
  }
  return result;
}

// For the first i components, the inverse of the scores' cross-product matrix is put between each
// observation's scores. The scores are used as given, with no centring. One component with scores
// 1, 2, 2 has the cross product 9 and the leverages 1/9, 4/9 and 4/9.
NCDataMatrix<float> PredictionModelCalculations::GetOLev(NCDataMatrix<float> T) {
  const int A = T.SizeRows(), N = T.SizeColumns();
  NCDataMatrix<float> L(A, N, kPredCalcMissing);
  for (int i = 1; i <= A; ++i) {
    const NCDataMatrix<float> Ti = T.GetRowSubMatrix(1, i);
    NCDataMatrix<float> G = Ti.MatrixMultiply(Ti, false, true);
    // If the cross products cannot be inverted, this row stays missing and the next number of
    // components is still tried.
    if (!G.TransformToInverse()) continue;
    for (int j = 1; j <= N; ++j) {
      double value = 0;
      for (int r = 1; r <= i; ++r)
        for (int c = 1; c <= i; ++c) value += static_cast<double>(Ti[r][j]) * G[r][c] * Ti[c][j];
      L(i, j, NCFiniteOrMisVal<float>(value));
    }
  }
  return L;
}

// Walks terms and columns side by side: t is the position in terms, b the column of X that belongs
// to it. Both have to be moved in step with each removal, or later terms would be read from the
// wrong columns.
void PredictionModelCalculations::CreateCodedMatrix(NCDataMatrix<float>& X, const ColumnTerms& terms,
                                                    const ModelProject* project) {
  const NCVariables* variables = project != nullptr ? project->GetVariables() : nullptr;
  int b = 1;
  for (int t = 1; t <= terms.Size() && b <= X.SizeColumns(); ++t) {
    const ColumnTerm& term = terms[t];
    if (term.GetTermOrder() > 1 || term.HasLags()) {
      // b stays where it is, because the next term's column moves into the freed place.
      X.RemoveColumns(b, 1);
      continue;
    }
    const auto* qualitative =
        term.HasQualitative() && variables != nullptr
            ? dynamic_cast<const QualitativeVariableInfo*>((*variables)[term.GetMotherVariable(1)])
            : nullptr;
    if (qualitative == nullptr) {
      ++b;
      continue;
    }
    // Limited to the columns X still has from b on, so that neither the reads nor the removal run
    // past the end.
    const int s = std::min(qualitative->SizeSettings(), X.SizeColumns() - b + 1);
    for (int r = 1; r <= X.SizeRows(); ++r) {
      float code = 0.0f;
      for (int k = 1; k <= s; ++k) {
        const float value = X[r][b + k - 1];
        // The code is the number of the setting whose column rounds to 1: columns 0, 1, 0 give 2.
        // If no column does, the code stays 0.
        if (!IsNCMisVal(value) && static_cast<int>(value + 0.5f) == 1) code = static_cast<float>(k);
      }
      X(r, b, code);
    }
    if (s > 1) X.RemoveColumns(b + 1, s - 1);
    // The terms hold one entry for each expanded column, so the other settings of this variable
    // are stepped over; the loop itself moves past the first.
    t += std::max(s - 1, 0);
    ++b;
  }
}

// With neither flag set X is left alone and no pipe is asked for, so a null project does no harm.
// Otherwise the pipe runs, and untransform alone decides whether transformations are undone too.
void PredictionModelCalculations::BackPipeVariables(NCDataMatrix<float>& X, const ModelProject* project,
                                                    BlockE::Block block, int modelNumber, const ColumnTerms* terms,
                                                    bool unscale, bool untransform,
                                                    const NCDataMatrix<float>* offsets) {
  if (!unscale && !untransform) return;
  HeldModelPipe pipe(project, modelNumber);
  if (!pipe->Back(&X, terms, untransform, block, nullptr, offsets)) ThrowBackPipeFailed();
}

void PredictionModelCalculations::BackPipeResiduals(NCDataMatrix<float>& E, const ModelProject* project,
                                                    BlockE::Block block, int modelNumber, const ColumnTerms* terms,
                                                    bool unscale, bool untransform,
                                                    const NCDataMatrix<float>* offsets) {
  if (!unscale && !untransform) return;
  HeldModelPipe pipe(project, modelNumber);
  // Untransforming is held back here, since only an additive offset cancels in the subtraction
  // below.
  if (!pipe->Back(&E, terms, false, block, nullptr, offsets)) ThrowBackPipeFailed();
  // Zeros sent the same way come out as the bare offsets. If going back means 2x + 10, a residual
  // of 3 becomes 16, zero becomes 10, and the difference 6 is the scaled residual. Given offsets
  // may differ by row, so the zeros take their shape; otherwise one row serves all rows of E.
  NCDataMatrix<float> zero = offsets != nullptr ? NCDataMatrix<float>(offsets->SizeRows(), offsets->SizeColumns(), 0.0f)
                                                : NCDataMatrix<float>(1, E.SizeColumns(), 0.0f);
  if (!pipe->Back(&zero, terms, false, block, nullptr, offsets)) ThrowBackPipeFailed();
  for (int i = 1; i <= E.SizeRows(); ++i) {
    const int z = zero.SizeRows() == 1 ? 1 : i;
    if (z > zero.SizeRows()) break;
    for (int k = 1; k <= E.SizeColumns() && k <= zero.SizeColumns(); ++k) {
      const float e = E[i][k], o = zero[z][k];
      E(i, k, IsNCMisVal(e) || IsNCMisVal(o) ? kPredCalcMissing : e - o);
    }
  }
  if (!untransform) return;
  const PipeSegment* segment = pipe->GetPipeSegment(typeid(TransformSegment), block, 1);
  // Without a transformation segment there is nothing to undo, and the unscaled residuals are the
  // result.
  if (segment == nullptr) return;
  // Runs on the differences, after the offsets are gone. A failure here is reported to the user
  // and does not throw, unlike a failure of the pipe itself.
  if (!segment->Back(&E, terms, nullptr, nullptr)) {
    UserComm::GetUserComm()->FatalError(segment->GetErrorMessage(), "PredictionModelCalculations");
    return;
  }
  if (!segment->GetWarnings().IsEmpty())
    UserComm::GetUserComm()->InformUser(segment->GetWarnings(), "PredictionModelCalculations", 0);
}

// Adds up the products of each component's scores and loadings into a matrix of observations by
// terms. The number of components is limited by what T and P hold, and with none the matrix is all
// zeros when it reaches the pipe.
NCDataMatrix<float> PredictionModelCalculations::CalcXPred(int A, bool unscale, bool untransform,
                                                           const NCDataMatrix<float>& T, const NCDataMatrix<float>& P,
                                                           const ModelProject* project, int modelNumber,
                                                           const ColumnTerms* terms) {
  NCDataMatrix<float> R(T.SizeColumns(), P.SizeColumns(), 0.0f);
  const int rows = std::min({A, T.SizeRows(), P.SizeRows()});
  for (int i = 1; i <= rows; ++i) R.AddVprimV(T[i], P[i], 1.0f);
  BackPipeVariables(R, project, BlockE::XBlock, modelNumber, terms, unscale, untransform, nullptr);
  return R;
}

namespace {

// The tolerance grows with the larger value: frexp gives the power of two above it, which scales
// FLT_EPSILON. Near 100 that power is 128, so values up to about 1.5e-5 apart are equal.
bool SameBT2Position(float a, float b) {
  int exponent = 0;
  std::frexp(std::max(std::fabs(a), std::fabs(b)), &exponent);
  return std::fabs(static_cast<double>(a) - b) <= std::ldexp(static_cast<double>(FLT_EPSILON), exponent);
}

// The deviation term of one score from the reference at one point.
float BT2Term(float x, float mean, float sd) {
  // A zero sd gives the missing value, because the division would have no finite result.
  if (IsNCMisVal(x) || IsNCMisVal(mean) || IsNCMisVal(sd) || sd == 0.0f) return kPredCalcMissing;
  const double d = static_cast<double>(x) - mean;
  return NCFiniteOrMisVal<float>(d * d / (static_cast<double>(sd) * sd));
}

// Missing is kept once it is there: one missing component makes the cell missing whatever is added
// later.
void AddBT2Term(NCDataMatrix<float>& sum, int i, int j, float term) {
  const float before = sum[i][j];
  sum(i, j, IsNCMisVal(before) || IsNCMisVal(term) ? kPredCalcMissing : before + term);
}

}  // namespace

float PredictionModelCalculations::InterpolateBT2(float x0, float y0, float x1, float y1, float x, bool hold) {
  // With an end missing no line can be drawn, but a position that coincides with one of the points
  // still gets that point's value.
  if (IsNCMisVal(x0) || IsNCMisVal(x1) || IsNCMisVal(y0) || IsNCMisVal(y1)) {
    if (SameBT2Position(x0, x)) return y0;
    if (SameBT2Position(x1, x)) return y1;
    return kPredCalcMissing;
  }
  // Comes before the division, which would otherwise be by zero or by mere rounding noise.
  if (SameBT2Position(x0, x1)) return y0;
  if (hold) {
    if (x0 < x && x1 < x) return x0 > x1 ? y0 : y1;
    if (x0 > x && x1 > x) return x0 < x1 ? y0 : y1;
  }
  // From (0, 10) to (4, 18), x = 1 gives 12. At x = 6 the line runs on to 22 without hold, while
  // with hold the value 18 has already been returned above.
  return static_cast<float>(y0 + (static_cast<double>(y1) - y0) / (static_cast<double>(x1) - x0) * (x - x0));
}

// Sums one squared, standardised deviation per component, starting from 0. Batch-wise, the scores
// are compared with the mean and standard deviation of the reference at the same maturity point;
// otherwise source's own scores are used, and the size of scores only limits the number of
// components.
NCDataMatrix<float> PredictionModelCalculations::GetBT2(const ModelPredictionBase* source, int A,
                                                        const std::vector<NCDataMatrix<float>>& scores,
                                                        const std::vector<NCDataMatrix<float>>& reference,
                                                        bool batchWise, const std::list<int>* batches) const {
  const int components = std::min({A, static_cast<int>(scores.size()), static_cast<int>(reference.size())});
  if (batchWise) {
    // Declared outside the inner block because batches may point to it until the result is
    // returned.
    std::list<int> all;
    if (batches == nullptr) {
      for (int r = 1; !scores.empty() && r <= scores[0].SizeRows(); ++r) all.push_back(r);
      batches = &all;
    }
    const int points = scores.empty() ? 0 : scores[0].SizeColumns();
    NCDataMatrix<float> result(static_cast<int>(batches->size()), points, 0.0f);
    for (int c = 1; c <= components; ++c) {
      const NCDataMatrix<float>& ref = reference[static_cast<std::size_t>(c - 1)];
      const NCDataMatrix<float>& t = scores[static_cast<std::size_t>(c - 1)];
      NCDataVector<float> means(points, kPredCalcMissing), sds(points, kPredCalcMissing);
      for (int l = 1; l <= points && l <= ref.SizeColumns(); ++l) {
        means(l, NCFiniteOrMisVal<float>(ref.GetColumnMean(l)));
        sds(l, NCFiniteOrMisVal<float>(ref.GetColumnStdDev(l, -1)));
      }
      int r = 0;
      // r is the place in the list and batch the row of the score matrix, so the result follows
      // the order of the list, and a batch listed twice gets two rows.
      for (int batch : *batches) {
        ++r;
        for (int l = 1; l <= points; ++l) {
          // A batch number or point outside the score matrix makes the cell missing.
          const bool known = batch >= 1 && batch <= t.SizeRows() && l <= t.SizeColumns();
          AddBT2Term(result, r, l, known ? BT2Term(t[batch][l], means[l], sds[l]) : kPredCalcMissing);
        }
      }
    }
    return result;
  }
  const int N = source != nullptr ? source->SizeObservations() : 0;
  NCDataMatrix<float> result(1, N, 0.0f);
  const BatchAligner* aligner = source != nullptr ? source->GetBatchAligner() : nullptr;
  const NCDataVector<float>* grid = aligner != nullptr ? aligner->GetTimeMaturityVector() : nullptr;
  // Interpolation needs two grid points. A null source also ends here, so the calls on source and
  // aligner below have valid pointers.
  if (grid == nullptr || grid->Size() < 2) {
    result.SetAllValues(kPredCalcMissing);
    return result;
  }
  const NCDataMatrix<float> maturity = source->GetYVariables(true, true);
  const NCDataMatrix<float> T = source->GetT();
  const bool ascending = aligner->IsAscending();
  const int n = grid->Size();
  for (int j = 1; j <= N; ++j) {
    const float y = j <= maturity.SizeRows() && maturity.SizeColumns() >= 1 ? maturity[j][1] : kPredCalcMissing;
    if (IsNCMisVal(y)) {
      for (int c = 1; c <= components; ++c) AddBT2Term(result, 1, j, kPredCalcMissing);
      continue;
    }
    // The first grid point not below (ascending) or not above (descending)
    // the maturity, and the one before it; clamped to the ends.
    const float* first = grid->begin();
    const float* found = ascending ? std::lower_bound(first, grid->end(), y)
                                   : std::lower_bound(first, grid->end(), y, std::greater<float>());
    int upper = static_cast<int>(found - first) + 1;
    // On the ascending grid 0, 1, 2, 3 a maturity of 1.5 gives upper 3 and lower 2, the points 1
    // and 2. A maturity of -1 would give 1 and is raised to 2; 9 would give 5 and is lowered to 4.
    upper = std::clamp(upper, 2, n);
    const int lower = upper - 1;
    const float x0 = (*grid)[lower], x1 = (*grid)[upper];
    for (int c = 1; c <= components; ++c) {
      const NCDataMatrix<float>& ref = reference[static_cast<std::size_t>(c - 1)];
      const float m0 = lower <= ref.SizeColumns() ? NCFiniteOrMisVal<float>(ref.GetColumnMean(lower)) : kPredCalcMissing;
      const float m1 = upper <= ref.SizeColumns() ? NCFiniteOrMisVal<float>(ref.GetColumnMean(upper)) : kPredCalcMissing;
      const float s0 =
          lower <= ref.SizeColumns() ? NCFiniteOrMisVal<float>(ref.GetColumnStdDev(lower, -1)) : kPredCalcMissing;
      const float s1 =
          upper <= ref.SizeColumns() ? NCFiniteOrMisVal<float>(ref.GetColumnStdDev(upper, -1)) : kPredCalcMissing;
      // Mean and deviation are interpolated separately before the term is formed. Holding matters
      // for a maturity outside the grid, where the clamped pair lies wholly to one side and a line
      // run on could even make the deviation negative.
      const float m = InterpolateBT2(x0, m0, x1, m1, y, true);
      const float s = InterpolateBT2(x0, s0, x1, s1, y, true);
      const float t = c <= T.SizeRows() && j <= T.SizeColumns() ? T[c][j] : kPredCalcMissing;
      AddBT2Term(result, 1, j, BT2Term(t, m, s));
    }
  }
  return result;
}

// Works because the statistic is a sum over components: for a = 2 and b = 3, taking component 1
// from components 1 to 3 leaves 2 and 3. Both calls get the same source and batches, so the two
// matrices match in shape.
NCDataMatrix<float> PredictionModelCalculations::GetBT2Range(const ModelPredictionBase* source, int a, int b,
                                                             const std::vector<NCDataMatrix<float>>& scores,
                                                             const std::vector<NCDataMatrix<float>>& reference,
                                                             bool batchWise, const std::list<int>* batches) const {
  NCDataMatrix<float> result = GetBT2(source, b, scores, reference, batchWise, batches);
  if (a > 1) result -= GetBT2(source, a - 1, scores, reference, batchWise, batches);
  return result;
}

// Gives the mpowSS that GetMPowNormalisationWeight expects for complete rows.
double PredictionModelCalculations::GetMPowSumOfSquares(const NCDataVector<float>& mpow) {
  double mpowSS = 0;
  for (int k = 1; k <= mpow.Size(); ++k)
    if (!IsNCMisVal(mpow[k])) mpowSS += static_cast<double>(mpow[k]) * mpow[k];
  return mpowSS;
}

// Uses the same weighting as the weighted rows in CalculateDMod, but does not divide by degrees of
// freedom.
double PredictionModelCalculations::GetMPowWeightedSumOfSquares(const NCDataMatrix<float>& residuals,
                                                                const NCDataVector<float>& mpow) {
  const double mpowSS = GetMPowSumOfSquares(mpow);
  double sum = 0;
  for (int i = 1; i <= residuals.SizeRows(); ++i) {
    const NCDataVector<float>& row = residuals[i];
    const float w = GetMPowNormalisationWeight(mpowSS, mpow, row);
    if (IsNCMisVal(w)) continue;
    for (int k = 1; k <= row.Size() && k <= mpow.Size(); ++k) {
      if (IsNCMisVal(row[k]) || IsNCMisVal(mpow[k])) continue;
      const double v = static_cast<double>(w) * row[k] * mpow[k];
      sum += v * v;
    }
  }
  return sum;
}
