#pragma once
// For tests that must catch another thread of the process at a moment: the
// threads of the process, and waiting until one of them sleeps in the kernel
// (blocked in a lock, an event or a condition). What is waited for is the
// kernel's own account of the thread in /proc/self/task/<tid>/stat, never a
// length of time, so a busy machine only makes the wait longer.
//
// A thread may also sleep briefly for a reason of its own (a lock inside the
// allocator, say). Tests use the wait to make sure a fault would show, and
// pass for a sound implementation whichever sleep they catch.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace threadwait {

// The ids of the process's threads now.
inline std::set<pid_t> Threads() {
  std::set<pid_t> ids;
  if (DIR* dir = ::opendir("/proc/self/task")) {
    while (const dirent* entry = ::readdir(dir))
      if (entry->d_name[0] != '.') ids.insert(static_cast<pid_t>(std::atoi(entry->d_name)));
    ::closedir(dir);
  }
  return ids;
}

// The one thread that is in `after` and not in `before`; 0 when there is not
// exactly one.
inline pid_t NewThread(const std::set<pid_t>& before, const std::set<pid_t>& after) {
  pid_t found = 0;
  for (pid_t id : after) {
    if (before.count(id) != 0) continue;
    if (found != 0) return 0;
    found = id;
  }
  return found;
}

// The state letter of thread tid ('R' running or ready, 'S' sleeping in a
// wait, ...); 0 when it cannot be read, as when the thread has ended.
inline char StateOf(pid_t tid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/task/%d/stat", static_cast<int>(tid));
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[512];
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return 0;
  text[n] = 0;
  // "tid (name) S ...": the name may hold spaces and parentheses.
  const char* nameEnd = std::strrchr(text, ')');
  if (nameEnd == nullptr || nameEnd[1] != ' ') return 0;
  return nameEnd[2];
}

// Waits until thread tid sleeps, or until done() is true or the thread has
// ended; true when it sleeps.
template <class Done>
bool UntilBlocked(pid_t tid, Done done) {
  for (;;) {
    if (done()) return false;
    const char state = StateOf(tid);
    if (state == 'S') return true;
    if (state == 0) return false;
    ::sched_yield();
  }
}

inline bool UntilBlocked(pid_t tid) {
  return UntilBlocked(tid, [] { return false; });
}

}  // namespace threadwait
