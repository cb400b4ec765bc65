#pragma once
// Runs a program of the build as a child without a display, with its own
// settings, data and temporary folders, and collects what it printed and
// the status it ended with.
#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/core/ProgramLocale.h"

extern char** environ;

namespace programrunner {

struct RunResult {
  int status = -1;
  std::string out, err;
  // With RunFolders::measurePeak: the most address space the program held
  // (VmPeak, read when it stops on its way out), in bytes; 0 otherwise.
  long long peakAddressSpace = 0;
  // The last line written to standard error.
  std::string LastErrorLine() const {
    std::string text = err;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t cut = text.rfind('\n');
    return cut == std::string::npos ? text : text.substr(cut + 1);
  }
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct RunFolders {
  std::string config, data, tmp;  // XDG_CONFIG_HOME, XDG_DATA_HOME, TMPDIR
  std::string output;             // where stdout.txt and stderr.txt go
  std::string workDir;            // the child's current folder; empty: this one
  std::string state;              // XDG_STATE_HOME; empty: as this process has it
  std::vector<std::string> more;  // further "NAME=value" variables of the child
  // The child's bound on its address space (RLIMIT_AS) in bytes; 0: none.
  // An allocation beyond it fails in the child whatever the machine's load.
  long long addressSpace = 0;
  // Traces the child to read its peak address space as it exits.
  bool measurePeak = false;
  // The child's bound on the size of a file it writes (RLIMIT_FSIZE) in
  // bytes, started as a shell starts it (SIGXFSZ at its default); 0: none.
  long long fileSize = 0;
};

// The settings, data and temporary folders "config", "data" and "tmp" below
// folder, with what the program prints kept in folder itself.
inline RunFolders FoldersBelow(const std::string& folder) {
  RunFolders folders;
  folders.config = folder + "/config";
  folders.data = folder + "/data";
  folders.tmp = folder + "/tmp";
  folders.output = folder;
  return folders;
}

// VmPeak of a process, in bytes; 0 when it cannot be read.
inline long long PeakAddressSpace(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmPeak:", 0) == 0) return std::stoll(line.substr(7)) * 1024;
  return 0;
}

// Waits for a traced child: at its exit stop (the address space is still
// there) its peak is read; other stops pass their signal on.
inline int WaitTracing(pid_t pid, long long& peak) {
  int status = 0;
  while (::waitpid(pid, &status, 0) == pid) {
    if (!WIFSTOPPED(status)) return status;
    int deliver = 0;
    if ((status >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)))
      peak = PeakAddressSpace(pid);
    else if (WSTOPSIG(status) == SIGTRAP)
      ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
    else
      deliver = WSTOPSIG(status);
    ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
  }
  return status;
}

// whileRunning, when given, runs in this process once the child is started
// (with its process id) and before it is waited for.
inline RunResult RunWithoutDisplay(const std::string& program, const std::vector<std::string>& arguments,
                                   const RunFolders& folders,
                                   const std::function<void(pid_t)>& whileRunning = nullptr) {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0 ||
        entry.rfind("TMPDIR=", 0) == 0 || (!folders.state.empty() && entry.rfind("XDG_STATE_HOME=", 0) == 0))
      continue;
    env.push_back(entry);
  }
  env.push_back("XDG_CONFIG_HOME=" + folders.config);
  env.push_back("XDG_DATA_HOME=" + folders.data);
  env.push_back("TMPDIR=" + folders.tmp);
  if (!folders.state.empty()) env.push_back("XDG_STATE_HOME=" + folders.state);
  env.insert(env.end(), folders.more.begin(), folders.more.end());
  std::vector<char*> args, envp;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string outPath = folders.output + "/stdout.txt", errPath = folders.output + "/stderr.txt";
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!folders.workDir.empty() && ::chdir(folders.workDir.c_str()) != 0) ::_exit(125);
    if (folders.addressSpace > 0) {
      const rlimit limit{static_cast<rlim_t>(folders.addressSpace), static_cast<rlim_t>(folders.addressSpace)};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(124);
    }
    if (folders.fileSize > 0) {
      const rlimit limit{static_cast<rlim_t>(folders.fileSize), static_cast<rlim_t>(folders.fileSize)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(122);
      ::signal(SIGXFSZ, SIG_DFL);
    }
    if (folders.measurePeak && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(123);
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  if (pid > 0 && whileRunning) whileRunning(pid);
  RunResult result;
  int status = 0;
  if (pid > 0 && folders.measurePeak) {
    status = WaitTracing(pid, result.peakAddressSpace);
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  } else if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  }
  result.out = ReadAll(outPath);
  result.err = ReadAll(errPath);
  return result;
}

}  // namespace programrunner
