#include "numeric/containers/TaskTeam.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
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
    m_wake.notify_all();
  }

  void Withdraw() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_job.reset();
    m_wanted = 0;
  }

 private:
  void Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this] { return m_stop || (m_wanted > 0 && m_job != nullptr); });
      if (m_stop) return;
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
  const int team = std::min(ThreadingControl::TeamSize(), count);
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
  {
    std::unique_lock<std::mutex> lock(job->mutex);
    job->ended.wait(lock, [&] { return job->done.load() == count; });
  }
  helpers.Withdraw();
  if (job->error) std::rethrow_exception(job->error);
}

}  // namespace NCMultiThreading
