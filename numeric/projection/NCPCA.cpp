#include "numeric/projection/NCPCA.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <istream>
#include <ostream>
#include <vector>

#include "numeric/containers/MissingValue.h"
#include "numeric/containers/ReadFromStreamDir.h"
#include "numeric/containers/TaskTeam.h"
#include "numeric/linalg/ColumnGram.h"
#include "numeric/linalg/KernelSupport.h"
#include "numeric/linalg/RowGram.h"
#include "numeric/projection/PCABlockStart.h"
#include "numeric/projection/PCAGramIteration.h"
#include "numeric/projection/ProjectionKernels.h"
#include "numeric/projection/ProjectionStrings.h"
#include "numeric/projection/ScoreEstimator.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"

OV_DEFINE_USTREAMABLE_DATA(NCPCA, 2, "NCPCA")

namespace {

typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;

[[noreturn]] void ThrowNotComputed() { throw NCError(CString("PCA component could not be computed.")); }

[[noreturn]] void ThrowPCAShape(const char* what) {
  throw NCError(CString("PCA: the shapes of the matrices do not fit together (") + what + ").");
}

// Forming the kernel matrix costs N^2 K / 2 multiply-adds against 2 N K for
// a direct iteration, so it pays only where a fit takes more than about N / 4
// iterations in all, and only as far as forming it runs faster than a
// direct iteration, which is bound by memory. On the wide table of
// bench/nipals_bench (2,000 x 20,000, five components, 229 reads of the
// table) the blocked product reaches about 8 multiply-adds per nanosecond on
// one core, some 80% of what that processor's double-precision units can
// do, and the kernel fit still took 6.0 - 6.5 s against 3.5 - 3.6 s for the
// direct iteration. The path may not depend on the number of threads (the
// bits would), so the automatic choice leaves it off. When on, it is taken
// for tables at least this many times wider than tall, and never beyond this
// many observations, where the matrix would take more memory than it is
// worth.
constexpr bool kPCAKernelByDefault = false;
constexpr int kPCAKernelWidthRatio = 4;
constexpr int kPCAKernelMostRows = 4096;

std::atomic<NCPCA::WidePath> pcaWidePath{NCPCA::WidePath::Automatic};
std::atomic<NCPCA::TallPath> pcaTallPath{NCPCA::TallPath::Automatic};
std::atomic<bool> pcaBlockStart{true};

}  // namespace

// G = E E' of the current residuals, in double precision, row-major.
struct NCPCA::KernelMatrix {
  int n = 0;
  std::vector<double> g;

  explicit KernelMatrix(const Matrix& E) : n(E.SizeRows()), g(static_cast<std::size_t>(n) * n) {
    std::vector<const float*> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) rows[static_cast<std::size_t>(i)] = E[i + 1].GetVector() + 1;
    NCRowGram(rows.data(), n, E.SizeColumns(), g.data());
  }

  // One NIPALS iteration on G. With p = E't / |E't| (the normalised loadings
  // the direct iteration forms from t) the new scores E p / (p'p) are
  // G t / sqrt(t'G t). False, leaving t as it was, when that cannot be formed.
  bool Step(const Vector& tOld, Vector& t) const {
    const float* to = tOld.GetVector() + 1;
    std::vector<double> v(static_cast<std::size_t>(n));
    const int perTask = 64;
    NCMultiThreading::RunTasks((n + perTask - 1) / perTask, [&](int task) {
      const int i1 = std::min(n, (task + 1) * perTask);
      for (int i = task * perTask; i < i1; ++i) {
        const double* row = g.data() + static_cast<std::size_t>(i) * n;
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        int j = 0;
        for (; j + 4 <= n; j += 4) {
          s0 += row[j] * to[j];
          s1 += row[j + 1] * to[j + 1];
          s2 += row[j + 2] * to[j + 2];
          s3 += row[j + 3] * to[j + 3];
        }
        for (; j < n; ++j) s0 += row[j] * to[j];
        v[static_cast<std::size_t>(i)] = (s0 + s1) + (s2 + s3);
      }
    });
    double q = 0.0;
    for (int i = 0; i < n; ++i) q += v[static_cast<std::size_t>(i)] * to[i];
    if (!(q > NCTinyDenominator) || !std::isfinite(q)) return false;
    const double scale = 1.0 / std::sqrt(q);
    Vector next(n, 0.0f);
    for (int i = 0; i < n; ++i) {
      const float value = NCFiniteOrMisVal<float>(v[static_cast<std::size_t>(i)] * scale);
      if (value == NCMisVal<float>) return false;
      next(i + 1, value);
    }
    t = next;
    return true;
  }

  // After E <- E - t p' with t = E p / (p'p): G <- G - (p'p) t t'.
  void Deflate(const Vector& t, const Vector& p) {
    const double pp = NCDotComplete(p.GetVector(), p.GetVector(), p.size());
    const float* tv = t.GetVector() + 1;
    for (int i = 0; i < n; ++i) {
      double* row = g.data() + static_cast<std::size_t>(i) * n;
      const double ti = pp * tv[i];
      for (int j = 0; j < n; ++j) row[j] -= ti * tv[j];
    }
  }
};

void NCPCA::SetWidePath(WidePath path) { pcaWidePath.store(path); }

NCPCA::WidePath NCPCA::GetWidePath() { return pcaWidePath.load(); }

void NCPCA::SetTallPath(TallPath path) { pcaTallPath.store(path); }

NCPCA::TallPath NCPCA::GetTallPath() { return pcaTallPath.load(); }

void NCPCA::SetBlockStart(bool on) { pcaBlockStart.store(on); }

bool NCPCA::GetBlockStart() { return pcaBlockStart.load(); }

bool NCPCA::StartFromBlock(int a, Vector& t) {
  if (!m_blockTried) {
    m_blockTried = true;
    m_blockBase = m_components;
    m_blockStarts = PCABlockStart::StartScores(*m_E);
  }
  const int index = a - 1 - m_blockBase;
  if (index < 0 || index >= static_cast<int>(m_blockStarts.size())) return false;
  if (m_blockStarts[static_cast<std::size_t>(index)].size() != t.size()) return false;
  // The start column decides the component's sign, as when the iteration
  // starts from it.
  Vector s = m_blockStarts[static_cast<std::size_t>(index)];
  if (ProjectionKernels::DotPresent(s, t) < 0.0) s *= -1.0;
  t = s;
  return true;
}

struct NCPCA::State {
  Matrix Pprim, Tprim, E;
  std::int32_t limit = 0;
  std::int32_t iterations = 0;

  bool Consistent() const {
    const int a = Pprim.SizeRows();
    return Tprim.SizeRows() == a &&
           (a == 0 || (Pprim.SizeColumns() == E.SizeColumns() && Tprim.SizeColumns() == E.SizeRows()));
  }
};

NCPCA::NCPCA()
    : m_Pprim(std::make_unique<Matrix>()), m_Tprim(std::make_unique<Matrix>()), m_E(std::make_unique<Matrix>()) {}

NCPCA::NCPCA(const Matrix* X, int iterationLimit) : NCPCA() {
  if (X == nullptr) ThrowPCAShape("no data");
  *m_E = *X;
  m_Pprim = ProjectionKernels::EmptyMatrix(X->SizeColumns());
  m_Tprim = ProjectionKernels::EmptyMatrix(X->SizeRows());
  m_iterationLimit = iterationLimit;
}

NCPCA::NCPCA(const Matrix* E, const Matrix* Pprim, const Matrix* Tprim, int iterationLimit)
    : m_Pprim(ProjectionKernels::CopyOf(Pprim)),
      m_Tprim(ProjectionKernels::CopyOf(Tprim)),
      m_E(ProjectionKernels::CopyOf(E)),
      m_components(m_Pprim->SizeRows()),
      m_iterationLimit(iterationLimit) {
  State check;
  check.Pprim = *m_Pprim;
  check.Tprim = *m_Tprim;
  check.E = *m_E;
  if (!check.Consistent()) ThrowPCAShape("fitted state");
}

NCPCA::NCPCA(const NCPCA& other)
    : UStreamBase(other),
      m_Pprim(ProjectionKernels::CopyOf(other.m_Pprim.get())),
      m_Tprim(ProjectionKernels::CopyOf(other.m_Tprim.get())),
      m_E(ProjectionKernels::CopyOf(other.m_E.get())),
      m_components(other.m_components),
      m_iterationLimit(other.m_iterationLimit),
      m_iterations(other.m_iterations) {}

NCPCA& NCPCA::operator=(const NCPCA& other) {
  if (this == &other) return *this;
  *m_Pprim = *other.m_Pprim;
  *m_Tprim = *other.m_Tprim;
  *m_E = *other.m_E;
  m_components = other.m_components;
  m_iterationLimit = other.m_iterationLimit;
  m_iterations = other.m_iterations;
  m_kernel.reset();
  m_usedKernel = other.m_usedKernel;
  m_newestPlain = false;
  m_groupGramsCurrent = false;
  m_squaresValid = false;
  m_startSquares.clear();
  m_blockStarts.clear();
  m_blockTried = false;
  return *this;
}

NCPCA::~NCPCA() = default;

bool NCPCA::NextComponent(NCProgress* progress, const Groups* groups, int group, const Vector* start) {
  return Extract(progress, false, groups, group, start);
}

bool NCPCA::NextComponentQuietly(const Groups* groups, int group, const Vector* start) {
  return Extract(nullptr, true, groups, group, start);
}

void NCPCA::SetGramObservationGroups(const Groups& groups, int G) {
  m_groupGramsCurrent = false;
  m_gramGroupOf.clear();
  m_gramGroupCount = 0;
  const int n = groups.size();
  if (G < 2 || n < 1) return;
  std::vector<int> groupOf(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    const int g = groups[i];
    // A row outside every group would be left out of the sum.
    if (g < 0 || g >= G) return;
    groupOf[static_cast<std::size_t>(i - 1)] = g;
  }
  m_gramGroupOf.swap(groupOf);
  m_gramGroupCount = G;
}

const std::vector<double>* NCPCA::GroupGrams(const Groups& groups, int G) const {
  if (!m_groupGramsCurrent || G != m_gramGroupCount || groups.size() != static_cast<int>(m_gramGroupOf.size()))
    return nullptr;
  for (int i = 1; i <= groups.size(); ++i)
    if (groups[i] != m_gramGroupOf[static_cast<std::size_t>(i - 1)]) return nullptr;
  return &m_groupGrams;
}

bool NCPCA::Extract(NCProgress* progress, bool quiet, const Groups* groups, int group, const Vector* start) {
  m_groupGramsCurrent = false;
  const Matrix& E = *m_E;
  const int N = E.SizeRows();
  const int K = E.SizeColumns();
  if (N == 0 || K == 0) ThrowNotComputed();
  if (groups != nullptr && groups->size() < K) ThrowPCAShape("variable groups");
  if (start != nullptr && start->size() != N) ThrowPCAShape("start vector");
  const int a = m_components + 1;

  Vector p, t;
  if (N == 1) {
    // A copy of its own: the row's storage may be shared with a matrix that
    // other threads copy at the same time, and use counts are not atomic.
    p = Vector(K, 0.0f);
    for (int j = 1; j <= K; ++j) p(j, E[1][j]);
    const double length = p.Normalise();
    t = Vector(1, length == -99.0 ? NCMisVal<float> : NCFiniteOrMisVal<float>(length));
    m_iterations = 1;
    m_usedKernel = false;
    m_usedGram = false;
  } else {
    t = start != nullptr ? *start : E.GetNIPALSStartColumn(m_startSquares.empty() ? nullptr : &m_startSquares);
    if (start == nullptr && groups == nullptr && pcaBlockStart.load()) StartFromBlock(a, t);
    bool kernel = ChooseKernelMatrix(groups, t);
    if (kernel && !m_kernel) m_kernel = std::make_unique<KernelMatrix>(E);
    std::unique_ptr<NCProgress> own;
    NCProgress* shown = progress;
    // After every iteration: the break request, or the progress of the
    // stop measure h (the first iteration sets the range).
    const auto afterIteration = [&](int r, double h) {
      if (quiet) {
        if (NCProgress::IsBreakRequested())
          throw NCError(CString(ProjectionStrings::Get(ProjectionStrings::PCComponentAborted)));
      } else if (r == 1) {
        if (shown != nullptr) {
          shown->SetRange(static_cast<float>(-h), 0.0f);
        } else {
          const CString text = ProjectionStrings::FormatComponentText(ProjectionStrings::PCComponent, a);
          own =
              std::make_unique<NCProgress>(text.GetString(), static_cast<float>(-h), 0.0f, false, false, true, nullptr);
          shown = own.get();
        }
      } else if (!shown->SetValue(static_cast<float>(-h))) {
        throw NCError(CString(ProjectionStrings::Get(ProjectionStrings::PCComponentAborted)));
      }
    };
    if (!kernel && ChooseTallPath(groups, t) && ExtractFromGram(t, afterIteration, p)) {
      ProjectionKernels::AppendRow(*m_Pprim, p);
      ProjectionKernels::AppendRow(*m_Tprim, t);
      m_components = a;
      m_newestPlain = true;
      m_usedKernel = false;
      m_usedGram = true;
      return true;
    }
    int r = 0;
    double h = 0.0;
    // Each pass over E gives the scores of one iteration and, from them, the
    // loadings of the next, so an iteration reads E once. The passes go
    // through E's rows backwards and forwards by turns (the bits do not
    // depend on it): each starts on the rows the one before read last, and
    // a table not much larger than the processor's last cache is then partly
    // read from the cache instead of memory.
    Vector pNext;
    if (!kernel) pNext = E.SpecialNipalsRegressColumnsFix(t, groups, group);
    Vector tOld;
    do {
      tOld = t;
      if (kernel && !m_kernel->Step(tOld, t)) {
        // A degenerate kernel iteration: the direct one decides what it gives.
        kernel = false;
        pNext = E.SpecialNipalsRegressColumnsFix(tOld, groups, group);
      }
      if (!kernel) {
        p = pNext;
        p.Normalise();
        const bool backwards = r % 2 == 0;
        if (groups != nullptr || !E.NipalsRowsThenColumnsInFloat(p, t, pNext, backwards))
          E.SpecialNipalsRegressRowsThenColumnsFix(p, groups, group, t, pNext, nullptr, backwards);
      }
      const double d = t.Difference(tOld);
      if (d == -99.0) ThrowNotComputed();
      h = d > 1e-30 ? 10.0 * (std::log10(d) + 10.0) : -1.0;
      ++r;
      afterIteration(r, h);
    } while (h > 0.0 && r < m_iterationLimit);
    if (kernel) {
      // The loadings of the last iteration and the scores on them, as the
      // direct iteration leaves them: one pass over E each.
      p = E.SpecialNipalsRegressColumnsFix(tOld, nullptr, -1);
      p.Normalise();
      t = E.SpecialNipalsRegressRowsFix(p, nullptr, -1);
    }
    m_usedKernel = kernel;
    m_usedGram = false;
    m_iterations = r;
  }
  // The count follows the stored rows: a component that failed leaves the
  // fitter as it was.
  ProjectionKernels::AppendRow(*m_Pprim, p);
  ProjectionKernels::AppendRow(*m_Tprim, t);
  m_components = a;
  m_newestPlain = groups == nullptr;
  return true;
}

bool NCPCA::ChooseKernelMatrix(const Groups* groups, const Vector& t) const {
  const WidePath path = pcaWidePath.load();
  if (path == WidePath::Never || groups != nullptr) return false;
  const Matrix& E = *m_E;
  const int n = E.SizeRows();
  if (n < 2 || n > kPCAKernelMostRows || E.GetNumMisVal() != 0 || t.GetNumMisVal() != 0) return false;
  if (path == WidePath::Always) return true;
  return kPCAKernelByDefault && E.SizeColumns() >= kPCAKernelWidthRatio * n;
}

bool NCPCA::ChooseTallPath(const Groups* groups, const Vector& t) const {
  const TallPath path = pcaTallPath.load();
  if (path == TallPath::Never || groups != nullptr) return false;
  const Matrix& E = *m_E;
  const int n = E.SizeRows(), k = E.SizeColumns();
  if (n < 2 || E.GetNumMisVal() != 0 || t.GetNumMisVal() != 0) return false;
  return path == TallPath::Always || PCAGramIteration::Suits(n, k);
}

bool NCPCA::ExtractFromGram(Vector& t, const std::function<void(int, double)>& afterIteration, Vector& p) {
  const Matrix& E = *m_E;
  const int n = E.SizeRows(), k = E.SizeColumns();
  std::vector<const float*> rows(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) rows[static_cast<std::size_t>(i)] = E[i + 1].GetVector() + 1;
  const std::size_t square = static_cast<std::size_t>(k) * k;
  std::vector<double> C(square), u(static_cast<std::size_t>(k)), loadings;
  const bool byGroup = m_gramGroupCount > 1 && m_gramGroupOf.size() == static_cast<std::size_t>(n);
  // The Gram matrix and the start scores' products from one read.
  const float* t0 = t.GetVector() + 1;
  if (byGroup) {
    // The rounds' whole Gram matrix, summed from their groups' in the same
    // order.
    const int G = m_gramGroupCount;
    m_groupGrams.assign(square * static_cast<std::size_t>(G), 0.0);
    NCColumnGramsByGroupAndTimesVector(rows.data(), n, k, m_gramGroupOf.data(), G, m_groupGrams.data(), t0, u.data());
    std::fill(C.begin(), C.end(), 0.0);
    for (int g = 0; g < G; ++g)
      for (std::size_t e = 0; e < square; ++e) C[e] += m_groupGrams[static_cast<std::size_t>(g) * square + e];
  } else {
    NCColumnGramsByGroupAndTimesVector(rows.data(), n, k, nullptr, 1, C.data(), t0, u.data());
  }
  double tt0 = 0.0;
  for (int i = 0; i < n; ++i) tt0 += static_cast<double>(t0[i]) * t0[i];
  int iterations = 0;
  if (!PCAGramIteration::Iterate(C.data(), k, u, tt0, m_iterationLimit, afterIteration, loadings, iterations))
    return false;
  // The loadings in float and the scores on them, as the direct iteration
  // leaves them.
  Vector last(k, 0.0f);
  for (int j = 1; j <= k; ++j) {
    const float value = NCFiniteOrMisVal<float>(loadings[static_cast<std::size_t>(j - 1)]);
    if (value == NCMisVal<float>) return false;
    last(j, value);
  }
  last.Normalise();
  Vector scores = E.SpecialNipalsRegressRowsFix(last, nullptr, -1);
  if (scores.GetNumMisVal() != 0) return false;
  p = last;
  t = scores;
  m_iterations = iterations;
  m_groupGramsCurrent = byGroup;
  return true;
}

void NCPCA::CalculateResiduals() {
  const int a = m_components;
  if (a < 1 || m_Tprim->SizeRows() < a) throw NCError(CString("PCA: there is no component to remove."));
  m_groupGramsCurrent = false;
  m_squaresValid = false;
  m_startSquares.clear();
  if (m_formSquares) {
    // The one read that removes the component also sums what is left.
    m_squaresValid = m_E->AddVprimVThenSquares((*m_Tprim)[a], (*m_Pprim)[a], -1.0f, m_squares);
    if (m_squaresValid) m_startSquares = m_squares.columns;
  } else {
    m_E->AddVprimV((*m_Tprim)[a], (*m_Pprim)[a], -1.0f);
  }
  const bool plain = m_newestPlain;
  m_newestPlain = false;  // removing it once more would not be a plain regression
  if (!m_kernel) return;
  const Vector& t = (*m_Tprim)[a];
  const Vector& p = (*m_Pprim)[a];
  // The kernel matrix follows the residuals only while the removed component
  // is the regression of every variable on its loadings.
  if (plain && t.GetNumMisVal() == 0 && p.GetNumMisVal() == 0 &&
      m_E->GetNumMisVal() == 0 && t.size() == m_kernel->n)
    m_kernel->Deflate(t, p);
  else
    m_kernel.reset();
}

// ---------------------------------------------------------------------------
// Stream format

bool NCPCA::UStreamableStartWrite(std::ostream& s) {
  if (m_written) return true;
  m_written = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool NCPCA::UStreamableStartRead(std::istream& s) {
  if (m_written) return true;
  m_written = true;
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void NCPCA::UStreamableReset() {
  m_written = false;
  UStreamBase::UStreamableReset();
}

bool NCPCA::UStreamableWriteBases(std::ostream& s) { return UStreamBase::UStreamableStartWrite(s); }

bool NCPCA::UStreamableReadBases(std::istream& s) { return UStreamBase::UStreamableStartRead(s); }

bool NCPCA::UStreamableWrite(std::ostream& s) {
  const std::int32_t limit = m_iterationLimit;
  const std::int32_t iterations = m_iterations;
  OutputStreamDirectory dir(s, 5);
  dir.GetOutput(0) << *m_Pprim;
  dir.GetOutput(1) << *m_Tprim;
  dir.GetOutput(2) << *m_E;
  WriteFourBytes(&limit, 1, dir.GetOutput(3));
  WriteFourBytes(&iterations, 1, dir.GetOutput(4));
  dir.Close();
  return !s.fail();
}

void NCPCA::Adopt(State& state) {
  m_Pprim->swap(state.Pprim);
  m_Tprim->swap(state.Tprim);
  m_E->swap(state.E);
  m_groupGramsCurrent = false;
  m_squaresValid = false;
  m_startSquares.clear();
  m_iterationLimit = state.limit;
  m_iterations = state.iterations;
  m_components = m_Pprim->SizeRows();
  m_kernel.reset();
  m_newestPlain = false;
  m_blockStarts.clear();
  m_blockTried = false;
}

bool NCPCA::ReadStreamDirectory(std::istream& s) {
  InputStreamDirectory dir(s);
  State state;
  try {
    ReadFromStreamDir(state.Pprim, dir, 0, true);
    ReadFromStreamDir(state.Tprim, dir, 1, true);
    ReadFromStreamDir(state.E, dir, 2, true);
    ReadFromStreamDir(state.limit, dir, 3, true);
    ReadFromStreamDir(state.iterations, dir, 4, true);
  } catch (const OvStreamError&) {
    return false;
  }
  dir.Close();
  if (s.fail() || !state.Consistent()) return false;
  Adopt(state);
  return true;
}

bool NCPCA::ReadVersion1(std::istream& s) {
  State state;
  s >> state.Pprim >> state.Tprim >> state.E;
  if (!s.good()) return false;
  ReadFourBytes(&state.limit, 1, s);
  ReadFourBytes(&state.iterations, 1, s);
  if (s.fail() || !state.Consistent()) return false;
  Adopt(state);
  return true;
}

bool NCPCA::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  switch (GetUStreamVersionNumber()) {
    case 1:
      return ReadVersion1(s);
    case 2:
      return ReadStreamDirectory(s);
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------
// Predictions

NCPCAPred::NCPCAPred(const Matrix* X, const Matrix* Pprim, int iterationLimit, float tolerance)
    : m_XResiduals(X != nullptr ? *X : Matrix()),
      m_Pprim(Pprim != nullptr ? *Pprim : Matrix()),
      m_tolerance(tolerance) {
  if (m_Pprim.SizeRows() > 0 && m_Pprim.SizeColumns() != m_XResiduals.SizeColumns()) ThrowPCAShape("X and loadings");
  m_TPredPrim = Matrix(m_Pprim.SizeRows(), m_XResiduals.SizeRows(), NCMisVal<float>);
  CalculateScores(iterationLimit);
}

void NCPCAPred::CalculateScores(int iterationLimit) {
  if (m_Pprim.SizeRows() == 0) return;
  // Rows with too many missing values keep their -99.
  const ScoreEstimator estimator(m_Pprim, iterationLimit);
  estimator.GetTOfRows(m_TPredPrim, m_XResiduals, m_tolerance);
}

void NCPCAPred::CalcNextResidual() {
  if (m_computed >= GetMaxComp()) throw NCError(CString("PCA: every fitted component has been removed."));
  const int c = ++m_computed;
  m_XResiduals.AddVprimV(m_TPredPrim[c], m_Pprim[c], -1.0f);
}
