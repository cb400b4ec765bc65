#pragma once
// Every thread figure in the README is read from a pair: one case with
// threading switched off ("/threads:1") beside the same case on every
// processor the process may use ("/threads:all").

#include <benchmark/benchmark.h>
#include <omp.h>

#include <string>

#include "numeric/containers/ThreadingControl.h"

namespace bench {

// threads: 1 switches threading off, 0 takes every processor the process
// may use, more takes that many. The threading control's set-up lets
// OpenMP shrink teams on a busy machine; a benchmark wants the team it
// asked for.
inline void SetThreads(int threads) {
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

inline void Restore() { NCMultiThreading::ThreadingControl::Reset(); }

// The threads a case ran on, for its "threads" counter.
inline void ReportThreads(benchmark::State& state) {
  using NCMultiThreading::ThreadingControl;
  state.counters["threads"] = ThreadingControl::IsThreadingOn() ? ThreadingControl::GetNumberOfProcessors() : 1;
}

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
