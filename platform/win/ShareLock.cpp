#include "platform/win/ShareLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Lock bytes far beyond any real file content; advisory locks there do not
// affect reading or writing.
constexpr off_t kBase = 0x7FFFFFFF00000000LL;
constexpr off_t kReading = kBase + 0;
constexpr off_t kWriting = kBase + 1;
constexpr off_t kDenyRead = kBase + 2;
constexpr off_t kDenyWrite = kBase + 3;

bool Announce(int fd, off_t byte) {
  struct flock fl = {};
  fl.l_type = F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = byte;
  fl.l_len = 1;
  int rc;
  do {
    rc = fcntl(fd, F_OFD_SETLK, &fl);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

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

}  // namespace

bool OvShareLock::Acquire(const std::string& path, bool read, bool write, bool denyRead,
                          bool denyWrite) {
  Release();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Announce first and check afterwards: two racing openers may then both
  // fail, but never both succeed.
  bool ok = (!read || Announce(fd, kReading)) && (!write || Announce(fd, kWriting)) &&
            (!denyRead || Announce(fd, kDenyRead)) && (!denyWrite || Announce(fd, kDenyWrite));
  if (ok) {
    ok = !(read && HeldByOthers(fd, kDenyRead)) && !(write && HeldByOthers(fd, kDenyWrite)) &&
         !(denyRead && HeldByOthers(fd, kReading)) && !(denyWrite && HeldByOthers(fd, kWriting));
  }
  if (!ok) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  return true;
}

void OvShareLock::Release() {
  if (m_fd >= 0) {
    ::close(m_fd);  // closing the description drops its locks
    m_fd = -1;
  }
}
