// The thread team beside work of low priority: a PCA of five components
// with seven-fold cross-validation on a 100,000 x 200 table (the tall table
// of nipals_bench), alone and beside one busy loop at nice 19 on each
// processor this process may use. The scheduler gives a process of nice 0
// about 98 % of a processor it shares with one of nice 19, so the team
// should keep its threads: "cores" (the process's processor time over the
// wall time) beside the loops near its figure alone, and the wall time not
// far above it. A team that counted the niced loops as others' work cut
// itself to one thread there.
//
//   taskset -c 11-14 build-rel/bin/niced_neighbours_bench --benchmark_repetitions=3
//
// "loops" is the number of niced loops beside the case; "threads" the team
// the threading control allows.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <vector>

#include "ThreadPair.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/ProcessorLoad.h"
#include "numeric/projection/NCPCA.h"
#include "numeric/projection/PCACrossValidation.h"

namespace {

typedef NCDataMatrix<float> Matrix;
typedef NCDataVector<float> Vector;

constexpr int kRows = 100000;
constexpr int kColumns = 200;
constexpr int kComponents = 5;
constexpr int kGroups = 7;

// Three latent factors and noise, autoscaled column by column.
const Matrix& Table() {
  static const Matrix table = [] {
    std::mt19937 random(20270102u);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    std::vector<float> p(3 * kColumns);
    for (float& v : p) v = normal(random);
    std::vector<float> cells(static_cast<std::size_t>(kRows) * kColumns);
    for (int i = 0; i < kRows; ++i) {
      const float t[3] = {3.0f * normal(random), 2.0f * normal(random), 1.2f * normal(random)};
      for (int j = 0; j < kColumns; ++j) {
        float v = 0.5f * normal(random);
        for (int a = 0; a < 3; ++a) v += t[a] * p[static_cast<std::size_t>(a * kColumns + j)];
        cells[static_cast<std::size_t>(i) * kColumns + static_cast<std::size_t>(j)] = v;
      }
    }
    const auto cell = [&](int i, int j) {
      return cells[static_cast<std::size_t>(i) * kColumns + static_cast<std::size_t>(j)];
    };
    std::vector<double> mean(kColumns, 0.0), scale(kColumns, 0.0);
    for (int i = 0; i < kRows; ++i)
      for (int j = 0; j < kColumns; ++j) mean[static_cast<std::size_t>(j)] += cell(i, j);
    for (double& m : mean) m /= kRows;
    for (int i = 0; i < kRows; ++i)
      for (int j = 0; j < kColumns; ++j) {
        const double d = cell(i, j) - mean[static_cast<std::size_t>(j)];
        scale[static_cast<std::size_t>(j)] += d * d;
      }
    for (double& s : scale) s = s > 0 ? 1.0 / std::sqrt(s / kRows) : 1.0;
    Matrix x(kRows, kColumns, 0.0f);
    Vector row(kColumns, 0.0f);
    for (int i = 0; i < kRows; ++i) {
      for (int j = 0; j < kColumns; ++j)
        row(j + 1,
            static_cast<float>((cell(i, j) - mean[static_cast<std::size_t>(j)]) * scale[static_cast<std::size_t>(j)]));
      x.SetRow(i + 1, row);
    }
    return x;
  }();
  return table;
}

// Busy loops at nice 19 on this process's processors (each child inherits
// the affinity), ended with the object.
class NicedLoops {
 public:
  explicit NicedLoops(int count) {
    for (int i = 0; i < count; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        setpriority(PRIO_PROCESS, 0, 19);
        volatile unsigned long spin = 0;
        for (;;) spin = spin + 1;
      }
      if (pid > 0) m_children.push_back(pid);
    }
  }
  ~NicedLoops() {
    for (pid_t pid : m_children) kill(pid, SIGKILL);
    for (pid_t pid : m_children) waitpid(pid, nullptr, 0);
  }
  NicedLoops(const NicedLoops&) = delete;
  NicedLoops& operator=(const NicedLoops&) = delete;

 private:
  std::vector<pid_t> m_children;
};

double ProcessSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double WallSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

void PcaWithCrossValidation(benchmark::State& state, bool besideLoops) {
  const Matrix& x = Table();
  bench::SetThreads(0);
  const int loops = besideLoops ? static_cast<int>(NCMultiThreading::AffinityProcessorList().size()) : 0;
  NicedLoops neighbours(loops);
  double cpu = 0.0, wall = 0.0;
  for (auto _ : state) {
    const double cpuStart = ProcessSeconds(), wallStart = WallSeconds();
    NCPCA pca(&x, 200);
    Vector reference(kColumns, 1.0f);
    float cum = 0.0f;
    Vector cumVar(kColumns, 0.0f);
    for (int a = 1; a <= kComponents; ++a) {
      pca.NextComponent(nullptr, nullptr, 0, nullptr);
      PCACrossValidation cv(&pca, cum, cumVar, kGroups, nullptr, nullptr);
      cv.NextComponent(reference, nullptr);
      cum = cv.GetQ2TotCum();
      cumVar = cv.GetQ2XVarCum();
      pca.CalculateResiduals();
    }
    benchmark::DoNotOptimize(cum);
    cpu += ProcessSeconds() - cpuStart;
    wall += WallSeconds() - wallStart;
  }
  state.counters["cores"] = wall > 0 ? cpu / wall : 0.0;
  state.counters["loops"] = loops;
  bench::ReportThreads(state);
  bench::Restore();
}

}  // namespace

int main(int argc, char** argv) {
  Table();  // made before any loop runs beside it
  benchmark::RegisterBenchmark("PCA+CV/100000x200/alone", [](benchmark::State& s) { PcaWithCrossValidation(s, false); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MeasureProcessCPUTime();
  benchmark::RegisterBenchmark("PCA+CV/100000x200/beside-niced-loops",
                               [](benchmark::State& s) { PcaWithCrossValidation(s, true); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MeasureProcessCPUTime();
  return bench::RunRegistered(argc, argv);
}
