/*
 * Counts slots with a POSIX semaphore that lives either inside the object or, when a name is
 * given, in the system where other processes can open it. The constructor chooses between the two
 * and leaves one pointer, so Lock and Unlock work alike on both and the destructor alone asks
 * which it was. Each object keeps the maximum for itself, as the system stores just the count.
 */
#include "platform/classlib/CSemaphore.h"

#include <fcntl.h>
#include <semaphore.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <system_error>

struct CSemaphore::Impl {
  sem_t* semaphore = nullptr;
  sem_t local;  // the storage of an unnamed semaphore
  bool named = false;
  LONG maxCount = 1;
};

CSyncObject::~CSyncObject() = default;

std::string CSemaphore::SystemName(const char* name) {
  std::string text = name ? name : "";
  std::string result = "/";
  for (unsigned char ch : text) {
    // The underscore starts each escape, so one in the text is doubled: "a/b" gives "/a_sb" but
    // "a_sb" gives "/a__sb".
    if (ch == '_')
      result += "__";
    else if (ch == '/')
      result += "_s";
    else if (ch == '\\')
      result += "_b";
    else if (ch < 0x20 || ch == 0x7f)
      result += "_c";
    else
      result += static_cast<char>(ch);
  }
  // The system allows about 250 bytes; long names keep a readable start and
  // a digest of the whole name.
  const std::size_t kMax = 200;
  if (result.size() > kMax) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (unsigned char ch : text) {
      hash ^= ch;
      hash *= 1099511628211ull;
    }
    char digest[20];
    std::snprintf(digest, sizeof(digest), ".%016llx", static_cast<unsigned long long>(hash));
    // A dot and 16 hex digits take 17 bytes, so 183 bytes of the escaped name stay and the result
    // is 200 bytes long.
    result.resize(kMax - 17);
    result += digest;
  }
  return result;
}

bool CSemaphore::Remove(const char* name) { return ::sem_unlink(SystemName(name).c_str()) == 0; }

CSemaphore::CSemaphore(LONG initialCount, LONG maxCount, const char* name, void*) : impl(new Impl) {
  if (maxCount < 1 || initialCount < 0 || initialCount > maxCount) {
    // A constructor that throws runs no destructor, so each failure path frees impl itself.
    delete impl;
    throw std::system_error(EINVAL, std::generic_category(), "CSemaphore counts");
  }
  impl->maxCount = maxCount;
  if (name) {
    sem_t* opened = ::sem_open(SystemName(name).c_str(), O_CREAT, 0600, static_cast<unsigned>(initialCount));
    if (opened == SEM_FAILED) {
      // Taken before the delete, which could change errno.
      int error = errno;
      delete impl;
      throw std::system_error(error, std::generic_category(), "sem_open");
    }
    impl->semaphore = opened;
    impl->named = true;
  } else {
    if (::sem_init(&impl->local, 0, static_cast<unsigned>(initialCount)) != 0) {
      int error = errno;
      delete impl;
      throw std::system_error(error, std::generic_category(), "sem_init");
    }
    impl->semaphore = &impl->local;
  }
}

CSemaphore::~CSemaphore() {
  if (impl->named)
    ::sem_close(impl->semaphore);
  else
    ::sem_destroy(&impl->local);
  delete impl;
}

BOOL CSemaphore::Lock(DWORD timeoutMs) {
  int rc;
  if (timeoutMs == 0) {
    do rc = ::sem_trywait(impl->semaphore);
    while (rc != 0 && errno == EINTR);
  } else if (timeoutMs == INFINITE) {
    do rc = ::sem_wait(impl->semaphore);
    while (rc != 0 && errno == EINTR);
  } else {
    // The deadline is absolute, so a wait resumed after a signal does not start its time again,
    // and the monotonic clock ignores changes to the system time.
    struct timespec deadline {};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += timeoutMs / 1000;
    deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000L;
    // tv_nsec must stay below one second: 1500 ms from 10.7 s gives 11 s and 1200000000 ns,
    // carried to 12.2 s.
    if (deadline.tv_nsec >= 1000000000L) {
      deadline.tv_sec += 1;
      deadline.tv_nsec -= 1000000000L;
    }
    do rc = ::sem_clockwait(impl->semaphore, CLOCK_MONOTONIC, &deadline);
    while (rc != 0 && errno == EINTR);
  }
  return rc == 0 ? TRUE : FALSE;
}

BOOL CSemaphore::Unlock() { return Unlock(1, nullptr); }

BOOL CSemaphore::Unlock(LONG count, LONG* previousCount) {
  if (count < 1) return FALSE;
  int value = 0;
  if (::sem_getvalue(impl->semaphore, &value) != 0) return FALSE;
  if (previousCount) *previousCount = value;
  // All or nothing: with 2 free of at most 3, giving back 2 posts none, though previousCount is
  // already set. The wider type keeps the sum from overflowing.
  if (static_cast<long long>(value) + count > impl->maxCount) return FALSE;
  for (LONG i = 0; i < count; ++i)
    if (::sem_post(impl->semaphore) != 0) return FALSE;
  return TRUE;
}
