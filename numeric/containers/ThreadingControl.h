#pragma once
// The one process-wide switch for parallel work in the numeric core: whether
// computations may use more than one thread, and how many. OpenMP loops obey
// the team size set here; code that starts its own workers asks
// IsThreadingOn and GetNumberOfProcessors.
//
// The state is plain statics without a lock: change it from the thread that
// starts a computation, while no parallel computation is running.

namespace NCMultiThreading {

class ThreadingControl {
public:
  static int GetNumberOfProcessors();
  // Takes effect on the OpenMP team size at the next SetThreadingIsOn or Reset.
  static void SetNumberOfProcessors(int n);
  static bool IsThreadingOn();
  static void SetThreadingIsOn(bool on);
  // The load-time set-up: dynamic teams, one thread per processor, threading
  // on when the machine has more than one.
  static void Reset();

  ThreadingControl& operator=(const ThreadingControl&) { return *this; }

private:
  static int numberOfProcessors;
  static bool threadingOn;
};

}  // namespace NCMultiThreading
