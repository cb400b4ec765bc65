/*
 * Writes a text report when the process dies from a processor fault or an unhandled exception,
 * then starts the executable again if wanted and ends with status 1. Initialize does the work that
 * needs memory ahead of time: it stores the paths in fixed buffers, looks up the fault texts and
 * sets up a separate signal stack. OnFault then reads only these globals and writes with plain
 * system calls. OnUnhandledException writes a similar report from the terminate handler.
 * ReportEarlierCrash looks for the file at the next start.
 */
#include "winframework/errors/MiniDumper.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "utilities/Exception.h"
#include "winframework/app/SystemHelpers.h"
#include "winframework/errors/OvSystemException.h"

extern char** environ;

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};
// The si_codes the texts are prepared for, per signal, plus one for "other".
struct PreparedText {
  int signal;
  int code;  // -1: any other code of the signal
  // The text lies inside the entry, so the fault handler can read it without allocating or asking
  // the resources.
  char text[256];
};

bool g_initialized = false;
MiniDumper::PathProvider g_provider;
MiniDumper::WrittenCallback g_written;
MiniDumper::FailureCallback g_failure;
// An empty path means that no report is wanted. Both paths are plain arrays because the fault
// handler must not touch the heap.
char g_reportPath[4096] = {};
char g_executable[4096] = {};
std::atomic<bool> g_restart{false};
// Set by the first fault and not cleared again, since OnFault does not return.
std::atomic<bool> g_inFault{false};
// Neither this nor the signal stack is freed, so both remain usable for a fault that comes late,
// while static objects are being destroyed.
std::vector<PreparedText>* g_texts = nullptr;
std::vector<char>* g_altStack = nullptr;

void CopyBounded(char* target, std::size_t size, const char* text) {
  std::size_t n = std::strlen(text);
  // A text that is too long is cut and still ends with a zero: 300 characters into 256 bytes leave
  // 255 and the terminator. The size must be at least 1.
  if (n >= size) n = size - 1;
  std::memcpy(target, text, n);
  target[n] = '\0';
}

void PrepareFaultText(int signal, int code) {
  PreparedText entry{signal, code, {}};
  // The catch-all entry asks with si_code 0, which leads to the general status code of the signal.
  // SIGBUS with -1, for example, gives 0xC0000006.
  const unsigned int status = OvSystemCodeOfSignal(signal, code < 0 ? 0 : code);
  CopyBounded(entry.text, sizeof entry.text, OvSystemExceptionMessage(status));
  g_texts->push_back(entry);
}

void PrepareFaultTexts() {
  g_texts = new std::vector<PreparedText>;
  for (int code : {FPE_INTDIV, FPE_INTOVF, FPE_FLTDIV, FPE_FLTOVF, FPE_FLTUND, FPE_FLTRES, FPE_FLTSUB, FPE_FLTINV})
    PrepareFaultText(SIGFPE, code);
  PrepareFaultText(SIGFPE, -1);
  // One entry is enough for SIGSEGV, as OvSystemCodeOfSignal does not look at its si_code.
  PrepareFaultText(SIGSEGV, -1);
  PrepareFaultText(SIGBUS, BUS_ADRALN);
  PrepareFaultText(SIGBUS, -1);
  PrepareFaultText(SIGILL, ILL_PRVOPC);
  PrepareFaultText(SIGILL, ILL_PRVREG);
  PrepareFaultText(SIGILL, -1);
}

const char* FaultTextOf(int signal, int code) {
  const char* fallback = "Unknown exception.";
  for (const PreparedText& entry : *g_texts) {
    if (entry.signal != signal) continue;
    if (entry.code == code) return entry.text;
    // An exact match returns at once, while the catch-all is only remembered, so the order of the
    // entries does not matter. SIGILL with a code other than the two prepared ones gets the -1
    // text.
    if (entry.code == -1) fallback = entry.text;
  }
  return fallback;
}

// Async-signal-safe writing helpers.
void PutText(int fd, const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    // write may take only part of the text, so the loop goes on behind what was taken. An
    // interrupted call is repeated; any other failure gives up the rest.
    const ssize_t n = ::write(fd, text, left);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    text += n;
    left -= static_cast<std::size_t>(n);
  }
}

// Formats by hand because printf is not allowed in a signal handler. The digits are filled in from
// the right: for -42, '2' goes to index 22, '4' to 21 and '-' to 20, and the output starts there.
void PutNumber(int fd, long value) {
  char digits[24];
  int at = sizeof digits - 1;
  digits[at] = '\0';
  const bool negative = value < 0;
  unsigned long rest = negative ? static_cast<unsigned long>(-value) : static_cast<unsigned long>(value);
  do {
    digits[--at] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0 && at > 1);
  if (negative) digits[--at] = '-';
  PutText(fd, digits + at);
}

void CopyFileIntoReport(int fd, const char* path) {
  const int source = ::open(path, O_RDONLY | O_CLOEXEC);
  if (source < 0) return;
  char buffer[4096];
  ssize_t n = 0;
  // Reads until the end instead of asking for a size first, because files under /proc report a
  // size of 0.
  while ((n = ::read(source, buffer, sizeof buffer)) > 0) {
    ssize_t done = 0;
    while (done < n) {
      const ssize_t w = ::write(fd, buffer + done, static_cast<std::size_t>(n - done));
      if (w <= 0) break;
      done += w;
    }
  }
  ::close(source);
}

void OnFault(int signal, siginfo_t* info, void*) {
  // A fault inside the handler ends the process at once.
  if (g_inFault.exchange(true)) ::_exit(1);
  const int code = info ? info->si_code : 0;
  if (g_reportPath[0] != '\0') {
    // The file is readable by its owner only, as a memory map and backtrace are private to the
    // user. A new fault replaces the report of an earlier one.
    const int fd = ::open(g_reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      PutText(fd, FaultTextOf(signal, code));
      PutText(fd, "\nSignal: ");
      PutNumber(fd, signal);
      PutText(fd, " code ");
      PutNumber(fd, code);
      PutText(fd, "\nProcess: ");
      PutNumber(fd, static_cast<long>(::getpid()));
      PutText(fd, "\n\nBacktrace:\n");
      void* frames[64];
      // At most 64 frames are kept. backtrace_symbols_fd writes straight to the file, whereas
      // backtrace_symbols would allocate.
      const int count = ::backtrace(frames, 64);
      ::backtrace_symbols_fd(frames, count, fd);
      PutText(fd, "\nMemory map:\n");
      CopyFileIntoReport(fd, "/proc/self/maps");
      ::close(fd);
    }
  }
  if (g_restart && g_executable[0] != '\0') {
    // The child replaces itself with a fresh copy of the program, and the parent goes on to _exit.
    // If execve fails, the child must leave with _exit too, or it would run on as a second copy of
    // the broken process.
    const pid_t child = ::fork();
    if (child == 0) {
      char* const argv[] = {g_executable, nullptr};
      ::execve(g_executable, argv, environ);
      ::_exit(127);
    }
  }
  ::_exit(1);
}

void RestartIfWanted() {
  if (g_restart && g_executable[0] != '\0') {
    const pid_t child = ::fork();
    if (child == 0) {
      char* const argv[] = {g_executable, nullptr};
      ::execve(g_executable, argv, environ);
      ::_exit(127);
    }
  }
}

// An exception that reached the top of a thread: reported like a fault,
// with the exception's own text.
[[noreturn]] void OnUnhandledException() {
  std::string text = "Unknown exception.";
  // Terminate can also be reached without an active exception, for instance when a joinable
  // std::thread is destroyed; the pointer is then null and the default text stays. Rethrowing is
  // the way to find out the type.
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const Exception& e) {
      text = std::string(e.Why());
    } catch (const std::exception& e) {
      text = e.what();
    } catch (...) {
    }
  }
  // The path needs no test here, because Initialize sets this handler only after it has found the
  // path not empty.
  const int fd = ::open(g_reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) {
    PutText(fd, "An exception was not handled: ");
    PutText(fd, text.c_str());
    PutText(fd, "\nProcess: ");
    PutNumber(fd, static_cast<long>(::getpid()));
    PutText(fd, "\n\nBacktrace:\n");
    void* frames[64];
    ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), fd);
    PutText(fd, "\nMemory map:\n");
    CopyFileIntoReport(fd, "/proc/self/maps");
    ::close(fd);
  }
  RestartIfWanted();
  ::_exit(1);
}

}  // namespace

void MiniDumper::Initialize(PathProvider pathProvider, WrittenCallback written, FailureCallback failure) {
  if (g_initialized) return;
  // Set before the path is known, so IsInitialized also answers true when an empty path left the
  // handlers uninstalled.
  g_initialized = true;
  g_provider = std::move(pathProvider);
  g_written = std::move(written);
  g_failure = std::move(failure);
  const std::string path = g_provider ? g_provider() : std::string();
  CopyBounded(g_reportPath, sizeof g_reportPath, path.c_str());
  CopyBounded(g_executable, sizeof g_executable, OvGetExecutablePath());
  if (g_reportPath[0] == '\0') return;  // the system's handling stays in charge
  // "/tmp/crash.txt" gives "/tmp"; a bare "crash.txt" gives an empty folder, which is tested as
  // ".". A folder that cannot be written is only reported, and the handlers are installed all the
  // same.
  const std::string folder = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
  if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0 && g_failure) g_failure(g_reportPath, errno);
  // Has to come before the sigaction calls, since OnFault goes through g_texts without testing it
  // for null.
  PrepareFaultTexts();
  // The first backtrace loads the unwinder; the handler must not.
  void* warm[2];
  ::backtrace(warm, 2);
  // Its own stack, so that a used-up stack can still be reported.
  g_altStack = new std::vector<char>(static_cast<std::size_t>(SIGSTKSZ) * 4);
  stack_t stack{};
  stack.ss_sp = g_altStack->data();
  // sigaltstack holds for the calling thread only, so Initialize belongs on the thread whose stack
  // overflow is to be reported.
  stack.ss_size = g_altStack->size();
  ::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = &OnFault;
  // SA_SIGINFO delivers the si_code and SA_ONSTACK selects the separate stack. SA_RESETHAND puts
  // the default action back on entry, so the same signal does not enter OnFault twice.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (int signal : kFaultSignals) ::sigaction(signal, &action, nullptr);
  std::set_terminate(&OnUnhandledException);
}

bool MiniDumper::IsInitialized() { return g_initialized; }
std::string MiniDumper::ReportPath() { return g_reportPath; }
void MiniDumper::SetRestartAfterFault(bool restart) { g_restart = restart; }

bool MiniDumper::ReportEarlierCrash() {
  struct stat st {};
  if (g_reportPath[0] == '\0' || ::stat(g_reportPath, &st) != 0) return false;
  // Because the file stays where it is, the next start reports it again unless the callback moves
  // or deletes it.
  if (g_written) g_written(g_reportPath);
  return true;
}
