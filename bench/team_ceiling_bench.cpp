// What the machine itself gives eight threads over one, through the same
// thread team the engine's kernels run on: the ceiling that "8 threads
// against 1" of nipals_bench and model_bench is to be read against.
//
//   "Stream": the sum of an 80 MB float table (100,000 x 200, the size of
//   nipals_bench's tall table) read by 64 tasks of row blocks, as the
//   fitters read theirs; counter "GB/s". A read-only pass bounded by the
//   memory's bandwidth.
//   "Registers": 64 tasks of multiply-adds on values held in registers,
//   reading no memory; counter "GFMA/s". Bounded by the processors alone
//   (their clock with all of them busy, and what the host gives a virtual
//   machine's processors).
//
// Each on one thread and on every processor this process may use:
//
//   taskset -c 0-7 build-rel/bin/team_ceiling_bench --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
//
// A fitter whose eight threads gain less than "Stream" does on a table
// larger than the last-level cache has stretches of one thread or kernels
// that waste reads; one that gains about as much is held by the memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "ThreadPair.h"
#include "numeric/containers/TaskTeam.h"
#include "numeric/linalg/KernelSupport.h"

namespace {

constexpr std::size_t kRows = 100000;
constexpr std::size_t kColumns = 200;
constexpr int kTasks = 64;

// Eight running sums, so that the additions need not wait for each other
// and the loop reads as fast as the memory gives.
[[gnu::always_inline]] inline double Sum(const float* x, std::size_t begin, std::size_t end) {
  float acc[8] = {};
  std::size_t i = begin;
  for (; i + 8 <= end; i += 8)
    for (int l = 0; l < 8; ++l) acc[l] += x[i + static_cast<std::size_t>(l)];
  double sum = 0.0;
  for (; i < end; ++i) sum += x[i];
  for (float a : acc) sum += a;
  return sum;
}

// Sixteen independent chains of eight lanes: enough to keep both
// multiply-add units busy through their latency.
[[gnu::always_inline]] inline float Chains(int t, long steps) {
  float acc[16][8];
  for (int c = 0; c < 16; ++c)
    for (int l = 0; l < 8; ++l) acc[c][l] = static_cast<float>(t + c + l) * 1e-3f;
  for (long s = 0; s < steps / 16; ++s)
    for (int c = 0; c < 16; ++c)
      for (int l = 0; l < 8; ++l) acc[c][l] = acc[c][l] * 0.999999f + 1e-7f;
  float total = 0.0f;
  for (int c = 0; c < 16; ++c)
    for (int l = 0; l < 8; ++l) total += acc[c][l];
  return total;
}

#if defined(__x86_64__)
[[gnu::target("avx2,fma")]] double SumAvx2(const float* x, std::size_t begin, std::size_t end) {
  return Sum(x, begin, end);
}
[[gnu::target("avx2,fma")]] float ChainsAvx2(int t, long steps) { return Chains(t, steps); }
#else
double SumAvx2(const float* x, std::size_t begin, std::size_t end) { return Sum(x, begin, end); }
float ChainsAvx2(int t, long steps) { return Chains(t, steps); }
#endif

const std::vector<float>& Table() {
  static const std::vector<float> table = [] {
    std::vector<float> values(kRows * kColumns);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i % 17) * 0.25f - 2.0f;
    return values;
  }();
  return table;
}

void Stream(benchmark::State& state, int threads) {
  const std::vector<float>& table = Table();
  bench::SetThreads(threads);
  const std::size_t perTask = (table.size() + kTasks - 1) / kTasks;
  std::vector<double> sums(kTasks);
  for (auto _ : state) {
    NCMultiThreading::RunTasks(kTasks, [&](int t) {
      const std::size_t begin = static_cast<std::size_t>(t) * perTask;
      const std::size_t end = std::min(table.size(), begin + perTask);
      sums[static_cast<std::size_t>(t)] =
          NCCpuHasAvx2Fma() ? SumAvx2(table.data(), begin, end) : Sum(table.data(), begin, end);
    });
    benchmark::DoNotOptimize(sums.data());
  }
  state.counters["GB/s"] = benchmark::Counter(static_cast<double>(table.size() * sizeof(float)) / 1e9,
                                              benchmark::Counter::kIsIterationInvariantRate);
  bench::ReportThreads(state);
  bench::Restore();
}

void Registers(benchmark::State& state, int threads) {
  bench::SetThreads(threads);
  constexpr long kSteps = 2000000;
  std::vector<float> out(kTasks);
  for (auto _ : state) {
    NCMultiThreading::RunTasks(kTasks, [&](int t) {
      out[static_cast<std::size_t>(t)] = NCCpuHasAvx2Fma() ? ChainsAvx2(t, kSteps) : Chains(t, kSteps);
    });
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["GFMA/s"] = benchmark::Counter(static_cast<double>(kTasks) * kSteps * 8 / 1e9,
                                                benchmark::Counter::kIsIterationInvariantRate);
  bench::ReportThreads(state);
  bench::Restore();
}

}  // namespace

int main(int argc, char** argv) {
  for (int threads : {1, 0}) {
    bench::RegisterAtThreads("Stream", threads, &Stream);
    bench::RegisterAtThreads("Registers", threads, &Registers);
  }
  return bench::RunRegistered(argc, argv);
}
