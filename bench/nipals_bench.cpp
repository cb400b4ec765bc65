// NIPALS PCA and single-response PLS on three generated tables with a known
// latent structure, autoscaled like the model library's default: a tall one
// (10,000 x 1,000), a very tall and narrow one (100,000 x 200) and a wide
// one of spectra (2,000 x 20,000). For each: PLS fit, PLS fit with
// cross-validation, PCA and PCA with cross-validation, five components,
// each cross-validated with seven groups (i mod 7); on one thread and on
// every processor.
//
// Run from a Release build (the whole suite takes a few minutes; the first
// run of a table spends a second or two making it):
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DOZ_BUILD_BENCH=ON
//   cmake --build build-rel --target nipals_bench
//   build-rel/bin/nipals_bench                                   # everything
//   build-rel/bin/nipals_bench --benchmark_filter='10000x1000'   # one table
//   build-rel/bin/nipals_bench --benchmark_filter='PCA/2000x'    # wide PCA
//
// The same file builds against older trees of the library (it uses only
// the fitters' public interface; drop the OZ_PCA_KERNEL_MATRIX lines in
// main and the Gram case for trees before NCPCA::SetWidePath), so that a before/after table
// is made by copying it into both. For the loaded-machine figure, start one busy
// process per core first, e.g. `for i in $(seq $(nproc)); do (while :; do
// :; done) & done`, and note `uptime` beside the figures. With OpenMP's
// own waiting, set OMP_WAIT_POLICY=passive in the environment.
//
// Every case first runs untimed for half a second: the first run after a
// larger table's would otherwise also pay for the process taking its
// memory from the system, which made one-thread figures of the first case
// of a table up to three times too slow.
//
// OZ_PCA_BLOCK_START=off and OZ_PCA_CV_ROUNDS=per-round or double (see main) choose
// the PCA paths the fitter would not take by itself, for comparisons.
//
// OZ_PCA_KERNEL_MATRIX=never (or always) in the environment keeps PCA off
// (or on) the observations' kernel matrix for every table; unset, the
// fitter chooses. On that path an iteration reads no table: "passes" then
// counts the reads of E that remain (start column, loadings and scores of
// the last iteration, deflation) and one for forming the kernel matrix.
//
// With cross-validation, "fit_s" and "cv_s" split a run's wall time
// between the main fit and the rounds.
//
// "Gram" forms the wide table's kernel matrix alone ("GFMA/s": its
// multiply-adds per second).
//
// Counters: "threads" the team asked for; "passes" the whole-table reads of
// the main fit per run (the kernels' reads of E, counted from its
// iterations: PCA 1 per iteration, as the scores of an iteration and the
// loadings of the next come from one read of each row, 1 for the start
// column, 1 for the first loadings and 2 for the deflation; PLS 1 for the
// covariance check, 2 per iteration, 1 for the loadings and 2 for the
// deflation); "reads/iter" the reads of E per PCA iteration; "GB/s" those
// reads over the run's time. With cross-validation the rounds' reads are
// not counted, so there it is a lower bound.
//
// "PCA-2pass" runs the same PCA on the iteration that reads E twice, first
// for the loadings and then for the scores (the kernels the fitter used
// before its iterations shared one read), with the same convergence test,
// for a before/after comparison in one run: "vsFused" is its time over the
// fused fitter's, measured alternately in the same iterations ("vsFusedCPU"
// the same for the thread's processor time, on one thread), and "max|dP|"
// and "max|dR2|" how far its loadings and the explained sums of squares
// (R2X per component) are from the fitter's: the fitter's iteration on a
// complete table sums in float over a few products at a time, so they
// agree to float rounding, not bit for bit.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <time.h>

#include "ThreadPair.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/linalg/RowGram.h"
#include "numeric/projection/NCPCA.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/projection/PCACrossValidation.h"
#include "numeric/projection/PLSCrossValidation.h"

namespace {

typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;

constexpr int kLatent = 6;
constexpr int kComponents = 5;
constexpr int kGroups = 7;
constexpr int kIterationLimit = 200;
constexpr double kWarmUpSeconds = 0.5;

struct Shape {
  int rows;
  int columns;
};
const Shape kShapes[] = {{10000, 1000}, {100000, 200}, {2000, 20000}};

std::string ShapeName(int t) { return std::to_string(kShapes[t].rows) + "x" + std::to_string(kShapes[t].columns); }

struct Table {
  Matrix x;
  Matrix y;
};

// X = T P' + noise with latent scales 10, 7, 5, 3.5, 2.5, 1.7 and noise
// 0.5; y = T b + noise. Every column of X is autoscaled (centred, unit
// variance), y is centred.
const Table& GetTable(int index) {
  static std::map<int, std::unique_ptr<Table>> tables;
  std::unique_ptr<Table>& slot = tables[index];
  if (slot) return *slot;
  const int rows = kShapes[index].rows;
  const int columns = kShapes[index].columns;
  std::mt19937 random(20240517u + static_cast<unsigned>(index));
  std::normal_distribution<float> normal(0.0f, 1.0f);
  const float scale[kLatent] = {10.0f, 7.0f, 5.0f, 3.5f, 2.5f, 1.7f};
  std::vector<float> p(static_cast<std::size_t>(columns) * kLatent);
  for (float& v : p) v = normal(random) / std::sqrt(static_cast<float>(kLatent));
  std::vector<float> cells(static_cast<std::size_t>(rows) * columns);
  std::vector<float> y(static_cast<std::size_t>(rows));
  std::vector<double> sum(static_cast<std::size_t>(columns), 0.0), sumSq(static_cast<std::size_t>(columns), 0.0);
  double ySum = 0.0;
  for (int i = 0; i < rows; ++i) {
    float t[kLatent];
    for (float& v : t) v = normal(random);
    float* row = &cells[static_cast<std::size_t>(i) * columns];
    for (int j = 0; j < columns; ++j) {
      const float* pj = &p[static_cast<std::size_t>(j) * kLatent];
      float v = 0.5f * normal(random);
      for (int a = 0; a < kLatent; ++a) v += scale[a] * t[a] * pj[a];
      row[j] = v;
      sum[static_cast<std::size_t>(j)] += v;
      sumSq[static_cast<std::size_t>(j)] += static_cast<double>(v) * v;
    }
    y[static_cast<std::size_t>(i)] = t[0] * 2.0f - t[1] + 0.5f * t[3] + 0.3f * normal(random);
    ySum += y[static_cast<std::size_t>(i)];
  }
  slot = std::make_unique<Table>(Table{Matrix(rows, columns, 0.0f), Matrix(rows, 1, 0.0f)});
  std::vector<float> mean(static_cast<std::size_t>(columns)), invSd(static_cast<std::size_t>(columns));
  for (int j = 0; j < columns; ++j) {
    const double m = sum[static_cast<std::size_t>(j)] / rows;
    const double var = sumSq[static_cast<std::size_t>(j)] / rows - m * m;
    mean[static_cast<std::size_t>(j)] = static_cast<float>(m);
    invSd[static_cast<std::size_t>(j)] = var > 0 ? static_cast<float>(1.0 / std::sqrt(var)) : 1.0f;
  }
  Vector row(columns, 0.0f);
  for (int i = 0; i < rows; ++i) {
    const float* source = &cells[static_cast<std::size_t>(i) * columns];
    for (int j = 0; j < columns; ++j)
      row(j + 1, (source[j] - mean[static_cast<std::size_t>(j)]) * invSd[static_cast<std::size_t>(j)]);
    slot->x.SetRow(i + 1, row);
    slot->y(i + 1, 1, static_cast<float>(y[static_cast<std::size_t>(i)] - ySum / rows));
  }
  return *slot;
}

using bench::ReportThreads;
using bench::Restore;
using bench::SetThreads;

void Report(benchmark::State& state, const Table& table, double passes) {
  const double bytes = passes * table.x.SizeRows() * static_cast<double>(table.x.SizeColumns()) * sizeof(float);
  state.counters["passes"] = benchmark::Counter(passes, benchmark::Counter::kAvgIterations);
  state.counters["GB/s"] = benchmark::Counter(bytes / 1e9, benchmark::Counter::kIsRate);
  ReportThreads(state);
}

// The wall time of a run split into the main fit (with its deflations) and
// the cross-validation rounds, in seconds per run.
struct PhaseClock {
  using Clock = std::chrono::steady_clock;
  Clock::time_point since;
  double fit = 0.0;
  double cv = 0.0;

  void Start() { since = Clock::now(); }
  // Adds the time since the last switch to phase.
  void Switch(double& phase) {
    const Clock::time_point now = Clock::now();
    phase += std::chrono::duration<double>(now - since).count();
    since = now;
  }
  void Report(benchmark::State& state, bool crossValidate) const {
    if (!crossValidate) return;
    state.counters["fit_s"] = benchmark::Counter(fit, benchmark::Counter::kAvgIterations);
    state.counters["cv_s"] = benchmark::Counter(cv, benchmark::Counter::kAvgIterations);
  }
};

void Pca(benchmark::State& state, int tableIndex, int threads, bool crossValidate) {
  const Table& table = GetTable(tableIndex);
  const int K = table.x.SizeColumns();
  SetThreads(threads);
  double passes = 0;
  PhaseClock clock;
  for (auto _ : state) {
    clock.Start();
    NCPCA pca(&table.x, kIterationLimit);
    Vector reference(K, 1.0f);
    float cum = 0.0f;
    Vector cumVar(K, 0.0f);
    for (int a = 1; a <= kComponents; ++a) {
      pca.NextComponent(nullptr, nullptr, 0, nullptr);
      passes += pca.UsedKernelMatrix() ? 6.0 : pca.GetIterations() + 4.0;
      if (crossValidate) {
        clock.Switch(clock.fit);
        PCACrossValidation cv(&pca, cum, cumVar, kGroups, nullptr, nullptr);
        cv.NextComponent(reference, nullptr);
        cum = cv.GetQ2TotCum();
        cumVar = cv.GetQ2XVarCum();
        clock.Switch(clock.cv);
      }
      pca.CalculateResiduals();
    }
    clock.Switch(clock.fit);
    benchmark::DoNotOptimize(cum);
    if (crossValidate) state.counters["Q2cum"] = cum;
  }
  Report(state, table, passes);
  if (!crossValidate) state.counters["reads/iter"] = 1.0;
  clock.Report(state, crossValidate);
  Restore();
}

// One PCA component by the two-read iteration: loadings from the scores,
// then scores from the loadings, each a pass over E.
struct TwoPassComponent {
  Vector t, p;
  int iterations = 0;
  TwoPassComponent(const Matrix& E, int limit) {
    t = E.GetNIPALSStartColumn();
    double h = 0.0;
    do {
      const Vector tOld = t;
      p = E.SpecialNipalsRegressColumnsFix(tOld, nullptr, -1);
      p.Normalise();
      t = E.SpecialNipalsRegressRowsFix(p, nullptr, -1);
      const double d = t.Difference(tOld);
      h = d > 1e-30 ? 10.0 * (std::log10(d) + 10.0) : -1.0;
      ++iterations;
    } while (h > 0.0 && iterations < limit);
  }
};

// The processor time of the calling thread, in seconds.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Five components and what they explain (R2X per component), by the fused
// fitter or by the two-read iteration; the loadings in P. Returns the wall
// time; cpu gets the calling thread's processor time added.
double FitPcaOnce(const Matrix& x, bool twoPass, Matrix& P, std::vector<double>& r2, double& iterations,
                  double& cpu) {
  const double cpuStart = ThreadSeconds();
  const auto start = std::chrono::steady_clock::now();
  const double total = x.GetSS();
  r2.clear();
  if (twoPass) {
    Matrix E(x);
    P = Matrix(0, x.SizeColumns(), 0.0f);
    double before = total;
    for (int a = 1; a <= kComponents; ++a) {
      TwoPassComponent c(E, kIterationLimit);
      iterations += c.iterations;
      P.push_back(c.p);
      E.AddVprimV(c.t, c.p, -1.0f);
      const double after = E.GetSS();
      r2.push_back((before - after) / total);
      before = after;
    }
  } else {
    NCPCA pca(&x, kIterationLimit);
    double before = total;
    for (int a = 1; a <= kComponents; ++a) {
      pca.NextComponent(nullptr, nullptr, 0, nullptr);
      iterations += pca.GetIterations();
      pca.CalculateResiduals();
      const double after = pca.GetResiduals()->GetSS();
      r2.push_back((before - after) / total);
      before = after;
    }
    P = *pca.GetPprim();
  }
  cpu += ThreadSeconds() - cpuStart;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PcaTwoPass(benchmark::State& state, int tableIndex, int threads, bool) {
  const Table& table = GetTable(tableIndex);
  SetThreads(threads);
  double fused = 0.0, twoPass = 0.0, iterations = 0.0, passes = 0.0, fusedCpu = 0.0, twoPassCpu = 0.0;
  double maxP = 0.0, maxR2 = 0.0;
  Matrix Pf, Pt;
  std::vector<double> r2f, r2t;
  for (auto _ : state) {
    state.PauseTiming();
    double unused = 0.0;
    fused += FitPcaOnce(table.x, false, Pf, r2f, unused, fusedCpu);
    state.ResumeTiming();
    const double before = iterations;
    twoPass += FitPcaOnce(table.x, true, Pt, r2t, iterations, twoPassCpu);
    passes += 2.0 * (iterations - before) + kComponents * 4.0;
  }
  for (int a = 1; a <= Pf.SizeRows() && a <= Pt.SizeRows(); ++a)
    for (int k = 1; k <= Pf.SizeColumns(); ++k) maxP = std::max(maxP, std::abs(double(Pf[a][k]) - Pt[a][k]));
  for (std::size_t a = 0; a < r2f.size() && a < r2t.size(); ++a) maxR2 = std::max(maxR2, std::abs(r2f[a] - r2t[a]));
  Report(state, table, passes);
  state.counters["reads/iter"] = 2.0;
  if (fused > 0.0) state.counters["vsFused"] = twoPass / fused;
  // On one thread, the same ratio of processor times: on a machine others
  // share, wall time also counts the waits for a processor.
  if (threads == 1 && fusedCpu > 0.0) state.counters["vsFusedCPU"] = twoPassCpu / fusedCpu;
  state.counters["max|dP|"] = maxP;
  state.counters["max|dR2|"] = maxR2;
  Restore();
}

void Pls(benchmark::State& state, int tableIndex, int threads, bool crossValidate) {
  const Table& table = GetTable(tableIndex);
  const NCIntegralVector<int, -99> groups = GetDeafultCVGroupsVector(table.x.SizeRows(), kGroups);
  SetThreads(threads);
  double passes = 0;
  PhaseClock clock;
  for (auto _ : state) {
    clock.Start();
    NCPLS pls(&table.x, &table.y, kIterationLimit);
    // The rounds' groups told before the first component, as the model
    // layer tells them, so that its reads of E also serve the rounds.
    if (crossValidate) pls.SetCrossValidationGroups(groups.GetPtr(), kGroups);
    const Vector reference(1, 1.0f);
    float cum = 0.0f;
    Vector cumVar(1, 0.0f);
    for (int a = 1; a <= kComponents; ++a) {
      pls.NextComponent(nullptr, nullptr, true, true);
      passes += 2.0 * pls.GetIterations() + 4.0;
      if (crossValidate) {
        clock.Switch(clock.fit);
        PLSCrossValidation cv(&pls, cum, cumVar, kGroups, nullptr);
        const Vector w = (*pls.GetWprim())[a];
        cv.NextComponent(&w, kIterationLimit, reference, nullptr, true);
        cum = cv.GetQ2TotCum();
        cumVar = cv.GetQ2YVarCum();
        clock.Switch(clock.cv);
      }
      pls.CalculateResiduals();
    }
    clock.Switch(clock.fit);
    benchmark::DoNotOptimize(cum);
    if (crossValidate) state.counters["Q2cum"] = cum;
  }
  Report(state, table, passes);
  clock.Report(state, crossValidate);
  Restore();
}

// The observations' kernel matrix G = X X' of a table alone, as the PCA's
// wide path forms it: "GFMA/s" counts the N (N + 1) K / 2 multiply-adds of
// its lower triangle and diagonal per second.
void Gram(benchmark::State& state, int tableIndex, int threads) {
  const Table& table = GetTable(tableIndex);
  const int n = table.x.SizeRows();
  const int k = table.x.SizeColumns();
  std::vector<const float*> rows(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) rows[static_cast<std::size_t>(i)] = table.x[i + 1].GetVector() + 1;
  std::vector<double> g(static_cast<std::size_t>(n) * n);
  SetThreads(threads);
  for (auto _ : state) {
    NCRowGram(rows.data(), n, k, g.data());
    benchmark::DoNotOptimize(g.data());
  }
  const double fma = 0.5 * n * (n + 1.0) * k;
  state.counters["GFMA/s"] = benchmark::Counter(fma / 1e9, benchmark::Counter::kIsIterationInvariantRate);
  ReportThreads(state);
  Restore();
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* kernel = std::getenv("OZ_PCA_KERNEL_MATRIX")) {
    const std::string choice(kernel);
    if (choice == "never") NCPCA::SetWidePath(NCPCA::WidePath::Never);
    if (choice == "always") NCPCA::SetWidePath(NCPCA::WidePath::Always);
  }
  // OZ_PCA_BLOCK_START=off starts every PCA component from the start
  // column, as the fitter did before its block start.
  if (const char* block = std::getenv("OZ_PCA_BLOCK_START"))
    if (std::string(block) == "off") NCPCA::SetBlockStart(false);
  // OZ_PCA_CV_ROUNDS=per-round runs the cross-validation rounds one fit
  // each, never side by side; =double side by side with the shared
  // products summed in double throughout.
  if (const char* rounds = std::getenv("OZ_PCA_CV_ROUNDS")) {
    if (std::string(rounds) == "per-round") PCACrossValidation::SetRoundPath(PCACrossValidation::RoundPath::PerRound);
    if (std::string(rounds) == "double")
      PCACrossValidation::SetRoundPath(PCACrossValidation::RoundPath::SideBySideDouble);
  }
  struct Case {
    const char* name;
    void (*run)(benchmark::State&, int, int, bool);
    bool crossValidate;
  };
  const Case cases[] = {
      {"PLS", &Pls, false}, {"PLS+CV", &Pls, true}, {"PCA", &Pca, false}, {"PCA+CV", &Pca, true}};
  for (int t = 0; t < 3; ++t)
    for (const Case& c : cases)
      for (int threads : {1, 0}) {
        const Case cc = c;
        bench::RegisterAtThreads(std::string(c.name) + "/" + ShapeName(t), threads,
                                 [cc, t](benchmark::State& state, int n) { cc.run(state, t, n, cc.crossValidate); })
            ->MinWarmUpTime(kWarmUpSeconds);
      }
  for (int t = 0; t < 2; ++t)
    for (int threads : {1, 0}) {
      bench::RegisterAtThreads("PCA-2pass/" + ShapeName(t), threads,
                               [t](benchmark::State& state, int n) { PcaTwoPass(state, t, n, false); })
          ->MinWarmUpTime(kWarmUpSeconds);
    }
  for (int threads : {1, 0}) {
    const int wide = 2;
    bench::RegisterAtThreads("Gram/" + ShapeName(wide), threads,
                             [wide](benchmark::State& state, int n) { Gram(state, wide, n); });
  }
  return bench::RunRegistered(argc, argv);
}
