#pragma once
// What the program's screen tests ask of the desktop tools: whether a tool
// is on the path, what a command prints (its trailing line feeds and blanks
// cut), and a wait for a state of the screen.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace screentest {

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

// Asks until done holds, five times a second: it waits for a state, not for
// a time. The minute's cap only ends a run whose window never gets there;
// false then.
inline bool AskUntil(const std::function<bool()>& done) {
  for (int attempt = 0; attempt < 300; ++attempt) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return done();
}

// The first shown window whose name matches pattern (a regular
// expression), asked for until there is one. xdotool's own waiting search
// gives up at once when a window it looks at goes away while it looks (a
// splash, a popup of the starting program), so a program that was still
// making its windows would look as if it had shown none.
inline std::string VisibleWindowNamed(const std::string& pattern) {
  std::string found;
  AskUntil([&] {
    const std::string lines = CommandOutput("xdotool search --onlyvisible --name '" + pattern + "' 2>/dev/null");
    found = lines.substr(0, lines.find('\n'));
    return !found.empty();
  });
  return found;
}

}  // namespace screentest
