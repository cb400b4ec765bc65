#include "KillPoints.h"

#include <dlfcn.h>
#include <pthread.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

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

// Armed: both descriptors set. A forked child of the tests arms with one
// thread; a program the library is preloaded into may have more, and their
// stops are taken one at a time.
int g_report = -1;
int g_go = -1;
std::mutex g_stopMutex;
// Set once the other side said the disk is full: from then on every call
// that takes room on a file system fails with ENOSPC.
std::atomic<bool> g_full{false};
// The project path a preloaded program is watched for ("" when none); made
// on first use, as the library's constructor sets it before the file's own
// objects may be.
std::string& Mark() {
  static std::string mark;
  return mark;
}

// open and openat take a mode only when they may create a file.
bool TakesMode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string RealFolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  char* real = ::realpath(folder.c_str(), nullptr);
  if (real == nullptr) return folder;
  std::string result = real;
  std::free(real);
  return result;
}

// A file in the marked project's folder whose name starts with "." and the
// project's name and a dot: the names the program gives work files beside it.
bool IsWorkFileOfMark(const char* path) {
  if (Mark().empty() || path == nullptr) return false;
  const std::string name = BaseName(path);
  const std::string prefix = "." + BaseName(Mark()) + ".";
  return name.compare(0, prefix.size(), prefix) == 0 && RealFolderOf(path) == RealFolderOf(Mark());
}

bool IsMark(const char* path) {
  return !Mark().empty() && path != nullptr && BaseName(path) == BaseName(Mark()) &&
         RealFolderOf(path) == RealFolderOf(Mark());
}

// A folder the program unpacks a project into ("_SP_" and a digest), in a
// run watched for a project.
bool IsUnpackFolder(const char* path) {
  return !Mark().empty() && path != nullptr && BaseName(path).compare(0, 4, "_SP_") == 0;
}

// Set when the other side answered 'A': the call goes on, and the thread
// stops once more right after it.
thread_local bool t_stopAfter = false;

bool IsRegularFile(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// Reports kind and waits for the answer: 0 to go on, else the errno the
// call is to fail with ('N': the disk is full from now on, for calls that
// take room; 'P': this call is refused).
int StopAt(char kind, bool takesRoom) {
  if (g_report < 0 || g_go < 0) return 0;
  const int saved = errno;
  std::lock_guard<std::mutex> hold(g_stopMutex);
  if (C().write(g_report, &kind, 1) != 1) _exit(91);
  char go = 0;
  if (::read(g_go, &go, 1) != 1) _exit(91);
  errno = saved;
  switch (go) {
    case 'G': break;
    case 'A': t_stopAfter = true; break;
    case 'N': g_full = true; break;
    case 'P': return EACCES;
    default: _exit(91);
  }
  return takesRoom && g_full ? ENOSPC : 0;
}

// The stop after a call whose stop was answered 'A', reported as 'A': the
// call has been made, and its caller has not yet seen its result (which
// errno keeps). Only a go-ahead lets it on.
void StopAfterIfAsked() {
  if (!t_stopAfter) return;
  t_stopAfter = false;
  const int saved = errno;
  if (StopAt('A', false) != 0) _exit(91);
  errno = saved;
}

}  // namespace

namespace killpoints {

void Arm(int report, int go) {
  g_report = report;
  g_go = go;
}

void Disarm() { g_report = g_go = -1; }

void Stop() {
  if (StopAt('S', false) != 0) _exit(91);
}

}  // namespace killpoints

#ifdef OZ_KILL_POINTS_PRELOAD
namespace {
// Preloaded into a program: armed from the environment,
// OZ_KILL_POINTS="<report fd> <go fd> [<project path>]"; the variable is
// taken away so that the program's own children run unarmed, and a child
// it forks is disarmed.
__attribute__((constructor)) void ArmFromEnvironment() {
  const char* value = std::getenv("OZ_KILL_POINTS");
  if (value == nullptr) return;
  int report = -1, go = -1, used = 0;
  if (std::sscanf(value, "%d %d %n", &report, &go, &used) < 2) return;
  Mark() = value + used;
  ::unsetenv("OZ_KILL_POINTS");
  ::pthread_atfork(nullptr, nullptr, [] { killpoints::Disarm(); });
  killpoints::Arm(report, go);
}
}  // namespace
#endif

// A call fails as the other side asked: -1 with errno set.
#define OZ_STOP(kind, takesRoom)                       \
  do {                                                 \
    if (const int failure = StopAt(kind, takesRoom)) { \
      errno = failure;                                 \
      return -1;                                       \
    }                                                  \
  } while (false)

// The C library's declarations carry its exception specifications (__THROW);
// the definitions here repeat them.
extern "C" {

ssize_t write(int fd, const void* buffer, size_t count) {
  OZ_STOP('S', g_report >= 0 && IsRegularFile(fd));
  return C().write(fd, buffer, count);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  OZ_STOP('S', g_report >= 0 && IsRegularFile(fd));
  return C().writev(fd, parts, count);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  OZ_STOP('S', true);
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
  const bool makes = (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0;
  OZ_STOP(makes && IsWorkFileOfMark(path) ? 'C' : 'S', TakesMode(flags));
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
  const bool makes = (flags & O_CREAT) != 0 && (flags & O_EXCL) != 0;
  OZ_STOP(makes && folder == AT_FDCWD && IsWorkFileOfMark(path) ? 'C' : 'S', TakesMode(flags));
  return C().openat(folder, path, flags, mode);
}

int mkstemp(char* pattern) {
  OZ_STOP('S', true);
  return C().mkstemp(pattern);
}

int rename(const char* from, const char* to) __THROW {
  OZ_STOP(IsMark(to) ? 'R' : 'S', true);
  return C().rename(from, to);
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to) __THROW {
  OZ_STOP(toFolder == AT_FDCWD && IsMark(to) ? 'R' : 'S', true);
  return C().renameat(fromFolder, from, toFolder, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) __THROW {
  OZ_STOP(toFolder == AT_FDCWD && IsMark(to) ? 'R' : 'S', true);
  return C().renameat2(fromFolder, from, toFolder, to, flags);
}

int unlink(const char* path) __THROW {
  OZ_STOP('S', false);
  return C().unlink(path);
}

int unlinkat(int folder, const char* path, int flags) __THROW {
  OZ_STOP('S', false);
  return C().unlinkat(folder, path, flags);
}

int remove(const char* path) __THROW {
  OZ_STOP('S', false);
  return C().remove(path);
}

int mkdir(const char* path, mode_t mode) __THROW {
  OZ_STOP(IsUnpackFolder(path) ? 'U' : 'S', true);
  const int made = C().mkdir(path, mode);
  StopAfterIfAsked();
  return made;
}

int rmdir(const char* path) __THROW {
  OZ_STOP('S', false);
  return C().rmdir(path);
}

int fsync(int fd) {
  OZ_STOP('S', false);
  return C().fsync(fd);
}

int fdatasync(int fd) {
  OZ_STOP('S', false);
  return C().fdatasync(fd);
}

int truncate(const char* path, off_t length) __THROW {
  OZ_STOP('S', length > 0);
  return C().truncate(path, length);
}

int ftruncate(int fd, off_t length) __THROW {
  OZ_STOP('S', length > 0);
  return C().ftruncate(fd, length);
}

int chmod(const char* path, mode_t mode) __THROW {
  OZ_STOP('S', false);
  return C().chmod(path, mode);
}

int fchmod(int fd, mode_t mode) __THROW {
  OZ_STOP('S', false);
  return C().fchmod(fd, mode);
}

int link(const char* from, const char* to) __THROW {
  OZ_STOP('S', true);
  return C().link(from, to);
}

int symlink(const char* from, const char* to) __THROW {
  OZ_STOP('S', true);
  return C().symlink(from, to);
}

ssize_t sendfile(int to, int from, off_t* offset, size_t count) __THROW {
  OZ_STOP('S', true);
  return C().sendfile(to, from, offset, count);
}

}  // extern "C"
