#pragma once
// What the program's screen tests ask of the desktop tools: whether a tool
// is on the path, and what a command prints (its trailing line feeds and
// blanks cut).
#include <cstdio>
#include <cstdlib>
#include <string>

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

}  // namespace screentest
