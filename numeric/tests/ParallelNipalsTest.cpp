// The parallel jobs of the numeric core and what they must keep: every task
// runs once, errors come back in task order, tasks are serial inside; and
// NIPALS fits with their cross-validations give the same bits with one
// thread as with any other number, with and without missing values, for
// tall and wide tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "numeric/containers/TaskTeam.h"
#include "numeric/linalg/RowOrderColumnSums.h"
#include "numeric/projection/NCPCA.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/projection/PCACrossValidation.h"
#include "numeric/projection/PLSCrossValidation.h"
#include "numeric/tests/FreshCopy.h"
#include "numeric/tests/ProjectionTestSupport.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "platform/testing/TestRounds.h"

using NCMultiThreading::RunTasks;
using NCMultiThreading::ThreadingControl;
using projectiontest::M;
using projectiontest::Matrix;
using projectiontest::Noise;
using projectiontest::UseThreadCount;
using projectiontest::Vector;
using projectiontest::WithMissing;

namespace {

// Restores the load-time threading state whatever a test did.
constexpr const char* kAtExitVariable = "OZ_TASK_TEAM_AT_EXIT_CHILD";

struct ParallelNipalsTest : ::testing::Test {
  void TearDown() override { ThreadingControl::Reset(); }
};

// Two strong latent directions and some noise.
Matrix LatentTable(int rows, int columns, unsigned seed) {
  return projectiontest::LatentTable(rows, columns, seed, 8.0f, 3.0f, 0.2f);
}

Matrix LatentResponses(const Matrix& x, int count) {
  Matrix y(x.SizeRows(), count, 0.0f);
  for (int i = 1; i <= x.SizeRows(); ++i)
    for (int m = 1; m <= count; ++m) y(i, m, x[i][1] - 0.5f * m * x[i][2] + 0.1f * x[i][3]);
  return y;
}

// Everything a fit and its cross-validations give, in one list of numbers.
struct FitNumbers {
  std::vector<float> numbers;
  void Add(const Vector& v) {
    numbers.push_back(static_cast<float>(v.size()));
    for (int i = 1; i <= v.size(); ++i) numbers.push_back(v[i]);
  }
  void Add(const Matrix& m) {
    numbers.push_back(static_cast<float>(m.SizeRows()));
    for (int i = 1; i <= m.SizeRows(); ++i) Add(m[i]);
  }
  void Add(float f) { numbers.push_back(f); }
};

FitNumbers PcaNumbers(const Matrix& x, int components) {
  FitNumbers out;
  NCPCA pca(&x, 200);
  Vector reference(x.SizeColumns(), 1.0f);
  float cum = 0.0f;
  Vector cumVar(x.SizeColumns(), 0.0f);
  for (int a = 1; a <= components; ++a) {
    pca.NextComponent(nullptr, nullptr, 0, nullptr);
    out.Add(static_cast<float>(pca.GetIterations()));
    PCACrossValidation cv(&pca, cum, cumVar, 7, nullptr, nullptr);
    cv.NextComponent(reference, nullptr);
    cum = cv.GetQ2TotCum();
    cumVar = cv.GetQ2XVarCum();
    out.Add(cv.GetPSet());
    out.Add(cv.GetTSet());
    out.Add(cv.GetXPredResiduals());
    out.Add(cv.GetQ2XVar());
    out.Add(cv.GetQ2Tot());
    out.Add(cum);
    pca.CalculateResiduals();
  }
  out.Add(*pca.GetPprim());
  out.Add(*pca.GetTprim());
  out.Add(*pca.GetResiduals());
  return out;
}

FitNumbers PlsNumbers(const Matrix& x, const Matrix& y, int components) {
  FitNumbers out;
  NCPLS pls(&x, &y, 200);
  const Vector reference(y.SizeColumns(), 1.0f);
  float cum = 0.0f;
  Vector cumVar(y.SizeColumns(), 0.0f);
  for (int a = 1; a <= components; ++a) {
    pls.NextComponent(nullptr, nullptr, true, true);
    PLSCrossValidation cv(&pls, cum, cumVar, 7, nullptr);
    const Vector w = (*pls.GetWprim())[a];
    cv.NextComponent(&w, 200, reference, nullptr, true);
    cum = cv.GetQ2TotCum();
    cumVar = cv.GetQ2YVarCum();
    out.Add(cv.GetWSet());
    out.Add(cv.GetPSet());
    out.Add(cv.GetCSet());
    out.Add(cv.GetTSet());
    out.Add(cv.GetTPred());
    out.Add(cv.GetYPredResiduals());
    out.Add(cv.GetSSY());
    out.Add(cv.GetSSYOriginal());
    out.Add(cv.GetQ2YVar());
    out.Add(cum);
    pls.CalculateResiduals();
  }
  out.Add(*pls.GetWprim());
  out.Add(*pls.GetPprim());
  out.Add(*pls.GetCprim());
  out.Add(*pls.GetTprim());
  out.Add(*pls.GetUprim());
  out.Add(*pls.GetXResiduals());
  return out;
}

// The same bits, number for number; names the first that differs.
void ExpectSameBitsAs(const FitNumbers& actual, const FitNumbers& expected, const std::string& what) {
  ASSERT_EQ(actual.numbers.size(), expected.numbers.size()) << what;
  for (std::size_t i = 0; i < expected.numbers.size(); ++i) {
    if (std::memcmp(&actual.numbers[i], &expected.numbers[i], sizeof(float)) != 0) {
      ADD_FAILURE() << what << ": number " << i << " is " << actual.numbers[i] << ", with one thread "
                    << expected.numbers[i];
      return;
    }
  }
}

struct NipalsTable {
  const char* name;
  Matrix x;
};

// NipalsTables large enough that every kernel splits them into several tasks.
std::vector<NipalsTable> NipalsTables(bool full) {
  const int scale = full ? 4 : 1;
  const Matrix tall = LatentTable(800 * scale, 350, 11);
  const Matrix wide = LatentTable(40 * scale, 7000, 21);
  return {{"tall", tall},
          {"tall with missing values", WithMissing(tall, 23)},
          {"wide", wide},
          {"wide with missing values", WithMissing(wide, 17)}};
}

}  // namespace

TEST_F(ParallelNipalsTest, EveryTaskRunsOnceAndSeriallyInside) {
  UseThreadCount(4);
  for (int count : {0, 1, 3, 200}) {
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
    std::atomic<int> parallelInside{0};
    RunTasks(count, [&](int i) {
      ++runs[static_cast<std::size_t>(i)];
      if (ThreadingControl::TeamSize() != 1) ++parallelInside;
      // A job started inside a task runs on the task's own thread.
      RunTasks(3, [&](int) {
        if (ThreadingControl::TeamSize() != 1) ++parallelInside;
      });
    });
    for (int i = 0; i < count; ++i) EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << count << " tasks";
    EXPECT_EQ(parallelInside.load(), 0);
  }
  EXPECT_EQ(ThreadingControl::TeamSize(), 4) << "the calling thread's team is back";
}

TEST_F(ParallelNipalsTest, JobsInQuickSuccessionAndAfterAPauseRunEveryTaskOnce) {
  // Back to back the helpers are still looking for the next job; after a
  // pause they have gone to sleep and must be woken. Either way every task
  // runs once and the job ends.
  UseThreadCount(4);
  for (int pauseEvery : {0, 7}) {
    long long total = 0;
    for (int job = 0; job < 300; ++job) {
      if (pauseEvery != 0 && job % pauseEvery == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      std::vector<int> runs(9, 0);
      RunTasks(9, [&](int i) { ++runs[static_cast<std::size_t>(i)]; });
      for (int r : runs) total += r;
    }
    EXPECT_EQ(total, 300 * 9) << (pauseEvery != 0 ? "with pauses" : "back to back");
  }
}

TEST_F(ParallelNipalsTest, ASmallerTeamKeepsTheHelpersOfALargerOneOut) {
  // Helpers started for a team of eight stay around; a job asked of two
  // threads afterwards still runs on two at most.
  UseThreadCount(8);
  RunTasks(64, [](int) { std::this_thread::sleep_for(std::chrono::microseconds(200)); });
  UseThreadCount(2);
  for (int job = 0; job < 50; ++job) {
    std::mutex mutex;
    std::set<std::thread::id> threads;
    RunTasks(16, [&](int) {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
      std::lock_guard<std::mutex> lock(mutex);
      threads.insert(std::this_thread::get_id());
    });
    ASSERT_LE(threads.size(), 2u) << "job " << job;
  }
}

TEST_F(ParallelNipalsTest, TheFirstFailingTaskGivesTheError) {
  for (int threads : {1, 4}) {
    UseThreadCount(threads);
    std::atomic<int> started{0};
    try {
      RunTasks(100, [&](int i) {
        ++started;
        if (i == 40 || i == 70) throw std::runtime_error("task " + std::to_string(i));
      });
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "task 40") << threads << " threads";
    }
    // Tasks after the failing one are not started once it has failed; those
    // before it always are.
    EXPECT_GE(started.load(), 41);
    EXPECT_LE(started.load(), 100);
  }
}

TEST_F(ParallelNipalsTest, WorkBesideTheNextJobRunsOnceOnTheCallingThreadAndNoLaterThanItsScope) {
  using NCMultiThreading::BesideNextJob;
  const std::thread::id caller = std::this_thread::get_id();
  struct Seen {
    std::atomic<int> runs{0};
    bool onCaller = true, serial = true;
  };
  const auto note = [caller](Seen& seen) {
    return [&seen, caller] {
      ++seen.runs;
      if (std::this_thread::get_id() != caller) seen.onCaller = false;
      if (ThreadingControl::TeamSize() != 1) seen.serial = false;
    };
  };
  for (int threads : {1, 4}) {
    UseThreadCount(threads);
    // Taken by the first job (where it runs on helpers), run once whatever
    // follows; every task of the jobs still runs once.
    Seen work;
    std::vector<std::atomic<int>> tasks(64);
    {
      const BesideNextJob beside(note(work));
      for (int job = 0; job < 2; ++job) RunTasks(32, [&](int i) { ++tasks[static_cast<std::size_t>(job * 32 + i)]; });
      if (threads == 1) {
        EXPECT_EQ(work.runs.load(), 0) << "no helpers: the scope's end runs it";
      }
    }
    EXPECT_EQ(work.runs.load(), 1) << threads << " threads";
    EXPECT_TRUE(work.onCaller && work.serial) << threads << " threads";
    for (const std::atomic<int>& t : tasks) EXPECT_EQ(t.load(), 1) << threads << " threads";

    // Nested scopes: the innermost goes with the first job, or ends first.
    std::vector<int> order;
    {
      const BesideNextJob outer([&order] { order.push_back(1); });
      {
        const BesideNextJob inner([&order] { order.push_back(2); });
        RunTasks(32, [](int) {});
      }
      RunTasks(32, [](int) {});
    }
    EXPECT_EQ(order, (std::vector<int>{2, 1})) << threads << " threads";

    // A job another thread starts meanwhile does not take this thread's work.
    Seen kept;
    {
      const BesideNextJob beside(note(kept));
      std::thread other([] { RunTasks(32, [](int) {}); });
      other.join();
    }
    EXPECT_EQ(kept.runs.load(), 1);
    EXPECT_TRUE(kept.onCaller) << threads << " threads";
  }
}

TEST_F(ParallelNipalsTest, JobsFromSeveralThreadsAtOnceAllEnd) {
  UseThreadCount(4);
  std::vector<long long> sums(4, 0);
  std::vector<std::thread> callers;
  for (int c = 0; c < 4; ++c)
    callers.emplace_back([&sums, c] {
      for (int round = 0; round < 20; ++round) {
        std::vector<long long> part(50, 0);
        RunTasks(50, [&](int i) { part[static_cast<std::size_t>(i)] = i + c; });
        for (long long v : part) sums[static_cast<std::size_t>(c)] += v;
      }
    });
  for (std::thread& t : callers) t.join();
  for (int c = 0; c < 4; ++c) EXPECT_EQ(sums[static_cast<std::size_t>(c)], 20 * (50 * 49 / 2 + 50 * c));
}

// Run by JobsOfDestructorsAfterTheHelpersEndRunEveryTask in a fresh copy of
// this program: a static object made before the helpers goes after them at
// the process's end, and its destructor frees its rows by a job, as a
// static table does. That job asks for more helpers than the one before
// took, runs every task once, and the process ends normally.
TEST(TaskTeamAtExitChild, AJobAfterTheHelpersEndRunsEveryTask) {
  if (std::getenv(kAtExitVariable) == nullptr) GTEST_SKIP() << "run by JobsOfDestructorsAfterTheHelpersEnd...";
  struct LateJob {
    ~LateJob() {
      UseThreadCount(8);
      std::vector<std::atomic<int>> runs(64);
      RunTasks(64, [&](int i) { ++runs[static_cast<std::size_t>(i)]; });
      for (const std::atomic<int>& r : runs)
        if (r.load() != 1) std::_Exit(3);
    }
  };
  static LateJob late;
  UseThreadCount(2);
  RunTasks(16, [](int) { std::this_thread::sleep_for(std::chrono::microseconds(100)); });
}

TEST_F(ParallelNipalsTest, JobsOfDestructorsAfterTheHelpersEndRunEveryTask) {
  const int status = freshcopy::RunTests("TaskTeamAtExitChild.*", kAtExitVariable, "1");
  ASSERT_NE(status, -1);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: a task did not run once, 91: exec failed";
}

TEST_F(ParallelNipalsTest, RowBlocksAddEveryStripOnceInBlockOrderAfterTheirTask) {
  // Blocks of uneven length and empty ones, so that they end out of order
  // and in bursts, their threads going on to later blocks while earlier
  // ones still owe strips, which the later tasks' polls add. Each strip's
  // sums must take every block once, in block order, after that block's
  // task; one thread at a time adds to a strip.
  UseThreadCount(8);
  constexpr int kColumns = 1000;
  for (int blocks : {2, 9, 97, 400}) {
    for (int job = 0; job < 100; ++job) {
      const int spins = job % 2 == 0 ? 0 : 2000;
      std::vector<std::atomic<bool>> ran(static_cast<std::size_t>(blocks));
      std::vector<std::vector<int>> order(kColumns + 1);
      std::vector<double> sums(kColumns + 1, 0.0);
      std::atomic<int> early{0};
      nc_row_order::RunRowBlocksSummingColumns(
          blocks, kColumns, sums.data(),
          [&](int b, const nc_row_order::StripPoll& poll) {
            volatile double work = 0.0;
            for (int i = 0; i < ((b * 7919 + job * 31) % 13) * spins; ++i) {
              work = work + i;
              if (i % 500 == 0) poll();
            }
            ran[static_cast<std::size_t>(b)].store(true);
          },
          [&](int b, int first, int last, double* to) {
            if (!ran[static_cast<std::size_t>(b)].load()) ++early;
            order[static_cast<std::size_t>(first)].push_back(b);
            for (int j = first; j <= last; ++j) to[j] = to[j] * 2.0 + b;
          });
      ASSERT_EQ(early.load(), 0) << blocks << " blocks";
      std::vector<int> expected(static_cast<std::size_t>(blocks));
      for (int b = 0; b < blocks; ++b) expected[static_cast<std::size_t>(b)] = b;
      double want = 0.0;
      for (int b = 0; b < blocks; ++b) want = want * 2.0 + b;
      int strips = 0;
      for (int j = 1; j <= kColumns; ++j) {
        if (!order[static_cast<std::size_t>(j)].empty()) {
          ++strips;
          ASSERT_EQ(order[static_cast<std::size_t>(j)], expected) << blocks << " blocks, strip from column " << j;
        }
        ASSERT_EQ(sums[static_cast<std::size_t>(j)], want) << blocks << " blocks, column " << j;
      }
      EXPECT_GT(strips, 1) << "the columns go by strips";
    }
  }
}

TEST_F(ParallelNipalsTest, OneReadGivesTheSameBitsAsTheTwoRegressions) {
  typedef NCIntegralVector<int, -99> Groups;
  struct Case {
    const char* name;
    Matrix x;
    bool withGroups;
  };
  Matrix emptyRow = WithMissing(LatentTable(700, 450, 31), 13);
  for (int j = 1; j <= emptyRow.SizeColumns(); ++j) emptyRow(5, j, M);
  const std::vector<Case> cases = {
      {"complete, several row blocks", LatentTable(700, 450, 31), false},
      {"missing cells", WithMissing(LatentTable(700, 450, 31), 13), false},
      {"missing cells and variable groups", WithMissing(LatentTable(700, 450, 31), 13), true},
      {"a row without values", emptyRow, false},
      {"one row", LatentTable(1, 9, 3), false},
      {"wide, several column tiles", WithMissing(LatentTable(30, 5000, 41), 7), true},
      // Complete tables take the multi-row kernels: rows left over after
      // the last four and columns after the last vector run.
      {"complete, wide, ragged row blocks and tails", LatentTable(31, 5003, 43), false},
      // Each quadruple of rows is added while the next one's scores are
      // formed: the last one of a block is added on its own.
      {"complete, wide, whole quadruples only", LatentTable(32, 1001, 53), false},
      {"complete, wide, whole quadruples, variable groups", LatentTable(32, 1001, 53), true},
      {"complete, narrow", LatentTable(9, 3, 47), false},
      // Complete tables with a left-out group take the masked kernels.
      {"complete, variable groups", LatentTable(700, 450, 31), true},
      {"complete, wide, variable groups, ragged tails", LatentTable(31, 5003, 43), true},
  };
  for (int threads : {1, 4}) {
    UseThreadCount(threads);
    for (const Case& c : cases) {
      const int K = c.x.SizeColumns();
      Groups groups(K, 0);
      for (int j = 1; j <= K; ++j) groups(j) = j % 5;
      const Groups* g = c.withGroups ? &groups : nullptr;
      Vector p = c.x.SpecialNipalsRegressColumnsFix(c.x.GetNIPALSStartColumn(), g, 2);
      p.Normalise();
      const Vector t = c.x.SpecialNipalsRegressRowsFix(p, g, 2);
      const Vector next = c.x.SpecialNipalsRegressColumnsFix(t, g, 2);
      FitNumbers expected;
      expected.Add(t);
      expected.Add(next);
      expected.Add(static_cast<float>(t.GetNumMisVal()));
      expected.Add(static_cast<float>(next.GetNumMisVal()));
      // Row blocks taken last to first give the same bits as well.
      for (bool backwards : {false, true}) {
        Vector tFused, nextFused;
        c.x.SpecialNipalsRegressRowsThenColumnsFix(p, g, 2, tFused, nextFused, nullptr, backwards);
        const std::string what =
            std::string(c.name) + ", " + std::to_string(threads) + " threads" + (backwards ? ", backwards" : "");
        FitNumbers actual;
        actual.Add(tFused);
        actual.Add(nextFused);
        actual.Add(static_cast<float>(tFused.GetNumMisVal()));
        actual.Add(static_cast<float>(nextFused.GetNumMisVal()));
        ExpectSameBitsAs(actual, expected, what);
      }
    }
  }
}

// The iteration in float arithmetic agrees with the double kernels to float
// rounding on every shape whose rows and columns meet the vector kernels'
// steps and tails; it gives the same bits on one thread and on four, and
// backwards as forwards; and it declines, leaving its outputs alone, where
// it does not apply (missing cells in the table or in p).
TEST_F(ParallelNipalsTest, TheFloatIterationAgreesWithTheDoubleOneToFloatRounding) {
  struct Case {
    const char* name;
    Matrix x;
  };
  const std::vector<Case> cases = {
      {"one row", LatentTable(1, 300, 3)},
      {"one column", LatentTable(50, 1, 5)},
      {"one cell", LatentTable(1, 1, 7)},
      {"odd sizes below one vector step", LatentTable(7, 31, 9)},
      {"odd sizes", LatentTable(37, 33, 11)},
      {"rows not a multiple of four, one run of columns and a tail", LatentTable(103, 291, 13)},
      {"several row blocks and column runs", LatentTable(700, 1037, 31)},
      {"wide, ragged tails", LatentTable(31, 5003, 43)},
  };
  for (const Case& c : cases) {
    Vector p = c.x.SpecialNipalsRegressColumnsFix(c.x.GetNIPALSStartColumn());
    p.Normalise();
    Vector t, next;
    c.x.SpecialNipalsRegressRowsThenColumnsFix(p, nullptr, -1, t, next);
    FitNumbers one;
    for (int threads : {1, 4}) {
      UseThreadCount(threads);
      for (bool backwards : {false, true}) {
        const std::string what = std::string(c.name) + ", " + std::to_string(threads) + " threads" +
                                 (backwards ? ", backwards" : "");
        Vector tFloat, nextFloat;
        ASSERT_TRUE(c.x.NipalsRowsThenColumnsInFloat(p, tFloat, nextFloat, backwards)) << what;
        ASSERT_EQ(tFloat.size(), t.size()) << what;
        ASSERT_EQ(nextFloat.size(), next.size()) << what;
        EXPECT_EQ(tFloat.GetNumMisVal(), 0) << what;
        EXPECT_EQ(nextFloat.GetNumMisVal(), next.GetNumMisVal()) << what;
        double tScale = 0.0, pScale = 0.0;
        for (int i = 1; i <= t.size(); ++i) tScale = std::max(tScale, std::abs(static_cast<double>(t[i])));
        for (int j = 1; j <= next.size(); ++j) pScale = std::max(pScale, std::abs(static_cast<double>(next[j])));
        for (int i = 1; i <= t.size(); ++i) EXPECT_NEAR(tFloat[i], t[i], 2e-6 * tScale) << what << ", row " << i;
        for (int j = 1; j <= next.size(); ++j)
          EXPECT_NEAR(nextFloat[j], next[j], 2e-6 * pScale) << what << ", column " << j;
        FitNumbers numbers;
        numbers.Add(tFloat);
        numbers.Add(nextFloat);
        if (one.numbers.empty())
          one = numbers;
        else
          ExpectSameBitsAs(numbers, one, what);
      }
    }
  }
  const Matrix complete = LatentTable(60, 40, 17);
  Vector p = complete.SpecialNipalsRegressColumnsFix(complete.GetNIPALSStartColumn());
  p.Normalise();
  const Vector marker(3, 5.0f);
  Vector t = marker, next = marker;
  EXPECT_FALSE(WithMissing(complete, 7).NipalsRowsThenColumnsInFloat(p, t, next)) << "missing cells";
  Vector pMissing = p;
  pMissing(4, NCMisVal<float>);
  EXPECT_FALSE(complete.NipalsRowsThenColumnsInFloat(pMissing, t, next)) << "missing loading";
  EXPECT_FALSE(complete.NipalsRowsThenColumnsInFloat(Vector(40, 0.0f), t, next)) << "zero loadings";
  EXPECT_FALSE(complete.NipalsRowsThenColumnsInFloat(Vector(39, 1.0f), t, next)) << "loadings of another length";
  EXPECT_EQ(t.size(), 3);
  EXPECT_EQ(next.size(), 3);
  EXPECT_EQ(t[1], 5.0f);
  EXPECT_EQ(next[3], 5.0f);
}

// A PCA fit on a complete table takes the float iteration: its components
// agree with the double iteration's (run by hand, reading the table twice
// per iteration with the same convergence test) to 1e-6, with the same
// iteration counts.
TEST_F(ParallelNipalsTest, APcaFitAgreesWithTheDoubleIterationToFloatRounding) {
  UseThreadCount(1);
  // Both iterations from the start column, so that they take the same steps.
  const bool blockStart = NCPCA::GetBlockStart();
  NCPCA::SetBlockStart(false);
  const Matrix x = LatentTable(500, 120, 19);
  NCPCA pca(&x, 200);
  Matrix E(x);
  for (int a = 1; a <= 3; ++a) {
    pca.NextComponent(nullptr, nullptr, 0, nullptr);
    Vector t = E.GetNIPALSStartColumn(), p;
    int iterations = 0;
    double h = 0.0;
    do {
      const Vector tOld = t;
      p = E.SpecialNipalsRegressColumnsFix(tOld, nullptr, -1);
      p.Normalise();
      t = E.SpecialNipalsRegressRowsFix(p, nullptr, -1);
      const double d = t.Difference(tOld);
      h = d > 1e-30 ? 10.0 * (std::log10(d) + 10.0) : -1.0;
      ++iterations;
    } while (h > 0.0 && iterations < 200);
    EXPECT_EQ(pca.GetIterations(), iterations) << "component " << a;
    const Vector& pFit = (*pca.GetPprim())[a];
    for (int j = 1; j <= x.SizeColumns(); ++j) EXPECT_NEAR(pFit[j], p[j], 1e-6) << "component " << a << ", " << j;
    pca.CalculateResiduals();
    E.AddVprimV(t, p, -1.0f);
  }
  NCPCA::SetBlockStart(blockStart);
}

TEST_F(ParallelNipalsTest, ADeflationGivesTheNextRegressionWithTheBitsOfSeparatePasses) {
  struct Case {
    const char* name;
    Matrix x;
    bool sums;      // whether the sums can come with the update
    bool overflow;  // the update takes some cells beyond the float range
  };
  const std::vector<Case> cases = {
      {"complete, several row blocks", LatentTable(700, 450, 31), true, false},
      // The sum of squares and the regression split the rows differently.
      {"complete, several column tiles and row blocks", LatentTable(300, 3000, 37), true, false},
      {"complete, wide, ragged row tail", LatentTable(31, 5003, 43), true, false},
      {"complete, narrow", LatentTable(9, 3, 47), true, false},
      {"missing cells", WithMissing(LatentTable(200, 60, 53), 11), false, false},
      // Cells turn missing as AddVprimV turns them.
      {"cells overflow", LatentTable(90, 40, 61), false, true},
  };
  for (int threads : {1, 4}) {
    UseThreadCount(threads);
    for (const Case& c : cases) {
      const std::string what = std::string(c.name) + ", " + std::to_string(threads) + " threads";
      Vector p = c.x.SpecialNipalsRegressColumnsFix(c.x.GetNIPALSStartColumn());
      p.Normalise();
      const Vector t = c.x.SpecialNipalsRegressRowsFix(p);
      const Vector loadings = c.overflow ? Vector(c.x.SizeColumns(), 1.0e38f) : c.x.SpecialNipalsRegressColumnsFix(t);
      const Vector next = Noise(c.x.SizeRows(), 1, 71).GetColumn(1);

      Matrix separate(c.x);
      separate.AddVprimV(t, loadings, -1.0f);
      Matrix fused(c.x);
      double ss = -1.0;
      Vector regression;
      const bool formed = fused.AddVprimVThenSums(t, loadings, -1.0f, next, ss, regression);
      EXPECT_EQ(formed, c.sums) << what;
      FitNumbers expected, actual;
      expected.Add(separate);
      expected.Add(static_cast<float>(separate.GetNumMisVal()));
      actual.Add(fused);
      actual.Add(static_cast<float>(fused.GetNumMisVal()));
      for (int j = 1; j <= separate.SizeColumns(); ++j) {
        expected.Add(static_cast<float>(separate.GetColumnMisVal(j)));
        actual.Add(static_cast<float>(fused.GetColumnMisVal(j)));
      }
      if (formed) {
        const double separateSS = separate.GetSS();
        EXPECT_EQ(std::memcmp(&ss, &separateSS, sizeof ss), 0) << what << ": " << ss << " against " << separateSS;
        expected.Add(separate.SpecialNipalsRegressColumnsFix(next));
        actual.Add(regression);
      } else {
        EXPECT_EQ(ss, -1.0) << what;
        EXPECT_EQ(regression.size(), 0) << what;
      }
      ExpectSameBitsAs(actual, expected, what);

      // The rows' sums by slot come from the same pass and change nothing
      // else; a slot out of range gives none.
      const int n = c.x.SizeRows(), k = c.x.SizeColumns(), slots = 4;
      std::vector<int> slot(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) slot[static_cast<std::size_t>(i)] = i % 7 < 3 ? i % 7 : 3;
      Matrix bySlotMatrix(c.x);
      Matrix::SlotSums bySlot;
      bySlot.slot = slot.data();
      bySlot.slots = slots;
      double bySlotSS = -1.0;
      Vector bySlotRegression;
      EXPECT_EQ(bySlotMatrix.AddVprimVThenSums(t, loadings, -1.0f, next, bySlotSS, bySlotRegression, &bySlot), c.sums)
          << what;
      FitNumbers withSlots;
      withSlots.Add(bySlotMatrix);
      withSlots.Add(static_cast<float>(bySlotMatrix.GetNumMisVal()));
      for (int j = 1; j <= k; ++j) withSlots.Add(static_cast<float>(bySlotMatrix.GetColumnMisVal(j)));
      if (formed) withSlots.Add(bySlotRegression);
      ExpectSameBitsAs(withSlots, actual, what + ", with slots");
      if (!formed) {
        EXPECT_TRUE(bySlot.sums.empty()) << what;
        continue;
      }
      ASSERT_EQ(bySlot.sums.size(), static_cast<std::size_t>(slots * k)) << what;
      for (int s = 0; s < slots; ++s)
        for (int j = 1; j <= k; ++j) {
          double sum = 0.0, scale = 0.0;
          for (int i = 1; i <= n; ++i)
            if (slot[static_cast<std::size_t>(i - 1)] == s) {
              sum += static_cast<double>(next[i]) * separate[i][j];
              scale += std::fabs(static_cast<double>(next[i]) * separate[i][j]);
            }
          ASSERT_NEAR(bySlot.sums[static_cast<std::size_t>(s * k + j - 1)], sum, 1e-12 * scale + 1e-300)
              << what << ", slot " << s << ", column " << j;
        }
      slot.back() = slots;
      Matrix outOfRange(c.x);
      EXPECT_TRUE(outOfRange.AddVprimVThenSums(t, loadings, -1.0f, next, bySlotSS, bySlotRegression, &bySlot)) << what;
      EXPECT_TRUE(bySlot.sums.empty()) << what;
    }
  }
}

TEST_F(ParallelNipalsTest, APlsFitGivesTheSameBitsWhetherOrNotTheDeflationPreparedTheNextComponent) {
  // A copy of the model starts each component afresh: it holds nothing a
  // deflation prepared. Without the covariance test (not strict) and
  // without groups it forms no start of its own from one read either, so
  // its first regression and sum of squares are the two plain passes.
  const Matrix x = LatentTable(500, 300, 81);
  const Matrix y = LatentResponses(x, 1);
  UseThreadCount(4);
  NCPLS prepared(&x, &y, 200);
  NCPLS afresh(&x, &y, 200);
  for (int a = 1; a <= 3; ++a) {
    prepared.NextComponent(nullptr, nullptr, true, true);
    afresh.NextComponent(nullptr, nullptr, true, false);
    prepared.CalculateResiduals();
    afresh.CalculateResiduals();
    afresh = NCPLS(afresh);
  }
  FitNumbers expected, actual;
  for (const NCPLS* fit : {&afresh, &prepared}) {
    FitNumbers& out = fit == &afresh ? expected : actual;
    out.Add(*fit->GetWprim());
    out.Add(*fit->GetPprim());
    out.Add(*fit->GetCprim());
    out.Add(*fit->GetTprim());
    out.Add(*fit->GetUprim());
    out.Add(*fit->GetXResiduals());
    out.Add(*fit->GetYResiduals());
  }
  ExpectSameBitsAs(actual, expected, "three components");
}

TEST_F(ParallelNipalsTest, ABreakStopsTheRoundsRunningOnHelpers) {
  const Matrix x = LatentTable(300, 40, 51);
  UseThreadCount(4);
  NCPCA pca(&x, 200);
  pca.NextComponent(nullptr, nullptr, 0, nullptr);
  PCACrossValidation cv(&pca, 7, nullptr, nullptr);
  NCProgress progress("cv", 0.0f, 1.0f);
  NCProgress::RequestBreak();
  EXPECT_THROW(cv.NextComponent(Vector(40, 1.0f), &progress), NCError);
  NCProgress::ClearBreak();
  // Without the request the same object completes.
  cv.NextComponent(Vector(40, 1.0f), &progress);
  EXPECT_EQ(cv.GetPSet().SizeRows(), 7);
}

TEST_F(ParallelNipalsTest, OneThreadAndManyGiveTheSameBits) {
  const bool full = TestRounds(0, 1) == 1;
  const int most = std::max(ThreadingControl::GetNumberOfProcessors(), 4);
  for (const NipalsTable& table : NipalsTables(full)) {
    const Matrix y1 = LatentResponses(table.x, 1);
    const Matrix y3 = WithMissing(LatentResponses(table.x, 3), 29);
    UseThreadCount(1);
    const FitNumbers pca = PcaNumbers(table.x, 2);
    const FitNumbers pls1 = PlsNumbers(table.x, y1, 2);
    const FitNumbers pls3 = PlsNumbers(table.x, y3, 2);
    const std::vector<int> counts = full ? std::vector<int>{2, 3, most} : std::vector<int>{most};
    for (int threads : counts) {
      UseThreadCount(threads);
      const std::string what = std::string(table.name) + ", " + std::to_string(threads) + " threads";
      ExpectSameBitsAs(PcaNumbers(table.x, 2), pca, "PCA, " + what);
      ExpectSameBitsAs(PlsNumbers(table.x, y1, 2), pls1, "PLS one response, " + what);
      ExpectSameBitsAs(PlsNumbers(table.x, y3, 2), pls3, "PLS three responses, " + what);
    }
  }
}
