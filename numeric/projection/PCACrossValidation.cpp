#include "numeric/projection/PCACrossValidation.h"

#include <algorithm>
#include <limits>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <type_traits>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/containers/TaskTeam.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/linalg/ColumnGram.h"
#include "numeric/linalg/KernelSupport.h"
#include "numeric/projection/CVRoundProgress.h"
#include "numeric/projection/NCPCA.h"
#include "numeric/projection/PCAGramIteration.h"
#include "numeric/projection/PCAGramRounds.h"
#include "numeric/projection/PCALockstepRounds.h"
#include "numeric/projection/ProjectionKernels.h"
#include "numeric/projection/ProjectionStrings.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"

// Every parallel region asks for the team the process-wide switch allows.
using NCMultiThreading::ThreadingControl;

namespace {

typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;
typedef NCIntegralVector<int, -99> Groups;
// Rows per block of the prediction pass: at most 256, and fewer for a short
// table, so that it still gives some 64 blocks to the team (2,000 wide rows
// made eight blocks, eight threads at most, for a pass as long as a fit's).
// They depend on the shape alone, so that the sums are formed in the same
// order whatever the number of threads.
constexpr int kRowBlock = 256;
constexpr int kPredictBlocks = 64;

int PredictRowBlock(int N) { return std::max(8, std::min(kRowBlock, (N + kPredictBlocks - 1) / kPredictBlocks)); }

std::atomic<PCACrossValidation::RoundPath> roundPath{PCACrossValidation::RoundPath::Automatic};

// The given group vector, or the default one; refused when it does not give
// each of n elements a group from 0 to G - 1, or when one group holds all.
Groups CheckedGroups(const Groups* given, int n, int G, const char* what) {
  Groups groups = given != nullptr ? *given : GetDeafultCVGroupsVector(n, G);
  if (groups.size() < n)
    throw NCError(CString("PCA cross-validation: the ") + what + " groups do not cover every " + what + ".");
  std::vector<int> sizes(static_cast<std::size_t>(G), 0);
  for (int i = 1; i <= n; ++i) {
    const int g = groups[i];
    if (g < 0 || g >= G)
      throw NCError(CString("PCA cross-validation: an ") + what + " has no group from 0 to the number of groups - 1.");
    ++sizes[static_cast<std::size_t>(g)];
  }
  for (int size : sizes)
    if (size >= n)
      throw NCError(CString("PCA cross-validation: a group holds every ") + what + ", nothing is left to fit on.");
  return groups;
}

// Keeps a progress sub-range open for the life of the object.
class SubRange {
 public:
  SubRange(NCProgress* progress, float from, float to) : m_progress(progress) { m_progress->PushSubRange(from, to); }
  ~SubRange() { m_progress->PopSubRange(); }
  SubRange(const SubRange&) = delete;
  SubRange& operator=(const SubRange&) = delete;

 private:
  NCProgress* m_progress;
};

}  // namespace

PCACrossValidation::PCACrossValidation(NCPCA* model, int groups, const Groups* observationGroups,
                                       const Groups* variableGroups)
    : m_model(model) {
  if (model == nullptr) throw NCError(CString("PCA cross-validation needs a model."));
  const int N = model->GetResiduals()->SizeRows();
  const int K = model->GetResiduals()->SizeColumns();
  m_groupCount = std::min({groups, N, K});
  if (m_groupCount < 1)
    throw NCError(CString("PCA cross-validation needs at least one group, one observation and one variable."));
  m_rows = N;
  m_columns = K;
  m_observationGroups = CheckedGroups(observationGroups, N, m_groupCount, "observation");
  m_variableGroups = CheckedGroups(variableGroups, K, m_groupCount, "variable");
  m_PSet = ProjectionKernels::EmptyRows(K, m_groupCount);
  m_TSet = ProjectionKernels::EmptyRows(N, m_groupCount);
  m_Q2XVar = Vector(K);
  m_Q2XVarCum = Vector(K, 0.0f);
}

PCACrossValidation::PCACrossValidation(NCPCA* model, float previousQ2TotCum, const Vector& previousQ2XVarCum,
                                       int groups, const Groups* observationGroups, const Groups* variableGroups)
    : PCACrossValidation(model, groups, observationGroups, variableGroups) {
  if (previousQ2XVarCum.size() != m_Q2XVarCum.size())
    throw NCError(CString("PCA cross-validation: the cumulative Q2 does not have one value per variable."));
  m_Q2TotCum = previousQ2TotCum;
  m_Q2XVarCum = previousQ2XVarCum;
}

const PCACrossValidation::Matrix& PCACrossValidation::GetXPredResiduals() const {
  if (m_XPredResiduals.SizeRows() != m_rows || m_XPredResiduals.SizeColumns() != m_columns)
    m_XPredResiduals = Matrix(m_rows, m_columns, NCMisVal<float>);
  return m_XPredResiduals;
}

void PCACrossValidation::SetFormResiduals(bool on) {
  m_formResiduals = on;
  if (!on) m_XPredResiduals = Matrix();
}

void PCACrossValidation::SetRoundPath(RoundPath path) { roundPath.store(path); }

PCACrossValidation::RoundPath PCACrossValidation::GetRoundPath() { return roundPath.load(); }

float PCACrossValidation::GetQ2Lim(int a, bool flag) const {
  if (a < 1) return NCMisVal<float>;
  const int N = m_model->GetResiduals()->SizeRows();
  const int K = m_model->GetResiduals()->SizeColumns();
  const int f = flag ? 1 : 0;
  const float x = static_cast<float>(N + 1 - a - f) * static_cast<float>(K - a + 1);
  if (x <= 0.0f) return 1.0f;
  const float denominator = static_cast<float>(N - a + 1) * static_cast<float>(K - a + 2);
  return NCFiniteOrMisVal<float>(1.0 - static_cast<double>(x / denominator));
}

void PCACrossValidation::NextComponent(const Vector& reference, NCProgress* progress) {
  const Matrix& E = *m_model->GetResiduals();
  const int N = E.SizeRows();
  const int K = E.SizeColumns();
  const int G = m_groupCount;
  const int a = m_model->GetComponents();
  if (a < 1) throw NCError(CString("PCA cross-validation: the model has no component."));
  if (N != m_observationGroups.size() || K != m_variableGroups.size() || m_model->GetPprim()->SizeRows() < a)
    throw NCError(CString("PCA cross-validation: the model's residuals changed shape."));
  if (reference.size() < K)
    throw NCError(CString("PCA cross-validation: the reference does not have one value per variable."));
  const Vector pFull = (*m_model->GetPprim())[a];
  const Vector tFull = (*m_model->GetTprim())[a];
  const int limit = static_cast<int>(std::sqrt(static_cast<double>(a - 1)) + 5.0 + 0.00001);

  std::unique_ptr<NCProgress> own;
  if (progress == nullptr) own = std::make_unique<NCProgress>("", 0.0f, 1.0f, false, false, true, nullptr);
  NCProgress* shown = progress != nullptr ? progress : own.get();
  shown->SetRange(0.0f, static_cast<float>(G));

  ProjectionKernels::ClearRows(m_PSet);
  ProjectionKernels::ClearRows(m_TSet);

  m_gramRounds = false;
  m_predictedInRounds = false;
  m_sharedPasses = RoundsInLockstep(pFull, tFull, limit, shown);
  if (!m_sharedPasses) {
    if (ThreadingControl::TeamSize() > 1 && G > 1)
      RoundsInParallel(pFull, tFull, limit, shown);
    else
      RoundsInOrder(pFull, tFull, limit, shown);
  }

  std::vector<double> ss, press;
  if (m_predictedInRounds) {
    ss.swap(m_roundSS);
    press.swap(m_roundPress);
    std::vector<double>().swap(m_roundSS);
    std::vector<double>().swap(m_roundPress);
    m_XPredResiduals = Matrix();
  } else {
    Predict(ss, press);
  }
  double ssTotal = 0.0, pressTotal = 0.0;
  for (int i = 1; i <= K; ++i) {
    const double ssI = ss[static_cast<std::size_t>(i)];
    const double pressI = press[static_cast<std::size_t>(i)];
    ssTotal += ssI;
    pressTotal += pressI;
    if (ssI >= ProjectionKernels::kTinySS) {
      m_Q2XVar(i, NCFiniteOrMisVal<float>((ssI - pressI) / ssI));
      m_Q2XVarCum(i, NCFiniteOrMisVal<float>(1.0 - (1.0 - m_Q2XVarCum[i]) * std::min(pressI / ssI, 1.1)));
    } else {
      m_Q2XVar(i, 0.0f);
      const float r = reference[i];
      m_Q2XVarCum(i, r >= ProjectionKernels::kTinySS && r != NCMisVal<float> ? 1.0f : 0.0f);
    }
  }
  if (K < 1 || ssTotal < ProjectionKernels::kTinySS) {
    m_Q2Tot = 0.0f;
    m_Q2TotCum = 1.0f;
  } else {
    m_Q2Tot = NCFiniteOrMisVal<float>((ssTotal - pressTotal) / ssTotal);
    m_Q2TotCum = NCFiniteOrMisVal<float>(1.0 - (1.0 - m_Q2TotCum) * std::min(pressTotal / ssTotal, 1.1));
  }
}

namespace {

// The number of variables of group g and the factor that brings scores
// from the others back to the scale of all of them.
float ColumnRoundScale(const NCIntegralVector<int, -99>& variableGroups, int K, int g) {
  int left = 0;
  for (int i = 1; i <= K; ++i)
    if (variableGroups[i] == g) ++left;
  return std::sqrt(static_cast<float>(K) / static_cast<float>(K - left));
}

// A copy that shares no storage, made on the calling thread: use counts
// are plain integers, so a vector that tasks on other threads copy must be
// their own.
NCDataVector<float> OwnCopy(const NCDataVector<float>& v) {
  NCDataVector<float> copy(v);
  copy.ForceUnlink();
  return copy;
}

// A complete row's share of the prediction's sums for either sign of the
// rounds' scores: ss[i] += x[i]^2, plus[i] += (x[i] - s[i] l[i])^2 and
// minus[i] += (x[i] + s[i] l[i])^2 for i = 0 .. k - 1, each a product
// rounded and then added, as the prediction's own pass forms them (the
// product of two floats is exact in double). Always inlined, so that the
// vector kernel's remainder below runs it without a call between its rows.
inline __attribute__((always_inline)) void AddPredictionSumsPortable(const float* x, const float* s,
                                                                     const float* l, int k, double* ss,
                                                                     double* plus, double* minus) {
  for (int i = 0; i < k; ++i) {
    const double cell = x[i];
    const double product = static_cast<double>(s[i]) * l[i];
    const double rPlus = cell - product;
    const double rMinus = cell + product;
    ss[i] += cell * cell;
    plus[i] += rPlus * rPlus;
    minus[i] += rMinus * rMinus;
  }
}

// What a block of rows' shares of the prediction's sums read: each row's
// cells (element 1, by zero-based row), the rows' round scores (lanes
// apart, the block's first row first), the rows' groups (by row from 1),
// each rows round's loadings (element 1, by group), the variables' rounds
// (by variable from 1); t[g] takes round g's scores (by zero-based row).
struct PredictionBlock {
  const float* const* rows;
  const float* scores;
  int lanes;
  const int* observationGroup;
  const float* const* loadingOf;
  const int* variableGroup;
  int G;
  int K;
  float* const* t;
};

// Rows first + 1 .. last: their round scores to t, and their shares of the
// sums (AddPredictionSumsPortable), byVariable holding each variable's
// round score in the row.
void BlockPredictionSumsPortable(const PredictionBlock& in, int first, int last, float* byVariable, double* ss,
                                 double* plus, double* minus) {
  for (int j = first + 1; j <= last; ++j) {
    const float* scoreOf = in.scores + static_cast<std::size_t>(j - 1 - first) * in.lanes;
    for (int g = 0; g < in.G; ++g) in.t[g][j - 1] = scoreOf[g];
    for (int i = 1; i <= in.K; ++i) byVariable[i - 1] = scoreOf[in.variableGroup[i]];
    AddPredictionSumsPortable(in.rows[j - 1], byVariable, in.loadingOf[in.observationGroup[j]], in.K, ss, plus,
                              minus);
  }
}

#if defined(__x86_64__)
// The same, the sums four columns at a time and the rest one at a time,
// all in this one function so that no plain code runs between the rows.
// Without fused multiply-adds in the target, no product and sum can be
// contracted into one rounding.
__attribute__((target("avx2"))) void BlockPredictionSumsAvx2(const PredictionBlock& in, int first, int last,
                                                             float* byVariable, double* ss, double* plus,
                                                             double* minus) {
  const int k = in.K;
  for (int j = first + 1; j <= last; ++j) {
    const float* scoreOf = in.scores + static_cast<std::size_t>(j - 1 - first) * in.lanes;
    for (int g = 0; g < in.G; ++g) in.t[g][j - 1] = scoreOf[g];
    for (int i = 1; i <= k; ++i) byVariable[i - 1] = scoreOf[in.variableGroup[i]];
    const float* x = in.rows[j - 1];
    const float* s = byVariable;
    const float* l = in.loadingOf[in.observationGroup[j]];
    int i = 0;
    for (; i + 4 <= k; i += 4) {
      const __m256d cell = _mm256_cvtps_pd(_mm_loadu_ps(x + i));
      const __m256d product =
          _mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(s + i)), _mm256_cvtps_pd(_mm_loadu_ps(l + i)));
      const __m256d rPlus = _mm256_sub_pd(cell, product);
      const __m256d rMinus = _mm256_add_pd(cell, product);
      _mm256_storeu_pd(ss + i, _mm256_add_pd(_mm256_loadu_pd(ss + i), _mm256_mul_pd(cell, cell)));
      _mm256_storeu_pd(plus + i, _mm256_add_pd(_mm256_loadu_pd(plus + i), _mm256_mul_pd(rPlus, rPlus)));
      _mm256_storeu_pd(minus + i, _mm256_add_pd(_mm256_loadu_pd(minus + i), _mm256_mul_pd(rMinus, rMinus)));
    }
    AddPredictionSumsPortable(x + i, s + i, l + i, k - i, ss + i, plus + i, minus + i);
  }
}
#endif

using BlockPredictionSums = void (*)(const PredictionBlock&, int, int, float*, double*, double*, double*);

// One row's scores of the rounds: scoreOf[g] = the float of (the float of
// product[g] / pp[g]) times scale[g], each quotient and product in double
// and each kept as NCFiniteOrMisVal keeps it, and the inner products with
// the full score full summed into dot[g] and their magnitudes into
// magnitude[g], for g = 0 .. G - 1. False where a value is missing, or
// would be with the other sign.
bool RoundScoresPortable(const double* product, const double* pp, const double* scale, int G, double full,
                         float* scoreOf, double* dot, double* magnitude) {
  bool good = true;
  for (int g = 0; g < G; ++g) {
    const float plain = NCFiniteOrMisVal<float>(product[g] / pp[g]);
    const float scaled = NCFiniteOrMisVal<float>(static_cast<double>(plain) * scale[g]);
    if (plain == NCMisVal<float> || scaled == NCMisVal<float> || scaled == -NCMisVal<float>) good = false;
    const double p = static_cast<double>(plain) * full;
    dot[g] += p;
    magnitude[g] += std::fabs(p);
    scoreOf[g] = scaled;
  }
  return good;
}

// RoundScoresPortable for rows rows one after another: row r's products at
// product + r lanes, its full score full[r], its scores to scoreOf + r
// lanes (lanes: G rounded up to whole groups of four). False where any row
// would be.
bool BlockRoundScoresPortable(const double* product, int rows, const double* pp, const double* scale, int G,
                              const float* full, float* scoreOf, double* dot, double* magnitude) {
  const std::size_t lanes = static_cast<std::size_t>((G + 3) / 4 * 4);
  bool good = true;
  for (int r = 0; r < rows; ++r)
    if (!RoundScoresPortable(product + r * lanes, pp, scale, G, static_cast<double>(full[r]), scoreOf + r * lanes,
                             dot, magnitude))
      good = false;
  return good;
}

#if defined(__x86_64__)
// The same four rounds at a time, G rounded up to whole groups of four in
// every array (pp and scale padded with ones, products with zeros): the
// quotients, products and conversions are those of the scalar code, lane
// by lane. Inlined into the loop over a block's rows, so that one row's
// divisions overlap the next's.
__attribute__((target("avx2"), always_inline)) inline bool RoundScoresAvx2(const double* product, const double* pp,
                                                                          const double* scale, int G, double full,
                                                                          float* scoreOf, double* dot,
                                                                          double* magnitude) {
  const int lanes = (G + 3) / 4 * 4;
  const __m256d largest = _mm256_set1_pd(static_cast<double>(std::numeric_limits<float>::max()));
  const __m256d sign = _mm256_set1_pd(-0.0);
  const __m256d fullScore = _mm256_set1_pd(full);
  const __m128 missing = _mm_set1_ps(NCMisVal<float>), negatedMissing = _mm_set1_ps(-NCMisVal<float>);
  int bad = 0;
  for (int g = 0; g < lanes; g += 4) {
    const __m256d quotient = _mm256_div_pd(_mm256_loadu_pd(product + g), _mm256_loadu_pd(pp + g));
    const __m256d quotientInRange = _mm256_cmp_pd(_mm256_andnot_pd(sign, quotient), largest, _CMP_LE_OQ);
    const __m128 plain = _mm256_cvtpd_ps(quotient);
    const __m256d widened = _mm256_cvtps_pd(plain);
    const __m256d product2 = _mm256_mul_pd(widened, _mm256_loadu_pd(scale + g));
    const __m256d productInRange = _mm256_cmp_pd(_mm256_andnot_pd(sign, product2), largest, _CMP_LE_OQ);
    const __m128 scaled = _mm256_cvtpd_ps(product2);
    const __m128 marked = _mm_or_ps(_mm_or_ps(_mm_cmpeq_ps(plain, missing), _mm_cmpeq_ps(scaled, missing)),
                                    _mm_cmpeq_ps(scaled, negatedMissing));
    bad |= (~_mm256_movemask_pd(_mm256_and_pd(quotientInRange, productInRange)) & 0xF) | _mm_movemask_ps(marked);
    const __m256d p = _mm256_mul_pd(widened, fullScore);
    _mm256_storeu_pd(dot + g, _mm256_add_pd(_mm256_loadu_pd(dot + g), p));
    _mm256_storeu_pd(magnitude + g, _mm256_add_pd(_mm256_loadu_pd(magnitude + g), _mm256_andnot_pd(sign, p)));
    _mm_storeu_ps(scoreOf + g, scaled);
  }
  return bad == 0;
}
#endif

#if defined(__x86_64__)
__attribute__((target("avx2"))) bool BlockRoundScoresAvx2(const double* product, int rows, const double* pp,
                                                          const double* scale, int G, const float* full,
                                                          float* scoreOf, double* dot, double* magnitude) {
  const std::size_t lanes = static_cast<std::size_t>((G + 3) / 4 * 4);
  bool good = true;
  for (int r = 0; r < rows; ++r)
    if (!RoundScoresAvx2(product + r * lanes, pp, scale, G, static_cast<double>(full[r]), scoreOf + r * lanes, dot,
                         magnitude))
      good = false;
  return good;
}
#endif

using BlockRoundScores = bool (*)(const double*, int, const double*, const double*, int, const float*, float*,
                                  double*, double*);

BlockRoundScores RoundScoresKernel() {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) return BlockRoundScoresAvx2;
#endif
  return BlockRoundScoresPortable;
}

BlockPredictionSums PredictionSumsKernel() {
#if defined(__x86_64__)
  if (NCCpuHasAvx2Fma()) return BlockPredictionSumsAvx2;
#endif
  return BlockPredictionSumsPortable;
}

// A break request seen between rounds: the rounds stop there, and the
// caller discards what they made.
void PollBreak(const NCProgress* shown) {
  if (shown != nullptr ? shown->IsBreakPressed() : NCProgress::IsBreakRequested())
    throw NCError(CString(ProjectionStrings::Get(ProjectionStrings::PCComponentAborted)), 2);
}

}  // namespace

bool PCACrossValidation::RoundsInLockstep(const Vector& pFull, const Vector& tFull, int limit, NCProgress* shown) {
  if (roundPath.load() == RoundPath::PerRound) return false;
  const Matrix& E = *m_model->GetResiduals();
  const int N = E.SizeRows();
  const int K = E.SizeColumns();
  const int G = m_groupCount;
  const RoundPath path = roundPath.load();
  std::vector<Vector> loadings, scores;
  bool done = false;
  if (path == RoundPath::Gram || (path == RoundPath::Automatic && PCAGramIteration::Suits(N, K))) {
    // Named before the groups' Gram matrices are formed, the rounds' longest
    // part on a large table: the bar would stand at the component's end.
    CVRoundProgress progress(shown, G);
    const PCAGramRounds rounds(E, m_observationGroups, m_variableGroups, G, pFull, tFull, limit,
                               m_model->GroupGrams(m_observationGroups, G));
    if (rounds.Applies()) {
      PollBreak(shown);
      // Without the residuals the prediction's sums come from the scores'
      // own read.
      if (!m_formResiduals && ScoresAndPredictionInOneRead(rounds, pFull, tFull, progress)) {
        m_gramRounds = true;
        m_predictedInRounds = true;
        return true;
      }
      done = rounds.Run(loadings, scores, &progress);
    }
  }
  m_gramRounds = done;
  if (!done) {
    const PCALockstepRounds rounds(E, m_observationGroups, m_variableGroups, G, pFull, tFull, limit,
                                   path == RoundPath::SideBySideDouble ? PCALockstepRounds::Sums::Double
                                                                       : PCALockstepRounds::Sums::Float);
    if (!rounds.Applies()) return false;
    CVRoundProgress progress(shown, G);
    PollBreak(shown);
    if (!rounds.Run(loadings, scores, &progress)) return false;
  }
  for (int g = 0; g < G; ++g) {
    Vector& loading = loadings[static_cast<std::size_t>(g)];
    if (ProjectionKernels::DotPresent(loading, pFull) < 0.0) loading *= -1.0;
    ProjectionKernels::AppendRow(m_PSet, loading);
  }
  for (int g = 0; g < G; ++g) {
    Vector& score = scores[static_cast<std::size_t>(g)];
    float scale = ColumnRoundScale(m_variableGroups, K, g);
    if (ProjectionKernels::DotPresent(score, tFull) < 0.0) scale = -scale;
    score *= scale;
    ProjectionKernels::AppendRow(m_TSet, score);
  }
  shown->SetText(ProjectionStrings::FormatRoundText(ProjectionStrings::CVRoundColumns, G, G).GetString());
  shown->SetValue(static_cast<float>(G));
  return true;
}

bool PCACrossValidation::ScoresAndPredictionInOneRead(const PCAGramRounds& rounds, const Vector& pFull,
                                                      const Vector& tFull, CVRoundProgress& shown) {
  const Matrix& E = *m_model->GetResiduals();
  const int N = E.SizeRows();
  const int K = E.SizeColumns();
  const int G = m_groupCount;
  if (N < 1 || K < 1 || E.GetNumMisVal() != 0 || tFull.size() != N || tFull.GetNumMisVal() != 0) return false;
  std::vector<Vector> loadings, columnLoadings;
  std::vector<double> ppOf;
  if (!rounds.RunLoadings(loadings, columnLoadings, ppOf, &shown)) return false;
  // The rows rounds' loadings with the sign of the full ones, as
  // RoundsInLockstep gives them.
  Matrix PSet = ProjectionKernels::EmptyRows(K, G);
  for (int g = 0; g < G; ++g) {
    Vector& loading = loadings[static_cast<std::size_t>(g)];
    if (ProjectionKernels::DotPresent(loading, pFull) < 0.0) loading *= -1.0;
    if (loading.GetNumMisVal() != 0) return false;
    ProjectionKernels::AppendRow(PSet, loading);
  }
  const int lanes = (G + 3) / 4 * 4;
  // Padded to whole groups of four lanes with ones.
  std::vector<double> scale(static_cast<std::size_t>(lanes), 1.0), pp(static_cast<std::size_t>(lanes), 1.0);
  for (int g = 0; g < G; ++g) {
    scale[static_cast<std::size_t>(g)] = ColumnRoundScale(m_variableGroups, K, g);
    pp[static_cast<std::size_t>(g)] = ppOf[static_cast<std::size_t>(g)];
  }

  std::vector<const float*> rows(static_cast<std::size_t>(N));
  for (int i = 0; i < N; ++i) rows[static_cast<std::size_t>(i)] = E[i + 1].GetVector() + 1;
  std::vector<double> vectors(static_cast<std::size_t>(K) * lanes, 0.0);
  for (int g = 0; g < G; ++g)
    for (int j = 1; j <= K; ++j)
      vectors[static_cast<std::size_t>(j - 1) * lanes + g] = columnLoadings[static_cast<std::size_t>(g)][j];

  // Predict's blocks of rows, a run of them per task. Each round's score is
  // formed with the positive scale; as a negative one gives the negated
  // value bit for bit, PRESS is summed for either sign, and the sign, that
  // of the score's inner product with the full scores, is chosen at the end.
  const int rowBlock = PredictRowBlock(N);
  const int blocks = (N + rowBlock - 1) / rowBlock;
  const int perTask = std::max(1, 4096 / rowBlock);
  const int tasks = (blocks + perTask - 1) / perTask;
  const std::size_t width = static_cast<std::size_t>(K) + 1;
  std::vector<double> sums(static_cast<std::size_t>(blocks) * 3 * width, 0.0);
  std::vector<double> dots(static_cast<std::size_t>(tasks) * 2 * lanes, 0.0);
  std::vector<char> fine(static_cast<std::size_t>(tasks), 1);
  std::vector<std::vector<float>> t(static_cast<std::size_t>(G), std::vector<float>(static_cast<std::size_t>(N)));
  const int* observationGroup = m_observationGroups.GetPtr();
  const int* variableGroup = m_variableGroups.GetPtr();
  const float* full = tFull.GetVector();
  const BlockPredictionSums addSums = PredictionSumsKernel();
  std::vector<const float*> loadingOf(static_cast<std::size_t>(G));
  std::vector<float*> scoresOf(static_cast<std::size_t>(G));
  for (int g = 0; g < G; ++g) {
    loadingOf[static_cast<std::size_t>(g)] = PSet[g + 1].GetVector() + 1;
    scoresOf[static_cast<std::size_t>(g)] = t[static_cast<std::size_t>(g)].data();
  }
  const BlockRoundScores roundScores = RoundScoresKernel();
  // The bar moves on the calling thread as its own tasks end, over the
  // rounds' second half.
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> ended{0};
  NCMultiThreading::RunTasks(tasks, [&](int task) {
    const int firstBlock = task * perTask;
    const int lastBlock = std::min(blocks, firstBlock + perTask);
    // A block's products and scores at a time, so that its rows are still
    // in the cache when their sums are formed (each row's products are its
    // own, in the order of the columns, however many rows are formed at
    // once).
    std::vector<double> products(static_cast<std::size_t>(rowBlock) * lanes);
    std::vector<float> scoresOfBlock(static_cast<std::size_t>(rowBlock) * lanes);
    double* dot = dots.data() + static_cast<std::size_t>(task) * 2 * lanes;
    double* magnitude = dot + lanes;
    // Each variable's round score in the row.
    std::vector<float> byVariable(static_cast<std::size_t>(K));
    bool good = true;
    for (int b = firstBlock; b < lastBlock; ++b) {
      double* blockSS = sums.data() + static_cast<std::size_t>(b) * 3 * width;
      double* plus = blockSS + width;
      double* minus = plus + width;
      const int first = b * rowBlock;
      const int last = std::min(N, (b + 1) * rowBlock);
      NCRowsTimesLanes(rows.data(), first, last, K, vectors.data(), lanes, products.data());
      // E p / p'p as the rounds give it, then scaled as the scores' vector
      // is, the rows in their order. A value whose negation is the missing
      // value would be missing with the other sign: the separate passes
      // decide that one.
      if (!roundScores(products.data(), last - first, pp.data(), scale.data(), G, full + first + 1,
                       scoresOfBlock.data(), dot, magnitude))
        good = false;
      // Predict's terms, x - F H with F the score of the variable's round
      // and the negated one's x - (-F) H = x + F H, bit for bit.
      const PredictionBlock in{rows.data(),      scoresOfBlock.data(), lanes, observationGroup, loadingOf.data(),
                               variableGroup,    G,                    K,     scoresOf.data()};
      addSums(in, first, last, byVariable.data(), blockSS + 1, plus + 1, minus + 1);
    }
    if (!good) fine[static_cast<std::size_t>(task)] = 0;
    const int now = ++ended;
    if (std::this_thread::get_id() == caller) shown.MoveTo(0.5 * G * (1.0 + now / static_cast<double>(tasks)));
  });
  if (!std::all_of(fine.begin(), fine.end(), [](char c) { return c != 0; })) return false;

  // The sign of each round's inner product, summed here by blocks: certain
  // where it is further from zero than the rounding of any order of the
  // sum can bring it (a product of two floats is exact in double), and then
  // that of the one sweep the separate pass makes.
  std::vector<char> negative(static_cast<std::size_t>(G), 0);
  const double rounding = 4.0 * (static_cast<double>(N) + 2.0) * std::numeric_limits<double>::epsilon();
  for (int g = 0; g < G; ++g) {
    double dot = 0.0, magnitude = 0.0;
    for (int task = 0; task < tasks; ++task) {
      dot += dots[static_cast<std::size_t>(task) * 2 * lanes + g];
      magnitude += dots[static_cast<std::size_t>(task) * 2 * lanes + lanes + g];
    }
    if (!(std::fabs(dot) > rounding * magnitude)) return false;
    negative[static_cast<std::size_t>(g)] = dot < 0.0 ? 1 : 0;
  }

  m_roundSS.assign(width, 0.0);
  m_roundPress.assign(width, 0.0);
  for (int b = 0; b < blocks; ++b) {
    const double* blockSS = sums.data() + static_cast<std::size_t>(b) * 3 * width;
    for (int i = 1; i <= K; ++i) {
      const double* press = blockSS + (negative[static_cast<std::size_t>(variableGroup[i])] != 0 ? 2 : 1) * width;
      m_roundSS[static_cast<std::size_t>(i)] += blockSS[i];
      m_roundPress[static_cast<std::size_t>(i)] += press[i];
    }
  }
  // The blocks' sums go before the score vectors are made: with the
  // rounds' scores they would meet at the fit's highest memory.
  std::vector<double>().swap(sums);
  m_PSet = PSet;
  for (int g = 0; g < G; ++g) {
    std::vector<float>& values = t[static_cast<std::size_t>(g)];
    if (negative[static_cast<std::size_t>(g)] != 0)
      for (float& value : values) value = -value;
    Vector score(N, 0.0f);
    score.CopyZeroBasedVector(values.data(), N);
    // Each round's plain copy goes once it is in its vector.
    std::vector<float>().swap(values);
    ProjectionKernels::AppendRow(m_TSet, score);
  }
  shown.MoveTo(G);
  return true;
}

void PCACrossValidation::RoundsInOrder(const Vector& pFull, const Vector& tFull, int limit, NCProgress* shown) {
  const Matrix& E = *m_model->GetResiduals();
  const int K = E.SizeColumns();
  const int G = m_groupCount;
  for (int g = 0; g < G; ++g) {
    shown->SetText(ProjectionStrings::FormatRoundText(ProjectionStrings::CVRoundRows, g + 1, G).GetString());
    PollBreak(shown);
    {
      const Matrix training = ProjectionKernels::SelectRows(E, m_observationGroups, g, false);
      const Vector start = training.SpecialNipalsRegressRowsFix(pFull);
      NCPCA fit(&training, limit);
      {
        SubRange range(shown, static_cast<float>(g), g + 0.5f);
        fit.NextComponent(shown, nullptr, 0, &start);
      }
      Vector loading((*fit.GetPprim())[1]);
      if (ProjectionKernels::DotPresent(loading, pFull) < 0.0) loading *= -1.0;
      ProjectionKernels::AppendRow(m_PSet, loading);
    }

    shown->SetText(ProjectionStrings::FormatRoundText(ProjectionStrings::CVRoundColumns, g + 1, G).GetString());
    PollBreak(shown);
    {
      NCPCA fit(&E, limit);
      {
        SubRange range(shown, g + 0.5f, static_cast<float>(g + 1));
        fit.NextComponent(shown, &m_variableGroups, g, &tFull);
      }
      float scale = ColumnRoundScale(m_variableGroups, K, g);
      Vector score((*fit.GetTprim())[1]);
      if (ProjectionKernels::DotPresent(score, tFull) < 0.0) scale = -scale;
      score *= scale;
      ProjectionKernels::AppendRow(m_TSet, score);
    }
  }
}

// The same rounds as RoundsInOrder, two tasks per group (its rows round,
// then its columns round), each serial inside: the same numbers whatever
// the number of threads. Everything a task copies or changes is its own:
// the matrices it fits on (made here, sharing the rows of E, and kept until
// every task has ended so that no task frees a shared row), and copies of
// the start vectors. The calling thread reports progress when it finishes a
// task; the fits poll the break request.
void PCACrossValidation::RoundsInParallel(const Vector& pFull, const Vector& tFull, int limit, NCProgress* shown) {
  const Matrix& E = *m_model->GetResiduals();
  const int N = E.SizeRows();
  const int K = E.SizeColumns();
  const int G = m_groupCount;
  const std::size_t rounds = static_cast<std::size_t>(G);
  std::vector<Matrix> rowsOf, allOf;
  std::vector<Vector> pStart(rounds), tStart(rounds), loadings(rounds), scores(rounds);
  // Made and dropped by blocks of rows, each row's use count by one thread.
  const int* groupOf = m_observationGroups.GetPtr();
  const std::vector<int> noGroupOf(static_cast<std::size_t>(N) + 1, -1);
  E.SplitRowsByGroup(groupOf, G, nullptr, &rowsOf);
  E.SplitRowsByGroup(noGroupOf.data(), G, nullptr, &allOf);
  for (std::size_t g = 0; g < rounds; ++g) {
    pStart[g] = OwnCopy(pFull);
    tStart[g] = OwnCopy(tFull);
  }
  // The text names the round the calling thread works on; the value counts
  // the ended rounds, half a group each.
  const auto showRound = [&](int task) {
    const auto text = task % 2 == 0 ? ProjectionStrings::CVRoundRows : ProjectionStrings::CVRoundColumns;
    shown->SetText(ProjectionStrings::FormatRoundText(text, task / 2 + 1, G).GetString());
  };
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> ended{0};
  std::atomic<int> lastShown{0};
  showRound(0);
  PollBreak(shown);
  NCMultiThreading::RunTasks(2 * G, [&](int task) {
    const bool onCaller = std::this_thread::get_id() == caller;
    if (onCaller && task != lastShown.load()) {
      showRound(task);
      lastShown.store(task);
    }
    // Every task polls: the break flag is process-wide and may be read on
    // any thread.
    PollBreak(nullptr);
    const int g = task / 2;
    const std::size_t slot = static_cast<std::size_t>(g);
    if (task % 2 == 0) {
      const Vector start = rowsOf[slot].SpecialNipalsRegressRowsFix(pStart[slot]);
      NCPCA fit(&rowsOf[slot], limit);
      fit.NextComponentQuietly(nullptr, 0, &start);
      Vector loading((*fit.GetPprim())[1]);
      loading.ForceUnlink();
      if (ProjectionKernels::DotPresent(loading, pStart[slot]) < 0.0) loading *= -1.0;
      loadings[slot] = loading;
    } else {
      NCPCA fit(&allOf[slot], limit);
      fit.NextComponentQuietly(&m_variableGroups, g, &tStart[slot]);
      float scale = ColumnRoundScale(m_variableGroups, K, g);
      Vector score((*fit.GetTprim())[1]);
      score.ForceUnlink();
      if (ProjectionKernels::DotPresent(score, tStart[slot]) < 0.0) scale = -scale;
      score *= scale;
      scores[slot] = score;
    }
    const int done = ended.fetch_add(1) + 1;
    if (onCaller) shown->SetValue(0.5f * static_cast<float>(done));
  });
  if (lastShown.load() != 2 * G - 1) showRound(2 * G - 1);
  shown->SetValue(static_cast<float>(G));
  for (std::size_t g = 0; g < rounds; ++g) {
    ProjectionKernels::AppendRow(m_PSet, loadings[g]);
    ProjectionKernels::AppendRow(m_TSet, scores[g]);
  }
  E.ReleaseRowsByGroup(groupOf, G, nullptr, &rowsOf);
  E.ReleaseRowsByGroup(noGroupOf.data(), G, nullptr, &allOf);
}

void PCACrossValidation::Predict(std::vector<double>& ss, std::vector<double>& press) {
  const Matrix& E = *m_model->GetResiduals();
  const int N = E.SizeRows();
  const int K = E.SizeColumns();
  const int G = m_groupCount;
  const int rowBlock = PredictRowBlock(N);
  const int blocks = (N + rowBlock - 1) / rowBlock;
  const std::size_t width = static_cast<std::size_t>(K) + 1;
  std::vector<double> sums(static_cast<std::size_t>(blocks) * 2 * width, 0.0);
  // The residuals go into the rows of the matrix there is where it has the
  // shape (the previous component's, or one asked for before): writing over
  // them costs no allocation per row. Otherwise the rows are made by the
  // tasks, so that their pages are first touched by many threads. A row
  // shared with a copy the caller kept is copied first, so that copy stays
  // as it was.
  // Without the residuals only the sums are formed.
  const bool form = m_formResiduals;
  Matrix previous;
  previous.swap(m_XPredResiduals);
  if (!form) previous = Matrix();
  const bool reuse = form && previous.SizeRows() == N && previous.SizeColumns() == K;
  std::vector<Vector*> target(reuse ? static_cast<std::size_t>(N) + 1 : 0, nullptr);
  if (reuse)
    for (int j = 1; j <= N; ++j) target[static_cast<std::size_t>(j)] = &previous(j);
  std::vector<Vector> rows(reuse || !form ? 0 : static_cast<std::size_t>(N) + 1);
  const int* observationGroup = m_observationGroups.GetPtr();
  const int* variableGroup = m_variableGroups.GetPtr();
  const Matrix& PSet = m_PSet;
  // Each round's scores, read a row at a time.
  std::vector<const float*> roundScores(static_cast<std::size_t>(G));
  for (int v = 0; v < G; ++v) roundScores[static_cast<std::size_t>(v)] = m_TSet[v + 1].GetVector();

  // Blocks of rows as tasks whose helpers never spin while
  // they wait (TaskTeam.h).
  NCMultiThreading::RunTasks(blocks, [&](int b) {
    double* blockSS = sums.data() + static_cast<std::size_t>(b) * 2 * width;
    double* blockPress = blockSS + width;
    std::vector<float> scoreOf(static_cast<std::size_t>(G));
    std::vector<float> values(static_cast<std::size_t>(K));
    const int last = std::min(N, (b + 1) * rowBlock);
    for (int j = b * rowBlock + 1; j <= last; ++j) {
      for (int v = 0; v < G; ++v) scoreOf[static_cast<std::size_t>(v)] = roundScores[static_cast<std::size_t>(v)][j];
      const float* x = E[j].GetVector();
      const Vector& loadingRow = PSet[observationGroup[j] + 1];
      const float* loading = loadingRow.GetVector();
      const bool complete =
          E[j].GetNumMisVal() == 0 && loadingRow.GetNumMisVal() == 0 &&
          std::none_of(scoreOf.begin(), scoreOf.end(), [](float f) { return f == NCMisVal<float>; });
      if (complete) {
        // Every cell predicted: the same values as below without a test per
        // cell (a float residual of a float cell and prediction is finite
        // unless it leaves the float range; adding +0 turns -0 into 0).
        // Without the residuals (the model's fit) the loop forms the sums
        // alone.
        const float* score = scoreOf.data();
        float* out = values.data() - 1;
        const auto sweep = [&](auto keep) {
          for (int i = 1; i <= K; ++i) {
            const double cell = x[i];
            const double r = cell - static_cast<double>(score[variableGroup[i]]) * loading[i];
            blockSS[i] += cell * cell;
            blockPress[i] += r * r;
            if constexpr (decltype(keep)::value)
              out[i] = std::fabs(r) <= static_cast<double>(std::numeric_limits<float>::max())
                           ? static_cast<float>(r) + 0.0f
                           : NCMisVal<float>;
          }
        };
        if (form)
          sweep(std::true_type());
        else
          sweep(std::false_type());
      } else {
        for (int i = 1; i <= K; ++i) {
          const float F = scoreOf[static_cast<std::size_t>(variableGroup[i])];
          const float H = loading[i];
          float value;
          if (F == NCMisVal<float> || H == NCMisVal<float>) {
            value = x[i];
          } else if (x[i] == NCMisVal<float>) {
            value = NCMisVal<float>;
          } else {
            const double r = static_cast<double>(x[i]) - static_cast<double>(F) * H;
            blockSS[i] += static_cast<double>(x[i]) * x[i];
            blockPress[i] += r * r;
            value = NCFiniteOrMisVal<float>(r);
          }
          values[static_cast<std::size_t>(i - 1)] = value == 0.0f ? 0.0f : value;  // no negative zero
        }
      }
      // The row at once: one count of its missing cells instead of one
      // update per cell.
      if (!form) {
        continue;
      } else if (reuse) {
        target[static_cast<std::size_t>(j)]->CopyZeroBasedVector(values.data(), K);
      } else {
        Vector residual(K, 0.0f);
        residual.CopyZeroBasedVector(values.data(), K);
        rows[static_cast<std::size_t>(j)] = residual;
      }
    }
  });

  ss.assign(width, 0.0);
  press.assign(width, 0.0);
  for (int b = 0; b < blocks; ++b) {
    const double* blockSS = sums.data() + static_cast<std::size_t>(b) * 2 * width;
    const double* blockPress = blockSS + width;
    for (int i = 1; i <= K; ++i) {
      ss[static_cast<std::size_t>(i)] += blockSS[i];
      press[static_cast<std::size_t>(i)] += blockPress[i];
    }
  }
  if (!form) return;
  Matrix predicted = ProjectionKernels::EmptyRows(K, N);
  for (int j = 1; j <= N; ++j) predicted.push_back(reuse ? previous[j] : rows[static_cast<std::size_t>(j)]);
  m_XPredResiduals = predicted;
}
