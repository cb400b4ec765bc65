#pragma once
// Holds at most one acquisition of a synchronisation object and gives it
// back when it ends.
#include "platform/classlib/CSemaphore.h"

class CSingleLock {
public:
  explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE);
  ~CSingleLock();
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;

  // TRUE when the object is held afterwards; a lock that holds it already
  // does not acquire it a second time.
  BOOL Lock(DWORD timeoutMs = INFINITE);
  // TRUE when the object is not held afterwards (also when it was not).
  BOOL Unlock();
  BOOL IsLocked() const { return acquired ? TRUE : FALSE; }

private:
  CSyncObject* object;
  bool acquired = false;
};
