#pragma once
// Memory a piece of code needs, shown without a clock: the work runs in a
// child process whose address space may grow only by a given headroom above
// what it has mapped at the start (RLIMIT_AS), and its answer comes back as
// text through a pipe. An allocation beyond the headroom fails in the child
// (std::bad_alloc), whatever the machine's speed or load.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <new>
#include <string>

namespace boundedchild {

// The address space the process has mapped now.
inline long MappedBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  statm >> pages;
  return pages * ::sysconf(_SC_PAGESIZE);
}

// What work answered in the child, "out of memory" when it ran out, or what
// went wrong with the child itself ("no limit", "child ended by signal N
// after: …").
inline std::string RunWithinHeadroom(long headroom, const std::function<std::string()>& work) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "no pipe";
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return "no fork";
  if (pid == 0) {
    ::close(pipeEnds[0]);
    const rlim_t bound = static_cast<rlim_t>(MappedBytes() + headroom);
    const rlimit limit{bound, bound};
    std::string outcome;
    if (::setrlimit(RLIMIT_AS, &limit) != 0) {
      outcome = "no limit";
    } else {
      try {
        outcome = work();
      } catch (const std::bad_alloc&) {
        outcome = "out of memory";
      } catch (...) {
        outcome = "exception";
      }
    }
    const ssize_t written = ::write(pipeEnds[1], outcome.data(), outcome.size());
    ::_exit(written == static_cast<ssize_t>(outcome.size()) ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  std::string outcome;
  char buffer[256];
  ssize_t got = 0;
  while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) outcome.append(buffer, static_cast<std::size_t>(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status)) return "child ended by signal " + std::to_string(WTERMSIG(status)) + " after: " + outcome;
  if (WEXITSTATUS(status) != 0) return "child ended with " + std::to_string(WEXITSTATUS(status)) + " after: " + outcome;
  return outcome;
}

}  // namespace boundedchild
