#pragma once
// Share modes of an open file, kept as advisory byte-range locks on a file
// description of its own, so that they hold between processes and between
// separate opens in one process. A lock records what its holder does with
// the file (read, write) and what it denies others (read, write); Acquire
// refuses when that conflicts with any other holder's record.
#include <cstdint>
#include <string>

class OvShareLock {
public:
  OvShareLock() = default;
  OvShareLock(const OvShareLock&) = delete;
  OvShareLock& operator=(const OvShareLock&) = delete;
  ~OvShareLock() { Release(); }

  // False when the file cannot be opened for locking or when another holder
  // conflicts; nothing is held then, and WasRefused tells which. When this
  // process reserved the file (Reserve), the reservation becomes this lock
  // without a check: nobody else could take a share of it meanwhile.
  bool Acquire(const std::string& path, bool read, bool write, bool denyRead, bool denyWrite);
  // Holds the file as Acquire would, for the next Acquire of the same file
  // in this process to take over without a check: a file checked before it
  // is opened, or renamed into another's place and opened again there,
  // cannot be taken by another process in between. False when another
  // holder conflicts. Released with the object unless an Acquire has taken
  // it over. Without share arguments: held against everyone.
  bool Reserve(const std::string& path, bool read = true, bool write = true, bool denyRead = true,
               bool denyWrite = true);
  void Release();
  bool IsHeld() const { return m_fd >= 0; }

  // The locks that other programs take on a file they have open, outside
  // this program's share records: a whole-file lock (BSD flock), a record
  // lock of a process (POSIX fcntl, lockf) or an open file description lock,
  // over any of its bytes. Writing: any such lock conflicts; reading: only
  // an exclusive one (a shared lock is another reader's). None as well when
  // the file cannot be opened for reading or is no plain file (a named pipe
  // is not opened). A whole-file lock that another opener of this program
  // holds for its turn is waited out (up to two seconds): one that outlasts
  // it is a holder's.
  enum class ForeignLock { None, Flock, Record, Description };
  static ForeignLock FindForeignLock(const std::string& path, bool writing);
  // True when the last Acquire or Reserve failed because another holder's
  // share conflicts (not because the file could not be opened).
  bool WasRefused() const { return m_refused; }

private:
  int m_fd = -1;
  bool m_refused = false;
  // The file this object reserved, while the reservation waits.
  std::uint64_t m_reservedDevice = 0, m_reservedInode = 0;
  bool m_reserving = false;
};
