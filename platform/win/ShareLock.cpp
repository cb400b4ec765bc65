#include "platform/win/ShareLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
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

// Announces what a holder does and denies on fd, then checks the others.
// Announce first and check afterwards: two racing openers may then both
// fail, but never both succeed.
bool AnnounceAndCheck(int fd, bool read, bool write, bool denyRead, bool denyWrite, bool& refused) {
  refused = false;
  if (!((!read || Announce(fd, kReading)) && (!write || Announce(fd, kWriting)) &&
        (!denyRead || Announce(fd, kDenyRead)) && (!denyWrite || Announce(fd, kDenyWrite)))) {
    // A lock that cannot be set is refused by someone's record too.
    refused = errno == EAGAIN || errno == EACCES;
    return false;
  }
  const bool ok = !(read && HeldByOthers(fd, kDenyRead)) && !(write && HeldByOthers(fd, kDenyWrite)) &&
                  !(denyRead && HeldByOthers(fd, kReading)) && !(denyWrite && HeldByOthers(fd, kWriting));
  refused = !ok;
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
