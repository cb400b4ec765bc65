#pragma once
// A process of its own that opens a file and holds one lock on it, as
// another program that has the file open does, until it is released; it
// says through a pipe that it holds the lock before the constructor ends.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

class ForeignLockHolder {
public:
  enum Kind { FlockShared, FlockExclusive, Lockf, RecordRead, RecordWriteInTheMiddle, DescriptionRead,
              DescriptionWrite };
  ForeignLockHolder(const std::string& path, Kind kind) {
    int held[2], release[2];
    if (::pipe(held) != 0) return;
    if (::pipe(release) != 0) {
      ::close(held[0]);
      ::close(held[1]);
      return;
    }
    m_child = ::fork();
    if (m_child == 0) {
      // Only calls of the kernel here: the test's other threads are gone.
      ::close(held[0]);
      ::close(release[1]);
      const int fd = ::open(path.c_str(), O_RDWR);
      struct flock range = {};
      range.l_whence = SEEK_SET;
      range.l_type = kind == RecordRead || kind == DescriptionRead ? F_RDLCK : F_WRLCK;
      if (kind == RecordWriteInTheMiddle) {
        range.l_start = 10;
        range.l_len = 5;
      }
      bool locked = false;
      switch (kind) {
        case FlockShared: locked = ::flock(fd, LOCK_SH | LOCK_NB) == 0; break;
        case FlockExclusive: locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0; break;
        case Lockf: locked = ::lockf(fd, F_TLOCK, 0) == 0; break;
        case RecordRead:
        case RecordWriteInTheMiddle: locked = ::fcntl(fd, F_SETLK, &range) == 0; break;
        case DescriptionRead:
        case DescriptionWrite: locked = ::fcntl(fd, F_OFD_SETLK, &range) == 0; break;
      }
      const char said = fd >= 0 && locked ? 'y' : 'n';
      if (::write(held[1], &said, 1) != 1) ::_exit(1);
      char ignored;
      while (::read(release[0], &ignored, 1) < 0 && errno == EINTR) {
      }
      ::_exit(0);
    }
    ::close(held[1]);
    ::close(release[0]);
    m_release = release[1];
    char said = 'n';
    ssize_t n;
    do n = ::read(held[0], &said, 1);
    while (n < 0 && errno == EINTR);
    ::close(held[0]);
    m_holds = m_child > 0 && n == 1 && said == 'y';
  }
  ~ForeignLockHolder() { Release(); }
  bool Holds() const { return m_holds; }
  // The child leaves when its end of the pipe closes; its locks go with it.
  void Release() {
    if (m_release >= 0) ::close(m_release);
    m_release = -1;
    if (m_child > 0) {
      int status = 0;
      while (::waitpid(m_child, &status, 0) < 0 && errno == EINTR) {
      }
    }
    m_child = -1;
  }

private:
  pid_t m_child = -1;
  int m_release = -1;
  bool m_holds = false;
};
