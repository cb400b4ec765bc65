// PCA and single-response PLS fits of five components, each component
// cross-validated with the default seven groups, on a generated table of
// 10,000 observations x 1,000 float variables with a known latent
// structure; with one thread and with every processor (argument threads:
// 1, or 0 for all). The NIPALS iterations of one component alone are timed
// with 1, 2, 4 and all threads.
//
// Counters: "passes" is the number of whole-table reads the NIPALS
// iterations of the main fit made (two per iteration), "GB/s" the rate of
// those reads over the whole run (fit and cross-validation), a lower bound
// of the memory traffic.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/projection/NCPCA.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/projection/PCACrossValidation.h"
#include "numeric/projection/PLSCrossValidation.h"

namespace {

typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;

constexpr int kRows = 10000;
constexpr int kColumns = 1000;
constexpr int kLatent = 6;
constexpr int kComponents = 5;
constexpr int kGroups = 7;
constexpr int kIterationLimit = 200;

struct Table {
  Matrix x;
  Matrix y;
};

// X = T P' + noise with latent scales 10, 7, 5, 3.5, 2.5, 1.7 and noise
// 0.5; y = T b + noise. Columns are centred.
const Table& GetTable() {
  static const Table table = [] {
    std::mt19937 random(20240517);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    const float scale[kLatent] = {10.0f, 7.0f, 5.0f, 3.5f, 2.5f, 1.7f};
    std::vector<float> t(static_cast<std::size_t>(kRows) * kLatent);
    std::vector<float> p(static_cast<std::size_t>(kColumns) * kLatent);
    for (float& v : t) v = normal(random);
    for (float& v : p) v = normal(random) / std::sqrt(static_cast<float>(kColumns));
    Table result{Matrix(kRows, kColumns, 0.0f), Matrix(kRows, 1, 0.0f)};
    std::vector<double> mean(kColumns + 1, 0.0);
    for (int i = 1; i <= kRows; ++i) {
      Vector row(kColumns, 0.0f);
      const float* ti = &t[static_cast<std::size_t>(i - 1) * kLatent];
      for (int j = 1; j <= kColumns; ++j) {
        const float* pj = &p[static_cast<std::size_t>(j - 1) * kLatent];
        float v = 0.5f * normal(random);
        for (int a = 0; a < kLatent; ++a) v += scale[a] * ti[a] * pj[a];
        row(j, v);
        mean[static_cast<std::size_t>(j)] += v;
      }
      result.x.SetRow(i, row);
      result.y(i, 1, ti[0] * 2.0f - ti[1] + 0.5f * ti[3] + 0.3f * normal(random));
    }
    Vector centre(kColumns, 0.0f);
    for (int j = 1; j <= kColumns; ++j) centre(j, static_cast<float>(mean[static_cast<std::size_t>(j)] / kRows));
    result.x.TransformToDotSubRowVector(centre);
    return result;
  }();
  return table;
}

// threads: 1 switches threading off, 0 takes every processor. The
// threading control's set-up lets the runtime shrink teams on a busy
// machine; a benchmark wants the team it asked for.
void SetThreads(int threads) {
  using NCMultiThreading::ThreadingControl;
  ThreadingControl::Reset();
  if (threads == 1) {
    ThreadingControl::SetThreadingIsOn(false);
  } else if (threads > 1) {
    ThreadingControl::SetNumberOfProcessors(threads);
    ThreadingControl::SetThreadingIsOn(true);
  }
  omp_set_dynamic(0);
}

void Restore() { NCMultiThreading::ThreadingControl::Reset(); }

void Report(benchmark::State& state, long iterations) {
  const double bytes = 2.0 * iterations * kRows * static_cast<double>(kColumns) * sizeof(float);
  state.counters["passes"] = benchmark::Counter(2.0 * iterations, benchmark::Counter::kAvgIterations);
  state.counters["GB/s"] = benchmark::Counter(bytes / 1e9, benchmark::Counter::kIsRate);
  state.counters["threads"] = NCMultiThreading::ThreadingControl::IsThreadingOn()
                                  ? NCMultiThreading::ThreadingControl::GetNumberOfProcessors()
                                  : 1;
}

void BM_PcaFiveComponentsWithCrossValidation(benchmark::State& state) {
  const Table& table = GetTable();
  SetThreads(static_cast<int>(state.range(0)));
  long iterations = 0;
  for (auto _ : state) {
    NCPCA pca(&table.x, kIterationLimit);
    Vector reference(kColumns, 0.0f);
    for (int j = 1; j <= kColumns; ++j) reference(j, static_cast<float>(table.x.GetColumnSS(j, 0.0)));
    float cum = 0.0f;
    Vector cumVar(kColumns, 0.0f);
    for (int a = 1; a <= kComponents; ++a) {
      pca.NextComponent(nullptr, nullptr, 0, nullptr);
      iterations += pca.GetIterations();
      PCACrossValidation cv(&pca, cum, cumVar, kGroups, nullptr, nullptr);
      cv.NextComponent(reference, nullptr);
      cum = cv.GetQ2TotCum();
      cumVar = cv.GetQ2XVarCum();
      pca.CalculateResiduals();
    }
    benchmark::DoNotOptimize(cum);
    state.counters["Q2cum"] = cum;
  }
  Report(state, iterations);
  Restore();
}

void BM_PlsFiveComponentsWithCrossValidation(benchmark::State& state) {
  const Table& table = GetTable();
  SetThreads(static_cast<int>(state.range(0)));
  long iterations = 0;
  for (auto _ : state) {
    NCPLS pls(&table.x, &table.y, kIterationLimit);
    const Vector reference(1, static_cast<float>(table.y.GetSS()));
    float cum = 0.0f;
    Vector cumVar(1, 0.0f);
    for (int a = 1; a <= kComponents; ++a) {
      pls.NextComponent(nullptr, nullptr, true, true);
      iterations += pls.GetIterations();
      PLSCrossValidation cv(&pls, cum, cumVar, kGroups, nullptr);
      const Vector w = (*pls.GetWprim())[a];
      cv.NextComponent(&w, kIterationLimit, reference, nullptr, true);
      cum = cv.GetQ2TotCum();
      cumVar = cv.GetQ2YVarCum();
      pls.CalculateResiduals();
    }
    benchmark::DoNotOptimize(cum);
    state.counters["Q2cum"] = cum;
  }
  Report(state, iterations);
  Restore();
}

// One PCA component without cross-validation: the NIPALS iterations alone.
void BM_PcaComponentIterations(benchmark::State& state) {
  const Table& table = GetTable();
  SetThreads(static_cast<int>(state.range(0)));
  long iterations = 0;
  for (auto _ : state) {
    NCPCA pca(&table.x, kIterationLimit);
    pca.NextComponent(nullptr, nullptr, 0, nullptr);
    iterations += pca.GetIterations();
  }
  Report(state, iterations);
  Restore();
}

// The start vector of a component: the column with the largest sum of
// squares, found by reading every column.
void BM_StartColumn(benchmark::State& state) {
  const Table& table = GetTable();
  SetThreads(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(table.x.GetNIPALSStartColumn());
  Restore();
}

}  // namespace

BENCHMARK(BM_StartColumn)->ArgName("threads")->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PcaComponentIterations)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PcaFiveComponentsWithCrossValidation)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_PlsFiveComponentsWithCrossValidation)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

BENCHMARK_MAIN();
