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
#include <utility>
#include <vector>

#include "numeric/containers/LargeBlocks.h"
#include "numeric/containers/ProcessorLoad.h"
#include "numeric/containers/ThreadingControl.h"

namespace NCMultiThreading {

namespace {

// How long a thread that waits keeps giving its processor away
// (sched_yield) before it sleeps. A yield that took long means another
// thread had the processor meanwhile: on a busy machine a sleeper is let
// back sooner than a thread that keeps yielding, so the waiter then sleeps
// at once. On a virtual machine a single yield of an idle processor now and
// then takes tens of microseconds, so only a longer one is taken as a sign
// of others.
//
// The caller of a job waits for its helpers' last tasks, which mostly end
// within moments of its own: it is the job's critical path, so it yields
// up to a millisecond before it sleeps.
constexpr std::chrono::microseconds kEndYieldingAtMost{1000};
// A helper between jobs yields a few times as long as waking it would cost
// (the kernel and the scheduler, tens of microseconds, more on a virtual
// machine): the jobs of one fit's iterations mostly follow within that and
// find it at once, and a job that comes later loses at most a wake-up,
// while the caller, which claims tasks at once, has already begun. Yielding
// up to a millisecond kept every helper busy through the serial stretches
// of a fit (a component's bookkeeping and statistics, the writing of
// records between jobs) and took those processors from the process's other
// threads and from other programs. A quarter of a millisecond kept the
// engine's benchmarks as fast as before on a shared machine, where sixty
// microseconds slowed fits of many short jobs.
constexpr std::chrono::microseconds kIdleYieldingAtMost{250};
constexpr std::chrono::microseconds kBusyYield{100};

// Whether the last look at this process's processors found others' work
// that competes with it (or could not tell). Without it a waiter does not
// yield but only pauses: a yield hands the processor to whatever else is
// runnable there, and a niced loop handed it keeps it to the end of its
// time slice, milliseconds, while the scheduler would have let this
// process preempt it at once. Beside four such loops a fit's every job end
// waited so, and the road took nearly twice its time alone.
std::atomic<bool> othersCompete{true};

// A moment of waiting on the processor without giving it away.
inline void PauseAMoment() {
  for (int i = 0; i < 64; ++i) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#else
    std::atomic_signal_fence(std::memory_order_seq_cst);
#endif
  }
}

// Yields (or, when no others compete, pauses) until done() holds or
// waiting stops paying (after at most atMost); whether it holds.
template <typename Done>
bool YieldUntil(const Done& done, std::chrono::microseconds atMost) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  while (!done()) {
    if (othersCompete.load(std::memory_order_relaxed))
      std::this_thread::yield();
    else
      PauseAMoment();
    const Clock::time_point now = Clock::now();
    if (now - last > kBusyYield || now - start > atMost) return done();
    last = now;
  }
  return true;
}

// Helpers of this process not sleeping right now: working, or yielding
// while they look for the next job.
std::atomic<int> wakingHelpers{0};

// Set when the helpers have ended with the process's other static objects.
// A static object made before them goes after them, and a table among them
// still frees its rows by a job: that job, and any later one, runs on the
// calling thread instead of on helpers that are gone.
std::atomic<bool> helpersEnded{false};

// The runnable threads of the whole system (procs_running in /proc/stat),
// or -1 where that is not known.
int RunnableThreads() {
  std::ifstream stat("/proc/stat");
  std::string line;
  while (std::getline(stat, line))
    if (line.compare(0, 14, "procs_running ") == 0) return std::atoi(line.c_str() + 14);
  return -1;
}

// The processors other programs keep busy, sampled at most every 50 ms (a
// read of /proc/stat costs tens of microseconds). A team larger than what
// is left waits at every job's end for a helper the machine did not run, so
// the team is cut to fit. Where the processors' time accounts can be read,
// it is the share of this process's processors that others used since the
// last sample with work that competes at this process's priority (niced
// work gives way to it); a program kept to other processors takes none of
// them.
// Otherwise (the first sample, or no accounts), it is the system's runnable
// threads less the calling thread and this process's helpers that are
// awake, in proportion to this process's share of the machine.
struct TakenProcessors {
  int taken = 0;       // of those looked at
  int looked = 0;      // the processors looked at; 0 for the machine's share
};

bool SampleProcessorTimes(ProcessorTimes& sample) {
  const std::vector<int> mine = AffinityProcessorList();
  std::ifstream stat("/proc/stat");
  if (mine.empty() || !stat || !ReadProcessorTimes(stat, mine, sample)) return false;
  std::ifstream self("/proc/self/stat");
  std::string text;
  std::getline(self, text);
  return ReadOwnTimes(text, sample.own);
}

TakenProcessors ProcessorsTakenByOthers() {
  static std::atomic<long long> sampledAt{std::numeric_limits<long long>::min() / 2};
  static std::atomic<int> taken{0};
  static std::atomic<int> looked{0};
  static std::mutex sampleLock;
  static ProcessorTimes previous;
  static bool havePrevious = false;
  const long long now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
  long long last = sampledAt.load();
  if (now - last < 50 || !sampledAt.compare_exchange_strong(last, now)) return {taken.load(), looked.load()};
  {
    std::lock_guard<std::mutex> lock(sampleLock);
    ProcessorTimes sample;
    const bool sampled = SampleProcessorTimes(sample);
    const int busy = sampled && havePrevious ? ProcessorsBusyWithOthers(previous, sample, OwnNiceValue()) : -1;
    if (sampled) {
      previous = sample;
      havePrevious = true;
    } else {
      havePrevious = false;
    }
    if (busy >= 0) {
      taken.store(busy);
      looked.store(sample.processors);
      othersCompete.store(busy > 0);
      return {busy, sample.processors};
    }
  }
  const int running = RunnableThreads();
  const int others = running < 0 ? 0 : running - 1 - wakingHelpers.load();
  taken.store(std::max(others, 0));
  looked.store(0);
  othersCompete.store(true);
  return {taken.load(), 0};
}

// The helper threads and the one job they serve at a time.
//
// A job is known by its number, odd while it is open. Its tasks are claimed
// from one word holding the number in its upper half and the next task in
// its lower half, by compare-and-swap: a claim made for a job that has since
// ended fails, so a thread never runs a task of a job other than the one it
// read, and reads a job's task and count only while the job's caller waits
// for the claimed task. Joining needs no lock: a helper that finished a job
// sees the next one's number within a yield, so the jobs of a fit do not
// queue their helpers on a mutex one after another. The seats word, number
// and free seats alike, lets at most the team asked for join.
class TaskHelpers {
 public:
  ~TaskHelpers() {
    helpersEnded.store(true);
    m_stop.store(true);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_wake.notify_all();
    }
    for (std::thread& t : m_threads) t.join();
  }

  // One job at a time holds the helpers.
  std::mutex& JobLock() { return m_jobLock; }

  // Runs the job with at most helpers helpers besides the calling thread,
  // which holds JobLock() and first runs its own work beside them, if any.
  void Run(int count, const std::function<void(int)>& task, int helpers, const std::function<void()>& own) {
    StartThreads(helpers);
    const std::uint32_t job = m_lastJob += 2;  // odd: open
    m_task.store(&task, std::memory_order_relaxed);
    m_count.store(count, std::memory_order_relaxed);
    m_done.store(0, std::memory_order_relaxed);
    m_firstFailed.store(std::numeric_limits<int>::max(), std::memory_order_relaxed);
    m_error = nullptr;
    m_seats.store(Word(job, static_cast<std::uint32_t>(helpers)));
    m_claim.store(Word(job, 0));
    // Paired with a sleeper's count before its last look: either it sees the
    // job or it is counted here and woken.
    if (m_sleepers.load() > 0) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_wake.notify_all();
    }
    // (Its failure waits for the job's end: the helpers hold the job's state.)
    std::exception_ptr ownFailed;
    if (own) {
      ThreadingControl::SerialScope serial;
      try {
        own();
      } catch (...) {
        ownFailed = std::current_exception();
      }
    }
    RunClaimed(job);
    // The helpers' last tasks mostly end within moments of the caller's.
    const auto ended = [&] { return m_done.load(std::memory_order_acquire) == count; };
    if (!YieldUntil(ended, kEndYieldingAtMost)) {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_ended.wait(lock, ended);
    }
    m_claim.store(Word(job + 1, 0));  // closed: claims for it fail
    if (m_error) std::rethrow_exception(m_error);
    if (ownFailed) std::rethrow_exception(ownFailed);
  }

 private:
  static std::uint64_t Word(std::uint32_t job, std::uint32_t low) {
    return (static_cast<std::uint64_t>(job) << 32) | low;
  }
  static std::uint32_t JobOf(std::uint64_t word) { return static_cast<std::uint32_t>(word >> 32); }

  // Only the holder of JobLock() starts threads.
  void StartThreads(int helpers) {
    try {
      while (static_cast<int>(m_threads.size()) < helpers) m_threads.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // Fewer helpers: the job still ends, the calling thread does more.
    }
  }

  // The next task of job, or -1 when it has none left or has ended.
  int Claim(std::uint32_t job) {
    std::uint64_t word = m_claim.load(std::memory_order_acquire);
    for (;;) {
      if (JobOf(word) != job) return -1;
      const std::uint32_t next = static_cast<std::uint32_t>(word);
      if (next >= static_cast<std::uint32_t>(m_count.load(std::memory_order_relaxed))) return -1;
      if (m_claim.compare_exchange_weak(word, word + 1, std::memory_order_acq_rel)) return static_cast<int>(next);
    }
  }

  // A seat at job, if one is left.
  bool TakeSeat(std::uint32_t job) {
    std::uint64_t word = m_seats.load();
    while (JobOf(word) == job && static_cast<std::uint32_t>(word) > 0)
      if (m_seats.compare_exchange_weak(word, word - 1)) return true;
    return false;
  }

  void RunClaimed(std::uint32_t job) {
    ThreadingControl::SerialScope serial;
    for (;;) {
      const int i = Claim(job);
      if (i < 0) return;
      // The claim holds the job open until this task is counted done, so its
      // task and count are the ones the claim was made for.
      const int count = m_count.load(std::memory_order_relaxed);
      // A task after one that failed is not started; one before it still is,
      // so the error reported is the one a serial run would have met first.
      if (i < m_firstFailed.load()) {
        // The tasks' tables mostly grow the heap: what it grew by since
        // is served with large pages before it is touched.
        NCLargeBlocks::AdviseHeapGrowth();
        try {
          (*m_task.load(std::memory_order_relaxed))(i);
        } catch (...) {
          std::lock_guard<std::mutex> lock(m_mutex);
          if (i < m_firstFailed.load()) {
            m_firstFailed.store(i);
            m_error = std::current_exception();
          }
        }
      }
      if (m_done.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ended.notify_all();
      }
    }
  }

  void Work() {
    ++wakingHelpers;
    std::uint32_t seen = 0;  // the last job looked at
    std::uint32_t job = 0;
    const auto opened = [&] {
      job = JobOf(m_claim.load());
      return m_stop.load() || ((job & 1u) != 0 && job != seen);
    };
    for (;;) {
      if (!YieldUntil(opened, kIdleYieldingAtMost)) {
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_sleepers;
        --wakingHelpers;
        m_wake.wait(lock, opened);
        ++wakingHelpers;
        --m_sleepers;
      }
      if (m_stop.load()) break;
      seen = job;
      if (TakeSeat(job)) RunClaimed(job);
    }
    --wakingHelpers;
  }

  std::mutex m_jobLock;
  std::mutex m_mutex;  // the threads, sleeping and waking, the error
  std::condition_variable m_wake;
  std::condition_variable m_ended;
  std::vector<std::thread> m_threads;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_sleepers{0};
  std::uint32_t m_lastJob = 1;  // under m_jobLock; jobs are odd
  std::atomic<std::uint64_t> m_claim{0};
  std::atomic<std::uint64_t> m_seats{0};
  std::atomic<const std::function<void(int)>*> m_task{nullptr};
  std::atomic<int> m_count{0};
  std::atomic<int> m_done{0};
  std::atomic<int> m_firstFailed{std::numeric_limits<int>::max()};
  std::exception_ptr m_error;  // of task m_firstFailed
};

TaskHelpers& Helpers() {
  static TaskHelpers helpers;
  return helpers;
}

void RunTasksInOrder(int count, const std::function<void(int)>& task) {
  ThreadingControl::SerialScope serial;
  for (int i = 0; i < count; ++i) {
    NCLargeBlocks::AdviseHeapGrowth();
    task(i);
  }
}

}  // namespace

void RunTasks(int count, const std::function<void(int)>& task) {
  if (count <= 0) return;
  int team = std::min(ThreadingControl::TeamSize(), count);
  if (team > 1) {
    // Never more threads than the processors this process may run on (its
    // affinity and cgroup quota), and fewer when others keep them busy:
    // those of its own processors others used, or else a share of the
    // whole machine's runnable threads in proportion.
    static const int machine = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const int mine = std::max(1, ThreadingControl::ProcessorsAtReset());
    const TakenProcessors others = ProcessorsTakenByOthers();
    if (others.looked > 0) {
      team = std::min({team, mine, std::max(1, others.looked - others.taken)});
    } else {
      const long long running = others.taken;
      const int taken = static_cast<int>(mine >= machine ? running : (running * mine + machine - 1) / machine);
      team = std::min({team, mine, std::max(1, mine - taken)});
    }
  }
  if (team <= 1 || helpersEnded.load()) {
    RunTasksInOrder(count, task);
    return;
  }
  TaskHelpers& helpers = Helpers();
  std::unique_lock<std::mutex> jobLock(helpers.JobLock(), std::try_to_lock);
  if (!jobLock.owns_lock()) {
    RunTasksInOrder(count, task);
    return;
  }
  helpers.Run(count, task, team - 1, BesideNextJob::Take());
}

namespace {
thread_local BesideNextJob* innermostBesideNextJob = nullptr;
}  // namespace

BesideNextJob::BesideNextJob(std::function<void()> work) : work(std::move(work)), outer(innermostBesideNextJob) {
  innermostBesideNextJob = this;
}

BesideNextJob::~BesideNextJob() {
  innermostBesideNextJob = outer;
  if (!work) return;
  // Serially inside wherever it runs, as a job's caller runs it.
  ThreadingControl::SerialScope serial;
  work();
}

std::function<void()> BesideNextJob::Take() {
  std::function<void()> taken;
  for (BesideNextJob* scope = innermostBesideNextJob; scope != nullptr && !taken; scope = scope->outer)
    taken.swap(scope->work);
  return taken;
}

}  // namespace NCMultiThreading
