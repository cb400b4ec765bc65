#include "numeric/containers/TaskTeam.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "numeric/containers/ThreadingControl.h"

namespace NCMultiThreading {

namespace {

// One job: the tasks are claimed through next; done counts the ended ones.
// Helpers hold the job by shared pointer, so one that wakes after the job
// has ended finds nothing left to claim and touches nothing of the caller.
struct TaskJob {
  const std::function<void(int)>* task = nullptr;
  int count = 0;
  std::atomic<int> next{0};
  std::atomic<int> done{0};
  std::atomic<int> firstFailed{std::numeric_limits<int>::max()};
  std::mutex mutex;
  std::condition_variable ended;
  std::exception_ptr error;  // of task firstFailed, under mutex
};

// How long a thread that waits keeps giving its processor away
// (sched_yield) before it sleeps. The jobs of a fit follow one another
// within microseconds to a millisecond: a helper still around when the next
// one comes takes it at once, where one that sleeps is woken through the
// kernel and the scheduler, tens of microseconds later, every job. A yield
// that took long means another thread had the processor meanwhile: on a
// busy machine a sleeper is let back sooner than a thread that keeps
// yielding, so the waiter then sleeps at once.
constexpr std::chrono::microseconds kYieldingAtMost{200};
constexpr std::chrono::microseconds kBusyYield{20};

// Yields until done() holds or yielding stops paying; whether it holds.
template <typename Done>
bool YieldUntil(const Done& done) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  while (!done()) {
    std::this_thread::yield();
    const Clock::time_point now = Clock::now();
    if (now - last > kBusyYield || now - start > kYieldingAtMost) return done();
    last = now;
  }
  return true;
}

// Helpers of this process not sleeping right now: working, or yielding
// while they look for the next job.
std::atomic<int> wakingHelpers{0};

// The runnable threads of the whole system (procs_running in /proc/stat),
// or -1 where that is not known.
int RunnableThreads() {
  std::ifstream stat("/proc/stat");
  std::string line;
  while (std::getline(stat, line))
    if (line.compare(0, 14, "procs_running ") == 0) return std::atoi(line.c_str() + 14);
  return -1;
}

// The processors other programs keep busy: the system's runnable threads
// less the calling thread and this process's helpers that are awake, sampled at
// most every 50 ms (a read of /proc/stat costs tens of microseconds). A
// team larger than what is left waits at every job's end for a helper the
// machine did not run, so the team is cut to fit.
int ProcessorsTakenByOthers() {
  static std::atomic<long long> sampledAt{std::numeric_limits<long long>::min() / 2};
  static std::atomic<int> taken{0};
  const long long now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
  long long last = sampledAt.load();
  if (now - last < 50 || !sampledAt.compare_exchange_strong(last, now)) return taken.load();
  const int running = RunnableThreads();
  const int others = running < 0 ? 0 : running - 1 - wakingHelpers.load();
  taken.store(std::max(others, 0));
  return taken.load();
}

void RunClaimedTasks(TaskJob& job) {
  ThreadingControl::SerialScope serial;
  for (;;) {
    const int i = job.next.fetch_add(1);
    if (i >= job.count) return;
    // A task after one that failed is not started; one before it still is,
    // so the error reported is the one a serial run would have met first.
    if (i < job.firstFailed.load()) {
      try {
        (*job.task)(i);
      } catch (...) {
        std::lock_guard<std::mutex> lock(job.mutex);
        if (i < job.firstFailed.load()) {
          job.firstFailed.store(i);
          job.error = std::current_exception();
        }
      }
    }
    if (job.done.fetch_add(1) + 1 == job.count) {
      std::lock_guard<std::mutex> lock(job.mutex);
      job.ended.notify_all();
    }
  }
}

class TaskHelpers {
 public:
  ~TaskHelpers() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
  }

  // One job at a time holds the helpers.
  std::mutex& JobLock() { return m_jobLock; }

  // Offers the job to helpers helpers, starting threads as needed.
  void Offer(const std::shared_ptr<TaskJob>& job, int helpers) {
    std::lock_guard<std::mutex> lock(m_mutex);
    try {
      while (static_cast<int>(m_threads.size()) < helpers) m_threads.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // Fewer helpers: the job still ends, the calling thread does more.
    }
    m_job = job;
    m_wanted = std::min(helpers, static_cast<int>(m_threads.size()));
    m_offers.fetch_add(1, std::memory_order_release);
    m_wake.notify_all();
  }

  void Withdraw() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_job.reset();
    m_wanted = 0;
  }

 private:
  void Work() {
    ++wakingHelpers;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      const auto ready = [this] { return m_stop || (m_wanted > 0 && m_job != nullptr); };
      if (!ready()) {
        // The next job is looked for a little while before sleeping.
        const std::uint64_t seen = m_offers.load(std::memory_order_acquire);
        lock.unlock();
        YieldUntil([&] { return m_offers.load(std::memory_order_acquire) != seen; });
        lock.lock();
      }
      if (!ready()) {
        --wakingHelpers;
        m_wake.wait(lock, ready);
        ++wakingHelpers;
      }
      if (m_stop) {
        --wakingHelpers;
        return;
      }
      --m_wanted;
      std::shared_ptr<TaskJob> job = m_job;
      lock.unlock();
      RunClaimedTasks(*job);
      job.reset();
      lock.lock();
    }
  }

  std::mutex m_jobLock;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::vector<std::thread> m_threads;
  std::shared_ptr<TaskJob> m_job;
  int m_wanted = 0;
  bool m_stop = false;
  std::atomic<std::uint64_t> m_offers{0};  // jobs offered so far
};

TaskHelpers& Helpers() {
  static TaskHelpers helpers;
  return helpers;
}

void RunTasksInOrder(int count, const std::function<void(int)>& task) {
  ThreadingControl::SerialScope serial;
  for (int i = 0; i < count; ++i) task(i);
}

}  // namespace

void RunTasks(int count, const std::function<void(int)>& task) {
  if (count <= 0) return;
  int team = std::min(ThreadingControl::TeamSize(), count);
  if (team > 1) {
    static const int processors = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    team = std::min(team, std::max(1, processors - ProcessorsTakenByOthers()));
  }
  if (team <= 1) {
    RunTasksInOrder(count, task);
    return;
  }
  TaskHelpers& helpers = Helpers();
  std::unique_lock<std::mutex> jobLock(helpers.JobLock(), std::try_to_lock);
  if (!jobLock.owns_lock()) {
    RunTasksInOrder(count, task);
    return;
  }
  auto job = std::make_shared<TaskJob>();
  job->task = &task;
  job->count = count;
  helpers.Offer(job, team - 1);
  RunClaimedTasks(*job);
  // The helpers' last tasks mostly end within moments of the caller's.
  if (!YieldUntil([&] { return job->done.load() == count; })) {
    std::unique_lock<std::mutex> lock(job->mutex);
    job->ended.wait(lock, [&] { return job->done.load() == count; });
  }
  helpers.Withdraw();
  if (job->error) std::rethrow_exception(job->error);
}

}  // namespace NCMultiThreading
