#pragma once
// The one process-wide switch for parallel work in the numeric core: whether
// computations may use more than one thread, and how many. Every OpenMP
// region of the core names TeamSize() in its num_threads clause, so a switch
// made on any thread holds for computations started on every thread (the
// OpenMP team size set by omp_set_num_threads belongs to the calling thread
// alone), and so does every job of TaskTeam.h, whose helpers sleep rather
// than spin between tasks. Code that starts its own workers asks
// IsThreadingOn and GetNumberOfProcessors.
//
// The state is atomic: it may be read and changed from any thread. A
// computation that is already running keeps the team it started with.

#include <atomic>
#include <string>

namespace NCMultiThreading {

class ThreadingControl {
public:
  static int GetNumberOfProcessors();
  // Takes effect on the team size at the next SetThreadingIsOn or Reset.
  static void SetNumberOfProcessors(int n);
  static bool IsThreadingOn();
  static void SetThreadingIsOn(bool on);
  // The load-time set-up: dynamic teams, one thread per processor this
  // process may use (AvailableProcessors), threading on when that is more
  // than one.
  static void Reset();

  // The processors this process may run on: those of its affinity mask
  // (sched_getaffinity, as taskset or a container's cpuset leave it), fewer
  // where a cgroup CPU quota allows less time than that (cgroup v2
  // "cpu.max", v1 "cpu.cfs_quota_us" over "cpu.cfs_period_us", of the
  // process's group and the groups above it; a fraction counts as a whole
  // processor). Never below one. Read afresh on every call.
  static int AvailableProcessors();
  // The processors a cgroup CPU quota allows, for the groups listed in
  // procCgroup (the text of /proc/self/cgroup) under the cgroup file system
  // mounted at root; 0 when no quota applies.
  static int CgroupQuotaProcessors(const std::string& procCgroup, const std::string& root);
  // AvailableProcessors as the last Reset found it: a job of the task team
  // never takes more threads than that, whatever count it was set to.
  static int ProcessorsAtReset();

  // The number of threads a parallel region of the numeric core asks for:
  // the processor count while threading is on, otherwise one. Never below
  // one. One on a thread that is running a task of a parallel job (see
  // TaskTeam.h): a job's tasks are serial inside, so their results do not
  // depend on how many threads the job had.
  static int TeamSize();

  // While one lives, TeamSize() answers one on the thread that made it.
  class SerialScope {
  public:
    SerialScope();
    ~SerialScope();
    SerialScope(const SerialScope&) = delete;
    SerialScope& operator=(const SerialScope&) = delete;
  };
  static bool IsSerialScope();

  ThreadingControl& operator=(const ThreadingControl&) { return *this; }

private:
  static std::atomic<int> numberOfProcessors;
  static std::atomic<bool> threadingOn;
  static std::atomic<int> teamSize;
  static std::atomic<int> availableProcessors;
};

}  // namespace NCMultiThreading
