#pragma once
// Runs the program with the kill-point library preloaded (streams/tests/
// KillPoints.h): the program stops before each file-system change and the
// test answers it: go on, the disk is full from here, refuse this call, or
// kill the program right there. No clock is involved: the program waits at
// the stop until it is answered or killed.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/tests/core/ProgramRunner.h"

namespace killedprogram {

// Interrupt: Ctrl-C (SIGINT) is sent at the stop, and once the program has
// taken the signal the stop is answered Go.
// GoAndStopAfter (at a folder's making): the call is made, and the program
// stops once more right after it (letter 'A'), before it looks at the result.
enum class Answer { Go, DiskFull, Refuse, Kill, Interrupt, GoAndStopAfter };

// Whether sig is still waiting for pid (or one of its threads) to take it.
inline bool SignalPending(pid_t pid, int sig) {
  const unsigned long long bit = 1ULL << (sig - 1);
  auto pendingIn = [bit](const std::string& status, const char* field) {
    std::ifstream in(status);
    std::string line;
    while (std::getline(in, line))
      if (line.rfind(field, 0) == 0)
        return (std::stoull(line.substr(std::string(field).size()), nullptr, 16) & bit) != 0;
    return false;
  };
  const std::string root = "/proc/" + std::to_string(pid);
  if (pendingIn(root + "/status", "ShdPnd:")) return true;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(root + "/task", error))
    if (pendingIn(task.path().string() + "/status", "SigPnd:")) return true;
  return false;
}

// Sends sig and waits until the program has taken it (its handler runs),
// polling without a time limit of its own that could decide the result:
// a program that never takes it fails the test by the harness's bound.
inline void SendAndWaitTaken(pid_t pid, int sig) {
  ::kill(pid, sig);
  while (SignalPending(pid, sig)) ::sched_yield();
}

struct Outcome {
  programrunner::RunResult result;  // status -1 when killed
  bool killed = false;
  std::string stops;  // the letter of each stop the program reported, in order
};

// answer(stop number from 0, letter) decides each stop. mark is the project
// path whose work file ('C') and final rename ('R') get letters of their own,
// as does the making of an unpack folder ('U').
inline Outcome Run(const std::string& program, const std::vector<std::string>& arguments,
                   programrunner::RunFolders folders, const std::string& mark,
                   const std::function<Answer(int, char)>& answer) {
  Outcome outcome;
  // This side's ends are closed in the program; its own ends stay open.
  int report[2] = {-1, -1}, go[2] = {-1, -1};
  if (::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(go, O_CLOEXEC) != 0) return outcome;
  ::fcntl(report[1], F_SETFD, 0);
  ::fcntl(go[0], F_SETFD, 0);
  folders.more.push_back(std::string("LD_PRELOAD=") + OZ_KILL_POINTS_LIBRARY);
  folders.more.push_back("OZ_KILL_POINTS=" + std::to_string(report[1]) + " " + std::to_string(go[0]) + " " + mark);
  bool started = false;
  outcome.result = programrunner::RunWithoutDisplay(program, arguments, folders, [&](pid_t pid) {
    started = true;
    ::close(report[1]);
    ::close(go[0]);
    char letter = 0;
    for (int stop = 0; ::read(report[0], &letter, 1) == 1; ++stop) {
      outcome.stops += letter;
      const Answer decided = answer(stop, letter);
      if (decided == Answer::Kill) {
        ::kill(pid, SIGKILL);
        outcome.killed = true;
        break;
      }
      if (decided == Answer::Interrupt) SendAndWaitTaken(pid, SIGINT);
      const char reply = decided == Answer::DiskFull         ? 'N'
                         : decided == Answer::Refuse         ? 'P'
                         : decided == Answer::GoAndStopAfter ? 'A'
                                                             : 'G';
      if (::write(go[1], &reply, 1) != 1) break;
    }
  });
  if (!started) {
    ::close(report[1]);
    ::close(go[0]);
  }
  ::close(report[0]);
  ::close(go[1]);
  return outcome;
}

}  // namespace killedprogram
