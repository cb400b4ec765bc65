#pragma once
// A counting semaphore with a lock that never waits. Objects initialised
// with the same name share one semaphore, across processes too.
#include <memory>

#include "platform/classlib/WinTypes.h"

class CSemaphore;
class CSingleLock;

class OvSemaphore {
public:
  OvSemaphore();
  virtual ~OvSemaphore();
  OvSemaphore(const OvSemaphore&) = delete;
  OvSemaphore& operator=(const OvSemaphore&) = delete;

  // users: how many holders the semaphore allows at once (at least 1);
  // name: null for a semaphore of this object alone. Throws Exception.
  void Init(LONG users, const char* name);
  // Takes one slot if one is free, without waiting. Throws Exception before
  // Init. Holding a slot already, it takes no second one.
  bool Lock();
  // True when the object holds no slot afterwards.
  bool UnLock();

private:
  std::unique_ptr<CSemaphore> semaphore;
  std::unique_ptr<CSingleLock> lock;
};
