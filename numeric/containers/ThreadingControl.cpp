#include "numeric/containers/ThreadingControl.h"

#include <omp.h>

namespace NCMultiThreading {

int ThreadingControl::numberOfProcessors = 1;
bool ThreadingControl::threadingOn = false;

int ThreadingControl::GetNumberOfProcessors() { return numberOfProcessors; }

void ThreadingControl::SetNumberOfProcessors(int n) { numberOfProcessors = n; }

bool ThreadingControl::IsThreadingOn() { return threadingOn; }

void ThreadingControl::SetThreadingIsOn(bool on) {
  threadingOn = on;
  // A team size below one is no team; it is taken as one thread.
  omp_set_num_threads(on && numberOfProcessors > 1 ? numberOfProcessors : 1);
}

void ThreadingControl::Reset() {
  omp_set_dynamic(1);
  const int n = omp_get_num_procs();
  numberOfProcessors = n;
  threadingOn = n > 1;
  omp_set_num_threads(n > 0 ? n : 1);
}

}  // namespace NCMultiThreading
