#pragma once
// Every thread figure in the README is read from a pair: one case with
// threading switched off ("/threads:1") beside the same case on every
// processor the process may use ("/threads:all").

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

// `run(state, threads)` gets 1 (threading off) or 0 (every processor).
template <class Run>
benchmark::internal::Benchmark* RegisterAtThreads(const std::string& name, int threads, Run run) {
  const std::string full = name + "/threads:" + (threads == 1 ? "1" : "all");
  return benchmark::RegisterBenchmark(full.c_str(), [run, threads](benchmark::State& state) { run(state, threads); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

inline int RunRegistered(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
