#pragma once
// The crash report written when a processor fault (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL) reaches the process. A signal handler can neither throw nor
// safely run the program's code, so the handler only writes: the fault's
// text from the system exception table ("A system exception occurred: "
// and, say, "The thread attempted to divide an integer value by an integer
// divisor of zero"), the signal, a backtrace and the memory map, into the
// file the path provider named when the dumper was installed. It then
// starts the program again when restarting after faults is on, and ends
// the process with status 1. Everything the handler needs is prepared at
// installation. An exception that reaches the top of a thread unhandled is
// reported the same way, with "An exception was not handled: " and its text.
#include <functional>
#include <string>

class MiniDumper {
public:
  using PathProvider = std::function<std::string()>;
  using WrittenCallback = std::function<void(const char* path)>;
  using FailureCallback = std::function<void(const char* path, unsigned long error)>;

  // The first call keeps the three callables, asks the provider for the
  // report's path and installs the fault handlers; later calls do nothing.
  // Without a provider (or with an empty path) nothing is written at a
  // fault and the system's default handling follows. The callbacks never
  // run inside the fault handler: the failure callback is told at once when
  // the report's folder cannot be written, the written callback by
  // ReportEarlierCrash when a later start finds a report.
  static void Initialize(PathProvider pathProvider, WrittenCallback written, FailureCallback failure);
  static bool IsInitialized();
  // Where a fault's report goes (empty when none).
  static std::string ReportPath();
  // Whether a fault starts the executable again before the process ends
  // (the user's restart setting; off at first).
  static void SetRestartAfterFault(bool restart);
  // Tells the written callback about a report left by an earlier fault at
  // the report path (the file is kept); false when there is none.
  static bool ReportEarlierCrash();
};
