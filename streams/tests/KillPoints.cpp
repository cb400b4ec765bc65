#include "KillPoints.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

namespace {

template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// The C library's own functions, looked up once, while the program starts
// (one thread), so that a forked child never enters the dynamic loader.
struct Real {
  ssize_t (*write)(int, const void*, size_t) = Next<decltype(write)>("write");
  ssize_t (*writev)(int, const struct iovec*, int) = Next<decltype(writev)>("writev");
  ssize_t (*pwrite)(int, const void*, size_t, off_t) = Next<decltype(pwrite)>("pwrite");
  int (*open)(const char*, int, ...) = Next<decltype(open)>("open");
  int (*openat)(int, const char*, int, ...) = Next<decltype(openat)>("openat");
  int (*mkstemp)(char*) = Next<decltype(mkstemp)>("mkstemp");
  int (*rename)(const char*, const char*) = Next<decltype(rename)>("rename");
  int (*renameat)(int, const char*, int, const char*) = Next<decltype(renameat)>("renameat");
  int (*renameat2)(int, const char*, int, const char*, unsigned) = Next<decltype(renameat2)>("renameat2");
  int (*unlink)(const char*) = Next<decltype(unlink)>("unlink");
  int (*unlinkat)(int, const char*, int) = Next<decltype(unlinkat)>("unlinkat");
  int (*remove)(const char*) = Next<decltype(remove)>("remove");
  int (*mkdir)(const char*, mode_t) = Next<decltype(mkdir)>("mkdir");
  int (*rmdir)(const char*) = Next<decltype(rmdir)>("rmdir");
  int (*fsync)(int) = Next<decltype(fsync)>("fsync");
  int (*fdatasync)(int) = Next<decltype(fdatasync)>("fdatasync");
  int (*truncate)(const char*, off_t) = Next<decltype(truncate)>("truncate");
  int (*ftruncate)(int, off_t) = Next<decltype(ftruncate)>("ftruncate");
  int (*chmod)(const char*, mode_t) = Next<decltype(chmod)>("chmod");
  int (*fchmod)(int, mode_t) = Next<decltype(fchmod)>("fchmod");
  int (*link)(const char*, const char*) = Next<decltype(link)>("link");
  int (*symlink)(const char*, const char*) = Next<decltype(symlink)>("symlink");
  ssize_t (*sendfile)(int, int, off_t*, size_t) = Next<decltype(sendfile)>("sendfile");
};

const Real& C() {
  static const Real real;
  return real;
}
[[maybe_unused]] const Real& g_lookedUpAtStart = C();

// Armed: both descriptors set. Only a forked child arms, and it has one
// thread.
int g_report = -1;
int g_go = -1;

// open and openat take a mode only when they may create a file.
bool TakesMode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

}  // namespace

namespace killpoints {

void Arm(int report, int go) {
  g_report = report;
  g_go = go;
}

void Disarm() { g_report = g_go = -1; }

void Stop() {
  if (g_report < 0 || g_go < 0) return;
  const int saved = errno;
  const char stop = 'S';
  if (C().write(g_report, &stop, 1) != 1) _exit(91);
  char go = 0;
  if (::read(g_go, &go, 1) != 1 || go != 'G') _exit(91);
  errno = saved;
}

}  // namespace killpoints

using killpoints::Stop;

// The C library's declarations carry its exception specifications (__THROW);
// the definitions here repeat them.
extern "C" {

ssize_t write(int fd, const void* buffer, size_t count) {
  Stop();
  return C().write(fd, buffer, count);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  Stop();
  return C().writev(fd, parts, count);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  Stop();
  return C().pwrite(fd, buffer, count, offset);
}

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (TakesMode(flags)) {
    va_list arguments;
    va_start(arguments, flags);
    mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
  }
  Stop();
  return C().open(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
  mode_t mode = 0;
  if (TakesMode(flags)) {
    va_list arguments;
    va_start(arguments, flags);
    mode = static_cast<mode_t>(va_arg(arguments, int));
    va_end(arguments);
  }
  Stop();
  return C().openat(folder, path, flags, mode);
}

int mkstemp(char* pattern) {
  Stop();
  return C().mkstemp(pattern);
}

int rename(const char* from, const char* to) __THROW {
  Stop();
  return C().rename(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) __THROW {
  Stop();
  return C().renameat(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) __THROW {
  Stop();
  return C().renameat2(fromFolder, from, toFolder, to, flags);
}

int unlink(const char* path) __THROW {
  Stop();
  return C().unlink(path);
}

int unlinkat(int folder, const char* path, int flags) __THROW {
  Stop();
  return C().unlinkat(folder, path, flags);
}

int remove(const char* path) __THROW {
  Stop();
  return C().remove(path);
}

int mkdir(const char* path, mode_t mode) __THROW {
  Stop();
  return C().mkdir(path, mode);
}

int rmdir(const char* path) __THROW {
  Stop();
  return C().rmdir(path);
}

int fsync(int fd) {
  Stop();
  return C().fsync(fd);
}

int fdatasync(int fd) {
  Stop();
  return C().fdatasync(fd);
}

int truncate(const char* path, off_t length) __THROW {
  Stop();
  return C().truncate(path, length);
}

int ftruncate(int fd, off_t length) __THROW {
  Stop();
  return C().ftruncate(fd, length);
}

int chmod(const char* path, mode_t mode) __THROW {
  Stop();
  return C().chmod(path, mode);
}

int fchmod(int fd, mode_t mode) __THROW {
  Stop();
  return C().fchmod(fd, mode);
}

int link(const char* from, const char* to) __THROW {
  Stop();
  return C().link(from, to);
}

int symlink(const char* from, const char* to) __THROW {
  Stop();
  return C().symlink(from, to);
}

ssize_t sendfile(int to, int from, off_t* offset, size_t count) __THROW {
  Stop();
  return C().sendfile(to, from, offset, count);
}

}  // extern "C"
