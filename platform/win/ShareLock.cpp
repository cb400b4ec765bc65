#include "platform/win/ShareLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// Lock bytes far beyond any real file content; advisory locks there do not
// affect reading or writing.
constexpr off_t kBase = 0x7FFFFFFF00000000LL;
constexpr off_t kReading = kBase + 0;
constexpr off_t kWriting = kBase + 1;
constexpr off_t kDenyRead = kBase + 2;
constexpr off_t kDenyWrite = kBase + 3;

bool SetByte(int fd, off_t byte, short type) {
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = byte;
  fl.l_len = 1;
  int rc;
  do {
    rc = fcntl(fd, F_OFD_SETLK, &fl);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

bool Announce(int fd, off_t byte) { return SetByte(fd, byte, F_RDLCK); }

// True when another file description holds a lock on the byte. Locks of our
// own description never conflict with the probe.
bool HeldByOthers(int fd, off_t byte) {
  struct flock fl = {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = byte;
  fl.l_len = 1;
  if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return true;
  return fl.l_type != F_UNLCK;
}

using FileKey = std::pair<std::uint64_t, std::uint64_t>;

// The reservations of this process: file → the description that holds it
// and the process that made it (a child made by fork inherits the table,
// not the reservation).
struct Reservation {
  int fd = -1;
  pid_t owner = 0;
};
std::mutex& ReservationMutex() {
  static std::mutex mutex;
  return mutex;
}
std::map<FileKey, Reservation>& Reservations() {
  static std::map<FileKey, Reservation> reserved;
  return reserved;
}

bool KeyOf(int fd, FileKey& key) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  key = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return true;
}

// How long an opener waits for another one's turn before it decides
// without one. A turn lasts a few calls of the kernel; only a holder stopped
// in the middle of its turn (a debugger) makes anyone wait that long.
constexpr auto kTurnDeadline = std::chrono::seconds(2);

// Takes a whole-file lock of the kind (LOCK_SH, LOCK_EX) on fd, waiting for
// a holder to let go until the turn's deadline. False when the file system
// has no such locks (errno other than EWOULDBLOCK) or the lock did not come
// in time (EWOULDBLOCK).
bool WholeFileLockInTime(int fd, int kind) {
  const auto deadline = std::chrono::steady_clock::now() + kTurnDeadline;
  auto pause = std::chrono::microseconds(50);
  for (;;) {
    if (::flock(fd, kind | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
    pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(5));
  }
}

// One opener of the file at a time announces and checks, so that two that
// come at the same moment cannot each see the other's announcement and
// both give up: the first has its turn and its share, the second then
// meets that share. The turn is a whole-file lock of the kind that does
// not touch the byte-range records (it needs no write access either).
// False when the file system has no such locks or the turn did not come
// in time: the caller decides without a turn then, as before.
bool TakeTurn(int fd) { return WholeFileLockInTime(fd, LOCK_EX); }

// Announces what a holder does and denies on fd, then checks the others.
// Announce first and check afterwards, in the file's turn: of two racing
// openers one has its share; without a turn both may fail, but never both
// succeed. A refused announcement is withdrawn before the turn ends, so
// that nobody after it meets an opener that has already given up.
bool AnnounceAndCheck(int fd, bool read, bool write, bool denyRead, bool denyWrite, bool& refused) {
  refused = false;
  const bool turn = TakeTurn(fd);
  const auto withdraw = [&] {
    for (const off_t byte : {kReading, kWriting, kDenyRead, kDenyWrite}) SetByte(fd, byte, F_UNLCK);
  };
  const auto endTurn = [&] {
    if (!turn) return;
    const int saved = errno;
    ::flock(fd, LOCK_UN);
    errno = saved;
  };
  if (!((!read || Announce(fd, kReading)) && (!write || Announce(fd, kWriting)) &&
        (!denyRead || Announce(fd, kDenyRead)) && (!denyWrite || Announce(fd, kDenyWrite)))) {
    // A lock that cannot be set is refused by someone's record too.
    refused = errno == EAGAIN || errno == EACCES;
    const int saved = errno;
    withdraw();
    endTurn();
    errno = saved;
    return false;
  }
  const bool ok = !(read && HeldByOthers(fd, kDenyRead)) && !(write && HeldByOthers(fd, kDenyWrite)) &&
                  !(denyRead && HeldByOthers(fd, kReading)) && !(denyWrite && HeldByOthers(fd, kWriting));
  refused = !ok;
  if (!ok) withdraw();
  endTurn();
  return ok;
}

}  // namespace

bool OvShareLock::Acquire(const std::string& path, bool read, bool write, bool denyRead,
                          bool denyWrite) {
  Release();
  m_refused = false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  FileKey key;
  if (KeyOf(fd, key)) {
    std::lock_guard<std::mutex> guard(ReservationMutex());
    auto found = Reservations().find(key);
    if (found != Reservations().end() && found->second.owner == ::getpid()) {
      // The reservation keeps others out: record what this holder does and
      // denies, and let the rest go.
      ::close(fd);
      fd = found->second.fd;
      Reservations().erase(found);
      if (read) Announce(fd, kReading);
      if (write) Announce(fd, kWriting);
      if (denyRead) Announce(fd, kDenyRead);
      if (denyWrite) Announce(fd, kDenyWrite);
      if (!read) SetByte(fd, kReading, F_UNLCK);
      if (!write) SetByte(fd, kWriting, F_UNLCK);
      if (!denyRead) SetByte(fd, kDenyRead, F_UNLCK);
      if (!denyWrite) SetByte(fd, kDenyWrite, F_UNLCK);
      m_fd = fd;
      return true;
    }
  }
  if (!AnnounceAndCheck(fd, read, write, denyRead, denyWrite, m_refused)) {
    const int saved = errno;
    ::close(fd);
    // The caller's error number says that a share was refused, not what an
    // earlier call of its own left there.
    errno = m_refused ? EAGAIN : saved;
    return false;
  }
  m_fd = fd;
  return true;
}

bool OvShareLock::Reserve(const std::string& path, bool read, bool write, bool denyRead, bool denyWrite) {
  Release();
  m_refused = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  FileKey key;
  if (!KeyOf(fd, key) || !AnnounceAndCheck(fd, read, write, denyRead, denyWrite, m_refused)) {
    ::close(fd);
    if (m_refused) errno = EAGAIN;
    return false;
  }
  std::lock_guard<std::mutex> guard(ReservationMutex());
  auto& reserved = Reservations();
  auto earlier = reserved.find(key);
  if (earlier != reserved.end() && earlier->second.owner == ::getpid()) ::close(earlier->second.fd);
  reserved[key] = Reservation{fd, ::getpid()};
  m_reserving = true;
  m_reservedDevice = key.first;
  m_reservedInode = key.second;
  return true;
}

void OvShareLock::Release() {
  if (m_fd >= 0) {
    ::close(m_fd);  // closing the description drops its locks
    m_fd = -1;
  }
  if (m_reserving) {
    m_reserving = false;
    std::lock_guard<std::mutex> guard(ReservationMutex());
    auto found = Reservations().find({m_reservedDevice, m_reservedInode});
    if (found != Reservations().end() && found->second.owner == ::getpid()) {
      ::close(found->second.fd);
      Reservations().erase(found);
    }
  }
}

OvShareLock::ForeignLock OvShareLock::FindForeignLock(const std::string& path, bool writing) {
  // Only a plain file is opened: an open and close of a named pipe's
  // reading end would let its writer in and then break its pipe.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return ForeignLock::None;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return ForeignLock::None;
  ForeignLock found = ForeignLock::None;
  // Record locks (fcntl, lockf) and open file description locks over any of
  // the content's bytes; the share records of this program lie beyond it.
  struct flock fl = {};
  fl.l_type = writing ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = kBase;
  if (fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK) {
    found = fl.l_pid > 0 ? ForeignLock::Record : ForeignLock::Description;
  } else {
    // A whole-file lock (flock) is seen by taking one on a description of
    // our own. Another opener's turn holds one for a few calls of the
    // kernel: only a lock that outlasts a turn's deadline is a holder's.
    const int kind = writing ? LOCK_EX : LOCK_SH;
    if (WholeFileLockInTime(fd, kind))
      ::flock(fd, LOCK_UN);
    else if (errno == EWOULDBLOCK)
      found = ForeignLock::Flock;
  }
  ::close(fd);
  return found;
}
