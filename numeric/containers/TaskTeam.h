#pragma once
// Parallel jobs of the numeric core that need not wait busily: a job is a
// number of independent tasks, run by the calling thread together with
// helper threads that never spin between jobs. A helper gives its
// processor away (yields) for a few times as long as waking it would take
// (a quarter of a millisecond), so that the next job of a fit finds it at
// once, and then sleeps; on a busy machine, where a yield lets other
// programs run, it sleeps at once. A machine whose processors other
// programs keep busy gets a smaller team (the time others used of this
// process's processors, sampled now and then), so that no job waits at its
// end for a helper the machine does not run.
//
// Tasks are handed out one at a time in increasing order as threads become
// free, so a helper the machine does not run for a while leaves its share
// to the others, and the job is never much slower than on the calling
// thread alone. Every task runs serially inside (ThreadingControl::TeamSize()
// answers one on its thread), so what a task computes never depends on the
// number of threads: a job whose tasks write disjoint results gives the
// same bits with one thread as with many.
//
// The job uses ThreadingControl::TeamSize() threads at most, and never more
// than the processors the process may run on as the last
// ThreadingControl::Reset found them (affinity mask, cgroup quota). It runs on the
// calling thread alone, in task order, when that is one, inside a task of
// another job, or while another thread's job holds the helpers.
#include <functional>

namespace NCMultiThreading {

// Runs task(i) for every i in [0, count) and returns when all have ended.
// When tasks throw, the exception of the lowest such task is rethrown after
// every task already started has ended; tasks after it are not started.
void RunTasks(int count, const std::function<void(int)>& task);

// Work of the calling thread's own, done beside the team's next job: while
// one lives, the next job this thread runs on helpers hands them its tasks
// and runs work here first, then this thread joins the tasks, so that a
// serial step (a read of the project's streams, which stay on this thread)
// costs the job one thread for a while instead of the whole team waiting
// for it. Work no job took (a team of one, a busy machine, no job at all)
// runs when the scope ends. It runs once, on this thread, serially inside
// (ThreadingControl::TeamSize() answers one), must not throw, and must not
// touch what the job's tasks touch. Scopes nest: the innermost goes first.
class BesideNextJob {
 public:
  explicit BesideNextJob(std::function<void()> work);
  ~BesideNextJob();
  BesideNextJob(const BesideNextJob&) = delete;
  BesideNextJob& operator=(const BesideNextJob&) = delete;

  // The work of this thread's innermost scope not yet taken, handed over
  // (empty when there is none); for the job that runs it.
  static std::function<void()> Take();

 private:
  std::function<void()> work;
  BesideNextJob* outer;
};

}  // namespace NCMultiThreading
