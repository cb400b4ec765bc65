/*
 * Pairs each acquisition with one release through a flag, which stays set when the object refuses
 * the release, so that Unlock can be tried again.
 */
#include "platform/classlib/CSingleLock.h"

CSingleLock::CSingleLock(CSyncObject* syncObject, BOOL initialLock) : object(syncObject) {
  if (initialLock) Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock(DWORD timeoutMs) {
  if (acquired) return TRUE;
  if (!object) return FALSE;
  acquired = object->Lock(timeoutMs) != FALSE;
  return acquired ? TRUE : FALSE;
}

BOOL CSingleLock::Unlock() {
  if (acquired && object) acquired = object->Unlock() == FALSE;
  return acquired ? FALSE : TRUE;
}
