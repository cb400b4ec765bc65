#pragma once
// The class library's synchronisation objects: a counting semaphore,
// optionally named so that several processes share it.
#include <string>

#include "platform/classlib/WinTypes.h"

#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu  // a wait without time limit
#endif

class CSyncObject {
public:
  virtual ~CSyncObject();
  // TRUE when the object was acquired within timeoutMs (INFINITE: no limit).
  virtual BOOL Lock(DWORD timeoutMs = INFINITE) = 0;
  virtual BOOL Unlock() = 0;
};

// A named semaphore is a system-wide object: every process that names it
// shares its count. It is created with initialCount when no process has it
// yet; otherwise the existing one is opened and initialCount is not used.
// It stays in the system after the last process closed it, with its count
// as left, until Remove takes the name away. Construction fails with
// std::system_error.
class CSemaphore : public CSyncObject {
public:
  explicit CSemaphore(LONG initialCount = 1, LONG maxCount = 1, const char* name = nullptr,
                      void* security = nullptr);
  ~CSemaphore() override;
  CSemaphore(const CSemaphore&) = delete;
  CSemaphore& operator=(const CSemaphore&) = delete;

  BOOL Lock(DWORD timeoutMs = INFINITE) override;
  // Gives one slot back; FALSE when the count is at its maximum already.
  BOOL Unlock() override;
  BOOL Unlock(LONG count, LONG* previousCount = nullptr);

  // Removes a named semaphore from the system; processes that have it open
  // keep using it. False when there was none of that name.
  static bool Remove(const char* name);
  // The system's name for a semaphore name: escaped so that any text is a
  // valid name, and shortened with a digest when it is too long.
  static std::string SystemName(const char* name);

private:
  struct Impl;
  Impl* impl;
};
