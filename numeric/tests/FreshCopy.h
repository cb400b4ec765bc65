#pragma once
// Tests that need a process of their own (its start-up state, its end) run
// in a fresh copy of the test program: a child test skips unless the
// variable its parent sets is in its environment.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace freshcopy {

// Exit codes of the child before the copy runs.
constexpr int kNotPrepared = 90;
constexpr int kNotStarted = 91;

// Runs the tests that filter names (a --gtest_filter pattern) in a fresh
// copy of this program with variable set to value, after prepare() in the
// child (kNotPrepared where it returns false); the child's wait status, or
// -1 where there is no child.
inline int RunTests(const std::string& filter, const char* variable, const std::string& value,
                    const std::function<bool()>& prepare = {}) {
  const std::string option = "--gtest_filter=" + filter;
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (prepare && !prepare()) ::_exit(kNotPrepared);
    ::setenv(variable, value.c_str(), 1);
    char program[] = "/proc/self/exe";
    char* arguments[] = {program, const_cast<char*>(option.c_str()), nullptr};
    ::execv(program, arguments);
    ::_exit(kNotStarted);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return status;
}

}  // namespace freshcopy
