#pragma once
// What a checking tool of the tests prints (pdfinfo, identify, file, …),
// and whether the machine has it; tests skip themselves without it.
#include <cstdio>
#include <cstdlib>
#include <string>

// The standard output of a shell command line.
inline std::string OzToolOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// The standard output and the errors of a shell command line.
inline std::string OzToolOutputAndErrors(const std::string& command) { return OzToolOutput(command + " 2>&1"); }

inline bool OzHaveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}
