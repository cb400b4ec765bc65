/*
 * Wraps a semaphore and a single lock on it, both created by Init, so that Lock can try for a slot
 * with a zero time-out.
 */
#include "utilities/sync/OvSemaphore.h"

#include "platform/classlib/CSemaphore.h"
#include "platform/classlib/CSingleLock.h"
#include "utilities/Exception.h"

OvSemaphore::OvSemaphore() = default;

OvSemaphore::~OvSemaphore() {
  if (lock) lock->Unlock();
  lock.reset();
  semaphore.reset();
}

void OvSemaphore::Init(LONG users, const char* name) {
  try {
    if (users < 1) throw Exception("OvSemaphore: Zero users");
    auto created = std::make_unique<CSemaphore>(users, users, name);
    auto createdLock = std::make_unique<CSingleLock>(created.get(), FALSE);
    // A second Init gives the slot of the first semaphore back.
    if (lock) lock->Unlock();
    // The lock was built on a plain pointer to its semaphore, so the old lock is replaced first,
    // while the old semaphore still exists.
    lock = std::move(createdLock);
    semaphore = std::move(created);
  } catch (const Exception&) {
    throw;
  } catch (...) {
    throw Exception("Unknown exception when initialising OvSemaphore");
  }
}

bool OvSemaphore::Lock() {
  if (!lock) throw Exception("OvSemaphore is not Initialised");
  return lock->Lock(0) != FALSE;
}

bool OvSemaphore::UnLock() {
  if (!lock) return true;  // nothing is held before Init
  return lock->Unlock() != FALSE;
}
