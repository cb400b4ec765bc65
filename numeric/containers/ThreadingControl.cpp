#include "numeric/containers/ThreadingControl.h"

#include <omp.h>

namespace NCMultiThreading {

constinit std::atomic<int> ThreadingControl::numberOfProcessors{1};
constinit std::atomic<bool> ThreadingControl::threadingOn{false};
constinit std::atomic<int> ThreadingControl::teamSize{1};

namespace {
// A count below one is no team; it is taken as one thread.
int AtLeastOne(int n) { return n > 1 ? n : 1; }

thread_local int serialDepth = 0;
}  // namespace

ThreadingControl::SerialScope::SerialScope() { ++serialDepth; }

ThreadingControl::SerialScope::~SerialScope() { --serialDepth; }

bool ThreadingControl::IsSerialScope() { return serialDepth > 0; }

int ThreadingControl::GetNumberOfProcessors() { return numberOfProcessors.load(); }

void ThreadingControl::SetNumberOfProcessors(int n) { numberOfProcessors.store(n); }

bool ThreadingControl::IsThreadingOn() { return threadingOn.load(); }

int ThreadingControl::TeamSize() { return serialDepth > 0 ? 1 : teamSize.load(); }

void ThreadingControl::SetThreadingIsOn(bool on) {
  const int team = on ? AtLeastOne(numberOfProcessors.load()) : 1;
  threadingOn.store(on);
  teamSize.store(team);
  // The calling thread's own OpenMP default follows too, for parallel code
  // outside the core that relies on it.
  omp_set_num_threads(team);
}

void ThreadingControl::Reset() {
  omp_set_dynamic(1);
  const int n = omp_get_num_procs();
  numberOfProcessors.store(n);
  threadingOn.store(n > 1);
  teamSize.store(AtLeastOne(n));
  omp_set_num_threads(AtLeastOne(n));
}

}  // namespace NCMultiThreading
