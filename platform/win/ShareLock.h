#pragma once
// Share modes of an open file, kept as advisory byte-range locks on a file
// description of its own, so that they hold between processes and between
// separate opens in one process. A lock records what its holder does with
// the file (read, write) and what it denies others (read, write); Acquire
// refuses when that conflicts with any other holder's record.
#include <string>

class OvShareLock {
public:
  OvShareLock() = default;
  OvShareLock(const OvShareLock&) = delete;
  OvShareLock& operator=(const OvShareLock&) = delete;
  ~OvShareLock() { Release(); }

  // False when the file cannot be opened for locking or when another holder
  // conflicts; nothing is held then.
  bool Acquire(const std::string& path, bool read, bool write, bool denyRead, bool denyWrite);
  void Release();
  bool IsHeld() const { return m_fd >= 0; }

private:
  int m_fd = -1;
};
