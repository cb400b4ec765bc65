#pragma once
// Runs the program with the kill-point library preloaded (streams/tests/
// KillPoints.h): the program stops before each file-system change and the
// test answers it: go on, the disk is full from here, refuse this call, or
// kill the program right there. No clock is involved: the program waits at
// the stop until it is answered or killed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "app/tests/shell/ProgramRunner.h"

namespace killedprogram {

enum class Answer { Go, DiskFull, Refuse, Kill };

struct Environment {
  std::string config, data, tmp, state;  // XDG_CONFIG_HOME, XDG_DATA_HOME, TMPDIR, XDG_STATE_HOME
  std::string workDir;                   // the child's folder; stdout.txt and stderr.txt go there
};

struct Outcome {
  int status = -1;       // exit status; -1 when killed
  bool killed = false;
  std::string stops;     // the letter of each stop the program reported, in order
  std::string out, err;
};

// answer(stop number from 0, letter) decides each stop; without one
// (nullptr) the program runs without the library. mark is the project path
// whose work file ('C') and final rename ('R') get letters of their own.
inline Outcome Run(const std::string& program, const std::vector<std::string>& arguments, const Environment& env,
                   const std::string& mark, const std::function<Answer(int, char)>& answer) {
  Outcome outcome;
  int report[2] = {-1, -1}, go[2] = {-1, -1};
  if (answer && (::pipe(report) != 0 || ::pipe(go) != 0)) return outcome;
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<std::string> variables;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "TMPDIR=",
                             "XDG_STATE_HOME=", "LD_PRELOAD=", "OZ_KILL_POINTS="})
      replaced = replaced || entry.rfind(name, 0) == 0;
    if (!replaced) variables.push_back(entry);
  }
  variables.push_back("XDG_CONFIG_HOME=" + env.config);
  variables.push_back("XDG_DATA_HOME=" + env.data);
  variables.push_back("TMPDIR=" + env.tmp);
  variables.push_back("XDG_STATE_HOME=" + env.state);
  if (answer) {
    variables.push_back(std::string("LD_PRELOAD=") + OZ_KILL_POINTS_LIBRARY);
    variables.push_back("OZ_KILL_POINTS=" + std::to_string(report[1]) + " " + std::to_string(go[0]) + " " + mark);
  }
  std::vector<char*> args, envp;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  for (auto& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);
  const std::string outPath = env.workDir + "/stdout.txt", errPath = env.workDir + "/stderr.txt";
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (answer) {
      ::close(report[0]);
      ::close(go[1]);
    }
    if (::chdir(env.workDir.c_str()) != 0) ::_exit(125);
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
  if (answer) {
    ::close(report[1]);
    ::close(go[0]);
    char letter = 0;
    for (int stop = 0; pid > 0 && ::read(report[0], &letter, 1) == 1; ++stop) {
      outcome.stops += letter;
      const Answer decided = answer(stop, letter);
      if (decided == Answer::Kill) {
        ::kill(pid, SIGKILL);
        outcome.killed = true;
        break;
      }
      const char reply = decided == Answer::DiskFull ? 'N' : decided == Answer::Refuse ? 'P' : 'G';
      if (::write(go[1], &reply, 1) != 1) break;
    }
    ::close(report[0]);
    ::close(go[1]);
  }
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  outcome.out = programrunner::ReadAll(outPath);
  outcome.err = programrunner::ReadAll(errPath);
  return outcome;
}

}  // namespace killedprogram
