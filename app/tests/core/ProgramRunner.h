#pragma once
// Runs a program of the build as a child without a display, with its own
// settings, data and temporary folders, and collects what it printed and
// the status it ended with.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace programrunner {

struct RunResult {
  int status = -1;
  std::string out, err;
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
};

inline RunResult RunWithoutDisplay(const std::string& program, const std::vector<std::string>& arguments,
                                   const RunFolders& folders) {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
        entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0 ||
        entry.rfind("TMPDIR=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.push_back("XDG_CONFIG_HOME=" + folders.config);
  env.push_back("XDG_DATA_HOME=" + folders.data);
  env.push_back("TMPDIR=" + folders.tmp);
  std::vector<char*> args, envp;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string outPath = folders.output + "/stdout.txt", errPath = folders.output + "/stderr.txt";
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!folders.workDir.empty() && ::chdir(folders.workDir.c_str()) != 0) ::_exit(125);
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
  RunResult result;
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  result.out = ReadAll(outPath);
  result.err = ReadAll(errPath);
  return result;
}

}  // namespace programrunner
