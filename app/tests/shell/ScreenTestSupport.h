#pragma once
// What the program's screen tests ask of the desktop tools: whether a tool
// is on the path, what a command prints (its trailing line feeds and blanks
// cut), and a wait for a state of the screen.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <locale>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/tests/core/ProgramLocale.h"

namespace screentest {

// A number as the program writes it (%g): the program takes its decimal
// separator from the user's locale in the environment it inherits from
// the test, whatever locale the test itself runs under.
inline std::string AsTheProgramWritesIt(double value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  return programrunner::NumberOfAProgram(out.str());
}

// A whole file's text; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline bool HasProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string CommandOutput(const std::string& command) {
  std::string text;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    ::pclose(pipe);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Why a screen test cannot run here: no display, or a desktop tool it
// drives missing; empty when it can.
inline std::string WhyNoDesktop(std::initializer_list<const char*> tools) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return "no display (CI runs this under xvfb-run)";
  for (const char* tool : tools)
    if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
      return std::string(tool) + " is missing";
  return {};
}

// Waits for pid to end, asked for five times a second, and its status from
// waitpid into status. The cap (two minutes by default) only ends a run whose
// program never ends, a question left open or a hang: it is killed then, so
// that the tour fails at that step instead of blocking until ctest's
// timeout; false then, and false when pid is no child of ours.
inline bool WaitForExit(pid_t pid, int& status, int capSeconds = 120) {
  status = -1;
  for (int attempt = 0; attempt <= capSeconds * 5; ++attempt) {
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) return true;
    if (ended < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  status = -1;
  return false;
}

// The exit status of pid once it ends (WaitForExit's cap), -1 for one that
// was ended by a signal or never ended.
inline int ExitStatus(pid_t pid) {
  int status = -1;
  if (!WaitForExit(pid, status) || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Ends the processes a test started (those of id above 0) and waits for
// them; one that does not end on SIGTERM within the cap is killed.
inline void EndProcesses(std::initializer_list<pid_t> pids) {
  for (pid_t pid : pids)
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      int status = -1;
      WaitForExit(pid, status, 30);
    }
}

// The fonts the programs of the screen tests see: those
// scripts/install-deps.sh installs (Liberation, and DejaVu where the
// machine has it) and none of the other fonts a machine may have, so that
// the face a window gets, and the pixels of its text the tours read, are
// the same on every machine. The machine's rules (aliases, rendering)
// stay; only its font folders are replaced. "FONTCONFIG_FILE=" and the
// configuration's path, written once for the test process; empty (the
// machine's fonts) where none of those folders is there.
inline std::string TourFontsEnvironment() {
  static const std::string entry = [] {
    std::string dirs;
    for (const char* folder : {"/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/dejavu"})
      if (std::filesystem::is_directory(folder)) dirs += std::string("  <dir>") + folder + "</dir>\n";
    if (dirs.empty()) return std::string();
    std::error_code ec;
#ifdef OZ_SCREEN_ARTEFACTS
    const std::filesystem::path folder = std::filesystem::path(OZ_SCREEN_ARTEFACTS) / "fonts";
#else
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec) / "oz-screen-fonts";
#endif
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / "fonts.conf";
    // Written under a name of this process's and renamed: the tours run
    // beside each other, and none may read a half-written file.
    const std::filesystem::path part = folder / ("fonts.conf." + std::to_string(::getpid()));
    {
      std::ofstream out(part);
      out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
          << "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n  <reset-dirs/>\n"
          << dirs << "</fontconfig>\n";
      if (!out) return std::string();
    }
    std::filesystem::rename(part, file, ec);
    return ec ? std::string() : "FONTCONFIG_FILE=" + file.string();
  }();
  return entry;
}

// Runs argv with env added to the environment, in folder, its standard
// error to errPath; the process id. The program sees the screen tests'
// fonts (TourFontsEnvironment) unless env names a configuration itself.
inline pid_t Spawn(const std::vector<std::string>& argv, std::vector<std::string> env, const std::string& folder,
                   const std::string& errPath) {
  if (const std::string fonts = TourFontsEnvironment();
      !fonts.empty() && std::none_of(env.begin(), env.end(), [](const std::string& e) {
        return e.rfind("FONTCONFIG_FILE=", 0) == 0;
      }))
    env.push_back(fonts);
  std::vector<std::string> words = argv;
  std::vector<char*> args;
  for (auto& w : words) args.push_back(w.data());
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (auto& e : env) ::putenv(e.data());
    if (::chdir(folder.c_str()) != 0) ::_exit(125);
    if (std::freopen(errPath.c_str(), "w", stderr) == nullptr) ::_exit(126);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  return pid;
}

// Asks until done holds, five times a second: it waits for a state, not for
// a time. The minute's cap only ends a run whose window never gets there;
// false then.
// done asked for tries times a fifth of a second apart (a minute by default)
// until it holds.
inline bool AskUntil(const std::function<bool()>& done, int tries = 300) {
  for (int attempt = 0; attempt < tries; ++attempt) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return done();
}

// Whether pid, a child of ours, has ended; it is not reaped, so that
// WaitForExit still gives its status.
inline bool HasEnded(pid_t pid) {
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return true;
  return info.si_pid == pid;
}

// The first shown window whose name matches pattern (a regular
// expression), waited for by xdotool's own waiting search. That search ends
// at once when a window it looks at goes away while it looks (a splash, a
// popup of the starting program): it is started again then, so that a
// program still making its windows is waited for as long as it takes. The
// wait ends, empty, when program (if given) ends without showing the window;
// the cap (five minutes by default) only ends a run that hangs.
inline std::string VisibleWindowNamed(const std::string& pattern, pid_t program = -1, int capSeconds = 300) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(capSeconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::seconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    // Each search is bounded too, so that a program that ended is noticed
    // within a few seconds.
    const std::string lines =
        CommandOutput("timeout " + std::to_string(std::min<long long>(left.count(), 5)) +
                      " xdotool search --sync --onlyvisible --name '" + pattern + "' 2>/dev/null");
    const std::string found = lines.substr(0, lines.find('\n'));
    if (!found.empty()) return found;
    if (program > 0 && HasEnded(program)) return {};
    // A search that failed at once is not restarted in a busy loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

// One request through the program's test channel in folder (the program
// started with OZMIRA_TEST_CHANNEL=folder) and its answer; empty, and
// answered false, when none comes. The request is made under another name
// and renamed, so the program never reads half of it.
inline std::string AskChannel(const std::string& folder, const std::string& request, bool& answered) {
  const std::string answer = folder + "/answer";
  std::filesystem::remove(answer);
  {
    std::ofstream out(folder + "/request.part");
    out << request << '\n';
  }
  std::filesystem::rename(folder + "/request.part", folder + "/request");
  std::string text;
  // The program answers on its loop within a few of its timer's turns:
  // looked for often, so that a tour's hundreds of requests stay cheap
  // (the wait as long as AskUntil's).
  answered = false;
  for (int attempt = 0; attempt < 3000 && !answered; ++attempt) {
    answered = std::filesystem::exists(answer);
    if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (answered) text = ReadFile(answer);
  std::filesystem::remove(answer);
  return text;
}

}  // namespace screentest
